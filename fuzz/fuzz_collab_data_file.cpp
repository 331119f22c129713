// Hostile collaboration data files: the reader takes any bytes (sections or
// none, lines without ": ", long and NUL-holding lines, broken CSV records,
// counters that are not numbers, keys too long for their records) into a
// store; what it keeps is composed into a file that reads back to the same
// store and composes to the same text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/store/data_store_file.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

void check_store(const cm_data_store_s& store) {
  for (const cm_c_task_s& task : store.tasks) {
    require(std::memchr(task.task_id, 0, sizeof task.task_id) != nullptr);
    require(std::memchr(task.time_stamp, 0, sizeof task.time_stamp) != nullptr);
    for (int f = 0; f < CM_TASK_FIELD_COUNT; ++f) require(task.field_offset[f] >= 0 && task.field_offset[f] < 4096);
  }
  for (const cm_c_alert_s& alert : store.alerts) {
    require(std::memchr(alert.alert_id, 0, sizeof alert.alert_id) != nullptr);
    for (int f = 0; f < CM_ALERT_FIELD_COUNT; ++f) require(alert.field_offset[f] >= 0 && alert.field_offset[f] < 4096);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  cm_data_store_s first;
  std::strcpy(first.name, "User");
  require(data_store_file::read(&first, text) == 0);
  check_store(first);
  const std::string composed = data_store_file::compose(first);
  cm_data_store_s second;
  std::strcpy(second.name, "User");
  require(data_store_file::read(&second, composed) == 0);
  check_store(second);
  require(second.last_serial_task_id == first.last_serial_task_id);
  require(second.last_serial_notification_id == first.last_serial_notification_id);
  size_t live_tasks = 0;
  for (const cm_c_task_s& task : first.tasks) live_tasks += task.task_id[0] != 0;
  require(second.tasks.size() == live_tasks);
  // The composed file is a fixed point (apart from its update time).
  const std::string again = data_store_file::compose(second);
  const auto without_time = [](std::string s) {
    const size_t at = s.find("Updated On: ");
    if (at != std::string::npos) s.erase(at, s.find('\r', at) - at);
    return s;
  };
  require(without_time(again) == without_time(composed));
  return 0;
}
