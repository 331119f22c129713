// Clearing and deleting table parts: clear keeps the structure and empties
// the cells; delete removes cells, columns, rows or the whole table, and
// the table map brings the column widths back into line afterwards. Each
// command is one edit transaction.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Empties or removes the selected parts of an HTML table by writing replacement text over document
// regions inside one transaction. The public commands first bind the shared parser and exchange
// through setup_sgml_stuff; the delete commands then select the unit at the caret if nothing is
// selected. Regions are written from last to first, so that positions not yet handled stay valid.
// Cell, row and column deletion meet in html_delete, which maps the table before and after the
// change and removes it when no rows or columns are left. Parser lookups leave their position in
// shared state that the next step often reads.
bool table_severe(int rc) { return (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u; }

// The unit code of fixed widths in the map's value words.
constexpr uint32_t FIXED_WIDTH_UNITS = 0x18000000u;

}  // namespace

// ---- Tokens ----

uint32_t editing::table_token(const char* name) {
  // Answers 0 when there is no vocabulary or the name is in neither spelling. Callers must treat 0
  // as no element and not compare tags with it.
  dtd* vocabulary = parser.get_dtd();
  uint32_t token = 0;
  if (vocabulary == nullptr) return 0;
  if (vocabulary->element_to_token(name, &token) >= 0 && token != 0) return token;
  // An XML vocabulary knows its names in lower case only.
  std::string lowered = name;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (vocabulary->element_to_token(lowered.c_str(), &token) >= 0) return token;
  return 0;
}

// The test for 0 is needed because table_token also gives 0 for an unknown name, and two zeros
// would otherwise match.
bool editing::is_cell_start(uint32_t token) { return token != 0 && (token == table_token("TD") || token == table_token("TH")); }

bool editing::is_cell_end(uint32_t token) {
  // The low 28 bits name the element and the top four tell the kind of tag. An end tag is the
  // start token with its top four bits replaced by 2.
  return token != 0 && (token == ((table_token("TD") & 0x0FFFFFFFu) | 0x20000000u) ||
                        token == ((table_token("TH") & 0x0FFFFFFFu) | 0x20000000u));
}

// The element of the tag at (x, y), or 0 when no tag is there.
uint32_t editing::tag_at(int x, int y) {
  // Besides the answer, this leaves the parser on the tag found. Callers read item_start, item_end
  // and the element's attributes right afterwards, so no other parser call may come between.
  if (parser.parse.get_tag_at_position(x, y) < 0) return 0;
  return parser.element.data.element;
}

// ---- Clearing ----

int editing::html_clear(edit_data_exchange* given) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  const int mode = exchange->select_mode, kind = exchange->select_sub_mode;
  // With nothing selected, or with a mode 1 selection that is not a table, there is nothing to
  // clear; the command succeeds without a message.
  if (mode == 0 || mode == 2 || mode == 4 || (mode == 1 && kind != EDITING_SELECT_TABLE)) return 0;
  if (mode == 1) return html_clear_table();
  if (mode != 3) {
    mb::internal("editing::html_clear", 3, -1);
    return 0;
  }
  if (kind == EDITING_SELECT_CELL || kind == EDITING_SELECT_COLUMN || kind == 6) return html_clear_cells();
  if (kind == EDITING_SELECT_ROW) return html_clear_rows();
  if (kind == EDITING_SELECT_TABLE) return html_clear_table();
  say(editing_messages::NOT_ELIGIBLE_TO_CLEAR);
  return ERROR_CANCEL;
}

