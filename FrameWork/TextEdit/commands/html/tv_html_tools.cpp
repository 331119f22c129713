// The stand-in of the HTML commands' tools and the list of their routes.
#include "FrameWork/TextEdit/commands/html/tv_html_tools.h"

namespace {

tv_tool_stand_in& tool_stand_in_slot() {
  static tv_tool_stand_in slot;
  return slot;
}

}  // namespace

void tv_set_tool_stand_in(tv_tool_stand_in stand_in) { tool_stand_in_slot() = std::move(stand_in); }

const tv_tool_stand_in* tv_current_tool_stand_in() {
  const tv_tool_stand_in& slot = tool_stand_in_slot();
  // An empty std::function tests false, so after a null was set the answer is null and
  // tv_tool_call makes the real tool.
  return slot ? &slot : nullptr;
}

const std::vector<tv_html_route_s>& tv_html_routes() {
  static const std::vector<tv_html_route_s> routes = [] {
    std::vector<tv_html_route_s> rows;
#pragma GCC diagnostic push
#define TV_HTML_ROW(operation, tool, call, rule) rows.push_back({#operation, #tool "::" #call, tv_result_rule::rule});
#define TV_HTML_X(operation, tool, call, rule) TV_HTML_ROW(operation, tool, call, rule)
#define TV_HTML_XV(operation, tool, call, rule) TV_HTML_ROW(operation, tool, call, rule)
#define TV_HTML_XI(operation, tool, call, rule) TV_HTML_ROW(operation, tool, call, rule)
#define TV_HTML_XK(operation, form, tool, call, value, rule) TV_HTML_ROW(operation, tool, call, rule)
#define TV_HTML_XKK(operation, form, tool, call, value, other, rule) TV_HTML_ROW(operation, tool, call, rule)
#define TV_HTML_XP(operation, tool, call, rule) TV_HTML_ROW(operation, tool, call, rule)
#define TV_HTML_P(operation, tool, call, rule) TV_HTML_ROW(operation, tool, call, rule)
#define TV_HTML_PK(operation, tool, call, value, rule) TV_HTML_ROW(operation, tool, call, rule)
// Expands to nothing, so these operations get no row in the list.
#define TV_HTML_OWN(operation, form)
#include "FrameWork/TextEdit/commands/html/tv_html_tables.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_undef.inc"
#undef TV_HTML_ROW
    return rows;
  }();
  return routes;
}
