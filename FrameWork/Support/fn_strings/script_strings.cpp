// The string (group 4) dispatcher: a function code goes to the handler of
// its table row, unchanged in both directions; unknown codes are an internal
// error.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_strings/script_strings.h"

int script::string_group_dispatch(uint32_t code, sp_call_s* call) {
  sl_string_handler handler = nullptr;
  if (!sl_strings::find(code, &handler) || call == nullptr) return string_not_built(call);
  if (handler == nullptr) return get_local_time(call, code);
  return (this->*handler)(call);
}

script::builtin_handler script::string_group_handler(uint32_t code) {
  sl_string_handler handler = nullptr;
  return sl_strings::find(code, &handler) ? handler : nullptr;
}

int script::string_not_built(sp_call_s*) {
  mb::internal("script::string_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}

// IsBufferUNICODE and the XML-parse names without a body: success, nothing
// read, nothing stored.
int script::string_silent(sp_call_s*) { return 0; }

int sl_strings::empty_text_with_error(script& object, sp_call_s* call, int code) {
  object.set_last_error(code);
  return object.set_return_value(call, "");
}
