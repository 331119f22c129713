// The standard controls' painting, checked by pixels of their parent's
// surface: faces, fills and marks of the desktop style in the system
// colours (never glyph pixels).
#include <gtest/gtest.h>

#include <algorithm>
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
  // Colours the style shades from a system colour stay near it.
  static bool near(COLORREF a, COLORREF b, int tolerance = 40) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
        return false;
    return true;
  }
  static int darkness(COLORREF c) { return 765 - static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)); }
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
  struct { int position; int x; bool filled; } cases[] = {
      {50, 25, true}, {50, 75, false}, {100, 97, true}, {0, 5, false}, {-20, 5, false}, {400, 97, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.position << ", x " << c.x);
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(c.position), 0);
    // The filled part is the highlight as the style shades it; the rest is not.
    EXPECT_EQ(near(pixel(bar, c.x, 10), GetSysColor(COLOR_HIGHLIGHT)), c.filled);
  }
  // A bar colour of its own replaces the highlight.
  SendMessageA(bar, PBM_SETBARCOLOR, 0, RGB(0, 128, 0));
  SendMessageA(bar, PBM_SETPOS, 50, 0);
  EXPECT_EQ(pixel(bar, 25, 10), RGB(0, 128, 0));
}

TEST_F(ControlsPaintTest, ButtonsShowTheirStateInTheDesktopStyle) {
  HWND push = make(WC_BUTTON, BS_PUSHBUTTON, 10, 40, 80, 24);
  EXPECT_TRUE(near(pixel(push, 40, 12), GetSysColor(COLOR_BTNFACE)));
  // A pressed button looks other than a released one.
  RECT face{4, 4, 76, 20};
  std::vector<COLORREF> released = pixels(push, face);
  SendMessageA(push, BM_SETSTATE, TRUE, 0);
  EXPECT_GT(differing(released, pixels(push, face)), 50);
  SendMessageA(push, BM_SETSTATE, FALSE, 0);
  // A check box draws a mark across its box when checked (a check mark, not
  // a dot or a small triangle), and another for the third state; unchecking
  // restores the empty box.
  HWND check = make(WC_BUTTON, BS_AUTO3STATE, 10, 70, 120, 20);
  RECT box{0, 3, 13, 17};
  std::vector<COLORREF> empty = pixels(check, box);
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  std::vector<COLORREF> checked = pixels(check, box);
  EXPECT_GT(differing(empty, checked), 10);
  int left = 99, right = -1, top = 99, bottom = -1, width = box.right - box.left;
  for (size_t i = 0; i < checked.size(); ++i)
    if (darkness(checked[i]) > darkness(empty[i]) + 200) {
      int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  EXPECT_GE(right - left, 5);
  EXPECT_GE(bottom - top, 4);
  SendMessageA(check, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_GT(differing(checked, pixels(check, box)), 5);
  SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_EQ(differing(empty, pixels(check, box)), 0);
  // A radio button draws a round mark: its box's corner keeps the face.
  HWND radio = make(WC_BUTTON, BS_AUTORADIOBUTTON, 10, 100, 120, 20);
  EXPECT_EQ(pixel(radio, 0, 3), GetSysColor(COLOR_BTNFACE));
  // The default button is drawn apart from an ordinary one.
  HWND plain = make(WC_BUTTON, BS_PUSHBUTTON, 10, 130, 80, 24);
  HWND default_button = make(WC_BUTTON, BS_DEFPUSHBUTTON, 100, 130, 80, 24);
  RECT whole{0, 0, 80, 24};
  EXPECT_GT(differing(pixels(plain, whole), pixels(default_button, whole)), 20);
  // A group box's caption breaks its frame's top line; past it the line runs.
  HWND group = make(WC_BUTTON, BS_GROUPBOX, 10, 160, 200, 60, "Group");
  COLORREF face_colour = GetSysColor(COLOR_BTNFACE);
  int line = -1;
  for (int y = 5; y < 11 && line < 0; ++y)
    if (darkness(pixel(group, 180, y)) > darkness(face_colour) + 30) line = y;
  ASSERT_GE(line, 0);
  EXPECT_EQ(pixel(group, 6, line), face_colour);
  EXPECT_EQ(pixel(group, 7, line), face_colour);
  EXPECT_NE(pixel(group, 100, line), face_colour);
}

// A push-like check box is drawn as a push button, held down while checked
// and in its third state; a button with BS_BITMAP shows its picture.
TEST_F(ControlsPaintTest, PushLikeBoxesAndBitmapButtonsLookLikeButtons) {
  RECT whole{0, 0, 60, 24};
  HWND push = make(WC_BUTTON, BS_PUSHBUTTON, 10, 10, 60, 24);
  const std::vector<COLORREF> up = pixels(push, whole);
  SendMessageA(push, BM_SETSTATE, TRUE, 0);
  const std::vector<COLORREF> down = pixels(push, whole);
  HWND box = make(WC_BUTTON, BS_3STATE | BS_PUSHLIKE, 80, 10, 60, 24);
  struct row {
    WPARAM check;
    const std::vector<COLORREF>* same_as;
  } rows[] = {{BST_UNCHECKED, &up}, {BST_CHECKED, &down}, {BST_INDETERMINATE, nullptr}};
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "check " << r.check);
    SendMessageA(box, BM_SETCHECK, r.check, 0);
    const std::vector<COLORREF> seen = pixels(box, whole);
    if (r.same_as) {
      EXPECT_EQ(differing(seen, *r.same_as), 0);
    } else {
      // The third state is neither up nor down.
      EXPECT_GT(differing(seen, up), 50);
      EXPECT_GT(differing(seen, down), 50);
    }
  }
  // A red picture in the middle of a BS_BITMAP button; none without the style.
  std::vector<uint32_t> red(8 * 8, 0x00FF0000u);
  HBITMAP picture = CreateBitmap(8, 8, 1, 32, red.data());
  ASSERT_NE(picture, nullptr);
  HWND with = make(WC_BUTTON, BS_PUSHBUTTON | BS_BITMAP, 10, 50, 40, 24);
  HWND without = make(WC_BUTTON, BS_PUSHBUTTON, 60, 50, 40, 24);
  for (HWND button : {with, without})
    SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  EXPECT_EQ(pixel(with, 20, 12), RGB(255, 0, 0));
  EXPECT_NE(pixel(without, 20, 12), RGB(255, 0, 0));
  DestroyWindow(with);
  DestroyWindow(without);
  DeleteObject(picture);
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

TEST_F(ControlsPaintTest, ProgressBarsSitInAFrame) {
  HWND bar = make(PROGRESS_CLASS, 0, 10, 10, 102, 20);
  SendMessageA(bar, PBM_SETPOS, 50, 0);
  COLORREF inside = pixel(bar, 80, 10);
  // The groove's edge is darker than its empty inside, on every side.
  for (POINT edge : {POINT{0, 10}, POINT{80, 0}, POINT{101, 10}, POINT{80, 19}}) {
    SCOPED_TRACE(::testing::Message() << edge.x << "," << edge.y);
    EXPECT_GT(darkness(pixel(bar, edge.x, edge.y)), darkness(inside) + 30);
  }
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
  int page_top = other.bottom;  // the page's edge runs below the tabs
  int middle = (chosen.left + chosen.right) / 2, beside = (other.left + other.right) / 2;
  COLORREF page = pixel(tabs, 150, 80);
  // The chosen tab stands above the other tabs' tops.
  EXPECT_NE(pixel(tabs, middle, other.top - 1), pixel(tabs, beside, other.top - 1));
  // The page's edge runs under the other tabs but not under the chosen one.
  EXPECT_GT(darkness(pixel(tabs, beside, page_top)), darkness(page) + 30);
  EXPECT_GT(darkness(pixel(tabs, beside, page_top)), darkness(pixel(tabs, middle, page_top)) + 30);
}

}  // namespace

