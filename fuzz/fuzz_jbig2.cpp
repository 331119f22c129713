// Fuzzes the JBIG2 segment reader on any bytes: every result is 0 or one of
// its error codes, a page that succeeds fills exactly its bitmap's bytes
// with the default pixel, and the Huffman and integer decoders run on the
// same bytes without reading past them.
#include <cstdint>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/jbig2.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  jbig2::page_byte_cap = 1u << 20;  // large pages cost time, not coverage
  // A copy of exactly the input's size, so any read past it is caught.
  std::vector<unsigned char> bytes(data, data + size);
  jbig2 decoder;
  mem_object output;
  int result = decoder.decompress(bytes.data(), int(bytes.size()), &output);
  require(result == 0 || result == ERROR_SYNTAX || result == ERROR_EOD || result == ERROR_OVERFLOW);
  if (result == 0) {
    uint64_t rows = decoder.page_height == 0xFFFFFFFFu ? (decoder.page_striped ? decoder.max_stripe_size : 0)
                                                       : decoder.page_height;
    uint64_t length = (uint64_t(decoder.page_width) * rows + 7) / 8;
    require(length <= jbig2::page_byte_cap);
    const mem_acd_s* block = output;
    require(block->element_size == 1 && uint64_t(block->allocated) >= length);
    const unsigned char fill = (decoder.page_flags & 0x04) ? 0xFF : 0x00;
    const unsigned char* bits = static_cast<const unsigned char*>(block->pointer);
    for (uint64_t i = 0; i < length; i++) require(bits[i] == fill);
  }

  // The primitives on the raw bytes: a few values through a standard table
  // chosen by the first byte, and integers through the arithmetic decoder.
  if (size == 0) return 0;
  decoder.open_input(bytes.data(), int(bytes.size()));
  int table = decoder.get_standard_huff_table(char('A' + bytes[0] % 15));
  for (int i = 0; i < 64; i++) {
    int value = 0;
    int read = decoder.read_value_huff(table, &value);
    require(read == 0 || read == jbig2::HUFF_OOB || read == ERROR_EOD || read == ERROR_SYNTAX);
    if (read == ERROR_EOD) break;
  }
  decoder.open_input(bytes.data(), int(bytes.size()));
  decoder.rv_arith_init(0);
  uint8_t contexts[512] = {};
  for (int i = 0; i < 64; i++) {
    int value = 0;
    int read = decoder.read_value_arith_all(contexts, &value);
    require(read == 0 || read == 1 || read == ERROR_CONDITION);
  }
  return 0;
}
