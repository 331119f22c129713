// The internet (group 15) dispatcher: a function code goes to the handler
// of its table row, unchanged in both directions; unknown codes are an
// internal error.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/fn_strings/script_internet.h"

int script::internet_group_dispatch(uint32_t code, sp_call_s* call) {
  sl_internet_handler handler = nullptr;
  if (!sl_internet::find(code, &handler) || call == nullptr) {
    mb::internal("script::internet_group_dispatch", 1, -1);
    return ERROR_CONDITION;
  }
  // HTTPAddCookies has no body: success, no value.
  if (handler == nullptr) return 0;
  return (this->*handler)(call);
}

script::builtin_handler script::internet_group_handler(uint32_t code) {
  sl_internet_handler handler = nullptr;
  return sl_internet::find(code, &handler) ? handler : nullptr;
}
