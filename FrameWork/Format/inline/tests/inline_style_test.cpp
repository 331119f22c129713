// The inline style tool's style commands over a headless exchange: toggles
// over ranges of mixed style, decorations that cancel, clearing that keeps
// the revision mark, cells as blocks of their own, remembered texts,
// selections without text, and the armed style for typing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FrameWork/Format/inline/font_arm.h"
#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/inline/inline_state.h"
#include "FrameWork/Format/inline/tests/inline_test_support.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace fn = inline_function;
using block_testing::lowered;
using inline_testing::column_of;
using page_driver::boxes;

namespace {

class InlineStyle : public inline_testing::tool_test {
 protected:
  // One command over the text from `from` to `to` (one line), the document after.
  std::string styled(const std::string& html, const std::string& from, const std::string& to, int function,
                     const char* text = nullptr, int* result = nullptr, int line = 0, int to_line = -1) {
    doc.load(html.c_str());
    select_text(html, line, from, to_line < 0 ? line : to_line, to);
    html_inline tool;
    const int r = tool.set_style(&doc.exchange, function, text);
    if (result) *result = r;
    return lowered(doc.text());
  }
};

TEST_F(InlineStyle, TogglesOverMixedAndUniformRanges) {
  const std::string two = "<p>one <b>two</b></p>\n<p>three</p>\n";
  // Bold in one block only: all of it bold; again: none.
  int result = -1;
  doc.load(two.c_str());
  select_text(two, 0, "one", 1, "three");
  {
    html_inline tool;
    ASSERT_EQ(tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr), 0);
  }
  std::string once = lowered(doc.text());
  EXPECT_NE(once.find("<p><b>one two</b></p>"), std::string::npos) << once;
  EXPECT_NE(once.find("<p><b>three</b></p>"), std::string::npos) << once;
  const std::string bold = doc.text();
  doc.load(bold.c_str());
  doc.select(3, 0, column_of(bold, 1, "three", true), 1);
  {
    html_inline tool;
    ASSERT_EQ(tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr), 0);
  }
  EXPECT_EQ(lowered(doc.text()), "<p>one two</p>\n<p>three</p>\n");

  struct row {
    const char* html;
    const char* from;
    const char* to;
    int function;
    const char* expected;
  } rows[] = {
      {"<p>a word here</p>", "word", "word", fn::FONT_STYLE_ITALIC, "<p>a <i>word</i> here</p>"},
      {"<p>a word here</p>", "word", "word", fn::FONT_STYLE_SUPER, "<p>a <sup>word</sup> here</p>"},
      // Any other single value toggles to default: Sub over Super ends both.
      {"<p>a <sup>word</sup> here</p>", "word", "word", fn::FONT_STYLE_SUB, "<p>a word here</p>"},
      {"<p>a <b>wo</b>rd here</p>", "wo", "rd", fn::FONT_STYLE_BOLD, "<p>a <b>word</b> here</p>"},
      {"<p>a <i>word</i> here</p>", "word", "word", fn::FONT_STYLE_ITALIC, "<p>a word here</p>"},
      // Underlined throughout, then strike: the decoration goes.
      {"<p>a <u>word</u> here</p>", "word", "word", fn::FONT_STYLE_STRIKE, "<p>a word here</p>"},
      {"<p>a <u>word</u> here</p>", "word", "word", fn::FONT_STYLE_UNDER, "<p>a word here</p>"},
      // A value that states the plain form is no bold, italic or raise to
      // take away: the toggle sets it.
      {"<p>a <span style=\"font-weight: 400\">word</span> here</p>", "word", "word", fn::FONT_STYLE_BOLD, "<p>a <b>word</b> here</p>"},
      {"<p>a <span style=\"font-weight: normal\">word</span> here</p>", "word", "word", fn::FONT_STYLE_BOLD, "<p>a <b>word</b> here</p>"},
      {"<p>a <span style=\"font-weight: 700\">word</span> here</p>", "word", "word", fn::FONT_STYLE_BOLD, "<p>a word here</p>"},
      {"<p>a <span style=\"font-style: normal\">word</span> here</p>", "word", "word", fn::FONT_STYLE_ITALIC, "<p>a <i>word</i> here</p>"},
      {"<p>a <span style=\"vertical-align: baseline\">word</span> here</p>", "word", "word", fn::FONT_STYLE_SUPER, "<p>a <sup>word</sup> here</p>"},
      // The size default and the size commands that change nothing.
      {"<p>a <b>word</b> here</p>", "word", "word", fn::FONT_SIZE_INCREASE, "<p>a <b>word</b> here</p>"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(styled(r.html, r.from, r.to, r.function, nullptr, &result), r.expected) << r.html << " " << r.function;
    EXPECT_EQ(result, 0);
  }
}

