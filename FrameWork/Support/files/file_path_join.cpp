// Joining and relating paths: a relative name resolved against a base
// folder, a folder and a name joined, and the way from one folder to a file.
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_edit.h"

namespace file {

using namespace file::detail;

// Results of add_paths beside the shared codes.
constexpr int ADD_PATHS_ROOTED = result_code(0x80010000u);
// A ".." with no delimiter behind it, as in "..x" or a name that is just "..".
constexpr int ADD_PATHS_BAD_LEVEL = result_code(0x80020000u);
// More "../" steps than the base has folders.
constexpr int ADD_PATHS_ABOVE_ROOT = result_code(0x80040000u);
// The joined text is longer than 4094 characters, whatever the size of the caller's buffer.
constexpr int ADD_PATHS_TOO_LONG = result_code(0x80080000u);

namespace {

// Step 2 of add_paths: skips "./" and counts the "../" that follow; the
// position of the rest of the name, or ADD_PATHS_BAD_LEVEL.
int count_levels(const char* relative, int* levels) {
  // For "./../../a.txt" the "./" moves i to 2 and two steps of 3 bring it to 8, so levels is 2 and
  // the rest is "a.txt". A "./" is skipped at the very start only.
  int i = 0;
  *levels = 0;
  if (relative[0] == '.' && is_delimiter(relative[1])) i = 2;
  while (relative[i] == '.' && relative[i + 1] == '.') {
    if (!is_delimiter(relative[i + 2])) return ADD_PATHS_BAD_LEVEL;
    ++*levels;
    i += 3;
  }
  return i;
}

// Steps 3 and 4: the length of base left after climbing `levels` folders.
int walk_levels(const char* base, size_t length, int levels) {
  size_t end = length;
  bool scheme = has_uri_scheme(base);
  // One closing delimiter is dropped so that the first climb removes a folder and not an empty
  // name. A doubled delimiter stays, as does that of a URL without a path, since these belong to
  // the root.
  if (end && is_delimiter(base[end - 1]) && (end < 2 || !is_delimiter(base[end - 2])) &&
      (!scheme || path_component_start(base) >= 0))
    --end;
  // With "C:/a/b/" the closing delimiter is already gone and end is 6. One level gives 4 ("C:/a"),
  // a second gives 2 ("C:"), and a third meets the colon and returns ADD_PATHS_ABOVE_ROOT.
  for (int level = 0; level < levels; ++level) {
    size_t j = end;
    while (j > 0 && !is_delimiter(base[j - 1]) && base[j - 1] != ':') --j;
    if (j == 0 || base[j - 1] == ':') return ADD_PATHS_ABOVE_ROOT;
    end = j - 1;
    // A delimiter still in front means the name just removed was a server or host, as in
    // "\\server", which is not a folder to climb out of.
    if (end > 0 && is_delimiter(base[end - 1])) return ADD_PATHS_ABOVE_ROOT;
  }
  return static_cast<int>(end);
}

}  // namespace

int add_paths(const char* base, const char* relative, char* out, int size) {
  if (!base || !relative) return ERROR_PARAMETER;
  // out may be the base, because both inputs are copied before out is written, but it may not be
  // the relative name.
  if (out && out == relative) {
    mb::internal("xString::append_string", 1, -1);
    return ERROR_CONDITION;
  }
  if (size <= 0) size = MAX_PATH_TEXT;
  std::string base_text(base, strnlen(base, MAX_PATH_TEXT));
  std::string relative_text(relative, strnlen(relative, MAX_PATH_TEXT));
  // Later errors leave out empty, except where it is also the base: that text stays as it was
  // until the final copy.
  if (out && out != base) *out = 0;
  int joiner = get_path_delimiter(base_text.c_str());
  if (is_path_root(relative_text.c_str()) || !joiner) return ADD_PATHS_ROOTED;
  int levels = 0;
  int rest = count_levels(relative_text.c_str(), &levels);
  if (rest < 0) return rest;
  int kept = walk_levels(base_text.c_str(), base_text.size(), levels);
  // A null out makes the call a test of whether the levels fit the base; the length limits are not
  // checked then.
  if (kept < 0 || !out) return kept < 0 ? kept : 0;
  std::string joined = base_text.substr(0, static_cast<size_t>(kept));
  // Climbing to the root of a drive leaves "C:", and the joiner turns it back into "C:/".
  if (joined.empty() || !is_delimiter(joined.back())) joined += static_cast<char>(joiner);
  const char* name = relative_text.c_str() + rest;
  if (is_delimiter(*name)) ++name;
  joined += name;
  // The base itself must fit the buffer, even where climbing would make the result shorter.
  if (base_text.size() + 1 > static_cast<size_t>(size)) return ERROR_OVERFLOW;
  if (joined.size() > 4094) return ADD_PATHS_TOO_LONG;
  if (joined.size() + 1 > static_cast<size_t>(size)) return ERROR_OVERFLOW;
  std::memcpy(out, joined.c_str(), joined.size() + 1);
  return 0;
}

int cat_paths(const char* folder, const char* name, char* out, int size) {
  if (!folder || !name || !out) return ERROR_PARAMETER;
  if (out == name) {
    mb::internal("xString::append_string", 1, -1);
    return ERROR_CONDITION;
  }
  // A name with its own drive or server cannot go below a folder. One that merely begins with a
  // single delimiter is accepted and loses it further down.
  if ((is_ascii_letter(name[0]) && name[1] == ':') || is_unc(name)) {
    *out = 0;
    return ERROR_SYNTAX;
  }
  if (size <= 0) size = 0xFFFFF;
  size_t length = strnlen(folder, static_cast<size_t>(size));
  if (length >= static_cast<size_t>(size)) {
    // The folder is moved, not copied, because out may be the folder's own buffer. On overflow the
    // cut text stays in out.
    std::memmove(out, folder, static_cast<size_t>(size) - 1);
    out[size - 1] = 0;
    return ERROR_OVERFLOW;
  }
  std::memmove(out, folder, length);
  out[length] = 0;
  if (length) {
    int last = last_delimiter(out, length);
    if (last < 0) {
      mb::internal("file::add_path_delimiter", 1, -1);
    } else if (!is_delimiter(out[length - 1])) {
      if (length + 1 >= static_cast<size_t>(size)) return ERROR_OVERFLOW;
      // Repeats the delimiter the folder used last, so a path with '\' goes on with '\' and one
      // with '/' goes on with '/'.
      out[length++] = out[last];
      out[length] = 0;
    }
  }
  if (is_delimiter(*name)) ++name;
  int position = static_cast<int>(length);
  return xString::append_string(name, out, &position, size);
}

// The text with a closing delimiter, for comparing folder prefixes.
static std::string with_delimiter(const char* text) {
  std::string s(text, strnlen(text, MAX_PATH_TEXT));
  // Without the closing delimiter "C:/ab" would look like a prefix folder of "C:/abc".
  if (s.empty() || !is_delimiter(s.back())) s += '\\';
  return s;
}

// Drives and UNC servers must agree before two paths can be related.
static bool same_root(const char* a, const char* b, bool fold) {
  bool drive_a = is_ascii_letter(a[0]) && a[1] == ':', drive_b = is_ascii_letter(b[0]) && b[1] == ':';
  // If one path has a drive the other must have the same one; the letter is compared without case
  // whatever fold says.
  if (drive_a || drive_b) return drive_a && drive_b && same_char(a[0], b[0], true, false);
  if (is_unc(a) || is_unc(b)) {
    char server_a[MAX_PATH_TEXT], server_b[MAX_PATH_TEXT];
    if (!is_path_unc(a, server_a) || !is_path_unc(b, server_b)) return false;
    size_t length = strlen(server_a);
    if (length != strlen(server_b)) return false;
    for (size_t i = 0; i < length; ++i)
      if (!same_char(server_a[i], server_b[i], fold, false)) return false;
  }
  return true;
}

int create_relative_path(const char* folder, const char* target, char* out) {
  if (!folder || !target || !out) return ERROR_PARAMETER;
  bool fold = folds_case(folder, target);
  if (!same_root(folder, target, fold)) return ERROR_RANGE;
  std::string from = with_delimiter(folder), to = with_delimiter(target);
  size_t common = 0, prefix = 0;
  // For folder "C:/a/b" and target "C:/a/c/x.txt" the texts part at index 5, and prefix is 5, just
  // behind the last shared delimiter. The "b/" left of the folder gives "../", and the target from
  // 5 on makes it "../c/x.txt".
  while (common < from.size() && common < to.size() && same_char(from[common], to[common], fold, true)) {
    if (is_delimiter(from[common])) prefix = common + 1;
    ++common;
  }
  std::string way;
  for (size_t i = prefix; i < from.size(); ++i)
    if (is_delimiter(from[i])) (way += "..") += from[i];
  size_t target_length = strnlen(target, MAX_PATH_TEXT);
  // prefix can lie one past the target's end, because the match ran over the delimiter added to
  // it. Equal paths therefore give an empty text.
  if (prefix < target_length) way.append(target + prefix, target_length - prefix);
  if (way.size() >= static_cast<size_t>(MAX_PATH_TEXT)) return ERROR_OVERFLOW;
  std::memcpy(out, way.c_str(), way.size() + 1);
  return 0;
}

int make_path_relative(const char* base, char* path) {
  if (!base || !path) return ERROR_PARAMETER;
  char folder[MAX_PATH_TEXT];
  // Run for its result only: a path without a folder part is returned as that error, and path
  // itself is not changed.
  int found = get_path(path, folder, MAX_PATH_TEXT);
  if (found < 0) return found;
  size_t length = strnlen(base, MAX_PATH_TEXT);
  if (length && is_delimiter(base[length - 1])) --length;
  size_t path_length = strlen(path);
  if (path_length < length) return ERROR_EOD;
  bool fold = folds_case(base, path);
  for (size_t i = 0; i < length; ++i)
    if (!same_char(base[i], path[i], fold, false)) return ERROR_EOD;
  if (path_length == length) {
    *path = 0;
    return 0;
  }
  // The match must end at a folder boundary, so base "C:/a" does not accept "C:/ab/x".
  if (!is_delimiter(path[length])) return ERROR_EOD;
  // The count includes the terminator: for base "C:/a" and "C:/a/x.txt" it moves 10 - 4 = 6 bytes,
  // "x.txt" and its zero.
  std::memmove(path, path + length + 1, path_length - length);
  return 0;
}

int apply_default_path(char* name, const char* default_path) {
  if (!name || !default_path) return ERROR_PARAMETER;
  if (is_path(name)) return 0;
  char folder[MAX_PATH_TEXT];
  if (get_path(default_path, folder, MAX_PATH_TEXT) < 0) return 0;
  std::string joined = std::string(folder) + name;
  // name must be a buffer of MAX_PATH_TEXT bytes, as the joined text may fill it. On overflow it
  // keeps its old text.
  if (joined.size() >= static_cast<size_t>(MAX_PATH_TEXT)) return ERROR_OVERFLOW;
  std::memcpy(name, joined.c_str(), joined.size() + 1);
  return 0;
}

}  // namespace file
