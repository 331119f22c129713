// Dragging the selection away: the press on selected text runs the drag of
// the drag-and-drop module with the selection's text; a drop elsewhere
// that moves deletes the source, a copy keeps it, a drop into the view
// itself moves the text once, and a drag let go inside its start square or
// ended by Escape drops nothing.
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/TextEdit/input/tests/tv_input_test_support.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/win/clipboard.h"

using namespace win;
using tv_input_test::InputFixture;

namespace {

// A drop target standing in for a view: it takes the text, and dropped
// into the text view it inserts it there as the view's drop handler does,
// keeping the source selection for the move's deletion.
struct drop_catcher : vic {
  text_view* into = nullptr;
  int at_line = 0;
  std::string taken;
  int drops = 0;
  int ddw_drag_target_enter() override { return 1; }
  int ddw_drag_target_over() override { return 1; }
  int ddw_drag_target_drop() override {
    ++drops;
    const std::string* text = drag_window->get_data(CF_TEXT);
    taken = text != nullptr ? std::string(text->c_str()) : "";
    if (into != nullptr) {
      into->drop_saved_area = new edx_select_s(into->areas()[0]);
      into->drop_saved_mode = into->select_mode;
      md_change_s change{};
      into->document->transaction_open(nullptr, &change);
      md_segment_s segment{};
      segment.region = {0, at_line, 0, at_line};
      segment.text = taken.data();
      into->document->write_segment(&segment);
      into->document->transaction_close();
    }
    return 0;
  }
};

class TextViewDropSource : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    if (HasFatalFailure()) return;
    SetFocus(window);
    view->edit_flags &= ~TVE_SHOW_GUIDES;
    load({"move me please", "second", "third"});
    select_word_me();
  }
  void TearDown() override {
    dragdrop::remove_vic_window(window);
    if (other != nullptr) DestroyWindow(other);
    InputFixture::TearDown();
  }
  void select_word_me() {
    const edx_select_s area{0, 5, 0, 8, 0};
    SendMessageA(window, 2482, 0x20000000, reinterpret_cast<LPARAM>(&area));  // "me " as a linear selection
    paint();
  }
  // The press on the selection, with the drag's messages posted first.
  void drag_from_selection(const std::vector<POINT>& moves, bool escape = false) {
    const POINT from = cell_point(6, 0);
    for (const POINT& p : moves) post_move(p.x, p.y);
    if (escape) PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    const POINT last = moves.empty() ? from : moves.back();
    post_up(last.x, last.y);
    press(from.x, from.y);
    pump();
  }
  HWND other = nullptr;
  drop_catcher catcher;
};

TEST_F(TextViewDropSource, DroppedIntoTheViewMovesTheTextOnce) {
  catcher.into = view;
  catcher.at_line = 2;
  ASSERT_EQ(dragdrop::add_vic_window(window, &catcher), 0);
  const POINT to = cell_point(0, 2);
  drag_from_selection({{to.x, to.y - 4}, to});
  EXPECT_EQ(catcher.drops, 1);
  EXPECT_EQ(catcher.taken, "me ");
  EXPECT_EQ(text(), "move please\nsecond\nme third");
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED);
  EXPECT_EQ(view->drop_saved_area, nullptr) << "the kept area is freed";
  EXPECT_EQ(view->drag_point[0], -12354);
}

TEST_F(TextViewDropSource, NothingDroppedLeavesTheText) {
  ASSERT_EQ(dragdrop::add_vic_window(window, &catcher), 0);
  struct row {
    const char* what;
    std::vector<POINT> moves;
    bool escape;
  } rows[] = {
      {"let go inside the start square", {}, false},
      {"ended by Escape", {{300, 200}}, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    catcher.drops = 0;
    load({"move me please", "second", "third"});
    select_word_me();
    drag_from_selection(r.moves, r.escape);
    EXPECT_EQ(catcher.drops, 0);
    EXPECT_EQ(text(), "move me please\nsecond\nthird");
  }
}

TEST_F(TextViewDropSource, MovedElsewhereDeletesTheSourceAndACopyKeepsIt) {
  other = CreateWindowExA(0, "text_view", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 900, 40, 300, 200, nullptr, nullptr,
                          textview::instance(), nullptr);
  ASSERT_NE(other, nullptr);
  ShowWindow(window, SW_SHOW);
  ASSERT_EQ(dragdrop::add_vic_window(other, &catcher), 0);
  POINT target{1000, 120};
  ASSERT_EQ(WindowFromPoint(target), other) << "the layer places its windows";
  ScreenToClient(window, &target);
  struct row {
    const char* what;
    bool ctrl;
    const char* after;
  } rows[] = {
      {"moved", false, "move please\nsecond\nthird"},
      {"copied with Ctrl", true, "move me please\nsecond\nthird"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load({"move me please", "second", "third"});
    select_word_me();
    if (r.ctrl) set_key_state(VK_CONTROL, true);
    drag_from_selection({{target.x - 10, target.y}, target});
    set_key_state(VK_CONTROL, false);
    EXPECT_EQ(catcher.taken, "me ");
    EXPECT_EQ(text(), r.after);
    md_undo_entry_s selection{};
    if (!r.ctrl) {
      ASSERT_GE(view->document->undo(1, &selection), 0);
      EXPECT_EQ(text(), "move me please\nsecond\nthird") << "the move's deletion is one step";
    }
  }
}

}  // namespace

namespace {

TEST_F(TextViewDropSource, DroppedIntoItsOwnViewTheSelectionMovesThroughTheViewsDropTarget) {
  ASSERT_EQ(dragdrop::add_vic_window(window, view), 0);
  const POINT to = cell_point(0, 2);
  drag_from_selection({{to.x, to.y - 4}, to});
  EXPECT_EQ(text(), "move please\nsecond\nme third");
  EXPECT_EQ(view->drop_saved_area, nullptr) << "the kept area is freed";
  EXPECT_EQ(clipboard::hk_fake_open, 0);
}

}  // namespace
