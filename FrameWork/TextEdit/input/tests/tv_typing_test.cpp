// Typing posted as WM_CHAR (offscreen): text, overwrite, Backspace and
// Ctrl+Backspace, Tab by the document and by the guides' tab stops, Enter
// with automatic indentation, typing into a column block, entities in
// HTML, refused characters, the bracket requests, and undo of each edit.
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/TextEdit/input/tests/tv_input_test_support.h"
#include "FrameWork/TextEdit/options/tv_options.h"

using namespace win;
using tv_input_test::InputFixture;

namespace {

// Types characters into small documents and compares the whole text, the caret and what undo
// restores. The fixture saves all of option set 0, since the tests change several of its fields,
// and TearDown puts it back. It also clears insert_state, which one test points at a member of the
// fixture, before that member goes away. Column blocks are set up by block_at, which writes the
// selection and the caret straight into the view.
class TextViewTyping : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    if (HasFatalFailure()) return;
    saved_set = tv_option_sets::settings().sets[0];
  }
  void TearDown() override {
    tv_option_sets::settings().sets[0] = saved_set;
    view->insert_state = nullptr;
    InputFixture::TearDown();
  }
  // With the default width of 0 the block is an insertion column running over the lines first to
  // last. The caret goes to its top left corner.
  void block_at(int column, int first, int last, int width = 0) {
    view->areas()[0] = edx_select_s{first, column, last, column + width, 0};
    view->select_mode = EDO_BLOCK_SELECT;
    view->caret_column = column;
    view->caret_line = first;
  }
  tv_option_set_s saved_set{};
  // Overwriting is on when insert_state points at a 0, as here. With a null pointer, the state of
  // the other tests, typing inserts.
  int overwrite = 0;
};

