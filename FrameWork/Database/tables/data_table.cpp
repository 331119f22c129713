// Building data tables: CSV lines split into cells with their positions in
// the line, HTML tables walked with the SGML tokenizer, and the cell table
// normalised to exactly rows x columns.
#include "FrameWork/Database/tables/data_table.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/strings/csv_string.h"

namespace {

// Turns CSV text or an HTML table into a flat list of cells that record where their text lies in
// the document, not the text itself. Each CSV entry point sets `document`, directly or after
// copying its input into own_document, and build_from_csv_lines reads it record by record. The
// HTML path walks tags instead and fills the same cells, row starts and counts. Both finish in
// normalise, which pads short rows and drops row_starts, since a cell's index then follows from
// its row and column.
constexpr uint32_t TABLE_BUILT = 0x1;
// Documents longer than this have their cell table sized once.
constexpr int PRESIZE_LINES = 500;

// The HTML elements and the attribute the builder reads.
constexpr uint32_t TAG_START = 0x10000000u, TAG_END = 0x20000000u;
constexpr uint32_t ELEMENT_TABLE = 0x6D, ELEMENT_TD = 0x6F, ELEMENT_TH = 0x73, ELEMENT_TR = 0x77;
constexpr uint32_t ATTRIBUTE_COLSPAN = 0x30000089u;

bool is_word_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; }

bool blank_line(const char* text, int length) {
  for (int i = 0; i < length; ++i)
    if (!is_word_space(text[i])) return false;
  return true;
}

// Calls the meter only when the whole percentage changes: 250 of 1000 gives 25, and 251 gives 25
// again and is not sent. Without a meter, or with a total of zero, nothing is divided or reported.
// A negative answer from the meter makes build_from_csv_lines stop.
int report_progress(progress* meter, int64_t done, int64_t total, int* last) {
  if (meter == nullptr || total <= 0) return 0;
  const int percent = static_cast<int>(done * 100 / total);
  if (percent == *last) return 0;
  *last = percent;
  return progress_seam::update(meter, percent);
}

dt_cell_s empty_cell(int column) {
  dt_cell_s cell{};
  cell.column = static_cast<uint16_t>(column);
  cell.string_index = -1;
  return cell;
}

}  // namespace

data_table::data_table() = default;

data_table::~data_table() {
  // The parser was set up on the document, so it goes before the document is closed. Only a
  // document made here is closed; one passed in by the caller stays the caller's.
  cell_parser.reset();
  if (own_document) own_document->map_close();
}

// ---- CSV ----

int data_table::create_table_from_csv(mapped_data* source, int*, progress* meter) {
  // One object takes one build. `document` stays set even when the build after it fails, so a
  // later call is refused as well.
  if (document != nullptr || (flags & TABLE_BUILT)) {
    mb::internal("data_table::create_table_from_csv", 1, -1);
    return ERROR_CONDITION;
  }
  if (source == nullptr) return ERROR_PARAMETER;
  document = source;
  return build_from_csv_lines(meter);
}

int data_table::create_table_from_csv(iStream* stream, int*, progress* meter) {
  if (document != nullptr || (flags & TABLE_BUILT)) {
    mb::internal("data_table::create_table_from_csv", 1, -1);
    return ERROR_CONDITION;
  }
  if (stream == nullptr) return ERROR_PARAMETER;
  own_document = std::make_unique<mapped_data>();
  int result = own_document->map_new(MD_MAP_SILENT, 0, 0);
  if (result < 0) return result;
  std::vector<char> line(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 1);
  for (int number = 0;; ++number) {
    // Passed by pointer, so the full capacity is set again before each line.
    int size = MD_MAX_LINE_LENGTH;
    result = stream->read_line(line.data(), &size);
    if (result < 0) break;
    if ((result = own_document->insert_line(number, line.data())) < 0) return result;
  }
  document = own_document.get();
  return build_from_csv_lines(meter);
}

