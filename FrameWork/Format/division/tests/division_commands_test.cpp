// The division commands headless over the exchange (parameter text,
// "NoQuery"): wrapping blocks, the layout of the inserted tags, the
// divisions around the caret, editing several at once, and removing one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Format/division/division.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"

using block_testing::lowered;
using page_driver::boxes;

namespace {

// Runs the insert, properties and remove commands of a division tool on a loaded document without
// dialogs, and checks result codes, text and message boxes. A typical test loads HTML into the
// fixture's document, finds a caret or selection position by searching the same HTML string, sets
// the parameter text and calls the command on the document's exchange. The parameter text belongs
// to the shared app record, so its pointer is saved before a test and put back after it. Message
// boxes gather in boxes(), which the table tests clear before each row so that a row counts only
// its own.
class DivisionCommands : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
    parameters("NoQuery: true");
  }
  void TearDown() override {
    // The pointer goes back before the base class tears down, the reverse of the order in SetUp,
    // so no parameter text of this test outlasts it in the app record.
    support::app()->c_function_params = saved_parameters;
    pages_test::TearDown();
  }
  // Stores the pointer itself, with no copy, so the text must stay alive until the command has
  // run. The tests pass string literals, directly or through their row tables.
  void parameters(const char* text) { support::app()->c_function_params = const_cast<char*>(text); }
  // Column and line of the first `at` in `html` (after `skip` earlier ones).
  static void find(const std::string& html, const char* at, int* x, int* y, int skip = 0) {
    // The text must occur at least skip + 1 times, since the result is used as an offset without a
    // test for npos.
    size_t found = html.find(at);
    // Searching on from found + 1 lets overlapping occurrences count as separate ones.
    for (int i = 0; i < skip; ++i) found = html.find(at, found + 1);
    *y = 0;
    size_t line_start = 0;
    for (size_t i = 0; i < found; ++i)
      if (html[i] == '\n') {
        ++*y;
        line_start = i + 1;
      }
    *x = static_cast<int>(found - line_start);
  }
  // The document must have been loaded from this same string, or the position found here points at
  // other text.
  void caret_at(const std::string& html, const char* at, int skip = 0) {
    int x = 0, y = 0;
    find(html, at, &x, &y, skip);
    doc.caret(x, y);
  }
  // Selects from the first character of `from` up to, but not including, the first character of
  // `to`: "on" and "ne" select just the "o" of "one". Both are first occurrences in the whole
  // string, and `from` may lie after `to`, which gives a selection made backwards.
  void select_between(const std::string& html, const char* from, const char* to) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    find(html, from, &x1, &y1);
    find(html, to, &x2, &y2);
    doc.select(x1, y1, x2, y2);
  }
  void expect_message(const char* what, const char* name) {
    // The assertion leaves only this helper when the count is wrong, which keeps boxes()[0] from
    // being read on an empty list; the calling test goes on with its next row.
    ASSERT_EQ(boxes().size(), 1u) << name;
    EXPECT_NE(boxes()[0].find(what), std::string::npos) << name << ": " << boxes()[0];
  }
  block_testing::document_fixture doc;
  char* saved_parameters = nullptr;
};

