// The frame's hooks into CadrelIDE: commands and file opening.
#pragma once
#include "FrameWork/Frame/frame/frame_window.h"

namespace ide {

// The frame's command hook: FILE_EXIT closes the frame; other commands
// are not served yet (ERROR_FUNCTION_NOT_SUPPORTED).
LRESULT frame_command(fw_message_s* message);
// Logs the request ("    em_open_file() %08X %s") and opens the file in a
// text edit window: 0, or the window's error.
int em_open_file(const char* name, int type, int flags);
int open_file(const char* name, int type, int flags);

}  // namespace ide
