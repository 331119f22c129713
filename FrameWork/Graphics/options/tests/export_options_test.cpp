// The export option pages run modally offscreen through the writers' calls,
// driven by timed steps under a watchdog: the number boxes and their
// trackbars, the range refusals, the transparency switch with the picker
// and the eyedropper, the palette choice, and the writers opening a page
// when their option is 0.
#include "FrameWork/Graphics/options/export_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/ribbon_control.h"
#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/critical_section.h"
#include "Platform/message_bus.h"
#include "Platform/process.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The steps of one run, each given the open page's window.
struct run_state {
  // One step is called per timer tick, in order.
  std::vector<std::function<void(HWND)>> steps;
  // Index of the step to run next, and so also the count of steps already run; `run` compares it
  // with the number of steps at the end.
  size_t next = 0;
  // Window title by which both timer callbacks find the page, since no window handle exists yet
  // when the timers are set.
  std::string caption;
  bool dog_fired = false;
};
// Timer callbacks are plain functions without an argument of our own, so the run in progress is
// reached through this one static. Runs therefore cannot be nested.
run_state& state() {
  static run_state s;
  return s;
}

// Called every 40 ms from the page's own modal message loop. Running one step per tick lets the
// page handle what a step posted, such as a button press, before a later step looks at the result.
void run_step(HWND, UINT, UINT_PTR timer, DWORD) {
  run_state& s = state();
  HWND page = FindWindowA(nullptr, s.caption.c_str());
  // Until the page is up, and again once it has closed, the tick passes without using up a step.
  if (!page || !IsWindowVisible(page)) return;
  if (s.next < s.steps.size()) {
    // The index moves on before the step is called, so a tick that arrives while a step is still
    // pumping messages takes the following step and not the same one again.
    s.steps[s.next++](page);
    return;
  }
  // Reached when the page is still open after its last step. When the last step closes the page,
  // `run` ends the timer instead.
  KillTimer(nullptr, timer);
}

// Ends a page that the steps failed to close: the posted cancel lets the modal loop return, so the
// test fails with a message and does not hang. Killing the timer first makes it fire once per run.
void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND page = FindWindowA(nullptr, state().caption.c_str())) PostMessageA(page, WM_COMMAND, IDCANCEL, 0);
  state().dog_fired = true;
}

// Runs `open` (a writer's call that shows the page with `caption`) with
// the steps; its result.
int run(const char* caption, std::vector<std::function<void(HWND)>> steps, const std::function<int()>& open) {
  run_state& s = state();
  // Replaces the whole state, so that the step index and the watchdog mark of an earlier run do
  // not carry over.
  s = run_state{std::move(steps), 0, caption, false};
  // With no window the system picks the timer ids and delivers the ticks through this thread's
  // message loop. That loop is the page's modal one, so both timers must be set before `open`
  // blocks in it.
  UINT_PTR stepper = SetTimer(nullptr, 0, 40, run_step);
  UINT_PTR dog = SetTimer(nullptr, 0, 8000, watchdog);
  // Does not return until the page has closed; the steps run inside this call.
  const int result = open();
  // The stepper may already have ended itself, in which case this call merely fails. The watchdog
  // has to go here, or it would fire into a later run.
  KillTimer(nullptr, stepper);
  KillTimer(nullptr, dog);
  EXPECT_FALSE(s.dog_fired) << caption << " ran into its watchdog";
  // A smaller index means the page closed, or never appeared, before the steps were through; the
  // checks inside the skipped steps would otherwise be missed silently.
  EXPECT_EQ(s.next, s.steps.size()) << "every step ran on the open page";
  return result;
}

// The boxes shown while a test runs (the range refusals), by text.
std::vector<std::string>& boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// Takes the place of the message box while a test runs: the text is kept and OK answered at once,
// so a refusal returns to the page without anybody having to dismiss a box.
int record_box(mb::mb_control_s* box) {
  boxes().push_back(box->text);
  return mb::IDOK;
}

std::string text_of(HWND page, int id) {
  char text[128] = {};
  GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}
