// Inside the table tool: the element, attribute and CSS property tokens its
// commands read and write, and the value words they compare.
#pragma once
#include <cstdint>

#include "FrameWork/Format/tools/format_tokens.h"

namespace table_tokens {

using namespace format_tokens;

// Gives the table commands fixed 32-bit words for tags, attributes, CSS properties and value
// units, plus a test for table structure tags. The top four bits of a tag word tell a start tag
// (1) from an end tag (2), and the rest is shared: 0x1000006F and 0x2000006F are one element.
constexpr uint32_t T_A = 0x10000001u, T_B = 0x1000000Au, T_CAPTION = 0x10000015u, T_COL = 0x10000019u,
                   T_COLGROUP = 0x1000001Au, T_TABLE = 0x1000006Du, T_TBODY = 0x1000006Eu, T_TD = 0x1000006Fu,
                   T_TFOOT = 0x10000072u, T_TH = 0x10000073u, T_THEAD = 0x10000074u, T_TR = 0x10000077u;
constexpr uint32_t T_END_TABLE = 0x2000006Du, T_END_TD = 0x2000006Fu, T_END_TH = 0x20000073u, T_END_TR = 0x20000077u;

constexpr uint32_t A_COLSPAN = 0x30000089u, A_HEIGHT = 0x300000A9u, A_ID = 0x300000B1u, A_NOWRAP = 0x300000D6u,
                   A_ROWSPAN = 0x30000137u, A_SUMMARY = 0x3000014Du, A_TITLE = 0x30000151u, A_VALIGN = 0x30000156u,
                   A_WIDTH = 0x3000015Cu;

constexpr uint32_t P_BORDER_COLLAPSE = 0x70000024u, P_HEIGHT = 0x70000099u;

// Compare these two as whole words: under PV_KIND_MASK both give 0xF8000000, so the kind bits
// can't tell them apart.
constexpr uint32_t PV_NOT_SET = 0xFFFFFFFFu, PV_MIXED_WORD = 0xFFFFFFFEu;
constexpr uint32_t PV_KIND_MASK = 0xF8000000u, PV_MAGNITUDE_MASK = 0x07FFFFFFu;
constexpr uint32_t PV_PERCENT = 0x18000000u, PV_KEYWORD = 0x38000000u, PV_PX = 0x40000000u;

// Start and end tags both pass, because opening() is applied before the comparison. Attributes and
// properties stop at the kind test, and T_A and T_B match nothing in the list.
constexpr bool is_structure(uint32_t token) {
  const uint32_t kind = token & 0xF0000000u;
  if (kind != 0x10000000u && kind != 0x20000000u) return false;
  const uint32_t open = opening(token);
  return open == T_TABLE || open == T_TBODY || open == T_TD || open == T_TFOOT || open == T_TH ||
         open == T_THEAD || open == T_TR || open == T_CAPTION || open == T_COL || open == T_COLGROUP;
}

}  // namespace table_tokens
