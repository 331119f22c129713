// Lists cut from texts and joined into parameter text, lists and tables
// searched (by halving when sorted, else from a start position), and list
// items and table rows deleted.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/fn_data/script_data_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace {

constexpr int POSITION_CAPACITY = 512;
constexpr int PIECE_LIMIT = 1048574;
constexpr int KEY_BUFFER = 80;
constexpr int SEARCH_DELIMITER_BUFFER = 256;
constexpr int LINE_LIMIT = 1048567;
constexpr int FIND_MODES = 6;
constexpr int EMPTY_POSITIONS = static_cast<int>(0x87000001u);

bool is_parameter_key_name(const char* key) {
  if (key[0] == 0) return false;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(key); *c; ++c)
    if (*c < 0x20 || *c == ':' || *c == ';') return false;
  return true;
}

bool contains_no_case(const char* text, const char* item) {
  size_t n = std::strlen(item);
  for (const char* at = text; *at; ++at) {
    size_t i = 0;
    while (i < n && at[i] && xString::detail::ascii_lower(at[i]) == xString::detail::ascii_lower(item[i])) ++i;
    if (i == n) return true;
  }
  return false;
}

// Whether an element matches a string item under a search mode 0 to 5.
bool text_matches(const char* element, const char* item, int mode) {
  switch (mode) {
    case 0: return std::strcmp(element, item) == 0;
    case 1: return xString::detail::compare_no_case(element, item) == 0;
    case 2: return xString::is_wild_match(element, item) == 0;
    case 3: return xString::is_wild_match_nc(element, item) == 0;
    case 4: return item[0] != 0 && element[0] != 0 && std::strstr(element, item) != nullptr;
    default: return item[0] != 0 && element[0] != 0 && contains_no_case(element, item);
  }
}

}  // namespace

// ---- Parameters shared by the searches and deletions ----

// A list or table parameter with the wanted number of free axes: 0, or the
// mismatch ("expected array", "expected 1 axis array").
int script::data_array_parameter(sp_call_s* call, int n, int axes, sl_array_ref_s* ref) {
  if (!sl_data::array_reference(call, n, ref)) {
    set_parameter_error(n, "expected array");
    return SP_ERROR_TYPE;
  }
  if (ref->free_axes != axes) {
    set_parameter_error(n, axes == 1 ? "expected 1 axis array" : "expected 2 axis array");
    return SP_ERROR_TYPE;
  }
  return 0;
}

// The array engine's list and table operations take whole variables only,
// so a sub-array (a row of a table) is refused before them.
int script::data_whole_array_parameter(sp_call_s* call, int n, int axes, sl_array_ref_s* ref) {
  int result = data_array_parameter(call, n, axes, ref);
  if (result < 0) return result;
  if (ref->base.count != 0) {
    set_parameter_error(n, axes == 1 ? "expected 1 axis array" : "expected 2 axis array");
    return SP_ERROR_TYPE;
  }
  return 0;
}

// A column given as a key name or an index: 0 and the column, 1 when the key
// name is not a column of the table (the failure already reported), or a
// parameter error.
int script::data_column_parameter(sp_call_s* call, int* n, const sl_array_ref_s& table, int* column) {
  uint32_t type = get_parameter_base_type(call, *n);
  if (type == VP_BASE_INTEGER) return get_parameter(call, n, column);
  if (type != VP_BASE_ASTRING) {
    set_parameter_error(*n, "expected string key name or index");
    return SP_ERROR_TYPE;
  }
  int error = 0;
  const char* key = get_parameter_as_astring(call, n, &error);
  if (error < 0) return error;
  *column = table.pool->array_key_get_position(table.entry, table.base.count + 1, key);
  if (*column >= 0) return 0;
  set_last_error(ERROR_EOD);
  set_last_error("Key name not found");
  return 1;
}

// ---- Cutting and joining ----

int script::text_to_array(sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int positions[POSITION_CAPACITY];
  int count = get_parameter(call, &n, positions, POSITION_CAPACITY);
  if (count < 0) return count;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (count == 0) {
    set_last_error(EMPTY_POSITIONS);
    return sl_data::empty_cluster(this, call);
  }
  if (positions[count - 1] == 0) positions[count - 1] = INT_MAX;
  for (int j = 1; j < count; ++j) {
    if (positions[j] <= positions[j - 1]) {
      set_last_error(DATA_BAD_POSITION);
      return sl_data::empty_cluster(this, call);
    }
  }
  // Each piece is cut and checked before any is added, so a failure leaves
  // the empty list.
  long long length = static_cast<long long>(std::strlen(text));
  std::vector<std::string> pieces;
  long long start = 0;
  for (int j = 0; j < count; ++j) {
    long long end = positions[j] < length ? positions[j] : length;
    if (end < start) end = start;
    if (end - start >= PIECE_LIMIT) {
      set_last_error(DATA_BAD_POSITION);
      return sl_data::empty_cluster(this, call);
    }
    std::string piece(text + start, static_cast<size_t>(end - start));
    start = end;
    int kept = xString::trim_padding(piece.data(), static_cast<int>(piece.size()));
    piece.resize(kept < 0 ? 0 : static_cast<size_t>(kept));
    pieces.push_back(std::move(piece));
  }
  for (const std::string& piece : pieces) {
    int result = set_return_cluster_pair(call, nullptr, piece.c_str(), 0);
    if (result < 0) return result;
  }
  return 0;
}

