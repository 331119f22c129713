// CSS string helpers: appending a declaration to a style string and reading
// a simple declaration list into a fixed record of packed measures.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace xString {

// One border side: colour 0x00BBGGRR and two packed words (the third and
// the second word of the value).
struct css_s_border_s {
  uint32_t color = PT_NULL_COLOR;
  uint32_t width_keyword = PT_IMPLIED;
  uint32_t width_or_style = PT_IMPLIED;
};

// The simple style record; css_properties_to_structure sets every field to
// its start value before reading.
struct css_simple_s {
  char font_family[128];
  uint32_t font_size;
  int bold;
  int italic;
  uint32_t text_decoration;
  uint32_t color;
  uint32_t text_align;
  uint32_t vertical_align;
  uint32_t text_indent;
  uint32_t margin_top, margin_right, margin_bottom, margin_left;
  uint32_t padding_top, padding_right, padding_bottom, padding_left;
  css_s_border_s border_top, border_right, border_bottom, border_left;
  uint32_t background_color;
};

// Appends "name: value" to the style text, after "; " when the text is not
// empty. length (may be null) holds the current length and is advanced;
// size 0 means 1,048,575. 0; ERROR_OVERFLOW with the pieces that fitted
// kept; ERROR_CONDITION for a name or value that is the style buffer. The
// packed form writes the value's text first and returns its failure as is.
int css_set_parameter(const char* name, const char* value, char* style, int* length, int size);
int css_set_parameter(const char* name, uint32_t value, char* style, int* length, int size);

// Reads "name: value; ..." into the record. 0, or ERROR_SYNTAX when any
// declaration failed; messages (256 bytes, may be null) lists the failures.
int css_properties_to_structure(const char* declarations, css_simple_s* record, char* messages);

// Reads a border value "colour style-or-width width-keyword". 0, the colour
// reader's failure, ERROR_EOD for an unknown keyword, ERROR_SYNTAX for a
// missing word.
int css_to_border_style(const char* text, css_s_border_s* border);

namespace detail {
// Keyword tables of the simple style record; entry 0 is a placeholder.
enum class css_table { text_decoration, text_align, vertical_align, border_style, border_width };
// Index of the value in the table (case ignored), 0 for the placeholder,
// -1 when absent.
int css_keyword_index(css_table table, const char* value);
}  // namespace detail

}  // namespace xString
