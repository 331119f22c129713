// The sign-in login against the stand-in sites: the filing site's sign-in
// button, the sign-in service's form and one-time code, the active EDGAR
// account and its choice, the account list left behind, the sign-out when
// the user changes, and the option pages' login checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/tests/modal_steps.h"

namespace {

constexpr char SIGN_IN_SECRET[] = "JBSWY3DPEHPK3PXP";
// 2026-03-02 15:04:05 UTC, the moment both sides compute the code for.
constexpr int64_t SIGN_IN_MOMENT = 1772463845;

class sec_sign_in_test : public sec_login_site_test {
 protected:
  void SetUp() override {
    sec_login_site_test::SetUp();
    std::snprintf(saved_en_site, sizeof saved_en_site, "%s", sec_man::en_sec_site);
    std::snprintf(saved_sign_in, sizeof saved_sign_in, "%s", sec_man::login_gov_site);
    std::snprintf(sec_man::en_sec_site, sizeof sec_man::en_sec_site, "%s",
                  secman_filing_site->site_end_point("filing").c_str());
    std::snprintf(sec_man::login_gov_site, sizeof sec_man::login_gov_site, "%s",
                  secman_filing_site->site_end_point("sign-in").c_str());
    at_utc(date_testing::system_time(2026, 3, 2, 15, 4, 5));
    http::end_session();
  }
  void TearDown() override {
    std::snprintf(sec_man::en_sec_site, sizeof sec_man::en_sec_site, "%s", saved_en_site);
    std::snprintf(sec_man::login_gov_site, sizeof sec_man::login_gov_site, "%s", saved_sign_in);
    sec_login_site_test::TearDown();
  }
  static void scenario(const std::string& mode) {
    secman_filing_site->set_scenario("{\"totp_time\": " + std::to_string(SIGN_IN_MOMENT) + ", \"site_mode\": \"" +
                                     mode + "\"}");
  }
  static secman_con_s sign_in_record(const char* cik, const char* secret = SIGN_IN_SECRET) {
    secman_con_s record{};
    record.kind = 2;
    std::snprintf(record.username, sizeof record.username, "filer@example.com");
    std::snprintf(record.password, sizeof record.password, "next#1");
    std::snprintf(record.totp, sizeof record.totp, "%s", secret);
    std::snprintf(record.LoginCIK, sizeof record.LoginCIK, "%s", cik);
    std::snprintf(record.TaskName, sizeof record.TaskName, "Check Login");
    return record;
  }
  static std::string account_list() {
    char base[1024] = {};
    file::get_application_data_path(base, 0);
    std::ifstream in(std::filesystem::path(base) / "EDGAR Next" / "filer@example.com.csv", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string all_requests() {
    std::string text;
    for (const std::string& line : secman_filing_site->requests()) text += line + "\n";
    return text;
  }
  char saved_en_site[128] = {};
  char saved_sign_in[128] = {};
};

TEST_F(sec_sign_in_test, SignsInWithTheOneTimeCodeAndReusesTheSession) {
  scenario("");
  secman_con_s record = sign_in_record("0000123456");
  const size_t before = secman_filing_site->requests().size();
  ASSERT_EQ(sec_man::login(&record), 0) << record.ErrorStatus;
  ASSERT_NE(record.SessionID, nullptr);
  EXPECT_STREQ(record.SessionID, "ID");
  EXPECT_STREQ(record.totp, "");  // neither the secret nor the code stays
  EXPECT_EQ(sec_man::get_en_beta_mode(), 2);
  const std::string sent = all_requests();
  // The stand-in took the code only if it matched its own RFC 6238 code.
  EXPECT_NE(sent.find("/login/two_factor/authenticator"), std::string::npos) << sent;
  EXPECT_NE(sent.find("loginEdgarfiling=Login+with+Login.gov&handler=writepage"), std::string::npos);
  EXPECT_NE(sent.find("&user[email]=filer%40example.com&user[password]=next%231&user[request_id]="),
            std::string::npos);
  EXPECT_EQ(sent.find(SIGN_IN_SECRET), std::string::npos);  // the secret never leaves
  // Each request reached the site it is meant for.
  for (const std::string& line : secman_filing_site->requests()) {
    const bool sign_in_path = line.find("\"path\": \"/login/") != std::string::npos ||
                              line.find("\"path\": \"/\"") != std::string::npos;
    if (sign_in_path) EXPECT_NE(line.find("\"site\": \"sign-in\""), std::string::npos) << line;
    if (line.find("/servlet/") != std::string::npos)
      EXPECT_NE(line.find("\"site\": \"filing\""), std::string::npos) << line;
  }
  EXPECT_EQ(account_list(), "\"0000123456\",\"CIK 0000123456, Stand-In Filer Inc\"");
  sec_man::release(&record);

  const size_t after = secman_filing_site->requests().size();
  EXPECT_GT(after, before);
  secman_con_s again = sign_in_record("0000123456");
  EXPECT_EQ(sec_man::login(&again), 0);
  EXPECT_EQ(secman_filing_site->requests().size(), after);  // reused: nothing sent
  sec_man::release(&again);
}

TEST_F(sec_sign_in_test, RefusalsOfTheSignInPath) {
  struct refusal_case {
    const char* mode;
    const char* cik;
    const char* password;
    int result;
    const char* error;
  };
  const refusal_case cases[] = {
      {"", "0000123456", "wrong", static_cast<int>(0x82000000u), "The username or password is incorrect"},
      {"public-home", "0000123456", "next#1", static_cast<int>(0x82000000u), "Site is no longer accessible"},
      {"long-token", "0000123456", "next#1", static_cast<int>(0x82000000u), "Failed to read anti-forgery token."},
      {"wrong-cik", "0000123456", "next#1", static_cast<int>(0x82000000u),
       "Login successful but active CIK is wrong!"},
      {"", "", "next#1", static_cast<int>(0x82000000u), "Login successful as CIK 0000123456"},
      {"two-accounts", "0000777777", "next#1", static_cast<int>(0x82000000u),
       "Login successful but Filer CIK not in list"},
      {"two-accounts", "", "next#1", static_cast<int>(0x82000000u), "Login successful but no Filer CIK was set"},
      {"two-accounts", "0000654321", "next#1", 0, ""},
      {"account-frame", "0000123456", "next#1", 0, ""},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.cik);
    sec_man::force_logout();
    http::end_session();
    scenario(c.mode);
    secman_con_s record = sign_in_record(c.cik);
    std::snprintf(record.password, sizeof record.password, "%s", c.password);
    EXPECT_EQ(sec_man::login(&record), c.result);
    EXPECT_STREQ(record.ErrorStatus, c.error);
    sec_man::release(&record);
    EXPECT_STREQ(record.totp, "");
    EXPECT_TRUE(sec_man::testing::session_is_free(2));
  }
  // The choice left the whole list behind, one line per account.
  EXPECT_NE(account_list().find("\"0000123456\",\"Stand-In Filer Inc\"\r\n"), std::string::npos) << account_list();
  EXPECT_NE(account_list().find("\"0000654321\",\"Second Filer LLC\"\r\n"), std::string::npos);
  EXPECT_EQ(account_list().find('\t'), std::string::npos);
}

TEST_F(sec_sign_in_test, AnotherUserSignsOutOfTheSignInService) {
  scenario("");
  secman_con_s record = sign_in_record("0000123456");
  ASSERT_EQ(sec_man::login(&record), 0) << record.ErrorStatus;
  sec_man::release(&record);
  const size_t before = secman_filing_site->requests().size();
  secman_con_s other = sign_in_record("0000123456");
  std::snprintf(other.username, sizeof other.username, "other@example.com");
  EXPECT_LT(sec_man::login(&other), 0);  // the stand-in knows one user only
  sec_man::release(&other);
  // The EDGAR session is logged off, then the sign-in service's session
  // is ended with the token of its account page, before the new sign-in.
  const std::vector<std::string> lines = secman_filing_site->requests();
  ASSERT_GT(lines.size(), before + 3);
  EXPECT_NE(lines[before].find("LogoffBtn=Logoff&handler=logout"), std::string::npos) << lines[before];
  EXPECT_NE(lines[before + 1].find("\"path\": \"/account\""), std::string::npos) << lines[before + 1];
  EXPECT_NE(lines[before + 2].find("\"path\": \"/logout\""), std::string::npos) << lines[before + 2];
  EXPECT_NE(lines[before + 2].find("_method=delete&authenticity_token=tok"), std::string::npos);
  EXPECT_NE(lines[before + 3].find("/servlet/auth"), std::string::npos) << lines[before + 3];
}

TEST_F(sec_sign_in_test, AMalformedCikIsRefusedBeforeAnyRequest) {
  const size_t before = secman_filing_site->requests().size();
  secman_con_s record = sign_in_record("12&x=1");
  EXPECT_EQ(sec_man::login(&record), static_cast<int>(0x82000000u));
  EXPECT_EQ(secman_filing_site->requests().size(), before);
  sec_man::release(&record);
}

// A secret that is not Base32 asks the user for the code: the typed code
// is sent, and a cancel at the next question ends the login.
TEST_F(sec_sign_in_test, AnUnusableSecretAsksForTheCode) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  dialog_module::register_window_classes();
  scenario("");
  secman_con_s record = sign_in_record("0000123456", "not base32 !");
  modal_steps::reset();
  modal_steps::driver().steps = {
      {"Enter the secure one-time code",
       [](HWND dialog) {
         win::SetDlgItemTextA(dialog, 201, "000000");
         win::PostMessageA(dialog, win::WM_COMMAND, win::IDOK, 0);
       }},
      {"Enter the secure one-time code",
       [](HWND dialog) { win::PostMessageA(dialog, win::WM_COMMAND, win::IDCANCEL, 0); }},
  };
  const int result = modal_steps::run_queued([&] { return sec_man::login(&record); });
  platform::ui_set_quiet(false);
  EXPECT_EQ(result, static_cast<int>(0x82000000u));
  EXPECT_STREQ(record.totp, "");
  const std::string sent = all_requests();
  EXPECT_NE(sent.find("remember_device=1&code=000000"), std::string::npos) << sent;
  sec_man::release(&record);
}

TEST_F(sec_sign_in_test, LoginChecksOfTheOptionPages) {
  struct check_case {
    bool sign_in;
    const char* user_or_cik;
    const char* password;
    const char* ccc;
    int result;
    const char* said;
  };
  const check_case cases[] = {
      {false, "0000123456", "pw#1", "A1b2#c3d", 0, "|I||Login verified.\n"},  // no password note
      {false, "0000123456", "pw#1", "wrong", static_cast<int>(0x82000000u),
       "Login verification failure. CIK/CCC combination is invalid."},
      {false, "", "pw#1", "A1b2#c3d", static_cast<int>(0x82000000u),
       "Login verification failure. Password and CIK are required."},
      {true, "filer@example.com", "next#1", "A1b2#c3d", 0, "Login verified. Filer permissions cached."},
      {true, "filer@example.com", "", "A1b2#c3d", static_cast<int>(0x82000000u),
       "Login verification failure. Username and Password are required."},
  };
  for (const check_case& c : cases) {
    SCOPED_TRACE(c.user_or_cik);
    sec_man::force_logout();
    http::end_session();
    scenario("");
    sec_man::testing::set_lockout(platform::seam_tick_count_ms());  // the checks ignore it
    ::testing::internal::CaptureStderr();
    const int result = c.sign_in
                           ? sec_man::check_login(c.user_or_cik, c.password, SIGN_IN_SECRET, "0000123456", c.ccc)
                           : sec_man::check_login(c.user_or_cik, c.password, c.ccc, 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(said.find(c.password[0] ? c.password : "\x01"), std::string::npos);  // no secret shown
  }
}

// A check logs in with what it is given, whatever session is open: after
// a good check (or a task's login) of the same CIK and user, a wrong
// password is refused and the good one is verified again through a login
// of its own.
TEST_F(sec_sign_in_test, EveryCheckLogsInWithItsOwnCredentials) {
  struct again_case {
    bool sign_in;
    const char* password;
    int result;
    const char* said;
  };
  const again_case cases[] = {
      {false, "wrong#1", static_cast<int>(0x82000000u), "Failed to obtain sesssion number."},
      {false, "pw#1", 0, "|I||Login verified.\n"},
      {true, "wrong#1", static_cast<int>(0x82000000u), "The username or password is incorrect."},
      {true, "next#1", 0, "Login verified. Filer permissions cached."},
  };
  const auto check = [](bool sign_in, const char* password) {
    return sign_in ? sec_man::check_login("filer@example.com", password, SIGN_IN_SECRET, "0000123456", "A1b2#c3d")
                   : sec_man::check_login("0000123456", password, "A1b2#c3d", 0);
  };
  for (const again_case& c : cases) {
    SCOPED_TRACE(std::string(c.sign_in ? "sign-in " : "legacy ") + c.password);
    sec_man::force_logout();
    http::end_session();
    scenario("");
    ::testing::internal::CaptureStderr();
    const int first = check(c.sign_in, c.sign_in ? "next#1" : "pw#1");
    // A task's session stays open after the check, as a mailbox pass leaves it.
    secman_con_s task = c.sign_in ? sign_in_record("0000123456") : legacy_record("0000123456", "pw#1");
    const int task_login = sec_man::login(&task);
    sec_man::release(&task);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(first, 0);
    ASSERT_EQ(task_login, 0) << task.ErrorStatus;
    const size_t before = secman_filing_site->requests().size();
    ::testing::internal::CaptureStderr();
    const int result = check(c.sign_in, c.password);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // The check's own login went out with the password it was given.
    std::string sent;
    const std::vector<std::string> log = secman_filing_site->requests();
    for (size_t i = before; i < log.size(); ++i) sent += log[i] + "\n";
    std::string encoded = c.password;
    encoded.replace(encoded.find('#'), 1, "%23");
    EXPECT_NE(sent.find((c.sign_in ? "user[password]=" : "Password=") + encoded), std::string::npos) << sent;
    EXPECT_TRUE(sec_man::testing::session_is_free(0));
  }
}

}  // namespace

namespace {

TEST_F(sec_sign_in_test, FeeTableThroughASignInLogin) {
  scenario("");
  const std::filesystem::path target = folder / "feerate-next.htm";
  ::testing::internal::CaptureStderr();
  const int result = sec_man::en_download_frt("filer@example.com", "next#1", SIGN_IN_SECRET, "0000123456",
                                              target.c_str());
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(result, 0) << said;
  std::ifstream in(target, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<th>Form Type</th>"), std::string::npos) << text.str();
  EXPECT_NE(secman_filing_site->requests().back().find("\"site\": \"filing\""), std::string::npos);
  EXPECT_EQ(said.find(SIGN_IN_SECRET), std::string::npos);
}

}  // namespace