int position(HWND page, int trackbar) {
  return static_cast<int>(SendDlgItemMessageA(page, trackbar, TBM_GETPOS, 0, 0));
}
// Typing into a box: its text changes and it tells the page.
std::function<void(HWND)> type(int id, const char* text) {
  // An edit control sends EN_CHANGE to its parent when its text is set this way, which is what
  // leads the page to `box_into_trackbar`. The pointer is kept, not the characters, so the text
  // must outlive the run; literals do.
  return [id, text](HWND page) { SetDlgItemTextA(page, id, text); };
}
std::function<void(HWND)> press(int id) {
  // Posted and not sent, so the step and its timer callback have returned before the page handles
  // the button and perhaps closes.
  return [id](HWND page) { PostMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
}
// A click on a check box: its state flips and the page hears of it.
std::function<void(HWND)> click(int id) {
  return [id](HWND page) {
    HWND box = GetDlgItem(page, id);
    // Only the notification is imitated, so the check state has to be flipped by hand, and before
    // the page is told: `colour_action` reads the new state from the box as soon as it hears of
    // the click.
    const bool on = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SendMessageA(box, BM_SETCHECK, on ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
  };
}
template <typename Page>
Page* page_of(HWND window) {
  // The dialog keeps its page object in the window's DWLP_USER slot as a `dialog_page` pointer.
  // The cast gives null when the slot is empty or the page is of another type.
  return dynamic_cast<Page*>(reinterpret_cast<dialog_page*>(GetWindowLongPtrA(window, DWLP_USER)));
}
uint32_t picker_colour(HWND page) {
  const auto* pair = reinterpret_cast<const uint32_t*>(
      SendDlgItemMessageA(page, img_exp_colour_opt::ID_PICKER, ribbon_control::GET_VALUE, 0, 0));
  // A colour that no test here expects, so a picker without an answer fails the comparison instead
  // of being read through null.
  return pair ? pair[0] : 0xDEADBEEFu;
}

// Counts the positions set on a trackbar by anyone.
WNDPROC trackbar_procedure = nullptr;
// Set to zero by `slide` and read by the step after it; 0 means the page left the trackbar where
// the user put it.
int positions_set = 0;
// Counts and then passes every message on, so the trackbar behaves as usual while it is watched.
LRESULT counting_trackbar(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == TBM_SETPOS) ++positions_set;
  return CallWindowProcA(trackbar_procedure, window, message, wparam, lparam);
}
// The trackbar moved to `to` by the user: it scrolls its parent.
std::function<void(HWND)> slide(int trackbar, int to) {
  return [trackbar, to](HWND page) {
    HWND bar = GetDlgItem(page, trackbar);
    // The position is set first, for two reasons: the page takes the number from the trackbar and
    // not from the scroll message, and this setting happens before the counting starts, so it is
    // not counted.
    SendMessageA(bar, TBM_SETPOS, TRUE, to);
    trackbar_procedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&counting_trackbar)));
    positions_set = 0;
    // Sent, so the whole chain is over when it returns: the page writes the box, the box reports
    // EN_CHANGE, and `guard` stops that from setting the trackbar again. The trackbar's handle
    // must be in lparam, because `trackbar_into_box` ignores scrolls from any other window.
    SendMessageA(page, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, to), reinterpret_cast<LPARAM>(bar));
    // The old procedure goes back before the next step, so positions set later by typing are not
    // counted.
    SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(trackbar_procedure));
  };
}

// The dialog controls' fixture (offscreen, the theme, their classes), with
// boxes recorded on this thread rather than handed to a frame.
class ExportOptions : public control_testing::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    support::app()->dwMainThreadID = platform::window_thread_id();
    saved_flags = support::app()->flags;
    // Each of these flags is cleared so that none inherited from the process decides how boxes and
    // pages behave. With the silent-cancel flag, for one, a page would answer as cancelled without
    // being shown.
    support::app()->flags &= ~(mb::FLAG_CONSOLE | mb::FLAG_SILENT | mb::FLAG_SILENT_CANCEL | mb::FLAG_RESULT_FILE |
                               mb::FLAG_PLAIN_BOX);
    mb::set_dialog_runner(record_box);
    // The list is a static of the process and would still hold the boxes of an earlier test.
    boxes().clear();
    // The settings are the process's own: each test starts from the first
    // ones and hands back what it found, so that a later export in the same
    // program is not steered by a quality a page here remembered.
    saved_jpeg = *image_jpeg_settings();
    saved_export = *image_export_settings();
    *image_jpeg_settings() = image_jpeg_settings_s{};
    *image_export_settings() = image_export_settings_s{6, 0x100};
  }
  void TearDown() override {
    // The first dialog of the process became the record's frame window.
    support::app()->hwFrame = nullptr;
    support::app()->hw_active_dialog = nullptr;
    // Undoes the runner installed in `SetUp`, so that later tests in the process do not have their
    // boxes swallowed by `record_box`.
    mb::set_dialog_runner(nullptr);
    support::app()->flags = saved_flags;
    *image_jpeg_settings() = saved_jpeg;
    *image_export_settings() = saved_export;
    ControlTest::TearDown();
  }
  // The boxes shown that name a field.
  static int refusals_naming(const char* field) {
    int n = 0;
    // The name is searched together with its quotation marks, so the same letters elsewhere in a
    // message do not count as naming the field.
    const std::string quoted = std::string("\"") + field + "\"";
    for (const std::string& text : boxes()) n += text.find(quoted) != std::string::npos;
    return n;
  }

  uint64_t saved_flags = 0;
  image_jpeg_settings_s saved_jpeg{};
  image_export_settings_s saved_export{};
};

