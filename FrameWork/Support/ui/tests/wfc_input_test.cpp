// wfc's input, scrolling and painting through a derived class that records
// its callbacks: click series by a test clock, region enter and leave, the
// held-button loop (with a watchdog), scroll clamps, Alt+keypad characters
// and painting into the window through the shared paint buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The time that fake_clock returns. A test sets it before each press, so the gaps between clicks
// are exact and do not depend on how fast the test runs.
uint32_t fake_now = 0;
uint32_t fake_clock() { return fake_now; }

// Packs a point as mouse messages carry it, x in the low word and y in the high word: at(30, 5) is
// 0x5001E. Masking x keeps the sign bits of a negative value out of y.
LPARAM at(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }

// Records the callbacks a derived class receives.
class recording_window : public wfc {
 public:
  // Callbacks in the order they arrive, so a test can check sequence as well as presence. Clicks
  // inside a region go to clicks instead and leave no entry here.
  std::vector<std::string> calls;
  std::vector<int> clicks;
  // The result paint_client hands back; the painting test sets -1 to make a paint fail.
  int paint_answer = 0;
  int paints = 0;
  int bar_writes = 0;
  int updates = 0;
  std::vector<int> scroll_deltas;
  // The x of the reported point and whether it lay inside the rectangle given to left_button_hold.
  std::vector<std::pair<int, int>> hold_moves;

  void note(const std::string& what) { calls.push_back(what); }
  int mouse_move_out_region(int, int) override { note("out"); return 0; }
  int mouse_move_in_region(int, int, int, int, int region) override { note("in " + std::to_string(region)); return 0; }
  int mouse_move_region_change(int region) override { note("region " + std::to_string(region)); return 0; }
  int mouse_move_x_y_change(int x, int y) override { note("cell " + std::to_string(x) + "," + std::to_string(y)); return 0; }
  int mouse_leave() override { note("leave"); return 0; }
  int left_click_out_region() override { note("click out"); return 0; }
  int left_click_in_region(int count) override {
    clicks.push_back(count);
    return 0;
  }
  int left_button_up(int, int, int region) override { note("up " + std::to_string(region)); return 0; }
  int left_button_hold_move(POINT* point, int inside) override {
    hold_moves.emplace_back(point->x, inside);
    return 0;
  }
  // Notes the delta it is given, which is already clamped, then lets the base class do the real
  // move; without that call vscroll_position would stay put.
  int vertical_scroll(int delta, int code) override {
    scroll_deltas.push_back(delta);
    return wfc::vertical_scroll(delta, code);
  }
  int set_vertical_scrollbar(int all) override {
    ++bar_writes;
    return wfc::set_vertical_scrollbar(all);
  }
  // Counts without calling the base class, so the scroll cases see that a redraw was requested
  // without one being carried out here.
  int update_window(int) override {
    ++updates;
    return 0;
  }
  // Paints a small blue square over pixels 2 to 5 both ways, so 3,3 shows the client drawing and
  // 30,30 the background. The count goes up before the answer is returned, so failed paints are
  // counted too.
  int paint_client(gdi_object* gdi) override {
    ++paints;
    RECT box{2, 2, 6, 6};
    gdi->fill_rect(&box, RGB(0, 0, 255));
    return paint_answer;
  }
};

// Hands the object to test_procedure during WM_CREATE, when the window does not hold its pointer
// yet. It is set only around CreateWindowExA.
recording_window* next_object = nullptr;

// Routes messages to the object. After WM_CREATE the pointer comes from the window's user data,
// which the object's own dispatch has to fill, as nothing here stores it. Messages that arrive
// before that find null and get the default handling.
LRESULT test_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The packet carries both parameters twice, at full width and cut to 32 bits.
  wm_packet_s packet{window, message, wparam, lparam, nullptr, static_cast<uint32_t>(wparam),
                     static_cast<uint32_t>(lparam), 0};
  wfc* object = message == WM_CREATE ? next_object
                                     : reinterpret_cast<wfc*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!object) return DefWindowProcA(window, message, wparam, lparam);
  return object->message_dispatch(&packet);
}

