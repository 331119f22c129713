// The application's well-known folders: program, temporary, per-user,
// all-users and local application data, desktop, documents, fonts and
// program files, cached in the application record once found.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/module_path.h"
#include "Platform/settings_storage.h"
#include "Platform/user_folders.h"
#include "Platform/win_error.h"

namespace file {

using namespace file::detail;

namespace {

// The temporary folder once found; filled without a lock, as two threads
// that ask at once store the same text.
char temp_path_cache[MAX_PATH_TEXT];

// Stops at the first NUL or at size, so a field filled to its last byte without a terminator is
// not read past its end.
std::string field_text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// An empty folder stays empty: adding the delimiter would turn "no answer" into "/", the root.
std::string with_delimiter(std::string folder) {
  if (!folder.empty() && !is_delimiter(folder.back())) folder += '/';
  return folder;
}

// A failed look-up: reported under the operation's name, output emptied.
int look_up_failed(const char* name, int step, char* out) {
  // Callers clear the last error before they ask the platform, so a code found here is not left
  // over from earlier work. If none was set, file_not_found stands in, so that the result still
  // carries a cause.
  uint32_t error = win_error::get_last();
  if (error == 0) error = win_error::file_not_found;
  mb::internal(name, step, static_cast<int>(error));
  if (out) *out = 0;
  return ERROR_WINDOWS_API | static_cast<int>(error);
}

int put(const std::string& folder, char* out) {
  // The buffer behind out must hold MAX_PATH_TEXT bytes. A text of exactly that length is refused
  // too, as its terminator would not fit.
  if (folder.size() >= static_cast<size_t>(MAX_PATH_TEXT)) {
    *out = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(out, folder.c_str(), folder.size() + 1);
  return 0;
}

// Step 1 of the folder look-ups: the record's field, else the platform's
// answer with a closing delimiter, stored in the field.
int cached_folder(char* field, const char* name, std::string (*ask)(), bool add_delimiter, std::string* folder) {
  *folder = field_text(field, APP_PATH_SIZE);
  // An empty field means not asked yet. A field that already holds text wins over the platform; it
  // may lack the closing delimiter, which is then added to the returned copy only.
  if (folder->empty()) {
    win_error::set_last(0);
    *folder = ask();
    // No output is passed because the callers have already emptied theirs.
    if (folder->empty()) return look_up_failed(name, 1, nullptr);
    if (add_delimiter) *folder = with_delimiter(*folder);
    // Checked after the delimiter is added, so the stored text includes it. On overflow the field
    // stays empty and the next call asks again.
    if (folder->size() >= static_cast<size_t>(APP_PATH_SIZE)) return ERROR_OVERFLOW;
    std::memcpy(field, folder->c_str(), folder->size() + 1);
  } else if (add_delimiter) {
    *folder = with_delimiter(*folder);
  }
  return 0;
}

// Steps 2 and 3: the base folder, or the vendor's folder beneath it.
int application_folder(char* field, const char* name, std::string (*ask)(), char* out, int base_only) {
  if (!out) return ERROR_PARAMETER;
  *out = 0;
  std::string folder;
  int result = cached_folder(field, name, ask, true, &folder);
  if (result < 0) return result;
  if (!base_only) {
    dll_control_s* record = support::app();
    // The default goes into the record itself, so later readers of vendor_name see it too.
    if (!record->vendor_name[0]) std::strcpy(record->vendor_name, "Quorvane");
    folder += field_text(record->vendor_name, sizeof record->vendor_name);
    folder += '/';
    // The vendor's name came after cached_folder's length check, so the length is tested again,
    // and before anything is created on disk.
    if (folder.size() >= static_cast<size_t>(MAX_PATH_TEXT)) return ERROR_OVERFLOW;
    // Runs on each call that wants the vendor's folder, even when the base came from the record,
    // so a folder deleted meanwhile is made again.
    if (!platform::create_folders(folder)) return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last());
  }
  return put(folder, out);
}

// These wrappers give the platform calls the one signature cached_folder takes; user_dir, with its
// two arguments, could not be passed directly.
std::string ask_user_config() { return platform::user_config_folder(); }
std::string ask_all_users() { return platform::all_users_config_folder(); }
std::string ask_user_data() { return platform::user_data_folder(); }
std::string ask_fonts() { return platform::font_folder(); }
std::string ask_desktop() { return platform::user_dir("DESKTOP", "Desktop"); }
std::string ask_documents() { return platform::user_dir("DOCUMENTS", "Documents"); }
std::string ask_program_files() { return platform::program_files_folder(); }

int simple_folder(char* field, const char* name, std::string (*ask)(), bool add_delimiter, char* out) {
  if (!out) return ERROR_PARAMETER;
  *out = 0;
  std::string folder;
  int result = cached_folder(field, name, ask, add_delimiter, &folder);
  return result < 0 ? result : put(folder, out);
}

}  // namespace

int get_module_filename(char* out, HINSTANCE instance) {
  if (!out) return ERROR_PARAMETER;
  win_error::set_last(0);
  std::string name = platform::module_file_name(instance);
  // A name over 1024 characters is treated like a missing one: reported, with the output emptied.
  if (name.empty() || name.size() > 1024) return look_up_failed("file::get_module_filename", 1, out);
  return put(name, out);
}

int get_module_filename(char* out) { return get_module_filename(out, support::app()->hAppInst); }

int get_module_path(char* out, HINSTANCE instance) {
  if (!out) return ERROR_PARAMETER;
  win_error::set_last(0);
  std::string name = platform::module_file_name(instance);
  if (name.empty() || name.size() > 1024) return look_up_failed("file::get_module_path", 1, out);
  int last = last_delimiter(name.c_str(), name.size());
  // Keeps the delimiter itself: in "/opt/app/tool" the last one is at 8, so 9 characters remain,
  // "/opt/app/".
  name.resize(static_cast<size_t>(last + 1));
  return put(with_delimiter(name), out);
}

int get_module_path(char* out) { return get_module_path(out, support::app()->hAppInst); }

int get_windows_path(char* out) {
  if (!out) return ERROR_PARAMETER;
  return put(with_delimiter(platform::system_folder()), out);
}

// Step 4 of get_temp_path: a "Temp" folder beneath the local application
// data, proved writable by a probe file.
static int local_temp_folder(std::string* folder) {
  char base[MAX_PATH_TEXT];
  // With base_only set, the base has its closing delimiter and no vendor's folder, so "Temp/" can
  // follow directly.
  int result = get_local_application_data_path(base, 1);
  if (result < 0) return result;
  *folder = std::string(base) + "Temp/";
  if (!platform::create_folders(*folder)) return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last());
  std::string probe = *folder + "qvx_kitty_temp.tmp";
  int code = 0;
  // The name must not be empty: file::create would then make a temporary name, which can call
  // get_temp_path and end up here again.
  HANDLE handle = file::create(probe.c_str(), 0, &code);
  if (handle == INVALID_HANDLE_VALUE) {
    if (code >= 0) code = static_cast<int>(win_error::get_last());
    mb::internal("file::get_temp_path", 3, code);
    return code | ERROR_WINDOWS_API;
  }
  // Closing comes before removing, because file::create may put the file under its name only when
  // the handle is closed.
  file::close(handle);
  std::remove(probe.c_str());
  return 0;
}

