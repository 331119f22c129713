// End and start trimming: the white-space sets of each form, no-break
// spaces, space entities and attribute arrays.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_edit.h"

namespace {

// The char form drops FF, LF, CR and the blank from the end, which leaves 3 characters and one CR
// counted. The count covers removed characters and starts afresh in each call.
TEST(XStringTrim, EndTrimCountsCarriageReturns) {
  char text[] = "abc \r\n\f";
  // Starting at -1 shows that trim sets the count itself.
  int crs = -1;
  EXPECT_EQ(xString::trim(text, &crs), 3);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(crs, 1);

  // The UTF-16 form keeps FF, so nothing goes.
  char16_t wide[] = u"abc \r\n\f";
  EXPECT_EQ(xString::trim(wide, &crs), 7);
  EXPECT_EQ(std::u16string(wide), u"abc \r\n\f");
  EXPECT_EQ(crs, 0);

  char16_t wide_crs[] = u"x\r\r \t";
  EXPECT_EQ(xString::trim(wide_crs, &crs), 1);
  EXPECT_EQ(crs, 2);

  char all_space[] = " \t ";
  EXPECT_EQ(xString::trim(all_space), 0);
  EXPECT_STREQ(all_space, "");
  EXPECT_EQ(xString::trim(static_cast<char*>(nullptr), &crs), ERROR_SOFT);
}

// Measuring does not write to the text, and its set is smaller than that of the char trim: from
// the end it passes LF, CR and the blank at index 5, then meets the FF at index 4, so the size is
// 5.
TEST(XStringTrim, TrimmedSizeLeavesTheText) {
  const char text[] = "ab \t\f \r\n";
  EXPECT_EQ(xString::trim_get_trimmed_size(text), 5);  // stops at the FF
  // With a length of 3 just "ab " is seen, so one blank is left off.
  EXPECT_EQ(xString::trim_get_trimmed_size(text, 3), 2);
  EXPECT_EQ(xString::trim_get_trimmed_size(u"ab  "), 2);
  EXPECT_EQ(xString::trim_get_trimmed_size(static_cast<const char*>(nullptr)), 0);
  EXPECT_STREQ(text, "ab \t\f \r\n");
}

// The UTF-16 form treats the ends differently: a leading FF goes, a trailing one stays.
TEST(XStringTrim, PaddingBothEnds) {
  char16_t wide[] = u"\f x\f";
  EXPECT_EQ(xString::trim_padding(wide), 2);
  EXPECT_EQ(std::u16string(wide), u"x\f");
  // An empty text is an error here, whereas trim_padding_nb returns 0 for an empty UTF-16 text.
  char16_t empty[] = u"";
  EXPECT_EQ(xString::trim_padding(empty), ERROR_SOFT);
  EXPECT_EQ(xString::trim_padding(static_cast<char16_t*>(nullptr)), ERROR_SOFT);
}

// No-break spaces go from both ends as the byte 0xA0 or as the pair 0xC2 0xA0, mixed freely with
// blanks, but stay inside the text.
TEST(XStringTrim, NoBreakSpaces) {
  struct Case {
    const char* text;
    int result;
    const char* expected;
  } cases[] = {
      {"\xA0 a\xA0" "b \xC2\xA0\xA0", 3, "a\xA0" "b"},
      {"\xC2\xA0\xC2\xA0x", 1, "x"},
      {"x\xC2", 2, "x\xC2"},  // a lead byte alone is text
      {"\xA0\xA0", 0, ""},
      {"", ERROR_SOFT, ""},
  };
  for (const Case& c : cases) {
    char buffer[32];
    // The trim works in place, so each literal is copied to a writable buffer first.
    std::strcpy(buffer, c.text);
    EXPECT_EQ(xString::trim_padding_nb(buffer), c.result) << c.text;
    EXPECT_STREQ(buffer, c.expected);
  }
  char16_t wide[] = u"\u00A0 a\u00A0b\t\u00A0";
  EXPECT_EQ(xString::trim_padding_nb(wide), 3);
  EXPECT_EQ(std::u16string(wide), u"a\u00A0b");
  char16_t empty[] = u"";
  EXPECT_EQ(xString::trim_padding_nb(empty), 0);

  // This form takes no-break spaces alone, so the plain blank before them ends the trim.
  char trailing[] = "a \xA0\xA0";
  EXPECT_EQ(xString::trim_non_breaking_spaces(trailing), 2);
  EXPECT_STREQ(trailing, "a ");
  EXPECT_EQ(xString::trim_non_breaking_spaces(static_cast<char*>(nullptr)), ERROR_SOFT);
}

TEST(XStringTrim, SpaceEntities) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"&nbsp; x &#160;", "x"},
      {"&#XA0;\xC2\xA0 x&nbsp;&nbsp; \xA0", "x"},
      {"x &amp;", "x &amp;"},        // another entity ends the trim
      {"x;", "x;"},
      {"&nbsp", "&nbsp"},            // no semicolon, no entity
      {"&nbsp;", ""},
      {"abcdefghijklmnopqrstuvwxyz;", "abcdefghijklmnopqrstuvwxyz;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::strcpy(buffer, c.text);
    EXPECT_EQ(xString::trim_padding_nb_pcdata(buffer), static_cast<int>(std::strlen(c.expected))) << c.text;
    EXPECT_STREQ(buffer, c.expected);
  }
  // A length stops the entity inside the region.
  char part[] = "&nbsp;x&nbsp;";
  // The first 7 characters are "&nbsp;x". The result is terminated after the 'x', so the second
  // entity is cut off unread.
  EXPECT_EQ(xString::trim_padding_nb_pcdata(part, 7), 1);
  EXPECT_STREQ(part, "x");
  EXPECT_EQ(xString::trim_padding_nb_pcdata(nullptr), ERROR_SOFT);
}

// Trailing entries equal to 0x40000000 are dropped; one further bit, as in 0x40000001, keeps the
// entry. A count of 0 means that the array ends at its first 0 entry.
TEST(XStringTrim, AttributeArrays) {
  constexpr uint32_t blank = 0x40000000;
  struct Case {
    uint32_t entries[6];
    int count;
    int result;
  } cases[] = {
      {{7, 9, blank, blank, 0, 0}, 4, 2},
      {{7, blank, blank, 0, 0, 0}, 0, 1},     // runs to the first 0 entry
      {{blank, blank, blank, 0, 0, 0}, 3, 0}, // the first entry is blank too
      {{7, 0x40000001, blank, 0, 0, 0}, 3, 2},
      {{7, 0x80000000, 0, 0, 0, 0}, 2, 2},
      {{7, 0, blank, 0, 0, 0}, 3, 1},         // an empty entry goes once
  };
  // The loop variable is not const because trim takes a pointer to writable entries.
  for (Case& c : cases) EXPECT_EQ(xString::trim(c.entries, c.count), c.result) << c.count;
  EXPECT_EQ(xString::trim(static_cast<uint32_t*>(nullptr), 3), 0);
}

}  // namespace
