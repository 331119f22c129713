// The status texts of EDGAR's pages, the login's lock-out after a disabled
// login, and the fee rate table's download through a borrowed session.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/http.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_queue.h"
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
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", secman_filing_site->site_end_point("filing").c_str());
  }
}

// A login that fails has said why already: the download adds no second
// box of its own. Only the refusal login keeps quiet about (credentials it
// cannot use) gets the download's 6145.
TEST_F(sec_frt_test, LoginFailureIsShownOnce) {
  struct shown_case {
    const char* scenario;
    const char* site;      // null: the stand-in
    const char* password;  // null: the saved one
    int mode;
    const char* said;      // the one box
    int access_boxes;      // how many "could not access site" boxes
  };
  const shown_case cases[] = {
      {"{}", nullptr, "wrong#1", 0, "Failed to obtain sesssion number.", 1},
      {"{\"site_mode\": \"invalid-login\"}", nullptr, nullptr, 0, "Login information is invalid.", 1},
      {"{\"site_mode\": \"unavailable\"}", nullptr, nullptr, 0, "The EDGAR System is currently unavailable.", 0},
      {"{}", "127.0.0.1:1", nullptr, 0, "Task \"Download FRT\" could not connect to site 127.0.0.1", 0},
      {"{}", nullptr, nullptr, 2, "The username or password is empty. Check the application preferences.", 1},
  };
  for (const shown_case& c : cases) {
    SCOPED_TRACE(std::string(c.scenario) + (c.site ? c.site : "") + " mode " + std::to_string(c.mode));
    sec_man::force_logout();
    http::end_session();
    secman_filing_site->set_scenario(c.scenario);
    if (c.site) std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", c.site);
    sec_man::set_en_beta_mode(c.mode);
    ::testing::internal::CaptureStderr();
    const int result = sec_man::download_frt(c.password ? "0000123456" : nullptr, c.password, target.c_str());
    const std::string said = ::testing::internal::GetCapturedStderr();
    sec_man::set_en_beta_mode(0);
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", secman_filing_site->site_end_point("filing").c_str());
    EXPECT_LT(result, 0);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    int access_boxes = 0;
    for (size_t at = said.find("could not access site"); at != std::string::npos;
         at = said.find("could not access site", at + 1))
      ++access_boxes;
    EXPECT_EQ(access_boxes, c.access_boxes) << said;
    EXPECT_EQ(target_text(), "old table");
    EXPECT_TRUE(sec_man::testing::session_is_free(0));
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

namespace {

TEST(sec_transmit_token, TheFirstTokenInputOfThePage) {
  struct page_case {
    const char* page;
    const char* token;
  };
  const std::string long_value(600, 'v');
  const std::string long_page = "<input name=\"TransmitXMLToken_Form\" value=\"" + long_value + "\">";
  const page_case cases[] = {
      {"<form><input name=\"Other\" value=\"no\"><INPUT NAME=\"TransmitXMLToken_Form\" VALUE=\"t1\">"
       "<input name=\"TransmitXMLToken_Form\" value=\"t2\"></form>",
       "t1"},
      {"<form><input type=hidden name=TransmitXMLToken_Form value=plain></form>", "plain"},
      {"<form><select name=\"TransmitXMLToken_Form\" value=\"no\"></select></form>", ""},
      {"<form><input name=\"Other\" value=\"no\"></form>", ""},
      {"<html><body><p>unclosed <input name=", ""},
      {long_page.c_str(), nullptr},  // cut to 511 characters
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.page);
    char token[512] = "stale";
    EXPECT_EQ(sec_man::transmit_token_of_page(c.page, token), 0);
    if (c.token) EXPECT_STREQ(token, c.token);
    else EXPECT_EQ(std::string(token), long_value.substr(0, 511));
  }
}

TEST_F(sec_status_site_test, TransmitTokenThroughTheHeldSession) {
  secman_con_s record = legacy_record("0000123456", "pw#1");
  ASSERT_EQ(sec_man::login(&record), 0) << record.ErrorStatus;
  char token[512] = "stale";
  EXPECT_EQ(sec_man::generate_antiforgery(&record, "10-K", "_A", token), 0);
  EXPECT_STREQ(token, "xmltok-EDGARTransmit10-K_A.htm");
  const std::vector<std::string> lines = secman_filing_site->requests();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[lines.size() - 2].find("pageName=/Transmit/EDGARTransmit.htm"), std::string::npos);
  secman_filing_site->set_scenario("{\"site_mode\": \"no-transmit-token\"}");
  EXPECT_EQ(sec_man::generate_antiforgery(&record, "10-K", "", token), 0);
  EXPECT_STREQ(token, "");
  sec_man::release(&record);
  secman_con_s none{};
  EXPECT_EQ(sec_man::generate_antiforgery(&none, "10-K", "", token), ERROR_CONDITION);
}

int setup_answer = 0;
std::vector<std::string> setup_questions;
int answer_setup_question(const std::string& text, int) {
  setup_questions.push_back(text);
  return setup_answer;
}

class sec_setup_test : public sec_man_sessions_test {
 protected:
  void SetUp() override {
    sec_man_sessions_test::SetUp();
    ASSERT_EQ(sec_man::create(), 0);
    sec_man::qss_set_prompt_function(answer_setup_question);
    setup_questions.clear();
  }
  void TearDown() override {
    sec_man::qss_set_prompt_function(nullptr);
    edgar_prefs::preferences() = qvxedgar_pref_s{};
    sec_man_sessions_test::TearDown();
  }
  static void set(char* field, const char* text) { std::snprintf(field, 32, "%s", text); }
};

TEST_F(sec_setup_test, MissingSettingsByMode) {
  struct setup_case {
    int mode;
    const char *cik, *password, *ccc, *user;
    int ccc_needed, api, answer;
    uint32_t result;
    size_t questions;
  };
  const setup_case cases[] = {
      {0, "0000123456", "pw", "ccc", "", 1, 0, mb::IDYES, 0, 0},           // all there: nothing asked
      {0, "0000123456", "pw", "", "", 1, 0, mb::IDNO, 0x82000000u, 1},     // declined
      {0, "0000123456", "pw", "", "", 1, 0, mb::IDYES, 0x82000003u, 1},    // mode 0 numbers from the CIK
      {0, "", "pw", "", "", 0, 0, mb::IDYES, 0x82000001u, 1},
      {0, "0000123456", "", "", "", 0, 0, mb::IDYES, 0x82000002u, 1},
      {1, "0000123456", "", "", "", 0, 0, mb::IDYES, 0x82000002u, 1},      // the transitional password
      {1, "0000123456", "tp", "", "", 1, 0, mb::IDYES, 0x82000004u, 1},
      {2, "0000123456", "pw", "ccc", "", 1, 0, mb::IDYES, 0x82000001u, 1}, // no user name
      {2, "0000123456", "pw", "ccc", "", 1, 1, mb::IDYES, 0x82000005u, 1}, // no tokens, no login
      {2, "0000123456", "pw", "ccc", "u@example.com", 1, 1, mb::IDYES, 0, 0},
  };
  for (const setup_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " " << c.cik << "/" << c.password << "/" << c.ccc);
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    p = qvxedgar_pref_s{};
    sec_man::set_en_beta_mode(c.mode);
    if (c.mode == 0) {
      set(p.cik, c.cik), set(p.password, c.password), set(p.ccc, c.ccc);
    } else {
      set(p.agent_cik, c.cik), set(p.agent_ccc, c.ccc);
      set(c.mode == 1 ? p.agent_transitional_password : p.en_password, c.password);
      std::snprintf(p.en_username, sizeof p.en_username, "%s", c.user);
    }
    setup_answer = c.answer;
    setup_questions.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sec_man::is_sec_setup(c.ccc_needed, 0, c.api), static_cast<int>(c.result));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(setup_questions.size(), c.questions);
  }
}

