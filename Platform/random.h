// Random bytes from the kernel's cryptographic generator.
#pragma once
#include <cstddef>

namespace platform {

// Fills buffer with length random bytes; false when the source fails.
bool random_bytes(void* buffer, size_t length);

}  // namespace platform