using J = img_expjpg_opt;
using P = img_exppng_opt;
using G = img_expgif_opt;

TEST_F(ExportOptions, JpegQualityBoxAndTrackbarFollowEachOther) {
  // The starting arguments differ from what the page returns, so the results must come from it:
  // flags 0 becomes 0 | 40 and dpi 72 becomes 300. On the way the long number, 99999999999, is
  // held at the int maximum by `box_number` and then clamped to 100.
  int flags = 0;
  unsigned short dpi = 72;
  const int result = run("Export JPEG",
                         {[](HWND page) {
                            // The settings' zeros are shown as 75 and 96.
                            EXPECT_EQ(text_of(page, J::ID_QUALITY), "75");
                            EXPECT_EQ(text_of(page, J::ID_DPI), "96");
                            EXPECT_EQ(position(page, J::ID_TRACKBAR), 75);
                            EXPECT_EQ(SendDlgItemMessageA(page, J::ID_TRACKBAR, TBM_GETRANGEMIN, 0, 0), 1);
                            EXPECT_EQ(SendDlgItemMessageA(page, J::ID_TRACKBAR, TBM_GETRANGEMAX, 0, 0), 100);
                          },
                          type(J::ID_QUALITY, "250"),
                          [](HWND page) {
                            EXPECT_EQ(position(page, J::ID_TRACKBAR), 100);
                            EXPECT_EQ(text_of(page, J::ID_QUALITY), "250");  // kept as typed
                          },
                          type(J::ID_QUALITY, "0"),
                          [](HWND page) {
                            // 0 is below the range, so the trackbar is held at 1 while the box
                            // still shows the typed 0.
                            EXPECT_EQ(position(page, J::ID_TRACKBAR), 1);
                            EXPECT_EQ(text_of(page, J::ID_QUALITY), "0");
                          },
                          type(J::ID_QUALITY, "99999999999"),
                          [](HWND page) { EXPECT_EQ(position(page, J::ID_TRACKBAR), 100); },
                          slide(J::ID_TRACKBAR, 40),
                          [](HWND page) {
                            EXPECT_EQ(text_of(page, J::ID_QUALITY), "40");
                            EXPECT_EQ(positions_set, 0) << "the box wrote the trackbar back";
                          },
                          type(J::ID_DPI, "300"), click(J::ID_EACH_TIME), press(IDOK)},
                         [&] { return export_options::ask_jpeg(&flags, &dpi); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(flags, 40);
  EXPECT_EQ(dpi, 300);
  EXPECT_EQ(image_jpeg_settings()->quality, 40);
  EXPECT_EQ(image_jpeg_settings()->dpi, 300);
  EXPECT_TRUE(image_jpeg_settings()->each_time);
  // 250 and 0 passed through the box without a refusal, because the range is checked on OK only,
  // and by then the box held 40.
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ExportOptions, JpegRefusalsNameTheField) {
  // One value per row is out of range or no number and the other is good, so the box must name the
  // bad field.
  const struct {
    const char* quality;
    const char* dpi;
    const char* named;
  } rows[] = {
      {"250", "96", "Quality"}, {"0", "96", "Quality"},  {"abc", "96", "Quality"},
      {"50", "0", "DPI"},       {"50", "65536", "DPI"},
  };
  for (const auto& row : rows) {
    // Cleared per row, so that the counts below belong to one page.
    boxes().clear();
    int flags = 0;
    unsigned short dpi = 72;
    const int result = run("Export JPEG",
                           {type(J::ID_QUALITY, row.quality), type(J::ID_DPI, row.dpi), press(IDOK),
                            [](HWND page) { EXPECT_TRUE(IsWindowVisible(page)) << "the refused page stays open"; },
                            press(IDCANCEL)},
                           [&] { return export_options::ask_jpeg(&flags, &dpi); });
    // The first OK is refused and the page stays open, so it is the final cancel that decides the
    // result.
    EXPECT_EQ(result, ERROR_CANCEL) << row.quality << " " << row.dpi;
    EXPECT_EQ(refusals_naming(row.named), 1) << row.quality << " " << row.dpi;
    // The valid field adds no box, and a refused quality returns from `validate` before the DPI is
    // looked at.
    EXPECT_EQ(boxes().size(), 1u);
    // A cancelled page changes nothing.
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(dpi, 72);
    EXPECT_EQ(image_jpeg_settings()->quality, 0);
  }
}

TEST_F(ExportOptions, JpegPageShowsTheRememberedSettings) {
  *image_jpeg_settings() = image_jpeg_settings_s{55, 150, true};
  int flags = 0x20000000;
  unsigned short dpi = 96;
  // Nothing is typed: OK reads back the very values that `load` put into the controls.
  const int result = run("Export JPEG",
                         {[](HWND page) {
                            EXPECT_EQ(text_of(page, J::ID_QUALITY), "55");
                            EXPECT_EQ(text_of(page, J::ID_DPI), "150");
                            EXPECT_EQ(position(page, J::ID_TRACKBAR), 55);
                            EXPECT_EQ(SendDlgItemMessageA(page, J::ID_EACH_TIME, BM_GETCHECK, 0, 0), BST_CHECKED);
                          },
                          press(IDOK)},
                         [&] { return export_options::ask_jpeg(&flags, &dpi); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(flags, 0x20000000 | 55);  // the caller's other bits stay
  EXPECT_EQ(dpi, 150);
}

TEST_F(ExportOptions, PngTransparencySwitchesThePickerAndTheEyedropper) {
  // The caller's 0x10000 bit becomes the page's switch, so this page opens with its colour
  // controls enabled.
  int flags = 0x10000;
  unsigned long color = 0x123456;
  const int result =
      run("Export PNG",
          {[](HWND page) {
             EXPECT_EQ(text_of(page, P::ID_LEVEL), "6");
             EXPECT_EQ(position(page, P::ID_TRACKBAR), 6);
             EXPECT_EQ(SendDlgItemMessageA(page, P::ID_TRACKBAR, TBM_GETRANGEMAX, 0, 0), 9);
             EXPECT_EQ(SendDlgItemMessageA(page, P::ID_TRANSPARENCY, BM_GETCHECK, 0, 0), BST_CHECKED);
             EXPECT_EQ(picker_colour(page), 0x123456u);
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, P::ID_PICKER)));
             EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, P::ID_DROPPER_HINT)));
             P* p = page_of<P>(page);
             // A failed ASSERT here leaves only this step; the remaining steps still run and close
             // the page.
             ASSERT_NE(p, nullptr);
             ASSERT_NE(p->dropper_normal, nullptr);
             ASSERT_NE(p->dropper_disabled, nullptr);
             EXPECT_NE(p->dropper_cursor, nullptr);
             // The button's own picture is compared, since `enable_colour_controls` swaps it along
             // with the enabled state.
             EXPECT_EQ(reinterpret_cast<HBITMAP>(SendDlgItemMessageA(page, P::ID_DROPPER, BM_GETIMAGE, IMAGE_BITMAP, 0)),
                       p->dropper_normal);
           },
           click(P::ID_TRANSPARENCY),
           [](HWND page) {
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, P::ID_PICKER)));
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, P::ID_DROPPER)));
             EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, P::ID_DROPPER_HINT)));
             EXPECT_EQ(reinterpret_cast<HBITMAP>(SendDlgItemMessageA(page, P::ID_DROPPER, BM_GETIMAGE, IMAGE_BITMAP, 0)),
                       page_of<P>(page)->dropper_disabled);
           },
           slide(P::ID_TRACKBAR, 3),
           [](HWND page) {
             EXPECT_EQ(text_of(page, P::ID_LEVEL), "3");
             EXPECT_EQ(positions_set, 0) << "the box wrote the trackbar back";
           },
           press(IDOK)},
          [&] { return export_options::ask_png(&flags, &color); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(flags, 3) << "the level ORed in, 0x10000 cleared";
  // With the switch off `ok` does not ask the picker; it returns the value for no colour, and the
  // caller's 0x123456 is replaced by it.
  EXPECT_EQ(color, 0xFFFFFFFFul);
  EXPECT_EQ(image_export_settings()->png_level, 3);
}

