// The pieces of cluster text that every reader shares: the header line, a
// group opening and an item name. None of them reads past the text's NUL.
#include <cstdint>
#include <cstring>

#include "FrameWork/Support/script/script_cluster_arrays.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_quote.h"

namespace {

constexpr int HEADER_FIELD_SIZE = 32;  // 31 characters and the NUL
constexpr int GROUP_VALUE_SIZE = 80;

struct entry_s {
  char name[HEADER_FIELD_SIZE];
  char value[GROUP_VALUE_SIZE];
};

enum class entry_result { ok, name_too_long, no_name, value_too_long };

void trim_end(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && vp_cluster::is_space(text[length - 1])) text[--length] = 0;
}

void skip_spaces_and_semicolons(const char* text, int* position) {
  while (vp_cluster::is_space(text[*position]) || text[*position] == ';') ++*position;
}

// A value in double quotes runs to its closing quote (a backslash escapes
// the next character), so that a quoted key may hold a semicolon.
int value_end(const char* text, int at) {
  if (text[at] == '"') {
    ++at;
    while (text[at] && text[at] != '"') at += (text[at] == '\\' && text[at + 1]) ? 2 : 1;
    if (text[at] == '"') ++at;
  }
  while (text[at] && text[at] != ';' && text[at] != '\r' && text[at] != '\n') ++at;
  return at;
}

// One "name: value" entry, ended by a semicolon, CR or LF (left in place).
entry_result read_entry(const char* text, int* position, entry_s* out, int value_size) {
  out->name[0] = out->value[0] = 0;
  skip_spaces_and_semicolons(text, position);
  int at = *position;
  while (text[at] && text[at] != ':' && text[at] != '\r' && text[at] != '\n') ++at;
  int name_length = at - *position;
  if (name_length >= HEADER_FIELD_SIZE) {
    *position = at;
    return entry_result::name_too_long;
  }
  std::memcpy(out->name, text + *position, size_t(name_length));
  out->name[name_length] = 0;
  trim_end(out->name);
  if (text[at] != ':') {
    *position = at;
    return entry_result::no_name;
  }
  ++at;
  while (text[at] == ' ' || text[at] == '\t') ++at;
  int end = value_end(text, at);
  *position = end;
  if (end - at >= value_size) return entry_result::value_too_long;
  std::memcpy(out->value, text + at, size_t(end - at));
  out->value[end - at] = 0;
  trim_end(out->value);
  return entry_result::ok;
}

bool named_number(const char* text, int* position, const char* name, int32_t* value) {
  entry_s entry;
  if (read_entry(text, position, &entry, HEADER_FIELD_SIZE) != entry_result::ok) return false;
  return std::strcmp(entry.name, name) == 0 && vp_cluster::read_decimal(entry.value, value);
}

void describe_list(vp_cluster_s* out) {
  out->axes = 1;
  out->rows = 0;
  out->columns = -1;
  out->layers = 0;
  out->keys = nullptr;
  out->keys_length = 0;
}

// The keys part after the counts: "Keys:" and the text up to CR, ';', '{' or '}'.
void read_keys(const char* text, int* position, vp_cluster_s* out) {
  if (std::strncmp(text + *position, "Keys", 4) != 0) return;
  int at = *position + 4;
  while (vp_cluster::is_space(text[at])) ++at;
  if (text[at] != ':') return;
  ++at;
  while (vp_cluster::is_space(text[at])) ++at;
  int start = at;
  while (text[at] && text[at] != '\r' && text[at] != ';' && text[at] != '{' && text[at] != '}') ++at;
  out->keys = text + start;
  out->keys_length = at - start;
  if (text[at] == ';') ++at;
  *position = at;
}

// A row or layer value: a quoted key, a number, or a bare key.
void take_axis_value(char* value, int32_t* number, char* key) {
  key[0] = 0;
  *number = -1;
  if (value[0] == '"') {
    int result = xString::quoted_string_to_string(value, key, VP_KEY_SIZE);
    if (result < 0) {
      std::strncpy(key, value, VP_KEY_SIZE - 1);
      key[VP_KEY_SIZE - 1] = 0;
    }
    return;
  }
  if (vp_cluster::read_int(value, number)) return;
  *number = -1;
  std::memcpy(key, value, std::strlen(value) + 1);
}

int entry_error(entry_result result) {
  return result == entry_result::ok ? 0 : ERROR_SYNTAX;
}

}  // namespace

