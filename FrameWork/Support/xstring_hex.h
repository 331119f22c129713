// Hexadecimal reading: single digits and 64-bit numbers written in hex, as
// file times and handles are kept in settings and parameter texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace xString {

// 0 to 15 for a hexadecimal digit of either case; ERROR_SYNTAX otherwise.
int hex_char_to_nybble(char c);

// Sets the value to 0, skips an optional "0x"/"0X" and accumulates digits.
// 0 on success; ERROR_SYNTAX at a non-hex character (null text too) and
// ERROR_OVERFLOW at a 17th significant digit, the value read so far kept.
int hex_to_int(const char* text, unsigned long long* value);

}  // namespace xString

namespace xString {

// Longest input hex_dump takes; the output must hold HEX_DUMP_LINE bytes for
// every 16 bytes of input (and one more line).
constexpr int HEX_DUMP_MAX = 4096;
constexpr int HEX_DUMP_LINE = 80;

// Writes `length` bytes as dump lines "%04X: " + 16 hex bytes + a character
// column (bytes outside 0x20..0x7E shown as '.'), each ended by CR LF.
// `options` and the last two words are kept for callers and not read.
// 0; ERROR_PARAMETER for null texts, ERROR_OVERFLOW for a length outside
// 0..HEX_DUMP_MAX.
int hex_dump(const char* data, char* output, int length, int options = 0, int = 0, int = 0);

// The dump of at most 512 bytes that the logs print under a title: each
// dump line indented 8 places past the title's own leading blanks, handed
// to `write`; the first negative answer of `write` ends it and is returned.
int hex_dump_under_title(const char* title, const char* data, int length, int options,
                         const std::function<int(const std::string&)>& write);

}  // namespace xString
