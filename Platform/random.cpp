// Random bytes straight from the kernel's generator (getrandom), so drawing a
// few bytes never loads a cryptographic library.
#include "Platform/random.h"

#include <sys/random.h>

#include <cerrno>

namespace platform {

bool random_bytes(void* buffer, size_t length) {
  unsigned char* at = static_cast<unsigned char*>(buffer);
  // A call may return fewer bytes than asked for, or be interrupted by a
  // signal before it returns any.
  while (length) {
    ssize_t got = getrandom(at, length, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += got;
    length -= size_t(got);
  }
  return true;
}

}  // namespace platform
