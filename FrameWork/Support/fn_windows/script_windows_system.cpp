// Group 2's system and user functions: computer and user names, the system
// report, metrics, the environment, administrator and elevation tests,
// Windows error texts, group membership and security identifiers.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/environment.h"
#include "Platform/win/input.h"
#include "Platform/win_error.h"

namespace {

// Each of the three names the support layer fills.
constexpr int NAME_BUFFER_SIZE = 4096;
// User name and password of IsUserInGroup: at most 4095 characters.
constexpr int CREDENTIAL_SIZE = 4096;
// Longest name or value of an environment entry, in bytes.
constexpr size_t ENVIRONMENT_TEXT_LIMIT = 0x1FFFFD;
constexpr int TRANSLATION_SIZE = 256;

// Zero-fills on every way out, so no copy of a password outlives the call.
struct wiped_text {
  char text[CREDENTIAL_SIZE] = {};
  ~wiped_text() {
    volatile char* p = text;
    for (int i = 0; i < CREDENTIAL_SIZE; ++i) p[i] = 0;
  }
};

}  // namespace

// An optional int mode and nothing after it. A mode of the wrong type is
// not taken, so its detail stays and the slot counts as one too many.
int script::windows_mode_parameter(sp_call_s* call, int* mode) {
  int n = 0;
  *mode = 0;
  if (!is_last_parameter(call, n) && get_parameter(call, &n, mode) < 0) *mode = 0;
  return check_last_parameter(call, n);
}

int script::get_computer_name(sp_call_s* call) {
  int mode = 0;
  int result = windows_mode_parameter(call, &mode);
  if (result < 0) return result;
  std::vector<char> names(3 * NAME_BUFFER_SIZE, 0);
  char* name = names.data();
  result = sysman::get_computer_name(name, name + NAME_BUFFER_SIZE, name + 2 * NAME_BUFFER_SIZE);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  if (mode < 0 || mode > 2) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, "");
  }
  return set_return_value(call, name + mode * NAME_BUFFER_SIZE);
}

int script::get_user_name(sp_call_s* call) {
  int mode = 0;
  int result = windows_mode_parameter(call, &mode);
  if (result < 0) return result;
  std::vector<char> names(3 * NAME_BUFFER_SIZE, 0);
  char* name = names.data();
  result = sysman::get_user_name(name, name + NAME_BUFFER_SIZE, name + 2 * NAME_BUFFER_SIZE);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  if (mode < 0 || mode > 2) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, "");
  }
  return set_return_value(call, name + mode * NAME_BUFFER_SIZE);
}

// The system report whole, or its first line (the system's name) alone.
int script::windows_system_report(sp_call_s* call, bool first_line) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  xStringPool pool;
  int result = sysman::get_system_data(&pool);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  const char* report = pool.get_string_pointer(0);
  if (report == nullptr || report[0] == 0) {
    set_last_error(ERROR_EOD);
    return set_return_value(call, "");
  }
  const char* end = std::strchr(report, '\r');
  if (!first_line || end == nullptr || end == report) return set_return_value(call, report);
  return set_return_value(call, report, static_cast<int>(end - report));
}

int script::get_operating_system_name(sp_call_s* call) { return windows_system_report(call, true); }

int script::get_system_information(sp_call_s* call) { return windows_system_report(call, false); }

int script::get_operating_system_version(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, static_cast<int>(support::app()->win_major));
}

int script::get_platform_type(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, sysman::platform_text().c_str());
}

int script::get_system_metrics(sp_call_s* call) {
  int n = 0, index = 0;
  int result = get_parameter(call, &n, &index);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, win::GetSystemMetrics(index));
}

int script::is_process_administrator(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, sysman::is_administrator());
}

int script::is_process_elevated(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, sysman::is_elevated());
}

// The program is a 64-bit one: no need to ask.
int script::is_windows_64_bit(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, 1);
}

int script::translate_windows_error(sp_call_s* call) {
  int n = 0, code = 0;
  int result = get_parameter(call, &n, &code);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  char text[TRANSLATION_SIZE] = {};
  support::translate_windows_error(code, text, 0);
  return set_return_value(call, text);
}

// Rows of "Name" and "Value" for each entry whose name is not empty; entries
// without "=" or with "=" first (hidden per-drive entries) are left out.
int script::get_environment_strings(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  std::vector<std::string> entries;
  if (!platform::environment_entries(&entries)) {
    set_last_error(ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF));
    return set_empty_cluster(call);
  }
  int stop = 0, rows = 0;
  for (const std::string& entry : entries) {
    size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    std::string name = entry.substr(0, equals), value = entry.substr(equals + 1);
    if (name.size() > ENVIRONMENT_TEXT_LIMIT || value.size() > ENVIRONMENT_TEXT_LIMIT) {
      stop = ERROR_OVERFLOW;
      break;
    }
    stop = set_return_cluster_table_row_start(call, -1);
    if (stop >= 0) stop = set_return_cluster_pair(call, "Name", name.c_str(), 0);
    if (stop >= 0) stop = set_return_cluster_pair(call, "Value", value.c_str(), 0);
    if (stop < 0) break;
    ++rows;
  }
  if (stop < 0 && static_cast<uint32_t>(stop) >= 0xC0000000u) return stop;
  if (stop < 0) set_last_error(stop);
  if (rows == 0) return set_empty_cluster(call);
  int result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

int script::is_user_in_group(sp_call_s* call) {
  int n = 0, error = 0;
  const char* group = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  wiped_text user, password;
  int result = get_optional_parameter(call, &n, user.text, CREDENTIAL_SIZE);
  if (result < 0) return result;
  if (result == 0) result = get_optional_parameter(call, &n, password.text, CREDENTIAL_SIZE);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Without a user name the caller's own membership is checked, password or not.
  result = sysman::is_user_in_group(group, user.text[0] ? user.text : nullptr, user.text[0] ? password.text : nullptr);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, 0);
  }
  return set_return_value(call, result == 1 ? 1 : 0);
}

// One ANSI string in, one text out through the account look-up.
int script::windows_account_text(sp_call_s* call, int (*look_up)(const char*, char*)) {
  int n = 0, error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  char answer[sysman::SYSMAN_FULL_NAME_SIZE] = {};
  int result = look_up(text, answer);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  return set_return_value(call, answer);
}

int script::get_sid_for_name(sp_call_s* call) {
  return windows_account_text(call, [](const char* name, char* sid) { return sysman::name_to_sid(name, sid, nullptr); });
}

int script::get_name_for_sid(sp_call_s* call) { return windows_account_text(call, sysman::sid_to_name); }
