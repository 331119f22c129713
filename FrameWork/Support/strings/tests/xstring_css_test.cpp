// CSS string helpers: appending declarations within a size, reading a
// declaration list into the simple style record, and border values.
#include "FrameWork/Support/strings/xstring_css.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

using namespace xString;

// Measures are held in hundredths of a point or pixel, so PT_PT | 400 is written as "4pt". The ";
// " comes only before a declaration that follows another. When a length pointer is given, it holds
// the length of the whole text after the call: 9, then 9 + 2 + 4 = 15. Size 0 sets no limit.
TEST(CssSetParameter, AppendsWithSeparator) {
  char style[64] = "color: red";
  EXPECT_EQ(css_set_parameter("padding-bottom", PT_PT | 400, style, nullptr, 0), 0);
  EXPECT_STREQ(style, "color: red; padding-bottom: 4pt");

  char empty[64] = "";
  int length = 0;
  EXPECT_EQ(css_set_parameter("margin", "0", empty, &length, 0), 0);
  EXPECT_STREQ(empty, "margin: 0");
  EXPECT_EQ(length, 9);
  EXPECT_EQ(css_set_parameter("x", "1", empty, &length, sizeof empty), 0);
  EXPECT_STREQ(empty, "margin: 0; x: 1");
  EXPECT_EQ(length, 15);
}

// Separator, name, ": " and value are each appended whole or not at all, and what fitted before
// stays. A piece goes in while the length plus the piece is below the size: with "ab: " written
// and size 7, 4 + 3 is not below 7, so "xyz" is left out.
TEST(CssSetParameter, OverflowKeepsWhatFitted) {
  struct Case {
    const char* start;
    int size;
    int result;
    const char* kept;
  } cases[] = {
      {"", 8, 0, "ab: xyz"},              // seven characters and the NUL
      {"", 7, ERROR_OVERFLOW, "ab: "},    // the value does not fit
      {"", 3, ERROR_OVERFLOW, "ab"},      // nor ": "
      {"", 2, ERROR_OVERFLOW, ""},        // nor the name
      {"a", 4, ERROR_OVERFLOW, "a"},      // "; " needs length + 3 < size
      {"a", 5, ERROR_OVERFLOW, "a; "},
  };
  for (const Case& c : cases) {
    char style[32];
    std::strcpy(style, c.start);
    EXPECT_EQ(css_set_parameter("ab", "xyz", style, nullptr, c.size), c.result) << c.size;
    EXPECT_STREQ(style, c.kept) << c.size;
  }
}