TEST_F(sec_setup_test, ValidTokensNeedNoLoginAndExpiredOnesAsk) {
  sec_man::set_en_beta_mode(2);
  qvxedgar_pref_s& p = edgar_prefs::preferences();
  std::snprintf(p.filer_token, sizeof p.filer_token, "a.b.c");
  std::snprintf(p.user_token, sizeof p.user_token, "d.e.f");
  struct token_case {
    const char *filer, *user;
    int answer;
    int result;
    const char* asked;
  };
  const token_case cases[] = {
      {"2099-01-01T00:00:00Z", "2099-01-01T00:00:00Z", mb::IDYES, 0, nullptr},
      {"2001-01-01T00:00:00Z", "2099-01-01T00:00:00Z", mb::IDNO, 0, "|Q||Filer Token is expired. Adjust"},
      {"2099-01-01T00:00:00Z", "2001-01-01T00:00:00-05:00", ERROR_CANCEL, static_cast<int>(0x82000000u),
       "|Q||User Token is expired. Adjust"},
      {"not a date", "2001-01-01T00:00:00Z", mb::IDYES, 0, nullptr},  // cannot be told: go on
  };
  for (const token_case& c : cases) {
    SCOPED_TRACE(c.filer);
    std::snprintf(p.filer_token_expiration, sizeof p.filer_token_expiration, "%s", c.filer);
    std::snprintf(p.user_token_expiration, sizeof p.user_token_expiration, "%s", c.user);
    setup_answer = c.answer;
    setup_questions.clear();
    EXPECT_EQ(sec_man::is_sec_setup(1, 1, 1), c.result);
    ASSERT_EQ(setup_questions.size(), c.asked ? 1u : 0u);
    if (c.asked) EXPECT_EQ(setup_questions[0].rfind(c.asked, 0), 0u) << setup_questions[0];
  }
}

}  // namespace

