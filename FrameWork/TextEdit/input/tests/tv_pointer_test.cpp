// The pointer over the zones of the text view, the partition drag and the
// guide drags: pulled out, moved, removed on the sidebar, refused when all
// 64 are in use, scrolling right at growing speed on a fixed clock.
#include "FrameWork/TextEdit/input/tests/tv_input_test_support.h"

using namespace win;
using tv_input_test::InputFixture;

namespace {

// Tests cursor shapes and drags on a fixed text with guides at columns 10, 20 and 30. A drag runs
// its own message loop inside the press, so moves, clock changes and the release are posted first
// and press_move comes last, working through the queue. The loop ends on a button release, on
// Escape or on lost capture, and a drag test has to provide one of these. Positions are taken from
// sidebar_width and column_x, because partition drags move the text.
class TextViewPointer : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    if (HasFatalFailure()) return;
    load({"alpha beta gamma", "second line of text", "", "last"});
    view->edit_flags |= TVE_SHOW_GUIDES;
    view->guides[0] = {10, 0xFF0000, GUIDE_EXISTS};
    view->guides[1] = {20, 0x00FF00, GUIDE_EXISTS};
    view->guides[2] = {30, 0x0000FF, GUIDE_EXISTS};
    // Entries from 3 on are emptied, so a new guide has a known first free place.
    for (int i = 3; i < TV_GUIDE_COUNT; ++i) view->guides[i] = guide_s{};
    view->repaint();
  }
  // Sent, not posted: the cursor is already set when the call returns.
  void hover(int x, int y) { SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
  // Columns in the order of the entries, so a comparison also checks how the table is packed.
  std::vector<int> guide_columns() const {
    std::vector<int> out;
    for (const guide_s& g : view->guides)
      if (g.flags & GUIDE_EXISTS) out.push_back(g.column);
    return out;
  }
};

TEST_F(TextViewPointer, ShapesByZone) {
  const int s = view->sidebar_width;
  // The first row needs a point 4 pixels inside the sidebar.
  ASSERT_GT(s, 4);
  text_view::load_input_cursors();
  const uintptr_t arrow = IDC_ARROW, ibeam = IDC_IBEAM;
  const uintptr_t partition = library_cursor("CUR_DRAG_PARTITION");
  const uintptr_t strip = library_cursor("CUR_DRAG_GUIDE");
  const uintptr_t on_guide = library_cursor("CUR_DRAG_GUIDEPOS");
  const uintptr_t selected = library_cursor("CUR_DRAG_TEXT");
  // A cursor that failed to load would be 0, the same as the cleared cursor, and its row could
  // pass without proving anything.
  ASSERT_NE(partition, 0u);
  ASSERT_NE(selected, 0u);
  const int row0 = view->line_height / 2;
  struct row {
    const char* where;
    int x, y;
    bool select_first;
    uintptr_t shape;
  } rows[] = {
      {"4 pixels left of the sidebar edge", s - 4, row0, false, arrow},
      {"3 pixels left of the sidebar edge", s - 3, row0, false, partition},
      {"on the sidebar edge", s, row0, false, partition},
      {"the guide strip", s + 1, row0, false, strip},
      {"the guide strip's last pixel", s + 2, row0, false, strip},
      {"on a guide", column_x(10), row0, false, on_guide},
      {"2 pixels right of a guide", column_x(10) + 2, row0, false, on_guide},
      {"text", column_x(3) + 3, row0, false, ibeam},
      {"past the document's end", column_x(3), view->line_height * 6, false, arrow},
      {"a guide over selected text", column_x(10), row0, true, selected},
      {"a guide over unselected text with a selection", column_x(10), view->line_height + 2, true, ibeam},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.where);
    if (r.select_first) {
      const edx_select_s area{0, 0, 0, 16, 0};
      SendMessageA(window, 2482, 0x20000000, reinterpret_cast<LPARAM>(&area));
    } else {
      view->select_mode = EDO_NOT_SELECTED;
    }
    // Brings the screen in line with the selection just changed before the pointer is tested on
    // it.
    paint();
    // Cleared, so the shape found below comes from this row's move and not from the last one.
    SetCursor(nullptr);
    hover(r.x, r.y);
    EXPECT_EQ(cursor_now(), r.shape);
  }
}

