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

std::vector<UINT> combo_codes;
std::vector<DRAWITEMSTRUCT> draws;

// Owner-drawn rows are filled with a colour made of their item data.
COLORREF colour_of(uintptr_t data) { return RGB(data & 0xFF, 0x40, 0x80); }

LRESULT combo_page_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && LOWORD(wparam) == 7) combo_codes.push_back(HIWORD(wparam));
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    draws.push_back(*item);
    HBRUSH brush = CreateSolidBrush(colour_of(item->itemData));
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    return TRUE;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

constexpr int ROW = 16;  // a list row; the list has a one-pixel frame

class ComboDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = combo_page_proc;
    wc.lpszClassName = "combo_drop_page";
    RegisterClassExA(&wc);
    page = CreateWindowExA(0, "combo_drop_page", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    combo_codes.clear();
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
    combo_codes.clear();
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
  RECT box, r;
  GetWindowRect(combo, &box);
  GetWindowRect(list, &r);
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, box.bottom);
  EXPECT_EQ(r.right, 230);
  EXPECT_EQ(r.bottom, box.bottom + 3 * ROW + 2);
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
  EXPECT_EQ(combo_codes, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));
}

TEST_F(ComboDropTest, APressOutsideTheListCancelsIt) {
  HWND combo = make(CBS_DROPDOWNLIST, {"one", "two", "three"});
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  for (LPARAM outside : {MAKELPARAM(-20, 5), MAKELPARAM(5, 500), MAKELPARAM(500, 5)}) {
    combo_codes.clear();
    SendMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 5));
    HWND list = list_of(combo);
    ASSERT_NE(list, nullptr);
    SendMessageA(list, WM_MOUSEMOVE, 0, row_point(1));  // a highlight is no choice
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, outside);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(combo_codes, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  }
  // So does another window taking the mouse.
  combo_codes.clear();
  SendMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 5));
  HWND list = list_of(combo);
  SetCapture(page);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(combo_codes, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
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
  EXPECT_EQ(combo_codes, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

  combo_codes.clear();
  SendMessageA(combo, WM_SYSKEYDOWN, VK_DOWN, 0);  // Alt+Down
  ASSERT_NE(list_of(combo), nullptr);
  SendMessageA(combo, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(list_of(combo), nullptr);
  EXPECT_EQ(combo_codes, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));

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
  ASSERT_TRUE(SendMessageA(combo, CB_SETMINVISIBLE, 8, 0));
  SendMessageA(combo, CB_SETCURSEL, 15, 0);
  SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
  HWND list = list_of(combo);
  ASSERT_NE(list, nullptr);
  RECT r;
  GetClientRect(list, &r);
  EXPECT_EQ(r.bottom, 8 * ROW + 2);  // the eight rows asked for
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
  RECT box;
  GetWindowRect(combo, &box);
  EXPECT_EQ(shown->geometry(), QRect(110, box.bottom, 120, 3 * ROW + 2));
}

// A drop-down combo box made as tall as its open list (as dialog templates
// make them) is its closed box, one line of its font high, and its list
// opens below that box; a simple combo box keeps the height it was given.
TEST_F(ComboDropTest, ADropDownComboIsItsClosedBox) {
  HFONT small = CreateFontA(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  HFONT large = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  auto line_height = [](HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return static_cast<int>(metrics.tmHeight);
  };
  for (DWORD kind : {DWORD{CBS_DROPDOWN}, DWORD{CBS_DROPDOWNLIST}}) {
    SCOPED_TRACE(kind);
    HWND combo = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | kind, 10, 10, 120, 150, page,
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    int heights[2] = {};
    for (int pass = 0; pass < 2; ++pass) {
      HFONT font = pass == 0 ? small : large;
      SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
      RECT box;
      GetWindowRect(combo, &box);
      EXPECT_EQ(box.left, 110);
      EXPECT_EQ(box.top, 110);
      EXPECT_EQ(box.right - box.left, 120);
      heights[pass] = box.bottom - box.top;
      EXPECT_GT(heights[pass], line_height(font));
      EXPECT_LT(heights[pass], line_height(font) + 12);
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      ASSERT_TRUE(GetComboBoxInfo(combo, &info));
      if (kind == CBS_DROPDOWN) {
        // The edit part fits inside the box and takes its font.
        RECT edit;
        GetWindowRect(info.hwndItem, &edit);
        EXPECT_GE(edit.top, box.top);
        EXPECT_LE(edit.bottom, box.bottom);
        EXPECT_GE(edit.bottom - edit.top, line_height(font));
        EXPECT_EQ(SendMessageA(info.hwndItem, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
      }
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
      SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
      HWND list = list_of(combo);
      ASSERT_NE(list, nullptr);
      RECT open;
      GetWindowRect(list, &open);
      EXPECT_EQ(open.top, box.bottom);
      SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
    EXPECT_LT(heights[0], heights[1]);
    // A later size is read the same way: the width is taken, the height is the list's.
    MoveWindow(combo, 20, 30, 150, 200, TRUE);
    RECT moved;
    GetWindowRect(combo, &moved);
    EXPECT_EQ(moved.left, 120);
    EXPECT_EQ(moved.top, 130);
    EXPECT_EQ(moved.right - moved.left, 150);
    EXPECT_EQ(moved.bottom - moved.top, heights[1]);
    DestroyWindow(combo);
  }
  HWND simple = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_SIMPLE, 10, 10, 120, 150, page,
                                reinterpret_cast<HMENU>(7), nullptr, nullptr);
  SendMessageA(simple, WM_SETFONT, reinterpret_cast<WPARAM>(small), TRUE);
  RECT rect;
  GetWindowRect(simple, &rect);
  EXPECT_EQ(rect.bottom - rect.top, 150);
  DestroyWindow(simple);
  DeleteObject(small);
  DeleteObject(large);
}

// The open list takes the rows that fit in the height the box was made
// with, a long list at least its minimum of visible rows; the dropped
// control rectangle is the box with its list, open or not.
TEST_F(ComboDropTest, TheOpenListTakesTheHeightTheBoxWasMadeWith) {
  auto make_tall = [&](DWORD style, int height, int count) {
    HWND combo = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 120, height, page,
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
    for (int i = 0; i < count; ++i)
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
    return combo;
  };
  auto closed = [](HWND combo) {
    RECT box;
    GetWindowRect(combo, &box);
    return static_cast<int>(box.bottom - box.top);
  };
  auto rows_shown = [](HWND combo) {
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    RECT r{};
    GetClientRect(list_of(combo), &r);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    return (static_cast<int>(r.bottom) - 2) / ROW;
  };
  HWND probe = make_tall(CBS_DROPDOWNLIST, 150, 0);
  const int box = closed(probe);
  DestroyWindow(probe);
  const int fit_150 = (150 - box - 2) / ROW;
  struct {
    const char* what;
    DWORD style;
    int height, count, min_visible, rows;
  } cases[] = {
      {"a short list shows its items", CBS_DROPDOWNLIST, 24, 3, 0, 3},
      {"a long list at least 30 rows", CBS_DROPDOWNLIST, 24, 40, 0, 30},
      {"the minimum asked for", CBS_DROPDOWNLIST, 24, 40, 5, 5},
      {"the made height when it holds more", CBS_DROPDOWNLIST, 150, 40, 3, fit_150},
      {"the made height alone without integral rows", CBS_DROPDOWN | CBS_NOINTEGRALHEIGHT, 150, 40, 0, fit_150},
      {"one row at least", CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT, 24, 40, 0, 1},
      {"an empty list one row", CBS_DROPDOWNLIST, 150, 0, 0, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND combo = make_tall(c.style, c.height, c.count);
    if (c.min_visible) {
      ASSERT_TRUE(SendMessageA(combo, CB_SETMINVISIBLE, c.min_visible, 0));
    }
    EXPECT_EQ(rows_shown(combo), c.rows);
    DestroyWindow(combo);
  }

  HWND combo = make_tall(CBS_DROPDOWNLIST, 150, 40);
  EXPECT_EQ(SendMessageA(combo, CB_GETMINVISIBLE, 0, 0), 30);
  EXPECT_FALSE(SendMessageA(combo, CB_SETMINVISIBLE, 0, 0));
  EXPECT_EQ(SendMessageA(combo, CB_GETMINVISIBLE, 0, 0), 30);
  SendMessageA(combo, CB_SETMINVISIBLE, 4, 0);
  // A later size is the box and the list together, as at creation.
  MoveWindow(combo, 10, 10, 120, 100, TRUE);
  EXPECT_EQ(rows_shown(combo), (100 - box - 2) / ROW);
  // The dropped rectangle: the box's corner and the list's far corner, on
  // the screen, closed as open, and as wide as the dropped width.
  SendMessageA(combo, CB_SETDROPPEDWIDTH, 200, 0);
  RECT boxed, dropped{};
  GetWindowRect(combo, &boxed);
  ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
  const int rows = (100 - box - 2) / ROW;
  EXPECT_EQ(dropped.left, boxed.left);
  EXPECT_EQ(dropped.top, boxed.top);
  EXPECT_EQ(dropped.right, boxed.left + 200);
  EXPECT_EQ(dropped.bottom, boxed.bottom + rows * ROW + 2);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  RECT open{};
  ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&open)));
  EXPECT_TRUE(EqualRect(&open, &dropped));
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, 0), CB_ERR);
  DestroyWindow(combo);

  // Near the bottom of the screen the list opens above the box, cut to the
  // rows that fit there.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(page, MONITOR_DEFAULTTONEAREST), &monitor));
  MoveWindow(page, 100, monitor.rcWork.bottom - 60, 300, 60, TRUE);
  combo = make_tall(CBS_DROPDOWNLIST, 24, 400);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  RECT near_box, list{};
  GetWindowRect(combo, &near_box);
  GetWindowRect(list_of(combo), &list);
  EXPECT_EQ(list.bottom, near_box.top);
  EXPECT_GE(list.top, monitor.rcWork.top);
  EXPECT_EQ((list.bottom - list.top - 2) % ROW, 0);
  EXPECT_EQ((list.bottom - list.top - 2) / ROW, 30);
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  // The simple kind has no list of its own to open: its rectangle is its box.
  HWND simple = make_tall(CBS_SIMPLE, 80, 3);
  RECT simple_box, simple_drop{};
  GetWindowRect(simple, &simple_box);
  ASSERT_TRUE(SendMessageA(simple, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&simple_drop)));
  EXPECT_TRUE(EqualRect(&simple_box, &simple_drop));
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

