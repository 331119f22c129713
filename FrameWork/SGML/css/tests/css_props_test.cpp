// The computed property record: empty values, filling from declarations
// (colours, the font shorthand's reset, marks, pass-through of failed
// slots, margins given), folding, decoration merging and page-break getters;
// and the MSO translation and page-break conversions of the palette.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_props.h"
#include "FrameWork/SGML/css/tests/css_palette_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using css_test::PaletteFixture;

namespace {

// Parameter tokens as the slots store them. page_break_before and break_before are separate
// tokens, so a slot set under one isn't found by looking up the other.
constexpr uint32_t margin_bottom = 0x700000ADu;
constexpr uint32_t text_align = 0x700000F9u;
constexpr uint32_t page_break_before = 0x700000D4u;
constexpr uint32_t break_before = 0x7000004Au;

}  // namespace

// Reads declarations into one record that is emptied once per test, so several read() calls in a
// test build on each other.
class PropsTest : public PaletteFixture {
 protected:
  void SetUp() override {
    PaletteFixture::SetUp();
    // A null argument still leaves palette.access set, and the next line reads the DTD through it.
    palette.set_sgml_access_class(nullptr);
    element.set_dtd(palette.access->get_dtd());
    css::css_props_init(&record);
  }
  // Parses a declaration into the element and reads it into the record.
  void read(const char* declaration, int mark = 0, int margins = 0, sgml_data_s* pass = nullptr) {
    // Clears the element but not the record: fields that the new declaration doesn't mention keep
    // what an earlier read() gave them.
    element.clear_element(0);
    element.css_string_to_declaration(declaration, nullptr, nullptr, 0);
    // A failing ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(css::css_element_to_props(&element.data, &record, mark, margins, pass), 0);
  }
  css palette;
  sgml_element element;
  css_props_s record;
};

TEST_F(PropsTest, InitGivesEmptyValues) {
  // Filled with a recognisable byte first, so a field that css_props_init() skips shows 0x5A. The
  // layout_kind check below relies on this.
  std::memset(&record, 0x5A, sizeof record);
  css::css_props_init(&record);
  // Colours are empty at 0xFF000000, lengths at -1 and keywords at 0.
  EXPECT_EQ(record.color, 0xFF000000u);
  EXPECT_EQ(record.background_color, 0xFF000000u);
  EXPECT_EQ(record.border_left.color, 0xFF000000u);
  EXPECT_EQ(record.font_size, -1);
  EXPECT_EQ(record.margin_left, -1);
  EXPECT_EQ(record.word_spacing, -1);
  EXPECT_EQ(record.border_top.width, -1);
  EXPECT_EQ(record.display, 0);
  EXPECT_EQ(record.font_family[0], 0);
  EXPECT_EQ(record.margin_flags, 0xFFFFFFFFu);
  EXPECT_EQ(record.layout_kind, 0x5A);  // the page layout's own byte is left
}

TEST_F(PropsTest, ColoursAndTransparent) {
  read("color: #102030; background-color: transparent; border-top-color: red");
  // Red sits in the low byte, so #102030 is stored as 0x00302010. Transparent gives the same word
  // as an empty colour.
  EXPECT_EQ(record.color, 0x00302010u);
  EXPECT_EQ(record.background_color, 0xFF000000u);
  EXPECT_EQ(record.border_top.color & 0xFFFFFFu, 0x0000FFu);
  read("color: inherit");
  EXPECT_EQ(record.color, 0x00302010u);  // a non-colour leaves the field
}

TEST_F(PropsTest, FieldsByKind) {
  read("margin-top: 2pt; width: 50%; font-family: Arial; background-image: url(a.png); display: block");
  // 2pt is 0x80000000 plus 200. As a signed field that is negative, so a test for < 0 would take a
  // given length for an empty one. Only -1 means empty.
  EXPECT_EQ(record.margin_top, static_cast<int32_t>(0x800000C8u));
  EXPECT_EQ(static_cast<uint32_t>(record.width) & 0xF8000000u, 0x18000000u);
  EXPECT_STRNE(record.font_family, "");
  EXPECT_NE(record.display, 0);
  EXPECT_EQ(record.margin_flags, 0xFFFFFFFFu);  // margins not tracked
}

