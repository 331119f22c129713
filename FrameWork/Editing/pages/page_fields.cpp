// Page-break fields at the caret: finding and selecting the field around
// it, inserting a break built from the per-process defaults, removing one,
// several or all breaks, and renumbering. Each change is one transaction of
// the exchange, so one undo step takes a command back.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Both marks must stay in lower case, since find_mark() lowers the document's letters but not the
// mark's. The slash keeps them apart: a closing comment never matches the opening mark.
constexpr char OPEN_MARK[] = "<!-- field: page";
constexpr char CLOSE_MARK[] = "<!-- field: /page";
// Lines after the opening one within which the closing comment must come.
constexpr int FIELD_LINE_LIMIT = 100;

// Where a mark stands in a line, any case; npos when it does not.
size_t find_mark(const std::string& line, const char* mark, size_t from = 0) {
  const size_t n = std::strlen(mark);
  if (line.size() < n) return std::string::npos;
  for (size_t at = from; at + n <= line.size(); ++at) {
    size_t i = 0;
    while (i < n && static_cast<char>(std::tolower(static_cast<unsigned char>(line[at + i]))) == mark[i]) ++i;
    if (i == n) return at;
  }
  return std::string::npos;
}

bool equal_letters(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

// The record's texts point into the pool, so the two are kept together and live equally long.
struct page_defaults {
  hpb_entry_s record{};
  xStringPool pool;
  bool loaded = false;
};

page_defaults& defaults_state() {
  static page_defaults state;
  return state;
}

// Tells a selection made by html_page_break_select() from one the user drew: both have mode 1, but
// only the former has the page-break sub-mode.
bool is_page_break_selection(const edit_data_exchange* exchange) {
  return exchange->select_mode == 1 && exchange->select_sub_mode == EDITING_SELECT_PAGE_BREAK &&
         exchange->select_count > 0;
}

// The caret's line after a removal: kept, or the last line when it is gone;
// the column stays when the line still holds it, else the line's end.
void place_caret_after_removal(edit_data_exchange* exchange, int column, int line) {
  mapped_data* document = exchange->document;
  const int lines = document->get_total_lines();
  if (line >= lines) line = std::max(lines - 1, 0);
  std::vector<char> text(static_cast<size_t>(document->max_line_length) + 16);
  int length = 0;
  // A line that cannot be read counts as empty, which puts the caret at column 0. Otherwise a
  // caret from column 12 lands at 5 on a line of five characters.
  if (document->read_line(line, text.data(), &length) < 0) length = 0;
  exchange->set_caret_position(std::min(column, length), line);
}

// Step 3 inside a table: in the first row the break goes before the table;
// in a later row the table is split in front of that row, so that the row
// and every row after it go to the second part. `split` takes the table's
// start when it will be split.
int place_in_table(html_file_scan* scan, edit_area_s* split) {
  int table = -1, row = -1, cell = -1;
  if (scan->stack_find_table(&table) < 0) return 0;
  // The stack runs from outer to inner elements. A row or cell that lies below the table's index
  // belongs to an outer table that encloses this one, so it is treated as not found.
  if (scan->stack_find_row(&row) < 0 || row < table) row = -1;
  if (scan->stack_find_cell(&cell) < 0 || cell < table) cell = -1;
  // The table's entry, like the row's further down, is copied, because find_insert_point() works
  // on the same scan and may replace its stack.
  const cfs_stack_s table_entry = *scan->stack_entry(table);
  mapped_data* document = scan->get_mapped_data();
  // The row counter of the cell, else of the row; before the first row the
  // caret counts as in it.
  const int row_number = cell >= 0 ? scan->stack_entry(cell)->t_r_no : row >= 0 ? scan->stack_entry(row)->t_r_no : 0;
  // Row 0, or no row at all, means no rows stand above the caret to be split off, so the break
  // goes before the whole table. `split` keeps its -1 values, by which the caller knows that no
  // table was cut.
  if (row_number == 0 || row < 0) return scan->find_insert_point(document, table_entry.s_x, table_entry.s_y, 0);
  const cfs_stack_s row_entry = *scan->stack_entry(row);
  *split = {table_entry.s_x, table_entry.s_y, -1, -1};
  return scan->find_insert_point(document, row_entry.s_x, row_entry.s_y, 0);
}

}  // namespace

