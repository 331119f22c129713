// The frame's hooks into CadrelIDE: commands and file opening.
#pragma once
#include "FrameWork/Frame/frame/frame_window.h"

namespace ide {

// The program's own functions: FILE_EXIT closes the frame (with SHIFT and
// CTRL the crash test, with SHIFT alone a settings save that answers "not
// supported"); the others are not served yet (ERROR_FUNCTION_NOT_SUPPORTED).
int program_function(int id);
// The record's function_dispatch hook: a RunMenuFunction request
// (fw_dispatch_request_s) to program_function.
int function_dispatch(void* request);
// The frame's command hook, to program_function.
LRESULT frame_command(fw_message_s* message);
// Logs the request ("    em_open_file() %08X %s") and opens the file in a
// text edit window: 0, or the window's error.
int em_open_file(const char* name, int type, int flags);
int open_file(const char* name, int type, int flags);

}  // namespace ide
