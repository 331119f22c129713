// The function lookup table of the function picker: read from the XML
// sheet beside the help files, pruned to the functions the script engine
// knows, and indexed by name.
#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Tools/script_tools/insert_func_page.h"
#include "FrameWork/Tools/script_tools/script_tools.h"

namespace {

std::string script_table_cell(const data_sheet* sheet, int row, int column) {
  const int length = sheet->get_cell_text(row, column, nullptr, 0);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (sheet->get_cell_text(row, column, text.data(), length + 1) < 0) return std::string();
  text.resize(std::strlen(text.c_str()));
  return text;
}

bool script_table_has(const data_sheet* sheet, int row, int column) {
  return row < sheet->row_count && sheet->get_cell_text(row, column, nullptr, 0) > 0;
}

void script_table_keep_page(dialog_page*) {}

int script_table_known(const char* name) { return script::is_sctipt_api_function(name); }

// One pruning pass: the rows `drop` asks for go, the walk staying on the
// row that moved up.
template <typename F>
int script_table_pass(data_sheet* sheet, F drop) {
  for (int row = SCRIPT_TABLE_FIRST_ROW; row < sheet->row_count;) {
    if (!drop(row)) {
      ++row;
      continue;
    }
    if (const int rc = sheet->row_delete_rows(row, row + 1); rc < 0) return rc;
  }
  return 0;
}

}  // namespace

std::string& script_tools::help_folder() {
  static std::string folder;
  return folder;
}

int script_tools::prune_function_table(data_sheet* sheet, int (*known)(const char*)) {
  if (sheet == nullptr) return ERROR_PARAMETER;
  if (known == nullptr) {
    // The engine's names are frozen on the first script run; a table read
    // before it would otherwise lose every function.
    script_name_table* names = script_name_table::process();
    if (!names->is_built()) {
      if (const int rc = names->build(); rc < 0) return rc;
    }
    known = script_table_known;
  }
  // (a) Functions the engine does not know.
  int rc = script_table_pass(sheet, [&](int row) {
    const std::string name = script_table_cell(sheet, row, SCRIPT_COLUMN_FUNCTION);
    return !name.empty() && known(name.c_str()) == 0;
  });
  // (b) Sub-categories left with no function.
  if (rc >= 0)
    rc = script_table_pass(sheet, [&](int row) {
      if (!script_table_has(sheet, row, SCRIPT_COLUMN_SUB_CATEGORY)) return false;
      const int next = row + 1;
      return next >= sheet->row_count || script_table_has(sheet, next, SCRIPT_COLUMN_CATEGORY) ||
             script_table_has(sheet, next, SCRIPT_COLUMN_SUB_CATEGORY);
    });
  // (c) Categories left with nothing.
  if (rc >= 0)
    rc = script_table_pass(sheet, [&](int row) {
      if (!script_table_has(sheet, row, SCRIPT_COLUMN_CATEGORY)) return false;
      const int next = row + 1;
      return next >= sheet->row_count || script_table_has(sheet, next, SCRIPT_COLUMN_CATEGORY);
    });
  return rc < 0 ? rc : 0;
}

int script_tools::load_function_table(const char* file_name, data_sheet* sheet) {
  if (file_name == nullptr || sheet == nullptr) return ERROR_PARAMETER;
  if (const int rc = sheet->import_from_xml(file_name, 0); rc < 0) return rc;
  return prune_function_table(sheet);
}

int script_tools::build_function_index(data_sheet* sheet, script_function_index* index) {
  if (sheet == nullptr || index == nullptr) return ERROR_PARAMETER;
  index->names.clear();
  index->descriptions.clear();
  index->entries.clear();
  std::vector<int> rows;
  for (int row = SCRIPT_TABLE_FIRST_ROW; row < sheet->row_count; ++row) {
    std::string name = script_table_cell(sheet, row, SCRIPT_COLUMN_FUNCTION);
    if (name.empty()) continue;
    rows.push_back(row);
    index->names.push_back(std::move(name));
    index->descriptions.push_back(script_table_cell(sheet, row, SCRIPT_COLUMN_DESCRIPTION));
  }
  // The texts are in place before the entries point into them.
  for (size_t i = 0; i < rows.size(); ++i)
    index->entries.push_back({rows[i], index->names[i].c_str(), index->descriptions[i].c_str()});
  auto before = [](const script_function_entry_s& a, const script_function_entry_s& b) {
    return insert_function_sort(&a, &b) < 0;
  };
  std::stable_sort(index->entries.begin(), index->entries.end(), before);
  // A name met again (exactly) is dropped: it sorts after every other and
  // leaves the index.
  for (size_t i = index->entries.size(); i-- > 1;) {
    const char* name = index->entries[i].name;
    for (size_t j = i; j-- > 0;) {
      if (index->entries[j].name == nullptr) continue;
      if (insert_function_sort(&index->entries[j], &index->entries[i]) != 0) break;
      if (std::strcmp(index->entries[j].name, name) == 0) {
        index->entries[i].name = nullptr;
        break;
      }
    }
  }
  std::stable_sort(index->entries.begin(), index->entries.end(), before);
  while (!index->entries.empty() && index->entries.back().name == nullptr) index->entries.pop_back();
  return static_cast<int>(index->entries.size());
}

int script_tools::insert_function(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) {
    mb::internal("script_tools::insert_function", 1, -1);
    return ERROR_CONDITION;
  }
  // 1. The seed; a selection over more than one line ends the command.
  std::string seed;
  if (const int rc = get_function_seed(exchange, &seed); rc != 0) return rc < 0 ? rc : 0;
  // 2. Only script source has a function table.
  if (exchange->document->file_type != SCRIPT_TOOLS_SCRIPT_TYPE) {
    mb::ok(instance(), script_tools_messages::NO_FUNCTION_LIBRARY);
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  // 3 to 5. The table, pruned, and its index.
  std::string folder = help_folder().empty() ? support::program_folder() + "Help/" : help_folder();
  data_sheet sheet;
  if (const int rc = load_function_table((folder + "cadrel.flt").c_str(), &sheet); rc < 0) {
    mb::ok(instance(), script_tools_messages::NO_LOOKUP_TABLE, static_cast<uint32_t>(rc));
    return rc;
  }
  script_function_index index;
  if (const int rc = build_function_index(&sheet, &index); rc < 0) return rc;
  // 6. The dialog; Select inserts its text at the caret.
  insert_func_page page(&sheet, &index, folder + "cadrel.hxi", seed);
  page.release = script_table_keep_page;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "Function Select");
  box.pages[0] = &page;
  const int answer = box.open();
  box.pages[0] = nullptr;
  if (answer != 0) return answer < 0 ? answer : ERROR_CANCEL;
  if (page.output.empty()) return 0;
  int column = exchange->caret_column;
  const int line = exchange->caret_line;
  exchange->get_native_position(&column, line);
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  md_segment_s segment{};
  segment.region = {column, line, column, line};
  std::vector<char> text(page.output.begin(), page.output.end());
  text.push_back(0);
  segment.text = text.data();
  const int rc = exchange->write_segment(&segment);
  exchange->transaction_close();
  if (rc < 0) return rc;
  exchange->update_window_as_required(1);
  return 0;
}
