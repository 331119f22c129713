// Custom quick-key sheets: "<view name>.xds" from the user's "Quick Keys"
// folder, else the program's templates, read row by row with every dropped
// row logged.
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Frame/frame/quick_keys_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/files/file_path.h"

using namespace quick_keys_detail;

namespace {

// Builds a view's custom quick-key entries from a sheet. load_custom_items picks the sheet,
// sheet_rows turns its cells into plain texts, and load_rows checks the rows, appends the usable
// ones and sorts the list at the end. Because the texts are copied out first, load_rows needs no
// sheet object, only a table of strings. One load_report travels through the load, so the log gets
// its error heading once, whichever row complains first.
constexpr int HEADING_ROWS = 4;
constexpr int COLUMNS = 10;

// The cells of the sheet's first ten columns as texts.
std::vector<std::vector<std::string>> sheet_rows(const data_sheet& sheet) {
  std::vector<std::vector<std::string>> rows(static_cast<size_t>(sheet.row_count));
  for (int row = 0; row < sheet.row_count; ++row)
    for (int column = 0; column < COLUMNS; ++column) {
      // Columns the sheet lacks and cells without text become "", so each row comes out ten cells
      // long: a sheet of seven columns gets blanks at indexes 7 to 9.
      const char* text = column < sheet.column_count ? sheet.get_cell_text(row, column) : nullptr;
      rows[static_cast<size_t>(row)].push_back(text ? text : "");
    }
  return rows;
}

}  // namespace

int quick_keys::load_custom_items() {
  // 1. The user's sheet, else the program's template.
  const std::string file_name = std::string(view_name) + ".xds";
  char folder[4096] = {};
  std::string path;
  // This stays the result when no user folder is found and the import below is skipped.
  int result = ERROR_EOD;
  if (file::get_application_data_path(folder, 0) >= 0) {
    path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += "Quick Keys/" + file_name;
  }
  data_sheet sheet;
  if (!path.empty()) result = sheet.import_from_xml(path.c_str(), 0);
  // A failure whose low 20 bits equal 32 does not fall back to the template; it is returned to the
  // caller below.
  if (result < 0 && (result & 0xFFFFF) != 32) {
    path = support::program_folder() + "Templates/Quick Keys/" + file_name;
    data_sheet from_template;
    result = from_template.import_from_xml(path.c_str(), 0);
    if (result < 0) return result;
    return load_rows(sheet_rows(from_template), path);
  }
  if (result < 0) return result;
  return load_rows(sheet_rows(sheet), path);
}

int quick_keys::load_rows(const std::vector<std::vector<std::string>>& rows, const std::string& path) {
  load_report report;
  report.path = path;
  report.always = true;
  // Writes the heading just before the first complaint. The format must take the cell's text first
  // and the row number second.
  auto error_line = [&](const char* format, const char* cell, int row) {
    if (!report.headed) {
      support::log_print("Quick Key Loader Errors for '%s': %s", view_name, path.c_str());
      report.headed = true;
    }
    support::log_print(format, cell, row);
  };
  // 2.
  const int row_count = static_cast<int>(rows.size());
  if (row_count <= HEADING_ROWS) {
    support::log_print("Quick Keys Loaded for '%s': %s", view_name, path.c_str());
    return 0;
  }
  // 3. One entry per data row.
  auto cell = [&](int row, int column) {
    const std::vector<std::string>& cells = rows[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)].c_str() : "";
  };
  for (int row = HEADING_ROWS; row < row_count; ++row) {
    const char* key = cell(row, 0);
    // A row whose first cell is blank or starts with ';' is not data and is passed over.
    if (key[0] == 0 || key[0] == ';') continue;
    // Starts zeroed, so a row with an empty file type cell keeps zero codes.
    quick_key_s entry{};
    std::string key_text;
    entry.KeyID = find_key_function(key, &key_text);
    if (entry.KeyID == 0) {
      // Rows count from 1 in the log: index 4, the first data row, is reported as row 5.
      error_line("  Key function '%s' not defined row %d", key, row + 1);
      continue;
    }
    const char* types = cell(row, 1);
    if (types[0] && translate_file_types(types, entry.FileTypeCodes) < 0) {
      error_line("  File Type '%s' not defined row %d", types, row + 1);
      continue;
    }
    copy_field(entry.ChordADisplay, cell(row, 2));
    entry.ChordAKey = chord_key(cell(row, 3));
    copy_field(entry.ChordBDisplay, cell(row, 4));
    entry.ChordBKey = chord_key(cell(row, 5));
    const char* function = cell(row, 6);
    int function_position = menu_static::find_function(function, &entry.FunctionID, nullptr);
    if (function_position < 0) {
      error_line("  Mapped function '%s' not defined row %d", function, row + 1);
      continue;
    }
    copy_class_data(entry.ClassData, cell(row, 7));
    copy_field(entry.Group, cell(row, 8));
    copy_field(entry.Description, cell(row, 9));
    copy_field(entry.Source, "Custom");
    if (entry.KeyID == 0 || entry.FunctionID == 0) continue;
    int result = append(entry);
    // A failed append ends the load at once; rows appended earlier stay, but the sort is not
    // reached.
    if (result < 0) return result;
    set_key_text(function_position, key_text.c_str(), entry, &report);
  }
  // 4.
  if (!report.headed) support::log_print("Quick Keys Loaded for '%s': %s", view_name, path.c_str());
  return sort_list();
}

