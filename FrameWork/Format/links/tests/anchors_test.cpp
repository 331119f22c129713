// Bookmarks over a headless exchange: numbered names, the insertion point
// and the caret, the name checks and their messages, the anchor map by show
// mode (EDGAR leaving out "vtq" IDs and namespaced elements), and renames
// and deletions written back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Format/inline/tests/inline_test_support.h"
#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/links/links_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/result_codes.h"

using block_testing::lowered;
using inline_testing::column_of;
using page_driver::boxes;

namespace {

class Anchors : public inline_testing::tool_test {
 protected:
  void SetUp() override {
    tool_test::SetUp();
    links_state::bookmark_settings_ready() = false;
    links_state::show_mode() = 0;
  }
  void TearDown() override {
    support::app()->flags &= ~format::APP_EDGAR_MODE;
    links_state::bookmark_settings_ready() = false;
    tool_test::TearDown();
  }
  std::string last_box() const { return boxes().empty() ? "" : boxes().back(); }
};

TEST_F(Anchors, NumberedNamesAndTheInsertionPoint) {
  parameters("NoQuery: 1");
  const char* html = "<p>some text</p>\n<p>more</p>";
  doc.load(html);
  const int at = column_of(html, 0, "text");
  doc.caret(at, 0);
  {
    linking tool;
    ASSERT_EQ(tool.anchor_insert(&doc.exchange), 0) << last_box();
  }
  // At the start of the block, the caret kept on its text.
  const std::string first = lowered(doc.text());
  EXPECT_EQ(first, "<p><a name=\"a_001\"></a>some text</p>\n<p>more</p>");
  EXPECT_EQ(doc.exchange.caret_line, 0);
  EXPECT_EQ(doc.exchange.caret_column, column_of(first, 0, "text"));
  // The next offers a_002; inline mode puts it at the caret.
  parameters("NoQuery: 1; InsertMode: 1");
  doc.caret(column_of(first, 1, "ore"), 1);
  {
    linking tool;
    ASSERT_EQ(tool.anchor_insert(&doc.exchange), 0) << last_box();
  }
  EXPECT_EQ(lowered(doc.text()), "<p><a name=\"a_001\"></a>some text</p>\n<p>m<a name=\"a_002\"></a>ore</p>");

  // Numbering keeps the width; names without digits, or too many, stay.
  struct row {
    const char* last;
    const char* next;
  } names[] = {{"a_009", "a_010"}, {"intro", "intro"}, {"x12345678901", "x12345678901"}, {"n99", "n100"}};
  for (const row& r : names) {
    links_state::bookmark_settings_ready() = true;
    bookmark_settings_s& settings = links_state::bookmark_settings();
    std::snprintf(settings.name, sizeof settings.name, "%s", r.last);
    settings.numbering = 1;
    settings.insert_mode = 1;
    parameters("NoQuery: 1");
    doc.load("<p>x</p>");
    doc.caret(3, 0);
    linking tool;
    ASSERT_EQ(tool.anchor_insert(&doc.exchange), 0) << r.last << ": " << last_box();
    EXPECT_EQ(lowered(doc.text()), std::string("<p><a name=\"") + r.next + "\"></a>x</p>") << r.last;
  }
}

TEST_F(Anchors, TheNameChecks) {
  struct row {
    const char* name;
    int result;
    const char* message;
  } rows[] = {
      {"Good_name-1.a:b", 0, nullptr},
      {"1 bad", static_cast<int>(0x80000000u),
       "Name is not compliant: Names/IDs must lead with an alpha chararacter, Cannot contain spaces."},
      {"bad!", static_cast<int>(0x80000000u),
       "Name is not compliant: Must only contain letters, numbers, '_', '.'  and/or '-'."},
      {"", static_cast<int>(0x80000000u), "Names/IDs must lead with an alpha chararacter."},
      {"taken", static_cast<int>(0x80000000u),
       "Creates a duplicate name (already present within document at code position 3:6)."},
  };
  char taken[] = "taken";
  const cfs_name_s known[] = {{taken, 5, 2, 0, 0, 0, 0}};
  for (const row& r : rows) {
    boxes().clear();
    EXPECT_EQ(bookmark_name_check(r.name, known, 1), r.result) << r.name;
    if (r.message) {
      ASSERT_EQ(boxes().size(), 1u) << r.name;
      EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
    } else {
      EXPECT_TRUE(boxes().empty());
    }
  }
  // Through the command: a name the document has, with its line and column from 1.
  parameters("NoQuery: 1; Name: here");
  const char* html = "<p>x</p>\n<p>  <a name=\"here\">h</a></p>";
  doc.load(html);
  doc.caret(3, 0);
  boxes().clear();
  linking tool;
  EXPECT_EQ(tool.anchor_insert(&doc.exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("code position 2:6"), std::string::npos) << last_box();
  EXPECT_EQ(doc.text(), html);
  // Refusals before the dialog.
  doc.select(0, 0, 2, 0);
  boxes().clear();
  EXPECT_EQ(tool.anchor_insert(&doc.exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Deselect to insert a bookmark."), std::string::npos);
  doc.load("<p class=\"x\">x &amp; y</p>");
  doc.caret(6, 0);
  boxes().clear();
  EXPECT_EQ(tool.anchor_insert(&doc.exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Cannot insert inside of tag or character entity."), std::string::npos) << last_box();
}

TEST_F(Anchors, TheMapByShowMode) {
  const char* html =
      "<p id=\"p1\">a <a name=\"n1\" href=\"#p1\">b</a></p>\n"
      "<div id=\"d1\">c</div>\n"
      "<img name=\"pic\" src=\"x.png\">\n"
      "<meta name=\"keywords\" content=\"x\">\n";
  doc.load(html);
  struct row {
    int mode;
    const char* names;
  } rows[] = {{0, "p1 n1 d1 pic "}, {1, "p1 d1 "}, {2, "n1 pic "}, {3, "pic "}};
  for (const row& r : rows) {
    linking tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
    ASSERT_EQ(tool.anchor_build_map(r.mode), 0);
    std::string names;
    for (const anchor_entry_s& e : tool.anchors) names += std::string(e.name) + " ";
    EXPECT_EQ(names, r.names) << r.mode;
  }
  doc.load("<p>no bookmarks</p>");
  linking tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
  EXPECT_EQ(tool.anchor_build_map(2), ERROR_EOD);
  boxes().clear();
  EXPECT_EQ(tool.anchor_properties(&doc.exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("No bookmarks/anchors found."), std::string::npos);

  // EDGAR: "vtq" IDs and namespaced elements stay out (a document of its
  // own: a document keeps the vocabulary it was first read with).
  support::app()->flags |= format::APP_EDGAR_MODE;
  block_testing::document_fixture xhtml;
  xhtml.load(
      "<?xml version='1.0'?><html xmlns=\"http://www.w3.org/1999/xhtml\" "
      "xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"><body><p id=\"vtq_1\">a</p><p id=\"keep\">b</p>"
      "<ix:nonNumeric id=\"f1\" name=\"x\">c</ix:nonNumeric></body></html>");
  linking edgar;
  ASSERT_EQ(edgar.setup_sgml_stuff(&xhtml.exchange), 0);
  ASSERT_EQ(edgar.anchor_build_map(0), 0);
  ASSERT_EQ(edgar.anchors.size(), 1u);
  EXPECT_STREQ(edgar.anchors[0].name, "keep");
  support::app()->flags &= ~format::APP_EDGAR_MODE;
  linking plain;
  ASSERT_EQ(plain.setup_sgml_stuff(&xhtml.exchange), 0);
  ASSERT_EQ(plain.anchor_build_map(0), 0);
  EXPECT_EQ(plain.anchors.size(), 4u);
}

// Every way a start tag may carry an ID or a NAME: the entry's value, its
// attribute and the tag's area, whatever else the tag holds (styles above
// all) and however it is written; markup in comments and broken tags too.
TEST_F(Anchors, TheMapReadsEveryWayATagIsWritten) {
  const char* html =
      "<html><head><meta name=\"description\" content=\"x\"><title>t</title></head><body>\n"
      "<p style=\"color: red; margin: 0 1px\" id=\"first\">a</p>\n"
      "<P STYLE=\"font-weight:bold\" ID=\"Upper\">b</P>\n"
      "<div id=bare name=bare2>c</div>\n"
      "<a\n"
      "  name=\"multi\"\n"
      "  style=\"color: blue\"\n"
      "><span id=\"after\">m</span></a>\n"
      "<span id=\"a&amp;b\">amp</span><span id=\"\">empty</span><span id>flag</span><span class=\"x\">none</span>\n"
      "<!-- <p id=\"incomment\"> --><p title='a > b' id=\"afterquote\">q</p>\n"
      "<form name=\"f1\"><input name=\"field\" id=\"in1\"></form>\n"
      "<td style=\"bad css {{\" id=\"badcss\">s</td><p <p id=\"broken\">w</p>\n"
      "</body></html>\n";
  doc.load(html);
  struct row {
    const char* name;
    uint32_t attribute;
    int start_x, start_y, end_x, end_y;
  } rows[] = {
      {"first", links_tokens::A_ID, 0, 1, 48, 1},       {"Upper", links_tokens::A_ID, 0, 2, 39, 2},
      {"bare", links_tokens::A_ID, 0, 3, 24, 3},        {"bare2", links_tokens::A_NAME, 0, 3, 24, 3},
      {"multi", links_tokens::A_NAME, 0, 4, 1, 7},      {"after", links_tokens::A_ID, 1, 7, 18, 7},
      {"a&b", links_tokens::A_ID, 0, 8, 19, 8},         {"afterquote", links_tokens::A_ID, 27, 9, 60, 9},
      {"f1", links_tokens::A_NAME, 0, 10, 16, 10},      {"in1", links_tokens::A_ID, 16, 10, 45, 10},
      {"field", links_tokens::A_NAME, 16, 10, 45, 10},  {"badcss", links_tokens::A_ID, 0, 11, 35, 11},
      {"broken", links_tokens::A_ID, 44, 11, 59, 11},
  };
  linking tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
  ASSERT_EQ(tool.anchor_build_map(0), 0);
  ASSERT_EQ(tool.anchors.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const anchor_entry_s& e = tool.anchors[i];
    const row& r = rows[i];
    EXPECT_STREQ(e.name, r.name) << i;
    EXPECT_EQ(e.attribute, r.attribute) << r.name;
    EXPECT_EQ(std::vector<int>({e.start_x, e.start_y, e.end_x, e.end_y}),
              std::vector<int>({r.start_x, r.start_y, r.end_x, r.end_y}))
        << r.name;
  }
  EXPECT_EQ(tool.ids_found, 9);
  EXPECT_EQ(tool.names_found, 4);
  // The tag's own text comes with the entry.
  EXPECT_STREQ(tool.anchors[0].tag, "<p style=\"color: red; margin: 0 1px\" id=\"first\">");
  // Reads after the map translate every value again and load lines afresh.
  EXPECT_EQ(tool.access.parse.get_parser_flags() & (SPF_PLAIN_VALUES_AS_TEXT | SPF_KEEP_LOADED_LINE), 0u);
}

TEST_F(Anchors, RenamesAndDeletionsWrittenBack) {
  const char* html =
      "<p id=\"p1\">a <a name=\"n1\" href=\"#p1\">link</a> b</p>\n"
      "<div id=\"d1\" class=\"c\">c</div>\n"
      "<p><a href=\"#n1\">to n1</a></p>\n"
      "<a name=\"alone\">\n"
      "</a>\n"
      "<p>end</p>\n";
  struct row {
    const char* name;
    const char* change;  // "name" to delete, "name=new" to rename
    const char* written;
  } rows[] = {
      {"an A with an HREF goes whole", "n1",
       "<p id=\"p1\">a link b</p>\n<div id=\"d1\" class=\"c\">c</div>\n<p><a href=\"#n1\">to n1</a></p>\n"
       "<a name=\"alone\">\n</a>\n<p>end</p>\n"},
      {"a DIV loses only its ID", "d1",
       "<p id=\"p1\">a <a name=\"n1\" href=\"#p1\">link</a> b</p>\n<div class=\"c\">c</div>\n"
       "<p><a href=\"#n1\">to n1</a></p>\n<a name=\"alone\">\n</a>\n<p>end</p>\n"},
      {"a closing tag alone on its line goes with its line", "alone",
       "<p id=\"p1\">a <a name=\"n1\" href=\"#p1\">link</a> b</p>\n<div id=\"d1\" class=\"c\">c</div>\n"
       "<p><a href=\"#n1\">to n1</a></p>\n\n<p>end</p>\n"},
      {"a rename leaves the links alone", "n1=first",
       "<p id=\"p1\">a <a name=\"first\" href=\"#p1\">link</a> b</p>\n<div id=\"d1\" class=\"c\">c</div>\n"
       "<p><a href=\"#n1\">to n1</a></p>\n<a name=\"alone\">\n</a>\n<p>end</p>\n"},
  };
  for (const row& r : rows) {
    doc.load(html);
    linking tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
    ASSERT_EQ(tool.anchor_build_map(0), 0);
    const std::string change = r.change;
    const std::string target = change.substr(0, change.find('='));
    bool found = false;
    for (size_t i = 0; i < tool.anchors.size(); ++i) {
      if (target != tool.anchors[i].name) continue;
      found = true;
      if (change.find('=') != std::string::npos)
        ASSERT_EQ(tool.anchor_rename(static_cast<int>(i), change.substr(change.find('=') + 1).c_str()), 0);
      else
        tool.anchors[i].flags |= ANCHOR_DELETE;
    }
    ASSERT_TRUE(found) << r.name;
    ASSERT_EQ(tool.anchor_apply_map_changes(), 0) << r.name;
    EXPECT_EQ(lowered(doc.text()), r.written) << r.name;
    // The same tool's next map reads the changed lines, not those it held.
    ASSERT_EQ(tool.anchor_build_map(0), 0) << r.name;
    std::string names;
    for (const anchor_entry_s& e : tool.anchors) names += std::string(e.name) + " ";
    const bool renamed = change.find('=') != std::string::npos;
    EXPECT_EQ(names.find(target + " "), std::string::npos) << r.name << ": " << names;
    if (renamed) EXPECT_NE(names.find(change.substr(change.find('=') + 1) + " "), std::string::npos) << names;
  }
  // A bookmark A without its closing tag: the start tag goes, one message.
  doc.load("<p><a name=\"open\">text</p>\n");
  linking tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
  ASSERT_EQ(tool.anchor_build_map(0), 0);
  tool.anchors[0].flags |= ANCHOR_DELETE;
  boxes().clear();
  ASSERT_EQ(tool.anchor_apply_map_changes(), 0);
  EXPECT_EQ(lowered(doc.text()), "<p>text</p>\n");
  EXPECT_NE(last_box().find("for 1 items."), std::string::npos) << last_box();
}

}  // namespace
