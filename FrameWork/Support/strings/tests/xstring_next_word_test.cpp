// Token scanner tests: every dialect over both widths, the storing rule for
// the word and white space, the stop position, peeking, refills and the
// operator look-ups.
#include "FrameWork/Support/strings/xstring_next_word.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// Scans short texts with next_word and compares each token's word, result flags and operator code
// with what is expected. A cursor keeps its position between calls, so repeated calls walk through
// the text until the result is no longer positive. The table in scan_cases serves both character
// widths, through scan8 and scan16. Further tests set up cursors by hand for buffer limits, stops
// and peeks, or attach a refill routine that supplies more text when the data runs out. The last
// test compares next_plain_word with next_word on random texts.
struct token {
  std::string word;
  uint32_t flags;  // result flags only
  uint32_t result;
  bool operator==(const token& other) const = default;
};

// Lets a failed comparison print tokens readably. Flags are written in hex, and the stream is set
// back to decimal for the result.
std::ostream& operator<<(std::ostream& os, const token& t) {
  return os << "{\"" << t.word << "\", 0x" << std::hex << t.flags << ", " << std::dec << t.result << "}";
}

// Goes through unsigned char so that byte 0x85 becomes U+0085; a signed char would turn it into
// 0xFF85. Bytes are widened one by one, with no UTF-8 decoding.
std::u16string widen(const std::string& s) {
  std::u16string w;
  for (unsigned char c : s) w += static_cast<char16_t>(c);
  return w;
}

// Characters above 0xFF become '?', which is why expected words for wide text contain question
// marks.
std::string narrow(const char16_t* w) {
  std::string s;
  for (; *w; ++w) s += static_cast<char>(*w < 0x100 ? *w : '?');
  return s;
}

// All tokens of a text, through the 8-bit cursor.
std::vector<token> scan8(const std::string& text, uint32_t options) {
  // The cursor takes a writable pointer, so the text is copied, and the copy must live as long as
  // the scan.
  std::string data = text;
  char word[256];
  next_word_s cursor{};
  // The flags word carries options in and results out, so the results have to be masked before
  // they are compared.
  cursor.flags = options;
  cursor.data = data.data();
  cursor.word = word;
  cursor.word_size = sizeof(word);
  std::vector<token> tokens;
  int r;
  while ((r = xString::next_word(&cursor, 0)) > 0) {
    // The return value and the cursor's length must agree for each token.
    EXPECT_EQ(r, cursor.length);
    tokens.push_back({word, cursor.flags & NW_RESULT_FLAG_MASK, cursor.result});
  }
  EXPECT_EQ(r, ERROR_EOD);
  EXPECT_EQ(cursor.flags & NW_RESULT_FLAG_MASK, WP_EOB);
  // At the end the word buffer is emptied and does not keep the last token.
  EXPECT_EQ(word[0], 0);
  return tokens;
}

// The same through the UTF-16 cursor.
std::vector<token> scan16(const std::u16string& text, uint32_t options) {
  std::u16string data = text;
  char16_t word[256];
  next_word_w cursor{};
  cursor.flags = options;
  cursor.data = data.data();
  cursor.word = word;
  // The size counts characters, where the 8-bit form could use sizeof.
  cursor.word_size = 256;
  std::vector<token> tokens;
  int r;
  while ((r = xString::next_word(&cursor, 0)) > 0) {
    tokens.push_back({narrow(word), cursor.flags & NW_RESULT_FLAG_MASK, cursor.result});
  }
  EXPECT_EQ(r, ERROR_EOD);
  return tokens;
}

struct scan_case {
  const char* text;
  uint32_t options;
  std::vector<token> expected;
  // False for the rows with an R or L before the quote, which the UTF-16 form does not take as
  // string prefixes.
  bool same_in_utf16;
};

// Makes a quoted string, or a group in round or square brackets, come out as one token.
constexpr uint32_t lexer = NW_OPTION_PROGRAM | NW_OPTION_PROGRAM_GROUP | WP_PROGRAM_AUGMENTED_QUOTES;
// In the program rows SP marks a word followed by white space or the end, BR a word cut off by an
// operator or other break character, and SET that break itself.
constexpr uint32_t SP = WP_PROGRAM_SPACE, BR = WP_PROGRAM_BREAK, SET = WP_PROGRAM_BREAK_SET;

