// The register machine's fused instructions: once a function's code is
// made, its common sequences are rewritten into instructions that do the
// same work in fewer steps. An operator whose operands are known to be
// registers or literals reads them without asking which each is; a store
// into an int local takes its statement's end along, and a for loop's
// closing brace (its increment, the statement's end and the jump back to
// the test) is one step. Only the first instruction of a sequence is
// rewritten: the others stay where they are, for the jumps that come to
// them, and the fused one goes on past them.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

bool in_register(const sl_register_operand_s& operand) { return !operand.immediate; }

// The comparison that holds with its sides swapped.
uint8_t swapped_test(uint8_t op) {
  switch (op) {
    case SL_REGISTER_IF_LT: return SL_REGISTER_IF_GT;
    case SL_REGISTER_IF_GT: return SL_REGISTER_IF_LT;
    case SL_REGISTER_IF_LE: return SL_REGISTER_IF_GE;
    case SL_REGISTER_IF_GE: return SL_REGISTER_IF_LE;
    default: return op;  // == and != hold either way
  }
}

// An operator over a register and either (op_rr and op_ri in that order);
// a literal on the left is swapped to the right when the operator allows.
void by_operands(sl_register_instruction_s& made, uint8_t op_rr, uint8_t op_ri, bool commutes) {
  if (!in_register(made.left) && commutes && in_register(made.right)) std::swap(made.left, made.right);
  if (!in_register(made.left)) return;
  made.op = in_register(made.right) ? op_rr : op_ri;
}

// A bitwise operator or shift of COMPUTE (its operator in code) over a
// register and either, as its fused step (a literal on the left of &, |
// and ^ swapped to the right); any other stays as it is. (">>=" shifts
// arithmetically whatever its left side, as the general operator does.)
void bitwise_by_operands(sl_register_instruction_s& made) {
  switch (made.code) {
    case sl_op::BIT_AND: case sl_op::AND_ASSIGN: by_operands(made, SL_REGISTER_AND_RR, SL_REGISTER_AND_RI, true); break;
    case sl_op::BIT_OR: case sl_op::OR_ASSIGN: by_operands(made, SL_REGISTER_OR_RR, SL_REGISTER_OR_RI, true); break;
    case sl_op::BIT_XOR: case sl_op::XOR_ASSIGN: by_operands(made, SL_REGISTER_XOR_RR, SL_REGISTER_XOR_RI, true); break;
    case sl_op::SHL: case sl_op::SHL_ASSIGN: by_operands(made, SL_REGISTER_SHL_RR, SL_REGISTER_SHL_RI, false); break;
    case sl_op::SHR:
      if (made.logical_shift) by_operands(made, SL_REGISTER_USHR_RR, SL_REGISTER_USHR_RI, false);
      else by_operands(made, SL_REGISTER_SHR_RR, SL_REGISTER_SHR_RI, false);
      break;
    case sl_op::SHR_ASSIGN: by_operands(made, SL_REGISTER_SHR_RR, SL_REGISTER_SHR_RI, false); break;
    default: break;
  }
}

bool bitwise(uint8_t op) { return op >= SL_REGISTER_AND_RR && op <= SL_REGISTER_USHR_RI; }

// A test that cannot fail, which sets the statement value, the last
// statement and the marks but for a cut (fused already or not).
bool sets_marks(uint8_t op) {
  return (op >= SL_REGISTER_IF_EQ && op <= SL_REGISTER_IF_GE) || op == SL_REGISTER_IF_FALSE ||
         (op >= SL_REGISTER_IF_EQ_RR && op <= SL_REGISTER_IF_GE_RI);
}

bool same_operand(const sl_register_operand_s& a, const sl_register_operand_s& b) {
  return a.immediate == b.immediate && (a.immediate ? a.value == b.value : a.slot == b.slot);
}

// Whether a change reads the register a read wrote, on either side.
bool reads_result(const sl_register_instruction_s& change, const sl_register_instruction_s& read) {
  return (in_register(change.left) && change.left.slot == read.result) ||
         (in_register(change.right) && change.right.slot == read.result);
}

// The place of the store after a change whose value is at *value, past a
// MOVE of that value into another register (*value then that register's).
size_t past_value_move(const std::vector<sl_register_instruction_s>& list, size_t at, int32_t* value) {
  if (list[at].op == SL_REGISTER_MOVE && in_register(list[at].right) && list[at].right.slot == *value &&
      at + 1 < list.size()) {
    *value = list[at].result;
    return at + 1;
  }
  return at;
}

// An element read (at i), changed by an add, subtract or multiply of the
// value read, stored back at the same subscript, and the statement's end
// with the value stored.
bool element_update(const std::vector<sl_register_instruction_s>& list, size_t i) {
  if (i + 3 >= list.size()) return false;
  const sl_register_instruction_s &read = list[i], &change = list[i + 1], &store = list[i + 2], &end = list[i + 3];
  const bool arithmetic = change.op == SL_REGISTER_ADD || change.op == SL_REGISTER_SUB || change.op == SL_REGISTER_MUL;
  const bool uses_read = reads_result(change, read);
  return arithmetic && uses_read && !(in_register(read.right) && read.right.slot == change.result) &&
         store.op == SL_REGISTER_STORE_ELEMENT && store.function == read.function && store.prefix == read.prefix &&
         store.code == read.code && same_operand(store.left, read.right) && in_register(store.right) &&
         store.right.slot == change.result && end.op == SL_REGISTER_END_STATEMENT && in_register(end.right) &&
         end.right.slot == store.result && read.statement == store.statement;
}

// An int element read by subscripts (at i), changed by an add, subtract or
// multiply of the value read (the change's value moved into another
// register or not), and stored back at the same subscripts: the offset of
// the store after the read (2, or 3 after the move), or 0.
int elements_update(const sl_register_function_s& code, size_t i) {
  const std::vector<sl_register_instruction_s>& list = code.code;
  if (i + 2 >= list.size()) return 0;
  const sl_register_instruction_s &read = list[i], &change = list[i + 1];
  if (read.unary || read.code != static_cast<uint32_t>(VP_TYPE_INT)) return 0;
  const bool arithmetic = change.op == SL_REGISTER_ADD || change.op == SL_REGISTER_SUB || change.op == SL_REGISTER_MUL;
  const bool uses_read = reads_result(change, read);
  if (!arithmetic || !uses_read || change.result == read.result) return 0;
  int32_t value = change.result;
  const size_t at = past_value_move(list, i + 2, &value);
  const sl_register_instruction_s& store = list[at];
  if (store.op != SL_REGISTER_STORE_ELEMENTS || store.unary || store.function != read.function ||
      store.prefix != read.prefix || store.code != read.code || store.argument_count != read.argument_count ||
      store.statement != read.statement || !in_register(store.right) || store.right.slot != value)
    return 0;
  // The same subscripts, none of them a register the change or the move writes.
  for (int32_t n = 0; n < read.argument_count; ++n) {
    const sl_register_operand_s& a = code.arguments[size_t(read.first_argument + n)];
    const sl_register_operand_s& b = code.arguments[size_t(store.first_argument + n)];
    if (!same_operand(a, b) ||
        (in_register(a) && (a.slot == change.result || a.slot == value || a.slot == read.result)))
      return 0;
  }
  return static_cast<int>(at - i);
}

// A read by one key (KEY at k, its LOAD_ELEMENTS after it) whose value one
// int or float add, subtract or multiply changes (the change's value moved
// into another register or not) before it is stored back by the same key
// in a STORE_ELEMENTS, all of one statement ("stock[name] = stock[name] +
// q;"). A key not there yet reads as the empty value and the store makes
// it, nothing between able to fail: such a KEY makes the key at once, its
// element emptied, and the rest runs as for a key found.
bool read_changed_and_stored(const sl_register_function_s& code, size_t k) {
  const std::vector<sl_register_instruction_s>& list = code.code;
  if (k + 3 >= list.size()) return false;
  const sl_register_instruction_s &key = list[k], &read = list[k + 1], &change = list[k + 2];
  if (key.op != SL_REGISTER_KEY || key.unary || key.record >= 0 || !key.right.immediate || key.right.value != 0 ||
      read.op != SL_REGISTER_LOAD_ELEMENTS || read.argument_count != 1 || read.statement != key.statement ||
      read.function != key.function || read.prefix != key.prefix || read.code != key.code)
    return false;
  const sl_register_operand_s& subscript = code.arguments[size_t(read.first_argument)];
  if (!in_register(subscript) || subscript.slot != key.result) return false;
  // (The rule's own operator: a compound store's reads its target itself.)
  const bool arithmetic =
      read.unary ? change.op == SL_REGISTER_FADD || change.op == SL_REGISTER_FSUB || change.op == SL_REGISTER_FMUL
                 : change.op == SL_REGISTER_ADD || change.op == SL_REGISTER_SUB || change.op == SL_REGISTER_MUL;
  const bool uses_read = reads_result(change, read);
  if (!arithmetic || !uses_read || change.statement != key.statement ||
      (change.code != sl_op::ADD && change.code != sl_op::SUB && change.code != sl_op::MUL))
    return false;
  int32_t value = change.result;
  const size_t at = past_value_move(list, k + 3, &value);
  const sl_register_instruction_s& store = list[at];
  return store.op == SL_REGISTER_STORE_ELEMENTS && store.unary == read.unary && store.function == read.function &&
         store.prefix == read.prefix && store.code == read.code && store.argument_count == 1 &&
         store.statement == key.statement && in_register(store.right) && store.right.slot == value &&
         same_operand(code.arguments[size_t(store.first_argument)], subscript);
}

// An instruction that calls nothing and changes no array but through the
// pool's own path for an element, after which the run finds its records
// again: in code made of these and of those below, an array's record
// found once holds until one of those below.
bool keeps_records(uint8_t op) {
  if (op <= SL_REGISTER_IF_GE) return true;  // the operators and tests
  if (op >= SL_REGISTER_ADD_RR && op <= SL_REGISTER_END_JUMP) return true;
  switch (op) {
    case SL_REGISTER_MOVE: case SL_REGISTER_IF_FALSE: case SL_REGISTER_JUMP: case SL_REGISTER_RETURN:
    case SL_REGISTER_HAND_OVER: case SL_REGISTER_STORE: case SL_REGISTER_INCREMENT: case SL_REGISTER_DIV_CHECKED:
    case SL_REGISTER_MOD_CHECKED: case SL_REGISTER_END_STATEMENT: case SL_REGISTER_CLEAR_CUT:
    case SL_REGISTER_LOAD_GLOBAL: case SL_REGISTER_LOAD_ELEMENT: case SL_REGISTER_STORE_ELEMENT:
    case SL_REGISTER_SWITCH: case SL_REGISTER_DIVISION_FAILED: case SL_REGISTER_ELEMENT_UPDATE:
    case SL_REGISTER_INCREMENT_BACK: case SL_REGISTER_LOAD_ELEMENT_INT: case SL_REGISTER_STORE_ELEMENT_END:
    case SL_REGISTER_LOAD_ELEMENTS: case SL_REGISTER_STORE_ELEMENTS: case SL_REGISTER_FADD: case SL_REGISTER_FSUB:
    case SL_REGISTER_FMUL: case SL_REGISTER_FCOMPUTE: case SL_REGISTER_TO_FLOAT: case SL_REGISTER_TO_INTEGER:
    case SL_REGISTER_END_NUMBERS: case SL_REGISTER_LOAD_FLOAT: case SL_REGISTER_STORE_FLOAT:
    case SL_REGISTER_STORE_END_I: case SL_REGISTER_ELEMENTS_UPDATE: case SL_REGISTER_GLOBAL_HELD:
    case SL_REGISTER_INCREMENT_END: case SL_REGISTER_STORE_END_JUMP: case SL_REGISTER_STORE_END_I_JUMP:
    // (A float local's store and a float comparison, in registers; a float
    // return ends the run.)
    case SL_REGISTER_STORE_REAL: case SL_REGISTER_FCOMPARE: case SL_REGISTER_RETURN_FLOAT:
    // (Read only: a measured length or key query, and the check after a
    // call; what goes on to a call site forgets them there.)
    case SL_REGISTER_TEXT_LENGTH: case SL_REGISTER_TEXT_BYTE: case SL_REGISTER_KEY_QUERY: case SL_REGISTER_TEXT_FIND:
    case SL_REGISTER_LENGTH_RETURNED: case SL_REGISTER_CHECK_PROGRAM:
    case SL_REGISTER_STORE_WIDE_END: case SL_REGISTER_INCREMENT_WIDE_END: case SL_REGISTER_FDIVIDE:
    case SL_REGISTER_FLOGICAL: case SL_REGISTER_FDIV_RR: case SL_REGISTER_FDIV_RI: case SL_REGISTER_FDIV_IR:
    case SL_REGISTER_FDIV_RR_END: case SL_REGISTER_FDIV_RI_END: case SL_REGISTER_FADD_IR: case SL_REGISTER_FSUB_IR:
    case SL_REGISTER_FMUL_IR:
    // (A text compared where it lies, and one copied into a plain string
    // variable: a string store moves no array; what is not copied straight
    // goes on to the join's way, which forgets them after it.)
    case SL_REGISTER_TEXT_COMPARE: case SL_REGISTER_COPY_TEXT:
      return true;
    default: return bitwise(op);
  }
}

