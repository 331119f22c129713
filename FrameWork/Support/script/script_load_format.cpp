// The loader's check of a format argument: an ANSI string of at most 4096
// characters, read and checked without being copied out.
#include <memory>
#include <new>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr int FORMAT_LIMIT = 4096;

}  // namespace

int script::print_formatted_string(int n, sp_call_s* call, char* buffer) {
  (void)buffer;  // the caller's buffer is left as it is
  std::unique_ptr<char[]> text(new (std::nothrow) char[FORMAT_LIMIT + 1]);
  if (!text) return ERROR_MEMORY;
  int index = n;
  int result = get_parameter(call, &index, text.get(), FORMAT_LIMIT + 1);
  // The limit is the characters a format may hold, not the buffer's size.
  if (result == SP_ERROR_TOO_LONG) set_parameter_error(n, "maximum of %d characters", FORMAT_LIMIT);
  return result < 0 ? result : 0;
}
