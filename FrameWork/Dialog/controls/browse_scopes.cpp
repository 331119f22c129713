// The open and save path scopes: two process-wide lists of at most ten
// folders in one 2,048-byte text area each, and the test of whether a path
// lies in one of them.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "Platform/path_links.h"

namespace dialog_strings {
void register_table();
}

namespace {

constexpr int SCOPE_FULL = ERROR_OVERFLOW | 1, SCOPE_AREA_FULL = ERROR_OVERFLOW | 2;
constexpr int OUTSIDE_SCOPE_BASE = ERROR_CANCEL | 0x100000;

struct path_scope {
  char area[BROWSE_SCOPE_AREA] = {};
  char* entries[BROWSE_SCOPE_ENTRIES] = {};
};

// Scripts may run off the user-interface thread, so the scopes are locked.
std::mutex scope_lock;
path_scope open_scope, save_scope;

// The folder a path names, for comparing: "\" read as "/", links of its
// existing part resolved, then "." and ".." folded and doubled or closing
// delimiters dropped. Case is kept: two folders differing in case are two.
std::string folder_form(const char* path) {
  std::string text(path ? path : "");
  for (char& c : text)
    if (c == '\\') c = '/';
  text = platform::resolve_path_links(text);
  const bool rooted = !text.empty() && text[0] == '/';
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('/', at);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (!rooted) parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string out = rooted ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

// True when `path` is the folder or lies beneath it, on a delimiter.
bool lies_in(const std::string& folder, const std::string& path) {
  if (folder.empty()) return false;
  if (path.compare(0, folder.size(), folder) != 0) return false;
  return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

int add_to_scope(path_scope& scope, const char* path) {
  std::lock_guard<std::mutex> hold(scope_lock);
  if (!path || !*path) {
    scope = path_scope{};
    return 0;
  }
  char copy[FB_PATH_SIZE];
  std::snprintf(copy, sizeof copy, "%s", path);
  file::apply_pseudonym(copy, nullptr);
  const std::string wanted = folder_form(copy);
  int count = 0;
  for (; count < BROWSE_SCOPE_ENTRIES && scope.entries[count]; ++count)
    if (folder_form(scope.entries[count]) == wanted) return 0;
  if (count == BROWSE_SCOPE_ENTRIES) return SCOPE_FULL;
  size_t used = 0;
  if (count) used = static_cast<size_t>(scope.entries[count - 1] - scope.area) + std::strlen(scope.entries[count - 1]);
  const size_t length = std::strlen(copy);
  if (length + used + (count ? 1 : 0) + 4 >= sizeof scope.area) return SCOPE_AREA_FULL;
  char* place = scope.area + used + (count ? 1 : 0);
  std::memcpy(place, copy, length + 1);
  scope.entries[count] = place;
  return 0;
}

bool in_scope(const path_scope& scope, const char* path) {
  std::lock_guard<std::mutex> hold(scope_lock);
  if (!scope.entries[0]) return true;
  const std::string where = folder_form(path);
  for (int i = 0; i < BROWSE_SCOPE_ENTRIES && scope.entries[i]; ++i)
    if (lies_in(folder_form(scope.entries[i]), where)) return true;
  return false;
}

// A folder tree node is shown when it lies in a scope folder or holds one,
// so that the way down to a scope folder stays open.
bool node_in_scope(const path_scope& scope, const char* path) {
  std::lock_guard<std::mutex> hold(scope_lock);
  if (!scope.entries[0]) return true;
  const std::string node = folder_form(path);
  for (int i = 0; i < BROWSE_SCOPE_ENTRIES && scope.entries[i]; ++i) {
    const std::string folder = folder_form(scope.entries[i]);
    if (lies_in(folder, node) || lies_in(node, folder)) return true;
  }
  return false;
}

int scope_path(const path_scope& scope, char* out, int index) {
  if (out) out[0] = 0;
  if (index < 0 || index >= BROWSE_SCOPE_ENTRIES) return ERROR_RANGE;
  if (!out) return ERROR_PARAMETER;
  std::lock_guard<std::mutex> hold(scope_lock);
  for (int i = 0; i < index; ++i)
    if (!scope.entries[i]) return ERROR_EOD;
  if (!scope.entries[index]) return ERROR_EOD;
  std::snprintf(out, FB_PATH_SIZE, "%s", scope.entries[index]);
  return 0;
}

}  // namespace

int browse::add_open_path_scope(const char* path) { return add_to_scope(open_scope, path); }
int browse::add_save_path_scope(const char* path) { return add_to_scope(save_scope, path); }
int browse::is_open_in_scope(const char* path) { return in_scope(open_scope, path) ? 1 : 0; }
int browse::is_save_in_scope(const char* path) { return in_scope(save_scope, path) ? 1 : 0; }
int browse::get_open_scope_path(char* out, int index) { return scope_path(open_scope, out, index); }
int browse::get_save_scope_path(char* out, int index) { return scope_path(save_scope, out, index); }

int browse::test_and_report_path_scope(const char* path, int mode) {
  bool pass = true;
  switch (mode) {
    case 0: pass = is_open_in_scope(path) || is_save_in_scope(path); break;
    case 1: pass = is_open_in_scope(path); break;
    case 2: pass = is_save_in_scope(path); break;
    default: break;
  }
  if (pass) return 0;
  dialog_strings::register_table();
  mb::ok(dialog_module::instance(), 5031);
  return OUTSIDE_SCOPE_BASE + mode + 1;
}

int browse::is_scope_node_allowed(const char* path, int mode) {
  switch (mode) {
    case 0: return node_in_scope(open_scope, path) || node_in_scope(save_scope, path) ? 1 : 0;
    case 1: return node_in_scope(open_scope, path) ? 1 : 0;
    case 2: return node_in_scope(save_scope, path) ? 1 : 0;
    default: return 1;
  }
}

int browse::test_and_warn_edit_scope(const char* path) {
  if (!is_save_in_scope(path)) {
    dialog_strings::register_table();
    mb::ok(dialog_module::instance(), 5032);
  }
  return 0;
}
