// The validator's options page offscreen, in a one-page modal dialog: steps
// are posted into its loop by a timer, and a watchdog cancels it when a step
// goes missing. The check-mode presets, the switch to Custom, the
// fatal-only box and the refusal without a DTD.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/hv_options_page.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// One scripted action, called with the window of the page itself and not with that of the
// surrounding sheet.
struct hv_page_step {
  std::function<void(HWND)> run;
};
// Shared between hv_page_run and the two timer callbacks. The callbacks are plain functions
// without a context argument, so the state has to be reachable through hv_page_driver().
struct hv_page_driver_state {
  hv_options_page* page = nullptr;
  std::vector<hv_page_step> steps;
  // Index of the step to run next; it equals steps.size() once the script is finished, which
  // hv_page_run checks at the end.
  size_t next = 0;
  bool watchdog_fired = false;
  // Texts of the message boxes raised so far. SetUp empties it, hv_page_run does not, so two runs
  // in one test would add up.
  std::vector<std::string> boxes;
};
hv_page_driver_state& hv_page_driver() {
  static hv_page_driver_state s;
  return s;
}

// Runs at most one step per tick. The helpers post their commands, so the gap until the next tick
// lets the dialog's loop handle them before the following step reads the controls.
void hv_page_run_next(HWND, UINT, win::UINT_PTR, DWORD) {
  hv_page_driver_state& s = hv_page_driver();
  // The timer keeps ticking after the last step until hv_page_run kills it.
  if (s.next >= s.steps.size()) return;
  // The steps work on the page inside the sheet.
  if (win::FindWindowA(nullptr, "HTML Errors") == nullptr || s.page == nullptr || s.page->hw_page == nullptr) return;
  // The index moves on before the step's body starts, so a tick that arrives while a step is still
  // running takes the following step and does not repeat this one.
  s.steps[s.next++].run(s.page->hw_page);
}

// Turns a hang into a test failure: the modal loop in hv_page_run ends only when the sheet closes,
// so a script that stalls is ended with a posted Cancel. Killing its own timer first makes it fire
// once.
void hv_page_watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  hv_page_driver().watchdog_fired = true;
  if (HWND open = win::FindWindowA(nullptr, "HTML Errors")) win::PostMessageA(open, win::WM_COMMAND, win::IDCANCEL, 0);
}

// Takes the place of the message box display: it keeps the text for the test and answers OK at
// once, so no second modal window holds up the steps.
int hv_page_record_box(mb::mb_control_s* box) {
  hv_page_driver().boxes.push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return mb::IDOK;
}

// Does nothing with the page it is given. The pages are local variables of the tests, so a
// callback that deleted one would destroy it twice.
void hv_page_keep(dialog_page*) {}

// Opens the page in a property sheet, as the options pages are shown, with
// the steps; the sheet's result.
int hv_page_run(hv_options_page* page, std::vector<hv_page_step> steps) {
  hv_page_driver_state& s = hv_page_driver();
  // The state is filled in before the timers start, because the callbacks read it from their first
  // tick on.
  s.page = page;
  s.steps = std::move(steps);
  s.next = 0;
  s.watchdog_fired = false;
  // A tick every 20 ms against a limit of 8000 ms leaves room for about 400 ticks, while the
  // longest script here has four steps.
  const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, hv_page_run_next);
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, hv_page_watchdog);
  ::dialog box;
  box.mode = ::dialog::PROPERTY_SHEET;
  box.hinstance = page->module;
  // The callbacks, hv_page_ok and hv_page_cancel find the sheet by this exact caption; changing it
  // here alone would leave the steps waiting until the watchdog's time is up.
  std::snprintf(box.caption, sizeof box.caption, "%s", "HTML Errors");
  box.pages[0] = page;
  // Blocks until the sheet is closed; the steps and the watchdog run from inside this call.
  const int result = box.open();
  // The page belongs to the caller, so it is detached before box goes out of scope.
  box.pages[0] = nullptr;
  s.page = nullptr;
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  // The two checks tell the failures apart: the first means that nothing closed the sheet in time,
  // the second that it closed before the script was through.
  EXPECT_FALSE(s.watchdog_fired) << "the page was left open";
  EXPECT_EQ(s.next, s.steps.size()) << "steps not run";
  return result;
}

