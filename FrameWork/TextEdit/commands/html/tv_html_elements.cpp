// The HTML element, form and code tool commands of the HTML code view: the
// property dialogs of elements, CSS, forms and frames, the code utilities
// and the sending of the document to a browser or a server.
#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Forms/core/html_core.h"
#include "FrameWork/Forms/forms/html_forms.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/TextEdit/commands/html/tv_html_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/script_tools/script_tools.h"

namespace {

constexpr int HTML_CSS_DECLARATION = 11811;

// The CSS page mask of an element properties command; 0 opens every page.
uint32_t css_page_mask(int function) {
  switch (function) {
    case 11813: return 0x40;        // HTML_CSS_BORDER
    case 11816: return 0x100;       // HTML_CSS_FILL
    case 11819: return 2;           // HTML_CSS_FONT
    case 11820: return 8;           // HTML_CSS_FORMAT
    case 11821: return 0x20000000;  // HTML_CSS_FORMAT_PAGINATION
    default: return 0;
  }
}

}  // namespace

#include "FrameWork/TextEdit/commands/html/tv_html_define.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_elements.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_undef.inc"

// Class, core, id and title open one dialog of the core attributes.
int text_view::html_core_attributes(int function) {
  if (function != 11802 && function != 11808 && function != 11851 && function != 11895) return ERROR_CANCEL;
  return tv_html_command<html_core>(*this, tv_result_rule::pass,
                                    tv_tool_call_s{"html_core::core_properties", false, nullptr, {function}},
                                    [function](html_core& tool, edit_data_exchange* exchange) {
                                      return tool.core_properties(exchange, function);
                                    });
}

int text_view::html_css_style(int function) {
  if (function == HTML_CSS_DECLARATION)
    return tv_html_command<css_palette>(*this, tv_result_rule::pass,
                                        tv_tool_call_s{"css_palette::declaration_properties"},
                                        [](css_palette& tool, edit_data_exchange* exchange) {
                                          return tool.declaration_properties(exchange);
                                        });
  const uint32_t mask = css_page_mask(function);
  return tv_html_command<css_palette>(*this, tv_result_rule::pass,
                                      tv_tool_call_s{"css_palette::element_properties", false, nullptr, {mask}},
                                      [mask](css_palette& tool, edit_data_exchange* exchange) {
                                        return tool.element_properties(exchange, mask);
                                      });
}

// Sends the document to the browser of the send menu's entry `function`.
int text_view::file_send(int function) {
  std::optional<proof> sender;
  auto prepared = [&](proof& tool) -> proof& {
    tool.browser_function = function;
    tool.name = document ? document->get_filename() : nullptr;
    return tool;
  };
  const char* path = document ? document->get_filename() : nullptr;
  int result = tv_tool_call(sender, tv_tool_call_s{"proof::send_file_check_status", false, nullptr, {function}},
                            nullptr, [&](proof& tool) { return prepared(tool).send_file_check_status(document); });
  if (result < 0) return result;
  result = tv_tool_call(sender, tv_tool_call_s{"proof::send_file", false, nullptr, {function}, path}, nullptr,
                        [&](proof& tool) { return prepared(tool).send_file(path); });
  return result < 0 ? result : 0;
}
