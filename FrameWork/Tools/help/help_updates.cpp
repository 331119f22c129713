// The update check: one HTTPS request "chk_up.php?ver=<version>" to the
// update server of the settings, and the answer's first letter: "P" a
// notice, "V" a new version offered (Yes starts the updater and closes the
// frame), anything else an information message.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/help/help_detail.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/process.h"
#include "Platform/sound.h"
#include "Platform/win/message.h"

namespace {

// The longest answer read, and the bounds of the request.
constexpr int HELP_ANSWER_LIMIT = 511;
constexpr int64_t HELP_BODY_LIMIT = 65536;
constexpr uint32_t HELP_REQUEST_MS = 30000;

std::string& help_update_server() {
  static std::string address;
  return address;
}

std::string help_query_escape(const char* text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || std::strchr("-._~", *c)) {
      out += static_cast<char>(*c);
    } else {
      out += '%';
      out += hex[*c >> 4];
      out += hex[*c & 15];
    }
  }
  return out;
}

bool help_severe(int rc) { return (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u; }

}  // namespace

int help_tools::set_update_server(const char* address) {
  help_update_server() = address != nullptr ? address : "";
  return 0;
}

int help_tools::check_updates(const char* version) {
  // 1.
  progress meter;
  if (const int rc = meter.create("Checking For Updates...", 1000, nullptr, nullptr); rc < 0) return rc;
  // 2. Only an HTTPS server named in the settings is asked.
  uri_components_s parts{};
  if (help_update_server().empty() || file::get_uri_components(help_update_server().c_str(), &parts) < 0 ||
      parts.scheme_type != URI_SCHEME_HTTPS || parts.host[0] == 0) {
    meter.destroy();
    mb::ok(help_tools_instance(), help_tools_messages::NO_UPDATE_SERVER);
    return ERROR_CANCEL;
  }
  http session;
  char error_text[1024] = "";
  int rc = session.connect(&parts, error_text);
  if (rc < 0) {
    meter.destroy();
    mb::ok(help_tools_instance(), help_tools_messages::NO_SERVER, error_text);
    return rc;
  }
  session.set_timeout(HELP_REQUEST_MS, HELP_REQUEST_MS);
  session.set_transfer_limits(HELP_BODY_LIMIT, HELP_REQUEST_MS, 1, 15);
  // 3.
  std::string path = parts.path;
  if (!path.empty() && path.back() != '/') path += '/';
  path = "/" + path + "chk_up.php";
  const std::string query = "ver=" + help_query_escape(version != nullptr ? version : "");
  rc = session.get(path.c_str(), query.c_str());
  if (rc < 0) {
    meter.destroy();
    if (help_severe(rc) && (static_cast<uint32_t>(rc) & 0xFF000000u) == static_cast<uint32_t>(ERROR_MEMORY))
      return rc;
    internet::translate_internet_error(rc, error_text);
    mb::ok(help_tools_instance(), help_tools_messages::NO_SERVER, error_text);
    return rc;
  }
  // 4 and 5. At most 511 bytes of the answer.
  std::vector<char> answer(HELP_ANSWER_LIMIT + 1, 0);
  int total = 0;
  bool failed = session.status < 200 || session.status > 300;
  while (!failed && total < HELP_ANSWER_LIMIT) {
    int count = HELP_ANSWER_LIMIT - total;
    const int read = session.read(answer.data() + total, &count);
    if (read == ERROR_EOD) break;
    if (read < 0) {
      failed = true;
      break;
    }
    total += count;
  }
  session.disconnect();
  meter.destroy();
  if (failed) {
    mb::ok(help_tools_instance(), help_tools_messages::NO_ANSWER);
    return 0;
  }
  answer[static_cast<size_t>(total)] = 0;
  std::string text(answer.data());
  if (text[0] == 'P') {
    mb::ok(help_tools_instance(), help_tools_messages::ANSWER, text.c_str());
  } else if (text[0] == 'V') {
    if (mb::query_yes_no(help_tools_instance(), help_tools_messages::ANSWER, text.c_str()) == mb::IDYES) {
      if (fnUpdater[0] == 0) {
        platform::message_beep(-1);
      } else {
        uint32_t id = 0;
        if (platform::start_process(fnUpdater, {fnUpdater}, nullptr, &id)) {
          if (HWND frame = html_tools::app()->hwFrame) win::PostMessageA(frame, win::WM_CLOSE, 0, 0);
        } else {
          platform::message_beep(-1);
        }
      }
    }
  } else {
    mb::ok(text.c_str(), "I");
  }
  return 0;
}