// The longest operator wins: "a<<=b" holds one "<<=" with code 1801, not "<<" and "=". An exponent
// sign stays in a number only after a decimal point, so "3.14e-2" is one token while "1e-5" is
// three. A group ends at its own kind of bracket: in "( [ ) ]" the round one closes over the open
// square one, and the left-over "]" is a syntax error.
const std::vector<scan_case>& scan_cases() {
  // In markup a tag ends at the first '>', even inside quotes, so "<p class=\"a>" is a token. The
  // encapsulating mode instead counts nested tags and passes over an escaped '>'. A string left
  // open, or a group without its end, is still returned, with WP_PROGRAM_FAIL_CLOSE added.
  static const std::vector<scan_case> cases = {
      // Program text and operators.
      {"a<<=b", lexer, {{"a", BR, 0}, {"<<=", SET, 1801}, {"b", SP, 0}}, true},
      {"x->y", NW_OPTION_PROGRAM, {{"x", BR, 0}, {"->", SET, 1541}, {"y", SP, 0}}, true},
      {"3.14e-2", NW_OPTION_PROGRAM, {{"3.14e-2", SP, 0}}, true},
      {"1.5e+10;", NW_OPTION_PROGRAM, {{"1.5e+10", BR, 0}, {";", SET, 513}}, true},
      {"2.0E-3", NW_OPTION_PROGRAM, {{"2.0E-3", SP, 0}}, true},
      {"1e-5", NW_OPTION_PROGRAM, {{"1e", BR, 0}, {"-", SET, 1027}, {"5", SP, 0}}, true},
      {"a.b", NW_OPTION_PROGRAM, {{"a", BR, 0}, {".", SET, 0}, {"b", SP, 0}}, true},
      {"...", NW_OPTION_PROGRAM, {{"...", 0, 0}}, true},
      {"my-name 3-2", NW_OPTION_PROGRAM | WP_PROGRAM_DASHES_IN_NAMES,
       {{"my-name", SP, 0}, {"3", BR, 0}, {"-", SET, 1027}, {"2", SP, 0}}, true},
      {"my-name", NW_OPTION_PROGRAM, {{"my", BR, 0}, {"-", SET, 1027}, {"name", SP, 0}}, true},
      {"a!==b!=c", NW_OPTION_PROGRAM,
       {{"a", BR, 0}, {"!==", SET, 2052}, {"b", BR, 0}, {"!=", SET, 775}, {"c", SP, 0}}, true},
      {"x.=y<>z", NW_OPTION_PROGRAM,
       {{"x", BR, 0}, {".=", SET, 2050}, {"y", BR, 0}, {"<>", SET, 2049}, {"z", SP, 0}}, true},
      {"/*c*/ //", NW_OPTION_PROGRAM, {{"/*", SET, 258}, {"c", BR, 0}, {"*/", SET, 259}, {"//", SET, 257}}, true},
      {"\\n\\q?", NW_OPTION_PROGRAM, {{"\\n", SET, 0}, {"\\", SET, 0}, {"q", BR, 0}, {"?", SET, 0}}, true},
      {"f(x)", NW_OPTION_PROGRAM, {{"f", BR, 0}, {"(", SET, 0}, {"x", BR, 0}, {")", SET, 0}}, true},
      {"#a$b_c`", NW_OPTION_PROGRAM, {{"#a$b_c`", SP, 0}}, true},
      // Strings and groups.
      {"R\"a\\\"", lexer, {{"R\"a\\\"", WP_PROGRAM_STRING, 2}}, false},
      {"L\"x\"", lexer, {{"L\"x\"", WP_PROGRAM_STRING, 1}}, false},
      {"\"a\\\"b\" c", lexer, {{"\"a\\\"b\"", WP_PROGRAM_STRING, 0}, {"c", SP, 0}}, true},
      {"'it''s'", lexer, {{"'it'", WP_PROGRAM_STRING, 0}, {"'s'", WP_PROGRAM_STRING, 0}}, true},
      {"\"a\\\\\"b", lexer, {{"\"a\\\\\"", WP_PROGRAM_STRING, 0}, {"b", SP, 0}}, true},
      {"\"open", lexer, {{"\"open", WP_PROGRAM_STRING | WP_PROGRAM_FAIL_CLOSE, 0}}, true},
      {"(a, (b))c", lexer, {{"(a, (b))", WP_PROGRAM_PARAMETER, 0}, {"c", SP, 0}}, true},
      {"(a", lexer, {{"(a", WP_PROGRAM_PARAMETER | WP_PROGRAM_FAIL_CLOSE, 0}}, true},
      {")", lexer, {{")", WP_PROGRAM_SYNTAX_ERROR, 0}}, true},
      {"[1, [2]] x", lexer, {{"[1, [2]]", WP_PROGRAM_ARRAY, 0}, {"x", SP, 0}}, true},
      {"( [ ) ]", lexer, {{"( [ )", WP_PROGRAM_PARAMETER, 0}, {"]", WP_PROGRAM_SYNTAX_ERROR, 0}}, true},
      {"(\")\")", lexer, {{"(\")\")", WP_PROGRAM_PARAMETER, 0}}, true},
      {"(\"x", lexer, {{"(\"x", WP_PROGRAM_PARAMETER | WP_PROGRAM_FAIL_CLOSE, 0}}, true},
      // General words and leaders.
      {"Hello...world", 0, {{"Hello", WP_LEADER_BREAK, 0}, {"...", 0, 0}, {"world", 0, 0}}, true},
      {".. x", 0, {{"..", 0, 0}, {"x", 0, 0}}, true},
      {"a.b. c", 0, {{"a.b.", 0, 0}, {"c", 0, 0}}, true},
      {"Total . . . 5", 0, {{"Total", 0, 0}, {". . .", 0, 0}, {"5", 0, 0}}, true},
      {"x\x85y", 0, {{"x", WP_LEADER_BREAK, 0}, {"\x85", 0, 0}, {"y", 0, 0}}, true},
      {"a\fb\vc", 0, {{"a\fb\vc", 0, 0}}, true},
      {"a\tb\r\nc", 0, {{"a", 0, 0}, {"b", 0, 0}, {"c", 0, 0}}, true},
      // Markup.
      {"&nbsp;x", NW_OPTION_SGML, {{"&nbsp;", 0, 0}, {"x", 0, 0}}, true},
      {"&T x", NW_OPTION_SGML, {{"&T", 0, 0}, {"x", 0, 0}}, true},
      {"&T<b>", NW_OPTION_SGML, {{"&T", BR, 0}, {"<b>", 0, 0}}, true},
      {"&verylong; x", NW_OPTION_SGML, {{"&verylong;", 0, 0}, {"x", 0, 0}}, true},
      {"&toolongname; x", NW_OPTION_SGML, {{"&toolongname;", 0, 0}, {"x", 0, 0}}, true},
      {"&;", NW_OPTION_SGML, {{"&;", 0, 0}}, true},
      {"<!-- a > b -->c", NW_OPTION_SGML, {{"<!-- a > b -->", 0, 0}, {"c", 0, 0}}, true},
      {"a]]>", NW_OPTION_SGML, {{"a", BR, 0}, {"]]>", BR, 0}}, true},
      {"<![CDATA[x<y]]>", NW_OPTION_SGML, {{"<![CDATA[", 0, 0}, {"x", BR, 0}, {"<y]]>", 0, 0}}, true},
      {"<p class=\"a>b\">t&amp;u</p>", NW_OPTION_SGML,
       {{"<p class=\"a>", 0, 0}, {"b\">t", BR, 0}, {"&amp;", 0, 0}, {"u", BR, 0}, {"</p>", 0, 0}}, true},
      {"<table border=1 cellpadding=2>", NW_OPTION_SGML, {{"<table border=1 cellpadding=2>", 0, 0}}, true},
      {"<unclosed", NW_OPTION_SGML, {{"<unclosed", 0, 0}}, true},
      {"a...b", NW_OPTION_SGML, {{"a...b", 0, 0}}, true},
      // Encapsulated tags.
      {"<a href='x>y'>z", NW_OPTION_TAG_ENCAPSULATE, {{"<a href='x>", 0, 0}, {"y'>z", 0, 0}}, true},
      {"<a href=`x>y'>z", NW_OPTION_TAG_ENCAPSULATE, {{"<a href=`x>y'>", 0, 0}, {"z", 0, 0}}, true},
      {"<a <b> \\>>c", NW_OPTION_TAG_ENCAPSULATE, {{"<a <b> \\>>", 0, 0}, {"c", 0, 0}}, true},
      {"<a\\", NW_OPTION_TAG_ENCAPSULATE, {{"<a\\", 0, 0}}, true},
      // Object notation.
      {"{a:1,b=[x]}", NW_OPTION_OBJECT_NOTATION,
       {{"{a", BR, 0}, {":", SET, 517}, {"1", BR, 0}, {",", SET, 514}, {"b", BR, 0}, {"=", SET, 1025},
        {"[", SET, 0}, {"x", BR, 0}, {"]", SET, 0}, {"}", SP, 0}}, true},
      {"a+b c%", NW_OPTION_OBJECT_NOTATION, {{"a+b", SP, 0}, {"c", BR, 0}, {"%", SET, 1030}}, true},
  };
  return cases;
}