// Gives the table written after a split the column widths of the part
// before it; the position of its first cell. Any failure leaves the split
// as written.
int editing::adjust_split_table(int table_x, int table_y, int written_x, int written_y, int* cell_x, int* cell_y) {
  // Maps the first part for its widths, finds the second part's table tag in the new text, writes
  // the widths into it and maps it once more for the caret. Every failure gives ERROR_SOFT, and
  // the caller then keeps the caret it had.
  html_table_map first;
  first.set_mapped_data(document);
  // The map reads from the table's start tag.
  if (first.map_table(table_x, table_y, 0) < 0 || first.err_flags != 0) return ERROR_SOFT;
  char widths[4096] = "";
  if (first.column_widths_to_csv(widths, sizeof widths) < 0) return ERROR_SOFT;
  // The second part's table tag: the first after the closing page comment.
  std::string text;
  int y = written_y, x = -1;
  bool past_field = false;
  // The search covers at most 400 lines below the place of writing. That is far more than one
  // field may span, but it stops the search from running on to an unrelated table.
  for (; y < document->get_total_lines() && y <= written_y + 4 * FIELD_LINE_LIMIT; ++y) {
    if (read_document_line(y, &text) < 0) return ERROR_SOFT;
    size_t from = 0;
    if (!past_field) {
      // On the first line the search starts at the column where the writing began, so a closing
      // mark of an earlier break on that line is not taken for the new one.
      const size_t close = find_mark(text, CLOSE_MARK, y == written_y ? static_cast<size_t>(written_x) : 0);
      if (close == std::string::npos) continue;
      past_field = true;
      // The table tag is looked for only behind the closing mark on this line; the lines after it
      // are searched from their start.
      from = close;
    }
    const size_t at = find_mark(text, "<table", from);
    if (at != std::string::npos) {
      x = static_cast<int>(at);
      break;
    }
  }
  if (x < 0) return ERROR_SOFT;
  html_table_map second;
  second.set_mapped_data(document);
  if (second.map_table(x, y, 0) < 0 || second.err_flags != 0) return ERROR_SOFT;
  if (second.adjust_width_row() < 0) return ERROR_SOFT;
  if (second.csv_to_column_widths(widths) < 0) return ERROR_SOFT;
  if (second.map_write_table(0, 0) < 0) return ERROR_SOFT;
  // Writing the widths has changed the table's text, so the positions in the second map no longer
  // hold, and the table is mapped anew.
  html_table_map written;
  written.set_mapped_data(document);
  if (written.map_table(x, y, 0) < 0) return ERROR_SOFT;
  // The first cell: row entries met on the way are stepped over.
  int index = -1;
  for (int steps = 0;; ++steps) {
    // The count of steps bounds the loop: a search that never reaches a cell ends after as many
    // steps as the map has entries.
    if (steps > written.entry_count()) return ERROR_SOFT;
    const int found = written.find_map_next_cell(&index, 1);
    if (found >= 0) {
      index = found;
      break;
    }
    // A negative answer that still moved the index is an entry to step over. The end of the map,
    // or an index that never left -1, means there is no cell.
    if (found == ERROR_EOD || index < 0) return ERROR_SOFT;
  }
  if (index >= written.entry_count()) return ERROR_SOFT;
  const map_entry_s& cell = written.entries[static_cast<size_t>(index)];
  *cell_x = cell.data_sx;
  *cell_y = cell.data_sy;
  return 0;
}

// A command that fails after it began writing takes its writes back, so
// that the document is never left half changed; the code.
int editing::abandon_transaction(int code) {
  // The count is read before the transaction is closed. Without a write there is nothing of this
  // command to undo, and an undo would take back the user's previous change instead.
  const bool wrote = exchange->change.write_count > 0;
  exchange->transaction_close();
  if (wrote) document->undo(1, nullptr);
  return code;
}

