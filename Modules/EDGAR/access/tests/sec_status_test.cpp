// The status texts of EDGAR's pages, the login's lock-out after a disabled
// login, and the fee rate table's download through a borrowed session.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/http.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"
#include "Platform/clock_seam.h"

namespace {

TEST(sec_status_pages, FirstTextOfTheTableDecides) {
  struct status_case {
    const char* page;
    const char* text;
    uint32_t code;
  };
  const status_case cases[] = {
      {"<p>Invalid Login</p><p>EDGAR Unavailable</p>", "EDGAR Unavailable", 0x82000000u},
      {"EDGAR OnlineForms Unavailable", "EDGAR OnlineForms Unavailable", 0x82000000u},
      {"<FONT>Login Disabled</FONT>", "Login is disabled.  Try again in 15 minutes", 0x82000000u},
      {"Login Session Discontinued", "Session discontinued.  Try again in a few minutes", 0x82000000u},
      {"Invalid CIK/CCC", "CIK/CCC combination is invalid", 0x81000000u},
      {"Invalid permissions</FONT>", "User does not have permissions to access this CIK", 0x81000000u},
      {"Invalid permissions", "", 0},  // only with the closing tag
      {"Notification Access Failure", "System Failure. Could not access notifications", 0x85000000u},
      {"Invalid Accession Number", "Invalid accession number.  Format is NNNNNNNNNN-YY-NNNNNN.", 0x82000000u},
      {"File Transmission Problem", "File transmission problem.  Check file size", 0x82000000u},
      {"<html><body>Welcome</body></html>", "", 0},
      {"", "", 0},
  };
  for (const status_case& c : cases) {
    SCOPED_TRACE(c.page);
    char out[256] = "stale";
    EXPECT_EQ(sec_man::get_status_result(c.page, out), static_cast<int>(c.code));
    EXPECT_STREQ(out, c.text);
  }
  char out[256] = "stale";
  EXPECT_EQ(sec_man::get_status_result(nullptr, out), 0);
  EXPECT_STREQ(out, "");
}

class sec_status_check_test : public sec_man_sessions_test {};

// Unavailable sites get the opening-hours box, other refusals the box that
// names the task and host; quiet reads only set ErrorStatus.
TEST_F(sec_status_check_test, BoxesByStatusAndQuiet) {
  ASSERT_EQ(sec_man::create(), 0);
  struct box_case {
    const char* page;
    int quiet;
    const char* said;  // null: nothing shown
  };
  const box_case cases[] = {
      {"EDGAR OnlineForms Unavailable", 0, "The EDGAR System is currently unavailable."},
      {"Invalid CIK/CCC", 0, "Task \"Get Mail\" could not access site"},
      {"Invalid CIK/CCC", 1, nullptr},
  };
  for (const box_case& c : cases) {
    SCOPED_TRACE(c.page);
    secman_con_s record{};
    std::snprintf(record.TaskName, sizeof record.TaskName, "Get Mail");
    ::testing::internal::CaptureStderr();
    EXPECT_LT(sec_man::check_status_result(c.page, &record, c.quiet), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_STRNE(record.ErrorStatus, "");
    if (c.said) {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
      EXPECT_EQ(said.find("could not access site") != std::string::npos,
                std::strstr(c.page, "Unavailable") == nullptr)
          << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

TEST_F(sec_status_check_test, OnlyTheSessionFormReadsTheSessionNumber) {
  ASSERT_EQ(sec_man::create(), 0);
  http::end_session();
  char number[64] = "old";
  secman_con_s record{};
  record.SessionID = number;
  EXPECT_EQ(sec_man::check_status_result_nosess("<a href=\"x?session=S77&y=1\">", &record, 1), 0);
  EXPECT_STREQ(number, "old");
  EXPECT_EQ(sec_man::check_status_result("<a href=\"x?session=S77&y=1\">", &record, 1), 0);
  EXPECT_STREQ(number, "S77");
}

// ---- Against the stand-in filing site ----

class sec_status_site_test : public sec_login_site_test {
 protected:
  static size_t requests_sent() { return secman_filing_site->requests().size(); }
};

TEST_F(sec_status_site_test, DisabledLoginLocksOutWithoutFurtherRequests) {
  struct refusal_case {
    const char* scenario;
    const char* error;
    bool locks_out;
  };
  const refusal_case cases[] = {
      {"{\"site_mode\": \"disabled\"}", "Login is disabled.  Try again in 15 minutes", true},
      {"{\"site_mode\": \"account-disabled\"}", "Account is disabled", true},
      {"{\"site_mode\": \"invalid-login\"}", "Login information is invalid", false},
      {"{\"site_mode\": \"unavailable\"}", "EDGAR Unavailable", false},
  };
  platform::seam_fix(50000000, nullptr, 1);
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.scenario);
    sec_man::force_logout();
    http::end_session();
    secman_filing_site->set_scenario(c.scenario);
    secman_con_s record = legacy_record("0000123456", "pw#1");
    EXPECT_EQ(sec_man::login(&record), static_cast<int>(0x82000000u));
    EXPECT_STREQ(record.ErrorStatus, c.error);
    sec_man::release(&record);

    secman_filing_site->set_scenario("{}");
    const size_t before = requests_sent();
    secman_con_s next = legacy_record("0000123456", "pw#1");
    const int result = sec_man::login(&next);
    if (c.locks_out) {
      EXPECT_EQ(result, static_cast<int>(0x82100000u));
      EXPECT_EQ(requests_sent(), before);  // refused before anything was sent
      sec_man::release(&next);
      // A login check ignores the rule, and its clean reply ends it.
      secman_con_s check = legacy_record("0000123456", "pw#1");
      check.ignore_lockout = 1;
      EXPECT_EQ(sec_man::login(&check), 0) << check.ErrorStatus;
      EXPECT_EQ(requests_sent(), before + 1);
      sec_man::release(&check);
      sec_man::force_logout();
      secman_con_s after = legacy_record("0000123456", "pw#1");
      EXPECT_EQ(sec_man::login(&after), 0) << after.ErrorStatus;
      sec_man::release(&after);
    } else {
      EXPECT_EQ(result, 0) << next.ErrorStatus;
      sec_man::release(&next);
    }
  }
  platform::seam_release();
}

class sec_frt_test : public sec_status_site_test {
 protected:
  void SetUp() override {
    sec_status_site_test::SetUp();
    target = folder / "feerate.htm";
    std::ofstream(target, std::ios::binary) << "old table";
    auto& p = edgar_prefs::preferences();
    std::snprintf(p.cik, sizeof p.cik, "0000123456");
    std::snprintf(p.password, sizeof p.password, "pw#1");
  }
  void TearDown() override {
    auto& p = edgar_prefs::preferences();
    p.cik[0] = 0;
    p.password[0] = 0;
    sec_status_site_test::TearDown();
  }
  std::string target_text() const {
    std::ifstream in(target, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path target;
};

TEST_F(sec_frt_test, DownloadsTheTableThroughTheSession) {
  http::end_session();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(sec_man::download_frt(nullptr, nullptr, target.c_str()), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_NE(target_text().find("<th>Form Type</th><th>Fee Rate</th>"), std::string::npos) << target_text();
  const std::string last = secman_filing_site->requests().back();
  EXPECT_NE(last.find("\"path\": \"/feerate.html\""), std::string::npos) << last;
  EXPECT_TRUE(sec_man::testing::session_is_free(0));
}

TEST_F(sec_frt_test, FailuresKeepTheOldTable) {
  struct frt_case {
    const char* scenario;
    const char* site;  // null: the stand-in
    bool refused;      // refused before the site is asked
  };
  const frt_case cases[] = {
      {"{\"frt_status\": 500}", nullptr, false},
      {"{\"frt_status\": 404}", nullptr, false},
      {"{}", "127.0.0.1:1", false},                 // nothing listens
      {"{}", "no-such-host.invalid", false},         // an unknown host
  };
  for (const frt_case& c : cases) {
    SCOPED_TRACE(std::string(c.scenario) + (c.site ? c.site : ""));
    sec_man::force_logout();
    http::end_session();
    secman_filing_site->set_scenario(c.scenario);
    if (c.site) std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", c.site);
    ::testing::internal::CaptureStderr();
    const int result = sec_man::download_frt(nullptr, nullptr, target.c_str());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_LT(result, 0);
    if (!c.site) EXPECT_EQ(result, ERROR_FILE_EXTERNAL);
    EXPECT_NE(said.find("Task \"Download FRT\" could not"), std::string::npos) << said;
    EXPECT_EQ(target_text(), "old table");
    EXPECT_TRUE(sec_man::testing::session_is_free(0));
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", secman_filing_site->end_point().c_str());
  }
}

TEST_F(sec_frt_test, MissingPasswordRefusesSilently) {
  edgar_prefs::preferences().password[0] = 0;
  const size_t before = requests_sent();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(sec_man::download_frt(nullptr, nullptr, target.c_str()), static_cast<int>(0x82000000u));
  EXPECT_EQ(sec_man::en_download_frt(nullptr, nullptr, nullptr, nullptr, target.c_str()),
            static_cast<int>(0x82000000u));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(requests_sent(), before);
  EXPECT_EQ(target_text(), "old table");
}

}  // namespace
