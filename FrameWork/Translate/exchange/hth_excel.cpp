// Excel-saved sheets: only their tables matter. Each table is mapped,
// styled from the palette and its cell profiles, cleaned and written
// again; whatever lies outside the tables is dropped.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

bool hth_excel_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

}  // namespace

int html_to_html::ms_excel_table(sgml_access* source, int* leader_flag) {
  mapped_data* document = source->parse.get_mapped_data();
  if (!document) return ERROR_CONDITION;
  std::vector<cell_profile_s> profiles;
  html_table_map map;
  hth_table_call_s call{sizeof(hth_table_call_s), this, &profiles};
  map.set_content_callback(&html_to_html::process_cell_layer, &call);
  map.set_mapped_data(document);
  if (document->get_total_lines() > 32768) map.map_set_large_map();
  int result = map.map_table(source->element.start_column, source->element.start_line, 1);
  if (hth_excel_severe(result)) return result;
  if (result < 0) return result;
  if (map.err_flags & MAP_ERROR_TABLE_CLOSE) log_error(7083);
  // 3. The table's ID and class.
  if (!options.import_id_names) map.table_props.set_string(nullptr, &map.table_props.attr_id, 1);
  map.table_props.set_string(nullptr, &map.table_props.attr_class, 1);
  map.table_font_family[0] = 0;
  map.table_font_size = 0xFFFFFFFFu;
  // 4. Profiles, palette, cells, CSS.
  result = map.build_profile_array(&profiles, nullptr);
  if (result < 0) return result;
  if (palette_loaded) {
    result = map.apply_css_palette(&palette);
    if (hth_excel_severe(result)) return result;
  }
  result = apply_cell_profiles(&map, &profiles, leader_flag);
  if (result < 0) return result;
  result = cleanup_table_css(&map);
  if (result < 0) return result;
  std::snprintf(map.table_font_family, sizeof map.table_font_family, "%.63s", table_font_name);
  map.table_font_size = table_font_size;
  // 6. The width row.
  if (map.layout_find_body(1) < 0) log_error(7081);
  if (options.table_widths_as_percentages) map.column_fixed_to_percent();
  // 7. The column widths for a caller of several parts.
  if (part_flags & 0x20) {
    std::vector<char> widths(4077, 0);
    if (map.column_widths_to_csv(widths.data(), static_cast<int>(widths.size())) >= 0) {
      const std::string field = std::string("<!-- Field: Set; Name: TableWidths; Value: ") + widths.data() + " -->";
      result = write_buffer(field.c_str(), 1, nullptr);
      if (result < 0) return result;
    }
  }
  // 8. Indents.
  result = adjust_cell_indents(&map);
  if (result < 0) return result;
  // 9. Write options.
  uint32_t write = MAP_WRITE_NO_WRAP | MAP_WRITE_CODE_GUTTERS_WITH_DATA | MAP_WRITE_NO_IDS | MAP_WRITE_NO_CLASS |
                   MAP_WRITE_TRIM_MATRIX | MAP_WRITE_CELL_CONTENTS | MAP_WRITE_CELL_NO_BLOCKS |
                   MAP_WRITE_CELL_NO_STYLE | MAP_WRITE_CELL_NO_PAGE_BREAKS | MAP_WRITE_CELL_STRIP_HDR_ACCESS;
  if (options.remove_cell_height) write |= MAP_WRITE_NO_HEIGHT;
  if (options.remove_cell_padding) write |= MAP_WRITE_NO_PADDING;
  if (options.fill_empty_cells) write |= MAP_WRITE_CELL_EMPTY_NBSP;
  if (*leader_flag & 0x1) write |= MAP_WRITE_CELL_NO_LEADERS;
  if (options.remove_all_style_data) write |= MAP_WRITE_STRIP_STYLE;
  if (status & HTH_STATUS_UTF8) write |= MAP_WRITE_PROCESS_UTF;
  last_table_write_options = write;
  // 10.-11. Into the element pool, then the output.
  element_pool.reset();
  ++table_depth;
  compact_blocks = 1;
  result = write_table_cells(&map, &element_pool, write);
  --table_depth;
  compact_blocks = 0;
  if (result < 0) return result;
  result = write_buffer(&element_pool, nullptr);
  if (result < 0) return result;
  // 12. After the table.
  if (map.t_ex >= 0 && map.t_ey >= 0) source->parse.set_parse_position(map.t_ex, map.t_ey);
  return 0;
}

int html_to_html::ms_excel_to_html() {
  text_pending = 0;
  int leader_flag = 0;
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  for (;;) {
    const int read = access.parse.next_item(item, size);
    if (read < 0) return read;
    if (read != 0) return 0;
    if (access.parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (token == tmap::HT__BODY || token == tmap::HT__HTML) return 0;
    if (token != tmap::HT_TABLE) continue;
    ++block_count;
    ++table_count;
    const int result = ms_excel_table(&access, &leader_flag);
    if (result < 0) return result;
  }
}
