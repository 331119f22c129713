// Menus: items by command and position, marks and states, templates, and
// pop-up menus driven by keys and clicks posted before the loop starts;
// every loop has a watchdog timer that ends it.
#include "Platform/win/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/win/backend.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

using namespace win;

namespace {

std::vector<UINT> owner_seen;
std::vector<MSG> to_post_when_idle;  // posted to the menu window on WM_ENTERIDLE
UINT measured_height = 0;
int drawn_items = 0;
// A pixel of this window's surface read when a pop-up opens.
HWND sampled_window = nullptr;
POINT sampled_point{};
COLORREF sampled_color = 0;

COLORREF surface_pixel(HWND hwnd, POINT at) {
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, window_surface(hwnd));
  COLORREF color = GetPixel(memory, at.x, at.y);
  SelectObject(memory, old);
  DeleteDC(memory);
  return color;
}

LRESULT owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ENTERMENULOOP: case WM_EXITMENULOOP: case WM_INITMENUPOPUP: case WM_UNINITMENUPOPUP:
    case WM_COMMAND: case WM_MENUSELECT:
      owner_seen.push_back(message);
      if (message == WM_INITMENUPOPUP && sampled_window == hwnd) sampled_color = surface_pixel(hwnd, sampled_point);
      break;
    case WM_ENTERIDLE:
      for (const MSG& msg : to_post_when_idle)
        PostMessageA(reinterpret_cast<HWND>(lparam), msg.message, msg.wParam, msg.lParam);
      to_post_when_idle.clear();
      return 0;
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      measure->itemWidth = 100;
      measure->itemHeight = measured_height;
      return TRUE;
    }
    case WM_DRAWITEM: ++drawn_items; return TRUE;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void end_menu_watchdog(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

class MenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = owner_proc;
    wc.lpszClassName = "menu_test_owner";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    owner_seen.clear();
    to_post_when_idle.clear();
    drawn_items = 0;
    owner = CreateWindowExA(0, "menu_test_owner", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // File: Open (1), a separator, Close (2, gray), Export > (Text 10, Picture 11), Exit (3)
    menu = CreatePopupMenu();
    export_menu = CreatePopupMenu();
    AppendMenuA(export_menu, MF_STRING, 10, "&Text");
    AppendMenuA(export_menu, MF_STRING, 11, "&Picture");
    AppendMenuA(menu, MF_STRING, 1, "&Open\tCtrl+O");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 2, "&Close");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(export_menu), "E&xport");
    AppendMenuA(menu, MF_STRING, 3, "E&xit");
    watchdog = SetTimer(nullptr, 0, 3000, end_menu_watchdog);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    DestroyMenu(menu);
    DestroyWindow(owner);
    win_testing::drop_posted_messages();
  }
  void post_keys(std::initializer_list<WPARAM> keys) {
    for (WPARAM key : keys) PostMessageA(owner, WM_KEYDOWN, key, 0);
  }
  BOOL track(UINT flags = TPM_RETURNCMD) { return TrackPopupMenu(menu, flags, 10, 10, 0, owner, nullptr); }
  HWND owner = nullptr;
  HMENU menu = nullptr;
  HMENU export_menu = nullptr;
  UINT_PTR watchdog = 0;
};

struct open_menu_look {
  HMENU shown = nullptr;
  std::vector<RECT> places;
  bool past_end = true;
};
open_menu_look& looked_at() {
  static open_menu_look look;
  return look;
}
void look_at_open_menu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND popup = FindWindowA(POPUP_MENU_CLASS, nullptr);
  if (popup == nullptr) return;
  KillTimer(nullptr, timer);
  open_menu_look& look = looked_at();
  look.shown = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
  for (UINT i = 0; i < 5; ++i) {
    RECT place{};
    if (GetMenuItemRect(nullptr, look.shown, i, &place)) look.places.push_back(place);
  }
  RECT beyond{};
  look.past_end = GetMenuItemRect(nullptr, look.shown, 5, &beyond);
  EndMenu();
}

