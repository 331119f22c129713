// sl_cluster: loads one cluster text into cell texts and key tables, and
// answers typed look-ups of list items and table cells by index or key.
#include "FrameWork/Support/script/script_cluster_read.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_cluster_arrays.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr int DEFAULT_CELLS = 1024;

bool is_null_word(const char* text, int length) {
  static const char word[] = "null";
  if (length != 4) return false;
  for (int n = 0; n < 4; ++n)
    if ((text[n] | 0x20) != word[n]) return false;
  return true;
}

// An item's value: quoted with escapes, or bare (the word null is empty).
int read_value(const char* text, int* position, std::string* out) {
  out->clear();
  int at = *position;
  if (text[at] != '"') {
    while (!vp_cluster::ends_bare_value(text[at])) ++at;
    int length = at - *position;
    if (!is_null_word(text + *position, length)) out->assign(text + *position, size_t(length));
    *position = at;
    return length >= VP_CLUSTER_VALUE_LIMIT ? VP_CLUSTER_VALUE_TOO_LONG : 0;
  }
  for (++at; text[at] && text[at] != '"'; ++at) {
    char c = text[at];
    if (c == '\\') {
      switch (text[at + 1]) {
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        default: *position = at; return VP_SYNTAX_CLUSTER_ESCAPE;
      }
      ++at;
    }
    out->push_back(c);
    if (out->size() >= size_t(VP_CLUSTER_VALUE_LIMIT)) {
      *position = at;
      return VP_CLUSTER_VALUE_TOO_LONG;
    }
  }
  if (text[at] == '"') ++at;
  *position = at;
  return 0;
}

// An optional minus sign and digits; the magnitude, or false for other text
// or a magnitude past 64 bits (*overflow then says which).
bool read_digits(const char* text, bool* negative, uint64_t* magnitude, bool* overflow) {
  *overflow = false;
  *negative = *text == '-';
  if (*negative) ++text;
  if (*text == 0) return false;
  uint64_t total = 0;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
    uint64_t digit = uint64_t(*text - '0');
    if (total > (UINT64_MAX - digit) / 10) {
      *overflow = true;
      return false;
    }
    total = total * 10 + digit;
  }
  *magnitude = total;
  return true;
}

}  // namespace

sl_cluster::sl_cluster() {
  std::memset(&cell_index, 0, sizeof cell_index);
  std::memset(key_tables, 0, sizeof key_tables);
}

sl_cluster::~sl_cluster() {
  for (mem_acd_s& table : key_tables)
    if (mem::is_allocated(&table)) mem::release(&table);
  if (mem::is_allocated(&cell_index)) mem::release(&cell_index);
}

int sl_cluster::set_cluster(xStringPool* pool, int offset) {
  (void)pool;
  (void)offset;
  return 0;
}

// ---- Loading ----

// Makes room for `count` cells, all reading as position 0 (the empty text).
int sl_cluster::prepare_cells(int64_t count) {
  if (count > SL_CLUSTER_MAX_CELLS) return ERROR_OVERFLOW;
  int wanted = count > 0 ? static_cast<int>(count) : DEFAULT_CELLS;
  if (!mem::is_allocated(&cell_index)) {
    int result = mem::alloc(&cell_index, sizeof(int32_t), "map", "sl_cluster", wanted, 0);
    if (result < 0) return result;
  } else if (cell_index.allocated < wanted) {
    int result = mem::realloc(&cell_index, -wanted);
    if (result < 0) return result;
  }
  mem::reset(&cell_index, 1);
  return 0;
}

int sl_cluster::add_key(int table, const char* name) {
  int found = find_key_name(name, table);
  if (found >= 0) return found;
  mem_acd_s& keys = key_tables[table - 1];
  if (!mem::is_allocated(&keys)) {
    int result = mem::alloc(&keys, VP_KEY_SIZE, "axis", "sl_cluster", 0, 0);
    if (result < 0) return result;
  }
  if (keys.used >= keys.allocated) {
    int result = mem::realloc(&keys, 0);
    if (result < 0) return result;
  }
  char* record = static_cast<char*>(keys.pointer) + size_t(keys.used) * VP_KEY_SIZE;
  std::strncpy(record, name, VP_KEY_SIZE - 1);
  record[VP_KEY_SIZE - 1] = 0;
  return keys.used++;
}