// ---- Defaults ----

int editing::html_ps_init() {
  page_defaults& state = defaults_state();
  // The stored default is loaded once per process. Later calls must not load it again, as that
  // would wipe out changes made with copy_into_defaults() and bring back a section flag already
  // used.
  if (state.loaded) return 0;
  html_page_break reader;
  state.record = hpb_entry_s{};
  if (reader.html_pba_load_default(&state.record, 0, &state.pool, HPB_DEFAULT_SECTION, nullptr) < 0) {
    // A failed load may have filled part of the record, so it is emptied again before the built-in
    // group values go in. The state then counts as loaded too, and the load is not tried a second
    // time.
    state.record = hpb_entry_s{};
    html_page_break::html_pba_group_default(&state.record.footer);
    html_page_break::html_pba_group_default(&state.record.header);
  }
  state.record.sequence = 1;
  state.loaded = true;
  return 0;
}

hpb_entry_s* editing::page_break_defaults() {
  html_ps_init();
  return &defaults_state().record;
}

// Unlike page_break_defaults(), this does not load the defaults, so html_ps_init() has to run
// before the pool is changed; a later first load would write into it.
xStringPool* editing::page_break_defaults_pool() { return &defaults_state().pool; }

// Returned by reference, so the same call reads the switch and sets it. It starts as on and holds
// for the whole process.
int& editing::page_fields_auto_update() {
  static int on = 1;
  return on;
}

// ---- Finding ----

int editing::read_document_line(int line, std::string* text) {
  std::vector<char> buffer(static_cast<size_t>(document->max_line_length) + 16);
  int length = 0;
  // On a failed read the caller's text keeps its old content, and the code is returned.
  if (const int rc = document->read_line(line, buffer.data(), &length); rc < 0) return rc;
  text->assign(buffer.data(), static_cast<size_t>(std::max(length, 0)));
  return 0;
}

int editing::find_page_field(edit_area_s* area, int forward) {
  const int lines = document->get_total_lines();
  // 1.
  int current = exchange->caret_line;
  // With a break already selected, the search starts on the line below it, so repeating the
  // forward command moves on to the next break.
  if (is_page_break_selection(exchange)) current = exchange->selection[0].end_line + 1;
  int first = -1;
  std::string text;
  // 2.
  if (forward) {
    int y = std::max(current, 0);
    for (; y < lines; ++y) {
      if (const int rc = read_document_line(y, &text); rc < 0) return rc;
      if (find_mark(text, OPEN_MARK) != std::string::npos) {
        first = y;
        break;
      }
      // A closing mark met before any opening one means the caret stands inside a field. The
      // search turns round here, and the upward pass looks for its opening line.
      if (find_mark(text, CLOSE_MARK) != std::string::npos) break;
    }
    if (y >= lines) return ERROR_EOD;
    current = y;
  }
  // 3.
  if (first < 0) {
    for (int y = std::min(current, lines) - 1; y >= 0; --y) {
      if (const int rc = read_document_line(y, &text); rc < 0) return rc;
      if (find_mark(text, OPEN_MARK) != std::string::npos) {
        first = y;
        break;
      }
      // Going up, a closing mark comes first when the nearest field has already ended above, so
      // the position is in no field.
      if (find_mark(text, CLOSE_MARK) != std::string::npos) return ERROR_EOD;
    }
    if (first < 0) return ERROR_EOD;
  }
  // 4.
  if (const int rc = read_document_line(first, &text); rc < 0) return rc;
  const size_t start = find_mark(text, OPEN_MARK);
  int close_y = -1;
  // The closing mark is sought behind the opening one, as an earlier field may end on the same
  // line.
  size_t close_x = find_mark(text, CLOSE_MARK, start);
  if (close_x != std::string::npos) {
    close_y = first;
  } else {
    for (int y = first + 1; y < lines && y <= first + FIELD_LINE_LIMIT; ++y) {
      if (const int rc = read_document_line(y, &text); rc < 0) return rc;
      const size_t open = find_mark(text, OPEN_MARK);
      close_x = find_mark(text, CLOSE_MARK);
      if (close_x != std::string::npos && (open == std::string::npos || close_x < open)) {
        close_y = y;
        break;
      }
      if (open != std::string::npos) return ERROR_SYNTAX;
    }
    if (close_y < 0) return ERROR_SYNTAX;
  }
  // 5.
  const int read = parser.parse.get_tag_at_position(static_cast<int>(close_x), close_y);
  if (read < 0) {
    mb::internal("editing::html_page_break_select", 3, read);
    return ERROR_CONDITION;
  }
  *area = {static_cast<int>(start), first, parser.parse.item_end_x, parser.parse.item_end_y};
  return 0;
}

