// Composite rules: inserted from the last style or from parameters
// ("Type", "Color", "NoQuery"), the page's lists and line controls, and the
// collected rules rewritten with mixed fields kept per rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Format/images/tests/image_fixture.h"
#include "FrameWork/Format/rules/rule.h"
#include "FrameWork/Format/rules/rule_tokens.h"
#include "FrameWork/SGML/core/sgml_access.h"

namespace rt = rule_tokens;
using image_testing::lowered;

namespace {

constexpr const char* insert_caption = "Composite Rule/Line Properties";

// The fixture puts a document in an exchange, calls the tool as a command would and compares the
// document's text with rule text written by the same writer. The expected text therefore follows
// the writer's format, and the tests check which settings arrive rather than how they are spelled.
class CompositeRules : public image_testing::image_test {
 protected:
  void SetUp() override {
    image_test::SetUp();
    // The last style outlives a rule object, as the insertion tests below rely on. Without this
    // call a test would start from whatever style the test before it had inserted.
    rule::forget_last_styles();
  }
  // The rule text of a style, as the SGML core writes it.
  static std::string rule_text(rule_style_s style) {
    // A scratch document gives the writer the access object it needs without touching the document
    // under test.
    mapped_data scratch;
    uint64_t map_flags = MD_MAP_KEEP_TABS;
    // A function that returns a value can't use the ASSERT macros, so a failure here is recorded
    // and the function runs on.
    EXPECT_EQ(scratch.map_string("<p>x</p>", &map_flags, nullptr), 0);
    sgml_access access;
    EXPECT_GE(access.setup(&scratch, -1, -1, -1, -1), 0);
    // One byte more than the text size, all zero, so the result is terminated even when the text
    // fills its whole size.
    std::vector<char> out(static_cast<size_t>(RULE_TEXT_SIZE) + 1, 0);
    page_rule writer;
    writer.access = &access;
    EXPECT_GE(writer.create_rule_text(&style, out.data(), &access), 0);
    return out.data();
  }
  static rule_style_s standard(int index) {
    rule_style_s style{};
    page_rule::load_standard_style(index, &style);
    return style;
  }
  // A document of rules, one a line, the selection over all of them.
  void load_rules(const std::vector<rule_style_s>& styles) {
    std::string html;
    for (const rule_style_s& s : styles) html += rule_text(s) + "\n";
    html += "<p>end</p>";
    load(html);
    ranges = {{0, 0, static_cast<int>(styles.size()), 0, 0}};
    // The exchange keeps a pointer into the ranges member, so the vector must stay unchanged for
    // as long as the selection is in use.
    exchange.selection = ranges.data();
    exchange.select_count = 1;
    exchange.select_mode = 1;
  }
  // Reads what a control shows at this moment. It is called from the steps, while the page is
  // open; once the run has returned there is no page left to read.
  static std::string combo_text(const char* caption, int control) {
    char text[128] = "";
    tc::get(page_of(caption), control, text, sizeof text);
    return text;
  }
};

TEST_F(CompositeRules, TheFirstInsertionOffersTheThinParagraphCutoff) {
  load("<p>one</p>");
  caret("one");
  rule tool;
  std::string shown;
  // The steps run in order while the insertion waits in its dialog. The text has to be read before
  // the cancel step closes the page.
  const int result = page_driver::run(insert_caption, {[&] { shown = combo_text(insert_caption, 201); }, page_driver::cancel()},
                                      [&] { return tool.composite_rule_insert(&exchange); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(shown, "Cutoff - Paragraph Thin");
  EXPECT_EQ(text(), "<p>one</p>");
}

TEST_F(CompositeRules, ParametersWithNoQueryInsertAndBecomeTheNextStart) {
  load("<p>one</p>\n<p>two</p>");
  caret("one", 3);
  params("Type: Scotch Thick\nColor: Red\nNoQuery: 1");
  rule tool;
  // The count of message boxes is compared before and after, so a box put up in spite of NoQuery
  // fails the test.
  const size_t boxes_before = page_driver::boxes().size();
  ASSERT_EQ(tool.composite_rule_insert(&exchange), 0);
  EXPECT_EQ(page_driver::boxes().size(), boxes_before);
  // Only the colour is replaced, so the inserted rule must match standard style 12 in its other
  // settings. The parameter names the style without the dash that the page's list shows.
  rule_style_s expected = standard(12);
  std::snprintf(expected.color, sizeof expected.color, "%s", "Red");
  EXPECT_NE(text().find(rule_text(expected)), std::string::npos) << text();
  EXPECT_EQ(rule::last_composite_style().style_number, 12);
  EXPECT_STREQ(rule::last_composite_style().color, "Red");
  // The next insertion, without parameters, starts from that style.
  params("");
  caret("two", 3);
  rule next;
  std::string shown;
  // OK is pressed with nothing changed, so the rule inserted is the remembered style itself.
  page_driver::run(insert_caption, {[&] { shown = combo_text(insert_caption, 201); }, page_driver::ok()},
                   [&] { return next.composite_rule_insert(&exchange); });
  EXPECT_EQ(shown, "Scotch - Thick");
  const std::string all = text();
  // Searching again from one past the first match finds a second copy: one rule came from the
  // parameters, the other from the dialog.
  const size_t first = all.find(rule_text(expected));
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(all.find(rule_text(expected), first + 1), std::string::npos) << all;
}

TEST_F(CompositeRules, ParametersOfEveryKindReachTheStyle) {
  // Each row pairs a parameter text with a test of the one or two fields it sets. The lambdas
  // capture nothing, which lets them convert to plain function pointers. A number may also be
  // given as a raw value word: the low part of 0x40000258 is 0x258, or 600 hundredths, which is
  // 6px.
  struct row {
    const char* text;
    bool (*check)(const rule_style_s&);
  } rows[] = {
      {"AlignMode: right", [](const rule_style_s& s) { return s.alignment == 2; }},
      {"Style: double dashed", [](const rule_style_s& s) { return s.line_style == 5; }},
      {"Style: 3", [](const rule_style_s& s) { return s.line_style == 3; }},
      {"Width: 50pt", [](const rule_style_s& s) { return s.width == rt::pt(50); }},
      {"SpaceAfter: 0x40000258", [](const rule_style_s& s) { return s.margin_bottom == rt::px(6); }},
      {"LeftIndent: 2pt", [](const rule_style_s& s) { return s.margin_left == rt::pt(2); }},
      {"Type: Divider\nColor: Blue", [](const rule_style_s& s) { return s.style_number == 5 && !std::strcmp(s.color, "Blue"); }},
      {"Style: Triple Solid", [](const rule_style_s& s) { return s.line_style == standard(1).line_style; }},
  };
  for (const row& r : rows) {
    load("<p>one</p>");
    params(r.text);
    rule tool;
    // The parameters are loaded directly here, without an insertion around them, so the test does
    // the setup itself.
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    // Every row starts from a fresh standard style, so no setting carries over from the row
    // before.
    rule_style_s style = standard(1);
    EXPECT_EQ(tool.load_parameters(&style), 0);
    EXPECT_TRUE(r.check(style)) << r.text;
  }
}

TEST_F(CompositeRules, TwoLineStylesShowTheUpperAndLowerLines) {
  load("<p>one</p>");
  caret("one");
  rule tool;
  struct seen_s {
    std::string label;
    bool gap, lower;
  } doubled{}, single{};
  auto look = [](seen_s* seen) {
    // The pointer is captured by value because the step runs after look has returned. The
    // structure it points to must outlive the run.
    return [seen] {
      HWND page = page_of(insert_caption);
      seen->label = combo_text(insert_caption, 208);
      seen->gap = win::IsWindowVisible(win::GetDlgItem(page, 207));
      seen->lower = win::IsWindowVisible(win::GetDlgItem(page, 211));
    };
  };
  auto choose = [](int index) {
    return [index] {
      HWND page = page_of(insert_caption);
      // Windows sends no change notice when a program sets a combo box's selection, so the step
      // sends it by hand: the control number in the low word, the notice code in the high word.
      // Sending, unlike posting, returns after the page has handled it, so the next step sees the
      // updated controls.
      cb::select_lb_item(page, 205, index, 1);
      win::SendMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(205 | (win::CBN_SELCHANGE << 16)),
                        reinterpret_cast<LPARAM>(win::GetDlgItem(page, 205)));
    };
  };
  // The double line comes first and the single line after it, so the test also shows that the gap
  // and lower line controls are hidden again.
  page_driver::run(insert_caption, {choose(5), look(&doubled), choose(0), look(&single), page_driver::cancel()},
                   [&] { return tool.composite_rule_insert(&exchange); });
  EXPECT_EQ(doubled.label, "&Upper Line:");
  EXPECT_TRUE(doubled.gap);
  EXPECT_TRUE(doubled.lower);
  EXPECT_EQ(single.label, "&Thickness:");
  EXPECT_FALSE(single.gap);
  EXPECT_FALSE(single.lower);
}

TEST_F(CompositeRules, ChoosingAStandardStyleFillsTheControlsUntilOk) {
  load("<p>one</p>");
  caret("one");
  rule tool;
  std::string width, thickness;
  page_driver::run(insert_caption,
                   {[] {
                      HWND page = page_of(insert_caption);
                      cb::select_lb_item(page, 201, 11, 1);
                      win::SendMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(201 | (win::CBN_SELCHANGE << 16)),
                                        reinterpret_cast<LPARAM>(win::GetDlgItem(page, 201)));
                    },
                    [&] {
                      width = combo_text(insert_caption, 203);
                      thickness = combo_text(insert_caption, 209);
                    },
                    page_driver::cancel()},
                   [&] { return tool.composite_rule_insert(&exchange); });
  char expected[64] = "";
  sgml_element probe;
  const rule_style_s medium = standard(11);
  // The expected text comes from the tool's own formatting of the style's width, so the test does
  // not depend on how a width is spelled.
  probe.pv_to_string(medium.width, expected, sizeof expected, 0);
  EXPECT_EQ(width, expected);
  EXPECT_FALSE(thickness.empty());
  // Cancelled: the remembered style is still the first one.
  EXPECT_EQ(rule::last_composite_style().style_number, 1);
  EXPECT_EQ(text(), "<p>one</p>");
}

TEST_F(CompositeRules, ABadSpaceAfterKeepsTheDialogOpen) {
  load("<p>one</p>");
  caret("one");
  rule tool;
  bool stayed_open = false;
  const int result = page_driver::run(insert_caption,
                                      {[] { cb::set_edit_text(page_of(insert_caption), 215, "lots"); }, page_driver::ok(),
                                       [&] {
                                         // The window is looked up again by its caption after OK:
                                         // finding it means the bad value was refused and the page
                                         // stayed.
                                         stayed_open = win::FindWindowA(nullptr, insert_caption) != nullptr;
                                         // This step has to close the page itself, or the
                                         // insertion would never return. The message is posted, so
                                         // the step ends before the page handles it.
                                         win::PostMessageA(win::FindWindowA(nullptr, insert_caption), win::WM_COMMAND,
                                                           win::IDCANCEL, 0);
                                       }},
                                      [&] { return tool.composite_rule_insert(&exchange); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(stayed_open);
  // Fatal on purpose: reading the last box of an empty list would be undefined.
  ASSERT_FALSE(page_driver::boxes().empty());
  EXPECT_NE(page_driver::boxes().back().find("Space After (bottom margin)"), std::string::npos)
      << page_driver::boxes().back();
}

// Rules that differ in width, line style and alignment: the page shows
// them mixed, and each rule keeps its own while the field changed applies
// to both.
TEST_F(CompositeRules, MixedFieldsKeepEachRulesOwnValue) {
  rule_style_s first = standard(1), second = standard(6);
  first.width = rt::percent(25);
  second.width = rt::percent(60);
  first.line_style = 0;
  second.line_style = 3;
  first.alignment = 0;
  second.alignment = 2;
  load_rules({first, second});
  rule tool;
  std::string width_shown;
  const int result =
      page_driver::run("Properties for 2 Horizontal Rules",
                       {[&] {
                          width_shown = combo_text("Properties for 2 Horizontal Rules", 203);
                          // The bottom margin is the one field changed, so it alone should reach
                          // both rules.
                          cb::set_edit_text(page_of("Properties for 2 Horizontal Rules"), 215, "6pt");
                        },
                        page_driver::ok()},
                       [&] { return tool.rule_properties(&exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(width_shown, "(mixed)");
  // The expected rules share the 6pt margin but keep 25% and 60% as widths, as well as their own
  // line styles and alignments.
  first.margin_bottom = second.margin_bottom = rt::pt(6);
  EXPECT_NE(text().find(rule_text(first)), std::string::npos) << text() << "\n" << rule_text(first);
  EXPECT_NE(text().find(rule_text(second)), std::string::npos) << text() << "\n" << rule_text(second);
}

TEST_F(CompositeRules, PropertiesWithParametersAndNoQuery) {
  load_rules({standard(1), standard(10)});
  params("Color: Blue\nNoQuery: 1");
  rule tool;
  // With NoQuery there is no page to drive, so the command is called directly.
  ASSERT_EQ(tool.rule_properties(&exchange), 0);
  rule_style_s first = standard(1), second = standard(10);
  std::snprintf(first.color, sizeof first.color, "%s", "Blue");
  std::snprintf(second.color, sizeof second.color, "%s", "Blue");
  // The fields the rules differ in stay each rule's own.
  EXPECT_NE(text().find(rule_text(first)), std::string::npos) << text();
  EXPECT_NE(text().find(rule_text(second)), std::string::npos) << text();
  // No composite rule among what was collected.
  load("<hr>");
  rule none;
  ASSERT_EQ(none.setup_sgml_stuff(&exchange), 0);
  EXPECT_EQ(none.composite_rule_properties(&exchange), ERROR_CANCEL);
  EXPECT_TRUE(last_box_has("Unable to locate Compose Rule or HR element to change properties."));
}

}  // namespace
