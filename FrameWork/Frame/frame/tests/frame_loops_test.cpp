// The loops, the modeless table and view creation, on a frame made by the
// library; every loop runs under a watchdog, driven by posted messages.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "Platform/win/mdi.h"

namespace {

using frame_jig::FrameTest;
using namespace win;

// Registration, request() and the direct CreateWindowExA call share this name, and the
// late-request test searches for a stray view by it.
constexpr const char* VIEW_CLASS = "frame_test_view";

// The list outlives each test. SetUp empties it, and tests that compare it exactly empty it again
// once their frame is made.
std::vector<int>& commands() {
  static std::vector<int> list;
  return list;
}

// Only the low word, the command id, is kept; a notification code in the high word is dropped.
LRESULT record_command(fw_message_s* m) {
  commands().push_back(LOWORD(m->wparam));
  return 0;
}

// The class stays registered for the whole process and a second registration of the same name
// would fail, so the flag lets only the first call through. DefWindowProcA answers WM_CLOSE by
// destroying the window, which the closing test relies on.
void register_view_class() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = VIEW_CLASS;
  RegisterClassExA(&wc);
}

class LoopTest : public FrameTest {
 protected:
  // The modeless table belongs to the process, not to the frame. Deleting entry 0 moves the next
  // one down, so the loop ends when slot 0 is null.
  void SetUp() override {
    FrameTest::SetUp();
    register_view_class();
    commands().clear();
    while (frame::modeless_window(0)) frame::delete_handle_from_dispatch_loop(frame::modeless_window(0));
  }
  // The made-up handles must leave the table before the base class destroys the frame and pumps
  // messages.
  void TearDown() override {
    while (frame::modeless_window(0)) frame::delete_handle_from_dispatch_loop(frame::modeless_window(0));
    FrameTest::TearDown();
  }
  // Each call wipes and returns the same static request. A pointer from an earlier call then shows
  // the new request, so a test must copy out the window handle before it asks for another.
  fw_create_window_s* request(int kind, int32_t flags) {
    static fw_create_window_s r;
    std::memset(&r, 0, sizeof r);
    r.kind = kind;
    r.flags = flags;
    r.frame = &description;
    std::strcpy(r.class_name, VIEW_CLASS);
    std::strcpy(r.views[0].class_name, VIEW_CLASS);
    return &r;
  }
};

// These handles are only stored and compared. The offset keeps fake(0) from being null, which is
// how the table reports an empty slot; fake(5) is 0x10005.
HWND fake(int n) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10000 + n)); }

TEST_F(LoopTest, ModelessTable) {
  EXPECT_EQ(frame::add_handle_to_dispatch_loop(fake(1)), 0);
  // A duplicate is refused and takes no second slot, which the null in slot 1 confirms.
  EXPECT_EQ(frame::add_handle_to_dispatch_loop(fake(1)), static_cast<int>(0xC8000000u));
  EXPECT_EQ(frame::modeless_window(1), nullptr);
  EXPECT_EQ(frame::delete_handle_from_dispatch_loop(fake(1)), 0);
  EXPECT_EQ(frame::modeless_window(0), nullptr);
  EXPECT_EQ(frame::delete_handle_from_dispatch_loop(fake(1)), static_cast<int>(0x81000000u));
  // The table is empty here, so fake(i) lands in slot i and the last add fills the table.
  for (int i = 0; i < FW_MODELESS_COUNT; i++) ASSERT_EQ(frame::add_handle_to_dispatch_loop(fake(i)), 0);
  EXPECT_EQ(frame::add_handle_to_dispatch_loop(fake(99)), static_cast<int>(0x83000000u));
  // A full table that does not hold the window.
  EXPECT_EQ(frame::delete_handle_from_dispatch_loop(fake(99)), 0);
  // Deleting from the middle closes the gap.
  EXPECT_EQ(frame::delete_handle_from_dispatch_loop(fake(10)), 0);
  // fake(11) moves from slot 11 to slot 10, every later entry moves down one as well, and the last
  // slot becomes free.
  EXPECT_EQ(frame::modeless_window(10), fake(11));
  EXPECT_EQ(frame::modeless_window(FW_MODELESS_COUNT - 1), nullptr);
}

