// Inside the rule tool: the tokens, messages and string lists it uses.
#pragma once
#include <cstdint>

#include "FrameWork/Format/tools/format_tokens.h"

namespace rule_tokens {

using namespace format_tokens;

constexpr uint32_t HR = 0x10000038u, COMMENT = 0x40000001u;
constexpr uint32_t A_COLOR = 0x30000087u, A_SIZE = 0x30000141u, A_NOSHADE = 0x300000D4u;
constexpr uint32_t P_BACKGROUND_COLOR = 0x70000016u, P_COLOR = 0x70000051u, P_HEIGHT = 0x70000099u,
                   P_MARGIN_BOTTOM = 0x700000ADu, P_MARGIN_LEFT = 0x700000AEu, P_MARGIN_RIGHT = 0x700000AFu,
                   P_MARGIN_TOP = 0x700000B0u;

constexpr uint32_t NOT_SET = 0xFFFFFFFFu, MIXED = 0xFFFFFFFEu, NO_SHADE = 0x58000001u;
constexpr uint32_t UNIT_MASK = 0xF8000000u, UNIT_PX = 0x40000000u, UNIT_PT = 0x80000000u,
                   UNIT_PERCENT = 0x18000000u, VALUE_MASK = 0x03FFFFFFu;
constexpr uint32_t px(int n) { return UNIT_PX | static_cast<uint32_t>(n * 100); }
constexpr uint32_t pt(int n) { return UNIT_PT | static_cast<uint32_t>(n * 100); }
constexpr uint32_t percent(int n) { return UNIT_PERCENT | static_cast<uint32_t>(n * 100); }
constexpr uint32_t keyword(uint32_t index) { return 0x38000000u | index; }
constexpr uint32_t AUTO = 0x380000F8u;

// Messages (rules/rules.rc).
constexpr int MSG_BLOCK_SELECT = 2031, MSG_NO_RULE = 2032, MSG_DESELECT = 2033, MSG_HR_ADVICE = 2034,
              MSG_NONE_FOUND = 2041, MSG_CHOOSE_KIND = 2042;

// String lists.
constexpr int LIST_HR_PRESETS = 2360, LIST_HR_THICKNESS = 2370, LIST_SHADE = 2380, LIST_COMPOSITE_TYPES = 2390,
              LIST_WIDTHS = 2410, LIST_ALIGNMENTS = 2420, LIST_LINE_STYLES = 2430, LIST_GAPS = 2440,
              LIST_THICKNESS = 2450, LIST_SPACING = 2460;

}  // namespace rule_tokens
