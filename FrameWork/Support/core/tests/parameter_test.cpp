// The parameter-text reader: item grammar, percent escapes both ways, typed
// values and the writers.
#include "FrameWork/Support/core/parameter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// Feeds parameter texts such as "Format: HTML; Size: 5;" to the reader and checks the result code
// together with the value that was written. The same items are read as text, numbers, flags,
// keywords and measures, so one spelling can succeed as one type and fail as another. Output
// variables start with a recognisable value, which shows whether a failed read touched them. The
// last tests cover the static writers, whose escapes must come back unchanged through the reader.
// This helper loads a text into a fresh object, so no case sees the settings of another.
struct reader {
  parameter object;
  explicit reader(const char* text) { object.set_parameter_string(text); }
};

}  // namespace

TEST(Parameter, StartsEmptyAndSelfChecks) {
  parameter p;
  EXPECT_EQ(p.object_size, 296u);
  EXPECT_STREQ(p.object_class, "parameter");
  // No text is attached until one is set. Setting null points the member at the object's own empty
  // text, so it is no longer null afterwards.
  EXPECT_EQ(p.text, nullptr);
  EXPECT_EQ(parameter::is_valid_class(&p), 1);
  EXPECT_EQ(parameter::is_valid_class(nullptr), 0);
  EXPECT_EQ(p.has_parameters(), 0);
  char buffer[8] = "x";
  // Reading before a text was set counts as a missing item, the same answer as for an unknown
  // name.
  EXPECT_EQ(p.get_parameter("A", buffer, sizeof buffer, nullptr), ERROR_EOD);
  p.set_parameter_string(nullptr);
  EXPECT_EQ(p.text, p.empty_text);
  p.set_parameter_string(" \t\r\n");
  EXPECT_EQ(p.has_parameters(), 0);
  p.set_parameter_string(" x");
  EXPECT_EQ(p.has_parameters(), 1);
}

TEST(Parameter, ReadsItemsByTheGrammar) {
  // A bad percent escape is reported, but the value is still delivered. The low bits of the result
  // give the offset of the first bad "%": 2 in "50%" and 0 in "%zz%41". Decoding goes on after it,
  // so the "%41" there still becomes "A". A missing name yields the default instead.
  struct Case {
    const char* text;
    const char* name;
    int result;
    const char* value;
  } cases[] = {
      {"Format: HTML; Size: 5;", "Size", 0, "5"},
      {"Format: HTML; Size: 5;", "Format", 0, "HTML"},
      {"Name : a b  ", "Name", 0, "a b"},
      {"Name : a b  ", "name", ERROR_EOD, "dflt"},  // names keep their case
      {"Path: C:%5Cdir", "Path", 0, "C:\\dir"},
      {"Path: C:%5cdir", "Path", 0, "C:\\dir"},  // either case of hex digit
      {"Rate: 50%", "Rate", ERROR_SYNTAX | 2, "50%"},
      {"Rate: %zz%41", "Rate", ERROR_SYNTAX, "%zzA"},
      {"A: x\\;y", "A", 0, "x\\;y"},  // an escaped semicolon stays in the value
      {";A: 1", ";A", 0, "1"},        // a leading semicolon starts no new item
      {"A: 1\r\nB:\t2\n\nC", "B", 0, "2"},
      {"A: 1\r\nB: 2\n\nC", "C", 0, ""},  // a bare name has an empty value
      {"A: 1; A: 2", "A", 0, "1"},        // the first item wins
      {"A:\tx\ty", "A", 0, "x\ty"},       // tabs stay inside an item
      {"  \t A:", "A", 0, ""},
      {"A: 1;; B: 2", "B", 0, "2"},
  };
  for (const auto& c : cases) {
    reader r(c.text);
    char buffer[64];
    EXPECT_EQ(r.object.get_parameter(c.name, buffer, sizeof buffer, "dflt"), c.result) << c.text;
    EXPECT_STREQ(buffer, c.value) << c.text;
  }
}