namespace {

// Hostile or broken replies end the login with the failure path of the
// request, bounded, and leave no session behind.
TEST_F(sec_status_site_test, HostileRepliesFailBounded) {
  struct hostile_case {
    const char* scenario;
    const char* site;  // null: the stand-in
    bool untrusted;    // the stand-in's certificate signed by no CA we trust
  };
  const hostile_case cases[] = {
      {"{\"site_mode\": \"huge\"}", nullptr, false},
      {"{\"site_mode\": \"redirect-loop\"}", nullptr, false},
      {"{}", nullptr, true},
      {"{}", "127.0.0.1:1", false},
      {"{}", "no-such-host.invalid", false},
  };
  for (const hostile_case& c : cases) {
    SCOPED_TRACE(std::string(c.scenario) + (c.site ? c.site : ""));
    sec_man::force_logout();
    http::end_session();
    secman_filing_site->set_scenario(c.scenario);
    if (c.site) std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", c.site);
    if (c.untrusted) internet::set_extra_ca_bundle("");
    const size_t before = secman_filing_site->requests().size();
    secman_con_s record = legacy_record("0000123456", "pw#1");
    const auto start = std::chrono::steady_clock::now();
    const int result = sec_man::login(&record);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(result, 0);
    EXPECT_NE(result, static_cast<int>(0x82000000u));  // the request's own code, not a refusal
    EXPECT_STRNE(record.ErrorStatus, "");
    EXPECT_EQ(std::string(record.ErrorStatus).find("pw#1"), std::string::npos);
    EXPECT_LT(took, std::chrono::seconds(60));
    if (c.untrusted) {
      EXPECT_EQ(secman_filing_site->requests().size(), before);  // nothing reached the site
      stand_in_trust::add(secman_filing_site->folder / "ca.pem");
    }
    EXPECT_EQ(sec_man::testing::session_of(0), "");
    sec_man::release(&record);
    EXPECT_TRUE(sec_man::testing::session_is_free(0));
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s",
                  secman_filing_site->site_end_point("filing").c_str());
  }
}

}  // namespace
