// Pasting copied tables and block styles into HTML documents: the table
// index of "QVS Data" that locates each copied cell in the CF_HTML block,
// the whole-table paste, cells and regions laid over the table at the
// caret, and a block style applied to the block around the caret.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/module/clip_messages.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

constexpr uint32_t TABLE_PASTE_TD = 0x1000006F;
constexpr uint32_t TABLE_PASTE_TH = 0x10000073;
constexpr uint32_t TABLE_PASTE_TABLE = 0x1000006D;
constexpr uint32_t STYLE_COLSPAN = 0x30000089;
constexpr uint32_t STYLE_ROWSPAN = 0x30000137;
constexpr uint32_t STYLE_WIDTH = 0x7000012E;
constexpr uint32_t STYLE_ID = 0x300000B1;
constexpr uint32_t STYLE_REDLINE = 0x700002D2;
constexpr uint32_t STYLE_CLASS = 0x30000081;
// The application record's flag under which a pasted style writes no class.
constexpr uint64_t APP_FLAG_NO_STYLE_CLASS = 0x1000000;

constexpr char MAP_ERRORS_TITLE[] = "Table Layout Apply, Coding Errors";
constexpr char COLUMN_ERRORS_TITLE[] = "Paste Column, Coding Errors";
constexpr char MAP_ERRORS_TRAILER[] = "\rUse Display HTML Errors to aid in correcting the errors\r";

bool table_paste_severe(int code) { return IsSevere(code); }
bool table_paste_cancel_class(int code) {
  return code < 0 && (static_cast<uint32_t>(code) & 0xFF000000u) == (static_cast<uint32_t>(ERROR_CANCEL) & 0xFF000000u);
}
// Results that end a table paste before it looks at the caret's place.
bool table_paste_stops(int code) { return table_paste_severe(code) || table_paste_cancel_class(code) || code == 2; }

// An attribute or property value kept across the clearing of an element.
struct kept_value {
  explicit kept_value(uint32_t what) : token(what) {}
  uint32_t token;
  bool present = false;
  std::string text;
};

}  // namespace

// ---- The table index ----

int html_paste::load_table_index(mem_object* index) {
  if (index == nullptr) return ERROR_PARAMETER;
  if (!index->is_allocated())
    if (const int result = index->alloc(1, "QVS Data", "html_paste", 1); result < 0) return result;
  index->acd.element_size = 1;
  if (const int result = clip.get_data(*index, clipboard::registered_id(CBF_DATA)); result < 0) return result;
  // The block's counts become record counts; a torn last record is left out.
  const int32_t bytes = index->acd.used;
  index->acd.element_size = static_cast<int32_t>(sizeof(cb_table_index_s));
  index->acd.used = bytes / static_cast<int32_t>(sizeof(cb_table_index_s));
  index->acd.allocated /= static_cast<int32_t>(sizeof(cb_table_index_s));
  return 0;
}

int html_paste::dump_table_index(mem_object* index, xStringPool* pool) {
  if (index == nullptr) return ERROR_PARAMETER;
  support::adm_printf("Table Data Index");
  support::adm_printf("\tpos r_n c_n -offset- length --pool--   data");
  const auto* records = static_cast<const cb_table_index_s*>(index->get_pointer());
  for (int n = 0; records != nullptr && n < index->acd.used; ++n) {
    const cb_table_index_s& r = records[n];
    const char* text = pool != nullptr && r.pool_offset > 0 ? pool->get_string_pointer(r.pool_offset) : nullptr;
    support::adm_printf("\t%3d %3d %3d %08X %6d %08X : %s", n, r.row, r.column, static_cast<uint32_t>(r.offset),
                        r.length, static_cast<uint32_t>(r.pool_offset), text != nullptr ? text : "");
  }
  return 0;
}

