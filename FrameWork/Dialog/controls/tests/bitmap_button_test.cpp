// The bitmap and drag buttons offscreen: clicks through the press loop with
// posted mouse input, check states by type, radio groups bounded by
// WS_GROUP, the drag button's release point, and the transparent image.
#include "FrameWork/Dialog/controls/bitmap_button.h"

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "Platform/win/controls.h"
#include "Platform/win/images.h"

using namespace control_testing;

namespace {

class BitmapButton : public ControlTest {
 protected:
  // Posts the moves and the release, then presses: the loop reads them.
  void press(HWND button, std::vector<POINT> moves, POINT up) {
    for (POINT p : moves) PostMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, at(p.x, p.y));
    PostMessageA(button, WM_LBUTTONUP, 0, at(up.x, up.y));
    watchdog dog(button);
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    pump();
  }
};

TEST_F(BitmapButton, AClickCountsOnlyWhenReleasedOverTheButton) {
  struct {
    std::vector<POINT> moves;
    POINT up;
    int clicks;
  } cases[] = {
      {{}, {10, 10}, 1},
      {{{50, 50}}, {50, 50}, 0},             // dragged off and let go outside
      {{{50, 50}, {5, 5}}, {5, 5}, 1},       // off and back on
      {{{-3, 4}}, {-3, 4}, 0},               // outside to the left
  };
  for (const auto& k : cases) {
    HWND b = make("bitmap_button", BS_AUTOCHECKBOX, 10, 10, 24, 24, 301);
    heard().clear();
    press(b, k.moves, k.up);
    EXPECT_EQ(count(301, BN_CLICKED), k.clicks) << k.up.x << "," << k.up.y;
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), k.clicks) << "an automatic check box toggles on a click";
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(b);
  }
}

TEST_F(BitmapButton, NotifyStyleAddsHiliteAndUnhilite) {
  HWND b = make("bitmap_button", BS_PUSHBUTTON | BS_NOTIFY, 10, 10, 24, 24, 302);
  heard().clear();
  press(b, {}, {10, 10});
  std::vector<int> codes;
  for (const heard_s& h : heard())
    if (h.id == 302) codes.push_back(h.code);
  EXPECT_EQ(codes, (std::vector<int>{BN_SETFOCUS, BN_HILITE, BN_CLICKED, BN_UNHILITE}));
  for (const heard_s& h : heard()) EXPECT_EQ(h.from, b);
}

TEST_F(BitmapButton, CheckStatesFollowTheType) {
  struct {
    DWORD type;
    WPARAM check;
    LRESULT expected;
  } cases[] = {
      {BS_AUTOCHECKBOX, BST_INDETERMINATE, 0}, {BS_AUTOCHECKBOX, BST_CHECKED, 1}, {BS_3STATE, BST_INDETERMINATE, 2},
      {BS_AUTO3STATE, BST_INDETERMINATE, 2},   {BS_AUTO3STATE, BST_UNCHECKED, 0}, {BS_PUSHBUTTON, BST_CHECKED, 1},
  };
  for (const auto& k : cases) {
    HWND b = make("bitmap_button", k.type, 0, 0, 20, 20, 303);
    EXPECT_EQ(SendMessageA(b, BM_SETCHECK, k.check, 0), 0);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), k.expected) << k.type << " " << k.check;
    DestroyWindow(b);
  }
  // Indeterminate, then checked: only one of the two holds.
  HWND b = make("bitmap_button", BS_AUTO3STATE, 0, 0, 20, 20, 304);
  SendMessageA(b, BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), BST_CHECKED);
  SendMessageA(b, BM_SETSTATE, 1, 0);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), LRESULT{BST_CHECKED} | BST_PUSHED);
  DestroyWindow(b);
}

