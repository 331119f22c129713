// Inside the styled text block: the element, attribute and CSS property
// tokens it folds and writes, and small helpers its files share.
#pragma once
#include <cstdint>
#include <cstring>

#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/html/html_style.h"

namespace hs {

// Element tokens (opening form).
constexpr uint32_t B = 0x1000000A, BIG = 0x1000000F, BR = 0x10000012, DEL = 0x1000001E, EM = 0x10000026,
                   FONT = 0x1000002B, I = 0x1000003A, INS = 0x1000003E, S = 0x1000005F, SMALL = 0x10000064,
                   SPAN = 0x10000066, STRIKE = 0x10000067, STRONG = 0x10000068, SUB = 0x1000006A, SUP = 0x1000006C,
                   TT = 0x10000079, U = 0x1000007A, R = 0x10000132;
constexpr uint32_t COMMENT = 0x40000001;

constexpr uint32_t closing(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }
constexpr uint32_t opening(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x10000000u; }

// Attributes.
constexpr uint32_t A_CITE = 0x30000080, A_CLASS = 0x30000081, A_COLOR = 0x30000087, A_DATETIME = 0x30000093,
                   A_FACE = 0x3000009E, A_ID = 0x300000B1, A_SIZE = 0x30000141;

// CSS properties.
constexpr uint32_t P_BACKGROUND = 0x70000012, P_BACKGROUND_COLOR = 0x70000016, P_COLOR = 0x70000051,
                   P_FONT_FAMILY = 0x70000072, P_FONT_SIZE = 0x70000076, P_FONT_STRETCH = 0x70000078,
                   P_FONT_STYLE = 0x70000079, P_FONT_VARIANT = 0x7000007A, P_FONT_WEIGHT = 0x70000082,
                   P_LETTER_SPACING = 0x700000A1, P_LINE_HEIGHT = 0x700000A7, P_DECORATION_COLOR = 0x700000FF,
                   P_DECORATION_LINE = 0x70000100, P_DECORATION_STYLE = 0x70000101, P_TEXT_TRANSFORM = 0x70000115,
                   P_UNDERLINE_STYLE = 0x7000011A, P_VERTICAL_ALIGN = 0x70000127, P_WORD_SPACING = 0x70000132,
                   P_REDLINE = 0x700002D2;
// Borders by side (top, right, bottom, left): colour, style, width.
constexpr uint32_t P_BORDER[4][3] = {{0x70000038, 0x7000003B, 0x7000003C},
                                     {0x70000032, 0x70000033, 0x70000034},
                                     {0x7000001F, 0x70000022, 0x70000023},
                                     {0x7000002D, 0x7000002E, 0x7000002F}};
constexpr uint32_t P_MARGIN[4] = {0x700000B0, 0x700000AF, 0x700000AD, 0x700000AE};
constexpr uint32_t P_PADDING[4] = {0x700000D1, 0x700000D0, 0x700000CE, 0x700000CF};

constexpr uint32_t KEYWORD = 0x38000000u;
constexpr uint32_t KEYWORD_SUB = KEYWORD | 5, KEYWORD_SUPER = KEYWORD | 6;

// The first size of a buffer that a tag is written into (it grows by 4).
constexpr int TAG_BUFFER_SIZE = 4352;

inline uint8_t* bytes(hs_attribute_s* set) { return reinterpret_cast<uint8_t*>(set); }
inline const uint8_t* bytes(const hs_attribute_s* set) { return reinterpret_cast<const uint8_t*>(set); }
inline bool same(const hs_attribute_s& a, const hs_attribute_s& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A value word that points into its element's heap (texts, lists, errors,
// colour texts, grid words) cannot travel in a value atom.
inline bool is_heap_word(uint32_t word) {
  const uint32_t kind = word & 0xF8000000u;
  return kind == 0x28000000u || kind == 0xC8000000u || kind == 0xD8000000u || kind == 0xE8000000u ||
         (kind == 0xF8000000u && word < 0xFFFFFFF0u);
}

// Property values that hold data: not 0, -1, -2 or -4.
inline bool value_has_data(uint32_t word) {
  return word != 0 && word != 0xFFFFFFFFu && word != 0xFFFFFFFEu && word != 0xFFFFFFFCu;
}
using sgml_ascii::starts_no_case;
// Texts that hold data: not empty, no "(default" or "(mixed" marker.
inline bool text_has_data(const char* text) {
  return text && *text && !starts_no_case(text, "(default") && !starts_no_case(text, "(mixed");
}

}  // namespace hs