class WfcInputTest : public ::testing::Test {
 protected:
  // The window class is registered once for the suite, before the first SetUp opens a window of
  // it.
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = test_procedure;
    wc.lpszClassName = "wfc_input_test";
    RegisterClassExA(&wc);
  }
  void SetUp() override { open(60, 40); }
  // The window and its object go before the shared paint buffer they paint through. Resetting the
  // clock keeps fake_clock from reaching later tests.
  void TearDown() override {
    close();
    wfc::set_click_clock(nullptr);
    gdi_object::release_default_paint_buffer();
  }
  // The fixture owns one window and one object, and open overwrites both pointers, so a test that
  // wants another size must call close first.
  void open(int width, int height) {
    object = new recording_window();
    next_object = object;
    window = CreateWindowExA(0, "wfc_input_test", "", 0, 0, 0, width, height, HWND_MESSAGE, nullptr, nullptr, nullptr);
    next_object = nullptr;
    ASSERT_NE(window, nullptr);
    // Checks that WM_CREATE reached the object and left its wfc pointer in the user data; later
    // messages depend on it.
    ASSERT_EQ(reinterpret_cast<wfc*>(GetWindowLongPtrA(window, GWLP_USERDATA)), object);
  }
  // The window is destroyed first, because the messages of its destruction still go to the object.
  // Leftover posted messages are then dropped so that the next test starts with an empty queue.
  void close() {
    DestroyWindow(window);
    delete object;
    win_testing::drop_posted_messages();
  }
  // Regions are numbered from 0 in the order they are added; the numbers in the expected callbacks
  // are these.
  void add_region(int left, int top, int right, int bottom) {
    wfc_mrt_entry_s entry{};
    entry.rect = RECT{left, top, right, bottom};
    ASSERT_EQ(object->mrt_add_region(&entry), 0);
  }
  // SendMessageA returns after the press has been handled, so results can be checked straight
  // away.
  void press(int x, int y) { SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y)); }
  HWND window = nullptr;
  recording_window* object = nullptr;
};

TEST_F(WfcInputTest, ClickSeriesAreCountedFromTheirFirstPress) {
  wfc::set_click_clock(&fake_clock);
  add_region(0, 0, 60, 40);
  int near = GetSystemMetrics(SM_CXDOUBLECLK);
  // One millisecond past the double-click time: with a time of 500, the second press of the last
  // case comes at 1501 and starts a new series.
  int slow = static_cast<int>(GetDoubleClickTime()) + 1;
  struct press_at {
    uint32_t time;
    int x;
  };
  // Option 0x4 turns counting on; without it each press reports 1. In the drifting case, a
  // double-click width of 4 gives presses at 10, 14, 14 and 15: the last is 1 from its predecessor
  // but 5 from the first, so it counts as 1 again.
  struct {
    uint32_t options;
    std::vector<press_at> presses;
    std::vector<int> counts;
  } cases[] = {
      {0x4, {{1000, 10}, {1100, 10}, {1200, 10}}, {1, 2, 3}},
      {0x0, {{1000, 10}, {1100, 10}, {1200, 10}}, {1, 1, 1}},
      // Drifting presses count while they stay near the first one.
      {0x4, {{1000, 10}, {1100, 10 + near}, {1200, 10 + near}, {1300, 11 + near}}, {1, 2, 3, 1}},
      {0x4, {{1000, 10}, {1000 + static_cast<uint32_t>(slow), 10}}, {1, 1}},
  };
  for (auto& k : cases) {
    object->clicks.clear();
    // Each case starts at time 1000 again, so the series left by the case before must be ended by
    // hand.
    object->click_series = 0;
    object->mouse_options = k.options;
    for (auto& p : k.presses) {
      fake_now = p.time;
      press(p.x, 5);
    }
    EXPECT_EQ(object->clicks, k.counts);
  }
  EXPECT_EQ(object->click_region, 0);
  EXPECT_EQ(object->click_region_rect.right, 60);
  EXPECT_EQ(object->click_message, static_cast<int>(WM_LBUTTONDOWN));
}

TEST_F(WfcInputTest, PressOutsideEveryRegionLeavesTheClickRecordAlone) {
  add_region(0, 0, 10, 10);
  press(5, 5);
  EXPECT_EQ(object->click_x, 5);
  press(30, 30);
  EXPECT_EQ(object->calls.back(), "click out");
  EXPECT_TRUE(object->state_flags & wfc::WS_NO_REGION);
  // The press at 30 set the no-region flag but did not replace the recorded position 5.
  EXPECT_EQ(object->click_x, 5);
  EXPECT_EQ(object->clicks.size(), 1u);
  press(5, 5);
  EXPECT_FALSE(object->state_flags & wfc::WS_NO_REGION);
  // A disabled window takes no clicks.
  object->state_flags |= wfc::WS_DISABLED_STATE;
  press(5, 5);
  // The two presses inside the region before the window was disabled are the only ones counted.
  EXPECT_EQ(object->clicks.size(), 2u);
}

