// Movable global memory on Linux: plain heap blocks whose handle is their
// address. Each block remembers its size so that it can be asked for and so
// that growth can be zero-filled. Failures set the last error (8).
#pragma once
#include <cstdint>

namespace platform {

// A new block of `bytes` (zero-filled when asked), or null.
void* global_alloc(uint64_t bytes, bool zero);
// Resizes a block; growth is zero-filled when asked. The new handle, or
// null with the old block untouched.
void* global_realloc(void* handle, uint64_t bytes, bool zero);
void global_free(void* handle);
// The size a block was given; 0 for null.
uint64_t global_size(const void* handle);

// The run-time heap's validation status: -2 sound, -4 damaged. The C++
// run time here offers no walk of its heap, so it reports sound.
int heap_status();

}  // namespace platform