// A command writes each block from the reading it took while deriving the
// style, as far as its bound allows, and reads the rest again: whichever
// way, the same document, selection and caret come out.
TEST_F(InlineStyle, KeptAndFreshReadingsWriteTheSame) {
  const std::string blocks =
      "<h2 id=\"t\">Title <!-- note --> here</h2>\n"
      "<p>one <span style=\"color: red; font-size: 12pt\">red &amp; big</span> and a line long enough to be wrapped "
      "when it is written back by the coder</p>\n"
      "<table><tr><td>cell <u>one</u></td><td style=\"font-weight: bold\">two</td></tr></table>\n"
      "<div><p class=\"x\">inner <font color=\"blue\">blue</font>\n  over lines</p><ul><li>item <s>one</s></li>"
      "<li>two</li></ul></div>\n"
      "<p>last <i>words</i></p>\n";
  struct row {
    const char* name;
    int from_line;
    const char* from;
    int to_line;
    const char* to;
    int function;
    const char* text;
  } rows[] = {
      {"bold over every block", 0, "Title", 4, "words", fn::FONT_STYLE_BOLD, nullptr},
      {"italic from inside a block", 1, "red", 3, "blue", fn::FONT_STYLE_ITALIC, nullptr},
      {"a colour over cells and lists", 2, "one", 3, "item", fn::FONT_COLOR_LIST, "green"},
      {"clear all", 1, "one", 4, "last", fn::FONT_STYLE_CLEAR_ALL, nullptr},
  };
  const size_t saved = inline_state::kept_readings_bound();
  for (const row& r : rows) {
    std::string written[3];
    int caret[3][2] = {}, selection[3][4] = {};
    // Every block kept; none kept; the first block's reading only.
    const size_t bounds[3] = {saved, 0, 2000};
    for (int b = 0; b < 3; ++b) {
      inline_state::kept_readings_bound() = bounds[b];
      doc.load(blocks.c_str());
      select_text(blocks, r.from_line, r.from, r.to_line, r.to);
      doc.exchange.caret_column = column_of(blocks, r.to_line, r.to, true);
      doc.exchange.caret_line = r.to_line;
      html_inline tool;
      EXPECT_EQ(tool.set_style(&doc.exchange, r.function, r.text), 0) << r.name << " " << b;
      written[b] = doc.text();
      caret[b][0] = doc.exchange.caret_column, caret[b][1] = doc.exchange.caret_line;
      if (doc.exchange.selection != nullptr && doc.exchange.select_count > 0) {
        const edx_select_s& s = doc.exchange.selection[0];
        selection[b][0] = s.start_column, selection[b][1] = s.start_line;
        selection[b][2] = s.end_column, selection[b][3] = s.end_line;
      }
    }
    for (int b = 1; b < 3; ++b) {
      EXPECT_EQ(written[b], written[0]) << r.name << " " << b;
      EXPECT_EQ(std::vector<int>(caret[b], caret[b] + 2), std::vector<int>(caret[0], caret[0] + 2)) << r.name;
      EXPECT_EQ(std::vector<int>(selection[b], selection[b] + 4), std::vector<int>(selection[0], selection[0] + 4))
          << r.name;
    }
    EXPECT_NE(written[0], blocks) << r.name;
  }
  inline_state::kept_readings_bound() = saved;
}

// Each block is read as the walk collects it, and the walk goes on after
// what the reading took: past a comment, a page field or a tag the parser
// could not close inside a block, and at a range that ends inside one, the
// walk reads the block's items itself. From every start, for a style
// without texts and one with a colour, the document, the result, the
// selection and the caret are those of reading the blocks after the walk.
TEST_F(InlineStyle, BlocksReadDuringTheWalkWriteAsReadAfterIt) {
  const char* documents[] = {
      "<p>one <b>two</b> three</p>\n<p>four <i>five</i></p>\n<div>six<p>seven</p> eight</div>\n",
      "<p>a <!-- note --> b</p>\n<p>c <!-- Field: Page --><p>hidden</p><!-- Field: /Page --> d</p>\n<p>e</p>\n",
      "<p>a <span class=\"x b</span> c</p>\n<p>d</p>\n<p>e <b>f</b></p>\n",
      "<p>one</p>\n<div>two <p>three</p> <span class=\"x four</div>\n<p>five</p>\n",
      "<p>a <a title=\"x <b>y</b>\">z</a></p>\n<h2>b</h2>\n<table><tr><td>c <u>d</u></td><td>e</td></tr></table>\n",
      "<p>one\n<b>two\nthree</b></p><p>four</p>\n<li>five <s>six</s>\n<li>seven",
  };
  struct command {
    int function;
    const char* text;
  } commands[] = {{fn::FONT_STYLE_BOLD, nullptr}, {fn::FONT_COLOR_LIST, "green"}};
  const bool saved = inline_state::reads_blocks_in_walk();
  for (const char* html : documents) {
    doc.load(html);
    const int last_line = doc.document.get_total_lines() - 1;
    std::vector<int> sizes;
    for (int y = 0; y <= last_line; ++y) {
      int size = 0;
      doc.document.get_native_data_size(y, &size, nullptr);
      sizes.push_back(size);
    }
    for (const command& c : commands) {
      for (int y = 0; y <= last_line; ++y) {
        for (int x = 0; x <= sizes[static_cast<size_t>(y)]; x += 2) {
          // To the end, to the middle of the line after the start, and as
          // the second of two ranges (the first from the document's start).
          const int end_line = std::min(y + 1, last_line);
          for (const auto& [to_x, to_y, two] :
               {std::tuple{sizes.back(), last_line, false},
                std::tuple{sizes[static_cast<size_t>(end_line)] / 2, end_line, false},
                std::tuple{sizes.back(), last_line, true}}) {
            if (to_y == y && to_x < x) continue;
            std::string written[2];
            int result[2] = {}, marks[2][6] = {};
            for (int walk = 0; walk < 2; ++walk) {
              inline_state::reads_blocks_in_walk() = walk == 1;
              doc.load(html);
              doc.select(x, y, to_x, to_y);
              if (two) {
                doc.ranges = {{0, 0, y, x / 2, 0}, {y, x, to_y, to_x, 0}};
                doc.exchange.selection = doc.ranges.data();
                doc.exchange.select_count = 2;
                doc.exchange.select_mode = 3;
              }
              html_inline tool;
              result[walk] = tool.set_style(&doc.exchange, c.function, c.text);
              written[walk] = doc.text();
              marks[walk][0] = doc.exchange.caret_column, marks[walk][1] = doc.exchange.caret_line;
              if (doc.exchange.selection != nullptr && doc.exchange.select_count > 0) {
                const edx_select_s& s = doc.exchange.selection[0];
                marks[walk][2] = s.start_column, marks[walk][3] = s.start_line;
                marks[walk][4] = s.end_column, marks[walk][5] = s.end_line;
              }
            }
            const std::string where = std::string(html) + " | " + std::to_string(y) + ":" + std::to_string(x) +
                                      " to " + std::to_string(to_y) + ":" + std::to_string(to_x) +
                                      (two ? " (two ranges)" : "") + " fn " + std::to_string(c.function);
            EXPECT_EQ(result[1], result[0]) << where;
            EXPECT_EQ(written[1], written[0]) << where;
            EXPECT_EQ(std::vector<int>(marks[1], marks[1] + 6), std::vector<int>(marks[0], marks[0] + 6)) << where;
          }
        }
      }
    }
  }
  inline_state::reads_blocks_in_walk() = saved;
}

