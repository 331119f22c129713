// Time sources over std::chrono.
#include "Platform/clock.h"

#include <chrono>

namespace platform {

// Reads the std::chrono clocks as integer counts: the steady one in whole milliseconds, the system
// one moved to a 1601 base.
uint64_t tick_count_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

uint64_t system_time_ticks() {
  using namespace std::chrono;
  // 1970-01-01 lies 11,644,473,600 seconds after 1601-01-01.
  const uint64_t epoch_ticks = 116444736000000000ull;
  auto since_1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  // One second is 1,000,000,000 nanoseconds, hence 10,000,000 ticks.
  return epoch_ticks + static_cast<uint64_t>(since_1970 / 100);
}

}  // namespace platform