int script::array_to_parameters(sp_call_s* call) {
  sl_array_ref_s list;
  if (!sl_data::array_reference(call, 0, &list) || !list.is_astring() || list.free_axes != 1) {
    set_parameter_error(0, "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  char separator[sl_data::SEPARATOR_BUFFER];
  int result = sl_data::separator_parameter(this, call, separator);
  if (result < 0) return result;
  int count = list.used(0);
  int key_axis = list.base.count;
  char key[VP_KEY_SIZE];
  for (int i = 0; i < count; ++i) {
    key[0] = 0;
    list.pool->array_key_get_name(list.entry, key_axis, i, key);
    if (!is_parameter_key_name(key)) {
      set_last_error(ERROR_SYNTAX | i);
      return set_return_value(call, "");
    }
  }
  std::string text;
  for (int i = 0; i < count; ++i) {
    key[0] = 0;
    list.pool->array_key_get_name(list.entry, key_axis, i, key);
    const char* value = list.text(i);
    if (i > 0) text.append(separator);
    text.append(key).append(": ").append(value != nullptr ? value : "");
  }
  return set_return_value(call, text.c_str(), static_cast<int>(text.size()));
}

namespace {

// One line of ExplodeString's line form: the text up to its end (at most
// LINE_LIMIT characters), and where the next line starts.
struct line_cut_s {
  size_t start, length, next;
  bool ended_by_cr_or_lf;
};

line_cut_s cut_line(const char* text, size_t at, size_t size) {
  line_cut_s cut{at, 0, at, false};
  size_t end = at;
  while (end < size && end - at < static_cast<size_t>(LINE_LIMIT) && text[end] != '\r' && text[end] != '\n' &&
         text[end] != '\f')
    ++end;
  cut.length = end - at;
  if (end >= size || end - at >= static_cast<size_t>(LINE_LIMIT)) {
    cut.next = end;
    return cut;
  }
  char first = text[end++];
  bool after_lf = first == '\n';
  if (first == '\r' && end < size && text[end] == '\n') {
    ++end;
    after_lf = true;
  } else if (first == '\n' && end < size && text[end] == '\r') {
    ++end;
  }
  if (after_lf && end < size && text[end] == '\f') ++end;
  cut.ended_by_cr_or_lf = first != '\f';
  cut.next = end;
  return cut;
}

}  // namespace

int script::explode_string(sp_call_s* call) {
  int n = 0, error = 0;
  const char* given = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  char delimiter[SEARCH_DELIMITER_BUFFER] = "";
  int limit = 0;
  bool has_delimiter = false, has_limit = false;
  int result = get_optional_parameter(call, &n, delimiter, sizeof delimiter);
  if (result < 0) return result;
  has_delimiter = result == 0;
  if (has_delimiter) {
    if ((result = get_optional_parameter(call, &n, &limit)) < 0) return result;
    has_limit = result == 0;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  std::string text(given);  // the working pool moves as elements are added
  if (text.empty()) return sl_data::empty_cluster(this, call);
  long long cuts = !has_limit ? INT_MAX : limit == 0 ? 1 : limit < 0 ? -static_cast<long long>(limit) : limit;
  bool keep_rest = !has_limit || limit > 0;
  size_t size = text.size();
  size_t at = 0;
  long long made = 0;
  if (delimiter[0] != 0) {
    size_t width = std::strlen(delimiter);
    while (made < cuts) {
      size_t found = text.find(delimiter, at);
      if (found == std::string::npos) break;
      if ((result = set_return_cluster_pair(call, nullptr, text.substr(at, found - at).c_str(), 0)) < 0)
        return result;
      at = found + width;
      ++made;
    }
    if (made < cuts || keep_rest) return set_return_cluster_pair(call, nullptr, text.c_str() + at, 0);
    return 0;
  }
  // No delimiter: the lines of the text.
  bool last_ended = false;
  while (at < size && made < cuts) {
    line_cut_s line = cut_line(text.c_str(), at, size);
    if ((result = set_return_cluster_pair(call, nullptr, text.substr(line.start, line.length).c_str(), 0)) < 0)
      return result;
    last_ended = line.ended_by_cr_or_lf;
    at = line.next;
    ++made;
  }
  if (at < size && keep_rest) return set_return_cluster_pair(call, nullptr, text.c_str() + at, 0);
  if (last_ended) return set_return_cluster_pair(call, nullptr, "", 0);
  return 0;
}

// ---- Searching ----

int script::binary_search_list(sp_call_s* call) {
  sl_array_ref_s list;
  int result = data_whole_array_parameter(call, 0, 1, &list);
  if (result < 0) return result;
  int n = 1, error = 0, options = 0;
  const char* item = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((result = get_optional_parameter(call, &n, &options)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  std::string key(item);
  int found = list.pool->search_list(list.entry, key.c_str(), static_cast<uint32_t>(options));
  set_last_error(found);
  return found >= 0 ? set_return_value(call, static_cast<uint32_t>(found)) : set_return_value(call, -1);
}

int script::binary_search_table(sp_call_s* call) {
  sl_array_ref_s table;
  int result = data_whole_array_parameter(call, 0, 2, &table);
  if (result < 0) return result;
  int n = 1, column = 0, error = 0, options = 0;
  int missing_key = data_column_parameter(call, &n, table, &column);
  if (missing_key < 0) return missing_key;
  const char* item = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((result = get_optional_parameter(call, &n, &options)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (missing_key) return set_return_value(call, -1);
  if (column < 0 || column >= table.used(1)) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, -1);
  }
  std::string key(item);
  int found = table.pool->search_table(table.entry, column, key.c_str(), static_cast<uint32_t>(options));
  set_last_error(found);
  return found >= 0 ? set_return_value(call, static_cast<uint32_t>(found)) : set_return_value(call, -1);
}

namespace {

bool element_matches(const sl_array_ref_s& array, const sl_find_item_s& item, int i, int j, bool* readable) {
  vp_subscript_s s = array.at(i, j);
  *readable = true;
  if (item.is_text) {
    char* element = nullptr;
    int length = 0;
    if (array.pool->get_value(array.entry, &s, &element, &length) < 0 || element == nullptr) {
      *readable = false;
      return false;
    }
    return text_matches(element, item.text.c_str(), item.mode);
  }
  int64_t value = 0;
  if (array.pool->get_value(array.entry, &s, &value) < 0) {
    *readable = false;
    return false;
  }
  return value == item.number;
}

}  // namespace

// The item of FindInList and FindInTable at slot n: an integer or an ANSI
// string, with the detail text for another type.
int script::data_find_item(sp_call_s* call, int* n, const char* wrong_type, sl_find_item_s* item) {
  uint32_t type = get_parameter_base_type(call, *n);
  if (type == VP_BASE_INTEGER) {
    item->number = call->parameter[(*n)++].integer_value;
    return 0;
  }
  if (type == VP_BASE_ASTRING) {
    int error = 0;
    const char* text = get_parameter_as_astring(call, n, &error);
    if (error < 0) return error;
    item->is_text = true;
    item->text = text;
    return 0;
  }
  if (type == 0) {
    set_parameter_error(*n, "expected int value");
    return SP_ERROR_MISSING;
  }
  set_parameter_error(*n, "%s", type == VP_BASE_WSTRING ? "must be compatible 8-bit (ANSI) string" : wrong_type);
  return SP_ERROR_TYPE;
}

int script::find_in_list(sp_call_s* call) {
  sl_array_ref_s list;
  int result = data_array_parameter(call, 0, 1, &list);
  if (result < 0) return result;
  int n = 1, start = 0;
  sl_find_item_s item;
  if ((result = data_find_item(call, &n, "must be compatible integer (long)", &item)) < 0) return result;
  if (item.is_text && (result = get_optional_parameter(call, &n, &item.mode)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &start)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int base = list.pool->get_variable_base_type(list.entry, list.axes);
  if (base != (item.is_text ? VP_BASE_ASTRING : VP_BASE_INTEGER)) {
    set_parameter_error(1, "must type of parameter 1");
    return SP_ERROR_TYPE;
  }
  // The search stays inside the used elements, so no read grows the array.
  int count = list.used(0);
  for (int i = start < 0 ? count : start; i < count; ++i) {
    if (item.is_text && (item.mode < 0 || item.mode >= FIND_MODES)) {
      set_last_error(DATA_BAD_COUNT);
      return set_return_value(call, -1);
    }
    bool readable = true;
    if (element_matches(list, item, i, -1, &readable)) return set_return_value(call, i);
    if (!readable) break;
  }
  set_last_error(ERROR_EOD);
  return set_return_value(call, -1);
}

int script::find_in_table(sp_call_s* call) {
  sl_array_ref_s table;
  int result = data_array_parameter(call, 0, 2, &table);
  if (result < 0) return result;
  int n = 1, column = 0, start = 0, missing_key = 0;
  sl_find_item_s item;
  if ((result = data_find_item(call, &n, "must be compatible integer (qword)", &item)) < 0) return result;
  if (!is_last_parameter(call, n) && (missing_key = data_column_parameter(call, &n, table, &column)) < 0)
    return missing_key;
  if (item.is_text && (result = get_optional_parameter(call, &n, &item.mode)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &start)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (missing_key) return set_return_value(call, -1);
  int base = table.pool->get_variable_base_type(table.entry, table.axes);
  if (base != (item.is_text ? VP_BASE_ASTRING : VP_BASE_INTEGER)) {
    set_parameter_error(1, "conflict in data types");
    return SP_ERROR_TYPE;
  }
  int rows = table.used(0);
  bool column_in_table = column >= 0 && column < table.used(1);
  for (int row = start < 0 ? rows : start; column_in_table && row < rows; ++row) {
    if (item.is_text && (item.mode < 0 || item.mode >= FIND_MODES)) {
      set_last_error(DATA_BAD_COUNT);
      return set_return_value(call, -1);
    }
    bool readable = true;
    if (element_matches(table, item, row, column, &readable)) return set_return_value(call, row);
    if (!readable) break;
  }
  set_last_error(ERROR_EOD);
  set_last_error("Data not found");
  return set_return_value(call, -1);
}

// ---- Deleting ----

int script::delete_list_item(sp_call_s* call) {
  sl_array_ref_s list;
  int result = data_whole_array_parameter(call, 0, 1, &list);
  if (result < 0) return result;
  int n = 1;
  if (is_base_type_string(call, 1)) {
    char key[KEY_BUFFER];
    if ((result = get_parameter(call, &n, key, sizeof key)) < 0) return result;
    if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
    int position = list.pool->array_key_get_position(list.entry, 0, key);
    if (position < 0) {
      set_last_error(ERROR_EOD);
      set_last_error("Key '%s' not found", key);
      return set_return_code_value(call, ERROR_EOD);
    }
    result = list.pool->delete_list_item(list.entry, position, 1);
    if (result < 0) set_last_error(result | 2);
    return set_return_code_value(call, result);
  }
  int index = 0, count = 1;
  if ((result = get_parameter(call, &n, &index)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &count)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  long long items = list.used(0);
  int code = index < 0 || index >= items                                       ? DATA_BAD_POSITION
             : count < 1 || static_cast<long long>(index) + count > items ? DATA_BAD_COUNT
                                                                             : 0;
  if (code == 0) {
    code = list.pool->delete_list_item(list.entry, index, count);
    if (code < 0) code |= 2;
  }
  if (code < 0) set_last_error(code);
  return set_return_code_value(call, code);
}

int script::delete_table_row(sp_call_s* call) {
  sl_array_ref_s table;
  int result = data_whole_array_parameter(call, 0, 2, &table);
  if (result < 0) return result;
  int n = 1, row = 0, count = 1;
  if ((result = get_parameter(call, &n, &row)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &count)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  long long rows = table.used(0);
  int code = row < 0 || row >= rows                                         ? DATA_BAD_POSITION
             : count < 1 || static_cast<long long>(row) + count > rows ? DATA_BAD_COUNT
                                                                           : 0;
  if (code == 0) {
    code = table.pool->delete_table_row(table.entry, row, count);
    if (code < 0) code |= 2;
  }
  if (code < 0) set_last_error(code);
  return set_return_code_value(call, code);
}

int script::delete_empty_table_rows(sp_call_s* call) {
  sl_array_ref_s table;
  int result = data_whole_array_parameter(call, 0, 2, &table);
  if (result < 0) return result;
  if (check_last_parameter(call, 1) < 0) return SP_ERROR_EXTRA;
  int rows = table.used(0), columns = table.used(1), deleted = 0;
  if (columns == 0) rows = 0;
  for (int row = rows - 1; row >= 0; --row) {
    bool empty = true;
    for (int column = 0; column < columns && empty; ++column) {
      vp_subscript_s s = table.at(row, column);
      char* text = nullptr;
      int length = 0;
      int read = table.pool->get_value(table.entry, &s, &text, &length);
      if (read < 0) {
        set_last_error(read);
        return set_return_code_value(call, read);
      }
      for (const char* c = text; c != nullptr && *c && empty; ++c) empty = *c == ' ';
    }
    if (!empty) continue;
    if ((result = table.pool->delete_table_row(table.entry, row, 1)) < 0) {
      set_last_error(result);
      return set_return_code_value(call, result);
    }
    ++deleted;
  }
  return set_return_code_value(call, deleted);
}