TEST(Parameter, OverlongItemsAndSmallBuffers) {
  // The item B is 303 characters long with its name. C stands behind it and cannot be reached,
  // while A is found before the search gets that far.
  std::string text = "A: 1; B: " + std::string(300, 'x') + "; C: 3";
  reader r(text.c_str());
  char buffer[8];
  // The search stops at the first item longer than 255 characters.
  EXPECT_EQ(r.object.get_parameter("C", buffer, sizeof buffer, nullptr), ERROR_OVERFLOW);
  EXPECT_EQ(r.object.get_parameter("A", buffer, sizeof buffer, nullptr), 0);

  reader small("Key: abcdef");
  EXPECT_EQ(small.object.get_parameter("Key", buffer, 6, nullptr), ERROR_OVERFLOW);
  EXPECT_STREQ(buffer, "abcd");  // cut to size - 2
  // Two bytes of the buffer are not available to the value, so six characters need a size of 8.
  EXPECT_EQ(small.object.get_parameter("Key", buffer, 8, nullptr), 0);
  EXPECT_STREQ(buffer, "abcdef");

  // Without a default the buffer is left alone unless clear_value is set.
  std::strcpy(buffer, "old");
  EXPECT_EQ(small.object.get_parameter("None", buffer, sizeof buffer, nullptr), ERROR_EOD);
  EXPECT_STREQ(buffer, "old");
  // With this flag set, a missing item empties the buffer, and the result code stays the same.
  small.object.clear_value = 1;
  EXPECT_EQ(small.object.get_parameter("None", buffer, sizeof buffer, nullptr), ERROR_EOD);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(small.object.get_parameter(nullptr, buffer, sizeof buffer, nullptr), ERROR_PARAMETER);
}

TEST(Parameter, SignedDecimalValues) {
  // The number 77 is the starting value, so rows showing it expect a failed read to leave the
  // variable alone. Both ends of the 32-bit range are accepted and one step beyond is an overflow.
  // A lone "-" reads as 0, but a plus sign is refused.
  struct Case {
    const char* value;
    int result;
    int number;
  } cases[] = {
      {"5", 0, 5},
      {"-2147483648", 0, -2147483647 - 1},
      {"2147483647", 0, 2147483647},
      {"2147483648", ERROR_OVERFLOW, 77},
      {"-2147483649", ERROR_OVERFLOW, 77},
      {"99999999999999999999", ERROR_OVERFLOW, 77},
      {"12a", ERROR_SYNTAX, 77},
      {" ", ERROR_SYNTAX, 77},  // trimmed to empty
      {"+1", ERROR_SYNTAX, 77},
      {"-", 0, 0},
      {"-0", 0, 0},
      {"1%25", ERROR_SYNTAX, 77},  // decodes to "1%"
  };
  for (const auto& c : cases) {
    std::string text = std::string("N: ") + c.value;
    reader r(text.c_str());
    int number = 77;
    EXPECT_EQ(r.object.get_parameter("N", &number), c.result) << c.value;
    EXPECT_EQ(number, c.number) << c.value;
    int with_fallback = 0;
    EXPECT_EQ(r.object.get_parameter("N", &with_fallback, -5), c.result) << c.value;
    // The form with a fallback writes it for a syntax error or an overflow too, not just for a
    // missing item.
    EXPECT_EQ(with_fallback, c.result ? -5 : c.number) << c.value;
  }
  reader r("Other: 1");
  int number = 3;
  EXPECT_EQ(r.object.get_parameter("N", &number, 9), ERROR_EOD);
  EXPECT_EQ(number, 9);
}

TEST(Parameter, UnsignedAndHexadecimalValues) {
  // One text is read through three overloads. The 16-bit and 32-bit words are hexadecimal with or
  // without "0x", while wchar16 is decimal unless "0x" leads. So "10000" is 0x10000, too large for
  // the 16-bit word, but ten thousand as wchar16. An empty value is 0 for the words and a syntax
  // error for wchar16.
  struct Case {
    const char* value;
    int word_result;
    uint16_t word;
    int dword_result;
    uint32_t dword;
    int u16_result;
    wchar16 u16;
  } cases[] = {
      {"0x1F", 0, 31, 0, 31, 0, 31},
      {"1f", 0, 31, 0, 31, ERROR_SYNTAX, 0},
      {"10000", ERROR_OVERFLOW, 7, 0, 0x10000, 0, 10000},
      {"FFFFFFFF", ERROR_OVERFLOW, 7, 0, 0xFFFFFFFFu, ERROR_SYNTAX, 0},
      {"100000000", ERROR_OVERFLOW, 7, ERROR_OVERFLOW, 7, ERROR_OVERFLOW, 0},
      {"", 0, 0, 0, 0, ERROR_SYNTAX, 0},
      {"-1", ERROR_SYNTAX, 7, ERROR_SYNTAX, 7, ERROR_SYNTAX, 0},
      {"65535", ERROR_OVERFLOW, 7, 0, 0x65535, 0, 65535},
      {"65536", ERROR_OVERFLOW, 7, 0, 0x65536, ERROR_OVERFLOW, 0},
  };
  for (const auto& c : cases) {
    std::string text = std::string("V: ") + c.value;
    reader r(text.c_str());
    uint16_t word = 7;
    uint32_t dword = 7;
    // A failed read sets this one to 0, whereas the two words keep their 7.
    wchar16 u16 = 7;
    EXPECT_EQ(r.object.get_parameter("V", &word), c.word_result) << c.value;
    EXPECT_EQ(word, c.word) << c.value;
    EXPECT_EQ(r.object.get_parameter("V", &dword), c.dword_result) << c.value;
    EXPECT_EQ(dword, c.dword) << c.value;
    EXPECT_EQ(r.object.get_parameter("V", &u16), c.u16_result) << c.value;
    EXPECT_EQ(u16, c.u16) << c.value;
  }
}

