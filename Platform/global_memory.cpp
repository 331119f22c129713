// Heap blocks with a size header, standing in for movable global memory.
#include "Platform/global_memory.h"

#include <cstdlib>
#include <cstring>

#include "Platform/win_error.h"

namespace platform {

namespace {

// The header keeps the block's size and keeps the data 16-byte aligned.
constexpr uint64_t HEADER = 16;
// Blocks beyond this are refused as out of memory rather than attempted.
constexpr uint64_t LARGEST_BLOCK = 0x7FFFFFFFull;

unsigned char* base_of(const void* handle) {
  return static_cast<unsigned char*>(const_cast<void*>(handle)) - HEADER;
}

void* fail() {
  win_error::set_last(win_error::not_enough_memory);
  return nullptr;
}

}  // namespace

void* global_alloc(uint64_t bytes, bool zero) {
  if (bytes > LARGEST_BLOCK) return fail();
  unsigned char* base = static_cast<unsigned char*>(zero ? calloc(1, bytes + HEADER) : malloc(bytes + HEADER));
  if (!base) return fail();
  memcpy(base, &bytes, sizeof(bytes));
  return base + HEADER;
}

void* global_realloc(void* handle, uint64_t bytes, bool zero) {
  if (!handle) return global_alloc(bytes, zero);
  if (bytes > LARGEST_BLOCK) return fail();
  uint64_t old_bytes = global_size(handle);
  unsigned char* base = static_cast<unsigned char*>(realloc(base_of(handle), bytes + HEADER));
  if (!base) return fail();
  memcpy(base, &bytes, sizeof(bytes));
  if (zero && bytes > old_bytes) memset(base + HEADER + old_bytes, 0, bytes - old_bytes);
  return base + HEADER;
}

void global_free(void* handle) {
  if (handle) free(base_of(handle));
}

uint64_t global_size(const void* handle) {
  if (!handle) return 0;
  uint64_t bytes;
  memcpy(&bytes, base_of(handle), sizeof(bytes));
  return bytes;
}

int heap_status() { return -2; }

}  // namespace platform
