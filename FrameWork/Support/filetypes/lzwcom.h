// LZW with the variable code width of the GIF format: codes packed least
// significant bit first, a clear and an end code after the symbol codes,
// widths from code_size + 1 up to 12 bits, compressed output framed in GIF
// data sub-blocks.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"

struct lzw_cs {
  unsigned char* output;     // the output buffer (set from output_block when one is given)
  mem_acd_s* output_block;   // grows as needed when given; its used count follows the output
  const unsigned char* input;
  uint32_t input_length;     // bytes
  uint32_t code_size;        // symbol width in bits, 1 to 11 (GIF's minimum code size)
  uint32_t mode;             // 0: compressed output in sub-blocks; 1: decompression of codes at growing width
  uint32_t bits_out;         // set on success: output bits written
  uint32_t output_capacity;  // bytes of `output` when no block is given
};

constexpr uint32_t LZW_MODE_GIF = 0;
constexpr uint32_t LZW_MODE_CODES = 1;

class lzwcom {
 public:
  // Symbols of code_size bits to GIF data: the code size byte, then
  // sub-blocks (the caller writes bits_out / 8 + 1 bytes and the zero-length
  // block). 0, ERROR_PARAMETER, ERROR_EOD for empty input, ERROR_OVERFLOW
  // when the output does not fit, or a growth error.
  static int compress(lzw_cs* request);
  // Codes at the growing width to symbols of code_size bits. 0,
  // ERROR_PARAMETER, ERROR_EOD for empty input or input that ends after a
  // clear code, ERROR_SYNTAX for a code that cannot start a string,
  // ERROR_OVERFLOW, or a growth error. A code past the next table entry
  // ends the data, as the end code does.
  static int decompress(lzw_cs* request);
};
