// Cluster text into a script array: the executor's assignment of a cluster
// result to an integer, float or 8-bit string array, creating keys and
// growing the array as the items arrive.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_cluster_arrays.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_integer.h"

namespace {

enum class target_kind { integer, real, astring };

constexpr int KEY_FIELD_SIZE = 81;    // header keys: at most 80 characters
constexpr int EXPAND_LIST_ITEMS = 1000;
constexpr int EXPAND_TABLE_ROWS = 100;
constexpr int EXPAND_TABLE_COLUMNS = 100;
constexpr int LARGE_TEXT = 65536;

// How each converter answers a fault; INTERNAL shows the internal error box
// and gives ERROR_CONDITION, PASS_BACK returns the group reader's own code.
constexpr int INTERNAL = 1;
constexpr int PASS_BACK = 2;

struct converter_faults_s {
  const char* name;
  int no_colon;
  int unreadable_group;
  int one_axis_group;
  int list_group;  // also a row or layer key that cannot be registered
};

const converter_faults_s FAULTS[] = {
    {"variable_pool::cluster_to_integer_array", VP_ERROR_CLUSTER_SYNTAX, VP_ERROR_CLUSTER_SYNTAX,
     VP_ERROR_CLUSTER_SYNTAX, VP_ERROR_CLUSTER_SYNTAX},
    {"variable_pool::cluster_to_float_array", VP_SYNTAX_CLUSTER_VALUE, INTERNAL, INTERNAL, INTERNAL},
    {"variable_pool::cluster_to_astring_array", VP_SYNTAX_CLUSTER_VALUE, PASS_BACK, VP_ERROR_CLUSTER_SYNTAX,
     INTERNAL},
};

// "Fx" and up to 16 hexadecimal digits: the bit pattern of a double.
bool read_float_bits(const char* text, double* value) {
  if (text[0] != 'F' || text[1] != 'x' || text[2] == 0) return false;
  uint64_t bits = 0;
  int count = 0;
  for (const char* at = text + 2; *at; ++at, ++count) {
    char c = *at;
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0 || count >= 16) return false;
    bits = bits << 4 | uint64_t(digit);
  }
  std::memcpy(value, &bits, sizeof bits);
  return true;
}

bool read_float(const char* text, double* value) {
  if (read_float_bits(text, value)) return true;
  if (!vp_cluster::is_decimal_text(text)) return false;
  *value = std::strtod(text, nullptr);
  return true;
}

bool equals_null(const std::string& text) {
  if (text.size() != 4) return false;
  const char* word = "null";
  for (int n = 0; n < 4; ++n)
    if ((text[size_t(n)] | 0x20) != word[n]) return false;
  return true;
}

// A number's text: in double quotes up to the next quote, or bare.
int read_number_text(const char* text, int* position, char* out) {
  int at = *position;
  int start = at;
  int end;
  if (text[at] == '"') {
    start = ++at;
    while (text[at] && text[at] != '"') ++at;
    end = at;
    if (text[at] == '"') ++at;
  } else {
    while (!vp_cluster::ends_bare_value(text[at])) ++at;
    end = at;
  }
  *position = at;
  if (end - start >= VP_CLUSTER_NUMBER_TEXT_SIZE) return VP_CLUSTER_VALUE_TOO_LONG;
  std::memcpy(out, text + start, size_t(end - start));
  out[end - start] = 0;
  return 0;
}

// An 8-bit text: quoted with its escapes undone, or bare (null is empty).
int read_string_text(const char* text, int* position, std::string* out) {
  out->clear();
  int at = *position;
  if (text[at] != '"') {
    while (!vp_cluster::ends_bare_value(text[at])) ++at;
    out->assign(text + *position, size_t(at - *position));
    *position = at;
    if (equals_null(*out)) out->clear();
    return out->size() > size_t(VP_CLUSTER_VALUE_LIMIT) ? VP_CLUSTER_VALUE_TOO_LONG : 0;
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
    if (out->size() >= size_t(VP_CLUSTER_VALUE_LIMIT)) {
      *position = at;
      return VP_CLUSTER_VALUE_TOO_LONG;
    }
    out->push_back(c);
  }
  if (text[at] == '"') ++at;
  *position = at;
  return 0;
}

