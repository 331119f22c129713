// Hostile markup through the table map: every table of the input is mapped,
// then its context, cell texts, HTML and profiles are read, it is written
// afresh and exported in every mode, its widths go through CSV and
// percentages, a column is inserted and one deleted and the table written
// back in place. The context of positions in the table is checked against
// a scan from the document's start. Every step must end with a result code, keep the map's
// indexes inside its arrays and never loop without end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool is_result(int rc) { return rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u); }

void check_map(html_table_map& map) {
  require(map.rows >= 0 && map.cols >= 0);
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    require(e->dcx >= -1 && e->dcx < map.column_count());
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_CELL) {
      require(e->cell.c_s >= 1 && e->cell.c_s <= MAP_MAX_COLSPAN);
      require(e->cell.r_s >= 1 && e->cell.r_s <= MAP_MAX_ROWSPAN);
      require(e->x >= 0);
    }
  }
  for (int k : map.column_key) require(k >= 0 && k < map.column_count());
}

// The context found from the outermost table's start equals the one of a
// scan from the document's start, wherever that scan gives an answer.
void check_context(html_table_map& map, int x, int y) {
  table_context_s quick[MAP_CONTEXT_RECORDS], full[MAP_CONTEXT_RECORDS];
  const int a = map.get_context(x, y, quick);
  const int b = map.get_context_from_start(x, y, full);
  require(is_result(a) && is_result(b));
  if (b < 0 && b != ERROR_EOD) return;
  require(a == b);
  if (b > 0) require(std::memcmp(quick, full, sizeof(table_context_s) * static_cast<size_t>(b + 1)) == 0);
}

void exercise(mapped_data& document, int x, int y, uint8_t choice) {
  html_table_map map;
  map.set_mapped_data(&document);
  uint32_t widths[64] = {};
  map.width_list = widths;
  map.width_count = 64;
  const int rc = map.map_table(x, y, choice & 3);
  require(is_result(rc));
  if (rc != 0) return;
  check_map(map);
  table_context_s context[MAP_CONTEXT_RECORDS];
  require(is_result(map.get_context(x, y, context)));
  check_context(map, x, y);
  for (int i = 0; i < map.entry_count() && i < 12; ++i) {
    const map_entry_s* e = map.entry(i);
    if (e->tag_sy >= 0) check_context(map, e->tag_sx + (choice & 1), e->tag_sy);
    if (e->data_sy >= 0) check_context(map, e->data_sx, e->data_sy);
  }
  std::vector<char> text(0x10000);
  for (int i = 0; i < map.entry_count() && i < 200; ++i) {
    uint32_t flags = 0;
    const int t = map.get_cell_content_as_text(i, text.data(), static_cast<int>(text.size()), &flags);
    require(is_result(t));
    xStringPool pool;
    require(is_result(map.get_cell_content(i, &pool, static_cast<int>((choice & 0xF0u) << 18))));
  }
  map.get_cell_content_profile();
  std::vector<cell_profile_s> profiles;
  require(is_result(map.build_profile_array(&profiles, nullptr)));
  xStringPool regenerated;
  require(is_result(map.map_write_table(&regenerated, static_cast<int>(choice) << 8, nullptr, nullptr)));
  for (int mode = 0; mode <= 6; ++mode) {
    xStringPool exported;
    require(is_result(map.map_export_data(&exported, mode)));
  }
  char csv[8192];
  if (map.column_widths_to_csv(csv, sizeof csv) == 0) require(is_result(map.csv_to_column_widths(csv)));
  char status[4096];
  require(is_result(map.get_layout_status(status, nullptr, nullptr)));
  require(is_result(map.column_fixed_to_percent()));
  insert_column_s column;
  column.position = choice % 5;
  require(is_result(map.insert_columns(&column)));
  require(is_result(map.delete_columns((choice >> 3) % 4, 0)));
  require(is_result(map.map_write_table(0, (choice & 4) ? 0 : -1)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 16 * 1024) return 0;
  platform::ui_set_quiet(true);
  const uint8_t choice = data[0];
  const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);
  sgml_access access;
  if (access.set_string(html.c_str()) < 0) return 0;
  std::vector<std::pair<int, int>> tables;
  sgml_parse& parse = access.parse;
  parse.set_data_range(0, 0, -1, -1);
  while (parse.next_item(access.get_item_buffer(), access.get_item_buffer_size()) == 0 && tables.size() < 8)
    if (parse.item_type == SPI_TYPE_TAG && access.element.data.element == 0x1000006Du)
      tables.push_back({parse.item_start_x, parse.item_start_y});
  // Mapping starts anywhere too, not only at table tags.
  tables.push_back({static_cast<int>(choice % 7), 0});
  for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    if (document.map_string(html.c_str(), &flags, nullptr) < 0) return 0;
    exercise(document, it->first, it->second, choice);
  }
  return 0;
}
