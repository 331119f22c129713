// Hostile CFF programs through the CFF-to-OpenType converter: a program it
// cannot read answers a negative code; one it wraps gives an "OTTO" font
// with one character code per glyph at most, and nothing may crash, hang
// or read past the program.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  std::string program(reinterpret_cast<const char*>(data), size);
  mem_acd_s block;
  std::memset(&block, 0, sizeof block);
  block.pointer = program.empty() ? nullptr : program.data();
  block.used = static_cast<int32_t>(program.size());
  cff_to_otf converter;
  mem_object out;
  const int result = converter.convert(&block, &out);
  if (result >= 0) {
    require(out.acd.used >= 12 && std::memcmp(out.acd.pointer, "OTTO", 4) == 0);
    require(converter.glyph_count() > 0 && converter.glyph_count() <= 65535);
    require(std::strlen(converter.font_name) < sizeof converter.font_name);
  }
  if (out.is_allocated()) out.release();
  return 0;
}
