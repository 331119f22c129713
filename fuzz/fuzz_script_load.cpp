// Hostile script text: the loader must end with a result for any text,
// staying inside its term arrays, its line buffer and the statement map.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  // The run refuses binary text before loading; a NUL would end it anyway.
  for (char& c : text)
    if (c == 0) c = ' ';
  script object;
  xStringPool pool("fuzz source");
  pool.append_string(text.data(), static_cast<int>(text.size()));
  object.source = &pool;
  object.keyword_load();
  object.load();
  return 0;
}
