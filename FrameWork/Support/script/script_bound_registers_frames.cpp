// Calls on the register machine: the call rule's entry into a function's
// register code (call_registers), with the frame its entry makes for code
// that keeps one; a running call's loop entered on the machine in the
// call's own frame (run_machine_loop); a statement run through its form in
// that frame (run_form); a return whose value a form made; and the hand-over
// of the rest of a call to the executor with the frame and state it would
// have had there (hand_registers_over).
#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/script_bound_numbers.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/variable_pool.h"

using sl_machine::call_words;
using sl_machine::failed_at;
using sl_machine::fit_int;
using sl_machine::read_planned_text;
using sl_machine::HANDED;
using sl_machine::MOST_REGISTERS;
using sl_machine::NOT_TAKEN;
using sl_machine::returned;

int sl_machine::deferred_frame::take() {
  // All or nothing: a frame whose making or binding fails gives its pool
  // back and still holds its texts, so that whoever reads it next (the
  // executor after a hand-over) takes it afresh and meets the error,
  // never a frame with some of its parameters missing.
  const int result = make_frame(*owner_, *this, *code_);
  if (result < 0) [[unlikely]] {
    give_back_unmade();
    return result;
  }
  // The parameters bound as the entry binds them, then the texts stored
  // since as a join's store stores them (a plain string local's store
  // is never cut).
  for (uint64_t held = texts_; held != 0; held &= held - 1) {
    const int p = __builtin_ctzll(held);
    const int stored = ((stored_ >> p) & 1) != 0
                           ? pool->store_string(p, pool->get_record(p), text_[p].at, text_[p].length)
                           : pool->bind_text(p, text_[p].at, text_[p].length);
    if (stored < 0) [[unlikely]] {
      give_back_unmade();
      return stored;
    }
  }
  texts_ = stored_ = 0;
  moves_ = 0;
  return 0;
}

bool sl_machine::deferred_frame::append_held(int p, std::string_view appended) {
  const size_t kept = size_t(read_[p]);
  const size_t length = kept + appended.size();
  if (length >= ROOM) return false;
  // (Another local's text lies there still.)
  for (uint64_t held = texts_ & ~(uint64_t(1) << p); held != 0; held &= held - 1)
    if (text_[__builtin_ctzll(held)].at == room_) return false;
  if (text_[p].at != room_ && kept != 0) std::memcpy(room_, text_[p].at, kept);
  if (!appended.empty()) std::memcpy(room_ + kept, appended.data(), appended.size());
  room_[length] = 0;
  texts_ |= uint64_t(1) << p;
  stored_ |= uint64_t(1) << p;
  text_[p] = sl_text_argument_s{room_, static_cast<int32_t>(length), false, false, false};
  read_[p] = static_cast<int32_t>(kept + (appended.empty() ? 0 : strnlen(appended.data(), appended.size())));
  return true;
}

bool sl_machine::deferred_frame::hold_copy(int p, std::string_view text) {
  if (p < 0 || p >= MOST_TEXTS || text.size() >= ROOM) return false;
  // (Never a text of the room itself, nor over another local's text there.)
  if (text.data() >= room_ && text.data() < room_ + ROOM) return false;
  for (uint64_t held = texts_ & ~(uint64_t(1) << p); held != 0; held &= held - 1)
    if (text_[__builtin_ctzll(held)].at == room_) return false;
  if (!text.empty()) std::memcpy(room_, text.data(), text.size());
  room_[text.size()] = 0;
  texts_ |= uint64_t(1) << p;
  stored_ |= uint64_t(1) << p;
  text_[p] = sl_text_argument_s{room_, static_cast<int32_t>(text.size()), false, false, false};
  read_[p] = static_cast<int32_t>(strnlen(room_, text.size()));
  return true;
}

bool sl_machine::deferred_frame::hold_same(int p, int t) {
  if (p < 0 || p >= MOST_TEXTS || t < 0 || t >= MOST_TEXTS || ((texts_ >> t) & 1) == 0) return false;
  bool global, working;
  where_held(t, &global, &working);
  const sl_text_argument_s held = text_[t];
  const int32_t read = read_[t];
  if (global || working || held.at == nullptr || (read > 0 && static_cast<unsigned char>(held.at[0]) <= '9'))
    return false;
  texts_ |= uint64_t(1) << p;
  stored_ |= uint64_t(1) << p;
  text_[p] = sl_text_argument_s{held.at, read, false, true, false};
  read_[p] = read;
  return true;
}

// Where held text p lies: as it was given, or, once the frame's slots are
// known, as its slot has it; a text held for a store lies in the code or the
// frame's own storage, which nothing moves, so it is taken as given.
inline void sl_machine::deferred_frame::where_held(int p, bool* global, bool* working) const {
  if (slots_ == nullptr || ((stored_ >> p) & 1) != 0) {
    *global = text_[p].global;
    *working = text_[p].working;
    return;
  }
  *working = slots_[p].direct_text == nullptr;
  *global = slots_[p].pool == owner_->global_pool();
}

void sl_machine::deferred_frame::find_moves() const {
  uint8_t moves = 0;
  // (A text of the code held for a store never moves.)
  for (uint64_t held = texts_ & ~stored_; held != 0; held &= held - 1) {
    bool global, working;
    where_held(__builtin_ctzll(held), &global, &working);
    if (global) moves |= MOVES_WITH_GLOBALS;
    if (working) moves |= MOVES_WITH_WORKING;
  }
  moves_ = static_cast<uint8_t>((moves_ & ~MOVES_UNKNOWN) | moves);
}

bool sl_machine::deferred_frame::held_text(int p, sl_text_argument_s* out) const {
  std::string_view text;
  if (!text_of(p, &text)) return false;
  bool global = false, working = false;
  // (A local still empty holds no text: it lies nowhere a store moves.)
  if (((texts_ >> p) & 1) != 0) where_held(p, &global, &working);
  *out = sl_text_argument_s{text.data(), static_cast<int32_t>(text.size()), global, true, working};
  return true;
}

bool sl_machine::deferred_frame::given_by_slot(int p) const {
  bool global, working;
  where_held(p, &global, &working);
  return !working;
}

namespace {

// Whether each parameter of in_frame (a bit by parameter) is a float.
bool float_parameters(const sl_register_function_s& code, uint64_t in_frame) {
  for (; in_frame != 0; in_frame &= in_frame - 1)
    if (code.natives[size_t(__builtin_ctzll(in_frame))] != static_cast<uint32_t>(VP_TYPE_FLOAT)) return false;
  return true;
}

// Whether a USER_CALL gives argument a as a number read from its operand:
// every argument of a statement of numbers but its texts, an int, or a
// float given to a string function by its bits (real_arguments).
[[gnu::always_inline]] inline bool number_given(const sl_register_instruction_s& at, const sl_bound_operand_s& argument,
                                                int a, bool numbers) {
  return (numbers && argument.kind != SL_BOUND_TEXT) || argument.kind == SL_BOUND_INTEGER ||
         (argument.kind == SL_BOUND_FLOAT && a < 32 && ((at.real_arguments >> a) & 1) != 0);
}

// A text local or parameter that a frame not taken yet can hold.
bool holdable_text(const sl_register_function_s& code, int32_t slot) {
  return slot >= 0 && slot < sl_machine::deferred_frame::MOST_TEXTS && ((code.text_slots >> slot) & 1) != 0;
}

// A FORM_JOIN_CALLS return whose parts and calls' text arguments name no local but the
// text locals a frame not taken yet holds (its ints are the registers').
bool frame_free_join_calls(const sl_register_function_s& code, const sl_register_instruction_s& made) {
  const sl_bound_form_s& form = *made.form;
  auto held = [&](const sl_bound_operand_s& operand) {
    return operand.source != SL_BOUND_LOCAL || operand.kind != SL_BOUND_TEXT || holdable_text(code, operand.index);
  };
  for (const sl_bound_rule_s& rule : form.rules)
    if ((rule.action != SL_BOUND_STORE && !held(rule.left)) || !held(rule.right)) return false;
  for (const sl_bound_operand_s& argument : form.arguments)
    if (!held(argument)) return false;
  return true;
}

}  // namespace

void sl_machine::mark_frame_free_steps(sl_register_function_s& code) {
  using site_s = sl_register_call_site_s;
  const uint64_t parameters = code.parameters >= 64 ? ~uint64_t(0) : (uint64_t(1) << code.parameters) - 1;
  for (sl_register_instruction_s& made : code.code) {
    if (made.op == SL_REGISTER_CALL_LATE) made.op = SL_REGISTER_CALL_LATE_HELD;
    if (made.op == SL_REGISTER_USER_CALL) {
      // Its value into its register or a text into a string global, its
      // arguments read from the registers, the code's texts, the globals
      // or the working pool: nothing of it reads the frame's pool.
      const sl_bound_form_s& form = *made.form;
      const sl_bound_operand_s* const bound = form.arguments.data() + form.rules[size_t(made.site)].first_argument;
      bool free = made.code == 0 || made.left.value == 1 || made.left.value == SL_CALL_INTO_GLOBAL_ELEMENT ||
                  made.left.value == SL_CALL_INTO_NOTHING;
      for (int a = 0; free && a < made.argument_count; ++a)
        free = ((made.builtin_texts() >> a) & 1) != 0 ||
               (made.number_call != sl_register_instruction_s::NOT_NUMBER && bound[a].kind != SL_BOUND_TEXT) ||
               bound[a].kind == SL_BOUND_INTEGER ||
               (bound[a].kind == SL_BOUND_TEXT &&
                (bound[a].source == SL_BOUND_LITERAL || bound[a].source == SL_BOUND_GLOBAL)) ||
               // (A text local the frame holds is given as it is held:
               // run_user_call.)
               (bound[a].kind == SL_BOUND_TEXT && bound[a].source == SL_BOUND_LOCAL && !bound[a].subscripted &&
                holdable_text(code, bound[a].index));
      made.frame_free = free;
      continue;
    }
    if ((made.op != SL_REGISTER_BUILTIN && made.op != SL_REGISTER_BUILTIN_IF) || made.site < 0) continue;
    site_s& site = code.sites[size_t(made.site)];
    // Its value goes on in the registers (a value of another type, or any
    // store but an int's into its register, is the way that takes the
    // frame); no int local is given as the variable but an int one, which
    // a built-in that only reads its texts takes as its value and changes
    // not (FindInString's start), read from its register.
    uint64_t read_ints = 0;
    for (const site_s::argument_s& argument : site.arguments)
      if (argument.source == site_s::INTEGER && argument.local >= 0 && argument.local < code.variables &&
          code.natives[size_t(argument.local)] == static_cast<uint32_t>(VP_TYPE_INT))
        read_ints |= uint64_t(1) << argument.local;
    // (A text compared is read where it lies after the call, the frame
    // taken then only if its other side needs it: compared_site_end.)
    bool free = site.texts_in_place && (made.locals & ~read_ints) == 0 &&
                (site.use == site_s::VALUE || site.use == site_s::STORE_INTEGER || site.use == site_s::COMPARE ||
                 site.use == site_s::RESULT || site.use == site_s::COMPARE_TEXT ||
                 (site.use == site_s::RETURN_VALUE && (site.return_int || code.text_result)));
    for (const site_s::argument_s& argument : site.arguments) {
      if (!free) break;
      if (argument.source == site_s::TEXT_LOCAL)
        free = argument.value.slot < deferred_frame::MOST_TEXTS &&
               (((code.text_slots & parameters) | code.empty_texts) >> argument.value.slot & 1) != 0 &&
               !sl_bound::reads_variable_bytes(site.code);
      else if (argument.source == site_s::WHOLE_ARRAY)
        // (A key's look-up in a global array, made without a call, reads
        // no local: run_key_query.)
        free = site.key_query != site_s::NO_KEY_QUERY && !argument.element.frame;
      else
        free = argument.source == site_s::TEXT_LITERAL ||
               (argument.source == site_s::INTEGER && (argument.local < 0 || ((read_ints >> argument.local) & 1) != 0));
    }
    site.frame_free = free;
  }
}

void sl_bound::mark_held_steps(sl_register_function_s& code) {
  for (sl_register_instruction_s& made : code.code) {
    // A text of the code stored into a text local is held until the frame
    // is taken ("cls = \"odd\";").
    if (made.op == SL_REGISTER_JOIN_STORE && made.left.value == 0 && holdable_text(code, made.left.slot) &&
        made.argument_count == 1 && (made.code & (JOIN_LITERAL_NUL | JOIN_ELEMENT_PARTS | JOIN_VALUE_ONLY | JOIN_INTO_ELEMENT)) == 0 &&
        code.arguments[size_t(made.first_argument)].immediate)
      made.code |= JOIN_HELD;
    // A join over user calls returned that the machine makes itself, whose
    // locals are all such texts or ints of the registers: it reads them
    // where they are.
    if (made.op == SL_REGISTER_FORM_RETURN && (made.code & FORM_JOIN_CALLS) != 0 && frame_free_join_calls(code, made))
      made.code |= FORM_FRAME_FREE;
  }
}

int sl_bound::return_form_value(script& object, const sl_register_function_s& code, sl_function_s* call,
                                uint32_t depth, variable_local* frame, int entry, int statement,
                                const sl_statement_value_s& value, int before) {
  // (The entry the executor's return pops, counted and written for it.)
  if (sl_machine::entry_unwritten(call, depth, frame)) {
    if (const int counted = sl_machine::count_straight_entry(object, depth); counted < 0) return counted;
    object.stack_write_top(call, sl_machine::running_name(object, code, call, depth));
  }
  sl_call_state_s state;
  sl_call_state_start(&state, call);
  state.frame = frame;
  state.function_entry = entry;
  state.return_type = code.return_type > 0 ? code.return_type : 0;
  state.level = 1;
  state.statement = state.previous = statement;
  state.value = value;
  state.pool_mark = before;
  if (value.debug_changed || value.truncated) object.execute_after_evaluation(state, -1);
  return object.execute_return(state);
}

// The blocks a hand-over leaves open at its statement, as the executor
// would have them there, and the statement it goes on at.
static void open_blocks_at(sl_call_state_s& state, const sl_register_function_s& code,
                           const sl_register_instruction_s& at) {
  state.level = code.base_level;
  for (int b = 0; b < at.argument_count; ++b) {
    ++state.level;
    state.blocks[state.level] = code.blocks[size_t(at.first_argument + b)];
    // A for loop whose block is open has started.
    if (state.blocks[state.level].keyword == SL_KEYWORD_FOR) sl_for_mark(state, state.blocks[state.level].opener);
  }
  // A check in a for loop's test or increment: the loop has started too.
  if (at.prefix) sl_for_mark(state, at.statement);
  state.statement = at.statement;
}