// More instructions that call nothing and change no array: an int global's
// store or step (the pool's store of an integer, when it does not fit in
// place, changes a global's value, never an array's storage), a string
// variable's text or character read where it lies against literals, and
// the && and || joining such values. Code holding them is given records
// only when a loop of it reuses one (kept_in_loop): its records are found
// again at every run and after every call, which costs code that reads an
// element once between calls more than the element's own way.
bool keeps_records_too(uint8_t op) {
  switch (op) {
    case SL_REGISTER_STORE_GLOBAL: case SL_REGISTER_STORE_GLOBAL_END: case SL_REGISTER_INCREMENT_GLOBAL:
    case SL_REGISTER_INCREMENT_GLOBAL_END: case SL_REGISTER_IF_TEXT: case SL_REGISTER_TEXT_EQUALS:
    case SL_REGISTER_LOGICAL: case SL_REGISTER_LOAD_CHAR:
    // (A literal's return copies it into the working pool and ends the run.)
    case SL_REGISTER_RETURN_TEXT:
    // (A key found where its array holds it; one made, which may grow the
    // array, forgets them: the KEY's step out of line. A key's join writes
    // a text of the code alone.)
    case SL_REGISTER_KEY: case SL_REGISTER_JOIN_KEY:
      return true;
    default: return false;
  }
}

// An instruction that reads or stores an element through its array's record
// when it has one.
bool reads_through_record(const sl_register_function_s& code, const sl_register_instruction_s& made) {
  switch (made.op) {
    case SL_REGISTER_ELEMENT_UPDATE: case SL_REGISTER_LOAD_ELEMENT_INT: case SL_REGISTER_STORE_ELEMENT_END:
    case SL_REGISTER_LOAD_ELEMENTS: case SL_REGISTER_STORE_ELEMENTS: case SL_REGISTER_ELEMENTS_UPDATE:
      return true;
    case SL_REGISTER_TEXT_COMPARE:
      return (!made.left.immediate && made.left.value == SL_TEXT_OPERAND_ELEMENT) ||
             (!made.right.immediate && made.right.value == SL_TEXT_OPERAND_ELEMENT);
    default: return sl_bound::moved_elements(code, made) != 0;
  }
}

// Whether the run's records are forgotten after the instruction: after a
// call, but a straight one of code that keeps arrays, a built-in's site
// whose call changes and moves no array (the run keeps them across it), or
// a one-text move, which forgets them only when the text does not fit
// where it goes.
bool forgets_at(const sl_register_function_s& code, const sl_register_instruction_s& made) {
  if (made.op == SL_REGISTER_CALL && made.callee_code != nullptr && made.callee_code->keeps_arrays) return false;
  if ((made.op == SL_REGISTER_BUILTIN || made.op == SL_REGISTER_BUILTIN_IF) && made.site >= 0 &&
      size_t(made.site) < code.sites.size() && code.sites[size_t(made.site)].keeps_records)
    return false;
  if (made.op == SL_REGISTER_JOIN_STORE && sl_bound::moved_elements(code, made) != 0) return false;
  if (sl_bound::join_keeps_records(made)) return false;
  return sl_machine::forgets_records(made.op);
}

// Whether a loop of the code (a jump back, and the instructions from where
// it goes on to it) reads an element through a record and forgets none.
// (Counted once over the code: how many of each come before each place.)
bool kept_in_loop(const sl_register_function_s& code) {
  const std::vector<sl_register_instruction_s>& list = code.code;
  std::vector<std::pair<int32_t, int32_t>> before(list.size() + 1, {0, 0});
  for (size_t k = 0; k < list.size(); ++k)
    before[k + 1] = {before[k].first + (reads_through_record(code, list[k]) ? 1 : 0),
                     before[k].second + (forgets_at(code, list[k]) ? 1 : 0)};
  // (A jump's or a test's way on; other steps' targets are where they hand
  // the statement over, which may lie before them.)
  auto jumps = [](uint8_t op) {
    return op == SL_REGISTER_JUMP || op == SL_REGISTER_END_JUMP || op == SL_REGISTER_INCREMENT_JUMP ||
           op == SL_REGISTER_INCREMENT_BACK || op == SL_REGISTER_STORE_END_JUMP ||
           op == SL_REGISTER_STORE_END_I_JUMP || op == SL_REGISTER_IF_FALSE || op == SL_REGISTER_IF_TEXT ||
           (op >= SL_REGISTER_IF_EQ && op <= SL_REGISTER_IF_GE) ||
           (op >= SL_REGISTER_IF_EQ_RR && op <= SL_REGISTER_IF_GE_RI);
  };
  for (size_t i = 0; i < list.size(); ++i) {
    const int32_t to = list[i].target;
    if (to < 0 || size_t(to) > i || !jumps(list[i].op)) continue;
    if (before[i + 1].first > before[size_t(to)].first && before[i + 1].second == before[size_t(to)].second)
      return true;
  }
  return false;
}

// The record that key (an array, with its type for the two-axis records)
// has among the count found so far, a new one when it has none yet: -1 (no
// record) when every record is taken.
template <typename Key>
int32_t record_of(Key* keys, int32_t* count, const Key& key) {
  int32_t found = 0;
  while (found < *count && keys[found] != key) ++found;
  if (found < *count) return found;
  if (*count == sl_machine::MOST_ELEMENT_RECORDS) return -1;
  keys[(*count)++] = key;
  return found;
}

// Each TEXT_COMPARE's plan (sl_machine::TEXT_PLANNED), once its records
// are given: its value by the texts' order, and each side's kind (an
// element through its array's one-axis record by one subscript, or without
// a record by any). One of an operator that does not compare keeps no plan.
// And each one-text move's (sl_bound::move_plan): its source's and
// target's kinds, when both are of the kinds sl_bound::move_one_text takes
// by the plan; the others keep none.
void plan_text_steps(sl_register_function_s& code) {
  using namespace sl_machine;
  for (sl_register_instruction_s& made : code.code) {
    if (made.op == SL_REGISTER_JOIN_STORE) {
      if (sl_bound::moved_elements(code, made) != 0) made.record = sl_bound::move_plan(code, made);
      continue;
    }
    if (made.op != SL_REGISTER_TEXT_COMPARE || (made.record >= 0 && (made.record & ~0xFFFF) != 0)) continue;
    int32_t value;
    switch (made.code) {
      case sl_op::EQ: value = TEXT_VALUE_BY_SAMENESS | TEXT_VALUE_SAME; break;
      case sl_op::NE: value = TEXT_VALUE_BY_SAMENESS | TEXT_VALUE_LESS | TEXT_VALUE_MORE; break;
      case sl_op::LT: value = TEXT_VALUE_LESS; break;
      case sl_op::GT: value = TEXT_VALUE_MORE; break;
      case sl_op::LE: value = TEXT_VALUE_LESS | TEXT_VALUE_SAME; break;
      case sl_op::GE: value = TEXT_VALUE_MORE | TEXT_VALUE_SAME; break;
      default: continue;
    }
    int32_t plan = TEXT_PLANNED | value << TEXT_VALUE_SHIFT | (made.record < 0 ? 0xFFFF : made.record);
    const sl_register_operand_s* sides[2] = {&made.left, &made.right};
    for (int which = 0; which < 2; ++which) {
      const sl_register_operand_s& side = *sides[which];
      int32_t kind = TEXT_SIDE_OTHER;
      if (side.immediate) {
        kind = TEXT_SIDE_LITERAL;
      } else if (side.value == 0 || side.value == 1) {
        kind = TEXT_SIDE_VARIABLE;
      } else if (side.value == SL_TEXT_OPERAND_ELEMENT) {
        const int32_t kept = text_record_of(made.record, which);
        if (kept < 0)
          kind = TEXT_SIDE_ELEMENT_FOUND;
        else if ((kept & TWO_AXES_RECORD) == 0 && (code.arguments[size_t(side.slot)].value & 3) == 1)
          kind = TEXT_SIDE_ELEMENT;
      }
      plan |= kind << (TEXT_SIDE_SHIFT + TEXT_SIDE_BITS * which);
    }
    made.record = plan;
  }
}


// The fused element instructions of code whose steps keep or forget the
// records are each given their array's record, one for each array (of the
// frame or a global).
void give_records(sl_register_function_s& code) {
  bool too = false;
  for (const sl_register_instruction_s& made : code.code) {
    if (keeps_records(made.op) || sl_machine::forgets_records(made.op)) continue;
    if (!keeps_records_too(made.op)) return;
    too = true;
  }
  if (too && !kept_in_loop(code)) return;
  // (The element reads and stores by subscripts find records of their own,
  // by the array and its type.)
  // (An int array's key is its place, the frame's or the globals', its
  // variable and VP_TYPE_INT; a string array's the same with
  // VP_TYPE_STRING: the two kinds share the records.)
  using array_key = std::pair<std::pair<bool, int32_t>, uint32_t>;
  array_key arrays[sl_machine::MOST_ELEMENT_RECORDS];
  array_key by_axes[sl_machine::MOST_ELEMENT_RECORDS];
  int32_t count = 0, axes_count = 0;
  auto text_key = [](bool frame, int32_t variable) {
    return array_key{{frame, variable}, static_cast<uint32_t>(VP_TYPE_STRING)};
  };
  // The packed records of a text step (sl_machine::text_record_of), -1
  // when none of its elements has one.
  // The record of an element's array by its operand (the array, its
  // place and axis count, as a TEXT_COMPARE's element operand has it): of
  // one axis or two; -1 for three.
  // (A move's element of one axis by a key, after its array's operand,
  // has none: a move's one-axis record is read by the subscript after the
  // part, or the target's in right.)
  auto axes_record = [&](const sl_register_operand_s& array, bool moved = false) {
    const bool frame = (array.value & 4) != 0;
    if ((array.value & 3) == 1) return moved ? int32_t(-1) : record_of(arrays, &count, text_key(frame, array.slot));
    if ((array.value & 3) != 2) return int32_t(-1);
    const int32_t number = record_of(by_axes, &axes_count, text_key(frame, array.slot));
    return number < 0 ? number : number | sl_machine::TWO_AXES_RECORD;
  };
  auto pack = [](const int32_t (&numbers)[2]) {
    if (numbers[0] < 0 && numbers[1] < 0) return int32_t(-1);
    int32_t packed = 0;
    for (int which = 0; which < 2; ++which)
      packed |= (numbers[which] < 0 ? sl_machine::NO_TEXT_RECORD : numbers[which]) << (8 * which);
    return packed;
  };
  for (sl_register_instruction_s& made : code.code) {
    const bool fused = made.op == SL_REGISTER_ELEMENT_UPDATE || made.op == SL_REGISTER_LOAD_ELEMENT_INT ||
                       made.op == SL_REGISTER_STORE_ELEMENT_END;
    const bool axes = made.op == SL_REGISTER_LOAD_ELEMENTS || made.op == SL_REGISTER_STORE_ELEMENTS ||
                      made.op == SL_REGISTER_ELEMENTS_UPDATE;
    if (fused && made.code == static_cast<uint32_t>(VP_TYPE_INT)) {
      made.record = record_of(arrays, &count,
                              array_key{{made.prefix, made.function}, static_cast<uint32_t>(VP_TYPE_INT)});
    } else if (const int moved = sl_bound::moved_elements(code, made); moved != 0) {
      // One text moved (sl_bound::move_one_text): into an element, and
      // from an element part.
      int32_t numbers[2] = {-1, -1};
      if ((moved & 1) != 0) {
        if (made.right.immediate || made.right.value != SL_JOIN_ELEMENT_AXES)
          numbers[0] = record_of(arrays, &count, text_key(made.left.value == 0, made.left.slot));
        else
          numbers[0] = axes_record(code.arguments[size_t(made.right.slot)], true);
      }
      const sl_register_operand_s& part = code.arguments[size_t(made.first_argument)];
      if ((moved & 2) != 0) {
        if (part.value != SL_JOIN_ELEMENT_AXES)
          numbers[1] = record_of(arrays, &count, text_key(part.value == 2, part.slot));
        else
          numbers[1] = axes_record(code.arguments[size_t(part.slot)], true);
      }
      made.record = pack(numbers);
    } else if (made.op == SL_REGISTER_TEXT_COMPARE) {
      // An element compared (its array's operand, then its subscripts).
      int32_t numbers[2] = {-1, -1};
      const sl_register_operand_s* sides[2] = {&made.left, &made.right};
      for (int which = 0; which < 2; ++which) {
        const sl_register_operand_s& side = *sides[which];
        if (side.immediate || side.value != SL_TEXT_OPERAND_ELEMENT) continue;
        numbers[which] = axes_record(code.arguments[size_t(side.slot)]);
      }
      made.record = pack(numbers);
    } else if (axes && made.argument_count == 2 &&
               made.code == static_cast<uint32_t>(made.unary ? VP_TYPE_FLOAT : VP_TYPE_INT)) {
      made.record = record_of(by_axes, &axes_count,
                              std::pair<std::pair<bool, int32_t>, uint32_t>{{made.prefix, made.function}, made.code});
    }
  }
  code.element_records = count + axes_count;
  code.axes_records = axes_count;
}

// A move (at i) of the value the return after it returns ("return
// width;"), which returns it from where it lies.
bool moved_to_return(const std::vector<sl_register_instruction_s>& list, size_t i) {
  const sl_register_instruction_s& made = list[i];
  if (i + 1 >= list.size()) return false;
  const sl_register_instruction_s& next = list[i + 1];
  return next.op == SL_REGISTER_RETURN && in_register(next.right) && next.right.slot == made.result &&
         next.statement == made.statement;
}

