// Random bytes through OpenSSL's generator, which the kernel seeds.
#include "Platform/random.h"

#include <openssl/rand.h>

#include <climits>

namespace platform {

bool random_bytes(void* buffer, size_t length) {
  unsigned char* at = static_cast<unsigned char*>(buffer);
  while (length) {
    int piece = length > size_t(INT_MAX) ? INT_MAX : int(length);
    if (RAND_bytes(at, piece) != 1) return false;
    at += piece;
    length -= size_t(piece);
  }
  return true;
}

}  // namespace platform
