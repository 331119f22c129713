// Paragraph reflow over a headless exchange: quick-key layouts into hanging
// tables and back, the roll levels, plain text, selections of several
// paragraphs, and the refusals with their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Format/css/css_page.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/segment_batch.h"
#include "FrameWork/Support/core/result_codes.h"

namespace bt = block_tokens;
using block_testing::lowered;
using page_driver::boxes;

namespace {

// Runs paragraph reflow on an in-memory document and compares the HTML it writes with expected
// fragments. The reflow tests load HTML, place a caret or selection, call the tool through a
// helper and read the text back, mostly lowercased so that tag case does not matter. The helpers
// build a new block for each call, so whatever carries over between calls, such as the roll level,
// outlives that instance. The format settings are shared too: they are reset to defaults before
// each test and put back afterwards, which keeps the expected widths and margins independent of
// test order.
class BlockReflow : public page_driver::pages_test {
 protected:
  // The settings are copied before the defaults overwrite them. With those two steps swapped,
  // TearDown would restore the defaults instead of what was there before.
  void SetUp() override {
    pages_test::SetUp();
    saved = format::block_format();
    block::set_format_defaults(&format::block_format());
  }
  void TearDown() override {
    format::block_format() = saved;
    pages_test::TearDown();
  }
  // Returns the tool's result code. Zero does not prove that the text changed: the unclosed
  // paragraph in Refusals gives 0 along with a message and an untouched document, so callers also
  // look at the text.
  int custom(int function) {
    block tool;
    return tool.reflow_custom(&doc.exchange, function);
  }
  // A document that keeps its undo list.
  void load_with_undo(const char* html) {
    doc.load(html);
    // The flag is ORed in after the load, so the other state bits stay as the load left them, and
    // one undo later leads back to the loaded text.
    doc.document.state |= MD_MAP_UNDO;
  }
  // The mode picks the form: in these tests 1 joins untagged lines into a paragraph, 2 builds the
  // hanging table and 3 indents the first line. Repeated calls with mode 2 step the indent even
  // though each uses a new block.
  int roll(int mode) {
    block tool;
    return tool.reflow_roll(&doc.exchange, mode);
  }
  block_testing::document_fixture doc;
  html_format_s saved{};
};

TEST_F(BlockReflow, AHangingLayoutAndBack) {
  doc.load("<p>(a) one two three</p>\n");
  doc.caret(5, 0);
  ASSERT_EQ(custom(16072), 0);  // Ctrl+2: Hang-2
  const std::string table = lowered(doc.text());
  // The first word, "(a)", goes right-aligned into a 35pt cell, a 5pt cell separates it, and the
  // text takes the remaining width. Each fragment is searched from the start, so this loop checks
  // presence, not order.
  for (const char* part : {"<table cellpadding=\"0\" cellspacing=\"0\"", "width: 100%", "margin-bottom: 6pt",
                           "<tr style=\"vertical-align: top; text-align: justify\">\n",
                           "<td style=\"width: 35pt; text-align: right\">(a)</td>", "<td style=\"width: 5pt\"></td>",
                           "<td style=\"text-align: justify\">one two three</td>\n</tr></table>\n"})
    EXPECT_NE(table.find(part), std::string::npos) << part << "\n" << table;
  // Flush-1 reads the table back into a paragraph.
  doc.caret(3, 1);
  ASSERT_EQ(custom(16076), 0);
  const std::string back = lowered(doc.text());
  EXPECT_NE(back.find(">(a) one two three</p>\n"), std::string::npos) << back;
  EXPECT_EQ(back.find("<table"), std::string::npos) << back;
  // Searching backwards from position 0 can only match at the very start, so this checks that
  // nothing precedes the new paragraph.
  EXPECT_EQ(back.rfind("<p", 0), 0u) << back;
}

TEST_F(BlockReflow, ALinkAsTheFirstWordStaysWhole) {
  doc.load("<p><a href=\"n.html\" title=\"note one\">[1]</a> the note</p>\n");
  doc.caret(4, 0);
  ASSERT_EQ(custom(16072), 0);
  std::string table = lowered(doc.text());
  // Each newline becomes one space, so a fragment matches wherever the line was wrapped. The
  // fragments searched afterwards must therefore contain no newline.
  for (char& c : table)
    if (c == '\n') c = ' ';  // the coder wraps long lines at the code width
  // The title holds a space, so cutting the source at its first space would split the tag. The
  // word that counts is the visible "[1]", and it moves with its complete link.
  EXPECT_NE(table.find("text-align: right\"><a href=\"n.html\" title=\"note one\">[1]</a></td>"), std::string::npos)
      << table;
  EXPECT_NE(table.find(">the note</td>"), std::string::npos) << table;
}

TEST_F(BlockReflow, ALinkAroundTheNumberAndTheTextIsSplitWithTheCells) {
  // The link is closed in the number's cell and opened again in the text's;
  // an image inside it is not an open element.
  doc.load("<p><a href=\"n.html\"><img src=\"i.png\">3. The</a> rest</p>\n");
  doc.caret(4, 0);
  ASSERT_EQ(custom(16072), 0);
  std::string table = lowered(doc.text());
  for (char& c : table)
    if (c == '\n') c = ' ';
  EXPECT_NE(table.find("text-align: right\"><a href=\"n.html\"><img src=\"i.png\" />3.</a></td>"), std::string::npos)
      << table;
  // The second half of the split: the link is opened again with the same href around "The" alone,
  // and " rest" stays outside it as before. "The" appears as "the" because the text was
  // lowercased.
  EXPECT_NE(table.find("justify\"><a href=\"n.html\">the</a> rest</td>"), std::string::npos) << table;
}

TEST_F(BlockReflow, OneWordGoesToTheTextCell) {
  doc.load("<p>alone</p>\n");
  doc.caret(4, 0);
  ASSERT_EQ(custom(16071), 0);  // Hang-1
  const std::string table = lowered(doc.text());
  // With a single word there is no text left to go beside a number, so the word is taken as text
  // and the number cell gets a non-breaking space.
  EXPECT_NE(table.find("<td style=\"width: 15pt; text-align: right\">&nbsp;</td>"), std::string::npos) << table;
  EXPECT_NE(table.find(">alone</td>"), std::string::npos) << table;
}

TEST_F(BlockReflow, RollLevels) {
  doc.load("<p>one two</p>\n\n<p>three</p>\n");
  // As Hanging at the same caret: the left gutter cell widens by a step.
  format::block_format().gutter_space = 0;  // the left-gutter form shows both indents
  // Six calls run through five levels, 0, 20, 40, 60 and 80pt, and the sixth wraps to 0. Only the
  // first cell grows; the second stays at 20pt.
  const char* first_cells[] = {"<td style=\"width: 0pt\"></td><td style=\"width: 20pt; text-align: left\">",
                               "<td style=\"width: 20pt\"></td><td style=\"width: 20pt; text-align: left\">",
                               "<td style=\"width: 40pt\"></td><td style=\"width: 20pt; text-align: left\">",
                               "<td style=\"width: 60pt\"></td><td style=\"width: 20pt; text-align: left\">",
                               "<td style=\"width: 80pt\"></td><td style=\"width: 20pt; text-align: left\">",
                               "<td style=\"width: 0pt\"></td><td style=\"width: 20pt; text-align: left\">"};
  for (const char* expected : first_cells) {
    // The caret is put back on every pass because the step depends on reflowing at the same place.
    // From the second pass on, the tool reads back the table that it wrote in the pass before.
    doc.caret(2, 0);
    ASSERT_EQ(roll(2), 0);
    EXPECT_NE(lowered(doc.text()).find(expected), std::string::npos) << expected << "\n" << doc.text();
  }
  // Another paragraph starts from the level last reached (0 after the sixth).
  const std::string now = doc.text();
  // The first paragraph is now a table of several lines, so the line of "three" is found by
  // counting the newlines before it.
  const int line = static_cast<int>(std::count(now.begin(), now.begin() + static_cast<long>(now.find("three")), '\n'));
  doc.caret(4, line);
  ASSERT_EQ(roll(2), 0);
  EXPECT_NE(lowered(doc.text()).find("<td style=\"width: 0pt\"></td><td style=\"width: 20pt; text-align: left\">"
                                     "&nbsp;</td><td style=\"text-align: justify\">three"),
            std::string::npos)
      << doc.text();
}

TEST_F(BlockReflow, LegalAndPlainText) {
  struct row {
    const char* html;
    int mode;
    const char* expected;
  } rows[] = {
      {"<p>x y</p>\n", 3, "<p style=\"margin-top: 0; margin-bottom: 6pt; margin-left: 0pt; text-indent: 20pt; "
                          "text-align: justify\">x y</p>\n"},
      {"plain  words\non two   lines\n", 1, ">plain words on two lines</p>\n"},
  };
  // In the second row the double and triple spaces and the line break each shrink to one space,
  // giving "plain words on two lines" in a single paragraph.
  for (const row& r : rows) {
    doc.load(r.html);
    doc.caret(1, 0);
    ASSERT_EQ(roll(r.mode), 0) << r.html;
    EXPECT_NE(lowered(doc.text()).find(r.expected), std::string::npos) << r.html << "\n" << doc.text();
  }
}

TEST_F(BlockReflow, SelectionsOfSeveralParagraphs) {
  // Ending at column 0 of the line after a blank line: the blank line ends
  // the selection's paragraphs.
  doc.load("<p>one</p>\n\n<p>two</p>\n\n<p>three</p>\n<p>four</p>\n\nafter\n");
  doc.select(0, 0, 0, 7);
  ASSERT_EQ(custom(16076), 0);  // Flush-1
  const std::string written = lowered(doc.text());
  for (const char* word : {">one</p>\n", ">two</p>\n", ">three</p>\n", ">four</p>\n"})
    EXPECT_NE(written.find(word), std::string::npos) << word << "\n" << written;
  EXPECT_NE(written.find("\nafter"), std::string::npos) << "the line after stays";
  // The selection covers the new paragraphs.
  ASSERT_EQ(doc.exchange.select_count, 1);
  EXPECT_EQ(doc.exchange.selection[0].start_line, 0);
  EXPECT_EQ(doc.exchange.selection[0].end_line, 6);
  EXPECT_EQ(doc.exchange.selection[0].end_column, 0);
  block tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
  doc.select(0, 0, 0, 7);
  int start = 0, end = 0;
  ASSERT_EQ(tool.find_paragraghs(&start, &end), 0);
  ASSERT_EQ(tool.paragraph_ranges.size(), 4u);
  const int expected[4][2] = {{0, 1}, {2, 3}, {4, 5}, {5, 6}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tool.paragraph_ranges[i].start_line, expected[i][0]) << i;
    EXPECT_EQ(tool.paragraph_ranges[i].end_line, expected[i][1]) << i;
  }
}