// Lists longer than the rows shown carry a scroll bar at their right edge.
TEST_F(ComboDropTest, TheScrollBarOfLongListsMovesTheRowsShown) {
  std::vector<std::string> items;
  for (int i = 0; i < 20; ++i) items.push_back("item " + std::to_string(i));
  HWND combo = make(CBS_DROPDOWNLIST, items);
  ASSERT_TRUE(SendMessageA(combo, CB_SETMINVISIBLE, 8, 0));
  const int bar_left = 120 - 1 - GetSystemMetrics(SM_CXVSCROLL), bar_x = bar_left + 5;
  const int height = 8 * ROW + 2, arrow = GetSystemMetrics(SM_CXVSCROLL);
  // Opens the list at the top, runs `act` on it and answers the first row
  // shown (the item a release on row 0 picks); -1 if the list closed.
  auto first_row_after = [&](auto act) {
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
    HWND list = list_of(combo);
    EXPECT_NE(list, nullptr);
    act(list);
    if (!IsWindow(list)) return -1;
    SendMessageA(list, WM_LBUTTONUP, 0, row_point(0));
    return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  };
  auto press = [&](HWND list, int y, int times = 1) {
    for (int i = 0; i < times; ++i) {
      SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar_x, y));
      SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(bar_x, y));  // on the bar: picks nothing
    }
  };
  struct {
    const char* name;
    int y;
    int times;
    int first;
  } cases[] = {
      {"the down arrow moves a row", height - 3, 1, 1},
      {"the down arrow three times", height - 3, 3, 3},
      {"the up arrow stops at the top", 3, 2, 0},
      {"the track below the box moves a page", height - arrow - 4, 1, 8},
      {"pages stop at the last full page", height - arrow - 4, 3, 12},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(first_row_after([&](HWND list) { press(list, c.y, c.times); }), c.first);
  }
  // The box dragged to the end of the track shows the last page; its release
  // picks nothing and leaves the list open.
  EXPECT_EQ(first_row_after([&](HWND list) {
              SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar_x, arrow + 4));
              SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(bar_x, height));
              SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(bar_x, height));
              EXPECT_TRUE(IsWindow(list));
            }),
            12);
  // The bar is drawn: the box stands apart from the track around it.
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
  HWND list = list_of(combo);
  ASSERT_NE(list, nullptr);
  UpdateWindow(list);
  HDC dc = GetDC(list);
  EXPECT_NE(GetPixel(dc, bar_x, height - arrow - 4), GetPixel(dc, bar_x, arrow + 4));  // the track, the box
  EXPECT_EQ(GetPixel(dc, bar_left - 3, 1 + ROW / 2), GetSysColor(COLOR_HIGHLIGHT));  // rows end before it
  ReleaseDC(list, dc);
}

