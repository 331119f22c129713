// The frame every text view command override follows: one tool object and
// one edit exchange for the one command, the exchange filled by the view,
// the tool's result mapped by the command's rule; and the small families of
// overrides that only show a message, only show a menu or do nothing.
#pragma once
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/TextEdit/view/text_view.h"

// How an override passes its tool's result on.
enum class tv_result_rule {
  pass,    // unchanged (0x20000000 + id asks the IDE to run id)
  zero,    // a non-negative result becomes 0
  ignore,  // always 0
  follow,  // a positive result is a function the view runs next
};

// What a rule makes of a tool's result; follow runs the function on the view.
int tv_apply_rule(text_view& view, tv_result_rule rule, int result);

// The standard override: `operation(tool, exchange)` on a tool of type Tool
// built for this command alone. A negative result of the exchange's filling
// is returned without calling the tool; the tool and the exchange are gone
// before a followed function runs.
template <typename Tool, typename Operation>
int tv_run_tool_command(text_view& view, tv_result_rule rule, Operation operation) {
  int result;
  {
    Tool tool;
    edit_data_exchange exchange;
    result = view.emx_get_edx(&exchange);
    if (result < 0) return result;
    result = operation(tool, &exchange);
  }
  return tv_apply_rule(view, rule, result);
}

// An argument value an operation does not know: the internal error naming
// the operation, and ERROR_PARAMETER | 1.
int tv_unknown_argument(const char* operation);

// The text view's own popup menus, registered with its resources.
int tv_register_command_resources();