int data_table::create_table_from_csv(xStringPool* pool, int*, progress* meter) {
  if (document != nullptr || (flags & TABLE_BUILT)) {
    mb::internal("data_table::create_table_from_csv", 1, -1);
    return ERROR_CONDITION;
  }
  if (pool == nullptr) return ERROR_PARAMETER;
  own_document = std::make_unique<mapped_data>();
  int result = own_document->map_new(MD_MAP_SILENT, 0, 0);
  if (result < 0) return result;
  const int size = pool->get_pool_size();
  const char* text = size > 0 ? pool->get_string_pointer(0) : "";
  // The pool's text split at its line ends (CR LF, LF or CR), a line at a
  // time; a NUL inside the text ends a line's text as it ends the line.
  std::string line;
  int number = 0;
  for (int i = 0; i <= size;) {
    int end = i;
    while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
    line.assign(text + i, static_cast<size_t>(end - i));
    // The last piece counts only if it holds text: "a\nb" and "a\nb\n" both give two lines, while
    // the empty line inside "a\n\nb" is kept and takes a line number.
    if (end < size || !line.empty()) {
      if ((result = own_document->insert_line(number++, line.c_str())) < 0) return result;
    }
    if (end >= size) break;
    i = end + (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1);
  }
  document = own_document.get();
  return build_from_csv_lines(meter);
}

// One CSV record being read: its first line, and the lines a quoted field
// that runs past a line end has joined to it (with "\n" between them).
struct csv_record_lines {
  mapped_data* document = nullptr;
  std::vector<char>* buffer = nullptr;
  int first_line = 0;
  int next_line = 0;  // the first line not yet read
  int total_lines = 0;
  int error = 0;      // a read error met while joining
  std::string text;
  std::vector<int> starts;  // where each joined line starts in the text

  // Appends up to the first NUL, whatever length the document reports. On failure the text is
  // unchanged, which join_next_line relies on when it takes back its own additions.
  int read(int number) {
    int length = 0;
    const int result = document->read_line(number, buffer->data(), &length);
    if (result < 0) return result;
    text.append(buffer->data(), std::strlen(buffer->data()));
    return 0;
  }
  // A position of the record as a column and line of the document.
  void locate(int offset, int* column, int* line) const {
    // Finds the last line start that is not after the offset. For the lines a,"b and c",d the
    // joined text has starts 0 and 5, so offset 8 (the d) gives index 1: the line after
    // first_line, column 3.
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    const int index = static_cast<int>(after - starts.begin()) - 1;
    *line = first_line + index;
    *column = offset - starts[static_cast<size_t>(index)];
  }
};

// Called by the reader when the record ends inside a quoted field: the
// next line joins the record.
static int join_next_line(csvString* reader, int end) {
  auto* lines = static_cast<csv_record_lines*>(reader->supplement_document);
  // The quoted field is still open at the end of the document. `error` stays 0 here, so the record
  // is kept with the fields read so far instead of failing the build.
  if (lines->next_line >= lines->total_lines) return ERROR_EOD;
  lines->text += '\n';
  lines->starts.push_back(static_cast<int>(lines->text.size()));
  if (const int result = lines->read(lines->next_line); result < 0) {
    lines->error = result;
    // Takes back the "\n" and the line start added above, so text and starts again describe only
    // the lines really read.
    lines->text.pop_back();
    lines->starts.pop_back();
    return result;
  }
  ++lines->next_line;
  ++reader->supplement_lines_added;
  // Appending may have moved the string's storage, so the reader gets the new pointer. Offsets it
  // already holds stay right, because text is only added at the end.
  reader->record = lines->text.data();
  return end;
}

