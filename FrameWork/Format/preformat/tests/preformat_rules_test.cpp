// Rule lines: each rule type under a template line, where the rule goes,
// the figure rules under a text table and the pattern when there is none,
// the refusals, rule lines removed from a selection, and one undo.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/tests/preformat_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/key_state.h"

namespace preformat_test {
namespace {


// Inserts rule lines with insert_line and takes them out with remove_lines, comparing the whole
// document after each command and mostly undoing it once to get the first text back. An insertion
// depends on the rule type, the caret and the tool's margin. A removal takes its lines from the
// selection but its options from a remembered set outside the tool, so a test calls remove_options
// before remove_lines. The class saves that set before each test, restores it afterwards and
// releases all keys at both ends, so no test passes its state on.
class PreformatRules : public quiet_boxes {
 protected:
  void SetUp() override {
    quiet_boxes::SetUp();
    saved = preformat::remembered_remove_options();
    platform::release_all_keys();
  }
  void TearDown() override {
    // Done here and not at the end of a test, because TearDown also runs when a failed ASSERT has
    // left the test body early.
    preformat::remembered_remove_options() = saved;
    platform::release_all_keys();
  }
  // The remove options as remembered, with the dialog made the default so
  // that none is shown.
  static void remove_options(int all, int blank_lines) {
    preformat::remembered_remove_options() = {all, blank_lines, 1};
  }
  pf_remove_options_s saved{};
};

// An income statement of a filing, as print image.
const text_lines statement = {
    "                                        Year Ended December 31,",
    "                                          2006           2005",
    "                                       ----------     ----------",
    "Net sales ........................    $ 1,234.5      $ 1,100.2",
    "Cost of sales ....................        567.1          500.0",
    "Selling expenses .................       (123.4)         (98.7)",
    "",
    "The notes are part of these statements.",
};

TEST_F(PreformatRules, EachTypeUnderItsTemplate) {
  struct row {
    const char* name;
    int type;
    std::string templ;
    std::string rule;
  };
  // At the margin of 80 the paragraph cutoff is centred: 36 blanks, 8 dashes and 36 columns left
  // over. The text underline runs from the first to the last character that is not blank, inner
  // gaps included, so "Net  sales 2006" gets 15 dashes. The heading underline bridges single
  // blanks but breaks at two or more: 13 dashes under "Annual Report", 7 under "of 2006". A tab
  // reaches the next multiple of 8 columns.
  const row cases[] = {
      {"footnote cutoff", PF_RULE_FOOTNOTE_CUTOFF, "Text", std::string(8, '-')},
      {"paragraph cutoff", PF_RULE_PARAGRAPH_CUTOFF, "Text", spaces(36) + std::string(8, '-')},
      {"single full width", PF_RULE_SINGLE_FULL, "Text", std::string(80, '-')},
      {"double full width", PF_RULE_DOUBLE_FULL, "Text", std::string(80, '=')},
      {"text underline", PF_RULE_TEXT_UNDERLINE, "   Net  sales 2006  ", "   " + std::string(15, '-')},
      {"words only underline", PF_RULE_WORDS_UNDERLINE, "abcde  xyz", "-----  ---"},
      {"words only keeps the indent", PF_RULE_WORDS_UNDERLINE, "  a b", "  - -"},
      {"heading underline", PF_RULE_HEADING_UNDERLINE, "  Annual Report  of 2006", "  -------------  -------"},
      {"tabs expanded in the template", PF_RULE_TEXT_UNDERLINE, "\tab", spaces(8) + "--"},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    const text_lines text = {c.templ, "next"};
    document_fixture doc(text);
    preformat tool;
    doc.caret(2, 0);
    ASSERT_EQ(tool.insert_line(&doc.exchange, c.type), 0);
    EXPECT_EQ(doc.all(), (text_lines{c.templ, c.rule, "next"}));
    // The caret ends after the inserted rule.
    EXPECT_EQ(doc.exchange.caret_line, 2);
    EXPECT_EQ(doc.exchange.caret_column, 0);
    doc.expect_one_undo_restores(text);
  }
}

TEST_F(PreformatRules, WhereTheRuleGoes) {
  struct row {
    const char* name;
    text_lines text;
    int caret_line;
    text_lines expected;
  };
  const std::string dashes(8, '-');
  const row cases[] = {
      {"below a line with text", {"one", "two", "three"}, 0, {"one", dashes, "two", "three"}},
      {"in place of a blank line", {"one", "  ", "three"}, 1, {"one", dashes, "  ", "three"}},
      {"above the last line holding text", {"one", "last"}, 1, {"one", dashes, "last"}},
      {"a caret past the document", {"one", "last"}, 7, {"one", dashes, "last"}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    document_fixture doc(c.text);
    preformat tool;
    doc.caret(0, c.caret_line);
    ASSERT_EQ(tool.insert_line(&doc.exchange, PF_RULE_FOOTNOTE_CUTOFF), 0);
    EXPECT_EQ(doc.all(), c.expected);
    doc.expect_one_undo_restores(c.text);
  }
}

TEST_F(PreformatRules, RefusalsInsertNothing) {
  const text_lines text = {"one", "", "two"};
  {
    document_fixture doc(text);
    preformat tool;
    // Two selected characters are enough for a refusal.
    doc.select(0, 0, 2, 0);
    EXPECT_EQ(tool.insert_line(&doc.exchange, PF_RULE_SINGLE_FULL), ERROR_SOFT);
    EXPECT_TRUE(last_box_says("Deselect text and place the caret on the line to insert a line/rule"));
    EXPECT_EQ(doc.all(), text);
  }
  struct row {
    const char* name;
    int type, caret_line, margin, expected;
  };
  const row cases[] = {
      {"a type past 9", 10, 0, 80, ERROR_CONDITION},
      {"a negative type", -1, 0, 80, ERROR_CONDITION},
      {"an underline of a blank line", PF_RULE_TEXT_UNDERLINE, 1, 80, ERROR_SOFT},
      {"a cutoff under a margin of 10", PF_RULE_FOOTNOTE_CUTOFF, 0, 9, ERROR_SOFT},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    document_fixture doc(text);
    preformat tool;
    tool.props.reflow_width = c.margin;
    doc.caret(0, c.caret_line);
    EXPECT_EQ(tool.insert_line(&doc.exchange, c.type), c.expected);
    EXPECT_EQ(doc.all(), text);
  }
}

TEST_F(PreformatRules, SubtotalAndTotalRulesUnderTheFigures) {
  // Under "$ 1,234.5" and "$ 1,100.2", the currency sign with its figure;
  // not under the closing parentheses of "(123.4)" and "(98.7)".
  for (const auto& [type, c] : {std::pair{PF_RULE_SUBTOTAL, '-'}, std::pair{PF_RULE_TOTAL, '='}}) {
    // Row 3 holds the widest figures and row 5 the narrower ones in parentheses. Both expect the
    // same rule, so its width comes from the table's columns and not from the caret's row.
    for (int caret : {3, 5}) {
      SCOPED_TRACE(caret);
      document_fixture doc(statement);
      preformat tool;
      doc.caret(10, caret);
      ASSERT_EQ(tool.insert_line(&doc.exchange, type), 0);
      text_lines expected = statement;
      // "$ 1,234.5" is 9 wide and starts at column 38; after a gap of 6 the second figure starts
      // at 38 + 9 + 6 = 53. The rule goes directly below the caret's row.
      expected.insert(expected.begin() + caret + 1, spaces(38) + std::string(9, c) + spaces(6) + std::string(9, c));
      EXPECT_EQ(doc.all(), expected);
      doc.expect_one_undo_restores(statement);
    }
  }
}

TEST_F(PreformatRules, ThePatternWhenNoFigureIsFound) {
  const text_lines text = {"Just a line of prose that is not a table at all.", "", "More prose follows here."};
  for (const auto& [type, c] : {std::pair{PF_RULE_SUBTOTAL, '-'}, std::pair{PF_RULE_TOTAL, '='}}) {
    document_fixture doc(text);
    preformat tool;
    doc.caret(0, 0);
    ASSERT_EQ(tool.insert_line(&doc.exchange, type), 0);
    const std::string nine(9, c);
    const std::string pattern = spaces(5) + nine + spaces(4) + nine + spaces(3) + nine;
    // Checks the expected text itself: 5 + 9 + 4 + 9 + 3 + 9 = 39.
    EXPECT_EQ(pattern.size(), 39u);
    EXPECT_EQ(doc.all()[1], pattern);
  }
}

TEST_F(PreformatRules, RuleLinesRemovedFromASelection) {
  const text_lines text = {"Heading", "  -------", "--- ---", "--", "text --- here", "   ====  ", "==-==", "end"};
  struct row {
    const char* name;
    int all, blank_lines;
    text_lines expected;
  };
  // "--" is too short to be a rule and "text --- here" holds other text, so both stay in every
  // row. "==-==" counts as unbroken although it mixes characters; "--- ---" is broken by its blank
  // and goes only with the first option. The second option decides what is left of a rule: an
  // empty line, or no line at all.
  const row cases[] = {
      {"unbroken rules only", 0, 0, {"Heading", "", "--- ---", "--", "text --- here", "", "", "end"}},
      {"all rules", 1, 0, {"Heading", "", "", "--", "text --- here", "", "", "end"}},
      {"all rules with their lines", 1, 1, {"Heading", "--", "text --- here", "end"}},
      {"unbroken rules with their lines", 0, 1, {"Heading", "--- ---", "--", "text --- here", "end"}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    remove_options(c.all, c.blank_lines);
    document_fixture doc(text);
    preformat tool;
    doc.select(0, 0, 3, 7);
    ASSERT_EQ(tool.remove_lines(&doc.exchange), 0);
    EXPECT_EQ(doc.all(), c.expected);
    // No box may appear, which also shows that the remembered options were used without asking.
    EXPECT_EQ(boxes(), 0u);
    doc.expect_one_undo_restores(text);
  }
}

TEST_F(PreformatRules, RemovingReachesTheDocumentsEndAndHonoursTheSelection) {
  remove_options(0, 1);
  {
    const text_lines text = {"text", "-----"};
    document_fixture doc(text);
    preformat tool;
    doc.select(0, 0, 5, 1);
    ASSERT_EQ(tool.remove_lines(&doc.exchange), 0);
    // The rule was the last line, and no empty line is left in its place.
    EXPECT_EQ(doc.all(), (text_lines{"text"}));
    doc.expect_one_undo_restores(text);
  }
  {
    // Ending at column 0 of a line leaves that line out; lines outside stay.
    const text_lines text = {"-----", "-----", "-----", "-----"};
    document_fixture doc(text);
    preformat tool;
    doc.select(3, 1, 0, 3);
    ASSERT_EQ(tool.remove_lines(&doc.exchange), 0);
    EXPECT_EQ(doc.all(), (text_lines{"-----", "-----"}));
  }
}

TEST_F(PreformatRules, RemoveRefusesOtherSelections) {
  // With both options on, a removal would take out both lines, so any change to the text would
  // show.
  remove_options(1, 1);
  const text_lines text = {"-----", "-----"};
  {
    document_fixture doc(text);
    preformat tool;
    EXPECT_EQ(tool.remove_lines(&doc.exchange), ERROR_SOFT);
    EXPECT_TRUE(last_box_says("Select a line type before continuing."));
    EXPECT_EQ(doc.all(), text);
  }
  // A block selection ends without a change.
  document_fixture doc(text);
  preformat tool;
  doc.select(0, 0, 5, 1, 2);
  // A block selection returns 0, while no selection at all is refused with ERROR_SOFT and a
  // message.
  EXPECT_EQ(tool.remove_lines(&doc.exchange), 0);
  EXPECT_EQ(doc.all(), text);
}

}  // namespace
}  // namespace preformat_test
