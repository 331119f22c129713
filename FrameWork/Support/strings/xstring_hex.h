// Octal and hexadecimal reading and writing: digits, numbers of every width,
// handles, byte buffers and dumps, as settings and logs keep them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Platform/win_types.h"

namespace xString {

// 0 to 15 for a hexadecimal digit of either case; ERROR_SYNTAX otherwise.
int hex_char_to_nybble(char c);

// Sets the value to 0, skips an optional "0x"/"0X" and accumulates digits.
// 0 on success; ERROR_SYNTAX at a non-hex character (null text too) and
// ERROR_OVERFLOW at a 17th significant digit, the value read so far kept.
int hex_to_int(const char* text, unsigned long long* value);

}  // namespace xString

namespace xString {

int hex_char_to_nybble(wchar16 c);
int hex_char_to_int(char c);
int hex_char_to_int(wchar16 c);
// 0 to 7 for an octal digit; ERROR_SYNTAX otherwise.
int octal_char_to_nibble(char c);
int octal_char_to_nibble(wchar16 c);

// Octal digits only, at least one; ERROR_SYNTAX for anything else (an empty
// or null text too), ERROR_OVERFLOW for results past the signed 64-bit range.
// The value (may be null) is set to 0 first and follows every digit.
int octal_to_int(const char* text, unsigned long long* value);
int octal_to_int(const char16_t* text, unsigned long long* value);

int hex_to_int(const char16_t* text, unsigned long long* value);
// Validation only: the text read as a 64-bit value.
int hex_to_int(const char* text, std::nullptr_t);
int hex_to_int(const char16_t* text, std::nullptr_t);

// Narrow outputs: the 64-bit value checked against the output's width
// (ERROR_OVERFLOW above it); signed outputs receive the bit pattern (FFFF
// into a short gives -1). Written only on success; may be null.
int hex_to_int(const char* text, char* value);
int hex_to_int(const char* text, unsigned char* value);
int hex_to_int(const char* text, short* value);
int hex_to_int(const char* text, unsigned short* value);
int hex_to_int(const char* text, int* value);
int hex_to_int(const char* text, uint32_t* value);
int hex_to_int(const char16_t* text, char* value);
int hex_to_int(const char16_t* text, unsigned char* value);
int hex_to_int(const char16_t* text, short* value);
int hex_to_int(const char16_t* text, unsigned short* value);
int hex_to_int(const char16_t* text, int* value);
int hex_to_int(const char16_t* text, uint32_t* value);

// The 64-bit value as a pointer.
int hex_to_handle(const char* text, void** handle);
int hex_to_handle(const char16_t* text, void** handle);

// The first two (four) characters as one value, which is also the result
// (0 to 255, 0 to 65535), stored when the pointer is not null; ERROR_SYNTAX.
int hex_two_char_to_int(const char* text, int* value);
int hex_four_char_to_int(const char* text, int* value);
int hex_four_char_to_short(const char* text, short* value);

// Hex pairs, white space allowed between pairs, into at most `size` bytes:
// the number of whole bytes; a lone last digit fills the high half of one
// more byte, not counted. ERROR_SYNTAX for a bad or split pair,
// ERROR_OVERFLOW when a byte finds the output full (size 0 holds none),
// ERROR_PARAMETER for a null output; the bytes written so far stay.
int hex_to_buffer(const char* text, int length, unsigned char* bytes, int size);
int hex_to_buffer(const char* text, unsigned char* bytes, int size);

// Writers; upper-case digits and a NUL. 0, ERROR_PARAMETER for a null text.
int hex_int_to_string(unsigned long long value, char* text);  // 16 digits
int hex_int_to_string(int value, char* text);                 // 8 digits
int hex_int_to_string(uint32_t value, char* text);
int hex_int_to_string(short value, char* text);               // 4 digits
int hex_int_to_string(unsigned short value, char* text);
int hex_int_to_string(char value, char* text);                // 2 digits
int hex_int_to_string(unsigned char value, char* text);
char hex_nybble_to_char(unsigned value);

// Two digits per byte: returns 2 x length (0 and an empty text for none).
int hex_buffer_to_string(const void* bytes, char* text, int length);
// Each byte as two digits and a space, one more space after every group-th
// byte but the last (group 0: none). The text holds 4 x count + 1 bytes.
int hex_to_byte_string(const void* bytes, char* text, int count, int group);

// "0x" and the pointer's value in hex ("0x0" for null).
int pointer_to_hex(const void* pointer, char* text);
int handle_to_hex(const void* handle, char* text);
// The value as an unsigned decimal number.
int size_t_to_decimal(unsigned long long value, char* text);

}  // namespace xString

namespace xString {

// Flags of hex_dump: the offset column, group breaks, line ends, the
// character column and the bytes per line.
constexpr int HD_INDEX_16_BITS = 0x00000000;
constexpr int HD_INDEX_8_BITS = 0x00000001;
constexpr int HD_INDEX_32_BITS = 0x00000002;
constexpr int HD_INDEX_NONE = 0x00000003;
constexpr int HD_INDEX_MASK = 0x00000003;
constexpr int HD_4_BREAK = 0x00000010;
constexpr int HD_8_BREAK = 0x00000020;
constexpr int HD_ADD_LF = 0x00000100;
constexpr int HD_ADD_TEXT = 0x00000200;
constexpr int HD_WIDTH_16 = 0x00000000;
constexpr int HD_WIDTH_4 = 0x00010000;
constexpr int HD_WIDTH_8 = 0x00020000;
constexpr int HD_WIDTH_MASK = 0x000F0000;
constexpr int HD_16_TEXT = HD_INDEX_16_BITS | HD_WIDTH_16 | HD_ADD_TEXT;
constexpr int HD_8_TEXT = HD_INDEX_8_BITS | HD_WIDTH_8 | HD_ADD_TEXT;

// Appends the dump of `length` bytes to the NUL-terminated `text`, one line
// per 4, 8 or 16 bytes, offsets counted from `base`; lines are separated by
// CR (CR LF with HD_ADD_LF), the last has no line end. `size` bounds the
// whole text with its NUL (0: no limit); a line that would not fit gives
// ERROR_OVERFLOW and is left out. A length of 0 or less gives 0 and leaves
// the text alone; null bytes or text give ERROR_PARAMETER.
int hex_dump(const char* bytes, char* text, int length, int flags, int base, int size);

// The dump of at most 512 bytes that the logs print under a title: each
// dump line indented 8 places past the title's own leading blanks, handed
// to `write`; the first negative answer of `write` ends it and is returned.
int hex_dump_under_title(const char* title, const char* data, int length, int options,
                         const std::function<int(const std::string&)>& write);

}  // namespace xString