int get_temp_path(char* out) {
  if (!out) return ERROR_PARAMETER;
  // Once this cache is filled, later changes to the record's tmp_path have no effect here.
  if (temp_path_cache[0]) return put(temp_path_cache, out);
  const dll_control_s* record = support::app();
  // Copied before out is written, since file::create passes the record's own tmp_path as out.
  std::string folder = field_text(record->tmp_path, sizeof record->tmp_path);
  if (folder.empty()) {
    win_error::set_last(0);
    folder = platform::temp_folder();
    // The system folder as an answer counts as no temporary folder, and the local application data
    // is used instead.
    if (folder.empty() || folder == with_delimiter(platform::system_folder())) {
      int result = local_temp_folder(&folder);
      if (result < 0) return result;
    }
  }
  int result = put(folder, out);
  // Only a text that put accepted is kept, so it fits the cache, which has the same MAX_PATH_TEXT
  // limit.
  if (result == 0) std::memcpy(temp_path_cache, out, folder.size() + 1);
  return result;
}

int get_application_data_path(char* out, int base_only) {
  return application_folder(support::app()->uad_path, "file::get_application_data_path", ask_user_config, out,
                            base_only);
}

int get_global_application_data_path(char* out, int base_only) {
  return application_folder(support::app()->gad_path, "file::get_global_application_data_path", ask_all_users, out,
                            base_only);
}

int get_local_application_data_path(char* out, int base_only) {
  return application_folder(support::app()->lad_path, "file::get_local_application_data_path", ask_user_data, out,
                            base_only);
}

int get_font_path(char* out) {
  // No delimiter is added here, unlike the desktop and documents look-ups, so a caller that
  // appends a file name must check for one.
  return simple_folder(support::app()->wff_path, "file::get_font_path", ask_fonts, false, out);
}

int get_desktop_path(char* out) {
  return simple_folder(support::app()->wdf_path, "file::get_desktop_path", ask_desktop, true, out);
}

int get_mydocs_path(char* out) {
  return simple_folder(support::app()->wmd_path, "file::get_mydocs_path", ask_documents, true, out);
}

int get_program_files_path(char* out, int as_given) {
  int result = simple_folder(support::app()->wpf_path, "file::get_program_files_path", ask_program_files, true, out);
  // The edit below works on out alone; the record keeps the folder as the platform gave it.
  if (result < 0 || as_given) return result;
  static const char x86[] = " (x86)";
  // For "C:/Program Files (x86)/" the match is at 16, and the text from 22 moves down with its
  // terminator, giving "C:/Program Files/". The search resumes at the same place, as the moved
  // text may start with another match.
  for (char* at = std::strstr(out, x86); at; at = std::strstr(at, x86))
    std::memmove(at, at + sizeof x86 - 1, std::strlen(at + sizeof x86 - 1) + 1);
  return 0;
}

}  // namespace file
