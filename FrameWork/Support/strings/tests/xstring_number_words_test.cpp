// English number words read and written, ordinal numerals and suffixes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

// Words may be run together or spaced. "twothousandfivehundredtwentyone" adds up as 2 * 1000 + 5 *
// 100 + 21 = 2521. "twenty twelve" is accepted as 20 + 12, but "five twenty" is not, and a scale
// word needs a number before it. After "million", a bare "thousand" is refused.
TEST(NumberWords, CardinalWordsAreRead) {
  struct {
    const char* text;
    int result;
    unsigned long long value;
  } cases[] = {
      {"twothousandfivehundredtwentyone", 0, 2521},
      {"twentyfive", 0, 25},
      {"twentyone", ERROR_SYNTAX, 77},  // nine characters: not split
      {"eighteenhundred", 0, 1800},
      {"ninetynine", 0, 99},
      {"onemilliontwentythousandeighteen", 0, 1020018},
      // A plural is not read into the "s" of six or seven.
      {"twothousandsix", 0, 2006},
      {"onehundredseventeen", 0, 117},
      {"onemillionsixtythousandseven", 0, 1060007},
      {"threethousands", 0, 3000},
      {"Nineteen Hundred Eighty-Four", 0, 1984},
      {"one hundred and five", ERROR_SYNTAX, 77},
      {"12 hundred", 0, 1200},
      {"12", 0, 12},
      {"2.5 million", 0, 2500000},
      {"", 0, 0},
      {" \t one \r", 0, 1},
      {"twenty twelve", 0, 32},
      {"five twenty", ERROR_SYNTAX, 77},
      {"thousand", ERROR_SYNTAX, 77},
      {"one million thousand", ERROR_SYNTAX, 77},
      {"hundred thousand", ERROR_SYNTAX, 77},
      {"two thousands three", 0, 2003},
      {"three hundreds", 0, 300},
      {"nine hundred ninety-nine trillion nine hundred ninety-nine billion", 0, 999999000000000ull},
      {"five apples", ERROR_SYNTAX, 77},
  };
  for (const auto& c : cases) {
    // Set again for each row, so that a refused text which still stored a partial sum would show
    // as something other than 77.
    unsigned long long value = 77;
    EXPECT_EQ(xString::cardinal_string_to_int(c.text, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  std::string long_text(1023, ' ');
  // The cast chooses between the int and the 64-bit form. The null output is not what gets
  // reported here: the result is a syntax error, not a parameter error.
  EXPECT_EQ(xString::cardinal_string_to_int(long_text.c_str(), static_cast<unsigned long long*>(nullptr)),
            ERROR_SYNTAX);
}

TEST(NumberWords, IntTwinsWidenAndNarrow) {
  int value = 5;
  // Four billion is above the largest int but below 2^32 = 4294967296, so its 32 bits are stored
  // and must be read back as unsigned. Five billion needs more than 32 bits and overflows.
  EXPECT_EQ(xString::cardinal_string_to_int("four billion", &value), 0);
  EXPECT_EQ(static_cast<uint32_t>(value), 4000000000u);
  EXPECT_EQ(xString::cardinal_string_to_int("five billion", &value), ERROR_OVERFLOW);
  EXPECT_EQ(xString::cardinal_to_int("Nineteen", &value), 0);
  EXPECT_EQ(value, 19);
  // Unlike cardinal_string_to_int, which reads "twenty" within longer texts, this function refuses
  // the word.
  EXPECT_EQ(xString::cardinal_to_int("twenty", &value), ERROR_SYNTAX);
  char out[180] = "untouched";
  EXPECT_EQ(xString::int_to_cardinal_string(-1, out), ERROR_OVERFLOW);
  EXPECT_EQ(xString::int_to_ordinal_string(-1, out), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "untouched");
  // Only the numeral form takes negative numbers. The sign is kept and the suffix follows the
  // digits, so -21 ends in "st" as 21 does.
  EXPECT_EQ(xString::int_to_ordinal_number(-21, out), 0);
  EXPECT_STREQ(out, "-21st");
}

// Groups of three digits that are zero are left out along with their scale word: 1000005 becomes
// "one million five" with no thousands.
TEST(NumberWords, CardinalWordsAreWritten) {
  struct {
    unsigned long long value;
    const char* text;
  } cases[] = {
      {0, "zero"},
      {21, "twenty-one"},
      {105, "one hundred five"},
      {115, "one hundred fifteen"},
      {1005, "one thousand five"},
      {2500, "two thousand five hundred"},
      {1000005, "one million five"},
      {100000000000ull, "one hundred billion"},
      {999999999999999ull,
       "nine hundred ninety-nine trillion nine hundred ninety-nine billion nine hundred ninety-nine million "
       "nine hundred ninety-nine thousand nine hundred ninety-nine"},
  };
  for (const auto& c : cases) {
    char out[180];
    EXPECT_EQ(xString::int_to_cardinal_string(c.value, out), 0);
    EXPECT_STREQ(out, c.text);
    unsigned long long back = 0;
    // Reading the words back ties writer and reader together, so a change in the wording of one
    // must still suit the other.
    EXPECT_EQ(xString::cardinal_string_to_int(out, &back), 0) << out;
    EXPECT_EQ(back, c.value);
  }
  char out[180] = "untouched";
  // This is one more than the largest number that can be written, 999999999999999. The refusal
  // must come before the buffer is touched.
  EXPECT_EQ(xString::int_to_cardinal_string(1000000000000000ull, out), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(xString::int_to_cardinal_string(373373373373373ull, out), 0);
  // Each group "three hundred seventy-three" has 27 characters, so five take 135. The four scale
  // words with a space before each add 34, and the spaces between groups add 4, which makes 173.
  // With its terminator the text fits the 180 bytes used here.
  EXPECT_EQ(std::strlen(out), 173u);
}

TEST(NumberWords, OrdinalsAreWritten) {
  // Only the last word changes to its ordinal form, as in "one hundred twenty-first". In numerals
  // the last two digits matter: 111 ends in 11 and takes "th", while 101 takes "st".
  struct {
    unsigned long long value;
    const char* words;
    const char* numeral;
  } cases[] = {
      {0, "zeroth", "0th"},
      {1, "first", "1st"},
      {12, "twelfth", "12th"},
      {20, "twentieth", "20th"},
      {21, "twenty-first", "21st"},
      {22, "twenty-second", "22nd"},
      {100, "one hundredth", "100th"},
      {101, "one hundred first", "101st"},
      {111, "one hundred eleventh", "111th"},
      {113, "one hundred thirteenth", "113th"},
      {120, "one hundred twentieth", "120th"},
      {121, "one hundred twenty-first", "121st"},
      {777, "seven hundred seventy-seventh", "777th"},
  };
  for (const auto& c : cases) {
    // The longest row, "seven hundred seventy-seventh", has 29 characters, so 32 bytes hold it
    // with its terminator.
    char out[32];
    EXPECT_EQ(xString::int_to_ordinal_string(c.value, out), 0);
    EXPECT_STREQ(out, c.words);
    EXPECT_EQ(xString::int_to_ordinal_number(c.value, out), 0);
    EXPECT_STREQ(out, c.numeral);
  }
  char out[32];
  // Ordinal words stop at 999, far below the limit for cardinal words.
  EXPECT_EQ(xString::int_to_ordinal_string(1000ull, out), ERROR_OVERFLOW);
}

TEST(NumberWords, OrdinalSuffixes) {
  // A suffix needs a digit before it and must end the text, but it need not suit the number: "1nd"
  // counts. Its case is kept. The digits may exceed any 64-bit number, as the row with 22 of them
  // shows, yet 24 digits with a suffix are refused.
  struct {
    const char* text;
    int has;
    const char* suffix;
    const char* numeral;
  } cases[] = {
      {"21st", 1, "st", "21"},   {"3RD", 1, "RD", "3"},     {"1nd", 1, "nd", "1"},
      {"103rd", 1, "rd", "103"}, {"st", 0, "", ""},         {"1st ", 0, "", ""},
      {"first", 0, "", ""},      {"", 0, "", ""},
      {"1234567890123456789012th", 1, "th", "1234567890123456789012"},
      {"123456789012345678901234th", 0, "", ""},
  };
  for (const auto& c : cases) {
    char suffix[4] = "x";
    EXPECT_EQ(xString::has_ordinal_suffix(c.text, suffix), c.has) << c.text;
    EXPECT_STREQ(suffix, c.suffix) << c.text;
    char copy[40];
    // A writable copy is needed because the call with a null output further down changes the text
    // itself.
    std::strcpy(copy, c.text);
    char out[40] = "x";
    // Success returns the number of characters left, so "103rd" gives 3. Without a suffix the
    // result is ERROR_EOD and the output is emptied.
    EXPECT_EQ(xString::remove_ordinal_suffix(copy, out), c.has ? static_cast<int>(std::strlen(c.numeral)) : ERROR_EOD);
    EXPECT_STREQ(out, c.numeral);
    if (c.has) {
      // With no output buffer the suffix is cut off in place.
      xString::remove_ordinal_suffix(copy, nullptr);
      EXPECT_STREQ(copy, c.numeral);
    }
  }
}

}  // namespace
