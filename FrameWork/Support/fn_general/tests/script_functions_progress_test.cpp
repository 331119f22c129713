// Progress window functions: one progress per script, the not-open failure,
// percentages sent only when they change, cancel, status lines, and the
// application's progress taken over without being destroyed.
#include <cstdlib>
#include <memory>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"

namespace {

class progress_test : public functions_test {
 public:
  dll_control_s saved;
  progress_test() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // progress windows open offscreen
    saved = *support::app();
    support::app()->a_pd = nullptr;
    support::app()->hwProgress = nullptr;
  }
  ~progress_test() override {
    s.progress_release();
    *support::app() = saved;
  }
  progress* shown() { return static_cast<progress*>(s.progress_state.object); }
  uint32_t call_code(handler h) {
    EXPECT_EQ(run(h), 0);
    return code();
  }
};

TEST_F(progress_test, OpenOnceCloseOnce) {
  EXPECT_EQ(call_code(&script::is_progress_open), 0u);
  start().astring("Working").integer(0);
  EXPECT_EQ(call_code(&script::progress_open), 0u);
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->caption(), "Working");
  EXPECT_EQ(shown()->template_name(), "Progress02Dlg");
  start();
  EXPECT_EQ(call_code(&script::progress_open), 0xFFFFFFFFu);
  start();
  EXPECT_EQ(call_code(&script::is_progress_open), 1u);
  start();
  EXPECT_EQ(call_code(&script::is_application_progress_open), 1u);
  start();
  EXPECT_EQ(call_code(&script::progress_close), 0u);
  EXPECT_EQ(support::app()->hwProgress, nullptr);
  start();
  EXPECT_EQ(call_code(&script::is_progress_open), 0u);
  start();
  EXPECT_EQ(call_code(&script::progress_close), 0xFFFFFFFFu);
  EXPECT_EQ(last_error(), 0x80000000u);
  EXPECT_STREQ(s.last_error_text, "Progress not open or invalid");
}

TEST_F(progress_test, OpenParameters) {
  start();
  EXPECT_EQ(call_code(&script::progress_open), 0u);
  EXPECT_EQ(shown()->caption(), "Script Progress");
  EXPECT_FALSE(shown()->shown());  // the default delay has not passed
  s.progress_release();
  start().integer(5);
  EXPECT_EQ(run(&script::progress_open), SP_ERROR_TYPE);
  EXPECT_NE(std::string(s.extended_error_text).find("must be compatible ANSI string"), std::string::npos);
  start().astring(std::string(256, 'c'));
  EXPECT_EQ(run(&script::progress_open), SP_ERROR_TOO_LONG);
  start().astring("c").integer(0).integer(0x120).integer(1);
  EXPECT_EQ(run(&script::progress_open), SP_ERROR_EXTRA);
  start().astring("c").integer(0).integer(0x120);
  EXPECT_EQ(call_code(&script::progress_open), 0u);
  EXPECT_EQ(shown()->template_name(), "Progress04Dlg");
}

TEST_F(progress_test, ApplicationProgressOnScreenRefusesAnOpen) {
  progress application;
  ASSERT_EQ(application.create("App", 0, nullptr, nullptr), 0);
  s.last_error_code = 0x1234;
  EXPECT_EQ(call_code(&script::progress_open), 2u);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_EQ(last_error(), 0x1234u);
}

TEST_F(progress_test, EveryOperationRefusesWithoutAProgress) {
  struct row {
    handler function;
    bool with_text;
  } rows[] = {
      {&script::progress_set_caption, true}, {&script::progress_set_status, true},
      {&script::progress_set_phase, false},  {&script::progress_set_phase_count, false},
      {&script::progress_update, false},     {&script::progress_disable_cancel, false},
  };
  for (const row& r : rows) {
    s.clear_last_error();
    start();
    if (r.with_text) astring("text");
    EXPECT_EQ(call_code(r.function), 0xFFFFFFFFu);
    EXPECT_EQ(last_error(), 0x80000000u);
  }
  start();
  ASSERT_EQ(run(&script::progress_get_handle), 0);
  EXPECT_EQ(handle_result(), nullptr);
}

