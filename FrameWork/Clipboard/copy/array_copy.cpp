// The copy of selected table cells, columns, rows or a region: a small
// table in a CF_HTML block, the reader's text with tabs and line breaks, the
// index that finds each cell's code inside the block, the control record,
// and the same table as CSV through the table exchange.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/module/clip_messages.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "Platform/win/clipboard.h"

namespace {

constexpr uint32_t ARRAY_TABLE = 0x6D, ARRAY_TR = 0x77;
// A token holds the element number in its low 20 bits with a start or end bit above them, so whole
// tokens are made with a bitwise or: ARRAY_TR | ARRAY_END is 0x20000077.
constexpr uint32_t ARRAY_START = 0x10000000u, ARRAY_END = 0x20000000u;
constexpr int ARRAY_CLUE_CELL = 3, ARRAY_CLUE_COLUMN = 4, ARRAY_CLUE_ROW = 5, ARRAY_CLUE_REGION = 6;
constexpr int ARRAY_TAG_SIZE = 0x10000;
constexpr int ARRAY_WIDTHS_SIZE = 4096;
// Bounds the column map of a column copy. A cell in column 512 or beyond is still copied, but
// leaves no mark in the map.
constexpr int ARRAY_COLUMN_LIMIT = 512;
constexpr int ARRAY_HEADER_SIZE = 1024;
// A cell is captured whole: the cut before a block left empty at the end of
// a range would drop an empty cell's code, or leave its start tag open.
constexpr int ARRAY_WHOLE_PIECE = 0x4;

// The table row and column an area carries in its word.
int array_row(const edx_select_s& area) { return static_cast<int32_t>(static_cast<uint32_t>(area.word >> 32)); }
// The row is the upper half of the word and the column the lower half: 0x0000000200000003 is row
// 2, column 3. The cast to uint32_t cuts the word to one half before it is read as signed, so a
// half of 0xFFFFFFFF comes out as -1.
int array_column(const edx_select_s& area) { return static_cast<int32_t>(static_cast<uint32_t>(area.word)); }

// Gives the offset where the next append will land. copy_array calls it before and after a step to
// fill the header and the index records, so nothing else may be appended between the call and the
// step it measures.
int array_next(xStringPool* pool) {
  int offset = 0;
  pool->get_next_offset(&offset);
  return offset;
}

// The operation and the progress message of a select clue; false for a
// clue that is no table selection.
bool array_operation(int clue, int* operation, const char** message) {
  // Only the low byte picks the case, so a sub mode may be passed with its higher bits set, as
  // copy_array_delayed does.
  switch (clue & 0xFF) {
    case ARRAY_CLUE_CELL:
      *operation = CB_OP_TABLE_CELLS;
      *message = "Copy Cell(s)...";
      return true;
    case ARRAY_CLUE_COLUMN:
      *operation = CB_OP_TABLE_COLUMNS;
      *message = "Copy Column(s)...";
      return true;
    case ARRAY_CLUE_ROW:
      *operation = CB_OP_TABLE_ROWS;
      *message = "Copy Row(s)...";
      return true;
    case ARRAY_CLUE_REGION:
      *operation = CB_OP_TABLE_REGION;
      *message = "Copy Region...";
      return true;
    default:
      // Both outputs keep the caller's values here, so they may be used only after a true result.
      return false;
  }
}

// A progress window made for this copy when the caller has none; the
// object forgets it on every way out.
struct array_progress {
  // The object whose copy_progress pointer is lent to the window below; it must outlive this
  // guard.
  html_post* post;
  progress window;
  bool own = false;
  explicit array_progress(html_post* owner) : post(owner) {
    if (post->copy_progress == nullptr) {
      window.set_flags(256);
      window.create("Posting to Clipbaord", 500, nullptr, clip::instance());
      post->copy_progress = &window;
      own = true;
    }
    int phase = 0, phases = 0;
    post->copy_progress->get_phase_data(&phase, &phases);
    // A borrowed window gets one phase more for this copy: 3 phases become 4. The destructor does
    // not take that phase back.
    post->copy_progress->set_number_of_phases(phases + 1);
  }
  // A borrowed window is left open for its owner. For an own window the pointer is cleared before
  // the window goes, so copy_progress does not point at a destroyed window.
  ~array_progress() {
    if (!own) return;
    post->copy_progress = nullptr;
    window.destroy();
  }
};

// The length is counted in UTF-16 units and excludes the terminator, so pieces can be appended one
// after another without a null between them.
int array_append_utf16(xStringPool* pool, const char16_t* text) {
  return pool->append_w_string(text, static_cast<int>(std::char_traits<char16_t>::length(text)));
}

// Cells without text leave only the row breaks and cell tabs: that is no
// text to post.
bool array_has_text(xStringPool* pool) {
  // The pool counts bytes and a unit takes two, so 10 bytes are 5 units.
  const int units = pool->get_pool_size() / 2;
  if (units <= 0) return false;
  const auto* text = reinterpret_cast<const char16_t*>(pool->get_string_pointer(0));
  for (int n = 0; n < units; ++n)
    if (text[n] != u'\r' && text[n] != u'\n' && text[n] != u'\t') return true;
  return false;
}

}  // namespace