// Replaces what lies between the tags of each selected cell with one non-breaking space. A cell
// with a faulty start or end is counted, and one message at the end covers them all; the result is
// still 0.
int editing::html_clear_cells() {
  const std::vector<edx_select_s> entries(exchange->selection, exchange->selection + exchange->select_count);
  int errors = 0;
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  // Last entry first: writing into a cell changes the length of its line, which would shift the
  // cells after it but not those before it.
  for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
    const edx_select_s& e = entries[static_cast<size_t>(i)];
    // 1.
    if (tag_at(e.start_column, e.start_line) == 0) {
      ++errors;
      continue;
    }
    // tag_at has just stopped on the start tag, so its item end is where the content begins. For a
    // cell at 4 to 15 holding a1, the region starts at 8; the end tag, looked up at column 14,
    // begins at 10, and so 8 to 10 is replaced.
    edit_area_s segment_area{parser.parse.item_end_x, parser.parse.item_end_y, e.end_column, e.end_line};
    // 2.
    if (e.end_column > 0 && is_cell_end(tag_at(e.end_column - 1, e.end_line))) {
      segment_area.end_x = parser.parse.item_start_x;
      segment_area.end_y = parser.parse.item_start_y;
    } else {
      // Without an end tag directly before the entry's end, the region keeps the entry's own end
      // and the cell counts as faulty.
      ++errors;
    }
    // An end before the start is pulled back to the start, giving an empty region, so the space is
    // inserted and nothing is overwritten.
    if (edx_before(segment_area.end_x, segment_area.end_y, segment_area.start_x, segment_area.start_y)) {
      segment_area.end_x = segment_area.start_x;
      segment_area.end_y = segment_area.start_y;
    }
    // 3.
    std::string nbsp = parser.get_nbsp();
    md_segment_s segment{};
    segment.region = segment_area;
    segment.text = nbsp.data();
    if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
  }
  exchange->transaction_close();
  if (errors > 0) say(editing_messages::CLEAR_CODING_ERRORS);
  return 0;
}

// Builds the cleared form of an area without touching the document. Tags and text outside cells
// are copied; after each cell start tag a non-breaking space is added and everything is skipped
// until the next cell or row tag. A row with cells a1 and b1 keeps all its tags and gets one space
// in each cell.
int editing::html_clear_get_section(const edit_area_s* area, std::string* out) {
  out->clear();
  sgml_parse& parse = parser.parse;
  parse.set_data_range(area->start_x, area->start_y, area->end_x, area->end_y);
  std::vector<char> buffer(static_cast<size_t>(std::max(parser.get_item_buffer_size(), 4096)) + 1);
  bool skipping = false, any_tag = false;
  // A table nested in a skipped cell goes with the cell's content: its cell
  // and row tags do not end the skip, so no end tag is left without its start.
  int nested = 0;
  const uint32_t tr = table_token("TR"), tr_end = (tr & 0x0FFFFFFFu) | 0x20000000u;
  const uint32_t table = table_token("TABLE"), table_end = (table & 0x0FFFFFFFu) | 0x20000000u;
  while (true) {
    const int rc = parse.next_item(buffer.data(), static_cast<int>(buffer.size()) - 1);
    if (rc == ERROR_EOD) break;
    // Only codes with both top bits set stop the scan. A negative code such as 0x80040000 is not
    // severe, and the loop goes on with the item.
    if (table_severe(rc)) return rc;
    // Text before the first tag of the area is dropped.
    if (!any_tag && parse.item_type != SPI_TYPE_TAG) continue;
    any_tag = true;
    const int length = std::clamp(parse.item_length, 0, static_cast<int>(buffer.size()) - 1);
    if (parse.item_type == SPI_TYPE_TAG) {
      const uint32_t token = parser.element.data.element;
      // For a table inside a cell the count goes to 1 at its start tag and back to 0 at its end
      // tag. Its own cell tags are passed over, and the outer cell's end tag is then the one that
      // ends the skip.
      if (skipping && table != 0 && token == table) ++nested;
      if (skipping && nested > 0) {
        if (token == table_end) --nested;
        continue;
      }
      const bool cell_or_row = is_cell_start(token) || is_cell_end(token) || (tr != 0 && (token == tr || token == tr_end));
      // A new cell or row start ends the skip just as an end tag does, so cells written without
      // end tags are cleared one by one too.
      if (skipping && !cell_or_row) continue;
      skipping = false;
      out->append(buffer.data(), static_cast<size_t>(length));
      if (is_cell_start(token)) {
        *out += parser.get_nbsp();
        skipping = true;
      }
      continue;
    }
    if (skipping) continue;
    // Line ends inside the area stay line ends.
    std::string piece(buffer.data(), static_cast<size_t>(length));
    for (char& c : piece)
      if (c == '\n') c = '\r';
    *out += piece;
  }
  // Lifts the limit to the area, which would otherwise still bind the next scan with this parser.
  parse.set_data_range(-1, -1, -1, -1);
  return 0;
}

