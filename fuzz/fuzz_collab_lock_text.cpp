// Hostile lock texts: the reader ends every field within its width, and the
// text written from what it read reads back into the same record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  cm_lock_info_s lock{};
  require(collaboration::lock_from_text(text.c_str(), &lock) == 0);
  require(std::memchr(lock.Action, 0, sizeof lock.Action) && std::memchr(lock.Until, 0, sizeof lock.Until) &&
          std::memchr(lock.Authority, 0, sizeof lock.Authority) && std::memchr(lock.LockedBy, 0, sizeof lock.LockedBy) &&
          std::memchr(lock.LockedOn, 0, sizeof lock.LockedOn) && std::memchr(lock.Notes, 0, sizeof lock.Notes) &&
          std::memchr(lock.Color, 0, sizeof lock.Color) && std::memchr(lock.Icon, 0, sizeof lock.Icon));
  std::vector<char> written(4096, 0);
  require(collaboration::lock_to_text(&lock, written.data()) == 0);
  cm_lock_info_s back{};
  require(collaboration::lock_from_text(written.data(), &back) == 0);
  require(std::memcmp(&back, &lock, sizeof lock) == 0);
  return 0;
}
