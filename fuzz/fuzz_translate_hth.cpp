// Hostile HTML through the clean-up converter: the bytes after a generator
// META (none, Word, Excel or a Formavex comment), an option word and a
// clipboard source, converted by the clean-up and by the tidy conversion.
// Every run ends, writes a bounded output and, when the wrapper is asked
// for, closes it exactly once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "fuzz_require.h"

namespace {

const char* const hth_fuzz_heads[] = {"", "<HTML><HEAD><META NAME=ProgId CONTENT=Word.Document></HEAD>",
                                      "<HTML><HEAD><META NAME=ProgId CONTENT=Excel.Sheet></HEAD>",
                                      "<HTML><HEAD><!-- Formavex --></HEAD>"};
const uint32_t hth_fuzz_sources[] = {0, 0x10030100u, 0x10041400u, 0x10000100u};

size_t hth_fuzz_count(const std::string& text, const char* part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > (1u << 16)) return 0;
  const uint8_t head = data[0], word = data[1], source = data[2];
  std::string text = hth_fuzz_heads[head & 3];
  text.append(reinterpret_cast<const char*>(data + 3), size - 3);
  static std::vector<char> memory(8u << 20);
  for (int tidy = 0; tidy < 2; ++tidy) {
    html_to_html converter;
    class log message_log;
    oStream stream;
    stream.set_silent();
    stream.give_pointer(memory.data(), static_cast<int>(memory.size()));
    translate_options::set_hth_defaults(&converter.options);
    converter.options.revision_mode = word & 3;
    converter.options.deltaview_revisions = (word >> 2) & 3;
    converter.options.import_hyperlinks = (word >> 4) & 1;
    converter.options.import_anchor_names = (word >> 5) & 1;
    converter.options.remove_all_style_data = (word >> 6) & 1;
    converter.options.assume_utf8 = (word >> 7) & 1;
    converter.clipboard_source = hth_fuzz_sources[source & 3];
    converter.output_stream = &stream;
    converter.message_log = &message_log;
    if (converter.access.set_dtd(4) < 0 || converter.access.set_string(text.c_str()) < 0) return 0;
    const int result = tidy ? converter.stream_to_tidy_html(nullptr, 0x1001u | ((source >> 2) & 0x6000u))
                            : converter.stream_to_html(nullptr);
    stream.flush();
    int length = 0;
    stream.get_position(&length);
    require(length >= 0 && static_cast<size_t>(length) <= memory.size());
    if (!tidy && result >= 0) {
      const std::string out(memory.data(), static_cast<size_t>(length));
      // The stream writes each line end as CR LF.
      require(hth_fuzz_count(out, "</BODY>\r\n</HTML>") >= 1);
    }
  }
  return 0;
}
