// The user's application-data folder, where per-user files such as the
// custom word list live: the record's uad_path, else the XDG folder.
#include <cstring>
#include <string>

#include "FrameWork/Support/app_record.h"
#include "FrameWork/Support/file_io.h"
#include "FrameWork/Support/result_codes.h"
#include "Platform/settings_storage.h"
#include "Platform/win_error.h"

namespace file {

int get_application_data_path(char* path, int bare) {
  if (!path) return ERROR_PARAMETER;
  *path = 0;
  const dll_control_s* record = support::app();
  std::string folder(record->uad_path, strnlen(record->uad_path, sizeof record->uad_path));
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (folder.empty()) folder = platform::user_config_folder();
  if (folder.back() != '/') folder += '/';
  if (!bare) {
    std::string vendor(record->vendor_name, strnlen(record->vendor_name, sizeof record->vendor_name));
    folder += vendor.empty() ? "Quorvane" : vendor;
    folder += '/';
  }
  if (folder.size() >= static_cast<size_t>(APP_PATH_SIZE)) return ERROR_OVERFLOW;
  if (!bare && !platform::create_folders(folder)) return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last());
  std::memcpy(path, folder.c_str(), folder.size() + 1);
  return 0;
}

}  // namespace file
