// Leader, nil, no-break space and rule tests over Windows-1252 and UTF-16
// text, as tables of texts and answers.
#include "FrameWork/Support/strings/xstring_leader.h"

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// Pairs a text with the answer of the one-argument tests for leaders, nil marks, no-break spaces
// and rules. The answer's meaning depends on the function: a length for leader fills and entities,
// otherwise 1 or 0. Narrow and UTF-16 forms are checked side by side because they do not accept
// quite the same characters.
struct text_case {
  const char* text;
  int expected;
};

TEST(Leader, FillFromTheStart) {
  // The result is the length covered, blanks included, or 0 for no leader. At least three dots are
  // needed, and an ellipsis weighs three. Two blanks between dots are allowed but three are not:
  // ".  .  ." gives 7 and ".   . ." gives 0.
  const text_case cases[] = {
      {"  ....", 6}, {". . . x", 6}, {".  .  .", 7}, {".   . .", 0}, {"..", 0},   {"x...", 0},
      {"...", 3},    {"\x85", 1},    {"\x85..x", 3}, {".\x85.", 3},  {"", 0},     {". .\t.", 0},
      {"...  ", 5},  {"...   x", 3}, {"..\x85 $", 4},
  };
  for (const text_case& c : cases) EXPECT_EQ(xString::is_leader_fill(c.text), c.expected) << c.text;
  EXPECT_EQ(xString::is_leader_fill(static_cast<const char*>(nullptr)), 0);
}

TEST(Leader, FillUtf16TakesTheHorizontalEllipsis) {
  EXPECT_EQ(xString::is_leader_fill(u"\u2026x"), 1);
  EXPECT_EQ(xString::is_leader_fill(u". \u2026 ."), 5);
  EXPECT_EQ(xString::is_leader_fill(u" \u0085."), 3);
  EXPECT_EQ(xString::is_leader_fill(u".."), 0);
}

TEST(Leader, BackFillWithWeight) {
  // The result is where the trailing leader begins, with the blank before it: index 5 in "Total
  // ...". A weight of 2 is enough here, while the forward test needs 3.
  struct {
    const char* text;
    int expected, weight;
  } cases[] = {
      {"Total ...", 5, 3}, {"Total .", ERROR_EOD, 1}, {"Total \x85", 5, 3}, {"a.. ", 1, 2},
      {"", ERROR_EOD, 0},  {"... . x", ERROR_EOD, 0},
  };
  for (const auto& c : cases) {
    // Starts at -1 to show that the weight is stored even when no leader is found.
    int weight = -1;
    EXPECT_EQ(xString::is_leader_back_fill(c.text, &weight), c.expected) << c.text;
    EXPECT_EQ(weight, c.weight) << c.text;
  }
  int weight = -1;
  // Two ellipses of three each make 6.
  EXPECT_EQ(xString::is_leader_back_fill(u"x \u2026\u0085", &weight), 1);
  EXPECT_EQ(weight, 6);
  EXPECT_EQ(xString::is_leader_back_fill("x ..", nullptr), 1);
}

TEST(Nil, DashesAlone) {
  // One to three hyphens or a single dash count. White space may lead but not follow. The narrow
  // form also takes the UTF-8 bytes of the en and em dash.
  const text_case cases[] = {
      {"  --", 1}, {"-- ", 0},  {"----", 0}, {"-", 1},          {"---", 1}, {"\x96", 1},
      {"\x97", 1}, {"\x97-", 0}, {"", 0},    {"\xE2\x80\x93", 1}, {"\t\xE2\x80\x94", 1}, {"\xE2\x80\x95", 0},
  };
  for (const text_case& c : cases) EXPECT_EQ(xString::is_nil(c.text), c.expected) << c.text;
  EXPECT_EQ(xString::is_nil(u" \u2014"), 1);
  EXPECT_EQ(xString::is_nil(u"---"), 1);
  EXPECT_EQ(xString::is_nil(u"----"), 0);
  EXPECT_EQ(xString::is_nil(u"\u2013 "), 0);
  EXPECT_EQ(xString::is_nil(static_cast<const char16_t*>(nullptr)), 0);
}

