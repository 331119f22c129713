// The navigation bar and its icon bar offscreen: the edits' places by
// width, the buttons offered by the flags at their x positions with the
// library's own icons, keys sent to the target, the texts, hover and the
// press tracked until release.
#include "FrameWork/Dialog/controls/nav_bar.h"

#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"

using namespace control_testing;

namespace {

struct target_log {
  std::vector<UINT> messages;
  std::vector<WPARAM> keys;
  LRESULT answer = 0x20000007;
};
target_log* log_of = nullptr;

LRESULT target_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (log_of && (message == nav_bar::NB_ESCAPE || message == nav_bar::NB_SECOND_KEY ||
                 message == nav_bar::NB_ADDRESS_KEY)) {
    log_of->messages.push_back(message);
    log_of->keys.push_back(wparam);
    return log_of->answer;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

class NavBar : public ControlTest {
 protected:
  HWND bar_window(int width) {
    HWND w = make("nav_bar_class", 0, 0, 0, width, 30, 950);
    SendMessageA(w, WM_SIZE, 0, MAKELPARAM(width, 30));
    return w;
  }
  static RECT placed(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(GetParent(child), &corner);
    return RECT{corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
  }
};

TEST_F(NavBar, TheLibraryDrawsItsOwnButtonIcons) {
  for (const char* name : {"NB_BACK_ICON", "NB_FORWARD_ICON", "NB_EXECUTE_ICON", "NB_REFRESH_ICON"}) {
    HICON icon = static_cast<HICON>(LoadImageA(dialog_templates::module(), name, IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(icon, nullptr) << name;
    int w = 0, h = 0;
    EXPECT_TRUE(icon_size(icon, &w, &h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    DestroyIcon(icon);
  }
  EXPECT_NE(LoadImageA(dialog_templates::module(), "IMAGE_EYEDROPPER", IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_NE(LoadCursorA(dialog_templates::module(), "EYEDROP_CUR"), nullptr);
}

TEST_F(NavBar, EditsArePlacedByTheWidth) {
  struct {
    int width, address_width, second_x;
  } cases[] = {{400, 200, 290}, {800, 500, 590}, {100, 200, 290}};
  for (const auto& k : cases) {
    HWND w = bar_window(k.width);
    nav_bar* b = nav_bar::from_window(w);
    ASSERT_NE(b, nullptr);
    RECT a = placed(b->address), s = placed(b->second);
    EXPECT_EQ(a.left, 80);
    EXPECT_EQ(a.top, 6);
    EXPECT_EQ(a.right - a.left, k.address_width) << k.width;
    EXPECT_EQ(a.bottom - a.top, 18);
    EXPECT_EQ(s.left, k.second_x) << k.width;
    EXPECT_EQ(s.right - s.left, 200);
    DestroyWindow(w);
  }
}

TEST_F(NavBar, FlagsOfferButtons) {
  HWND w = bar_window(600);
  nav_bar* b = nav_bar::from_window(w);
  EXPECT_EQ(b->bar.items[0].present, 0) << "no buttons at first";
  EXPECT_EQ(SendMessageA(w, nav_bar::NB_SET_FLAGS, 0, 3), 0x20000000);
  EXPECT_EQ(b->bar.items[0].rect.left, 212);
  EXPECT_EQ(b->bar.items[1].rect.left, 230);
  EXPECT_EQ(b->bar.items[2].present, 0);
  EXPECT_FALSE(IsWindowEnabled(b->second));
  SendMessageA(w, nav_bar::NB_SET_FLAGS, 0, 0x10003);
  EXPECT_EQ(b->bar.items[2].rect.left, 248);
  EXPECT_EQ(b->bar.items[3].rect.left, 266);
  EXPECT_EQ(b->bar.items[2].command, 2);
  EXPECT_EQ(b->bar.items[3].command, 1);
  EXPECT_STREQ(b->bar.items[3].tooltip, "Reload page");
  SendMessageA(w, nav_bar::NB_SET_FLAGS, 0, 0x10000);
  EXPECT_TRUE(IsWindowEnabled(b->second));
  EXPECT_EQ(b->bar.items[0].rect.left, 212);
  EXPECT_STREQ(b->bar.items[0].tooltip, "Open page in address bar");
  // Typing in the address edit offers open-page and reload once.
  SendMessageA(w, nav_bar::NB_SET_FLAGS, 0, 1);
  SetWindowTextA(b->address, "http://127.0.0.1/");
  EXPECT_EQ(b->options, 0x10001u);
  EXPECT_EQ(b->bar.items[2].present, 1);
}

TEST_F(NavBar, KeysGoToTheTarget) {
  HWND w = bar_window(600);
  nav_bar* b = nav_bar::from_window(w);
  // Before a target is set keys are swallowed.
  EXPECT_EQ(SendMessageA(b->address, WM_CHAR, 13, 0), 1);
  EXPECT_EQ(static_cast<int>(SendMessageA(w, nav_bar::NB_KEY, 13, reinterpret_cast<LPARAM>(b->address))), ERROR_EOD);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = target_proc;
  wc.lpszClassName = "nav_target";
  RegisterClassExA(&wc);
  HWND target = make("nav_target", 0, 0, 40, 100, 100, 951);
  target_log log;
  log_of = &log;
  SendMessageA(w, nav_bar::NB_SET_TARGET, 0, reinterpret_cast<LPARAM>(target));
  EXPECT_EQ(SendMessageA(b->address, WM_CHAR, 13, 0), 1);
  EXPECT_EQ(SendMessageA(b->second, WM_CHAR, 9, 0), 1);
  EXPECT_EQ(SendMessageA(w, nav_bar::NB_KEY, 13, reinterpret_cast<LPARAM>(b->second)), 0x20000007);
  EXPECT_EQ(SendMessageA(b->second, WM_CHAR, 27, 0), 1);
  EXPECT_EQ(static_cast<int>(SendMessageA(w, nav_bar::NB_KEY, 13, reinterpret_cast<LPARAM>(target))), ERROR_EOD);
  EXPECT_EQ(log.messages, (std::vector<UINT>{nav_bar::NB_ADDRESS_KEY, nav_bar::NB_SECOND_KEY, nav_bar::NB_SECOND_KEY,
                                             nav_bar::NB_ESCAPE}));
  EXPECT_EQ(log.keys[1], 9u);
  EXPECT_EQ(GetFocus(), target) << "Esc gives the target the focus";
  // Other characters reach the edit.
  SendMessageA(b->address, WM_CHAR, 'x', 0);
  char text[32] = {};
  EXPECT_EQ(SendMessageA(w, nav_bar::NB_GET_ADDRESS, sizeof text, reinterpret_cast<LPARAM>(text)), 1);
  EXPECT_STREQ(text, "x");
  SendMessageA(w, nav_bar::NB_SET_SECOND, 0, reinterpret_cast<LPARAM>("second text"));
  SendMessageA(w, nav_bar::NB_GET_SECOND, sizeof text, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "second text");
  SendMessageA(w, nav_bar::NB_SET_SECOND_FOCUS, 0, reinterpret_cast<LPARAM>("abc"));
  EXPECT_EQ(GetFocus(), b->second);
  DWORD start = 0, end = 0;
  SendMessageA(b->second, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 3u);
  EXPECT_EQ(end, 3u);
  SendMessageA(w, nav_bar::NB_FOCUS, 0, 1);
  EXPECT_EQ(GetFocus(), target);
  SendMessageA(w, nav_bar::NB_FOCUS, 0, 0);
  EXPECT_EQ(GetFocus(), b->address);
  log_of = nullptr;
}

std::vector<WPARAM> icon_bar_commands;
LRESULT command_owner(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) icon_bar_commands.push_back(wparam);
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(NavBar, TheIconBarTracksHoverAndPresses) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = command_owner;
  wc.lpszClassName = "icon_bar_owner";
  RegisterClassExA(&wc);
  HWND owner = make("icon_bar_owner", 0, 0, 0, 300, 30, 952);
  icon_bar bar;
  bar.owner = owner;
  bar.area = RECT{200, 0, 270, 18};
  bar.items[0] = icon_bar_item_s{1, nullptr, RECT{212, 2, 228, 18}, 0, "first", 7};
  bar.items[1] = icon_bar_item_s{1, nullptr, RECT{230, 2, 246, 18}, -1, "off", 8};
  wm_packet_s move{owner, WM_MOUSEMOVE, 0, at(220, 10), nullptr, 0, 0, 0};
  EXPECT_EQ(bar.mouse_move(&move), 0);
  EXPECT_EQ(bar.hot, 0);
  EXPECT_EQ(bar.items[0].state, 1);
  EXPECT_EQ(tooltip::ttid, icon_bar::TOOLTIP_ID);
  EXPECT_EQ(bar.mouse_move(&move), 0);
  EXPECT_EQ(bar.items[0].state, 1) << "staying on the hot item keeps it hot";
  wm_packet_s off_item{owner, WM_MOUSEMOVE, 0, at(238, 10), nullptr, 0, 0, 0};
  bar.mouse_move(&off_item);
  EXPECT_EQ(bar.hot, -1) << "a disabled item is never hot";
  EXPECT_EQ(bar.items[1].state, -1);
  wm_packet_s outside{owner, WM_MOUSEMOVE, 0, at(100, 10), nullptr, 0, 0, 0};
  EXPECT_EQ(bar.mouse_move(&outside), ERROR_SOFT);
  bar.mouse_leave();
  EXPECT_EQ(tooltip::enabled, 0);
  // A press released over the item sends its command; released off it, nothing.
  struct {
    POINT up;
    size_t commands;
  } cases[] = {{{220, 10}, 1}, {{150, 10}, 0}};
  for (const auto& k : cases) {
    icon_bar_commands.clear();
    PostMessageA(owner, WM_MOUSEMOVE, MK_LBUTTON, at(k.up.x, k.up.y));
    PostMessageA(owner, WM_LBUTTONUP, 0, at(k.up.x, k.up.y));
    watchdog dog(owner);
    wm_packet_s down{owner, WM_LBUTTONDOWN, MK_LBUTTON, at(220, 10), nullptr, 0, 0, 0};
    EXPECT_EQ(bar.wm_lbuttondown(&down), 0);
    pump();
    EXPECT_EQ(icon_bar_commands.size(), k.commands) << k.up.x;
    if (!icon_bar_commands.empty()) {
      EXPECT_EQ(icon_bar_commands[0], 7u);
    }
    EXPECT_EQ(bar.items[0].state, 0);
  }
}

}  // namespace
