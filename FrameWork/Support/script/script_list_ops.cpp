// List and table operations on the storage of script arrays: sorting and
// binary search of string lists and tables, and inserting and deleting items
// and rows of any element type. Only descriptors and items move; the texts
// stay where they are in the pool's string storage.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FrameWork/Support/strings/date_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/script/variable_pool_types.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "FrameWork/Support/strings/xstring_sort_image.h"

using namespace vp_detail;

namespace {

constexpr int MODE_TEXT = 0;
constexpr int MODE_NATURAL = 1;
constexpr int MODE_INTEGER = 2;
constexpr int MODE_DATE = 3;
constexpr int IMAGE_SIZE = 128;
constexpr int IMAGE_DIGITS = 18;
constexpr int MAX_KEY_COLUMNS = 3;

// One compared value: the text (the sort image in natural mode) and, in
// integer mode, its number.
struct sort_key_s {
  const char* text;
  int64_t number;
};

int compare_text(const char* a, const char* b, bool no_case) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    unsigned char p = no_case ? xString::detail::ascii_lower(*x) : *x;
    unsigned char q = no_case ? xString::detail::ascii_lower(*y) : *y;
    if (p != q) return p < q ? -1 : 1;
    if (p == 0) return 0;
  }
}

// The comparisons of the four modes, ascending.
int sort_string_compare_a(const sort_key_s& a, const sort_key_s& b, bool no_case) {
  return compare_text(a.text, b.text, no_case);
}
int sort_string_compare_b(const sort_key_s& a, const sort_key_s& b, bool no_case) {
  return compare_text(a.text, b.text, no_case);  // the texts are sort images
}
int sort_string_compare_c(const sort_key_s& a, const sort_key_s& b) {
  return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}
int sort_string_compare_d(const sort_key_s& a, const sort_key_s& b) {
  int result = date::compare_dates_loose(a.text, b.text);
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int compare_keys(const sort_key_s& a, const sort_key_s& b, uint32_t flags) {
  bool no_case = (flags & variable_pool::SORT_NO_CASE) != 0;
  int result = 0;
  switch (flags & variable_pool::SORT_MODE_MASK) {
    case MODE_TEXT: result = sort_string_compare_a(a, b, no_case); break;
    case MODE_NATURAL: result = sort_string_compare_b(a, b, no_case); break;
    case MODE_INTEGER: result = sort_string_compare_c(a, b); break;
    default: result = sort_string_compare_d(a, b); break;
  }
  return (flags & variable_pool::SORT_DESCENDING) ? -result : result;
}

// The key of a text in the mode; image takes IMAGE_SIZE bytes in natural mode.
sort_key_s make_key(const char* text, uint32_t flags, char* image) {
  sort_key_s key{text, 0};
  switch (flags & variable_pool::SORT_MODE_MASK) {
    case MODE_NATURAL:
      // A text too long for the image compares on the part that fits.
      xString::create_sort_image(const_cast<char*>(text), image, IMAGE_SIZE, IMAGE_DIGITS);
      key.text = image;
      break;
    case MODE_INTEGER: {
      long long value = 0;
      if (xString::text_to_int(text, &value) < 0) value = 0;
      key.number = value;
      break;
    }
    default: break;
  }
  return key;
}

bool valid_mode(uint32_t flags) { return (flags & variable_pool::SORT_MODE_MASK) <= MODE_DATE; }

// Items per row: 1 for a list, the columns of a table.
int row_width(const vp_entry_s* entry) { return axis_count(entry) == 2 ? entry->value.array.axis[1].size : 1; }

}  // namespace

// ---- Preconditions ----

vp_entry_s* variable_pool::list_op_entry(int entry, const char* name, int axes, bool strings, int* error) {
  vp_entry_s* record = entry_at(entry);
  int step = 0;
  if (!is_array_entry(record))
    step = 1;
  else if (strings && record->native_type != VP_TYPE_STRING)
    step = 2;
  else if (axis_count(record) != axes)
    step = strings ? 3 : 2;
  else if (!strings && get_type_size(static_cast<int>(record->native_type)) <= 0)
    step = 3;
  else if (strings && axes == 2 && record->value.array.axis[1].size < 1)
    step = 4;
  if (step == 0 && array_storage(record) == nullptr) step = 1;
  if (step != 0) {
    mb::internal(name, step, ERROR_CONDITION);
    *error = ERROR_CONDITION;
    return nullptr;
  }
  *error = 0;
  return record;
}

