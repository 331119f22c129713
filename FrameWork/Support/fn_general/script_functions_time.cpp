// Time functions of the scripts: system, application and activity ticks,
// start times, the elapsed-time stopwatch, Sleep and Yield.
#include <chrono>
#include <thread>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_general/script_functions_time.h"
#include "Platform/clock.h"
#include "Platform/message_bus.h"

namespace {

// Activity modes of GetLastActivityTick: 0 the latest, 1 to 4 one source.
constexpr int ACTIVITY_SOURCES = 4;

}  // namespace

// Takes no parameter: an extra one fails the call before a result is set. The value comes from the
// same clock as the stopwatch, so a script may subtract what reset_elapsed_time returned from it.
int script::get_tick_count(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, platform::tick_count_ms());
}

// Without an application record the script gets 0 and ERROR_CONTEXT as its last error, while the
// call itself still succeeds. The explicit uint64_t keeps that zero 64 bits wide.
int script::get_application_start_tick(sp_call_s* call) {
  const dll_control_s* record = support::app();
  if (record == nullptr) {
    set_last_error(ERROR_CONTEXT);
    return set_return_value(call, uint64_t{0});
  }
  return set_return_value(call, record->start_tick);
}

int script::get_application_start_time(sp_call_s* call) {
  const dll_control_s* record = support::app();
  if (record == nullptr) {
    set_last_error(ERROR_CONTEXT);
    return set_return_value(call, "");
  }
  // The size handed over is that of the whole field, not the length of the text in it.
  return set_return_value(call, record->start_time, int(sizeof record->start_time));
}

// general_answer returns the same field for code 0x1000F4, so a change here must be made there
// too.
int script::get_script_start_time(sp_call_s* call) {
  return set_return_value(call, start_time_text, int(sizeof start_time_text));
}

// A base of 0 means the stopwatch was never reset, and time then counts from the start of the run.
// With a run start of 5000 and a clock of 8000 the elapsed time is 3000; after a reset at 8000, a
// clock of 9500 gives 1500.
uint64_t script::elapsed_time_base() const {
  return time_state.elapsed_base ? time_state.elapsed_base : tick_run_start;
}

int script::get_elapsed_time(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  // 64-bit ticks never wrap, so the difference holds past 49.7 days.
  return set_return_value(call, platform::tick_count_ms() - elapsed_time_base());
}

int script::reset_elapsed_time(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  // One clock reading serves as both the new base and the result, so the script holds exactly the
  // tick that later elapsed times count from.
  time_state.elapsed_base = platform::tick_count_ms();
  return set_return_value(call, time_state.elapsed_base);
}

int script::get_last_activity_tick(sp_call_s* call) {
  int n = 0, mode = 0;
  int result = get_optional_parameter(call, &n, &mode);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  const dll_control_s* record = support::app();
  // This range keeps the index below within the sources: mode 4 reads activity_ticks[3]. It is
  // tested before the record, so a bad mode is reported even when there is no record.
  if (mode < 0 || mode > ACTIVITY_SOURCES) {
    set_last_error(ERROR_RANGE);
    set_last_error("%s", "Invalid mode");
    return set_return_value(call, uint64_t{0});
  }
  // No record gives 0 here without setting a last error, unlike get_application_start_tick.
  if (record == nullptr) return set_return_value(call, uint64_t{0});
  if (mode > 0) return set_return_value(call, record->activity_ticks[mode - 1]);
  // Starting from 0 means that sources which are all 0 give 0. Ticks of 100, 900, 0 and 400 give
  // 900.
  uint64_t latest = 0;
  for (uint64_t tick : record->activity_ticks)
    if (tick > latest) latest = tick;
  return set_return_value(call, latest);
}

// Blocks the calling thread for the whole duration and sends no window messages meanwhile; yield
// is the call that lets the frame handle them.
int script::sleep(sp_call_s* call) {
  int n = 0, milliseconds = 0;
  int result = get_parameter(call, &n, &milliseconds);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // A negative duration would be an endless wait: it is taken as 0.
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  return set_return_value(call, 0u);
}

// Repainting is off unless asked for. Without a frame window nothing is sent, not even to the
// progress window, and the script still gets 0.
int script::yield(sp_call_s* call) {
  int n = 0, repaint = 0;
  int result = get_optional_parameter(call, &n, &repaint);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  const dll_control_s* record = support::app();
  if (record != nullptr && record->hwFrame != nullptr) {
    // The frame's repaint goes out before the yield message, the progress window's after it.
    if (repaint) platform::send_message(record->hwFrame, SL_WM_PAINT, 0, 0);
    platform::send_message(record->hwFrame, WM_YIELD_FOR_MESSAGES, 0, 0);
    // The progress handle is read after the yield message was sent, so the test sees the value in
    // force at that point.
    if (repaint && record->hwProgress != nullptr) platform::send_message(record->hwProgress, SL_WM_PAINT, 0, 0);
  }
  return set_return_value(call, 0u);
}
