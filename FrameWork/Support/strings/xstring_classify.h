// Classification of one token of document text: what a cell or word is
// (get_item_type), whether a short text is a list-item marker
// (get_list_type), and a number text split into its parts (get_numeric_type).
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

// Item type codes: the kind in bits 16 to 19, the rest by kind.
constexpr uint32_t WT_TYPE_ITEM_MASK = 0x000F0000;
constexpr uint32_t WT_TYPE_UNKNOWN = 0x00000000;
constexpr uint32_t WT_TYPE_WORD = 0x00010000;
constexpr uint32_t WT_TYPE_NUMBER = 0x00020000;
constexpr uint32_t WT_TYPE_NUMBER_SERIAL = 0x00030000;
constexpr uint32_t WT_TYPE_LEADER = 0x00040000;
constexpr uint32_t WT_TYPE_RULER = 0x00050000;
constexpr uint32_t WT_TYPE_CURRENCY_LEADER = 0x00060000;
constexpr uint32_t WT_TYPE_NIL = 0x00070000;
constexpr uint32_t WT_TYPE_DATE = 0x00080000;

constexpr uint32_t WT_UNKNOWN_ALPHA = 0x0000000F;
constexpr uint32_t WT_UNKNOWN_NUMERIC = 0x000000F0;
constexpr uint32_t WT_UNKNOWN_CURRENCY = 0x00000300;
constexpr uint32_t WT_UNKNOWN_PUNCTUATION = 0x00000C00;
constexpr uint32_t WT_UNKNOWN_COMMA_PERIOD = 0x00003000;
constexpr uint32_t WT_UNKNOWN_GROUP = 0x0000C000;
constexpr uint32_t WT_UNKNOWN_QUOTE = 0x00300000;
constexpr uint32_t WT_UNKNOWN_FOOTNOTE = 0x00C00000;
constexpr uint32_t WT_UNKNOWN_RULE = 0x03000000;
constexpr uint32_t WT_UNKNOWN_ELLIPSE = 0x0C000000;
constexpr uint32_t WT_UNKNOWN_OTHER = 0x30000000;

constexpr uint32_t WT_WORD_MASK = 0x00700000;
constexpr uint32_t WT_WORD_UNKNOWN = 0x00000000;
constexpr uint32_t WT_WORD_LOWER = 0x00100000;
constexpr uint32_t WT_WORD_UPPER = 0x00200000;
constexpr uint32_t WT_WORD_INITIAL = 0x00300000;
constexpr uint32_t WT_WORD_TRAIL_MASK = 0x000000FF;
constexpr uint32_t WT_WORD_TRAIL_PUNCTUATION = 0x00800000;
constexpr uint32_t WT_WORD_QUOTED = 0x01000000;
constexpr uint32_t WT_WORD_IN_HOLE = 0x02000000;
constexpr uint32_t WT_WORD_LEADER_TRAIL = 0x04000000;
constexpr uint32_t WT_WORD_LEXICON_MASK = 0x70000000;
constexpr uint32_t WT_WORD_DATE_MONTH = 0x10000000;
constexpr uint32_t WT_WORD_DATE_DAY = 0x20000000;
constexpr uint32_t WT_WORD_HONORIFIC = 0x30000000;

constexpr uint32_t WT_NUMBER_ALIGN_MASK = 0x000000FF;
constexpr uint32_t WT_NUMBER_MASK = 0x00700000;
constexpr uint32_t WT_NUMBER_UNKNOWN = 0x00000000;
constexpr uint32_t WT_NUMBER_YEAR = 0x00100000;
constexpr uint32_t WT_NUMBER_DAY = 0x00200000;
constexpr uint32_t WT_NUMBER_FORMATTED = 0x00300000;
constexpr uint32_t WT_NUMBER_LIST = 0x00400000;
constexpr uint32_t WT_NUMBER_NEGATIVE = 0x01000000;
constexpr uint32_t WT_NUMBER_IN_HOLE = 0x02000000;
constexpr uint32_t WT_NUMBER_FOOTNOTE = 0x04000000;
constexpr uint32_t WT_NUMBER_CURRENCY = 0x08000000;
constexpr uint32_t WT_NUMBER_PERCENT = 0x10000000;
constexpr uint32_t WT_NUMBER_IN_HOLE_ERROR = 0x20000000;
constexpr uint32_t WT_NUMBER_BAD_FORMAT = 0x40000000;

