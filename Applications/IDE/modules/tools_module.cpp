// Application Tools: its start-up in CadrelIDE, until its own library takes this file's place.
#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"

namespace tools {

namespace {
dll_control tools_descriptor;
}  // namespace

int set_app_data(dll_control_s* record) {
  return ide::start_stand_in(record, &tools_descriptor, "Application Tools");
}

}  // namespace tools

namespace help_tools {

int set_help_file(const char* file) {
  (void)file;
  return 0;
}

int set_help_sdk_file(const char* file) {
  (void)file;
  return 0;
}

}  // namespace help_tools

namespace html_tools {
int html_validator(void* document) {
  (void)document;
  return static_cast<int>(ERROR_FUNCTION_NOT_SUPPORTED);
}
}  // namespace html_tools

namespace php_tools {
int php_validator(void* document) {
  (void)document;
  return static_cast<int>(ERROR_FUNCTION_NOT_SUPPORTED);
}
}  // namespace php_tools