// All replacement texts are made before the first write, while every area still matches the
// document. A failure in that phase returns with no transaction opened.
int editing::clear_areas(const std::vector<edx_select_s>& areas) {
  std::vector<std::string> texts;
  for (const edx_select_s& e : areas) {
    const edit_area_s area{e.start_column, e.start_line, e.end_column, e.end_line};
    std::string text;
    if (const int rc = html_clear_get_section(&area, &text); rc < 0) return rc;
    texts.push_back(text);
  }
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  // Back to front, so that a replacement of another length does not move the areas still to be
  // written.
  for (int i = static_cast<int>(areas.size()) - 1; i >= 0; --i) {
    const edx_select_s& e = areas[static_cast<size_t>(i)];
    md_segment_s segment{};
    segment.region = edit_area_s{e.start_column, e.start_line, e.end_column, e.end_line};
    segment.text = texts[static_cast<size_t>(i)].data();
    if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
  }
  exchange->transaction_close();
  return 0;
}

int editing::html_clear_rows() {
  return clear_areas(std::vector<edx_select_s>(exchange->selection, exchange->selection + exchange->select_count));
}

int editing::html_clear_table() {
  // An empty selection is a quiet success, and the check guards the access to entry 0.
  if (exchange->select_count < 1) return 0;
  return clear_areas({exchange->selection[0]});
}

// ---- Deleting ----

bool editing::edx_before(int x1, int y1, int x2, int y2) { return y1 < y2 || (y1 == y2 && x1 < x2); }

int editing::html_delete_blank(int line) {
  if (line == -1) line = exchange->segment.end_line_after;
  // The last line is never removed, because the region reaches to column 0 of the following line
  // and so needs one. A line of -1 stands for the line where the exchange's last recorded segment
  // ended.
  if (line < 0 || line >= document->get_total_lines() - 1) return 0;
  std::string text;
  if (const int rc = read_document_line(line, &text); rc < 0) return rc;
  // An empty line passes this test as well, which is the usual case after a row that stood alone
  // on its line has been cut out. The callers have a transaction open, so this write belongs to
  // it.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\f'; })) return 0;
  char nothing[1] = {0};
  md_segment_s segment{};
  segment.region = edit_area_s{0, line, 0, line + 1};
  segment.text = nothing;
  return exchange->write_segment(&segment);
}

int editing::html_set_caret_position(int x, int y) {
  // With x at -1 the caret goes to the first text position after the last recorded write, and y is
  // ignored. The parser is set up again because the document has changed; if no text follows, the
  // end of the write itself is used.
  if (x == -1) {
    x = exchange->segment.end_column_after;
    y = exchange->segment.end_line_after;
    parser.setup(document, -1, -1, -1, -1);
    parser.parse.set_parse_position(std::max(x, 0), std::max(y, 0));
    int tx = x, ty = y;
    if (sgml_code::find_next_text_position(&parser, &tx, &ty) >= 0) {
      x = tx;
      y = ty;
    }
  }
  exchange->set_caret_position(std::max(x, 0), std::max(y, 0));
  return 0;
}