// The name may not be the style buffer itself, since appending would change the name while it is
// read; this also raises a box. A value that can't be converted is found before anything is
// appended, so "a" stays without a separator.
TEST(CssSetParameter, RefusesItsOwnBufferAndPassesConversionFailures) {
  box_counter boxes;
  char style[32] = "a";
  EXPECT_EQ(css_set_parameter(style, "1", style, nullptr, 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(css_set_parameter("x", PT_ERROR | 0x00400000, style, nullptr, 0), ERROR_SOFT);
  EXPECT_EQ(css_set_parameter("x", PT_KEYWORD | 1, style, nullptr, 0), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_STREQ(style, "a");
}

// Names match in either letter case, with blanks and line breaks around them, and empty
// declarations are skipped.
TEST(CssProperties, FillsTheRecord) {
  css_simple_s record;
  char messages[256] = "old";
  EXPECT_EQ(css_properties_to_structure(
                "COLOR: #f00; Font-Weight: bold\r\n font-style: ITALIC;;font-size : 12pt ;"
                "text-align: center; text-decoration: underline overline; vertical-align: -2px;"
                "margin-left: 1in; font-family: Times New Roman  ; background-color: rgb(0, 128, 255);"
                "border-top: black solid thin; border-left: #00f 1px thick; color: transparent; padding-top:",
                &record, messages),
            0);
  // A run without failures empties the message buffer, so old text doesn't remain.
  EXPECT_STREQ(messages, "");
  // Colours keep red in the low byte and blue in the third, so #f00 is 0x0000FF. The later "color:
  // transparent" is accepted but leaves this value standing.
  EXPECT_EQ(record.color, 0x000000FFu);
  EXPECT_EQ(record.bold, 1);
  EXPECT_EQ(record.italic, 1);
  EXPECT_EQ(record.font_size, PT_PT | 1200);
  EXPECT_EQ(record.text_align, PT_KEYWORD | 3);
  EXPECT_EQ(record.text_decoration, PT_KEYWORD | 5);
  // The negative value is masked so that its sign bits don't spill into the unit bits: -2px is
  // -200 within PT_VALUE_MASK.
  EXPECT_EQ(record.vertical_align, PT_PX | (static_cast<uint32_t>(-200) & PT_VALUE_MASK));
  // Inches are held in ten-thousandths, unlike points and pixels.
  EXPECT_EQ(record.margin_left, PT_IN | 10000);
  EXPECT_STREQ(record.font_family, "Times New Roman");
  EXPECT_EQ(record.background_color, 0x00FF8000u);
  EXPECT_EQ(record.border_top.color, 0u);
  // The second word of a border goes here, as a style keyword in border-top or as a measure in
  // border-left. The third word has its own field.
  EXPECT_EQ(record.border_top.width_or_style, PT_KEYWORD | 5);
  EXPECT_EQ(record.border_top.width_keyword, PT_KEYWORD | 2);
  EXPECT_EQ(record.border_left.color, 0x00FF0000u);
  EXPECT_EQ(record.border_left.width_or_style, PT_PX | 100);
  EXPECT_EQ(record.border_left.width_keyword, PT_KEYWORD | 4);
  EXPECT_EQ(record.padding_top, PT_IMPLIED);  // empty value skipped
  // Properties the text doesn't name end at their null colour or PT_IMPLIED.
  EXPECT_EQ(record.border_right.color, PT_NULL_COLOR);
  EXPECT_EQ(record.margin_top, PT_IMPLIED);
}

// A failed declaration adds a message and the scan goes on, with ERROR_SYNTAX returned at the end.
// Messages show the name in lower case and the value as written. A bad colour gives two entries,
// one from reading the colour and one for the property. "bold" without a colon adds none.
TEST(CssProperties, ReportsFailuresAndGoesOn) {
  struct Case {
    const char* declarations;
    const char* messages;
  } cases[] = {
      {"color: nosuchcolour", "'color' color syntax, 'color' nosuchcolour"},
      {"width: 3pt", "'width' unknown property"},
      {"font-weight: 700; text-align: -@implied@-", "'font-weight' 700, 'text-align' -@implied@-"},
      {"background-color: transparent", "'background-color' transparent"},
      {"border-top: 1px solid black", "'border-top' 1px solid black"},
      {"MARGIN-TOP: auto; bold", "'margin-top' auto"},
      {"color: #12", "'color' color syntax, 'color' #12"},
  };
  for (const Case& c : cases) {
    css_simple_s record;
    char messages[256];
    EXPECT_EQ(css_properties_to_structure(c.declarations, &record, messages), ERROR_SYNTAX) << c.declarations;
    EXPECT_STREQ(messages, c.messages) << c.declarations;
  }
  css_simple_s record;
  // Without a message buffer the failure still shows in the result, and the good declaration
  // before it is stored.
  EXPECT_EQ(css_properties_to_structure("font-size: 3pt; width: 1", &record, nullptr), ERROR_SYNTAX);
  EXPECT_EQ(record.font_size, PT_PT | 300);
}

TEST(CssProperties, LongTextsAreCutOrEndTheScan) {
  css_simple_s record;
  char messages[256];
  std::string family = "font-family: " + std::string(130, 'f');
  EXPECT_EQ(css_properties_to_structure(family.c_str(), &record, messages), ERROR_SYNTAX);
  // The name is cut to 125 characters and reported as a failure, while the message quotes it at
  // full length.
  EXPECT_EQ(std::strlen(record.font_family), 125u);
  EXPECT_STREQ(messages, ("'font-family' " + std::string(130, 'f')).c_str());

  std::string long_value = "font-size: 2pt; text-indent: " + std::string(256, '1') + "; font-weight: 900";
  // A value of 256 characters ends the scan without an error: the font size read before it stays,
  // and the text indent isn't set.
  EXPECT_EQ(css_properties_to_structure(long_value.c_str(), &record, messages), 0);
  EXPECT_EQ(record.font_size, PT_PT | 200);
  EXPECT_EQ(record.text_indent, PT_IMPLIED);

  // Messages stop once the list would pass 255 characters; errors still count.
  std::string many;
  // Thirty messages of at least 22 characters, with their separators, come to far more than 255.
  for (int i = 0; i < 30; ++i) many += "zz" + std::to_string(i) + ": 1;";
  EXPECT_EQ(css_properties_to_structure(many.c_str(), &record, messages), ERROR_SYNTAX);
  EXPECT_LT(std::strlen(messages), 256u);
  EXPECT_EQ(std::strncmp(messages, "'zz0' unknown property, 'zz1'", 29), 0);
}

// The three words have a fixed order: colour, style or width, width keyword. So "1px solid black"
// fails at its first word. A missing word gives ERROR_SYNTAX, an unknown keyword ERROR_EOD. The
// codes in hex are above INT_MAX, so they are cast to compare with the int result.
TEST(CssBorder, WordsInPlace) {
  struct Case {
    const char* text;
    int result;
  } cases[] = {
      {"black solid thin", 0},
      {"black 1px thin", 0},
      {"1px solid black", static_cast<int>(0x80400000u)},  // colour reader's failure
      {"nosuch solid thin", static_cast<int>(0x81800000u)},
      {"black solid", ERROR_SYNTAX},
      {"", ERROR_SYNTAX},
      {"black wavy thin", ERROR_EOD},
      {"black solid -@implied@-", ERROR_SYNTAX},
      {"black solid huge", ERROR_EOD},
      {"black 1qq thin", static_cast<int>(0x82C00000u)},
  };
  for (const Case& c : cases) {
    css_s_border_s border;
    EXPECT_EQ(css_to_border_style(c.text, &border), c.result) << c.text;
  }
  // A word past 62 characters goes on as the next word.
  css_s_border_s border;
  std::string text = "black " + std::string(62, 'x') + "solid thin";
  EXPECT_EQ(css_to_border_style(text.c_str(), &border), ERROR_EOD);
}
