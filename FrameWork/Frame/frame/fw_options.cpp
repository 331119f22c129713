// The frame's settings object: the e-mail settings and their defaults.
#include "FrameWork/Frame/frame/fw_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/string_pool.h"

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool same_name(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

void copy(char* target, size_t size, std::string_view value) {
  size_t n = std::min(size - 1, value.size());
  std::memcpy(target, value.data(), n);
  target[n] = 0;
}

int to_int(std::string_view value) { return std::atoi(std::string(value).c_str()); }

}  // namespace

fw_options::fw_options() {
  std::snprintf(name, sizeof name, "%s", "Frame");
  set_defaults();
}

fw_options& fw_options::settings() {
  static fw_options object;
  return object;
}

int fw_options::set_defaults() {
  email_send_mode = 0;
  smtp_alias[0] = smtp_hostname[0] = smtp_user[0] = smtp_password[0] = smtp_from_email[0] = 0;
  smtp_port = 25;
  return 0;
}

int fw_options::set_parameters(const char* text) {
  if (!text) return 0;
  std::string_view rest(text);
  while (!rest.empty()) {
    size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
    if (same_name(key, "Email Send Mode")) email_send_mode = to_int(value);
    else if (same_name(key, "SMTP Alias")) copy(smtp_alias, sizeof smtp_alias, value);
    else if (same_name(key, "SMTP Hostname")) copy(smtp_hostname, sizeof smtp_hostname, value);
    else if (same_name(key, "SMTP User")) copy(smtp_user, sizeof smtp_user, value);
    else if (same_name(key, "SMTP Port")) smtp_port = to_int(value);
    else if (same_name(key, "SMTP From Email")) copy(smtp_from_email, sizeof smtp_from_email, value);
  }
  return 0;
}

int fw_options::get_parameters(xStringPool* pool) {
  if (!pool) return 0;
  // The password never travels as plain settings text.
  char line[400];
  std::snprintf(line, sizeof line, "Email Send Mode: %d\r\n", email_send_mode);
  pool->append_string(line);
  const std::pair<const char*, const char*> texts[] = {{"SMTP Alias", smtp_alias},
                                                       {"SMTP Hostname", smtp_hostname},
                                                       {"SMTP User", smtp_user},
                                                       {"SMTP From Email", smtp_from_email}};
  for (auto [key, value] : texts) {
    std::snprintf(line, sizeof line, "%s: %s\r\n", key, value);
    pool->append_string(line);
  }
  std::snprintf(line, sizeof line, "SMTP Port: %d\r\n", smtp_port);
  pool->append_string(line);
  return 0;
}