// Moves the position to just behind a cell start tag, first looking forward and then backward,
// without leaving the row. After the second of two cells is deleted, the forward scan stops at the
// row's end tag and the backward scan finds the first cell. If both fail, x and y stay as they
// were and the result is still 0.
int editing::html_find_valid_table_position(int* x, int* y) {
  sgml_parse& parse = parser.parse;
  const uint32_t table = table_token("TABLE"), tr = table_token("TR");
  auto stops = [&](uint32_t token) {
    // Start and end tags are brought to the same form, so either one of a table or row stops the
    // scan.
    const uint32_t open = (token & 0x0FFFFFFFu) | 0x10000000u;
    return (table != 0 && open == table) || (tr != 0 && open == tr);
  };
  // Forward.
  parse.set_data_range(*x, *y, -1, -1);
  while (true) {
    const int rc = parse.next_item();
    if (rc == ERROR_EOD) break;
    if (rc < 0) return rc;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = parser.element.data.element;
    if (is_cell_start(token)) {
      *x = parse.item_end_x;
      *y = parse.item_end_y;
      return 0;
    }
    if (stops(token)) break;
  }
  // Backward.
  int bx = *x, by = *y;
  while (true) {
    const int rc = parse.previous_element(nullptr, 0, bx, by);
    if (rc < 0) break;
    const uint32_t token = parser.element.data.element;
    if (is_cell_start(token)) {
      *x = parse.item_end_x;
      *y = parse.item_end_y;
      return 0;
    }
    if (stops(token)) break;
    // Ends the loop when the parser has not moved back, which would otherwise repeat the same step
    // forever.
    if (!edx_before(parse.item_start_x, parse.item_start_y, bx, by)) break;
    bx = parse.item_start_x;
    by = parse.item_start_y;
  }
  return 0;
}

// Answers 1 for a cell with a width attribute or a CSS width, 0 for a cell without one and
// ERROR_EOD when no cell starts here. Callers therefore compare with 1 and do not test for
// nonzero.
int editing::html_table_is_cell_width(int x, int y) {
  const uint32_t token = tag_at(x, y);
  if (!is_cell_start(token)) return ERROR_EOD;
  uint32_t word = 0;
  uint32_t width = 0;
  if (parser.get_dtd() != nullptr && (parser.get_dtd()->attribute_to_token("WIDTH", &width) >= 0 || parser.get_dtd()->attribute_to_token("width", &width) >= 0) &&
      parser.element.get_parameter(width, &word) >= 0 && word != PV_DEFAULT)
    return 1;
  // A CSS width in the style.
  char style[4096] = "";
  uint32_t style_token = 0;
  if (parser.get_dtd() != nullptr && (parser.get_dtd()->attribute_to_token("STYLE", &style_token) >= 0 || parser.get_dtd()->attribute_to_token("style", &style_token) >= 0) &&
      parser.element.get_parameter(style_token, style, sizeof style) >= 0) {
    std::string lowered = style;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t at = lowered.find("width"); at != std::string::npos; at = lowered.find("width", at + 1)) {
      // Only the property itself counts: in "max-width:9px" a hyphen stands before the word, so
      // the search goes on. In "color:red;width:10px" the word at 10 follows a semicolon and is
      // accepted.
      const bool own = at == 0 || lowered[at - 1] == ';' || lowered[at - 1] == ' ';
      size_t colon = at + 5;
      while (colon < lowered.size() && lowered[colon] == ' ') ++colon;
      if (own && colon < lowered.size() && lowered[colon] == ':') return 1;
    }
  }
  return 0;
}

int editing::html_table_is_single_cell(int x0, int y0, int x1, int y1) {
  // No cell end tag before the cell and no cell start tag after it.
  int bx = x0, by = y0;
  sgml_parse& parse = parser.parse;
  const uint32_t tr = table_token("TR");
  // Walking back, a cell end tag means a neighbour on the left, while the row's start tag means
  // there is none.
  while (parse.previous_element(nullptr, 0, bx, by) >= 0) {
    const uint32_t token = parser.element.data.element;
    if (is_cell_end(token)) return 0;
    if (tr != 0 && token == tr) break;
    if (!edx_before(parse.item_start_x, parse.item_start_y, bx, by)) break;
    bx = parse.item_start_x;
    by = parse.item_start_y;
  }
  parse.set_data_range(x1, y1, -1, -1);
  while (parse.next_item() >= 0) {
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = parser.element.data.element;
    if (is_cell_start(token)) return 0;
    // End tags of cells are stepped over, as the scan may begin before one; any other tag that
    // does not start a cell ends the search.
    if (!is_cell_end(token)) break;
  }
  return 1;
}

