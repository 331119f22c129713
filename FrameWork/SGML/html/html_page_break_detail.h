// Inside the page-break object: the tokens and small helpers its files
// share.
#pragma once
#include <cstdint>

#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/html/html_page_break.h"

namespace hpb_detail {

// Element, attribute and CSS property tokens of the break blocks.
constexpr uint32_t COMMENT = 0x40000001u;
constexpr uint32_t DIV = 0x10000023u, P = 0x10000055u, TABLE = 0x1000006Du, TR = 0x10000077u, TD = 0x1000006Fu;
constexpr uint32_t closing(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }
constexpr uint32_t A_ID = 0x300000B1u;

constexpr uint32_t P_BREAK_BEFORE = 0x7000004Au, P_BREAK_AFTER = 0x70000049u, P_BREAK_INSIDE = 0x7000004Bu,
                   P_PAGE_BREAK_BEFORE = 0x700000D4u, P_PAGE_BREAK_AFTER = 0x700000D3u,
                   P_PAGE_BREAK_INSIDE = 0x700000D5u;
constexpr uint32_t P_MARGIN_TOP = 0x700000B0u, P_MARGIN_BOTTOM = 0x700000ADu, P_TEXT_ALIGN = 0x700000F9u,
                   P_FONT_FAMILY = 0x70000072u, P_FONT_SIZE = 0x70000076u, P_FONT_WEIGHT = 0x70000082u,
                   P_FONT_STYLE = 0x70000079u, P_BACKGROUND_COLOR = 0x70000016u;
constexpr uint32_t P_PADDING[4] = {0x700000D1u, 0x700000D0u, 0x700000CEu, 0x700000CFu};
// Per side (top, right, bottom, left): colour, style, width.
constexpr uint32_t P_BORDER[4][3] = {{0x70000038u, 0x7000003Bu, 0x7000003Cu},
                                     {0x70000032u, 0x70000033u, 0x70000034u},
                                     {0x7000001Fu, 0x70000022u, 0x70000023u},
                                     {0x7000002Du, 0x7000002Eu, 0x7000002Fu}};

constexpr uint32_t ALIGN_LEFT = 0x38000001u, ALIGN_RIGHT = 0x38000002u, ALIGN_CENTER = 0x38000003u;
constexpr uint32_t SIX_POINTS = 0x80000258u;

using sgml_ascii::equal_no_case;

// The eight texts of a record in the order they are kept: the footer's
// free-form text and its A, B and C cells, then the header's.
inline void texts_of(hpb_entry_s* r, char** slot[8]) {
  char** all[8] = {&r->footer.text_free, &r->footer.text_a, &r->footer.text_b, &r->footer.text_c,
                   &r->header.text_free, &r->header.text_a, &r->header.text_b, &r->header.text_c};
  for (int i = 0; i < 8; ++i) slot[i] = all[i];
}

}  // namespace hpb_detail
