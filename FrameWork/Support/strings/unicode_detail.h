// The single-character steps shared by the converters and the entity code:
// one UTF-8 form in and out, one Windows-1252 byte in and out.
#pragma once
#include <cstdint>

namespace unicode::detail {

constexpr uint32_t max_code_point = 0x10FFFF;

// A text's bytes as the unsigned values the forms are read in.
inline const unsigned char* bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// Decodes the multibyte form at p (lead byte 0x80 or more). End null: the
// text is zero-terminated. Returns the form's length (2 to 6) with the
// value stored, or 0 for a broken, truncated or overlong form.
int decode_form(const unsigned char* p, const unsigned char* end, uint32_t* value);

// True for a code that UTF-8 and UTF-16 can carry: up to U+10FFFF and no
// surrogate.
inline bool is_scalar(uint32_t code) { return code <= max_code_point && (code < 0xD800 || code > 0xDFFF); }

// Encodes a scalar value (is_scalar) as 1 to 4 bytes; returns the length.
int encode_code_point(uint32_t code, char* output);

// The code point of a Windows-1252 byte, 0 for the five without one.
uint32_t ansi_to_code(unsigned char byte);
// The Windows-1252 byte for a code (table, then best-fit), or -1.
int code_to_ansi(uint32_t code);

}  // namespace unicode::detail