// A tag the parser could not close stops the styling there, and so does a
// block still open there; blocks whose end tag came before it are styled.
TEST_F(InlineStyle, BlocksClosedBeforeAnUnclosedTagAreStyled) {
  struct row {
    const char* html;
    const char* styled;  // what comes out, "" for nothing styled
  } rows[] = {
      {"<p>one</p>\n<p>two <span class=\"x three</p>\n<p>four</p>\n", "<p><b>one</b></p>"},
      {"<div><p>one</p>\n<p>two <span class=\"x three</p></div>\n", "<p><b>one</b></p>"},
      {"<p>one\n<p>two <span class=\"x three</p>\n", ""},
  };
  for (const row& r : rows) {
    doc.load(r.html);
    const std::string before = doc.text();
    doc.select(0, 0, 0, doc.document.get_total_lines() - 1);
    html_inline tool;
    const int result = tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr);
    const std::string after = doc.text();
    if (*r.styled == 0) {
      EXPECT_NE(result, 0) << r.html;
      EXPECT_EQ(after, before) << r.html;
      continue;
    }
    EXPECT_EQ(result, 0) << r.html;
    EXPECT_NE(after.find(r.styled), std::string::npos) << r.html << "\n" << after;
    // Everything from the second paragraph on is as it was.
    const size_t second = before.find("<p>two");
    EXPECT_EQ(after.substr(after.find("<p>two")), before.substr(second)) << r.html << "\n" << after;
  }
}

TEST_F(InlineStyle, ClearAllKeepsTheRevisionMark) {
  int result = -1;
  // Mark the word revised, then bold, then clear everything.
  std::string html = styled("<p>a word here</p>", "word", "word", fn::EDGAR_REVISION_INSERT, nullptr, &result);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(html, "<p>a <r>word</r> here</p>");
  html = styled(html, "word", "word", fn::FONT_STYLE_BOLD, nullptr, &result);
  ASSERT_EQ(html, "<p>a <r><b>word</b></r> here</p>");
  html = styled(html, "word", "word", fn::FONT_STYLE_CLEAR_ALL, nullptr, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
  EXPECT_NE(html.find("<r>word</r>"), std::string::npos) << html;
  // A second revision toggle takes the mark away.
  html = styled(html, "word", "word", fn::EDGAR_REVISION_INSERT, nullptr, &result);
  EXPECT_EQ(html, "<p>a word here</p>");
}

TEST_F(InlineStyle, EachCellOfARowIsABlockOfItsOwn) {
  const std::string html =
      "<table border=\"1\"><tr><td>left</td><td>right</td></tr></table>\n";
  int result = -1;
  const std::string written = styled(html, "left", "right", fn::FONT_STYLE_ITALIC, nullptr, &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(written, "<table border=\"1\"><tr><td><i>left</i></td><td><i>right</i></td></tr></table>\n");
}

TEST_F(InlineStyle, TextCommandsAndTheirMemory) {
  int result = -1;
  EXPECT_EQ(styled("<p>a word</p>", "word", "word", fn::FONT_COLOR_LIST, "red", &result),
            "<p>a <font style=\"color: red\">word</font></p>");
  EXPECT_EQ(styled("<p>a word</p>", "word", "word", fn::FONT_FACE_LIST, "Arial", &result),
            "<p>a <font style=\"font-family: arial\">word</font></p>");
  EXPECT_NE(styled("<p>a word</p>", "word", "word", fn::FONT_SIZE_LIST, "x-large", &result).find("x-large"),
            std::string::npos);
  EXPECT_NE(styled("<p>a word</p>", "word", "word", fn::FONT_SIZE_LIST, "14pt", &result).find("14pt"),
            std::string::npos);
  // Repeated through parameters: the colour used last, whatever is given.
  styled("<p>a word</p>", "word", "word", fn::FONT_COLOR_LIST, "blue", &result);
  parameters("Repeat: 1");
  EXPECT_EQ(styled("<p>a word</p>", "word", "word", fn::FONT_COLOR_LIST, "green", &result),
            "<p>a <font style=\"color: blue\">word</font></p>");
  parameters(nullptr);

  // Texts longer than their fields are refused, nothing written; none at all
  // is an internal error.
  const std::string long_color(64, 'c');
  const std::string long_face(128, 'f');
  struct row {
    int function;
    const char* text;
    int result;
  } refused[] = {
      {fn::FONT_COLOR_LIST, long_color.c_str(), ERROR_PARAMETER},
      {fn::FONT_HIGHLIGHT_LIST, long_color.c_str(), ERROR_PARAMETER},
      {fn::FONT_FACE_LIST, long_face.c_str(), ERROR_PARAMETER},
      {fn::FONT_COLOR_LIST, nullptr, static_cast<int>(0xC6000003u)},
      {99999, nullptr, static_cast<int>(0xC6000002u)},
  };
  for (const row& r : refused) {
    EXPECT_EQ(styled("<p>a word</p>", "word", "word", r.function, r.text, &result), "<p>a word</p>") << r.function;
    EXPECT_EQ(result, r.result) << r.function;
  }
}

TEST_F(InlineStyle, RefusalsLeaveTheDocument) {
  const std::string html = "<p>one</p>\n\n<p>two</p>\n";
  int result = 0;
  // A range over the second block's start tag holds no selected text.
  doc.load(html.c_str());
  doc.select(0, 2, 3, 2);
  {
    html_inline tool;
    result = tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr);
  }
  EXPECT_EQ(result, ERROR_RANGE);
  EXPECT_EQ(doc.text(), html);

  struct row {
    int mode;
    const char* message;
  } modes[] = {{0, "linear or array select"}, {2, "linear or array select"}, {4, "linear or array select"}};
  for (const row& r : modes) {
    doc.load(html.c_str());
    doc.exchange.select_mode = r.mode;
    boxes().clear();
    html_inline tool;
    EXPECT_EQ(tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr), ERROR_CANCEL) << r.mode;
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
  }
  // Text outside any block.
  doc.load("plain text only\n");
  doc.select(0, 0, 5, 0);
  boxes().clear();
  html_inline tool;
  EXPECT_EQ(tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr), ERROR_CANCEL);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("No block frame"), std::string::npos) << boxes()[0];
  EXPECT_EQ(doc.text(), "plain text only\n");
}