TEST(NextWord, TokensOfEachDialect) {
  for (const scan_case& c : scan_cases()) {
    EXPECT_EQ(scan8(c.text, c.options), c.expected) << "8-bit: " << c.text;
  }
}

// Both widths share the expected tokens, so a change to one scanner that the other lacks shows up
// here.
TEST(NextWord, Utf16FormGivesTheSameTokens) {
  for (const scan_case& c : scan_cases()) {
    if (!c.same_in_utf16) continue;
    EXPECT_EQ(scan16(widen(c.text), c.options), c.expected) << "UTF-16: " << c.text;
  }
}

// The 8-bit form would end R"a\" at the quote after the backslash. Here R is a word of its own,
// and the escaped quote keeps the string open up to the last one.
TEST(NextWord, Utf16Differences) {
  // No string prefixes; backslashes always escape.
  EXPECT_EQ(scan16(u"R\"a\\\"\"", lexer),
            (std::vector<token>{{"R", BR, 0}, {"\"a\\\"\"", WP_PROGRAM_STRING, 0}}));
  // U+2026 starts a leader; U+2014 and other wide characters are word characters.
  EXPECT_EQ(scan16(u"a \u2026. b\u2014c", 0),
            (std::vector<token>{{"a", 0, 0}, {"?.", 0, 0}, {"b?c", 0, 0}}));
  EXPECT_EQ(scan16(u"\u0100+\u0101", NW_OPTION_PROGRAM),
            (std::vector<token>{{"?", BR, 0}, {"+", SET, 1026}, {"?", SP, 0}}));
}