// The window travels in lparam, and the table's result comes back as the answer of the message.
TEST_F(LoopTest, ModelessMessagesReachTheFrame) {
  HWND window = make_frame(1);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageA(window, FWM_ADD_MODELESS, 0, reinterpret_cast<LPARAM>(fake(5))), 0);
  // The code passes through int32_t so that it widens to 64 bits as a negative number, as the
  // procedure's answer does; a direct cast from unsigned would compare unequal.
  EXPECT_EQ(SendMessageA(window, FWM_ADD_MODELESS, 0, reinterpret_cast<LPARAM>(fake(5))),
            static_cast<LRESULT>(static_cast<int32_t>(0xC8000000u)));
  EXPECT_EQ(SendMessageA(window, FWM_DELETE_MODELESS, 0, reinterpret_cast<LPARAM>(fake(5))), 0);
}

// With lparam 0 the loop dispatches 10150 and stops at the exit command without taking it; with
// lparam 1 the settle loop dispatches that one too.
TEST_F(LoopTest, YieldDispatchesStatusCommandsAndStopsAtOthers) {
  description.command_callback = record_command;
  HWND window = make_frame(1);
  ASSERT_NE(window, nullptr);
  frame_jig::pump();
  commands().clear();
  frame_jig::watchdog guard;
  // The order matters: with the exit command first, the loop would stop before it reached 10150.
  PostMessageA(window, WM_COMMAND, 10150, 0);
  PostMessageA(window, WM_COMMAND, FW_COMMAND_EXIT, 0);
  EXPECT_EQ(SendMessageA(window, FWM_YIELD, 0, 0), 0);
  EXPECT_EQ(commands(), std::vector<int>{10150});
  MSG msg;
  // PM_NOREMOVE leaves the exit command queued for the settle loop further down.
  ASSERT_TRUE(PeekMessageA(&msg, window, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), FW_COMMAND_EXIT);
  // A lock left set would make the next yield return without dispatching.
  EXPECT_EQ(support::app()->yield_lock, 0u);
  // The settle loop takes everything.
  EXPECT_EQ(SendMessageA(window, FWM_YIELD, 0, 1), 0);
  EXPECT_EQ(commands(), (std::vector<int>{10150, FW_COMMAND_EXIT}));
}

TEST_F(LoopTest, ANestedYieldReturnsAtOnce) {
  description.command_callback = record_command;
  HWND window = make_frame(1);
  frame_jig::pump();
  commands().clear();
  PostMessageA(window, WM_COMMAND, 10150, 0);
  // Setting the lock by hand stands in for a yield already running further up the stack. Both
  // loops must then answer 0 and dispatch nothing.
  support::app()->yield_lock = 1;
  EXPECT_EQ(frame::yield_dispatch_loop(&description), 0);
  EXPECT_EQ(frame::yield_settle_loop(&description), 0);
  EXPECT_TRUE(commands().empty());
  support::app()->yield_lock = 0;
  // The plain pump does not look at the lock. That the command arrives now shows the yields left
  // it in the queue and did not drop it.
  frame_jig::pump();
  EXPECT_EQ(commands(), std::vector<int>{10150});
}

