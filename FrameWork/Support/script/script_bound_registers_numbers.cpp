// Numbers on the register machine: an expression statement, or an if,
// elseif or while test, of int and float arithmetic over literals, int
// locals, int globals, float globals and float locals of the frame and
// elements of int and float arrays of one to three axes (globals, or the
// frame's) by int subscripts is compiled into instructions over registers,
// floats held there as their bits. Each rule converts and computes as the
// number path and the general runner do (an int variable read as a float
// as the pool reads it, a float variable read as an int cut as the fetch
// cuts it); an element read or stored in place when its subscripts lie
// inside the array, else through the pool; the statement's value words are
// the bound forms'. What may fail (a guard, the pool, a divisor of 0) goes
// on at the statement's hand-over, before anything of it is done.
#include <algorithm>
#include <cstring>
#include <functional>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

int64_t bits_of(double value) {
  int64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The element's record and subscripts for a LOAD_ELEMENTS or
// STORE_ELEMENTS: false when the guard or a subscript refuses.
bool element_of(variable_pool* globals, const sl_register_function_s& code, const sl_register_instruction_s& at,
                const int64_t* registers, variable_local* frame, variable_pool** pool, vp_entry_s** entry,
                int64_t* index) {
  *pool = at.prefix ? frame->pool : globals;
  *entry = (*pool)->get_record(at.function);
  if (*entry == nullptr || (*entry)->native_type != at.code) return false;
  for (int k = 0; k < at.argument_count; ++k) {
    const sl_register_operand_s& subscript = code.arguments[size_t(at.first_argument + k)];
    index[k] = subscript.immediate ? subscript.value : registers[subscript.slot];
    if (index[k] < 0 || index[k] > 0x7FFFFFFF) return false;
  }
  return true;
}

vp_subscript_s subscript_of(const int64_t* index, int axes, bool read) {
  vp_subscript_s subscript{};
  subscript.count = axes;
  for (int k = 0; k < axes; ++k) subscript.index[k] = static_cast<int32_t>(index[k]);
  subscript.reserved = read ? SL_ACCESS_READ : 0;
  return subscript;
}

}  // namespace

bool sl_bound::load_elements(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                             int64_t* registers, variable_local* frame) {
  // (The element in place is run_registers' to read.)
  variable_pool* pool = nullptr;
  vp_entry_s* entry = nullptr;
  int64_t index[3];
  if (!element_of(object.globals.get(), code, at, registers, frame, &pool, &entry, index)) return false;
  vp_subscript_s subscript = subscript_of(index, at.argument_count, true);
  if (at.unary) {
    double value = 0.0;
    if (pool->get_value(at.function, &subscript, &value) < 0) return false;
    registers[at.result] = bits_of(value);
    return true;
  }
  int64_t value = 0;
  if (pool->get_value(at.function, &subscript, &value) < 0) return false;
  registers[at.result] = value;
  return true;
}

int sl_bound::store_elements(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                             const int64_t* registers, variable_local* frame) {
  // (The element in place is run_registers' to store.)
  variable_pool* pool = nullptr;
  vp_entry_s* entry = nullptr;
  int64_t index[3];
  if (!element_of(object.globals.get(), code, at, registers, frame, &pool, &entry, index)) return -1;
  const int64_t value = at.right.immediate ? at.right.value : registers[at.right.slot];
  vp_subscript_s subscript = subscript_of(index, at.argument_count, false);
  double real_value = 0.0;
  std::memcpy(&real_value, &value, sizeof real_value);
  const int stored = at.unary ? pool->set_value(at.function, &subscript, real_value)
                              : pool->set_value(at.function, &subscript, value);
  return stored < 0 ? -1 : stored > 0 ? 1 : 0;
}

