// Running a statement's operation list: each rule's value type (resolved
// once and cached in the rule), dispatch to the routine of that type, lone
// terms, and the marking of working terms that a rule's result replaces.
#include "FrameWork/Support/script/script_evaluate.h"

#include "FrameWork/Support/script/script.h"  // first: its log class before <cmath>

#include <cmath>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_operand_steps.h"

// Runs the operation rules of one statement in order, once process_operations_bind has pointed the
// control block at its rules, data and working terms. Each operator rule gets a value type from
// its operands, which selects the routine that carries it out. process_operation_result_to_terms
// then marks the terms a rule has consumed with that rule's number, so that a later rule meeting
// them finds the result instead. Since operands can be results of earlier rules, both types and
// values depend on this order, and the first negative result ends the run.
int script::process_operations_bind(sl_op_control_s* control, int statement, variable_pool* local_pool) {
  if (control == nullptr) return ERROR_PARAMETER;
  const sl_statement_s* entry = program.epm.at(statement);
  if (entry == nullptr || entry->first_rule < 0 || entry->first_datum < 0 || entry->first_term < 0)
    return ERROR_PARAMETER;
  control->rules = program.orm.at(entry->first_rule);
  control->data = program.odm.at(entry->first_datum);
  control->terms = program.esm.at(entry->first_term);
  // The three pointers are written before this test, while statement and local_pool change only on
  // success; after a failure the block must be bound again before use.
  if (!control->rules || !control->data || !control->terms) return ERROR_PARAMETER;
  control->statement = statement;
  control->local_pool = local_pool;
  return 0;
}

int script::is_assignment_operator(uint32_t code) {
  // Relies on the compound assignment codes lying in one run from ADD_ASSIGN to SHR_ASSIGN; an
  // operator code placed between them would be taken for an assignment.
  return code == sl_op::ASSIGN || (code >= sl_op::ADD_ASSIGN && code <= sl_op::SHR_ASSIGN) ? 1 : 0;
}

namespace {

// Step 1 of a run: no working term stands for a result yet.
void reset_working_terms(sl_op_control_s* control) {
  // Terms are walked from index 1. Marks left by an earlier run of the same statement would send
  // operands to old results. Only the upper four flag bits are cleared; the lower four are not the
  // executor's.
  for (int n = 1; n < SL_MAX_TERMS && control->terms[n].type != SL_TERM_END; ++n) {
    control->terms[n].w_orx = -1;
    control->terms[n].w_flags &= static_cast<uint8_t>(~SL_TERM_EXECUTOR_BITS);
  }
}

bool numeric_unary_type(uint32_t type) {
  return type == VP_BASE_INTEGER || type == VP_BASE_DATE || type == VP_BASE_FLOAT;
}

}  // namespace

// Runs the rules from first up to but not including end, so 2 and 5 run rules 2, 3 and 4; an end
// of 0 runs on to the first rule whose o_type is 0. The working terms are reset as a whole on each
// call, whatever first is.
int script::process_operations(sl_op_control_s* control, int first, int end) {
  if (control == nullptr || control->rules == nullptr || first < 0) return ERROR_PARAMETER;
  reset_working_terms(control);
  for (int n = first; n < SL_MAX_TERMS && (end == 0 || n < end); ++n) {
    sl_op_rule_s& rule = control->rules[n];
    if (rule.o_type == 0) break;
    int result = 0;
    switch (rule.o_type & SL_RULE_CLASS_MASK) {
      case SL_RULE_CALL: result = process_operation_function(control, n); break;
      case SL_RULE_BINARY:
      case SL_RULE_UNARY: result = script_evaluate::run_operator(*this, control, n); break;
      case SL_RULE_SINGLE: result = process_operation_single(control, n); break;
      default: result = (mb::internal("script::process_operations", 2, ERROR_CONDITION), ERROR_CONDITION);
    }
    // With the operation dump on, each rule goes to the debug monitor, the
    // failing one included.
    if (get_debug_dump()) dump_operation(control, n);
    if (result < 0) return result;
  }
  return 0;
}