// Insertion widens a selection inside the text to whole blocks, then puts a blank line inside each
// division tag. A first block at column 0 gets the start tag on its own line directly, while one
// at column 6, after <body>, is first moved down by line breaks. The values row also shows that
// 90%25 in the parameter text arrives as 90%.
TEST_F(DivisionCommands, InsertWrapsWholeBlocksAndLaysOutTheTags) {
  struct row {
    const char* name;
    const char* html;
    const char* from;
    const char* to;
    const char* parameters;
    const char* expected;
    int caret_x, caret_y;  // the start of the last block's closing tag
  } rows[] = {
      {"two paragraphs from column 0", "<body>\n<p>one two</p>\n<p>three four</p>\n<p>five</p>\n</body>", "two",
       "four", "NoQuery: true",
       "<body>\n<div>\n\n<p>one two</p>\n<p>three four</p>\n\n</div>\n<p>five</p>\n</body>", 13, 4},
      // The first write may not move the text the second is meant for.
      {"a selection made end first", "<body>\n<p>one two</p>\n<p>three four</p>\n<p>five</p>\n</body>", "four",
       "two", "NoQuery: true",
       "<body>\n<div>\n\n<p>one two</p>\n<p>three four</p>\n\n</div>\n<p>five</p>\n</body>", 13, 4},
      {"a first block further right", "<body><p>one</p>\n<p>two</p> tail\n</body>", "one", "two", "NoQuery: true",
       "<body>\n\n<div>\n\n<p>one</p>\n<p>two</p>\n\n</div> tail\n</body>", 6, 5},
      {"one paragraph with values", "<body>\n<p>one</p>\n</body>", "on", "ne",
       "NoQuery: true; ID: box; Title: T; Width: 90%25; Overflow: hidden; Align: center",
       "<body>\n<div align=\"center\" id=\"box\" title=\"T\" style=\"width: 90%; overflow: hidden\">\n\n<p>one</p>\n\n"
       "</div>\n</body>", 6, 3},
  };
  for (const row& r : rows) {
    boxes().clear();
    doc.load(r.html);
    select_between(r.html, r.from, r.to);
    parameters(r.parameters);
    // A new tool for each row, so no stack or regions from an earlier document carry over.
    division tool;
    ASSERT_EQ(tool.insert(&doc.exchange), 0) << r.name;
    // Both sides are lowered, so the letter case in which the tags are written does not matter.
    EXPECT_EQ(lowered(doc.text()), lowered(r.expected)) << r.name;
    EXPECT_EQ(doc.exchange.caret_column, r.caret_x) << r.name;
    EXPECT_EQ(doc.exchange.caret_line, r.caret_y) << r.name;
    EXPECT_TRUE(boxes().empty()) << r.name;
  }
}

// A refused insertion must cancel, show exactly one message and leave the document as it was. The
// three rows fail for different reasons: nothing selected, ends whose parents differ (body and
// table cell), and a paragraph with no closing tag of its own before the next one starts.
TEST_F(DivisionCommands, InsertRefusals) {
  struct row {
    const char* name;
    const char* html;
    const char* from;  // nullptr: the caret at `to`
    const char* to;
    const char* message;
  } rows[] = {
      {"a caret only", "<body>\n<p>one</p>\n</body>", nullptr, "one", "Select a linear area to insert a division."},
      {"ends under different parents", "<body>\n<p>out</p>\n<table><tr><td><p>in</p></td></tr></table>\n</body>",
       "out", "in", "end points that are at the same level"},
      {"a block without its closing tag", "<body>\n<p>one two\n<p>three</p>\n</body>", "one", "two",
       "Unable to find closing block element"},
  };
  for (const row& r : rows) {
    boxes().clear();
    doc.load(r.html);
    if (r.from == nullptr)
      caret_at(r.html, r.to);
    else
      select_between(r.html, r.from, r.to);
    division tool;
    EXPECT_EQ(tool.insert(&doc.exchange), ERROR_CANCEL) << r.name;
    // Compared without lowering, so even a change of letter case in a refused document would fail.
    EXPECT_EQ(doc.text(), r.html) << r.name;
    expect_message(r.message, r.name);
  }
}

