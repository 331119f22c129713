// Feeds arbitrary value texts to the CSS value validator for any property
// token under the DTD kinds that change its rules (style sheet, loose and
// strict HTML, HTML 5, an SCSS sheet), and checks the stored slot's word
// points inside the heap; then cuts the same text with the splitters and
// compares split_on_char with a plain model of it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

dtd* vocabulary(int which) {
  static dtd* kinds[5] = {};
  if (!kinds[which]) {
    static const uint32_t codes[5] = {0, 3, 5, 48, 0};
    dtd* d = new dtd();
    if (codes[which]) d->default_html(codes[which], nullptr);
    else d->default_css();
    if (which == 4) d->dtd_type = (d->dtd_type & ~0xF0000u) | (12u << 16);
    kinds[which] = d;
  }
  return kinds[which];
}

// Components of split_on_char: the first character never separates, a
// separator at depth 0 starts the next component unless it ends the text.
int model_split_count(const std::string& text, char separator, int maximum) {
  if (text.empty()) return -1;
  if (text.find(separator) == std::string::npos) return 1;
  int count = 1, depth = 0;
  for (size_t i = 1; i < text.size() && count < maximum; ++i) {
    const char c = text[i];
    if (c == '(') ++depth;
    else if (c == ')') depth = depth ? depth - 1 : 0;
    else if (c == separator && depth == 0) {
      if (i + 1 == text.size()) break;
      ++count;
    }
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 3) return 0;
  const int row = (data[0] | (data[1] << 8)) % predef_css_properties_count;
  const uint32_t token = predef_css_properties[row].token;
  sgml_element e(vocabulary(data[2] % 5));
  e.reset(0x10000055);
  std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  text = text.substr(0, std::strlen(text.c_str()));
  std::vector<char> value(text.begin(), text.end());
  value.push_back(0);
  char message[256];
  int slot = 0;
  const int rc = css_validate::validate_value(&e, token, value.data(), &slot, message, 1);
  require(std::memchr(message, 0, sizeof message) != nullptr);
  for (int i = 0; i < e.data.parameter_count; ++i) {
    const uint32_t word = e.data.parameters[i].value;
    const uint32_t kind = word & 0xF8000000u;
    if ((kind == 0xF8000000u && word < 0xFFFFFFF0u) || kind == 0xD8000000u) {
      const uint32_t position = word & 0x3FFFFF;
      require(static_cast<int>(position) < e.data.heap_last_position);
      require(std::memchr(e.data.heap + position, 0, static_cast<size_t>(e.data.heap_last_position) - position));
    }
  }
  require(rc >= 0 || static_cast<uint32_t>(rc) >= 0xC0000000u || rc == static_cast<int>(0x83000000u));

  // The splitters on the same text.
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back(0);
  char* parts[41];
  const int count = css_validate::shorthand_parse_values(copy.data(), parts);
  require(count <= 15);
  for (int i = 0; i < count; ++i) require(parts[i] >= copy.data() && parts[i] < copy.data() + copy.size());
  const char separator = data[2] & 8 ? ',' : '/';
  const int maximum = 1 + data[1] % 20;
  copy.assign(text.begin(), text.end());
  copy.push_back(0);
  require(css_validate::split_on_char(copy.data(), parts, maximum, separator) ==
          model_split_count(text, separator, maximum));
  copy.assign(text.begin(), text.end());
  copy.push_back(0);
  const int spaces = css_validate::split_on_spaces(copy.data(), parts, maximum);
  require(spaces <= maximum);
  return 0;
}
