// Reading and writing parameter text and name=value lists. Every reader
// walks the text with one item scanner, so that names, values, separators
// and trimming agree between the single-item reads and the item walk.
#include "FrameWork/Support/strings/xstring_parameter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace xString {

namespace {

constexpr int default_size = 0xFFFFF;
constexpr size_t longest_name = 254;  // a name of 255 characters ends a search
constexpr int number_area = 64;       // values read as numbers: 63 characters
constexpr int flag_area = 256;
constexpr size_t item_area = 4096;

using detail::is_white;

bool is_delimiter(char c, const char* delimiters) {
  return c != 0 && delimiters != nullptr && std::strchr(delimiters, c) != nullptr;
}

size_t trimmed_length(const char* start, size_t length) {
  while (length > 0 && is_white(start[length - 1])) --length;
  return length;
}

// One item of parameter text as the scanner finds it.
struct item_span {
  const char* name = nullptr;
  size_t name_raw = 0;   // up to ':', CR, LF or NUL
  size_t name_length = 0;  // trailing white space removed
  bool has_value = false;  // a ':' followed the name
  const char* value = nullptr;
  size_t value_raw = 0;  // up to CR, LF, NUL or a delimiter
  size_t value_length = 0;
  const char* next = nullptr;  // past the character that ended the item
};

const char* skip_separators(const char* p, const char* delimiters) {
  while (is_white(*p) || is_delimiter(*p, delimiters)) ++p;
  return p;
}

// Reads the item that starts at p (separators already skipped).
item_span scan_item(const char* p, const char* delimiters) {
  item_span item;
  item.name = p;
  while (*p && *p != ':' && *p != '\r' && *p != '\n') ++p;
  item.name_raw = static_cast<size_t>(p - item.name);
  item.name_length = trimmed_length(item.name, item.name_raw);
  if (*p != ':') {
    item.next = *p ? p + 1 : p;
    return item;
  }
  item.has_value = true;
  ++p;
  while (*p == ' ' || *p == '\t') ++p;
  item.value = p;
  while (*p && *p != '\r' && *p != '\n' && !is_delimiter(*p, delimiters)) ++p;
  item.value_raw = static_cast<size_t>(p - item.value);
  item.value_length = trimmed_length(item.value, item.value_raw);
  item.next = *p ? p + 1 : p;
  return item;
}

bool name_equals(const item_span& item, const char* name) {
  return std::strlen(name) == item.name_length && std::memcmp(item.name, name, item.name_length) == 0;
}

void copy_text(char* output, const char* source, size_t length) {
  std::memcpy(output, source, length);
  output[length] = 0;
}

// A hexadecimal word of at most 32 bits after an optional "0x"; empty is 0.
bool read_hex_word(const char* text, uint32_t* value) {
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  uint64_t word = 0;
  for (; *text; ++text) {
    char c = *text;
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') digit = (c | 0x20) - 'a' + 10;
    else return false;
    word = word * 16 + static_cast<uint64_t>(digit);
    if (word > 0xFFFFFFFFu) return false;
  }
  *value = static_cast<uint32_t>(word);
  return true;
}

// The start position must lie within the text.
bool is_position_in_text(const char* text, int position) {
  if (position < 0) return false;
  for (int i = 0; i < position; ++i)
    if (text[i] == 0) return false;
  return true;
}

// Appends the finished item; the text is expected to hold 0xFFFFF bytes.
int append_item(char* text, const char* item) {
  const void* terminator = std::memchr(text, 0, default_size);
  if (terminator == nullptr) return ERROR_OVERFLOW;
  const size_t length = static_cast<size_t>(static_cast<const char*>(terminator) - text);
  const size_t item_length = std::strlen(item);
  if (length + item_length + 3 >= static_cast<size_t>(default_size)) return ERROR_OVERFLOW;
  char* end = text + length;
  if (length > 0) {
    std::memcpy(end, "; ", 2);
    end += 2;
  }
  copy_text(end, item, item_length);
  return 0;
}

int append_value_text(char* text, const char* name, const char* value) {
  if (text == nullptr || name == nullptr) return ERROR_PARAMETER;
  char item[item_area];
  std::snprintf(item, sizeof item, "%s: %s", name, value);
  return append_item(text, item);
}

}  // namespace

