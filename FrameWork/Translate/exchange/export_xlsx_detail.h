// What the workbook writer's sources share: the fixed XML fragments (string
// table 9001 to 9052 and the three XML resources) and the small text helpers
// every part uses.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/documents/data_sheet.h"

namespace xlsx_detail {

// The fixed fragments by string id (9001 to 9052); null for an unused id.
const char* text(int id);
// The resources "XLSX_DEF_RELS_FILE", "XLSX_DEF_THEME_FILE", "XLSX_TMP_STYLES".
const char* resource(const char* name);

constexpr int XML_DECLARATION_LENGTH = 57;

// "<?xml ... standalone="yes"?>" and CR LF.
void begin_part(std::string* pool);
// printf into the pool.
void append_format(std::string* pool, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Text as XML character data: & < > as entities, and quotation marks too
// when `attribute`; control characters other than CR and LF as a blank.
void append_escaped(std::string* pool, const char* text, size_t length, bool attribute);
inline void append_escaped(std::string* pool, const std::string& text, bool attribute) {
  append_escaped(pool, text.data(), text.size(), attribute);
}
// Column letters of a 0-based column: 0 "A", 25 "Z", 26 "AA".
std::string column_letters(int column);
// "B2" for row 1, column 1 (both from 0).
std::string cell_address(int row, int column);
// The word-space characters of the writer: blank, tab, CR, LF, FF, BS.
inline bool is_word_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; }
// The text without leading and trailing word spaces.
std::string trim_padding(const char* text);
// Each byte sequence that is not UTF-8 becomes "?".
std::string valid_utf8(const std::string& text);
void append_utf8(std::string* pool, uint32_t code);
// Whether a number cell's trimmed text is written as a number, and its value.
bool passes_currency_test(const std::string& text);
std::string number_value(const std::string& text);
// ASCII case-insensitive equality.
bool equal_ignoring_case(const char* a, const char* b);

// Cell kinds (the low four bits of a cell's flags) the writer tells apart.
constexpr int KIND_TEXT = 0;
constexpr int KIND_LIST_BOX = 7;
constexpr int KIND_HTML = 13;
constexpr int KIND_NUMBER = 14;
inline int cell_kind(const ds_cell_s& cell) { return static_cast<int>(cell.flags & 0xF); }
inline bool is_percentage(const ds_cell_s& cell) { return (cell.flags >> 24 & 0xF) == 1; }

// Calls visit(row, column, cell) for every cell that exists, row by row and
// column by column; a negative result of visit ends the walk and is returned.
template <typename Visit>
int for_each_cell(const data_sheet* sheet, Visit visit) {
  for (int row = 0; row < sheet->row_count; ++row) {
    for (int column = 0; column < sheet->column_count; ++column) {
      if (sheet->get_map_position(row, column) == -1) continue;
      ds_cell_s cell;
      int result = sheet->get_cell_record(row, column, &cell);
      if (result < 0) return result;
      if (result > 0) continue;
      if ((result = visit(row, column, cell)) < 0) return result;
    }
  }
  return 0;
}

// Field `field` of a cell's attribute text; empty without one.
std::string attribute_field(const ds_cell_s& cell, int field);

}  // namespace xlsx_detail
