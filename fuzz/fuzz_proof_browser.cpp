// Hostile browser location records: a record either parses into an entry
// whose texts are terminated within their fields or leaves the entry as it
// was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Print/proof/proof.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  platform::ui_set_quiet(true);
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  proof_browser_s entry{};
  std::strcpy(entry.name, "before");
  const int result = proof::load_browser_location(text.c_str(), &entry);
  if (result == 0) {
    require(std::memchr(entry.name, 0, sizeof entry.name) != nullptr);
    require(std::memchr(entry.path, 0, sizeof entry.path) != nullptr);
    require(std::memchr(entry.menu_text, 0, sizeof entry.menu_text) != nullptr);
    require(entry.path[0] != 0);
  } else {
    require(std::strcmp(entry.name, "before") == 0);
  }
  return 0;
}
