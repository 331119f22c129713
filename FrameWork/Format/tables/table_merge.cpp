// Merging runs of cells into one and splitting the cell at the caret in two,
// keeping the column spans, the open markup and the column widths of the
// table consistent. Both work on the table map of the table at the caret.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace table_tokens;

namespace {

// Merges runs of table cells and splits the cell at the caret, working from a map of the table
// whose entries hold document positions. A merge turns a selection or the caret into pairs of
// first and last cell, joins the contents of each pair in text_pool and writes them back through
// merge_run. A split first builds the code of the two halves, then either writes them in place of
// a spanning cell or inserts a column through the map. Both must map the table before they look up
// cells, and map it again after a write before column widths are put back. Parsing and tag
// building share access.element, so a tag has to be fetched again after other code has parsed.
constexpr int NO_CELL = static_cast<int>(0x80000000u);

// Accepts null, so results of map.entry can be passed unchecked. Entries for the closing side of a
// cell do not count, which keeps each cell from being seen twice in a run.
bool is_cell_entry(const map_entry_s* e) {
  return e != nullptr && (e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_CELL;
}
// Reads the entry without a null check, so callers pass only indexes below entry_count. The
// closing flag is ignored: both the start and the end of a row or row group stop a run.
bool is_row_boundary(const map_entry_s* e) {
  const uint32_t type = e->flags & ME_TYPE_MASK;
  return type == ME_TYPE_ROW || type == ME_TYPE_ROW_GROUP;
}

// The document's code between two positions.
std::string read_code(mapped_data* document, int sx, int sy, int ex, int ey) {
  md_segment_s segment{};
  segment.region = {sx, sy, ex, ey};
  segment.flags = MD_SEGMENT_OWN_BUFFERS;
  // A failed read gives an empty string, which callers cannot tell from an empty range.
  if (document->read_segment(&segment) < 0 || segment.text == nullptr) return {};
  return std::string(segment.text, static_cast<size_t>(std::max(0, segment.size)));
}

bool is_nbsp_text(const char* text) {
  // Outer white space is dropped before comparing, so a non-breaking space on a line of its own
  // still matches. Text that is empty after trimming does not match, and merge_cells_load_data
  // therefore still joins the code of such a cell.
  std::string t(text);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.pop_back();
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
    t.erase(0, 1);
  return t == "\xA0" || t == "&nbsp;" || t == "&#160;";
}

std::string without_outer_space(std::string text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && space(text[start])) ++start;
  return text.substr(start);
}

}  // namespace

table_merge_options_s& table::merge_options() {
  // One set for the whole process: merge_cells works on a copy and stores it back only after a
  // successful merge, so the next merge starts from the last values that worked.
  static table_merge_options_s options{0, 1, 0, 0};
  return options;
}

int table::caret_cell() {
  int index = -1;
  // The position lookup comes first; the map's own caret entry is the fallback. Neither is certain
  // to be a cell, so both callers test the result with is_cell_entry.
  if (map.find_map_cell_by_file_position(exchange->edit_column, exchange->edit_line, &index) >= 0) return index;
  return map.caret_cell_entry;
}

// ---- Runs ----

int table::merge_cell_find_left(int index, int n) {
  // Walks back from the cell and remembers the furthest cell reached. With n = 2 and cells at
  // entries 4, 5 and 6 before entry 7, it passes 6 and stops at 5. With n = -1 it runs to the
  // row's start, and with -2 it crosses rows to the start of the table. Fewer cells than asked for
  // is no error; NO_CELL comes back only when there was none at all.
  int taken = NO_CELL, count = 0;
  for (int i = index - 1; i >= 0; --i) {
    const map_entry_s* e = map.entry(i);
    if (n != -2 && is_row_boundary(e)) break;
    if (!is_cell_entry(e)) continue;
    taken = i;
    if (n >= 1 && ++count >= n) break;
  }
  return taken;
}

