// Hostile metafile bytes through the metafile-to-HTML text reader, as an
// enhanced metafile and as a placeable Windows metafile: every run ends,
// reads no record past its end and holds its text to the buffer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Translate/conversion/meta_to_html.h"
#include "Platform/module_path.h"
#include "Platform/process.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static const std::string folder = [] {
    const std::string path =
        platform::temp_folder() + "fuzz_meta_" + std::to_string(platform::current_process_id()) + "/";
    std::filesystem::create_directories(path);
    return path;
  }();
  const std::string name = folder + ((data[0] & 1) ? "in.wmf" : "in.emf");
  {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  meta_to_html converter;
  (void)converter.meta_to_text_segment(name.c_str());
  require(converter.text.size() <= MTH_TEXT_LIMIT);
  return 0;
}