// Selects the unit at the caret with the quiet flag set. Both the flags and the silent state are
// put back whatever the result, so a failed selection does not change how later messages behave.
int editing::select_quietly(int kind) {
  const int32_t kept = command_flags;
  command_flags |= EDITING_QUIET_SELECT;
  const int keep_silent = silent;
  int rc = 0;
  switch (kind) {
    case EDITING_SELECT_CELL: rc = html_select_table_cell(exchange, -1, -1, 0); break;
    case EDITING_SELECT_COLUMN: rc = html_select_table_column(exchange, -1, -1); break;
    case EDITING_SELECT_ROW: rc = html_select_table_row(exchange, -1, -1, 0); break;
    default: rc = html_select_table(exchange, -1, -1); break;
  }
  silent = keep_silent;
  command_flags = kept;
  return rc;
}

int editing::html_delete_table_cell(edit_data_exchange* given) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (exchange->select_mode == 0) {
    if (const int rc = select_quietly(EDITING_SELECT_CELL); rc < 0) return rc;
    setup_sgml_stuff(given);
    const edx_select_s& e = exchange->selection[0];
    // With only one cell in the row, deleting it would leave an empty row, so the command is
    // refused and the selection it has just made is dropped.
    if (html_table_is_single_cell(e.start_column, e.start_line, e.end_column, e.end_line)) {
      say(editing_messages::EMPTY_ROW);
      exchange->reset_select(0);
      return ERROR_CANCEL;
    }
  }
  // 2.
  const int kind = exchange->select_sub_mode;
  if (exchange->select_mode != 3 ||
      (kind != EDITING_SELECT_CELL && kind != EDITING_SELECT_COLUMN && kind != 6)) {
    say(editing_messages::WRONG_SELECT_MODE);
    return ERROR_CANCEL;
  }
  // 3.
  bool width = false;
  // Every cell is checked before anything is written, so one bad entry refuses the whole command
  // with the document unchanged. Each entry must begin with a cell start tag and have another cell
  // directly before or after it.
  for (int i = 0; i < exchange->select_count; ++i) {
    const edx_select_s& e = exchange->selection[i];
    const bool end_before = [&] {
      if (parser.parse.previous_element(nullptr, 0, e.start_column, e.start_line) < 0) return false;
      return is_cell_end(parser.element.data.element);
    }();
    bool start_after = false;
    parser.parse.set_data_range(e.end_column, e.end_line, -1, -1);
    // Text and other items are passed over; the first tag after the cell decides.
    while (parser.parse.next_item() >= 0)
      if (parser.parse.item_type == SPI_TYPE_TAG) {
        start_after = is_cell_start(parser.element.data.element);
        break;
      }
    const bool starts_cell = is_cell_start(tag_at(e.start_column, e.start_line));
    if (!(end_before || start_after) || !starts_cell) {
      say(editing_messages::EMPTY_ROW);
      exchange->reset_select(0);
      return ERROR_CANCEL;
    }
    if (html_table_is_cell_width(e.start_column, e.start_line) == 1) width = true;
  }
  // 4.
  int x = exchange->selection[0].start_column, y = exchange->selection[0].start_line;
  // The cell kind is passed even for a column selection, so html_delete cuts out exactly the
  // selected entries and does not remove a grid column through the map.
  const int rc = html_delete(EDITING_SELECT_CELL);
  if (rc < 0) return rc;
  exchange->reset_select(0);
  parser.setup(document, -1, -1, -1, -1);
  // When the whole table went, html_delete has already placed the caret and there is no cell left
  // to look for.
  if (!deleted_table) {
    html_find_valid_table_position(&x, &y);
    exchange->set_caret_position(x, y);
  }
  exchange->update_window_as_required(1);
  if (width) say(editing_messages::WIDTHS_NOT_ADJUSTED);
  return 0;
}

int editing::delete_rows_or_columns(edit_data_exchange* given, int kind) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (exchange->select_mode == 0) {
    if (const int rc = select_quietly(kind); rc < 0) return rc;
    setup_sgml_stuff(given);
  }
  // A selection of another kind made by the user is refused, not converted.
  if (exchange->select_sub_mode != kind || exchange->select_count < 1) {
    if (exchange->is_transaction_open()) exchange->transaction_close();
    say(editing_messages::WRONG_SELECT_MODE);
    return ERROR_CANCEL;
  }
  const int rc = html_delete(kind);
  // Some ways out of html_delete may leave the transaction open, so its state is asked before
  // closing. The window is updated only on success.
  if (exchange->is_transaction_open()) exchange->transaction_close();
  if (rc >= 0) exchange->update_window_as_required(1);
  return rc;
}

