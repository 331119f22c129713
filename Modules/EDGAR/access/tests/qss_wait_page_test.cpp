// The wait for a queued filing, offscreen, against the stand-in service's
// serve mode: a job followed from "Waiting for service..." through pending
// and active to finished, the dialog closing itself with the accession
// number and the information-pane log written; X on an active filing asking
// 6191 and writing the cancel file; and the waits with no service to watch.
#include "Modules/EDGAR/access/qss_wait_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_filings.h"
#include "Modules/EDGAR/access/qss_messages.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace qss_wait_page_test {

namespace fs = std::filesystem;

// The third field of SYSTEMTIME is the day of the week, so this reads Friday, 1 January 2027,
// 15:30:00.
constexpr SYSTEMTIME NOW_UTC = {2027, 1, 5, 1, 15, 30, 0, 0};
// Made of the time in NOW_UTC, the user tag set in SetUp and the stem of annual.xml. Change one of
// them and this must follow, since the tests look for the job and log files under this name.
constexpr const char* STEM = "20270101T153000 alice WS1 annual";
// Must equal the dialog's title exactly, because both FindWindowA and the modal steps find the
// dialog by it.
constexpr const char* CAPTION = "Waiting for Queued Filing...";

// Global because the hooks handed to sec_man are plain functions that carry no context. SetUp
// replaces it with a fresh one, so nothing recorded by one test reaches the next.
struct watch_s {
  std::vector<std::string> prompts;  // the dialog's and the queueing's messages
  std::vector<int> answers;          // in turn; IDYES once they run out
  std::vector<std::string> cancel_questions;
  std::vector<int> states;  // each state the dialog showed, repeats dropped
  bool cancel_when_active = false;
  std::vector<std::string> log_lines;
  std::string log_tab;
} watch;

int recording_prompt(const std::string& text, int) {
  watch.prompts.push_back(text);
  // The prompt has just been added, so size() - 1 is its turn. With answers {IDNO, IDYES} the
  // first prompt gets IDNO, the second IDYES, and a third would fall back to IDYES.
  return watch.prompts.size() <= watch.answers.size() ? watch.answers[watch.prompts.size() - 1] : mb::IDYES;
}
int answer_cancel(const std::string& text) {
  watch.cancel_questions.push_back(text);
  return mb::IDYES;
}
// Shares the list with the questions, so an unexpected message makes the comparison of
// cancel_questions fail.
void note_message(const std::string& text) { watch.cancel_questions.push_back(text); }

// The same state may be reported many times in a row; dropping repeats leaves the sequence of
// changes, which does not depend on timing.
void note_state(int state) {
  if (watch.states.empty() || watch.states.back() != state) watch.states.push_back(state);
  if (state == qss_wait_dialog::ACTIVE && watch.cancel_when_active) {
    // Cleared before posting, so that further reports of ACTIVE do not press X again.
    watch.cancel_when_active = false;
    // Posted rather than sent: the dialog handles the command from its message loop, after this
    // observer has returned.
    win::PostMessageA(win::FindWindowA(nullptr, CAPTION), win::WM_COMMAND, win::IDCANCEL, 0);
  }
}

