// The script formatter: a printf-like format filled with the values of a
// call's parameters, for the functions that take a format and its values.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

constexpr int FORMAT_BAD_SEQUENCE = static_cast<int>(0x84001091u);
constexpr int FORMAT_TYPE_MISMATCH = static_cast<int>(0x84001092u);
constexpr int FORMAT_TRUNCATED = static_cast<int>(0x84001093u);
constexpr int FORMAT_NO_TYPE = static_cast<int>(0x84001095u);
constexpr int PATTERN_SIZE = 32;

// One conversion: its printf text without the conversion letter.
struct conversion_s {
  std::string pattern = "%";
  char letter = 0;
};

// Reads flags, width, precision and length words after the '%'. Stars are
// kept as they are and filled from the values by the caller.
int read_conversion(const char* format, size_t* at, conversion_s* conversion) {
  size_t p = *at;
  while (format[p] && std::strchr("-+ #0", format[p])) conversion->pattern += format[p++];
  while (format[p] == '*' || (format[p] >= '0' && format[p] <= '9')) conversion->pattern += format[p++];
  if (format[p] == '.') {
    conversion->pattern += format[p++];
    while (format[p] == '*' || (format[p] >= '0' && format[p] <= '9')) conversion->pattern += format[p++];
  }
  // Length words mean nothing here: every integer is 64 bits.
  while (format[p] && std::strchr("hlLqjzt", format[p])) p++;
  if (format[p] == 'I') {
    p++;
    if ((format[p] == '6' && format[p + 1] == '4') || (format[p] == '3' && format[p + 1] == '2')) p += 2;
  }
  if (format[p] == 0) return FORMAT_NO_TYPE;
  if (conversion->pattern.size() > PATTERN_SIZE) return FORMAT_BAD_SEQUENCE;
  conversion->letter = format[p++];
  *at = p;
  return 0;
}

}  // namespace

int script::format_parameters_to_string(const char* format, sp_call_s* call, int* n, char* out, int size) {
  if (format == nullptr || call == nullptr || n == nullptr || out == nullptr || size <= 0) return ERROR_PARAMETER;
  std::string text;
  for (size_t at = 0; format[at];) {
    if (format[at] != '%') {
      text += format[at++];
      continue;
    }
    at++;
    if (format[at] == '%') {
      text += '%';
      at++;
      continue;
    }
    conversion_s conversion;
    int result = read_conversion(format, &at, &conversion);
    if (result < 0) return result;
    // Stars take their numbers from the values, in order.
    std::string pattern;
    for (char c : conversion.pattern) {
      if (c != '*') {
        pattern += c;
        continue;
      }
      int64_t number = 0;
      if ((result = get_parameter(call, n, &number)) < 0) return result;
      pattern += std::to_string(static_cast<int>(number));
    }
    if ((result = format_one_value(call, n, pattern, conversion.letter, &text)) < 0) return result;
  }
  if (text.size() >= static_cast<size_t>(size)) {
    std::memcpy(out, text.data(), static_cast<size_t>(size) - 1);
    out[size - 1] = 0;
    return FORMAT_TRUNCATED;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

namespace {

// printf into a string of any length.
__attribute__((format(printf, 2, 3))) void append_printf(std::string* text, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    std::string made(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(made.data(), made.size(), format, again);
    made.resize(static_cast<size_t>(length));
    *text += made;
  }
  va_end(again);
}

// The slot's text as 8-bit characters; wide texts are mapped to ANSI.
bool slot_as_text(xStringPool* pool, const sp_parameter_s& slot, std::string* value) {
  if (slot.type == VP_BASE_ASTRING) {
    const char* text = pool->get_string_pointer(slot.string_index);
    *value = text ? text : "";
    return true;
  }
  if (slot.type != VP_BASE_WSTRING) return false;
  const char16_t* wide = pool->get_w_string_pointer(slot.string_index);
  if (wide == nullptr) wide = u"";
  size_t units = std::char_traits<char16_t>::length(wide);
  std::string narrow(units + 1, '\0');
  unicode::unicode_map_to_ansi(wide, narrow.data(), static_cast<int>(narrow.size()));
  *value = narrow.c_str();
  return true;
}

}  // namespace

// One value of the call's parameters formatted by one conversion.
int script::format_one_value(sp_call_s* call, int* n, const std::string& pattern, char letter, std::string* text) {
  if (is_last_parameter(call, *n)) {
    set_parameter_error(*n, "expected value for format '%c'", letter);
    return SP_ERROR_MISSING;
  }
  const sp_parameter_s& slot = call->parameter[*n];
  std::string full;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  if (std::strchr("diuxXoc", letter)) {
    int64_t value = 0;
    if (slot.type == VP_BASE_INTEGER) value = slot.integer_value;
    else if (slot.type == VP_BASE_DATE) value = static_cast<int64_t>(slot.date_value);
    else if (slot.type == VP_BASE_HANDLE) value = static_cast<int64_t>(reinterpret_cast<intptr_t>(slot.handle_value));
    else return FORMAT_TYPE_MISMATCH;
    if (letter == 'c') {
      full = pattern + "c";
      append_printf(text, full.c_str(), static_cast<int>(value & 0xFF));
    } else {
      full = pattern + "ll" + letter;
      append_printf(text, full.c_str(), static_cast<long long>(value));
    }
  } else if (std::strchr("fFeEgG", letter)) {
    double value = 0;
    if (slot.type == VP_BASE_FLOAT) value = slot.float_value;
    else if (slot.type == VP_BASE_INTEGER) value = static_cast<double>(slot.integer_value);
    else return FORMAT_TYPE_MISMATCH;
    full = pattern + letter;
    append_printf(text, full.c_str(), value);
  } else if (letter == 's' || letter == 'S') {
    std::string value;
    if (!slot_as_text(working_pool(), slot, &value)) return FORMAT_TYPE_MISMATCH;
    full = pattern + "s";
    append_printf(text, full.c_str(), value.c_str());
  } else if (letter == 'p') {
    if (slot.type != VP_BASE_HANDLE && slot.type != VP_BASE_INTEGER) return FORMAT_TYPE_MISMATCH;
    uint64_t value = slot.type == VP_BASE_HANDLE ? reinterpret_cast<uintptr_t>(slot.handle_value)
                                                 : static_cast<uint64_t>(slot.integer_value);
    append_printf(text, "%016" PRIX64, value);
  } else {
    return FORMAT_BAD_SEQUENCE;
  }
#pragma GCC diagnostic pop
  ++*n;
  return 0;
}
