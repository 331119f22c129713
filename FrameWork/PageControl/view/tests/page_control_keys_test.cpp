// The keyboard over a composed page: each row of the key dispatch, Shift
// extending the selection from its anchor, line ends kept across vertical
// moves, table cells, duplicate positions between boxes, the dialog codes and
// the default key table the frame loads.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/pc_key_table.h"
#include "FrameWork/PageControl/view/tests/caret_page_fixture.h"
#include "Platform/key_state.h"

namespace {

using namespace caret_page_testing;

// Line 1: a paragraph of two visual lines whose runs share position 13 (the
// first ends where the second begins). Line 2: a table row of two cells.
const char* const KEY_PAGE_TEXT =
    "<HTML><BODY>\r\n"
    "<P>alpha beta gamma</P>\r\n"
    "<TABLE><TR><TD>one</TD><TD>two</TD></TR></TABLE>\r\n"
    "</BODY></HTML>\r\n";

// Each run lists its start column and line, its end column and line, then left, top, width and
// height in page units. The first run spreads ten characters over 1500 units, so each is 150 wide,
// and a caret at column 5 stands at x 300. The expected columns of the vertical moves below rest
// on these widths.
std::vector<page_object> key_layout() {
  page_object first{RO_TEXT_RUN, 3, 1, 13, 1, 0, 300, 1500, 240};
  first.block = 0;
  // It starts at the column where the first run ends, so 13 names two places on the page: the end
  // of the upper visual line and the start of the lower one. Both runs are in block 0, and
  // line_in_box tells them apart.
  page_object second{RO_TEXT_RUN, 13, 1, 19, 1, 0, 540, 900, 240};
  second.block = 0, second.line_in_box = 1;
  // The columns count the tags before the text: 7 for TABLE, 4 for TR and 4 for TD put "one" at
  // 15. Cell characters are 200 units wide, not 150, so the same x gives a different character
  // offset here than in the paragraph.
  page_object cell_one{RO_TEXT_RUN, 15, 2, 18, 2, 0, 800, 600, 240};
  cell_one.block = 1, cell_one.table_depth = 1, cell_one.table_id = 1, cell_one.table_column = 0;
  page_object cell_two{RO_TEXT_RUN, 27, 2, 30, 2, 2000, 800, 600, 240};
  cell_two.block = 2, cell_two.table_depth = 1, cell_two.table_id = 1, cell_two.table_column = 1;
  return {first, second, cell_one, cell_two};
}

constexpr int K_TAB = 9, K_ESCAPE = 27, K_PRIOR = 33, K_NEXT = 34, K_END = 35, K_HOME = 36, K_LEFT = 37, K_UP = 38,
              K_RIGHT = 39, K_DOWN = 40, K_INSERT = 45, K_DELETE = 46;

// The fixture borrows the application record that the view posts to, changes it for one test and
// puts it back afterwards.
class PageKeys : public CaretPage {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    // The block numbers in key_layout are indexes into this list: 0 is the paragraph, 1 and 2 are
    // the cells. A run added there with a new block number needs an entry here.
    page_blocks() = {{0}, {BOX_CELL}, {BOX_CELL}};
    open_page(KEY_PAGE_TEXT, key_layout(), 3000);
    // The application the view posts to, without a frame that takes keys first.
    app = pc_control::app();
    ASSERT_NE(app, nullptr);
    saved_frame = app->hwFrame;
    saved_flags = app->flags;
    // Commands the view posts to the frame now land on the parent window, which is where
    // posted_commands looks for them.
    app->hwFrame = parent;
    app->flags &= ~uint64_t{0x30000};
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp has failed, so app can still be null and there
    // is then nothing to restore.
    if (app != nullptr) {
      app->hwFrame = saved_frame;
      app->flags = saved_flags;
    }
    CaretPage::TearDown();
  }
  // WM_KEYDOWN carries no Shift or Control, so the modifiers (keys 16 and 17) are put in the key
  // state before the message is sent. SendMessageA returns only after the view has handled the
  // key, so they can be released straight after and do not leak into the next press. The answer is
  // unsigned so that it compares with codes such as 0x81000000.
  uint32_t press(int key, bool shift = false, bool control = false) {
    platform::set_key_down(16, shift);
    platform::set_key_down(17, control);
    const auto answer = static_cast<uint32_t>(SendMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(key), 0));
    platform::set_key_down(16, false);
    platform::set_key_down(17, false);
    return answer;
  }
  void caret_at(int x, int line) {
    ASSERT_EQ(view->set_caret_position(x, line, 0), 0) << x << ":" << line;
    // A vertical move can leave a remembered x behind. Resetting it makes the next Up or Down
    // start from this caret and not from an earlier row's.
    view->goal_x = -1;
  }
  // The function ids posted to the application window.
  std::vector<WPARAM> posted_commands() {
    // The filter takes WM_COMMAND alone and leaves other messages queued. Reading removes the
    // commands, so a second call returns only what was posted in between.
    std::vector<WPARAM> ids;
    MSG msg;
    while (PeekMessageA(&msg, parent, WM_COMMAND, WM_COMMAND, PM_REMOVE)) ids.push_back(msg.wParam);
    return ids;
  }
  dll_control_s* app = nullptr;
  HWND saved_frame = nullptr;
  uint64_t saved_flags = 0;
};

