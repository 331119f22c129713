// Loads arbitrary bytes as a compiled DTD file, and a real file with bytes
// of the input written over it: every failure must be one of the loader's
// codes, and whatever loads must give its names back.
#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

// One name per process: the address of a local static differs between
// processes started side by side.
std::string path_for(const char* what) {
  static const int marker = 0;
  return (std::filesystem::temp_directory_path() / ("cadrel_fuzz_dtd_" +
          std::to_string(reinterpret_cast<uintptr_t>(&marker)) + "_" + what)).string();
}

std::vector<uint8_t> real_file() {
  dtd d;
  d.default_html(4, nullptr);
  token_user_s row{0x10000001, 0, 1, "text", nullptr, 2};
  d.add_token_user_data(&row);
  const std::string path = path_for("seed");
  d.write_compiled_to_file(path.c_str(), "fz");
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  std::remove(path.c_str());
  return bytes;
}

void load(const std::vector<uint8_t>& bytes) {
  const std::string path = path_for("input");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  dtd d;
  const int rc = d.load_compiled_from_file(path.c_str(), "fz");
  std::remove(path.c_str());
  if (rc < 0) {
    const uint32_t code = static_cast<uint32_t>(rc);
    require((code & 0xFF000000u) == 0x84000000u || (code & 0xC0000000u) == 0xC0000000u);
    return;
  }
  char name[DTD_NAME_BUFFER];
  for (const token_entry_s& entry : d.elements.entries) {
    require(entry.name != nullptr);
    d.token_to_element(entry.token, name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  static const std::vector<uint8_t> seed = real_file();
  load(std::vector<uint8_t>(data, data + size));
  // The real file with the input written at an offset it names.
  if (size >= 4 && !seed.empty()) {
    std::vector<uint8_t> bytes = seed;
    const size_t at = (static_cast<size_t>(data[0]) << 16 | static_cast<size_t>(data[1]) << 8 | data[2]) % bytes.size();
    for (size_t i = 3; i < size && at + i - 3 < bytes.size(); ++i) bytes[at + i - 3] = data[i];
    if (data[3] & 1) bytes.resize(at);
    load(bytes);
  }
  return 0;
}
