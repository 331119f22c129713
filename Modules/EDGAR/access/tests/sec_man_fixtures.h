// The fixtures of the session manager's tests: a scratch settings file,
// the clock fixed where an answer depends on the date, the filing site
// pointed at nothing, or at the stand-in EDGAR sites.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/http.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/edgar_stand_in.h"
#include "Platform/clock_seam.h"

namespace {

// Gives the session manager's tests a scratch settings file, a date they can set and, level by
// level, a filing site that refuses connections or one that answers. Each derived fixture runs its
// base's set-up before it changes the filing host, and the login fixtures put the host back before
// the base tears down. The poll count, the fixed time and the answering site live outside the
// fixtures, because the plain functions handed to the manager have no fixture to reach.
std::atomic<int> secman_stop_polls{0};
// Counts the stop polls, each 20 ms of real time.
void count_secman_stop_poll(uint32_t) {
  ++secman_stop_polls;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

SYSTEMTIME secman_fixed_utc{};
void secman_fixed_clock(SYSTEMTIME* utc) { *utc = secman_fixed_utc; }

class sec_man_sessions_test : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's settings.
    folder = std::filesystem::temp_directory_path() / ("sec_man_sessions_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    settings_file = folder / "application.ini";
    saved_ini = support::app()->ini_name;
    support::set_record_text(support::app()->ini_name, settings_file.string());
    write_settings("");
    // create() leaves a running manager as it is, so one left over from an earlier test has to end
    // here.
    sec_man::shutdown();
    secman_stop_polls = 0;
  }
  void TearDown() override {
    sec_man::testing::set_stop_wait(nullptr);
    sec_man::testing::set_status_pass_pause(nullptr);
    // The hooks are cleared first, so that this stop does not run a test's own functions.
    sec_man::shutdown();
    sec_man::qss_set_clock_function(nullptr);
    support::app()->dev_flag = 0;
    support::app()->ebf_flag = 0;
    int mode = 0;
    write_settings("");
    // With empty settings and both flags at 0 this works the hosts out again, so an override does
    // not reach the next test. It must come before the old settings path returns.
    sec_man::testing::choose_sites(&mode);
    support::set_record_text(support::app()->ini_name, saved_ini);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  void write_settings(const std::string& text) const { std::ofstream(settings_file, std::ios::binary) << text; }
  static void at_utc(const SYSTEMTIME& utc) {
    secman_fixed_utc = utc;
    sec_man::qss_set_clock_function(secman_fixed_clock);
  }

  std::filesystem::path folder;
  std::filesystem::path settings_file;
  std::string saved_ini;
};

class sec_login_test : public sec_man_sessions_test {
 protected:
  void SetUp() override {
    sec_man_sessions_test::SetUp();
    ASSERT_EQ(sec_man::create(), 0);
    sec_man::set_en_beta_mode(0);
    std::snprintf(saved_site, sizeof saved_site, "%s", sec_man::sec_site);
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "127.0.0.1:1");  // nothing listens there
  }
  void TearDown() override {
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", saved_site);
    sec_man_sessions_test::TearDown();
  }
  static secman_con_s legacy_record(const char* cik, const char* password) {
    secman_con_s record{};
    record.kind = 0;
    std::snprintf(record.LoginCIK, sizeof record.LoginCIK, "%s", cik);
    std::snprintf(record.edgar_password, sizeof record.edgar_password, "%s", password);
    std::snprintf(record.TaskName, sizeof record.TaskName, "Check Login");
    return record;
  }
  char saved_site[128] = {};
};

// Made by the first test that needs it and kept for the later ones, so its list of requests grows
// from test to test.
edgar_stand_in* secman_filing_site = nullptr;

class sec_login_site_test : public sec_login_test {
 protected:
  void SetUp() override {
    if (!secman_filing_site) secman_filing_site = new edgar_stand_in();
    ASSERT_TRUE(secman_filing_site->ready()) << "the EDGAR stand-in did not start";
    secman_filing_site->trust();
    sec_login_test::SetUp();
    // Must follow the base set-up, which saves the real host and then writes the unreachable one.
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", secman_filing_site->site_end_point("filing").c_str());
    secman_filing_site->set_scenario("{}");
  }
  // Counts since the site started; compare two readings to get the logins of one test.
  static size_t logins_sent() {
    size_t n = 0;
    for (const std::string& line : secman_filing_site->requests())
      if (line.find("handler=login") != std::string::npos) ++n;
    return n;
  }
};

}  // namespace
