// Merging rows: the rows of a linear selection folded into one row whose
// cells hold the stacked contents of the cells at the same position.
#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_tokens.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Accepts null, so callers can pass a looked-up entry without testing it first.
bool is_row_start_entry(const map_entry_s* e) {
  return e != nullptr && (e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_ROW;
}
bool is_cell_start_entry(const map_entry_s* e) {
  return e != nullptr && (e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_CELL;
}

// Copies the document's code between two positions. A failed read and an empty span both give an
// empty string, so a caller may take empty as failure only where the span must hold something,
// such as a tag.
std::string code_between(mapped_data* document, int sx, int sy, int ex, int ey) {
  md_segment_s segment{};
  segment.region = {sx, sy, ex, ey};
  segment.flags = MD_SEGMENT_OWN_BUFFERS;
  if (document->read_segment(&segment) < 0 || segment.text == nullptr) return {};
  return std::string(segment.text, static_cast<size_t>(std::max(0, segment.size)));
}

}  // namespace

// One static set of options for the whole run, handed out by reference: merge_rows stores the
// accepted answers here, and the next merge starts from them.
table_row_merge_options_s& table::row_merge_options() {
  static table_row_merge_options_s options{1, 1};
  return options;
}


// The map entries of the cells of the row starting at `row`, in order.
std::vector<int> table::row_cell_entries(int row) {
  std::vector<int> cells;
  for (int i = row + 1; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    // The row's own end tag has the row type as well and stops the loop. Where it is missing, the
    // next row, a row group or the table's entry does.
    if (e == nullptr || (e->flags & ME_TYPE_MASK) == ME_TYPE_ROW || (e->flags & ME_TYPE_MASK) == ME_TYPE_ROW_GROUP ||
        e->token == tmap::HT__TABLE)
      break;
    if (is_cell_start_entry(e)) cells.push_back(i);
  }
  return cells;
}

// Builds the merged row as text in `pool` and leaves the document alone. The pool is filled only
// at the end, so a negative result leaves it untouched.
int table::merge_rows_collect_data(xStringPool* pool, int remove_blocks, int add_breaks, int first, int last) {
  // 1. and 2. The rows, each with the same cells as the first.
  std::vector<std::vector<int>> rows;
  for (int row = first; row <= last; ++row) {
    // The range also holds cells and end tags; only row starts open a new list.
    if (!is_row_start_entry(map.entry(row))) continue;
    rows.push_back(row_cell_entries(row));
  }
  if (rows.empty() || rows.front().empty() || rows.front().size() > 512)
    return say(TABLE_CANCEL_AUTO, table_messages::ROW_NOT_FOUND, "point");
  const std::vector<int>& head = rows.front();
  for (const std::vector<int>& cells : rows) {
    bool same = cells.size() == head.size();
    // Cells are compared position by position, with c_s below 1 read as 1. Rows with 2, 1 and 2, 1
    // conform; 2, 1 and 1, 2 do not, although both add up to 3.
    for (size_t c = 0; same && c < cells.size(); ++c)
      same = std::max(1, map.entry(cells[c])->cell.c_s) == std::max(1, map.entry(head[c])->cell.c_s);
    if (!same) return say(TABLE_CANCEL_AUTO, table_messages::ROWS_NOT_CONFORM);
  }
  const bool utf8 = is_utf8_document();
  const int flags = (utf8 ? MAP_WRITE_PROCESS_UTF : 0) | (remove_blocks ? MAP_WRITE_CELL_NO_BLOCKS : 0);
  const std::string indent(static_cast<size_t>(std::max(0, sgml_code::get_preferred_code_indent())), ' ');
  // 3.
  const map_entry_s* tr = map.entry(first);
  // The first row's start tag is copied as written, so its attributes carry over. The start tags
  // of the other rows are dropped.
  std::string out = code_between(document, tr->tag_sx, tr->tag_sy, tr->tag_ex, tr->tag_ey);
  if (out.empty()) {
    mb::internal("table::merge_rows_collect_data", 1, 0);
    return static_cast<int>(0xC8000000u);
  }
  out += "\r";
  // 4.
  for (size_t c = 0; c < head.size(); ++c) {
    // Each merged cell takes its start tag from the first row; the tags of the cells below it,
    // attributes included, are lost and only their contents are kept.
    const map_entry_s* cell = map.entry(head[c]);
    const std::string start = code_between(document, cell->tag_sx, cell->tag_sy, cell->tag_ex, cell->tag_ey);
    if (start.empty()) {
      mb::internal("table::merge_rows_collect_data", 1, 0);
      return static_cast<int>(0xC8000000u);
    }
    out += indent + start;
    // Walks down one column at a time. With breaks on, rows A, B and C, D give the cells A<br>C
    // and B<br>D, with a line end after each break.
    for (size_t r = 0; r < rows.size(); ++r) {
      // The separator goes between rows only. Without breaks a space is added if blocks are
      // removed, since the texts would otherwise run together. An empty cell still gets its
      // separator.
      if (r > 0) {
        if (add_breaks)
          out += "<br>\r";
        else if (remove_blocks)
          out += " ";
      }
      xStringPool piece;
      if (const int result = map.get_cell_content(rows[r][c], &piece, flags); result < 0) return result;
      if (piece.get_pool_size() > 0) out += piece.get_string_pointer(0);
    }
    // The end tag follows the first row's cell, to match the start tag copied from it, even if a
    // lower row has the other kind.
    out += cell->token == tmap::HT_TH ? "</th>\r" : "</td>\r";
  }
  // 5.
  out += "</tr>\r";
  pool->reset();
  pool->append_string(out.c_str());
  return 0;
}

int table::merge_rows(edit_data_exchange* given) {
  // 1.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  if (exchange->select_mode != 1 || exchange->selection == nullptr)
    return say(TABLE_CANCEL_AUTO, table_messages::ROWS_SELECT);
  // Only the first selected range is used.
  const edx_select_s range = exchange->selection[0];
  // 2.
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (const int r = table_context_at(range.start_column, range.start_line, context, table_messages::NOT_LOCATED,
                                     "row or rows", TABLE_CANCEL_AUTO);
      r != 0)
    return r;
  map.set_caret(range.start_column, range.start_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  // 3.
  table_row_merge_options_s options = row_merge_options();
  if (const int answer = show_row_merge_page(&options); answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  // Stored only after the page is accepted, so a cancelled page doesn't alter the defaults of the
  // next merge.
  row_merge_options() = options;
  // 4.
  int first = -1, last = -1;
  if (map.find_map_row_by_file_position(range.start_column, range.start_line, &first) < 0)
    return say(TABLE_CANCEL_AUTO, table_messages::ROW_NOT_FOUND, "start");
  if (map.find_map_row_by_file_position(range.end_column, range.end_line, &last) < 0)
    return say(TABLE_CANCEL_AUTO, table_messages::ROW_NOT_FOUND, "end");
  if (first == last) return say(TABLE_CANCEL_AUTO, table_messages::NOTHING_TO_MERGE);
  // A selection made upwards gives its rows in reverse, while the collecting loop runs from the
  // lower index to the higher.
  if (last < first) std::swap(first, last);
  // 5.
  xStringPool pool;
  // Collected before the transaction opens, so rows that don't conform end the command with the
  // document unchanged.
  if (const int r = merge_rows_collect_data(&pool, options.remove_blocks, options.add_breaks, first, last); r < 0)
    return r;
  // 6. To the next row's start tag, or to the table's end tag.
  const map_entry_s* head = map.entry(first);
  int end_x = -1, end_y = -1;
  int next = last;
  // Replacing up to the next row's start, not just to the last row's end tag, also covers rows
  // without an end tag and the white space after the last one.
  if (map.find_map_next_row(&next, 1) >= 0 && is_row_start_entry(map.entry(next))) {
    end_x = map.entry(next)->tag_sx;
    end_y = map.entry(next)->tag_sy;
  } else {
    int end = last;
    if (map.find_table_end(&end) >= 0 && map.entry(end) != nullptr) {
      end_x = map.entry(end)->tag_sx;
      end_y = map.entry(end)->tag_sy;
    }
  }
  // Still -1 when neither a following row nor the table's end was found; without an end the region
  // can't be replaced.
  if (end_y < 0) return say(TABLE_CANCEL_AUTO, table_messages::ROW_NOT_FOUND, "table end point");
  // 7.
  const int start_x = head->tag_sx, start_y = head->tag_sy;
  exchange->reset_select(1);
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  md_segment_s segment{};
  segment.region = {start_x, start_y, end_x, end_y};
  // The segment only points into the pool, which therefore has to live until the write is done.
  segment.text = const_cast<char*>(pool.get_string_pointer(0));
  const int result = written(exchange->write_segment(&segment));
  exchange->transaction_close();
  exchange->reset_select(0);
  if (result < 0) return result;
  exchange->set_caret_position(start_x, start_y);
  exchange->update_window(0);
  return 0;
}

// ---- Merge tables ----

namespace {

// Whether the code between two tables holds anything a reader would miss:
// text, or an entity other than the non-breaking space. Tags do not count.
bool holds_text(const std::string& code) {
  size_t i = 0;
  while (i < code.size()) {
    const char c = code[i];
    if (c == '<') {
      const size_t end = code.find('>', i);
      // A tag that never closes can't be skipped, so it counts as content and the question is
      // asked.
      if (end == std::string::npos) return true;
      i = end + 1;
    } else if (c == '&') {
      const size_t end = code.find(';', i);
      // Takes the entity up to and including its semicolon, or the rest of the code if there is
      // none. So "&#160" without a semicolon passes only at the very end, and "&amp;" counts as
      // text.
      const std::string entity = code.substr(i, end == std::string::npos ? std::string::npos : end - i + 1);
      if (entity != "&nbsp;" && entity != "&#160;" && entity != "&#160" && entity != "&#xA0;" && entity != "&#xa0;")
        return true;
      i += entity.size();
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (static_cast<unsigned char>(c) == 0xA0) {
      // The non-breaking space as a single byte.
      ++i;
    } else if (static_cast<unsigned char>(c) == 0xC2 && i + 1 < code.size() &&
               static_cast<unsigned char>(code[i + 1]) == 0xA0) {
      // The same character in UTF-8 is the pair C2 A0, and both bytes are skipped together.
      i += 2;
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace

// Joins two tables by cutting out everything from the first one's end tag to the second one's
// first row. The second table's rows then continue the first, and its end tag closes the result.
int table::merge_tables(edit_data_exchange* given) {
  // 1.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  if (exchange->select_mode != 1 || exchange->selection == nullptr)
    return say(TABLE_CANCEL_AUTO, table_messages::TABLES_SELECT);
  const edx_select_s range = exchange->selection[0];
  // 2. Two maps of its own.
  html_table_map first_map, second_map;
  if (const int r = first_map.set_mapped_data(document); r < 0) return r;
  if (const int r = second_map.set_mapped_data(document); r < 0) return r;
  table_context_s context_a[MAP_CONTEXT_RECORDS], context_b[MAP_CONTEXT_RECORDS];
  int found = first_map.get_context(range.start_column, range.start_line, context_a);
  // A severe code is an error of the lookup itself and is passed on; any other result of 0 or less
  // means no table at that position and gets a message.
  if (format_tokens::severe(found)) return found;
  if (found <= 0) return say(TABLE_CANCEL_AUTO, table_messages::TABLE_AT_SELECTION, "start");
  found = second_map.get_context(range.end_column, range.end_line, context_b);
  if (format_tokens::severe(found)) return found;
  if (found <= 0) return say(TABLE_CANCEL_AUTO, table_messages::TABLE_AT_SELECTION, "end");
  // The same start position means both ends of the selection lie in one table, which leaves
  // nothing to join.
  if (context_a[0].t_sx == context_b[0].t_sx && context_a[0].t_sy == context_b[0].t_sy)
    return say(TABLE_CANCEL_AUTO, table_messages::TABLES_SELECT);
  if (const int r = first_map.map_table(context_a[0].t_sx, context_a[0].t_sy, 0); r < 0) return r;
  if (const int r = second_map.map_table(context_b[0].t_sx, context_b[0].t_sy, 0); r < 0) return r;
  // 4. (looked up first: step 3 reads between the two)
  int end = 0;
  // A negative tag_sy gives no place in the document, and this tag is where the replaced region
  // begins.
  if (first_map.find_table_end(&end) < 0 || first_map.entry(end) == nullptr || first_map.entry(end)->tag_sy < 0)
    return say(TABLE_CANCEL_AUTO, table_messages::FIRST_TABLE_END);
  // Starting from -1 puts the search ahead of the first entry; merge_rows uses the same call with
  // its last row to find the one after it.
  int row = -1;
  if (second_map.find_map_next_row(&row, 1) < 0 || second_map.entry(row) == nullptr ||
      second_map.entry(row)->tag_sy < 0)
    return say(TABLE_CANCEL_AUTO, table_messages::SECOND_TABLE_ROW);
  const map_entry_s table_end = *first_map.entry(end);
  const map_entry_s first_row = *second_map.entry(row);
  // 3.
  const std::string between =
      code_between(document, table_end.tag_ex, table_end.tag_ey, context_b[0].t_sx, context_b[0].t_sy);
  // Text between the tables is lost in the merge, so the user is asked first. A silent run goes
  // ahead without asking.
  if (holds_text(between) && !is_silent()) {
    if (mb::ok_cancel(format::instance(), table_messages::TEXT_BETWEEN_TABLES) != mb::IDOK) return ERROR_CANCEL;
  }
  // 5.
  exchange->reset_select(1);
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  md_segment_s segment{};
  // The region also takes in the second table's start tag and whatever stands before its first
  // row. A single line end replaces it all.
  segment.region = {table_end.tag_sx, table_end.tag_sy, first_row.tag_sx, first_row.tag_sy};
  char line_end[] = "\r";
  segment.text = line_end;
  const int result = written(exchange->write_segment(&segment));
  exchange->transaction_close();
  exchange->reset_select(0);
  if (result < 0) return result;
  // The caret goes to the seam, where the first table's end tag stood.
  exchange->set_caret_position(table_end.tag_sx, table_end.tag_sy);
  exchange->update_window(0);
  return 0;
}