TEST_F(ExportOptions, PngLevelBoxAndItsRefusals) {
  int flags = 0;
  unsigned long color = 0;
  const int result = run("Export PNG",
                         {[](HWND page) {
                            // Off at the start: picker and eyedropper disabled, the hint hidden.
                            EXPECT_EQ(SendDlgItemMessageA(page, P::ID_TRANSPARENCY, BM_GETCHECK, 0, 0), BST_UNCHECKED);
                            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, P::ID_PICKER)));
                            EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, P::ID_DROPPER_HINT)));
                          },
                          type(P::ID_LEVEL, "12"),
                          [](HWND page) { EXPECT_EQ(position(page, P::ID_TRACKBAR), 9); },
                          press(IDOK),
                          [](HWND page) { EXPECT_TRUE(IsWindowVisible(page)); },
                          type(P::ID_LEVEL, "-4"),
                          [](HWND page) { EXPECT_EQ(position(page, P::ID_TRACKBAR), 1); },
                          type(P::ID_LEVEL, "2"), click(P::ID_TRANSPARENCY),
                          [](HWND page) {
                            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, P::ID_PICKER)));
                            EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, P::ID_DROPPER_HINT)));
                          },
                          press(IDOK)},
                         [&] { return export_options::ask_png(&flags, &color); });
  EXPECT_EQ(result, 0);
  // Only the 12 was in the box when OK was pressed. The -4 moved the trackbar to 1 but was
  // overwritten by 2 before the second OK.
  EXPECT_EQ(refusals_naming("Compression"), 1);
  EXPECT_EQ(flags, 0x10000 | 2);
  EXPECT_EQ(color, 0ul);  // the picker's colour, the caller's black
}

