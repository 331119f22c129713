// The bound form of statements: binding an operation list once it has run
// through its operation list (its rules then carry their value types), and
// running the bound rules. Integer and float statements over plain
// variables, literals and array elements by one integer subscript,
// comparisons and stores of plain texts, and calls of built-in functions
// with plain arguments (with a store of the result) are bound; everything
// else keeps the operation list.
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_bound_numbers.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/script_operand_store.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_integer.h"

namespace {

bool writes(sl_bound_action action) { return action == SL_BOUND_STORE || action == SL_BOUND_INCREMENT; }

// The operators a one-operand rule may have without an error: the others
// need their left side (the operation list reports that).
bool single_operand_operator(uint32_t op) {
  return op == sl_op::ADD || op == sl_op::SUB || op == sl_op::NOT || op == sl_op::COMPLEMENT;
}

// Whether the integer or float routine computes op (a float has no "~").
bool computes(uint32_t op, bool real) {
  int error = 0;
  if (real) {
    double out = 0.0;
    return op == sl_op::NOT || script_evaluate::float_operation(op, 1.0, 1.0, &out, &error);
  }
  int64_t out = 0;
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
int machine_switch = -1;

// A switch of the environment: set and not "0".
bool environment_switch(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != 0 && !(value[0] == '0' && value[1] == 0);
}

}  // namespace


void sl_bound::ready_user_call(sl_function_s* callee, int argument_count, const sl_op_control_s& words) {
  sp_clear_fixed<offsetof(sl_function_s, call)>(callee);
  sp_call_s* record = &callee->call;
  std::memset(record->parameter, 0, sizeof(sp_parameter_s) * size_t(argument_count + 1));
  script_evaluate::prepare_result(&words, record);
}

bool sl_bound::pass_call_result(const sp_result_s& made, sp_parameter_s* slot) {
  slot->type = made.result_type;
  switch (made.result_type) {
    case VP_BASE_INTEGER: slot->integer_value = made.integer_result; return true;
    case VP_BASE_FLOAT: slot->float_value = made.float_result; return true;
    case VP_BASE_DATE: slot->date_value = made.date_result; return true;
    case VP_BASE_ASTRING:
      slot->direct_text = nullptr;
      slot->string_index = made.string_result_index;
      slot->string_length = made.string_result_length;
      return true;
    default: slot->type = 0; return false;
  }
}

void sl_bound::set_test_switch(int lists_only) { test_switch = lists_only; }
void sl_bound::set_machine_switch(int on) { machine_switch = on; }

bool sl_bound::register_machine() {
  if (machine_switch >= 0) return machine_switch != 0;
  // On unless switched off with "0". (Read once: it is asked at every
  // compile and at loops' arrivals.)
  static const bool environment = [] {
    const char* value = std::getenv("CADREL_REGISTER_MACHINE");
    return value == nullptr || !(value[0] == '0' && value[1] == 0);
  }();
  return environment;
}

void sl_bound::set_test_budget(int64_t evaluations) {
  test_budget = evaluations;
  if (evaluations >= 0) script::watched_anywhere.fetch_or(script::WATCHED_BUDGET);
  else script::watched_anywhere.fetch_and(~script::WATCHED_BUDGET);
}

bool sl_bound::switched_off() {
  if (test_switch >= 0) return test_switch != 0;
  return environment_switch("CADREL_OPERATION_LISTS_ONLY");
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
  if (evaluation_watched(object, request.debug_mode[0], request.debug_mode[1])) return false;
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
      // A run of the statement's list still under way (a recursive call
      // brought us here) has yet to leave the types of its later rules.
      if (std::find(run_state.evaluating.begin(), run_state.evaluating.end(), request.statement) !=
          run_state.evaluating.end())
        return false;
      form->state = bind(object, request, form) ? sl_bound_form_s::BOUND : sl_bound_form_s::UNBOUND;
      if (form->state != sl_bound_form_s::BOUND) return false;
      break;
    case sl_bound_form_s::BOUND: break;
  }
  remember_form(*run_state.bound, request.statement, form);
  return run_bound(object, request, *form, value, result);
}

bool sl_bound::run_bound(script& object, const sl_evaluate_s& request, sl_bound_form_s& form,
                         sl_statement_value_s* value, int* result) {
  if (form.lone_text) return run_lone_text(object, request, form, value, result);
  // A user function may load the script again, which drops the forms: the
  // run keeps them until it ends.
  std::shared_ptr<sl_bound_program_s> hold;
  if (form.user_calls > 0) hold = object.execute.bound;
  int outcome = 0;
  if (form.plain_integer) {
    outcome = run_plain_integer(object, request, form, value);
  } else {
    outcome = sl_bound_numbers::run_numbers(object.globals.get(), request.local_pool, form, value);
    if (outcome == 0) {
      value->debug_mode[0] = request.debug_mode[0];
      value->debug_mode[1] = request.debug_mode[1];
    }
  }
  if (outcome == RUN_IN_FULL) outcome = run(object, request, form, value);
  if (outcome == HAND_OVER) return false;
  *result = outcome;
  return true;
}

namespace {

// Which of a statement's known forms holds its rules first to end: a for
// statement's initialiser 0 or increment 2, anything else it evaluates
// (its test, another statement's whole form) 1.
int known_index(const sl_statement_plan_s& plan, int first_rule, int end_rule) {
  for (const int part : {0, 2})
    if (plan.part_end[part] > plan.part_first[part] && first_rule == plan.part_first[part] &&
        end_rule == plan.part_end[part])
      return part;
  return 1;
}

}  // namespace

void sl_bound::remember_form(sl_bound_program_s& program, int statement, sl_bound_form_s* form) {
  if (size_t(statement) >= program.plans.size()) return;
  sl_statement_plan_s& plan = program.plans[size_t(statement)];
  if (!plan.ready) return;
  if (plan.known_table != program.forms.data()) {
    plan.known_form[0] = plan.known_form[1] = plan.known_form[2] = nullptr;
    plan.known_table = program.forms.data();
  }
  const int at = known_index(plan, form->first_rule, form->end_rule);
  plan.known_form[at] = form;
}

bool sl_bound::evaluate_known(script& object, sl_call_state_s& state, int statement, int first_rule, int end_rule,
                              int* result) {
  sl_execute_s& run_state = object.execute;
  sl_bound_program_s* program = run_state.bound.get();
  // What watches each evaluation, and a host's evaluator and the test
  // hook's budget, which the request's way has, take the request's way.
  if (program == nullptr || run_state.bound_mode != 1 || run_state.evaluator != nullptr || test_budget >= 0 ||
      evaluation_watched(object, state.call_debug[0], state.call_debug[1]) ||
      size_t(statement) >= program->plans.size())
    return false;
  sl_statement_plan_s& plan = program->plans[size_t(statement)];
  if (plan.known_table != program->forms.data()) return false;
  const int at = known_index(plan, first_rule, end_rule);
  sl_bound_form_s* const form = plan.known_form[at];
  if (form == nullptr || form->first_rule != first_rule || form->end_rule != end_rule ||
      form->state != sl_bound_form_s::BOUND)
    return false;
  variable_local* const frame = state.frame;
  variable_pool* const locals = frame != nullptr ? frame->pool : nullptr;
  if (form->plain_integer) {
    const int outcome = run_integer_rules(object.globals.get(), locals, *form, &state.value);
    // What the form leaves to the operation list it leaves untouched.
    if (outcome != HAND_OVER && outcome != RUN_IN_FULL) {
      if (outcome == 0) state.value.debug_mode[0] = state.value.debug_mode[1] = 0;
      *result = outcome;
      return true;
    }
  }
  // Any other form with the request execute_evaluate makes (no debug mode
  // handed on), run as evaluate runs a bound form, and what it hands over
  // evaluated on the operation list.
  const sl_evaluate_s request = execute_request(state, statement, first_rule, end_rule);
  if (!run_bound(object, request, *form, &state.value, result))
    *result = object.execute_evaluate_operations(request, &state.value);
  return true;
}

void sl_bound::bind_from_copy(script& object, const sl_evaluate_s& request, const sl_op_rule_s* typed_rules) {
  if (object.execute.bound_mode != 1 || evaluation_watched(object, request.debug_mode[0], request.debug_mode[1]))
    return;
  sl_bound_form_s* form = form_of(object, request);
  if (form == nullptr || form->state != sl_bound_form_s::SEEN) return;
  form->state = bind(object, request, form, typed_rules) ? sl_bound_form_s::BOUND : sl_bound_form_s::UNBOUND;
}

sl_bound_form_s* sl_bound::form_of(script& object, const sl_evaluate_s& request) {
  const int count = object.program.epm.count();
  if (request.statement < 0 || request.statement >= count) return nullptr;
  constexpr int SLOTS = sl_bound_program_s::FORMS_PER_STATEMENT;
  // A statement run before finds its form among its own slots.
  if (sl_bound_program_s* made = object.execute.bound.get(); made != nullptr && made->forms.size() >= size_t(count)) {
    for (int k = 0; k < SLOTS; ++k) {
      sl_bound_form_s* slot = made->form_slot(request.statement, k);
      if (slot == nullptr || slot->state == sl_bound_form_s::UNSEEN) break;
      if (slot->first_rule == request.first_rule && slot->end_rule == request.end_rule) return slot;
    }
  }
  if (!object.execute.bound) object.execute.bound = std::make_shared<sl_bound_program_s>();
  sl_bound_program_s& program = *object.execute.bound;
  if (program.forms.size() < size_t(count)) {
    program.forms.resize(size_t(count));
    program.extra_of.resize(size_t(count), -1);
  }
  for (int k = 0; k < SLOTS; ++k) {
    sl_bound_form_s* slot = program.form_slot(request.statement, k);
    if (slot != nullptr && slot->state != sl_bound_form_s::UNSEEN && slot->first_rule == request.first_rule &&
        slot->end_rule == request.end_rule)
      return slot;
  }
  for (int k = 0; k < SLOTS; ++k) {
    sl_bound_form_s* slot = program.form_slot(request.statement, k);
    if (slot != nullptr && slot->state != sl_bound_form_s::UNSEEN) continue;
    slot = program.made_form_slot(request.statement, k);
    slot->first_rule = request.first_rule;
    slot->end_rule = request.end_rule;
    return slot;
  }
  return nullptr;
}

// The pool a variable term is read from, with the operand's source: null
// for a pool that is neither the globals nor the running function's.
variable_pool* sl_bound::source_pool(script& object, sl_op_control_s* control, const sl_term_s& term,
                                     sl_bound_value_s* value) {
  variable_pool* pool = script_evaluate::term_pool(object, control, term);
  if (pool == nullptr) return nullptr;
  if (pool == object.globals.get())
    value->source = SL_BOUND_GLOBAL;
  else if (pool == control->local_pool)
    value->source = SL_BOUND_LOCAL;
  else
    return nullptr;
  return pool;
}

// The subscripts written after the variable term: each axis's is the term
// after the one before it.
bool sl_bound::bind_subscripts(script& object, sl_op_control_s* control, int variable, int count, int first_rule,
                               sl_bound_form_s& built, sl_bound_operand_s* operand) {
  if (count > 3) return false;
  std::vector<sl_bound_value_s>* further = count > 1 ? &built.further_axes.made() : nullptr;
  if (further != nullptr) {
    operand->further = static_cast<int32_t>(further->size());
    further->resize(further->size() + size_t(count - 1));
  }
  for (int axis = 0; axis < count; ++axis) {
    sl_bound_value_s* into = axis == 0 ? &operand->subscript : &(*further)[size_t(operand->further + axis - 1)];
    if (!bind_subscript(object, control, variable + 1 + axis, first_rule, built, into)) return false;
  }
  operand->subscripted = count > 0;
  operand->more_subscripts = static_cast<uint8_t>(count > 1 ? count - 1 : 0);
  return true;
}

