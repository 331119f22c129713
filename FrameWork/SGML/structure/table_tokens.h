// Inside the table tools: the element, attribute and CSS property tokens
// they read and compose tags with, and the keyword numbers they test.
#pragma once
#include <cstdint>

namespace tmap {

// Elements (opening form; the closing form adds 0x10000000).
constexpr uint32_t HT_PCDATA = 0x10000000u, HT_A = 0x10000001u, HT_APPLET = 0x10000005u, HT_B = 0x1000000Au,
                   HT_BODY = 0x10000011u, HT_BR = 0x10000012u, HT_CAPTION = 0x10000015u, HT_COL = 0x10000019u,
                   HT_COLGROUP = 0x1000001Au, HT_DIV = 0x10000023u, HT_EM = 0x10000026u, HT_EMBED = 0x10000027u,
                   HT_FONT = 0x1000002Bu, HT_HR = 0x10000038u, HT_HTML = 0x10000039u, HT_I = 0x1000003Au,
                   HT_IMG = 0x1000003Cu, HT_OBJECT = 0x10000050u, HT_P = 0x10000055u, HT_S = 0x1000005Fu,
                   HT_SPAN = 0x10000066u, HT_STRIKE = 0x10000067u, HT_STRONG = 0x10000068u, HT_SUB = 0x1000006Au,
                   HT_SUP = 0x1000006Cu, HT_TABLE = 0x1000006Du, HT_TBODY = 0x1000006Eu, HT_TD = 0x1000006Fu,
                   HT_TFOOT = 0x10000072u, HT_TH = 0x10000073u, HT_THEAD = 0x10000074u, HT_TITLE = 0x10000076u,
                   HT_TR = 0x10000077u, HT_U = 0x1000007Au;
// Swaps the top four bits for 2 and keeps the rest, so HT_TD 0x1000006F gives 0x2000006F. A
// closing token comes back unchanged. The kind of the input is not tested: pass element tokens
// only, since an attribute or property token would also come out looking like a closing tag.
constexpr uint32_t closing(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }
// The double underscore marks closing forms. Each must stay equal to closing() of its opening
// token, as 0x1000006D gives 0x2000006D for TABLE.
constexpr uint32_t HT__TABLE = 0x2000006Du, HT__TD = 0x2000006Fu, HT__TH = 0x20000073u, HT__TR = 0x20000077u,
                   HT__BODY = 0x20000011u, HT__HTML = 0x20000039u;
// Kind 4 is neither opening nor closing, so a comment fails the kind test in is_table_structure.
constexpr uint32_t HT_COMMENT = 0x40000001u;

// Attributes.
constexpr uint32_t HA_ABBR = 0x30000065u, HA_AXIS = 0x30000075u, HA_CHAR = 0x3000007Cu, HA_CHAROFF = 0x3000007Du,
                   HA_CLASS = 0x30000081u, HA_CLEAR = 0x30000083u, HA_COLSPAN = 0x30000089u,
                   HA_HEADERS = 0x300000A8u, HA_HEIGHT = 0x300000A9u, HA_HREF = 0x300000ACu, HA_ID = 0x300000B1u,
                   HA_NAME = 0x300000D0u, HA_REL = 0x30000132u, HA_ROWSPAN = 0x30000137u, HA_SCOPE = 0x3000013Bu,
                   HA_SIZE = 0x30000141u, HA_SPAN = 0x30000143u, HA_STYLE = 0x3000014Cu, HA_TITLE = 0x30000151u,
                   HA_WIDTH = 0x3000015Cu;

// CSS properties.
constexpr uint32_t HP_BACKGROUND_COLOR = 0x70000016u, HP_BACKGROUND_IMAGE = 0x70000017u,
                   HP_BORDER_BOTTOM_STYLE = 0x70000022u, HP_BORDER_BOTTOM_WIDTH = 0x70000023u,
                   HP_BORDER_LEFT_STYLE = 0x7000002Eu, HP_BORDER_RIGHT_STYLE = 0x70000033u,
                   HP_BORDER_TOP_STYLE = 0x7000003Bu, HP_BORDER_TOP_WIDTH = 0x7000003Cu, HP_BREAK_AFTER = 0x70000049u,
                   HP_BREAK_BEFORE = 0x7000004Au, HP_BREAK_INSIDE = 0x7000004Bu, HP_CLEAR = 0x7000004Eu,
                   HP_COLOR = 0x70000051u, HP_DISPLAY = 0x70000065u, HP_FONT_FAMILY = 0x70000072u,
                   HP_FONT_SIZE = 0x70000076u, HP_FONT_STYLE = 0x70000079u, HP_FONT_WEIGHT = 0x70000082u,
                   HP_HEIGHT = 0x70000099u, HP_PAGE_BREAK_AFTER = 0x700000D3u, HP_PAGE_BREAK_BEFORE = 0x700000D4u,
                   HP_PAGE_BREAK_INSIDE = 0x700000D5u, HP_TEXT_ALIGN = 0x700000F9u,
                   HP_TEXT_DECORATION_LINE = 0x70000100u, HP_VERTICAL_ALIGN = 0x70000127u, HP_WIDTH = 0x7000012Eu;
// The entries are not in numeric order, and HP_PADDING follows the same pattern (highest, next,
// lowest, second lowest). Keep both arrays in step if one index is to serve for both.
constexpr uint32_t HP_MARGIN[4] = {0x700000B0u, 0x700000AFu, 0x700000ADu, 0x700000AEu};
constexpr uint32_t HP_PADDING[4] = {0x700000D1u, 0x700000D0u, 0x700000CEu, 0x700000CFu};

// Value classes and keyword numbers.
constexpr uint32_t PV_CLASS_MASK = 0xF8000000u;
// These classes need all five bits of PV_CLASS_MASK. A four-bit mask would cut PT_KEYWORD to
// 0x30000000 and PT_PERCENT to 0x10000000, and neither would match its constant again.
constexpr uint32_t PT_KEYWORD = 0x38000000u, PT_PERCENT = 0x18000000u, PT_PX = 0x40000000u, PT_PT = 0x80000000u,
                   PT_ERROR = 0xD8000000u;
// A keyword number means something only together with its property: 4 is both KW_WIDTH_THICK and
// KW_CLEAR_BOTH, and 3 is both KW_WIDTH_MEDIUM and KW_ALIGN_CENTER.
constexpr uint32_t KW_BORDER_SOLID = 5, KW_BORDER_DOUBLE = 6, KW_WIDTH_MEDIUM = 3, KW_WIDTH_THICK = 4,
                   KW_CLEAR_BOTH = 4, KW_DISPLAY_NONE = 14, KW_NONE = 246, KW_ALIGN_RIGHT = 2, KW_ALIGN_CENTER = 3;

// Table-structure tags: TABLE, TBODY, TD, TFOOT, TH, THEAD, TR, CAPTION, COL, COLGROUP (either form).
constexpr bool is_table_structure(uint32_t token) {
  // The kind must be tested before the low bits are compared. HP_FONT_FAMILY 0x70000072 shares its
  // low bits with HT_TFOOT 0x10000072 and would otherwise pass as a table tag.
  const uint32_t kind = token & 0xF0000000u;
  if (kind != 0x10000000u && kind != 0x20000000u) return false;
  // Folds the closing form onto the opening one, so 0x2000006F becomes HT_TD and one list of
  // comparisons serves both.
  const uint32_t open = (token & 0x0FFFFFFFu) | 0x10000000u;
  return open == HT_TABLE || open == HT_TBODY || open == HT_TD || open == HT_TFOOT || open == HT_TH ||
         open == HT_THEAD || open == HT_TR || open == HT_CAPTION || open == HT_COL || open == HT_COLGROUP;
}

// A cell's opening tag (TD or TH).
constexpr bool is_cell_start(uint32_t token) { return token == HT_TD || token == HT_TH; }

}  // namespace tmap
