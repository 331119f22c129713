// Leader fill: the caret line up to the caret column, the tight flag, fill
// strings of two characters, earlier dots, blocks with and without the
// fill-all flag, the caret moved down, refusals, and one undo.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/tests/preformat_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

namespace preformat_test {
namespace {


// Runs fill_area on small documents and compares the lines it leaves. The fill string and flags
// are set in the tool's props, then a caret or block in the exchange marks where the leader ends;
// the fill runs from the end of the text to that column. With a caret, the call also moves it down
// to a line that can be filled next, so repeated calls work down a column. One undo must take back
// a whole fill, however many lines it covered.
class PreformatFill : public quiet_boxes {};

std::string dots(int n) { return std::string(static_cast<size_t>(n), '.'); }

TEST_F(PreformatFill, TheCaretLineUpToTheCaretColumn) {
  struct row {
    const char* name;
    std::string line;
    int column;
    const char* fill;
    int tight;
    std::string expected;
  };
  // The pattern is laid in whole copies that end at the caret column. For "abc" filled to column 9
  // with ".-", one blank is kept and columns 4 to 8 remain; two copies take 5 to 8, and column 4
  // stays blank. Earlier dots don't count as text, so "Net ........" is filled from just after
  // "Net" and its blank.
  const row cases[] = {
      {"one blank kept after the text", "Net sales:", 30, ".", 0, "Net sales: " + dots(19)},
      {"tight to the text", "Net sales:", 30, ".", 1, "Net sales:" + dots(20)},
      {"an empty fill string is a dot", "Net sales:", 14, "", 0, "Net sales: ..."},
      {"two characters laid from the fill column", "abc", 10, ".-", 0, "abc .-.-.-"},
      {"a leftover column next to the text stays blank", "abc", 9, ".-", 0, "abc  .-.-"},
      {"earlier dots are overwritten", "Net ........", 16, "-", 0, "Net " + std::string(12, '-')},
      {"text after the caret stays", "Cash         $ 10", 11, ".", 0, "Cash ......  $ 10"},
      {"a tab before the caret expanded", "ab\tc", 12, ".", 0, "ab      c .."},
      {"a caret inside the text changes nothing", "Net sales", 3, ".", 0, "Net sales"},
      {"a fill string of 24 characters", "x", 30, "abcdefghijklmnopqrstuvwx", 0,
       "x" + spaces(5) + "abcdefghijklmnopqrstuvwx"},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    const text_lines text = {c.line, "next line"};
    document_fixture doc(text);
    preformat tool;
    std::strcpy(tool.props.fill_string, c.fill);
    tool.props.fill_tight_in = c.tight;
    doc.caret(c.column, 0);
    ASSERT_EQ(tool.fill_area(&doc.exchange), 0);
    EXPECT_EQ(doc.all()[0], c.expected);
    EXPECT_EQ(doc.all()[1], "next line");
    // The row with the caret inside the text changes nothing, so it has no fill to undo.
    if (doc.all() != text) doc.expect_one_undo_restores(text);
  }
}

TEST_F(PreformatFill, TheCaretMovesToTheNextLineWithABlankAtTheColumn) {
  const text_lines text = {"Rent", "Wages and salaries paid out", "Heat", "Light"};
  document_fixture doc(text);
  preformat tool;
  doc.caret(12, 0);
  ASSERT_EQ(tool.fill_area(&doc.exchange), 0);
  EXPECT_EQ(doc.all()[0], "Rent .......");
  // Line 1 holds text at column 12: line 2 is next.
  EXPECT_EQ(doc.exchange.caret_line, 2);
  EXPECT_EQ(doc.exchange.caret_column, 12);
  ASSERT_EQ(tool.fill_area(&doc.exchange), 0);
  EXPECT_EQ(doc.all()[2], "Heat .......");
  EXPECT_EQ(doc.exchange.caret_line, 3);
}

TEST_F(PreformatFill, BlockLinesWithoutTextNeedTheFillAllFlag) {
  const text_lines text = {"Item one", "", "   ", "Item two      end", spaces(14) + "after"};
  for (int fill_all : {0, 1}) {
    SCOPED_TRACE(fill_all);
    document_fixture doc(text);
    preformat tool;
    tool.props.fill_blank_lines = fill_all;
    doc.select(0, 0, 14, 4, 2);
    ASSERT_EQ(tool.fill_area(&doc.exchange), 0);
    // Without the flag, a line with no text inside the block stays exactly as it was, even the
    // last one, whose "after" begins at column 14, just past the block. With the flag, such lines
    // get 14 dots, and the empty ones grow to the block's right edge.
    const text_lines expected = {"Item one " + dots(5), fill_all ? dots(14) : "", fill_all ? dots(14) : "   ",
                                 "Item two " + dots(5) + "end", dots(fill_all ? 14 : 0) + text[4].substr(fill_all ? 14 : 0)};
    EXPECT_EQ(doc.all(), expected);
    doc.expect_one_undo_restores(text);
  }
}

TEST_F(PreformatFill, ABlockFillsBetweenItsColumns) {
  const text_lines text = {"Sales  ", "Cost of goods", "Net"};
  document_fixture doc(text);
  preformat tool;
  tool.props.fill_tight_in = 1;
  doc.select(2, 0, 16, 2, 2);
  ASSERT_EQ(tool.fill_area(&doc.exchange), 0);
  // The dots start where each line's text ends, not at the block's left column 2: "Sales" ends at
  // 5 and gets 11 dots to reach 16. Its two trailing blanks are filled over.
  EXPECT_EQ(doc.all(), (text_lines{"Sales" + dots(11), "Cost of goods" + dots(3), "Net" + dots(13)}));
}

TEST_F(PreformatFill, RefusalsAndLinesLeftAlone) {
  const text_lines text = {"Net sales", "", "more"};
  {
    document_fixture doc(text);
    preformat tool;
    doc.select(0, 0, 3, 2, 1);
    EXPECT_EQ(tool.fill_area(&doc.exchange), ERROR_SOFT);
    // Exactly one box: the count was reset in SetUp, and this refusal is the first call in the
    // test.
    EXPECT_EQ(boxes(), 1u);
    EXPECT_TRUE(last_box_says("This select mode is not supported."));
    EXPECT_EQ(doc.all(), text);
  }
  // A blank caret line, a caret at column 0, a caret past the document.
  for (const auto& [column, line] : {std::pair{20, 1}, std::pair{0, 0}, std::pair{20, 9}}) {
    document_fixture doc(text);
    preformat tool;
    doc.caret(column, line);
    // A lower bound rather than one code, so the three places may answer differently; the firm
    // requirement is that the text stays unchanged.
    EXPECT_GE(tool.fill_area(&doc.exchange), ERROR_SOFT);
    EXPECT_EQ(doc.all(), text);
  }
}

}  // namespace
}  // namespace preformat_test