// A variable term as the fetch reads it: global by index or local as a
// frame-pool index, of integer, float or string type (a string array's
// element by as many subscripts as it has axes), guarded by its native type.
bool sl_bound::bind_variable(script& object, sl_op_control_s* control, const sl_term_s& term, int subscripts,
                             sl_bound_value_s* value) {
  variable_pool* pool = source_pool(object, control, term, value);
  if (pool == nullptr) return false;
  const int index = static_cast<int>(term.index);
  vp_entry_s* entry = pool->get_record(index);
  if (entry == nullptr) return false;
  const int base = pool->get_variable_base_type(index, subscripts);
  if (base == VP_BASE_INTEGER)
    value->kind = SL_BOUND_INTEGER;
  else if (base == VP_BASE_FLOAT)
    value->kind = SL_BOUND_FLOAT;
  else if (base == VP_BASE_ASTRING && entry->native_type == static_cast<uint32_t>(VP_TYPE_STRING) &&
           (subscripts == 0 || ((entry->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY &&
                                (entry->value.array.axis_byte & VP_AXIS_COUNT_MASK) == subscripts)))
    value->kind = SL_BOUND_TEXT;  // a string, or an element of a string array
  else
    return false;
  value->index = index;
  value->native = entry->native_type;
  return true;
}

// One datum of a rule as the fetch would find it now: an integer or float
// literal, a plain variable, an array element by one integer subscript, or
// an earlier rule's value.
bool sl_bound::bind_operand(script& object, sl_op_control_s* control, int data, int first_rule,
                            sl_bound_form_s& built, sl_bound_operand_s* operand) {
  script_operand::source_s source = script_operand::locate(control, data);
  *operand = sl_bound_operand_s{};
  switch (source.kind) {
    case script_operand::SOURCE_LITERAL:
      operand->source = SL_BOUND_LITERAL;
      if (source.term->kind_bytes[0] == SL_LITERAL_INTEGER) {
        operand->kind = SL_BOUND_INTEGER;
        operand->literal = source.term->integer;
        return true;
      }
      if (source.term->kind_bytes[0] == SL_LITERAL_REAL) {
        operand->kind = SL_BOUND_FLOAT;
        operand->real = source.term->real;
        return true;
      }
      if (source.term->kind_bytes[0] == SL_LITERAL_STRING) {
        const char* text = object.atom_get_string_pointer(source.term->position);
        operand->kind = SL_BOUND_TEXT;
        operand->index = static_cast<int32_t>(built.texts.size());
        built.texts.emplace_back(text != nullptr ? text : "");
        return true;
      }
      return false;
    case script_operand::SOURCE_VARIABLE: {
      const int variable = static_cast<int>(source.term - control->terms);
      return bind_subscripts(object, control, variable, source.subscripts, first_rule, built, operand) &&
             bind_variable(object, control, *source.term, source.subscripts, operand);
    }
    case script_operand::SOURCE_RULE:
    case script_operand::SOURCE_GROUP: {
      if (source.rule < first_rule) return false;
      const size_t place = size_t(source.rule - first_rule);
      if (place >= built.rules.size()) return false;
      if (source.call) {
        // A built-in's result is taken by the store after it alone; a user
        // function's, in its brackets or not, is read as a rule's result.
        const sl_bound_action action = built.rules[place].action;
        if (action == SL_BOUND_CALL ? source.kind != script_operand::SOURCE_RULE : action != SL_BOUND_USER_CALL)
          return false;
        operand->source = SL_BOUND_CALL_RESULT;
        operand->index = static_cast<int32_t>(place);
        return true;
      }
      operand->source = SL_BOUND_RESULT;
      operand->kind = built.rules[place].kind;
      operand->index = static_cast<int32_t>(place);
      return true;
    }
    default: return false;
  }
}

// An element of a string array by integer subscripts, as a call's argument
// reads it (the text fetch of the element).
bool sl_bound::bind_text_element(script& object, sl_op_control_s* control, int data, int first_rule,
                                 sl_bound_form_s& built, sl_bound_operand_s* operand) {
  script_operand::source_s source = script_operand::locate(control, data);
  if (source.kind != script_operand::SOURCE_VARIABLE || source.subscripts < 1 || source.subscripts > 3) return false;
  *operand = sl_bound_operand_s{};
  const int variable = static_cast<int>(source.term - control->terms);
  if (!bind_subscripts(object, control, variable, source.subscripts, first_rule, built, operand)) return false;
  variable_pool* pool = source_pool(object, control, *source.term, operand);
  if (pool == nullptr) return false;
  const int index = static_cast<int>(source.term->index);
  vp_entry_s* entry = pool->get_record(index);
  if (entry == nullptr || entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (entry->class_word & VP_CLASS_MASK) != VP_CLASS_ARRAY ||
      pool->get_variable_base_type(index, source.subscripts) != VP_BASE_ASTRING)
    return false;
  operand->kind = SL_BOUND_TEXT;
  operand->index = index;
  operand->native = entry->native_type;
  return true;
}

// A whole array as a built-in's argument ("ArrayFindKeyName(counts, w)"):
// the call rule passes the array variable itself, no value read. Arrays of
// char, byte and wide char, which may go as their text, are the list's.
bool sl_bound::bind_whole_array(script& object, sl_op_control_s* control, int data, sl_bound_operand_s* operand) {
  script_operand::source_s source = script_operand::locate(control, data);
  if (source.kind != script_operand::SOURCE_VARIABLE || source.subscripts != 0) return false;
  *operand = sl_bound_operand_s{};
  variable_pool* pool = source_pool(object, control, *source.term, operand);
  if (pool == nullptr) return false;
  const int index = static_cast<int>(source.term->index);
  const vp_entry_s* entry = pool->get_record(index);
  if (entry == nullptr || entry->native_type == static_cast<uint32_t>(VP_TYPE_CHAR) ||
      entry->native_type == static_cast<uint32_t>(VP_TYPE_BYTE) ||
      entry->native_type == static_cast<uint32_t>(VP_TYPE_WCHAR) || !whole_array_holds(entry, entry->native_type) ||
      pool->get_variable_base_type(index, 0) != VP_BASE_CLUSTER)
    return false;
  operand->kind = SL_BOUND_ARRAY;
  operand->index = index;
  operand->native = entry->native_type;
  return true;
}

// The one subscript after a variable, as process_get_term would take it: an
// integer literal or plain integer variable alone in the brackets, or an
// earlier integer rule's value standing for all of their inside.
bool sl_bound::bind_subscript(script& object, sl_op_control_s* control, int term, int first_rule,
                              sl_bound_form_s& built, sl_bound_value_s* value) {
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
    const int place = inside.w_orx - first_rule;
    if (place < 0 || size_t(place) >= built.rules.size()) return false;
    // A call's result is known only once it is made, and is kept apart
    // from the rules' values: an int function's is read as the call's
    // result ("cells[twice(i)]"); a built-in's, or a text (a key), the
    // list takes.
    const sl_bound_rule_s& made_by = built.rules[size_t(place)];
    if (made_by.action == SL_BOUND_CALL) return false;
    value->kind = SL_BOUND_INTEGER;
    if (made_by.action == SL_BOUND_USER_CALL && made_by.builtin &&
        sl_keyed_text_call(made_by.code, made_by.argument_count)) {
      // (So is a case change's or a segment's text: keys_by_joins.)
      value->kind = SL_BOUND_TEXT;
      value->native = static_cast<uint32_t>(VP_TYPE_STRING);
      value->source = SL_BOUND_CALL_RESULT;
      built.keys_by_joins = true;
    } else if (made_by.action == SL_BOUND_USER_CALL) {
      if (made_by.builtin) return false;
      const vp_entry_s* callee = object.globals->get_record(static_cast<int>(made_by.code));
      if (callee == nullptr || (callee->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION) return false;
      // (A string function's text is a key the form keeps for the register
      // machine alone: keys_by_calls.)
      if (callee->native_type == static_cast<uint32_t>(VP_TYPE_STRING)) {
        value->kind = SL_BOUND_TEXT;
        value->native = static_cast<uint32_t>(VP_TYPE_STRING);
        built.keys_by_calls = true;
      } else if (callee->native_type != static_cast<uint32_t>(VP_TYPE_INT) || made_by.kind != SL_BOUND_INTEGER) {
        return false;
      }
      value->source = SL_BOUND_CALL_RESULT;
    } else if (made_by.kind == SL_BOUND_TEXT && made_by.text && made_by.action == SL_BOUND_COMPUTE &&
               made_by.op == sl_op::ADD) {
      // (A join's text is a key the form keeps for the register machine
      // alone: keys_by_joins.)
      value->kind = SL_BOUND_TEXT;
      value->native = static_cast<uint32_t>(VP_TYPE_STRING);
      value->source = SL_BOUND_RESULT;
      built.keys_by_joins = true;
    } else {
      if (made_by.kind != SL_BOUND_INTEGER) return false;
      value->source = SL_BOUND_RESULT;
    }
    value->index = place;
    while (after < SL_MAX_TERMS && replaced(control->terms[after]) && control->terms[after].w_orx == inside.w_orx) ++after;
  } else if (inside.type == SL_TERM_LITERAL) {
    value->source = SL_BOUND_LITERAL;
    if (inside.kind_bytes[0] == SL_LITERAL_INTEGER) {
      value->kind = SL_BOUND_INTEGER;
      value->literal = inside.integer;
    } else if (inside.kind_bytes[0] == SL_LITERAL_STRING) {
      // A key: its text, found in the array when the element is fetched.
      const char* text = object.atom_get_string_pointer(inside.position);
      value->kind = SL_BOUND_TEXT;
      value->index = static_cast<int32_t>(built.texts.size());
      built.texts.emplace_back(text != nullptr ? text : "");
    } else {
      return false;
    }
  } else if (inside.type == SL_TERM_VARIABLE) {
    // An int, or a string variable's text as a key.
    if (!bind_variable(object, control, inside, 0, value) ||
        (value->kind != SL_BOUND_INTEGER && value->kind != SL_BOUND_TEXT))
      return false;
  } else {
    return false;
  }
  return after < SL_MAX_TERMS && closes(control->terms[after]);
}

// A built-in's call whose result a later rule reads (not the store after
// it alone) is made as a user function's is, its result kept for the rules
// after it and for a take-over part way; false when the form holds as many
// calls as it keeps.
bool sl_bound::as_kept_call(const sl_bound_form_s& built, sl_bound_rule_s* call) {
  int calls = 0;
  for (const sl_bound_rule_s& earlier : built.rules) calls += earlier.action == SL_BOUND_USER_CALL;
  if (calls >= sl_bound_form_s::MAX_USER_CALLS) return false;
  call->action = SL_BOUND_USER_CALL;
  call->builtin = true;
  call->call_slot = calls;
  return true;
}

// One rule of an operator or a lone operand, with its operands.
bool sl_bound::bind_rule(script& object, sl_op_control_s* control, const sl_op_rule_s& rule, int first_rule,
                         sl_bound_form_s& built, sl_bound_rule_s* bound) {
  const uint32_t kind = rule.o_type & SL_RULE_CLASS_MASK;
  const uint32_t op = rule.o_type & 0xFFFF;
  *bound = sl_bound_rule_s{};
  bound->op = op;
  if (kind == SL_RULE_CALL) return bind_call(object, control, rule, first_rule, built, bound);
  if (rule.size != 1 && rule.size != 2) return false;
  bound->has_left = rule.size == 2;
  if (kind == SL_RULE_SINGLE) {
    if (rule.size != 1 || !bind_operand(object, control, rule.dx, first_rule, built, &bound->right)) return false;
    bound->action = SL_BOUND_SINGLE;
    bound->kind = bound->right.kind;
    // A lone text literal ("return \"alpha\";") is bound when it is the
    // statement's only rule (bind checks that).
    if (bound->kind == SL_BOUND_TEXT) return bound->right.source == SL_BOUND_LITERAL;
    return bound->right.source != SL_BOUND_CALL_RESULT;
  }
  if (kind != SL_RULE_BINARY && kind != SL_RULE_UNARY) return false;
  if (rule.d_type == static_cast<uint32_t>(VP_BASE_ASTRING)) return bind_text_rule(object, control, rule, first_rule, built, bound);
  if (rule.d_type == static_cast<uint32_t>(VP_BASE_HANDLE))
    return bind_handle_rule(object, control, rule, bound);
  if (rule.d_type == static_cast<uint32_t>(VP_BASE_INTEGER))
    bound->kind = SL_BOUND_INTEGER;
  else if (rule.d_type == static_cast<uint32_t>(VP_BASE_FLOAT))
    bound->kind = SL_BOUND_FLOAT;
  else
    return false;
  const bool real = bound->kind == SL_BOUND_FLOAT;
  if (op == sl_op::INCREMENT || op == sl_op::DECREMENT) {
    if (bound->has_left) return false;
    bound->action = SL_BOUND_INCREMENT;
    bound->prefix = (rule.e & SL_RULE_PREFIX) != 0;
  } else if (script::is_assignment_operator(op)) {
    if (!bound->has_left || !computes(op == sl_op::ASSIGN ? sl_op::ADD : op, real)) return false;
    const sl_op_data_s& target = control->data[rule.dx];
    if ((target.od_type & SL_DATA_SOURCE_MASK) != SL_DATA_VARIABLE ||
        (control->terms[target.term].w_flags & SL_TERM_REPLACED))
      return false;
    bound->action = SL_BOUND_STORE;
  } else {
    if (!computes(op, real)) return false;
    const bool one_operand_only = op == sl_op::NOT || op == sl_op::COMPLEMENT;
    if (bound->has_left ? one_operand_only : !single_operand_operator(op)) return false;
    bound->action = SL_BOUND_COMPUTE;
  }
  int right = rule.dx;
  if (bound->has_left) {
    if (!bind_operand(object, control, rule.dx, first_rule, built, &bound->left)) return false;
    right = rule.dx + 1;
  }
  if (!bind_operand(object, control, right, first_rule, built, &bound->right)) return false;
  // A built-in's result is taken only by the store after it; a user
  // function's is read as the rule's type (or the list takes over).
  auto builtin_result = [&](const sl_bound_operand_s& operand) {
    return operand.source == SL_BOUND_CALL_RESULT && built.rules[size_t(operand.index)].action != SL_BOUND_USER_CALL;
  };
  if (builtin_result(bound->right) || (bound->has_left && builtin_result(bound->left))) return false;
  if (bound->action == SL_BOUND_STORE && bound->left.source == SL_BOUND_CALL_RESULT) return false;
  // A text in a number rule is converted with warnings: the operation list
  // does that.
  if (bound->right.kind == SL_BOUND_TEXT || (bound->has_left && bound->left.kind == SL_BOUND_TEXT)) return false;
  if (bound->action == SL_BOUND_INCREMENT && bound->right.source != SL_BOUND_GLOBAL &&
      bound->right.source != SL_BOUND_LOCAL)
    return false;
  if (!real && bound->has_left && bound->left.source != SL_BOUND_LITERAL && bound->left.source != SL_BOUND_RESULT)
    bound->logical_shift = bound->left.native == static_cast<uint32_t>(VP_TYPE_QWORD);
  return true;
}

// A call of a built-in function whose arguments are all plain values:
// literals, scalar variables or earlier rules' values. A user function's
// call keeps the operation list (it runs statements of its own).
bool sl_bound::bind_call(script& object, sl_op_control_s* control, const sl_op_rule_s& rule, int first_rule,
                         sl_bound_form_s& built, sl_bound_rule_s* bound) {
  if ((rule.e & sl_eval::USER_CALL_MASK) == sl_eval::USER_CALL)
    return bind_user_call(object, control, rule, first_rule, built, bound);
  if (rule.size < 0 || rule.size > SP_PARAMETER_SLOTS - 1) return false;
  bound->action = SL_BOUND_CALL;
  bound->kind = SL_BOUND_INTEGER;  // never read: a call is the last rule
  bound->code = rule.e;
  bound->first_argument = static_cast<int32_t>(built.arguments.size());
  bound->argument_count = rule.size;
  for (int a = 0; a < rule.size; ++a) {
    // An array element by integer subscripts is passed as the call rule
    // passes it: its value, with the variable and its subscripts.
    // A whole array goes as the variable, and so does a handle variable,
    // with its handle.
    // A call made inside the brackets (kept, made first: a built-in's or
    // a user function's) goes by its result's own type, as the call rule
    // passes a rule's value.
    sl_bound_operand_s argument;
    if ((!bind_operand(object, control, rule.dx + a, first_rule, built, &argument) &&
         !bind_text_element(object, control, rule.dx + a, first_rule, built, &argument) &&
         !bind_whole_array(object, control, rule.dx + a, &argument) &&
         !bind_handle(object, control, rule.dx + a, &argument)) ||
        (argument.source == SL_BOUND_CALL_RESULT &&
         (argument.subscripted || built.rules[size_t(argument.index)].action != SL_BOUND_USER_CALL)))
      return false;
    built.arguments.push_back(argument);
  }
  return true;
}

// A call of a user function whose arguments are plain values: literals,
// scalar variables or earlier rules' numbers. The function runs statements
// of its own, so nothing of the statement may be handed over whole after it.
bool sl_bound::bind_user_call(script& object, sl_op_control_s* control, const sl_op_rule_s& rule, int first_rule,
                              sl_bound_form_s& built, sl_bound_rule_s* bound) {
  if (rule.size < 0 || rule.size > SP_PARAMETER_SLOTS - 1) return false;
  int calls = 0;
  for (const sl_bound_rule_s& earlier : built.rules) calls += earlier.action == SL_BOUND_USER_CALL;
  if (calls >= sl_bound_form_s::MAX_USER_CALLS) return false;
  bound->action = SL_BOUND_USER_CALL;
  bound->kind = SL_BOUND_INTEGER;  // its result is read as each later rule's type
  bound->code = rule.e & 0xFFFF;   // the function's global index
  bound->call_slot = calls;
  bound->first_argument = static_cast<int32_t>(built.arguments.size());
  bound->argument_count = rule.size;
  for (int a = 0; a < rule.size; ++a) {
    // An array element by one integer subscript is passed as its value; a
    // joined text where the form keeps it; a handle variable with its handle;
    // a call made inside the brackets (made first) by its result's own type.
    sl_bound_operand_s argument;
    if ((!bind_operand(object, control, rule.dx + a, first_rule, built, &argument) &&
         !bind_text_element(object, control, rule.dx + a, first_rule, built, &argument) &&
         !bind_handle(object, control, rule.dx + a, &argument)) ||
        (argument.source == SL_BOUND_CALL_RESULT &&
         built.rules[size_t(argument.index)].action != SL_BOUND_USER_CALL))
      return false;
    built.arguments.push_back(argument);
  }
  return true;
}

// The call's result stored into a variable or an element ("n = GetStringLength(s)", "cells[r][c] = FormatString(...)"):
// the rule after a bound call, and the statement's last.
bool sl_bound::bind_call_store(script& object, sl_op_control_s* control, const sl_op_rule_s& rule, int first_rule,
                               sl_bound_form_s& built, sl_bound_rule_s* bound) {
  *bound = sl_bound_rule_s{};
  bound->op = rule.o_type & 0xFFFF;
  bound->has_left = true;
  bound->action = SL_BOUND_STORE;
  if ((rule.o_type & SL_RULE_CLASS_MASK) != SL_RULE_BINARY || bound->op != sl_op::ASSIGN || rule.size != 2)
    return false;
  const sl_op_data_s& target = control->data[rule.dx];
  if ((target.od_type & SL_DATA_SOURCE_MASK) != SL_DATA_VARIABLE ||
      (control->terms[target.term].w_flags & SL_TERM_REPLACED))
    return false;
  // A handle variable takes the call's result as the handle assignment
  // stores it; a whole array a built-in's cluster, as the cluster
  // assignment stores it.
  const bool builtin = !built.rules.empty() && built.rules.back().action == SL_BOUND_CALL;
  if ((!bind_operand(object, control, rule.dx, first_rule, built, &bound->left) &&
       !bind_handle(object, control, rule.dx, &bound->left) &&
       !(builtin && bind_whole_array(object, control, rule.dx, &bound->left))) ||
      !bind_operand(object, control, rule.dx + 1, first_rule, built, &bound->right))
    return false;
  // The target is a variable or an element of an array by int subscripts
  // or keys, fetched after the call as the assignment fetches it (its keys
  // made then).
  if ((bound->left.source != SL_BOUND_GLOBAL && bound->left.source != SL_BOUND_LOCAL) ||
      bound->right.source != SL_BOUND_CALL_RESULT || size_t(bound->right.index) + 1 != built.rules.size())
    return false;
  // The rule's type is its target's.
  static constexpr uint32_t types[] = {VP_BASE_INTEGER, VP_BASE_FLOAT, VP_BASE_ASTRING, VP_BASE_CLUSTER,
                                       VP_BASE_HANDLE};
  static_assert(SL_BOUND_ARRAY == 3 && SL_BOUND_HANDLE == 4);
  if (bound->left.kind > SL_BOUND_HANDLE || rule.d_type != types[bound->left.kind]) return false;
  bound->kind = bound->left.kind == SL_BOUND_TEXT ? SL_BOUND_INTEGER : bound->left.kind;
  bound->text = bound->left.kind == SL_BOUND_TEXT;
  bound->call_store = true;
  return true;
}

// A rule of text type: a comparison of two texts, or a text stored into a
// string variable (whose value is the text read as an integer).
bool sl_bound::bind_text_rule(script& object, sl_op_control_s* control, const sl_op_rule_s& rule, int first_rule,
                              sl_bound_form_s& built, sl_bound_rule_s* bound) {
  const uint32_t op = bound->op;
  if ((rule.o_type & SL_RULE_CLASS_MASK) != SL_RULE_BINARY || !bound->has_left) return false;
  // (A text joined onto a string variable, "s += t", stores the join.)
  if (op == sl_op::ASSIGN || op == sl_op::ADD_ASSIGN || op == sl_op::DOT_ASSIGN) {
    const sl_op_data_s& target = control->data[rule.dx];
    if ((target.od_type & SL_DATA_SOURCE_MASK) != SL_DATA_VARIABLE ||
        (control->terms[target.term].w_flags & SL_TERM_REPLACED))
      return false;
    bound->action = SL_BOUND_STORE;
  } else if (sl_op::is_comparison(op) || op == sl_op::ADD) {
    // A join's text is kept by the form for a later rule, which is where
    // the operation list's working-pool copy of it would be read.
    bound->action = SL_BOUND_COMPUTE;
  } else {
    return false;
  }
  if (!bind_operand(object, control, rule.dx, first_rule, built, &bound->left) ||
      !bind_operand(object, control, rule.dx + 1, first_rule, built, &bound->right))
    return false;
  // A call's text is read where the call left it, as a user function's
  // result is; a built-in's at the end is taken by its store alone. (A
  // function's or a built-in's text appended, "s += f(x)", "r +=
  // GetStringSegment(s, i, 1)", is the append's right side.)
  for (sl_bound_operand_s* operand : {&bound->left, &bound->right}) {
    if (operand->source != SL_BOUND_CALL_RESULT) continue;
    const sl_bound_rule_s& call = built.rules[size_t(operand->index)];
    if (call.action != SL_BOUND_USER_CALL ||
        (bound->action == SL_BOUND_STORE && (op != sl_op::ADD_ASSIGN || operand != &bound->right)))
      return false;
    operand->kind = SL_BOUND_TEXT;
  }
  if (bound->left.kind != SL_BOUND_TEXT || bound->right.kind != SL_BOUND_TEXT) return false;
  if (bound->action == SL_BOUND_STORE && bound->left.source == SL_BOUND_LITERAL) return false;
  bound->kind = op == sl_op::ADD ? SL_BOUND_TEXT : SL_BOUND_INTEGER;
  bound->text = true;
  return true;
}

namespace {

// The integer path's step for a rule (bind_rule has checked its operator).
uint8_t integer_step(const sl_bound_rule_s& rule) {
  switch (rule.action) {
    case SL_BOUND_SINGLE: return SL_STEP_SINGLE;
    case SL_BOUND_INCREMENT: return SL_STEP_INCREMENT;
    case SL_BOUND_COMPUTE:
      switch (rule.op) {
        case sl_op::NOT: return SL_STEP_NOT;
        case sl_op::COMPLEMENT: return SL_STEP_COMPLEMENT;
        case sl_op::EQ: return SL_STEP_EQ;
        case sl_op::NE: return SL_STEP_NE;
        case sl_op::GT: return SL_STEP_GT;
        case sl_op::LT: return SL_STEP_LT;
        case sl_op::GE: return SL_STEP_GE;
        case sl_op::LE: return SL_STEP_LE;
        case sl_op::ADD: return SL_STEP_ADD;
        case sl_op::SUB: return SL_STEP_SUB;
        case sl_op::MUL: return SL_STEP_MUL;
        case sl_op::DIV: return SL_STEP_DIV;
        case sl_op::MOD: return SL_STEP_MOD;
        default: return SL_STEP_OTHER;
      }
    case SL_BOUND_STORE:
      switch (rule.op) {
        case sl_op::ASSIGN: return SL_STEP_ASSIGN;
        case sl_op::ADD_ASSIGN: return SL_STEP_STORE_ADD;
        case sl_op::SUB_ASSIGN: return SL_STEP_STORE_SUB;
        case sl_op::MUL_ASSIGN: return SL_STEP_STORE_MUL;
        default: return SL_STEP_STORE_OTHER;
      }
    default: return SL_STEP_FULL;
  }
}

// Whether the first `end` rules call no built-in, and how many user
// functions they call.
bool user_calls_only(const sl_bound_form_s& built, size_t end, int32_t* calls) {
  for (size_t k = 0; k < end; ++k) {
    if (built.rules[k].action == SL_BOUND_CALL) return false;
    *calls += built.rules[k].action == SL_BOUND_USER_CALL;
  }
  return true;
}

// A form kept for a built-in's text after user calls takes the built
// form's rules and tables: the calls are those and the built-in's.
void take_call_text_rules(sl_bound_form_s& built, sl_bound_form_s* form, int32_t calls) {
  form->user_calls = calls + 1;
  form->builtin_calls = true;
  form->rules = std::move(built.rules);
  form->texts = std::move(built.texts);
  form->arguments = std::move(built.arguments);
  form->further_axes = std::move(built.further_axes);
}

}  // namespace

// A built-in's text stored into a string variable after user calls
// (stores_call_text): the rules kept, that built-in's call as a kept one,
// when it is the form's only call of a built-in and one that sets its
// text last.
void sl_bound::keep_stored_call_text(sl_bound_form_s& built, sl_bound_form_s* form) {
  const size_t count = built.rules.size();
  if (count < 3) return;
  const sl_bound_rule_s& store = built.rules.back();
  sl_bound_rule_s& call = built.rules[count - 2];
  if (!store.call_store || !store.text || store.action != SL_BOUND_STORE || store.op != sl_op::ASSIGN ||
      store.left.kind != SL_BOUND_TEXT || store.left.subscripted ||
      store.left.native != static_cast<uint32_t>(VP_TYPE_STRING) || call.action != SL_BOUND_CALL ||
      !sets_text_last(call.code))
    return;
  int32_t calls = 0;
  if (!user_calls_only(built, count - 2, &calls) || !as_kept_call(built, &call)) return;
  form->stores_call_text = true;
  take_call_text_rules(built, form, calls);
}

// A built-in's text returned after user calls whose values it is given
// ("return GetStringSegment(spaces, 0, next_random(3));",
// returns_call_text): kept as a stored one is, for a string function's
// code to return as a join over calls. (So is the int of one that only
// reads its texts, "return GetStringLength(tag(i));", for an int
// function's.)
void sl_bound::keep_returned_call_text(sl_bound_form_s& built, sl_bound_form_s* form) {
  const size_t count = built.rules.size();
  if (count < 2) return;
  sl_bound_rule_s& call = built.rules.back();
  if (call.action != SL_BOUND_CALL || !(sets_text_last(call.code) || reads_texts_only(call.code))) return;
  int32_t calls = 0;
  if (!user_calls_only(built, count - 1, &calls) || !as_kept_call(built, &call)) return;
  form->returns_call_text = true;
  take_call_text_rules(built, form, calls);
}

// Walks the rules as process_operations would, keeping the working terms'
// replacement marks up to date so that each operand is located as the
// operation list's run locates it.
bool sl_bound::bind(script& object, const sl_evaluate_s& request, sl_bound_form_s* form,
                     const sl_op_rule_s* typed_rules) {
  sl_op_control_s control;
  sl_clear_control(&control);
  if (object.process_operations_bind(&control, request.statement, request.local_pool) < 0) return false;
  // The binder marks working terms as a run does: on copies, since a run of
  // the statement's own list may be waiting on a call that brought us here.
  script_evaluate::statement_copy copy;
  copy.attach(object, request.statement, &control);
  reset_working_terms(&control);
  // The rules' types from a completed run on copies, where the statement's
  // own rules have yet to get theirs.
  if (typed_rules != nullptr)
    for (int n = request.first_rule; n < SL_MAX_TERMS && (request.end_rule == 0 || n < request.end_rule); ++n) {
      if (control.rules[n].o_type == 0) break;
      control.rules[n].d_type = typed_rules[n].d_type;
    }
  sl_bound_form_s built;
  bool texts = false;
  const int first = request.first_rule;
  for (int n = first; n < SL_MAX_TERMS && (request.end_rule == 0 || n < request.end_rule); ++n) {
    const sl_op_rule_s& rule = control.rules[n];
    if (rule.o_type == 0) break;
    sl_bound_rule_s bound;
    const sl_bound_action previous = built.rules.empty() ? SL_BOUND_COMPUTE : built.rules.back().action;
    bool bound_ok = false;
    if (previous == SL_BOUND_CALL) {
      bound_ok = bind_call_store(object, &control, rule, first, built, &bound);
      // Another rule reads the built-in's result: it is kept as a user call's.
      // (So is one whose int is stored after a user function's call, "q =
      // TextToInteger(field(line, 1))": a built-in ending the form there is
      // the list's, while a kept one is stored as a user call's int is.)
      const bool after_user_call =
          bound_ok && bound.kind == SL_BOUND_INTEGER && !bound.text &&
          std::any_of(built.rules.begin(), built.rules.end(), [](const sl_bound_rule_s& earlier) {
            return earlier.action == SL_BOUND_USER_CALL && !earlier.builtin;
          });
      if ((!bound_ok || after_user_call) && as_kept_call(built, &built.rules.back()))
        bound_ok = bind_rule(object, &control, rule, first, built, &bound);
    } else if (previous == SL_BOUND_USER_CALL)
      bound_ok = (bind_call_store(object, &control, rule, first, built, &bound) && last_rule(control, request, n)) ||
                 bind_rule(object, &control, rule, first, built, &bound);
    else
      bound_ok = bind_rule(object, &control, rule, first, built, &bound);
    if (!bound_ok) {
      // "return s;" and "switch (s)" of a string variable stay the operation
      // list's; the register machine keeps the variable to return its text
      // or find its case. So does "return names[i % 7];", an element of a
      // string array, its subscripts' int rules (if any) kept before it,
      // user functions' calls among them ("return names[pick(7)];").
      bool subscripts_only = true;
      int32_t calls = 0;
      for (const sl_bound_rule_s& earlier : built.rules) {
        const bool call = earlier.action == SL_BOUND_USER_CALL && !earlier.builtin;
        calls += call;
        subscripts_only = subscripts_only && (call || (earlier.action == SL_BOUND_COMPUTE &&
                                                       earlier.kind == SL_BOUND_INTEGER && !earlier.text));
      }
      const bool element = bound.right.subscripted && object.execute_keyword_of(request.statement) == SL_KEYWORD_RETURN;
      if ((n == first || (element && subscripts_only)) && last_rule(control, request, n) &&
          bound.action == SL_BOUND_SINGLE && bound.kind == SL_BOUND_TEXT && (!bound.right.subscripted || element) &&
          (bound.right.source == SL_BOUND_LOCAL || bound.right.source == SL_BOUND_GLOBAL) &&
          bound.right.native == static_cast<uint32_t>(VP_TYPE_STRING) &&
          (object.execute_keyword_of(request.statement) == SL_KEYWORD_RETURN ||
           object.execute_keyword_of(request.statement) == SL_KEYWORD_SWITCH)) {
        form->returns_variable = true;
        form->rules = std::move(built.rules);
        form->rules.push_back(bound);
        form->texts = std::move(built.texts);  // (a key's literal)
        form->arguments = std::move(built.arguments);  // (the calls')
        form->further_axes = std::move(built.further_axes);
        form->user_calls = calls;
      }
      return false;
    }
    // Only the last rule may store or call (but for a store of the call's
    // result): a failure before it leaves nothing changed, so the operation
    // list can take the statement over.
    if (writes(bound.action) && !last_rule(control, request, n)) return false;
    // A built-in's call elsewhere is made as a user function's is, its
    // result kept for the rules after it and for a take-over part way.
    if (bound.action == SL_BOUND_CALL && !last_rule(control, request, n) &&
        !(n + 2 >= SL_MAX_TERMS || last_rule(control, request, n + 1)) && !as_kept_call(built, &bound))
      return false;
    if (bound.action == SL_BOUND_CALL || bound.action == SL_BOUND_USER_CALL)
      script_evaluate::mark_call_terms(&control, n);
    else if (bound.action != SL_BOUND_STORE)
      object.process_operation_result_to_terms(&control, n);
    texts = texts || bound.text;
    built.rules.push_back(bound);
  }
  // A key that is a string function's text is the operation list's to
  // fetch everywhere but on the register machine, which reads the call's
  // text where the join over calls holds it.
  if (built.keys_by_calls) {
    int32_t calls = 0;
    for (const sl_bound_rule_s& rule : built.rules) calls += rule.action == SL_BOUND_USER_CALL;
    form->keys_by_calls = true;
    form->user_calls = calls;
    form->builtin_calls = std::any_of(built.rules.begin(), built.rules.end(), [](const sl_bound_rule_s& rule) {
      return rule.action == SL_BOUND_CALL || (rule.action == SL_BOUND_USER_CALL && rule.builtin);
    });
    form->rules = std::move(built.rules);
    form->texts = std::move(built.texts);
    form->arguments = std::move(built.arguments);
    form->further_axes = std::move(built.further_axes);
    return false;
  }
  // A lone text literal is the statement's value: copied into the working
  // pool as the operation list copies it.
  if (built.rules.size() == 1 && built.rules[0].action == SL_BOUND_SINGLE && built.rules[0].kind == SL_BOUND_TEXT) {
    form->lone_text = true;
    form->plain_integer = false;
    form->user_calls = 0;
    form->rules = std::move(built.rules);
    form->texts = std::move(built.texts);
    form->arguments.clear();
    form->further_axes = {};
    return true;
  }
  // A statement whose value is a join hands it back in the working pool, as
  // the join rule puts it there; one whose value is another text keeps the
  // operation list.
  if (built.rules.empty()) return false;
  // A handle compared or copied is a statement of its own.
  for (const sl_bound_rule_s& rule : built.rules)
    if (rule.kind == SL_BOUND_HANDLE && !rule.call_store && built.rules.size() > 1) return false;
  const sl_bound_rule_s& last = built.rules.back();
  const bool joined_value = last.kind == SL_BOUND_TEXT && last.text && last.action == SL_BOUND_COMPUTE;
  if (last.kind == SL_BOUND_TEXT && !joined_value) return false;
  for (const sl_bound_rule_s& rule : built.rules)
    if (rule.action == SL_BOUND_SINGLE && rule.kind == SL_BOUND_TEXT) return false;
  // With user calls the list may take over part way, from the results made
  // so far (joined texts put into the working pool then); a built-in call
  // that ends the form stays with the list after a user function's call,
  // and is made after built-ins' calls inside its brackets
  // (`r = HTMLAddCell(h, FormatString("r%d", i))`).
  int32_t user_calls = 0, user_functions = 0;
  bool others = false;
  for (const sl_bound_rule_s& rule : built.rules) {
    user_calls += rule.action == SL_BOUND_USER_CALL;
    user_functions += rule.action == SL_BOUND_USER_CALL && !rule.builtin;
    others = others || rule.action == SL_BOUND_CALL;
  }
  if (user_functions > 0 && others) {
    if (object.execute_keyword_of(request.statement) == SL_KEYWORD_RETURN)
      keep_returned_call_text(built, form);
    else
      keep_stored_call_text(built, form);
    return false;
  }
  // The operation list leaves its fetched texts in the working pool, which
  // a return or switch statement keeps: those keep the operation list, but
  // for a joined value, or a return of a user call's value given joined
  // texts ("return pong(s + \"+\", n - 1);"), or a return of a number
  // made of them ("return s == suffix;"), whose temporaries no one reads
  // again.
  if (texts && !joined_value) {
    const uint32_t keyword = object.execute_keyword_of(request.statement);
    const bool returned_number = keyword == SL_KEYWORD_RETURN &&
                                 (last.action == SL_BOUND_USER_CALL ||
                                  (last.action == SL_BOUND_COMPUTE && last.kind != SL_BOUND_TEXT));
    if ((keyword == SL_KEYWORD_RETURN && !returned_number) || keyword == SL_KEYWORD_SWITCH) return false;
  }
  form->plain_integer = true;
  // (Comparisons of string elements, which keep the general path here and
  // which register code compares where the elements lie.)
  bool element_texts = false, other_rules = false;
  for (sl_bound_rule_s& rule : built.rules) {
    rule.step = integer_step(rule);
    auto plain = [](const sl_bound_operand_s& operand) {
      return operand.kind == SL_BOUND_INTEGER && operand.source != SL_BOUND_CALL_RESULT &&
             (!operand.subscripted || (operand.subscript.kind == SL_BOUND_INTEGER && operand.more_subscripts == 0 &&
                                       operand.subscript.source != SL_BOUND_CALL_RESULT));
    };
    // A text comparison reads literals and plain variables only: a joined
    // text is the general path's.
    auto plain_text = [](const sl_bound_operand_s& operand) {
      return operand.kind == SL_BOUND_TEXT && !operand.subscripted &&
             (operand.source == SL_BOUND_LITERAL || operand.source == SL_BOUND_GLOBAL ||
              operand.source == SL_BOUND_LOCAL);
    };
    if (rule.text && rule.kind == SL_BOUND_INTEGER && rule.action == SL_BOUND_COMPUTE && rule.has_left &&
        sl_op::is_comparison(rule.op) && plain_text(rule.left) && plain_text(rule.right)) {
      rule.step = SL_STEP_TEXT_COMPARE;
      continue;
    }
    auto text_element = [&](const sl_bound_operand_s& operand) {
      return plain_text(operand) || (operand.kind == SL_BOUND_TEXT && operand.subscripted &&
                                     (operand.source == SL_BOUND_GLOBAL || operand.source == SL_BOUND_LOCAL));
    };
    if (rule.text && rule.kind == SL_BOUND_INTEGER && rule.action == SL_BOUND_COMPUTE && rule.has_left &&
        sl_op::is_comparison(rule.op) && text_element(rule.left) && text_element(rule.right)) {
      form->plain_integer = false;
      element_texts = true;
      continue;
    }
    if (rule.kind != SL_BOUND_INTEGER || rule.text || rule.action == SL_BOUND_CALL ||
        rule.action == SL_BOUND_USER_CALL || !plain(rule.right) ||
        (rule.has_left && !plain(rule.left))) {
      form->plain_integer = false;
      other_rules = true;
    }
  }
  form->element_texts = element_texts && !other_rules;
  form->user_calls = user_calls;
  form->many_axes = false;
  for (const sl_bound_rule_s& rule : built.rules)
    form->many_axes = form->many_axes || rule.left.more_subscripts > 0 || rule.right.more_subscripts > 0;
  for (const sl_bound_operand_s& argument : built.arguments)
    form->many_axes = form->many_axes || argument.more_subscripts > 0;
  form->builtin_calls = false;
  for (const sl_bound_rule_s& rule : built.rules)
    form->builtin_calls = form->builtin_calls || rule.action == SL_BOUND_CALL || rule.builtin;
  form->rules = std::move(built.rules);
  form->texts = std::move(built.texts);
  form->arguments = std::move(built.arguments);
  form->further_axes = std::move(built.further_axes);
  // A key that is a join is the operation list's to fetch everywhere but on
  // the register machine, which joins it for its KEY.
  if (built.keys_by_joins) {
    form->plain_integer = form->element_texts = false;
    form->keys_by_joins = keep_joined_keys(form);
    return false;
  }
  return true;
}

bool sl_bound::keep_joined_keys(sl_bound_form_s* form) {
  const std::vector<sl_bound_rule_s>& rules = form->rules;
  if (rules.size() > 64) return false;
  // The joins whose texts keys take, then the joins before them in their
  // chains (each join's left side the one before it).
  uint64_t keys = 0;
  uint64_t calls = 0;  // (the built-ins' calls among them, each a key alone)
  uint64_t inner = 0;  // (of those, the ones whose text another of them is given)
  bool refused = false;
  // A case change's or a segment's call given plain values alone: a text
  // literal or string variable, and ints of literals, locals or int
  // arithmetic; or (outer) first the text of another such call, nested no
  // deeper ("MakeLowerCase(GetStringSegment(t, 4, n))").
  auto plain_call = [&](int32_t index, bool outer, auto& self) -> bool {
    const sl_bound_rule_s& call = rules[size_t(index)];
    if (call.action != SL_BOUND_USER_CALL || !call.builtin || !sl_keyed_text_call(call.code, call.argument_count))
      return false;
    for (int a = 0; a < call.argument_count; ++a) {
      const sl_bound_operand_s& given = form->arguments[size_t(call.first_argument + a)];
      // (A call's value is bound of no kind of its own: the call says it.)
      if (a == 0 && outer && !given.subscripted && given.source == SL_BOUND_CALL_RESULT && given.index >= 0 &&
          given.index < index) {
        if (!self(given.index, false, self)) return false;
        calls |= uint64_t(1) << given.index;
        inner |= uint64_t(1) << given.index;
        continue;
      }
      const bool text = given.kind == SL_BOUND_TEXT &&
                        (given.source == SL_BOUND_LITERAL || given.source == SL_BOUND_LOCAL ||
                         given.source == SL_BOUND_GLOBAL);
      // (Or an int rule's value before the call, "GetStringSegment(t, at + 1, 2)".)
      const bool worked = given.source == SL_BOUND_RESULT && given.index >= 0 && given.index < index &&
                          rules[size_t(given.index)].action == SL_BOUND_COMPUTE &&
                          rules[size_t(given.index)].kind == SL_BOUND_INTEGER && !rules[size_t(given.index)].text;
      // (Or the int of a built-in before it that only reads its texts,
      // GetStringLength, FindInString or TextToInteger: "GetStringSegment(
      // t, 0, FindInString(t, \".\"))".)
      const bool read = given.source == SL_BOUND_CALL_RESULT && given.index >= 0 && given.index < index &&
                        rules[size_t(given.index)].action == SL_BOUND_USER_CALL &&
                        rules[size_t(given.index)].builtin && int_reader(rules[size_t(given.index)].code);
      const bool number = (given.kind == SL_BOUND_INTEGER &&
                           (given.source == SL_BOUND_LITERAL || given.source == SL_BOUND_LOCAL || worked)) ||
                          read;
      if (given.subscripted || (a == 0 ? !text : !number)) return false;
    }
    return true;
  };
  auto keyed = [&](const sl_bound_operand_s& operand) {
    for (int axis = 0; operand.subscripted && axis <= operand.more_subscripts && axis < 3; ++axis) {
      const sl_bound_value_s& value = form->axis_of(operand, axis);
      if (value.kind != SL_BOUND_TEXT || value.index < 0 || size_t(value.index) >= rules.size()) continue;
      if (value.source == SL_BOUND_RESULT) keys |= uint64_t(1) << value.index;
      if (value.source != SL_BOUND_CALL_RESULT) continue;
      refused = refused || !plain_call(value.index, true, plain_call);
      calls |= uint64_t(1) << value.index;
    }
  };
  for (const sl_bound_rule_s& rule : rules) {
    if (rule.has_left) keyed(rule.left);
    keyed(rule.right);
  }
  for (const sl_bound_operand_s& argument : form->arguments) keyed(argument);
  if (refused || (keys & calls) != 0) return false;
  auto join = [](const sl_bound_rule_s& rule) {
    return rule.text && rule.kind == SL_BOUND_TEXT && rule.action == SL_BOUND_COMPUTE && rule.op == sl_op::ADD &&
           rule.has_left && rule.right.source != SL_BOUND_RESULT && rule.right.source != SL_BOUND_CALL_RESULT;
  };
  for (size_t r = rules.size(); r-- > 0;) {
    if (((keys >> r) & 1) == 0) continue;
    const sl_bound_rule_s& rule = rules[r];
    if (!join(rule)) return false;
    if (rule.left.source == SL_BOUND_RESULT) {
      if (rule.left.subscripted || rule.left.index < 0 || size_t(rule.left.index) >= r ||
          !join(rules[size_t(rule.left.index)]))
        return false;
      keys |= uint64_t(1) << rule.left.index;
    } else if (rule.left.source == SL_BOUND_CALL_RESULT) {
      return false;
    }
  }
  // (No other rule may read such a join's or call's text.)
  for (size_t r = 0; r < rules.size(); ++r) {
    const sl_bound_rule_s& rule = rules[r];
    for (const sl_bound_operand_s* side : {&rule.left, &rule.right}) {
      if ((side == &rule.left && !rule.has_left) || side->subscripted || side->index < 0) continue;
      const bool chained = ((keys >> r) & 1) != 0 && side == &rule.left;
      if (side->source == SL_BOUND_RESULT && !chained && ((keys >> side->index) & 1) != 0) return false;
      if (side->source == SL_BOUND_CALL_RESULT && ((calls >> side->index) & 1) != 0) return false;
    }
  }
  // (Nor any argument but the first of the key's call given an inner one.)
  for (size_t a = 0; a < form->arguments.size(); ++a) {
    const sl_bound_operand_s& argument = form->arguments[a];
    if (argument.subscripted || argument.index < 0 || argument.source != SL_BOUND_CALL_RESULT ||
        ((calls >> argument.index) & 1) == 0)
      continue;
    bool given_inner = false;
    for (size_t r = 0; r < rules.size() && r < 64 && ((inner >> argument.index) & 1) != 0; ++r)
      given_inner = given_inner || (((calls >> r) & 1) != 0 && rules[r].action == SL_BOUND_USER_CALL &&
                                    size_t(rules[r].first_argument) == a && rules[r].argument_count > 0);
    if (!given_inner) return false;
  }
  form->key_joins = keys | calls;
  // (The calls made for keys are the key's to make: the form's others
  // are its calls.)
  form->user_calls = 0;
  form->builtin_calls = false;
  form->key_readers = true;
  // (The register code may make the readers before the keys' texts: a key's
  // call that a reader follows in rule order leaves the last error to the
  // readers, JOIN_KEY_QUIET.)
  for (size_t r = 0; r < rules.size(); ++r) {
    if (form->key_join(r)) continue;
    const bool builtin = rules[r].action == SL_BOUND_CALL || rules[r].builtin;
    form->user_calls += rules[r].action == SL_BOUND_USER_CALL;
    form->builtin_calls = form->builtin_calls || builtin;
    form->key_readers = form->key_readers && (rules[r].action == SL_BOUND_USER_CALL || builtin) == builtin &&
                        (!builtin || (reads_texts_only(rules[r].code) && !sets_text_last(rules[r].code)));
  }
  form->key_readers = form->key_readers && form->builtin_calls;
  return form->key_joins != 0;
}

namespace {

// An element by a key on some axis.
bool keyed_target(const sl_bound_form_s& form, const sl_bound_operand_s& operand) {
  for (int axis = 0; axis <= operand.more_subscripts && axis < 3; ++axis)
    if (form.axis_of(operand, axis).kind == SL_BOUND_TEXT) return true;
  return false;
}

int64_t text_as_integer(const char* text) { return sl_text_as_integer(text); }
int64_t text_as_integer(const std::string& text) { return sl_text_as_integer(text.c_str()); }


// A rule's value while a bound form runs: the integer or the float word,
// by the rule's kind.
struct bound_result_s {
  int64_t integer;
  double real;
};

// The operation list takes a statement over at rule done of its bound form
// (a user function has been called, so the statement cannot start again):
// on private copies of its rules, data and terms, the rules before done get
// the results the form made and mark the terms they replace as their run
// would, the control block gets the form's words, and the list runs on.
int resume(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form, size_t done,
           const bound_result_s* results, const sp_result_s* calls, const sl_op_control_s& words,
           sl_statement_value_s* value, const std::vector<std::string>* joined = nullptr) {
  sl_op_control_s control;
  sl_clear_control(&control);
  int result = object.process_operations_bind(&control, request.statement, request.local_pool);
  if (result < 0) return result;
  script_evaluate::statement_copy copy;
  copy.attach(object, request.statement, &control);
  reset_working_terms(&control);
  // A join the form made is put into the working pool as the join rule puts
  // it, and the last one's words are the control block's when no rule
  // after it set them.
  bool joined_last = false;
  int32_t join_position = 0, join_length = 0;
  for (size_t k = 0; k < done; ++k) {
    const sl_bound_rule_s& made = form.rules[k];
    const int n = form.first_rule + static_cast<int>(k);
    sl_op_rule_s& rule = control.rules[n];
    joined_last = false;
    if (made.action == SL_BOUND_USER_CALL) {
      script_evaluate::take_call_result(object, &control, n, calls[made.call_slot]);
      script_evaluate::mark_call_terms(&control, n);
      continue;
    }
    if (made.kind == SL_BOUND_TEXT) {
      const std::string& text = (*joined)[k];
      join_length = static_cast<int32_t>(text.size());
      if (object.working_pool()->put_string(text.c_str(), text.empty() ? 1 : join_length, &join_position) < 0)
        return script_evaluate::working_pool_error(object, &control);
      sl_rule_result::set_type(rule, VP_BASE_ASTRING);
      sl_rule_result::set_bits(rule, static_cast<uint64_t>(join_position));
      sl_rule_result::set_string(rule, join_position, join_length);
      object.process_operation_result_to_terms(&control, n);
      joined_last = true;
      continue;
    }
    if (made.kind == SL_BOUND_FLOAT) {
      sl_rule_result::set_type(rule, VP_BASE_FLOAT);
      sl_rule_result::set_real(rule, results[k].real);
    } else {
      sl_rule_result::set_type(rule, VP_BASE_INTEGER);
      sl_rule_result::set_bits(rule, static_cast<uint64_t>(results[k].integer));
    }
    object.process_operation_result_to_terms(&control, n);
  }
  // The words are the form's: the rules' replays above wrote their own.
  sl_op_rule_s* rules = control.rules;
  sl_op_data_s* data = control.data;
  sl_term_s* terms = control.terms;
  control = words;
  control.rules = rules;
  control.data = data;
  control.terms = terms;
  if (joined_last) {
    control.result_type = VP_BASE_ASTRING;
    control.string_position = join_position;
    control.string_length = join_length;
    control.truth = join_position != 0;
  }
  for (int n = form.first_rule + static_cast<int>(done);
       n < SL_MAX_TERMS && (request.end_rule == 0 || n < request.end_rule); ++n) {
    if (control.rules[n].o_type == 0) break;
    switch (control.rules[n].o_type & SL_RULE_CLASS_MASK) {
      case SL_RULE_CALL: result = object.process_operation_function(&control, n); break;
      case SL_RULE_BINARY:
      case SL_RULE_UNARY: result = script_evaluate::run_operator(object, &control, n); break;
      case SL_RULE_SINGLE: result = object.process_operation_single(&control, n); break;
      default: result = (mb::internal("script::process_operations", 2, ERROR_CONDITION), ERROR_CONDITION);
    }
    if (result < 0) break;
  }
  sl_value_from_control(control, value);
  return result < 0 ? result : 0;
}

}  // namespace

int sl_bound::resume_integers(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                              size_t done, const int64_t* integers, const sp_result_s* calls,
                              const sl_op_control_s& words, sl_statement_value_s* value) {
  bound_result_s results[SL_MAX_TERMS];
  for (size_t k = 0; k < done && k < size_t(SL_MAX_TERMS); ++k) results[k] = bound_result_s{integers[k], 0.0};
  return resume(object, request, form, done, results, calls, words, value);
}

int sl_bound::resume_numbers(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                             size_t done, const int64_t* registers, const sp_result_s* calls,
                             const sl_op_control_s& words, sl_statement_value_s* value) {
  // (Each rule's register read both ways: resume takes the one its kind has.)
  bound_result_s results[SL_MAX_TERMS];
  for (size_t k = 0; k < done && k < size_t(SL_MAX_TERMS); ++k) {
    results[k].integer = registers[k];
    std::memcpy(&results[k].real, &registers[k], sizeof results[k].real);
  }
  return resume(object, request, form, done, results, calls, words, value);
}

int sl_bound::resume_joins(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form, size_t done,
                           const int64_t* integers, const sp_result_s* calls, const sl_op_control_s& words,
                           const std::vector<std::string>& joined, sl_statement_value_s* value) {
  // (Only the rules before done are read: the rest stay as they lie.)
  bound_result_s results[SL_MAX_TERMS];
  for (size_t k = 0; k < done && k < size_t(SL_MAX_TERMS); ++k) {
    results[k] = bound_result_s{0, 0.0};
    // (Int arithmetic and texts compared: a join over calls' test compares.)
    if (form.rules[k].kind == SL_BOUND_INTEGER && form.rules[k].action == SL_BOUND_COMPUTE)
      results[k].integer = integers[k];
    else if (form.rules[k].kind == SL_BOUND_FLOAT && form.rules[k].action == SL_BOUND_COMPUTE && !form.rules[k].text)
      // (Float arithmetic worked out before a join over calls, by its bits.)
      std::memcpy(&results[k].real, &integers[k], sizeof results[k].real);
  }
  return resume(object, request, form, done, results, calls, words, value, &joined);
}

// The text copied into the working pool as the literal's fetch copies it
// (an empty text as its terminator alone); the value is the text's.
bool sl_bound::run_lone_text(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                             sl_statement_value_s* value, int* result) {
  const std::string& text = form.texts[size_t(form.rules[0].right.index)];
  const int length = static_cast<int>(text.size());
  int offset = 0;
  // A failure changed nothing: the operation list meets it again and reports it.
  if (object.working_pool()->put_string(text.c_str(), length == 0 ? 1 : length, &offset) < 0) return false;
  *value = sl_statement_value_s{};
  value->type = VP_BASE_ASTRING;
  value->string_position = offset;
  value->string_length = length;
  value->debug_mode[0] = request.debug_mode[0];
  value->debug_mode[1] = request.debug_mode[1];
  *result = 0;
  return true;
}

int sl_bound::run_plain_integer(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                                 sl_statement_value_s* value) {
  const int outcome = run_integer_rules(object.globals.get(), request.local_pool, form, value);
  if (outcome == 0) {
    value->debug_mode[0] = request.debug_mode[0];
    value->debug_mode[1] = request.debug_mode[1];
  }
  return outcome;
}

int sl_bound::run_integer_rules(variable_pool* globals, variable_pool* locals, const sl_bound_form_s& form,
                                sl_statement_value_s* value) {
  static_assert(sl_bound_integer::HAND_OVER == HAND_OVER && sl_bound_integer::RUN_IN_FULL == RUN_IN_FULL &&
                sl_bound_numbers::HAND_OVER == HAND_OVER && sl_bound_numbers::RUN_IN_FULL == RUN_IN_FULL);
  return sl_bound_integer::run_rules(globals, locals, form, value);
}

int sl_bound::run(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                   sl_statement_value_s* value) {
  return run_general(object, request, form, value);
}

namespace {

// A text made on the heap (a join, a copy): false when the process's memory
// cannot hold it. The form then stops there as for any other refusal, and
// the operation list, which reports the working pool's memory error when
// it cannot make the text either, takes the statement over.
template <typename Make>
[[gnu::always_inline]] inline bool built_on_heap(Make&& make) noexcept {
  try {
    make();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The texts a form joins, kept per level of forms under way on the thread
// (a user call inside a form runs forms of its own) so that each level's
// texts keep their storage from one statement to the next: a join reuses
// it instead of allocating. A form takes its level at its first join and
// gives it back on every way out; forms that join nothing take none.
class join_level {
 public:
  join_level() = default;
  ~join_level() {
    if (texts == nullptr) return;
    // A very long text's storage is not kept for the next statement.
    for (size_t k = 0; k < used; ++k)
      sl_trim_kept_text((*texts)[k]);
    --depth;
  }
  join_level(const join_level&) = delete;
  join_level& operator=(const join_level&) = delete;
  // The first count texts, empty; those already taken are kept as they are.
  void take(size_t count) {
    if (texts == nullptr) {
      if (depth == levels.size()) levels.emplace_back();
      texts = &levels[depth++];
    }
    if (used >= count) return;
    if (texts->size() < count) texts->resize(count);
    for (size_t k = used; k < count; ++k) (*texts)[k].clear();
    used = count;
  }
  std::string& operator[](size_t k) { return (*texts)[k]; }
  std::vector<std::string>* texts = nullptr;
  size_t used = 0;  // texts taken by this form

 private:
  static thread_local std::deque<std::vector<std::string>> levels;  // references stay valid as it grows
  static thread_local size_t depth;
};
thread_local std::deque<std::vector<std::string>> join_level::levels;
thread_local size_t join_level::depth = 0;

}  // namespace

// The store after a call: the target fetched and the result converted to
// its type as the assignment's fetches do it, then stored; the value words
// are the assignment's.
// element is the target's subscript record (null for a plain variable),
// made after the call as the assignment's fetch makes it.
int sl_bound::store_call_result(script& object, variable_pool* pool, const sl_bound_rule_s& rule,
                                const sp_result_s& made, sl_op_control_s* control, vp_subscript_s* element) {
  using script_evaluate::truncate_64;
  static thread_local vp_subscript_s none{};  // no subscript: never written
  vp_subscript_s* const where = element != nullptr ? element : &none;
  const int index = rule.left.index;
  const uint32_t type = made.result_type;
  xStringPool* working = object.working_pool();
  int result = 0;
  if (rule.kind == SL_BOUND_HANDLE) return store_handle_result(object, pool, rule, made, control);
  if (rule.kind == SL_BOUND_ARRAY) return store_cluster_result(object, pool, rule, made, control);
  if (rule.text) {
    // The target's fetch: reading a string variable can neither fail nor
    // change anything, so other entries alone are read first; an element
    // is read in place when it lies in its array.
    vp_entry_s* target = pool->get_record(index);
    const uint32_t storage = target != nullptr ? target->class_word & VP_CLASS_MASK : 0;
    // An element of a string array inside the array as it is: its fetch
    // and the store's own subscript steps would only raise the depths,
    // which this does, and the text goes straight into its element.
    const int64_t item = where == &none ? -1 : sl_bound_elements::text_item(target, *where);
    const bool fetched =
        item >= 0 || (where == &none && target != nullptr && target->native_type == uint32_t(VP_TYPE_STRING) &&
                      (storage == VP_CLASS_STRING || storage == 0));
    if (!fetched) {
      const char* old_text = nullptr;
      int old_length = 0;
      if ((result = script_operand_store::read(pool, index, where, &old_text, &old_length)) < 0) return result;
    }
    auto write = [&](const char* text, int length) {
      return item >= 0 ? pool->set_value_in_array(index, static_cast<uint32_t>(item), text, length)
                       : script_operand_store::write(pool, index, where, text, length);
    };
    if (type == VP_BASE_ASTRING) {
      // Stored from where it lies: the store writes the variable's own
      // pool, never the working pool.
      const char* text = working->get_string_pointer(made.string_result_index);
      if (text == nullptr) text = "";
      result = write(text, static_cast<int>(std::strlen(text)));
      if (result < 0) return result;
      if (result > 0) control->truncated = 1;
      script_evaluate::integer_result(control, 0, text_as_integer(text));
      return 0;
    }
    std::string stored;
    if (type == VP_BASE_WSTRING) {
      // Narrowed as the text fetch narrows (units above 255 as '?').
      if (!built_on_heap([&] {
            for (const char16_t* p = working->get_w_string_pointer(made.string_result_index); p != nullptr && *p; ++p)
              stored.push_back(*p > 255 ? '?' : static_cast<char>(*p));
          }))
        return script_evaluate::working_pool_error(object, control);
    } else {
      return type == VP_BASE_CLUSTER ? sl_eval::CLUSTER_NOT_SINGLE : sl_eval::RESULT_NOT_STRING;
    }
    result = write(stored.data(), static_cast<int>(stored.size()));
    if (result < 0) return result;
    if (result > 0) control->truncated = 1;
    script_evaluate::integer_result(control, 0, text_as_integer(stored));
    return 0;
  }
  if (rule.kind == SL_BOUND_INTEGER) {
    int64_t old_value = 0, stored = 0;
    if ((result = script_operand_store::read(pool, index, where, &old_value)) < 0) return result;
    switch (type) {
      case VP_BASE_INTEGER: stored = made.integer_result; break;
      case VP_BASE_FLOAT: stored = truncate_64(made.float_result); break;
      case VP_BASE_ASTRING: {
        const char* text = working->get_string_pointer(made.string_result_index);
        if (text != nullptr && *text) stored = script_operand::text_to_integer(object, control, text);
        break;
      }
      case VP_BASE_WSTRING: {
        uint64_t converted = 0;
        script::process_string_to_int(working->get_w_string_pointer(made.string_result_index), &converted);
        stored = static_cast<int64_t>(converted);
        break;
      }
      case VP_BASE_CLUSTER: return sl_eval::CLUSTER_NOT_SINGLE;
      default: return sl_eval::RESULT_NOT_INTEGER;
    }
    result = script_operand_store::write(pool, index, where, stored);
    if (result < 0) return result;
    if (result > 0) control->truncated = 1;
    script_evaluate::integer_result(control, 0, stored);
    return 0;
  }
  double old_value = 0.0, stored = 0.0;
  if ((result = script_operand_store::read(pool, index, where, &old_value)) < 0) return result;
  switch (type) {
    case VP_BASE_INTEGER: stored = static_cast<double>(made.integer_result); break;
    case VP_BASE_FLOAT: stored = made.float_result; break;
    case VP_BASE_CLUSTER: return sl_eval::CLUSTER_NOT_SINGLE;
    default: return sl_eval::RESULT_NOT_FLOAT;
  }
  result = script_operand_store::write(pool, index, where, stored);
  if (result < 0) return result;
  if (result > 0) control->truncated = 1;
  script_evaluate::float_result(control, 0, stored);
  return 0;
}

int sl_bound::run_general(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                           sl_statement_value_s* value) {
  if (form.rules.size() == 1 && form.rules[0].kind == SL_BOUND_HANDLE) [[unlikely]]
    return run_handle_rule(object, request, form, value);
  using script_evaluate::truncate_32;
  using script_evaluate::truncate_64;
  variable_pool* globals = object.globals.get();
  variable_pool* locals = request.local_pool;
  // One result a rule, on the stack: a form's rules are few as a rule, and
  // a recursion's first calls, made through here, hold this frame at every
  // level (room for the most a statement can have took 4 KB a level).
  bound_result_s* const results =
      static_cast<bound_result_s*>(__builtin_alloca(sizeof(bound_result_s) * std::max<size_t>(form.rules.size(), 1)));
  static thread_local vp_subscript_s none{};  // no subscript: never written
  // The results of the user calls made (one a call of the form), and with user calls the control
  // block's words as the list keeps them, for a take-over part way.
  sp_result_s* const calls = static_cast<sp_result_s*>(
      __builtin_alloca(sizeof(sp_result_s) * size_t(std::clamp(form.user_calls, 1, sl_bound_form_s::MAX_USER_CALLS))));
  sl_op_rule_s word_rule{};
  sl_op_control_s words;
  int calls_made = 0;
  if (form.user_calls > 0) sl_control_for_request(request, &word_rule, &words);
  auto pool_of = [&](const sl_bound_value_s& operand, vp_entry_s** entry) -> variable_pool* {
    variable_pool* pool = operand.source == SL_BOUND_GLOBAL ? globals : locals;
    if (pool == nullptr) return nullptr;
    // The guard: the variable still has the type it was bound with.
    *entry = pool->get_record(operand.index);
    return *entry != nullptr && (*entry)->native_type == operand.native ? pool : nullptr;
  };
  // A plain value read as an integer or as a float, converted as the
  // operation list's fetch converts it. A variable whose value has its own
  // type is read in place; another class takes the pool's converting read
  // where that cannot fail, and the operation list otherwise.
  auto read_integer = [&](const sl_bound_value_s& operand, int64_t* out) -> bool {
    switch (operand.source) {
      case SL_BOUND_LITERAL:
        *out = operand.kind == SL_BOUND_INTEGER ? operand.literal : truncate_32(operand.real);
        return true;
      case SL_BOUND_RESULT: {
        const bound_result_s& earlier = results[operand.index];
        *out = operand.kind == SL_BOUND_INTEGER ? earlier.integer : truncate_64(earlier.real);
        return true;
      }
      case SL_BOUND_CALL_RESULT: {
        // A user function's result as the list's fetch of a rule's result
        // reads it; other types are the list's to convert or refuse.
        const sp_result_s& made = calls[form.rules[size_t(operand.index)].call_slot];
        if (made.result_type == VP_BASE_INTEGER) *out = made.integer_result;
        else if (made.result_type == VP_BASE_FLOAT) *out = truncate_64(made.float_result);
        else return false;
        return true;
      }
      default: {
        vp_entry_s* entry = nullptr;
        variable_pool* pool = pool_of(operand, &entry);
        if (pool == nullptr) return false;
        const uint32_t storage = entry->class_word & VP_CLASS_MASK;
        if (storage == VP_CLASS_INTEGER || (storage == 0 && operand.kind == SL_BOUND_INTEGER)) {
          *out = entry->value.integer;
          return true;
        }
        return storage == VP_CLASS_FLOAT && pool->get_value(operand.index, &none, out) >= 0;
      }
    }
  };
  auto read_float = [&](const sl_bound_value_s& operand, double* out) -> bool {
    switch (operand.source) {
      case SL_BOUND_LITERAL:
        *out = operand.kind == SL_BOUND_INTEGER ? static_cast<double>(static_cast<uint64_t>(operand.literal))
                                                : operand.real;
        return true;
      case SL_BOUND_RESULT: {
        const bound_result_s& earlier = results[operand.index];
        *out = operand.kind == SL_BOUND_INTEGER ? static_cast<double>(earlier.integer) : earlier.real;
        return true;
      }
      case SL_BOUND_CALL_RESULT: {
        const sp_result_s& made = calls[form.rules[size_t(operand.index)].call_slot];
        if (made.result_type == VP_BASE_INTEGER) *out = static_cast<double>(made.integer_result);
        else if (made.result_type == VP_BASE_FLOAT) *out = made.float_result;
        else return false;
        return true;
      }
      default: {
        vp_entry_s* entry = nullptr;
        variable_pool* pool = pool_of(operand, &entry);
        if (pool == nullptr) return false;
        const uint32_t storage = entry->class_word & VP_CLASS_MASK;
        if (storage == VP_CLASS_FLOAT || (storage == 0 && operand.kind == SL_BOUND_FLOAT)) {
          *out = entry->value.real;
          return true;
        }
        return storage == VP_CLASS_INTEGER && pool->get_value(operand.index, &none, out) >= 0;
      }
    }
  };
  // The subscript record the operation list builds for one integer index:
  // reads are marked as reads, stores are not.
  // Inline in every caller: the element reads of number forms are the hot ones.
  // A key is checked and found (a read) or made (a target) as the
  // subscript fetch does it; a key it refuses is the list's to report.
  // (0, or the fetch's error.)
  auto key_made = [&](const sl_bound_operand_s& operand, const sl_bound_value_s& value, int axis, bool read,
                      vp_subscript_s* subscript) -> int {
    std::string_view text;
    if (value.source == SL_BOUND_LITERAL) {
      text = form.texts[size_t(value.index)];
    } else {
      vp_entry_s* entry = nullptr;
      variable_pool* pool = pool_of(value, &entry);
      if (pool == nullptr || !sl_bound_elements::read_string(pool, entry, &text)) return sl_eval::SUBSCRIPT_INTEGER;
    }
    vp_entry_s* array = nullptr;
    variable_pool* pool = pool_of(operand, &array);
    if (pool == nullptr) return sl_eval::SUBSCRIPT_INTEGER;
    char key[VP_KEY_SIZE + 1];
    const int length = script_operand::copy_key(text.empty() ? "" : text.data(), static_cast<int>(text.size()), key);
    return script_operand::key_subscript(object, pool, operand.index, axis, key, length, read, subscript);
  };
  auto key_of = [&](const sl_bound_operand_s& operand, const sl_bound_value_s& value, int axis, bool read,
                    vp_subscript_s* subscript) -> bool { return key_made(operand, value, axis, read, subscript) >= 0; };
  auto element = [&](const sl_bound_operand_s& operand, bool target, vp_subscript_s* subscript)
                     __attribute__((always_inline)) -> bool {
    *subscript = vp_subscript_s{};
    subscript->count = 1 + operand.more_subscripts;
    subscript->reserved = target ? 0 : SL_ACCESS_READ;  // a missing key read is marked beside it
    for (int axis = 0; axis < subscript->count; ++axis) {
      int64_t position = 0;
      const sl_bound_value_s& value = form.axis_of(operand, axis);
      if (value.kind == SL_BOUND_TEXT) [[unlikely]] {
        if (!key_of(operand, value, axis, !target, subscript)) return false;
        continue;
      }
      if (!read_integer(value, &position) || position < 0 || position > 0x7FFFFFFF) return false;
      subscript->index[axis] = static_cast<int32_t>(position);
    }
    return true;
  };
  // A store's target by keys whose fetch after the call refused it: the
  // fetch's error, met again axis by axis.
  auto target_error = [&](const sl_bound_operand_s& operand) -> int {
    vp_subscript_s subscript{};
    subscript.count = 1 + operand.more_subscripts;
    for (int axis = 0; axis < subscript.count; ++axis) {
      const sl_bound_value_s& value = form.axis_of(operand, axis);
      int64_t position = 0;
      if (value.kind == SL_BOUND_TEXT) {
        if (const int made = key_made(operand, value, axis, false, &subscript); made < 0) return made;
      } else if (!read_integer(value, &position) || position < 0 || position > 0x7FFFFFFF) {
        return sl_eval::SUBSCRIPT_OVERFLOW;
      }
    }
    return sl_eval::SUBSCRIPT_OVERFLOW;
  };
  // An operand read as the rule's kind; an element through the pool.
  auto read = [&](const sl_bound_operand_s& operand, bool target, sl_bound_kind as, bound_result_s* out) -> bool {
    if (!operand.subscripted)
      return as == SL_BOUND_INTEGER ? read_integer(operand, &out->integer) : read_float(operand, &out->real);
    vp_subscript_s subscript;
    vp_entry_s* entry = nullptr;
    variable_pool* pool = pool_of(operand, &entry);
    if (pool == nullptr || !element(operand, target, &subscript)) return false;
    // A key the array does not have is the list's to read, before the pool
    // refuses its index and leaves that text for the next message.
    if (subscript.reserved & SL_ACCESS_KEY_MISSING) [[unlikely]] return false;
    if (as == SL_BOUND_INTEGER && operand.more_subscripts == 0 &&
        sl_bound_elements::read_int(pool, entry, subscript.index[0], &out->integer))
      return true;
    return (as == SL_BOUND_INTEGER ? pool->get_value(operand.index, &subscript, &out->integer)
                                   : pool->get_value(operand.index, &subscript, &out->real)) >= 0;
  };
  // A subscripted argument goes with its subscripts, and as an array
  // variable when it is one (a string's character is not), as the call rule
  // passes it.
  auto pass_element = [&](const sl_bound_operand_s& operand, sp_parameter_s* slot) {
    if (!element(operand, false, &slot->subscript)) return;
    const vp_entry_s* record = slot->pool->get_record(operand.index);
    if (record != nullptr && (record->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY) slot->kind |= SP_KIND_ARRAY;
  };
  // A string array's element, read as the text fetch reads it (an
  // assignment's target as its fetch reads it).
  auto read_text_element = [&](const sl_bound_operand_s& operand, std::string_view* out, bool target = false) -> bool {
    vp_entry_s* entry = nullptr;
    variable_pool* pool = pool_of(operand, &entry);
    vp_subscript_s subscript;
    if (pool == nullptr || !element(operand, target, &subscript)) return false;
    if (subscript.reserved & SL_ACCESS_KEY_MISSING) [[unlikely]] return false;
    if (operand.more_subscripts == 0 && sl_bound_elements::read_text(pool, entry, subscript.index[0], out)) return true;
    const char* text = nullptr;
    int length = 0;
    if (script_operand_store::read(pool, operand.index, &subscript, &text, &length) < 0) return false;
    *out = text != nullptr && length > 0 ? std::string_view(text, strnlen(text, size_t(length))) : std::string_view();
    return true;
  };
  // An element as a call's argument: its text, or its number as its kind.
  auto read_element_argument = [&](const sl_bound_operand_s& operand, std::string_view* text,
                                   bound_result_s* number) -> bool {
    return operand.kind == SL_BOUND_TEXT ? read_text_element(operand, text) : read(operand, false, operand.kind, number);
  };
  int truncated = 0;
  // A store uses the subscript record its operand was fetched with: an
  // assignment's target, an increment's read.
  auto store = [&](const sl_bound_operand_s& operand, bool target, sl_bound_kind as,
                   const bound_result_s& stored) -> bool {
    vp_entry_s* entry = nullptr;
    variable_pool* pool = pool_of(operand, &entry);
    if (pool == nullptr) return false;
    vp_subscript_s subscript;
    vp_subscript_s* where = &none;
    if (operand.subscripted) {
      if (!element(operand, target, &subscript)) return false;
      if (as == SL_BOUND_INTEGER && operand.more_subscripts == 0 &&
          sl_bound_elements::store_int(pool, entry, subscript.index[0], stored.integer))
        return true;
      where = &subscript;
    }
    int result = as != SL_BOUND_INTEGER ? pool->set_value(operand.index, where, stored.real)
                 : operand.subscripted  ? pool->set_value(operand.index, where, stored.integer)
                                        : pool->store_integer(operand.index, stored.integer);
    if (result > 0) truncated = 1;
    return result >= 0;
  };

  // The texts joined by the form's rules, by rule.
  join_level joined;
  // A text as the operation list fetches it: a literal, an earlier join, or
  // a string variable's value up to its first NUL.
  auto read_text = [&](const sl_bound_value_s& operand, std::string_view* out) -> bool {
    if (operand.source == SL_BOUND_LITERAL) {
      *out = form.texts[size_t(operand.index)];
      return true;
    }
    if (operand.source == SL_BOUND_CALL_RESULT) {
      // In the working pool, up to its first NUL as the text fetch reads it;
      // a wide text is the list's.
      const sp_result_s& made = calls[form.rules[size_t(operand.index)].call_slot];
      if (made.result_type != VP_BASE_ASTRING) return false;
      const char* text = object.working_pool()->get_string_pointer(made.string_result_index);
      *out = text != nullptr ? std::string_view(text) : std::string_view();
      return true;
    }
    if (operand.source == SL_BOUND_RESULT) {
      if (size_t(operand.index) >= joined.used) return false;
      const std::string& text = joined[size_t(operand.index)];
      *out = std::string_view(text.data(), strnlen(text.data(), text.size()));
      return true;
    }
    vp_entry_s* entry = nullptr;
    variable_pool* pool = pool_of(operand, &entry);
    if (pool == nullptr) return false;
    const uint32_t storage = entry->class_word & VP_CLASS_MASK;
    if (storage != VP_CLASS_STRING && storage != 0) return false;
    if (sl_bound_elements::read_string(pool, entry, out)) return true;
    const char* text = nullptr;
    int length = 0;
    if (pool->get_value(operand.index, &none, &text, &length) < 0) return false;
    *out = text != nullptr && length > 0 ? std::string_view(text, strnlen(text, size_t(length))) : std::string_view();
    return true;
  };
  // A rule's text operand: a variable, literal or join, or an element.
  auto read_text_operand = [&](const sl_bound_operand_s& operand, bool target, std::string_view* out) -> bool {
    return operand.subscripted ? read_text_element(operand, out, target) : read_text(operand, out);
  };
  // "s += t" onto a plain string variable's text where it lies, whole
  // (`held` read from it): t's bytes written after it, its value in
  // *number, and the whole put into the working pool as the statement's
  // text when that is read (text_read; a put refused takes the append
  // back). 1 done, 0 for the general store, -1 refused (the variable as it
  // was).
  auto append_onto = [&](const sl_bound_operand_s& operand, std::string_view held, std::string_view appended,
                         bool text_read, int64_t* number, int32_t* position) -> int {
    vp_entry_s* entry = nullptr;
    variable_pool* pool = pool_of(operand, &entry);
    if (pool == nullptr || entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
        appended.size() > size_t(INT32_MAX / 2))
      return 0;
    vp_string_s* onto = nullptr;
    if (!operand.subscripted) {
      if ((entry->class_word & VP_CLASS_MASK) == VP_CLASS_STRING) onto = &entry->value.string;
    } else if ((entry->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY) {
      // An element of a string array, found as the store finds it.
      vp_subscript_s subscript;
      uint32_t item = 0;
      if (element(operand, true, &subscript) && pool->get_array_offset(entry, &subscript, &item) >= 0)
        onto = pool->array_get_string_control(operand.index, item);
    }
    if (onto == nullptr) return 0;
    vp_string_s& string = *onto;
    if (string.offset <= 0 || held.size() != size_t(string.length) ||
        held.data() != pool->get_string_pointer(string.offset))
      return 0;
    const vp_string_s old = string;
    // (Both read up to their first NUL, the variable's whole.)
    int64_t read = 0;
    if (!sl_append_reading(pool, &string, appended.data(), static_cast<int>(appended.size()), &read)) {
      object.extended_error_text[0] = 0;
      return -1;
    }
    char* const whole = pool->get_string_pointer(string.offset);
    if (text_read &&
        object.working_pool()->put_string(whole, string.length == 0 ? 1 : string.length, position) < 0) {
      // (Its storage may have grown or moved: only its text is taken back.)
      whole[old.length] = 0;
      string.length = old.length;
      string.nul_free = old.nul_free;
      string.number_read = 0;
      return -1;
    }
    *number = read;
    return 1;
  };
  auto store_text = [&](const sl_bound_operand_s& operand, const std::string& stored) -> bool {
    vp_entry_s* entry = nullptr;
    variable_pool* pool = pool_of(operand, &entry);
    if (pool == nullptr) return false;
    vp_subscript_s subscript;
    if (operand.subscripted && !element(operand, true, &subscript)) return false;
    int result = pool->set_value(operand.index, operand.subscripted ? &subscript : &none, stored.data(),
                                 static_cast<int>(stored.size()));
    if (result > 0) truncated = 1;
    // (Refused, the list makes the store again: the name the pool gave the
    // failure is not left over for another error.)
    if (result < 0) object.extended_error_text[0] = 0;
    return result >= 0;
  };

  // The statement's value from a control block's words, as the operation
  // list hands it back; the debug words stay the request's.
  auto value_of = [&](const sl_op_control_s& control) {
    sl_value_from_control(control, value);
    value->debug_changed = 0;
    value->debug_mode[0] = request.debug_mode[0];
    value->debug_mode[1] = request.debug_mode[1];
  };
  // The store after a call (sl_bound::store_call_result).
  auto store_call_result = [&](const sl_bound_rule_s& rule, const sp_result_s& made, sl_op_control_s* control,
                               vp_subscript_s* where) -> int {
    return sl_bound::store_call_result(object, rule.left.source == SL_BOUND_GLOBAL ? globals : locals, rule, made,
                                       control, where == &none ? nullptr : where);
  };
  // A built-in's arguments read as the call rule fetches them, a variable's
  // text copied out first (it may move when the working pool grows): false
  // when a guard fails. The copies are read only until the slots are filled,
  // before the call, so one buffer serves every call made on the thread.
  struct builtin_arguments_s {
    explicit builtin_arguments_s(std::string& buffer) : copies(buffer) {}
    bound_result_s numbers[SP_PARAMETER_SLOTS];  // only the arguments' are set
    void* handles[SP_PARAMETER_SLOTS];           // likewise
    const char* text_at[SP_PARAMETER_SLOTS];
    size_t text_size[SP_PARAMETER_SLOTS];
    // The texts given where they lie, a bit an argument (see below).
    uint32_t lying = 0;
    std::string& copies;
    std::string_view text(int a) const { return std::string_view(text_at[a], text_size[a]); }
  };
  static thread_local std::string argument_copies;
  auto read_builtin_arguments = [&](const sl_bound_rule_s& rule, builtin_arguments_s* out) -> bool {
    const sl_bound_operand_s* bound = form.arguments.data() + rule.first_argument;
    size_t copied_at[SP_PARAMETER_SLOTS];
    out->copies.clear();
    out->lying = 0;
    // A built-in that only reads its texts is given a string variable's
    // text where it lies when a NUL ends it there, as register code's
    // sites give it: nothing it does moves the variable's storage, and a
    // long text is not copied twice at each call.
    const bool in_place = reads_texts_only(rule.code);
    for (int a = 0; a < rule.argument_count; ++a) {
      const sl_bound_operand_s& operand = bound[a];
      std::string_view text;
      bool read_ok = false;
      if (operand.source == SL_BOUND_CALL_RESULT) [[unlikely]] {
        // (Passed from its result block when the slots are filled: its
        // guard, a type the call rule passes, alone.)
        sp_parameter_s unused{};
        if (!pass_call_result(calls[form.rules[size_t(operand.index)].call_slot], &unused)) return false;
        out->text_at[a] = nullptr;
        out->text_size[a] = 0;
        continue;
      } else if (operand.subscripted) [[unlikely]] {
        read_ok = read_element_argument(operand, &text, &out->numbers[a]);
      } else if (operand.kind == SL_BOUND_ARRAY) {
        // Its guard alone: the call reads the array itself.
        vp_entry_s* entry = nullptr;
        read_ok = pool_of(operand, &entry) != nullptr && whole_array_holds(entry, operand.native);
      } else if (operand.kind == SL_BOUND_HANDLE) {
        vp_entry_s* entry = nullptr;
        read_ok = pool_of(operand, &entry) != nullptr && handle_of(entry, &out->handles[a]);
      } else
        read_ok = operand.kind == SL_BOUND_TEXT      ? read_text(operand, &text)
                  : operand.kind == SL_BOUND_INTEGER ? read_integer(operand, &out->numbers[a].integer)
                                                     : read_float(operand, &out->numbers[a].real);
      if (!read_ok) return false;
      out->text_at[a] = text.data();
      out->text_size[a] = text.size();
      if (operand.kind == SL_BOUND_TEXT && operand.source != SL_BOUND_LITERAL) {
        if (in_place && !operand.subscripted && a < 32 && sl_nul_ended_text(text) != nullptr) {
          out->lying |= uint32_t(1) << a;
          out->text_at[a] = sl_nul_ended_text(text);
          continue;
        }
        copied_at[a] = out->copies.size();
        out->copies.append(text);
      }
    }
    for (int a = 0; a < rule.argument_count; ++a)
      if (bound[a].kind == SL_BOUND_TEXT && bound[a].source != SL_BOUND_LITERAL &&
          bound[a].source != SL_BOUND_CALL_RESULT && (a >= 32 || ((out->lying >> a) & 1) == 0))
        out->text_at[a] = out->copies.data() + copied_at[a];
    return true;
  };
  // Each slot filled from them as the call rule fills it (texts copied into
  // the working pool): 0 or the copy's error.
  auto fill_builtin_slots = [&](const sl_bound_rule_s& rule, const builtin_arguments_s& arguments,
                                sl_op_control_s* control, sp_call_s* call) -> int {
    const sl_bound_operand_s* bound = form.arguments.data() + rule.first_argument;
    for (int a = 0; a < rule.argument_count; ++a) {
      const sl_bound_operand_s& operand = bound[a];
      sp_parameter_s& slot = call->parameter[a];
      if (operand.source == SL_BOUND_CALL_RESULT) {
        // Where its result block holds it (a text where it lies in the
        // working pool).
        pass_call_result(calls[form.rules[size_t(operand.index)].call_slot], &slot);
        continue;
      }
      if (operand.source == SL_BOUND_GLOBAL || operand.source == SL_BOUND_LOCAL) {
        slot.pool = operand.source == SL_BOUND_GLOBAL ? globals : locals;
        slot.variable_index = operand.index;
        slot.kind = SP_KIND_VARIABLE;
        if (operand.subscripted) pass_element(operand, &slot);
      }
      switch (operand.kind) {
        case SL_BOUND_ARRAY:
          slot.type = VP_BASE_CLUSTER;
          slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
          break;
        case SL_BOUND_HANDLE:
          slot.type = VP_BASE_HANDLE;
          slot.handle_value = arguments.handles[a];
          break;
        case SL_BOUND_INTEGER:
          slot.type = VP_BASE_INTEGER;
          slot.integer_value = arguments.numbers[a].integer;
          break;
        case SL_BOUND_FLOAT:
          slot.type = VP_BASE_FLOAT;
          slot.float_value = arguments.numbers[a].real;
          break;
        case SL_BOUND_TEXT: {
          slot.type = VP_BASE_ASTRING;
          if (a < 32 && ((arguments.lying >> a) & 1) != 0) {
            slot.direct_text = arguments.text_at[a];
            slot.string_length = static_cast<int>(arguments.text_size[a]);
            break;
          }
          sl_op_term_s text{};
          const std::string_view t = arguments.text(a);
          const int result = script_operand::put_text(object, control, t.data(), static_cast<int>(t.size()), &text);
          if (result < 0) return result;
          slot.string_index = text.string_position;
          slot.string_length = text.string_length;
          break;
        }
      }
    }
    return 0;
  };
  // A built-in call, the form's last rule. Its arguments are all read first,
  // so a guard that fails hands the statement over before anything changed;
  // then each slot is filled and the call is made and its result taken by
  // the call rule's own steps.
  auto run_call = [&](const sl_bound_rule_s& rule, const sl_bound_rule_s* then, const sl_op_control_s& before) -> int {
    const int count = rule.argument_count;
    builtin_arguments_s arguments(argument_copies);
    bool read_all = false;
    if (!built_on_heap([&] { read_all = read_builtin_arguments(rule, &arguments); }) || !read_all) return HAND_OVER;
    // A store of the result: its target's guard before the call, a copy of
    // the rule because the form may not outlive the call.
    sl_bound_rule_s store_rule{};
    vp_subscript_s subscript;
    if (then != nullptr) {
      store_rule = *then;
      vp_entry_s* entry = nullptr;
      if (pool_of(store_rule.left, &entry) == nullptr) return HAND_OVER;
      // An element's subscripts are fetched after the call; read now, they
      // are known to be fetched without an error (its keys looked up, not
      // made: the fetch makes them after the call).
      if (store_rule.left.subscripted && !element(store_rule.left, !keyed_target(form, store_rule.left), &subscript))
        return HAND_OVER;
    }
    sl_op_control_s control = before;
    sl_call_records::lease record(object.execute.call_records, count);
    sp_call_s* call = &record.get()->call;
    script_evaluate::prepare_result(&control, call);
    if (const int filled = fill_builtin_slots(rule, arguments, &control, call); filled < 0)
      return value_of(control), filled;
    const uint32_t code = rule.code;  // the form may not outlive the call
    int result = then != nullptr && store_rule.kind == SL_BOUND_ARRAY
                     ? dispatch_into_array(object, store_rule.left.source == SL_BOUND_GLOBAL ? globals : locals,
                                           store_rule.left.index, code, call, &control)
                     : script_evaluate::guarded_dispatch(object, code, call);
    if (result < 0) return value_of(control), result;
    control.variables_changed = call->result.variables_changed;
    control.handle_not_owned = call->result.handle_not_owned;
    sl_op_rule_s taken{};
    control.rules = &taken;
    script_evaluate::take_call_result(object, &control, 0, call->result);
    if (then != nullptr) {
      // The call may have changed a subscript's variable (passed to it as a
      // variable): the fetch after it reads them again, and a subscript
      // made negative or too large is the fetch's error.
      if (store_rule.left.subscripted && !element(store_rule.left, true, &subscript))
        return value_of(control),
               keyed_target(form, store_rule.left) ? target_error(store_rule.left) : sl_eval::SUBSCRIPT_OVERFLOW;
      result = store_call_result(store_rule, call->result, &control, store_rule.left.subscripted ? &subscript : &none);
      if (result < 0) return value_of(control), result;
    }
    value_of(control);
    return 0;
  };

  // The statement's value words, as the operation list's control block
  // keeps them: the last integer and the last float result, and the truth of
  // the last rule; a text joined onto a string variable by the last rule
  // is its value too.
  struct {
    int32_t rule = -1;
    int32_t position = 0;
    int32_t length = 0;
  } text_value;
  int64_t last_integer = 0;
  double last_real = 0.0;
  bool truth = false;
  const size_t count = form.rules.size();
  // Before any user call nothing has changed and the list runs the whole
  // statement; after one, the list takes over at the rule that stopped.
  auto stop = [&](size_t done) -> int {
    if (calls_made == 0) return HAND_OVER;
    words.truncated = words.truncated || truncated;
    return resume(object, request, form, done, results, calls, words, value, joined.texts);
  };
  // A built-in's call inside the form, made as the call rule makes it: its
  // arguments all read first (a guard that fails stops the form before the
  // call), the slots filled (texts copied into the working pool) and the
  // call made, its result kept as a user function's is.
  auto run_builtin_call = [&](size_t i, const sl_bound_rule_s& rule, bool* finished) -> int {
    *finished = true;
    builtin_arguments_s arguments(argument_copies);
    bool read_all = false;
    if (!built_on_heap([&] { read_all = read_builtin_arguments(rule, &arguments); }) || !read_all) return stop(i);
    sl_call_records::lease record(object.execute.call_records, rule.argument_count);
    sp_call_s* call = &record.get()->call;
    script_evaluate::prepare_result(&words, call);
    if (const int filled = fill_builtin_slots(rule, arguments, &words, call); filled < 0)
      return sl_value_from_control(words, value), filled;
    ++calls_made;
    const int result = script_evaluate::guarded_dispatch(object, rule.code, call);
    if (result < 0) return sl_value_from_control(words, value), result;
    words.variables_changed = call->result.variables_changed;
    words.handle_not_owned = call->result.handle_not_owned;
    calls[rule.call_slot] = call->result;
    script_evaluate::take_call_result(object, &words, 0, calls[rule.call_slot]);
    *finished = false;
    return 0;
  };
  // A user function's call as the call rule makes it: the slots filled from
  // the arguments (texts passed where they lie), the function run,
  // and its result kept.
  auto run_user_call = [&](size_t i, const sl_bound_rule_s& rule, bool* finished) -> int {
    if (rule.builtin) return run_builtin_call(i, rule, finished);
    *finished = true;
    const int argument_count = rule.argument_count;
    const sl_bound_operand_s* bound = form.arguments.data() + rule.first_argument;
    // The record of this level of calls, as the call rule takes it: a
    // recursion's first calls come through here at every level, and a
    // record on the stack held 3 KB there besides the one the level keeps.
    // It comes with its header and slots clear (those the call fills: a
    // user function reads none past the end mark).
    sl_call_records::lease held(object.execute.call_records, argument_count, false);
    sl_function_s& callee = *held.get();
    script_evaluate::prepare_result(&words, &callee.call);
    sp_call_s* record = &callee.call;
    for (int a = 0; a < argument_count; ++a) {
      const sl_bound_operand_s& operand = bound[a];
      sp_parameter_s& slot = record->parameter[a];
      if (operand.source == SL_BOUND_CALL_RESULT) {
        // A call made inside the brackets: its result as the call rule
        // passes a rule's value, by its own type (a text where it lies in
        // the working pool); another type is the list's.
        if (!pass_call_result(calls[form.rules[size_t(operand.index)].call_slot], &slot)) return stop(i);
        continue;
      }
      bool read_ok = true;
      bound_result_s element_value{};
      switch (operand.kind) {
        case SL_BOUND_INTEGER:
          slot.type = VP_BASE_INTEGER;
          read_ok = operand.subscripted ? read(operand, false, SL_BOUND_INTEGER, &element_value)
                                        : read_integer(operand, &slot.integer_value);
          if (operand.subscripted) slot.integer_value = element_value.integer;
          break;
        case SL_BOUND_FLOAT:
          slot.type = VP_BASE_FLOAT;
          read_ok = operand.subscripted ? read(operand, false, SL_BOUND_FLOAT, &element_value)
                                        : read_float(operand, &slot.float_value);
          if (operand.subscripted) slot.float_value = element_value.real;
          break;
        case SL_BOUND_TEXT: {
          slot.type = VP_BASE_ASTRING;
          std::string_view text;
          read_ok = operand.subscripted ? read_text_element(operand, &text) : read_text(operand, &text);
          if (!read_ok) break;
          // Passed where it lies (a variable's pool, the form's literals or
          // its joined texts), cut at a NUL as a copy into the working pool
          // would be read: nothing moves it before the parameters are bound.
          slot.direct_text = text.data() != nullptr ? text.data() : "";
          slot.string_length = static_cast<int32_t>(text.size());
          break;
        }
        case SL_BOUND_HANDLE: {
          slot.type = VP_BASE_HANDLE;
          vp_entry_s* entry = nullptr;
          read_ok = pool_of(operand, &entry) != nullptr && handle_of(entry, &slot.handle_value);
          break;
        }
        case SL_BOUND_ARRAY: read_ok = false; break;  // a built-in's alone
      }
      if (!read_ok) return stop(i);
      if (operand.source == SL_BOUND_GLOBAL || operand.source == SL_BOUND_LOCAL) {
        slot.pool = operand.source == SL_BOUND_GLOBAL ? globals : locals;
        slot.variable_index = operand.index;
        slot.kind = SP_KIND_VARIABLE;
        if (operand.subscripted) pass_element(operand, &slot);
      }
    }
    const int index = static_cast<int>(rule.code);
    const int slot = rule.call_slot;
    ++calls_made;
    const int result = script_evaluate::call_user_function(object, &words, index, &callee);
    if (result < 0) return sl_value_from_control(words, value), result;
    calls[slot] = callee.call.result;
    script_evaluate::take_call_result(object, &words, 0, calls[slot]);
    *finished = false;
    return 0;
  };
  for (size_t i = 0; i < count; ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    const sl_bound_kind as = rule.kind;
    bound_result_s left{}, right{}, result{};
    if (rule.action == SL_BOUND_USER_CALL) {
      bool finished = false;
      const int outcome = run_user_call(i, rule, &finished);
      if (finished) return outcome;
      continue;
    }
    if (rule.call_store) {
      // The store of a user function's result, converted as the list's
      // assignment converts it.
      // Other types than the one it is stored as (or a float for an
      // integer) are the list's to convert or refuse.
      const sp_result_s& made = calls[form.rules[size_t(rule.right.index)].call_slot];
      const bool plain = rule.kind == SL_BOUND_HANDLE ? made.result_type == VP_BASE_HANDLE
                         : rule.text ? made.result_type == VP_BASE_ASTRING
                                     : made.result_type == VP_BASE_INTEGER || made.result_type == VP_BASE_FLOAT;
      vp_entry_s* entry = nullptr;
      vp_subscript_s subscript;
      if (!plain || pool_of(rule.left, &entry) == nullptr ||
          (rule.left.subscripted && !element(rule.left, true, &subscript)))
        return stop(i);
      const int outcome = store_call_result(rule, made, &words, rule.left.subscripted ? &subscript : &none);
      sl_value_from_control(words, value);
      return outcome;
    }
    if (rule.action == SL_BOUND_CALL && calls_made > 0) {
      // After calls made inside its brackets: the words as those calls
      // left them, and what it refuses before its call the list's at its
      // rule, with the calls' results.
      sl_op_control_s before = words;
      before.integer_result = last_integer;
      before.float_result = last_real;
      before.truth = truth;
      before.truncated = words.truncated || truncated;
      const int outcome = run_call(rule, i + 1 < count ? &form.rules[i + 1] : nullptr, before);
      return outcome == HAND_OVER ? stop(i) : outcome;
    }
    if (rule.action == SL_BOUND_CALL) {
      sl_op_control_s before;
      sl_clear_control(&before);
      before.statement = request.statement;
      before.local_pool = request.local_pool;
      before.call_depth = static_cast<int32_t>(request.call_depth);
      before.function_name = request.function_name;
      before.debug_mode[0] = request.debug_mode[0];
      before.debug_mode[1] = request.debug_mode[1];
      before.integer_result = last_integer;
      before.float_result = last_real;
      before.truth = truth;
      before.truncated = truncated;
      return run_call(rule, i + 1 < count ? &form.rules[i + 1] : nullptr, before);
    }
    if (rule.text) {
      std::string_view l, r;
      if (!read_text_operand(rule.left, rule.action == SL_BOUND_STORE, &l) || !read_text_operand(rule.right, false, &r))
        return stop(i);
      if (rule.kind == SL_BOUND_TEXT) {
        // A join: the operation list's working-pool copy is taken as it
        // would be fetched, up to its first NUL (a join's value is never
        // the statement's). One longer than a variable holds is the list's
        // to refuse.
        if (l.size() + r.size() > size_t(VP_TEXT_MAX_LENGTH)) return stop(i);
        if (!built_on_heap([&] {
              joined.take(count);
              std::string& made = joined[i];
              made.reserve(l.size() + r.size());
              made.assign(l);
              made.append(r);
            }))
          return stop(i);
        results[i] = result;
        continue;
      }
      if (rule.action == SL_BOUND_STORE && rule.op != sl_op::ASSIGN) [[unlikely]] {
        // "s += t": the join stored, and the statement's value the joined
        // text in the working pool (put there first, so that a failure
        // leaves the store to the list), as the string rule leaves it.
        if (form.user_calls > 0) return stop(i);
        const size_t joined_length = l.size() + r.size();
        // (The joined text is the statement's text value only as its last
        // rule's, and read as a text only by a return or a switch: any
        // other statement takes its number and truth.)
        const bool text_read = i + 1 != count || object.execute_keyword_of(request.statement) == SL_KEYWORD_RETURN ||
                               object.execute_keyword_of(request.statement) == SL_KEYWORD_SWITCH;
        const int appended = append_onto(rule.left, l, r, text_read, &result.integer, &text_value.position);
        if (appended < 0) return stop(i);
        if (appended == 0) {
          std::string stored;
          if (!built_on_heap([&] {
                stored.reserve(l.size() + r.size());
                stored.assign(l);
                stored.append(r);
              }))
            return stop(i);
          if (object.working_pool()->put_string(stored.c_str(), stored.empty() ? 1 : static_cast<int>(stored.size()),
                                                &text_value.position) < 0 ||
              !store_text(rule.left, stored))
            return stop(i);
          result.integer = text_as_integer(stored);
        }
        if (appended == 0 || text_read) {
          text_value.rule = static_cast<int32_t>(i);
          text_value.length = static_cast<int32_t>(joined_length);
        }
      } else if (rule.action == SL_BOUND_STORE) {
        // A copy: storing may move the text it was read from. An earlier
        // join's text is the form's own.
        const bool own = rule.right.source == SL_BOUND_RESULT;
        std::string copy;
        if (!own && !built_on_heap([&] { copy.assign(r); })) return stop(i);
        const std::string& stored = own ? joined[size_t(rule.right.index)] : copy;
        if (own && stored.size() != r.size()) return stop(i);
        if (!store_text(rule.left, stored)) return stop(i);
        result.integer = text_as_integer(stored);
      } else {
        result.integer = sl_bound_integer::text_comparison(rule.op, l, r);
      }
      last_integer = result.integer;
      truth = result.integer != 0;
      if (form.user_calls > 0) script_evaluate::integer_result(&words, 0, result.integer);
      results[i] = result;
      continue;
    }
    // The left side of an assignment is fetched as its target.
    if (rule.has_left && !read(rule.left, rule.action == SL_BOUND_STORE, as, &left)) return stop(i);
    if (!read(rule.right, false, as, &right)) return stop(i);
    int error = 0;
    if (as == SL_BOUND_INTEGER) {
      switch (rule.action) {
        case SL_BOUND_CALL:
        case SL_BOUND_USER_CALL: break;  // made above
        case SL_BOUND_SINGLE: result.integer = right.integer; break;
        case SL_BOUND_INCREMENT: {
          bound_result_s now{script_evaluate::increment_of(right.integer, rule.op == sl_op::INCREMENT), 0.0};
          if (!store(rule.right, false, as, now)) return stop(i);
          result.integer = rule.prefix ? now.integer : right.integer;
          break;
        }
        case SL_BOUND_COMPUTE:
          if (rule.op == sl_op::NOT)
            result.integer = right.integer == 0;
          else if (rule.op == sl_op::COMPLEMENT)
            result.integer = ~right.integer;
          else if (!script_evaluate::integer_operation(rule.op, left.integer, right.integer, rule.logical_shift,
                                                       &result.integer, &error) ||
                   error < 0)
            return stop(i);
          break;
        case SL_BOUND_STORE:
          if (rule.op == sl_op::ASSIGN)
            result.integer = right.integer;
          else if (!script_evaluate::integer_operation(rule.op, left.integer, right.integer, rule.logical_shift,
                                                       &result.integer, &error) ||
                   error < 0)
            return stop(i);
          if (!store(rule.left, true, as, result)) return stop(i);
          break;
      }
      last_integer = result.integer;
      truth = result.integer != 0;
      if (form.user_calls > 0) script_evaluate::integer_result(&words, 0, result.integer);
    } else {
      switch (rule.action) {
        case SL_BOUND_CALL:
        case SL_BOUND_USER_CALL: break;  // made above
        case SL_BOUND_SINGLE: result.real = right.real; break;
        case SL_BOUND_INCREMENT: {
          bound_result_s now{0, rule.op == sl_op::INCREMENT ? right.real + 1.0 : right.real - 1.0};
          if (!store(rule.right, false, as, now)) return stop(i);
          result.real = rule.prefix ? now.real : right.real;
          break;
        }
        case SL_BOUND_COMPUTE:
          // A float's one-operand "+" and "-" take 0 as their left side.
          if (rule.op == sl_op::NOT)
            result.real = !script_evaluate::truthy(right.real);
          else if (!script_evaluate::float_operation(rule.op, rule.has_left ? left.real : 0.0, right.real,
                                                     &result.real, &error) ||
                   error < 0)
            return stop(i);
          break;
        case SL_BOUND_STORE:
          if (rule.op == sl_op::ASSIGN)
            result.real = right.real;
          else if (!script_evaluate::float_operation(rule.op, left.real, right.real, &result.real, &error) ||
                   error < 0)
            return stop(i);
          if (!store(rule.left, true, as, result)) return stop(i);
          break;
      }
      last_real = result.real;
      truth = script_evaluate::truthy(result.real);
      if (form.user_calls > 0) script_evaluate::float_result(&words, 0, result.real);
    }
    results[i] = result;
  }
  const sl_bound_kind last = form.rules[count - 1].kind;
  if (form.user_calls > 0) {
    words.truncated = words.truncated || truncated;
    sl_value_from_control(words, value);
    if (last == SL_BOUND_TEXT) {
      // A joined value, as below; the calls made leave no way back.
      const std::string& made = joined[count - 1];
      int offset = 0;
      if (object.working_pool()->put_string(made.c_str(), made.empty() ? 1 : static_cast<int>(made.size()), &offset) <
          0)
        return script_evaluate::working_pool_error(object, &words);
      value->type = VP_BASE_ASTRING;
      value->string_position = offset;
      value->string_length = static_cast<int32_t>(made.size());
      value->truth = offset != 0;
    }
    return 0;
  }

  *value = sl_statement_value_s{};
  if (last == SL_BOUND_TEXT) {
    // A joined value goes into the working pool as the join rule puts it
    // (an empty text as its terminator); the truth word is its position's.
    const std::string& made = joined[count - 1];
    int offset = 0;
    if (object.working_pool()->put_string(made.c_str(), made.empty() ? 1 : static_cast<int>(made.size()), &offset) < 0)
      return HAND_OVER;
    value->type = VP_BASE_ASTRING;
    value->string_position = offset;
    value->string_length = static_cast<int32_t>(made.size());
    truth = offset != 0;
  } else if (text_value.rule >= 0 && size_t(text_value.rule) + 1 == count) {
    value->type = VP_BASE_ASTRING;
    value->string_position = text_value.position;
    value->string_length = text_value.length;
  } else {
    value->type = last == SL_BOUND_INTEGER ? VP_BASE_INTEGER : VP_BASE_FLOAT;
  }
  value->integer = last_integer;
  value->real = last_real;
  value->truth = truth;
  value->truncated = truncated;
  value->debug_mode[0] = request.debug_mode[0];
  value->debug_mode[1] = request.debug_mode[1];
  return 0;
}