// Which int globals the code holds in which registers before an
// instruction, as (global, register) pairs in the globals' order; STORED
// in the register: the value stored there, not yet fitted as the store
// fitted it.
using held_globals = std::vector<std::pair<int32_t, int32_t>>;
constexpr int32_t STORED = int32_t(1) << 30;

// The registers an instruction of those forward_globals follows writes:
// true for one it knows (*written, *also the registers; -1 for none), with
// the instructions it goes on at into *next (-1 for none); false for any
// other, after which nothing is known.
bool followed(const std::vector<sl_register_instruction_s>& list, size_t i, int32_t* written, int32_t* also,
              int32_t next[2]) {
  const sl_register_instruction_s& made = list[i];
  const int32_t after = static_cast<int32_t>(i) + 1;
  *written = *also = -1;
  next[0] = next[1] = -1;
  const uint8_t op = made.op;
  if (op <= SL_REGISTER_GE || (op >= SL_REGISTER_ADD_RR && op <= SL_REGISTER_MOD_RI) || op == SL_REGISTER_MOVE ||
      op == SL_REGISTER_MOVE_R || op == SL_REGISTER_MOVE_I || op == SL_REGISTER_LOGICAL ||
      op == SL_REGISTER_LOAD_GLOBAL || op == SL_REGISTER_STORE_GLOBAL || op == SL_REGISTER_INCREMENT_GLOBAL ||
      op == SL_REGISTER_GLOBAL_HELD || bitwise(op)) {
    *written = made.result;
    next[0] = after;
    // (A guard's hand-over leaves the code.)
    return true;
  }
  if (op == SL_REGISTER_STORE_GLOBAL_END || op == SL_REGISTER_INCREMENT_GLOBAL_END) {
    *written = made.result;
    next[0] = after + 1;
    return true;
  }
  if (op == SL_REGISTER_DIV_CHECKED || op == SL_REGISTER_MOD_CHECKED) {
    *written = made.result;
    next[0] = after;
    next[1] = made.target;
    return true;
  }
  if ((op >= SL_REGISTER_IF_EQ && op <= SL_REGISTER_IF_GE) || (op >= SL_REGISTER_IF_EQ_RR && op <= SL_REGISTER_IF_GE_RI) ||
      op == SL_REGISTER_IF_FALSE || op == SL_REGISTER_CHECK_PROGRAM) {
    next[0] = after;
    next[1] = made.target;
    return true;
  }
  switch (op) {
    case SL_REGISTER_JUMP: next[0] = made.target; return true;
    case SL_REGISTER_END_STATEMENT: case SL_REGISTER_CLEAR_CUT: next[0] = after; return true;
    case SL_REGISTER_END_JUMP:
      if (i + 1 >= list.size()) return false;
      next[0] = list[i + 1].target;
      return true;
    case SL_REGISTER_STORE: case SL_REGISTER_INCREMENT:
      *written = made.result;
      *also = made.left.slot;
      next[0] = after;
      return true;
    case SL_REGISTER_STORE_END: case SL_REGISTER_STORE_END_I: case SL_REGISTER_INCREMENT_END:
    case SL_REGISTER_STORE_WIDE_END: case SL_REGISTER_INCREMENT_WIDE_END:
      *written = made.result;
      *also = made.left.slot;
      next[0] = after + 1;
      return true;
    case SL_REGISTER_STORE_END_JUMP: case SL_REGISTER_STORE_END_I_JUMP:
      if (i + 2 >= list.size()) return false;
      *written = made.result;
      *also = made.left.slot;
      next[0] = list[i + 2].target;
      return true;
    // (A text copied writes no int, nor any int global; its other ways
    // leave the code.)
    case SL_REGISTER_COPY_TEXT: next[0] = after; return true;
    case SL_REGISTER_RETURN: case SL_REGISTER_HAND_OVER: return true;
    default: return false;
  }
}

// Each place the code goes on at that no instruction's field names: its
// entries (the executor's ways in; those at for loops' initialisers when
// asked for) and every switch's cases and otherwise.
template <typename Visit>
void for_each_entry(const sl_register_function_s& code, bool initialisers, Visit&& visit) {
  for (const auto& entry : code.entries) visit(int64_t(entry.second));
  if (initialisers)
    for (const auto& entry : code.initialiser_entries) visit(int64_t(entry.second));
  for (const auto& table : code.switches) {
    visit(int64_t(table.otherwise));
    for (const auto& one : table.cases) visit(int64_t(one.second));
  }
  for (const auto& table : code.text_switches) {
    visit(int64_t(table.otherwise));
    for (const auto& one : table.cases) visit(int64_t(one.second));
  }
}

// The instructions a forward pass goes on at with nothing held, marked
// reached: its first work.
std::vector<size_t> cleared_work(const std::vector<char>& cleared, std::vector<char>& reached) {
  std::vector<size_t> work;
  for (size_t i = 0; i < cleared.size(); ++i)
    if (cleared[i]) {
      reached[i] = 1;
      work.push_back(i);
    }
  return work;
}

// The instructions of a statement from `from` on, the one after each and
// its target: where a statement that leaves the code may go on.
template <typename Clear>
void clear_statement_from(const std::vector<sl_register_instruction_s>& list, size_t from, int32_t statement,
                          Clear&& clear_at) {
  for (size_t j = from; j < list.size(); ++j)
    if (list[j].statement == statement) {
      clear_at(int64_t(j));
      clear_at(int64_t(j) + 1);
      clear_at(list[j].target);
    }
}

// Where an instruction that forward_globals (or hold_kept_keys) does not
// follow may go on: the next few, those its fields name, and (after a call
// the operation list takes over, say) any instruction of its statement
// after it, the one after each and where each jumps. Each is given to
// clear_at, which starts it with nothing known.
template <typename Clear>
void clear_unknown_ways(const std::vector<sl_register_instruction_s>& list, size_t i, Clear&& clear_at) {
  const sl_register_instruction_s& made = list[i];
  for (int64_t k = 1; k <= 3; ++k) clear_at(int64_t(i) + k);
  clear_at(made.target);
  // (A call's fields name its function and the callee's code instead.)
  const uint8_t op = made.op;
  if (op == SL_REGISTER_FORM || op == SL_REGISTER_FORM_IF || op == SL_REGISTER_FORM_RETURN ||
      op == SL_REGISTER_BUILTIN || op == SL_REGISTER_BUILTIN_IF || op == SL_REGISTER_TEXT_LENGTH ||
      op == SL_REGISTER_KEY_QUERY || op == SL_REGISTER_TEXT_BYTE || op == SL_REGISTER_LENGTH_RETURNED ||
      op == SL_REGISTER_TEXT_FIND ||
      op == SL_REGISTER_JOIN_STORE || op == SL_REGISTER_JOIN_RETURN || op == SL_REGISTER_TEXT_APPEND ||
      op == SL_REGISTER_HANDLE_RULE || op == SL_REGISTER_RULES_TAKEN_OVER) {
    clear_at(made.function);
    clear_at(made.callee);
    clear_at(made.first_argument);
    // (A join over calls' test: its way on when false.)
    if (op == SL_REGISTER_FORM_IF) clear_at(made.record);
  }
  // (A statement taken over at an element's rule lies before it.)
  clear_statement_from(list, op == SL_REGISTER_RULES_TAKEN_OVER ? 0 : i + 1, made.statement, clear_at);
}

// The reads of an int global made again with nothing between that could
// change it (a store of it or a read of it before, on every way to the
// read, its register not written since: "width = width + n; if (width >
// widest)") take the value from that register (GLOBAL_HELD). Known
// instructions carry what is held to those they go on at; any other (a
// call, a form, a built-in) holds nothing after it, and the instructions it
// may go on at (those after it, and any its fields or the switches name)
// and the code's entries start with nothing held.
void forward_globals(sl_register_function_s& code) {
  std::vector<sl_register_instruction_s>& list = code.code;
  const size_t count = list.size();
  if (count == 0) return;
  std::vector<held_globals> before(count);
  std::vector<char> reached(count, 0), cleared(count, 0);
  auto clear_at = [&](int64_t at) {
    if (at >= 0 && size_t(at) < count) cleared[size_t(at)] = 1;
  };
  clear_at(0);
  // (Not the for loops' initialisers: only code made for one loop alone
  // has one, at its own loop's, which no instruction goes on at, so no read
  // there is reached, nor given a held register.)
  for_each_entry(code, false, clear_at);
  for (size_t i = 0; i < count; ++i) {
    const sl_register_instruction_s& made = list[i];
    int32_t written = 0, also = 0, next[2];
    if (followed(list, i, &written, &also, next)) {
      // (The ways a guard or a text's copy leave by are hand-overs; they
      // start with nothing held all the same.)
      if (made.op != SL_REGISTER_JUMP && made.op != SL_REGISTER_END_JUMP && !(made.op >= SL_REGISTER_IF_EQ &&
          made.op <= SL_REGISTER_IF_GE) && !(made.op >= SL_REGISTER_IF_EQ_RR && made.op <= SL_REGISTER_IF_GE_RI) &&
          made.op != SL_REGISTER_IF_FALSE && made.op != SL_REGISTER_DIV_CHECKED && made.op != SL_REGISTER_MOD_CHECKED)
        clear_at(made.target);
      if (made.op == SL_REGISTER_COPY_TEXT) clear_at(made.function), clear_at(made.callee);
      continue;
    }
    clear_unknown_ways(list, i, clear_at);
  }
  // What is held before each instruction: the common part of what each way
  // to it brings, found again until nothing changes.
  auto meet = [&](size_t at, const held_globals& brought) {
    if (cleared[at]) return false;
    if (!reached[at]) {
      reached[at] = 1;
      before[at] = brought;
      return true;
    }
    held_globals common;
    for (const auto& pair : before[at])
      if (std::find(brought.begin(), brought.end(), pair) != brought.end()) common.push_back(pair);
    if (common.size() == before[at].size()) return false;
    before[at] = std::move(common);
    return true;
  };
  auto transfer = [&](size_t i, held_globals held) {
    const sl_register_instruction_s& made = list[i];
    int32_t written = 0, also = 0, next[2];
    followed(list, i, &written, &also, next);
    const uint8_t op = made.op;
    // The global a store, step or read names.
    const int32_t global = op == SL_REGISTER_INCREMENT_GLOBAL || op == SL_REGISTER_INCREMENT_GLOBAL_END
                               ? made.left.slot
                           : op == SL_REGISTER_LOAD_GLOBAL || op == SL_REGISTER_STORE_GLOBAL ||
                                   op == SL_REGISTER_STORE_GLOBAL_END
                               ? made.function
                               : -1;
    std::erase_if(held, [&](const std::pair<int32_t, int32_t>& pair) {
      const int32_t held_in = pair.second & ~STORED;
      return held_in == written || held_in == also || pair.first == global;
    });
    // (Only an int global's value, which its read gives as the store left
    // it; a step's value is not the one stored.)
    // (A store that ends its statement leaves the value fitted in its
    // register, as a read would find it.)
    if (global >= 0 && op != SL_REGISTER_INCREMENT_GLOBAL && op != SL_REGISTER_INCREMENT_GLOBAL_END &&
        made.code == static_cast<uint32_t>(VP_TYPE_INT)) {
      held.emplace_back(global, op == SL_REGISTER_STORE_GLOBAL ? made.result | STORED : made.result);
      std::sort(held.begin(), held.end());
    }
    return held;
  };
  // (Each instruction gone on at with nothing held starts so.)
  std::vector<size_t> work = cleared_work(cleared, reached);
  while (!work.empty()) {
    const size_t i = work.back();
    work.pop_back();
    int32_t written = 0, also = 0, next[2];
    if (!followed(list, i, &written, &also, next)) continue;
    const held_globals after = transfer(i, before[i]);
    for (const int32_t to : next)
      if (to >= 0 && size_t(to) < count && meet(size_t(to), after)) work.push_back(size_t(to));
  }
  for (size_t i = 0; i < count; ++i) {
    sl_register_instruction_s& made = list[i];
    if (made.op != SL_REGISTER_LOAD_GLOBAL || !reached[i] || cleared[i] ||
        made.code != static_cast<uint32_t>(VP_TYPE_INT))
      continue;
    for (const auto& pair : before[i])
      if (pair.first == made.function) {
        // A value read is the global's as it is; one stored, as the store
        // fitted it.
        made.right = {false, pair.second & ~STORED, 0};
        if ((pair.second & STORED) == 0) {
          made.op = moved_to_return(list, i) ? SL_REGISTER_RETURN : SL_REGISTER_MOVE_R;
        } else {
          made.op = SL_REGISTER_GLOBAL_HELD;
        }
        break;
      }
  }
}

}  // namespace