TEST_F(progress_test, UpdateSendsChangedPercentages) {
  start().astring("W").integer(0);
  call_code(&script::progress_open);
  struct row {
    int64_t value, total;  // -2: not given
    int percent, updates;
  } rows[] = {
      {-2, -2, 0, 1},    // right after the open (-1): a step of one
      {50, 200, 25, 2},  // 25 percent
      {50, 200, 25, 2},  // the same again: the progress is not called
      {150, 100, 100, 3},
      {-1, -2, 100, 4},  // the last percentage again
      {0, 10, 100, 5},   // 0 is always sent, and changes nothing
  };
  for (const row& r : rows) {
    start();
    if (r.value != -2) integer(r.value);
    if (r.total != -2) integer(r.total);
    EXPECT_EQ(call_code(&script::progress_update), 0u);
    EXPECT_EQ(shown()->percent(), r.percent) << r.value << "/" << r.total;
    EXPECT_EQ(shown()->updates(), r.updates) << r.value << "/" << r.total;
  }
  shown()->cancel();
  s.clear_last_error();
  for (int value : {10, 20}) {
    start().integer(value);
    EXPECT_EQ(call_code(&script::progress_update), 0x82000000u);
  }
  EXPECT_EQ(last_error(), 0u);
}

TEST_F(progress_test, StatusLinesCaptionAndPhases) {
  start().astring("W").integer(0);
  call_code(&script::progress_open);
  start().astring("Step %d of %d").integer(1).integer(3);
  EXPECT_EQ(call_code(&script::progress_set_status), 0u);
  start().integer(2).astring("100% plain");
  EXPECT_EQ(call_code(&script::progress_set_status), 0u);
  EXPECT_EQ(shown()->message(), "Step 1 of 3");
  EXPECT_EQ(shown()->submessage(), "100% plain");
  start().integer(2);
  EXPECT_EQ(run(&script::progress_set_status), SP_ERROR_MISSING);
  start().astring("Other");
  EXPECT_EQ(call_code(&script::progress_set_caption), 0u);
  EXPECT_EQ(shown()->caption(), "Other");
  start().integer(3);
  EXPECT_EQ(call_code(&script::progress_set_phase_count), 0u);
  start();
  EXPECT_EQ(call_code(&script::progress_set_phase), 0u);
  EXPECT_EQ(shown()->phase(), 1);
  start().integer(0);
  call_code(&script::progress_set_phase);
  EXPECT_EQ(shown()->phase(), 0);
  start();
  EXPECT_EQ(run(&script::progress_set_phase_count), SP_ERROR_MISSING);
  start();
  EXPECT_EQ(call_code(&script::progress_disable_cancel), 0u);
  EXPECT_TRUE(shown()->cancel_disabled());
  start();
  ASSERT_EQ(run(&script::progress_get_handle), 0);
  EXPECT_EQ(handle_result(), shown());
}

TEST_F(progress_test, AttachedProgressIsOnlyLetGo) {
  EXPECT_EQ(call_code(&script::attach_application_progress), 0x80000001u);
  EXPECT_EQ(last_error(), 0x80000001u);
  auto application = std::make_unique<progress>();
  ASSERT_EQ(application->create("App", 0, nullptr, nullptr), 0);
  start();
  EXPECT_EQ(call_code(&script::attach_application_progress), 0u);
  EXPECT_EQ(shown(), application.get());
  EXPECT_TRUE(s.run_flags & script::RF_APPLICATION_PROGRESS);
  start();
  EXPECT_EQ(call_code(&script::attach_application_progress), 0x80000002u);
  start();
  EXPECT_EQ(call_code(&script::progress_close), 0u);
  EXPECT_FALSE(s.run_flags & script::RF_APPLICATION_PROGRESS);
  EXPECT_EQ(progress::is_valid_class(application.get()), 1);
  EXPECT_EQ(support::app()->hwProgress, application->window());
  // A record pointing at no live progress is cleared.
  alignas(progress) static char stale[sizeof(progress)];
  support::app()->a_pd = stale;
  start();
  EXPECT_EQ(call_code(&script::attach_application_progress), 0x80000001u);
  EXPECT_EQ(support::app()->a_pd, nullptr);
}

TEST_F(progress_test, ScriptDestructionClosesItsOwnProgress) {
  {
    script other;
    sp_call_s record{};
    ASSERT_EQ(other.progress_open(&record), 0);
    EXPECT_NE(support::app()->a_pd, nullptr);  // its window waits for the delay
  }
  EXPECT_EQ(support::app()->hwProgress, nullptr);
  EXPECT_EQ(support::app()->a_pd, nullptr);
}

}  // namespace
