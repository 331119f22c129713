// Hostile text through print image to HTML, inline and block: the
// conversion succeeds; the block form's P elements pair up, the inline
// form writes no tags, and both write nothing but ASCII text, entities and
// line ends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/print_image_html.h"
#include "fuzz_require.h"

namespace {

int pih_count(const std::string& text, const char* what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<char> memory(size * 16 + 4096);
  for (const bool block : {false, true}) {
    iStream input;
    input.set_silent();
    if (input.give_pointer(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size())) < 0) return 0;
    oStream output;
    output.set_silent();
    if (output.give_pointer(memory.data(), static_cast<int>(memory.size())) < 0) return 0;
    print_image_to_html converter;
    converter.input = &input;
    converter.output = &output;
    converter.wrap_width = size > 0 ? data[0] : 80;
    const int result = block ? converter.stream_to_html_block() : converter.stream_to_html_inline();
    require(result == 0);
    int used = 0;
    output.get_position(&used);
    const std::string html(memory.data(), size_t(used));
    for (const char c : html) {
      const unsigned char u = static_cast<unsigned char>(c);
      require(u < 0x80 && (u >= 0x20 || c == '\r' || c == '\n'));
    }
    if (block) {
      require(pih_count(html, "<p>") == pih_count(html, "</p>"));
      require(pih_count(html, "<") == 2 * pih_count(html, "<p>"));
    } else {
      require(html.find('<') == std::string::npos);
    }
  }
  return 0;
}
