// The session manager's life, its borrowed sessions and the site hosts,
// regimes and error pages, with the clock fixed where the answer depends
// on the date.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/edgar_stand_in.h"
#include "Modules/EDGAR/access/tests/progress_recorder.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"
#include "Platform/clock_seam.h"

namespace {

// Drives the session manager through its public calls and reads the outcome through
// sec_man::testing, which can also plant an open session, hold a thread or run one pass of a
// thread by hand. Most of the login rules are checked without a network: a planted session stands
// for a logged-in one, and a second thread that borrows it makes it busy. Two clocks are set
// separately, at_utc for the date that picks the regime and platform::seam_fix for tick counts and
// local time. A test that fixes the second one has to release it at its end.
TEST_F(sec_man_sessions_test, CreateTwiceAndShutdownOfEndedThreads) {
  EXPECT_EQ(sec_man::shutdown(), 0);  // nothing to stop
  ASSERT_EQ(sec_man::create(), 0);
  // Mode 1 serves as a mark. A manager built afresh takes its mode from the date, which gives 0 or
  // 2 in HostsAndModeOfANewManager, so reading 1 back after the second create() shows that the
  // first manager was kept.
  sec_man::set_en_beta_mode(1);
  EXPECT_EQ(sec_man::create(), 0);  // the running manager stays as it is
  EXPECT_EQ(sec_man::get_en_beta_mode(), 1);
  sec_man::testing::set_stop_wait(count_secman_stop_poll);
  EXPECT_EQ(sec_man::shutdown(), 0);
  EXPECT_FALSE(sec_man::exists());
  // The threads end at their next check of the run flag; a thread that
  // went on polling after that would have cost far more waits.
  EXPECT_LE(secman_stop_polls.load(), 16);
}

// A thread that does not end must not block shutdown() for good. The held logout thread uses up
// the patience of the stop, which then still returns 0 and leaves no manager behind.
TEST_F(sec_man_sessions_test, ShutdownLeavesAStuckThreadAfterSixtyPolls) {
  ASSERT_EQ(sec_man::create(), 0);
  sec_man::testing::hold_logout_thread(1);
  sec_man::testing::set_stop_wait(count_secman_stop_poll);
  EXPECT_EQ(sec_man::shutdown(), 0);
  EXPECT_FALSE(sec_man::exists());
  EXPECT_GE(secman_stop_polls.load(), 60);
  // Sixty polls go to the held thread, and the upper bound leaves room for eight more. At 20 ms
  // each the stop takes between 1.2 and about 1.4 seconds.
  EXPECT_LE(secman_stop_polls.load(), 68);
  sec_man::testing::hold_logout_thread(0);  // the detached thread ends on its own record
  ASSERT_EQ(sec_man::create(), 0);          // and a new manager starts cleanly
}

// release() needs a manager but not a borrowed session, while setup_connection() needs both a
// manager and a record. Callers can therefore release on every path, even when nothing was
// borrowed.
TEST_F(sec_man_sessions_test, ReleaseWithoutManagerOrSession) {
  secman_con_s record{};
  EXPECT_EQ(sec_man::release(&record), ERROR_CONDITION);
  ASSERT_EQ(sec_man::create(), 0);
  // The zeroed record names kind 0 but holds no session. The release must succeed and leave the
  // session of kind 0 free, as the next line checks.
  EXPECT_EQ(sec_man::release(&record), 0);
  EXPECT_TRUE(sec_man::testing::session_is_free(0));
  EXPECT_EQ(sec_man::setup_connection(0, nullptr), ERROR_CONDITION);
  sec_man::shutdown();
  EXPECT_EQ(sec_man::setup_connection(0, &record), ERROR_CONDITION);
}

// The error text that a task leaves in its record decides what release() does with the session.
// Two exact texts log it off, and with an empty or different text it stays open for the next task.
// Either way the session is free again and the record is emptied.
TEST_F(sec_man_sessions_test, ReleaseKeepsOrEndsTheSession) {
  struct release_case {
    int kind;
    const char* error_status;
    bool still_open;
  };
  const release_case cases[] = {
      {0, "", true},
      {1, "Wrong password", true},
      {2, "Login Session Discontinued", false},
      {3, "Session discontinued.  Try again in a few minutes", false},
      {5, "Session discontinued.  Try again in a few minutes ", true},  // not the exact text
  };
  ASSERT_EQ(sec_man::create(), 0);
  for (const release_case& c : cases) {
    SCOPED_TRACE(c.kind);
    sec_man::testing::open_session(c.kind, "S123", "user@example.com", "0000123456");
    secman_con_s record{};
    std::snprintf(record.TaskName, sizeof record.TaskName, "Check Login");
    sec_man::testing::borrow_session(c.kind, &record);
    EXPECT_EQ(sec_man::testing::task_of(c.kind), "Check Login");
    EXPECT_FALSE(sec_man::testing::session_is_free(c.kind));
    std::snprintf(record.ErrorStatus, sizeof record.ErrorStatus, "%s", c.error_status);
    // The four secrets get non-empty values, so that the empty strings after the release prove the
    // clearing.
    std::snprintf(record.edgar_password, sizeof record.edgar_password, "legacy#1");
    std::snprintf(record.password, sizeof record.password, "next#1");
    std::snprintf(record.totp, sizeof record.totp, "JBSWY3DPEHPK3PXP");
    std::snprintf(record.transitional_password, sizeof record.transitional_password, "trans#1");
    // The count of log-off requests runs on from case to case, so each case compares it with its
    // own starting value.
    const int sent = sec_man::testing::logoff_requests();
    EXPECT_EQ(sec_man::release(&record), 0);
    EXPECT_STREQ(record.edgar_password, "");  // no secret outlives the borrowing
    EXPECT_STREQ(record.password, "");
    EXPECT_STREQ(record.totp, "");
    EXPECT_STREQ(record.transitional_password, "");
    // Both pointers are dropped, so a record that is kept after the release no longer leads to a
    // session another task may be using.
    EXPECT_EQ(record.SessionID, nullptr);
    EXPECT_EQ(record.conn, nullptr);
    EXPECT_EQ(sec_man::testing::task_of(c.kind), "");
    EXPECT_TRUE(sec_man::testing::session_is_free(c.kind));
    EXPECT_EQ(sec_man::testing::session_of(c.kind), c.still_open ? "S123" : "");
    // A session that ends must also be logged off at the site, with one request. A session that
    // stays open must send none.
    EXPECT_EQ(sec_man::testing::logoff_requests() - sent, c.still_open ? 0 : 1);
  }
}

TEST_F(sec_man_sessions_test, ModeChangeLogsOffOnlyWhenTheModeDiffers) {
  ASSERT_EQ(sec_man::create(), 0);
  // The mode is set before the sessions are planted, because a change of mode would log them off
  // again.
  sec_man::set_en_beta_mode(2);
  sec_man::testing::open_session(2, "F1", "a@example.com", "1");
  sec_man::testing::open_session(3, "O1", "a@example.com", "1");
  // Setting the mode it already has must cost nothing, so both sessions survive. The change to 1
  // below ends the two of them.
  sec_man::set_en_beta_mode(2);
  EXPECT_EQ(sec_man::testing::session_of(2), "F1");
  EXPECT_EQ(sec_man::testing::session_of(3), "O1");
  sec_man::set_en_beta_mode(1);
  EXPECT_EQ(sec_man::testing::session_of(2), "");
  EXPECT_EQ(sec_man::testing::session_of(3), "");
}

// setup_connection() turns the asked kind and the mode into the real kind, then fills the record
// from the preferences. Kinds 0 and 1 get the filer's CIK with the legacy password. Kinds 2, 3, 5
// and 6 get the agent's CIK with the transitional password and the user name.
TEST_F(sec_man_sessions_test, SetupConnectionPerMode) {
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  // The preferences are shared by the whole program and this fixture does not reset them, so the
  // test keeps a copy and puts it back at the end.
  const qvxedgar_pref_s saved = prefs;
  std::snprintf(prefs.cik, sizeof prefs.cik, "0000111111");
  std::snprintf(prefs.password, sizeof prefs.password, "legacy#1");
  std::snprintf(prefs.agent_cik, sizeof prefs.agent_cik, "0000222222");
  std::snprintf(prefs.agent_transitional_password, sizeof prefs.agent_transitional_password, "trans#2");
  std::snprintf(prefs.en_username, sizeof prefs.en_username, "agent@example.com");
  std::snprintf(prefs.en_password, sizeof prefs.en_password, "next#3");
  std::snprintf(prefs.en_totp, sizeof prefs.en_totp, "JBSWY3DPEHPK3PXP");
  struct setup_case {
    int mode, asked, kind;
    const char *cik, *edgar_password, *transitional, *user;
  };
  // An asked 0 or 1 is moved by the mode: to 0 or 1 in mode 0, to 5 or 6 in mode 1, to 2 or 3 in
  // mode 2. So mode 1 with 0 asked gives kind 5, and the agent's CIK 0000222222 goes into the
  // record.
  const setup_case cases[] = {
      {0, 0, 0, "0000111111", "legacy#1", "", ""},
      {0, 1, 1, "0000111111", "legacy#1", "", ""},
      {1, 0, 5, "0000222222", "", "trans#2", "agent@example.com"},
      {1, 1, 6, "0000222222", "", "trans#2", "agent@example.com"},
      {2, 0, 2, "0000222222", "", "trans#2", "agent@example.com"},
      {2, 1, 3, "0000222222", "", "trans#2", "agent@example.com"},
      {0, 5, 5, "0000222222", "", "trans#2", "agent@example.com"},  // an explicit kind is kept
  };
  ASSERT_EQ(sec_man::create(), 0);
  for (const setup_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.asked));
    sec_man::set_en_beta_mode(c.mode);
    secman_con_s record;
    // A zeroed record would hide a field that setup_connection() forgets, since null and empty are
    // among the expected values.
    std::memset(&record, 0x5A, sizeof record);  // every field is set anew
    EXPECT_EQ(sec_man::setup_connection(c.asked, &record), 0);
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_STREQ(record.LoginCIK, c.cik);
    EXPECT_STREQ(record.edgar_password, c.edgar_password);
    EXPECT_STREQ(record.transitional_password, c.transitional);
    EXPECT_STREQ(record.username, c.user);
    EXPECT_EQ(record.SessionID, nullptr);
    EXPECT_STREQ(record.ErrorStatus, "");
  }
  prefs = saved;
}

