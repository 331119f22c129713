// Hostile RTF through the reader into the text container and out as HTML:
// every run ends, the output closes its document, and the temporary file of
// a container that spilled is gone afterwards.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/html_out.h"
#include "FrameWork/Translate/conversion/rtf_in.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  static dtd* vocabulary = [] {
    auto* d = new dtd();
    d->default_html(0, nullptr);
    return d;
  }();
  static std::vector<char> memory(16u << 20);
  std::string spilled;
  {
    iStream in;
    in.give_pointer(text.data(), static_cast<int>(text.size()));
    txc container;
    rtf_in reader;
    reader.input_stream = &in;
    reader.container = &container;
    const int read = reader.stream_to_txc();
    oStream out;
    out.give_pointer(memory.data(), static_cast<int>(memory.size()));
    html_out writer;
    writer.container = &container;
    writer.output = &out;
    writer.html_dtd = vocabulary;
    const int written = writer.txc_to_stream();
    if (read >= 0 && written >= 0) {
      int position = 0;
      out.get_position(&position);
      const std::string html(memory.data(), static_cast<size_t>(position));
      require(html.find("</HTML>") != std::string::npos);
    }
    spilled = container.temporary_file();
  }
  require(spilled.empty() || !std::filesystem::exists(spilled));
  return 0;
}
