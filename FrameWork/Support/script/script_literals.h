// Literal translation for the script loader: numeric words into 64-bit
// integers or reals, quoted words into their texts with escapes resolved.
// The loader stores the texts through the atom table; these readers only
// check and translate, so they can be used and tested without a script.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/script/script_model.h"

namespace script_literal {

// Message numbers of the literal errors.
constexpr int MESSAGE_UNCLOSED_STRING = 4111;
constexpr int MESSAGE_EXPECTED_LITERAL = 4112;
constexpr int MESSAGE_INTEGER_OVERFLOW = 4113;
constexpr int MESSAGE_NUMBER_SYNTAX = 4114;
constexpr int MESSAGE_OCTAL_ESCAPE = 4115;
constexpr int MESSAGE_HEX_ESCAPE = 4116;
constexpr int MESSAGE_BAD_ESCAPE = 4117;
constexpr int MESSAGE_CHARACTER_COUNT = 4118;

// Numbers fail as plain errors, text literals as syntax errors.
constexpr int number_error(int message) { return static_cast<int>(0x80000000u | static_cast<uint32_t>(message)); }
constexpr int text_error(int message) { return static_cast<int>(0x84000000u | static_cast<uint32_t>(message)); }

// Room for the detail text that names the faulty escape.
constexpr int DETAIL_SIZE = 256;

// A numeric word: "0x" hexadecimal, a leading "0" octal, other digits
// decimal; a word with "." is a real (exponent forms allowed). Numbers carry
// no sign. SL_LITERAL_INTEGER or SL_LITERAL_REAL with the value stored; a number
// error of 4112 (empty or leading "."), 4113 (past 64 bits) or 4114.
int translate_number(const char* word, uint64_t* integer, double* real);

// The inside of a string literal (the characters between its quotes) with
// its escapes resolved. 0, or a text error (4115, 4116, 4117) with the
// faulty escape described in detail (DETAIL_SIZE bytes, may be null).
int translate_text(const char* inside, int length, std::string* text, char* detail);

// The same for the inside of an L string, into 16-bit characters: bytes
// from 0x80 are mapped by Windows-1252 (its holes become 0x001F); escapes
// keep their full value (\x up to four digits, \u exactly four).
int translate_wide_text(const char* inside, int length, std::u16string* text, char* detail);

// A character literal (the word with its apostrophes): the code 0 to 255 of
// its one character, or a text error (4118 for none or more than one).
int translate_character(const char* word, int length, char* detail);

}  // namespace script_literal
