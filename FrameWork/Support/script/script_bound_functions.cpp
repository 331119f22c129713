// Function bodies as the register compiler reads them: a called function's
// body is made at its first call into one step per statement, its if,
// elseif and else chains resolved to the statements each way goes on at;
// and the count of a function's calls the executor runs, at which its
// register code is made.
#include <utility>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_frames.h"

namespace {

bool is_else(script& object, int statement) {
  const uint32_t keyword = object.execute_keyword_of(statement);
  return keyword == SL_KEYWORD_ELSE || keyword == SL_KEYWORD_ELSEIF;
}

// The body's statements that have run but whose forms are not found yet
// and that are being evaluated now, further out on the executor's stack: a
// recursion's first calls, which bind them only as they return. None when
// one of them is a loop's (its test or a for loop's part), whose code such
// a recursion runs better with the loop handed over.
std::vector<sl_form_wait_s> running_unbound(const script& object, const sl_bound_program_s& program,
                                            const sl_function_unit_s& body) {
  std::vector<sl_form_wait_s> found;
  for (const int32_t statement : object.execute.evaluating) {
    if (statement < body.body_first || statement >= body.body_end) continue;
    bool seen = false;
    for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
      const sl_bound_form_s* slot = program.form_slot(statement, k);
      seen = seen || (slot != nullptr && slot->state == sl_bound_form_s::SEEN);
    }
    if (!seen) continue;
    const uint32_t keyword = program.plans[size_t(statement)].keyword;
    if (keyword == SL_KEYWORD_WHILE || keyword == SL_KEYWORD_FOR || keyword == SL_KEYWORD_DO) return {};
    bool listed = false;
    for (const sl_form_wait_s& wait : found) listed = listed || wait.statement == statement;
    if (!listed) found.push_back(sl_form_wait_s{statement, sl_form_wait_s::FORM});
  }
  return found;
}

}  // namespace

// The steps of a body, or FUNCTION_NONE for a body that is not one.
// A body is compiled once: what it holds does not change while the program
// stands (its statements' forms are found as they are first run).
int32_t sl_bound::compile_function(script& object, int first_statement) {
  const sl_statement_plan_s* declaration = plan_of(object, first_statement);
  const sl_statement_s* entry = object.program.epm.at(first_statement);
  if (declaration == nullptr || entry == nullptr || (entry->word & SEP_KIND_MASK) != SEP_DECLARATION)
    return sl_statement_plan_s::FUNCTION_NONE;
  const int count = object.program.epm.count();
  sl_function_unit_s unit;
  unit.body_first = first_statement + 1;
  unit.body_end = declaration->closing;
  if (unit.body_end <= unit.body_first || unit.body_end >= count) return sl_statement_plan_s::FUNCTION_NONE;
  return compile_steps(object, std::move(unit));
}

int32_t sl_bound::compile_top_level(script& object, int first_statement) {
  const int count = object.program.epm.count();
  const int first_function = object.execute.first_function;
  if (first_statement < 0 || first_statement >= count || plan_of(object, first_statement) == nullptr)
    return sl_statement_plan_s::FUNCTION_NONE;
  sl_function_unit_s unit;
  unit.body_first = first_statement;
  unit.top_level = true;
  // The executor ends top-level code at the first function's declaration.
  unit.body_end = first_function > first_statement ? first_function : count;
  // Its variables are globals: the code is made for an empty frame.
  sl_statement_plan_s& plan = object.execute.bound->plans[size_t(first_statement)];
  plan.images_made().local_entries.clear();
  plan.parameter_count = 0;
  plan.locals_ready = true;
  return compile_steps(object, std::move(unit));
}

