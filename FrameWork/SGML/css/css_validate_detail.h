// Helpers shared by the CSS validators: the result words (a failure is
// 0x80000000 with an error kind in bits 22-26; the same kind without the
// sign bit is a soft failure), trimming, the measure classes and the
// keyword steps that most validators begin with.
#pragma once
#include <cstdint>
#include <cstring>

#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/Support/core/result_codes.h"

class sgml_element;

namespace css_detail {

// ---- Result words ----
constexpr int fail(int kind) { return static_cast<int>(0x80000000u | (static_cast<uint32_t>(kind) << 22)); }
constexpr int soft(int kind) { return static_cast<int>(static_cast<uint32_t>(kind) << 22); }
constexpr int kind_of(int result) { return static_cast<int>((static_cast<uint32_t>(result) >> 22) & 0x1F); }
// Kind 12 also stands for a full element heap; kind 4 is also ERROR_EOD.
constexpr int HEAP_FULL = fail(12);
constexpr int NOT_KEYWORD = fail(4);

constexpr int KIND_SYNTAX = 1, KIND_QUOTE = 2, KIND_UNITS = 3, KIND_RANGE = 4, KIND_TOO_LARGE = 5, KIND_KEYWORD = 6,
              KIND_REQUIRED = 7, KIND_DUPLICATE = 8, KIND_OVERFLOW = 9, KIND_WHOLE = 10, KIND_UNKNOWN_UNIT = 11,
              KIND_CONFLICT = 12, KIND_SHORTHAND = 15;

// ---- Value words ----
constexpr uint32_t KEYWORD = 0x38000000u;
constexpr uint32_t TEXT = 0xF8000000u;
constexpr uint32_t ERROR_WORD = 0xD8000000u;
constexpr uint32_t NOT_SPECIFIED = 0xFFFFFFFCu;
constexpr uint32_t EXPANDED = 0xFFFFFFFFu;
constexpr uint32_t SIGN = 0x02000000u;
constexpr uint32_t IMPORTANT = 0x04000000u;
constexpr uint32_t class_of(uint32_t word) { return word & 0xF8000000u; }
constexpr bool is_negative(uint32_t word) { return (word & SIGN) != 0; }
constexpr uint32_t magnitude(uint32_t word) { return word & 0x01FFFFFFu; }
// The signed stored value (times 100) of a number or measure word.
constexpr int32_t signed_value(uint32_t word) {
  return (word & SIGN) ? -static_cast<int32_t>(0x04000000u - (word & 0x03FFFFFFu)) : static_cast<int32_t>(word & 0x01FFFFFFu);
}
bool is_plain_number(uint32_t word);  // classes 0x00000000 and 0x08000000
bool is_length_class(uint32_t word);  // every class but the non-length units
bool is_time(uint32_t word);          // ms or s

// ---- Texts ----
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; }
// Trailing blanks removed in place; the length.
int trim(char* text);
// Both ends; the start of the trimmed text (inside the same buffer).
char* trim_both(char* text);
bool equal_nc(const char* a, const char* b);
bool starts_nc(const char* text, const char* prefix);
// Copies into a buffer of `size` bytes; false (nothing copied) when it does not fit.
bool copy_fits(const char* text, char* buffer, int size);
void set_message(char* message, const char* text);

// ---- Steps ----
// The global keywords a validator tries before its own: none, the CSS-wide
// ones, or those with "auto" or "none" beside them.
enum class pre { none, global, auto_global, none_global };
// A keyword word from a recogniser's result, or false.
bool global(int recognised, uint32_t* word);
// SASS variable: the value passes unchecked.
inline bool sass(sgml_element* element, const char* value) {
  return css_validate::is_type_sass(element) && css_validate::is_string_sass(element, value);
}
// The one-word look-up with the global fallbacks: the keyword word, or false.
bool keyword(const char* const* list, const char* value, uint32_t* word);
// A measure that is not negative and of a length class; for the unit rule
// the element (null: bare numbers pass).
bool is_length_measure(const char* text, sgml_element* element, uint32_t* word, bool negatives);

// ---- Measures: a number, its unit and its range ----
enum class measure_units : uint8_t {
  any,                // no unit rule
  dtd_length,         // length_unit_check: a length class, bare numbers where the element's DTD allows them
  length,             // a length class
  number,             // no unit
  number_or_percent,  // no unit, or a percent
  number_or_angle,    // no unit, or degrees
  percent,
  time,               // ms or s
  angle,              // degrees
  frequency,          // Hz or kHz
};
struct measure_rule {
  measure_units units = measure_units::any;
  const char* units_message = nullptr;  // with a unit failure
  bool non_negative = false;
  const char* negative_message = nullptr;  // with a refused negative value
  bool sign_first = false;                 // the sign is checked before the unit
  // Bounds of the signed value (times 100), with their message.
  int64_t minimum = INT64_MIN;
  int64_t maximum = INT64_MAX;
  const char* range_message = nullptr;
};
// Reads a value as a number with its unit into *out (and *word when given,
// once it has been read) and checks unit, sign and bounds in that order
// (sign first when asked): 0, the reader's failure, or fail(KIND_UNITS) /
// fail(KIND_RANGE) with the rule's message. The element is the DTD's for
// dtd_length (null: bare numbers pass).
int read_measure(const char* value, sgml_element* element, const measure_rule& rule, uint32_t* out, uint32_t* word,
                 char* message);

// Stores 1 to 7 entries in the element heap as a word list (or a comma
// list); 0x83000000 when there are more or the heap cannot take them.
int put_list(sgml_element* element, const uint32_t* entries, int count, bool commas, uint32_t* word);

}  // namespace css_detail