namespace {

// Whether an instruction's record may name an instruction: for a key, a
// key query, the element instructions and the text steps that read or
// store elements it is a register or an element record instead, whose number may be any instruction's.
bool record_names_instruction(uint8_t op) {
  switch (op) {
    case SL_REGISTER_KEY: case SL_REGISTER_KEY_QUERY: case SL_REGISTER_ELEMENT_UPDATE:
    case SL_REGISTER_LOAD_ELEMENT_INT: case SL_REGISTER_STORE_ELEMENT_END: case SL_REGISTER_LOAD_ELEMENTS:
    case SL_REGISTER_STORE_ELEMENTS: case SL_REGISTER_ELEMENTS_UPDATE:
    case SL_REGISTER_JOIN_STORE: case SL_REGISTER_TEXT_COMPARE: case SL_REGISTER_USER_CALL:
      return false;
    default: return true;
  }
}

bool named_by_alone(const sl_register_function_s& code, size_t i, size_t j, bool past_unreached = true);

// Whether instruction k is a jump nothing can come to: the block before it
// ends in a return or a hand-over ("if (ArrayFindKeyName(a, w) < 0) {
// return "..." + w; }" leaves its jump over the else way), and nothing
// names it. (A return's steps return, fail or hand their statement over:
// none goes on at another statement's instruction.)
bool jump_unreached(const sl_register_function_s& code, size_t k) {
  const std::vector<sl_register_instruction_s>& list = code.code;
  if (k == 0 || k >= list.size() || list[k].op != SL_REGISTER_JUMP) return false;
  const sl_register_instruction_s& last = list[k - 1];
  const uint8_t before = last.op;
  if (before != SL_REGISTER_HAND_OVER && before != SL_REGISTER_RETURN && before != SL_REGISTER_RETURN_TEXT &&
      before != SL_REGISTER_RETURN_FLOAT && before != SL_REGISTER_JOIN_RETURN && before != SL_REGISTER_FORM_RETURN)
    return false;
  if (before != SL_REGISTER_HAND_OVER && last.statement == list[k].statement) return false;
  // (A step that goes on two past itself, over the end it stands for. The
  // steps followed() does not know that go on two past themselves skip an
  // END, an element read or an instruction carrying a jump, never a return
  // or a hand-over: a step that would skip one must be known there, or
  // this takes the jump after it for one nothing comes to.)
  if (k >= 2) {
    int32_t written = 0, also = 0, next[2];
    if (followed(list, k - 2, &written, &also, next) &&
        (next[0] == static_cast<int32_t>(k) || next[1] == static_cast<int32_t>(k)))
      return false;
  }
  return named_by_alone(code, k, k, false);
}

// Whether no instruction but i (by a target, or by a record that names an
// instruction), no entry (a loop's initialiser's among them: the registers
// above the locals are not yet written there) and no switch of the code
// names instruction j
// (the fields that name a hand-over name no other instruction). A jump
// nothing comes to names nothing (unless past_unreached is false: so is
// it asked of such a jump itself, which a chain of them could not answer).
bool named_by_alone(const sl_register_function_s& code, size_t i, size_t j, bool past_unreached) {
  const std::vector<sl_register_instruction_s>& list = code.code;
  const int32_t at = static_cast<int32_t>(j);
  for (size_t k = 0; k < list.size(); ++k) {
    if (k == i) continue;
    const sl_register_instruction_s& other = list[k];
    if (past_unreached && other.target == at && k != j && jump_unreached(code, k)) continue;
    if (other.target == at || (other.record == at && record_names_instruction(other.op))) return false;
  }
  bool entered = false;
  for_each_entry(code, true, [&](int64_t entry) { entered = entered || entry == at; });
  return !entered;
}

// Whether instruction j, no hand-over, is gone on at from instruction i
// alone: the one before it is i or a jump, and nothing else names it. (An
// instruction that stands for several with a jump last goes on at the
// jump's target, which that jump names, so it is never alone there.)
bool reached_from_alone(const sl_register_function_s& code, size_t i, size_t j) {
  const std::vector<sl_register_instruction_s>& list = code.code;
  if (j == 0 || (j - 1 != i && list[j - 1].op != SL_REGISTER_JUMP)) return false;
  return named_by_alone(code, i, j);
}

// The axis a key query's site asks on (0 when it names none).
int64_t query_axis(const sl_register_call_site_s& site) {
  return site.arguments.size() > 2 ? site.arguments[2].value.value : 0;
}

// Whether a key operand, as a KEY or an element's read takes it, is the
// query's key: the same string local, or a text of the code equal to the
// query's literal. (A KEY's joined key, which a join's read never has,
// its caller refuses first.)
bool same_query_key(const sl_register_function_s& code, const sl_register_call_site_s::argument_s& key,
                    const sl_register_operand_s& operand) {
  using site_s = sl_register_call_site_s;
  return key.source == site_s::TEXT_LOCAL
             ? !operand.immediate && operand.value == 0 && operand.slot == key.value.slot
             : key.source == site_s::TEXT_LITERAL && operand.immediate && size_t(operand.value) < code.texts.size() &&
                   code.texts[size_t(operand.value)] == code.texts[size_t(key.value.value)];
}

// A join over calls gone on at from a key query alone (hold_found_keys)
// that reads an element of the query's array by its key on the query's
// axis before any call of the join ("if (ArrayFindKeyName(dir_of, w) >= 0)
// { return go(dir_of[w]); }"): the element's pointer to its axes is marked
// with the register the query leaves the key's position in, which the
// join's read takes when it is not -1. A read after a call is left to its
// look-up: the join's calls run in rule order, before the reads after
// them, and may change the array.
void hold_found_placed(sl_register_function_s& code, const sl_register_instruction_s& join,
                       const sl_register_call_site_s& site, sl_register_instruction_s* query) {
  using site_s = sl_register_call_site_s;
  const site_s::argument_s& array = site.arguments[0];
  const site_s::argument_s& key = site.arguments[1];
  const int64_t axis = query_axis(site);
  if (join.form == nullptr || join.first_argument < 0 || axis < 0 || axis > 2 ||
      (key.source != site_s::TEXT_LOCAL && key.source != site_s::TEXT_LITERAL))
    return;
  const sl_bound_form_s& form = *join.form;
  const size_t steps = size_t(join.first_argument), count = size_t(join.argument_count);
  if (steps + count > code.arguments.size()) return;
  std::vector<size_t> marked;
  // An element's pointer at code.arguments[at] of the bound operand's
  // array: marked when the array is the query's and its key on the
  // query's axis is the query's key.
  auto consider = [&](size_t at, const sl_bound_operand_s& bound) {
    if (at >= code.arguments.size()) return;
    const sl_register_operand_s& pointer = code.arguments[at];
    if (!pointer.immediate || (pointer.value >> sl_bound::PLACED_FOUND_AXIS) != 0 || !bound.subscripted ||
        bound.index != array.element.variable || (bound.source == SL_BOUND_GLOBAL) == array.element.frame ||
        (bound.source != SL_BOUND_GLOBAL && bound.source != SL_BOUND_LOCAL) || bound.native != array.element.native ||
        axis >= (pointer.value & 3) || ((pointer.value >> (2 + axis)) & 1) == 0)
      return;
    const size_t where = steps + count + size_t(pointer.slot) + size_t(axis);
    if (pointer.slot < 0 || where >= code.arguments.size()) return;
    if (same_query_key(code, key, code.arguments[where])) marked.push_back(at);
  };
  // (The steps as run_join_over_calls reads them, up to the first that
  // calls anything: a part of two operands, or of three with an element's
  // pointer; int arithmetic of four; a user call's, its arguments after.)
  for (size_t k = 0; k + 1 < count;) {
    const sl_register_operand_s& step = code.arguments[steps + k];
    if (step.immediate || step.value < 4 || step.value == 5 || step.value == 15) {
      k += 2;
      continue;
    }
    if (step.value == 10 || step.value == 11) {
      k += 3;
      continue;
    }
    if (step.value == 13 || step.value == 14) {
      sl_bound_operand_s bound{};
      bound.subscripted = true;
      bound.index = step.slot;
      bound.source = step.value == 14 ? SL_BOUND_GLOBAL : SL_BOUND_LOCAL;
      bound.native = static_cast<uint32_t>(VP_TYPE_STRING);
      consider(steps + k + 2, bound);
      k += 3;
      continue;
    }
    const int32_t rule = code.arguments[steps + k + 1].slot;
    if (rule < 0 || size_t(rule) >= form.rules.size()) return;
    if (step.value == 6) {
      const sl_bound_rule_s& worked = form.rules[size_t(rule)];
      consider(steps + k + 2, worked.right);
      if (worked.has_left) consider(steps + k + 3, worked.left);
      k += 4;
      continue;
    }
    if (step.value == 4 && step.slot >= 0 && size_t(step.slot) < code.join_calls.size()) {
      // (Its arguments are read before it is made: an int, text or float
      // element, each read by its pointer to its axes.)
      const sl_register_instruction_s& call = code.join_calls[size_t(step.slot)];
      const size_t first = size_t(form.rules[size_t(call.site)].first_argument);
      for (int a = 0; a < call.argument_count && first + size_t(a) < form.arguments.size(); ++a) {
        const sl_bound_operand_s& argument = form.arguments[first + size_t(a)];
        if ((argument.kind == SL_BOUND_INTEGER || argument.kind == SL_BOUND_TEXT || argument.kind == SL_BOUND_FLOAT) &&
            argument.subscripted &&
            (argument.more_subscripts != 0 || argument.subscript.kind != SL_BOUND_INTEGER))
          consider(steps + k + 2 + size_t(a), argument);
      }
    }
    break;
  }
  if (marked.empty()) return;
  if (query->record < 0) {
    if (code.registers >= sl_machine::MOST_REGISTERS) return;
    query->record = code.registers++;
  }
  for (const size_t at : marked)
    code.arguments[at].value |= (int64_t(axis) << sl_bound::PLACED_FOUND_AXIS) |
                                (int64_t(query->record) + 1) << sl_bound::PLACED_FOUND;
}

// A key query whose value goes on, either way, at a KEY of the same key (a
// string local or a text of the code) of the same array on the same axis,
// at once ("if (ArrayFindKeyName(counts, w) < 0) { counts[w] = 1; } else {
// counts[w]++; }") or through a few int instructions between that change
// no text and no array ("p = ArrayFindKeyName(counts, w); if (p >= 0) {
// counts[w]++; }"): the query leaves the position it found in a register
// of its own, which the KEY takes when it is not -1. Each instruction on
// the way is gone on at from the one before it alone, so that a run comes
// to the KEY only through the query.
void hold_found_keys(sl_register_function_s& code) {
  using site_s = sl_register_call_site_s;
  std::vector<sl_register_instruction_s>& list = code.code;
  // (At most this many instructions between the query and the KEY.)
  constexpr int MOST_BETWEEN = 8;
  // An instruction between: int work followed() knows, which writes no
  // text (a COPY_TEXT is the one it knows that does) and goes on inside the
  // code.
  auto between = [&](size_t k, int32_t next[2]) {
    int32_t written = 0, also = 0;
    const uint8_t op = list[k].op;
    return op != SL_REGISTER_COPY_TEXT && op != SL_REGISTER_RETURN && op != SL_REGISTER_HAND_OVER &&
           followed(list, k, &written, &also, next);
  };
  for (size_t i = 0; i < list.size(); ++i) {
    sl_register_instruction_s& query = list[i];
    if (query.op != SL_REGISTER_KEY_QUERY || query.site < 0 || size_t(query.site) >= code.sites.size()) continue;
    const site_s& site = code.sites[size_t(query.site)];
    if (site.key_query == site_s::NO_KEY_QUERY || site.key_query == site_s::AXIS_DEPTH || site.arguments.size() < 2)
      continue;
    const site_s::argument_s& array = site.arguments[0];
    const site_s::argument_s& key = site.arguments[1];
    const int64_t axis = query_axis(site);
    // The ways on from the query (a test's two, else the one after it),
    // each with the instruction it comes from and how many lie between.
    struct way_s {
      size_t from, to;
      int between;
    };
    std::vector<way_s> ways{{i, i + 1, 0}};
    if (query.prefix) ways.push_back({i, size_t(query.target), 0});
    while (!ways.empty()) {
      const way_s way = ways.back();
      ways.pop_back();
      const size_t j = way.to;
      // (One that goes on two past itself, as a store and its statement's
      // end in one step does, goes past the instruction between, which
      // nothing else comes to when nothing names it.)
      int32_t written = 0, also = 0, from_next[2];
      const bool past_end = j == way.from + 2 && followed(list, way.from, &written, &also, from_next) &&
                            from_next[0] == static_cast<int32_t>(j);
      if (j >= list.size() ||
          !(past_end ? named_by_alone(code, way.from, j - 1) && named_by_alone(code, way.from, j)
                     : reached_from_alone(code, way.from, j)))
        continue;
      sl_register_instruction_s& found = list[j];
      if (sl_bound::join_over_calls(found)) {
        hold_found_placed(code, found, site, &query);
        continue;
      }
      if (found.op != SL_REGISTER_KEY) {
        int32_t next[2];
        if (way.between == MOST_BETWEEN || !between(j, next)) continue;
        for (const int32_t to : next)
          if (to > 0) ways.push_back({j, size_t(to), way.between + 1});
        continue;
      }
      if (found.record >= 0 || found.function != array.element.variable || found.prefix != array.element.frame ||
          found.code != array.element.native || !found.right.immediate || found.right.value != axis)
        continue;
      if ((found.left.immediate && found.left.slot == SL_KEY_JOINED) || !same_query_key(code, key, found.left))
        continue;
      if (query.record < 0) {
        if (code.registers >= sl_machine::MOST_REGISTERS) break;
        query.record = code.registers++;
      }
      found.record = found.callee = query.record;
    }
  }
}

// The ways on from an instruction after which a key's text and an array's
// keys are as they were before it (nothing stored into a string variable
// but by a text copied, which hold_kept_keys sees, no key dropped): those
// followed() gives, or for a KEY (whose key not there may go on past the
// read after it), an element's read, a store of an int or float element
// and the float steps; false for any other.
bool key_followed(const std::vector<sl_register_instruction_s>& list, size_t i, int32_t next[2]) {
  int32_t written = 0, also = 0;
  if (followed(list, i, &written, &also, next)) return true;
  const sl_register_instruction_s& made = list[i];
  const int32_t after = static_cast<int32_t>(i) + 1;
  next[0] = after;
  next[1] = -1;
  const bool text = made.code == static_cast<uint32_t>(VP_TYPE_STRING);
  switch (made.op) {
    case SL_REGISTER_KEY: next[1] = after + 1; return true;
    case SL_REGISTER_LOAD_ELEMENTS: case SL_REGISTER_LOAD_ELEMENT: case SL_REGISTER_LOAD_ELEMENT_INT:
    case SL_REGISTER_LOAD_FLOAT: case SL_REGISTER_STORE_FLOAT: case SL_REGISTER_FADD: case SL_REGISTER_FSUB:
    case SL_REGISTER_FMUL: case SL_REGISTER_FCOMPUTE: case SL_REGISTER_TO_FLOAT: case SL_REGISTER_TO_INTEGER:
    case SL_REGISTER_FCOMPARE: case SL_REGISTER_STORE_REAL: case SL_REGISTER_TEXT_COMPARE:
      return true;
    // (A string's element store writes a character of a text.)
    case SL_REGISTER_STORE_ELEMENTS: case SL_REGISTER_STORE_ELEMENT: return !text;
    // (The store alone goes on at its statement's end.)
    case SL_REGISTER_STORE_ELEMENT_END: next[1] = after + 1; return !text;
    case SL_REGISTER_END_NUMBERS:
      if (made.prefix) next[1] = made.target;
      return true;
    default: return false;
  }
}

// Whether an instruction key_followed() follows goes on at its target as a
// way of its own (a jump or a test's branch), not as its hand-over.
bool jumps_to_target(const sl_register_instruction_s& made) {
  const uint8_t op = made.op;
  return op == SL_REGISTER_JUMP || op == SL_REGISTER_END_JUMP || (op >= SL_REGISTER_IF_EQ && op <= SL_REGISTER_IF_GE) ||
         (op >= SL_REGISTER_IF_EQ_RR && op <= SL_REGISTER_IF_GE_RI) || op == SL_REGISTER_IF_FALSE ||
         op == SL_REGISTER_DIV_CHECKED || op == SL_REGISTER_MOD_CHECKED || (op == SL_REGISTER_END_NUMBERS && made.prefix);
}

// A KEY that another KEY of the same key (a string variable, or a text of
// the code), array and axis came before on every way to it, with nothing
// between that could change the key's text or drop the array's keys ("if
// (best[next] < 0.0 || through < best[next]) { best[next] = through; }"):
// every KEY of that key leaves the position it finds in a register of its
// own (callee; -1 when it finds none), which the later ones take
// (record) when it is not -1, without reading the key. What each way brings
// is found as forward_globals finds it: key_followed() carries it on, a
// text copied drops the keys held by variables (a text parameter may lie
// where another's caller's variable does), and any other instruction holds
// nothing after it, nor do the instructions it may go on at.
void hold_kept_keys(sl_register_function_s& code) {
  std::vector<sl_register_instruction_s>& list = code.code;
  const size_t count = list.size();
  // The keys by their KEYs: the first KEY of each key, array and axis
  // (one the code keeps no register for yet, whose key is not a join's).
  constexpr size_t MOST_KEYS = 64;
  std::vector<int32_t> key_of(count, -1);
  std::vector<size_t> firsts;
  uint64_t literal_keys = 0;
  // A joined key's text is written when its JOIN_KEY runs and is empty
  // now, so its KEY cannot be told from another join's by its text.
  std::vector<char> joined_text(code.texts.size(), 0);
  for (const sl_register_instruction_s& made : list)
    if (made.op == SL_REGISTER_JOIN_KEY && made.left.immediate && made.left.value >= 0 &&
        size_t(made.left.value) < joined_text.size())
      joined_text[size_t(made.left.value)] = 1;
  auto same = [&](const sl_register_instruction_s& a, const sl_register_instruction_s& b) {
    if (a.function != b.function || a.prefix != b.prefix || a.code != b.code || a.right.value != b.right.value ||
        a.left.immediate != b.left.immediate)
      return false;
    if (!a.left.immediate) return a.left.slot == b.left.slot && a.left.value == b.left.value;
    return a.left.slot == 0 && b.left.slot == 0 && size_t(a.left.value) < code.texts.size() &&
           size_t(b.left.value) < code.texts.size() &&
           code.texts[size_t(a.left.value)] == code.texts[size_t(b.left.value)];
  };
  for (size_t i = 0; i < count; ++i) {
    const sl_register_instruction_s& made = list[i];
    if (made.op != SL_REGISTER_KEY || made.record >= 0 || made.callee >= 0 || !made.right.immediate ||
        (made.left.immediate && made.left.slot != 0))
      continue;
    if (made.left.immediate && size_t(made.left.value) < joined_text.size() && joined_text[size_t(made.left.value)])
      continue;
    size_t k = 0;
    while (k < firsts.size() && !same(list[firsts[k]], made)) ++k;
    if (k == firsts.size()) {
      if (firsts.size() == MOST_KEYS) continue;
      firsts.push_back(i);
      if (made.left.immediate) literal_keys |= uint64_t(1) << k;
    }
    key_of[i] = static_cast<int32_t>(k);
  }
  if (firsts.empty()) return;
  // (Only a key met twice can be held.)
  std::vector<int> met(firsts.size(), 0);
  for (const int32_t k : key_of)
    if (k >= 0) ++met[size_t(k)];
  if (std::none_of(met.begin(), met.end(), [](int n) { return n > 1; })) return;
  std::vector<char> cleared(count, 0), reached(count, 0);
  std::vector<uint64_t> before(count, 0);
  auto clear_at = [&](int64_t at) {
    if (at >= 0 && size_t(at) < count) cleared[size_t(at)] = 1;
  };
  clear_at(0);
  for_each_entry(code, true, clear_at);
  for (size_t i = 0; i < count; ++i) {
    const sl_register_instruction_s& made = list[i];
    int32_t next[2];
    if (made.op == SL_REGISTER_JOIN_STORE) {
      // A join's or move's store goes on after itself, at its hand-overs
      // (function, callee) or, the middle move of a swap, past the next
      // move; what its statement holds after it may be taken over.
      clear_at(int64_t(i) + 1);
      clear_at(made.target);
      clear_at(made.function);
      clear_at(made.callee);
      for (size_t k = i + 1; k < count; ++k)
        if (list[k].op == SL_REGISTER_JOIN_STORE) {
          clear_at(int64_t(k) + 1);
          break;
        }
      clear_statement_from(list, i + 1, made.statement, clear_at);
      continue;
    }
    if (!key_followed(list, i, next)) {
      clear_unknown_ways(list, i, clear_at);
      continue;
    }
    // (A hand-over leaves the code; the executor comes back at an entry.)
    if (!jumps_to_target(made)) clear_at(made.target);
    if (made.op == SL_REGISTER_COPY_TEXT) clear_at(made.function), clear_at(made.callee);
  }
  auto transfer = [&](size_t i, uint64_t held) {
    const sl_register_instruction_s& made = list[i];
    if (made.op == SL_REGISTER_COPY_TEXT) return held & literal_keys;
    if (key_of[i] >= 0) held |= uint64_t(1) << key_of[i];
    return held;
  };
  std::vector<size_t> work = cleared_work(cleared, reached);
  while (!work.empty()) {
    const size_t i = work.back();
    work.pop_back();
    int32_t next[2];
    if (!key_followed(list, i, next)) continue;
    const uint64_t after = transfer(i, before[i]);
    for (const int32_t to : next) {
      if (to < 0 || size_t(to) >= count || cleared[size_t(to)]) continue;
      const size_t j = size_t(to);
      const uint64_t common = reached[j] ? before[j] & after : after;
      if (reached[j] && common == before[j]) continue;
      reached[j] = 1;
      before[j] = common;
      work.push_back(j);
    }
  }
  // The keys some KEY finds held, each given a register.
  uint64_t taken = 0;
  for (size_t i = 0; i < count; ++i)
    if (key_of[i] >= 0 && reached[i] && !cleared[i] && ((before[i] >> key_of[i]) & 1) != 0)
      taken |= uint64_t(1) << key_of[i];
  if (taken == 0) return;
  // (Above every register an instruction writes: a join's keys, say, find
  // their positions in scratch registers past the count.)
  for (const sl_register_instruction_s& made : list)
    if (made.result >= code.registers && made.result < sl_machine::MOST_REGISTERS) code.registers = made.result + 1;
  std::vector<int32_t> kept(firsts.size(), -1);
  for (size_t k = 0; k < firsts.size(); ++k)
    if (((taken >> k) & 1) != 0 && code.registers < sl_machine::MOST_REGISTERS) kept[k] = code.registers++;
  for (size_t i = 0; i < count; ++i) {
    if (key_of[i] < 0 || kept[size_t(key_of[i])] < 0) continue;
    sl_register_instruction_s& made = list[i];
    made.callee = kept[size_t(key_of[i])];
    if (reached[i] && !cleared[i] && ((before[i] >> key_of[i]) & 1) != 0) made.record = made.callee;
  }
}

// The float steps fused as the int ones are (after the passes that make
// FADD_STORE, STORE_REAL_END and FCOMPARE_END, whose instructions these
// read as what they stand for). A float operator's operands known to be
// registers or a literal are read without asking which each is; a float
// operator or move whose value a float local's store and its statement's
// end take is one step with them; a float comparison and the branch of its
// if, elseif or while test are one step; a value moved to be returned is
// returned from where it lies. (A literal on the left stays as it is: a
// NaN's bits could differ with the operands swapped.)
void fuse_float_steps(sl_register_function_s& code) {
  std::vector<sl_register_instruction_s>& list = code.code;
  const size_t count = list.size();
  auto operator_of = [](uint8_t op) -> int {
    switch (op) {
      case SL_REGISTER_FADD: case SL_REGISTER_FADD_STORE: return 0;
      case SL_REGISTER_FSUB: case SL_REGISTER_FSUB_STORE: return 1;
      case SL_REGISTER_FMUL: case SL_REGISTER_FMUL_STORE: return 2;
      default: return -1;
    }
  };
  auto is_store = [](uint8_t op) { return op == SL_REGISTER_STORE_REAL || op == SL_REGISTER_STORE_REAL_END; };
  // The statement's own end (not a test's) just after a store at `at`
  // that stores the value in `value`, which the end reads as its float.
  auto ended_store = [&](size_t at, int32_t value, int32_t statement) {
    if (at + 1 >= count) return false;
    const sl_register_instruction_s &store = list[at], &end = list[at + 1];
    return is_store(store.op) && in_register(store.right) && store.right.slot == value &&
           store.statement == statement && end.op == SL_REGISTER_END_NUMBERS && !end.prefix &&
           end.statement == statement && in_register(end.right) && end.right.slot == value &&
           !(in_register(end.left) && end.left.slot == store.left.slot);
  };
  // Where the value of the step at `i` is stored and in which register:
  // moved into another register first ("v = v + 1.0"), or not ("v += 1.0").
  auto stored_from = [&](size_t i, size_t* store, int32_t* value) {
    const sl_register_instruction_s& made = list[i];
    *store = i + 1;
    *value = made.result;
    if (*store < count && list[*store].op == SL_REGISTER_MOVE_R && list[*store].right.slot == made.result &&
        list[*store].statement == made.statement) {
      *value = list[*store].result;
      ++*store;
    }
  };
  for (size_t i = 0; i < count; ++i) {
    sl_register_instruction_s& made = list[i];
    // A division is its own step, its divisor's test in it, not the
    // operator table's call.
    if (made.op == SL_REGISTER_FCOMPUTE && (made.code == sl_op::DIV || made.code == sl_op::DIV_ASSIGN)) {
      made.op = SL_REGISTER_FDIVIDE;
      // By its operands' forms: a literal divisor of 0 keeps its test.
      double divisor = 0.0;
      std::memcpy(&divisor, &made.right.value, sizeof divisor);
      if (in_register(made.left) && (in_register(made.right) || divisor != 0.0)) {
        const bool tested = in_register(made.right);
        size_t store;
        int32_t value;
        stored_from(i, &store, &value);
        if (ended_store(store, value, made.statement)) {
          made.op = tested ? SL_REGISTER_FDIV_RR_END : SL_REGISTER_FDIV_RI_END;
          made.argument_count = static_cast<int32_t>(store - i);
        } else {
          made.op = tested ? SL_REGISTER_FDIV_RR : SL_REGISTER_FDIV_RI;
        }
      } else if (!in_register(made.left) && in_register(made.right)) {
        made.op = SL_REGISTER_FDIV_IR;
      }
      continue;
    }
    // A literal's operator on a register ("4.0 * v", "2.0 - v"), read in
    // that order.
    if ((made.op == SL_REGISTER_FADD || made.op == SL_REGISTER_FSUB || made.op == SL_REGISTER_FMUL) &&
        !in_register(made.left) && in_register(made.right)) {
      made.op = made.op == SL_REGISTER_FADD   ? SL_REGISTER_FADD_IR
                : made.op == SL_REGISTER_FSUB ? SL_REGISTER_FSUB_IR
                                              : SL_REGISTER_FMUL_IR;
      continue;
    }
    // So is an && or ||, without the table's call.
    if (made.op == SL_REGISTER_FCOMPUTE && (made.code == sl_op::AND || made.code == sl_op::OR)) {
      made.op = SL_REGISTER_FLOGICAL;
      continue;
    }
    const int kind = operator_of(made.op);
    if (kind >= 0 && in_register(made.left)) {
      const int form = in_register(made.right) ? 0 : 1;
      size_t store;
      int32_t value;
      stored_from(i, &store, &value);
      if (ended_store(store, value, made.statement)) {
        made.op = static_cast<uint8_t>(SL_REGISTER_FADD_RR_END + 2 * kind + form);
        made.argument_count = static_cast<int32_t>(store - i);
      } else if (made.op == SL_REGISTER_FADD || made.op == SL_REGISTER_FSUB || made.op == SL_REGISTER_FMUL) {
        made.op = static_cast<uint8_t>(SL_REGISTER_FADD_RR + 2 * kind + form);
      }
      continue;
    }
    if ((made.op == SL_REGISTER_MOVE_R || made.op == SL_REGISTER_MOVE_I) && i + 1 < count) {
      const sl_register_instruction_s& then = list[i + 1];
      if (ended_store(i + 1, made.result, made.statement)) {
        made.op = SL_REGISTER_FMOVE_STORE_END;
        made.argument_count = 1;
      } else if (made.op == SL_REGISTER_MOVE_R && then.op == SL_REGISTER_RETURN_FLOAT &&
                 then.statement == made.statement && in_register(then.right) && then.right.slot == made.result &&
                 !(in_register(then.left) && then.left.slot == made.result)) {
        const sl_register_operand_s from = made.right;
        made = then;
        made.right = from;
      }
      continue;
    }
    if ((made.op == SL_REGISTER_FCOMPARE || made.op == SL_REGISTER_FCOMPARE_END) && in_register(made.left) &&
        i + 1 < count) {
      const sl_register_instruction_s& end = list[i + 1];
      int test = -1;
      switch (made.code) {
        case sl_op::EQ: test = 0; break;
        case sl_op::NE: test = 1; break;
        case sl_op::LT: test = 2; break;
        case sl_op::GT: test = 3; break;
        case sl_op::LE: test = 4; break;
        case sl_op::GE: test = 5; break;
        default: break;
      }
      if (test < 0 || end.op != SL_REGISTER_END_NUMBERS || !end.prefix || end.code == 0 ||
          end.statement != made.statement || !in_register(end.right) || end.right.slot != made.result ||
          (in_register(end.left) && end.left.slot == made.result))
        continue;
      made.op = static_cast<uint8_t>((in_register(made.right) ? SL_REGISTER_FIF_EQ_RR : SL_REGISTER_FIF_EQ_RI) + test);
    }
  }
}

}  // namespace