TEST_F(InlineStyle, TheArmedStyle) {
  EXPECT_EQ(sizeof(font_arm_s), 372u);
  EXPECT_EQ(offsetof(font_arm_s, font_family), 8u);
  EXPECT_EQ(offsetof(font_arm_s, decoration_color), 156u);
  EXPECT_EQ(offsetof(font_arm_s, color), 292u);
  font_arm_s arm;
  std::memset(&arm, 0x5A, sizeof arm);
  ASSERT_EQ(html_inline::arm_style_reset(&arm), 0);
  EXPECT_EQ(arm.column, -1);
  EXPECT_EQ(arm.line, -1);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&arm);
  for (size_t i = 8; i < sizeof arm; ++i) ASSERT_EQ(bytes[i], 0) << i;

  doc.load("<p>some text</p>");
  doc.caret(5, 0);
  html_inline tool;
  ASSERT_EQ(tool.arm_style(&doc.exchange, fn::FONT_STYLE_BOLD, &arm, nullptr), 0);
  EXPECT_EQ(arm.font_weight, 0x38000002u);
  EXPECT_EQ(arm.column, 5);
  // At the same caret the styles add up; after a move only the new one.
  ASSERT_EQ(tool.arm_style(&doc.exchange, fn::FONT_STYLE_UNDER, &arm, nullptr), 0);
  EXPECT_EQ(arm.font_weight, 0x38000002u);
  EXPECT_EQ(arm.decoration_line, 0x38000001u);
  doc.caret(7, 0);
  ASSERT_EQ(tool.arm_style(&doc.exchange, fn::FONT_STYLE_ITALIC, &arm, nullptr), 0);
  EXPECT_EQ(arm.font_weight, 0u);
  EXPECT_EQ(arm.decoration_line, 0u);
  EXPECT_EQ(arm.font_style, 0x38000002u);
  EXPECT_EQ(arm.column, 7);
  // Texts: a colour cut to its 63 characters, sizes by keyword or measure.
  const std::string long_color(80, 'c');
  ASSERT_EQ(tool.arm_style(&doc.exchange, fn::FONT_COLOR_LIST, &arm, long_color.c_str()), 0);
  EXPECT_EQ(std::strlen(arm.color), 63u);
  ASSERT_EQ(tool.arm_style(&doc.exchange, fn::FONT_SIZE_LIST, &arm, "smaller"), 0);
  EXPECT_EQ(arm.font_size, 0x38000009u);
  EXPECT_LT(tool.arm_style(&doc.exchange, fn::FONT_SIZE_LIST, &arm, "huge!"), 0);
  // Commands the armed style has no use for change nothing.
  const font_arm_s before = arm;
  EXPECT_EQ(tool.arm_style(&doc.exchange, fn::FONT_HIGHLIGHT_LIST, &arm, "yellow"), 0);
  EXPECT_EQ(std::memcmp(&before, &arm, sizeof arm), 0);
}

}  // namespace

