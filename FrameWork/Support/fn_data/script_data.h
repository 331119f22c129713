// The data built-in functions (group 7): the table of their names and codes
// with the method of script that serves each code.
#pragma once
#include <cstdint>

class script;
struct sp_call_s;

using sl_data_handler = int (script::*)(sp_call_s* call);

struct sl_data_function_s {
  const char* name;  // null for the codes that no script name carries
  uint32_t code;
  sl_data_handler handler;
};

namespace sl_data {

// The rows, sorted by code.
const sl_data_function_s* table(int* count);
// The row of a code, or null for a code outside the table.
const sl_data_function_s* find(uint32_t code);

}  // namespace sl_data