// Checks the limit of 30 blocks first on a stack built by hand, then through a real insertion. The
// array comes out innermost first, the reverse of the stack, and reaching the limit is an overflow
// result for the loader but no failure for the insertion.
TEST_F(DivisionCommands, OnlyTheThirtyInnermostBlocksCount) {
  std::vector<cfs_stack_s> entries(33);
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i] = cfs_stack_s{};
    entries[i].element_token = 0x10000023u;
    // The line number doubles as the entry's index, so start_y later tells which stack entry
    // landed in which place.
    entries[i].s_y = static_cast<int>(i);
    // One entry that is no block: passed by.
    entries[i].e_type = i == 20 ? 0u : (i % 2 != 0 ? 0x20000u : 0x40000u);
  }
  division tool;
  div_block_s blocks{};
  // 32 blocks: the 31st from the top overflows.
  EXPECT_EQ(tool.insert_load_block_array(entries.data(), 33, &blocks), ERROR_OVERFLOW);
  // The last stack entry comes first. Places 0 to 11 hold entries 32 to 21; entry 20 is no block,
  // so place 12 holds entry 19 and place 29 holds entry 2. Entries 1 and 0, the outermost, are
  // left out, and place 30 stays zero.
  EXPECT_EQ(blocks.entries[0].start_y, 32);
  EXPECT_EQ(blocks.entries[11].start_y, 21);
  EXPECT_EQ(blocks.entries[12].start_y, 19);
  EXPECT_EQ(blocks.entries[29].start_y, 2);
  EXPECT_EQ(blocks.entries[30].token, 0u);
  // Exactly 30 blocks fit.
  EXPECT_EQ(tool.insert_load_block_array(entries.data() + 2, 31, &blocks), 0);
  EXPECT_EQ(blocks.entries[29].start_y, 2);
  EXPECT_EQ(blocks.entries[30].token, 0u);

  // A selection 31 divisions deep is wrapped all the same.
  std::string html = "<body>\n";
  // With 31 divisions around the paragraph the block limit is exceeded, yet both ends of the
  // selection lie in the same innermost paragraph, and that is what gets wrapped.
  for (int i = 0; i < 31; ++i) html += "<div>\n";
  html += "<p>deep</p>\n";
  for (int i = 0; i < 31; ++i) html += "</div>\n";
  html += "</body>";
  doc.load(html.c_str());
  select_between(html, "de", "ep");
  EXPECT_EQ(tool.insert(&doc.exchange), 0);
  EXPECT_NE(lowered(doc.text()).find("<div>\n\n<p>deep</p>\n\n</div>"), std::string::npos) << doc.text();
}

TEST_F(DivisionCommands, TheDivisionsAroundTheCaret) {
  const std::string html =
      "<body>\n<div id=\"outer\" style=\"background-color: yellow\">\n<div id=\"inner\">\n<p>text</p>\n</div>\n</div>\n"
      "</body>";
  doc.load(html.c_str());
  division tool;
  // The document is scanned before the stack is asked for; get_div_stack and find_closing_div then
  // work on this tool's state.
  ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
  int x = 0, y = 0;
  find(html, "text", &x, &y);
  ASSERT_EQ(tool.get_div_stack(x, y), 0);
  ASSERT_EQ(tool.stack.size(), 2u);
  EXPECT_STREQ(tool.stack[0].id, "outer");
  EXPECT_STREQ(tool.stack[0].color, "yellow");
  EXPECT_EQ(tool.stack[0].start_y, 1);
  EXPECT_EQ(std::string(tool.stack[0].tag).find("<div id=\"outer\""), 0u) << tool.stack[0].tag;
  EXPECT_STREQ(tool.stack[1].id, "inner");
  EXPECT_EQ(tool.stack[1].start_y, 2);
  // The end tags, nested divisions passed by.
  edit_area_s area{tool.stack[0].start_x, tool.stack[0].start_y, tool.stack[0].end_x, tool.stack[0].end_y};
  ASSERT_EQ(tool.find_closing_div(&area), 0);
  EXPECT_EQ(area.start_y, 5);
  area = edit_area_s{tool.stack[1].start_x, tool.stack[1].start_y, tool.stack[1].end_x, tool.stack[1].end_y};
  ASSERT_EQ(tool.find_closing_div(&area), 0);
  EXPECT_EQ(area.start_y, 4);
  // Outside every division.
  ASSERT_EQ(tool.get_div_stack(0, 0), 0);
  // No division around the position is a success with an empty stack, not an error, and the two
  // entries of the earlier call are gone.
  EXPECT_TRUE(tool.stack.empty());
}

