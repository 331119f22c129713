// The register machine's runner: run_registers steps through a code's
// instructions over registers, its int locals in registers and its other
// locals in the call's frame. A function of ints alone (fib, a classifier
// of numbers) runs as a few instructions that cannot fail, convert or look
// at a frame: a call pushes and pops the call stack, binds its arguments as
// the variable store would, checks its result as a return does and logs
// the depth error and the truncation warning where the executor logs them.
// A statement the code does not run hands the call, when reached, to the
// executor with the frame and state the executor would have had there.
// (The making of the code is script_bound_registers_making.cpp.)
#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/script_engine_stats.h"
#include "FrameWork/Support/script/script_bound_numbers.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {
using sl_machine::fit_int;
using sl_machine::HANDED;
using sl_machine::MOST_REGISTERS;
using sl_machine::NOT_TAKEN;
using sl_machine::returned;

// A float comparison's truth, as the float routine gives it.
inline bool float_comparison_holds(uint32_t op, double l, double r) {
  switch (op) {
    case sl_op::EQ: return l == r;
    case sl_op::NE: return l != r;
    case sl_op::GT: return l > r;
    case sl_op::LT: return l < r;
    case sl_op::GE: return l >= r;
    default: return l <= r;
  }
}

using sl_machine::failed_at;

// A character of a string variable (at's function, of native type at's
// code) read where the string lies, as the pool reads one: 0 at or past its
// length. False when the variable is not such a string or the position is
// refused (the pool's subscript check fails for it).
[[gnu::always_inline]] inline bool char_of(variable_pool* pool, const sl_register_instruction_s& at,
                                           int64_t position, int64_t* made) {
  const vp_entry_s* found = pool->get_record(at.function);
  const uint32_t storage = found != nullptr ? found->class_word & VP_CLASS_MASK : 0;
  if (found == nullptr || found->native_type != at.code || (storage != VP_CLASS_STRING && storage != 0) ||
      position < 0 || position > 0x7FFFFFFF)
    return false;
  const vp_string_s& string = found->value.string;
  *made = 0;
  if (position < string.length && string.offset > 0) {
    const char* text = pool->get_string_pointer(string.offset);
    if (text != nullptr) *made = static_cast<unsigned char>(text[position]);
  }
  return true;
}

// A character of a text parameter (or a text stored into a string local)
// that a frame not taken yet holds, read where it lies: false for any
// other local, or a position not inside the text up to its first NUL
// (where the pool, once the frame is taken, reads it).
[[gnu::always_inline]] inline bool held_char(variable_local* frame, const sl_register_instruction_s& at,
                                             int64_t position, int64_t* made) {
  std::string_view text;
  if (!sl_machine::deferred_frame::of(frame)->text_of(at.function, &text) || position < 0 ||
      position >= static_cast<int64_t>(text.size()))
    return false;
  *made = static_cast<unsigned char>(text[size_t(position)]);
  return true;
}

// A straight call's int and float arguments bound into its callee's
// parameters, each int fitted as binding stores it, a float by its bits.
// (Apart, so that the call's common way keeps its registers.)
[[gnu::noinline]] void bind_int_arguments(const sl_register_instruction_s& at, const sl_register_operand_s* given,
                                          const int64_t* registers, int64_t* bound) {
  const uint32_t reals = at.real_arguments;
  for (int a = 0; a < at.argument_count; ++a) {
    const int64_t value = given[a].immediate ? given[a].value : registers[given[a].slot];
    bound[a] = ((reals >> a) & 1) != 0 ? value : sl_machine::fit_int(value);
  }
}

// A straight call's arguments bound into callee's parameters when some are
// dwords or qwords: each fitted to its parameter's type as binding stores
// it (a float by its bits, an int as an int, a qword as it is, a dword
// wrapped into 32 bits as fit_wide wraps it; a cut noted nowhere).
// (Apart, so that the call's common way keeps its registers.)
[[gnu::noinline]] void bind_wide_arguments(const sl_register_function_s& callee, const sl_register_instruction_s& at,
                                           const sl_register_operand_s* given, const int64_t* registers,
                                           int64_t* bound) {
  const uint32_t as_is = at.real_arguments | callee.wide_parameters;
  for (int a = 0; a < at.argument_count; ++a) {
    const int64_t value = given[a].immediate ? given[a].value : registers[given[a].slot];
    bound[a] = ((as_is >> a) & 1) != 0 ? value : sl_machine::fit_int(value);
  }
  sl_machine::fit_wide_parameters(callee, bound, [bound](int p) { return bound[p]; });
}

// A user call's kept callee code (callee_code, of a call of a statement of
// numbers) that takes the call straight, as the compiler makes a CALL for
// a callee whose code it finds: the code of the program running and of
// the function, keeping no frame, taking the arguments as they are (ints
// for int parameters, floats for float ones) and returning the value the
// call takes. Code that may hand over is called so from code of the
// program running alone, and not from code entered in a running call,
// whose loops the compiler calls no such code from either: its hand-over
// makes the call's record then, as a CALL's does, and the statement's
// calls are followed by the check that the script was not loaded again, as
// any user call's are.
[[gnu::always_inline]] inline bool straight_callee(script& object, variable_pool* globals,
                                                   const sl_register_function_s& code,
                                                   const sl_register_instruction_s& at) {
  const sl_register_function_s* const callee = at.callee_code;
  const vp_entry_s* const function = globals->get_record(at.function);
  const sl_bound_program_s* const program = object.execute.bound.get();
  // (A trace of the statements takes the call's record, as the lean way does.)
  if (!sl_machine::kept_code_holds(callee, program, function) || object.trace_file != INVALID_HANDLE_VALUE)
    return false;
  if (callee->frame || callee->text_result || callee->in_place || callee->void_result ||
      (callee->may_hand_over && (code.owner != program || code.in_place)) ||
      callee->parameters != at.argument_count || callee->parameters > 32 ||
      callee->return_type != static_cast<int32_t>(function->native_type))
    return false;
  const uint64_t parameters = (uint64_t(1) << callee->parameters) - 1;
  return (callee->real_slots & parameters) == at.real_arguments;
}

// A function's code that calls through the record a callee whose code came
// later, which it could call straight, or code made early that hands over a
// statement not yet run when it was made: made again for the function's
// next calls (as a late call's caller is), from the plans as they are now.
[[gnu::cold, gnu::noinline]] void remake_before_callees(script& object, const sl_register_function_s& code) {
  sl_bound_program_s* const program = object.execute.bound.get();
  if (program == nullptr || program != code.owner || code.first_statement < 0 ||
      size_t(code.first_statement) >= program->plans.size())
    return;
  sl_statement_plan_s& caller = program->plans[size_t(code.first_statement)];
  if (caller.register_function >= 0 && &program->register_functions[size_t(caller.register_function)] == &code) {
    caller.register_function = sl_statement_plan_s::FUNCTION_UNKNOWN;
    code.replaced = true;
    caller.register_calls = 0;
  }
}

// Code no longer to be called straight (made again in another shape, or
// to be made again): each function's code calling it so is made again for
// its next calls, and the code calling that straight in turn. A late call
// looks its callee's code up again at its next call instead (which remakes
// its function when that code is of another shape, and hands its statement
// over while there is none). The calls running the old code finish on it,
// and code calling it keeps calling it, which stays right, until then.
[[gnu::cold, gnu::noinline]] void callers_made_again(script& object, const sl_register_function_s& old) {
  sl_bound_program_s* const program = object.execute.bound.get();
  std::vector<const sl_register_function_s*> gone{&old};
  for (size_t next = 0; next < gone.size(); ++next) {
    for (sl_register_function_s& caller : program->register_functions) {
      if (caller.replaced) continue;
      bool called = false;
      for (const sl_register_instruction_s& call : caller.code) {
        if (call.callee_code != gone[next]) continue;
        if (call.op == SL_REGISTER_CALL_LATE || call.op == SL_REGISTER_CALL_LATE_HELD)
          call.callee_code = nullptr;
        else if (call.op == SL_REGISTER_CALL)
          called = true;
      }
      if (!called) continue;
      if (caller.in_place) {
        caller.stale = true;
      } else {
        remake_before_callees(object, caller);
        if (caller.replaced) gone.push_back(&caller);
      }
    }
  }
}

// Code made early whose hand-over of a statement not yet run was taken:
// made again for the function's next calls (remake_before_callees). Code
// calling it straight (CALL, CALL_LATE: the function's calls may all come
// from there, a loop on register code, say, and never reach the executor)
// keeps calling it until the new code is made: each later hand-over of the
// old code counts a call as the executor counts its calls, and once the new
// code is there and can be entered the same way, every call kept for the
// old code takes it; a calling function's code, made while the callee might
// hand over, is made again when the new code cannot (so that it may be
// called straight in turn). New code that cannot be entered the same way
// (it keeps a frame the old one did not, say) has its straight callers
// made again (callers_made_again), so that none keeps handing over at
// every call for good.
[[gnu::cold, gnu::noinline]] void early_hand_over_taken(script& object, const sl_register_function_s& old, int entry) {
  sl_bound_program_s* program = object.execute.bound.get();
  if (program == nullptr || old.owner != program || old.first_statement < 0 ||
      size_t(old.first_statement) >= program->plans.size())
    return;
  if (!old.replaced) {
    remake_before_callees(object, old);
    return;
  }
  const int first = old.first_statement;
  if (program->plans[size_t(first)].register_function == sl_statement_plan_s::FUNCTION_UNKNOWN) {
    const int32_t unit = program->plans[size_t(first)].function_unit;
    if (unit < 0 || !sl_bound::register_machine()) return;
    sl_bound::count_function_call(object, first, unit, entry);
    program = object.execute.bound.get();
  }
  const int32_t index = program->plans[size_t(first)].register_function;
  if (index == sl_statement_plan_s::FUNCTION_UNKNOWN) return;
  const sl_register_function_s* made = index >= 0 ? &program->register_functions[size_t(index)] : nullptr;
  if (made == &old) return;
  if (made == nullptr || made->frame != old.frame || made->text_result != old.text_result ||
      made->numbers != old.numbers || made->in_place || made->void_result != old.void_result ||
      made->parameters != old.parameters || made->return_type != old.return_type ||
      made->real_slots != old.real_slots || made->text_slots != old.text_slots ||
      made->frame_slots != old.frame_slots || made->wide_parameters != old.wide_parameters ||
      (old.keeps_arrays && !made->keeps_arrays)) {
    // (A caller made while its callee kept arrays keeps its own records
    // over the call, and says so to its callers: made again, it no longer
    // does.)
    callers_made_again(object, old);
    return;
  }
  const bool hands_less = old.may_hand_over && !made->may_hand_over;
  for (sl_register_function_s& caller : program->register_functions) {
    if (caller.replaced) continue;
    bool called = false;
    for (const sl_register_instruction_s& call : caller.code) {
      if ((call.op != SL_REGISTER_CALL && call.op != SL_REGISTER_CALL_LATE && call.op != SL_REGISTER_CALL_LATE_HELD) ||
          call.callee_code != &old)
        continue;
      call.callee_code = made;
      called = true;
    }
    if (!called || !hands_less || !caller.may_hand_over) continue;
    if (caller.in_place)
      caller.stale = true;
    else
      remake_before_callees(object, caller);
  }
}

// The code a late call runs (kept in the instruction), once its function
// has code of ints alone: false while it has none. When it will have none,
// the function making the call is made again for its next calls, without
// late calls.
[[gnu::cold, gnu::noinline]] bool late_callee(script& object, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at) {
  sl_bound_program_s* const program = object.execute.bound.get();
  if (program == nullptr || program != code.owner || at.callee < 0 || size_t(at.callee) >= program->plans.size())
    return false;
  const int32_t index = program->plans[size_t(at.callee)].register_function;
  if (index == sl_statement_plan_s::FUNCTION_UNKNOWN) return false;
  const sl_register_function_s* made = index >= 0 ? &program->register_functions[size_t(index)] : nullptr;
  if (made == nullptr || made->frame || made->text_result || made->numbers || made->in_place ||
      made->parameters != at.argument_count) {
    if (!code.in_place && code.first_statement >= 0 && size_t(code.first_statement) < program->plans.size()) {
      sl_statement_plan_s& caller = program->plans[size_t(code.first_statement)];
      if (caller.register_function >= 0 && &program->register_functions[size_t(caller.register_function)] == &code) {
        caller.register_function = sl_statement_plan_s::FUNCTION_UNKNOWN;
        code.replaced = true;
        caller.register_calls = 0;
      }
    }
    return false;
  }
  at.callee_code = made;
  return true;
}

// The rare ways of run_registers' steps, each a call of a cold function
// here, so that the compiler lays the way out apart from the steps' common
// ways (in the function's cold part) and the hot code keeps to fewer cache
// lines.
// The instruction the operation list takes the statement over at (a
// statement's start, or a step's own way there).
[[gnu::cold, gnu::noinline]] const sl_register_instruction_s* taken_over(const sl_register_instruction_s* base,
                                                                         int32_t to) {
  return base + to;
}

// The value of a text a move stored that may start a number.
[[gnu::cold, gnu::noinline]] int64_t stored_text_number(const char* stored) { return sl_text_as_integer(stored); }

// A store that cut its value, warned of at the statement, as the executor
// warns of it.
[[gnu::cold, gnu::noinline]] void warn_cut(script& object, int statement) { object.execute_warn_truncated(statement); }

// A value an int local cannot hold, fitted to it as the int store fits it.
[[gnu::cold, gnu::noinline]] int64_t cut_to_int(int64_t made) { return variable_pool::fit_to_type(VP_TYPE_INT, made); }

// An int function's returned value past what an int holds, as the return's
// check cuts it (a dword function's past a dword's top; a qword's never).
[[gnu::cold, gnu::noinline]] int64_t cut_returned(script& object, const sl_register_function_s& code, int statement,
                                                  int64_t result) {
  const int type = sl_machine::integer_local(static_cast<uint32_t>(code.return_type)) ? code.return_type : VP_TYPE_INT;
  if (variable_pool::is_base_int_overflow(type, result)) {
    object.execute_warn_truncated(statement);
    result = variable_pool::truncate_value(type, result);
  }
  return result;
}

// The record and call stack entry of the running call (entry's) that a
// quiet callee's lean call left unmade, made as its entry would have made
// them: 0 or the error.
[[gnu::cold, gnu::noinline]] int make_deferred_entry_of(script& object, variable_pool* globals, sl_function_s* call,
                                                       int entry) {
  const vp_entry_s* const function = globals->get_record(entry);
  if (function == nullptr) return static_cast<int>(ERROR_CONTEXT);
  if (!sl_machine::make_deferred_record(call, *function)) return 0;
  const int pushed = object.stack_push(call, call->name);
  return pushed < 0 ? pushed : 0;
}

// The steps of code run the first time, kept in its instructions: each
// instruction's handler, a dword's or qword's store its own (wide), or the
// counting step for every one with the engine's counters on. (The counters
// asked here, not at each entry of the code.)
[[gnu::cold, gnu::noinline]] void set_steps(const sl_register_function_s& code, const void* const* handlers,
                                            const void* counting, const void* wide) {
  if (!sl_engine_stats::on()) counting = nullptr;
  for (const sl_register_instruction_s& made : code.code)
    made.step = counting != nullptr ? counting : made.wide_store() ? wide : handlers[made.op];
  code.stepped = true;
}

