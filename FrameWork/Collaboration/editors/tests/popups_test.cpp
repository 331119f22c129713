// The three pop-up menus of the collaboration commands, worked by keys
// posted to a frame of the test's own before each menu opens (a watchdog
// ends a menu that the keys leave open): each answers its chosen function,
// or the cancel code after Escape.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/win/menu.h"

using namespace editor_testing;

namespace {

// Timer callback of the watchdog. Ending the active menu makes the blocked popup call return, so a
// wrong key sequence fails a comparison and does not hang the run.
void end_menu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// Each test gets its own frame in the application record, since the popups are given only a point
// and take their owner window from there.
class Popups : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The window class stays registered for the life of the process and a second registration
    // would fail, so a static initialiser does it once for all tests of the fixture.
    static const bool registered = [] {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "collab_popups_frame";
      return RegisterClassExA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    saved_frame = support::app()->hwFrame;
    // A message-only window is never shown but has a message queue behind it, which is all that
    // posted keys need.
    frame = CreateWindowExA(0, "collab_popups_frame", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr, nullptr);
    support::app()->hwFrame = frame;
    // The timer belongs to no window, so its callback is run by whichever message loop is active,
    // the menu's own included. It allows 3 seconds per test, not per menu.
    watchdog = SetTimer(nullptr, 0, 3000, end_menu);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    DestroyWindow(frame);
    // The old frame is put back before the base teardown, so nothing later finds the destroyed
    // window in the record.
    support::app()->hwFrame = saved_frame;
    EditorTest::TearDown();
  }
  int choose(std::initializer_list<WPARAM> keys, const std::function<int(const POINT*)>& popup) {
    // The keys must be posted before the popup is called, because that call does not return until
    // the menu closes. They wait in the queue and the menu's loop reads them in order.
    for (WPARAM key : keys) PostMessageA(frame, WM_KEYDOWN, key, 0);
    const POINT at{20, 20};
    return popup(&at);
  }
  HWND frame = nullptr, saved_frame = nullptr;
  UINT_PTR watchdog = 0;
};

TEST_F(Popups, EachMenuAnswersTheChosenFunction) {
  const std::function<int(const POINT*)> task_new = collaboration::task_new_popup;
  const std::function<int(const POINT*)> tools = collaboration::task_tools_popup;
  const std::function<int(const POINT*)> notify_new = collaboration::notify_new_popup;
  // No item is highlighted when a menu opens, so the number of Down keys is the position of the
  // chosen item. A choice answers 0x20000000 combined with the function code: 10286 is 0x282E,
  // giving 0x2000282E. Codes do not follow menu order, as the third task item is 10284. Escape
  // gives a code with the top bit set.
  struct {
    const char* menu;
    const std::function<int(const POINT*)>& popup;
    std::initializer_list<WPARAM> keys;
    uint32_t result;
  } cases[] = {
      {"task, first", task_new, {VK_DOWN, VK_RETURN}, 0x20000000u | 10286},
      {"task, second", task_new, {VK_DOWN, VK_DOWN, VK_RETURN}, 0x20000000u | 10287},
      {"task, third", task_new, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 0x20000000u | 10284},
      {"tools", tools, {VK_DOWN, VK_RETURN}, 0x20000000u | 10292},
      {"notification, third", notify_new, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 0x20000000u | 10223},
      {"notification, first", notify_new, {VK_DOWN, VK_RETURN}, 0x20000000u | 10225},
      {"task, escape", task_new, {VK_ESCAPE}, 0xA2000000u},
      {"tools, escape", tools, {VK_ESCAPE}, 0xA2000000u},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<uint32_t>(choose(c.keys, c.popup)), c.result) << c.menu;
}

}  // namespace