// Shows how one division is chosen when no dialog can ask. A caret on a start tag picks that
// division at once; inside nested ones Level picks by place, counted from 1 at the outermost.
// Without a Level the nested case cancels silently, while a caret outside every division gives a
// message.
TEST_F(DivisionCommands, PropertiesAtTheCaret) {
  const std::string html =
      "<body>\n<div id=\"outer\">\n<div id=\"inner\">\n<p>text</p>\n</div>\n</div>\n<p>plain</p>\n</body>";
  struct row {
    const char* name;
    const char* at;
    const char* parameters;
    int result;
    const char* changed;  // the tag written, or nullptr: unchanged
    const char* message;
  } rows[] = {
      {"the caret on a start tag", "<div id=\"inner", "NoQuery: true; Title: T", 0,
       "<div id=\"inner\" title=\"t\">", nullptr},
      {"the outer of two by its place", "text", "NoQuery: true; Level: 1; Title: T", 0,
       "<div id=\"outer\" title=\"t\">", nullptr},
      {"the inner of two by its place", "text", "NoQuery: true; Level: 2; Title: T", 0,
       "<div id=\"inner\" title=\"t\">", nullptr},
      {"two without a choice", "text", "NoQuery: true; Title: T", ERROR_CANCEL, nullptr, nullptr},
      {"no division around", "plain", "NoQuery: true; Title: T", ERROR_CONDITION, nullptr,
       "There are no divisions surrounding the present position."},
  };
  for (const row& r : rows) {
    boxes().clear();
    doc.load(html.c_str());
    caret_at(html, r.at);
    parameters(r.parameters);
    division tool;
    EXPECT_EQ(tool.properties(&doc.exchange), r.result) << r.name;
    const std::string text = lowered(doc.text());
    // The text is lowered but html is not, so this comparison relies on html being written in
    // lower case throughout.
    if (r.changed == nullptr)
      EXPECT_EQ(text, html) << r.name;
    else
      EXPECT_NE(text.find(r.changed), std::string::npos) << r.name << ": " << text;
    if (r.message != nullptr)
      expect_message(r.message, r.name);
    else
      EXPECT_TRUE(boxes().empty()) << r.name;
  }
}

// The misspelt colr is dropped from the style while the valid width survives and the new title is
// added. The error is reported in one box when values are given without NoQuery; with NoQuery the
// same repair happens silently.
TEST_F(DivisionCommands, TagErrorsAreReportedAndDropped) {
  const std::string html = "<body>\n<div id=\"x\" style=\"colr: red; width: 5px\">\n<p>text</p>\n</div>\n</body>";
  struct row {
    const char* name;
    const char* parameters;
    size_t boxes;
  } rows[] = {
      {"values given without a dialog", "Title: T", 1},
      {"no query", "NoQuery: true; Title: T", 0},
  };
  for (const row& r : rows) {
    boxes().clear();
    doc.load(html.c_str());
    caret_at(html, "text");
    parameters(r.parameters);
    division tool;
    EXPECT_EQ(tool.properties(&doc.exchange), 0) << r.name;
    ASSERT_EQ(boxes().size(), r.boxes) << r.name;
    if (r.boxes == 1)
      EXPECT_NE(boxes()[0].find("The division tags contained one or more HTML or CSS errors."), std::string::npos)
          << boxes()[0];
    const std::string text = lowered(doc.text());
    EXPECT_NE(text.find("<div id=\"x\" title=\"t\" style=\"width: 5px\">"), std::string::npos) << r.name << ": " << text;
  }
}

// One command changes every division the selection touches. Only Title is given, so each division
// must keep its own id and width even though these differ.
TEST_F(DivisionCommands, PropertiesOverASelectionKeepMixedValues) {
  const std::string html =
      "<body>\n<div id=\"a\" style=\"width: 10px\">\n<p>one</p>\n</div>\n"
      "<div id=\"b\" style=\"width: 20px\">\n<p>two</p>\n</div>\n"
      "<div id=\"c\" style=\"width: 30px\">\n<p>three</p>\n</div>\n<p>after</p>\n</body>";
  boxes().clear();
  doc.load(html.c_str());
  // From inside the first division: the search back finds its start tag.
  select_between(html, "one", "three");
  parameters("NoQuery: true; Title: T");
  division tool;
  ASSERT_EQ(tool.properties(&doc.exchange), 0);
  EXPECT_EQ(tool.regions.size(), 3u);
  const std::string text = lowered(doc.text());
  for (const char* tag : {"<div id=\"a\" title=\"t\" style=\"width: 10px\">", "<div id=\"b\" title=\"t\" style=\"width: 20px\">",
                          "<div id=\"c\" title=\"t\" style=\"width: 30px\">"})
    EXPECT_NE(text.find(tag), std::string::npos) << tag << "\n" << text;
  EXPECT_TRUE(boxes().empty());

  // A range that starts before its line's start (outside input) is read
  // from the line's start.
  boxes().clear();
  doc.load(html.c_str());
  doc.select(-61, 1, 3, 5);
  division before_start;
  ASSERT_EQ(before_start.properties(&doc.exchange), 0);
  EXPECT_EQ(before_start.regions.size(), 2u);

  struct refusal {
    const char* name;
    int mode;
    const char* from;
    const char* to;
    int result;
    const char* message;
  } refusals[] = {
      {"no division in the selection", 1, "after", "fter", ERROR_CONDITION,
       "There are no divisions within the selected area."},
      {"a block selection", 2, "one", "two", ERROR_CANCEL,
       "Linearly select an area to adjust divisions or place the caret wthin a division."},
  };
  for (const refusal& r : refusals) {
    boxes().clear();
    doc.load(html.c_str());
    select_between(html, r.from, r.to);
    // Set after the selection is made, so that the row's mode is the one the command sees; 1 is
    // the linear mode and 2 the block mode.
    doc.exchange.select_mode = r.mode;
    division again;
    EXPECT_EQ(again.properties(&doc.exchange), r.result) << r.name;
    EXPECT_EQ(doc.text(), html) << r.name;
    expect_message(r.message, r.name);
  }
}

