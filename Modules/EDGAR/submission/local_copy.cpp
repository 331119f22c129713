// Handing a project to EDGARLink Online: the time-stamped compressed copy
// saved beside the project (earlier copies renamed "_eis.bak" and hidden)
// and the run of the embedded "send_to_elo" script that opens the
// automation page in the browser.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_append.h"
#include "Modules/EDGAR/submission/edgar_access_seam.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/file_system.h"

namespace {

constexpr const char* ELO_SCRIPT_RESOURCE = "QVXEDGARSendToEDGARLink";
constexpr const char* ELO_FUNCTION = "send_to_elo";
// How many characters at the end of a copy name carry its time stamp.
constexpr size_t ELO_STAMP_SPAN = 25;

std::string elo_without_extension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string elo_folder_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The hidden name of an earlier copy: "_eis.bak" in place of ".eis"; when
// that name is taken, a number before it, so that no backup is replaced.
std::string elo_free_backup_name(const std::string& copy) {
  const std::string base = elo_without_extension(copy);
  std::string name = base + "_eis.bak";
  for (int number = 2; file::does_file_exist(name.c_str()) && number < 10000; ++number)
    name = base + "-" + std::to_string(number) + "_eis.bak";
  return name;
}

void elo_hide_earlier_copies(const std::string& copy_name) {
  std::string pattern = copy_name;
  const size_t from = pattern.size() > ELO_STAMP_SPAN ? pattern.size() - ELO_STAMP_SPAN : 0;
  for (size_t at = from; at < pattern.size(); ++at)
    if (pattern[at] >= '0' && pattern[at] <= '9') pattern[at] = '?';
  const std::string folder = elo_folder_of(copy_name);
  // The names are gathered first: renaming while the search runs could
  // show a renamed file again.
  std::vector<std::string> found;
  WIN32_FIND_DATAA data{};
  HANDLE search = file::find_first_file(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(data.dwFileAttributes & platform::FILE_ATTRIBUTE_DIRECTORY)) found.push_back(folder + data.cFileName);
  } while (file::find_next_file(search, &data));
  file::find_close(search);
  for (const std::string& earlier : found) {
    const std::string hidden = elo_free_backup_name(earlier);
    // A copy that cannot be moved stays as it was; the others still go.
    if (file::rename_file(earlier.c_str(), hidden.c_str(), 0) < 0) continue;
    file::set_file_attributes(hidden.c_str(), platform::FILE_ATTRIBUTE_HIDDEN);
  }
}

// The script's parameter list: NUL-separated texts, an empty one written as
// the single byte 1 (an empty text would end the list).
void elo_add_parameter(std::vector<char>* list, int* position, const std::string& value) {
  const std::string item = value.empty() ? std::string("\x01") : value;
  if (list->size() < static_cast<size_t>(*position) + item.size() + 8) list->resize(list->size() * 2 + item.size());
  xString::cat_next_segment(list->data(), item.c_str(), position, static_cast<int>(list->size()));
}

std::string elo_setting(const char* key) {
  char value[4096] = {};
  qvxedgar_access::get_setting(key, value, sizeof value);
  return value;
}

}  // namespace

int qvxedgar::create_local_ies_name(char* buffer, size_t size) {
  if (buffer && size) buffer[0] = 0;
  const std::string project = support::app()->fnProject;
  if (project.empty()) {
    mb::ok(edgar_strings::instance(), 6218);
    return ERROR_CANCEL | 0x100000;
  }
  char stamp[64] = {};
  date::date_to_string(stamp, date::DS_ISO_8601);  // YYYY-MM-DDThh:mm:ss, local time
  for (char& c : stamp)
    if (c == 'T' || c == ':') c = ' ';
  const std::string copy = elo_without_extension(project) + " (" + stamp + ").eis";
  if (qvxedgar_access::get_int_setting("Rename and Hide EIS on Send to ELO", 0) == 1) elo_hide_earlier_copies(copy);
  if (copy.size() >= size) return ERROR_OVERFLOW;
  qvxedgar_text::copy(buffer, size, copy);
  return 0;
}

int qvxedgar::run_send_to_elo_script(HWND view, const char* file) {
  std::vector<char> list(1024, 0);
  int position = 0;
  char view_text[32] = {};
  std::snprintf(view_text, sizeof view_text, "%llu",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(view)));
  elo_add_parameter(&list, &position, view_text);
  elo_add_parameter(&list, &position, file ? file : "");
  static const char* const legacy[] = {"CIK", "CCC", "Password"};
  static const char* const transitional[] = {"EDGAR Next Agent CIK", "EDGAR Next Agent CCC",
                                             "EDGAR Next Agent Transitional Password"};
  static const char* const edgar_next[] = {"EDGAR Next Username", "EDGAR Next Password", "EDGAR Next TOPT Code",
                                           "EDGAR Next Agent CIK", "EDGAR Next Agent CCC"};
  const int mode = qvxedgar_access::get_en_beta_mode();
  if (mode == 2) {
    for (const char* key : edgar_next) elo_add_parameter(&list, &position, elo_setting(key));
  } else {
    for (const char* key : mode == 1 ? transitional : legacy) elo_add_parameter(&list, &position, elo_setting(key));
  }
  char override_file[4096] = {};
  ini::get_single_entry(nullptr, "Script Testing", ELO_SCRIPT_RESOURCE, override_file, sizeof override_file);
  int result = 0;
  if (override_file[0] && file::does_file_exist(override_file))
    result = script::run_file_function(override_file, ELO_FUNCTION, list.data(), nullptr, 0);
  else
    result = script::run_resource(edgar_strings::instance(), ELO_SCRIPT_RESOURCE, ELO_FUNCTION, list.data(), nullptr, 0);
  // The list carries the passwords: it is wiped before it goes.
  std::memset(list.data(), 0, list.size());
  return result;
}
