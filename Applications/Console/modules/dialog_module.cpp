// The data grid and dialog module; it brings no script group to this program.
// CadrelBasic's start-up of it, until its own library takes this file's place.
#include "Applications/Console/modules/linked_modules.h"
#include "FrameWork/Support/core/dll_control.h"

namespace dialog_module {

namespace {
dll_control descriptor;
}  // namespace

int set_app_data(dll_control_s* record) {
  int result = console_host::start_linked_module(record, &descriptor, "Dialog");
  if (result < 0) return result;
  return 0;
}

}  // namespace dialog_module
