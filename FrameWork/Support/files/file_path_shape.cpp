// Path shapes: schemes, drives and UNC prefixes recognised as text, and the
// delimiter functions that read, add, convert and count folder levels.
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/thread_record.h"

namespace file::detail {

// The scheme tests and the path's start are the URI functions' own answers,
// so a path and a URL are told apart the same way everywhere.
int scheme_length(const char* text) {
  char scheme[16];
  get_uri_scheme(text, scheme);
  return static_cast<int>(strlen(scheme));
}

bool has_uri_scheme(const char* text) { return get_uri_scheme(text, nullptr) != URI_SCHEME_NONE; }

bool is_file_scheme(const char* text) { return get_uri_scheme(text, nullptr) == URI_SCHEME_FILE; }

int path_component_start(const char* text) {
  // The record is large; one per thread keeps it off a deep caller's stack,
  // made at the thread's first use.
  if (!text) return -1;
  uri_components_s& components = thread_record<uri_components_s>();
  get_uri_components(text, &components);  // a path too long for the record still has its start
  return components.path_position;
}

bool is_drive_path(const char* text) {
  return is_ascii_letter(text[0]) && text[1] == ':' && is_delimiter(text[2]);
}

bool is_unc(const char* text) { return text[0] == '\\' && text[1] == '\\'; }

bool folds_case(const char* a, const char* b) {
  auto windows = [](const char* t) {
    return t && ((is_ascii_letter(t[0]) && t[1] == ':') || is_unc(t));
  };
  return windows(a) || windows(b);
}

bool same_char(char a, char b, bool fold, bool delimiters_alike) {
  if (delimiters_alike && is_delimiter(a) && is_delimiter(b)) return true;
  return fold ? lower(a) == lower(b) : a == b;
}

int last_delimiter(const char* text, size_t length) {
  for (size_t i = length; i > 0; --i)
    if (is_delimiter(text[i - 1])) return static_cast<int>(i - 1);
  return -1;
}

int copy_text(const char* text, size_t length, char* out, int size) {
  size_t room = size > 0 ? static_cast<size_t>(size) : MAX_PATH_TEXT;
  bool cut = length >= room;
  if (cut) length = room - 1;
  std::memmove(out, text, length);
  out[length] = 0;
  return cut ? ERROR_OVERFLOW : static_cast<int>(length);
}

}  // namespace file::detail

namespace file {

using namespace file::detail;

int get_path_delimiter(const char* path) {
  if (!path) return 0;
  for (; *path; ++path)
    if (is_delimiter(*path)) return *path;
  return 0;
}

int get_path_connector(const char* path, char* out) {
  int delimiter = get_path_delimiter(path);
  if (out) {
    out[0] = static_cast<char>(delimiter);
    out[1] = 0;
  }
  return delimiter ? delimiter : ERROR_SOFT;
}

int add_path_delimiter(char* path, int kind) {
  if (!path) return ERROR_PARAMETER;
  size_t length = strnlen(path, MAX_PATH_TEXT);
  if (length == 0) return 0;
  int last = last_delimiter(path, length);
  if (last < 0 && kind == 0) {
    mb::internal("file::add_path_delimiter", 1, -1);
    return ERROR_CONDITION;
  }
  if (is_delimiter(path[length - 1])) return 0;
  if (length + 1 >= static_cast<size_t>(MAX_PATH_TEXT)) return ERROR_OVERFLOW;
  path[length] = last >= 0 ? path[last] : static_cast<char>(kind);
  path[length + 1] = 0;
  return 0;
}

// Drive and UNC names are Windows text and keep '\'; every other name is
// written with '/', the delimiter of this system's own paths.
int normalize_path_delimiters(char* path) {
  if (!path) return ERROR_PARAMETER;
  bool windows = is_drive_path(path) || is_unc(path);
  char to = windows ? '\\' : '/';
  for (char* p = path; *p; ++p)
    if (is_delimiter(*p)) *p = to;
  return 0;
}

template <typename Char>
static int replace_delimiters(const Char* path, Char* out, Char from, Char to) {
  if (!path) return ERROR_PARAMETER;
  if (!out) out = const_cast<Char*>(path);
  size_t i = 0;
  for (; path[i]; ++i) out[i] = path[i] == from ? to : path[i];
  out[i] = 0;
  return 0;
}

int path_to_uri_delimiters(const char* path, char* out) { return replace_delimiters(path, out, '\\', '/'); }
int path_to_ms_delimiters(const char* path, char* out) { return replace_delimiters(path, out, '/', '\\'); }
int path_to_uri_delimiters(const wchar16* path, wchar16* out) {
  return replace_delimiters<wchar16>(path, out, u'\\', u'/');
}
int path_to_ms_delimiters(const wchar16* path, wchar16* out) {
  return replace_delimiters<wchar16>(path, out, u'/', u'\\');
}

int path_level_up(const char* path, char* out) {
  if (!path) return ERROR_PARAMETER;
  if (!out) out = const_cast<char*>(path);
  size_t length = strnlen(path, MAX_PATH_TEXT - 1);
  if (length && is_delimiter(path[length - 1])) --length;
  int cut = last_delimiter(path, length);
  size_t kept = cut < 0 ? 0 : static_cast<size_t>(cut) + 1;
  std::memmove(out, path, kept);
  out[kept] = 0;
  return static_cast<int>(kept);
}

// The root of a path for display: through the first delimiter that is not
// followed by another one (C:\ of a drive path).
static size_t collapse_root_length(const char* path, size_t folder_end) {
  for (size_t i = 0; i < folder_end; ++i)
    if (is_delimiter(path[i]) && !is_delimiter(path[i + 1])) return i + 1;
  return folder_end;
}

int collapse_path(const char* path, char* out, int length) {
  if (!path || !out) return ERROR_PARAMETER;
  size_t size = strnlen(path, MAX_PATH_TEXT - 1);
  if (length <= 0 || static_cast<int>(size) < length) {
    copy_text(path, size, out, MAX_PATH_TEXT);
    return 0;
  }
  int last = last_delimiter(path, size);
  if (last < 0) {
    copy_text(path, size, out, MAX_PATH_TEXT);
    return 0;
  }
  size_t root = collapse_root_length(path, static_cast<size_t>(last) + 1);
  char delimiter = root > 0 && path[root - 1] == '/' ? '/' : '\\';
  std::string shown(path, root);
  shown += "...";
  shown += delimiter;
  shown.append(path + last + 1, size - last - 1);
  copy_text(shown.c_str(), shown.size(), out, MAX_PATH_TEXT);
  return 0;
}

}  // namespace file
