// The script engine's static run functions. The interpreter is not built into
// this library yet, so every run is refused without touching the script file.
#include "FrameWork/Support/script.h"

#include "FrameWork/Support/result_codes.h"

namespace {

int refuse_run(char* output, int output_size) {
  if (output != nullptr && output_size > 0) output[0] = 0;
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

}  // namespace

int script::run_file_function(const char*, const char*, const char*, char* output, int output_size) {
  return refuse_run(output, output_size);
}

int script::run_file_function(const char*, const char*, sl_run_param_s*, char* output, int output_size) {
  return refuse_run(output, output_size);
}