int sl_cluster::axis_index(int table, int number, const char* key, int* out) {
  if (number >= 0) {
    *out = number;
    return 0;
  }
  if (key[0] == 0) return VP_SYNTAX_CLUSTER_SYNTAX;
  int index = add_key(table, key);
  if (index < 0) return index;
  *out = index;
  return 0;
}

int sl_cluster::read_group(const char* text, int* at, int* row, int* layer) {
  if (axes != 2 && axes != 3) return SL_CLUSTER_GROUP_IN_LIST;
  ++*at;
  vp_group_s group;
  int result = variable_pool::cluster_read_group(text, at, &group);
  if (result < 0) return result;
  result = axis_index(2, group.row, group.row_key, row);
  if (result < 0 || axes == 2) return result;
  if (group.layer < 0 && group.layer_key[0] == 0) group.layer = 0;
  return axis_index(3, group.layer, group.layer_key, layer);
}

// Cells of a table or cube stay inside their row and layer; a list grows.
int sl_cluster::store_cell(int64_t cell, const char* value, int length) {
  if (cell < 0 || cell >= SL_CLUSTER_MAX_CELLS) return SL_CLUSTER_BAD_CELL;
  if (cell >= cell_index.allocated) {
    if (axes != 1) return SL_CLUSTER_BAD_CELL;
    int old = cell_index.allocated;
    int result = mem::realloc(&cell_index, -static_cast<int>(std::max<int64_t>(cell + 1, int64_t(old) * 2)));
    if (result < 0) return result;
    std::memset(static_cast<int32_t*>(cell_index.pointer) + old, 0, size_t(cell_index.allocated - old) * 4);
  }
  int offset = 0;
  if (length > 0) {
    int result = cells_text.put_string(value, length, &offset);
    if (result < 0) return result;
  }
  static_cast<int32_t*>(cell_index.pointer)[cell] = offset;
  if (axes == 1 && cell >= rows) rows = static_cast<int32_t>(cell + 1);
  return 0;
}

int sl_cluster::read_item(const char* text, int* at, int row, int layer, int items) {
  char name[VP_KEY_SIZE];
  int quoted = variable_pool::cluster_decode_name(text, at, name);
  if (quoted == ERROR_OVERFLOW) return SL_CLUSTER_NAME_TOO_LONG;
  if (quoted < 0) return SL_CLUSTER_BAD_NAME;
  if (text[*at] != ':') return SL_CLUSTER_NO_COLON;
  ++*at;
  while (vp_cluster::is_space(text[*at])) ++*at;
  std::string value;
  int result = read_value(text, at, &value);
  if (result < 0) return result;

  int32_t column = items;
  if (name[0] != 0 && !vp_cluster::read_int(name, &column)) {
    column = add_key(1, name);
    if (column < 0) return column;
  }
  int64_t cell = column;
  if (axes != 1) {
    if (column < 0 || column >= columns || row >= rows) return SL_CLUSTER_BAD_CELL;
    cell += int64_t(row) * columns;
    if (axes == 3) {
      if (layer >= layers) return SL_CLUSTER_BAD_CELL;
      cell += int64_t(layer) * rows * columns;
    }
  }
  result = store_cell(cell, value.data(), static_cast<int>(value.size()));
  if (result < 0) return result;
  while (vp_cluster::is_space(text[*at])) ++*at;
  if (text[*at] == ',') ++*at;
  while (vp_cluster::is_space(text[*at])) ++*at;
  if (text[*at] == '}') ++*at;
  return 0;
}

