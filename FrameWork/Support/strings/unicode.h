// Conversions between the system's three text forms: 8-bit Windows-1252
// ("ANSI"), UTF-8 held in 8-bit strings, and UTF-16 wide text; plus the
// declared-encoding decoder `charencoding`.
//
// Output sizes are in bytes for 8-bit output and in units for wide output,
// terminator included. A character that the target form cannot carry is
// written as `unicode::unmapped_code` (31) unless an operation takes a
// replacement. UTF-8 input is read strictly enough to be safe: overlong
// forms are not decoded (their bytes are carried as byte values), and code
// points above U+FFFF travel as surrogate pairs in UTF-16.
#pragma once
#include <cstdint>

namespace unicode {

constexpr char16_t unmapped_code = 31;

// UTF-8 to UTF-16. Results: units written, or ERROR_OVERFLOW (output
// terminated). Size 0 means 256. The byte-count form keeps one unit more
// spare (at most size - 2 units); the list form writes zero-separated
// strings ended by two zero units.
int utf_8_to_unicode(const char* text, char16_t* output, int output_size = 0);
int utf_8_to_unicode(const char* text, int byte_count, char16_t* output, int output_size = 0);
int utf_8_to_unicode_list(const char* list, char16_t* output, int output_size = 0);

// Reads the multibyte form at *position (0 without a pointer) into *value.
// ERROR_EOD for ASCII, a non-lead byte, a broken or an overlong form; else 0
// with the position moved past the form, or without a position the form's
// length.
int decode_utf_8_sequence(const char* text, int* position, uint32_t* value);

// One unit to UTF-8 (1 to 3 bytes, not terminated); a surrogate unit alone
// cannot be carried and gives the single byte 31.
int unicode_to_utf_8(char16_t unit, char* output);
// UTF-16 text to UTF-8 (size 0 means 1,048,575); pairs become one 4-byte
// form, a lone surrogate becomes 31. Big-endian: the source is UTF-16BE.
int unicode_to_utf_8(const char16_t* text, char* output, int output_size = 0, int big_endian = 0);
int unicode_to_utf_8_list(const char16_t* list, char* output, int output_size = 0);
int get_utf_8_size(const char16_t* text);

// Number of multibyte forms, or ERROR_SYNTAX ORed with the position of the
// first faulty lead byte. A byte count of -1 reads up to the zero.
int check_as_utf_8_compliant(const char* text, int byte_count = -1);

// UTF-8 to Windows-1252. Null output converts in place (size 0 means
// 1,048,575). Lost characters take the replacement byte (0: dropped).
// 0, the lost count ORed with ERROR_EOD, or ERROR_OVERFLOW.
int utf_8_to_ansi(char* text, char* output, int output_size = 0, char replacement = 0);
// Windows-1252 to UTF-8, ended by two zero bytes; bytes without a character
// become the replacement (0: dropped). Bytes written, or ERROR_OVERFLOW.
int ansi_to_utf_8(const char* text, char* output, int output_size = 0, char replacement = unmapped_code);
// Non-ASCII characters to "&#n;"; '&', '<', '>' escaped unless
// keep_markup. Null output converts in place through a work text buffer:
// the size is that of the text's buffer (at most 1,048,575), and 0 means
// the text may not grow.
int utf_8_to_entities(char* text, char* output, int output_size = 0, int keep_markup = 0);
// Character entities to UTF-8, ended by two zero bytes; each '&' that does
// not resolve is copied and counted. Bytes written, or ERROR_OVERFLOW.
int entities_to_utf_8(const char* text, char* output, int output_size = 0, int* count = nullptr);

// Byte widening and narrowing without mapping (units above 255 become '?').
// The forms without a size write exactly one unit or byte per input
// character plus the terminator.
int ansi_to_unicode(const char* text, char16_t* output);
int ansi_to_unicode(const char* text, char16_t* output, int output_size);
int unicode_to_ansi(const char16_t* text, char* output);
int unicode_to_ansi(const char16_t* text, char* output, int output_size);

// Mapping through the Windows-1252 table. 0, the count of characters
// without a form ORed with ERROR_SOFT, or ERROR_OVERFLOW (ORed with the
// count for unicode_map_to_ansi). For map_ansi_to_unicode a size of 0 or
// less means 256; for unicode_map_to_ansi 0 means no limit (the output is
// never longer than the text's units plus the terminator).
int map_ansi_to_unicode(const char* text, char16_t* output, int output_size = 0);
int unicode_map_to_ansi(const char16_t* text, char* output, int output_size = 0);

// One character: 0, or ERROR_SOFT with 31 stored.
int ansi_char_to_unicode(char byte, char16_t* code);
int ansi_char_to_unicode(char byte, uint32_t* code);
int unicode_char_to_ansi(char16_t unit, char* byte);

// A code point as UTF-16: 1 or 2 units. Codes that UTF-16 cannot carry
// (surrogates, beyond U+10FFFF) give one unit 31.
int unicode_to_utf_16(uint32_t code, char16_t* output);
int requires_utf_16(uint32_t code);

int does_buffer_require_utf(const char* text);
int does_buffer_require_utf(const char16_t* text);
int is_unicode(const char* text);
int is_unicode(const char16_t* text);
int is_unicode(const char32_t* text);
int is_private_character(char16_t unit);
int is_private_character(uint32_t code);
int is_in_range(uint32_t code);

// Replaces symbol-font and hyphen codes by ordinary characters: 0, or
// ERROR_SOFT when the table has no entry.
int unicode_character_substition(uint32_t* code);
int unicode_character_substition(char16_t* unit);

// 1 UTF-16BE, 2 UTF-16LE, 3 UTF-8, else 0. A byte count of -1 stops at a
// zero byte.
int get_unicode_signature(const void* data, int byte_count = -1);

// Wraps double-byte codes in ISO-2022-JP escapes. 0, ERROR_OVERFLOW, or
// ERROR_PARAMETER without an output of at least one byte.
int unicode_to_jsis208(const char16_t* text, char* output, int output_size);

}  // namespace unicode

// Text declared in a named encoding (an XML or HTML declaration), decoded
// to Windows-1252, UTF-16 or UTF-8.
namespace charencoding {

// Index of the name (case ignored), 0 for a null or empty name, -1 unknown.
int get_encoding_type(const char* name);
// 0, 1 when UTF-8 input held invalid bytes, ERROR_FUNCTION_NOT_SUPPORTED
// (UTF-16, KOI8-R), ERROR_OVERFLOW, ERROR_PARAMETER or ERROR_MEMORY.
int decode(const char* text, char* output, int output_size, int encoding);
int decode(const char* text, char16_t* output, int output_size, int encoding);
int decode_utf_8(const char* text, char* output, int output_size, int encoding);

}  // namespace charencoding
