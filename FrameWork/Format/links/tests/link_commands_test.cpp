// The hyperlink tool's commands over a headless exchange, the link dialog's
// parts given as parameter text ("NoQuery"): links over selections, at the
// caret and over a contents row, the refusals of the link text, editing and
// removing links, and the EDGAR rules.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/inline/tests/inline_test_support.h"
#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/result_codes.h"

using block_testing::lowered;
using inline_testing::column_of;
using page_driver::boxes;

namespace {

// The cast turns a value above the int range into a negative int, so it compares equal to what the
// commands return and also counts as below zero where a test only asks for a failure.
constexpr int AUTO_CANCEL = static_cast<int>(0x82100000u);

class LinkCommands : public inline_testing::tool_test {
 protected:
  // The last link is reached through a static accessor and outlives a test, so it is reset here.
  // Otherwise a link accepted in one test could supply the starting values of the next.
  void SetUp() override {
    tool_test::SetUp();
    links_state::last_link() = links_state::last_link_s{};
  }
  // Changes the one mode bit and leaves the other application flags as they are.
  void edgar(bool on) {
    if (on)
      support::app()->flags |= format::APP_EDGAR_MODE;
    else
      support::app()->flags &= ~format::APP_EDGAR_MODE;
  }
  // Gives an empty string when no box was shown, since back() on an empty list is undefined. A
  // search for a message then fails as a normal expectation.
  std::string last_box() const { return boxes().empty() ? "" : boxes().back(); }
};

TEST_F(LinkCommands, InsertingOverSelectionsAndAtTheCaret) {
  parameters("NoQuery: 1; LinkType: 0; Anchor: top");
  // Each row selects from the start of `from` to the end of `to`, each looked up on its own line.
  // A row with a null message does not check the boxes. In the refused rows `written` repeats
  // `html`, because a refusal must leave the document alone.
  struct row {
    const char* name;
    const char* html;
    int from_line;
    const char* from;
    int to_line;
    const char* to;
    int result;
    const char* written;
    const char* message;
  } rows[] = {
      {"a whole paragraph", "<p>some text</p>", 0, "<p>", 0, "</p>", 0, "<p><a href=\"#top\">some text</a></p>",
       nullptr},
      {"words with inline tags", "<p>a <b>bold</b> word</p>", 0, "<b>", 0, "word", 0,
       "<p>a <a href=\"#top\"><b>bold</b> word</a></p>", nullptr},
      {"across two paragraphs", "<p>one</p>\n<p>two</p>", 0, "ne", 1, "tw", AUTO_CANCEL, "<p>one</p>\n<p>two</p>",
       "'Not allowed: </p>'"},
      {"a long block tag cut to ten characters", "<blockquote>one</blockquote><p>x</p>", 0, "ne", 0, "<p>",
       AUTO_CANCEL, "<blockquote>one</blockquote><p>x</p>", "'Not allowed: </block...'"},
      {"an unclosed B", "<p>a <b>bold text</b></p>", 0, "<b>", 0, "bold", AUTO_CANCEL,
       "<p>a <b>bold text</b></p>", "not a complete nest of tags"},
      {"a link inside", "<p>x <a href=\"#y\">y</a> z</p>", 0, "x", 0, "z", AUTO_CANCEL,
       "<p>x <a href=\"#y\">y</a> z</p>", "Open anchor: <a ...>"},
      {"tags out of order", "<p><b>a<i>b</b>c</i></p>", 0, "<b>", 0, "</i>", AUTO_CANCEL,
       "<p><b>a<i>b</b>c</i></p>", "Nesting : </b>"},
      {"a start inside a comment", "<p>a <!-- <b> --> b</p>", 0, "<b>", 0, "b</p>", AUTO_CANCEL,
       "<p>a <!-- <b> --> b</p>", "Selected area contains tagging errors."},
  };
  for (const row& r : rows) {
    doc.load(r.html);
    select_text(r.html, r.from_line, r.from, r.to_line, r.to);
    // Without this, a box left by the row before could satisfy the message check of this one.
    boxes().clear();
    linking tool;
    EXPECT_EQ(tool.link_insert(&doc.exchange), r.result) << r.name;
    // The text is lowered before comparing, so the case in which the tool writes its tags does not
    // matter.
    EXPECT_EQ(lowered(doc.text()), r.written) << r.name;
    if (r.message) { EXPECT_NE(last_box().find(r.message), std::string::npos) << r.name << ": " << last_box(); }
  }
  // At the caret, with the link text given; inside a link refused.
  parameters("NoQuery: 1; LinkType: 2; Path: https://; File: example.org/a; Text: here");
  doc.load("<p>go  now</p>");
  doc.caret(6, 0);
  {
    linking tool;
    EXPECT_EQ(tool.link_insert(&doc.exchange), 0);
  }
  EXPECT_EQ(lowered(doc.text()), "<p>go <a href=\"https://example.org/a\">here</a> now</p>");
  const char* inside = "<p><a href=\"#x\">link text</a></p>";
  doc.load(inside);
  // The link text is still given by the parameters, so the refusal comes from the caret's place
  // and not from an empty text.
  doc.caret(column_of(inside, 0, "text"), 0);
  boxes().clear();
  linking tool;
  EXPECT_EQ(tool.link_insert(&doc.exchange), AUTO_CANCEL);
  EXPECT_NE(last_box().find("Cannot set a link inside of another link"), std::string::npos) << last_box();
  // Compared without lowering, so even a change of case in the untouched document would fail.
  EXPECT_EQ(doc.text(), inside);
}

TEST_F(LinkCommands, AContentsRowKeepsItsPageNumberOutOfTheLinks) {
  parameters("NoQuery: 1; LinkType: 0; Anchor: ch1");
  const char* html = "<table><tr><td>Chapter</td><td>One</td><td>12</td></tr></table>";
  doc.load(html);
  // The last argument of column_of asks for the column after the found text, so the selection
  // takes in the closing tag of the row.
  doc.select(column_of(html, 0, "<tr>"), 0, column_of(html, 0, "</tr>", true), 0);
  doc.exchange.select_mode = 3;
  doc.exchange.select_sub_mode = 5;
  linking tool;
  ASSERT_EQ(tool.link_insert(&doc.exchange), 0) << last_box();
  // Each cell with words gets its own link to the same anchor, while the last cell, holding just
  // the number 12, stays plain. The words are lower case here only because the result is lowered.
  EXPECT_EQ(lowered(doc.text()),
            "<table><tr><td><a href=\"#ch1\">chapter</a></td><td><a href=\"#ch1\">one</a></td><td>12</td></tr>"
            "</table>");
  // A row of empty cells has no text to link.
  const char* empty = "<table><tr><td></td></tr></table>";
  doc.load(empty);
  doc.select(column_of(empty, 0, "<tr>"), 0, column_of(empty, 0, "</tr>", true), 0);
  doc.exchange.select_mode = 3;
  doc.exchange.select_sub_mode = 5;
  boxes().clear();
  linking again;
  // Any negative result will do here. What matters is that the user is told and the row is
  // unchanged.
  EXPECT_LT(again.link_insert(&doc.exchange), 0);
  EXPECT_EQ(doc.text(), empty);
  EXPECT_FALSE(boxes().empty());
}

TEST_F(LinkCommands, RemovingAndEditingLinks) {
  // The second row succeeds and still shows a box: the closing tag is in another paragraph, so
  // only the opening tag goes and the later one stays. A result of 0 therefore does not mean that
  // no message appeared.
  struct row {
    const char* html;
    const char* at;
    int result;
    const char* written;
    const char* message;
  } rows[] = {
      {"<p>a <a href=\"#x\">link</a> b</p>", "ink", 0, "<p>a link b</p>", nullptr},
      {"<p>a <a href=\"#x\">link</p>\n<p>b</a></p>", "ink", 0, "<p>a link</p>\n<p>b</a></p>",
       "Unable to locate closing anchor tag"},
      {"<p>no link here</p>", "link", ERROR_EOD, "<p>no link here</p>", "Unable to locate link tag."},
      // A link written inside a comment is the comment's text: the caret in
      // it is in no link, and one in a real link finds that link past it.
      {"<p><a href=\"#x\">a</a> <!-- <a href=\"#c\">old</a> --> b</p>", "old", ERROR_EOD,
       "<p><a href=\"#x\">a</a> <!-- <a href=\"#c\">old</a> --> b</p>", "Unable to locate link tag."},
      {"<p><a href=\"#x\">li<!-- <a href=\"#c\">c</a> -->nk</a> b</p>", "nk", 0,
       "<p>li<!-- <a href=\"#c\">c</a> -->nk b</p>", nullptr},
  };
  for (const row& r : rows) {
    doc.load(r.html);
    doc.caret(column_of(r.html, 0, r.at), 0);
    boxes().clear();
    linking tool;
    EXPECT_EQ(tool.link_remove(&doc.exchange), r.result) << r.html;
    EXPECT_EQ(lowered(doc.text()), r.written);
    if (r.message) { EXPECT_NE(last_box().find(r.message), std::string::npos) << last_box(); }
  }
  // Editing: a new target, the text with its nested B kept, the closing A where it was.
  parameters("NoQuery: 1; LinkType: 0; Anchor: other");
  // The nested B shows that editing replaces the opening tag alone and does not rebuild the
  // content from plain text.
  const char* linked = "<p><a href=\"#x\">the <b>bold</b> text</a> after</p>";
  doc.load(linked);
  doc.caret(column_of(linked, 0, "the"), 0);
  {
    linking tool;
    EXPECT_EQ(tool.link_properties(&doc.exchange), 0) << last_box();
  }
  EXPECT_EQ(lowered(doc.text()), "<p><a href=\"#other\">the <b>bold</b> text</a> after</p>");
  // With a selection: refused.
  doc.select(3, 0, 6, 0);
  boxes().clear();
  linking tool;
  EXPECT_EQ(tool.link_properties(&doc.exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Deselect prior to accessing link properties."), std::string::npos);
  // The same selection stops removal too, but with a different code from the one link_properties
  // returns.
  EXPECT_EQ(tool.link_remove(&doc.exchange), AUTO_CANCEL);
}

TEST_F(LinkCommands, EdgarRefusesATargetAndPaths) {
  edgar(true);
  parameters("NoQuery: 1; LinkType: 0; Anchor: x");
  // The new anchor equals the old one, so the TARGET attribute is what causes the refusal.
  const char* targeted = "<p><a href=\"#x\" target=\"_blank\">text</a></p>";
  doc.load(targeted);
  doc.caret(column_of(targeted, 0, "text"), 0);
  boxes().clear();
  {
    linking tool;
    EXPECT_EQ(tool.link_properties(&doc.exchange), ERROR_CANCEL);
  }
  EXPECT_NE(last_box().find("TARGET not allowed for EDGAR documents."), std::string::npos) << last_box();
  EXPECT_EQ(doc.text(), targeted);
  // A path on a file link.
  parameters("NoQuery: 1; LinkType: 1; Path: sub; File: exhibit.htm; Text: x");
  doc.load("<p>x</p>");
  // Columns 3 to 4 cover the single letter x, a selection that could be linked if the path were
  // not refused.
  doc.select(3, 0, 4, 0);
  boxes().clear();
  linking tool;
  EXPECT_EQ(tool.link_insert(&doc.exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Path not allowed for EDGAR documents."), std::string::npos) << last_box();
  EXPECT_EQ(doc.text(), "<p>x</p>");
}

}  // namespace