TEST_F(WfcInputTest, MovesReportRegionChangesAndLeaves) {
  add_region(0, 0, 10, 10);
  add_region(10, 0, 20, 10);
  add_region(5, 5, 15, 15);  // overlaps both: the earlier ones win
  // 5,5 lies in regions 0 and 2, and 0 is reported. 12,12 lies only in region 2, and 40,30 in
  // none, which is reported as -1.
  SendMessageA(window, WM_MOUSEMOVE, 0, at(5, 5));
  SendMessageA(window, WM_MOUSEMOVE, 0, at(15, 5));
  SendMessageA(window, WM_MOUSEMOVE, 0, at(12, 12));
  SendMessageA(window, WM_MOUSEMOVE, 0, at(40, 30));
  // A region change is reported before the callback for being inside or outside. On WM_MOUSELEAVE,
  // "leave" takes the place of "out".
  std::vector<std::string> expected = {"region 0", "in 0", "region 1", "in 1", "region 2", "in 2", "region -1", "out"};
  EXPECT_EQ(object->calls, expected);
  EXPECT_EQ(object->mouse_track.hwndTrack, window);  // leave tracking armed

  object->calls.clear();
  SendMessageA(window, WM_MOUSEMOVE, 0, at(5, 5));
  SendMessageA(window, WM_MOUSELEAVE, 0, 0);
  expected = {"region 0", "in 0", "region -1", "leave"};
  EXPECT_EQ(object->calls, expected);
  EXPECT_EQ(object->mouse_x, -1);
  // Leave tracking ends when the leave message is delivered, so the record of it has to be cleared
  // too.
  EXPECT_EQ(object->mouse_track.hwndTrack, nullptr);

  // With the button held, the first move starts a drag once per press.
  object->mouse_options = 0x8;
  object->calls.clear();
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, at(5, 5));
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, at(6, 5));
  // The pointer is over region 0, yet moves with the button held report no region.
  EXPECT_TRUE(object->calls.empty());
  EXPECT_TRUE(object->state_flags & wfc::WS_DRAG_STARTED);
  SendMessageA(window, WM_LBUTTONUP, 0, at(6, 5));
  EXPECT_FALSE(object->state_flags & wfc::WS_DRAG_STARTED);
  EXPECT_EQ(object->calls.back(), "up 0");
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));  // hover refreshed at once
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
}

TEST_F(WfcInputTest, RegionTableGrowsAndResets) {
  wfc_mrt_entry_s entry{};
  POINT point{};
  EXPECT_EQ(object->mrt_find_region(&point), ERROR_EOD);
  // One-pixel regions side by side make x equal to the index. The same entry is refilled for each
  // add, so the table must copy it: had it kept the address, x 1499 would be found at index 0.
  for (int i = 0; i < 1500; ++i) {
    entry.rect = RECT{i, 0, i + 1, 1};
    entry.value = i;
    ASSERT_EQ(object->mrt_add_region(&entry), 0);
  }
  // At least, not exactly, since the table may allocate ahead.
  EXPECT_GE(object->region_block.allocated, 1500);
  point = POINT{1499, 0};
  EXPECT_EQ(object->mrt_find_region(&point), 1499);
  EXPECT_EQ(object->region_table[1499].value, 1499);
  point = POINT{1500, 0};  // right edges are outside
  EXPECT_EQ(object->mrt_find_region(&point), ERROR_EOD);
  EXPECT_EQ(object->mrt_reset(), 0);
  point = POINT{0, 0};
  EXPECT_EQ(object->mrt_find_region(&point), ERROR_EOD);
  // Starting at 7 proves that the failing lookup writes -1 and does not merely leave the outputs
  // alone.
  int cx = 7, cy = 7, region = 7;
  EXPECT_EQ(object->mouse_translate_position(0, 0, &cx, &cy, &region), ERROR_EOD);
  EXPECT_EQ(cx, -1);
  EXPECT_EQ(region, -1);
}

