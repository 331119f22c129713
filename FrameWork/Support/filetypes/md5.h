// MD5 digests (RFC 1321) of memory, strings and files, and HMAC-MD5
// (RFC 2104). A digest is 16 bytes, the state words least significant byte
// first.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/win_types.h"

struct md5_context_s {
  uint32_t state[4];   // A, B, C, D
  uint32_t count[2];   // message length in bits, low word first
  unsigned char buffer[64];
};

class md5 {
 public:
  static int init_code(md5_context_s* context);
  static int update_code(md5_context_s* context, const void* data, size_t length);
  // Pads and writes the digest; the context is not cleared.
  static int finish_code(md5_context_s* context, unsigned char digest[16]);
  static int transform_code(uint32_t state[4], const unsigned char block[64]);
  static int encode_code(unsigned char* output, const uint32_t* input, unsigned int length);
  static int decode_code(uint32_t* output, const unsigned char* input, unsigned int length);

  // length -1: up to the NUL.
  static int digest_string(const char* text, unsigned char digest[16], int length = -1);
  // Everything from the handle's position to the end of the file; the named
  // form returns an open failure as it comes.
  static int digest_file(const char* name, unsigned char digest[16]);
  static int digest_file(HANDLE handle, unsigned char digest[16]);
  static int hmac_digest(const void* key, const void* message, int key_length, int message_length,
                         unsigned char digest[16]);
};
