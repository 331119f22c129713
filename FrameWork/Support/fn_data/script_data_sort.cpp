// Arrays reshaped in place: empty items and rows inserted, lists and tables
// sorted by the array engine, and repeated table rows deleted.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_data/script_data_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_array_args.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr int MAX_KEYS = 3;
// Ends a key list while the keys are read; checked keys end with -1 as the
// engine wants them.
constexpr int KEY_END = INT_MIN;
constexpr int SORT_KEY_BUFFER = 80;
constexpr int DUPLICATE_KEY_BUFFER = 256;

bool is_class(int code, int error_class) {
  return code < 0 && (static_cast<uint32_t>(code) & 0xFF000000u) == static_cast<uint32_t>(error_class);
}

// One row of TableDeleteDuplicates: its position and its cells' texts.
struct duplicate_row_s {
  int position;
  bool marked;
  std::vector<std::string> cells;
};

// 0, or ERROR_RANGE ORed with the place (1 to 3) of the first key that is
// negative or not below the column count. keys ends with KEY_END.
int check_keys(const int* keys, int columns) {
  for (int k = 0; keys[k] != KEY_END; ++k)
    if (keys[k] < 0 || keys[k] >= columns) return ERROR_RANGE | (k + 1);
  return 0;
}

}  // namespace

// ---- Inserting ----

int script::data_insert(sp_call_s* call, int axes) {
  sl_array_ref_s array;
  int result = data_whole_array_parameter(call, 0, axes, &array);
  if (result < 0) return result;
  int n = 1, position = 0, count = 1;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &count)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int items = array.used(0);
  int code = position < 0 || position > items ? DATA_BAD_POSITION : count < 1 ? DATA_BAD_COUNT : 0;
  if (code == 0) {
    code = axes == 1 ? array.pool->insert_list_item(array.entry, position, count)
                     : array.pool->insert_table_row(array.entry, position, count);
    if (code < 0) code |= 2;
  }
  if (code < 0) set_last_error(code);
  return set_return_value(call, code);
}

int script::insert_list_item(sp_call_s* call) { return data_insert(call, 1); }

int script::insert_table_row(sp_call_s* call) { return data_insert(call, 2); }

// ---- Sorting ----

int script::sort_list(sp_call_s* call) {
  sl_array_ref_s list;
  int result = data_whole_array_parameter(call, 0, 1, &list);
  if (result < 0) return result;
  int n = 1, mode = 0;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int code = list.is_astring() ? list.pool->sort_list_as_string(list.entry, static_cast<uint32_t>(mode))
                               : ERROR_CONDITION;
  if (code < 0) set_last_error(code);
  return set_return_value(call, code);
}

// A key column given as a position or as a column key name (a buffer of
// `size` bytes): 0 and the column, 1 when the name is not a column (the last
// error and its text set, *failure the look-up's code), or a parameter error.
int script::data_key_parameter(sp_call_s* call, int* n, const sl_array_ref_s& table, int size, int* column,
                               int* failure) {
  uint32_t type = get_parameter_base_type(call, *n);
  if (type != VP_BASE_ASTRING && type != VP_BASE_WSTRING) return get_parameter(call, n, column);
  std::vector<char> name(static_cast<size_t>(size));
  int result = get_parameter(call, n, name.data(), size);
  if (result < 0) return result;
  *column = table.pool->array_key_get_position(table.entry, 1, name.data());
  if (*column >= 0) return 0;
  *failure = *column;
  set_last_error(*failure);
  set_last_error("Key '%s' not found", name.data());
  return 1;
}

// Up to three keys from slot n on; keys ends with -1. 0, 1 for a key name
// that the table lacks (*failure set), or a parameter error.
int script::data_keys(sp_call_s* call, int n, const sl_array_ref_s& table, int size, bool required, int* keys,
                      int* failure) {
  int count = 0, missing = 0;
  while (!is_last_parameter(call, n)) {
    if (count == MAX_KEYS) return SP_ERROR_EXTRA;
    int result = data_key_parameter(call, &n, table, size, &keys[count], failure);
    if (result < 0) return result;
    if (result == 1 && missing == 0) missing = 1;
    ++count;
  }
  if (required && count == 0) return SP_ERROR_MISSING;
  keys[count] = KEY_END;
  return missing;
}

