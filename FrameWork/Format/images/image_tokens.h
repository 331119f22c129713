// Inside the image tool: the element, attribute and CSS property tokens it
// reads and writes, its messages and its function ids.
#pragma once
#include <cstdint>

#include "FrameWork/Format/tools/format_tokens.h"

namespace image_tokens {

using namespace format_tokens;

// Fixed 32-bit numbers that let the image code name elements, attributes, CSS properties and
// property values as plain integers. The top hex digit keeps the token groups apart: 1 for the
// elements, 3 for the attributes and 7 for the CSS properties. A CSS value is one word as well,
// with its unit in the top bits and a number or keyword index below.
constexpr uint32_t IMG = 0x1000003Cu, IFRAME = 0x1000003Bu;

// Attributes.
constexpr uint32_t A_SRC = 0x30000145u, A_ALT = 0x3000006Fu, A_TITLE = 0x30000151u, A_ID = 0x300000B1u,
                   A_HREF = 0x300000ACu, A_BORDER = 0x30000078u, A_HSPACE = 0x300000AEu, A_VSPACE = 0x3000015Bu;

// CSS properties.
constexpr uint32_t P_HEIGHT = 0x70000099u, P_CLIP = 0x7000004Fu, P_OVERFLOW = 0x700000C9u, P_FLOAT = 0x70000070u,
                   P_POSITION = 0x700000DFu, P_TOP = 0x7000011Cu, P_LEFT = 0x700000A0u, P_RIGHT = 0x700000E4u,
                   P_BOTTOM = 0x7000003Eu, P_Z_INDEX = 0x70000136u, P_MARGIN_BOTTOM = 0x700000ADu,
                   P_MARGIN_LEFT = 0x700000AEu, P_MARGIN_RIGHT = 0x700000AFu, P_MARGIN_TOP = 0x700000B0u;

// Value words.
constexpr uint32_t NOT_SET = 0xFFFFFFFFu, MIXED = 0xFFFFFFFEu;
// The unit takes the top five bits and the value the low 26; bit 26 belongs to neither mask. So 12
// pixels is 0x4000000C. NOT_SET and MIXED both give 0xF8000000 under UNIT_MASK, which equals none
// of the four units.
constexpr uint32_t UNIT_MASK = 0xF8000000u, UNIT_PX = 0x40000000u, UNIT_PERCENT = 0x18000000u,
                   UNIT_KEYWORD = 0x38000000u, UNIT_LIST = 0xE8000000u, VALUE_MASK = 0x03FFFFFFu;
// The index is or-ed in unmasked, so it must fit VALUE_MASK: keyword(0xF8) gives 0x380000F8, the
// same word as KEYWORD_AUTO_WORD.
constexpr uint32_t keyword(uint32_t index) { return UNIT_KEYWORD | index; }
constexpr uint32_t KEYWORD_AUTO_WORD = 0x380000F8u;

// Messages (images/images.rc).
constexpr int MSG_SELECTED = 6501, MSG_NO_IMAGE = 6502, MSG_NO_SRC = 6503, MSG_SCHEME = 6505,
              MSG_BLOCK_SELECT = 6506, MSG_INSIDE_TAG = 6507, MSG_OBJECT_KIND = 6508, MSG_REMOTE_DOCUMENT = 6511,
              MSG_REMOTE_IMAGE = 6512, MSG_QUALIFY = 6513, MSG_ACCESS = 6514, MSG_RENAME_FAILED = 6516,
              MSG_RENAMED_COUNT = 6517, MSG_SAME_NAME = 6520, MSG_NO_FOLDER = 6521, MSG_EXISTS = 6522,
              MSG_EXTENSION = 6523, MSG_EDGAR_PATH_NAME = 6524, MSG_ALTERS_FILES = 6525, MSG_PROJECT_PATH = 6526,
              MSG_EDGAR_WORDS = 6531, MSG_EDGAR_NAME_QUERY = 6532, MSG_FILE_TYPE = 6541, MSG_EDGAR_PATH = 6551,
              MSG_EDGAR_NAME = 6552;

// Wrap functions.
constexpr int WRAP_TEXT = 13056, WRAP_BOTTOM = 13061, WRAP_DEFAULT = 13062, WRAP_LEFT = 13063, WRAP_MIDDLE = 13064,
              WRAP_RIGHT = 13065, WRAP_TOP = 13066;

// The selection kind of an object selected as a whole.
constexpr int OBJECT_KIND_IMAGE = 8;

}  // namespace image_tokens