// Both limits are inclusive: the exact millisecond still belongs to the period, and the next one
// does not. The override word can end a period early but not bring one back. In January 2025
// "transitional" switches beta off, while in October it leaves both answers at 0. A word that is
// not known, here "beta", changes nothing.
TEST_F(sec_man_sessions_test, RegimesByEasternTime) {
  using date_testing::system_time;
  struct regime_case {
    const char* name;
    SYSTEMTIME utc;
    const char* override_word;
    int beta, transitional;
  };
  // 22:00 Eastern (daylight time) is 02:00 UTC the next day.
  const regime_case cases[] = {
      {"beta limit itself", system_time(2025, 3, 22, 2, 0, 0, 0), "", 1, 1},
      {"a millisecond after", system_time(2025, 3, 22, 2, 0, 0, 1), "", 0, 1},
      {"transitional limit itself", system_time(2025, 9, 13, 2, 0, 0, 0), "", 0, 1},
      {"a millisecond after it", system_time(2025, 9, 13, 2, 0, 0, 1), "", 0, 0},
      {"transitional word, beta time", system_time(2025, 1, 10, 12), "transitional", 0, 1},
      {"transitional word, later", system_time(2025, 10, 1, 12), "Transitional", 0, 0},
      {"sign-in word, beta time", system_time(2025, 1, 10, 12), "login.gov", 0, 0},
      {"other word", system_time(2025, 1, 10, 12), "beta", 1, 1},
  };
  for (const regime_case& c : cases) {
    SCOPED_TRACE(c.name);
    // No manager runs in this test, so each answer has to come from the settings file and the
    // clock as they stand at the call.
    write_settings(std::string("[EDGAR Next]\r\nEDGAR Next Transition Override=") + c.override_word + "\r\n");
    at_utc(c.utc);
    EXPECT_EQ(sec_man::is_edgar_next_system_beta(), c.beta);
    EXPECT_EQ(sec_man::is_edgar_next_system_transitional(), c.transitional);
  }
}

