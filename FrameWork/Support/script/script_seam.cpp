// The script engine's side of the seam the support core and file objects
// call through (core/script_seam.h).
#include "FrameWork/Support/core/script_seam.h"

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Support/script/script_manager.h"

namespace script_seam {

int run_file_function(const char* file, const char* function, sl_run_param_s* parameters) {
  if (parameters) return script::run_file_function(file, function, parameters, nullptr, 0);
  return script::run_file_function(file, function, static_cast<const char*>(nullptr), nullptr, 0);
}

int pragma_get_comments(const char* file, xStringPool* lines) { return script::pragma_get_comments(file, lines); }

int manager_create() { return script_manager_create(); }

int manager_destroy() { return script_manager_destroy(); }

int run_hook(sl_hook_control* control, int code, const char* text1, const char* text2, const char* text3) {
  return control->run(code, text1, text2, text3, nullptr, 0);
}

}  // namespace script_seam
