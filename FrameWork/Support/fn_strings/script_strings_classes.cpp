// Character class test functions of group 4: whether one character code (or
// every character of a string) belongs to a class. One descriptor per
// function drives the shared parameter rules.
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_number.h"

namespace {

// What the first parameter may be.
enum takes_e { TAKES_INT, TAKES_INT_STRING, TAKES_INT_STRINGS, TAKES_INT_ONE_CHARACTER };
// The detail texts of a missing or wrongly typed first parameter.
enum details_e { DETAILS_A, DETAILS_I, DETAILS_L };

using code_test = bool (*)(uint32_t code);
using string_test = bool (*)(const std::string& text);

// One row describes one script function. The fields takes and details are independent: a row may
// accept strings and still word its type errors as if only an integer were allowed. Wide strings
// use neither member nor whole; test_answer checks them in a loop of its own.
struct class_test_s {
  // The key find_test looks for; it must match the number the script method passes to test_answer.
  uint32_t code;
  takes_e takes;
  details_e details;
  const char* range_detail;  // null: out-of-range codes give 0 without error
  bool wide_codes;           // 257 to 65534 are in range
  // Must cope with 0, which is in range as a code and also stands for an empty text in the
  // one-character tests.
  code_test member;          // 8-bit and, where in range, 16-bit codes
  // When set, it alone decides for an ANSI string and member is not asked, so a character may pass
  // as a code and fail as a text, or the reverse.
  string_test whole;         // null: every character must be a member
};

// Both limits are needed. strchr finds the terminator when asked for 0, and it converts its
// argument to char, so without the upper limit 0x12D would be cut to 0x2D and pass as '-'.
bool in(const char* set, uint32_t c) { return c != 0 && c < 256 && std::strchr(set, static_cast<int>(c)) != nullptr; }
bool upper(uint32_t c) { return c >= 'A' && c <= 'Z'; }
bool lower(uint32_t c) { return c >= 'a' && c <= 'z'; }
bool digit(uint32_t c) { return c >= '0' && c <= '9'; }
bool letter(uint32_t c) { return upper(c) || lower(c); }
// The two codes left out lie inside the range but are the multiplication and division signs of ISO
// 8859-1. Codes above 0xFF are never letters here, even in tests that accept wide codes.
bool letter_8859(uint32_t c) { return letter(c) || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7); }
// Code 8 counts as white space, while 11 and the non-breaking space 0xA0 do not.
bool word_space(uint32_t c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool currency_byte(uint32_t c) { return c == '$' || c == 0x80 || c == 0xA2 || c == 0xA3 || c == 0xA5; }

// A NUL inside the text is not a letter, so it is never a numeral.
bool roman_numeral(const std::string& text) {
  // c_str() ends at the first NUL, so without the search "XI" followed by a NUL and more text
  // would be judged as "XI" alone.
  return text.find('\0') == std::string::npos && xString::is_roman(text.c_str()) != 0;
}

// Leading white space is skipped but trailing is not: "  --" is nil, "-- " is not. Empty or blank
// text leaves an empty rest, which matches nothing and gives false.
bool nil_text(const std::string& text) {
  size_t p = 0;
  while (p < text.size() && word_space(static_cast<unsigned char>(text[p]))) ++p;
  std::string rest = text.substr(p);
  // Accepted are one to three hyphens, a single byte 0x96 or 0x97, or the UTF-8 forms of U+2013
  // and U+2014. The comparison is for the whole rest, so "----" fails.
  return rest == "-" || rest == "--" || rest == "---" || rest == "\x96" || rest == "\x97" || rest == "\xE2\x80\x93" ||
         rest == "\xE2\x80\x94";
}

// The text must repeat its first character to the end: "====" passes, "-=-" does not. The cast to
// unsigned char matters, since a negative char would become a huge code and in() would refuse 0x96
// and 0x97.
bool drawing_text(const std::string& text) {
  if (text.empty() || !in("*-=_\x96\x97", static_cast<unsigned char>(text[0]))) return false;
  return text.find_first_not_of(text[0]) == std::string::npos;
}

// Only the set of characters is checked, not their order or number, so "$1,234.50" passes and so
// do "12" and ",,-". A blank fails the text.
bool currency_text(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    // Where char is signed, 0xA3 would otherwise arrive as a large number and currency_byte would
    // miss it.
    unsigned char u = static_cast<unsigned char>(c);
    if (!digit(u) && !in("$(),-.", u) && !currency_byte(u)) return false;
  }
  return true;
}