// Vertical rows follow the x in page units: column 5 is at x 300, which is two characters into the
// lower visual line, hence 15. Page Down brings the same 300 into the first cell, one and a half
// characters in, and the row expects 16. For the word moves, "alpha" covers 3 to 8 and "beta" 9 to
// 13, so Ctrl+Right from 3 gives 9 and Ctrl+Left from 11 gives 8.
TEST_F(PageKeys, EachKeyOfTheDispatchMovesAsItsRowSays) {
  struct {
    const char* what;
    int key;
    bool shift, control;
    int from_x, from_line;
    bool selected;  // a selection of (4,1) to (7,1) first
    uint32_t answer;
    int to_x, to_line;
    bool beeps;
  } rows[] = {
      {"Ctrl+Page Up only beeps", K_PRIOR, false, true, 5, 1, false, 0, 5, 1, true},
      {"Ctrl+Page Down only beeps", K_NEXT, false, true, 5, 1, false, 0, 5, 1, true},
      {"Page Down goes half a window down, keeping the x", K_NEXT, false, false, 5, 1, false, 0, 16, 2, false},
      {"Page Up from the top goes to the document start", K_PRIOR, false, false, 16, 2, false, 0, 3, 1, false},
      {"End goes to the visual line's end", K_END, false, false, 5, 1, false, 0, 13, 1, false},
      {"Home goes to the visual line's start", K_HOME, false, false, 16, 1, false, 0, 13, 1, false},
      {"Home in a cell goes to the previous cell", K_HOME, false, false, 27, 2, false, 0, 15, 2, false},
      {"Home at the row's first cell has nowhere to go", K_HOME, false, false, 15, 2, true, 0x81000000u, 15, 2, false},
      {"End in a cell goes to the next cell", K_END, false, false, 18, 2, false, 0, 30, 2, false},
      {"Ctrl+End", K_END, false, true, 5, 1, false, 0, 30, 2, false},
      {"Ctrl+Home", K_HOME, false, true, 28, 2, false, 0, 3, 1, false},
      {"Left", K_LEFT, false, false, 5, 1, false, 0, 4, 1, false},
      {"Left with a selection goes to its start", K_LEFT, false, false, 7, 1, true, 0, 4, 1, false},
      {"Right with a selection goes to its end", K_RIGHT, false, false, 4, 1, true, 0, 7, 1, false},
      {"Up with a selection goes to its start", K_UP, false, false, 7, 1, true, 0, 4, 1, false},
      {"Down with a selection goes to its end", K_DOWN, false, false, 4, 1, true, 0, 7, 1, false},
      {"Right skips the position the next box repeats", K_RIGHT, false, false, 13, 1, false, 0, 14, 1, false},
      {"Left into the previous box skips it too", K_LEFT, false, false, 13, 1, false, 0, 12, 1, false},
      {"Right at the document's end", K_RIGHT, false, false, 30, 2, false, 0x81000000u, 30, 2, false},
      {"Ctrl+Right goes past the word", K_RIGHT, false, true, 3, 1, false, 0, 9, 1, false},
      {"Ctrl+Left from inside a word goes after the word before", K_LEFT, false, true, 11, 1, false, 0, 8, 1, false},
      {"Down keeps the x on the next visual line", K_DOWN, false, false, 5, 1, false, 0, 15, 1, false},
      {"Up keeps the x on the previous visual line", K_UP, false, false, 14, 1, false, 0, 4, 1, false},
      {"Ctrl+Down goes to the next block", K_DOWN, false, true, 5, 1, false, 0, 15, 2, false},
      {"Ctrl+Up goes to the block's first box", K_UP, false, true, 16, 1, false, 0, 3, 1, false},
      {"Tab with a selection goes to the next cell", K_TAB, false, false, 16, 2, true, 0, 27, 2, false},
      {"Shift+Tab with a selection goes to the previous cell", K_TAB, true, false, 28, 2, true, 0, 18, 2, false},
      {"Escape clears the selection", K_ESCAPE, false, false, 5, 1, true, 0, 5, 1, false},
      {"Delete is the delete processor's", K_DELETE, false, false, 5, 1, false, 0, 5, 1, false},
      {"Insert toggles the frame's insert state", K_INSERT, false, false, 5, 1, false, 0, 5, 1, false},
      {"any other key", 'Q', false, false, 5, 1, false, 0, 5, 1, false},
  };
  for (const auto& r : rows) {
    view->select_reset(0);
    caret_at(r.from_x, r.from_line);
    if (r.selected) view->select_linear_area(4, 1, 7, 1, 0);
    // The count runs on over the whole test, so it is read after the row's set-up and only the
    // difference made by the press is checked.
    const int beeps = view->beep_count;
    EXPECT_EQ(press(r.key, r.shift, r.control), r.answer) << r.what;
    EXPECT_EQ(view->status.caret_x, r.to_x) << r.what;
    EXPECT_EQ(view->status.caret_y, r.to_line) << r.what;
    EXPECT_EQ(view->beep_count - beeps, r.beeps ? 1 : 0) << r.what;
    // The selection goes even when the move fails: Home at (15,2) answers 0x81000000 and stays
    // put, yet sel_mode must be 0. What Tab leaves selected is not checked.
    if (r.selected && r.key != K_TAB) {
      EXPECT_EQ(view->status.sel_mode, 0) << r.what << ": the selection is cleared";
    }
  }
}

