// Hostile HTML through the clean-up converter's tidy conversion: the first
// byte chooses the tidy bits (layout 0x1000, raw copy 0x2000, tags as
// written 0x4000), the rest is the document. Every run ends with 0 or a
// severe error and writes no more than the document and its layout breaks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const uint32_t mode = 0x1u | ((data[0] & 0x7u) << 12);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  static std::vector<char> memory(16u << 20);
  html_to_html converter;
  oStream stream;
  stream.set_silent();
  stream.give_pointer(memory.data(), static_cast<int>(memory.size()));
  converter.output_stream = &stream;
  if (converter.access.set_dtd(4) < 0 || converter.access.set_string(text.c_str()) < 0) return 0;
  const int result = converter.stream_to_tidy_html(nullptr, mode);
  require(result == 0 || static_cast<uint32_t>(result) >= 0xC0000000u);
  stream.flush();
  int length = 0;
  stream.get_position(&length);
  // Each tag gains at most a blank line and an indent of eight, and each
  // line end its CR LF.
  require(length >= 0 && static_cast<size_t>(length) <= 16 * text.size() + 64);
  return 0;
}
