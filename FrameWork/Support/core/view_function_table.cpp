// The view-function table: which menu functions each view type supports, as
// (view type, function id) pairs in one memory block that only grows. It is
// filled at start-up on the user-interface thread, so it has no lock.
#include <cstring>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"

namespace app_control {

namespace {

using detail::view_function_s;

constexpr int INITIAL_PAIRS = 1500;
// Room kept free beyond a registration's own pairs, so the table grows early.
constexpr int GROWTH_MARGIN = 11;

mem_acd_s view_functions;

int ensure_allocated() {
  if (mem::is_allocated(&view_functions)) return 0;
  return mem::alloc(&view_functions, sizeof(view_function_s), "apc_list", "support", INITIAL_PAIRS, 0);
}

int count_ids(const int* function_ids) {
  int count = 0;
  while (function_ids[count] != 0) count++;
  return count;
}

int make_room(int count) {
  if (view_functions.used + count + GROWTH_MARGIN < view_functions.allocated) return 0;
  return mem::realloc(&view_functions, count + GROWTH_MARGIN);
}

}  // namespace

int register_view_functions(uint32_t view_type, const int* function_ids) {
  if (function_ids == nullptr) return ERROR_PARAMETER;
  int result = ensure_allocated();
  if (result < 0) return result;
  if (function_ids[0] == 0) return 0;
  int count = count_ids(function_ids);
  result = make_room(count);
  if (result < 0) return result;
  auto* pairs = static_cast<view_function_s*>(view_functions.pointer);
  for (int i = 0; i < count; i++) {
    pairs[view_functions.used++] = {view_type, static_cast<uint32_t>(function_ids[i])};
  }
  return 0;
}

namespace detail {

const mem_acd_s* view_function_table() { return &view_functions; }

void release_view_function_table() {
  if (mem::is_allocated(&view_functions)) mem::release(&view_functions);
}

}  // namespace detail

}  // namespace app_control
