// The LIVE confirmation of a direct filing run offscreen: the countdown
// of its Yes button tick by tick, a click on the waiting button, the texts
// it shows, the form type from the forms library, and the Submit pop-up's
// commands under each QSS setting.
#include "Modules/EDGAR/access/subwarn_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// Passed to every modal_steps::run here as the title of the dialog its steps act on, so it must
// stay equal to the caption the dialog shows.
constexpr char WARNING_CAPTION[] = "Submit Filing";

// Reads a child control's text by its id. The buffer starts zeroed, so if nothing is written the
// result is an empty string; longer texts are cut to 511 characters.
std::string warning_text_of(HWND dialog, int id) {
  char text[512] = {};
  win::GetWindowTextA(win::GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

bool yes_enabled(HWND dialog) { return win::IsWindowEnabled(win::GetDlgItem(dialog, win::IDOK)) != 0; }

// Takes a screen point, as GetWindowRect delivers it, and sends the click to the dialog rather
// than to the button. A disabled window gets no mouse input of its own, so a click on the waiting
// button has to be seen by its parent.
void click_at(HWND dialog, win::POINT screen) {
  win::ScreenToClient(dialog, &screen);
  win::SendMessageA(dialog, win::WM_LBUTTONDOWN, 0, win::MAKELPARAM(screen.x, screen.y));
}

// The tests share process-wide state: the quiet switch, the tick setting and the preferences
// block. TearDown puts it back after each test so that the order of the tests does not matter.
class subwarn_test : public ::testing::Test {
 protected:
  // The last argument 0 means no overwrite: a platform already set in the environment wins.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override { platform::ui_set_quiet(true); }
  void TearDown() override {
    sec_man::subwarn_set_tick(0);
    // The lock is held to the end of TearDown, covering both preference writes. An empty queue
    // path and mode 0 undo what SubmitMenuPerQueueSetting stored.
    auto_mutex hold(&edgar_prefs::preferences_lock());
    edgar_prefs::preferences().qss_input[0] = 0;
    edgar_prefs::preferences().qss_use_mode = 0;
    platform::ui_set_quiet(false);  // later tests read the boxes on stderr
  }
};

TEST_F(subwarn_test, YesCountsDownTickByTick) {
  std::vector<std::string> captions;
  std::vector<bool> enabled;
  const int result = modal_steps::run(
      WARNING_CAPTION, {[&](HWND w) {
        // Four readings but three ticks: each pass reads first and ticks afterwards, so the fourth
        // pass sees the state the third tick left. SendMessageA returns only when the tick has
        // been handled, which makes the next reading reliable without waiting.
        for (int tick = 0; tick < 4; ++tick) {
          captions.push_back(warning_text_of(w, win::IDOK));
          enabled.push_back(yes_enabled(w));
          if (tick < 3) win::SendMessageA(w, win::WM_TIMER, 1, 0);
        }
        // Posted rather than sent, so the step returns before the dialog handles the command and
        // closes.
        win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
      }},
      [] { return sec_man::run_live_warning("10-K", "0000123456", "Example Corp", nullptr); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(captions, (std::vector<std::string>{"&Yes (3)", "&Yes (2)", "&Yes (1)", "&Yes"}));
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true}));
}

TEST_F(subwarn_test, AClickOnTheWaitingYesOnlyEndsTheCountdown) {
  std::vector<std::string> captions;
  bool open_after_click = false, enabled_after_click = false;
  const int result = modal_steps::run(
      WARNING_CAPTION, {[&](HWND w) {
        win::RECT box{};
        win::GetWindowRect(win::GetDlgItem(w, win::IDOK), &box);
        // A point 40 pixels left of and above the button's corner; the caption read next must
        // still be "&Yes (3)".
        click_at(w, {box.left - 40, box.top - 40});  // elsewhere: nothing changes
        captions.push_back(warning_text_of(w, win::IDOK));
        // The centre of the button. The click drops the rest of the countdown, so the caption goes
        // straight from "&Yes (3)" to "&Yes", but it does not confirm the filing.
        click_at(w, {(box.left + box.right) / 2, (box.top + box.bottom) / 2});
        captions.push_back(warning_text_of(w, win::IDOK));
        enabled_after_click = yes_enabled(w);
        // Read before the cancel is posted; it proves that the click itself left the dialog open.
        open_after_click = win::IsWindow(w) && win::IsWindowVisible(w);
        win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
      }},
      [] { return sec_man::run_live_warning("8-K", "0000123456", "", nullptr); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(captions, (std::vector<std::string>{"&Yes (3)", "&Yes"}));
  EXPECT_TRUE(enabled_after_click);
  EXPECT_TRUE(open_after_click);
}

TEST_F(subwarn_test, TextsShown) {
  // The text expected when the caller passes a null warning; a warning of the caller's own
  // replaces it, as the second case shows.
  const std::string template_warning =
      "Warning: When submitting 'Live', the public portions of the submission will automatically be disseminated "
      "by EDGAR.";
  struct text_case {
    const char *cik, *filer, *warning;
    const char *shown_cik, *shown_filer;
    std::string shown_warning;
  };
  // The second case covers the empty inputs: an empty CIK is shown as "Not available", and an
  // empty filer name leaves its field empty, without the parentheses.
  const text_case cases[] = {
      {"0000123456", "Example Corp", nullptr, "0000123456", "(Example Corp)", template_warning},
      {"", "", "Check the exhibits.", "Not available", "", "Check the exhibits."},
  };
  for (const text_case& c : cases) {
    SCOPED_TRACE(c.shown_cik);
    std::vector<std::string> seen;
    modal_steps::run(WARNING_CAPTION,
                     {[&](HWND w) {
                       // Control 104 (filer) is read before 103 (warning) to match the order of
                       // the expected list below.
                       seen = {warning_text_of(w, 101), warning_text_of(w, 102), warning_text_of(w, 104),
                               warning_text_of(w, 103)};
                       win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
                     }},
                     [&] { return sec_man::run_live_warning("S-1/A", c.cik, c.filer, c.warning); });
    EXPECT_EQ(seen, (std::vector<std::string>{"S-1/A", c.shown_cik, c.shown_filer, c.shown_warning}));
  }
}

TEST_F(subwarn_test, FormTypeFromTheLibrary) {
  qvxedgar_man& library = qvxedgar_man::instance();
  // The library is a single shared instance, so it is loaded only when still empty. The ASSERTs
  // end the test here if loading fails, before get_form(0) is dereferenced.
  if (library.get_form_count() == 0) ASSERT_GE(library.load_forms_library(EDGAR_FORMS_FILE), 0);
  ASSERT_GT(library.get_form_count(), 0);
  const std::string first = library.get_form(0)->name;
  // Tests both edges of the index range: with 5 forms, 0 is the first, while 5 (one past the last)
  // and -1 must both give "Unknown Form".
  for (const auto& [index, shown] : std::vector<std::pair<int, std::string>>{
           {0, first}, {library.get_form_count(), "Unknown Form"}, {-1, "Unknown Form"}}) {
    SCOPED_TRACE(index);
    std::string seen;
    modal_steps::run(WARNING_CAPTION,
                     {[&](HWND w) {
                       seen = warning_text_of(w, 101);
                       win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
                     }},
                     [&] { return sec_man::run_live_warning(index, "0000123456", ""); });
    EXPECT_EQ(seen, shown);
  }
}

// The commands left in the pop-up, separators as 0.
std::vector<int> submit_items(int elo, int agent) {
  win::HMENU popup = nullptr;
  int result = 0;
  win::HMENU loaded = sec_man::submit_popup_menu(elo, agent, &popup, &result);
  EXPECT_EQ(result, 0);
  std::vector<int> ids;
  // Without a menu the list stays empty and the caller's comparison fails, instead of the loop
  // running on a null pop-up.
  if (!loaded) return ids;
  for (int i = 0; i < win::GetMenuItemCount(popup); ++i) {
    const UINT id = win::GetMenuItemID(popup, i);
    // An id of all ones means the item has no command id; it is stored as 0, as a separator is.
    ids.push_back(id == 0xFFFFFFFFu ? 0 : static_cast<int>(id));
  }
  // The pop-up belongs to the loaded menu, so destroying the menu frees both; the ids must be
  // collected first.
  win::DestroyMenu(loaded);
  return ids;
}

TEST_F(subwarn_test, SubmitMenuPerQueueSetting) {
  struct menu_case {
    const char* qss_input;
    int use_mode, elo, agent;
    std::vector<int> ids;
  };
  // With agent 0 the commands 10924 and 12754 drop out. Without a queue, elo 0 also removes 10901
  // and the separator before it; in exclusive mode 10901 appears for elo 2 but not for elo 1.
  // Supplemental mode lists queue and direct commands side by side.
  const menu_case cases[] = {
      {"", 0, 1, 1, {10923, 10924, 0, 10922, 0, 10901}},  // no queue: only the direct filings
      {"", 0, 0, 0, {10923, 0, 10922}},
      {"/qss/in", 0, 1, 1, {12753, 12754, 0, 12752, 0, 12751}},  // exclusive
      {"/qss/in", 0, 2, 1, {12753, 12754, 0, 12752, 0, 12751, 10901}},
      {"/qss/in", 1, 1, 0, {12753, 10923, 0, 12752, 10922, 0, 12751, 10901}},  // supplemental
      {"/qss/in", 2, 0, 1, {10923, 10924, 0, 10922, 0, 12751}},  // schedule
  };
  for (const menu_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.qss_input << " mode " << c.use_mode << " elo " << c.elo);
    {
      // The inner block releases the lock before submit_items runs, so the menu code is not called
      // with it held.
      auto_mutex hold(&edgar_prefs::preferences_lock());
      std::snprintf(edgar_prefs::preferences().qss_input, EDGAR_PATH_SIZE, "%s", c.qss_input);
      edgar_prefs::preferences().qss_use_mode = c.use_mode;
    }
    EXPECT_EQ(submit_items(c.elo, c.agent), c.ids);
  }
}

}  // namespace
