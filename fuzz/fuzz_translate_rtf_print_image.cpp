// Hostile RTF through the print-image converter, over every output form and
// option values taken from the first bytes: every run ends, a text output
// has no line past the grid, and the message list closes with its summary.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/rtf_print_image.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > (1u << 16)) return 0;
  const uint8_t form = data[0] % 4, pick = data[1], more = data[2];
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  static std::vector<char> memory(32u << 20);
  iStream in;
  in.give_pointer(text.data(), static_cast<int>(text.size()));
  oStream out;
  out.give_pointer(memory.data(), static_cast<int>(memory.size()));
  const uint32_t forms[4] = {0, OS_ASCII, OS_UNICODE, OS_QVX_HEADER};
  out.set_flags(static_cast<int>(forms[form]));
  rtf_to_print_image converter;
  converter.input = &in;
  converter.output = &out;
  converter.options.horizontal_scaling = pick % 7;
  converter.options.vertical_scaling = (pick >> 3) % 6;
  converter.options.revision_mode = (more & 3) % 3;
  converter.options.add_soft_page_breaks = (more >> 2) & 1;
  converter.options.table_financial_mode = (more >> 3) & 1;
  const int result = converter.stream_to_print_image("fuzz");
  if (result < 0) return 0;  // a full output buffer ends a run with its error
  int used = 0;
  out.get_position(&used);
  if (form == 0 || form == 1) {
    int line = 0;
    for (int n = 0; n < used; ++n) {
      if (memory[size_t(n)] == '\n') line = 0;
      else require(++line <= 2001);
    }
  }
  require(converter.image.message_list().record_count() >= 2);
  return 0;
}
