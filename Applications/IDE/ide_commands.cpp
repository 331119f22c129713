// The hooks CadrelIDE gives the record and the frame: every command goes to
// the dispatcher of the application functions, every file to be opened to
// the IDE's open functions, and the frame's window notices save or close a
// document's entry.
#include "Applications/IDE/ide_commands.h"

#include "Applications/IDE/app_functions.h"
#include "Applications/IDE/app_root.h"
#include "Applications/IDE/ide_open.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_script.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/upl_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/win_defs.h"

namespace ide {

namespace {

// What the libraries hand the record's open_file hook.
struct open_request_s {
  const char* name;
  int32_t type;
  int32_t flag;
};

int record_open_file(void* argument) {
  const auto* request = static_cast<const open_request_s*>(argument);
  if (request == nullptr) return ERROR_PARAMETER;
  return em_open_file(request->name, request->type, request->flag);
}

int record_open_file_browse(void* argument) { return em_open_file_browse(static_cast<const char*>(argument)); }

int frame_open_file(const char* name, int type, int flag) { return em_open_file(name, type, flag); }

}  // namespace

menu_functions& dispatcher() {
  static menu_functions functions;
  return functions;
}

// The pointers come from the program's objects on the first command.
menu_functions& bound_dispatcher() {
  menu_functions& functions = dispatcher();
  if (functions.bindings().record == nullptr) {
    root_functions& root = ide_root();
    app_functions::bindings_s pointers;
    pointers.record = &root.record;
    pointers.applications = &root.applications;
    pointers.edits = &root.edits;
    pointers.mdi = frame::get_mdi_class();
    pointers.menu = static_cast<menu_support*>(root.record.menu);
    pointers.frame = &root.frame;
    pointers.upl = static_cast<upl_control*>(root.record.upl);
    functions.bind(pointers);
  }
  return functions;
}

int function_dispatch(void* argument) {
  const auto* request = static_cast<const fw_dispatch_request_s*>(argument);
  if (request == nullptr) return ERROR_PARAMETER;
  return bound_dispatcher().dispatch(request->function_id, request->parameters, request->command,
                                     reinterpret_cast<int64_t>(request->window));
}

LRESULT frame_command(fw_message_s* message) {
  int id = static_cast<int>(message->wparam & 0xFFFF);
  int result = bound_dispatcher().dispatch(id, nullptr, static_cast<uint64_t>(message->wparam),
                                           static_cast<int64_t>(message->lparam));
  return static_cast<LRESULT>(static_cast<int32_t>(result));
}

}  // namespace ide

int root_functions::set_hooks() {
  record.function_dispatch = ide::function_dispatch;
  record.open_file = ide::record_open_file;
  record.open_file_browse = ide::record_open_file_browse;
  frame.command_callback = ide::frame_command;
  frame.open_file_callback = ide::frame_open_file;
  frame.dropped_file_callback = ide::frame_open_file;
  return 0;
}