// Ends a held-button loop that misses its release, so the test fails instead of hanging.
void watchdog(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

TEST_F(WfcInputTest, HeldButtonLoopReportsMovesAndEndsOnRelease) {
  UINT_PTR dog = SetTimer(nullptr, 0, 5000, &watchdog);
  RECT inside{0, 0, 20, 20};
  // The messages are queued beforehand because left_button_hold runs its own loop and returns only
  // when that ends.
  PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, at(5, 5));
  PostMessageA(window, WM_RBUTTONDOWN, 0, at(5, 5));  // other mouse messages are dropped
  PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, at(30, 5));
  PostMessageA(window, WM_LBUTTONUP, 0, at(30, 5));
  object->left_button_hold(&inside);
  KillTimer(nullptr, dog);
  // A move outside the rectangle is still reported, with 0 for inside: x 5 is within 0 to 20, x 30
  // is not.
  std::vector<std::pair<int, int>> expected = {{5, 1}, {30, 0}};
  EXPECT_EQ(object->hold_moves, expected);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));  // the release goes on to the window
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(GetCapture(), nullptr);

  // A quit met in the loop ends it and stays for the loop outside.
  dog = SetTimer(nullptr, 0, 5000, &watchdog);
  PostQuitMessage(3);
  // No release is queued this time, so the quit alone must end the loop. The code 3 read
  // afterwards tells it from the watchdog's 99.
  object->left_button_hold(&inside);
  KillTimer(nullptr, dog);
  ASSERT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WfcInputTest, ScrollingIsClampedToTheRange) {
  object->vscroll_range = 100;
  object->vscroll_page = 10;
  object->vscroll_line = 3;
  object->set_vertical_scrollbar(1);
  // The highest position is range less page, 100 - 10 = 90. A line up from 1 would reach -2, so
  // the delta is cut from -3 to -1.
  struct {
    int from;
    UINT code;
    int track;
    int delta;
    int to;
    bool updated;
  } cases[] = {
      {85, SB_PAGEDOWN, 0, 5, 90, true},   // near the end: only to range - page
      {90, SB_PAGEDOWN, 0, 0, 90, false},  // at the end: nothing moves, nothing is redrawn
      {50, SB_LINEUP, 0, -3, 47, true},
      {1, SB_LINEUP, 0, -1, 0, true},
      {40, SB_TOP, 0, -40, 0, true},
      {40, SB_BOTTOM, 0, 50, 90, true},
      {40, SB_THUMBTRACK, 70, 30, 70, true},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.code);
    object->vscroll_position = k.from;
    // The position was set directly on the object, so the bar is brought into line before the
    // message. This write is counted too, hence the counters are cleared only afterwards.
    object->set_vertical_scrollbar(0);
    // The message below carries only the code, so the thumb position has to be readable from the
    // bar itself.
    if (k.code == SB_THUMBTRACK) set_scroll_track_position(window, SB_VERT, k.track);
    object->scroll_deltas.clear();
    object->bar_writes = object->updates = 0;
    EXPECT_EQ(SendMessageA(window, WM_VSCROLL, k.code, 0), 0);
    // vertical_scroll is called once even when the clamped delta is 0; only the bar write and the
    // redraw are skipped.
    ASSERT_EQ(object->scroll_deltas.size(), 1u);
    EXPECT_EQ(object->scroll_deltas[0], k.delta);
    EXPECT_EQ(object->vscroll_position, k.to);
    EXPECT_EQ(object->bar_writes, k.updated ? 1 : 0);
    EXPECT_EQ(object->updates, k.updated ? 1 : 0);
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_VERT, &info);
    EXPECT_EQ(info.nPos, k.to);
  }
  // Thumb position and end-scroll codes move nothing.
  object->scroll_deltas.clear();
  SendMessageA(window, WM_VSCROLL, SB_ENDSCROLL, 0);
  SendMessageA(window, WM_VSCROLL, SB_THUMBPOSITION, 0);
  EXPECT_TRUE(object->scroll_deltas.empty());
  // The horizontal bar works alike on its own members.
  object->hscroll_range = 50;
  object->hscroll_page = 20;
  object->hscroll_position = 25;
  object->set_horizontal_scrollbar(1);
  SendMessageA(window, WM_HSCROLL, SB_PAGEDOWN, 0);
  // A page down from 25 would reach 45, but 50 - 20 allows only 30, a move of 5.
  EXPECT_EQ(object->hscroll_position, 30);
  EXPECT_EQ(object->hscroll_offset, 5);
}

