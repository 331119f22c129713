// Run-length coding of 8-, 16- and 32-bit units with a caller-chosen
// marker: M n V is n copies of V (n >= 3), M n (n = 1, 2) is n markers,
// M 0 is nothing, any other unit stands for itself. Counts are in units.
#pragma once
#include <cstdint>

class rle {
 public:
  // The units written. A capacity of 0 means no limit; with a limit the
  // encoder stops before an item that would not fit.
  static int compress_buffer(const unsigned char* source, int count, unsigned char* destination, int capacity,
                             unsigned char marker);
  static int compress_buffer(const unsigned short* source, int count, unsigned short* destination, int capacity,
                             unsigned short marker);
  static int compress_buffer(const uint32_t* source, int count, uint32_t* destination, int capacity, uint32_t marker);
  // The units written; the destination holds at most capacity - 1 units
  // (2147483646 for 0): ERROR_OVERFLOW beyond that, ERROR_SYNTAX for a run
  // whose count or value is cut off by the end of the source.
  static int decompress_buffer(const unsigned char* source, int count, unsigned char* destination, int capacity,
                               unsigned char marker);
  static int decompress_buffer(const unsigned short* source, int count, unsigned short* destination, int capacity,
                               unsigned short marker);
  static int decompress_buffer(const uint32_t* source, int count, uint32_t* destination, int capacity,
                               uint32_t marker);
};