// "ab" stands at 2 and 3, so end_x is 4, one past its last character. The white space reported is
// what came before the token, not after it.
TEST(NextWord, PositionsAndSpace) {
  char data[] = "  ab\t cd";
  char word[16], space[16];
  next_word_s cursor{};
  cursor.data = data;
  cursor.word = word;
  cursor.space = space;
  cursor.space_size = sizeof(space);
  ASSERT_EQ(xString::next_word(&cursor, 0), 2);
  EXPECT_EQ(cursor.start_x, 2);
  EXPECT_EQ(cursor.end_x, 4);
  EXPECT_EQ(cursor.space_count, 2);
  EXPECT_STREQ(space, "  ");
  EXPECT_EQ(cursor.word_size, 0xFFFFF);  // a zero size takes the default
  ASSERT_EQ(xString::next_word(&cursor, 0), 2);
  EXPECT_STREQ(word, "cd");
  EXPECT_STREQ(space, "\t ");
  EXPECT_EQ(cursor.start_x, 6);

  // Moving the position back rescans.
  cursor.position = 2;
  ASSERT_EQ(xString::next_word(&cursor, 0), 2);
  EXPECT_STREQ(word, "ab");

  // Line mode reports positions without the leading CR.
  char line[] = "\rx y";
  next_word_s in_line{};
  in_line.data = line;
  in_line.word = word;
  in_line.word_size = sizeof(word);
  in_line.line_mode = 1;
  ASSERT_EQ(xString::next_word(&in_line, 0), 1);
  EXPECT_EQ(in_line.start_x, 0);
  EXPECT_EQ(in_line.end_x, 1);
}