// Orders the areas for qsort by the first key that differs: row 1, column 4 comes before row 2,
// column 0. The row loops of copy_array depend on this order to write each table row in one piece.
// Comparing instead of subtracting keeps the sign right for values far apart.
int html_post::sort_select_compare(const void* a, const void* b) {
  const auto& first = *static_cast<const edx_select_s*>(a);
  const auto& second = *static_cast<const edx_select_s*>(b);
  const int keys[4][2] = {{array_row(first), array_row(second)},
                          {array_column(first), array_column(second)},
                          {first.start_line, second.start_line},
                          {first.start_column, second.start_column}};
  for (const auto& key : keys)
    if (key[0] != key[1]) return key[0] < key[1] ? -1 : 1;
  return 0;
}

// Needs the document and parser from setup_sgml_stuff, an open clipboard and select_count valid
// entries in areas. The block is built in html_pool behind a provisional header, which is
// overwritten once the offsets are known. The pool must be empty on entry, because the header is
// put back at offset 0. A failure midway returns at once and leaves on the clipboard what was
// posted before it.
int html_post::copy_array(edx_select_s* areas) {
  if (areas == nullptr || md == nullptr || !parser.is_setup() || select_count < 1) return ERROR_PARAMETER;
  // 1.
  array_progress shown(this);
  // 2.
  const int clue = select_sub_mode & 0xFF;
  int operation = 0;
  const char* message = nullptr;
  // An unknown clue is turned away before anything is posted.
  if (!array_operation(clue, &operation, &message)) {
    mb::internal("html_post::copy_array", 1, clue);
    return ERROR_CONDITION;
  }
  copy_progress->set_message("%s", message);
  // 3.
  cb_control_s control{};
  clipboard::setup_control(&control, operation, md->get_filename());
  control.flags |= 0x1020000;
  // 4.
  std::qsort(areas, static_cast<size_t>(select_count), sizeof *areas, sort_select_compare);
  // 5.
  std::vector<cb_table_index_s> records;
  // One index record is made for each area, in sorted order.
  records.reserve(static_cast<size_t>(select_count));
  // 6.
  html_table_map map;
  if (const int result = map.set_mapped_data(md); result < 0) return result;
  // The map keeps working with the window of `shown`. Since `shown` is declared first, it is
  // destroyed after the map.
  map.set_progress(copy_progress);
  table_context_s context[MAP_CONTEXT_RECORDS] = {};
  // After the sort areas[0] is the first cell in table order. Its start position finds the table,
  // and context[0] then gives the position of the table's start tag.
  const int found = map.get_context(areas[0].start_column, areas[0].start_line, context);
  if (IsSevere(found)) return found;
  if (found < 0) {
    mb::internal("html_post::copy_array", 2, found);
    return ERROR_CANCEL;
  }
  // 7.
  if (edx != nullptr) map.set_caret(edx->caret_column, edx->caret_line);
  // Must run before anything below asks the map: open_row looks up its entries, the width list is
  // read from it, and a row copy takes its column count.
  if (const int result = map.map_table(context[0].t_sx, context[0].t_sy, 0); result < 0) return result;
  // 8.
  sgml_element& element = parser.element;
  std::vector<char> start_tag(ARRAY_TAG_SIZE, '\0'), widths(ARRAY_WIDTHS_SIZE, '\0');
  // The source table's own start tag, normalized to CSS, opens the copied table and also travels
  // in the control record, so the table's attributes are not lost with the cells left out.
  if (const int result = element.read_tag(md, context[0].t_sx, context[0].t_sy, 0); result < 0) return result;
  element.normalize_to_css(0);
  if (const int result = element.element_to_string(start_tag.data(), ARRAY_TAG_SIZE); result < 0) return result;
  // A failed width list does not stop the copy; the control record then carries an empty string.
  if (map.column_widths_to_csv(widths.data(), ARRAY_WIDTHS_SIZE) < 0) widths[0] = 0;
  // The control record holds bare pointers, so both buffers must stay alive and unchanged until
  // post_control near the end.
  control.strings[0] = start_tag.data();
  control.strings[1] = widths.data();
  // 9.
  cb_html_header header;
  char header_text[ARRAY_HEADER_SIZE];
  // The offsets are not known yet. This first header only reserves the space, and its length is
  // kept to check the final one against.
  const int header_length = clipboard::post_html_create_header(&header, header_text);
  if (const int result = html_pool.append_string(header_text, header_length); result < 0) return result;
  header.start_html = array_next(&html_pool);
  const char* title = clue == ARRAY_CLUE_COLUMN ? "Table Column Fragment" : "Table Row Fragment";
  if (const int result = html_head_code(title, ""); result < 0) return result;
  if (const int result = html_start_fragment(&header); result < 0) return result;
  if (const int result = html_pool.append_string(start_tag.data()); result < 0) return result;
  if (const int result = html_pool.append_string("\r\n"); result < 0) return result;
  copy_progress->set_phase(-1);
  // 10.
  auto close_row = [&]() -> int {
    // Uses the parser's shared element as a scratch tag. Whatever was read into it before is gone,
    // so open_row and close_row each load it anew.
    element.reset(ARRAY_TR | ARRAY_END);
    if (const int result = element.element_to_string(&html_pool, 0); result < 0) return result;
    return html_pool.append_string("\r\n");
  };
  auto open_row = [&](int row) -> int {
    // Looks up the row in the map and rereads its tag from the document, so that the copied row
    // keeps its attributes. A bare TR start tag is written instead when the row is not in the map,
    // the read fails, or the tag at that place is no TR.
    const int index = map.find_map_row(row);
    bool read = false;
    if (index >= 0 && static_cast<size_t>(index) < map.entries.size()) {
      const map_entry_s& entry = map.entries[static_cast<size_t>(index)];
      read = element.read_tag(md, entry.tag_sx, entry.tag_sy, 0) >= 0 &&
             (element.data.element & 0x000FFFFFu) == ARRAY_TR;
    }
    if (!read) element.reset(ARRAY_TR | ARRAY_START);
    element.normalize_errors();
    element.normalize_to_css(0);
    if (const int result = element.element_to_string(&html_pool, 0); result < 0) return result;
    if (const int result = html_pool.append_string("\r\n"); result < 0) return result;
    // Each row's text begins with its line break, so the text has a leading one. That is why
    // array_has_text does not take a non-empty pool as proof of text.
    return array_append_utf16(&text_pool, u"\r\n");
  };
  // Captures one area as an index record's code and its text.
  auto add_piece = [&](const edx_select_s& area, int row, int column, int flags) -> int {
    cb_table_index_s record{};
    record.row = row;
    record.column = column;
    // Taken after the caller's indent was appended, so the record covers the cell's code alone. If
    // the pool stands at 500 here and at 530 after the capture, the record is offset 500, length
    // 30.
    record.offset = array_next(&html_pool);
    const int captured = capture_html_segment(&html_pool, area.start_column, area.start_line, area.end_column,
                                              area.end_line, flags, nullptr, nullptr);
    // A failed capture returns before the record is stored, so the index has no entry for a broken
    // piece.
    if (captured < 0) return captured;
    record.length = array_next(&html_pool) - record.offset;
    records.push_back(record);
    return translate_segment_to_text(&text_pool, area.start_column, area.start_line, area.end_column,
                                     area.end_line);
  };
  // Declared outside the branches because control.strings[2] may point into it until the control
  // record is posted.
  std::string column_map;
  if (clue == ARRAY_CLUE_CELL || clue == ARRAY_CLUE_REGION) {
    // select_count is at least 1 here, so areas[0] can seed the limits.
    int low_row = array_row(areas[0]), high_row = low_row, low_column = array_column(areas[0]),
        high_column = low_column;
    int current = 0;
    bool row_open = false;
    for (int n = 0; n < select_count; ++n) {
      const edx_select_s& area = areas[n];
      const int row = array_row(area), column = array_column(area);
      low_row = std::min(low_row, row);
      high_row = std::max(high_row, row);
      low_column = std::min(low_column, column);
      high_column = std::max(high_column, column);
      // Opens a row only when the row number changes. Areas in rows 2, 2 and 5 give two rows in
      // the block; rows 3 and 4 are not written.
      if (!row_open || row != current) {
        if (row_open)
          if (const int result = close_row(); result < 0) return result;
        if (const int result = open_row(row); result < 0) return result;
        row_open = true;
        current = row;
      }
      if (const int result = html_pool.append_string("    "); result < 0) return result;
      if (const int result = add_piece(area, row, column, ARRAY_WHOLE_PIECE); result < 0) return result;
      if (const int result = html_pool.append_string("\r\n"); result < 0) return result;
    }
    if (row_open)
      if (const int result = close_row(); result < 0) return result;
    // These are the spans of the selection, gaps included: cells in rows 2 and 5 give a height of
    // 4 though only two rows are written.
    control.words[2] = static_cast<uint32_t>(high_column - low_column + 1);
    control.words[3] = static_cast<uint32_t>(high_row - low_row + 1);
  } else if (clue == ARRAY_CLUE_COLUMN) {
    // -1 means that no row is open yet.
    int current = -1, last_percent = -1;
    for (int n = 0; n < select_count; ++n) {
      const edx_select_s& area = areas[n];
      const int row = array_row(area), column = array_column(area);
      // update is called only when the whole percentage changes; a negative answer from it ends
      // the copy.
      const int percent = n * 100 / select_count;
      if (percent != last_percent) {
        last_percent = percent;
        if (const int result = copy_progress->update(percent); result < 0) return result;
      }
      // Rows that the selection skips appear without cells; a row out of
      // order (before the current one) starts a new row as well.
      if (row < current) current = row - 1;
      // Walks row by row up to the area's row, closing the previous one each time. From row 0 to
      // row 2 it closes 0, opens and closes 1, then opens 2. A selection that starts at row 2 gets
      // rows 0 and 1 empty in the same way.
      while (current != row) {
        if (current != -1)
          if (const int result = close_row(); result < 0) return result;
        ++current;
        if (const int result = open_row(current); result < 0) return result;
      }
      if (const int result = html_pool.append_string("    "); result < 0) return result;
      if (const int result = add_piece(area, row, column, ARRAY_WHOLE_PIECE); result < 0) return result;
      if (column >= 0 && column < ARRAY_COLUMN_LIMIT) {
        // One character for each column up to the last one selected: A for a selected column, @
        // for one left out. Columns 1 and 3 give @A@A.
        if (static_cast<int>(column_map.size()) <= column) column_map.resize(static_cast<size_t>(column) + 1, '@');
        column_map[static_cast<size_t>(column)] = 'A';
      }
    }
    if (current != -1)
      if (const int result = close_row(); result < 0) return result;
    // Taken only after the loop, since a resize could move the string's buffer.
    control.strings[2] = column_map.data();
  } else if (clue == ARRAY_CLUE_ROW) {
    // No TR tags are written here, so each area must span the row's own tags. The record's row is
    // the position in the copy, not in the source table, and the column -1 marks a whole row.
    for (int n = 0; n < select_count; ++n) {
      if (const int result = add_piece(areas[n], n, -1, 0x2); result < 0) return result;
      if (const int result = html_pool.append_string("\r\n"); result < 0) return result;
    }
    // The width is that of the whole mapped table, as complete rows are copied.
    control.words[2] = static_cast<uint32_t>(map.cols);
    control.words[3] = static_cast<uint32_t>(select_count);
  }
  // 11.
  element.reset(ARRAY_TABLE | ARRAY_END);
  if (const int result = element.element_to_string(&html_pool, 0); result < 0) return result;
  if (const int result = html_pool.append_string("\r\n"); result < 0) return result;
  if (const int result = html_end_fragment(&header); result < 0) return result;
  if (const int result = html_end_code(); result < 0) return result;
  header.end_html = array_next(&html_pool);
  // Writing the header in place works only if its length is the same as before. A longer one would
  // overwrite the start of the HTML, and a shorter one would leave old bytes behind.
  if (clipboard::post_html_create_header(&header, header_text) != header_length) return ERROR_CONDITION;
  std::memcpy(html_pool.get_string_pointer(0), header_text, static_cast<size_t>(header_length));
  // 12.
  if (array_has_text(&text_pool)) {
    // The text was gathered without a terminator, and readers of CF_UNICODETEXT stop at a null
    // character, so this comes before the post.
    text_pool.put_w_string(u"", 0);
    if (const int result = clip.post(&text_pool, win::CF_UNICODETEXT); result < 0) return result;
  } else if (const int result = clip.post_ansi(""); result < 0) {
    return result;
  }
  if (const int result = clip.post(&html_pool, clipboard::registered_id(CBF_HTML)); result < 0) return result;
  if (const int result =
          clip.post(reinterpret_cast<const unsigned char*>(records.data()),
                    static_cast<int>(records.size() * sizeof(cb_table_index_s)), clipboard::registered_id(CBF_DATA));
      result < 0)
    return result;
  control.words[0] = static_cast<uint32_t>(records.size());
  if (const int result = clip.post_control(&control); result < 0) return result;
  // The CSV is made from the finished block, so it holds the copied cells only. The string copy
  // also gives the parser a terminated text.
  const std::string block(html_pool.get_string_pointer(0), static_cast<size_t>(html_pool.get_pool_size()));
  // The reader's text is already posted, so its pool can be used again for the CSV.
  text_pool.reset();
  if (copy_table_to_csv(block.c_str(), &text_pool) >= 0)
    if (const int result = clip.post(&text_pool, clipboard::registered_id(CBF_CSV)); result < 0) return result;
  // 13.
  return 0;
}