namespace {

// Hostile markup: deep nests, tags cut by the selection, unclosed elements.
TEST_F(InlineStyle, HostileMarkupKeepsItsText) {
  std::string deep = "<p>";
  for (int i = 0; i < 10000; ++i) deep += "<span>";
  deep += "deep text";
  for (int i = 0; i < 10000; ++i) deep += "</span>";
  deep += "</p>";
  struct row {
    const char* name;
    std::string html;
    const char* from;
    const char* to;
  } rows[] = {
      {"10,000 nested spans", deep, "deep", "text"},
      {"an unclosed B", "<p>a <b>bold and on</p>", "a", "on"},
      {"a selection that cuts a tag", "<p>one <i>two</i> three</p>", "<i", "thr"},
      {"a selection that cuts an entity", "<p>fish &amp; chips</p>", "amp", "chips"},
  };
  // A selection that ends inside a tag styles none of the tag.
  const std::string cut = "<p>a <code>x</code> b</p>";
  doc.load(cut.c_str());
  doc.select(3, 0, column_of(cut, 0, "</co", true), 0);
  {
    html_inline tool;
    EXPECT_EQ(tool.set_style(&doc.exchange, fn::EDGAR_REVISION_INSERT, nullptr), 0);
  }
  EXPECT_EQ(lowered(doc.text()).find("</c</"), std::string::npos) << doc.text();
  EXPECT_NE(lowered(doc.text()).find("</code>"), std::string::npos) << doc.text();
  // What the parser cannot read as an element travels as it was written.
  const std::string empty_tag = "<p>a <> b</p>";
  doc.load(empty_tag.c_str());
  doc.select(3, 0, static_cast<int>(empty_tag.size()) - 4, 0);
  {
    html_inline tool;
    EXPECT_EQ(tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr), 0);
  }
  EXPECT_EQ(lowered(doc.text()), "<p><b>a <> b</b></p>");
  // A selection that starts inside a comment holding tags: they stay the
  // comment's text, and only the block after the comment is styled.
  const std::string commented = "<!-- old: <p>gone</p> --><p>kept</p>";
  doc.load(commented.c_str());
  doc.select(3, 0, static_cast<int>(commented.size()), 0);
  {
    html_inline tool;
    EXPECT_EQ(tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr), 0);
  }
  EXPECT_EQ(lowered(doc.text()), "<!-- old: <p>gone</p> --><p><b>kept</b></p>");
  struct position_row {
    const char* text;
    int column;
    bool inside;
    int after;
  } positions[] = {{"a <!-- b --> c", 1, false, 0}, {"a <!-- b --> c", 3, true, 12}, {"a <!-- b --> c", 8, true, 12},
                   {"a <!-- b --> c", 12, false, 0}, {"a <!--> c", 8, false, 0}, {"<!-- open", 6, true, 9}};
  for (const position_row& r : positions) {
    doc.load(r.text);
    int x = -1, y = -1;
    EXPECT_EQ(position_after_comment(&doc.document, r.column, 0, &x, &y), r.inside) << r.text << " " << r.column;
    if (r.inside) { EXPECT_EQ(x, r.after) << r.text << " " << r.column; }
  }
  for (const row& r : rows) {
    doc.load(r.html.c_str());
    select_text(r.html, 0, r.from, 0, r.to);
    html_inline tool;
    const int result = tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr);
    EXPECT_LE(result, 0) << r.name;
    std::string letters_before, letters_after;
    for (const char* c = r.html.c_str(); *c; ++c)
      if (*c == '<') {
        while (*c && *c != '>') ++c;
        if (!*c) break;
      } else if (*c != ' ') {
        letters_before += *c;
      }
    const std::string after = doc.text();
    for (const char* c = after.c_str(); *c; ++c)
      if (*c == '<') {
        while (*c && *c != '>') ++c;
        if (!*c) break;
      } else if (*c != ' ' && *c != '\n') {
        letters_after += *c;
      }
    EXPECT_EQ(letters_after, letters_before) << r.name << ": " << after.substr(0, 200);
  }
}

}  // namespace

namespace {

// A character reference is one character: an edge of the selection inside
// one moves to its start or end, terminated or not, and no tag is written
// between its "&" and the rest.
TEST_F(InlineStyle, SelectionEdgesInsideReferencesTakeTheWholeReference) {
  const std::string spans = "<p><span><span><span>d66&6666</span></span></span> e</p>";
  struct row {
    const char* name;
    std::string html;
    int from, to;  // columns on line 0
    int function;
    const char* expected;
  } rows[] = {
      {"end inside a named one", "<p>fish &amp; chips</p>", 3, 10, fn::FONT_STYLE_BOLD, "<p><b>fish &amp;</b> chips</p>"},
      {"start inside a named one", "<p>fish &amp; chips</p>", 10, 20, fn::FONT_STYLE_BOLD,
       "<p>fish <b>&amp; chips</b></p>"},
      {"both edges inside one", "<p>fish &amp; chips</p>", 10, 12, fn::FONT_STYLE_BOLD,
       "<p>fish <b>&amp;</b> chips</p>"},
      {"end inside a numeric one", "<p>fish &#38; chips</p>", 3, 10, fn::FONT_STYLE_ITALIC,
       "<p><i>fish &#38;</i> chips</p>"},
      {"end inside an unterminated numeric one", "<p>fish &#6666 chips</p>", 3, 10, fn::FONT_STYLE_BOLD,
       "<p><b>fish &#6666</b> chips</p>"},
      {"end after the \"&\" of an unterminated one", "<p>fish &6666 chips</p>", 3, 9, fn::FONT_STYLE_BOLD,
       "<p><b>fish &6666</b> chips</p>"},
      {"end after the \"&\" under three spans", spans, 3, column_of(spans, 0, "&", true), fn::FONT_STYLE_SUPER,
       "<p><sup>d66&amp;6666</sup> e</p>"},
  };
  for (const row& r : rows) {
    doc.load(r.html.c_str());
    doc.select(r.from, 0, r.to, 0);
    html_inline tool;
    EXPECT_EQ(tool.set_style(&doc.exchange, r.function, nullptr), 0) << r.name;
    EXPECT_EQ(lowered(doc.text()), r.expected) << r.name;
  }
}

}  // namespace