// An instruction run with the engine's counters on: a statement counted
// where one starts (another statement than the last counted's, or a jump
// back), a form's apart unless a join over calls (join_calls, a FORM's
// code) is.
[[gnu::cold, gnu::noinline]] void count_step(script& object, const sl_register_instruction_s* at, uint32_t join_calls,
                                             int32_t* counted_statement, const sl_register_instruction_s** counted_at) {
  if (at->op != SL_REGISTER_HAND_OVER && at->op != SL_REGISTER_DIVISION_FAILED &&
      (at->statement != *counted_statement || at <= *counted_at)) {
    *counted_statement = at->statement;
    const bool form = at->op == SL_REGISTER_FORM || at->op == SL_REGISTER_FORM_IF ||
                      (at->op == SL_REGISTER_FORM_RETURN && (at->code & join_calls) == 0);
    sl_engine_stats::count_register(object, at->statement, form && (at->code & join_calls) == 0);
  }
  *counted_at = at;
}

// Whether the instruction after a KEY whose read's key is not there is
// the read of its array's element by that position on the KEY's axis,
// which then reads the empty value as the fetch reads it: once the int
// subscripts on the other axes are ones the fetch takes (0 to 0x7FFFFFFF).
[[gnu::cold]] bool reads_missing_key(const sl_register_function_s& code, const sl_register_instruction_s* at,
                                     const int64_t* registers) {
  if (!at->key_missing_reads_empty() || at + 1 >= code.code.data() + code.code.size()) return false;
  const sl_register_instruction_s& read = at[1];
  if (read.op != SL_REGISTER_LOAD_ELEMENTS || read.statement != at->statement || read.argument_count < 1 ||
      read.argument_count > 3 || read.function != at->function || read.prefix != at->prefix || read.code != at->code)
    return false;
  const sl_register_operand_s* const subscripts = code.arguments.data() + read.first_argument;
  const int axis = static_cast<int>(at->right.value);
  if (axis >= read.argument_count || subscripts[axis].immediate || subscripts[axis].slot != at->result) return false;
  for (int32_t k = 0; k < read.argument_count; ++k) {
    if (k == axis) continue;
    const int64_t index = subscripts[k].immediate ? subscripts[k].value : registers[subscripts[k].slot];
    if ((!subscripts[k].immediate && subscripts[k].slot == at->result) || index < 0 || index > 0x7FFFFFFF)
      return false;
  }
  return true;
}

// Whether a LOAD_ELEMENTS that reads_missing_key_again reads by a KEY's
// position whose key is not there, on any axis, the int subscripts on the
// other axes ones the fetch takes. (The KEY is the last instruction of the
// statement before the read that wrote the subscript's register: an int
// subscript that holds -2 is the fetch's error, never a key not there.)
[[gnu::cold]] bool reads_missing_key_again(const sl_register_function_s& code, const sl_register_instruction_s* read,
                                           const sl_register_operand_s* subscripts, const int64_t* registers) {
  const auto by_key = [&](int32_t slot) {
    for (const sl_register_instruction_s* at = read; at-- > code.code.data() && at->statement == read->statement;)
      if (at->result == slot) return at->op == SL_REGISTER_KEY;
    return false;
  };
  int32_t missing = -1;
  for (int32_t k = 0; k < read->argument_count && missing < 0; ++k)
    if (!subscripts[k].immediate && registers[subscripts[k].slot] == -2 && by_key(subscripts[k].slot))  // (KEY_MISSING)
      missing = k;
  if (missing < 0) return false;
  for (int32_t k = 0; k < read->argument_count; ++k) {
    if (k == missing) continue;
    const int64_t index = subscripts[k].immediate ? subscripts[k].value : registers[subscripts[k].slot];
    if (index < 0 || index > 0x7FFFFFFF) return false;
  }
  return true;
}

// A plain key looked up on its KEY's array, on its axis: the position;
// -2 (sl_bound::KEY_MISSING) when it is not there and the array is as the
// KEY knew it; -1 when it is not plain, or not there on an array not as
// the KEY knew it. (A record that holds the key on the KEY's array and
// axis holds it as the memo's does: the element's own step that takes the
// position checks the array. Only a key not there is the array's to
// answer for.)
[[gnu::always_inline]] inline int looked_up_key(const sl_key_memo_s& memo, variable_pool* pool,
                                                const sl_register_instruction_s& at, const char* text,
                                                size_t length) {
  if (!sl_machine::plain_key(std::string_view(text, length))) return -1;
  const int axis = static_cast<int>(at.right.value);
  // (The memo's record, which found_key tried unless its epoch was gone,
  // is not tried again as the pool's last key.)
  const int position = pool->array_key_seeded_kept_position(at.function, axis, memo.seed, text, length, memo.record);
  if (position >= 0) [[likely]]
    return position;
  const vp_entry_s* const array = pool->get_record(at.function);
  if (array == nullptr || array->native_type != at.code || array->class_word != VP_CLASS_ARRAY ||
      axis >= (array->value.array.axis_byte & VP_AXIS_COUNT_MASK))
    return -1;
  return -2;
}

// A KEY's key that neither its memo nor its ways hold: looked up as
// found_key looks it up, and kept in the memo and in its set's first way,
// the way there before moved to the second.
[[gnu::noinline]] int64_t key_looked_up_kept(const sl_register_function_s& code, const sl_register_instruction_s& at,
                                             variable_pool* pool, const char* text, size_t length,
                                             sl_key_ways_s::way_s* set) {
  sl_key_memo_s& memo = code.key_memos[size_t(at.site)];
  const int position = looked_up_key(memo, pool, at, text, length);
  if (position < 0) return position;
  --memo.ways_score;
  memo.epoch = pool->key_epoch();
  memo.record = pool->last_key_record();
  memo.position = position;
  memo.length = static_cast<uint32_t>(length);
  set[1] = set[0];
  set[0] = {memo.record, position, memo.length};
  return position;
}

// A KEY's key that its memo did not hold: one of the few it met before
// (the two ways of its set, while its keys are often met again: its memo's
// ways_score not 0), else key_looked_up_kept's. (Out of line: the memo's
// run is the common one.)
[[gnu::noinline]] int64_t key_found_again(const sl_register_function_s& code, const sl_register_instruction_s& at,
                                          variable_pool* pool, const char* text, size_t length) {
  // (An empty key is never plain, and an empty way's length is 0: run_key
  // finds it, for its error.)
  if (length == 0) [[unlikely]]
    return -1;
  sl_key_ways_s& ways = code.key_ways[size_t(at.site)];
  const uint64_t epoch = pool->key_epoch();
  // (A new epoch empties every way.)
  if (ways.epoch != epoch) [[unlikely]] {
    ways.epoch = epoch;
    for (auto& set : ways.ways) set[0].length = set[1].length = 0;
  }
  sl_key_ways_s::way_s* const set = ways.ways[sl_key_ways_s::set_of(text, length)];
  const sl_key_ways_s::way_s* way = &set[0];
  if (way->length != length || !pool->key_record_holds(way->record, text, length)) {
    way = &set[1];
    if (way->length != length || !pool->key_record_holds(way->record, text, length))
      return key_looked_up_kept(code, at, pool, text, length, set);
  }
  sl_key_memo_s& memo = code.key_memos[size_t(at.site)];
  if (memo.ways_score < sl_key_ways_s::MOST_SCORE) ++memo.ways_score;
  memo.epoch = epoch;
  memo.record = way->record;
  memo.position = way->position;
  memo.length = way->length;
  return way->position;
}

// A KEY's common run in one pass, inline in the register loop: the key's
// text read once where it lies (a literal whole, a string variable's stored
// bytes, a text parameter of a frame not taken yet as it is held); the
// position the KEY found last when its array's pool has dropped no key
// since (so the record that held the key holds it still, at the same
// position) and that record's name is those bytes (the array itself is not
// looked at: the element's own step that takes the position checks it);
// else, a plain key on an array as the KEY knew it, looked up on its axis
// and kept for the next run. The position; -2 (run_key's KEY_MISSING) when
// such a key is not there, which run_key then does not look up again; -1
// when run_key is to find it (a key not plain, the array or the key's
// variable changed).
[[gnu::always_inline]] inline int64_t found_key(script& object, const sl_register_function_s& code,
                                                const sl_register_instruction_s& at, variable_local* frame) {
  variable_pool* const pool = at.prefix ? frame->pool : object.global_pool();
  if (pool == nullptr) [[unlikely]]
    return -1;
  const sl_register_operand_s& key = at.left;
  const char* text;
  size_t length;
  if (key.immediate) {
    const std::string& literal = code.texts[size_t(key.value)];
    text = literal.data();
    length = literal.size();
  } else if (variable_pool* const owner = key.value != 0 ? object.global_pool() : frame->pool; owner == nullptr) {
    std::string_view held;
    if (!sl_machine::deferred_frame::of(frame)->text_of(key.slot, &held)) return -1;
    text = held.data();
    length = held.size();
  } else {
    const vp_entry_s* const variable = owner->get_record(key.slot);
    if (variable == nullptr || variable->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
        (variable->class_word & VP_CLASS_MASK) != VP_CLASS_STRING || variable->value.string.offset <= 0)
      return -1;
    length = static_cast<uint32_t>(variable->value.string.length);
    text = owner->text_in_place(variable->value.string.offset);
    if (text == nullptr) return -1;
  }
  sl_key_memo_s& memo = code.key_memos[size_t(at.site)];
  if (memo.epoch == pool->key_epoch() && length == memo.length && pool->key_record_holds(memo.record, text, length))
    return memo.position;
  if (memo.ways_score != 0) return key_found_again(code, at, pool, text, length);
  const int position = looked_up_key(memo, pool, at, text, length);
  if (position < 0) return position;
  memo.epoch = pool->key_epoch();
  memo.record = pool->last_key_record();
  memo.position = position;
  memo.length = static_cast<uint32_t>(length);
  return position;
}

// The text of the string variable a comparison with a literal reads where
// it lies: a global's or a local's as it is stored, or a text parameter of
// a frame not taken yet as a view of the bytes the caller's argument has
// (*exact: compared byte for byte, as equals_literal compares it). False
// when it cannot be read so, for the comparison's own way.
[[gnu::always_inline]] inline bool compared_text(script& object, variable_local* frame,
                                                 const sl_register_instruction_s& at, std::string_view* held,
                                                 bool* exact) {
  variable_pool* const pool = at.left.value != 0 ? object.global_pool() : frame != nullptr ? frame->pool : nullptr;
  *exact = pool == nullptr;
  return *exact ? frame != nullptr && sl_machine::deferred_frame::of(frame)->text_of(at.left.slot, held)
                : sl_machine::text_where(pool, at.left.slot, held);
}

// That text against a literal, as the comparison makes it.
[[gnu::always_inline]] inline bool held_equals(bool exact, std::string_view held, const std::string& literal) {
  return exact ? sl_machine::same_bytes(held, literal) : sl_machine::where_equals(held, literal);
}

}  // namespace

