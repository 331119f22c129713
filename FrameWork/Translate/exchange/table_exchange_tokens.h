// Inside the table exchange: the element, attribute and CSS property codes
// and keyword ordinals its loaders and writers read and write.
#pragma once
#include <cstdint>

namespace tec_tokens {

// Gives the numeric codes by which the loaders and writers recognise tags and attributes, and
// small functions that build related codes. The top hex digit separates the kinds: 1 for an
// opening tag, 2 for its closing tag, 3 for an attribute and 7 for a CSS property. Property values
// are words of their own, with a class in the high bits and the value below it.
constexpr uint32_t T_A = 0x10000001u, T_B = 0x1000000Au, T_BR = 0x10000012u, T_I = 0x1000003Au, T_U = 0x1000007Au,
                   T_SUP = 0x1000006Cu, T_TABLE = 0x1000006Du, T_TBODY = 0x1000006Eu, T_TD = 0x1000006Fu,
                   T_TFOOT = 0x10000072u, T_TH = 0x10000073u, T_THEAD = 0x10000074u, T_TR = 0x10000077u,
                   T_R = 0x1000005Bu, T_COMMENT = 0x40000001u;
// Only the top digit changes, so T_TR, 0x10000077, becomes 0x20000077. Use it on element codes
// only: the digit of T_COMMENT would be lost in the same way.
constexpr uint32_t closing(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }
constexpr uint32_t opening(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x10000000u; }

constexpr uint32_t A_ALIGN = 0x30000067u, A_CELLPADDING = 0x30000077u, A_CELLSPACING = 0x30000078u,
                   A_COLSPAN = 0x30000089u, A_NOWRAP = 0x300000E0u;

constexpr uint32_t P_BACKGROUND_COLOR = 0x70000016u, P_BORDER_BOTTOM_COLOR = 0x7000001Fu,
                   P_BORDER_BOTTOM_STYLE = 0x70000022u, P_BORDER_BOTTOM_WIDTH = 0x70000023u,
                   P_BORDER_COLLAPSE = 0x70000024u, P_BORDER_TOP_COLOR = 0x70000038u,
                   P_BORDER_TOP_STYLE = 0x7000003Bu, P_BORDER_TOP_WIDTH = 0x7000003Cu, P_COLOR = 0x70000051u,
                   P_FONT_FAMILY = 0x70000072u, P_FONT_SIZE = 0x70000076u, P_FONT_STYLE = 0x70000079u,
                   P_FONT_VARIANT = 0x7000007Au, P_FONT_WEIGHT = 0x70000082u, P_MARGIN_LEFT = 0x700000AEu,
                   P_PADDING_BOTTOM = 0x700000CEu, P_PADDING_LEFT = 0x700000CFu, P_TEXT_ALIGN = 0x700000F9u,
                   P_DECORATION_LINE = 0x70000100u, P_DECORATION_STYLE = 0x70000101u,
                   P_TEXT_INDENT = 0x70000102u, P_TEXT_TRANSFORM = 0x70000115u, P_UNDERLINE_STYLE = 0x7000011Au,
                   P_VERTICAL_ALIGN = 0x70000127u, P_WHITE_SPACE = 0x7000012Cu, P_WIDTH = 0x7000012Eu;

constexpr uint32_t PV_KEYWORD = 0x38000000u, PV_PERCENT = 0x18000000u, PV_CLASS_MASK = 0xF8000000u,
                   PV_VALUE_MASK = 0x03FFFFFFu;
// Both have all class bits set and so cannot be taken for a keyword or a percentage.
constexpr uint32_t PV_NONE = 0xFFFFFFFFu, PV_MIXED_VALUE = 0xFFFFFFFEu;
// Ordinals repeat between properties: KW_BOLD and KW_ITALIC both give 0x38000002, so a word has
// meaning only together with its property.
constexpr uint32_t keyword(uint32_t ordinal) { return PV_KEYWORD | ordinal; }
// Percentages are held in hundredths: 50 becomes 5000, or 0x18001388.
constexpr uint32_t percent(uint32_t whole) { return PV_PERCENT | (whole * 100u); }

// Keyword ordinals.
constexpr uint32_t KW_BOLD = 2, KW_ITALIC = 2, KW_UNDERLINE = 1, KW_DOUBLE = 2, KW_SOLID_BORDER = 5,
                   KW_DOUBLE_BORDER = 6, KW_LEFT = 1, KW_RIGHT = 2, KW_CENTER = 3, KW_JUSTIFY = 4, KW_NORMAL = 1,
                   KW_COLLAPSE = 1, KW_NOWRAP = 2;

}  // namespace tec_tokens
