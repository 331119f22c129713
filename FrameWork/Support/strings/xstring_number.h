// Whole-string tests for numbers of every kind in text: plain and formatted
// numbers, real and scientific notation, percentages, accounting and
// currency amounts (with is_financial's normalised record), footnote
// markers, Roman numerals, section numbers and ordinal suffixes.
// Every test returns 1 for yes and 0 for no unless stated.
#pragma once
#include <cstdint>

namespace xString {

// Options of is_numeric's flags word, and what it reports back.
constexpr uint32_t NUMERIC_ALLOW_POINT = 0x10;
constexpr uint32_t NUMERIC_ALLOW_COMMAS = 0x20;
constexpr uint32_t NUMERIC_ALLOW_MINUS = 0x40;
constexpr uint32_t NUMERIC_ALLOW_PARENTHESES = 0x80;
constexpr uint32_t NUMERIC_SEEN_POINT = 0x100000;
constexpr uint32_t NUMERIC_SEEN_COMMA = 0x200000;
constexpr uint32_t NUMERIC_SEEN_MINUS = 0x400000;
constexpr uint32_t NUMERIC_SEEN_PARENTHESIS = 0x800000;

// is_financial_s::flags: in, the text's encoding and a leading point; out,
// what was found.
constexpr uint32_t FINANCIAL_DETECT = 0;
constexpr uint32_t FINANCIAL_ANSI = 1;
constexpr uint32_t FINANCIAL_ANSI_ENTITIES = 2;
constexpr uint32_t FINANCIAL_UTF_8 = 3;
constexpr uint32_t FINANCIAL_ENCODING_MASK = 0x7;
constexpr uint32_t FINANCIAL_LEADING_POINT = 0x10;
constexpr uint32_t FINANCIAL_GROUPING_SPACE = 0x20000;
constexpr uint32_t FINANCIAL_BADLY_FORMED = 0x10000000;
constexpr uint32_t FINANCIAL_TOO_LONG = 0x20000000;

struct is_financial_s {
  char number[32];    // digits, commas, points and grouping spaces (as ' ')
  uint16_t currency;  // the currency sign (UTF-16), 0 for none
  int32_t negative;   // a minus, a dash or parentheses
  int32_t nil;        // only a sign or an opening parenthesis
  int32_t percent;    // a '%' followed the number
  uint32_t flags;
};

int is_numeric(const char* text);
int is_numeric(const char16_t* text);
int is_numeric_optional_sign(const char* text);
// A number with the features the flags word allows; a null pointer allows
// none. The features seen are ORed into the word.
int is_numeric(const char* text, uint32_t* flags);
int is_real(const char* text, int mode);
int is_real(const char16_t* text, int mode);
int is_scientific_notation(const char* text, int mode);
int is_scientific_notation(const char16_t* text, int mode);
int is_percentage(const char* text);
int is_percentage(const char16_t* text);
int is_accounting(const char* text);
int is_accounting(const char16_t* text);

int is_currency(const char* text);
int is_currency(const char16_t* text);
int is_currency_proper(const char* text);
int is_currency_proper(const char16_t* text);
int is_currency_formatted(const char* text);
int is_currency_formatted(const char16_t* text);
// A currency sign, or a currency code and a sign ('US$'); the leader's
// length goes through the pointer (untouched when there is none).
int is_currency_leader(const char* text, int* length);
int is_currency_leader(const char16_t* text, int* length);
int is_currency_entity(const char* text);
int is_currency_entity(const char16_t* text);
// Normalises an amount such as '$(1,234.50)' into the record (may be null).
int is_financial(const char* text, is_financial_s* record);

int is_footnote_reference(const char* text);
int is_footnote_reference(const char16_t* text);
int is_hex(const char* text);
int is_roman(const char* text);
// Digit runs and points only; the number of runs goes through the pointer.
int is_section_number(const char* text, int* levels);
// "st", "nd", "rd" or "th" in any case; the index (or ERROR_EOD) goes
// through the pointer.
int is_numeric_suffix(const char* text, int* index);

}  // namespace xString
