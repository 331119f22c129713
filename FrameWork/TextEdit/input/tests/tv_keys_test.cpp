// The view's keys posted as the toolkit posts them (offscreen): refusals at
// the document's ends, the preferred column, Home after an automatic
// indent, word and paragraph moves, selection by Shift and Shift+Alt,
// Delete and Ctrl+Delete, each edit one transaction that undo takes back.
#include "FrameWork/TextEdit/input/tests/tv_input_test_support.h"
#include "FrameWork/TextEdit/options/tv_options.h"

using namespace win;
using tv_input_test::InputFixture;

namespace {

// Posts keys to a view and checks the caret, text and selection mode they leave behind.
// Table-driven tests load a new document for every row, so no row depends on the one before. The
// fixture points auto_indent at the option of set 0, which outlives the fixture, and TearDown
// writes the saved value back. Carets and table rows name the column before the line, both counted
// from 0, while edx_select_s takes the line first.
class TextViewKeys : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be asked
    // for here. auto_indent then stays null.
    if (HasFatalFailure()) return;
    auto_indent = &tv_option_sets::settings().sets[0].auto_block_indent;
    saved_indent = *auto_indent;
  }
  void TearDown() override {
    // Null means SetUp stopped before saving, and saved_indent holds no real value to write back.
    if (auto_indent != nullptr) *auto_indent = saved_indent;
    InputFixture::TearDown();
  }
  int32_t* auto_indent = nullptr;
  int32_t saved_indent = 0;
};

TEST_F(TextViewKeys, RefusedMovesBeepAndChangeNothing) {
  struct row {
    const char* what;
    int column, line, key;
    // Keys held down while the row's key is pressed.
    std::vector<int> held;
  } rows[] = {
      {"Right at the end of the last line", 4, 2, VK_RIGHT, {}},
      {"Left at the document's start", 0, 0, VK_LEFT, {}},
      {"Page Down on the last line", 1, 2, VK_NEXT, {}},
      {"Page Up on the first line", 1, 0, VK_PRIOR, {}},
      {"Delete at the end of the last line", 4, 2, VK_DELETE, {}},
      {"Ctrl+Delete on the last line", 0, 2, VK_DELETE, {VK_CONTROL}},
      {"Shift+Alt+Left at column 0", 0, 1, VK_LEFT, {VK_SHIFT, VK_MENU}},
      {"Ctrl+Up with only blank lines above", 0, 0, VK_UP, {VK_CONTROL}},
      {"Escape without a selection", 2, 1, VK_ESCAPE, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load({"first", "second", "last"});
    caret_at(r.column, r.line);
    // The beep counter runs on over all rows, so only the difference from here counts.
    const uint64_t beeps = platform::message_beep_count();
    key(r.key, r.held);
    // Exactly one beep: a refused key is neither silent nor reported twice.
    EXPECT_EQ(beeps_since(beeps), 1u);
    EXPECT_EQ(caret(), std::make_pair(r.column, r.line));
    EXPECT_EQ(text(), "first\nsecond\nlast");
    EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED);
  }
}

