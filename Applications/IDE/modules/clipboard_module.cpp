// Clipboard: its start-up in CadrelIDE, until its own library takes this file's place.
#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Support/core/dll_control.h"

namespace copy_paste {

namespace {
dll_control copy_paste_descriptor;
}  // namespace

int set_app_data(dll_control_s* record) {
  return ide::start_stand_in(record, &copy_paste_descriptor, "Clipboard");
}

}  // namespace copy_paste
