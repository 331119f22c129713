// Drag Drop Support: its start-up in CadrelIDE, until its own library takes this file's place.
#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Support/core/dll_control.h"

namespace dragdrop {

namespace {
dll_control dragdrop_descriptor;
}  // namespace

int set_app_data(dll_control_s* record) {
  return ide::start_stand_in(record, &dragdrop_descriptor, "Drag Drop Support");
}

}  // namespace dragdrop
