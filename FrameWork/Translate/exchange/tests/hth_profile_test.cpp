// Block profiles over one small block each, and the pick-up of a source
// block's CSS onto the output element.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_classify.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

// Profiles the first block of `html` with a converter of its own, so no state passes from one case
// to the next. The checks are EXPECT, because ASSERT cannot be used in a function that returns a
// value; after a failed step the remaining steps still run.
hth_block_profile_s profile_of(const std::string& html, uint32_t generator = 0) {
  html_to_html converter;
  translate_options::set_hth_defaults(&converter.options);
  converter.status = generator;
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  EXPECT_EQ(converter.access.set_string(html.c_str()), 0);
  // Reads the first item, the P start tag, into the access's own buffer, so the block is already
  // entered when its profile is taken.
  EXPECT_EQ(converter.access.parse.next_item(converter.access.get_item_buffer(),
                                             converter.access.get_item_buffer_size()),
            0);
  // Zeroed first, so a count the converter leaves alone compares as 0.
  hth_block_profile_s profile{};
  EXPECT_EQ(converter.get_block_profile(&converter.access, &profile, 0), 0);
  return profile;
}

TEST(HthProfile, TabsWordsAndLeadingSpaces) {
  struct profile_case {
    const char* html;
    // In the order of the checks below. The first row has two tabs before "Total" and one after
    // it: 2 leading, 1 after, 3 in all. Seven hard spaces (3 + 4) count as leading only when they
    // stand before the text. A tab count of 999999999 is held to 1000. With no tab in the block,
    // `lead` equals `words`; with a tab at the start it is 0.
    int tabs, ltb, after, words, lead, spaces;
  };
  const profile_case cases[] = {
      {"<P><SPAN STYLE='mso-tab-count:2'>  </SPAN>Total<SPAN STYLE='mso-tab-count:1'> </SPAN>12</P>", 3, 2, 1, 2, 0,
       0},
      {"<P>&nbsp;&nbsp;&nbsp;<SPAN STYLE='mso-spacerun:yes'>&nbsp;&nbsp;&nbsp;&nbsp;</SPAN>text</P>", 0, 0, 0, 1, 1,
       7},
      {"<P>text&nbsp;&nbsp;&nbsp;<SPAN STYLE='mso-spacerun:yes'>&nbsp;&nbsp;&nbsp;&nbsp;</SPAN></P>", 0, 0, 0, 4, 4,
       0},
      {"<P><SPAN STYLE='mso-tab-count:999999999'> </SPAN>x</P>", 1000, 1000, 0, 1, 0, 0},
      {"<P>a <P>nested</P> b</P>", 0, 0, 0, 3, 3, 0},
  };
  for (const profile_case& c : cases) {
    const hth_block_profile_s p = profile_of(c.html);
    EXPECT_EQ(p.tab_count, c.tabs) << c.html;
    // The casts match the unsigned fields, which would otherwise be compared with a signed int.
    EXPECT_EQ(p.ltb_count, static_cast<uint32_t>(c.ltb)) << c.html;
    EXPECT_EQ(p.tab_after_count, c.after) << c.html;
    EXPECT_EQ(p.word_count, static_cast<uint32_t>(c.words)) << c.html;
    EXPECT_EQ(p.lead_word_count, c.lead) << c.html;
    EXPECT_EQ(p.leading_space_count, static_cast<uint32_t>(c.spaces)) << c.html;
  }
}

TEST(HthProfile, ListMarkersRevisionsAndTabStops) {
  const hth_block_profile_s number = profile_of("<P>1.<SPAN STYLE='mso-tab-count:1'> </SPAN>First</P>");
  EXPECT_EQ(number.list_type, xString::get_list_type("1."));
  // The expected type above comes from the classifier itself, so this check makes sure the two are
  // not merely both zero.
  EXPECT_NE(number.list_type & 0xF00u, 0u);
  EXPECT_EQ(number.lead_word_count, 1);
  const hth_block_profile_s item_one_tab = profile_of("<P>item 3<SPAN STYLE='mso-tab-count:1'> </SPAN>x</P>");
  // "3" is a list number of its own here, so its type is taken.
  EXPECT_NE(item_one_tab.list_type, 0u);
  // The tab after "item 3" makes the difference: the same words followed by a plain space leave
  // the state at 0.
  EXPECT_EQ(item_one_tab.item_state, 1);
  const hth_block_profile_s item_no_tab = profile_of("<P>item 3 x</P>");
  EXPECT_EQ(item_no_tab.item_state, 0);
  const hth_block_profile_s ignore = profile_of("<P><SPAN STYLE='mso-list:Ignore'>a)</SPAN>b c</P>");
  EXPECT_EQ(ignore.list_ignore, 1);
  const hth_block_profile_s revisions =
      profile_of("<P><INS>a</INS><DEL>b</DEL><DEL>c</DEL><SPAN CLASS=DeltaViewDeletion>d</SPAN></P>");
  EXPECT_EQ(revisions.ins_count, 1u);
  // Only the two DEL elements count here; the span with the deletion class is counted apart, in
  // `revision_class_count`.
  EXPECT_EQ(revisions.del_count, 2u);
  EXPECT_EQ(revisions.revision_class_count, 1);
  const hth_block_profile_s stops = profile_of("<P STYLE='tab-stops: center 3.0in right 6.5in'>x</P>");
  // Stops are stored in the order of the style, and the entry after the last one has kind 0.
  EXPECT_EQ(stops.tr[0].kind, 3u);
  EXPECT_EQ(stops.tr[1].kind, 2u);
  EXPECT_EQ(stops.tr[2].kind, 0u);
  // A long stop list is cut in the dump's work area, never overrun.
  hth_block_profile_s many{};
  std::string text;
  // Builds 63 stops, "decimal 1in decimal 2in ...", 810 characters in all.
  for (int i = 1; i <= 63; ++i) text += "decimal " + std::to_string(i) + "in ";
  html_to_html::translate_tab_stops(text.c_str(), many.tr);
  EXPECT_EQ(html_to_html::dump_block_profile(&many), 0);
}

// Returns the start tag of a bare P after it has picked up the properties of `tag`. The source
// element lives in `access` and the output element in `work_access`; each needs its DTD set before
// use.
std::string picked(const char* tag, uint32_t generator) {
  html_to_html converter;
  translate_options::set_hth_defaults(&converter.options);
  converter.status = generator;
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  EXPECT_EQ(converter.work_access.set_dtd(4), 0);
  EXPECT_GE(converter.access.element.string_to_element(tag), 0);
  // Turns attributes into CSS before the pick-up, so ALIGN=right arrives as text-align.
  converter.access.element.normalize_to_css(0);
  uint32_t p = 0;
  converter.work_access.get_dtd()->element_to_token("P", &p);
  converter.work_access.element.reset(p);
  converter.pickup_block_properties(&converter.access.element, &converter.work_access.element, 0);
  char text[1024] = {};
  converter.work_access.element.element_to_string(text, sizeof text);
  return text;
}

TEST(HthProfile, MarginsPickedUpByTheGenerator) {
  EXPECT_EQ(picked("<P ALIGN=right>", 0), "<P STYLE=\"text-align: right\">");
  // The generator alone adds the margin: the same bare tag has no style to pick up. In the next
  // check a negative left margin of -0.25in is raised to 0.
  EXPECT_EQ(picked("<P>", HTH_GENERATOR_WORD), "<P STYLE=\"margin: 0\">");
  EXPECT_EQ(picked("<P STYLE=\"margin-left: -0.25in\">", 0), "<P STYLE=\"margin-left: 0\">");
}

}  // namespace