// (Its start aligned to 256 bytes: the code is laid out from it, and any
// growth of the tables before the code moved it, and every hot step after
// it, against the cache lines, a few percent either way on every program.)
[[gnu::aligned(256)]] int sl_bound::run_registers(script& object, const sl_register_function_s& code,
                                                  int64_t* registers, uint32_t depth, int entry, int calling,
                                                  sl_function_s* call, bool outer, int64_t* value,
                            variable_local* frame) {
  // The caller has bound the parameters into the first registers and
  // cleared the body's locals. (Emptied code is reached by nothing.)
  assert(!code.emptied);
  // (Named for a sweep made inside it: see sl_execute_s::running_codes.)
  object.execute.running_codes[uint8_t(depth)] = &code;
  const sl_register_instruction_s* const base = code.code.data();
  const sl_register_instruction_s* at = base;
  using sl_machine::FULL, sl_machine::VALUED, sl_machine::CUT, sl_machine::CLOSED;
  constexpr uint64_t ENDED = VALUED | CLOSED | FULL;
  auto ended_at = [](int32_t statement, uint64_t ended) { return uint64_t(uint32_t(statement)) | ended; };
  // For a hand-over: the last statement run, in the low 32 bits, with the
  // last value's marks (VALUED, CLOSED, FULL) in one word, so that a test or
  // a statement's end sets both at once; and the last test's value. With
  // FULL, the last value is a form's or a built-in's statement's, whole in
  // form_value.
  uint64_t last = ended_at(code.first_statement, 0);
  int64_t test = 0;
  // (Set by the first form run, before anything reads it: a call that runs
  // none does not clear it.)
  sl_statement_value_s form_value;
  // The value of the last statement of numbers, kept as its end found it
  // and made whole in form_value only when something reads it (a
  // hand-over) or may write it (a form, a built-in, a join or a text
  // append that runs). Only the flag is set at the start: the others are
  // read once it is set, with them.
  bool numbers_pending = false, numbers_cut;
  uint32_t numbers_kind;
  int64_t numbers_integer, numbers_bits;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
  auto settle_numbers = [&]() __attribute__((always_inline)) {
    if (!numbers_pending) return;
    numbers_pending = false;
    form_value = sl_statement_value_s{};
    form_value.integer = numbers_integer;
    std::memcpy(&form_value.real, &numbers_bits, sizeof form_value.real);
    form_value.type = numbers_kind != 0 ? VP_BASE_FLOAT : VP_BASE_INTEGER;
    // (A float is true unless it is 0: a NaN is true.)
    form_value.truth = numbers_kind != 0 ? !(form_value.real == 0.0) : form_value.integer != 0;
    form_value.truncated = numbers_cut;
  };
#pragma GCC diagnostic pop
  // The locals stored, by register (a hand-over stores them alone), and the
  // other marks of sl_machine (WRITTEN, CUT): one word to start.
  uint64_t marks = 0;
  // The arrays the fused element instructions found in this run (see
  // fuse_code), found again after the pool's own path takes an access or
  // after a call, which may move or change them.
  sl_machine::text_records_s text_records;
  auto& records = text_records.one;
  auto& axes_records = text_records.two;
  auto forget_records = [&code, &records, &axes_records]() __attribute__((always_inline)) {
    sl_machine::forget_records(code, records, axes_records);
  };
  forget_records();
  // Before an access the pool's own path takes they are forgotten and the
  // access counted: it may move an array, which a caller holding records of
  // its own then finds again too.
  auto records_may_move = [&object, &forget_records]() __attribute__((always_inline)) {
    sl_machine::count_array_move(object);
    forget_records();
  };
  // An element instruction's pool: the frame's with prefix, else the globals.
  auto pool_of = [&object, frame](const sl_register_instruction_s& made) {
    return made.prefix ? frame->pool : object.globals.get();
  };
  // (Both read, then one chosen, which the compiler makes a move on a
  // condition: an immediate's slot is 0, in every register file, whose
  // value is then not used.)
  auto read = [registers](const sl_register_operand_s& operand) {
    const int64_t held = registers[operand.slot];
    return operand.immediate ? operand.value : held;
  };
  // A value stored into an int local's register: fitted, the cut marked.
  auto store_local = [registers, &marks](int32_t slot, int64_t made) {
    marks |= uint64_t(1) << slot;
    if (made < INT32_MIN || made >= 4294967296LL) [[unlikely]] {
      made = cut_to_int(made);
      marks |= CUT;
    }
    registers[slot] = made;
  };
  // An int global read into its register (LOAD_GLOBAL) as the integer
  // path reads a plain variable, behind its guard: false when it refuses.
  auto read_global = [&object, registers](const sl_register_instruction_s& made) __attribute__((always_inline)) {
    const vp_entry_s* found = object.globals->get_record(made.function);
    const uint32_t storage = found != nullptr ? found->class_word & VP_CLASS_MASK : 0;
    if (found == nullptr || found->native_type != made.code || (storage != VP_CLASS_INTEGER && storage != 0))
        [[unlikely]]
      return false;
    registers[made.result] = found->value.integer;
    return true;
  };
  // An int global (native type int, the instruction's type too) that holds
  // an int or nothing yet: what the integer path reads and stores in place.
  // (The instruction's type first: a wider global's store goes its own
  // way after one test.)
  auto plain_int_global = [](const vp_entry_s* found, uint32_t type) __attribute__((always_inline)) {
    return type == static_cast<uint32_t>(VP_TYPE_INT) && found != nullptr &&
           found->native_type == static_cast<uint32_t>(VP_TYPE_INT) &&
           (found->class_word & VP_CLASS_MASK) <= VP_CLASS_INTEGER;
  };
  // A value stored into an int global behind its guard, as the integer
  // path stores it: false when the guard or the pool refuses.
  auto put_global = [&](vp_entry_s* found, int32_t variable, int64_t made) {
    if (plain_int_global(found, static_cast<uint32_t>(VP_TYPE_INT)) && made >= INT32_MIN && made < 4294967296LL)
        [[likely]] {
      found->class_word = VP_CLASS_INTEGER;
      found->value.integer = made;
      return true;
    }
    const int outcome = object.globals->store_integer(variable, made);
    if (outcome > 0) marks |= CUT;
    return outcome >= 0;
  };
  // A string variable's text against a literal without a NUL (IF_TEXT,
  // TEXT_EQUALS): 1 or 0, or -1 for a variable the comparison does not read
  // where it lies (a text parameter of a frame not taken yet is read where
  // the caller's argument lies).
  auto equals_literal = [&object, &code, frame](const sl_register_instruction_s& made) __attribute__((always_inline)) {
    variable_pool* const pool =
        made.left.value != 0 ? object.globals.get() : frame != nullptr ? frame->pool : nullptr;
    const std::string& literal = code.texts[size_t(made.right.value)];
    std::string_view held;
    return pool != nullptr ? sl_machine::text_equals(pool, made.left.slot, literal)
           : frame != nullptr && sl_machine::deferred_frame::of(frame)->text_of(made.left.slot, &held)
               ? int(sl_machine::same_bytes(held, literal))
               : -1;
  };
  // An && or || of two values (LOGICAL), each side true when not 0.
  auto logical_of = [read](const sl_register_instruction_s& made) -> int64_t {
    const int64_t l = read(made.left), r = read(made.right);
    return made.code == sl_op::OR ? (l != 0 || r != 0) : (l != 0 && r != 0);
  };
  // The record and call stack entry a quiet callee's lean call left unmade
  // (sl_machine::DEFERRED_RECORD), made as its entry would have made them,
  // before what reads them (a hand-over, a built-in's call): 0 or the error.
  // (A value call's record, DEFERRED_VALUE_RECORD, has pushed its entry.)
  // (A quiet callee run straight on its caller's record has its entry
  // counted alone, sl_straight_text_s::counted.)
  auto make_deferred_entry = [&object, call, depth, entry]() {
    static_assert((sl_machine::DEFERRED_VALUE_RECORD & sl_machine::DEFERRED_RECORD) != 0);
    // (Only a wish at this depth has an entry to count.)
    if (call->depth != depth) [[unlikely]]
      return object.execute.straight_text != nullptr ? sl_machine::count_straight_entry(object, depth) : 0;
    if ((call->literal_wanted & sl_machine::DEFERRED_RECORD) == 0) [[likely]]
      return 0;
    return make_deferred_entry_of(object, object.globals.get(), call, entry);
  };
  // Each instruction jumps to the next one's handler from its own end, so
  // that each jump is predicted by itself (the order of sl_register_op).
  static const void* const handlers[] = {
      &&compute, &&add, &&sub, &&mul, &&divide, &&remainder, &&eq, &&ne, &&lt, &&gt, &&le, &&ge,
      &&if_eq, &&if_ne, &&if_lt, &&if_gt, &&if_le, &&if_ge, &&move, &&call_function, &&if_false, &&jump,
      &&return_value, &&return_text, &&hand_over, &&store, &&increment, &&divide_checked, &&remainder_checked,
      &&end_statement, &&clear_cut, &&load_global, &&store_global, &&increment_global, &&load_element, &&store_element,
      &&check_program, &&switch_on, &&text_compare, &&form_statement, &&form_statement, &&form_statement,
      &&load_char, &&builtin_statement, &&builtin_statement, &&fadd, &&fsub, &&fmul, &&fcompute, &&to_float,
      &&to_integer, &&load_elements, &&store_elements, &&end_numbers, &&load_float, &&store_float, &&join_statement, &&join_statement,
      &&key, &&call_late, &&hand_over,
      // The fused instructions (script_bound_registers_fused.cpp).
      &&add_rr, &&add_ri, &&sub_rr, &&sub_ri, &&mul_rr, &&mul_ri, &&divide_ri, &&remainder_ri,
      &&if_eq_rr, &&if_ne_rr, &&if_lt_rr, &&if_gt_rr, &&if_le_rr, &&if_ge_rr,
      &&if_eq_ri, &&if_ne_ri, &&if_lt_ri, &&if_gt_ri, &&if_le_ri, &&if_ge_ri,
      &&move_r, &&move_i, &&store_end, &&increment_jump, &&end_jump,
      // A user call's statement (run_user_call).
      &&user_call,
      &&element_update, &&increment_back, &&load_element_int, &&store_element_end,
      &&switch_text, &&store_end_i, &&if_text, &&append_or_handle,
      // A late call of code whose frame may not be taken yet.
      &&call_late_held, &&append_or_handle,
      // One text copied into a string variable.
      &&copy_text,
      // An int global stored or stepped, and its statement's end.
      &&store_global_end, &&increment_global_end, &&text_length, &&text_equals, &&logical,
      // A key query looked up by the code, ended as a measured length is.
      &&text_length,
      // An int element by subscripts read, changed and stored back.
      &&elements_update,
      // An int global's value held in a register already.
      &&move,
      &&increment_end, &&store_end_jump, &&store_end_i_jump,
      // An operator whose value is stored into a local, with its statement's end.
      &&add_rr_store, &&add_ri_store, &&sub_rr_store, &&sub_ri_store, &&mul_rr_store, &&mul_ri_store,
      &&divide_ri_store, &&remainder_ri_store,
      // An int global read, then the fused operator or test after it.
      &&load_global_add_rr, &&load_global_add_ri, &&load_global_sub_rr, &&load_global_sub_ri,
      &&load_global_mul_rr, &&load_global_mul_ri, &&load_global_divide_ri, &&load_global_remainder_ri,
      &&load_global_if_eq_rr, &&load_global_if_ne_rr, &&load_global_if_lt_rr, &&load_global_if_gt_rr,
      &&load_global_if_le_rr, &&load_global_if_ge_rr, &&load_global_if_eq_ri, &&load_global_if_ne_ri,
      &&load_global_if_lt_ri, &&load_global_if_gt_ri, &&load_global_if_le_ri, &&load_global_if_ge_ri,
      &&load_global_add_rr_store, &&load_global_add_ri_store, &&load_global_sub_rr_store,
      &&load_global_sub_ri_store, &&load_global_mul_rr_store, &&load_global_mul_ri_store,
      &&load_global_divide_ri_store, &&load_global_remainder_ri_store,
      &&return_float, &&store_real, &&fcompare,
      // A float operator or store on into the step after it.
      &&fadd_store, &&fsub_store, &&fmul_store, &&store_real_end, &&fcompare_end,
      // The float steps fused as the int ones are.
      &&fadd_rr, &&fadd_ri, &&fsub_rr, &&fsub_ri, &&fmul_rr, &&fmul_ri,
      &&fadd_rr_end, &&fadd_ri_end, &&fsub_rr_end, &&fsub_ri_end, &&fmul_rr_end, &&fmul_ri_end,
      &&fmove_store_end,
      &&fif_eq_rr, &&fif_ne_rr, &&fif_lt_rr, &&fif_gt_rr, &&fif_le_rr, &&fif_ge_rr,
      &&fif_eq_ri, &&fif_ne_ri, &&fif_lt_ri, &&fif_gt_ri, &&fif_le_ri, &&fif_ge_ri,
      // An element's read or store after a built-in's call, taken over.
      &&rules_taken_over,
      // Get8Word's byte read by the code, ended as a measured length is.
      &&text_byte,
      // The bitwise operators and shifts fused as the int operators are.
      &&bit_and_rr, &&bit_and_ri, &&bit_or_rr, &&bit_or_ri, &&bit_xor_rr, &&bit_xor_ri,
      &&shl_rr, &&shl_ri, &&shr_rr, &&shr_ri, &&ushr_rr, &&ushr_ri,
      // A dword's or qword's store or step with its statement's end.
      &&store_wide_end, &&increment_wide_end,
      // A float division fused.
      &&fdivide,
      // A float && or || fused.
      &&flogical,
      // Float divisions by their operands' forms, and a literal's operator
      // on a register.
      &&fdiv_rr, &&fdiv_ri, &&fdiv_ir, &&fdiv_rr_end, &&fdiv_ri_end, &&fadd_ir, &&fsub_ir, &&fmul_ir,
      // A length returned.
      &&length_returned,
      // FindInString's place found by the code, ended as a measured length is
      // (measured_key_query hands it on).
      &&text_length,
      // A key's join, for the KEY after it.
      &&join_key};
  static_assert(sizeof handlers / sizeof handlers[0] == SL_REGISTER_OPERATION_COUNT);
  // Each instruction holds its step, so that the jump to it loads one word
  // (only this function knows the steps: they are set at the code's first
  // run).
  // With the engine's counters on, every instruction goes through the
  // counting step first, which counts a statement where one starts (another
  // statement than the last instruction's, or a jump back).
  // (A STORE or INCREMENT of a dword or qword local goes to a step of its
  // own, so that an int's takes no test for it.)
  if (!code.stepped) [[unlikely]]
    set_steps(code, handlers, &&count_statement, &&store_wide_local);
  int32_t counted_statement = -1;
  int64_t made_here = 0;  // a measured length, key query or byte, for the steps after it
  const sl_register_instruction_s* counted_at = nullptr;
#define NEXT goto* at->step
// A run function called through copies of the marks, the test value and
// the last statement, so that they stay out of memory in the other
// instructions; on at the instruction it gives, or out with the outcome.
// An expression statement ended as the executor ends one: its value kept
// for what reads it, a cut store warned of at the statement warned, the
// last statement run ended.
#define SL_REGISTER_END_EXPRESSION(value, warned, ended) \
  test = (value);                                          \
  last = ended_at((ended), CLOSED | VALUED);               \
  if (marks & CUT) [[unlikely]] {                          \
    marks &= ~CUT;                                         \
    warn_cut(object, warned);                              \
  }
#define SL_REGISTER_THROUGH_COPIES(run_call) SL_REGISTER_THROUGH_COPIES_KEEPING(false, run_call)
// (kept: the records of arrays hold across the call.)
#define SL_REGISTER_THROUGH_COPIES_KEEPING(kept, run_call)     \
  uint64_t kept_marks = marks | (last & ENDED);                \
  int64_t kept_test = test;                                    \
  int kept_previous = static_cast<int32_t>(last);              \
  const int32_t next = run_call;                               \
  marks = kept_marks & ~ENDED;                                 \
  test = kept_test;                                            \
  last = ended_at(kept_previous, kept_marks & ENDED);          \
  if (next < 0) return outcome;              \
  if (!(kept)) forget_records();             \
  at = base + next;                          \
  NEXT
  NEXT;
count_statement:
  count_step(object, at, FORM_JOIN_CALLS, &counted_statement, &counted_at);
  if (at->wide_store()) [[unlikely]]
    goto store_wide_local;
  goto* handlers[at->op];
compute: {
  const int64_t right = read(at->right);
  int64_t made = 0;
  if (at->unary) {
    made = at->code == sl_op::NOT ? right == 0 : ~right;
  } else {
    int error = 0;
    script_evaluate::integer_operation(at->code, read(at->left), right, at->logical_shift, &made, &error);
  }
  registers[at->result] = made;
  ++at;
  NEXT;
}
#define SL_REGISTER_BINARY(name, expression)                \
  name : {                                                  \
    const int64_t l = read(at->left), r = read(at->right);  \
    registers[at->result] = (expression);                   \
    ++at;                                                   \
    NEXT;                                                   \
  }
  SL_REGISTER_BINARY(add, static_cast<int64_t>(static_cast<uint64_t>(l) + static_cast<uint64_t>(r)))
  SL_REGISTER_BINARY(sub, static_cast<int64_t>(static_cast<uint64_t>(l) - static_cast<uint64_t>(r)))
  SL_REGISTER_BINARY(mul, static_cast<int64_t>(static_cast<uint64_t>(l) * static_cast<uint64_t>(r)))
  SL_REGISTER_BINARY(divide, r == -1 ? static_cast<int64_t>(0 - static_cast<uint64_t>(l)) : l / r)
  SL_REGISTER_BINARY(remainder, r == -1 ? 0 : l % r)
// The six comparisons, each as a value and as an if test's branch.
#define SL_REGISTER_COMPARISONS(X) X(eq, ==) X(ne, !=) X(lt, <) X(gt, >) X(le, <=) X(ge, >=)
#define SL_REGISTER_COMPARISON(name, op) SL_REGISTER_BINARY(name, l op r)
  SL_REGISTER_COMPARISONS(SL_REGISTER_COMPARISON)
#undef SL_REGISTER_COMPARISON
#undef SL_REGISTER_BINARY
#define SL_REGISTER_TEST(name, op)                          \
  if_##name : {                                             \
    const int64_t l = read(at->left), r = read(at->right);  \
    last = ended_at(at->statement, VALUED);                 \
    const bool held = l op r;                               \
    test = held;                                            \
    at = held ? at + 1 : sl_machine::jumped(*at);           \
    NEXT;                                                   \
  }
  SL_REGISTER_COMPARISONS(SL_REGISTER_TEST)
#undef SL_REGISTER_TEST
#undef SL_REGISTER_COMPARISONS
move:
  // (A MOVE is always fused; GLOBAL_HELD runs here: the value stored, as
  // the int store fits it, fit_integer's int case.)
  if (at->op == SL_REGISTER_GLOBAL_HELD) {
    const int64_t held = registers[at->right.slot];
    registers[at->result] = held >= 4294967296LL ? held & 0xFFFFFFFFLL
                            : held < INT32_MIN   ? (held & 0x7FFFFFFFLL) | ~int64_t(0x7FFFFFFF)
                                                 : held;
    ++at;
    NEXT;
  }
  registers[at->result] = read(at->right);
  ++at;
  NEXT;
if_false:
  test = read(at->right);
  last = ended_at(at->statement, VALUED);
  at = test == 0 ? sl_machine::jumped(*at) : at + 1;
  NEXT;
jump:
  last = ended_at(at->statement, last & ENDED);
  at = sl_machine::jumped(*at);
  NEXT;
call_late_held:
  // A frame not taken yet, whose texts the callee may move or change, is
  // taken first.
  if (frame->pool == nullptr) {
    const int taken = sl_machine::take_frame_before_call(object, frame);
    if (taken < 0) return failed_at(object, at->statement, taken);
  }
  goto call_late;
call_late:
  // Its callee's code, found once there is some; until then the statement
  // goes to the executor.
  if (at->callee_code == nullptr && !late_callee(object, code, *at)) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }

  // (On into the call.)
