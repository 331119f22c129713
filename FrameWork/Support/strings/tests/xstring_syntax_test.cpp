// Character-range, markup and address syntax tests: ranges with their
// stop positions, entities, tags and names, and e-mail address lists.
#include "FrameWork/Support/strings/xstring_syntax.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"

using namespace xString;

namespace {
using range_test_8 = int (*)(const char*, int*);
using range_test_16 = int (*)(const char16_t*, int*);
}  // namespace

// Each row is a scan with its answer and the index where it stopped. For the range tests that
// index is the rejected character, or the text length on success: "ab\x7F" "c" fails is_ascii at 2
// but passes is_ascii_characters and ends at 4. is_pcdata_required turns this round: 1 means a
// character that needs escaping was found, so "a < b" gives 1 at 2, and "a b\r\n" gives 0 at its
// length, 5.
TEST(RangeTests, StopAtTheFirstRejectedCharacter) {
  struct Case {
    const char* name;
    // The parameter types of range_test_8 pick the char overload of each name; the bare function
    // name would be ambiguous beside the char16_t form.
    range_test_8 test;
    const char* text;
    // Some texts are split into two literals because a hexadecimal escape takes as many hex digits
    // as follow: "\x7Fc" would be one oversized character, not 0x7F and a 'c'.
    int result, position;
  } cases[] = {
      {"is_ascii", is_ascii, "a\tb", 1, 3},
      {"is_ascii", is_ascii, "ab\x7F" "c", 0, 2},
      {"is_ascii", is_ascii, "a\x01", 0, 1},
      {"is_ascii_characters", is_ascii_characters, "ab\x7F" "c", 1, 4},
      {"is_ascii_characters", is_ascii_characters, "a\tb", 0, 1},
      {"is_ansi", is_ansi, "caf\xE9\r\n", 1, 6},
      {"is_ansi", is_ansi, "a\x1F", 0, 1},
      {"is_ansi_characters", is_ansi_characters, "caf\xE9\n", 0, 4},
      {"is_iso_8859", is_iso_8859, "\x93q\x94", 0, 0},
      {"is_iso_8859", is_iso_8859, "caf\xE9\t", 1, 5},
      {"is_iso_8859_characters", is_iso_8859_characters, "\xA0\x7F", 1, 2},
      {"is_iso_8859_characters", is_iso_8859_characters, "a\x9F", 0, 1},
      {"is_pcdata_required", is_pcdata_required, "a < b", 1, 2},
      {"is_pcdata_required", is_pcdata_required, "a b\r\n", 0, 5},
      {"is_pcdata_required", is_pcdata_required, "caf\xE9", 1, 3},
      {"is_pcdata_required", is_pcdata_required, "x\x02", 1, 1},
      {"is_pcdata_required", is_pcdata_required, "", 0, 0},
  };
  for (const Case& c : cases) {
    // The position is input as well as output, so it must be 0 here for the scan to cover the
    // whole text.
    int position = 0;
    EXPECT_EQ(c.test(c.text, &position), c.result) << c.name << " " << c.text;
    EXPECT_EQ(position, c.position) << c.name << " " << c.text;
    // A null position is allowed and must not change the answer.
    EXPECT_EQ(c.test(c.text, nullptr), c.result) << c.name << " " << c.text;
  }
}

// The same names do not accept the same sets in both widths. is_ansi takes 0xE9 in the char table
// above but stops at it here, at index 3, while is_ansi_characters takes it and ends at 4.
TEST(RangeTests, Utf16Forms) {
  struct Case {
    const char* name;
    range_test_16 test;
    const char16_t* text;
    int result, position;
  } cases[] = {
      {"is_ascii", is_ascii, u"a\tb", 1, 3},
      {"is_ansi", is_ansi, u"caf\u00E9", 0, 3},  // only 0x20-0x7F in UTF-16
      {"is_ansi_characters", is_ansi_characters, u"caf\u00E9", 1, 4},
      {"is_ansi_characters", is_ansi_characters, u"\u0100", 0, 0},
      {"is_iso_8859", is_iso_8859, u"\u0093", 0, 0},
      {"is_iso_8859_characters", is_iso_8859_characters, u"\u00FF", 1, 1},
      {"is_pcdata_required", is_pcdata_required, u"ab&", 1, 2},
      {"is_pcdata_required", is_pcdata_required, u"\u2014", 1, 0},
  };
  for (const Case& c : cases) {
    int position = 0;
    // The message holds the name alone, since a char16_t pointer does not print as text on a char
    // stream.
    EXPECT_EQ(c.test(c.text, &position), c.result) << c.name;
    EXPECT_EQ(position, c.position) << c.name;
  }
}

