// Clean Cells/Column over small tables, headless: the caret's column and
// selected cells lined up, the refusals with the document unchanged, and
// cells too large for the command left as they were.
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table_cleanup.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/tests/table_fixture.h"

namespace {

const table_cc_options_s cc_initial_options = cleanup_column_options();

// The tool with the options dialog confirmed as it is shown.
class cc_confirming_table : public table {
 protected:
  int show_cleanup_page(table_cc_options_s*) override { return 1; }
};

class CleanupColumn : public TableTool {
 public:
  void SetUp() override {
    TableTool::SetUp();
    cleanup_column_options() = cc_initial_options;
    params("NoQuery: true");
  }
  void TearDown() override {
    cleanup_column_options() = cc_initial_options;
    exchange.selection = nullptr;
    exchange.select_count = 0;
    TableTool::TearDown();
  }
  int run() {
    cc_confirming_table tool;
    return tool.cleanup_column(&exchange);
  }
};

std::string cc_nbsp(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "&#160;";
  return out;
}

// A one-column table of the cells, each on its own row and line.
std::string cc_column_of(const std::vector<std::string>& cells) {
  std::string html = "<table>\n";
  for (const std::string& c : cells) html += "<tr><td>" + c + "</td></tr>\n";
  return html + "</table>\n";
}

}  // namespace

TEST_F(CleanupColumn, LinesUpTheColumnAtTheCaret) {
  struct case_s {
    const char* what;
    std::vector<std::string> cells;
    int32_t currency, gutter;  // spacings
    std::vector<std::string> expected;  // each cell's new content
  };
  const case_s cases[] = {
      {"currency signs kept as they are: maxL 9",
       {"$1,234", "$12"},
       CC_KEEP,
       CC_KEEP,
       {"$1,234", "$" + cc_nbsp(5) + "12"}},
      {"currency spacing 2 on top of maxL",
       {"$1,234", "$12"},
       2,
       CC_KEEP,
       {"$" + cc_nbsp(2) + "1,234", "$" + cc_nbsp(7) + "12"}},
      {"gutter spacing 2 over a parenthesis (maxT 1)",
       {"(1,234)", "1,234"},
       CC_KEEP,
       2,
       {"(1,234)" + cc_nbsp(2), "1,234" + cc_nbsp(3)}},
      {"an em dash with gutter \"(none)\"", {"&#151;", "(5)"}, CC_KEEP, CC_DEFAULT, {"&#8212;", "(5)"}},
      {"an em dash with a gutter target of 3 (maxT 1 + 2)",
       {"&mdash;", "(5)"},
       CC_KEEP,
       2,
       {"&#8212;" + cc_nbsp(3), "(5)" + cc_nbsp(2)}},
      {"spaces removed from a number", {"1 234&nbsp;", "56"}, CC_KEEP, CC_KEEP, {"1234", "56"}},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.what);
    cleanup_column_options().currency_spacing = c.currency;
    cleanup_column_options().gutter_spacing = c.gutter;
    load(cc_column_of(c.cells));
    caret(c.cells[0].c_str());
    ASSERT_EQ(run(), 0) << text();
    std::vector<std::string> expected_cells;
    for (const std::string& e : c.expected) expected_cells.push_back(e);
    const std::string out = text();
    for (const std::string& e : expected_cells)
      EXPECT_NE(out.find(">" + e + "</td>"), std::string::npos) << e << "\n" << out;
    EXPECT_NE(lower(out).find("text-align: right"), std::string::npos) << out;
  }
}

TEST_F(CleanupColumn, RewritesOnlyTheCaretColumnAndItsStyle) {
  cleanup_column_options().padding[0] = 0x80000190u;  // left 4pt
  cleanup_column_options().padding[2] = static_cast<uint32_t>(CC_DEFAULT);  // top removed
  load("<table>\n"
       "<tr><td>Cash</td><td style=\"text-indent: 6pt; padding-top: 2pt; padding-bottom: 3pt\">$12</td></tr>\n"
       "<tr><td>Debt</td><td>1,000</td></tr>\n"
       "<tr><td colspan=\"2\">$99</td></tr>\n"
       "</table>\n");
  caret("$12");
  ASSERT_EQ(run(), 0);
  const std::string out = lower(text());
  // The stub column and the spanning cell stay as they were.
  EXPECT_NE(out.find("<tr><td>cash</td>"), std::string::npos) << out;
  EXPECT_NE(out.find("<td colspan=\"2\">$99</td>"), std::string::npos) << out;
  // The number cells: right-aligned, the indent and top padding gone, the
  // bottom padding kept, the left padding set.
  const size_t first = out.find("<td", out.find("cash"));
  const std::string tag = out.substr(first, out.find('>', first) - first);
  EXPECT_NE(tag.find("text-align: right"), std::string::npos) << tag;
  EXPECT_NE(tag.find("padding-left: 4pt"), std::string::npos) << tag;
  EXPECT_NE(tag.find("padding-bottom: 3pt"), std::string::npos) << tag;
  EXPECT_EQ(tag.find("text-indent"), std::string::npos) << tag;
  EXPECT_EQ(tag.find("padding-top"), std::string::npos) << tag;
  EXPECT_NE(out.find(">$" + cc_nbsp(5) + "12</td>"), std::string::npos) << "maxL 9 from 1,000\n" << out;
  EXPECT_NE(out.find(">1,000</td>"), std::string::npos) << out;
}