// clang-format off
const class_test_s tests[] = {
    {0x400012, TAKES_INT_STRING, DETAILS_A, "must be char in range", true, [](uint32_t c) { return letter(c); }, nullptr},
    {0x400009, TAKES_INT_STRING, DETAILS_A, "must be char in range", true, letter_8859, nullptr},
    {0x400010, TAKES_INT, DETAILS_I, "must be char in range", true, [](uint32_t c) { return letter(c) || digit(c); }, nullptr},
    {0x400011, TAKES_INT_STRING, DETAILS_A, "must be char or wide char", true,
     [](uint32_t c) { return letter_8859(c) || digit(c); }, nullptr},
    {0x400005, TAKES_INT, DETAILS_I, nullptr, false, [](uint32_t c) { return c == 8 || c == 9 || c == 32 || c == 0xA0; }, nullptr},
    {0x400014, TAKES_INT_STRINGS, DETAILS_A, "must be char or wide char", true,
     [](uint32_t c) { return currency_byte(c) || (c >= 0x20A0 && c <= 0x20CF); }, currency_text},
    {0x400018, TAKES_INT, DETAILS_I, "must be char in range", true, digit, nullptr},
    {0x400019, TAKES_INT_STRING, DETAILS_I, "must be char in range", true, [](uint32_t c) { return in("*-=_|\x96\x97", c); },
     drawing_text},
    {0x400020, TAKES_INT, DETAILS_I, "must be char in range", false,
     [](uint32_t c) { return in("!%&()*+,-./:;<=>?[]^{}~\"'\\|", c); }, nullptr},
    {0x400021, TAKES_INT, DETAILS_I, "must be char in range", false, [](uint32_t c) { return in("()[]\"'", c); }, nullptr},
    {0x40001B, TAKES_INT_ONE_CHARACTER, DETAILS_I, "must be char in range", false, [](uint32_t c) { return in("!&^~|", c); },
     nullptr},
    {0x40001C, TAKES_INT_ONE_CHARACTER, DETAILS_I, "must be char in range", false, [](uint32_t c) { return in("*+-/=", c); },
     nullptr},
    {0x400022, TAKES_INT, DETAILS_I, "must be char in range", false,
     [](uint32_t c) { return in("\xC9\xCF\xD6\xDC\xE9\xEF\xF6\xFC", c); }, nullptr},
    {0x400023, TAKES_INT, DETAILS_I, "must be char in range", false,
     [](uint32_t c) { return currency_byte(c) || digit(c) || c == ',' || c == '.'; }, nullptr},
    {0x400026, TAKES_INT_STRING, DETAILS_I, "must be char in range", true,
     [](uint32_t c) { return digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }, nullptr},
    {0x400031, TAKES_INT_STRING, DETAILS_L, nullptr, false, lower, nullptr},
    {0x400032, TAKES_INT_STRING, DETAILS_I, "must be char in range", true, [](uint32_t c) { return in("-\x96\x97", c); },
     nil_text},
    {0x400033, TAKES_INT_STRING, DETAILS_I, "must be char in range", true, [](uint32_t c) { return c == 0xA0; }, nullptr},
    {0x400044, TAKES_INT_STRING, DETAILS_I, "must be char in range", true, [](uint32_t c) { return in("cilmvxCILMVX", c); },
     roman_numeral},
    {0x400046, TAKES_INT, DETAILS_I, "must be char in range", true, [](uint32_t c) { return in("!.:;?\x85", c); }, nullptr},
    {0x400051, TAKES_INT_STRING, DETAILS_L, nullptr, false, upper, nullptr},
    {0x400053, TAKES_INT, DETAILS_I, "must be char in range", false,
     [](uint32_t c) { return letter(c) || digit(c) || in("-.:_", c); }, nullptr},
    {0x400055, TAKES_INT, DETAILS_I, "must be char in range", false, [](uint32_t c) { return letter(c) || c == '_'; }, nullptr},
    {0x400056, TAKES_INT, DETAILS_I, "must be char in range", false,
     [](uint32_t c) { return c == '$' || c == '_' || digit(c) || letter_8859(c); }, nullptr},
    {0x400057, TAKES_INT, DETAILS_I, "must be char in range", false, [](uint32_t c) { return in("AEIOUaeiou", c); }, nullptr},
    {0x400061, TAKES_INT, DETAILS_I, "must be char in range", false,
     [](uint32_t c) { return word_space(c) || in(".,:;!?()[]{}'\"", c); }, nullptr},
    {0x400062, TAKES_INT, DETAILS_I, "must be char in range", true, word_space, nullptr},
};
// clang-format on

