// Hostile PDF bytes through "_GetPDFStats": a failure leaves the text
// empty, a success gives the six lines in their order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/exchange/pdf_to_stats.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  iStream input;
  input.set_silent();
  if (input.give_pointer(bytes.data(), static_cast<int>(bytes.size())) < 0) return 0;
  std::string text = "unset";
  const int result = pdf_to_stats::get_stats(&input, &text);
  if (result < 0) {
    require(text.empty());
    return 0;
  }
  size_t at = 0;
  for (const char* key : {"Version: ", "Encrypted: ", "Trailers: ", "Objects: ", "Pages: ", "Fonts: "}) {
    const size_t found = text.find(key, at);
    require(found == at);
    at = text.find("\r\n", found);
    require(at != std::string::npos);
    at += 2;
  }
  require(at == text.size());
  return 0;
}
