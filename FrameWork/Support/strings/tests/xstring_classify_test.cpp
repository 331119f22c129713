// Token classification: item types of cells and words, list-item markers
// and the parts of number texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/strings/xstring.h"

namespace {

TEST(GetItemType, NumbersRulersNilsAndLeaders) {
  struct {
    const char* token;
    uint32_t code;
  } cases[] = {
      {"", 0},
      {"1,234.56", WT_TYPE_NUMBER | WT_NUMBER_FORMATTED | 8},
      {"(1,234)", WT_TYPE_NUMBER | WT_NUMBER_FORMATTED | WT_NUMBER_NEGATIVE | WT_NUMBER_IN_HOLE | 6},
      {"(1,234", WT_TYPE_NUMBER | WT_NUMBER_FORMATTED | WT_NUMBER_NEGATIVE | WT_NUMBER_IN_HOLE |
                     WT_NUMBER_IN_HOLE_ERROR | WT_NUMBER_BAD_FORMAT | 6},
      {"1999", WT_TYPE_NUMBER | WT_NUMBER_YEAR | 4},
      {"2100", WT_TYPE_NUMBER | 4},
      {"12,", WT_TYPE_NUMBER_SERIAL | WT_NUMBER_DAY | 2},
      {"32,", WT_TYPE_NUMBER_SERIAL | 3},
      {"12%", WT_TYPE_NUMBER | WT_NUMBER_PERCENT | 2},
      {"$12", WT_TYPE_NUMBER | WT_NUMBER_CURRENCY | 3},
      {"-5", WT_TYPE_NUMBER | WT_NUMBER_NEGATIVE | 2},
      {"--5", WT_TYPE_NUMBER | WT_NUMBER_NEGATIVE | WT_NUMBER_BAD_FORMAT | 3},
      {"12*", WT_TYPE_NUMBER | WT_NUMBER_FOOTNOTE | 2},
      {"3.", WT_TYPE_NUMBER_SERIAL | 2},
      {"=====", WT_TYPE_RULER | WT_RULER_TOTAL | '='},
      {"---", WT_TYPE_RULER | WT_RULER_SUBTOTAL | WT_RULER_DASH | '-'},
      {"____", WT_TYPE_RULER | WT_RULER_SUBTOTAL | '_'},
      {"==", WT_TYPE_RULER},
      {"-", WT_TYPE_NIL},
      {"--", WT_TYPE_NIL},
      {"\x97", WT_TYPE_NIL},
      {"-*", WT_TYPE_NIL},
      {"$-", WT_TYPE_NIL | WT_NUMBER_CURRENCY},
      {"$\x96", WT_TYPE_NIL | WT_NUMBER_CURRENCY},
      {"......", WT_TYPE_LEADER | 6},
      {"$", WT_TYPE_CURRENCY_LEADER},
      {"12/31/2024", WT_TYPE_DATE},
      {"9:30", WT_TYPE_DATE | WT_DATE_TIME_ONLY},
  };
  for (const auto& c : cases) EXPECT_EQ(xString::get_item_type(c.token), c.code) << c.token;
}

TEST(GetItemType, WordsAndUnknownMixtures) {
  struct {
    const char* token;
    uint32_t code;
  } cases[] = {
      {"Dr.", WT_TYPE_WORD | WT_WORD_INITIAL | WT_WORD_HONORIFIC | WT_WORD_TRAIL_PUNCTUATION | '.'},
      {"january", WT_TYPE_WORD | WT_WORD_LOWER},
      {"January", WT_TYPE_WORD | WT_WORD_INITIAL | WT_WORD_DATE_MONTH},
      {"FRI", WT_TYPE_WORD | WT_WORD_UPPER | WT_WORD_DATE_DAY},
      {"McDonald", WT_TYPE_WORD},
      {"well-known", WT_TYPE_WORD | WT_WORD_LOWER},
      {"(see", WT_TYPE_WORD | WT_WORD_LOWER | WT_WORD_IN_HOLE},
      {"\"Why?\"", WT_TYPE_WORD | WT_WORD_INITIAL | WT_WORD_QUOTED | WT_WORD_TRAIL_PUNCTUATION | '?'},
      {"yes;", WT_TYPE_WORD | WT_WORD_LOWER | ';'},
      {"Total.....", WT_TYPE_WORD | WT_WORD_INITIAL | WT_WORD_TRAIL_PUNCTUATION | '.' | WT_WORD_LEADER_TRAIL},
      {"a b", 2 | (1u << 28)},
      {"ab12!x", 3 | (2u << 4) | (1u << 10)},
  };
  for (const auto& c : cases) EXPECT_EQ(xString::get_item_type(c.token), c.code) << c.token;
}

// One token for each kind of character the count tells apart, mostly
// between a letter and a digit so that the packed counts of an unknown
// token show which count it went to.
TEST(GetItemType, EachCharacterKindCountsApart) {
  struct {
    const char* token;
    uint32_t code;
  } cases[] = {
      {"a,1b", 0x40020000u},
      {"a.1b", 0x40020000u},
      {"1,5;", 0x40030003u},
      {"1.5:", 0x40030003u},
      {"ab\x85" "c1!", 0x04000413u},
      {"ab!c1?", 0x00000813u},
      {"a\x22" "1!", 0x00100411u},
      {"a\x91" "1!", 0x00100411u},
      {"a-1!", 0x01000411u},
      {"a=1!", 0x01000411u},
      {"a_1!", 0x01000411u},
      {"a\x96" "1!", 0x01000411u},
      {"a*1!", 0x00400411u},
      {"a\x86" "1!", 0x00400411u},
      {"a(1!", 0x00004411u},
      {"a[1]!", 0x00000411u},
      {"a/1!", 0x00000411u},
      {"a%1!", 0x00000411u},
      {"a@1!", 0x10000411u},
      {"a$1!", 0x00000511u},
      {"a\x80" "1!", 0x00000511u},
      {"\xE9" "\xC9" "1!", 0x00000412u},
      {"zZ1!", 0x00000412u},
      {"1,234.5", 0x00320007u},
      {"12.5%", 0x10020004u},
      {"well-known", 0x00110000u},
      {"(note)", 0x02110000u},
      {"[x]", 0x02110000u},
      {"\x22" "Quoted.\x22" "", 0x01B1002Eu},
      {"\xE9" "t\xE9" "", 0x00010000u},
      {"AB-CD", 0x00210000u},
      {"a/b", 0x00110000u},
      {"x@y", 0x10000002u},
      {"-5", 0x01020002u},
      {"$12", 0x08020003u},
      {"...", 0x00040003u},
      {"1/2/2006", 0x00080000u},
      {"01.02.2006", 0x00080000u},
      {"01,02,2006", 0x0032000Au},
      {"12:30", 0x02080000u},
      {"(12)", 0x03020003u},
      {"abc:", 0x0091003Au},
  };
  for (const auto& c : cases) EXPECT_EQ(xString::get_item_type(c.token), c.code) << c.token;
}

// A hyphenated word reads as a word only while its letters and hyphens add
// up to its length: long ones count every character however long they are.
TEST(GetItemType, LongHyphenatedWordsCountEveryCharacter) {
  for (int length : {100, 254, 255, 256, 300, 511, 600, 5000}) {
    std::string word;
    while (static_cast<int>(word.size()) < length) word += "ab-";
    word += "cd";
    EXPECT_EQ(xString::get_item_type(word.c_str()), WT_TYPE_WORD | WT_WORD_LOWER) << length;
  }
}

TEST(GetListType, MarkersInBothWidths) {
  struct {
    const char* text;
    const char16_t* wide;
    uint32_t code;
  } cases[] = {
      {"3.", u"3.", LT_TYPE_ARABIC | LT_FORMAT_PERIOD_TRAIL | 3},
      {"(b)", u"(b)", LT_TYPE_LOWER_ALPHA | LT_FORMAT_IN_HOLE | 2},
      {"iv)", u"iv)", LT_TYPE_LOWER_ROMAN | LT_FORMAT_PAREN_TRAIL | 4},
      {"[XII]", u"[XII]", LT_TYPE_UPPER_ROMAN | LT_FORMAT_IN_BRACKET | 12},
      {"[x]", u"[x]", LT_TYPE_CHECKBOX | 1},
      {"(_)", u"(_)", LT_TYPE_CHECKBOX},
      {"1.2.3", u"1.2.3", LT_TYPE_COMPOSITE},
      {"(1.a)", u"(1.a)", LT_TYPE_COMPOSITE | LT_FORMAT_IN_HOLE},
      {"I", u"I", LT_TYPE_AMBIGUOUS_I | 1},
      {"B.", u"B.", LT_TYPE_UPPER_ALPHA | LT_FORMAT_PERIOD_TRAIL | 2},
      {"-7-", u"-7-", LT_TYPE_ARABIC | LT_FORMAT_WINGS | 7},
      {"{300}", u"{300}", LT_TYPE_ARABIC | LT_FORMAT_IN_BRACE | 255},
      {"***", u"***", LT_TYPE_BULLET | '*'},
      {"*-", u"*-", 0},
      {"", u"", 0},
      {"(a", u"(a", 0},
      {"abc", u"abc", 0},
      {"1,", u"1,", 0},
      {"Q&A", u"Q&A", 0},
      {"123456789012345678901", u"123456789012345678901", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xString::get_list_type(c.text), c.code) << c.text;
    EXPECT_EQ(xString::get_list_type(c.wide), c.code) << c.text;
  }
}

TEST(GetListType, WidthDifferences) {
  // Bullets by their own values in each width.
  EXPECT_EQ(xString::get_list_type("\x95\x95"), LT_TYPE_BULLET | 0x95);
  EXPECT_EQ(xString::get_list_type(u"\u2022\u2022"), LT_TYPE_BULLET | 0x22);
  EXPECT_EQ(xString::get_list_type(u"\x95"), 0u);
  // A capital followed by a small letter is a marker only in 16-bit text.
  EXPECT_EQ(xString::get_list_type("Ab"), 0u);
  EXPECT_NE(xString::get_list_type(u"Ab"), 0u);
  EXPECT_EQ(xString::get_list_type(static_cast<const char*>(nullptr)), 0u);
}

TEST(GetNumericType, SplitsCurrencyNumberAndTrailer) {
  struct {
    const char* text;
    uint32_t code;
    const char* currency;
    const char* number;
    const char* trailer;
    uint32_t trailer_length;
  } cases[] = {
      {"$(12.50)abc", WT_NUMBER_CURRENCY | WT_NUMBER_IN_HOLE | WT_NUMBER_FOOTNOTE, "$", "(12.50)", "abc", 4},
      {"1,234", 0, "", "1,234", "", 0},
      {"-5%", WT_NUMBER_NEGATIVE | WT_NUMBER_FOOTNOTE, "", "-5", "%", 1},
      {"(note)", WT_NUMBER_FOOTNOTE, "", "", "(note)", 6},
      {"(12", WT_NUMBER_IN_HOLE | WT_NUMBER_BAD_FORMAT, "", "(12", "", 1},
      {"12)", WT_NUMBER_BAD_FORMAT, "", "12)", "", 0},
      {"\xA3" "7", WT_NUMBER_CURRENCY, "\xA3", "7", "", 0},
  };
  for (const auto& c : cases) {
    numeric_field_s f;
    std::memset(&f, 0x55, sizeof f);
    EXPECT_EQ(xString::get_numeric_type(c.text, &f), c.code) << c.text;
    EXPECT_EQ(f.type, c.code);
    EXPECT_STREQ(f.currency, c.currency) << c.text;
    EXPECT_EQ(f.currency_length, std::strlen(c.currency));
    EXPECT_STREQ(f.number, c.number) << c.text;
    EXPECT_EQ(f.number_length, std::strlen(c.number));
    EXPECT_STREQ(f.trailer, c.trailer) << c.text;
    EXPECT_EQ(f.trailer_length, c.trailer_length) << c.text;
  }
  std::string digits(63, '1');
  numeric_field_s f;
  EXPECT_EQ(xString::get_numeric_type(digits.c_str(), &f), WT_NUMBER_BAD_FORMAT);
  EXPECT_STREQ(f.number, "");
  EXPECT_EQ(xString::get_numeric_type(("1 " + digits).c_str(), nullptr), WT_NUMBER_FOOTNOTE | WT_NUMBER_BAD_FORMAT);
}

}  // namespace