const class_test_s* find_test(uint32_t code) {
  for (const class_test_s& t : tests)
    if (t.code == code) return &t;
  // test_answer turns this null into the reply of string_not_built, so a number without a row
  // never reaches a test.
  return nullptr;
}

}  // namespace

namespace {

// The first parameter's failure by the test's detail texts.
int class_parameter_error(script& owner, sp_call_s* call, int details) {
  // Called once test_answer has refused the type, so it always returns an error: missing for type
  // 0, wrong type for the rest.
  uint32_t type = owner.get_parameter_base_type(call, 0);
  if (type == 0) {
    owner.set_parameter_error(0, "%s", details == DETAILS_A ? "expected ANSI string" : "expected int value");
    return SP_ERROR_MISSING;
  }
  const char* wrong = "must be compatible integer (int)";
  // DETAILS_A speaks of an ANSI string except for type 0x20000, which keeps the integer wording.
  // DETAILS_L does so for a wide string only, and DETAILS_I never.
  if (details == DETAILS_A && type != 0x20000) wrong = "must be compatible 8-bit (ANSI) string";
  if (details == DETAILS_L && type == VP_BASE_WSTRING) wrong = "must be compatible 8-bit (ANSI) string";
  owner.set_parameter_error(0, "%s", wrong);
  return SP_ERROR_TYPE;
}

}  // namespace

// One character-class test by its function code.
int script::test_answer(sp_call_s* call, int kind) {
  // The type is settled first, then the number of parameters, and only then is the value read. A
  // wrong type or count makes the call fail, while a code merely outside the class's range still
  // returns 0 as an answer.
  const class_test_s* t = find_test(static_cast<uint32_t>(kind));
  if (t == nullptr) return string_not_built(call);
  uint32_t type = get_parameter_base_type(call, 0);
  bool string_ok = t->takes != TAKES_INT && type == VP_BASE_ASTRING;
  bool wide_ok = t->takes == TAKES_INT_STRINGS && type == VP_BASE_WSTRING;
  if (type != VP_BASE_INTEGER && !string_ok && !wide_ok) return class_parameter_error(*this, call, t->details);
  if (check_last_parameter(call, 1) < 0) return SP_ERROR_EXTRA;
  if (wide_ok) {
    int n = 0;
    const wchar16* text = get_parameter_as_wstring(call, &n, nullptr);
    // This repeats the rule of currency_text for 16-bit text, because whole takes 8-bit strings
    // only. The currency row is the one row that takes wide strings; another row given
    // TAKES_INT_STRINGS would get this currency check too. An empty text starts as false and
    // answers 0.
    bool all = text != nullptr && *text;
    for (const wchar16* p = text; p && *p && all; ++p)
      all = (*p >= '0' && *p <= '9') || in("$(),-.", *p) || currency_byte(*p);
    return set_return_value(call, all ? 1 : 0);
  }
  if (string_ok) {
    int n = 0;
    // (Read where it lies: only a whole-text test takes a copy.)
    const std::string_view text(get_parameter_as_astring(call, &n, nullptr));
    if (t->takes == TAKES_INT_ONE_CHARACTER) {
      // Too long a text is reported through the parameter error and the last error, yet the call
      // itself succeeds with 0.
      if (text.size() > 1) {
        set_parameter_error(0, "string requires one character");
        set_last_error(ERROR_RANGE);
        return set_return_value(call, 0);
      }
      // An empty text is tested as code 0, which in() refuses, so both one-character rows answer
      // 0.
      return set_return_value(call, t->member(text.empty() ? 0 : static_cast<unsigned char>(text[0])) ? 1 : 0);
    }
    if (t->whole) return set_return_value(call, t->whole(std::string(text)) ? 1 : 0);
    // Starting from non-empty keeps the empty string from passing as "every character is a
    // member".
    bool all = !text.empty();
    // The cast keeps bytes from 0x80 up in 128 to 255; otherwise 0xE9 could miss its class in
    // letter_8859.
    for (size_t i = 0; i < text.size() && all; ++i) all = t->member(static_cast<unsigned char>(text[i]));
    return set_return_value(call, all ? 1 : 0);
  }
  int64_t value = call->parameter[0].integer_value;
  // Values that fit 32 bits, signed or unsigned, go on to the range check below; anything beyond
  // this span is an error and not a 0.
  if (value < -4294967296LL || value > 4294967295LL) {
    set_parameter_error(0, "overflow on int value");
    return SP_ERROR_RANGE;
  }
  uint32_t c = static_cast<uint32_t>(value);
  // The sign is tested on the 64-bit value, not on the cast one: -4294967231 passes the check
  // above and is cut to 65, which would otherwise count as 'A'. Codes 256 and 65535 are out of
  // range even for rows with wide codes.
  bool in_range = value >= 0 && (c < 256 || (t->wide_codes && c >= 257 && c <= 65534));
  if (!in_range) {
    // Rows without a detail text, such as those of is_lower and is_upper, answer 0 here and leave
    // the last error alone.
    if (t->range_detail != nullptr) {
      set_parameter_error(0, "%s", t->range_detail);
      set_last_error(ERROR_RANGE);
    }
    return set_return_value(call, 0);
  }
  return set_return_value(call, t->member(c) ? 1 : 0);
}

