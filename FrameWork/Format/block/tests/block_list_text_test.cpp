// Lists turned into paragraphs and tables, headless over the exchange
// ("NoQuery" parameter text): numbering and markers, nested levels, the
// table's column split by unit, and the refusals that leave the document
// as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"

namespace bt = block_tokens;
using block_testing::lowered;
using page_driver::boxes;

namespace {

// Runs block::list_to_text on documents held by the fixture and compares the markup that it
// leaves. convert loads the HTML, puts the caret on a given text and calls the tool, with flag 0
// for paragraphs and 1 for tables; paragraphs and content then cut the result into pieces to
// compare. The parameter text hangs on the application record, which outlives a test, so SetUp
// keeps the earlier pointer and TearDown puts it back. Messages are collected in boxes(), where a
// test can ask for one or for none.
class BlockListText : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
    // The record's field is a plain char pointer, hence the cast; the text is a literal, so
    // nothing may write through it.
    support::app()->c_function_params = const_cast<char*>("NoQuery: true");
  }
  void TearDown() override {
    support::app()->c_function_params = saved_parameters;
    pages_test::TearDown();
  }
  // Converts the list of `html` with the caret at the first `at`; the
  // result, and the document's text lowered in `text`.
  int convert(const char* html, const char* at, int flag, std::string* text) {
    boxes().clear();
    doc.load(html);
    const std::string source = html;
    const size_t found = source.find(at);
    int line = 0;
    size_t line_start = 0;
    for (size_t i = 0; i < found; ++i)
      if (source[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    doc.caret(static_cast<int>(found - line_start), line);
    block tool;
    const int result = tool.list_to_text(&doc.exchange, flag);
    // Kept beside the lowered copy because lowering would make XIV and xiv look the same.
    raw = doc.text();
    *text = lowered(raw);
    return result;
  }
  // The paragraphs of a converted text, in order.
  static std::vector<std::string> paragraphs(const std::string& text) {
    std::vector<std::string> found;
    // The search is case-sensitive, so it relies on tags in lower case. A start tag without a
    // "</p>" after it ends the collection; a result that is too short then fails the callers'
    // checks of the count.
    for (size_t at = text.find("<p"); at != std::string::npos; at = text.find("<p", at + 1)) {
      const size_t end = text.find("</p>", at);
      if (end == std::string::npos) break;
      found.push_back(text.substr(at, end + 4 - at));
    }
    return found;
  }
  // The paragraph's content after its start tag, line ends as blanks.
  static std::string content(const std::string& paragraph) {
    // The start tag ends at the first '>', so this works only while no attribute value contains
    // that character.
    std::string shown = paragraph.substr(paragraph.find('>') + 1);
    shown = shown.substr(0, shown.rfind("</p>"));
    for (char& c : shown)
      if (c == '\n') c = ' ';
    return shown;
  }
  block_testing::document_fixture doc;
  std::string raw;  // the document's text as converted
  char* saved_parameters = nullptr;
};

// The caret stands in the second item, yet the whole list is converted. The fourth paragraph found
// is the one that already followed the list. With a 40px margin and a text indent of -20px the
// marker starts at 20px and hangs to the left of the item's text.
TEST_F(BlockListText, ThreeItemsBecomeNumberedHangingParagraphs) {
  const char* html = "<body>\n<ol>\n<li>one</li>\n<li>two</li>\n<li>three</li>\n</ol>\n<p>after</p>\n</body>";
  std::string text;
  ASSERT_EQ(convert(html, "two", 0, &text), 0);
  const std::vector<std::string> found = paragraphs(text);
  ASSERT_EQ(found.size(), 4u) << text;
  const char* expected[] = {"1.&nbsp;&nbsp;one", "2.&nbsp;&nbsp;two", "3.&nbsp;&nbsp;three"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(content(found[i]), expected[i]) << found[i];
    EXPECT_NE(found[i].find("margin-left: 40px"), std::string::npos) << found[i];
    EXPECT_NE(found[i].find("text-indent: -20px"), std::string::npos) << found[i];
    EXPECT_NE(found[i].find("margin-top: 0pt"), std::string::npos) << found[i];
    EXPECT_NE(found[i].find("margin-bottom: 0pt"), std::string::npos) << found[i];
  }
  // An empty line between the paragraphs; the list's tags are gone and
  // what followed the list is kept.
  EXPECT_NE(text.find("one</p>\n\n<p"), std::string::npos) << text;
  EXPECT_NE(text.find("two</p>\n\n<p"), std::string::npos) << text;
  EXPECT_EQ(text.find("<ol"), std::string::npos) << text;
  EXPECT_EQ(text.find("<li"), std::string::npos) << text;
  EXPECT_NE(text.find("three</p>\n<p>after</p>"), std::string::npos) << text;
  EXPECT_TRUE(boxes().empty());
}

TEST_F(BlockListText, MarkersByNumberingType) {
  // The marker is followed by two hard blanks, and numbered types get a full stop before them.
  // Start 28 in letters is one round of 26 plus 2, so "ab". A plain UL and an explicit disc give
  // different characters. The types "none" and "hebrew" leave only the blanks, and an empty item
  // gets a third blank as its content.
  struct row {
    const char* list;      // the list's start tag
    const char* items;     // its items
    const char* expected;  // the content of the first paragraph
  } rows[] = {
      {"<ol start=\"5\" style=\"list-style-type: lower-roman\">", "<li>one</li>", "v.&nbsp;&nbsp;one"},
      {"<ol style=\"list-style-type: upper-roman\" start=\"14\">", "<li>one</li>", "XIV.&nbsp;&nbsp;one"},
      {"<ol start=\"0\">", "<li>one</li>", "0.&nbsp;&nbsp;one"},
      {"<ul>", "<li>one</li>", "&#9679;&nbsp;&nbsp;one"},
      {"<ul style=\"list-style-type: disc\">", "<li>one</li>", "&#8226;&nbsp;&nbsp;one"},
      {"<ul style=\"list-style-type: circle\">", "<li>one</li>", "&#9675;&nbsp;&nbsp;one"},
      {"<ul style=\"list-style-type: square\">", "<li>one</li>", "&#9642;&nbsp;&nbsp;one"},
      {"<ul style=\"list-style-type: none\">", "<li>one</li>", "&nbsp;&nbsp;one"},
      {"<ol style=\"list-style-type: upper-greek\">", "<li>one</li>", "&#913;.&nbsp;&nbsp;one"},
      {"<ol style=\"list-style-type: lower-greek\">", "<li>one</li>", "&#945;.&nbsp;&nbsp;one"},
      {"<ol style=\"list-style-type: decimal-leading-zero\">", "<li>one</li>", "01.&nbsp;&nbsp;one"},
      {"<ol style=\"list-style-type: upper-alpha\">", "<li>one</li>", "A.&nbsp;&nbsp;one"},
      {"<ol style=\"list-style-type: lower-alpha\" start=\"28\">", "<li>one</li>", "ab.&nbsp;&nbsp;one"},
      {"<ol style=\"list-style-type: hebrew\">", "<li>one</li>", "&nbsp;&nbsp;one"},
      {"<ol>", "<li></li>", "1.&nbsp;&nbsp;&nbsp;"},
      // An item without its closing tag ends at the next item.
      {"<ol>", "<li>one\n<li>two</li>", "1.&nbsp;&nbsp;one"},
      // Markup the item opens around a nested list is closed before it.
      {"<ul>", "<li>parent: <div class=\"wrap\">\n<ul><li>child</li></ul></div></li>",
       "&#9679;&nbsp;&nbsp;parent: <div class=\"wrap\"></div>"},
      // Inline markup and entities are kept; a line end inside becomes a blank.
      {"<ol>", "<li>a <b>bold</b>\nword &amp; more</li>", "1.&nbsp;&nbsp;a <b>bold</b> word &amp; more"},
  };
  for (const row& r : rows) {
    // The second character of the start tag, 'o' or 'u', decides which closing tag matches it.
    const std::string html = std::string("<body>\n") + r.list + "\n" + r.items + "\n" +
                             (r.list[1] == 'o' ? "</ol>" : "</ul>") + "\n</body>";
    std::string text;
    ASSERT_EQ(convert(html.c_str(), "<li", 0, &text), 0) << r.list;
    // The markers' case matters: the document's own text.
    const std::vector<std::string> found = paragraphs(raw);
    ASSERT_FALSE(found.empty()) << raw;
    EXPECT_EQ(content(found[0]), r.expected) << r.list << "\n" << raw;
  }
  EXPECT_TRUE(boxes().empty());
}

// Each level adds 40px, so the inner items stand at 80px. Each list also counts for itself:
// "three" is still number 3 after the inner bullets, and "deep" starts again at 1.
TEST_F(BlockListText, NestedListsIndentFurtherAndRestartTheirNumbering) {
  const char* html =
      "<body>\n<ol>\n<li>one</li>\n<li>two\n<ul>\n<li>inner a</li>\n<li>inner b</li>\n</ul>\n</li>\n"
      "<li>three\n<ol>\n<li>deep</li>\n</ol>\n</li>\n</ol>\n</body>";
  std::string text;
  // The caret in the inner list converts the outermost list.
  ASSERT_EQ(convert(html, "inner b", 0, &text), 0);
  const std::vector<std::string> found = paragraphs(text);
  ASSERT_EQ(found.size(), 6u) << text;
  const struct {
    const char* content;
    const char* margin;
  } expected[] = {{"1.&nbsp;&nbsp;one", "40px"},        {"2.&nbsp;&nbsp;two", "40px"},
                  {"&#9679;&nbsp;&nbsp;inner a", "80px"}, {"&#9679;&nbsp;&nbsp;inner b", "80px"},
                  {"3.&nbsp;&nbsp;three", "40px"},      {"1.&nbsp;&nbsp;deep", "80px"}};
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(content(found[i]), expected[i].content) << found[i];
    EXPECT_NE(found[i].find(std::string("margin-left: ") + expected[i].margin), std::string::npos) << found[i];
  }
  EXPECT_EQ(text.find("<li"), std::string::npos) << text;
  EXPECT_EQ(text.find("</ol>"), std::string::npos) << text;
}

