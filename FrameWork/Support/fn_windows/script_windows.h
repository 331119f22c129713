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

// The number of rows, which are sorted by code.
int row_count();
// The row at a place (0 to row_count() - 1), its name read from the group's
// text; an empty row outside them.
sl_windows_function_s row(int index);
// Whether the group holds a code, with the handler of its first row then.
bool find(uint32_t code, sl_windows_handler* handler);

}  // namespace sl_windows
