// The "Frame" script group (code 0x56): its registration, dispatch and the
// handlers of its functions — menu hooks and menu-function state, quick
// keys, the status bar, frame initialize functions, the edit windows and
// their documents, the command line and the preferences.
#pragma once
#include <cstdint>

#include "FrameWork/Support/script/script_names.h"
#include "Platform/win_types.h"

class script;
struct sp_call_s;

// What RunMenuFunction hands the record's function_dispatch: the function,
// its parameter text (or null), the command word (the id ORed with
// 0x26000000 for scripts) and the target window (or null).
struct fw_dispatch_request_s {
  int32_t function_id;
  const char* parameters;
  uint32_t command;
  HWND window;
};

namespace frame {

constexpr uint32_t SCRIPT_GROUP_CODE = 0x56000000;

// Registers the group once per process: 0, or the registry's error when
// the process's name table was built before.
int script_register();
// Sets the script's last error to code and answers code as the call's
// return value.
int fail_with_code(script* owner, sp_call_s* call, int code);
// The end of a script session: the file-history hold goes back; 0.
int script_destroy(sl_dll_session_s* session);
int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
const gtm_s_entry_s* script_function_table();

// Whether this library holds one count of the record's file-history
// disable count (DisableFileHistory).
bool holds_file_history();

// ---- Menu hooks and menu-function state ----
int sk_menu_delete_hook(script* owner, sp_call_s* call);
int sk_menu_enumerate_hooks(script* owner, sp_call_s* call);
int sk_menu_get_hook(script* owner, sp_call_s* call);
int sk_menu_is_hooked(script* owner, sp_call_s* call);
int sk_menu_set_hook(script* owner, sp_call_s* call);
int sk_disable_file_history(script* owner, sp_call_s* call);
int sk_get_menu_function_log(script* owner, sp_call_s* call);
int sk_get_menu_function_parameters(script* owner, sp_call_s* call);
int sk_get_menu_function_response(script* owner, sp_call_s* call);
int sk_is_menu_function_repeated(script* owner, sp_call_s* call);
int sk_run_menu_function(script* owner, sp_call_s* call);
int sk_set_menu_function_parameters(script* owner, sp_call_s* call);
int sk_set_menu_response_parameter(script* owner, sp_call_s* call);

// ---- Status bar, quick keys, frame initialize functions ----
int sk_status_bar_get_message(script* owner, sp_call_s* call);
int sk_status_bar_message(script* owner, sp_call_s* call);
int sk_status_bar_set_message(script* owner, sp_call_s* call);
int sk_status_bar_set_progress(script* owner, sp_call_s* call);
int sk_quick_key_enumerate(script* owner, sp_call_s* call);
int sk_quick_key_register(script* owner, sp_call_s* call);
int sk_add_frame_initialize_function(script* owner, sp_call_s* call);

// ---- Edit windows and their documents ----
int sk_activate_edit_window(script* owner, sp_call_s* call);
int sk_enumerate_edit_files(script* owner, sp_call_s* call);
int sk_enumerate_edit_windows(script* owner, sp_call_s* call);
int sk_find_edit_window(script* owner, sp_call_s* call);
int sk_find_edit_window_by_alias(script* owner, sp_call_s* call);
int sk_find_edit_window_view(script* owner, sp_call_s* call);
int sk_get_active_edit_object(script* owner, sp_call_s* call);
int sk_get_active_edit_window(script* owner, sp_call_s* call);
int sk_get_edit_window_count(script* owner, sp_call_s* call);
int sk_get_edit_window_filename(script* owner, sp_call_s* call);
int sk_get_edit_window_handle(script* owner, sp_call_s* call);
int sk_get_edit_window_limit(script* owner, sp_call_s* call);
int sk_get_edit_window_type(script* owner, sp_call_s* call);
int sk_get_edit_object(script* owner, sp_call_s* call);
int sk_get_mapped_text_object(script* owner, sp_call_s* call);

// ---- Command line and preferences ----
int sk_get_command_line_parameter(script* owner, sp_call_s* call);
int sk_get_preference_data(script* owner, sp_call_s* call);
int sk_get_preference_file(script* owner, sp_call_s* call);
int sk_load_preferences(script* owner, sp_call_s* call);
int sk_reset_preferences(script* owner, sp_call_s* call);
int sk_save_preferences(script* owner, sp_call_s* call);
int sk_set_preferences(script* owner, sp_call_s* call);

}  // namespace frame
