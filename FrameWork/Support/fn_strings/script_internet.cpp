// The internet (group 15) dispatcher: a function code goes to the handler
// of its table row, unchanged in both directions; unknown codes are an
// internal error.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/fn_strings/script_internet.h"

int script::internet_group_dispatch(uint32_t code, sp_call_s* call) {
  const sl_internet_function_s* row = sl_internet::find(code);
  if (row == nullptr || call == nullptr) {
    mb::internal("script::internet_group_dispatch", 1, -1);
    return ERROR_CONDITION;
  }
  // HTTPAddCookies has no body: success, no value.
  if (row->handler == nullptr) return 0;
  return (this->*row->handler)(call);
}

script::builtin_handler script::internet_group_handler(uint32_t code) {
  const auto* row = sl_internet::find(code);
  return row != nullptr ? row->handler : nullptr;
}
