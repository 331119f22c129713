// Decoding of text declared in a named encoding (for example by an XML or
// HTML declaration) into Windows-1252, UTF-16 or UTF-8.
#include <cstring>
#include <new>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/unicode_detail.h"
#include "FrameWork/Support/strings/unicode_tables.h"

namespace charencoding {

namespace {

constexpr int encoding_utf_8 = 3;
constexpr int encoding_utf_16 = 4;
constexpr int encoding_koi8_r = 31;
constexpr int utf_8_output_limit = 1048574;  // 1,048,573 bytes and the zero

bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 32) : *a;
    char y = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// Decodes the text into wide units (ended by a zero). 0, 1 when UTF-8
// input held invalid bytes, or ERROR_FUNCTION_NOT_SUPPORTED.
int decode_to_units(const char* text, int encoding, std::vector<char16_t>& units) {
  size_t length = std::strlen(text);
  if (encoding == encoding_utf_16 || encoding == encoding_koi8_r) return ERROR_FUNCTION_NOT_SUPPORTED;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  if (encoding != encoding_utf_8) {
    units.assign(p, p + length);  // each byte stands for the unit of its value
    units.push_back(0);
    return 0;
  }
  // UTF-8 never yields more units than bytes (a 4-byte form gives a pair).
  units.reserve(length + 1);
  int invalid = 0;
  while (*p) {
    uint32_t value = *p;
    int form = *p >= 0x80 ? unicode::detail::decode_form(p, nullptr, &value) : 1;
    if (form == 0) {
      invalid = 1;
      form = 1;
    }
    char16_t pair[2];
    int count = unicode::unicode_to_utf_16(value, pair);
    units.insert(units.end(), pair, pair + count);
    p += form;
  }
  units.push_back(0);
  return invalid;
}

// Runs decode_to_units, reporting exhausted memory under `caller`.
int decode_guarded(const char* text, int encoding, std::vector<char16_t>& units, const char* caller) {
  try {
    return decode_to_units(text, encoding, units);
  } catch (const std::bad_alloc&) {
    mb::memory(caller, 8);
    return ERROR_MEMORY;
  }
}

}  // namespace

int get_encoding_type(const char* name) {
  if (!name || !*name) return 0;
  for (int i = 0; i < unicode::tables::encoding_name_count; ++i)
    if (same_name(name, unicode::tables::encoding_names[i])) return i;
  return -1;
}

int decode(const char* text, char* output, int output_size, int encoding) {
  if (!output || output_size <= 0) return ERROR_PARAMETER;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  if (encoding >= -1 && encoding <= 2) {  // already 8-bit: copied as it is
    size_t length = std::strlen(text);
    if (length >= static_cast<size_t>(output_size)) return ERROR_OVERFLOW;
    std::memcpy(output, text, length + 1);
    return 0;
  }
  std::vector<char16_t> units;
  int result = decode_guarded(text, encoding, units, "charencoding::decode");
  if (result < 0) return result;
  int mapped = unicode::unicode_map_to_ansi(units.data(), output, output_size);
  return GetErrorClass(mapped) == ERROR_OVERFLOW ? ERROR_OVERFLOW : result;
}

int decode(const char* text, char16_t* output, int output_size, int encoding) {
  if (!output || output_size <= 0) return ERROR_PARAMETER;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  std::vector<char16_t> units;
  int result = decode_guarded(text, encoding, units, "charencoding::decode");
  if (result < 0) return result;
  if (units.size() > static_cast<size_t>(output_size)) {
    size_t kept = output_size - 1;
    if (kept > 0 && units[kept - 1] >= 0xD800 && units[kept - 1] <= 0xDBFF) --kept;  // never half a pair
    std::memcpy(output, units.data(), kept * sizeof(char16_t));
    output[kept] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(output, units.data(), units.size() * sizeof(char16_t));
  return result;
}

int decode_utf_8(const char* text, char* output, int output_size, int encoding) {
  if (!output || output_size <= 0) return ERROR_PARAMETER;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  std::vector<char16_t> units;
  int result = decode_guarded(text, encoding, units, "charencoding::decode_utf8");
  if (result < 0) return result;
  int size = output_size < utf_8_output_limit ? output_size : utf_8_output_limit;
  int written = unicode::unicode_to_utf_8(units.data(), output, size);
  return written < 0 ? written : result;
}

}  // namespace charencoding
