// qvxedgar: its start-up in CadrelIDE, until its own library takes this file's place.
#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Support/core/dll_control.h"

namespace qvxedgar_man {

namespace {
dll_control qvxedgar_man_descriptor;
}  // namespace

int set_app_data(dll_control_s* record, int mode) {
  (void)mode;  // mode 1: no connection manager, which the stand-in never makes
  return ide::start_stand_in(record, &qvxedgar_man_descriptor, "qvxedgar");
}

}  // namespace qvxedgar_man
