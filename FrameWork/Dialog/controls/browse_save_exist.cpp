// The test of a file about to be written: missing files pass, files that
// exist are offered for overwriting, and locks, missing folders, missing
// rights and bad names are refused with their messages.
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/browse_detail.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "Platform/link_safety.h"

namespace dialog_strings {
void register_table();
}

using namespace browse_detail;

namespace {

constexpr int WRITE_REFUSED = ERROR_FILE | 0x800000;
constexpr int EXISTS = ERROR_SOFT | 0x50;
constexpr int FILE_NOT_FOUND = 2, PATH_NOT_FOUND = 3, ACCESS_DENIED = 5, INVALID_NAME = 123;

// The name part after the last delimiter.
const char* name_part(const char* path) {
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return name;
}

// Linux takes any name but an empty one; control characters stay refused,
// as everywhere else a name is chosen.
bool invalid_name(const char* path) {
  const char* name = name_part(path);
  if (!*name) return true;
  for (const char* at = name; *at; ++at)
    if (static_cast<unsigned char>(*at) < 32) return true;
  return false;
}

// A missing file whose folder is missing too is a missing path.
bool folder_missing(const char* path) {
  const char* name = name_part(path);
  if (name == path) return false;
  std::string folder(path, static_cast<size_t>(name - path));
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return platform::fs_entry_kind(folder.c_str()) == platform::fs_kind::missing;
}

int refuse(int error) { return WRITE_REFUSED | error; }

}  // namespace

int browse::save_file_exist(const char* path, int flags) {
  if (!path) return ERROR_PARAMETER;
  dialog_strings::register_table();
  HINSTANCE module = dialog_module::instance();
  const char* name = name_part(path);
  // 1.
  int error = 0;
  if (invalid_name(path)) {
    error = INVALID_NAME;
  } else {
    int result = 0;
    HANDLE handle = file::open(path, file::FO_WRITE | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT, &result);
    if (handle != INVALID_HANDLE_VALUE) {
      // 2.
      file::close(handle);
      if (flags & SFE_EXISTING_IS_ERROR) return EXISTS;
    } else {
      error = result & 0xFFFF;
      if (error == FILE_NOT_FOUND && folder_missing(path)) error = PATH_NOT_FOUND;
    }
  }
  // 3.
  switch (error) {
    case 0: break;
    case FILE_NOT_FOUND: return 0;
    case PATH_NOT_FOUND: mb::ok(module, 5021, path); return refuse(error);
    case ACCESS_DENIED:
      if (flags & SFE_OFFER_NO_RIGHTS) break;
      mb::ok(module, 5022, path);
      return refuse(error);
    case SHARING_VIOLATION:
      if (flags & SFE_OFFER_LOCKED) break;
      mb::ok(module, 5020, path);
      return refuse(error);
    case INVALID_NAME:
      if (*name) mb::ok(module, 5025, path);
      else mb::ok(module, 5026);
      return refuse(error);
    default: mb::ok(module, 5024, error, path); return refuse(error);
  }
  // 4.
  return mb::query_yes_no(module, 5027, name) == mb::IDYES ? 0 : ERROR_CANCEL;
}
