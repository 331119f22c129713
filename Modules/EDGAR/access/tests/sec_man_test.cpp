// The session manager's token-expiry check: the texts and the answers for
// no expiry, an unreadable one, a passed one and one close to its end.
#include "Modules/EDGAR/access/sec_man.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"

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
