// The popup operations of the view: the library's own menus presented at
// the caller's point, each loop driven by keys posted before it and ended by
// a watchdog; without the application's menu object the tracking forms
// refuse.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Showing a menu does not return until the menu closes. If the posted keys fail to close it, this
// ends the loop and the test fails instead of hanging.
void end_menu_watchdog(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// The frame gets the commands the tracked menus send.
std::vector<WPARAM> frame_commands;
LRESULT command_frame_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) frame_commands.push_back(wparam);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Leaves every item as the menu resource has it.
class resource_menus : public menu_support {
 public:
  int set_menu_state(HMENU) override { return 0; }
};

// A menu that returns its choice answers this bit together with the command number, while the
// tracked forms answer 0 and send the number to the frame.
constexpr int CHOSEN = 0x20000000;
constexpr int NOTHING_CHOSEN = static_cast<int>(0xA2000000u);

class VicPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy is taken before the frame and menu pointers are replaced, since both point to
    // things that end with the test.
    saved = *support::app();
    platform::ui_set_quiet(true);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = command_frame_proc;
    wc.lpszClassName = "vic_popup_test_frame";
    RegisterClassExA(&wc);
    frame = CreateWindowExA(0, "vic_popup_test_frame", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr, nullptr);
    support::app()->hwFrame = frame;
    support::app()->menu = &menu;
    // A timer without a window gets its id from the system, so the returned value is needed to
    // stop it. The 3000 milliseconds cover the whole test, not each menu.
    watchdog = SetTimer(nullptr, 0, 3000, end_menu_watchdog);
    frame_commands.clear();
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    DestroyWindow(frame);
    // Keys that no menu took must not be left for the next test's first menu.
    win_testing::drop_posted_messages();
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }
  // The keys have to be in the queue before the menu is opened, because the call then blocks and
  // its loop takes them from there.
  void keys(std::initializer_list<WPARAM> list) {
    for (WPARAM key : list) PostMessageA(frame, WM_KEYDOWN, key, 0);
  }
  dll_control_s saved;
  resource_menus menu;
  HWND frame = nullptr;
  UINT_PTR watchdog = 0;
  POINT at{40, 40};
  vic view;
};

TEST_F(VicPopupTest, PasteFindAndImportPresentTheLibrarysMenus) {
  keys({VK_DOWN, VK_RETURN});
  // One step down selects the first item, which has the same number as the function that shows the
  // menu. The direct call below shows that menu too, and two steps reach 11044.
  EXPECT_EQ(view.menu_function_dispatch(11042, &at, 0, 0), CHOSEN | 11042);
  keys({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(view.edit_clipboard_paste_popup(&at), CHOSEN | 11044);
  keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(view.menu_function_dispatch(11018, &at, 0, 0), CHOSEN | 11089);
  // The tracked forms send the choice to the frame.
  keys({VK_DOWN, VK_RETURN});
  EXPECT_EQ(view.menu_function_dispatch(11019, &at, 0, 0), 0);
  keys({VK_DOWN, VK_RETURN});
  EXPECT_EQ(view.menu_function_dispatch(11231, &at, 0, 0), 0);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  // The calls themselves answered 0, so the choices are visible only here, in the order the menus
  // were shown, after the queue is emptied.
  EXPECT_EQ(frame_commands, (std::vector<WPARAM>{11018, 11232}));
  keys({VK_ESCAPE});
  // Esc gives a code of its own, so a menu that was left is told apart from a tracked form's 0.
  EXPECT_EQ(view.menu_function_dispatch(11042, &at, 0, 0), NOTHING_CHOSEN);
}

TEST_F(VicPopupTest, TheScriptMenusAreFoundByTheirNumber) {
  for (int id : {16421, 16430}) {
    SCOPED_TRACE(id);
    // Each menu uses up its key, so one is posted for every pass. With Esc the answer does not
    // depend on the items in the menu.
    keys({VK_ESCAPE});
    EXPECT_EQ(view.menu_function_dispatch(id, &at, 0, 0), NOTHING_CHOSEN);
  }
}

TEST_F(VicPopupTest, TrackingWithoutTheApplicationsMenuObjectRefuses) {
  // No keys are posted in this test, as the refusal has to come before a menu loop starts.
  support::app()->menu = nullptr;
  EXPECT_EQ(view.edit_find_popup(&at), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(view.file_import_popup(&at), ERROR_FUNCTION_NOT_SUPPORTED);
}

}  // namespace