int html_paste::bias_segment_positions(mem_object* index, int row, int column) {
  if (index == nullptr) return ERROR_PARAMETER;
  auto* records = static_cast<cb_table_index_s*>(index->get_pointer());
  if (records == nullptr || index->acd.used <= 0) return 0;
  if (row == -1) {
    row = records[0].row;
    column = records[0].column;
  }
  for (int n = 0; n < index->acd.used; ++n) {
    records[n].row -= row;
    records[n].column -= column;
  }
  return 0;
}

int html_paste::get_clean_code_segment(cb_table_index_s* record, xStringPool* pool, int mode) {
  if (record == nullptr || pool == nullptr) return ERROR_PARAMETER;
  // A record is followed only when its code lies wholly inside the block.
  const int64_t size = static_cast<int64_t>(table_block.size());
  if (record->offset < 0 || record->length < 0 || static_cast<int64_t>(record->offset) + record->length > size) {
    support::adm_printf("html_paste: table index offset %d (length %d) outside the block of %lld bytes",
                        record->offset, record->length, static_cast<long long>(size));
    return ERROR_CONDITION;
  }
  const char* code = table_block.data() + record->offset;
  const int length = static_cast<int>(strnlen(code, static_cast<size_t>(record->length)));
  if (mode != 0) {
    int offset = 0;
    if (const int result = pool->put_string(code, length, &offset); result < 0) return result;
    record->pool_offset = offset;
    return 0;
  }
  const int result = pool->append_string(code, length);
  return result < 0 ? result : 0;
}

int html_paste::get_code_segments(mem_object* index, xStringPool* pool) {
  if (index == nullptr || pool == nullptr) return ERROR_PARAMETER;
  auto* records = static_cast<cb_table_index_s*>(index->get_pointer());
  for (int n = 0; records != nullptr && n < index->acd.used; ++n)
    if (const int result = get_clean_code_segment(&records[n], pool, 1); result < 0) return result;
  return 0;
}

// The clipboard's CF_HTML block as it was posted, for the index records.
int html_paste::load_table_block() {
  table_block.clear();
  return clip.read_html_block(&table_block);
}

int html_paste::get_table_splice_code(edit_area_s* area, char* before, char* after) {
  if (area == nullptr || before == nullptr || after == nullptr) return ERROR_PARAMETER;
  const bool replace = edx->select_mode == 1 && edx->select_sub_mode == 7;
  const int saved_x = caret_x, saved_y = caret_y;
  if (replace) {
    caret_x = edx->selection[0].start_column;
    caret_y = edx->selection[0].start_line;
  }
  int result = setup_and_test_insert_context(0);
  *area = {caret_x, caret_y, caret_x, caret_y};
  if (result >= 0) result = scan.get_splice_strings(area, before, after, 0);
  caret_x = saved_x;
  caret_y = saved_y;
  if (result < 0) return result;
  if (replace) {
    const edx_select_s& s = edx->selection[0];
    if (area->start_x == s.start_column && area->start_y == s.start_line) {
      area->end_x = s.end_column;
      area->end_y = s.end_line;
    }
  }
  return 0;
}

// ---- Shared steps ----

int html_paste::map_table_for_paste() {
  // 1.
  table_map = std::make_unique<html_table_map>();
  if (const int result = table_map->set_mapped_data(md); result < 0) return result;
  table_context_s context[MAP_CONTEXT_RECORDS] = {};
  if (const int result = table_map->get_context(caret_x, caret_y, context); result < 0) return result;
  // 2.
  table_map->set_caret(caret_x, caret_y);
  if (const int result = table_map->map_table(context[0].t_sx, context[0].t_sy, 0); result < 0) return result;
  // 3.
  if (const int result = table_map->report_errors(MAP_ERRORS_TITLE, MAP_ERRORS_TRAILER); result < 0) return result;
  return 0;
}

// The caret at the first text at or after a position, and the window told.
void html_paste::caret_to_text_after(int x, int y) {
  sgml_access access;
  if (access.setup(md, -1, -1, -1, -1) >= 0 && access.parse.next_pcdata(&x, &y, 0) >= 0)
    edx->set_caret_position(x, y);
  edx->update_window_as_required(0);
}