// These methods only bind a script function to its row; to change a class, edit the table and not
// the method.
int script::is_alpha(sp_call_s* call) { return test_answer(call, 0x400012); }
int script::is_alpha_8859(sp_call_s* call) { return test_answer(call, 0x400009); }
int script::is_alpha_numeric(sp_call_s* call) { return test_answer(call, 0x400010); }
int script::is_alpha_numeric_8859(sp_call_s* call) { return test_answer(call, 0x400011); }
// Takes 0xA0 but no line ends, whereas is_word_space takes 10, 12 and 13 but not 0xA0.
int script::is_ansi_space(sp_call_s* call) { return test_answer(call, 0x400005); }
int script::is_currency(sp_call_s* call) { return test_answer(call, 0x400014); }
int script::is_digit(sp_call_s* call) { return test_answer(call, 0x400018); }
int script::is_drawing(sp_call_s* call) { return test_answer(call, 0x400019); }
int script::is_expression_character(sp_call_s* call) { return test_answer(call, 0x400020); }
int script::is_expression_group(sp_call_s* call) { return test_answer(call, 0x400021); }
int script::is_expression_logic(sp_call_s* call) { return test_answer(call, 0x40001B); }
int script::is_expression_math(sp_call_s* call) { return test_answer(call, 0x40001C); }
int script::is_extended_alpha(sp_call_s* call) { return test_answer(call, 0x400022); }
int script::is_financial(sp_call_s* call) { return test_answer(call, 0x400023); }
// In a string each character must be a hex digit, so "1F" gives 1 and "0x1F" gives 0 because of
// the 'x'.
int script::is_hex(sp_call_s* call) { return test_answer(call, 0x400026); }
int script::is_lower(sp_call_s* call) { return test_answer(call, 0x400031); }
int script::is_nil(sp_call_s* call) { return test_answer(call, 0x400032); }
int script::is_non_breaking_space(sp_call_s* call) { return test_answer(call, 0x400033); }
int script::is_roman(sp_call_s* call) { return test_answer(call, 0x400044); }
int script::is_sentence_delimiter(sp_call_s* call) { return test_answer(call, 0x400046); }
int script::is_upper(sp_call_s* call) { return test_answer(call, 0x400051); }
int script::is_valid_sgml_character(sp_call_s* call) { return test_answer(call, 0x400053); }
// Narrower than is_valid_sgml_character, which also lets digits, '-', '.' and ':' through.
int script::is_valid_sgml_start_character(sp_call_s* call) { return test_answer(call, 0x400055); }
int script::is_valid_variable_character(sp_call_s* call) { return test_answer(call, 0x400056); }
int script::is_vowel(sp_call_s* call) { return test_answer(call, 0x400057); }
int script::is_word_delimiter(sp_call_s* call) { return test_answer(call, 0x400061); }
int script::is_word_space(sp_call_s* call) { return test_answer(call, 0x400062); }
