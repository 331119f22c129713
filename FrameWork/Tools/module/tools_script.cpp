// The "Tools" script function HTMLValidate: the HTML validator run on a file
// or a Mapped Text Object into a log of its own, exported into the script's
// default log or another log object, answering the count of errors.
#include <cstdint>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/module/tools_module.h"

namespace {

constexpr int VALIDATE_WRONG_TYPE = static_cast<int>(0x80000FE8u);
constexpr uint32_t VALIDATE_USE_SCRIPT_PROGRESS = 0x80000000u;
constexpr int VALIDATE_PATH_SIZE = 4096;

// A failure with its text: the script's last error and the function's result.
int validate_fail(script* owner, sp_call_s* call, int code, const char* text) {
  owner->set_last_error(code);
  owner->set_last_error("%s", text);
  owner->set_return_value(call, static_cast<uint32_t>(code));
  return 0;
}

}  // namespace

namespace tools {

int sk_html_validate(script* owner, sp_call_s* call) {
  int n = 0;
  // 1. A file name or a Mapped Text Object.
  std::string file;
  void* target_handle = nullptr;
  const bool is_name = owner->is_base_type_astring(call, 0) != 0;
  if (is_name) {
    char name[VALIDATE_PATH_SIZE] = "";
    if (const int rc = owner->get_parameter(call, &n, name, sizeof name); rc < 0) return rc;
    file = name;
  } else if (owner->is_base_type_handle(call, 0)) {
    if (const int rc = owner->get_parameter(call, &n, &target_handle); rc < 0) return rc;
  } else {
    owner->set_parameter_error(0, "must be compatible HANDLE or string");
    return VALIDATE_WRONG_TYPE;
  }
  // 2. and 3.
  uint32_t flags = 0;
  if (const int rc = owner->get_optional_parameter(call, &n, &flags); rc < 0) return rc;
  void* log_handle = reinterpret_cast<void*>(intptr_t(-1));
  if (const int rc = owner->get_optional_parameter(call, &n, &log_handle); rc < 0) return rc;
  // 4.
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  // 5.
  mapped_data* document = nullptr;
  if (!is_name) {
    document = owner->find_mapped_text_object(target_handle);
    if (document == nullptr) return validate_fail(owner, call, INVALID_HANDLE, "Invalid Mapped Text Object handle.");
  }
  class log* destination = nullptr;
  if (log_handle == reinterpret_cast<void*>(intptr_t(-1))) {
    destination = owner->default_output_log();
  } else if (log_handle != nullptr) {
    destination = owner->find_log_object(log_handle);
    if (destination == nullptr) return validate_fail(owner, call, INVALID_HANDLE, "Invalid Log Object handle.");
  }
  // 6.
  progress* report = (flags & VALIDATE_USE_SCRIPT_PROGRESS) ? owner->progress_state.object : nullptr;
  html_tools::html_validator(2, nullptr, nullptr, nullptr, 0);
  info_view_log run_log;
  const int result = is_name ? html_tools::html_validator(0, const_cast<char*>(file.c_str()), &run_log, report, flags)
                             : html_tools::html_validator(1, document, &run_log, report, flags);
  // 7.
  if (result < 0) return validate_fail(owner, call, result, "Error validating.");
  if (destination != nullptr) {
    if (const int exported = run_log.export_log(destination); exported < 0)
      return validate_fail(owner, call, exported, "Error copying log.");
  }
  const int errors = run_log.error_count + run_log.fatal_count;
  owner->set_last_error(errors);
  owner->set_return_value(call, errors);
  return 0;
}

}  // namespace tools