// ---- Sorting ----

int variable_pool::sort_rows(int entry, const int* columns, int key_count, uint32_t flags) {
  vp_entry_s* record = entry_at(entry);
  int rows = record->value.array.axis[0].depth + 1;
  if (rows <= 0) return ERROR_EOD;
  int width = row_width(record);
  uint8_t* storage = array_storage(record);
  bool natural = (flags & SORT_MODE_MASK) == MODE_NATURAL;
  // The keys are made once per row, so no comparison reads a text twice.
  std::vector<sort_key_s> keys(size_t(rows) * size_t(key_count));
  std::vector<char> images(natural ? keys.size() * IMAGE_SIZE : 0);
  for (int row = 0; row < rows; ++row) {
    for (int k = 0; k < key_count; ++k) {
      vp_string_s string;
      std::memcpy(&string, storage + (int64_t(row) * width + columns[k]) * sizeof string, sizeof string);
      const char* text = string.offset > 0 ? get_string_pointer(string.offset) : nullptr;
      size_t at = size_t(row) * size_t(key_count) + size_t(k);
      keys[at] = make_key(text ? text : "", flags, natural ? &images[at * IMAGE_SIZE] : nullptr);
    }
  }
  std::vector<int> order(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) order[size_t(row)] = row;
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    for (int k = 0; k < key_count; ++k) {
      int result = compare_keys(keys[size_t(a) * key_count + k], keys[size_t(b) * key_count + k], flags);
      if (result != 0) return result < 0;
    }
    return false;
  });
  size_t row_bytes = size_t(width) * sizeof(vp_string_s);
  std::vector<uint8_t> sorted(size_t(rows) * row_bytes);
  for (int row = 0; row < rows; ++row)
    std::memcpy(&sorted[size_t(row) * row_bytes], storage + size_t(order[size_t(row)]) * row_bytes, row_bytes);
  std::memcpy(storage, sorted.data(), sorted.size());
  return 0;
}

int variable_pool::sort_list_as_string(int entry, uint32_t flags) {
  int error = 0;
  if (list_op_entry(entry, "variable_pool::sort_list_as_string", 1, true, &error) == nullptr) return error;
  if (!valid_mode(flags)) return ERROR_RANGE;
  static const int list_column[] = {0};
  return sort_rows(entry, list_column, 1, flags);
}

int variable_pool::sort_table_as_string(int entry, const int* columns, uint32_t flags) {
  int error = 0;
  vp_entry_s* record = list_op_entry(entry, "variable_pool::sort_table_as_string", 2, true, &error);
  if (record == nullptr) return error;
  if (columns == nullptr) return ERROR_PARAMETER;
  int count = 0;
  for (; columns[count] != -1; ++count) {
    if (count == MAX_KEY_COLUMNS) return ERROR_RANGE;
    if (columns[count] < 0 || columns[count] >= record->value.array.axis[1].size) return ERROR_RANGE | (count + 1);
  }
  if (!valid_mode(flags)) return ERROR_RANGE;
  if (record->value.array.axis[0].depth < 0) return ERROR_EOD;
  if (count == 0) return 0;  // no key: every row compares equal
  return sort_rows(entry, columns, count, flags);
}

// ---- Searching ----