TEST_F(TextViewPointer, PartitionStopsAtHalfTheClientWidth) {
  const int s = view->sidebar_width, half = view->client_width / 2;
  // The last two moves go beyond half the client width and must not widen the sidebar further.
  post_move(s + 40, 10);
  post_move(half, 10);
  post_move(half + 1, 10);
  post_move(view->client_width - 5, 10);
  post_up(view->client_width - 5, 10);
  press_move(s - 1, 10);
  EXPECT_EQ(view->sidebar_width, half);
  // Four pixels are kept out of the text width. With a client width of 800 and characters 8 wide,
  // (800 - 400 - 4) / 8 gives 49 whole columns.
  EXPECT_EQ(view->visible_columns, (view->client_width - half - 4) / view->char_width);
  EXPECT_EQ(view->view_area.right_column, view->view_area.left_column + view->visible_columns);

  // Coordinates travel as 16-bit words, -30 as 65506, so the drag has to read them as signed.
  post_move(-30, 10);
  post_up(-30, 10);
  // Pressed at the current width, because the edge has moved since s would have been read.
  press_move(view->sidebar_width, 10);
  EXPECT_EQ(view->sidebar_width, 0) << "a pointer left of the window counts as 0";
  EXPECT_FALSE(view->window_flags & TVW_BUTTON_HELD);
}

TEST_F(TextViewPointer, GuideDragsMoveAddAndRemove) {
  const int s = view->sidebar_width;
  // Moved: the guide takes the column under the pointer.
  post_move(column_x(14) + 1, 10);
  post_up(column_x(14) + 1, 10);
  press_move(column_x(10), 10);
  EXPECT_EQ(guide_columns(), (std::vector<int>{14, 20, 30}));
  EXPECT_EQ(view->guides_sorted, 1);

  // Into the sidebar: removed, the guides after it move down.
  post_move(column_x(16), 10);
  // Passing column 16 first shows that the guide follows the pointer before the sidebar removes
  // it.
  post_move(s - 20, 10);
  post_up(s - 20, 10);
  press_move(column_x(20), 10);
  EXPECT_EQ(guide_columns(), (std::vector<int>{14, 30}));
  EXPECT_EQ(view->guides[1].colour, 0x0000FFu) << "the third guide moved into the second entry";
  // The entry left over at the end is emptied, so the last guide does not appear twice.
  EXPECT_EQ(view->guides[2].flags, 0);

  // Pulled out of the strip: a new guide at the first free entry.
  post_move(column_x(40), 10);
  post_up(column_x(40), 10);
  press_move(s + 1, 10);
  // The new guide takes entry 2, freed by the removal above.
  EXPECT_EQ(guide_columns(), (std::vector<int>{14, 30, 40}));

  // Pulled out and let go at once: nothing stays.
  post_up(s + 1, 10);
  // Only a release is queued, so the guide never leaves the strip it was pulled from.
  press_move(s + 1, 10);
  EXPECT_EQ(guide_columns(), (std::vector<int>{14, 30, 40}));
}

