// The group-1 dispatcher until the general functions are built: every code
// is one it does not know, an internal error with ERROR_CONDITION.
#include "FrameWork/Support/mb.h"
#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/script.h"

int script::general_group_dispatch(uint32_t, sp_call_s*) {
  mb::internal("script::general_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}