// The date picks both the pair of hosts and the starting mode. Beta uses the default sites 2 and
// 3, the later periods use 0 and 1, and the mode stays 0 until the transitional period is over.
TEST_F(sec_man_sessions_test, HostsAndModeOfANewManager) {
  using date_testing::system_time;
  int mode = 0;
  at_utc(system_time(2025, 2, 1, 12));  // beta
  sec_man::testing::choose_sites(&mode);
  EXPECT_EQ(mode, 0);
  EXPECT_STREQ(sec_man::en_sec_site, sec_man::testing::default_site(2));
  EXPECT_STREQ(sec_man::en_sec_site_of, sec_man::testing::default_site(3));
  at_utc(system_time(2025, 6, 1, 12));  // transitional
  sec_man::testing::choose_sites(&mode);
  EXPECT_EQ(mode, 0);
  EXPECT_STREQ(sec_man::en_sec_site, sec_man::testing::default_site(0));
  at_utc(system_time(2026, 1, 5, 12));  // after
  sec_man::testing::choose_sites(&mode);
  // The same variable held 0 after the two earlier calls, so the 2 shows that choose_sites()
  // really writes it.
  EXPECT_EQ(mode, 2);
  EXPECT_STREQ(sec_man::en_sec_site_of, sec_man::testing::default_site(1));
}

// A path may come with or without its leading slash: "Welcome" and "/Welcome" give the same
// address, with one slash after the host. An empty or null path gives the root of the host.
TEST_F(sec_man_sessions_test, SiteAddresses) {
  const char* host = sec_man::sec_site;
  struct url_case {
    const char* path;
    std::string url;
  };
  const url_case cases[] = {
      {"/Welcome", std::string("https://") + host + "/Welcome"},
      {"Welcome", std::string("https://") + host + "/Welcome"},
      {"", std::string("https://") + host + "/"},
      {nullptr, std::string("https://") + host + "/"},
  };
  for (const url_case& c : cases) {
    char out[1024];
    EXPECT_EQ(sec_man::build_sec_site_url(out, c.path), 0);
    EXPECT_EQ(out, c.url);
  }
  char out[1024];
  sec_man::build_sec_site_of_url(out, "servlet/auth");
  EXPECT_EQ(std::string(out), std::string("https://") + sec_man::sec_site_of + "/servlet/auth");
}

// The settings file alone must not be able to send filings to another host. It takes the developer
// flag or a beta title equal to the application's own. Without either, the entry for the filing
// host is ignored and no warning is printed.
TEST_F(sec_man_sessions_test, HostOverrideNeedsTheDeveloperFlagOrBetaTitle) {
  const std::string section = "[EDGAR URL Authority]\r\nRegular Forms=localhost:8443\r\n";
  struct override_case {
    const char* name;
    int dev_flag;
    std::string extra;
    const char* filing_host;
    bool warned;
  };
  const std::string title = support::app()->app_title;
  const override_case cases[] = {
      {"refused", 0, "", sec_man::testing::default_site(0), false},
      {"other beta title", 0, "[Beta Control]\r\nBeta Version=Not This 0.1\r\n", sec_man::testing::default_site(0),
       false},
      {"developer flag", 1, "", "localhost:8443", true},
  };
  for (const override_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags belong to the shared application record, and choose_sites() can set ebf_flag
    // itself, so each case starts from known values.
    support::app()->dev_flag = c.dev_flag;
    support::app()->ebf_flag = 0;
    write_settings(section + c.extra);
    int mode = 0;
    ::testing::internal::CaptureStderr();
    sec_man::testing::choose_sites(&mode);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ(sec_man::sec_site, c.filing_host);
    // The settings name just the filing host, so the online forms' host keeps its default even
    // when the override is accepted.
    EXPECT_STREQ(sec_man::sec_site_of, sec_man::testing::default_site(1));
    EXPECT_EQ(said.find("have been overridden DO NOT PERFORM LIVE FILINGS") != std::string::npos, c.warned) << said;
  }
  if (!title.empty()) {  // the application's own title opens the override too
    support::app()->dev_flag = 0;
    support::app()->ebf_flag = 0;
    write_settings(section + "[Beta Control]\r\nBeta Version=" + title + "\r\n");
    int mode = 0;
    ::testing::internal::CaptureStderr();
    sec_man::testing::choose_sites(&mode);
    ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ(sec_man::sec_site, "localhost:8443");
    // A matching title also raises this flag. The fixture's tear-down sets it back to 0 before it
    // works the hosts out again.
    EXPECT_EQ(support::app()->ebf_flag, 1u);
  }
}