namespace {

// The items of the document as the parser reads it from its start, with
// the tags the style commands write or take away left out and every run of
// white space one blank: what must come out of a command as it went in (the
// coder may wrap lines anew). A tag written inside another item changes
// that item's text.
std::string markup_left(const std::string& html) {
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(html.c_str(), &flags, nullptr) != 0) return "(not mapped)";
  sgml_access access;
  if (access.setup(&document, -1, -1, -1, -1) < 0) return "(no parser)";
  // Each item's text as written: the document from its start to its end.
  std::vector<size_t> line_starts{0};
  for (size_t at = html.find('\n'); at != std::string::npos; at = html.find('\n', at + 1))
    line_starts.push_back(at + 1);
  const auto offset = [&](int x, int y) {
    if (y < 0) return size_t{0};
    if (static_cast<size_t>(y) >= line_starts.size()) return html.size();
    return std::min(html.size(), line_starts[static_cast<size_t>(y)] + static_cast<size_t>(x < 0 ? 0 : x));
  };
  std::string out;
  size_t last = 0;
  for (int guard = 0; guard < 100000 && access.parse.next_item() >= 0; ++guard) {
    const size_t from = offset(access.parse.item_start_x, access.parse.item_start_y);
    const size_t to = std::max(from, offset(access.parse.item_end_x, access.parse.item_end_y));
    // What the parser passes over without an item (a CDATA section) stands
    // as written.
    if (from > last && html.find_first_not_of(" \n\r\t", last) < from) out += "|" + html.substr(last, from - last) + "|";
    last = std::max(last, to);
    // Start and end tags alike (the end tag's word has 2 in its top digit).
    const uint32_t word = access.element.data.element;
    const uint32_t token = (word & 0xF0000000u) == 0x20000000u ? (word & 0x0FFFFFFFu) | 0x10000000u : word;
    const bool tag = access.parse.item_type == SPI_TYPE_TAG;
    if (tag && (sgml_code::is_inline_style_element(token) == 1 || sgml_code::is_revision_element(token) == 1))
      continue;
    if (tag) out += '|';
    for (const char* c = html.c_str() + from; c < html.c_str() + to; ++c) {
      if (*c == ' ' || *c == '\n' || *c == '\r' || *c == '\t') {
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else {
        out += *c;
      }
    }
    if (tag) out += '|';
  }
  if (html.find_first_not_of(" \n\r\t", last) != std::string::npos) out += "|" + html.substr(last) + "|";
  return lowered(out);
}

// A selection may start anywhere: inside a markup declaration closed or
// not, a comment, a processing instruction, a tag or a quoted value that
// holds "<" or ">". Wherever it starts, the commands write their tags only
// between items as the parser reads the whole document: the markup around
// them comes out as it went in, and a refusal leaves the document.
// A "<" in text that starts no tag, or a name ended by a character no name
// holds, ends its item where it stands: the blocks after it are styled as
// any others (only a tag whose attributes run on unclosed stops the walk).
// A reference with no ";" (a lone "&" among them) before a tag the command
// takes away would run into the text after it and be read with it as
// another reference ("&" + "amp;" becoming "&"): one the entity table
// resolves is ended by a ";", any other has its "&" written as "&amp;".
TEST_F(InlineStyle, ALoneAmpersandDoesNotJoinTheTextAfterARemovedTag) {
  struct row {
    const char* name;
    const char* html;
    const char* from;
    const char* to;
    int function;
    const char* expected;
  } rows[] = {
      {"a digit after it", "<p>&<b>1</b></p>", "&", "1", fn::FONT_STYLE_CLEAR_ALL, "<p>&amp;1</p>"},
      {"a name after it", "<p>x&<b>amp;</b> y</p>", "x", "y", fn::FONT_STYLE_CLEAR_ALL, "<p>x&amp;amp; y</p>"},
      {"a number after it", "<p>&<i>#49;</i></p>", "#", ";", fn::FONT_STYLE_ITALIC, "<p>&amp;#49;</p>"},
      {"only the text after it selected", "<p>&<b>lt;</b></p>", "lt", ";", fn::FONT_STYLE_BOLD, "<p>&amp;lt;</p>"},
      {"one before a blank is left", "<p>a & <b>zz</b></p>", "a", "zz", fn::FONT_STYLE_CLEAR_ALL, "<p>a & zz</p>"},
      {"a reference is left", "<p>&amp;<b>zz</b></p>", "&", "zz", fn::FONT_STYLE_CLEAR_ALL, "<p>&amp;zz</p>"},
      {"a name no entity has", "<p>&nb</i>sp; x</p>", "&", "x", fn::FONT_STYLE_CLEAR_ALL, "<p>&amp;nbsp; x</p>"},
      {"an unended number", "<p>&#49<b>2</b></p>", "&", "2", fn::FONT_STYLE_CLEAR_ALL, "<p>&#49;2</p>"},
      {"an unended name", "<p>&amp<b>zz</b></p>", "&", "zz", fn::FONT_STYLE_CLEAR_ALL, "<p>&amp;zz</p>"},
  };
  for (const row& r : rows) {
    int result = -1;
    EXPECT_EQ(styled(r.html, r.from, r.to, r.function, nullptr, &result), r.expected) << r.name;
    EXPECT_EQ(result, 0) << r.name;
  }
  // The caret right after the "&" comes back where it does after a letter
  // (four columns on for "amp;"), and the "&" left out of the selection
  // stays out of it.
  html_inline tool;
  doc.load("<p>x<b>1</b> z</p>");
  doc.select(7, 0, 8, 0);
  doc.exchange.caret_column = doc.exchange.edit_column = 4;
  ASSERT_EQ(tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr), 0);
  const int after_letter = doc.exchange.caret_column;
  doc.load("<p>&<b>1</b> z</p>");
  doc.select(7, 0, 8, 0);
  doc.exchange.caret_column = doc.exchange.edit_column = 4;
  ASSERT_EQ(tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr), 0);
  EXPECT_EQ(lowered(doc.text()), "<p>&amp;1 z</p>");
  EXPECT_EQ(doc.exchange.caret_column, after_letter + 4);
  ASSERT_EQ(tool.set_style(&doc.exchange, fn::FONT_STYLE_ITALIC, nullptr), 0);
  EXPECT_EQ(lowered(doc.text()), "<p>&amp;<i>1</i> z</p>");
}

