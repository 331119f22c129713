// Whole-text tests: case and word classes, truth values, check boxes and
// wildcard patterns, in tables of texts and expected answers.
#include "FrameWork/Support/strings/xstring_word.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"

using namespace xString;

// The strict forms refuse letters above 0x7F, such as 0xE9. The loose case tests need one letter
// of the wanted case and none of the other: "ABC1" is loosely upper, "123" is neither, "Hello,"
// fails both. is_text takes letters with punctuation but no digits or blanks.
TEST(WordTests, WordAndCaseClasses) {
  struct Case {
    const char* text;
    int alpha, alpha_strict, lower, upper, lower_loose, upper_loose, text_chars;
  } cases[] = {
      {"abc", 1, 1, 1, 0, 1, 0, 1},
      {"ABC", 1, 1, 0, 1, 0, 1, 1},
      {"ABC1", 0, 0, 0, 0, 0, 1, 0},
      {"abc-1", 0, 0, 0, 0, 1, 0, 0},
      {"123", 0, 0, 0, 0, 0, 0, 0},
      {"caf\xE9", 1, 0, 0, 0, 1, 0, 1},
      {"a\xD7" "b", 0, 0, 0, 0, 1, 0, 0},  // the multiplication sign is no letter
      {"Hello,", 0, 0, 0, 0, 0, 0, 1},
      {"Hello, world", 0, 0, 0, 0, 0, 0, 0},
      {"Route66", 0, 0, 0, 0, 0, 0, 0},
      {"\x93Quoted\x94", 0, 0, 0, 0, 0, 0, 1},
      {"{a}`[b]?", 0, 0, 0, 0, 1, 0, 1},
      {"", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_alpha(c.text), c.alpha) << c.text;
    EXPECT_EQ(is_alpha_strict(c.text), c.alpha_strict) << c.text;
    EXPECT_EQ(is_lower(c.text), c.lower) << c.text;
    EXPECT_EQ(is_upper(c.text), c.upper) << c.text;
    EXPECT_EQ(is_lower_loose(c.text), c.lower_loose) << c.text;
    EXPECT_EQ(is_upper_loose(c.text), c.upper_loose) << c.text;
    EXPECT_EQ(is_text(c.text), c.text_chars) << c.text;
  }
  // 0xE9 counts as a letter here too, and the strict form refuses it.
  EXPECT_EQ(is_alpha_numeric("Route66\xE9"), 1);
  EXPECT_EQ(is_alpha_numeric_strict("Route66\xE9"), 0);
  EXPECT_EQ(is_alpha(u"caf\u00E9"), 1);
  EXPECT_EQ(is_alpha(u"\u0100"), 0);
  EXPECT_EQ(is_alpha(static_cast<const char*>(nullptr)), 0);
}

