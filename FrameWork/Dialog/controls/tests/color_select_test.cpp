// The colour select control and the colour combo offscreen: sizes, clicks
// through the press loop, tooltips, the combo's popup dropped without
// activation, choosing in it, its texts and its parent rules.
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Dialog/controls/color_select.h"
#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"

using namespace control_testing;

namespace {

class ColorSelect : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The recent table is shared by the whole process, so colours added in one test would show up
    // in the next. A zeroed table is filled again from the HTML colours when a control is made.
    std::memset(color_select::recent_colors(), 0, sizeof(csc_color_s) * 16);
  }
  // A click at a client point of the control: the release is posted first.
  void click(HWND window, int x, int y, int up_x = -1, int up_y = -1) {
    // The press handler loops until the button comes up, so the release has to be waiting before
    // the press is sent. A negative up_x or up_y means the same coordinate as the press, so a
    // release at a negative point cannot be asked for here.
    PostMessageA(window, WM_LBUTTONUP, 0, at(up_x < 0 ? x : up_x, up_y < 0 ? y : up_y));
    // Guards the SendMessage below, which does not return until the press loop ends.
    watchdog dog(window);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
    pump();
  }
  // Standard swatch k's centre: the standard grid starts at y 70 (a 23-pixel
  // row, a separator, the 41-pixel recent grid, a separator).
  static POINT standard(int k) { return POINT{10 + 18 * (k % 8) + 5, 70 + 5 + 18 * (k / 8) + 5}; }
};

