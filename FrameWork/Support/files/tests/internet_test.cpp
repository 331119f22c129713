// The internet session's agent strings and the address helpers.
#include "FrameWork/Support/files/internet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/internet_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/accounts.h"

namespace {

TEST(InternetAddress, StringToIp) {
  struct {
    const char* text;
    int result;
    uint32_t value;
  } cases[] = {
      {"192.168.1.20", 0, 0xC0A80114u},
      {"1.2.3.4.", 0, 0x01020304u},
      {"1.2.3", ERROR_SYNTAX, 0},
      {"1.256.3.4", ERROR_SYNTAX | 5, 0},
      {"1.2.3.1000", ERROR_SYNTAX | 10, 0},
      {"", ERROR_SYNTAX, 0},
      {"-1.2.3.4", ERROR_SYNTAX | 2, 0},
      {"1..3.4", ERROR_SYNTAX | 2, 0},
      {"1.2.3.4.5", ERROR_SYNTAX, 0},
      {"a.b.c.d", ERROR_SYNTAX | 1, 0},
  };
  for (const auto& c : cases) {
    uint32_t value = 77;
    EXPECT_EQ(internet::string_to_ip(c.text, &value), c.result) << c.text;
    if (c.result == 0) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  uint32_t value = 0;
  EXPECT_EQ(internet::string_to_ip(nullptr, &value), ERROR_SYNTAX);
}

TEST(InternetAddress, IpToStringRoundTrip) {
  char text[16];
  EXPECT_EQ(internet::ip_to_string(0xC0A80114u, text), 0);
  EXPECT_STREQ(text, "192.168.1.20");
  EXPECT_EQ(internet::ip_to_string(0xFFFFFFFFu, text), 0);
  EXPECT_STREQ(text, "255.255.255.255");
}

TEST(InternetAddress, ResolveHostName) {
  uint32_t address = 1;
  EXPECT_EQ(internet::resolve_host_name("127.0.0.1", &address), 0);
  EXPECT_EQ(address, 0x7F000001u);
  address = 1;
  int result = internet::resolve_host_name("no-such-host.invalid", &address);
  EXPECT_EQ(result & 0xFF000000, ERROR_WINDOWS_API & 0xFF000000);
  EXPECT_EQ(address, 0u);
}

TEST(InternetAddress, MacAddress) {
  char text[32] = "x";
  EXPECT_EQ(internet::get_mac_address(10, text), ERROR_EOD);
  EXPECT_STREQ(text, "");
  int result = internet::get_mac_address(0, text);
  if (result >= 0) {
    EXPECT_EQ(result, 23);
    EXPECT_EQ(std::strlen(text), 23u);
    EXPECT_EQ(text[2], '-');
  } else {
    EXPECT_EQ(result, ERROR_EOD);  // a machine without adapters
  }
}

// The session with the record's identity swapped in for each case.
class InternetSession : public ::testing::Test {
 protected:
  void SetUp() override {
    internet::close_internet();
    app = support::app();
    saved_major = app->win_major;
    std::memcpy(saved_oem, app->app_oem, sizeof saved_oem);
    saved_app_major = app->app_major;
    saved_app_minor = app->app_minor;
    saved_platform = internet::detail::platform_code;
    std::strcpy(app->app_oem, "Cadrel");
    app->app_major = 2;
    app->app_minor = 5;
  }
  void TearDown() override {
    internet::close_internet();
    app->win_major = saved_major;
    std::memcpy(app->app_oem, saved_oem, sizeof saved_oem);
    app->app_major = saved_app_major;
    app->app_minor = saved_app_minor;
    internet::detail::platform_code = saved_platform;
    internet::IEuseragent = 0;
  }
  dll_control_s* app = nullptr;
  uint8_t saved_major = 0, saved_app_major = 0, saved_app_minor = 0;
  char saved_oem[256];
  const char* saved_platform = nullptr;
};

TEST_F(InternetSession, AgentsByVersionAndPlatform) {
  struct {
    uint8_t win_major;
    const char* platform;
    const char* agent;
    const char* masquerade;
  } cases[] = {
      {13, "x64", "Mozilla/5.0 (compatible; Cadrel 2.5; Windows NT 10.0; Win64; x64)",
       "Mozilla/5.0 (Windows NT 10.0; Win64; x64; Trident/7.0; rv:11.0) like Gecko"},
      {14, "x86", "Mozilla/5.0 (compatible; Cadrel 2.5; Windows NT 10.0; WOW64)",
       "Mozilla/5.0 (Windows NT 10.0; WOW64; Trident/7.0; rv:11.0) like Gecko"},
      {8, "x64", "Mozilla/5.0 (compatible; Cadrel 2.5; Windows NT 5.1; Win64; x64)",
       "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)"},
      {3, "x64", "Mozilla/5.0 (compatible; Cadrel 2.5; Windows NT; Win64; x64)",
       "Mozilla/4.0 (compatible; MSIE 5.01; Windows NT)"},
  };
  for (const auto& c : cases) {
    internet::close_internet();
    app->win_major = c.win_major;
    internet::detail::platform_code = c.platform;
    ASSERT_EQ(internet::open_internet(), 0);
    EXPECT_STREQ(internet::agent_string, c.agent) << int(c.win_major);
    EXPECT_STREQ(internet::default_agent_string, c.agent);
    EXPECT_STREQ(internet::masquerade_string, c.masquerade);
  }
}

TEST_F(InternetSession, AgentsOfAHostThatIsNoWindowsGenerationNameTheRunningSystem) {
  std::string system, machine;
  ASSERT_TRUE(platform::kernel_release(&system, nullptr, &machine));
  app->win_major = 0;
  ASSERT_EQ(internet::open_internet(), 0);
  std::string named = system + " " + machine;
  EXPECT_EQ(std::string(internet::default_agent_string), "Mozilla/5.0 (compatible; Cadrel 2.5; " + named + ")");
  EXPECT_STREQ(internet::agent_string, internet::default_agent_string);
  EXPECT_NE(std::string(internet::masquerade_string).find("(X11; " + named + ";"), std::string::npos);
}

TEST_F(InternetSession, MasqueradeChosenAndSecondOpenKeepsAgent) {
  app->win_major = 12;
  internet::IEuseragent = 1;
  ASSERT_EQ(internet::open_internet(), 0);
  EXPECT_STREQ(internet::agent_string, "Mozilla/5.0 (Windows NT 6.3; Trident/7.0; rv:11.0) like Gecko");
  ASSERT_EQ(internet::set_agent_string("Changed/1.0"), 0);
  EXPECT_EQ(internet::open_internet(), 0);
  EXPECT_STREQ(internet::agent_string, "Changed/1.0");
}

TEST_F(InternetSession, SetAgentNeedsSessionAndIsBounded) {
  EXPECT_EQ(internet::set_agent_string("x"), ERROR_CONDITION);
  ASSERT_EQ(internet::open_internet(), 0);
  std::string longer(400, 'a');
  EXPECT_EQ(internet::set_agent_string(longer.c_str()), 0);
  EXPECT_EQ(std::strlen(internet::agent_string), 255u);
  EXPECT_EQ(internet::set_agent_string(nullptr), 0);
  EXPECT_STREQ(internet::agent_string, "");
}

TEST(InternetError, Texts) {
  char text[256];
  internet::set_last_response_info("220 welcome\r\n550 No such file or directory.\r\n");
  EXPECT_EQ(internet::translate_internet_error(ERROR_WINDOWS_API | 12003, text), 0);
  EXPECT_STREQ(text, "550 No such file or directory.");
  std::string line(400, 'z');
  internet::set_last_response_info(line.c_str());
  internet::translate_internet_error(12003, text);
  EXPECT_EQ(std::strlen(text), 246u);
  EXPECT_EQ(std::string(text).substr(243), "...");
  internet::translate_internet_error(ERROR_FILE | ERROR_CT_WINDOWS | 12029, text);
  EXPECT_NE(text[0], 0);
}

}  // namespace