int data_table::build_from_csv_lines(progress* meter) {
  const int lines = document->get_total_lines();
  std::vector<char> line(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2);
  csv_record_lines record;
  record.document = document;
  record.buffer = &line;
  record.total_lines = lines;
  int last_percent = -1;
  // The step is not always one: next_line has moved past every line that quoted fields joined to
  // the record.
  for (int number = 0; number < lines;) {
    record.first_line = number;
    record.next_line = number + 1;
    record.text.clear();
    record.starts.assign(1, 0);
    int result = record.read(number);
    if (result < 0) return result;
    if ((result = add_csv_record(&record)) < 0) return result;
    number = record.next_line;
    // Long documents: the cell table sized once, to lines x the columns
    // seen so far, when the first row is known.
    if (lines > PRESIZE_LINES && row_count == 1 && cells.capacity() < static_cast<size_t>(lines) * column_table.size())
      cells.reserve(static_cast<size_t>(lines) * column_table.size());
    if ((result = report_progress(meter, number, lines, &last_percent)) < 0) return result;
  }
  // A column record was added for each new column met, so the size of the column table is the
  // width of the widest row.
  column_count = static_cast<int>(column_table.size());
  flags |= TABLE_BUILT;
  csv_cells = true;
  return normalise();
}

int data_table::add_csv_record(csv_record_lines* lines) {
  const int length = static_cast<int>(lines->text.size());
  // Blank records give no row, so row numbers can fall behind the document's line numbers.
  if (length == 0 || blank_line(lines->text.data(), length)) return 0;
  csvString reader;
  reader.set_record(lines->text.data());
  reader.supplement = &join_next_line;
  reader.supplement_document = lines;
  int column = 0;
  const size_t first = cells.size();
  for (;; ++column) {
    // Called without a buffer, since only the field's position and flags are wanted; these are
    // read right after it. A negative result ends the record, whether the fields ran out or a
    // joined line could not be read.
    if (reader.get_field(nullptr, 0) < 0) break;
    int start = 0, end = 0;
    uint32_t field_flags = 0;
    reader.get_field_pos(&start, &end);
    reader.get_field_flags(&field_flags);
    // dt_cell_s holds the column in 16 bits, so 65535 is the last column that fits.
    if (column > 0xFFFF) return ERROR_OVERFLOW;
    dt_cell_s cell = empty_cell(column);
    // Measured in the joined text, so a line end inside a quoted field counts as one character.
    cell.data_size = static_cast<uint32_t>(end - start);
    lines->locate(start, &cell.start_column, &cell.start_line);
    lines->locate(end, &cell.end_column, &cell.end_line);
    if (field_flags & CSV_FIELD_QUOTED) cell.flags |= DT_CELL_QUOTED;
    cells.push_back(cell);
    if (column >= static_cast<int>(column_table.size())) add_column_records(column + 1);
    // Taken only after add_column_records, whose push_back may move the column table.
    dt_column_s& record = column_table[static_cast<size_t>(column)];
    record.widest = std::max(record.widest, end - start);
  }
  // Tells a failed read apart from the normal end of the fields, which also leaves the loop
  // through a negative result.
  if (lines->error < 0) return lines->error;
  if (cells.size() == first) return 0;
  row_starts.push_back(static_cast<int>(first));
  ++row_count;
  return 0;
}

// Tops the table up to `count` records and leaves existing ones as they are, so it can be called
// again with the same or a smaller count.
void data_table::add_column_records(int count) {
  while (static_cast<int>(column_table.size()) < count) {
    dt_column_s record{};
    std::strcpy(record.name, "(no label)");
    record.number = static_cast<int>(column_table.size());
    record.flags = DT_COLUMN_NOT_NAMED;
    column_table.push_back(record);
  }
}

// ---- HTML ----

int data_table::create_table_from_html(mapped_data* source, int*, int start_column, int start_line) {
  if (document != nullptr || (flags & TABLE_BUILT)) {
    mb::internal("data_table::create_table_from_csv", 1, -1);
    return ERROR_CONDITION;
  }
  if (source == nullptr) return ERROR_PARAMETER;
  document = source;
  int result = add_html_cells(start_column, start_line);
  if (result < 0) return result;
  // The HTML walk counts columns without making their records, so they are all added here, once
  // the widest row is known.
  add_column_records(column_count);
  flags |= TABLE_BUILT;
  return normalise();
}

