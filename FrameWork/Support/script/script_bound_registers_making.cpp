// The register machine's compiler: a called function's body (or a loop
// entered in a running call) made, over its steps, from its statements'
// bound forms into instructions over registers, and the sweep that empties
// the codes nothing can run any more. It lies apart from run_registers so
// that what the making grows never changes how the run loop is compiled.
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

// (A call's masks by argument are 32 bits wide: real_arguments,
// builtin_texts, wide_parameters.)
constexpr int MOST_PARAMETERS = 16;

// A making's hold of its program's room (sl_bound_program_s::making_code):
// lent to the code at the start and taken back at the end, whether the code
// was kept (keep, which leaves the code a copy of its own size) or refused.
// A making under way while another is (if any) makes its own room.
class making_room_lease {
 public:
  [[gnu::always_inline]] making_room_lease(sl_bound_program_s& program, sl_register_function_s& code)
      : program_(program), code_(code), held_(!program.making_lent) {
    if (!held_) return;
    program_.making_lent = true;
    code_.code.swap(program_.making_code);
    code_.arguments.swap(program_.making_arguments);
  }
  [[gnu::always_inline]] ~making_room_lease() {
    if (!held_) return;
    take_back(code_.code, program_.making_code);
    take_back(code_.arguments, program_.making_arguments);
    program_.making_lent = false;
  }
  // The kept code's tables cut to their size: copies, the room taken back
  // (without the room, shrink_to_fit gives the grown block back).
  [[gnu::always_inline]] void keep(sl_register_function_s& kept) {
    if (!held_) {
      kept.code.shrink_to_fit();
      kept.arguments.shrink_to_fit();
      return;
    }
    try {
      std::vector<sl_register_instruction_s> code(kept.code);
      std::vector<sl_register_operand_s> arguments(kept.arguments);
      code.swap(kept.code);
      arguments.swap(kept.arguments);
      take_back(code, program_.making_code);
      take_back(arguments, program_.making_arguments);
    } catch (const std::bad_alloc&) {
      // (The code keeps what it was made in; the next making grows a room.)
    }
  }
  making_room_lease(const making_room_lease&) = delete;
  making_room_lease& operator=(const making_room_lease&) = delete;

 private:
  // What the room was lent to comes back empty; the larger block of the
  // two is kept, unless it grew past what is worth keeping.
  template <typename T>
  [[gnu::always_inline]] static void take_back(std::vector<T>& from, std::vector<T>& room) {
    if (from.capacity() > room.capacity() && from.capacity() * sizeof(T) <= sl_bound_program_s::MAKING_KEPT_BYTES)
      from.swap(room);
    room.clear();
    std::vector<T>().swap(from);
  }
  sl_bound_program_s& program_;
  sl_register_function_s& code_;
  const bool held_;
};

// Whether a call's text result stored into an element (into) of one to
// three axes can have its subscripts read by the code after the call as the
// store's fetch reads them: each an int literal, an int global (read
// afresh), an int local held in its register (a call binds its arguments'
// values, so the callee cannot change it), or an int computed before the
// call by the statement's own rules.
bool element_store_subscript(const sl_bound_form_s& form, const sl_bound_operand_s& into, int call_rule, int base,
                             uint64_t frame_slots, uint64_t text_slots) {
  if (into.more_subscripts > 2) return false;
  for (int axis = 0; axis <= into.more_subscripts; ++axis) {
    const sl_bound_value_s& subscript = form.axis_of(into, axis);
    if (subscript.kind == SL_BOUND_TEXT) {
      // A key held in a text literal, a string global or a plain string
      // local of the frame, found or made after the call as the store's
      // fetch makes it.
      if (subscript.index < 0 ||
          (subscript.source == SL_BOUND_LITERAL ? size_t(subscript.index) >= form.texts.size()
           : subscript.source == SL_BOUND_GLOBAL
               ? subscript.native != static_cast<uint32_t>(VP_TYPE_STRING)
               : subscript.source != SL_BOUND_LOCAL || subscript.index >= base ||
                     ((text_slots >> subscript.index) & 1) == 0 ||
                     subscript.native != static_cast<uint32_t>(VP_TYPE_STRING)))
        return false;
      continue;
    }
    if (subscript.kind != SL_BOUND_INTEGER) return false;
    switch (subscript.source) {
      case SL_BOUND_LITERAL: break;
      case SL_BOUND_GLOBAL:
        if (subscript.index < 0) return false;
        break;
      case SL_BOUND_LOCAL:
        if (subscript.index < 0 || subscript.index >= base || ((frame_slots >> subscript.index) & 1) != 0 ||
            subscript.native != static_cast<uint32_t>(VP_TYPE_INT))
          return false;
        break;
      case SL_BOUND_RESULT: {
        if (subscript.index < 0 || subscript.index >= call_rule) return false;
        const sl_bound_rule_s& made = form.rules[size_t(subscript.index)];
        if (made.action != SL_BOUND_COMPUTE || made.kind != SL_BOUND_INTEGER || made.builtin) return false;
        break;
      }
      default: return false;
    }
  }
  return true;
}
// The rules of a join over calls the machine makes itself (its int steps
// are noted by rule in 64 bits).
constexpr int MOST_JOIN_RULES = 64;
using sl_machine::fit_int;
using sl_machine::HANDED;
using sl_machine::MOST_REGISTERS;
using sl_machine::NOT_TAKEN;
using sl_machine::returned;

// The binary operators integer_operation computes without an error for any
// operands; a division or remainder only by a literal that is not 0.
bool never_fails(uint32_t op, const sl_register_operand_s& right) {
  switch (op) {
    case sl_op::AND: case sl_op::OR: case sl_op::EQ: case sl_op::NE: case sl_op::GT: case sl_op::LT:
    case sl_op::GE: case sl_op::LE: case sl_op::ADD: case sl_op::SUB: case sl_op::MUL: case sl_op::BIT_AND:
    case sl_op::BIT_OR: case sl_op::BIT_XOR: case sl_op::SHL: case sl_op::SHR:
      return true;
    case sl_op::DIV: case sl_op::MOD: return right.immediate && right.value != 0;
    default: return false;
  }
}

// The instruction of its own for a common operator, else the general one.
uint8_t register_op_of(uint32_t op) {
  switch (op) {
    case sl_op::ADD: return SL_REGISTER_ADD;
    case sl_op::SUB: return SL_REGISTER_SUB;
    case sl_op::MUL: return SL_REGISTER_MUL;
    case sl_op::DIV: return SL_REGISTER_DIV;
    case sl_op::MOD: return SL_REGISTER_MOD;
    case sl_op::EQ: return SL_REGISTER_EQ;
    case sl_op::NE: return SL_REGISTER_NE;
    case sl_op::LT: return SL_REGISTER_LT;
    case sl_op::GT: return SL_REGISTER_GT;
    case sl_op::LE: return SL_REGISTER_LE;
    case sl_op::GE: return SL_REGISTER_GE;
    default: return SL_REGISTER_COMPUTE;
  }
}

// An instruction that stores a value, which may be cut.
bool stores_value(uint8_t op) {
  return op == SL_REGISTER_STORE || op == SL_REGISTER_INCREMENT || op == SL_REGISTER_STORE_GLOBAL ||
         op == SL_REGISTER_INCREMENT_GLOBAL || op == SL_REGISTER_STORE_ELEMENT || op == SL_REGISTER_STORE_ELEMENTS;
}

// What a for loop's part the loop does not have stands for.
const sl_bound_form_s no_part;

// A loop's or a switch's keyword: a block a break may leave.
bool breakable_keyword(uint32_t keyword) {
  return keyword == SL_KEYWORD_WHILE || keyword == SL_KEYWORD_FOR || keyword == SL_KEYWORD_DO ||
         keyword == SL_KEYWORD_SWITCH;
}

// The statements a function's code waits for (their forms, its body's
// image): it is made again at the call after the last of them is found.
int32_t wait_for(sl_function_unit_s& unit, std::vector<sl_form_wait_s>&& waits) {
  unit.waits = std::move(waits);
  unit.waits_found = 0;
  return sl_statement_plan_s::FUNCTION_UNKNOWN;
}

// The form of a for loop's part in the given state, null while there is
// none, or none_there for a part the loop does not have.
const sl_bound_form_s* part_form_in(const sl_bound_program_s& program, int opener, int part, int state,
                                    const sl_bound_form_s* none_there) {
  const sl_statement_plan_s& loop = program.plans[size_t(opener)];
  if (loop.part_end[part] <= loop.part_first[part]) return none_there;
  for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
    const sl_bound_form_s* slot = program.form_slot(opener, k);
    if (slot != nullptr && slot->state == state && slot->first_rule == loop.part_first[part] &&
        slot->end_rule == loop.part_end[part])
      return slot;
  }
  return nullptr;
}

// The bound form of a for loop's part (null while not found), or none for
// a part the loop does not have.
const sl_bound_form_s* part_form_of(const sl_bound_program_s& program, int opener, int part, const sl_bound_form_s* none) {
  return part_form_in(program, opener, part, sl_bound_form_s::BOUND, none);
}

// The form of a for loop's part that was tried and could not be bound (it
// runs on its operation list), or null.
const sl_bound_form_s* unbound_part_form_of(const sl_bound_program_s& program, int opener, int part) {
  return part_form_in(program, opener, part, sl_bound_form_s::UNBOUND, nullptr);
}

}  // namespace

bool sl_bound::part_form_found(const sl_bound_program_s& program, int opener, int part) {
  if (opener < 0 || size_t(opener) >= program.plans.size()) return false;
  const sl_bound_form_s* form = part_form_of(program, opener, part, &no_part);
  return form != nullptr && form != &no_part;
}

bool sl_bound::forms_pending(const sl_bound_program_s& program, int first, int last) {
  for (int32_t statement = first; statement <= last && size_t(statement) < program.forms.size(); ++statement)
    for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
      const sl_bound_form_s* slot = program.form_slot(statement, k);
      if (slot != nullptr && slot->state == sl_bound_form_s::SEEN) return true;
    }
  return false;
}

bool sl_bound::waited_forms_found(sl_bound_program_s& program, sl_function_unit_s& unit, int first_statement) {
  for (; unit.waits_found < unit.waits.size(); ++unit.waits_found) {
    const sl_form_wait_s& wait = unit.waits[unit.waits_found];
    const int32_t statement = wait.statement;
    bool found = false;
    if (wait.kind == sl_form_wait_s::IMAGE) {
      found = program.plans[size_t(first_statement)].body_image != sl_statement_plan_s::BODY_IMAGE_UNKNOWN;
    } else if (wait.kind == sl_form_wait_s::INITIALISER || wait.kind == sl_form_wait_s::TEST) {
      found = part_form_of(program, statement, wait.kind == sl_form_wait_s::TEST ? 1 : 0, &no_part) != nullptr;
    } else if (wait.kind == sl_form_wait_s::FORM || wait.kind == sl_form_wait_s::EVALUATED_FORM) {
      found = evaluated_form(program, program.plans[size_t(statement)]) != nullptr;
    }
    if (!found) return false;
  }
  return true;
}

namespace {

// Elements of global int arrays given to a function's calls of itself
// after its first call in a statement ("leaves(lower[n]) +
// leaves(upper[n])"), or read by its int arithmetic after the first such
// call, are read before anything of the statement is done (pre_reads_made): the code is kept only if nothing it does can change an
// array between the read and the call, else it is made again without
// (pre_reads_off).
thread_local bool pre_reads_off = false;
thread_local bool pre_reads_made = false;
// The for loops (their statements, each with how many KEYs) whose turns
// read keys no turn changes, found by a first making of the code
// (sl_machine::unchanged_keys): the making again gives each loop a step
// before its test for each such KEY that forgets the position it keeps.
thread_local const std::vector<std::pair<int32_t, int32_t>>* unchanged_key_loops = nullptr;
thread_local bool pre_reads_refused = false;
// A test of a call of the function itself in code that may hand over is
// followed by a check (self_tests_checked), made so only when the code
// without the checks is refused for it (self_tests_refused): code that
// hands nothing over keeps its tests as they are.
thread_local bool self_tests_checked = false;
thread_local bool self_tests_refused = false;
// Code keeping a frame (its own calls made straight before its first
// built-in was found, say) is refused (self_calls_straight_refused) and
// made again with its calls of itself through the record, as the
// executor's callers make them (self_calls_recorded).
thread_local bool self_calls_recorded = false;
thread_local bool self_calls_straight_refused = false;

// Whether a statement is a return whose operation list calls nothing and
// stores nothing (`return -1;`, the way out past a switch's cases): run by
// the executor at a hand-over made before its form was found, it ends the
// call, neither loading the script again nor changing an array. (Any other
// statement would have the executor go on past it, to a for loop's
// increment, say.)
bool quiet_return(script& object, int32_t statement) {
  sl_program_s& program = object.program;
  const sl_statement_s* entry = program.epm.at(statement);
  if (entry == nullptr || object.execute_keyword_of(statement) != SL_KEYWORD_RETURN) return false;
  const int32_t own = entry->first_rule;
  if (own < 0) return true;
  // (Its rules end where a later statement's own start, as its copy's do.)
  int32_t end = -1;
  for (int n = statement + 1; n < program.epm.count() && n <= statement + SL_MAX_TERMS && end < 0; ++n) {
    const int32_t start = program.epm.at(n)->first_rule;
    if (start >= 0 && start > own) end = start;
  }
  if (end < 0) {
    if (statement + SL_MAX_TERMS < program.epm.count()) return false;
    end = program.orm.count();
  }
  for (int32_t r = own; r < end && r < own + SL_MAX_TERMS; ++r) {
    const sl_op_rule_s& rule = *program.orm.at(r);
    if (rule.o_type == SL_RULE_END) break;
    const uint32_t kind = rule.o_type & SL_RULE_CLASS_MASK;
    const uint32_t op = rule.o_type & 0xFFFF;
    if (kind == SL_RULE_SINGLE) continue;
    if (kind != SL_RULE_BINARY && kind != SL_RULE_UNARY) return false;
    if (op == sl_op::INCREMENT || op == sl_op::DECREMENT || script::is_assignment_operator(op)) return false;
  }
  return true;
}

// A string function's call alone, its text taken by nothing ("note(full);"):
// a USER_CALL whose text goes nowhere, when its arguments can be read where
// they lie.
bool dropped_text_call_form(variable_pool* globals, const sl_bound_form_s& form) {
  if (form.rules.size() != 1 || form.builtin_calls) return false;
  const sl_bound_rule_s& rule = form.rules[0];
  if (rule.action != SL_BOUND_USER_CALL || rule.builtin) return false;
  const vp_entry_s* const entry = globals->get_record(static_cast<int>(rule.code));
  return entry != nullptr && (entry->class_word & VP_CLASS_MASK) >= VP_CLASS_FUNCTION &&
         entry->native_type == static_cast<uint32_t>(VP_TYPE_STRING);
}

}  // namespace