TEST_F(CleanupColumn, LineBreaksOfACellStayBreaks) {
  cleanup_column_options().text_mode = 1;
  load(cc_column_of({"Net&nbsp;sales<br>and other", "$1<br>$2"}));
  caret("Net");
  ASSERT_EQ(run(), 0);
  EXPECT_NE(text().find(">Netsales<br>and other</td>"), std::string::npos) << text();
}

TEST_F(CleanupColumn, TextCellsChangeOnlyWhenTheirSpacesGo) {
  cleanup_column_options().text_mode = 1;
  // The references the text reader keeps stay references.
  load(cc_column_of({"Net&nbsp;sales", "a&nbsp;&lt;b&#x2603;", "<b>Total</b>"}));
  caret("Net");
  ASSERT_EQ(run(), 0);
  const std::string out = text();
  EXPECT_NE(out.find(">Netsales</td>"), std::string::npos) << out;
  EXPECT_NE(out.find(">a&lt;b&#x2603;</td>"), std::string::npos) << out;
  EXPECT_NE(out.find("<b>Total</b>"), std::string::npos) << out;
  EXPECT_EQ(lower(out).find("text-align"), std::string::npos) << "text cells keep their tags\n" << out;
}

TEST_F(CleanupColumn, RefusalsLeaveTheDocumentAsItWas) {
  const std::string table = cc_column_of({"$1", "abc"});
  const std::string html = "<p>before</p>\n" + table;
  struct case_s {
    const char* what;
    int select_mode;
    const char* caret_at;
    int expected;
  };
  const case_s cases[] = {
      {"a linear selection", 1, "$1", ERROR_CANCEL},
      {"outside any table", 0, "before", ERROR_CANCEL},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.what);
    load(html);
    caret(c.caret_at);
    exchange.select_mode = c.select_mode;
    EXPECT_EQ(run(), c.expected);
    EXPECT_EQ(text(), html);
  }
  // A column of text only: nothing to clean.
  load(cc_column_of({"abc", "def"}));
  caret("abc");
  EXPECT_EQ(run(), ERROR_EOD);
  EXPECT_EQ(text(), cc_column_of({"abc", "def"}));
}

TEST_F(CleanupColumn, TheMessagesAreShownWithoutNoQuery) {
  params("Repeat: true");
  struct case_s {
    const char* what;
    std::string html;
    const char* caret_at;
    int select_mode;
    int expected;
    const char* box;
  };
  const case_s cases[] = {
      {"select mode", cc_column_of({"$1"}), "$1", 2, ERROR_CANCEL, "Invalid select mode."},
      {"no table", "<p>x</p>", "x", 0, ERROR_CANCEL, "Table column could not be located"},
      {"nothing to clean", cc_column_of({"abc"}), "abc", 0, ERROR_EOD, "There were no cells that required cleanup"},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.html);
    caret(c.caret_at);
    exchange.select_mode = c.select_mode;
    const uint64_t before = boxes();
    EXPECT_EQ(run(), c.expected);
    EXPECT_EQ(boxes(), before + 1);
    EXPECT_NE(last_box().find(c.box), std::string::npos) << last_box();
  }
}

TEST_F(CleanupColumn, SelectedCellsMustBeWholeCells) {
  const std::string html = "<table>\n<tr><td>$1,234</td><td>$12</td></tr>\n</table>\n";
  struct case_s {
    const char* what;
    const char* from;
    int from_offset;
    const char* to;
    int to_offset;  // from the end of `to`
    int expected;
  };
  const case_s cases[] = {
      {"both cells", "<td>$1", 0, "</td></tr>", -5, 0},
      {"a range inside a cell", "$1,234", 0, "</td><td>$12", -9, ERROR_SOFT},
      {"a range ending inside the content", "<td>$12", 0, "$12", 0, ERROR_SOFT},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.what);
    load(html);
    std::vector<edx_select_s> ranges;
    if (c.expected == 0) {
      const text_at a = find("<td>"), b = find("</td>", 0, 5), d = find("<td>", 1), e = find("</td>", 1, 5);
      ranges = {{a.y, a.x, b.y, b.x, 0}, {d.y, d.x, e.y, e.x, 0}};
    } else {
      const text_at a = find(c.from, 0, c.from_offset);
      const text_at b = find(c.to, 0, static_cast<int>(std::string(c.to).size()) + c.to_offset);
      ranges = {{a.y, a.x, b.y, b.x, 0}};
    }
    exchange.select_mode = 3;
    exchange.select_sub_mode = 6;
    exchange.selection = ranges.data();
    exchange.select_count = static_cast<int>(ranges.size());
    EXPECT_EQ(run(), c.expected);
    if (c.expected == 0) {
      EXPECT_NE(text().find(">$" + cc_nbsp(5) + "12</td>"), std::string::npos) << text();
    } else {
      EXPECT_EQ(text(), html);
    }
    exchange.selection = nullptr;
    exchange.select_count = 0;
  }
}