// Removal takes out the tags but leaves the line breaks around them, which is why blank lines
// appear in the expected text. With DeleteContent everything from the start tag through the end
// tag goes. A missing end tag cancels before anything is changed, so no lone start tag is removed.
TEST_F(DivisionCommands, Remove) {
  const std::string html = "<body>\n<div id=\"a\">\n<p>one</p>\n</div>\n<p>after</p>\n</body>";
  struct row {
    const char* name;
    std::string html;
    const char* at;
    // When set, the selection is fixed as "on" to "ne" and the row's `at` is not used.
    bool select;
    const char* parameters;
    int result;
    const char* expected;  // nullptr: unchanged
    const char* message;
  } rows[] = {
      {"the tags only", html, "one", false, "NoQuery: true", 0, "<body>\n\n<p>one</p>\n\n<p>after</p>\n</body>",
       nullptr},
      {"with the content", html, "one", false, "NoQuery: true; DeleteContent: true", 0,
       "<body>\n\n<p>after</p>\n</body>", nullptr},
      {"the caret on the start tag", html, "<div", false, "NoQuery: true", 0,
       "<body>\n\n<p>one</p>\n\n<p>after</p>\n</body>", nullptr},
      {"the inner of two", "<div>\n<div>\n<p>x</p>\n</div>\n</div>", "x", false, "NoQuery: true; Level: 2", 0,
       "<div>\n\n<p>x</p>\n\n</div>", nullptr},
      {"no end tag", "<body>\n<div>\n<p>one</p>\n</body>", "one", false, "NoQuery: true", ERROR_CANCEL, nullptr,
       "Could not locate the end division tag."},
      {"no division", html, "after", false, "NoQuery: true", ERROR_CONDITION, nullptr,
       "There are no divisions in this area."},
      {"a selection", html, "one", true, "NoQuery: true", ERROR_CANCEL, nullptr,
       "Place caret in position to select a divsion to remove."},
      // A division tag written in a comment is the comment's text: the
      // division around it goes, and the comment stays whole.
      {"the caret on a tag in a comment", "<div>\n<p>x</p>\n<!-- <div id=\"c\"> -->\n</div>", "id=\"c\"", false,
       "NoQuery: true", 0, "\n<p>x</p>\n<!-- <div id=\"c\"> -->\n", nullptr},
  };
  for (const row& r : rows) {
    boxes().clear();
    doc.load(r.html.c_str());
    if (r.select)
      select_between(r.html, "on", "ne");
    else
      caret_at(r.html, r.at);
    parameters(r.parameters);
    division tool;
    EXPECT_EQ(tool.remove(&doc.exchange), r.result) << r.name;
    // An unchanged row compares the lowered text with its own html, so the html of such rows has
    // to be in lower case.
    EXPECT_EQ(lowered(doc.text()), r.expected != nullptr ? std::string(r.expected) : r.html) << r.name;
    if (r.message != nullptr)
      expect_message(r.message, r.name);
    else
      EXPECT_TRUE(boxes().empty()) << r.name;
  }
}

}  // namespace
