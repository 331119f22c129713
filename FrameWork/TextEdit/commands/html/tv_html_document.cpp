// The Document menu's commands of the HTML code view: properties of the
// document, its body, meta data and namespaces, bookmarks and hyperlinks,
// divisions, the style manager, the comment-coded fields and link targets.
#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/division/division.h"
#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/head/header.h"
#include "FrameWork/Format/links/linking.h"
#include "FrameWork/TextEdit/commands/html/tv_html_tools.h"
#include "FrameWork/Tools/html/html_tools.h"

namespace {

constexpr int FIELD_PAGE_BREAK = 0x30071;
constexpr int DOCUMENT_PAGE_RENUMBER = 10622;

}  // namespace

#include "FrameWork/TextEdit/commands/html/tv_html_define.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_document.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_undef.inc"

// A positive answer names the command that edits the field (the page break's
// or the table rule's properties); the view runs it.
int text_view::document_field_properties() {
  return tv_html_command<html_field>(*this, tv_result_rule::follow, tv_tool_call_s{"html_field::field_properties"},
                                     [](html_field& tool, edit_data_exchange* exchange) {
                                       return tool.field_properties(exchange, nullptr);
                                     });
}

// A sequence named "PageNo" asks for the pages to be renumbered, which this
// command does with the flag the menu's own renumbering leaves clear.
int text_view::document_field_sequence() {
  int result;
  {
    std::optional<html_field> fields;
    std::optional<editing> pages;
    edit_data_exchange exchange;
    result = emx_get_edx(&exchange);
    if (result < 0) return result;
    result = tv_tool_call(fields, tv_tool_call_s{"html_field::sequence_properties", true, nullptr, {-1, -1}}, &exchange,
                          [&](html_field& tool) { return tool.sequence_properties(&exchange, -1, -1); });
    if (result <= 0 || result == 2) return result;
    if (result == DOCUMENT_PAGE_RENUMBER)
      return tv_tool_call(pages, tv_tool_call_s{"editing::html_page_break_renumber", true, nullptr, {1}}, &exchange,
                          [&](editing& tool) { return tool.html_page_break_renumber(&exchange, 1); });
  }
  return tv_apply_rule(*this, tv_result_rule::follow, result);
}

// Outside a field every field is updated; on a page break the pages are
// renumbered; on another field that field alone.
int text_view::document_field_update() {
  std::optional<html_field> fields;
  std::optional<editing> pages;
  edit_data_exchange exchange;
  int result = emx_get_edx(&exchange);
  if (result < 0) return result;
  const int kind = tv_tool_call(fields, tv_tool_call_s{"html_field::get_field_type", true, nullptr, {0}}, &exchange,
                                [&](html_field& tool) { return tool.get_field_type(&exchange, 0); });
  if (kind < 0)
    return tv_tool_call(fields, tv_tool_call_s{"html_field::update_fields", true}, &exchange,
                        [&](html_field& tool) { return tool.update_fields(&exchange, nullptr); });
  if (kind == FIELD_PAGE_BREAK)
    return tv_tool_call(pages, tv_tool_call_s{"editing::html_page_break_renumber", true, nullptr, {0}}, &exchange,
                        [&](editing& tool) { return tool.html_page_break_renumber(&exchange, 0); });
  return tv_tool_call(fields, tv_tool_call_s{"html_field::update_field", true, nullptr, {-1, -1}}, &exchange,
                      [&](html_field& tool) { return tool.update_field(&exchange, -1, -1); });
}

// From the menu the name is null and the tool asks for one.
int text_view::document_target_save_as(char* name) {
  return tv_html_command<html_tools>(*this, tv_result_rule::pass,
                                     tv_tool_call_s{"html_tools::save_target_as", false, nullptr, {}, name},
                                     [name](html_tools& tool, edit_data_exchange* exchange) {
                                       return tool.save_target_as(exchange, name);
                                     });
}