// The 8-bit form of a value as the caller's native type writes it.
void normalise_text(uint32_t value_kind, std::string* text) {
  char out[48];
  long long number = 0;
  double real = 0;
  switch (value_kind) {
    case VP_TYPE_BOOL:
    case VP_TYPE_SHORT:
    case VP_TYPE_INT:
    case VP_TYPE_LONG:
    {
      // Modulo 2^64, so that the writers' hexadecimal negatives read back.
      unsigned long long bits = 0;
      if (xString::text_to_int(text->c_str(), &bits) < 0) return;
      number = static_cast<long long>(bits);
      std::snprintf(out, sizeof out, "%lld", number);
    }
      break;
    case VP_TYPE_BYTE:
    case VP_TYPE_WORD:
    case VP_TYPE_DWORD: {
      unsigned long long wide = 0;
      if (xString::text_to_int(text->c_str(), &wide) < 0) return;
      if (value_kind == VP_TYPE_BYTE)
        std::snprintf(out, sizeof out, "0x%02X", unsigned(wide & 0xFF));
      else if (value_kind == VP_TYPE_WORD)
        std::snprintf(out, sizeof out, "0x%04X", unsigned(wide & 0xFFFF));
      else
        std::snprintf(out, sizeof out, "0x%08X", unsigned(wide & 0xFFFFFFFF));
      break;
    }
    case VP_TYPE_FLOAT:
      if (text->size() >= VP_CLUSTER_NUMBER_TEXT_SIZE || !read_float(text->c_str(), &real)) return;
      std::snprintf(out, sizeof out, "%lf", real);
      break;
    default: return;
  }
  text->assign(out);
}

// One conversion of a cluster text into one array.
class cluster_fill {
 public:
  cluster_fill(variable_pool* pool, target_kind kind, const char* text, int entry, uint32_t value_kind, int first,
               int second)
      : pool(pool), kind(kind), faults(FAULTS[int(kind)]), text(text), entry(entry), value_kind(value_kind),
        first(first), second(second) {}

  int run();

 private:
  int fault(int code, int group_code = 0) {
    if (code == PASS_BACK) return group_code;
    if (code != INTERNAL) return code;
    mb::internal(faults.name, 1, -1);
    return ERROR_CONDITION;
  }
  int register_header_keys();
  void prepare();
  int read_group();
  int axis_position(int axis, int number, const char* key, int* out);
  int read_item();
  int item_subscript(int position, vp_subscript_s* out) const;
  int store(vp_subscript_s* subscript);
  void note_bad_value(const vp_subscript_s& subscript);

  variable_pool* pool;
  target_kind kind;
  const converter_faults_s& faults;
  const char* text;
  int entry;
  uint32_t value_kind;
  int first;
  int second;
  vp_cluster_s header{};
  int axes = 0;  // the target's
  int at = 0;
  int row = 0;
  int layer = 0;
  int items = 0;  // in the current group
  int fitted = 0;
};

int cluster_fill::run() {
  at = variable_pool::cluster_read_header(text, &header);
  axes = pool->get_array_axes(entry);
  if (axes < header.axes || header.axes < 1) return fault(INTERNAL);
  int result = register_header_keys();
  if (result < 0) return result;
  if (kind == target_kind::astring) prepare();
  for (;;) {
    while (vp_cluster::is_space(text[at]) || text[at] == '}') ++at;
    if (text[at] == 0) return fitted;
    result = text[at] == '{' ? read_group() : read_item();
    if (result < 0) return result;
  }
}

// A table's column keys are registered in the header's order.
int cluster_fill::register_header_keys() {
  if (header.axes != 2 || header.keys == nullptr || header.keys_length <= 0) return 0;
  std::string record(header.keys, size_t(header.keys_length));
  csvString reader;
  reader.set_record(record.c_str());
  char field[KEY_FIELD_SIZE + 1];
  while (reader.get_field(field, KEY_FIELD_SIZE) >= 0) {
    if (std::strlen(field) > KEY_FIELD_SIZE - 1) break;
    if (pool->array_key_get_index(entry, axes - 1, field) < 0) break;
  }
  return 0;
}

