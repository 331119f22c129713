// The data and data-sheet dispatcher (group 7) until its functions are
// built: every code is unknown, an internal error with ERROR_CONDITION.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"

int script::data_group_dispatch(uint32_t, sp_call_s*) {
  mb::internal("script::data_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}
