// Feeds arbitrary texts to the scale conversions in their 128-byte
// buffers: the texts stay inside them and end with a NUL, a number read
// back is within the choices' range, and a unit value is a power of ten.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  char text[128 + 16];
  std::memset(text, 0x5A, sizeof text);
  const size_t length = size < 127 ? size : 127;
  std::memcpy(text, data, length);
  text[length] = 0;
  char copy[128];
  std::memcpy(copy, text, 128);
  const int to_scale = xbrl_support::text_to_scale(text);
  for (size_t i = 128; i < sizeof text; ++i) require(text[i] == '\x5A');
  if (to_scale == 0 && text[0]) {
    const int value = std::atoi(text);
    require(value >= -128 && value <= 128);
  }
  const int to_text = xbrl_support::scale_to_text(text);
  for (size_t i = 128; i < sizeof text; ++i) require(text[i] == '\x5A');
  require(to_text == 0 || to_text == ERROR_EOD);
  char value[64];
  if (xbrl_support::scale_to_value(copy, value) == 0) {
    require(std::strlen(value) <= 18);
    require(std::strspn(value, "01.") == std::strlen(value));
  }
  return 0;
}
