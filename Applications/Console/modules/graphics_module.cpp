// The image rendering module (script group "Graphics").
// CadrelBasic's start-up of it, until its own library takes this file's place.
#include "Applications/Console/modules/linked_modules.h"
#include "FrameWork/Support/core/dll_control.h"

namespace graphics {

namespace {
dll_control descriptor;
}  // namespace

int set_app_data(dll_control_s* record) {
  int result = console_host::start_linked_module(record, &descriptor, "Graphics");
  if (result < 0) return result;
  console_host::add_linked_script_group(0x57000000, "Graphics");
  return 0;
}

}  // namespace graphics
