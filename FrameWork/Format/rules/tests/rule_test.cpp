// The rule tool over a headless exchange (parameter text, "NoQuery") and
// offscreen: collecting HR and composite rules at the caret and in
// selections, the kind chosen when both are found, the HR settings in the
// HTML and XHTML forms, the insertion splice, and composite rules inserted
// from standard styles and edited with mixed values kept per rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Format/images/tests/image_fixture.h"
#include "FrameWork/Format/rules/rule.h"
#include "FrameWork/Format/rules/rule_tokens.h"
#include "FrameWork/SGML/html/html_element.h"

namespace rt = rule_tokens;
using image_testing::lowered;

namespace {

const std::string html4 = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n";

// Steps of two dialogs in a row: the first's steps, its OK, then the
// second's steps (the runner looks for the second by its caption).
std::vector<page_driver::step> then_dialog(std::vector<page_driver::step> first, const char* second,
                                           std::vector<page_driver::step> rest) {
  first.push_back([second] {
    win::PostMessageA(win::FindWindowA(nullptr, page_driver::state().caption.c_str()), win::WM_COMMAND, win::IDOK, 0);
    page_driver::state().caption = second;
  });
  for (auto& step : rest) first.push_back(std::move(step));
  return first;
}

class RuleTool : public image_testing::image_test {
 protected:
  void SetUp() override {
    image_test::SetUp();
    rule::forget_last_styles();
  }
  // A composite rule of a standard style, as the tool writes it (in a
  // document of its own, so that the test's document gets its DTD afresh).
  std::string composite_text(const char* parameters) {
    mapped_data scratch;
    edit_data_exchange scratch_exchange;
    uint64_t map_flags = MD_MAP_KEEP_TABS;
    EXPECT_EQ(scratch.map_string("<p>x</p>", &map_flags, nullptr), 0);
    EXPECT_EQ(scratch_exchange.setup_from_mapped_data(&scratch), 0);
    scratch_exchange.caret_column = scratch_exchange.edit_column = 3;
    scratch_exchange.caret_line = scratch_exchange.edit_line = 0;
    params(parameters);
    rule tool;
    EXPECT_EQ(tool.composite_rule_insert(&scratch_exchange), 0);
    params("");
    const std::string all = document_text(scratch);
    const size_t from = all.find("<!--"), to = all.rfind("-->");
    return all.substr(from, to + 3 - from);
  }
};

// Line 0 holds the composite rule, line 1 an HR, line 2 plain text.
TEST_F(RuleTool, TheCaretFindsAnHrOrACompositeRuleOrNothing) {
  const std::string composite = composite_text("NoQuery: 1");
  struct row {
    const char* name;
    int column, line;
    int result, kind;
  } rows[] = {
      {"inside the HR tag", 2, 1, 0, 1},
      {"on the HR's opening bracket", 0, 1, 0, 1},
      {"in the rule's opening comment", 5, 0, 0, 2},
      {"past the rule's end on its line", static_cast<int>(composite.size()) + 2, 0, 0, 2},
      {"inside the rule's inner block", static_cast<int>(composite.find("&nbsp;")), 0, 0, 2},
      {"in plain text", 2, 2, ERROR_CANCEL, 0},
  };
  for (const row& r : rows) {
    load(composite + "  \n<hr size=\"2\">\n<p>plain</p>");
    caret_at(r.column, r.line);
    rule tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    page_driver::boxes().clear();
    EXPECT_EQ(tool.create_array(), r.result) << r.name;
    if (r.result != 0) {
      EXPECT_TRUE(last_box_has("Unable to locate Compose Rule or HR element to change properties.")) << r.name;
      continue;
    }
    ASSERT_EQ(tool.record_count(), 1) << r.name;
    EXPECT_EQ(tool.entry(0)->kind, r.kind) << r.name;
    if (r.kind == 2) {
      // The record runs from the opening comment to the end of the field.
      EXPECT_EQ(tool.entry(0)->start_column, 0) << r.name;
      EXPECT_EQ(tool.entry(0)->end_column, static_cast<int>(composite.size())) << r.name;
    }
  }
  // A selection without rules.
  load("<p>one</p>\n<p>two</p>");
  ranges = {{0, 0, 1, 10, 0}};
  exchange.selection = ranges.data();
  exchange.select_count = 1;
  exchange.select_mode = 1;
  {
    rule none;
    EXPECT_EQ(none.rule_properties(&exchange), ERROR_CANCEL);
    EXPECT_TRUE(last_box_has("No rules found in the selected area."));
  }
  // A block selection is refused.
  load("<hr>");
  mode(2);
  rule tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  EXPECT_EQ(tool.create_array(), ERROR_CANCEL);
  EXPECT_TRUE(last_box_has("Block select not supported for this function."));
}

// Two HR rules of different colours and sizes and a composite rule between
// them: the kind is asked, and each HR keeps its own colour and thickness,
// as attributes in an HTML document and as CSS in an XHTML one.
TEST_F(RuleTool, BothKindsInASelectionAskForTheKindAndEditTheHrRules) {
  const std::string composite = composite_text("NoQuery: 1");
  struct row {
    const char* name;
    std::string head;
    std::vector<const char*> kept;
  } rows[] = {
      {"HTML", html4, {"color=\"red\"", "color=\"blue\"", "size=\"2\"", "size=\"4\""}},
      {"XHTML", "", {"background-color: red", "background-color: blue", "height: 2px", "height: 4px"}},
  };
  for (const row& r : rows) {
    load(r.head + "<body>\n<hr color=\"red\" size=\"2\">\n" + composite + "\n<hr color=\"blue\" size=\"4\">\n</body>");
    const int first = r.head.empty() ? 0 : 1;
    ranges = {{first, 0, first + 4, 7, 0}};
    exchange.selection = ranges.data();
    exchange.select_count = 1;
    exchange.select_mode = 1;
    rule tool;
    bool second_seen = false;
    // The HR page follows with the count of HR rules in its caption.
    const int result = page_driver::run(
        "Rule Type",
        then_dialog({[] { bc::set(page_of("Rule Type"), 202, 1); }}, "Properties for 2 Rules (HTML HR)",
                    {[&] { second_seen = true; }, page_driver::ok()}),
        [&] { return tool.rule_properties(&exchange); });
    EXPECT_EQ(result, 0) << r.name;
    EXPECT_EQ(tool.record_count(), 3) << r.name;
    EXPECT_EQ(tool.flags & 3, 3u) << r.name;
    EXPECT_TRUE(second_seen) << r.name;
    const std::string written = lowered(text());
    for (const char* piece : r.kept) EXPECT_NE(written.find(piece), std::string::npos) << r.name << ": " << written;
    // The composite rule is not touched.
    EXPECT_NE(text().find(composite), std::string::npos) << r.name << ": " << written;
  }
}

TEST_F(RuleTool, TheKindPageWantsAChoice) {
  const std::string composite = composite_text("NoQuery: 1");
  load("<hr>\n" + composite);
  ranges = {{0, 0, 1, static_cast<int>(composite.size()), 0}};
  exchange.selection = ranges.data();
  exchange.select_count = 1;
  exchange.select_mode = 1;
  rule tool;
  bool stayed_open = false;
  const int result =
      page_driver::run("Rule Type",
                       {page_driver::ok(),
                        [&] {
                          stayed_open = win::FindWindowA(nullptr, "Rule Type") != nullptr;
                          win::PostMessageA(win::FindWindowA(nullptr, "Rule Type"), win::WM_COMMAND, win::IDCANCEL, 0);
                        }},
                       [&] { return tool.rule_properties(&exchange); });
  EXPECT_LT(result, 0);
  EXPECT_TRUE(stayed_open);
  ASSERT_FALSE(page_driver::boxes().empty());
  EXPECT_NE(page_driver::boxes()[0].find("Select a rule type to continue."), std::string::npos);
}

// The first rule of each kind is loaded, not merged into the other kind's
// start: an HR after a composite rule shows its own colour.
TEST_F(RuleTool, EachKindStartsFromItsOwnFirstRule) {
  const std::string composite = composite_text("NoQuery: 1; Color: Green");
  load(composite + "\n<hr color=\"red\">");
  ranges = {{0, 0, 1, 16, 0}};
  exchange.selection = ranges.data();
  exchange.select_count = 1;
  exchange.select_mode = 1;
  rule tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  tool.collected_hr = std::make_unique<html_hr>();
  tool.collected_hr->element = &tool.access.element;
  ASSERT_EQ(tool.create_array(), 0);
  ASSERT_EQ(tool.record_count(), 2);
  ASSERT_NE(tool.collected_hr->css_color, nullptr);
  EXPECT_EQ(lowered(tool.collected_hr->css_color), "red");
  EXPECT_EQ(lowered(tool.collected_style.color), "green");
}

// The settings written into an HR in the two forms.
TEST_F(RuleTool, HrSettingsInTheHtmlAndXhtmlForms) {
  struct row {
    const char* name;
    bool xhtml;
    uint32_t alignment, thickness;
    const char* color;
    std::vector<const char*> present, absent;
  } rows[] = {
      {"HTML, left, 2px", false, rt::keyword(1), rt::px(2), "Black", {"align=\"left\"", "size=\"2\"", "noshade", "color=\"black\""}, {"height"}},
      {"HTML, 1pt", false, rt::NOT_SET, rt::pt(1), "(default)", {"height: 1pt"}, {"size=", "align=", "color="}},
      {"XHTML, left", true, rt::keyword(1), rt::px(2), "Black",
       {"margin: 3pt auto 3pt 0px", "height: 2px", "background-color: black"}, {"align=", "size=", "noshade", " color="}},
      {"XHTML, right", true, rt::keyword(2), rt::NOT_SET, "(default)", {"margin: 3pt 0px 3pt auto"}, {"height", "background"}},
  };
  for (const row& r : rows) {
    load(html4 + "<hr align=\"center\" size=\"5\" color=\"blue\" style=\"text-align: center\">");
    rule tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    tool.flags = r.xhtml ? RULE_FLAG_XHTML : 0;
    ASSERT_EQ(tool.access.parse.get_tag_at_position(1, 1), 0);
    hr_style_s style = rule::preset_hr_style(4);
    style.alignment = r.alignment;
    style.thickness = r.thickness;
    std::snprintf(style.color, sizeof style.color, "%s", r.color);
    tool.hr_merge_to_sgml_element(&style);
    char tag[4096] = "";
    tool.access.element.element_to_string(tag, sizeof tag);
    const std::string written = lowered(tag);
    for (const char* piece : r.present) EXPECT_NE(written.find(piece), std::string::npos) << r.name << ": " << written;
    for (const char* piece : r.absent) EXPECT_EQ(written.find(piece), std::string::npos) << r.name << ": " << written;
    EXPECT_EQ(written.find("text-align"), std::string::npos) << r.name << ": " << written;
  }
}

TEST_F(RuleTool, TheHrPageShowsWhatTheRulesHave) {
  struct row {
    const char* name;
    const char* html;
    const char* control_204;  // alignment
    const char* control_203;  // thickness
  } rows[] = {
      {"auto margins are centred", "<hr style=\"margin-left: auto; margin-right: auto\">", "center", "(default)"},
      {"left margin set, right auto", "<hr style=\"margin-left: 2em; margin-right: auto\">", "left", "(default)"},
      {"ALIGN right", "<hr align=\"right\" size=\"3\">", "right", "3px"},
      {"SIZE and a CSS height", "<hr size=\"3\" style=\"height: 2pt\">", "(default)", "(mixed)"},
  };
  for (const row& r : rows) {
    load(r.html);
    caret_at(1, 0);
    rule tool;
    std::string alignment, thickness;
    const int result = page_driver::run("Properties for Horizontal Rule (HTML HR)",
                                        {[&] {
                                           HWND page = page_of("Properties for Horizontal Rule (HTML HR)");
                                           char shown[64] = "";
                                           tc::get(page, 204, shown, sizeof shown);
                                           alignment = shown;
                                           tc::get(page, 203, shown, sizeof shown);
                                           thickness = shown;
                                         },
                                         page_driver::cancel()},
                                        [&] { return tool.rule_properties(&exchange); });
    EXPECT_EQ(result, ERROR_CANCEL) << r.name;
    EXPECT_EQ(lowered(alignment), r.control_204) << r.name;
    EXPECT_EQ(lowered(thickness), r.control_203) << r.name;
    EXPECT_EQ(text(), r.html) << r.name;
  }
}

// The scanner's texts before and after the block stand around the new
// rule; the next insertion starts from the settings of this one.
TEST_F(RuleTool, HrInsertSplicesAroundTheNewRuleAndRemembersIt) {
  const std::string hr = "<hr color=\"Black\" noshade size=\"1\" style=\"width: 100%; margin-top: 3pt; margin-bottom: 3pt\">";
  struct row {
    const char* name;
    std::string html, expected;
  } rows[] = {
      {"inside a paragraph", "<p>one two</p>", "<p>one </p>\n\n" + hr + "\n<p>two</p>"},
      {"in a cell's text", "<table><tr><td>one two</td></tr></table>", "<table><tr><td>one " + hr + "two</td></tr></table>"},
      {"in a cell's paragraph", "<table><tr><td><p>one two</p></td></tr></table>",
       "<table><tr><td><p>one </p>\n\n" + hr + "\n<p>two</p></td></tr></table>"},
  };
  for (const row& r : rows) {
    load(html4 + r.html);
    caret("two");
    rule tool;
    const int result = page_driver::run("Insert Horizontal Rule (HTML HR)", {page_driver::ok()},
                                        [&] { return tool.hr_insert(&exchange); });
    ASSERT_EQ(result, 0) << r.name;
    EXPECT_EQ(text(), html4 + r.expected) << r.name;
    // The advice is shown every time.
    ASSERT_FALSE(page_driver::boxes().empty());
    EXPECT_NE(page_driver::boxes().back().find("The Composite Rule is a better choice."), std::string::npos);
  }
  // A second insertion starts from the first's settings.
  load(html4 + "<p>one two</p>");
  caret("two");
  rule first;
  ASSERT_EQ(page_driver::run("Insert Horizontal Rule (HTML HR)",
                             {[] { cb::set_edit_text(page_of("Insert Horizontal Rule (HTML HR)"), 203, "4px"); },
                              page_driver::ok()},
                             [&] { return first.hr_insert(&exchange); }),
            0);
  EXPECT_EQ(rule::last_hr_style().thickness, rt::px(4));
  std::string shown;
  caret("two");
  rule second;
  page_driver::run("Insert Horizontal Rule (HTML HR)",
                   {[&] {
                      char text[64] = "";
                      tc::get(page_of("Insert Horizontal Rule (HTML HR)"), 203, text, sizeof text);
                      shown = text;
                    },
                    page_driver::cancel()},
                   [&] { return second.hr_insert(&exchange); });
  EXPECT_EQ(shown, "4px");
  // A selection is refused first.
  mode(1);
  rule refused;
  EXPECT_EQ(refused.hr_insert(&exchange), ERROR_CANCEL);
  EXPECT_TRUE(last_box_has("Deselect prior to inserting a rule."));
}

}  // namespace
