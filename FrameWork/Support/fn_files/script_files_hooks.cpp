// File processing hooks of scripts: one hook script, process-wide, that the
// file layer calls when files are created, opened and closed.
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_hooks.h"

namespace {

constexpr int PREFIX_SIZE = 32;
constexpr int FILTER_SIZE = 128;
constexpr int LAST_HOOK_SLOT = 6;
// The entry suffixes in the order of their hook ids, 1 to 7.
constexpr const char* HOOK_SUFFIXES[] = {"close", "create", "delete", "get_info", "is_managed", "open", "rename"};

void drop_control(file_hook_scope_s& scope) {
  if (scope.control == nullptr) return;
  scope.control->release();
  delete scope.control;
  scope.control = nullptr;
}

}  // namespace

int script::file_processing_set_hook(sp_call_s* call) {
  char script_file[PATH_SIZE];
  char prefix[PREFIX_SIZE] = "file_";
  char scope_name[PATH_SIZE] = "";
  char filter[FILTER_SIZE] = "";
  int n = 0;
  int result = get_parameter(call, &n, script_file, sizeof script_file);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, prefix, sizeof prefix)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, scope_name, sizeof scope_name)) < 0) return result;
  file_hook_scope_s& scope = file_object::hook_scope();
  std::lock_guard<std::recursive_mutex> hold(scope.lock);
  // The filter is replaced before anything else, also when the call fails.
  scope.wildcards[0] = 0;
  if ((result = get_optional_parameter(call, &n, filter, sizeof filter)) < 0) return result;
  if (result == 0) std::snprintf(scope.wildcards, sizeof scope.wildcards, "%s", filter);
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (script_file[0] == 0) {
    drop_control(scope);
    scope.scope_flags &= ~file_object::FOH_SCOPE_CLOUD;
    return set_return_value(call, 0u);
  }
  if (scope.control != nullptr) {
    std::snprintf(last_error_text, sizeof last_error_text, "Hook already set");
    return set_return_value(call, static_cast<uint32_t>(ERROR_CONDITION));
  }
  auto control = std::make_unique<sl_hook_control>();
  control->init();
  int slot = 0;
  for (int id = 1; id <= 7; ++id) {
    char entry[PREFIX_SIZE + 16];
    std::snprintf(entry, sizeof entry, "%s%s", prefix, HOOK_SUFFIXES[id - 1]);
    slot = control->add_hook(id, script_file, entry);
    if (slot < 0) {
      control->release();
      std::snprintf(last_error_text, sizeof last_error_text, "Error adding hook '%s'", entry);
      last_error_code = slot;
      return set_return_value(call, static_cast<uint32_t>(slot));
    }
  }
  scope.control = control.release();
  if (std::strcmp(scope_name, "%cloud%") == 0) scope.scope_flags |= file_object::FOH_SCOPE_CLOUD;
  else scope.scope_flags &= ~file_object::FOH_SCOPE_CLOUD;
  return set_return_value(call, static_cast<uint32_t>(LAST_HOOK_SLOT));
}

int script::file_processing_get_hook(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  file_hook_scope_s& scope = file_object::hook_scope();
  std::lock_guard<std::recursive_mutex> hold(scope.lock);
  char name[SL_HOOK_SCRIPT_NAME_SIZE] = "";
  if (scope.control != nullptr) scope.control->get_script_name(1, name);
  return set_return_value(call, name);
}