namespace vp_cluster {

// Shared digits reader: magnitude of an optional minus sign and digits.
static bool read_magnitude(const char* text, bool* negative, uint64_t* magnitude) {
  *negative = *text == '-';
  if (*negative) ++text;
  if (*text == 0) return false;
  uint64_t total = 0;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
    if (total > (UINT64_MAX - 9) / 10) return false;
    total = total * 10 + uint64_t(*text - '0');
  }
  *magnitude = total;
  return true;
}

bool read_decimal(const char* text, int32_t* value) {
  bool negative = false;
  uint64_t magnitude = 0;
  if (!read_magnitude(text, &negative, &magnitude)) return false;
  if (!negative && magnitude > INT32_MAX) return false;
  if (negative && magnitude > 4294967296ull) return false;
  *value = static_cast<int32_t>(static_cast<uint32_t>(negative ? 0 - magnitude : magnitude));
  return true;
}

bool read_int(const char* text, int32_t* value) {
  bool negative = false;
  uint64_t magnitude = 0;
  if (!read_magnitude(text, &negative, &magnitude)) return false;
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
  *value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return true;
}

}  // namespace vp_cluster

int variable_pool::cluster_read_header(const char* text, vp_cluster_s* out) {
  vp_cluster_s found;
  describe_list(&found);
  if (out != nullptr) *out = found;
  if (text == nullptr || out == nullptr) return 0;
  int position = 0;
  if (!named_number(text, &position, "Axes", &found.axes)) return 0;
  if (found.axes == 1) {
    if (!named_number(text, &position, "Items", &found.rows)) return 0;
  } else {
    if (!named_number(text, &position, "Rows", &found.rows)) return 0;
    if (!named_number(text, &position, "Columns", &found.columns)) return 0;
    if (!named_number(text, &position, "Layers", &found.layers)) return 0;
  }
  skip_spaces_and_semicolons(text, &position);
  read_keys(text, &position, &found);
  while (vp_cluster::is_space(text[position])) ++position;
  *out = found;
  return position;
}

int variable_pool::cluster_read_group(const char* text, int* position, vp_group_s* out) {
  if (text == nullptr || position == nullptr || out == nullptr || *position < 0) return ERROR_PARAMETER;
  out->row = out->layer = -1;
  out->row_key[0] = out->layer_key[0] = 0;
  entry_s entry;
  int result = entry_error(read_entry(text, position, &entry, GROUP_VALUE_SIZE));
  if (result < 0) return result;
  if (std::strcmp(entry.name, "Row") != 0) return VP_SYNTAX_CLUSTER_SYNTAX;
  take_axis_value(entry.value, &out->row, out->row_key);

  // A CR (or the end) closes the opening; else a layer entry follows.
  int at = *position;
  if (text[at] == ';') ++at;
  while (text[at] == ' ' || text[at] == '\t') ++at;
  if (text[at] == 0 || text[at] == '\r' || text[at] == '\n') {
    *position = at;
    return 0;
  }
  *position = at;
  result = entry_error(read_entry(text, position, &entry, GROUP_VALUE_SIZE));
  if (result < 0) return result;
  if (std::strcmp(entry.name, "Layer") != 0) return VP_SYNTAX_CLUSTER_SYNTAX;
  take_axis_value(entry.value, &out->layer, out->layer_key);
  return 0;
}

int variable_pool::cluster_decode_name(const char* text, int* position, char* out) {
  if (text == nullptr || position == nullptr || out == nullptr || *position < 0) return ERROR_PARAMETER;
  out[0] = 0;
  int start = *position;
  int at = start;
  int length = 0;
  int quoted = text[at] == '"' ? 1 : 0;
  if (quoted) {
    for (++at;; ++at) {
      char c = text[at];
      if (c == 0) return ERROR_SYNTAX | (start & 0x7FFFFF);
      if (c == '"') break;
      if (c == '\\' && (text[at + 1] == '"' || text[at + 1] == '\\')) c = text[++at];
      if (length >= VP_KEY_SIZE - 1) return ERROR_OVERFLOW;
      out[length++] = c;
    }
    ++at;  // the closing quote
  } else {
    for (; text[at] && text[at] != ':'; ++at) {
      if (length >= VP_KEY_SIZE - 1) return ERROR_OVERFLOW;
      out[length++] = text[at];
    }
  }
  out[length] = 0;
  trim_end(out);
  *position = at;
  return quoted;
}
