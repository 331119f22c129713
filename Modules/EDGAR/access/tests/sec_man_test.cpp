// The session manager's token-expiry check: the texts and the answers for
// no expiry, an unreadable one, a passed one and one close to its end.
#include "Modules/EDGAR/access/sec_man.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/access/edgar_preferences.h"

namespace {

// Now plus some days, as ISO text in UTC.
std::string days_from_now(int days) {
  SYSTEMTIME st{};
  date::wapi_get_system_time(&st);
  date::add_days(&st, days);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", st.wYear, st.wMonth, st.wDay, st.wHour,
                st.wMinute, st.wSecond);
  return text;
}

TEST(sec_man_test, TokenExpiry) {
  struct expiry_case {
    std::string expiry;
    int result;
    const char* text_start;
  };
  const expiry_case cases[] = {
      {"", 0, "Filer Token expiration not checked."},
      {"next week", 0, "Filer Token expiration date is invalid."},
      {days_from_now(-1), 4095, "Your Filer Token will expire on "},
      {days_from_now(10), 10, "Your Filer Token will expire on "},
      {days_from_now(200), 0, "Your Filer Token will expire on "},
  };
  for (const expiry_case& c : cases) {
    SCOPED_TRACE(c.expiry);
    char text[256] = {};
    const int result = sec_man::check_expire_api(c.expiry.c_str(), "Filer", text, 30);
    EXPECT_EQ(result, c.result);  // ten days less a moment: nine whole days, plus one
    EXPECT_EQ(std::string(text).rfind(c.text_start, 0), 0u) << text;
  }
}

TEST(sec_man_test, ModeOnlyWithAManager) {
  sec_man::shutdown();
  sec_man::set_en_beta_mode(2);
  EXPECT_EQ(sec_man::get_en_beta_mode(), 0);
  sec_man::create();
  sec_man::set_en_beta_mode(2);
  EXPECT_EQ(sec_man::get_en_beta_mode(), 2);
  sec_man::shutdown();
  EXPECT_FALSE(sec_man::exists());
}

}  // namespace

namespace {

// The settings block as a test fills it, put back afterwards.
class sec_checks_test : public testing::Test {
 protected:
  void SetUp() override {
    saved = prefs();
    prefs() = qvxedgar_pref_s{};
    sec_man::create();
  }
  void TearDown() override {
    sec_man::shutdown();
    prefs() = saved;
  }
  static qvxedgar_pref_s& prefs() { return edgar_prefs::preferences(); }
  template <size_t N>
  static void set(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
  }
  qvxedgar_pref_s saved;
};

TEST_F(sec_checks_test, CredentialsOfEachMode) {
  set(prefs().cik, "0000111111");
  set(prefs().password, "pw");
  set(prefs().agent_cik, "0000222222");
  set(prefs().agent_transitional_password, "tp");
  set(prefs().en_username, "agent@example.com");
  set(prefs().en_password, "np");
  struct credential_case {
    int mode, ccc_needed, answer;
  };
  const credential_case cases[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 1}, {1, 1, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const credential_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.ccc_needed));
    sec_man::set_en_beta_mode(c.mode);
    EXPECT_EQ(sec_man::has_credentials(c.ccc_needed), c.answer);
  }
  set(prefs().agent_ccc, "ab#12345");
  sec_man::set_en_beta_mode(2);
  EXPECT_EQ(sec_man::has_credentials(1), 1);
  char cik[32];
  sec_man::get_filer_cik(cik);
  EXPECT_STREQ(cik, "0000222222");
  sec_man::set_en_beta_mode(0);
  sec_man::get_filer_cik(cik);
  EXPECT_STREQ(cik, "0000111111");
  EXPECT_EQ(sec_man::is_cik_setup(1), 0);
  set(prefs().cik, "");
  EXPECT_EQ(sec_man::is_cik_setup(1), static_cast<int>(0x82000003u));
}

TEST_F(sec_checks_test, ApiTokenExpiry) {
  struct expiry_case {
    int mode;
    const char *filer, *filer_expiry, *user, *user_expiry;
    int user_needed, answer;
    const char* text;
  };
  const std::string past = days_from_now(-2), future = days_from_now(20);
  const expiry_case cases[] = {
      {0, "f", future.c_str(), "u", future.c_str(), 1, 7, "EDGAR Next not enabled."},
      {2, "", future.c_str(), "u", future.c_str(), 0, 7, "No Filer Token."},
      {2, "f", future.c_str(), "", "", 1, 7, "No User Token."},
      {2, "f", "", "u", future.c_str(), 1, 7, "No expiration date set for Filer Token."},
      {2, "f", future.c_str(), "u", "", 1, 7, "No expiration date set for User Token."},
      {2, "f", "soon", "u", future.c_str(), 1, 7, "Filer Token expiration date is invalid."},
      {2, "f", past.c_str(), "u", future.c_str(), 0, 1, "Filer Token is expired."},
      {2, "f", future.c_str(), "", "", 0, 0, ""},
      {1, "f", future.c_str(), "u", "later", 1, 7, "User Token expiration date is invalid."},
      {2, "f", future.c_str(), "u", past.c_str(), 1, 1, "User Token is expired."},
      {2, "f", future.c_str(), "u", future.c_str(), 1, 0, ""},
  };
  for (const expiry_case& c : cases) {
    SCOPED_TRACE(c.text);
    sec_man::set_en_beta_mode(c.mode);
    set(prefs().filer_token, c.filer);
    set(prefs().filer_token_expiration, c.filer_expiry);
    set(prefs().user_token, c.user);
    set(prefs().user_token_expiration, c.user_expiry);
    char text[256] = "stale";
    EXPECT_EQ(sec_man::is_api_expired(c.user_needed, text, 7), c.answer);
    EXPECT_STREQ(text, c.text);
  }
  sec_man::set_en_beta_mode(2);
  EXPECT_EQ(sec_man::has_api_tokens(1), 1);
  set(prefs().user_token, "");
  EXPECT_EQ(sec_man::has_api_tokens(1), 0);
  EXPECT_EQ(sec_man::has_api_tokens(0), 1);
  sec_man::set_en_beta_mode(0);
  EXPECT_EQ(sec_man::has_api_tokens(0), 0);
}

TEST(sec_man_test, TokenExpiryDaysAgainstTheLimit) {
  // 3 days left (less a moment: 2 whole days) under the limit 6: 2 + 1.
  char text[256];
  EXPECT_EQ(sec_man::check_expire_api(days_from_now(3).c_str(), "User", text, 6), 3);
  EXPECT_EQ(sec_man::check_expire_api(days_from_now(10).c_str(), "User", text, 6), 0);
  // The date as the user reads it.
  EXPECT_EQ(sec_man::check_expire_api("2031-07-04T18:05:09Z", "Filer", text, 6), 0);
  const std::string said = text;
  EXPECT_NE(said.find("Your Filer Token will expire on July 4, 2031 "), std::string::npos) << said;
  EXPECT_TRUE(said.size() > 3 && (said.compare(said.size() - 2, 2, "AM") == 0 ||
                                   said.compare(said.size() - 2, 2, "PM") == 0))
      << said;
}

}  // namespace