TEST_F(PageKeys, EndThenUpKeepsToLineEnds) {
  caret_at(16, 1);
  ASSERT_EQ(press(K_END), 0u);
  EXPECT_EQ(view->status.caret_x, 19);
  // INT_MAX stands for "the line's end" in place of a real x. Column 19 is at x 900, and keeping
  // that x would put Up at column 9, six characters into the upper line, instead of at its end,
  // 13.
  EXPECT_EQ(view->goal_x, INT_MAX);
  ASSERT_EQ(press(K_UP), 0u);
  EXPECT_EQ(view->status.caret_x, 13);  // the end of the line above
  EXPECT_EQ(view->goal_x, INT_MAX);
  // Home forgets it.
  ASSERT_EQ(press(K_HOME), 0u);
  EXPECT_EQ(view->goal_x, -1);
}

TEST_F(PageKeys, ShiftExtendsFromTheAnchor) {
  caret_at(5, 1);
  struct {
    int key;
    int start_x, end_x;
  } steps[] = {{K_RIGHT, 5, 6}, {K_RIGHT, 5, 7}, {K_LEFT, 5, 6}, {K_LEFT, 5, 5}, {K_LEFT, 4, 5}};
  for (const auto& s : steps) {
    ASSERT_EQ(press(s.key, true), 0u);
    ASSERT_EQ(view->status.sel_mode, 1);
    EXPECT_EQ(view->sm[0].start_column, s.start_x);
    EXPECT_EQ(view->sm[0].end_column, s.end_x);
    EXPECT_EQ(view->sm[0].start_line, 1);
  }
  EXPECT_EQ(view->status.anchor_x, 5);
  EXPECT_EQ(view->status.anchor_y, 1);
  EXPECT_EQ(view->status.caret_x, 4);
  // A plain move clears it.
  ASSERT_EQ(press(K_HOME), 0u);
  EXPECT_EQ(view->status.sel_mode, 0);
}

