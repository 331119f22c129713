// The rules of script upload and test that need no server: the test
// address history, the messages of failed FTP steps and the delay before
// the test address opens.
#include <cstdio>
#include <cstring>
#include <functional>

#include "FrameWork/Tools/script_tools/script_tools.h"
#include "FrameWork/Tools/script_tools/upload_control.h"

namespace {

bool upload_severe(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }

}  // namespace

int script_tools::add_to_history(upload_control_s* record, const char* url) {
  if (record == nullptr || url == nullptr || url[0] == 0) return 0;
  for (int i = 0; i < UPLOAD_HISTORY_COUNT && record->history[i][0] != 0; ++i)
    if (std::strcmp(record->history[i], url) == 0) return 0;  // already there: the order stays
  std::memmove(record->history[1], record->history[0], sizeof record->history[0] * (UPLOAD_HISTORY_COUNT - 1));
  std::snprintf(record->history[0], sizeof record->history[0], "%s", url);
  return 1;
}

bool script_tools::is_plain_target_name(const char* name) {
  if (name == nullptr || name[0] == 0 || std::strpbrk(name, "/\\") != nullptr) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

int script_tools::connect_failure_message(int code) {
  if (upload_severe(code)) return 0;
  switch (code & 0xFFFF) {
    case 12002: return script_tools_messages::LOGIN_TIME_OUT;
    case 12005:
    case 12007: return script_tools_messages::BAD_ADDRESS;
    case 12013:
    case 12014:
    case 12015: return script_tools_messages::BAD_LOGIN;
    default: return script_tools_messages::LOGIN_ERROR;
  }
}

int script_tools::upload_failure_message(int code) {
  if (upload_severe(code)) return 0;
  return (code & 0xFFFF) == 12003 ? script_tools_messages::FTP_ERROR : script_tools_messages::UPLOAD_ERROR;
}

int script_tools::run_delay(uint32_t delay, const std::function<void(const char*)>& show,
                            const std::function<void(int)>& sleep) {
  int waited = 0;
  for (uint32_t n = delay / 100; n >= 1; --n) {
    char text[32];
    std::snprintf(text, sizeof text, "Delaying %2.1f", static_cast<double>(n) / 10.0);
    if (show) show(text);
    if (sleep) sleep(100);
    waited += 100;
  }
  return waited;
}
