// The built-ins that only read their text arguments: each takes its texts
// through the parameter readers, changes no variable (not even one it is
// given as the variable), writes nothing through a text's pointer and runs
// no script code (nor loads a script or turns on what watches each
// statement: the code goes on after its call without asking). A call site
// gives such a built-in a text where it lies
// (a literal of the code, a string variable's or element's storage)
// instead of a copy in the working pool: nothing the call does can move or
// change that text before the built-in has read it.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_machine.h"

namespace {

// Sorted by code.
constexpr uint32_t readers[] = {
    0x100066,  // ArrayFindKeyName
    0x10006A,  // ArrayIsKeyName
    0x1000C1,  // Get8Word
    0x1000C2,  // Get16Word
    0x1000C3,  // Get32Word
    0x1000C4,  // Get64Word
    0x1000C5,  // Get32Float
    0x1000C6,  // Get64Float
    0x400005,  // IsANSISpace
    0x400009,  // IsAlpha8859
    0x40000A,  // CompareStrings
    0x40000B,  // CompareStringsNoCase
    0x400010,  // IsAlphaNumeric
    0x400011,  // IsAlphaNumeric8859
    0x400012,  // IsAlpha
    0x400014,  // IsCurrency
    0x400018,  // IsDigit
    0x40001B,  // IsExpressionLogic
    0x40001C,  // IsExpressionMath
    0x400020,  // IsExpressionCharacter
    0x400021,  // IsExpressionGroup
    0x400022,  // IsExtendedAlpha
    0x400023,  // IsFinancial
    0x400026,  // IsHex
    0x40002A,  // IsInString
    0x400031,  // IsLower
    0x400032,  // IsNil
    0x400033,  // IsNonBreakingSpace
    0x400044,  // IsRoman
    0x400046,  // IsSentenceDelimiter
    0x400051,  // IsUpper
    0x400053,  // IsValidSGMLCharacter
    0x400055,  // IsValidSGMLStartCharacter
    0x400125,  // FindInString
    0x400135,  // GetStringLength
    0x400137,  // GetStringSegment
    0x400143,  // InString
    0x400146,  // MakeLowerCase
    0x400147,  // MakeUpperCase
    0x400149,  // ReplaceInString
    0x400152,  // ScanString
    0x400153,  // SkipBackWordSpaces
    0x400154,  // SkipToLineEnding
    0x400155,  // SkipToNonText
    0x400156,  // SkipToWordSpace
    0x400157,  // SkipWordSpaces
    0x400167,  // TrimString
    0x400207,  // DecimalToFloat
    0x400241,  // TextToInteger
    0x400501,  // FormatString
};

static_assert(std::is_sorted(std::begin(readers), std::end(readers)));

}  // namespace

bool sl_bound::reads_texts_only(uint32_t code) {
  return std::binary_search(std::begin(readers), std::end(readers), code);
}

namespace {

// Of those, the ones whose text result (an ANSI text through the result
// setter, or a wide one) is the last thing they set, on every way out.
// Sorted by code.
constexpr uint32_t text_setters[] = {
    0x100071,  // ArrayGetKeyName
    0x400137,  // GetStringSegment
    0x400146,  // MakeLowerCase
    0x400147,  // MakeUpperCase
    0x400149,  // ReplaceInString
    0x400167,  // TrimString
    0x400501,  // FormatString
};

static_assert(std::is_sorted(std::begin(text_setters), std::end(text_setters)));

}  // namespace

bool sl_bound::int_reader(uint32_t code) {
  return code == sl_machine::GET_STRING_LENGTH || code == sl_machine::FIND_IN_STRING ||
         code == sl_machine::TEXT_TO_INTEGER;
}

bool sl_bound::sets_text_last(uint32_t code) {
  return std::binary_search(std::begin(text_setters), std::end(text_setters), code);
}

