// The cluster operator: an array or cluster text assigned to an array.
#include "FrameWork/Support/script.h"
#include "FrameWork/Support/script_evaluate.h"

int script::process_operation_cluster(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  return sl_eval::NOT_SUPPORTED;
}

int script::process_operation_translate_cluster(sl_op_term_s* operand, int decimal) {
  (void)decimal;
  if (operand == nullptr) return ERROR_PARAMETER;
  return sl_eval::NOT_SUPPORTED;
}