// Large texts: the array and the string store grow once, not item by item.
// The announced size is believed only as far as the text could hold it.
void cluster_fill::prepare() {
  int length = static_cast<int>(strnlen(text, INT32_MAX - 1));
  bool large = (header.axes == 1 && header.rows > EXPAND_LIST_ITEMS) ||
               (header.axes == 2 && header.rows > EXPAND_TABLE_ROWS);
  if (axes == header.axes && large && header.rows <= length) pool->array_expand(entry, 0, header.rows - 1);
  // A wide table grows its columns once too: each grown column would move
  // the whole array. An item takes at least two bytes of text, and a table
  // much larger than its text is left to grow as its items come. The row
  // room of an empty table is no part of its layout: cut to the rows the
  // text has, the columns' room costs no more than the table itself.
  if (axes == 2 && header.axes == 2 && header.columns > EXPAND_TABLE_COLUMNS && int64_t(header.columns) * 2 <= length &&
      int64_t(std::max(header.rows, 1)) * header.columns <= int64_t(length) * 8) {
    vp_entry_s* record = pool->get_record(entry);
    if (record != nullptr && record->value.array.axis[0].depth < 0 && record->value.array.axis[1].depth < 0 &&
        header.rows > 0 && header.rows < record->value.array.axis[0].size)
      record->value.array.axis[0].size = header.rows;
    pool->array_expand(entry, 1, header.columns - 1);
  }
  if (length > LARGE_TEXT && pool->strings.test_pool_realloc(length)) pool->strings.pool_realloc(length);
}

int cluster_fill::axis_position(int axis, int number, const char* key, int* out) {
  if (number >= 0) {
    *out = number;
    return 0;
  }
  if (key[0] == 0) return fault(faults.list_group);
  int index = pool->array_key_get_index(entry, axis, key);
  if (index < 0) return fault(faults.list_group);
  *out = index;
  return 0;
}

int cluster_fill::read_group() {
  if (axes == 1) return fault(faults.one_axis_group);
  if (header.axes != 2 && header.axes != 3) return fault(faults.list_group);
  ++at;
  vp_group_s group;
  int result = variable_pool::cluster_read_group(text, &at, &group);
  if (result < 0) return fault(faults.unreadable_group, result);
  items = 0;
  if (header.axes == 2) return axis_position(axes - 2, group.row, group.row_key, &row);
  result = axis_position(1, group.row, group.row_key, &row);
  if (result < 0) return result;
  if (group.layer < 0 && group.layer_key[0] == 0) group.layer = 0;
  return axis_position(0, group.layer, group.layer_key, &layer);
}

int cluster_fill::item_subscript(int position, vp_subscript_s* out) const {
  *out = vp_subscript_s{};
  out->count = axes;
  int fixed[2] = {first, second};
  int n = 0;
  if (header.axes == 1) {
    for (; n < axes - 1 && n < 2; ++n) out->index[n] = fixed[n];
  } else if (header.axes == 2) {
    if (axes == 3) out->index[n++] = first;
    out->index[n++] = row;
  } else {
    out->index[n++] = layer;
    out->index[n++] = row;
  }
  out->index[n] = position;
  return 0;
}

// A value that is no number is stored as 0; the first one sets the last
// error, the rest count in it.
void cluster_fill::note_bad_value(const vp_subscript_s& s) {
  script* owner = pool->owner;
  if (owner == nullptr) return;
  if (owner->last_error_code != 0) {
    owner->last_error_code++;
    return;
  }
  char where[48];
  if (header.axes == 1)
    std::snprintf(where, sizeof where, "%d", s.index[0]);
  else if (header.axes == 2)
    std::snprintf(where, sizeof where, "%d:%d", s.index[0], s.index[1]);
  else
    std::snprintf(where, sizeof where, "%d:%d:%d", s.index[2], s.index[1], s.index[0]);
  owner->set_last_error("Value(s) syntax error starting at %s", where);
  owner->set_last_error(VP_SYNTAX_CLUSTER_VALUE);
}