int get_parameter_value(const char* text, const char* name, char* output, int size, const char* delimiters) {
  if (output == nullptr || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = default_size;
  *output = 0;
  if (text == nullptr || name == nullptr) return ERROR_EOD;
  for (const char* p = skip_separators(text, delimiters); *p; p = skip_separators(p, delimiters)) {
    item_span item = scan_item(p, delimiters);
    if (item.name_raw > longest_name) return ERROR_EOD;
    if (name_equals(item, name)) {
      // A value that does not fit counts as absent.
      if (item.value_raw > static_cast<size_t>(size - 1)) return ERROR_EOD;
      copy_text(output, item.value ? item.value : "", item.value_length);
      return 0;
    }
    p = item.next;
  }
  return ERROR_EOD;
}

int get_parameter_value(const char* text, const char* name, int* value, const char* delimiters) {
  char area[number_area];
  int result = get_parameter_value(text, name, area, sizeof area, delimiters);
  if (result) return result;
  return decimal_to_int(area, value);
}

int apply_parameter_value(const char* text, const char* name, int* value) {
  return get_parameter_value(text, name, value, ";");
}

int apply_parameter_as_bool(const char* text, const char* name, int* value) {
  char area[number_area];
  int result = get_parameter_value(text, name, area, sizeof area, ";");
  if (result) return result;
  if (is_true(area)) {
    if (value) *value = 1;
    return 0;
  }
  if (is_false(area)) {
    if (value) *value = 0;
    return 0;
  }
  return decimal_to_int(area, value);
}

int apply_parameter_value(const char* text, const char* name, uint32_t* value) {
  char area[number_area];
  int result = get_parameter_value(text, name, area, sizeof area, ";");
  if (result) return result;
  uint32_t word = 0;
  if (read_hex_word(area, &word)) {
    if (value) *value = word;
    return 0;
  }
  return string_to_pvalue(area, value);
}

int apply_parameter_value(const char* text, const char* name, char* output, int size) {
  if (output == nullptr || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = default_size;
  *output = 0;
  text_buffer buffer;
  char* area = buffer;
  if (area == nullptr) return ERROR_MEMORY;
  int result = get_parameter_value(text, name, area, default_size, ";");
  if (result) return result;
  const size_t length = std::strlen(area);
  if (length >= static_cast<size_t>(size)) {
    copy_text(output, area, static_cast<size_t>(size - 1));
    return ERROR_OVERFLOW;
  }
  copy_text(output, area, length);
  return static_cast<int>(length);
}

int is_parameter_true(const char* text, const char* name) {
  char area[flag_area];
  if (get_parameter_value(text, name, area, sizeof area, ";") != 0) return 0;
  return is_true(area);
}

int split_parameter_value(const char* text, char* name, char* value, int* position, int name_size,
                          int value_size, const char* delimiters) {
  if (text == nullptr || name == nullptr || value == nullptr || name_size < 0 || value_size < 0)
    return ERROR_PARAMETER;
  if (name_size == 0) name_size = default_size;
  if (value_size == 0) value_size = default_size;
  *name = *value = 0;
  const int start = position ? *position : 0;
  if (!is_position_in_text(text, start)) return ERROR_RANGE;

  const char* p = skip_separators(text + start, delimiters);
  if (*p == 0) {
    if (position) *position = static_cast<int>(p - text);
    return ERROR_EOD;
  }
  item_span item = scan_item(p, delimiters);
  if (item.name_raw > static_cast<size_t>(name_size - 1)) {
    copy_text(name, item.name, static_cast<size_t>(name_size - 1));
    return ERROR_OVERFLOW;  // the position stays where it was
  }
  copy_text(name, item.name, item.name_length);
  if (position) *position = static_cast<int>(item.next - text);
  if (!item.has_value) return 0;
  if (item.value_raw > static_cast<size_t>(value_size - 1)) {
    copy_text(value, item.value, static_cast<size_t>(value_size - 1));
    return ERROR_OVERFLOW;
  }
  copy_text(value, item.value, item.value_length);
  return 1;
}

int append_parameter(char* text, const char* name, const char* format, ...) {
  if (text == nullptr || name == nullptr) return ERROR_PARAMETER;
  char item[item_area];
  int head = std::snprintf(item, sizeof item, "%s: ", name);
  if (format != nullptr && head >= 0 && static_cast<size_t>(head) < sizeof item - 1) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(item + head, sizeof item - static_cast<size_t>(head), format, args);
    va_end(args);
  }
  return append_item(text, item);
}

int append_parameter(char* text, const char* name, int value) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", value);
  return append_value_text(text, name, number);
}

