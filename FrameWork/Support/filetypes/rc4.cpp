// RC4, the published algorithm.
#include "FrameWork/Support/filetypes/rc4.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

int rc4::init(rc4_context_s* context, const void* key, int key_length) {
  if (!context || !key || key_length <= 0) return ERROR_PARAMETER;
  const unsigned char* k = static_cast<const unsigned char*>(key);
  for (int n = 0; n < 256; n++) context->s[n] = static_cast<unsigned char>(n);
  unsigned char j = 0;
  for (int n = 0; n < 256; n++) {
    j = static_cast<unsigned char>(j + context->s[n] + k[n % key_length]);
    unsigned char t = context->s[n];
    context->s[n] = context->s[j];
    context->s[j] = t;
  }
  context->i = context->j = 0;
  context->ready = 1;
  return 0;
}

namespace {

// One step of the generator over a table of words: the context's bytes
// widened into a copy that the caller's buffers cannot overlap, so the
// compiler keeps i and j in registers and the stores need no byte merges.
inline uint32_t next_key_byte(uint32_t (&t)[256], size_t& i, size_t& j) {
  i = (i + 1) & 0xFF;
  const uint32_t si = t[i];
  j = (j + si) & 0xFF;
  const uint32_t sj = t[j];
  t[i] = sj;
  t[j] = si;
  return t[(si + sj) & 0xFF];
}

}  // namespace

int rc4::finish(rc4_context_s* context, const void* input, void* output, size_t length) {
  if (!context || (length && (!input || !output))) return ERROR_PARAMETER;
  if (context->ready != 1) return ERROR_CONDITION;
  const unsigned char* in = static_cast<const unsigned char*>(input);
  unsigned char* out = static_cast<unsigned char*>(output);
  uint32_t t[256];
  for (int k = 0; k < 256; k++) t[k] = context->s[k];
  size_t i = context->i & 0xFF, j = context->j & 0xFF;
  size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight key bytes at a time, XORed over the text as one word.
    for (; n + 8 <= length; n += 8) {
      uint64_t key = 0;
#pragma GCC unroll 8
      for (int b = 0; b < 8; b++) key |= uint64_t(next_key_byte(t, i, j)) << (8 * b);
      uint64_t word;
      std::memcpy(&word, in + n, 8);
      word ^= key;
      std::memcpy(out + n, &word, 8);
    }
  }
  for (; n < length; n++) out[n] = static_cast<unsigned char>(in[n] ^ next_key_byte(t, i, j));
  for (int k = 0; k < 256; k++) context->s[k] = static_cast<unsigned char>(t[k]);
  context->i = static_cast<uint32_t>(i);
  context->j = static_cast<uint32_t>(j);
  return 0;
}

int rc4::encrypt(const void* key, int key_length, const void* input, size_t length, void* output) {
  rc4_context_s context;
  int result = init(&context, key, key_length);
  if (result < 0) return result;
  return finish(&context, input, output, length);
}
