// The EDGAR option pages driven offscreen in a sheet of their own, on the
// library's settings object (reset before each test): the choice of pages
// by mode and period, the override dialog's locked fields, the EDGAR Next
// notice, the fee table download target, the password cut, the
// Submissions page's folders, poll time and monitor restart, and the mode
// switch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/edgar_stand_in.h"
#include "Modules/EDGAR/shell/pages/edgar_next_pages.h"
#include "Modules/EDGAR/shell/pages/edgar_options_page.h"
#include "Modules/EDGAR/shell/pages/first_run_pages.h"
#include "Platform/key_state.h"
#include "Platform/user_interface.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The caption is also how the steps find the window: modal_steps::run receives it, the sheet opens
// with it, and the OK and Cancel steps look it up by title, so all of them must use this one
// string.
constexpr const char* EOP_SHEET = "EDGAR Pages Under Test";

// The sheet with one page; OK wraps it up. The steps get the page's window.
int eop_run_sheet(dialog_page* page, const std::vector<std::function<void(HWND)>>& steps) {
  std::vector<std::function<void(HWND)>> each;
  // Each step drops the window it is handed and reads page->hw_page when it runs, not when it is
  // wrapped, because the sheet is opened only by the callable below.
  for (const auto& step : steps) each.push_back([page, step](HWND) { step(page->hw_page); });
  return modal_steps::run(EOP_SHEET, each, [page] {
    ::dialog sheet;
    sheet.hinstance = edgar_option_pages::module();
    sheet.mode = ::dialog::PROPERTY_SHEET;
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", EOP_SHEET);
    sheet.pages[0] = page;
    sheet.page_count = 1;
    return sheet.open();
  });
}
// Posted rather than sent, so the step returns before the sheet handles the command and closes.
// The parameter is unused, which is why a step may also call the Cancel twin with a null window.
void eop_press_ok(HWND) { PostMessageA(FindWindowA(nullptr, EOP_SHEET), WM_COMMAND, IDOK, 0); }
void eop_press_cancel(HWND) { PostMessageA(FindWindowA(nullptr, EOP_SHEET), WM_COMMAND, IDCANCEL, 0); }
void eop_set_text(HWND page, int id, const char* text) { SetWindowTextA(GetDlgItem(page, id), text); }
// Text beyond 511 characters is cut. The buffer starts zeroed, so a control without text yields an
// empty string.
std::string eop_text_of(HWND page, int id) {
  char text[512] = {};
  GetWindowTextA(GetDlgItem(page, id), text, sizeof text);
  return text;
}
// Imitates the button's notification: the high word of WPARAM stays zero, which is BN_CLICKED. The
// message is sent, so the page's handler has finished when this returns and the caller can read
// its effects at once.
void eop_click(HWND page, int id) {
  SendMessageA(page, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}
// BM_SETCHECK changes the mark without a click notification, so a page sees the new state only
// when it reads the control.
void eop_check(HWND page, int id, bool on) { SendMessageA(GetDlgItem(page, id), BM_SETCHECK, on ? 1 : 0, 0); }

// Counts the calls of the progress factory below, by which the tests measure monitor restarts.
int eop_restarts = 0;
progress* eop_counting_progress() {
  ++eop_restarts;
  return new progress;
}
dialog_page* eop_next_page_made = nullptr;
struct eop_stand_in_page : dialog_page {};
dialog_page* eop_make_stand_in(qvxedgar_options*, uint32_t, int) { return eop_next_page_made = new eop_stand_in_page; }

// The tests share one settings object and one preferences block for the whole process. SetUp
// therefore puts both into a known state, and TearDown takes out every hook it or a test
// installed.
class EdgarOptionPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument keeps a platform already chosen in the environment; offscreen is only the
    // default.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
    platform::ui_set_quiet(true);
    // Message boxes go to a runner that records their texts and takes queued answers, so no test
    // waits for a user. Both lists are emptied so that a test counts only its own boxes.
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDYES>);
    test_boxes::box_texts().clear();
    test_boxes::box_answers().clear();
    sec_man::create();
    // The clock is fixed before the pages are asked for anything, so the results do not depend on
    // the day the tests run. Tests that need another period install their own clock over it.
    inside_transitional_period();
    options.set_mode(0);
    options.set_defaults();
    sec_man::set_en_beta_mode(0);
    eop_restarts = 0;
    sec_man::qss_set_progress_factory(eop_counting_progress);
  }
  void TearDown() override {
    sec_man::qss_set_progress_factory(nullptr);
    sec_man::qss_set_clock_function(nullptr);
    // A test may end with Shift still marked as down, and the key state is not part of the
    // fixture.
    platform::release_all_keys();
    mb::set_dialog_runner(nullptr);
    platform::ui_set_quiet(false);
    edgar_next_pages::register_pages();
    options.set_defaults();
    sec_man::shutdown();  // Verify and the monitor restart make the session manager; later tests start without it
  }
  // The three periods are told apart by date alone: 2 June 2025 here, 3 February 2025 for the beta
  // and 5 January 2026 for the time after the transition.
  static void inside_transitional_period() {
    sec_man::qss_set_clock_function([](SYSTEMTIME* utc) { *utc = date_testing::system_time(2025, 6, 2, 15); });
  }
  static void inside_beta_period() {
    sec_man::qss_set_clock_function([](SYSTEMTIME* utc) { *utc = date_testing::system_time(2025, 2, 3, 15); });
  }
  static void after_transitional_period() {
    sec_man::qss_set_clock_function([](SYSTEMTIME* utc) { *utc = date_testing::system_time(2026, 1, 5, 15); });
  }
  // References to the shared objects, not copies, so a check after the sheet has closed reads what
  // the page really stored.
  qvxedgar_options& options = qvxedgar_shell::options();
  qvxedgar_pref_s& block = edgar_prefs::preferences();
};

