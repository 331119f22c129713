// Deleting cells, rows and columns of a table selection through the table
// map: the source of the selected entries goes, the widths are readjusted
// and the caret comes back into the cell it stood in. (Kept apart from the
// layout's headers, whose cell record shares the map's record name.)
#include <algorithm>
#include <cstring>
#include <vector>

#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_entry_detail.h"
#include "FrameWork/PageControl/view/pc_view_strings.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"

using namespace pc_entry;

namespace {

constexpr int SELECT_COLUMN = 4, SELECT_ROWS = 5;
constexpr int MSG_TABLE_ERRORS = 5106, MSG_WIDTHS_NOT_ADJUSTED = 5107;
constexpr int FIXED_WIDTH_UNITS = 0x18000000;

}  // namespace

namespace {

// Whether a cell tag of the selection gives a width, once made CSS.
bool selection_has_widths(mapped_data* document, const std::vector<edx_select_s>& entries, int count) {
  for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
    const edx_select_s& e = entries[static_cast<size_t>(i)];
    sgml_access reader;
    if (reader.setup(document, e.start_column, e.start_line, e.end_column, e.end_line) < 0) continue;
    char* buffer = reader.get_item_buffer();
    const int size = reader.get_item_buffer_size();
    while (reader.parse.next_item(buffer, size) == 0) {
      if (reader.parse.item_type != SPI_TYPE_TAG) continue;
      const uint32_t token = reader.element.data.element;
      if (token != E_TD && token != E_TH) continue;
      reader.element.normalize_to_css(1);
      char text[PC_CODE_SIZE] = {};
      reader.element.element_to_string(text, sizeof text);
      for (char* c = text; *c; ++c)
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c + 32);
      if (std::strstr(text, "width")) return true;
    }
  }
  return false;
}

}  // namespace

int page_control::delete_array(int keep_open, progress* window) {
  if (document == nullptr || sm_last < 1 || sm.empty()) return ERROR_EOD;
  // 1.
  int result = edit_open_action(0);
  if (result < 0) return result;
  html_table_map map;
  if ((result = map.set_mapped_data(document)) < 0) return result;
  const int count = std::min<int>(sm_last, static_cast<int>(sm.size()));
  const bool widths = selection_has_widths(document, sm, count);
  // 2. The table at the first entry, and the cell the caret comes back to.
  const edx_select_s first = sm[0];
  table_context_s context[MAP_CONTEXT_RECORDS] = {};
  result = map.get_context(first.start_column, first.start_line, context);
  if (result >= 0 && context[0].t_sy < 0) result = ERROR_EOD;
  const int table_x = context[0].t_sx, table_y = context[0].t_sy;
  if (result >= 0) {
    map.set_caret(first.start_column, first.start_line);
    result = map.map_table(table_x, table_y, 0);
    // A table the map reads with structure errors (an unclosed table,
    // misnested rows) is not edited: its end is not known for sure.
    if (result >= 0 && map.err_flags != 0) result = ERROR_EOD;
  }
  if (result < 0) {
    if (IsSevere(result)) return result;
    mb::ok(pc_view_strings::instance(), MSG_TABLE_ERRORS);
    return ERROR_CANCEL;
  }
  int cell = 0, row = 0, column = 0;
  if (map.find_map_cell_by_file_position(first.start_column, first.start_line, &cell) >= 0)
    row = map.entries[static_cast<size_t>(cell)].y, column = map.entries[static_cast<size_t>(cell)].x;
  char saved_widths[PC_CODE_SIZE] = {};
  map.column_widths_to_csv(saved_widths, sizeof saved_widths);
  const int type = status.sel_type;
  // 3.
  if (type == SELECT_COLUMN) {
    if ((result = map.delete_columns(column, 0)) < 0 || (result = map.map_write_table(0, 0)) < 0) return result;
  } else {
    for (int i = count - 1; i >= 0; --i) {
      if (window != nullptr) window->update((count - i) * 100 / count);
      const edx_select_s& e = sm[static_cast<size_t>(i)];
      md_segment_s segment{};
      segment.region = {e.start_column, e.start_line, e.end_column, e.end_line};
      segment.text = const_cast<char*>("");
      if ((result = document->write_segment(&segment)) < 0) return result;
      if (document->is_blank_line(e.start_line) > 0) document->delete_blank_line(e.start_line);
    }
  }
  // 4.
  html_table_map after;
  after.set_mapped_data(document);
  after.set_caret(first.start_column, first.start_line);
  if (after.map_table(table_x, table_y, 0) < 0) {
    mb::internal("page_control::delete_array", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  int cells = 0, last_row = -1;
  for (const map_entry_s& e : after.entries)
    if ((e.flags & (ME_TYPE_MASK | ME_DELETED)) == ME_TYPE_CELL) ++cells, last_row = std::max(last_row, e.y);
  select_reset(1);
  if (cells > 0 && after.column_count() > 0) {
    // 5. The widths readjusted, the caret in the cell it stood in.
    if (widths) {
      if (type == SELECT_ROWS) {
        after.adjust_width_row();
        after.csv_to_column_widths(saved_widths);
      } else {
        if (after.adjust_width_row() < 0) mb::ok(pc_view_strings::instance(), MSG_WIDTHS_NOT_ADJUSTED);
        if (after.get_column_widths_units() == FIXED_WIDTH_UNITS) after.column_fixed_to_percent();
      }
      if ((result = after.map_write_table(0, 0)) < 0) return result;
    }
    row = std::clamp(row, 0, std::max(last_row, 0));
    column = std::clamp(column, 0, after.column_count() - 1);
    int index = after.find_map_cell(row, column);
    if (index < 0) index = after.find_map_cell(row, 0);
    if (index >= 0) {
      const map_entry_s& e = after.entries[static_cast<size_t>(index)];
      status.caret_x = e.data_sx, status.caret_y = e.data_sy;
    }
  } else {
    // 6. Nothing left of the table: its source goes.
    if (after.t_ey >= 0) {
      md_segment_s segment{};
      segment.region = {table_x, table_y, after.t_ex, after.t_ey};
      segment.text = const_cast<char*>("");
      if ((result = document->write_segment(&segment)) < 0) return result;
      if (document->is_blank_line(table_y) > 0) document->delete_blank_line(table_y);
      int x = table_x, y = table_y;
      sgml_access reader;
      if (reader.setup(document, -1, -1, -1, -1) >= 0 && sgml_code::find_next_text_position(&reader, &x, &y) >= 0)
        status.caret_x = x, status.caret_y = y;
    }
  }
  if (!keep_open) edit_close_action(1);
  return 0;
}