int variable_pool::search_rows(int entry, int column, const char* key, uint32_t flags) {
  vp_entry_s* record = entry_at(entry);
  int depth = record->value.array.axis[0].depth;
  if (depth < 0) return ERROR_EOD;
  int width = row_width(record);
  const uint8_t* storage = array_storage(record);
  char key_image[IMAGE_SIZE];
  char element_image[IMAGE_SIZE];
  sort_key_s wanted = make_key(key ? key : "", flags, key_image);
  auto element = [&](int row) {
    vp_string_s string;
    std::memcpy(&string, storage + (int64_t(row) * width + column) * sizeof string, sizeof string);
    const char* text = string.offset > 0 ? get_string_pointer(string.offset) : nullptr;
    return make_key(text ? text : "", flags, element_image);
  };
  int low = 0, high = depth, last = 0;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    last = middle;
    int result = compare_keys(wanted, element(middle), flags);
    if (result == 0) return middle;
    if (result < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  // No hit: the first element from the last probe on that sorts after the key.
  for (int row = last; row <= depth; ++row)
    if (compare_keys(element(row), wanted, flags) > 0) return ERROR_EOD | row;
  return ERROR_EOD | (depth + 1);
}

int variable_pool::search_list(int entry, const char* key, uint32_t flags) {
  int error = 0;
  if (list_op_entry(entry, "variable_pool::search_list", 1, true, &error) == nullptr) return error;
  if (!valid_mode(flags)) return ERROR_RANGE;
  return search_rows(entry, 0, key, flags);
}

int variable_pool::search_table(int entry, int column, const char* key, uint32_t flags) {
  int error = 0;
  vp_entry_s* record = list_op_entry(entry, "variable_pool::search_table", 2, true, &error);
  if (record == nullptr) return error;
  if (column < 0 || column >= record->value.array.axis[1].size) return ERROR_RANGE;
  if (!valid_mode(flags)) return ERROR_RANGE;
  return search_rows(entry, column, key, flags);
}

// ---- Deleting ----

int variable_pool::delete_rows(int entry, const char* name, int axes, int first, int count) {
  int error = 0;
  vp_entry_s* record = list_op_entry(entry, name, axes, false, &error);
  if (record == nullptr) return error;
  vp_array_s& array = record->value.array;
  int depth = array.axis[0].depth;
  if (depth < 0) return ERROR_EOD;
  if (first < 0 || count <= 0 || int64_t(first) + count > int64_t(depth) + 1) return ERROR_RANGE;
  size_t row_bytes = size_t(get_type_size(static_cast<int>(record->native_type))) * size_t(row_width(record));
  uint8_t* storage = array_storage(record);
  // The removed strings go back to the free slots once the move is done.
  std::vector<vp_string_s> removed;
  if (record->native_type == VP_TYPE_STRING) {
    removed.resize(size_t(count) * row_bytes / sizeof(vp_string_s));
    std::memcpy(removed.data(), storage + size_t(first) * row_bytes, size_t(count) * row_bytes);
  }
  size_t after = size_t(depth + 1 - first - count);
  std::memmove(storage + size_t(first) * row_bytes, storage + size_t(first + count) * row_bytes, after * row_bytes);
  std::memset(storage + size_t(depth + 1 - count) * row_bytes, 0, size_t(count) * row_bytes);
  array.axis[0].depth = depth - count;
  for (const vp_string_s& string : removed)
    if (string.offset > 0 && string.allocated > 0) add_string_slot(string.offset, string.allocated);
  return 0;
}

int variable_pool::delete_list_item(int entry, int first, int count) {
  return delete_rows(entry, "variable_pool::delete_list_item", 1, first, count);
}

int variable_pool::delete_table_row(int entry, int first, int count) {
  return delete_rows(entry, "variable_pool::delete_table_row", 2, first, count);
}

// ---- Inserting ----

int variable_pool::insert_rows(int entry, const char* name, int axes, int first, int count) {
  int error = 0;
  vp_entry_s* record = list_op_entry(entry, name, axes, false, &error);
  if (record == nullptr) return error;
  int depth = record->value.array.axis[0].depth;
  if (depth < 0) return ERROR_EOD;
  if (first < 0 || count <= 0 || first > depth + 1) return ERROR_RANGE;
  int64_t last = int64_t(depth) + count;
  if (last >= record->value.array.axis[0].size) {
    if (record->value.array.block == nullptr) return ERROR_OVERFLOW;
    if (last + 1 > INT32_MAX / 2) return name_error(record, VP_ERROR_ARRAY_MEMORY);
    int result = array_expand(entry, 0, static_cast<int>(last + 1));
    if (result < 0) return result;
    record = entry_at(entry);
  }
  size_t row_bytes = size_t(get_type_size(static_cast<int>(record->native_type))) * size_t(row_width(record));
  uint8_t* storage = array_storage(record);
  size_t moved = size_t(depth + 1 - first);
  std::memmove(storage + size_t(first + count) * row_bytes, storage + size_t(first) * row_bytes, moved * row_bytes);
  std::memset(storage + size_t(first) * row_bytes, 0, size_t(count) * row_bytes);
  record->value.array.axis[0].depth = static_cast<int>(last);
  return 0;
}

int variable_pool::insert_list_item(int entry, int first, int count) {
  return insert_rows(entry, "variable_pool::insert_list_item", 1, first, count);
}

int variable_pool::insert_table_row(int entry, int first, int count) {
  return insert_rows(entry, "variable_pool::insert_table_row", 2, first, count);
}
