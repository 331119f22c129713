// The file dispatcher (group 3) until its functions are built: every code is
// unknown, an internal error with ERROR_CONDITION.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"

int script::file_group_dispatch(uint32_t, sp_call_s*) {
  mb::internal("script::file_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}
