// Per-thread queues: posting and retrieval with filters, WM_QUIT, WM_PAINT,
// sends across threads (served while the receiver pumps or waits), timers,
// focus and capture.
#include "Platform/win/message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "Platform/message_bus.h"
#include "Platform/win/input.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

std::vector<MSG> seen;  // messages the plain window's procedure received

LRESULT plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= WM_USER || message == WM_PAINT || message == WM_TIMER || message == WM_SETFOCUS ||
      message == WM_KILLFOCUS || message == WM_CAPTURECHANGED)
    seen.push_back(MSG{hwnd, message, wparam, lparam, 0, {}});
  if (message == WM_USER + 1) return static_cast<LRESULT>(wparam * 2);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Answers WM_USER + 2 by sending WM_USER + 1 back to the window in lParam,
// which lives on another thread: both threads are then inside a send.
LRESULT echo_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_USER + 1) return static_cast<LRESULT>(wparam + 1000);
  if (message == WM_USER + 2) return SendMessageA(reinterpret_cast<HWND>(lparam), WM_USER + 1, wparam, 0) + 1;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void register_classes() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = plain_proc;
  wc.lpszClassName = "plain_queue_window";
  RegisterClassExA(&wc);
  wc.lpfnWndProc = echo_proc;
  wc.lpszClassName = "echo_window";
  RegisterClassExA(&wc);
}

HWND message_window(const char* cls = "plain_queue_window") {
  register_classes();
  return CreateWindowExA(0, cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Drains everything pending so that one test leaves nothing for the next.
void drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_QUIT) DispatchMessageA(&msg);
}

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    window = message_window();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    drain();
  }
  HWND window = nullptr;
};