// A picker that answers no colour.
WNDPROC picker_procedure = nullptr;
// Swallows just the question for the value, so `read_picker` gets a null pointer while the control
// otherwise works on.
LRESULT colourless_picker(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == ribbon_control::GET_VALUE) return 0;
  return CallWindowProcA(picker_procedure, window, message, wparam, lparam);
}

TEST_F(ExportOptions, APickerWithoutAColourRefusesOk) {
  for (const char* caption : {"Export PNG", "Export GIF"}) {
    int flags = 0x10000;
    unsigned long color = 0x00FF00;
    int ok_result = 0;
    const int result = run(caption,
                           {[&](HWND page) {
                              // Both pages inherit the picker's id from their common base, so the
                              // PNG page's constant also finds it on the GIF page.
                              HWND picker = GetDlgItem(page, P::ID_PICKER);
                              picker_procedure = reinterpret_cast<WNDPROC>(
                                  SetWindowLongPtrA(picker, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&colourless_picker)));
                              // `ok` is called directly so that its own return value can be
                              // checked; the page stays open and the next step cancels it.
                              ok_result = page_of<dialog_page>(page)->ok();
                              // The real procedure returns within the same step, before the picker
                              // is used again or destroyed.
                              SetWindowLongPtrA(picker, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(picker_procedure));
                            },
                            press(IDCANCEL)},
                           [&] {
                             // "Export " takes up indexes 0 to 6, so index 7 is the first letter
                             // of the format: P or G.
                             return caption[7] == 'P' ? export_options::ask_png(&flags, &color)
                                                      : export_options::ask_gif(&flags, &color);
                           });
    EXPECT_EQ(ok_result, ERROR_CONDITION) << caption;
    EXPECT_EQ(result, ERROR_CANCEL) << caption;
    EXPECT_EQ(color, 0x00FF00ul) << caption;
  }
}