call_function: {
  // As a call rule makes the call: the depth first, then the entry's call
  // stack, the arguments bound to the int parameters.
  if (depth + 1 >= static_cast<uint32_t>(sl_eval::MAX_CALL_DEPTH))
    return failed_at(object, at->statement, sl_eval::STACK_DEPTH);
  // The arguments go straight into the callee's registers.
  int64_t bound[MOST_REGISTERS];
  const sl_register_operand_s* given = code.arguments.data() + at->first_argument;
  // (A float argument of a statement of numbers by its bits. wide: the
  // callee has dword or qword parameters, each bound fitted to its type.)
  // (One or two arguments, as most calls are given, read in line with no
  // loop: a loop whose fitting may call out kept its values in the
  // registers the steps use, moved out and back at every call. An int
  // outside an int's range is fitted out of line, the other calls bound
  // there too.)
  if (at->wide == 0 && at->argument_count <= 2) {
    const int count = at->argument_count;
    const uint32_t reals = at->real_arguments;
    const int64_t first = count != 0 ? read(given[0]) : 0;
    const int64_t second = count > 1 ? read(given[1]) : 0;
    bound[0] = first;
    bound[1] = second;
    // (A float's bits, which seldom fit, are taken as they are: asked of
    // reals only then.)
    if (!(sl_machine::int_fits(first) && sl_machine::int_fits(second)) &&
        (reals == 0 || !sl_machine::int_fits((reals & 1) != 0 ? 0 : first) ||
         !sl_machine::int_fits((reals & 2) != 0 ? 0 : second))) [[unlikely]]
      bind_int_arguments(*at, given, registers, bound);
  } else if (at->wide == 0) {
    bind_int_arguments(*at, given, registers, bound);
  } else {
    bind_wide_arguments(*at->callee_code, *at, given, registers, bound);
  }
  for (int p = at->argument_count; p < at->callee_code->variables; ++p) bound[p] = 0;
  const vp_entry_s* function = object.globals->get_record(at->function);
  const int pushed = object.stack_push(call, function != nullptr ? function->name : "");
  if (pushed < 0) return failed_at(object, at->statement, pushed);
  int64_t made = 0;
  // (Read before the call, which may make its callee again and forget the
  // code a late call kept.)
  const bool keeps_arrays = at->callee_code->keeps_arrays;
  const uint64_t moves = object.execute.array_moves;
  const int outcome =
      run_registers(object, *at->callee_code, bound, depth + 1, at->function, at->statement, call, false, &made);
  if (outcome < 0) return failed_at(object, at->statement, outcome);
  // (A call's missing value goes to its statement's steps, as the lean
  // way's would, with the floats its form names that the registers hold.)
  if (outcome == REGISTER_CALL_NO_VALUE && at->form != nullptr) [[unlikely]]
    goto user_call_no_value;
  if (!keeps_arrays || object.execute.array_moves != moves) forget_records();
  registers[at->result] = made;
  ++at;
  NEXT;
}
user_call_no_value: {
  int outcome = 0;
  SL_REGISTER_THROUGH_COPIES(
      straight_call_no_value(object, code, *at, registers, &kept_marks, frame, depth, call, &outcome));
}
return_value: {
  if (code.void_result) [[unlikely]] {
    // A void function's: no value, in the result block as the executor's
    // end leaves it (called straight from register code, the record is the
    // caller's, and the value nothing takes is 0).
    const int popped = sl_machine::pop_returning(object);
    if (popped < 0) return popped;
    if (!outer) {
      *value = 0;
      return 0;
    }
    call->call.result.result_type_fixed = 0;
    call->call.result.result_type = 0;
    return HANDED;
  }
  // As the return's check of an int: a value an int cannot hold is cut
  // (a dword function's, a value past a dword's top; a qword's never).
  int64_t result = read(at->right);
  if (result < INT32_MIN || result > 4294967295LL) [[unlikely]]
    result = cut_returned(object, code, at->statement, result);
  const int popped = sl_machine::pop_returning(object);
  if (popped < 0) return popped;
  *value = result;
  return 0;
}
return_float: {
  // As the executor's return leaves a float function's float: the value
  // words of its expression in the result block, the stack entry popped;
  // the float's bits are the call's value too, for a caller of numbers.
  // (Called straight from register code, the record is the caller's.)
  const int64_t bits = read(at->right);
  if (outer) {
    sp_result_s& r = call->call.result;
    returned(r, VP_BASE_FLOAT, read(at->left), 0, 0);
    std::memcpy(&r.float_result, &bits, sizeof r.float_result);
  }
  const int popped = object.stack_pop();
  if (popped < 0) return popped;
  *value = bits;
  return 0;
}
store_real:
  // (A float is never cut.)
  marks |= uint64_t(1) << at->left.slot;
  registers[at->left.slot] = read(at->right);
  ++at;
  NEXT;
return_text: {
  // As a lone text literal's value and the return of a string: the text's
  // length, or 1 for the empty text, which is copied as its terminator.
  const std::string& text = code.texts[size_t(at->target)];
  // (Handed as it is to a caller that stores it at once: the call's own
  // code, not code it called code to code.)
  if (call->depth == depth) {
    if (call->literal_wanted != 0) {
      call->literal_returned = text.c_str();
      call->literal_read = code.text_reads[size_t(at->target)];
      // (A record not made yet has pushed no call stack entry.)
      if (call->literal_wanted == sl_machine::DEFERRED_RECORD) return HANDED;
      const int popped = object.stack_pop();
      return popped < 0 ? popped : HANDED;
    }
  } else if (sl_straight_text_s* const wish = sl_machine::straight_wish(object, depth); wish != nullptr) {
    // (Code called straight: its own wish, the record being its caller's.)
    wish->literal_returned = text.c_str();
    wish->literal_read = code.text_reads[size_t(at->target)];
    const int popped = sl_machine::straight_return(object, wish);
    return popped < 0 ? popped : HANDED;
  }
  const int length = static_cast<int>(text.size());
  int offset = 0;
  if (object.working_pool()->put_string(text.c_str(), length == 0 ? 1 : length, &offset) < 0) [[unlikely]] {
    if (at->function < 0) return NOT_TAKEN;
    at = taken_over(base, at->function);
    NEXT;
  }
  returned(call->call.result, VP_BASE_ASTRING, 0, offset, length > 0 ? length : 1);
  const int popped = object.stack_pop();
  return popped < 0 ? popped : HANDED;
}
store:
  // As an int store: a value an int cannot hold is fitted, and the
  // statement warns once at its end.
  // The rule's value is the value before it was fitted.
  // (A dword or qword local's has a step of its own, store_wide_local.)
  store_local(at->left.slot, registers[at->result] = read(at->right));
  ++at;
  NEXT;
increment: {
  const int64_t old = registers[at->left.slot];
  const int64_t made = script_evaluate::increment_of(old, at->code == sl_op::INCREMENT);
  store_local(at->left.slot, made);
  registers[at->result] = at->prefix ? made : old;
  ++at;
  NEXT;
}
// A division or remainder by a value that may be 0: on at the statement's
// hand-over when it is (or, after a call of the statement, at its
// DIVISION_FAILED).
#define SL_REGISTER_CHECKED(name, expression)               \
  name : {                                                  \
    const int64_t l = read(at->left), r = read(at->right);  \
    if (r == 0) [[unlikely]] {                              \
      at = taken_over(base, at->target);                    \
      NEXT;                                                 \
    }                                                       \
    registers[at->result] = (expression);                   \
    ++at;                                                   \
    NEXT;                                                   \
  }
  SL_REGISTER_CHECKED(divide_checked, r == -1 ? static_cast<int64_t>(0 - static_cast<uint64_t>(l)) : l / r)
  SL_REGISTER_CHECKED(remainder_checked, r == -1 ? 0 : l % r)
#undef SL_REGISTER_CHECKED
end_statement:
  // As the executor leaves an expression statement: its value kept, a cut
  // store warned of at it.
  SL_REGISTER_END_EXPRESSION(read(at->right), at->statement, at->statement);
  ++at;
  NEXT;
clear_cut:
  marks &= ~CUT;
  ++at;
  NEXT;
load_global:
  if (!read_global(*at)) [[unlikely]] {
    at = base + at->target;
    NEXT;
  }
  ++at;
  NEXT;
// The same read, then straight on at the fused step after it, which the
// name says.
#define SL_REGISTER_LOAD_GLOBAL_THEN(name) \
  load_global_##name:                      \
  if (!read_global(*at)) [[unlikely]] {    \
    at = base + at->target;                \
    NEXT;                                  \
  }                                        \
  ++at;                                    \
  goto name;
  SL_REGISTER_LOAD_GLOBAL_THEN(add_rr)
  SL_REGISTER_LOAD_GLOBAL_THEN(add_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(sub_rr)
  SL_REGISTER_LOAD_GLOBAL_THEN(sub_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(mul_rr)
  SL_REGISTER_LOAD_GLOBAL_THEN(mul_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(divide_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(remainder_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_eq_rr)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_ne_rr)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_lt_rr)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_gt_rr)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_le_rr)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_ge_rr)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_eq_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_ne_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_lt_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_gt_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_le_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(if_ge_ri)
  SL_REGISTER_LOAD_GLOBAL_THEN(add_rr_store)
  SL_REGISTER_LOAD_GLOBAL_THEN(add_ri_store)
  SL_REGISTER_LOAD_GLOBAL_THEN(sub_rr_store)
  SL_REGISTER_LOAD_GLOBAL_THEN(sub_ri_store)
  SL_REGISTER_LOAD_GLOBAL_THEN(mul_rr_store)
  SL_REGISTER_LOAD_GLOBAL_THEN(mul_ri_store)
  SL_REGISTER_LOAD_GLOBAL_THEN(divide_ri_store)
  SL_REGISTER_LOAD_GLOBAL_THEN(remainder_ri_store)
