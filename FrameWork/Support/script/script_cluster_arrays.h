// Cluster text as its readers see it: the header, one group opening, and
// the white space rule shared by the array converters and sl_cluster.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/variable_pool.h"

// The header as read; a text without one reads as a list.
struct vp_cluster_s {
  int32_t axes;      // 1 when the text has no header
  int32_t rows;      // the item count of a list
  int32_t columns;   // -1 when absent
  int32_t layers;
  const char* keys;  // into the text; null when absent
  int32_t keys_length;
};

// One group opening ("{Row: ...; Layer: ...") as read.
struct vp_group_s {
  int32_t row;    // -1 when given by key
  int32_t layer;  // -1 when absent or given by key
  char row_key[VP_KEY_SIZE];
  char layer_key[VP_KEY_SIZE];
};

// Errors of the converters (message id + 3000 in the low bits).
constexpr int VP_ERROR_CLUSTER_SYNTAX = result_code(0x80000FFDu);      // 4093
constexpr int VP_SYNTAX_CLUSTER_SYNTAX = result_code(0x84000FFDu);     // the group reader's form
constexpr int VP_SYNTAX_CLUSTER_VALUE = result_code(0x84000001u);      // a bad value, counted
constexpr int VP_SYNTAX_KEY_CHARACTERS = result_code(0x84001088u);     // 4232
constexpr int VP_SYNTAX_KEY_TOO_LONG = result_code(0x84001089u);       // 4233
constexpr int VP_SYNTAX_CLUSTER_ESCAPE = result_code(0x84000004u);     // a backslash before another character
constexpr int VP_CLUSTER_VALUE_LIMIT = 4194302;                        // characters of one value
constexpr int VP_CLUSTER_VALUE_TOO_LONG = result_code(0x83000002u);    // a value past its limit
constexpr int VP_CLUSTER_NUMBER_TEXT_SIZE = 64;                        // a number's text: 63 characters and the NUL

namespace vp_cluster {

// Backspace, tab, line feed, form feed, carriage return and space.
inline bool is_space(char c) { return c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// The characters that end a value written without quotes.
inline bool ends_bare_value(char c) { return c == 0 || c == ',' || c == '\r' || c == '}'; }

// An optional minus sign, digits and at most one decimal point.
inline bool is_decimal_text(const char* text) {
  if (*text == '-') ++text;
  int digits = 0;
  int points = 0;
  for (; *text; ++text) {
    if (*text >= '0' && *text <= '9')
      ++digits;
    else if (*text == '.' && points == 0)
      ++points;
    else
      return false;
  }
  return digits > 0;
}

// An optional minus sign and digits: a positive value up to 2,147,483,647,
// a negative one of magnitude up to 4,294,967,296 keeping its low 32 bits.
bool read_decimal(const char* text, int32_t* value);

// A whole decimal within the int range (optional minus sign, digits only).
bool read_int(const char* text, int32_t* value);

}  // namespace vp_cluster
