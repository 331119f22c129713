// The picture and rule popups of the library, chosen from with posted keys
// (separators are passed over), and dismissed.
#include <gtest/gtest.h>

#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/Format/rules/rule.h"
#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

void end_picture_menu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

class PicturePopups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "picture_popup_frame";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    saved = *support::app();
    format::keep_app_record(support::app());
    platform::ui_set_quiet(true);
    frame = CreateWindowExA(0, "picture_popup_frame", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr, nullptr);
    support::app()->hwFrame = frame;
    support::app()->menu = &menus;
    watchdog = SetTimer(nullptr, 0, 3000, end_picture_menu);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    DestroyWindow(frame);
    win_testing::drop_posted_messages();
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }
  void keys(std::initializer_list<WPARAM> list) {
    for (WPARAM key : list) PostMessageA(frame, WM_KEYDOWN, key, 0);
  }
  dll_control_s saved;
  menu_support menus;
  HWND frame = nullptr;
  UINT_PTR watchdog = 0;
};

TEST_F(PicturePopups, ItemsInTheirOrder) {
  POINT at{10, 10};
  html_image tool;
  struct row {
    std::initializer_list<WPARAM> pressed;
    int (*open)(html_image&, const POINT*);
    int expected;
  } rows[] = {
      {{VK_DOWN, VK_RETURN}, [](html_image&, const POINT* p) { return html_image::image_general_popup(p); },
       TOOL_POPUP_CHOSEN | 12644},
      {{VK_DOWN, VK_DOWN, VK_RETURN}, [](html_image&, const POINT* p) { return html_image::image_general_popup(p); },
       TOOL_POPUP_CHOSEN | 13052},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
       [](html_image& t, const POINT* p) { return t.image_wrap_text_popup(p); }, TOOL_POPUP_CHOSEN | 13063},
      {{VK_UP, VK_RETURN}, [](html_image& t, const POINT* p) { return t.image_wrap_text_popup(p); },
       TOOL_POPUP_CHOSEN | 13056},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, [](html_image&, const POINT* p) { return rule::rule_popup(p); },
       TOOL_POPUP_CHOSEN | 12865},
      {{VK_ESCAPE}, [](html_image&, const POINT* p) { return rule::rule_popup(p); }, TOOL_POPUP_DISMISSED},
  };
  for (const row& r : rows) {
    keys(r.pressed);
    EXPECT_EQ(r.open(tool, &at), r.expected);
  }
}

}  // namespace
