// The link tools that hand a link to the desktop: "open" with the desktop's
// program for the address (xdg-open), and showing a target in its folder
// (the file manager's D-Bus ShowItems through gdbus when it answers, else
// xdg-open of the folder). Programs start from an argument vector, never a
// shell; the tools wait a bounded time for them.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/process.h"

namespace {

// How long a started program may take to answer.
constexpr int HTML_SHELL_WAIT_MS = 5000;
constexpr int HTML_SHELL_STEP_MS = 20;

// 0 when the program ran and ended with 0; 1 when it ended otherwise or
// still runs after the wait; -1 when it could not be started.
int html_shell_run(const std::vector<std::string>& arguments) {
  uint32_t id = 0;
  if (!platform::start_process(arguments[0].c_str(), arguments, nullptr, &id)) return -1;
  for (int waited = 0; waited <= HTML_SHELL_WAIT_MS; waited += HTML_SHELL_STEP_MS) {
    int exit_code = 0;
    const int state = platform::wait_process(id, false, &exit_code);
    if (state == 1) return exit_code == 0 ? 0 : 1;
    if (state < 0) return 1;
    platform::sleep_milliseconds(HTML_SHELL_STEP_MS);
  }
  return 1;
}

// A local path as a file URI, with the bytes a URI may not hold escaped.
std::string html_shell_file_uri(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       std::strchr("/-._~!$&()*+,;=:@", c) != nullptr;
    if (plain && c != 0) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

// The item shown selected in its folder; false when no program answered.
bool html_shell_show_in_folder(const std::string& path) {
  // gdbus takes a GVariant text: the URI inside single quotes.
  std::string uri = html_shell_file_uri(path), quoted;
  for (char c : uri) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  const int asked = html_shell_run({"gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1",
                                    "--object-path", "/org/freedesktop/FileManager1", "--method",
                                    "org.freedesktop.FileManager1.ShowItems", "['" + quoted + "']", ""});
  if (asked == 0) return true;
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  return html_shell_run({"xdg-open", folder}) >= 0;
}

}  // namespace

int html_tools::send_link_to_shell(edit_data_exchange* edx) {
  std::string value;
  if (const int rc = find_link_reference(edx, "html_tools::send_link_to_shell", true, false, &value); rc < 0)
    return rc;
  if (value[0] == '#' || value[0] == '?') {
    say(html_tools_messages::CANNOT_QUALIFY, static_cast<unsigned>(ERROR_EOD));
    return ERROR_EOD;
  }
  std::string address = value;
  if (value[0] != '/') {
    std::vector<char> qualified(4096, '\0');
    int flags = 0;
    const int rc = file::qualify_url(document, value.c_str(), qualified.data(), &flags);
    if (rc < 0 || (flags & QU_NO_PATH_BASIS) != 0) {
      const int code = rc < 0 ? rc : ERROR_SOFT;
      say(html_tools_messages::CANNOT_QUALIFY, static_cast<unsigned>(code));
      return code;
    }
    qualified[4095] = 0;
    address = qualified.data();
  }
  // The desktop opens it; what it answers does not matter.
  html_shell_run({"xdg-open", address});
  return 0;
}

int html_tools::open_target_folder(edit_data_exchange* edx) {
  std::string value;
  if (const int rc = find_link_reference(edx, "html_tools::open_target_folder", false, true, &value); rc < 0)
    return rc;
  std::vector<char> qualified(4096, '\0');
  int flags = 0;
  const int rc = file::qualify_url(document, value.c_str(), qualified.data(), &flags);
  qualified[4095] = 0;
  if (rc < 0 || (flags & (QU_ERROR | QU_NO_PATH_BASIS)) != 0 || qualified[0] == 0) {
    say(html_tools_messages::NO_BASIS);
    return ERROR_CANCEL;
  }
  if (value.size() + std::strlen(qualified.data()) >= 4092) {
    say(html_tools_messages::URI_TOO_LARGE);
    return ERROR_CANCEL;
  }
  std::string path = qualified.data();
  if (path.rfind("file://", 0) == 0) path = path.substr(7);
  if (const size_t cut = path.find_first_of("#?"); cut != std::string::npos) path.resize(cut);
  if (!html_shell_show_in_folder(path)) {
    mb::internal("html_tools::open_target_folder", 1, -1);
    return ERROR_WINDOWS_API;
  }
  return 0;
}