TEST_F(ColorSelect, SizeAndTheEmptySelection) {
  HWND s = make("color_select", 0, 10, 10, 164, 248, 501);
  POINT size{};
  EXPECT_EQ(SendMessageA(s, CSM_GET_SIZE, 0, reinterpret_cast<LPARAM>(&size)), 0x20000000);
  EXPECT_EQ(size.x, 164);
  EXPECT_EQ(size.y, 248);
  SendMessageA(s, CSM_ENABLE_MIXED, 0, 0);
  SendMessageA(s, CSM_GET_SIZE, 0, reinterpret_cast<LPARAM>(&size));
  EXPECT_EQ(size.y, 248);
  SendMessageA(s, CSM_SET_AUTO_STATE, 2, 0);
  SendMessageA(s, CSM_GET_SIZE, 0, reinterpret_cast<LPARAM>(&size));
  // State 2 takes away the automatic row, which is 23 pixels and its 3-pixel separator: 248 - 26 =
  // 222.
  EXPECT_EQ(size.y, 222);
  EXPECT_EQ(static_cast<int>(SendMessageA(s, CSM_GET_SELECT, 0, 0)), ERROR_EOD);
  EXPECT_EQ(SendMessageA(s, CSM_GET_SELECT, 1, 0), 0);
  EXPECT_EQ(static_cast<int>(SendMessageA(s, CSM_GET_SELECT, 4, 0)), ERROR_PARAMETER | 1);
  // Starts with a letter in it, so the empty string below shows that the control wrote the
  // terminator.
  char text[8] = "x";
  EXPECT_EQ(SendMessageA(s, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 0);
  EXPECT_STREQ(text, "");
  // 1 is DLGC_WANTARROWS, which makes the dialog leave the arrow keys to the control.
  EXPECT_EQ(SendMessageA(s, WM_GETDLGCODE, 0, 0), 1);
}

TEST_F(ColorSelect, AClickOnASwatchSelectsItAndTellsTheParent) {
  HWND s = make("color_select", 0, 10, 10, 164, 248, 502);
  paint_now(s);
  // Swatch 9 is column 1 of row 1: x = 10 + 18 + 5 = 33, y = 70 + 5 + 18 + 5 = 98.
  POINT p = standard(9);  // #FF6600
  heard().clear();
  click(s, p.x, p.y);
  EXPECT_EQ(count(502, 0), 1);
  // Red is the lowest byte, so #FF6600 reads as 0x0066FF.
  EXPECT_EQ(SendMessageA(s, CSM_GET_SELECT, 0, 0), 0x0066FF);
  unsigned long got = 0;
  cs_ctrl::get_select_color(parent, 502, &got);
  EXPECT_EQ(got, 0x0066FFul);
  paint_now(s);
  // A picture for a person to look at, beside the test program.
  save_bitmap_png(window_surface(parent), "color_select_snapshot.png");
  EXPECT_EQ(pixel(s, p.x, p.y), 0x0066FFu);
  // Navy has a name, which is the control's text.
  p = standard(5);
  click(s, p.x, p.y);
  char name[48] = {};
  // The type of the last argument picks the answer: an unsigned long takes the colour, a char
  // array the name and, in the combo's version, a csc_color_s the whole entry.
  cs_ctrl::get_select_color(parent, 502, name);
  EXPECT_STREQ(name, "Navy");
  EXPECT_EQ(SendMessageA(s, WM_GETTEXTLENGTH, 0, 0), 4);
  // Released over another swatch: no change and no notification.
  heard().clear();
  // Swatch 20 is column 4 of row 2, well away from the pressed swatch 5. A press counts only if it
  // ends on the swatch where it began, so Navy stays selected.
  POINT q = standard(20);
  click(s, p.x, p.y, q.x, q.y);
  EXPECT_EQ(count(502, 0), 0);
  EXPECT_EQ(SendMessageA(s, CSM_GET_SELECT, 0, 0), 0x800000);
  // By text through cs_ctrl.
  char hex[] = "#FF6600";
  cs_ctrl::set_select_color(parent, 502, hex);
  EXPECT_EQ(SendMessageA(s, CSM_GET_SELECT, 0, 0), 0x0066FF);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ColorSelect, HoveringShowsTheDescription) {
  HWND s = make("color_select", 0, 10, 10, 164, 248, 503);
  paint_now(s);
  POINT p = standard(1);
  SendMessageA(s, WM_MOUSEMOVE, 0, at(p.x, p.y));
  EXPECT_GE(tooltip::ttid, 200);
  EXPECT_EQ(tooltip_text(), "MS Brown (#993300");
  // The rows end at y 243, so y 246 lies in the margin below them, where there is nothing to
  // describe.
  SendMessageA(s, WM_MOUSEMOVE, 0, at(5, 246));
  EXPECT_EQ(tooltip::enabled, 0);
}

TEST_F(ColorSelect, TheComboStartsAutomaticAndReducesCodes) {
  HWND c = make("color_combo", 0, 10, 10, 140, 22, 504);
  unsigned long got = 0;
  cc_ctrl::get_select_color(parent, 504, &got);
  EXPECT_EQ(got, 0xFE000000ul);
  char text[16] = {};
  // In the automatic state the text is still a hex colour of 7 characters, while the colour read
  // above is the automatic code.
  EXPECT_EQ(SendMessageA(c, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 7);
  EXPECT_STREQ(text, "#000000");
  color_combo* record = color_combo::from_window(c);
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->automatic_text, "(automatic)");
  SendMessageA(c, CCM_SET_AUTO_STATE, 1, 0xFF000000);
  EXPECT_STREQ(record->automatic_text, "(clear)");
  EXPECT_EQ(static_cast<int>(SendMessageA(c, CCM_SET_AUTO_STATE, 4, 0)), ERROR_PARAMETER | 1);
  EXPECT_EQ(static_cast<int>(SendMessageA(c, CCM_GET_SELECT, 2, 0)), ERROR_PARAMETER | 1);
  // Mixed: stored as it is, read back reduced.
  cc_ctrl::enable_mixed_state(parent, 504);
  EXPECT_EQ(SendMessageA(c, CCM_SELECT_COLOR, 0, 0xFD808080), 0x20000000);
  EXPECT_EQ(SendMessageA(c, CCM_GET_COLOR, 0, 0), 0xFD808080);
  cc_ctrl::get_select_color(parent, 504, &got);
  // Only the top byte is left of a code; the 808080 that CCM_GET_COLOR still returns is dropped
  // here.
  EXPECT_EQ(got, 0xFD000000ul);
  SendMessageA(c, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "(mixed)");
  // Nothing matches: the combo keeps what it had and says so.
  EXPECT_EQ(static_cast<int>(SendMessageA(c, CCM_SELECT_COLOR, 0, 0x87000000)), 0x20000000);
  char navy[] = "Navy";
  cc_ctrl::set_select_color(parent, 504, navy);
  EXPECT_EQ(SendMessageA(c, CCM_GET_COLOR, 0, 0), 0x800000);
  csc_color_s whole{};
  cc_ctrl::get_select_color(parent, 504, &whole);
  EXPECT_STREQ(whole.description, "MS Dark Blue (web: Navy, #000080)");
}

TEST_F(ColorSelect, TheComboDropsItsPickerWithoutActivatingIt) {
  HWND c = make("color_combo", 0, 10, 10, 140, 22, 505);
  color_combo* record = color_combo::from_window(c);
  // The picker's window exists before the first click and is shown and hidden from then on, so one
  // handle serves the whole test.
  HWND popup = record->popup;
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(popup, GWL_STYLE)) & (WS_POPUP | 0x1000u), WS_POPUP | 0x1000u);
  EXPECT_EQ(SendMessageA(popup, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
  // Noted before the click so the test can show that dropping the picker leaves activation where
  // it was. The combo itself takes the focus, and its later loss of focus is what closes the
  // picker.
  HWND active = GetActiveWindow();
  // Sent directly and not through click(), as the combo's press returns without waiting for a
  // release.
  SendMessageA(c, WM_LBUTTONDOWN, MK_LBUTTON, at(130, 10));
  EXPECT_TRUE(IsWindowVisible(popup));
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(GetFocus(), c);
  RECT placed{};
  GetWindowRect(popup, &placed);
  POINT corner{0, 22};
  ClientToScreen(c, &corner);
  // The picker sits one pixel right of and below the combo's lower left corner; 22 is the combo's
  // height.
  EXPECT_EQ(placed.left, corner.x + 1);
  EXPECT_EQ(placed.top, corner.y + 1);
  EXPECT_EQ(placed.right - placed.left, 164);
  EXPECT_EQ(placed.bottom - placed.top, 248);
  // A second click closes it.
  SendMessageA(c, WM_LBUTTONDOWN, MK_LBUTTON, at(130, 10));
  EXPECT_FALSE(IsWindowVisible(popup));
  // Open again and choose #FF6600 in the picker: it closes and the parent hears 0.
  SendMessageA(c, WM_LBUTTONDOWN, MK_LBUTTON, at(130, 10));
  paint_now(popup);
  heard().clear();
  POINT p = standard(9);
  // The picker lays out its swatches like a color_select in the parent, so standard() gives client
  // points for it as well. The notification counted below carries the combo's id, 505.
  click(popup, p.x, p.y);
  EXPECT_FALSE(IsWindowVisible(popup));
  EXPECT_EQ(count(505, 0), 1);
  EXPECT_EQ(SendMessageA(c, CCM_GET_COLOR, 0, 0), 0x0066FF);
  char text[16] = {};
  SendMessageA(c, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "#FF6600");
  // Losing the focus to another window closes an open picker.
  SendMessageA(c, WM_LBUTTONDOWN, MK_LBUTTON, at(130, 10));
  EXPECT_TRUE(IsWindowVisible(popup));
  HWND other = make("Button", 0, 200, 10, 40, 20, 506);
  SetFocus(other);
  EXPECT_FALSE(IsWindowVisible(popup));
}

TEST_F(ColorSelect, ABoxInsideAFontColourControlTakesItsParentsFace) {
  HWND font_color = make("rc_fontcolor", 0, 10, 50, 200, 40, 507);
  ASSERT_NE(font_color, nullptr);
  // Created directly, because this combo needs the font colour control as its parent, while make()
  // places a window in the fixture's own.
  HWND inside = CreateWindowExA(0, "color_combo", "", WS_CHILD | WS_VISIBLE, 2, 2, 140, 22, font_color,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(508)), nullptr, nullptr);
  HWND plain = make("color_combo", 0, 10, 10, 140, 22, 509);
  ASSERT_NE(inside, nullptr);
  EXPECT_TRUE(color_combo::from_window(inside)->state & color_combo::PARENT_FONT_COLOR);
  EXPECT_FALSE(color_combo::from_window(plain)->state & color_combo::PARENT_FONT_COLOR);
  paint_now(inside);
  paint_now(plain);
  // Just inside the frame, left of the swatch.
  EXPECT_EQ(pixel(inside, 3, 18), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pixel(plain, 3, 18), 0xFFFFFFu);
}