TEST_F(TextViewKeys, CaretMoves) {
  struct row {
    const char* what;
    std::vector<std::string> lines;
    int column, line;
    // Pressed in this order, each with its own held keys. Only the final caret is checked, which
    // is why the stop on the short line has a row of its own.
    std::vector<std::pair<int, std::vector<int>>> keys;
    int to_column, to_line;
  } rows[] = {
      {"preferred column across a short line", {"0123456789", "ab", "0123456789"}, 8, 0,
       {{VK_DOWN, {}}, {VK_DOWN, {}}}, 8, 2},
      {"the short line itself", {"0123456789", "ab", "0123456789"}, 8, 0, {{VK_DOWN, {}}}, 2, 1},
      {"Up stays at line 0", {"abc", "def"}, 2, 0, {{VK_UP, {}}}, 2, 0},
      {"End then Down goes to each line's end", {"ab", "abcdef", "a"}, 0, 0, {{VK_END, {}}, {VK_DOWN, {}}}, 6, 1},
      {"Right past the line's end wraps", {"ab", "cd"}, 2, 0, {{VK_RIGHT, {}}}, 0, 1},
      {"Left before column 0 wraps", {"ab", "cd"}, 0, 1, {{VK_LEFT, {}}}, 2, 0},
      {"Ctrl+End", {"ab", "cd", "xyz"}, 0, 0, {{VK_END, {VK_CONTROL}}}, 3, 2},
      {"Ctrl+Home", {"ab", "cd", "xyz"}, 1, 2, {{VK_HOME, {VK_CONTROL}}}, 0, 0},
      {"Ctrl+Right over the word and the blanks", {"alpha  beta gamma"}, 1, 0, {{VK_RIGHT, {VK_CONTROL}}}, 7, 0},
      {"Ctrl+Right onto the next line", {"alpha", "  beta"}, 2, 0, {{VK_RIGHT, {VK_CONTROL}}}, 2, 1},
      {"Ctrl+Right at the end stays and beeps", {"alpha"}, 5, 0, {{VK_RIGHT, {VK_CONTROL}}}, 5, 0},
      {"Ctrl+Left to just after the previous word", {"alpha  beta"}, 9, 0, {{VK_LEFT, {VK_CONTROL}}}, 5, 0},
      {"Ctrl+Left from a blank", {"alpha  beta"}, 6, 0, {{VK_LEFT, {VK_CONTROL}}}, 5, 0},
      {"Ctrl+Left in the line's first word", {"alpha beta"}, 3, 0, {{VK_LEFT, {VK_CONTROL}}}, 0, 0},
      {"Ctrl+Left from column 0 to the line above", {"one two  ", "  three"}, 0, 1, {{VK_LEFT, {VK_CONTROL}}}, 7, 0},
      {"Ctrl+Down to the next paragraph", {"a", "b", "", "", "c", "d"}, 1, 0, {{VK_DOWN, {VK_CONTROL}}}, 0, 4},
      {"Ctrl+Down in the last paragraph", {"a", "", "c", "d"}, 0, 2, {{VK_DOWN, {VK_CONTROL}}}, 0, 3},
      {"Ctrl+Up to the paragraph's start", {"a", "", "c", "d", "e"}, 1, 4, {{VK_UP, {VK_CONTROL}}}, 0, 2},
      {"Ctrl+Up over blank lines", {"a", "b", "", "", "c"}, 0, 4, {{VK_UP, {VK_CONTROL}}}, 0, 0},
      {"Shift+Alt+Right goes past the line's end", {"ab", "cd"}, 2, 0, {{VK_RIGHT, {VK_SHIFT, VK_MENU}}}, 3, 0},
      {"Alt+Down scrolls and leaves the caret", {"a", "b", "c", "d"}, 1, 1, {{VK_DOWN, {VK_MENU}}}, 1, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load(r.lines);
    caret_at(r.column, r.line);
    // From column 8 the first Down lands on 2, the end of "ab", and the second returns to 8,
    // because a vertical move keeps the preferred column. End changes that: after it, Down goes to
    // 6 in "abcdef" although the caret stood at 2.
    for (const auto& [k, held] : r.keys) key(k, held);
    // The word moves are not mirror images. In "alpha  beta" Ctrl+Left from 9 stops at 5, behind
    // "alpha", while Ctrl+Right from 1 in the first word stops at 7, the start of the next one.
    EXPECT_EQ(caret(), std::make_pair(r.to_column, r.to_line));
  }
}

TEST_F(TextViewKeys, ShiftSelectsLinearAndWithAltABlock) {
  load({"abcdef", "ab", "abcdef"});
  caret_at(1, 0);
  key(VK_RIGHT, {VK_SHIFT});
  key(VK_DOWN, {VK_SHIFT});
  ASSERT_EQ(view->select_mode, EDO_LINEAR_SELECT);
  // A copy, so it has to be read again after further keys.
  edx_select_s a = view->areas()[0];
  EXPECT_EQ((std::vector<int>{a.start_line, a.start_column, a.end_line, a.end_column}),
            (std::vector<int>{0, 1, 1, 2}));
  // Up leads back to (2,0) and Left to (1,0), where the selection began. An empty selection is
  // dropped, not kept with zero width.
  key(VK_UP, {VK_SHIFT});
  key(VK_LEFT, {VK_SHIFT});
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED) << "back on the anchor";
  key(VK_LEFT, {VK_SHIFT});  // before the anchor: the area runs in reading order
  a = view->areas()[0];
  EXPECT_EQ((std::vector<int>{a.start_column, a.end_column}), (std::vector<int>{0, 1}));
  key(VK_RIGHT);
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED);

  caret_at(4, 0);
  // The block passes "ab", two characters long, without losing column 4. Left then moves the caret
  // to 3, and the area runs from column 3 to 4 while its lines still run from 0 to 2: lines and
  // columns are put in order separately.
  key(VK_DOWN, {VK_SHIFT, VK_MENU});
  key(VK_DOWN, {VK_SHIFT, VK_MENU});
  key(VK_LEFT, {VK_SHIFT, VK_MENU});
  ASSERT_EQ(view->select_mode, EDO_BLOCK_SELECT);
  a = view->areas()[0];
  EXPECT_EQ((std::vector<int>{a.start_line, a.start_column, a.end_line, a.end_column}),
            (std::vector<int>{0, 3, 2, 4}));
  EXPECT_EQ(caret(), std::make_pair(3, 2));
  key(VK_ESCAPE);
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED);
}