TEST_F(QueueTest, PostedMessagesKeepTheirOrderAndFilters) {
  HWND other = message_window();
  PostMessageA(window, WM_USER + 10, 1, 0);
  PostMessageA(other, WM_USER + 11, 2, 0);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 12, 3, 0);
  PostMessageA(window, WM_USER + 13, 4, 0);
  MSG msg;
  // The window filter, a range filter, the thread filter (-1), then the rest.
  ASSERT_TRUE(PeekMessageA(&msg, other, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 11u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 13, WM_USER + 13, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 4u);
  ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 12u);
  EXPECT_EQ(msg.hwnd, nullptr);
  std::vector<UINT> rest;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) rest.push_back(msg.message);
  EXPECT_EQ(rest, (std::vector<UINT>{WM_USER + 10, WM_USER + 13}));
  EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x12345), 0, 0), -1);
  DestroyWindow(other);
  // Messages posted to a window, and to its children, go with it when it
  // is destroyed: a loop that takes all the thread's messages never sees
  // them. Those of other windows stay.
  HWND gone = message_window();
  HWND child = CreateWindowExA(0, "plain_queue_window", "", WS_CHILD, 0, 0, 0, 0, gone, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  PostMessageA(gone, WM_LBUTTONUP, 0, 0);
  PostMessageA(window, WM_USER + 21, 0, 0);
  PostMessageA(child, WM_MOUSEMOVE, 0, 0);
  DestroyWindow(gone);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(msg.message, WM_USER + 21u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  // One posted to it after that is refused.
  EXPECT_FALSE(PostMessageA(gone, WM_USER + 20, 0, 0));
}

TEST_F(QueueTest, QuitComesAfterThePostedMessages) {
  PostQuitMessage(7);
  PostMessageA(window, WM_USER + 3, 0, 0);
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_USER + 3u);
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, PaintIsMadeOnlyForVisibleWindowsAndOnlyOnce) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HWND top = CreateWindowExA(0, "plain_queue_window", "", 0, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  MSG msg;
  InvalidateRect(top, nullptr, TRUE);
  EXPECT_FALSE(PeekMessageA(&msg, top, 0, 0, PM_REMOVE));  // hidden: no WM_PAINT
  ShowWindow(top, SW_SHOW);
  PostMessageA(top, WM_USER + 4, 0, 0);
  ASSERT_TRUE(PeekMessageA(&msg, top, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 4u);  // posted messages come before WM_PAINT
  ASSERT_TRUE(PeekMessageA(&msg, top, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageA(&msg);
  EXPECT_FALSE(PeekMessageA(&msg, top, 0, 0, PM_REMOVE));
  DestroyWindow(top);
}

// The tests' drain that dispatches nothing ends with a window waiting for
// its paint, the paint still waiting for it.
TEST_F(QueueTest, DroppingPostedMessagesLeavesAWaitingPaint) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HWND top = CreateWindowExA(0, "plain_queue_window", "", 0, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(top, SW_SHOW);
  InvalidateRect(top, nullptr, TRUE);
  PostMessageA(top, WM_USER + 5, 0, 0);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 6, 0, 0);
  std::vector<UINT> taken;
  for (const MSG& msg : win_testing::take_posted_messages()) taken.push_back(msg.message);
  EXPECT_EQ(taken, (std::vector<UINT>{WM_USER + 5, WM_USER + 6}));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageA(&msg);
  DestroyWindow(top);
}

TEST_F(QueueTest, SendsAcrossThreadsAreServedWhileTheReceiverPumps) {
  std::promise<HWND> made;
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    HWND echo = message_window("echo_window");
    made.set_value(echo);
    MSG msg;
    while (!stop) {
      if (MsgWaitForMessages(20) == 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    }
    DestroyWindow(echo);
  });
  HWND echo = made.get_future().get();
  EXPECT_NE(GetWindowThreadProcessId(echo, nullptr), GetCurrentThreadId());
  EXPECT_EQ(SendMessageA(echo, WM_USER + 1, 5, 0), 1005);
  // The worker sends back to this thread's window while this thread waits
  // in its own send: the nested send is served, nothing locks up.
  EXPECT_EQ(SendMessageA(echo, WM_USER + 2, 21, reinterpret_cast<LPARAM>(window)), 43);
  stop = true;
  worker.join();
  EXPECT_FALSE(IsWindow(echo));
}

TEST_F(QueueTest, SendsToAThreadThatEndsOrNeverPumpsDoNotHang) {
  std::promise<HWND> made;
  std::promise<void> may_end;
  std::thread worker([&] {
    made.set_value(message_window("echo_window"));
    may_end.get_future().wait();  // never pumps, then ends: its windows go
  });
  HWND echo = made.get_future().get();
  uintptr_t result = 99;
  SetLastError(0);
  EXPECT_EQ(SendMessageTimeoutA(echo, WM_USER + 1, 1, 0, SMTO_NORMAL, 50, &result), 0);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  auto pending = std::async(std::launch::async, [&] { return SendMessageA(echo, WM_USER + 1, 1, 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  may_end.set_value();
  worker.join();
  ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(pending.get(), 0);
  EXPECT_FALSE(IsWindow(echo));
}

TEST_F(QueueTest, TimersArriveThroughTheQueueUntilKilled) {
  EXPECT_EQ(SetTimer(window, 42, 10, nullptr), 42u);
  MSG msg;
  int timers = 0;
  auto start = std::chrono::steady_clock::now();
  while (timers < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    DispatchMessageA(&msg);
    if (msg.message == WM_TIMER && msg.wParam == 42) ++timers;
  }
  EXPECT_EQ(timers, 3);
  EXPECT_TRUE(KillTimer(window, 42));
  EXPECT_FALSE(KillTimer(window, 42));
  EXPECT_EQ(MsgWaitForMessages(40), WAIT_TIMEOUT);

  static int calls = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  ASSERT_NE(id, 0u);
  while (calls == 0 && GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  EXPECT_TRUE(KillTimer(nullptr, id));
  // A window's timers end with it.
  SetTimer(window, 1, 10, nullptr);
  DestroyWindow(window);
  window = message_window();
  EXPECT_EQ(MsgWaitForMessages(40), WAIT_TIMEOUT);
}

TEST_F(QueueTest, FocusAndCaptureTellBothWindows) {
  HWND other = message_window();
  SetFocus(window);
  seen.clear();
  EXPECT_EQ(SetFocus(other), window);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(seen[0].hwnd, window);
  EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(GetFocus(), other);
  DestroyWindow(other);
  EXPECT_EQ(GetFocus(), nullptr);  // focus goes with a destroyed window

  SetCapture(window);
  EXPECT_EQ(GetCapture(), window);
  seen.clear();
  ReleaseCapture();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_CAPTURECHANGED));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(KeyStateTest, TrackedKeysAndToggles) {
  EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT), 0);
  set_key_state(VK_LSHIFT, true);
  EXPECT_LT(GetAsyncKeyState(VK_LSHIFT), 0);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);  // the plain modifier follows
  set_key_state(VK_LSHIFT, false);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  int before = GetKeyState(0x14) & 1;  // caps lock toggles on each press
  set_key_state(0x14, true);
  set_key_state(0x14, false);
  EXPECT_NE(GetKeyState(0x14) & 1, before);
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(4096), 0);
}

}  // namespace

namespace {

LRESULT bus_handler(HWND, UINT, WPARAM, LPARAM, bool) { return 5; }

TEST_F(QueueTest, TheMessageBusReachesLiveWindowsAndTheHandlerOtherwise) {
  platform::message_handler before = platform::set_message_handler(bus_handler);
  EXPECT_EQ(platform::send_message(window, WM_USER + 1, 8, 0), 16);  // the window answers
  EXPECT_EQ(platform::send_message(reinterpret_cast<HWND>(0x1234), WM_USER + 1, 8, 0), 5);
  EXPECT_TRUE(platform::post_message(window, WM_USER + 5, 0, 0));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 5u);
  platform::set_message_handler(before);
}

}  // namespace