// The rest of a call in the executor, from a statement boundary: the frame
// its entry would have made, with the parameters' and locals' values, and
// the state the executor leaves there (the blocks open, the last statement
// run, the last value and whether it was a test's, the pool's mark). The
// call goes on in the executor's loop from there, as it would have.
int sl_bound::hand_registers_over(script& object, const sl_register_function_s& code, const int64_t* registers,
                                  uint64_t stored, uint32_t depth, int entry, int calling, sl_function_s* call, bool outer,
                                  const sl_register_instruction_s& at, int previous, const int64_t* tested,
                                  bool opened, int64_t* value, variable_local* kept,
                                  const sl_statement_value_s* full) {
  // (What the executor runs from here may move any array: a caller holding
  // records finds them again, see sl_execute_s::array_moves.)
  ++object.execute.array_moves;
  // A division or remainder by 0 after a call of its statement: the
  // operation's error there (as integer_operation's for any divisor of 0).
  if (at.op == SL_REGISTER_DIVISION_FAILED) [[unlikely]]
    return failed_at(object, at.statement, sl_eval::DIVIDE_BY_ZERO);
  if (code.in_place && outer) {
    // Back to the executor in the running call's own frame and state: the
    // locals stored written into the frame, the blocks open at the
    // statement (the for loops among them started, no other), and the last
    // value as the executor leaves it. Nothing run yet leaves the state
    // as it was.
    sl_call_state_s& state = *object.execute.machine_state;
    variable_pool* const locals = state.frame->pool;
    for (int p = 0; p < code.variables; ++p) {
      if ((stored & (uint64_t(1) << p)) == 0) continue;
      // (A float held in its register, as a float store stores it.)
      double real = 0.0;
      if (code.real_register(p)) std::memcpy(&real, &registers[p], sizeof real);
      const int result =
          code.real_register(p) ? locals->set_value(p, nullptr, real) : locals->store_integer(p, registers[p]);
      if (result < 0) return result;
    }
    state.for_count = 0;
    open_blocks_at(state, code, at);
    if (previous >= 0) state.previous = previous;
    state.elseif_allowed = at.code == 0 && object.execute_keyword_of(at.statement) == SL_KEYWORD_ELSEIF;
    state.call_debug[0] = state.call_debug[1] = 0;
    if (tested != nullptr) {
      if (full != nullptr) {
        state.value = *full;
      } else {
        state.value = sl_statement_value_s{};
        state.value.type = VP_BASE_INTEGER;
        state.value.integer = *tested;
        state.value.truth = *tested != 0;
      }
      state.block_opened = opened;
      state.pool_mark = object.working_pool()->get_pool_size();
    }
    return HANDED;
  }
  // A call made from register code gets the record a call rule makes.
  sl_function_s inner;
  sl_function_s* record = call;
  if (!outer) {
    record = &inner;
    inner.depth = depth;
    inner.first_statement = code.first_statement;
    inner.calling_statement = calling;
    const vp_entry_s* function = object.globals->get_record(entry);
    inner.name[0] = 0;
    if (function != nullptr) std::memcpy(inner.name, function->name, sizeof inner.name);
    inner.name[sizeof inner.name - 1] = 0;
    inner.debug_mode[0] = inner.debug_mode[1] = 0;
    inner.debug_flags = 0;
    inner.literal_wanted = 0;
    std::memset(&inner.call.result, 0, sizeof inner.call.result);
    inner.call.result.statement = calling;
    inner.call.result.call_depth = static_cast<int32_t>(depth);
    inner.call.parameter[0].type = SP_TYPE_END;
    // (Code whose call stack entry is counted alone writes the executor's.)
    if (sl_machine::entry_unwritten(call, depth, kept)) object.stack_write_top(&inner, inner.name);
  }
  sl_call_state_s state;
  sl_call_state_start(&state, record);
  // The code's own frame, which holds its texts, or one made now.
  variable_local made;
  variable_local* frame = kept;
  int result = 0;
  if (frame == nullptr) {
    // (The script's forms may have been dropped during a call: the code's
    // own hold its image.)
    result = sl_machine::make_frame(object, made, code);
    if (result < 0) return result;
    frame = &made;
  }
  state.frame = frame;
  // A local the body has not stored yet keeps the image's empty entry; the
  // frame's texts, handles and other locals it keeps are its own (their
  // registers hold nothing).
  // (A parameter a form wrote into the frame is there unless stored since.)
  for (int p = 0; p < code.variables; ++p) {
    const bool changed = (stored & (uint64_t(1) << p)) != 0;
    if ((!changed && (p >= code.parameters || ((stored >> 32) & (uint64_t(1) << p)) != 0)) ||
        (((code.text_slots | code.frame_slots) >> p) & 1) != 0)
      continue;
    if (code.real_register(p)) {
      // A float held in its register, stored as a float store stores it.
      double real = 0.0;
      std::memcpy(&real, &registers[p], sizeof real);
      result = frame->pool->set_value(p, nullptr, real);
      if (result < 0) return result;
      continue;
    }
    result = frame->pool->store_integer(p, registers[p]);
    if (result < 0) return result;
  }
  state.function_entry = entry;
  state.return_type = code.return_type > 0 ? code.return_type : 0;
  open_blocks_at(state, code, at);
  state.previous = previous;
  // An elseif is reached from its chain's false test alone.
  state.elseif_allowed = at.code == 0 && object.execute_keyword_of(at.statement) == SL_KEYWORD_ELSEIF;
  if (tested != nullptr) {
    // As the executor leaves the state after an if test or an expression statement.
    if (full != nullptr) {
      state.value = *full;
    } else {
      state.value.type = VP_BASE_INTEGER;
      state.value.integer = *tested;
      state.value.truth = *tested != 0;
    }
    state.block_opened = opened;
    state.pool_mark = object.working_pool()->get_pool_size();
  }
  {
    sl_handed_over_s handed(object.execute, true);
    result = object.execute_loop(state);
  }
  if (result < 0 || outer) return result < 0 ? result : HANDED;
  if (code.text_result) {
    // A string function's code called straight (a held text call's): its
    // text, where the executor's return left it, into the caller's record,
    // as a return the executor makes through a form leaves it there.
    constexpr size_t CONTEXT = offsetof(sp_result_s, result_type_fixed);
    std::memcpy(reinterpret_cast<char*>(&call->call.result) + CONTEXT,
                reinterpret_cast<const char*>(&record->call.result) + CONTEXT, sizeof(sp_result_s) - CONTEXT);
    return HANDED;
  }
  // (A float function's float by its bits, for the caller of numbers.)
  const sp_result_s& block = record->call.result;
  if (code.return_type == VP_TYPE_FLOAT && block.result_type == VP_BASE_FLOAT)
    std::memcpy(value, &block.float_result, sizeof *value);
  else
    *value = block.integer_result;
  // (A function of a type whose body ran into its closing brace hands back
  // no value, which the caller is told of.)
  return !code.void_result && block.result_type == 0 ? REGISTER_CALL_NO_VALUE : 0;
}

int32_t sl_bound::straight_call_no_value(script& object, const sl_register_function_s& code,
                                         const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                         variable_local* frame, uint32_t depth, sl_function_s* call, int* result) {
  // The call's words and its result block as the lean way makes them for
  // its callee's record, which the executor left without a value. Code
  // that keeps no frame gets one for the operation list, as a hand-over
  // makes it.
  variable_local made_frame;
  if (frame == nullptr) {
    const int made = sl_machine::make_frame(object, made_frame, code);
    if (made < 0) {
      *result = failed_at(object, at.statement, made);
      return -1;
    }
    frame = &made_frame;
  }
  variable_pool* const pool = frame->pool;
  sl_op_control_s words;
  sl_call_words(&words, at.statement, pool, depth, sl_machine::running_name(object, code, call, depth));
  sp_result_s made;
  sl_machine::ready_result(&made, at.statement, words.call_depth, sl_machine::running_name(object, code, call, depth), pool);
  return take_user_call_result(object, code, at, registers, marks, frame, depth, call, words, made,
                               object.working_pool()->get_pool_size(), result);
}

// A statement run through its form, for run_registers: the instruction it
// goes on at, or -1 with the call's outcome in *result.
int32_t sl_bound::run_form(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                           int64_t* registers, uint64_t* marks, int64_t* test, int* previous,
                           sl_statement_value_s* value, variable_local* frame, uint32_t depth, int entry,
                           sl_function_s* call, int* result) {
  // (run_registers gives a user call's statement to run_user_call itself;
  // one given here is passed on.)
  if (at.op == SL_REGISTER_USER_CALL) {
    if (frame->pool == nullptr && (*result = take_frame_for_user_call(object, at, frame)) < 0) {
      *result = failed_at(object, at.statement, *result);
      return -1;
    }
    return run_user_call(object, code, at, registers, marks, frame, depth, call, result);
  }
  if (at.code & FORM_JOIN_CALLS)
    return run_join_over_calls(object, code, at, registers, marks, test, previous, value, frame, depth, entry, call,
                               result);
  using sl_machine::FULL, sl_machine::VALUED, sl_machine::CLOSED;
  uint64_t& marks_ = *marks;
  sl_statement_value_s& value_ = *value;
  // As the executor runs a statement through its form: its int locals
  // into the frame first (those stored, and the parameters), the working
  // pool and the warning after it as the executor's after-steps leave them.
  variable_pool* const pool = frame->pool;
  const sl_bound_form_s& form = *at.form;
  if (const int stored = sl_machine::write_locals(pool, registers, marks, at.locals, code.parameters); stored < 0) {
    *result = failed_at(object, at.statement, stored);
    return -1;
  }
  if (form.builtin_calls) {
    value_ = sl_statement_value_s{};
  } else if ((marks_ & (VALUED | FULL)) == VALUED) {
    value_ = sl_statement_value_s{};
    value_.type = VP_BASE_INTEGER;
    value_.integer = *test;
    value_.truth = *test != 0;
  } else if ((marks_ & VALUED) == 0) {
    value_ = sl_statement_value_s{};
  }
  // (An increment's rules are its loop statement's; its errors the brace's.)
  const int32_t rules_of = at.given.get() != nullptr && at.given.get()->rules_of >= 0 ? at.given.get()->rules_of
                                                                                      : at.statement;
  const sl_evaluate_s request = sl_machine::form_request(rules_of, form, depth, sl_machine::running_name(object, code, call, depth), pool);
  xStringPool* const working = object.working_pool();
  const int before = working->get_pool_size();
  // A plain integer form on the integer path, one that calls nothing on the
  // number path, else its runner; a statement whose form could not be bound
  // on its operation list, as the executor evaluates it (any positive
  // answer of the list is a success there).
  int outcome = RUN_IN_FULL;
  const bool listed = form.state != sl_bound_form_s::BOUND;
  if (listed) {
    value_ = sl_statement_value_s{};
    outcome = std::min(object.execute_evaluate_operations(request, &value_), 0);
  } else if (form.plain_integer) {
    outcome = sl_bound_integer::run_rules(object.globals.get(), pool, form, &value_);
    if (outcome == RUN_IN_FULL) outcome = HAND_OVER;
  } else if (form.user_calls == 0 && !form.builtin_calls) {
    outcome = sl_bound_numbers::run_numbers(object.globals.get(), pool, form, &value_);
  }
  // Else the bound forms' runner, in the frame (taken by run_registers
  // before any such statement).
  if (outcome == RUN_IN_FULL) outcome = run(object, request, form, &value_);
  if (outcome == HAND_OVER) {
    // Nothing of it done: the executor runs it.
    return at.function;
  }
  *previous = at.statement;
  if (outcome < 0) {
    *result = failed_at(object, at.statement, outcome);
    return -1;
  }
  if (at.op == SL_REGISTER_FORM_RETURN) {
    // (The executor's return is given the frame it would have.)
    int returned_from = frame->pool == nullptr ? sl_machine::deferred_frame::of(frame)->take() : 0;
    if (returned_from >= 0)
      returned_from = return_form_value(object, code, call, depth, frame, entry, at.statement, value_, before);
    *result = returned_from < 0 ? returned_from : HANDED;
    return -1;
  }
  sl_cut_working_pool(working, value_.variables_changed != 0, frame, before);
  // As the executor's after-steps take a debug change the list made.
  if (listed) sl_take_debug_change(value_, call);
  if (value_.truncated && (at.code & FORM_INITIALISER) == 0) object.execute_warn_truncated(at.statement);
  sl_machine::read_locals(pool, registers, marks, at.locals, code.parameters);
  *test = value_.integer;
  const bool tested = at.op == SL_REGISTER_FORM_IF;
  marks_ = tested ? (marks_ & ~CLOSED) | VALUED | FULL : marks_ | CLOSED | VALUED | FULL;
  const bool truth = value_.truth != 0;
  // After a call or a warning the executor goes on when the script was
  // loaded again or what watches each statement was turned on.
  if ((listed || form.user_calls > 0 || form.builtin_calls || value_.truncated) &&
      (object.execute.bound.get() != code.owner || !machine_open(object, *call))) [[unlikely]] {
    return !tested || truth ? at.callee : at.first_argument;
  }
  return !tested || truth ? static_cast<int32_t>(&at - code.code.data()) + 1 : at.target;
}

// The rest of a statement after a user call whose result the code does not
// take (an int function's that is no int, or a text the string variable
// cannot take as it is): the operation list goes on at the rule after the
// call, or the store's own steps store the text, as the form's runners
// leave them. On at the statement's end (its value's register set), or -1
// with the error in *result.
namespace {

// The subscripts of a call's element store (element_store_subscript says
// which they can be), read after the call: 0 or the fetch's error. (Keys
// are found or made in the array's pool, read from the frame's pool when
// a local holds them; object null: a key the fetch would refuse, or one
// the pool cannot make, is refused with 1, for the store's own steps,
// which give its error; no array pool: every key is.)
int call_store_subscript(script* object, variable_pool* globals, variable_pool* frame_pool, variable_pool* array_pool,
                         int32_t variables, const int64_t* registers, const sl_bound_form_s& form,
                         const sl_bound_operand_s& into, vp_subscript_s* element) {
  element->count = 1 + into.more_subscripts;
  element->reserved = 0;
  for (int axis = 0; axis < element->count; ++axis) {
    const sl_bound_value_s& subscript = form.axis_of(into, axis);
    if (subscript.kind == SL_BOUND_TEXT) {
      if (array_pool == nullptr) return 1;
      std::string_view text;
      if (subscript.source == SL_BOUND_LITERAL) {
        text = form.texts[size_t(subscript.index)];
      } else {
        variable_pool* const holder = subscript.source == SL_BOUND_GLOBAL ? globals : frame_pool;
        const vp_entry_s* const entry = holder != nullptr ? holder->get_record(subscript.index) : nullptr;
        if (entry == nullptr || !sl_bound_elements::read_string(holder, entry, &text))
          return sl_eval::SUBSCRIPT_INTEGER;
      }
      char key[VP_KEY_SIZE + 1];
      const int length = script_operand::copy_key(text.empty() ? "" : text.data(), static_cast<int>(text.size()), key);
      if (object == nullptr) {
        if (!script_operand::key_taken_quietly(key, length)) return 1;
        const int made = array_pool->array_key_get_index(into.index, axis, key);
        if (made < 0) return 1;
        element->index[axis] = made;
        continue;
      }
      if (const int made =
              script_operand::key_subscript(*object, array_pool, into.index, axis, key, length, false, element);
          made < 0)
        return made;
      continue;
    }
    int64_t position = 0;
    switch (subscript.source) {
      case SL_BOUND_LITERAL: position = subscript.literal; break;
      case SL_BOUND_LOCAL: position = registers[subscript.index]; break;
      case SL_BOUND_RESULT: position = registers[variables + subscript.index]; break;
      default: {
        const vp_entry_s* entry = globals->get_record(subscript.index);
        if (entry == nullptr) return sl_eval::SUBSCRIPT_OVERFLOW;
        const uint32_t storage = entry->class_word & VP_CLASS_MASK;
        if (storage == VP_CLASS_INTEGER || storage == 0) {
          position = entry->value.integer;
        } else {
          static thread_local vp_subscript_s no_subscript{};
          if (const int read = globals->get_value(subscript.index, &no_subscript, &position); read < 0) return read;
        }
      }
    }
    if (position < 0 || position > 0x7FFFFFFF) return sl_eval::SUBSCRIPT_OVERFLOW;
    element->index[axis] = static_cast<int32_t>(position);
  }
  return 0;
}

}  // namespace

