// Where the time-zone override's zone name comes from: the application's
// settings file, section "Locale Override", key "Time Zone".
#include "FrameWork/Support/date_zone_detail.h"

namespace date::detail {

// The settings-file reader is not part of the library yet: until it is, no
// zone is ever named and the system's zone is used.
void read_override_from_settings(char* name, int size) {
  if (name && size > 0) name[0] = 0;
}

}  // namespace date::detail
