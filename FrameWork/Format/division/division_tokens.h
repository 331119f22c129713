// Inside the division tool: the tokens beyond the block tool's, and its
// messages and string lists.
#pragma once
#include <cstdint>

#include "FrameWork/Format/block/block_tokens.h"

namespace division_tokens {

using namespace block_tokens;

constexpr uint32_t A_ID = 0x300000B1u, A_TITLE = 0x30000151u;
constexpr uint32_t P_BACKGROUND_COLOR = 0x70000016u, P_HEIGHT = 0x70000099u, P_OVERFLOW = 0x700000C9u;

// Messages (division/division.rc).
constexpr int MESSAGE_SELECT_LINEAR = 3001, MESSAGE_NOT_IN_BLOCKS = 3002, MESSAGE_DIFFERENT_LEVELS = 3003,
              MESSAGE_NO_CLOSING_BLOCK = 3004, MESSAGE_NO_DIVISIONS_AROUND = 3011, MESSAGE_SELECT_OR_CARET = 3012,
              MESSAGE_NO_DIVISIONS_SELECTED = 3013, MESSAGE_TAG_ERRORS = 3014, MESSAGE_REMOVE_CARET = 3021,
              MESSAGE_NO_DIVISIONS_HERE = 3022, MESSAGE_NO_END_TAG = 3023, MESSAGE_SELECT_DIVISION = 3031;
// Lists of the division page: widths and heights.
constexpr int LIST_DIVISION_WIDTHS = 3100, LIST_DIVISION_HEIGHTS = 3110;

}  // namespace division_tokens
