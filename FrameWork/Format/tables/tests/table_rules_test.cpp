// The table rule commands over a headless exchange: which cells of the
// caret row a rule draws under, the padding that keeps the others level,
// deleting and toggling rules.
#include <string>

#include "FrameWork/Format/tables/table_rules.h"
#include "FrameWork/Format/tables/tests/table_fixture.h"

namespace {

class TableRules : public TableTool {
 public:
  // The rule options are shared between tests, and the first test changes the scope. They are
  // cleared before the setup call so that it starts from the same state each time.
  void SetUp() override {
    TableTool::SetUp();
    table_rule_options() = table_rule_options_s{};
    table::table_rule_option_setup();
  }
  // The start tags of the cells of the row holding `needle`.
  std::vector<std::string> cells_of_row(const char* needle) {
    // Case is folded on both sides, so the tags come back in lower case and the expected strings
    // must be written that way. The first match decides the row: the needle has to occur, and not
    // in an earlier row.
    const std::string t = lower(text());
    const size_t at = t.find(lower(needle));
    const size_t row = t.rfind("<tr", at), end = t.find("</tr>", at);
    std::vector<std::string> out;
    // The search stops at the row's end tag, so cells of later rows stay out.
    for (size_t c = t.find("<td", row); c != std::string::npos && c < end; c = t.find("<td", c + 1))
      out.push_back(t.substr(c, t.find('>', c) - c + 1));
    return out;
  }
};

const char* const FINANCIAL =
    "<table><tr><td>Sales</td><td>$</td><td>100</td></tr>"
    "<tr><td>Total</td><td>$</td><td>1,234</td></tr></table>";
const char* const DOUBLE_RULE = "<td style=\"border-bottom: black 2.5pt double\">";
// The padding is as thick as the double rule, 2.5pt, so cells without a rule stay level with those
// that have one.
const char* const PADDED_250 = "<td style=\"padding-bottom: 2.5pt\">";

// One loop serves three commands through a pointer to member. A total draws 2.5pt double, a
// subtotal and a heading 1pt solid, and the cells left out get padding of the same size. Scope 2
// takes in the "$" cell before the amount but not the stub; scope 0 leaves no cell out, so nothing
// is padded.
TEST_F(TableRules, RulesDrawUnderTheCellsTheScopeChooses) {
  struct row {
    const char* name;
    int scope;
    int (table::*command)(edit_data_exchange*);
    const char* html;
    const char* caret;
    std::vector<std::string> expected;
  } rows[] = {
      {"total over stub, currency and amount", 2, &table::table_rule_insert_total, FINANCIAL, "Total",
       {PADDED_250, DOUBLE_RULE, DOUBLE_RULE}},
      {"scope 1 subtotal from the first numeric column", 1, &table::table_rule_insert_subtotal,
       "<table><tr><td>Item</td><td>note</td><td>1</td><td>2</td></tr>"
       "<tr><td>Sub</td><td>x</td><td>3</td><td>4</td></tr></table>",
       "Sub",
       {"<td style=\"padding-bottom: 1pt\">", "<td style=\"padding-bottom: 1pt\">",
        "<td style=\"border-bottom: black 1pt solid\">", "<td style=\"border-bottom: black 1pt solid\">"}},
      {"scope 0 rules every cell", 0, &table::table_rule_insert_total, FINANCIAL, "Total",
       {DOUBLE_RULE, DOUBLE_RULE, DOUBLE_RULE}},
      {"heading row with an empty first cell", 2, &table::table_rule_insert_header,
       "<table><tr><td></td><td>2022</td><td>2021</td></tr><tr><td>Sales</td><td>1</td><td>2</td></tr></table>",
       "2022",
       {"<td style=\"padding-bottom: 1pt\">", "<td style=\"border-bottom: black 1pt solid\">",
        "<td style=\"border-bottom: black 1pt solid\">"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The scope is read from the shared options when the command runs, so it must be set first.
    table_rule_options().scope = r.scope;
    load(r.html);
    caret(r.caret);
    table tool;
    ASSERT_EQ((tool.*r.command)(&exchange), 0) << last_box();
    EXPECT_EQ(cells_of_row(r.caret), r.expected) << text();
  }
}

TEST_F(TableRules, DeletingRulesKeepsOrDropsTheRowsHeight) {
  load("<table><tr><td style=\"border-bottom: 1pt solid black\">a</td><td>b</td></tr></table>");
  // The end tag is part of the needle because a bare "a" also occurs in "<table" and in the style.
  caret("a</td>");
  table cell;
  ASSERT_EQ(cell.table_rule_delete_cell(&exchange), 0);
  // The 1pt rule turns into 1pt of padding, so the row keeps its height.
  EXPECT_EQ(lower(text()), "<table><tr><td style=\"padding-bottom: 1pt\">a</td><td>b</td></tr></table>");

  load(FINANCIAL);
  caret("Total");
  table ruled;
  ASSERT_EQ(ruled.table_rule_insert_total(&exchange), 0);
  // The insert has rewritten the row, so the caret is placed anew in the changed text.
  caret("Total");
  table row;
  ASSERT_EQ(row.table_rule_delete_row(&exchange), 0);
  // Deleting by row takes the padding away with the rules: the row returns to its state before the
  // total, where deleting by cell left padding behind.
  EXPECT_EQ(lower(text()), lower(FINANCIAL));
}

TEST_F(TableRules, ToggleSwitchesBetweenRuleAndPadding) {
  load("<table><tr><td>Total</td><td style=\"padding-bottom: 2.5pt\">9</td></tr></table>");
  caret("9</td>");
  table on;
  ASSERT_EQ(on.table_rule_toggle(&exchange), 0) << last_box();
  // The thickness carries over: 2.5pt of padding becomes the 2.5pt double rule, and the second
  // toggle turns it back into the same padding.
  EXPECT_EQ(cells_of_row("Total")[1], DOUBLE_RULE) << text();
  caret("9</td>");
  table off;
  ASSERT_EQ(off.table_rule_toggle(&exchange), 0);
  EXPECT_EQ(cells_of_row("Total")[1], PADDED_250) << text();

  const std::string plain = "<table><tr><td>a</td></tr></table>";
  load(plain);
  caret("a</td>");
  table neither;
  // With neither a rule nor padding there is nothing to switch from, so the toggle refuses instead
  // of picking a rule.
  EXPECT_EQ(neither.table_rule_toggle(&exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("the cell must have either a rule or padding"), std::string::npos) << last_box();
  EXPECT_EQ(text(), plain);
}

TEST_F(TableRules, WrongPlacesAreRefused) {
  const std::string html = "<p>x</p><table><tr><td>a</td></tr></table>";
  load(html);
  caret("x</p>");
  table outside;
  EXPECT_EQ(outside.table_rule_insert_total(&exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("could not be located"), std::string::npos) << last_box();
  // Both ends lie in one cell, and the toggle still refuses: it works from the caret alone.
  select("a</td>", "a</td>");
  table selected;
  EXPECT_EQ(selected.table_rule_toggle(&exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Deselect prior"), std::string::npos) << last_box();
  // Nothing is reloaded between the two refusals, so this one comparison covers both.
  EXPECT_EQ(text(), html);
}

}  // namespace
