// Double-quote encapsulation: escapes, round trips, missing closing quotes
// and the size limits of both directions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

// The result is the length without the end zero: five characters, two escapes and two outer quotes
// make 9, and reading back gives 5. In place the text grows, so the source buffer needs room for
// the quoted form.
TEST(QuotedString, EscapesQuotesAndBackslashesAndRoundTrips) {
  char source[32] = "a\"b\\c";
  char quoted[32];
  EXPECT_EQ(xString::string_to_quoted_string(source, quoted, 32), 9);
  EXPECT_STREQ(quoted, "\"a\\\"b\\\\c\"");
  char plain[32];
  EXPECT_EQ(xString::quoted_string_to_string(quoted, plain, 32), 5);
  EXPECT_STREQ(plain, "a\"b\\c");
  // In place both ways.
  EXPECT_EQ(xString::string_to_quoted_string(source, nullptr, 32), 9);
  EXPECT_STREQ(source, quoted);
  EXPECT_EQ(xString::quoted_string_to_string(source, nullptr, 32), 5);
  EXPECT_STREQ(source, "a\"b\\c");
}

TEST(QuotedString, EmptySources) {
  char empty[4] = "";
  char out[4] = "zz";
  EXPECT_EQ(xString::string_to_quoted_string(empty, out, 4), 2);
  EXPECT_STREQ(out, "\"\"");
  EXPECT_EQ(xString::string_to_quoted_string(empty, nullptr, 4), 2);
  EXPECT_STREQ(empty, "\"\"");
  // The call above turned this buffer into a pair of quotes, so it is emptied again before the
  // other direction is tried.
  empty[0] = 0;
  EXPECT_EQ(xString::quoted_string_to_string(empty, out, 4), 0);
  EXPECT_STREQ(out, "");
}

// With a separate output the part that fitted stays, ended but without a closing quote, and an
// escape is never split. In place nothing is changed: "abcd" needs 4 + 2 characters and the end
// zero, 7 bytes against 6.
TEST(QuotedString, QuotingStopsBeforeTheBufferEnds) {
  char source[] = "ab\"c";
  char out[6];
  // "ab then an escaped quote would leave no room for the closing quote.
  EXPECT_EQ(xString::string_to_quoted_string(source, out, 6), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "\"ab");
  char in_place[6] = "abcd";
  EXPECT_EQ(xString::string_to_quoted_string(in_place, nullptr, 6), ERROR_OVERFLOW);
  EXPECT_STREQ(in_place, "abcd");
  EXPECT_EQ(xString::string_to_quoted_string(in_place, out, 2), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "");
}

TEST(QuotedString, UnquotingCases) {
  // A syntax error carries the length of the text written in its low bits: an unclosed "abc gives
  // ERROR_SYNTAX | 3, and the output is still usable. In these rows a size of 0 cuts nothing.
  struct unquote_case {
    const char* source;
    int size;
    int result;
    const char* output;
  };
  const unquote_case cases[] = {
      {"\"abc", 0, ERROR_SYNTAX | 3, "abc"},     // no closing quote
      {"\"ab\\\"", 0, ERROR_SYNTAX | 3, "ab\""}, // an escaped quote does not close
      {"\"a\\nb\"", 0, 4, "a\\nb"},              // other backslashes stay
      {"\"ab\"cd", 0, ERROR_SYNTAX | 5, "ab\"cd"},
      {"\"abcdef\"", 4, ERROR_OVERFLOW, "abc"},
      {"plain", 0, 5, "plain"},
      {"plain", 6, ERROR_OVERFLOW, "plai"},  // reaching size - 1 cuts one less
      {"plain", 7, 5, "plain"},
      {"plain", 1, ERROR_OVERFLOW, ""},
  };
  for (const auto& c : cases) {
    char source[32];
    std::strcpy(source, c.source);
    char out[32];
    // Filling the buffer with 'z' shows that the function writes the end zero itself.
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(xString::quoted_string_to_string(source, out, c.size), c.result) << c.source << " " << c.size;
    EXPECT_STREQ(out, c.output) << c.source << " " << c.size;
  }
  char unchanged[] = "plain";
  // In place, a text with no opening quote is left as it is, and the small size does not cut it.
  EXPECT_EQ(xString::quoted_string_to_string(unchanged, nullptr, 3), 5);
  EXPECT_STREQ(unchanged, "plain");
}

TEST(QuoteEncapsulation, TestsAndRemoval) {
  EXPECT_EQ(xString::is_quote_encapsulation_required("a\"b"), 1);
  EXPECT_EQ(xString::is_quote_encapsulation_required("ab"), 0);
  EXPECT_EQ(xString::is_quote_encapsulation_required(nullptr), 0);
  // Only the outer pair is removed, so escapes inside stay as written. Both quotes must be there:
  // a single one cannot serve as opening and closing at once, and a failure leaves the text
  // unchanged.
  struct remove_case {
    const char* text;
    int result;
    const char* after;
  };
  const remove_case cases[] = {
      {"\"\"", 0, ""},
      {"\"", ERROR_EOD, "\""},
      {"\"a\\\"b\"", 0, "a\\\"b"},
      {"\"ab", ERROR_EOD, "\"ab"},
      {"ab\"", ERROR_EOD, "ab\""},
  };
  for (const auto& c : cases) {
    char text[16];
    std::strcpy(text, c.text);
    EXPECT_EQ(xString::quotes_remove_encapsulation(text), c.result) << c.text;
    EXPECT_STREQ(text, c.after) << c.text;
  }
}

}  // namespace
