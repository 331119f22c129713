// AES through the processor's AES instructions (compiler intrinsics), used
// when the processor reports them; the tables serve otherwise.
#include <immintrin.h>

#include <cstring>

#include "FrameWork/Support/filetypes/aes_detail.h"
#include "Platform/system_info.h"

// Runs the AES block modes on processor instructions, taking the same word schedules as the table
// code. Each mode first turns the schedule into vectors, then passes blocks through the
// single-block or the eight-lane round functions. ECB and CBC deciphering work in groups of eight
// with a one-by-one tail, whereas CBC enciphering and one-bit CFB are serial because each step
// needs the previous result. The target attribute lets the compiler emit these instructions in the
// marked functions alone, so callers have to consult has_instructions() before entering them.
#define AES_TARGET __attribute__((target("aes,sse2")))

namespace aes_detail {

namespace {
bool instructions_allowed = true;
}

// The processor is asked once, on the first call, while the switch is read on every call. Allowing
// instructions therefore cannot enable them on a processor that lacks them.
bool has_instructions() {
  static const bool present = platform::processor_reports(platform::CPU_AES);
  return present && instructions_allowed;
}

void allow_instructions(bool allowed) { instructions_allowed = allowed; }

namespace {

// The schedule's words, most significant byte first, as round-key vectors.
AES_TARGET void load_keys(const uint32_t* schedule, int rounds, __m128i* keys) {
  // There is one more key than rounds: 11, 13 or 15. Word 0x00010203 becomes the bytes 00 01 02
  // 03, the order in which the instructions expect the state.
  for (int r = 0; r <= rounds; r++) {
    unsigned char bytes[16];
    for (int c = 0; c < 4; c++) {
      uint32_t w = schedule[4 * r + c];
      bytes[4 * c] = static_cast<unsigned char>(w >> 24);
      bytes[4 * c + 1] = static_cast<unsigned char>(w >> 16);
      bytes[4 * c + 2] = static_cast<unsigned char>(w >> 8);
      bytes[4 * c + 3] = static_cast<unsigned char>(w);
    }
    keys[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  }
}

// The first key is only XORed in. The last round has its own instruction because it leaves out
// MixColumns.
AES_TARGET inline __m128i enc1(const __m128i* k, int rounds, __m128i b) {
  b = _mm_xor_si128(b, k[0]);
  for (int r = 1; r < rounds; r++) b = _mm_aesenc_si128(b, k[r]);
  return _mm_aesenclast_si128(b, k[rounds]);
}

// Needs the schedule from setup_dec: keys in reverse order, the middle ones already put through
// InvMixColumns, as aesdec expects.
AES_TARGET inline __m128i dec1(const __m128i* k, int rounds, __m128i b) {
  b = _mm_xor_si128(b, k[0]);
  for (int r = 1; r < rounds; r++) b = _mm_aesdec_si128(b, k[r]);
  return _mm_aesdeclast_si128(b, k[rounds]);
}

// The unaligned forms are used because callers' buffers carry no alignment promise.
inline __m128i load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store(unsigned char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Eight independent blocks at a time keep both AES units of a core busy
// through the instructions' latency.
constexpr size_t LANES = 8;

template <bool Decrypt>
AES_TARGET inline void rounds_over(const __m128i* k, int rounds, __m128i (&x)[LANES]) {
#pragma GCC unroll 8
  for (size_t l = 0; l < LANES; l++) x[l] = _mm_xor_si128(x[l], k[0]);
  // Rounds form the outer loop and lanes the inner one, so eight independent instructions follow
  // one another instead of each waiting for the last.
  for (int r = 1; r < rounds; r++) {
#pragma GCC unroll 8
    for (size_t l = 0; l < LANES; l++) x[l] = Decrypt ? _mm_aesdec_si128(x[l], k[r]) : _mm_aesenc_si128(x[l], k[r]);
  }
#pragma GCC unroll 8
  for (size_t l = 0; l < LANES; l++)
    x[l] = Decrypt ? _mm_aesdeclast_si128(x[l], k[rounds]) : _mm_aesenclast_si128(x[l], k[rounds]);
}

template <bool Decrypt>
AES_TARGET void ecb(const uint32_t* schedule, int rounds, const unsigned char* in, unsigned char* out, size_t blocks) {
  // Room for the longest schedule, 14 rounds plus the initial key.
  __m128i k[15];
  load_keys(schedule, rounds, k);
  size_t b = 0;
  // 20 blocks run as two groups of eight and four singles. A whole group is loaded before any of
  // it is stored, so in and out may be the same buffer.
  for (; b + LANES <= blocks; b += LANES) {
    __m128i x[LANES];
#pragma GCC unroll 8
    for (size_t l = 0; l < LANES; l++) x[l] = load(in + 16 * (b + l));
    rounds_over<Decrypt>(k, rounds, x);
#pragma GCC unroll 8
    for (size_t l = 0; l < LANES; l++) store(out + 16 * (b + l), x[l]);
  }
  for (; b < blocks; b++)
    store(out + 16 * b, Decrypt ? dec1(k, rounds, load(in + 16 * b)) : enc1(k, rounds, load(in + 16 * b)));
}

}  // namespace

AES_TARGET void ni_ecb_encrypt(const uint32_t* schedule, int rounds, const unsigned char* in, unsigned char* out,
                               size_t blocks) {
  ecb<false>(schedule, rounds, in, out, blocks);
}

AES_TARGET void ni_ecb_decrypt(const uint32_t* schedule, int rounds, const unsigned char* in, unsigned char* out,
                               size_t blocks) {
  ecb<true>(schedule, rounds, in, out, blocks);
}

AES_TARGET void ni_cbc_encrypt(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* in,
                               unsigned char* out, size_t blocks) {
  __m128i k[15];
  load_keys(schedule, rounds, k);
  __m128i chain = load(iv);
  for (size_t b = 0; b < blocks; b++) {
    // Each block's input includes the previous cipher text, so lanes cannot be used here.
    chain = enc1(k, rounds, _mm_xor_si128(chain, load(in + 16 * b)));
    store(out + 16 * b, chain);
  }
}

AES_TARGET void ni_cbc_decrypt(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* in,
                               unsigned char* out, size_t blocks) {
  __m128i k[15];
  load_keys(schedule, rounds, k);
  __m128i chain = load(iv);
  size_t b = 0;
  for (; b + LANES <= blocks; b += LANES) {
    __m128i c[LANES], x[LANES];
#pragma GCC unroll 8
    // c keeps the cipher text, because the stores below overwrite it when in and out are one
    // buffer.
    for (size_t l = 0; l < LANES; l++) x[l] = c[l] = load(in + 16 * (b + l));
    rounds_over<true>(k, rounds, x);
    // Lane 0 chains to the last block of the previous group, or to the IV in the first group. The
    // other lanes chain to their neighbour in c.
    store(out + 16 * b, _mm_xor_si128(x[0], chain));
#pragma GCC unroll 8
    for (size_t l = 1; l < LANES; l++) store(out + 16 * (b + l), _mm_xor_si128(x[l], c[l - 1]));
    chain = c[LANES - 1];
  }
  for (; b < blocks; b++) {
    __m128i c = load(in + 16 * b);
    store(out + 16 * b, _mm_xor_si128(dec1(k, rounds, c), chain));
    chain = c;
  }
}

AES_TARGET void ni_cfb1(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* feedback,
                        unsigned char* data, size_t blocks, bool decrypting) {
  __m128i k[15];
  load_keys(schedule, rounds, k);
  // The shift register as a 128-bit big-endian number in two halves.
  uint64_t high = 0, low = 0;
  for (int i = 0; i < 8; i++) high = high << 8 | iv[i], low = low << 8 | iv[8 + i];
  for (size_t byte = 0; byte < 16 * blocks; byte++) {
    // Taken before data[byte] is written, since feedback and data may be the same buffer.
    unsigned source = decrypting ? feedback[byte] : 0;
    unsigned value = data[byte];
    for (int bit = 7; bit >= 0; bit--) {
      // The swaps put the top byte of high first in the vector, matching the IV's byte order. One
      // block is enciphered for each bit, 128 for every 16 bytes.
      __m128i reg = _mm_set_epi64x(int64_t(__builtin_bswap64(low)), int64_t(__builtin_bswap64(high)));
      // The low byte of the vector is the first output byte, and its top bit is the key bit.
      unsigned key_bit = (unsigned(_mm_cvtsi128_si32(enc1(k, rounds, reg))) >> 7) & 1;
      value ^= key_bit << bit;
      // When enciphering, value already has the key bit applied, so this picks up the cipher-text
      // bit.
      unsigned cipher_bit = ((decrypting ? source : value) >> bit) & 1;
      // high has to take the top bit of low before low is shifted.
      high = high << 1 | low >> 63;
      low = low << 1 | cipher_bit;
    }
    data[byte] = static_cast<unsigned char>(value);
  }
}

}  // namespace aes_detail
