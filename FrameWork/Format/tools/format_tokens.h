// The element, attribute and CSS property tokens and the result test that
// more than one of the library's tools use. A tool's own token header adds
// the names only it needs and brings these in with a using-directive, so a
// name means one thing wherever the library's sources meet in one unit.
#pragma once
#include <cstdint>

namespace format_tokens {

// The closing and opening forms of an element token.
constexpr uint32_t closing(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }
constexpr uint32_t opening(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x10000000u; }

// A result that ends a command without a message of its own.
inline bool severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// Attributes.
constexpr uint32_t A_ALIGN = 0x3000006Au, A_CELLPADDING = 0x30000079u, A_CELLSPACING = 0x3000007Au,
                   A_CLASS = 0x30000081u;

// CSS properties.
constexpr uint32_t P_FONT_FAMILY = 0x70000072u, P_FONT_SIZE = 0x70000076u, P_PADDING_BOTTOM = 0x700000CEu,
                   P_PADDING_LEFT = 0x700000CFu, P_PADDING_RIGHT = 0x700000D0u, P_PADDING_TOP = 0x700000D1u,
                   P_TEXT_ALIGN = 0x700000F9u, P_TEXT_INDENT = 0x70000102u, P_VERTICAL_ALIGN = 0x70000127u,
                   P_WIDTH = 0x7000012Eu;

}  // namespace format_tokens