std::vector<size_t> sl_machine::unchanged_keys(const sl_register_function_s& code, int32_t opener, size_t first,
                                               size_t last) {
  const std::vector<sl_register_instruction_s>& list = code.code;
  if (first >= last || last >= list.size()) return {};
  // (A loop without a KEY asks nothing more.)
  if (std::none_of(list.begin() + static_cast<std::ptrdiff_t>(first), list.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                   [](const sl_register_instruction_s& made) { return made.op == SL_REGISTER_KEY; }))
    return {};
  // The string locals the loop stores a text into: locals of its own, not
  // parameters (a text parameter may lie where its caller's variable does,
  // which another parameter may share), whose KEYs are not kept.
  uint64_t written = 0;
  for (size_t i = first; i <= last; ++i) {
    const sl_register_instruction_s& made = list[i];
    if (const int32_t local = sl_bound::join_local_target(made);
        local >= code.parameters && local < 64 && ((code.text_slots >> local) & 1) != 0) {
      written |= uint64_t(1) << local;
      continue;
    }
    // (Any other join stored and a text copied write a text; an element's
    // store of a string's type writes a character of it.)
    if ((!keeps_records(made.op) && !keeps_records_too(made.op)) || made.op == SL_REGISTER_COPY_TEXT) return {};
    const bool stores = made.op == SL_REGISTER_STORE_ELEMENT || made.op == SL_REGISTER_STORE_ELEMENT_END ||
                        made.op == SL_REGISTER_ELEMENT_UPDATE || made.op == SL_REGISTER_STORE_ELEMENTS ||
                        made.op == SL_REGISTER_ELEMENTS_UPDATE;
    if (stores && made.code == static_cast<uint32_t>(VP_TYPE_STRING)) return {};
  }
  // (Any target outside that lands inside, but at a hand-over, which
  // leaves the code: a table's index among them, which only refuses more.)
  auto inside = [&](int64_t to) {
    return to >= static_cast<int64_t>(first) && to <= static_cast<int64_t>(last) &&
           list[size_t(to)].op != SL_REGISTER_HAND_OVER;
  };
  for (size_t i = 0; i < list.size(); ++i) {
    if (i >= first && i <= last) continue;
    if (inside(list[i].target)) return {};
    if (list[i].op == SL_REGISTER_SWITCH && list[i].target >= 0 && size_t(list[i].target) < code.switches.size()) {
      const sl_register_function_s::switch_s& table = code.switches[size_t(list[i].target)];
      if (inside(table.otherwise)) return {};
      for (const auto& one : table.cases)
        if (inside(one.second)) return {};
    }
    if (list[i].op == SL_REGISTER_SWITCH_TEXT && list[i].function >= 0 &&
        size_t(list[i].function) < code.text_switches.size()) {
      const sl_register_function_s::text_switch_s& table = code.text_switches[size_t(list[i].function)];
      if (inside(table.otherwise)) return {};
      for (const auto& one : table.cases)
        if (inside(one.second)) return {};
    }
  }
  for (const auto* entries : {&code.entries, &code.initialiser_entries})
    for (const auto& [statement, at] : *entries)
      if (at >= static_cast<int32_t>(first) && at <= static_cast<int32_t>(last) &&
          !(statement == opener && at == static_cast<int32_t>(first)))
        return {};
  std::vector<size_t> found;
  for (size_t i = first; i <= last; ++i) {
    const sl_register_instruction_s& made = list[i];
    // (Not one that makes its key for the store after it: read_changed_and_stored.)
    const bool key_written = !made.left.immediate && made.left.value == 0 && made.left.slot >= 0 &&
                             made.left.slot < 64 && ((written >> made.left.slot) & 1) != 0;
    if (made.op == SL_REGISTER_KEY && made.record < 0 && !(made.left.immediate && made.left.slot == SL_KEY_JOINED) &&
        !key_written && !read_changed_and_stored(code, i))
      found.push_back(i);
  }
  return found;
}

