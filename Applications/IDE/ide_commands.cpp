// The hooks CadrelIDE gives the frame: its commands (until the dispatcher
// of the application functions exists, the program's own exit) and the
// opening of files the frame is handed.
#include "Applications/IDE/ide_commands.h"

#include <cstdio>

#include "Applications/IDE/app_root.h"
#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_script.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/Support/core/trace_log.h"
#include "Platform/key_state.h"
#include "Platform/win/win_defs.h"

namespace ide {

namespace {

// An edit object handed over in place of a file name.
constexpr int FILE_TYPE_EDIT_OBJECT = 30210;

}  // namespace

int program_function(int id) {
  if (id == FW_COMMAND_EXIT) {
    // SHIFT and CTRL ask for the crash test; SHIFT alone saves the settings.
    if (platform::key_is_down(win::VK_SHIFT)) {
      if (platform::key_is_down(win::VK_CONTROL)) return frame::crash_frame();
      ide_root().applications.application_settings_save(0);
      return static_cast<int>(ERROR_FUNCTION_NOT_SUPPORTED);
    }
    frame::close_frame();
    return 0;
  }
  return static_cast<int>(ERROR_FUNCTION_NOT_SUPPORTED);
}

int function_dispatch(void* argument) {
  const auto* request = static_cast<const fw_dispatch_request_s*>(argument);
  if (request == nullptr) return static_cast<int>(ERROR_PARAMETER);
  return program_function(request->function_id);
}

LRESULT frame_command(fw_message_s* message) {
  return static_cast<LRESULT>(static_cast<int32_t>(program_function(win::LOWORD(message->wparam))));
}

int open_file(const char* name, int type, int flags) {
  if (name == nullptr || *name == 0) return ERROR_PARAMETER;
  // The request of a file named by the frame: no handle yet, the map flags
  // of a file opened from its file data with the caller's flags added.
  md_map_control request;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", name);
  request->handle = INVALID_HANDLE_VALUE;
  request->map_flags = 0x0000100000113014ull | static_cast<uint32_t>(flags);
  request->file_type = static_cast<uint32_t>(type);
  int result = text_view_control::mdi_open_file(request.get(), type, 0, nullptr);
  return result < 0 ? result : 0;
}

int em_open_file(const char* name, int type, int flags) {
  support::log_new_line("");
  if (type == FILE_TYPE_EDIT_OBJECT)
    support::log_print("    em_open_file() %08X [EDIT OBJECT]", static_cast<uint32_t>(type));
  else
    support::log_print("    em_open_file() %08X %s", static_cast<uint32_t>(type), name ? name : "");
  return open_file(name, type, flags);
}

}  // namespace ide

int root_functions::set_hooks() {
  record.function_dispatch = ide::function_dispatch;
  frame.command_callback = ide::frame_command;
  frame.open_file_callback = ide::em_open_file;
  frame.dropped_file_callback = ide::em_open_file;
  return 0;
}
