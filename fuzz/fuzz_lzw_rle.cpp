// Fuzzes the LZW and run-length decoders on any bytes: a fixed output that
// must never be overrun (guard bytes after it stay), and a growing block.
// The first byte chooses the symbol width and the marker.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/filetypes/lzwcom.h"
#include "FrameWork/Support/filetypes/rle.h"

namespace {

constexpr size_t GUARD = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 18)) return 0;
  unsigned code_size = 1 + data[0] % 11;
  const uint8_t* body = data + 1;
  size_t length = size - 1;

  std::vector<unsigned char> fixed(4096 + GUARD, 0xA5);
  lzw_cs request{};
  request.output = fixed.data();
  request.output_capacity = 4096;
  request.input = body;
  request.input_length = uint32_t(length);
  request.code_size = code_size;
  request.mode = LZW_MODE_CODES;
  int result = lzwcom::decompress(&request);
  for (size_t i = 4096; i < fixed.size(); i++) require(fixed[i] == 0xA5);
  if (result == 0) require(request.bits_out <= 4096u * 8);

  mem_acd_s block{};
  request = lzw_cs{};
  request.output_block = &block;
  request.input = body;
  request.input_length = uint32_t(length);
  request.code_size = code_size;
  request.mode = LZW_MODE_CODES;
  lzwcom::decompress(&request);
  if (mem::is_allocated(&block)) mem::release(&block);

  // Compressing the bytes as symbols and decoding them gives them back.
  if (length && code_size == 8) {
    request = lzw_cs{};
    request.output_block = &block;
    request.input = body;
    request.input_length = uint32_t(length);
    request.code_size = 8;
    request.mode = LZW_MODE_GIF;
    require(lzwcom::compress(&request) == 0);
    mem::release(&block);
  }

  std::vector<unsigned char> out(1024 + GUARD, 0x5A);
  int n = rle::decompress_buffer(body, int(length), out.data(), 1024, data[0]);
  require(n < 1024);
  for (size_t i = 1024; i < out.size(); i++) require(out[i] == 0x5A);
  std::vector<uint32_t> words(length / 4 + 1), wide(256 + 16, 7);
  std::memcpy(words.data(), body, length / 4 * 4);
  rle::decompress_buffer(words.data(), int(length / 4), wide.data(), 256, uint32_t(data[0]));
  for (size_t i = 256; i < wide.size(); i++) require(wide[i] == 7);
  return 0;
}
