// The lists of the function dialog: the search over the function index, the
// walk from category to sub-category to function in the lookup sheet, and
// the text a chosen function inserts.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/strings/xstring_list.h"
#include "FrameWork/Tools/script_tools/script_tools.h"

namespace {

// Answers the dialog's questions about the sheet and the index without keeping any state. The
// three list functions give sheet rows, each taking a row found by the one before, while the
// search gives positions in the index. They rely on the sheet's order, in which a category row is
// followed by its sub-categories and each of those by its functions.
constexpr size_t SCRIPT_OUTPUT_LIMIT = 256;

// The first call, without a buffer, asks for the length; the second fills a buffer one longer, for
// the closing zero. Empty and failed reads both give an empty string.
std::string script_list_cell(const data_sheet* sheet, int row, int column) {
  const int length = sheet->get_cell_text(row, column, nullptr, 0);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (sheet->get_cell_text(row, column, text.data(), length + 1) < 0) return std::string();
  text.resize(std::strlen(text.c_str()));
  return text;
}

bool script_list_has(const data_sheet* sheet, int row, int column) {
  return row >= 0 && row < sheet->row_count && sheet->get_cell_text(row, column, nullptr, 0) > 0;
}

// Up to three words of a search text, cut at word spaces.
std::vector<std::string> script_search_words(const char* text) {
  std::vector<std::string> words;
  std::string word;
  // The closing zero counts as a separator, so the last word is stored before the loop ends. "find
  // cell in row" gives "find", "cell" and "in"; the fourth word is ignored.
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == '\t' || *p == 0) {
      if (!word.empty() && words.size() < 3) words.push_back(word);
      word.clear();
      if (*p == 0) break;
    } else {
      word.push_back(*p);
    }
  }
  return words;
}

}  // namespace

std::vector<int> script_tools::search_functions(const script_function_index& index, const char* text,
                                                bool* search_mode) {
  std::vector<int> found;
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  // Set before the early returns: one or two characters already count as a search, though they
  // find nothing.
  if (search_mode != nullptr) *search_mode = length != 0;
  if (length == 0) return found;
  // A leading star lists the whole index, whatever follows it.
  if (text[0] == '*') {
    for (size_t i = 0; i < index.entries.size(); ++i) found.push_back(static_cast<int>(i));
    return found;
  }
  if (length <= 2) return found;
  const std::vector<std::string> words = script_search_words(text);
  // A text of three or more blanks gets this far without a word; the loop below would then match
  // every entry.
  if (words.empty()) return found;
  for (size_t i = 0; i < index.entries.size(); ++i) {
    const script_function_entry_s& e = index.entries[i];
    // Words never hold a tab, so no match can run from the name into the description.
    const std::string haystack = std::string(e.name ? e.name : "") + "\t" + (e.description ? e.description : "");
    bool all = true;
    for (const std::string& w : words)
      if (xString::scan_nc(haystack.c_str(), w.c_str()) < 0) {
        all = false;
        break;
      }
    if (all) found.push_back(static_cast<int>(i));
  }
  return found;
}

int script_tools::find_level_a(const data_sheet* sheet) {
  if (sheet == nullptr) return -1;
  for (int row = 0; row < sheet->row_count; ++row)
    for (int column = 0; column < sheet->column_count; ++column)
      if (script_list_cell(sheet, row, column) == "Level A") return row;
  return -1;
}

std::vector<int> script_tools::list_categories(const data_sheet* sheet, int level_a_row) {
  std::vector<int> rows;
  if (sheet == nullptr || level_a_row < 0) return rows;
  for (int row = level_a_row + 1; row < sheet->row_count; ++row)
    if (script_list_has(sheet, row, SCRIPT_COLUMN_CATEGORY)) rows.push_back(row);
  return rows;
}

std::vector<int> script_tools::list_sub_categories(const data_sheet* sheet, int category_row) {
  std::vector<int> rows;
  if (sheet == nullptr || category_row < 0) return rows;
  for (int row = category_row + 1; row < sheet->row_count; ++row) {
    // The next category ends the walk, so its sub-categories are not taken for this one's.
    if (script_list_has(sheet, row, SCRIPT_COLUMN_CATEGORY)) break;
    if (script_list_has(sheet, row, SCRIPT_COLUMN_SUB_CATEGORY)) rows.push_back(row);
  }
  return rows;
}

std::vector<int> script_tools::list_functions(const data_sheet* sheet, int sub_category_row) {
  std::vector<int> rows;
  if (sheet == nullptr || sub_category_row < 0) return rows;
  // A category row ends the list too, as it has no function. With sub-categories in rows 6 and 9
  // and functions in 7 and 8, row 6 gives 7 and 8.
  for (int row = sub_category_row + 1; row < sheet->row_count; ++row) {
    if (script_list_has(sheet, row, SCRIPT_COLUMN_SUB_CATEGORY) || !script_list_has(sheet, row, SCRIPT_COLUMN_FUNCTION))
      break;
    rows.push_back(row);
  }
  return rows;
}

std::string script_tools::function_output(const data_sheet* sheet, int row, bool add_parameters) {
  if (sheet == nullptr) return std::string();
  std::string out = script_list_cell(sheet, row, SCRIPT_COLUMN_FUNCTION);
  if (add_parameters) {
    const std::string syntax = script_list_cell(sheet, row, SCRIPT_COLUMN_SYNTAX);
    // The syntax is taken from its bracket on, without the blank before it: "Abs" with "Abs ( )"
    // gives "Abs( )". Without a bracket the bare name stays.
    if (const size_t open = syntax.find('('); open != std::string::npos) out += syntax.substr(open);
  }
  if (out.size() > SCRIPT_OUTPUT_LIMIT) out.resize(SCRIPT_OUTPUT_LIMIT);
  return out;
}