TEST_F(BlockReflow, EachParagraphOfASelectionKeepsItsOwnFont) {
  // Paragraphs of one font share their coded tags; a paragraph of another
  // font, between and after them, gets tags of its own.
  const char* fonts[] = {"", " style=\"font-size: 10pt\"", "", " style=\"color: red\"", " style=\"color: red\"",
                         " style=\"font-family: Arial\"", ""};
  std::string html;
  for (int i = 0; i < 7; ++i) html += "<p" + std::string(fonts[i]) + ">(" + std::to_string(i) + ") words</p>\n\n";
  for (int layout : {16072, 16076}) {
    doc.load(html.c_str());
    doc.select(0, 0, 0, 14);
    ASSERT_EQ(custom(layout), 0) << layout;
    const std::string written = lowered(doc.text());
    size_t at = 0;
    for (int i = 0; i < 7; ++i) {
      const size_t open = written.find(layout == 16072 ? "<table" : "<p", at);
      const size_t end = written.find("(" + std::to_string(i) + ")", at);
      ASSERT_NE(end, std::string::npos) << layout << " " << i << "\n" << written;
      // The slice runs from the next opening tag to the number, so it holds only the tags in front
      // of paragraph i. Moving past the number afterwards keeps an earlier paragraph's tags out of
      // the next slice.
      const std::string tag = written.substr(open, end - open);
      EXPECT_EQ(tag.find("font-size: 10pt") != std::string::npos, i == 1) << layout << " " << i << ": " << tag;
      EXPECT_EQ(tag.find("color: red") != std::string::npos, i == 3 || i == 4) << layout << " " << i << ": " << tag;
      EXPECT_EQ(tag.find("arial") != std::string::npos, i == 5) << layout << " " << i << ": " << tag;
      at = end + 1;
    }
  }
}

