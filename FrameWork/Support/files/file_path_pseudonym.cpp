// Path pseudonyms ("%AppPath%" and its kin) that stand for folders differing
// between machines, and expansion of %NAME% environment strings.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_replace.h"
#include "Platform/user_folders.h"

namespace file {

using namespace file::detail;

namespace {

enum pseudonym { APP_PATH, DESKTOP_PATH, DOCUMENTS_PATH, MY_PROJECTS_PATH, PROJECT_PATH, DOCUMENT_PATH, PSEUDONYMS };

const char* const pseudonym_names[PSEUDONYMS] = {"%AppPath%",        "%DesktopPath%", "%DocumentsPath%",
                                                 "%MyProjectsPath%", "%ProjectPath%", "%DocumentPath%"};

bool begins_with_no_case(const char* text, const char* word) {
  for (; *word; ++text, ++word)
    if (lower(*text) != lower(*word)) return false;
  return true;
}

// The first pseudonym (of the first `count`) that begins the text, or -1.
int leading_pseudonym(const char* text, int count) {
  for (int i = 0; i < count; ++i)
    if (begins_with_no_case(text, pseudonym_names[i])) return i;
  return -1;
}

// The folder a pseudonym stands for; false when it has none to give.
bool pseudonym_folder(int which, const char* document_folder, std::string* folder) {
  const dll_control_s* record = support::app();
  char found[MAX_PATH_TEXT] = "";
  switch (which) {
    case APP_PATH:
      *folder = std::string(record->app_path, strnlen(record->app_path, APP_PATH_SIZE));
      return true;
    case DESKTOP_PATH:
      get_desktop_path(found);
      break;
    case DOCUMENTS_PATH:
      get_mydocs_path(found);
      break;
    case MY_PROJECTS_PATH:
      *folder = std::string(record->fnMyProjects, strnlen(record->fnMyProjects, APP_PATH_SIZE));
      return true;
    case PROJECT_PATH:
      *folder = std::string(record->fnBasePath, strnlen(record->fnBasePath, APP_PATH_SIZE));
      return true;
    default:
      if (!document_folder) return false;
      *folder = document_folder;
      return true;
  }
  *folder = found;
  return true;
}

// Every occurrence of the pseudonym replaced, ignoring case, within a path
// buffer: the count, ERROR_EOD, or the replacement's error (text unchanged).
int replace_pseudonym(const char* text, int which, const std::string& folder, char* out, int size) {
  // Texts longer than a path (environment strings of whole commands) are
  // replaced whole, up to the caller's size.
  std::string work(text);
  std::string replaced(static_cast<size_t>(size > 0 ? size : MAX_PATH_TEXT), '\0');
  int count = xString::replace_in_string(work.data(), pseudonym_names[which], folder.c_str(), 0, replaced.data(),
                                         static_cast<int>(replaced.size()) - 1);
  if (count <= 0) return count;
  copy_text(replaced.c_str(), strlen(replaced.c_str()), out, size);
  return count;
}

}  // namespace

int apply_pseudonym(char* path, const char* document_folder) {
  if (!path) return ERROR_PARAMETER;
  if (path[0] != '%' || is_qualified_filename(path)) return ERROR_SOFT;
  int which = leading_pseudonym(path, PSEUDONYMS);
  if (which < 0) return 0;
  std::string folder;
  if (!pseudonym_folder(which, document_folder, &folder)) return ERROR_SOFT;
  return replace_pseudonym(path, which, folder, path, MAX_PATH_TEXT);
}

int expand_environmental_strings(const char* text, char* out, int size) {
  if (!text) return ERROR_PARAMETER;
  if (!out) out = const_cast<char*>(text);
  if (size <= 0) size = MAX_PATH_TEXT;
  std::string source(text);
  if (source.find('%') == std::string::npos) {
    copy_text(source.c_str(), source.size(), out, size);
    return 0;
  }
  int which = leading_pseudonym(source.c_str(), DOCUMENT_PATH);
  if (which >= 0) {
    std::string folder;
    pseudonym_folder(which, nullptr, &folder);
    if (folder.empty() && (which == MY_PROJECTS_PATH || which == PROJECT_PATH)) {
      copy_text(source.c_str(), source.size(), out, size);
      return ERROR_EOD;
    }
    int count = replace_pseudonym(source.c_str(), which, folder, out, size);
    if (count == ERROR_OVERFLOW) copy_text(source.c_str(), source.size(), out, size);
    return count < 0 ? count : 0;
  }
  std::string expanded = platform::expand_environment(source);
  if (expanded.size() >= 0x7FFFF || expanded.size() >= static_cast<size_t>(size)) {
    copy_text(source.c_str(), source.size(), out, size);
    return ERROR_OVERFLOW;
  }
  std::memcpy(out, expanded.c_str(), expanded.size() + 1);
  return 0;
}

}  // namespace file