namespace {

// The span of columns holding dark pixels: a caption's drawn width (a
// metric relation, never the glyphs themselves).
int inked_width(HWND control, int width, int height) {
  UpdateWindow(control);
  HDC dc = GetDC(control);
  int left = width, right = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 0x80) left = std::min(left, x), right = std::max(right, x);
    }
  ReleaseDC(control, dc);
  return right < left ? 0 : right - left + 1;
}

class ListScrollTest : public ControlsPaintTest {
 protected:
  HWND list_of(int rows, DWORD style) {
    HWND list = make(WC_LISTBOX, style | WS_BORDER, 10, 10, 160, 82);
    for (int i = 0; i < rows; ++i) {
      std::string text = "Row " + std::to_string(i);
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return list;
  }
  static LPARAM at(int x, int y) { return MAKELPARAM(x, y); }
  static int top(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); }
};

TEST_F(ListScrollTest, AListWithVScrollShowsABarWhenItsRowsDoNotFit) {
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  struct {
    const char* name;
    int rows;
    DWORD style;
    bool bar;
  } cases[] = {{"long list", 20, WS_VSCROLL, true},
               {"short list", 2, WS_VSCROLL, false},
               {"short list that keeps its bar", 2, DWORD{WS_VSCROLL} | LBS_DISABLENOSCROLL, true},
               {"long list without the style", 20, 0, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = list_of(c.rows, c.style);
    // The bar's track is not the list's window colour.
    EXPECT_EQ(pixel(list, 160 - bar / 2 - 1, 41) != GetSysColor(COLOR_WINDOW), c.bar);
    // Its values are the window's SB_VERT bar (a page no larger than the range).
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    if (c.style & WS_VSCROLL) {
      ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
      EXPECT_EQ(info.nMax, c.rows - 1);
      EXPECT_EQ(static_cast<int>(info.nPage),
                std::min(c.rows, 82 / static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0))));
    }
    DestroyWindow(list);
  }
}

