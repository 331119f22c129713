// Hostile PDF bytes through PDF to print image: whatever the pages hold,
// the conversion ends; a successful one ends every page with a form-feed
// line and adds its summary last, and the leader pass never lengthens a
// text nor parts it from its attributes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/pdf_print_image.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  static std::vector<char> memory(size_t(16) << 20);
  iStream input;
  input.set_silent();
  if (input.give_pointer(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size())) < 0) return 0;
  oStream output;
  output.set_silent();
  if (output.give_pointer(memory.data(), static_cast<int>(memory.size())) < 0) return 0;
  pdf_to_print_image converter;
  converter.options.use_lexicon = 0;
  converter.options.reduce_leaders = size > 0 ? data[0] % 4 : 1;
  converter.options.vertical_scaling = size > 1 ? data[1] % 6 : 0;
  converter.options.display_clipped = size > 2 ? data[2] & 1 : 0;
  converter.input = &input;
  converter.output_stream = &output;
  const int result = converter.stream_to_image("fuzz");
  if (result >= 0) {
    int used = 0;
    output.get_position(&used);
    if (used > 0) require(used >= 3 && std::string(memory.data() + used - 3, 3) == "\f\r\n");
    require(converter.image.message_list().record_count() >= 2);
  }
  // The leader pass over the text itself.
  std::vector<char16_t> text;
  for (size_t n = 0; n < size && n < 4096; ++n) text.push_back(data[n] & 1 ? u'.' : data[n] ? char16_t(data[n]) : u'x');
  std::vector<uint32_t> attributes(text.size(), 0x40000000u);
  const size_t before = text.size();
  for (int reduce = 1; reduce <= 3; ++reduce) {
    std::vector<char16_t> t = text;
    std::vector<uint32_t> a = attributes;
    const int length = pdf_to_print_image::reduce_leaders(&t, &a, reduce);
    require(length >= 0 && size_t(length) <= before && t.size() == a.size() && size_t(length) == t.size());
  }
  return 0;
}