TEST_F(TextViewPointer, SixtyFifthGuideRefused) {
  // Fills the table with columns 5 to 68.
  for (int i = 0; i < TV_GUIDE_COUNT; ++i) view->guides[i] = {static_cast<uint16_t>(5 + i), 0, GUIDE_EXISTS};
  const guide_s before = view->guides[TV_GUIDE_COUNT - 1];
  // No release is queued, so both calls have to return before any drag loop starts. -1 asks for a
  // new guide, which the full table refuses, and TV_GUIDE_COUNT lies one past the last entry.
  EXPECT_EQ(view->guide_drag(-1, view->sidebar_width + 1, 10), static_cast<int>(0x80000000u));
  EXPECT_EQ(view->guide_drag(TV_GUIDE_COUNT, view->sidebar_width + 1, 10), static_cast<int>(0x80000000u));
  EXPECT_EQ(view->guides[TV_GUIDE_COUNT - 1].column, before.column);
  EXPECT_EQ(guide_columns().size(), static_cast<size_t>(TV_GUIDE_COUNT));
}

TEST_F(TextViewPointer, GuideAutoScrollSpeedsUpOnTheClock) {
  // A line wide enough to scroll over.
  load({std::string(400, 'x'), "short"});
  // With a fixed clock the speed depends on the posted times and not on how fast the machine runs.
  platform::seam_fix(10000, nullptr, 1);
  const int outside = view->client_width + 30;
  post_move(outside, 10);  // the scroll starts at 10000
  struct tick {
    uint64_t at;
    // Columns scrolled by the tick: 1 up to 1500 ms after the start, 4 up to 3000 ms, then 10. The
    // times sit on both sides of each limit.
    int step;
  } ticks[] = {{10000, 1}, {11500, 1}, {11501, 4}, {13000, 4}, {13001, 10}, {14000, 10}};
  for (const tick& t : ticks) {
    // Posted ahead of its timer, so the loop has the new time when it handles the tick.
    post_clock(t.at);
    post_timer();
  }
  post_up(outside, 10);
  // Each tick's left column is kept by the status texts the guide shows.
  static std::vector<std::string> shown;
  shown.clear();
  dll_control_s* record = textview::app();
  ASSERT_NE(record, nullptr);
  const app_callback old = record->sb_set_status;
  record->sb_set_status = [](void* text) {
    shown.emplace_back(static_cast<const char*>(text));
    return 0;
  };
  press_move(column_x(10), 10);
  record->sb_set_status = old;
  int left = 0;
  std::vector<std::string> expected;
  for (const tick& t : ticks) {
    // The left column runs 1, 2, 6, 10, 20, 30. With 80 visible columns the guide would be shown
    // at 79, 80, 84, 88, 98 and 108.
    left += t.step;
    expected.push_back("Dragging guide to " + std::to_string(left + view->visible_columns - 2));
  }
  expected.push_back("Ready");
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(view->view_area.left_column, left);
  EXPECT_EQ(view->guides[0].column, left + view->visible_columns - 2);
}

TEST_F(TextViewPointer, LostCaptureAndEscapeEndTheDrag) {
  const int s = view->sidebar_width;
  post_move(s + 30, 10);
  // Escape ends the drag but does not take it back: the width reached so far, s + 30, stays.
  PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
  post_move(s + 80, 10);  // after the loop: an ordinary move without a drag
  press_move(s, 10);
  EXPECT_EQ(view->sidebar_width, s + 30);
  // Taken by another window while the loop waits: it ends there.
  view->sidebar_width = s;
  post_move(s + 10, 10);
  post_move(s + 50, 10);
  struct taker {
    static void take(HWND, UINT, UINT_PTR timer, DWORD) {
      // The timer belongs to no window, so it can only be stopped by the id passed in here.
      // Stopped at once, it takes the capture a single time.
      KillTimer(nullptr, timer);
      SetCapture(tv_input_test::clock_window());
    }
  };
  SetTimer(nullptr, 0, 30, &taker::take);
  // Posted moves are handed out before timer messages, so the width has reached s + 50 when the
  // capture is lost.
  press_move(s, 10);
  EXPECT_EQ(view->sidebar_width, s + 50);
  // Shows that the lost capture ended the loop and not the test's emergency stop.
  EXPECT_FALSE(tv_input_test::watchdog_fired());
  ReleaseCapture();
}

}  // namespace