// An open menu's window names its menu, and its items' places follow one
// another down the window; nothing answers once the menu is closed.
TEST_F(MenuTest, OpenMenusTellTheirMenuAndItemPlaces) {
  looked_at() = open_menu_look{};
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, look_at_open_menu);
  track();
  KillTimer(nullptr, timer);
  const open_menu_look& look = looked_at();
  EXPECT_EQ(look.shown, menu);
  ASSERT_EQ(look.places.size(), 5u);
  for (size_t i = 1; i < look.places.size(); ++i) {
    EXPECT_EQ(look.places[i].top, look.places[i - 1].bottom) << i;
    EXPECT_EQ(look.places[i].left, look.places[0].left) << i;
  }
  EXPECT_LT(look.places[1].bottom - look.places[1].top, look.places[0].bottom - look.places[0].top);  // the separator
  EXPECT_FALSE(look.past_end);
  RECT after{};
  EXPECT_FALSE(GetMenuItemRect(nullptr, menu, 0, &after));
}

TEST_F(MenuTest, ItemsByCommandReachIntoSubmenus) {
  EXPECT_EQ(GetMenuItemCount(menu), 5);
  EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(-1));  // a submenu item has no command
  EXPECT_EQ(GetSubMenu(menu, 3), export_menu);
  EXPECT_EQ(CheckMenuItem(menu, 11, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 11, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 99, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(menu, 2, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), (2u << 8) | MF_POPUP);  // two items in the submenu
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  char text[32];
  EXPECT_EQ(GetMenuStringA(menu, 1, text, sizeof text, MF_BYCOMMAND), 12);
  EXPECT_STREQ(text, "&Open\tCtrl+O");
  ASSERT_TRUE(InsertMenuA(menu, 11, MF_BYCOMMAND | MF_STRING, 12, "&Rich text"));  // before Picture, in the submenu
  EXPECT_EQ(GetMenuItemID(export_menu, 1), 12u);
  ASSERT_TRUE(ModifyMenuA(menu, 3, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 4, "Quit"));
  EXPECT_EQ(GetMenuState(menu, 4, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_TRUE(CheckMenuRadioItem(menu, 10, 12, 12, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
  info.dwTypeData = text;
  info.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 12, FALSE, &info));
  EXPECT_EQ(info.fType & MFT_RADIOCHECK, static_cast<UINT>(MFT_RADIOCHECK));
  EXPECT_STREQ(text, "&Rich text");
  info.cbSize = 20;
  EXPECT_FALSE(GetMenuItemInfoA(menu, 12, FALSE, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(MenuTest, DeletingAndDestroyingTakeSubmenusAlong) {
  HMENU kept = CreatePopupMenu();
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(kept), "Kept");
  ASSERT_TRUE(RemoveMenu(menu, 5, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(kept));
  ASSERT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION));  // Export goes, and its submenu with it
  EXPECT_FALSE(IsMenu(export_menu));
  EXPECT_FALSE(DeleteMenu(menu, 77, MF_BYCOMMAND));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
  ASSERT_TRUE(DestroyMenu(kept));
  EXPECT_FALSE(AppendMenuA(kept, MF_STRING, 1, "stale"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, 0x12345, "garbage submenu"));
  EXPECT_FALSE(TrackPopupMenu(kept, TPM_RETURNCMD, 0, 0, 0, owner, nullptr));
}

// A template: "&File" > { "&New" 100, separator, "&Recent" > { "one" 110 } }, "&Help" 200.
std::vector<uint8_t> sample_template() {
  std::vector<uint8_t> bytes{0, 0, 0, 0};
  auto word = [&](uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  };
  auto text = [&](const char* t) {
    for (; *t; ++t) word(static_cast<uint8_t>(*t));
    word(0);
  };
  word(MF_POPUP); text("&File");
  word(0); word(100); text("&New");
  word(0); word(0); text("");
  word(MF_POPUP | MF_END); text("&Recent");
  word(MF_END); word(110); text("one");
  word(MF_END); word(200); text("&Help");
  return bytes;
}

TEST_F(MenuTest, TemplatesFromMemoryAndModuleTables) {
  auto bytes = sample_template();
  HMENU loaded = LoadMenuIndirectA(bytes.data());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetMenuItemCount(loaded), 2);
  HMENU file = GetSubMenu(loaded, 0);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuItemID(GetSubMenu(file, 2), 0), 110u);
  EXPECT_EQ(GetMenuItemID(loaded, 1), 200u);
  DestroyMenu(loaded);

  auto module = reinterpret_cast<HINSTANCE>(0x5000);
  ASSERT_TRUE(add_menu_resource(module, "MainMenu", bytes.data(), bytes.size()));
  HMENU by_name = LoadMenuA(module, "mainmenu");  // names compare without case
  ASSERT_NE(by_name, nullptr);
  DestroyMenu(by_name);
  EXPECT_EQ(LoadMenuA(module, "Other"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  bytes.resize(bytes.size() - 5);  // cut inside the last item
  ASSERT_TRUE(add_menu_resource(module, "Broken", bytes.data(), bytes.size()));
  EXPECT_EQ(LoadMenuA(module, "Broken"), nullptr);
}

TEST_F(MenuTest, KeysMoveOverSeparatorsAndChoose) {
  struct { std::initializer_list<WPARAM> keys; BOOL chosen; } cases[] = {
      {{VK_DOWN, VK_RETURN}, 1},                       // the first item
      {{VK_DOWN, VK_DOWN, VK_RETURN}, 0},  // past the separator onto gray Close: Enter closes without a command
      {{VK_UP, VK_RETURN}, 3},                         // up from nothing wraps to the last item
      {{VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, 11},  // into the submenu
      {{VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}, 0},
      {{VK_UP, VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, 0},  // back out, up onto gray Close
  };
  for (const auto& c : cases) {
    post_keys(c.keys);
    EXPECT_EQ(track(), c.chosen) << "case " << (&c - cases);
    win_testing::drop_posted_messages();
  }
}

TEST_F(MenuTest, LettersPickTheirItems) {
  PostMessageA(owner, WM_CHAR, 'x', 0);  // the first "x" mark is Export: it opens
  PostMessageA(owner, WM_CHAR, 'P', 0);
  EXPECT_EQ(track(), 11);
}

TEST_F(MenuTest, TheOwnerHearsTheLoopAndGetsTheCommand) {
  post_keys({VK_DOWN, VK_RETURN});
  EXPECT_TRUE(track(TPM_LEFTALIGN));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));  // posted after the loop
  EXPECT_EQ(msg.wParam, 1u);
  std::vector<UINT> expected{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP, WM_MENUSELECT,
                             WM_EXITMENULOOP};
  EXPECT_EQ(owner_seen, expected);
  owner_seen.clear();
  post_keys({VK_DOWN, VK_RETURN});
  EXPECT_TRUE(track(TPM_NONOTIFY));
  EXPECT_FALSE(PeekMessageA(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_TRUE(owner_seen.empty());
}

TEST_F(MenuTest, ClicksChooseAndPressesElsewhereDismiss) {
  // Items are 20 pixels high from y = 2: Open, separator (8), Close, Export, Exit.
  to_post_when_idle = {MSG{nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(20, 12), 0, {}},
                       MSG{nullptr, WM_LBUTTONUP, 0, MAKELPARAM(20, 12), 0, {}}};
  EXPECT_EQ(track(), 1);
  to_post_when_idle = {MSG{nullptr, WM_LBUTTONUP, 0, MAKELPARAM(20, 35), 0, {}}};  // gray Close: nothing happens
  PostMessageA(owner, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(track(), 0);
  PostMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, 0);  // a press on another window
  EXPECT_EQ(track(), 0);
}

TEST_F(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawn) {
  measured_height = 30;
  AppendMenuA(menu, MF_OWNERDRAW, 5, reinterpret_cast<const char*>(static_cast<uintptr_t>(0xABCD)));
  // Items: Open 2..22, separator 22..30, Close 30..50, Export 50..70, Exit 70..90, owner-drawn 90..120.
  to_post_when_idle = {MSG{nullptr, WM_LBUTTONUP, 0, MAKELPARAM(20, 115), 0, {}}};
  EXPECT_EQ(track(), 5);
  EXPECT_GE(drawn_items, 1);
}

TEST_F(MenuTest, QuitAndWatchdogEndTheLoop) {
  PostQuitMessage(7);
  EXPECT_EQ(track(), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // posted again for the outer loop
  EXPECT_EQ(msg.wParam, 7u);
  KillTimer(nullptr, watchdog);
  watchdog = SetTimer(nullptr, 0, 50, end_menu_watchdog);
  EXPECT_EQ(track(), 0);  // nothing chosen: the watchdog ends it
}

// A top-level window's menu takes a line above its client area: the client
// rectangle, client coordinates and children start below it, and the bar
// shows the menu's entries on the window's surface.
TEST_F(MenuTest, TheMenuBarStandsAboveTheClientArea) {
  HWND top = CreateWindowExA(0, "menu_test_owner", "bar", WS_OVERLAPPEDWINDOW, 40, 30, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  HWND child = CreateWindowExA(0, "menu_test_owner", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, nullptr, nullptr,
                               nullptr);
  HMENU bar = CreateMenu();
  HMENU edit = CreatePopupMenu();
  AppendMenuA(edit, MF_STRING, 20, "&Copy");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "&File");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
  AppendMenuA(bar, MF_STRING | MF_GRAYED, 30, "&Help");
  const int band = GetSystemMetrics(SM_CYMENU);
  RECT client{};
  GetClientRect(top, &client);
  EXPECT_EQ(client.bottom, 300) << "no menu, no bar";

  ASSERT_TRUE(SetMenu(top, bar));
  GetClientRect(top, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300 - band);
  POINT corner{0, 0};
  ClientToScreen(top, &corner);
  EXPECT_EQ(corner.x, 40);
  EXPECT_EQ(corner.y, 30 + band);
  RECT own{}, placed{};
  GetWindowRect(top, &own);
  EXPECT_EQ(own.bottom - own.top, 300) << "the window keeps its size";
  GetWindowRect(child, &placed);
  EXPECT_EQ(placed.top, 30 + band);

  // The entries side by side from the left, each wider than its margins.
  std::vector<RECT> places = detail::menu_bar_places(top);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].left, 0);
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_GT(places[i].right - places[i].left, 14) << i;
    EXPECT_EQ(places[i].bottom, band);
    if (i) EXPECT_EQ(places[i].left, places[i - 1].right);
  }
  // On the surface: the bar's colour past the entries, text in the first,
  // and the client area's drawing below the bar.
  HDC window_dc = GetDC(top);
  RECT cell{0, 0, 10, 10};
  FillRect(window_dc, &cell, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(top, window_dc);
  EXPECT_TRUE(DrawMenuBar(top));  // in the colours the desktop has given by now
  HBITMAP surface = window_surface(top);
  BITMAP shape{};
  ASSERT_EQ(GetObjectA(surface, sizeof shape, &shape), static_cast<int>(sizeof shape));
  EXPECT_EQ(shape.bmHeight, 300);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, surface);
  EXPECT_EQ(GetPixel(memory, 390, band / 2), GetSysColor(COLOR_MENUBAR));
  int inked = 0;
  for (int y = 0; y < band; ++y)
    for (int x = places[0].left; x < places[0].right; ++x) inked += GetPixel(memory, x, y) != GetSysColor(COLOR_MENUBAR);
  EXPECT_GT(inked, 5) << "the first entry's text";
  EXPECT_EQ(GetPixel(memory, 5, band + 5), RGB(0, 0, 0)) << "client drawing starts under the bar";
  EXPECT_NE(GetPixel(memory, 5, 5), RGB(0, 0, 0));
  SelectObject(memory, old);
  DeleteDC(memory);

  // Without the menu the client area has its line back.
  ASSERT_TRUE(SetMenu(top, nullptr));
  GetClientRect(top, &client);
  EXPECT_EQ(client.bottom, 300);
  EXPECT_TRUE(detail::menu_bar_places(top).empty());
  DestroyWindow(top);
  // The fixture destroys `menu`; the bar takes "Edit" along.
  RemoveMenu(bar, 0, MF_BYPOSITION);
  DestroyMenu(bar);
}

// A press on the bar, as the toolkit's input reaches the layer, opens the
// entry's pop-up through the bar's non-client messages; the choice comes as
// the entry's command, and a greyed entry opens nothing.
TEST_F(MenuTest, APressOnTheBarOpensItsEntry) {
  HWND top = CreateWindowExA(0, "menu_test_owner", "bar", WS_OVERLAPPEDWINDOW, 40, 30, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "&File");
  AppendMenuA(bar, MF_STRING | MF_GRAYED, 30, "&Help");
  ASSERT_TRUE(SetMenu(top, bar));
  std::vector<RECT> places = detail::menu_bar_places(top);
  ASSERT_EQ(places.size(), 2u);
  const layer_calls* calls = detail::backend_layer_calls();
  auto press = [&](const RECT& place) {
    POINT at{place.left + 3, 5};
    HWND target = calls->mouse_target(top, &at, nullptr);
    EXPECT_EQ(target, top);
    EXPECT_LT(at.y, 0) << "above the client area";
    calls->post_input(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y), input_mouse);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  };
  owner_seen.clear();
  press(places[1]);
  EXPECT_TRUE(owner_seen.empty()) << "a greyed entry";
  to_post_when_idle = {MSG{nullptr, WM_KEYDOWN, VK_DOWN, 0, 0, {}}, MSG{nullptr, WM_KEYDOWN, VK_RETURN, 0, 0, {}}};
  // The entry is highlighted while its pop-up is open, and only then (a
  // point of its margin, clear of the text).
  sampled_window = top;
  sampled_point = POINT{places[0].left + 2, places[0].bottom - 3};
  DrawMenuBar(top);
  EXPECT_EQ(surface_pixel(top, sampled_point), GetSysColor(COLOR_MENUBAR));
  press(places[0]);
  sampled_window = nullptr;
  EXPECT_NE(sampled_color, GetSysColor(COLOR_MENUBAR));
  EXPECT_EQ(surface_pixel(top, sampled_point), GetSysColor(COLOR_MENUBAR));
  ASSERT_FALSE(owner_seen.empty());
  EXPECT_EQ(owner_seen.front(), static_cast<UINT>(WM_ENTERMENULOOP));
  EXPECT_NE(std::find(owner_seen.begin(), owner_seen.end(), static_cast<UINT>(WM_COMMAND)), owner_seen.end());
  EXPECT_NE(std::find(owner_seen.begin(), owner_seen.end(), static_cast<UINT>(WM_EXITMENULOOP)), owner_seen.end());
  // A point below the bar is the client area's.
  POINT inside{10, GetSystemMetrics(SM_CYMENU) + 4};
  EXPECT_EQ(calls->mouse_target(top, &inside, nullptr), top);
  EXPECT_EQ(inside.y, 4);
  DestroyWindow(top);
  RemoveMenu(bar, 0, MF_BYPOSITION);
  DestroyMenu(bar);
}

}  // namespace
