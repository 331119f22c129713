// Feeds arbitrary declaration texts to an element's CSS parser with error
// reporting on, then writes the slots back (shorthands collapsed), reads the
// written text again and writes the element as a tag: nothing may crash,
// and every written text must end inside its buffer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1) return 0;
  static dtd* vocabulary = [] {
    dtd* d = new dtd();
    d->load_fixed_token_list(&d->elements, predef_elements);
    d->load_fixed_token_list(&d->attributes, predef_attributes);
    d->default_css();
    d->css_validator = static_cast<dtd_css_validator>(&css_validate::validate_value);
    return d;
  }();
  vocabulary->dtd_flags = (data[0] & 1) ? 0x200 : 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  sgml_element e(vocabulary);
  e.enable_error_reporting();
  e.reset(0x10000055);
  if (data[0] & 2) e.set_parse_flags(SGML_ELEMENT_NO_EMPTY_ADVISORY | SGML_ELEMENT_NO_UNKNOWN_PROPERTY);
  e.style_column = data[0] >> 2;
  e.style_line = 0;
  uint32_t word = 0;
  e.css_string_to_declaration(text.c_str(), &word, nullptr, 0);
  const int buffer_size = 1 + (data[0] % 64) * 17;
  std::vector<char> out(static_cast<size_t>(buffer_size) + 1, '\x5A');
  e.css_declaration_to_string(out.data(), buffer_size);
  require(std::memchr(out.data(), 0, static_cast<size_t>(buffer_size)) != nullptr);
  require(out[static_cast<size_t>(buffer_size)] == '\x5A');
  std::vector<char> full(0x100000);
  if (e.css_declaration_to_string(full.data(), static_cast<int>(full.size())) == 0) {
    sgml_element again(vocabulary);
    again.css_string_to_declaration(full.data(), nullptr, nullptr, 0);
  }
  char tag[8192];
  e.element_to_string(tag, sizeof tag);
  require(std::memchr(tag, 0, sizeof tag) != nullptr);
  char errors[4096];
  e.dump_errors(errors, sizeof errors);
  require(std::memchr(errors, 0, sizeof errors) != nullptr);
  return 0;
}
