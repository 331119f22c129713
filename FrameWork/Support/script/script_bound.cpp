// The bound form of statements: binding an operation list once it has run
// through its operation list (its rules then carry their value types), and
// running the bound rules. Integer statements over plain variables and
// literals are bound; everything else keeps the operation list.
#include "FrameWork/Support/script/script_bound.h"

#include <cstdlib>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

bool writes(sl_bound_action action) { return action == SL_BOUND_STORE || action == SL_BOUND_INCREMENT; }

// The operators a one-operand rule may have without an error: the others
// need their left side (the operation list reports that).
bool single_operand_operator(uint32_t op) {
  return op == sl_op::ADD || op == sl_op::SUB || op == sl_op::NOT || op == sl_op::COMPLEMENT;
}

bool computes(uint32_t op) {
  int64_t out = 0;
  int error = 0;
  return op == sl_op::NOT || op == sl_op::COMPLEMENT || script_evaluate::integer_operation(op, 1, 1, false, &out, &error);
}

// As process_operations starts a run: no working term stands for a result.
void reset_working_terms(sl_op_control_s* control) {
  for (int n = 1; n < SL_MAX_TERMS && control->terms[n].type != SL_TERM_END; ++n) {
    control->terms[n].w_orx = -1;
    control->terms[n].w_flags &= static_cast<uint8_t>(~SL_TERM_EXECUTOR_BITS);
  }
}

bool last_rule(const sl_op_control_s& control, const sl_evaluate_s& request, int n) {
  return n + 1 >= SL_MAX_TERMS || control.rules[n + 1].o_type == 0 ||
         (request.end_rule != 0 && n + 1 >= request.end_rule);
}

}  // namespace

namespace {

int test_switch = -1;
int64_t test_budget = -1;

}  // namespace

void sl_bound::set_test_switch(int lists_only) { test_switch = lists_only; }
void sl_bound::set_test_budget(int64_t evaluations) { test_budget = evaluations; }

bool sl_bound::switched_off() {
  if (test_switch >= 0) return test_switch != 0;
  const char* value = std::getenv("CADREL_OPERATION_LISTS_ONLY");
  return value != nullptr && value[0] != 0 && !(value[0] == '0' && value[1] == 0);
}

bool sl_bound::evaluate(script& object, const sl_evaluate_s& request, sl_statement_value_s* value, int* result) {
  if (test_budget >= 0 && test_budget-- == 0) {
    test_budget = 0;
    *result = sl_execute::USER_BREAK;
    return true;
  }
  sl_execute_s& run_state = object.execute;
  if (run_state.bound_mode < 0) {
    bool off = switched_off() || run_state.debugger != nullptr || run_state.debug_option != 0 ||
               (object.run_flags & script::RF_DEBUGGING) != 0;
    run_state.bound_mode = off ? 0 : 1;
  }
  if (run_state.bound_mode == 0) return false;
  // The debugger, the operation dump and the trace see the operation lists.
  if (request.debug_mode[0] || request.debug_mode[1] || script::get_debug_dump() ||
      object.trace_file != INVALID_HANDLE_VALUE)
    return false;
  sl_bound_form_s* form = form_of(object, request);
  if (form == nullptr) return false;
  switch (form->state) {
    case sl_bound_form_s::UNSEEN:
      // The first run goes through the operation list and leaves the rules'
      // types.
      form->state = sl_bound_form_s::SEEN;
      return false;
    case sl_bound_form_s::UNBOUND: return false;
    case sl_bound_form_s::SEEN:
      form->state = bind(object, request, form) ? sl_bound_form_s::BOUND : sl_bound_form_s::UNBOUND;
      if (form->state != sl_bound_form_s::BOUND) return false;
      break;
    case sl_bound_form_s::BOUND: break;
  }
  if (!run(object, request, *form, value)) return false;
  *result = 0;
  return true;
}

sl_bound_form_s* sl_bound::form_of(script& object, const sl_evaluate_s& request) {
  if (!object.execute.bound) object.execute.bound = std::make_shared<sl_bound_program_s>();
  sl_bound_program_s& program = *object.execute.bound;
  const int count = object.program.epm.count();
  if (request.statement < 0 || request.statement >= count) return nullptr;
  const size_t wanted = size_t(count) * sl_bound_program_s::FORMS_PER_STATEMENT;
  if (program.forms.size() < wanted) program.forms.resize(wanted);
  sl_bound_form_s* slots = &program.forms[size_t(request.statement) * sl_bound_program_s::FORMS_PER_STATEMENT];
  for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
    sl_bound_form_s& slot = slots[k];
    if (slot.state != sl_bound_form_s::UNSEEN && slot.first_rule == request.first_rule &&
        slot.end_rule == request.end_rule)
      return &slot;
  }
  for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
    sl_bound_form_s& slot = slots[k];
    if (slot.state != sl_bound_form_s::UNSEEN) continue;
    slot.first_rule = request.first_rule;
    slot.end_rule = request.end_rule;
    return &slot;
  }
  return nullptr;
}

