// The message beep as the terminal bell on standard error, when a person is
// there to hear it; every beep is counted.
#include "Platform/sound.h"

#include <atomic>

#include "Platform/error_stream.h"

namespace platform {

namespace {
std::atomic<uint64_t> beeps{0};
}

int message_beep(int, bool terminal_bell) {
  beeps.fetch_add(1, std::memory_order_relaxed);
  if (terminal_bell && error_stream_is_terminal()) error_stream_write("\a", 1);
  return 0;
}

uint64_t message_beep_count() { return beeps.load(std::memory_order_relaxed); }

}  // namespace platform
