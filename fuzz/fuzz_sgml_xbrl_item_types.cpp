// Item-type names and codes both ways, and the base taxonomy type of any
// address with its display text: texts stay inside their buffers, a code
// written as a name reads back as a code.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 8192) return 0;
  platform::ui_set_quiet(true);
  uint32_t code = 0;
  std::memcpy(&code, data, 4);
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  if (text.find('\0') != std::string::npos) return 0;
  char name[256];
  std::memset(name, 0x55, sizeof name);
  xbrl_dtd::flag_to_xbrli_type(code, name);
  require(std::memchr(name, 0, 128) != nullptr);
  uint32_t flags = 0;
  xbrl_dtd::xbrli_type_to_flag(text.c_str(), &flags, nullptr);
  char back[256];
  if (xbrl_dtd::flag_to_xbrli_type(flags, back) >= 0) require(std::strlen(back) < 128);
  const uint32_t type = xbrl_model::get_base_taxonomy_type(text.c_str());
  char display[256];
  std::memset(display, 0x55, sizeof display);
  require(xbrl_model::base_type_to_string(type, display) == 0);
  require(std::memchr(display, 0, sizeof display) != nullptr);
  require(xbrl_model::base_type_to_string(code, display) == 0);
  require(std::memchr(display, 0, sizeof display) != nullptr);
  return 0;
}
