// Inside the head folder: the element and attribute tokens the head tool
// and its pages read and write.
#pragma once
#include <cstdint>

#include "FrameWork/Format/tools/format_tokens.h"

namespace head_tokens {

using namespace format_tokens;

// Elements (opening form).
constexpr uint32_t BODY = 0x10000011u, FRAME = 0x1000002Eu, HTML = 0x10000039u, LINK = 0x10000045u,
                   META = 0x1000004Bu, SCRIPT = 0x10000061u, TITLE = 0x10000076u;

// Attributes.
constexpr uint32_t A_BGCOLOR = 0x30000077u, A_CONTENT = 0x3000008Cu, A_HREF = 0x300000ACu,
                   A_HTTP_EQUIV = 0x300000AFu, A_NAME = 0x300000D0u, A_SCHEME = 0x3000013Au, A_SRC = 0x30000145u;

// CSS properties.
constexpr uint32_t P_BACKGROUND_COLOR = 0x70000016u;

}  // namespace head_tokens