// Any other key in between makes the indent ordinary text, which Home then leaves alone. Set the
// option before typing, since Enter reads it.
TEST_F(TextViewKeys, HomeTakesBackAnAutomaticIndentOnlyAsTheFirstKey) {
  *auto_indent = 1;
  struct row {
    const char* what;
    int first_key;
    const char* after;
  } rows[] = {
      {"Home first", VK_HOME, "    text\n"},
      {"Left first", VK_LEFT, "    text\n"},
      {"End first", VK_END, "    text\n    "},
      {"Down first", VK_DOWN, "    text\n    "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load({"    text"});
    caret_at(8, 0);
    // Enter at the end of the line copies its four blanks, which puts the caret at column 4 of the
    // new line.
    type("\r");
    ASSERT_EQ(text(), "    text\n    ");
    ASSERT_EQ(caret(), std::make_pair(4, 1));
    key(r.first_key);
    // The first row presses Home once, so its result can come from nothing but the first key.
    if (r.first_key != VK_HOME) key(VK_HOME);
    EXPECT_EQ(text(), r.after);
  }
}

TEST_F(TextViewKeys, InsertAndScrollLockGoToTheFrame) {
  // Static because a window procedure must be a lambda without captures. It is cleared because it
  // keeps its content if the test runs again in the same process.
  static std::vector<WPARAM> told;
  told.clear();
  WNDCLASSEXA frame_class{};
  frame_class.cbSize = sizeof frame_class;
  frame_class.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    // wParam of this message carries the code of the key.
    if (m == 2368) told.push_back(wp);
    return DefWindowProcA(w, m, wp, lp);
  };
  frame_class.lpszClassName = "tv_keys_test_frame";
  RegisterClassExA(&frame_class);
  HWND frame = CreateWindowExA(0, "tv_keys_test_frame", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  dll_control_s* record = textview::app();
  ASSERT_NE(record, nullptr);
  HWND before = record->hwFrame;
  load({"abc"});
  key(VK_INSERT);  // without a frame: not the view's key
  record->hwFrame = frame;
  key(VK_INSERT);
  key(VK_SCROLL);
  view->window_flags |= TVW_NO_FRAME_NOTICES;
  key(VK_INSERT);
  view->window_flags &= ~TVW_NO_FRAME_NOTICES;
  // The record is shared with other tests, so the old frame goes back before this window is
  // destroyed and its handle becomes invalid.
  record->hwFrame = before;
  DestroyWindow(frame);
  // Four keys were pressed and two arrive: the first Insert had no frame to go to, the last was
  // held back by the flag.
  EXPECT_EQ(told, (std::vector<WPARAM>{VK_INSERT, VK_SCROLL}));
}

TEST_F(TextViewKeys, DeleteOfAnObjectSelectionIsRefused) {
  load({"abc"});
  // Area and mode are written directly, without any key. The refused Delete must leave both text
  // and mode as they are.
  view->areas()[0] = edx_select_s{0, 0, 0, 1, 0};
  view->select_mode = EDO_OBJECT_SELECT;
  key(VK_DELETE);
  EXPECT_EQ(text(), "abc");
  EXPECT_EQ(view->select_mode, EDO_OBJECT_SELECT);
}

TEST_F(TextViewKeys, DeletesAreOneTransactionEach) {
  struct row {
    const char* what;
    int column, line;
    std::vector<int> held;
    edx_select_s block;  // mode 2 when its lines are set
    int mode;
    const char* after;
    int to_column, to_line;
  } rows[] = {
      {"a character", 1, 0, {}, {}, 0, "ac\ndef\nghi", 1, 0},
      {"at the line's end joins", 3, 0, {}, {}, 0, "abcdef\nghi", 3, 0},
      {"Ctrl+Delete takes the line", 2, 1, {VK_CONTROL}, {}, 0, "abc\nghi", 2, 1},
      {"a linear selection", 0, 0, {}, {0, 2, 1, 1, 0}, EDO_LINEAR_SELECT, "abef\nghi", 2, 0},
      {"a block", 0, 0, {}, {0, 1, 2, 2, 0}, EDO_BLOCK_SELECT, "ac\ndf\ngi", 1, 0},
      {"a zero-width block deletes its column", 0, 0, {}, {0, 1, 2, 1, 0}, EDO_BLOCK_SELECT, "ac\ndf\ngi", 1, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load({"abc", "def", "ghi"});
    caret_at(r.column, r.line);
    // Mode 0 means no selection: the key then works at the caret.
    if (r.mode != 0) {
      view->areas()[0] = r.block;
      view->select_mode = r.mode;
    }
    // The linear area runs from behind "ab" to behind "d", so "c", the line break and "d" go and
    // "abef" remains. The block from column 1 to 2 takes b, e and h, and a block of zero width
    // takes the same column.
    key(VK_DELETE, r.held);
    EXPECT_EQ(text(), r.after);
    EXPECT_EQ(caret(), std::make_pair(r.to_column, r.to_line));
    md_undo_entry_s selection{};
    // One step must bring back all three lines, even where the edit touched every one of them.
    ASSERT_GE(view->document->undo(1, &selection), 0);
    EXPECT_EQ(text(), "abc\ndef\nghi") << "one undo step takes it back";
  }
}

}  // namespace
