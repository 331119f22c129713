// The dialog (group 8) dispatcher until its functions are built: a dialog
// function is a script error naming what it needs.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"

// Dialog boxes need a windowed host: the console host answers every dialog
// function with a script error that says so, and the script stops there.
int script::dialog_group_dispatch(uint32_t, sp_call_s*) {
  if (extended_error_text[0] == 0) set_extended_error_data("[Dialog boxes need the windowed subsystems]");
  return static_cast<int>(0x8000170Eu);  // "not presently supported"
}
