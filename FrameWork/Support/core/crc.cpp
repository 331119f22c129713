// The CRC-32 tables, the register operations over them and the byte-order
// helpers. Long runs go eight bytes at a time through derived tables.
#include "FrameWork/Support/core/crc.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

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

uint32_t run_register(uint32_t reg, const unsigned char* bytes, size_t length) {
  const auto& t = slices().t;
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