TEST_F(BlockReflow, Refusals) {
  struct row {
    const char* name;
    const char* html;
    int line;
    int mode;
    int function;
    int result;
    const char* message;
  } rows[] = {
      {"blank caret line", "<p>a</p>\n\n<p>b</p>\n", 1, 0, 16071, ERROR_EOD, "Unable to locate block to reflow."},
      {"block selection", "<p>a</p>\n", 0, 2, 16071, ERROR_CANCEL,
       "Reflow function may be used with point or linear select."},
      {"key without layout", "<p>a</p>\n", 0, 0, 16080, ERROR_CANCEL,
       "Reflow function not defined for this quick key."},
      {"unclosed paragraph", "<p>a <b>b\n<p>c</p>\n", 0, 0, 16071, 0,
       "This block is not coded in a manner that can be read by this function."},
  };
  for (const row& r : rows) {
    doc.load(r.html);
    doc.caret(1, r.line);
    doc.exchange.select_mode = r.mode;
    // The boxes collect across rows, so they are emptied first; the count of one below then
    // belongs to this row's call.
    boxes().clear();
    EXPECT_EQ(custom(r.function), r.result) << r.name;
    ASSERT_EQ(boxes().size(), 1u) << r.name;
    EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << r.name << ": " << boxes()[0];
    // Compared without lowercasing, since a refusal must leave every character as it was, even in
    // the row that returns 0.
    EXPECT_EQ(doc.text(), r.html) << r.name;
  }
}

