// The internet (group 15) built-in functions: the table of their names and
// codes with the method of script that serves each code.
#pragma once
#include <cstdint>

class script;
struct sp_call_s;

using sl_internet_handler = int (script::*)(sp_call_s* call);

struct sl_internet_function_s {
  // Null for the code no name carries (a routed placeholder).
  const char* name;
  uint32_t code;
  // Null for HTTPAddCookies, which the dispatcher answers itself.
  sl_internet_handler handler;
};

namespace sl_internet {

// The rows, sorted by code.
const sl_internet_function_s* table(int* count);
// The row of a code, or null for a code outside the group's list.
const sl_internet_function_s* find(uint32_t code);

}  // namespace sl_internet