// One datum of a rule as the integer fetch would find it now: an integer
// literal, a plain integer variable, or an earlier rule's value.
bool sl_bound::bind_operand(script& object, sl_op_control_s* control, int data, int first_rule,
                            sl_bound_operand_s* operand) {
  script_operand::source_s source = script_operand::locate(control, data);
  *operand = sl_bound_operand_s{};
  switch (source.kind) {
    case script_operand::SOURCE_LITERAL:
      if (source.term->kind_bytes[0] != SL_LITERAL_INTEGER) return false;
      operand->source = SL_BOUND_LITERAL;
      operand->literal = source.term->integer;
      return true;
    case script_operand::SOURCE_VARIABLE: {
      if (source.subscripts > 1) return false;
      if (source.subscripts == 1) {
        const int variable = static_cast<int>(source.term - control->terms);
        if (!bind_subscript(object, control, variable + 1, first_rule, &operand->subscript)) return false;
        operand->subscripted = true;
      }
      variable_pool* pool = script_evaluate::term_pool(object, control, *source.term);
      if (pool == nullptr) return false;
      if (pool == object.globals.get())
        operand->source = SL_BOUND_GLOBAL;
      else if (pool == control->local_pool)
        operand->source = SL_BOUND_LOCAL;
      else
        return false;
      const int index = static_cast<int>(source.term->index);
      vp_entry_s* entry = pool->get_record(index);
      if (entry == nullptr || pool->get_variable_base_type(index, source.subscripts) != VP_BASE_INTEGER) return false;
      operand->index = index;
      operand->native = entry->native_type;
      return true;
    }
    case script_operand::SOURCE_RULE:
    case script_operand::SOURCE_GROUP:
      if (source.call || source.rule < first_rule) return false;
      operand->source = SL_BOUND_RESULT;
      operand->index = source.rule - first_rule;
      return true;
    default: return false;
  }
}

// The one subscript after a variable, as process_get_term would take it: an
// integer literal or plain integer variable alone in the brackets, or an
// earlier rule's value standing for all of their inside.
bool sl_bound::bind_subscript(script& object, sl_op_control_s* control, int term, int first_rule,
                              sl_bound_value_s* value) {
  auto replaced = [](const sl_term_s& t) { return (t.w_flags & SL_TERM_REPLACED) && t.w_orx >= 0; };
  auto closes = [](const sl_term_s& t) { return t.type == SL_TERM_EOS && t.value == SL_EOS_GROUP; };
  if (term < 1 || term >= SL_MAX_TERMS) return false;
  const sl_term_s& brackets = control->terms[term];
  if (replaced(brackets) || (brackets.type != SL_TERM_SUBSCRIPT && brackets.type != SL_TERM_GROUP)) return false;
  const int inner = brackets.kind_bytes[SL_GROUP_FIRST_TERM];
  if (inner <= 0 || inner + 1 >= SL_MAX_TERMS) return false;
  const sl_term_s& inside = control->terms[inner];
  int after = inner + 1;
  *value = sl_bound_value_s{};
  if (replaced(inside)) {
    if (inside.w_orx < first_rule) return false;
    value->source = SL_BOUND_RESULT;
    value->index = inside.w_orx - first_rule;
    while (after < SL_MAX_TERMS && replaced(control->terms[after]) && control->terms[after].w_orx == inside.w_orx) ++after;
  } else if (inside.type == SL_TERM_LITERAL) {
    if (inside.kind_bytes[0] != SL_LITERAL_INTEGER) return false;
    value->source = SL_BOUND_LITERAL;
    value->literal = inside.integer;
  } else if (inside.type == SL_TERM_VARIABLE) {
    variable_pool* pool = script_evaluate::term_pool(object, control, inside);
    if (pool == nullptr) return false;
    if (pool == object.globals.get())
      value->source = SL_BOUND_GLOBAL;
    else if (pool == control->local_pool)
      value->source = SL_BOUND_LOCAL;
    else
      return false;
    const int index = static_cast<int>(inside.index);
    vp_entry_s* entry = pool->get_record(index);
    if (entry == nullptr || pool->get_variable_base_type(index, 0) != VP_BASE_INTEGER) return false;
    value->index = index;
    value->native = entry->native_type;
  } else {
    return false;
  }
  return after < SL_MAX_TERMS && closes(control->terms[after]);
}

