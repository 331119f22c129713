// The CRC-32 table and the byte-at-a-time reflected CRC over it.
#include "FrameWork/Support/filetypes/crc.h"

#include <cstring>

// Each table entry is one byte value pushed through eight reflected shift steps, which lets
// calculate fold in a whole input byte with one lookup.
crc::crc() {
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t value = n;
    for (int bit = 0; bit < 8; bit++) value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
    table[n] = value;
  }
}

uint32_t crc::calculate(const void* data, size_t length, uint32_t running) const {
  if (!data) return running;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  // Complementing undoes the final complement of the previous piece, so the register resumes where
  // it stopped.
  uint32_t value = ~running;
  for (size_t i = 0; i < length; i++) value = table[(value ^ bytes[i]) & 0xFF] ^ (value >> 8);
  return ~value;
}

uint32_t crc::calculate(const char* text) const { return text ? calculate(text, std::strlen(text)) : 0; }