TEST_F(LoopTest, MainLoopRunsUntilTheFrameIsDestroyed) {
  description.command_callback = record_command;
  HWND window = make_frame(1);
  // The guard must exist before the loop starts to wait. If the close did not end the loop, the
  // timer would post a quit after 5000 ms and fail the test, where otherwise it would hang.
  frame_jig::watchdog guard;
  // Posted messages keep their order, so the command is handled while the frame still exists.
  PostMessageA(window, WM_COMMAND, 12345, 0);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(frame::windows_message_dispatch_loop(&description), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_NE(std::find(commands().begin(), commands().end(), 12345), commands().end());
  EXPECT_TRUE(support::app()->flags & APP_FLAG_NON_CLIENT_DESTROYED);
  EXPECT_EQ(support::app()->hwFrame, nullptr);
  // The loop no longer holds the description, which goes with the test.
  EXPECT_EQ(frame_detail::loop_description(), nullptr);
}

// A zeroed request is not valid until create_windows_cs_init stamps it. One changed character of
// the tag is enough to make it invalid again, and a null request is answered 0 as well.
TEST_F(LoopTest, RequestsAreStampedAndChecked) {
  fw_create_window_s r{};
  EXPECT_EQ(frame::is_valid_create_window_control(&r), 0);
  frame::create_windows_cs_init(&r);
  EXPECT_EQ(frame::is_valid_create_window_control(&r), 1);
  r.tag[0] = 'g';
  EXPECT_EQ(frame::is_valid_create_window_control(&r), 0);
  EXPECT_EQ(frame::is_valid_create_window_control(nullptr), 0);
}

TEST_F(LoopTest, SingleViewOnlyOnce) {
  HWND window = make_frame(0 | FW_STATUS_BAR);
  ASSERT_NE(window, nullptr);
  fw_create_window_s* r = request(FW_SINGLE_VIEW, FW_BOTH_SCROLL_BARS);
  ASSERT_EQ(frame::create_window(r), 0);
  ASSERT_NE(r->window, nullptr);
  EXPECT_EQ(support::app()->hwMDIClient, r->window);
  EXPECT_EQ(description.active_view, r->window);
  EXPECT_TRUE(GetWindowLongA(r->window, GWL_STYLE) & WS_VSCROLL);
  RECT placed{};
  GetWindowRect(r->window, &placed);
  // GetWindowRect measures the whole window with its scroll bars, so the view's outer height has
  // to fill the area the frame leaves free.
  EXPECT_EQ(placed.bottom - placed.top, description.area_height);
  // From here r and again point to the same record, so all checks of the first view had to come
  // before.
  fw_create_window_s* again = request(FW_SINGLE_VIEW, 0);
  EXPECT_EQ(frame::create_window(again), static_cast<int>(0xC8000000u));
  // Kinds a single-view frame cannot make, and unknown kinds.
  fw_create_window_s* child = request(FW_MDI_CHILD, 0);
  EXPECT_EQ(frame::create_window(child), static_cast<int>(0xC8000000u));
  fw_create_window_s* strange = request(7, 0);
  EXPECT_EQ(frame::create_window(strange), static_cast<int>(0xC8000000u));
}

// Creating a window must leave the current function id and its parameters as they were. The
// parameters are compared as pointers, so an equal copy would not pass.
TEST_F(LoopTest, CreationKeepsTheRunningFunction) {
  HWND window = make_frame(0);
  ASSERT_NE(window, nullptr);
  char parameters[] = "Silent: true";
  support::app()->c_m_id = 11302;
  support::app()->c_function_params = parameters;
  fw_create_window_s* r = request(FW_SINGLE_VIEW, 0);
  ASSERT_EQ(frame::create_window(r), 0);
  EXPECT_EQ(support::app()->c_m_id, 11302u);
  EXPECT_EQ(support::app()->c_function_params, parameters);
  // The array ends with the test body, but TearDown destroys the frame afterwards with the record
  // still in use, so the pointer must not stay behind.
  support::app()->c_function_params = nullptr;
}

TEST_F(LoopTest, SingleViewClosesOnlyWhenItAgrees) {
  HWND window = make_frame(0);
  fw_create_window_s* r = request(FW_SINGLE_VIEW, 0);
  ASSERT_EQ(frame::create_window(r), 0);
  HWND view = r->window;
  // This child has the view's class and parent but is not the frame's view. Its refusal shows that
  // close_window goes by the handle, not by the class.
  HWND other = CreateWindowExA(0, VIEW_CLASS, "", WS_CHILD, 0, 0, 5, 5, window, nullptr, nullptr, nullptr);
  EXPECT_EQ(frame::close_window(other, 0), static_cast<int>(0xC8000000u));
  // The default procedure destroys the view and answers 0.
  EXPECT_EQ(frame::close_window(view, 0), 0);
  EXPECT_EQ(description.mdi_client, nullptr);
  EXPECT_EQ(support::app()->hwMDIClient, nullptr);
  EXPECT_EQ(description.active_view, nullptr);
}

TEST_F(LoopTest, MdiChildrenAndDockedPanes) {
  HWND window = make_frame(1 | FW_STATUS_BAR);
  ASSERT_NE(window, nullptr);
  // Each docked pane shrinks the area, so the starting values are kept for the sums below.
  int area_y = description.area_y, area_height = description.area_height;
  fw_create_window_s* child = request(FW_MDI_CHILD, 0);
  child->x = 5, child->y = 6, child->width = 300, child->height = 200;
  ASSERT_EQ(frame::create_window(child), 0);
  ASSERT_NE(child->window, nullptr);
  EXPECT_EQ(GetParent(child->window), description.mdi_client);
  RECT r{};
  GetWindowRect(child->window, &r);
  EXPECT_EQ(r.right - r.left, 300);
  // A top pane, then another top request: it goes to the bottom.
  fw_create_window_s* top = request(FW_DOCKED_PANE, FW_DOCK_TOP);
  ASSERT_EQ(frame::create_window(top), 0);
  // The next request() clears the shared record, and this handle is still needed to check the dock
  // order.
  HWND top_pane = top->window;
  ASSERT_NE(top_pane, nullptr);
  EXPECT_EQ(description.top_pane, top_pane);
  EXPECT_EQ(GetParent(top_pane), window);
  EXPECT_FALSE(GetWindowLongA(top_pane, GWL_STYLE) & WS_POPUP);
  EXPECT_TRUE(GetWindowLongA(top_pane, GWL_STYLE) & WS_CHILD);
  // The top pane pushes the area down by its thickness. The bottom pane leaves area_y alone and
  // only takes height, so the two together cost 2 * FW_DOCK_ACROSS.
  EXPECT_EQ(description.area_y, area_y + FW_DOCK_ACROSS);
  fw_create_window_s* second = request(FW_DOCKED_PANE, FW_DOCK_TOP);
  ASSERT_EQ(frame::create_window(second), 0);
  EXPECT_EQ(description.bottom_pane, second->window);
  EXPECT_EQ(description.top_pane, top_pane);
  EXPECT_EQ(description.area_height, area_height - 2 * FW_DOCK_ACROSS);
  EXPECT_EQ(description.dock_order[0], top_pane);
  EXPECT_EQ(description.dock_order[1], second->window);
  GetWindowRect(second->window, &r);
  RECT frame_client{};
  GetClientRect(window, &frame_client);
  POINT corner{r.left, r.top};
  // GetWindowRect gives screen coordinates while the area is kept in the frame's client
  // coordinates, so the corner is converted before they are compared.
  ScreenToClient(window, &corner);
  EXPECT_EQ(corner.y, area_y + area_height - FW_DOCK_ACROSS);
  // A pane without a side is refused.
  fw_create_window_s* none = request(FW_DOCKED_PANE, 0);
  EXPECT_EQ(frame::create_window(none), static_cast<int>(0xC8000000u));
}

// ---- From another thread ----

TEST_F(LoopTest, AWorkerGetsItsWindowThroughTheFrame) {
  HWND window = make_frame(0);
  ASSERT_NE(window, nullptr);
  static fw_create_window_s worker_request;
  std::memset(&worker_request, 0, sizeof worker_request);
  worker_request.kind = FW_SINGLE_VIEW;
  worker_request.frame = &description;
  std::strcpy(worker_request.class_name, VIEW_CLASS);
  std::atomic<int> result{1};
  // The id is taken here, on the interface thread, because inside the worker the same call would
  // name the worker.
  DWORD ui = GetCurrentThreadId();
  std::thread worker([&] {
    result = frame::create_window(&worker_request);
    // The quit makes GetMessageA return 0 and ends the loop below once the request has been
    // answered.
    PostThreadMessageA(ui, WM_QUIT, 0, 0);
  });
  {
    // The worker's window is made through messages this thread dispatches, so the loop has to run
    // before the join; joining first would block the very thread the worker waits for.
    frame_jig::watchdog guard(8000);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  }
  worker.join();
  EXPECT_EQ(result.load(), 0);
  ASSERT_NE(worker_request.window, nullptr);
  EXPECT_EQ(GetParent(worker_request.window), window);
  EXPECT_EQ(support::app()->hwMDIClient, worker_request.window);
}

TEST_F(LoopTest, AWorkerTimesOutWhileTheInterfaceIsBlockedAndTheLateRequestIsHarmless) {
  HWND window = make_frame(0);
  ASSERT_NE(window, nullptr);
  std::atomic<int> result{1};
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    // The request lives on the worker's stack and is gone when the
    // interface thread reaches the message.
    fw_create_window_s request{};
    request.kind = FW_SINGLE_VIEW;
    request.frame = &description;
    std::strcpy(request.class_name, VIEW_CLASS);
    result = frame::create_window(&request);
    // The bytes are overwritten so that a late read of the dead request would meet junk and not a
    // request that still looks valid.
    std::memset(&request, 0xEE, sizeof request);
    returned = true;
  });
  auto start = std::chrono::steady_clock::now();
  // Sleeping without dispatching keeps the interface thread blocked on purpose. The 8 seconds only
  // bound the wait for the worker's own timeout.
  while (!returned && std::chrono::steady_clock::now() - start < std::chrono::seconds(8))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  worker.join();
  EXPECT_EQ(result.load(), static_cast<int>(0x8B000000u));
  // The interface thread now meets the late request.
  frame_jig::pump();
  // Neither the record nor the frame's children may show a view made from the late message.
  EXPECT_EQ(support::app()->hwMDIClient, nullptr);
  EXPECT_EQ(FindWindowExA(window, nullptr, VIEW_CLASS, nullptr), nullptr);
}

}  // namespace
