// Alignment: one line within the margin in each mode, the lines of a line
// selection, the columns of a block selection, the refusals, and one undo.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/tests/preformat_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_align.h"

namespace preformat_test {
namespace {


// Sets up a small document, places a caret or selection in its exchange, calls quad with an
// alignment mode and compares the whole document with the expected lines. Without a selection, or
// with a line selection, the tests set reflow_width on the tool first, because lines are aligned
// within that margin; a block supplies its own columns instead. Where the text changed, a single
// undo must bring back the original, even after a run that stopped with ERROR_SOFT. The base class
// keeps message boxes quiet, so refusals can run unattended.
class PreformatAlign : public quiet_boxes {};

TEST_F(PreformatAlign, TheCaretLineWithinTheMargin) {
  struct row {
    const char* name;
    std::string line;
    int margin, mode, expected_result;
    std::string expected;
  };
  // An odd spare column goes to the right: "abcd" in 9 leaves 5, so 2 blanks come before it.
  // Justifying "aa bb c dd" from 10 to 14 columns shares 4 extra blanks over 3 gaps as 2, 1 and 1,
  // which gives gaps of 3, 2 and 2.
  const row cases[] = {
      {"centred, trailing blanks cut", "abc", 9, QUAD_CENTER, 0, "   abc"},
      {"centred with an odd space", "abcd", 9, QUAD_CENTER, 0, "  abcd"},
      {"right", "abc", 9, QUAD_RIGHT, 0, spaces(6) + "abc"},
      {"right, as wide as the margin", "abcdefghi", 9, QUAD_RIGHT, 0, "abcdefghi"},
      {"left", "   abc  ", 9, QUAD_LEFT, 0, "abc"},
      {"justified, the first gaps wider", "aa bb c dd", 14, QUAD_JUSTIFY, 0, "aa   bb  c  dd"},
      {"tabs expanded first", "\tabc", 20, QUAD_LEFT, 0, "abc"},
      {"a long line fits once its blanks go", "   abcdefghij  ", 10, QUAD_RIGHT, 0, "abcdefghij"},
      {"a long line left-aligned over its length", "   abcdefghijk", 10, QUAD_LEFT, 0, "abcdefghijk"},
      {"a long line that never fits", "abcdefghijk", 10, QUAD_CENTER, ERROR_SOFT, "abcdefghijk"},
      {"a blank line", "   ", 10, QUAD_RIGHT, 0, ""},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    const text_lines text = {"before", c.line, "after"};
    document_fixture doc(text);
    preformat tool;
    tool.props.reflow_width = c.margin;
    doc.caret(2, 1);
    EXPECT_EQ(tool.quad(&doc.exchange, c.mode), c.expected_result);
    EXPECT_EQ(doc.all(), (text_lines{"before", c.expected, "after"}));
    EXPECT_EQ(doc.exchange.caret_line, 1);
    // Some rows, such as a right-aligned line already as wide as the margin, leave the text as it
    // was, so there is no alignment for an undo to take back.
    if (doc.all() != text) doc.expect_one_undo_restores(text);
  }
}

TEST_F(PreformatAlign, RefusedModesAndSelections) {
  const text_lines text = {"one", "two"};
  struct row {
    const char* name;
    int select_mode;  // -1 no selection
    int mode;
  };
  const row cases[] = {
      {"mode 0", -1, 0},
      {"mode 6", -1, 6},
      {"numbers without a block", -1, QUAD_ALIGN},
      {"numbers in a line selection", 1, QUAD_ALIGN},
      {"several regions", 3, QUAD_LEFT},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    document_fixture doc(text);
    preformat tool;
    if (c.select_mode >= 0) doc.select(0, 0, 2, 1, c.select_mode);
    EXPECT_EQ(tool.quad(&doc.exchange, c.mode), ERROR_SOFT);
    EXPECT_EQ(doc.all(), text);
  }
}

TEST_F(PreformatAlign, ALineSelectionAlignsEveryLineAsOne) {
  const text_lines text = {"a", "bb", "ccc", "dddd"};
  document_fixture doc(text);
  preformat tool;
  tool.props.reflow_width = 8;
  // Ending at column 0 of line 3 leaves line 3 out.
  doc.select(1, 0, 0, 3);
  ASSERT_EQ(tool.quad(&doc.exchange, QUAD_RIGHT), 0);
  EXPECT_EQ(doc.all(), (text_lines{spaces(7) + "a", spaces(6) + "bb", spaces(5) + "ccc", "dddd"}));
  doc.expect_one_undo_restores(text);
}

TEST_F(PreformatAlign, ALineThatDoesNotFitStopsTheSelection) {
  const text_lines text = {"a", "far too long a line", "b"};
  document_fixture doc(text);
  preformat tool;
  tool.props.reflow_width = 8;
  doc.select(0, 0, 1, 2);
  EXPECT_EQ(tool.quad(&doc.exchange, QUAD_CENTER), ERROR_SOFT);
  // The line before stays aligned, the rest as it was.
  EXPECT_EQ(doc.all(), (text_lines{"   a", "far too long a line", "b"}));
  doc.expect_one_undo_restores(text);
}

TEST_F(PreformatAlign, ABlockAlignsItsColumnsOnly) {
  const text_lines text = {"Item      one     | tail", "short", "Item    two       | tail", "Item three        | x"};
  document_fixture doc(text);
  preformat tool;
  // Columns 8 to 18 of lines 0 to 3; line 1 ends before the block.
  doc.select(8, 0, 18, 3, 2);
  // No margin is set here: the ten columns 8 to 17 are the width, so "one" ends at column 17, just
  // before the bar. The block's edge may cut a word: of "three" only "ee" lies inside, and it
  // moves to columns 16 and 17 while "thr" stays.
  ASSERT_EQ(tool.quad(&doc.exchange, QUAD_RIGHT), 0);
  EXPECT_EQ(doc.all(), (text_lines{"Item           one| tail", "short", "Item           two| tail",
                                   "Item thr        ee| x"}));
  doc.expect_one_undo_restores(text);
}

TEST_F(PreformatAlign, NumbersInABlockEndAtItsRightColumn) {
  const text_lines text = {"Sales   1,234", "Costs   (56)", "Net     $ 1,178"};
  document_fixture doc(text);
  preformat tool;
  doc.select(8, 0, 20, 2, 2);
  ASSERT_EQ(tool.quad(&doc.exchange, QUAD_ALIGN), 0);
  const text_lines now = doc.all();
  ASSERT_EQ(now.size(), 3u);
  // The figures' last digits line up; the labels stay.
  const size_t one = now[0].find("1,234") + 4, two = now[1].find("56") + 1, three = now[2].find("1,178") + 4;
  EXPECT_EQ(one, two);
  EXPECT_EQ(one, three);
  // The index into text comes from the element's address, which works only because the loop
  // variable is a reference into the vector.
  for (const std::string& line : now) EXPECT_EQ(line.substr(0, 5), text[&line - now.data()].substr(0, 5));
  doc.expect_one_undo_restores(text);
}

}  // namespace
}  // namespace preformat_test
