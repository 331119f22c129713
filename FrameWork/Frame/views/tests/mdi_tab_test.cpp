// The MDI tab strip on the stand-in frame: tabs by tab order and their
// cut-off in a narrow strip, hit tests, tab drags, the close box, the window
// list by name and by tab order, and activation. Mouse input is posted before
// each local loop starts; every loop runs under a watchdog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "Platform/win/menu.h"

using namespace win;
using namespace mdi_jig;

namespace {

void release_capture_watchdog(HWND, UINT, UINT_PTR, DWORD) {
  ReleaseCapture();
  EndMenu();
}

class MdiTabTest : public frame_fixture {
 protected:
  void SetUp() override {
    frame_fixture::SetUp();
    frame.flags |= 2 | FW_TOOLBARS;
    ASSERT_EQ(mdi_tab::strip().init(frame_window), 0);
    watchdog = SetTimer(nullptr, 0, 3000, release_capture_watchdog);
    mdi_tab::tab_menu_sort_by_name = 1;
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    frame_fixture::TearDown();
  }
  HWND document(const char* caption) {
    HWND window = create_window(request(FW_MDI_CHILD, 0, 1));
    SetWindowTextA(window, caption);
    return window;
  }
  mdi_tab& strip() { return mdi_tab::strip(); }
  // Gives the strip a client width (the frame's client width).
  void strip_width(int width) {
    RECT window_rect{}, client_rect{};
    GetWindowRect(frame_window, &window_rect);
    GetClientRect(frame_window, &client_rect);
    int extra = (window_rect.right - window_rect.left) - client_rect.right;
    MoveWindow(frame_window, 0, 0, width + extra, 400, TRUE);
    strip().onsize();
  }
  void repaint_now() {
    strip().update();
    UpdateWindow(strip().hwnd);
  }
  mdi_control_s* entry_of(HWND window) {
    return frame::get_mdi_class()->entry(frame::get_mdi_class()->find_entry(window));
  }
  std::vector<HWND> tab_windows() {
    std::vector<HWND> out;
    for (int n = 0; n < strip().tab_count(); n++)
      out.push_back(frame::get_mdi_class()->entry(strip().entry_at(n))->hwnd);
    return out;
  }
  static LPARAM at(int x, int y = 8) { return static_cast<LPARAM>(((y & 0xFFFF) << 16) | (x & 0xFFFF)); }
  HWND active() { return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)); }
  mditab_message_s press(int x) { return {strip().hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(x)}; }

  UINT_PTR watchdog = 0;
};

TEST_F(MdiTabTest, ANarrowStripKeepsOnlyTabsThatEndThreeClearOfTheArrow) {
  HWND a = document(""), b = document(""), c = document("");
  strip_width(100);
  EXPECT_EQ(strip().arrow_left, 54);
  EXPECT_EQ(strip().close_left, 77);
  repaint_now();
  // Highest order leftmost: c, b, a. Empty captions make tabs 23 wide:
  // c 2..25 and b 26..49 (49 + 3 <= 54); a would end at 73.
  EXPECT_EQ(tab_windows(), (std::vector<HWND>{c, b, a}));
  EXPECT_EQ(entry_of(c)->tab_left, 2);
  EXPECT_EQ(entry_of(c)->tab_right, 25);
  EXPECT_EQ(entry_of(b)->tab_left, 26);
  EXPECT_EQ(entry_of(b)->tab_right, 49);
  EXPECT_EQ(strip().cutoff_order, entry_of(b)->tab_order);
  struct row {
    int x;
    int position;
  } hits[] = {{1, -1}, {2, 0}, {25, 0}, {26, 1}, {49, 1}, {50, -1}, {60, -1}};
  for (const row& h : hits) EXPECT_EQ(strip().tab_at(h.x), h.position) << h.x;
  (void)a;
}

TEST_F(MdiTabTest, AFirstTabThatDoesNotFitLeavesTheStripEmpty) {
  document("a caption far too long for a strip of one hundred pixels");
  strip_width(100);
  repaint_now();
  EXPECT_EQ(strip().cutoff_order, 0xFFFFFFFFu);
  for (int x : {2, 10, 40}) EXPECT_EQ(strip().tab_at(x), -1);
}

TEST_F(MdiTabTest, ModifiedAndLockedTabsAreWider) {
  HWND plain = document(""), marked = document("");
  strip_width(600);
  repaint_now();
  int plain_width = entry_of(plain)->tab_right - entry_of(plain)->tab_left;
  entry_of(marked)->state = MDI_STATE_LOCKED;
  InvalidateRect(strip().hwnd, nullptr, FALSE);
  UpdateWindow(strip().hwnd);
  EXPECT_EQ(entry_of(marked)->tab_right - entry_of(marked)->tab_left, plain_width + 16);
  entry_of(marked)->state = MDI_STATE_LOCKED | MDI_STATE_MODIFIED;
  InvalidateRect(strip().hwnd, nullptr, FALSE);
  UpdateWindow(strip().hwnd);
  EXPECT_GT(entry_of(marked)->tab_right - entry_of(marked)->tab_left, plain_width + 16);  // and a "*"
}

TEST_F(MdiTabTest, ActivatingAWindowWhoseTabIsCutOffBringsItFirst) {
  HWND a = document(""), b = document(""), c = document("");
  strip_width(100);
  repaint_now();
  ASSERT_LT(entry_of(a)->tab_order, strip().cutoff_order);
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(tab_windows().front(), a);
  (void)b, (void)c;
}

