// The window (group 2) dispatcher: a function code goes to the handler of its
// table row; a code without one is an internal error. Also the do-nothing
// body that the group shares with the dialog group.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_windows/script_windows.h"
#include "FrameWork/Support/script/script.h"

int script::windows_group_dispatch(uint32_t code, sp_call_s* call) {
  sl_windows_handler handler = nullptr;
  if (!sl_windows::find(code, &handler) || handler == nullptr || call == nullptr) {
    mb::internal("script::windows_group_dispatch", 1, -1);
    return ERROR_CONDITION;
  }
  return (this->*handler)(call);
}

script::builtin_handler script::windows_group_handler(uint32_t code) {
  sl_windows_handler handler = nullptr;
  return sl_windows::find(code, &handler) ? handler : nullptr;
}

// Parameters are ignored: the functions it answers take effect nowhere.
int script::tool_control_set_state(sp_call_s* call) { return set_return_value(call, 0); }