bool sl_machine::forgets_records(uint8_t op) {
  switch (op) {
    case SL_REGISTER_CALL: case SL_REGISTER_CALL_LATE: case SL_REGISTER_CALL_LATE_HELD: case SL_REGISTER_USER_CALL:
    case SL_REGISTER_BUILTIN: case SL_REGISTER_BUILTIN_IF: case SL_REGISTER_FORM: case SL_REGISTER_FORM_IF:
    case SL_REGISTER_FORM_RETURN: case SL_REGISTER_JOIN_STORE: case SL_REGISTER_JOIN_RETURN:
    case SL_REGISTER_TEXT_APPEND: case SL_REGISTER_HANDLE_RULE: case SL_REGISTER_RULES_TAKEN_OVER:
      return true;
    default: return false;
  }
}

void sl_machine::count_array_move(script& object) { ++object.execute.array_moves; }

bool sl_machine::keeps_arrays(const sl_register_function_s& code, int32_t self,
                               const std::deque<sl_register_function_s>& functions) {
  for (const sl_register_instruction_s& made : code.code) {
    const uint8_t op = made.op;
    if (op == SL_REGISTER_CALL) {
      if (made.callee == self) continue;
      if (made.callee < 0 || size_t(made.callee) >= functions.size() || !functions[size_t(made.callee)].keeps_arrays)
        return false;
      continue;
    }
    // (The operators, tests, moves, int stores and steps, fused or not,
    // the bitwise and float steps.)
    if (op <= SL_REGISTER_IF_GE || (op >= SL_REGISTER_ADD_RR && op <= SL_REGISTER_END_JUMP) ||
        (op >= SL_REGISTER_ADD_RR_STORE && op <= SL_REGISTER_LOAD_GLOBAL_MOD_RI_STORE) ||
        (op >= SL_REGISTER_RETURN_FLOAT && op <= SL_REGISTER_FIF_GE_RI) ||
        (op >= SL_REGISTER_AND_RR && op <= SL_REGISTER_FMUL_IR))
      continue;
    switch (op) {
      case SL_REGISTER_MOVE: case SL_REGISTER_IF_FALSE: case SL_REGISTER_JUMP: case SL_REGISTER_RETURN:
      case SL_REGISTER_STORE: case SL_REGISTER_INCREMENT: case SL_REGISTER_DIV_CHECKED: case SL_REGISTER_MOD_CHECKED:
      case SL_REGISTER_END_STATEMENT: case SL_REGISTER_CLEAR_CUT: case SL_REGISTER_LOAD_GLOBAL:
      case SL_REGISTER_STORE_GLOBAL: case SL_REGISTER_INCREMENT_GLOBAL: case SL_REGISTER_SWITCH:
      case SL_REGISTER_DIVISION_FAILED: case SL_REGISTER_INCREMENT_BACK: case SL_REGISTER_STORE_END_I:
      case SL_REGISTER_STORE_GLOBAL_END: case SL_REGISTER_INCREMENT_GLOBAL_END: case SL_REGISTER_GLOBAL_HELD:
      case SL_REGISTER_INCREMENT_END: case SL_REGISTER_STORE_END_JUMP: case SL_REGISTER_STORE_END_I_JUMP:
      case SL_REGISTER_LOGICAL: case SL_REGISTER_CHECK_PROGRAM: case SL_REGISTER_FADD: case SL_REGISTER_FSUB:
      case SL_REGISTER_FMUL: case SL_REGISTER_FCOMPUTE: case SL_REGISTER_TO_FLOAT: case SL_REGISTER_TO_INTEGER:
      case SL_REGISTER_END_NUMBERS:
      // (An int element read or stored where it lies, or else by the pool's
      // own path, and a hand-over, each counted where it may move one.)
      case SL_REGISTER_LOAD_ELEMENT: case SL_REGISTER_STORE_ELEMENT: case SL_REGISTER_ELEMENT_UPDATE:
      case SL_REGISTER_LOAD_ELEMENT_INT: case SL_REGISTER_STORE_ELEMENT_END: case SL_REGISTER_LOAD_ELEMENTS:
      case SL_REGISTER_STORE_ELEMENTS: case SL_REGISTER_ELEMENTS_UPDATE: case SL_REGISTER_HAND_OVER:
        continue;
      default:
        return false;
    }
  }
  return true;
}

