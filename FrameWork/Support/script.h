// The script engine's object and its run entry points. Other libraries run a
// function of a script file through the static run functions; until the
// interpreter is in place they answer ERROR_FUNCTION_NOT_SUPPORTED.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

class xStringPool;

constexpr int SL_RUN_PARAM_COUNT = 16;

// Kinds of a run parameter; a kind of 0 ends the list.
constexpr uint32_t SL_RUN_PARAM_END = 0;
constexpr uint32_t SL_RUN_PARAM_STRING = 1;
constexpr uint32_t SL_RUN_PARAM_WIDE_STRING = 2;
constexpr uint32_t SL_RUN_PARAM_INTEGER = 3;
constexpr uint32_t SL_RUN_PARAM_DOUBLE = 4;
constexpr uint32_t SL_RUN_PARAM_HANDLE = 5;

// One explicit argument of a run; only the member of its kind is read.
struct sl_run_param_entry_s {
  uint32_t kind;
  const char* string;
  int32_t length;  // characters, kinds 1 and 2; 0 or less: measured and written back
  const wchar16* wide_string;
  int64_t integer;
  double floating_point;
  void* handle;
};

// The explicit arguments handed to a script's entry function.
struct sl_run_param_s {
  sl_run_param_entry_s entry[SL_RUN_PARAM_COUNT];
};

class script {
 public:
  // Loads the script file, runs the named function with the packed arguments
  // (NUL-separated texts ended by an empty one; null for none) and returns
  // the function's integer result, or a negative result code.
  static int run_file_function(const char* file, const char* function, const char* arguments, char* output,
                               int output_size);
  // The same with explicit run parameters in place of the packed arguments.
  static int run_file_function(const char* file, const char* function, sl_run_param_s* parameters,
                               char* output, int output_size);
  // Appends to lines, one line each, the rest of every script line whose
  // first two words are "#pragma" and "c" (either case), cut at "//" or
  // "/*" and trimmed. 0, or the read error of the file.
  static int pragma_get_comments(const char* file, xStringPool* lines);
};