// A "<td" or "</td>" inside a comment reads as a tag at its own position
// but is not one of the document's: a selection from or to it names no cell.
TEST_F(CleanupColumn, TagsInsideACommentAreNoCells) {
  struct case_s {
    const char* what;
    const char* html;
    const char* from;  // the selection runs from this text
    const char* to;    // to the end of this one
    int to_n;
    int expected;
    const char* cleaned;
  };
  const case_s cases[] = {
      {"a start tag in a comment", "<table><tr><td><!--<td -->$2</td></tr></table>\n", "<td -->", "</td>", 0,
       ERROR_SOFT, nullptr},
      {"a comment over lines", "<table><tr><td><!--\n<td x -->$2</td></tr></table>\n", "<td x", "</td>", 0,
       ERROR_SOFT, nullptr},
      {"an end tag in a comment", "<table><tr><td>$2<!--</td>--></td></tr></table>\n", "<td>", "</td>", 0,
       ERROR_SOFT, nullptr},
      {"a cell after a comment holding one", "<table><tr><!--<td>--><td>$1,234</td><td>$12</td></tr></table>\n",
       "<td>$12", "</td>", 1, 0, "<td style=\"text-align: right\">$12</td>"},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.html);
    const text_at a = find(c.from), b = find(c.to, c.to_n, 5);
    ASSERT_GE(a.y, 0);
    ASSERT_GE(b.y, 0);
    edx_select_s range{a.y, a.x, b.y, b.x, 0};
    exchange.select_mode = 3;
    exchange.select_sub_mode = 6;
    exchange.selection = &range;
    exchange.select_count = 1;
    EXPECT_EQ(run(), c.expected);
    if (c.cleaned != nullptr) {
      EXPECT_NE(text().find(c.cleaned), std::string::npos) << text();
    } else {
      EXPECT_EQ(text(), c.html);
    }
    exchange.selection = nullptr;
    exchange.select_count = 0;
  }
}

TEST_F(CleanupColumn, CellsTooLargeAreLeftAndReported) {
  params("Repeat: true");
  cleanup_column_options().text_mode = 1;
  // A cell whose text is over 0xFFFFF characters, and one whose text fits
  // but whose code does not (each é is one character of text and eight of
  // code).
  std::string long_text;
  while (long_text.size() <= 0xFFFFF) long_text += "1234567890\n";
  std::string long_code = "a&nbsp;";
  for (int i = 0; i < 180000; ++i) long_code += "&#233;";
  struct case_s {
    const char* what;
    std::string cell;
  };
  const case_s cases[] = {{"text too large to read", long_text}, {"code too large to write", long_code}};
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.what);
    load(cc_column_of({"$12", c.cell, "$1,234"}));
    caret("$12");
    const uint64_t before = boxes();
    EXPECT_EQ(run(), 0);
    const std::string out = text();
    // The document may carry a very long line on several; the cell's text
    // is all there.
    std::string joined = out;
    std::erase(joined, '\n');
    std::string cell = c.cell;
    std::erase(cell, '\n');
    EXPECT_NE(joined.find(cell), std::string::npos) << "the large cell is kept whole";
    EXPECT_NE(out.find(">$" + cc_nbsp(5) + "12</td>"), std::string::npos) << "the other cells are cleaned";
    EXPECT_EQ(boxes(), before + 1);
    EXPECT_NE(last_box().find("One or more cells were too large"), std::string::npos) << last_box();
  }
}

TEST_F(CleanupColumn, CellsTheTextWouldLoseAreLeftAlone) {
  const std::string kept[] = {"<img src=\"a.png\"> 5", "<table><tr><td>7</td></tr></table>",
                              "<span style=\"x<tr><td>1\">5</span>", "5 <\xD7 4"};
  for (const std::string& cell : kept) {
    SCOPED_TRACE(cell);
    load(cc_column_of({"$12", cell, "$1,234"}));
    caret("$12");
    ASSERT_EQ(run(), 0);
    EXPECT_NE(text().find("<td>" + cell + "</td>"), std::string::npos) << text();
    EXPECT_NE(text().find(">$" + cc_nbsp(5) + "12</td>"), std::string::npos) << text();
  }
}

