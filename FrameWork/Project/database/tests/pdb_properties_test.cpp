// The project's version page, run offscreen: the page comes from the
// project's own template and closes with the framework's answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Opens the modal version page once per button and answers it from timer callbacks, since
// project_properties returns only when the page has closed. A 20 ms stepper finds the window by
// its title and posts the button; an 8 second watchdog cancels a page that is still open. Both
// share one static driver with the test body.
struct version_page_driver {
  std::function<void(HWND)> step;
  bool stepped = false;
  bool watchdog_fired = false;
};
// Timer callbacks take no user pointer, so their state has to be static.
version_page_driver& version_page_steps() {
  static version_page_driver d;
  return d;
}
void version_page_next_step(HWND, UINT, win::UINT_PTR, DWORD) {
  version_page_driver& d = version_page_steps();
  if (d.stepped) return;
  HWND window = win::FindWindowA(nullptr, "Saved Versions");
  if (window == nullptr) return;
  // Set first: the timer repeats, and later ticks must not post the button again.
  d.stepped = true;
  d.step(window);
}
void version_page_watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  version_page_steps().watchdog_fired = true;
  // Cancelling lets project_properties return, so a stuck page fails the test instead of hanging
  // it.
  if (HWND open = win::FindWindowA(nullptr, "Saved Versions")) win::PostMessageA(open, win::WM_COMMAND, win::IDCANCEL, 0);
}

TEST(pdb_version_page, ClosesWithTheFrameworksAnswers) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  struct row {
    const char* name;
    int button;
    int result;
  };
  const std::vector<row> rows = {
      {"Recover (OK)", win::IDOK, 0},
      {"Cancel", win::IDCANCEL, ERROR_CANCEL},
  };
  pdb_class pdb;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    version_page_driver& d = version_page_steps();
    bool has_grid = false;
    // Clears the last row's flags and its step, whose captured references have expired, before any
    // timer runs.
    d = version_page_driver{};
    d.step = [&](HWND window) {
      has_grid = win::GetDlgItem(window, 205) != nullptr;
      win::PostMessageA(window, win::WM_COMMAND, static_cast<WPARAM>(r.button), 0);
    };
    const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, version_page_next_step);
    const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, version_page_watchdog);
    const int result = pdb.project_properties(nullptr);
    win::KillTimer(nullptr, stepper);
    win::KillTimer(nullptr, dog);
    EXPECT_FALSE(d.watchdog_fired) << "the page was left open";
    EXPECT_TRUE(d.stepped);
    EXPECT_TRUE(has_grid) << "the template's controls";
    EXPECT_EQ(result, r.result);
  }
}

}  // namespace