#undef SL_REGISTER_LOAD_GLOBAL_THEN
store_global: {
  const int64_t made = read(at->right);
  vp_entry_s* found = object.globals->get_record(at->function);
  if (found == nullptr || found->native_type != at->code || !put_global(found, at->function, made)) [[unlikely]] {
    at = base + at->target;
    NEXT;
  }
  registers[at->result] = made;
  ++at;
  NEXT;
}
// A store or step of an int global and the end of its statement (at[1])
// with the value it leaves, as end_statement ends it, each with a way of
// its own.
store_global_end: {
  const int64_t made = read(at->right);
  vp_entry_s* found = object.globals->get_record(at->function);
  // An int global that holds an int or nothing, given a value its 32 bits
  // hold: stored as the pool stores it, its register left as made (the
  // tests the general way below makes again, made once).
  if (plain_int_global(found, at->code) && made >= INT32_MIN && made < 4294967296LL) [[likely]] {
    found->class_word = VP_CLASS_INTEGER;
    found->value.integer = made;
    registers[at->result] = made;
    SL_REGISTER_END_EXPRESSION(made, at[1].statement, at[1].statement);
    at += 2;
    NEXT;
  }
  if (found == nullptr || found->native_type != at->code || !put_global(found, at->function, made)) [[unlikely]] {
    at = base + at->target;
    NEXT;
  }
  SL_REGISTER_END_EXPRESSION(made, at[1].statement, at[1].statement);
  // After the statement's end its register holds the global's value as
  // the store fitted it, which a later read takes (forward_globals): an
  // int global's cut to its 32 bits, a wider global's as it was made.
  registers[at->result] = made;
  if (at->code == static_cast<uint32_t>(VP_TYPE_INT) && (made < INT32_MIN || made >= 4294967296LL)) [[unlikely]]
    registers[at->result] = variable_pool::fit_to_type(VP_TYPE_INT, made);
  at += 2;
  NEXT;
}
increment_global: {
  vp_entry_s* found = object.globals->get_record(at->left.slot);
  const uint32_t storage = found != nullptr ? found->class_word & VP_CLASS_MASK : 0;
  if (found == nullptr || found->native_type != static_cast<uint32_t>(at->left.value) ||
      (storage != VP_CLASS_INTEGER && storage != 0)) [[unlikely]] {
    at = base + at->target;
    NEXT;
  }
  const int64_t old = found->value.integer;
  const int64_t made = script_evaluate::increment_of(old, at->code == sl_op::INCREMENT);
  if (!put_global(found, at->left.slot, made)) [[unlikely]] {
    at = base + at->target;
    NEXT;
  }
  registers[at->result] = at->prefix ? made : old;
  ++at;
  NEXT;
}
increment_global_end: {
  vp_entry_s* found = object.globals->get_record(at->left.slot);
  // (An int global that holds an int or nothing, stepped to a value its 32
  // bits hold, as store_global_end stores one.)
  if (plain_int_global(found, static_cast<uint32_t>(at->left.value))) [[likely]] {
    const int64_t old = found->value.integer;
    const int64_t made = script_evaluate::increment_of(old, at->code == sl_op::INCREMENT);
    if (made >= INT32_MIN && made < 4294967296LL) [[likely]] {
      found->class_word = VP_CLASS_INTEGER;
      found->value.integer = made;
      const int64_t value = at->prefix ? made : old;
      registers[at->result] = value;
      SL_REGISTER_END_EXPRESSION(value, at[1].statement, at[1].statement);
      at += 2;
      NEXT;
    }
  }
  const uint32_t storage = found != nullptr ? found->class_word & VP_CLASS_MASK : 0;
  if (found == nullptr || found->native_type != static_cast<uint32_t>(at->left.value) ||
      (storage != VP_CLASS_INTEGER && storage != 0)) [[unlikely]] {
    at = base + at->target;
    NEXT;
  }
  const int64_t old = found->value.integer;
  const int64_t made = script_evaluate::increment_of(old, at->code == sl_op::INCREMENT);
  if (!put_global(found, at->left.slot, made)) [[unlikely]] {
    at = base + at->target;
    NEXT;
  }
  const int64_t value = at->prefix ? made : old;
  registers[at->result] = value;
  SL_REGISTER_END_EXPRESSION(value, at[1].statement, at[1].statement);
  at += 2;
  NEXT;
}
load_element: {
  // As the integer path reads an element by one subscript (of a global
  // array, or with prefix one of the frame).
  variable_pool* const globals = pool_of(*at);
  vp_entry_s* found = globals->get_record(at->function);
  const int64_t position = read(at->right);
  int64_t made = 0;
  if (found == nullptr || found->native_type != at->code || position < 0 || position > 0x7FFFFFFF) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  if (!sl_bound_elements::read_int(globals, found, position, &made) &&
      !sl_bound_elements::read_wide(globals, found, position, &made)) {
    vp_subscript_s subscript{};
    subscript.count = 1;
    subscript.index[0] = static_cast<int32_t>(position);
    subscript.reserved = SL_ACCESS_READ;
    records_may_move();
    if (globals->get_value(at->function, &subscript, &made) < 0) {
      at = taken_over(base, at->target);
      NEXT;
    }
  }
  registers[at->result] = made;
  ++at;
  NEXT;
}
store_element: {
  variable_pool* const globals = pool_of(*at);
  vp_entry_s* found = globals->get_record(at->function);
  const int64_t position = read(at->left);
  const int64_t made = read(at->right);
  if (found == nullptr || found->native_type != at->code || position < 0 || position > 0x7FFFFFFF) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  if (!sl_bound_elements::store_int(globals, found, position, made) &&
      !sl_bound_elements::store_wide(globals, found, position, made)) {
    vp_subscript_s subscript{};
    subscript.count = 1;
    subscript.index[0] = static_cast<int32_t>(position);
    records_may_move();
    const int outcome = globals->set_value(at->function, &subscript, made);
    if (outcome < 0) {
      at = taken_over(base, at->target);
      NEXT;
    }
    if (outcome > 0) marks |= CUT;
  }
  registers[at->result] = made;
  ++at;
  NEXT;
}
switch_on: {
  // As the switch goes on at its case: the value is cleared after it.
  const int64_t chosen = read(at->right);
  const sl_register_function_s::switch_s& table = code.switches[size_t(at->target)];
  last = ended_at(at->statement, last & CLOSED);
  if (!table.dense.empty()) {
    // (A value below the first wraps past the table's end.)
    const uint64_t place = static_cast<uint64_t>(chosen) - static_cast<uint64_t>(table.first);
    at = base + (place < table.dense.size() ? table.dense[place] : table.otherwise);
    NEXT;
  }
  const auto found = std::lower_bound(table.cases.begin(), table.cases.end(), chosen,
                                      [](const std::pair<int64_t, int32_t>& a, int64_t v) { return a.first < v; });
  at = base + (found != table.cases.end() && found->first == chosen ? found->second : table.otherwise);
  NEXT;
}
switch_text: {
  // As switch_on, by the text (script_bound_registers_texts.cpp).
  const int32_t chosen = switch_register_text(object.globals.get(), code, frame, *at);
  if (chosen < 0) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  last = ended_at(at->statement, last & CLOSED);
  at = base + chosen;
  NEXT;
}
text_compare: {
  const int64_t made = compare_register_texts(object.globals.get(), code, frame, *at, registers, text_records);
  if (made < 0) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  registers[at->result] = made;
  ++at;
  NEXT;
}
text_equals: {
  // As if_text's comparison, without the branch.
  if (at->record >= 0) goto text_equals_run;
  const int equal = equals_literal(*at);
  if (equal < 0) [[unlikely]]
    goto text_compare;
  registers[at->result] = (at->code == sl_op::EQ) == (equal != 0);
  ++at;
  NEXT;
}
text_equals_run: {
  // Comparisons of the same variable with literals one after another, the
  // next in each one's record: the variable's text found once (as
  // text_chain finds it) and each comparison's value written, as each
  // would be made by itself.
  std::string_view held;
  bool exact;
  if (!compared_text(object, frame, *at, &held, &exact)) [[unlikely]]
    goto text_compare;
  // (The && and || just after the run, which join their values, are run
  // here too: the last with the if test's branch on it.)
  const int32_t folds = at->argument_count;
  for (;;) {
    const std::string& literal = code.texts[size_t(at->right.value)];
    const bool equal = held_equals(exact, held, literal);
    registers[at->result] = (at->code == sl_op::EQ) == equal;
    const int32_t then = at->record;
    ++at;
    if (then < 0) break;
  }
  if (folds == 0) NEXT;
  for (int32_t n = 1; n < folds; ++n, ++at) registers[at->result] = logical_of(*at);
  goto logical;
}
logical: {
  const int64_t made = logical_of(*at);
  registers[at->result] = made;
  if (at->record >= 0) {
    // The if test's branch on it (at[1]), as if_false takes it.
    test = made;
    last = ended_at(at[1].statement, VALUED);
    at = made == 0 ? sl_machine::jumped(at[1]) : at + 2;
    NEXT;
  }
  ++at;
  NEXT;
}
if_text: {
  // A string variable's text against a literal, and the if test's branch
  // on it (at[1]), as the comparison and the branch do it; a variable the
  // comparison does not read where it lies goes the comparison's own way.
  if (at->record >= 0) goto text_chain;
  const int equal = equals_literal(*at);
  if (equal < 0) [[unlikely]]
    goto text_compare;
  test = registers[at->result] = (at->code == sl_op::EQ) == (equal != 0);
  last = ended_at(at[1].statement, VALUED);
  at = test == 0 ? sl_machine::jumped(at[1]) : at + 2;
  NEXT;
}
text_chain: {
  // A test whose false way goes on at another test of the same variable
  // against a literal (an if and elseif chain on one text, or ifs one after
  // another, nothing run between them): the variable's text is found once
  // and each test made on it, as each would be made by itself.
  std::string_view held;
  bool exact;
  if (!compared_text(object, frame, *at, &held, &exact)) [[unlikely]]
    goto text_compare;
  for (;;) {
    const std::string& literal = code.texts[size_t(at->right.value)];
    const bool equal = held_equals(exact, held, literal);
    test = registers[at->result] = (at->code == sl_op::EQ) == equal;
    if (test != 0 || at->record < 0) break;
    at = base + at->record;
  }
  last = ended_at(at[1].statement, VALUED);
  at = test == 0 ? sl_machine::jumped(at[1]) : at + 2;
  NEXT;
}
form_statement: {
  int outcome = 0;
  // (A join over calls returned that names only the held texts runs
  // without the frame while they cannot move.)
  if (frame->pool == nullptr &&
      (at->op != SL_REGISTER_FORM_RETURN || (at->code & FORM_FRAME_FREE) == 0 ||
       sl_machine::deferred_frame::of(frame)->texts_may_move(
           (at->code & FORM_JOIN_CALLS_NOTHING) != 0 ? nullptr : object.globals.get())) &&
      (outcome = sl_machine::deferred_frame::of(frame)->take()) < 0) [[unlikely]]
    return failed_at(object, at->statement, outcome);
  settle_numbers();  // (the run may write the statement value)
  // (A join over calls straight to its steps, past run_form's own frame.)
  SL_REGISTER_THROUGH_COPIES(
      (at->code & FORM_JOIN_CALLS) != 0 && at->op != SL_REGISTER_USER_CALL
          ? run_join_over_calls(object, code, *at, registers, &kept_marks, &kept_test, &kept_previous, &form_value,
                                frame, depth, entry, call, &outcome)
          : run_form(object, code, *at, registers, &kept_marks, &kept_test, &kept_previous, &form_value, frame, depth,
                     entry, call, &outcome));
}
user_call: {
  // A call of a statement of numbers whose callee's code, found by the
  // lean way at an earlier call, is code a CALL would have been made for
  // had it been there when this code was made: called straight, as CALL
  // calls it.
  // A function's code made so (before its callee's) is made again for its
  // next calls, which then call straight without the frame the record needs.
  if (at->number_call != sl_register_instruction_s::NOT_NUMBER && at->callee_code != nullptr &&
      at->callee_code != &code && straight_callee(object, object.globals.get(), code, *at)) [[likely]] {
    // (Code made again would call one that may hand over through the
    // record all the same: see the user calls of statements of numbers.)
    if (!code.replaced && !code.in_place && !at->callee_code->may_hand_over) [[unlikely]]
      remake_before_callees(object, code);
    // (A callee's hand-over may move or change what a frame not taken yet
    // holds where it lies: taken first then, as for a frame_free call.)
    if (frame->pool == nullptr && at->callee_code->may_hand_over &&
        sl_machine::deferred_frame::of(frame)->texts_may_move(object.globals.get())) [[unlikely]] {
      const int taken = sl_machine::take_frame_before_call(object, frame);
      if (taken < 0) return failed_at(object, at->statement, taken);
    }
    goto call_function;
  }
  // (A frame not taken yet is taken first when the call needs it.)
  int outcome = 0;
  if (frame->pool == nullptr && (outcome = take_frame_for_user_call(object, *at, frame)) < 0) [[unlikely]]
    return failed_at(object, at->statement, outcome);
  // A plain statement's call of ints whose callee's code is what a CALL
  // would have been made for, had that code been there when this code was
  // made (code made before its callees', a top-level loop's, say): called
  // straight, as CALL calls it.
  if (straight_user_call(object, code, *at, depth)) goto call_function;
  // (An int or void function given texts and ints where they lie, its frame
  // deferred: its code entered straight, without the lean way's asking.)
  if ((at->lean_plan & sl_register_instruction_s::LEAN_HELD) != 0) [[likely]] {
    if (at->code != 0) {
      SL_REGISTER_THROUGH_COPIES(
          run_held_text_call(object, code, *at, registers, &kept_marks, frame, depth, call, &outcome));
    }
    SL_REGISTER_THROUGH_COPIES(run_held_call(object, code, *at, registers, &kept_marks, frame, depth, call, &outcome));
  }
  SL_REGISTER_THROUGH_COPIES(run_user_call(object, code, *at, registers, &kept_marks, frame, depth, call, &outcome));
}
builtin_statement: {
  int outcome = 0;
  // (A site that can run on a frame not yet taken takes it itself when it must.)
  if (frame->pool == nullptr && !code.sites[size_t(at->site)].frame_free &&
      (outcome = sl_machine::deferred_frame::of(frame)->take()) < 0) [[unlikely]]
    return failed_at(object, at->statement, outcome);
  // (A lean site runs on a frame not taken yet too: see run_lean_site.)
  const sl_register_call_site_s& made_site = code.sites[size_t(at->site)];
  // (The element ways' sites are not frame_free: their frame is taken.)
  static constexpr decltype(&run_lean_site) lean_ways[] = {&run_lean_site_wide, &run_lean_site_wide,
                                                           &run_lean_site_wide, &run_lean_site_element,
                                                           &run_lean_site_elements, &run_lean_site_compare,
                                                           &run_segment_site, &run_segment_element_site,
                                                           &run_segment_returned_site,
                                                           &run_segment_of_element_site, &run_segment_global_site,
                                                           &run_segment_append_site, &run_segment_compared_site,
                                                           &run_case_site, &run_key_name_site,
                                                           &run_number_site};
  static_assert(std::size(lean_ways) == sl_register_call_site_s::LEAN_NUMBER + 1,
                "a way for every lean site");
  const auto site_call = made_site.lean == sl_register_call_site_s::LEAN && frame->pool != nullptr
                             ? &run_lean_site
                         : made_site.lean != sl_register_call_site_s::NOT_LEAN ? lean_ways[made_site.lean]
                         : frame->pool == nullptr                             ? &run_call_site<true>
                                                                              : &run_call_site<false>;
  settle_numbers();  // (the run may write the statement value)
  // (The records of arrays held across a call that changes and moves none.)
  SL_REGISTER_THROUGH_COPIES_KEEPING(made_site.keeps_records,
                                     site_call(object, code, *at, registers, &kept_marks, &kept_test, &kept_previous,
                                               &form_value, frame, depth, entry, call, &outcome));
}
rules_taken_over: {
  int outcome = 0;
  settle_numbers();  // (the run may write the statement value)
  SL_REGISTER_THROUGH_COPIES(rules_taken_over(object, code, *at, registers, &kept_marks, &kept_test, &form_value,
                                              frame, depth, entry, call, &outcome));
}
text_length: {
  // A site's GetStringLength measured here (script_bound_registers_calls.cpp),
  // its FindInString's place found, or its key query looked up
  // (script_bound_registers_keys.cpp), its value
  // as the site leaves it: stored into its local, or compared, or (RESULT)
  // for the instructions after it.
  made_here = at->op == SL_REGISTER_TEXT_LENGTH ? measured_text_length(object, code, *at, registers, frame)
                                                : measured_key_query(object, code, *at, registers, frame);
  goto text_measured;
}
length_returned: {
  // A site's GetStringLength returned from an int function: on to the
  // RETURN of the instruction's result.
  const int64_t made = measured_text_length(object, code, *at, registers, frame);
  if (made == NOT_MEASURED) [[unlikely]] {
    if (const int pushed = make_deferred_entry(); pushed < 0) return pushed;
    goto builtin_statement;
  }
  last = ended_at(at->statement, last & ENDED);
  registers[at->result] = made;
  ++at;
  NEXT;
}
text_byte: {
  // A site's Get8Word read likewise.
  made_here = measured_byte(object, code, *at, registers, frame);
  goto text_measured;
}
text_measured: {
  const int64_t made = made_here;
  if (made == NOT_MEASURED) [[unlikely]] {
    // (The built-in's call reads the record and may stop the run: one a
    // quiet callee's lean call left unmade is made first.)
    if (const int pushed = make_deferred_entry(); pushed < 0) return pushed;
    goto builtin_statement;
  }
  const sl_register_call_site_s& site = code.sites[size_t(at->site)];
  if (site.use == sl_register_call_site_s::RESULT) {
    last = ended_at(at->statement, last & ENDED);
    registers[at->result] = made;
    ++at;
    NEXT;
  }
  if (site.use == sl_register_call_site_s::STORE_INTEGER) {
    registers[site.target] = made;
    marks |= uint64_t(1) << site.target;
  }
  test = made;
  if (at->prefix) {
    last = ended_at(at->statement, VALUED);
    at = made != 0 ? at + 1 : sl_machine::jumped(*at);
    NEXT;
  }
  last = ended_at(at->statement, CLOSED | VALUED);
  ++at;
  NEXT;
}
#define SL_REGISTER_FLOAT(name, expression)                 \
  name : {                                                  \
    double l, r;                                            \
    const int64_t lb = read(at->left), rb = read(at->right); \
    std::memcpy(&l, &lb, sizeof l);                         \
    std::memcpy(&r, &rb, sizeof r);                         \
    const double made = (expression);                       \
    std::memcpy(&registers[at->result], &made, sizeof made); \
    ++at;                                                   \
    NEXT;                                                   \
  }
  SL_REGISTER_FLOAT(fadd, l + r)
  SL_REGISTER_FLOAT(fsub, l - r)
  SL_REGISTER_FLOAT(fmul, l * r)
#undef SL_REGISTER_FLOAT
// The same, on into the STORE_REAL after it (fused or not) straight.
#define SL_REGISTER_FLOAT_STORE(name, expression)           \
  name : {                                                  \
    double l, r;                                            \
    const int64_t lb = read(at->left), rb = read(at->right); \
    std::memcpy(&l, &lb, sizeof l);                         \
    std::memcpy(&r, &rb, sizeof r);                         \
    const double made = (expression);                       \
    std::memcpy(&registers[at->result], &made, sizeof made); \
    ++at;                                                   \
    if (at->op == SL_REGISTER_STORE_REAL_END) goto store_real_end; \
    goto store_real;                                        \
  }
  SL_REGISTER_FLOAT_STORE(fadd_store, l + r)
  SL_REGISTER_FLOAT_STORE(fsub_store, l - r)
  SL_REGISTER_FLOAT_STORE(fmul_store, l * r)
#undef SL_REGISTER_FLOAT_STORE
store_real_end:
  marks |= uint64_t(1) << at->left.slot;
  registers[at->left.slot] = read(at->right);
  ++at;
  goto end_numbers;
fcompare_end: {
  double l, r;
  const int64_t lb = read(at->left), rb = read(at->right);
  std::memcpy(&l, &lb, sizeof l);
  std::memcpy(&r, &rb, sizeof r);
  const double made = float_comparison_holds(at->code, l, r) ? 1.0 : 0.0;
  std::memcpy(&registers[at->result], &made, sizeof made);
  ++at;
  goto end_numbers;
}
// The float steps fused as the int ones are (script_bound_registers_fused.cpp).
// The end of a statement of numbers (end) whose last float value is bits,
// as end_numbers ends one that is not a test's.
#define SL_REGISTER_END_FLOAT(end, bits)                                      \
  numbers_pending = true;                                                     \
  numbers_integer = read((end).left);                                         \
  numbers_bits = (bits);                                                      \
  numbers_kind = (end).code;                                                  \
  numbers_cut = (marks & CUT) != 0;                                           \
  test = numbers_integer;                                                     \
  marks &= ~CUT;                                                              \
  last = ended_at((end).statement, CLOSED | VALUED | FULL);                   \
  if (numbers_cut) [[unlikely]] warn_cut(object, (end).statement);             \
  at = &(end) + 1;                                                            \
  NEXT
