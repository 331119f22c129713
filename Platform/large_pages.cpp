// Large-page hint through madvise (transparent huge pages).
#include "Platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void prefer_large_pages(void* block, size_t bytes) {
  constexpr uintptr_t LARGE_PAGE = uintptr_t{2} << 20;
  // Rounds the start up and the end down to 2 MB: a block at 0x300000 of 0x500000 bytes gives
  // 0x400000 to 0x800000, two large pages.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(LARGE_PAGE - 1);
  if (to <= from) return;
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace platform
