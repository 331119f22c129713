// The fixable clock and the pseudo-random generator behind clock_seam.h.
#include "Platform/clock_seam.h"

#include <mutex>

#include "Platform/clock.h"
#include "Platform/random.h"

namespace platform {

namespace {

// One mutex-guarded state decides whether callers get real or fixed values. seam_fix pins the
// tick, optionally the local time, and the generator's start; seam_release clears the flags, so
// the clock is real again and the next seam_rand draws a fresh seed.
struct seam_state {
  std::mutex lock;
  bool fixed = false;
  uint64_t tick = 0;
  bool has_local = false;
  SYSTEMTIME local{};
  bool seeded = false;
  uint32_t next = 1;
};

seam_state& state() {
  static seam_state s;
  return s;
}

}  // namespace

uint64_t seam_tick_count_ms() {
  seam_state& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.fixed ? s.tick : tick_count_ms();
}

bool seam_local_time(SYSTEMTIME* local) {
  seam_state& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.fixed || !s.has_local) return false;
  *local = s.local;
  return true;
}

int seam_rand() {
  seam_state& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.seeded) {
    uint32_t seed = 1;
    random_bytes(&seed, sizeof seed);
    s.next = seed;
    s.seeded = true;
  }
  // The C run-time's linear congruence, its 15 high bits.
  s.next = s.next * 214013u + 2531011u;
  // From seed 1 the state becomes 2745024, which shifted right by 16 gives 41; unsigned overflow
  // simply wraps.
  return static_cast<int>((s.next >> 16) & 0x7FFF);
}

void seam_fix(uint64_t tick_ms, const SYSTEMTIME* local, uint32_t seed) {
  seam_state& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  s.fixed = true;
  s.tick = tick_ms;
  // A null local drops a time fixed earlier, so seam_local_time returns false while the tick stays
  // fixed.
  s.has_local = local != nullptr;
  if (local) s.local = *local;
  s.next = seed;
  s.seeded = true;
}

void seam_release() {
  seam_state& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  s.fixed = false;
  s.has_local = false;
  s.seeded = false;
}

}  // namespace platform
