// Hostile task text forms: task_string_to_data keeps every offset inside the
// text area and every text ended within it; a record it accepts is written
// by task_data_to_string and parses back to the same field texts.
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
  cm_c_task_s task{};
  const int result = collaboration::task_string_to_data(text.c_str(), &task);
  require(result == 0 || result == ERROR_OVERFLOW);
  for (int f = 0; f < CM_TASK_FIELD_COUNT; ++f) {
    const int offset = task.field_offset[f];
    require(offset == 0 || (offset >= 3 && offset < CM_TEXT_AREA_SIZE));
    require(std::memchr(task.text_area + offset, 0, CM_TEXT_AREA_SIZE - offset) != nullptr);
  }
  if (result != 0) return 0;
  std::vector<char> written(8 * CM_TEXT_AREA_SIZE + 256, 0);
  collaboration::task_data_to_string(&task, written.data());
  cm_c_task_s back{};
  require(collaboration::task_string_to_data(written.data(), &back) == 0);
  for (int f = 0; f < CM_TASK_FIELD_COUNT; ++f)
    require(std::strcmp(collaboration::task_field(&task, f), collaboration::task_field(&back, f)) == 0);
  return 0;
}