// Too small a buffer cuts what is stored, not what is counted. With size 4 "abcdef" is stored as
// "abc", yet the call returns 6, sets WP_OVERFLOW and moves past the whole token. White space
// follows the same rule: 5 counted, 2 stored.
TEST(NextWord, StoringRuleForWordAndSpace) {
  char data[] = "     abcdef";
  char word[4], space[3];
  next_word_s cursor{};
  cursor.data = data;
  cursor.word = word;
  cursor.word_size = 4;
  cursor.space = space;
  cursor.space_size = 3;
  ASSERT_EQ(xString::next_word(&cursor, 0), 6);
  EXPECT_STREQ(word, "abc");
  EXPECT_NE(cursor.flags & WP_OVERFLOW, 0u);
  EXPECT_EQ(cursor.space_count, 5);
  EXPECT_STREQ(space, "  ");
  EXPECT_EQ(xString::next_word(&cursor, 0), ERROR_EOD);
  // The overflow flag belongs to one call and is cleared by the next.
  EXPECT_EQ(cursor.flags & WP_OVERFLOW, 0u);

  // Every kind of token keeps to the rule: a group, a string, markup.
  const struct {
    const char* text;
    uint32_t options;
    const char* stored;
  } kinds[] = {
      {"(abcdef)", lexer, "(ab"},         {"\"ab\\\"cd\"", lexer, "\"ab"}, {"<table>", NW_OPTION_SGML, "<ta"},
      {"<!-- long -->", NW_OPTION_SGML, "<!-"}, {"<a <b>>", NW_OPTION_TAG_ENCAPSULATE, "<a "},
      {"......", 0, "..."},               {"R\"abc\"", lexer, "R\"a"},      {"&amp;", NW_OPTION_SGML, "&am"},
  };
  for (const auto& k : kinds) {
    std::string text = k.text;
    // Filled without a terminator, so the comparison below also proves that one was written.
    char small[4] = {'x', 'x', 'x', 'x'};
    char guard[4] = {'g', 'g', 'g', 0};
    next_word_s c{};
    c.flags = k.options;
    c.data = text.data();
    c.word = small;
    c.word_size = 4;
    // Each text is a single token, so the full length must come back although three characters are
    // stored.
    ASSERT_EQ(xString::next_word(&c, 0), static_cast<int>(text.size())) << k.text;
    EXPECT_STREQ(small, k.stored) << k.text;
    EXPECT_NE(c.flags & WP_OVERFLOW, 0u) << k.text;
    EXPECT_STREQ(guard, "ggg");
  }

  // A one-character buffer holds only the terminator.
  char one[1] = {'x'};
  char text[] = "abc";
  next_word_s c{};
  c.data = text;
  c.word = one;
  c.word_size = 1;
  ASSERT_EQ(xString::next_word(&c, 0), 3);
  EXPECT_EQ(one[0], 0);
}

// The scan ends at index 3, where "cd" begins, and WP_STOP_POSITION tells this end from the real
// end of the text, WP_EOB.
TEST(NextWord, StopPositionAndPeek) {
  char data[] = "ab cd";
  char word[16];
  next_word_s cursor{};
  cursor.data = data;
  cursor.word = word;
  cursor.word_size = sizeof(word);
  cursor.stop_position = 3;
  ASSERT_EQ(xString::next_word(&cursor, 0), 2);
  EXPECT_EQ(xString::next_word(&cursor, 0), ERROR_EOD);
  EXPECT_EQ(cursor.flags & NW_RESULT_FLAG_MASK, WP_STOP_POSITION);
  EXPECT_STREQ(word, "");

  // A peek stands on the token and consumes the white space before it.
  char text[] = "  x";
  next_word_s p{};
  p.data = text;
  p.word = word;
  p.word_size = sizeof(word);
  // White space left from earlier data: 1 carried and 2 found make the 3 expected below.
  p.space_carry = 1;
  EXPECT_EQ(xString::next_word(&p, 1), 0);
  EXPECT_EQ(p.position, 2);
  EXPECT_EQ(p.space_count, 3);
  EXPECT_EQ(p.space_carry, 0);
  // The peek has already consumed the blanks, so the token now read has none before it.
  EXPECT_EQ(xString::next_word(&p, 0), 1);
  EXPECT_EQ(p.space_count, 0);

  // At the end of data the carried white space stays carried.
  char blank[] = "  ";
  next_word_s e{};
  e.data = blank;
  e.word = word;
  // The count takes in the 4 carried and the 2 found, but with no token reached the carry itself
  // stays 4.
  e.space_carry = 4;
  EXPECT_EQ(xString::next_word(&e, 1), ERROR_EOD);
  EXPECT_EQ(e.space_carry, 4);
  EXPECT_EQ(e.space_count, 6);
  // Back to the start, so that the two blanks are counted again; added to INT32_MAX - 1 they would
  // overflow, and the count stops at INT32_MAX.
  e.position = 0;
  e.space_carry = INT32_MAX - 1;
  EXPECT_EQ(xString::next_word(&e, 0), ERROR_EOD);
  EXPECT_EQ(e.space_count, INT32_MAX);
}

