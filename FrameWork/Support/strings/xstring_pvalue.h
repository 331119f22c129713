// Packed measures: one CSS-style value (a number with its unit) in a 32-bit
// word, the unit class in the top five bits and the number in the low 26.
#pragma once
#include <cstdint>

namespace xString {

// Classes (top five bits) and fields of a packed measure.
constexpr uint32_t PT_MASK = 0xF8000000u;
constexpr uint32_t PT_IMPORTANT = 0x04000000u;
constexpr uint32_t PT_VALUE_MASK = 0x03FFFFFFu;
constexpr uint32_t PT_SIGN_BIT = 0x02000000u;
constexpr uint32_t PT_SIGN_EXTEND = 0xFC000000u;

constexpr uint32_t PT_INT = 0x00000000u;
constexpr uint32_t PT_SIGNED_INT = 0x08000000u;
constexpr uint32_t PT_MM = 0x10000000u;
constexpr uint32_t PT_PERCENT = 0x18000000u;
constexpr uint32_t PT_CM = 0x20000000u;
constexpr uint32_t PT_RGB = 0x28000000u;
constexpr uint32_t PT_IN_100 = 0x30000000u;
constexpr uint32_t PT_KEYWORD = 0x38000000u;
constexpr uint32_t PT_PX = 0x40000000u;
constexpr uint32_t PT_CHAR = 0x48000000u;
constexpr uint32_t PT_EM = 0x50000000u;
constexpr uint32_t PT_BOOL = 0x58000000u;
constexpr uint32_t PT_EX = 0x60000000u;
constexpr uint32_t PT_IN = 0x68000000u;
constexpr uint32_t PT_PC = 0x70000000u;
constexpr uint32_t PT_PT = 0x80000000u;
constexpr uint32_t PT_FR = 0x88000000u;
constexpr uint32_t PT_DEG = 0x90000000u;
constexpr uint32_t PT_GRAD = 0xA0000000u;
constexpr uint32_t PT_RAD = 0xB0000000u;
constexpr uint32_t PT_HZ = 0xC0000000u;
constexpr uint32_t PT_SCALAR = 0xC8000000u;
constexpr uint32_t PT_KHZ = 0xD0000000u;
constexpr uint32_t PT_ERROR = 0xD8000000u;
constexpr uint32_t PT_MS = 0xE0000000u;
constexpr uint32_t PT_ARRAY = 0xE8000000u;
constexpr uint32_t PT_S = 0xF0000000u;
constexpr uint32_t PT_STRING = 0xF8000000u;
constexpr uint32_t PT_NON_LITERAL = PT_STRING;

// Fields inside particular classes.
constexpr uint32_t PT_RGB_MASK = 0x00FFFFFFu;
constexpr uint32_t PT_RGB_HEAP_FLAG = 0x02000000u;
constexpr uint32_t PT_KEYWORD_MASK = 0x0000FFFFu;
constexpr uint32_t PT_CHAR_MASK = 0x000000FFu;
constexpr uint32_t PT_SCALAR_VALUE_MASK = 0x003FFFFFu;
constexpr uint32_t PT_SCALAR_TYPE_MASK = 0x03C00000u;
constexpr uint32_t PT_ARRAY_COUNT = 0x01FF0000u;
constexpr uint32_t PT_ARRAY_COMMA = 0x02000000u;
constexpr uint32_t PT_STRING_SIZE = 0x07FF0000u;
constexpr uint32_t PT_HEAP_MASK = 0x0000FFFFu;
constexpr uint32_t PT_ERROR_KIND_MASK = 0x07C00000u;

// Whole-word markers of class PT_STRING, and the unset colour.
constexpr uint32_t PT_IMPLIED = 0xFFFFFFFFu;
constexpr uint32_t PT_MIXED = 0xFFFFFFFEu;
constexpr uint32_t PT_UNTRANSLATED = 0xFFFFFFFDu;
constexpr uint32_t PT_NOT_SPECIFIED = 0xFFFFFFFCu;
constexpr uint32_t PT_NULL_COLOR = 0xFF000000u;

// Keyword codes with a text form.
constexpr uint32_t PT_AUTO = 0xF8u;
constexpr uint32_t PT_INHERIT = 0xFAu;
constexpr uint32_t PT_NONE = 0xF6u;

// Failures of string_to_pvalue: ERROR_SOFT with the error kind in bits 22-26.
constexpr int PV_ERROR_SYNTAX = static_cast<int>(0x80400000u);
constexpr int PV_ERROR_KEYWORD = static_cast<int>(0x81800000u);
constexpr int PV_ERROR_OVERFLOW = static_cast<int>(0x82400000u);
constexpr int PV_ERROR_UNKNOWN_UNITS = static_cast<int>(0x82C00000u);

// Reads one measure: optional sign, a number, an optional unit and an
// optional "!important". 0 with the word stored, or one of the failures
// above with the output left alone. A null output only tests the text.
int string_to_pvalue(const char* text, uint32_t* value);

// Writes the text form of a word into a buffer of at least 32 bytes: the
// number (up to two decimals, four for inches, trailing zeros removed) with
// its unit, or the keyword, colour, character, flag, error or marker text,
// and " !important" when flagged. 0; ERROR_SOFT for an error word (text
// written); ERROR_EOD for a heap colour; ERROR_FUNCTION_NOT_SUPPORTED for a
// keyword or class without a text form; ERROR_PARAMETER for a null output.
int pvalue_to_string(uint32_t value, char* output);

}  // namespace xString
