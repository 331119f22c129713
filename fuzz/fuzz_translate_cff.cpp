// Hostile CFF fonts through the reader and the OpenType writer: the first
// byte chooses between reading alone (parse_cff and build_glyph_table, as
// the PDF reader does) and converting. Every call ends with 0 or an error
// code; a converted font is a whole OpenType file: "OTTO", ten tables, each
// inside the file, and the file checksum 0xB1B0AFBA.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Translate/conversion/cff_to_otf_converter.h"
#include "fuzz/fuzz_require.h"

namespace {

uint32_t fuzz_cff_be(const uint8_t* p, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | p[i];
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  std::string font(reinterpret_cast<const char*>(data) + 1, size - 1);
  mem_acd_s source{};
  source.pointer = font.data();
  source.used = static_cast<int32_t>(font.size());
  cff_to_otf_converter converter;
  if (data[0] & 1) {
    converter.input = &source;
    const int parsed = converter.parse_cff();
    require(parsed <= 0);
    if (parsed == 0) {
      require(converter.build_glyph_table() == 0);
      require(converter.glyph_codes.size() == converter.glyph_sids.size());
      for (int g = 0; g < converter.glyph_count(); ++g) {
        const int id = converter.glyph_string_id(g);
        if (id <= 390) require(converter.standard_string(id) != nullptr);
      }
    }
    return 0;
  }
  mem_object out;
  const int result = converter.convert(&source, &out);
  require(result <= 0);
  if (result == 0) {
    const uint8_t* otf = static_cast<const uint8_t*>(out.acd.pointer);
    const size_t length = static_cast<size_t>(out.acd.used);
    require(length >= 172 && std::memcmp(otf, "OTTO", 4) == 0 && fuzz_cff_be(otf + 4, 2) == 10);
    for (size_t r = 12; r < 172; r += 16) {
      const uint32_t at = fuzz_cff_be(otf + r + 8, 4), table = fuzz_cff_be(otf + r + 12, 4);
      require(at % 4 == 0 && at <= length && table <= length - at);
    }
    require(cff_to_otf_converter::checksum(otf, length) == 0xB1B0AFBAu);
  }
  if (out.is_allocated()) out.release();
  return 0;
}
