// What the layers below the script engine ask of it: module scripts run by
// the module registry, plug-in headers read by discovery, the engine's
// shared tables made and released with the base module, and file hooks run
// by file objects. The engine's folder defines these; nothing here needs the
// script class itself.
#pragma once

#include "FrameWork/Support/core/script_run.h"

class sl_hook_control;
class xStringPool;

namespace script_seam {

// Runs a function of a script file with explicit arguments (may be null):
// the function's integer result or the run's error code.
int run_file_function(const char* file, const char* function, sl_run_param_s* parameters);
// The "#pragma c" comment lines of a script file, one line each.
int pragma_get_comments(const char* file, xStringPool* lines);
// The script manager's process-wide tables, made at start-up and released
// at unload.
int manager_create();
int manager_destroy();
// Runs the hook function bound to code with three texts: its integer result,
// or 0x80000001 for an unknown code.
int run_hook(sl_hook_control* control, int code, const char* text1, const char* text2, const char* text3);

}  // namespace script_seam
