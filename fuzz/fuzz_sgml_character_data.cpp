// Feeds arbitrary bytes, as UTF-8, to the character-data writers and
// readers of an element with small buffers: outputs stay inside their
// buffers and end with a NUL, and text written as character data reads back
// unchanged when it had no markup and fitted.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

struct guarded {
  explicit guarded(int size) : bytes(static_cast<size_t>(size) + 16, '\x5A'), size(size) {}
  char* data() { return bytes.data(); }
  void verify() const {
    for (size_t i = static_cast<size_t>(size); i < bytes.size(); ++i) require(bytes[i] == '\x5A');
    require(std::memchr(bytes.data(), 0, static_cast<size_t>(size)) != nullptr);
  }
  std::vector<char> bytes;
  int size;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 2) return 0;
  const int buffer_size = 1 + data[0] % 96;
  const int utf8 = data[1] & 1;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  sgml_element e;
  e.xml = (data[1] >> 1) & 1;

  guarded html(buffer_size);
  e.string_to_html_pcdata(text.c_str(), html.data(), buffer_size, utf8);
  html.verify();
  guarded xml(buffer_size);
  sgml_element::string_to_xml_pcdata(text.c_str(), xml.data(), buffer_size, utf8);
  xml.verify();
  guarded plain(buffer_size);
  e.pcdata_to_string(text.c_str(), plain.data(), buffer_size);
  plain.verify();
  guarded ascii(buffer_size);
  e.pcdata_to_ascii_string(text.c_str(), ascii.data(), buffer_size);
  ascii.verify();
  std::vector<char16_t> wide(static_cast<size_t>(buffer_size) + 8, u'\x5A5A');
  e.pcdata_to_string(text.c_str(), wide.data(), buffer_size);
  for (size_t i = static_cast<size_t>(buffer_size); i < wide.size(); ++i) require(wide[i] == u'\x5A5A');

  // Written as HTML character data and read back: the same bytes.
  if (!utf8 && !e.xml) {
    std::vector<char> big(text.size() * 48 + 16);
    if (e.string_to_html_pcdata(text.c_str(), big.data(), static_cast<int>(big.size()), 0) >= 0) {
      std::vector<char> back(text.size() + 16);
      e.pcdata_to_string(big.data(), back.data(), static_cast<int>(back.size()));
      require(std::strcmp(back.data(), text.c_str()) == 0);
    }
  }
  return 0;
}
