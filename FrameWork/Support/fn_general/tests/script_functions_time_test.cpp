// Time functions: the stopwatch against the tick count, activity modes,
// Sleep's parameters and Yield's messages to the frame window.
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions_time.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "Platform/clock.h"
#include "Platform/message_bus.h"

namespace {

using time_test = functions_test;

// Sets the record's fields for one test and puts them back after it.
struct record_guard {
  dll_control_s saved;
  record_guard() { std::memcpy(&saved, support::app(), sizeof saved); }
  ~record_guard() { std::memcpy(support::app(), &saved, sizeof saved); }
};

std::vector<std::pair<HWND, UINT>> sent;
LRESULT note_message(HWND window, UINT message, WPARAM, LPARAM, bool) {
  sent.emplace_back(window, message);
  return 0;
}

}  // namespace

TEST_F(time_test, ResetElapsedTimeIsTheTickCountAndStartsTheStopwatch) {
  uint64_t before = platform::tick_count_ms();
  ASSERT_EQ(run(&script::reset_elapsed_time), 0);
  uint64_t base = call->result.integer_result;
  EXPECT_GE(base, before);
  EXPECT_LE(base, platform::tick_count_ms());
  start();
  ASSERT_EQ(run(&script::get_elapsed_time), 0);
  EXPECT_LT(call->result.integer_result, 1000);
}

TEST_F(time_test, ElapsedTimeWithoutResetCountsFromTheRunStart) {
  uint64_t now = platform::tick_count_ms();
  ASSERT_GT(now, 5000u);
  s.tick_run_start = now - 5000;
  ASSERT_EQ(run(&script::get_elapsed_time), 0);
  EXPECT_GE(call->result.integer_result, 5000);
  EXPECT_LT(call->result.integer_result, 6000);
}

TEST_F(time_test, TickFunctionsRefuseParametersButStartValuesIgnoreThem) {
  handler refusing[] = {&script::get_tick_count, &script::get_elapsed_time, &script::reset_elapsed_time};
  for (handler h : refusing) {
    start().integer(1);
    EXPECT_EQ(run(h), SP_ERROR_EXTRA);
  }
  record_guard guard;
  support::app()->start_tick = 1234;
  std::strcpy(support::app()->start_time, "2026-01-02T03:04:05Z");
  start().integer(1);
  ASSERT_EQ(run(&script::get_application_start_tick), 0);
  EXPECT_EQ(call->result.integer_result, 1234);
  start().integer(1);
  ASSERT_EQ(run(&script::get_application_start_time), 0);
  EXPECT_EQ(text(), "2026-01-02T03:04:05Z");
  std::strcpy(s.start_time_text, "2026-05-06T07:08:09Z");
  start().astring("x");
  ASSERT_EQ(run(&script::get_script_start_time), 0);
  EXPECT_EQ(text(), "2026-05-06T07:08:09Z");
}

TEST_F(time_test, LastActivityTickByMode) {
  record_guard guard;
  const uint64_t ticks[4] = {400, 900, 100, 700};
  std::memcpy(support::app()->activity_ticks, ticks, sizeof ticks);
  struct row {
    int mode;
    uint64_t tick;
  } rows[] = {{0, 900}, {1, 400}, {2, 900}, {3, 100}, {4, 700}};
  for (const row& r : rows) {
    start().integer(r.mode);
    ASSERT_EQ(run(&script::get_last_activity_tick), 0);
    EXPECT_EQ(static_cast<uint64_t>(call->result.integer_result), r.tick) << r.mode;
  }
  start();
  ASSERT_EQ(run(&script::get_last_activity_tick), 0);
  EXPECT_EQ(call->result.integer_result, 900);
  for (int mode : {5, -1}) {
    s.clear_last_error();
    start().integer(mode);
    ASSERT_EQ(run(&script::get_last_activity_tick), 0);
    EXPECT_EQ(call->result.integer_result, 0);
    EXPECT_EQ(last_error(), 0x87000000u);
    EXPECT_STREQ(s.last_error_text, "Invalid mode");
  }
  start().integer(0).integer(0);
  EXPECT_EQ(run(&script::get_last_activity_tick), SP_ERROR_EXTRA);
}

TEST_F(time_test, SleepParameters) {
  struct row {
    int kind;  // 0 zero, 1 negative, 2 float, 3 missing
    int status;
    const char* text;
  } rows[] = {
      {0, 0, nullptr},
      {1, 0, nullptr},
      {2, SP_ERROR_TYPE, "must be compatible integer (int)"},
      {3, SP_ERROR_MISSING, "expected int value"},
  };
  for (const row& r : rows) {
    start();
    if (r.kind == 0) integer(0);
    if (r.kind == 1) integer(-1);  // must not wait for ever
    if (r.kind == 2) real(1.5);
    EXPECT_EQ(run(&script::sleep), r.status) << r.kind;
    if (r.text) EXPECT_NE(std::string(s.extended_error_text).find(r.text), std::string::npos) << r.kind;
    else EXPECT_EQ(call->result.integer_result, 0);
  }
}

TEST_F(time_test, YieldSendsToTheFrameOnlyWhenThereIsOne) {
  record_guard guard;
  platform::message_handler previous = platform::set_message_handler(note_message);
  sent.clear();
  support::app()->hwFrame = nullptr;
  ASSERT_EQ(run(&script::yield), 0);
  EXPECT_TRUE(sent.empty());

  HWND frame = reinterpret_cast<HWND>(0x1000);
  HWND bar = reinterpret_cast<HWND>(0x2000);
  support::app()->hwFrame = frame;
  support::app()->hwProgress = bar;
  start();
  ASSERT_EQ(run(&script::yield), 0);
  std::vector<std::pair<HWND, UINT>> plain = {{frame, WM_YIELD_FOR_MESSAGES}};
  EXPECT_EQ(sent, plain);

  sent.clear();
  start().integer(1);
  ASSERT_EQ(run(&script::yield), 0);
  std::vector<std::pair<HWND, UINT>> repainted = {{frame, SL_WM_PAINT}, {frame, WM_YIELD_FOR_MESSAGES},
                                                  {bar, SL_WM_PAINT}};
  EXPECT_EQ(sent, repainted);
  platform::set_message_handler(previous);
}
