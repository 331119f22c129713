// Sizes written for people in bytes or binary kilo-, mega-, giga- and
// terabytes ("1,023 bytes", "1.5kb", "2 MB"), for status bars, file dialogs
// and folder listings.
#pragma once
#include <cstdint>

namespace xString {

// Byte-unit options (script SDK values).
constexpr int ITBU_UNIT_MASK = 0x0000000F;
constexpr int ITBU_UNIT_AUTO = 0;
constexpr int ITBU_UNIT_BYTES = 1;
constexpr int ITBU_UNIT_K_BYTES = 2;
constexpr int ITBU_UNIT_M_BYTES = 3;
constexpr int ITBU_UNIT_G_BYTES = 4;
constexpr int ITBU_UNIT_T_BYTES = 5;
constexpr int ITBU_NO_UNITS = 0x00000010;
constexpr int ITBU_USE_10THS = 0x00000020;
constexpr int ITBU_USE_100THS = 0x00000040;
constexpr int ITBU_FRACTION_UP = 0x00000080;
constexpr int ITBU_CASE_MASK = 0x00000F00;
constexpr int ITBU_CASE_LOWER = 0;
constexpr int ITBU_CASE_INITIAL = 0x00000100;
constexpr int ITBU_CASE_UPPER = 0x00000200;
constexpr int ITBU_SPACE_MASK = 0x0000F000;
constexpr int ITBU_SPACE_AUTO = 0;
constexpr int ITBU_SPACE_ALWAYS = 0x00001000;
constexpr int ITBU_SPACE_NEVER = 0x00002000;

// Every writer returns 0; a bad unit or case is an internal error and
// ERROR_PARAMETER | 3, with whatever number text was already written. The
// out buffer holds 64 bytes.

// The size in the unit the options give (ITBU_UNIT_AUTO: bytes below 1 kb,
// and so on up to terabytes from 1,024 gb).
int int_to_binary_units(uint64_t count, char* out, int options);
int int_to_binary_units(uint32_t low, uint32_t high, char* out, int options);
// The count with commas and "bytes" (plural for every count).
int int_to_bytes(uint64_t count, char* out, int options);
int int_to_bytes(uint32_t low, uint32_t high, char* out, int options);
// The count in that unit: whole units rounded down (up with
// ITBU_FRACTION_UP, kilo- and megabytes only), or one or two decimals.
int int_to_kb(uint64_t count, char* out, int options);
int int_to_mb(uint64_t count, char* out, int options);
int int_to_gb(uint64_t count, char* out, int options);
int int_to_tb(uint64_t count, char* out, int options);
// The size in the automatic unit and, unless that is bytes, the exact
// count in parentheses: "1.5kb (1,536 bytes)".
int int_to_binary_combo(uint64_t count, char* out, int options);

}  // namespace xString
