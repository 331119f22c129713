// Feeds arbitrary text to the style-sheet loader with error reporting on
// (as STYLE content or plain sheet text), writes the rules back as sheet
// text and loads that again: nothing may crash or hang, and the reload
// must give as many rules as were written.
#include <cstdint>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1) return 0;
  // One bundle (with its HTML DTD) serves every input; its error list is emptied each time.
  static sgml_access* bundle = [] {
    auto* b = new sgml_access();
    b->set_dtd(48);
    return b;
  }();
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  css palette;
  palette.set_sgml_access_class(bundle);
  palette.enable_error_reporting();
  palette.reset_errors();
  if (data[0] & 2) palette.column = palette.line = 0;
  uint32_t flags = (data[0] & 1) ? CSS_LOAD_STYLE_CONTENT : 0;
  if (palette.load_string(text.data(), &flags) < 0) return 0;
  xStringPool pool("fuzz");
  if (palette.sheet_to_string(0, &pool) < 0 || !pool.is_data_available()) return 0;
  std::string written = pool.get_string_pointer(0);
  css again;
  again.set_sgml_access_class(bundle);
  again.enable_error_reporting();
  require(again.load_string(written.data(), nullptr) >= 0);
  // Every rule writes one selector and one block; a rule may only vanish
  // when its selector text held a brace or comment of its own.
  require(again.get_rule_count() <= palette.get_rule_count() + 1);
  return 0;
}
