// The EDGAR option pages driven offscreen in a sheet of their own, on the
// library's settings object (reset before each test): the choice of pages
// by mode and period, the override dialog's locked fields, the EDGAR Next
// notice, the fee table download target, the password cut, the
// Submissions page's folders, poll time and monitor restart, and the mode
// switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/pages/edgar_options_page.h"
#include "Platform/key_state.h"
#include "Platform/user_interface.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr const char* SHEET = "EDGAR Pages Under Test";

// The sheet with one page; OK wraps it up. The steps get the page's window.
int run_sheet(dialog_page* page, const std::vector<std::function<void(HWND)>>& steps) {
  std::vector<std::function<void(HWND)>> each;
  for (const auto& step : steps) each.push_back([page, step](HWND) { step(page->hw_page); });
  return modal_steps::run(SHEET, each, [page] {
    ::dialog sheet;
    sheet.hinstance = edgar_option_pages::module();
    sheet.mode = ::dialog::PROPERTY_SHEET;
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", SHEET);
    sheet.pages[0] = page;
    sheet.page_count = 1;
    return sheet.open();
  });
}
void press_ok(HWND) { PostMessageA(FindWindowA(nullptr, SHEET), WM_COMMAND, IDOK, 0); }
void press_cancel(HWND) { PostMessageA(FindWindowA(nullptr, SHEET), WM_COMMAND, IDCANCEL, 0); }
void set_text(HWND page, int id, const char* text) { SetWindowTextA(GetDlgItem(page, id), text); }
std::string text_of(HWND page, int id) {
  char text[512] = {};
  GetWindowTextA(GetDlgItem(page, id), text, sizeof text);
  return text;
}
void click(HWND page, int id) {
  SendMessageA(page, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}
void check(HWND page, int id, bool on) { SendMessageA(GetDlgItem(page, id), BM_SETCHECK, on ? 1 : 0, 0); }

int restarts = 0;
progress* counting_progress() {
  ++restarts;
  return new progress;
}
dialog_page* next_page_made = nullptr;
struct stand_in_page : dialog_page {};
dialog_page* make_stand_in(qvxedgar_options*, uint32_t, int) { return next_page_made = new stand_in_page; }

class EdgarOptionPages : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDYES>);
    test_boxes::box_texts().clear();
    test_boxes::box_answers().clear();
    sec_man::create();
    inside_transitional_period();
    options.set_mode(0);
    options.set_defaults();
    sec_man::set_en_beta_mode(0);
    restarts = 0;
    sec_man::qss_set_progress_factory(counting_progress);
  }
  void TearDown() override {
    sec_man::qss_set_progress_factory(nullptr);
    sec_man::qss_set_clock_function(nullptr);
    platform::release_all_keys();
    mb::set_dialog_runner(nullptr);
    platform::ui_set_quiet(false);
    edgar_option_pages::set_next_page_makers(nullptr, nullptr);
    options.set_defaults();
  }
  static void inside_transitional_period() {
    sec_man::qss_set_clock_function([](SYSTEMTIME* utc) { *utc = date_testing::system_time(2025, 6, 2, 15); });
  }
  static void inside_beta_period() {
    sec_man::qss_set_clock_function([](SYSTEMTIME* utc) { *utc = date_testing::system_time(2025, 2, 3, 15); });
  }
  static void after_transitional_period() {
    sec_man::qss_set_clock_function([](SYSTEMTIME* utc) { *utc = date_testing::system_time(2026, 1, 5, 15); });
  }
  qvxedgar_options& options = qvxedgar_shell::options();
  qvxedgar_pref_s& block = edgar_prefs::preferences();
};

TEST_F(EdgarOptionPages, PagesFollowTheModeAndThePeriod) {
  edgar_option_pages::set_next_page_makers(make_stand_in, make_stand_in);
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
    for (int index = 0; index < 4; ++index) {
      next_page_made = nullptr;
      auto* page = static_cast<dialog_page*>(options.get_query_page(index, r.flags, 0));
      const kind want = index < 3 ? r.pages[index] : NONE;
      kind got = NONE;
      if (page == nullptr) got = NONE;
      else if (page == next_page_made) got = NEXT;
      else if (dynamic_cast<qss_options_page*>(page)) got = QSS;
      else if (dynamic_cast<qvxedgar_options_page*>(page)) got = GENERAL;
      EXPECT_EQ(got, want) << index;
      if (got == GENERAL) EXPECT_STREQ(page->template_name, "qvxedgarOptions01aDlg");
      if (got == QSS) EXPECT_STREQ(page->template_name, "qvxedgarOptions02Dlg");
      if (page != nullptr && page->release != nullptr) page->release(page);
      else delete page;
    }
  }
  sec_man::set_en_beta_mode(0);
  // The reduced start-up mode offers no page.
  options.set_mode(1);
  EXPECT_EQ(options.get_query_page(0, 0, 0), nullptr);
  options.set_mode(0);
}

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
    block.lock_cik = r.lock_cik;
    auto* page = new qvxedgar_options_page(&options, r.flags, 1);
    std::vector<int> wrong;
    run_sheet(page, {[&](HWND w) {
                       for (int id : r.enabled)
                         if (!IsWindowEnabled(GetDlgItem(w, id))) wrong.push_back(id);
                       for (int id : r.disabled)
                         if (IsWindowEnabled(GetDlgItem(w, id))) wrong.push_back(id);
                     },
                     press_cancel});
    EXPECT_TRUE(wrong.empty()) << "first control in the wrong state: " << (wrong.empty() ? 0 : wrong[0]);
  }
  block.lock_cik = 0;
  // The Submissions page is not offered there at all.
  EXPECT_EQ(edgar_option_pages::make_submissions_page(&options, EDGAR_QUERY_OVERRIDE), nullptr);
}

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
    bool notice_shown = false, cik_shown = true, switch_shown = false;
    std::string notice, mode_switch;
    run_sheet(page, {[&](HWND w) {
                       notice_shown = IsWindowVisible(GetDlgItem(w, qvxedgar_options_page::NOTICE)) != 0;
                       cik_shown = IsWindowVisible(GetDlgItem(w, qvxedgar_options_page::CIK)) != 0;
                       switch_shown = IsWindowVisible(GetDlgItem(w, qvxedgar_options_page::MODE_SWITCH)) != 0;
                       notice = text_of(w, qvxedgar_options_page::NOTICE);
                       mode_switch = text_of(w, qvxedgar_options_page::MODE_SWITCH);
                     },
                     press_cancel});
    EXPECT_EQ(notice_shown, r.notice != nullptr);
    EXPECT_EQ(cik_shown, r.notice == nullptr);
    if (r.notice) EXPECT_EQ(notice, r.notice);
    EXPECT_EQ(switch_shown, r.mode_switch != nullptr);
    if (r.mode_switch) EXPECT_EQ(mode_switch, r.mode_switch);
  }
  sec_man::set_en_beta_mode(0);
}

}  // namespace
