// Font families and sizes conformed, anchor names and link ends repaired,
// and Word tab stops read, extended and walked.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

// Calls the font, link and tab stop helpers one at a time, without converting a document. Sizes
// and positions are single words with the unit in the high bits and the amount below: points count
// in hundredths, so HTH_PT_W | 2400 is 24pt, and inches in ten-thousandths, so HTH_IN_W | 10000 is
// 1in. Tab stop lists are plain arrays that translate_tab_stops fills,
// tab_stops_add_default_position extends and the others walk up to an entry whose kind is zero.
constexpr uint32_t HTH_PT_W = 0x80000000u, HTH_IN_W = 0x68000000u;

TEST(HthFonts, SizesOntoStandardSizesAndTheRanges) {
  html_to_html converter;
  translate_options::set_hth_defaults(&converter.options);
  struct size_case {
    uint32_t in;
    int range;
    uint32_t out;
    int changed;
  };
  // A zero size becomes 1pt whatever its unit. With the range flag on, sizes drop to a standard
  // one: 11pt to 10, 13 to 12, 20 to 18 and 30 to 24. The return value tells whether the size was
  // changed, so 11pt without the flag gives 0.
  const size_case cases[] = {
      {0x38000006u, 0, HTH_PT_W | 2400, 1},  // x-large
      {0x38000001u, 0, HTH_PT_W | 750, 1},   // xx-small
      {HTH_PT_W | 0, 0, HTH_PT_W | 100, 1},        // 0pt
      {HTH_IN_W | 0, 0, HTH_PT_W | 100, 1},        // 0in
      {HTH_PT_W | 1100, 0, HTH_PT_W | 1100, 0},    // no ranges asked
      {HTH_PT_W | 1100, 1, HTH_PT_W | 1000, 1},    {HTH_PT_W | 1300, 1, HTH_PT_W | 1200, 1},
      {HTH_PT_W | 2000, 1, HTH_PT_W | 1800, 1},    {HTH_PT_W | 3000, 1, HTH_PT_W | 2400, 1},
  };
  for (const size_case& c : cases) {
    converter.options.font_size_range_flag = c.range;
    uint32_t size = c.in;
    EXPECT_EQ(converter.conform_font_size(&size), c.changed) << std::hex << c.in;
    EXPECT_EQ(size, c.out) << std::hex << c.in;
  }
}