int32_t sl_bound::compile_steps(script& object, sl_function_unit_s unit) {
  const int count = object.program.epm.count();
  for (int statement = unit.body_first; statement < unit.body_end; ++statement) {
    sl_function_step_s step;
    const uint32_t word = object.program.epm.at(statement)->word;
    const uint32_t kind = word & SEP_KIND_MASK;
    if (kind == 0 || (word & SEP_SKIP_MASK)) {
      unit.steps.push_back(step);
      continue;
    }
    if (kind == SEP_DECLARATION) {
      step.kind = SL_FUNCTION_DECLARATION;
      unit.plain_steps = false;
      unit.steps.push_back(step);
      continue;
    }
    const sl_statement_plan_s* plan = plan_of(object, statement);
    if (plan == nullptr) return sl_statement_plan_s::FUNCTION_NONE;
    if (plan->kind == KIND_UNKNOWN) {
      plan_statement_kind(object, statement);
      plan = plan_of(object, statement);
    }
    // The next statements as the executor finds them; the look-ups may
    // move the plans, so each is read before them.
    const uint8_t what = plan->kind;
    const uint32_t keyword = plan->keyword;
    const int32_t closing = plan->closing;
    const bool test = (what == KIND_TEST && keyword == SL_KEYWORD_IF) ||
                      (what == KIND_KEYWORD && keyword == SL_KEYWORD_ELSEIF && (word & SEP_OPEN_BLOCK) &&
                       (word & SEP_KIND_MASK) == SEP_CONDITION);
    step.kind = SL_FUNCTION_EXECUTOR;
    if (test && closing > statement && closing < unit.body_end) {
      find_false_way(object, statement);
      const sl_statement_plan_s& tested = object.execute.bound->plans[size_t(statement)];
      if (tested.false_way != sl_statement_plan_s::FALSE_GENERAL) {
        step.closing = closing;
        step.next = tested.if_false_next;
        step.next_elseif = tested.false_way == sl_statement_plan_s::FALSE_ELSEIF;
        step.else_closing = tested.false_way == sl_statement_plan_s::FALSE_ELSE ? tested.false_else_closing : -1;
        const bool plain = keyword == SL_KEYWORD_IF && !is_else(object, step.next);
        step.kind = plain ? SL_FUNCTION_IF : keyword == SL_KEYWORD_IF ? SL_FUNCTION_CHAIN_IF : SL_FUNCTION_ELSEIF;
      }
    } else if (what == KIND_IF_END) {
      const int after = object.run_skip_else(statement + 1);
      if (after >= 0 && after < count && !is_else(object, after)) {
        step.kind = SL_FUNCTION_IF_END;
        step.next = after;
      } else {
        step.next = chain_end(object, statement);
        if (step.next >= 0 && step.next < count) step.kind = SL_FUNCTION_CHAIN_END;
      }
    } else if (what == KIND_BLOCK_END) {
      step.kind = SL_FUNCTION_BLOCK_END;
      step.next = statement + 1;
    } else if (what == KIND_STATEMENT) {
      step.kind = SL_FUNCTION_STATEMENT;
    } else if (what == KIND_RETURN) {
      step.kind = SL_FUNCTION_RETURN;
    }
    if (step.kind > SL_FUNCTION_RETURN) unit.plain_steps = false;
    unit.steps.push_back(step);
  }
  sl_bound_program_s& program = *object.execute.bound;
  program.functions.push_back(std::move(unit));
  return static_cast<int32_t>(program.functions.size() - 1);
}

void sl_bound::count_call(script& object, const sl_call_state_s& state) {
  sl_bound_program_s* const program = object.execute.bound.get();
  const int first = state.call->first_statement;
  if (program == nullptr || state.call->depth == 0 || state.statement != first + 1 || first < 0 ||
      size_t(first) >= program->plans.size())
    return;
  int32_t unit = program->plans[size_t(first)].function_unit;
  if (unit == sl_statement_plan_s::FUNCTION_UNKNOWN) {
    unit = compile_function(object, first);
    object.execute.bound->plans[size_t(first)].function_unit = unit;
  }
  if (unit < 0 || !machine_open(object, state)) return;
  count_function_call(object, first, unit, state.function_entry);
}