// Writes one string over an area in a transaction of its own.
int html_paste::write_over_area(const std::string& text, const edit_area_s& area, edit_area_s* written) {
  std::string code = text;
  char* out = code.data();
  if (const int result = edx->transaction_open(1); result < 0) return result;
  call_hook(&out);
  if (const int result = write_piece(out, true, &area); result < 0) return result;
  if (const int result = edx->transaction_close(); result < 0) return result;
  if (written != nullptr)
    *written = {area.start_x, area.start_y, edx->segment.end_column_after, edx->segment.end_line_after};
  return 0;
}

// ---- Whole table ----

int html_paste::paste_table() {
  // 1.
  const bool table_selection = edx->select_mode == 1 && edx->select_sub_mode == 7;
  if (edx->select_mode != 0 && !table_selection) {
    mb::ok(clip::instance(), clip::MESSAGE_DESELECT_TABLE);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int result = load_html_clipboard_data(); result < 0) {
    if (!table_paste_severe(result)) mb::ok(clip::instance(), clip::MESSAGE_HTML_CORRUPT, clip::HTML_NOT_LOADED);
    return result;
  }
  // 3. to 5.
  std::vector<char> before(HFS_SPLICE_TEXT_SIZE * 2, '\0'), after(HFS_SPLICE_TEXT_SIZE * 2, '\0');
  edit_area_s area{};
  if (const int result = get_table_splice_code(&area, before.data(), after.data()); result < 0) return result;
  // 6.
  std::string code = paste_text != nullptr ? paste_text : "";
  char* text = code.data();
  if (const int result = edx->transaction_open(1); result < 0) return result;
  call_hook(&text);
  if (const int result = write_piece(before.data(), true, &area); result < 0) return result;
  if (const int result = write_piece(text, false, nullptr); result < 0) return result;
  if (const int result = write_piece(after.data(), false, nullptr); result < 0) return result;
  const int end_x = edx->segment.end_column_after, end_y = edx->segment.end_line_after;
  if (const int result = edx->transaction_close(); result < 0) return result;
  edx->reset_select(0);
  edx->set_caret_position(end_x, end_y);
  edx->update_window_as_required(0);
  return 0;
}

// ---- Cells and regions ----

int html_paste::paste_table_region() { return paste_table_cells(); }

// Outside a table the copied cells go in as HTML at the caret.
int html_paste::paste_table_cells_as_html() {
  if (const int result = setup_and_test_insert_context(1); result < 0) return result;
  edit_area_s area{caret_x, caret_y, caret_x, caret_y};
  std::vector<char> before(HFS_SPLICE_TEXT_SIZE * 2, '\0'), after(HFS_SPLICE_TEXT_SIZE * 2, '\0');
  bool covered = false;
  int index = -1;
  if (scan.stack_find_type(&index, 0x60000) >= 0) {
    const cfs_stack_s* entry = scan.stack_entry(index);
    if (entry != nullptr) covered = paste_html_cover_block(entry->s_x, entry->s_y, &area) == 1;
  }
  if (!covered)
    if (const int result = scan.get_splice_strings(&area, before.data(), after.data(), 0); result < 0) return result;
  const std::string code = std::string(before.data()) + (paste_text != nullptr ? paste_text : "") + after.data();
  edit_area_s written{};
  if (const int result = write_over_area(code, area, &written); result < 0) return result;
  caret_to_text_after(written.end_x, written.end_y);
  return 0;
}

