// The colour mixer page run modally offscreen, its input given by timed
// steps under a watchdog: fields that follow each other and their bounds,
// the hue strip's picture, the press loops of strip and square, the
// preview's two colours, the dropper over the program's own windows, and
// classes that outlive a mixer.
#include "FrameWork/Dialog/controls/color_mixer.h"

#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/bitmap_button.h"
#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"

using namespace control_testing;

namespace {

// The script for the mixer that is open, one entry for each timer tick. It is kept at file level
// because a timer callback is given no pointer of the caller's.
std::vector<std::function<void(color_mixer*)>> steps;
size_t next_step = 0;
// Set by run() before the dialog opens and cleared after it closes. The callbacks also test
// hw_page, since a tick may come while the page has no window.
color_mixer* running = nullptr;
// Tells a cancel forced by the time limit from one that a test scripted.
bool dog_fired = false;

// Called from the dialog's own message loop, so a step works on a live page. The index moves on
// before the step runs, so a step that handles messages itself cannot be started a second time by
// a nested tick.
void run_step(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!running || !running->hw_page) return;
  if (next_step < steps.size()) {
    steps[next_step++](running);
    return;
  }
  KillTimer(nullptr, timer);
}

// Ends a stuck mixer by posting a cancel, which lets open() return in the ordinary way and run()
// report the failure.
void mixer_watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (running && running->hw_page) PostMessageA(running->hw_page, WM_COMMAND, IDCANCEL, 0);
  dog_fired = true;
}

// Gives what the field displays, not what the mixer holds, so a check on it also covers the
// rewriting of the fields.
std::string field(color_mixer* m, int id) {
  char text[64] = {};
  GetDlgItemTextA(m->hw_page, id, text, sizeof text);
  return text;
}

class ColorMixer : public ControlTest {
 protected:
  // Runs a mixer from `start` with the steps; the dialog's result.
  int run(uint32_t start, int keep, std::vector<std::function<void(color_mixer*)>> given) {
    // The script and its index are set before the timers exist, because the first tick already
    // reads them.
    steps = std::move(given);
    next_step = 0;
    dog_fired = false;
    auto* page = new color_mixer();
    page->color = start;
    page->keep_original = keep;
    running = page;
    ::dialog d;
    d.mode = ::dialog::MODAL;
    d.pages[0] = page;
    // With a null window SetTimer ignores the id passed in and returns one of its own, which
    // KillTimer needs later.
    UINT_PTR step_timer = SetTimer(nullptr, 0, 30, run_step);
    UINT_PTR dog = SetTimer(nullptr, 0, 8000, mixer_watchdog);
    int result = d.open();
    KillTimer(nullptr, step_timer);
    KillTimer(nullptr, dog);
    EXPECT_FALSE(dog_fired) << "the mixer ran into its watchdog";
    EXPECT_EQ(next_step, steps.size()) << "every step ran on the open mixer";
    // Copied out while the dialog object is still in scope, so a test can compare the colour after
    // run() has returned.
    chosen = page->color;
    running = nullptr;
    return result;
  }
  // Enters text as a user would, leaving the mixer to react to the change. The step keeps only the
  // pointer, so the text must live until the script has run; the callers pass literals.
  static std::function<void(color_mixer*)> type(int id, const char* text) {
    return [id, text](color_mixer* m) { SetDlgItemTextA(m->hw_page, id, text); };
  }
  // Posts the command instead of sending it, so the step and its timer callback return before the
  // dialog begins to close.
  static std::function<void(color_mixer*)> press(int id) {
    return [id](color_mixer* m) { PostMessageA(m->hw_page, WM_COMMAND, static_cast<WPARAM>(id), 0); };
  }
  static std::function<void(color_mixer*)> check(std::function<void(color_mixer*)> f) { return f; }
  uint32_t chosen = 0;
};

// Colours hold red in the lowest byte, while the hex field shows red first: 0x3366CC is red 0xCC =
// 204, green 0x66 = 102 and blue 0x33 = 51, shown as #CC6633.
TEST_F(ColorMixer, StartsFromTheColourAndReturnsTheChosenOne) {
  int result = run(0x3366CC, 1,
                   {check([](color_mixer* m) {
                      EXPECT_EQ(field(m, color_mixer::ID_RED), "204");
                      EXPECT_EQ(field(m, color_mixer::ID_GREEN), "102");
                      EXPECT_EQ(field(m, color_mixer::ID_BLUE), "51");
                      EXPECT_EQ(field(m, color_mixer::ID_HEX), "#CC6633");
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m->hw_page, color_mixer::ID_NAME)));
                    }),
                    type(color_mixer::ID_HEX, "#FF0000"),
                    check([](color_mixer* m) {
                      EXPECT_EQ(field(m, color_mixer::ID_RED), "255");
                      EXPECT_EQ(field(m, color_mixer::ID_GREEN), "0");
                      EXPECT_EQ(field(m, color_mixer::ID_BLUE), "0");
                      EXPECT_EQ(field(m, color_mixer::ID_HUE), "0");
                      EXPECT_EQ(field(m, color_mixer::ID_SATURATION), "100");
                      EXPECT_EQ(field(m, color_mixer::ID_VALUE), "100");
                    }),
                    type(color_mixer::ID_HEX, "#zz"),  // not a colour: nothing changes
                    check([](color_mixer* m) { EXPECT_EQ(field(m, color_mixer::ID_RED), "255"); }),
                    press(IDOK)});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(chosen, 0x0000FFu);
  // Through the static entry point, cancelled.
  steps = {};
  EXPECT_EQ(run(0x123456, 1, {press(IDCANCEL)}), ERROR_CANCEL);
}

