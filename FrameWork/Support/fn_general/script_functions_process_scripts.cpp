// Group-1 functions on the scripts of this process: starting a background
// script on its own thread, and asking the script manager about running and
// finished scripts (state, properties, logs).
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_general/script_functions_process.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/script_manager.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

constexpr int CODE_NO_SOURCE_FILE = static_cast<int>(0x84000FEEu);
constexpr int CODE_NOT_FOUND = static_cast<int>(0x81000006u);
constexpr int LOCAL_DATE_TIME = 0x05010028;

uint64_t handle_value(const void* handle) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)); }

// The arguments after the file and function names into the slot's block;
// strings are copied into the slot's own pool, as the caller goes on.
int translate_background_arguments(script* s, sp_call_s* call, int n, int slot) {
  sl_run_param_s* block = script_manager_get_slot_parameters(slot);
  int offsets[SL_RUN_PARAM_COUNT] = {};
  int count = 0;
  for (; s->get_parameter_base_type(call, n) != 0; ++n, ++count) {
    if (count == SL_RUN_PARAM_COUNT) return script_process::CODE_TOO_MANY_PARAMETERS;
    sl_run_param_entry_s& entry = block->entry[count];
    const sp_parameter_s& p = call->parameter[n];
    if (s->is_base_type_integer(call, n)) {
      entry.kind = SL_RUN_PARAM_INTEGER;
      entry.integer = p.integer_value;
    } else if (s->is_base_type_float(call, n)) {
      entry.kind = SL_RUN_PARAM_DOUBLE;
      entry.floating_point = p.float_value;
    } else if (s->is_base_type_handle(call, n)) {
      entry.kind = SL_RUN_PARAM_HANDLE;
      entry.handle = p.handle_value;
    } else if (s->is_base_type_astring(call, n)) {
      int at = n, error = 0;
      const char* text = s->get_parameter_as_astring(call, &at, &error);
      if (error < 0) return error;
      xStringPool* pool = script_manager_get_slot_argument_pool(slot, true);
      if (pool == nullptr) return ERROR_MEMORY;
      int code = pool->put_string(text, -1, &offsets[count]);
      if (code < 0) return code;
      entry.kind = SL_RUN_PARAM_STRING;
      entry.length = static_cast<int32_t>(std::strlen(text));
    }
  }
  // The pool has stopped growing: its positions become pointers.
  xStringPool* pool = script_manager_get_slot_argument_pool(slot, false);
  for (int i = 0; i < count; ++i)
    if (block->entry[i].kind == SL_RUN_PARAM_STRING) block->entry[i].string = pool->get_string_pointer(offsets[i]);
  return 0;
}

// Steps 3 to 6 of a background start: names, arguments, the source and the
// run request. Positive codes are reported failures, negative handler faults.
int prepare_background_slot(script* s, sp_call_s* call, int slot, int* reported) {
  char* file_name = script_manager_get_slot_file_name(slot);
  char* function = script_manager_get_slot_function_name(slot);
  char name[SL_PATH_PARAMETER_SIZE];
  char entry[script_process::FUNCTION_PARAMETER_SIZE] = {};
  int n = 0;
  int code = s->get_parameter(call, &n, name, SL_PATH_PARAMETER_SIZE);
  if (code < 0) return code;
  if (s->get_parameter_base_type(call, n) != 0 && (code = s->get_parameter(call, &n, entry, script_process::FUNCTION_PARAMETER_SIZE)) < 0)
    return code;
  std::snprintf(function, SM_FUNCTION_NAME_SIZE, "%s", entry);
  if ((code = translate_background_arguments(s, call, n, slot)) < 0) return code;
  code = script_process::resolve_script_file(s, name, file_name);
  if (code == 0) code = script_manager_get_slot_source_pool(slot)->append_from_file(file_name, script_process::SCRIPT_FILE_READ_MODE);
  if (code < 0) {
    *reported = code;
    return 0;
  }
  sl_run_s* request = script_manager_get_slot_run_record(slot);
  std::snprintf(request->run_name, sizeof request->run_name, "RunBackgroundScript");
  request->file_name = file_name;
  request->source = script_manager_get_slot_source_pool(slot);
  request->entry = function[0] ? function : nullptr;
  request->parameters = script_manager_get_slot_parameters(slot);
  return 0;
}

void add_time_pair(script* s, sp_call_s* call, const char* key, int32_t seconds, int* code) {
  char text[64] = {};
  if (seconds != 0) date::unix_to_string(seconds, text, LOCAL_DATE_TIME);
  if (*code >= 0) *code = s->set_return_cluster_pair(call, key, text, 0);
}

}  // namespace

int script_process::resolve_script_file(const script* caller, const char* name, char* out) {
  if (file::is_qualified_filename(name)) {
    std::snprintf(out, SL_PATH_PARAMETER_SIZE, "%s", name);
    return 0;
  }
  if (caller->file_path[0] == 0) return CODE_NO_SOURCE_FILE;
  char folder[SL_PATH_PARAMETER_SIZE];
  int code = file::get_path(caller->file_path, folder, SL_PATH_PARAMETER_SIZE);
  if (code < 0) return code;
  code = file::cat_paths(folder, name, out, SL_PATH_PARAMETER_SIZE);
  return code < 0 ? code : 0;
}

