// The built-in evaluation of a statement's operation list. Until the
// expression evaluator is linked in, a run that reaches an expression stops
// with "not presently supported" naming the missing stage.
#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/script.h"

int script::execute_evaluate_operations(const sl_evaluate_s&, sl_statement_value_s*) {
  set_extended_error_data("[Expression evaluator not built yet]");
  return sl_execute::NOT_SUPPORTED;
}
