// The standard controls' painting, checked by pixels of their parent's
// surface: faces, fills and marks in the classic look's system colours
// (never glyph pixels).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

class ControlsPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A visible page needs a screen; the toolkit's offscreen one will do.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "controls_paint_page";
    RegisterClassExA(&wc);
    page = CreateWindowExA(0, "controls_paint_page", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    UpdateWindow(page);
  }
  void TearDown() override { DestroyWindow(page); }
  HWND make(const char* cls, DWORD style, int x, int y, int width, int height, const char* text = "") {
    HWND hwnd = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, page,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(++last_id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr) << cls;
    return hwnd;
  }
  // A pixel of the page's surface, after every pending paint.
  COLORREF pixel(HWND control, int x, int y) {
    UpdateWindow(control);
    HDC dc = GetDC(control);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(control, dc);
    return c;
  }
  // The pixels of a rectangle of a control, row by row.
  std::vector<COLORREF> pixels(HWND control, RECT area) {
    UpdateWindow(control);
    HDC dc = GetDC(control);
    std::vector<COLORREF> out;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) out.push_back(GetPixel(dc, x, y));
    ReleaseDC(control, dc);
    return out;
  }
  static int differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  }
  HWND page = nullptr;
  int last_id = 0;
};

TEST_F(ControlsPaintTest, ProgressBarsFillToTheirPosition) {
  HWND bar = make(PROGRESS_CLASS, 0, 10, 10, 102, 20);
  SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  COLORREF fill = GetSysColor(COLOR_HIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
  struct { int position; int x; COLORREF expected; } cases[] = {
      {50, 25, fill}, {50, 75, face}, {100, 99, fill}, {0, 5, face}, {-20, 5, face}, {400, 99, fill}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.position << ", x " << c.x);
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(c.position), 0);
    EXPECT_EQ(pixel(bar, c.x, 10), c.expected);
  }
  // A bar colour of its own replaces the highlight.
  SendMessageA(bar, PBM_SETBARCOLOR, 0, RGB(0, 128, 0));
  SendMessageA(bar, PBM_SETPOS, 50, 0);
  EXPECT_EQ(pixel(bar, 25, 10), RGB(0, 128, 0));
}

TEST_F(ControlsPaintTest, ButtonsShowTheirStateInTheClassicLook) {
  HWND push = make(WC_BUTTON, BS_PUSHBUTTON, 10, 40, 80, 24);
  EXPECT_EQ(pixel(push, 4, 4), GetSysColor(COLOR_BTNFACE));
  // A check box draws a mark in its box when checked, and another for the
  // third state; unchecking restores the empty box.
  HWND check = make(WC_BUTTON, BS_AUTO3STATE, 10, 70, 120, 20);
  RECT box{0, 3, 13, 17};
  std::vector<COLORREF> empty = pixels(check, box);
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  std::vector<COLORREF> checked = pixels(check, box);
  EXPECT_GT(differing(empty, checked), 5);
  SendMessageA(check, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_GT(differing(checked, pixels(check, box)), 5);
  SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_EQ(differing(empty, pixels(check, box)), 0);
  // A radio button draws a round mark: its box's corner keeps the face.
  HWND radio = make(WC_BUTTON, BS_AUTORADIOBUTTON, 10, 100, 120, 20);
  EXPECT_EQ(pixel(radio, 0, 3), GetSysColor(COLOR_BTNFACE));
  // The default button's dark frame surrounds the ordinary button's edges.
  HWND plain = make(WC_BUTTON, BS_PUSHBUTTON, 10, 130, 80, 24);
  HWND default_button = make(WC_BUTTON, BS_DEFPUSHBUTTON, 100, 130, 80, 24);
  EXPECT_EQ(pixel(default_button, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(pixel(default_button, 40, 23), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(pixel(default_button, 1, 1), pixel(plain, 0, 0));
  // A group box's caption breaks its frame's top line; past it the line runs.
  HWND group = make(WC_BUTTON, BS_GROUPBOX, 10, 160, 200, 60, "Group");
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_NE(pixel(group, 2, 7), face);
  EXPECT_EQ(pixel(group, 6, 7), face);
  EXPECT_EQ(pixel(group, 7, 7), face);
  EXPECT_NE(pixel(group, 180, 7), face);
}

// The default procedure paints nothing but still erases with the class brush.
TEST_F(ControlsPaintTest, TheDefaultProcedureErasesWithTheClassBrush) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "controls_paint_face";
  RegisterClassExA(&wc);
  HWND face = CreateWindowExA(0, "controls_paint_face", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 40, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(pixel(face, 25, 20), GetSysColor(COLOR_BTNFACE));
  DestroyWindow(face);
}

TEST_F(ControlsPaintTest, ListsAndEditsUseTheWindowColours) {
  HWND list = make(WC_LISTBOX, 0, 150, 10, 120, 80);
  for (const char* item : {"one", "two", "three"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  int item_height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(item_height, 0);
  RECT client;
  GetClientRect(list, &client);
  int right = client.right - 3;  // clear of any text
  EXPECT_EQ(pixel(list, right, item_height / 2 + 1), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(pixel(list, right, item_height + item_height / 2), GetSysColor(COLOR_HIGHLIGHT));
  HWND edit = make(WC_EDIT, 0, 150, 100, 120, 24);
  HWND read_only = make(WC_EDIT, ES_READONLY, 150, 130, 120, 24);
  EXPECT_EQ(pixel(edit, 110, 12), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(pixel(read_only, 110, 12), GetSysColor(COLOR_BTNFACE));
}

}  // namespace

namespace {

TEST_F(ControlsPaintTest, ProgressBarsSitInASunkenEdge) {
  HWND bar = make(PROGRESS_CLASS, 0, 10, 10, 102, 20);
  SendMessageA(bar, PBM_SETPOS, 50, 0);
  EXPECT_EQ(pixel(bar, 0, 10), GetSysColor(COLOR_BTNSHADOW));    // left
  EXPECT_EQ(pixel(bar, 50, 0), GetSysColor(COLOR_BTNSHADOW));    // top
  EXPECT_EQ(pixel(bar, 101, 10), GetSysColor(COLOR_BTNHIGHLIGHT));  // right
  EXPECT_EQ(pixel(bar, 80, 19), GetSysColor(COLOR_BTNHIGHLIGHT));   // bottom
}

TEST_F(ControlsPaintTest, TheChosenTabStandsOutAndOpensIntoThePage) {
  HWND tabs = make(WC_TABCONTROL, 0, 10, 10, 300, 120);
  for (const char* caption : {"One", "Two", "Three"}) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(caption);
    SendMessageA(tabs, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
  RECT chosen{}, other{};
  SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&chosen));
  SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&other));
  COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  int page_top = other.bottom;  // the page's edge runs below the tabs
  int middle = (chosen.left + chosen.right) / 2, beside = (other.left + other.right) / 2;
  // The chosen tab wears the face colour, as the page does, not the window's.
  EXPECT_EQ(pixel(tabs, chosen.left + 4, chosen.top + 4), face);
  // Its light edge stands above the other tabs' tops.
  EXPECT_EQ(pixel(tabs, middle, chosen.top - 2), light);
  EXPECT_EQ(pixel(tabs, beside, other.top), light);
  EXPECT_EQ(pixel(tabs, beside, other.top - 2), face);
  // The page's light edge runs under the other tabs but not under the chosen one.
  EXPECT_EQ(pixel(tabs, beside, page_top), light);
  EXPECT_EQ(pixel(tabs, middle, page_top), face);
  EXPECT_EQ(pixel(tabs, 5, 60), face);  // inside the page
}

}  // namespace
