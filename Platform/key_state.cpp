// Key states in one process-wide table: 256 virtual keys.
#include "Platform/key_state.h"

#include <atomic>

namespace platform {

namespace {
// Indexed by virtual key; numbers outside 0 to 255 read as up and unknown, and are ignored when
// set.
std::atomic<bool> keys_down[256];
std::atomic<bool> keys_known[256];
}

bool key_is_down(int virtual_key) {
  return virtual_key >= 0 && virtual_key < 256 && keys_down[virtual_key].load();
}

void set_key_down(int virtual_key, bool down) {
  if (virtual_key < 0 || virtual_key >= 256) return;
  // The state is stored before the known mark, so a thread that sees a key newly marked known also
  // finds its state.
  keys_down[virtual_key] = down;
  keys_known[virtual_key] = true;
}

bool key_state_known(int virtual_key) {
  return virtual_key >= 0 && virtual_key < 256 && keys_known[virtual_key].load();
}

void release_all_keys() {
  for (auto& key : keys_down) key = false;
  for (auto& key : keys_known) key = false;
}

}  // namespace platform