TEST_F(CleanupColumn, AUtf8DocumentKeepsItsCharacters) {
  cleanup_column_options().text_mode = 1;
  cleanup_column_options().gutter_spacing = 2;
  const std::string head = "<meta charset=\"utf-8\">\n";
  load(head + cc_column_of({"$12", "\xE2\x80\x94", "Caf\xC3\xA9&nbsp;au lait", "Net\xC2\xA0sales", "(1,234)"}));
  caret("$12");
  ASSERT_EQ(run(), 0);
  const std::string out = text();
  // maxT 1 from the parenthesis, plus 2.
  EXPECT_NE(out.find(">$" + cc_nbsp(5) + "12" + cc_nbsp(3) + "</td>"), std::string::npos) << out;
  EXPECT_NE(out.find(">&#8212;" + cc_nbsp(3) + "</td>"), std::string::npos) << "the UTF-8 em dash is a nil cell\n" << out;
  EXPECT_NE(out.find(">Caf&#233;au lait</td>"), std::string::npos) << out;
  EXPECT_NE(out.find(">Netsales</td>"), std::string::npos) << "a UTF-8 non-breaking space goes whole\n" << out;
}

namespace {

// The cells of a document in order, each from its "<td" to its "</td>".
std::vector<std::string> cc_cells_of(const std::string& text) {
  std::vector<std::string> cells;
  for (size_t at = text.find("<td"); at != std::string::npos; at = text.find("<td", at + 1)) {
    const size_t end = text.find("</td>", at);
    if (end == std::string::npos) break;
    cells.push_back(text.substr(at, end + 5 - at));
  }
  return cells;
}

// A long column of amounts, two of them running over a line end.
std::string cc_long_column() {
  std::string html = "<table>\n";
  for (int i = 0; i < 30; ++i) {
    const std::string amount = "$" + std::to_string(i * 37 + 1) + (i % 3 == 0 ? ",000" : "");
    if (i == 3 || i == 12)
      html += "<tr><td>$1,\n" + std::to_string(i) + "34</td></tr>\n";
    else
      html += "<tr><td>" + amount + "</td></tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

// The column's cells go to the document together: one undo step takes back
// every cell, redo gives every one again; a store failing part-way keeps
// exactly the cells written before it (from the last), and undo then gives
// back the document as it was.
TEST_F(CleanupColumn, TheCellsAreWrittenTogetherAndUndoneAsOne) {
  const std::string html = cc_long_column();
  auto load_with_undo = [&] {
    document.map_new(MD_MAP_UNDO, 0, 0);
    load(html);
    caret("$1");
  };
  load_with_undo();
  ASSERT_EQ(run(), 0);
  const std::string cleaned = text();
  const std::vector<std::string> before = cc_cells_of(html), after = cc_cells_of(cleaned);
  ASSERT_EQ(before.size(), 30u);
  ASSERT_EQ(after.size(), 30u);
  for (size_t i = 0; i < after.size(); ++i) EXPECT_NE(after[i], before[i]) << i;
  // The cells that ran over a line end are on one line now.
  EXPECT_NE(cleaned.find(";1,334</td>"), std::string::npos) << cleaned;
  EXPECT_NE(cleaned.find(";1,1234</td>"), std::string::npos) << cleaned;
  EXPECT_EQ(cleaned.find(",\n"), std::string::npos) << cleaned;
  EXPECT_EQ(document.undo(1, nullptr), 0);
  EXPECT_EQ(text(), html);
  EXPECT_EQ(document.redo(1, nullptr, nullptr), 0);
  EXPECT_EQ(text(), cleaned);
  EXPECT_EQ(document.undo(1, nullptr), 0);
  EXPECT_EQ(text(), html);

  for (const int fail_after : {0, 1, 7, 16}) {
    SCOPED_TRACE(fail_after);
    load_with_undo();
    document.store_failures_after = fail_after;
    EXPECT_LT(run(), 0);
    document.store_failures_after = -1;
    // The last cells are the ones written.
    const std::vector<std::string> now = cc_cells_of(text());
    ASSERT_EQ(now.size(), 30u);
    for (size_t i = 0; i < now.size(); ++i)
      EXPECT_EQ(now[i], i + fail_after >= now.size() ? after[i] : before[i]) << i;
    if (fail_after > 0) {
      EXPECT_EQ(document.undo(1, nullptr), 0);
      EXPECT_EQ(text(), html);
    }
  }
}