TEST_F(PropsTest, FontShorthandResetsEarlierFontFields) {
  read("font-weight: 300");
  // The expected numbers come from parsing, so the test doesn't depend on how weights and styles
  // are numbered.
  const uint8_t light = record.font_weight;
  css::css_props_init(&record);
  read("font-style: italic; line-height: 3; font-size: 20pt");
  const uint8_t italic = record.font_style;
  // Without this, an italic that was never stored would let the later inequality pass for nothing.
  ASSERT_NE(italic, 0);
  // The shorthand's values, then the later plain font-weight.
  read("font: bold 12pt serif; font-weight: 300");
  // The italic came from the previous read() and the shorthand doesn't mention it, so it has to be
  // reset. The weight shows the order inside one declaration: the later 300 replaces the
  // shorthand's bold.
  EXPECT_NE(record.font_style, italic);
  EXPECT_EQ(record.font_size, static_cast<int32_t>(0x800004B0u));
  EXPECT_EQ(record.font_weight, light);
}

TEST_F(PropsTest, MarksAndPassThrough) {
  sgml_element pass;
  // Mark, margin tracking and a pass-through element are all switched on. The colour can't be
  // read, so its slot is emptied here and turns up in pass under the same token, while the other
  // three slots are marked as used.
  read("color: nosuchcolour; margin-top: 1pt; background-position: left; margin-bottom: 2pt", 1, 1, &pass.data);
  int marked = 0, removed = 0;
  for (int i = 0; i < element.data.parameter_count; ++i) {
    const sgml_parameter_s& slot = element.data.parameters[i];
    if (slot.token == 0) ++removed;
    else if (slot.flags & 0x04000000u) ++marked;
  }
  EXPECT_EQ(removed, 1);
  EXPECT_GE(marked, 3);
  // The flags start with all bits set, and a given margin clears its bit. Top and bottom together
  // clear the lowest two.
  EXPECT_EQ(record.margin_flags & 0x3u, 0u);
  ASSERT_GE(pass.data.parameter_count, 1);
  EXPECT_EQ(uint32_t{pass.data.parameters[0].token}, color);
  char text[256] = "";
  EXPECT_GE(sgml_data::get_string(&pass.data, pass.data.parameters[0].value, text, sizeof text), 0);
  EXPECT_NE(std::string(text).find("nosuchcolour"), std::string::npos);
}

TEST_F(PropsTest, FoldAndDecorationMerge) {
  struct merge {
    uint8_t current, next, result;
  };
  // Codes 1 to 3 are single lines, 4 is 1 with 2, 5 is 1 with 3, 7 is 2 with 3 and 6 is all three.
  // So 4 merged with 3 gives 6, and 6 merged with 1 stays 6. A next code of 0 clears the result.
  const merge merges[] = {{3, 1, 5}, {1, 2, 4}, {4, 3, 6}, {2, 3, 7}, {5, 0, 0}, {0, 3, 3}, {6, 1, 6}};
  for (const merge& m : merges) {
    uint8_t code = m.current;
    css::css_merge_text_decoration_line(&code, m.next);
    EXPECT_EQ(code, m.result) << int(m.current) << "+" << int(m.next);
  }
  css_props_s target, source;
  css::css_props_init(&target);
  css::css_props_init(&source);
  target.text_decoration_line = 3;
  source.text_decoration_line = 1;
  source.color = 0x123456;
  source.break_before = 2;
  source.page_break_before = 8;
  source.margin_flags = 0x2;
  target.margin_top = 100;
  // Only filled fields are folded in: the source's empty margin_top leaves the target's 100 alone.
  // Since the source has a page_break_before, the target gets that 8 and its break_before ends at
  // 0.
  css::css_foldin_props(&target, &source);
  EXPECT_EQ(target.text_decoration_line, 5);
  EXPECT_EQ(target.color, 0x123456u);
  EXPECT_EQ(target.margin_top, 100);
  EXPECT_EQ(target.break_before, 0);
  EXPECT_EQ(css::get_page_break_before(&target), 8);
  EXPECT_EQ(target.margin_flags, 0x2u);
  source.text_decoration_line = 0;
  css::css_foldin_props(&target, &source);
  // A source code of 0 counts as not given, so folding keeps 5, whereas the direct merge of 5 with
  // 0 above yields 0.
  EXPECT_EQ(target.text_decoration_line, 5);
  // With both fields filled the getter prefers break_before, so it returns 2 and not 8.
  EXPECT_EQ(css::get_page_break_before(&source), 2);
}

