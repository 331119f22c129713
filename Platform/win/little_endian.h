// Little-endian numbers read from the bytes of a file the layer parses
// (icons, metafiles), whatever the address's alignment.
#pragma once

#include <cstdint>

namespace win {

inline uint16_t read_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t read_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace win
