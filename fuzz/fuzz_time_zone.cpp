// Fuzz target for the zone-file reader: hostile TZif images (transitions,
// types, abbreviations and the rule footer) must be refused or read safely.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Platform/time_zone.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::shared_ptr<const platform::time_zone> zone;
  if (platform::load_time_zone_data("Fuzz/Zone", data, size, &zone) != 0) return 0;
  const int64_t moments[] = {INT64_MIN / 4, -2208988800, 0, 1704447000, 2524608000, 9000000000};
  for (int64_t t : moments) {
    platform::time_zone_offset_at(*zone, t);
    platform::time_zone_local_to_utc(*zone, t);
    platform::time_zone_rules_at(*zone, t);
  }
  return 0;
}