TEST_F(ComboDropTest, OwnerDrawnComboBoxesHaveTheirParentDrawTheRows) {
  HWND combo = make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {});
  // Without CBS_HASSTRINGS an item is the caller's data, never read as text.
  for (uintptr_t data : {0x11, 0x22, 0x33}) SendMessageA(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(data));
  SendMessageA(combo, CB_INSERTSTRING, 0, 0x44);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), 0x22);
  SendMessageA(combo, CB_SETCURSEL, 2, 0);
  draws.clear();
  UpdateWindow(combo);
  ASSERT_EQ(draws.size(), 1u);  // the selection field
  EXPECT_EQ(draws[0].CtlType, UINT{ODT_COMBOBOX});
  EXPECT_EQ(draws[0].CtlID, 7u);
  EXPECT_EQ(draws[0].itemID, 2u);
  EXPECT_TRUE(draws[0].itemState & ODS_COMBOBOXEDIT);
  EXPECT_EQ(draws[0].hwndItem, combo);
  EXPECT_EQ(draws[0].itemData, 0x22u);

  SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
  HWND list = list_of(combo);
  ASSERT_NE(list, nullptr);
  draws.clear();
  UpdateWindow(list);
  ASSERT_EQ(draws.size(), 4u);
  for (UINT i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(draws[i].itemID, i);
    EXPECT_EQ(draws[i].rcItem.top, static_cast<int>(1 + i * ROW));
    EXPECT_EQ((draws[i].itemState & ODS_SELECTED) != 0, i == 2);
    EXPECT_FALSE(draws[i].itemState & ODS_COMBOBOXEDIT);
  }
  HDC dc = GetDC(list);
  EXPECT_EQ(GetPixel(dc, 20, 1 + 3 * ROW + ROW / 2), colour_of(0x33));
  EXPECT_EQ(GetPixel(dc, 20, 1 + ROW / 2), colour_of(0x44));
  ReleaseDC(list, dc);
}

}  // namespace
