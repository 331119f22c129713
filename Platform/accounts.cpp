// Account and host look-ups over getpwuid_r, getgrnam_r, gethostname and
// getaddrinfo; every failure leaves a Windows error number as last error.
#include "Platform/accounts.h"

#include <grp.h>
#include <limits.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/settings_storage.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

// The reentrant look-ups want a buffer whose size they may ask to grow.
std::vector<char> lookup_buffer() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  return std::vector<char>(size > 0 ? static_cast<size_t>(size) : 16384);
}

// A look-up that found nothing sets errno to 0 or ENOENT-like values; the
// Windows answer for an unknown account is "no mapping".
bool not_found(int error) {
  win_error::set_last(error == 0 || error == ENOENT || error == ESRCH || error == EBADF || error == EPERM
                          ? win_error::none_mapped
                          : win_error::from_errno(error));
  return false;
}

bool find_user(const char* name, uint32_t uid, bool by_name, passwd* entry, std::vector<char>* buffer) {
  passwd* found = nullptr;
  int error;
  for (;;) {
    error = by_name ? getpwnam_r(name, entry, buffer->data(), buffer->size(), &found)
                    : getpwuid_r(uid, entry, buffer->data(), buffer->size(), &found);
    if (error != ERANGE || buffer->size() > (1u << 20)) break;
    buffer->resize(buffer->size() * 2);
  }
  return found ? true : not_found(error);
}

bool find_group(const char* name, uint32_t gid, bool by_name, group* entry, std::vector<char>* buffer) {
  group* found = nullptr;
  int error;
  for (;;) {
    error = by_name ? getgrnam_r(name, entry, buffer->data(), buffer->size(), &found)
                    : getgrgid_r(gid, entry, buffer->data(), buffer->size(), &found);
    if (error != ERANGE || buffer->size() > (1u << 20)) break;
    buffer->resize(buffer->size() * 2);
  }
  return found ? true : not_found(error);
}

// The text's lines one by one, without their line ends.
template <typename Visit>
void for_each_line(std::string_view text, Visit visit) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!visit(line)) return;
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view next_word(std::string_view* text) {
  size_t start = 0;
  while (start < text->size() && is_blank((*text)[start])) ++start;
  size_t end = start;
  while (end < text->size() && !is_blank((*text)[end])) ++end;
  std::string_view word = text->substr(start, end - start);
  text->remove_prefix(end);
  return word;
}

}  // namespace

bool passwd_files_come_first(std::string_view nsswitch) {
  int lines = 0;
  bool first = false;
  for_each_line(nsswitch, [&](std::string_view line) {
    line = line.substr(0, line.find('#'));
    std::string_view rest = line;
    std::string_view database = next_word(&rest);
    if (database != "passwd:") {
      // "passwd :" and other spellings are left to the service.
      if (database.substr(0, 6) == "passwd") lines = 2;
      return lines < 2;
    }
    ++lines;
    std::string_view service = next_word(&rest);
    std::string_view after = next_word(&rest);
    first = service == "files" && (after.empty() || after.front() != '[');
    return lines < 2;
  });
  return lines == 1 && first;
}

