#include "Platform/desktop_shell.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/process.h"

namespace platform {

namespace {

// How long a started program may take to answer.
constexpr int SHELL_WAIT_MS = 5000;
constexpr int SHELL_STEP_MS = 20;

// 0 when the program ran and ended with 0; 1 when it ended otherwise or
// still runs after the wait; -1 when it could not be started.
int run_and_wait(const std::vector<std::string>& arguments) {
  uint32_t id = 0;
  if (!start_process(arguments[0].c_str(), arguments, nullptr, &id)) return -1;
  for (int waited = 0; waited <= SHELL_WAIT_MS; waited += SHELL_STEP_MS) {
    int exit_code = 0;
    const int state = wait_process(id, false, &exit_code);
    if (state == 1) return exit_code == 0 ? 0 : 1;
    if (state < 0) return 1;
    sleep_milliseconds(SHELL_STEP_MS);
  }
  return 1;
}

// A local path as a file URI, with the bytes a URI may not hold escaped.
std::string file_uri(const std::string& path) {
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

}  // namespace

bool desktop_open(const std::string& address) { return run_and_wait({"xdg-open", address}) >= 0; }

bool desktop_show_in_folder(const std::string& path) {
  // gdbus takes a GVariant text: the URI inside single quotes.
  std::string uri = file_uri(path), quoted;
  for (char c : uri) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  const int asked = run_and_wait({"gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1",
                                  "--object-path", "/org/freedesktop/FileManager1", "--method",
                                  "org.freedesktop.FileManager1.ShowItems", "['" + quoted + "']", ""});
  if (asked == 0) return true;
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  return run_and_wait({"xdg-open", folder}) >= 0;
}

}  // namespace platform
