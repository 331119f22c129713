// Text View: its start-up in CadrelIDE, until its own library takes this file's place.
#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Support/core/dll_control.h"

namespace text_view_control {

namespace {
dll_control text_view_control_descriptor;
}  // namespace

int set_app_data(dll_control_s* record) {
  return ide::start_stand_in(record, &text_view_control_descriptor, "Text View");
}

int mdi_open_file(const char* file_name, int file_type, int flags) {
  (void)file_name, (void)file_type, (void)flags;
  return 0;
}

}  // namespace text_view_control