TEST_F(BlockReflow, TheTokensAreTheVocabularys) {
  struct row {
    const char* name;
    uint32_t token;
  } rows[] = {{"letter-spacing", bt::P_LETTER_SPACING}, {"word-spacing", bt::P_WORD_SPACING},
              {"line-height", bt::P_LINE_HEIGHT},       {"text-indent", bt::P_TEXT_INDENT},
              {"margin-left", bt::P_MARGIN_LEFT},       {"padding-right", bt::P_PADDING_RIGHT},
              {"break-inside", bt::P_BREAK_INSIDE},     {"page-break-inside", bt::P_PAGE_BREAK_INSIDE},
              {"clear", bt::P_CLEAR},                   {"vertical-align", bt::P_VERTICAL_ALIGN}};
  // The constants must equal what the lookup by name returns, or code that compares parsed
  // properties with them would miss its matches.
  for (const row& r : rows) EXPECT_EQ(format::css_property_token(r.name), r.token) << r.name;
  EXPECT_EQ(format::html_element_token("BLOCKQUOTE"), bt::BLOCKQUOTE);
  EXPECT_EQ(format::html_element_token("CAPTION"), bt::CAPTION);
  EXPECT_EQ(format::html_element_token("DD"), bt::DD);
}

// ---- A paragraph sharing its lines with other text ----

