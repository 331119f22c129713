// Time sources: the millisecond tick count and the wall clock.
#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start (monotonic), as GetTickCount64.
uint64_t tick_count_ms();

}  // namespace platform
