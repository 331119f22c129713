// The file (group 3) built-in functions: the table of their names and codes
// with the method of script that serves each code.
#pragma once
#include <cstdint>

class script;
struct sp_call_s;

using sl_file_handler = int (script::*)(sp_call_s* call);

struct sl_file_function_s {
  const char* name;
  uint32_t code;
  sl_file_handler handler;
};

namespace sl_files {

// The rows, sorted by code; aliases share a row's code and handler.
const sl_file_function_s* table(int* count);
// The first row of a code, or null for a code outside the table.
const sl_file_function_s* find(uint32_t code);
// The codes answered with success at once: no parameter read, no result.
bool is_silent_code(uint32_t code);

}  // namespace sl_files