TEST_F(TextViewTyping, EditsAndTheirUndo) {
  struct row {
    const char* what;
    std::vector<std::string> lines;
    int column, line;
    // As WM_CHAR delivers them: \r for Enter, \b for Backspace, \x7f for Ctrl+Backspace.
    std::string typed;
    const char* after;
    int to_column, to_line;
    // 0 where typing changes nothing and so leaves no step to take back.
    int undo_steps;
  } rows[] = {
      {"plain text", {"ac"}, 1, 0, "b", "abc", 2, 0, 1},
      {"Enter splits the line", {"abcd"}, 2, 0, "\r", "ab\ncd", 0, 1, 1},
      {"Backspace", {"abc"}, 2, 0, "\b", "ac", 1, 0, 1},
      {"Backspace at column 0 joins", {"ab", "cd"}, 0, 1, "\b", "abcd", 2, 0, 1},
      {"Ctrl+Backspace takes the word", {"one two three"}, 13, 0, "\x7f", "one two", 7, 0, 1},
      {"Ctrl+Backspace in the first word stays on its line", {"x", "abc def"}, 2, 1, "\x7f", "x\nc def", 0, 1, 1},
      {"Ctrl+Backspace at column 0 joins", {"ab", "cd"}, 0, 1, "\x7f", "abcd", 2, 0, 1},
      {"Tab to the next stop of 8", {"ab"}, 2, 0, "\t", "ab      ", 8, 0, 1},
      {"line feed and form feed insert nothing", {"ab"}, 1, 0, "\n\f", "ab", 1, 0, 0},
      {"a caret after the line's end types at its end", {"ab"}, 7, 0, "c", "abc", 3, 0, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load(r.lines);
    caret_at(r.column, r.line);
    const std::string before = text();
    // Ctrl+Backspace at the end of "one two three" also takes the blank before the word and ends
    // at 7. Tab from column 2 adds six blanks to reach 8. A caret at 7 behind "ab" is first
    // brought back to 2, so no blanks fill the gap.
    type(r.typed);
    EXPECT_EQ(text(), r.after);
    EXPECT_EQ(caret(), std::make_pair(r.to_column, r.to_line));
    md_undo_entry_s selection{};
    for (int i = 0; i < r.undo_steps; ++i) ASSERT_GE(view->document->undo(1, &selection), 0);
    EXPECT_EQ(text(), before);
  }
}

TEST_F(TextViewTyping, TypingOverALinearSelection) {
  struct row {
    const char* what;
    std::string typed;
    const char* after;
  } rows[] = {
      {"a character replaces it", "X", "aXef\nghi"},
      {"Backspace deletes it", "\b", "aef\nghi"},
      {"Ctrl+Backspace deletes it", "\x7f", "aef\nghi"},
      {"Enter replaces it with a line break", "\r", "a\nef\nghi"},
      {"a line feed replaces it with nothing", "\n", "aef\nghi"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load({"abc", "def", "ghi"});
    // From behind "a" to behind "d": "bc", the line break and "d" go, which leaves "aef".
    view->areas()[0] = edx_select_s{0, 1, 1, 1, 0};
    view->select_mode = EDO_LINEAR_SELECT;
    caret_at(1, 1);
    type(r.typed);
    EXPECT_EQ(text(), r.after);
    EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED);
    md_undo_entry_s selection{};
    // Removing the selection and inserting the new character are one step, so a single undo
    // restores all three lines.
    ASSERT_GE(view->document->undo(1, &selection), 0);
    EXPECT_EQ(text(), "abc\ndef\nghi");
  }
}

TEST_F(TextViewTyping, RefusalsBeepAndLeaveTheText) {
  struct row {
    const char* what;
    // UTF-16 units, since half a surrogate pair and a character outside the code page cannot be
    // written as bytes.
    std::u16string typed;
    int column, line;
    bool block;
  } rows[] = {
      {"Backspace at the document's start", u"\b", 0, 0, false},
      {"a control character", u"\x01", 1, 0, false},
      {"a lone surrogate half", u"\xD83D", 1, 0, false},
      {"a character the code page lacks", u"\x4E2D", 1, 0, false},
      {"a character over a block with width", u"x", 1, 0, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load({"abc", "def"});
    caret_at(r.column, r.line);
    // Replaces the caret of the row by a block two columns wide over both lines. Typing is refused
    // over such a block, while one of zero width takes text.
    if (r.block) block_at(0, 0, 1, 2);
    const uint64_t beeps = platform::message_beep_count();
    type(r.typed);
    EXPECT_EQ(beeps_since(beeps), 1u);
    EXPECT_EQ(text(), "abc\ndef");
  }
}

TEST_F(TextViewTyping, OverwriteReplacesUpToTheLineEnd) {
  view->insert_state = &overwrite;
  load({"xyab", "next"});
  caret_at(2, 0);
  // "1" and "2" replace "ab" and "3" is added at the line's end: the line break is never
  // overwritten, so "next" keeps its own line.
  type("123");
  EXPECT_EQ(text(), "xy123\nnext");
  EXPECT_EQ(caret(), std::make_pair(5, 0));
  // One message with a repeat count of three.
  caret_at(0, 1);
  // The low word of lParam is the repeat count, so three characters of "next" are replaced and the
  // "t" stays.
  PostMessageA(window, WM_CHAR, 'z', 3);
  pump();
  EXPECT_EQ(text(), "xy123\nzzzt");
}

TEST_F(TextViewTyping, EnterIndentsLikeTheLineAbove) {
  tv_option_sets::settings().sets[0].auto_block_indent = 1;
  load({"    body", "", "x"});
  caret_at(8, 0);
  type("\r");
  EXPECT_EQ(text(), "    body\n    \n\nx");
  EXPECT_EQ(caret(), std::make_pair(4, 1));
  // The flag marks an indent that Home may still take back. Typing a character ends that.
  EXPECT_TRUE(view->window_flags & TVW_AUTO_INDENTED);
  type("y");
  EXPECT_FALSE(view->window_flags & TVW_AUTO_INDENTED);
  // At column 0 nothing is added; an empty line indents to the caret.
  caret_at(0, 3);
  type("\r");
  EXPECT_EQ(text(), "    body\n    y\n\n\nx");
  tv_option_sets::settings().sets[0].auto_block_indent = 0;
  caret_at(5, 1);
  type("\r");
  EXPECT_EQ(text(), "    body\n    y\n\n\n\nx") << "without the option no blanks";
}

TEST_F(TextViewTyping, TabStopsOfTheGuides) {
  view->edit_flags |= TVE_SHOW_GUIDES;
  struct row {
    const char* what;
    // The number joined to GUIDE_EXISTS picks the alignment: 1 left, 2 right, 3 center, 4 numeric
    // field. Without one the guide is only displayed and Tab ignores it.
    std::vector<guide_s> guides;
    const char* line;
    int column;
    const char* after;
  } rows[] = {
      {"left align", {{12, 0, GUIDE_EXISTS | 1}}, "ab", 2, "ab          "},
      {"display-only guides are passed over", {{6, 0, GUIDE_EXISTS}, {12, 0, GUIDE_EXISTS | 1}}, "ab", 2,
       "ab          "},
      {"guides left of the caret are passed over", {{1, 0, GUIDE_EXISTS | 1}, {5, 0, GUIDE_EXISTS | 1}}, "ab", 2,
       "ab   "},
      {"right align ends the text run at the guide", {{10, 0, GUIDE_EXISTS | 2}}, "ab12  x", 2, "ab      12  x"},
      {"center align", {{10, 0, GUIDE_EXISTS | 3}}, "abcdef", 2, "ab      cdef"},
      {"right align on a blank is left align", {{10, 0, GUIDE_EXISTS | 2}}, "ab  x", 2, "ab          x"},
      {"numeric field up to the bracket after digits", {{10, 0, GUIDE_EXISTS | 4}}, "ab12(3)", 2,
       "ab      12(3)"},
      {"numeric field on a blank: the plain tab", {{12, 0, GUIDE_EXISTS | 4}}, "ab x", 2, "ab       x"},
      {"no guide to the right: the plain tab", {{1, 0, GUIDE_EXISTS | 1}}, "ab", 2, "ab      "},
      {"guides out of order are sorted first", {{12, 0, GUIDE_EXISTS | 1}, {5, 0, GUIDE_EXISTS | 1}}, "ab", 2,
       "ab   "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Rows fill only the first entries, so guides of the row before have to go.
    for (guide_s& g : view->guides) g = guide_s{};
    for (size_t i = 0; i < r.guides.size(); ++i) view->guides[i] = r.guides[i];
    view->guides_sorted = 1;
    load({r.line});
    caret_at(r.column, 0);
    type("\t");
    // Right align: "12" is two long and must end at 10, so it starts at 8 after six blanks.
    // Center: "cdef" is four long and has its middle at 10, so it starts at 8 too. The numeric
    // field puts the bracket at 10 in the same way.
    EXPECT_EQ(text(), r.after);
  }
}

TEST_F(TextViewTyping, ShiftTabUsesTheSetsSpacing) {
  tv_option_set_s& set = tv_option_sets::settings().sets[0];
  set.first_shift_tab = 3;
  set.subsequent_tabs = 5;
  load({"", "abcdefg"});
  caret_at(0, 0);
  // WM_CHAR carries no modifier keys, so Shift has to be set as key state. It is released before
  // the last check.
  set_key_state(VK_SHIFT, true);
  type("\t");
  EXPECT_EQ(text(), "   \nabcdefg");
  caret_at(7, 1);
  type("\t");
  set_key_state(VK_SHIFT, false);
  // Three blanks lead from 7 to 10. A stop counted on from 3 in steps of 5 would have been 8.
  EXPECT_EQ(text(), "   \nabcdefg   ");
}

TEST_F(TextViewTyping, ColumnBlockTakesTheTextOnEveryLine) {
  load({"abcd", "a", "abcd"});
  block_at(2, 0, 2);
  // The line "a" ends before the block's column 2, so one blank is added before the X.
  type("XY");
  EXPECT_EQ(text(), "abXYcd\na XY\nabXYcd") << "a short line is filled up to the column";
  // The block moves along with the text, from 2 to 4, so the next character follows the last.
  EXPECT_EQ(view->areas()[0].start_column, 4);
  EXPECT_EQ(caret(), std::make_pair(4, 0));
  {
    md_undo_entry_s selection{};
    ASSERT_GE(view->document->undo(1, &selection), 0);
    EXPECT_EQ(text(), "abXcd\na X\nabXcd") << "the last character left every line in one step";
    // Puts the Y back, so that Backspace below starts from the full text.
    ASSERT_GE(view->document->redo(1, nullptr, nullptr), 0);
    ASSERT_EQ(text(), "abXYcd\na XY\nabXYcd");
  }
  type("\b");
  EXPECT_EQ(text(), "abXcd\na X\nabXcd");
  EXPECT_EQ(view->areas()[0].start_column, 3);
  // A block of zero width takes the character to its right and stays at column 3. "a X" ends there
  // and loses nothing.
  key(VK_DELETE);
  EXPECT_EQ(text(), "abXd\na X\nabXd") << "Delete takes the column at the block";
  EXPECT_EQ(view->areas()[0].start_column, 3);

  load({"ab", "cd"});
  block_at(0, 0, 1);
  const uint64_t beeps = platform::message_beep_count();
  // Silent, unlike Backspace at the document's start without a block, which beeps.
  type("\b");
  EXPECT_EQ(text(), "ab\ncd") << "Backspace at column 0 does nothing";
  EXPECT_EQ(beeps_since(beeps), 0u);
  type("\x01");
  EXPECT_EQ(text(), "ab\ncd");
}

TEST_F(TextViewTyping, HtmlCharactersBecomeEntities) {
  struct row {
    const char* what;
    uint32_t file_type;
    char16_t unit;
    const char* after;
  } rows[] = {
      {"a named entity", FT_HTML, 0xE9, "<p>&eacute;"},
      {"a character the DTD has no name for", FT_HTML, 0x0219, "<p>&#537;"},
      {"a code-page byte as its character", FT_HTML, 0x80, "<p>&euro;"},
      {"plain text keeps the byte", FT_TEXT, 0xE9, "<p>\xE9"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load({"<p>"});
    // The type of the loaded document decides whether a character is written as an entity, so it
    // is set before typing.
    view->document->file_type = r.file_type;
    caret_at(3, 0);
    // 0x0219 is 537 in decimal, the number in the expected reference. 0x80 is taken as a byte of
    // the code page, where it stands for the euro sign.
    type(std::u16string(1, r.unit));
    EXPECT_EQ(text(), r.after);
  }
}

}  // namespace