// ---- MSO translation ----

class MsoTest : public PaletteFixture {
 protected:
  void SetUp() override {
    PaletteFixture::SetUp();
    palette.set_sgml_access_class(nullptr);
  }
  // Loads the declaration as a td rule and returns the data of the last rule in the palette.
  // Taking the last one lets a test call this repeatedly on the same palette, as the number format
  // loop does.
  sgml_data_s* rule(const char* declaration) {
    std::string text = std::string("td {") + declaration + "}";
    EXPECT_EQ(load(palette, text), 0);
    palette.normalize_pointers();
    return palette.get_rules()[palette.get_rule_count() - 1].dd;
  }
  // Gives the slot's index, or ERROR_EOD if the token isn't there, so check it before indexing
  // parameters.
  static int live(sgml_data_s* d, uint32_t token) { return sgml_data::find_parameter(d, token, 0); }
  css palette;
};

TEST_F(MsoTest, AutoMarginsBecomeStandardMargins) {
  sgml_data_s* d = rule("margin-top: 12pt; mso-margin-top-alt: auto; mso-margin-bottom-alt: 3pt");
  ASSERT_EQ(css::translate_mso_properties(d), 0);
  // The auto from the mso property wins over the 12pt that was already given for the same side.
  const int top = live(d, margin_top);
  ASSERT_GE(top, 0);
  char text[32] = "";
  sgml_data::get_string(d, d->parameters[top].value, text, sizeof text);
  EXPECT_STREQ(text, "auto");
  EXPECT_EQ(live(d, margin_bottom), ERROR_EOD);  // a length is not translated
}

TEST_F(MsoTest, NumberFormatsAlignRight) {
  struct number_case {
    const char* declaration;
    bool right;        // a text-align right slot with the translation mark
    bool kept_beside;  // the existing text-align slot carries the mark
  };
  // A numeric format adds text-align right, keyword 2, if no alignment exists. An existing left
  // keeps its value and only gets the 0x20000000 mark. The general and "\@" formats leave
  // alignment alone.
  const number_case cases[] = {
      {"mso-number-format: \"0.00\"", true, false},
      {"text-align: left; mso-number-format: \"0.00\"", false, true},
      {"mso-number-format: general", false, false},
      {"mso-number-format: \"\\@\"", false, false},
  };
  for (const number_case& c : cases) {
    sgml_data_s* d = rule(c.declaration);
    ASSERT_EQ(css::translate_mso_properties(d), 0);
    const int aligned = live(d, text_align);
    SCOPED_TRACE(c.declaration);
    if (c.right) {
      ASSERT_GE(aligned, 0);
      EXPECT_EQ(uint32_t{d->parameters[aligned].value}, 0x38000002u);
      EXPECT_TRUE(uint32_t{d->parameters[aligned].flags} & 0x10000000u);
    } else if (c.kept_beside) {
      ASSERT_GE(aligned, 0);
      EXPECT_TRUE(uint32_t{d->parameters[aligned].flags} & 0x20000000u);
      EXPECT_NE(uint32_t{d->parameters[aligned].value}, 0x38000002u);
    } else {
      EXPECT_EQ(aligned, ERROR_EOD);
    }
  }
}

TEST_F(MsoTest, ScrubMarksOnlyMsoSlotsDeleted) {
  rule("color: red; mso-margin-top-alt: auto; mso-number-format: general; margin-top: 1pt");
  ASSERT_EQ(palette.scrub_mso_properties(), 0);
  sgml_data_s* d = palette.get_rules()[0].dd;
  for (int i = 0; i < d->parameter_count; ++i) {
    const sgml_parameter_s& slot = d->parameters[i];
    // Bit 0x10 must be set on exactly the slots in this token range. The slots stay in the array,
    // so the loop can still inspect them.
    const bool mso = slot.token >= 0x700001F5u && slot.token <= 0x70000256u;
    EXPECT_EQ((slot.flags & 0x10u) != 0, mso) << std::hex << slot.token;
  }
  EXPECT_GE(live(d, color), 0);
}

