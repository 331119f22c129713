// The window base class through its sample class: the dispatcher's answers,
// text, private messages, notifications and key forwarding to the frame.
#include "FrameWork/Support/ui/wfc.h"

#include <gtest/gtest.h>

#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// One message that reached parent_proc, with both parameters kept raw so that a test can split
// wParam into notification code and control id itself.
struct seen_message {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
// Filled by windows of both classes registered below, because they share parent_proc; hwnd tells
// which window received the message. SetUp empties it before each test.
std::vector<seen_message> parent_seen;

// Records three message kinds and then still hands everything to the default procedure, so
// recording does not change what the sender gets back.
LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_COMMAND || message == win::WM_KEYDOWN || message == WM_CONTEXTMENU)
    parent_seen.push_back({hwnd, message, wparam, lparam});
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class WfcTest : public ::testing::Test {
 protected:
  // Runs once before the first test. The same WNDCLASSEXA is registered under two names, so the
  // "#32770" windows also record through parent_proc.
  static void SetUpTestSuite() {
    wfc_example::register_class();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = parent_proc;
    wc.lpszClassName = "wfc_test_parent";
    RegisterClassExA(&wc);
    // create_window_message compares the parent's class name with this one to decide whether a new
    // window is a dialog control.
    wc.lpszClassName = "#32770";
    RegisterClassExA(&wc);
  }
  // The object pointer can be read as soon as make_child returns, because WM_CREATE is handled
  // inside CreateWindowExA and stores it in the window's user data.
  void SetUp() override {
    parent_seen.clear();
    parent = CreateWindowExA(0, "wfc_test_parent", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr, nullptr);
    window = make_child(parent, 0x0707);
    ASSERT_NE(window, nullptr);
    object = reinterpret_cast<wfc*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    ASSERT_NE(object, nullptr);
  }
  // Destroying the parent takes the child with it, and the child's WM_NCDESTROY deletes the
  // object. The application record outlives the test, so bits 0x10000 and 0x20000 are cleared
  // here.
  void TearDown() override {
    DestroyWindow(parent);
    support::app()->flags &= ~uint64_t{0x30000};
  }
  // For a WS_CHILD window the menu argument carries the control id. The upper-case class name
  // works because window class names are matched without regard to case.
  static HWND make_child(HWND under, int id, const char* text = "abcdef") {
    return CreateWindowExA(0, "WFC_EXAMPLE", text, WS_CHILD, 0, 0, 100, 50, under,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
  HWND parent = nullptr;
  HWND window = nullptr;
  wfc* object = nullptr;
};

TEST_F(WfcTest, CreationBindsTheObjectAndReadsTheWindow) {
  EXPECT_EQ(wfc::is_valid_class(object), 1);
  EXPECT_STREQ(object->derived_class_name, "wfc_example");
  EXPECT_EQ(object->derived_class_size, sizeof(wfc_example));
  EXPECT_EQ(object->hwnd, window);
  EXPECT_EQ(object->notify_window, parent);
  // The child has no border or caption, so its client area is the full 100 by 50 it was created
  // with.
  EXPECT_EQ(object->client_width, 100);
  EXPECT_EQ(object->client_height, 50);
  // Set by wfc_example::create_window; the base constructor leaves 0xFF000000.
  EXPECT_EQ(object->background_color, 0xFFFFC0u);
  EXPECT_STREQ(object->window_class_name, "wfc_example");
  EXPECT_EQ(object->class_brush, GetSysColorBrush(COLOR_BTNFACE));  // a colour index plus one
  EXPECT_EQ(object->is_dialog_control(), 0);
  EXPECT_EQ(SendMessageA(window, 2324, 0, 0), reinterpret_cast<LRESULT>(object));
}

TEST_F(WfcTest, TextGoesToThePoolOnlyOnceThereIsText) {
  EXPECT_EQ(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("")), 1);
  EXPECT_EQ(object->text_pool, nullptr);
  // With no pool the length request falls through to the default procedure, which still holds the
  // six characters given at creation.
  EXPECT_EQ(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0), 6);  // the window's own copy
  EXPECT_EQ(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef")), 1);
  ASSERT_NE(object->text_pool, nullptr);
  char buffer[10];
  // With size 5 five characters are copied and the last is overwritten by the terminator, giving
  // "abcd" and the answer 5. With size 10 all six fit and the answer is 6.
  struct { WPARAM size; LRESULT answer; const char* text; } cases[] = {{5, 5, "abcd"}, {10, 6, "abcdef"}};
  for (auto& c : cases) {
    EXPECT_EQ(SendMessageA(window, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.answer);
    EXPECT_STREQ(buffer, c.text);
  }
  // A null text gives a negative 32-bit code, which reaches the sender sign-extended to the width
  // of LRESULT; hence the two casts.
  EXPECT_EQ(SendMessageA(window, WM_SETTEXT, 0, 0), static_cast<LRESULT>(static_cast<int>(0xC6000002u)));
}

TEST_F(WfcTest, PrivateMessagesAndDefaults) {
  EXPECT_EQ(SendMessageA(window, 2355, 0, 0), reinterpret_cast<LRESULT>(parent));  // reads only
  EXPECT_EQ(object->notify_window, parent);
  EXPECT_EQ(SendMessageA(window, 2334, 0, reinterpret_cast<LPARAM>(parent)), 0x20000000);
  EXPECT_EQ(object->owner_window, parent);
  // Not handled by the base: the default procedure answers.
  EXPECT_EQ(SendMessageA(window, 2408, 0, 0), static_cast<LRESULT>(static_cast<int>(0x86000000u)));
  // WM_USER + 77 is 1101, inside the range offered to private_message, whose base version declines
  // it.
  EXPECT_EQ(SendMessageA(window, WM_USER + 77, 0, 0), 0);
  EXPECT_EQ(SendMessageA(window, WM_GETDLGCODE, 0, 0), 0);
  object->dialog_code = 4;
  EXPECT_EQ(SendMessageA(window, WM_GETDLGCODE, 0, 0), 4);
  // The default right-button-up answers 0: no WM_CONTEXTMENU follows.
  EXPECT_EQ(SendMessageA(window, WM_RBUTTONUP, 0, 0), 0);
  for (auto& m : parent_seen) EXPECT_NE(m.message, static_cast<UINT>(WM_CONTEXTMENU));
}

// wParam works in reverse: 1 only marks the window as needing paint, 0 also paints it before the
// call returns.
TEST_F(WfcTest, RepaintAtOnceOrOnlyInvalidate) {
  ShowWindow(parent, SW_SHOW);
  ShowWindow(window, SW_SHOW);
  // Uses up the paint request left by showing the window, so the next check sees only what message
  // 2472 adds.
  UpdateWindow(window);
  RECT r;
  SendMessageA(window, 2472, 1, 0);
  EXPECT_TRUE(GetUpdateRect(window, &r, FALSE));
  SendMessageA(window, 2472, 0, 0);
  EXPECT_FALSE(GetUpdateRect(window, &r, FALSE));
}

// The parent is no dialog and WS_NOTIFY_HANDLE starts off clear, so the first notification carries
// 0 in lParam; setting the flag puts the window there.
TEST_F(WfcTest, NotificationsCarryTheCodeTheIdAndSometimesTheWindow) {
  object->parent_notify(3);
  ASSERT_EQ(parent_seen.size(), 1u);
  EXPECT_EQ(HIWORD(parent_seen[0].wparam), 3);
  EXPECT_EQ(LOWORD(parent_seen[0].wparam), 0x0707);
  EXPECT_EQ(parent_seen[0].lparam, 0);
  object->state_flags |= wfc::WS_NOTIFY_HANDLE;
  object->parent_notify_with_id(9, 0x1234);
  EXPECT_EQ(parent_seen[1].wparam, (WPARAM{9} << 16) | 0x1234);
  EXPECT_EQ(parent_seen[1].lparam, reinterpret_cast<LPARAM>(window));
}

TEST_F(WfcTest, KeysGoToTheFrameExceptInDialogs) {
  HWND dialog = CreateWindowExA(0, "#32770", "", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HWND control = make_child(dialog, 5);
  auto* control_object = reinterpret_cast<wfc*>(GetWindowLongPtrA(control, GWLP_USERDATA));
  EXPECT_EQ(control_object->is_dialog_control(), 1);
  HWND frame = CreateWindowExA(0, "wfc_test_parent", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  support::app()->hwFrame = frame;
  support::app()->flags |= 0x10000;
  // The control belongs to a dialog, so the key is not sent to the frame although bit 0x10000 is
  // set.
  SendMessageA(control, win::WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(parent_seen.empty());
  SendMessageA(window, win::WM_KEYDOWN, 'B', 0);
  ASSERT_EQ(parent_seen.size(), 1u);
  EXPECT_EQ(parent_seen[0].hwnd, frame);
  EXPECT_EQ(parent_seen[0].wparam, static_cast<WPARAM>('B'));
  EXPECT_TRUE(support::app()->flags & 0x20000);
  // The character of the forwarded key: bit 0x20000 goes once the mode ends.
  support::app()->flags &= ~uint64_t{0x10000};
  // Bit 0x10000 is already clear, so this character removes 0x20000 as well and later characters
  // reach the window's own handler again.
  SendMessageA(window, win::WM_CHAR, 'b', 0);
  EXPECT_FALSE(support::app()->flags & 0x20000);
  // The record is shared by the whole process and must not keep the handle of a window about to be
  // destroyed.
  support::app()->hwFrame = nullptr;
  DestroyWindow(frame);
  DestroyWindow(dialog);
}

// A value passes when its upper half is all zeros or all ones, which covers zero-extended and
// sign-extended 32-bit numbers such as -1.
TEST(WfcPacketTest, ThirtyTwoBitParameterTests) {
  struct { WPARAM w; LPARAM l; int both; uint32_t flags; } cases[] = {
      {5, 5, 1, 0},
      {~WPARAM{0}, -1, 1, 0},
      {WPARAM{1} << 32, 5, 0, 0x1},
      {5, LPARAM{1} << 40, 0, 0x2},
      {WPARAM{1} << 32, LPARAM{1} << 40, 0, 0x1},  // lParam not tested after a failure
  };
  for (auto& c : cases) {
    // A new packet for each case, since the tests only add bits to flags and do not clear them.
    wm_packet_s packet{nullptr, 0, c.w, c.l, nullptr, 0, 0, 0};
    EXPECT_EQ(wfc::are_params_32(&packet), c.both);
    EXPECT_EQ(packet.flags, c.flags);
  }
}

}  // namespace
