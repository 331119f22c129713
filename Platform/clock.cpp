// Time sources over std::chrono.
#include "Platform/clock.h"

#include <chrono>

namespace platform {

uint64_t tick_count_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