TEST_F(MsoTest, PageBreakKeywordMapping) {
  struct mapping {
    int ordinal, page_break, inside;
  };
  // Page breaks map 1 and 9 to 2, 10 to 8 and 13 to 12, and the inside variant accepts 3 alone.
  // The last row is 9 with a higher bit set and gives the same results as 9.
  const mapping cases[] = {
      {1, 2, ERROR_RANGE},   {9, 2, ERROR_RANGE},  {10, 8, ERROR_RANGE}, {13, 12, ERROR_RANGE},
      {2, 2, ERROR_RANGE},   {3, 3, 3},            {8, 8, ERROR_RANGE},  {11, 11, ERROR_RANGE},
      {12, 12, ERROR_RANGE}, {4, ERROR_FUNCTION_NOT_SUPPORTED, ERROR_FUNCTION_NOT_SUPPORTED},
      {7, ERROR_FUNCTION_NOT_SUPPORTED, ERROR_FUNCTION_NOT_SUPPORTED},
      {0, ERROR_RANGE, ERROR_RANGE}, {14, ERROR_RANGE, ERROR_RANGE}, {0x10009, 2, ERROR_RANGE},
  };
  for (const mapping& m : cases) {
    EXPECT_EQ(css::css2_to_css3_page_break(m.ordinal), m.page_break) << m.ordinal;
    EXPECT_EQ(css::css2_to_css3_page_break_inside(m.ordinal), m.inside) << m.ordinal;
  }
}

TEST_F(MsoTest, PageBreaksFollowTheLegacySwitch) {
  sgml_access* bundle = palette.access;
  struct legacy_case {
    int legacy;
    int ordinal;
    uint32_t token;
    uint32_t word;
  };
  // With the switch on, 9 is converted to 2 and stored under page_break_before, but 5 still goes
  // to break_before unchanged. With it off, 9 is stored in break_before as it is.
  const legacy_case cases[] = {
      {1, 9, page_break_before, 0x38000002u},
      {1, 5, break_before, 0x38000005u},
      {0, 9, break_before, 0x38000009u},
      {0, 2, break_before, 0x38000002u},
  };
  for (const legacy_case& c : cases) {
    sgml_code::set_css_lpb_flag(c.legacy);
    EXPECT_EQ(css::is_legcacy_page_break_enabled(), c.legacy);
    // Starting from an empty element makes the count of 1 below prove that the keyword was written
    // under one token only.
    bundle->element.clear_element(0);
    ASSERT_GE(css::set_page_break_before_keyword(bundle, c.ordinal), 0);
    uint32_t word = 0;
    EXPECT_EQ(bundle->element.get_parameter(c.token, &word), 0) << c.ordinal;
    EXPECT_EQ(word, c.word) << c.ordinal;
    EXPECT_EQ(bundle->element.data.parameter_count, 1);
  }
  sgml_code::set_css_lpb_flag(1);
  bundle->element.clear_element(0);
  palette.set_page_break_before(0x38000003u);
  uint32_t word = 0;
  EXPECT_EQ(bundle->element.get_parameter(page_break_before, &word), 0);
  // The switch isn't tied to the palette or the element, so it would stay on after this test.
  sgml_code::set_css_lpb_flag(0);
}

TEST_F(MsoTest, PageBreakGetters) {
  sgml_access* bundle = palette.access;
  bundle->element.clear_element(0);
  uint32_t word = 0;
  // Without an argument the getter returns the keyword number, 0 if there is none. With a pointer
  // it returns a status and hands out the whole word.
  EXPECT_EQ(palette.get_page_break_before(), 0);
  EXPECT_EQ(palette.get_page_break_before(&word), ERROR_EOD);
  bundle->element.set_parameter(page_break_before, 0x38000002u);
  EXPECT_EQ(palette.get_page_break_before(), 2);
  EXPECT_EQ(css::get_page_break_before(bundle, &word), 0);
  EXPECT_EQ(word, 0x38000002u);
  // break_before now takes precedence over the page_break_before set above. The word is 1pt,
  // 0x80000000 plus 100, so the number form gives 0 while the word form succeeds and returns it
  // unchanged.
  bundle->element.set_parameter(break_before, 0x80000064u);  // not a keyword
  EXPECT_EQ(palette.get_page_break_before(), 0);
  EXPECT_EQ(palette.get_page_break_before(&word), 0);
  EXPECT_EQ(word, 0x80000064u);
  EXPECT_EQ(palette.set_page_break_before_keyword(5), 0);
}