// Reads the first table found from the start position on. `open` points into `cells`, so no cell
// may be added while it is set: close_cell clears it before a push_back can move the vector. Tags
// and text met while no cell is open are passed over.
int data_table::add_html_cells(int start_column, int start_line) {
  sgml_access* access = parser();
  if (access == nullptr) return ERROR_MEMORY;
  int result = access->parse.set_data_range(std::max(start_column, 0), std::max(start_line, 0), -1, -1);
  if (result < 0) return result;
  sgml_parse& parse = access->parse;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();

  bool in_table = false, row_open = false;
  int depth = 0;                  // tables nested inside the one read
  dt_cell_s* open = nullptr;      // the cell whose text is being read
  int span = 1;
  size_t row_first = 0;
  int column = 0;
  auto close_cell = [&]() {
    if (open == nullptr) return;
    open->end_column = parse.item_start_x;
    open->end_line = parse.item_start_y;
    // Copied before the pushes below, which may move the cells and leave the old pointer dangling.
    const dt_cell_s closed = *open;
    open = nullptr;
    // A colspan of 3 on a cell at column 0 adds fillers at columns 1 and 2, so the next cell gets
    // column 3. The fillers are empty and sit where the spanning cell ends.
    for (int extra = 1; extra < span; ++extra) {
      dt_cell_s filler = empty_cell(column++);
      filler.flags = DT_CELL_FILLER;
      filler.start_column = filler.end_column = closed.end_column;
      filler.start_line = filler.end_line = closed.end_line;
      cells.push_back(filler);
    }
    span = 1;
  };
  auto close_row = [&]() {
    close_cell();
    // A row without cells is not counted. Closing twice does no harm, as after an end tag followed
    // by the next start tag, because row_open is already false.
    if (row_open && cells.size() > row_first) {
      row_starts.push_back(static_cast<int>(row_first));
      ++row_count;
      column_count = std::max(column_count, column);
    }
    row_open = false;
  };
  while ((result = parse.next_item(buffer, size)) == 0) {
    if (parse.item_type != SPI_TYPE_TAG) {
      if (open != nullptr) open->data_size += static_cast<uint32_t>(parse.item_length);
      continue;
    }
    const uint32_t token = access->element.data.element;
    // The top four bits tell a start tag from an end tag and the rest name the element: 0x1000006D
    // is the start of a table.
    const uint32_t kind = token & 0xF0000000u, element = token & 0x0FFFFFFFu;
    if (!in_table) {
      if (kind == TAG_START && element == ELEMENT_TABLE) in_table = true;
      continue;
    }
    if (element == ELEMENT_TABLE && depth > 0) {
      // A table inside a cell is that cell's text.
      depth += kind == TAG_START ? 1 : kind == TAG_END ? -1 : 0;
      if (open != nullptr) open->markup_size += static_cast<uint32_t>(parse.item_length);
      continue;
    }
    if (depth > 0 || (kind != TAG_START && kind != TAG_END)) {
      if (open != nullptr) open->markup_size += static_cast<uint32_t>(parse.item_length);
      continue;
    }
    if (element == ELEMENT_TABLE) {
      if (kind == TAG_START) {
        // From here until depth is back at 0, row and cell tags of the inner table count as markup
        // of the outer cell and do not end it.
        ++depth;
        if (open != nullptr) open->markup_size += static_cast<uint32_t>(parse.item_length);
        continue;
      }
      break;  // the end of the table
    }
    if (element == ELEMENT_TR) {
      // Start and end tags both close the current row, so a row whose end tag is left out ends at
      // the next one.
      close_row();
      if (kind == TAG_START) {
        row_open = true;
        row_first = cells.size();
        column = 0;
      }
      continue;
    }
    if (element == ELEMENT_TD || element == ELEMENT_TH) {
      // A new cell closes the one before it, so cell end tags may be left out too.
      close_cell();
      if (kind == TAG_END) continue;
      if (!row_open) {  // a cell outside any row starts one
        row_open = true;
        row_first = cells.size();
        column = 0;
      }
      if (column > 0xFFFF) return ERROR_OVERFLOW;
      dt_cell_s cell = empty_cell(column++);
      cell.start_column = parse.item_start_x;
      cell.start_line = parse.item_start_y;
      cell.markup_size = static_cast<uint32_t>(parse.item_length);
      if (element == ELEMENT_TD) cell.flags |= DT_CELL_HTML_DATA;
      int colspan = 1;
      if (sgml_element::get_parameter(&access->element.data, ATTRIBUTE_COLSPAN, &colspan) >= 0 && colspan >= 2 &&
          colspan <= 254) {
        // The span is kept in the low eight bits of the flags, and in `span` until close_cell adds
        // the fillers. Values outside 2 to 254 are ignored and the cell takes one column.
        cell.flags |= static_cast<uint32_t>(colspan);
        span = colspan;
      }
      cells.push_back(cell);
      open = &cells.back();
      continue;
    }
    if (open != nullptr) open->markup_size += static_cast<uint32_t>(parse.item_length);
  }
  // Saves the last row when the table's end tag came, or the input ended, before the row was
  // closed.
  close_row();
  // Only codes from 0xC0000000 up are passed on as errors. Other negative codes just end the walk,
  // and the rows read so far are kept.
  if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
  return 0;
}

