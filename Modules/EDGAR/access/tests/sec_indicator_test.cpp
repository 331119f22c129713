// The logout thread's connection indicator: its picture by the sessions'
// state, its tip and right-hand text by the mode, and the status bar's
// slot it drives when the frame has a bar.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Support/core/app_record.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"

namespace {

class sec_indicator_test : public sec_man_sessions_test {
 protected:
  void SetUp() override {
    sec_man_sessions_test::SetUp();
    edgar_prefs::preferences() = qvxedgar_pref_s{};
    ASSERT_EQ(sec_man::create(), 0);
    sec_man::testing::hold_logout_thread(0);
  }
  void TearDown() override {
    support::app()->status_bar = nullptr;
    edgar_prefs::preferences() = qvxedgar_pref_s{};
    sec_man_sessions_test::TearDown();
  }
};

TEST_F(sec_indicator_test, PictureTipAndRightTextFollowTheSessions) {
  qvxedgar_pref_s& p = edgar_prefs::preferences();
  std::snprintf(p.cik, sizeof p.cik, "0000111111");
  std::snprintf(p.agent_cik, sizeof p.agent_cik, "0000222222");
  std::snprintf(p.en_username, sizeof p.en_username, "filer@example.com");
  // Mode 0, nothing open.
  sec_man::set_en_beta_mode(0);
  EXPECT_EQ(sec_man::testing::logout_pass(),
            "<B>SEC Web Manager</B>\r\rOnline Forms: Disconnected\rEDGAR: Disconnected");
  EXPECT_EQ(sec_man::testing::indicator_picture(), 0);
  EXPECT_EQ(sec_man::testing::indicator_text(), "CIK: 0000111111");

  sec_man::set_en_beta_mode(1);
  sec_man::testing::release_session_at(0, platform::seam_tick_count_ms());
  sec_man::testing::open_session(0, "S1", "", "0000222222");
  sec_man::testing::release_session_at(0, platform::seam_tick_count_ms());
  sec_man::testing::logout_pass();
  EXPECT_EQ(sec_man::testing::indicator_picture(), 1);
  EXPECT_EQ(sec_man::testing::indicator_text(), "CIK: 0000222222");

  // A task holds the filing session on its own thread.
  sec_man::set_en_beta_mode(2);
  sec_man::testing::open_session(0, "S1", "", "0000222222");
  std::atomic<int> held{0}, done{0};
  std::thread task([&] {
    secman_con_s record{};
    std::snprintf(record.TaskName, sizeof record.TaskName, "Get Mail");
    sec_man::testing::borrow_session(0, &record);
    held = 1;
    while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sec_man::release(&record);
  });
  while (!held.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string tip = sec_man::testing::logout_pass();
  EXPECT_NE(tip.find("EDGAR: Connected as 0000222222. In Use (Get Mail)"), std::string::npos) << tip;
  EXPECT_EQ(sec_man::testing::indicator_picture(), 2);
  EXPECT_EQ(sec_man::testing::indicator_text(), "User: filer@example.com");
  std::snprintf(p.token_user, sizeof p.token_user, "Filing Desk");
  sec_man::testing::logout_pass();
  EXPECT_EQ(sec_man::testing::indicator_text(), "User: Filing Desk");
  done = 1;
  task.join();

  p.token_user[0] = 0;
  p.en_username[0] = 0;
  sec_man::testing::logout_pass();
  EXPECT_EQ(sec_man::testing::indicator_text(), "");
}

// With a status bar the pass starts slot 2 on the library's three
// pictures and stops it on the one of the state.
TEST_F(sec_indicator_test, DrivesTheStatusBarSlot) {
  status_bar& bar = status_bar::bar();
  support::app()->status_bar = &bar;
  sec_man::set_en_beta_mode(0);
  sec_man::testing::open_session(1, "S2", "", "0000333333");
  sec_man::testing::release_session_at(1, platform::seam_tick_count_ms());
  sec_man::testing::logout_pass();
  EXPECT_EQ(bar.tickler_running(2), 1);
  EXPECT_EQ(bar.tickler_frame(2), 1);  // only there when the pictures were loaded
  sec_man::force_logout();
  sec_man::testing::logout_pass();
  EXPECT_EQ(bar.tickler_frame(2), 0);
  bar.stop_tickler(2);
}

}  // namespace