TEST_F(WfcInputTest, AltAndKeypadDigitsMakeACharacter) {
  // Calls the two keypad methods directly, without the message queue; end selects the one that
  // closes the entry and gives the answer.
  auto key = [&](WPARAM k, bool end = false) {
    wm_packet_s p{window, WM_KEYDOWN, k, 0, nullptr, static_cast<uint32_t>(k), 0, 0};
    return end ? object->process_keypad_number_end(&p) : object->process_keypad_number(&p);
  };
  // Digits 0, 6, 5 make 65. Seven digits are refused. 65536 does not fit in 16 bits and becomes 0,
  // yet it still answers 1, so the answer and not the character tells whether an entry was
  // accepted.
  struct {
    std::vector<int> keys;
    int answer;
    uint16_t character;
  } cases[] = {
      {{VK_NUMPAD0, VK_NUMPAD0 + 6, VK_NUMPAD0 + 5}, 1, 65},
      {{VK_NUMPAD0 + 1, VK_NUMPAD0 + 2, VK_NUMPAD0 + 3, VK_NUMPAD0 + 4, VK_NUMPAD0 + 5, VK_NUMPAD0 + 6, VK_NUMPAD0 + 7}, 0, 0},
      {{VK_NUMPAD0 + 6, VK_NUMPAD0 + 5, VK_NUMPAD0 + 5, VK_NUMPAD0 + 3, VK_NUMPAD0 + 6}, 1, 0},  // 65536
      {{VK_NUMPAD0 + 6, 'A', VK_NUMPAD0 + 5}, 0, 0},                                    // another key closes the entry
      {{}, 0, 0},
  };
  for (auto& k : cases) {
    EXPECT_EQ(key(VK_MENU), 1);
    for (int d : k.keys) key(static_cast<WPARAM>(d));
    EXPECT_EQ(key(VK_MENU, true), k.answer);
    EXPECT_EQ(object->keypad_char, k.character);
    // -1 means no entry is open, and it must hold after a refused entry as well as an accepted
    // one.
    EXPECT_EQ(object->keypad_position, -1);
  }
  // Digits without Alt first open nothing.
  key(VK_NUMPAD0 + 5);
  EXPECT_EQ(key(VK_MENU, true), 0);
}

TEST_F(WfcInputTest, PaintingFillsTheBackgroundAndCopiesTheBuffer) {
  object->background_mode = 2;
  object->background_color = RGB(255, 0, 0);
  SendMessageA(window, WM_PAINT, 0, 0);
  EXPECT_EQ(object->paints, 1);
  // The pixels are read from the window, so they show that the buffer was copied and not merely
  // filled.
  HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 30, 30), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 0, 255));
  EXPECT_EQ(object->paint_gdi, nullptr);

  // A gradient background from the first colour to the second.
  object->background_mode = 3;
  object->background_color_2 = RGB(0, 255, 0);
  SendMessageA(window, WM_PAINT, 0, 0);
  EXPECT_EQ(GetPixel(dc, 0, 30), RGB(255, 0, 0));
  // The gradient runs from left to right. The last column need only be nearly full green, as it
  // may stop a step short of the end colour.
  EXPECT_GT(GetGValue(GetPixel(dc, 59, 30)), 240);

  // A failing paint_client is not called again.
  object->paint_answer = -1;
  SendMessageA(window, WM_PAINT, 0, 0);
  SendMessageA(window, WM_PAINT, 0, 0);
  // One solid paint, one gradient paint and one failed paint make 3; the fourth message did not
  // reach paint_client.
  EXPECT_EQ(object->paints, 3);
  EXPECT_TRUE(object->is_paint_error());

  // A paint lockout draws nothing.
  object->state_flags &= ~wfc::WS_PAINT_ERROR;
  // The error flag has just been cleared, so only the lockout can be what stops this paint.
  object->state_flags |= wfc::WS_PAINT_LOCKOUT;
  object->background_mode = 2;
  object->background_color = RGB(0, 0, 0);
  SendMessageA(window, WM_PAINT, 0, 0);
  EXPECT_EQ(object->paints, 3);
  // The background was set to black, so a pixel that is not black shows that the fill was skipped
  // along with paint_client.
  EXPECT_NE(GetPixel(dc, 30, 30), RGB(0, 0, 0));
  ReleaseDC(window, dc);
}

TEST_F(WfcInputTest, AWindowWithNoHeightIsNeverPaintedInto) {
  // SetUp has already opened a 60 by 40 window, which must go before open replaces the pointers.
  close();
  open(60, 0);
  SendMessageA(window, WM_PAINT, 0, 0);
  EXPECT_EQ(object->paints, 0);
}

}  // namespace
