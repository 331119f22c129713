// The window (group 2) and dialog (group 8) dispatchers until their
// functions are built: a window function is an internal error, a dialog
// function a script error naming what it needs.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"

int script::windows_group_dispatch(uint32_t, sp_call_s*) {
  mb::internal("script::windows_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}

// Dialog boxes need a windowed host: the console host answers every dialog
// function with a script error that says so, and the script stops there.
int script::dialog_group_dispatch(uint32_t, sp_call_s*) {
  if (extended_error_text[0] == 0) set_extended_error_data("[Dialog boxes need the windowed subsystems]");
  return static_cast<int>(0x8000170Eu);  // "not presently supported"
}
