// The computed property record `css_props_s`: one fixed field per CSS
// property that the page layout and the HTML context scanner work with,
// each with a marker for "not given". Filled from an element's CSS slots
// and folded parent into child by the palette's static operations.
#pragma once
#include <cstdint>

// Colour fields hold 0x00BBGGRR; this is "no colour".
constexpr uint32_t CSS_PROPS_NO_COLOR = 0xFF000000u;
constexpr int32_t CSS_PROPS_NO_MEASURE = -1;

// One border side.
struct css_props_side_s {
  char side_text[64];
  uint32_t color;
  uint8_t style;
  int32_t width;
};

struct css_props_s {
  uint8_t display;
  uint8_t block_behavior;
  uint8_t layout_mode;
  uint8_t layout_kind;
  uint32_t margin_flags;
  uint32_t color;
  char font_family[128];
  int32_t font_size;
  int32_t font_size_adjust;
  uint8_t font_stretch;
  uint8_t font_style;
  uint8_t font_variant;
  uint8_t font_weight;
  uint8_t text_decoration_line;
  uint32_t text_decoration_color;
  uint8_t text_decoration_style;
  uint8_t text_transform;
  int32_t vertical_align;
  int32_t line_height;
  uint32_t background_color;
  char background_image[1024];
  uint8_t background_repeat;
  uint8_t background_attachment;
  int32_t aux_value_a, aux_value_b;
  css_props_side_s border_top, border_right, border_bottom, border_left;
  uint8_t float_mode;
  uint8_t cursor;
  int32_t margin_top, margin_right, margin_bottom, margin_left;
  int32_t padding_top, padding_right, padding_bottom, padding_left;
  uint8_t position;
  int32_t top, bottom, left, right;
  uint8_t clear;
  int32_t width, height;
  uint8_t break_before, break_after, break_inside;
  uint8_t page_break_before, page_break_after, page_break_inside;
  uint8_t text_align;
  int32_t text_indent, letter_spacing, word_spacing;
  uint8_t list_style_type;
  char list_style_image[1024];
  uint8_t list_style_position;
  uint8_t sec_ix_redline;
  uint8_t sec_ix_redact;
};

// margin_flags bits: the margin was not given.
constexpr uint32_t CSS_PROPS_NO_MARGIN_TOP = 0x1u;
constexpr uint32_t CSS_PROPS_NO_MARGIN_BOTTOM = 0x2u;

// Text-decoration line codes: 0 none, 1 underline, 2 line-through,
// 3 overline, 4 underline and line-through, 5 underline and overline,
// 6 all three, 7 line-through and overline.
constexpr int CSS_DECORATION_CODES = 8;
