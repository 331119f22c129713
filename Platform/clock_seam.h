// Time and pseudo-random sources that tests can fix, so that texts made
// from them (mail boundaries, message and queue ids, dates) come out byte
// for byte. Unfixed, they are the real clocks and a generator seeded from
// the kernel.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

namespace platform {

// The millisecond tick count (tick_count_ms unless fixed).
uint64_t seam_tick_count_ms();
// The fixed local time; false when none is fixed (the caller reads the
// real clock).
bool seam_local_time(SYSTEMTIME* local);
// 0 to 32767, as the C run-time's rand, from our own generator.
int seam_rand();

// Fixes the tick count and, when local is not null, the local time; the
// generator restarts from seed.
void seam_fix(uint64_t tick_ms, const SYSTEMTIME* local, uint32_t seed);
void seam_release();

}  // namespace platform
