// Hostile text through the text-to-HTML converter: the first byte picks the
// mode, the encoding assumption and the tab size (0 to 31, out-of-range
// sizes included); the run ends with 0 and an output that closes its
// document and holds no raw markup character of the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/text_to_html.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const uint8_t pick = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  static std::vector<char> memory(32u << 20);
  iStream in;
  in.give_pointer(text.data(), static_cast<int>(text.size()));
  oStream out;
  out.give_pointer(memory.data(), static_cast<int>(memory.size()));
  text_to_html converter;
  converter.input_stream = &in;
  converter.output_stream = &out;
  converter.options.conversion_mode = pick & 1;
  converter.options.assume_utf8 = (pick >> 1) & 1;
  converter.options.tab_size = pick >> 3;
  converter.options.xml_character_entities = (pick >> 2) & 1;
  require(converter.stream_to_html("fuzz", 0) == 0);
  int position = 0;
  out.get_position(&position);
  const std::string html(memory.data(), static_cast<size_t>(position));
  require(html.size() >= 7 && html.find("</html>") != std::string::npos);
  // The only markup is the converter's own: no "<" follows text.
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1))
    require(at + 1 < html.size() && (html[at + 1] == '/' || (html[at + 1] >= 'a' && html[at + 1] <= 'z')));
  return 0;
}
