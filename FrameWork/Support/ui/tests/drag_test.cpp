// The drag loop driven by messages posted before it starts; a watchdog ends
// any loop that would wait for more.
#include "FrameWork/Support/ui/drag.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

std::vector<UINT> dispatched;  // what reached the window's own procedure

LRESULT target_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER || message == WM_LBUTTONUP || message == WM_USER) dispatched.push_back(message);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// A tool that writes down each call; begin and move answers can be set.
struct recording_tool : drag {
  std::string calls;
  int begin_answer = 0;
  int move_answer = 0;
  int end_answer = 7;
  int drag_begin() override { calls += "b"; return begin_answer; }
  int drag_key() override { calls += "k"; return 0; }
  int drag_move() override {
    calls += "m";
    return move_answer;
  }
  int drag_button() override { calls += "B"; return 0; }
  int drag_timer() override { calls += "t"; return 0; }
  int drag_end() override { calls += "e"; return end_answer; }
};

// Ends a drag loop that is still running after a few seconds.
class watchdog {
 public:
  watchdog() : thread_id(GetCurrentThreadId()), worker([this] {
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(5), [this] { return stop; }))
      PostThreadMessageA(thread_id, WM_QUIT, 0, 0), fired = true;
  }) {}
  ~watchdog() {
    {
      std::lock_guard lock(m);
      stop = true;
    }
    cv.notify_all();
    worker.join();
  }
  std::atomic<bool> fired{false};

 private:
  DWORD thread_id;
  std::mutex m;
  std::condition_variable cv;
  bool stop = false;
  std::thread worker;
};

class DragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = target_proc;
      wc.lpszClassName = "drag_test_window";
      RegisterClassExA(&wc);
      registered = true;
    }
    // A 100x100 window with nothing around it: message-only, so no screen is needed.
    window = CreateWindowExA(0, "drag_test_window", "", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
    dispatched.clear();
    tool.init();
    tool.window = window;
    tool.start_point = POINT{50, 50};
  }
  void TearDown() override {
    DestroyWindow(window);
    win_testing::drop_posted_messages();
  }
  void post(UINT message, WPARAM wparam, int x, int y) { PostMessageA(window, message, wparam, MAKELPARAM(x, y)); }
  int run() {
    watchdog dog;
    int result = tool.drag_n_track();
    EXPECT_FALSE(dog.fired) << "the loop did not end by itself";
    return result;
  }
  HWND window = nullptr;
  recording_tool tool;
};

TEST_F(DragTest, APressAndReleaseWithoutMovingEndsThroughDragEnd) {
  post(WM_LBUTTONUP, 0, 50, 50);
  EXPECT_EQ(run(), 7);
  EXPECT_EQ(tool.calls, "be");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragTest, TheStartRectangleHoldsOnePixelUpAndLeft) {
  struct { int x, y; } moves[] = {{49, 49}, {50, 49}, {49, 50}, {50, 50}, {51, 50}, {50, 51}};
  for (auto& m : moves) {
    tool.init();
    tool.calls.clear();
    tool.window = window;
    tool.start_point = POINT{50, 50};
    post(WM_MOUSEMOVE, MK_LBUTTON, m.x, m.y);
    post(WM_LBUTTONUP, 0, m.x, m.y);
    run();
    bool began = (tool.drag_flags & drag::DRAGGING) != 0;
    EXPECT_EQ(began, m.x > 50 || m.y > 50) << m.x << "," << m.y;
    EXPECT_EQ(tool.calls, began ? "bme" : "be");
  }
}

TEST_F(DragTest, EndsWhenTheButtonIsNoLongerDownAndMarksPointsOutside) {
  post(WM_MOUSEMOVE, MK_LBUTTON, 150, 20);
  post(WM_MOUSEMOVE, 0, 160, 20);  // released outside the window
  EXPECT_EQ(run(), 7);
  EXPECT_EQ(tool.calls, "bme");
  EXPECT_TRUE(tool.drag_flags & drag::OUTSIDE_CLIENT);
  EXPECT_EQ(tool.current_point.x, 150);
}

TEST_F(DragTest, RightButtonDragsIgnoreTheLeftButtonUp) {
  tool.drag_flags |= drag::RIGHT_BUTTON | drag::PASS_BUTTON_UP;
  post(WM_LBUTTONUP, MK_RBUTTON, 50, 50);
  post(WM_MOUSEMOVE, MK_RBUTTON, 60, 60);
  post(WM_RBUTTONUP, 0, 60, 60);
  EXPECT_EQ(run(), 7);
  EXPECT_EQ(tool.calls, "bme");
  EXPECT_EQ(dispatched, std::vector<UINT>{WM_LBUTTONUP});  // passed on with 0x10000
}

TEST_F(DragTest, BeginAnswersSkipTheLoop) {
  tool.begin_answer = 1;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(tool.calls, "b");
  tool.calls.clear();
  tool.begin_answer = ERROR_CANCEL;
  EXPECT_EQ(run(), ERROR_CANCEL);
  EXPECT_EQ(GetCapture(), nullptr);  // an error returns without capturing
}

TEST_F(DragTest, KeysTimersAndOtherMessages) {
  post(WM_KEYDOWN, VK_SHIFT, 0, 0);
  PostMessageA(window, WM_KEYDOWN, VK_SHIFT, 1 << 30);  // auto-repeat
  post(WM_KEYDOWN, 'A', 0, 0);                           // dropped
  post(WM_KEYUP, VK_SHIFT, 0, 0);
  PostMessageA(window, WM_TIMER, 256, 0);
  PostMessageA(window, WM_TIMER, 5, 0);
  PostMessageA(window, WM_USER, 0, 0);
  post(WM_LBUTTONDOWN, MK_LBUTTON, 50, 50);
  tool.move_answer = 3;
  post(WM_MOUSEMOVE, MK_LBUTTON, 70, 70);
  post(WM_LBUTTONUP, 0, 70, 70);  // never reached: the move ended the drag
  EXPECT_EQ(run(), 3);
  EXPECT_EQ(tool.calls, "bkktBm");
  EXPECT_EQ(dispatched, (std::vector<UINT>{WM_TIMER, WM_TIMER, WM_USER}));
}

TEST_F(DragTest, QuitEndsTheDragAndIsPostedAgain) {
  PostQuitMessage(4);
  EXPECT_EQ(run(), 7);
  EXPECT_EQ(tool.calls, "be");
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 4u);
}

// A message of the loop that destroys the window ends the drag there:
// without the end operation, and with the capture released.
TEST_F(DragTest, EndsWhenItsWindowIsDestroyed) {
  post(WM_MOUSEMOVE, MK_LBUTTON, 70, 70);
  PostMessageA(window, WM_CLOSE, 0, 0);
  post(WM_MOUSEMOVE, MK_LBUTTON, 80, 80);
  EXPECT_EQ(run(), ERROR_CANCEL);
  EXPECT_EQ(tool.calls, "bm");
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetCapture(), nullptr);
}

// A capture another window took during the drag stays with that window.
LRESULT capture_taker(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_USER + 1) SetCapture(hwnd);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(DragTest, LeavesACaptureAnotherWindowTook) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = capture_taker;
  wc.lpszClassName = "drag_test_taker";
  RegisterClassExA(&wc);
  HWND taker = CreateWindowExA(0, "drag_test_taker", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  PostMessageA(taker, WM_USER + 1, 0, 0);
  post(WM_LBUTTONUP, 0, 50, 50);
  EXPECT_EQ(run(), 7);
  EXPECT_EQ(GetCapture(), taker);
  ReleaseCapture();
  DestroyWindow(taker);
}

}  // namespace