int editing::html_page_break_select(edit_data_exchange* given, edit_area_s* area, int quiet, int forward) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  edit_area_s found{};
  const int rc = find_page_field(&found, forward);
  if (rc < 0) {
    if (!quiet && !IsSevere(rc) && rc != ERROR_CONDITION) say(editing_messages::NO_PAGE_BREAK);
    return rc;
  }
  // A caller that passes an area only wants the position: selection, caret and window stay as they
  // are. Without one, the field is selected and the caret goes to its start.
  if (area != nullptr) {
    *area = found;
    return 0;
  }
  exchange->set_select(&found, 1, EDITING_SELECT_PAGE_BREAK);
  exchange->set_caret_position(found.start_x, found.start_y);
  exchange->update_window_as_required(0);
  return 0;
}

// ---- Inserting ----

int editing::html_page_break_insert(edit_data_exchange* given) {
  // The selection is read before the set-up, so a missing exchange or document has to be caught
  // first; setup_sgml_stuff() supplies the code for it.
  if (given == nullptr || given->document == nullptr) return setup_sgml_stuff(given);
  // 1.
  const bool replacing_selection = is_page_break_selection(given);
  if (given->select_mode != 0 && !replacing_selection) {
    silent = silent || parameter::is_silent(app()->c_function_params);
    say(editing_messages::DESELECT_TO_INSERT);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  html_page_break breaks;
  breaks.set_sgml_access(&parser);
  breaks.set_mapped_data(document);
  breaks.flags |= HPB_FREE_FORM;
  // 3.
  edit_area_s area{};
  // Both buffers start zeroed and so read as empty strings. They stay that way when an existing
  // break is replaced, where nothing around it has to be closed or reopened.
  std::vector<char> before(HFS_SPLICE_TEXT_SIZE), after(HFS_SPLICE_TEXT_SIZE);
  edit_area_s split_table{-1, -1, -1, -1};
  if (replacing_selection) {
    const edx_select_s& s = exchange->selection[0];
    area = {s.start_column, s.start_line, s.end_column, s.end_line};
  } else if (find_page_field(&area, 0) < 0) {
    int column = exchange->caret_column, line = exchange->caret_line;
    exchange->get_native_position(&column, line);
    // A caret inside a tag: the break goes in front of the tag, which is
    // never cut in two.
    if (parser.parse.get_tag_at_position(column, line) >= 0 &&
        (parser.parse.item_start_x != column || parser.parse.item_start_y != line) &&
        edit_data_exchange::is_point_before(column, line, parser.parse.item_end_x, parser.parse.item_end_y)) {
      column = parser.parse.item_start_x;
      line = parser.parse.item_start_y;
    }
    html_file_scan scan;
    int rc = scan.find_insert_point(document, column, line, 0);
    if (rc >= 0) rc = place_in_table(&scan, &split_table);
    // Text inside a block: the reopened block does not indent its
    // continuation again.
    uint32_t tag_flags = 0;
    if (rc >= 0 && scan.stack_count() > 0 && scan.stack_entry(scan.stack_count() - 1)->element_token == CFS_TEXT_TOKEN)
      tag_flags = HFS_TAG_NO_TEXT_INDENT;
    // Fills the area with the place to write and the two strings with the text to put in front of
    // the break and behind it.
    if (rc >= 0) rc = scan.get_splice_strings(&area, before.data(), after.data(), tag_flags);
    if (rc < 0) {
      if (IsSevere(rc)) return rc;
      say(editing_messages::NO_SPLICE_POINT);
      return rc;
    }
  }
  // 4.
  hpb_entry_s* record = page_break_defaults();
  char* text = work_buffer.get();
  // The text is built before the transaction opens, so a failure here can return at once with
  // nothing to take back.
  const int written = breaks.create_break_string(record, text, EDITING_WORK_BUFFER_SIZE - 2);
  if (written < 0) return written;
  // The section flag counts for one insertion. It is cleared as soon as the text holds it, so the
  // next break does not start a section again.
  record->sns_flag = 0;
  std::string full = before.data();
  full += text;
  full += "\r";
  full += after.data();
  // 5.
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  md_segment_s segment{};
  segment.region = area;
  segment.text = full.data();
  if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
  int caret_x = segment.end_column_after, caret_y = segment.end_line_after;
  // 6.
  if (split_table.start_y >= 0) {
    const int written_x = segment.region.start_x, written_y = segment.region.start_y;
    int cell_x = -1, cell_y = -1;
    if (adjust_split_table(split_table.start_x, split_table.start_y, written_x, written_y, &cell_x, &cell_y) >= 0) {
      caret_x = cell_x;
      caret_y = cell_y;
    }
  }
  // 7.
  if (page_fields_auto_update()) {
    parser.setup(document, -1, -1, -1, -1);
    hpb_renumber_s counts{};
    const int rc = breaks.renumber_pages(&counts);
    if (IsSevere(rc)) return abandon_transaction(rc);
  }
  // 8.
  exchange->transaction_close();
  exchange->reset_select(0);
  exchange->set_caret_position(caret_x, caret_y);
  exchange->update_window_as_required(0);
  return 0;
}

// ---- Removing ----

int editing::html_page_break_delete(edit_data_exchange* given) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  // 1.
  if (exchange->select_mode == 2 || exchange->select_mode == 3 ||
      (exchange->select_mode == 1 && exchange->select_count > 1)) {
    say(editing_messages::REMOVE_SELECT_MODE);
    return ERROR_CANCEL;
  }
  // Kept from before the writes, so that the caret can be put back as near as possible to where
  // the user left it.
  const int caret_column = exchange->caret_column, caret_line = exchange->caret_line;
  std::vector<edit_area_s> areas;
  bool mapped = false;
  int map_count = 0;
  // The map outlives the page-break object, which lets go of its last map.
  mem_object map;
  html_page_break breaks;
  breaks.set_sgml_access(&parser);
  breaks.set_mapped_data(document);
  breaks.flags |= HPB_FREE_FORM;
  edx_select_s range{};
  bool whole = true;
  if (exchange->select_mode == 0) {
    // 2.
    edit_area_s found{};
    const int rc = find_page_field(&found, 0);
    if (rc >= 0) {
      areas.push_back(found);
    } else {
      if (IsSevere(rc) || rc == ERROR_CONDITION) return rc;
      const int answer = ask_ok_cancel(editing_messages::REMOVE_ALL_QUERY);
      // Only OK goes on to map the whole document. Cancel becomes ERROR_CANCEL, and any other
      // answer is returned unchanged.
      if (answer != mb::IDOK) return answer == mb::IDCANCEL ? ERROR_CANCEL : answer;
      mapped = true;
    }
  } else {
    // 3.
    range = exchange->selection[0];
    whole = false;
    mapped = true;
  }
  if (mapped) {
    // 4.
    const int rc = breaks.map_pages(&map, 0);
    if (IsSevere(rc)) return rc;
    if (rc < 0) return 0;
    if (rc & HPB_MAP_SOFT_READ_ERROR) say(editing_messages::CODING_INCONSISTENCIES);
    const auto* entries = static_cast<const hpb_map_entry_s*>(map.get_pointer());
    for (int i = 0; i < map.acd.used; ++i) {
      const hpb_map_entry_s& e = entries[i];
      // For a selection, a break that is only partly covered is left out. Without one, `whole`
      // lets every entry through.
      if (!whole && (edit_data_exchange::is_point_before(e.s_x, e.s_y, range.start_column, range.start_line) ||
                     edit_data_exchange::is_point_before(range.end_column, range.end_line, e.e_x, e.e_y)))
        continue;
      // The kind is in the low four bits, and only 1 to 4 are removed: 0x13 counts as 3 and is
      // taken, 0x15 counts as 5 and is skipped.
      const uint32_t kind = e.kind & 0xF;
      if (kind < 1 || kind > 4) continue;
      areas.push_back({e.s_x, e.s_y, e.e_x, e.e_y});
    }
    map_count = static_cast<int>(areas.size());
    breaks.map_release_resources(&map);
  }
  // 5.
  if (areas.empty()) {
    say(editing_messages::NO_BREAKS_IN_AREA);
    return ERROR_EOD;
  }
  // 6.
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  sgml_code code;
  code.set_mapped_data(document);
  // From last to first, so the areas still to be removed keep their positions, even when
  // normalising the space changes lines further down. A failed write undoes the removals already
  // made.
  for (size_t i = areas.size(); i-- > 0;) {
    md_segment_s segment{};
    segment.region = areas[i];
    char nothing[1] = "";
    // Writing an empty text over the area is what deletes it. The segment wants a writable
    // pointer, hence the one-byte array in place of a literal.
    segment.text = nothing;
    if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
    code.normalize_block_space(segment.end_line_after);
  }
  // 7.
  exchange->transaction_close();
  // The count is told only when several breaks could be meant; removing the one at the caret needs
  // no message.
  if (mapped) say(editing_messages::REMOVED_COUNT, map_count);
  exchange->reset_select(0);
  place_caret_after_removal(exchange, caret_column, caret_line);
  exchange->update_window_as_required(0);
  return 0;
}

