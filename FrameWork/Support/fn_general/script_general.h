// The general (group 1) built-in functions: the table of their names and
// codes with the method of script that serves each code.
#pragma once
#include <cstdint>

class script;
struct sp_call_s;

// A handler takes the call record and returns its int result (negative only
// for a fault of the call itself).
using sl_general_handler = int (script::*)(sp_call_s* call);

struct sl_general_function_s {
  const char* name;
  uint32_t code;
  // Null for the codes the dispatcher answers itself.
  sl_general_handler handler;
};

namespace sl_general {

// The number of rows, which are sorted by code; two names of one function share a row's code
// and handler.
int row_count();
// The row at a place (0 to row_count() - 1), its name read from the group's
// text; an empty row outside them.
sl_general_function_s row(int index);
// Whether the group holds a code, with the handler of its first row then.
bool find(uint32_t code, sl_general_handler* handler);

}  // namespace sl_general