TEST_F(PageKeys, TabWithoutASelectionPostsTheParagraphFunctions) {
  // This call only empties the queue, so that commands left from before are not counted.
  posted_commands();
  caret_at(16, 2);
  EXPECT_EQ(press(K_TAB), 0u);
  EXPECT_EQ(press(K_TAB, true), 0u);
  EXPECT_EQ(posted_commands(), (std::vector<WPARAM>{12822, 12825}));
  // The view posts the command and does not move the caret itself, and nothing in this test
  // carries the command out.
  EXPECT_EQ(view->status.caret_x, 16);
}

// WM_GETDLGCODE passes the key in wParam. Tab and Control answer 0, which leaves them to the
// dialog, while Enter, a letter and an arrow are claimed by the view.
TEST_F(PageKeys, TheDialogCodesSayWhichKeysTheViewWants) {
  struct {
    WPARAM key;
    LRESULT code;
  } cases[] = {{9, 0}, {17, 0}, {13, 0x84}, {'A', 0x84}, {37, 0x84}};
  for (const auto& c : cases) EXPECT_EQ(SendMessageA(window, WM_GETDLGCODE, c.key, 0), c.code) << c.key;
}

TEST_F(PageKeys, NothingMovesInErrorOrBrowseMode) {
  caret_at(5, 1);
  view->error_mode = 1;
  EXPECT_EQ(press(K_RIGHT), 0u);
  EXPECT_EQ(view->status.caret_x, 5);
  // Error mode is switched off first, so the second press can be stopped by the browser flag
  // alone. A blocked key answers 0, not an error.
  view->error_mode = 0;
  view->options.display_flags |= PC_DISPLAY_BROWSER;
  EXPECT_EQ(press(K_RIGHT), 0u);
  EXPECT_EQ(view->status.caret_x, 5);
}

TEST(PageKeyTable, TheDefaultRowsAreTenFieldsWithTheirPromptsAndFunctions) {
  int rows = 0;
  // The walk stops at the first id without a row, so a gap in the table ends it early. The count
  // check after the loop then fails, because the last id reached falls short of LAST_ID.
  for (int id = pc_key_table::FIRST_ID; pc_key_table::row(id) != nullptr; ++id) {
    const std::string row = pc_key_table::row(id);
    // Starting with one empty field and adding one at each comma keeps empty fields, also at the
    // end: nine commas make ten fields. A comma inside a prompt would therefore break the count.
    std::vector<std::string> fields(1);
    for (char c : row) {
      if (c == ',')
        fields.emplace_back();
      else
        fields.back() += c;
    }
    ASSERT_EQ(fields.size(), 10u) << id << " " << row;
    EXPECT_FALSE(fields[0].empty()) << id;
    EXPECT_FALSE(fields[6].empty()) << id;
    EXPECT_EQ(fields[2].empty(), fields[3].empty()) << id << ": a chord key comes with its prompt";
    EXPECT_EQ(fields[4].empty(), fields[5].empty()) << id;
    ++rows;
  }
  EXPECT_EQ(pc_key_table::FIRST_ID + rows - 1, pc_key_table::LAST_ID);
  struct {
    int id;
    const char* row;
  } samples[] = {
      {5400, "1_KEY_CONTROL,,,,,,PSEUDO_REFLOW_01,,,"},
      {5427, "F3_KEY,,,,,,EDIT_FIND_NEXT,(reserved),,"},
      {5432, "F6_KEY,,,,,,TEXT_ALIGN_CENTER,PRE,,"},
      {5527,
       "M_KEY_SHIFT_CONTROL,,Press next ShCtrl+key for VTQ mark command chord,C,Press next ShCtrl+key for VTQ "
       "Column command chord,C,VTQ_TABLE_COLUMN_MARK_C,,,"},
      {5631, "OEM_PLUS_KEY_SHIFT_CONTROL,,,,,,FONT_STYLE_SUPER,,,"},
  };
  for (const auto& s : samples) EXPECT_STREQ(pc_key_table::row(s.id), s.row) << s.id;
  // The library's string table answers them by its module handle once the
  // library is set up (this test may run alone).
  if (pc_control::page_control_atom() == 0) {
    // The last argument 0 keeps a platform already chosen in the environment. The variable is set
    // before the library is, since Qt reads it when it starts.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    ASSERT_EQ(pc_control::set_app_data(window_test_record()), 0);
  }
  EXPECT_STREQ(support::load_module_string(pc_control::instance(), 5400), pc_key_table::row(5400));
}

}  // namespace
