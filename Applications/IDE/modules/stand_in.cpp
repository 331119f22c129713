// The start of a library this program does not have yet: the stand-in
// checks the record and registers its module, answering 0.
#include "Applications/IDE/modules/stand_in.h"

#include "FrameWork/Support/core/app_control.h"

namespace ide {

int start_stand_in(dll_control_s* record, dll_control* descriptor, const char* display_name) {
  return app_control::start_linked_module(record, descriptor, display_name,
                                          reinterpret_cast<const void*>(&start_stand_in));
}

}  // namespace ide