int32_t sl_bound::call_result_taken_over(
    script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
    uint64_t* marks, variable_local* frame, uint32_t depth, sl_function_s* call, const sl_op_control_s& calls_words,
    const sp_result_s* made, int before, int* result) {
  // (The operation list takes over in the frame, taken now when it was not.)
  variable_pool* const pool = sl_machine::frame_pool(frame, result);
  if (pool == nullptr) {
    *result = failed_at(object, at.statement, *result);
    return -1;
  }
  const sl_bound_form_s& form = *at.form;
  const int32_t here = static_cast<int32_t>(&at - code.code.data());
  sl_statement_value_s v{};
  int outcome = 0;
  // (The floats the form names that the registers hold go into the frame
  // and back as its ints do.)
  const bool numbers = at.number_call != sl_register_instruction_s::NOT_NUMBER;
  const uint64_t reals = code.real_slots != 0 ? form_real_locals(form, code.real_slots) : 0;
  // (A text taken by nothing: the list goes on past the call, to no rule.)
  const bool stores = at.code != 0 && at.left.value != SL_CALL_INTO_NOTHING;
  if (!stores || made == nullptr) {
    if ((outcome = sl_machine::write_locals(pool, registers, marks, at.locals, code.parameters)) >= 0 &&
        (outcome = sl_machine::write_real_locals(pool, registers, marks, reals, code.parameters)) >= 0) {
      const sl_evaluate_s request = sl_machine::form_request(at.statement, form, depth, sl_machine::running_name(object, code, call, depth), pool);
      int64_t integers[MOST_REGISTERS] = {};
      for (int k = 0; k < at.site; ++k) integers[k] = registers[code.variables + k];
      // (Without a result, the call is not made yet: the list makes it.)
      if (made != nullptr) integers[at.site] = made->integer_result;
      outcome = resume_after_call(object, request, form, size_t(at.site) + (made != nullptr ? 1 : 0), integers, made,
                                  calls_words, &v, at.text_rules());
    }
  } else {
    sl_op_rule_s taken{};
    sl_op_control_s words;
    call_words(object, at, *made, registers, -1, pool, depth, sl_machine::running_name(object, code, call, depth), &taken, &words);
    const sl_bound_rule_s& store = form.rules[size_t(at.site + 1)];
    vp_subscript_s element{};
    if (at.left.value >= SL_CALL_INTO_GLOBAL_ELEMENT) {
      // The element's subscripts fetched after the call, as the store's
      // fetch reads them: one made negative or too large is its error.
      variable_pool* const array_pool = at.left.value == SL_CALL_INTO_GLOBAL_ELEMENT ? object.globals.get() : pool;
      outcome = call_store_subscript(&object, object.globals.get(), pool, array_pool, code.variables, registers, form,
                                     store.left, &element);
    }
    if (outcome >= 0) {
      variable_pool* const into =
          at.left.value == 1 || at.left.value == SL_CALL_INTO_GLOBAL_ELEMENT ? object.globals.get() : pool;
      outcome = store_call_result(object, into, store, *made, &words,
                                  at.left.value >= SL_CALL_INTO_GLOBAL_ELEMENT ? &element : nullptr);
    }
    sl_value_from_control(words, &v);
  }
  if (outcome < 0) {
    *result = failed_at(object, at.statement, outcome);
    return -1;
  }
  if (!stores || made == nullptr) {
    sl_machine::read_locals(pool, registers, marks, at.locals, code.parameters);
    sl_machine::read_real_locals(pool, registers, marks, reals, code.parameters);
  }
  xStringPool* const working = object.working_pool();
  if (before <= working->get_pool_size()) working->set_last_position_and_truncate(before);
  if (v.truncated || outcome > 0) *marks |= sl_machine::CUT;
  if (numbers) return numbers_taken_over_end(object, code, at, registers, v, result);
  // The statement is done: on at its end, which reads its value (fused
  // with the jump after it or not).
  int32_t end = here + 1;
  while (size_t(end) < code.code.size() && code.code[size_t(end)].op != SL_REGISTER_END_STATEMENT &&
         code.code[size_t(end)].op != SL_REGISTER_END_JUMP && code.code[size_t(end)].op != SL_REGISTER_RETURN)
    ++end;
  if (at.code == 1 || size_t(end) >= code.code.size()) {
    registers[at.result] = v.integer;
    return here + 1;
  }
  const sl_register_instruction_s& last = code.code[size_t(end)];
  // An int function's return of a value that is no int (a call's missing
  // value) fails the return's own check, as the executor's return does.
  if (last.op == SL_REGISTER_RETURN && sl_machine::integer_local(static_cast<uint32_t>(code.return_type)) &&
      v.type != static_cast<uint32_t>(VP_BASE_INTEGER)) {
    *result = failed_at(object, last.statement, sl_execute::RETURN_INTEGER);
    return -1;
  }
  if (!last.right.immediate) registers[last.right.slot] = v.integer;
  return end;
}

// The end of a statement of numbers the operation list finished after a
// call: its END_NUMBERS given the list's value (its int and its float by
// its bits, in the registers that end reads), or a float function's
// RETURN_FLOAT given it when it is a float, the return's own check failing
// when it is not, as the executor's return fails it.
int32_t sl_bound::numbers_taken_over_end(script& object, const sl_register_function_s& code,
                                         const sl_register_instruction_s& at, int64_t* registers,
                                         const sl_statement_value_s& v, int* result) {
  int32_t end = static_cast<int32_t>(&at - code.code.data()) + 1;
  while (size_t(end) < code.code.size() && code.code[size_t(end)].statement == at.statement &&
         code.code[size_t(end)].op != SL_REGISTER_END_NUMBERS && code.code[size_t(end)].op != SL_REGISTER_RETURN_FLOAT &&
         code.code[size_t(end)].op != SL_REGISTER_RETURN)
    ++end;
  // (Code without such an end goes on at the next statement's first step.)
  if (size_t(end) >= code.code.size() || code.code[size_t(end)].statement != at.statement) return end;
  const sl_register_instruction_s& last = code.code[size_t(end)];
  if (last.op == SL_REGISTER_RETURN_FLOAT && v.type != static_cast<uint32_t>(VP_BASE_FLOAT)) {
    *result = sl_machine::failed_at(object, last.statement, sl_execute::RETURN_FLOAT);
    return -1;
  }
  // (An int function's return of numbers: its RETURN given the list's int,
  // the return's own check failing for another type, as the executor's
  // return fails it.)
  if (last.op == SL_REGISTER_RETURN) {
    if (v.type != static_cast<uint32_t>(VP_BASE_INTEGER)) {
      *result = sl_machine::failed_at(object, last.statement, sl_execute::RETURN_INTEGER);
      return -1;
    }
    if (!last.right.immediate) registers[last.right.slot] = v.integer;
    return end;
  }
  int64_t bits = 0;
  std::memcpy(&bits, &v.real, sizeof bits);
  if (!last.left.immediate) registers[last.left.slot] = v.integer;
  if (!last.right.immediate) registers[last.right.slot] = bits;
  return end;
}

const sl_register_function_s* sl_bound::direct_code(script& object, int argument_count, uint64_t text_arguments,
                                                    const vp_entry_s* function, uint32_t call_depth) {
  if (!sl_machine::direct_entry_open(object, call_depth)) return nullptr;
  return direct_code_of(object, argument_count, text_arguments, function);
}