int cluster_fill::store(vp_subscript_s* subscript) {
  int result = 0;
  if (kind == target_kind::astring) {
    std::string value;
    result = read_string_text(text, &at, &value);
    if (result < 0) return result;
    normalise_text(value_kind, &value);
    result = pool->set_value(entry, subscript, value.c_str(), static_cast<int>(value.size()));
  } else {
    char value[VP_CLUSTER_NUMBER_TEXT_SIZE];
    result = read_number_text(text, &at, value);
    if (result < 0) return result;
    if (kind == target_kind::integer) {
      // Read as 64 bits modulo 2^64: the cluster writers put negative numbers
      // down as their two's-complement hexadecimal, which must read back.
      unsigned long long number = 0;
      if (xString::text_to_int(value, &number) < 0) {
        number = 0;
        note_bad_value(*subscript);
      }
      result = pool->set_value(entry, subscript, static_cast<int64_t>(number));
    } else {
      double real = 0;
      if (!read_float(value, &real)) {
        real = 0;
        note_bad_value(*subscript);
      }
      result = pool->set_value(entry, subscript, real);
    }
  }
  if (result < 0) return result;
  if (result & VP_STORE_FITTED) fitted = VP_STORE_FITTED;
  return 0;
}

int cluster_fill::read_item() {
  char name[VP_KEY_SIZE];
  int quoted = variable_pool::cluster_decode_name(text, &at, name);
  if (quoted == ERROR_OVERFLOW) {
    pool->log_add_extended_data("[Max %d characters]", VP_KEY_SIZE);
    return VP_SYNTAX_KEY_TOO_LONG;
  }
  if (quoted < 0) {
    pool->log_add_extended_data("[Key name position  %d]", quoted & 0x7FFFFF);
    return VP_SYNTAX_KEY_CHARACTERS;
  }
  if (text[at] != ':') return faults.no_colon;
  ++at;
  while (vp_cluster::is_space(text[at])) ++at;

  int position = items;
  int32_t number = 0;
  if (!quoted && name[0] >= '0' && name[0] <= '9' && vp_cluster::read_int(name, &number)) {
    position = number;
  } else if (name[0] != 0) {
    position = pool->array_key_get_index(entry, axes - 1, name);
    if (position < 0) return position;
  }
  vp_subscript_s subscript;
  item_subscript(position, &subscript);
  int result = store(&subscript);
  if (result < 0) return result;

  while (vp_cluster::is_space(text[at])) ++at;
  if (text[at] == ',') ++at;
  while (vp_cluster::is_space(text[at])) ++at;
  if (text[at] == '}') ++at;
  ++items;
  return 0;
}

}  // namespace

int variable_pool::cluster_to_integer_array(const char* text, int variable, uint32_t value_kind, int first,
                                            int second) {
  if (text == nullptr) return ERROR_PARAMETER;
  return cluster_fill(this, target_kind::integer, text, variable & 0xFFFFFF, value_kind, first, second).run();
}

int variable_pool::cluster_to_float_array(const char* text, int variable, uint32_t value_kind, int first,
                                          int second) {
  if (text == nullptr) return ERROR_PARAMETER;
  return cluster_fill(this, target_kind::real, text, variable & 0xFFFFFF, value_kind, first, second).run();
}

int variable_pool::cluster_to_astring_array(const char* text, int variable, uint32_t value_kind, int first,
                                            int second) {
  if (text == nullptr) return ERROR_PARAMETER;
  return cluster_fill(this, target_kind::astring, text, variable & 0xFFFFFF, value_kind, first, second).run();
}