#define SL_REGISTER_FLOAT_OPERATORS(FUSED, tail)                                \
  FUSED(fadd_rr##tail, registers[at->right.slot], +)                            \
  FUSED(fadd_ri##tail, at->right.value, +)                                      \
  FUSED(fsub_rr##tail, registers[at->right.slot], -)                            \
  FUSED(fsub_ri##tail, at->right.value, -)                                      \
  FUSED(fmul_rr##tail, registers[at->right.slot], *)                            \
  FUSED(fmul_ri##tail, at->right.value, *)
#define SL_REGISTER_FLOAT_FUSED(name, r, op)                  \
  name : {                                                    \
    double a, b;                                              \
    const int64_t ab = registers[at->left.slot], bb = (r);    \
    std::memcpy(&a, &ab, sizeof a);                           \
    std::memcpy(&b, &bb, sizeof b);                           \
    const double made = a op b;                               \
    std::memcpy(&registers[at->result], &made, sizeof made);  \
    ++at;                                                     \
    NEXT;                                                     \
  }
  SL_REGISTER_FLOAT_OPERATORS(SL_REGISTER_FLOAT_FUSED, )
#undef SL_REGISTER_FLOAT_FUSED
// The same, its value moved (or not), stored into the float local of the
// STORE_REAL at[argument_count] and its statement ended by the END_NUMBERS
// after that store.
#define SL_REGISTER_FLOAT_FUSED(name, r, op)                                   \
  name : {                                                                     \
    double a, b;                                                               \
    const int64_t ab = registers[at->left.slot], bb = (r);                     \
    std::memcpy(&a, &ab, sizeof a);                                            \
    std::memcpy(&b, &bb, sizeof b);                                            \
    const double made = a op b;                                                \
    int64_t bits;                                                              \
    std::memcpy(&bits, &made, sizeof bits);                                    \
    registers[at->result] = bits;                                              \
    const sl_register_instruction_s& store = at[at->argument_count];           \
    registers[store.right.slot] = bits;                                        \
    marks |= uint64_t(1) << store.left.slot;                                   \
    registers[store.left.slot] = bits;                                         \
    SL_REGISTER_END_FLOAT((&store)[1], bits);                                  \
  }
  SL_REGISTER_FLOAT_OPERATORS(SL_REGISTER_FLOAT_FUSED, _end)
#undef SL_REGISTER_FLOAT_FUSED
#undef SL_REGISTER_FLOAT_OPERATORS
// A float division by its operands' forms: a divisor that may be 0 (-0
// among them) tested first, going on at the statement's start as FDIVIDE
// does; its value into its register, or (_end) stored and its statement
// ended as the fused float operators' are.
#define SL_REGISTER_FLOAT_QUOTIENT(l, r, tested)                              \
  double a, b;                                                                \
  const int64_t ab = (l), bb = (r);                                           \
  std::memcpy(&a, &ab, sizeof a);                                             \
  std::memcpy(&b, &bb, sizeof b);                                             \
  if ((tested) && b == 0.0) [[unlikely]] {                                    \
    at = taken_over(base, at->target);                                        \
    NEXT;                                                                     \
  }                                                                           \
  const double made = a / b;                                                  \
  int64_t bits;                                                               \
  std::memcpy(&bits, &made, sizeof bits);                                     \
  registers[at->result] = bits;
fdiv_rr: {
  SL_REGISTER_FLOAT_QUOTIENT(registers[at->left.slot], registers[at->right.slot], true)
  ++at;
  NEXT;
}
fdiv_ri: {
  SL_REGISTER_FLOAT_QUOTIENT(registers[at->left.slot], at->right.value, false)
  ++at;
  NEXT;
}
fdiv_ir: {
  SL_REGISTER_FLOAT_QUOTIENT(at->left.value, registers[at->right.slot], true)
  ++at;
  NEXT;
}
#define SL_REGISTER_FLOAT_QUOTIENT_END(name, r, tested)                      \
  name : {                                                                    \
    SL_REGISTER_FLOAT_QUOTIENT(registers[at->left.slot], r, tested)           \
    const sl_register_instruction_s& store = at[at->argument_count];          \
    registers[store.right.slot] = bits;                                       \
    marks |= uint64_t(1) << store.left.slot;                                  \
    registers[store.left.slot] = bits;                                        \
    SL_REGISTER_END_FLOAT((&store)[1], bits);                                 \
  }
SL_REGISTER_FLOAT_QUOTIENT_END(fdiv_rr_end, registers[at->right.slot], true)
SL_REGISTER_FLOAT_QUOTIENT_END(fdiv_ri_end, at->right.value, false)
#undef SL_REGISTER_FLOAT_QUOTIENT_END
#undef SL_REGISTER_FLOAT_QUOTIENT
// A literal's float operator on a register, the literal on the left.
#define SL_REGISTER_FLOAT_LITERAL_LEFT(name, op)              \
  name : {                                                    \
    double a, b;                                              \
    const int64_t ab = at->left.value, bb = registers[at->right.slot]; \
    std::memcpy(&a, &ab, sizeof a);                           \
    std::memcpy(&b, &bb, sizeof b);                           \
    const double made = a op b;                               \
    std::memcpy(&registers[at->result], &made, sizeof made);  \
    ++at;                                                     \
    NEXT;                                                     \
  }
  SL_REGISTER_FLOAT_LITERAL_LEFT(fadd_ir, +)
  SL_REGISTER_FLOAT_LITERAL_LEFT(fsub_ir, -)
  SL_REGISTER_FLOAT_LITERAL_LEFT(fmul_ir, *)
#undef SL_REGISTER_FLOAT_LITERAL_LEFT
fmove_store_end: {
  // A move of a register or a literal, its store into a float local (at[1])
  // and its statement's end (at[2]).
  const int64_t bits = read(at->right);
  registers[at->result] = bits;
  const sl_register_instruction_s& store = at[1];
  marks |= uint64_t(1) << store.left.slot;
  registers[store.left.slot] = bits;
  SL_REGISTER_END_FLOAT(at[2], bits);
}
#undef SL_REGISTER_END_FLOAT
// A float comparison and its test's end (at[1]), whose value it is: the
// end's value kept as end_numbers keeps a test's, the branch taken on it.
#define SL_REGISTER_FLOAT_TEST(name, r, op)                   \
  name : {                                                    \
    double a, b;                                              \
    const int64_t ab = registers[at->left.slot], bb = (r);    \
    std::memcpy(&a, &ab, sizeof a);                           \
    std::memcpy(&b, &bb, sizeof b);                           \
    const bool held = a op b;                                 \
    const double made = held ? 1.0 : 0.0;                     \
    int64_t bits;                                             \
    std::memcpy(&bits, &made, sizeof bits);                   \
    registers[at->result] = bits;                             \
    const sl_register_instruction_s& end = at[1];             \
    numbers_pending = true;                                   \
    numbers_integer = read(end.left);                         \
    numbers_bits = bits;                                      \
    numbers_kind = end.code;                                  \
    numbers_cut = (marks & CUT) != 0;                         \
    test = numbers_integer;                                   \
    marks &= ~CUT;                                            \
    last = ended_at(end.statement, VALUED | FULL);            \
    at = held ? at + 2 : sl_machine::jumped(end);             \
    NEXT;                                                     \
  }
#define SL_REGISTER_FLOAT_TESTS(name, op)                                      \
  SL_REGISTER_FLOAT_TEST(fif_##name##_rr, registers[at->right.slot], op)       \
  SL_REGISTER_FLOAT_TEST(fif_##name##_ri, at->right.value, op)
  SL_REGISTER_FLOAT_TESTS(eq, ==)
  SL_REGISTER_FLOAT_TESTS(ne, !=)
  SL_REGISTER_FLOAT_TESTS(lt, <)
  SL_REGISTER_FLOAT_TESTS(gt, >)
  SL_REGISTER_FLOAT_TESTS(le, <=)
  SL_REGISTER_FLOAT_TESTS(ge, >=)
#undef SL_REGISTER_FLOAT_TESTS
#undef SL_REGISTER_FLOAT_TEST
fcompute: {
  double l, r, made = 0.0;
  const int64_t lb = read(at->left), rb = read(at->right);
  std::memcpy(&l, &lb, sizeof l);
  std::memcpy(&r, &rb, sizeof r);
  int error = 0;
  if (!script_evaluate::float_operation(at->code, l, r, &made, &error) || error < 0) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  std::memcpy(&registers[at->result], &made, sizeof made);
  ++at;
  NEXT;
}
fdivide: {
  // (As float_operation divides: a divisor of 0, -0 among them, fails;
  // a NaN's does not.)
  double l, r;
  const int64_t lb = read(at->left), rb = read(at->right);
  std::memcpy(&l, &lb, sizeof l);
  std::memcpy(&r, &rb, sizeof r);
  if (r == 0.0) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  const double made = l / r;
  std::memcpy(&registers[at->result], &made, sizeof made);
  ++at;
  NEXT;
}
flogical: {
  // (As float_operation takes them: a side is true unless it equals 0.)
  double l, r;
  const int64_t lb = read(at->left), rb = read(at->right);
  std::memcpy(&l, &lb, sizeof l);
  std::memcpy(&r, &rb, sizeof r);
  const bool left_true = !(l == 0.0), right_true = !(r == 0.0);
  const double made = (at->code == sl_op::OR ? left_true || right_true : left_true && right_true) ? 1.0 : 0.0;
  std::memcpy(&registers[at->result], &made, sizeof made);
  ++at;
  NEXT;
}
fcompare: {
  double l, r;
  const int64_t lb = read(at->left), rb = read(at->right);
  std::memcpy(&l, &lb, sizeof l);
  std::memcpy(&r, &rb, sizeof r);
  const double made = float_comparison_holds(at->code, l, r) ? 1.0 : 0.0;
  std::memcpy(&registers[at->result], &made, sizeof made);
  ++at;
  NEXT;
}
to_float: {
  const int64_t whole = read(at->right);
  // (An int's by its 32 bits; a dword's and a qword's unsigned, wide.)
  const double made = at->unary       ? static_cast<double>(static_cast<int32_t>(whole))
                      : at->wide == 0 ? static_cast<double>(whole)
                      : at->wide == static_cast<uint8_t>(VP_TYPE_DWORD)
                          ? static_cast<double>(static_cast<uint32_t>(whole))
                          : static_cast<double>(static_cast<uint64_t>(whole));
  std::memcpy(&registers[at->result], &made, sizeof made);
  ++at;
  NEXT;
}
to_integer: {
  double real;
  const int64_t bits = read(at->right);
  std::memcpy(&real, &bits, sizeof real);
  registers[at->result] = at->unary ? script_evaluate::truncate_32(real) : script_evaluate::truncate_64(real);
  ++at;
  NEXT;
}
load_elements: {
  // In place when it lies in the array, else through the pool.
  // (Its own type alone: another is converted there.)
  const bool real = at->unary;
  const uint32_t native = real ? uint32_t(VP_TYPE_FLOAT) : uint32_t(VP_TYPE_INT);
  const sl_register_operand_s* const subscripts = code.arguments.data() + at->first_argument;
  const uint8_t* bytes = nullptr;
  if (at->code == native) [[likely]] {
    bytes = real ? sl_machine::recorded_element<8>(*at, subscripts, registers, axes_records, pool_of)
                 : sl_machine::recorded_element<4>(*at, subscripts, registers, axes_records, pool_of);
    if (bytes == nullptr) {
      variable_pool* const pool = pool_of(*at);
      bytes = sl_machine::element_in_place(pool, pool->get_record(at->function), native, real ? 8 : 4, subscripts,
                                           at->argument_count, registers);
    }
  }
  if (bytes != nullptr) [[likely]] {
    if (real) {
      std::memcpy(&registers[at->result], bytes, 8);
    } else {
      int32_t word;
      std::memcpy(&word, bytes, sizeof word);
      registers[at->result] = word;
    }
    ++at;
    NEXT;
  }
  if (!real && (at->code == uint32_t(VP_TYPE_DWORD) || at->code == uint32_t(VP_TYPE_QWORD))) {
    // A dword's element (4 bytes, unsigned) or a qword's (8) in place.
    variable_pool* const pool = pool_of(*at);
    const bool dword = at->code == uint32_t(VP_TYPE_DWORD);
    if (const uint8_t* wide = sl_machine::element_in_place(pool, pool->get_record(at->function), at->code,
                                                           dword ? 4 : 8, subscripts, at->argument_count, registers)) {
      if (dword) {
        uint32_t word;
        std::memcpy(&word, wide, sizeof word);
        registers[at->result] = word;
      } else {
        std::memcpy(&registers[at->result], wide, 8);
      }
      ++at;
      NEXT;
    }
  }
  // (A read again by a KEY's position whose key is not there.)
  if (at->reads_missing_key_again() && reads_missing_key_again(code, at, subscripts, registers)) [[unlikely]] {
    registers[at->result] = 0;
    ++at;
    NEXT;
  }
  records_may_move();
  if (!load_elements(object, code, *at, registers, frame)) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  ++at;
  NEXT;
}
store_elements: {
  const bool real = at->unary;
  const uint32_t native = real ? uint32_t(VP_TYPE_FLOAT) : uint32_t(VP_TYPE_INT);
  const int64_t made = read(at->right);
  if (at->code == native && (real || (made >= INT32_MIN && made < 4294967296LL))) [[likely]] {
    const sl_register_operand_s* const subscripts = code.arguments.data() + at->first_argument;
    uint8_t* bytes = real ? sl_machine::recorded_element<8>(*at, subscripts, registers, axes_records, pool_of)
                          : sl_machine::recorded_element<4>(*at, subscripts, registers, axes_records, pool_of);
    if (bytes == nullptr) {
      variable_pool* const pool = pool_of(*at);
      bytes = sl_machine::element_in_place(pool, pool->get_record(at->function), native, real ? 8 : 4, subscripts,
                                           at->argument_count, registers);
    }
    if (bytes != nullptr) [[likely]] {
      if (real) {
        std::memcpy(bytes, &made, 8);
      } else {
        const uint32_t word = static_cast<uint32_t>(made);
        std::memcpy(bytes, &word, sizeof word);
      }
      ++at;
      NEXT;
    }
  }
  if (!real && (at->code == uint32_t(VP_TYPE_QWORD) || (at->code == uint32_t(VP_TYPE_DWORD) && made >= 0 &&
                                                         made <= 4294967295LL))) {
    // A value a dword's or qword's element holds as it is, stored in place
    // (any other fitted by the pool's store, the cut marked).
    variable_pool* const pool = pool_of(*at);
    const bool dword = at->code == uint32_t(VP_TYPE_DWORD);
    if (uint8_t* wide = sl_machine::element_in_place(pool, pool->get_record(at->function), at->code, dword ? 4 : 8,
                                                     code.arguments.data() + at->first_argument, at->argument_count,
                                                     registers)) {
      if (dword) {
        const uint32_t word = static_cast<uint32_t>(made);
        std::memcpy(wide, &word, sizeof word);
      } else {
        std::memcpy(wide, &made, 8);
      }
      ++at;
      NEXT;
    }
  }
  records_may_move();
  const int stored = store_elements(object, code, *at, registers, frame);
  if (stored < 0) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  if (stored > 0) marks |= CUT;
  ++at;
  NEXT;
}
end_numbers: {
  // As the number path leaves the statement's value: its last int and
  // float results, the last rule's type and truth; a cut store warned of.
  // (Made whole by settle_numbers when read.)
  numbers_pending = true;
  numbers_integer = read(at->left);
  numbers_bits = read(at->right);
  numbers_kind = at->code;
  numbers_cut = (marks & CUT) != 0;
  test = numbers_integer;
  marks &= ~CUT;
  if (at->prefix) {
    // A test's: its block opens when true.
    double real;
    std::memcpy(&real, &numbers_bits, sizeof real);
    const bool truth = at->code != 0 ? !(real == 0.0) : numbers_integer != 0;
    last = ended_at(at->statement, VALUED | FULL);
    at = truth ? at + 1 : sl_machine::jumped(*at);
    NEXT;
  }
  last = ended_at(at->statement, CLOSED | VALUED | FULL);
  if (numbers_cut) [[unlikely]] warn_cut(object, at->statement);
  ++at;
  NEXT;
}
load_float: {
  // As the number path reads a float variable: its value when it holds a
  // float or nothing yet.
  variable_pool* const pool = pool_of(*at);
  const vp_entry_s* found = pool->get_record(at->function);
  const uint32_t storage = found != nullptr ? found->class_word & VP_CLASS_MASK : 0;
  if (found == nullptr || found->native_type != at->code || (storage != VP_CLASS_FLOAT && storage != 0))
      [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  std::memcpy(&registers[at->result], &found->value.real, sizeof found->value.real);
  ++at;
  NEXT;
}
store_float: {
  static vp_subscript_s none{};  // no subscript: never written
  variable_pool* const pool = pool_of(*at);
  const vp_entry_s* found = pool->get_record(at->function);
  double made = 0.0;
  const int64_t bits = read(at->right);
  std::memcpy(&made, &bits, sizeof made);
  const int stored = found != nullptr && found->native_type == at->code ? pool->set_value(at->function, &none, made) : -1;
  if (stored < 0) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  if (stored > 0) marks |= CUT;
  ++at;
  NEXT;
}
copy_text: {
  // Straight from where the text lies when it may (as a join's store
  // stores it, its value a number, never cut); else as a join stored.
  if (frame->pool == nullptr) {
    const sl_machine::held_copy_s held =
        sl_machine::copy_held_text(object, code, *at, sl_machine::deferred_frame::of(frame));
    if (held.copied) [[likely]] {
      test = held.value;
      last = ended_at(at->statement, CLOSED | VALUED);
      ++at;
      NEXT;
    }
  }
  int64_t made = 0;
  const int copied = copy_text_straight(object, code, *at, frame, &made);
  if (copied == COPY_STORED) [[likely]] {
    test = made;
    last = ended_at(at->statement, CLOSED | VALUED);
    ++at;
    NEXT;
  }
  if (copied == COPY_REFUSED) {
    at = taken_over(base, at->function);
    NEXT;
  }
}
  // (On into the join's way.)
join_statement: {
  int outcome = 0;
  // (A join returned reads its parts alone; so does one stored into a
  // global, mostly; a text of the code stored into a local is held.)
  if (at->op == SL_REGISTER_JOIN_RETURN) {
    if ((at->code & JOIN_GIVEN_BACK) != 0) {
      // A text parameter handed back where the caller's argument lies, to
      // a caller that stores it at once (the call's own code): nothing
      // copied here. Else the join returns it, the record made first.
      const char* given = nullptr;
      int32_t given_read = 0;
      // (Code called straight hands it to its own wish.)
      sl_straight_text_s* const wish = call->depth == depth ? nullptr : sl_machine::straight_wish(object, depth);
      if (frame->pool == nullptr && (wish != nullptr || (call->literal_wanted != 0 && call->depth == depth)) &&
          sl_machine::deferred_frame::of(frame)->given_text(
              static_cast<int>(code.arguments[size_t(at->first_argument)].slot), &given, &given_read)) [[likely]] {
        const int popped = sl_machine::hand_held_back(object, call, wish, given, given_read);
        return popped < 0 ? popped : HANDED;
      }
      // (A string local's text, which no parameter's way takes, copied
      // for such a caller.)
      if ((at->code & JOIN_HELD) != 0 && (wish != nullptr || (call->literal_wanted != 0 && call->depth == depth)))
        if (const int popped = return_local_copy(object, code, *at, frame, call, wish, &form_value); popped <= 0)
          return popped < 0 ? popped : HANDED;
      if (const int pushed = make_deferred_entry(); pushed < 0) return pushed;
    }
    // (Its text dropped by the caller: nothing built.)
    // (Code called straight finds the drop in its own wish.)
    if ((at->code & (JOIN_VALUE_ONLY | JOIN_INTO_ELEMENT)) == 0) {
      sl_straight_text_s* const wish = call->depth == depth ? nullptr : sl_machine::straight_wish(object, depth);
      if (wish != nullptr ? wish->dropped : call->text_dropped != 0 && call->literal_wanted != 0 && call->depth == depth)
          [[unlikely]] {
        settle_numbers();
        SL_REGISTER_THROUGH_COPIES(
            dropped_return(object, code, *at, registers, &form_value, frame, call, wish, &outcome));
      }
    }
  } else if (frame->pool == nullptr) {
    if (at->op == SL_REGISTER_JOIN_STORE && (at->code & JOIN_HELD) != 0) {
      settle_numbers();  // (the run may write the statement value)
      SL_REGISTER_THROUGH_COPIES(
          (at->code & JOIN_HELD_MOVE) == 0
              ? hold_join_store(code, *at, &kept_marks, &kept_test, &kept_previous, &form_value, frame)
              : held_element_move(object, code, *at, registers, &kept_marks, &kept_test, &kept_previous,
                                  &form_value, frame, entry, call, &outcome));
    }
    // (A join store or a copy into an element takes the frame; one into a
    // string local is held, or takes it, at the store.)
    const bool into_local = at->left.value == 0 && at->left.slot >= 0 &&
                            (at->code & (JOIN_INTO_ELEMENT | JOIN_VALUE_ONLY | JOIN_TAKES_FRAME)) == 0;
    if (!into_local &&
        ((at->code & JOIN_INTO_ELEMENT) != 0 || !sl_machine::frame_free_store(object, *at, frame)) &&
        (outcome = sl_machine::deferred_frame::of(frame)->take()) < 0) [[unlikely]]
      return failed_at(object, at->statement, outcome);
    // (A local of a frame just taken holds no storage but for a text the
    // frame held: the join's way stores it, without a move tried first.)
    if ((at->code & JOIN_TAKES_FRAME) != 0) {
      if ((at->code & JOIN_ONE_MOVE) != 0) {
        settle_numbers();  // (the run may write the statement value)
        SL_REGISTER_THROUGH_COPIES(taken_element_move(object, code, *at, registers, &kept_marks, &kept_test,
                                                      &kept_previous, &form_value, frame, entry, call, &outcome));
      }
      goto join_store_joined;
    }
  }
  // One text stored into an element, or an element's into a string
  // variable (an element by one subscript, or by up to three after its
  // array's operand): straight into the target's storage when it fits there
  // (its value a number, as a copy's), else the join's way.
  if ((at->code & (JOIN_ONE_MOVE | JOIN_VALUE_ONLY)) == JOIN_ONE_MOVE && at->op == SL_REGISTER_JOIN_STORE &&
      frame->pool != nullptr) {
    // The middle of a swap of two elements through a variable: the two
    // exchanged at once and the move back passed (the statement's value
    // the variable's text, as its move left it), unless each statement is
    // counted.
    if ((at->code & JOIN_SWAP) != 0 && at->step != &&count_statement) {
      if (const sl_register_instruction_s* const past = swap_texts(code, *at, registers, object.globals.get(),
                                                                            frame->pool, text_records);
          past != nullptr) {
        last = ended_at(past[-1].statement, CLOSED | VALUED);
        at = past;
        NEXT;
      }
    }
    if (const char* const stored = move_text_short(object.globals.get(), code, *at, registers, frame->pool,
                                                   text_records);
        stored != nullptr) [[likely]] {
      // (An empty text, its first byte the terminator, reads as 0.)
      test = static_cast<unsigned char>(stored[0]) - 1u < unsigned('9') ? stored_text_number(stored) : 0;
      last = ended_at(at->statement, CLOSED | VALUED);
      ++at;
      NEXT;
    }
    int64_t made = 0;
    if (move_one_text(object.globals.get(), code, *at, registers, frame, &made, text_records)) [[likely]] {
      test = made;
      last = ended_at(at->statement, CLOSED | VALUED);
      ++at;
      NEXT;
    }
  }
  if ((at->code & (JOIN_APPEND_ONE | JOIN_PLAIN_FEW)) != 0 && frame->pool != nullptr) {
    int64_t made = 0;
    if ((at->code & JOIN_APPEND_ONE) != 0 ? append_one_part(object.globals.get(), code, *at, registers, frame, &made)
                                          : plain_join_in_place(object.globals.get(), code, *at, frame, &made))
        [[likely]] {
      test = made;
      last = ended_at(at->statement, CLOSED | VALUED);
      ++at;
      NEXT;
    }
  }
join_store_joined:
  settle_numbers();  // (the run may write the statement value)
  SL_REGISTER_THROUGH_COPIES_KEEPING(
      (at->code & JOIN_KEEPS_RECORDS) != 0,
      (at->code & (JOIN_ELEMENT_PARTS | JOIN_VALUE_ONLY | JOIN_INTO_ELEMENT)) == 0
          ? run_join(object, code, *at, &kept_marks, &kept_test, &kept_previous, &form_value, frame, entry, call,
                     &outcome)
          : run_join_elements(object, code, *at, registers, &kept_marks, &kept_test, &kept_previous, &form_value,
                              frame, entry, call, &outcome));
}
append_or_handle: {
  // (script_bound_registers_appends.cpp, script_bound_registers_handles.cpp)
  int outcome = 0;
  if (frame->pool == nullptr && at->op == SL_REGISTER_TEXT_APPEND && at->left.value == 0 &&
      (at->code & JOIN_TAKES_FRAME) == 0 && sl_machine::deferred_frame::of(frame)->builds(at->left.slot)) {
    // (A text built onto a local the frame holds stays held.)
    settle_numbers();  // (the run may write the statement value)
    SL_REGISTER_THROUGH_COPIES(
        hold_text_append(object, code, *at, &kept_marks, &kept_test, &kept_previous, &form_value, frame, call,
                         &outcome));
  }
  if (frame->pool == nullptr && (outcome = sl_machine::deferred_frame::of(frame)->take()) < 0) [[unlikely]]
    return failed_at(object, at->statement, outcome);
  settle_numbers();  // (the run may write the statement value)
  SL_REGISTER_THROUGH_COPIES(
      at->op == SL_REGISTER_TEXT_APPEND
          ? run_text_append(object, code, *at, &kept_marks, &kept_test, &kept_previous, &form_value, frame, call)
          : run_register_handle_rule(object, code, *at, &kept_marks, &kept_test, &kept_previous, &form_value, frame,
                                     &outcome));
}
#undef SL_REGISTER_THROUGH_COPIES
#undef SL_REGISTER_THROUGH_COPIES_KEEPING
key:
  // (A key query on the way to it, through at most a few int instructions,
  // found it for this key: hold_found_keys; or the KEY itself, on an
  // earlier turn of a loop whose turns change neither its key nor its
  // array's keys: sl_machine::unchanged_keys; or a KEY of the same key
  // before it on every way: hold_kept_keys. No callee written: it is the
  // record itself, or, a swap's store KEY, the read KEY's just before,
  // which holds the same position.)
  if (at->record >= 0 && registers[at->record] >= 0) {
    registers[at->result] = registers[at->record];
    ++at;
    NEXT;
  }
  if (const int64_t found = found_key(object, code, *at, frame); found >= 0) [[likely]] {
    registers[at->result] = found;
    if (at->callee >= 0) registers[at->callee] = found;
    ++at;
    NEXT;
  } else if (registers[at->result] = found; !run_key(object, code, *at, registers, frame)) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  } else if (registers[at->result] < 0) [[unlikely]] {
    // A read's key not there: its element's read just after reads the
    // empty value; any other takes the statement from its start.
    if (at->key_missing_reads_empty_text()) {
      ++at;
      NEXT;
    }
    if (!reads_missing_key(code, at, registers)) {
      at = taken_over(base, at->target);
      NEXT;
    }
    registers[at[1].result] = 0;
    at += 2;
    NEXT;
  }
  // (A key made grows its array, which may move it and others beside it.)
  forget_records();
  ++at;
  NEXT;
load_char: {
  // Of a global with prefix, else of the frame (one not taken yet: its
  // held text, else taken now).
  int64_t made = 0;
  variable_pool* from = at->prefix ? object.globals.get() : frame->pool;
  if (from == nullptr && held_char(frame, *at, read(at->right), &made)) {
    registers[at->result] = made;
    ++at;
    NEXT;
  }
  if (from == nullptr) {
    int taken = 0;
    from = sl_machine::frame_pool(frame, &taken);
  }
  if (from == nullptr || !char_of(from, *at, read(at->right), &made)) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  registers[at->result] = made;
  ++at;
  NEXT;
}
check_program:
  if (object.execute.bound.get() != code.owner) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  ++at;
  NEXT;
hand_over: {
  // The executor takes the call with its record and call stack entry:
  // one a quiet callee's lean call left unmade is made now, as its entry
  // would have made it.
  if (const int pushed = make_deferred_entry(); pushed < 0) return pushed;
  settle_numbers();
  const int64_t tested = test;
  if (at->unary) [[unlikely]] {
    code.stale = true;
    // A called function's code made early goes on being used for the
    // calls running it; the next calls run on the executor until it is
    // made again with that statement's form (see early_hand_over_taken).
    if (!code.in_place) early_hand_over_taken(object, code, entry);
  }
  if (frame != nullptr && frame->pool == nullptr) {
    const int taken = sl_machine::deferred_frame::of(frame)->take();
    if (taken < 0) return failed_at(object, at->statement, taken);
  }
  return hand_registers_over(object, code, registers, marks & ~CUT, depth, entry, calling, call, outer, *at,
                             static_cast<int32_t>(last), (last & VALUED) ? &tested : nullptr, (last & CLOSED) == 0,
                             value, frame, (last & FULL) ? &form_value : nullptr);
}
// The fused operators, each with its operands (a register and a register
// or a literal) and its value, given to FUSED once for each kind of fused
// instruction below, whose labels end in tail. (A divide's or remainder's
// literal is neither 0 nor -1.)
#define SL_REGISTER_WRAPPED(op) static_cast<int64_t>(static_cast<uint64_t>(a) op static_cast<uint64_t>(b))
#define SL_REGISTER_FUSED_OPERATORS(FUSED, tail)                                                          \
  FUSED(add_rr##tail, registers[at->left.slot], registers[at->right.slot], SL_REGISTER_WRAPPED(+))         \
  FUSED(add_ri##tail, registers[at->left.slot], at->right.value, SL_REGISTER_WRAPPED(+))                   \
  FUSED(sub_rr##tail, registers[at->left.slot], registers[at->right.slot], SL_REGISTER_WRAPPED(-))         \
  FUSED(sub_ri##tail, registers[at->left.slot], at->right.value, SL_REGISTER_WRAPPED(-))                   \
  FUSED(mul_rr##tail, registers[at->left.slot], registers[at->right.slot], SL_REGISTER_WRAPPED(*))         \
  FUSED(mul_ri##tail, registers[at->left.slot], at->right.value, SL_REGISTER_WRAPPED(*))                   \
  FUSED(divide_ri##tail, registers[at->left.slot], at->right.value, a / b)                                 \
  FUSED(remainder_ri##tail, registers[at->left.slot], at->right.value, a % b)
// The fused instructions: each does what the instructions it stands for
// do, in their order, and goes on past them.
#define SL_REGISTER_FUSED(name, l, r, expression)           \
  name : {                                                  \
    const int64_t a = (l), b = (r);                         \
    registers[at->result] = (expression);                   \
    ++at;                                                   \
    NEXT;                                                   \
  }
  SL_REGISTER_FUSED_OPERATORS(SL_REGISTER_FUSED, )
#undef SL_REGISTER_FUSED
// The same, the value stored by the store after it (at[1]) into its local
// and the statement ended (at[2]), as STORE_END does both, then on at the
// instruction locals' bytes away. (The marks made in a copy, so that they
// are written once.)
#define SL_REGISTER_FUSED(name, l, r, expression)                                      \
  name : {                                                                             \
    const int64_t a = (l), b = (r);                                                    \
    const int64_t made = (expression);                                                 \
    const sl_register_instruction_s& store = at[1];                                    \
    registers[at->result] = made;                                                      \
    registers[store.result] = made;                                                    \
    uint64_t stored = marks | store.locals;                                            \
    int64_t kept = made;                                                               \
    if (made < INT32_MIN || made >= 4294967296LL) [[unlikely]] {                       \
      kept = cut_to_int(made);                                                         \
      stored |= CUT;                                                                   \
    }                                                                                  \
    registers[store.left.slot] = kept;                                                 \
    marks = stored;                                                                    \
    SL_REGISTER_END_EXPRESSION(made, at[2].statement, at->callee);                     \
    at = reinterpret_cast<const sl_register_instruction_s*>(reinterpret_cast<const char*>(at) + \
                                                            static_cast<int64_t>(at->locals)); \
    NEXT;                                                                              \
  }
  SL_REGISTER_FUSED_OPERATORS(SL_REGISTER_FUSED, _store)
#undef SL_REGISTER_FUSED
#undef SL_REGISTER_FUSED_OPERATORS
#undef SL_REGISTER_WRAPPED
#define SL_REGISTER_FUSED_TEST(name, l, r, op)              \
  name : {                                                  \
    last = ended_at(at->statement, VALUED);                 \
    const bool held = (l)op(r);                             \
    test = held;                                            \
    at = held ? at + 1 : sl_machine::jumped(*at);           \
    NEXT;                                                   \
  }
#define SL_REGISTER_FUSED_TESTS(name, op)                                                         \
  SL_REGISTER_FUSED_TEST(if_##name##_rr, registers[at->left.slot], registers[at->right.slot], op) \
  SL_REGISTER_FUSED_TEST(if_##name##_ri, registers[at->left.slot], at->right.value, op)
  SL_REGISTER_FUSED_TESTS(eq, ==)
  SL_REGISTER_FUSED_TESTS(ne, !=)
  SL_REGISTER_FUSED_TESTS(lt, <)
  SL_REGISTER_FUSED_TESTS(gt, >)
  SL_REGISTER_FUSED_TESTS(le, <=)
  SL_REGISTER_FUSED_TESTS(ge, >=)
#undef SL_REGISTER_FUSED_TESTS
#undef SL_REGISTER_FUSED_TEST
move_r:
  registers[at->result] = registers[at->right.slot];
  ++at;
  NEXT;
move_i:
  registers[at->result] = at->right.value;
  ++at;
  NEXT;
// The store of a register's value or of a literal, then the end of its
// statement (at[1]) with its value.
// (With the jump after the end, at[2], taken too: its statement is the
// last one run.)
#define SL_REGISTER_STORE_END(name, value, ended, on)                   \
  name : {                                                              \
    const int64_t made = (value);                                       \
    registers[at->result] = made;                                       \
    marks |= at->locals;                                                \
    if (made < INT32_MIN || made >= 4294967296LL) [[unlikely]] {        \
      registers[at->left.slot] = cut_to_int(made);                              \
      marks |= CUT;                                                     \
    } else {                                                            \
      registers[at->left.slot] = made;                                  \
    }                                                                   \
    SL_REGISTER_END_EXPRESSION(made, at[1].statement, ended);           \
    at = (on);                                                          \
    NEXT;                                                               \
  }
  SL_REGISTER_STORE_END(store_end, registers[at->right.slot], at[1].statement, at + 2)
  SL_REGISTER_STORE_END(store_end_i, at->right.value, at[1].statement, at + 2)
  SL_REGISTER_STORE_END(store_end_jump, registers[at->right.slot], at[2].statement, sl_machine::jumped(at[2]))
  SL_REGISTER_STORE_END(store_end_i_jump, at->right.value, at[2].statement, sl_machine::jumped(at[2]))
#undef SL_REGISTER_STORE_END
// The increment (its step, 1 or -1, in right), then the end of its
// statement (at[1]) with its value.
// (With the jump after the end, at[2], taken too: its statement is the
// last one run.)
#define SL_INCREMENT_AND_END(name, ended, on)                      \
  name : {                                                              \
    const int64_t old = registers[at->left.slot];                       \
    const int64_t made = static_cast<int64_t>(static_cast<uint64_t>(old) + static_cast<uint64_t>(at->right.value)); \
    marks |= at->locals;                                                \
    if (made < INT32_MIN || made >= 4294967296LL) [[unlikely]] {        \
      registers[at->left.slot] = cut_to_int(made);                              \
      marks |= CUT;                                                     \
    } else {                                                            \
      registers[at->left.slot] = made;                                  \
    }                                                                   \
    SL_REGISTER_END_EXPRESSION(registers[at->result] = at->prefix ? made : old, at[1].statement, ended); \
    at = (on);                                                          \
    NEXT;                                                               \
  }
  SL_INCREMENT_AND_END(increment_jump, at[2].statement, sl_machine::jumped(at[2]))
  SL_INCREMENT_AND_END(increment_end, at[1].statement, at + 2)
#undef SL_INCREMENT_AND_END
end_jump:
  // The statement's end, then the jump (at[1]).
  SL_REGISTER_END_EXPRESSION(read(at->right), at->statement, at[1].statement);
  at = sl_machine::jumped(at[1]);
  NEXT;
increment_back: {
  // The increment and the jump back to a test that cannot fail, or to a
  // for loop's closing increment that jumps to one: its end's value,
  // statement and marks are the test's own once it has run, but for a
  // cut, warned of at the end.
  const int64_t old = registers[at->left.slot];
  const int64_t made = static_cast<int64_t>(static_cast<uint64_t>(old) + static_cast<uint64_t>(at->right.value));
  marks |= at->locals;
  if (made < INT32_MIN || made >= 4294967296LL) [[unlikely]] {
    registers[at->left.slot] = cut_to_int(made);
    marks |= CUT;
  } else {
    registers[at->left.slot] = made;
  }
  // (The increment's value is read by its statement's end alone, which is
  // not run.)
  if (marks & CUT) [[unlikely]] {
    marks &= ~CUT;
    warn_cut(object, at[1].statement);
  }
  at = sl_machine::jumped(*at);
  NEXT;
}
load_element_int: {
  // An int element that lies in the array (whose own checks are the
  // guard's and the subscript's): read straight, through the array's
  // record when the run has one; else the read's own way.
  const int64_t index = registers[at->right.slot];
  const uint8_t* bytes = sl_machine::recorded_int_element(*at, index, records, pool_of);
  if (bytes == nullptr) {
    variable_pool* const pool = pool_of(*at);
    vp_entry_s* const found = pool->get_record(at->function);
    bytes = found != nullptr ? sl_bound_elements::int_element(pool, found, index) : nullptr;
    if (bytes == nullptr) {
      records_may_move();
      at = sl_machine::read_int_element(object.globals.get(), *at, registers, frame) ? at + 1 : base + at->target;
      NEXT;
    }
  }
  int32_t word;
  std::memcpy(&word, bytes, sizeof word);
  registers[at->result] = word;
  ++at;
  NEXT;
}
store_element_end: {
  // The store, likewise, and the end of its statement (at[1]).
  const int64_t made = registers[at->right.slot];
  const int64_t position = at->left.immediate ? at->left.value : registers[at->left.slot];
  uint8_t* bytes = nullptr;
  if (made >= INT32_MIN && made < 4294967296LL) [[likely]] {
    bytes = sl_machine::recorded_int_element(*at, position, records, pool_of);
    if (bytes == nullptr) {
      variable_pool* const pool = pool_of(*at);
      vp_entry_s* const found = pool->get_record(at->function);
      bytes = found != nullptr ? sl_bound_elements::int_element(pool, found, position) : nullptr;
    }
  }
  if (bytes == nullptr) [[unlikely]] {
    // The store alone, its statement's end after it.
    records_may_move();
    const int stored = sl_machine::store_int_element(object.globals.get(), *at, registers, frame);
    if (stored > 0) marks |= CUT;
    at = stored >= 0 ? at + 1 : base + at->target;
    NEXT;
  }
  const uint32_t stored = static_cast<uint32_t>(made);
  std::memcpy(bytes, &stored, sizeof stored);
  SL_REGISTER_END_EXPRESSION(registers[at->result] = made, at[1].statement, at[1].statement);
  at += 2;
  NEXT;
}
element_update: {
  // The element's read, the change (at[1]), the store back (at[2]) and the
  // statement's end (at[3]), the element's checks made once: the read's
  // and the store's are the same on the same element. Anything else goes
  // one by one, from the read or (a value an int does not hold) the store.
  const int64_t position = read(at->right);
  uint8_t* bytes = sl_machine::recorded_int_element(*at, position, records, pool_of);
  if (bytes == nullptr) {
    variable_pool* const pool = pool_of(*at);
    vp_entry_s* found = pool->get_record(at->function);
    if (found == nullptr || found->native_type != at->code || position < 0 || position > 0x7FFFFFFF) [[unlikely]] {
      at = taken_over(base, at->target);
      NEXT;
    }
    bytes = sl_bound_elements::int_element(pool, found, position);
  }
  if (bytes == nullptr) [[unlikely]] {
    // The four one by one, from the read.
    records_may_move();
    at = sl_machine::read_int_element(object.globals.get(), *at, registers, frame) ? at + 1 : base + at->target;
    NEXT;
  }
  int32_t word;
  std::memcpy(&word, bytes, sizeof word);
  registers[at->result] = word;
  const sl_register_instruction_s& change = at[1];
  const uint64_t l = static_cast<uint64_t>(read(change.left)), r = static_cast<uint64_t>(read(change.right));
  const int64_t made = static_cast<int64_t>(at->locals == SL_REGISTER_ADD   ? l + r
                                            : at->locals == SL_REGISTER_SUB ? l - r
                                                                            : l * r);
  registers[change.result] = made;
  if (made < INT32_MIN || made >= 4294967296LL) [[unlikely]] {
    records_may_move();
    at += 2;
    NEXT;
  }
  const uint32_t stored = static_cast<uint32_t>(made);
  std::memcpy(bytes, &stored, sizeof stored);
  registers[at[2].result] = made;
  SL_REGISTER_END_EXPRESSION(made, at[3].statement, at[3].statement);
  at += 4;
  NEXT;
}
elements_update: {
  // The element's read, the change (at[1]), the move of its value when
  // there is one, and the store back, the element found once: the read's
  // and the store's finds are the same on the same element. Anything else
  // goes one by one, from the read or (a value an int does not hold) the
  // store.
  const sl_register_operand_s* const subscripts = code.arguments.data() + at->first_argument;
  uint8_t* bytes = sl_machine::recorded_element<4>(*at, subscripts, registers, axes_records, pool_of);
  if (bytes == nullptr) {
    variable_pool* const pool = pool_of(*at);
    bytes = sl_machine::element_in_place(pool, pool->get_record(at->function), static_cast<uint32_t>(VP_TYPE_INT), 4,
                                         subscripts, at->argument_count, registers);
    if (bytes == nullptr) goto load_elements;
  }
  int32_t word;
  std::memcpy(&word, bytes, sizeof word);
  registers[at->result] = word;
  const sl_register_instruction_s& change = at[1];
  const uint64_t l = static_cast<uint64_t>(read(change.left)), r = static_cast<uint64_t>(read(change.right));
  const uint64_t op = at->locals & 0xFF;
  const int64_t made = static_cast<int64_t>(op == SL_REGISTER_ADD ? l + r : op == SL_REGISTER_SUB ? l - r : l * r);
  registers[change.result] = made;
  const bool moved = (at->locals & sl_machine::ELEMENTS_MOVED) != 0;
  if (moved) registers[at[2].result] = made;
  const sl_register_instruction_s& store = at[moved ? 3 : 2];
  if (made < INT32_MIN || made >= 4294967296LL) [[unlikely]] {
    at = &store;
    NEXT;
  }
  const uint32_t stored = static_cast<uint32_t>(made);
  std::memcpy(bytes, &stored, sizeof stored);
  registers[store.result] = made;
  at = &store + 1;
  NEXT;
}
// A dword or qword local (at->left) given value, fitted to the local's type
// as the pool's store fits it, the cut marked.
#define SL_REGISTER_PUT_WIDE(value)                                          \
  do {                                                                       \
    bool cut = false;                                                        \
    marks |= uint64_t(1) << at->left.slot;                                   \
    registers[at->left.slot] = sl_machine::fit_wide(at->wide, value, &cut); \
    if (cut) [[unlikely]]                                                    \
      marks |= CUT;                                                          \
  } while (false)
store_wide_local: {
  // A STORE or INCREMENT of a dword or qword local.
  int64_t made = 0;
  if (at->op == SL_REGISTER_STORE) {
    made = registers[at->result] = read(at->right);
  } else {
    const int64_t old = registers[at->left.slot];
    made = script_evaluate::increment_of(old, at->code == sl_op::INCREMENT);
    registers[at->result] = at->prefix ? made : old;
  }
  SL_REGISTER_PUT_WIDE(made);
  ++at;
  NEXT;
}
// The bitwise operators and shifts over two registers or a register and a
// literal, as the general operator makes them (a shift by its count's low
// six bits).
#define SL_REGISTER_BITWISE(name, expression)                                       \
  name##_rr : {                                                                     \
    const int64_t a = registers[at->left.slot], b = registers[at->right.slot];      \
    registers[at->result] = (expression);                                           \
    ++at;                                                                           \
    NEXT;                                                                           \
  }                                                                                 \
  name##_ri : {                                                                     \
    const int64_t a = registers[at->left.slot], b = at->right.value;                \
    registers[at->result] = (expression);                                           \
    ++at;                                                                           \
    NEXT;                                                                           \
  }
  SL_REGISTER_BITWISE(bit_and, a & b)
  SL_REGISTER_BITWISE(bit_or, a | b)
  SL_REGISTER_BITWISE(bit_xor, a ^ b)
  SL_REGISTER_BITWISE(shl, static_cast<int64_t>(static_cast<uint64_t>(a) << (b & 63)))
  SL_REGISTER_BITWISE(shr, a >> (b & 63))
  SL_REGISTER_BITWISE(ushr, static_cast<int64_t>(static_cast<uint64_t>(a) >> (b & 63)))
#undef SL_REGISTER_BITWISE
store_wide_end: {
  // The store of store_wide_local, then the end of its statement (at[1])
  // with the value stored (before it was fitted).
  const int64_t made = read(at->right);
  registers[at->result] = made;
  SL_REGISTER_PUT_WIDE(made);
  SL_REGISTER_END_EXPRESSION(made, at[1].statement, at[1].statement);
  at += 2;
  NEXT;
}
increment_wide_end: {
  // The step of store_wide_local, likewise.
  const int64_t old = registers[at->left.slot];
  const int64_t made = script_evaluate::increment_of(old, at->code == sl_op::INCREMENT);
  const int64_t value = at->prefix ? made : old;
  registers[at->result] = value;
  SL_REGISTER_PUT_WIDE(made);
  SL_REGISTER_END_EXPRESSION(value, at[1].statement, at[1].statement);
  at += 2;
  NEXT;
}
join_key:
  // (A key's join, for the KEY after it: script_bound_registers_keys.cpp.)
  if (!join_key_text(object, code, *at, registers, frame)) [[unlikely]] {
    at = taken_over(base, at->target);
    NEXT;
  }
  ++at;
  NEXT;
#undef SL_REGISTER_PUT_WIDE
#undef SL_REGISTER_END_EXPRESSION
#undef NEXT
}