TEST_F(sec_man_sessions_test, ErrorPagesOnlyOutsideMode0) {
  char base[1024] = {};
  ASSERT_GE(file::get_application_data_path(base, 0), 0);
  const std::filesystem::path pages = std::filesystem::path(base) / "EDGAR Next";
  SYSTEMTIME local = date_testing::system_time(2025, 3, 1, 9, 5, 7);
  // The local time goes into the file name, so it is fixed. 9:05:07 becomes "90507": the hour has
  // no leading zero, the minutes and seconds have two digits.
  platform::seam_fix(1000, &local, 1);
  ASSERT_EQ(sec_man::create(), 0);
  struct page_case {
    int mode;
    const char* task;
    const char* file;
  };
  // The task's name becomes part of the file name, so characters that mean something in a path are
  // replaced. In "../up/and:out" the leading "../" turns into two underscores and the slash and
  // the colon into one each, which keeps the page inside its folder.
  const page_case cases[] = {
      {0, "Mode Zero", nullptr},
      {2, "Check Login", "Check Login2025-03-01 90507.htm"},
      {1, "../up/and:out", "__up_and_out2025-03-01 90507.htm"},
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.task);
    sec_man::set_en_beta_mode(c.mode);
    std::error_code ignored;
    // The folder is emptied for each case, so that a page written by an earlier one cannot pass
    // for the result.
    std::filesystem::remove_all(pages, ignored);
    ::testing::internal::CaptureStderr();
    sec_man::record_en_error_page("<html>unexpected</html>", c.task);
    ::testing::internal::GetCapturedStderr();
    if (!c.file) {
      // Mode 0 may leave the folder absent or empty; both mean that no page was written.
      EXPECT_FALSE(std::filesystem::exists(pages) && !std::filesystem::is_empty(pages));
      continue;
    }
    EXPECT_EQ(test_files::read_file(pages / c.file), "<html>unexpected</html>");
  }
  platform::seam_release();
  std::error_code ignored;
  std::filesystem::remove_all(pages, ignored);
}

}  // namespace

