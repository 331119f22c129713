// Strict decimal reading: an optional '-' and ASCII digits, nothing else,
// into every integer width. Settings, attribute readers and truth-value
// tests rely on this exact form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/win_types.h"

namespace xString {

// A decimal digit arriving on a 64-bit value above this would pass 2^64.
inline constexpr unsigned long long DIGIT_GUARD = 1844674407370955161ull;

// 0 with the value written; ERROR_SYNTAX for an empty or null text, any
// character but the digits and one leading '-' (on the unsigned outputs of
// 32 bits and less a '-' too); ERROR_OVERFLOW outside the output's range,
// and for "-" and "-0" on the signed outputs. The value is written only on
// success, and a null pointer only validates.
int decimal_to_int(const char* text, char* value);
int decimal_to_int(const char* text, unsigned char* value);
int decimal_to_int(const char* text, short* value);
int decimal_to_int(const char* text, unsigned short* value);
int decimal_to_int(const char* text, int* value);
int decimal_to_int(const char* text, uint32_t* value);
int decimal_to_int(const wchar16* text, char* value);
int decimal_to_int(const wchar16* text, unsigned char* value);
int decimal_to_int(const wchar16* text, short* value);
int decimal_to_int(const wchar16* text, unsigned short* value);
int decimal_to_int(const wchar16* text, int* value);
int decimal_to_int(const wchar16* text, uint32_t* value);

// The 64-bit forms set the value to 0 first and update it after every digit,
// so a failure may leave a partial value. "-" alone reads as 0. long long
// takes -2^63 to 2^63 - 1; unsigned long long takes up to 2^64 - 1 and a '-'
// negates modulo 2^64. ERROR_OVERFLOW past those.
int decimal_to_int(const char* text, long long* value);
int decimal_to_int(const char* text, unsigned long long* value);
int decimal_to_int(const wchar16* text, long long* value);
int decimal_to_int(const wchar16* text, unsigned long long* value);

// Validation only, as the int form.
int decimal_to_int(const char* text, std::nullptr_t);
int decimal_to_int(const wchar16* text, std::nullptr_t);

}  // namespace xString
