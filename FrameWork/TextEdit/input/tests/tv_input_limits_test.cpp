// Input at the edges: carets after the last line or on a tab's fill cells,
// an empty document, presses far outside the window, a drag whose button-up
// never comes, and the largest wheel deltas; none of them may crash, hang
// or leave half an edit.
#include "FrameWork/TextEdit/input/tests/tv_input_test_support.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/tv_messages.h"

using namespace win;
using tv_input_test::InputFixture;

namespace {

// The edge cases run on the base fixture's real window: a test loads lines, puts the caret
// straight into the view's fields, posts or sends messages, then checks text, caret and selection.
class TextViewInputLimits : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check a
    // null view would be used below.
    if (HasFatalFailure()) return;
    SetFocus(window);
    view->edit_flags &= ~TVE_SHOW_GUIDES;
  }
  // With tabs kept, a tab spans several columns, so the columns passed to caret_at count cells,
  // not characters.
  void tabbed(const std::vector<std::string>& lines) {
    load(lines);
    view->document->state |= MD_MAP_KEEP_TABS;
  }
};

TEST_F(TextViewInputLimits, TabbedDocumentsTypeAndDeleteWholeTabs) {
  struct row {
    const char* what;
    int column;
    std::string typed;
    const char* after;
    int to_column;
  } rows[] = {
      {"a caret on a fill cell types at the nearer tab end", 3, "x", "ax\tb", 2},
      {"nearer the next stop", 6, "x", "a\txb", 9},
      {"Backspace after a tab takes it whole", 8, "\b", "ab", 1},
      {"Tab is a tab character", 0, "\t", "\ta\tb", 8},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    tabbed({"a\tb"});
    caret_at(r.column, 0);
    type(r.typed);
    EXPECT_EQ(text(), r.after);
    EXPECT_EQ(view->caret_column, r.to_column);
  }
  tv_option_set_s& set = tv_option_sets::settings().sets[0];
  const int32_t indent = set.auto_block_indent;
  set.auto_block_indent = 1;
  // Two tabs reach column 16 and two spaces 18, so x ends at 19 and the new line's caret stands at
  // 18.
  tabbed({"\t\t  x"});
  caret_at(19, 0);
  type("\r");
  set.auto_block_indent = indent;
  EXPECT_EQ(text(), "\t\t  x\n\t\t  ") << "Enter indents with tabs and fill in a tabbed document";
  EXPECT_EQ(caret(), std::make_pair(18, 1));

  tabbed({"a\tb", "c"});
  caret_at(1, 0);
  key(VK_RIGHT);
  EXPECT_EQ(view->caret_column, 8) << "Right passes the fill cells";
  key(VK_LEFT);
  EXPECT_EQ(view->caret_column, 1) << "Left goes back to the tab";
}

TEST_F(TextViewInputLimits, SnapToTabStop) {
  tabbed({"a\tb"});  // the tab at column 1, its fill up to column 7, b at 8
  // Mode 0 goes to the tab's start, 1 to its end, 2 to the nearer; column 10 lies past the line's
  // end at 9, and it and mode 3 give negative answers with the position unchanged.
  struct row {
    int column, mode;
    int answer, to;
  } rows[] = {
      {3, 0, 0, 1}, {3, 1, 0, 8}, {3, 2, 0, 1}, {6, 2, 0, 8}, {1, 2, 0, 1}, {8, 1, 0, 8}, {9, 2, 0, 9},
      {10, 0, static_cast<int>(0x80000000u), 10}, {3, 3, static_cast<int>(0xC6000003u), 3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.column) + " mode " + std::to_string(r.mode));
    tv_position_s position{r.column, 0};
    EXPECT_EQ(view->snap_to_tab_stop(0, &position, r.mode), r.answer);
    EXPECT_EQ(position.column, r.to);
  }
}

TEST_F(TextViewInputLimits, ImpossibleCaretsAndAnEmptyDocument) {
  load({"ab", "cd"});
  // caret_at writes the fields unclamped, so the typing itself must bring the caret to the end of
  // the last line.
  caret_at(9, 40);  // after the last line
  type("x");
  EXPECT_EQ(text(), "ab\ncdx");
  caret_at(5, 12);
  key(VK_DELETE);
  key(VK_END, {VK_CONTROL});
  EXPECT_EQ(caret(), std::make_pair(3, 1));

  load({});
  for (int k : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_DELETE}) key(k);
  for (int k : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) key(k, {VK_CONTROL});
  type("\b\x7f");
  EXPECT_EQ(text(), "");
  type("hi");
  EXPECT_EQ(text(), "hi");
}

TEST_F(TextViewInputLimits, PressesFarOutsideTheWindow) {
  load({"abc", "def"});
  paint();
  for (const POINT p : {POINT{100000, 100000}, POINT{-30000, -30000}, POINT{-5, 20000}, POINT{20000, -5}}) {
    // Posted before the press, because a loop started inside press would otherwise find no
    // button-up to end it.
    post_up(p.x, p.y);
    press(p.x, p.y);
    pump();
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  }
  EXPECT_GE(view->caret_line, 0);
  EXPECT_LE(view->caret_line, 1);
  EXPECT_EQ(text(), "abc\ndef");
}

TEST_F(TextViewInputLimits, ADragWithoutItsButtonUpEndsWhenTheCaptureGoes) {
  load({"abcdef", "ghijkl"});
  paint();
  const POINT from = cell_point(1, 0), to = cell_point(4, 1);
  post_move(to.x, to.y);
  struct taker {
    static void take(HWND, UINT, UINT_PTR timer, DWORD) {
      KillTimer(nullptr, timer);
      SetCapture(tv_input_test::clock_window());
    }
  };
  // Armed before press_move, which returns only when the loop ends; the timer then gives the
  // capture to another window.
  SetTimer(nullptr, 0, 30, &taker::take);
  view->window_flags |= TVW_BUTTON_HELD;
  press_move(from.x, from.y);
  ReleaseCapture();
  EXPECT_EQ(view->select_mode, EDO_LINEAR_SELECT) << "what was dragged stays selected";
  EXPECT_FALSE(view->window_flags & TVW_BUTTON_HELD);
  // The watchdog also ends a loop through the capture, so only this check shows that the taker did
  // it.
  EXPECT_FALSE(tv_input_test::watchdog_fired());
}

}  // namespace