namespace script_evaluate {

// A binary, assignment or unary rule: its cached type picks the routine.
int run_operator(script& object, sl_op_control_s* control, int n) {
  sl_op_rule_s& rule = control->rules[n];
  // Zero means not resolved yet. A type once found stays in the rule, so later runs skip the
  // lookup; a failed lookup leaves zero and is tried again.
  if (rule.d_type == 0) {
    int type = object.process_operation_get_type(control, n);
    if (type < 0) return type;
    rule.d_type = static_cast<uint32_t>(type);
  }
  uint32_t type = rule.d_type;
  // Strings, handles and clusters are refused here, before the dispatch, so their routines never
  // see a unary rule from this path.
  if ((rule.o_type & SL_RULE_CLASS_MASK) == SL_RULE_UNARY && !numeric_unary_type(type)) return sl_eval::UNARY_TYPE;
  switch (type) {
    case VP_BASE_INTEGER:
    case VP_BASE_DATE: return object.process_operation_integer(control, n);
    case VP_BASE_FLOAT: return object.process_operation_float(control, n);
    case VP_BASE_ASTRING: return object.process_operation_string(control, n);
    case VP_BASE_WSTRING: return object.process_operation_wstring(control, n);
    case VP_BASE_HANDLE: return object.process_operation_handle(control, n);
    case VP_BASE_CLUSTER: return object.process_operation_cluster(control, n);
    default: return mb::internal("script::process_operations", 1, ERROR_CONDITION), ERROR_CONDITION;
  }
}

}  // namespace script_evaluate

int script::process_operation_get_type(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  const sl_op_rule_s& r = control->rules[rule];
  uint32_t types[2] = {0, 0};
  // Any size other than 1 or 2 looks at no operand, and the type then falls through to integer.
  int count = r.size == 2 ? 2 : (r.size == 1 ? 1 : 0);
  for (int i = 0; i < count; ++i) {
    int data = r.dx + i;
    // Type bits already present in the datum save the lookup.
    uint32_t type = control->data[data].od_type & 0xF0000;
    if (type == 0) {
      int found = process_operation_get_data_type(control, data);
      if (found < 0) return found;
      type = static_cast<uint32_t>(found);
    }
    // A lone operand counts as the right one; the left slot stays 0 and matches none of the tests
    // below.
    types[count == 2 ? i : 1] = type;
  }
  uint32_t op = r.o_type & 0xFFFF;
  // An assignment works in the type of its target: a float assigned to an integer variable runs
  // the integer routine.
  if ((r.o_type & SL_RULE_CLASS_MASK) == SL_RULE_BINARY && is_assignment_operator(op) && count == 2)
    return static_cast<int>(types[0]);
  uint32_t left = types[0], right = types[1];
  auto either = [&](uint32_t t) { return left == t || right == t; };
  // The order of these tests is the promotion order: an integer with a float gives a float, and a
  // string with either gives a string. Moving a test changes the result type of mixed expressions.
  if (either(VP_BASE_HANDLE)) return VP_BASE_HANDLE;
  if (either(VP_BASE_WSTRING)) return VP_BASE_WSTRING;
  if (either(VP_BASE_ASTRING)) return VP_BASE_ASTRING;
  if (either(VP_BASE_FLOAT)) return VP_BASE_FLOAT;
  // A date matches no test above, so dates are worked out as integers; the date type itself is
  // returned only for an assignment.
  return VP_BASE_INTEGER;
}

int script::process_operation_get_data_type(sl_op_control_s* control, int data) {
  if (control == nullptr || data < 0) return ERROR_PARAMETER;
  const sl_op_data_s& d = control->data[data];
  const sl_term_s& term = control->terms[d.term];
  switch (d.od_type & SL_DATA_SOURCE_MASK) {
    case SL_DATA_LITERAL: return static_cast<int>(sl_literal_value_type(term.kind_bytes[0]));
    case SL_DATA_VARIABLE: {
      variable_pool* pool = script_evaluate::term_pool(*this, control, term);
      if (pool == nullptr) return mb::internal("script::process_operation_get_data_type", 1, ERROR_CONTEXT), ERROR_CONTEXT;
      int type = pool->get_variable_base_type(static_cast<int>(term.index), static_cast<int>(d.od_type & 3));
      return type;
    }
    case SL_DATA_RESULT: {
      // A mark on the term outranks the rule named in the datum, because the term may since have
      // been folded into a later result.
      int rule = (term.w_flags & SL_TERM_REPLACED) && term.w_orx >= 0 ? term.w_orx : d.rule;
      return static_cast<int>(sl_rule_result::type(control->rules[rule]));
    }
    case SL_DATA_GROUP: {
      // A group has the type of what stands for its contents, so that
      // "(a + 1.5) * 2" is worked out as a float.
      script_operand::source_s source = script_operand::locate(control, data);
      if (source.kind == script_operand::SOURCE_GROUP || source.kind == script_operand::SOURCE_RULE)
        return static_cast<int>(sl_rule_result::type(control->rules[source.rule]));
      if (source.kind == script_operand::SOURCE_LITERAL)
        return static_cast<int>(sl_literal_value_type(source.term->kind_bytes[0]));
      if (source.kind == script_operand::SOURCE_VARIABLE) {
        variable_pool* pool = script_evaluate::term_pool(*this, control, *source.term);
        return pool ? pool->get_variable_base_type(static_cast<int>(source.term->index), source.subscripts) : 0;
      }
      // Zero is no error: the caller treats it as an operand without a type, and the other operand
      // decides.
      return 0;
    }
    default: return 0;
  }
}

