// How the view's HTML commands call their editing tools: one tool object,
// made when the command first calls it and gone when the command returns,
// and one exchange filled by the view. A stand-in may take the place of
// every tool (the tests record the calls and answer for the tools).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FrameWork/TextEdit/commands/tv_command_frame.h"

// A command that finds nothing it can work on: ERROR_CANCEL with detail
// bits, which also clears the repeat memory.
constexpr int TV_CANCEL_DETAIL = static_cast<int>(0x82100000u);

// One call of a tool as a stand-in sees it.
struct tv_tool_call_s {
  const char* name = "";           // "tool::operation"
  bool exchange = false;           // the command's exchange went with it
  const win::POINT* point = nullptr;
  std::vector<int64_t> arguments;  // the values after the exchange or point
  const char* text = nullptr;      // a name or style text, when the call has one
};

using tv_tool_stand_in = std::function<int(const tv_tool_call_s&, edit_data_exchange*)>;
// Null puts the real tools back.
void tv_set_tool_stand_in(tv_tool_stand_in stand_in);
const tv_tool_stand_in* tv_current_tool_stand_in();

// One call on the command's tool object, made on first use.
template <typename Tool, typename Real>
int tv_tool_call(std::optional<Tool>& tool, const tv_tool_call_s& call, edit_data_exchange* exchange, Real real) {
  if (const tv_tool_stand_in* stand_in = tv_current_tool_stand_in()) return (*stand_in)(call, exchange);
  if (!tool) tool.emplace();
  return real(*tool);
}

// The standard HTML command: the exchange filled by the view, one call of
// one tool, the result mapped by the rule.
template <typename Tool, typename Real>
int tv_html_command(text_view& view, tv_result_rule rule, tv_tool_call_s call, Real real) {
  int result;
  {
    std::optional<Tool> tool;
    edit_data_exchange exchange;
    result = view.emx_get_edx(&exchange);
    if (result < 0) return result;
    call.exchange = true;
    result = tv_tool_call(tool, call, &exchange, [&](Tool& object) { return real(object, &exchange); });
  }
  return tv_apply_rule(view, rule, result);
}

// A popup that hands its tool the point alone.
template <typename Tool, typename Real>
int tv_html_popup(text_view& view, tv_result_rule rule, tv_tool_call_s call, Real real) {
  int result;
  {
    std::optional<Tool> tool;
    result = tv_tool_call(tool, call, nullptr, real);
  }
  return tv_apply_rule(view, rule, result);
}

// One row of an HTML command table, for the function availability and the
// tests: the view's operation, the tool call and the rule.
struct tv_html_route_s {
  const char* operation;
  const char* call;
  tv_result_rule rule;
};
const std::vector<tv_html_route_s>& tv_html_routes();
