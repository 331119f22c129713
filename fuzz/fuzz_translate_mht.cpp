// Hostile web archives through the MHT conversion with the real clean-up
// converter: every run ends, leaves no extraction folder behind and writes
// nothing but its destination and the pictures of its picture folder into
// its own folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Translate/conversion/mht_to_html.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "Platform/module_path.h"
#include "Platform/process.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 18)) return 0;
  namespace fs = std::filesystem;
  static const std::string folder = [] {
    const std::string path = platform::temp_folder() + "fuzz_mht_" + std::to_string(platform::current_process_id()) + "/";
    fs::create_directories(path);
    hth_register_mht_cleanup();
    return path;
  }();
  const std::string archive = folder + "in.mht";
  const std::string destination = folder + "out/out.htm";
  fs::create_directories(folder + "out");
  {
    std::ofstream out(archive, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  mht_to_html converter;
  converter.flags = MHT_SILENT | ((data[0] & 1) ? MHT_NO_WRAPPER : 0u) | ((data[0] & 2) ? MHT_ALWAYS_WRAPPER : 0u);
  (void)converter.mht_file_to_html(archive.c_str(), destination.c_str(), archive.c_str(), nullptr, nullptr);
  require(converter.extraction_folder.empty() || !fs::exists(converter.extraction_folder));
  // Beside the destination only its picture folder, with plain files.
  for (const auto& entry : fs::directory_iterator(folder + "out")) {
    const std::string name = entry.path().filename().string();
    require(name == "out.htm" || (name == "graphics" && entry.is_directory()));
    if (name == "graphics")
      for (const auto& picture : fs::directory_iterator(entry.path())) require(picture.is_regular_file());
  }
  for (const auto& entry : fs::directory_iterator(folder))
    require(entry.path().filename() == "in.mht" || entry.path().filename() == "out");
  std::error_code error;
  fs::remove(destination, error);
  fs::remove_all(folder + "out/graphics", error);
  return 0;
}
