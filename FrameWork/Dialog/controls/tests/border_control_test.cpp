// The border preview and the border style picker offscreen: sides set by
// message and their pixels, "(mixed)" for mixed sides, the refusals, the
// picker's selection by message, click and key, and its tooltips.
#include "FrameWork/Dialog/controls/border_control.h"

#include <string>

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"

using namespace control_testing;

namespace {

// Sends the border preview and the border style picker their messages, clicks and keys, then
// checks the replies, the stored record and the painted pixels. Each test makes its controls under
// ids of its own, so that count(id, code) speaks of that control alone. Pixels are read only after
// paint_now, because a message changes the state and the picture follows with the next paint. The
// last test sets both controls beside three others and saves a picture of the parent.
class BorderControl : public ControlTest {};

bool any_of_color(HWND window, RECT area, COLORREF color) {
  HDC dc = GetDC(window);
  bool found = false;
  // Both loops stop on found, because each pixel overwrites it: without that test a later pixel
  // would undo a match. Right and bottom are exclusive.
  for (int y = area.top; y < area.bottom && !found; ++y)
    for (int x = area.left; x < area.right && !found; ++x) found = GetPixel(dc, x, y) == color;
  ReleaseDC(window, dc);
  return found;
}

// Grey text on white, smoothed: any pixel of equal channels between the two,
// since a thin face may cover no pixel wholly with the grey.
bool any_grey_ink(HWND window, RECT area) {
  HDC dc = GetDC(window);
  bool found = false;
  for (int y = area.top; y < area.bottom && !found; ++y)
    for (int x = area.left; x < area.right && !found; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      // COLORREF keeps red in its lowest byte. Equal channels of 0xB0 count as ink, while black
      // crop marks at 0 and white paper at 0xFF fall outside the range.
      found = r == g && g == b && r >= 0x80 && r < 0xF0;
    }
  ReleaseDC(window, dc);
  return found;
}

TEST_F(BorderControl, SidesAreSetByMessageAndDrawnInsideTheCropMarks) {
  HWND b = make("border_control", 0, 10, 10, 200, 120, 401);
  border_control* record = border_control::from_window(b);
  ASSERT_NE(record, nullptr);
  // Widths come at 15 to the pixel: 45 / 15 = 3 here, and 60 gives 4.
  bc_border_s solid{PK_BORDER_STYLE_SOLID, 0x0000FF, 45, 0};  // 3 pixels of red
  // The WPARAM picks the sides: 1 sets all four, 0 clears all four, and 2 to 5 set top, right,
  // bottom and left alone.
  EXPECT_EQ(SendMessageA(b, BC_SET_BORDER, 1, reinterpret_cast<LPARAM>(&solid)), 0x20000000);
  for (const bc_border_s& s : record->sides) EXPECT_EQ(s.color, 0x0000FFu);
  // Clear all, then the top side only.
  EXPECT_EQ(SendMessageA(b, BC_SET_BORDER, 0, reinterpret_cast<LPARAM>(&solid)), 0x20000000);
  for (const bc_border_s& s : record->sides) EXPECT_EQ(s.width, 0);
  EXPECT_EQ(SendMessageA(b, BC_SET_BORDER, 2, reinterpret_cast<LPARAM>(&solid)), 0x20000000);
  bc_border_s unseen{PK_BORDER_STYLE_SOLID, 0x00FF00, 0, 0};  // a style but no width
  EXPECT_EQ(SendMessageA(b, BC_SET_BORDER, 4, reinterpret_cast<LPARAM>(&unseen)), 0x20000000);
  paint_now(b);
  // The inner box starts 12 pixels in, so a top line of 3 pixels fills rows 12 to 14 and leaves 11
  // and 15 free.
  EXPECT_EQ(pixel(b, 100, 12), 0x0000FFu);
  EXPECT_EQ(pixel(b, 100, 14), 0x0000FFu);
  EXPECT_NE(pixel(b, 100, 15), 0x0000FFu);
  EXPECT_NE(pixel(b, 100, 11), 0x0000FFu);
  EXPECT_FALSE(any_of_color(b, RECT{12, 100, 188, 112}, 0x00FF00)) << "a side of width 0 is not drawn";
  // Crop marks: out from the inner box's corner toward the margin.
  EXPECT_EQ(pixel(b, 7, 12), 0u);
  EXPECT_EQ(pixel(b, 12, 7), 0u);
  EXPECT_EQ(pixel(b, 192, 108), 0u);
  EXPECT_EQ(pixel(b, 188, 113), 0u);
  EXPECT_EQ(pixel(b, 4, 40), 0xFFFFFFu);
}

TEST_F(BorderControl, MixedSidesShowATextAndNoLine) {
  HWND b = make("border_control", 0, 10, 10, 200, 120, 402);
  // The window text is emptied so that grey ink found below can only come from the "(mixed)"
  // labels.
  SetWindowTextA(b, "");
  // A style of 0xFFFFFFFF marks a side as mixed. Its colour and width are given all the same, to
  // show that no line is drawn from them.
  bc_border_s mixed{0xFFFFFFFFu, 0x0000FF, 60, 0};
  SendMessageA(b, BC_SET_BORDER, 2, reinterpret_cast<LPARAM>(&mixed));
  SendMessageA(b, BC_SET_BORDER, 5, reinterpret_cast<LPARAM>(&mixed));
  paint_now(b);
  EXPECT_FALSE(any_of_color(b, RECT{12, 12, 188, 16}, 0x0000FF));
  EXPECT_TRUE(any_grey_ink(b, RECT{60, 6, 140, 30})) << "\"(mixed)\" above the box";
  EXPECT_TRUE(any_grey_ink(b, RECT{0, 20, 40, 100})) << "\"(mixed)\" turned down the left side";
  // The bottom side was not set to mixed, so no label may stand below the box.
  EXPECT_FALSE(any_of_color(b, RECT{60, 90, 140, 120}, 0x808080));
}

TEST_F(BorderControl, BadRequestsChangeNothing) {
  HWND b = make("border_control", 0, 10, 10, 200, 120, 403);
  bc_border_s solid{PK_BORDER_STYLE_SOLID, 0x0000FF, 45, 0};
  // The low bits of the error name the argument at fault: 2 for the null record in LPARAM, 1 for
  // side 6 in WPARAM, one past the last valid value.
  EXPECT_EQ(static_cast<int>(SendMessageA(b, BC_SET_BORDER, 1, 0)), ERROR_PARAMETER | 2);
  EXPECT_EQ(static_cast<int>(SendMessageA(b, BC_SET_BORDER, 6, reinterpret_cast<LPARAM>(&solid))), ERROR_PARAMETER | 1);
  for (const bc_border_s& s : border_control::from_window(b)->sides) EXPECT_EQ(s.width, 0);
  char text[16] = {};
  EXPECT_EQ(SendMessageA(b, WM_GETTEXTLENGTH, 0, 0), 4);
  // The size given counts the terminator, so 3 leaves room for two characters.
  EXPECT_EQ(SendMessageA(b, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), 2);
  EXPECT_STREQ(text, "Te");
  // 511 characters are one too many. With one taken off, 510 is the longest text accepted, and the
  // null text refused after it leaves those 510 in place.
  std::string long_text(511, 'x');
  EXPECT_EQ(static_cast<int>(SendMessageA(b, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(long_text.c_str()))),
            ERROR_PARAMETER | 2);
  long_text.pop_back();
  EXPECT_EQ(SendMessageA(b, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(long_text.c_str())), 0x20000000);
  EXPECT_EQ(SendMessageA(b, WM_GETTEXTLENGTH, 0, 0), 510);
  EXPECT_EQ(static_cast<int>(SendMessageA(b, WM_SETTEXT, 0, 0)), ERROR_PARAMETER | 2);
  EXPECT_EQ(SendMessageA(b, WM_GETTEXTLENGTH, 0, 0), 510);
  // A click with the focus tells the parent.
  SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
  SendMessageA(b, WM_LBUTTONUP, 0, at(20, 20));
  EXPECT_EQ(count(403, BN_CLICKED), 1);
}

TEST_F(BorderControl, TheStylePickerSelectsByMessageClickAndKey) {
  HWND s = make("border_style", 0, 10, 10, 200, 150, 404);
  // The low 20 bits of the reply hold the style, which starts as 2; the later checks mask the rest
  // away.
  EXPECT_EQ(SendMessageA(s, BS_GET_STYLE, 0, 0), 0x20000002);
  // Styles run from 1 to 10, so these are the values just outside both ends and a negative one.
  // Each leaves the selection at 2.
  for (LPARAM bad : {0, 11, -1}) {
    SendMessageA(s, BS_SET_STYLE, 0, bad);
    EXPECT_EQ(SendMessageA(s, BS_GET_STYLE, 0, 0) & 0xFFFFF, 2) << bad;
  }
  SendMessageA(s, BS_SET_STYLE, 0, 1);  // "None", cell 0
  heard().clear();
  SendMessageA(s, WM_KEYDOWN, VK_LEFT, 0);
  SendMessageA(s, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(SendMessageA(s, BS_GET_STYLE, 0, 0) & 0xFFFFF, 1);
  EXPECT_EQ(count(404, 0), 0) << "a step back from None is no step";
  SendMessageA(s, WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(count(404, 0), 1);
  // Tab, Down and Right together end at style 3, two steps from 1.
  SendMessageA(s, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(s, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessageA(s, BS_GET_STYLE, 0, 0) & 0xFFFFF, 3);
  SendMessageA(s, BS_SET_STYLE, 0, 10);
  heard().clear();
  // Style 10 is the last cell: the key neither wraps round to the first nor tells the parent.
  SendMessageA(s, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessageA(s, BS_GET_STYLE, 0, 0) & 0xFFFFF, 10);
  EXPECT_EQ(count(404, 0), 0);
  // Rows of (150 - 24) / 5 = 25 pixels; the right column starts past 100.
  struct {
    // Style is cell + 1, with cells 0 to 4 on the left and 5 to 9 on the right. At (150, 67) the
    // row is (67 - 12) / 25 = 2, cell 7, style 8. Points above the first row or below the last
    // count as that row: y 140 gives 5 and is held at 4.
    int x, y, style;
  } clicks[] = {{150, 12 + 2 * 25 + 5, 8}, {20, 5, 1}, {99, 140, 5}, {101, 140, 10}, {180, 300, 10}};
  for (const auto& k : clicks) {
    heard().clear();
    SendMessageA(s, WM_LBUTTONDOWN, MK_LBUTTON, at(k.x, k.y));
    EXPECT_EQ(SendMessageA(s, BS_GET_STYLE, 0, 0) & 0xFFFFF, k.style) << k.x << "," << k.y;
    // A click reports even when it changes nothing: the last one picks style 10, which the click
    // before had already chosen.
    EXPECT_EQ(count(404, 0), 1);
  }
}

TEST_F(BorderControl, TheStylePickerPaintsSamplesAndItsSelection) {
  HWND s = make("border_style", 0, 10, 10, 200, 150, 405);
  SendMessageA(s, BS_SET_COLOR, 0, 0x0000FF);
  SendMessageA(s, BS_SET_STYLE, 0, 5);  // solid, cell 4: the left column's last row
  // The focus goes to the parent because the outline checked below belongs to the unfocused state.
  SetFocus(parent);
  paint_now(s);
  // Cell 4's row runs from 112 to 137; its sample line lies at 112 + 12.
  EXPECT_TRUE(any_of_color(s, RECT{20, 118, 80, 130}, 0x0000FF));
  // The unfocused selection is an outline in 0xFF4040 from (8, 114) to (99, 134).
  EXPECT_EQ(pixel(s, 8, 120), 0xFF4040u);
  EXPECT_EQ(pixel(s, 50, 114), 0xFF4040u);
  EXPECT_EQ(pixel(s, 99, 120), 0xFF4040u);
  EXPECT_EQ(pixel(s, 50, 134), 0xFF4040u);
}

TEST_F(BorderControl, HoveringACellShowsItsDescription) {
  HWND s = make("border_style", 0, 10, 10, 200, 150, 406);
  SendMessageA(s, WM_MOUSEMOVE, 0, at(150, 12 + 25 * 0 + 5));  // cell 5: double
  EXPECT_EQ(tooltip::ttid, 200);
  EXPECT_NE(tooltip_text().find("Double"), std::string::npos) << tooltip_text();
  EXPECT_NE(tooltip_text().find("at least 3 pixels"), std::string::npos);
  SendMessageA(s, WM_MOUSEMOVE, 0, at(20, 12 + 25 * 1 + 5));  // cell 1: hidden
  EXPECT_NE(tooltip_text().find("Hidden"), std::string::npos) << tooltip_text();
  SendMessageA(s, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(tooltip::enabled, 0);
}

TEST_F(BorderControl, ASnapshotOfTheControlsTogether) {
  HWND preview = make("border_control", 0, 10, 10, 200, 120, 410);
  bc_border_s sides[4] = {{PK_BORDER_STYLE_SOLID, 0x0000C0, 45, 0},
                          {PK_BORDER_STYLE_DOTTED, 0x008000, 45, 0},
                          {PK_BORDER_STYLE_DOUBLE, 0x800000, 60, 0},
                          {0xFFFFFFFFu, 0, 30, 0}};
  // The side numbers start at 2, so sides[0] goes to the top and sides[3], the mixed one, to the
  // left.
  for (int i = 0; i < 4; ++i) SendMessageA(preview, BC_SET_BORDER, static_cast<WPARAM>(i + 2), reinterpret_cast<LPARAM>(&sides[i]));
  HWND picker = make("border_style", 0, 220, 10, 200, 150, 411);
  SendMessageA(picker, BS_SET_STYLE, 0, 6);
  HWND combo = make("color_combo", 0, 10, 140, 160, 22, 412);
  HWND symbols = make("symbol_picker", 0, 220, 170, 200, 60, 413);
  HWND status = make("status_window", 0, 10, 240, 400, 120, 414);
  for (HWND w : {preview, picker, combo, symbols, status}) ASSERT_NE(w, nullptr);
  for (HWND w : {preview, picker, combo, symbols, status}) paint_now(w);
  // A picture for a person to look at, beside the test program.
  EXPECT_TRUE(save_bitmap_png(window_surface(parent), "controls_snapshot.png"));
}

}  // namespace