int html_post::copy_array_delayed(edx_select_s*) {
  if (md == nullptr) return ERROR_PARAMETER;
  int operation = 0;
  const char* message = nullptr;
  if (!array_operation(select_sub_mode, &operation, &message)) {
    mb::internal("html_post::copy_array", 1, select_sub_mode & 0xFF);
    return ERROR_CONDITION;
  }
  cb_delaycon_s control{};
  clipboard::setup_delay_control(&control, operation, md->get_filename());
  clip.post_delay_control(&control);
  // Null data announces a format without rendering it; the clipboard's owner has to supply it when
  // a program asks.
  for (const unsigned format : {clipboard::registered_id(CBF_CONTROL), clipboard::registered_id(CBF_DATA),
                                clipboard::registered_id(CBF_HTML), static_cast<unsigned>(win::CF_TEXT),
                                clipboard::registered_id(CBF_CSV)})
    clip.set_clipboard_data(format, nullptr);
  return 0;
}

// ---- CSV through the table exchange ----

namespace {

// Runs the exchange's steps in the order they build on one another. write_csv comes last, so a
// failure in an earlier step leaves the output pool untouched. Positive results are folded into 0.
int array_exchange_to_csv(table_exchange* exchange, xStringPool* out) {
  if (const int result = exchange->create_cell_array_profile(); result < 0) return result;
  if (const int result = exchange->consolidate_financial_cells(); result < 0) return result;
  if (const int result = exchange->build_row_array(0); result < 0) return result;
  if (const int result = exchange->delete_empty_columns(-1); result < 0) return result;
  const tec_col_options_s options{};
  if (const int result = exchange->build_column_array(&options); result < 0) return result;
  if (const int result = exchange->create_matrix(); result < 0) return result;
  if (const int result = exchange->write_csv(out); result < 0) return result;
  return 0;
}

}  // namespace

