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

// The rows, sorted by code; two names of one function share a row's code
// and handler.
const sl_general_function_s* table(int* count);
// The first row of a code, or null for a code outside the table.
const sl_general_function_s* find(uint32_t code);

}  // namespace sl_general
