// The CRC-32 tables, the register operations over them and the byte-order
// helpers. Long runs fold sixteen bytes at a time through the processor's
// carry-less multiply when it has one, else eight bytes at a time through
// derived tables.
#include "FrameWork/Support/core/crc.h"

#include <immintrin.h>

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/system_info.h"

namespace {

// The byte-wise table (t[0]) and those derived from it for eight bytes a step
// ("slicing by 8"), built once per process and shared by every object.
struct slice_tables {
  uint32_t t[8][256];
  slice_tables() {
    for (uint32_t n = 0; n < 256; n++) {
      uint32_t value = n;
      for (int bit = 0; bit < 8; bit++) value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
      t[0][n] = value;
    }
    for (uint32_t n = 0; n < 256; n++)
      for (int k = 1; k < 8; k++) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  }
};

const slice_tables& slices() {
  static const slice_tables tables;
  return tables;
}

// ---- Folding with carry-less multiplication ----
// The constants are powers of x modulo the (reflected) polynomial: each
// 128-bit lane is multiplied forward by 512 bits (k1, k2) while four lanes
// run, by 128 bits (k3, k4) when the lanes are folded into one, then
// reduced to 64 and 32 bits (k5) and to the register by Barrett reduction
// (the polynomial and its quotient mu).
#define CRC_TARGET __attribute__((target("pclmul,sse4.1")))

bool fold_allowed = true;

bool has_fold() {
  static const bool present = platform::processor_reports(platform::CPU_PCLMUL | platform::CPU_SSE4_1);
  return present && fold_allowed;
}

CRC_TARGET inline __m128i fold(__m128i lane, __m128i keys, __m128i next) {
  __m128i low = _mm_clmulepi64_si128(lane, keys, 0x00);
  __m128i high = _mm_clmulepi64_si128(lane, keys, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

inline __m128i load(const unsigned char* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }

// At least 64 bytes, a multiple of 16.
CRC_TARGET uint32_t fold_register(uint32_t reg, const unsigned char* bytes, size_t length) {
  const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i poly_mu = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
  const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);

  __m128i x1 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(int(reg)));
  __m128i x2 = load(bytes + 16), x3 = load(bytes + 32), x4 = load(bytes + 48);
  bytes += 64;
  length -= 64;
  for (; length >= 64; bytes += 64, length -= 64) {
    x1 = fold(x1, k1k2, load(bytes));
    x2 = fold(x2, k1k2, load(bytes + 16));
    x3 = fold(x3, k1k2, load(bytes + 32));
    x4 = fold(x4, k1k2, load(bytes + 48));
  }
  x1 = fold(x1, k3k4, x2);
  x1 = fold(x1, k3k4, x3);
  x1 = fold(x1, k3k4, x4);
  for (; length >= 16; bytes += 16, length -= 16) x1 = fold(x1, k3k4, load(bytes));

  // 128 bits to 64: the low half times x^64 mod P joins the high half.
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k3k4, 0x10), _mm_srli_si128(x1, 8));
  // 64 bits to 32.
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00), _mm_srli_si128(x1, 4));
  // Barrett reduction to the 32-bit register.
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly_mu, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly_mu, 0x00);
  return uint32_t(_mm_extract_epi32(_mm_xor_si128(t, x1), 1));
}

uint32_t run_register(uint32_t reg, const unsigned char* bytes, size_t length) {
  const auto& t = slices().t;
  if (length >= 64 && has_fold()) {
    size_t folded = length & ~size_t(15);
    reg = fold_register(reg, bytes, folded);
    bytes += folded;
    length -= folded;
  }
  if (length >= 64) {
    while (length >= 8) {
      uint32_t low, high;
      std::memcpy(&low, bytes, 4);
      std::memcpy(&high, bytes + 4, 4);
      low ^= reg;  // little-endian host: byte 0 in the low bits
      reg = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
            t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
      bytes += 8;
      length -= 8;
    }
  }
  for (size_t i = 0; i < length; i++) reg = t[0][(reg ^ bytes[i]) & 0xFF] ^ (reg >> 8);
  return reg;
}

}  // namespace

void crc::allow_instructions(bool allowed) { fold_allowed = allowed; }

uint32_t crc::update_crc(uint32_t reg, const void* data, size_t length) const {
  if (!data) return reg;
  return run_register(reg, static_cast<const unsigned char*>(data), length);
}

int crc::make_crc(const void* data, uint32_t* result, size_t length) const {
  if (result) *result = ~update_crc(0xFFFFFFFFu, data, length);
  return 0;
}

int crc::start_crc(uint32_t* reg) {
  if (reg) *reg = 0xFFFFFFFFu;
  return 0;
}

int crc::add_to_crc(uint32_t* reg, const void* data, size_t length) const {
  if (reg) *reg = update_crc(*reg, data, length);
  return 0;
}

int crc::finish_crc(uint32_t* reg) {
  if (reg) *reg = ~*reg;
  return 0;
}

uint32_t crc::calculate(const void* data, size_t length, uint32_t running) const {
  return ~update_crc(~running, data, length);
}

uint32_t crc::calculate(const char* text) const { return text ? calculate(text, std::strlen(text)) : 0; }

namespace {
void reverse_bytes(void* bytes, int count) {
  if (!bytes) return;
  unsigned char* b = static_cast<unsigned char*>(bytes);
  for (int i = 0, j = count - 1; i < j; i++, j--) {
    unsigned char c = b[i];
    b[i] = b[j];
    b[j] = c;
  }
}
}  // namespace

void crc::byte_swap64(void* bytes) { reverse_bytes(bytes, 8); }
void crc::byte_swap32(void* bytes) { reverse_bytes(bytes, 4); }
void crc::byte_swap16(void* bytes) { reverse_bytes(bytes, 2); }
void crc::byte_swap24(void* bytes) { reverse_bytes(bytes, 3); }

int crc::read_le_int(int size, const void* bytes, uint32_t* result) {
  if (size < 1 || size > 4 || !bytes || !result) return ERROR_OVERFLOW;
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  uint32_t value = 0;
  for (int i = 0; i < size; i++) value = value << 8 | b[i];
  *result = value;
  return 0;
}

int crc::read_le_int(int size, const void* bytes, int64_t* result) {
  if (size < 1 || size > 8 || !bytes || !result) return ERROR_OVERFLOW;
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  uint64_t value = 0;
  for (int i = 0; i < size; i++) value = value << 8 | b[i];
  *result = size == 4 ? int64_t(int32_t(uint32_t(value))) : int64_t(value);
  return 0;
}
