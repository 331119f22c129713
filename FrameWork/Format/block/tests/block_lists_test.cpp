// The list commands headless over the exchange (parameter text, "NoQuery"):
// inserting a list at the caret, its item count range, and the item
// properties of the item around the caret.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/SGML/html/html_element.h"
#include "Platform/win/property_sheet.h"

namespace bt = block_tokens;
using block_testing::lowered;
using page_driver::boxes;

namespace {

// Tests the commands that insert a list, find an item's ends and edit the properties of an item or
// a list. A test loads a document, places the caret or a selection, sets the parameter text and
// runs the command on a new block object. With "NoQuery: true" the values come from that text;
// with an empty text a page opens, and page_driver::run works it step by step. The outcome is read
// from the lowered document text, the exchange's caret and the messages in boxes(). The parameter
// pointer lives in the shared application record, so the fixture saves and restores it.
class BlockLists : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
  }
  void TearDown() override {
    support::app()->c_function_params = saved_parameters;
    pages_test::TearDown();
  }
  // Only the pointer is stored, so the text has to live until the command has run; the tests pass
  // literals.
  void parameters(const char* text) { support::app()->c_function_params = const_cast<char*>(text); }
  // The caret at the first character of `at` on its line.
  void caret_at(const char* html, const char* at, int line = 0) {
    std::string text = html;
    size_t line_start = 0;
    for (int i = 0; i < line; ++i) line_start = text.find('\n', line_start) + 1;
    doc.caret(static_cast<int>(text.find(at, line_start) - line_start), line);
  }
  block_testing::document_fixture doc;
  char* saved_parameters = nullptr;
};

