// Hostile template lists through the list reader: huge fields, broken
// quoting, stray line ends. Nothing may fault; every record read is ended
// within its fields and has a name that does not begin with '-'.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Tools/templates/file_template.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<file_template_s> list;
  const int count = file_template::read_list(text.c_str(), &list);
  require(count >= 0 && static_cast<size_t>(count) == list.size());
  for (const file_template_s& t : list) {
    require(memchr(t.name, 0, sizeof t.name) != nullptr && memchr(t.title, 0, sizeof t.title) != nullptr);
    require(memchr(t.description, 0, sizeof t.description) != nullptr && memchr(t.file, 0, sizeof t.file) != nullptr);
    require(memchr(t.extra, 0, sizeof t.extra) != nullptr);
    require(t.name[0] != 0 && t.name[0] != '-');
  }
  return 0;
}