// The start is a grey with saturation 0, where a hue makes no difference to the components, so
// saturation and value are raised before the hue is typed. Each entry has a tick of its own and
// builds on the state the one before it left.
TEST_F(ColorMixer, FieldsFollowEachOtherWithinTheirBounds) {
  run(0x808080, 1,
      {type(color_mixer::ID_SATURATION, "100"), type(color_mixer::ID_VALUE, "100"),
       type(color_mixer::ID_HUE, "360"),
       check([](color_mixer* m) {
         // 360 degrees is hue 255 on the scale, which is red.
         EXPECT_EQ(static_cast<int>(m->current.hue), 255);
         EXPECT_EQ(field(m, color_mixer::ID_RED), "255");
         EXPECT_EQ(field(m, color_mixer::ID_GREEN), "0");
         EXPECT_EQ(field(m, color_mixer::ID_HEX), "#FF0000");
       }),
       type(color_mixer::ID_HUE, "120"),
       check([](color_mixer* m) { EXPECT_EQ(field(m, color_mixer::ID_HEX), "#00FF00"); }),
       // Equal components: saturation 0, the hue stays.
       type(color_mixer::ID_HEX, "#4D4D4D"),
       check([](color_mixer* m) {
         EXPECT_EQ(field(m, color_mixer::ID_SATURATION), "0");
         EXPECT_EQ(field(m, color_mixer::ID_HUE), "120");
         // 0x4D is 77, and 77 / 255 is 30.2 percent, shown without its fraction.
         EXPECT_EQ(field(m, color_mixer::ID_VALUE), "30");
       }),
       // Out of range: rewritten with the bound.
       type(color_mixer::ID_RED, "300"),
       check([](color_mixer* m) {
         EXPECT_EQ(field(m, color_mixer::ID_RED), "255");
         // Only red was typed, so green and blue keep 0x4D from the grey before.
         EXPECT_EQ(field(m, color_mixer::ID_HEX), "#FF4D4D");
       }),
       type(color_mixer::ID_HUE, "-5"),
       check([](color_mixer* m) { EXPECT_EQ(field(m, color_mixer::ID_HUE), "0"); }), press(IDOK)});
}

TEST_F(ColorMixer, StripAndSquareFollowThePressLoops) {
  run(0x0000FF, 0,
      {check([](color_mixer* m) {
         // The strip: red at its top, green a third of the way, red again at the bottom.
         HWND strip = m->hue_window;
         // pixel() reads what has been drawn, so the strip has to be painted first.
         paint_now(strip);
         // The picture starts at y 7 and has one row for each hue step, so hue = y - 7. A third of
         // the circle is 85 steps, which puts green at y 92.
         EXPECT_EQ(pixel(strip, 15, 7), 0x0000FFu);
         EXPECT_EQ(pixel(strip, 15, 7 + 85), 0x00FF00u);
         EXPECT_EQ(pixel(strip, 15, 7 + 255), 0x0000FFu);
         // Press at y 100 and let go at y 7 + 170 (blue) after a move.
         PostMessageA(strip, WM_MOUSEMOVE, MK_LBUTTON, at(15, 50));
         // The button-down handler runs its own loop until the button comes up, and SendMessage
         // returns only after that. The move and the release must therefore be queued before the
         // press is sent. The release decides the result: 177 - 7 = 170, which is 240 degrees, and
         // not the 93 of the press.
         PostMessageA(strip, WM_LBUTTONUP, 0, at(15, 7 + 170));
         SendMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, at(15, 100));
         EXPECT_EQ(static_cast<int>(m->current.hue), 170);
         EXPECT_EQ(field(m, color_mixer::ID_HEX), "#0000FF");
         // A capture left behind would keep sending mouse input to the strip after the press is
         // over.
         EXPECT_EQ(GetCapture(), nullptr);
         // The square: value = x - 1, saturation = 257 - y, clamped.
         HWND square = m->square_window;
         // x 129 gives value 128; y 300 gives 257 - 300 = -43, which is held at 0.
         PostMessageA(square, WM_LBUTTONUP, 0, at(129, 300));
         SendMessageA(square, WM_LBUTTONDOWN, MK_LBUTTON, at(129, 300));
         EXPECT_EQ(static_cast<int>(m->current.value), 128);
         EXPECT_EQ(static_cast<int>(m->current.saturation), 0);
         EXPECT_EQ(field(m, color_mixer::ID_SATURATION), "0");
         // Beyond the opposite corner x gives -11, held at 0, and y gives 267, held at 255.
         PostMessageA(square, WM_LBUTTONUP, 0, at(-10, -10));
         SendMessageA(square, WM_LBUTTONDOWN, MK_LBUTTON, at(-10, -10));
         EXPECT_EQ(static_cast<int>(m->current.value), 0);
         EXPECT_EQ(static_cast<int>(m->current.saturation), 255);
       }),
       press(IDCANCEL)});
}

