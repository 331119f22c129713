// The tables the style cache converts CSS keywords with: the HTML font size
// steps and the font-weight keywords (ordinals of the CSS keyword lists).
#pragma once
#include <cstdint>

namespace style_tables {

constexpr int SIZE_STEPS = 7;
// Font size of HTML size steps 1 to 7, tenths of a point.
extern const int16_t size_step_points[SIZE_STEPS + 1];

// The weight of a font-weight ordinal (Normal 1 ... "900" 14, and the
// keyword value 252); 0 when the ordinal keeps the weight.
int16_t weight_of_keyword(uint8_t ordinal);

// Ordinals of the CSS keyword lists the style cache reads.
constexpr uint8_t FONT_STYLE_NORMAL = 1, FONT_STYLE_ITALIC_KEY = 2, FONT_STYLE_OBLIQUE = 3;
constexpr uint8_t FONT_VARIANT_SMALL_CAPS = 2;
constexpr uint8_t TRANSFORM_CAPITALIZE = 1, TRANSFORM_UPPERCASE = 2, TRANSFORM_LOWERCASE = 3, TRANSFORM_NONE = 4;
constexpr uint8_t DECORATION_STYLE_DOUBLE = 2, DECORATION_STYLE_DOTTED = 3, DECORATION_STYLE_DASHED = 4,
                  DECORATION_STYLE_WAVY = 5;
constexpr uint8_t ATTACHMENT_FIXED = 3;
constexpr uint8_t REPEAT_NO_REPEAT = 1, REPEAT_REPEAT_X = 3, REPEAT_REPEAT_Y = 4;
constexpr uint8_t BORDER_STYLE_NONE = 1;
constexpr uint8_t BORDER_WIDTH_THIN = 2, BORDER_WIDTH_MEDIUM = 3, BORDER_WIDTH_THICK = 4;
constexpr uint8_t FONT_SIZE_LARGER = 8, FONT_SIZE_SMALLER = 9;
// The keyword value that stands for the initial value of font-weight and font-style.
constexpr uint8_t KEYWORD_INITIAL_VALUE = 252;
// Global keywords (inherit, initial, unset, revert, auto, none) are 240 and up.
constexpr uint8_t GLOBAL_KEYWORDS = 240;
// The text-decoration-line code of no line (the merged codes are 1 to 7).
constexpr uint8_t DECORATION_LINE_CODES = 8;
// The sets of lines (underline 1, line-through 2, overline 4) of the codes.
extern const uint8_t decoration_lines_of_code[DECORATION_LINE_CODES];

// Border widths of the keywords thin, medium and thick, twips.
constexpr int16_t BORDER_THIN = 15, BORDER_MEDIUM = 45, BORDER_THICK = 75;

}  // namespace style_tables