// Each step mends the fault before it and brings in the next, so that every refusal has one cause.
TEST(NextWord, BadCursorsAreRefused) {
  char data[] = "x";
  char word[4];
  EXPECT_EQ(xString::next_word(static_cast<next_word_s*>(nullptr), 0), ERROR_PARAMETER);
  next_word_s c{};
  c.word = word;
  EXPECT_EQ(xString::next_word(&c, 0), ERROR_PARAMETER);  // no data
  c.data = data;
  c.word = nullptr;
  EXPECT_EQ(xString::next_word(&c, 0), ERROR_PARAMETER);  // no word buffer
  c.word = word;
  c.word_size = -1;
  EXPECT_EQ(xString::next_word(&c, 0), ERROR_PARAMETER);
  c.word_size = 4;
  c.position = -5;
  EXPECT_EQ(xString::next_word(&c, 0), ERROR_PARAMETER);
  c.position = 0;
  c.space_carry = -1;
  EXPECT_EQ(xString::next_word(&c, 0), ERROR_PARAMETER);
  // A space buffer of size 0 receives nothing, not even a terminator.
  char space[1] = {'s'};
  char text[] = "  y";
  next_word_s s{};
  s.data = text;
  s.word = word;
  s.word_size = 4;
  s.space = space;
  EXPECT_EQ(xString::next_word(&s, 0), 1);
  EXPECT_EQ(space[0], 's');
}

// A refill routine that hands out the next of a list of lines.
struct line_feeder {
  std::vector<std::string> lines;
  size_t next = 0;
  std::string current;
  // When not zero, the code that feed_line returns in place of a line.
  int fail_with = 0;
};

// Tells the scanner that nothing is left by returning 0 with the cursor untouched. When there is a
// line, both data and position must be set, as the old position belongs to the old text.
int feed_line(next_word_s* cursor) {
  auto* feeder = static_cast<line_feeder*>(cursor->owner);
  if (feeder->fail_with != 0) return feeder->fail_with;
  if (feeder->next >= feeder->lines.size()) return 0;
  // Overwrites the former line, so the scanner must already have copied the token's first part
  // into the word buffer.
  feeder->current = feeder->lines[feeder->next++];
  cursor->data = feeder->current.data();
  cursor->position = 0;
  return 0;
}

// Needs at least one line, since the first is loaded before the scan. A null flags means that the
// caller wants the words alone.
std::vector<std::string> scan_fed(std::vector<std::string> lines, uint32_t options, std::vector<uint32_t>* flags) {
  line_feeder feeder{lines, 1, lines[0]};
  char word[64];
  next_word_s cursor{};
  cursor.flags = options;
  cursor.data = feeder.current.data();
  cursor.word = word;
  cursor.word_size = sizeof(word);
  cursor.owner = &feeder;
  cursor.refill = feed_line;
  std::vector<std::string> tokens;
  while (xString::next_word(&cursor, 0) > 0) {
    tokens.push_back(word);
    if (flags) flags->push_back(cursor.flags & NW_RESULT_FLAG_MASK);
  }
  return tokens;
}

// Joining depends on the kind of token. The "-->" split over two lines still closes its comment,
// and three dots followed by one make a leader of four, but "ab" and "cd" stay two words.
TEST(NextWord, RefillCarriesTokensAcrossData) {
  using lines = std::vector<std::string>;
  // Markup and comments continue in the refilled text; white space is
  // skipped across it; a word ends where its data ends, and the next call
  // refills before it gives up.
  EXPECT_EQ(scan_fed({"<a ", "href=x>b", "c"}, NW_OPTION_SGML, nullptr), (lines{"<a href=x>", "b", "c"}));
  EXPECT_EQ(scan_fed({"<!-- -", "->x-->", "y"}, NW_OPTION_SGML, nullptr), (lines{"<!-- -->", "x-->", "y"}));
  EXPECT_EQ(scan_fed({"<!", "[CDATA[z"}, NW_OPTION_SGML, nullptr), (lines{"<![CDATA[", "z"}));
  EXPECT_EQ(scan_fed({"a  ", "  ", " b"}, 0, nullptr), (lines{"a", "b"}));
  EXPECT_EQ(scan_fed({"ab", "cd"}, 0, nullptr), (lines{"ab", "cd"}));
  std::vector<uint32_t> flags;
  EXPECT_EQ(scan_fed({"(a,", "b)c"}, lexer, &flags), (lines{"(a,b)", "c"}));
  // The closing bracket was found in the second line, so the flag for an unclosed group must be
  // absent.
  EXPECT_EQ(flags[0], WP_PROGRAM_PARAMETER);
  EXPECT_EQ(scan_fed({"<a <", "b>>"}, NW_OPTION_TAG_ENCAPSULATE, nullptr), (lines{"<a <b>>"}));
  EXPECT_EQ(scan_fed({"...", ".x"}, 0, nullptr), (lines{"....", "x"}));
  // Strings do not refill: an open string fails to close at the data's end.
  flags.clear();
  // The quote left over in the second line opens a new string, which also stays open.
  EXPECT_EQ(scan_fed({"\"a", "b\""}, lexer, &flags), (lines{"\"a", "b", "\""}));
  EXPECT_EQ(flags[0], WP_PROGRAM_STRING | WP_PROGRAM_FAIL_CLOSE);
}

