// Feeds arbitrary text to the page layout's style palette: as the base
// style sheet, as a style sheet of the document, or as the content of a
// STYLE element read from a document and then added. Nothing may crash or
// hang; every entry's selector texts stay readable, and the palette never
// holds more entries than the sheets gave selectors.
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

uint32_t element_number(compose& c, const char* name) {
  uint32_t token = 0;
  c.access->get_dtd()->element_to_token(name, &token);
  return token & 0xFFFFu;
}

// Reads the STYLE element the document begins with; its content, or "".
std::string style_content(compose& c, const std::string& text) {
  if (c.access->set_string(("<STYLE>" + text + "</STYLE><P>").c_str()) < 0) return "";
  if (c.access->setup() < 0) return "";
  sgml_parse& parse = c.access->parse;
  if (parse.next_item(c.access->get_item_buffer(), c.access->get_item_buffer_size()) != 0) return "";
  xStringPool pool("fuzz");
  c.read_style_element(&pool);
  return pool.is_data_available() ? std::string(pool.get_string_pointer(0)) : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1) return 0;
  // One compose object (with its HTML DTD) serves every input.
  static compose* object = new compose();
  compose& c = *object;
  if (!c.access) return 0;
  // A palette of its own for each input, so that its string pool does not
  // grow over the run.
  c.palette = std::make_unique<css>();
  c.palette->set_sgml_access_class(c.access.get());
  c.reset_palette();
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  int result = 0;
  switch (data[0] % 3) {
    case 0:
      result = c.add_style_sheet(text.c_str(), element_number(c, "BODY"), true);
      break;
    case 1:
      result = c.add_style_sheet(text.c_str(), element_number(c, "STYLE"), false);
      break;
    default: {
      const std::string content = style_content(c, text);
      if (!content.empty()) result = c.add_style_sheet(content.c_str(), element_number(c, "STYLE"), false);
      break;
    }
  }
  (void)result;
  require(c.palette_count() <= c.palette->get_selector_count());
  for (int i = 0; i < c.palette_count(); ++i) {
    const palette_entry_s& entry = c.palette_entry(i);
    for (const css_sel_parts_s& part : entry.selector.parts) {
      require(part.text != nullptr);
      require(std::strlen(part.text) < 0x100000);
    }
  }
  return 0;
}