// Text before a paragraph's start tag or after its closing tag on the same
// line stays where it is, in flush and hanging layouts; a paragraph that
// starts after another's closing tag on the same line is a paragraph of its
// own; one undo gives the document back.
TEST_F(BlockReflow, TextSharingAParagraphsLinesStays) {
  struct row {
    const char* name;
    const char* html;
    int caret_line;                 // with `select_line` -1
    int select_line, select_column;  // a selection from the start to here
    std::vector<const char*> flush, hanging;  // in the result, in this order
  };
  const row rows[] = {
      {"the next paragraph's start tag after the closing tag", "<p>(a) one two</p><p>(b) three four</p>\n", -1, 1, 0,
       {">(a) one two</p><p style=", ">(b) three four</p>\n"},
       {">(a)</td>", ">one two</td>\n</tr></table><table", ">(b)</td>", ">three four</td>\n</tr></table>\n"}},
      {"a cell's closing tag after the closing tag", "<table><tr><td>\n<p>(a) one two</p></td></tr></table>\n", 1,
       -1, 0, {"<table><tr><td>\n<p", ">(a) one two</p></td></tr></table>\n"},
       {"<table><tr><td>\n<table", ">one two</td>\n</tr></table></td></tr></table>\n"}},
      {"text after the closing tag", "<p>(a) one two</p>tail words\nnext line\n", 0, -1, 0,
       {">(a) one two</p>tail words\nnext line\n"}, {">one two</td>\n</tr></table>tail words\nnext line\n"}},
      {"a paragraph starting inside its line", "<table><tr>\n<td>lead <p>(a) one\ntwo</p></td>\n</tr></table>\n", 2,
       -1, 0, {"<table><tr>\n<td>lead <p", ">(a) one two</p></td>\n</tr></table>\n"},
       {"<td>lead <table", ">one two</td>\n</tr></table></td>\n</tr></table>\n"}},
      {"both at once", "<p>(a) one two</p>mid <p>(b) three\nfour</p>tail\n", -1, 2, 0,
       {">(a) one two</p>mid <p style=", ">(b) three four</p>tail\n"},
       {">one two</td>\n</tr></table>mid <table", ">three four</td>\n</tr></table>tail\n"}},
      {"the caret on a shared line takes the paragraph starting there", "<p>(a) one\ntwo</p><p>(b) three\nfour</p>\n",
       1, -1, 0, {"<p>(a) one\ntwo</p><p style=", ">(b) three four</p>\n"},
       {"<p>(a) one\ntwo</p><table", ">three four</td>\n</tr></table>\n"}},
      {"a following paragraph the selection does not reach", "<p>(a) one\ntwo</p><p>(b) three\nfour</p>\n", -1, 1,
       2, {">(a) one two</p><p>(b) three\nfour</p>\n"}, {">one two</td>\n</tr></table><p>(b) three\nfour</p>\n"}},
  };
  for (const row& r : rows) {
    for (const bool hanging : {false, true}) {
      SCOPED_TRACE(std::string(r.name) + (hanging ? " (hanging)" : " (flush)"));
      load_with_undo(r.html);
      const std::string before = doc.text();
      if (r.select_line >= 0)
        doc.select(0, 0, r.select_column, r.select_line);
      else
        doc.caret(1, r.caret_line);
      ASSERT_EQ(custom(hanging ? 16072 : 16076), 0);  // Hang-2, Flush-1
      std::string written = lowered(doc.text());
      for (char& c : written)
        if (c == '\r') c = ' ';
      // Each search starts where the last match ended, which checks the order. A missing fragment
      // leaves the position unchanged, so the later ones are still looked for.
      size_t at = 0;
      for (const char* part : hanging ? r.hanging : r.flush) {
        const size_t found = written.find(part, at);
        EXPECT_NE(found, std::string::npos) << part << "\n" << written;
        if (found != std::string::npos) at = found + std::strlen(part);
      }
      // One step must take back the whole reflow, even when it rewrote two paragraphs.
      ASSERT_EQ(doc.document.undo(1, nullptr), 0);
      EXPECT_EQ(doc.text(), before);
      // Written one by one, the paragraphs give the same document.
      segment_batch::set_joining(false);
      load_with_undo(r.html);
      if (r.select_line >= 0)
        doc.select(0, 0, r.select_column, r.select_line);
      else
        doc.caret(1, r.caret_line);
      const int alone = custom(hanging ? 16072 : 16076);
      // Joining is a shared switch, so it is turned on again before the assertion. A failed ASSERT
      // returns at once and would leave it off for later tests.
      segment_batch::set_joining(true);
      ASSERT_EQ(alone, 0);
      std::string separate = lowered(doc.text());
      for (char& c : separate)
        if (c == '\r') c = ' ';
      EXPECT_EQ(separate, written);
    }
  }
}

// A fuzz input: a hanging reflow over a selection whose first paragraph's
// closing tag is followed on its line by more text lost that text.
TEST_F(BlockReflow, AFuzzInputKeepsTheTextAfterAClosingTag) {
  // The literals are split after \xd1 and \x98 because a hex escape takes in every hex digit that
  // follows, and the "a" of "a file" and "aces" would become part of it.
  const std::string html =
      "when called with a file name argument or with \xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1\xd1" "a file as standard input, it reads\n"
      "and executesument or with a file as standard input, it reads\n"
      "and executes a <em>script</em> from that file.</p>\n"
      "<p>A second way of starting the interpreter is <code class=\"docutils literaltils literal notranslate\"><span class=\"pre\">-c</span></code></a> option.  Since Python staacters from the current line.</p>ands interactiveltements often contai\x92\xdf\x8c\x98" "aces or other\n"
      "characters that are speciad to the shell, it is usually advised to quote\n"
      "<em>command</em> in its entirety.</p>\n"
      "<p>Some Python modules raa elso useful as scri a <em>script</em> from that vised to quote\n"
      "<em>command</em> in its entirety.</p>\n"
      "<p>Some Python modules are also useful as scripts.  These can be invoked using"
  ;
  load_with_undo(html.c_str());
  const std::string before = doc.text();
  doc.select(0, 0, 0, 3);
  doc.exchange.caret_column = doc.exchange.edit_column = 4;
  doc.exchange.caret_line = doc.exchange.edit_line = 2;
  // The result code is not checked; what counts is that the text survives and that one undo
  // restores the document.
  custom(16072);
  const std::string written = doc.text();
  for (const char* kept : {"ands interactiveltements often contai", "characters that are speciad to the shell",
                           "<p>Some Python modules raa elso useful"})
    EXPECT_NE(written.find(kept), std::string::npos) << kept << "\n" << written;
  ASSERT_EQ(doc.document.undo(1, nullptr), 0);
  EXPECT_EQ(doc.text(), before);
}

}  // namespace
