// The translation error dialog offscreen, driven by posted steps under a
// watchdog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The timer callbacks take no argument of the test's own, so show and the callbacks exchange their
// data through these variables.
std::vector<std::string> lines;
const char* wanted_caption = "";
// Not reset by show: the first dialog of the run is closed with OK, the second with Cancel.
int presses = 0;
bool watchdog_fired = false;

// Runs every 60 ms and does nothing until the dialog exists. It then stops its timer, so the lines
// are read once.
void look_and_press(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, wanted_caption);
  if (!dialog) return;
  KillTimer(nullptr, timer);
  int count = static_cast<int>(SendDlgItemMessageA(dialog, 201, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[512] = {};
    SendDlgItemMessageA(dialog, 201, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  ++presses;
  // Posted, not sent, so this callback returns before the dialog handles the button.
  PostMessageA(dialog, WM_COMMAND, presses == 1 ? IDOK : IDCANCEL, 0);
}

// Closes whichever dialog is still open after 5 seconds, so that a stuck run ends as a failure
// instead of hanging.
void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  for (const char* name : {"Errors Converting String", "Bad Bytes"})
    if (HWND dialog = FindWindowA(nullptr, name)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  watchdog_fired = true;
}

int show(charset& translator, const char* caption, const char* expected_caption) {
  lines.clear();
  wanted_caption = expected_caption;
  watchdog_fired = false;
  // Both timers must be running before display_errors, which returns only once the dialog is
  // closed.
  UINT_PTR stepper = SetTimer(nullptr, 0, 60, look_and_press);
  UINT_PTR dog = SetTimer(nullptr, 0, 5000, watchdog);
  int result = translator.display_errors(caption);
  KillTimer(nullptr, stepper);
  KillTimer(nullptr, dog);
  EXPECT_FALSE(watchdog_fired);
  return result;
}

TEST(CharsetDialog, ErrorsAreListedInOrderUnderTheCaption) {
  // The last argument 0 keeps a platform already chosen in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  charset translator;
  EXPECT_EQ(translator.display_errors(nullptr), ERROR_EOD);  // nothing logged

  ASSERT_EQ(translator.set_font("ANSI_to_UNICODE", 0), 0);
  char out[16];
  // The literal is split because "\x81a" would be read as one hexadecimal escape. The result 4 is
  // three characters and the zero.
  ASSERT_EQ(translator.translate_string("\x81" "a\x8D", out, sizeof out), 4);
  ASSERT_EQ(translator.get_error_count(), 3);  // the set holds 0x80 to 0x9F only
  EXPECT_EQ(show(translator, nullptr, "Errors Converting String"), 0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Error: Character 129 (U+0081, Not Defined) was not translated");
  EXPECT_EQ(lines[1], "Error: Character 97 (U+0061) was not translated");
  EXPECT_EQ(lines[2], "Error: Character 141 (U+008D, Not Defined) was not translated");

  // Showing the errors does not clear them, so the same three lines appear again.
  EXPECT_EQ(show(translator, "Bad Bytes", "Bad Bytes"), ERROR_CANCEL);
  EXPECT_EQ(lines.size(), 3u);
  platform::ui_set_quiet(false);
}

}  // namespace