// Each row lists the pages expected at index 0, 1 and 2. Mode 0 gives the EDGAR Next page only
// once the period is over, and the override flag takes away the QSS page in both modes tried, so
// the EDGAR Next override row ends after two pages.
TEST_F(EdgarOptionPages, PagesFollowTheModeAndThePeriod) {
  edgar_option_pages::set_next_page_makers(eop_make_stand_in, eop_make_stand_in);
  enum kind { NONE, GENERAL, QSS, NEXT };
  struct row {
    const char* name;
    int period;  // 0 transitional, 1 after it
    int mode;
    uint32_t flags;
    kind pages[3];
  } rows[] = {
      {"legacy", 0, 0, 0, {GENERAL, QSS, NONE}},
      {"legacy override", 0, 0, EDGAR_QUERY_OVERRIDE, {GENERAL, NONE, NONE}},
      {"transitional", 0, 1, 0, {GENERAL, NEXT, QSS}},
      {"EDGAR Next", 0, 2, 0, {GENERAL, NEXT, QSS}},
      {"EDGAR Next override", 0, 2, EDGAR_QUERY_OVERRIDE, {GENERAL, NEXT, NONE}},
      {"after the period, mode 0", 1, 0, 0, {GENERAL, NEXT, QSS}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.period == 0) inside_transitional_period();
    else after_transitional_period();
    sec_man::set_en_beta_mode(r.mode);
    // Index 3 lies past the row's array and must give no page, which checks that the list ends.
    for (int index = 0; index < 4; ++index) {
      eop_next_page_made = nullptr;
      auto* page = static_cast<dialog_page*>(options.get_query_page(index, r.flags, 0));
      const kind want = index < 3 ? r.pages[index] : NONE;
      kind got = NONE;
      if (page == nullptr) got = NONE;
      else if (page == eop_next_page_made) got = NEXT;
      else if (dynamic_cast<qss_options_page*>(page)) got = QSS;
      else if (dynamic_cast<qvxedgar_options_page*>(page)) got = GENERAL;
      EXPECT_EQ(got, want) << index;
      if (got == GENERAL) EXPECT_STREQ(page->template_name, "qvxedgarOptions01aDlg");
      if (got == QSS) EXPECT_STREQ(page->template_name, "qvxedgarOptions02Dlg");
      // No sheet opens these pages, so the test disposes of them itself, through the page's
      // release hook where it has one and by delete otherwise.
      if (page != nullptr && page->release != nullptr) page->release(page);
      else delete page;
    }
  }
  sec_man::set_en_beta_mode(0);
  // The reduced start-up mode offers no page.
  options.set_mode(1);
  EXPECT_EQ(options.get_query_page(0, 0, 0), nullptr);
  // The start-up mode lives in the shared options object, so it goes back to full operation here.
  options.set_mode(0);
}