int sl_cluster::set_cluster(const char* text) {
  rows = columns = layers = -1;
  if (text == nullptr) return ERROR_PARAMETER;
  vp_cluster_s header;
  int at = variable_pool::cluster_read_header(text, &header);
  axes = header.axes;
  rows = header.rows;
  columns = header.columns;
  layers = header.layers;
  for (mem_acd_s& table : key_tables)
    if (mem::is_allocated(&table)) mem::reset(&table, 0);

  int64_t cells = axes == 1 ? int64_t(rows) : int64_t(rows) * columns;
  if (axes == 3 && layers > 0) cells *= layers;
  if (axes != 1 && axes != 2 && axes != 3) cells = 0;
  int result = prepare_cells(rows < 0 || columns < -1 ? 0 : cells);
  if (result < 0) return result;
  if (cells_text.is_pool_allocated()) cells_text.reset();
  // Position 0 reads as the empty text; an empty entry takes no room in
  // the pool, so one byte is stored there and cleared.
  result = cells_text.put_string("-", 1, static_cast<int*>(nullptr));
  if (result < 0) return result;
  cells_text.get_string_pointer(0)[0] = 0;

  int row = 0;
  int layer = 0;
  int items = 0;
  for (;;) {
    while (vp_cluster::is_space(text[at]) || text[at] == '}') ++at;
    if (text[at] == 0) return 0;
    if (text[at] == '{') {
      result = read_group(text, &at, &row, &layer);
      items = 0;
    } else {
      result = read_item(text, &at, row, layer, items++);
    }
    if (result < 0) return result;
  }
}

int sl_cluster::find_key_name(const char* name, int table) {
  if (table < 1 || table > 3) return ERROR_CONTEXT;
  mem_acd_s& keys = key_tables[table - 1];
  if (name == nullptr || !mem::is_allocated(&keys)) return ERROR_EOD;
  const char* records = static_cast<const char*>(keys.pointer);
  for (int n = 0; n < keys.used; ++n)
    if (std::strncmp(records + size_t(n) * VP_KEY_SIZE, name, VP_KEY_SIZE) == 0) return n;
  return ERROR_EOD;
}

// ---- Positions of look-ups: the pool position, or a code ----

int sl_cluster::list_position(int index) {
  if (axes != 1) return ERROR_CONTEXT;
  if (index < 0 || index >= rows || index >= cell_index.allocated) return SL_CLUSTER_ROW_RANGE;
  return static_cast<int32_t*>(cell_index.pointer)[index];
}

int sl_cluster::list_key_position(const char* key) {
  if (axes != 1) return ERROR_CONTEXT;
  int index = find_key_name(key, 1);
  return index < 0 ? ERROR_EOD : list_position(index);
}

int sl_cluster::table_position(int row, int column) {
  if (axes != 2) return ERROR_CONTEXT;
  if (row < 0 || row >= rows) return SL_CLUSTER_ROW_RANGE;
  if (column < 0 || column >= columns) return SL_CLUSTER_COLUMN_RANGE;
  int64_t cell = int64_t(row) * columns + column;
  if (cell >= cell_index.allocated) return SL_CLUSTER_ROW_RANGE;
  return static_cast<int32_t*>(cell_index.pointer)[cell];
}

int sl_cluster::table_key_position(int row, const char* key) {
  if (axes != 2) return ERROR_CONTEXT;
  int column = find_key_name(key, 1);
  return column < 0 ? ERROR_EOD : table_position(row, column);
}

// ---- Texts and conversions at a pool position ----

const char* sl_cluster::text_at(int position) {
  return position < 0 ? nullptr : cells_text.get_string_pointer(position);
}

int sl_cluster::copy_at(int position, char* buffer, int size) {
  if (position < 0) return position;
  if (buffer == nullptr || size <= 0) return ERROR_PARAMETER;
  return cells_text.get_string(position, buffer, size);
}

int sl_cluster::int_at(int position, int* value) {
  if (position < 0) return position;
  const char* text = text_at(position);
  if (text == nullptr) return ERROR_SYNTAX;
  if (strnlen(text, VP_CLUSTER_NUMBER_TEXT_SIZE) >= VP_CLUSTER_NUMBER_TEXT_SIZE) return ERROR_OVERFLOW;
  bool negative = false;
  bool overflow = false;
  uint64_t magnitude = 0;
  if (!read_digits(text, &negative, &magnitude, &overflow)) return overflow ? ERROR_OVERFLOW : ERROR_SYNTAX;
  if (!negative && magnitude > INT32_MAX) return ERROR_OVERFLOW;
  if (negative && magnitude > 4294967296ull) return ERROR_OVERFLOW;
  *value = static_cast<int>(static_cast<uint32_t>(negative ? 0 - magnitude : magnitude));
  return 0;
}

