// Hostile font files: the naming-table reader must refuse or read every
// file without reading past it or its tables, and the names it keeps must
// end within their fields.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Font/tables/font_file_list.h"
#include "FrameWork/Support/core/result_codes.h"
#include "fuzz_require.h"

namespace {

std::string scratch_file() {
  const char* base = std::getenv("TMPDIR");
  return std::string(base ? base : "/tmp") + "/fuzz_font_name_table_" + std::to_string(getpid()) + ".ttf";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = scratch_file();
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  font_file_list list;
  const int result = list.load_file(path.c_str());
  require(result == 0 || GetErrorClass(result) == ERROR_FILE || result == ERROR_MEMORY);
  require(list.get_count() <= 1);
  if (list.get_count() == 1) {
    const font_file_entry_s* entry = list.get_entry(0);
    require(std::memchr(entry->family, 0, sizeof entry->family) != nullptr);
    require(std::memchr(entry->style, 0, sizeof entry->style) != nullptr);
    require(path == entry->path);
  }
  return 0;
}
