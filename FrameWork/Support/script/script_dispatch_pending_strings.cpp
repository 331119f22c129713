// The internet (group 15) dispatcher until its functions are built: every
// code is unknown, an internal error.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"

int script::internet_group_dispatch(uint32_t, sp_call_s*) {
  mb::internal("script::internet_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}
