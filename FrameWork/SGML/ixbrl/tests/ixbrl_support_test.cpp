// Proposing a transformation for a displayed value, kind by kind.
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// One row of the table: the inputs of a proposal and the code it must give. A code of 0 also means
// that the call itself must answer ERROR_EOD.
struct proposal_case {
  int kind;
  const char* text;  // UTF-8
  int option;
  uint32_t code;     // 0: no transformation
};

}  // namespace

TEST(IxbrlTransformationForData, ChainsByKind) {
  // The form of the text decides within a kind: for kind 9, "1,234.56", "1.234,5" and "1,234,56"
  // each give a different code. Blanks around a ballot box are ignored, but a word after it leaves
  // no proposal. Option 1 lets kind 9 accept numbers in words, which option 0 refuses. Some
  // literals are split after a byte escape because the next letter, such as the C of Carolina, is
  // a hex digit and would be read as part of the escape.
  const proposal_case cases[] = {
      {1, "anything", 0, 0x38000001},
      {2, "", 0, 0x38000002},
      {8, "x", 0, 0x38000089},
      {3, " \xE2\x98\x92 ", 0, 0x380000A4},
      {4, "\t\xE2\x98\x90\n", 0, 0x380000A5},
      {3, "\xE2\x98\x92 yes", 0, 0},
      {4, "\xE2\x98\x92 yes", 0, 0},
      {5, "12/31/2024", 0, 0x38000071},
      {5, "December 31, 2024", 0, 0x38000072},
      {5, "31 December 2024", 0, 0x38000063},
      {5, "December 31st", 0, 0x38000070},
      {5, "31 December", 0, 0x38000060},
      {5, "December 2024", 0, 0x38000075},
      {5, "2024 December", 0, 0x38000084},
      {5, "12/31", 0, 0x3800005E},
      {5, "2024-12-31", 0, 0x38000082},
      {5, "2024 fourth", 0, 0x380000A3},
      {5, "FY2024 Q4", 0, 0},
      {5, "someday", 0, 0},
      {6, "March 5th", 0, 0x38000070},
      {6, "03/05", 0, 0x3800006F},
      {6, "5 March", 0, 0x38000060},
      {6, "5 maj", 0, 0x3800005F},
      {7, "March 2024", 0, 0x38000075},
      {7, "03/2024", 0, 0x38000073},
      {7, "okt 2024", 0, 0x38000074},
      {9, "1,234.56", 0, 0x38000095},
      {9, "1 234", 0, 0x38000095},
      {9, "12 dollars 50", 0, 0x38000099},
      {9, "1.234,5", 0, 0x38000091},
      {9, "1,234,56", 0, 0x3800009A},
      {9, "twenty-one", 0, 0},
      {9, "twenty-one", 1, 0x380000A2},
      {9, "One Hundred Twenty-Three Thousand, Four Hundred and Fifty-Six", 1, 0x380000A2},
      {10, " \xE2\x80\x94 ", 0, 0x3800009B},
      {10, "-", 0, 0x3800009B},
      {10, "--", 0, 0},
      {14, "1.5", 0, 0x3800009C},
      {16, "-.5", 0, 0x3800009E},
      {18, "12", 0, 0x380000A0},
      {15, "1.5e3", 0, 0},
      {19, "three years, six months and ten days", 0, 0x380000A1},
      {19, "18 months", 0, 0x380000A1},
      {19, "soon", 0, 0},
      {20, "The Nasdaq Stock Market LLC", 0, 0x380000A6},
      {20, "Tokyo Stock Exchange", 0, 0},
      {21, "North\xC2\xA0" "Carolina", 0, 0x380000A7},
      {21, "Qu\xC3\xA9" "bec", 0, 0x380000A7},
      {21, "Quebec", 0, 0x380000A7},
      {21, "Bavaria", 0, 0},
      {22, "Germany", 0, 0x380000A8},
      {22, "Bolivia, Plurinational State of", 0, 0x380000A8},
      {22, "Atlantis", 0, 0},
      {23, "Ontario, Canada", 0, 0x380000A9},
      {23, "Virgin Islands, U.S.", 0, 0x380000A9},
      {24, "Non-accelerated Filer", 0, 0x380000AA},
      {24, "Large\xC2\xA0" "Accelerated Filer", 0, 0x380000AA},
      {11, "1", 0, 0},
      {12, "1", 0, 0},
      {13, "1", 0, 0},
      {99, "1", 0, 0},
      {-1, "1", 0, 0},
  };
  for (const proposal_case& c : cases) {
    // The starting value 7 is no expected code, so a row without a transformation passes only if
    // the call writes 0 itself.
    uint32_t code = 7;
    const int answer = ixbrl_support::get_transformation_for_data(c.text, c.kind, &code, c.option);
    EXPECT_EQ(answer, c.code ? 0 : ERROR_EOD) << c.kind << " '" << c.text << "'";
    EXPECT_EQ(code, c.code) << c.kind << " '" << c.text << "'";
  }
}

TEST(IxbrlTransformationForData, LongAndWideTexts) {
  uint32_t code = 0;
  const std::string long_text(512, '1');
  // 512 characters are refused although they are all digits; dropping one gives 511, which is
  // accepted.
  EXPECT_EQ(ixbrl_support::get_transformation_for_data(long_text.c_str(), 9, &code, 0), ERROR_EOD);
  EXPECT_EQ(ixbrl_support::get_transformation_for_data(long_text.substr(1).c_str(), 9, &code, 0), 0);
  // 511 characters of two bytes each are still under the limit.
  std::string wide_text;
  // Each round adds one character of two UTF-8 bytes, so the text ends up 1022 bytes long.
  for (int i = 0; i < 511; ++i) wide_text += "\xC3\xA9";
  EXPECT_EQ(ixbrl_support::get_transformation_for_data(wide_text.c_str(), 22, &code, 0), ERROR_EOD);
  // The UTF-16 overload must give the same code as UTF-8 text with comma-grouped digits.
  EXPECT_EQ(ixbrl_support::get_transformation_for_data(u"1,234", 9, &code, 0), 0);
  EXPECT_EQ(code, 0x38000095u);
  // The cast selects the char overload, since a bare nullptr would fit both pointer types.
  EXPECT_EQ(ixbrl_support::get_transformation_for_data(static_cast<const char*>(nullptr), 9, &code, 0), ERROR_EOD);
  // The code pointer may be null when a caller only needs to know whether a transformation exists.
  EXPECT_EQ(ixbrl_support::get_transformation_for_data(u"x", 1, nullptr, 0), 0);
}
