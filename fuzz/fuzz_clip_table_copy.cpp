// Copies of tables and of code: cells, rows, columns and regions chosen at
// random in the first table of a page, or any linear range of it, copied the
// family's way. The CF_HTML header must describe its own block (offsets in
// order, EndHTML its size), and every table index record must address code
// inside the block: a record that points past it would send the paste
// reading foreign memory.
//
// Input: byte 0 picks the copy (bits 0-1 the table selection kind, bit 2 a
// linear range instead, bits 3-4 the page, bit 5 the rest of the input as
// the page itself), bytes 1 to 4 the cells taken (one bit each, in map
// order) or the range's corners; the rest goes into the page's first cell
// (or is the page).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr const char* COPY_PAGES[] = {
    "<html><body>\r<p>before</p>\r<table>\r<tr><td>@</td><td>b</td><td>c</td></tr>\r"
    "<tr><td>d</td><td width=\"9\">e</td><td>f</td></tr>\r</table>\r<p>after</p>\r</body></html>",
    "<html><body>\r<table border=1>\r<tr><th colspan=2>@</th><td rowspan=3>r</td></tr>\r<tr><td>x</td></tr>\r"
    "<tr><td>y</td><td>z</td><td>w</td><td>extra</td></tr>\r</table>\r</body></html>",
    "<html><body>\r<table><tr><td>@<table><tr><td>in</td><td>ner</td></tr></table></td><td>o</td></tr>\r"
    "<tr><td></td><td><p></p></td></tr></table>\r<div>loose <b>text</b></div>\r</body></html>",
    "<html><body>\r<table><tr><td>@\r<tr><td>no ends\r</table>\rbare text\r</body></html>",
};
constexpr int COPY_CLUES[] = {3, 4, 5, 6};
constexpr uint32_t COPY_TD = 0x1000006F, COPY_TH = 0x10000073, COPY_TR = 0x10000077;

[[noreturn]] void copy_fault(const char* what, int a, int b) {
  std::fprintf(stderr, "table copy: %s (%d, %d)\n", what, a, b);
  std::abort();
}

// The block as posted and checks on its header.
std::string posted_block(cb_html_header* header) {
  clipboard reader;
  if (reader.open_existing(nullptr, 0) < 0) return "";
  xStringPool pool;
  std::string block;
  if (reader.get_data(&pool, clipboard::registered_id(CBF_HTML)) >= 0 && pool.get_pool_size() > 0)
    block.assign(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  reader.close();
  block = std::string(block.c_str());
  if (!block.empty()) clipboard::html_load_header(header, block.data(), static_cast<int>(block.size()));
  return block;
}

void check_header(const std::string& block, const cb_html_header& header) {
  if (block.empty()) return;
  if (header.end_html != static_cast<int>(block.size())) copy_fault("EndHTML is not the block's size", header.end_html,
                                                                    static_cast<int>(block.size()));
  const int order[] = {header.start_html, header.start_fragment, header.start_selection, header.end_selection,
                       header.end_fragment, header.end_html};
  for (size_t n = 1; n < sizeof order / sizeof order[0]; ++n)
    if (order[n - 1] > order[n] || order[n - 1] < 0) copy_fault("offsets out of order", order[n - 1], order[n]);
}

void check_index(const std::string& block) {
  clipboard reader;
  if (reader.open_existing(nullptr, 0) < 0) return;
  xStringPool pool;
  const int read = reader.get_data(&pool, clipboard::registered_id(CBF_DATA));
  reader.close();
  if (read < 0 || pool.get_pool_size() <= 0) return;
  const int count = pool.get_pool_size() / static_cast<int>(sizeof(cb_table_index_s));
  std::vector<cb_table_index_s> records(static_cast<size_t>(count));
  std::memcpy(records.data(), pool.get_string_pointer(0), records.size() * sizeof(cb_table_index_s));
  for (const cb_table_index_s& record : records)
    if (record.offset < 0 || record.length < 0 ||
        static_cast<int64_t>(record.offset) + record.length > static_cast<int64_t>(block.size()))
      copy_fault("an index record outside the block", record.offset, record.length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    clipboard::register_formats();
    return true;
  }();
  (void)ready;
  if (size < 5 || size > 4096) return 0;
  const uint8_t pick = data[0];
  uint32_t mask = 0;
  std::memcpy(&mask, data + 1, 4);
  std::string rest(reinterpret_cast<const char*>(data + 5), size - 5);
  for (char& c : rest)
    if (c == 0) c = ' ';
  std::string text = COPY_PAGES[(pick >> 3) & 3];
  if ((pick & 0x20) != 0) text = rest;
  else text.replace(text.find('@'), 1, rest);

  mapped_data document;
  edit_data_exchange exchange;
  uint64_t flags = 0;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", "/docs/page.htm");
  request.handle = INVALID_HANDLE_VALUE;
  if (document.map_string(text.c_str(), &flags, &request) != 0) return 0;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.flags |= EDX_SILENT;
  const int lines = document.get_total_lines();
  if (lines <= 0) return 0;

  if ((pick & 0x4) != 0) {
    // A linear range between two corners.
    const int y1 = data[1] % lines, y2 = data[3] % lines;
    int x1 = data[2], x2 = data[4];
    if (y2 < y1 || (y2 == y1 && x2 < x1)) return 0;
    exchange.set_select(x1, y1, x2, y2, 1, (pick & 0x40) != 0 ? 7 : 0);
    exchange.caret_column = x1;
    exchange.caret_line = y1;
  } else {
    // Cells or rows of the first table, one bit of the mask each.
    const size_t table = text.find("<table");
    if (table == std::string::npos) return 0;
    int line = 0;
    size_t line_start = 0;
    for (size_t n = 0; n < table; ++n)
      if (text[n] == '\r') {
        ++line;
        line_start = n + 1;
      }
    html_table_map map;
    if (map.set_mapped_data(&document) < 0 || map.map_table(static_cast<int>(table - line_start), line, 0) < 0)
      return 0;
    const int clue = COPY_CLUES[pick & 3];
    std::vector<edx_select_s> areas;
    int n = 0;
    for (const map_entry_s& entry : map.entries) {
      const bool row = entry.token == COPY_TR;
      const bool cell = entry.token == COPY_TD || entry.token == COPY_TH;
      if ((clue == 5 ? !row : !cell) || ((mask >> (n++ & 31)) & 1) == 0) continue;
      const uint64_t where = (static_cast<uint64_t>(static_cast<uint32_t>(entry.y)) << 32) |
                             static_cast<uint32_t>(clue == 5 ? 0 : entry.x);
      areas.push_back(edx_select_s{entry.elem_sy, entry.elem_sx, entry.elem_ey, entry.elem_ex, where});
      if (areas.size() >= 64) break;
    }
    if (areas.empty()) return 0;
    if (exchange.set_working_select_array(static_cast<int>(areas.size())) < 0) return 0;
    exchange.select_count = 0;
    if (exchange.add_select_array(areas.data(), static_cast<int>(areas.size())) < 0) return 0;
    exchange.select_mode = 3;
    exchange.select_sub_mode = clue;
    exchange.caret_column = areas[0].start_column;
    exchange.caret_line = areas[0].start_line;
  }
  {
    // An empty clipboard first: a copy that stops early leaves nothing of
    // an earlier run behind.
    clipboard writer;
    if (writer.create_new(nullptr) == 0) writer.close();
  }
  {
    html_post copy;
    copy.copy_text(&exchange);
  }
  cb_html_header header;
  const std::string block = posted_block(&header);
  check_header(block, header);
  check_index(block);
  return 0;
}