bool sl_bound::compile_number_statement(script& object, const sl_bound_form_s& form, int statement,
                                        sl_register_function_s& code, std::vector<size_t>* checked, bool test,
                                        bool returns, std::vector<std::pair<size_t, int>>* taken_over,
                                        uint32_t* real_rules) {
  // (A return stores nothing, as a test does, and its value is returned.)
  const bool calls_allowed = !test || returns;
  test = test || returns;
  if (form.lone_text || form.rules.empty()) return false;
  // A test's user calls are made straight alone (code that keeps no frame
  // and never hands over): the test's jump follows its value, with nothing
  // to resume after the call.
  const bool test_calls = test && !returns && form.user_calls > 0;
  constexpr int MOST = sl_machine::MOST_REGISTERS;
  const int base = code.variables;
  const int count = static_cast<int>(form.rules.size());
  if (base + count > MOST) return false;
  int scratch = base + count;
  // Whether anything of the statement has been done: what may fail comes
  // before it, going on at the statement's hand-over; after it (a call
  // made, a value stored), at the operation list's take-over of the
  // statement at the rule being made, with the values of the rules before
  // it (taken_over), nothing done twice: a key's too, found again by the
  // list's fetch of the element's rule (`return counts[name] + pick(n);`,
  // whose call is made first).
  bool effects = false;
  // (Beside a joined key, built-ins that only read their texts are all it
  // has done until it stores or calls a function: the statement's start
  // makes them again unseen, and the key's join, which the list's take-over
  // at a rule would lack.)
  bool remade = form.key_readers;
  int rule_at = 0;
  auto may_fail = [&](bool resumable = true) {
    if (!effects || remade) {
      checked->push_back(code.code.size());
      return true;
    }
    if (!resumable || taken_over == nullptr || rule_at >= 32) return false;
    taken_over->emplace_back(code.code.size(), rule_at);
    return true;
  };
  // Whether a user call of the statement has been made. After one, a float
  // local of the frame is still read and stored: its guard, which the code's
  // entry checked, holds while the code runs (the callee has a frame of its
  // own), so nothing of the statement is done twice.
  bool called = false, user_called = false, handing_call = false;
  // After straight calls alone, a float global's guard holds too: such a
  // callee neither hands over nor loads the script again, so the global's
  // record is the one checked before them.
  // After a call through the record, a float global's guard that fails
  // has the operation list take the statement over there.
  auto frame_guard = [&](const sl_bound_value_s& value) {
    if (!called || (value.source == SL_BOUND_GLOBAL && user_called)) return may_fail();
    if (value.source != SL_BOUND_LOCAL && value.source != SL_BOUND_GLOBAL) return false;
    checked->push_back(code.code.size());
    return true;
  };
  // Each user call's rule: the type its value has in its register (the
  // callee's, NUMBER_INT or NUMBER_FLOAT), or NOT_NUMBER.
  std::vector<uint8_t> call_types(form.rules.size(), sl_register_instruction_s::NOT_NUMBER);
  auto emit = [&](sl_register_instruction_s made) {
    made.statement = statement;
    code.code.push_back(made);
  };
  // An int, dword or qword local held in its register (of the type the
  // code holds it as).
  auto int_local = [&](const sl_bound_value_s& value) { return sl_machine::held_local(code, value); };
  // A store or step into such a local: a dword's or qword's fitted to its
  // type by its own step (0 for an int's).
  auto wide_of = [&](const sl_bound_value_s& value) -> uint8_t {
    return value.native == static_cast<uint32_t>(VP_TYPE_INT) ? 0 : static_cast<uint8_t>(value.native);
  };
  // A float local held in its register (real_slots).
  auto real_local = [&](const sl_bound_value_s& value) {
    return value.source == SL_BOUND_LOCAL && value.index >= 0 && value.index < base && code.real_register(value.index) &&
           value.kind == SL_BOUND_FLOAT && value.native == static_cast<uint32_t>(VP_TYPE_FLOAT);
  };
  // A float local of the frame (in a running call), one held in its
  // register, or a float global.
  auto float_variable = [&](const sl_bound_value_s& value) {
    const bool frame_local = value.source == SL_BOUND_LOCAL && value.index >= 0 && value.index < base &&
                             ((code.frame_slots >> value.index) & 1) != 0;
    return (frame_local || real_local(value) || (value.source == SL_BOUND_GLOBAL && value.index >= 0)) &&
           value.kind == SL_BOUND_FLOAT && value.native == static_cast<uint32_t>(VP_TYPE_FLOAT);
  };
  // A float stored into its variable: a register's, or through the pool.
  auto float_store = [&](const sl_bound_value_s& target, const sl_register_operand_s& value, int32_t r) {
    sl_register_instruction_s store;
    if (real_local(target)) {
      store.op = SL_REGISTER_STORE_REAL;
      store.left = {false, target.index, 0};
    } else {
      store.op = SL_REGISTER_STORE_FLOAT;
      store.function = target.index;
      store.code = target.native;
      store.prefix = target.source == SL_BOUND_LOCAL;
      if (!frame_guard(target)) return false;
    }
    store.right = value;
    store.result = r;
    emit(store);
    return true;
  };
  // A float variable's value, read as a float.
  auto float_load = [&](const sl_bound_value_s& value, sl_register_operand_s* out) {
    if (real_local(value)) {
      *out = {false, value.index, 0};
      return true;
    }
    if (!float_variable(value) || scratch >= MOST || !frame_guard(value)) return false;
    sl_register_instruction_s made;
    made.op = SL_REGISTER_LOAD_FLOAT;
    made.function = value.index;
    made.code = value.native;
    made.prefix = value.source == SL_BOUND_LOCAL;
    made.result = scratch;
    emit(made);
    *out = {false, scratch++, 0};
    return true;
  };
  // A variable's value (in *out) converted to the other kind as the pool
  // reads it (an int as a float, by its 32 bits) or the fetch cuts it (a
  // float as an int, into 32 bits).
  // (A dword read as a float by its 32 bits unsigned, a qword by its 64
  // bits unsigned: wide, the variable's type.)
  auto converted = [&](bool real, sl_register_operand_s* out, uint8_t wide = 0) {
    if (scratch >= MOST) return false;
    sl_register_instruction_s made;
    made.op = real ? SL_REGISTER_TO_FLOAT : SL_REGISTER_TO_INTEGER;
    made.unary = wide == 0;
    made.wide = wide;
    made.right = *out;
    made.result = scratch;
    emit(made);
    *out = {false, scratch++, 0};
    return true;
  };
  // A plain value read as an int or as a float, as the number path converts it.
  auto value_of = [&](const sl_bound_value_s& value, bool real, sl_register_operand_s* out) {
    switch (value.source) {
      case SL_BOUND_LITERAL:
        if (value.kind == SL_BOUND_INTEGER) {
          *out = {true, 0, real ? bits_of(static_cast<double>(static_cast<uint64_t>(value.literal))) : value.literal};
        } else if (value.kind == SL_BOUND_FLOAT) {
          *out = {true, 0, real ? bits_of(value.real) : int64_t(script_evaluate::truncate_32(value.real))};
        } else {
          return false;
        }
        return true;
      case SL_BOUND_LOCAL:
        if (int_local(value)) {
          *out = {false, value.index, 0};
          return !real || converted(true, out, wide_of(value));
        }
        return float_load(value, out) && (real || converted(false, out));
      case SL_BOUND_RESULT: {
        if (value.index < 0 || value.index >= rule_at) return false;
        const sl_bound_rule_s& earlier = form.rules[size_t(value.index)];
        if (earlier.text || earlier.kind == SL_BOUND_TEXT) return false;
        const bool was_real = earlier.kind == SL_BOUND_FLOAT;
        if (was_real == real) {
          *out = {false, base + value.index, 0};
          return true;
        }
        if (scratch >= MOST) return false;
        sl_register_instruction_s made;
        made.op = real ? SL_REGISTER_TO_FLOAT : SL_REGISTER_TO_INTEGER;
        made.right = {false, base + value.index, 0};
        made.result = scratch;
        emit(made);
        *out = {false, scratch++, 0};
        return true;
      }
      case SL_BOUND_CALL_RESULT: {
        // A user call's value as the fetch of a call's result reads it: an
        // int as a float by its 64 bits, a float as an int cut into 64.
        if (value.index < 0 || value.index >= rule_at) return false;
        const uint8_t type = call_types[size_t(value.index)];
        if (type == sl_register_instruction_s::NOT_NUMBER) return false;
        *out = {false, base + value.index, 0};
        const bool was_real = type == sl_register_instruction_s::NUMBER_FLOAT;
        if (was_real == real) return true;
        if (scratch >= MOST) return false;
        sl_register_instruction_s made;
        made.op = real ? SL_REGISTER_TO_FLOAT : SL_REGISTER_TO_INTEGER;
        made.right = *out;
        made.result = scratch;
        emit(made);
        *out = {false, scratch++, 0};
        return true;
      }
      case SL_BOUND_GLOBAL: {
        if (value.kind == SL_BOUND_FLOAT) return float_load(value, out) && (real || converted(false, out));
        // (Read as a float by its type: an int's 32 bits signed, a dword's or
        // a qword's unsigned.)
        if (value.kind != SL_BOUND_INTEGER || (real && !sl_machine::integer_local(value.native)) ||
            value.index < 0 || scratch >= MOST || !may_fail())
          return false;
        sl_register_instruction_s made;
        made.op = SL_REGISTER_LOAD_GLOBAL;
        made.function = value.index;
        made.code = value.native;
        made.result = scratch;
        emit(made);
        *out = {false, scratch++, 0};
        return !real || converted(true, out, wide_of(value));
      }
      default: return false;
    }
  };
  // An element by int subscripts: its array's record and the subscripts'
  // operands into made (made.code: the native type the guard wants).
  // (With character, a character of a string array's element read as an
  // int, "names[k][0]": its subscripts all ints, the last the character's,
  // read through the pool.)
  auto element = [&](const sl_bound_operand_s& operand, sl_register_instruction_s* made, bool character = false) {
    const bool frame_array = operand.source == SL_BOUND_LOCAL && operand.index >= 0 && operand.index < base &&
                             ((code.frame_slots >> operand.index) & 1) != 0;
    if (!frame_array && operand.source != SL_BOUND_GLOBAL) return false;
    // (A dword's or qword's element as an int's, in an int statement: the
    // store fits it to its type.)
    const bool wide = !made->unary && (operand.native == static_cast<uint32_t>(VP_TYPE_DWORD) ||
                                       operand.native == static_cast<uint32_t>(VP_TYPE_QWORD));
    const bool of_text = character && !made->unary && operand.more_subscripts >= 1 &&
                         operand.native == static_cast<uint32_t>(VP_TYPE_STRING);
    if (operand.index < 0 || operand.more_subscripts > 2 ||
        (operand.native != static_cast<uint32_t>(VP_TYPE_INT) && operand.native != static_cast<uint32_t>(VP_TYPE_FLOAT) &&
         !wide && !of_text))
      return false;
    std::vector<sl_register_operand_s> subscripts;
    for (int k = 0; k <= operand.more_subscripts; ++k) {
      const sl_bound_value_s& value = form.axis_of(operand, k);
      sl_register_operand_s made_subscript;
      // (A character's element by a first key alone: "names[k][0]".)
      if (value.kind == SL_BOUND_TEXT && of_text && k != 0) return false;
      if (value.kind == SL_BOUND_TEXT) {
        // A key, found (or made for a store's target) into a register; one
        // the statement finds already (counts[w] = counts[w] + 1) is found
        // once.
        const bool read_again = made->op == SL_REGISTER_LOAD_ELEMENTS;
        if (const int32_t same = same_key(form, operand, k, statement, code, read_again); same >= 0) {
          made_subscript = {false, same, 0};
          made->number_texts = read_again;
        } else if (!may_fail() || !compile_key_subscript(form, operand, k, made->op == SL_REGISTER_STORE_ELEMENTS,
                                                         statement, code, &scratch, &made_subscript,
                                                         subscripts.data())) {
          return false;
        } else if (of_text && made->op == SL_REGISTER_LOAD_ELEMENTS) {
          // (Its element's text not there reads as the empty text, whose
          // characters read 0, as the fetch reads them.)
          code.code.back().number_texts = true;
        }
      } else if (value.kind != SL_BOUND_INTEGER || !value_of(value, false, &made_subscript)) {
        return false;
      }
      subscripts.push_back(made_subscript);
    }
    made->function = operand.index;
    made->code = operand.native;
    made->prefix = frame_array;
    made->first_argument = static_cast<int32_t>(code.arguments.size());
    made->argument_count = static_cast<int32_t>(subscripts.size());
    code.arguments.insert(code.arguments.end(), subscripts.begin(), subscripts.end());
    return true;
  };
  auto operand_of = [&](const sl_bound_operand_s& operand, bool real, sl_register_operand_s* out) {
    if (!operand.subscripted) return value_of(operand, real, out);
    if (operand.kind == SL_BOUND_TEXT || scratch >= MOST) return false;
    // A character of a string local or global by one int subscript, in an
    // int statement ("child[node][w[i] - 'a']"): read where the string
    // lies, as the integer path reads it.
    if (operand.native == static_cast<uint32_t>(VP_TYPE_STRING) && operand.more_subscripts == 0 &&
        operand.index >= 0 &&
        (operand.source == SL_BOUND_GLOBAL ||
         (operand.source == SL_BOUND_LOCAL && operand.index < base && ((code.text_slots >> operand.index) & 1) != 0))) {
      sl_register_operand_s subscript;
      if (real || operand.subscript.kind != SL_BOUND_INTEGER || !value_of(operand.subscript, false, &subscript) ||
          scratch >= MOST || !may_fail())
        return false;
      sl_register_instruction_s made;
      made.op = SL_REGISTER_LOAD_CHAR;
      made.function = operand.index;
      made.code = operand.native;
      made.right = subscript;
      made.result = scratch;
      made.prefix = operand.source == SL_BOUND_GLOBAL;
      emit(made);
      *out = {false, scratch++, 0};
      return true;
    }
    // (An int, dword or qword element where a float is wanted is read as
    // its int, in place, then converted as such a variable is: an int's by
    // its 32 bits, a dword's and a qword's unsigned.)
    const bool as_int = real && sl_machine::integer_local(operand.native);
    sl_register_instruction_s made;
    made.op = SL_REGISTER_LOAD_ELEMENTS;
    made.unary = real && !as_int;
    if (!element(operand, &made, true) || !may_fail()) return false;
    made.result = scratch;
    emit(made);
    *out = {false, scratch++, 0};
    return !as_int || converted(true, out, wide_of(operand));
  };
  // One computation into register r: false when it is not one the machine
  // computes as the number path does.
  auto compute = [&](uint32_t op, bool real, const sl_register_operand_s& left, const sl_register_operand_s& right,
                     bool logical_shift, int32_t r) {
    sl_register_instruction_s made;
    made.left = left;
    made.right = right;
    made.result = r;
    made.code = op;
    if (real) {
      switch (op) {
        case sl_op::ADD: case sl_op::ADD_ASSIGN: made.op = SL_REGISTER_FADD; break;
        case sl_op::SUB: case sl_op::SUB_ASSIGN: made.op = SL_REGISTER_FSUB; break;
        case sl_op::MUL: case sl_op::MUL_ASSIGN: made.op = SL_REGISTER_FMUL; break;
        case sl_op::AND: case sl_op::OR: made.op = SL_REGISTER_FCOMPUTE; break;
        case sl_op::EQ: case sl_op::NE: case sl_op::GT: case sl_op::LT: case sl_op::GE: case sl_op::LE:
          made.op = SL_REGISTER_FCOMPARE;
          break;
        case sl_op::DIV: case sl_op::DIV_ASSIGN: case sl_op::MOD: {
          double divisor = 0.0;
          std::memcpy(&divisor, &right.value, sizeof divisor);
          if (!(right.immediate && divisor != 0.0) && !may_fail()) return false;
          made.op = SL_REGISTER_FCOMPUTE;
          break;
        }
        default: return false;
      }
      emit(made);
      return true;
    }
    made.logical_shift = logical_shift;
    uint8_t kind = 0;
    if (!sl_machine::integer_op(op, right, &kind)) {
      if (kind == 0 || !may_fail()) return false;
    }
    made.op = kind;
    emit(made);
    return true;
  };
  // A store's value into register r: a compound store's computation over
  // the target's current value, else the value as it is.
  auto stored_value = [&](const sl_bound_rule_s& rule, bool real, const sl_register_operand_s& current,
                          const sl_register_operand_s& right, int32_t r) {
    if (rule.op != sl_op::ASSIGN) return compute(rule.op, real, current, right, rule.logical_shift, r);
    sl_register_instruction_s move;
    move.op = SL_REGISTER_MOVE;
    move.right = right;
    move.result = r;
    emit(move);
    return true;
  };
  // "++" or "--" of an element: read as the increment fetches it (a key
  // must be found), stepped as increment_of steps it, and stored back at
  // the same subscripts; its value (in r) the new one or the old.
  auto element_increment = [&](const sl_bound_rule_s& rule, bool real, int32_t r) {
    if (rule.right.kind == SL_BOUND_TEXT || scratch + 1 >= MOST) return false;
    sl_register_instruction_s load;
    load.op = SL_REGISTER_LOAD_ELEMENTS;
    load.unary = real;
    if (!element(rule.right, &load) || !may_fail()) return false;
    const int32_t old = scratch++, stepped = scratch++;
    load.result = old;
    emit(load);
    sl_register_instruction_s step;
    const bool up = rule.op == sl_op::INCREMENT;
    step.op = real ? SL_REGISTER_FADD : SL_REGISTER_ADD;
    step.left = {false, old, 0};
    step.right = {true, 0, real ? bits_of(up ? 1.0 : -1.0) : (up ? 1 : -1)};
    step.result = stepped;
    emit(step);
    sl_register_instruction_s store = load;
    store.op = SL_REGISTER_STORE_ELEMENTS;
    store.right = {false, stepped, 0};
    store.result = stepped;
    if (!may_fail()) return false;
    emit(store);
    sl_register_instruction_s value;
    value.op = SL_REGISTER_MOVE;
    value.right = {false, rule.prefix ? stepped : old, 0};
    value.result = r;
    emit(value);
    return true;
  };
  // "++" or "--" of a float variable: read, stepped by 1.0 as the element's
  // is, and stored back; its value (in r) the new one or the old.
  auto float_increment = [&](const sl_bound_rule_s& rule, int32_t r) {
    if (!float_variable(rule.right) || scratch + 2 >= MOST) return false;
    sl_register_operand_s current;
    if (!float_load(rule.right, &current)) return false;
    // (A float held in its register is copied first: the store changes it.)
    const int32_t old = scratch++, stepped = scratch++;
    sl_register_instruction_s copy;
    copy.op = SL_REGISTER_MOVE;
    copy.right = current;
    copy.result = old;
    emit(copy);
    sl_register_instruction_s step;
    step.op = SL_REGISTER_FADD;
    step.left = {false, old, 0};
    step.right = {true, 0, bits_of(rule.op == sl_op::INCREMENT ? 1.0 : -1.0)};
    step.result = stepped;
    emit(step);
    if (!float_store(rule.right, {false, stepped, 0}, stepped)) return false;
    sl_register_instruction_s value;
    value.op = SL_REGISTER_MOVE;
    value.right = {false, rule.prefix ? stepped : old, 0};
    value.result = r;
    emit(value);
    return true;
  };
  // A user function of an int or float result called with numbers (ints
  // and floats each in its own type, a call's value in its callee's), its
  // value into register r: as the call rule makes the call, from the code
  // (run_user_call).
  // (Whether the call's text is stored by the rule after it.)
  bool text_stored = false;
  auto user_call = [&](const sl_bound_rule_s& rule, int32_t r) {
    if (rule.builtin || rule.argument_count > 32) return false;
    const vp_entry_s* entry = object.globals->get_record(static_cast<int>(rule.code));
    if (entry == nullptr || (entry->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION ||
        entry->value.function.first_statement < 0)
      return false;
    sl_register_instruction_s made;
    // (A dword or qword function's value is an int's, read as a float by
    // its 64 bits as the fetch of a call's result reads it.)
    if (sl_machine::integer_local(entry->native_type))
      made.number_call = sl_register_instruction_s::NUMBER_INT;
    else if (entry->native_type == static_cast<uint32_t>(VP_TYPE_FLOAT))
      made.number_call = sl_register_instruction_s::NUMBER_FLOAT;
    else if (entry->native_type == static_cast<uint32_t>(VP_TYPE_VOID) && !test && rule_at + 1 == count) {
      // A void function's call that is its expression statement's whole
      // form: nothing takes its missing value.
      made.number_call = sl_register_instruction_s::NUMBER_INT;
      made.void_call = true;
    } else if (entry->native_type == static_cast<uint32_t>(VP_TYPE_STRING) && !test && rule_at + 2 == count &&
               !effects) {
      // A string function given numbers the statement works out first
      // ("answer = convert(i / 8.0, from, to);"), its text stored by the
      // next rule, the form's last, into a plain string local or global as
      // the call rule's store stores it (the call's own store, as the int
      // statements make it): ints and floats passed by their own types,
      // floats by their bits. (Nothing of the statement is done before the
      // call: what refuses goes on at its hand-over.)
      const sl_bound_rule_s& store = form.rules[size_t(rule_at + 1)];
      const sl_bound_operand_s& into = store.left;
      if (!store.call_store || !store.text || store.op != sl_op::ASSIGN || into.subscripted || into.index < 0 ||
          into.native != static_cast<uint32_t>(VP_TYPE_STRING) || store.right.source != SL_BOUND_CALL_RESULT ||
          store.right.index != rule_at ||
          (into.source == SL_BOUND_LOCAL ? into.index >= base || ((code.text_slots >> into.index) & 1) == 0
                                         : into.source != SL_BOUND_GLOBAL))
        return false;
      made.left = {false, into.index, into.source == SL_BOUND_GLOBAL ? 1 : 0};
      made.code = 1;
      text_stored = true;
    } else
      return false;
    std::vector<sl_register_operand_s> given;
    // (Whether a text argument read from a variable is among them: its
    // guard, checked as the call is made.)
    bool guarded = false;
    // Texts of built-ins made before it that set their text last
    // ("ratio(GetStringSegment(a, 0, i), GetStringSegment(b, 0, j))"), other
    // built-ins and int arithmetic alone between: each site keeps its text
    // in the working pool, its place in the built-in's register, and the
    // call cuts the pool back to where it stood before the first of them.
    // (A bit by argument, and the sites by rule.)
    uint32_t builtin_texts = 0, text_rules = 0;
    std::vector<std::pair<int, size_t>> text_sites;
    // (The user calls of the statement made between a text and this call,
    // "first_digit(FormatString(..)) + ratio(TrimString(pad), ..)", by
    // their instructions: each is made not to cut the pool back under the
    // texts kept for this call, and its take-over reads them as texts.)
    std::vector<size_t> calls_between;
    auto call_between = [&](int k) {
      for (size_t at = code.code.size(); at-- > 0 && code.code[at].statement == statement;) {
        const sl_register_instruction_s& made_call = code.code[at];
        if (made_call.op != SL_REGISTER_USER_CALL || made_call.site != k || made_call.form != &form) continue;
        if (made_call.code != 0 || k >= 32) return false;
        if (std::find(calls_between.begin(), calls_between.end(), at) == calls_between.end())
          calls_between.push_back(at);
        return true;
      }
      return false;
    };
    auto builtin_text = [&](const sl_bound_operand_s& argument, int a) {
      if (argument.subscripted || argument.index < 0 || argument.index >= rule_at || a >= 32 ||
          argument.index >= 32 || call_types[size_t(argument.index)] != sl_register_instruction_s::NOT_NUMBER)
        return false;
      const sl_bound_rule_s& made_by = form.rules[size_t(argument.index)];
      if (!made_by.builtin || !sets_text_last(made_by.code) || ((text_rules >> argument.index) & 1) != 0) return false;
      for (int k = argument.index + 1; k < rule_at; ++k)
        if (form.rules[size_t(k)].action == SL_BOUND_USER_CALL && !form.rules[size_t(k)].builtin && !call_between(k))
          return false;
      for (size_t at = code.code.size(); at-- > 0 && code.code[at].statement == statement;) {
        const sl_register_instruction_s& site_made = code.code[at];
        if (site_made.op != SL_REGISTER_BUILTIN || site_made.result != base + argument.index || site_made.site < 0)
          continue;
        const sl_register_call_site_s& site = code.sites[size_t(site_made.site)];
        if (site.use != sl_register_call_site_s::RESULT || site.text_given) return false;
        text_sites.emplace_back(argument.index, size_t(site_made.site));
        builtin_texts |= uint32_t(1) << a;
        text_rules |= uint32_t(1) << argument.index;
        return true;
      }
      return false;
    };
    for (int a = 0; a < rule.argument_count; ++a) {
      const sl_bound_operand_s& argument = form.arguments[size_t(rule.first_argument + a)];
      sl_register_operand_s operand;
      bool real = argument.kind == SL_BOUND_FLOAT;
      // (A built-in's value is bound as an int's, whatever it is: its call
      // rule's type says.)
      if (argument.source == SL_BOUND_CALL_RESULT && !argument.subscripted && argument.index >= 0 &&
          argument.index < rule_at && form.rules[size_t(argument.index)].builtin &&
          sets_text_last(form.rules[size_t(argument.index)].code)) {
        if (!builtin_text(argument, a)) return false;
        made.number_texts = true;
        given.push_back({false, base + argument.index, 0});
        continue;
      }
      if (argument.kind == SL_BOUND_TEXT && argument.source != SL_BOUND_CALL_RESULT) {
        // A text: a literal, or a plain string local or parameter (of the
        // frame, or one a frame not taken yet holds) or string global, or an
        // element of a one-axis string array by an int subscript (in the
        // operand), read where it lies as the call is made (run_user_call),
        // behind its guard; the call rule binds it to its parameter.
        if (argument.index < 0) return false;
        if (argument.source == SL_BOUND_LITERAL) {
          if (argument.subscripted || size_t(argument.index) >= form.texts.size()) return false;
        } else if (argument.subscripted &&
                   (argument.more_subscripts != 0 || argument.subscript.kind != SL_BOUND_INTEGER ||
                    !value_of(argument.subscript, false, &operand))) {
          return false;
        } else if (argument.native != static_cast<uint32_t>(VP_TYPE_STRING) ||
                   (argument.source != SL_BOUND_GLOBAL &&
                    (argument.source != SL_BOUND_LOCAL || argument.index >= base ||
                     (((code.text_slots | code.frame_slots) >> argument.index) & 1) == 0))) {
          return false;
        } else {
          guarded = true;
        }
        made.number_texts = true;
        given.push_back(operand);
        continue;
      }
      if (argument.source == SL_BOUND_CALL_RESULT) {
        // (A call's value given is a number: the call rule's kinds say so.)
        if (argument.kind == SL_BOUND_TEXT || text_stored) return false;
        if (argument.subscripted || argument.index < 0 || argument.index >= rule_at) return false;
        const uint8_t type = call_types[size_t(argument.index)];
        if (type == sl_register_instruction_s::NOT_NUMBER) return false;
        real = type == sl_register_instruction_s::NUMBER_FLOAT;
        operand = {false, base + argument.index, 0};
      } else if ((argument.kind != SL_BOUND_INTEGER && !real) || !operand_of(argument, real, &operand)) {
        return false;
      } else if (argument.source == SL_BOUND_LOCAL && !argument.subscripted && argument.kind == SL_BOUND_INTEGER &&
                 argument.native != static_cast<uint32_t>(VP_TYPE_INT)) {
        // A dword or qword local given as the variable to a parameter of
        // another type than int, dword or qword is the call rule's to bind.
        const vp_function_value_s& shape = entry->value.function;
        const vp_term_s* prototype = shape.term_count > a ? object.globals->get_term_list(shape.term_offset) : nullptr;
        if (prototype == nullptr || !sl_machine::integer_local(static_cast<uint32_t>(prototype[a].type))) return false;
      }
      // (A string function's call passes an int argument's kind as the
      // call rule does: a float's value of int arithmetic is not one.)
      if (text_stored && (a >= 32 || (real && argument.kind != SL_BOUND_FLOAT))) return false;
      if (real) made.real_arguments |= uint32_t(1) << a;
      given.push_back(operand);
    }
    made.op = SL_REGISTER_USER_CALL;
    made.wide = sl_machine::wide_prototype(object.globals.get(), entry);
    // (A text stored: the text's value as a number into the store's register.)
    made.result = text_stored ? r + 1 : r;
    made.function = static_cast<int32_t>(rule.code);
    made.form = &form;
    made.site = rule_at;
    made.first_argument = static_cast<int32_t>(code.arguments.size());
    made.argument_count = rule.argument_count;
    // (The locals the form names, for a callee that runs into its closing
    // brace: the operation list goes on after the call with no value, as
    // the executor's would, where the statement is of ints alone.)
    for (const sl_bound_rule_s& each : form.rules)
      for (const sl_bound_operand_s* named : {&each.left, &each.right})
        if (named->source == SL_BOUND_LOCAL && named->index >= 0 && named->index < base)
          made.locals |= uint64_t(1) << named->index;
    for (const sl_bound_operand_s& named : form.arguments)
      if (named.source == SL_BOUND_LOCAL && named.index >= 0 && named.index < base)
        made.locals |= uint64_t(1) << named.index;
    made.locals &= ~(code.text_slots | code.frame_slots);
    // Another function whose code keeps no frame and takes these arguments
    // as they are (ints for its int parameters, floats for its float ones),
    // returning the value this call takes: called straight, as CALL calls
    // a function of ints alone.
    const sl_bound_program_s& program = *object.execute.bound;
    const int callee_first = entry->value.function.first_statement;
    if (callee_first != code.first_statement && size_t(callee_first) < program.plans.size() &&
        program.plans[size_t(callee_first)].register_function >= 0) {
      const int32_t index = program.plans[size_t(callee_first)].register_function;
      const sl_register_function_s& callee = program.register_functions[size_t(index)];
      const uint64_t parameters = (uint64_t(1) << callee.parameters) - 1;
      // (One that may hand over is called through the record, which keeps
      // the loops around the call on the machine.)
      if (!made.number_texts && !callee.frame && !callee.text_result && !callee.in_place && !callee.void_result &&
          !callee.may_hand_over &&
          callee.parameters == rule.argument_count && (callee.real_slots & parameters) == made.real_arguments &&
          callee.return_type == static_cast<int32_t>(entry->native_type)) {
        made.op = SL_REGISTER_CALL;
        made.callee = index;
        made.form = nullptr;
      }
    }
    // (A test's call through the record is followed by the check before
    // its branch, below, which the operation list's take-over needs.)
    if (made.op == SL_REGISTER_USER_CALL && test_calls && (taken_over == nullptr || count >= 32)) return false;
    if (made.op == SL_REGISTER_USER_CALL) user_called = handing_call = true;
    if (builtin_texts != 0) {
      // Nothing between the first text kept and the call goes on at a
      // take-over of the rules alone, which finds no text in the working
      // pool and reads every rule's register as a number; a later
      // built-in's site taken over reads the earlier texts from the pool.
      std::sort(text_sites.begin(), text_sites.end());
      size_t first_site_at = code.code.size();
      for (size_t at = code.code.size(); at-- > 0 && code.code[at].statement == statement;)
        if (code.code[at].op == SL_REGISTER_BUILTIN && code.code[at].site >= 0 &&
            size_t(code.code[at].site) == text_sites.front().second)
          first_site_at = at;
      if (taken_over != nullptr)
        for (const auto& [at, taken_rule] : *taken_over)
          if (at >= first_site_at) return false;
      if (scratch + static_cast<int>(text_sites.size()) > MOST) return false;
      // (A guard that fails after them: the operation list takes the
      // statement over at this rule, the texts read where the pool holds
      // them, the rules before ints or texts alone.)
      if (guarded) {
        for (int k = 0; k < rule_at; ++k) {
          const sl_bound_rule_s& earlier = form.rules[size_t(k)];
          const bool text = k < 32 && ((text_rules >> k) & 1) != 0;
          if (!text && (earlier.action == SL_BOUND_USER_CALL
                            ? call_types[size_t(k)] != sl_register_instruction_s::NUMBER_INT
                            : earlier.kind != SL_BOUND_INTEGER || earlier.text))
            return false;
        }
        made.unary = true;
        guarded = false;
      }
      for (size_t at = first_site_at; at < code.code.size(); ++at) {
        const sl_register_instruction_s& site_made = code.code[at];
        if (site_made.op != SL_REGISTER_BUILTIN || site_made.site < 0) continue;
        const int k = code.sites[size_t(site_made.site)].rule;
        if (k > 0 && k < 32) code.sites[size_t(site_made.site)].given_rules |= text_rules & ((uint32_t(1) << k) - 1);
      }
      sl_register_call_given_s& kept = made.given.made();
      kept.builtin_texts = builtin_texts;
      kept.text_rules = text_rules;
      for (const auto& [k, site_at] : text_sites) {
        sl_register_call_site_s& site = code.sites[site_at];
        site.text_given = true;
        site.text_start = scratch++;
        if (kept.text_start < 0) kept.text_start = site.text_start;
      }
      // A call between cuts nothing back (this call cuts back to where
      // the pool stood before the first text of either, which lies lowest),
      // and its take-over reads the texts made before it for this call.
      // (The rule whose site writes a start register, which is where the
      // pool stood before that rule's text.)
      auto rule_starting = [&](int32_t start) {
        for (size_t at = code.code.size(); at-- > 0 && code.code[at].statement == statement;) {
          const sl_register_instruction_s& site_made = code.code[at];
          if (site_made.op == SL_REGISTER_BUILTIN && site_made.site >= 0 &&
              code.sites[size_t(site_made.site)].text_given && code.sites[size_t(site_made.site)].text_start == start)
            return site_made.result - base;
        }
        return rule_at;
      };
      int lowest = text_sites.front().first;
      for (const size_t at : calls_between) {
        sl_register_instruction_s& between = code.code[at];
        sl_register_call_given_s& its = between.given.made();
        its.text_rules |= text_rules & ((uint32_t(1) << between.site) - 1);
        if (its.text_start >= 0) {
          if (const int from = rule_starting(its.text_start); from < lowest) {
            lowest = from;
            kept.text_start = its.text_start;
          }
          its.text_start = -1;
        }
      }
    }
    // A text argument's guard that fails goes on at the statement's
    // hand-over (target), or after a call of the statement at the operation
    // list's take-over at this rule.
    if (guarded && !may_fail()) return false;
    code.arguments.insert(code.arguments.end(), given.begin(), given.end());
    emit(made);
    call_types[size_t(rule_at)] = made.number_call;
    effects = called = true, remade = false;
    return true;
  };
  // The kind a later number rule reads call i's value as (*real: a
  // float): false when no such rule reads it (a later built-in given its
  // text, say).
  auto number_reader = [&](int i, bool* real) {
    for (int j = i + 1; j < count; ++j) {
      const sl_bound_rule_s& later = form.rules[size_t(j)];
      if (later.action == SL_BOUND_USER_CALL || later.call_store) continue;
      for (const sl_bound_operand_s* side : {&later.left, &later.right}) {
        if ((side == &later.left && !later.has_left) || side->source != SL_BOUND_CALL_RESULT || side->index != i)
          continue;
        *real = later.kind == SL_BOUND_FLOAT;
        return !side->subscripted && !later.text;
      }
    }
    return false;
  };
  // A built-in's value into register r, through a call site of its own as
  // the int statements make one: before anything is done, what it refuses
  // goes on at the statement's hand-over; after, the operation list takes
  // the statement over at its rule, the rules before it read as numbers.
  // Its int or float goes on as the rule reading it wants it; a text only
  // to a later built-in, which its site gives it to.
  auto builtin_value = [&](int32_t r) {
    const bool after = effects && !remade;
    if (after && (taken_over == nullptr || rule_at >= 32)) return false;
    bool real = false;
    const bool number = number_reader(rule_at, &real);
    sl_register_instruction_s made;
    if (!compile_call_result(form, rule_at, statement, code, &made, &scratch, checked, after,
                             after ? taken_over : nullptr, nullptr, true))
      return false;
    code.sites.back().real_result = number && real;
    // (The earlier calls whose floats the registers hold, for the take-over.)
    for (int k = 0; k < rule_at; ++k)
      if (call_types[size_t(k)] == sl_register_instruction_s::NUMBER_FLOAT) made.real_arguments |= uint32_t(1) << k;
    made.result = r;
    emit(made);
    if (number && real) {
      // An int value, which every way of the site leaves in r, made a
      // float by its 64 bits; a float value goes in past it.
      sl_register_instruction_s made_real;
      made_real.op = SL_REGISTER_TO_FLOAT;
      made_real.right = {false, r, 0};
      made_real.result = r;
      emit(made_real);
    }
    call_types[size_t(rule_at)] = !number ? sl_register_instruction_s::NOT_NUMBER
                                  : real  ? sl_register_instruction_s::NUMBER_FLOAT
                                          : sl_register_instruction_s::NUMBER_INT;
    effects = true;
    return true;
  };
  // Code making calls through the record takes its frame at its entry; a
  // callee that may hand over is noted (once the statement is compiled).
  auto note_calls = [&]() {
    if (handing_call) code.may_hand_over = code.callee_hands_over = true;
    if (user_called) code.frame = true;
  };
  int32_t last_integer = -1, last_real = -1;
  for (int i = 0; i < count; ++i) {
    rule_at = i;
    const sl_bound_rule_s& rule = form.rules[size_t(i)];
    const int32_t r = base + i;
    // (A join only keys take is made where its KEY is.)
    if (form.key_join(size_t(i))) continue;
    if (rule.action == SL_BOUND_USER_CALL && rule.builtin) {
      if (i + 1 == count || !builtin_value(r)) return false;
      if (call_types[size_t(i)] == sl_register_instruction_s::NUMBER_FLOAT)
        last_real = r;
      else if (call_types[size_t(i)] == sl_register_instruction_s::NUMBER_INT)
        last_integer = r;
      continue;
    }
    if (rule.action == SL_BOUND_USER_CALL && (calls_allowed || test_calls)) {
      if (!user_call(rule, r)) return false;
      if (text_stored) {
        // (Its store made by the call.)
        last_integer = r + 1;
        ++i;
        continue;
      }
      if (call_types[size_t(i)] == sl_register_instruction_s::NUMBER_FLOAT)
        last_real = r;
      else
        last_integer = r;
      continue;
    }
    if (rule.call_store) {
      // A user call's value stored into a float variable, an int local's
      // register or an element of an int, dword, qword or float array by
      // int subscripts or keys (its subscripts read after the call), as the
      // store after a call converts it: an int made a float by its 64
      // bits, a float cut into an int of 64 (the store fitting it to its
      // target's type).
      const sl_bound_operand_s& target = rule.left;
      const sl_bound_operand_s& from = rule.right;
      if (test || rule.text || from.source != SL_BOUND_CALL_RESULT || from.index != i - 1 || from.index < 0 ||
          form.rules[size_t(from.index)].builtin || (rule.kind != SL_BOUND_INTEGER && rule.kind != SL_BOUND_FLOAT))
        return false;
      const uint8_t type = call_types[size_t(from.index)];
      if (type == sl_register_instruction_s::NOT_NUMBER) return false;
      const bool real = rule.kind == SL_BOUND_FLOAT;
      sl_register_operand_s value{false, base + from.index, 0};
      if ((type == sl_register_instruction_s::NUMBER_FLOAT) != real) {
        sl_register_instruction_s made;
        made.op = real ? SL_REGISTER_TO_FLOAT : SL_REGISTER_TO_INTEGER;
        made.right = value;
        made.result = r;
        emit(made);
        value = {false, r, 0};
      }
      if (target.subscripted) {
        sl_register_instruction_s store;
        store.op = SL_REGISTER_STORE_ELEMENTS;
        store.unary = real;
        if (target.kind == SL_BOUND_TEXT || !element(target, &store)) return false;
        if (value.slot != r) {
          sl_register_instruction_s move;
          move.op = SL_REGISTER_MOVE;
          move.right = value;
          move.result = r;
          emit(move);
        }
        store.right = {false, r, 0};
        store.result = r;
        if (!may_fail()) return false;
        emit(store);
      } else if (real && float_variable(target)) {
        if (!float_store(target, value, r)) return false;
      } else if (!real && int_local(target)) {
        sl_register_instruction_s made;
        made.op = SL_REGISTER_STORE;
        made.wide = wide_of(target);
        made.left = {false, target.index, 0};
        made.right = value;
        made.result = r;
        emit(made);
      } else {
        return false;
      }
      (real ? last_real : last_integer) = r;
      effects = true, remade = false;
      continue;
    }
    if (rule.text || rule.call_store || (rule.kind != SL_BOUND_INTEGER && rule.kind != SL_BOUND_FLOAT) ||
        rule.action == SL_BOUND_CALL || rule.action == SL_BOUND_USER_CALL)
      return false;
    const bool real = rule.kind == SL_BOUND_FLOAT;
    switch (rule.action) {
      case SL_BOUND_SINGLE: {
        sl_register_instruction_s made;
        made.op = SL_REGISTER_MOVE;
        made.result = r;
        if (!operand_of(rule.right, real, &made.right)) return false;
        emit(made);
        break;
      }
      case SL_BOUND_COMPUTE: {
        if (rule.op == sl_op::NOT || rule.op == sl_op::COMPLEMENT) {
          if (real) return false;
          sl_register_instruction_s made;
          made.op = SL_REGISTER_COMPUTE;
          made.code = rule.op;
          made.unary = true;
          made.result = r;
          if (!operand_of(rule.right, false, &made.right)) return false;
          emit(made);
          break;
        }
        // A missing left side is read as 0.
        sl_register_operand_s left{true, 0, 0}, right;
        if (rule.has_left && !operand_of(rule.left, real, &left)) return false;
        if (!operand_of(rule.right, real, &right)) return false;
        if (!compute(rule.op, real, left, right, rule.logical_shift, r)) return false;
        break;
      }
      case SL_BOUND_INCREMENT: {
        if (test) return false;
        if (rule.right.subscripted) {
          if (!element_increment(rule, real, r)) return false;
          effects = true, remade = false;
          break;
        }
        if (real) {
          if (!float_increment(rule, r)) return false;
          effects = true, remade = false;
          break;
        }
        if (!int_local(rule.right)) return false;
        sl_register_instruction_s made;
        made.op = SL_REGISTER_INCREMENT;
        made.wide = wide_of(rule.right);
        made.left = {false, rule.right.index, 0};
        made.code = rule.op;
        made.prefix = rule.prefix;
        made.result = r;
        emit(made);
        effects = true, remade = false;
        break;
      }
      case SL_BOUND_STORE: {
        // (A test's cut store would be warned of elsewhere than the
        // executor warns of it.)
        if (test || !rule.has_left) return false;
        const sl_bound_operand_s& target = rule.left;
        sl_register_operand_s right;
        if (!target.subscripted && real) {
          // A float variable, through the pool's store (a compound one
          // reads it first).
          if (!float_variable(target)) return false;
          sl_register_operand_s current;
          if (rule.op != sl_op::ASSIGN && !float_load(target, &current)) return false;
          if (!operand_of(rule.right, true, &right) || !stored_value(rule, true, current, right, r)) return false;
          if (!float_store(target, {false, r, 0}, r)) return false;
          effects = true, remade = false;
          break;
        }
        if (!target.subscripted && !real && target.source == SL_BOUND_GLOBAL) {
          // An int, dword or qword global behind its guard, fitted as the
          // pool's store fits it (a compound store reads it first).
          if (target.kind != SL_BOUND_INTEGER || target.index < 0 || !sl_machine::integer_local(target.native))
            return false;
          sl_register_operand_s value;
          if (rule.op != sl_op::ASSIGN && !value_of(target, false, &value)) return false;
          if (!operand_of(rule.right, false, &right)) return false;
          if (rule.op != sl_op::ASSIGN) {
            if (!compute(rule.op, false, value, right, rule.logical_shift, r)) return false;
            right = {false, r, 0};
          }
          sl_register_instruction_s made;
          made.op = SL_REGISTER_STORE_GLOBAL;
          made.function = target.index;
          made.code = target.native;
          made.left = {false, target.index, static_cast<int64_t>(target.native)};
          made.right = right;
          made.result = r;
          if (!may_fail()) return false;
          emit(made);
          effects = true, remade = false;
          break;
        }
        if (!target.subscripted) {
          // An int local's register.
          if (real || !int_local(target)) return false;
          if (!operand_of(rule.right, false, &right)) return false;
          sl_register_operand_s value = right;
          if (rule.op != sl_op::ASSIGN) {
            if (!compute(rule.op, false, {false, target.index, 0}, right, rule.logical_shift, r)) return false;
            value = {false, r, 0};
          }
          sl_register_instruction_s made;
          made.op = SL_REGISTER_STORE;
          made.wide = wide_of(target);
          made.left = {false, target.index, 0};
          made.right = value;
          made.result = r;
          emit(made);
          effects = true, remade = false;
          break;
        }
        // An element: a compound store reads it first, as its target.
        sl_register_instruction_s store;
        store.op = SL_REGISTER_STORE_ELEMENTS;
        store.unary = real;
        if (target.kind == SL_BOUND_TEXT || !element(target, &store)) return false;
        sl_register_operand_s current;
        if (rule.op != sl_op::ASSIGN) {
          if (scratch >= MOST) return false;
          sl_register_instruction_s load = store;
          load.op = SL_REGISTER_LOAD_ELEMENTS;
          if (!may_fail()) return false;
          load.result = scratch;
          emit(load);
          current = {false, scratch++, 0};
        }
        if (!operand_of(rule.right, real, &right) || !stored_value(rule, real, current, right, r)) return false;
        store.right = {false, r, 0};
        store.result = r;
        if (!may_fail()) return false;
        emit(store);
        effects = true, remade = false;
        break;
      }
      default: return false;
    }
    if (real)
      last_real = r;
    else
      last_integer = r;
  }
  // The statement's value is a float: its last rule's type, or a float
  // function's value when that rule is its call.
  auto last_is_real = [&]() {
    const sl_bound_rule_s& last = form.rules.back();
    return last.action == SL_BOUND_USER_CALL ? call_types.back() == sl_register_instruction_s::NUMBER_FLOAT
                                             : last.kind == SL_BOUND_FLOAT;
  };
  if (real_rules != nullptr) {
    *real_rules = 0;
    for (int k = 0; k < count && k < 32; ++k)
      if (form.rules[size_t(k)].action == SL_BOUND_USER_CALL
              ? call_types[size_t(k)] == sl_register_instruction_s::NUMBER_FLOAT
              : form.rules[size_t(k)].kind == SL_BOUND_FLOAT)
        *real_rules |= uint32_t(1) << k;
  }
  if (returns && code.return_type != static_cast<int32_t>(VP_TYPE_FLOAT)) {
    // An int, dword or qword function's return of an int value, checked
    // against its type as a register's return is (a float value is the
    // executor's to convert).
    if (last_is_real() || last_integer < 0) return false;
    sl_register_instruction_s end;
    end.op = SL_REGISTER_RETURN;
    end.right = {false, last_integer, 0};
    emit(end);
    if (code.registers < scratch) code.registers = scratch;
    note_calls();
    return true;
  }
  if (returns) {
    // A float function's return of a float value (another is the
    // executor's error, met there).
    if (!last_is_real() || last_real < 0) return false;
    sl_register_instruction_s end;
    end.op = SL_REGISTER_RETURN_FLOAT;
    end.left = last_integer >= 0 ? sl_register_operand_s{false, last_integer, 0} : sl_register_operand_s{true, 0, 0};
    end.right = {false, last_real, 0};
    emit(end);
    if (code.registers < scratch) code.registers = scratch;
    note_calls();
    return true;
  }
  if (test && user_called) {
    // A test's call through the record, which may have loaded the script
    // again: checked before the branch, the operation list taking the
    // statement over past its last rule when it was (with the values made,
    // the calls not made again) and the executor going on at the way its
    // value takes.
    // (Before a float comparison that ends the test, which then branches
    // on it in one step: it reads registers alone.)
    sl_register_instruction_s check;
    check.op = SL_REGISTER_CHECK_PROGRAM;
    check.statement = statement;
    const bool compared = code.code.size() > 1 && code.code.back().op == SL_REGISTER_FCOMPARE &&
                          code.code.back().statement == statement;
    const size_t at = compared ? code.code.size() - 1 : code.code.size();
    taken_over->emplace_back(at, count);
    code.code.insert(code.code.begin() + static_cast<std::ptrdiff_t>(at), check);
  }
  sl_register_instruction_s end;
  end.op = SL_REGISTER_END_NUMBERS;
  end.left = last_integer >= 0 ? sl_register_operand_s{false, last_integer, 0} : sl_register_operand_s{true, 0, 0};
  end.right = last_real >= 0 ? sl_register_operand_s{false, last_real, 0} : sl_register_operand_s{true, 0, 0};
  end.code = last_is_real() ? 1 : 0;
  if (test && end.code == 1 && form.rules.back().action == SL_BOUND_USER_CALL) {
    // A test of a float call's value alone (`if (half(x))`) is true as the
    // call rule makes the value's truth: by its int cut into 32 bits (0.5
    // is false). The test branches on that int.
    if (scratch >= MOST) return false;
    sl_register_instruction_s cut;
    cut.op = SL_REGISTER_TO_INTEGER;
    cut.unary = true;
    cut.right = {false, last_real, 0};
    cut.result = scratch;
    emit(cut);
    end.left = {false, scratch++, 0};
    end.code = 0;
  }
  // A test goes on past its block (target, set by the caller) when false.
  end.prefix = test;
  emit(end);
  if (code.registers < scratch) code.registers = scratch;
  note_calls();
  return true;
}
