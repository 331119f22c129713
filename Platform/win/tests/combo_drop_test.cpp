// The drop-down list of combo boxes on a screen (the toolkit's offscreen
// one): opened below the box, picked from by mouse and keys, closed by a
// press elsewhere, with the notifications a parent sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

std::vector<UINT> notices;

LRESULT page_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && LOWORD(wparam) == 7) notices.push_back(HIWORD(wparam));
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

constexpr int ROW = 16;  // a list row; the list has a one-pixel frame

class ComboDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = page_proc;
    wc.lpszClassName = "combo_drop_page";
    RegisterClassExA(&wc);
    page = CreateWindowExA(0, "combo_drop_page", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    notices.clear();
  }
  void TearDown() override {
    if (IsWindow(page)) DestroyWindow(page);
  }
  HWND make(DWORD kind, std::vector<std::string> items) {
    HWND combo = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | kind, 10, 10, 120, 24, page,
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
    EXPECT_NE(combo, nullptr);
    for (auto& item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SetFocus(combo);  // as a click on it would
    notices.clear();
    return combo;
  }
  static HWND list_of(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    return info.hwndList;
  }
  static LPARAM row_point(int row) { return MAKELPARAM(5, 1 + row * ROW + ROW / 2); }
  HWND page = nullptr;
};

TEST_F(ComboDropTest, AClickOpensTheListBelowTheBoxAndAReleaseOnAnItemPicksIt) {
  HWND combo = make(CBS_DROPDOWNLIST | CBS_HASSTRINGS, {"one", "two", "three"});
  SendMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 5));
  HWND list = list_of(combo);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(GetCapture(), list);
  RECT r;
  GetWindowRect(list, &r);
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 134);
  EXPECT_EQ(r.right, 230);
  EXPECT_EQ(r.bottom, 134 + 3 * ROW + 2);
  // The release of the opening click lands outside the list and changes nothing.
  SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(-5, -5));
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  SendMessageA(list, WM_MOUSEMOVE, 0, row_point(2));
  SendMessageA(list, WM_LBUTTONUP, 0, row_point(2));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  char text[16] = {};
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "three");
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(notices, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));
}

TEST_F(ComboDropTest, APressOutsideTheListCancelsIt) {
  HWND combo = make(CBS_DROPDOWNLIST, {"one", "two", "three"});
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  for (LPARAM outside : {MAKELPARAM(-20, 5), MAKELPARAM(5, 500), MAKELPARAM(500, 5)}) {
    notices.clear();
    SendMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 5));
    HWND list = list_of(combo);
    ASSERT_NE(list, nullptr);
    SendMessageA(list, WM_MOUSEMOVE, 0, row_point(1));  // a highlight is no choice
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, outside);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(notices, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  }
  // So does another window taking the mouse.
  notices.clear();
  SendMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 5));
  HWND list = list_of(combo);
  SetCapture(page);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(notices, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  ReleaseCapture();
}

TEST_F(ComboDropTest, KeysOpenMoveAndCloseTheList) {
  HWND combo = make(CBS_DROPDOWNLIST, {"one", "two", "three"});
  SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
  ASSERT_NE(list_of(combo), nullptr);
  SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(combo, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(list_of(combo), nullptr);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(notices, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

  notices.clear();
  SendMessageA(combo, WM_SYSKEYDOWN, VK_DOWN, 0);  // Alt+Down
  ASSERT_NE(list_of(combo), nullptr);
  SendMessageA(combo, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(list_of(combo), nullptr);
  EXPECT_EQ(notices, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));

  // In a combo box with an edit part the keys reach the box through the edit.
  HWND editable = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 50, 120, 24, page,
                                  reinterpret_cast<HMENU>(8), nullptr, nullptr);
  SendMessageA(editable, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha"));
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(editable, &info);
  SendMessageA(info.hwndItem, WM_KEYDOWN, VK_F4, 0);
  EXPECT_NE(list_of(editable), nullptr);
  SendMessageA(info.hwndItem, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(info.hwndItem, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(list_of(editable), nullptr);
  char text[16] = {};
  GetWindowTextA(editable, text, sizeof text);
  EXPECT_STREQ(text, "alpha");
}

TEST_F(ComboDropTest, LongListsShowTheChosenItemAndScroll) {
  std::vector<std::string> items;
  for (int i = 0; i < 20; ++i) items.push_back("item " + std::to_string(100 + i));
  HWND combo = make(CBS_DROPDOWNLIST, items);
  SendMessageA(combo, CB_SETCURSEL, 15, 0);
  SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
  HWND list = list_of(combo);
  ASSERT_NE(list, nullptr);
  RECT r;
  GetClientRect(list, &r);
  EXPECT_EQ(r.bottom, 8 * ROW + 2);  // eight rows at most
  // Item 15 is the last row shown, so the first row is item 8.
  SendMessageA(list, WM_MOUSEMOVE, 0, row_point(0));
  SendMessageA(list, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 0);
  SendMessageA(list, WM_LBUTTONUP, 0, row_point(0));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 9);
}

TEST_F(ComboDropTest, TheListPaintsTheHighlightedRowAndItsFrame) {
  HWND combo = make(CBS_DROPDOWNLIST, {"one", "two", "three"});
  SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
  HWND list = list_of(combo);
  ASSERT_NE(list, nullptr);
  SendMessageA(list, WM_MOUSEMOVE, 0, row_point(1));
  UpdateWindow(list);
  HDC dc = GetDC(list);
  RECT r;
  GetClientRect(list, &r);
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(GetPixel(dc, r.right - 1, r.bottom - 1), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(GetPixel(dc, r.right - 3, 1 + ROW + 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetPixel(dc, r.right - 3, 1 + 1), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetPixel(dc, r.right - 3, 1 + 2 * ROW + 1), GetSysColor(COLOR_WINDOW));
  ReleaseDC(list, dc);
  // It is shown on the screen where the layer put it.
  QWidget* shown = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->property("qvxwin_hwnd").toULongLong() == reinterpret_cast<uintptr_t>(list) && widget->isVisible())
      shown = widget;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->geometry(), QRect(110, 134, 120, 3 * ROW + 2));
}

TEST_F(ComboDropTest, TheListGoesWithItsComboBox) {
  HWND combo = make(CBS_DROPDOWNLIST, {"one"});
  SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
  HWND list = list_of(combo);
  ASSERT_NE(list, nullptr);
  DestroyWindow(page);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