int html_paste::paste_table_cells() {
  // 1.
  if (const int result = load_html_clipboard_data(); result < 0) return result;
  // 2.
  const int mapped = map_table_for_paste();
  if (table_paste_stops(mapped)) return mapped;
  // 3.
  if (mapped < 0) return paste_table_cells_as_html();
  // 4.1.
  mem_object index;
  if (const int result = load_table_index(&index); result < 0) return result;
  // 4.2.
  if (const int result = load_table_block(); result < 0) return result;
  xStringPool pool;
  if (const int result = pool.put_string("--"); result < 0) return result;
  if (const int result = get_code_segments(&index, &pool); result < 0) return result;
  // 4.3.
  html_table_map& map = *table_map;
  const map_entry_s* caret_cell = map.entry(map.caret_cell_entry);
  const int caret_row = caret_cell != nullptr ? caret_cell->y : -1;
  const int caret_column = caret_cell != nullptr ? caret_cell->x : -1;
  if (caret_row < 0 || caret_column < 0) {
    mb::ok(clip::instance(), clip::MESSAGE_NO_PASTE_POSITION);
    return ERROR_EOD;
  }
  // 4.4.
  const int columns = static_cast<int>(control.words[2]), rows = static_cast<int>(control.words[3]);
  if (caret_column + columns > map.cols || caret_row + rows > map.rows) {
    const int answer = mb::ok_cancel(clip::instance(), clip::MESSAGE_REGION_TOO_LARGE);
    if (answer < 0) return answer;
    if (answer == mb::IDCANCEL) return ERROR_CANCEL;
  }
  // 4.5.
  bias_segment_positions(&index, -1, -1);
  // 4.6.
  auto* records = static_cast<cb_table_index_s*>(index.get_pointer());
  int last_x = -1, last_y = -1;
  for (int n = 0; records != nullptr && n < index.acd.used; ++n) {
    const cb_table_index_s& r = records[n];
    int cell = -1;
    if (map.find_map_cell_by_xy_position(caret_column + r.column, caret_row + r.row, &cell) < 0) continue;
    const map_entry_s* entry = map.entry(cell);
    if (entry == nullptr || (entry->token != TABLE_PASTE_TD && entry->token != TABLE_PASTE_TH)) continue;
    last_x = entry->elem_sx;
    last_y = entry->elem_sy;
    if (const int result = map.replace_cell_in_map(cell, pool.get_string_pointer(r.pool_offset)); result < 0)
      return result;
  }
  if (last_y < 0) return 0;
  // 4.7.
  if (const int result = edx->transaction_open(1); result < 0) return result;
  if (const int result = map.map_write_table(0, static_cast<int>(0x80000000u)); result < 0) return result;
  if (const int result = edx->transaction_close(); result < 0) return result;
  // 4.8.
  caret_to_text_after(last_x, last_y);
  return 0;
}

// ---- Columns ----

int html_paste::paste_table_columns() {
  // 1.
  if (const int result = load_html_clipboard_data(); result < 0) return result;
  mem_object index;
  if (const int result = load_table_index(&index); result < 0) return result;
  if (const int result = load_table_block(); result < 0) return result;
  xStringPool pool;
  if (const int result = get_code_segments(&index, &pool); result < 0) return result;
  std::vector<std::string> contents;
  const auto* records = static_cast<const cb_table_index_s*>(index.get_pointer());
  for (int n = 0; records != nullptr && n < index.acd.used; ++n)
    contents.emplace_back(pool.get_string_pointer(records[n].pool_offset));
  // 2.
  html_table_map map;
  if (const int result = map.set_mapped_data(md); result < 0) return result;
  table_context_s context[MAP_CONTEXT_RECORDS] = {};
  const int found = map.get_context(caret_x, caret_y, context);
  if (table_paste_severe(found)) return found;
  // 3.
  if (found < 0) return paste_html();
  // 4.
  map.set_caret(caret_x, caret_y);
  if (const int result = map.map_table(context[0].t_sx, context[0].t_sy, 0); result < 0) return result;
  if (const int result = map.report_errors(COLUMN_ERRORS_TITLE, MAP_ERRORS_TRAILER); result < 0) return result;
  // 5.
  // Beside the caret cell's columns in the table's grid, where cells
  // spanning rows from above take their columns too (the scanner counts
  // only the row's own cells); its count when the map holds no cell
  // starting there.
  int position = context[0].c_no + (context[0].in_text != 0 ? 1 : 0);
  int column = 0, span = 1;
  if (map.find_context_cell(context[0], &column, &span) >= 0)
    position = context[0].in_text != 0 ? column + span : column;
  insert_column_s request;
  request.contents = &contents;
  request.options = 1;
  request.position = position;
  request.count = 1;
  request.first_content_row = context[0].r_no;
  if (const int result = map.insert_columns(&request); result < 0) return result;
  // 6.
  if (const int result = edx->transaction_open(1); result < 0) return result;
  if (const int result = map.map_write_table(0, static_cast<int>(0x80000000u)); result < 0) return result;
  return edx->transaction_close();
}

