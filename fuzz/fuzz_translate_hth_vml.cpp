// Hostile VML property texts: a Word picture's conditional comment, its OLE
// object and moniker, and a text box's rotated text. Every text of the record
// stays terminated within its size, the wrap-block state is one of its
// values, and rotated text is never longer than the comment it came from.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto object = std::make_unique<hth_ms_object_s>();
  require(html_to_html::ms_load_properties(text.c_str(), object.get()) == 0);
  require(object->wrap_block <= 2);
  require(object->vml == 0 || object->vml == 1);
  const auto terminated = [](const char* field, size_t length) { return std::memchr(field, 0, length) != nullptr; };
  require(terminated(object->moniker_path, sizeof object->moniker_path));
  require(terminated(object->moniker_file, sizeof object->moniker_file));
  require(terminated(object->sheet, sizeof object->sheet));
  require(terminated(object->location, sizeof object->location));
  require(terminated(object->ole_type, sizeof object->ole_type));
  require(terminated(object->prog_id, sizeof object->prog_id));
  require(terminated(object->vml_source, sizeof object->vml_source));
  // A moniker read alone splits the same way at most into three parts.
  auto moniker = std::make_unique<hth_ms_object_s>();
  require(html_to_html::ms_ole_moniker_parse(text.c_str(), moniker.get()) == 0);
  require(std::strlen(moniker->moniker_path) + std::strlen(moniker->moniker_file) <= text.size());
  std::string rotated;
  const int read = html_to_html::ms_get_rotated_text(text.c_str(), &rotated);
  require(read == 0 || read == ERROR_SYNTAX + 1 || read == ERROR_SYNTAX + 2);
  require(rotated.size() <= text.size());
  return 0;
}