// ---- Renumbering ----

int editing::html_page_break_renumber(edit_data_exchange* given, int quiet) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  html_page_break breaks;
  breaks.set_sgml_access(&parser);
  breaks.set_mapped_data(document);
  breaks.flags |= HPB_FREE_FORM;
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  hpb_renumber_s counts{};
  const int rc = breaks.renumber_pages(&counts);
  // 2.
  if (rc < 0) {
    // Stricter than inserting, where only a severe error undoes the work: here any negative code
    // takes back all the renumbering, so the document is never left with some of its numbers
    // changed.
    abandon_transaction(rc);
    say(editing_messages::RENUMBER_CODING_ERRORS, counts.sequences_changed + counts.page_numbers_written);
    return rc;
  }
  // 3.
  exchange->transaction_close();
  exchange->update_window_as_required(0);
  const int fields = counts.sequences_changed, numbers = counts.page_numbers_written;
  // A quiet call returns the total and shows nothing, even when it is 0.
  if (quiet) return fields + numbers;
  if (fields == 0 && numbers == 0) {
    say(editing_messages::NO_FIELDS_TO_UPDATE);
    return 0;
  }
  char fields_text[128], numbers_text[128];
  // Each count picks its own wording, so 1 field and 0 numbers use FIELDS_ONE and NUMBERS_NONE.
  // The count is passed in every case; a text with no place for it ignores it.
  std::snprintf(fields_text, sizeof fields_text,
                support::load_module_string(instance(), fields == 0   ? editing_messages::FIELDS_NONE
                                                        : fields == 1 ? editing_messages::FIELDS_ONE
                                                                      : editing_messages::FIELDS_COUNT),
                fields);
  std::snprintf(numbers_text, sizeof numbers_text,
                support::load_module_string(instance(), numbers == 0   ? editing_messages::NUMBERS_NONE
                                                        : numbers == 1 ? editing_messages::NUMBERS_ONE
                                                                       : editing_messages::NUMBERS_COUNT),
                numbers);
  say(editing_messages::UPDATED_TEXTS, fields_text, numbers_text);
  return fields + numbers;
}
