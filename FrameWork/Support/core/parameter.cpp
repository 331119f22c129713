// Reading and writing parameter text: items split at line ends and ';',
// values with percent escapes for ':', ';', '%' and bytes outside 0x20-0x7F.
#include "FrameWork/Support/core/parameter.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_word.h"

// Looks up named items in a borrowed text and converts their values, and builds such texts item by
// item. A lookup rewinds the parse position, cuts items off with next_line, splits each into name
// and value, and decodes the first value whose name matches. The number, boolean and keyword
// readers go through that same text lookup with a 64-byte area and then convert what it holds.
// Results below zero are errors, and ERROR_SYNTAX may carry an offset in its low bits, so callers
// compare its class. The lookup moves parse_position in the object, so two threads must not share
// one.
static_assert(sizeof(parameter) == parameter::OBJECT_SIZE, "parameter keeps its self-check size");

namespace {

// decode_into keeps one place spare besides the closing zero, so a number value may have 62
// characters; a longer one gives ERROR_OVERFLOW.
constexpr int number_area = 64;

using xString::detail::is_white;

// Line ends and other control bytes end an item; a tab does not.
bool ends_item(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }

// The byte of an escape at text, or -1 when text is not "%" and two hex digits.
int escape_at(const char* text) {
  // The digits are tested one after the other so that a text ending in "%" or "%4" stops at its
  // closing zero and is not read past it. "%41" gives 4 * 16 + 1 = 65.
  if (text[0] != '%') return -1;
  int high = xString::hex_char_to_nybble(text[1]);
  if (high < 0) return -1;
  int low = xString::hex_char_to_nybble(text[2]);
  if (low < 0) return -1;
  return high * 16 + low;
}

// Decodes source[0..length) into target; the shared loop of the reader and
// decode_parameter. size 0 means no limit.
int decode_into(const char* source, size_t length, char* target, int size) {
  // An escape shrinks three characters to one, so the write position never passes the read
  // position.
  int written = 0;
  int bad_percent = -1;
  for (size_t i = 0; i < length;) {
    // Tested before each character, with size 64 this stops once 62 are written and more source is
    // left. What fits is still closed with a zero.
    if (size != 0 && written + 2 >= size) {
      target[written] = 0;
      return ERROR_OVERFLOW;
    }
    int byte = escape_at(source + i);
    if (byte >= 0) {
      target[written++] = static_cast<char>(byte);
      i += 3;
      continue;
    }
    // A '%' that starts no escape is copied as it is, and just the first one's offset is
    // remembered. "40%" is written whole and returns ERROR_SYNTAX | 2, so a caller can accept the
    // text in spite of the error.
    if (source[i] == '%' && bad_percent < 0) bad_percent = static_cast<int>(i);
    target[written++] = source[i++];
  }
  target[written] = 0;
  return bad_percent < 0 ? 0 : (ERROR_SYNTAX | bad_percent);
}

// Both pointers point into the caller's item buffer and the parts are not closed by a zero, so
// they are valid no longer than that buffer and must be used with their lengths.
struct item_parts {
  const char* name;
  size_t name_length;
  const char* value;
  size_t value_length;
};

size_t trimmed_length(const char* start, const char* end) {
  while (end > start && is_white(end[-1])) --end;
  return static_cast<size_t>(end - start);
}

// Splits one item into name and value as the grammar says.
item_parts split_item(const char* item) {
  item_parts parts{};
  const char* p = item;
  while (*p && is_white(*p)) ++p;
  parts.name = p;
  while (*p && *p != ':' && *p != '\r' && *p != '\n') ++p;
  // Without a colon the item is all name and the value is empty; value still points at the end of
  // the name, not at null.
  if (*p != ':') {
    parts.name_length = static_cast<size_t>(p - parts.name);
    parts.value = p;
    return parts;
  }
  parts.name_length = trimmed_length(parts.name, p);
  ++p;
  while (*p == ' ' || *p == '\t') ++p;
  parts.value = p;
  parts.value_length = trimmed_length(p, p + std::strlen(p));
  return parts;
}

// Upper and lower case differ here. Comparing the lengths first keeps "Size" from matching "Size2"
// and bounds the memcmp.
bool name_is(const item_parts& parts, const char* name) {
  return std::strlen(name) == parts.name_length && std::memcmp(parts.name, name, parts.name_length) == 0;
}

// Hexadecimal up to the given maximum: ERROR_SYNTAX, ERROR_OVERFLOW or 0.
int read_hex(const char* text, uint64_t maximum, uint64_t* out) {
  unsigned long long number = 0;
  int result = xString::hex_to_int(text, &number);
  // On any failure *out keeps its old value, so callers must test the result before they use the
  // number.
  if (result < 0) return result;
  if (number > maximum) return ERROR_OVERFLOW;
  *out = number;
  return 0;
}

bool is_decimal_digits(const char* text) {
  if (!*text) return false;
  for (; *text; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

}  // namespace

// text stays null until set_parameter_string is called; has_parameters then gives 0 and a lookup
// ends with ERROR_EOD.
parameter::parameter() : object_size(OBJECT_SIZE), object_class{}, text(nullptr), empty_text{}, parse_position(0), clear_value(0) {
  std::strcpy(object_class, "parameter");
}

int parameter::is_valid_class(const parameter* object) {
  // The pointer is tested before any field is read, then the size and the class name the
  // constructor stored must both match.
  if (xString::is_bad_write_pointer(object, static_cast<int>(OBJECT_SIZE))) return 0;
  if (object->object_size != OBJECT_SIZE) return 0;
  return std::strncmp(object->object_class, "parameter", sizeof object->object_class) == 0 ? 1 : 0;
}

int parameter::set_parameter_string(const char* new_text) {
  // Just the pointer is kept, so the caller's text must outlive the lookups. Null selects the
  // object's own empty text.
  text = new_text ? new_text : empty_text;
  return 0;
}

int parameter::has_parameters() const {
  if (!text) return 0;
  for (const char* p = text; *p; ++p)
    if (!is_white(*p)) return 1;
  return 0;
}

// item must have room for ITEM_SIZE bytes. The closing zero of the text counts as a control byte,
// so ends_item also stops the loop at the end of the text.
int parameter::next_line(char* item) {
  item[0] = 0;
  if (!text || !text[parse_position]) return ERROR_EOD;
  int length = 0;
  for (;;) {
    char c = text[parse_position];
    if (ends_item(c)) break;
    // A ';' after a backslash does not split, and the backslash stays in the item. The position
    // test keeps the look back from reading before the text.
    if (c == ';' && parse_position > 0 && text[parse_position - 1] != '\\') {
      ++parse_position;
      break;
    }
    // An item takes 255 characters and its zero. A longer one ends the whole lookup with
    // ERROR_OVERFLOW, even when its name is not the one sought.
    if (length == ITEM_SIZE - 1) {
      item[length] = 0;
      return ERROR_OVERFLOW;
    }
    item[length++] = c;
    ++parse_position;
  }
  item[length] = 0;
  while (text[parse_position] && ends_item(text[parse_position])) ++parse_position;
  return 0;
}

int parameter::get_parameter(const char* name, char* buffer, int size, const char* default_value) {
  if (!name || !buffer || size < 0) return ERROR_PARAMETER;
  // A size of 0 stands for 256 here, not for no limit, so such a caller must pass a buffer of at
  // least ITEM_SIZE bytes.
  if (size == 0) size = ITEM_SIZE;
  reset_parse();
  // The default goes in before the search, so it is what the buffer holds when the name is
  // missing, although the result is still ERROR_EOD. With no default and clear_value at 0, a
  // missing name leaves the buffer untouched.
  if (default_value) {
    std::strncpy(buffer, default_value, static_cast<size_t>(size - 1));
    buffer[size - 1] = 0;
  } else if (clear_value) {
    buffer[0] = 0;
  }
  char item[ITEM_SIZE];
  for (;;) {
    int result = next_line(item);
    if (result < 0) return result;
    item_parts parts = split_item(item);
    if (!name_is(parts, name)) continue;
    // An item that is present but empty replaces the default with an empty text and counts as
    // success.
    if (parts.value_length == 0) {
      buffer[0] = 0;
      return 0;
    }
    return decode_into(parts.value, parts.value_length, buffer, size);
  }
}

int parameter::read_number_text(const char* name, char* area) {
  // The lookup may leave the area alone when the name is missing, so it is emptied first. area
  // must hold number_area bytes.
  area[0] = 0;
  int result = get_parameter(name, area, number_area, nullptr);
  // A '%' left in the value is a wrong character for every number reader.
  if (GetErrorClass(result) == ERROR_SYNTAX) return ERROR_SYNTAX;
  return result;
}

int parameter::get_parameter(const char* name, int* value) {
  if (!value) return ERROR_PARAMETER;
  char area[number_area];
  int result = read_number_text(name, area);
  if (result < 0) return result;
  const char* p = area;
  bool negative = *p == '-';
  if (negative) ++p;
  if (!*area) return ERROR_SYNTAX;
  int64_t number = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return ERROR_SYNTAX;
    number = number * 10 + (*p - '0');
    // Testing after each digit keeps the 64-bit sum small, however many digits follow. The limit
    // is one above the largest int so that "-2147483648" passes; the same digits without the sign
    // are refused after the loop.
    if (number > 2147483648LL) return ERROR_OVERFLOW;
  }
  if (negative) number = -number;
  if (number > 2147483647LL) return ERROR_OVERFLOW;
  *value = static_cast<int>(number);
  return 0;
}

int parameter::get_parameter(const char* name, int* value, int fallback) {
  if (!value) return ERROR_PARAMETER;
  int result = get_parameter(name, value);
  // The error is still returned with the fallback in place, so a caller can tell a missing or bad
  // value from a real one.
  if (result < 0) *value = fallback;
  return result;
}

int parameter::get_parameter(const char* name, wchar16* value) {
  if (!value) return ERROR_PARAMETER;
  char area[number_area];
  int result = read_number_text(name, area);
  if (result < 0) return result;
  *value = 0;
  if (area[0] == '-') return ERROR_SYNTAX;
  unsigned long long number = 0;
  result = xString::text_to_int(area, &number);
  if (result == ERROR_EOD) return ERROR_SYNTAX;  // an empty value is no number
  if (result < 0) return result;
  // "65535" is the largest value taken; "65536" gives ERROR_OVERFLOW and leaves *value at the 0
  // set above.
  if (number > 0xFFFF) return ERROR_OVERFLOW;
  *value = static_cast<wchar16>(number);
  return 0;
}

int parameter::get_parameter(const char* name, uint16_t* value) {
  if (!value) return ERROR_PARAMETER;
  char area[number_area];
  int result = read_number_text(name, area);
  if (result < 0) return result;
  uint64_t number = 0;
  // The digits are read as hexadecimal: "10" gives 16, and "10000" is 65536, one too many for the
  // word.
  result = read_hex(area, 0xFFFF, &number);
  if (result < 0) return result;
  *value = static_cast<uint16_t>(number);
  return 0;
}

int parameter::get_parameter(const char* name, uint32_t* value) {
  if (!value) return ERROR_PARAMETER;
  char area[number_area];
  int result = read_number_text(name, area);
  if (result < 0) return result;
  uint64_t number = 0;
  result = read_hex(area, 0xFFFFFFFFu, &number);
  if (result < 0) return result;
  *value = static_cast<uint32_t>(number);
  return 0;
}

int parameter::get_parameter_as_boolean(const char* name, int* value) {
  if (!value) return ERROR_PARAMETER;
  char area[number_area];
  int result = read_number_text(name, area);
  if (result < 0) return result;
  if (xString::is_true(area)) {
    *value = 1;
    return 0;
  }
  if (xString::is_false(area)) {
    *value = 0;
    return 0;
  }
  return ERROR_SYNTAX;
}

int parameter::get_parameter_as_pvalue(const char* name, uint32_t* value) {
  if (!value) return ERROR_PARAMETER;
  char area[number_area];
  area[0] = 0;
  // A "%" that is no escape is kept in the value: "40%" is a percentage.
  int result = get_parameter(name, area, number_area, nullptr);
  if (result < 0 && GetErrorClass(result) != ERROR_SYNTAX) return result;
  // Lowering the text first lets one test catch both "0x" and "0X", and hands string_to_pvalue
  // small letters.
  for (char* p = area; *p; ++p) *p = xString::detail::ascii_lower(*p);
  if (area[0] == '0' && area[1] == 'x') {
    uint64_t number = 0;
    result = read_hex(area, 0xFFFFFFFFu, &number);
    if (result < 0) return result;
    *value = static_cast<uint32_t>(number);
    return 0;
  }
  return xString::string_to_pvalue(area, value);
}

int parameter::get_parameter_as_keyword(const char* name, const char* const* keywords, int* value) {
  if (!value) return ERROR_PARAMETER;
  char area[number_area];
  int result = read_number_text(name, area);
  if (result < 0) return result;
  // Numbers name a keyword's code in hexadecimal, with or without "0x".
  if ((area[0] == '0' && (area[1] == 'x' || area[1] == 'X')) || is_decimal_digits(area)) {
    // "10" therefore gives code 16, not 10. "FF" without a prefix is not all decimal digits and is
    // looked up as a keyword instead.
    uint64_t number = 0;
    result = read_hex(area, 0xFFFFFFFFu, &number);
    if (result < 0) return result;
    *value = static_cast<int>(static_cast<uint32_t>(number));
    return 0;
  }
  if (!keywords) return ERROR_EOD;
  // The list ends at a null or an empty text, so it needs one of them as its last entry; the index
  // of the match is the value.
  for (int i = 0; keywords[i] && keywords[i][0]; ++i) {
    if (xString::detail::equal_no_case(area, keywords[i])) {
      *value = i;
      return 0;
    }
  }
  return ERROR_EOD;
}

int parameter::is_parameter_true(const char* name) {
  char area[ITEM_SIZE];
  area[0] = 0;
  int result = get_parameter(name, area, sizeof area, nullptr);
  // A stray '%' still leaves a decoded text to judge; any other error, a missing name included,
  // counts as not true.
  if (result < 0 && GetErrorClass(result) != ERROR_SYNTAX) return 0;
  return xString::is_true(area) ? 1 : 0;
}

int parameter::is_silent(const char* source) {
  char area[ITEM_SIZE];
  if (xString::get_parameter_value(source, "Silent", area, sizeof area, ";") < 0) return 0;
  return xString::is_true(area) ? 1 : 0;
}

int parameter::append_parameter(const char* name, const char* value, char* target, int size) {
  if (!name || !target || size < 0) return ERROR_PARAMETER;
  // An empty value adds nothing and is a success. target must already hold a closed text, since
  // the new item goes at its end.
  if (!value || !*value) return 0;
  size_t length = std::strlen(target);
  size_t head_length = std::strlen(name) + 2;
  // A first test before the encoding: the 3 stands for the "; " separator and one more character
  // of value.
  if (size != 0 && length + head_length + 3 >= static_cast<size_t>(size)) return ERROR_OVERFLOW;
  char encoded[4096];
  int result = encode_parameter(value, encoded, sizeof encoded);
  size_t separator = length ? 2 : 0;
  size_t encoded_length = std::strlen(encoded);
  // An item is written whole or not at all: a head without its value would
  // read back as an empty value, so the failure is reported instead.
  if (result < 0) return result;
  // The closing zero needs a place too: adding "Size: 5" to "A: 1" makes 4 + 2 + 6 + 1 = 13
  // characters, so size must be at least 14.
  if (size != 0 && length + separator + head_length + encoded_length >= static_cast<size_t>(size))
    return ERROR_OVERFLOW;
  char* p = target + length;
  if (separator) {
    std::memcpy(p, "; ", 2);
    p += 2;
  }
  std::sprintf(p, "%s: %s", name, encoded);
  return 0;
}

int parameter::append_parameter(const char* name, int value, char* target, int size) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", value);
  return append_parameter(name, number, target, size);
}

int parameter::encode_parameter(const char* source, char* target, int size) {
  if (!source || !target || size < 0) return ERROR_PARAMETER;
  static const char digits[] = "0123456789ABCDEF";
  int written = 0;
  for (const char* p = source; *p; ++p) {
    // One character may take three places and the zero a fourth, so the test is made for the
    // longest case before anything is written and an escape is never cut in half.
    if (size != 0 && written + 4 >= size) {
      target[written] = 0;
      return ERROR_OVERFLOW;
    }
    // Bytes from 0x80 up must be unsigned here, or the shift below could index before the digits.
    // ';' is 0x3B and becomes "%3B".
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == ':' || c == ';' || c == '%' || c < 0x20 || c > 0x7F) {
      target[written++] = '%';
      target[written++] = digits[c >> 4];
      target[written++] = digits[c & 15];
    } else {
      target[written++] = static_cast<char>(c);
    }
  }
  target[written] = 0;
  return 0;
}

int parameter::decode_parameter(const char* source, char* target, int size) {
  if (!source || !target || size < 0) return ERROR_PARAMETER;
  return decode_into(source, std::strlen(source), target, size);
}