int editing::html_delete_table_column(edit_data_exchange* given) {
  return delete_rows_or_columns(given, EDITING_SELECT_COLUMN);
}

int editing::html_delete_table_row(edit_data_exchange* given) { return delete_rows_or_columns(given, EDITING_SELECT_ROW); }

int editing::html_delete_table_table(edit_data_exchange* given) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (exchange->select_mode == 0) {
    if (const int rc = select_quietly(EDITING_SELECT_TABLE); rc < 0) return rc;
    setup_sgml_stuff(given);
  }
  if (exchange->select_sub_mode != EDITING_SELECT_TABLE || exchange->select_count < 1) {
    say(editing_messages::WRONG_SELECT_MODE);
    return ERROR_CANCEL;
  }
  const edx_select_s e = exchange->selection[0];
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  char nothing[1] = {0};
  md_segment_s segment{};
  segment.region = edit_area_s{e.start_column, e.start_line, e.end_column, e.end_line};
  segment.text = nothing;
  if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
  // The write reports its end in the local segment. It is copied to the exchange, where
  // html_set_caret_position reads it.
  exchange->segment.end_column_after = segment.end_column_after;
  exchange->segment.end_line_after = segment.end_line_after;
  if (const int rc = html_delete_blank(segment.end_line_after); rc < 0) return abandon_transaction(rc);
  exchange->transaction_close();
  exchange->reset_select(0);
  html_set_caret_position(-1, -1);
  exchange->update_window_as_required(1);
  return 0;
}