// Counts the ticks that found the mixer open; those that come before it appears are not counted.
int more_steps = 0;
// Answers the mixer over two ticks: the first enters the hex colour, the next presses OK, so the
// text has been taken in before the dialog closes. The mixer is found by its title because the
// control opens it and the test holds no pointer to it.
void answer_more_colors_mixer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND mixer = FindWindowA(nullptr, "Color Mixer");
  if (!mixer) return;
  if (more_steps++ == 0) {
    SetDlgItemTextA(mixer, 205, "#123456");
    return;
  }
  KillTimer(nullptr, timer);
  PostMessageA(mixer, WM_COMMAND, 1, 0);
}
// Cancels the mixer with command 2, IDCANCEL, and fails the test. With the mixer left open, the
// click that started it would not return.
void more_colors_watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND mixer = FindWindowA(nullptr, "Color Mixer")) PostMessageA(mixer, WM_COMMAND, 2, 0);
  ADD_FAILURE() << "the colour mixer ran into its watchdog";
}

TEST_F(ColorSelect, MoreColorsOpensTheMixerForTheCustomEntry) {
  HWND s = make("color_select", 0, 10, 10, 164, 248, 510);
  paint_now(s);
  // "More Colors ..." is the last row: 23 + 3 + 41 + 3 + 95 + 3 + 23 + 3 + 23 + 3 = 220.
  more_steps = 0;
  // Both timers must run before the click, which blocks in the modal mixer until one of them
  // closes it.
  UINT_PTR steps = SetTimer(nullptr, 0, 40, answer_more_colors_mixer);
  UINT_PTR dog = SetTimer(nullptr, 0, 8000, more_colors_watchdog);
  heard().clear();
  // y 230 falls in the last row, which spans 220 to 243.
  click(s, 60, 230);
  KillTimer(nullptr, steps);
  KillTimer(nullptr, dog);
  EXPECT_EQ(count(510, 0), 1);
  // #123456 has red 0x12 in the lowest byte, which gives 0x563412.
  EXPECT_EQ(SendMessageA(s, CSM_GET_SELECT, 0, 0), 0x563412);
  // With 3 the message returns a pointer to the selected entry instead of its colour.
  const auto* chosen = reinterpret_cast<const csc_color_s*>(SendMessageA(s, CSM_GET_SELECT, 3, 0));
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen->description, "(custom)");
}

}  // namespace
