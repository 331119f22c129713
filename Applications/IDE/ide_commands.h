// The record's and the frame's hooks into CadrelIDE: commands go to the
// dispatcher of the application functions (app_functions.h).
#pragma once
#include "FrameWork/Frame/frame/frame_window.h"

class menu_functions;

namespace ide {

// The dispatcher with its pointers filled from the program's objects.
menu_functions& bound_dispatcher();
// The record's function_dispatch hook: a RunMenuFunction request
// (fw_dispatch_request_s) to the dispatcher.
int function_dispatch(void* request);
// The frame's command hook: the command's low 16 bits are the function.
LRESULT frame_command(fw_message_s* message);

}  // namespace ide