// Imitates a control's notification to its parent: the code goes in the high word, the id in the
// low word, so id 201 with code 1 gives 65536 + 201 = 65737. The message is posted, so its effect
// can be seen in a later step, not in the one that calls this.
void hv_page_command(HWND window, int id, int code) {
  win::PostMessageA(window, win::WM_COMMAND, static_cast<WPARAM>((code << 16) | id),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(window, id)));
}
// The state is set before the notification, so the page's handler finds the new value. Code 0 is
// BN_CLICKED.
void hv_page_click(HWND window, int id, int state) {
  bc::set(window, id, state);
  hv_page_command(window, id, 0);
}
// CB_SETCURSEL by itself sends no notification to the parent, so the change is announced
// separately; code 1 is CBN_SELCHANGE.
void hv_page_choose(HWND window, int id, int index) {
  win::SendDlgItemMessageA(window, id, win::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  hv_page_command(window, id, 1);
}
// Gives -1 (CB_ERR) when the list has no selection.
int hv_page_selection(HWND window, int id) {
  return static_cast<int>(win::SendDlgItemMessageA(window, id, win::CB_GETCURSEL, 0, 0));
}
bool hv_page_enabled(HWND window, int id) { return win::IsWindowEnabled(win::GetDlgItem(window, id)) != 0; }
// Goes to the sheet, not to the page. Being posted, it lets the calling step return before the
// sheet starts to close.
void hv_page_ok(HWND) { win::PostMessageA(win::FindWindowA(nullptr, "HTML Errors"), win::WM_COMMAND, win::IDOK, 0); }
void hv_page_cancel(HWND) {
  win::PostMessageA(win::FindWindowA(nullptr, "HTML Errors"), win::WM_COMMAND, win::IDCANCEL, 0);
}

class HvOptionsPage : public ::testing::Test {
 protected:
  // The last argument 0 keeps a platform that is already set in the environment, so the tests can
  // still be run on a visible one.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The options are process-wide and OK on the page stores into them, so they are kept here and
    // put back in TearDown; otherwise one test's choices would reach the next.
    saved = hv_options::get();
    hv_options::set(hv_options::defaults());
    mb::set_dialog_runner(hv_page_record_box);
    hv_page_driver().boxes.clear();
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    hv_options::set(saved);
  }
  hv_options_s saved{};
};

