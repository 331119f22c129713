// Inside the block tool: the element, attribute and CSS property tokens it
// reads and writes, its messages and string lists, and the element lists
// its collecting walks by.
#pragma once
#include <cstdint>
#include <string>

class sgml_access;

#include "FrameWork/Format/tools/format_tokens.h"

namespace block_tokens {

using namespace format_tokens;

// Elements (opening form; the closing form is closing(token)).
constexpr uint32_t ADDRESS = 0x10000004u, BLOCKQUOTE = 0x10000010u, BODY = 0x10000011u, BR = 0x10000012u,
                   CAPTION = 0x10000015u, CENTER = 0x10000016u, COL = 0x10000019u, COLGROUP = 0x1000001Au,
                   DD = 0x1000001Du, DIV = 0x10000023u, DT = 0x10000025u, H1 = 0x10000030u, H2 = 0x10000031u,
                   H3 = 0x10000032u, H4 = 0x10000033u, H5 = 0x10000034u, H6 = 0x10000035u, HEAD = 0x10000036u,
                   HTML = 0x10000039u, LI = 0x10000044u, LINK = 0x10000045u, META = 0x1000004Bu, P = 0x10000055u,
                   PRE = 0x10000058u, STYLE = 0x10000069u, TABLE = 0x1000006Du, TBODY = 0x1000006Eu, TD = 0x1000006Fu,
                   TFOOT = 0x10000072u, TH = 0x10000073u, THEAD = 0x10000074u, TITLE = 0x10000076u, TR = 0x10000077u;
constexpr bool is_start(uint32_t token) { return (token & 0xF0000000u) == 0x10000000u; }
constexpr bool is_end(uint32_t token) { return (token & 0xF0000000u) == 0x20000000u; }
constexpr bool is_cell(uint32_t token) { return opening(token) == TD || opening(token) == TH; }
// CAPTION, COL, COLGROUP, TABLE, TBODY, TD, TFOOT, TH, THEAD, TR.
constexpr bool is_table_element(uint32_t token) {
  const uint32_t open = opening(token);
  return open == CAPTION || open == COL || open == COLGROUP || open == TABLE || open == TBODY || open == TD ||
         open == TFOOT || open == TH || open == THEAD || open == TR;
}

// Lists.
constexpr uint32_t OL = 0x10000051u, UL = 0x1000007Bu;

// Attributes.
constexpr uint32_t A_BORDER = 0x30000078u, A_CLEAR = 0x30000083u, A_START = 0x3000014Au, A_VALUE = 0x30000157u;

// CSS properties.
constexpr uint32_t P_BREAK_AFTER = 0x70000049u, P_BREAK_BEFORE = 0x7000004Au, P_BREAK_INSIDE = 0x7000004Bu,
                   P_CLEAR = 0x7000004Eu, P_COLOR = 0x70000051u, P_FONT_STYLE = 0x70000079u,
                   P_FONT_WEIGHT = 0x70000082u, P_LETTER_SPACING = 0x700000A1u, P_LINE_HEIGHT = 0x700000A7u,
                   P_LIST_STYLE_TYPE = 0x700000ABu,
                   P_MARGIN_BOTTOM = 0x700000ADu, P_MARGIN_LEFT = 0x700000AEu, P_MARGIN_RIGHT = 0x700000AFu,
                   P_MARGIN_TOP = 0x700000B0u, P_PAGE_BREAK_AFTER = 0x700000D3u, P_PAGE_BREAK_BEFORE = 0x700000D4u,
                   P_PAGE_BREAK_INSIDE = 0x700000D5u, P_WORD_SPACING = 0x70000132u;

// An element's closing tag as the element writer forms it (the document's
// case), appended to `out`.
int append_closing_tag(sgml_access& access, uint32_t token, std::string* out);

// Literal inline markup (a link's tags, kept as written) that a cell boundary
// at `to` would leave open: the start tags of [from, to) not closed before
// `to`, outermost first. `closings` gets their closing tags (innermost
// first), `reopenings` the start tags again, to put before the next cell.
void split_open_markup(const char* text, int from, int to, std::string* closings, std::string* reopenings);

// Value words.
constexpr uint32_t UNIT_MASK = 0xF8000000u, MAGNITUDE_MASK = 0x03FFFFFFu;
constexpr uint32_t PT = 0x80000000u, PX = 0x40000000u, IN = 0x68000000u, MM = 0x10000000u, CM = 0x20000000u,
                   PC = 0x70000000u, PERCENT = 0x18000000u, EM = 0x50000000u;
constexpr uint32_t NOT_SET = 0xFFFFFFFFu, MIXED = 0xFFFFFFFEu;
constexpr uint32_t keyword(uint32_t index) { return 0x38000000u | index; }

// Messages (tools/format_strings.rc).
constexpr int MESSAGE_BLOCK_SELECT = 2001, MESSAGE_NO_BLOCK = 2002, MESSAGE_ENDINGS = 2003,
              MESSAGE_SELECT_UNSUPPORTED = 2005, MESSAGE_NO_LAYOUT = 2011, MESSAGE_NO_REFLOW_BLOCK = 2012,
              MESSAGE_NOT_READABLE = 2013, MESSAGE_REFLOW_SELECT = 2014, MESSAGE_REPEAT = 2015,
              MESSAGE_PERCENTAGES = 2016, MESSAGE_DESELECT_BREAK = 2021, MESSAGE_BREAK_INSIDE = 2022,
              MESSAGE_NO_BREAK = 2023;
// The list commands' messages and function ids.
constexpr int MESSAGE_NOT_LOCATED = 2051, MESSAGE_LIST_SELECT = 2052, MESSAGE_LIST_GROUP = 2054;
constexpr int MESSAGE_NO_LIST_START = 2061, MESSAGE_LIST_STRAY_TEXT = 2062, MESSAGE_LIST_NOT_MAPPED = 2063;
constexpr int FN_LIST_TO_PARA = 12835, FN_LIST_TO_TABLE = 12845;
constexpr int FN_LIST_INSERT_OL = 12831, FN_LIST_ORDERED_POPUP = 12832, FN_LIST_INSERT_UL = 12834,
              FN_LIST_UNORDERED_POPUP = 12841, FN_LIST_TOOLS_POPUP = 12846;
// The names of the list-style-type keywords, by index (0 the implied one).
constexpr int LIST_STYLE_LAST = 22;
constexpr const char* list_style_names[LIST_STYLE_LAST + 1] = {
    "",           "None",         "Disc",           "Circle",        "Square",          "Decimal",
    "Decimal-Leading-Zero",       "Lower-Roman",    "Upper-Roman",   "Lower-Alpha",     "Upper-Alpha",
    "Lower-Latin", "Upper-Latin", "Lower-Greek",    "Upper-Greek",   "Hebrew",          "Armenian",
    "Georgian",   "CJK-Ideographic", "Hiragana",    "Katakana",      "Hiragana-Iroha",  "Katakana-Iroha"};
// String lists.
constexpr int LIST_SPACE_AUTO = 2210, LIST_GUTTER = 2220, LIST_LAYOUT_GUTTER = 2230, LIST_BTT_MODES = 2240,
              LIST_BTT_LEFT = 2245, LIST_BTT_RIGHT = 2260, LIST_BTT_GUTTER = 2270, LIST_BTT_HANG = 2280,
              LIST_CLEAR = 2300, LIST_SPACE = 2310, LIST_INDENT = 2320, LIST_FIRST_INDENT = 2340,
              LIST_KINDS = 2500, LIST_OL_TYPES = 2510, LIST_UL_TYPES = 2530, LIST_START = 2540;

}  // namespace block_tokens