// The mirror of merge_cell_find_left, with the same meaning of n, walking towards the end of the
// map.
int table::merge_cell_find_right(int index, int n) {
  int taken = NO_CELL, count = 0;
  for (int i = index + 1; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    if (n != -2 && is_row_boundary(e)) break;
    if (!is_cell_entry(e)) continue;
    taken = i;
    if (n >= 1 && ++count >= n) break;
  }
  return taken;
}

// Joins the contents of the run in text_pool and adds up its spans and widths. Answers 1 when a
// cell of the run has a width, 0 when none has, or a negative code. The span is added to what the
// caller passes in, so it must start at zero.
int table::merge_cells_load_data(int first, int last, int* span_sum, uint32_t* width_sum) {
  const map_entry_s* head = map.entry(first);
  if (!is_cell_entry(head) || map.entry(last) == nullptr) return ERROR_PARAMETER;
  uint32_t sum = head->cell.width;
  int had_width = 0;
  text_pool.reset();
  bool empty = true;
  const bool utf8 = is_utf8_document();
  for (int i = first; i <= last; ++i) {
    const map_entry_s* e = map.entry(i);
    if (!is_cell_entry(e)) continue;
    // The sum starts with the first cell's width, hence the skip. Widths of one kind add up, so
    // magnitudes 2000 and 3000 give 5000 with the kind bits put back. A different kind turns the
    // sum into PV_MIXED_WORD, and the outer test keeps it that way for the rest of the run.
    if (i != first && sum != PV_MIXED_WORD) {
      if ((e->cell.width & PV_KIND_MASK) != (sum & PV_KIND_MASK))
        sum = PV_MIXED_WORD;
      else if (sum != PV_NOT_SET)
        sum = (sum & PV_KIND_MASK) | ((sum + (e->cell.width & PV_MAGNITUDE_MASK)) & 0x03FFFFFFu);
    }
    *span_sum += std::max(1, e->cell.c_s);
    if (e->flags & ME_HAS_WIDTH) had_width = 1;
    // A cell without content positions still counts for the span and the width above; only its
    // text is left out.
    if (e->data_sy < 0 || e->data_ey < 0) continue;
    char text[257] = {};
    uint32_t flags = 0;
    map.get_cell_content_as_text(i, text, sizeof text, &flags);
    // Cells holding just a non-breaking space add nothing, so merging "a", a blank cell and "b"
    // gives "a b" without a stray space in the middle.
    if (is_nbsp_text(text)) continue;
    xStringPool piece;
    if (const int r = map.get_cell_content(i, &piece, utf8 ? MAP_WRITE_PROCESS_UTF : 0); r < 0) return r;
    const char* content = piece.get_pool_size() > 0 ? piece.get_string_pointer(0) : "";
    // The separating space is left out before a percent sign, a closing parenthesis or a full
    // stop, so "12" and "%" become "12%". The test looks at the plain text because the code may
    // begin with a tag.
    if (!empty && text[0] != '%' && text[0] != ')' && text[0] != '.') text_pool.append_string(" ");
    text_pool.append_string(content);
    empty = false;
  }
  // A run of blank cells still yields one non-breaking space, so the merged cell does not end up
  // without content.
  if (empty) text_pool.append_string("\xA0");
  *width_sum = sum;
  return had_width;
}