int capture_log(info_view_log* log, const char* tab) {
  watch.log_tab = tab;
  xStringPool pool;
  log->export_text(&pool);
  // Built with an explicit length because the exported text has NULs between its lines; a plain C
  // string would end at the first one.
  const std::string text(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  // One message a line (lines end in NUL, CR or LF).
  std::string line;
  // The added newline flushes a last line that has no ending of its own. Empty lines are skipped,
  // so "a\r\nb" gives "a" and "b".
  for (char c : text + '\n') {
    if (c != 0 && c != '\r' && c != '\n') {
      line.push_back(c);
    } else if (!line.empty()) {
      watch.log_lines.push_back(line);
      line.clear();
    }
  }
  return 0;
}

void fixed_clock(SYSTEMTIME* utc) { *utc = NOW_UTC; }

// The field must be one of the path arrays of EDGAR_PATH_SIZE bytes in the preferences. The lock
// keeps other threads from reading a half-written path, and snprintf cuts a longer value and ends
// it with a NUL.
void set_text(char* field, const std::string& value) {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  std::snprintf(field, EDGAR_PATH_SIZE, "%s", value.c_str());
}

std::string line_of(HWND dialog, int id) {
  char text[256] = {};
  win::GetWindowTextA(win::GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

class qss_wait_test : public ::testing::Test {
 protected:
  // The last argument 0 keeps a platform already chosen in the environment. Qt reads the variable
  // when its application object is made, so it is set before the first test.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  // The folders, preferences and hooks are in place before sec_man::create(), so that nothing it
  // starts sees the values of an earlier test. WaitsWithoutAServiceToWatch also calls this by
  // hand, so it must work again after each TearDown.
  void SetUp() override {
    platform::ui_set_quiet(true);
    folder_ = fs::temp_directory_path() / ("cadrel-qss-wait-" + std::to_string(platform::current_process_id()));
    fs::remove_all(folder_);
    fs::create_directories(input());
    fs::create_directories(output());
    fs::create_directories(work());
    std::ofstream(work() / "annual.xml") << "<submission/>\n";
    watch = watch_s{};
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    set_text(prefs.qss_input, input().string());
    set_text(prefs.qss_output, output().string());
    prefs.qss_poll_time = 100;
    // Makes submit_file_qss open the wait dialog after queueing instead of returning at once.
    prefs.qss_wait_after_queue = 1;
    sec_man::qss_set_prompt_function(recording_prompt);
    sec_man::qss_set_message_functions(answer_cancel, note_message);
    sec_man::qss_set_clock_function(fixed_clock);
    sec_man::qss_set_log_function(capture_log);
    sec_man::qss_wait_set_period(50);
    sec_man::qss_wait_set_observer(note_state);
    sec_man::create();
    sec_man::stop_monitors();  // each test starts the monitor when it wants one
    {
      // The tag is shared with the monitor, hence the lock, held for this block alone. It decides
      // whose filings are followed and also becomes part of the job's file name.
      std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
      sec_man::qss_get_data().user_tag = "alice WS1";
    }
    support::clear_function_response();
    request_ = qvxedgar_submit_s{};
    // Value initialisation leaves the handle null, which is not the same as INVALID_HANDLE_VALUE.
    // The document is given by its path instead.
    request_.file = INVALID_HANDLE_VALUE;
    std::snprintf(request_.document_path, sizeof request_.document_path, "%s", (work() / "annual.xml").c_str());
    std::snprintf(request_.form_type, sizeof request_.form_type, "%s", "10-K");
  }
  void TearDown() override {
    std::ofstream(output() / "stand-in.stop").close();
    if (service_.joinable()) service_.join();
    // The monitor stops before the hooks are taken away and the paths cleared, so it does not run
    // against a half-reset state.
    sec_man::stop_monitors();
    sec_man::qss_set_prompt_function(nullptr);
    sec_man::qss_set_message_functions(nullptr, nullptr);
    sec_man::qss_set_clock_function(nullptr);
    sec_man::qss_set_log_function(nullptr);
    sec_man::qss_wait_set_period(0);
    sec_man::qss_wait_set_observer(nullptr);
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    set_text(prefs.qss_input, "");
    set_text(prefs.qss_output, "");
    prefs.qss_poll_time = 1000;
    prefs.qss_wait_after_queue = 0;
    {
      std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
      sec_man::qss_get_data().user_tag.clear();
    }
    sec_man::shutdown();
    platform::ui_set_quiet(false);  // later tests read the boxes on stderr
    // Comes last, when neither the service nor the monitor is using the folder.
    fs::remove_all(folder_);
  }
  // The files of a running service with other users' filings, so that the
  // monitor watches them before the job is taken.
  void write_status_files() const {
    const std::string line = "/usr/bin/python3 '" +
                             local_test_server::script_path("qss_stand_in.py", "Modules/EDGAR/access/tests") +
                             "' write '" + output().string() + "' running --user 'bob WS2' --finished 0";
    ASSERT_EQ(std::system(line.c_str()), 0);
  }
  // The stand-in service takes jobs from "QSS Input", one step each 0.6 s.
  void start_service() {
    // 40 steps of 0.6 seconds keep the service alive for about 24 seconds, longer than the 20000
    // that the tests give the dialog.
    const std::string line = "/usr/bin/python3 '" +
                             local_test_server::script_path("qss_stand_in.py", "Modules/EDGAR/access/tests") +
                             "' serve '" + input().string() + "' '" + output().string() + "' --steps 40 --interval 0.6";
    // The command line is captured by value because the thread goes on using it after this
    // function has returned. The thread must be joined before the fixture is destroyed, which
    // TearDown does.
    service_ = std::thread([line] { EXPECT_EQ(std::system(line.c_str()), 0); });
  }
  fs::path input() const { return folder_ / "in"; }
  fs::path output() const { return folder_ / "out"; }
  fs::path work() const { return folder_ / "work"; }

  fs::path folder_;
  qvxedgar_submit_s request_;
  std::thread service_;
};

// The service starts from inside the dialog's first step, after the line has been read. Started
// earlier, it could take the job before "Waiting for service..." was seen.
TEST_F(qss_wait_test, FollowsTheFilingToItsAccessionNumber) {
  write_status_files();
  sec_man::start_monitors();
  std::string first_line;
  modal_steps::reset();
  modal_steps::driver().steps = {{CAPTION, [&](HWND w) {
                                    first_line = line_of(w, 501);
                                    start_service();
                                  }}};
  const int result = modal_steps::run_queued([&] { return sec_man::submit_file_qss(&request_); }, {}, 20000);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(first_line, "Waiting for service...");
  // Waiting, pending, active and finished, in this order and with none left out.
  EXPECT_EQ(watch.states, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_STREQ(request_.accession, "0009999999-27-000000");
  EXPECT_NE(std::string(support::app()->cf_message).find("; AccessionNumber: 0009999999-27-000000"), std::string::npos)
      << support::app()->cf_message;
  // Searching backwards from position 0 can match at the start alone, so this tests a prefix; the
  // rest of the tab's name is left open.
  EXPECT_EQ(watch.log_tab.rfind("Queue Submission ", 0), 0u);
  EXPECT_EQ(watch.log_lines, (std::vector<std::string>{"Queued Submission",
                                                       "Queued TEST File \"" + (work() / "annual.xml").string() + "\"",
                                                       "Accession Number: 0009999999-27-000000",
                                                       "Queue filing complete."}));
  EXPECT_TRUE(watch.prompts.empty());  // no 6016 after a wait
  // The service's log of the filing is the one the monitor opens.
  EXPECT_TRUE(fs::exists(output() / (std::string(STEM) + ".log")));
}

TEST_F(qss_wait_test, XOnAnActiveFilingCancelsIt) {
  write_status_files();
  sec_man::start_monitors();
  // Set before the submission, because note_state acts on it from within the running dialog.
  watch.cancel_when_active = true;
  modal_steps::reset();
  modal_steps::driver().steps = {{CAPTION, [&](HWND) { start_service(); }}};
  const int result = modal_steps::run_queued([&] { return sec_man::submit_file_qss(&request_); }, {}, 20000);
  EXPECT_EQ(result, 0);
  // The sequence ends at ACTIVE: the dialog closes on the cancel without showing the finished
  // state.
  EXPECT_EQ(watch.states, (std::vector<int>{0, 1, 2}));
  // The quotes are empty because the request carries no text for them. A single entry also shows
  // that no further message followed the question.
  EXPECT_EQ(watch.cancel_questions, std::vector<std::string>{"|Q||Cancel TEST filing of \"\" (Form 10-K)?"});
  EXPECT_EQ(request_.accession[0], 0);
  ASSERT_EQ(watch.log_lines.size(), 4u);
  EXPECT_EQ(watch.log_lines[2], "Operation Failed!");
  // The service sees the cancel file and drops the job without filing it.
  for (int i = 0; i < 100 && !fs::is_empty(input()); ++i) platform::sleep_milliseconds(50);
  EXPECT_TRUE(fs::is_empty(input()));
  // Longer than two service steps of 0.6 seconds, so a job that was still being filed would have
  // had time to leave its log.
  platform::sleep_milliseconds(1500);
  EXPECT_FALSE(fs::exists(output() / (std::string(STEM) + ".log")));
}

TEST_F(qss_wait_test, WaitsWithoutAServiceToWatch) {
  struct no_service_case {
    const char* name;
    bool manager, monitor;
    // An empty list also means that the dialog is closed with OK and without a prompt; otherwise
    // it is cancelled once for each answer.
    std::vector<int> answers;  // to 6215
    const char* line;
  } cases[] = {
      {"no session manager", false, false, {}, "Cannot contact monitoring service"},
      {"monitor not running", true, false, {}, "Monitoring task not running"},
      {"no status files yet", true, true, {mb::IDNO, mb::IDYES}, "Waiting for service..."},
  };
  for (const no_service_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case a fresh folder, manager and watch. The fixture's own SetUp has run before
    // the first case, and its own TearDown cleans up after the last.
    TearDown();
    SetUp();
    // Shut down after SetUp has created it, so the submission itself runs with no manager at all.
    if (!c.manager) sec_man::shutdown();
    if (c.monitor) sec_man::start_monitors();
    watch.answers = c.answers;
    std::string line;
    bool open_after_no = false;
    modal_steps::reset();
    modal_steps::driver().steps.push_back({CAPTION, [&](HWND w) {
                                             line = line_of(w, 501);
                                             win::PostMessageA(w, win::WM_COMMAND, c.answers.empty() ? win::IDOK : win::IDCANCEL, 0);
                                           }});
    // Needed when the first cancel is answered with No. The dialog then stays open, this step
    // cancels it again, and the second answer, Yes, closes it, which makes two equal prompts.
    if (!c.answers.empty())
      modal_steps::driver().steps.push_back({CAPTION, [&](HWND w) {
                                               open_after_no = true;  // No to 6215 keeps it open
                                               win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
                                             }});
    const int result = modal_steps::run_queued([&] { return sec_man::submit_file_qss(&request_); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(line, c.line);
    if (!c.answers.empty()) {
      EXPECT_TRUE(open_after_no);
      EXPECT_EQ(watch.prompts, (std::vector<std::string>{qss_messages::not_in_service_data,
                                                         qss_messages::not_in_service_data}));
    }
    EXPECT_TRUE(watch.log_lines.empty()) << "closed early: no log";
    EXPECT_EQ(std::string(support::app()->cf_message).find("AccessionNumber"), std::string::npos);
    // Closing the dialog ends the wait and not the filing, so the job file must still be in the
    // input folder under its queued name.
    EXPECT_TRUE(fs::exists(input() / (std::string(STEM) + ".pqs"))) << "the job stays queued";
  }
}

}  // namespace qss_wait_page_test
