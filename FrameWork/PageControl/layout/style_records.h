// The computed styles of the boxes, the font index and the width tables the
// text is measured with: the compose object's style cache (equal styles
// share one entry, found by a hash), its faces and its fonts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/win/win_defs.h"

// A font as a width table is asked for: face, size, weight and style.
struct font_spec_s {
  int32_t face;       // font index entry
  int16_t size;       // tenths of a point
  int16_t weight;     // 100 to 900
  int16_t style;      // FONT_STYLE_ bits
  int16_t spec_pad;
};
constexpr int16_t FONT_STYLE_ITALIC = 0x1;
constexpr int16_t FONT_STYLE_SMALL_CAPS = 0x2;

struct style_border_s {
  uint32_t color;
  uint8_t style;  // 0 none, else the border-style ordinal
  uint8_t border_pad;
  int16_t width;  // twips
};

// One computed style. Entries are compared and hashed as bytes, so every
// entry is made from a zeroed record.
struct style_cache_s {
  uint32_t hash_id;
  uint32_t background_color;
  int32_t image;
  int16_t h_pos, v_pos;
  uint8_t background_flags;
  uint8_t cursor;
  uint8_t display;
  uint8_t style_pad;
  style_border_s border_top, border_right, border_bottom, border_left;
  int16_t padding_top, padding_bottom, padding_left, padding_right;
  int16_t border_width_top, border_width_bottom, border_width_left, border_width_right;
  int16_t margin_top, margin_bottom, margin_left, margin_right;
  font_spec_s font;
  uint32_t at;
  uint32_t fc;
  int32_t sr;
  uint32_t decoration;
  uint32_t decoration_color;
  int16_t letter_spacing;
  int16_t line_height;
  int32_t vertical_align;
  int16_t word_spacing;
  uint16_t fw_x;
  uint32_t style_tail[2];
  win::HFONT hFont;
};
static_assert(sizeof(style_cache_s) == 136, "a style entry is 136 bytes");

// Background flags.
constexpr uint8_t BG_REPEAT_MASK = 0x7;
constexpr uint8_t BG_REPEAT = 1, BG_REPEAT_X = 2, BG_REPEAT_Y = 3, BG_NO_REPEAT = 4;
constexpr uint8_t BG_FIXED = 0x10;
constexpr uint8_t BG_H_PERCENT = 0x20;
constexpr uint8_t BG_V_PERCENT = 0x40;
constexpr uint8_t BG_IMAGE = 0x80;

// Attribute bits ("at").
constexpr uint32_t AT_BOLD = 0x20;
constexpr uint32_t AT_ITALIC = 0x40;
constexpr uint32_t AT_LEGACY_LINE_A = 0x700;
constexpr uint32_t AT_LEGACY_LINE_B = 0x1800;
constexpr uint32_t AT_TRANSFORM_MASK = 0x6000;
constexpr uint32_t AT_CAPITALIZE = 0x2000, AT_UPPERCASE = 0x4000, AT_LOWERCASE = 0x6000;
constexpr uint32_t AT_SMALL_CAPS = 0x8000;
constexpr uint32_t AT_REVISION_MASK = 0x600000;
constexpr uint32_t AT_REVISION_INSERTED = 0x200000, AT_REVISION_DELETED = 0x400000, AT_REVISION_MARKED = 0x600000;
constexpr uint32_t AT_DEFAULT_ENTRY = 0x40000000;

// Decoration word.
constexpr uint32_t DECORATION_UNDERLINE = 0x1, DECORATION_LINE_THROUGH = 0x2, DECORATION_OVERLINE = 0x4;
constexpr uint32_t DECORATION_DOUBLE = 0x10, DECORATION_DOTTED = 0x20, DECORATION_DASHED = 0x30,
                   DECORATION_WAVY = 0x40;

// Implied sides of a box, set when a side was not given.
constexpr uint16_t IMPLIED_PADDING_TOP = 0x1, IMPLIED_PADDING_RIGHT = 0x2, IMPLIED_PADDING_BOTTOM = 0x4,
                   IMPLIED_PADDING_LEFT = 0x8;
constexpr uint16_t IMPLIED_MARGIN_TOP = 0x100, IMPLIED_MARGIN_RIGHT = 0x200, IMPLIED_MARGIN_BOTTOM = 0x400,
                   IMPLIED_MARGIN_LEFT = 0x800;

constexpr int FONT_NAME_SIZE = 128;

// One requested family list and the installed face chosen for it.
struct font_index_s {
  char o_name[FONT_NAME_SIZE];
  char s_name[FONT_NAME_SIZE];
  int32_t cs;      // character set of the face
  int32_t px;      // position of the chosen name in the list, 0 for the default
  int32_t w_link;  // first width table of the face, -1 none
};

constexpr int FONT_PAGE_SIZE = 256;

// The widths of one 256-character page of a font, in twips, with the font.
struct font_width_s {
  int32_t w_link;  // next width table of the same face, -1 end
  font_spec_s spec;
  win::HFONT font;
  uint8_t owns_font;
  int32_t page;  // 0, or the first code point of the page
  int16_t widths[FONT_PAGE_SIZE];
  int32_t height, ascent, descent;
  int32_t average;  // of the characters 32 to 127
  win::HFONT enlarged;
  win::HFONT companion;
};

// The face taken when no name of a family list is installed.
constexpr const char* FONT_DEFAULT_FACE = "times new roman";
