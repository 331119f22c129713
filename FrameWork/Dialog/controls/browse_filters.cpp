// Filter lists of the browse requests (pairs of a description and a
// pattern, each ended by NUL, the list by a second NUL), the pair of a
// default extension, the default extension added to a chosen name, and the
// EDGAR name test of the save dialog.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/grid_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/files/file_path.h"

namespace dialog_strings {
// get_filter_list calls this before it asks for a string, so the table stands registered by the
// first lookup.
void register_table();
}

namespace {

constexpr size_t FILTER_LIST_LIMIT = 4094;
constexpr size_t FILTER_STRING_LIMIT = 255;

// The text of element k (description 2n, pattern 2n + 1), or null past the
// list's end.
char* element(char* list, int k) {
  // Strings are counted from 0 and an empty one ends the list. With "A\0*.a\0B\0*.b\0\0", k = 3
  // gives "*.b", while k = 4 lands on the closing NUL and gives null.
  if (!list || k < 0) return nullptr;
  char* at = list;
  for (int i = 0; i < k; ++i) {
    if (!*at) return nullptr;
    at += std::strlen(at) + 1;
  }
  return *at ? at : nullptr;
}

// A pattern list's ";"-separated patterns, compared without case as file
// types are.
bool lists_pattern(const char* patterns, const std::string& wanted) {
  // Each pattern is compared whole, with the spaces around it dropped: "*.htm; *.html" matches
  // "*.html" by its second pattern, and "*.htm" alone does not match it.
  const char* at = patterns;
  for (;;) {
    while (*at == ' ') ++at;
    const char* end = std::strchr(at, ';');
    std::string one(at, end ? static_cast<size_t>(end - at) : std::strlen(at));
    while (!one.empty() && one.back() == ' ') one.pop_back();
    if (one.size() == wanted.size() && grid_text::compare_no_case(one.c_str(), wanted.c_str()) == 0) return true;
    if (!end) return false;
    at = end + 1;
  }
}

}  // namespace

int browse::get_filter_list(HINSTANCE module, int first_id, char* out) {
  if (!out) return ERROR_PARAMETER;
  dialog_strings::register_table();
  size_t used = 0;
  // Strings are taken from consecutive ids, so the first id without a string ends the list. If
  // first_id itself has none, the result is an empty list and still 0.
  for (int id = first_id;; ++id) {
    const char* text = support::load_module_string(module, id);
    if (!text) break;
    const size_t length = strnlen(text, FILTER_STRING_LIMIT);
    // A string that does not fit is left out whole, together with those after it. As used stays at
    // or below 4094, the closing NUL falls at index 4094 at the latest, so out needs 4095 bytes.
    if (used + length + 1 > FILTER_LIST_LIMIT) break;
    // One resource string carries a whole pair: "Text (*.txt)|*.txt" becomes the two strings "Text
    // (*.txt)" and "*.txt".
    for (size_t i = 0; i < length; ++i) out[used + i] = text[i] == '|' ? '\0' : text[i];
    used += length;
    out[used++] = '\0';
  }
  out[used] = '\0';
  return 0;
}

char* browse::get_filter_list_description(char* list, int n) { return n < 0 ? nullptr : element(list, 2 * n); }

char* browse::get_filter_list_extension(char* list, int n) { return n < 0 ? nullptr : element(list, 2 * n + 1); }

// Returns the pair's number counted from 1, as filter_index is, or 0 when nothing matches. A given
// extension decides alone: the file name is looked at only when there is none.
int browse::filter_index_of_extension(const char* list, const char* extension, const char* file_name) {
  std::string wanted;
  if (extension && *extension) {
    wanted = std::string("*.") + extension;
  } else if (file_name && *file_name) {
    char own[256] = {};
    if (file::get_extension(file_name, own, sizeof own) <= 0 || !own[0]) return 0;
    wanted = std::string("*") + (own[0] == '.' ? "" : ".") + own;
  } else {
    return 0;
  }
  // The cast only suits the lookup's parameter type; the lookup reads the list and does not write
  // to it.
  char* pairs = const_cast<char*>(list);
  for (int n = 0;; ++n) {
    const char* pattern = get_filter_list_extension(pairs, n);
    if (!pattern) return 0;
    if (lists_pattern(pattern, wanted)) return n + 1;
  }
}

int browse::add_default_extension(file_browse_s* request) {
  if (!request) return ERROR_PARAMETER;
  char own[256] = {};
  // A name that already has an extension is kept as it is, whichever filter is selected.
  if (file::get_extension(request->file_name, own, sizeof own) > 0 && own[0]) return 0;
  char loaded[FB_FILTER_LIST_SIZE];
  char* list = request->filters;
  if (!list && request->filter_id) {
    get_filter_list(request->instance, static_cast<int>(request->filter_id), loaded);
    list = loaded;
  }
  if (!list) return ERROR_EOD;
  // filter_index counts from 1, so index 2 reads pair 1; 0 or a negative index falls back to the
  // first pair.
  const char* pattern = get_filter_list_extension(list, request->filter_index > 0 ? request->filter_index - 1 : 0);
  if (!pattern) return ERROR_EOD;
  // A pattern list with ".*" anywhere in it, such as "*.*", accepts names without an extension, so
  // nothing is added.
  if (std::strstr(pattern, ".*")) return 0;
  // Only the first pattern counts: "*.htm;*.html" is cut to "*.htm", then to ".htm", and "report"
  // becomes "report.htm".
  std::string first(pattern, std::strcspn(pattern, ";"));
  if (!first.empty() && first[0] == '*') first.erase(0, 1);
  const size_t length = std::strlen(request->file_name);
  if (length + first.size() >= sizeof request->file_name) return ERROR_OVERFLOW;
  std::memcpy(request->file_name + length, first.c_str(), first.size() + 1);
  return 0;
}

// Returns 1 for an acceptable name and 0 otherwise. A reason buffer must hold EDGAR_MESSAGE_SIZE
// bytes; it is emptied first, so it has text only after a refusal.
int browse::is_valid_edgar_name(const char* name, char* reason) {
  if (reason) reason[0] = 0;
  static const char* const internal[] = {".pqp", ".xfr", ".xet", ".xft", ".xfd", ".eis", ".cx", ".ms", ".rc"};
  char extension[256] = {};
  if (name && file::get_extension(name, extension, sizeof extension) > 0) {
    // The dot is added where it is lacking, so the extension compares with the dotted entries
    // above. A match accepts the name without the EDGAR check below.
    std::string dotted = extension[0] == '.' ? extension : std::string(".") + extension;
    for (const char* own : internal)
      if (grid_text::compare_no_case(dotted.c_str(), own) == 0) return 1;
  }
  char message[file::EDGAR_MESSAGE_SIZE] = {};
  if (file::check_edgar_file_name(name ? name : "", message, 1) < 0) {
    if (reason) std::snprintf(reason, file::EDGAR_MESSAGE_SIZE, "%s", message);
    return 0;
  }
  return 1;
}