TEST(Nil, LedByACurrency) {
  // The currency is optional, but a "$" without a dash is no nil. An ordinary blank may not lead,
  // though a no-break space may.
  const text_case cases[] = {
      {"$ -", 1},   {"US$--", 1},  {" $-", 0},        {"\xA0-", 1},  {"\x80\xA0 \x97", 1}, {"$", 0},
      {"$ - ", 0},  {"XYZ$-", 0},  {"CAD$ ---", 1},   {"--", 1},    {"$$-", 0},            {"", 0},
  };
  for (const text_case& c : cases) EXPECT_EQ(xString::is_nil_currency(c.text), c.expected) << c.text;
  EXPECT_EQ(xString::is_nil_currency(u"\u20AC \u2013"), 1);
  EXPECT_EQ(xString::is_nil_currency(u"\u00A0-"), 0);  // the UTF-16 form skips no no-break space
  EXPECT_EQ(xString::is_nil_currency(u" $-"), 0);
  EXPECT_EQ(xString::is_nil_currency(static_cast<const char*>(nullptr)), 0);
}

TEST(Nil, Pcdata) {
  // Entity names are matched with case, and blanks around the entity are refused.
  const text_case cases[] = {
      {"&mdash;", 1}, {"&MDASH;", 0}, {"&#x2013;", 1}, {" &ndash;", 0}, {"--", 1}, {"&#8212; ", 0},
  };
  for (const text_case& c : cases) EXPECT_EQ(xString::is_nil_pcdata(c.text), c.expected) << c.text;
}

TEST(NonBreakingSpace, CharactersAndEntities) {
  EXPECT_EQ(xString::is_non_breaking_space("\xA0\xA0"), 1);
  EXPECT_EQ(xString::is_non_breaking_space("\xA0 "), 0);
  EXPECT_EQ(xString::is_non_breaking_space(""), 0);
  EXPECT_EQ(xString::is_non_breaking_space(u"\u00A0"), 1);

  // Ordinary blanks may surround the entities, but at least one entity must be present.
  const text_case pcdata[] = {
      {" &nbsp; &#160; ", 1}, {"   ", 0}, {"&NBSP;", 0}, {"&nbsp;x", 0}, {"&nbsp", 0}, {"", 0},
  };
  for (const text_case& c : pcdata) EXPECT_EQ(xString::is_non_breaking_space_pcdata(c.text), c.expected) << c.text;

  // The result is the entity's length from "&" through ";", so "&nbsp;" gives 6 and text after it
  // is not counted.
  const text_case entity[] = {
      {"&#X202F;x", 8},  {"&ThinSpace;", 11}, {"&thinspace;", 0}, {"&nbsp", 0},
      {"&nbsp;", 6},     {"nbsp;", 0},        {"&NegativeVeryThinSpace;", 23},
      {"&NegativeVeryThinSpaceX;", 0},        {"&;", 0},
  };
  for (const text_case& c : entity) EXPECT_EQ(xString::is_non_breaking_space_entity(c.text), c.expected) << c.text;

  // In UTF-8 the character is the pair C2 A0; the Windows-1252 byte A0 alone does not match.
  EXPECT_EQ(xString::is_non_breaking_space_utf("\xC2\xA0x"), 2);
  EXPECT_EQ(xString::is_non_breaking_space_utf("\xA0"), 0);
}

TEST(Draw, RepeatedRuleCharacter) {
  // One rule character must fill the whole text, so a mixture or a trailing blank fails.
  const text_case cases[] = {
      {"=====", 1}, {"-", 1}, {"=-=", 0}, {"", 0}, {"\x97\x97", 1}, {"|||", 0}, {"__ ", 0},
  };
  for (const text_case& c : cases) EXPECT_EQ(xString::is_draw(c.text), c.expected) << c.text;
}

}  // namespace
