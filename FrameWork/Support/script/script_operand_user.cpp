// Calls of user-defined functions from a call rule: depth and entry checks,
// then the function run by the statement executor with the call block the
// rule filled, and its result kept safe in the working pool.
#include <cstring>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/core/string_pool.h"

namespace script_evaluate {

namespace {

// Later temporaries of the statement must not overwrite a returned text.
void protect_text(xStringPool* pool, const sp_result_s& result) {
  int units = result.result_type == VP_BASE_WSTRING ? 2 : 1;
  int end = result.string_result_index + (result.string_result_length + 1) * units;
  if (end > pool->get_pool_size()) pool->set_last_position(end);
}

}  // namespace

int call_user_function(script& object, sl_op_control_s* control, int index, sl_function_s* callee) {
  if (control->call_depth >= sl_eval::MAX_CALL_DEPTH) return sl_eval::STACK_DEPTH;
  vp_entry_s* entry = object.global_pool()->get_record(index);
  char* name = callee->name;
  name[0] = 0;
  // An entry's name is terminated within its 64 bytes, the size of the call's.
  static_assert(sizeof callee->name == sizeof entry->name);
  if (entry != nullptr) {
    std::memcpy(name, entry->name, sizeof callee->name);
    name[sizeof callee->name - 1] = 0;
  }
  if (entry == nullptr || (entry->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION) {
    object.set_extended_error_data("['%s']", name);
    return sl_eval::NOT_FUNCTION;
  }
  if (entry->value.function.first_statement < 0) {
    object.set_extended_error_data("['%s']", name);
    return sl_eval::NO_BODY;
  }
  callee->depth = static_cast<uint32_t>(control->call_depth);
  callee->first_statement = entry->value.function.first_statement;
  callee->calling_statement = control->statement;
  callee->debug_mode[0] = control->debug_mode[0];
  callee->debug_mode[1] = control->debug_mode[1];
  // A function of ints alone runs on its register code straight from here;
  // else the executor takes the entry found here instead of searching by name.
  int result = 0;
  if (!sl_bound::call_registers(object, callee, index, &result)) result = object.function(callee, index);
  if (result < 0) return result;
  user_call_returned(object, control, *callee);
  return 0;
}

void user_call_returned(script& object, sl_op_control_s* control, const sl_function_s& callee) {
  control->debug_mode[0] = callee.debug_mode[0];
  control->debug_mode[1] = callee.debug_mode[1];
  control->debug_changed = callee.debug_flags;
  const sp_result_s& returned = callee.call.result;
  if (returned.result_type == VP_BASE_ASTRING || returned.result_type == VP_BASE_WSTRING)
    protect_text(object.working_pool(), returned);
}

}  // namespace script_evaluate
