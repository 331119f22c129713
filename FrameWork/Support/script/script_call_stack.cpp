// The call stack of user functions: one entry per call in progress, pushed
// and popped by the executor; its depth restarts at 0 with each entry run.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"

int script::stack_push(sl_function_s* call, const char* name) {
  // The common case, a table with room for one more, as the steps below.
  if (const int depth = program.stack_depth; program.psm.is_allocated() && int64_t(depth) + 3 < program.psm.capacity()) {
    program.psm.data()[depth] = sl_stack_s{name, 0, call};
    program.stack_depth = depth + 1;
    program.psm.set_count(depth + 1);
    return depth;
  }
  int result = program.psm.allocate("PSM", SL_PSM_CAPACITY);
  if (result < 0) return result;
  int depth = program.stack_depth;
  // The entries above the depth are free; the table's count follows the depth.
  program.psm.set_count(depth);
  result = program.psm.reserve(1);
  if (result < 0) return result;
  program.psm.data()[depth] = sl_stack_s{name, 0, call};
  program.stack_depth = depth + 1;
  program.psm.set_count(depth + 1);
  return depth;
}

int script::stack_pop() {
  if (program.stack_depth <= 0) return ERROR_CONTEXT;
  int depth = --program.stack_depth;
  if (program.psm.is_allocated() && depth < program.psm.capacity()) {
    std::memset(program.psm.data() + depth, 0, sizeof(sl_stack_s));
    program.psm.set_count(depth);
  }
  return 0;
}
