// page_image driven by random operations on random layers, lines, columns
// and objects: runs, objects and their placement, alignment, trimming, page
// numbers and output never leave their buffers and always end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/page_image.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

// Deals out the input as small numbers. Once the bytes run out each draw gives 0 and at stays put,
// so an operation cut short finishes with zeros.
struct fuzz_bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  // Takes one byte, so a range above 256 never yields more than 255: next(260) - 4 runs from -4 to
  // 251.
  int next(int range) {
    if (at >= size || range <= 0) return 0;
    return data[at++] % range;
  }
  int wide(int range) { return (next(256) << 8 | next(256)) % (range > 0 ? range : 1); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  static const bool quiet = (platform::ui_set_quiet(true), true);  // bad indices are internal errors
  (void)quiet;
  fuzz_bytes in{data, size};
  static std::vector<char> memory(8u << 20);
  oStream out;
  out.give_pointer(memory.data(), static_cast<int>(memory.size()));
  page_image image;
  // The first two bytes give a page of 8 to 47 lines and 8 to 207 columns, set before initialize.
  image.page_lines = 8 + in.next(40);
  image.page_width = 8 + in.next(200);
  if (image.initialize() < 0) return 0;
  image.output = &out;
  image.output_flags = PI_DROP_REPEATED_RULE;
  image.set_buffer_pointers(0);
  const char16_t alphabet[] = u" ab.,$()0123456789-=\u00A0\uF312\uF305\u2014\u00E9\uE008";
  std::vector<char16_t> line(size_t(image.page_width) + 64);
  std::vector<uint32_t> words(line.size());
  // Ends because the draw of op uses at least one byte on every pass.
  while (in.at < in.size) {
    const int op = in.next(10);
    std::u16string run;
    const int length = in.next(64);
    for (int n = 0; n < length; ++n) run += alphabet[in.next(int(sizeof alphabet / 2 - 1))];
    // One word more than the text, so even an empty run has a valid element; the whole run shares
    // one value.
    std::vector<uint32_t> run_words(run.size() + 1, uint32_t(in.next(4)) << 8 | PI_PLAIN);
    switch (op) {
      case 0: {
        // Layers -1 to 9 are tried, and the image switches only to one that set_buffer_pointers
        // accepts.
        const int layer = in.next(11) - 1;
        if (image.set_buffer_pointers(layer) >= 0) image.layer = layer;
        break;
      }
      // Lines reach from -4 to 55 and columns from -4 to 251, so positions fall on both sides of
      // even the largest page.
      case 1: image.layer_section(run.data(), run_words.data(), in.next(60) - 4, in.next(260) - 4); break;
      case 2:
        image.add_text_object(in.wide(40000) - 2000, in.wide(20000), in.wide(600), in.wide(8000), run.c_str(),
                              run_words.data(), in.next(4));
        break;
      case 3: {
        pi_rule_data_s extra{};
        extra.colour = in.next(2) ? 0xC0C0C0u : 0;
        extra.draw_char = in.next(2) ? '=' : 0;
        image.add_rule_object(in.wide(40000) - 2000, in.wide(20000), in.wide(100), in.wide(20000), &extra);
        break;
      }
      case 4: image.place_objects(in.next(200), in.next(7)); image.reset_objects(); break;
      case 5: {
        std::fill(line.begin(), line.end(), 0);
        std::fill(words.begin(), words.end(), 0);
        // Copies at most page_width - 1 characters, leaving a terminating 0: at width 8 a run of
        // 20 fills line[0] to line[6].
        for (size_t n = 0; n < run.size() && n + 1 < size_t(image.page_width); ++n) line[n] = run[n];
        image.align_text(line.data(), words.data(), in.next(80) - 2, in.next(220) - 2, in.next(7),
                         in.next(2) ? u'.' : 0);
        image.trim_line(line.data(), words.data());
        image.insert_page_numbers(line.data(), words.data());
        break;
      }
      case 6: image.align_block_vertically(in.next(3), in.next(60) - 4, in.next(60) - 4, in.next(220) - 4, in.next(220) - 4); break;
      case 7: image.write_lines(in.next(60) - 2); break;
      case 8: image.clear_page(); break;
      // Reached only by op 9.
      default: image.add_message(uint32_t(in.next(7)), "m%d", in.next(100)); break;
    }
  }
  require(image.get_summary_text() >= 0);
  return 0;
}
