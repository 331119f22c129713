// The reflow and alignment popups offscreen, driven by posted keys under a
// watchdog: the command chosen, the custom styles' popup answering the
// chosen style's key, and nothing chosen.
#include <gtest/gtest.h>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

namespace preformat_test {
namespace {

void end_menu_watchdog(HWND, UINT, win::UINT_PTR, DWORD) { win::EndMenu(); }

class PreformatPopups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "preformat_popup_frame";
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    saved = *support::app();
    format::keep_app_record(support::app());
    platform::ui_set_quiet(true);
    frame = win::CreateWindowExA(0, "preformat_popup_frame", "", 0, 0, 0, 300, 200, win::HWND_MESSAGE, nullptr, nullptr, nullptr);
    support::app()->hwFrame = frame;
    support::app()->menu = &menus;
    watchdog = win::SetTimer(nullptr, 0, 3000, end_menu_watchdog);
  }
  void TearDown() override {
    win::KillTimer(nullptr, watchdog);
    win::DestroyWindow(frame);
    win_testing::drop_posted_messages();
    platform::ui_set_quiet(false);
    *support::app() = saved;
    format::keep_app_record(nullptr);
  }
  void post_keys(std::initializer_list<WPARAM> keys) {
    for (WPARAM key : keys) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
  }
  dll_control_s saved;
  menu_support menus;
  HWND frame = nullptr;
  win::UINT_PTR watchdog = 0;
};

TEST_F(PreformatPopups, TheFixedPopupsAnswerTheirCommands) {
  win::POINT at{10, 10};
  preformat tool;
  post_keys({win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_RETURN});
  EXPECT_EQ(tool.reflow_popup(&at), TOOL_POPUP_CHOSEN | PF_CMD_AS_HANGING);
  post_keys({win::VK_UP, win::VK_RETURN});
  EXPECT_EQ(tool.align_popup(&at), TOOL_POPUP_CHOSEN | PF_CMD_ALIGN_NUMBERS);
  post_keys({win::VK_ESCAPE});
  EXPECT_EQ(tool.align_popup(&at), TOOL_POPUP_DISMISSED);
}

TEST_F(PreformatPopups, TheCustomPopupListsTheDefinedStyles) {
  win::POINT at{10, 10};
  preformat tool;
  // The first style taken away: the popup starts with the second.
  tool.props.reflow[0].function_id = 0;
  post_keys({win::VK_DOWN, win::VK_RETURN});
  EXPECT_EQ(tool.reflow_custom_popup(&at), 0x20000000 | 16072);
  post_keys({win::VK_ESCAPE});
  EXPECT_EQ(tool.reflow_custom_popup(&at), ERROR_CANCEL);
  support::app()->menu = nullptr;
  EXPECT_EQ(tool.reflow_custom_popup(&at), ERROR_CONDITION);
  EXPECT_NE(platform::ui_last_box_text().find("preformat::reflow_popup"), std::string::npos);
}

}  // namespace
}  // namespace preformat_test