TEST_F(InlineStyle, StrayLessThanSignsInTextLeaveTheRestStyled) {
  const char* documents[] = {
      "<p>one</p>\n<p>a < 2;</p>\n<p>three</p>",
      "<p>one</p>\n<p>x <2 y</p>\n<p>three</p>",
      "<p>one</p>\n<script>if (a<b) x();</script>\n<p>three</p>",
      "<p>one</p>\n<script type=\"text/javascript\">var a = \"e\" < 2;</script>\n<p>three</p>",
      "<p>one</p>\n<p>a <b) c</p>\n<p>three</p>",
  };
  for (const char* html : documents) {
    doc.load(html);
    doc.select(0, 0, 11, 2);
    html_inline tool;
    EXPECT_EQ(tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr), 0) << html;
    const std::string after = doc.text();
    EXPECT_NE(after.find("<b>three</b>"), std::string::npos) << html << "\n" << after;
    EXPECT_NE(after.find("<b>one</b>"), std::string::npos) << html << "\n" << after;
  }
}

TEST_F(InlineStyle, SelectionsStartingInsideMarkupWriteOnlyOutsideIt) {
  const char* documents[] = {
      "<!DOCTYPE html><p>one <b>two</b> three</p>",
      "<!DOCTYPE<div class=\"x\">text</div><p>after</p>",
      "<!DOCTYPE<div class=\"x text </code> is enab",
      "<div class=\"x text </code> is enab",
      "<p>before</p><div class=\"x text <p>inner</p> done",
      "<!-- old: <p>gone</p> --><p>kept <i>it</i></p>",
      "<!-- open <p>never</p> closed",
      "<?xml version=\"1.0\"?><p>one</p>",
      "<?x <p>in</p>><p>out</p>",
      "<![CDATA[ <p>in</p> ]]><p>out</p>",
      "<?php echo \"<p>x</p>\"; ?><p>y</p>",
      "<!x <p>in</p> <p>out</p>",
      "<p title=\"a > b\">one <a href=\"x.html\">two</a></p>",
      "<p>one <span title=\"x\">two</span></p>",
      "<p title='<p>'>one</p><p>two</p>",
      "<!DOCTYPE html\n  PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<p>one\ntwo</p>\n",
      "<p>one</p>\n<!DOCTYPE x\n<p>two</p> end\n<p>three</p>\n",
      "<p class=\"a\nb\">split <b>value</b></p>\n<p>next</p>\n",
      "<p <p>text</p>",
      "<p>one</p><p>two <span class=\"x three</p><p>four</p>",
      "<div><p>a</p> text <span class=\"x</div><p>b</p>",
  };
  struct command {
    int function;
    const char* text;
  } commands[] = {{fn::FONT_STYLE_BOLD, nullptr},
                  {fn::FONT_STYLE_ITALIC, nullptr},
                  {fn::FONT_STYLE_CLEAR_ALL, nullptr},
                  {fn::FONT_COLOR_LIST, "green"},
                  {fn::EDGAR_REVISION_INSERT, nullptr}};
  for (const char* html : documents) {
    const std::string source = html;
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
      const size_t end = source.find('\n', at);
      lines.push_back(source.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    const int last_line = static_cast<int>(lines.size()) - 1;
    const int last_column = static_cast<int>(lines.back().size());
    for (const command& c : commands) {
      for (int y = 0; y <= last_line; ++y) {
        for (int x = 0; x <= static_cast<int>(lines[static_cast<size_t>(y)].size()); ++x) {
          doc.load(html);
          const std::string before = doc.text();
          doc.select(x, y, last_column, last_line);
          html_inline tool;
          const int result = tool.set_style(&doc.exchange, c.function, c.text);
          const std::string after = doc.text();
          const std::string where = source + " | from " + std::to_string(y) + ":" + std::to_string(x) + " fn " +
                                    std::to_string(c.function) + "\n" + after;
          EXPECT_TRUE(result == 0 || result == ERROR_CANCEL || result == ERROR_RANGE) << result << " " << where;
          if (result < 0) EXPECT_EQ(after, before) << where;
          EXPECT_EQ(markup_left(after), markup_left(before)) << where;
        }
      }
    }
    // Two ranges at once, the second starting anywhere: each is checked
    // reading on from where the walk of the one before ended.
    for (int y = 0; y <= last_line; ++y) {
      for (int x = 0; x <= static_cast<int>(lines[static_cast<size_t>(y)].size()); ++x) {
        doc.load(html);
        const std::string before = doc.text();
        doc.ranges = {{0, 0, y, x / 2, 0}, {y, x, last_line, last_column, 0}};
        doc.exchange.selection = doc.ranges.data();
        doc.exchange.select_count = 2;
        doc.exchange.select_mode = 3;
        html_inline tool;
        const int result = tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr);
        const std::string after = doc.text();
        const std::string where = source + " | two ranges, from " + std::to_string(y) + ":" + std::to_string(x) + "\n" + after;
        EXPECT_TRUE(result == 0 || result == ERROR_CANCEL || result == ERROR_RANGE) << result << " " << where;
        if (result < 0) EXPECT_EQ(after, before) << where;
        EXPECT_EQ(markup_left(after), markup_left(before)) << where;
      }
    }
  }
}

}  // namespace

