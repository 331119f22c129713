// Feeds arbitrary selector texts to the parts parser with error reporting
// on, writes the parts back and parses the written text again: nothing may
// crash, and a component that parsed cleanly must write the same text again.
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/css/css_palette.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  static css* palette = [] {
    css* p = new css();
    p->enable_error_reporting();
    p->set_sgml_access_class(nullptr);
    return p;
  }();
  // The pool of qualifier texts grows with every input: start afresh now and then.
  if (palette->text_pool.get_pool_size() > (8 << 20)) {
    delete palette;
    palette = new css();
    palette->enable_error_reporting();
    palette->set_sgml_access_class(nullptr);
  }
  palette->reset_errors();
  const std::string text(reinterpret_cast<const char*>(data), size);
  css_sel_parts_s first[CSS_SELECTOR_PARTS];
  if (palette->crack_selector_component(text.c_str(), first) < 0) return 0;
  std::vector<char> written(CSS_SELECTOR_STRING_SIZE);
  palette->selector_parts_to_string(first, written.data());
  css_sel_parts_s second[CSS_SELECTOR_PARTS];
  if (palette->crack_selector_component(written.data(), second) < 0) return 0;
  if (first[0].element) require(second[0].element != 0);
  std::vector<char> again(CSS_SELECTOR_STRING_SIZE);
  palette->selector_parts_to_string(second, again.data());
  if (first[0].element) require(std::string(written.data()) == again.data());
  return 0;
}