TEST_F(ColorMixer, ThePreviewSwitchesBetweenItsTwoColours) {
  // Kept original: the lower half goes back to the start.
  run(0x00FF00, 1,
      {type(color_mixer::ID_HEX, "#0000FF"),
       check([](color_mixer* m) {
         HWND preview = m->preview_window;
         RECT r{};
         GetClientRect(preview, &r);
         paint_now(preview);
         // The upper half shows the current colour and the lower half the one to return to; both
         // are read 3 pixels in from the edge.
         EXPECT_EQ(pixel(preview, r.right / 2, 3), 0xFF0000u);
         EXPECT_EQ(pixel(preview, r.right / 2, r.bottom - 3), 0x00FF00u);
         SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, at(3, 3));  // the upper half does nothing
         EXPECT_EQ(field(m, color_mixer::ID_HEX), "#0000FF");
         SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, at(3, r.bottom - 3));
         EXPECT_EQ(field(m, color_mixer::ID_HEX), "#00FF00");
       }),
       press(IDCANCEL)});
  // Not kept: two clicks return to where one started.
  run(0x00FF00, 0,
      {type(color_mixer::ID_HEX, "#0000FF"),
       check([](color_mixer* m) {
         HWND preview = m->preview_window;
         RECT r{};
         GetClientRect(preview, &r);
         SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, at(3, r.bottom - 3));
         // The first click is only required to change the colour; the second has to bring back the
         // exact one.
         std::string once = field(m, color_mixer::ID_HEX);
         SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, at(3, r.bottom - 3));
         EXPECT_EQ(field(m, color_mixer::ID_HEX), "#0000FF");
         EXPECT_NE(once, "#0000FF");
       }),
       press(IDCANCEL)});
}

TEST_F(ColorMixer, TheDropperReadsOnlyTheProgramsWindows) {
  HWND swatch = make("Static", 0, 300, 200, 40, 40, 601);
  // Covers screen points 900 to 929 by 600 to 629, so the release at 910, 610 below falls inside
  // it.
  HWND source = CreateWindowExA(0, "controls_logging_parent", "swatch", WS_POPUP | WS_VISIBLE, 900, 600, 30, 30,
                                nullptr, nullptr, nullptr, nullptr);
  (void)swatch;
  // Static, so that the step can use it without a capture.
  static HWND painted;
  painted = source;
  run(0x000000, 1,
      {check([](color_mixer* m) {
         // Painted now, after the window's own first paint.
         HDC dc = GetDC(painted);
         // This drawing goes past the window's own painting and a later repaint could wipe it, so
         // the dropper is used within the same step.
         RECT all{0, 0, 30, 30};
         // 0x2040C0 is blue 0x20 = 32, green 0x40 = 64 and red 0xC0 = 192, hence "192,64,32"
         // below.
         HBRUSH brush = CreateSolidBrush(0x2040C0);
         FillRect(dc, &all, brush);
         DeleteObject(brush);
         ReleaseDC(painted, dc);
         bitmap_button* dropper = bitmap_button::from_window(GetDlgItem(m->hw_page, color_mixer::ID_DROPPER));
         ASSERT_NE(dropper, nullptr);
         // Fills in by hand what a drag would leave: the screen point of the release, then the
         // control id and notification code that action() works from.
         dropper->release = POINT{910, 610};
         m->c_id = color_mixer::ID_DROPPER;
         m->c_ac = BN_CLICKED;
         m->action();
         auto rgb = [m] {
           return field(m, color_mixer::ID_RED) + "," + field(m, color_mixer::ID_GREEN) + "," +
                  field(m, color_mixer::ID_BLUE);
         };
         EXPECT_EQ(rgb(), "192,64,32");
         // Over no window of the program nothing changes.
         dropper->release = POINT{5000, 5000};
         m->action();
         EXPECT_EQ(rgb(), "192,64,32");
       }),
       press(IDCANCEL)});
  // Destroyed only after run() returns, since the step reads its pixels.
  DestroyWindow(source);
}

TEST_F(ColorMixer, TheClassesOutliveAMixer) {
  {
    // Both are destroyed at the end of this block, before the third is made, so the lookups below
    // come after two destructors have run.
    color_mixer first;
    color_mixer second;
  }
  color_mixer third;
  WNDCLASSEXA wc{};
  for (const char* name : {"qvx_hc_class", "qvx_sbc_class", "qvx_prevc_class"})
    EXPECT_TRUE(GetClassInfoExA(dialog_module::instance(), name, &wc)) << name;
}

}  // namespace
