// Hexadecimal reading: single digits and 64-bit numbers written in hex, as
// file times and handles are kept in settings and parameter texts.
#pragma once

#include <cstdint>

namespace xString {

// 0 to 15 for a hexadecimal digit of either case; ERROR_SYNTAX otherwise.
int hex_char_to_nybble(char c);

// Sets the value to 0, skips an optional "0x"/"0X" and accumulates digits.
// 0 on success; ERROR_SYNTAX at a non-hex character (null text too) and
// ERROR_OVERFLOW at a 17th significant digit, the value read so far kept.
int hex_to_int(const char* text, unsigned long long* value);

}  // namespace xString
