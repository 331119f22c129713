// Feeds arbitrary colour texts to the element's colour reader in each mode
// and writes what it reads back as a colour text.
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_element.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  uint32_t rgb = 0xFFFFFFFF;
  const int rc = sgml_element::string_to_rgb(text.c_str(), &rgb, data[0] % 4);
  if (rc >= 0) {
    sgml_element e;
    uint32_t word = 0;
    e.put_color(rgb & 0xFFFFFF, text.c_str(), &word);
    char out[256];
    require(e.pv_color_to_string(word, out) >= 0);
    require(std::memchr(out, 0, sizeof out) != nullptr);
    require(e.pv_color_to_string(0x28000000u | (rgb & 0xFFFFFF), out) == 0 && std::strlen(out) == 7);
  }
  return 0;
}