int variable_pool::cluster_to_array(const char* text, int variable, uint32_t value_kind, int first, int second) {
  vp_entry_s* record = get_record(variable & 0xFFFFFF);
  int base = record ? get_base_type(static_cast<int>(record->native_type)) : 0;
  switch (base) {
    case VP_BASE_INTEGER: return cluster_to_integer_array(text, variable, value_kind, first, second);
    case VP_BASE_FLOAT: return cluster_to_float_array(text, variable, value_kind, first, second);
    case VP_BASE_ASTRING: return cluster_to_astring_array(text, variable, value_kind, first, second);
    case VP_BASE_WSTRING:
    case VP_BASE_HANDLE:
    case VP_BASE_CLUSTER: mb::internal("variable_pool::cluster_to_array", 7, -1); return 0;
    default: mb::internal("variable_pool::cluster_to_array", 1, -1); return ERROR_CONDITION;
  }
}

// The text table's fill follows the cluster text its writers would give:
// row by row, each value under its column's key (a blank key is the
// column's number), values quoted and read back as they are.
int variable_pool::text_table_to_astring_array(const vp_text_table_s& table, int variable) {
  const int entry = variable & 0xFFFFFF;
  const int axes = get_array_axes(entry);
  if (axes != 2 || table.rows < 0 || table.columns < 0 ||
      table.starts.size() != size_t(table.rows) * size_t(table.columns))
    return mb::internal("variable_pool::text_table_to_astring_array", 1, ERROR_CONDITION), ERROR_CONDITION;
  const bool keyed = !table.keys.empty();
  if (keyed && table.keys.size() != size_t(table.columns))
    return mb::internal("variable_pool::text_table_to_astring_array", 2, ERROR_CONDITION), ERROR_CONDITION;
  // Room for the rows, the columns and the texts at once, as the table's
  // text would make it (its length: the values and a few bytes an item).
  const int64_t length = std::min<int64_t>(int64_t(table.values.size()) + int64_t(table.starts.size()) * 8 +
                                               int64_t(table.rows) * 16, INT32_MAX - 1);
  if (table.rows > EXPAND_TABLE_ROWS) array_expand(entry, 0, table.rows - 1);
  if (table.columns > EXPAND_TABLE_COLUMNS && int64_t(table.columns) * 2 <= length &&
      int64_t(std::max(table.rows, 1)) * table.columns <= length * 8) {
    vp_entry_s* record = get_record(entry);
    if (record != nullptr && record->value.array.axis[0].depth < 0 && record->value.array.axis[1].depth < 0 &&
        table.rows > 0 && table.rows < record->value.array.axis[0].size)
      record->value.array.axis[0].size = table.rows;
    array_expand(entry, 1, table.columns - 1);
  }
  if (length > LARGE_TEXT && strings.test_pool_realloc(int(length))) strings.pool_realloc(int(length));
  std::vector<int> position(size_t(table.columns));
  for (int column = 0; column < table.columns; ++column) position[size_t(column)] = column;
  int fitted = 0;
  vp_subscript_s subscript{};
  subscript.count = 2;
  for (int row = 0; row < table.rows; ++row) {
    subscript.index[0] = row;
    for (int column = 0; column < table.columns; ++column) {
      // The first row places the columns as its items come: a blank key is
      // the column's number, any other key is registered when reached.
      if (row == 0 && keyed) {
        const std::string& key = table.keys[size_t(column)];
        if (key.find_first_not_of("\b\t\n\f\r ") != std::string::npos) {
          if (key.size() >= size_t(VP_KEY_SIZE)) {
            log_add_extended_data("[Max %d characters]", VP_KEY_SIZE);
            return VP_SYNTAX_KEY_TOO_LONG;
          }
          const int index = array_key_get_index(entry, 1, key.c_str());
          if (index < 0) return index;
          position[size_t(column)] = index;
        }
      }
      const size_t at = size_t(row) * size_t(table.columns) + size_t(column);
      const size_t start = table.starts[at];
      const size_t end = at + 1 < table.starts.size() ? table.starts[at + 1] - 1 : table.values.size() - 1;
      if (end - start > size_t(VP_CLUSTER_VALUE_LIMIT)) return VP_CLUSTER_VALUE_TOO_LONG;
      subscript.index[1] = position[size_t(column)];
      const int result = set_value(entry, &subscript, table.values.data() + start, int(end - start));
      if (result < 0) return result;
      if (result & VP_STORE_FITTED) fitted = VP_STORE_FITTED;
    }
  }
  return fitted;
}