void sl_machine::fuse_code(sl_register_function_s& code) {
  std::vector<sl_register_instruction_s>& list = code.code;
  const size_t count = list.size();
  // A key's join and its KEY hand over at the same place: the check made
  // before them was given to the join, the first.
  for (size_t k = 0; k + 1 < count; ++k)
    if (list[k].op == SL_REGISTER_JOIN_KEY && list[k + 1].op == SL_REGISTER_KEY) list[k + 1].target = list[k].target;
  for (size_t k = 0; k < count; ++k)
    if (read_changed_and_stored(code, k)) list[k].logical_shift = true;  // key_made_for_update
  for (size_t i = 0; i < count; ++i) {
    sl_register_instruction_s& made = list[i];
    const sl_register_instruction_s* next = i + 1 < count ? &list[i + 1] : nullptr;
    const sl_register_instruction_s* after = i + 2 < count ? &list[i + 2] : nullptr;
    // The statement's end reads the value just made.
    auto ends_with_value = [&](const sl_register_instruction_s* end) {
      return end != nullptr && end->op == SL_REGISTER_END_STATEMENT && in_register(end->right) &&
             end->right.slot == made.result;
    };
    switch (made.op) {
      case SL_REGISTER_JOIN_STORE:
        // One text copied (its store into a variable, no NUL held).
        if (made.argument_count == 1 && made.code == 0 && made.left.slot >= 0) made.op = SL_REGISTER_COPY_TEXT;
        break;
      case SL_REGISTER_ADD: by_operands(made, SL_REGISTER_ADD_RR, SL_REGISTER_ADD_RI, true); break;
      case SL_REGISTER_SUB: by_operands(made, SL_REGISTER_SUB_RR, SL_REGISTER_SUB_RI, false); break;
      case SL_REGISTER_MUL: by_operands(made, SL_REGISTER_MUL_RR, SL_REGISTER_MUL_RI, true); break;
      case SL_REGISTER_DIV:
      case SL_REGISTER_MOD:
        // (By -1 the operator has a way of its own; 0 is never unchecked.)
        if (in_register(made.left) && !in_register(made.right) && made.right.value != -1 && made.right.value != 0)
          made.op = made.op == SL_REGISTER_DIV ? SL_REGISTER_DIV_RI : SL_REGISTER_MOD_RI;
        break;
      case SL_REGISTER_IF_EQ: case SL_REGISTER_IF_NE: case SL_REGISTER_IF_LT: case SL_REGISTER_IF_GT:
      case SL_REGISTER_IF_LE: case SL_REGISTER_IF_GE: {
        if (!in_register(made.left) && in_register(made.right)) {
          std::swap(made.left, made.right);
          made.op = swapped_test(made.op);
        }
        if (!in_register(made.left)) break;
        const int test = made.op - SL_REGISTER_IF_EQ;
        made.op = static_cast<uint8_t>((in_register(made.right) ? SL_REGISTER_IF_EQ_RR : SL_REGISTER_IF_EQ_RI) + test);
        break;
      }
      case SL_REGISTER_MOVE:
        made.op = in_register(made.right) ? SL_REGISTER_MOVE_R : SL_REGISTER_MOVE_I;
        if (moved_to_return(list, i)) made.op = SL_REGISTER_RETURN;
        break;
      case SL_REGISTER_STORE:
        // (A dword's or qword's store fits as its own step does.)
        if (made.wide != 0) {
          if (ends_with_value(next)) made.op = SL_REGISTER_STORE_WIDE_END;
          break;
        }
        if (!ends_with_value(next)) break;
        made.op = in_register(made.right) ? SL_REGISTER_STORE_END : SL_REGISTER_STORE_END_I;
        made.locals = uint64_t(1) << made.left.slot;  // the local's mark
        // The jump after the end too (the close of an if's block, a break).
        if (after != nullptr && after->op == SL_REGISTER_JUMP)
          made.op = in_register(made.right) ? SL_REGISTER_STORE_END_JUMP : SL_REGISTER_STORE_END_I_JUMP;
        break;
      case SL_REGISTER_INCREMENT:
        if (made.wide != 0) {
          if (ends_with_value(next)) made.op = SL_REGISTER_INCREMENT_WIDE_END;
          break;
        }
        if (!ends_with_value(next)) break;
        made.locals = uint64_t(1) << made.left.slot;
        made.right = {true, 0, made.code == sl_op::INCREMENT ? 1 : -1};  // the step
        // (Without a jump after the end: "count++;" among other statements.)
        if (after == nullptr || after->op != SL_REGISTER_JUMP) {
          made.op = SL_REGISTER_INCREMENT_END;
          break;
        }
        made.op = SL_REGISTER_INCREMENT_JUMP;
        // Back to a test that sets the value, the last statement and the
        // marks whatever they were: the end's own are not needed.
        if (after->target >= 0 && size_t(after->target) < count && sets_marks(list[size_t(after->target)].op)) {
          made.op = SL_REGISTER_INCREMENT_BACK;
          made.target = after->target;
        }
        break;
      case SL_REGISTER_STORE_GLOBAL:
        if (ends_with_value(next)) made.op = SL_REGISTER_STORE_GLOBAL_END;
        break;
      case SL_REGISTER_INCREMENT_GLOBAL:
        if (ends_with_value(next)) made.op = SL_REGISTER_INCREMENT_GLOBAL_END;
        break;
      case SL_REGISTER_STORE_ELEMENT:
        if (made.code == static_cast<uint32_t>(VP_TYPE_INT) && in_register(made.right) && ends_with_value(next))
          made.op = SL_REGISTER_STORE_ELEMENT_END;
        break;
      case SL_REGISTER_LOAD_ELEMENT:
        // (A dword's or qword's element keeps its read and store: the update
        // reads and stores an int's four bytes.)
        if (made.code != static_cast<uint32_t>(VP_TYPE_INT) || !element_update(list, i)) {
          if (made.code == static_cast<uint32_t>(VP_TYPE_INT) && in_register(made.right))
            made.op = SL_REGISTER_LOAD_ELEMENT_INT;
          break;
        }
        made.op = SL_REGISTER_ELEMENT_UPDATE;
        made.locals = list[i + 1].op;  // the change's operator, before it is fused itself
        break;
      case SL_REGISTER_LOAD_ELEMENTS:
        if (const int store = elements_update(code, i); store > 0) {
          made.op = SL_REGISTER_ELEMENTS_UPDATE;
          // (The change's operator, before it is fused itself.)
          made.locals = list[i + 1].op | (store == 3 ? ELEMENTS_MOVED : 0);
        }
        break;
      case SL_REGISTER_END_STATEMENT:
        if (next != nullptr && next->op == SL_REGISTER_JUMP) made.op = SL_REGISTER_END_JUMP;
        break;
      case SL_REGISTER_TEXT_COMPARE: {
        // A string variable against a literal, the if test's branch after
        // it (either side may be the literal: equality holds both ways).
        // Without the branch after it, the comparison alone (an operand of
        // && or ||, or a value stored).
        // (An element of an array is compared by the comparison itself.)
        if ((made.code != sl_op::EQ && made.code != sl_op::NE) || in_register(made.left) == in_register(made.right) ||
            (in_register(made.left) && made.left.value == SL_TEXT_OPERAND_ELEMENT) ||
            (in_register(made.right) && made.right.value == SL_TEXT_OPERAND_ELEMENT))
          break;
        const bool tested = next != nullptr && next->op == SL_REGISTER_IF_FALSE && in_register(next->right) &&
                            next->right.slot == made.result;
        if (!in_register(made.left)) std::swap(made.left, made.right);
        const std::string& literal = code.texts[size_t(made.right.value)];
        if (literal.find('\0') == std::string::npos) made.op = tested ? SL_REGISTER_IF_TEXT : SL_REGISTER_TEXT_EQUALS;
        break;
      }
      case SL_REGISTER_COMPUTE:
        if (!made.unary && (made.code == sl_op::AND || made.code == sl_op::OR)) made.op = SL_REGISTER_LOGICAL;
        else if (!made.unary) bitwise_by_operands(made);
        break;
      case SL_REGISTER_BUILTIN:
      case SL_REGISTER_BUILTIN_IF: {
        // GetStringLength of a text the code reads where it lies (a literal,
        // a string local, a string element or global), its value taken by
        // the statement or returned from an int function.
        const sl_register_call_site_s& site = code.sites[size_t(made.site)];
        using site_s = sl_register_call_site_s;
        // A key query whose value the statement takes, looked up by the code.
        if (site.key_query != site_s::NO_KEY_QUERY && made.locals == 0 &&
            (site.use == site_s::STORE_INTEGER || site.use == site_s::COMPARE || site.use == site_s::RESULT)) {
          made.prefix = made.op == SL_REGISTER_BUILTIN_IF;
          made.op = SL_REGISTER_KEY_QUERY;
          break;
        }
        // FindInString of such texts from an int start (and flags) likewise,
        // its place found where the texts lie (its ints read as values: it
        // only reads its texts, so an int local given is not written into
        // the frame for it).
        const auto placed_text = [](const site_s::argument_s& argument) {
          return argument.source == site_s::TEXT_LITERAL || argument.source == site_s::TEXT_LOCAL ||
                 argument.source == site_s::TEXT_ELEMENT;
        };
        if (site.code == FIND_IN_STRING && site.texts_in_place && site.arguments.size() >= 2 &&
            site.arguments.size() <= 4 && placed_text(site.arguments[0]) && placed_text(site.arguments[1]) &&
            std::all_of(site.arguments.begin() + 2, site.arguments.end(),
                        [](const site_s::argument_s& argument) { return argument.source == site_s::INTEGER; }) &&
            (site.use == site_s::STORE_INTEGER || site.use == site_s::COMPARE || site.use == site_s::RESULT ||
             site.use == site_s::STORE_GLOBAL_INTEGER)) {
          made.prefix = made.op == SL_REGISTER_BUILTIN_IF;
          made.op = SL_REGISTER_TEXT_FIND;
          break;
        }
        // Get8Word of such a text at an int position likewise, its byte
        // read where the text lies (the position is read as a value: an
        // int local given as it is not written into the frame for it).
        const bool byte = site.code == GET_8_WORD && site.arguments.size() == 2 &&
                          site.arguments[1].source == site_s::INTEGER;
        if ((site.code != GET_STRING_LENGTH && !byte) || site.arguments.size() != (byte ? 2u : 1u) ||
            (made.locals != 0 && !byte) ||
            (site.arguments[0].source != site_s::TEXT_LITERAL && site.arguments[0].source != site_s::TEXT_LOCAL &&
             (site.arguments[0].source != site_s::TEXT_ELEMENT || byte)) ||
            (site.use != site_s::STORE_INTEGER && site.use != site_s::COMPARE && site.use != site_s::RESULT &&
             !(site.use == site_s::STORE_GLOBAL_INTEGER && !byte) &&
             !(site.use == site_s::RETURN_VALUE && site.return_int && !byte)))
          break;
        made.prefix = made.op == SL_REGISTER_BUILTIN_IF;
        made.op = byte                                 ? SL_REGISTER_TEXT_BYTE
                  : site.use == site_s::RETURN_VALUE ? SL_REGISTER_LENGTH_RETURNED
                                                     : SL_REGISTER_TEXT_LENGTH;
        break;
      }
      default: break;
    }
  }
  // An increment whose jump goes on at a for loop's closing increment
  // back to its test ("if (k == 1) { ones++; }" at the end of the body):
  // the test sets the value, the last statement and the marks again, so
  // the increment's end need not, but for a cut.
  for (size_t i = 0; i + 2 < count; ++i) {
    sl_register_instruction_s& made = list[i];
    const int32_t to = list[i + 2].target;
    if (made.op == SL_REGISTER_INCREMENT_JUMP && to >= 0 && size_t(to) < count &&
        list[size_t(to)].op == SL_REGISTER_INCREMENT_BACK) {
      made.op = SL_REGISTER_INCREMENT_BACK;
      made.target = to;
    }
  }
  // A test of a string variable against a literal whose false way goes on
  // at a later such test of the same variable (an if and elseif chain on
  // one text, or ifs one after another) is given that test, so that a run
  // finds the variable's text once for all of them.
  for (size_t i = 0; i + 1 < count; ++i) {
    sl_register_instruction_s& made = list[i];
    if (made.op != SL_REGISTER_IF_TEXT) continue;
    const int32_t next = list[i + 1].target;
    if (next <= static_cast<int32_t>(i) + 1 || size_t(next) >= count) continue;
    const sl_register_instruction_s& then = list[size_t(next)];
    if (then.op == SL_REGISTER_IF_TEXT && then.left.slot == made.left.slot && then.left.value == made.left.value &&
        size_t(next) + 1 < count)
      made.record = next;
  }
  // An && or || whose value an if test's branch takes just after it takes
  // the branch itself.
  for (size_t i = 0; i + 1 < count; ++i) {
    sl_register_instruction_s& made = list[i];
    const sl_register_instruction_s& then = list[i + 1];
    if (made.op == SL_REGISTER_LOGICAL && then.op == SL_REGISTER_IF_FALSE && !then.right.immediate &&
        then.right.slot == made.result)
      made.record = static_cast<int32_t>(i + 1);
  }
  // Comparisons of one string variable with literals one after another
  // (the operands of w == "the" || w == "and") are each given the next, so
  // that a run finds the variable's text once for all of them.
  for (size_t i = 0; i + 1 < count; ++i) {
    sl_register_instruction_s& made = list[i];
    const sl_register_instruction_s& then = list[i + 1];
    if (made.op == SL_REGISTER_TEXT_EQUALS && then.op == SL_REGISTER_TEXT_EQUALS &&
        then.left.slot == made.left.slot && then.left.value == made.left.value)
      made.record = static_cast<int32_t>(i + 1);
  }
  // The && and || just after such a run (w == "the" || w == "and" || w ==
  // "of"), which join its values, are run by the run's step too: each
  // comparison of the run is given how many follow its last one
  // (argument_count).
  for (size_t i = 0; i < count; ++i) {
    if (list[i].op != SL_REGISTER_TEXT_EQUALS || list[i].record < 0) continue;
    size_t last = i;
    while (list[last].record >= 0) last = size_t(list[last].record);
    int32_t folds = 0;
    while (last + 1 + size_t(folds) < count && list[last + 1 + size_t(folds)].op == SL_REGISTER_LOGICAL) ++folds;
    list[i].argument_count = folds;
  }
  forward_globals(code);
  give_records(code);
  plan_text_steps(code);
  code.text_reads.clear();
  for (const std::string& text : code.texts) code.text_reads.push_back(static_cast<int32_t>(std::strlen(text.c_str())));
  hold_found_keys(code);
  hold_kept_keys(code);
  // Last, an operator whose value a local's store and its statement's end
  // take just after it ("total = total + v;", "d += 2;") is one step with
  // them. (Made after the passes above, which read the three as they are:
  // the step writes what they write and goes on where they go.)
  for (size_t i = 0; i + 2 < count; ++i) {
    sl_register_instruction_s& made = list[i];
    const sl_register_instruction_s& store = list[i + 1];
    if (made.op < SL_REGISTER_ADD_RR || made.op > SL_REGISTER_MOD_RI ||
        (store.op != SL_REGISTER_STORE_END && store.op != SL_REGISTER_STORE_END_JUMP) ||
        store.right.slot != made.result || store.statement != made.statement)
      continue;
    const bool jumps = store.op == SL_REGISTER_STORE_END_JUMP;
    if (jumps && i + 3 >= count) continue;
    made.op = static_cast<uint8_t>(SL_REGISTER_ADD_RR_STORE + (made.op - SL_REGISTER_ADD_RR));
    // (Where it goes on as the bytes from it, which a step adds at once.)
    const int64_t to = jumps ? list[i + 3].target : static_cast<int64_t>(i + 3);
    made.locals = static_cast<uint64_t>((to - static_cast<int64_t>(i)) * int64_t(sizeof(sl_register_instruction_s)));
    made.callee = jumps ? list[i + 3].statement : list[i + 2].statement;
  }
  // Float operators stored into a float register, and float stores and
  // comparisons ending their statements, go on into the step after them
  // straight (the step after stays as it is, for whatever else comes to it).
  for (size_t i = 0; i + 1 < count; ++i) {
    sl_register_instruction_s& made = list[i];
    const sl_register_instruction_s& then = list[i + 1];
    if (then.op == SL_REGISTER_END_NUMBERS && made.statement == then.statement) {
      if (made.op == SL_REGISTER_STORE_REAL) made.op = SL_REGISTER_STORE_REAL_END;
      else if (made.op == SL_REGISTER_FCOMPARE) made.op = SL_REGISTER_FCOMPARE_END;
    }
  }
  for (size_t i = 0; i + 1 < count; ++i) {
    sl_register_instruction_s& made = list[i];
    const sl_register_instruction_s& then = list[i + 1];
    if ((then.op != SL_REGISTER_STORE_REAL && then.op != SL_REGISTER_STORE_REAL_END) ||
        made.statement != then.statement)
      continue;
    if (made.op == SL_REGISTER_FADD) made.op = SL_REGISTER_FADD_STORE;
    else if (made.op == SL_REGISTER_FSUB) made.op = SL_REGISTER_FSUB_STORE;
    else if (made.op == SL_REGISTER_FMUL) made.op = SL_REGISTER_FMUL_STORE;
  }
  fuse_float_steps(code);
  // And then an int global's read followed by a fused operator or test
  // (mostly the one that takes its value: "width + n", "if (width >
  // widest)") goes on at that step straight, without looking it up by the
  // step after it. (The step after it stays as it is, for whatever else
  // comes to it.)
  static_assert(SL_REGISTER_IF_GE_RI - SL_REGISTER_ADD_RR ==
                    SL_REGISTER_LOAD_GLOBAL_IF_GE_RI - SL_REGISTER_LOAD_GLOBAL_ADD_RR &&
                SL_REGISTER_MOD_RI_STORE - SL_REGISTER_ADD_RR_STORE ==
                    SL_REGISTER_LOAD_GLOBAL_MOD_RI_STORE - SL_REGISTER_LOAD_GLOBAL_ADD_RR_STORE &&
                SL_REGISTER_OPERATION_COUNT <= 256);
  for (size_t i = 0; i + 1 < count; ++i) {
    sl_register_instruction_s& made = list[i];
    const uint8_t then = list[i + 1].op;
    if (made.op != SL_REGISTER_LOAD_GLOBAL) continue;
    if (then >= SL_REGISTER_ADD_RR && then <= SL_REGISTER_IF_GE_RI)
      made.op = static_cast<uint8_t>(SL_REGISTER_LOAD_GLOBAL_ADD_RR + (then - SL_REGISTER_ADD_RR));
    else if (then >= SL_REGISTER_ADD_RR_STORE && then <= SL_REGISTER_MOD_RI_STORE)
      made.op = static_cast<uint8_t>(SL_REGISTER_LOAD_GLOBAL_ADD_RR_STORE + (then - SL_REGISTER_ADD_RR_STORE));
  }
  // (Last of the rewrites: a swap knows the steps between its moves as
  // they are run.)
  sl_bound::mark_text_swaps(code);
  aim_jumps(code);
  // Each user call's held entry, filled when its callee's code is kept.
  for (sl_register_instruction_s& made : list)
    if (made.op == SL_REGISTER_USER_CALL && made.record < 0) {
      made.record = static_cast<int32_t>(code.held_calls.size());
      code.held_calls.emplace_back();
    }
  // A switch whose case values lie close together (no more than four
  // places a case, or 64 in all) gets its table by value.
  for (sl_register_function_s::switch_s& table : code.switches) {
    if (table.cases.empty()) continue;
    const uint64_t span =
        static_cast<uint64_t>(table.cases.back().first) - static_cast<uint64_t>(table.cases.front().first);
    if (span >= std::max<uint64_t>(64, 4 * table.cases.size())) continue;
    table.first = table.cases.front().first;
    table.dense.assign(size_t(span) + 1, table.otherwise);
    for (const auto& [value, to] : table.cases)
      table.dense[size_t(static_cast<uint64_t>(value) - static_cast<uint64_t>(table.first))] = to;
  }
}

