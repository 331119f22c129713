// The communications module (script group "Comm").
// CadrelBasic's start-up of it, until its own library takes this file's place.
#include "Applications/Console/modules/linked_modules.h"
#include "FrameWork/Support/core/dll_control.h"

namespace comm {

namespace {
dll_control descriptor;
}  // namespace

int set_app_data(dll_control_s* record) {
  int result = console_host::start_linked_module(record, &descriptor, "Communications");
  if (result < 0) return result;
  console_host::add_linked_script_group(0x52000000, "Comm");
  return 0;
}

}  // namespace comm
