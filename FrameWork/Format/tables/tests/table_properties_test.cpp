// The Table Properties command over a headless exchange, with a stand-in for
// the person at the dialog: the layout buttons and the code they give, rows
// rewritten only when changed, and the table written from the map.
#include <functional>

#include "FrameWork/Format/tables/table_properties.h"
#include "FrameWork/Format/tables/tests/table_fixture.h"

namespace {

// A tool whose dialog is a function over the model: OK after it has run.
class scripted_table : public table {
 public:
  // Does nothing by default, so a tool without a script acts like a user who presses OK at once.
  std::function<void(table_properties_s*)> edit = [](table_properties_s*) {};
  // Lets a test prove that the dialog was asked for exactly once.
  int shown = 0;

 protected:
  // Edits the model in place and returns 1 for OK, after which the command writes the table from
  // that same model.
  int show_table_properties(table_properties_s* model) override {
    ++shown;
    edit(model);
    return 1;
  }
};

// Checks the pure functions between the stored alignment code and the two button groups, with no
// table involved. The no-wrap flag decides for Right: 0x38000002 with 1 loads as None, with 0 as
// Around. For Center and for a plain table, a flag of 0 still loads as None.
TEST(TableLayout, ButtonsAndTheirCode) {
  using namespace table_properties;
  struct row {
    const char* name;
    uint32_t align;
    int no_wrap;
    int align_button, wrap_button;
  } loads[] = {
      {"right, none", 0x38000002u, 1, TP_ALIGN_RIGHT, TP_WRAP_NONE},
      {"right, around", 0x38000002u, 0, TP_ALIGN_RIGHT, TP_WRAP_AROUND},
      {"left, around", 0x38000001u, 0, TP_ALIGN_LEFT, TP_WRAP_AROUND},
      {"plain", 0xFFFFFFFFu, 0, TP_ALIGN_LEFT, TP_WRAP_NONE},
      {"center", 0x38000003u, 0, TP_ALIGN_CENTER, TP_WRAP_NONE},
  };
  for (const row& r : loads) {
    int a = 0, w = 0;
    layout_from_code(r.align, r.no_wrap, &a, &w);
    EXPECT_EQ(a, r.align_button) << r.name;
    EXPECT_EQ(w, r.wrap_button) << r.name;
    // What loads writes back the same.
    uint32_t align = 0;
    int no_wrap = 0;
    // The outputs start from 0 and must come back as the values in the row, which makes the two
    // functions inverses for these five cases.
    layout_to_code(a, w, &align, &no_wrap);
    EXPECT_EQ(align, r.align) << r.name;
    EXPECT_EQ(no_wrap, r.no_wrap) << r.name;
  }
  // Center, then Around: the alignment moves to Left.
  int a = TP_ALIGN_LEFT, w = TP_WRAP_AROUND;
  // Starts from Left with Around. Center pushes None; Around then has to give up Center and falls
  // back to Left.
  layout_press(TP_ALIGN_CENTER, &a, &w);
  EXPECT_EQ(w, TP_WRAP_NONE);
  layout_press(TP_WRAP_AROUND, &a, &w);
  EXPECT_EQ(a, TP_ALIGN_LEFT);
  uint32_t align = 0;
  int no_wrap = 0;
  EXPECT_EQ(layout_to_code(a, w, &align, &no_wrap), 1) << "the wrapping caution";
  EXPECT_STREQ(alignment_label(0x38000003u, 0xFFFFFFFFu), "Align Middle and Center");
  EXPECT_STREQ(alignment_label(0xFFFFFFFFu, 0xFFFFFFFFu), "Default to Parent Settings");
  // The first code alone is enough for "Mixed", even though the second one is a definite
  // alignment.
  EXPECT_STREQ(alignment_label(0xFFFFFFFEu, 0x38000001u), "Mixed");
}

// Both rows carry border-top, which a rewritten row loses, so the output shows which rows were
// touched.
const char* const ROWS =
    "<table style=\"width: 80%\">\n"
    "<tr style=\"height: 20pt; border-top: solid 1pt\"><td>a</td><td>b</td></tr>\n"
    "<tr style=\"border-top: solid 1pt\"><td>c</td><td>d</td></tr>\n"
    "</table>";

TEST_F(TableTool, OnlyChangedRowsAreRewritten) {
  load(ROWS);
  caret("a</td>");
  scripted_table tool;
  tool.edit = [](table_properties_s* m) {
    ASSERT_EQ(m->rows.size(), 2u);
    // The first row's height typed again as it was; the second row given one.
    EXPECT_EQ(table_properties::leave_row(&m->rows[0], m->rows[0].height, m->rows[0].horizontal,
                                          m->rows[0].vertical),
              0);
    // The 3000 is written as "height: 30pt" below, so the value counts hundredths of a point.
    // leave_row returns 1 for a change, against 0 above for values that equal the stored ones.
    EXPECT_EQ(table_properties::leave_row(&m->rows[1], 0x80000000u | 3000, 0xFFFFFFFFu, 0xFFFFFFFFu), 1);
  };
  ASSERT_EQ(tool.table_properties(&exchange), 0);
  EXPECT_EQ(tool.shown, 1);
  const std::string html = lower(text());
  EXPECT_NE(html.find("<tr style=\"height: 20pt; border-top: solid 1pt\">"), std::string::npos) << html;
  EXPECT_NE(html.find("<tr style=\"height: 30pt\">"), std::string::npos) << html;
  EXPECT_NE(html.find("80%"), std::string::npos) << html;
}

// Every case starts from align=left, so Left with None must remove the attribute, while the others
// must replace it. A second run then loads the result and checks that it gives the same buttons.
TEST_F(TableTool, TheLayoutGoesOnTheTableTag) {
  struct row {
    const char* name;
    int align_button, wrap_button;
    const char* has;
    // Text that must be absent. The "xx" never occurs in the output, so it switches the check off
    // for cases with nothing to forbid.
    const char* lacks;
  } rows[] = {
      {"right, none", TP_ALIGN_RIGHT, TP_WRAP_NONE, "align=\"right\"", "xx"},
      {"left, none", TP_ALIGN_LEFT, TP_WRAP_NONE, "<table", "align"},
      {"center", TP_ALIGN_CENTER, TP_WRAP_NONE, "align=\"center\"", "xx"},
  };
  for (const row& r : rows) {
    load("<table align=left><tr><td>a</td></tr></table>");
    caret("a</td>");
    scripted_table tool;
    tool.edit = [&r](table_properties_s* m) {
      m->align_button = r.align_button;
      m->wrap_button = r.wrap_button;
    };
    ASSERT_EQ(tool.table_properties(&exchange), 0) << r.name;
    const std::string html = lower(text());
    EXPECT_NE(html.find(r.has), std::string::npos) << r.name << ": " << html;
    EXPECT_EQ(html.find(r.lacks), std::string::npos) << r.name << ": " << html;
    // Loaded again, the same buttons.
    caret("a</td>");
    scripted_table again;
    // Only looks at the loaded model and changes nothing; the OK that follows must succeed as
    // well.
    again.edit = [&r](table_properties_s* m) {
      EXPECT_EQ(m->align_button, r.align_button) << r.name;
      EXPECT_EQ(m->wrap_button, r.wrap_button) << r.name;
    };
    ASSERT_EQ(again.table_properties(&exchange), 0) << r.name;
  }
}

// Runs the command twice on a table with no rows: with NoQuery it must succeed without a box, and
// without it the notice appears once. In both cases the table has to survive.
TEST_F(TableTool, ATableWithoutRowsIsStillWritten) {
  load("<p>x</p><table style=\"width: 50%\"></table>");
  caret("<table", 0, 2);
  params("NoQuery: true");
  table tool;
  // boxes() is a running total, so the test compares it before and after the call.
  const uint64_t before = boxes();
  EXPECT_EQ(tool.table_properties(&exchange), 0);
  EXPECT_EQ(boxes(), before) << "quiet: the width-row notice is not shown";
  params("");
  caret("<table", 0, 2);
  scripted_table shown;
  const uint64_t counted = boxes();
  EXPECT_EQ(shown.table_properties(&exchange), 0);
  EXPECT_EQ(boxes(), counted + 1) << "the width-row notice, once";
  EXPECT_NE(last_box().find("Unable to locate an appropriate row"), std::string::npos) << last_box();
  EXPECT_NE(lower(text()).find("<table"), std::string::npos);
}

// Two refusals, each with its own message: a caret outside any table, and a selection in place of
// a caret. Both end in ERROR_CANCEL.
TEST_F(TableTool, TablePropertiesRefusals) {
  load("<p>x</p><table><tr><td>a</td></tr></table>");
  caret("x");
  table outside;
  EXPECT_EQ(outside.table_properties(&exchange), ERROR_CANCEL);
  // The two spaces after "Table" belong to the message and are matched as they are.
  EXPECT_NE(last_box().find("Table  could not be located"), std::string::npos) << last_box();
  select("a", "a");
  table selected;
  EXPECT_EQ(selected.table_properties(&exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("properties for Table."), std::string::npos) << last_box();
}

}  // namespace