// Text properties and the margin of the list pass to its items, but an item's own value wins: the
// second has 30px in place of the list's 1in. Vertical margins that nobody gives become 0pt.
TEST_F(BlockListText, ItemAndListStylesCarryOver) {
  const char* html =
      "<body>\n<ol style=\"margin-left: 1in; color: red; font-weight: bold\">\n"
      "<li style=\"margin-top: 6pt; font-style: italic\">one</li>\n"
      "<li style=\"margin-left: 30px\">two</li>\n</ol>\n</body>";
  std::string text;
  ASSERT_EQ(convert(html, "one", 0, &text), 0);
  const std::vector<std::string> found = paragraphs(text);
  ASSERT_EQ(found.size(), 2u) << text;
  for (const char* wanted : {"margin-left: 1in", "margin-top: 6pt", "margin-bottom: 0pt", "font-style: italic",
                             "font-weight: bold", "color: red"})
    EXPECT_NE(found[0].find(wanted), std::string::npos) << wanted << ": " << found[0];
  EXPECT_NE(found[1].find("margin-left: 30px"), std::string::npos) << found[1];
  // The item's own top margin belongs to that item only.
  EXPECT_NE(found[1].find("margin-top: 0pt"), std::string::npos) << found[1];
  EXPECT_EQ(found[1].find("italic"), std::string::npos) << found[1];
}