TEST(Parameter, FlagsKeywordsAndMeasures) {
  // One text serves the flag and keyword checks. "No Query" is absent from it, which counts as not
  // set, just like a flag given without a value.
  reader r("Silent: yes; Query: no; Repeat; Bad: maybe; Align: Right; Two: 2; Twelve: 12; Hex: 0x10; Odd: up");
  EXPECT_EQ(r.object.is_silent(), 1);
  EXPECT_EQ(r.object.is_query(), 0);
  EXPECT_EQ(r.object.is_repeat(), 0);  // a bare name is not true
  EXPECT_EQ(r.object.is_no_query(), 0);

  int flag = 9;
  EXPECT_EQ(r.object.get_parameter_as_boolean("Silent", &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(r.object.get_parameter_as_boolean("Query", &flag), 0);
  EXPECT_EQ(flag, 0);
  flag = 9;
  EXPECT_EQ(r.object.get_parameter_as_boolean("Bad", &flag), ERROR_SYNTAX);
  // An unknown word is an error and leaves the flag as it was; it is not taken as "no".
  EXPECT_EQ(flag, 9);

  // The empty string ends the list. Keywords match without regard to case, so "Right" finds index
  // 2.
  const char* keywords[] = {"left", "center", "right", ""};
  struct Case {
    const char* name;
    int result;
    // A value that is no keyword is tried as a hexadecimal number, with or without "0x", so "12"
    // gives 18. The number may lie beyond the list. "up" is neither, and the index keeps its -1.
    int index;
  } cases[] = {{"Align", 0, 2}, {"Two", 0, 2}, {"Twelve", 0, 18}, {"Hex", 0, 16}, {"Odd", ERROR_EOD, -1}};
  for (const auto& c : cases) {
    int index = -1;
    EXPECT_EQ(r.object.get_parameter_as_keyword(c.name, keywords, &index), c.result) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }

  // A value with a hexadecimal prefix is taken as the raw word, without going through the measure
  // units.
  reader measures("Hex: 0XFF; Size: 12pt; Junk: 12qq");
  uint32_t word = 0;
  EXPECT_EQ(measures.object.get_parameter_as_pvalue("Hex", &word), 0);
  EXPECT_EQ(word, 0xFFu);
  uint32_t expected = 0;
  // The expected word comes from the string library itself, so the test does not depend on how a
  // measure is encoded.
  ASSERT_EQ(xString::string_to_pvalue("12pt", &expected), 0);
  EXPECT_EQ(measures.object.get_parameter_as_pvalue("Size", &word), 0);
  EXPECT_EQ(word, expected);
  EXPECT_LT(measures.object.get_parameter_as_pvalue("Junk", &word), 0);

  // A "%" that starts no escape stays in the value and is the percent unit;
  // an escape is decoded before the measure is read.
  reader percents("Width: 40%; Half: 50%25; Mixed: 1%2E5in; Lone: %; Bad: 40%x");
  struct measure_case {
    const char* name;
    const char* same_as;  // nullptr: the read fails
  } measure_cases[] = {
      {"Width", "40%"}, {"Half", "50%"}, {"Mixed", "1.5in"}, {"Lone", nullptr}, {"Bad", nullptr},
  };
  for (const auto& c : measure_cases) {
    uint32_t got = 0;
    const int result = percents.object.get_parameter_as_pvalue(c.name, &got);
    if (!c.same_as) {
      EXPECT_LT(result, 0) << c.name;
      continue;
    }
    uint32_t want = 0;
    ASSERT_EQ(xString::string_to_pvalue(c.same_as, &want), 0) << c.same_as;
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(got, want) << c.name;
  }

  // The static form takes the text directly, without an object, and treats null as a text without
  // the flag.
  EXPECT_EQ(parameter::is_silent("A: 1; Silent: yes"), 1);
  EXPECT_EQ(parameter::is_silent("Silent"), 0);
  EXPECT_EQ(parameter::is_silent(nullptr), 0);
}

TEST(Parameter, EncodesAndDecodesEscapes) {
  // Escaped are the characters with a meaning in the grammar, control characters and bytes above
  // 0x7F, with upper-case hex digits. 0x7F itself stays as it is. Rows are run in both directions.
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {
      {"a:b", "a%3Ab"},
      {"x;y", "x%3By"},
      {"50%", "50%25"},
      {"\xE9t\xE9", "%E9t%E9"},
      {"line\nend", "line%0Aend"},
      {"tab\there", "tab%09here"},
      {"plain text~\x7F", "plain text~\x7F"},
      {"", ""},
  };
  for (const auto& c : cases) {
    char out[64];
    EXPECT_EQ(parameter::encode_parameter(c.plain, out, sizeof out), 0) << c.encoded;
    EXPECT_STREQ(out, c.encoded);
    EXPECT_EQ(parameter::decode_parameter(c.encoded, out, sizeof out), 0) << c.encoded;
    EXPECT_STREQ(out, c.plain);
  }
  char out[8];
  // Room is kept for a whole three-character escape and the terminator, even if the next character
  // needs no escape. After four characters 4 + 4 reaches 8, and encoding stops.
  EXPECT_EQ(parameter::encode_parameter("abcdefgh", out, sizeof out), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abcd");  // stops when written + 4 reaches size
  EXPECT_EQ(parameter::decode_parameter("abcdefgh", out, sizeof out), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abcdef");
  // Escapes that cannot be decoded are copied as they stand. Two are bad here, at offsets 1 and 4,
  // and the result carries the first.
  EXPECT_EQ(parameter::decode_parameter("a%g1%4", out, sizeof out), ERROR_SYNTAX | 1);
  EXPECT_STREQ(out, "a%g1%4");
  EXPECT_EQ(parameter::encode_parameter(nullptr, out, sizeof out), ERROR_PARAMETER);
}

TEST(Parameter, AppendsWholeItems) {
  char text[64] = "X: 1";
  // A size of 0 is not taken as a buffer without room: the item is appended.
  EXPECT_EQ(parameter::append_parameter("Title", "a:b", text, 0), 0);
  EXPECT_STREQ(text, "X: 1; Title: a%3Ab");
  // An empty value adds nothing, not even the name, and still counts as success.
  EXPECT_EQ(parameter::append_parameter("Empty", "", text, 0), 0);
  EXPECT_STREQ(text, "X: 1; Title: a%3Ab");
  EXPECT_EQ(parameter::append_parameter("N", -12, text, sizeof text), 0);
  EXPECT_STREQ(text, "X: 1; Title: a%3Ab; N: -12");

  char first[32] = "";
  // The "; " separator goes between items, so an empty text gets none in front.
  EXPECT_EQ(parameter::append_parameter("A", "1", first, sizeof first), 0);
  EXPECT_STREQ(first, "A: 1");

  // Round trip through the reader.
  char built[128] = "";
  // The value holds the characters that separate names and items. Unescaped, its semicolon would
  // end the item early or be read as part of the grammar.
  ASSERT_EQ(parameter::append_parameter("Path", "C:\\a;b%", built, sizeof built), 0);
  reader r(built);
  char value[64];
  EXPECT_EQ(r.object.get_parameter("Path", value, sizeof value, nullptr), 0);
  EXPECT_STREQ(value, "C:\\a;b%");

  // An item that does not fit leaves the text alone, head included.
  char tight[16] = "A: 1";
  // Here "; Long: " would still fit behind "A: 1", making 12 characters, but the ten digits would
  // not. The text must not be left with a name and no value.
  EXPECT_EQ(parameter::append_parameter("Long", "0123456789", tight, sizeof tight), ERROR_OVERFLOW);
  EXPECT_STREQ(tight, "A: 1");
  // This time the name part alone is too long: 4 + 14 characters exceed the 15 that fit beside the
  // terminator.
  EXPECT_EQ(parameter::append_parameter("LongerName", "x", tight, sizeof tight), ERROR_OVERFLOW);
  EXPECT_STREQ(tight, "A: 1");
}