// The length covers both parts, 3 and 2 characters, while end_x is a position in the second line
// alone.
TEST(NextWord, RefillLengthCountsEveryPart) {
  line_feeder feeder{{"<a ", "b>"}, 1, "<a "};
  char word[16];
  next_word_s cursor{};
  cursor.flags = NW_OPTION_SGML;
  cursor.data = feeder.current.data();
  cursor.word = word;
  cursor.owner = &feeder;
  cursor.refill = feed_line;
  EXPECT_EQ(xString::next_word(&cursor, 0), 5);
  EXPECT_EQ(cursor.end_x, 2);
}

TEST(NextWord, RefillFailureIsReturned) {
  line_feeder feeder{{"<a "}, 1, "<a "};
  feeder.fail_with = ERROR_FILE_IO | 5;
  char word[16];
  next_word_s cursor{};
  cursor.flags = NW_OPTION_SGML;
  cursor.data = feeder.current.data();
  cursor.word = word;
  cursor.owner = &feeder;
  cursor.refill = feed_line;
  // The refill's code comes back unchanged, here from inside a tag and below from skipping white
  // space.
  EXPECT_EQ(xString::next_word(&cursor, 0), ERROR_FILE_IO | 5);
  char blank[] = " ";
  cursor.data = blank;
  cursor.position = 0;
  EXPECT_EQ(xString::next_word(&cursor, 0), ERROR_FILE_IO | 5);
}

// Reports success but leaves the cursor without data, so the scanner has to check the pointer
// after a refill and not trust the code.
int feed_null(next_word_s* cursor) {
  cursor->data = nullptr;
  return 0;
}

TEST(NextWord, RefillThatLosesTheDataIsRefused) {
  char data[] = "<a ";
  char word[16];
  next_word_s cursor{};
  cursor.flags = NW_OPTION_SGML;
  cursor.data = data;
  cursor.word = word;
  cursor.refill = feed_null;
  EXPECT_EQ(xString::next_word(&cursor, 0), ERROR_PARAMETER);
}

// Differs from the 8-bit form in two places: an encapsulated tag ends where its data ends, giving
// "<a " and "b>", and a leader does not go on into the next line.
TEST(NextWord, Utf16RefillsOnlyInWhiteSpaceMarkupAndGroups) {
  struct feeder16 {
    std::vector<std::u16string> lines;
    size_t next = 1;
    std::u16string current;
  };
  // Captures nothing and finds its lines through owner, as feed_line does.
  auto feed = [](next_word_w* cursor) -> int {
    auto* f = static_cast<feeder16*>(cursor->owner);
    if (f->next >= f->lines.size()) return 0;
    f->current = f->lines[f->next++];
    cursor->data = f->current.data();
    cursor->position = 0;
    return 0;
  };
  auto run = [&](std::vector<std::u16string> lines, uint32_t options) {
    // Declared before the cursor that points into it, and alive until the loop below is done.
    feeder16 f{lines, 1, lines[0]};
    char16_t word[64];
    next_word_w cursor{};
    cursor.flags = options;
    cursor.data = f.current.data();
    cursor.word = word;
    cursor.word_size = 64;
    cursor.owner = &f;
    cursor.refill = feed;
    std::vector<std::string> tokens;
    while (xString::next_word(&cursor, 0) > 0) tokens.push_back(narrow(word));
    return tokens;
  };
  using lines = std::vector<std::string>;
  EXPECT_EQ(run({u"<a ", u"b>"}, NW_OPTION_SGML), (lines{"<a b>"}));
  EXPECT_EQ(run({u"(a ", u"b)"}, lexer), (lines{"(a b)"}));
  EXPECT_EQ(run({u"<a ", u"b>"}, NW_OPTION_TAG_ENCAPSULATE), (lines{"<a ", "b>"}));
  EXPECT_EQ(run({u"...", u".x"}, 0), (lines{"...", ".x"}));
}