int append_parameter(char* text, const char* name, uint16_t value) {
  char number[16];
  std::snprintf(number, sizeof number, "0x%04X", static_cast<unsigned>(value));
  return append_value_text(text, name, number);
}

int append_parameter(char* text, const char* name, uint32_t value) {
  char number[16];
  std::snprintf(number, sizeof number, "0x%08X", value);
  return append_value_text(text, name, number);
}

int append_parameter(char* text, const char* name, uint64_t value) {
  char number[24];
  std::snprintf(number, sizeof number, "0x%08X%08X", static_cast<uint32_t>(value >> 32),
                static_cast<uint32_t>(value));
  return append_value_text(text, name, number);
}

int split_semicolon_parameter_list(char* text, char** items, int capacity) {
  if (items == nullptr || capacity < 1) return ERROR_PARAMETER;
  items[0] = nullptr;
  if (text == nullptr) return 0;
  int count = 0;
  char* p = text;
  for (;;) {
    while (is_white(*p)) ++p;
    if (*p == 0) break;
    if (count + 2 >= capacity) return ERROR_OVERFLOW;
    items[count] = p;
    items[count + 1] = nullptr;
    while (*p && *p != ';') {
      if (*p == '"') {
        char* close = std::strchr(p + 1, '"');
        if (close == nullptr) {
          items[count] = nullptr;
          const size_t end = static_cast<size_t>(p - text) + std::strlen(p);
          return ERROR_SYNTAX | static_cast<int>(end & 0x00FFFFFF);
        }
        p = close;
      }
      ++p;
    }
    ++count;
    if (*p == 0) break;
    *p++ = 0;
  }
  return count;
}

int find_parameter_name_in_list(const char* name, const char* const* items) {
  if (name == nullptr || items == nullptr) return ERROR_EOD;
  for (int i = 0; items[i]; ++i) {
    const char* equal = std::strchr(items[i], '=');
    if (equal == nullptr || equal == items[i]) continue;
    const size_t length = static_cast<size_t>(equal - items[i]);
    if (std::strncmp(items[i], name, length) == 0) return i;
  }
  return ERROR_EOD;
}

int get_parameter_equal_value(const char* text, char* output, int size) {
  if (output == nullptr || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = default_size;
  *output = 0;
  if (text == nullptr) return ERROR_PARAMETER;
  const char* equal = std::strchr(text, '=');
  const char* source = equal ? equal + 1 : text;
  const bool quoted = equal && *source == '"';
  if (quoted) ++source;
  size_t length = std::strlen(source);
  if (length >= static_cast<size_t>(size)) {
    copy_text(output, source, static_cast<size_t>(size - 1));
    return ERROR_OVERFLOW;
  }
  if (quoted) {
    length = trimmed_length(source, length);
    if (length > 0 && source[length - 1] == '"') --length;
  }
  copy_text(output, source, length);
  return static_cast<int>(length);
}

}  // namespace xString
