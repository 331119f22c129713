// The window (group 2) and dialog (group 8) dispatchers until their
// functions are built: every code is unknown, an internal error.
#include "FrameWork/Support/mb.h"
#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/script.h"

int script::windows_group_dispatch(uint32_t, sp_call_s*) {
  mb::internal("script::windows_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}

int script::dialog_group_dispatch(uint32_t, sp_call_s*) {
  mb::internal("script::dialog_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}
