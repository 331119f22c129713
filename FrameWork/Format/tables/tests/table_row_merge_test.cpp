// Merging rows and tables over a headless exchange: the stacked contents of
// a merged row, what goes between merged tables, and the refusals that leave
// the document as it was.
#include "FrameWork/Format/tables/tests/table_fixture.h"

namespace {

// Merge Rows always shows its dialog: here a person confirms the options shown.
class confirming_merge : public table {
 protected:
  // The options are left as they came, so the merge runs with the values each test put into
  // row_merge_options().
  int show_row_merge_page(table_row_merge_options_s*) override { return 1; }
};

TEST_F(TableTool, MergingThreeRowsStacksTheContentsWithBreaks) {
  load("<table>\n<tr class=\"a\"><td>a1</td><td><p>a2</p></td></tr>\n<tr class=\"b\"><td>b1</td><td>b2</td></tr>\n"
       "<tr><td><p>c1</p></td><td>c2</td></tr>\n<tr><td>d1</td><td>d2</td></tr>\n</table>");
  // The selection ends in the first cell of the third row, yet c2 is merged as well: touching a
  // row is enough to take all of it.
  select("a1", "c1");
  params("NoQuery: true");
  // The first value removes blocks, the second forces breaks between the contents. Both are set
  // because the options outlast a tool.
  table::row_merge_options() = {1, 1};
  confirming_merge tool;
  ASSERT_EQ(tool.merge_rows(&exchange), 0);
  const std::string html = lower(text());
  // One row of two cells in place of three; the first row's attributes stay.
  EXPECT_NE(html.find("<tr class=\"a\">"), std::string::npos) << html;
  // The second row's attributes vanish together with its start tag.
  EXPECT_EQ(html.find("class=\"b\""), std::string::npos) << html;
  // Three contents get two breaks: one goes between neighbours and none after the last. The
  // paragraph around c1 is gone, so only the breaks keep the texts apart.
  EXPECT_NE(html.find("<td>a1<br>\nb1<br>\nc1</td>"), std::string::npos) << html;
  EXPECT_NE(html.find("<td>a2<br>\nb2<br>\nc2</td>"), std::string::npos) << html;
  EXPECT_EQ(html.find("<p>"), std::string::npos) << html;
  EXPECT_NE(html.find("<tr><td>d1</td><td>d2</td></tr>"), std::string::npos) << html;
  size_t rows = 0;
  // An end tag reads "</tr", which does not contain "<tr", so only start tags are counted: the
  // merged row and row d make 2.
  for (size_t at = html.find("<tr"); at != std::string::npos; at = html.find("<tr", at + 1)) ++rows;
  EXPECT_EQ(rows, 2u) << html;
}

TEST_F(TableTool, MergingTheLastRowsRunsToTheTableEnd) {
  load("<table>\n<tr><td>x1</td></tr>\n<tr><td>y1</td></tr>\n</table>\n<p>after</p>");
  select("x1", "y1");
  params("NoQuery: true");
  // With both options off nothing is put between the contents, hence "x1y1" below.
  table::row_merge_options() = {0, 0};
  confirming_merge tool;
  ASSERT_EQ(tool.merge_rows(&exchange), 0);
  const std::string html = lower(text());
  // The merged row is the last one, so the table's own end tag has to follow it directly, neither
  // swallowed nor doubled.
  EXPECT_NE(html.find("<td>x1y1</td>\n</tr>\n</table>"), std::string::npos) << html;
  EXPECT_NE(html.find("<p>after</p>"), std::string::npos) << html;
}

// Shared by the refusals of rows and of tables. The message needs to be only a part of the text in
// the box.
struct refusal_case {
  const char* name;
  const char* table;
  const char* from;
  const char* to;  // nullptr: the caret only
  int result;
  const char* message;
};

TEST_F(TableTool, MergingRowsRefusals) {
  // In the first case both rows cover two columns, one with two cells and one with colspan=2, and
  // they are still refused: equal width is not enough. In "one row" the selection spans two cells
  // but never leaves the row.
  const refusal_case cases[] = {
      {"spans differ", "<table>\n<tr><td>x1</td><td>x2</td></tr>\n<tr><td colspan=2>y1</td></tr>\n</table>", "x1",
       "y1", TABLE_CANCEL_AUTO, "Each row must have the same number and type of cells."},
      {"cell counts differ", "<table>\n<tr><td>x1</td><td>x2</td></tr>\n<tr><td>y1</td></tr>\n</table>", "x1", "y1",
       TABLE_CANCEL_AUTO, "Each row must have the same number and type of cells."},
      {"one row", "<table>\n<tr><td>x1</td><td>x2</td></tr>\n<tr><td>y1</td><td>y2</td></tr>\n</table>", "x1", "x2",
       TABLE_CANCEL_AUTO, "Nothing to merge."},
      {"no selection", "<table>\n<tr><td>x1</td></tr>\n<tr><td>y1</td></tr>\n</table>", "x1", nullptr,
       TABLE_CANCEL_AUTO, "Select rows to merge"},
      {"outside a table", "<p>p1</p><p>p2</p>\n<table><tr><td>x1</td></tr></table>", "p1", "p2", TABLE_CANCEL_AUTO,
       "Table row or rows could not be located"},
  };
  for (const refusal_case& c : cases) {
    load(c.table);
    if (c.to != nullptr)
      select(c.from, c.to);
    else
      caret(c.from);
    // Empty parameters clear any NoQuery of an earlier test, so that the message is shown.
    params("");
    // This tool would confirm the dialog if it opened, so a refusal that came too late would show
    // up as a changed document.
    confirming_merge tool;
    // The counter keeps running from case to case, so only the difference tells that exactly one
    // box appeared.
    const uint64_t before = boxes();
    EXPECT_EQ(tool.merge_rows(&exchange), c.result) << c.name;
    EXPECT_EQ(boxes(), before + 1) << c.name;
    EXPECT_NE(last_box().find(c.message), std::string::npos) << c.name << ": " << last_box();
    EXPECT_EQ(text(), c.table) << c.name;
  }
}

struct tables_case {
  const char* name;
  const char* between;
  const char* parameters;
  bool asks;
};

TEST_F(TableTool, MergingTablesDropsWhatLiesBetween) {
  // A paragraph holding just a no-break space, by name or by number, counts as empty and goes
  // without a question. Any other content, even a lone "&amp;", makes the tool ask unless NoQuery
  // is given.
  const tables_case cases[] = {
      {"a space paragraph", "\n<p>&nbsp;</p>\n", "", false},
      {"a numeric space", "\n<p style=\"margin: 0\">&#160;</p>\n", "", false},
      {"text, quiet", "\n<p>Lost words</p>\n", "NoQuery: true", false},
      {"text", "\n<p>Lost words</p>\n", "", true},
      {"another entity", "\n<p>&amp;</p>\n", "", true},
  };
  for (const tables_case& c : cases) {
    load(std::string("<table>\n<tr><td>x1</td></tr>\n</table>") + c.between +
         "<table border=1>\n<caption>cap</caption>\n<tr><td>y1</td></tr>\n</table>\n<p>after</p>");
    select("x1", "y1");
    params(c.parameters);
    table tool;
    const uint64_t before = boxes();
    const int result = tool.merge_tables(&exchange);
    EXPECT_EQ(boxes(), before + (c.asks ? 1 : 0)) << c.name;
    if (c.asks) {
      EXPECT_NE(last_box().find("Text between tables will be deleted"), std::string::npos) << c.name;
      // A box answered OK merges; any other answer cancels and leaves the document.
      if (result != 0) {
        // A declined question returns ERROR_CANCEL, unlike the refusals below, which return
        // TABLE_CANCEL_AUTO.
        EXPECT_EQ(result, ERROR_CANCEL) << c.name;
        EXPECT_EQ(text(), source) << c.name;
        continue;
      }
    }
    ASSERT_EQ(result, 0) << c.name;
    // Each merged case ends in the same text, whatever lay between. The second table's start tag
    // and caption go too; the line break before the first end tag and the one after the caption
    // both stay, which makes the empty line.
    EXPECT_EQ(lower(text()), "<table>\n<tr><td>x1</td></tr>\n\n<tr><td>y1</td></tr>\n</table>\n<p>after</p>")
        << c.name;
  }
}

TEST_F(TableTool, MergingTablesRefusals) {
  // Both ends are looked up separately, each with its own message. Two ends in the same table, or
  // a caret without a selection, count as not crossing the tables.
  const refusal_case cases[] = {
      {"one table", "<table>\n<tr><td>x1</td></tr>\n<tr><td>y1</td></tr>\n</table>", "x1", "y1", TABLE_CANCEL_AUTO,
       "Linear select cross each of the tables to merge."},
      {"no selection", "<table>\n<tr><td>x1</td></tr>\n</table><table><tr><td>y1</td></tr></table>", "x1", nullptr,
       TABLE_CANCEL_AUTO, "Linear select cross each of the tables to merge."},
      {"end outside", "<table>\n<tr><td>x1</td></tr>\n</table>\n<p>p1</p>", "x1", "p1", TABLE_CANCEL_AUTO,
       "Could not locate a table at the end of selection."},
      {"start outside", "<p>p1</p>\n<table>\n<tr><td>x1</td></tr>\n</table>", "p1", "x1", TABLE_CANCEL_AUTO,
       "Could not locate a table at the start of selection."},
  };
  // Each case loads its own document, so a change made by one cannot hide in the next.
  for (const refusal_case& c : cases) {
    load(c.table);
    if (c.to != nullptr)
      select(c.from, c.to);
    else
      caret(c.from);
    params("");
    table tool;
    const uint64_t before = boxes();
    EXPECT_EQ(tool.merge_tables(&exchange), c.result) << c.name;
    EXPECT_EQ(boxes(), before + 1) << c.name;
    EXPECT_NE(last_box().find(c.message), std::string::npos) << c.name << ": " << last_box();
    EXPECT_EQ(text(), c.table) << c.name;
  }
}

}  // namespace
