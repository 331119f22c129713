// The CRC-32 object (the reflected CRC-32 of ZIP, PNG and zlib, polynomial
// 0xEDB88320) and the byte-order helpers that sit with it. It lives in the
// support core because the settings code names files by it.
#pragma once
#include <cstddef>
#include <cstdint>

class crc {
 public:
  // Holds no state: every object reads the one table of the process, built
  // on first use.
  crc() = default;

  // The complete CRC-32 of length bytes into *result. 0.
  int make_crc(const void* data, uint32_t* result, size_t length) const;
  // A running CRC kept by the caller: start, add pieces, finish. 0.
  static int start_crc(uint32_t* reg);
  int add_to_crc(uint32_t* reg, const void* data, size_t length) const;
  static int finish_crc(uint32_t* reg);
  // The register after the bytes; the caller supplies the starting value and
  // the final complement.
  uint32_t update_crc(uint32_t reg, const void* data, size_t length) const;

  // The CRC-32 of length bytes: initial value 0xFFFFFFFF, result
  // complemented. A running CRC continues from the value of the bytes
  // before (0 to start), so a text may be checked in pieces.
  uint32_t calculate(const void* data, size_t length, uint32_t running = 0) const;
  // The CRC-32 of a NUL-terminated text without its terminator.
  uint32_t calculate(const char* text) const;

  // Tests: false makes every run take the table path even where the
  // processor can fold with carry-less multiplication.
  static void allow_instructions(bool allowed);

  // Byte order, in place.
  static void byte_swap64(void* bytes);
  static void byte_swap32(void* bytes);
  static void byte_swap16(void* bytes);
  static void byte_swap24(void* bytes);  // exchanges the first and third byte

  // The big-endian value of the first size bytes (despite the name, the
  // first byte is the most significant). 32-bit form: sizes 1 to 4. 64-bit
  // form: sizes 1 to 8, size 4 sign-extended. Another size gives
  // ERROR_OVERFLOW and leaves the result untouched.
  static int read_le_int(int size, const void* bytes, uint32_t* result);
  static int read_le_int(int size, const void* bytes, int64_t* result);
};