TEST_F(BlockLists, InsertingAnOrderedListInsideAParagraph) {
  const char* html = "<body>\n<p>before after</p>\n</body>";
  doc.load(html);
  caret_at(html, " after", 1);
  parameters("NoQuery: true; ListStyleType: Lower-Roman; Start: 3; Items: 2");
  block tool;
  ASSERT_EQ(tool.list_insert(&doc.exchange, bt::FN_LIST_INSERT_OL), 0);
  const std::string text = lowered(doc.text());
  const size_t list = text.find("<ol");
  ASSERT_NE(list, std::string::npos) << text;
  // The paragraph closed before the list and opened again after it.
  EXPECT_LT(text.find("before</p>"), list) << text;
  const size_t end = text.find("</ol>");
  ASSERT_NE(end, std::string::npos) << text;
  EXPECT_NE(text.find("<p>", end), std::string::npos) << text;
  EXPECT_LT(text.find(" after</p>", end), std::string::npos) << text;
  // Only the start tag is cut out, so a matching style or number elsewhere in the document can't
  // satisfy the two checks.
  const std::string tag = text.substr(list, text.find('>', list) - list + 1);
  EXPECT_NE(tag.find("list-style-type: lower-roman"), std::string::npos) << tag;
  EXPECT_NE(tag.find("start=\"3\""), std::string::npos) << tag;
  const std::string items = text.substr(list, end - list);
  int count = 0;
  for (size_t at = items.find("<li>&nbsp;</li>"); at != std::string::npos; at = items.find("<li>&nbsp;</li>", at + 1))
    ++count;
  EXPECT_EQ(count, 2) << items;
  // The caret in the first item's text.
  const size_t first = text.find("<li>");
  const size_t line_start = text.rfind('\n', first) + 1;
  int line = 0;
  // Counts the line ends before the first item to get its line. The expected column is the offset
  // of "<li>" in that line plus its 4 characters, so the caret stands just before the item's hard
  // blank.
  for (size_t i = 0; i < line_start; ++i) line += text[i] == '\n' ? 1 : 0;
  EXPECT_EQ(doc.exchange.caret_line, line);
  EXPECT_EQ(doc.exchange.caret_column, static_cast<int>(first - line_start) + 4);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(BlockLists, InsertKindsCountsAndSelections) {
  // The item count may be 1 to 1024, so the rows take both limits and the first value outside
  // each. A refusal returns ERROR_RANGE for the count or ERROR_CANCEL for a selection, and shows
  // no message in this mode. Function ids other than the ordered list's give a UL, which the id
  // 12833 shows.
  struct row {
    const char* name;
    const char* parameters;
    int function;
    bool select;
    int result;
    const char* expected;  // in the document, or nullptr: unchanged
  } rows[] = {
      {"an unordered list of the default five items", "NoQuery: true", bt::FN_LIST_INSERT_UL, false, 0, "<ul>"},
      {"any other id makes an unordered list", "NoQuery: true; Items: 1", 12833, false, 0, "<ul>\n<li>&nbsp;</li>\n</ul>"},
      {"no item", "NoQuery: true; Items: 0", bt::FN_LIST_INSERT_OL, false, ERROR_RANGE, nullptr},
      {"1025 items", "NoQuery: true; Items: 1025", bt::FN_LIST_INSERT_OL, false, ERROR_RANGE, nullptr},
      {"1024 items", "NoQuery: true; Items: 1024", bt::FN_LIST_INSERT_OL, false, 0, "<ol>"},
      {"a selection", "NoQuery: true", bt::FN_LIST_INSERT_OL, true, ERROR_CANCEL, nullptr},
  };
  const char* html = "<body>\n<p>text</p>\n</body>";
  for (const row& r : rows) {
    doc.load(html);
    if (r.select)
      doc.select(3, 1, 5, 1);
    else
      doc.caret(0, 2);
    parameters(r.parameters);
    block tool;
    EXPECT_EQ(tool.list_insert(&doc.exchange, r.function), r.result) << r.name;
    const std::string text = lowered(doc.text());
    if (r.expected == nullptr) {
      EXPECT_EQ(text, html) << r.name;
    } else {
      EXPECT_NE(text.find(r.expected), std::string::npos) << r.name << ": " << text;
    }
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(BlockLists, FindingTheItemAroundACaret) {
  const char* html =
      "<ol>\n"
      "<li>one</li>\n"
      "<li>two\n"
      "<li>three</li>\n"
      "</ol>";
  doc.load(html);
  // Positions are columns and lines from 0, with the end just past the last character:
  // "<li>one</li>" has 12 characters, so it ends at column 12. An item without a closing tag ends
  // after its text, at column 7 of "<li>two", and not at the next line's LI.
  struct row {
    const char* name;
    const char* at;
    int line;
    int result;
    edit_area_s area;
  } rows[] = {
      {"in a closed item's text", "one", 1, 0, {0, 1, 12, 1}},
      {"on its start tag", "<li>", 1, 0, {0, 1, 12, 1}},
      {"an item without </LI> ends before the next LI", "two", 2, 0, {0, 2, 7, 2}},
      {"before the first LI", "<ol>", 0, ERROR_EOD, {-1, -1, -1, -1}},
  };
  for (const row& r : rows) {
    caret_at(html, r.at, r.line);
    block tool;
    // find_item_end_points gets only a position, so the tool has to be given its document first.
    tool.setup_sgml_stuff(&doc.exchange);
    // Starts as zeros, so the -1 values expected where no item is found must come from the call
    // itself.
    edit_area_s area{};
    EXPECT_EQ(tool.find_item_end_points(doc.exchange.caret_column, doc.exchange.caret_line, &area), r.result)
        << r.name;
    EXPECT_EQ(area.start_x, r.area.start_x) << r.name;
    EXPECT_EQ(area.start_y, r.area.start_y) << r.name;
    EXPECT_EQ(area.end_x, r.area.end_x) << r.name;
    EXPECT_EQ(area.end_y, r.area.end_y) << r.name;
  }
}

TEST_F(BlockLists, ItemProperties) {
  const char* html =
      "<ol>\n"
      "<li>one</li>\n"
      "<li>two\n"
      "<li>three</li>\n"
      "</ol>";
  // The text expected for the type override runs on into the next item. It shows that only this
  // item's start tag changes, and that no closing tag is added to an item that had none.
  struct row {
    const char* name;
    const char* at;
    int line;
    bool select;
    const char* parameters;
    int result;
    const char* written;  // nullptr: unchanged
    const char* message;
  } rows[] = {
      {"a restart value", "one", 1, false, "NoQuery: true; Value: 4", 0, "<li value=\"4\">one</li>", nullptr},
      {"a type override", "two", 2, false, "NoQuery: true; ListStyleType: Upper-Alpha", 0,
       "<li style=\"list-style-type: upper-alpha\">two\n<li>three", nullptr},
      {"before the first LI", "<ol>", 0, false, "NoQuery: true; Value: 4", ERROR_CANCEL, nullptr, "list item"},
      {"a selection", "one", 1, true, "NoQuery: true; Value: 4", ERROR_CANCEL, nullptr, "select mode"},
  };
  for (const row& r : rows) {
    boxes().clear();
    doc.load(html);
    caret_at(html, r.at, r.line);
    if (r.select) {
      doc.select(4, 1, 7, 1);
      doc.exchange.select_mode = 2;
    }
    parameters(r.parameters);
    block tool;
    EXPECT_EQ(tool.list_item_properties(&doc.exchange), r.result) << r.name;
    const std::string text = lowered(doc.text());
    if (r.written == nullptr) {
      EXPECT_EQ(text, html) << r.name;
    } else {
      EXPECT_NE(text.find(r.written), std::string::npos) << r.name << ": " << text;
    }
    if (r.message != nullptr) {
      ASSERT_EQ(boxes().size(), 1u) << r.name;
      EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
    } else {
      EXPECT_TRUE(boxes().empty()) << r.name;
    }
  }
}

}  // namespace

namespace {

TEST_F(BlockLists, ListContainerProperties) {
  const char* nested =
      "<ol style=\"list-style-type: lower-roman\">\n"
      "<li>outer\n"
      "<ul>\n"
      "<li>inner</li>\n"
      "</ul></li>\n"
      "</ol>";
  // Level counts from the outermost list: 1 is the OL and 2 the UL inside it. Without a level, a
  // caret inside both lists cancels silently, while a caret on a list's own start tag decides for
  // that list. In the row with two nested OLs, the first "</ol>" closes the inner list, so the
  // outer one has to be paired with the second. A list without a closing tag still gets its new
  // start tag, along with the message.
  struct row {
    const char* name;
    const char* html;
    const char* at;
    int line;
    const char* parameters;
    int result;
    std::vector<const char*> written;  // empty: unchanged
    const char* message;
  } rows[] = {
      {"OL to UL changes both tags and resets the numbering", "<ol style=\"list-style-type: lower-roman\">\n<li>x</li>\n</ol>",
       "x", 1, "NoQuery: true; ListKind: UL", 0, {"<ul>\n<li>x</li>\n</ul>"}, nullptr},
      {"a start value", "<ol>\n<li>x</li>\n</ol>", "x", 1, "NoQuery: true; Start: 5", 0, {"<ol start=\"5\">"}, nullptr},
      {"margins", "<ol>\n<li>x</li>\n</ol>", "x", 1, "NoQuery: true; LeftIndent: 20pt; SpaceAfter: 6pt", 0,
       {"margin-left: 20pt", "margin-bottom: 6pt"}, nullptr},
      {"a missing closing tag keeps it and says so", "<body><ol>\n<li>x</li>\n</body>", "x", 1,
       "NoQuery: true; ListKind: UL", 0, {"<ul>"}, "list group"},
      {"the caret on the inner start tag takes it at once", nested, "<ul>", 2, "NoQuery: true; ListKind: OL", 0,
       {"<ol>\n<li>inner</li>\n</ol></li>", "<ol style=\"list-style-type: lower-roman\">\n<li>outer"}, nullptr},
      {"the inner of two by the stack choice (depth 2)", nested, "inner", 3, "NoQuery: true; Level: 2; ListKind: OL",
       0, {"<ol>\n<li>inner</li>\n</ol></li>"}, nullptr},
      {"the outer of two by the stack choice (depth 1)", nested, "inner", 3,
       "NoQuery: true; Level: 1; ListStyleType: Upper-Roman", 0, {"<ol style=\"list-style-type: upper-roman\">"},
       nullptr},
      {"a list of the same kind nested in it is passed by", "<ol>\n<li>x<ol><li>y</li></ol></li>\n</ol>", "x", 1,
       "NoQuery: true; Level: 1; ListKind: UL", 0, {"<ul>\n<li>x<ol><li>y</li></ol></li>\n</ul>"}, nullptr},
      {"two lists and no choice", nested, "inner", 3, "NoQuery: true", ERROR_CANCEL, {}, nullptr},
      {"no list", "<p>x</p>", "x", 0, "NoQuery: true", ERROR_CANCEL, {}, "a list container"},
  };
  for (const row& r : rows) {
    // Messages pile up from row to row, and a row with one is followed by a row that expects none.
    boxes().clear();
    doc.load(r.html);
    caret_at(r.html, r.at, r.line);
    parameters(r.parameters);
    block tool;
    EXPECT_EQ(tool.list_properties(&doc.exchange), r.result) << r.name;
    const std::string text = lowered(doc.text());
    // An empty list of expected texts stands for a refusal, which has to leave the document as it
    // was loaded.
    if (r.written.empty()) {
      EXPECT_EQ(text, r.html) << r.name;
    }
    for (const char* w : r.written) EXPECT_NE(text.find(w), std::string::npos) << r.name << ": " << text;
    if (r.message != nullptr) {
      ASSERT_EQ(boxes().size(), 1u) << r.name;
      EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
    } else {
      EXPECT_TRUE(boxes().empty()) << r.name;
    }
  }
  // A selection is refused with its message.
  boxes().clear();
  doc.load("<ol>\n<li>x</li>\n</ol>");
  doc.select(4, 1, 5, 1);
  parameters("NoQuery: true; ListKind: UL");
  block tool;
  EXPECT_EQ(tool.list_properties(&doc.exchange), ERROR_CANCEL);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("a list container"), std::string::npos);
}

}  // namespace

namespace {

// The insert page offscreen with posted input: the type chosen by its
// position, the start typed, an item count out of range kept on the page
// with its message, then a count in range.
TEST_F(BlockLists, TheInsertPageOffscreen) {
  const char* html = "<body>\n<p>text</p>\n</body>";
  doc.load(html);
  doc.caret(0, 2);
  parameters("");
  block tool;
  // Finds the sheet by its title and asks it for the page on show, or takes the window itself if
  // it names none. It is called anew in each step, because the window does not exist when the
  // steps are put together.
  auto page = [] {
    HWND sheet = win::FindWindowA(nullptr, "Insert Ordered List");
    HWND shown = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
    return shown != nullptr ? shown : sheet;
  };
  size_t refused = 0;
  const int result = page_driver::run(
      "Insert Ordered List",
      {[&] {
         win::SendDlgItemMessageA(page(), 201, win::CB_SETCURSEL, 4, 0);  // Upper-Roman
         cb::set_edit_text(page(), 202, "7");
         cb::set_edit_text(page(), 203, "1025");
       },
       page_driver::ok(),
       [&] {
         // Looks at the messages in a step after OK: one box must have appeared for 1025. The page
         // is still open, so only the count is typed again; the type and the start from the first
         // step have to survive the refusal.
         refused = boxes().size();
         cb::set_edit_text(page(), 203, "3");
       },
       page_driver::ok()},
      [&] { return tool.list_insert(&doc.exchange, bt::FN_LIST_INSERT_OL); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(refused, 1u);
  const std::string text = lowered(doc.text());
  EXPECT_NE(text.find("list-style-type: upper-roman"), std::string::npos) << text;
  EXPECT_NE(text.find("start=\"7\""), std::string::npos) << text;
  int items = 0;
  for (size_t at = text.find("<li>"); at != std::string::npos; at = text.find("<li>", at + 1)) ++items;
  EXPECT_EQ(items, 3) << text;
}

}  // namespace

namespace {

// The list page offscreen: the kind changed from OL to UL, which refills
// the numbering list at "(default)"; both tags change.
TEST_F(BlockLists, TheListPageOffscreen) {
  doc.load("<ol style=\"list-style-type: lower-roman\" start=\"3\">\n<li>x</li>\n</ol>");
  doc.caret(4, 1);
  parameters("");
  block tool;
  // Stays at -1 if the step never runs, which differs from the 0 expected for the first entry.
  int numbering_after = -1;
  auto page = [] {
    HWND sheet = win::FindWindowA(nullptr, "List Properties");
    HWND shown = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
    return shown != nullptr ? shown : sheet;
  };
  const int result = page_driver::run(
      "List Properties",
      {[&] {
         win::SendDlgItemMessageA(page(), 201, win::CB_SETCURSEL, 1, 0);
         // CB_SETCURSEL changes the selection without telling the parent, so the notification is
         // sent by hand; without it the page would not refill the numbering list. SendMessage
         // returns only after the page has handled it, so the selection can be read on the next
         // line.
         win::SendMessageA(page(), win::WM_COMMAND, static_cast<WPARAM>(201 | (win::CBN_SELCHANGE << 16)),
                           reinterpret_cast<LPARAM>(win::GetDlgItem(page(), 201)));
         numbering_after = static_cast<int>(win::SendDlgItemMessageA(page(), 202, win::CB_GETCURSEL, 0, 0));
         cb::set_edit_text(page(), 204, "20pt");
       },
       page_driver::ok()},
      [&] { return tool.list_properties(&doc.exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(numbering_after, 0);
  const std::string text = lowered(doc.text());
  EXPECT_EQ(text.find("<ol"), std::string::npos) << text;
  EXPECT_NE(text.find("</ul>"), std::string::npos) << text;
  EXPECT_EQ(text.find("lower-roman"), std::string::npos) << text;
  EXPECT_NE(text.find("margin-left: 20pt"), std::string::npos) << text;
}

}  // namespace

namespace {

// A DL gets the list page without its kind and numbering; accepting it
// keeps the element what it was.
TEST_F(BlockLists, ADefinitionListKeepsItsKind) {
  doc.load("<dl>\n<dt>x</dt>\n</dl>");
  doc.caret(4, 1);
  parameters("");
  block tool;
  const int result = page_driver::run("List Properties", {page_driver::ok()},
                                      [&] { return tool.list_properties(&doc.exchange); });
  ASSERT_EQ(result, 0);
  // The whole text is compared, so a changed tag or any attribute added on accepting would show.
  EXPECT_EQ(lowered(doc.text()), "<dl>\n<dt>x</dt>\n</dl>");
}

}  // namespace

namespace {

// The item page offscreen: a restart value typed and a type override chosen.
TEST_F(BlockLists, TheItemPageOffscreen) {
  doc.load("<ol>\n<li>one</li>\n</ol>");
  doc.caret(5, 1);
  parameters("");
  block tool;
  auto page = [] {
    HWND sheet = win::FindWindowA(nullptr, "Item Properties");
    HWND shown = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
    return shown != nullptr ? shown : sheet;
  };
  const int result = page_driver::run("Item Properties",
                                      {[&] {
                                         // Sent without a CBN_SELCHANGE, unlike the kind on the
                                         // list page: the type still has to reach the tag when the
                                         // page is accepted.
                                         win::SendDlgItemMessageA(page(), 204, win::CB_SETCURSEL, 1, 0);  // Decimal
                                         cb::set_edit_text(page(), 205, "9");
                                       },
                                       page_driver::ok()},
                                      [&] { return tool.list_item_properties(&doc.exchange); });
  ASSERT_EQ(result, 0);
  const std::string text = lowered(doc.text());
  EXPECT_NE(text.find("value=\"9\""), std::string::npos) << text;
  EXPECT_NE(text.find("list-style-type: decimal"), std::string::npos) << text;
}

}  // namespace

namespace {

// The item page accepted as loaded leaves a plain item plain: no VALUE or
// list-style-type of "none" written into it.
TEST_F(BlockLists, TheItemPageAcceptedAsLoaded) {
  const char* html = "<ol>\n<li>one</li>\n<li value=\"4\">two</li>\n</ol>";
  for (int line : {1, 2}) {
    doc.load(html);
    doc.caret(5, line);
    parameters("");
    block tool;
    ASSERT_EQ(page_driver::run("Item Properties", {page_driver::ok()},
                               [&] { return tool.list_item_properties(&doc.exchange); }),
              0);
    EXPECT_EQ(lowered(doc.text()), html) << line;
  }
}

}  // namespace

namespace {

// The list page accepted as loaded writes the list back as it was.
TEST_F(BlockLists, TheListPageAcceptedAsLoaded) {
  // The comparison is exact, so the attributes, the declarations and the blanks between them have
  // to stand here in the order and form in which the page writes them.
  const char* html = "<ol start=\"3\" style=\"list-style-type: lower-roman; margin-left: 20pt\">\n<li>x</li>\n</ol>";
  doc.load(html);
  doc.caret(5, 1);
  parameters("");
  block tool;
  ASSERT_EQ(page_driver::run("List Properties", {page_driver::ok()},
                             [&] { return tool.list_properties(&doc.exchange); }),
            0);
  EXPECT_EQ(lowered(doc.text()), html);
}

}  // namespace

namespace {

// The stack choice offscreen: two nested lists listed outermost first with
// their depths; accepting without a line is refused with 2054, then the
// inner list is chosen and the list page edits it.
TEST_F(BlockLists, TheStackChoiceOffscreen) {
  const char* html =
      "<ol>\n"
      "<li>outer\n"
      "<ul>\n"
      "<li>inner</li>\n"
      "</ul></li>\n"
      "</ol>";
  doc.load(html);
  doc.caret(6, 3);
  parameters("");
  block tool;
  std::vector<std::string> lines;
  size_t refused = 0;
  // The choice and the list page after it share this title, so the same lookup serves both.
  // Control 201 is a list box on the first and a combo box on the second, so each step must use
  // the messages of the page then open.
  auto page = [] {
    HWND sheet = win::FindWindowA(nullptr, "List Properties");
    HWND shown = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
    return shown != nullptr ? shown : sheet;
  };
  const int result = page_driver::run(
      "List Properties",
      {[&] {
         const int n = static_cast<int>(win::SendDlgItemMessageA(page(), 201, win::LB_GETCOUNT, 0, 0));
         for (int i = 0; i < n; ++i) {
           // LB_GETTEXT does not check the size of the buffer, so it has to hold the longest line;
           // these have 8 characters.
           char line[96] = "";
           win::SendDlgItemMessageA(page(), 201, win::LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
           lines.push_back(line);
         }
       },
       page_driver::ok(),
       [&] {
         // The first OK came without a selected line, so one message is expected and the choice is
         // still open. Index 1 is the second line, the inner list.
         refused = boxes().size();
         win::SendDlgItemMessageA(page(), 201, win::LB_SETCURSEL, 1, 0);
       },
       page_driver::ok(),
       [&] {
         // The list page of the chosen list: turn it into an OL.
         win::SendDlgItemMessageA(page(), 201, win::CB_SETCURSEL, 0, 0);
       },
       page_driver::ok()},
      [&] { return tool.list_properties(&doc.exchange); });
  ASSERT_EQ(result, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1\tOL\t1\t1");
  EXPECT_EQ(lines[1], "2\tUL\t3\t1");
  EXPECT_EQ(refused, 1u);
  // The match needs both inner tags changed and the outer item's "</li>" right after them, so it
  // shows that the edit went to the list that was chosen.
  EXPECT_NE(lowered(doc.text()).find("<ol>\n<li>inner</li>\n</ol></li>"), std::string::npos) << doc.text();
}

}  // namespace
