// Taking names apart: file name, extension, folder part, drive, UNC server
// and share, fragment, and the first name of a command line.
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/core/result_codes.h"

namespace file {

using namespace file::detail;

namespace {

// The index of the last '#' that has no '.', '/' or '\' after it, or -1.
int bare_fragment_mark(const char* text, size_t length, bool dot_ends) {
  // Scans from the end, so "page.htm#top" gives 8. With dot_ends set, "a#b.c" gives -1, as the dot
  // is met before the '#'.
  for (size_t i = length; i > 0; --i) {
    char c = text[i - 1];
    if (c == '#') return static_cast<int>(i - 1);
    if (is_delimiter(c) || (dot_ends && c == '.')) return -1;
  }
  return -1;
}

// The end of the name part of a URL: the first '?', else a bare fragment.
size_t url_name_end(const char* path, size_t length) {
  const char* query = static_cast<const char*>(memchr(path, '?', length));
  if (query) return static_cast<size_t>(query - path);
  int mark = bare_fragment_mark(path, length, true);
  return mark < 0 ? length : static_cast<size_t>(mark);
}

// A text with no terminator inside a path buffer cannot be taken apart: the
// part found in its first 4096 bytes would be wrong.
bool over_long(const char* path, char* out) {
  if (strnlen(path, MAX_PATH_TEXT) < static_cast<size_t>(MAX_PATH_TEXT)) return false;
  if (out) *out = 0;
  return true;
}

// A colon ends the folder part as well, so the name in "C:x.txt" starts at 2. With neither colon
// nor delimiter the whole text is the name.
size_t file_name_start(const char* path, size_t end) {
  for (size_t i = end; i > 0; --i) {
    char c = path[i - 1];
    if (is_delimiter(c) || c == ':') return i;
  }
  return 0;
}

}  // namespace

int get_filename(const char* path, char* out, int size) {
  if (!path) return ERROR_PARAMETER;
  // A null out writes the result over the path, which must then be writable despite the const.
  if (!out) out = const_cast<char*>(path);
  if (over_long(path, out)) return ERROR_OVERFLOW;
  size_t length = strnlen(path, MAX_PATH_TEXT);
  // Query and fragment are cut for URLs only; in a local name '?' and '#' count as ordinary
  // characters.
  size_t end = has_uri_scheme(path) ? url_name_end(path, length) : length;
  size_t start = file_name_start(path, end);
  return copy_text(path + start, end - start, out, size);
}

int get_filename(char* path) { return get_filename(path, nullptr, 0); }

int get_filename_name(const char* path, char* out) {
  if (!path) return ERROR_PARAMETER;
  if (!out) out = const_cast<char*>(path);
  if (over_long(path, out)) return ERROR_OVERFLOW;
  size_t length = strnlen(path, MAX_PATH_TEXT);
  size_t start = file_name_start(path, length);
  // Cuts at the first dot of the name, so "a.tar.gz" gives "a" and ".profile" gives an empty text.
  // The search begins at the name, which keeps dots in folder names out of it.
  const char* dot = static_cast<const char*>(memchr(path + start, '.', length - start));
  size_t end = dot ? static_cast<size_t>(dot - path) : length;
  copy_text(path + start, end - start, out, MAX_PATH_TEXT);
  return 0;
}

int get_extension(const char* path, char* out, int size) {
  if (!path) return ERROR_PARAMETER;
  if (over_long(path, out)) return ERROR_OVERFLOW;
  size_t length = strnlen(path, MAX_PATH_TEXT);
  size_t begin = 0, end = length;
  if (has_uri_scheme(path)) {
    int start = path_component_start(path);
    // Only the path component of a URL is searched, otherwise the ".com" of a bare host would pass
    // for an extension. Without a path the range is empty and the result is ERROR_EOD.
    begin = start < 0 ? length : static_cast<size_t>(start);
    end = begin;
    while (end < length && path[end] != '?' && path[end] != '#') ++end;
  } else {
    const char* query = static_cast<const char*>(memchr(path, '?', length));
    if (query) end = static_cast<size_t>(query - path);
  }
  size_t name = begin;
  for (size_t i = end; i > begin; --i)
    if (is_delimiter(path[i - 1])) {
      name = i;
      break;
    }
  const char* dot = nullptr;
  // The last dot counts, and it stays in the result: "a.tar.gz" gives ".gz".
  for (size_t i = end; i > name; --i)
    if (path[i - 1] == '.') {
      dot = path + i - 1;
      break;
    }
  if (!dot) {
    if (out) *out = 0;
    return ERROR_EOD;
  }
  size_t dot_at = static_cast<size_t>(dot - path);
  if (!out) return static_cast<int>(end - dot_at);
  const char* hash = static_cast<const char*>(memchr(dot, '#', end - dot_at));
  size_t stop = hash ? static_cast<size_t>(hash - path) : end;
  return copy_text(dot, stop - dot_at, out, size);
}

// The scheme and authority of a URL whose path has no folder, with a '/'.
static int url_root(const char* path, size_t length, char* out, int size) {
  size_t i = static_cast<size_t>(scheme_length(path));
  while (i < length && is_delimiter(path[i])) ++i;
  while (i < length && !is_delimiter(path[i]) && path[i] != '?' && path[i] != '#') ++i;
  std::string root(path, i);
  root += '/';
  copy_text(root.c_str(), root.size(), out, size);
  return ERROR_EOD;
}

int get_path(const char* path, char* out, int size) {
  if (!path) return ERROR_PARAMETER;
  if (!out) out = const_cast<char*>(path);
  if (over_long(path, out)) return ERROR_OVERFLOW;
  size_t length = strnlen(path, MAX_PATH_TEXT);
  bool url = has_uri_scheme(path);
  int start = path_component_start(path);
  size_t end = length;
  if (url) {
    size_t i = start < 0 ? length : static_cast<size_t>(start);
    while (i < length && path[i] != '?' && path[i] != '#') ++i;
    end = i;
  }
  int last = start < 0 ? -1 : last_delimiter(path, end);
  // A last delimiter before the path component belongs to the authority, so the path holds no
  // folder.
  if (start < 0 || last < start) {
    if (url && !is_file_scheme(path) && length) return url_root(path, length, out, size);
    *out = 0;
    return ERROR_EOD;
  }
  int copied = copy_text(path, static_cast<size_t>(last) + 1, out, size);
  // Success is 0 here, not the length that get_filename returns.
  return copied < 0 ? copied : 0;
}

int get_path(char* path) { return get_path(path, nullptr, 0); }

int get_unc(const char* path, char* out) {
  if (!path) return ERROR_PARAMETER;
  // is_path_unc fills in the server name itself; out is cleared here only when the text is no UNC
  // path.
  if (is_path_unc(path, out)) return 0;
  if (out) *out = 0;
  return ERROR_EOD;
}

int get_unc_share(const char* path, char* out) {
  if (!path || !out) return ERROR_PARAMETER;
  *out = 0;
  if (!is_path_unc(path, nullptr)) return ERROR_EOD;
  // Starts behind the two leading delimiters. In "\\srv\data\x" the server ends at 5 and the share
  // runs from 6 to the next delimiter, giving "data".
  size_t i = 2;
  while (path[i] && !is_delimiter(path[i])) ++i;
  if (!path[i]) return ERROR_EOD;
  size_t start = ++i;
  while (path[i] && !is_delimiter(path[i])) ++i;
  // An empty share, as in "\\srv\\x", is treated like a missing one.
  if (i == start) return ERROR_EOD;
  if (i - start > 4094) return ERROR_OVERFLOW;
  copy_text(path + start, i - start, out, MAX_PATH_TEXT);
  return 0;
}

int get_drive(const char* path, char* out) {
  if (!path) return ERROR_PARAMETER;
  if (is_path_drive(path, out)) return 0;
  if (out) *out = 0;
  return ERROR_EOD;
}

// This file system keeps no short names: the name is its own short form.
int get_8_3_path(const char* path, char* out) {
  if (!path || !out) return ERROR_PARAMETER;
  return copy_text(path, strnlen(path, MAX_PATH_TEXT), out, MAX_PATH_TEXT);
}

int get_id_reference(char* url, char* out, int size) {
  if (!url) return ERROR_PARAMETER;
  if (over_long(url, out ? out : url)) return ERROR_OVERFLOW;
  size_t length = strnlen(url, MAX_PATH_TEXT);
  // Dots are allowed in the fragment here: "a.htm#sec.2" gives "sec.2".
  int mark = bare_fragment_mark(url, length, false);
  char* target = out ? out : url;
  if (mark < 0) {
    *target = 0;
    return ERROR_EOD;
  }
  copy_text(url + mark + 1, length - mark - 1, target, size);
  // The result is the index of the '#' in the original text, not the length copied, and it is
  // returned even when the copy was cut to size.
  return mark;
}

int remove_extension(char* path, char* out) {
  if (!path) return ERROR_PARAMETER;
  // out must not be path: clearing it first would empty the name before it is read.
  if (out) *out = 0;
  size_t length = strnlen(path, MAX_PATH_TEXT);
  for (size_t i = length; i > 0; --i) {
    char c = path[i - 1];
    // Stops at the name's first character, so the dot in "a.b/c" is left alone.
    if (is_delimiter(c)) break;
    if (c == '.') {
      // The extension is handed out without its dot, unlike get_extension: "a.tar.gz" becomes
      // "a.tar" with "gz" in out.
      if (out) copy_text(path + i, length - i, out, MAX_PATH_TEXT);
      path[i - 1] = 0;
      break;
    }
  }
  return 0;
}

// A file: URL names a local file: C:/x.htm stays Windows text, and any
// other path keeps one leading '/', the root of this system's file names.
int get_adjust_url_filename(const char* text, char* out) {
  if (!text || !out) return ERROR_PARAMETER;
  size_t length = strnlen(text, MAX_PATH_TEXT);
  // The result tells the cases apart: 0 for a text copied as it is, 1 for a converted file: URL,
  // including one without a path, which gives an empty name.
  if (!is_file_scheme(text)) {
    copy_text(text, length, out, MAX_PATH_TEXT);
    return 0;
  }
  int start = path_component_start(text);
  std::string name;
  if (start >= 0) {
    size_t end = static_cast<size_t>(start);
    while (end < length && text[end] != '?' && text[end] != '#') ++end;
    name.assign(text + start, end - start);
    if (!(is_ascii_letter(name[0]) && name.size() > 1 && name[1] == ':')) name.insert(0, "/");
  }
  copy_text(name.c_str(), name.size(), out, MAX_PATH_TEXT);
  return 1;
}

int get_filename_from_quotes(const char* text, char* out) {
  if (!text || !out) return ERROR_PARAMETER;
  *out = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t i = 0;
  while (blank(text[i])) ++i;
  size_t start = i, end;
  if (text[i] == '"') {
    start = ++i;
    while (text[i] && text[i] != '"') ++i;
    // A quote that is never closed is refused with out left empty.
    if (!text[i]) return ERROR_OVERFLOW;
    // end stays on the closing quote while i steps past it, so the quote is neither copied nor
    // read again.
    end = i++;
  } else {
    while (text[i] && !blank(text[i])) ++i;
    end = i;
  }
  if (end - start > 4093) return ERROR_OVERFLOW;
  copy_text(text + start, end - start, out, MAX_PATH_TEXT);
  while (blank(text[i])) ++i;
  // Returns where the next word begins, so a caller can go on from there: for "a b" in quotes
  // followed by a blank and c, out is a b and the result is 6.
  return static_cast<int>(i);
}

}  // namespace file