TEST_F(BlockListText, TablesSplitTheIndentByItsUnit) {
  // The marker cell has a fixed width for each unit, and the first cell gets the rest of the
  // indent: 36pt less 24pt is 12pt, 20mm less 6.35mm is 13.65mm, and 2cm less 0.64cm is 1.36cm.
  // The rest does not go below zero, so a 10px indent gives 0px beside the full 20px marker.
  struct row {
    const char* margin;  // the list's left margin, "" for the default
    const char* first;   // the first cell's width
    const char* marker;  // the marker cell's width
  } rows[] = {
      {"", "20px", "20px"},         {"margin-left: 36pt", "12pt", "24pt"}, {"margin-left: 3pc", "1pc", "2pc"},
      {"margin-left: 1in", "0.75in", "0.25in"}, {"margin-left: 20mm", "13.65mm", "6.35mm"},
      {"margin-left: 2cm", "1.36cm", "0.64cm"}, {"margin-left: 4em", "2em", "2em"},
      // An indent narrower than the marker leaves the first cell empty.
      {"margin-left: 10px", "0px", "20px"},
  };
  for (const row& r : rows) {
    const std::string html = std::string("<body style=\"font-size: 11pt\">\n<ol style=\"") + r.margin +
                             "\">\n<li>one</li>\n<li>two</li>\n</ol>\n</body>";
    std::string text;
    ASSERT_EQ(convert(html.c_str(), "one", 1, &text), 0) << r.margin;
    std::string flat = text;
    for (char& c : flat)
      if (c == '\n') c = ' ';
    EXPECT_NE(flat.find("cellpadding=\"0\""), std::string::npos) << flat;
    EXPECT_NE(flat.find("cellspacing=\"0\""), std::string::npos) << flat;
    EXPECT_NE(flat.find("width: 100%"), std::string::npos) << flat;
    EXPECT_NE(flat.find("font-size: 11pt"), std::string::npos) << flat;
    EXPECT_NE(flat.find("vertical-align: top"), std::string::npos) << flat;
    // A row has three cells: the remaining indent, the marker and the item's text. Only the first
    // two have a width, so the text takes what is left of the table.
    const std::string cells = std::string("<td style=\"width: ") + r.first + "\"></td><td style=\"width: " +
                              r.marker + "\">1.</td><td>one</td></tr></table>";
    EXPECT_NE(flat.find(cells), std::string::npos) << r.margin << "\n" << flat;
    // Two blanks here are two line ends before flattening, the same empty line that separates
    // converted paragraphs.
    EXPECT_NE(flat.find("</table>  <table"), std::string::npos) << flat;
    EXPECT_EQ(flat.find("<ol"), std::string::npos) << flat;
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(BlockListText, RefusalsLeaveTheDocumentAlone) {
  std::string deep = "<body>\n";
  // All the openings come before all the closings, so each list lies inside the item of the one
  // before. 31 levels are the most that the tool converts.
  for (int i = 0; i < 32; ++i) deep += "<ul><li>x\n";
  for (int i = 0; i < 32; ++i) deep += "</li></ul>\n";
  deep += "</body>";
  std::string allowed = "<body>\n";
  for (int i = 0; i < 31; ++i) allowed += "<ul><li>x\n";
  for (int i = 0; i < 31; ++i) allowed += "</li></ul>\n";
  allowed += "</body>";
  struct row {
    const char* name;
    std::string html;
    const char* at;
    bool select;
    int result;
    const char* message;  // nullptr: converted without a message
  } rows[] = {
      {"text between two items", "<body>\n<ol>\n<li>one</li>\nstray\n<li>two</li>\n</ol>\n</body>", "one", false,
       block::LIST_MAP_STRAY_TEXT, "anonymous text located in the list group"},
      {"no list around the caret", "<body>\n<p>plain</p>\n</body>", "plain", false, block::LIST_MAP_NO_LIST,
       "Unable to locate list start"},
      {"a selection", "<body>\n<ol>\n<li>one</li>\n</ol>\n</body>", "one", true, ERROR_CANCEL,
       "adjusting the properties for a list container"},
      {"32 levels", deep, "x", false, block::LIST_MAP_TOO_DEEP, "general error in list structure"},
      {"31 levels", allowed, "x", false, 0, nullptr},
  };
  for (const row& r : rows) {
    std::string text;
    if (r.select) {
      boxes().clear();
      doc.load(r.html.c_str());
      doc.select(4, 2, 7, 2);
      block tool;
      EXPECT_EQ(tool.list_to_text(&doc.exchange, 0), r.result) << r.name;
      text = lowered(doc.text());
    } else {
      EXPECT_EQ(convert(r.html.c_str(), r.at, 0, &text), r.result) << r.name;
    }
    if (r.message == nullptr) {
      EXPECT_TRUE(boxes().empty()) << r.name;
      // One item on each level gives one paragraph each, so the count shows that the deepest level
      // was converted too.
      EXPECT_EQ(paragraphs(text).size(), 31u) << r.name;
      continue;
    }
    // The whole text is compared, so a conversion that stopped half way and left some of its edits
    // would fail here.
    EXPECT_EQ(text, lowered(r.html)) << r.name;
    ASSERT_EQ(boxes().size(), 1u) << r.name;
    EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
  }
}

}  // namespace
