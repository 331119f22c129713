// The progress object: validity by registry, the bar's rules, phases, the
// template choice, the application record's progress and the ways to cancel.
#include "FrameWork/Support/ui/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/key_state.h"

namespace {

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = *support::app();
    support::app()->a_pd = nullptr;
    support::app()->hwProgress = nullptr;
  }
  void TearDown() override {
    platform::release_all_keys();
    *support::app() = saved;
  }
  dll_control_s saved;
};

}  // namespace

TEST_F(Progress, ValidOnlyForLiveObjects) {
  EXPECT_EQ(progress::is_valid_class(nullptr), 0);
  progress object;
  EXPECT_EQ(progress::is_valid_class(&object), 1);
  alignas(progress) char other[sizeof(progress)] = {};
  EXPECT_EQ(progress::is_valid_class(reinterpret_cast<const progress*>(other)), 0);
}

TEST_F(Progress, UpdateRules) {
  progress bar;
  struct row {
    int sent, percent;
  } rows[] = {{40, 40}, {0, 40}, {-1, 41}, {-5, 46}, {150, 100}, {-3, 100}, {7, 7}};
  for (const row& r : rows) {
    EXPECT_EQ(bar.update(r.sent), 0);
    EXPECT_EQ(bar.percent(), r.percent) << r.sent;
  }
  bar.set_number_of_phases(4);
  bar.set_phase(2);
  bar.update(50);
  EXPECT_EQ(bar.bar_position(), 62);
  bar.set_phase(-1);
  EXPECT_EQ(bar.phase(), 3);
  bar.set_phase(-1);  // no phase past the last
  EXPECT_EQ(bar.phase(), 3);
  bar.update(100);
  EXPECT_EQ(bar.bar_position(), 100);
}

TEST_F(Progress, TemplateByFlags) {
  struct row {
    uint32_t flags;
    const char* name;
  } rows[] = {{0x100, "PROGRESS02DLG"}, {0x120, "PROGRESS04DLG"}, {0x000, "PROGRESS01DLG"},
              {0x500, "PROGRESS06DLG"}, {0x520, "PROGRESS06DLG"}};
  for (const row& r : rows) {
    progress bar;
    bar.set_flags(r.flags);
    EXPECT_EQ(bar.template_name(), r.name) << r.flags;
  }
}

TEST_F(Progress, CreateRecordsTheApplicationsProgress) {
  dll_control_s* app = support::app();
  {
    progress first;
    EXPECT_EQ(first.create("One", 0, nullptr, nullptr), 0);
    EXPECT_TRUE(first.shown());
    EXPECT_EQ(app->a_pd, &first);
    EXPECT_EQ(app->hwProgress, first.window());
    progress second;
    EXPECT_EQ(second.create("Two", 0, nullptr, nullptr), ERROR_EOD);
    EXPECT_EQ(app->a_pd, &first);
  }
  EXPECT_EQ(app->a_pd, nullptr);
  EXPECT_EQ(app->hwProgress, nullptr);
  progress later;
  EXPECT_EQ(later.create(std::string(300, 'c').c_str(), 60000, nullptr, nullptr), 0);
  EXPECT_EQ(later.caption().size(), 255u);
  later.set_message("status");
  later.update(10);
  EXPECT_FALSE(later.shown());  // the delay has not passed
}

TEST_F(Progress, CancelIsReportedOnEveryLaterUpdate) {
  progress bar;
  bar.cancel();
  EXPECT_EQ(bar.update(10), ERROR_CANCEL);
  EXPECT_EQ(bar.update(0), ERROR_CANCEL);
  bar.disable_cancel();  // too late: the cancel was reported
  EXPECT_EQ(bar.update(20), ERROR_CANCEL);

  progress quiet;
  quiet.cancel();
  quiet.disable_cancel();  // not yet reported: dropped
  EXPECT_EQ(quiet.update(10), 0);
  quiet.cancel();
  EXPECT_EQ(quiet.update(10), 0);
}

TEST_F(Progress, EscapeHeldDownCancels) {
  progress bar;
  platform::set_key_down(0x1B, true);
  EXPECT_EQ(bar.update(1), 0);  // pressed just now
  std::this_thread::sleep_for(std::chrono::milliseconds(progress::ESCAPE_HOLD_MS + 20));
  EXPECT_EQ(bar.update(2), ERROR_CANCEL);
  platform::set_key_down(0x1B, false);
  EXPECT_EQ(bar.update(3), ERROR_CANCEL);
}