// ---- Rows ----

// The code of the copied rows, each followed by a line end.
int html_paste::table_rows_code(std::string* out) {
  mem_object index;
  if (const int result = load_table_index(&index); result < 0) return result;
  if (const int result = load_table_block(); result < 0) return result;
  xStringPool pool;
  if (const int result = get_code_segments(&index, &pool); result < 0) return result;
  const auto* records = static_cast<const cb_table_index_s*>(index.get_pointer());
  for (int n = 0; records != nullptr && n < index.acd.used; ++n) {
    *out += pool.get_string_pointer(records[n].pool_offset);
    *out += '\r';
  }
  return 0;
}

// Where copied rows go in the row at the caret: before it when the caret
// stands at its first position, else before the next row or the table's
// end tag.
int html_paste::table_rows_insert_point(html_table_map* map, const edit_area_s& row, int* x, int* y) {
  *x = row.start_x;
  *y = row.start_y;
  int first_x = -1, first_y = -1;
  const int first = map->next_caret_position(row.start_x, row.start_y, &first_x, &first_y, nullptr);
  if (table_paste_severe(first)) return first;
  if (first < 0 || (first_x == caret_x && first_y == caret_y)) return 0;
  int next_x = -1, next_y = -1;
  const int next = map->next_row_position(row.end_x, row.end_y, nullptr, nullptr, &next_x, &next_y);
  if (table_paste_severe(next)) return next;
  if (next >= 0 && next_y >= 0) {
    *x = next_x;
    *y = next_y;
  }
  return 0;
}

int html_paste::paste_table_rows() {
  // 1.
  if (const int result = load_html_clipboard_data(); result < 0) return result;
  std::string rows;
  if (const int result = table_rows_code(&rows); result < 0) return result;
  clip.close();
  // 2.
  html_table_map row_map;
  edit_area_s row{};
  const int in_row = row_map.find_row_end_points(md, caret_x, caret_y, &row);
  if (table_paste_severe(in_row)) return in_row;
  const std::string string_a = control.strings[0] != nullptr ? control.strings[0] : "";
  const std::string string_b = control.strings[1] != nullptr ? control.strings[1] : "";
  std::string code;
  edit_area_s area{caret_x, caret_y, caret_x, caret_y};
  bool new_table = false;
  if (in_row < 0) {
    // 3.
    new_table = true;
    if (const int result = setup_and_test_insert_context(1); result < 0) return result;
    std::vector<char> before(HFS_SPLICE_TEXT_SIZE * 2, '\0'), after(HFS_SPLICE_TEXT_SIZE * 2, '\0');
    bool covered = false;
    int index = -1;
    if (scan.stack_find_type(&index, 0x60000) >= 0)
      if (const cfs_stack_s* entry = scan.stack_entry(index); entry != nullptr)
        covered = paste_html_cover_block(entry->s_x, entry->s_y, &area) == 1;
    if (!covered)
      if (const int result = scan.get_splice_strings(&area, before.data(), after.data(), 0); result < 0)
        return result;
    code = std::string(before.data()) + string_a + "\r" + rows + "</table>" + after.data();
  } else {
    // 4.
    if (map_table_for_paste() < 0) {
      mb::internal("html_paste::paste_table_rows", 1, -1);
      return ERROR_CONDITION;
    }
    if (table_map->cols != static_cast<int>(control.words[2])) {
      const int answer = mb::ok_cancel(clip::instance(), clip::MESSAGE_COLUMN_COUNT_DIFFERS);
      if (answer < 0 || answer == mb::IDCANCEL) return ERROR_CANCEL;
    }
    int x = -1, y = -1;
    if (const int result = table_rows_insert_point(table_map.get(), row, &x, &y); result < 0) return result;
    area = {x, y, x, y};
    code = rows;
  }
  // 5.
  std::string text = code;
  char* out = text.data();
  if (const int result = edx->transaction_open(1); result < 0) return result;
  call_hook(&out);
  if (const int result = write_piece(out, true, &area); result < 0) return result;
  const edit_area_s written{area.start_x, area.start_y, edx->segment.end_column_after, edx->segment.end_line_after};
  // 6.
  if (new_table && !string_b.empty())
    if (const int result = table_rows_set_widths(written, string_b); result < 0) return result;
  // 7.
  if (const int result = edx->transaction_close(); result < 0) return result;
  caret_to_text_after(written.end_x, written.end_y);
  return 0;
}