// Made on first use and then kept. It is stored only after setup succeeds, so a failed attempt
// leaves nothing behind and gives null, which add_html_cells reports as ERROR_MEMORY.
sgml_access* data_table::parser() {
  if (cell_parser) return cell_parser.get();
  auto made = std::make_unique<sgml_access>();
  if (made->setup(document, -1, -1, -1, -1) < 0) return nullptr;
  cell_parser = std::move(made);
  return cell_parser.get();
}

// ---- Normalising ----

int data_table::normalise() {
  // A table whose rows all hold every column in order stays as it is.
  bool complete = cells.size() == static_cast<size_t>(row_count) * static_cast<size_t>(column_count);
  for (int row = 0; complete && row < row_count; ++row)
    complete = row_starts[static_cast<size_t>(row)] == row * column_count;
  if (complete) {
    // With no columns there are no cells either, so the loop does not run and the remainder by
    // zero is not reached.
    for (size_t i = 0; complete && i < cells.size(); ++i) complete = cells[i].column == i % static_cast<size_t>(column_count);
  }
  if (complete) {
    row_starts.clear();
    row_starts.shrink_to_fit();
    return 0;
  }
  // Rows of 3 and 1 cells start at 0 and 3. The copy keeps the first row, then takes the single
  // cell and adds fillers for columns 1 and 2, giving 6 cells. The cell at row r and column c is
  // then at r * column_count + c.
  std::vector<dt_cell_s> table;
  table.reserve(static_cast<size_t>(row_count) * static_cast<size_t>(column_count));
  for (int row = 0; row < row_count; ++row) {
    const size_t first = static_cast<size_t>(row_starts[static_cast<size_t>(row)]);
    // A row ends where the next one starts; the last row ends with the cells.
    const size_t end = row + 1 < row_count ? static_cast<size_t>(row_starts[static_cast<size_t>(row) + 1]) : cells.size();
    int column = 0;
    for (size_t i = first; i < end && column < column_count && cells[i].column == column; ++i, ++column)
      table.push_back(cells[i]);
    const dt_cell_s& last = end > first ? cells[end - 1] : empty_cell(0);
    for (; column < column_count; ++column) {
      dt_cell_s filler = empty_cell(column);
      // Fillers are empty and placed at the end of the row's last cell, so they still point to a
      // place in the document.
      filler.flags = DT_CELL_FILLER;
      filler.start_column = filler.end_column = last.end_column;
      filler.start_line = filler.end_line = last.end_line;
      table.push_back(filler);
    }
  }
  cells.swap(table);
  row_starts.clear();
  row_starts.shrink_to_fit();
  return 0;
}
