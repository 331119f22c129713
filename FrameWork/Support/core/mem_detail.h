// Helpers shared by the memory descriptor sources (blocks, lists, files,
// objects): the descriptor's lock for a scope, failure reports with the
// descriptor's description, and page rounding.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mem.h"

namespace mem_detail {

// Holds a descriptor's own lock (when it has one) for a scope. The mutex is
// taken from the descriptor at entry, so a release that clears the
// descriptor still unlocks it.
class acd_lock {
 public:
  explicit acd_lock(const mem_acd_s* acd) : held(acd ? acd->lock : nullptr) {
    if (held) held->lock();
  }
  ~acd_lock() {
    if (held) held->unlock();
  }
  acd_lock(const acd_lock&) = delete;
  acd_lock& operator=(const acd_lock&) = delete;

 private:
  mutex* held;
};

// Byte counts raised to whole pages.
int64_t round_to_page(int64_t bytes);
// The description of mem::get_error_string as a string.
std::string describe(const mem_acd_s* acd, const char* operation, int size);
// Internal error `step` named "mem::<operation>"; returns `result`.
int fail(const char* operation, int step, int result);
// Internal error `step` whose text is the description; returns `result`.
int fail_described(const mem_acd_s* acd, const char* operation, int step, int result, int size = MEM_NO_SIZE,
                   int code = -1);
// Memory box `box` (message 7057) with the description, unless `silent`.
void memory_box(const mem_acd_s* acd, const char* operation, int box, int size, bool silent = false);
// ERROR_MEMORY with the last platform error.
int memory_error();
// A null descriptor is refused with a report; true when refused.
bool refuse_null(const void* acd, const char* operation);
// Zero-filled movable memory of whole pages for a companion array; null on
// failure (the last error is set).
void* alloc_companion(int64_t bytes);
void* resize_companion(void* handle, int64_t bytes);
void free_companion(void* handle);
// True when a block is entered in the request table.
bool is_open_request(const void* handle);

}  // namespace mem_detail
