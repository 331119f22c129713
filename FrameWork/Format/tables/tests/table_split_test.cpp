// Split Table over a headless exchange: the two tables with their start tags
// and the optional paragraph between, the refusals, and the progress window
// closed on every path.
#include "FrameWork/Format/tables/tests/table_fixture.h"

namespace {

// Two tests run the split tool on small HTML documents through the fixture's exchange. Each case
// loads a document, places the caret or a selection, sets the parameters, and then checks the
// return value, the resulting text and, for refusals, the last message box. The split options and
// the progress window count are reached through the table class and not through one tool object,
// so the loops set or check them for each case.
size_t count_of_text(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST_F(TableTool, SplittingATableAboveTheCaretRow) {
  struct split_case {
    const char* name;
    int empty_paragraph;
  };
  const split_case cases[] = {{"with the paragraph", 1}, {"without", 0}};
  for (const split_case& c : cases) {
    load("<p>before</p>\n<table class=\"t\" border=\"1\">\n  <tr><td>x1</td><td>x2</td></tr>\n"
         "  <tr><td>y1</td><td>y2</td></tr>\n</table>\n<p>after</p>");
    caret("y1");
    params("NoQuery: true");
    // Only the first field differs between the cases; all three are assigned on each pass so that
    // nothing carries over.
    table::split_options() = {c.empty_paragraph, 0, 1};
    table tool;
    ASSERT_EQ(tool.split_table(&exchange), 0) << c.name;
    EXPECT_EQ(table::split_progress_windows(), 0) << c.name;
    const std::string html = lower(text());
    EXPECT_EQ(count_of_text(html, "<table class=\"t\" border=\"1\">"), 2u) << c.name << ": " << html;
    EXPECT_EQ(count_of_text(html, "</table>"), 2u) << c.name << ": " << html;
    // Searching from the first end tag skips the first table's start tag, so npos here means that
    // no second table follows.
    const size_t first_end = html.find("</table>"), second = html.find("<table", first_end);
    ASSERT_NE(second, std::string::npos) << html;
    // The slice runs from the first end tag up to the second start tag, so a blank paragraph
    // elsewhere would not count.
    const std::string between = html.substr(first_end, second - first_end);
    EXPECT_EQ(between.find("&nbsp;") != std::string::npos, c.empty_paragraph == 1) << c.name << ": " << html;
    // Each table keeps its own row and its cell texts.
    EXPECT_LT(html.find("x1"), first_end) << html;
    EXPECT_LT(html.find("x2"), first_end) << html;
    EXPECT_GT(html.find("y1"), second) << html;
    EXPECT_GT(html.find("y2"), second) << html;
    EXPECT_NE(html.find("<p>before</p>"), std::string::npos) << html;
    EXPECT_NE(html.find("<p>after</p>"), std::string::npos) << html;
  }
}

TEST_F(TableTool, SplittingRefusals) {
  struct refusal {
    const char* name;
    const char* html;
    const char* at;
    bool select;
    const char* message;
  };
  const refusal cases[] = {
      {"first row", "<table>\n<tr><td>x1</td></tr>\n<tr><td>y1</td></tr>\n</table>", "x1", false,
       "Cannot split table at this position."},
      {"one row", "<table>\n<tr><td>x1</td></tr>\n</table>", "x1", false,
       "Table does not have enough rows to split."},
      {"a selection", "<table>\n<tr><td>x1</td></tr>\n<tr><td>y1</td></tr>\n</table>", "y1", true,
       "Place caret on the row to split the table above."},
      {"outside a table", "<p>p1</p>\n<table>\n<tr><td>x1</td></tr>\n</table>", "p1", false, "could not be located"},
  };
  for (const refusal& c : cases) {
    load(c.html);
    // The selection case spans both rows and does not read its at field.
    if (c.select)
      select("x1", "y1");
    else
      caret(c.at);
    params("");
    table tool;
    EXPECT_EQ(tool.split_table(&exchange), ERROR_CANCEL) << c.name;
    EXPECT_EQ(table::split_progress_windows(), 0) << c.name;
    EXPECT_NE(last_box().find(c.message), std::string::npos) << c.name << ": " << last_box();
    // Compared without lowering the case: a refusal must leave the document exactly as loaded.
    EXPECT_EQ(text(), c.html) << c.name;
  }
}

}  // namespace
