// Inside the HTML writer: the element, attribute and CSS property tokens its
// files compose tags with, and the "set" tests for values and texts.
#pragma once
#include <cstdint>

class sgml_element;

namespace hc {

// Elements (opening form).
constexpr uint32_t A = 0x10000001u, BODY = 0x10000011u, BR = 0x10000012u, DIV = 0x10000023u, HEAD = 0x10000036u,
                   HTML = 0x10000039u, IMG = 0x1000003Cu, META = 0x1000004Bu, P = 0x10000055u, TABLE = 0x1000006Du,
                   TD = 0x1000006Fu, TITLE = 0x10000076u, TR = 0x10000077u;
constexpr uint32_t closing(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }

// Attributes.
constexpr uint32_t A_ALIGN = 0x3000006Au, A_ALT = 0x3000006Fu, A_BORDER = 0x30000078u, A_CELLPADDING = 0x30000079u,
                   A_CELLSPACING = 0x3000007Au, A_CLASS = 0x30000081u, A_COLSPAN = 0x30000089u,
                   A_CONTENT = 0x3000008Cu, A_HREF = 0x300000ACu, A_HTTP_EQUIV = 0x300000AFu, A_NOWRAP = 0x300000D6u,
                   A_SRC = 0x30000145u, A_XMLNS = 0x3000015Eu;

// CSS properties.
constexpr uint32_t P_BACKGROUND_COLOR = 0x70000016u, P_BORDER_COLLAPSE = 0x70000024u, P_CLEAR = 0x7000004Eu,
                   P_COLOR = 0x70000051u, P_FLOAT = 0x70000070u, P_FONT_FAMILY = 0x70000072u,
                   P_FONT_SIZE = 0x70000076u, P_FONT_STYLE = 0x70000079u, P_FONT_VARIANT = 0x7000007Au,
                   P_FONT_WEIGHT = 0x70000082u, P_HEIGHT = 0x70000099u, P_LINE_HEIGHT = 0x700000A7u,
                   P_TEXT_ALIGN = 0x700000F9u, P_DECORATION_LINE = 0x70000100u, P_TEXT_INDENT = 0x70000102u,
                   P_TEXT_TRANSFORM = 0x70000115u, P_VERTICAL_ALIGN = 0x70000127u, P_WIDTH = 0x7000012Eu;
constexpr uint32_t P_MARGIN[4] = {0x700000B0u, 0x700000AFu, 0x700000ADu, 0x700000AEu};
constexpr uint32_t P_PADDING[4] = {0x700000D1u, 0x700000D0u, 0x700000CEu, 0x700000CFu};
// Per side (top, right, bottom, left): colour, style, width.
constexpr uint32_t P_BORDER[4][3] = {{0x70000038u, 0x7000003Bu, 0x7000003Cu},
                                     {0x70000032u, 0x70000033u, 0x70000034u},
                                     {0x7000001Fu, 0x70000022u, 0x70000023u},
                                     {0x7000002Du, 0x7000002Eu, 0x7000002Fu}};

constexpr uint32_t KEYWORD = 0x38000000u;
constexpr uint32_t keyword(uint32_t number) { return KEYWORD | (number & 0xFFFFu); }
constexpr uint32_t KEYWORD_NONE = 0x380000F6u;
constexpr uint32_t PERCENT_CLASS = 0x18000000u;
constexpr uint32_t POINTS_CLASS = 0x80000000u;
constexpr uint32_t BOOLEAN_TRUE = 0x58000001u;
// Keyword numbers the writer relies on.
constexpr uint32_t NORMAL = 1, BOLD = 2, ITALIC = 2, UNDERLINE = 1, LINE_THROUGH = 2, TRANSFORM_NONE = 4,
                   ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 3, VALIGN_TOP = 1, BORDER_SOLID = 5;

// A measure or keyword is set unless it is 0, -1, -2, -4 or -5.
constexpr bool is_set(uint32_t word) {
  return word != 0 && word != 0xFFFFFFFFu && word != 0xFFFFFFFEu && word != 0xFFFFFFFCu && word != 0xFFFFFFFBu;
}
// A text is set unless it is empty, "(default)" or begins "(mixed".
bool is_set(const char* text);

// Widths of tables and cells: a word with a unit class as it is, a plain
// whole number as that many percent.
constexpr uint32_t as_width(uint32_t word) {
  return word > 0x7FFFFFFu ? word : PERCENT_CLASS | ((word * 100u) & 0x03FFFFFFu);
}

// How set_style_by_name reads a property's value text.
enum class reading { copied, keyword, validator };
using validator = int (*)(sgml_element*, char*, uint32_t*, char*);
struct style_property {
  const char* name;
  reading how;
  const char* const* keywords;  // keyword reading
  validator check;              // validator reading
};
// The names set_style_by_name knows, in their order; the index picks the field.
extern const style_property style_properties[];
extern const int style_property_count;
// The index of a name (without regard to case), or a negative code.
int style_property_index(const char* name);

}  // namespace hc