namespace {

// ---- Borrowing through login ----

TEST_F(sec_login_test, RefusesCredentialsBeforeAnyRequest) {
  struct credential_case {
    const char* cik;
    const char* password;
  };
  // A CIK has to be made of digits. The last one would otherwise add a second Password field to
  // the login form, whose fields are joined with "&".
  const credential_case cases[] = {{"", "pw"}, {"0000123456", ""}, {"00001234x", "pw"}, {"12&Password=x", "pw"}};
  for (const credential_case& c : cases) {
    SCOPED_TRACE(c.cik);
    secman_con_s record = legacy_record(c.cik, c.password);
    EXPECT_EQ(sec_man::login(&record), static_cast<int>(0x82000000u));
    EXPECT_STREQ(record.ErrorStatus, "The password or CIK is empty. Check the application preferences");
    EXPECT_EQ(record.SessionID, nullptr);
    // A refused login borrows nothing, yet releasing its record must still succeed, and the
    // session stays free.
    EXPECT_EQ(sec_man::release(&record), 0);
    EXPECT_TRUE(sec_man::testing::session_is_free(0));
  }
  secman_con_s sign_in{};
  // Kind 2 signs in with a user name and password, so the missing values are reported in a text of
  // their own.
  sign_in.kind = 2;
  EXPECT_EQ(sec_man::login(&sign_in), static_cast<int>(0x82000000u));
  EXPECT_STREQ(sign_in.ErrorStatus, "The username or password is empty. Check the application preferences");
  secman_con_s invalid = legacy_record("1", "pw");
  // Kind 4 is none of the kinds that setup_connection() yields in its test. The credentials are
  // all filled in, so the refusal must come from the kind and not from an empty field.
  invalid.kind = 4;
  std::snprintf(invalid.username, sizeof invalid.username, "u");
  std::snprintf(invalid.password, sizeof invalid.password, "p");
  EXPECT_EQ(sec_man::login(&invalid), ERROR_CONDITION);
}

// An open session is handed out again when its CIK equals the one in the record. The task's name
// is noted on the session, so that others can be told who is using it.
TEST_F(sec_login_test, ReusesAnOpenSessionForTheSameCik) {
  sec_man::testing::open_session(0, "ID", "", "0000123456");
  secman_con_s record = legacy_record("0000123456", "pw");
  EXPECT_EQ(sec_man::login(&record), 0);  // the site is unreachable: no request was made
  ASSERT_NE(record.SessionID, nullptr);
  EXPECT_STREQ(record.SessionID, "ID");
  EXPECT_EQ(sec_man::testing::task_of(0), "Check Login");
  EXPECT_EQ(sec_man::release(&record), 0);
  EXPECT_TRUE(sec_man::testing::session_is_free(0));
}

// The logout thread's status pass holds each session's lock for a moment
// every 250 ms; a session no task holds is free all the same.
std::atomic<int> secman_status_pauses{0};
// Stretches the pass to 200 ms at this point, long enough for the test to ask its question while
// the pass is still looking at a session.
void secman_slow_status_pass() {
  ++secman_status_pauses;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

TEST_F(sec_man_sessions_test, AnUnheldSessionIsFreeWhileTheStatusPassLooksIn) {
  ASSERT_EQ(sec_man::create(), 0);
  secman_status_pauses = 0;
  sec_man::testing::set_status_pass_pause(secman_slow_status_pass);
  // The deadline keeps a pass that does not run from hanging the test; the check after the loop
  // then reports it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (secman_status_pauses.load() == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(secman_status_pauses.load(), 0) << "the status pass never ran";
  // The pass looks at the online forms' session first, then at EDGAR's.
  EXPECT_TRUE(sec_man::testing::session_is_free(1));
  EXPECT_TRUE(sec_man::testing::session_is_free(0));
  sec_man::testing::set_status_pass_pause(nullptr);
}

// One session cannot serve two CIKs. The login for 0000999999 first logs off the session of
// 0000123456, with one request, and then fails because nothing listens at the filing host.
TEST_F(sec_login_test, AnotherCikLogsOffAndTheUnreachableSiteFails) {
  sec_man::testing::open_session(0, "ID", "", "0000123456");
  secman_con_s record = legacy_record("0000999999", "pw");
  const int sent = sec_man::testing::logoff_requests();
  const int result = sec_man::login(&record);
  EXPECT_LT(result, 0);
  EXPECT_NE(result, static_cast<int>(0x82000000u));  // the connection's own code
  EXPECT_EQ(sec_man::testing::logoff_requests() - sent, 1);
  EXPECT_EQ(sec_man::testing::session_of(0), "");
  EXPECT_STRNE(record.ErrorStatus, "");
  // The person at the screen must get a readable message, not the bare number of the code.
  EXPECT_EQ(std::string(record.ErrorStatus).find("Error 0x"), std::string::npos) << record.ErrorStatus;
  // A login that fails at the site keeps the session borrowed, unlike one refused for its
  // credentials. The caller has to release it after a failure too, or other tasks would find it
  // busy.
  EXPECT_NE(record.SessionID, nullptr);  // held until released
  EXPECT_FALSE(sec_man::testing::session_is_free(0));
  EXPECT_EQ(sec_man::release(&record), 0);
  EXPECT_TRUE(sec_man::testing::session_is_free(0));
}

// A task with a progress window does not wait for ever on a session
// another task holds: 60 tries, then 6150 and the time-out text.
TEST_F(sec_login_test, BusySessionGivesUpAfterSixtyTries) {
  sec_man::testing::open_session(0, "ID", "", "0000123456");
  std::atomic<int> held{0}, done{0};
  // The second thread plays the other task. The two flags set the order: the login starts after
  // the session is borrowed, and the session is given back after the checks are done.
  std::thread holder([&] {
    secman_con_s record = legacy_record("0000123456", "pw");
    std::snprintf(record.TaskName, sizeof record.TaskName, "Download FRT");
    sec_man::testing::borrow_session(0, &record);
    held = 1;
    while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sec_man::release(&record);
  });
  while (!held.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The wait for a busy session goes through the same hook as the stop of the threads, so the poll
  // counter can count the tries. Sixty tries at 20 ms take about 1.2 seconds.
  sec_man::testing::set_stop_wait(count_secman_stop_poll);
  secman_stop_polls = 0;
  progress_recorder window;
  secman_con_s record = legacy_record("0000123456", "pw");
  record.progress = &window;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(sec_man::login(&record), static_cast<int>(0x82000000u));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_STREQ(record.ErrorStatus, "Timeout waiting for existing connection.");
  // Nothing was borrowed, so the record must not point at the session the other task still holds.
  EXPECT_EQ(record.SessionID, nullptr);
  EXPECT_EQ(secman_stop_polls.load(), 60);
  ASSERT_FALSE(window.submessages.empty());
  EXPECT_EQ(window.submessages.front(), "Waiting for Download FRT to complete...");
  EXPECT_NE(said.find("Cannot run \"Check Login\" task when \"Download FRT\" task is using the SEC login."),
            std::string::npos)
      << said;
  // The holder loops until this flag is set, so it must come before the join.
  done = 1;
  holder.join();
  sec_man::testing::set_stop_wait(nullptr);
  EXPECT_TRUE(sec_man::testing::session_is_free(0));
}

TEST_F(sec_login_test, LockoutRefusesUntilItLapses) {
  struct lockout_case {
    uint64_t set_at, now;
    bool ignore;
    int result;
    const char* text;
  };
  // The lockout lasts 900000 ms, that is 15 minutes. At 30000 ms the text says 1 minute, since
  // less than a minute counts as one, and at 300010 ms it says 5 minutes. At 900001 ms the lockout
  // has lapsed.
  const lockout_case cases[] = {
      {100000, 100000 + 30000, false, static_cast<int>(0x82100000u),
       "A log in error occurred 1 minute ago. The application canceled this operation to prevent EDGAR lockout"},
      {100000, 100000 + 5 * 60000 + 10, false, static_cast<int>(0x82100000u),
       "A log in error occurred 5 minutes ago. The application canceled this operation to prevent EDGAR lockout"},
      {100000, 100000 + 900001, false, 0, nullptr},  // lapsed: the login goes on to the site
      {100000, 100000 + 1000, true, 0, nullptr},     // the login check ignores it
  };
  for (const lockout_case& c : cases) {
    SCOPED_TRACE(c.now);
    // The clock is fixed before the lockout is set and the login made, so the age of the error is
    // exactly the difference between the two numbers.
    platform::seam_fix(c.now, nullptr, 1);
    sec_man::testing::set_lockout(c.set_at);
    secman_con_s record = legacy_record("0000123456", "pw");
    record.ignore_lockout = c.ignore ? 1 : 0;
    const int result = sec_man::login(&record);
    if (c.text) {
      EXPECT_EQ(result, c.result);
      EXPECT_STREQ(record.ErrorStatus, c.text);
    } else {
      // Any other negative code shows that the lockout let the login through and the connection
      // itself failed.
      EXPECT_NE(result, static_cast<int>(0x82100000u));  // reached the (unreachable) site
      EXPECT_LT(result, 0);
    }
    // The cases that got as far as the site hold the session, and the next case could not borrow
    // it without this.
    sec_man::release(&record);
  }
  platform::seam_release();
}

}  // namespace

namespace {

// ---- The legacy login against the stand-in filing site ----

TEST_F(sec_login_site_test, LogsInReusesAndLogsOff) {
  secman_con_s record = legacy_record("0000123456", "pw#1");
  // The site is shared between tests, so logins are counted from here and not from zero.
  const size_t before = logins_sent();
  ASSERT_EQ(sec_man::login(&record), 0) << record.ErrorStatus;
  ASSERT_NE(record.SessionID, nullptr);
  EXPECT_STREQ(record.SessionID, "ID");  // from edgar_cookie "x=ID.filer01"
  EXPECT_STREQ(record.WarningStatus, "");
  EXPECT_EQ(logins_sent() - before, 1u);
  const std::string body = secman_filing_site->requests().back();
  // The "#" of the password must travel as "%23", and the client address is encoded too; a raw "&"
  // or "#" would break up the form's fields.
  EXPECT_NE(body.find("CIK=0000123456&Password=pw%231&handler=login&clientURL=https%3A%2F%2F"), std::string::npos)
      << body;
  sec_man::release(&record);

  secman_con_s again = legacy_record("0000123456", "pw#1");
  EXPECT_EQ(sec_man::login(&again), 0);
  EXPECT_EQ(logins_sent() - before, 1u);  // reused, nothing sent
  again.ErrorStatus[0] = 0;
  // This is one of the texts that make release() end the session. It is written after the login,
  // as a task would do when the site drops it halfway.
  std::snprintf(again.ErrorStatus, sizeof again.ErrorStatus, "Login Session Discontinued");
  sec_man::release(&again);  // logs off first
  EXPECT_EQ(sec_man::testing::session_of(0), "");
  EXPECT_NE(secman_filing_site->requests().back().find("LogoffBtn=Logoff&handler=logout"), std::string::npos);

  secman_con_s anew = legacy_record("0000123456", "pw#1");
  EXPECT_EQ(sec_man::login(&anew), 0);
  // The session is gone after the log-off, so the same credentials now cost a second login
  // request.
  EXPECT_EQ(logins_sent() - before, 2u);
  sec_man::release(&anew);
}

TEST_F(sec_login_site_test, RepliesThatGiveNoSession) {
  struct reply_case {
    const char* scenario;
    const char* password;
    int result;
    const char* error;
    const char* warning;
  };
  const char* grace =
      "Your EDGAR password has expired.  Passwords will continue to work for a 10-day grace period.  Please update "
      "your password on the EDGAR website.";
  // A reply without a session is a failure whatever its reason, and a wrong password reads the
  // same as a missing number. An expired password within its grace period still logs in: the
  // result is 0 and the notice goes to WarningStatus, not to ErrorStatus.
  const reply_case cases[] = {
      {"{}", "wrong", static_cast<int>(0x82000000u), "Failed to obtain sesssion number.", ""},
      {"{\"site_mode\": \"no-session\"}", "pw#1", static_cast<int>(0x82000000u), "Failed to obtain sesssion number.",
       ""},
      {"{\"site_mode\": \"expired-grace\"}", "pw#1", 0, "", grace},
  };
  for (const reply_case& c : cases) {
    SCOPED_TRACE(c.scenario);
    // A session left open by the case before would be reused, and the new scenario would not be
    // asked at all.
    sec_man::force_logout();
    http::end_session();  // no cookie of an earlier case
    secman_filing_site->set_scenario(c.scenario);
    secman_con_s record = legacy_record("0000123456", c.password);
    EXPECT_EQ(sec_man::login(&record), c.result);
    EXPECT_STREQ(record.ErrorStatus, c.error);
    EXPECT_STREQ(record.WarningStatus, c.warning);
    sec_man::release(&record);
  }
  secman_filing_site->set_scenario("{\"site_mode\": \"500\"}");
  sec_man::force_logout();
  http::end_session();
  secman_con_s record = legacy_record("0000123456", "pw#1");
  const int result = sec_man::login(&record);
  EXPECT_LT(result, 0);
  // A failure of the HTTP request keeps its own code, so callers can tell it from a login that was
  // answered without a session.
  EXPECT_NE(result, static_cast<int>(0x82000000u));  // the status's own code
  EXPECT_STRNE(record.ErrorStatus, "");
  sec_man::release(&record);
}

}  // namespace

namespace {

// ---- The logout and look-up threads' passes ----

TEST_F(sec_man_sessions_test, IdleSessionsAreLoggedOffAfterFiveMinutes) {
  ASSERT_EQ(sec_man::create(), 0);
  const uint64_t released = 5000000;
  struct idle_case {
    uint64_t now;
    bool open;
  };
  // The limit of 300000 ms is inclusive: at exactly five minutes the session stays, one
  // millisecond later it is logged off.
  const idle_case cases[] = {{released + 300000, true}, {released + 300001, false}};
  for (const idle_case& c : cases) {
    SCOPED_TRACE(c.now);
    // The clock goes back to the moment of release for each case, so that opening the session does
    // not happen in its own future.
    platform::seam_fix(released, nullptr, 1);
    sec_man::testing::open_session(0, "ID", "", "0000123456");
    sec_man::testing::release_session_at(0, released);
    platform::seam_fix(c.now, nullptr, 1);
    const std::string tip = sec_man::testing::logout_pass();
    EXPECT_EQ(sec_man::testing::session_of(0), c.open ? "ID" : "");
    // The tip is the same in both cases. It describes the session as the pass found it, so the
    // pass that logs it off still says Connected.
    EXPECT_EQ(tip, "<B>SEC Web Manager</B>\r\rOnline Forms: Disconnected\rEDGAR: Connected as 0000123456.");
  }
  // A session a task holds is never idle, and the tip names the task.
  platform::seam_fix(released, nullptr, 1);
  sec_man::testing::open_session(1, "OF", "", "0000777777");
  std::atomic<int> held{0}, done{0};
  std::thread holder([&] {
    secman_con_s record{};
    std::snprintf(record.TaskName, sizeof record.TaskName, "Get Mail");
    sec_man::testing::borrow_session(1, &record);
    held = 1;
    while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sec_man::release(&record);
  });
  while (!held.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // 900000 ms is three times the idle limit, yet the session must survive because a task is
  // holding it.
  platform::seam_fix(released + 900000, nullptr, 1);
  EXPECT_EQ(sec_man::testing::logout_pass(),
            "<B>SEC Web Manager</B>\r\rOnline Forms: Connected as 0000777777. In Use (Get Mail)\rEDGAR: Disconnected");
  EXPECT_EQ(sec_man::testing::session_of(1), "OF");
  done = 1;
  holder.join();
  // The anti-lock-out tip counts the minutes left.
  sec_man::testing::set_lockout(released);
  // One minute of the fifteen has gone, which leaves 14. While the lockout is active its line
  // replaces the two connection lines.
  platform::seam_fix(released + 60000, nullptr, 1);
  EXPECT_EQ(sec_man::testing::logout_pass(),
            "<B>SEC Web Manager</B>\r\rAnti-lockout prevention active. (14 minutes left)");
  // 870000 ms is fourteen and a half minutes. The remaining 30 seconds are rounded up, so the tip
  // says 1 minute and not 0.
  platform::seam_fix(released + 840000 + 30000, nullptr, 1);
  EXPECT_EQ(sec_man::testing::logout_pass(), "<B>SEC Web Manager</B>\r\rAnti-lockout prevention active. (1 minute left)");
  platform::seam_release();
}

// Records what it is told, in order.
class lookup_answers : public sec_bglk_res {
 public:
  void succeeded(sec_lk_ent_s* request) override { told.push_back(std::string("ok ") + request->cik); }
  void failed(sec_lk_ent_s* request) override {
    told.push_back(std::string("failed ") + request->cik + " " + request->result);
  }
  // The look-up thread can add to this list while it runs, so the tests read it after shutdown().
  std::vector<std::string> told;
};

// Takes the place of the real look-up, so no site is needed. One CIK fails with a negative code
// and a text, the others succeed, which lets one run show both kinds of answer.
int lookup_by_cik(sec_lk_ent_s* request) {
  if (std::strcmp(request->cik, "0000000002") == 0) {
    std::snprintf(request->result, sizeof request->result, "No such filer");
    return static_cast<int>(0x88000002u);
  }
  std::snprintf(request->result, sizeof request->result, "ACME CORP");
  return 0;
}

TEST_F(sec_man_sessions_test, LookupsAreServedNewestFirst) {
  sec_lk_ent_s request{};
  EXPECT_EQ(sec_man::add_lookup(&request), ERROR_CONDITION);  // no manager
  ASSERT_EQ(sec_man::create(), 0);
  // Served here, one pass at a time: the thread itself must not take them.
  sec_man::testing::hold_lookup_thread(1);
  sec_man::testing::set_lookup_check(lookup_by_cik);
  // Each entry carries a pointer to this object, so it has to outlive the passes that serve them.
  lookup_answers answers;
  for (const char* cik : {"0000000001", "0000000002", "0000000003"}) {
    sec_lk_ent_s entry{};
    std::snprintf(entry.cik, sizeof entry.cik, "%s", cik);
    entry.response = &answers;
    sec_man::add_lookup(&entry);
  }
  // Each pass serves one request. Three were added, so the passes answer 3, 2 and 1, and the
  // fourth meets an empty queue and must add no answer.
  for (int i = 0; i < 4; ++i) sec_man::testing::lookup_pass();  // the last finds nothing
  // The thread is let go before the stop, so that it can see the run flag and end.
  sec_man::testing::hold_lookup_thread(0);
  sec_man::shutdown();
  EXPECT_EQ(answers.told,
            (std::vector<std::string>{"ok 0000000003", "failed 0000000002 No such filer", "ok 0000000001"}));
  sec_man::testing::set_lookup_check(nullptr);
}

}  // namespace

namespace {

// Without a session cookie the number comes from the page's "?session=".
TEST(sec_read_session_test, SessionNumberFromThePage) {
  struct page_case {
    const char* page;
    const char* number;
  };
  // Eighty digits are more than the 64-byte buffer can take, so the number must be cut short with
  // room left for the terminator.
  const std::string long_number(80, '7');
  const std::string long_page = "<a href='x?session=" + long_number + "'>";
  // The number runs up to the next "&", so the first page gives ABC123. Where no "&" follows, the
  // rest of the page is taken, quote and bracket included. A page without the mark, or no page,
  // gives an empty number.
  const page_case cases[] = {
      {"<a href=\"/cgi?session=ABC123&amp;next=1\">", "ABC123"},
      {"<a href=\"/cgi?session=XYZ\">", "XYZ\">"},
      {"<html>no number</html>", ""},
      {nullptr, ""},
      {long_page.c_str(), "777777777777777777777777777777777777777777777777777777777777777"},
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.page ? c.page : "(none)");
    // The old content shows that a page without a number empties the buffer and does not leave an
    // earlier session's number in it.
    char number[64] = "stale";
    secman_con_s record{};
    record.kind = 6;  // a host that set no cookie
    // read_session() writes its answer through this pointer, so the buffer must be in place before
    // the call.
    record.SessionID = number;
    EXPECT_EQ(sec_man::read_session(&record, c.page), 0);
    EXPECT_STREQ(number, c.number);
  }
}

}  // namespace

namespace {

TEST_F(sec_login_site_test, PasswordDaysFromTheWelcomePage) {
  using date_testing::system_time;
  secman_con_s record = legacy_record("0000123456", "pw#1");
  // check_expire() asks for the welcome page with this record, so the login comes first and the
  // release after the last question.
  ASSERT_EQ(sec_man::login(&record), 0) << record.ErrorStatus;
  struct expire_case {
    SYSTEMTIME utc;
    const char* status;
    int result;
    const char* out;
  };
  const char* june = "Your password will expire on <b1>June 11, 2025</b1>. Change it soon.";
  // From June 1 to June 11 is 10 days, and that is the result. A password that has already expired
  // gives 4095. December 31 is 213 days away, which gives 0, as if there were nothing to report,
  // but the text is still filled in. The text is cut right after the date.
  const expire_case cases[] = {
      {system_time(2025, 6, 1, 12), june, 10, "Your password will expire on <b1>June 11, 2025"},
      {system_time(2025, 6, 1, 12), "Your password expired on May 1, 2025. Change it now.", 4095,
       "Your password expired on May 1, 2025"},
      {system_time(2025, 6, 1, 12), "Your password will expire on <b1>December 31, 2025</b1>. Fine.", 0,
       "Your password will expire on <b1>December 31, 2025"},
      {system_time(2025, 6, 1, 12), "", 0, ""},
  };
  for (const expire_case& c : cases) {
    SCOPED_TRACE(c.status);
    at_utc(c.utc);
    secman_filing_site->set_scenario(std::string("{\"password_status\": \"") + c.status + "\"}");
    // The old content shows that an empty status clears the text.
    char out[256] = "stale";
    EXPECT_EQ(sec_man::check_expire(&record, out), c.result);
    EXPECT_STREQ(out, c.out);
  }
  // After the transitional period nothing is asked.
  at_utc(system_time(2026, 1, 5, 12));
  // The requests are counted before the call, since a result of 0 alone would not show that the
  // site was left alone.
  const size_t before = secman_filing_site->requests().size();
  char out[256] = "stale";
  EXPECT_EQ(sec_man::check_expire(&record, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(secman_filing_site->requests().size(), before);
  sec_man::release(&record);
}

}  // namespace

namespace {

std::atomic<int> severe_lookups_served{0};
// Fails with the code that makes the look-up thread pause. The count lets the test see from
// outside how often the thread has really served the queue.
int severe_lookup(sec_lk_ent_s* request) {
  ++severe_lookups_served;
  std::snprintf(request->result, sizeof request->result, "site down");
  return static_cast<int>(0xC5000002u);
}

// After a severe failure the look-up thread waits ten minutes before it
// serves the queue again.
TEST_F(sec_man_sessions_test, LookupThreadPausesAfterASevereFailure) {
  platform::seam_fix(10000000, nullptr, 1);
  // The check and the fixed clock are in place before create(), because the thread starts there
  // and may look at the queue at once.
  sec_man::testing::set_lookup_check(severe_lookup);
  severe_lookups_served = 0;
  ASSERT_EQ(sec_man::create(), 0);
  lookup_answers answers;
  sec_lk_ent_s entry{};
  std::snprintf(entry.cik, sizeof entry.cik, "%s", "0000000001");
  entry.response = &answers;
  sec_man::add_lookup(&entry);
  // Waits up to 3 seconds of real time, 300 steps of 10 ms. It also returns when the count is not
  // reached, so each wait is followed by a check of the count.
  auto wait_for_served = [](int count) {
    for (int i = 0; i < 300 && severe_lookups_served.load() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  wait_for_served(1);
  ASSERT_EQ(severe_lookups_served.load(), 1);
  // The second request arrives during the pause and has to stay in the queue until it ends.
  sec_man::add_lookup(&entry);
  platform::seam_fix(10000000 + 600000, nullptr, 1);  // still inside the pause
  // Real time passes while the fixed clock stands still, which gives the thread a fair chance to
  // serve the request too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(severe_lookups_served.load(), 1);
  // Two seconds beyond the first millisecond after the pause, so the thread finds it over at its
  // next look.
  platform::seam_fix(10000000 + 600001 + 2000, nullptr, 1);
  wait_for_served(2);
  EXPECT_EQ(severe_lookups_served.load(), 2);
  sec_man::shutdown();
  // A severe failure is still an answer: both requests are reported, and neither is dropped or
  // tried twice.
  EXPECT_EQ(answers.told.size(), 2u);
  sec_man::testing::set_lookup_check(nullptr);
  platform::seam_release();
}

}  // namespace