TEST(HthFonts, DefaultFontNameReplacesUnknownFamiliesAndLooksEachUpOnce) {
  html_to_html converter;
  char out[64] = "unchanged";
  // ERROR_EOD says that the name may stay as it is, so a caller takes the text in out only when
  // the result is 0.
  EXPECT_EQ(converter.conform_font_name("Frobnitz Sans", out), ERROR_EOD);  // no default: stays
  std::strcpy(converter.options.default_font_name, "Arial");
  EXPECT_EQ(converter.conform_font_name("Frobnitz Sans", out), 0);
  EXPECT_STREQ(out, "Arial");
  EXPECT_EQ(converter.conform_font_name("Frobnitz Sans", out), 0);
  EXPECT_STREQ(out, "Arial");
  // Three calls with the same unknown name have cost a single lookup; the new name Courier below
  // brings the count to 2.
  EXPECT_EQ(converter.font_lookups, 1);
  EXPECT_EQ(converter.conform_font_name("Courier", out), ERROR_EOD);  // a family the table knows
  EXPECT_EQ(converter.font_lookups, 2);
  std::strcpy(converter.options.default_font_name, "(none)");
  converter.font_check_result = 0;
  // Filled first, so that the empty string afterwards shows that out was really written: the
  // default "(none)" yields an empty name with result 0.
  std::strcpy(out, "x");
  EXPECT_EQ(converter.conform_font_name("Frobnitz Sans", out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(converter.conform_font_name("Marlett", out), ERROR_EOD);
}

TEST(HthFonts, AnchorNamesAndTrailingSpacesOfLinks) {
  // A leading underscore or digit gets an "a" in front, so the name is edited in place and the
  // buffer needs room for one more character. Dots and blanks become underscores, while hyphens
  // and inner underscores stay.
  const char* const names[][2] = {{"_Toc123", "a_Toc123"}, {"9lives", "a9lives"}, {"a.b c", "a_b_c"},
                                  {"ok-name_1", "ok-name_1"}};
  for (const auto& n : names) {
    char name[32];
    std::strcpy(name, n[0]);
    EXPECT_EQ(html_to_html::correct_anchor_name(name), 0);
    EXPECT_STREQ(name, n[1]);
  }
  struct href_case {
    const char* in;
    const char* out;
    int removed;
  };
  // Only %20 at the very end is removed, and not when nothing else would be left. The result is a
  // flag and not a count: two removed blanks still give 1.
  const href_case hrefs[] = {{"page.htm%20%20", "page.htm", 1}, {"page.htm%25", "page.htm%25", 0},
                             {"%20", "%20", 0}, {"a%20b", "a%20b", 0}};
  for (const href_case& h : hrefs) {
    char href[32];
    std::strcpy(href, h.in);
    EXPECT_EQ(html_to_html::correct_href_spaces(href), h.removed) << h.in;
    EXPECT_STREQ(href, h.out);
  }
}

std::string stops_text(const hth_ms_tab_s* list) {
  char text[1024];
  // No size is passed, so the buffer has to be large enough for the coded form of the whole list.
  html_to_html::tab_stops_to_qvx_string(list, text);
  return text;
}

TEST(HthFonts, TabStopListsReadAndExtended) {
  hth_ms_tab_s list[HTH_TAB_STOPS];
  struct stops_case {
    const char* text;
    const char* coded;
  };
  // Each stop is coded as a letter for its kind and its position in twips, 1440 to the inch: 3.0in
  // is 4320 and 6.5in is 9360. A stop without a kind is a left one, coded A, and stops at or
  // before zero are dropped.
  const stops_case cases[] = {
      {"center 3.0in right 6.5in", "C4320C9360"},
      {"1in 2in", "A1440A2880"},
      {"-1in 0in 1in", "A1440"},
      {"left 1in decimal 4in", "A1440E5760"},
      {"", ""},
  };
  for (const stops_case& c : cases) {
    EXPECT_EQ(html_to_html::translate_tab_stops(c.text, list), 0);
    EXPECT_EQ(stops_text(list), c.coded) << c.text;
  }
  html_to_html::translate_tab_stops("1.02in", list);
  html_to_html::tab_stops_add_default_position(list, HTH_IN_W | 10000);
  // 1.02in is 1468 twips after truncation, only 28 away from the 1440 that was to be added. The
  // half inch added next is 720, far enough away, and goes in front because the list is ordered by
  // position.
  EXPECT_EQ(stops_text(list), "A1468");  // within 40 twips: unchanged
  html_to_html::tab_stops_add_default_position(list, HTH_IN_W | 5000);
  EXPECT_EQ(stops_text(list), "A720A1468");
  // A full list drops its last stop to take the new one.
  std::string many;
  for (int i = 1; i <= 70; ++i) many += std::to_string(i) + "in ";
  html_to_html::translate_tab_stops(many.c_str(), list);
  int count = 0;
  while (list[count].kind) ++count;
  // Of the 70 stops 63 are kept, so an end entry of kind zero still follows them; the counting
  // loops rely on it.
  EXPECT_EQ(count, 63);
  html_to_html::tab_stops_add_default_position(list, HTH_IN_W | 5000);
  count = 0;
  while (list[count].kind) ++count;
  EXPECT_EQ(count, 63);
  EXPECT_EQ(list[0].position, HTH_IN_W | 5000);
}

TEST(HthFonts, PositionsReachedByTabs) {
  html_to_html converter;
  hth_ms_tab_s list[HTH_TAB_STOPS];
  html_to_html::translate_tab_stops("1in right 4in", list);
  uint32_t at = 0;
  EXPECT_EQ(converter.tab_stops_to_position(list, 0, 1, &at), 0);
  EXPECT_EQ(at, HTH_IN_W | 10000);
  // The second tab lands on the right-aligned stop, for which no position is given. The third goes
  // past the last stop, at 4in, to the next half inch, 4.5in.
  EXPECT_EQ(converter.tab_stops_to_position(list, 0, 2, &at), ERROR_EOD);
  EXPECT_EQ(converter.tab_stops_to_position(list, 0, 3, &at), 0);
  EXPECT_EQ(at, HTH_IN_W | 45000);
  // No stops: the default interval.
  html_to_html::translate_tab_stops("", list);
  EXPECT_EQ(converter.tab_stops_to_position(list, 0, 3, &at), 0);
  // Three default steps of half an inch make 1.5in, or 15000.
  EXPECT_EQ(at, HTH_IN_W | 15000);
  html_to_html::translate_tab_stops("center 3in", list);
  // A centre stop alone is not enough: its position counts too, as 3in passes and 2in does not.
  EXPECT_EQ(html_to_html::is_center_tab(list), 1);
  html_to_html::translate_tab_stops("center 2in", list);
  EXPECT_EQ(html_to_html::is_center_tab(list), 0);
}

}  // namespace
