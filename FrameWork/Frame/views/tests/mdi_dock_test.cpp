// Docks: the targets a point over the MDI client offers, the dock order's
// append, put-first and refill rules, a floating window docked and undocked
// by posted mouse input, and the strip of a hidden dock lent to its
// neighbours until it is shown.
#include <gtest/gtest.h>

#include <ostream>

#include "FrameWork/Frame/views/tests/mdi_jig.h"

using namespace win;
using namespace mdi_jig;

namespace {

// An even target is the edge zone, the outer 60 pixels of a side, and the odd number below it is
// the near zone, the next 60. Top gives 2 and 1, bottom 4 and 3, left 6 and 5, right 8 and 7, and
// 0 means no dock.
TEST(MdiDockTargets, ZonesOfTheFreeSidesWithLaterSidesOverriding) {
  // The client is 600 by 400. The middle column x = 400 is 300 pixels from left and right, and the
  // row y = 300 is 200 from top and bottom, so a point on either one tests a single side and just
  // the corner rows test two.
  const RECT mdi{100, 100, 700, 500};
  struct row {
    const char* what;
    POINT p;
    // A true side is still free to dock at. Overriding goes by the order of the tests and not by
    // distance: (170, 110) is 10 pixels from the top and 70 from the left, yet the left near zone
    // wins with 5.
    bool top, bottom, left, right, ctrl;
    int target;
  } rows[] = {
      {"top edge zone", {400, 100}, true, true, true, true, false, 2},
      {"59 below the top", {400, 159}, true, true, true, true, false, 2},
      {"60 below the top is outside the edge zone", {400, 160}, true, true, true, true, false, 1},
      {"119 below the top", {400, 219}, true, true, true, true, false, 1},
      {"120 below the top is outside both", {400, 220}, true, true, true, true, false, 0},
      {"bottom edge zone", {400, 499}, true, true, true, true, false, 4},
      {"60 above the bottom", {400, 440}, true, true, true, true, false, 3},
      {"left edge", {100, 300}, true, true, true, true, false, 6},
      {"left near", {219, 300}, true, true, true, true, false, 5},
      {"right edge", {699, 300}, true, true, true, true, false, 8},
      {"right near", {600, 300}, true, true, true, true, false, 7},
      {"a corner: the left test overrides the top", {110, 110}, true, true, true, true, false, 6},
      {"the corner with the left side taken", {110, 110}, true, true, false, true, false, 2},
      {"a near corner: left near overrides top edge", {170, 110}, true, true, true, true, false, 5},
      {"the top taken", {400, 100}, false, true, true, true, false, 0},
      {"every side taken", {110, 110}, false, false, false, false, false, 0},
      {"Ctrl held", {400, 100}, true, true, true, true, true, 0},
      {"outside the client", {400, 99}, true, true, true, true, false, 0},
      {"the client's right edge is outside", {700, 300}, true, true, true, true, false, 0},
  };
  for (const row& r : rows)
    EXPECT_EQ(mdi_dock::target_for(r.p, mdi, r.top, r.bottom, r.left, r.right, r.ctrl), r.target) << r.what;
}

TEST(MdiDockOrder, AppendPutFirstAndRemovalRefills) {
  // The handles are made-up distinct numbers, so the order rules are tested with no window
  // created.
  HWND T = reinterpret_cast<HWND>(0x10), B = reinterpret_cast<HWND>(0x20), L = reinterpret_cast<HWND>(0x30),
       R = reinterpret_cast<HWND>(0x40);
  frame_window_s frame{};
  // All four slots are filled because a removal refills the order from the docks in the slots, and
  // one dock is always left out of the three entries.
  frame.top_pane = T, frame.bottom_pane = B, frame.left_pane = L, frame.right_pane = R;
  // The lambda captures the frame by reference, so each call reads the entries as they are at that
  // moment.
  auto order = [&] { return std::vector<HWND>{frame.dock_order[0], frame.dock_order[1], frame.dock_order[2]}; };
  // Appending fills the first empty entry; a fourth stays out.
  for (HWND w : {L, T, R, B}) mdi_dock::order_append(&frame, w);
  EXPECT_EQ(order(), (std::vector<HWND>{L, T, R}));
  // Putting first pushes the others back; the third falls out.
  mdi_dock::order_put_first(&frame, B);
  EXPECT_EQ(order(), (std::vector<HWND>{B, L, T}));
  struct row {
    const char* what;
    std::vector<HWND> before;
    HWND removed;
    // Matters when the third entry goes. Removing R from {T, L, R} while hidden considers the
    // bottom dock alone and gives B; a visible removal takes the first dock not yet in the order.
    bool visible;
    // A refill must not enter a dock twice. Removing T from {T, B, R} moves B and R up, and since
    // the candidate B is already there the third entry becomes null.
    std::vector<HWND> after;
  } rows[] = {
      {"first: the others move up, the bottom dock refills", {L, T, R}, L, true, {T, R, B}},
      {"first with the bottom among the first two: null", {T, B, R}, T, true, {B, R, nullptr}},
      {"first with a null third: nothing refills", {L, T, nullptr}, L, true, {T, nullptr, nullptr}},
      {"second: the third moves up, the first free of left, right, top, bottom", {B, T, R}, T, true, {B, R, L}},
      {"second with a null third", {L, T, nullptr}, T, true, {L, nullptr, nullptr}},
      {"third: refilled by the first free dock", {T, B, R}, R, true, {T, B, L}},
      {"third, closed while hidden: the bottom dock or null", {T, L, R}, R, false, {T, L, B}},
      {"third, hidden, the bottom among the first two", {T, B, R}, R, false, {T, B, nullptr}},
      {"outside the order: nothing changes", {T, B, R}, L, true, {T, B, R}},
  };
  for (const row& r : rows) {
    // Each row writes its own starting order, so no row depends on the result of the one before.
    for (int i = 0; i < 3; i++) frame.dock_order[i] = r.before[i];
    // The removed dock's slot is cleared first, as the removal does.
    frame_window_s copy = frame;
    // The slot is emptied in the copy, so the next row again starts with four docks. The last
    // branch stands for R, the one handle not compared by name.
    HWND* slot = r.removed == T ? &copy.top_pane : r.removed == B ? &copy.bottom_pane : r.removed == L ? &copy.left_pane : &copy.right_pane;
    *slot = nullptr;
    mdi_dock::order_remove(&copy, r.removed, r.visible);
    EXPECT_EQ((std::vector<HWND>{copy.dock_order[0], copy.dock_order[1], copy.dock_order[2]}), r.after) << r.what;
  }
}

class MdiDockDragTest : public frame_fixture {
 protected:
  void TearDown() override {
    // The tests leave the button marked as held. TearDown also runs after a skip or a failed
    // ASSERT, so the state does not reach the next test.
    set_key_state(VK_LBUTTON, false);
    frame_fixture::TearDown();
  }
  // Packs a point as mouse messages carry it, x in the low word and y in the high word: (300, 10)
  // becomes 0x000A012C. The masks keep a negative x from spilling into the half that holds y.
  static LPARAM at(int x, int y) { return static_cast<LPARAM>(((y & 0xFFFF) << 16) | (x & 0xFFFF)); }
};

TEST_F(MdiDockDragTest, AFloatingWindowDroppedInAnEdgeZoneDocksFirst) {
  // This dock gives the order an entry that the dropped window has to push back.
  HWND left = create_window(request(FW_DOCKED_PANE, FW_DOCK_LEFT, 1));
  HWND floating = create_window(request(FW_DOCKED_PANE, 0, 1));
  frame.dock_order[0] = left, frame.dock_order[1] = frame.dock_order[2] = nullptr;
  // The layout has to run before the client's rectangle is read below, because the left dock takes
  // part of the frame.
  frame::get_mdi_class()->size_docks(nullptr);
  SetActiveWindow(frame_window);
  if (!GetActiveWindow()) GTEST_SKIP() << "no active window on this display";
  // Posting a mouse message does not change the key state, so the held button is set apart from
  // the messages.
  set_key_state(VK_LBUTTON, true);
  mdi_container* c = container_of(floating);
  ASSERT_FALSE(c->is_docked());
  // The drag follows the pointer from the frame's client (0, 0) to 10 pixels
  // below the MDI client's top: the top edge zone.
  RECT mdi{};
  GetWindowRect(client, &mdi);
  // A RECT is passed as two POINTs, which turns both corners from screen into frame client
  // coordinates, the ones the posted messages use.
  MapWindowPoints(nullptr, frame_window, reinterpret_cast<POINT*>(&mdi), 2);
  POINT start{0, 0};
  ClientToScreen(frame_window, &start);
  SetCursorPos(start.x, start.y);
  // Both messages are posted before the drag starts, because the SendMessageA that starts it
  // returns when the drag is over. They wait in the queue until the drag's loop takes them: the
  // move picks the target and the release drops the window there.
  PostMessageA(frame_window, WM_MOUSEMOVE, MK_LBUTTON, at(mdi.left + 300, mdi.top + 10));
  PostMessageA(frame_window, WM_LBUTTONUP, 0, at(mdi.left + 300, mdi.top + 10));
  SendMessageA(floating, WM_SYSCOMMAND, 0xF012, 0);  // SC_MOVE with its low bits
  EXPECT_TRUE(c->is_docked());
  EXPECT_EQ(c->flags & MDI_DOCK_SIDES, MDI_DOCK_TOP);
  EXPECT_EQ(frame.top_pane, floating);
  EXPECT_EQ(frame.dock_order[0], floating);  // put first
  EXPECT_EQ(frame.dock_order[1], left);
  EXPECT_EQ(GetParent(floating), frame_window);
  EXPECT_NE(c->fake_caption, nullptr);
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_EQ(c->dock_height, 200);
  // Undocked again by the caption's request: it floats and leaves its slot.
  SetCursorPos(start.x + 400, start.y + 300);
  // The cursor and this release name the same point, start plus (400, 300) on the screen and (400,
  // 300) in the client. Again the release is queued first, so the drag can end.
  PostMessageA(frame_window, WM_LBUTTONUP, 0, at(400, 300));
  SendMessageA(floating, WM_MDI_DRAG_DOCK, 0, 0);
  EXPECT_FALSE(c->is_docked());
  EXPECT_EQ(frame.top_pane, nullptr);
  // Removal closes the gap: the left dock, pushed to the second entry by the drop, is first again.
  EXPECT_EQ(frame.dock_order[0], left);
  EXPECT_EQ(c->fake_caption, nullptr);
  EXPECT_EQ(GetParent(floating), nullptr);
  EXPECT_TRUE(GetWindowLongA(floating, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MdiDockDragTest, WithCtrlHeldOrOutsideTheClientNothingDocks) {
  HWND floating = create_window(request(FW_DOCKED_PANE, 0, 1));
  frame::get_mdi_class()->size_docks(nullptr);
  SetActiveWindow(frame_window);
  if (!GetActiveWindow()) GTEST_SKIP() << "no active window on this display";
  set_key_state(VK_LBUTTON, true);
  RECT mdi{};
  GetWindowRect(client, &mdi);
  MapWindowPoints(nullptr, frame_window, reinterpret_cast<POINT*>(&mdi), 2);
  POINT start{0, 0};
  ClientToScreen(frame_window, &start);
  SetCursorPos(start.x, start.y);
  // Ctrl goes down over the edge zone: the target goes away again.
  PostMessageA(frame_window, WM_MOUSEMOVE, MK_LBUTTON, at(mdi.left + 300, mdi.top + 10));
  // The key press is queued between the move and the release, so the edge zone has already been
  // offered when Ctrl arrives. The release is at the point that docks a window in the test above.
  PostMessageA(frame_window, WM_KEYDOWN, VK_CONTROL, 0);
  PostMessageA(frame_window, WM_LBUTTONUP, 0, at(mdi.left + 300, mdi.top + 10));
  SetCursorPos(start.x + mdi.left + 300, start.y + mdi.top + 10);
  SendMessageA(floating, WM_SYSCOMMAND, 0xF010, 0);
  EXPECT_FALSE(container_of(floating)->is_docked());
  EXPECT_EQ(frame.top_pane, nullptr);
}

// The layout a test compares: the top and bottom docks and the MDI client in
// the frame's client coordinates, and the frame record's MDI area.
struct dock_layout_s {
  // Each array holds x, y, width and height, in that order.
  int top[4], bottom[4], mdi[4], area[4];
  bool operator==(const dock_layout_s&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of the type. A
// failed comparison then prints four readable groups instead of raw bytes.
void PrintTo(const dock_layout_s& l, std::ostream* out) {
  for (const int* r : {l.top, l.bottom, l.mdi, l.area}) *out << "(" << r[0] << "," << r[1] << "," << r[2] << "," << r[3] << ")";
}

class MdiDockHideTest : public frame_fixture {
 protected:
  dock_layout_s take(HWND top, HWND bottom) {
    dock_layout_s l{};
    auto put = [&](HWND w, int* out) {
      RECT r{};
      GetWindowRect(w, &r);
      MapWindowPoints(nullptr, frame_window, reinterpret_cast<POINT*>(&r), 2);
      out[0] = r.left, out[1] = r.top, out[2] = r.right - r.left, out[3] = r.bottom - r.top;
    };
    put(top, l.top);
    put(bottom, l.bottom);
    put(client, l.mdi);
    // The area comes from the frame's record and not from a window, so a change that moves the
    // windows but forgets the record fails the comparison.
    l.area[0] = frame.area_x, l.area[1] = frame.area_y, l.area[2] = frame.area_width, l.area[3] = frame.area_height;
    return l;
  }
};

TEST_F(MdiDockHideTest, AHiddenDocksStripGoesToItsNeighboursUntilItIsShown) {
  // Order: left, top, bottom; the left dock owns the whole height.
  HWND left = create_window(request(FW_DOCKED_PANE, FW_DOCK_LEFT, 1));
  HWND top = create_window(request(FW_DOCKED_PANE, FW_DOCK_TOP, 1));
  HWND bottom = create_window(request(FW_DOCKED_PANE, FW_DOCK_BOTTOM, 1));
  mdi_mca* manager = frame::get_mdi_class();
  manager->size_docks(nullptr);
  mdi_container* c = container_of(left);
  const int s = c->dock_width;
  // With a strip of zero width the shown and hidden layouts would be equal and the checks below
  // would prove nothing.
  ASSERT_GT(s, 0);
  const dock_layout_s shown = take(top, bottom);
  ASSERT_EQ(shown.top[0], s) << "the top dock starts right of the left one";

  ASSERT_EQ(c->hide_dock(), 0);
  EXPECT_FALSE(IsWindowVisible(left));
  const dock_layout_s hidden = take(top, bottom);
  dock_layout_s expected = shown;
  // The right edges stay where they are: x drops by the strip's width and the width grows by the
  // same amount. With a strip of 150, (150, 0, 450, 80) becomes (0, 0, 600, 80).
  for (int* r : {expected.top, expected.bottom, expected.mdi, expected.area}) r[0] -= s, r[2] += s;
  EXPECT_EQ(hidden, expected) << "the docks after it and the MDI area grow over its strip";
  EXPECT_EQ(frame.left_pane, left) << "its slot stays";
  EXPECT_EQ(frame.dock_order[0], left) << "its order entry stays";
  manager->size_docks(nullptr);
  EXPECT_EQ(take(top, bottom), hidden) << "the moves agree with a whole layout";

  // The window is made visible by hand before the container's show_dock; the manager's show_dock
  // further down is called without this and must show the window itself.
  ShowWindow(left, SW_SHOWNORMAL);
  ASSERT_EQ(c->show_dock(), 0);
  EXPECT_EQ(take(top, bottom), shown) << "the strip comes back";
  // The strip must not be taken from the neighbours twice, which would move them right by another
  // strip width.
  ASSERT_EQ(c->show_dock(), 0);
  EXPECT_EQ(take(top, bottom), shown) << "a second show moves nothing";

  // The same through the MDI client manager, which lays everything out after.
  ASSERT_EQ(manager->hide_dock(left), 0);
  EXPECT_EQ(take(top, bottom), hidden);
  ASSERT_EQ(manager->show_dock(left), 0);
  EXPECT_TRUE(IsWindowVisible(left));
  EXPECT_EQ(take(top, bottom), shown);
}

}  // namespace
