// Hostile notification text forms: notify_string_to_data keeps every offset inside the
// text area and every text ended within it; a record it accepts is written
// by notify_data_to_string and parses back to the same field texts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  cm_c_alert_s alert{};
  const int result = collaboration::notify_string_to_data(text.c_str(), &alert);
  require(result == 0 || result == ERROR_OVERFLOW);
  for (int f = 0; f < CM_ALERT_FIELD_COUNT; ++f) {
    const int offset = alert.field_offset[f];
    require(offset == 0 || (offset >= 3 && offset < CM_TEXT_AREA_SIZE));
    require(std::memchr(alert.text_area + offset, 0, CM_TEXT_AREA_SIZE - offset) != nullptr);
  }
  if (result != 0) return 0;
  std::vector<char> written(8 * CM_TEXT_AREA_SIZE + 256, 0);
  collaboration::notify_data_to_string(&alert, written.data());
  cm_c_alert_s back{};
  require(collaboration::notify_string_to_data(written.data(), &back) == 0);
  for (int f = 0; f < CM_ALERT_FIELD_COUNT; ++f)
    require(std::strcmp(collaboration::alert_field(&alert, f), collaboration::alert_field(&back, f)) == 0);
  return 0;
}
