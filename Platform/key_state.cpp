// Key states in one process-wide table: 256 virtual keys.
#include "Platform/key_state.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> keys_down[256];
}

bool key_is_down(int virtual_key) {
  return virtual_key >= 0 && virtual_key < 256 && keys_down[virtual_key].load();
}

void set_key_down(int virtual_key, bool down) {
  if (virtual_key >= 0 && virtual_key < 256) keys_down[virtual_key] = down;
}

void release_all_keys() {
  for (auto& key : keys_down) key = false;
}

}  // namespace platform
