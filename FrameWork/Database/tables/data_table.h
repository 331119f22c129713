// `data_table`: a grid of cells built from delimited text (CSV) or from an
// HTML table inside a document. Each cell records where its text lies in
// the source document rather than a copy; texts set later live in the
// table's own pool. Columns can be named from header rows, cells read with
// or without markup, empty cells filled downwards, and the table written
// as an HTML page or as column-aligned text.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class iStream;
class mapped_data;
class oStream;
class progress;
class sgml_access;
class xStringPool;

// Cell flags.
constexpr uint32_t DT_CELL_SPAN_MASK = 0x000000FF;   // column span of an HTML cell (2 to 254)
constexpr uint32_t DT_CELL_SET = 0x00000100;         // the text was set by set_cell
constexpr uint32_t DT_CELL_FILLER = 0x00000300;      // an empty filler cell
constexpr uint32_t DT_CELL_QUOTED = 0x00001000;      // a quoted CSV field
constexpr uint32_t DT_CELL_HTML_DATA = 0x00010000;   // an HTML data (TD) cell

// Column flags.
constexpr uint32_t DT_COLUMN_NOT_NAMED = 0x1;

// Export options: a complete HTML page with a bordered table.
constexpr uint32_t DT_EXPORT_HTML_PAGE = 0x10000;

// The longest text a cell gives.
constexpr int DT_CELL_TEXT_LIMIT = 1048575;

struct dt_column_s {
  char name[256];
  int32_t number;
  int32_t span;
  uint32_t flags;
  int32_t widest;
  uint32_t type;
  char detail[16];
};

struct dt_cell_s {
  uint16_t column;
  uint32_t data_size;    // characters of text
  uint32_t markup_size;  // characters of tags
  int32_t start_column, start_line, end_column, end_line;
  uint32_t flags;
  int32_t string_index;  // text set by set_cell, -1 for none
};

struct dt_export_s {
  int32_t first_row = -1;
  int32_t row_count = 0;
  uint32_t flags = 0;
};

class data_table {
 public:
  data_table();
  ~data_table();
  data_table(const data_table&) = delete;
  data_table& operator=(const data_table&) = delete;

  char title[256] = {};

  // ---- Building (each table is built once) ----
  int create_table_from_csv(mapped_data* document, int* unused, progress* meter);
  int create_table_from_csv(iStream* stream, int* unused, progress* meter);
  int create_table_from_csv(xStringPool* pool, int* unused, progress* meter);
  int create_table_from_html(mapped_data* document, int* unused, int start_column, int start_line);

  // ---- Shape and names ----
  int set_data_row(int row);
  int get_data_row() const { return data_row; }
  int create_column_names(int header_rows);
  int get_column_name(int column, std::string* name);
  int get_column_name(int column, int span, std::string* name);
  int get_column_index(int column, int span);
  int get_rows() const { return row_count; }
  int get_cols() const { return column_count; }
  const std::vector<dt_column_s>& columns() const { return column_table; }

  // ---- Cells ----
  int get_cell(int row, int column, std::string* text);
  // The same into a buffer of `size` bytes (ERROR_OVERFLOW when cut).
  int get_cell(int row, int column, char* text, int size, int* length);
  int get_cell_size(int row, int column, int* size);
  int get_cell_data_size(int row, int column, int* size);
  int get_cell_markup_size(int row, int column, int* size);
  int get_cell_flags(int row, int column, uint32_t* flags);
  int get_cell_no_markup(int row, int column, std::string* text);
  // Doubled quotes made single, a lone quote ending the text: the length.
  static int get_cell_copy_quoted_string(const char* source, std::string* destination);
  int set_cell(int row, int column, const char* text, int length = -1);
  int fill_column(int column, int first_row, int end_row = -1);

  // ---- Export ----
  int export_table_html(const char* file_name, const dt_export_s* options, progress* meter);
  int export_table_html(oStream* out, const dt_export_s* options, progress* meter);
  int export_table_text(const char* file_name, const dt_export_s* options, progress* meter);
  int export_table_text(oStream* out, const dt_export_s* options, progress* meter);
  int export_table_html_row(oStream* out, int row);
  int export_table_text_row(oStream* out, int row);
  int dump_col_array();

 private:
  int build_from_csv_lines(progress* meter);
  int add_csv_record(struct csv_record_lines* lines);
  int add_html_cells(int start_column, int start_line);
  int normalise();
  void add_column_records(int count);
  dt_cell_s* cell_at(int row, int column);
  int text_positions(std::vector<int>* positions);
  int text_row(int row, const std::vector<int>& positions, std::string* line);
  int html_row(int row, std::string* out);
  int write(oStream* out, const std::string& text);
  sgml_access* parser();
  // The text of one line of the source, kept while the document does not
  // change: the cells of a row are read from it one after another.
  const std::string* source_line(int line, int* result);

  std::unique_ptr<mapped_data> own_document;
  mapped_data* document = nullptr;
  uint32_t flags = 0;
  // Built from CSV: the cells hold plain text, which the HTML export escapes.
  bool csv_cells = false;
  int column_count = 0;
  int row_count = 0;
  int data_row = 0;
  std::vector<dt_column_s> column_table;
  std::vector<dt_cell_s> cells;
  std::vector<int> row_starts;  // while building: the first cell of each row
  std::vector<std::string> set_texts;
  std::unique_ptr<sgml_access> cell_parser;
  int cached_line = -1;
  int32_t cached_change = 0;
  uint32_t cached_edits = 0;
  std::string cached_text;
  std::vector<char> line_buffer;
};