int script::sort_table(sp_call_s* call) {
  sl_array_ref_s table;
  int result = data_whole_array_parameter(call, 0, 2, &table);
  if (result < 0) return result;
  int n = 1, mode = 0, failure = 0;
  if ((result = get_parameter(call, &n, &mode)) < 0) return result;
  int keys[MAX_KEYS + 1];
  int missing = data_keys(call, n, table, SORT_KEY_BUFFER, true, keys, &failure);
  if (missing < 0) return missing;
  if (missing) return set_return_value(call, failure);
  // Key positions are checked here: the engine's key list ends at -1, so a
  // negative key would end it early instead of being refused.
  int code = check_keys(keys, table.used(1));
  if (code == 0 && !table.is_astring()) code = ERROR_CONDITION;
  if (code == 0) {
    for (int k = 0; k <= MAX_KEYS; ++k)
      if (keys[k] == KEY_END) keys[k] = -1;
    code = table.pool->sort_table_as_string(table.entry, keys, static_cast<uint32_t>(mode));
  }
  if (code < 0) {
    set_last_error(code);
    if (is_class(code, ERROR_RANGE)) set_last_error("Check column positions or number of items.");
    if (is_class(code, ERROR_EOD)) set_last_error("Nothing to sort.");
  }
  return set_return_value(call, code);
}

// ---- Deleting repeated rows ----

int script::table_delete_duplicates(sp_call_s* call) {
  sl_array_ref_s table;
  if (!sl_data::array_reference(call, 0, &table) && array_args::variable_slot(call, 0) == nullptr) {
    set_parameter_error(0, "expected variable");
    return SP_ERROR_MISSING;
  }
  if (table.pool == nullptr || table.free_axes != 2 || table.base.count != 0) {
    set_parameter_error(0, "expected 2 axis array for parameter 1");
    return SP_ERROR_TYPE;
  }
  int keys[MAX_KEYS + 1], failure = 0;
  int missing = data_keys(call, 1, table, DUPLICATE_KEY_BUFFER, false, keys, &failure);
  if (missing < 0) return missing;
  if (!table.is_astring()) {
    set_parameter_error(1, "not supported for function");
    return DATA_NOT_SUPPORTED;
  }
  if (missing) return set_return_value(call, failure);
  int rows = table.used(0), columns = table.used(1);
  // Key positions outside the columns are refused as SortTable refuses them.
  int refused = check_keys(keys, columns);
  if (refused < 0) {
    set_last_error(refused);
    set_last_error("Check column positions or number of items.");
    return set_return_value(call, refused);
  }
  std::vector<int> compared;
  for (int k = 0; keys[k] != KEY_END; ++k) compared.push_back(keys[k]);
  if (compared.empty())
    for (int c = 0; c < columns; ++c) compared.push_back(c);

  std::vector<duplicate_row_s> records(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    records[r].position = r;
    records[r].marked = false;
    records[r].cells.reserve(compared.size());
    for (int c : compared) {
      const char* text = table.text(r, c);
      records[r].cells.emplace_back(text != nullptr ? text : "");
    }
  }
  // Cells compare as unsigned bytes, which std::string's order is.
  std::sort(records.begin(), records.end(),
            [](const duplicate_row_s& a, const duplicate_row_s& b) { return a.cells < b.cells; });
  for (size_t i = 0; i + 1 < records.size(); ++i) records[i].marked = records[i].cells == records[i + 1].cells;
  std::vector<int> doomed;
  for (const duplicate_row_s& record : records)
    if (record.marked) doomed.push_back(record.position);
  std::sort(doomed.rbegin(), doomed.rend());
  int deleted = 0;
  for (int position : doomed) {
    int result = table.pool->delete_table_row(table.entry, position, 1);
    if (result < 0) {
      set_last_error(result);
      return set_return_value(call, result);
    }
    ++deleted;
  }
  set_last_error(deleted);
  return set_return_value(call, deleted);
}

// The union of two tables is named by no function: its parameters are
// checked and the call always refuses.
int script::table_union(sp_call_s* call) {
  sl_array_ref_s first, second;
  for (int n = 0; n < 2; ++n) {
    sl_array_ref_s& table = n == 0 ? first : second;
    if (!sl_data::array_reference(call, n, &table) && array_args::variable_slot(call, n) == nullptr) {
      set_parameter_error(n, "expected variable");
      return SP_ERROR_MISSING;
    }
    if (table.pool == nullptr || table.free_axes != 2 || table.base.count != 0) {
      set_parameter_error(n, n == 0 ? "expected 2 axis array for parameter 1" : "expected 2 axis array for parameter 2");
      return SP_ERROR_TYPE;
    }
  }
  set_parameter_error(1, "not supported for union");
  return DATA_NOT_SUPPORTED;
}