TEST_F(MdiTabTest, DraggingATabExchangesOrdersAndStopsAtTheLastShownTab) {
  HWND a = document(""), b = document(""), c = document("");
  strip_width(100);
  repaint_now();
  // Drag c (first) right past b and on past the cut-off: it stops second.
  PostMessageA(strip().hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(30));
  PostMessageA(strip().hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(70));
  PostMessageA(strip().hwnd, WM_LBUTTONUP, 0, at(70));
  mditab_message_s down = press(10);
  strip().lbuttondown(&down);
  EXPECT_EQ(tab_windows(), (std::vector<HWND>{b, c, a}));
  EXPECT_GT(entry_of(b)->tab_order, entry_of(c)->tab_order);
  EXPECT_EQ(active(), c);  // released: the dragged tab's window is activated
  EXPECT_EQ(GetCapture(), nullptr);
  // And back left.
  PostMessageA(strip().hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(1));
  PostMessageA(strip().hwnd, WM_LBUTTONUP, 0, at(1));
  repaint_now();
  down = press(30);
  strip().lbuttondown(&down);
  EXPECT_EQ(tab_windows(), (std::vector<HWND>{c, b, a}));
}

TEST_F(MdiTabTest, TheCloseBoxClosesOnlyWhenReleasedInside) {
  HWND a = document("first"), b = document("second");
  strip_width(400);
  repaint_now();
  ASSERT_EQ(active(), b);
  int inside = strip().close_left + 5;
  // Pressed, moved out and released: nothing closes and the hot look ends.
  PostMessageA(strip().hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(inside - 40));
  PostMessageA(strip().hwnd, WM_LBUTTONUP, 0, at(inside - 40));
  mditab_message_s down = press(inside);
  strip().lbuttondown(&down);
  pump();
  EXPECT_TRUE(IsWindow(a) && IsWindow(b));
  EXPECT_EQ(strip().close_hot, 0);
  EXPECT_EQ(strip().close_pressed, 0);
  // Pressed and released inside: the active document closes.
  PostMessageA(strip().hwnd, WM_LBUTTONUP, 0, at(inside));
  strip().lbuttondown(&down);
  pump();
  EXPECT_FALSE(IsWindow(b));
  EXPECT_TRUE(IsWindow(a));
}

TEST_F(MdiTabTest, TheWindowListSortsByNameUntilAskedForTabOrder) {
  HWND gamma = document("gamma"), alpha = document("alpha"), beta = document("beta");
  strip_width(600);
  repaint_now();
  // By name: alpha, beta, gamma; the second item is beta.
  PostMessageA(frame_window, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(frame_window, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(frame_window, WM_KEYDOWN, VK_RETURN, 0);
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(gamma), 0);
  EXPECT_EQ(strip().drop_menu(), 0);
  EXPECT_EQ(active(), beta);
  // "Sort by Tab Order" (the fourth item) reopens the list in tab order,
  // where the first item is the highest order.
  repaint_now();
  HWND first_in_order = tab_windows().front();
  for (WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN})
    PostMessageA(frame_window, WM_KEYDOWN, key, 0);
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(alpha), 0);
  first_in_order = tab_windows().front();
  EXPECT_EQ(strip().drop_menu(), 0);
  EXPECT_EQ(mdi_tab::tab_menu_sort_by_name, 0);
  EXPECT_EQ(active(), first_in_order);
  // The choice holds: the next list is in tab order too; Escape chooses nothing.
  PostMessageA(frame_window, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(strip().drop_menu(), 0);
  EXPECT_EQ(mdi_tab::tab_menu_sort_by_name, 0);
}

TEST_F(MdiTabTest, ARightClickActivatesTheTabUnderTheMouse) {
  HWND a = document(""), b = document("");
  strip_width(400);
  repaint_now();
  ASSERT_EQ(active(), b);
  int x = entry_of(a)->tab_left + 3;
  PostMessageA(strip().hwnd, WM_RBUTTONUP, 0, at(x));
  mditab_message_s down{strip().hwnd, WM_RBUTTONDOWN, MK_RBUTTON, at(x)};
  EXPECT_EQ(strip().rbuttondown(&down), 0);  // no menu object: no menu
  EXPECT_EQ(active(), a);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MdiTabTest, HoverNamesTheTabAndMarksTheBoxesHot) {
  HWND a = document("first.txt");
  strip_width(400);
  repaint_now();
  SetActiveWindow(frame_window);
  if (!GetActiveWindow()) GTEST_SKIP() << "no active window on this display";
  struct row {
    int x;
    int tip_tab, arrow_hot, close_hot;
  } rows[] = {{entry_of(a)->tab_left + 2, 1, 0, 0},
              {strip().arrow_left + 3, 0, 1, 0},
              {strip().close_left + 3, 0, 0, 1},
              {strip().arrow_left - 5, 0, 0, 0}};
  for (const row& r : rows) {
    SetActiveWindow(frame_window);
    mditab_message_s move{strip().hwnd, WM_MOUSEMOVE, 0, at(r.x)};
    strip().mousemove(&move);
    EXPECT_EQ(strip().tip_tab, r.tip_tab) << r.x;
    EXPECT_EQ(strip().arrow_hot, r.arrow_hot) << r.x;
    EXPECT_EQ(strip().close_hot, r.close_hot) << r.x;
  }
  mditab_message_s move{strip().hwnd, WM_MOUSEMOVE, 0, at(entry_of(a)->tab_left + 2)};
  strip().mousemove(&move);
  mditab_message_s leave{strip().hwnd, WM_MOUSELEAVE, 0, 0};
  strip().mouseleave(&leave);
  EXPECT_EQ(strip().tip_tab, 0);
  EXPECT_EQ(strip().tme.dwFlags, 0u);
}

}  // namespace
