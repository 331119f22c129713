// Time-based one-time codes (RFC 6238): HOTP over the time-step counter,
// for sign-in second factors and the script function that makes codes.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

namespace totp {

// The code for the current time, or a result code. digits above 8 count
// as 8; hash is the hash's name ("SHA1", "SHA256", "SHA512").
int generate(const unsigned char* key, int key_length, uint32_t step, unsigned char digits,
             const wchar16* hash);
// The code for a UTC date and time (invalid dates give ERROR_PARAMETER).
int generate(const unsigned char* key, int key_length, const SYSTEMTIME* time, uint32_t step,
             unsigned char digits, const wchar16* hash);
// The code for a time in 100-nanosecond intervals since 1601 (UTC).
int generate(const unsigned char* key, int key_length, const FILETIME* time, uint32_t step,
             unsigned char digits, const wchar16* hash);

// Seconds since 1970-01-01 UTC.
uint64_t get_unix_timestamp(const FILETIME* time);
// The time-step counter: Unix seconds divided by step (0 for a step of 0).
uint64_t get_timestamp(const FILETIME* time, uint32_t step);

}  // namespace totp