TEST_F(BitmapButton, AnAutomaticRadioClearsOnlyItsGroup) {
  // Group one: 1 (WS_GROUP), 2, a push button of another class, 3; group two: 4 (WS_GROUP), 5.
  HWND one = make("bitmap_button", DWORD{BS_AUTORADIOBUTTON} | WS_GROUP, 0, 0, 20, 20, 1);
  HWND two = make("bitmap_button", BS_AUTORADIOBUTTON, 20, 0, 20, 20, 2);
  HWND other = make("Button", BS_AUTORADIOBUTTON, 40, 0, 20, 20, 9);
  HWND three = make("bitmap_button", BS_AUTORADIOBUTTON, 60, 0, 20, 20, 3);
  HWND four = make("bitmap_button", DWORD{BS_AUTORADIOBUTTON} | WS_GROUP, 80, 0, 20, 20, 4);
  HWND five = make("bitmap_button", BS_AUTORADIOBUTTON, 100, 0, 20, 20, 5);
  for (HWND w : {one, two, other, three, four, five}) SendMessageA(w, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(three, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(one, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessageA(two, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), 1) << "only bitmap buttons are cleared";
  EXPECT_EQ(SendMessageA(three, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessageA(four, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessageA(five, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(count(3, BN_CLICKED), 1);
  // The group's first button clears forward only.
  SendMessageA(two, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(four, BM_SETCHECK, WPARAM{BST_CHECKED} | 0x80000000u, 0);
  EXPECT_EQ(SendMessageA(five, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessageA(three, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessageA(two, BM_GETCHECK, 0, 0), 1);
}

TEST_F(BitmapButton, TheDragButtonReportsWhereItWasLetGo) {
  HWND d = make("drag_button", 0, 40, 30, 17, 17, 107);
  HCURSOR cross = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_CROSS));
  EXPECT_EQ(SendMessageA(d, DB_SET_DRAG_CURSOR, 0, reinterpret_cast<LPARAM>(cross)), 0);
  EXPECT_EQ(SendMessageA(d, BM_GETCHECK, 0, 0), 2);
  EXPECT_EQ(SendMessageA(d, BM_SETCHECK, BST_CHECKED, 0), 0);
  EXPECT_EQ(SendMessageA(d, BM_GETSTATE, 0, 0) & 3, 0);
  struct {
    POINT up;
  } cases[] = {{{200, -20}}, {{5, 6}}, {{-35, 120}}};
  for (const auto& k : cases) {
    heard().clear();
    press(d, {{k.up.x / 2, k.up.y / 2}, k.up}, k.up);
    EXPECT_EQ(count(107, BN_CLICKED), 1) << "a drag button clicks wherever it is let go";
    POINT got{-1, -1}, expected = k.up;
    ClientToScreen(d, &expected);
    EXPECT_EQ(SendMessageA(d, DB_GET_RELEASE_POINT, 0, reinterpret_cast<LPARAM>(&got)), 0);
    EXPECT_EQ(got.x, expected.x);
    EXPECT_EQ(got.y, expected.y);
    EXPECT_EQ(bitmap_button::from_window(d)->dragging, 0);
  }
}

TEST_F(BitmapButton, BitmapsAreBlittedWithoutTheirTopLeftColour) {
  // An 8 by 8 picture: magenta round a 4 by 4 red centre.
  HDC screen = GetDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, picture);
  RECT all{0, 0, 8, 8}, centre{2, 2, 6, 6};
  HBRUSH magenta = CreateSolidBrush(0xFF00FF), red = CreateSolidBrush(0x0000FF);
  FillRect(memory, &all, magenta);
  FillRect(memory, &centre, red);
  SelectObject(memory, old);
  DeleteDC(memory);
  HWND b = make("bitmap_button", BS_PUSHBUTTON | bitmap_button::FLAT, 10, 10, 20, 20, 305);
  EXPECT_EQ(SendMessageA(b, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)), 0);
  EXPECT_EQ(SendMessageA(b, BM_GETIMAGE, 0, 0), reinterpret_cast<LRESULT>(picture));
  paint_now(b);
  // Centred at (6, 6): the red centre covers 8 to 11.
  EXPECT_EQ(pixel(b, 9, 9), 0x0000FFu);
  EXPECT_EQ(pixel(b, 11, 11), 0x0000FFu);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(pixel(b, 6, 6), face) << "the key colour lets the face show";
  EXPECT_EQ(pixel(b, 13, 6), face);
  EXPECT_EQ(pixel(b, 1, 1), face);
  // Pushed: the outline from (3, 3) to (16, 16).
  SendMessageA(b, BM_SETSTATE, 1, 0);
  paint_now(b);
  EXPECT_EQ(pixel(b, 3, 3), face) << "a flat push button shows no pushed outline";
  DestroyWindow(b);
  HWND c = make("bitmap_button", BS_AUTOCHECKBOX, 10, 10, 20, 20, 306);
  SendMessageA(c, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  SendMessageA(c, BM_SETSTATE, 1, 0);
  paint_now(c);
  EXPECT_EQ(pixel(c, 3, 3), 0xC0C000u);
  EXPECT_EQ(pixel(c, 16, 16), 0xC0C000u);
  EXPECT_EQ(pixel(c, 10, 3), 0xC0C000u);
  SendMessageA(c, BM_SETSTATE, 0, 0);
  SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0);
  paint_now(c);
  EXPECT_EQ(pixel(c, 3, 3), 0xC04040u);
  EXPECT_EQ(pixel(c, 4, 10), 0xC04040u);
  EXPECT_EQ(pixel(c, 15, 15), 0xC04040u);
  DestroyWindow(c);
  DeleteObject(picture);
  DeleteObject(magenta);
  DeleteObject(red);
}

TEST_F(BitmapButton, SpaceClicksAndDoubleCreationFails) {
  HWND b = make("bitmap_button", BS_AUTORADIOBUTTON, 0, 0, 20, 20, 307);
  SendMessageA(b, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  SendMessageA(b, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), BST_CHECKED);
  EXPECT_EQ(count(307, BN_CLICKED), 1);
  CREATESTRUCTA again{};
  EXPECT_EQ(SendMessageA(b, WM_CREATE, 0, reinterpret_cast<LPARAM>(&again)), -1);
  EXPECT_NE(bitmap_button::from_window(b), nullptr);
}

}  // namespace