// Walks the rules as process_operations would, keeping the working terms'
// replacement marks up to date so that each operand is located as the
// operation list's run locates it.
bool sl_bound::bind(script& object, const sl_evaluate_s& request, sl_bound_form_s* form) {
  sl_op_control_s control;
  sl_clear_control(&control);
  if (object.process_operations_bind(&control, request.statement, request.local_pool) < 0) return false;
  reset_working_terms(&control);
  std::vector<sl_bound_rule_s> rules;
  const int first = request.first_rule;
  for (int n = first; n < SL_MAX_TERMS && (request.end_rule == 0 || n < request.end_rule); ++n) {
    const sl_op_rule_s& rule = control.rules[n];
    if (rule.o_type == 0) break;
    const uint32_t kind = rule.o_type & SL_RULE_CLASS_MASK;
    const uint32_t op = rule.o_type & 0xFFFF;
    sl_bound_rule_s bound{};
    bound.op = op;
    if (rule.size != 1 && rule.size != 2) return false;
    bound.has_left = rule.size == 2;
    if (kind == SL_RULE_SINGLE) {
      if (rule.size != 1 || !bind_operand(object, &control, rule.dx, first, &bound.right)) return false;
      bound.action = SL_BOUND_SINGLE;
    } else if (kind == SL_RULE_BINARY || kind == SL_RULE_UNARY) {
      if (rule.d_type != static_cast<uint32_t>(VP_BASE_INTEGER)) return false;
      if (op == sl_op::INCREMENT || op == sl_op::DECREMENT) {
        if (bound.has_left) return false;
        bound.action = SL_BOUND_INCREMENT;
        bound.prefix = (rule.e & SL_RULE_PREFIX) != 0;
      } else if (script::is_assignment_operator(op)) {
        if (!bound.has_left || !computes(op == sl_op::ASSIGN ? sl_op::ADD : op)) return false;
        const sl_op_data_s& target = control.data[rule.dx];
        if ((target.od_type & SL_DATA_SOURCE_MASK) != SL_DATA_VARIABLE ||
            (control.terms[target.term].w_flags & SL_TERM_REPLACED))
          return false;
        bound.action = SL_BOUND_STORE;
      } else {
        if (!computes(op)) return false;
        const bool one_operand_only = op == sl_op::NOT || op == sl_op::COMPLEMENT;
        if (bound.has_left ? one_operand_only : !single_operand_operator(op)) return false;
        bound.action = SL_BOUND_COMPUTE;
      }
      int right = rule.dx;
      if (bound.has_left) {
        if (!bind_operand(object, &control, rule.dx, first, &bound.left)) return false;
        right = rule.dx + 1;
      }
      if (!bind_operand(object, &control, right, first, &bound.right)) return false;
      if (bound.action == SL_BOUND_INCREMENT && bound.right.source != SL_BOUND_GLOBAL &&
          bound.right.source != SL_BOUND_LOCAL)
        return false;
      if (bound.has_left && bound.left.source != SL_BOUND_LITERAL && bound.left.source != SL_BOUND_RESULT)
        bound.logical_shift = bound.left.native == static_cast<uint32_t>(VP_TYPE_QWORD);
    } else {
      return false;  // calls
    }
    // Only the last rule may store: a failure before it leaves nothing
    // changed, so the operation list can take the statement over.
    if (writes(bound.action) && !last_rule(control, request, n)) return false;
    if (bound.action != SL_BOUND_STORE) object.process_operation_result_to_terms(&control, n);
    rules.push_back(bound);
  }
  if (rules.empty()) return false;
  form->rules = std::move(rules);
  return true;
}