int script::process_operation_result_to_terms(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  const sl_op_rule_s& r = control->rules[rule];
  if (r.size < 1) return 0;
  sl_term_s* terms = control->terms;
  int low = control->data[r.dx].term;
  int high = control->data[r.dx + r.size - 1].term;
  // A rule with one operand also takes the term before it, where a prefix operator stands: an
  // operand at term 3 covers terms 2 and 3.
  if (r.size == 1 && low > 1) low -= 1;
  // A function takes the group after it along, so its parameter list is replaced together with its
  // name.
  if (terms[high].type == SL_TERM_FUNCTION && high + 1 < SL_MAX_TERMS && terms[high + 1].type == SL_TERM_GROUP)
    high += 1;
  // An array element on the right takes its subscripts with it: a later
  // rule that starts at them must find this rule's result, and the chain
  // of results to the left must be followed from there.
  if (terms[high].type == SL_TERM_VARIABLE)
    while (high + 1 < SL_MAX_TERMS && terms[high + 1].type == SL_TERM_SUBSCRIPT) ++high;
  // A range outside the term table marks nothing and is still reported as success.
  if (low < 1 || high < low || high >= SL_MAX_TERMS) return 0;
  auto replaced_by = [&](int t) {
    return (terms[t].w_flags & SL_TERM_REPLACED) && terms[t].w_orx >= 0 ? terms[t].w_orx : -1;
  };
  // Must be read before the loop below, which overwrites w_orx at both ends.
  int left_rule = replaced_by(low), right_rule = replaced_by(high);
  for (int t = low; t <= high; ++t) {
    terms[t].w_flags |= SL_TERM_REPLACED;
    terms[t].w_orx = rule;
  }
  // A chain of folded terms always names the latest result.
  for (int t = low - 1; left_rule >= 0 && t >= 1 && replaced_by(t) == left_rule; --t) terms[t].w_orx = rule;
  // Suppose rule 0 folded terms 3 to 5 and rule 1 has its operands at 1 and 3. The loop above
  // marks 1 to 3, and this one moves 4 and 5 from rule 0 to rule 1, so no term still names the
  // older result.
  for (int t = high + 1; right_rule >= 0 && t < SL_MAX_TERMS && replaced_by(t) == right_rule; ++t)
    terms[t].w_orx = rule;
  return 0;
}

int script::process_operation_single(sl_op_control_s* control, int rule) {
  if (control == nullptr || rule < 0) return ERROR_PARAMETER;
  sl_op_rule_s& r = control->rules[rule];
  if (r.size != 1) return sl_eval::OPERAND_COUNT;
  // The zeroed type asks for the operand in its own type, which the switch below then tests.
  sl_op_term_s operand{};
  int result = process_operation_get_term(control, rule, r.dx, &operand, 0);
  if (result < 0) return result;
  script_evaluate::operand_to_result(control, rule, operand);
  switch (operand.type) {
    case VP_BASE_INTEGER: control->truth = operand.integer != 0; break;
    case VP_BASE_DATE: control->truth = operand.date != 0; break;
    // NaN counts as true; only zero, of either sign, is false.
    case VP_BASE_FLOAT: control->truth = operand.real != 0.0 || std::isnan(operand.real); break;
    case VP_BASE_HANDLE: control->truth = operand.handle != nullptr; break;
    default: break;
  }
  // Marking comes last: done before the fetch, it would make the operand's term name this very
  // rule, whose result is not there yet.
  return process_operation_result_to_terms(control, rule);
}