// Each preset is laid over fresh defaults. Mode 2, for example, must give quoting 2 and best
// practices 1, while unique_names stays 1 in all three.
TEST_F(HvOptionsPage, PresetsTable) {
  const struct {
    int mode;
    int32_t xml, entities, w3c, nesting, quoting, ignore_empty, ignore_unknown, best;
  } cases[] = {{0, 0, 0, 0, 0, 0, 1, 1, 0}, {1, 0, 1, 0, 1, 1, 1, 0, 0}, {2, 1, 1, 1, 1, 2, 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    hv_options_s o = hv_options::defaults();
    hv_options_page::apply_preset(&o, c.mode);
    EXPECT_EQ(o.xml_conventions, c.xml);
    EXPECT_EQ(o.character_entities, c.entities);
    EXPECT_EQ(o.w3c_names, c.w3c);
    EXPECT_EQ(o.tag_nesting, c.nesting);
    EXPECT_EQ(o.value_quoting, c.quoting);
    EXPECT_EQ(o.ignore_empty_css, c.ignore_empty);
    EXPECT_EQ(o.ignore_unknown_css, c.ignore_unknown);
    EXPECT_EQ(o.best_practices, c.best);
    EXPECT_EQ(o.unique_names, 1);
  }
  // Mode 3 is Custom and has no values of its own; the byte comparison also covers the fields that
  // the table above does not list.
  hv_options_s custom = hv_options::defaults();
  const hv_options_s before = custom;
  hv_options_page::apply_preset(&custom, 3);
  EXPECT_EQ(std::memcmp(&custom, &before, sizeof custom), 0);
}

// Strict, then "Check Character Entities" cleared: the mode is Custom.
// Clearing "Ignore Empty CSS Properties" leaves the mode alone.
TEST_F(HvOptionsPage, StrictThenAClearedSwitchIsCustom) {
  hv_options_s start = hv_options::defaults();
  // A DTD has to be chosen or OK is refused, as NoDtdKeepsThePageOpen shows.
  start.dtd_mode = 4;
  hv_options_page page(start, nullptr, hv_page_keep);
  // -1 is no valid selection, so a step that was skipped cannot pass for a result.
  int mode_after_css = -1, mode_after_entities = -1;
  const int rc = hv_page_run(&page, {{[](HWND w) { hv_page_choose(w, 201, 2); }},
                                     {[&](HWND w) {
                                       // The choice posted by the first step has been handled by
                                       // now, so the controls show Strict's values, among them
                                       // value quoting 2.
                                       EXPECT_EQ(bc::get(w, 203), 1);
                                       EXPECT_EQ(hv_page_selection(w, 211), 2);
                                       hv_page_click(w, 215, 1);
                                     }},
                                     {[&](HWND w) {
                                       // Read before the next click is posted, so it shows the
                                       // effect of the CSS box alone.
                                       mode_after_css = hv_page_selection(w, 201);
                                       hv_page_click(w, 204, 0);
                                     }},
                                     {[&](HWND w) {
                                       mode_after_entities = hv_page_selection(w, 201);
                                       hv_page_ok(w);
                                     }}});
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(mode_after_css, 2);
  EXPECT_EQ(mode_after_entities, 3);
  const hv_options_s stored = hv_options::get();
  // The stored options mix both sources: entities 0 and ignore-empty 1 come from the clicks, XML
  // conventions 1 and quoting 2 remain from Strict.
  EXPECT_EQ(stored.check_mode, 3);
  EXPECT_EQ(stored.character_entities, 0);
  EXPECT_EQ(stored.xml_conventions, 1);
  EXPECT_EQ(stored.ignore_empty_css, 1);
  EXPECT_EQ(stored.value_quoting, 2);
  EXPECT_EQ(stored.dtd_mode, 4);
}

// Loose keeps the fatal-only box; Moderate clears and disables it and it
// is saved as 0.
TEST_F(HvOptionsPage, FatalOnlyOnlyInLoose) {
  hv_options_s start = hv_options::defaults();
  start.check_mode = 0;
  start.fatal_errors_only = 1;
  start.dtd_mode = 3;
  hv_options_page page(start, nullptr, hv_page_keep);
  // Each starts at the opposite of the expected result, so the checks fail if the steps do not
  // run.
  bool loose_enabled = false, moderate_enabled = true;
  int moderate_state = -1;
  const int rc = hv_page_run(&page, {{[&](HWND w) {
                                       loose_enabled = hv_page_enabled(w, 221);
                                       EXPECT_EQ(bc::get(w, 221), 1);
                                       hv_page_choose(w, 201, 1);
                                     }},
                                     {[&](HWND w) {
                                       moderate_enabled = hv_page_enabled(w, 221);
                                       moderate_state = bc::get(w, 221);
                                       hv_page_ok(w);
                                     }}});
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(loose_enabled);
  EXPECT_FALSE(moderate_enabled);
  EXPECT_EQ(moderate_state, 0);
  const hv_options_s stored = hv_options::get();
  EXPECT_EQ(stored.check_mode, 1);
  EXPECT_EQ(stored.fatal_errors_only, 0);
  EXPECT_EQ(stored.tag_nesting, 1);
  EXPECT_EQ(stored.dtd_mode, 3);
}

// No DTD chosen: message 3001 and the page stays open; cancelling keeps
// the process-wide options.
TEST_F(HvOptionsPage, NoDtdKeepsThePageOpen) {
  hv_options_s start = hv_options::defaults();
  start.dtd_mode = 0;
  hv_options_page page(start, nullptr, hv_page_keep);
  bool still_open = false;
  const int rc = hv_page_run(&page, {{[](HWND w) {
                                       EXPECT_EQ(hv_page_selection(w, 202), -1);
                                       hv_page_ok(w);
                                     }},
                                     {[&](HWND w) {
                                       // Reached only if the sheet survived OK: hv_page_run_next
                                       // runs no step once the window is gone.
                                       still_open = true;
                                       hv_page_cancel(w);
                                     }}});
  EXPECT_NE(rc, 0);
  EXPECT_TRUE(still_open);
  // An assertion that stops the test, because the next line reads element 0.
  ASSERT_EQ(hv_page_driver().boxes.size(), 1u);
  EXPECT_NE(hv_page_driver().boxes[0].find("Select a default DTD before continuing."), std::string::npos);
  EXPECT_EQ(hv_options::get().dtd_mode, hv_options::defaults().dtd_mode);
}

}  // namespace
