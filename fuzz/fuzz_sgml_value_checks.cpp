// Feeds arbitrary value texts to the HTML and Inline XBRL attribute checks
// on varying elements and value words, and to the data: URI reader in and
// out of parentheses: nothing may crash, every message must end inside its
// buffer and every list word must point into the element's heap.
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 4) return 0;
  static dtd* vocabulary = [] {
    dtd* d = new dtd();
    d->default_html(7, nullptr);
    return d;
  }();
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  sgml_element e(vocabulary);
  e.reset(0x10000000u | (1u + data[0] % 0x12Cu));
  e.element_flags |= (data[1] & 1) ? 0x08u : 0u;
  const uint32_t attribute = 0x30000000u | (1u + (static_cast<uint32_t>(data[1]) << 8 | data[2]) % 0x200u);
  uint32_t word = (data[3] & 1) ? 0xFFFFFFFDu : (data[3] & 2) ? 0u : 0xF8000000u;
  char message[SGML_MESSAGE_SIZE];
  std::memset(message, 'x', sizeof message);
  message[0] = 0;
  html_dtd::validate_value(&e, attribute, text.c_str(), &word, 0x50000000u | (data[3] >> 2), message);
  require(std::memchr(message, 0, sizeof message) != nullptr);
  if ((word & 0xF8000000u) == 0xE8000000u) {
    require(sgml_data::get_heap_pointer(&e.data, static_cast<int>(word & 0xFFFF)) != nullptr);
  }
  message[0] = 0;
  word = 0;
  ixbrl_dtd::validate_value(&e, 0x30000865u + data[2] % 0x15u, text.c_str(), &word, 0, message);
  ixbrl_dtd::validate_lang(text.c_str(), &word, message);
  message[0] = 0;
  const char* rest = nullptr;
  int mime = 0, encoding = 0;
  html_dtd::validate_uri(text.c_str(), message, data[3] & 1, &rest, &mime, &encoding);
  require(std::memchr(message, 0, sizeof message) != nullptr);
  if (rest) require(rest >= text.c_str() && rest <= text.c_str() + text.size());
  return 0;
}