constexpr uint32_t WT_LEADER_SIZE_MASK = 0x00000FFF;

constexpr uint32_t WT_RULER_CHARACTER = 0x000000FF;
constexpr uint32_t WT_RULER_MIXED = 0x00000000;
constexpr uint32_t WT_RULER_MASK = 0x00700000;
constexpr uint32_t WT_RULER_SUBTOTAL = 0x00100000;
constexpr uint32_t WT_RULER_TOTAL = 0x00200000;
constexpr uint32_t WT_RULER_DASH = 0x01000000;

constexpr uint32_t WT_DATE_MASK = 0x0F000000;
constexpr uint32_t WT_DATE_AS_GENERAL = 0x00000000;
constexpr uint32_t WT_DATE_ISO_8601 = 0x01000000;
constexpr uint32_t WT_DATE_TIME_ONLY = 0x02000000;

// List-item marker codes; 0 is no marker.
constexpr uint32_t LT_TYPE_UNKNOWN = 0x00000000;
constexpr uint32_t LT_COUNT_MASK = 0x000000FF;
constexpr uint32_t LT_TYPE_MASK = 0x00000F00;
constexpr uint32_t LT_TYPE_ARABIC = 0x00000100;
constexpr uint32_t LT_TYPE_UPPER_ALPHA = 0x00000200;
constexpr uint32_t LT_TYPE_LOWER_ALPHA = 0x00000300;
constexpr uint32_t LT_TYPE_UPPER_ROMAN = 0x00000400;
constexpr uint32_t LT_TYPE_LOWER_ROMAN = 0x00000500;
constexpr uint32_t LT_TYPE_BULLET = 0x00000600;
constexpr uint32_t LT_TYPE_COMPOSITE = 0x00000700;
constexpr uint32_t LT_TYPE_CHECKBOX = 0x00000800;
constexpr uint32_t LT_TYPE_AMBIGUOUS_I = 0x00000900;
constexpr uint32_t LT_FORMAT_MASK = 0x0000F000;
constexpr uint32_t LT_FORMAT_NONE = 0x00000000;
constexpr uint32_t LT_FORMAT_IN_HOLE = 0x00001000;
constexpr uint32_t LT_FORMAT_IN_BRACKET = 0x00002000;
constexpr uint32_t LT_FORMAT_IN_BRACE = 0x00003000;
constexpr uint32_t LT_FORMAT_WINGS = 0x00004000;
constexpr uint32_t LT_FORMAT_PERIOD_TRAIL = 0x00005000;
constexpr uint32_t LT_FORMAT_PAREN_TRAIL = 0x00006000;
constexpr uint32_t LT_FORMAT_BRACKET_TRAIL = 0x00007000;
constexpr uint32_t LT_MASK = 0x0000FF00;

// A number text in its parts, filled by get_numeric_type.
struct numeric_field_s {
  uint32_t type;
  char currency[8];
  uint32_t currency_length;
  char number[64];
  uint32_t number_length;
  char trailer[64];
  uint32_t trailer_length;
};

namespace xString {

// The item type code of a token; 0 for an empty (or null) text.
uint32_t get_item_type(const char* token);
// The list type code of a marker text of at most 20 characters, else 0.
uint32_t get_list_type(const char* text);
uint32_t get_list_type(const wchar16* text);
// Currency, number and trailer of a number text; the numeric type code.
// The record (may be null) is cleared first.
uint32_t get_numeric_type(const char* text, numeric_field_s* out);

}  // namespace xString
