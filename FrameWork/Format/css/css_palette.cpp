// The CSS tool's place in the element tool frame: its records (the start
// tag areas of every element it collects), its messages, and its style
// palette bound to the document.
#include "FrameWork/Format/css/css_palette.h"

#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/SGML/css/css_palette.h"

namespace {

const element_tool_kind_s palette_kind = {"EAM",
                                          "css_palette",
                                          static_cast<int>(sizeof(css_palette_record_s)),
                                          "css_palette::create_element_array",
                                          format::MESSAGE_NO_ELEMENT,
                                          format::MESSAGE_SELECT_MODE};

}  // namespace

css_palette::css_palette() : element_tool(palette_kind) { properties = &merged; }

css_palette::~css_palette() = default;

int css_palette::setup_sgml_stuff(edit_data_exchange* given) {
  const int result = element_tool::setup_sgml_stuff(given);
  if (result < 0) return result;
  if (!styles) styles = std::make_unique<css>();
  styles->set_sgml_access_class(&access);
  styles->set_mapped_data(document);
  return 0;
}

void css_palette::fill_record(void* entry) {
  const sgml_parse& parse = access.parse;
  *static_cast<css_palette_record_s*>(entry) = {parse.item_start_x, parse.item_start_y, parse.item_end_x,
                                                parse.item_end_y};
}
