// Where the time-zone override's zone name comes from: the application's
// settings file, section "Locale Override", key "Time Zone".
#include "FrameWork/Support/strings/date_zone_detail.h"
#include "FrameWork/Support/core/ini_file.h"

namespace date::detail {

// At most 255 characters; a missing file or key names no zone.
void read_override_from_settings(char* name, int size) {
  if (!name || size <= 0) return;
  ini::get_single_entry(nullptr, "Locale Override", "Time Zone", name, size < 256 ? size : 256);
}

}  // namespace date::detail
