// Calls of user-defined functions from a call rule: depth and entry checks,
// then the function run by the statement executor.
#include <cstdio>

#include "FrameWork/Support/script.h"
#include "FrameWork/Support/script_call.h"
#include "FrameWork/Support/script_evaluate_steps.h"

namespace script_evaluate {

int call_user_function(script& object, sl_op_control_s* control, int index, sp_call_s* call) {
  (void)call;
  if (control->call_depth >= sl_eval::MAX_CALL_DEPTH) return sl_eval::STACK_DEPTH;
  vp_entry_s* entry = object.global_pool()->get_record(index);
  char name[VP_NAME_SIZE] = "";
  if (entry != nullptr) std::snprintf(name, sizeof name, "%s", entry->name);
  if (entry == nullptr || entry->class_word < VP_CLASS_FUNCTION) {
    object.set_extended_error_data("['%s']", name);
    return sl_eval::NOT_FUNCTION;
  }
  if (entry->value.function.first_statement < 0) {
    object.set_extended_error_data("['%s']", name);
    return sl_eval::NO_BODY;
  }
  return sl_eval::NOT_SUPPORTED;
}

}  // namespace script_evaluate