int sl_cluster::long_at(int position, long long* value) {
  if (position < 0) return position;
  const char* text = text_at(position);
  if (text == nullptr) return ERROR_SYNTAX;
  if (strnlen(text, VP_CLUSTER_NUMBER_TEXT_SIZE) >= VP_CLUSTER_NUMBER_TEXT_SIZE) return ERROR_OVERFLOW;
  bool negative = false;
  bool overflow = false;
  uint64_t magnitude = 0;
  if (!read_digits(text, &negative, &magnitude, &overflow)) return overflow ? ERROR_OVERFLOW : ERROR_SYNTAX;
  if (!negative && magnitude > uint64_t(INT64_MAX)) return ERROR_OVERFLOW;
  *value = static_cast<long long>(negative ? 0 - magnitude : magnitude);
  return 0;
}

int sl_cluster::double_at(int position, double* value) {
  if (position < 0) return position;
  const char* text = text_at(position);
  if (text == nullptr) return ERROR_SYNTAX;
  if (strnlen(text, VP_CLUSTER_NUMBER_TEXT_SIZE) >= VP_CLUSTER_NUMBER_TEXT_SIZE) return ERROR_OVERFLOW;
  if (!vp_cluster::is_decimal_text(text)) return ERROR_SYNTAX;
  *value = std::strtod(text, nullptr);
  return 0;
}

// ---- List items ----

const char* sl_cluster::get_list_item(int index) { return text_at(list_position(index)); }
const char* sl_cluster::get_list_item(const char* key) { return text_at(list_key_position(key)); }
int sl_cluster::get_list_item(int index, char* buffer, int size) { return copy_at(list_position(index), buffer, size); }
int sl_cluster::get_list_item(const char* key, char* buffer, int size) {
  return copy_at(list_key_position(key), buffer, size);
}
int sl_cluster::get_list_item(int index, int* value) {
  if (value == nullptr) return ERROR_PARAMETER;
  *value = 0;
  return int_at(list_position(index), value);
}
int sl_cluster::get_list_item(const char* key, int* value) {
  return value ? int_at(list_key_position(key), value) : ERROR_PARAMETER;
}
int sl_cluster::get_list_item(int index, long long* value) {
  if (value == nullptr) return ERROR_PARAMETER;
  *value = 0;
  return long_at(list_position(index), value);
}
int sl_cluster::get_list_item(const char* key, long long* value) {
  return value ? long_at(list_key_position(key), value) : ERROR_PARAMETER;
}
int sl_cluster::get_list_item(int index, double* value) {
  if (value == nullptr) return ERROR_PARAMETER;
  *value = 0;
  return double_at(list_position(index), value);
}
int sl_cluster::get_list_item(const char* key, double* value) {
  return value ? double_at(list_key_position(key), value) : ERROR_PARAMETER;
}

// ---- Table cells ----

const char* sl_cluster::get_table_cell(int row, int column) { return text_at(table_position(row, column)); }
const char* sl_cluster::get_table_cell(int row, const char* key) { return text_at(table_key_position(row, key)); }
int sl_cluster::get_table_cell(int row, int column, char* buffer, int size) {
  return copy_at(table_position(row, column), buffer, size);
}
int sl_cluster::get_table_cell(int row, const char* key, char* buffer, int size) {
  return copy_at(table_key_position(row, key), buffer, size);
}
int sl_cluster::get_table_cell(int row, int column, int* value) {
  return value ? int_at(table_position(row, column), value) : ERROR_PARAMETER;
}
int sl_cluster::get_table_cell(int row, const char* key, int* value) {
  return value ? int_at(table_key_position(row, key), value) : ERROR_PARAMETER;
}
int sl_cluster::get_table_cell(int row, int column, long long* value) {
  return value ? long_at(table_position(row, column), value) : ERROR_PARAMETER;
}
int sl_cluster::get_table_cell(int row, const char* key, long long* value) {
  return value ? long_at(table_key_position(row, key), value) : ERROR_PARAMETER;
}
int sl_cluster::get_table_cell(int row, int column, double* value) {
  return value ? double_at(table_position(row, column), value) : ERROR_PARAMETER;
}
int sl_cluster::get_table_cell(int row, const char* key, double* value) {
  return value ? double_at(table_key_position(row, key), value) : ERROR_PARAMETER;
}
