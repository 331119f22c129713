// Little-endian words appended to a byte string, as the tests build the
// bitmap, icon and module files the window functions read.
#pragma once
#include <cstdint>
#include <string>

namespace little_endian {

inline void put16(std::string& s, uint16_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); }
inline void put32(std::string& s, uint32_t v) { put16(s, v & 0xFFFF), put16(s, static_cast<uint16_t>(v >> 16)); }

}  // namespace little_endian