int script::run_background_script(sp_call_s* call) {
  if (!script_manager_exists()) {
    set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  int slot = script_manager_add_background_slot();
  if (slot < 0) return slot;
  int reported = 0;
  int code = prepare_background_slot(this, call, slot, &reported);
  if (code < 0) {
    script_manager_free_background_slot(slot);
    return code;
  }
  HANDLE thread = nullptr;
  if (reported == 0) reported = script_manager_start_thread(slot, &thread);
  if (reported != 0) script_manager_free_background_slot(slot);
  set_last_error(reported);
  call->result.handle_not_owned = 1;
  return set_return_value(call, thread);
}

int script::is_thread_running(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int code = get_parameter(call, &n, &handle);
  if (code < 0) return code;
  if ((code = check_last_parameter(call, n)) < 0) return code;
  if (!script_manager_exists()) {
    set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return set_return_value(call, 0u);
  }
  script_manager_lock();
  int slot = script_manager_find_running(handle_value(handle));
  script* object = slot >= 0 ? script_manager_get_slot_script(slot) : nullptr;
  uint32_t running = object != nullptr && object->thread_handle != nullptr ? 1u : 0u;
  script_manager_unlock();
  if (object == nullptr) set_last_error(ERROR_EOD);
  return set_return_value(call, running);
}

int script::support_add_script_props(sp_call_s* call, const sm_info_s* info) {
  char text[32];
  int code = set_return_cluster_pair(call, "Type", info->kind == SM_KIND_RUNNING ? "Active" : "Complete", 0);
  std::snprintf(text, sizeof text, "0x%" PRIX64, info->script_handle);
  if (code >= 0) code = set_return_cluster_pair(call, "ScriptHandle", text, 0);
  std::snprintf(text, sizeof text, "0x%" PRIX64, info->thread_handle);
  if (code >= 0) code = set_return_cluster_pair(call, "ThreadHandle", text, 0);
  if (code >= 0) code = set_return_cluster_pair(call, "SourceFile", info->file_path, 0);
  if (code >= 0) code = set_return_cluster_pair(call, "ScriptName", info->script_name, 0);
  if (code >= 0) code = set_return_cluster_pair(call, "ScriptDescription", info->description, 0);
  if (code >= 0) code = set_return_cluster_pair(call, "ScriptParent", info->run_name, 0);
  add_time_pair(this, call, "StartTime", info->start_time, &code);
  add_time_pair(this, call, "EndTime", info->kind == SM_KIND_RUNNING ? 0 : info->end_time, &code);
  if (info->kind != SM_KIND_FINISHED) return code;
  std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(info->result));
  if (code >= 0) code = set_return_cluster_pair(call, "ResultCode", text, 0);
  if (code >= 0 && info->error_log != nullptr) code = set_return_cluster_pair(call, "ErrorLog", "1", 0);
  if (code >= 0 && info->default_output_log != nullptr) code = set_return_cluster_pair(call, "DefaultLog", "1", 0);
  return code;
}

int script::get_script_properties(sp_call_s* call) {
  void* handle = reinterpret_cast<void*>(static_cast<uintptr_t>(script_handle));
  int n = 0;
  int code = get_optional_parameter(call, &n, &handle);
  if (code < 0) return code;
  if ((code = check_last_parameter(call, n)) < 0) return code;
  if (!script_manager_exists()) {
    set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
  }
  sm_info_s* info = new sm_info_s{};  // large: off the stack
  script_manager_lock();
  int index = script_manager_find_running(handle_value(handle));
  int found = index >= 0 ? script_manager_get_running_info(index, info) : -1;
  if (found != 0) {
    index = script_manager_find_finished(handle_value(handle));
    found = index >= 0 ? script_manager_get_finished_info(index, info) : -1;
  }
  script_manager_unlock();
  if (found != 0) {
    delete info;
    set_last_error(CODE_NOT_FOUND);
    return set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
  }
  code = support_add_script_props(call, info);
  delete info;
  return code;
}

namespace {

int take_script_log(script* s, sp_call_s* call, bool error_log) {
  void* handle = nullptr;
  int n = 0;
  int code = s->get_parameter(call, &n, &handle);
  if (code < 0) return code;
  if ((code = s->check_last_parameter(call, n)) < 0) return code;
  if (!script_manager_exists()) {
    s->set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return s->set_return_value(call, static_cast<void*>(nullptr));
  }
  class log* taken = script_manager_take_finished_log(handle_value(handle), error_log);
  if (taken == nullptr) {
    s->set_last_error(ERROR_EOD);
    return s->set_return_value(call, static_cast<void*>(nullptr));
  }
  code = s->register_object(taken, SL_HANDLE_LOG, call->result.statement, 0);
  if (code < 0) {
    script::delete_log_class(taken);
    s->set_last_error(code);
    return s->set_return_value(call, static_cast<void*>(nullptr));
  }
  return s->set_return_value(call, static_cast<void*>(taken));
}

}  // namespace

int script::get_script_error_log(sp_call_s* call) { return take_script_log(this, call, true); }

int script::get_script_default_log(sp_call_s* call) { return take_script_log(this, call, false); }