TEST_F(ListScrollTest, TheBarTheWheelAndTheKeysMoveTheRowsShown) {
  HWND list = list_of(20, DWORD{WS_VSCROLL} | LBS_NOTIFY);
  const int bar_x = 160 - GetSystemMetrics(SM_CXVSCROLL) / 2 - 1, rows = 82 / 16;
  auto click = [&](int y) {
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at(bar_x, y));
    SendMessageA(list, WM_LBUTTONUP, 0, at(bar_x, y));
  };
  click(78);  // the down arrow
  EXPECT_EQ(top(list), 1);
  click(4);  // the up arrow
  EXPECT_EQ(top(list), 0);
  click(60);  // the track below the thumb: a page
  EXPECT_EQ(top(list), rows);
  // A press on the bar picks no row.
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(top(list), rows + 3);
  SendMessageA(list, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(top(list), 20 - rows);
  SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);  // stops at the last page
  EXPECT_EQ(top(list), 20 - rows);
  // The thumb dragged to the top shows the first rows.
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(list, SB_VERT, &info);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at(bar_x, 58));
  SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, at(bar_x, -200));
  SendMessageA(list, WM_LBUTTONUP, 0, at(bar_x, -200));
  EXPECT_EQ(top(list), 0);
  // Keys keep the chosen row in view.
  SetFocus(list);
  SendMessageA(list, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 19);
  EXPECT_EQ(top(list), 20 - rows);
  SendMessageA(list, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(top(list), 0);
}

TEST_F(ControlsPaintTest, ControlsDrawTheirTextInTheFontTheyAreGiven) {
  // A label measured in its font fits; drawn in that font its text is as
  // wide as measured, whatever the DC's own font.
  const char* caption = "Files of type:";
  for (int height : {-11, -20}) {
    SCOPED_TRACE(height);
    HFONT font = CreateFontA(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32A(screen, caption, 14, &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    HWND label = make(WC_STATIC, SS_LEFT, 10, 10, size.cx + 2, size.cy, caption);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    int inked = inked_width(label, size.cx + 2, size.cy);
    EXPECT_GE(inked, size.cx * 9 / 10);
    EXPECT_LE(inked, size.cx + 2);
    // A list's rows are as high as the font's lines.
    HWND list = make(WC_LISTBOX, 0, 10, 60, 100, 60);
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), size.cy);
    DestroyWindow(label);
    DestroyWindow(list);
    DeleteObject(font);
  }
}

TEST_F(ControlsPaintTest, AParentRepaintedWithoutClipChildrenRepaintsItsChildren) {
  HWND button = make(WC_BUTTON, BS_PUSHBUTTON, 20, 20, 80, 24, "Push");
  RECT face{4, 4, 76, 20};
  std::vector<COLORREF> drawn = pixels(button, face);
  // The page's erase covers the button; the button is painted again after it.
  InvalidateRect(page, nullptr, TRUE);
  UpdateWindow(page);
  EXPECT_EQ(differing(drawn, pixels(button, face)), 0);
  // With WS_CLIPCHILDREN the child's own update is left alone.
  SetWindowLongA(page, GWL_STYLE, GetWindowLongA(page, GWL_STYLE) | WS_CLIPCHILDREN);
  ValidateRect(button, nullptr);
  InvalidateRect(page, nullptr, TRUE);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(button, &update, FALSE));
}