// The widths of the copied table written on the table just built.
int html_paste::table_rows_set_widths(const edit_area_s& written, const std::string& widths) {
  sgml_access access;
  if (const int result = access.setup(md, -1, -1, -1, -1); result < 0) return result;
  if (const int result = access.parse.set_data_range(written.start_x, written.start_y, written.end_x, written.end_y);
      result < 0)
    return result;
  const uint32_t tables[] = {TABLE_PASTE_TABLE, 0};
  const int found = access.parse.find_next_element(tables, written.start_x, written.start_y);
  if (table_paste_severe(found)) return found;
  if (found < 0) {
    mb::internal("html_paste::paste_table_rows", 1, -1);
    return ERROR_CONDITION;
  }
  table_map = std::make_unique<html_table_map>();
  if (const int result = table_map->set_mapped_data(md); result < 0) return result;
  if (const int result = table_map->map_table(access.parse.item_start_x, access.parse.item_start_y, 0); result < 0)
    return result;
  if (table_map->adjust_width_row() < 0) return 0;
  table_map->csv_to_column_widths(widths.c_str());
  return table_map->map_write_table(0, 0);
}

// ---- Layout ----

int html_paste::paste_table_layout() {
  // 1.
  const int mapped = map_table_for_paste();
  if (table_paste_stops(mapped)) return mapped;
  // 2.
  if (mapped < 0) {
    const int result = paste_table();
    return result < 0 ? result : 0;
  }
  html_table_map& map = *table_map;
  // 3.
  const int table = map.find_table_start();
  const map_entry_s* table_entry = map.entry(table);
  if (table < 0 || table_entry == nullptr) {
    mb::internal("html_paste::paste_table_layout", 1, -1);
    return ERROR_CONDITION;
  }
  const int table_x = table_entry->tag_sx, table_y = table_entry->tag_sy;
  // 4.
  if (map.cols != static_cast<int>(control.words[2] & 0xFFFF)) {
    const int answer = mb::ok_cancel(clip::instance(), clip::MESSAGE_LAYOUT_COLUMNS_DIFFER);
    if (answer < 0 || answer == mb::IDCANCEL) return ERROR_CANCEL;
  }
  // 5.
  const char* widths = control.strings[1] != nullptr ? control.strings[1] : "";
  if (const int result = map.csv_to_column_widths(widths); table_paste_severe(result)) return result;
  // 6.
  if (!(map.tl_rx >= 0 && map.is_width_row_candidate(map.tl_rx) == 1) && map.adjust_width_row() < 0) {
    mb::ok(clip::instance(), clip::MESSAGE_NO_WIDTH_ROW);
    map.tl_rx = -1;
  }
  // 7.
  if (const int result = edx->transaction_open(1); result < 0) return result;
  if (const int result = map.map_write_table(0, 0); result < 0) return result;
  const char* start_tag = control.strings[0] != nullptr ? control.strings[0] : "";
  sgml_access access;
  if (start_tag[0] != 0 && access.setup(md, -1, -1, -1, -1) >= 0 &&
      access.element.read_tag(md, table_x, table_y, 0) >= 0 && access.element.data.element == TABLE_PASTE_TABLE) {
    const edit_area_s tag{access.element.start_column, access.element.start_line, access.element.end_column,
                          access.element.end_line};
    if (const int result = write_piece(start_tag, true, &tag); result < 0) return result;
  }
  if (const int result = edx->transaction_close(); result < 0) return result;
  edx->update_window_as_required(0);
  return 0;
}

