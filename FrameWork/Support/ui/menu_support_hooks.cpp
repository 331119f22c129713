// Command hooks of menu_support: script functions run before and after a
// menu function. Each hook script is loaded once, shared by the hooks that
// name the same file, reloaded when the file changes and wound down (its
// "wrap_up") before it is released.
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/menu_support_detail.h"

namespace {

constexpr int NOT_HOOKED = static_cast<int>(0x80000001u);

uint64_t ticks_of(const FILETIME& time) { return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

}  // namespace

int menu_support::hook_init() {
  hooks_ready_ = true;
  return 0;
}

int menu_support::hook_add_hook(int function_id, const char* script_name, const char* function_name) {
  if (hook_find_id(function_id) >= 0) return static_cast<int>(0x80000001u);
  if (!script_name || !*script_name) return static_cast<int>(0x80000002u);
  if (std::strlen(script_name) >= sizeof(menu_hook_s::script_name)) return static_cast<int>(0x80000003u);
  if (!function_name || !*function_name) return static_cast<int>(0x80000004u);
  if (std::strlen(function_name) >= sizeof(menu_hook_s::function_name)) return static_cast<int>(0x80000005u);
  if (!hooks_ready_) hook_init();
  menu_hook_s hook;
  std::memset(&hook, 0, sizeof hook);
  hook.function_id = function_id;
  support::copy_to_field(hook.script_name, script_name);
  support::copy_to_field(hook.function_name, function_name);
  int sharing = hook_find_script(script_name);
  if (sharing >= 0) {
    hook.loaded = hooks_[sharing].loaded;
    hook.file_time = hooks_[sharing].file_time;
  }
  hooks_.push_back(hook);
  return 0;
}

int menu_support::hook_delete_hook(int function_id) {
  int position = hook_find_id(function_id);
  if (position < 0) return ERROR_EOD;
  script* object = hooks_[position].loaded;
  bool shared = false;
  for (int i = 0; i < hook_get_hook_count(); ++i)
    if (i != position && hooks_[i].loaded == object) shared = true;
  if (object && !shared) hook_release_script(position);
  hooks_.erase(hooks_.begin() + position);
  return 0;
}

int menu_support::hook_find_id(int function_id) {
  for (int i = 0; i < hook_get_hook_count(); ++i)
    if (hooks_[i].function_id == function_id) return i;
  return ERROR_EOD;
}

int menu_support::hook_find_script(const char* script_name) {
  if (!script_name) return ERROR_EOD;
  for (int i = 0; i < hook_get_hook_count(); ++i)
    if (xString::detail::equal_no_case(hooks_[i].script_name, script_name)) return i;
  return ERROR_EOD;
}

bool menu_support::hook_same_script(int a, int b) const {
  return xString::detail::equal_no_case(hooks_[a].script_name, hooks_[b].script_name);
}

int menu_support::hook_get_hook_data(int position, menu_hook_s* record) {
  if (position < 0 || position >= hook_get_hook_count()) return ERROR_RANGE;
  if (record) *record = hooks_[position];
  return 0;
}

script* menu_support::hook_get_script(int function_id) {
  int position = hook_find_id(function_id);
  return position < 0 ? nullptr : hooks_[position].loaded;
}

int menu_support::hook_get_script_name(int position, char* path) {
  if (position < 0 || position >= hook_get_hook_count()) return ERROR_RANGE;
  const char* name = hooks_[position].script_name;
  if (file::is_path_root(name)) support::copy_to_field(path, script::PATH_SIZE, name);
  else support::copy_to_field(path, script::PATH_SIZE, (support::program_folder() + "Scripts/" + name).c_str());
  return 0;
}

int menu_support::hook_get_last_error(int function_id, int* error) {
  int position = hook_find_id(function_id);
  if (position < 0) return static_cast<int>(0x80000001u);
  if (!hooks_[position].loaded) return static_cast<int>(0x80000002u);
  if (error) *error = hooks_[position].loaded->last_error_code;
  return 0;
}

// The script file's last-write time, 0 when it cannot be examined.
uint64_t menu_support::hook_file_time(int position) {
  char path[script::PATH_SIZE];
  hook_get_script_name(position, path);
  FILETIME time{};
  if (file::get_modified_time(path, &time) < 0) return 0;
  return ticks_of(time);
}

int menu_support::hook_run(int function_id, const char* text) {
  int position = hook_find_id(function_id);
  if (position < 0) return NOT_HOOKED;
  menu_hook_s* hook = &hooks_[position];
  if (hook->flags & MH_FAILED) {
    // A failed hook is not retried until its file changes.
    if (hook_file_time(position) == ticks_of(hook->file_time)) return NOT_HOOKED;
    hook_release_script(position);
    hook->flags &= ~MH_FAILED;
  }
  if (hook->loaded && hook_file_time(position) != ticks_of(hook->file_time)) hook_release_script(position);
  if (!hook->loaded) {
    int loaded = hook_load_script(position);
    if (loaded < 0) {
      hooks_[position].flags |= MH_FAILED;
      return loaded;
    }
  }
  return hook_run_script(position, function_id, text);
}

int menu_support::hook_load_script(int position) {
  if (position < 0 || position >= hook_get_hook_count()) return ERROR_RANGE;
  menu_hook_s& hook = hooks_[position];
  char path[script::PATH_SIZE];
  hook_get_script_name(position, path);
  auto loaded = std::make_unique<loaded_hook_script>();
  loaded->source = std::make_unique<xStringPool>("menu_hook");
  int read = loaded->source->append_from_file(path);
  if (read < 0) {
    support::log_print("    Error loading script hook %08X %s", static_cast<uint32_t>(read), hook.script_name);
    return read;
  }
  uint64_t time = hook_file_time(position);
  hook.file_time.dwLowDateTime = static_cast<DWORD>(time);
  hook.file_time.dwHighDateTime = static_cast<DWORD>(time >> 32);
  loaded->object = std::make_unique<script>();
  sl_run_s request{};
  support::copy_to_field(request.run_name, "MenuHook");
  request.source = loaded->source.get();
  request.file_name = path;
  int result = loaded->object->run(&request);
  class log* errors = loaded->object->error_log();
  if (errors != nullptr && errors->get_message_count(LOG_ERROR) > 0) {
    support::log_print("    Hook Script Errors 0x%08X %s:", static_cast<uint32_t>(result), hook.script_name);
    support::log_append_log(errors, "      ");
    return ERROR_SYNTAX;
  }
  hook.loaded = loaded->object.get();
  hook.flags &= ~MH_FAILED;
  for (int other = 0; other < hook_get_hook_count(); ++other) {
    if (other == position || hooks_[other].loaded || !hook_same_script(other, position)) continue;
    hooks_[other].loaded = hook.loaded;
    hooks_[other].file_time = hook.file_time;
  }
  hook_scripts_.push_back(std::move(loaded));
  return 0;
}

int menu_support::hook_run_script(int position, int function_id, const char* text) {
  if (position < 0 || position >= hook_get_hook_count()) return ERROR_RANGE;
  menu_hook_s& hook = hooks_[position];
  script* object = hook.loaded;
  if (!object) return ERROR_SOFT;
  if (hook.function_index == 0) {
    int start = sl_hooks::function_start(object, hook.function_name);
    if (start < 0) {
      hook.flags |= MH_FAILED;
      support::log_print("    Error finding script hook %s", hook.function_name);
      return 0;
    }
    hook.function_index = start;
  }
  sl_run_param_s parameters{};
  parameters.entry[0].kind = SL_RUN_PARAM_INTEGER;
  parameters.entry[0].integer = function_id;
  parameters.entry[1].kind = SL_RUN_PARAM_STRING;
  parameters.entry[1].string = text ? text : "";
  auto call = sl_hooks::new_call(hook.function_index, hook.function_name);
  int translated = object->run_translate_parameters(&parameters, &call->call);
  if (translated < 0) return translated;
  int ran = object->run_function(call.get(), "Menu Hook");
  if (ran < 0) {
    sl_hooks::report_run_error(object, ran);
    return ERROR_EXIT;
  }
  const sp_result_s& answer = call->call.result;
  return answer.result_type == VP_BASE_INTEGER ? static_cast<int>(answer.integer_result) : 0;
}

int menu_support::hook_wind_down(int position) {
  if (position < 0 || position >= hook_get_hook_count()) return ERROR_RANGE;
  script* object = hooks_[position].loaded;
  return object ? sl_hooks::run_wrap_up(object, "Menu Hook Wind Down") : 0;
}

int menu_support::hook_release_script(int position) {
  if (position < 0 || position >= hook_get_hook_count()) return ERROR_RANGE;
  script* object = hooks_[position].loaded;
  if (!object) return 0;
  hook_wind_down(position);
  for (menu_hook_s& hook : hooks_) {
    if (hook.loaded != object) continue;
    hook.loaded = nullptr;
    hook.flags = 0;
    hook.function_index = 0;
  }
  for (auto it = hook_scripts_.begin(); it != hook_scripts_.end(); ++it)
    if ((*it)->object.get() == object) {
      hook_scripts_.erase(it);
      break;
    }
  return 0;
}

int menu_support::hook_release() {
  for (menu_hook_s& hook : hooks_) std::memset(&hook, 0, sizeof hook);
  hook_scripts_.clear();  // each loaded script destroyed once
  hooks_.clear();
  return 0;
}