int table::merge_run(int first, int last, int* caret_x, int* caret_y, bool* any_width) {
  int span = 0;
  uint32_t width = PV_NOT_SET;
  const int loaded = merge_cells_load_data(first, last, &span, &width);
  if (loaded < 0) return loaded;
  if (loaded == 1) *any_width = true;
  // Both entries are copied, so the positions used below are those from before the write.
  const map_entry_s head = *map.entry(first);
  const map_entry_s tail = *map.entry(last);
  const char* joined = text_pool.get_pool_size() > 0 ? text_pool.get_string_pointer(0) : "";
  // Leaves eight bytes of output for each byte of input, plus 16: a text of 100 bytes gets 816.
  std::vector<char> coded(std::strlen(joined) * 8 + 16);
  if (const int r = html_table_map::restore_ansi_cell_string(joined, coded.data(), static_cast<int>(coded.size()));
      r < 0)
    return r;
  md_segment_s segment{};
  // The region runs from the start of the first cell's content to the end of the last one's. All
  // tags between them go with it, while the first cell's start tag and the last cell's end tag
  // stay and enclose the joined text.
  segment.region = {head.data_sx, head.data_sy, tail.data_ex, tail.data_ey};
  segment.text = coded.data();
  if (const int r = written(exchange->write_segment(&segment)); r < 0) return r;
  *caret_x = head.data_sx;
  *caret_y = head.data_sy;
  // A column span can only describe cells of one row, so a run across rows keeps the first cell's
  // tag as it is, as does a merge with NoSpanValue set.
  if (head.y != tail.y || merge_options_in_use.no_span_value != 0) return 0;
  // The position from the map still holds after the write, because the start tag lies before the
  // replaced region.
  if (const int r = access.parse.get_tag_at_position(head.tag_sx, head.tag_sy); r < 0) {
    if (severe(r)) return r;
    mb::internal("table::merge_cells", 3, r);
    return ERROR_CONDITION;
  }
  access.element.set_parameter(A_COLSPAN, span);
  // A run whose widths do not add up (mixed units, or a cell without one)
  // leaves the merged cell without a width rather than the first cell's.
  if (width != PV_NOT_SET) {
    // Both forms of the width are removed first, so no old value stays beside the new sum. With
    // PV_NOT_SET there was no width to add up, and the tag's width is not touched.
    sgml_data::delete_parameter(&access.element.data, A_WIDTH, 0);
    sgml_data::delete_parameter(&access.element.data, P_WIDTH, 0);
    if (width != PV_MIXED_WORD) access.element.set_parameter(P_WIDTH, width);
  }
  edit_area_s rest{};
  if (const int r = write_tag(&rest); r < 0) return r;
  *caret_x = rest.start_x;
  *caret_y = rest.start_y;
  return 0;
}

// ---- Merge cells ----

