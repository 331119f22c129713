// The call stack of user functions: one entry per call in progress, pushed
// and popped by the executor; its depth restarts at 0 with each entry run.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"

// A table not yet allocated or without room for one more (stack_push in
// script.h takes the common case).
int script::stack_push_growing(sl_function_s* call, const char* name) {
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