bool account_in_passwd_text(std::string_view text, uint32_t uid, std::string* name, std::string* gecos) {
  bool found = false;
  for_each_line(text, [&](std::string_view line) {
    if (line.empty() || line.front() == '#') return true;
    if (line.front() == '+' || line.front() == '-' || is_blank(line.front())) return false;
    std::string_view fields[7];
    size_t count = 0;
    for (std::string_view rest = line;; ++count) {
      size_t colon = rest.find(':');
      if (count < 7) fields[count] = rest.substr(0, colon);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
    if (count != 6 || fields[0].empty()) return false;
    uint32_t id = 0;
    std::string_view digits = fields[2];
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return false;
    if (id != uid) return true;
    *name = std::string(fields[0]);
    *gecos = std::string(fields[4]);
    found = true;
    return false;
  });
  return found;
}

uint32_t real_user_id() { return static_cast<uint32_t>(getuid()); }
uint32_t effective_user_id() { return static_cast<uint32_t>(geteuid()); }

namespace {

// The process's own account, as a Windows process keeps its logon user:
// looked up once (the look-up reads the name-service configuration and the
// account database, and start-up asks several times); other accounts are
// looked up on every call.
struct own_account {
  std::mutex lock;
  bool known = false;
  uint32_t uid = 0;
  std::string name, display_name;
};

own_account& own() {
  static own_account* account = new own_account;  // kept to the very end of the process
  return *account;
}

// The display name is the GECOS field up to its first comma.
std::string display_of_gecos(const char* gecos) { return std::string(gecos, strcspn(gecos, ",")); }

// The account file read as the file service reads it, when the service
// configuration sends passwd look-ups there first. The name service's first
// use reads its configuration, asks for the cache daemon and takes more time
// than the rest of start-up; the answer is the same entry.
// A file it cannot read leaves the last error as it was.
bool look_up_user_in_files(uint32_t uid, std::string* name, std::string* display_name) {
  constexpr size_t LARGEST_FILE = 4u << 20;
  uint32_t last_error = win_error::get_last();
  std::string text, gecos;
  bool found = read_whole_file("/etc/nsswitch.conf", &text, LARGEST_FILE) && passwd_files_come_first(text) &&
               read_whole_file("/etc/passwd", &text, LARGEST_FILE) && account_in_passwd_text(text, uid, name, &gecos);
  if (!found) {
    win_error::set_last(last_error);
    return false;
  }
  *display_name = display_of_gecos(gecos.c_str());
  return true;
}

bool look_up_user(uint32_t uid, std::string* name, std::string* display_name) {
  if (look_up_user_in_files(uid, name, display_name)) return true;
  passwd entry{};
  std::vector<char> buffer = lookup_buffer();
  if (!find_user(nullptr, uid, false, &entry, &buffer)) return false;
  *name = entry.pw_name ? entry.pw_name : "";
  *display_name = display_of_gecos(entry.pw_gecos ? entry.pw_gecos : "");
  return true;
}

// The process's own account by its real user id, looked up the first time.
bool own_account_of(uint32_t uid, std::string* name, std::string* display_name) {
  own_account& account = own();
  std::lock_guard<std::mutex> hold(account.lock);
  if (!account.known || account.uid != uid) {
    account.known = false;
    if (!look_up_user(uid, &account.name, &account.display_name)) return false;  // asked again next time
    account.known = true;
    account.uid = uid;
  }
  if (name) *name = account.name;
  if (display_name) *display_name = account.display_name;
  return true;
}

}  // namespace

bool user_of_id(uint32_t uid, std::string* name, std::string* display_name) {
  if (uid == real_user_id()) return own_account_of(uid, name, display_name);
  std::string found_name, found_display;
  if (!look_up_user(uid, &found_name, &found_display)) return false;
  if (name) *name = found_name;
  if (display_name) *display_name = found_display;
  return true;
}

bool own_user(std::string* name, std::string* display_name) {
  return own_account_of(real_user_id(), name, display_name);
}

bool user_id_of_name(const char* name, uint32_t* uid) {
  passwd entry{};
  std::vector<char> buffer = lookup_buffer();
  if (!name || !*name || !find_user(name, 0, true, &entry, &buffer)) {
    if (!name || !*name) win_error::set_last(win_error::none_mapped);
    return false;
  }
  if (uid) *uid = static_cast<uint32_t>(entry.pw_uid);
  return true;
}

bool group_id_of_name(const char* name, uint32_t* gid) {
  group entry{};
  std::vector<char> buffer = lookup_buffer();
  if (!name || !*name || !find_group(name, 0, true, &entry, &buffer)) {
    if (!name || !*name) win_error::set_last(win_error::none_mapped);
    return false;
  }
  if (gid) *gid = static_cast<uint32_t>(entry.gr_gid);
  return true;
}

bool group_of_id(uint32_t gid, std::string* name) {
  group entry{};
  std::vector<char> buffer = lookup_buffer();
  if (!find_group(nullptr, gid, false, &entry, &buffer)) return false;
  if (name) *name = entry.gr_name ? entry.gr_name : "";
  return true;
}

bool caller_in_group(uint32_t gid) {
  if (static_cast<uint32_t>(getegid()) == gid) return true;
  int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  count = getgroups(count, groups.data());
  for (int i = 0; i < count; ++i)
    if (static_cast<uint32_t>(groups[static_cast<size_t>(i)]) == gid) return true;
  return false;
}

bool host_name(std::string* name) {
  char text[HOST_NAME_MAX + 2] = {};
  if (gethostname(text, sizeof text - 1) != 0) {
    win_error::set_last_from_errno();
    return false;
  }
  if (name) *name = text;
  return true;
}

bool host_dns_name(std::string* name) {
  std::string host;
  if (!host_name(&host)) return false;
  if (host.find('.') == std::string::npos) {
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_UNSPEC;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) == 0 && list) {
      if (list->ai_canonname && list->ai_canonname[0]) host = list->ai_canonname;
      freeaddrinfo(list);
    }
  }
  if (name) *name = host;
  return true;
}

bool kernel_release(std::string* system, std::string* release, std::string* machine) {
  utsname names{};
  if (uname(&names) != 0) {
    win_error::set_last_from_errno();
    return false;
  }
  if (system) *system = names.sysname;
  if (release) *release = names.release;
  if (machine) *machine = names.machine;
  return true;
}

}  // namespace platform

namespace platform {

bool become_user(uint32_t uid, uint32_t gid) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
    win_error::set_last_from_errno();
    return false;
  }
  return ::geteuid() == uid && ::getegid() == gid;
}

}  // namespace platform
