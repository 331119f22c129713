// What the text layout measures a style with: its width table, the width
// of a space with word and letter spacing, and the height of its lines.
#pragma once
#include <algorithm>
#include <cstdint>

#include "FrameWork/PageControl/layout/compose.h"

struct line_measure_s {
  style_cache_s style;
  int32_t table;   // width table index, -1 none
  int32_t letter;  // letter spacing (-1 in a style stands for normal, 0)
  int32_t space;   // a space with word and letter spacing
  int32_t height;  // the style's line height, else the font's
  int32_t ascent, descent;
};

inline line_measure_s line_measure_of(const compose& object, int32_t style_index) {
  line_measure_s m{};
  if (object.style_count() > 0) m.style = object.style_entry(std::clamp<int32_t>(style_index, 0, object.style_count() - 1));
  m.table = m.style.fw_x < object.font_width_count() ? m.style.fw_x : -1;
  int32_t space = 0, font_height = 0;
  if (m.table >= 0) {
    const font_width_s& widths = object.font_width_entry(m.table);
    space = widths.widths[0x20];  // the space's width
    font_height = widths.height;
    m.ascent = widths.ascent;
    m.descent = widths.descent;
  }
  m.letter = m.style.letter_spacing == -1 ? 0 : m.style.letter_spacing;
  m.space = space + m.style.word_spacing + m.letter;
  m.height = m.style.line_height >= 0 ? m.style.line_height : font_height;
  return m;
}

// The width of one byte in a width table (0 without one).
inline int32_t line_char_width(const compose& object, int32_t table, unsigned char c) {
  return table >= 0 && table < object.font_width_count() ? object.font_width_entry(table).widths[c] : 0;
}