const sl_register_function_s* sl_bound::direct_code_of(script& object, int argument_count, uint64_t text_arguments,
                                                       const vp_entry_s* function, bool int_code,
                                                       uint64_t real_arguments, bool frame_floats) {
  if (function == nullptr || (function->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION) return nullptr;
  const int first = function->value.function.first_statement;
  const sl_bound_program_s* program = object.execute.bound.get();
  if (program == nullptr || first < 0 || size_t(first) >= program->plans.size()) return nullptr;
  const int32_t index = program->plans[size_t(first)].register_function;
  if (index < 0) return nullptr;
  const sl_register_function_s& code = program->register_functions[size_t(index)];
  const uint64_t parameters = (uint64_t(1) << code.parameters) - 1;
  // (With int_code, the code of an int function that keeps no frame too,
  // which a user call's lean way enters as call_registers enters it.)
  const uint64_t in_frame = code.frame_slots & parameters;
  if ((!code.frame && !code.text_result && !int_code) || code.parameters != argument_count ||
      (in_frame != 0 && (!frame_floats || !float_parameters(code, in_frame))) ||
      (code.text_slots & parameters) != text_arguments ||
      ((code.real_slots | in_frame) & parameters) != real_arguments)
    return nullptr;
  return &code;
}


namespace {

// A USER_CALL's text result stored into its string local or global (the
// text up to its first NUL, as the pool reads a returned text), its value
// as a number into the result register and a cut marked: 0, a negative
// error, or 1 (nothing done) when the variable holds another kind, which
// the store's own steps take.
// (Inline: a lean call's literal is stored by it. length: the text's
// length up to its first NUL.)
int store_given_copy(variable_pool* globals, variable_pool* pool, const sl_register_function_s& code,
                     const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks, const char* text,
                     int length);

// A USER_CALL's text stored into its element of a string array where the
// element lies inside the array, its subscripts fetched after the call as
// the store's fetch reads them: as store_text_result answers, 1 leaving a
// subscript refused, an array to grow or another kind to the store's own
// steps. (Given: the text may lie in the storage a store moves.)
int store_element_text(variable_pool* globals, variable_pool* pool, const sl_register_function_s& code,
                       const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks, const char* text,
                       int length, bool given);

// (Given: the text may lie in the storage the store moves, so that only the
// short way, whose loads come before its stores, takes it where it lies.)
template <bool Short, bool Given = false>
[[gnu::always_inline]] inline int store_text_result(variable_pool* globals, variable_pool* pool,
                                                   const sl_register_function_s& code,
                                                   const sl_register_instruction_s& at, int64_t* registers,
                                                   uint64_t* marks, const char* text, int length) {
  if (at.left.value >= SL_CALL_INTO_GLOBAL_ELEMENT) [[unlikely]]
    return store_element_text(globals, pool, code, at, registers, marks, text, length, Given);
  variable_pool* const into = at.left.value != 0 ? globals : pool;
  vp_entry_s* const target = into->get_record(at.left.slot);
  const uint32_t storage = target != nullptr ? target->class_word & VP_CLASS_MASK : 1;
  if (target == nullptr || target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (storage != VP_CLASS_STRING && storage != 0))
    return 1;
  int stored = 1;
  // (Short: a short text that fits the storage the variable holds is
  // written there as store_string writes it, its bytes copied without a
  // call, as most texts functions return are words; any other goes through
  // store_string.)
  vp_string_s& string = target->value.string;
  if (Short && string.offset > 0 && length <= 16 && length < string.allocated) [[likely]] {
    if (char* const into_text = sl_machine::own_block_text(into, string.offset); into_text != nullptr) [[likely]] {
      target->class_word = VP_CLASS_STRING;
      if (length > string.length) vp_count_growth(&string, 1);
      sl_machine::copy_short(into_text, text, size_t(length));
      into_text[length] = 0;
      string.length = length;
      string.nul_free = 1;
      string.number_read = 0;
      stored = 0;
    }
  }
  if constexpr (Given) {
    if (stored != 0) return store_given_copy(globals, pool, code, at, registers, marks, text, length);
  }
  if (stored != 0) stored = into->store_string(at.left.slot, target, text, length, 1);
  if (stored < 0) return stored;
  registers[at.result] = sl_text_as_integer(text);
  if (stored > 0) *marks |= sl_machine::CUT;
  return 0;
}

// A text parameter a callee handed back where this call's argument lies
// (among the globals' texts or the frame's, never the working pool's),
// stored as store_text_result stores it: where it lies when it fits the
// variable's storage, else from a copy, as the store may move the storage
// the text lies in (the variable's own, for `s = same(s, i);`).
[[gnu::noinline]] int store_given_result(variable_pool* globals, variable_pool* pool,
                                         const sl_register_function_s& code, const sl_register_instruction_s& at,
                                         int64_t* registers, uint64_t* marks, const char* text, int length) {
  return store_text_result<true, true>(globals, pool, code, at, registers, marks, text, length);
}

// A given text the short way does not store: from a copy.
[[gnu::noinline]] int store_given_copy(variable_pool* globals, variable_pool* pool, const sl_register_function_s& code,
                                       const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                       const char* text, int length) {
  if (length <= 16) {
    char held[17];
    sl_machine::copy_short(held, text, size_t(length));
    held[length] = 0;
    return store_text_result<true>(globals, pool, code, at, registers, marks, held, length);
  }
  std::string copy;
  try {
    copy.assign(text, size_t(length));
  } catch (const std::bad_alloc&) {
    return sl_eval::WORKING_POOL_MEMORY;
  }
  return store_text_result<true>(globals, pool, code, at, registers, marks, copy.c_str(), length);
}

[[gnu::noinline]] int store_element_text(variable_pool* globals, variable_pool* pool,
                                         const sl_register_function_s& code, const sl_register_instruction_s& at,
                                         int64_t* registers, uint64_t* marks, const char* text, int length,
                                         bool given) {
  if (at.left.value == SL_CALL_INTO_NOTHING) {
    registers[at.result] = 0;
    return 0;
  }
  const sl_bound_form_s& form = *at.form;
  const sl_bound_operand_s& left = form.rules[size_t(at.site + 1)].left;
  vp_subscript_s element{};
  // (One axis by a local, a result or a literal, the common shape: read
  // from the registers as call_store_subscript reads it, without its fetch.)
  const sl_bound_value_s& first = form.axis_of(left, 0);
  if (left.more_subscripts == 0 && first.kind == SL_BOUND_INTEGER &&
      (first.source == SL_BOUND_LITERAL || first.source == SL_BOUND_LOCAL || first.source == SL_BOUND_RESULT))
      [[likely]] {
    const int64_t position = first.source == SL_BOUND_LITERAL ? first.literal
                             : first.source == SL_BOUND_LOCAL ? registers[first.index]
                                                              : registers[code.variables + first.index];
    if (position < 0 || position > 0x7FFFFFFF) return 1;
    element.count = 1;
    element.index[0] = static_cast<int32_t>(position);
  } else {
    // (Keys found or made as the store's fetch makes them, one it refuses
    // left to the store's own steps.)
    variable_pool* const array_pool = at.left.value == SL_CALL_INTO_GLOBAL_ELEMENT ? globals : pool;
    if (call_store_subscript(nullptr, globals, pool, array_pool, code.variables, registers, form, left, &element) != 0)
      return 1;
  }
  variable_pool* const into = at.left.value == SL_CALL_INTO_GLOBAL_ELEMENT ? globals : pool;
  if (into == nullptr) return 1;
  vp_entry_s* const array = into->get_record(at.left.slot);
  vp_string_s* const string = sl_bound_elements::placed_string(into, array, element);
  if (string == nullptr) return 1;
  // (A given text that does not fit the element's storage is copied
  // first: the pool's store may move the storage it lies in.)
  if (given && (string->offset <= 0 || length >= string->allocated))
    return store_given_copy(globals, pool, code, at, registers, marks, text, length);
  const int64_t number = sl_text_as_integer(text);
  const int stored = sl_bound_elements::store_text_there(into, array, at.left.slot, element, string, text, length);
  if (stored == sl_bound_elements::NOT_PLACED) return 1;
  if (stored < 0) return stored;
  registers[at.result] = number;
  if (stored > 0) *marks |= sl_machine::CUT;
  return 0;
}

// A user call's text argument where it lies, behind its guard: false when
// the guard fails. (from: the variable's pool, or null for a literal;
// element: its element, or -1.)
[[gnu::always_inline]] inline bool read_text_argument(variable_pool* globals, variable_pool* pool,
                                                      const sl_bound_form_s& form, const int64_t* registers,
                                                      const sl_bound_operand_s& argument,
                                                      const sl_register_operand_s& operand, sl_text_argument_s* text,
                                                      variable_pool** from, int64_t* element) {
  *from = nullptr;
  *element = -1;
  if (argument.source == SL_BOUND_LITERAL) {
    const std::string_view literal = form.texts[size_t(argument.index)];
    *text = sl_text_argument_s{literal.data() != nullptr ? literal.data() : "", static_cast<int32_t>(literal.size()),
                               false, false, false};
    return true;
  }
  variable_pool* const holder = argument.source == SL_BOUND_GLOBAL ? globals : pool;
  if (!argument.subscripted) {
    if (!read_planned_text<false>(globals, holder, argument, operand, registers, text)) return false;
  } else {
    if (!read_planned_text<true>(globals, holder, argument, operand, registers, text)) return false;
    *element = operand.immediate ? operand.value : registers[operand.slot];
  }
  *from = holder;
  return true;
}

}  // namespace

// Whether the operation list can go on after a USER_CALL of numbers whose
// callee handed back no value: an int or float call whose earlier rules'
// values the registers hold as ints (int operations, calls of int
// functions), as the list's resume reads them. (The floats the form names
// that the registers hold are written into the frame for it and read back
// after: call_result_taken_over.)
bool sl_bound::numbers_call_resumes(script& object, const sl_register_instruction_s& at) {
  if ((at.number_call != sl_register_instruction_s::NUMBER_INT &&
       at.number_call != sl_register_instruction_s::NUMBER_FLOAT) ||
      at.form == nullptr || at.site < 0 || size_t(at.site) >= at.form->rules.size())
    return false;
  const sl_bound_form_s& form = *at.form;
  for (size_t k = 0; k < size_t(at.site); ++k) {
    const sl_bound_rule_s& rule = form.rules[k];
    if (rule.builtin || rule.text) return false;
    if (rule.action == SL_BOUND_USER_CALL) {
      const vp_entry_s* entry = object.globals->get_record(static_cast<int>(rule.code));
      if (entry == nullptr || entry->native_type != static_cast<uint32_t>(VP_TYPE_INT)) return false;
    } else if (rule.kind != SL_BOUND_INTEGER) {
      return false;
    }
  }
  return true;
}

// A USER_CALL's result once the call is made: an int into its register, a
// text stored into its string variable from where it lies in the working
// pool; any other, or a text the variable cannot take as it is, by the
// store's own steps. On at the instruction after it, or -1 with the error
// in *result.
// (Inline, one copy for each way of a call.)
[[gnu::always_inline]] inline int32_t sl_bound::take_user_call_result(
    script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
    uint64_t* marks, variable_local* frame, uint32_t depth, sl_function_s* call, const sl_op_control_s& words,
    const sp_result_s& made, int before, int* result) {
  variable_pool* const globals = object.globals.get();
  variable_pool* const pool = frame->pool;
  xStringPool* const working = object.working_pool();
  int stored = 0;
  if (at.number_call != sl_register_instruction_s::NOT_NUMBER) {
    // A statement of numbers takes the value in its callee's type (which a
    // call that returns has), converted as the fetch of a call's result
    // converts it.
    const bool real = at.number_call == sl_register_instruction_s::NUMBER_FLOAT;
    if (made.result_type == VP_BASE_FLOAT) {
      if (real)
        std::memcpy(&registers[at.result], &made.float_result, sizeof made.float_result);
      else
        registers[at.result] = script_evaluate::truncate_64(made.float_result);
    } else if (made.result_type == VP_BASE_INTEGER) {
      const double as_real = static_cast<double>(made.integer_result);
      if (real)
        std::memcpy(&registers[at.result], &as_real, sizeof as_real);
      else
        registers[at.result] = made.integer_result;
    } else if (made.result_type == 0 && at.void_call) {
      // A void call alone in its statement: nothing takes its missing value.
      registers[at.result] = 0;
    } else if (made.result_type == 0 && numbers_call_resumes(object, at)) {
      // A callee that ran into its closing brace, after rules of ints
      // alone: the rest of the statement as the executor runs it.
      return call_result_taken_over(object, code, at, registers, marks, frame, depth, call, words, &made, before,
                                    result);
    } else {
      *result = failed_at(object, at.statement, real ? sl_eval::RESULT_NOT_FLOAT : sl_eval::RESULT_NOT_INTEGER);
      return -1;
    }
  } else if (at.code == 0 && made.result_type == VP_BASE_INTEGER) [[likely]] {
    registers[at.result] = made.integer_result;
  } else if (at.void_call && made.result_type == 0) {
    // A void call alone in its statement: nothing takes its missing value.
    registers[at.result] = 0;
  } else if (at.code == 0) {
    return call_result_taken_over(object, code, at, registers, marks, frame, depth, call, words, &made, before,
                                  result);
  } else {
    if (made.result_type == VP_BASE_ASTRING) [[likely]] {
      const char* text = working->get_string_pointer(made.string_result_index);
      if (text == nullptr) text = "";
      stored = store_text_result<false>(globals, pool, code, at, registers, marks, text, static_cast<int>(std::strlen(text)));
    }
    if (made.result_type != VP_BASE_ASTRING || stored == 1)
      return call_result_taken_over(object, code, at, registers, marks, frame, depth, call, words, &made, before,
                                    result);
    if (stored < 0) {
      *result = failed_at(object, at.statement, stored);
      return -1;
    }
  }
  // As the executor leaves the working pool after a statement (cut back
  // only when the call put something into it).
  sl_machine::cut_working_back(working, before);
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

// Before a USER_CALL from code whose frame is not taken yet: the frame
// taken unless the call reads nothing of it (frame_free) and no text it
// holds may move in the call (whose callee may put texts into the working
// pool, store into globals, or be run by the executor, which takes and
// gives back a frame of its own). What needs it after the call (the
// operation list's take-over) takes it there. 0 or the error.
int sl_bound::take_frame_for_user_call(script& object, const sl_register_instruction_s& at, variable_local* frame) {
  sl_machine::deferred_frame* const deferred = sl_machine::deferred_frame::of(frame);
  return at.frame_free && !deferred->texts_may_move(object.globals.get()) ? 0 : deferred->take();
}

// What a USER_CALL's lean way asks of its callee's code (direct, the code it
// keeps, or null) and of the call itself, which neither changes while the
// instruction keeps that code: found once with it (lean_shape), so that
// each call tests one byte of its own instruction.
namespace {
// The registers the lean way clears in one step of a known size (most
// often all of a small function's: the shape's LEAN_FEW), and the larger
// step.
constexpr int CLEARED_AT_ONCE = 4, CLEARED_AT_MOST = 8;
}  // namespace

uint8_t sl_bound::lean_shape_of(const sl_bound_program_s* program, const sl_register_function_s& code,
                                const sl_register_instruction_s& at, const sl_register_function_s* direct) {
  using shape_e = sl_register_instruction_s;
  if (direct == nullptr) return 0;
  // (The kept code is the running program's: code that may hand over is
  // entered from code of the same program alone, which holds it.)
  if (direct->may_hand_over && program != code.owner) return 0;
  const bool numbers = at.number_call != sl_register_instruction_s::NOT_NUMBER;
  uint8_t shape = shape_e::LEAN_OPEN;
  // (A call whose value goes into a register takes it from the code's
  // return, not from the record: a callee quiet but for its returns of
  // ints, or of no value, defers its record too.)
  if (at.code != 0 ? direct->quiet : direct->quiet_values)
    shape |= at.code != 0 ? shape_e::LEAN_DEFERRED : shape_e::LEAN_DEFERRED_VALUE;
  if (direct->variables <= CLEARED_AT_ONCE) shape |= shape_e::LEAN_FEW;
  if (direct->defers_frame) shape |= shape_e::LEAN_DEFERS;
  if (direct->frame && !direct->defers_frame) shape |= shape_e::LEAN_FRAME_AT_ONCE;
  if (direct->wide_parameters != 0) shape |= shape_e::LEAN_WIDE;
  if (at.int_arguments || (numbers && !at.number_texts)) shape |= shape_e::LEAN_INTS;
  return shape;
}

// How the lean way reads a call's first arguments (at most LEAN_PLANNED)
// when they are not ints alone: each as its kind, source and subscript
// say, which neither changes while the instruction lives; the plan stops
// at the first argument it does not name, which the way that asks each
// argument's kind reads with those after it.
uint8_t sl_bound::lean_plan_of(const sl_register_instruction_s& at) {
  using plan_e = sl_register_instruction_s;
  static_assert(plan_e::LEAN_PLAN_BITS * plan_e::LEAN_PLANNED <= 8 &&
                plan_e::PLAN_LOCAL_ELEMENT < (1 << plan_e::LEAN_PLAN_BITS) &&
                plan_e::LEAN_PLANNED <= sl_machine::deferred_frame::MOST_TEXTS);
  if (at.form == nullptr || at.site < 0 || size_t(at.site) >= at.form->rules.size()) return plan_e::PLAN_END;
  const sl_bound_form_s& form = *at.form;
  const sl_bound_operand_s* const bound = form.arguments.data() + form.rules[size_t(at.site)].first_argument;
  const bool numbers = at.number_call != sl_register_instruction_s::NOT_NUMBER;
  uint32_t plan = plan_e::PLAN_END;
  for (int a = 0; a < std::min(at.argument_count, int(plan_e::LEAN_PLANNED)); ++a) {
    const sl_bound_operand_s& argument = bound[a];
    uint32_t step = plan_e::PLAN_END;
    if (((at.builtin_texts() >> a) & 1) != 0)
      step = plan_e::PLAN_BUILTIN;
    else if (number_given(at, argument, a, numbers))
      step = plan_e::PLAN_NUMBER;
    else if (argument.kind != SL_BOUND_TEXT)
      break;
    else if (argument.source == SL_BOUND_LITERAL)
      step = plan_e::PLAN_LITERAL;
    else if (argument.source == SL_BOUND_GLOBAL)
      step = argument.subscripted ? plan_e::PLAN_GLOBAL_ELEMENT : plan_e::PLAN_GLOBAL;
    else if (argument.source == SL_BOUND_LOCAL)
      step = argument.subscripted ? plan_e::PLAN_LOCAL_ELEMENT : plan_e::PLAN_LOCAL;
    else
      break;
    plan |= step << (plan_e::LEAN_PLAN_BITS * a);
  }
  return static_cast<uint8_t>(plan);
}

// The callee's code a USER_CALL's lean way keeps (its instruction's
// callee_code and lean_shape), found again when what it kept no longer
// holds: the code of the running program that can be entered straight
// with the call's arguments, or null.
const sl_register_function_s* sl_bound::keep_lean_callee(script& object, const sl_bound_program_s* program,
                                                         const sl_register_function_s& code,
                                                         const sl_register_instruction_s& at,
                                                         const vp_entry_s* function) {
  const sl_bound_form_s& form = *at.form;
  const sl_bound_operand_s* const bound = form.arguments.data() + form.rules[size_t(at.site)].first_argument;
  // (A call of a statement of numbers passes numbers by their registers,
  // and texts, its arguments of kind text and built-ins' texts, which are
  // bound as ints, where they lie.)
  const bool numbers = at.number_call != sl_register_instruction_s::NOT_NUMBER;
  uint64_t text_arguments = 0;  // a bit by text argument
  bool handles = false;         // a handle variable goes the record's way
  for (int a = 0; a < std::min(at.argument_count, MOST_REGISTERS); ++a) {
    if (((at.builtin_texts() >> a) & 1) != 0 ||
        (numbers ? bound[a].kind == SL_BOUND_TEXT : !number_given(at, bound[a], a, false)))
      text_arguments |= uint64_t(1) << a;
    handles = handles || (!numbers && bound[a].kind == SL_BOUND_HANDLE);
  }
  const sl_register_function_s* const direct =
      at.argument_count <= MOST_REGISTERS && !handles
          ? direct_code_of(object, at.argument_count, text_arguments, function, true, at.real_arguments, true)
          : nullptr;
  at.callee_code = direct;
  // (The lean way holds the texts of the first arguments alone, as many as
  // a frame not taken yet holds: a call given a text after them goes the
  // record's way, so that each level of lean calls keeps a small stack.)
  at.lean_shape = (text_arguments >> sl_machine::deferred_frame::MOST_TEXTS) == 0
                      ? lean_shape_of(program, code, at, direct)
                      : 0;
  at.lean_plan = lean_plan_of(at);
  // (What run_held_call takes: see LEAN_HELD.)
  using shape_e = sl_register_instruction_s;
  const uint8_t shape = at.lean_shape;
  bool held = direct != nullptr && (shape & shape_e::LEAN_OPEN) != 0 && (shape & shape_e::LEAN_DEFERS) != 0 &&
              (shape & (shape_e::LEAN_WIDE | shape_e::LEAN_FRAME_AT_ONCE | shape_e::LEAN_DEFERRED)) == 0 &&
              at.code == 0 && at.number_call != shape_e::NUMBER_FLOAT && at.argument_count <= shape_e::LEAN_PLANNED &&
              at.argument_count == direct->parameters && !direct->text_result && !direct->in_place &&
              // (Floats for its float parameters alone, passed by their bits.)
              (direct->real_slots & ((uint64_t(1) << direct->parameters) - 1)) == at.real_arguments &&
              (at.void_call ? direct->void_result
                            : !direct->void_result && direct->return_type == static_cast<int32_t>(VP_TYPE_INT));
  for (int a = 0; held && a < at.argument_count; ++a) {
    const uint32_t step = (at.lean_plan >> (shape_e::LEAN_PLAN_BITS * a)) & ((1u << shape_e::LEAN_PLAN_BITS) - 1);
    held = step != shape_e::PLAN_END;
  }
  // (Or a string function whose text is stored at once into a string
  // local or global, or an element of a string array: run_held_text_call.)
  if (!held && direct != nullptr)
    held = (shape & shape_e::LEAN_OPEN) != 0 && (shape & shape_e::LEAN_DEFERS) != 0 &&
           (shape & (shape_e::LEAN_WIDE | shape_e::LEAN_FRAME_AT_ONCE)) == 0 && at.code != 0 &&
           at.number_call == shape_e::NOT_NUMBER && at.real_arguments == 0 && !at.void_call &&
           at.argument_count <= shape_e::LEAN_PLANNED && at.argument_count == direct->parameters &&
           direct->text_result && !direct->in_place && !direct->void_result &&
           (direct->real_slots & ((uint64_t(1) << direct->parameters) - 1)) == 0;
  for (int a = 0; held && a < at.argument_count; ++a) {
    const uint32_t step = (at.lean_plan >> (shape_e::LEAN_PLAN_BITS * a)) & ((1u << shape_e::LEAN_PLAN_BITS) - 1);
    held = step != shape_e::PLAN_END;
  }
  // (Its answers in its held entry, which a call held needs.)
  const bool placed = at.record >= 0 && size_t(at.record) < code.held_calls.size() && &at >= code.code.data() &&
                      &at < code.code.data() + code.code.size();
  held = held && placed;
  if (placed) {
    code.held_calls[size_t(at.record)] = held_call_of(code, at, held ? direct : nullptr);
    held = held && code.held_calls[size_t(at.record)].callee != nullptr;
  }
  if (held) at.lean_plan |= shape_e::LEAN_HELD;
  return direct;
}

// The held entry of a USER_CALL of code whose callee's code (callee, or
// null) it holds for: its plan's steps and what each reads.
sl_held_call_s sl_bound::held_call_of(const sl_register_function_s& code, const sl_register_instruction_s& at,
                                      const sl_register_function_s* callee) {
  using plan_e = sl_register_instruction_s;
  sl_held_call_s held;
  held.next = static_cast<int32_t>(&at - code.code.data()) + 1;
  if (callee == nullptr) return held;
  const sl_bound_form_s& form = *at.form;
  const sl_bound_operand_s* const bound = form.arguments.data() + form.rules[size_t(at.site)].first_argument;
  const sl_register_operand_s* const given = code.arguments.data() + at.first_argument;
  held.callee = callee;
  held.count = std::min(at.argument_count, int(plan_e::LEAN_PLANNED));
  held.real_arguments = at.real_arguments;
  for (int a = 0; a < held.count; ++a) {
    sl_held_call_s::argument_s& argument = held.arguments[a];
    argument.step = static_cast<uint8_t>((at.lean_plan >> (plan_e::LEAN_PLAN_BITS * a)) &
                                         ((1u << plan_e::LEAN_PLAN_BITS) - 1));
    argument.native = bound[a].native;
    argument.index = bound[a].index;
    argument.operand = given[a];
    if (argument.step == plan_e::PLAN_LITERAL) argument.literal = &form.texts[size_t(bound[a].index)];
    // (A variable's text is read as a string variable's, which binding
    // found it to be: any other leaves the call to the lean way.)
    static_assert(plan_e::PLAN_GLOBAL > plan_e::PLAN_LITERAL && plan_e::PLAN_LOCAL > plan_e::PLAN_GLOBAL &&
                  plan_e::PLAN_GLOBAL_ELEMENT > plan_e::PLAN_GLOBAL && plan_e::PLAN_LOCAL_ELEMENT > plan_e::PLAN_GLOBAL &&
                  plan_e::PLAN_BUILTIN < plan_e::PLAN_GLOBAL && plan_e::PLAN_NUMBER < plan_e::PLAN_GLOBAL);
    if (argument.step >= plan_e::PLAN_GLOBAL && argument.native != static_cast<uint32_t>(VP_TYPE_STRING)) {
      held.callee = nullptr;
      break;
    }
  }
  return held;
}

// A lean call's arguments that are numbers alone, each read from its
// operand into the callee's register (a float by its bits, an int fitted
// as the variable store fits it), from the first (a) on. (Out of line: a
// leaf whose loop keeps its few values in the registers a call may use,
// which the lean way's many do not leave it; an int that needs fitting,
// rare, finishes the rest in a copy that fits each.)
namespace {
[[gnu::noinline, gnu::cold]] void fit_lean_numbers(const sl_register_operand_s* given, int a, int count, uint32_t real,
                                                   const int64_t* registers, int64_t* into) {
  for (; a < count; ++a) {
    const int64_t given_value = given[a].immediate ? given[a].value : registers[given[a].slot];
    into[a] = ((real >> a) & 1) != 0 ? given_value : fit_int(given_value);
  }
}

[[gnu::noinline]] void read_lean_numbers(const sl_register_operand_s* given, int count, uint32_t real,
                                         const int64_t* registers, int64_t* into) {
  for (int a = 0; a < count; ++a) {
    const int64_t given_value = given[a].immediate ? given[a].value : registers[given[a].slot];
    // (In range as fit_int finds it.)
    const bool fits = ((real >> a) & 1) != 0 || static_cast<uint64_t>(given_value) - static_cast<uint64_t>(INT32_MIN) <
                                                    4294967296ULL - static_cast<uint64_t>(INT32_MIN);
    if (!fits) [[unlikely]]
      return fit_lean_numbers(given, a, count, real, registers, into);
    into[a] = given_value;
  }
}
}  // namespace

// The frame of a callee the lean way enters that takes it at its entry:
// made as the executor's entry makes it from the image, each text bound as
// an argument stored. Whether it was made.
namespace {
[[gnu::always_inline]] inline bool make_lean_frame(script& object, sl_machine::deferred_frame& callee_frame,
                                                   const sl_register_function_s& entered,
                                                   const sl_text_argument_s* texts, int64_t* callee_registers) {
  if (sl_machine::make_frame(object, callee_frame, entered) < 0) return false;
  const uint64_t parameters = (uint64_t(1) << entered.parameters) - 1;
  for (uint64_t held = entered.text_slots & parameters; held != 0; held &= held - 1) {
    const int p = __builtin_ctzll(held);
    if (callee_frame.pool->bind_text(p, texts[p].at, texts[p].length) < 0) return false;
  }
  // (Only floats: keep_lean_callee takes no other code keeping parameters there.)
  if (const uint64_t in_frame = entered.frame_slots & parameters; in_frame != 0) [[unlikely]]
    return sl_machine::bind_frame_floats(callee_frame.pool, in_frame, callee_registers) >= 0;
  return true;
}
}  // namespace

// A lean call whose callee failed: the record and call stack entry a quiet
// callee's lean call left unmade made, as they stay for any call that
// fails, and the error at the call's statement. -1.
int32_t sl_bound::lean_call_failed(script& object, const sl_register_instruction_s& at, sl_function_s& callee,
                                   const vp_entry_s& function, int called, int* result) {
  if (sl_machine::make_deferred_record(&callee, function)) object.stack_push(&callee, callee.name);
  *result = failed_at(object, at.statement, called);
  return -1;
}

// A lean call's result its code handed back in the record (callee), taken
// as the call rule takes it (a returned literal is only looked for when
// the statement takes a text).
int32_t sl_bound::lean_call_result(script& object, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                   variable_local* frame, uint32_t depth, sl_function_s* call, sl_op_control_s& words,
                                   const sl_function_s& callee, int before, int* result) {
  script_evaluate::user_call_returned(object, &words, callee);
  return take_user_call_result(object, code, at, registers, marks, frame, depth, call, words, callee.call.result,
                               before, result);
}

// A user call from register code, as the call rule makes it: each argument
// read as the bound forms read it (an int from the registers, a text where
// it lies, behind its guard); the callee's own code entered straight with
// them when it keeps a frame, is a string function of ints alone, or is an
// int function whose code keeps no frame (the lean way below, as
// call_user_function and call_registers would enter it), else the record
// made ready, each slot filled as the bound forms fill it (a variable's
// pool and place beside its value) and the function called through
// call_user_function (its register code, or the executor); its result
// taken as the bound forms take a call's.
// (The lean call's record is a sl_lean_record_s, smaller than the whole
// type it is written through; every part written lies in its room.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
[[gnu::hot]] int32_t sl_bound::run_user_call(script& object, const sl_register_function_s& code,
                                const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                variable_local* frame, uint32_t depth, sl_function_s* call, int* result) {
  variable_pool* const globals = object.globals.get();
  // (A frame not taken yet stays so for a frame_free call: see
  // take_frame_for_user_call.)
  variable_pool* const pool = frame->pool;
  const sl_bound_form_s& form = *at.form;
  const sl_bound_rule_s& rule = form.rules[size_t(at.site)];
  const sl_bound_operand_s* const bound = form.arguments.data() + rule.first_argument;
  const sl_register_operand_s* const given = code.arguments.data() + at.first_argument;
  auto read = [&](const sl_register_operand_s& operand) {
    return operand.immediate ? operand.value : registers[operand.slot];
  };
  auto read_argument = [&](const sl_bound_operand_s& argument, const sl_register_operand_s& operand,
                           sl_text_argument_s* text, variable_pool** from, int64_t* element)
      __attribute__((always_inline)) {
    return read_text_argument(globals, pool, form, registers, argument, operand, text, from, element);
  };
  xStringPool* const working = object.working_pool();
  const vp_entry_s* const function = globals->get_record(at.function);
  // The words a call reads (the statement, the depth, the debug bytes) and
  // hands back, as run_form's request gives them.
  sl_op_control_s words;
  words.statement = at.statement;
  words.local_pool = pool;
  words.call_depth = static_cast<int32_t>(depth + 1);
  words.function_name = sl_machine::running_name(object, code, call, depth);
  // The lean way, to a callee whose code can be entered straight: its code
  // found once and kept in the instruction while it is the code of the
  // program running and its function's (the depth and the entry's checks
  // made at each call); the arguments read straight into its registers and
  // the texts its frame not taken yet holds; a returned literal (or a
  // join's builder) stored straight into the string variable; the call's
  // words made only for what reads them. Whatever it cannot do before the
  // callee runs (a guard, a check, a frame it cannot take) leaves the call
  // to the present way below, nothing of it done.
  const sl_register_function_s* direct = at.callee_code;
  const sl_bound_program_s* const program = object.execute.bound.get();
  // (A call of a statement of numbers passes numbers, ints and floats by
  // their registers, and texts, its arguments of kind text, where they lie.)
  const bool numbers = at.number_call != sl_register_instruction_s::NOT_NUMBER;
  if (!sl_machine::kept_code_holds(direct, program, function)) [[unlikely]]
    direct = keep_lean_callee(object, program, code, at, function);
  // (The working pool's size, read once: the entry's check and the size
  // the statement leaves it at, or where it stood before a built-in whose
  // text the call is given.)
  const int pool_size = working->get_pool_size();
  const int cut_at = at.text_start() >= 0 ? static_cast<int>(registers[at.text_start()]) : pool_size;
  const uint32_t reals = at.real_arguments;  // (read once for the arguments below)
  // (Code that may hand over, called from code of a program that is no
  // longer the one running, goes the present way, which holds the program
  // the callee runs in: the caller's code holds its own alone.)
  // (What the callee's code and the call are, found with the code: see
  // lean_shape_of.)
  const uint8_t shape = at.lean_shape;
  if ((shape & sl_register_instruction_s::LEAN_OPEN) != 0 &&
      sl_machine::direct_entry_open(object, depth + 1, pool_size)) {
    const sl_register_function_s& entered = *direct;
    const int count = at.argument_count;  // (the code's parameters)
    const bool defers = (shape & sl_register_instruction_s::LEAN_DEFERS) != 0;
    // The callee's registers: its int parameters as the variable store fits
    // them, its texts' and locals' cleared.
    // (The first few in one step of a known size, most often all of them:
    // four for the many small functions, else eight and the rest.)
    int64_t callee_registers[MOST_REGISTERS];
    int64_t* const first = callee_registers;  // (cleared in part: a pointer says so)
    if ((shape & sl_register_instruction_s::LEAN_FEW) != 0) [[likely]] {
      std::memset(first, 0, sizeof(int64_t) * CLEARED_AT_ONCE);
    } else {
      std::memset(first, 0, sizeof(int64_t) * CLEARED_AT_MOST);
      for (int p = CLEARED_AT_MOST; p < entered.variables; ++p) callee_registers[p] = 0;
    }
    sl_machine::deferred_frame callee_frame;
    sl_text_argument_s texts[sl_machine::deferred_frame::MOST_TEXTS];
    if (defers) callee_frame.defer(&object, &entered, nullptr);
    bool read_all = true;
    // (Ints alone, the most common call, are read without the form's
    // operands, whose kinds the loop below would load one by one.)
    if ((shape & sl_register_instruction_s::LEAN_INTS) != 0) [[likely]] {
      // (The first two in line, the most common calls' all; more by a loop
      // of their own.)
      auto number = [&](int a) __attribute__((always_inline)) {
        const int64_t given_value = read(given[a]);
        callee_registers[a] = ((reals >> a) & 1) != 0 ? given_value : fit_int(given_value);
      };
      if (count > 2) [[unlikely]] {
        read_lean_numbers(given, count, reals, registers, callee_registers);
      } else if (count > 0) {
        number(0);
        if (count > 1) number(1);
      }
    } else {
      // (The first arguments as the plan found with the code reads them,
      // each by its one step; the rest, if any, asking each its kind. A
      // text goes to the frame not taken yet that holds it, or into texts
      // for the frame taken at entry.)
      using plan_e = sl_register_instruction_s;
      constexpr uint32_t PLAN_STEP = (1u << plan_e::LEAN_PLAN_BITS) - 1;
      auto planned = [&](int a, uint32_t step) __attribute__((always_inline)) {
        const sl_bound_operand_s& argument = bound[a];
        sl_text_argument_s text;
        switch (step) {
          case plan_e::PLAN_NUMBER: {
            const int64_t given_value = read(given[a]);
            callee_registers[a] = ((reals >> a) & 1) != 0 ? given_value : fit_int(given_value);
            return;
          }
          case plan_e::PLAN_BUILTIN:
            text = sl_machine::builtin_text(working, registers[given[a].slot]);
            break;
          case plan_e::PLAN_LITERAL: {
            const std::string& literal = form.texts[size_t(argument.index)];
            text = sl_text_argument_s{literal.c_str(), static_cast<int32_t>(literal.size()), false, false, false};
            break;
          }
          case plan_e::PLAN_GLOBAL:
            read_all = read_planned_text<false>(globals, globals, argument, given[a], registers, &text);
            break;
          case plan_e::PLAN_GLOBAL_ELEMENT:
            read_all = read_planned_text<true>(globals, globals, argument, given[a], registers, &text);
            break;
          case plan_e::PLAN_LOCAL:
            // (A frame not taken yet: as below.)
            read_all = pool != nullptr
                           ? read_planned_text<false>(globals, pool, argument, given[a], registers, &text)
                           : sl_machine::deferred_frame::of(frame)->held_text(argument.index, &text);
            break;
          default:  // PLAN_LOCAL_ELEMENT
            read_all = pool != nullptr
                           ? read_planned_text<true>(globals, pool, argument, given[a], registers, &text)
                           : sl_machine::deferred_frame::of(frame)->held_text(argument.index, &text);
            break;
        }
        // (The planned arguments are among the first texts a frame not
        // taken yet holds.)
        if (!read_all) return;
        if (defers)
          callee_frame.hold_text(a, text);
        else
          texts[a] = text;
      };
      static_assert(plan_e::LEAN_PLANNED == 2);
      const uint32_t plan = at.lean_plan & ~uint32_t(plan_e::LEAN_HELD);
      int a = 0;
      if (plan != plan_e::PLAN_END) {
        planned(0, plan & PLAN_STEP);
        a = 1;
        if (const uint32_t second = plan >> plan_e::LEAN_PLAN_BITS; second != plan_e::PLAN_END && read_all) {
          planned(1, second);
          a = 2;
        }
      }
      for (; a < count && read_all; ++a) {
        if (((at.builtin_texts() >> a) & 1) != 0) [[unlikely]] {
          texts[a] = sl_machine::builtin_text(working, registers[given[a].slot]);
          if (defers) {
            read_all = a < sl_machine::deferred_frame::MOST_TEXTS;
            if (read_all) callee_frame.hold_text(a, texts[a]);
          }
          continue;
        }
        if (number_given(at, bound[a], a, numbers)) {
          // (A float by its bits, into a float parameter's register.)
          const int64_t given_value = read(given[a]);
          callee_registers[a] = ((reals >> a) & 1) != 0 ? given_value : fit_int(given_value);
          continue;
        }
        variable_pool* from = nullptr;
        int64_t element = -1;
        // (A frame not taken yet, for a call given a text local it holds,
        // hands it on as it holds it; one it does not hold is the record's,
        // which takes the frame.)
        if (pool == nullptr && bound[a].source == SL_BOUND_LOCAL) [[unlikely]]
          read_all = sl_machine::deferred_frame::of(frame)->held_text(bound[a].index, &texts[a]);
        else
          read_all = read_argument(bound[a], given[a], &texts[a], &from, &element);
        // (A frame not taken yet holds the first texts alone.)
        if (read_all && defers) {
          read_all = a < sl_machine::deferred_frame::MOST_TEXTS;
          if (read_all) callee_frame.hold_text(a, texts[a]);
        }
      }
    }
    if (read_all && (shape & sl_register_instruction_s::LEAN_WIDE) != 0) [[unlikely]]
      sl_machine::fit_wide_parameters(entered, callee_registers, [&](int p) { return read(given[p]); });
    // A frame taken at once: made as the executor's entry makes it from the
    // image, each text bound as an argument stored.
    if (read_all && (shape & sl_register_instruction_s::LEAN_FRAME_AT_ONCE) != 0)
      read_all = make_lean_frame(object, callee_frame, entered, texts, callee_registers);
    // A text stored at once from a quiet callee: the record's name, result
    // block and call stack entry are made only when something needs them
    // (sl_machine::DEFERRED_RECORD), most often never; so are a value
    // call's name and result block (DEFERRED_VALUE_RECORD). (A copy of the
    // steps from here for each kind of record, so that the quiet callees'
    // do not reshape the common way's; RECORD_WAY: the record's way below.)
    constexpr int32_t RECORD_WAY = INT32_MIN;
    // (Record: RECORD_MADE, or the quiet callee's deferred record of a
    // text stored at once, RECORD_TEXT, or of a value, RECORD_VALUE.)
    constexpr int RECORD_MADE = 0, RECORD_TEXT = 1, RECORD_VALUE = 2;
    auto enter = [&]<int Record>() __attribute__((always_inline)) -> int32_t {
      constexpr bool Deferred = Record != RECORD_MADE;
      // (Whether the statement takes a text: known but for a record made.)
      const bool takes_text = Record == RECORD_TEXT || (Record == RECORD_MADE && at.code != 0);
      // (Without the slots: the arguments went into the registers.)
      sl_lean_record_s callee_room;
      sl_function_s& callee = *callee_room.get();
      if (read_all) {
        // The record as call_user_function makes it for such a callee (its
        // body starts where the code's does).
        if constexpr (Deferred) {
          sl_machine::ready_deferred_call(&callee, *function, at.statement, words);
          // (A call that takes its value from the code's return pushes the
          // entry the return pops: only the name and the block wait.)
          if constexpr (Record == RECORD_VALUE) callee.literal_wanted = sl_machine::DEFERRED_VALUE_RECORD;
        } else
          ready_direct_call(&callee, *function, at.statement, words);
        // (machine_open, but for what the entry's checks asked already:
        // the record's debug bytes are clear.)
        read_all = !held_call_watched(object);
      }
      if (read_all) {
        const int before = cut_at;
        // A text stored at once is taken as the code returns it, a lone
        // literal or a join's builder, handed back in the record (a call
        // whose value is an int wishes nothing).
        int called = 0;
        if constexpr (Record != RECORD_TEXT) {
          if (takes_text) sl_want_literal(&callee);
          called = object.stack_push(&callee, callee.name);
        }
        // (A text stored into nothing: the callee's join builds none.)
        if (Deferred || takes_text) callee.text_dropped = takes_text && at.left.value == SL_CALL_INTO_NOTHING;
        int64_t value = 0;
        if (called >= 0)
          called = run_registers(object, entered, callee_registers, callee.depth, at.function, at.statement, &callee,
                                 true, &value, entered.frame ? &callee_frame : nullptr);
        const char* const literal = takes_text ? callee.literal_returned : nullptr;
        // (Or a text parameter it handed back where this call's argument lies.)
        const char* const given = takes_text ? callee.held_returned : nullptr;
        // (Still unmade: the callee did not hand over; a text call's has
        // pushed no entry either.)
        const bool unmade = Deferred && (callee.literal_wanted & sl_machine::DEFERRED_RECORD) != 0;
        const bool unpushed = Record == RECORD_TEXT && callee.literal_wanted == sl_machine::DEFERRED_RECORD;
        // (Not taken: the executor makes the call afresh, below, and meets
        // what stopped the code; nothing of it has run.)
        if (called == NOT_TAKEN) {
          if (!unpushed) object.stack_pop();
        } else {
          if (called < 0) [[unlikely]]
            return lean_call_failed(object, at, callee, *function, called, result);
          if (literal != nullptr) {
            // A text of the callee's code is read as far as its length found
            // when the code was made (as its return hands it back); a join's
            // builder up to its first NUL.
            const int read = sl_literal_length(literal, callee.literal_read);
            const int stored = store_text_result<true>(globals, pool, code, at, registers, marks, literal, read);
            if (stored < 0) {
              *result = failed_at(object, at.statement, stored);
              return -1;
            }
            if (stored == 0) {
              // (Cut back only when the callee put something into it.)
              sl_machine::cut_working_back(working, before);
              return static_cast<int32_t>(&at - code.code.data()) + 1;
            }
            // The store's own steps take it, from the working pool as the
            // literal's return leaves it there.
            if (unmade) sl_machine::make_deferred_record(&callee, *function);
            const int length = read;
            int offset = 0;
            if (working->put_string(literal, length == 0 ? 1 : length, &offset) < 0) {
              *result = failed_at(object, at.statement, sl_eval::WORKING_POOL_MEMORY);
              return -1;
            }
            returned(callee.call.result, VP_BASE_ASTRING, 0, offset, length > 0 ? length : 1);
          } else if (given != nullptr) {
            // A text parameter handed back, as far as it was read when
            // given, stored or taken the same way.
            const int length = callee.literal_read;
            const int stored = store_given_result(globals, pool, code, at, registers, marks, given, length);
            if (stored < 0) {
              *result = failed_at(object, at.statement, stored);
              return -1;
            }
            if (stored == 0) {
              sl_machine::cut_working_back(working, before);
              return static_cast<int32_t>(&at - code.code.data()) + 1;
            }
            if (unmade) sl_machine::make_deferred_record(&callee, *function);
            int offset = 0;
            if (working->put_string(given, length == 0 ? 1 : length, &offset) < 0) {
              *result = failed_at(object, at.statement, sl_eval::WORKING_POOL_MEMORY);
              return -1;
            }
            returned(callee.call.result, VP_BASE_ASTRING, 0, offset, length > 0 ? length : 1);
          } else if (called != HANDED) {
            // An int its code returned, to a statement that takes an int, goes
            // into its register as the result block would have given it: it
            // hands back no debug bytes or text, and nothing reads the block.
            // (So does a float function's float, by its bits, to a statement
            // of numbers; its code filled the block too.)
            const bool real = entered.return_type == VP_TYPE_FLOAT;
            if (!takes_text && (at.number_call == sl_register_instruction_s::NUMBER_FLOAT) == real) {
              registers[at.result] = value;
              sl_machine::cut_working_back(working, before);
              return static_cast<int32_t>(&at - code.code.data()) + 1;
            }
            // (What follows reads the record: it is made then.)
            if (unmade) sl_machine::make_deferred_record(&callee, *function);
            if (!real) returned(callee.call.result, VP_BASE_INTEGER, value, 0, 0);
          } else {
            // A void function's return, to its call alone in its statement,
            // as the result block gives it: no value, which nothing takes
            // (a call the executor finished may hand debug bytes back).
            if (at.void_call && callee.call.result.result_type == 0 && callee.debug_mode[0] == 0 &&
                callee.debug_mode[1] == 0 && callee.debug_flags == 0) {
              registers[at.result] = 0;
              sl_machine::cut_working_back(working, before);
              return static_cast<int32_t>(&at - code.code.data()) + 1;
            }
            if (unmade) sl_machine::make_deferred_record(&callee, *function);
          }
          return lean_call_result(object, code, at, registers, marks, frame, depth, call, words, callee, before,
                                  result);
        }
      }
      return RECORD_WAY;
    };
    const int32_t entered_at = (shape & sl_register_instruction_s::LEAN_DEFERRED) != 0
                                   ? enter.template operator()<RECORD_TEXT>()
                               : (shape & sl_register_instruction_s::LEAN_DEFERRED_VALUE) != 0
                                   ? enter.template operator()<RECORD_VALUE>()
                                   : enter.template operator()<RECORD_MADE>();
    if (entered_at != RECORD_WAY) return entered_at;
  }
  return run_user_call_record(object, code, at, registers, marks, frame, depth, call, result);
}

inline bool sl_bound::held_entry_ready(script& object, const sl_register_function_s& code,
                                       const sl_register_instruction_s& at, const int64_t* registers,
                                       variable_local* frame, uint32_t depth, int before, int64_t* callee_registers,
                                       sl_machine::deferred_frame& callee_frame) {
  variable_pool* const globals = object.globals.get();
  const sl_held_call_s& held = code.held_calls[size_t(at.record)];
  const sl_register_function_s* const direct = held.callee;
  // (A run watched, an entry that is not open or code found again: the
  // lean way, which finds what changed or goes the record's way. The
  // function's record is the one the code was kept for: a function's
  // record keeps its body while its program runs, the pool refusing any
  // store into it, and a load makes a program anew.)
  if (held_call_watched(object) || depth + 1 >= static_cast<uint32_t>(sl_eval::MAX_CALL_DEPTH) || before <= 0 ||
      direct == nullptr || direct->owner != object.execute.bound.get() || direct->replaced) [[unlikely]]
    return false;
  const sl_register_function_s& entered = *direct;
  int64_t* const first = callee_registers;  // (cleared in part: a pointer says so)
  if (entered.variables <= CLEARED_AT_ONCE) [[likely]] {
    std::memset(first, 0, sizeof(int64_t) * CLEARED_AT_ONCE);
  } else {
    std::memset(first, 0, sizeof(int64_t) * CLEARED_AT_MOST);
    for (int p = CLEARED_AT_MOST; p < entered.variables; ++p) callee_registers[p] = 0;
  }
  // (A guard that fails leaves the call to the lean way; else the callee's
  // frame is deferred holding its texts.)
  return sl_machine::read_held_arguments(globals, object, frame, held, registers, callee_registers, callee_frame);
}

// The lean way's steps for the calls it makes most (an int or void function
// given texts and ints it reads where they lie, its frame deferred), in a
// function of their own: nothing asked of the callee's code or the
// arguments' kinds at each call (keep_lean_callee found them), no record
// of the callee's own (its code runs on this call's, as CALL's callee
// does, and asks sl_machine::running_name for its name), so that the call
// keeps its few values in registers rather than in the lean way's large
// frame.
[[gnu::hot]] int32_t sl_bound::run_held_call(script& object, const sl_register_function_s& code,
                                             const sl_register_instruction_s& at, int64_t* registers,
                                             uint64_t* marks, variable_local* frame, uint32_t depth,
                                             sl_function_s* call, int* result) {
  xStringPool* const working = object.working_pool();
  const int before = working->get_pool_size();
  int64_t callee_registers[MOST_REGISTERS];
  sl_machine::deferred_frame callee_frame;
  // (Found once: the entry held_entry_ready reads.)
  const sl_held_call_s& held = code.held_calls[size_t(at.record)];
  if (!held_entry_ready(object, code, at, registers, frame, depth, before, callee_registers, callee_frame))
      [[unlikely]]
    return run_user_call(object, code, at, registers, marks, frame, depth, call, result);
  // (Its call stack entry counted, not written: see
  // sl_machine::entry_unwritten.)
  // (Read before the callee runs: a call of this code inside it may find
  // its callee's code again, and its entry with it.)
  const sl_register_function_s& entered = *held.callee;
  const int32_t next = held.next;
  int called = object.stack_count();
  int64_t value = 0;
  if (called >= 0)
    called = run_registers(object, entered, callee_registers, depth + 1, at.function, at.statement, call, false,
                           &value, &callee_frame);
  // (Cut back after the call to where the pool stood before a built-in
  // whose text it is given.)
  const int cut_at = at.text_start() >= 0 ? static_cast<int>(registers[at.text_start()]) : before;
  if (called == 0) [[likely]] {
    // (A void function's return gives 0, which nothing takes.)
    registers[at.result] = value;
    sl_machine::cut_working_back(working, cut_at);
    return next;
  }
  return held_call_end(object, code, at, registers, marks, frame, depth, call, called, value, cut_at, result);
}

int32_t sl_bound::held_call_end(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                                int64_t* registers, uint64_t* marks, variable_local* frame, uint32_t depth,
                                sl_function_s* call, int called, int64_t value, int before, int* result) {
  if (called < 0) {
    *result = failed_at(object, at.statement, called);
    return -1;
  }
  if (called == NOT_TAKEN) {
    // The executor makes the call afresh and meets what stopped the code;
    // nothing of it has run.
    object.stack_pop();
    return run_user_call_record(object, code, at, registers, marks, frame, depth, call, result);
  }
  // An int function that ran into its closing brace: its statement's
  // steps meet the missing value, as after a CALL.
  if (called == REGISTER_CALL_NO_VALUE)
    return straight_call_no_value(object, code, at, registers, marks, frame, depth, call, result);
  if (called == HANDED) {
    // A return the executor made through its form (a call site's value
    // returned, `return GetStringLength(s);` refused its measure) left the
    // value in the record the code ran on, this call's, whose result block
    // is then left as this call found it: cleared past its context.
    sp_result_s& block = call->call.result;
    value = at.void_call ? 0 : block.integer_result;
    sl_machine::clear_result(&block);
  }
  registers[at.result] = value;
  sl_machine::cut_working_back(object.working_pool(), before);
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

// The held way of a string function's call whose text is stored at once
// into a string local or global (or an element, or nothing): its code run
// straight on this call's record as run_held_call runs an int function's,
// the text it hands back (a literal of its code, its join's builder, or its
// text parameter where this call's argument lies) put into a wish of the
// call's own and stored straight into the variable, never through the
// working pool.
[[gnu::hot]] int32_t sl_bound::run_held_text_call(script& object, const sl_register_function_s& code,
                                                  const sl_register_instruction_s& at, int64_t* registers,
                                                  uint64_t* marks, variable_local* frame, uint32_t depth,
                                                  sl_function_s* call, int* result) {
  variable_pool* const globals = object.globals.get();
  xStringPool* const working = object.working_pool();
  const int before = working->get_pool_size();
  int64_t callee_registers[MOST_REGISTERS];
  sl_machine::deferred_frame callee_frame;
  // (The code its held entry was made for, which held_entry_ready readies;
  // the function's record, which the entry was made with and which keeps
  // its body while its program runs, is read only by the ends that make a
  // record: straight_text_end.)
  const sl_held_call_s& held = code.held_calls[size_t(at.record)];
  if (!held_entry_ready(object, code, at, registers, frame, depth, before, callee_registers, callee_frame))
      [[unlikely]]
    return run_user_call(object, code, at, registers, marks, frame, depth, call, result);
  const sl_register_function_s& entered = *held.callee;
  // (Read before the callee runs, as run_held_call reads it.)
  const int32_t next = held.next;
  // (The record's wish is this call's caller's: the callee's returns hand
  // their text to this one, which the callee's depth names, and it is
  // given up however the run ends.)
  struct wished_s {
    script& object;
    sl_straight_text_s wish;
    ~wished_s() { object.execute.straight_text = wish.outer; }
  } wished{object, {depth + 1, 0, nullptr, nullptr, object.execute.straight_text, call, false, false}};
  object.execute.straight_text = &wished.wish;
  // (Its call stack entry counted, not written: see
  // sl_machine::entry_unwritten; a quiet callee's only when something
  // reads it, sl_machine::count_straight_entry.)
  int called = 0;
  if ((at.lean_shape & sl_register_instruction_s::LEAN_DEFERRED) == 0) {
    called = object.stack_count();
    wished.wish.counted = true;
  }
  // (A text stored into nothing: the callee's join builds none.)
  wished.wish.dropped = at.left.value == SL_CALL_INTO_NOTHING;
  int64_t value = 0;
  if (called >= 0)
    called = run_registers(object, entered, callee_registers, depth + 1, at.function, at.statement, call, false,
                           &value, &callee_frame);
  // (Given up by the guard on the ways out below, which run no string
  // code; before the other ends, which may.)
  const sl_straight_text_s& wish = wished.wish;
  // (As run_held_call cuts back.)
  const int cut_at = at.text_start() >= 0 ? static_cast<int>(registers[at.text_start()]) : before;
  int stored = 1;
  if (called == HANDED) [[likely]] {
    variable_pool* const pool = frame->pool;
    if (const char* const literal = wish.literal_returned; literal != nullptr) {
      // (Read as far as the length its code found, or a builder to its NUL.)
      const int read = sl_literal_length(literal, wish.literal_read);
      stored = store_text_result<true>(globals, pool, code, at, registers, marks, literal, read);
    } else if (wish.held_returned != nullptr) {
      // (It may lie in the variable stored into: copied first. Inline, as
      // nearly every call of a function handing its parameter back ends
      // here.)
      stored = store_text_result<true, true>(globals, pool, code, at, registers, marks, wish.held_returned,
                                             wish.literal_read);
    }
    if (stored == 0) [[likely]] {
      sl_machine::cut_working_back(working, cut_at);
      return next;
    }
  }
  object.execute.straight_text = wish.outer;
  if (stored < 0) {
    *result = failed_at(object, at.statement, stored);
    return -1;
  }
  return straight_text_end(object, code, at, registers, marks, frame, depth, call, wish, called, value, cut_at,
                           result);
}

int32_t sl_bound::straight_text_end(script& object, const sl_register_function_s& code,
                                    const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                    variable_local* frame, uint32_t depth, sl_function_s* call,
                                    const sl_straight_text_s& wish, int called, int64_t value, int before,
                                    int* result) {
  // (The entry's function, as the held entry was made for it: a program
  // keeps its functions' records; a missing one is the context's fault,
  // never a record made from nothing.)
  const vp_entry_s* const found = object.globals->get_record(at.function);
  if (found == nullptr || (found->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION) [[unlikely]] {
    *result = failed_at(object, at.statement, static_cast<int>(ERROR_CONTEXT));
    return -1;
  }
  const vp_entry_s& function = *found;
  sl_op_control_s words;
  words.statement = at.statement;
  words.local_pool = frame->pool;
  words.call_depth = static_cast<int32_t>(depth + 1);
  words.function_name = sl_machine::running_name(object, code, call, depth);
  sl_lean_record_s callee_room;
  sl_function_s& callee = *callee_room.get();
  ready_direct_call(&callee, function, at.statement, words);
  if (!wish.counted) {
    // A quiet callee's entry, never counted: nothing to pop when nothing
    // of the call ran, and pushed as it stays for any call that fails.
    if (called == NOT_TAKEN) return run_user_call_record(object, code, at, registers, marks, frame, depth, call, result);
    if (called < 0) object.stack_push(&callee, callee.name);
  }
  callee.literal_returned = wish.literal_returned;
  callee.literal_read = wish.literal_read;
  callee.held_returned = wish.held_returned;
  // (A function that ran into its closing brace on the executor left no
  // text, as a HANDED record of its own would hold none.)
  if ((called == HANDED || called == REGISTER_CALL_NO_VALUE) && wish.literal_returned == nullptr &&
      wish.held_returned == nullptr) {
    constexpr size_t CONTEXT = offsetof(sp_result_s, result_type_fixed);
    std::memcpy(reinterpret_cast<char*>(&callee.call.result) + CONTEXT,
                reinterpret_cast<const char*>(&call->call.result) + CONTEXT, sizeof(sp_result_s) - CONTEXT);
    sl_machine::clear_result(&call->call.result);
    called = HANDED;
  }
  return held_text_end(object, code, at, registers, marks, frame, depth, call, function, callee, words, called, value,
                       before, result);
}

// A held text call that did not end in its text stored: taken as the lean
// way takes it.
int32_t sl_bound::held_text_end(script& object, const sl_register_function_s& code,
                                const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                variable_local* frame, uint32_t depth, sl_function_s* call,
                                const vp_entry_s& function, sl_function_s& callee, sl_op_control_s& words,
                                int called, int64_t value, int before, int* result) {
  const bool unmade = (callee.literal_wanted & sl_machine::DEFERRED_RECORD) != 0;
  const bool unpushed = callee.literal_wanted == sl_machine::DEFERRED_RECORD;
  if (called == NOT_TAKEN) {
    if (!unpushed) object.stack_pop();
    return run_user_call_record(object, code, at, registers, marks, frame, depth, call, result);
  }
  if (called < 0) return lean_call_failed(object, at, callee, function, called, result);
  xStringPool* const working = object.working_pool();
  // (The variable holds another kind: the store's own steps take the text,
  // from the working pool as the call rule leaves it there.)
  const char* const literal = callee.literal_returned;
  const char* const text = literal != nullptr ? literal : callee.held_returned;
  if (text != nullptr) {
    if (unmade) sl_machine::make_deferred_record(&callee, function);
    const int length = literal != nullptr ? sl_literal_length(literal, callee.literal_read) : callee.literal_read;
    int offset = 0;
    if (working->put_string(text, length == 0 ? 1 : length, &offset) < 0) {
      *result = failed_at(object, at.statement, sl_eval::WORKING_POOL_MEMORY);
      return -1;
    }
    returned(callee.call.result, VP_BASE_ASTRING, 0, offset, length > 0 ? length : 1);
  } else {
    if (unmade) sl_machine::make_deferred_record(&callee, function);
    if (called != HANDED) returned(callee.call.result, VP_BASE_INTEGER, value, 0, 0);
  }
  return lean_call_result(object, code, at, registers, marks, frame, depth, call, words, callee, before, result);
}
#pragma GCC diagnostic pop

// A USER_CALL the present way (the lean way cannot make it): the record
// made ready, each slot filled as the bound forms fill it, and the function
// called through call_user_function. (Out of line, so that the lean way
// keeps the inliner's room for its own steps.)
int32_t sl_bound::run_user_call_record(script& object, const sl_register_function_s& code,
                                       const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                       variable_local* frame, uint32_t depth, sl_function_s* call, int* result) {
  variable_pool* const globals = object.globals.get();
  // (The record names int locals as the variables they are, in the frame.)
  variable_pool* const pool = sl_machine::frame_pool(frame, result);
  if (pool == nullptr) {
    *result = failed_at(object, at.statement, *result);
    return -1;
  }
  const sl_bound_form_s& form = *at.form;
  const sl_bound_rule_s& rule = form.rules[size_t(at.site)];
  const sl_bound_operand_s* const bound = form.arguments.data() + rule.first_argument;
  const sl_register_operand_s* const given = code.arguments.data() + at.first_argument;
  xStringPool* const working = object.working_pool();
  sl_op_control_s words;
  sl_call_words(&words, at.statement, pool, depth, sl_machine::running_name(object, code, call, depth));
  // A text argument's guard that fails: the statement's hand-over, or
  // after a call of the statement (unary) the operation list at this rule.
  auto refused = [&]() {
    if (!at.unary) return at.target;
    const int before = at.text_start() >= 0 ? static_cast<int>(registers[at.text_start()])
                                          : object.working_pool()->get_pool_size();
    return call_result_taken_over(object, code, at, registers, marks, frame, depth, call, words, nullptr, before,
                                  result);
  };
  // Each argument: an int (ints, all of them), or a text where it lies
  // (texts), read from a variable's pool (from) at an element (at, or -1).
  int64_t ints[MOST_REGISTERS];
  sl_text_argument_s texts[MOST_REGISTERS];
  variable_pool* from[MOST_REGISTERS];
  int64_t element[MOST_REGISTERS];
  void* handles[MOST_REGISTERS];
  const int count = std::min(at.argument_count, MOST_REGISTERS);
  const bool numbers = at.number_call != sl_register_instruction_s::NOT_NUMBER;
  for (int a = 0; a < count; ++a) {
    const sl_bound_operand_s& argument = bound[a];
    ints[a] = 0;
    if (((at.builtin_texts() >> a) & 1) != 0) {
      // (By its place in the working pool, below.)
      ints[a] = registers[given[a].slot];
      continue;
    }
    if (number_given(at, argument, a, numbers)) {
      ints[a] = given[a].immediate ? given[a].value : registers[given[a].slot];
      continue;
    }
    if (argument.kind == SL_BOUND_HANDLE) {
      // A handle variable that is no longer a plain one is the guard's.
      from[a] = argument.source == SL_BOUND_GLOBAL ? globals : pool;
      void* handle = nullptr;
      if (from[a] == nullptr || !handle_of(from[a]->get_record(argument.index), &handle)) return refused();
      handles[a] = handle;
      continue;
    }
    if (!read_text_argument(globals, pool, form, registers, argument, given[a], &texts[a], &from[a], &element[a]))
      return refused();
  }
  const int before = at.text_start() >= 0 ? static_cast<int>(registers[at.text_start()]) : working->get_pool_size();
  sl_function_s callee;
  ready_user_call(&callee, at.argument_count, words);
  for (int a = 0; a < count; ++a) {
    const sl_bound_operand_s& argument = bound[a];
    sp_parameter_s& slot = callee.call.parameter[a];
    if (((at.builtin_texts() >> a) & 1) != 0) {
      // A built-in's text as the call rule passes a call's result: where
      // the working pool holds it.
      slot.type = VP_BASE_ASTRING;
      slot.direct_text = nullptr;
      slot.string_index = sl_text_place_index(ints[a]);
      slot.string_length = sl_text_place_length(ints[a]);
      continue;
    }
    if (number_given(at, argument, a, numbers)) {
      // (A float by its bits; a call's value passed by its own type.)
      if (((at.real_arguments >> a) & 1) != 0) {
        slot.type = VP_BASE_FLOAT;
        std::memcpy(&slot.float_value, &ints[a], sizeof slot.float_value);
      } else {
        slot.type = VP_BASE_INTEGER;
        slot.integer_value = ints[a];
      }
      if (!argument.subscripted && (argument.source == SL_BOUND_LOCAL || argument.source == SL_BOUND_GLOBAL)) {
        slot.pool = argument.source == SL_BOUND_GLOBAL ? globals : pool;
        slot.variable_index = argument.index;
        slot.kind = SP_KIND_VARIABLE;
      }
      continue;
    }
    if (argument.kind == SL_BOUND_HANDLE) {
      // As the call rule passes a handle variable: the variable, its handle.
      slot.type = VP_BASE_HANDLE;
      slot.handle_value = handles[a];
      slot.pool = from[a];
      slot.variable_index = argument.index;
      slot.kind = SP_KIND_VARIABLE;
      continue;
    }
    slot.type = VP_BASE_ASTRING;
    if (from[a] != nullptr) {
      if (element[a] >= 0) {
        slot.subscript.count = 1;
        slot.subscript.reserved = SL_ACCESS_READ;
        slot.subscript.index[0] = static_cast<int32_t>(element[a]);
        slot.kind = SP_KIND_ARRAY;
      }
      slot.kind |= SP_KIND_VARIABLE;
      slot.pool = from[a];
      slot.variable_index = argument.index;
    }
    slot.direct_text = texts[a].at;
    slot.string_length = texts[a].length;
  }
  const int called = script_evaluate::call_user_function(object, &words, at.function, &callee);
  if (called < 0) {
    *result = failed_at(object, at.statement, called);
    return -1;
  }
  return take_user_call_result(object, code, at, registers, marks, frame, depth, call, words, callee.call.result, before,
                               result);
}

int sl_machine::bind_frame_floats(variable_pool* pool, uint64_t in_frame, const int64_t* bound) {
  for (; in_frame != 0; in_frame &= in_frame - 1) {
    const int p = __builtin_ctzll(in_frame);
    double value = 0;
    std::memcpy(&value, &bound[p], sizeof value);
    // (The image's float takes it in place, as set_value would.)
    vp_entry_s* const local = pool->get_record(p);
    const uint32_t storage = local != nullptr ? local->class_word & VP_CLASS_MASK : 1;
    if (local != nullptr && local->native_type == static_cast<uint32_t>(VP_TYPE_FLOAT) &&
        (storage == 0 || storage == VP_CLASS_FLOAT)) [[likely]] {
      local->class_word = VP_CLASS_FLOAT;
      local->value.real = value;
      continue;
    }
    if (const int stored = pool->set_value(p, nullptr, value); stored < 0) return stored;
  }
  return 0;
}

int sl_machine::store_frame_argument(variable_pool* pool, int p, uint32_t native, const sp_parameter_s& slot) {
  if (native != uint32_t(VP_TYPE_FLOAT)) return pool->set_value(p, nullptr, slot.handle_value, 1);
  return slot.type == uint32_t(VP_BASE_FLOAT) ? pool->set_value(p, nullptr, slot.float_value)
                                               : pool->store_integer(p, slot.integer_value);
}

namespace {
// A slot that holds a value: a plain one, or an element of an array
// (a bound form passes "larger(best[w], 0)" so), which binding stores as
// its value. A whole array is binding's to refuse.
bool value_slot(const sp_parameter_s& slot) {
  if ((slot.kind & SP_KIND_ARRAY) == 0) return true;
  return (slot.kind & SP_KIND_VARIABLE) != 0 && slot.pool != nullptr &&
         slot.pool->get_array_axes(slot.variable_index) == slot.subscript.count;
}
// The arguments of code keeping no frame whose parameters are ints and
// floats held in registers: an int for each int, a float for each float,
// nothing past them.
bool number_arguments(const sl_register_function_s& code, const sp_parameter_s* slots) {
  for (int p = 0; p < code.parameters; ++p)
    if (slots[p].type != (code.real_register(p) ? uint32_t(VP_BASE_FLOAT) : uint32_t(VP_BASE_INTEGER)) ||
        !value_slot(slots[p]))
      return false;
  return slots[code.parameters].type == SP_TYPE_END;
}
}  // namespace

bool sl_bound::call_registers(script& object, sl_function_s* call, int entry, int* result) {
  sl_bound_program_s* program = object.execute.bound.get();
  const int first = call->first_statement;
  if (program == nullptr || call->depth == 0 || first < 0 || size_t(first) >= program->plans.size()) return false;
  const int32_t index = program->plans[size_t(first)].register_function;
  if (index < 0) return false;
  // What the executor's entry looks at before a call, and what watches each statement.
  sl_call_state_s probe;  // machine_open reads the call alone
  probe.call = call;
  if (call->debug_mode[0] != 0 || object.trace_file != INVALID_HANDLE_VALUE ||
      object.working_pool()->get_pool_size() <= 0 || !machine_open(object, probe))
    return false;
  const sl_register_function_s& code = program->register_functions[size_t(index)];
  const sp_parameter_s* slots = call->call.parameter;
  sl_text_argument_s texts[MOST_REGISTERS];
  if (code.frame) {
    // The frame's parameters that are not texts are handles and floats.
    const uint64_t others = code.frame_slots & ((uint64_t(1) << code.parameters) - 1);
    // Strings for the string parameters, handles for the handle parameters,
    // floats or ints for the float parameters (stored as the executor's
    // entry stores them), ints for the others.
    // An element is passed as its value; a whole array is the executor's
    // error. (The end mark is looked at last: a call of fewer arguments
    // stops at its own, and the slots past it may hold anything.)
    for (int p = 0; p < code.parameters; ++p) {
      const sp_parameter_s& slot = slots[p];
      const bool text = ((code.text_slots >> p) & 1) != 0;
      const bool real = ((others >> p) & 1) != 0 && code.natives[size_t(p)] == uint32_t(VP_TYPE_FLOAT);
      // (A float parameter held in its register takes a float alone, and
      // no array: any other is the executor's to convert or refuse.)
      if (code.real_register(p)) {
        if (slot.type != uint32_t(VP_BASE_FLOAT) || !value_slot(slot)) return false;
        continue;
      }
      if (slot.type != (text ? uint32_t(VP_BASE_ASTRING) : uint32_t(VP_BASE_INTEGER)) &&
          (((others >> p) & 1) == 0 || slot.type != (real ? uint32_t(VP_BASE_FLOAT) : uint32_t(VP_BASE_HANDLE))))
        return false;
      if ((slot.kind & SP_KIND_ARRAY) && (slot.kind & SP_KIND_VARIABLE) &&
          (slot.pool == nullptr || slot.pool->get_array_axes(slot.variable_index) != slot.subscript.count))
        return false;
      if (!text) continue;
      // A text where the slot says it lies: in place, or in the working pool.
      const char* at =
          slot.direct_text != nullptr ? slot.direct_text : object.working_pool()->get_string_pointer(slot.string_index);
      if (at == nullptr) at = "";
      texts[p].at = at;
      texts[p].length = slot.direct_text != nullptr && slot.string_length >= 0 ? slot.string_length
                                                                               : static_cast<int32_t>(std::strlen(at));
      texts[p].global = false;  // (the slots say where it lies)
      texts[p].cut = slot.direct_text == nullptr;
      texts[p].working = false;
    }
    if (slots[code.parameters].type != SP_TYPE_END) return false;
  } else if (!number_arguments(code, slots)) {
    return false;
  }
  int64_t bound[MOST_REGISTERS];
  for (int p = 0; p < code.parameters; ++p) {
    if (code.real_register(p))
      std::memcpy(&bound[p], &slots[p].float_value, sizeof bound[p]);
    else
      bound[p] = fit_int(slots[p].integer_value);
  }
  if (code.wide_parameters != 0) [[unlikely]]
    sl_machine::fit_wide_parameters(code, bound, [&](int p) { return slots[p].integer_value; });
  return enter_code(object, code, call, entry, bound, texts, slots, result);
}

namespace {
// An entry into register code from outside it, open while the code runs,
// at the call depth its code runs at: stored code nothing reaches is
// emptied first.
struct machine_entry_s {
  sl_execute_s& execute;
  sl_machine_entry_s link;
  machine_entry_s(script& object, const sl_register_function_s* entering, uint32_t depth)
      : execute(object.execute), link{entering, object.execute.open_entry, depth} {
    execute.open_entry = &link;
    if (execute.bound != nullptr && execute.bound->code_made_since_sweep >= execute.bound->sweep_after &&
        (execute.machine_entries == 0 || execute.calls_handed_over == 0) && depth < uint32_t(sl_eval::MAX_CALL_DEPTH))
        [[unlikely]]
      sl_bound::empty_unreached_codes(object, entering);
    ++execute.machine_entries;
  }
  ~machine_entry_s() {
    --execute.machine_entries;
    execute.open_entry = link.outer;
  }
  machine_entry_s(const machine_entry_s&) = delete;
  machine_entry_s& operator=(const machine_entry_s&) = delete;
};
}  // namespace

bool sl_bound::enter_code(script& object, const sl_register_function_s& code, sl_function_s* call, int entry,
                          int64_t* bound, const sl_text_argument_s* texts, const sp_parameter_s* slots, int* result,
                          bool held) {
  // (A caller's code of the same program holds it already.)
  std::shared_ptr<sl_bound_program_s> hold;
  if (code.may_hand_over && !held) hold = object.execute.bound;
  const machine_entry_s open(object, &code, call->depth);
  return enter_code_in_line<true>(object, code, call, entry, bound, texts, slots, result);
}

namespace {

// What a loop's code is made from that may change while the loop turns:
// how many of its statements' forms are found, and how many functions have
// register code (never 0).
uint32_t loop_inputs(const sl_bound_program_s& program, int statement) {
  const int32_t last = program.plans[size_t(statement)].closing;
  uint32_t found = 0;
  for (int32_t at = statement; at <= last && size_t(at) < program.forms.size(); ++at)
    for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
      const sl_bound_form_s* slot = program.form_slot(at, k);
      found += slot != nullptr && slot->state == sl_bound_form_s::BOUND ? 1 : 0;
    }
  return (found << 16) + static_cast<uint32_t>(program.register_functions.size() & 0xffff) + 1;
}

}  // namespace

int sl_bound::run_machine_loop(script& object, sl_call_state_s& state, int statement) {
  constexpr uint32_t NEVER = UINT32_MAX;
  sl_bound_program_s* program = object.execute.bound.get();
  sl_function_s* const call = state.call;
  const int first = call->first_statement;
  // Top-level code has no frame: its variables are globals.
  const bool top_level = call->depth == 0;
  if (program == nullptr || (state.frame == nullptr) != top_level || first < 0 ||
      size_t(first) >= program->plans.size() || size_t(statement) >= program->plans.size() ||
      (top_level && first != object.execute.implied_entry))
    return LOOP_NOT_RUN;
  if (program->plans[size_t(statement)].machine_arrivals == NEVER) return LOOP_NOT_RUN;
  if (top_level && program->plans[size_t(first)].function_unit == sl_statement_plan_s::FUNCTION_UNKNOWN) {
    const int32_t unit = compile_top_level(object, first);
    program = object.execute.bound.get();
    program->plans[size_t(first)].function_unit = unit;
  }
  // Where the code is entered at the loop, when the executor has the
  // blocks open there that the code has.
  // (A for loop not started yet is entered at its initialiser, when the
  // code runs it.)
  const bool started =
      program->plans[size_t(statement)].keyword != SL_KEYWORD_FOR || sl_for_started(state, statement);
  auto entry_of = [&](int32_t index) {
    if (index < 0) return -1;
    const sl_register_function_s& made = program->register_functions[size_t(index)];
    for (size_t e = 0; e < made.entries.size(); ++e) {
      if (made.entries[e].first != statement) continue;
      if (made.entry_levels[e] != state.level) return -1;
      if (started) return made.entries[e].second;
      for (const auto& [opener, at] : made.initialiser_entries)
        if (opener == statement) return at;
      return -1;
    }
    return -1;
  };
  // Each loop has code of its own, made from its statements alone.
  int32_t index = program->plans[size_t(statement)].machine_code;
  if (index >= 0 && program->register_functions[size_t(index)].stale) [[unlikely]] {
    // A statement not yet run when the code was made has run: the code is
    // made again once the loop has turned a few more times.
    sl_statement_plan_s& loop_plan = program->plans[size_t(statement)];
    loop_plan.machine_code = index = sl_statement_plan_s::FUNCTION_UNKNOWN;
    if (loop_plan.machine_remakes < sl_statement_plan_s::MOST_MACHINE_REMAKES) ++loop_plan.machine_remakes;
    if (loop_plan.machine_arrivals != NEVER) loop_plan.machine_arrivals = 0;
    loop_plan.machine_refused = 0;
  }
  int32_t start = entry_of(index);
  if (start < 0 && !started) {
    // Code made before the initialiser's form was found runs the loop from
    // its test: made again once it can run the initialiser too.
    const sl_statement_plan_s& loop_plan = program->plans[size_t(statement)];
    if (index >= 0 && entry_of(index) < 0 && loop_plan.machine_remakes < sl_statement_plan_s::MOST_MACHINE_REMAKES &&
        part_form_found(*program, statement, 0))
      program->register_functions[size_t(index)].stale = true;
    return LOOP_NOT_RUN;
  }
  if (start < 0) {
    // Made once the loop has turned a few times and every statement of it
    // that has run once has run twice, so that their forms are found (or at
    // the 8th turn, a statement still lacking its form handing over, the
    // code made again once that hand-over is taken: a loop's rare branch
    // then costs its first turns on the executor, not 64 of them; or at
    // the 64th turn, after a refusal, likewise); made again
    // later when the loop was not one it can be entered at. (At 64 turns,
    // then at each power of 4 from 1,024 on, so that a branch first taken
    // late, on a loop's last row say, is found while the tries stay few.)
    constexpr uint32_t LAST_TRY = uint32_t(1) << 30;
    const uint32_t arrivals = ++program->plans[size_t(statement)].machine_arrivals;
    const bool power_of_4 = (arrivals & (arrivals - 1)) == 0 && (__builtin_ctz(arrivals) & 1) == 0;
    // (Past the loop's own statement, whose initialiser may have run once
    // only.)
    const sl_statement_plan_s& loop_plan = program->plans[size_t(statement)];
    constexpr uint32_t PENDING_TRY = 8;
    const bool first_try = loop_plan.machine_refused == 0 && arrivals >= 4 && arrivals < 64 &&
                           (arrivals == PENDING_TRY || !forms_pending(*program, statement + 1, loop_plan.closing));
    if (!first_try && arrivals != 64 && !(arrivals >= 1024 && power_of_4)) return LOOP_NOT_RUN;
    // (A loop refused before is made again only when what it is made from
    // has changed since.)
    const int32_t unit = program->plans[size_t(first)].function_unit;
    const uint32_t inputs = loop_inputs(*program, statement);
    const bool refused_so = program->plans[size_t(statement)].machine_refused == inputs;
    const int32_t made = register_machine() && unit >= 0 && !refused_so
                             ? compile_registers(object, first, unit, state.function_entry, true, statement,
                                                 top_level ? nullptr : state.frame->pool)
                             : sl_statement_plan_s::FUNCTION_NONE;
    if (made >= 0) program->plans[size_t(statement)].machine_code = index = made;
    start = made >= 0 ? entry_of(made) : -1;
    if (start < 0) {
      program->plans[size_t(statement)].machine_refused = inputs;
      if (arrivals == LAST_TRY || !register_machine()) program->plans[size_t(statement)].machine_arrivals = NEVER;
      return LOOP_NOT_RUN;
    }
  }
  // What watches each statement, and the
  // frame as the code was made for it: every local an int, or a string it reads there.
  if (call->debug_mode[0] != 0 || object.trace_file != INVALID_HANDLE_VALUE ||
      object.working_pool()->get_pool_size() <= 0 || !machine_open(object, state))
    return LOOP_NOT_RUN;
  sl_register_function_s& code = program->register_functions[size_t(index)];
  // Top-level code runs in an empty frame of its own while the machine
  // runs it: what it runs through a form or an operation list finds every
  // variable among the globals all the same.
  variable_local top_frame;
  if (top_level) {
    if (code.variables != 0 || top_frame.initialize(object.frame_list(), &object.frames.first_free) < 0)
      return LOOP_NOT_RUN;
    top_frame.pool->owner = &object;
  }
  // (Lent to the state for the loop's run alone, and taken back before the
  // frame ends.)
  struct frame_lent {
    sl_call_state_s& state;
    variable_local* const lent;
    frame_lent(sl_call_state_s& to, variable_local* frame) : state(to), lent(frame) {
      if (lent != nullptr) state.frame = lent;
    }
    ~frame_lent() {
      if (lent != nullptr) state.frame = nullptr;
    }
  } lent{state, top_level ? &top_frame : nullptr};
  variable_pool* const locals = state.frame->pool;
  if (locals->get_entry_count() != code.variables) return LOOP_NOT_RUN;
  int64_t registers[MOST_REGISTERS];
  for (int p = 0; p < code.variables; ++p) {
    const vp_entry_s* local = locals->get_record(p);
    const uint32_t storage = local->class_word & VP_CLASS_MASK;
    // A float local is read into its register (0.0 while it holds nothing).
    if (code.real_register(p)) {
      if (local->native_type != static_cast<uint32_t>(VP_TYPE_FLOAT) || (storage != 0 && storage != VP_CLASS_FLOAT))
        return LOOP_NOT_RUN;
      registers[p] = 0;
      if (storage != 0) std::memcpy(&registers[p], &local->value.real, sizeof registers[p]);
      continue;
    }
    // Other locals stay in the frame, of the types the code was made for.
    if (((code.frame_slots >> p) & 1) != 0) {
      if (local->native_type != code.natives[size_t(p)]) return LOOP_NOT_RUN;
      registers[p] = 0;
      continue;
    }
    // A string local stays in the frame, where the code reads it.
    if (((code.text_slots >> p) & 1) != 0) {
      if (local->native_type != static_cast<uint32_t>(VP_TYPE_STRING) || (storage != 0 && storage != VP_CLASS_STRING))
        return LOOP_NOT_RUN;
      registers[p] = 0;
      continue;
    }
    // An int, dword or qword local, of the type the code was made for.
    if (local->native_type != code.natives[size_t(p)] || !sl_machine::integer_local(local->native_type) ||
        (storage != 0 && storage != VP_CLASS_INTEGER))
      return LOOP_NOT_RUN;
    registers[p] = storage != 0 ? local->value.integer : 0;
  }
  // (The entry's jump aimed by its bytes too, as aim_jumps aims them.)
  code.code.front().target = start;
  code.code.front().jump = start * static_cast<int32_t>(sizeof(sl_register_instruction_s));
  std::shared_ptr<sl_bound_program_s> hold = object.execute.bound;
  sl_call_state_s* const outer_state = object.execute.machine_state;
  object.execute.machine_state = &state;
  int64_t value = 0;
  int result = 0;
  {
    const machine_entry_s open(object, &code, call->depth);
    result = run_registers(object, code, registers, call->depth, state.function_entry, call->calling_statement, call,
                           true, &value, state.frame);
  }
  object.execute.machine_state = outer_state;
  return result < 0 ? result : LOOP_STOPPED;
}

namespace {

// Fixed arrays made by entries copied in, whose places lie in the first
// bytes of the pool's shared block: the block, empty and long enough for
// them, is taken as their making takes it (false: nothing done). Past its
// used part the block is zero, as each array starts.
bool take_arrays_made(variable_pool* pool, int bytes) {
  mem_acd_s& shared = pool->shared;
  if (!mem::is_allocated(&shared) || shared.pointer == nullptr || shared.used != 0 || bytes <= 0 ||
      int64_t(bytes) + variable_pool::ARRAY_SLACK > shared.allocated)
    return false;
#ifndef NDEBUG
  // Every way that lowers used zeroes what it gives up (reset_used), even
  // when another function's arrays filled it.
  const auto* block = static_cast<const unsigned char*>(shared.pointer);
  assert(std::all_of(block, block + bytes, [](unsigned char byte) { return byte == 0; }));
#endif
  shared.used = bytes;
  return true;
}

}  // namespace

// (Out of line: the frames of code without arrays, most of them, are made
// inside the callers' steps.)
[[gnu::noinline]] int sl_machine::make_frame_arrays(script& object, variable_pool* pool,
                                                    const sl_register_function_s& code,
                                                    const sl_frame_images_s& images) {
  static_assert(sizeof(sl_frame_images_s::array_made_s::value) == sizeof(vp_entry_s::value), "a value whole");
  const std::vector<vp_entry_s>& image = frame_image(code);
  const bool whole = &image == &images.body_entries && pool->get_entry_count() == int(image.size());
  if (whole && images.arrays_made_bytes > 0 && take_arrays_made(pool, images.arrays_made_bytes)) {
    size_t n = 0;
    for (const sl_local_array_s& array : images.body_arrays) {
      vp_entry_s* entry = pool->get_record(array.index);
      entry->class_word = images.arrays_made[n].class_word;
      std::memcpy(&entry->value, images.arrays_made[n].value, sizeof entry->value);
      ++n;
    }
    return 0;
  }
  const bool empty = !mem::is_allocated(&pool->shared) || pool->shared.used == 0;
  const int result = object.make_local_arrays(pool, images.body_arrays);
  if (result < 0 || !whole || !empty || images.arrays_made_bytes != 0) return result;
  // Kept when every array lies in the shared block (none grows), and few.
  size_t n = 0;
  for (const sl_local_array_s& array : images.body_arrays) {
    const vp_entry_s* entry = pool->get_record(array.index);
    if (n == sl_frame_images_s::MOST_ARRAYS_MADE || entry == nullptr || entry->class_word != VP_CLASS_ARRAY ||
        entry->value.array.block != nullptr) {
      images.arrays_made_bytes = -1;
      return result;
    }
    images.arrays_made[n].class_word = entry->class_word;
    std::memcpy(images.arrays_made[n].value, &entry->value, sizeof entry->value);
    ++n;
  }
  if (n > 0 && pool->shared.used > 0) images.arrays_made_bytes = pool->shared.used;
  return result;
}
