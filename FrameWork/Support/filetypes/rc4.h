// The RC4 stream cipher: key scheduling into a context that keeps its
// position, so that a stream may be enciphered in pieces.
#pragma once
#include <cstddef>
#include <cstdint>

struct rc4_context_s {
  unsigned char s[256];
  uint32_t i;
  uint32_t j;
  uint32_t ready;  // 1 once a key has been scheduled
};

class rc4 {
 public:
  // ERROR_PARAMETER for a missing or empty key, which cannot be scheduled.
  static int init(rc4_context_s* context, const void* key, int key_length);
  // XORs the next length bytes of the key stream over input into output
  // (they may be the same buffer). ERROR_CONDITION before init.
  static int finish(rc4_context_s* context, const void* input, void* output, size_t length);
  // init and finish on a context of its own; RC4 enciphers and deciphers alike.
  static int encrypt(const void* key, int key_length, const void* input, size_t length, void* output);
};