// Takes the table from the live exchange, so it needs edx; copy_linear uses it for a table
// selection.
int html_post::copy_table_to_csv(xStringPool* out) {
  if (out == nullptr || edx == nullptr) return ERROR_PARAMETER;
  table_exchange exchange;
  if (const int result = exchange.load_html_table(edx, nullptr); result < 0) return result;
  return array_exchange_to_csv(&exchange, out);
}

// Parses the text into a document of its own and takes the first TABLE start tag in it. copy_array
// passes a whole CF_HTML block, whose header and head are read past on the way.
int html_post::copy_table_to_csv(const char* html, xStringPool* out) {
  if (html == nullptr || out == nullptr) return ERROR_PARAMETER;
  sgml_access text;
  if (const int result = text.set_string(html); result < 0) return result;
  if (text.own_document == nullptr) return ERROR_CONDITION;
  text.parse.set_data_range(0, 0, -1, -1);
  for (;;) {
    const int read = text.parse.next_element();
    // Also the way out when the text has no table: the parser's negative code at the end is
    // returned.
    if (read < 0) return read;
    const uint32_t token = text.element.data.element;
    if (text.parse.item_type == SPI_TYPE_TAG && token == (ARRAY_TABLE | ARRAY_START)) break;
  }
  table_exchange exchange;
  if (const int result =
          exchange.load_html_table(text.own_document, text.parse.item_start_x + 1, text.parse.item_start_y, nullptr);
      result < 0)
    return result;
  return array_exchange_to_csv(&exchange, out);
}
