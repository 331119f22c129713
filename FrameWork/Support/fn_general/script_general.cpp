// The general (group 1) dispatcher: a function code goes to the handler of
// its table row; a few codes are answered here, and unknown codes are an
// internal error.
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_general/script_general.h"

namespace {

// The codes answered by the dispatcher.
constexpr uint32_t GET_APPLICATION_CODE = 0x100015;
// Each of these codes needs a table row with a null handler, since that is what leads the
// dispatcher to general_answer, and a case or test there. A row with a handler would bypass it.
constexpr uint32_t GET_APPLICATION_NAME = 0x100016;
constexpr uint32_t GET_APPLICATION_VERSION = 0x100018;
constexpr uint32_t GET_SCRIPT_FUNCTION = 0x100028;
constexpr uint32_t GET_SCRIPT_MAP_LINE = 0x100031;
constexpr uint32_t GET_SCRIPT_DESCRIPTION = 0x100033;
constexpr uint32_t GET_SCRIPT_NAME = 0x100034;
constexpr uint32_t GET_SCRIPT_STACK_LEVEL = 0x100036;
constexpr uint32_t GET_UNWIND_FUNCTION = 0x10003A;
constexpr uint32_t GET_SCRIPT_START_TIME = 0x1000F4;
constexpr uint32_t HMAC_CREATE_DIGEST = 0x100F02;
constexpr uint32_t GET_LAST_ERROR = 0x108022;

}  // namespace

int script::general_group_dispatch(uint32_t code, sp_call_s* call) {
  // Without a call record no function can run: the caller's fault.
  if (call == nullptr) return general_not_built(call);
  sl_general_handler handler = nullptr;
  // There are two separate outcomes to keep apart: find returning false means the code is unknown,
  // while true with a null handler means that general_answer serves it.
  if (!sl_general::find(code, &handler)) return general_not_built(call);
  if (handler == nullptr) return general_answer(code, call);
  return (this->*handler)(call);
}

// Null covers both an unknown code and one that general_answer serves, so a caller that gets null
// has to go through general_group_dispatch to learn which it is.
script::builtin_handler script::general_group_handler(uint32_t code) {
  sl_general_handler handler = nullptr;
  return sl_general::find(code, &handler) ? handler : nullptr;
}

// Ignores its parameter, which may be null, as general_group_dispatch passes it on when there is
// no call record. It has the signature of a handler so that table rows can point at it.
int script::general_not_built(sp_call_s*) {
  mb::internal("script::general_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}

// Gives 0 without looking at the parameters, so a surplus one is not reported.
int script::general_placeholder_int(sp_call_s* call) { return set_return_value(call, 0); }

int script::general_placeholder_unsigned(sp_call_s* call) { return set_return_value(call, 0u); }

int script::general_answer(uint32_t code, sp_call_s* call) {
  // None takes a parameter; the start time does not look.
  if (code == HMAC_CREATE_DIGEST) return 0;
  if (code != GET_SCRIPT_START_TIME && check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  const dll_control_s* record = support::app();
  switch (code) {
    case GET_APPLICATION_CODE: return set_return_value(call, record->app_code, int(sizeof record->app_code));
    case GET_APPLICATION_NAME: return set_return_value(call, record->app_name, int(sizeof record->app_name));
    case GET_APPLICATION_VERSION:
      return set_return_value(call, record->app_version, int(sizeof record->app_version));
    case GET_SCRIPT_FUNCTION: return set_return_value(call, call->result.function_name);
    case GET_SCRIPT_MAP_LINE: return set_return_value(call, static_cast<int>(call->result.statement));
    case GET_SCRIPT_DESCRIPTION: return set_return_value(call, description, int(sizeof description));
    case GET_SCRIPT_NAME: return set_return_value(call, script_name, int(sizeof script_name));
    // Counts from 0: a call depth of 1 gives level 0.
    case GET_SCRIPT_STACK_LEVEL: return set_return_value(call, static_cast<int>(call->result.call_depth - 1));
    case GET_UNWIND_FUNCTION:
      // No unwind function is not a failed call: the script gets the empty text and finds
      // ERROR_EOD as its last error.
      if (unwind_function[0] == 0) set_last_error(ERROR_EOD);
      return set_return_value(call, unwind_function, int(sizeof unwind_function));
    case GET_SCRIPT_START_TIME: return set_return_value(call, start_time_text, int(sizeof start_time_text));
    // Converted to unsigned, so a negative code reads as a large number: -1 gives 4294967295.
    case GET_LAST_ERROR: return set_return_value(call, static_cast<uint32_t>(last_error_code));
    // Reached when a row has a null handler but its code has no case here.
    default: return general_not_built(call);
  }
}