TEST_F(ExportOptions, TheEyedropperTakesThePixelOfOurOwnWindow) {
  // A window of ours beside the page, painted a known colour before each drop.
  static HWND swatch;
  // Being static, the handle would still hold a destroyed window if the test were repeated in one
  // process.
  swatch = nullptr;
  static POINT middle;
  int flags = 0x10000;
  unsigned long color = 0;
  // Builds a step that drags the eyedropper and lets go either over the swatch or far away from
  // it.
  auto drop_at = [](bool on_swatch) {
    return [on_swatch](HWND page) {
      HDC dc = GetDC(swatch);
      RECT all{0, 0, 30, 30};
      HBRUSH brush = CreateSolidBrush(0x2040C0);
      FillRect(dc, &all, brush);
      DeleteObject(brush);
      ReleaseDC(swatch, dc);
      HWND dropper = GetDlgItem(page, P::ID_DROPPER);
      POINT at = on_swatch ? middle : POINT{5000, 5000};
      // Mouse messages carry coordinates relative to the window that receives them, so the screen
      // point is converted to the dropper's own; it may become negative or lie outside the button.
      ScreenToClient(dropper, &at);
      // Press and release are posted as a pair, press first. The button then reports BN_CLICKED,
      // and `colour_action` asks it for the release point and reads the pixel there.
      PostMessageA(dropper, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
      PostMessageA(dropper, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    };
  };
  const int result = run("Export PNG",
                         {[](HWND page) {
                            RECT r{};
                            GetWindowRect(page, &r);
                            // Placed 20 pixels to the right of the page so that the two do not
                            // overlap. The window has no parent, so closing the page does not
                            // destroy it.
                            swatch = CreateWindowExA(0, "STATIC", "swatch", WS_POPUP | WS_VISIBLE, r.right + 20, r.top,
                                                     30, 30, nullptr, nullptr, nullptr, nullptr);
                            ASSERT_NE(swatch, nullptr);
                            // The centre of the 30 by 30 window: 20 + 15 = 35 to the right of the
                            // page's edge and 15 below its top.
                            middle = POINT{r.right + 35, r.top + 15};
                          },
                          drop_at(true), [](HWND page) { EXPECT_EQ(picker_colour(page), 0x2040C0u); },
                          // Over no window of the program the colour stays.
                          drop_at(false), [](HWND page) { EXPECT_EQ(picker_colour(page), 0x2040C0u); },
                          press(IDOK)},
                         [&] { return export_options::ask_png(&flags, &color); });
  if (swatch) DestroyWindow(swatch);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(color, 0x2040C0ul);
  // The 6 is the initial compression level restored by `SetUp`; the page did not change it.
  EXPECT_EQ(flags, 0x10000 | 6);
}

TEST_F(ExportOptions, GifPaletteChoices) {
  // The remembered mode checks its radio button.
  const struct {
    int remembered;
    int checked;
  } shown[] = {{0x100, G::ID_WEB}, {0x200, G::ID_332}, {0x400, G::ID_ADAPTIVE}};
  for (const auto& row : shown) {
    image_export_settings()->gif_mode = row.remembered;
    int flags = 0x10000000;
    unsigned long color = 0;
    // Holds 0 for no button, the id of a single checked button, or -1 as soon as a second one is
    // found checked.
    int checked = 0;
    run("Export GIF",
        {[&](HWND page) {
           for (int id : {G::ID_ADAPTIVE, G::ID_WEB, G::ID_332})
             if (SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED) checked = checked ? -1 : id;
         },
         press(IDOK)},
        [&] { return export_options::ask_gif(&flags, &color); });
    EXPECT_EQ(checked, row.checked) << std::hex << row.remembered;
    EXPECT_EQ(flags, row.remembered) << "the caller's other bits are dropped";
  }
  // The choice made on the page, none checked meaning the web palette.
  const struct {
    int check;  // 0: every button cleared
    int mode;
  } chosen[] = {{G::ID_ADAPTIVE, 0x400}, {G::ID_332, 0x200}, {G::ID_WEB, 0x100}, {0, 0x100}};
  for (const auto& row : chosen) {
    // The page starts from 0x200, so a result of 0x100 shows that `ok` wrote the mode anew and did
    // not keep the old one.
    image_export_settings()->gif_mode = 0x200;
    int flags = 0;
    unsigned long color = 0x0000FF;
    const int result = run("Export GIF",
                           {[&](HWND page) {
                              // Setting a check by message neither notifies the page nor clears
                              // the other radio buttons, so each of the three is set explicitly.
                              // An id of 0 matches none and clears them all.
                              for (int id : {G::ID_ADAPTIVE, G::ID_WEB, G::ID_332})
                                SendDlgItemMessageA(page, id, BM_SETCHECK, id == row.check ? BST_CHECKED : BST_UNCHECKED, 0);
                            },
                            press(IDOK)},
                           [&] { return export_options::ask_gif(&flags, &color); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(flags, row.mode) << row.check;
    EXPECT_EQ(image_export_settings()->gif_mode, row.mode);
    // Transparency is off here, yet the colour survives: unlike the PNG page, the GIF page reads
    // the picker whatever the switch says.
    EXPECT_EQ(color, 0x0000FFul) << "the picker's colour comes back";
  }
}

TEST_F(ExportOptions, GifTransparencyPreselectsAdaptiveMatching) {
  int flags = 0x10000;
  unsigned long color = 0x808080;
  const int result = run("Export GIF",
                         {[](HWND page) {
                            // `SetUp` left the web palette as the mode; `ask_gif` changed it to
                            // 0x400 before opening the page because the caller asked for
                            // transparency.
                            EXPECT_EQ(SendDlgItemMessageA(page, G::ID_ADAPTIVE, BM_GETCHECK, 0, 0), BST_CHECKED);
                            EXPECT_EQ(SendDlgItemMessageA(page, G::ID_TRANSPARENCY, BM_GETCHECK, 0, 0), BST_CHECKED);
                            EXPECT_EQ(picker_colour(page), 0x808080u);
                          },
                          press(IDOK)},
                         [&] { return export_options::ask_gif(&flags, &color); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(flags, 0x10000 | 0x400);
  // Switched off, the mode comes back without the transparency bit.
  flags = 0x10000;
  run("Export GIF", {click(G::ID_TRANSPARENCY), press(IDOK)}, [&] { return export_options::ask_gif(&flags, &color); });
  // The click turns off only the switch. The adaptive button stays checked, so OK still returns
  // 0x400.
  EXPECT_EQ(flags, 0x400);
}

// The writers open their page when the option is 0 and write with what it
// chose; a cancelled page writes nothing.
TEST_F(ExportOptions, WritersOpenTheirPage) {
  // The process's id in the names: another tree's run of this test, or a
  // second run beside this one, writes and removes the same files.
  const char* folder = std::getenv("TMPDIR");
  const std::string base = std::string(folder ? folder : "/tmp") + "/qvximage-options-" +
                           std::to_string(platform::current_process_id()) + "-";
  image picture;
  ASSERT_EQ(picture.create(8, 8, RGB(200, 30, 30)), 0);
  auto exists = [](const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  };
  const struct {
    const char* caption;
    const char* file;
    std::function<int(image&, const char*)> write;
  } rows[] = {
      {"Export JPEG", "a.jpg", [](image& p, const char* n) { return p.export_jpeg(n, 0, 96); }},
      {"Export PNG", "a.png", [](image& p, const char* n) { return p.export_png(n, 0, 0); }},
      {"Export GIF", "a.gif", [](image& p, const char* n) { return p.export_gif(n, 0, 0); }},
  };
  for (const auto& row : rows) {
    const std::string path = base + row.file;
    // A leftover file would make the check after the cancelled export fail.
    std::remove(path.c_str());
    EXPECT_EQ(run(row.caption, {press(IDCANCEL)}, [&] { return row.write(picture, path.c_str()); }), ERROR_CANCEL)
        << row.file;
    EXPECT_FALSE(exists(path)) << row.file;
    // The same call again, now confirmed: the file has to appear only this time.
    EXPECT_EQ(run(row.caption, {press(IDOK)}, [&] { return row.write(picture, path.c_str()); }), 0) << row.file;
    EXPECT_TRUE(exists(path)) << row.file;
    image again;
    // Reading the file back shows that the page's choice led to a picture that can be loaded, not
    // merely to a file that exists.
    EXPECT_EQ(again.load(path.c_str(), 0), 0) << row.file;
    EXPECT_EQ(again.width, 8) << row.file;
    std::remove(path.c_str());
  }
  // With the each-time setting the remembered quality is used and no page opens.
  *image_jpeg_settings() = image_jpeg_settings_s{60, 96, true};
  const std::string path = base + "b.jpg";
  // Called outside `run`, so no timer is set: a page that did open here would find no step to
  // close it.
  EXPECT_EQ(picture.export_jpeg(path.c_str(), 0, 96), 0);
  EXPECT_TRUE(exists(path));
  std::remove(path.c_str());
}

}  // namespace
