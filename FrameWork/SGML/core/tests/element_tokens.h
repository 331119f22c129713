// Tokens of the HTML elements that the tests write token streams with,
// spelled as numbers, and the closing form of a token.
#pragma once
#include <cstdint>

namespace element_tokens {

constexpr uint32_t B = 0x1000000A, BODY = 0x10000011, BR = 0x10000012, DIV = 0x10000023, HEAD = 0x10000036,
                   META = 0x1000004B, P = 0x10000055, SPAN = 0x10000066, TABLE = 0x1000006D, TD = 0x1000006F,
                   TR = 0x10000077, R = 0x10000132;
constexpr uint32_t closing(uint32_t token) { return (token & 0x000FFFFF) | 0x20000000; }

}  // namespace element_tokens