int table::merge_cells(edit_data_exchange* given) {
  // 1.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  int sx = exchange->edit_column, sy = exchange->edit_line, ex = sx, ey = sy;
  // A bare caret names one cell but not how far to merge, so the dialog is asked for. A linear
  // selection supplies both ends, and a region supplies one starting cell per range.
  if (exchange->select_mode == 0) {
    tool_flags |= TABLE_WANT_DIALOG;
  } else if (exchange->select_mode == 1 && exchange->selection != nullptr) {
    sx = exchange->selection[0].start_column;
    sy = exchange->selection[0].start_line;
    ex = exchange->selection[0].end_column;
    ey = exchange->selection[0].end_line;
    tool_flags |= TABLE_LINEAR_ENDS;
  } else if (exchange->select_mode == 3 && exchange->select_sub_mode == 6 && exchange->selection != nullptr &&
             exchange->select_count > 0) {
    sx = exchange->selection[0].start_column;
    sy = exchange->selection[0].start_line;
    tool_flags |= TABLE_REGION;
  } else {
    return say(TABLE_CANCEL_MODE, table_messages::MERGE_SELECT_MODE);
  }
  // 2.
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (const int r = table_context_at(sx, sy, context, table_messages::NOT_LOCATED, "cell or cells", TABLE_CANCEL_ROW);
      r != 0)
    return r;
  // The caret has to be known to the map before the table is mapped, since caret_cell falls back
  // on the entry the map holds for it.
  map.set_caret(exchange->edit_column, exchange->edit_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  // The column widths are taken before anything is written; step 10 maps the merged table anew and
  // puts them back from this text. The room is 512 * 12 + 16 = 6160 bytes.
  std::vector<char> saved_widths(512 * 12 + 16);
  map.column_widths_to_csv(saved_widths.data(), static_cast<int>(saved_widths.size()));
  // 3.
  int first = -1, last = -1;
  if (tool_flags & TABLE_LINEAR_ENDS) {
    if (map.find_map_cell_by_file_position(sx, sy, &first) < 0)
      return say(static_cast<int>(0x80000004u), table_messages::MERGE_START);
    if (map.find_map_cell_by_file_position(ex, ey, &last) < 0)
      return say(static_cast<int>(0x80000005u), table_messages::MERGE_END);
    if (first == last) tool_flags |= TABLE_WANT_DIALOG;
    // A selection may give its ends in either order; the run has to ascend, because merge_run
    // takes the first cell as the one that survives.
    if (last < first) std::swap(first, last);
  }
  // 4.
  merge_options_in_use = merge_options();
  // A reference to the working copy: parameters and dialog change the values that run_from reads
  // later, without touching the remembered ones.
  table_merge_options_s& options = merge_options_in_use;
  if (parameters.has_parameters()) {
    parameters.get_parameter("MergeFromLeft", &options.from_left, options.from_left);
    parameters.get_parameter("CellCount", &options.cell_count, options.cell_count);
    parameters.get_parameter("NoSpanValue", &options.no_span_value, options.no_span_value);
    parameters.get_parameter("MultipleRowMerge", &options.multiple_row_merge, options.multiple_row_merge);
    // Valid counts are -2, -1 and 1 to 1024; anything else, such as 0 or 2000, becomes 1.
    if (options.cell_count == 0 || options.cell_count < -2 || options.cell_count > 1024) options.cell_count = 1;
    // Given parameters replace the dialog unless they ask for a query. TABLE_NO_QUERY is tested
    // after this and wins over every earlier wish for a dialog.
    if (parameters.is_query())
      tool_flags |= TABLE_WANT_DIALOG;
    else
      tool_flags &= ~TABLE_WANT_DIALOG;
  }
  if (tool_flags & TABLE_NO_QUERY) tool_flags &= ~TABLE_WANT_DIALOG;
  // 5.
  if (tool_flags & TABLE_WANT_DIALOG) {
    const int answer = show_merge_page(&options);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  }
  // 6. and 7. The runs.
  std::vector<std::pair<int, int>> pairs;
  // Turns a starting cell into an ascending pair. The count is of further cells: from entry 7 with
  // a count of 2 to the left over adjacent entries, the pair is 5 and 7, three cells. False means
  // there was no cell to merge with.
  auto run_from = [&](int cell, int* a, int* b) {
    const int end = options.from_left ? merge_cell_find_left(cell, options.cell_count)
                                      : merge_cell_find_right(cell, options.cell_count);
    if (end == NO_CELL || end < 0) return false;
    *a = std::min(cell, end);
    *b = std::max(cell, end);
    return true;
  };
  // A linear selection is its own run; direction and count apply only to the other two cases.
  if (tool_flags & TABLE_LINEAR_ENDS) {
    pairs.push_back({first, last});
  } else if (tool_flags & TABLE_REGION) {
    for (int i = 0; i < exchange->select_count; ++i) {
      int cell = -1, a = -1, b = -1;
      const edx_select_s& range = exchange->selection[i];
      // A range that matches no cell, or has no neighbour to merge with, is passed over and the
      // others still go ahead.
      if (map.find_map_cell_by_file_position(range.start_column, range.start_line, &cell) < 0) continue;
      if (run_from(cell, &a, &b)) pairs.push_back({a, b});
    }
  } else {
    const int cell = caret_cell();
    int a = -1, b = -1;
    if (!is_cell_entry(map.entry(cell)) || !run_from(cell, &a, &b))
      return say(TABLE_CANCEL_MERGE, table_messages::MERGE_POSITIONS);
    pairs.push_back({a, b});
  }
  // Ascending order is what lets the loop below work from the end of the table back to its start.
  std::sort(pairs.begin(), pairs.end());
  // 8.
  exchange->reset_select(1);
  // From here on there is no early return until the transaction is closed; errors are carried in
  // result, which also ends the loop over the runs.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  // Every run overwrites these, and the runs go from last to first, so the caret ends in the
  // topmost merged cell.
  int caret_x = exchange->edit_column, caret_y = exchange->edit_line;
  bool any_width = false;
  int result = 0;
  // 9. The last run first, so that the earlier positions hold.
  for (int i = static_cast<int>(pairs.size()) - 1; i >= 0 && result >= 0; --i)
    result = merge_run(pairs[static_cast<size_t>(i)].first, pairs[static_cast<size_t>(i)].second, &caret_x, &caret_y,
                       &any_width);
  // 10.
  if (result >= 0 && any_width && options.no_span_value == 0) {
    // The writes above have made the map's positions stale, so the table is mapped again before
    // its widths are restored. Its start position still holds, as all changes lie behind it.
    result = map.map_table(context[0].t_sx, context[0].t_sy, 0);
    if (result >= 0) {
      map.csv_to_column_widths(saved_widths.data());
      // The mapped choice of width row may no longer be fit to carry widths after the merge; -1
      // makes adjust_width_row look for one.
      if (map.tl_rx >= 0 && !map.is_width_row_candidate(map.tl_rx)) map.tl_rx = -1;
      // Without a row to carry the widths the table is left as merged: a
      // write from the map would only take the merged cell's width away.
      if (map.tl_rx < 0 && map.adjust_width_row() < 0)
        say(0, table_messages::MERGE_NO_WIDTH_ROW);
      else
        result = map.map_write_table(0, 0);
    }
  }
  // 11.
  exchange->transaction_close();
  exchange->reset_select(0);
  if (result < 0) return result;
  exchange->set_caret_position(caret_x, caret_y);
  exchange->update_window(0);
  // Reached only on success, so a cancelled or failed merge leaves the remembered options alone.
  merge_options() = options;
  return 0;
}

// ---- Split cell ----

// The two contents of a cell cut at the caret: the code before the caret
// with the elements open there closed, and the code after it with them
// reopened. Answers 1 when the caret lies inside an anchor.
int table::split_build(int cell_index, int span, std::string* first, std::string* second) {
  (void)span;
  // For "<B>one two</B>" with the caret before "two", the halves are "<B>one</B>" and
  // "<B>two</B>". The outputs are not set when the answer is 1.
  const map_entry_s cell = *map.entry(cell_index);
  const int cx = exchange->edit_column, cy = exchange->edit_line;
  auto before = [](int ax, int ay, int bx, int by) { return ay < by || (ay == by && ax < bx); };
  int caret_x = cx, caret_y = cy;
  // A caret inside the cell's tags is moved to the nearer end of the content; one half then has no
  // text and gets a non-breaking space.
  if (before(caret_x, caret_y, cell.data_sx, cell.data_sy)) caret_x = cell.data_sx, caret_y = cell.data_sy;
  if (before(cell.data_ex, cell.data_ey, caret_x, caret_y)) caret_x = cell.data_ex, caret_y = cell.data_ey;
  // The elements open at the caret, with their start tags as written.
  struct open_s {
    uint32_t token;
    std::string tag;
  };
  // Used as a stack, outermost element first. Start tags are kept as written, so the second half
  // reopens them with their attributes.
  std::vector<open_s> open;
  sgml_parse& parse = access.parse;
  parse.set_data_range(cell.data_sx, cell.data_sy, caret_x, caret_y);
  bool text_before = false;
  for (;;) {
    const int result = parse.next_item();
    if (result < 0) break;
    if (parse.item_type == SPI_TYPE_TEXT || parse.item_type == SPI_TYPE_CHAR) {
      text_before = true;
      continue;
    }
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if ((token & 0xF0000000u) == 0x10000000u) {
      // Elements without an end tag must not go on the stack, or an end tag would be written for
      // them.
      if (sgml_element::is_empty_element(&access.element.data) ||
          sgml_code::is_self_contained_element(token) == 1)
        continue;
      open.push_back({token, read_code(document, parse.item_start_x, parse.item_start_y, parse.item_end_x,
                                       parse.item_end_y)});
    } else if ((token & 0xF0000000u) == 0x20000000u) {
      for (int i = static_cast<int>(open.size()) - 1; i >= 0; --i)
        if (open[static_cast<size_t>(i)].token == opening(token)) {
          open.resize(static_cast<size_t>(i));
          break;
        }
    }
  }
  // An open anchor cannot be closed and reopened without writing it twice, so the caller is told
  // to refuse.
  for (const open_s& o : open)
    if (o.token == T_A) return 1;
  const std::string nbsp = access.get_nbsp();
  std::string head = without_outer_space(read_code(document, cell.data_sx, cell.data_sy, caret_x, caret_y));
  std::string tail = without_outer_space(read_code(document, caret_x, caret_y, cell.data_ex, cell.data_ey));
  std::string closing_code, opening_code;
  // Innermost first, so that P and B on the stack are closed as B, then P; the reopening below
  // runs the other way.
  for (int i = static_cast<int>(open.size()) - 1; i >= 0; --i) {
    access.element.reset(closing(open[static_cast<size_t>(i)].token));
    std::vector<char> tag;
    sgml_text::element_to_room(access.element, &tag);
    closing_code += tag.data();
  }
  for (const open_s& o : open) opening_code += o.tag;
  // Added before the closing tags, so the space stands inside the open elements and takes their
  // formatting.
  if (!text_before) head += nbsp;
  *first = head + closing_code;
  // The part after the caret: a non-breaking space when it holds no text.
  bool text_after = false;
  parse.set_data_range(caret_x, caret_y, cell.data_ex, cell.data_ey);
  for (;;) {
    const int result = parse.next_item();
    if (result < 0) break;
    if (parse.item_type == SPI_TYPE_TEXT || parse.item_type == SPI_TYPE_CHAR) {
      text_after = true;
      break;
    }
  }
  *second = opening_code + (text_after ? "" : nbsp) + tail;
  return 0;
}

// The indent of the second cell's line: the column of the old start tag,
// unless that lies past the preferred code width (a document written on one
// long line), where the tag's line's own leading spaces are taken instead of
// a line of thousands of spaces.
int table::split_indent(int column, int line) {
  // The common case: a start tag at column 4 gives an indent of 4.
  if (column <= sgml_code::get_preferred_code_width()) return column;
  // At most 256 columns are read, which also bounds the indent.
  const std::string text = read_code(document, 0, line, std::min(column, 256), line);
  int spaces = 0;
  while (spaces < static_cast<int>(text.size()) && (text[static_cast<size_t>(spaces)] == ' ')) ++spaces;
  return spaces;
}

int table::split_cell(edit_data_exchange* given) {
  // 1.
  if (given != nullptr && given->select_mode != 0) {
    if (const int r = setup_sgml_stuff(given); r < 0) return r;
    return say(TABLE_CANCEL_AUTO, table_messages::SPLIT_DESELECT);
  }
  // 2.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (const int r = table_context_at(exchange->edit_column, exchange->edit_line, context, table_messages::NOT_LOCATED,
                                     "cell", TABLE_CANCEL_AUTO);
      r != 0)
    return r;
  map.set_caret(exchange->edit_column, exchange->edit_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  // Taken before the split, indexed by grid column; split_widths later inserts the new column into
  // this list.
  std::vector<uint32_t> widths(520, 0);
  map.column_widths_to_pvalue(widths.data());
  // 3.
  const int index = caret_cell();
  if (!is_cell_entry(map.entry(index))) return say(TABLE_CANCEL_AUTO, table_messages::SPLIT_NO_CELL);
  // Copied, because the map is changed and rebuilt below while the cell's column and tag position
  // are still needed.
  const map_entry_s cell = *map.entry(index);
  if (const int r = access.parse.get_tag_at_position(cell.tag_sx, cell.tag_sy); r < 0) {
    if (severe(r)) return r;
    mb::internal("table::split_cell", 1, r);
    return ERROR_CONDITION;
  }
  const uint32_t token = access.element.data.element;
  if (token != T_TD && token != T_TH) {
    mb::internal("table::split_cell", 2, -1);
    return ERROR_CONDITION;
  }
  // 4. and 5.
  uint32_t rowspan = PV_NOT_SET, colspan = PV_NOT_SET;
  access.element.get_parameter(A_ROWSPAN, &rowspan);
  access.element.get_parameter(A_COLSPAN, &colspan);
  // Values are read in hundredths: 100 is a span of one row and passes, 200 is two rows and is
  // refused.
  if (rowspan != PV_NOT_SET && rowspan != 100) return say(TABLE_CANCEL_AUTO, table_messages::SPLIT_VERTICAL);
  int span = 1;
  // 300 gives a span of 3. A missing value, a fraction such as 150 or anything above 512 columns
  // counts as 1 and takes the way that adds a column.
  if (colspan != PV_NOT_SET && colspan % 100 == 0 && colspan >= 100 && colspan <= 51200)
    span = static_cast<int>(colspan / 100);
  // 6. and 7.
  std::string first_part, second_part;
  if (split_build(index, span, &first_part, &second_part) == 1)
    return say(TABLE_CANCEL_AUTO, table_messages::SPLIT_ANCHOR);
  // 8.
  if (access.parse.get_tag_at_position(cell.tag_sx, cell.tag_sy) < 0) {
    mb::internal("table::split_cell", 3, -1);
    return ERROR_CONDITION;
  }
  // The first half takes one column and needs no span; the second takes the rest. A span of 3
  // becomes 1 and 2, and a span of 2 becomes 1 and 1, where neither tag carries the attribute.
  sgml_data::delete_parameter(&access.element.data, A_COLSPAN, 0);
  std::vector<char> tag;
  sgml_text::element_to_room(access.element, &tag);
  const std::string first_tag = tag.data();
  if (span > 2) access.element.set_parameter(A_COLSPAN, span - 1);
  sgml_text::element_to_room(access.element, &tag);
  // The second cell starts on a line of its own, indented to suit the first.
  const std::string second_tag = "\r" + std::string(static_cast<size_t>(split_indent(cell.tag_sx, cell.tag_sy)), ' ') +
                                 tag.data();
  access.element.reset(closing(token));
  sgml_text::element_to_room(access.element, &tag);
  const std::string end_tag = tag.data();
  const std::string first_cell = first_tag + first_part + end_tag;
  const std::string second_cell = second_tag + second_part + end_tag;
  int result = 0;
  if (span > 1) {
    // 9. The grid keeps its width: the cell is written as two.
    access.parse.set_data_range(cell.data_ex, cell.data_ey, -1, -1);
    // The next element behind the content must be this cell's own end tag, since the written
    // region reaches to the end of it. Anything else stops the split before the document is
    // changed.
    const int r = access.parse.next_element();
    if (r < 0 || access.parse.item_type != SPI_TYPE_TAG || access.element.data.element != closing(token)) {
      if (severe(r)) return r;
      mb::internal("table::split_cell", 4, r);
      return ERROR_CONDITION;
    }
    const std::string both = first_cell + second_cell;
    md_segment_s segment{};
    segment.region = {cell.tag_sx, cell.tag_sy, access.parse.item_end_x, access.parse.item_end_y};
    segment.text = const_cast<char*>(both.c_str());
    if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
    result = written(exchange->write_segment(&segment));
    exchange->transaction_close();
  } else {
    // 10. The row gains a column; the other rows widen their cell there.
    const int column = cell.x;
    map.column_span_adjust(column, 1, index);
    if (const int r = map.replace_cell_in_map(index, first_cell.c_str()); r < 0) return r;
    int next = index;
    const int found = map.find_map_next_cell(&next, 1);
    if (found == ERROR_EOD || next <= index) return say(TABLE_CANCEL_AUTO, table_messages::SPLIT_CODING);
    if (const int r = map.insert_cell_to_map(next, second_cell.c_str(), token); r < 0) return r;
    // Opened only when both cells are in the map, so the returns above leave no transaction open.
    if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
    result = map.map_write_table(0, 0);
    // Columns past the saved range and columns without one definite width are left to the table as
    // written.
    const uint32_t split_width = column < 512 ? widths[static_cast<size_t>(column)] : 0;
    const bool had_width = split_width != 0 && split_width != PV_NOT_SET && split_width != PV_MIXED_WORD;
    if (result >= 0 && had_width) result = split_widths(context[0], column, split_width, widths);
    exchange->transaction_close();
  }
  if (result < 0) return result;
  // 11. The caret into the second cell.
  access.parse.set_data_range(cell.tag_sx, cell.tag_sy, -1, -1);
  // Counts start tags of the cell's kind from the old tag's position, and sets the caret right
  // behind the second.
  int seen = 0;
  while (access.parse.next_element() >= 0) {
    if (access.parse.item_type != SPI_TYPE_TAG || access.element.data.element != token) continue;
    if (++seen == 2) {
      exchange->set_caret_position(access.parse.item_end_x, access.parse.item_end_y);
      break;
    }
  }
  exchange->update_window(0);
  return 0;
}

