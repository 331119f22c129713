// The "Frame" script group: its name table, registration and dispatch, the
// file-history hold, and the functions on menu hooks and menu-function state.
#include "FrameWork/Frame/frame/frame_script.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/window.h"

namespace {

enum : uint32_t {
  MenuDeleteHook = 0x56000011, MenuEnumerateHooks = 0x56000012, MenuGetHook = 0x56000013,
  MenuIsHooked = 0x56000014, MenuSetHook = 0x56000015, DisableFileHistory = 0x56000041,
  GetMenuFunctionLog = 0x56000042, GetMenuFunctionParameters = 0x56000043, GetMenuFunctionResponse = 0x56000044,
  IsMenuFunctionRepeated = 0x56000045, RunMenuFunction = 0x56000046, SetMenuFunctionParameters = 0x56000047,
  SetMenuResponseParameter = 0x56000048, QuickKeyDelete = 0x56000061, QuickKeyEnumerate = 0x56000062,
  QuickKeyGetEntry = 0x56000063, QuickKeyRegister = 0x56000064, StatusBarGetMessage = 0x560000F1,
  StatusBarMessage = 0x560000F2, StatusBarSetMessage = 0x560000F3, StatusBarSetProgress = 0x560000F4,
  AddFrameInitializeFunction = 0x560000F5, ActivateEditWindow = 0x56000100, EnumerateEditFiles = 0x56000101,
  EnumerateEditWindows = 0x56000102, FindEditWindow = 0x56000103, FindEditWindowByAlias = 0x56000104,
  FindEditWindowView = 0x56000105, GetActiveEditObject = 0x5600010A, GetActiveEditWindow = 0x56000106,
  GetEditWindowCount = 0x56000107, GetEditWindowFilename = 0x56000108, GetEditWindowHandle = 0x56000109,
  GetEditWindowLimit = 0x56000111, GetEditWindowType = 0x56000112, GetEditObject = 0x56000113,
  GetMappedTextObject = 0x56000114, GetCommandLineParameter = 0x56000151, GetPreferenceData = 0x56000171,
  GetPreferenceFile = 0x56000172, LoadPreferences = 0x56000173, ResetPreferences = 0x56000174,
  SavePreferences = 0x56000175, SetPreferences = 0x56000176,
};

// The group's names in the order of its table (the engine sorts them).
constexpr gtm_s_entry_s function_rows[] = {
    {"MenuDeleteHook", MenuDeleteHook},
    {"MenuEnumerateHooks", MenuEnumerateHooks},
    {"MenuGetHook", MenuGetHook},
    {"MenuIsHooked", MenuIsHooked},
    {"MenuSetHook", MenuSetHook},
    {"DisableFileHistory", DisableFileHistory},
    {"GetMenuFunctionLog", GetMenuFunctionLog},
    {"GetMenuFunctionParameters", GetMenuFunctionParameters},
    {"GetMenuFunctionResponse", GetMenuFunctionResponse},
    {"IsMenuFunctionRepeated", IsMenuFunctionRepeated},
    {"RunMenuFunction", RunMenuFunction},
    {"SetMenuFunctionParameters", SetMenuFunctionParameters},
    {"SetMenuResponseParameter", SetMenuResponseParameter},
    {"QuickKeyDelete", QuickKeyDelete},
    {"QuickKeyEnumerate", QuickKeyEnumerate},
    {"QuickKeyGetEntry", QuickKeyGetEntry},
    {"QuickKeyRegister", QuickKeyRegister},
    {"StatusBarGetMessage", StatusBarGetMessage},
    {"StatusBarMessage", StatusBarMessage},
    {"StatusBarSetMessage", StatusBarSetMessage},
    {"StatusBarSetProgress", StatusBarSetProgress},
    {"AddFrameInitializeFunction", AddFrameInitializeFunction},
    {"ActivateEditWindow", ActivateEditWindow},
    {"EnumerateEditFiles", EnumerateEditFiles},
    {"EnumerateEditWindows", EnumerateEditWindows},
    {"FindEditWindow", FindEditWindow},
    {"FindEditWindowByAlias", FindEditWindowByAlias},
    {"FindEditWindowView", FindEditWindowView},
    {"GetActiveEditObject", GetActiveEditObject},
    {"GetActiveEditWindow", GetActiveEditWindow},
    {"GetEditWindowCount", GetEditWindowCount},
    {"GetEditWindowFilename", GetEditWindowFilename},
    {"GetEditWindowHandle", GetEditWindowHandle},
    {"GetEditWindowLimit", GetEditWindowLimit},
    {"GetEditWindowType", GetEditWindowType},
    {"GetEditObject", GetEditObject},
    {"GetMappedTextObject", GetMappedTextObject},
    {"GetCommandLineParameter", GetCommandLineParameter},
    {"GetPreferenceData", GetPreferenceData},
    {"GetPreferenceFile", GetPreferenceFile},
    {"LoadPreferences", LoadPreferences},
    {"ResetPreferences", ResetPreferences},
    {"SavePreferences", SavePreferences},
    {"SetPreferences", SetPreferences},
    {"", 0},
};

constexpr int SCRIPT_FILE_SIZE = 4096;
constexpr int FUNCTION_NAME_SIZE = 256;
constexpr int FUNCTION_CODE_SIZE = 256;
constexpr int RESPONSE_NAME_SIZE = 256;
constexpr int RESPONSE_VALUE_SIZE = 512;
constexpr uint32_t SCRIPT_COMMAND_SOURCE = 0x26000000;
constexpr int HOOK_TIME_FLAGS = 0x05010028;
constexpr int NOT_A_WINDOW = static_cast<int>(0x87000006u);

// The file-history hold: whether this library holds one count of the
// record's disable count. Scripts on other threads may take and release it.
std::atomic<bool> file_history_hold{false};

std::atomic_ref<int32_t> history_count() { return std::atomic_ref<int32_t>(support::app()->file_history_disable); }

menu_support* shared_menu() {
  auto* menu = static_cast<menu_support*>(support::app()->menu);
  return menu_support::is_valid_class(menu) ? menu : nullptr;
}

// A function named by its code name (a string) or its id (an int): 0 when
// read, with the look-up's position (or its negative code) in *lookup. A
// failed read is the handler's answer.
int read_function(script* owner, sp_call_s* call, int* n, menu_support* menu, int* id, int* lookup) {
  *id = 0;
  if (owner->is_base_type_astring(call, *n)) {
    char code[FUNCTION_CODE_SIZE] = {};
    int result = owner->get_parameter(call, n, code, sizeof code);
    if (result < 0) return result;
    *lookup = menu ? menu->find_function(code, id, nullptr) : ERROR_FUNCTION_NOT_SUPPORTED;
    return 0;
  }
  int value = 0;
  int result = owner->get_parameter(call, n, &value);
  if (result < 0) return result;
  *id = value;
  *lookup = menu ? menu->find_function(value, nullptr, nullptr) : ERROR_FUNCTION_NOT_SUPPORTED;
  return 0;
}

int fail_with_text(script* owner, sp_call_s* call, int code, const char* value) {
  owner->set_last_error(code);
  return owner->set_return_value(call, value);
}

// The pairs of one hook, as MenuGetHook and each row of MenuEnumerateHooks
// give them.
int hook_pairs(script* owner, sp_call_s* call, menu_support* menu, const menu_hook_s& hook) {
  char code[64] = {};
  menu->find_function(hook.function_id, code, nullptr);
  char flags[16];
  std::snprintf(flags, sizeof flags, "0x%08X", hook.flags);
  char time[64] = {};
  date::file_time_to_string(hook.file_time, time, HOOK_TIME_FLAGS);
  int result;
  if ((result = owner->set_return_cluster_pair(call, "FunctionID", hook.function_id)) < 0) return result;
  if ((result = owner->set_return_cluster_pair(call, "FunctionCode", code, 0)) < 0) return result;
  if ((result = owner->set_return_cluster_pair(call, "HookFlags", flags, 0)) < 0) return result;
  if ((result = owner->set_return_cluster_pair(call, "Status", (hook.flags & MH_FAILED) ? "Error" : "OK", 0)) < 0)
    return result;
  if ((result = owner->set_return_cluster_pair(call, "ScriptName", hook.script_name, 0)) < 0) return result;
  if ((result = owner->set_return_cluster_pair(call, "FunctionName", hook.function_name, 0)) < 0) return result;
  if ((result = owner->set_return_cluster_pair(call, "FunctionMapIndex", hook.function_index)) < 0) return result;
  return owner->set_return_cluster_pair(call, "ScriptTimeStamp", time, 0);
}

int empty_result(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

// The names as an image the name table reads where it lies.
using frame_names = gtm_compiled_names<function_rows>;

}  // namespace

namespace frame {

int fail_with_code(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}


const gtm_s_entry_s* script_function_table() { return packed_rows<function_rows, &gtm_s_entry_s::name>::rows(); }

bool holds_file_history() { return file_history_hold.load(); }

int script_register() {
  return script::dll_register_group({SCRIPT_GROUP_CODE, nullptr, "Frame", nullptr, &script_destroy, nullptr,
                                     nullptr, &script_function_dispatch, &frame_names::view});
}

int script_destroy(sl_dll_session_s*) {
  // The release has no lower bound here, as a take always came first.
  if (file_history_hold.exchange(false)) history_count().fetch_sub(1);
  return 0;
}

int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  script* owner = session ? session->owner : nullptr;
  if (owner == nullptr) return 0;
  switch (code) {
    case MenuDeleteHook: return sk_menu_delete_hook(owner, call);
    case MenuEnumerateHooks: return sk_menu_enumerate_hooks(owner, call);
    case MenuGetHook: return sk_menu_get_hook(owner, call);
    case MenuIsHooked: return sk_menu_is_hooked(owner, call);
    case MenuSetHook: return sk_menu_set_hook(owner, call);
    case DisableFileHistory: return sk_disable_file_history(owner, call);
    case GetMenuFunctionLog: return sk_get_menu_function_log(owner, call);
    case GetMenuFunctionParameters: return sk_get_menu_function_parameters(owner, call);
    case GetMenuFunctionResponse: return sk_get_menu_function_response(owner, call);
    case IsMenuFunctionRepeated: return sk_is_menu_function_repeated(owner, call);
    case RunMenuFunction: return sk_run_menu_function(owner, call);
    case SetMenuFunctionParameters: return sk_set_menu_function_parameters(owner, call);
    case SetMenuResponseParameter: return sk_set_menu_response_parameter(owner, call);
    case QuickKeyDelete:
    case QuickKeyGetEntry: return owner->set_return_value(call, 0);
    case QuickKeyEnumerate: return sk_quick_key_enumerate(owner, call);
    case QuickKeyRegister: return sk_quick_key_register(owner, call);
    case StatusBarGetMessage: return sk_status_bar_get_message(owner, call);
    case StatusBarMessage: return sk_status_bar_message(owner, call);
    case StatusBarSetMessage: return sk_status_bar_set_message(owner, call);
    case StatusBarSetProgress: return sk_status_bar_set_progress(owner, call);
    case AddFrameInitializeFunction: return sk_add_frame_initialize_function(owner, call);
    case ActivateEditWindow: return sk_activate_edit_window(owner, call);
    case EnumerateEditFiles: return sk_enumerate_edit_files(owner, call);
    case EnumerateEditWindows: return sk_enumerate_edit_windows(owner, call);
    case FindEditWindow: return sk_find_edit_window(owner, call);
    case FindEditWindowByAlias: return sk_find_edit_window_by_alias(owner, call);
    case FindEditWindowView: return sk_find_edit_window_view(owner, call);
    case GetActiveEditObject: return sk_get_active_edit_object(owner, call);
    case GetActiveEditWindow: return sk_get_active_edit_window(owner, call);
    case GetEditWindowCount: return sk_get_edit_window_count(owner, call);
    case GetEditWindowFilename: return sk_get_edit_window_filename(owner, call);
    case GetEditWindowHandle: return sk_get_edit_window_handle(owner, call);
    case GetEditWindowLimit: return sk_get_edit_window_limit(owner, call);
    case GetEditWindowType: return sk_get_edit_window_type(owner, call);
    case GetEditObject: return sk_get_edit_object(owner, call);
    case GetMappedTextObject: return sk_get_mapped_text_object(owner, call);
    case GetCommandLineParameter: return sk_get_command_line_parameter(owner, call);
    case GetPreferenceData: return sk_get_preference_data(owner, call);
    case GetPreferenceFile: return sk_get_preference_file(owner, call);
    case LoadPreferences: return sk_load_preferences(owner, call);
    case ResetPreferences: return sk_reset_preferences(owner, call);
    case SavePreferences: return sk_save_preferences(owner, call);
    case SetPreferences: return sk_set_preferences(owner, call);
    default: return 0;
  }
}

// ---- Menu hooks ----

int sk_menu_delete_hook(script* owner, sp_call_s* call) {
  int n = 0, id = 0, lookup = 0;
  menu_support* menu = shared_menu();
  int result = read_function(owner, call, &n, menu, &id, &lookup);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  if (menu == nullptr) return fail_with_text(owner, call, ERROR_FUNCTION_NOT_SUPPORTED, "");
  if (lookup < 0) return fail_with_code(owner, call, lookup);
  if (menu->hook_get_script(id) == owner) {
    owner->set_last_error(ERROR_CONTEXT);
    owner->set_last_error("Cannot delete hook from the hooked script being executed");
    return owner->set_return_code_value(call, ERROR_CONTEXT);
  }
  result = menu->hook_delete_hook(id);
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sk_menu_enumerate_hooks(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  menu_support* menu = shared_menu();
  if (menu == nullptr) return empty_result(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
  int rows = 0;
  for (int i = 0; i < menu->hook_get_hook_count(); ++i) {
    menu_hook_s hook{};
    if (menu->hook_get_hook_data(i, &hook) < 0 || hook.function_id == 0) continue;
    if (rows == 0 && (result = owner->set_return_cluster_table_start(call, -1, -1)) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_start(call, rows)) < 0) return result;
    if ((result = hook_pairs(owner, call, menu, hook)) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
    ++rows;
  }
  if (rows == 0) return empty_result(owner, call, ERROR_EOD);
  return owner->set_return_cluster_table_end(call);
}

int sk_menu_get_hook(script* owner, sp_call_s* call) {
  int n = 0, id = 0, lookup = 0;
  menu_support* menu = shared_menu();
  int result = read_function(owner, call, &n, menu, &id, &lookup);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  if (menu == nullptr) return empty_result(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
  if (lookup < 0) return empty_result(owner, call, lookup);
  int position = menu->hook_find_id(id);
  if (position < 0) return empty_result(owner, call, position);
  menu_hook_s hook{};
  menu->hook_get_hook_data(position, &hook);
  return hook_pairs(owner, call, menu, hook);
}

int sk_menu_is_hooked(script* owner, sp_call_s* call) {
  int n = 0, id = 0, lookup = 0;
  menu_support* menu = shared_menu();
  int result = read_function(owner, call, &n, menu, &id, &lookup);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  if (menu == nullptr) {
    owner->set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return owner->set_return_value(call, 0);
  }
  if (lookup < 0) {
    owner->set_last_error(lookup);
    return owner->set_return_value(call, 0);
  }
  return owner->set_return_value(call, menu->hook_find_id(id) >= 0 ? 1 : 0);
}

int sk_menu_set_hook(script* owner, sp_call_s* call) {
  int n = 0, id = 0, lookup = 0;
  menu_support* menu = shared_menu();
  int result = read_function(owner, call, &n, menu, &id, &lookup);
  if (result < 0) return result;
  char file[SCRIPT_FILE_SIZE] = {};
  char function[FUNCTION_NAME_SIZE] = {};
  if ((result = owner->get_optional_parameter(call, &n, file, sizeof file)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, function, sizeof function)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (menu == nullptr) return fail_with_text(owner, call, ERROR_FUNCTION_NOT_SUPPORTED, "");
  if (lookup < 0) {
    owner->set_last_error(lookup);
    owner->set_last_error("Unable to find function");
    return owner->set_return_code_value(call, lookup);
  }
  if (file[0] == 0) {
    result = menu->hook_delete_hook(id);
    if (result < 0) {
      owner->set_last_error(result);
      owner->set_last_error("Unable to locate hook to delete");
    }
    return owner->set_return_code_value(call, result);
  }
  result = menu->hook_add_hook(id, file, function);
  if (result < 0) {
    static const char* const messages[] = {nullptr, "Hook already defined", "Script Name Required",
                                           "Script Name Too Large", "Function Name Required",
                                           "Function Name Too Large"};
    owner->set_last_error(result);
    const int detail = result & 0xFFFF;
    if (detail >= 1 && detail <= 5) owner->set_last_error("%s", messages[detail]);
  }
  return owner->set_return_code_value(call, result);
}

// ---- Menu-function state ----

int sk_disable_file_history(script* owner, sp_call_s* call) {
  int n = 0, mode = 1;
  int result = owner->get_optional_parameter(call, &n, &mode);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  if (mode == -1) return owner->set_return_value(call, history_count().load() != 0 ? 1 : 0);
  if (mode == 0) {
    if (file_history_hold.exchange(false)) {
      int32_t count = history_count().load();
      while (count > 0 && !history_count().compare_exchange_weak(count, count - 1)) {
      }
    }
    return owner->set_return_value(call, 0);
  }
  if (!file_history_hold.exchange(true)) history_count().fetch_add(1);
  return owner->set_return_value(call, 1);
}

int sk_get_menu_function_log(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  log* global = log::get_global_log_object();
  result = owner->register_object(global, SL_HANDLE_LOG, 0, 1);
  if (result < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(global));
}

int sk_get_menu_function_parameters(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  const char* text = support::app()->c_function_params;
  return owner->set_return_value(call, text ? text : "");
}

int sk_get_menu_function_response(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  return owner->set_return_value(call, support::app()->cf_message);
}

int sk_is_menu_function_repeated(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  return owner->set_return_value(call, static_cast<int>(support::app()->rmc_flag));
}

int sk_run_menu_function(script* owner, sp_call_s* call) {
  int n = 0;
  HWND window = nullptr;
  int result;
  if (owner->is_base_type_handle(call, n) && (result = owner->get_parameter(call, &n, &window)) < 0) return result;
  int id = 0, lookup = 0;
  menu_support* menu = shared_menu();
  if ((result = read_function(owner, call, &n, menu, &id, &lookup)) < 0) return result;
  std::string parameters;
  bool has_parameters = false;
  if (!owner->is_last_parameter(call, n)) {
    int error = 0;
    char* text = owner->get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
    parameters = text ? text : "";
    has_parameters = true;
  }
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  dll_control_s* record = support::app();
  if (menu == nullptr || record->function_dispatch == nullptr)
    return fail_with_code(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
  if (record->hwFrame == nullptr) {
    owner->set_last_error(ERROR_CONTEXT);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  if (lookup < 0) {
    owner->set_last_error(lookup);
    owner->set_last_error("Function Not Found.");
    return owner->set_return_code_value(call, lookup);
  }
  if (window != nullptr && !win::IsWindow(window)) return fail_with_code(owner, call, NOT_A_WINDOW);
  // The function's messages start an empty log.
  log::delete_global_log_object();
  fw_dispatch_request_s request{id, has_parameters ? parameters.c_str() : nullptr,
                                   static_cast<uint32_t>(id) | SCRIPT_COMMAND_SOURCE, window};
  result = record->function_dispatch(&request);
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sk_set_menu_function_parameters(script* owner, sp_call_s* call) {
  int n = 0, error = 0;
  char* text = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  result = vic::set_function_parameters(text ? text : "");
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sk_set_menu_response_parameter(script* owner, sp_call_s* call) {
  int n = 0;
  char name[RESPONSE_NAME_SIZE] = {};
  char value[RESPONSE_VALUE_SIZE] = {};
  int result = owner->get_parameter(call, &n, name, sizeof name);
  if (result < 0 || (result = owner->get_parameter(call, &n, value, sizeof value)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  result = support::set_function_response(name, "%s", value);
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

}  // namespace frame
