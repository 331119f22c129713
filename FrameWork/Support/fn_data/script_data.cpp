// The data (group 7) dispatcher: a function code goes to the handler of its
// table row; a code without one is an internal error.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_data/script_data.h"
#include "FrameWork/Support/script/script.h"

int script::data_group_dispatch(uint32_t code, sp_call_s* call) {
  sl_data_handler handler = nullptr;
  if (!sl_data::find(code, &handler) || handler == nullptr || call == nullptr) return data_not_built(call);
  return (this->*handler)(call);
}

script::builtin_handler script::data_group_handler(uint32_t code) {
  sl_data_handler handler = nullptr;
  return sl_data::find(code, &handler) ? handler : nullptr;
}

int script::data_not_built(sp_call_s*) {
  mb::internal("script::data_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}
