// The window (group 2) built-in functions: the table of their names and codes
// with the method of script that serves each code.
#pragma once
#include <cstdint>

class script;
struct sp_call_s;

using sl_windows_handler = int (script::*)(sp_call_s* call);

struct sl_windows_function_s {
  const char* name;
  uint32_t code;
  // Null while the function's handler is not built.
  sl_windows_handler handler;
};

namespace sl_windows {

// The rows, sorted by code.
const sl_windows_function_s* table(int* count);
// The row of a code, or null for a code outside the table.
const sl_windows_function_s* find(uint32_t code);

}  // namespace sl_windows