bool sl_bound::run(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                   sl_statement_value_s* value) {
  variable_pool* globals = object.globals.get();
  variable_pool* locals = request.local_pool;
  int64_t results[SL_MAX_TERMS];
  static thread_local vp_subscript_s none{};  // no subscript: never written
  auto pool_of = [&](const sl_bound_value_s& operand, vp_entry_s** entry) -> variable_pool* {
    variable_pool* pool = operand.source == SL_BOUND_GLOBAL ? globals : locals;
    if (pool == nullptr) return nullptr;
    // The guard: the variable still has the type it was bound with.
    *entry = pool->get_record(operand.index);
    return *entry != nullptr && (*entry)->native_type == operand.native ? pool : nullptr;
  };
  // A plain value: a literal, an earlier rule's value or a variable.
  auto read_value = [&](const sl_bound_value_s& operand, int64_t* out) -> bool {
    switch (operand.source) {
      case SL_BOUND_LITERAL: *out = operand.literal; return true;
      case SL_BOUND_RESULT: *out = results[operand.index]; return true;
      default: {
        vp_entry_s* entry = nullptr;
        variable_pool* pool = pool_of(operand, &entry);
        if (pool == nullptr) return false;
        // An integer value, or a name without one yet, is read as the pool
        // reads it; any other class takes the pool's own way (and errors).
        const uint32_t storage = entry->class_word & VP_CLASS_MASK;
        if (storage == VP_CLASS_INTEGER || storage == 0) {
          *out = entry->value.integer;
          return true;
        }
        return pool->get_value(operand.index, &none, out) >= 0;
      }
    }
  };
  // The subscript record the operation list builds for one integer index:
  // reads are marked as reads, stores are not.
  auto element = [&](const sl_bound_operand_s& operand, bool target, vp_subscript_s* subscript) -> bool {
    int64_t position = 0;
    if (!read_value(operand.subscript, &position) || position < 0 || position > 0x7FFFFFFF) return false;
    *subscript = vp_subscript_s{};
    subscript->count = 1;
    subscript->index[0] = static_cast<int32_t>(position);
    subscript->reserved = target ? 0 : SL_ACCESS_READ;
    return true;
  };
  auto read = [&](const sl_bound_operand_s& operand, bool target, int64_t* out) -> bool {
    if (!operand.subscripted) return read_value(operand, out);
    vp_subscript_s subscript;
    vp_entry_s* entry = nullptr;
    variable_pool* pool = pool_of(operand, &entry);
    return pool != nullptr && element(operand, target, &subscript) &&
           pool->get_value(operand.index, &subscript, out) >= 0;
  };
  int truncated = 0;
  // A store uses the subscript record its operand was fetched with: an
  // assignment's target, an increment's read.
  auto store = [&](const sl_bound_operand_s& operand, bool target, int64_t stored) -> bool {
    vp_entry_s* entry = nullptr;
    variable_pool* pool = pool_of(operand, &entry);
    if (pool == nullptr) return false;
    vp_subscript_s subscript;
    vp_subscript_s* where = &none;
    if (operand.subscripted) {
      if (!element(operand, target, &subscript)) return false;
      where = &subscript;
    }
    int result = pool->set_value(operand.index, where, stored);
    if (result > 0) truncated = 1;
    return result >= 0;
  };

  int64_t last = 0;
  const size_t count = form.rules.size();
  for (size_t i = 0; i < count; ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    int64_t left = 0, right = 0, result = 0;
    // The left side of an assignment is fetched as its target.
    if (rule.has_left && !read(rule.left, rule.action == SL_BOUND_STORE, &left)) return false;
    if (!read(rule.right, false, &right)) return false;
    int error = 0;
    switch (rule.action) {
      case SL_BOUND_SINGLE: result = right; break;
      case SL_BOUND_INCREMENT: {
        int64_t now = script_evaluate::increment_of(right, rule.op == sl_op::INCREMENT);
        if (!store(rule.right, false, now)) return false;
        result = rule.prefix ? now : right;
        break;
      }
      case SL_BOUND_COMPUTE:
        if (rule.op == sl_op::NOT)
          result = right == 0;
        else if (rule.op == sl_op::COMPLEMENT)
          result = ~right;
        else if (!script_evaluate::integer_operation(rule.op, left, right, rule.logical_shift, &result, &error) ||
                 error < 0)
          return false;
        break;
      case SL_BOUND_STORE:
        if (rule.op == sl_op::ASSIGN)
          result = right;
        else if (!script_evaluate::integer_operation(rule.op, left, right, rule.logical_shift, &result, &error) ||
                 error < 0)
          return false;
        if (!store(rule.left, true, result)) return false;
        break;
    }
    results[i] = result;
    last = result;
  }

  *value = sl_statement_value_s{};
  value->type = VP_BASE_INTEGER;
  value->integer = last;
  value->truth = last != 0;
  value->truncated = truncated;
  value->debug_mode[0] = request.debug_mode[0];
  value->debug_mode[1] = request.debug_mode[1];
  return true;
}