void sl_bound::count_function_call(script& object, int first, int32_t unit, int entry) {
  // The register code is made once the body's forms are found, for the
  // calls after this one: first tried once every statement that has run
  // once has run twice, and again, when that try lacked the forms of
  // statements not run yet, at the call after the last of them is found (a
  // recursive function's statements are bound as its first calls return).
  // From the 64th call (and at each power of two after it) a statement
  // still not run twice is left to the executor, where it is reached; but
  // not while a recursion more than 64 calls deep on its first calls still
  // runs one further out: code made then would hand that statement over at
  // every call for good (and the others its first descent ran once only,
  // its deepest call's return among them), so the tries start again,
  // waiting for the statements running, whose forms are found as the
  // recursion returns. When what an earlier try waited for is still
  // missing, the code is made all the same, but its hand-overs of
  // statements not yet run twice are made again once taken, as early
  // code's are (a tree walker is inside itself whenever its next branch is
  // first taken).
  // Before that, at the 8th call, a body with statements not yet run twice
  // (a rare branch) is made with a hand-over at each, the code made again
  // (up to sixteen times) once one of them is taken: such a function then
  // costs its first calls on the executor, not 64 of them. (Not while a
  // recursion on its first calls still runs the body further out, whose
  // statements bind as it returns: then at the first call after it has
  // returned, before the 64th. A recursive function's 8th call mostly lies
  // inside its first descent, and code made at the 64th would hand over
  // for good a branch its calls had run once only by then.)
  sl_statement_plan_s& plan = object.execute.bound->plans[size_t(first)];
  if (plan.register_function != sl_statement_plan_s::FUNCTION_UNKNOWN) return;
  const uint32_t calls = ++plan.register_calls;
  const bool last_tries = calls >= 64;
  constexpr uint32_t EARLY_TRY = 8;
  sl_function_unit_s& early = object.execute.bound->functions[size_t(unit)];
  const bool early_due = calls == EARLY_TRY || (early.early_try_waits && calls > EARLY_TRY && !last_tries);
  if (calls <= EARLY_TRY || last_tries) early.early_try_waits = false;
  if (early_due && plan.machine_remakes < sl_statement_plan_s::MOST_MACHINE_REMAKES &&
      (!early.waits.empty() || forms_pending(*object.execute.bound, early.body_first, early.body_end)) &&
      [&] {
        early.early_try_waits = !running_unbound(object, *object.execute.bound, early).empty();
        return !early.early_try_waits;
      }()) {
    object.execute.bound->functions[size_t(unit)].early_try = true;
    const int32_t made = compile_registers(object, first, unit, entry, true);
    sl_bound_program_s& program = *object.execute.bound;
    program.functions[size_t(unit)].early_try = false;
    // (Code it cannot make so, a recursion's that may hand over say, is
    // left to the later tries.)
    if (made >= 0) {
      sl_statement_plan_s& made_plan = program.plans[size_t(first)];
      made_plan.register_function = made;
      ++made_plan.machine_remakes;
      return;
    }
  }
  sl_statement_plan_s& counted = object.execute.bound->plans[size_t(first)];
  sl_function_unit_s& body = object.execute.bound->functions[size_t(unit)];
  const bool due = last_tries           ? (calls & (calls - 1)) == 0
                   : body.waits.empty() ? calls >= 2 && !forms_pending(*object.execute.bound, body.body_first, body.body_end)
                                        : waited_forms_found(*object.execute.bound, body, first);
  if (!due) return;
  // (Once: the tries do not start again while what an earlier start
  // waited for is still missing, a statement whose form is never found
  // where the wait looks, say.)
  if (last_tries && body.waits_found >= body.waits.size()) {
    std::vector<sl_form_wait_s> running = running_unbound(object, *object.execute.bound, body);
    if (!running.empty()) {
      body.waits = std::move(running);
      body.waits_found = 0;
      counted.register_calls = 0;
      return;
    }
  }
  const int32_t made = compile_registers(object, first, unit, entry, last_tries);
  if (made == sl_statement_plan_s::FUNCTION_UNKNOWN) return;
  sl_bound_program_s& program = *object.execute.bound;
  program.plans[size_t(first)].register_function = made;
  // (Code made while a recursion still runs the body further out is made
  // again once one of its hand-overs is taken, as early code is: it counts
  // as a remake.)
  if (made < 0) return;
  for (const sl_register_instruction_s& step : program.register_functions[size_t(made)].code)
    if (step.op == SL_REGISTER_HAND_OVER && step.unary) {
      uint8_t& remakes = program.plans[size_t(first)].machine_remakes;
      if (remakes < sl_statement_plan_s::MOST_MACHINE_REMAKES) ++remakes;
      break;
    }
}