// The rules of one form into instructions, rule i into register
// variables + i (the registers past the rules' hold globals and elements
// read on the machine); *last names the register of its value.
bool sl_bound::compile_register_form(script& object, const sl_bound_form_s& form, int statement, int first_statement,
                                     sl_register_function_s& code, int32_t* last, std::vector<size_t>* checked,
                                     std::vector<std::pair<size_t, int>>* taken_over, bool drops_text) {
  const int parameters = code.parameters;
  const int base = code.variables;
  const int count = static_cast<int>(form.rules.size());
  if (count == 0 || base + count > MOST_REGISTERS) return false;
  int scratch = base + count;
  // Whether anything of the statement has been done (a call, a store), and
  // whether a call it made may have handed over to the executor, which may
  // load the script again. What may fail goes on at the statement's
  // hand-over (checked), so it comes before anything is done; a global's
  // guard, which nothing but a new load changes, before such a call.
  bool effects = false, handing = false, called_self = false;
  // (The rule being made, at which an element's read or store after a
  // built-in's call has the operation list take the statement over.)
  // (Only after a built-in's call, whose code keeps a frame for the
  // operation list to take over in.)
  int rule_now = 0;
  bool builtin_made = false, straight_call_made = false;
  // (A user call through the record keeps a frame too, and the operation
  // list's take-over after it, or after a straight call that may hand over,
  // reads the elements afresh, as it reads an int global after such a call:
  // `prio[k] = next_value(8);` of a function storing a global.)
  bool record_call_made = false;
  // Beside a joined key (key_readers) the calls are built-ins that only
  // read their texts: until something is stored, what fails goes on at the
  // statement's start, which makes them again unseen, never at a rule,
  // whose operation list would lack the key's text the code joined.
  bool stored_any = false;
  const auto remade = [&]() { return form.key_readers && !stored_any; };
  auto element_after_call = [&]() {
    return effects && (builtin_made || straight_call_made || record_call_made) && taken_over != nullptr &&
           !called_self && !form.key_readers;
  };
  auto check = [&](bool strict, bool element = false) {
    if (remade()) {
      checked->push_back(code.code.size());
      return true;
    }
    if (element && strict && element_after_call()) {
      taken_over->emplace_back(code.code.size(), rule_now);
      return true;
    }
    // After a call that may hand over, an int global's guard (a read, a
    // store or a step) that fails has the operation list take the
    // statement over at this rule with the values made before it, the call
    // not made again (`total = total + weigh(i);`).
    if (!strict && handing && effects && taken_over != nullptr && !called_self) {
      taken_over->emplace_back(code.code.size(), rule_now);
      return true;
    }
    if (strict ? effects : handing) return false;
    // (A self call's own arguments are read before it is made: their
    // checks hand over with nothing of the statement done.)
    if (called_self && effects) code.self_calls = true;
    checked->push_back(code.code.size());
    return true;
  };
  auto load = [&](uint8_t op, int32_t variable, uint32_t native, const sl_register_operand_s& subscript,
                  sl_register_operand_s* out, bool local = false) {
    if (scratch >= MOST_REGISTERS || !check(op == SL_REGISTER_LOAD_ELEMENT || op == SL_REGISTER_LOAD_CHAR, true)) return false;
    sl_register_instruction_s made;
    made.op = op;
    made.statement = statement;
    made.function = variable;
    made.code = native;
    made.right = subscript;
    made.result = scratch;
    made.prefix = local;
    code.code.push_back(made);
    *out = {false, scratch++, 0};
    return true;
  };
  // An element of an int, dword or qword array of the running call's frame
  // by one int subscript, on the machine (its record in the frame, as a
  // global's in the globals; a store fitted to the element's type as the
  // pool's store fits it).
  auto frame_array = [&](const sl_bound_operand_s& bound) {
    return bound.source == SL_BOUND_LOCAL && bound.subscripted && bound.kind == SL_BOUND_INTEGER &&
           bound.more_subscripts == 0 && bound.index >= 0 && bound.index < code.variables &&
           ((code.frame_slots >> bound.index) & 1) != 0 && sl_machine::integer_local(bound.native);
  };
  // The operands the integer-calls runner reads in place; a call's result
  // (an int, the callee being an int function) but not as an argument.
  auto plain = [&](const sl_bound_value_s& bound, int rule, bool call_result_allowed, sl_register_operand_s* out) {
    switch (bound.source) {
      case SL_BOUND_LITERAL:
        if (bound.kind != SL_BOUND_INTEGER) return false;
        *out = {true, 0, bound.literal};
        return true;
      case SL_BOUND_LOCAL:
        // (An int, dword or qword local: its register holds it as the pool
        // does, and a store fits it to its type.)
        if (bound.kind != SL_BOUND_INTEGER || bound.index < 0 || bound.index >= base ||
            !sl_machine::integer_local(bound.native) || bound.native != code.natives[size_t(bound.index)] ||
            ((code.frame_slots >> bound.index) & 1) != 0)
          return false;
        *out = {false, bound.index, 0};
        return true;
      case SL_BOUND_RESULT:
      case SL_BOUND_CALL_RESULT:
        if ((bound.source == SL_BOUND_RESULT ? bound.kind != SL_BOUND_INTEGER : !call_result_allowed) ||
            bound.index < 0 || bound.index >= rule || (bound.source == SL_BOUND_CALL_RESULT) !=
            (form.rules[size_t(bound.index)].action == SL_BOUND_USER_CALL))
          return false;
        *out = {false, base + bound.index, 0};
        return true;
      default: return false;
    }
  };
  // Whether a value is the int result of a user function's call made
  // before it in the statement (not a built-in's, whose register may hold
  // a text's place).
  auto int_call_result = [&](const sl_bound_value_s& bound) {
    if (bound.source != SL_BOUND_CALL_RESULT || bound.index < 0 || bound.index >= count) return false;
    const sl_bound_rule_s& call = form.rules[size_t(bound.index)];
    if (call.action != SL_BOUND_USER_CALL || call.builtin) return false;
    const vp_entry_s* entry = object.globals->get_record(static_cast<int>(call.code));
    return entry != nullptr && (entry->class_word & VP_CLASS_MASK) >= VP_CLASS_FUNCTION &&
           entry->native_type == static_cast<uint32_t>(VP_TYPE_INT);
  };
  // A value without subscripts (a subscript, say): an int global's read
  // into a register on the machine, or a plain operand.
  // (An int function's result made before, "cells[twice(i)]", is read
  // from the call's register.)
  auto value_of = [&](const sl_bound_value_s& bound, sl_register_operand_s* out) {
    if (bound.source == SL_BOUND_GLOBAL)
      return bound.kind == SL_BOUND_INTEGER && bound.index >= 0 &&
             load(SL_REGISTER_LOAD_GLOBAL, bound.index, bound.native, {}, out);
    return plain(bound, count, int_call_result(bound), out);
  };
  // An int global's value or an element of a global array by one integer
  // subscript, read into a register on the machine.
  auto global = [&](const sl_bound_operand_s& bound, sl_register_operand_s* out) {
    if (bound.source != SL_BOUND_GLOBAL || bound.kind != SL_BOUND_INTEGER || bound.index < 0)
      return false;
    if (!bound.subscripted) return load(SL_REGISTER_LOAD_GLOBAL, bound.index, bound.native, {}, out);
    sl_register_operand_s subscript;
    // A character of a string global is read where the string lies.
    const uint8_t op =
        bound.native == static_cast<uint32_t>(VP_TYPE_STRING) ? SL_REGISTER_LOAD_CHAR : SL_REGISTER_LOAD_ELEMENT;
    return bound.more_subscripts == 0 && value_of(bound.subscript, &subscript) &&
           load(op, bound.index, bound.native, subscript, out, op == SL_REGISTER_LOAD_CHAR);
  };
  // A character of a string local by one integer subscript, on the machine.
  auto text_char = [&](const sl_bound_operand_s& bound, sl_register_operand_s* out) {
    if (bound.kind != SL_BOUND_INTEGER || bound.more_subscripts != 0 || bound.index < 0 ||
        bound.index >= base || ((code.text_slots >> bound.index) & 1) == 0 ||
        bound.native != static_cast<uint32_t>(VP_TYPE_STRING))
      return false;
    sl_register_operand_s subscript;
    return value_of(bound.subscript, &subscript) && load(SL_REGISTER_LOAD_CHAR, bound.index, bound.native, subscript, out);
  };
  // An element of an int array of two or three axes, or of one by a key,
  // global or of the frame, by int subscripts or keys (found before the
  // element is read, a key not there handing over as a subscript's guard
  // does): read as the number path reads one ("money(worth[name])").
  // (A dword's or qword's too where a user call's argument is read, which
  // binding fits to its parameter: wide_arguments.)
  bool wide_arguments = false;
  auto axes_element = [&](const sl_bound_operand_s& bound, sl_register_operand_s* out) {
    const bool frame = code.in_frame(bound);
    if (!bound.subscripted || bound.kind != SL_BOUND_INTEGER ||
        (bound.more_subscripts < 1 && bound.subscript.kind != SL_BOUND_TEXT) || bound.more_subscripts > 2 ||
        bound.index < 0 ||
        (bound.native != static_cast<uint32_t>(VP_TYPE_INT) && !(wide_arguments && sl_machine::integer_local(bound.native))) ||
        (!frame && bound.source != SL_BOUND_GLOBAL))
      return false;
    sl_register_operand_s subscripts[3];
    bool read_again = false;
    for (int k = 0; k <= bound.more_subscripts; ++k) {
      const sl_bound_value_s& subscript = form.axis_of(bound, k);
      if (subscript.kind == SL_BOUND_TEXT) {
        if (const int32_t same = same_key(form, bound, k, statement, code, true); same >= 0) {
          subscripts[k] = {false, same, 0};
          read_again = true;
        } else if (scratch >= MOST_REGISTERS || !check(true, true) ||
                   !compile_key_subscript(form, bound, k, false, statement, code, &scratch, &subscripts[k])) {
          return false;
        }
        continue;
      }
      if (subscript.kind != SL_BOUND_INTEGER || !value_of(subscript, &subscripts[k])) return false;
    }
    if (scratch >= MOST_REGISTERS || !check(true, true)) return false;
    sl_register_instruction_s made;
    made.op = SL_REGISTER_LOAD_ELEMENTS;
    made.statement = statement;
    made.function = bound.index;
    made.code = bound.native;
    made.prefix = frame;
    made.first_argument = static_cast<int32_t>(code.arguments.size());
    made.argument_count = bound.more_subscripts + 1;
    made.number_texts = read_again;
    code.arguments.insert(code.arguments.end(), subscripts, subscripts + made.argument_count);
    made.result = scratch;
    code.code.push_back(made);
    *out = {false, scratch++, 0};
    return true;
  };
  // (The elements read before anything is done, by their place among the
  // form's arguments and rules.)
  std::vector<std::pair<const sl_bound_operand_s*, sl_register_operand_s>> pre_read;
  auto operand = [&](const sl_bound_operand_s& bound, int rule, bool call_result_allowed, sl_register_operand_s* out) {
    // (An element read before anything was done, below: its register.)
    for (const auto& [early, read] : pre_read)
      if (early == &bound) return *out = read, true;
    if (bound.subscripted && (bound.more_subscripts > 0 || bound.subscript.kind == SL_BOUND_TEXT))
      return axes_element(bound, out);
    if (bound.source == SL_BOUND_GLOBAL) return global(bound, out);
    if (frame_array(bound)) {
      sl_register_operand_s subscript;
      return value_of(bound.subscript, &subscript) &&
             load(SL_REGISTER_LOAD_ELEMENT, bound.index, bound.native, subscript, out, true);
    }
    if (bound.subscripted && bound.source == SL_BOUND_LOCAL) return text_char(bound, out);
    return !bound.subscripted && plain(bound, rule, call_result_allowed, out);
  };
  // A variable a rule stores into: a local's register, or on the machine
  // an int global or an element of a global array (its subscript in
  // *subscript).
  enum { LOCAL_PLACE, GLOBAL_PLACE, ELEMENT_PLACE };
  // A store into a local's register: 0 for an int's, else the local's
  // wider type, which the store fits the value to.
  auto wide_of = [&](int32_t slot) -> uint8_t {
    const uint32_t native = code.natives[size_t(slot)];
    return native == static_cast<uint32_t>(VP_TYPE_INT) ? 0 : static_cast<uint8_t>(native);
  };
  bool local_element = false;
  auto target = [&](const sl_bound_operand_s& bound, sl_register_operand_s* out, sl_register_operand_s* subscript,
                    int* place) {
    // (A character of a string local of the frame, `s[1] = 0`, is stored
    // as a global's is, through the pool's store of a character.)
    local_element = frame_array(bound) || (bound.source == SL_BOUND_LOCAL && bound.subscripted &&
                                           bound.kind == SL_BOUND_INTEGER && bound.more_subscripts == 0 &&
                                           bound.index >= 0 && bound.index < base &&
                                           ((code.text_slots >> bound.index) & 1) != 0 &&
                                           bound.native == static_cast<uint32_t>(VP_TYPE_STRING));
    if (local_element) {
      *out = {false, bound.index, static_cast<int64_t>(bound.native)};
      *place = ELEMENT_PLACE;
      return value_of(bound.subscript, subscript);
    }
    if (bound.source == SL_BOUND_LOCAL) {
      *place = LOCAL_PLACE;
      return !bound.subscripted && plain(bound, 0, false, out);
    }
    if (bound.source != SL_BOUND_GLOBAL || bound.kind != SL_BOUND_INTEGER || bound.index < 0) return false;
    *out = {false, bound.index, static_cast<int64_t>(bound.native)};
    if (!bound.subscripted) {
      *place = GLOBAL_PLACE;
      return true;
    }
    *place = ELEMENT_PLACE;
    return bound.more_subscripts == 0 && value_of(bound.subscript, subscript);
  };
  // A division or remainder whose divisor is not a literal other than 0:
  // checked on the machine, before anything of the statement is done.
  auto checked_op = [&](uint32_t op, const sl_register_operand_s& right, uint8_t* made, bool* failing) {
    const bool division = op == sl_op::DIV || op == sl_op::DIV_ASSIGN;
    if (!division && op != sl_op::MOD && op != sl_op::MOD_ASSIGN) return false;
    if (right.immediate && right.value != 0) {
      *made = division ? SL_REGISTER_DIV : SL_REGISTER_MOD;
      return true;
    }
    if (right.immediate) return false;
    // After a call of the statement, whose effects are done, a divisor of
    // 0 is the operation's error there (failing).
    *failing = effects;
    if (!*failing && !check(true)) return false;
    *made = division ? SL_REGISTER_DIV_CHECKED : SL_REGISTER_MOD_CHECKED;
    return true;
  };
  sl_bound_program_s& program = *object.execute.bound;
  // An element of a string array of one to three axes (global or of the
  // frame) by int subscripts or keys, compared where it lies: an operand of
  // value SL_TEXT_OPERAND_ELEMENT whose slot is its place in the code's
  // arguments (the array first, its subscripts after it). Its keys are
  // found before anything of the statement is done; an element the code
  // cannot read where it lies goes on at the statement's hand-over.
  auto text_element = [&](const sl_bound_operand_s& bound, sl_register_operand_s* out) {
    const bool frame = code.in_frame(bound);
    if (bound.kind != SL_BOUND_TEXT || bound.native != static_cast<uint32_t>(VP_TYPE_STRING) || bound.index < 0 ||
        bound.more_subscripts > 2 || (!frame && bound.source != SL_BOUND_GLOBAL))
      return false;
    sl_register_operand_s subscripts[3];
    int64_t missing_empty = 0;
    for (int k = 0; k <= bound.more_subscripts; ++k) {
      const sl_bound_value_s& subscript = form.axis_of(bound, k);
      if (subscript.kind == SL_BOUND_TEXT) {
        if (const int32_t same = same_key(form, bound, k, statement, code, true); same >= 0) {
          // (A key found again keeps its KEY's missing mark: this element
          // reads a key not there as the empty text too.)
          subscripts[k] = {false, same, 0};
          missing_empty |= SL_TEXT_ELEMENT_MISSING_EMPTY << k;
        } else if (!check(true, true) ||
                   !compile_key_subscript(form, bound, k, false, statement, code, &scratch, &subscripts[k])) {
          return false;
        } else {
          // (A key a list's or a table's element is compared by:
          // compare_texts_generally reads a key not there as the empty
          // text, a table's when the fetch takes its int subscripts.)
          code.code.back().int_arguments = code.code.back().number_texts = true;
          missing_empty |= SL_TEXT_ELEMENT_MISSING_EMPTY << k;
        }
      } else if (subscript.kind != SL_BOUND_INTEGER || !value_of(subscript, &subscripts[k])) {
        return false;
      }
    }
    *out = {false, static_cast<int32_t>(code.arguments.size()), SL_TEXT_OPERAND_ELEMENT};
    code.arguments.push_back({true, bound.index, (frame ? 4 : 0) | missing_empty | (bound.more_subscripts + 1)});
    code.arguments.insert(code.arguments.end(), subscripts, subscripts + bound.more_subscripts + 1);
    return true;
  };
  // A text comparison's side: a text literal, copied into the code, or on
  // the machine a string local of the frame, a string global or such an
  // element.
  auto text_operand = [&](const sl_bound_operand_s& bound, sl_register_operand_s* out, bool* local) {
    if (bound.subscripted) return (*local = true) && text_element(bound, out);
    if (bound.kind != SL_BOUND_TEXT) return false;
    if (bound.source == SL_BOUND_LITERAL && bound.index >= 0 && size_t(bound.index) < form.texts.size()) {
      *out = {true, 0, static_cast<int64_t>(code.texts.size())};
      code.texts.push_back(form.texts[size_t(bound.index)]);
      return true;
    }
    if (bound.native != static_cast<uint32_t>(VP_TYPE_STRING) || bound.index < 0) return false;
    if (bound.source == SL_BOUND_GLOBAL) {
      *out = {false, bound.index, 1};
      *local = true;
      return true;
    }
    if (bound.source != SL_BOUND_LOCAL || bound.index >= base || ((code.text_slots >> bound.index) & 1) == 0)
      return false;
    *out = {false, bound.index, 0};
    *local = true;
    return true;
  };
  // A dword or qword local given to a user function as the variable: the
  // call rule's to bind as its type asks (the operation list's).
  // (Unless the callee's parameter there is an int, dword or qword, which
  // binding stores the argument's value into, fitted to its own type, the
  // code's way too.)
  auto integer_parameter = [&](const sl_bound_rule_s& rule, int a) {
    const vp_entry_s* callee = object.globals->get_record(static_cast<int>(rule.code));
    if (callee == nullptr || (callee->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION) return false;
    const vp_function_value_s& shape = callee->value.function;
    const vp_term_s* prototype = shape.term_count > a ? object.globals->get_term_list(shape.term_offset) : nullptr;
    return prototype != nullptr && sl_machine::integer_local(static_cast<uint32_t>(prototype[a].type));
  };
  auto wide_variable = [&](const sl_bound_rule_s& rule, int a) {
    const sl_bound_operand_s& bound = form.arguments[size_t(rule.first_argument + a)];
    return bound.source == SL_BOUND_LOCAL && !bound.subscripted && bound.kind == SL_BOUND_INTEGER &&
           bound.native != static_cast<uint32_t>(VP_TYPE_INT) && !integer_parameter(rule, a);
  };
  // A call of a user function the code does not call straight (one that
  // keeps a frame, takes texts, returns a text or has no code yet), made
  // from the code as the call rule makes it: its int result into the
  // rule's register, or its text stored by the next rule, the form's last,
  // into a plain string local or global. Text arguments are read where they
  // lie, behind their guards, before anything of the statement is done.
  bool made_user_call_stores = false;
  auto user_call_step = [&](int i) {
    const sl_bound_rule_s& rule = form.rules[size_t(i)];
    const vp_entry_s* entry = object.globals->get_record(static_cast<int>(rule.code));
    if (entry == nullptr || (entry->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION ||
        entry->value.function.first_statement < 0)
      return false;
    const int callee_first = entry->value.function.first_statement;
    // (A dword or qword function's value is an int's, as the call rule
    // takes it.)
    const bool int_result = sl_machine::integer_local(entry->native_type);
    // (A void function's call that is its expression statement's whole form
    // is called straight as an int function's is: its value is taken by
    // nothing.)
    const bool void_alone = entry->native_type == static_cast<uint32_t>(VP_TYPE_VOID) && i + 1 == count;
    // A text of a built-in that sets its text last, made just before
    // ("weigh(FormatString("%d", i), i)", int arithmetic alone between),
    // given where the working pool holds it: its site keeps the text
    // there, with where the pool stood before its call, which this call
    // cuts it back to. (One such text a call.)
    uint32_t builtin_texts = 0, text_rules = 0;
    sl_register_call_site_s* given_site = nullptr;
    for (int a = 0; a < rule.argument_count; ++a) {
      const sl_bound_operand_s& argument = form.arguments[size_t(rule.first_argument + a)];
      if (argument.source != SL_BOUND_CALL_RESULT || argument.subscripted || argument.index < 0 ||
          argument.index >= i || !form.rules[size_t(argument.index)].builtin ||
          !sets_text_last(form.rules[size_t(argument.index)].code))
        continue;
      if (given_site != nullptr || a >= 32 || argument.index >= 32 || scratch >= MOST_REGISTERS) return false;
      for (int k = argument.index + 1; k < i; ++k)
        if (form.rules[size_t(k)].action == SL_BOUND_USER_CALL) return false;
      for (size_t at = code.code.size(); at-- > 0 && code.code[at].statement == statement;) {
        const sl_register_instruction_s& made = code.code[at];
        if (made.op == SL_REGISTER_BUILTIN && made.result == base + argument.index && made.site >= 0 &&
            code.sites[size_t(made.site)].use == sl_register_call_site_s::RESULT) {
          given_site = &code.sites[size_t(made.site)];
          break;
        }
      }
      if (given_site == nullptr) return false;
      builtin_texts |= uint32_t(1) << a;
      text_rules |= uint32_t(1) << argument.index;
    }
    if ((int_result || void_alone) && builtin_texts == 0) {
      // Called straight when it can be (below).
      if (callee_first == first_statement && !code.in_place && !code.frame && !code.numbers && !self_calls_recorded)
        return false;
      // (A late call, of ints alone, but in code entered in a running
      // call, whose loops are not entered with one, nor with a call of
      // code that may hand over.)
      bool integers = true;
      for (int a = 0; a < rule.argument_count; ++a)
        integers = integers && form.arguments[size_t(rule.first_argument + a)].kind == SL_BOUND_INTEGER;
      if (callee_first != first_statement && size_t(callee_first) < program.plans.size()) {
        const sl_statement_plan_s& callee_plan = program.plans[size_t(callee_first)];
        const int32_t made_code = callee_plan.register_function;
        if (made_code >= 0 ? !program.register_functions[size_t(made_code)].frame &&
                                 !program.register_functions[size_t(made_code)].numbers &&
                                 !(code.in_place && program.register_functions[size_t(made_code)].may_hand_over)
                           : code.late_calls && !code.in_place && integers && (int_result || void_alone) &&
                                 made_code == sl_statement_plan_s::FUNCTION_UNKNOWN &&
                                 callee_plan.parameter_count == rule.argument_count)
          return false;
      }
    }
    sl_register_instruction_s made;
    made.op = SL_REGISTER_USER_CALL;
    made.statement = statement;
    made.result = base + i;
    made.function = static_cast<int32_t>(rule.code);
    made.form = &form;
    made.site = i;
    made.argument_count = rule.argument_count;
    made.wide = sl_machine::wide_prototype(object.globals.get(), entry);
    // (Ints alone, no built-in's text among them: a call straight_user_call
    // may make.)
    made.int_arguments = builtin_texts == 0 && rule.argument_count <= MOST_REGISTERS;
    for (int a = 0; a < rule.argument_count && made.int_arguments; ++a)
      made.int_arguments = form.arguments[size_t(rule.first_argument + a)].kind == SL_BOUND_INTEGER;
    made_user_call_stores = false;
    if (entry->native_type == static_cast<uint32_t>(VP_TYPE_VOID) && i + 1 == count) {
      // A void function's call whose value is the statement's: no value is
      // taken from it (one that is meets the executor's error).
      made.void_call = true;
    } else if (!int_result && drops_text && entry->native_type == static_cast<uint32_t>(VP_TYPE_STRING) &&
               i + 1 == count) {
      // A string function's call alone in its expression statement
      // ("note(full);"): called as one whose text is stored, into nothing.
      made.left = {false, 0, SL_CALL_INTO_NOTHING};
      made.code = 1;
    } else if (!int_result) {
      // A text function's result stored into a plain string variable, the
      // form's last rule.
      if (entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING) || i + 2 != count) return false;
      const sl_bound_rule_s& store = form.rules[size_t(i + 1)];
      const sl_bound_operand_s& into = store.left;
      if (!store.call_store || !store.text || into.index < 0 || into.native != static_cast<uint32_t>(VP_TYPE_STRING))
        return false;
      if (into.subscripted) {
        // An element of a string array of one to three axes, global or of
        // the frame: its subscripts read after the call, as the store's
        // fetch reads them.
        if ((into.source != SL_BOUND_GLOBAL && !code.in_frame(into)) ||
            !element_store_subscript(form, into, i, base, code.frame_slots, code.text_slots))
          return false;
        made.left = {false, into.index, into.source == SL_BOUND_GLOBAL ? SL_CALL_INTO_GLOBAL_ELEMENT
                                                                       : SL_CALL_INTO_FRAME_ELEMENT};
      } else {
        if (into.source == SL_BOUND_LOCAL ? into.index >= base || ((code.text_slots >> into.index) & 1) == 0
                                          : into.source != SL_BOUND_GLOBAL)
          return false;
        made.left = {false, into.index, into.source == SL_BOUND_GLOBAL ? 1 : 0};
      }
      made.code = 1;
      made.result = base + i + 1;
      made_user_call_stores = true;
    }
    bool guarded = false;
    // (An element of two or three axes read as an argument puts its
    // subscripts among the arguments: the call's own follow them.)
    std::vector<sl_register_operand_s> givens;
    for (int a = 0; a < rule.argument_count; ++a) {
      const sl_bound_operand_s& argument = form.arguments[size_t(rule.first_argument + a)];
      sl_register_operand_s given;
      if (((builtin_texts >> a) & 1) != 0) {
        // (The built-in's register, which holds the text's place.)
        given = {false, base + argument.index, 0};
      } else if (argument.kind == SL_BOUND_INTEGER) {
        // (A built-in's int value made before it, "twice(GetStringLength(s))",
        // is read from the built-in's register as the call is made.)
        const bool builtin_value = argument.source == SL_BOUND_CALL_RESULT && !argument.subscripted &&
                                   argument.index >= 0 && argument.index < i &&
                                   form.rules[size_t(argument.index)].builtin;
        wide_arguments = true;
        const bool read = !wide_variable(rule, a) && operand(argument, i, builtin_value, &given);
        wide_arguments = false;
        if (!read) return false;
      } else if (argument.kind == SL_BOUND_FLOAT && made.code == 1) {
        // A float given to a string function, by its bits: a literal's, a
        // float local's register, or a float variable read as the number
        // path reads it, behind its check.
        if (argument.subscripted || a >= 32) return false;
        if (argument.source == SL_BOUND_LITERAL) {
          int64_t bits = 0;
          std::memcpy(&bits, &argument.real, sizeof bits);
          given = {true, 0, bits};
        } else if (argument.native != static_cast<uint32_t>(VP_TYPE_FLOAT) || argument.index < 0) {
          return false;
        } else if (argument.source == SL_BOUND_LOCAL && argument.index < base && code.real_register(argument.index)) {
          given = {false, argument.index, 0};
        } else if (argument.source == SL_BOUND_GLOBAL ||
                   (argument.source == SL_BOUND_LOCAL && argument.index < base &&
                    ((code.frame_slots >> argument.index) & 1) != 0)) {
          if (!load(SL_REGISTER_LOAD_FLOAT, argument.index, argument.native, sl_register_operand_s{}, &given,
                    argument.source == SL_BOUND_LOCAL))
            return false;
        } else {
          return false;
        }
        made.real_arguments |= uint32_t(1) << a;
      } else if (argument.kind == SL_BOUND_TEXT && argument.source == SL_BOUND_LITERAL) {
        if (argument.subscripted || argument.index < 0 || size_t(argument.index) >= form.texts.size()) return false;
      } else if (argument.kind == SL_BOUND_TEXT && argument.index >= 0 &&
                 (argument.source == SL_BOUND_GLOBAL ||
                  (argument.source == SL_BOUND_LOCAL && argument.index < base &&
                   (((code.text_slots | code.frame_slots) >> argument.index) & 1) != 0))) {
        // (A string variable, or an element of a one-axis string array.)
        if (argument.subscripted && (argument.more_subscripts != 0 || !value_of(argument.subscript, &given)))
          return false;
        guarded = true;
      } else if (argument.kind == SL_BOUND_HANDLE && !argument.subscripted && argument.index >= 0 &&
                 argument.native == static_cast<uint32_t>(VP_TYPE_HANDLE) &&
                 (argument.source == SL_BOUND_GLOBAL ||
                  (argument.source == SL_BOUND_LOCAL && argument.index < base &&
                   ((code.frame_slots >> argument.index) & 1) != 0))) {
        // (A handle variable, passed as the variable with its handle, the
        // record's way: its guard a plain handle variable.)
        guarded = true;
      } else {
        return false;
      }
      givens.push_back(given);
    }
    made.first_argument = static_cast<int32_t>(code.arguments.size());
    code.arguments.insert(code.arguments.end(), givens.begin(), givens.end());
    // (After a call of the statement, whose effects are done, a guard that
    // fails goes to the operation list at the call's rule.)
    if (guarded && !check(true)) {
      if (!effects) return false;
      made.unary = true;
    }
    // (Its locals, for the operation list's take-over of a result of
    // another type.)
    for (const sl_bound_rule_s& each : form.rules)
      for (const sl_bound_operand_s* named : {&each.left, &each.right})
        if (named->source == SL_BOUND_LOCAL && named->index >= 0 && named->index < base)
          made.locals |= uint64_t(1) << named->index;
    made.locals &= ~(code.text_slots | code.frame_slots);
    if (given_site != nullptr) {
      sl_register_call_given_s& given = made.given.made();
      given.builtin_texts = builtin_texts;
      given.text_rules = text_rules;
      given.text_start = given_site->text_start = scratch++;
      given_site->text_given = true;
    }
    code.code.push_back(made);
    effects = handing = record_call_made = true;
    code.may_hand_over = code.callee_hands_over = true;
    code.frame = true;
    return true;
  };
  // (The elements read before, by their place among the form's arguments
  // and rules: see below.)
  if (!pre_reads_off && !code.in_place && !code.frame && !code.numbers && checked != nullptr) {
    int self_calls = 0;
    bool stored = false;
    // (An element of a global int array by a literal or an int local, read
    // before anything is done.)
    auto early_element = [&](const sl_bound_operand_s& argument) {
      const sl_bound_value_s& subscript = argument.subscript;
      return argument.source == SL_BOUND_GLOBAL && argument.subscripted && argument.more_subscripts == 0 &&
             argument.kind == SL_BOUND_INTEGER && argument.native == static_cast<uint32_t>(VP_TYPE_INT) &&
             subscript.kind == SL_BOUND_INTEGER &&
             (subscript.source == SL_BOUND_LITERAL ||
              (subscript.source == SL_BOUND_LOCAL && subscript.index >= 0 && subscript.index < base &&
               subscript.native == static_cast<uint32_t>(VP_TYPE_INT) &&
               (((code.text_slots | code.frame_slots | code.real_slots) >> subscript.index) & 1) == 0));
    };
    for (int i = 0; i < count; ++i) {
      const sl_bound_rule_s& rule = form.rules[size_t(i)];
      if (rule.action == SL_BOUND_STORE || rule.action == SL_BOUND_INCREMENT) stored = true;
      // (So is one the statement's int arithmetic reads after a call of
      // itself: "key[node] * s + sum(lower[node]) - sum(upper[node])".)
      if (self_calls > 0 && !stored && rule.action == SL_BOUND_COMPUTE && rule.kind == SL_BOUND_INTEGER &&
          !rule.text) {
        for (const sl_bound_operand_s* side : {&rule.left, &rule.right}) {
          if ((side == &rule.left && !rule.has_left) || !early_element(*side)) continue;
          sl_register_operand_s read;
          if (!global(*side, &read)) return false;
          pre_read.emplace_back(side, read);
          pre_reads_made = true;
        }
      }
      if (rule.action != SL_BOUND_USER_CALL || rule.builtin) continue;
      const vp_entry_s* entry = object.globals->get_record(static_cast<int>(rule.code));
      if (entry == nullptr || (entry->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION ||
          entry->value.function.first_statement != first_statement)
        continue;
      // (The first call reads its own before anything is done.)
      if (self_calls++ == 0 || stored) continue;
      for (int a = 0; a < rule.argument_count; ++a) {
        const sl_bound_operand_s& argument = form.arguments[size_t(rule.first_argument + a)];
        if (!early_element(argument)) continue;
        sl_register_operand_s read;
        if (!global(argument, &read)) return false;
        pre_read.emplace_back(&argument, read);
        pre_reads_made = true;
      }
    }
  }
  // (Joins of texts given to the first built-in, made by its site.)
  const uint64_t given_joins = given_join_rules(form);
  for (int i = 0; i < count; ++i) {
    const sl_bound_rule_s& rule = form.rules[size_t(i)];
    rule_now = i;
    // (A join only keys take is made where its KEY is.)
    if (form.key_join(size_t(i)) || (i < 64 && ((given_joins >> i) & 1) != 0)) continue;
    // (A comparison of elements beside other rules too: a built-in's value
    // joined to it, `GetStringLength(s) > 3 && words[i] != "two"`.)
    if (rule.step == SL_STEP_TEXT_COMPARE ||
        (rule.text && rule.kind == SL_BOUND_INTEGER && rule.action == SL_BOUND_COMPUTE && rule.has_left &&
         sl_op::is_comparison(rule.op) && rule.left.kind == SL_BOUND_TEXT && rule.right.kind == SL_BOUND_TEXT &&
         (form.element_texts || rule.left.subscripted || rule.right.subscripted))) {
      sl_register_instruction_s made;
      made.op = SL_REGISTER_TEXT_COMPARE;
      made.statement = statement;
      made.result = base + i;
      made.code = rule.op;
      bool local = false;
      // (After a built-in's call, a text that cannot be compared where it
      // lies has the operation list take the statement over at this rule.)
      if (!text_operand(rule.left, &made.left, &local) || !text_operand(rule.right, &made.right, &local) ||
          (local && !check(true, true)))
        return false;
      code.code.push_back(made);
      continue;
    }
    // A built-in's int value, before anything is done or after other
    // built-ins' calls alone.
    if (rule.builtin) {
      sl_register_instruction_s made;
      // (A key of its elements after another built-in's call: taken over
      // at this rule when it is not found.)
      const bool after = effects && !remade();
      const bool resumable = after && (builtin_made || straight_call_made) && !called_self;
      bool compared = false;
      // (Beside a joined key a float's value would be taken over after the
      // call, at a rule.)
      if (handing || (form.key_readers && !sl_bound::int_reader(rule.code)) ||
          !compile_call_result(form, i, statement, code, &made, &scratch, checked, after,
                               resumable ? taken_over : nullptr, &compared, false, builtin_made ? 0 : given_joins))
        return false;
      code.code.push_back(made);
      effects = builtin_made = true;
      // (Its text compared by the next rule, made by the site.)
      if (compared) ++i;
      continue;
    }
    // A user call made as the call rule makes it (with a text result, the
    // store of it after it).
    if (rule.action == SL_BOUND_USER_CALL && user_call_step(i)) {
      if (made_user_call_stores) ++i;
      continue;
    }
    // (A call's int result may be stored into a local.)
    if (rule.text || (rule.action != SL_BOUND_USER_CALL && rule.kind != SL_BOUND_INTEGER)) return false;
    sl_register_instruction_s made;
    made.statement = statement;
    made.result = base + i;
    if (rule.action == SL_BOUND_USER_CALL) {
      // The call instruction with its arguments' operands.
      auto call_made = [&](decltype(made.op) op, int32_t callee_code) {
        made.op = op;
        made.function = static_cast<int32_t>(rule.code);
        made.callee = callee_code;
        // (Its form and rule, and the locals the form names, for a callee
        // that runs into its closing brace: the operation list goes on
        // after the call with no value, as the executor's would.)
        made.form = &form;
        made.site = i;
        made.locals = 0;
        for (const sl_bound_rule_s& each : form.rules)
          for (const sl_bound_operand_s* named : {&each.left, &each.right})
            if (named->source == SL_BOUND_LOCAL && named->index >= 0 && named->index < base)
              made.locals |= uint64_t(1) << named->index;
        made.locals &= ~(code.text_slots | code.frame_slots);
        made.argument_count = rule.argument_count;
        made.wide = sl_machine::wide_prototype(object.globals.get(), object.globals->get_record(static_cast<int>(rule.code)));
        // (An element of two or three axes puts its subscripts among the
        // arguments as it is read: the call's own follow them.)
        std::vector<sl_register_operand_s> givens;
        for (int a = 0; a < rule.argument_count; ++a) {
          sl_register_operand_s argument;
          const sl_bound_operand_s& bound = form.arguments[size_t(rule.first_argument + a)];
          // (operand gives an element read before anything was done its
          // register; such an element is a global's, never wide.)
          if (wide_variable(rule, a) || !operand(bound, i, false, &argument)) return false;
          givens.push_back(argument);
        }
        made.first_argument = static_cast<int32_t>(code.arguments.size());
        code.arguments.insert(code.arguments.end(), givens.begin(), givens.end());
        effects = true;
        return true;
      };
      // A call of this function or of one already on register code (a
      // void function's as its statement's whole form, which takes no
      // value from it: marked so for the tests that would).
      const vp_entry_s* entry = object.globals->get_record(static_cast<int>(rule.code));
      if (entry == nullptr || (entry->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION)
        return false;
      const bool void_alone = entry->native_type == static_cast<uint32_t>(VP_TYPE_VOID) && i + 1 == count;
      if (!sl_machine::integer_local(entry->native_type) && !void_alone) return false;
      made.void_call = void_alone;
      const int callee_first = entry->value.function.first_statement;
      int32_t callee = -1, callee_parameters = 0;
      if (callee_first == first_statement) {
        // Code entered in a running call is not the code its calls run, and
        // code keeping a frame is called from the executor alone.
        if (code.in_place || code.frame || code.numbers || self_calls_recorded) return false;
        callee = static_cast<int32_t>(program.register_functions.size());
        callee_parameters = parameters;
        // Whether this function hands over is known once it is compiled.
        called_self = true;
      } else if (callee_first >= 0 && size_t(callee_first) < program.plans.size() &&
                 program.plans[size_t(callee_first)].register_function >= 0 &&
                 !program.register_functions[size_t(program.plans[size_t(callee_first)].register_function)].frame &&
                 !program.register_functions[size_t(program.plans[size_t(callee_first)].register_function)].numbers) {
        callee = program.plans[size_t(callee_first)].register_function;
        callee_parameters = program.register_functions[size_t(callee)].parameters;
        const bool hands = program.register_functions[size_t(callee)].may_hand_over;
        code.may_hand_over = code.may_hand_over || hands;
        code.callee_hands_over = code.callee_hands_over || hands;
        handing = handing || hands;
      } else if (code.late_calls && callee_first >= 0 && size_t(callee_first) < program.plans.size() &&
                 program.plans[size_t(callee_first)].register_function == sl_statement_plan_s::FUNCTION_UNKNOWN &&
                 program.plans[size_t(callee_first)].parameter_count == rule.argument_count) {
        // A function with no code yet (one this one calls, which calls this
        // one): called as its code is once that is found, before anything
        // of the statement is done; the statement's hand-over until then.
        // It may hand over. (Its check is the call's own, which follows
        // the reads of its arguments: "zero(s[i])" reads a character
        // first.)
        if (!check(true)) return false;
        const size_t late_check = checked->size() - 1;
        if (!call_made(SL_REGISTER_CALL_LATE, callee_first)) return false;
        (*checked)[late_check] = code.code.size();
        // (Made as a straight call once the callee's code is found: what
        // follows it is made as after one.)
        handing = straight_call_made = true;
        code.may_hand_over = code.callee_hands_over = code.calls_late = true;
        code.code.push_back(made);
        continue;
      } else {
        return false;
      }
      if (rule.argument_count != callee_parameters) return false;
      if (!call_made(SL_REGISTER_CALL, callee)) return false;
      straight_call_made = !called_self;
    } else if (rule.action == SL_BOUND_SINGLE) {
      made.op = SL_REGISTER_MOVE;
      if (!operand(rule.right, i, true, &made.right)) return false;
    } else if (rule.action == SL_BOUND_COMPUTE) {
      made.op = SL_REGISTER_COMPUTE;
      made.code = rule.op;
      made.logical_shift = rule.logical_shift;
      // A missing left side is read as 0, as the integer paths read it.
      if (!rule.has_left || rule.op == sl_op::NOT || rule.op == sl_op::COMPLEMENT) {
        if (!operand(rule.right, i, true, &made.right)) return false;
      } else if (!operand(rule.left, i, true, &made.left) || !operand(rule.right, i, true, &made.right)) {
        return false;
      }
      made.unary = rule.op == sl_op::NOT || rule.op == sl_op::COMPLEMENT;
      if (!made.unary) {
        if (!checked_op(rule.op, made.right, &made.op, &made.prefix)) {
          if (!never_fails(rule.op, made.right)) return false;
          made.op = register_op_of(rule.op);
        }
      }
    } else if (rule.action == SL_BOUND_INCREMENT) {
      // "++" or "--" of a local (its register) or of an int global, stepped and fitted.
      sl_register_operand_s subscript;
      int place = LOCAL_PLACE;
      if (!target(rule.right, &made.left, &subscript, &place) || place == ELEMENT_PLACE) return false;
      made.op = SL_REGISTER_INCREMENT;
      if (place == GLOBAL_PLACE) {
        if (!check(false)) return false;
        made.op = SL_REGISTER_INCREMENT_GLOBAL;
      } else {
        made.wide = wide_of(made.left.slot);
      }
      made.code = rule.op;
      made.prefix = rule.prefix;
      effects = stored_any = true;
    } else if (rule.action == SL_BOUND_STORE && rule.has_left && rule.left.subscripted &&
               rule.left.more_subscripts > 0) {
      // An element of an int array of two or three axes stored after a
      // call of the statement (before one, the number path's), which the
      // operation list takes over at this rule when it cannot be stored
      // where it lies: the value (a compound store's computed from the
      // element read first) into the rule's register, then stored.
      const sl_bound_operand_s& into = rule.left;
      if (!element_after_call()) return false;
      sl_register_operand_s subscripts[3];
      for (int k = 0; k <= into.more_subscripts; ++k) {
        const sl_bound_value_s& subscript = form.axis_of(into, k);
        if (subscript.kind != SL_BOUND_INTEGER || !value_of(subscript, &subscripts[k])) return false;
      }
      if (!operand(rule.right, i, true, &made.right)) return false;
      if (rule.op != sl_op::ASSIGN) {
        sl_register_operand_s current;
        if (!axes_element(into, &current)) return false;
        const uint32_t plain = rule.op == sl_op::ADD_ASSIGN ? sl_op::ADD : rule.op == sl_op::SUB_ASSIGN ? sl_op::SUB
                         : rule.op == sl_op::MUL_ASSIGN ? sl_op::MUL : rule.op == sl_op::AND_ASSIGN ? sl_op::BIT_AND
                         : rule.op == sl_op::OR_ASSIGN ? sl_op::BIT_OR : rule.op == sl_op::XOR_ASSIGN ? sl_op::BIT_XOR
                         : 0;
        if (plain == 0 || !never_fails(plain, made.right)) return false;
        made.op = register_op_of(plain);
        made.code = rule.op;
        made.logical_shift = rule.logical_shift;
        made.left = current;
      } else {
        made.op = SL_REGISTER_MOVE;
      }
      code.code.push_back(made);
      if (!check(true, true)) return false;
      made = sl_register_instruction_s{};
      made.op = SL_REGISTER_STORE_ELEMENTS;
      made.statement = statement;
      made.function = into.index;
      made.code = into.native;
      made.prefix = code.in_frame(into);
      made.first_argument = static_cast<int32_t>(code.arguments.size());
      made.argument_count = into.more_subscripts + 1;
      code.arguments.insert(code.arguments.end(), subscripts, subscripts + made.argument_count);
      made.right = {false, base + i, 0};
      made.result = base + i;
      effects = stored_any = true;
    } else if (rule.action == SL_BOUND_STORE) {
      // The value computed into the rule's register, then stored.
      sl_register_operand_s variable, subscript;
      int place = LOCAL_PLACE;
      if (!rule.has_left || !target(rule.left, &variable, &subscript, &place)) return false;
      sl_register_operand_s current = variable;
      if (rule.op != sl_op::ASSIGN && place != LOCAL_PLACE) {
        // A compound store reads the variable first.
        // (A character is read as a character: of a global with the
        // prefix, else of the frame.)
        const bool character = uint32_t(variable.value) == static_cast<uint32_t>(VP_TYPE_STRING);
        if (place == GLOBAL_PLACE ? !load(SL_REGISTER_LOAD_GLOBAL, variable.slot, uint32_t(variable.value), {}, &current)
            : character ? !load(SL_REGISTER_LOAD_CHAR, variable.slot, uint32_t(variable.value), subscript, &current,
                                !local_element)
                        : !load(SL_REGISTER_LOAD_ELEMENT, variable.slot, uint32_t(variable.value), subscript,
                                &current, local_element))
          return false;
      }
      if (!operand(rule.right, i, true, &made.right)) return false;
      if (rule.op != sl_op::ASSIGN) {
        made.left = current;
        made.code = rule.op;
        made.logical_shift = rule.logical_shift;
        made.op = SL_REGISTER_COMPUTE;
        if (!checked_op(rule.op, made.right, &made.op, &made.prefix)) {
          const uint32_t plain = rule.op == sl_op::ADD_ASSIGN ? sl_op::ADD : rule.op == sl_op::SUB_ASSIGN ? sl_op::SUB
                           : rule.op == sl_op::MUL_ASSIGN ? sl_op::MUL : rule.op == sl_op::AND_ASSIGN ? sl_op::BIT_AND
                           : rule.op == sl_op::OR_ASSIGN ? sl_op::BIT_OR : rule.op == sl_op::XOR_ASSIGN ? sl_op::BIT_XOR
                           : rule.op == sl_op::SHL_ASSIGN ? sl_op::SHL : rule.op == sl_op::SHR_ASSIGN ? sl_op::SHR
                           : rule.op;
          if (!never_fails(plain, made.right)) return false;
          // ("+=", "-=" and "*=" compute as "+", "-" and "*": their own
          // instructions, which the fused ones take.)
          made.op = register_op_of(plain);
        }
        code.code.push_back(made);
        made = sl_register_instruction_s{};
        made.statement = statement;
        made.result = base + i;
        made.right = {false, base + i, 0};
      }
      made.op = SL_REGISTER_STORE;
      made.left = variable;
      if (place == LOCAL_PLACE) made.wide = wide_of(variable.slot);
      if (place == GLOBAL_PLACE) {
        if (!check(false)) return false;
        made.op = SL_REGISTER_STORE_GLOBAL;
        made.function = variable.slot;
        made.code = uint32_t(variable.value);
      } else if (place == ELEMENT_PLACE) {
        if (!check(true, true)) return false;
        made.op = SL_REGISTER_STORE_ELEMENT;
        made.function = variable.slot;
        made.code = uint32_t(variable.value);
        made.left = subscript;
        made.prefix = local_element;
      }
      effects = stored_any = true;
    } else {
      return false;
    }
    code.code.push_back(made);
  }
  *last = base + count - 1;
  if (code.registers < scratch) code.registers = scratch;
  return true;
}

namespace {

// The blocks a break or continue may leave on the machine (loops and
// switches: opener, closing brace, keyword), and the while loops it runs.
struct breakable_s {
  int32_t opener, closing;
  uint32_t keyword;
};

// What is known of each statement the code may meet, from the region's
// first (the body's, or the loop's test) to one past its last brace: the
// keyword of the loop or switch it opens (0 for none), whether it is a
// switch the code runs, its for loop's test instruction (-1 for none),
// for a case label of a switch the code runs the label's value, and where
// its open blocks start in open_list. A statement outside has the last
// entry, which stays empty.
struct known_s {
  uint32_t opens = 0;
  int32_t for_test = -1;
  int64_t label = 0;
  bool switch_run = false, labelled = false;
  uint32_t open_first = 0;
  // The hand-over its checks go on at (by whether its for loop has started).
  int32_t check_over[2] = {-1, -1};
  // The label is a text: label is its place among the code's texts.
  bool text_label = false;
};

// A switch the code runs, with its table's case and default statements
// and the value of each case label (a case fallen into is evaluated).
struct switch_made_s {
  int32_t opener;
  std::vector<std::pair<int64_t, int32_t>> cases;
  int32_t default_at, closing;
  // A switch on built-ins' values: its jump, and the same jump on a table
  // of hand-overs at its cases, where a site's statement goes on once the
  // operation list has taken it over after the call (-1: none).
  int32_t jump_at = -1, handed_jump = -1;
};

// The same for a switch on texts.
struct text_switch_made_s {
  int32_t opener;
  std::vector<std::pair<std::string, int32_t>> cases;
  int32_t default_at, closing;
};

// A statement run through its bound form (FORM, FORM_IF), with whether it
// is a test and where a false one goes on.
struct form_made_s {
  size_t at;
  int32_t statement;
  bool test;
  int32_t next;
  bool returns;
  // A for loop's test: the hand-over at its statement finds the loop started.
  bool started = false;
  // A for loop's increment (at its closing brace or a continue): once it
  // has run, the executor goes on at the loop's test (this opener's,
  // started), not after the statement; else -1.
  int32_t increment_of = -1;
  // Its refusals go on at a take-over after its calls, wired already.
  bool taken_over = false;
  // A site of a switch's value: once its call is made, the executor goes
  // on at the case the value chooses (the switch's place in
  // switches_made); else -1.
  int32_t switch_of = -1;
};

// A test of a call of the function itself whose code may hand over: the
// check before its branch (at) and the test's statement and false way on.
struct self_test_s {
  size_t at;
  int32_t statement;
  int32_t next;
};

// An element's read or store after a built-in's call of its statement
// (at), whose failure has the operation list take the statement over at
// its rule (RULES_TAKEN_OVER), with what a form's hand-overs need.
struct rule_take_over_s {
  size_t at;
  int rule;
  int32_t statement;
  const sl_bound_form_s* form;
  bool test;
  int32_t next;
  bool returns;
  // A statement of numbers (compile_number_statement's), and the rules
  // whose registers hold floats, a bit by rule.
  bool numbers = false;
  uint32_t real_rules = 0;
  // A for loop's test: its hand-overs find the loop started.
  bool started = false;
  // The instruction refuses to its function (a join's store), not target.
  bool refused_to_function = false;
  // A switch's value (its place in switches_made): the list's int goes on
  // at the switch's jump; else -1.
  int32_t switch_of = -1;
};

// Whether the statement's short-path form was tried and could not be
// bound: it never gets one.
bool form_unbound(const sl_bound_program_s& program, const sl_statement_plan_s& plan) {
  for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
    const sl_bound_form_s* slot = program.form_slot(plan.evaluated_statement, k);
    if (slot == nullptr || slot->state == sl_bound_form_s::UNSEEN) break;
    if (slot->first_rule == plan.evaluated_first && slot->end_rule == plan.evaluated_end)
      return slot->state == sl_bound_form_s::UNBOUND;
  }
  return false;
}

// The compile's working lists, kept from one compile to the next on the
// thread, so that a compile allocates about nothing but its code. A compile
// that starts while another is making its code (none does today) gets
// lists of its own.
struct compile_lists_s {
  std::vector<vp_entry_s> entries;
  std::vector<breakable_s> breakables;
  std::vector<sl_block_span_s> spans;
  std::vector<known_s> known;
  std::vector<uint32_t> open_list, order, active;
  std::vector<switch_made_s> switches_made;
  std::vector<text_switch_made_s> text_switches_made;
  std::vector<int32_t> starts;
  std::vector<std::pair<size_t, int32_t>> jumps, checks, test_jumps, afters;
  std::vector<self_test_s> self_checks;
  std::vector<form_made_s> forms_made;
  std::vector<std::pair<int32_t, int32_t>> loop_entries, initialiser_starts, outside;
  std::vector<size_t> checked;
  std::vector<std::pair<size_t, int>> taken_over;
  std::vector<rule_take_over_s> takeovers;
  bool busy = false;

  void clear() {
    entries.clear();
    breakables.clear();
    spans.clear();
    known.clear();
    open_list.clear();
    order.clear();
    active.clear();
    switches_made.clear();
    text_switches_made.clear();
    starts.clear();
    jumps.clear();
    checks.clear();
    test_jumps.clear();
    afters.clear();
    self_checks.clear();
    forms_made.clear();
    takeovers.clear();
    loop_entries.clear();
    initialiser_starts.clear();
    outside.clear();
    checked.clear();
  }
};

thread_local compile_lists_s kept_lists;

// The kept lists for one compile, cleared, or own ones when they are in use.
class compile_lists_use {
 public:
  compile_lists_use() : lists_(kept_lists.busy ? own_ : kept_lists) {
    lists_.clear();
    lists_.busy = true;
  }
  ~compile_lists_use() { lists_.busy = false; }
  compile_lists_use(const compile_lists_use&) = delete;
  compile_lists_use& operator=(const compile_lists_use&) = delete;
  compile_lists_s& lists() { return lists_; }

 private:
  compile_lists_s own_;
  compile_lists_s& lists_;
};

}  // namespace

// The register code of a function with steps (or, entered in a running
// call, of one of its loops), FUNCTION_NONE when there is none, or
// FUNCTION_UNKNOWN while a step's form is not yet found. A statement it
// does not compile hands the call over there. With the machine switched
// off, no code is made.
int32_t sl_bound::compile_registers(script& object, int first_statement, int32_t unit_index, int entry,
                                    bool hand_overs, int32_t loop, variable_pool* running, bool late_calls) {
  if (!register_machine()) return sl_statement_plan_s::FUNCTION_NONE;
  // (Made again without elements read before the calls they are given to
  // when the code could change an array.)
  auto tried = [&]() -> int32_t {
    // With late calls first; code they keep from being made, or that would
    // wait for a callee, is made again without them.
    if (late_calls) {
      bool used = false, refused = false;
      int32_t made = compile_registers_with(object, first_statement, unit_index, entry, hand_overs, loop, running, true,
                                            &used, false, &refused);
      if (refused)
        made = compile_registers_with(object, first_statement, unit_index, entry, hand_overs, loop, running, true,
                                      &used, true);
      if (made >= 0 || !used) return made;
    }
    bool used = false;
    bool refused = false;
    const int32_t made =
        compile_registers_with(object, first_statement, unit_index, entry, hand_overs, loop, running, false, &used,
                               false, &refused);
    // Floats a form names stay in the frame.
    if (!refused) return made;
    return compile_registers_with(object, first_statement, unit_index, entry, hand_overs, loop, running, false, &used,
                                  true);
  };
  // The flags are the thread's: should a compile run while another is under
  // way, it puts both back as it found them, so that it neither turns the
  // early reads on again in the middle of the other's retry nor leaves a
  // refusal of its own for the other to retry for.
  const bool off_before = pre_reads_off;
  const bool refused_before = pre_reads_refused;
  auto read_early = [&] {
    pre_reads_refused = false;
    int32_t made = tried();
    if (made < 0 && pre_reads_refused && !off_before) {
      pre_reads_off = true;
      made = tried();
    }
    pre_reads_off = off_before;
    return made;
  };
  const bool checked_before = self_tests_checked;
  const bool self_refused_before = self_tests_refused;
  const bool recorded_before = self_calls_recorded;
  const bool straight_refused_before = self_calls_straight_refused;
  self_tests_checked = self_tests_refused = false;
  self_calls_recorded = self_calls_straight_refused = false;
  int32_t made = read_early();
  if (made < 0 && self_tests_refused) {
    self_tests_checked = true;
    made = read_early();
  }
  if (made < 0 && self_calls_straight_refused) {
    self_calls_recorded = true;
    made = read_early();
  }
  self_tests_checked = checked_before;
  self_tests_refused = self_refused_before;
  self_calls_recorded = recorded_before;
  self_calls_straight_refused = straight_refused_before;
  pre_reads_refused = refused_before;
  return made;
}

// The locals held in float registers (real_slots) a form names.
uint64_t sl_bound::form_real_locals(const sl_bound_form_s& form, uint64_t real_slots) {
  uint64_t named = 0;
  auto note = [real_slots, &named](const sl_bound_value_s& value) {
    if (value.source == SL_BOUND_LOCAL && value.index >= 0 && value.index < 64 &&
        ((real_slots >> value.index) & 1) != 0)
      named |= uint64_t(1) << value.index;
  };
  auto note_operand = [&](const sl_bound_operand_s& operand) {
    note(operand);
    if (!operand.subscripted) return;
    note(operand.subscript);
    for (int k = 0; k < operand.more_subscripts && k < 2; ++k) note(form.axis_of(operand, k + 1));
  };
  for (const sl_bound_rule_s& rule : form.rules) {
    note_operand(rule.left);
    note_operand(rule.right);
  }
  for (const sl_bound_operand_s& argument : form.arguments) note_operand(argument);
  return named;
}

namespace {

// Whether code holding floats in registers has an instruction that would
// read or write one in the frame: a form or a call site naming one (a form
// not bound, run on its operation list, may name any local). A user call
// of a statement of numbers reads its floats from the registers.
bool code_reads_real_in_frame(const sl_register_function_s& code) {
  if (code.real_slots == 0) return false;
  for (const sl_register_instruction_s& made : code.code) {
    const sl_bound_form_s* form = made.form;
    if ((made.op == SL_REGISTER_BUILTIN || made.op == SL_REGISTER_BUILTIN_IF) && made.site >= 0 &&
        size_t(made.site) < code.sites.size()) {
      // (A statement of numbers' site reads no float; its take-over writes
      // those its form names into the frame and reads them back.)
      if (code.sites[size_t(made.site)].numbers) continue;
      form = code.sites[size_t(made.site)].form;
    }
    // (A CALL's form is read only when its callee has no value to give.)
    if (form == nullptr || made.op == SL_REGISTER_CALL || made.op == SL_REGISTER_CALL_LATE) continue;
    // (Nor a statement of numbers' take-over, which writes the floats its
    // form names into the frame and reads them back.)
    if ((made.op == SL_REGISTER_USER_CALL || made.op == SL_REGISTER_RULES_TAKEN_OVER) &&
        made.number_call != sl_register_instruction_s::NOT_NUMBER)
      continue;
    if (form->state != sl_bound_form_s::BOUND || sl_bound::form_names_real(*form, code.real_slots)) return true;
  }
  return false;
}

}  // namespace

int32_t sl_bound::compile_registers_with(script& object, int first_statement, int32_t unit_index, int entry,
                                         bool hand_overs, int32_t loop, variable_pool* running, bool late_calls,
                                         bool* used_late, bool floats_in_frame, bool* floats_refused) {
  constexpr int32_t NONE = sl_statement_plan_s::FUNCTION_NONE;
  // (Each code's own: a compile inside this one keeps to its own.)
  struct pre_reads_scope_s {
    const bool outer = pre_reads_made;
    pre_reads_scope_s() { pre_reads_made = false; }
    ~pre_reads_scope_s() { pre_reads_made = outer; }
  } pre_reads_scope;
  // (A compile inside this one plans its own loops.)
  struct key_loops_scope_s {
    const std::vector<std::pair<int32_t, int32_t>>* const outer = unchanged_key_loops;
    const std::vector<std::pair<int32_t, int32_t>>* const planned = unchanged_key_loops;
    key_loops_scope_s() { unchanged_key_loops = nullptr; }
    ~key_loops_scope_s() { unchanged_key_loops = outer; }
  } key_loops_scope;
  // (Each loop's steps that forget its KEYs' positions: its statement, the
  // first step's place, how many, and 1 for a while loop's, whose jumps
  // back go on past them.)
  std::vector<std::array<int32_t, 4>> key_resets;
  // (The while loops made, each with its first instruction.)
  std::vector<std::pair<int32_t, int32_t>> while_loops;
  // (Their mark until a KEY is given them.)
  constexpr int32_t FORGETS = -2;
  sl_bound_program_s& program = *object.execute.bound;
  const sl_statement_plan_s& plan = program.plans[size_t(first_statement)];
  const sl_function_unit_s& unit = program.functions[size_t(unit_index)];
  compile_lists_use use;
  compile_lists_s& lists = use.lists();
  // Entered in a running call at a loop, the code is the loop's alone: its
  // statements from the test to the closing brace, with a hand-over at any
  // statement outside them it goes on at.
  const bool in_place = loop >= 0;
  int32_t region_first = unit.body_first, region_last = unit.body_end - 1;
  if (in_place) {
    if (loop < unit.body_first || loop >= unit.body_end || size_t(loop) >= program.plans.size()) return NONE;
    region_first = loop;
    region_last = program.plans[size_t(loop)].closing;
    if (region_last <= loop || region_last >= unit.body_end) return NONE;
  }
  const int parameters = plan.parameter_count;
  if (!plan.locals_ready || parameters > MOST_PARAMETERS) return NONE;
  // The frame a hand-over makes: the first image, or the image with the
  // body's locals declared.
  const std::vector<vp_entry_s>* image = &plan.images().local_entries;
  // Entered in a running call, the code keeps that call's frame, whatever
  // its declarations made.
  std::vector<vp_entry_s>& entries = lists.entries;
  if (in_place && running != nullptr) {
    entries.reserve(size_t(std::max(0, running->get_entry_count())));
    for (int p = 0; p < running->get_entry_count(); ++p) {
      const vp_entry_s* local = running->get_record(p);
      if (local == nullptr) return NONE;
      entries.push_back(*local);
    }
    image = &entries;
  } else if (plan.images().local_entries.size() != size_t(parameters)) {
    if (plan.images().body_declarations.empty()) return NONE;
    if (plan.body_image == sl_statement_plan_s::BODY_IMAGE_UNKNOWN)
      return wait_for(program.functions[size_t(unit_index)], {sl_form_wait_s{first_statement, sl_form_wait_s::IMAGE}});
    if (plan.body_image != sl_statement_plan_s::BODY_IMAGE_READY ||
        plan.images().body_entries.size() != plan.images().local_entries.size())
      return NONE;
    image = &plan.images().body_entries;
  }
  if (image->size() > size_t(MOST_REGISTERS / 2)) return NONE;
  // Ints in registers, strings in the call's frame.
  // Entered in a running call, other locals stay in its frame too.
  uint64_t text_slots = 0, frame_slots = 0, real_slots = 0, array_slots = 0;
  uint32_t wide_parameters = 0;
  std::vector<uint32_t> natives;
  natives.reserve(image->size());
  for (size_t p = 0; p < image->size(); ++p) {
    const vp_entry_s& local = (*image)[p];
    const uint32_t storage = local.class_word & VP_CLASS_MASK;
    natives.push_back(local.native_type);
    if (local.native_type == static_cast<uint32_t>(VP_TYPE_STRING) &&
        (storage == 0 || storage == VP_CLASS_STRING)) {
      text_slots |= uint64_t(1) << p;
      continue;
    }
    if (local.native_type == static_cast<uint32_t>(VP_TYPE_INT) && (storage == 0 || storage == VP_CLASS_INTEGER))
      continue;
    // So are dword and qword locals and parameters, as the pool holds them
    // (entered in a running call, the loop's entry reads them from the
    // frame; called afresh, each argument is fitted to its parameter's type
    // as binding stores it, wide_parameters).
    if (sl_machine::integer_local(local.native_type) && (storage == 0 || storage == VP_CLASS_INTEGER)) {
      if (!in_place && p < size_t(parameters) && local.native_type != static_cast<uint32_t>(VP_TYPE_INT))
        wide_parameters |= uint32_t(1) << p;
      continue;
    }
    // Called afresh, a float parameter or local is held in its register, or
    // (floats_in_frame) lives in the frame made at the call's entry (a
    // parameter bound there as the executor's entry binds it).
    const bool fresh_float = !in_place && local.native_type == static_cast<uint32_t>(VP_TYPE_FLOAT) &&
                             (storage == 0 || storage == VP_CLASS_FLOAT);
    // Entered in a running call, a float local is read into its register
    // at each entry likewise.
    const bool placed_float = in_place && running != nullptr && p >= size_t(parameters) &&
                              local.native_type == static_cast<uint32_t>(VP_TYPE_FLOAT) &&
                              (storage == 0 || storage == VP_CLASS_FLOAT);
    if ((fresh_float || placed_float) && !floats_in_frame) {
      real_slots |= uint64_t(1) << p;
      continue;
    }
    // So does a handle parameter or local, given to built-ins and stored
    // from them by the forms and the call sites alone.
    const bool fresh_handle = !in_place && local.native_type == static_cast<uint32_t>(VP_TYPE_HANDLE) &&
                              (storage == 0 || storage == VP_CLASS_HANDLE);
    // And a local array of the body's image, made afresh in the frame at
    // each call as its declaration makes it.
    if (!in_place && image == &plan.images().body_entries && p >= size_t(parameters) && storage == VP_CLASS_ARRAY) {
      array_slots |= uint64_t(1) << p;
      frame_slots |= uint64_t(1) << p;
      continue;
    }
    if (!fresh_float && !fresh_handle && (!in_place || running == nullptr || p < size_t(parameters))) return NONE;
    frame_slots |= uint64_t(1) << p;
  }
  sl_register_function_s code;
  // The forget steps of the loop at statement, if its KEYs are planned to
  // keep their positions, put at at (in_while for a while loop's).
  const auto forget_loop_keys = [&](int32_t statement, int32_t at, int32_t in_while) {
    if (key_loops_scope.planned == nullptr) return;
    for (const auto& [opener, keys] : *key_loops_scope.planned) {
      if (opener != statement) continue;
      key_resets.push_back({statement, at, keys, in_while});
      for (int32_t n = 0; n < keys; ++n) {
        sl_register_instruction_s forget;
        forget.op = SL_REGISTER_MOVE;
        forget.statement = statement;
        forget.right = {true, 0, -1};
        forget.callee = FORGETS;
        code.code.push_back(forget);
      }
      return;
    }
  };
  making_room_lease room(program, code);
  code.late_calls = late_calls;
  {
    // (Room for what a statement usually makes, so that the code is not
    // moved again and again as it grows.)
    const size_t statements = size_t(std::max(1, region_last - region_first + 1));
    code.code.reserve(statements * 2 + 8);
    code.arguments.reserve(statements * 2);
    code.blocks.reserve(statements);
  }
  // (Whatever it returns, whether a late call was tried: see the retry.)
  struct note_late_s {
    const sl_register_function_s& code;
    bool* used;
    ~note_late_s() { *used = code.calls_late; }
  } note_late{code, used_late};
  code.text_slots = text_slots;
  for (uint64_t texts = text_slots; texts != 0; texts &= texts - 1) {
    const int p = __builtin_ctzll(texts);
    const vp_entry_s& local = (*image)[size_t(p)];
    // (A string without storage: the declaration's empty text.)
    if (!in_place && p >= parameters && local.value.string.offset == 0)
      code.empty_texts |= uint64_t(1) << p;
  }
  code.frame_slots = frame_slots;
  code.array_slots = array_slots;
  code.real_slots = real_slots;
  code.wide_parameters = wide_parameters;
  code.natives = std::move(natives);
  code.frame = (text_slots | frame_slots) != 0;
  code.first_statement = first_statement;
  code.parameters = parameters;
  code.variables = code.registers = static_cast<int32_t>(image->size());
  code.in_place = in_place;
  code.owner = &program;
  // Top-level code (its unit made by compile_top_level, for the executor's
  // call of depth 0) is entered at its loops alone, its blocks from level
  // 0; its returns hand over as a running call's do.
  const bool top_level = in_place && program.functions[size_t(unit_index)].top_level;
  if (top_level) code.base_level = 0;
  // An int function, or a string function whose returns are text literals
  // (entered in a running call, any function: its returns are handed back).
  const vp_entry_s* function = entry >= 0 ? object.globals->get_record(entry) : nullptr;
  code.entry = entry;
  if (!top_level && (function == nullptr || (function->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION ||
                     function->value.function.first_statement != first_statement))
    return NONE;
  // A float function too, whose returns are the executor's with their
  // forms' values.
  bool real_result = false;
  code.void_result = !in_place && function->native_type == static_cast<uint32_t>(VP_TYPE_VOID);
  // (A dword or qword function's returns are an int function's, each
  // value checked against its type.)
  if (!in_place && !code.void_result && !sl_machine::integer_local(function->native_type)) {
    const int base_type = variable_pool::get_base_type(static_cast<int>(function->native_type));
    real_result = function->native_type == static_cast<uint32_t>(VP_TYPE_FLOAT);
    if (base_type != VP_BASE_ASTRING && !real_result) return NONE;
    code.text_result = !real_result;
  }
  code.return_type = top_level ? 0 : static_cast<int32_t>(function->native_type);
  code.numbers = real_result || (real_slots & ((uint64_t(1) << parameters) - 1)) != 0;
  std::vector<breakable_s>& breakables = lists.breakables;
  // The blocks that may be open at a statement (the loops and switches,
  // if and elseif tests and else blocks; a switch only when the code runs
  // it), found once for the body: those in the region and those that hold
  // it from before.
  sl_function_unit_s& spanned = program.functions[size_t(unit_index)];
  if (!spanned.spans_found) {
    std::vector<sl_block_span_s>& all = spanned.spans;
    const int32_t body_last = unit.body_first + static_cast<int32_t>(unit.steps.size()) - 1;
    for (int opener = unit.body_first; opener < unit.body_end; ++opener) {
      const sl_statement_plan_s& what = program.plans[size_t(opener)];
      const uint32_t keyword = what.keyword;
      if (breakable_keyword(keyword) && what.closing > opener)
        all.push_back(sl_block_span_s{opener, what.closing,
                                      sl_brace_s{keyword, 0, opener, {static_cast<uint32_t>(what.closing), 0}}});
    }
    for (int opener = unit.body_first; opener < unit.body_end && opener <= body_last; ++opener) {
      const sl_function_step_s& test = unit.steps[size_t(opener - unit.body_first)];
      if (test.kind == SL_FUNCTION_IF || test.kind == SL_FUNCTION_CHAIN_IF || test.kind == SL_FUNCTION_ELSEIF)
        all.push_back(sl_block_span_s{opener, test.closing - 1,
                                      sl_brace_s{test.kind == SL_FUNCTION_ELSEIF ? SL_KEYWORD_ELSEIF : SL_KEYWORD_IF, 0,
                                                 opener, {static_cast<uint32_t>(test.closing), 0}}});
    }
    for (int opener = unit.body_first; opener < unit.body_end && opener <= body_last; ++opener) {
      const sl_function_step_s& test = unit.steps[size_t(opener - unit.body_first)];
      if (test.kind == SL_FUNCTION_CHAIN_IF || test.kind == SL_FUNCTION_ELSEIF)
        all.push_back(sl_block_span_s{std::max<int32_t>(opener, test.next), test.else_closing - 1,
                                      sl_brace_s{SL_KEYWORD_ELSE, 0, test.next,
                                                 {static_cast<uint32_t>(test.else_closing), 0}}});
    }
    std::stable_sort(all.begin(), all.end(), [](const sl_block_span_s& a, const sl_block_span_s& b) {
      return a.brace.opener < b.brace.opener;
    });
    spanned.spans_found = true;
  }
  std::vector<sl_block_span_s>& spans = lists.spans;
  for (const sl_block_span_s& span : spanned.spans) {
    if (span.brace.opener > region_last) break;
    if (span.after < region_first && span.last < region_first) continue;
    spans.push_back(span);
    if (breakable_keyword(span.brace.keyword) && span.after >= region_first)
      breakables.push_back(breakable_s{span.after, span.last, span.brace.keyword});
  }
  int32_t table_last = region_last + 1;
  if (!in_place)
    for (const sl_block_span_s& span : spans) table_last = std::max(table_last, span.last);
  const size_t table_size = size_t(table_last - region_first + 1);
  std::vector<known_s>& known = lists.known;
  known.resize(table_size + 1);
  auto place_of = [&](int32_t statement) {
    return statement >= region_first && statement <= table_last ? size_t(statement - region_first) : table_size;
  };
  for (const breakable_s& loop : breakables)
    if (known[place_of(loop.opener)].opens == 0) known[place_of(loop.opener)].opens = loop.keyword;
  known[table_size].opens = 0;
  std::vector<uint32_t>& open_list = lists.open_list;
  {
    // Each span from the statement after its opener until past its last,
    // kept in the order above.
    std::vector<uint32_t>&order = lists.order, &active = lists.active;
    order.resize(spans.size());
    for (size_t i = 0; i < spans.size(); ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return spans[a].after < spans[b].after; });
    size_t next = 0;
    for (size_t at = 0; at < table_size; ++at) {
      const int32_t statement = region_first + static_cast<int32_t>(at);
      std::erase_if(active, [&](uint32_t i) { return spans[i].last < statement; });
      for (; next < order.size() && spans[order[next]].after < statement; ++next)
        if (spans[order[next]].last >= statement)
          active.insert(std::upper_bound(active.begin(), active.end(), order[next]), order[next]);
      known[at].open_first = static_cast<uint32_t>(open_list.size());
      open_list.insert(open_list.end(), active.begin(), active.end());
    }
    known[table_size].open_first = static_cast<uint32_t>(open_list.size());
  }
  auto is_loop = [&](int32_t opener) {
    const uint32_t keyword = known[place_of(opener)].opens;
    return keyword == SL_KEYWORD_WHILE || keyword == SL_KEYWORD_DO;
  };
  // The switches it runs.
  std::vector<switch_made_s>& switches_made = lists.switches_made;
  std::vector<text_switch_made_s>& text_switches_made = lists.text_switches_made;
  auto switched = [&](int32_t opener) { return known[place_of(opener)].switch_run; };
  auto case_value = [&](int32_t statement, int64_t* value) {
    const known_s& at = known[place_of(statement)];
    if (!at.labelled) return false;
    *value = at.label;
    return true;
  };
  // The blocks open at a statement, added to code.blocks (with add false,
  // only counted): how many.
  auto open_blocks = [&](int statement, bool add = true) {
    const size_t at = place_of(statement);
    int32_t count = 0;
    // (Elsewhere, which the code never goes on at, those that hold it.)
    if (at == table_size) {
      for (const sl_block_span_s& span : spans)
        if (span.after < statement && span.last >= statement &&
            (span.brace.keyword != SL_KEYWORD_SWITCH || switched(span.brace.opener))) {
          ++count;
          if (add) code.blocks.push_back(span.brace);
        }
      return count;
    }
    for (uint32_t i = known[at].open_first; i < known[at + 1].open_first; ++i) {
      const sl_brace_s& brace = spans[open_list[i]].brace;
      if (brace.keyword == SL_KEYWORD_SWITCH && !switched(brace.opener)) continue;
      ++count;
      if (add) code.blocks.push_back(brace);
    }
    return count;
  };
  // A hand-over at a statement, with the blocks open there: the while
  // loops, if and elseif tests and else blocks that hold it, in the order
  // they open.
  auto hand_over = [&](int statement) {
    sl_register_instruction_s over;
    over.op = SL_REGISTER_HAND_OVER;
    over.statement = statement;
    over.first_argument = static_cast<int32_t>(code.blocks.size());
    over.argument_count = open_blocks(statement);
    // A loop's code entered inside an if, elseif or else block goes on past
    // the loop at that block's closing brace, where the executor still has
    // the block open (the spans end before their closing braces).
    if (in_place && statement == region_last + 1)
      for (const sl_block_span_s& span : spans)
        if (span.brace.opener < region_first && static_cast<int32_t>(span.brace.spare[0]) == statement &&
            (span.brace.keyword == SL_KEYWORD_IF || span.brace.keyword == SL_KEYWORD_ELSEIF ||
             span.brace.keyword == SL_KEYWORD_ELSE)) {
          code.blocks.push_back(span.brace);
          ++over.argument_count;
          break;
        }
    code.code.push_back(over);
    code.may_hand_over = true;
  };
  // A void function's return (a return of no value, or its closing brace).
  auto void_return = [&](int statement) {
    sl_register_instruction_s end;
    end.op = SL_REGISTER_RETURN;
    end.statement = statement;
    end.right = {true, 0, 0};
    code.code.push_back(end);
  };
  // A return of the int in register held, which the code then counts among
  // its registers.
  auto register_return = [&](int statement, int32_t held) {
    if (code.registers < held + 1) code.registers = held + 1;
    sl_register_instruction_s back;
    back.op = SL_REGISTER_RETURN;
    back.statement = statement;
    back.right = {false, held, 0};
    code.code.push_back(back);
  };
  // Each statement's first instruction, and the jumps to statements.
  std::vector<int32_t>& starts = lists.starts;
  starts.resize(unit.steps.size(), -1);
  std::vector<std::pair<size_t, int32_t>>& jumps = lists.jumps;
  // The instructions that go on at their statement's hand-over.
  // (Each with its statement times two, plus one when the for loop at the
  // statement has started: a check in its test or increment.)
  std::vector<std::pair<size_t, int32_t>>& checks = lists.checks;
  // The for loops it runs, each with its test's first instruction, and the
  // jumps to a test.
  std::vector<std::pair<size_t, int32_t>>& test_jumps = lists.test_jumps;
  auto for_test = [&](int32_t opener) { return known[place_of(opener)].for_test; };
  // Whether the instructions from first on call a function that may hand
  // over (which may load the script again), or (*self) this one.
  bool self_tests = false;
  // Whether it returns values worked out of two or more calls of itself.
  bool self_returns = false;
  auto calls_handing = [&](size_t first, bool* self) {
    bool handing = false;
    for (size_t i = first; i < code.code.size(); ++i) {
      const sl_register_instruction_s& made = code.code[i];
      if (made.op == SL_REGISTER_CALL_LATE || made.op == SL_REGISTER_USER_CALL) handing = true;
      if (made.op != SL_REGISTER_CALL) continue;
      if (size_t(made.callee) == program.register_functions.size())
        *self = true;
      else
        handing = handing || program.register_functions[size_t(made.callee)].may_hand_over;
    }
    return handing;
  };
  // The statements after which the code checks that the script was not
  // loaded again, each with its check.
  std::vector<std::pair<size_t, int32_t>>& afters = lists.afters;
  // The switches whose value's calls may have loaded the script again: the
  // check before each one's jump, with its switch's place in switches_made.
  std::vector<std::pair<size_t, size_t>> checked_switches;
  // Where the code's lists stand, so that what a statement added is taken
  // back when it cannot be compiled after all.
  struct mark_s {
    size_t code, arguments, texts, checks, takeovers;
  };
  auto mark = [&]() {
    return mark_s{code.code.size(), code.arguments.size(), code.texts.size(), checks.size(), lists.takeovers.size()};
  };
  auto take_back = [&](const mark_s& at) {
    code.code.resize(at.code);
    code.arguments.resize(at.arguments);
    code.texts.resize(at.texts);
    checks.resize(at.checks);
    lists.takeovers.resize(at.takeovers);
    return false;
  };
  // A form of a for loop's part or a continue's increment into
  // instructions, or nothing done (false).
  // An increment's (increment_of: its loop's opener) may take built-ins'
  // values too (`k = k * 2 + GetStringLength(s)`), each call a site whose
  // hand-overs are the increment's form's: at the brace or continue before
  // anything is done, at the loop's test once it is.
  // (A test's, with tested_next, its false way on, likewise: `GetStringLength(
  // s) < n + 4`, each site's hand-overs a for test's form's, the loop found
  // started.)
  auto compile_part = [&](const sl_bound_form_s* form, int statement, bool started, bool may_store, int32_t* value,
                          int increment_of = -1, int32_t tested_next = -1) {
    const mark_s before = mark();
    const size_t first = before.code;
    std::vector<size_t>& checked = lists.checked;
    checked.clear();
    bool builtins = (increment_of >= 0 || tested_next >= 0) && form != nullptr &&
                    form->state == sl_bound_form_s::BOUND && builtin_arithmetic_form(*form);
    for (size_t r = 0; builtins && r < form->rules.size(); ++r)
      builtins = form->rules[r].action != SL_BOUND_USER_CALL || form->rules[r].builtin;
    bool made = form != nullptr &&
                (form->plain_integer || form->element_texts ||
                 (may_store && form->user_calls > 0 && integer_calls_form(*form)) || builtins) &&
                compile_register_form(object, *form, statement, first_statement, code, value, &checked);
    // (A for loop's test takes its value: a void call there is the executor's.)
    for (size_t i = first; made && !may_store && i < code.code.size(); ++i) made = !code.code[i].void_call;
    for (size_t i = first; made && !may_store && i < code.code.size(); ++i) made = !stores_value(code.code[i].op);
    // A part's call that may hand over is left to the executor.
    made = made && !calls_handing(first, &self_tests);
    if (!made) return take_back(before);
    for (size_t at : checked) checks.emplace_back(at, statement * 2 + (started ? 1 : 0));
    for (size_t i = first; builtins && i < code.code.size(); ++i) {
      if (code.code[i].op != SL_REGISTER_BUILTIN) continue;
      form_made_s site_made{i, statement, tested_next >= 0, tested_next >= 0 ? tested_next : 0, false};
      site_made.increment_of = increment_of;
      site_made.started = tested_next >= 0;
      lists.forms_made.push_back(site_made);
      // (An increment's take-over after an earlier call, an element given
      // to a later one out of its bounds, is its loop statement's rules.)
      if (increment_of >= 0) code.code[i].given.made().rules_of = increment_of;
      code.frame = code.may_hand_over = true;
    }
    return true;
  };
  // The bound form of a for loop's part (null while not found), or
  // &no_part for a part the loop does not have.
  auto part_form = [&](int opener, int part) { return part_form_of(program, opener, part, &no_part); };
  // Made from the last tries while a recursion's first calls still run the
  // body further out on the executor (whose statements are found as they
  // return, those after them reached only then), the code hands over a
  // statement not yet run twice as early code does: it is made again once
  // one is taken, rather than handing it over at every call for good.
  const bool recursion_running = [&] {
    if (in_place || !hand_overs || unit.early_try ||
        plan.machine_remakes >= sl_statement_plan_s::MOST_MACHINE_REMAKES)
      return false;
    for (const int32_t statement : object.execute.evaluating)
      if (statement >= unit.body_first && statement < unit.body_end) return true;
    return false;
  }();
  const bool remade_when_taken = in_place || unit.early_try || recursion_running;
  // The for loops inside the code's own that have not run twice when it is
  // made (a loop in a branch not yet taken): their parts have no forms and
  // none was refused. Such a loop hands over at its statement and at its
  // closing brace as any statement not yet run does, the code made again
  // once it is reached.
  std::vector<int32_t> fors_not_run;
  auto for_not_run = [&](int opener) {
    if (!remade_when_taken || opener == region_first) return false;
    for (int part = 0; part < 2; ++part)
      if (part_form(opener, part) == nullptr && unbound_part_form_of(program, opener, part) != nullptr) return false;
    return true;
  };
  // The jump back to the test of the for loop opener opens, aimed once the
  // test's place is known.
  auto jump_back = [&](int opener, int statement) {
    test_jumps.emplace_back(code.code.size(), opener);
    sl_register_instruction_s jump;
    jump.op = SL_REGISTER_JUMP;
    jump.statement = statement;
    code.code.push_back(jump);
  };
  // A for loop's increment and the jump back to its test, for its closing
  // brace or a continue: false when it is not compiled.
  auto increment_and_back = [&](int opener, int statement) {
    const sl_bound_form_s* form = part_form(opener, 2);
    if (form == nullptr) return false;
    if (form != &no_part) {
      int32_t value = 0;
      if (!compile_part(form, statement, false, true, &value, opener)) return false;
      sl_register_instruction_s end;
      end.op = SL_REGISTER_END_STATEMENT;
      end.statement = statement;
      end.right = {false, value, 0};
      code.code.push_back(end);
    }
    jump_back(opener, statement);
    return true;
  };
  // Entered in a running call: first a jump to the loop entered at, set at
  // each entry (its statement none, so that the call's last statement stays
  // the executor's until one is run); the loops it may be entered at.
  if (in_place) {
    sl_register_instruction_s jump;
    jump.op = SL_REGISTER_JUMP;
    jump.statement = -1;
    code.code.push_back(jump);
  }
  // The statements run through their bound forms.
  std::vector<form_made_s>& forms_made = lists.forms_made;
  // A statement run by one instruction through its form or a call site:
  // its hand-overs made at the end.
  auto add_form = [&](const sl_register_instruction_s& made, int statement, bool test, int32_t next, bool returns) {
    if (test) jumps.emplace_back(code.code.size(), next);
    forms_made.push_back(form_made_s{code.code.size(), statement, test, next, returns});
    code.code.push_back(made);
    code.frame = true;
    code.may_hand_over = true;
  };
  // A statement the bound forms run whole, on the machine: false when its
  // form is not one (not bound, or naming a variable the frame lacks).
  auto form_step = [&](const sl_bound_form_s* form, int statement, bool test, int32_t next, bool returns = false) {
    if (form == nullptr || form->state != sl_bound_form_s::BOUND || form->rules.empty()) return false;
    uint64_t named = 0;
    bool known = true;
    auto note = [&](const sl_bound_value_s& value) {
      if (value.source != SL_BOUND_LOCAL) return;
      if (value.index < 0 || value.index >= code.variables) {
        known = false;
        return;
      }
      named |= uint64_t(1) << value.index;
    };
    auto note_operand = [&](const sl_bound_operand_s& operand) {
      note(operand);
      if (!operand.subscripted) return;
      note(operand.subscript);
      for (int k = 0; k < operand.more_subscripts && k < 2; ++k) note(form->axis_of(operand, k + 1));
    };
    for (const sl_bound_rule_s& rule : form->rules) {
      note_operand(rule.left);
      note_operand(rule.right);
    }
    for (const sl_bound_operand_s& argument : form->arguments) note_operand(argument);
    if (!known) return false;
    sl_register_instruction_s made;
    made.op = returns ? SL_REGISTER_FORM_RETURN : test ? SL_REGISTER_FORM_IF : SL_REGISTER_FORM;
    made.statement = statement;
    made.form = form;
    made.locals = named & ~(code.text_slots | code.frame_slots);
    add_form(made, statement, test, next, returns);
    return true;
  };
  // A join over user calls of string functions, each join's left side the
  // one before, its parts texts of the code, string locals of the frame,
  // string globals and the calls' texts, stored into a string local of the
  // frame or a string global, or (returns) returned from a string function,
  // made by the machine itself (FORM_JOIN_CALLS): false when the form is not
  // one. The calls' arguments are ints of the registers, int globals, text
  // literals, string variables, elements of one-axis string arrays by an
  // int subscript, the values of int arithmetic among the rules, worked
  // out as steps of their own in rule order, and the join just made (which
  // the next join after the call does not go on from); a string function
  // may return one call's text alone, or append it alone ("s += f(x)").
  // (test: an if, elseif, while or for test whose texts, a call's among
  // them, are compared, "last(w) == \".\" && n > 2": the comparisons are
  // steps of their own, their values ints for the int arithmetic after
  // them, the last rule's value the test's, on at next when false.)
  // (given_none: a statement whose value is an int may be one whose calls
  // are given neither a join nor a string function's text, when nothing
  // else runs it but its form.)
  // (int_return, with test: an int function's return, "return decimal(
  // GetStringSegment(t, 0, 4)) * 100;", "return a + b == c;", its steps a
  // test's, its value put into a register and returned from there; or with
  // switch_of, the value of the switch made at that place in
  // switches_made, put into the register joined_into names for its jump.)
  int32_t joined_into = -1;
  auto join_calls_step = [&](const sl_bound_form_s* form, int statement, bool returns, bool test = false,
                             int32_t next = 0, bool given_none = false, bool int_return = false,
                             int32_t switch_of = -1) {
    // (A return of an element whose subscripts call user functions keeps
    // the list's form, which stays unbound: "return names[pick(7)];".)
    // (So does a built-in's text stored after user calls, "s =
    // FormatString(\"%d\", pick(8));".)
    const bool returned_element = returns && form != nullptr && form->returns_variable && !form->rules.empty() &&
                                  form->rules.back().action == SL_BOUND_SINGLE;
    const bool stored_text = !returns && !test && form != nullptr && form->stores_call_text;
    // (And a built-in's text returned after them, "return
    // GetStringSegment(spaces, 0, next_random(3));".)
    const bool returned_text = returns && form != nullptr && form->returns_call_text;
    // (Or, for an int function's return, the int of one that only reads
    // its texts, "return GetStringLength(tag(i));".)
    const bool returned_int = int_return && switch_of < 0 && form != nullptr && form->returns_call_text;
    if (form == nullptr ||
        (form->state != sl_bound_form_s::BOUND && !returned_element && !stored_text && !returned_text &&
         !returned_int && !form->keys_by_calls) ||
        (form->user_calls <= 0 && (!test || form->builtin_calls)) ||
        form->lone_text || form->rules.empty() || form->rules.size() > size_t(MOST_JOIN_RULES) ||
        (returns && (in_place || test)))
      return false;
    const std::vector<sl_bound_rule_s>& rules = form->rules;
    const size_t count = rules.size();
    const mark_s before = mark();
    auto undo = [&]() { return take_back(before); };
    std::vector<sl_register_instruction_s> calls;
    auto string_local = [&](const sl_bound_operand_s& bound) {
      return bound.source == SL_BOUND_LOCAL && bound.index < code.variables && ((code.text_slots >> bound.index) & 1) != 0;
    };
    // Each step and its rule (ends: the join it ends, or -1).
    bool nul = false;
    auto step = [&](const sl_register_operand_s& made, size_t rule, int32_t ends) {
      code.arguments.push_back(made);
      code.arguments.push_back(sl_register_operand_s{true, static_cast<int32_t>(rule), ends + 1});
    };
    uint32_t made_calls = 0, taken_calls = 0;  // by call slot
    uint32_t builtin_slots = 0;                  // the built-ins' among them
    uint64_t integer_rules = 0;                  // by rule: int arithmetic worked out as a step
    uint32_t integer_builtins = 0;               // by call slot: built-ins whose int value a step takes
    // By rule: int arithmetic that nothing before it in the join can change
    // and that cannot fail, worked out by instructions of its own before the
    // join into the rule's register (variables + rule), which the steps
    // then read as an int local's.
    uint64_t hoisted_rules = 0;
    // By rule: float arithmetic before every call of the join, likewise
    // worked out before it, its float by its bits (given to a built-in,
    // "FormatString(\"%.2f\", dr - cr)").
    uint64_t real_worked = 0;
    std::vector<sl_register_instruction_s> hoisted;
    // (Elements of int arrays read among them, by their place there: each
    // read's check hands the statement over at its start.)
    std::vector<size_t> hoisted_reads;
    // (The subscripts of such reads of two or three axes, by their place in
    // hoisted, put after the join's arguments once those are made.)
    std::vector<std::pair<size_t, std::vector<sl_register_operand_s>>> hoisted_axes;
    bool value_ends = false;  // the statement a call's value (see call_of)
    uint64_t value_calls = 0; // (by rule: the int and void calls whose values the steps take)
    uint64_t float_calls = 0; // (by rule: the float calls, whose values built-ins alone take)
    bool value_given = false; // (one of them given a join or a call's text)
    // (A call after another given a built-in's text, "codes(a) +
    // codes(MakeUpperCase(w))", whose built-in the call rules' own
    // instructions leave to the form when the call before may hand over:
    // the join's steps make it, however that call ran.)
    bool builtin_after_call = false;
    bool join_given = false;  // a call given the join just made
    // An int operand of such a rule or a call: a literal, an int local of
    // the registers, an int global (read when its rule runs, after the calls
    // before it), or an earlier such rule's value. (wide: a dword or qword
    // local of the registers too, read as the pool holds it, as the general
    // runner reads it, for arithmetic and a built-in's argument; a user
    // function binds its parameter from it by its own type.)
    auto integer_value = [&](const sl_bound_value_s& bound, size_t rule, bool wide = false) {
      if (bound.kind != SL_BOUND_INTEGER) return false;
      switch (bound.source) {
        case SL_BOUND_LITERAL: return true;
        case SL_BOUND_LOCAL:
          return bound.index >= 0 && bound.index < code.variables &&
                 (bound.native == static_cast<uint32_t>(VP_TYPE_INT) ||
                  (wide && (bound.native == static_cast<uint32_t>(VP_TYPE_DWORD) ||
                            bound.native == static_cast<uint32_t>(VP_TYPE_QWORD)))) &&
                 (((code.frame_slots | code.text_slots) >> bound.index) & 1) == 0;
        case SL_BOUND_GLOBAL:
          return bound.index >= 0 && (bound.native == static_cast<uint32_t>(VP_TYPE_INT) ||
                                      (wide && (bound.native == static_cast<uint32_t>(VP_TYPE_DWORD) ||
                                                bound.native == static_cast<uint32_t>(VP_TYPE_QWORD))));
        case SL_BOUND_RESULT:
          return bound.index >= 0 && size_t(bound.index) < rule && ((integer_rules >> bound.index) & 1) != 0;
        // (An int function's call, its int among the steps' in any
        // statement; a built-in's int value likewise.)
        case SL_BOUND_CALL_RESULT:
          return bound.index >= 0 && size_t(bound.index) < rule && ((integer_rules >> bound.index) & 1) != 0;
        default: return false;
      }
    };
    auto integer_operand = [&](const sl_bound_operand_s& bound, size_t rule, bool wide = false) {
      return !bound.subscripted && integer_value(bound, rule, wide);
    };
    auto integer_given = [&](const sl_bound_value_s& bound) -> sl_register_operand_s {
      switch (bound.source) {
        case SL_BOUND_LITERAL: return {true, 0, bound.literal};
        case SL_BOUND_LOCAL: return {false, bound.index, 0};
        // (A dword or qword global's, value 3, read as the pool holds it.)
        case SL_BOUND_GLOBAL:
          return {false, bound.index, bound.native == static_cast<uint32_t>(VP_TYPE_INT) ? 2 : 3};
        case SL_BOUND_RESULT:
          if (((hoisted_rules >> bound.index) & 1) != 0) return {false, code.variables + bound.index, 0};
          return {false, bound.index, 1};
        default: return {false, bound.index, 1};
      }
    };
    // An element of a string array of one to three axes by int subscripts
    // or keys (value 13, or 14 a global's): the step, its rule, then a
    // pointer whose slot is its axes' place after the steps and whose value
    // holds the axis count and (from bit 2) which axes are keys. Each axis
    // an int as a call's is given, or a key: a text of the code or a string
    // variable, looked up when the element is read, after the calls before
    // it, as the subscript fetch looks it up.
    // (A local array read where it lies: one of the running call's frame,
    // or one of the body's own, which such code's frame always holds.)
    auto frame_array = [&](const sl_bound_value_s& bound) {
      return in_place || (bound.index >= 0 && bound.index < code.variables && ((code.array_slots >> bound.index) & 1) != 0);
    };
    // A global array, or a local one read where it lies whose slot the
    // frame holds.
    auto array_reached = [&](const sl_bound_value_s& bound) {
      return bound.source == SL_BOUND_GLOBAL ||
             (bound.source == SL_BOUND_LOCAL && frame_array(bound) && bound.index < code.variables &&
              ((code.frame_slots >> bound.index) & 1) != 0);
    };
    std::vector<sl_register_operand_s> placed;
    // (Or of an int, dword or qword array, integers: an element given to a
    // call, read as the call is made.)
    // (Or of a float array, reals: a built-in's argument likewise.)
    auto placed_axes = [&](const sl_bound_operand_s& bound, size_t rule, sl_register_operand_s* pointer,
                           bool integers = false, bool reals = false) {
      if ((reals      ? bound.kind != SL_BOUND_FLOAT || bound.native != static_cast<uint32_t>(VP_TYPE_FLOAT)
           : integers ? bound.kind != SL_BOUND_INTEGER || !sl_machine::integer_local(bound.native)
                      : bound.kind != SL_BOUND_TEXT || bound.native != static_cast<uint32_t>(VP_TYPE_STRING)) ||
          bound.index < 0 ||
          bound.more_subscripts > 2 ||
          !array_reached(bound))
        return false;
      sl_register_operand_s axes[3];
      int64_t keys = 0;
      size_t texts = 0;
      uint32_t taking = 0;  // (the calls whose texts are keys)
      for (int k = 0; k <= bound.more_subscripts; ++k) {
        const sl_bound_value_s& subscript = form->axis_of(bound, k);
        if (subscript.kind == SL_BOUND_INTEGER) {
          if (!integer_value(subscript, rule)) return false;
          axes[k] = integer_given(subscript);
          continue;
        }
        if (subscript.kind != SL_BOUND_TEXT || subscript.index < 0) return false;
        keys |= int64_t(1) << (2 + k);
        if (subscript.source == SL_BOUND_LITERAL) {
          if (size_t(subscript.index) >= form->texts.size()) return false;
          axes[k] = {true, 0, static_cast<int64_t>(code.texts.size() + texts++)};
        } else if (subscript.native == static_cast<uint32_t>(VP_TYPE_STRING) &&
                   (subscript.source == SL_BOUND_GLOBAL ||
                    (subscript.source == SL_BOUND_LOCAL && subscript.index < code.variables &&
                     ((code.text_slots >> subscript.index) & 1) != 0))) {
          axes[k] = {false, subscript.index, subscript.source == SL_BOUND_GLOBAL ? 1 : 0};
        } else if (subscript.source == SL_BOUND_CALL_RESULT && size_t(subscript.index) < rule &&
                   rules[size_t(subscript.index)].action == SL_BOUND_USER_CALL &&
                   !rules[size_t(subscript.index)].builtin) {
          // A string function's text, the call made before and its text
          // taken by nothing else (value 5, by its call slot).
          const int slot = rules[size_t(subscript.index)].call_slot;
          if (slot < 0 || slot >= sl_bound_form_s::MAX_USER_CALLS || ((made_calls >> slot) & 1) == 0 ||
              (((taken_calls | taking) >> slot) & 1) != 0)
            return false;
          taking |= uint32_t(1) << slot;
          axes[k] = {false, slot, 5};
        } else {
          return false;
        }
      }
      for (int k = 0; k <= bound.more_subscripts; ++k) {
        const sl_bound_value_s& subscript = form->axis_of(bound, k);
        if (subscript.kind == SL_BOUND_TEXT && subscript.source == SL_BOUND_LITERAL)
          code.texts.push_back(form->texts[size_t(subscript.index)]);
      }
      taken_calls |= taking;
      *pointer = sl_register_operand_s{true, static_cast<int32_t>(placed.size()), (bound.more_subscripts + 1) | keys};
      placed.insert(placed.end(), axes, axes + bound.more_subscripts + 1);
      return true;
    };
    auto placed_element = [&](const sl_bound_operand_s& bound, size_t rule, int32_t ends) {
      sl_register_operand_s pointer;
      if (!placed_axes(bound, rule, &pointer)) return false;
      step(sl_register_operand_s{false, bound.index, bound.source == SL_BOUND_GLOBAL ? 14 : 13}, rule, ends);
      code.arguments.push_back(pointer);
      return true;
    };
    // (An element that is no one-axis element by an int: value 13's.)
    auto placed_shape = [](const sl_bound_operand_s& bound) {
      return bound.subscripted && (bound.more_subscripts != 0 || bound.subscript.kind != SL_BOUND_INTEGER);
    };
    // A part: a text of the code, a string local of the frame, a string
    // global, or the text of a call made before and not taken yet.
    auto part = [&](const sl_bound_operand_s& bound, size_t rule, int32_t ends) {
      if (bound.kind != SL_BOUND_TEXT || bound.index < 0) return false;
      if (placed_shape(bound)) return placed_element(bound, rule, ends);
      if (bound.subscripted) {
        // An element of a one-axis string array by an int subscript, read
        // where it lies as a call's element argument is (value 10, or 11 a
        // global's; its subscript's operand after the rule's).
        if (bound.more_subscripts != 0 || bound.native != static_cast<uint32_t>(VP_TYPE_STRING) ||
            !array_reached(bound) ||
            !integer_value(bound.subscript, rule))
          return false;
        step(sl_register_operand_s{false, bound.index, bound.source == SL_BOUND_GLOBAL ? 11 : 10}, rule, ends);
        code.arguments.push_back(integer_given(bound.subscript));
        return true;
      }
      if (bound.source == SL_BOUND_CALL_RESULT) {
        if (size_t(bound.index) >= rule || rules[size_t(bound.index)].action != SL_BOUND_USER_CALL) return false;
        const int slot = rules[size_t(bound.index)].call_slot;
        if (slot < 0 || slot >= sl_bound_form_s::MAX_USER_CALLS || ((made_calls >> slot) & 1) == 0 ||
            ((taken_calls >> slot) & 1) != 0)
          return false;
        taken_calls |= uint32_t(1) << slot;
        step(sl_register_operand_s{false, slot, 5}, rule, ends);
        return true;
      }
      if (bound.source == SL_BOUND_LITERAL) {
        if (size_t(bound.index) >= form->texts.size()) return false;
        const std::string& text = form->texts[size_t(bound.index)];
        nul = nul || text.find('\0') != std::string::npos;
        step(sl_register_operand_s{true, 0, static_cast<int64_t>(code.texts.size())}, rule, ends);
        code.texts.push_back(text);
        return true;
      }
      if (bound.native != static_cast<uint32_t>(VP_TYPE_STRING)) return false;
      if (bound.source != SL_BOUND_GLOBAL && !string_local(bound)) return false;
      step(sl_register_operand_s{false, bound.index, bound.source == SL_BOUND_GLOBAL ? 1 : 0}, rule, ends);
      return true;
    };
    int32_t last_join = -1;
    // The joins set aside while another is built (a test's two joins
    // compared, or a join that goes on after another's call: value 15), by
    // slot.
    int32_t parked_joins[SL_JOIN_MOST_PARKED] = {-1, -1, -1, -1};
    auto parked_any = [&]() {
      for (const int32_t each : parked_joins)
        if (each >= 0) return true;
      return false;
    };
    // (Outside a test, a join set aside taken up again into the builder
    // where it goes on or is given to a call (value 15, its rule's value
    // -1), the builder's own set aside first: false when it is none set
    // aside, or no slot is free.)
    auto take_up = [&](int32_t join, size_t rule) {
      int p = 0;
      while (p < SL_JOIN_MOST_PARKED && parked_joins[p] != join) ++p;
      if (test || join < 0 || p == SL_JOIN_MOST_PARKED) return false;
      if (last_join >= 0) {
        int q = 0;
        while (q < SL_JOIN_MOST_PARKED && parked_joins[q] >= 0) ++q;
        if (q == SL_JOIN_MOST_PARKED) return false;
        step(sl_register_operand_s{false, q, 15}, rule, -1);
        parked_joins[q] = last_join;
      }
      code.arguments.push_back(sl_register_operand_s{false, p, 15});
      code.arguments.push_back(sl_register_operand_s{true, static_cast<int32_t>(rule), -1});
      last_join = join;
      parked_joins[p] = -1;
      return true;
    };
    // (The joins set aside that a call's rule i is given, taken up again
    // before its call.)
    auto take_up_given = [&](const sl_bound_rule_s& rule, size_t i) {
      for (int a = 0; a < rule.argument_count; ++a) {
        const sl_bound_operand_s& argument = form->arguments[size_t(rule.first_argument + a)];
        if (argument.kind == SL_BOUND_TEXT && argument.source == SL_BOUND_RESULT && !argument.subscripted &&
            argument.index != last_join)
          take_up(argument.index, i);
      }
    };
    // What follows an int value of rule i in a statement whose value is an
    // int: int arithmetic, other calls and joins, and at the end a call or a
    // store into an int local that cannot fail (the end's own checks below).
    auto value_tail = [&](size_t i) {
      if (test || returns) return false;
      for (size_t j = i + 1; j < count; ++j) {
        const sl_bound_rule_s& after = rules[j];
        const bool fits =
            after.action == SL_BOUND_USER_CALL ||
            (j + 1 < count && after.text && after.kind == SL_BOUND_TEXT && after.action == SL_BOUND_COMPUTE &&
             after.op == sl_op::ADD) ||
            (!after.text && after.kind == SL_BOUND_INTEGER &&
             (after.action == SL_BOUND_COMPUTE ||
              (j + 1 == count && after.action == SL_BOUND_STORE &&
               (after.op == sl_op::ASSIGN || after.op == sl_op::ADD_ASSIGN || after.op == sl_op::SUB_ASSIGN ||
                after.op == sl_op::MUL_ASSIGN || after.op == sl_op::AND_ASSIGN || after.op == sl_op::OR_ASSIGN ||
                after.op == sl_op::XOR_ASSIGN || after.op == sl_op::SHL_ASSIGN ||
                after.op == sl_op::SHR_ASSIGN))));
        if (!fits) return false;
      }
      return true;
    };
    // The call of rule i, its arguments' operands after it.
    auto call_of = [&](size_t i) {
      bool consumed = false;
      bool handed_text = false;  // (a string function's text among its arguments)
      const sl_bound_rule_s& rule = rules[i];
      const vp_entry_s* entry = object.globals->get_record(static_cast<int>(rule.code));
      // (A void or int function's call alone in its statement, after the
      // joins it is given: its value the statement's.)
      // (An int function's value may go on through int arithmetic into an
      // int local, "k = k + give(i, s + t)", or a compound store that cannot
      // fail, "k += give(i, s + t)"; other calls and joins may come between,
      // "k = k + size(n) + weigh(tag(i), 1)", each step taking what it can.)
      const bool value_call = !test && !returns && entry != nullptr &&
                              (entry->native_type == static_cast<uint32_t>(VP_TYPE_VOID)
                                   ? i + 1 == count
                                   : entry->native_type == static_cast<uint32_t>(VP_TYPE_INT) && value_tail(i));
      // (Else an int function's call in any statement, a test's among
      // them: its value an int of the rule for the int steps after it,
      // "s += FormatString(\"%d\", 1 + pick(99))", "t = tag(depth(n) - 1)".)
      const bool int_call =
          !value_call && entry != nullptr && entry->native_type == static_cast<uint32_t>(VP_TYPE_INT);
      // (And a float function's call whose value a built-in of the join is
      // given, "FormatString(\"%.2f\", area(w, h))": nothing else takes it.)
      const bool float_call = entry != nullptr && entry->native_type == static_cast<uint32_t>(VP_TYPE_FLOAT);
      if (rule.builtin || entry == nullptr || (entry->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION ||
          entry->value.function.first_statement < 0 ||
          (entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING) && !int_call && !value_call && !float_call) ||
          rule.argument_count > sl_machine::MOST_REGISTERS || rule.call_slot < 0 ||
          rule.call_slot >= sl_bound_form_s::MAX_USER_CALLS || ((made_calls >> rule.call_slot) & 1) != 0)
        return false;
      // (A join given to it that was set aside, the arguments' joins all
      // made before their calls: "echo(s + \"-\" + echo(t + s)) + wrap(t +
      // \"\", n)", taken up again first.)
      take_up_given(rule, i);
      sl_register_instruction_s made;
      made.op = SL_REGISTER_USER_CALL;
      made.statement = statement;
      made.function = static_cast<int32_t>(rule.code);
      made.form = form;
      made.site = static_cast<int32_t>(i);
      step(sl_register_operand_s{false, static_cast<int32_t>(code.join_calls.size() + calls.size()), 4}, i, -1);
      made.first_argument = static_cast<int32_t>(code.arguments.size());
      made.argument_count = rule.argument_count;
      for (int a = 0; a < rule.argument_count; ++a) {
        const sl_bound_operand_s& argument = form->arguments[size_t(rule.first_argument + a)];
        sl_register_operand_s given;
        if (argument.source != SL_BOUND_LITERAL && argument.index < 0) return false;
        if (argument.kind == SL_BOUND_FLOAT && argument.source != SL_BOUND_CALL_RESULT) {
          // A float, as a built-in of the join is given one: a literal's
          // bits, such arithmetic's value in its rule's register, or a
          // float variable read as the call is made (value 1 a global's),
          // passed by its bits; an element of a float array (by ints or
          // keys, "show(fl[w])") read where it lies as its call is made,
          // by its pointer to its axes, one the code cannot read there the
          // list's from the call's rule.
          if (a >= 32) return false;
          if (argument.subscripted) {
            if (argument.source == SL_BOUND_CALL_RESULT || !placed_axes(argument, i, &given, false, true))
              return false;
          } else if (argument.source == SL_BOUND_LITERAL) {
            int64_t bits = 0;
            std::memcpy(&bits, &argument.real, sizeof bits);
            given = {true, 0, bits};
          } else if (argument.source == SL_BOUND_RESULT) {
            if (size_t(argument.index) >= i || ((real_worked >> argument.index) & 1) == 0) return false;
            given = {false, code.variables + argument.index, 0};
          } else if (argument.native == static_cast<uint32_t>(VP_TYPE_FLOAT) &&
                     (argument.source == SL_BOUND_GLOBAL ||
                      (argument.source == SL_BOUND_LOCAL && argument.index < code.variables &&
                       ((code.frame_slots >> argument.index) & 1) != 0))) {
            given = {false, argument.index, argument.source == SL_BOUND_GLOBAL ? 1 : 0};
          } else {
            return false;
          }
          made.real_arguments |= uint32_t(1) << a;
          code.arguments.push_back(given);
          continue;
        }
        if (placed_shape(argument) && argument.kind != SL_BOUND_INTEGER) {
          // An element of two or three axes, or by a key: its pointer to
          // its axes, its text passed where it lies.
          if (!placed_axes(argument, i, &given)) return false;
          code.arguments.push_back(given);
          continue;
        }
        if (argument.subscripted && argument.kind == SL_BOUND_INTEGER) {
          // An element of a one-axis int global array by an int of the
          // registers or a literal, given to the statement's first call
          // ("walk(left[node], code + \"0\")"): before it no user function
          // is called (a built-in of the join's only reads or makes texts), so it
          // is read by an instruction of its own before the join
          // into a register past the rules', its check handing the
          // statement over at its start (nothing done yet).
          // (So is one of an int array of two or three axes, or of one of
          // the frame's, "mark(rolls[p][b])", read as the number path
          // reads it: its subscripts after the join's arguments.)
          // (Any other, given to a later call, "f(b) + f(rolls[p][b])", or
          // by a key or a global's value, is read where it lies as its call
          // is made, after the calls before it, by its pointer to its axes:
          // one the code cannot read there is the list's from the call's
          // rule.)
          const bool frame = code.in_frame(argument);
          const int32_t into = code.variables + static_cast<int32_t>(count + hoisted_reads.size());
          bool early = (made_calls & ~(builtin_slots | integer_builtins)) == 0 &&
                       (argument.source == SL_BOUND_GLOBAL || frame) && argument.more_subscripts <= 2 &&
                       sl_machine::integer_local(argument.native) && into < MOST_REGISTERS;
          sl_register_operand_s axes[3];
          for (int k = 0; early && k <= argument.more_subscripts; ++k) {
            const sl_bound_value_s& at = form->axis_of(argument, k);
            early = at.kind == SL_BOUND_INTEGER &&
                    (at.source == SL_BOUND_LITERAL || at.source == SL_BOUND_LOCAL ||
                     (at.source == SL_BOUND_RESULT && ((hoisted_rules >> at.index) & 1) != 0)) &&
                    integer_value(at, i);
            if (early) axes[k] = integer_given(at);
          }
          if (!early) {
            if (!placed_axes(argument, i, &given, true)) return false;
            code.arguments.push_back(given);
            continue;
          }
          sl_register_instruction_s read;
          read.op = argument.more_subscripts == 0 ? SL_REGISTER_LOAD_ELEMENT : SL_REGISTER_LOAD_ELEMENTS;
          read.statement = statement;
          read.function = argument.index;
          read.code = argument.native;
          read.prefix = frame;
          read.right = axes[0];
          read.result = into;
          if (argument.more_subscripts > 0) {
            read.argument_count = argument.more_subscripts + 1;
            hoisted_axes.emplace_back(hoisted.size(), std::vector<sl_register_operand_s>(axes, axes + read.argument_count));
          }
          hoisted_reads.push_back(hoisted.size());
          hoisted.push_back(read);
          code.arguments.push_back(sl_register_operand_s{false, into, 0});
          continue;
        }
        if (argument.subscripted) {
          // An element of a one-axis string array, a global's or (in code
          // entered in a running call) one of its frame, by an int
          // subscript: its text passed where it lies.
          if (argument.kind != SL_BOUND_TEXT || argument.more_subscripts != 0 ||
              argument.native != static_cast<uint32_t>(VP_TYPE_STRING) ||
              !array_reached(argument) ||
              !integer_value(argument.subscript, i))
            return false;
          code.arguments.push_back(integer_given(argument.subscript));
          continue;
        }
        if (argument.source == SL_BOUND_CALL_RESULT && argument.index >= 0 &&
            ((integer_rules >> argument.index) & 1) != 0) {
          // An int call's value ("put(weigh(tag(i), 3), s)"), an int as an
          // int step's.
          if (!integer_operand(argument, i)) return false;
          given = integer_given(argument);
        } else if (argument.source == SL_BOUND_CALL_RESULT) {
          // A built-in's text made before it ("ping(GetStringSegment(s, 0, 4),
          // n - 1)"), passed where the working pool holds it (its value is
          // a text; another is the list's when it is made); or a string
          // function's text made before it ("weigh(tag(i), 0)", value 5),
          // passed where its call left it: beside the builder as its code
          // handed it back, or in the working pool.
          if (argument.subscripted || argument.index < 0 || size_t(argument.index) >= i) return false;
          const sl_bound_rule_s& giving = rules[size_t(argument.index)];
          const int slot = giving.call_slot;
          if (slot < 0 || slot >= sl_bound_form_s::MAX_USER_CALLS || ((taken_calls >> slot) & 1) != 0) return false;
          if (giving.builtin) {
            if (((builtin_slots >> slot) & 1) == 0) return false;
            given = {false, slot, 8};
            builtin_after_call = builtin_after_call || !calls.empty();
          } else {
            if (giving.action != SL_BOUND_USER_CALL || ((made_calls >> slot) & 1) == 0 ||
                ((builtin_slots >> slot) & 1) != 0)
              return false;
            given = {false, slot, 5};
            handed_text = true;
          }
          taken_calls |= uint32_t(1) << slot;
        } else if (argument.kind == SL_BOUND_INTEGER) {
          // (A dword or qword variable too, given to a parameter of its own
          // type, which binding takes its value into as it is.)
          const vp_function_value_s& shape = entry->value.function;
          const vp_term_s* const prototype =
              shape.term_count > a ? object.globals->get_term_list(shape.term_offset) : nullptr;
          const bool own_type = prototype != nullptr && static_cast<uint32_t>(prototype[a].type) == argument.native;
          if (!integer_operand(argument, i, own_type)) return false;
          given = integer_given(argument);
        } else if (argument.kind == SL_BOUND_TEXT && argument.source == SL_BOUND_RESULT) {
          // The join just made ("pong(s + \"+\", n - 1)"), passed from the
          // builder where it lies (one holding a NUL is the list's); the
          // next join starts a builder's text of its own.
          if (argument.index != last_join || last_join < 0 || nul) return false;
          given = {false, 0, 7};
          consumed = true;
        } else if (argument.kind != SL_BOUND_TEXT ||
                   (argument.source == SL_BOUND_LITERAL
                        ? argument.index < 0 || size_t(argument.index) >= form->texts.size()
                        : argument.native != static_cast<uint32_t>(VP_TYPE_STRING) ||
                              (argument.source != SL_BOUND_GLOBAL && !string_local(argument)))) {
          return false;
        } else if (argument.source == SL_BOUND_LITERAL) {
          // (Its value 1: the literal holds a NUL, before which it is read.)
          given.value = form->texts[size_t(argument.index)].find('\0') != std::string::npos;
        }
        code.arguments.push_back(given);
      }
      // (A statement of such calls only where one is given a join or a
      // string function's text: one whose calls are given neither is the
      // call rules' own instructions', or its form's.)
      made_calls |= uint32_t(1) << rule.call_slot;
      if (int_call || value_call) {
        made.number_call = sl_register_instruction_s::NUMBER_INT;
        integer_rules |= uint64_t(1) << i;
        taken_calls |= uint32_t(1) << rule.call_slot;
        if (value_call) {
          value_ends = true;
          value_calls |= uint64_t(1) << i;
          value_given = value_given || consumed || handed_text;
        }
      } else if (float_call) {
        made.number_call = sl_register_instruction_s::NUMBER_FLOAT;
        float_calls |= uint64_t(1) << i;
        taken_calls |= uint32_t(1) << rule.call_slot;
      }
      calls.push_back(made);
      if (consumed) last_join = -1, join_given = true;
      return true;
    };
    // A float operand of such arithmetic (rule) or a built-in's float
    // argument: a literal, a float variable (a global, or a local the frame
    // holds) read into a register before the join behind its check, or
    // such a rule's value.
    auto real_operand = [&](const sl_bound_operand_s& bound, size_t rule, sl_register_operand_s* out) {
      if (bound.subscripted) {
        // (An element of a float array, global or the frame's, by ints no
        // call can change, read likewise: "seen[i % 8] * 2.0".)
        const int32_t into = code.variables + static_cast<int32_t>(count + hoisted_reads.size());
        if (bound.kind != SL_BOUND_FLOAT || bound.native != static_cast<uint32_t>(VP_TYPE_FLOAT) || bound.index < 0 ||
            bound.more_subscripts > 2 || (bound.source != SL_BOUND_GLOBAL && !code.in_frame(bound)) ||
            into >= MOST_REGISTERS)
          return false;
        std::vector<sl_register_operand_s> axes;
        for (int k = 0; k <= bound.more_subscripts; ++k) {
          const sl_bound_value_s& at = form->axis_of(bound, k);
          if (at.kind != SL_BOUND_INTEGER ||
              (at.source != SL_BOUND_LITERAL && at.source != SL_BOUND_LOCAL &&
               !(at.source == SL_BOUND_RESULT && ((hoisted_rules >> at.index) & 1) != 0)) ||
              !integer_value(at, rule))
            return false;
          axes.push_back(integer_given(at));
        }
        sl_register_instruction_s read;
        read.op = SL_REGISTER_LOAD_ELEMENTS;
        read.unary = true;
        read.statement = statement;
        read.function = bound.index;
        read.code = bound.native;
        read.prefix = bound.source != SL_BOUND_GLOBAL;
        read.result = into;
        read.argument_count = bound.more_subscripts + 1;
        hoisted_axes.emplace_back(hoisted.size(), std::move(axes));
        hoisted_reads.push_back(hoisted.size());
        hoisted.push_back(read);
        *out = {false, into, 0};
        return true;
      }
      if (bound.source == SL_BOUND_LITERAL) {
        const double value =
            bound.kind == SL_BOUND_FLOAT ? bound.real : static_cast<double>(static_cast<uint64_t>(bound.literal));
        int64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        *out = {true, 0, bits};
        return bound.kind == SL_BOUND_FLOAT || bound.kind == SL_BOUND_INTEGER;
      }
      if (bound.kind != SL_BOUND_FLOAT) return false;
      if (bound.source == SL_BOUND_RESULT) {
        *out = {false, code.variables + bound.index, 0};
        return bound.index >= 0 && size_t(bound.index) < rule && ((real_worked >> bound.index) & 1) != 0;
      }
      const int32_t into = code.variables + static_cast<int32_t>(count + hoisted_reads.size());
      const bool frame = bound.source == SL_BOUND_LOCAL && bound.index >= 0 && bound.index < code.variables &&
                         ((code.frame_slots >> bound.index) & 1) != 0;
      if ((!frame && bound.source != SL_BOUND_GLOBAL) || bound.index < 0 ||
          bound.native != static_cast<uint32_t>(VP_TYPE_FLOAT) || into >= MOST_REGISTERS)
        return false;
      sl_register_instruction_s read;
      read.op = SL_REGISTER_LOAD_FLOAT;
      read.statement = statement;
      read.function = bound.index;
      read.code = bound.native;
      read.prefix = frame;
      read.result = into;
      hoisted_reads.push_back(hoisted.size());
      hoisted.push_back(read);
      *out = {false, into, 0};
      return true;
    };
    auto real_rule = [&](const sl_bound_rule_s& rule, size_t i) {
      if (made_calls != 0 || i + 1 == count || code.variables + static_cast<int32_t>(i) >= MOST_REGISTERS) return false;
      sl_register_instruction_s worked;
      worked.statement = statement;
      worked.result = code.variables + static_cast<int32_t>(i);
      worked.code = rule.op;
      worked.left = {true, 0, 0};  // (a missing left side read as 0, as the number path reads it)
      if ((rule.has_left && !real_operand(rule.left, i, &worked.left)) || !real_operand(rule.right, i, &worked.right))
        return false;
      double divisor = 0.0;
      std::memcpy(&divisor, &worked.right.value, sizeof divisor);
      switch (rule.op) {
        case sl_op::ADD: worked.op = SL_REGISTER_FADD; break;
        case sl_op::SUB: worked.op = SL_REGISTER_FSUB; break;
        case sl_op::MUL: worked.op = SL_REGISTER_FMUL; break;
        case sl_op::DIV:
          if (!worked.right.immediate || divisor == 0.0) return false;
          worked.op = SL_REGISTER_FCOMPUTE;
          break;
        default: return false;
      }
      hoisted.push_back(worked);
      real_worked |= uint64_t(1) << i;
      return true;
    };
    // A built-in's call of rule i whose text a user call is given (one that
    // sets its text last and runs no script code), its
    // arguments' operands after it: an int as a call's, a text literal, or
    // a string local of the frame or a string global.
    // (Or one that only reads its texts and gives an int, value 17, its
    // value an int of the rule for the int steps after it:
    // "GetStringSegment(t, GetStringLength(t) - 1 - i, 1)".)
    auto builtin_of = [&](size_t i) {
      const sl_bound_rule_s& rule = rules[i];
      const bool integer = !sets_text_last(rule.code);
      if ((integer && !reads_texts_only(rule.code)) || rule.argument_count > sl_machine::MOST_REGISTERS ||
          rule.call_slot < 0 || rule.call_slot >= sl_bound_form_s::MAX_USER_CALLS ||
          ((made_calls >> rule.call_slot) & 1) != 0)
        return false;
      // (A join given to it that was set aside, "MakeUpperCase(tag(i) +
      // \"q\") + MakeLowerCase(tag(j) + \"Q\")", taken up again first, as a
      // user call's is.)
      take_up_given(rule, i);
      step(sl_register_operand_s{false, static_cast<int32_t>(i), integer ? 17 : reads_texts_only(rule.code) ? 9 : 8},
           i, -1);
      // (Its rule's step, marked when a call's text is among its arguments.)
      const size_t rule_step = code.arguments.size() - 1;
      bool handed_text = false;  // (a string function's text among them)
      bool joined = false;       // (the join just made among them)
      for (int a = 0; a < rule.argument_count; ++a) {
        const sl_bound_operand_s& argument = form->arguments[size_t(rule.first_argument + a)];
        if (argument.subscripted) {
          // An element, its subscripts worked out before the call (a call's
          // value among them, "FormatString(\"%d\", cells[pick(n)])"), read
          // where it lies when the built-in is called: a string array's of
          // one to three axes by ints or keys as a placed part's, an int
          // array's likewise.
          sl_register_operand_s pointer;
          if (argument.kind == SL_BOUND_TEXT) {
            if (!placed_axes(argument, i, &pointer)) return false;
            code.arguments.push_back(pointer);
            continue;
          }
          // (Or a float array's, read as its float: one of more axes or by
          // keys as a placed part's, by its pointer to its axes.)
          const bool real = argument.kind == SL_BOUND_FLOAT && argument.native == static_cast<uint32_t>(VP_TYPE_FLOAT);
          // (So is an int, dword or qword array's, its int as the pool
          // reads it: "FormatString(\"%d\", units[region][product])".)
          if ((real || argument.kind == SL_BOUND_INTEGER) && placed_shape(argument)) {
            if (!placed_axes(argument, i, &pointer, !real, real)) return false;
            code.arguments.push_back(pointer);
            continue;
          }
          if (((argument.kind != SL_BOUND_INTEGER || argument.native != static_cast<uint32_t>(VP_TYPE_INT)) && !real) ||
              argument.more_subscripts != 0 || argument.index < 0 || argument.subscript.kind != SL_BOUND_INTEGER ||
              !array_reached(argument) ||
              !integer_value(argument.subscript, i))
            return false;
          code.arguments.push_back(integer_given(argument.subscript));
          continue;
        }
        // (A call's value is bound of no kind of its own: an int one, a
        // built-in's or a test's int function's, is the int steps', a
        // text-setting built-in's or a string function's the text below.)
        const sl_bound_rule_s* const giving =
            argument.source == SL_BOUND_CALL_RESULT && argument.index >= 0 && size_t(argument.index) < i
                ? &rules[size_t(argument.index)]
                : nullptr;
        const int given = giving != nullptr ? giving->call_slot : -1;
        // (Such a built-in's step is of value 7, its own value on its
        // rule's, which no call's step reads otherwise.)
        auto step_given = [&] {
          if (code.arguments[rule_step - 1].value != 7) {
            code.arguments[rule_step].value = code.arguments[rule_step - 1].value;
            code.arguments[rule_step - 1].value = 7;
          }
        };
        if (given >= 0 && given < sl_bound_form_s::MAX_USER_CALLS && ((float_calls >> argument.index) & 1) != 0) {
          // A float function's value, given as its result block holds it
          // (value 18).
          step_given();
          code.arguments.push_back(sl_register_operand_s{false, given, 18});
          continue;
        }
        if (given >= 0 && given < sl_bound_form_s::MAX_USER_CALLS && ((integer_rules >> argument.index) & 1) == 0) {
          // Another such built-in's text made before it
          // ("MakeUpperCase(GetStringSegment(t, i, 1))"), given where the
          // working pool holds it, as a user call is given it (value 8).
          // (Or a string function's text, "GetStringLength(wrap(s))", value
          // 5, as a user call is given it.)
          if (((taken_calls >> given) & 1) != 0 ||
              (giving->builtin ? ((builtin_slots >> given) & 1) == 0
                               : giving->action != SL_BOUND_USER_CALL || ((made_calls >> given) & 1) == 0 ||
                                     ((builtin_slots >> given) & 1) != 0))
            return false;
          taken_calls |= uint32_t(1) << given;
          step_given();
          code.arguments.push_back(sl_register_operand_s{false, given, giving->builtin ? 8 : 5});
          handed_text = handed_text || !giving->builtin;
          continue;
        }
        if (argument.kind == SL_BOUND_TEXT && argument.source == SL_BOUND_RESULT) {
          // The join just made ("TrimString(tag(i) + \"  \")"), read from
          // the builder as a user call is given it (value 7), and spent by
          // the call. (One holding a NUL is the list's.)
          if (argument.index != last_join || last_join < 0 || nul || joined) return false;
          step_given();
          code.arguments.push_back(sl_register_operand_s{false, 0, 7});
          joined = true;
          continue;
        }
        if (argument.kind == SL_BOUND_FLOAT && argument.source != SL_BOUND_CALL_RESULT) {
          // A float: a literal's bits, a float variable read as the call is
          // made (its place, value 1 a global's), or such arithmetic's value
          // in its rule's register.
          sl_register_operand_s real;
          if (argument.source == SL_BOUND_LITERAL || argument.source == SL_BOUND_RESULT) {
            if (!real_operand(argument, i, &real)) return false;
          } else if (argument.native == static_cast<uint32_t>(VP_TYPE_FLOAT) && argument.index >= 0 &&
                     (argument.source == SL_BOUND_GLOBAL ||
                      (argument.source == SL_BOUND_LOCAL && argument.index < code.variables &&
                       ((code.frame_slots >> argument.index) & 1) != 0))) {
            real = {false, argument.index, argument.source == SL_BOUND_GLOBAL ? 1 : 0};
          } else {
            return false;
          }
          code.arguments.push_back(real);
        } else if (argument.kind == SL_BOUND_INTEGER) {
          if (!integer_operand(argument, i, true)) return false;
          code.arguments.push_back(integer_given(argument));
        } else if (argument.kind == SL_BOUND_ARRAY) {
          // A whole array, global or of the frame ("ArrayGetKeyName(stock,
          // j)"), passed as the variable as the call rule passes it.
          if (argument.index < 0 || (argument.source != SL_BOUND_GLOBAL && !code.in_frame(argument))) return false;
          code.arguments.push_back(sl_register_operand_s{false, argument.index, argument.source == SL_BOUND_GLOBAL});
        } else if (argument.kind != SL_BOUND_TEXT || argument.index < 0) {
          return false;
        } else if (argument.source == SL_BOUND_LITERAL) {
          if (size_t(argument.index) >= form->texts.size()) return false;
          code.arguments.push_back(sl_register_operand_s{true, 0, 0});
        } else if (argument.native == static_cast<uint32_t>(VP_TYPE_STRING) &&
                   (argument.source == SL_BOUND_GLOBAL || string_local(argument))) {
          code.arguments.push_back(sl_register_operand_s{false, argument.index, argument.source == SL_BOUND_GLOBAL});
        } else {
          return false;
        }
      }
      made_calls |= uint32_t(1) << rule.call_slot;
      if (joined) last_join = -1, join_given = true;
      if (integer) {
        integer_builtins |= uint32_t(1) << rule.call_slot;
        taken_calls |= uint32_t(1) << rule.call_slot;
        integer_rules |= uint64_t(1) << i;
        // (Given a string function's text or the join just made in a
        // statement whose value is an int, "total +=
        // GetStringLength(spaces(n))": that value the statement's, as a
        // value call's.)
        if ((handed_text || joined) && value_tail(i)) value_ends = value_given = true;
      } else {
        builtin_slots |= uint32_t(1) << rule.call_slot;
      }
      return true;
    };
    // A compared side: a part's operand (a text literal, read whole as the
    // comparison reads it, a string variable, an element, a call's text)
    // with a filler after it, or an element with its subscript; or the
    // join just made (value 7), which the comparison spends.
    auto compared = [&](const sl_bound_operand_s& bound, size_t rule) {
      if (bound.kind != SL_BOUND_TEXT) return false;
      if (!bound.subscripted && bound.source == SL_BOUND_RESULT) {
        // (Or a join set aside before, value 16 by its slot.)
        if (last_join >= 0 && bound.index == last_join) {
          code.arguments.push_back(sl_register_operand_s{false, 0, 7});
          last_join = -1;
        } else {
          int p = 0;
          while (p < SL_JOIN_MOST_PARKED && (parked_joins[p] < 0 || parked_joins[p] != bound.index)) ++p;
          if (p == SL_JOIN_MOST_PARKED) return false;
          code.arguments.push_back(sl_register_operand_s{false, p, 16});
          parked_joins[p] = -1;
        }
        code.arguments.push_back(sl_register_operand_s{true, 0, 0});
        return true;
      }
      const size_t at = code.arguments.size();
      const bool held_nul = nul;
      if (!part(bound, rule, -1)) return false;
      nul = held_nul;
      code.arguments.erase(code.arguments.begin() + static_cast<std::ptrdiff_t>(at) + 1);
      if (code.arguments.size() == at + 1) code.arguments.push_back(sl_register_operand_s{true, 0, 0});
      return true;
    };
    size_t i = 0;
    for (; i < count; ++i) {
      const sl_bound_rule_s& rule = rules[i];
      if (rule.action == SL_BOUND_USER_CALL && rule.builtin) {
        if (!builtin_of(i)) return undo();
        continue;
      }
      if (!rule.text && rule.kind == SL_BOUND_FLOAT && rule.action == SL_BOUND_COMPUTE) {
        if (!real_rule(rule, i)) return undo();
        continue;
      }
      if (rule.action == SL_BOUND_USER_CALL) {
        if (!call_of(i)) return undo();
        continue;
      }
      if (!rule.text && rule.kind == SL_BOUND_INTEGER && rule.action == SL_BOUND_COMPUTE) {
        // Int arithmetic (a call's argument, "n - 1"), worked out in rule
        // order as a step of its own, its operands read when it runs.
        int64_t probe = 0;
        int error = 0;
        // (An element of an int, dword or qword array among its operands,
        // "worth[name] + q * cents_of(t)", is read where it lies when the
        // step runs, after the calls before it, by its pointer to its axes.)
        sl_register_operand_s pointers[2];
        const auto element_operand = [&](const sl_bound_operand_s& bound, sl_register_operand_s* pointer) {
          return bound.subscripted && bound.source != SL_BOUND_CALL_RESULT && placed_axes(bound, i, pointer, true);
        };
        const auto operand_of = [&](const sl_bound_operand_s& bound, sl_register_operand_s* pointer) {
          return bound.subscripted ? element_operand(bound, pointer) : integer_operand(bound, i, true);
        };
        const uint32_t taken_before = taken_calls;
        if (!operand_of(rule.right, &pointers[0]) || (rule.has_left && !operand_of(rule.left, &pointers[1])) ||
            (rule.op != sl_op::NOT && rule.op != sl_op::COMPLEMENT &&
             !script_evaluate::integer_operation(rule.op, 1, 1, rule.logical_shift, &probe, &error)))
          return undo();
        // (An element keyed by a string function's text, "total + weights[
        // key_of(i)]", in a statement whose value is an int: that value the
        // statement's, as a value call's.)
        if (taken_calls != taken_before && value_tail(i)) value_ends = value_given = true;
        const bool elements = rule.right.subscripted || (rule.has_left && rule.left.subscripted);
        // (One over literals, the registers' int locals and such rules
        // before it alone, which no call can change, that cannot fail (a
        // division or remainder by a literal other than 0 alone): an
        // instruction before the join. The last rule stays a step, its value
        // a test's or the statement's.)
        const auto fixed = [&](const sl_bound_value_s& bound) {
          return bound.source == SL_BOUND_LITERAL || bound.source == SL_BOUND_LOCAL ||
                 (bound.source == SL_BOUND_RESULT && ((hoisted_rules >> bound.index) & 1) != 0);
        };
        const bool unary = rule.op == sl_op::NOT || rule.op == sl_op::COMPLEMENT;
        if (!elements && fixed(rule.right) && (!rule.has_left || unary || fixed(rule.left)) &&
            (unary || never_fails(rule.op, integer_given(rule.right))) &&
            i + 1 != count && code.variables + static_cast<int32_t>(i) < MOST_REGISTERS) {
          sl_register_instruction_s worked;
          worked.op = unary ? uint8_t(SL_REGISTER_COMPUTE) : register_op_of(rule.op);
          worked.code = rule.op;
          worked.unary = unary;
          worked.logical_shift = rule.logical_shift;
          worked.statement = statement;
          worked.result = code.variables + static_cast<int32_t>(i);
          worked.right = integer_given(rule.right);
          if (rule.has_left && !unary) worked.left = integer_given(rule.left);
          hoisted.push_back(worked);
          hoisted_rules |= uint64_t(1) << i;
          integer_rules |= uint64_t(1) << i;
          continue;
        }
        code.arguments.push_back(sl_register_operand_s{false, static_cast<int32_t>(i), 6});
        code.arguments.push_back(sl_register_operand_s{true, static_cast<int32_t>(i), 0});
        code.arguments.push_back(rule.right.subscripted ? pointers[0] : integer_given(rule.right));
        code.arguments.push_back(!rule.has_left         ? sl_register_operand_s{true, 0, 0}
                                 : rule.left.subscripted ? pointers[1]
                                                         : integer_given(rule.left));
        integer_rules |= uint64_t(1) << i;
        continue;
      }
      if (test && rule.text && rule.kind == SL_BOUND_INTEGER && rule.action == SL_BOUND_COMPUTE && rule.has_left &&
          sl_op::is_comparison(rule.op)) {
        // Two texts compared (value 12), each side's operand and what it
        // takes after it (an element's subscript): its value an int of the
        // rule, as an int step's.
        code.arguments.push_back(sl_register_operand_s{false, static_cast<int32_t>(i), 12});
        code.arguments.push_back(sl_register_operand_s{true, static_cast<int32_t>(i), 0});
        if (!compared(rule.left, i) || !compared(rule.right, i)) return undo();
        integer_rules |= uint64_t(1) << i;
        continue;
      }
      if (!(rule.text && rule.kind == SL_BOUND_TEXT && rule.action == SL_BOUND_COMPUTE && rule.op == sl_op::ADD &&
            rule.has_left))
        break;
      const int32_t ends = static_cast<int32_t>(i);
      // A test's second join while the first waits for their comparison
      // ("f(a) + \"x\" == g(b) + \"y\""): the first set aside (value 15).
      // (Or any statement's second join started while the first is built,
      // "echo(s + \"-\" + echo(t + s))": the first set aside too, and taken
      // up again, below, where it goes on.)
      if (last_join >= 0 &&
          (rule.left.subscripted || rule.left.source != SL_BOUND_RESULT || rule.left.index != last_join)) {
        int p = 0;
        while (p < SL_JOIN_MOST_PARKED && parked_joins[p] >= 0) ++p;
        if (p == SL_JOIN_MOST_PARKED) return undo();
        step(sl_register_operand_s{false, p, 15}, i, -1);
        parked_joins[p] = last_join;
        last_join = -1;
      }
      // (A join set aside going on: taken up again.)
      if (!test && last_join < 0 && !rule.left.subscripted && rule.left.source == SL_BOUND_RESULT)
        take_up(rule.left.index, i);
      const bool made = last_join < 0 ? part(rule.left, i, -1) && part(rule.right, i, ends)
                                      : !rule.left.subscripted && rule.left.source == SL_BOUND_RESULT &&
                                            rule.left.index == last_join && part(rule.right, i, ends);
      if (!made) return undo();
      last_join = ends;
    }
    // A string function's return of one call's text alone
    // ("return deep(s, n - 1);"): the text is that call's.
    // (Or of the last of calls given one another's texts, "return
    // wrap(pad(s, n));", every other call's text taken by a call.)
    const auto last_call_alone = [&]() {
      const int slot = rules.back().call_slot;
      return calls.size() == 1 ? (taken_calls & ~builtin_slots) == 0
                               : slot >= 0 && slot < sl_bound_form_s::MAX_USER_CALLS && builtin_slots == 0 &&
                                     (made_calls & ~taken_calls) == uint32_t(1) << slot;
    };
    if (returns && i == count && last_join < 0 && rules.back().action == SL_BOUND_USER_CALL &&
        !rules.back().builtin && last_call_alone())
      step(sl_register_operand_s{false, rules.back().call_slot, 5}, count - 1, -1),
          taken_calls = made_calls;
    // (Or the built-in's text returned after the calls giving it their
    // values: the one call whose text nothing took.)
    if (returned_text) {
      const int slot = rules.back().call_slot;
      if (i != count || last_join >= 0 || rules.back().action != SL_BOUND_USER_CALL || !rules.back().builtin ||
          slot < 0 || slot >= sl_bound_form_s::MAX_USER_CALLS || (made_calls & ~taken_calls) != uint32_t(1) << slot)
        return undo();
      step(sl_register_operand_s{false, slot, 5}, count - 1, -1);
      taken_calls = made_calls;
    }
    // The calls whose texts are keys of an element of the last rule (its
    // target, or the one text it stores), which that element takes below.
    const auto key_calls_of = [&](const sl_bound_operand_s& bound) {
      uint32_t slots = 0;
      for (int k = 0; bound.subscripted && k <= bound.more_subscripts; ++k) {
        const sl_bound_value_s& key = form->axis_of(bound, k);
        if (key.kind != SL_BOUND_TEXT || key.source != SL_BOUND_CALL_RESULT || key.index < 0 ||
            size_t(key.index) >= count || rules[size_t(key.index)].action != SL_BOUND_USER_CALL)
          continue;
        const int slot = rules[size_t(key.index)].call_slot;
        if (slot >= 0 && slot < sl_bound_form_s::MAX_USER_CALLS) slots |= uint32_t(1) << slot;
      }
      return slots & made_calls & ~taken_calls;
    };
    const uint32_t target_keys =
        test || returns || !rules.back().has_left ? 0 : key_calls_of(rules.back().left);
    // One call's text alone appended ("s += f(x);", "r +=
    // GetStringSegment(s, i, 1);"): the call's text the part joined onto
    // the variable.
    bool lone_append = false;
    // (The one call whose text no other call was given: a built-in's
    // given to another, "r += MakeUpperCase(GetStringSegment(s, i, 1));".)
    const uint32_t untaken = made_calls & ~taken_calls & ~target_keys;
    // (Or stored, the last of calls given one another's texts:
    // "s = wrap(pad(name, 8));", its text the join's whole builder.)
    // (Or the one call's stored, given a join: "r = same(\"odd\" +
    // FormatString(\"%d\", k), i);", which no call rule's own instruction
    // makes.)
    const bool given_on = (join_given || (calls.size() > 1 && builtin_slots == 0)) && rules.back().op == sl_op::ASSIGN;
    // (Or appended, or a built-in's stored, the calls before it all taken
    // by its arguments, as numbers or texts: "w += FormatString(\"%c\",
    // 'a' + pick(6) + pick(6) * 3);", "s += wrap(pad(s), pick(5));", the
    // calls' order the rules'.)
    if (!returns && !test && i + 1 == count && last_join < 0 && untaken != 0 && (untaken & (untaken - 1)) == 0 &&
        (calls.size() == 1 || builtin_slots == (made_calls & ~integer_builtins) || given_on || stored_text ||
         (untaken & builtin_slots & ~integer_builtins) != 0 || rules.back().op == sl_op::ADD_ASSIGN)) {
      const sl_bound_rule_s& store = rules.back();
      const sl_bound_operand_s& from = store.right;
      if (store.action == SL_BOUND_STORE && (store.op == sl_op::ADD_ASSIGN || given_on || stored_text) && store.text &&
          !from.subscripted &&
          from.source == SL_BOUND_CALL_RESULT && from.index >= 0 && size_t(from.index) < i &&
          rules[size_t(from.index)].action == SL_BOUND_USER_CALL) {
        const int slot = rules[size_t(from.index)].call_slot;
        if (slot >= 0 && slot < sl_bound_form_s::MAX_USER_CALLS && ((made_calls >> slot) & 1) != 0 &&
            ((taken_calls >> slot) & 1) == 0) {
          step(sl_register_operand_s{false, slot, 5}, size_t(from.index), -1);
          taken_calls |= uint32_t(1) << slot;
          lone_append = true;
        }
      }
    }
    // One element's text alone stored or appended, its subscripts worked
    // out of calls' values ("name = firsts[next_rand(8)];", "name +=
    // firsts[next_rand(8)];"): the element read where it lies after the
    // calls, as a join's part is, the part the whole text stored.
    // (Or returned: "return names[pick(7)];".)
    const uint32_t stored_keys = key_calls_of(rules.back().right);
    bool lone_part = false;
    if (!test && !lone_append && i + 1 == count && last_join < 0 && (made_calls & ~(taken_calls | stored_keys)) == 0) {
      const sl_bound_rule_s& store = rules.back();
      lone_part = returns ? returned_element && store.right.subscripted && part(store.right, i, -1)
                          : store.action == SL_BOUND_STORE && store.text && store.has_left && store.right.subscripted &&
                                (store.op == sl_op::ASSIGN || store.op == sl_op::ADD_ASSIGN) &&
                                part(store.right, i, -1);
    }
    // A string function's call alone in its statement, its text taken by
    // nothing ("note(i);"): that text the statement's value, as the call
    // rule leaves it.
    bool dropped = false;
    if (!returns && !test && i == count && last_join < 0 && !lone_append && calls.size() == 1 &&
        builtin_slots == 0 && rules.back().action == SL_BOUND_USER_CALL && !rules.back().builtin &&
        untaken == uint32_t(1) << rules.back().call_slot && !parked_any()) {
      step(sl_register_operand_s{false, rules.back().call_slot, 5}, count - 1, -1);
      taken_calls = made_calls;
      dropped = true;
    }
    // Every call's text joined (or returned alone, or compared); the last
    // join the value, or stored by the last rule; a test's value its last
    // rule's, every join compared. (Built-ins' texts alone are joined so
    // too: "[" + s + FormatString("%d", n) + "]".)
    // An int literal or local stored into an int element keyed by calls'
    // texts, "counts[key_of(i)] += 1": the statement's value that int, as a
    // value call's.
    const auto given_into_keyed = [&]() {
      const sl_bound_rule_s& store = rules.back();
      return target_keys != 0 && !value_ends && i + 1 == count && last_join < 0 && !lone_append && !lone_part &&
             store.action == SL_BOUND_STORE && !store.text && store.kind == SL_BOUND_INTEGER &&
             store.left.subscripted && !store.right.subscripted &&
             (store.right.source == SL_BOUND_LITERAL || store.right.source == SL_BOUND_LOCAL) &&
             integer_operand(store.right, i);
    };
    const bool given_value = given_into_keyed();
    // (Or an int element keyed by them stored into an int local of the
    // registers, "x = weights[key_of(i)];", read where it lies after the
    // calls by its pointer to its axes.)
    sl_register_operand_s placed_from{};
    const auto placed_into_local = [&]() {
      const sl_bound_rule_s& store = rules.back();
      const sl_bound_operand_s& into = store.left;
      return stored_keys != 0 && !value_ends && !given_value && i + 1 == count && last_join < 0 && !lone_append &&
             !lone_part && store.action == SL_BOUND_STORE && !store.text && store.kind == SL_BOUND_INTEGER &&
             store.has_left && !into.subscripted && into.source == SL_BOUND_LOCAL && into.index >= 0 &&
             into.index < code.variables && into.native == static_cast<uint32_t>(VP_TYPE_INT) &&
             into.native == code.natives[size_t(into.index)] &&
             (((code.frame_slots | code.text_slots) >> into.index) & 1) == 0 && store.right.subscripted &&
             placed_axes(store.right, i, &placed_from, true);
    };
    const bool placed_value = placed_into_local();
    if (given_value || placed_value) value_ends = value_given = true;
    // (An int function's return of such an element alone, "return weights[
    // key_of(i)];", read likewise.)
    const auto placed_returned = [&]() {
      const sl_bound_rule_s& last = rules.back();
      return int_return && stored_keys != 0 && i + 1 == count && last_join < 0 && !lone_append && !lone_part &&
             last.action == SL_BOUND_SINGLE && !last.text && last.kind == SL_BOUND_INTEGER && last.right.subscripted &&
             placed_axes(last.right, i, &placed_from, true);
    };
    const bool placed_return = placed_returned();
    // (A test's joins compared need no call: "if (a + b == key)"; one of
    // built-ins alone is its call sites'.)
    if ((calls.empty() && builtin_slots == 0 && (!test || made_calls != 0)) ||
        (test ? last_join >= 0 || parked_any() ||
                    (!placed_return && (i != count || ((integer_rules >> (count - 1)) & 1) == 0))
              : parked_any() ||
                    (last_join < 0 && !(returns && i == count) && !lone_append && !lone_part && !dropped &&
                     !(value_ends && i + 1 >= count))) ||
        (taken_calls | target_keys) != made_calls)
      return undo();
    sl_register_instruction_s made;
    made.op = returns ? SL_REGISTER_FORM_RETURN : test ? SL_REGISTER_FORM_IF : SL_REGISTER_FORM;
    made.code = FORM_JOIN_CALLS;
    made.statement = statement;
    made.prefix = returns;
    // (The register an int function's return takes its value from.)
    const int32_t returned_in = code.variables + static_cast<int32_t>(count + hoisted_reads.size());
    if (int_return) {
      if (returned_in >= MOST_REGISTERS) return undo();
      made.op = switch_of >= 0 ? SL_REGISTER_FORM : SL_REGISTER_FORM_RETURN;
      made.prefix = switch_of < 0;
      made.result = returned_in;
      made.code |= FORM_JOIN_INTO_REGISTER;
      if (calls.empty() && builtin_slots == 0 && integer_builtins == 0) made.code |= FORM_JOIN_CALLS_NOTHING;
      if (placed_return) {
        made.left = {false, 0, static_cast<int64_t>(placed.size())};
        placed.push_back(placed_from);
        made.code |= FORM_JOIN_VALUE_PLACED;
      }
    }
    if (test) {
      made.code |= FORM_JOIN_TEST;
    } else if (returns) {
      if (i != count && !lone_part) return undo();
    } else if (dropped) {
      made.code |= FORM_JOIN_DROPPED;
    } else if (value_ends) {
      // (Its value the last rule's, or stored into an int local of the
      // registers by the last rule: left, its register, and by value the
      // rule whose value it stores.)
      if (last_join >= 0 || parked_any() || !(value_given || given_none || builtin_after_call)) return undo();
      // (Ending in a call: an int's or a void function's, the statement's
      // value that call's.)
      if (i == count && ((integer_rules >> (count - 1)) & 1) == 0) return undo();
      if (i + 1 == count) {
        const sl_bound_rule_s& store = rules.back();
        const sl_bound_operand_s& into = store.left;
        const sl_bound_operand_s& from = store.right;
        // (A dword or qword local by a plain store too, "d = give(i, s +
        // t)", fitted as the pool's store fits it.)
        const bool wide = into.native != static_cast<uint32_t>(VP_TYPE_INT);
        // (Or into an element of an int, dword or qword array, global or of
        // the frame, by ints or keys, "worth[name] = worth[name] + q *
        // cents_of(t)": its subscripts fetched after the steps, a key made
        // then, and stored as the pool's store fits it; a compound store,
        // "worth[name] += cents_of(t)", reads the element there first.)
        sl_register_operand_s pointer;
        if (placed_value) {
          made.left = {false, into.index, static_cast<int64_t>(placed.size())};
          placed.push_back(placed_from);
          made.locals |= uint64_t(1) << into.index;
          made.code |= FORM_JOIN_VALUE_PLACED;
        } else if (given_value) {
          if (!placed_axes(into, i, &pointer, true)) return undo();
          made.record = static_cast<int32_t>(placed.size());
          placed.push_back(pointer);
          // (The int stored after the subscript's pointer, left's value its
          // place.)
          made.left = {false, into.index, static_cast<int64_t>(placed.size())};
          placed.push_back(integer_given(from));
          made.code |= FORM_JOIN_VALUE_ELEMENT | FORM_JOIN_VALUE_GIVEN;
          // (A local given is written into the frame too: a compound store by
          // a key not there yet is the operation list's, which reads it there.)
          if (from.source == SL_BOUND_LOCAL && from.index >= 0 && from.index < code.variables)
            made.locals |= uint64_t(1) << from.index;
        } else if (store.has_left && into.subscripted && into.kind == SL_BOUND_INTEGER &&
            !from.subscripted && (from.source == SL_BOUND_RESULT || from.source == SL_BOUND_CALL_RESULT) &&
            from.index >= 0 && size_t(from.index) < i && ((integer_rules >> from.index) & 1) != 0 &&
            ((hoisted_rules >> from.index) & 1) == 0 && placed_axes(into, i, &pointer, true)) {
          made.record = static_cast<int32_t>(placed.size());
          placed.push_back(pointer);
          made.left = {false, into.index, from.index};
          made.code |= FORM_JOIN_VALUE_ELEMENT;
        } else if (store.has_left && !into.subscripted && into.source == SL_BOUND_GLOBAL && into.index >= 0 &&
                   into.kind == SL_BOUND_INTEGER &&
                   (into.native == static_cast<uint32_t>(VP_TYPE_INT) ||
                    into.native == static_cast<uint32_t>(VP_TYPE_DWORD) ||
                    into.native == static_cast<uint32_t>(VP_TYPE_QWORD)) &&
                   !from.subscripted && (from.source == SL_BOUND_RESULT || from.source == SL_BOUND_CALL_RESULT) &&
                   from.index >= 0 && size_t(from.index) < i && ((integer_rules >> from.index) & 1) != 0 &&
                   ((hoisted_rules >> from.index) & 1) == 0) {
          // (Or into an int, dword or qword global, "seen =
          // GetStringLength(field(line, 0))", as the pool's store fits it; a
          // compound store reads the global there first.)
          made.left = {false, into.index, from.index};
          made.code |= FORM_JOIN_VALUE_ELEMENT | FORM_JOIN_VALUE_GLOBAL;
        } else if (!store.has_left || into.subscripted || into.source != SL_BOUND_LOCAL || into.index < 0 ||
            into.index >= code.variables ||
            (wide ? store.op != sl_op::ASSIGN || !sl_machine::held_local(code, into)
                  : (((code.frame_slots | code.text_slots) >> into.index) & 1) != 0) ||
            from.subscripted ||
            (from.source != SL_BOUND_RESULT && from.source != SL_BOUND_CALL_RESULT) || from.index < 0 ||
            size_t(from.index) >= i || ((integer_rules >> from.index) & 1) == 0 ||
            ((hoisted_rules >> from.index) & 1) != 0)
          return undo();
        if ((made.code & (FORM_JOIN_VALUE_ELEMENT | FORM_JOIN_VALUE_PLACED)) == 0) {
          made.left = {false, into.index, from.index};
          made.locals |= uint64_t(1) << into.index;
        }
      }
      made.code |= FORM_JOIN_VALUE;
    } else {
      const sl_bound_rule_s& store = rules.back();
      const sl_bound_operand_s& into = store.left;
      // (Or into an element of a string array, global or of the frame, by
      // ints or keys, "cells[i % 8] = tag(i) + \":\";": its subscripts after
      // the steps, fetched when it is stored, a key made then; or appended
      // onto one, "grid[p % 2][b % 4] += mark(b);", read then.)
      if (into.subscripted && (store.op == sl_op::ASSIGN || store.op == sl_op::ADD_ASSIGN) &&
          into.kind == SL_BOUND_TEXT) {
        sl_register_operand_s pointer;
        if (i + 1 != count || !placed_axes(into, i, &pointer)) return undo();
        made.record = static_cast<int32_t>(placed.size());
        placed.push_back(pointer);
        made.code |= FORM_JOIN_INTO_ELEMENT;
      }
      // (A "+=" appends the join onto the variable, read when it is stored
      // as the executor's store reads it, after the calls.)
      if (i + 1 != count || !store.text || store.action != SL_BOUND_STORE ||
          (store.op != sl_op::ASSIGN && store.op != sl_op::ADD_ASSIGN) ||
          !store.has_left || store.kind != SL_BOUND_INTEGER ||
          (into.subscripted && (made.code & FORM_JOIN_INTO_ELEMENT) == 0) || into.index < 0 ||
          into.native != static_cast<uint32_t>(VP_TYPE_STRING) ||
          (into.source != SL_BOUND_GLOBAL && !into.subscripted && !string_local(into)) ||
          (!lone_append && !lone_part &&
           (store.right.subscripted || store.right.source != SL_BOUND_RESULT || store.right.index != last_join)))
        return undo();
      made.left = {false, into.index, into.source == SL_BOUND_GLOBAL ? 1 : 0};
      if (store.op == sl_op::ADD_ASSIGN) made.code |= FORM_JOIN_APPEND;
    }
    if (nul) made.code |= FORM_JOIN_NUL;
    made.first_argument = static_cast<int32_t>(before.arguments);
    made.argument_count = static_cast<int32_t>(code.arguments.size() - before.arguments);
    // (The placed elements' axes after the steps.)
    code.arguments.insert(code.arguments.end(), placed.begin(), placed.end());
    for (const auto& [read, axes] : hoisted_axes) {
      hoisted[read].first_argument = static_cast<int32_t>(code.arguments.size());
      code.arguments.insert(code.arguments.end(), axes.begin(), axes.end());
    }
    made.form = form;
    // (Its int locals, written into the frame for the operation list's
    // take-over.)
    auto named = [&](const sl_bound_value_s& bound) {
      if (bound.source == SL_BOUND_LOCAL && bound.index >= 0 && bound.index < code.variables)
        made.locals |= uint64_t(1) << bound.index;
    };
    for (const sl_bound_operand_s& argument : form->arguments) {
      named(argument);
      if (argument.subscripted) named(argument.subscript);
    }
    for (size_t k = 0; k < count; ++k)
      if (((integer_rules >> k) & 1) != 0) named(rules[k].left), named(rules[k].right);
    for (const sl_bound_rule_s& rule : rules) {
      for (const sl_bound_operand_s* side : {&rule.left, &rule.right}) {
        if (!side->subscripted) continue;
        named(side->subscript);
        for (int k = 0; k < side->more_subscripts && k < 2; ++k) named(form->axis_of(*side, k + 1));
      }
    }
    made.locals &= ~(code.text_slots | code.frame_slots);
    for (sl_register_instruction_s& each : calls) code.join_calls.push_back(each);
    // (The rules worked out before it, by rule in right's value, whose
    // registers a take-over reads their values from.)
    for (const size_t read : hoisted_reads) checks.emplace_back(code.code.size() + read, statement * 2);
    code.code.insert(code.code.end(), hoisted.begin(), hoisted.end());
    const uint64_t worked_rules = hoisted_rules | real_worked;
    made.right = sl_register_operand_s{true, 0, static_cast<int64_t>(worked_rules)};
    if (worked_rules != 0 && code.registers < code.variables + 64 - __builtin_clzll(worked_rules))
      code.registers = code.variables + 64 - __builtin_clzll(worked_rules);
    if (!hoisted_reads.empty() && code.registers < code.variables + static_cast<int32_t>(count + hoisted_reads.size()))
      code.registers = code.variables + static_cast<int32_t>(count + hoisted_reads.size());
    if (test && !int_return) jumps.emplace_back(code.code.size(), next);
    forms_made.push_back(form_made_s{code.code.size(), statement, test && !int_return, next,
                                     returns || (int_return && switch_of < 0)});
    forms_made.back().switch_of = switch_of;
    code.code.push_back(made);
    code.frame = true;
    code.may_hand_over = code.callee_hands_over = true;
    if (int_return && switch_of >= 0) {
      if (code.registers < returned_in + 1) code.registers = returned_in + 1;
      joined_into = returned_in;
    } else if (int_return) {
      register_return(statement, returned_in);
    }
    return true;
  };
  // A statement or test whose form could not be bound, run from the code
  // on its operation list (the executor's way for it) in the frame, every
  // int local written there first and read back after.
  auto listed_form_step = [&](const sl_bound_form_s* form, int statement, bool test, int32_t next) {
    sl_register_instruction_s made;
    made.op = test ? SL_REGISTER_FORM_IF : SL_REGISTER_FORM;
    made.statement = statement;
    made.form = form;
    const uint64_t all = code.variables >= 64 ? ~uint64_t(0) : (uint64_t(1) << code.variables) - 1;
    made.locals = all & ~(code.text_slots | code.frame_slots);
    add_form(made, statement, test, next, false);
  };
  // An expression statement, or an if, elseif or while test, whose form
  // could not be bound, so run: false when its form is not one that could
  // not be bound.
  auto list_step = [&](const sl_statement_plan_s& plan, int statement, bool test, int32_t next) {
    if (plan.evaluated_statement != statement) return false;
    for (int k = 0; k < sl_bound_program_s::FORMS_PER_STATEMENT; ++k) {
      const sl_bound_form_s* slot = program.form_slot(statement, k);
      if (slot == nullptr || slot->state == sl_bound_form_s::UNSEEN) break;
      if (slot->first_rule != plan.evaluated_first || slot->end_rule != plan.evaluated_end) continue;
      if (slot->state != sl_bound_form_s::UNBOUND) return false;
      listed_form_step(slot, statement, test, next);
      return true;
    }
    return false;
  };
  // An expression statement of numbers.
  // What may fail after something of a statement of numbers is done has
  // the operation list take it over at its rule (in the call's frame).
  auto number_takeovers = [&](const sl_bound_form_s* form, int statement, bool test, int32_t next, bool returns,
                              uint32_t real_rules, bool started = false) {
    std::vector<std::pair<size_t, int>>& taken_over = lists.taken_over;
    if (!taken_over.empty()) code.frame = code.may_hand_over = true;
    for (const auto& [at, rule] : taken_over)
      lists.takeovers.push_back(
          rule_take_over_s{at, rule, statement, form, test, next, returns, true, real_rules, started});
  };
  // A statement of numbers' built-ins' calls have a form's hand-overs (a
  // statement's own alone: not a for loop's part, whose hand-overs find
  // the loop started).
  auto kept_builtins = [](const sl_bound_form_s& form) {
    for (const sl_bound_rule_s& rule : form.rules)
      if (rule.action == SL_BOUND_USER_CALL && rule.builtin) return true;
    return false;
  };
  // (A form's user_calls count the built-ins kept as user calls too.)
  auto calls_user_function = [](const sl_bound_form_s& form) {
    for (const sl_bound_rule_s& rule : form.rules)
      if (rule.action == SL_BOUND_USER_CALL && !rule.builtin) return true;
    return false;
  };
  auto number_sites = [&](size_t first, int statement, bool test, int32_t next, bool returns,
                          int32_t increment_of = -1) {
    for (size_t i = first; i < code.code.size(); ++i) {
      if (code.code[i].op != SL_REGISTER_BUILTIN) continue;
      form_made_s site_made{i, statement, test, next, returns};
      site_made.increment_of = increment_of;
      forms_made.push_back(site_made);
      code.frame = code.may_hand_over = true;
    }
  };
  // (increment_of: a for loop's initialiser or increment, its loop's
  // opener, whose built-ins' sites have the hand-overs compile_part gives
  // an int part's: at the part's statement before anything is done, at the
  // loop's test once it is. A take-over after a call there, which would go
  // on after the part's statement, is left to the part's form.)
  auto number_step = [&](const sl_bound_form_s* form, int statement, bool builtins = false,
                         int32_t increment_of = -1) {
    if (form == nullptr || (form->state != sl_bound_form_s::BOUND && !form->keys_by_joins) ||
        (!builtins && increment_of < 0 && kept_builtins(*form)))
      return false;
    const mark_s before = mark();
    std::vector<size_t>& checked = lists.checked;
    checked.clear();
    lists.taken_over.clear();
    uint32_t real_rules = 0;
    if (!compile_number_statement(object, *form, statement, code, &checked, false, false, &lists.taken_over,
                                  &real_rules) ||
        (increment_of >= 0 && !lists.taken_over.empty()))
      return take_back(before);
    for (size_t at : checked) checks.emplace_back(at, statement * 2);
    number_takeovers(form, statement, false, 0, false, real_rules);
    number_sites(before.code, statement, false, 0, false, increment_of);
    // After a user call, which may have loaded the script again: the check.
    bool calls = false;
    for (size_t i = before.code; i < code.code.size(); ++i) {
      const sl_register_instruction_s& made = code.code[i];
      calls = calls || made.op == SL_REGISTER_USER_CALL ||
              (made.op == SL_REGISTER_CALL && program.register_functions[size_t(made.callee)].may_hand_over);
    }
    if (calls) {
      afters.emplace_back(code.code.size(), statement);
      sl_register_instruction_s check;
      check.op = SL_REGISTER_CHECK_PROGRAM;
      check.statement = statement;
      code.code.push_back(check);
    }
    return true;
  };
  // A float function's return of numbers (user calls among them), or an
  // int function's that its arithmetic above does not take (an element by
  // a key, `return counts[name];`, or by a call's value, `return
  // cells[pick(n)];`): its value returned as the executor's return
  // returns it.
  auto number_return_step = [&](const sl_bound_form_s* form, int statement) {
    if (form == nullptr || form->state != sl_bound_form_s::BOUND) return false;
    const mark_s before = mark();
    std::vector<size_t>& checked = lists.checked;
    checked.clear();
    lists.taken_over.clear();
    uint32_t real_rules = 0;
    if (!compile_number_statement(object, *form, statement, code, &checked, false, true, &lists.taken_over,
                                  &real_rules))
      return take_back(before);
    for (size_t at : checked) checks.emplace_back(at, statement * 2);
    number_takeovers(form, statement, false, 0, true, real_rules);
    number_sites(before.code, statement, false, 0, true);
    return true;
  };
  // An if, elseif or while test of numbers: on at next when false.
  // (A for loop's test is never taken over: its hand-overs find the loop
  // started.)
  // (started: a for loop's test, whose take-overs find the loop started.)
  auto number_test_step = [&](const sl_bound_form_s* form, int statement, int32_t next, bool resumable = true,
                              bool started = false, bool builtins = false) {
    if (form == nullptr || (form->state != sl_bound_form_s::BOUND && !form->keys_by_joins) ||
        (!builtins && kept_builtins(*form)))
      return false;
    const mark_s before = mark();
    std::vector<size_t>& checked = lists.checked;
    checked.clear();
    lists.taken_over.clear();
    uint32_t real_rules = 0;
    if (!compile_number_statement(object, *form, statement, code, &checked, true, false,
                                  resumable ? &lists.taken_over : nullptr, &real_rules))
      return take_back(before);
    for (size_t at : checked) checks.emplace_back(at, statement * 2);
    number_takeovers(form, statement, true, next, false, real_rules, started);
    number_sites(before.code, statement, true, next, false);
    jumps.emplace_back(code.code.size() - 1, next);
    return true;
  };
  // A for loop's increment of numbers and the jump back to its test.
  auto number_increment_and_back = [&](int opener, int statement) {
    const sl_bound_form_s* form = part_form(opener, 2);
    if (form == nullptr || form == &no_part || calls_user_function(*form)) return false;
    if (!number_step(form, statement, false, opener)) return false;
    jump_back(opener, statement);
    return true;
  };
  // A statement that calls a built-in, through its call site (returns: a
  // return of the call's value).
  // (joined: a form kept for its joined keys, whose other calls are
  // built-ins that only read their texts, key_readers.)
  auto call_step = [&](const sl_bound_form_s* form, int statement, bool test, int32_t next, bool returns = false,
                       bool joined = false) {
    if (form == nullptr || (form->state != sl_bound_form_s::BOUND && !(joined && form->key_readers))) return false;
    const mark_s before = mark();
    std::vector<size_t>& checked = lists.checked;
    checked.clear();
    sl_register_instruction_s made;
    if (!compile_call_site(object, *form, statement, first_statement, test, code, &made, &checked, returns))
      return take_back(before);
    for (size_t at : checked) checks.emplace_back(at, statement * 2);
    add_form(made, statement, test, next, returns);
    return true;
  };
  // A for loop's increment that is no int arithmetic the instructions make
  // (a text joined, a built-in's value), at its closing brace or a
  // continue: through its bound form, then back to the test. (One that
  // could not be bound is the executor's: its operation list is the
  // loop's statement's, not the brace's or the continue's.)
  auto increment_form_and_back = [&](int opener, int statement) {
    const sl_bound_form_s* form = part_form(opener, 2);
    if (form == nullptr || form == &no_part) return false;
    const size_t forms_before = forms_made.size();
    if (!form_step(form, statement, false, 0)) return false;
    for (size_t f = forms_before; f < forms_made.size(); ++f) {
      forms_made[f].increment_of = opener;
      code.code[forms_made[f].at].given.made().rules_of = opener;
    }
    jump_back(opener, statement);
    return true;
  };
  // A for loop's initialiser that is no int arithmetic the instructions
  // make (a text stored, a built-in's value): through its bound form, its
  // cut not warned of; when the executor is to go on after it, at the
  // loop's test.
  auto init_form_step = [&](const sl_bound_form_s* form, int statement) {
    const size_t forms_before = forms_made.size();
    if (!form_step(form, statement, false, 0)) return false;
    for (size_t f = forms_before; f < forms_made.size(); ++f) {
      forms_made[f].increment_of = statement;
      code.code[forms_made[f].at].code |= FORM_INITIALISER;
    }
    return true;
  };
  // A for loop's initialiser that stores a built-in's number, `for (x =
  // DecimalToFloat(s); ...)`: through its call site, whose hand-overs are
  // the initialiser's (at the loop's statement before anything is done, at
  // its test once it is), its cut not warned of.
  auto init_call_step = [&](const sl_bound_form_s* form, int statement) {
    if (form == nullptr || form->state != sl_bound_form_s::BOUND || form->rules.size() < 2 ||
        calls_user_function(*form))
      return false;
    const sl_bound_rule_s& store = form->rules.back();
    if (!store.call_store || store.text || (store.kind != SL_BOUND_INTEGER && store.kind != SL_BOUND_FLOAT) ||
        form->rules[form->rules.size() - 2].action != SL_BOUND_CALL)
      return false;
    const size_t forms_before = forms_made.size();
    if (!call_step(form, statement, false, 0)) return false;
    for (size_t f = forms_before; f < forms_made.size(); ++f) forms_made[f].increment_of = statement;
    sl_register_instruction_s clear;
    clear.op = SL_REGISTER_CLEAR_CUT;
    clear.statement = statement;
    code.code.push_back(clear);
    return true;
  };
  // A for loop's test that is no int arithmetic the instructions make:
  // through its call site or its form, or on its operation list when it
  // could not be bound, on past the loop when false. Its hand-overs and
  // checks find the loop started.
  auto for_test_step = [&](const sl_bound_form_s* form, int statement, int32_t next) {
    const size_t forms_before = forms_made.size(), checks_before = checks.size();
    if (form->state == sl_bound_form_s::UNBOUND)
      listed_form_step(form, statement, true, next);
    else if (!(compared_call_form(*form) && call_step(form, statement, true, next)) &&
             !join_calls_step(form, statement, false, true, next) &&
             !(form->builtin_calls && call_step(form, statement, true, next)) &&
             !form_step(form, statement, true, next))
      return false;
    for (size_t f = forms_before; f < forms_made.size(); ++f) forms_made[f].started = true;
    for (size_t c = checks_before; c < checks.size(); ++c) checks[c].second |= 1;
    return true;
  };
  // A join of texts (text literals, the frame's string locals, string
  // globals), each join's left side the one before, stored into a string
  // local of the frame or (returns) returned from a string function, on the
  // machine: false when the form is not one.
  auto join_step = [&](const sl_bound_form_s* form, int statement, bool returns) {
    // (A return of one string variable, whose form the list keeps, is one
    // part returned.)
    // (So is one element of a string array, "return names[i % 7];", after
    // its subscripts' rules.)
    const bool one_part = returns && form != nullptr && form->returns_variable && !form->rules.empty() &&
                          form->rules.back().action == SL_BOUND_SINGLE;
    if (form == nullptr || (form->state != sl_bound_form_s::BOUND && !one_part && !form->keys_by_joins) ||
        (form->builtin_calls && !form->key_readers) || form->rules.empty())
      return false;
    // Int rules before the joins (an element's subscript, "i % 3") are
    // instructions of their own, each rule's value in its register.
    // (So are a store's or a return's int calls made straight before them,
    // "name = firsts[pick(8)]", "return lasts[pick(6)]": the element is
    // then read by its register,
    // and what the join refuses after the calls goes on in the operation
    // list from its first rule with their values, the calls not made again.)
    size_t first_join = 0;
    const auto int_rule = [&](const sl_bound_rule_s& rule) {
      return !rule.text && ((rule.kind == SL_BOUND_INTEGER && rule.action == SL_BOUND_COMPUTE) ||
                            (rule.action == SL_BOUND_USER_CALL && (!rule.builtin || form->key_readers)));
    };
    // (Joins only keys take are made where their KEYs are.)
    while (first_join + (one_part ? 1 : 0) < form->rules.size() &&
           (int_rule(form->rules[first_join]) || form->key_join(first_join)))
      ++first_join;
    if (one_part && first_join + 1 != form->rules.size()) return false;
    int calls_before = 0;
    for (size_t i = 0; i < form->rules.size(); ++i)
      if (form->rules[i].action == SL_BOUND_USER_CALL && !form->key_join(i)) {
        if (i >= first_join) return false;
        ++calls_before;
      }
    if (calls_before != form->user_calls) return false;
    // (Built-ins beside keys are readers alone: a hand-over makes them
    // again from the statement's start.)
    const bool called = calls_before > 0 && !form->key_readers;
    bool handing_calls = false;
    // (A store of one text alone joins nothing: the text is copied.)
    const size_t joins = one_part ? 0 : form->rules.size() - first_join - (returns ? 0 : 1);
    if ((joins == 0 && returns && !one_part) || first_join + joins > form->rules.size()) return false;
    // "s += a[k]" or "a[k] += t": the target's text and the appended one
    // joined, stored back into the target, as "s = s + a[k]" is ("s += t"
    // of a variable or a literal is a TEXT_APPEND's).
    const bool append = !returns && joins == 0 && form->rules.back().op == sl_op::ADD_ASSIGN &&
                        form->rules.back().has_left &&
                        (form->rules.back().left.subscripted || form->rules.back().right.subscripted);
    // "s += t + u" onto a plain string local or global, or onto an element
    // ("a[k] += " " + w"): the target's text the join's first part, as "s =
    // s + t + u" joins it (the parts call nothing, so the target read first
    // reads what the store would; a key not there yet reads as the empty
    // text and is made by the store).
    const bool append_join = !returns && joins > 0 && form->rules.back().op == sl_op::ADD_ASSIGN &&
                             form->rules.back().has_left;
    const mark_s before = mark();
    const size_t first = before.code;
    auto undo = [&]() { return take_back(before); };
    if (first_join > 0) {
      sl_bound_form_s prefix;
      prefix.state = sl_bound_form_s::BOUND;
      prefix.rules.assign(form->rules.begin(), form->rules.begin() + static_cast<std::ptrdiff_t>(first_join));
      prefix.further_axes = form->further_axes;  // (the rules' many-axes elements name them by place)
      prefix.arguments = form->arguments;         // (the calls' arguments)
      prefix.texts = form->texts;
      prefix.user_calls = form->user_calls;
      prefix.key_joins = form->key_joins;
      prefix.key_readers = form->key_readers;
      std::vector<size_t> checked;
      int32_t value = 0;
      const size_t first_site = code.sites.size();
      if (!compile_register_form(object, prefix, statement, first_statement, code, &value, &checked)) return undo();
      // (The readers' sites name the statement's form, which outlives the
      // copy of its first rules.)
      for (size_t i = first_site; i < code.sites.size(); ++i)
        if (code.sites[i].form == &prefix) code.sites[i].form = form;
      for (size_t at = first; form->key_readers && at < code.code.size(); ++at)
        if (code.code[at].form == &prefix && code.code[at].op == SL_REGISTER_BUILTIN) code.code[at].form = form;
      // (Nothing of it may be left to the form, which is a copy: only
      // arithmetic, which stores nothing, and int calls, whose form, for a
      // callee that gives no value or a value of another type, is the
      // statement's own.)
      // (A callee that may hand over may load the script again: checked
      // after the store, as after a user call.)
      bool self = false;
      handing_calls = called && calls_handing(first, &self);
      if (self) return undo();
      for (size_t at = first; at < code.code.size(); ++at) {
        sl_register_instruction_s& made = code.code[at];
        if ((made.op == SL_REGISTER_CALL || made.op == SL_REGISTER_CALL_LATE || made.op == SL_REGISTER_USER_CALL) &&
            called && made.form == &prefix) {
          made.form = form;
          made.locals = 0;
          for (const sl_bound_rule_s& each : form->rules)
            for (const sl_bound_operand_s* named : {&each.left, &each.right})
              if (named->source == SL_BOUND_LOCAL && named->index >= 0 && named->index < code.variables)
                made.locals |= uint64_t(1) << named->index;
          made.locals &= ~(code.text_slots | code.frame_slots);
          continue;
        }
        if (made.form == &prefix || stores_value(made.op)) return undo();
      }
      // (After a call a check would make it again at the statement's start.)
      size_t first_call = code.code.size();
      for (size_t at = first; at < code.code.size() && first_call == code.code.size(); ++at)
        if (code.code[at].op == SL_REGISTER_CALL || code.code[at].op == SL_REGISTER_USER_CALL) first_call = at;
      for (size_t at : checked)
        if (at > first_call) return undo();
      for (size_t at : checked) checks.emplace_back(at, statement * 2);
    }
    // (The parts follow the operands the calls before them read.)
    const size_t parts_start = code.arguments.size();
    // A part into the code's arguments: a text of the code, a string local
    // of the frame or a string global, or an element of a one-axis string
    // array of the frame or a global (value 2, or 3 for a global) by an int
    // literal, an int local's register or an int rule's, which follows it.
    // An element of a string array of two or three axes, or of one by a
    // key (`rows[i]["name"]`), is a part of value SL_JOIN_ELEMENT_AXES
    // whose slot is the place of the operands after it (the array, as a
    // TEXT_COMPARE's element operand has it, then its subscripts), its keys
    // found before the join; a store's target is not such an element.
    int32_t key_scratch = code.variables + static_cast<int32_t>(first_join);
    std::vector<sl_register_operand_s> target_operands;  // a target's by many subscripts
    std::vector<sl_register_operand_s> key_checks;       // and the ints its KEYs check
    std::vector<size_t> checking_keys;
    // (Where the last such part's operands begin among the code's
    // arguments: after those its keys' checks put there.)
    size_t axes_header = 0;
    // (Where a target's KEYs put the int subscripts they check, before its
    // header: kept apart from the parts, moved after the target's operands.)
    size_t key_checks_start = 0;
    auto many_axes_part = [&](const sl_bound_operand_s& bound, bool target = false) {
      const bool frame = code.in_frame(bound);
      // (Its keys' checks would make the calls again.)
      if (called) return false;
      if (bound.native != static_cast<uint32_t>(VP_TYPE_STRING) || bound.more_subscripts > 2 || (!frame && bound.source != SL_BOUND_GLOBAL))
        return false;
      sl_register_operand_s subscripts[3];
      int64_t missing_empty = 0;
      key_checks_start = code.arguments.size();
      for (int k = 0; k <= bound.more_subscripts; ++k) {
        const sl_bound_value_s& at = form->axis_of(bound, k);
        if (at.kind == SL_BOUND_TEXT) {
          // (A key a read finds again keeps its KEY's missing mark: this
          // element reads a key not there as the empty text too.)
          if (const int32_t same = same_key(*form, bound, k, statement, code, !target); same >= 0) {
            subscripts[k] = {false, same, 0};
            if (!target) missing_empty |= SL_TEXT_ELEMENT_MISSING_EMPTY << k;
            continue;
          }
          checks.emplace_back(code.code.size(), statement * 2);
          if (!compile_key_subscript(*form, bound, k, target, statement, code, &key_scratch, &subscripts[k],
                                     subscripts))
            return false;
          // (A list's or a table's element read by a key not there is the
          // empty text, which compared_element reads for it.)
          if (!target) {
            code.code.back().int_arguments = code.code.back().number_texts = true;
            missing_empty |= SL_TEXT_ELEMENT_MISSING_EMPTY << k;
          }
        } else if (at.kind != SL_BOUND_INTEGER) {
          return false;
        } else if (at.source == SL_BOUND_LITERAL) {
          subscripts[k] = {true, 0, at.literal};
        } else if (at.source == SL_BOUND_RESULT && at.index >= 0 && size_t(at.index) < first_join) {
          subscripts[k] = {false, code.variables + at.index, 0};
        } else if (at.source == SL_BOUND_LOCAL && at.index >= 0 && at.index < code.variables &&
                   at.native == static_cast<uint32_t>(VP_TYPE_INT) &&
                   (((code.frame_slots | code.text_slots) >> at.index) & 1) == 0) {
          subscripts[k] = {false, at.index, 0};
        } else {
          return false;
        }
      }
      const int32_t header = static_cast<int32_t>(code.arguments.size()) + 1;
      axes_header = code.arguments.size();
      code.arguments.push_back(sl_register_operand_s{false, header, SL_JOIN_ELEMENT_AXES});
      code.arguments.push_back(
          sl_register_operand_s{true, bound.index, (frame ? 4 : 0) | missing_empty | (bound.more_subscripts + 1)});
      code.arguments.insert(code.arguments.end(), subscripts, subscripts + bound.more_subscripts + 1);
      return true;
    };
    // An int global's value as a subscript ("names[count] = name"): read
    // into a register before the join, its guard handing over at the
    // statement's start.
    auto global_subscript = [&](const sl_bound_value_s& at, sl_register_operand_s* out) {
      if (called || at.source != SL_BOUND_GLOBAL || at.kind != SL_BOUND_INTEGER || at.index < 0 ||
          at.native != static_cast<uint32_t>(VP_TYPE_INT) || key_scratch >= sl_machine::MOST_REGISTERS)
        return false;
      checks.emplace_back(code.code.size(), statement * 2);
      sl_register_instruction_s load;
      load.op = SL_REGISTER_LOAD_GLOBAL;
      load.statement = statement;
      load.function = at.index;
      load.code = at.native;
      load.result = key_scratch;
      code.code.push_back(load);
      *out = {false, key_scratch++, 0};
      return true;
    };
    auto text_part = [&](const sl_bound_operand_s& bound, bool target = false) {
      if (bound.kind != SL_BOUND_TEXT || bound.index < 0) return false;
      if (bound.subscripted && !target &&
          (bound.more_subscripts > 0 || bound.subscript.kind == SL_BOUND_TEXT))
        return many_axes_part(bound);
      if (bound.subscripted) {
        const sl_bound_value_s& at = bound.subscript;
        const bool global = bound.source == SL_BOUND_GLOBAL;
        if (bound.more_subscripts != 0 || bound.native != static_cast<uint32_t>(VP_TYPE_STRING) ||
            at.kind != SL_BOUND_INTEGER ||
            (!global && (bound.source != SL_BOUND_LOCAL || bound.index >= code.variables ||
                         ((code.frame_slots >> bound.index) & 1) == 0)))
          return false;
        sl_register_operand_s subscript;
        if (at.source == SL_BOUND_LITERAL)
          subscript = {true, 0, at.literal};
        else if ((at.source == SL_BOUND_RESULT || (called && at.source == SL_BOUND_CALL_RESULT)) &&
                 at.index >= 0 && size_t(at.index) < first_join)
          subscript = {false, code.variables + at.index, 0};
        else if (at.source == SL_BOUND_LOCAL && at.index >= 0 && at.index < code.variables &&
                 at.native == static_cast<uint32_t>(VP_TYPE_INT) &&
                 (((code.frame_slots | code.text_slots) >> at.index) & 1) == 0)
          subscript = {false, at.index, 0};
        else if (!global_subscript(at, &subscript))
          return false;
        code.arguments.push_back(sl_register_operand_s{false, bound.index, global ? 3 : 2});
        code.arguments.push_back(subscript);
        return true;
      }
      if (bound.source == SL_BOUND_LITERAL) {
        if (size_t(bound.index) >= form->texts.size()) return false;
        code.arguments.push_back(sl_register_operand_s{true, 0, static_cast<int64_t>(code.texts.size())});
        code.texts.push_back(form->texts[size_t(bound.index)]);
        return true;
      }
      if (bound.native != static_cast<uint32_t>(VP_TYPE_STRING)) return false;
      if (bound.source == SL_BOUND_GLOBAL) {
        code.arguments.push_back(sl_register_operand_s{false, bound.index, 1});
        return true;
      }
      if (bound.source != SL_BOUND_LOCAL || bound.index >= code.variables || ((code.text_slots >> bound.index) & 1) == 0)
        return false;
      code.arguments.push_back(sl_register_operand_s{false, bound.index, 0});
      return true;
    };
    bool made = true;
    if (one_part) made = text_part(form->rules.back().right);
    // The target read as the join's first part: an element by keys or many
    // subscripts through the KEYs its store makes, so that a key not there
    // yet is made here and read as the empty text the store appends onto
    // (the store's own KEYs find these again).
    auto appended_target = [&](const sl_bound_operand_s& bound) {
      if (bound.subscripted && bound.kind == SL_BOUND_TEXT &&
          (bound.more_subscripts > 0 || bound.subscript.kind == SL_BOUND_TEXT))
        return many_axes_part(bound, true);
      return text_part(bound);
    };
    if (append) made = appended_target(form->rules.back().left) && text_part(form->rules.back().right);
    if (append_join) made = appended_target(form->rules.back().left);
    for (size_t i = first_join; made && i < first_join + joins; ++i) {
      const sl_bound_rule_s& rule = form->rules[i];
      made = rule.text && rule.kind == SL_BOUND_TEXT && rule.action == SL_BOUND_COMPUTE && rule.op == sl_op::ADD &&
             rule.has_left && !form->key_join(i);
      if (made && i == first_join)
        made = text_part(rule.left);
      else if (made)
        made = rule.left.source == SL_BOUND_RESULT && !rule.left.subscripted && rule.left.index == int32_t(i - 1);
      made = made && text_part(rule.right);
    }
    sl_register_instruction_s step;
    step.op = returns ? SL_REGISTER_JOIN_RETURN : SL_REGISTER_JOIN_STORE;
    step.statement = statement;
    if (made && !returns) {
      // The store of the last join, or of one text, into a plain string
      // local or string global, or into an element of a one-axis string
      // array of the frame or a global by an int subscript as a part's.
      const sl_bound_rule_s& store = form->rules.back();
      const sl_bound_operand_s& into = store.left;
      const bool plain = !into.subscripted && (into.source == SL_BOUND_GLOBAL ||
                                               (into.source == SL_BOUND_LOCAL && into.index < code.variables &&
                                                ((code.text_slots >> into.index) & 1) != 0));
      bool element = false;
      if (into.subscripted && into.index >= 0 && into.kind == SL_BOUND_TEXT &&
          (into.more_subscripts > 0 || into.subscript.kind == SL_BOUND_TEXT)) {
        // An element by many subscripts or keys (its keys made before the
        // join): its array and subscripts kept apart, after the parts.
        const size_t keys_from = code.code.size();
        element = many_axes_part(into, true);
        if (element) {
          target_operands.assign(code.arguments.begin() + static_cast<std::ptrdiff_t>(axes_header) + 1,
                                 code.arguments.end());
          // (Else the parts would count the KEYs' checked ints among them,
          // and the store hand over at every run.)
          key_checks.assign(code.arguments.begin() + static_cast<std::ptrdiff_t>(key_checks_start),
                            code.arguments.begin() + static_cast<std::ptrdiff_t>(axes_header));
          for (size_t k = keys_from; k < code.code.size(); ++k)
            if (code.code[k].op == SL_REGISTER_KEY && code.code[k].argument_count > 0)
              checking_keys.push_back(k);
          code.arguments.resize(key_checks_start);
          step.code |= JOIN_INTO_ELEMENT;
        }
      } else if (into.subscripted && into.index >= 0) {
        const size_t arguments = code.arguments.size();
        element = text_part(into, true);
        if (element) {
          step.right = code.arguments.back();
          code.arguments.resize(arguments);
          step.code |= JOIN_INTO_ELEMENT;
        }
      }
      made = made && store.text && store.action == SL_BOUND_STORE &&
             store.op == (append || append_join ? sl_op::ADD_ASSIGN : sl_op::ASSIGN) && store.has_left &&
             store.kind == SL_BOUND_INTEGER && into.index >= 0 &&
             into.native == static_cast<uint32_t>(VP_TYPE_STRING) && (plain || element) &&
             (joins > 0 ? !store.right.subscripted && store.right.source == SL_BOUND_RESULT &&
                              store.right.index == int32_t(first_join + joins - 1)
                        : append || text_part(store.right));
      step.left = {false, into.index, into.source == SL_BOUND_GLOBAL ? 1 : 0};
    }
    if (!made) return undo();
    step.first_argument = static_cast<int32_t>(parts_start);
    step.argument_count = static_cast<int32_t>(code.arguments.size() - parts_start);
    for (size_t a = parts_start; a < code.arguments.size(); ++a) {
      const sl_register_operand_s& part = code.arguments[a];
      if (!part.immediate && part.value == SL_JOIN_ELEMENT_AXES) {
        a += 1 + size_t(code.arguments[a + 1].value & 3);  // (the array and its subscripts)
        step.code |= JOIN_ELEMENT_PARTS;
      } else if (!part.immediate && part.value >= 2) {
        ++a;  // (an element and its subscript)
        step.code |= JOIN_ELEMENT_PARTS;
      } else if (part.immediate && code.texts[size_t(part.value)].find('\0') != std::string::npos) {
        step.code |= JOIN_LITERAL_NUL;
      }
    }
    if (!target_operands.empty()) {
      step.right = {false, static_cast<int32_t>(code.arguments.size()), SL_JOIN_ELEMENT_AXES};
      code.arguments.insert(code.arguments.end(), target_operands.begin(), target_operands.end());
      const int32_t moved = static_cast<int32_t>(code.arguments.size()) - static_cast<int32_t>(key_checks_start);
      code.arguments.insert(code.arguments.end(), key_checks.begin(), key_checks.end());
      for (size_t k : checking_keys) code.code[k].first_argument += moved;
    }
    // (A store of one text into or out of an element: moved straight when
    // it fits, move_one_text.)
    if (step.op == SL_REGISTER_JOIN_STORE && moved_elements(code, step) != 0) step.code |= JOIN_ONE_MOVE;
    // (One element appended onto a plain variable: written after its text.)
    if (append && !form->rules.back().left.subscripted && (step.code & JOIN_LITERAL_NUL) == 0)
      step.code |= JOIN_APPEND_ONE;
    // (Parts of texts of the code and variables joined into a plain string
    // variable, no call before them: a string store moves no array, so a
    // loop's records hold across it. One text alone is a COPY_TEXT, which
    // keeps them too.)
    if (step.op == SL_REGISTER_JOIN_STORE && !called && step.argument_count >= 2 &&
        (step.code & (JOIN_ELEMENT_PARTS | JOIN_INTO_ELEMENT | JOIN_VALUE_ONLY)) == 0)
      step.code |= JOIN_KEEPS_RECORDS;
    // (Two or three texts of the code and variables into a plain string
    // variable that is none of them: written straight into its storage,
    // which moves no array either.)
    if (step.op == SL_REGISTER_JOIN_STORE && !called && step.left.slot >= 0 && step.argument_count >= 2 &&
        step.argument_count <= 3 &&
        (step.code & (JOIN_ELEMENT_PARTS | JOIN_INTO_ELEMENT | JOIN_VALUE_ONLY | JOIN_LITERAL_NUL | JOIN_APPEND_ONE)) ==
            0 &&
        std::all_of(code.arguments.begin() + step.first_argument,
                    code.arguments.begin() + step.first_argument + step.argument_count,
                    [&](const sl_register_operand_s& part) {
                      return part.immediate || ((part.value == 0 || part.value == 1) &&
                                                (part.value != step.left.value || part.slot != step.left.slot));
                    }))
      step.code |= JOIN_PLAIN_FEW;
    step.form = form;
    forms_made.push_back(form_made_s{code.code.size(), statement, false, 0, returns});
    if (called) {
      forms_made.back().taken_over = true;
      lists.takeovers.push_back(
          rule_take_over_s{code.code.size(), static_cast<int>(first_join), statement, form, false, 0, false});
      lists.takeovers.back().refused_to_function = true;
    }
    code.code.push_back(step);
    // (A return leaves the code: its caller checks the program after the
    // call, as after a join over calls returned.)
    if (handing_calls && !returns) {
      afters.emplace_back(code.code.size(), statement);
      sl_register_instruction_s check;
      check.op = SL_REGISTER_CHECK_PROGRAM;
      check.statement = statement;
      code.code.push_back(check);
    }
    code.frame = true;
    code.may_hand_over = true;
    return true;
  };
  // A for loop's initialiser or increment that joins texts and calls
  // nothing (`s = t + "-"`, `s += "+"`), at the loop's statement, its
  // closing brace or a continue: as an expression statement's join or
  // append, its checks handing over there before anything is done, the
  // executor going on at the loop's test after it when it is to go on (an
  // increment then back to the test).
  auto joined_for_part = [&](const sl_bound_form_s* form, int statement, int32_t increment_of) {
    if (form == nullptr || form == &no_part || form->user_calls > 0 || form->builtin_calls) return false;
    const mark_s before = mark();
    const size_t forms_before = forms_made.size();
    bool made = join_step(form, statement, false);
    if (sl_register_instruction_s append; !made && compile_text_append(*form, statement, code, &append)) {
      add_form(append, statement, false, 0, false);
      made = true;
    }
    if (!made) return take_back(before);
    for (size_t f = forms_before; f < forms_made.size(); ++f) forms_made[f].increment_of = increment_of;
    return true;
  };
  auto text_increment_and_back = [&](int opener, int statement) {
    if (!joined_for_part(part_form(opener, 2), statement, opener)) return false;
    jump_back(opener, statement);
    return true;
  };
  // A for loop's increment that appends one built-in's text
  // (`s += FormatString("%d", j)`): through its call site, as the
  // expression statement's append, its hand-overs an increment's form's
  // and a take-over after the call on its loop's statement's rules.
  auto call_increment_and_back = [&](int opener, int statement) {
    const sl_bound_form_s* form = part_form(opener, 2);
    if (form == nullptr || form == &no_part || form->state != sl_bound_form_s::BOUND || !form->builtin_calls ||
        form->rules.empty())
      return false;
    const sl_bound_rule_s& store = form->rules.back();
    if (store.action != SL_BOUND_STORE || store.op != sl_op::ADD_ASSIGN || !store.text) return false;
    int builtins = 0;
    for (const sl_bound_rule_s& rule : form->rules) {
      if (rule.action == SL_BOUND_USER_CALL && !rule.builtin) return false;
      builtins += rule.action == SL_BOUND_CALL || (rule.action == SL_BOUND_USER_CALL && rule.builtin) ? 1 : 0;
    }
    if (builtins != 1) return false;
    const size_t forms_before = forms_made.size();
    if (!call_step(form, statement, false, 0)) return false;
    for (size_t f = forms_before; f < forms_made.size(); ++f) {
      forms_made[f].increment_of = opener;
      code.code[forms_made[f].at].given.made().rules_of = opener;
    }
    jump_back(opener, statement);
    return true;
  };
  // A switch of a string variable (a string local of the frame or a string
  // global) on text constant cases, on the machine: the text's case from a
  // table, the variable read where it lies; false for any other.
  auto text_switch = [&](int32_t statement, int32_t closing) {
    const sl_bound_form_s* kept = returned_variable_form(program, program.plans[size_t(statement)]);
    if (kept == nullptr || kept->rules.size() != 1) return false;
    const sl_bound_operand_s& value = kept->rules[0].right;
    if (value.subscripted || value.kind != SL_BOUND_TEXT || value.index < 0 ||
        value.native != static_cast<uint32_t>(VP_TYPE_STRING) ||
        (value.source != SL_BOUND_GLOBAL &&
         (value.source != SL_BOUND_LOCAL || value.index >= code.variables || ((code.text_slots >> value.index) & 1) == 0)))
      return false;
    text_switch_made_s made{statement, {}, -1, -1};
    if (!switch_text_cases(object, statement, &made.cases, &made.default_at, &made.closing) || made.closing != closing)
      return false;
    sl_register_instruction_s jump;
    jump.op = SL_REGISTER_SWITCH_TEXT;
    jump.statement = statement;
    jump.right = {false, value.index, value.source == SL_BOUND_GLOBAL ? 1 : 0};
    jump.function = static_cast<int32_t>(text_switches_made.size());
    checks.emplace_back(code.code.size(), statement * 2);
    code.code.push_back(jump);
    code.may_hand_over = true;
    known[place_of(statement)].switch_run = true;
    // (A label fallen into is evaluated: its text is the statement's value.)
    for (const auto& [text, at] : made.cases) {
      known_s& label = known[place_of(at)];
      if (label.labelled) continue;
      label.labelled = label.text_label = true;
      label.label = static_cast<int64_t>(code.texts.size());
      code.texts.push_back(text);
    }
    known[table_size] = known_s{known[table_size].opens, -1, 0, false, false, known[table_size].open_first, {-1, -1}};
    text_switches_made.push_back(std::move(made));
    return true;
  };
  std::vector<std::pair<int32_t, int32_t>>& loop_entries = lists.loop_entries;
  // The for loops' initialisers, where the loop is entered before it has started.
  std::vector<std::pair<int32_t, int32_t>>& initialiser_starts = lists.initialiser_starts;
  // Without hand-overs of statements not run yet: the forms the code lacks,
  // all of them, so that it is made again once they are all found; the
  // code is not kept (UNKNOWN).
  std::vector<sl_form_wait_s> waits;
  for (size_t k = size_t(region_first - unit.body_first); k < unit.steps.size() && k <= size_t(region_last - unit.body_first);
       ++k) {
    const int statement = unit.body_first + static_cast<int>(k);
    const sl_function_step_s& step = unit.steps[k];
    starts[k] = static_cast<int32_t>(code.code.size());
    if (step.kind == SL_FUNCTION_SKIP || step.kind == SL_FUNCTION_DECLARATION) continue;
    // An else is only ever gone past: a false test goes on inside its block.
    if (object.execute_keyword_of(statement) == SL_KEYWORD_ELSE) continue;
    const bool chain = step.kind == SL_FUNCTION_CHAIN_IF || step.kind == SL_FUNCTION_ELSEIF;
    if (step.kind == SL_FUNCTION_IF_END || step.kind == SL_FUNCTION_CHAIN_END || step.kind == SL_FUNCTION_BLOCK_END) {
      jumps.emplace_back(code.code.size(), step.next);
      sl_register_instruction_s jump;
      jump.op = SL_REGISTER_JUMP;
      jump.statement = statement;
      code.code.push_back(jump);
      continue;
    }
    const bool expression = step.kind == SL_FUNCTION_STATEMENT;
    // While loops: the test, its closing brace back to it,
    // a break past the loop and a continue back to its test.
    bool loop_test = false;
    if (step.kind == SL_FUNCTION_EXECUTOR) {
      const sl_statement_plan_s& what = program.plans[size_t(statement)];
      const uint32_t keyword = what.keyword;
      int32_t to = -1;
      if (what.kind == KIND_FOR_END && for_test(what.opener) >= 0) {
        if (!increment_and_back(what.opener, statement) && !number_increment_and_back(what.opener, statement) &&
            !text_increment_and_back(what.opener, statement) && !call_increment_and_back(what.opener, statement) &&
            !increment_form_and_back(what.opener, statement))
          hand_over(statement);
        continue;
      }
      if (what.kind == KIND_FOR_END &&
          std::find(fors_not_run.begin(), fors_not_run.end(), what.opener) != fors_not_run.end()) {
        hand_over(statement);
        code.code.back().unary = true;
        continue;
      }
      if (what.kind == KIND_WHILE_END && is_loop(what.opener)) {
        to = what.opener;
      } else if (keyword == SL_KEYWORD_BREAK || keyword == SL_KEYWORD_CONTINUE) {
        // The innermost loop or switch holding it, when it is a while loop
        // (the last of the blocks open there, which are in the order they open).
        const breakable_s* inner = nullptr;
        breakable_s found{};
        const size_t at = place_of(statement);
        for (uint32_t i = known[at].open_first; at < table_size && i < known[at + 1].open_first; ++i) {
          const sl_brace_s& block = spans[open_list[i]].brace;
          const int32_t closing = static_cast<int32_t>(block.spare[0]);
          if (breakable_keyword(block.keyword) && closing > statement && (keyword == SL_KEYWORD_BREAK || block.keyword != SL_KEYWORD_SWITCH) &&
              (inner == nullptr || block.opener > inner->opener)) {
            found = breakable_s{block.opener, closing, block.keyword};
            inner = &found;
          }
        }
        if (inner != nullptr && (inner->keyword == SL_KEYWORD_WHILE || inner->keyword == SL_KEYWORD_DO))
          to = keyword == SL_KEYWORD_BREAK ? inner->closing + 1 : inner->opener;
        if (inner != nullptr && inner->keyword == SL_KEYWORD_SWITCH && switched(inner->opener))
          to = inner->closing + 1;
        if (inner != nullptr && inner->keyword == SL_KEYWORD_FOR && for_test(inner->opener) >= 0) {
          if (keyword == SL_KEYWORD_BREAK) {
            to = inner->closing + 1;
          } else {
            if (!increment_and_back(inner->opener, statement) &&
                !number_increment_and_back(inner->opener, statement) &&
                !text_increment_and_back(inner->opener, statement) &&
                !call_increment_and_back(inner->opener, statement) &&
                !increment_form_and_back(inner->opener, statement))
              hand_over(statement);
            continue;
          }
        }
        if (inner != nullptr && inner->keyword == SL_KEYWORD_FOR &&
            std::find(fors_not_run.begin(), fors_not_run.end(), inner->opener) != fors_not_run.end()) {
          hand_over(statement);
          code.code.back().unary = true;
          continue;
        }
      } else if (keyword == SL_KEYWORD_DO && what.closing > statement && is_loop(statement)) {
        // A do loop enters its block, which its closing brace repeats
        // until a break: the statement evaluates nothing. One past the
        // deepest block goes to the executor.
        const int32_t open = open_blocks(statement, false);
        if (open + 3 >= SL_BLOCK_LEVELS) {
          hand_over(statement);
          continue;
        }
        to = statement + 1;
      } else if (keyword == SL_KEYWORD_CASE || keyword == SL_KEYWORD_DEFAULT) {
        // A label fallen into: a case is evaluated (its constant), a
        // default evaluates nothing.
        int64_t label = 0;
        if (keyword == SL_KEYWORD_DEFAULT) continue;
        if (!case_value(statement, &label)) {
          hand_over(statement);
          continue;
        }
        if (known[place_of(statement)].text_label) {
          // A text: its value put into the working pool as a join's alone.
          sl_register_instruction_s value;
          value.op = SL_REGISTER_JOIN_STORE;
          value.code = JOIN_VALUE_ONLY;
          value.statement = statement;
          value.left = {false, -1, 0};
          value.first_argument = static_cast<int32_t>(code.arguments.size());
          value.argument_count = 1;
          code.arguments.push_back(sl_register_operand_s{true, 0, label});
          forms_made.push_back(form_made_s{code.code.size(), statement, false, 0, false});
          code.code.push_back(value);
          code.frame = code.may_hand_over = true;
          continue;
        }
        sl_register_instruction_s end;
        end.op = SL_REGISTER_END_STATEMENT;
        end.statement = statement;
        end.right = {true, 0, label};
        code.code.push_back(end);
        continue;
      } else if (keyword == SL_KEYWORD_SWITCH && what.kind == KIND_KEYWORD && what.closing > statement) {
        // A switch of an int value on int constant cases: the value, then
        // the table's jump; anything else is the executor's.
        switch_made_s made{statement, {}, -1, -1};
        const mark_s before = mark();
        const size_t first = before.code;
        const int32_t open = open_blocks(statement, false);
        sl_statement_plan_s& switch_plan = program.plans[size_t(statement)];
        const sl_bound_form_s* form = evaluated_form(program, switch_plan);
        std::vector<size_t>& checked = lists.checked;
        checked.clear();
        int32_t value = 0;
        // (A value worked out of calls too, `switch (kind(i))`, when each is
        // made straight and never hands over: the table's jump follows the
        // value, with no hand-over after the call to go on at.)
        const bool calls = form != nullptr && form->user_calls > 0 &&
                           (integer_calls_form(*form) || user_calls_elements_form(*form));
        // (Or int arithmetic alone over any element, global or local: by
        // keys, of two or three axes, `switch (verb_of[w])`.)
        const bool elements = form != nullptr && int_elements_form(*form);
        // (Or over the values of built-ins whose value is an int,
        // `switch (GetStringLength(s))`, `switch (TextToInteger(f))`: each
        // call a site whose hand-overs are the switch's, at its statement
        // before anything is done, at the case its value chooses once it
        // is.)
        auto switched_builtin = [](int32_t built_in) {
          return built_in == sl_machine::GET_STRING_LENGTH || built_in == sl_machine::TEXT_TO_INTEGER ||
                 built_in == sl_machine::FIND_IN_STRING;
        };
        bool builtins = form != nullptr && form->state == sl_bound_form_s::BOUND && builtin_arithmetic_form(*form);
        for (size_t r = 0; builtins && r < form->rules.size(); ++r) {
          const sl_bound_rule_s& rule = form->rules[r];
          builtins = rule.action != SL_BOUND_USER_CALL ||
                     (rule.builtin && switched_builtin(rule.code));
        }
        std::vector<std::pair<size_t, int>>& taken_over = lists.taken_over;
        taken_over.clear();
        bool compiled = open + 3 < SL_BLOCK_LEVELS && form != nullptr &&
                        (form->plain_integer || calls || elements || builtins) &&
                        switch_integer_cases(object, statement, &made.cases, &made.default_at, &made.closing) &&
                        made.closing == what.closing &&
                        compile_register_form(object, *form, statement, first_statement, code, &value, &checked,
                                              builtins || calls ? &taken_over : nullptr);
        // (One such built-in's value alone, its call the form's last rule,
        // int arithmetic for its arguments before it: its site puts the
        // value into the jump's register.)
        const bool lone_builtin =
            form != nullptr && form->state == sl_bound_form_s::BOUND && !form->rules.empty() &&
            form->rules.back().action == SL_BOUND_CALL &&
            switched_builtin(form->rules.back().code);
        if (!compiled && lone_builtin && open + 3 < SL_BLOCK_LEVELS) {
          take_back(before);
          checked.clear();
          made.cases.clear();
          value = code.variables + static_cast<int32_t>(form->rules.size()) - 1;
          sl_register_instruction_s site_made;
          compiled = switch_integer_cases(object, statement, &made.cases, &made.default_at, &made.closing) &&
                     made.closing == what.closing &&
                     compile_call_site(object, *form, statement, first_statement, false, code, &site_made, &checked,
                                       false, value);
          if (compiled) {
            code.code.push_back(site_made);
            builtins = true;
          }
        }
        for (size_t i = first; compiled && i < code.code.size(); ++i) compiled = !stores_value(code.code[i].op);
        // (A call whose code may hand over is followed by the check that
        // the script was not loaded again during it: if it was, the
        // executor goes on at the case the value chose.)
        bool handing = false;
        if (compiled && calls) {
          bool self = false;
          handing = calls_handing(first, &self);
          compiled = !self;
        }
        // (Or a join over calls' int, `switch (counts[name_of(i)])`, `switch
        // (decimal(GetStringSegment(t, 0, 2)))`, put into a register for the
        // jump by the form's statement, whose hand-overs are the switch's.)
        bool joined_switch = false;
        if (!compiled && open + 3 < SL_BLOCK_LEVELS) {
          take_back(before);
          checked.clear();
          taken_over.clear();
          made.cases.clear();
          const sl_bound_form_s* joined = form != nullptr ? form : keyed_by_calls_form(program, switch_plan);
          joined_switch = switch_integer_cases(object, statement, &made.cases, &made.default_at, &made.closing) &&
                          made.closing == what.closing &&
                          join_calls_step(joined, statement, false, true, 0, false, true,
                                          static_cast<int32_t>(switches_made.size()));
          if (joined_switch) value = joined_into;
          compiled = joined_switch;
        }
        if (!compiled) {
          take_back(before);
          if (open + 3 < SL_BLOCK_LEVELS && text_switch(statement, what.closing)) continue;
          if (form == nullptr && !hand_overs)
            waits.push_back(sl_form_wait_s{statement, sl_form_wait_s::EVALUATED_FORM});
          hand_over(statement);
          continue;
        }
        for (size_t at : checked) checks.emplace_back(at, statement * 2);
        if (handing) {
          checked_switches.emplace_back(code.code.size(), switches_made.size());
          sl_register_instruction_s check;
          check.op = SL_REGISTER_CHECK_PROGRAM;
          check.statement = statement;
          code.code.push_back(check);
        }
        bool sited = false;
        for (size_t i = first; builtins && i < code.code.size(); ++i) {
          if (code.code[i].op != SL_REGISTER_BUILTIN) continue;
          form_made_s site_made{i, statement, false, 0, false};
          site_made.switch_of = static_cast<int32_t>(switches_made.size());
          forms_made.push_back(site_made);
          code.frame = code.may_hand_over = true;
          sited = true;
        }
        // (An element read after a call, `switch (kinds[pick(8)])`, whose
        // refusal the operation list takes over at its rule: its int goes
        // on at the jump, as a site's does.)
        if (compiled && !taken_over.empty()) {
          code.frame = code.may_hand_over = true;
          for (const auto& [at, rule] : taken_over) {
            rule_take_over_s taken{at, rule, statement, form, false, 0, false};
            taken.switch_of = static_cast<int32_t>(switches_made.size());
            lists.takeovers.push_back(taken);
          }
          sited = true;
        }
        if (sited || joined_switch) made.jump_at = static_cast<int32_t>(code.code.size());
        sl_register_instruction_s jump;
        jump.op = SL_REGISTER_SWITCH;
        jump.statement = statement;
        jump.right = {false, value, 0};
        jump.target = static_cast<int32_t>(switches_made.size());
        code.code.push_back(jump);
        known[place_of(statement)].switch_run = true;
        for (const auto& [integer, at] : made.cases)
          if (!known[place_of(at)].labelled) {
            known[place_of(at)].labelled = true;
            known[place_of(at)].label = integer;
          }
        known[table_size] = known_s{known[table_size].opens, -1, 0, false, false, known[table_size].open_first, {-1, -1}};
        switches_made.push_back(std::move(made));
        continue;
      } else if (keyword == SL_KEYWORD_WHILE && what.kind == KIND_TEST && is_loop(statement)) {
        loop_test = true;
        loop_entries.emplace_back(statement, starts[k]);
        while_loops.emplace_back(statement, starts[k]);
        // (Before the test, which its jumps back go on at past them.)
        if (code.code.size() == size_t(starts[k])) forget_loop_keys(statement, starts[k], 1);
      } else if (keyword == SL_KEYWORD_FOR && what.kind == KIND_TEST && what.closing > statement) {
        // A for loop: its initialiser (whose cut is not warned of: the
        // executor clears the value after it), then its test; a test that
        // is missing, or any part not compiled, hands over at the loop.
        const sl_bound_form_s* init = part_form(statement, 0);
        const sl_bound_form_s* tested = part_form(statement, 1);
        // (A test that could not be bound runs on its operation list.)
        if (tested == nullptr) tested = unbound_part_form_of(program, statement, 1);
        // Entered in a running call at its test, a loop whose initialiser
        // has run once only (main's, say) has no form for it: reached from
        // before, the loop is handed over whole at its statement.
        const bool init_handed = init == nullptr && in_place;
        if ((init == nullptr && !in_place) || tested == nullptr) {
          if (!hand_overs && init == nullptr && !in_place)
            waits.push_back(sl_form_wait_s{statement, sl_form_wait_s::INITIALISER});
          if (!hand_overs && tested == nullptr) waits.push_back(sl_form_wait_s{statement, sl_form_wait_s::TEST});
          hand_over(statement);
          if (for_not_run(statement)) {
            code.code.back().unary = true;
            fors_not_run.push_back(statement);
          }
          continue;
        }
        const mark_s before = mark();
        int32_t value = 0;
        bool made = tested != &no_part;
        if (init_handed) {
          hand_over(statement);
          // (A loop inside the code's own run once only: not yet run twice.)
          if (for_not_run(statement)) code.code.back().unary = true;
        } else if (made && init != &no_part && compile_part(init, statement, false, true, &value, statement)) {
          // (Int arithmetic over built-ins' values too, `i =
          // GetStringLength(s) - 1`, each call a site whose hand-overs are
          // the initialiser's: at the loop's statement before anything is
          // done, at its test once it is.)
          sl_register_instruction_s clear;
          clear.op = SL_REGISTER_CLEAR_CUT;
          clear.statement = statement;
          code.code.push_back(clear);
        } else if (made && init != &no_part && !calls_user_function(*init) &&
                   number_step(init, statement, false, statement)) {
          // (The executor's for initialiser warns of no cut: the mark is
          // cleared before the statement's end would warn of it.)
          if (!code.code.empty() && code.code.back().op == SL_REGISTER_END_NUMBERS) {
            sl_register_instruction_s clear;
            clear.op = SL_REGISTER_CLEAR_CUT;
            clear.statement = statement;
            code.code.insert(code.code.end() - 1, clear);
          } else {
            take_back(before);
            made = false;
          }
        } else if (made && init != &no_part && init_call_step(init, statement)) {
        } else if (made && init != &no_part && joined_for_part(init, statement, statement)) {
        } else if (made && init != &no_part && init_form_step(init, statement)) {
        } else if (init != &no_part) {
          made = false;
        }
        // (Before the test, where the loop is entered but not turned.)
        int32_t entered_at = static_cast<int32_t>(code.code.size());
        if (made) forget_loop_keys(statement, entered_at, 0);
        const int32_t test_at = static_cast<int32_t>(code.code.size());
        const size_t open = size_t(open_blocks(statement, false));
        const bool test_open = made && open + 3 < size_t(SL_BLOCK_LEVELS);
        const bool test_made = test_open && compile_part(tested, statement, true, false, &value, -1, what.closing + 1);
        // A test the instructions cannot make (a built-in's value, a text
        // compared, one that could not be bound) through its call site or
        // form, as a while loop's test, the loop found started at its
        // hand-overs.
        const size_t number_checks = checks.size();
        if (test_open && !test_made && tested != &no_part &&
            number_test_step(tested, statement, what.closing + 1, true, true)) {
          for (size_t c = number_checks; c < checks.size(); ++c) checks[c].second |= 1;
          known[place_of(statement)].for_test = test_at;
          loop_entries.emplace_back(statement, entered_at);
          if (in_place && !init_handed) initialiser_starts.emplace_back(statement, starts[k]);
          continue;
        }
        if (test_open && !test_made && for_test_step(tested, statement, what.closing + 1)) {
          known[place_of(statement)].for_test = test_at;
          loop_entries.emplace_back(statement, entered_at);
          if (in_place && !init_handed) initialiser_starts.emplace_back(statement, starts[k]);
          continue;
        }
        made = test_made;
        if (!made) {
          take_back(before);
          hand_over(statement);
          continue;
        }
        known[place_of(statement)].for_test = test_at;
        loop_entries.emplace_back(statement, entered_at);
        if (in_place && !init_handed) initialiser_starts.emplace_back(statement, starts[k]);
        sl_register_instruction_s& compared = code.code.back();
        if (compared.op >= SL_REGISTER_EQ && compared.op <= SL_REGISTER_GE && compared.result == value) {
          compared.op = static_cast<uint8_t>(compared.op - SL_REGISTER_EQ + SL_REGISTER_IF_EQ);
          jumps.emplace_back(code.code.size() - 1, what.closing + 1);
        } else {
          sl_register_instruction_s end;
          end.op = SL_REGISTER_IF_FALSE;
          end.statement = statement;
          end.right = {false, value, 0};
          jumps.emplace_back(code.code.size(), what.closing + 1);
          code.code.push_back(end);
        }
        continue;
      }
      if (to >= 0) {
        jumps.emplace_back(code.code.size(), to);
        sl_register_instruction_s jump;
        jump.op = SL_REGISTER_JUMP;
        jump.statement = statement;
        code.code.push_back(jump);
        continue;
      }
    }
    const bool test = step.kind == SL_FUNCTION_IF || chain || loop_test;
    // (A return of an int, dword or qword function's own code, its value
    // checked against its type by the RETURN.)
    const bool int_return =
        step.kind == SL_FUNCTION_RETURN && !in_place && !code.void_result && !code.text_result && !real_result;
    if (in_place && step.kind == SL_FUNCTION_RETURN) {
      hand_over(statement);
      continue;
    }
    // A void function's return of no value (its rules only the closing one)
    // leaves the call with none, wherever it stands; one of a value is the
    // executor's error.
    if (code.void_result && step.kind == SL_FUNCTION_RETURN) {
      const sl_statement_s* entry = object.program.epm.at(statement);
      const sl_op_rule_s* rule =
          entry != nullptr && entry->first_rule >= 0 ? object.program.orm.at(entry->first_rule) : nullptr;
      if (entry != nullptr && (entry->first_rule < 0 || (rule != nullptr && rule->o_type == 0)))
        void_return(statement);
      else
        hand_over(statement);
      continue;
    }
    if (!test && step.kind != SL_FUNCTION_RETURN && !expression) {
      hand_over(statement);
      continue;
    }
    sl_statement_plan_s& statement_plan = program.plans[size_t(statement)];
    // A test opens a block; one past the deepest goes to the executor.
    if (test) {
      const size_t open = size_t(open_blocks(statement, false));
      if (open + 3 >= size_t(SL_BLOCK_LEVELS)) {
        hand_over(statement);
        continue;
      }
    }
    const sl_bound_form_s* form = evaluated_form(program, statement_plan);
    if (form == nullptr && step.kind == SL_FUNCTION_RETURN && code.text_result)
      form = returned_variable_form(program, statement_plan);
    if (form == nullptr && step.kind == SL_FUNCTION_RETURN && code.text_result)
      form = returned_call_text_form(program, statement_plan);
    // A false chain test goes on at the elseif, or inside the else's block;
    // a false loop test past the loop.
    const int32_t false_next = loop_test ? program.plans[size_t(statement)].closing + 1
                               : chain && step.else_closing >= 0 ? step.next + 1
                                                                 : step.next;
    // A statement that calls a built-in runs through its form, else it is
    // left to the executor as one whose form is unknown.
    // (A bound form the code cannot run stays so, as does a form that
    // could not be bound: reaching its hand-over is no reason to make the
    // code again.)
    bool never_run = form == nullptr && form_unbound(program, statement_plan);
    // (A key that is a join, "counts[a + \":\" + b] += 1;": its form kept
    // for the code alone, made as a bound one is by the steps below that
    // join its keys, the others refusing it.)
    const sl_bound_form_s* const joined =
        never_run && (expression || test) ? keyed_by_joins_form(program, statement_plan) : nullptr;
    const bool joined_keys =
        joined != nullptr && (joined->key_readers || (joined->user_calls == 0 && !joined->builtin_calls));
    if (joined_keys) form = joined;
    if (form != nullptr && form->builtin_calls && !joined_keys && step.kind != SL_FUNCTION_RETURN) {
      // (A built-in's text compared, "GetStringSegment(t, i, 1) == \"c\"",
      // is a join over calls' test.)
      // (But one alone against a text, "ca == GetStringSegment(b, j - 1,
      // 1)", through its call site, which compares the text where it lies.)
      if (test && compared_call_form(*form) && call_step(form, statement, true, false_next)) continue;
      if (test && join_calls_step(form, statement, false, true, false_next)) continue;
      // (So is a join over user calls with a built-in's text among its
      // parts, "n += pad(0) + FormatString(\"%d\", i)".)
      bool user_functions = false;
      for (const sl_bound_rule_s& rule : form->rules)
        user_functions = user_functions || (rule.action == SL_BOUND_USER_CALL && !rule.builtin);
      // (And an append of built-ins' texts alone, "r += GetStringSegment(s,
      // i, 1)", whose store the call site leaves to the operation list.)
      const bool append = !form->rules.empty() && form->rules.back().action == SL_BOUND_STORE &&
                          form->rules.back().op == sl_op::ADD_ASSIGN && form->rules.back().text;
      // (One built-in's text alone appended onto a string local, "out +=
      // GetStringSegment(s, i, 1)", through its call site, which appends
      // it where the local's text lies; a built-in given another's text,
      // two sites, costs more so than the join.)
      int builtins = 0;
      for (const sl_bound_rule_s& rule : form->rules)
        builtins += rule.action == SL_BOUND_CALL || (rule.action == SL_BOUND_USER_CALL && rule.builtin) ? 1 : 0;
      if (expression && append && !user_functions && builtins == 1 && call_step(form, statement, false, false_next))
        continue;
      if (expression && (user_functions || append) && join_calls_step(form, statement, false)) continue;
      if ((test || expression) && call_step(form, statement, test, false_next)) continue;
      // (Arithmetic on its value is compiled below.)
      if (!builtin_arithmetic_form(*form)) {
        // (An int statement of user calls and built-ins that nothing above
        // takes, "t = t + weigh(i) + GetStringLength(g);", a join over
        // calls all the same.)
        if (expression && user_functions && join_calls_step(form, statement, false, false, 0, true)) continue;
        // (And numbers over user calls and built-ins, "w = f(x) +
        // GetStringLength(s) / 2.0;".)
        if (expression && number_step(form, statement, true)) continue;
        if (test && number_test_step(form, statement, false_next, true, false, true)) continue;
        if ((test || expression) && form_step(form, statement, test, false_next)) continue;
        never_run = form->state == sl_bound_form_s::BOUND;
        form = nullptr;
        if (!hand_overs) waits.push_back(sl_form_wait_s{statement, sl_form_wait_s::NEVER});
      }
    } else if (form == nullptr && !hand_overs) {
      waits.push_back(sl_form_wait_s{statement, sl_form_wait_s::FORM});
    }
    if (form == nullptr) {
      if (expression && never_run && join_calls_step(stored_call_text_form(program, statement_plan), statement, false))
        continue;
      // (A key that is a call's text: "counts[lower_of(i)] += 1;".)
      if (never_run && (expression || test)) {
        const sl_bound_form_s* keyed = keyed_by_calls_form(program, statement_plan);
        if (test && join_calls_step(keyed, statement, false, true, false_next)) continue;
        if (expression && (join_calls_step(keyed, statement, false) ||
                           join_calls_step(keyed, statement, false, false, 0, true)))
          continue;
      }
      if ((expression || test) && never_run && list_step(statement_plan, statement, test, false_next)) continue;
      // (An int function's return of an element keyed by a call's text,
      // "return weights[key_of(i)];".)
      // (Or of the int of a built-in after them, "return GetStringLength(
      // tag(i));".)
      if (int_return && never_run &&
          (join_calls_step(keyed_by_calls_form(program, statement_plan), statement, false, true, 0, false, true) ||
           join_calls_step(returned_call_text_form(program, statement_plan), statement, false, true, 0, false, true)))
        continue;
      // A statement not yet run twice (an error branch, say) goes to the
      // executor when it is reached, once the others have waited long enough.
      hand_over(statement);
      code.code.back().unary = remade_when_taken && !never_run;
      continue;
    }
    if (step.kind == SL_FUNCTION_RETURN && real_result) {
      if (number_return_step(form, statement)) continue;
      // A return of one built-in's value alone ("return ArcCosine(a);")
      // through its call site, as an int function's is.
      if (!in_place && form->builtin_calls && call_step(form, statement, false, 0, true)) continue;
      if (!form_step(form, statement, false, 0, true)) hand_over(statement);
      continue;
    }
    if (step.kind == SL_FUNCTION_RETURN && code.text_result) {
      if (!form->lone_text) {
        if (!in_place && join_step(form, statement, true)) continue;
        if (join_calls_step(form, statement, true)) continue;
        // A built-in's text through its call site, any other text (a join
        // over calls, say) through its form.
        if (!in_place && form->builtin_calls && call_step(form, statement, false, 0, true)) continue;
        if (!in_place && form_step(form, statement, false, 0, true)) continue;
        hand_over(statement);
        continue;
      }
      sl_register_instruction_s end;
      end.op = SL_REGISTER_RETURN_TEXT;
      end.statement = statement;
      end.target = static_cast<int32_t>(code.texts.size());
      code.texts.push_back(form->texts[size_t(form->rules[0].right.index)]);
      code.code.push_back(end);
      continue;
    }
    const bool plain = form->plain_integer || form->element_texts;
    int32_t value = 0;
    const mark_s before = mark();
    const size_t first = before.code;
    std::vector<size_t>& checked = lists.checked;
    checked.clear();
    std::vector<std::pair<size_t, int>>& taken_over = lists.taken_over;
    taken_over.clear();
    bool compiled =
        (plain || joined_keys || builtin_arithmetic_form(*form) ||
         ((step.kind == SL_FUNCTION_RETURN || test || expression) && form->user_calls > 0 &&
          (integer_calls_form(*form) || user_calls_elements_form(*form))) ||
         (step.kind == SL_FUNCTION_RETURN && axes_arithmetic_form(*form)) ||
         (expression && dropped_text_call_form(object.globals.get(), *form))) &&
        compile_register_form(object, *form, statement, first_statement, code, &value, &checked, &taken_over,
                              expression);
    // A test's user call made as the call rule makes it is its form's.
    bool user_calls = false;
    for (size_t i = first; compiled && i < code.code.size(); ++i)
      user_calls = user_calls || code.code[i].op == SL_REGISTER_USER_CALL;
    if (user_calls && test) compiled = false;
    // A void call's missing value is taken by nothing but an expression
    // statement.
    for (size_t i = first; compiled && !expression && i < code.code.size(); ++i)
      compiled = !code.code[i].void_call;
    if (!compiled && joined_keys) {
      take_back(before);
      if (expression && number_step(form, statement, true)) continue;
      if (test && number_test_step(form, statement, false_next, true, false, true)) continue;
      if (expression && join_step(form, statement, false)) continue;
      // (A built-in's value stored under such a key, "flag[GetStringSegment(
      // k, 5, n)] = TextToInteger(v);", through its call site.)
      if (expression && call_step(form, statement, false, 0, false, true)) continue;
      // (Else on its operation list, as a form not bound is.)
      if (list_step(statement_plan, statement, test, false_next)) continue;
      hand_over(statement);
      continue;
    }
    if (!compiled) {
      take_back(before);
      if (expression && number_step(form, statement, true)) continue;
      if (test && number_test_step(form, statement, false_next, true, false, true)) continue;
      if (test && join_calls_step(form, statement, false, true, false_next)) continue;
      if (expression && join_step(form, statement, false)) continue;
      if (expression && join_calls_step(form, statement, false)) continue;
      // (An int statement of built-ins' arithmetic whose call rules cannot
      // make it, a built-in's text given to a call whose int another is
      // given, "n = new_node(3, intern(GetStringSegment(s, a, b)));", a
      // join over calls all the same.)
      if (expression && form->builtin_calls && join_calls_step(form, statement, false, false, 0, true)) continue;
      if (sl_register_instruction_s append; expression && compile_text_append(*form, statement, code, &append)) {
        add_form(append, statement, false, 0, false);
        continue;
      }
      if (sl_register_instruction_s handle;
          (expression || test) && compile_handle_rule(*form, statement, test, code, &handle)) {
        add_form(handle, statement, test, false_next, false);
        continue;
      }
      if ((expression || test) && form_step(form, statement, test, false_next)) continue;
      // A return of one built-in's value alone ("return GetStringLength(k);")
      // through its call site, as a string function's is; of an int
      // function, its int value then returned as a register's is.
      // (So is its text compared, "return GetStringSegment(s, n - k, k) ==
      // suffix;", the comparison's value returned from that register.)
      const int32_t held = code.variables + static_cast<int32_t>(form->rules.size());
      if (step.kind == SL_FUNCTION_RETURN && !in_place && form->builtin_calls &&
          (held < MOST_REGISTERS || !compared_call_form(*form)) && call_step(form, statement, false, 0, true)) {
        sl_register_instruction_s& site_made = code.code.back();
        if (!code.void_result && !code.text_result && site_made.op == SL_REGISTER_BUILTIN &&
            held < MOST_REGISTERS) {
          site_made.result = held;
          code.sites[size_t(site_made.site)].return_int = true;
          register_return(statement, held);
        }
        continue;
      }
      // (An int function's return over user calls, or of joins compared,
      // as a test's join over calls: "return decimal(GetStringSegment(t, 0,
      // 4)) * 100;", "return a + b == c;".)
      if (int_return && join_calls_step(form, statement, false, true, 0, false, true)) continue;
      if (step.kind == SL_FUNCTION_RETURN && !in_place && !code.void_result && number_return_step(form, statement))
        continue;
      if (step.kind == SL_FUNCTION_RETURN && !in_place && form_step(form, statement, false, 0, true)) continue;
      hand_over(statement);
      continue;
    }
    // A test's or return's cut store would be warned of elsewhere than the
    // executor warns of it: such a statement is handed over.
    bool stores = false;
    for (size_t i = first; i < code.code.size(); ++i)
      stores = stores || stores_value(code.code[i].op) ||
               (code.code[i].op == SL_REGISTER_USER_CALL && code.code[i].code == 1);
    if (stores && !expression) {
      take_back(before);
      hand_over(statement);
      continue;
    }
    // A test's call that may hand over is left to the executor; an
    // expression statement's is followed by the check. A return's goes on
    // to return the value, as the executor's return of it does.
    // A test's straight calls of code that may hand over are followed by
    // a check before its branch: when the script was loaded again, the
    // operation list takes the statement over past its last rule with the
    // values made (the calls not made again), and the executor goes on at
    // the way its value takes (RULES_TAKEN_OVER's hand-overs).
    bool self = false;
    const bool handing = calls_handing(first, &self);
    const bool tested_calls = test && handing && !self && !user_calls && form->rules.size() < 32;
    if (!expression && handing && step.kind != SL_FUNCTION_RETURN && !tested_calls) {
      take_back(before);
      hand_over(statement);
      continue;
    }
    // A check that the program is the one the code was made for, put
    // before a comparison that ends the test (which branches on it), else
    // at the end: where it lies.
    const auto check_program = [&]() {
      const sl_register_instruction_s& last_made = code.code.back();
      const bool compared = last_made.op >= SL_REGISTER_EQ && last_made.op <= SL_REGISTER_GE &&
                            last_made.result == value && code.code.size() > first + 1;
      const size_t at = compared ? code.code.size() - 1 : code.code.size();
      sl_register_instruction_s check;
      check.op = SL_REGISTER_CHECK_PROGRAM;
      check.statement = statement;
      code.code.insert(code.code.begin() + static_cast<std::ptrdiff_t>(at), check);
      return at;
    };
    if (!expression && tested_calls && step.kind != SL_FUNCTION_RETURN) {
      const size_t at = check_program();
      taken_over.emplace_back(at, static_cast<int>(form->rules.size()));
    }
    // (A return whose value is worked out of a call of this function by
    // arithmetic alone reads nothing a new load may have changed.)
    bool arithmetic_after = step.kind == SL_FUNCTION_RETURN;
    // (Or of two or more calls of itself, "return leaves(lower[n]) +
    // leaves(upper[n]);", when nothing of the code can load the script
    // again: it is checked once the code is made.)
    bool self_calls_after = arithmetic_after;
    for (size_t i = first, calls = 0; self_calls_after && i < code.code.size(); ++i) {
      const uint8_t op = code.code[i].op;
      if (op == SL_REGISTER_CALL || op == SL_REGISTER_CALL_LATE) {
        arithmetic_after = arithmetic_after && ++calls == 1 && code.code[i].op == SL_REGISTER_CALL;
        self_calls_after = op == SL_REGISTER_CALL && size_t(code.code[i].callee) == program.register_functions.size();
      } else if (calls > 0) {
        // (A division by the call's value that fails is the operation's
        // error there, nothing made again.)
        const bool failing = (op == SL_REGISTER_DIV_CHECKED || op == SL_REGISTER_MOD_CHECKED) && code.code[i].prefix;
        arithmetic_after = arithmetic_after && (op <= SL_REGISTER_GE || op == SL_REGISTER_MOVE || failing);
        self_calls_after = op <= SL_REGISTER_GE || op == SL_REGISTER_MOVE || failing;
      }
    }
    if (!expression && self && !arithmetic_after && step.kind != SL_FUNCTION_RETURN && self_tests_checked) {
      // A test of a call of itself is followed by a check before its branch,
      // as an expression statement's is after its end: when the script was
      // loaded again the same branch goes on at a hand-over at either way,
      // the test's value made and the call not made again.
      const size_t at = check_program();
      lists.self_checks.push_back(self_test_s{at, statement, false_next});
    } else if (!expression && self && !arithmetic_after) {
      if (self_calls_after)
        self_returns = true;
      else
        self_tests = true;
    }
    for (size_t at : checked) checks.emplace_back(at, statement * 2);
    // (The operation list takes an element over in the call's frame.)
    if (!taken_over.empty()) code.frame = code.may_hand_over = true;
    for (const auto& [at, rule] : taken_over)
      lists.takeovers.push_back(
          rule_take_over_s{at, rule, statement, form, test, false_next, step.kind == SL_FUNCTION_RETURN});
    // A built-in's call in it has a form's hand-overs.
    for (size_t i = first; i < code.code.size(); ++i) {
      if (code.code[i].op != SL_REGISTER_BUILTIN) continue;
      forms_made.push_back(form_made_s{i, statement, test, false_next, step.kind == SL_FUNCTION_RETURN});
      code.frame = code.may_hand_over = true;
    }
    sl_register_instruction_s end;
    end.statement = statement;
    end.right = {false, value, 0};
    if (expression) {
      end.op = SL_REGISTER_END_STATEMENT;
      code.code.push_back(end);
      if (handing || self) {
        afters.emplace_back(code.code.size(), statement);
        sl_register_instruction_s check;
        check.op = SL_REGISTER_CHECK_PROGRAM;
        check.statement = statement;
        code.code.push_back(check);
      }
      continue;
    }
    if (step.kind != SL_FUNCTION_RETURN) {
      const int32_t next = false_next;
      // A test that ends in a comparison branches on it in one step.
      sl_register_instruction_s& compared = code.code.back();
      if (compared.op >= SL_REGISTER_EQ && compared.op <= SL_REGISTER_GE && compared.result == value) {
        compared.op = static_cast<uint8_t>(compared.op - SL_REGISTER_EQ + SL_REGISTER_IF_EQ);
        jumps.emplace_back(code.code.size() - 1, next);
        continue;
      }
      end.op = SL_REGISTER_IF_FALSE;
      jumps.emplace_back(code.code.size(), next);
    } else {
      end.op = SL_REGISTER_RETURN;
    }
    code.code.push_back(end);
  }
  if (!waits.empty()) return wait_for(program.functions[size_t(unit_index)], std::move(waits));
  // Floats held in registers that a form or call site would look for in the
  // frame: the code is made again with them there.
  if (code_reads_real_in_frame(code)) {
    if (floats_refused != nullptr) *floats_refused = true;
    return NONE;
  }
  // (The int locals a form or site writes into the frame for its run: no
  // float held in a register is one, nor read there by it.)
  if (code.real_slots != 0) {
    for (sl_register_instruction_s& made : code.code) made.locals &= ~code.real_slots;
    for (sl_register_call_site_s& site : code.sites) site.named &= ~code.real_slots;
  }
  const size_t body_code = code.code.size();
  if (!in_place && (code.code.empty() || code.code.front().op == SL_REGISTER_HAND_OVER)) return NONE;
  // A way through that runs into the closing brace is handed over there.
  // (A loop's code goes on past the loop so: a hand-over at each statement
  // outside it gone on at.)
  // (Few: the statement after the loop and those after the loops it holds.)
  std::vector<std::pair<int32_t, int32_t>>& outside = lists.outside;
  auto outside_hand_over = [&](int32_t statement) {
    for (const auto& [place, at] : outside)
      if (place == statement) return at;
    outside.emplace_back(statement, static_cast<int32_t>(code.code.size()));
    hand_over(statement);
    return outside.back().second;
  };
  int32_t at_end = -1;
  auto end_hand_over = [&]() {
    if (in_place) return outside_hand_over(region_last + 1);
    if (at_end < 0) {
      at_end = static_cast<int32_t>(code.code.size());
      // (A void function's closing brace returns as its executor's end does.)
      if (code.void_result)
        void_return(unit.body_end);
      else
        hand_over(unit.body_end);
    }
    return at_end;
  };
  const uint8_t last_op = code.code.back().op;
  if (last_op != SL_REGISTER_RETURN && last_op != SL_REGISTER_RETURN_TEXT && last_op != SL_REGISTER_RETURN_FLOAT &&
      last_op != SL_REGISTER_JUMP && last_op != SL_REGISTER_HAND_OVER)
    end_hand_over();
  // A text a string function's return cannot copy hands the call over at
  // the return, the executor meeting the same: what ran before it (a call,
  // a global's or an element's store, a built-in's) may not run twice, as
  // it would were the whole call left to the executor again.
  if (code.frame || (code.text_result && !in_place))
    for (size_t i = 0; i < code.code.size(); ++i)
      if (code.code[i].op == SL_REGISTER_RETURN_TEXT) {
        const int32_t over = static_cast<int32_t>(code.code.size());
        hand_over(code.code[i].statement);
        code.code[i].function = over;
      }
  for (const auto& [at, statement] : jumps) {
    if (in_place && (statement < region_first || statement > region_last) && statement >= unit.body_first &&
        statement <= unit.body_end) {
      code.code[at].target = outside_hand_over(statement);
      continue;
    }
    if (statement == unit.body_end) {
      code.code[at].target = end_hand_over();
      continue;
    }
    if (statement < unit.body_first || statement >= unit.body_end) return NONE;
    int32_t target = starts[size_t(statement - unit.body_first)];
    if (target < 0 || size_t(target) >= code.code.size()) return NONE;
    for (const auto& [opener, reset_at, count, in_while] : key_resets)
      if (in_while != 0 && opener == statement && reset_at == target && at > size_t(target)) target += count;
    code.code[at].target = target;
  }
  for (const auto& [at, opener] : test_jumps) code.code[at].target = for_test(opener);
  // Each switch's table, on ints or texts: the first case of each value in
  // chain order.
  auto start_of = [&](int32_t statement) { return starts[size_t(statement - unit.body_first)]; };
  auto make_table = [&](const auto& made, auto& table) {
    for (const auto& [value, at] : made.cases) table.cases.emplace_back(value, start_of(at + 1));
    std::stable_sort(table.cases.begin(), table.cases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    table.cases.erase(std::unique(table.cases.begin(), table.cases.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      table.cases.end());
    table.otherwise = made.default_at >= 0 ? start_of(made.default_at + 1) : start_of(made.closing);
  };
  for (const switch_made_s& made : switches_made) make_table(made, code.switches.emplace_back());
  for (const text_switch_made_s& made : text_switches_made) make_table(made, code.text_switches.emplace_back());
  // A check goes on at a hand-over of its statement, made once for each.
  // (Kept by statement in the table, with the place's started bit.)
  for (const auto& [at, place] : checks) {
    int32_t& made = known[place_of(place / 2)].check_over[place & 1];
    if (made < 0 || place_of(place / 2) == table_size) {
      made = static_cast<int32_t>(code.code.size());
      hand_over(place / 2);
      code.code.back().prefix = (place & 1) != 0;
    }
    code.code[at].target = made;
  }
  // After a statement whose call may have loaded the script again: a
  // hand-over at the statement after it, with the blocks open at it.
  for (const auto& [at, statement] : afters) {
    code.code[at].target = static_cast<int32_t>(code.code.size());
    hand_over(statement);
    sl_register_instruction_s& over = code.code.back();
    over.statement = statement + 1;
    over.code = 1;
  }
  for (const self_test_s& tested : lists.self_checks) {
    const sl_register_instruction_s again = code.code[tested.at + 1];
    code.code[tested.at].target = static_cast<int32_t>(code.code.size());
    const size_t branch = code.code.size();
    code.code.push_back(again);
    hand_over(tested.statement + 1);
    code.code.back().statement = tested.statement + 1;
    code.code.back().code = 1;
    code.code[branch].target = static_cast<int32_t>(code.code.size());
    hand_over(tested.next);
  }
  // A switch whose value's call loaded the script again: the same jump on
  // a table of hand-overs, each at the statement its case goes on at, with
  // the switch's block open there.
  // (So does a switch on built-ins' values whose site's statement the
  // operation list took over after the call, its value in the jump's
  // register.)
  for (size_t made_at = 0; made_at < switches_made.size(); ++made_at)
    if (switches_made[made_at].jump_at >= 0) checked_switches.emplace_back(size_t(-1), made_at);
  for (const auto& [at, made_at] : checked_switches) {
    switch_made_s& made = switches_made[made_at];
    const size_t jump_at = at == size_t(-1) ? size_t(made.jump_at) : at + 1;
    if (at != size_t(-1)) code.code[at].target = static_cast<int32_t>(code.code.size());
    made.handed_jump = static_cast<int32_t>(code.code.size());
    sl_register_instruction_s again = code.code[jump_at];
    again.target = static_cast<int32_t>(code.switches.size());
    code.code.push_back(again);
    std::vector<std::pair<int32_t, int32_t>> overs;  // statement, its hand-over
    auto over_at = [&](int32_t statement) {
      for (const auto& [each, place] : overs)
        if (each == statement) return place;
      overs.emplace_back(statement, static_cast<int32_t>(code.code.size()));
      hand_over(statement);
      return overs.back().second;
    };
    sl_register_function_s::switch_s table;
    for (const auto& [value, case_at] : made.cases) table.cases.emplace_back(value, over_at(case_at + 1));
    std::stable_sort(table.cases.begin(), table.cases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    table.cases.erase(std::unique(table.cases.begin(), table.cases.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      table.cases.end());
    table.otherwise = made.default_at >= 0 ? over_at(made.default_at + 1) : over_at(made.closing);
    code.switches.push_back(std::move(table));
  }
  // An element's read or store after a built-in's call goes on at an
  // instruction of its own, which has a form's hand-overs.
  for (const rule_take_over_s& taken : lists.takeovers) {
    sl_register_instruction_s over;
    over.op = SL_REGISTER_RULES_TAKEN_OVER;
    over.statement = taken.statement;
    over.form = taken.form;
    over.record = static_cast<int32_t>(taken.at);
    over.site = rules_take_over_site(*taken.form, taken.rule, taken.statement, code);
    if (taken.numbers) {
      over.number_call = sl_register_instruction_s::NUMBER_FLOAT;
      over.real_arguments = taken.real_rules;
    }
    (taken.refused_to_function ? code.code[taken.at].function : code.code[taken.at].target) =
        static_cast<int32_t>(code.code.size());
    forms_made.push_back(form_made_s{code.code.size(), taken.statement, taken.test, taken.next, taken.returns});
    forms_made.back().started = taken.started;
    forms_made.back().switch_of = taken.switch_of;
    code.code.push_back(over);
  }
  // A form's hand-overs: at its statement when the form hands it over, and
  // after it (for a test, at either way on) when the executor is to go on.
  for (const form_made_s& made : forms_made) {
    if (!made.taken_over) code.code[made.at].function = static_cast<int32_t>(code.code.size());
    hand_over(made.statement);
    code.code.back().prefix = made.started;
    if (made.returns) continue;
    if (made.switch_of >= 0) {
      code.code[made.at].callee = switches_made[size_t(made.switch_of)].handed_jump;
      continue;
    }
    code.code[made.at].callee = static_cast<int32_t>(code.code.size());
    if (made.increment_of >= 0) {
      hand_over(made.increment_of);
      code.code.back().prefix = true;
      continue;
    }
    hand_over(made.statement + (made.test ? 1 : 0));
    code.code.back().statement = made.statement + 1;
    code.code.back().code = 1;
    if (made.test) {
      // (A join over calls' test keeps its steps there: the way on when
      // false is its record.)
      sl_register_instruction_s& tested = code.code[made.at];
      const bool steps = tested.op == SL_REGISTER_FORM_IF && (tested.code & FORM_JOIN_CALLS) != 0;
      (steps ? tested.record : tested.first_argument) = static_cast<int32_t>(code.code.size());
      hand_over(made.next);
    }
  }
  if ((code.self_calls || self_tests) && code.may_hand_over) {
    self_tests_refused = !code.self_calls && !self_tests_checked;
    // (What the checks cannot take is made again with its calls of itself
    // through the record.)
    self_calls_straight_refused = !self_tests_refused && !self_calls_recorded;
    return NONE;
  }
  // Elements read before the calls of itself they are given to (or that
  // its int arithmetic reads after the first of them): nothing
  // of the code may change an array (it calls nothing but itself, stores
  // no element and hands nothing over), else it is made again without.
  // (So may a return of calls of itself after the first when the code may
  // hand over: a hand-over is of a statement the code holds, whose
  // instructions are such.)
  if (pre_reads_made || (self_returns && code.may_hand_over)) {
    bool kept = !code.frame;
    std::vector<int32_t> held;
    for (const sl_register_instruction_s& made : code.code)
      if (made.op != SL_REGISTER_HAND_OVER) held.push_back(made.statement);
    std::sort(held.begin(), held.end());
    for (size_t i = 0; kept && i < code.code.size(); ++i) {
      const sl_register_instruction_s& made = code.code[i];
      switch (made.op) {
        case SL_REGISTER_HAND_OVER:
          kept = made.statement < 0 || std::binary_search(held.begin(), held.end(), made.statement) ||
                 quiet_return(object, made.statement);
          break;
        case SL_REGISTER_CALL: kept = size_t(made.callee) == program.register_functions.size(); break;
        case SL_REGISTER_COMPUTE: case SL_REGISTER_ADD: case SL_REGISTER_SUB: case SL_REGISTER_MUL:
        case SL_REGISTER_DIV: case SL_REGISTER_MOD: case SL_REGISTER_EQ: case SL_REGISTER_NE: case SL_REGISTER_LT:
        case SL_REGISTER_GT: case SL_REGISTER_LE: case SL_REGISTER_GE: case SL_REGISTER_IF_EQ: case SL_REGISTER_IF_NE:
        case SL_REGISTER_IF_LT: case SL_REGISTER_IF_GT: case SL_REGISTER_IF_LE: case SL_REGISTER_IF_GE:
        case SL_REGISTER_MOVE: case SL_REGISTER_IF_FALSE: case SL_REGISTER_JUMP: case SL_REGISTER_RETURN:
        case SL_REGISTER_STORE: case SL_REGISTER_INCREMENT: case SL_REGISTER_DIV_CHECKED:
        case SL_REGISTER_MOD_CHECKED: case SL_REGISTER_END_STATEMENT: case SL_REGISTER_CLEAR_CUT:
        case SL_REGISTER_LOAD_GLOBAL: case SL_REGISTER_LOAD_ELEMENT: case SL_REGISTER_SWITCH: break;
        default: kept = false; break;
      }
    }
    if (!kept) {
      pre_reads_refused = pre_reads_made;
      self_calls_straight_refused = !pre_reads_made && !self_calls_recorded;
      return NONE;
    }
  }
  // Code keeping a frame is never called from register code, itself included.
  if (code.frame)
    for (const sl_register_instruction_s& made : code.code)
      if (made.op == SL_REGISTER_CALL && size_t(made.callee) == program.register_functions.size()) {
        self_calls_straight_refused = !self_calls_recorded;
        return NONE;
      }
  // The loops whose code, closing brace included, holds no hand-over and
  // calls no function that may hand over, at the body's top level or inside
  // loops alone (entered with those loops' blocks open, as the hand-overs
  // make them).
  if (in_place) {
    const bool remakes_left = program.plans[size_t(loop)].machine_remakes < sl_statement_plan_s::MOST_MACHINE_REMAKES;
    for (const auto& [opener, first] : loop_entries) {
      if (opener != loop) continue;
      const size_t before = code.blocks.size();
      const int32_t open = open_blocks(opener);
      bool top = true;
      for (size_t b = before; b < code.blocks.size(); ++b)
        top = top && (code.blocks[b].keyword == SL_KEYWORD_FOR || code.blocks[b].keyword == SL_KEYWORD_WHILE ||
                      code.blocks[b].keyword == SL_KEYWORD_IF || code.blocks[b].keyword == SL_KEYWORD_ELSEIF ||
                      code.blocks[b].keyword == SL_KEYWORD_ELSE);
      code.blocks.resize(before);
      const int32_t after = program.plans[size_t(opener)].closing + 1;
      const size_t end =
          after <= region_last && after < unit.body_end ? size_t(starts[size_t(after - unit.body_first)]) : body_code;
      bool whole = top && size_t(first) < end;
      // (From the test on: a for loop's initialiser is not part of a turn.)
      // (But for a statement not yet run, the loop's rare way, while the
      // code has not been made again too often: see stale.)
      // (A hand-over at a return or exit ends the call there: the loop is
      // not turned by the executor after it.)
      auto leaves_for_good = [&](const sl_register_instruction_s& made) {
        if (made.code != 0) return false;
        const uint32_t keyword = object.execute_keyword_of(made.statement);
        return keyword == SL_KEYWORD_RETURN || keyword == SL_KEYWORD_EXIT;
      };
      for (size_t i = size_t(first); whole && i < end; ++i) {
        const sl_register_instruction_s& made = code.code[i];
        whole = (made.op != SL_REGISTER_HAND_OVER || made.unary || leaves_for_good(made)) &&
                made.op != SL_REGISTER_CALL_LATE &&
                (made.op != SL_REGISTER_CALL || !program.register_functions[size_t(made.callee)].may_hand_over);
      }
      if (whole) {
        code.entries.emplace_back(opener, first);
        code.entry_levels.push_back(code.base_level + open);
        // Before its initialiser, when the code runs that too.
        for (const auto& [started_at, initialiser] : initialiser_starts) {
          if (started_at != opener) continue;
          bool runs = initialiser >= 0 && initialiser <= first;
          for (int32_t i = initialiser; runs && i < first; ++i)
            runs = code.code[size_t(i)].op != SL_REGISTER_HAND_OVER && code.code[size_t(i)].op != SL_REGISTER_CALL_LATE;
          if (runs) code.initialiser_entries.emplace_back(opener, initialiser);
        }
      }
    }
    if (code.entries.empty()) return NONE;
    // Once the code has been made again as often as it may be, a statement
    // still not run twice stays a hand-over for good (the loop's rare way,
    // the executor's at each visit), without making the code again.
    if (!remakes_left)
      for (sl_register_instruction_s& made : code.code)
        if (made.op == SL_REGISTER_HAND_OVER) made.unary = false;
  }
  // A division or remainder after a call of its statement goes on at an
  // instruction of its own for a divisor of 0: the operation's error there.
  for (size_t i = 0, end = code.code.size(); i < end; ++i) {
    sl_register_instruction_s& made = code.code[i];
    if ((made.op != SL_REGISTER_DIV_CHECKED && made.op != SL_REGISTER_MOD_CHECKED) || !made.prefix) continue;
    made.prefix = false;
    made.target = static_cast<int32_t>(code.code.size());
    sl_register_instruction_s failed;
    failed.op = SL_REGISTER_DIVISION_FAILED;
    failed.statement = made.statement;
    code.code.push_back(failed);
  }
  // A frame taken only when needed, for code whose first statements do not
  // need it at once (text parameters held where the caller's arguments
  // lie, int locals in their registers): nothing before that may read the
  // frame's pool or let another call take a frame. Code whose statements
  // before its first branch need it takes it at its entry: every call
  // would take it there.
  // (A handle parameter is bound into the frame at the entry.)
  // (Its frame holds the first texts alone: a text parameter past them
  // takes the frame at the entry.)
  const uint64_t text_parameters = code.text_slots & ((uint64_t(1) << parameters) - 1);
  code.defers_frame = code.frame && !in_place && code.array_slots == 0 &&
                      (text_parameters >> sl_machine::deferred_frame::MOST_TEXTS) == 0 &&
                      (code.frame_slots & ((uint64_t(1) << parameters) - 1)) == 0;
  if (code.defers_frame) sl_machine::mark_frame_free_steps(code), mark_held_steps(code);
  // (A join or a copy stored into a string local is held by a frame not
  // taken yet while it fits there, or takes it at the store: see
  // join_parts.)
  auto held_join = [&](const sl_register_instruction_s& made) {
    return (made.code & (JOIN_INTO_ELEMENT | JOIN_VALUE_ONLY)) == 0 && made.left.slot >= 0 &&
           made.left.slot < sl_machine::deferred_frame::MOST_TEXTS && ((code.text_slots >> made.left.slot) & 1) != 0;
  };
  for (const sl_register_instruction_s& made : code.code) {
    const uint8_t op = made.op;
    if (op == SL_REGISTER_FORM || op == SL_REGISTER_FORM_IF ||
        (op == SL_REGISTER_FORM_RETURN && (made.code & FORM_FRAME_FREE) == 0) ||
        ((op == SL_REGISTER_BUILTIN || op == SL_REGISTER_BUILTIN_IF) && !code.sites[size_t(made.site)].frame_free) ||
        (op == SL_REGISTER_JOIN_STORE && made.left.value == 0 && (made.code & JOIN_HELD) == 0 && !held_join(made)) ||
        (op == SL_REGISTER_USER_CALL && !made.frame_free) || op == SL_REGISTER_HAND_OVER) {
      code.defers_frame = false;
      break;
    }
    if ((op >= SL_REGISTER_IF_EQ && op <= SL_REGISTER_IF_GE) || op == SL_REGISTER_IF_FALSE || op == SL_REGISTER_JUMP ||
        op == SL_REGISTER_SWITCH || op == SL_REGISTER_SWITCH_TEXT || op == SL_REGISTER_RETURN ||
        op == SL_REGISTER_RETURN_TEXT || op == SL_REGISTER_RETURN_FLOAT || op == SL_REGISTER_JOIN_RETURN ||
        op == SL_REGISTER_FORM_RETURN)
      break;
    // (A built-in's text returned leaves the code at its site.)
    if (op == SL_REGISTER_BUILTIN && made.site >= 0 && code.sites[size_t(made.site)].use == sl_register_call_site_s::RETURN_VALUE &&
        !code.sites[size_t(made.site)].return_int)
      break;
  }
  for (const sl_register_instruction_s& made : code.code) {
    const bool frame_variable = made.prefix && (made.op == SL_REGISTER_LOAD_ELEMENT || made.op == SL_REGISTER_STORE_ELEMENT ||
                                                made.op == SL_REGISTER_LOAD_ELEMENTS ||
                                                made.op == SL_REGISTER_STORE_ELEMENTS ||
                                                made.op == SL_REGISTER_LOAD_FLOAT || made.op == SL_REGISTER_STORE_FLOAT ||
                                                made.op == SL_REGISTER_KEY);
    // (A late call, whose callee may hand over, takes the frame first when
    // its texts may move: see call_late; so does a user call, which takes
    // it at once unless it is frame_free: see run_user_call. A straight
    // call of code that may hand over takes nothing: it is refused where
    // the frame holds text parameters, which the callee's stores may move;
    // a frame holding none has nothing a call can move.)
    const bool handing_call =
        text_parameters != 0 && made.op == SL_REGISTER_CALL &&
        (size_t(made.callee) == program.register_functions.size() ||
         program.register_functions[size_t(made.callee)].may_hand_over);
    // (A character of a local is read where its held text lies, or from
    // the pool, taken then: see load_char.)
    if (frame_variable || handing_call) code.defers_frame = false;
  }
  // A loop that builds two or more string locals (`name = names[i]; out +=
  // name;`) takes the frame on its first turn whatever holds: the frame
  // holds one built text at a time. Its stores and appends take it at once
  // instead, so that from the first turn on they run on the short ways
  // rather than through the held copies until the take; code that leaves
  // before the loop still takes none.
  if (code.defers_frame) {
    auto builds_local = [&](const sl_register_instruction_s& made) {
      return (made.op == SL_REGISTER_JOIN_STORE || made.op == SL_REGISTER_TEXT_APPEND) && made.left.value == 0 &&
             made.left.slot >= 0 && made.left.slot < 64 && (made.code & (JOIN_INTO_ELEMENT | JOIN_VALUE_ONLY)) == 0 &&
             ((code.text_slots >> made.left.slot) & 1) != 0;
    };
    auto mark_loop = [&](size_t back, int32_t head) {
      uint64_t built = 0;
      for (size_t i = size_t(head); i <= back; ++i)
        if (builds_local(code.code[i])) built |= uint64_t(1) << code.code[i].left.slot;
      if (std::popcount(built) < 2) return;
      for (size_t i = size_t(head); i <= back; ++i)
        if (builds_local(code.code[i]) && (code.code[i].code & JOIN_HELD) == 0) code.code[i].code |= JOIN_TAKES_FRAME;
    };
    for (const auto* edges : {&jumps, &test_jumps})
      for (const auto& [at, unused] : *edges) {
        const int32_t head = code.code[at].target;
        if (head >= 0 && size_t(head) < at && at < code.code.size()) mark_loop(at, head);
      }
  }
  // (Code that takes its frame at its entry holds nothing: its literals
  // are copied as any text is.)
  if (!code.defers_frame)
    for (sl_register_instruction_s& made : code.code)
      if (made.op == SL_REGISTER_JOIN_STORE) made.code &= ~JOIN_HELD;
  // (One element's text copied into a local the frame can hold: held
  // straight, see held_element_move.)
  if (code.defers_frame)
    for (sl_register_instruction_s& made : code.code) {
      constexpr uint32_t SHAPE = JOIN_ONE_MOVE | JOIN_ELEMENT_PARTS | JOIN_LITERAL_NUL | JOIN_VALUE_ONLY |
                                 JOIN_INTO_ELEMENT | JOIN_TAKES_FRAME | JOIN_APPEND_ONE | JOIN_SWAP;
      if (made.op == SL_REGISTER_JOIN_STORE && made.left.value == 0 && held_join(made) &&
          (made.code & SHAPE) == (JOIN_ONE_MOVE | JOIN_ELEMENT_PARTS) && (moved_elements(code, made) & 2) != 0)
        made.code |= JOIN_HELD | JOIN_HELD_MOVE;
    }
  // A text parameter returned alone, which a frame not taken yet holds
  // where the caller's argument lies, is handed back from there; a string
  // local returned alone is copied for the caller straight (JOIN_HELD).
  if (code.defers_frame)
    for (sl_register_instruction_s& made : code.code) {
      if (made.op != SL_REGISTER_JOIN_RETURN || made.argument_count != 1 || made.code != 0) continue;
      const sl_register_operand_s& part = code.arguments[size_t(made.first_argument)];
      if (!part.immediate && part.value == 0 && part.slot >= 0 &&
          part.slot < sl_machine::deferred_frame::MOST_TEXTS && ((code.text_slots >> part.slot) & 1) != 0)
        made.code |= part.slot < code.parameters ? JOIN_GIVEN_BACK : JOIN_GIVEN_BACK | JOIN_HELD;
    }
  // (A straight call's callee found before the records are given, which
  // a callee keeping arrays lets hold across its calls; a call of itself
  // finds it once the code is kept.)
  const int32_t self = static_cast<int32_t>(program.register_functions.size());
  for (sl_register_instruction_s& made : code.code)
    if (made.op == SL_REGISTER_CALL && made.callee >= 0 && made.callee < self)
      made.callee_code = &program.register_functions[size_t(made.callee)];
  // KEYs of for loops whose keys no turn changes keep the position they
  // found in a register of their own, forgotten before each loop's test
  // where the loop is entered: planned by a first making, made by a second.
  if (!key_resets.empty() || std::any_of(code.code.begin(), code.code.end(), [](const sl_register_instruction_s& made) {
        return made.op == SL_REGISTER_KEY;
      })) {
    std::vector<std::pair<int32_t, int32_t>> planned;
    std::vector<std::pair<int32_t, size_t>> backs;  // each loop's last jump back
    // (Its steps, unless a part of the loop was taken back after them.)
    auto forgets = [&](int32_t statement, int32_t at, int32_t count) {
      if (at < 0 || size_t(at) + size_t(count) > code.code.size()) return false;
      for (int32_t k = 0; k < count; ++k) {
        const sl_register_instruction_s& forget = code.code[size_t(at + k)];
        if (forget.op != SL_REGISTER_MOVE || forget.statement != statement || !forget.right.immediate ||
            forget.right.value != -1 || (forget.callee != FORGETS && forget.callee != -1))
          return false;
      }
      return true;
    };
    auto note_back = [&](int32_t opener, size_t at) {
      auto known_back = std::find_if(backs.begin(), backs.end(), [&](const auto& b) { return b.first == opener; });
      if (known_back == backs.end()) backs.emplace_back(opener, at);
      else if (known_back->second < at) known_back->second = at;
    };
    for (const auto& [at, opener] : test_jumps) note_back(opener, at);
    for (const auto& [at, statement] : jumps)
      for (const auto& [opener, start] : while_loops)
        if (opener == statement && at > size_t(start) && at < code.code.size() && code.code[at].op == SL_REGISTER_JUMP)
          note_back(opener, at);
    // (Registers past every one an instruction writes: a join's keys, say,
    // find their positions in scratch registers the count may not hold.)
    if (key_loops_scope.planned != nullptr)
      for (const sl_register_instruction_s& made : code.code)
        if (made.result >= code.registers && made.result < sl_machine::MOST_REGISTERS) code.registers = made.result + 1;
    for (const auto& [opener, back] : backs) {
      const int32_t test_at = code.code[back].target;
      if (test_at < 0 || size_t(test_at) >= back) continue;
      const std::vector<size_t> keys = sl_machine::unchanged_keys(code, opener, size_t(test_at), back);
      if (keys.empty()) continue;
      if (key_loops_scope.planned == nullptr) {
        planned.emplace_back(opener, static_cast<int32_t>(keys.size()));
        continue;
      }
      for (const auto& [statement, at, count, in_while] : key_resets) {
        if (statement != opener || at + count != test_at || !forgets(statement, at, count)) continue;
        for (int32_t k = 0; k < count && size_t(k) < keys.size() && code.registers < sl_machine::MOST_REGISTERS;
             ++k) {
          sl_register_instruction_s& forget = code.code[size_t(at + k)];
          forget.result = code.registers++;
          forget.callee = -1;
          code.code[keys[size_t(k)]].record = code.code[keys[size_t(k)]].callee = forget.result;
        }
      }
    }
    // (A step no KEY was given goes on at the next.)
    for (const auto& [statement, at, count, in_while] : key_resets) {
      if (!forgets(statement, at, count)) continue;
      for (int32_t k = 0; k < count; ++k) {
        sl_register_instruction_s& forget = code.code[size_t(at + k)];
        if (forget.callee != FORGETS) continue;
        forget.op = SL_REGISTER_JUMP;
        forget.callee = -1;
        forget.target = at + k + 1;
      }
    }
    if (!planned.empty() && key_loops_scope.planned == nullptr && unchanged_key_loops == nullptr) {
      unchanged_key_loops = &planned;
      return compile_registers_with(object, first_statement, unit_index, entry, hand_overs, loop, running, late_calls,
                                    used_late, floats_in_frame, floats_refused);
    }
  }
  sl_machine::fuse_code(code);
  code.keeps_arrays = sl_machine::keeps_arrays(code, self, program.register_functions);
  // (Quiet: nothing in it calls, reads the record's name or result block,
  // or leaves the call but a hand-over and a returned text; quiet_values
  // allows returns of an int or of no value too.)
  // (A text parameter handed back reads none; its join's way makes the
  // record first.)
  const bool reads_record = std::any_of(code.code.begin(), code.code.end(), [](const sl_register_instruction_s& made) {
    if (made.op == SL_REGISTER_JOIN_RETURN && (made.code & (JOIN_GIVEN_BACK | JOIN_HELD)) == JOIN_GIVEN_BACK)
      return false;
    return sl_machine::forgets_records(made.op) || made.op == SL_REGISTER_RETURN_FLOAT;
  });
  const bool returns_value = std::any_of(code.code.begin(), code.code.end(), [](const sl_register_instruction_s& made) {
    return made.op == SL_REGISTER_RETURN;
  });
  code.quiet = !reads_record && !returns_value;
  code.quiet_values = !reads_record && !code.text_result;
  // The callees' code by its place, which the deque keeps.
  program.register_functions.push_back(std::move(code));
  sl_register_function_s& kept = program.register_functions.back();
  // (Kept for the run: not the room reserved for the making.)
  room.keep(kept);
  kept.blocks.shrink_to_fit();
  kept.stored_at = static_cast<int32_t>(program.register_functions.size() - 1);
  // (An earlier version of it, if any, may be reached no more.)
  program.code_made_since_sweep +=
      kept.code.size() * sizeof(sl_register_instruction_s) + kept.arguments.size() * sizeof(sl_register_operand_s);
  for (sl_register_instruction_s& made : kept.code)
    if (made.op == SL_REGISTER_CALL) made.callee_code = &program.register_functions[size_t(made.callee)];
  return static_cast<int32_t>(program.register_functions.size() - 1);
}

// Each code is reached from the plans (a function's code, a loop's), from
// the code about to be entered, from a run on the stack (inside an open
// entry), or from a reached code's call that keeps it (callee_code: a
// straight call, a late call, a lean or joined call's kept callee); the
// rest, replaced versions and loops' codes made again, nothing can run any
// more. Their tables are given back, the records themselves kept in place.
void sl_bound::empty_unreached_codes(script& object, const sl_register_function_s* entering) {
  static_assert(uint32_t(sl_eval::MAX_CALL_DEPTH) <= sl_execute_s::RUNNING_DEPTHS);
  sl_bound_program_s& program = *object.execute.bound;
  program.code_made_since_sweep = 0;
  std::deque<sl_register_function_s>& codes = program.register_functions;
  std::vector<uint8_t> reached(codes.size(), 0);
  std::vector<int32_t> next;
  // (A code of another program, made before a load, is not this one's.)
  auto reach = [&](const sl_register_function_s* code) {
    if (code == nullptr || code->owner != &program || code->stored_at < 0 || size_t(code->stored_at) >= codes.size() ||
        &codes[size_t(code->stored_at)] != code || reached[size_t(code->stored_at)] != 0)
      return;
    reached[size_t(code->stored_at)] = 1;
    next.push_back(code->stored_at);
  };
  auto reach_index = [&](int32_t index) {
    if (index >= 0 && size_t(index) < codes.size()) reach(&codes[size_t(index)]);
  };
  for (const sl_statement_plan_s& plan : program.plans) {
    reach_index(plan.register_function);
    reach_index(plan.machine_code);
  }
  reach(entering);
  if (object.execute.machine_entries != 0 && object.execute.open_entry != nullptr) {
    // The runs on the stack: each depth's code up to the entry's, and each
    // open entry's code (the first, the entry being made). A name is
    // followed only when it is one of this program's codes (a run's name
    // outlives its code when a load drops the program), and an emptied
    // code runs nowhere.
    const sl_machine_entry_s& made = *object.execute.open_entry;
    const uint32_t deepest = std::min(made.depth, sl_execute_s::RUNNING_DEPTHS - 1);
    for (size_t c = 0; c < codes.size(); ++c) {
      const sl_register_function_s* const place = &codes[c];
      if (place->emptied) continue;
      bool running = false;
      for (uint32_t d = 0; d <= deepest && !running; ++d) running = object.execute.running_codes[d] == place;
      for (const sl_machine_entry_s* open = &made; open != nullptr && !running; open = open->outer)
        running = open->code == place;
      if (running) reach(place);
    }
  }
  while (!next.empty()) {
    const sl_register_function_s& code = codes[size_t(next.back())];
    next.pop_back();
    for (const sl_register_instruction_s& made : code.code) reach(made.callee_code);
    for (const sl_register_instruction_s& made : code.join_calls) reach(made.callee_code);
    for (const sl_held_call_s& held : code.held_calls) reach(held.callee);
  }
  auto give_back = [](auto& table) { std::remove_reference_t<decltype(table)>().swap(table); };
  size_t kept = 0;
  for (size_t c = 0; c < codes.size(); ++c) {
    sl_register_function_s& code = codes[c];
    if (reached[c] != 0) {
      assert(!code.emptied);
      kept += code.code.size() * sizeof(sl_register_instruction_s) + code.arguments.size() * sizeof(sl_register_operand_s);
      continue;
    }
    if (code.emptied) continue;
    code.emptied = true;
    code.replaced = true;
    give_back(code.code);
    give_back(code.arguments);
    give_back(code.natives);
    give_back(code.texts);
    give_back(code.text_reads);
    give_back(code.blocks);
    give_back(code.switches);
    give_back(code.text_switches);
    give_back(code.entries);
    give_back(code.entry_levels);
    give_back(code.initialiser_entries);
    give_back(code.sites);
    give_back(code.key_memos);
    give_back(code.key_ways);
    give_back(code.key_parts);
    give_back(code.join_calls);
    give_back(code.held_calls);
  }
  program.sweep_after = std::max(sl_bound_program_s::LEAST_SWEEP, kept / 4);
}
