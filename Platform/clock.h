// Time sources: the millisecond tick count and the wall clock.
#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start (monotonic), as GetTickCount64.
uint64_t tick_count_ms();

// The wall clock in UTC: 100-nanosecond ticks since 1601-01-01, as
// GetSystemTimeAsFileTime.
uint64_t system_time_ticks();

}  // namespace platform