// The rows cover the two reasons for a locked field and their overlap. The override alone leaves
// CIK, CCC, password and the slow server switch enabled; with Lock CIK the three credentials go as
// well, leaving just the switch. Without the override, Lock CIK touches the credentials but not
// the mailbox fields.
TEST_F(EdgarOptionPages, TheOverrideDialogLeavesOnlyTheCredentialsAndTheSlowServerSwitch) {
  using P = qvxedgar_options_page;
  struct row {
    const char* name;
    uint32_t flags;
    int lock_cik;
    std::vector<int> enabled, disabled;
  } rows[] = {
      {"override", EDGAR_QUERY_OVERRIDE, 0, {P::CIK, P::CCC, P::PASSWORD, P::SLOW_SERVER},
       {P::CHECK_MAIL, P::GLOBAL_MAILBOX, P::SAVE_IN_FOLDER, P::DELETE_REMOVED, P::AUTO_FILL, P::LIBRARY_LOOKUP,
        P::ENHANCED_HTML, P::SC_FILE_NUMBERS, P::MAILBOX, P::FEE_TABLE, P::LIBRARY, P::LIBRARY_BROWSE,
        P::MAILBOX_BROWSE, P::DOWNLOAD}},
      {"override with Lock CIK", EDGAR_QUERY_OVERRIDE, 1, {P::SLOW_SERVER}, {P::CIK, P::CCC, P::PASSWORD}},
      {"application with Lock CIK", 0, 1, {P::MAILBOX, P::CHECK_MAIL}, {P::CIK, P::CCC, P::PASSWORD}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Set before the page is made and opened, so the page finds the lock whenever it reads it.
    block.lock_cik = r.lock_cik;
    auto* page = new qvxedgar_options_page(&options, r.flags, 1);
    // The step only collects the ids in the wrong state; they are judged after the sheet has
    // closed, and the message gives the first of them.
    std::vector<int> wrong;
    eop_run_sheet(page, {[&](HWND w) {
                       for (int id : r.enabled)
                         if (!IsWindowEnabled(GetDlgItem(w, id))) wrong.push_back(id);
                       for (int id : r.disabled)
                         if (IsWindowEnabled(GetDlgItem(w, id))) wrong.push_back(id);
                     },
                     eop_press_cancel});
    EXPECT_TRUE(wrong.empty()) << "first control in the wrong state: " << (wrong.empty() ? 0 : wrong[0]);
  }
  // The preferences block outlives the loop, and a lock left on would disable the credentials in
  // later pages.
  block.lock_cik = 0;
  // The Submissions page is not offered there at all.
  EXPECT_EQ(edgar_option_pages::make_submissions_page(&options, EDGAR_QUERY_OVERRIDE), nullptr);
}

// The notice and the credentials exclude each other: CIK must be visible exactly where a row has
// no notice. After the period the notice appears even in mode 0 and the switch is gone, since
// there is no mode left to choose. In the other periods the switch names the opposite of the
// current mode.
TEST_F(EdgarOptionPages, TheNoticeTakesTheCredentialsPlace) {
  struct row {
    const char* name;
    void (*period)();
    int mode;
    const char* notice;  // null: credentials shown
    const char* mode_switch;  // null: hidden
  } rows[] = {
      {"after the period", after_transitional_period, 0, "See EDGAR Next Tab.", nullptr},
      {"transitional", inside_transitional_period, 1, "EDGAR Next has been enabled. See EDGAR Next Tab.",
       "Disable Transitional"},
      {"beta enabled", inside_beta_period, 1, "EDGAR Next Beta has been enabled. See EDGAR Next Tab.",
       "Disable EDGAR Next Beta"},
      {"legacy", inside_transitional_period, 0, nullptr, "Transitional EDGAR Next"},
      {"legacy in the beta", inside_beta_period, 0, nullptr, "Enable EDGAR Next Beta"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    r.period();
    sec_man::set_en_beta_mode(r.mode);
    auto* page = new qvxedgar_options_page(&options, 0, 0);
    // With these start values no row can pass if the step never runs: the rows with a notice need
    // notice_shown to become true, and the two legacy rows need switch_shown to become true.
    bool notice_shown = false, cik_shown = true, switch_shown = false;
    std::string notice, mode_switch;
    eop_run_sheet(page, {[&](HWND w) {
                       notice_shown = IsWindowVisible(GetDlgItem(w, qvxedgar_options_page::NOTICE)) != 0;
                       cik_shown = IsWindowVisible(GetDlgItem(w, qvxedgar_options_page::CIK)) != 0;
                       switch_shown = IsWindowVisible(GetDlgItem(w, qvxedgar_options_page::MODE_SWITCH)) != 0;
                       notice = eop_text_of(w, qvxedgar_options_page::NOTICE);
                       mode_switch = eop_text_of(w, qvxedgar_options_page::MODE_SWITCH);
                     },
                     eop_press_cancel});
    EXPECT_EQ(notice_shown, r.notice != nullptr);
    EXPECT_EQ(cik_shown, r.notice == nullptr);
    // The text is compared only where the control should be visible; a hidden control may hold any
    // text.
    if (r.notice) EXPECT_EQ(notice, r.notice);
    EXPECT_EQ(switch_shown, r.mode_switch != nullptr);
    if (r.mode_switch) EXPECT_EQ(mode_switch, r.mode_switch);
  }
  sec_man::set_en_beta_mode(0);
}


// The frame window the mode switch posts the preferences command to.
int eop_preference_commands = 0;
// Window procedure of the test frame. It counts the preferences command and still hands every
// message to the default procedure, which window creation and destruction depend on.
LRESULT eop_count_preference_commands(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The command id is in the low word of WPARAM; the high word carries the notification code and
  // is masked off.
  if (message == WM_COMMAND && (wparam & 0xFFFF) == EDGAR_PREFERENCES_COMMAND) ++eop_preference_commands;
  return DefWindowProcA(window, message, wparam, lparam);
}
// Puts a window of the test's own in the application record as the frame for the lifetime of the
// object, so that commands posted to the frame reach the counting procedure.
struct eop_frame_window_s {
  eop_frame_window_s() {
    static bool registered = false;
    // A window class is registered once per process; registering the same name again would fail,
    // so a static flag guards it for later objects.
    if (!registered) {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = eop_count_preference_commands;
      wc.lpszClassName = "edgar_pages_test_frame";
      RegisterClassExA(&wc);
      registered = true;
    }
    saved = support::app()->hwFrame;
    window = CreateWindowExA(0, "edgar_pages_test_frame", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                             nullptr);
    support::app()->hwFrame = window;
    eop_preference_commands = 0;
  }
  ~eop_frame_window_s() {
    // The record gets its old frame back before the window is destroyed, so it never points to a
    // dead window.
    support::app()->hwFrame = saved;
    DestroyWindow(window);
  }
  HWND window, saved;
};

// Lets the posted messages of a closed sheet arrive.
void eop_pump_messages() {
  // A posted command reaches the window procedure only through DispatchMessage, so this must run
  // before the counter is read. PeekMessage returns zero on an empty queue and ends the loop,
  // where GetMessage would wait.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Follows one click from the question to its effects. A switch that goes through changes the mode,
// logs out at least once, closes the sheet and posts exactly one preferences command; a refused
// one leaves the mode and the sheet as they were and posts nothing.
TEST_F(EdgarOptionPages, TheModeSwitchAsksAndReopensThePreferencesOnce) {
  // The frame must stand before the first click, because the switch posts its command to the frame
  // in the application record.
  eop_frame_window_s frame;
  using P = qvxedgar_options_page;
  // Turning the beta on takes both OK and Shift: OK with Shift moves mode 0 to 1, while OK alone,
  // or Shift with Cancel, leaves it at 0. In the transitional period OK alone moves 0 to 1, and
  // Yes moves 1 to 0.
  struct row {
    const char* name;
    void (*period)();
    int mode;
    int answer;
    bool shift;
    int mode_after;  // -1: unchanged, the sheet stays open
  } rows[] = {
      {"beta warning cancelled with Shift", inside_beta_period, 0, mb::IDCANCEL, true, -1},
      {"beta warning OK without Shift", inside_beta_period, 0, mb::IDOK, false, -1},
      {"beta warning OK with Shift", inside_beta_period, 0, mb::IDOK, true, 1},
      {"transitional on", inside_transitional_period, 0, mb::IDOK, false, 1},
      {"transitional off refused", inside_transitional_period, 1, mb::IDNO, false, -1},
      {"transitional off", inside_transitional_period, 1, mb::IDYES, false, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    r.period();
    sec_man::set_en_beta_mode(r.mode);
    // Clears the Shift of the row before; otherwise a row meant to run without it would pass the
    // beta question.
    platform::release_all_keys();
    if (r.shift) platform::set_key_down(16, true);
    test_boxes::box_texts().clear();
    test_boxes::box_answers() = {r.answer};
    eop_preference_commands = 0;
    // The logout counter runs on across rows and tests, so only the difference counts.
    const int logouts = sec_man::logout_count();
    auto* page = new P(&options, 0, 0);
    bool still_open = false;
    std::vector<std::function<void(HWND)>> steps = {[&](HWND w) { eop_click(w, P::MODE_SWITCH); }};
    // Only a refused switch needs a second step, to note that the sheet is still there and then
    // cancel it. After an accepted switch the page closes the sheet itself, and there is nothing
    // left to press.
    if (r.mode_after < 0)
      steps.push_back([&](HWND) {
        still_open = FindWindowA(nullptr, EOP_SHEET) != nullptr;
        eop_press_cancel(nullptr);
      });
    eop_run_sheet(page, steps);
    // Without this the command posted to the frame would still be in the queue and the count would
    // read 0.
    eop_pump_messages();
    if (r.mode_after < 0) {
      EXPECT_TRUE(still_open);
      EXPECT_EQ(sec_man::get_en_beta_mode(), r.mode);
      EXPECT_EQ(eop_preference_commands, 0);
    } else {
      EXPECT_EQ(sec_man::get_en_beta_mode(), r.mode_after);
      EXPECT_EQ(eop_preference_commands, 1);
      EXPECT_GE(sec_man::logout_count() - logouts, 1);
    }
    // All three beta rows start in mode 0 and must show exactly one box with the Shift
    // instruction, whatever the answer. The assertion on the size also guards the read of element
    // 0.
    if (r.period == inside_beta_period && r.mode == 0) {
      ASSERT_EQ(test_boxes::box_texts().size(), 1u);
      EXPECT_NE(test_boxes::box_texts()[0].find("To enable the Beta, hold shift and press OK."), std::string::npos);
    }
  }
  sec_man::set_en_beta_mode(0);
}

// The fee table without a target goes to the application-data folder; a
// refused download (no password here) still leaves the page usable.
TEST_F(EdgarOptionPages, DownloadWithoutATargetUsesTheApplicationDataFolder) {
  using P = qvxedgar_options_page;
  char base[4096] = {};
  file::get_application_data_path(base, 0);
  std::string expected = base;
  // The folder may come with or without a closing slash; one is added only if missing, so "/data"
  // and "/data/" both lead to "/data/" plus the file name. An empty path stays as it is.
  if (!expected.empty() && expected.back() != '/') expected += '/';
  expected += P::FEE_TABLE_NAME;
  auto* page = new P(&options, 0, 0);
  std::string shown;
  bool usable = false;
  eop_run_sheet(page, {[&](HWND w) {
                     // The target is emptied first, so that the page has to choose one when
                     // Download is pressed.
                     eop_set_text(w, P::FEE_TABLE, "");
                     eop_set_text(w, P::CIK, "0001234567");
                     eop_set_text(w, P::PASSWORD, "");
                     eop_click(w, P::DOWNLOAD);
                     // The click was sent, not posted, so the download attempt is over by now and
                     // the field shows the target the page chose.
                     shown = eop_text_of(w, P::FEE_TABLE);
                     usable = IsWindowEnabled(GetDlgItem(w, P::DOWNLOAD)) != 0;
                   },
                   eop_press_cancel});
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(usable);
  // The page put the target into its own field, and the sheet was cancelled, so the setting keeps
  // its empty default.
  EXPECT_STREQ(block.frt_file, "") << "nothing reaches the settings without OK";
}

TEST_F(EdgarOptionPages, GeneralPageOkWritesTheLiveSettings) {
  using P = qvxedgar_options_page;
  // The password limit is 12 characters. The 13 letters a to m are cut to a to l if the user
  // agrees; on No, validate returns ERROR_CANCEL and nothing is stored.
  struct row {
    const char* name;
    const char* password;
    int answer;          // to 6132
    int result;          // of validate
    const char* stored;  // null: unchanged
  } rows[] = {
      {"twelve characters", "abcdefghijkl", mb::IDYES, 0, "abcdefghijkl"},
      {"thirteen, cut", "abcdefghijklm", mb::IDYES, 0, "abcdefghijkl"},
      {"thirteen, refused", "abcdefghijklm", mb::IDNO, static_cast<int>(ERROR_CANCEL), nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Without fresh defaults the password stored by the row before would still be there, and the
    // refused row expects an empty one.
    options.set_defaults();
    // Both flags are on at the start and the step clears only the Global Mailbox box, so the check
    // at the end shows that the page dropped Delete Removed by itself.
    options.flags |= EDGAR_FLAG_DELETE_REMOVED | EDGAR_FLAG_GLOBAL_MAILBOX;
    test_boxes::box_texts().clear();
    test_boxes::box_answers() = {r.answer};
    auto* page = new P(&options, 0, 0);
    // Starts non-zero, so a step that never ran cannot pass for a successful validation.
    int result = 1;
    eop_run_sheet(page, {[&](HWND w) {
                       eop_set_text(w, P::CIK, "0001234567");
                       eop_set_text(w, P::CCC, "ab1@cd2#");
                       eop_set_text(w, P::PASSWORD, r.password);
                       eop_check(w, P::GLOBAL_MAILBOX, false);
                       // validate is called directly to catch its result; the settings are written
                       // only when the next step presses OK. A refused row presses Cancel instead.
                       result = page->validate();
                     },
                     r.result == 0 ? eop_press_ok : eop_press_cancel});
    EXPECT_EQ(result, r.result) << (test_boxes::box_texts().empty() ? "" : test_boxes::box_texts().back());
    if (r.stored == nullptr) {
      EXPECT_STREQ(block.password, "");
      continue;
    }
    EXPECT_STREQ(block.password, r.stored);
    EXPECT_STREQ(block.cik, "0001234567");
    EXPECT_EQ(options.flags & (EDGAR_FLAG_GLOBAL_MAILBOX | EDGAR_FLAG_DELETE_REMOVED), 0u)
        << "Delete Removed goes with Global Mailbox";
  }
}

// In a project's override dialog OK keeps the project's credentials in the
// project store and puts the user's own back, so that the application's
// settings are saved with them.
TEST_F(EdgarOptionPages, ProjectOverrideSwapsTheCredentialStores) {
  using P = qvxedgar_options_page;
  // Stands in for the user's own credentials, which set_project_parameters otherwise puts aside in
  // this store when a project is opened. They must be there before OK, because OK copies them
  // back.
  std::snprintf(block.application_values.cik, sizeof block.application_values.cik, "%s", "0000000001");
  std::snprintf(block.application_values.ccc, sizeof block.application_values.ccc, "%s", "own1@ccc");
  std::snprintf(block.application_values.password, sizeof block.application_values.password, "%s", "ownpass");
  auto* page = new P(&options, EDGAR_QUERY_OVERRIDE, 1);
  eop_run_sheet(page, {[&](HWND w) {
                     eop_set_text(w, P::CIK, "0001234567");
                     eop_set_text(w, P::CCC, "ab1@cd2#");
                     eop_set_text(w, P::PASSWORD, "projpass");
                   },
                   eop_press_ok});
  // After OK the two sets have changed places: the typed CIK 0001234567 is in the project store,
  // and the block again holds the user's 0000000001. restore_project_settings is the way back,
  // copying the project store into the block.
  EXPECT_STREQ(block.project_values.cik, "0001234567");
  EXPECT_STREQ(block.project_values.ccc, "ab1@cd2#");
  EXPECT_STREQ(block.project_values.password, "projpass");
  EXPECT_STREQ(block.cik, "0000000001");
  EXPECT_STREQ(block.ccc, "own1@ccc");
  EXPECT_STREQ(block.password, "ownpass");
}

// Adds a folder tree on disk to the base fixture, since the Submissions page judges its folders by
// what they contain.
class QssOptionPage : public EdgarOptionPages {
 protected:
  void SetUp() override {
    EdgarOptionPages::SetUp();
    // The process id keeps test processes that run side by side out of each other's folders.
    root = std::filesystem::temp_directory_path() / ("edgar_qss_page_" + std::to_string(::getpid()));
    // The input folder is recognised by its Local Files folder and the output folders by
    // master.bin. "bare" has neither, so it raises the question in either role.
    std::filesystem::create_directories(root / "in" / "Local Files");
    std::filesystem::create_directories(root / "out");
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // any page looks for it.
    std::ofstream(root / "out" / "master.bin") << "x";
    std::filesystem::create_directories(root / "out2");
    std::ofstream(root / "out2" / "master.bin") << "x";
    std::filesystem::create_directories(root / "bare");
  }
  void TearDown() override {
    // The monitors stop before their folders are deleted, and the base fixture comes last because
    // it shuts down the session manager.
    sec_man::stop_monitors();
    std::filesystem::remove_all(root);
    EdgarOptionPages::TearDown();
  }
  std::string at(const char* name) { return (root / name).string(); }
  std::filesystem::path root;
};

TEST_F(QssOptionPage, FoldersPollTimeAndTheMonitorRestart) {
  using Q = qss_options_page;
  // A restart needs an output folder that was already set and is now another: "out" to "out2"
  // gives 1, while empty to "out2", or a change of the input alone, gives 0. A poll time of 100 is
  // raised to 250 and 1000 is kept. With both folders bare the input is asked about first, and No
  // ends the check before the output is reached.
  struct row {
    const char* name;
    const char* live_output;
    const char* input;
    const char* output;
    const char* poll;
    int answer;          // to 6212
    bool ok;             // OK reaches the settings
    const char* asked;   // the folder named in 6212, null: no question
    int poll_stored;
    int restarts;
  } rows[] = {
      {"poll time raised", "", "in", "out", "100", 0, true, nullptr, 250, 0},
      {"only the input changed", "out", "bare", "out", "1000", mb::IDYES, true, "Input", 1000, 0},
      {"a set output changed", "out", "in", "out2", "1000", 0, true, nullptr, 1000, 1},
      {"an unset output set", "", "in", "out2", "1000", 0, true, nullptr, 1000, 0},
      {"bare output refused", "", "in", "bare", "1000", mb::IDNO, false, "Output", 0, 0},
      {"bare input asked first", "", "bare", "bare", "1000", mb::IDNO, false, "Input", 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    options.set_defaults();
    // An empty name must stay empty, because at("") would give the root folder. The temporary
    // string from at() lives until the end of the full expression, so the pointer is valid for the
    // whole call.
    std::snprintf(block.qss_output, sizeof block.qss_output, "%s", r.live_output[0] ? at(r.live_output).c_str() : "");
    std::snprintf(block.qss_input, sizeof block.qss_input, "%s", at("in").c_str());
    // Taken after the defaults are set, so that a refused row can show the poll time untouched
    // without knowing its default.
    const int poll_before = block.qss_poll_time;
    test_boxes::box_texts().clear();
    test_boxes::box_answers().clear();
    // Rows with answer 0 expect no question and queue nothing.
    if (r.answer) test_boxes::box_answers() = {r.answer};
    eop_restarts = 0;
    auto* page = new Q(&options, 0);
    int result = 1;
    eop_run_sheet(page, {[&](HWND w) {
                       eop_set_text(w, Q::INPUT, at(r.input).c_str());
                       eop_set_text(w, Q::OUTPUT, at(r.output).c_str());
                       eop_set_text(w, Q::POLL_TIME, r.poll);
                       result = page->validate();
                     },
                     r.ok ? eop_press_ok : eop_press_cancel});
    EXPECT_EQ(result == 0, r.ok);
    if (r.asked) {
      // Asked by the direct eop_check, and again by OK when it goes on.
      ASSERT_EQ(test_boxes::box_texts().size(), r.ok ? 2u : 1u);
      EXPECT_NE(test_boxes::box_texts()[0].find(std::string("use this ") + r.asked + " directory"),
                std::string::npos)
          << test_boxes::box_texts()[0];
    } else {
      EXPECT_TRUE(test_boxes::box_texts().empty());
    }
    // A refused row was cancelled, so the poll time and the input set up at the top of the loop
    // must both be unchanged.
    if (!r.ok) {
      EXPECT_EQ(block.qss_poll_time, poll_before);
      EXPECT_EQ(std::string(block.qss_input), at("in"));
      continue;
    }
    EXPECT_EQ(block.qss_poll_time, r.poll_stored);
    EXPECT_EQ(std::string(block.qss_output), at(r.output));
    EXPECT_EQ(eop_restarts, r.restarts);
  }
}


// Index 0 and 1 give the two pages, and index 2 gives ERROR_EOD, which tells the caller that the
// list has ended. In start-up mode 1 the list already ends at index 0.
TEST_F(EdgarOptionPages, FirstRunPagesAreOfferedOnlyInFullOperation) {
  for (int index = 0; index < 3; ++index) {
    frw_ent_s entry{};
    const int result = options.get_first_run_page(index, &entry);
    if (index == 2) {
      EXPECT_EQ(result, static_cast<int>(ERROR_EOD));
      continue;
    }
    ASSERT_EQ(result, 0);
    auto* page = static_cast<dialog_page*>(entry.page);
    EXPECT_STREQ(entry.name, "EDGAR Settings");
    EXPECT_EQ(entry.index, index);
    // The template id is what tells the two pages apart here, as both carry the same name.
    EXPECT_EQ(page->template_id, index == 0 ? 12289 : 12290);
    // The page was never opened in a sheet, so it is released by hand.
    page->release(page);
  }
  options.set_mode(1);
  frw_ent_s entry{};
  EXPECT_EQ(options.get_first_run_page(0, &entry), static_cast<int>(ERROR_EOD));
  options.set_mode(0);
}

TEST_F(EdgarOptionPages, FirstRunPagesWriteTheLiveSettings) {
  char base[4096] = {};
  file::get_application_data_path(base, 0);
  std::string app_data = base;
  if (!app_data.empty() && app_data.back() != '/') app_data += '/';
  // Page 1 takes the location as the parent of both folders: "/srv/edgar" gives
  // "/srv/edgar/Mailbox" and "/srv/edgar/Library", an empty one puts them under the application
  // data folder, and a relative one changes nothing. Page 2 takes it as the library itself and
  // leaves the mailbox alone. A download is counted only where the fee table is empty and a
  // password was typed.
  struct row {
    const char* name;
    int page;              // 1 or 2
    const char* location;  // page 1's location, page 2's library
    const char* password;
    const char* fee_table;  // the setting before
    const char* mailbox;    // expected; null: unchanged
    const char* library;
    const char* stored_password;
    int downloads;
  } rows[] = {
      {"empty location", 1, "", "", "", "Mailbox", "Library", "", 0},
      {"rooted location", 1, "/srv/edgar", "", "", "/srv/edgar/Mailbox", "/srv/edgar/Library", "", 0},
      {"relative location", 1, "edgar/here", "", "", nullptr, nullptr, "", 0},
      {"page 1 cut", 1, "relative", "abcdefghijklm", "/set/fee.htm", nullptr, nullptr, "abcdefghijkl", 0},
      {"page 2 cut", 2, "/srv/lib", "abcdefghijklm", "/set/fee.htm", nullptr, "/srv/lib", "abcdefghijkl", 0},
      // No table set: one download per validation (to a closed port here, so it fails and the page goes on).
      {"fee table fetched", 1, "relative", "secret12", "", nullptr, nullptr, "secret12", 1},
  };
  // The filing site on a port nothing listens on.
  char saved_site[128];
  // The same 128 bytes are copied out here and back at the end, so sec_site must be at least as
  // long as this buffer.
  std::memcpy(saved_site, sec_man::sec_site, sizeof saved_site);
  std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", "127.0.0.1:9");
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    options.set_defaults();
    // Recognisable values from before the page runs; a null expectation in the row means they must
    // survive.
    std::snprintf(block.mailbox_path, sizeof block.mailbox_path, "%s", "/before/mail");
    std::snprintf(block.library_path, sizeof block.library_path, "%s", "/before/lib");
    std::snprintf(block.frt_file, sizeof block.frt_file, "%s", r.fee_table);
    test_boxes::box_answers() = {mb::IDYES};
    qvxedgar_frw_base::fee_table_downloads = 0;
    // The two new expressions have different pointer types, so each is cast to the common base to
    // give the conditional one type.
    qvxedgar_frw_base* page = r.page == 1 ? static_cast<qvxedgar_frw_base*>(new qvxedgar_frw_p1(&options))
                                          : static_cast<qvxedgar_frw_base*>(new qvxedgar_frw_p2(&options));
    // The page hands the CIK and CCC to the wizard through these two slots. They are locals of the
    // loop body and outlive the run of the sheet, and starting them at null shows whether the page
    // filled them.
    void* wizard_cik = nullptr;
    void* wizard_ccc = nullptr;
    page->shared_a = &wizard_cik;
    page->shared_b = &wizard_ccc;
    int result = 1;
    eop_run_sheet(page, {[&](HWND w) {
                       // Entering comes before typing, so that anything the page does to its
                       // fields on entry cannot overwrite the typed values.
                       page->enterpage();
                       eop_set_text(w, qvxedgar_frw_base::CIK, "0001234567");
                       eop_set_text(w, qvxedgar_frw_base::CCC, "ab1@cd2#");
                       eop_set_text(w, qvxedgar_frw_base::PASSWORD, r.password);
                       eop_set_text(w, qvxedgar_frw_base::LOCATION, r.location);
                       // These pages store their values in validate itself: the sheet is cancelled
                       // afterwards, and the settings are still expected to have changed.
                       result = page->validate();
                     },
                     eop_press_cancel});
    EXPECT_EQ(result, 0);
    // Null means the value from before, a leading slash means the path as written, and anything
    // else lies under the application data folder, so "Mailbox" becomes that folder plus
    // "Mailbox".
    const std::string mailbox = r.mailbox == nullptr ? "/before/mail"
                                : r.mailbox[0] == '/' ? r.mailbox
                                                      : app_data + r.mailbox;
    const std::string library = r.library == nullptr ? "/before/lib"
                                : r.library[0] == '/' ? r.library
                                                      : app_data + r.library;
    EXPECT_EQ(std::string(block.mailbox_path), mailbox);
    EXPECT_EQ(std::string(block.library_path), library);
    EXPECT_STREQ(block.password, r.stored_password);
    EXPECT_STREQ(block.cik, "0001234567");
    ASSERT_NE(wizard_cik, nullptr);
    // Read after the sheet has closed, so the strings behind the slots must not live in the page's
    // controls.
    EXPECT_STREQ(static_cast<const char*>(wizard_cik), "0001234567");
    ASSERT_NE(wizard_ccc, nullptr);
    EXPECT_STREQ(static_cast<const char*>(wizard_ccc), "ab1@cd2#");
    EXPECT_EQ(qvxedgar_frw_base::fee_table_downloads, r.downloads);
    // A fetched or attempted table does not fill in the setting; it keeps what it held before.
    EXPECT_STREQ(block.frt_file, r.fee_table);
  }
  std::memcpy(sec_man::sec_site, saved_site, sizeof saved_site);
}

}  // namespace

namespace {

// The first-run page against the stand-in filing site, in an application
// data folder of its own: Verify checks what was typed, and the fee table
// is fetched into the folder once per validation; a refused login says so
// once and the page goes on.
TEST_F(EdgarOptionPages, FirstRunPageAgainstTheFilingSite) {
  // Made on first use and kept until the process ends, since it is static and never deleted.
  static edgar_stand_in* site = new edgar_stand_in();
  ASSERT_TRUE(site->ready()) << "the EDGAR stand-in did not start";
  site->trust();
  site->set_scenario("{}");
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("frw_site_" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  dll_control_s* record = support::app();
  // A copy of the text, because the record's own string is replaced on the next line and must be
  // put back at the end.
  const std::string saved_data = record->uad_path;
  support::set_record_text(record->uad_path, data.string() + "/");
  char saved_site[128];
  std::memcpy(saved_site, sec_man::sec_site, sizeof saved_site);
  std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", site->site_end_point("filing").c_str());
  char base[4096] = {};
  file::get_application_data_path(base, 0);
  // Worked out after the record points to the test's folder, so the table is looked for there and
  // not in the user's real data folder.
  const std::filesystem::path table = std::filesystem::path(base) / "VerivAravorAreVideDarav.htm";
  // The order of the rows matters: the second one tries a wrong password while the session of the
  // first may still stand, and must fail all the same.
  struct row {
    const char* name;
    bool verify;  // Verify, else validate (the fee table)
    const char* password;
    const char* said;  // a box holding this text
    int access_boxes;  // "could not access site" boxes
    bool table_written;
  } rows[] = {
      {"verify", true, "pw#1", "|I||Login verified.", 0, false},
      {"verify a wrong password after a good one", true, "wrong#1", "Failed to obtain sesssion number.", 1, false},
      {"fee table", false, "pw#1", nullptr, 0, true},
      {"fee table, wrong password", false, "wrong#1", "Failed to obtain sesssion number.", 1, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Removes the table of an earlier row, so that its presence afterwards speaks for this row
    // alone; the last row follows one that wrote it.
    std::filesystem::remove(table);
    // The fee table rows start logged out with no HTTP session, so the password typed in the row
    // decides the outcome. The Verify rows keep the session on purpose.
    if (!r.verify) {
      sec_man::force_logout();
      http::end_session();
    }
    options.set_defaults();
    block.frt_file[0] = 0;
    test_boxes::box_texts().clear();
    test_boxes::box_answers() = {mb::IDYES};
    qvxedgar_frw_base::fee_table_downloads = 0;
    auto* page = new qvxedgar_frw_p1(&options);
    void* wizard_cik = nullptr;
    void* wizard_ccc = nullptr;
    page->shared_a = &wizard_cik;
    page->shared_b = &wizard_ccc;
    int result = 1;
    // The site keeps its requests across rows; this mark shows later whether the row added any.
    const size_t before = site->requests().size();
    eop_run_sheet(page, {[&](HWND w) {
                       page->enterpage();
                       eop_set_text(w, qvxedgar_frw_base::CIK, "0000123456");
                       eop_set_text(w, qvxedgar_frw_base::CCC, "A1b2#c3d");
                       eop_set_text(w, qvxedgar_frw_base::PASSWORD, r.password);
                       eop_set_text(w, qvxedgar_frw_base::LOCATION, "relative");
                       if (r.verify) {
                         eop_click(w, qvxedgar_frw_base::VERIFY);
                         // The click returns no result, so success is set by hand and the Verify
                         // rows are judged by their boxes.
                         result = 0;
                       } else {
                         result = page->validate();
                       }
                     },
                     eop_press_cancel});
    EXPECT_EQ(result, 0);
    std::string said;
    for (const std::string& text : test_boxes::box_texts()) said += text + "\n";
    if (r.said) EXPECT_NE(said.find(r.said), std::string::npos) << said;
    int access_boxes = 0;
    // Counts each occurrence by resuming one character after the last hit; find returns npos when
    // there are no more.
    for (size_t at = said.find("could not access site"); at != std::string::npos;
         at = said.find("could not access site", at + 1))
      ++access_boxes;
    EXPECT_EQ(access_boxes, r.access_boxes) << said;
    // The counter records attempts, not successes: the row with the wrong password counts 1 and
    // yet leaves no table.
    EXPECT_EQ(qvxedgar_frw_base::fee_table_downloads, r.verify ? 0 : 1);
    EXPECT_EQ(std::filesystem::exists(table), r.table_written);
    if (r.table_written) {
      std::ifstream in(table, std::ios::binary);
      // The extra parentheses around the first argument keep this from being read as a function
      // declaration.
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(text.find("<th>Form Type</th>"), std::string::npos) << text;
      const std::vector<std::string> sent = site->requests();
      // More requests than before means that the last one belongs to this row, and it must be the
      // one for the fee table.
      ASSERT_GT(sent.size(), before);
      EXPECT_NE(sent.back().find("\"path\": \"/feerate.html\""), std::string::npos) << sent.back();
    }
    EXPECT_STREQ(block.frt_file, "");  // the setting stays empty
  }
  std::memcpy(sec_man::sec_site, saved_site, sizeof saved_site);
  support::set_record_text(record->uad_path, saved_data);
  // With an error code remove_all reports failure instead of throwing, so leftovers in the
  // temporary folder do not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}

}  // namespace
