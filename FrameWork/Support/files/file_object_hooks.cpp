// file_object's file-processing hooks: which files a hook script watches,
// and the parameter texts handed to it before and after create, open and
// close. Hook runs do not nest: a hook script's own files run no hooks.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/script_seam.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace {

constexpr size_t PARAMETER_SIZE = 0xFFFFF;

std::atomic<int> hooks_running{0};

// Keeps the counter of hook runs raised while a hook runs.
struct hook_run {
  hook_run() { ++hooks_running; }
  ~hook_run() { --hooks_running; }
};

std::string pair_hex(uint64_t value) {
  char text[32];
  snprintf(text, sizeof text, "0x%08X%08X", uint32_t(value >> 32), uint32_t(value));
  return text;
}

std::string time_text(const FILETIME& time, int flags) {
  char text[64] = "";
  date::file_time_to_string(time, text, flags);
  return text;
}

bool extension_is(const char* name, const char* extension) {
  const char* dot = strrchr(name, '.');
  const char* slash = strrchr(name, '/');
  const char* back = strrchr(name, '\\');
  if (!dot || (slash && slash > dot) || (back && back > dot)) return false;
  return xString::detail::equal_no_case(dot, extension);
}

}  // namespace

file_hook_scope_s& file_object::hook_scope() {
  static file_hook_scope_s scope;
  return scope;
}

int file_object::is_hooked_file_type(const char* name) {
  if (!name || !*name) return 0;
  char base[NAME_SIZE];
  file::get_filename(name, base, NAME_SIZE);
  const char* dot = strrchr(base, '.');
  if (extension_is(base, ".tmp") || (dot && dot[1] == '~') || base[0] == '~') return 0;
  if (file::is_file_temp_path(name)) return 0;
  file_hook_scope_s& scope = hook_scope();
  std::lock_guard<std::recursive_mutex> hold(scope.lock);
  if (!(scope.scope_flags & FOH_SCOPE_CLOUD) || !file::is_cloud_path(name)) return 0;
  return !scope.wildcards[0] || xString::is_wild_list_match(base, scope.wildcards) ? 1 : 0;
}

int file_object::is_hook_managed(const char* name) {
  std::lock_guard<std::recursive_mutex> hold(hook_scope().lock);
  sl_hook_control* control = hook_scope().control;
  if (!control || !is_hooked_file_type(name)) return 0;
  std::string parameters(PARAMETER_SIZE, '\0');
  xString::append_parameter(parameters.data(), "filename", "%s", name);
  hook_run running;
  return script_seam::run_hook(control, HOOK_MANAGED, "preprocess", parameters.c_str(), nullptr) == 1 ? 1 : 0;
}

int file_object::run_hook(int id, const char* function, const char* parameters) {
  // The hooks cannot be removed while one of them runs.
  std::lock_guard<std::recursive_mutex> hold(hook_scope().lock);
  sl_hook_control* control = hook_scope().control;
  if (!control) return 0;
  hook_run running;
  return script_seam::run_hook(control, id, function, parameters, nullptr);
}

// Asks the hook before a create or open; a negative answer refuses it, 1
// puts the file under watch.
int file_object::hook_preprocess(int id, const char* name, int mode, const char* caller_id) {
  hook_state &= ~FOH_WATCHED;
  std::lock_guard<std::recursive_mutex> hold(hook_scope().lock);
  if (!hook_scope().control || hooks_running.load() != 0 || !is_hooked_file_type(name)) return 0;
  std::string parameters(PARAMETER_SIZE, '\0');
  xString::append_parameter(parameters.data(), "filename", "%s", name);
  xString::append_parameter(parameters.data(), "f_mode", mode);
  xString::append_parameter(parameters.data(), "caller_id", "%s", caller_id ? caller_id : "");
  int answer = run_hook(id, "preprocess", parameters.c_str());
  if (answer < 0) return answer;
  if (answer == 1) hook_state |= FOH_WATCHED;
  return 0;
}

void file_object::hook_error(int id, const char* name, int code) {
  std::string parameters(PARAMETER_SIZE, '\0');
  xString::append_parameter(parameters.data(), "filename", "%s", name);
  xString::append_parameter(parameters.data(), "error", code);
  run_hook(id, "error", parameters.c_str());
}

int file_object::hook_postprocess(int id, bool handles_as_pairs) {
  std::string parameters(PARAMETER_SIZE, '\0');
  char* text = parameters.data();
  uint64_t api = uint64_t(reinterpret_cast<uintptr_t>(handle));
  uint64_t self = uint64_t(reinterpret_cast<uintptr_t>(this));
  xString::append_parameter(text, "filename", "%s", file_name);
  if (handles_as_pairs) {
    xString::append_parameter(text, "api_handle", "%s", pair_hex(api).c_str());
    xString::append_parameter(text, "object_handle", "%s", pair_hex(self).c_str());
  } else {
    xString::append_parameter(text, "api_handle", "0x%llX", static_cast<unsigned long long>(api));
    xString::append_parameter(text, "object_handle", "0x%llX", static_cast<unsigned long long>(self));
  }
  xString::append_parameter(text, "control_flags", c_flags);
  xString::append_parameter(text, "owner_id", "%s", o_id);
  xString::append_parameter(text, "f_mode", fo_mode);
  xString::append_parameter(text, "f_size", file_size);
  xString::append_parameter(text, "c_time", "%s", time_text(file_create_time, date::DS_ISO_8601).c_str());
  xString::append_parameter(text, "m_time", "%s", time_text(file_modified_time, date::DS_ISO_8601).c_str());
  int answer = run_hook(id, "postprocess", text);
  return answer < 0 ? answer : 0;
}

// What the close hooks are told about the file, taken before the handle goes.
void file_object::close_hook_stats(FILETIME* modified, uint64_t* size) {
  file::get_modified_time(handle, modified, 1);
  bool known = (c_flags & FOC_KIND_MASK) == FOC_KIND_CLOUD ? file_cloud::get_size(handle, size) >= 0
                                                            : platform::file_size(handle, size);
  if (!known) mb::internal("file::get_size", 2, int(win_error::get_last() & 0xFFFF));
}

// The close hooks: "preprocess" before the handle goes, "postprocess" with
// the close's result after; their answers are not used.
void file_object::close_hook(const char* function, int result, const FILETIME& modified, uint64_t size,
                             HANDLE closed) {
  std::string parameters(PARAMETER_SIZE, '\0');
  char* text = parameters.data();
  if (strcmp(function, "postprocess") == 0) xString::append_parameter(text, "result", result);
  xString::append_parameter(text, "filename", "%s", file_name);
  xString::append_parameter(text, "api_handle", "%s", pair_hex(uint64_t(reinterpret_cast<uintptr_t>(closed))).c_str());
  xString::append_parameter(text, "object_handle", "%s", pair_hex(uint64_t(reinterpret_cast<uintptr_t>(this))).c_str());
  xString::append_parameter(text, "control_flags", c_flags);
  xString::append_parameter(text, "modified", "%s", time_text(modified, date::DS_ISO_8601 | date::DATE_FLAG_UTC).c_str());
  xString::append_parameter(text, "size", size);
  xString::append_parameter(text, "writes", write_count);
  run_hook(HOOK_CLOSE, function, text);
}