namespace {

// The markup item over a position as reading every item from the start
// finds it: what the line scan of `markup_item_over` must agree with.
int markup_item_by_items(sgml_parse* parse, int column, int line, markup_item_s* item) {
  if (column <= 0 && line <= 0) return 0;
  parse->set_data_range(0, 0, -1, -1);
  const auto before = [](int ax, int ay, int bx, int by) { return ay < by || (ay == by && ax < bx); };
  for (int guard = 0; guard < 1000000 && parse->next_item() == 0; ++guard) {
    const char* text = parse->item_buffer;
    const bool element = text == nullptr || text[0] != '<' || (text[1] != '!' && text[1] != '?' && text[1] != '%');
    const bool tag = parse->item_type == SPI_TYPE_TAG;
    const bool starts_before = before(parse->item_start_x, parse->item_start_y, column, line);
    if (tag && element && parse->item_tag_left_open && starts_before) {
      *item = {parse->item_start_x, parse->item_start_y, -1, -1, false};
      return 1;
    }
    if (!before(column, line, parse->item_end_x, parse->item_end_y)) continue;
    if (!tag || !starts_before) return 0;
    *item = {parse->item_start_x, parse->item_start_y, parse->item_end_x, parse->item_end_y, element};
    return 1;
  }
  return 0;
}

TEST(MarkupItemOver, AgreesWithReadingEveryItemAtEveryPosition) {
  std::vector<std::string> documents = {
      "<!DOCTYPE html><p>one <b>two</b> three</p>",
      "<!DOCTYPE<div class=\"x text </code> is enab",
      "<p>before</p><div class=\"x text <p>inner</p> done",
      "<!-- old: <p>gone</p> --><p>kept</p><!-- open <p>",
      "<?x <p>in</p>><p>out</p><![CDATA[ <p>in</p> ]]><?php echo \"<p>\"; ?>",
      "<p title=\"a > b\">one <a href=\"x\">two</a></p><p title='<p>'>x</p>",
      "<p class=\"a\nb\">split</p>\n<a\nname=\"m\">x</a>\n< p>t</p><p <p>u</p>",
      "<p style=\"a\"id=\"g\">g</p><p a=b/c=d>h</p><p =x>i</p><p\xA0x=1>j</p><html xmlns:q=\"u\">",
  };
  const char* pieces[] = {"<p", "<a", "</p>", ">", " ", "\n", "x=", "\"", "'", "v", "<!--", "-->", "<!", "<?",
                          "?>", "/", "=", "&amp;", "<![CDATA[", "]]>", "\xA0", "<b>", "t"};
  std::mt19937 random(21);
  for (int i = 0; i < 150; ++i) {
    std::string html;
    const int count = 3 + static_cast<int>(random() % 40);
    for (int k = 0; k < count; ++k) html += pieces[random() % std::size(pieces)];
    documents.push_back(html);
  }
  for (const std::string& html : documents) {
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    sgml_access access;
    ASSERT_GE(access.setup(&document, -1, -1, -1, -1), 0);
    for (int y = 0; y < document.get_total_lines(); ++y) {
      int size = 0;
      document.get_native_data_size(y, &size, nullptr);
      for (int x = 0; x <= size; ++x) {
        markup_item_s got{}, want{};
        const int found = markup_item_over(&access.parse, x, y, &got);
        ASSERT_EQ(found, markup_item_by_items(&access.parse, x, y, &want)) << html << " @" << y << ":" << x;
        if (found != 1) continue;
        EXPECT_EQ(std::vector<int>({got.start_x, got.start_y, got.element_tag}),
                  std::vector<int>({want.start_x, want.start_y, want.element_tag}))
            << html << " @" << y << ":" << x;
        if (want.end_x >= 0)
          EXPECT_EQ(std::vector<int>({got.end_x, got.end_y}), std::vector<int>({want.end_x, want.end_y}))
              << html << " @" << y << ":" << x;
      }
    }
  }
}

}  // namespace
