// Drags of the MDI containers by posted mouse input: grips moving and
// snapping the split, a docked window's border held between 120 pixels and
// its limit, and the fake caption's undock threshold and buttons. Input is
// posted before each loop starts; a watchdog releases the button.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Support/ui/dialog_page.h"

using namespace win;
using namespace mdi_jig;

namespace {

// A timer callback gets no pointer of the caller's own, so the window to release is kept here.
// Null means there is nothing to post to.
HWND watchdog_target = nullptr;
// Runs when a message loop dispatches the timer, also inside a drag's own loop. The posted release
// and the dropped capture let a drag end that would otherwise wait for input forever.
void release_button(HWND, UINT, UINT_PTR, DWORD) {
  if (watchdog_target) PostMessageA(watchdog_target, WM_LBUTTONUP, 0, 0);
  ReleaseCapture();
}

class MdiDragTest : public frame_fixture {
 protected:
  void SetUp() override {
    frame_fixture::SetUp();
    watchdog_target = frame_window;
    // With no window given, the system picks the timer's id, so the returned value must be kept
    // for KillTimer. The timer fires every 3 seconds until then.
    watchdog = SetTimer(nullptr, 0, 3000, release_button);
  }
  void TearDown() override {
    // The timer is stopped before the target is cleared and the frame is torn down, so no late
    // release is posted to a window that is going away.
    KillTimer(nullptr, watchdog);
    watchdog_target = nullptr;
    frame_fixture::TearDown();
  }
  // The masks matter for points left of or above the client: x = -5000, used by the border test,
  // travels as 0xEC78 and reads back as -5000 when taken as a signed 16-bit value.
  static LPARAM at(int x, int y) { return static_cast<LPARAM>(((y & 0xFFFF) << 16) | (x & 0xFFFF)); }
  // Moves (button held) to each point in turn, then releases.
  static void post_drag(HWND target, std::initializer_list<POINT> points) {
    for (POINT p : points) PostMessageA(target, WM_MOUSEMOVE, MK_LBUTTON, at(p.x, p.y));
    // The list must not be empty, since the release is sent at its last point.
    POINT last = *(points.end() - 1);
    PostMessageA(target, WM_LBUTTONUP, 0, at(last.x, last.y));
  }
  // Where a window's client point lies in another window.
  static POINT map(HWND from, HWND to, POINT p) {
    MapWindowPoints(from, to, &p, 1);
    return p;
  }
  // Picks the split notices out of all the messages recorded for a view, in the order they were
  // recorded.
  static std::vector<seen_s> partition_notices(HWND view) {
    std::vector<seen_s> out;
    for (const seen_s& s : seen_by(view))
      if (s.message == WM_MDI_PARTITION_CHANGED) out.push_back(s);
    return out;
  }
  UINT_PTR watchdog = 0;
};

TEST_F(MdiDragTest, AGripDragSplitsThenSnapsAndTellsTheViews) {
  HWND window = create_window(request(FW_MDI_CHILD, 0, 2));
  mdi_container* c = container_of(window);
  MoveWindow(window, 0, 0, 400, 300, TRUE);
  RECT client{};
  GetClientRect(window, &client);
  // The window is 400 by 300 with its borders, so the expected positions are worked out from the
  // client size measured here.
  const int H = client.bottom, W = client.right;
  HWND v0 = c->views[0].view, v1 = c->views[1].view;
  // grip_a: one above the other at (y + 4) / H.
  post_drag(window, {{50, 60}, {50, 100}});
  // The move with the button held starts the drag on the grip, while the queued moves go to the
  // container and are in its client coordinates.
  SendMessageA(c->grip_a, WM_MOUSEMOVE, MK_LBUTTON, 0);
  EXPECT_EQ(c->partition_mode, MDI_SPLIT_ROWS);
  // The position is a share of the height in ten-thousandths, rounded down. With H = 261 the last
  // move gives (100 + 4) * 10000 / 261 = 3984.
  EXPECT_EQ(c->partition_pos, 104 * 10000 / H);
  EXPECT_EQ(c->last_split_pos, c->partition_pos);
  // Two moves were posted but each drag sends a view a single notice. Its lparam is 2 while both
  // views show; after a join the remaining view gets 1 and the hidden one 0.
  ASSERT_EQ(partition_notices(v0).size(), 1u);
  EXPECT_EQ(partition_notices(v0)[0].lparam, 2);
  EXPECT_EQ(partition_notices(v1)[0].wparam, static_cast<WPARAM>(c->partition_pos));
  EXPECT_TRUE(IsWindowVisible(v0) && IsWindowVisible(v1));
  // Released in the snap zone at the bottom: only the first view, told 1 and 0.
  seen().clear();
  // Twice the scroll bar's height as a share of H; half of it puts the release one bar height
  // above the bottom. With H = 261 and a bar of 17, d is 1302 and snap_y is 240, which the drag
  // reads as 244 * 10000 / 261 = 9348.
  int d = GetSystemMetrics(SM_CYHSCROLL) * 20000 / H;
  int snap_y = (10000 - d / 2) * H / 10000 - 4;
  // The first drag moved the grip, so the press is placed 3 pixels above the second view's present
  // top and then mapped into the grip.
  POINT on_grip = map(window, c->grip_a, {50, c->views[1].y - 3});
  post_drag(window, {{50, snap_y - 20}, {50, snap_y}});
  SendMessageA(c->grip_a, WM_MOUSEMOVE, MK_LBUTTON, at(on_grip.x, on_grip.y));
  EXPECT_EQ(c->partition_mode, MDI_JOINED);
  EXPECT_EQ(c->partition_pos, 10000);
  EXPECT_TRUE(IsWindowVisible(v0));
  EXPECT_FALSE(IsWindowVisible(v1));
  ASSERT_EQ(partition_notices(v0).size(), 1u);
  EXPECT_EQ(partition_notices(v0)[0].lparam, 1);
  EXPECT_EQ(partition_notices(v1)[0].lparam, 0);
  EXPECT_EQ(c->last_split_mode, MDI_SPLIT_ROWS);  // the join keeps the last split
  // grip_b: side by side at (x + 3) / W.
  post_drag(window, {{150, 50}, {200, 50}});
  SendMessageA(c->grip_b, WM_MOUSEMOVE, MK_LBUTTON, 0);
  EXPECT_EQ(c->partition_mode, MDI_SPLIT_COLUMNS);
  EXPECT_EQ(c->partition_pos, 203 * 10000 / W);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MdiDragTest, BorderDragsKeepADockBetween120PixelsAndItsLimit) {
  // A status bar of 20 pixels shortens the room for the top dock, and the limit worked out below
  // subtracts it.
  frame.flags |= FW_STATUS_BAR;
  figures().status_height = 20;
  struct row {
    int32_t side;
    // True when the dragged border runs across the frame, so the thickness is a height; false when
    // it is a width.
    bool across;
  } rows[] = {{FW_DOCK_TOP, true}, {FW_DOCK_RIGHT, false}};
  for (const row& r : rows) {
    HWND dock = create_window(request(FW_DOCKED_PANE, r.side, 1));
    mdi_container* c = container_of(dock);
    frame::get_mdi_class()->size_docks(nullptr);
    RECT frame_client{}, own{};
    GetClientRect(frame_window, &frame_client);
    // Measured once before the drags. The outer edge, the top of a top dock or the right of a
    // right dock, stays put, so all three targets are counted from it.
    GetWindowRect(dock, &own);
    MapWindowPoints(nullptr, frame_window, reinterpret_cast<POINT*>(&own), 2);
    auto thickness = [&] {
      RECT now{};
      GetWindowRect(dock, &now);
      return r.across ? now.bottom - now.top : now.right - now.left;
    };
    auto drag_to = [&](int where) {
      RECT dock_client{};
      GetClientRect(dock, &dock_client);  // the press lands in the border strip
      // The press is in the dock's client, 3 pixels inside its inner border, while the drag's
      // target goes to the frame in frame coordinates.
      POINT press = r.across ? POINT{100, dock_client.bottom - 3} : POINT{3, 100};
      POINT p = r.across ? POINT{100, where} : POINT{where, 100};
      post_drag(frame_window, {p});
      SendMessageA(dock, WM_LBUTTONDOWN, MK_LBUTTON, at(press.x, press.y));
    };
    // 50 pixels from the outer edge: held at 120.
    drag_to(r.across ? own.top + 50 : own.right - 50);
    EXPECT_EQ(thickness(), 120) << r.side;
    EXPECT_EQ(r.across ? c->dock_height : c->dock_width, 120) << r.side;
    // 300 pixels.
    drag_to(r.across ? own.top + 300 : own.right - 300);
    EXPECT_EQ(thickness(), 300) << r.side;
    // Far past the other side: the limit's extent.
    drag_to(r.across ? 5000 : -5000);
    // A top dock may reach down to the status bar, a right dock to the frame's left edge. A frame
    // client 600 high with the dock's top at 0 gives 580.
    int extent = r.across ? frame_client.bottom - 20 - own.top : own.right - frame_client.left;
    EXPECT_EQ(thickness(), extent) << r.side;
    DestroyWindow(dock);
    // The slots and the order are emptied by hand so that the second row starts with no trace of
    // the destroyed dock.
    frame.top_pane = frame.right_pane = nullptr;
    frame.dock_order[0] = frame.dock_order[1] = frame.dock_order[2] = nullptr;
  }
}

TEST_F(MdiDragTest, TheCaptionUndocksAtEightPixelsNotSeven) {
  HWND dock = create_window(request(FW_DOCKED_PANE, FW_DOCK_LEFT, 1));
  mdi_container* c = container_of(dock);
  frame::get_mdi_class()->size_docks(nullptr);
  SetActiveWindow(frame_window);
  if (!GetActiveWindow()) GTEST_SKIP() << "no active window on this display";
  HWND caption = c->fake_caption;
  ASSERT_NE(caption, nullptr);
  // Takes the undock request out of the queue as it looks for it. Left there, the pump below would
  // dispatch it and begin an undock drag, and the next distance could find it again.
  auto undock_posted = [&] {
    MSG msg;
    bool found = false;
    while (PeekMessageA(&msg, dock, WM_MDI_DRAG_DOCK, WM_MDI_DRAG_DOCK, PM_REMOVE)) found = true;
    return found;
  };
  for (int distance : {7, 8}) {
    // The press is at x = 20, so the moves go to 27 and 28, on either side of the threshold.
    PostMessageA(caption, WM_MOUSEMOVE, MK_LBUTTON, at(20 + distance, 10));
    PostMessageA(caption, WM_LBUTTONUP, 0, at(20 + distance, 10));
    SendMessageA(caption, WM_LBUTTONDOWN, MK_LBUTTON, at(20, 10));
    EXPECT_EQ(undock_posted(), distance == 8) << distance;
    pump();
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(MdiDragTest, TheCaptionButtonsCloseAndHideOnlyWhenReleasedOverThem) {
  HWND dock = create_window(request(FW_DOCKED_PANE, FW_DOCK_BOTTOM, 1));
  mdi_container* c = container_of(dock);
  frame::get_mdi_class()->size_docks(nullptr);
  SetActiveWindow(frame_window);
  if (!GetActiveWindow()) GTEST_SKIP() << "no active window on this display";
  HWND caption = c->fake_caption;
  RECT r{};
  GetClientRect(caption, &r);
  // Both points are counted from the caption's right edge, where the buttons sit; 100 pixels left
  // of the close point is clear of both.
  int close_x = r.right - 10, hide_x = r.right - 35;
  // Close: pressed, moved off, released: nothing closes, the hot look ends.
  PostMessageA(caption, WM_MOUSEMOVE, MK_LBUTTON, at(close_x - 100, 10));
  PostMessageA(caption, WM_LBUTTONUP, 0, at(close_x - 100, 10));
  SendMessageA(caption, WM_LBUTTONDOWN, MK_LBUTTON, at(close_x, 10));
  // A close still waiting in the queue would take effect here, so the check that the window lives
  // comes after it.
  pump();
  EXPECT_TRUE(IsWindow(dock));
  EXPECT_EQ(c->close_hot, 0u);
  EXPECT_EQ(c->close_pressed, 0u);
  // Hide, released over the button: the dock is hidden and stays in its slot.
  PostMessageA(caption, WM_LBUTTONUP, 0, at(hide_x, 10));
  SendMessageA(caption, WM_LBUTTONDOWN, MK_LBUTTON, at(hide_x, 10));
  EXPECT_FALSE(IsWindowVisible(dock));
  EXPECT_EQ(frame.bottom_pane, dock);
  // The dock must be visible again before its caption can be pressed for the close.
  EXPECT_EQ(frame::get_mdi_class()->show_dock(dock), 0);
  EXPECT_TRUE(IsWindowVisible(dock));
  // Close, released over it: the dock closes and leaves its slot.
  PostMessageA(caption, WM_LBUTTONUP, 0, at(close_x, 10));
  SendMessageA(caption, WM_LBUTTONDOWN, MK_LBUTTON, at(close_x, 10));
  pump();
  EXPECT_FALSE(IsWindow(dock));
  EXPECT_EQ(frame.bottom_pane, nullptr);
}

TEST_F(MdiDragTest, HoverLightsTheCaptionButtonsAndLeavingPutsThemOut) {
  HWND dock = create_window(request(FW_DOCKED_PANE, FW_DOCK_RIGHT, 1));
  mdi_container* c = container_of(dock);
  frame::get_mdi_class()->size_docks(nullptr);
  SetActiveWindow(frame_window);
  if (!GetActiveWindow()) GTEST_SKIP() << "no active window on this display";
  HWND caption = c->fake_caption;
  RECT r{};
  GetClientRect(caption, &r);
  struct row {
    int x;
    uint32_t close_hot, hide_hot;
  } rows[] = {{r.right - 10, 1, 0}, {r.right - 30, 0, 1}, {r.right - 47, 0, 0}, {5, 0, 0}};
  // No leave message comes between the rows, so going from close to hide also checks that the
  // first button goes dark as the second lights.
  for (const row& w : rows) {
    SendMessageA(caption, WM_MOUSEMOVE, 0, at(w.x, 10));
    EXPECT_EQ(c->close_hot, w.close_hot) << w.x;
    EXPECT_EQ(c->hide_hot, w.hide_hot) << w.x;
  }
  // The last row left both buttons dark, so close is lit again to give the leave message something
  // to put out.
  SendMessageA(caption, WM_MOUSEMOVE, 0, at(r.right - 10, 10));
  SendMessageA(caption, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(c->close_hot, 0u);
  // Windows ends a leave request once the pointer has left, so the flags go back to zero to show
  // that none is pending.
  EXPECT_EQ(c->caption_tme.dwFlags, 0u);
}

}  // namespace
