// The width tools the Columns page and the Column Widths dialog share: the
// widths of a table's unspanned columns converted to percentages,
// reapportioned to 100%, completed by a remainder, typed with a default
// unit, and summed up for the summary label.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class sgml_element;

namespace column_widths {

// Each answers 0, or the id of the message the caller shows (unless quiet)
// before it ends the tool: 7041, 7042, 7043, 7055, 7056, 7057.
// `table_width` becomes 100% when it was "(default)" (-1); `changed_width`
// tells so.
int convert_to_percent(std::vector<uint32_t>& widths, uint32_t* table_width, bool* changed_width);
int reapportion(std::vector<uint32_t>& widths, uint32_t* table_width, bool* changed_width);
int add_remainder(std::vector<uint32_t>& widths, int current);

// A typed cell: "(default)" or "(def)" in any case is -1; a bare number gets
// the unit of the Default Units list entry (0 "No Default", 1 pt ... 7 %)
// appended, and `text` is updated. 0, or ERROR_SYNTAX.
int parse_cell(sgml_element& element, std::string* text, int default_unit, uint32_t* word);

// The summary label of a list of widths (span-1 columns; `spanned_width`
// tells whether a spanned column has a width).
std::string summary(sgml_element& element, const std::vector<uint32_t>& widths, bool spanned_width);

// The Columns page keeps at most 126 selected columns; more empty it.
constexpr int MAX_SELECTED_COLUMNS = 126;
bool selection_fits(int count);

}  // namespace column_widths
