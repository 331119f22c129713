// The CRC-32 object: the standard reflected CRC-32 (polynomial 0xEDB88320)
// that names per-item settings files and checks file contents.
#pragma once
#include <cstddef>
#include <cstdint>

class crc {
 public:
  // Builds the 256-entry table of the polynomial.
  crc();

  // The CRC-32 of length bytes: initial value 0xFFFFFFFF, result
  // complemented. A running CRC continues from the value of the bytes
  // before (0 to start), so a text may be checked in pieces.
  uint32_t calculate(const void* data, size_t length, uint32_t running = 0) const;
  // The CRC-32 of a NUL-terminated text without its terminator.
  uint32_t calculate(const char* text) const;

 private:
  uint32_t table[256];
};
