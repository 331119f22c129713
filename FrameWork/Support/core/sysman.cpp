// System identification and accounts: user and computer names, elevation,
// group membership and account identifiers over the platform's databases.
#include "FrameWork/Support/core/sysman.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "Platform/accounts.h"
#include "Platform/win_error.h"

namespace support {

int get_os_version(dll_control_s* record) {
  if (!record) return ERROR_PARAMETER;
  record->win_major = 0;
  record->win_major = static_cast<uint8_t>(sysman::SYSMAN_WINDOWS_CLASS);
  return 0;
}

}  // namespace support

namespace sysman {

namespace {

const char unknown_name[] = "Unknown";
// The identifier authority and kinds of local accounts.
const char user_sid_prefix[] = "S-1-22-1-";
const char group_sid_prefix[] = "S-1-22-2-";

void copy_cut(char* out, const std::string& text) {
  if (!out) return;
  size_t n = text.size() < SYSMAN_NAME_SIZE - 1 ? text.size() : SYSMAN_NAME_SIZE - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

void set_empty(char* out) {
  if (out) out[0] = 0;
}

int windows_failure() { return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF); }

bool too_long(const char* text) { return strnlen(text, SYSMAN_ACCOUNT_NAME_MAX + 1) > SYSMAN_ACCOUNT_NAME_MAX; }

std::string short_host_name() {
  std::string host;
  if (!platform::host_name(&host)) return std::string();
  return host.substr(0, host.find('.'));
}

// "domain\name" names a local account only when the domain is this computer
// (or absent); the account name part goes to *account.
bool local_account_part(const char* name, std::string* account) {
  const char* slash = std::strchr(name, '\\');
  if (!slash) {
    *account = name;
    return true;
  }
  std::string domain(name, static_cast<size_t>(slash - name));
  std::string host = short_host_name();
  bool same = domain.empty() || domain == "." || domain.size() == host.size();
  for (size_t i = 0; same && !domain.empty() && domain != "." && i < host.size(); ++i)
    same = xString::detail::ascii_lower(domain[i]) == xString::detail::ascii_lower(host[i]);
  *account = slash + 1;
  return same;
}

// Reads "S-1-22-k-<id>" strictly; 1 for a well-formed identifier of a local
// account (kind and id set), 0 for another well-formed identifier, -1 when
// the text is not an identifier at all.
int parse_sid(const char* text, int* kind, uint32_t* id) {
  if (std::strncmp(text, "S-1-", 4) != 0) return -1;
  uint64_t parts[16];
  int count = 0;
  const char* p = text + 4;
  for (;;) {
    if (*p < '0' || *p > '9' || count == 16) return -1;
    uint64_t value = 0;
    while (*p >= '0' && *p <= '9') {
      value = value * 10 + static_cast<uint64_t>(*p++ - '0');
      if (value > 0xFFFFFFFFFFFFull) return -1;
    }
    parts[count++] = value;
    if (*p == 0) break;
    if (*p++ != '-') return -1;
  }
  if (count == 3 && parts[0] == 22 && (parts[1] == 1 || parts[1] == 2) && parts[2] <= 0xFFFFFFFFu) {
    *kind = static_cast<int>(parts[1]);
    *id = static_cast<uint32_t>(parts[2]);
    return 1;
  }
  return 0;
}

}  // namespace

void split_version_text(const char* text, uint32_t* major, uint32_t* minor, uint32_t* build, uint32_t* revision) {
  uint32_t* outputs[4] = {major, minor, build, revision};
  uint32_t values[4] = {0, 0, 0, 0};
  const char* p = text ? text : "";
  for (int part = 0; part < 4 && *p; ++part) {
    uint64_t value = 0;
    while (*p >= '0' && *p <= '9') {
      if (value <= 0xFFFFFFFFu) value = value * 10 + static_cast<uint64_t>(*p - '0');
      ++p;
    }
    values[part] = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
    while (*p && *p != '.' && *p != '-') ++p;
    if (*p) ++p;
  }
  for (int i = 0; i < 4; ++i)
    if (outputs[i]) *outputs[i] = values[i];
}

int get_kernel32_version(uint32_t* major, uint32_t* minor, uint32_t* build, uint32_t* revision) {
  std::string release;
  if (!platform::kernel_release(nullptr, &release, nullptr)) release = "0.0.0.0";
  split_version_text(release.c_str(), major, minor, build, revision);
  return 0;
}

int get_user_name_basic(char* name) {
  if (!name) return 0;
  std::string login;
  if (!platform::own_user(&login, nullptr)) {
    std::strcpy(name, unknown_name);
    return windows_failure();
  }
  copy_cut(name, login);
  return 0;
}

void split_account_name(const char* account, char* name, char* domain) {
  const char* text = account ? account : "";
  const char* slash = std::strchr(text, '\\');
  if (!slash) {
    copy_cut(name, text);
    set_empty(domain);
    return;
  }
  copy_cut(name, slash + 1);
  copy_cut(domain, std::string(text, static_cast<size_t>(slash - text)));
}

int get_user_name(char* name, char* domain, char* display_name) {
  if (!domain && !display_name) return get_user_name_basic(name);
  if (name) std::strcpy(name, unknown_name);
  set_empty(domain);
  set_empty(display_name);
  std::string login, display;
  if (!platform::own_user(&login, &display)) return get_user_name_basic(name);
  // Local accounts belong to the computer's domain, as "COMPUTER\user".
  std::string account = short_host_name() + "\\" + login;
  char ignored[SYSMAN_NAME_SIZE];
  split_account_name(account.c_str(), name ? name : ignored, domain);
  copy_cut(display_name, display);
  return 0;
}

int get_computer_name_basic(char* name) {
  std::string host;
  if (!platform::host_name(&host)) {
    if (name) std::strcpy(name, unknown_name);
    return windows_failure();
  }
  copy_cut(name, host.substr(0, host.find('.')));
  return 0;
}

int get_computer_name(char* name, char* dns_domain, char* dns_name) {
  if (!dns_domain && !dns_name) return get_computer_name_basic(name);
  if (name) std::strcpy(name, unknown_name);
  set_empty(dns_domain);
  set_empty(dns_name);
  std::string host;
  if (!platform::host_name(&host)) return get_computer_name_basic(name);
  copy_cut(name, host.substr(0, host.find('.')));
  std::string full;
  if (platform::host_dns_name(&full)) {
    size_t dot = full.find('.');
    copy_cut(dns_name, full);
    if (dot != std::string::npos) copy_cut(dns_domain, full.substr(dot + 1));
  }
  return 0;
}

// Both answer from the effective user id, which the platform always knows,
// so neither can answer "yes" for want of an answer.
int is_elevated() { return platform::effective_user_id() == 0 ? 1 : 0; }
int is_administrator() { return platform::effective_user_id() == 0 ? 1 : 0; }

int runelevated(HWND, const char*, const char*, const char*, int) {
  win_error::set_last(win_error::not_supported);
  return 0;
}

HANDLE getelevatedprocess(HWND, const char*, const char*, const char*, int) {
  win_error::set_last(win_error::not_supported);
  return nullptr;
}

int is_user_in_group(const char* group, const char* user, const char* password) {
  if (!group) {
    win_error::set_last(win_error::invalid_parameter);
    return windows_failure();
  }
  if (too_long(group)) return ERROR_OVERFLOW;
  // A log-on with a clear-text password is not offered here.
  if (user && password && user[0]) {
    win_error::set_last(win_error::not_supported);
    return windows_failure();
  }
  std::string account;
  uint32_t gid = 0;
  if (!local_account_part(group, &account)) {
    win_error::set_last(win_error::none_mapped);
    return windows_failure();
  }
  if (!platform::group_id_of_name(account.c_str(), &gid)) return windows_failure();
  return platform::caller_in_group(gid) ? 1 : 0;
}

int name_to_sid(const char* name, char* sid_text, char* full_name) {
  set_empty(sid_text);
  set_empty(full_name);
  if (!name) {
    win_error::set_last(win_error::invalid_parameter);
    return windows_failure();
  }
  if (too_long(name)) return ERROR_OVERFLOW;
  std::string account;
  uint32_t id = 0;
  const char* prefix = user_sid_prefix;
  bool found = local_account_part(name, &account);
  if (found && !platform::user_id_of_name(account.c_str(), &id)) {
    prefix = group_sid_prefix;
    found = platform::group_id_of_name(account.c_str(), &id);
  }
  if (!found) return ERROR_EOD | static_cast<int>(win_error::none_mapped);
  if (full_name) std::snprintf(full_name, SYSMAN_FULL_NAME_SIZE, "%s\\%s", short_host_name().c_str(), account.c_str());
  if (sid_text) std::snprintf(sid_text, SYSMAN_NAME_SIZE, "%s%u", prefix, id);
  return 0;
}

int sid_to_name(const char* sid_text, char* full_name) {
  set_empty(full_name);
  int kind = 0;
  uint32_t id = 0;
  int form = sid_text ? parse_sid(sid_text, &kind, &id) : -1;
  if (form < 0) {
    win_error::set_last(win_error::invalid_sid);
    return windows_failure();
  }
  std::string name;
  bool found = form == 1 && (kind == 1 ? platform::user_of_id(id, &name, nullptr) : platform::group_of_id(id, &name));
  if (!found) return ERROR_EOD | static_cast<int>(win_error::none_mapped);
  if (full_name) std::snprintf(full_name, SYSMAN_FULL_NAME_SIZE, "%s\\%s", short_host_name().c_str(), name.c_str());
  return 0;
}

}  // namespace sysman