// Empty means no characters or nothing but blanks; a tab or a line feed is content. For a null
// text is_empty gives 0 and is_empty_or_null gives 1, so the two are not interchangeable.
TEST(WordTests, EmptyPaddedAndContains) {
  EXPECT_EQ(is_empty("   "), 1);
  EXPECT_EQ(is_empty(""), 1);
  EXPECT_EQ(is_empty("\t"), 0);
  EXPECT_EQ(is_empty(u"  "), 1);
  EXPECT_EQ(is_empty(u" \n"), 0);
  EXPECT_EQ(is_empty(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(is_empty_or_null(static_cast<const char*>(nullptr)), 1);
  EXPECT_EQ(is_empty_or_null(static_cast<const char16_t*>(nullptr)), 1);
  EXPECT_EQ(is_empty_or_null(" x"), 0);

  struct Case {
    const char* text;
    // Padding is looked for at both ends with unequal sets: FF counts at the start but not at the
    // end.
    int padded;
  } pads[] = {{"a ", 1}, {" a", 1}, {"a", 0}, {"", 0}, {"a\t", 1}, {"\fa", 1}, {"a\f", 0}, {"a\r", 1}};
  for (const Case& c : pads) {
    EXPECT_EQ(is_string_padded(c.text), c.padded) << c.text;
    // Copying char by char gives the right UTF-16 text because these rows are plain ASCII.
    std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
    EXPECT_EQ(is_string_padded(wide.c_str()), c.padded) << c.text;
  }

  EXPECT_EQ(is_tabbed_string("a\tb"), 1);
  EXPECT_EQ(is_tabbed_string("a b"), 0);
  EXPECT_EQ(has_text("12 \xE9"), 1);
  EXPECT_EQ(has_text("12 %"), 0);
  EXPECT_EQ(has_text(nullptr), 0);
  EXPECT_EQ(has_numeric("abc7"), 1);
  EXPECT_EQ(has_numeric("abc"), 0);
  EXPECT_EQ(has_numeric(nullptr), 0);
}

// is_true and is_false are not opposites: "maybe", "" and texts with blanks around them give 0 in
// both, so a caller must test each. Numbers go by value, so "-3" is true while "00" and "-0" are
// false. Check-box drawings such as "[X]" and "|_|" count as well.
TEST(WordTests, TruthValues) {
  struct Case {
    const char* text;
    int is_true, is_false;
  } cases[] = {
      {"Yes", 1, 0},   {"TRUE", 1, 0},  {"y", 1, 0},     {"t", 1, 0},    {"[X]", 1, 0},   {"/x/", 1, 0},
      {"-3", 1, 0},    {"7", 1, 0},     {"0", 0, 1},     {"00", 0, 1},   {"-0", 0, 1},    {" 0", 0, 0},
      {"NO", 0, 1},    {"f", 0, 1},     {"( )", 0, 1},   {"|_|", 0, 1},  {"/_/", 0, 1},   {"maybe", 0, 0},
      {" yes", 0, 0},  {"", 0, 0},      {"1 ", 0, 0},    {"yes ", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_true(c.text), c.is_true) << c.text;
    EXPECT_EQ(is_false(c.text), c.is_false) << c.text;
    std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
    EXPECT_EQ(is_true(wide.c_str()), c.is_true) << c.text;
    EXPECT_EQ(is_false(wide.c_str()), c.is_false) << c.text;
  }
  EXPECT_EQ(is_true(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(is_false(static_cast<const char*>(nullptr)), 0);
}

// is_check_box accepts a box in either state, and is_check_box_checked a marked one. The entity
// forms ignore case, unlike the names in has_sgml_entities, and the whole text must be the box: "[
// ] " fails for its trailing blank.
TEST(WordTests, CheckBoxes) {
  struct Case {
    const char* text;
    int box, checked;
  } cases[] = {
      {"[ ]", 1, 0},   {"[x]", 1, 1},     {"X", 1, 1},      {"[]", 1, 0},       {"O", 1, 0},
      {"\xA8", 1, 0},  {"&UML;", 1, 0},   {"&#XA8;", 1, 0}, {"&#x2612;", 1, 1}, {"&#XFD;", 1, 1},
      {"[y]", 0, 0},   {"", 0, 0},        {"[ ] ", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_check_box(c.text), c.box) << c.text;
    EXPECT_EQ(is_check_box_checked(c.text), c.checked) << c.text;
    std::u16string wide;
    // The step through unsigned char keeps 0xA8 as U+00A8. Where char is signed, a direct
    // conversion would give 0xFFA8.
    for (const char* p = c.text; *p; ++p) wide += static_cast<char16_t>(static_cast<unsigned char>(*p));
    EXPECT_EQ(is_check_box(wide.c_str()), c.box) << c.text;
    EXPECT_EQ(is_check_box_checked(wide.c_str()), c.checked) << c.text;
  }
  // The UTF-16 forms also take the ballot-box characters themselves.
  EXPECT_EQ(is_check_box(u"\u2610"), 1);
  EXPECT_EQ(is_check_box_checked(u"\u2610"), 0);
  EXPECT_EQ(is_check_box(u"\u2612"), 1);
  EXPECT_EQ(is_check_box_checked(u"\u2611"), 1);
  // Two box characters in a row are not a check box.
  EXPECT_EQ(is_check_box(u"\u2610\u2610"), 0);
  EXPECT_EQ(is_check_box(static_cast<const char*>(nullptr)), 0);
}

// A match is 0 and a mismatch ERROR_SOFT, the reverse of the 1 and 0 used by the other tests here,
// so the result must not be used as a truth value. For "abcabd" against "*abd" the first try fails
// at 'c', and the star has to stretch to index 3 before the tail fits.
TEST(WordTests, WildcardMatch) {
  struct Case {
    const char* text;
    const char* pattern;
    int exact, no_case;
  } cases[] = {
      {"report.txt", "*.txt", 0, 0},
      {"report.txt", "r?port.*", 0, 0},
      {"report.txt", "*.TXT", ERROR_SOFT, 0},
      {"", "*", 0, 0},
      {"", "**", 0, 0},
      {"a", "", ERROR_SOFT, ERROR_SOFT},
      {"", "", 0, 0},
      {"", "?", ERROR_SOFT, ERROR_SOFT},  // '?' never matches the end
      {"ab", "a?", 0, 0},
      {"a", "a?", ERROR_SOFT, ERROR_SOFT},
      {"abcabd", "*abd", 0, 0},           // needs a retry after a false start
      {"mississippi", "m*iss*ppi", 0, 0},
      {"mississippi", "m*iss*x", ERROR_SOFT, ERROR_SOFT},
      {"a*b", "a*b", 0, 0},
      {"abc", "abc*", 0, 0},
      {"abc", "ab", ERROR_SOFT, ERROR_SOFT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_wild_match(c.text, c.pattern), c.exact) << c.text << " / " << c.pattern;
    EXPECT_EQ(is_wild_match_nc(c.text, c.pattern), c.no_case) << c.text << " / " << c.pattern;
  }
  // A null text does not match, not even against "*".
  EXPECT_EQ(is_wild_match(nullptr, "*"), ERROR_SOFT);
  EXPECT_EQ(is_wild_match("a", nullptr), ERROR_SOFT);
  EXPECT_EQ(is_wild_string("a?"), 1);
  EXPECT_EQ(is_wild_string("*"), 1);
  EXPECT_EQ(is_wild_string("abc"), 0);
}

TEST(WordTests, HostilePatternsStayQuick) {
  // Many stars before a failing tail would be exponential for a naive
  // recursive search; this must answer at once and without deep recursion.
  std::string text(5000, 'a');
  std::string pattern;
  // The pattern asks for 100000 letters 'a' and the text has 5000, so no way of sharing them out
  // among the stars can succeed.
  for (int i = 0; i < 100000; ++i) pattern += "*a";
  pattern += "b";
  EXPECT_EQ(is_wild_match(text.c_str(), pattern.c_str()), ERROR_SOFT);
  // Each star may match nothing, so a pattern far longer than the text still matches.
  std::string stars(200000, '*');
  EXPECT_EQ(is_wild_match(text.c_str(), stars.c_str()), 0);
}

// Patterns are separated by ';' or line ends, and the answer is 1 or 0, unlike is_wild_match. An
// empty pattern between two separators matches an empty text, but nothing is taken to follow a
// final separator: "a;;b" matches "" and "a;" does not.
TEST(WordTests, WildcardLists) {
  struct Case {
    const char* text;
    const char* patterns;
    int result;
  } cases[] = {
      {"a.htm", "*.txt;*.htm", 1},
      {"a.htm", "*.txt\r\n*.htm", 1},
      {"a.htm", "*.txt;;", 0},
      {"", "*.txt;;", 1},  // the empty pattern between the separators
      {"", "a;;b", 1},
      {"", "a;b", 0},
      {"", "a;", 0},
      {"a.htm", "", 0},
      {"b", "a;b;c", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(is_wild_list_match(c.text, c.patterns), c.result) << c.patterns;

  // An item of 256 characters makes the whole list fail, although "*.htm" before it matches the
  // text. With 255 the list works again.
  std::string list = "*.htm;" + std::string(256, '*');
  EXPECT_EQ(is_wild_list_match("a.htm", list.c_str()), 0);
  list = "*.htm;" + std::string(255, '*');
  EXPECT_EQ(is_wild_list_match("a.htm", list.c_str()), 1);
  EXPECT_EQ(is_wild_list_match(nullptr, "*"), 0);
  EXPECT_EQ(is_wild_list_match("a", nullptr), 0);
}
