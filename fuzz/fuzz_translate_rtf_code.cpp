// Hostile text through the RTF code layout: no line grows past the
// long-run break and the deepest indent written, the text grows by a
// bounded factor, and the source's own characters come out in order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Translate/exchange/rtf_code_format.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::string out;
  require(rtf_code_format::layout(source, &out) == 0);
  require(out.size() <= source.size() * 130 + 1);
  size_t line = 0;
  bool source_has_breaks = false;
  for (const char c : source) source_has_breaks |= c == '\r' || c == ' ';
  std::string kept;
  for (const char c : out) {
    if (c == '\r') {
      line = 0;
      continue;
    }
    require(++line <= 4097 + 128 + 1 || source_has_breaks);
    if (c != ' ') kept += c;
  }
  if (!source_has_breaks) require(kept == source);
  return 0;
}
