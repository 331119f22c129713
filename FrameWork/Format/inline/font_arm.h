// `font_arm_s`: the inline style armed for text typed next at the caret of
// one edit window. The text view owns one per window and lends it to the
// inline style tool, which sets and clears it.
#pragma once
#include <cstdint>

// Value words of 0 mean "not armed"; a cleared record has the position -1, -1.
struct font_arm_s {
  int32_t column;  // caret column and line at which it was armed
  int32_t line;
  char font_family[128];
  uint32_t font_size;
  uint32_t font_weight;
  uint32_t font_style;
  uint32_t font_variant;
  uint32_t decoration_line;
  char decoration_color[128];  // at most 63 characters used
  uint32_t decoration_style;
  uint32_t text_transform;
  char color[64];
  uint32_t letter_spacing;
  uint32_t vertical_align;
  uint32_t word_spacing;
  uint32_t line_height;
};
static_assert(sizeof(font_arm_s) == 372, "the text view shares the record's layout");