void sl_machine::aim_jumps(sl_register_function_s& code) {
  // Every instruction is aimed, whatever its kind: one that does not jump
  // never reads it, and a kind that comes to jump cannot be left at 0,
  // which would run it again for ever.
  std::vector<sl_register_instruction_s>& list = code.code;
  for (size_t i = 0; i < list.size(); ++i) {
    sl_register_instruction_s& made = list[i];
    made.jump = static_cast<int32_t>((int64_t(made.target) - int64_t(i)) * int64_t(sizeof(sl_register_instruction_s)));
  }
}

namespace {

// The array (variable in the pool) when it is an array of the native type
// with that many axes and its storage in place, with its elements' first
// byte at data: null when it is not.
vp_array_s* array_in_place(variable_pool* pool, int32_t variable, uint32_t native, int axes, uint8_t** data) {
  vp_entry_s* const entry = pool->get_record(variable);
  if (entry == nullptr || entry->class_word != VP_CLASS_ARRAY || entry->native_type != native) return nullptr;
  vp_array_s& array = entry->value.array;
  if ((array.axis_byte & VP_AXIS_COUNT_MASK) != axes || array.storage_bytes < 0) return nullptr;
  void* base = array.block != nullptr ? array.block->get_pointer() : pool->shared.pointer;
  if (base == nullptr) return nullptr;
  *data = static_cast<uint8_t*>(base) + array.storage_offset;
  return &array;
}

}  // namespace

bool sl_machine::find_axes_record(variable_pool* pool, int32_t variable, uint32_t native, int axes, int64_t width,
                                  axes_record_s* record) {
  vp_array_s* const array = array_in_place(pool, variable, native, axes, &record->data);
  if (array == nullptr) {
    record->data = nullptr;
    return false;
  }
  record->axis = array->axis;
  record->limit = array->storage_bytes / width;
  record->columns = array->axis[1].size;
  return true;
}

namespace {

// A two-axis record's reach on each axis as its array is now: up to the
// depth and inside the size on each, and none when the far corner of
// that box lies past the storage.
void widen_reach(sl_machine::axes_record_s* record) {
  const vp_axis_s* const axis = record->axis;
  const int64_t first = std::min<int64_t>(int64_t(axis[0].depth) + 1, axis[0].size);
  const int64_t second = std::min<int64_t>(int64_t(axis[1].depth) + 1, axis[1].size);
  if (first <= 0 || second <= 0 || (first - 1) * axis[1].size + second - 1 >= record->limit) {
    record->reached[0] = record->reached[1] = 0;
    return;
  }
  record->reached[0] = static_cast<uint64_t>(first);
  record->reached[1] = static_cast<uint64_t>(second);
}

// The cell's place in a found two-axis record's storage, the axes' depths
// raised to it and the reach widened: -1 for a cell outside the sizes or
// past the storage.
inline int64_t reach_cell(sl_machine::axes_record_s* record, int64_t first, int64_t second) {
  vp_axis_s* const axis = record->axis;
  if (static_cast<uint64_t>(first) >= static_cast<uint64_t>(axis[0].size) ||
      static_cast<uint64_t>(second) >= static_cast<uint64_t>(axis[1].size))
    return -1;
  const int64_t position = first * axis[1].size + second;
  if (position >= record->limit) return -1;
  if (first > axis[0].depth) axis[0].depth = static_cast<int32_t>(first);
  if (second > axis[1].depth) axis[1].depth = static_cast<int32_t>(second);
  widen_reach(record);
  return position;
}

}  // namespace

template <int64_t Width>
uint8_t* sl_machine::reach_axes_element(const sl_register_instruction_s& at, int64_t first, int64_t second,
                                        axes_record_s* record, variable_pool* pool) {
  if (record->data == nullptr && !find_axes_record(pool, at.function, at.code, 2, Width, record)) return nullptr;
  const int64_t position = reach_cell(record, first, second);
  if (position < 0) return nullptr;
  return record->data + position * Width;
}
template uint8_t* sl_machine::reach_axes_element<4>(const sl_register_instruction_s&, int64_t, int64_t,
                                                    axes_record_s*, variable_pool*);
template uint8_t* sl_machine::reach_axes_element<8>(const sl_register_instruction_s&, int64_t, int64_t,
                                                    axes_record_s*, variable_pool*);

bool sl_machine::find_element_record(variable_pool* pool, int32_t variable, element_record_s* record) {
  vp_array_s* const array = array_in_place(pool, variable, static_cast<uint32_t>(VP_TYPE_INT), 1, &record->data);
  if (array == nullptr || array->axis[0].size < 0) {
    record->data = nullptr;
    return false;
  }
  record->limit = static_cast<uint64_t>(std::min<int64_t>(array->axis[0].size, array->storage_bytes / 4));
  record->depth = &array->axis[0].depth;
  return true;
}

uint8_t* sl_machine::reach_int_element(const sl_register_instruction_s& at, int64_t index, element_record_s* record,
                                       variable_pool* pool) {
  if (record->data == nullptr && !find_element_record(pool, at.function, record)) return nullptr;
  if (static_cast<uint64_t>(index) >= record->limit) return nullptr;
  if (index > *record->depth) *record->depth = static_cast<int32_t>(index);
  // (Other accesses may have raised the depth further.)
  record->reached = std::min<uint64_t>(static_cast<uint64_t>(int64_t(*record->depth) + 1), record->limit);
  return record->data + index * 4;
}

vp_string_s* sl_machine::reach_text_cell(variable_pool* pool, int32_t variable, int64_t first, int64_t second,
                                         axes_record_s* record) {
  constexpr int64_t width = int64_t(sizeof(vp_string_s));
  if (record->data == nullptr &&
      !find_axes_record(pool, variable, static_cast<uint32_t>(VP_TYPE_STRING), 2, width, record))
    return nullptr;
  const int64_t position = reach_cell(record, first, second);
  if (position < 0) return nullptr;
  return reinterpret_cast<vp_string_s*>(record->data + position * width);
}

namespace {

// find_text_record's steps, in line in the reach that finds a record first
// (a run's first read of each string array, after every call).
[[gnu::always_inline]] inline bool text_record_found(variable_pool* pool, int32_t variable,
                                                     sl_machine::element_record_s* record) {
  constexpr int64_t width = int64_t(sizeof(vp_string_s));
  vp_array_s* const array = array_in_place(pool, variable, static_cast<uint32_t>(VP_TYPE_STRING), 1, &record->data);
  if (array == nullptr || array->axis[0].size < 0) {
    record->data = nullptr;
    return false;
  }
  record->limit = static_cast<uint64_t>(std::min<int64_t>(array->axis[0].size, array->storage_bytes / width));
  record->depth = &array->axis[0].depth;
  return true;
}

}  // namespace

bool sl_machine::find_text_record(variable_pool* pool, int32_t variable, element_record_s* record) {
  return text_record_found(pool, variable, record);
}

vp_string_s* sl_machine::reach_text_element(variable_pool* pool, int32_t variable, int64_t index,
                                            element_record_s* record) {
  if (record->data == nullptr && !text_record_found(pool, variable, record)) return nullptr;
  if (static_cast<uint64_t>(index) >= record->limit) return nullptr;
  if (index > *record->depth) *record->depth = static_cast<int32_t>(index);
  // (Other accesses may have raised the depth further.)
  record->reached = std::min<uint64_t>(static_cast<uint64_t>(int64_t(*record->depth) + 1), record->limit);
  return reinterpret_cast<vp_string_s*>(record->data + index * int64_t(sizeof(vp_string_s)));
}

bool sl_machine::read_int_element(variable_pool* globals, const sl_register_instruction_s& at, int64_t* registers,
                                  variable_local* frame) {
  variable_pool* const pool = at.prefix ? frame->pool : globals;
  vp_entry_s* const found = pool->get_record(at.function);
  const int64_t position = at.right.immediate ? at.right.value : registers[at.right.slot];
  if (found == nullptr || found->native_type != at.code || position < 0 || position > 0x7FFFFFFF) return false;
  int64_t made = 0;
  if (!sl_bound_elements::read_int(pool, found, position, &made)) {
    vp_subscript_s subscript{};
    subscript.count = 1;
    subscript.index[0] = static_cast<int32_t>(position);
    subscript.reserved = SL_ACCESS_READ;
    if (pool->get_value(at.function, &subscript, &made) < 0) return false;
  }
  registers[at.result] = made;
  return true;
}

int sl_machine::store_int_element(variable_pool* globals, const sl_register_instruction_s& at, int64_t* registers,
                                  variable_local* frame) {
  variable_pool* const pool = at.prefix ? frame->pool : globals;
  vp_entry_s* const found = pool->get_record(at.function);
  const int64_t position = at.left.immediate ? at.left.value : registers[at.left.slot];
  const int64_t made = at.right.immediate ? at.right.value : registers[at.right.slot];
  if (found == nullptr || found->native_type != at.code || position < 0 || position > 0x7FFFFFFF) return -1;
  int outcome = 0;
  if (!sl_bound_elements::store_int(pool, found, position, made)) {
    vp_subscript_s subscript{};
    subscript.count = 1;
    subscript.index[0] = static_cast<int32_t>(position);
    outcome = pool->set_value(at.function, &subscript, made);
    if (outcome < 0) return -1;
  }
  registers[at.result] = made;
  return outcome > 0 ? 1 : 0;
}