// ---- Block style ----

int html_paste::paste_style() {
  // 1.
  if (edx->select_mode != 0) {
    mb::ok(clip::instance(), clip::MESSAGE_DESELECT_STYLE);
    return ERROR_CANCEL;
  }
  // 2.
  html_file_scan block_scan;
  if (const int result = block_scan.set_mapped_data(md); result < 0) return result;
  if (const int result = block_scan.set_end_point(caret_x, caret_y); result < 0) return result;
  if (const int result = block_scan.scan_section(); result < 0) return result;
  // 3.
  const cfs_stack_s* block = nullptr;
  for (int n = block_scan.stack_count() - 1; n >= 0 && block == nullptr; --n) {
    const cfs_stack_s* entry = block_scan.stack_entry(n);
    if (entry != nullptr && sgml_code::is_block_element(entry->element_token) == 1) block = entry;
  }
  if (block == nullptr) {
    mb::ok(clip::instance(), clip::MESSAGE_NO_STYLE_BLOCK);
    return ERROR_EOD;
  }
  // 4.
  sgml_access access;
  if (const int result = access.setup(md, -1, -1, -1, -1); result < 0) return result;
  sgml_element& element = access.element;
  if (element.read_tag(md, block->s_x, block->s_y, 0) < 0 || element.data.element != block->element_token) {
    mb::internal("html_paste::paste_style", 1, -1);
    return ERROR_CONDITION;
  }
  // 5.
  kept_value kept[] = {kept_value(STYLE_COLSPAN), kept_value(STYLE_ROWSPAN), kept_value(STYLE_WIDTH),
                       kept_value(STYLE_ID), kept_value(STYLE_REDLINE)};
  std::vector<char> value_text(4096, '\0');
  for (kept_value& value : kept)
    if (element.get_parameter(value.token, value_text.data(), static_cast<int>(value_text.size())) >= 0) {
      value.present = true;
      value.text = value_text.data();
    }
  const uint32_t token = element.data.element;
  const int sx = element.start_column, sy = element.start_line, ex = element.end_column, ey = element.end_line;
  element.clear_element(token);
  element.start_column = sx;
  element.start_line = sy;
  element.end_column = ex;
  element.end_line = ey;
  // 6.
  const char* class_name = control.strings[0] != nullptr ? control.strings[0] : "";
  if ((clip::app()->flags & APP_FLAG_NO_STYLE_CLASS) != 0) class_name = "";
  if (class_name[0] != 0)
    if (const int result = element.set_parameter(STYLE_CLASS, class_name); result < 0) return result;
  if (control.strings[1] != nullptr && control.strings[1][0] != 0) {
    uint32_t word = 0;
    if (const int result = element.css_string_to_declaration(control.strings[1], &word, nullptr, 1); result < 0)
      return result;
  }
  // 7.
  for (const kept_value& value : kept) {
    if (!value.present) continue;
    const bool cell_only = value.token == STYLE_COLSPAN || value.token == STYLE_ROWSPAN || value.token == STYLE_WIDTH;
    if (cell_only && token != TABLE_PASTE_TD) continue;
    if (const int result = element.set_parameter(value.token, value.text.c_str()); result < 0) return result;
  }
  // 8.
  sgml_code code;
  code.set_mapped_data(md);
  code.set_caret_position(caret_x, caret_y);
  if (const int result = edx->transaction_open(1); result < 0) return result;
  if (const int result = element.write_tag(edx); result < 0) return result;
  if (const int result = edx->transaction_close(); result < 0) return result;
  int x = caret_x, y = caret_y;
  code.get_adjusted_position(&x, &y);
  edx->set_caret_position(x, y);
  edx->update_window_as_required(0);
  return 0;
}
