// Strict decimal reading: an optional '-' and ASCII digits, nothing else.
// Settings, parameter texts and truth-value tests rely on this exact form.
#pragma once

#include "Platform/win_types.h"

namespace xString {

// 0 with the value written (when the pointer is not null); ERROR_SYNTAX for
// an empty or null text or any other character; ERROR_OVERFLOW outside the
// 32-bit signed range. The value is written only on success.
int decimal_to_int(const char* text, int* value);
int decimal_to_int(const wchar16* text, int* value);

// The 16-bit form: decimal digits only (no sign). 0 with the value written
// on success; ERROR_SYNTAX for an empty or null text, a non-digit or a '-';
// ERROR_OVERFLOW above 65535.
int decimal_to_int(const char* text, unsigned short* value);

}  // namespace xString
