// Inside the inline style tool: the element tokens, messages and value words
// it uses, and the element lists its look-backs walk by.
#pragma once
#include <cstddef>
#include <cstdint>

#include "FrameWork/Format/tools/format_tokens.h"

namespace inline_tokens {

using namespace format_tokens;

constexpr uint32_t A = 0x10000001u, ABBR = 0x10000002u, ACRONYM = 0x10000003u, ADDRESS = 0x10000004u,
                   B = 0x1000000Au, BIG = 0x1000000Fu, BLOCKQUOTE = 0x10000010u, BODY = 0x10000011u,
                   CAPTION = 0x10000015u, CENTER = 0x10000016u, CITE = 0x10000017u, CODE = 0x10000018u,
                   DD = 0x1000001Du, DEL = 0x1000001Eu, DFN = 0x10000020u, DIV = 0x10000023u, DT = 0x10000025u,
                   EM = 0x10000026u, FONT = 0x1000002Bu, H1 = 0x10000030u, H2 = 0x10000031u, H3 = 0x10000032u,
                   H4 = 0x10000033u, H5 = 0x10000034u, H6 = 0x10000035u, HEAD = 0x10000036u, HTML = 0x10000039u,
                   I = 0x1000003Au, INS = 0x1000003Eu, KBD = 0x10000040u, LI = 0x10000044u, LINK = 0x10000045u,
                   META = 0x1000004Bu, P = 0x10000055u, R = 0x10000132u, S = 0x1000005Fu, SAMP = 0x10000060u,
                   SMALL = 0x10000064u, SPAN = 0x10000066u, STRIKE = 0x10000067u, STRONG = 0x10000068u,
                   STYLE = 0x10000069u, SUB = 0x1000006Au, SUP = 0x1000006Cu, TABLE = 0x1000006Du,
                   TBODY = 0x1000006Eu, TD = 0x1000006Fu, TFOOT = 0x10000072u, TH = 0x10000073u,
                   THEAD = 0x10000074u, TITLE = 0x10000076u, TR = 0x10000077u, TT = 0x10000079u, U = 0x1000007Au,
                   VAR = 0x1000007Cu;
constexpr bool is_start(uint32_t token) { return (token & 0xF0000000u) == 0x10000000u; }

// At most this much of the blocks' first readings is kept for writing them
// (about 27 bytes a character read); later blocks are read again.
constexpr size_t KEPT_READINGS_BYTES = size_t{96} << 20;

// Value words.
constexpr uint32_t NOT_SET = 0xFFFFFFFFu, MIXED = 0xFFFFFFFEu, REDLINE_ON = 0x58000001u;
constexpr uint32_t keyword(uint32_t index) { return 0x38000000u | index; }

// Messages (tools/format_strings.rc).
constexpr int MESSAGE_BLOCK_SELECT = 5001, MESSAGE_NO_BLOCK = 5002, MESSAGE_LINEAR_ONLY = 5003,
              MESSAGE_NO_BLOCK_FRAME = 5004, MESSAGE_NO_INLINE = 5005, MESSAGE_DESELECT_MARK = 5011,
              MESSAGE_MARK_IN_REVISION = 5012;

constexpr int LOOK_BACK_LINES = 100;
constexpr uint32_t PAGE_FIELD = 0x30071u;

}  // namespace inline_tokens