TEST_F(ListScrollTest, AMultiLineEditWithVScrollScrollsItsLines) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "Line " + std::to_string(i) + (i < 19 ? "\r\n" : "");
  HWND edit = make(WC_EDIT, DWORD{ES_MULTILINE} | WS_VSCROLL | WS_BORDER, 10, 10, 160, 84, text.c_str());
  auto first = [&] { return static_cast<int>(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); };
  const int bar_x = 160 - GetSystemMetrics(SM_CXVSCROLL) / 2 - 1;
  // The bar is drawn over the edit's window colour at its right edge.
  EXPECT_NE(pixel(edit, bar_x, 42), GetSysColor(COLOR_WINDOW));
  SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar_x, 80));  // the down arrow
  SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(bar_x, 80));
  EXPECT_EQ(first(), 1);
  EXPECT_TRUE(SendMessageA(edit, EM_LINESCROLL, 0, 4));
  EXPECT_EQ(first(), 5);
  SendMessageA(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(first(), 2);
  SendMessageA(edit, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(first(), 0);
  // The caret's line is brought into view.
  SendMessageA(edit, EM_SETSEL, text.size(), text.size());
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  const int shown = 20 - first();
  EXPECT_GT(first(), 0);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
  EXPECT_EQ(info.nMax, 19);
  EXPECT_EQ(static_cast<int>(info.nPage), shown);
  EXPECT_EQ(info.nPos, first());
  // A single-line edit does not scroll by lines.
  HWND single = make(WC_EDIT, WS_BORDER, 10, 120, 160, 24, "one");
  EXPECT_FALSE(SendMessageA(single, EM_LINESCROLL, 0, 3));
  EXPECT_EQ(SendMessageA(single, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// ES_AUTOHSCROLL keeps the caret in view by moving the text sideways;
// without it the text stays where it is.
TEST_F(ListScrollTest, AnEditWithAutoHScrollFollowsItsCaretSideways) {
  const std::string text = "W" + std::string(80, ' ') + "W";
  auto ink = [&](HWND edit, int from, int to) {
    int n = 0;
    for (COLORREF c : pixels(edit, RECT{from, 4, to, 20})) n += darkness(c) > 300;
    return n;
  };
  struct {
    const char* name;
    DWORD style;
    bool follows;
  } cases[] = {{"auto", ES_AUTOHSCROLL, true}, {"fixed", 0, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND edit = make(WC_EDIT, c.style | WS_BORDER, 10, 10, 120, 24, text.c_str());
    SetFocus(edit);
    EXPECT_GT(ink(edit, 2, 14), 0) << "the first letter at the left edge";
    EXPECT_EQ(ink(edit, 100, 118), 0);
    SendMessageA(edit, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(ink(edit, 2, 14) > 0, !c.follows);
    EXPECT_EQ(ink(edit, 100, 118) > 0, c.follows) << "the last letter before the right edge";
    SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_GT(ink(edit, 2, 14), 0);
    DestroyWindow(edit);
  }
}

// A multi-line edit with WS_HSCROLL shows a bar at its bottom edge while
// its widest line does not fit; the bar, WM_HSCROLL and the caret move the
// text sideways.
TEST_F(ListScrollTest, AMultiLineEditWithHScrollScrollsSideways) {
  const std::string wide = "short\r\n" + std::string("a long line that runs on well past the right edge");
  const DWORD style = DWORD{ES_MULTILINE} | ES_AUTOHSCROLL | WS_HSCROLL | WS_BORDER;
  const int bar_y = 84 - GetSystemMetrics(SM_CYHSCROLL) / 2 - 1;
  struct {
    const char* name;
    const char* text;
    bool bar;
  } cases[] = {{"wide", wide.c_str(), true}, {"narrow", "short\r\nlines", false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND edit = make(WC_EDIT, style, 10, 10, 160, 84, c.text);
    EXPECT_EQ(pixel(edit, 80, bar_y) != GetSysColor(COLOR_WINDOW), c.bar);
    DestroyWindow(edit);
  }
  HWND edit = make(WC_EDIT, style, 10, 10, 160, 84, wide.c_str());
  auto position = [&] {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(edit, SB_HORZ, &info));
    return info;
  };
  UpdateWindow(edit);
  EXPECT_GT(position().nMax, static_cast<int>(position().nPage));
  EXPECT_EQ(position().nPos, 0);
  SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, bar_y));  // the right arrow
  SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(150, bar_y));
  const int stepped = position().nPos;
  EXPECT_GT(stepped, 0);
  SendMessageA(edit, WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(position().nPos, 0);
  // The caret at the end of the long line brings the line's end into view.
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, wide.size(), wide.size());
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  const int at_end = position().nPos;
  EXPECT_GT(at_end, stepped);
  SendMessageA(edit, WM_HSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(position().nPos, at_end) << "no further than the widest line";
  SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(position().nPos, 0);
}

}  // namespace