// Each look-up judges just its first one, two or three characters and ignores what follows, so
// "<<=" gives a code in all three. Choosing the longest match is left to the caller. Text that is
// too short or no operator gives 0.
TEST(Operators, LookUps) {
  const struct {
    const char* text;
    int one, two, three;
  } cases[] = {
      {"|x", 1282, 0, 0},   {"#", 0, 0, 0},        {"<<=", 777, 1284, 1801}, {".", 0, 0, 0},
      {".=", 0, 2050, 0},   {"!==", 769, 775, 2052}, {"", 0, 0, 0},          {"/", 1029, 0, 0},
      {"*/", 1028, 259, 0}, {"\xE9", 0, 0, 0},     {"=", 1025, 0, 0},        {"===", 1025, 772, 2051},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xString::is_program_operator_1(c.text), c.one) << c.text;
    EXPECT_EQ(xString::is_program_operator_2(c.text), c.two) << c.text;
    EXPECT_EQ(xString::is_program_operator_3(c.text), c.three) << c.text;
  }
  EXPECT_EQ(xString::is_program_operator_1(nullptr), 0);
}

TEST(Operators, CodesAsTextAndName) {
  char text[4], name[29];
  EXPECT_EQ(xString::operator_to_string(1801, text), 0);
  EXPECT_STREQ(text, "<<=");
  // Bits above the code are ignored, so a result with other bits set can still be named.
  EXPECT_EQ(xString::operator_to_type_string(0x7FFF0000u | 1801, name), 0);
  EXPECT_STREQ(name, "NW_RESULT_ASSIGN_SHIFT_LEFT");
  EXPECT_EQ(xString::operator_to_type_string(0x70A, name), 0);
  EXPECT_STREQ(name, "NW_RESULT_ASSIGN_SHIFT_RIGHT");  // the longest name fits 29 bytes
  // Code 256 has a name but no text of its own; failures empty the output.
  EXPECT_EQ(xString::operator_to_string(256, text), ERROR_SOFT);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(xString::operator_to_type_string(256, name), 0);
  EXPECT_STREQ(name, "NW_RESULT_COMMENT");
  // The code has a text, although is_program_operator_1 gives 0 for ".".
  EXPECT_EQ(xString::operator_to_string(1540, text), 0);
  EXPECT_STREQ(text, ".");
  EXPECT_EQ(xString::operator_to_type_string(0x999, name), ERROR_SOFT);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(xString::operator_to_string(1801, nullptr), ERROR_PARAMETER);
}

}  // namespace

// The cursor-free cut of the general mode against next_word itself, over
// texts made of what steers it: leaders of dots, ellipses (0x85) and form
// feeds, spaced dots, dots inside and after words, and the separators.
TEST(NextWord, PlainWordsAreCutAsTheScannerCutsThem) {
  static const char* const pieces[] = {".",   "..",  "...", "\x85", "\f",  " ",    "  ",  "\t", "\b",  "\r\n",
                                       "a",   "one", "2.5", ". .",  " .",  ". . ", "x.y", "x..", "..x", "\x85x",
                                       "\fa", "-",   "\xC2\xA0", "0",   "<",   "&;"};
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(85);
  for (int round = 0; round < 40000; ++round) {
    std::string text;
    // From 0 to 9 pieces, so the empty text is tried as well.
    const int count = static_cast<int>(rng() % 10);
    for (int k = 0; k < count; ++k) text += pieces[rng() % std::size(pieces)];
    std::vector<std::string> expected, found;
    // The word buffer has room for the whole text, so no token is cut short and the comparison is
    // between full words.
    std::string data = text, word(text.size() + 1, '\0');
    next_word_s cursor{};
    cursor.data = data.data();
    cursor.word = word.data();
    cursor.word_size = static_cast<int32_t>(word.size());
    while (xString::next_word(&cursor, 0) > 0 && word[0]) expected.emplace_back(word.c_str());
    // next_plain_word keeps no state: it returns the start of a word and its length, and the loop
    // must step over that length before asking again. Null ends it.
    size_t length = 0;
    for (const char* p = text.c_str(); (p = xString::next_plain_word(p, &length)) != nullptr; p += length)
      found.emplace_back(p, length);
    // Stops at the first text that differs and prints it, sparing thousands of further reports.
    ASSERT_EQ(found, expected) << "text: \"" << text << "\"";
  }
}