int editing::html_delete(int kind) {
  deleted_table = false;
  // A copy is needed: the exchange's selection is reset near the end, and the first entry is still
  // used after that.
  const std::vector<edx_select_s> entries(exchange->selection, exchange->selection + exchange->select_count);
  if (entries.empty()) return 0;
  const int mode = exchange->select_mode;
  // 1.
  bool width = false;
  for (const edx_select_s& e : entries)
    if (html_table_is_cell_width(e.start_column, e.start_line) == 1) width = true;
  // 2.
  html_table_map map;
  map.set_mapped_data(document);
  // Given before the table is mapped, so that the map can note which cell holds the caret.
  map.set_caret(exchange->caret_column, exchange->caret_line);
  table_context_s context[MAP_CONTEXT_RECORDS];
  int found = map.get_context(entries[0].start_column, entries[0].start_line, context);
  // Severe codes go back to the caller as they are. Finding no table is turned into ERROR_EOD
  // below and ends in the coding error message, before any transaction is opened.
  if (table_severe(found)) return found;
  int mapped = found > 0 ? map.map_table(context[0].t_sx, context[0].t_sy, 0) : ERROR_EOD;
  if (table_severe(mapped)) return mapped;
  if (mapped < 0) {
    say(editing_messages::TABLE_CODING_ERROR_STOP);
    return ERROR_CANCEL;
  }
  // The map fills a list of 512 width words.
  std::vector<uint32_t> widths(512, 0);
  map.column_widths_to_pvalue(widths.data());
  // The caret is remembered as a grid row and column, since its text position may be gone after
  // the deletion; -1 means it was in no cell. The table's start lies before the parts to be
  // removed, so it can be used to map the table again.
  const int caret_row = map.caret_cell_entry >= 0 ? map.c_rx : -1;
  const int caret_column = map.caret_cell_entry >= 0 ? map.c_cx : -1;
  const int table_x = map.t_sx, table_y = map.t_sy;
  // 3.
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  char nothing[1] = {0};
  if (mode == 1) {
    md_segment_s segment{};
    segment.region = edit_area_s{entries[0].start_column, entries[0].start_line, entries[0].end_column,
                                 entries[0].end_line};
    segment.text = nothing;
    if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
    if (const int rc = html_delete_blank(segment.end_line_after); rc < 0) return abandon_transaction(rc);
  } else if (mode == 3 && kind == EDITING_SELECT_COLUMN) {
    // The column number is kept in the word of the first entry. The map removes the column and
    // writes the table back, so the entries' text regions are not used here.
    const int column = static_cast<int>(entries[0].word & 0xFFFFFFFFu);
    if (const int rc = map.delete_columns(column, 0); rc < 0) return abandon_transaction(rc);
    if (const int rc = map.map_write_table(0, 0); rc < 0) return abandon_transaction(rc);
  } else if (mode == 3) {
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
      const edx_select_s& e = entries[static_cast<size_t>(i)];
      md_segment_s segment{};
      segment.region = edit_area_s{e.start_column, e.start_line, e.end_column, e.end_line};
      segment.text = nothing;
      if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
      if (const int rc = html_delete_blank(segment.end_line_after); rc < 0) return abandon_transaction(rc);
    }
  } else {
    exchange->transaction_close();
    mb::internal("editing::html_delete", 1, -1);
    return ERROR_CONDITION;
  }
  // 4.
  parser.setup(document, -1, -1, -1, -1);
  // The first map describes the table as it was before the writes, so a second one is made from
  // the changed document.
  html_table_map after;
  after.set_mapped_data(document);
  if (after.map_table(table_x, table_y, 0) < 0) {
    exchange->transaction_close();
    mb::internal("editing::html_delete", 2, -1);
    return ERROR_CONDITION;
  }
  // 5.
  if (after.rows == 0 || after.cols == 0) {
    int end_x = after.t_ex, end_y = after.t_ey;
    if (end_y < 0) {
      end_x = 0;
      end_y = document->get_total_lines();
    }
    md_segment_s segment{};
    segment.region = edit_area_s{after.t_sx, after.t_sy, end_x, end_y};
    segment.text = nothing;
    if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
    exchange->segment.end_column_after = segment.end_column_after;
    exchange->segment.end_line_after = segment.end_line_after;
    if (const int rc = html_delete_blank(segment.end_line_after); rc < 0) return abandon_transaction(rc);
    exchange->transaction_close();
    exchange->reset_select(0);
    // Tells html_delete_table_cell that the caret is already set.
    deleted_table = true;
    html_set_caret_position(-1, -1);
    return 0;
  }
  // 6.
  if (width) {
    if (kind != EDITING_SELECT_ROW) {
      const int adjusted = after.adjust_width_row();
      // A failed adjustment is only reported; the cells stay deleted. On 0 with fixed units the
      // widths are turned into percentages and the table is written once more.
      if (adjusted < 0) {
        say(editing_messages::WIDTHS_NOT_ADJUSTABLE);
      } else if (adjusted == 0 && after.get_column_widths_units() == static_cast<int>(FIXED_WIDTH_UNITS)) {
        after.column_fixed_to_percent();
        if (const int rc = after.map_write_table(0, 0); rc < 0) return abandon_transaction(rc);
      }
    } else if (after.adjust_width_row() >= 0) {
      after.value_list_to_column_widths(widths.data());
      if (const int rc = after.map_write_table(0, 0); rc < 0) return abandon_transaction(rc);
    }
  }
  exchange->transaction_close();
  // 7.
  exchange->reset_select(0);
  if (caret_row >= 0 && caret_column >= 0) {
    html_table_map placed;
    placed.set_mapped_data(document);
    if (placed.map_table(table_x, table_y, 0) >= 0) {
      // The remembered place is limited to the grid that is left: from row 2 of three rows, with
      // two remaining, the caret goes to row 1. It is set just behind the start tag of the cell
      // found there.
      const int r = std::min(caret_row, std::max(placed.rows - 1, 0));
      const int c = std::min(caret_column, std::max(placed.cols - 1, 0));
      if (map_entry_s* cell = placed.entry(placed.find_map_cell(r, c))) {
        exchange->set_caret_position(cell->tag_ex, cell->tag_ey);
        return 0;
      }
    }
  }
  int cx = entries[0].start_column, cy = entries[0].start_line, flags = 0;
  int nx = cx, ny = cy;
  if (map.next_caret_position(cx, cy, &nx, &ny, &flags) >= 0) exchange->set_caret_position(nx, ny);
  return 0;
}