// Shares the old column's width between the two new ones and writes the table again. It runs
// inside split_cell's transaction and after its write, so it maps the table first. The column must
// be a valid index into widths, which the caller's limit of 512 ensures.
int table::split_widths(const table_context_s& context, int column, uint32_t width, std::vector<uint32_t>& widths) {
  if (const int r = map.map_table(context.t_sx, context.t_sy, 0); r < 0) return r;
  int status = 0;
  map.get_layout_status(nullptr, nullptr, &status);
  const uint32_t kind = width & PV_KIND_MASK;
  const uint32_t one = kind == 0x68000000u ? 10000u : 100u;
  // In whole units, a width of 51 gives 26 to the old column and 25 to the new one, so the total
  // is kept.
  const uint32_t units = (width & PV_MAGNITUDE_MASK) / one;
  const uint32_t half = std::max<uint32_t>(1, units / 2);
  bool to_percent = units / 2 == 0;
  uint32_t keep = units - half, given = half;
  // Widths of 0 or 1 unit cannot be halved. Both columns then get 1, which replaces a keep that
  // has wrapped below zero for 0 units, and the table is turned to percentages below.
  if (!(half < units)) {
    keep = given = 1;
    to_percent = true;
  }
  // Inserting moves the later columns up by one, so the list matches the grid of the table with
  // its added column.
  widths.insert(widths.begin() + column + 1, kind | (given * one));
  widths[static_cast<size_t>(column)] = kind | (keep * one);
  // Only columns that find_discrete_column accepts are listed, and the 0 pushed after the loop
  // ends the list.
  std::vector<uint32_t> list;
  for (int p = 0; p < map.cols && p < static_cast<int>(widths.size()); ++p)
    if (map.find_discrete_column(p, 1) >= 0) list.push_back(widths[static_cast<size_t>(p)]);
  list.push_back(0);
  map.value_list_to_column_widths(list.data());
  if (to_percent && kind != PV_PERCENT) map.column_fixed_to_percent();
  map.adjust_width_row();
  return map.map_write_table(0, 0);
}
