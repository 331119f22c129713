#include "Applications/IDE/modules/stand_in.h"

#include <cstdio>
#include <string>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "Platform/module_path.h"

namespace ide {

namespace {

std::string stand_in_file_name() {
  std::string path = platform::module_file_name(reinterpret_cast<const void*>(&start_stand_in));
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int start_stand_in(dll_control_s* record, dll_control* descriptor, const char* display_name) {
  std::string file = stand_in_file_name();
  int result = support::check_app_record(record, file.c_str());
  if (result < 0) return result;
  std::snprintf(descriptor->name, sizeof descriptor->name, "%s", display_name);
  std::snprintf(descriptor->file_name, sizeof descriptor->file_name, "%s", file.c_str());
  descriptor->instance = nullptr;
  descriptor->set_version(DLL_VERSION_WORD);
  app_control::register_dll(descriptor);
  return 0;
}

}  // namespace ide
