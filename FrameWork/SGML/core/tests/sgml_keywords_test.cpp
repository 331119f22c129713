// Keyword lookup and writing: CSS mode with global keywords and
// "!important", attribute reading lists by element, place holders, and the
// letter case of written keywords.
#include <gtest/gtest.h>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The leading hex digit tells the kind of token: 7 for these properties, 3 for the attribute, 1
// for the elements.
constexpr uint32_t azimuth = 0x70000010u, background_repeat = 0x7000001Au, font_weight = 0x70000082u;
constexpr uint32_t align_attribute = 0x3000006Au, image = 0x1000003Cu, table_element = 0x1000006Du;

TEST(SgmlKeywords, CssLookup) {
  const char* const* list = sgml_element::get_css_keyword_list(azimuth);
  ASSERT_NE(list, nullptr);
  struct lookup_case { const char* text; uint32_t mode; int result; };
  // A match returns the keyword's ordinal, with 0x04000000 or'ed in when "!important" follows.
  // Letter case, leading and trailing blanks and the blank before "!" make no difference, but
  // leftover text such as "foo" or a cut-off "!importan" fails the whole lookup.
  const lookup_case cases[] = {
      {"Center-Left", 1, 4},
      {"  center-left  ", 1, 4},
      {"inherit !important", 1, 250 | 0x04000000},
      {"inherit!IMPORTANT", 1, 250 | 0x04000000},
      {"inherit !importan", 1, ERROR_EOD},
      {"inherit foo", 1, ERROR_EOD},
      {"unset", 1, 242},
      {"revert", 1, 240},
      {"inherit", 0, ERROR_EOD},  // the global keywords belong to CSS only
      {"", 1, ERROR_EOD},
  };
  for (const lookup_case& c : cases) EXPECT_EQ(sgml_element::keyword_to_ordinal(list, c.text, c.mode), c.result) << c.text;
  // Mode 2 keeps blanks inside a keyword (Grid-Auto-Flow's "Column Dense").
  const char* const* flow = sgml_element::get_css_keyword_list(0x70000089u);
  ASSERT_NE(flow, nullptr);
  // Mode 3 joins bits 1 and 2, so the inner blank is kept and "!important" is still split off.
  EXPECT_EQ(sgml_element::keyword_to_ordinal(flow, "column dense !important", 3), 2 | 0x04000000);
  // Without bit 2 the same keyword is refused, as "inherit foo" is above.
  EXPECT_EQ(sgml_element::keyword_to_ordinal(flow, "column dense", 1), ERROR_EOD);
}

TEST(SgmlKeywords, AttributeReadingListsDependOnTheElement) {
  // One list token gives different lists: "middle" is 7 on an image and absent on a table.
  const char* const* on_image = sgml_element::get_attribute_reading_list(0x500000C9u, image);
  const char* const* on_table = sgml_element::get_attribute_reading_list(0x500000C9u, table_element);
  EXPECT_EQ(sgml_element::keyword_to_ordinal(on_image, "MIDDLE", 0), 7);
  EXPECT_EQ(sgml_element::keyword_to_ordinal(on_table, "middle", 0), ERROR_EOD);
  EXPECT_EQ(sgml_element::keyword_to_ordinal(on_table, "center", 0), 3);
  EXPECT_EQ(sgml_element::keyword_to_ordinal(on_image, ">void<", 0), ERROR_EOD) << "place holders never match";
}

TEST(SgmlKeywords, Writing) {
  struct write_case { uint32_t token; uint32_t word; const char* text; int rc; };
  // The low byte of a word is the ordinal the lookup returns, so 4 is Center-Left both ways.
  // 0x3C0000F8 is 0x380000F8 with the 0x04000000 bit added, which writes " !important".
  const write_case cases[] = {
      {azimuth, 0x38000004u, "Center-Left", 0},
      {azimuth, 0x380000F8u, "Auto", 0},
      {azimuth, 0x3C0000F8u, "Auto !important", 0},
      {font_weight, 0x3800000Eu, "900", 0},
      {background_repeat, 0x38000004u, "Repeat-Y", 0},
      {background_repeat, 0x38000005u, "", ERROR_SOFT},  // Round stands in the list but is refused
      {azimuth, 0x38000013u, "", ERROR_SOFT},
      {0x70000FFFu, 0x38000001u, "", ERROR_SOFT},
      {align_attribute, 0x38000007u, "middle", 0},
      {0x30000153u, 0x38000011u, "i", 0},  // TYPE: OL numbering
      {0x30000153u, 0x38000016u, "", ERROR_SOFT},
  };
  for (const write_case& c : cases) {
    // Filled beforehand so that a refused word must empty the buffer; text left untouched would
    // fail the comparison with "".
    char text[256] = "stale";
    EXPECT_EQ(sgml_element::ordinal_to_keyword(c.token, c.word, text, nullptr), c.rc) << std::hex << c.token;
    EXPECT_STREQ(text, c.text);
  }
}

TEST(SgmlKeywords, WrittenInTheDtdsCase) {
  dtd d;
  sgml_element e(&d);
  char text[256];
  // Set after the element was bound to the DTD, so the flags have to be read at each call and not
  // when the element is made.
  d.dtd_flags = 0x00;  // tags upper, properties lower
  ASSERT_EQ(sgml_element::create_keyword_css(azimuth, 0x3C000004u, text, &e), 0);
  EXPECT_STREQ(text, "center-left !important");
  ASSERT_EQ(sgml_element::create_keyword_attribute(align_attribute, 0x38000007u, text, &e), 0);
  EXPECT_STREQ(text, "MIDDLE");
  // Both keywords now come out as ordinal_to_keyword writes them.
  d.dtd_flags = 0x21;
  ASSERT_EQ(sgml_element::create_keyword_css(azimuth, 0x38000004u, text, &e), 0);
  EXPECT_STREQ(text, "Center-Left");
  ASSERT_EQ(sgml_element::create_keyword_attribute(align_attribute, 0x38000007u, text, &e), 0);
  EXPECT_STREQ(text, "middle");
}

}  // namespace