// A caller can continue a scan by passing back a position. Characters before it are not examined,
// and a position outside 0 to the text length is an error, not a failed match.
TEST(RangeTests, ScanResumesFromThePositionAndChecksIt) {
  int position = 3;
  EXPECT_EQ(is_ascii("\x01\x02\x03" "abc", &position), 1);  // the start is passed over
  EXPECT_EQ(position, 6);
  position = 3;
  // The scan starts on the second '<' and reports it at once; a scan from 0 would have stopped at
  // index 1.
  EXPECT_EQ(is_pcdata_required("a<b<c", &position), 1);
  EXPECT_EQ(position, 3);
  // 7 lies past the length 3. ERROR_RANGE has to be told apart from 0, which means that a
  // character was rejected.
  position = 7;
  EXPECT_EQ(is_ascii("abc", &position), ERROR_RANGE);
  position = -1;
  EXPECT_EQ(is_ascii("abc", &position), ERROR_RANGE);
  position = 3;
  EXPECT_EQ(is_ascii("abc", &position), 1);  // the end itself is a valid start
  // A null text gives 0, not an error code. The cast is there to choose the overload.
  EXPECT_EQ(is_ascii(static_cast<const char*>(nullptr), nullptr), 0);
}

// One valid entity anywhere in the text is enough. Numeric ones are limited by value and by digit
// count: 16777215 is 0xFFFFFF and passes, 16777216 is one more and fails.
TEST(MarkupTests, EntitiesInText) {
  struct Case {
    const char* text;
    int result;
  } cases[] = {
      {"x &amp; y", 1},
      {"&#8212;", 1},
      {"AT&T", 0},
      {"&#xFFFFFFF;", 0},  // seven hexadecimal digits
      {"&#xFFFFFF;", 1},
      {"&#16777215;", 1},
      {"&#16777216;", 0},
      {"&#1234567890;", 0},  // ten digits
      {"&#;", 0},
      {"&#x;", 0},
      {"&bogus; &eacute;", 1},  // the second '&' is tried too
      {"&bogus;", 0},
      {"&EACUTE;", 0},  // names keep their case
      {"a & b;", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(has_sgml_entities(c.text), c.result) << c.text;
  EXPECT_EQ(has_sgml_entities(nullptr), 0);
  // A name longer than 43 characters is never looked up.
  std::string long_name = "&" + std::string(44, 'a') + ";";
  // The name has 44 letters, one more than the longest that is looked up.
  EXPECT_EQ(has_sgml_entities(long_name.c_str()), 0);
}

// is_sgml_character wants the whole text to be one entity, so "&amp; " with its trailing blank
// fails. It checks form and does not look names up: an invented name passes as long as its ';'
// stands no further than position 20, counted from the '&' at 0.
TEST(MarkupTests, EntityTagAndNameSyntax) {
  struct Case {
    const char* text;
    int result;
  } characters[] = {
      {"&amp;", 1},   {"&#160;", 1},      {"&amp", 0},  {"&amp; ", 0}, {"&1a;", 0},
      {"&eacute;", 1}, {"&a-b;", 0},      {"amp;", 0},  {"&#x2F;", 1},
      {"&abcdefghijklmnopqr;", 1},  // ';' at position 19
      {"&abcdefghijklmnopqrs;", 1},  // ';' at position 20
      {"&abcdefghijklmnopqrst;", 0},
  };
  for (const Case& c : characters) EXPECT_EQ(is_sgml_character(c.text), c.result) << c.text;

  // A blank may stand between '<' and the name, as in "< /p>", but blanks alone or a digit do not
  // make a tag.
  Case tags[] = {{"< /p>", 1}, {"<!-- x -->", 1}, {"<?xml?>", 1}, {"<p>", 1},
                 {"<>", 0},    {"<1>", 0},        {"<p", 0},      {"p>", 0}, {"<  >", 0}};
  for (const Case& c : tags) EXPECT_EQ(is_sgml_tag(c.text), c.result) << c.text;

  // Elements and attributes differ in one point here: an element may begin with a single '/', so
  // "/p" gives 1 and 0. A slash alone or doubled fails both. Colons, digits, dots and hyphens are
  // accepted inside a name but not as its first character.
  struct NameCase {
    const char* text;
    int element, attribute;
  } names[] = {
      {"p", 1, 1},       {"/p", 1, 0},       {"xml:lang", 1, 1}, {"_a-1.b", 1, 1}, {"-a", 0, 0},
      {".a", 0, 0},      {"1a", 0, 0},       {":a", 0, 0},       {"/", 0, 0},      {"", 0, 0},
      {"a b", 0, 0},     {"caf\xE9", 0, 0},  {"//p", 0, 0},
  };
  for (const NameCase& c : names) {
    EXPECT_EQ(is_valid_sgml_element(c.text), c.element) << c.text;
    EXPECT_EQ(is_valid_sgml_attribute(c.text), c.attribute) << c.text;
  }
  EXPECT_EQ(is_valid_sgml_element(nullptr), 0);
  // The two character checks carry the same rule: a digit may continue a name but not start one.
  EXPECT_EQ(is_valid_sgml_character('9'), 1);
  EXPECT_EQ(is_valid_sgml_start_character('9'), 0);
  EXPECT_EQ(is_valid_sgml_start_character('_'), 1);
}

// The local part may not begin or end with a dot, there must be exactly one '@', and the domain
// needs a dot that is at neither end. Apostrophe, braces and '|' are accepted, while back quote
// and '~' are not.
TEST(AddressTests, AddressesAndDomains) {
  struct Case {
    const char* text;
    int result;
  } addresses[] = {
      {"first.last+tag@mail.example.com", 1},
      {"a..b@example.com", 1},  // two dots in a row are allowed
      {"o'neil{x}|y@example.org", 1},
      {".first@example.com", 0},
      {"first.@example.com", 0},
      {"first@examplecom", 0},
      {"first@@example.com", 0},
      {"first@example.com.", 0},
      {"first@.example.com", 0},
      {"@example.com", 0},
      {"first", 0},
      {"fi`rst@example.com", 0},
      {"fi~rst@example.com", 0},
      {"first last@example.com", 0},
      {"first@", 0},
  };
  for (const Case& c : addresses) EXPECT_EQ(is_valid_email_address_syntax(c.text), c.result) << c.text;

  // The domain check applies the same dot rules on its own; one-letter parts such as "a.b.c" pass.
  Case domains[] = {{"example.com", 1}, {"a.b.c", 1},   {"example", 0}, {".example.com", 0},
                    {"example.com.", 0}, {"", 0},       {"ex@mple.com", 0}};
  for (const Case& c : domains) EXPECT_EQ(is_valid_domain_syntax(c.text), c.result) << c.text;
  EXPECT_EQ(is_valid_email_address_syntax(nullptr), 0);
  EXPECT_EQ(is_valid_domain_syntax(nullptr), 0);
}

// Items are separated by ';' or ',', blanks around them are dropped and empty items are skipped.
// The first bad item is copied to the output, and a valid list leaves the output empty.
TEST(AddressTests, AddressLists) {
  // Room for the longest accepted item, 254 characters, and its terminator.
  char bad[255];
  EXPECT_EQ(is_valid_email_address_syntax_list("a@x.com; b@nodot , c@y.org", bad), 0);
  EXPECT_STREQ(bad, "b@nodot");

  EXPECT_EQ(is_valid_email_address_syntax_list(" a@x.com ,, ;b@y.org; ", bad), 1);
  EXPECT_STREQ(bad, "");
  EXPECT_EQ(is_valid_email_address_syntax_list(" ; , ", bad), 0);  // no address at all
  EXPECT_EQ(is_valid_email_address_syntax_list("", bad), 0);
  EXPECT_EQ(is_valid_email_address_syntax_list(nullptr, bad), 0);
  // The output may be null when the caller does not need the bad item.
  EXPECT_EQ(is_valid_email_address_syntax_list("a@x.com;bad", nullptr), 0);

  // "@example.com" has 12 characters, so 243 + 12 = 255, one over the limit; dropping one 'a'
  // gives the 254 that still pass.
  std::string local(243, 'a');
  std::string longest = local + "@example.com";  // 255 characters
  EXPECT_EQ(is_valid_email_address_syntax_list(longest.c_str(), bad), ERROR_RANGE);
  std::string fits = local.substr(1) + "@example.com";  // 254 characters
  EXPECT_EQ(is_valid_email_address_syntax_list(fits.c_str(), bad), 1);
  // A bad item of the longest size still fits the output area.
  std::string bad_long = std::string(254, 'b');
  // This item fails for its missing '@', not for its length, so the result is 0 and not
  // ERROR_RANGE.
  EXPECT_EQ(is_valid_email_address_syntax_list(bad_long.c_str(), bad), 0);
  EXPECT_EQ(std::string(bad), bad_long);
}
