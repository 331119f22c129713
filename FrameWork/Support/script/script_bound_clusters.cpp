// A built-in's cluster result stored into a whole array ("row =
// CSVReadRow(h)", "p = iXBRLGetItemProperties(o, i)") in the bound forms and
// at the register machine's call sites: the call is made as the call rule
// makes it before such an assignment, and its result assigned by the cluster
// operator's own steps (the array cleared and filled from the cluster text,
// or from the text table a call may leave for a two-axis string array).
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/variable_pool.h"

// The call, with the call rule's leave to return a text table for the
// store when the array is a whole two-axis string array; the assignment of
// a call under way is put back after it.
int sl_bound::dispatch_into_array(script& object, variable_pool* pool, int variable, uint32_t code, sp_call_s* call,
                                  sl_op_control_s* words) {
  // The store's control block, whose only rule is the call's value.
  return object.dispatch_for_table(code, call, words, 0, script_evaluate::whole_table_target(pool, variable));
}

// The cluster assignment after the call: the target fetched as the whole
// array, the call's value a cluster (another type is the fetch's error),
// then the operator's steps; the value words are the assignment's.
int sl_bound::store_cluster_result(script& object, variable_pool* pool, const sl_bound_rule_s& rule,
                                   const sp_result_s& made, sl_op_control_s* control) {
  sl_op_term_s left{};
  left.type = VP_BASE_CLUSTER;
  left.pool = pool;
  left.index = rule.left.index;
  left.native_type = static_cast<uint32_t>(pool->get_type(rule.left.index));
  left.present = 1;
  control->last_pool = pool;
  control->last_index = left.index;
  if (made.result_type != VP_BASE_CLUSTER) return sl_eval::RESULT_NOT_CLUSTER;
  sl_op_term_s right{};
  right.type = VP_BASE_CLUSTER;
  right.cluster_position = made.cluster_index;
  right.string_length = made.string_result_length;
  right.present = 1;
  return script_evaluate::assign_call_cluster(object, control, 0, left, right);
}
