// What the register machine's instructions share (script_bound_registers*.cpp):
// the call's outcomes and result block, the marks run_registers keeps in one word, an error logged as the
// executor logs it, and the int locals held in registers written into the
// call's frame for what reads them there (a form, a built-in given the
// variable) and read back after it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/mem_object.h"

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/short_copy.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace sl_machine {

// A call record's result block emptied as the executor empties it before
// a call, but for the layer key past its first byte: the key is a text the
// cluster writer reads only up to its NUL and always writes whole (a call
// site's record, a user call's that the machine makes: its SP_LAYER_KEY_SIZE
// bytes are most of the block, and a call's set-up cleared them all each
// time).
[[gnu::always_inline]] inline void clear_result(sp_result_s* result) {
  auto* block = reinterpret_cast<unsigned char*>(result);
  std::memset(block + offsetof(sp_result_s, result_type_fixed), 0,
              offsetof(sp_result_s, layer_key) - offsetof(sp_result_s, result_type_fixed));
  result->layer_key[0] = 0;
  result->variables_changed = 0;
  result->handle_not_owned = 0;
}
// The same with the caller's context written in, as every call from register
// code gives it: the statement, the call's depth, the function's name and
// its frame's pool.
[[gnu::always_inline]] inline void ready_result(sp_result_s* result, int32_t statement, int32_t depth,
                                                const char* function_name, variable_pool* pool) {
  clear_result(result);
  script_evaluate::set_caller_context(result, statement, depth, function_name, pool);
}
static_assert(offsetof(sp_result_s, handle_not_owned) + sizeof(int32_t) == sizeof(sp_result_s),
              "clear_result clears every field after the layer key");
static_assert(offsetof(sp_result_s, variables_changed) == offsetof(sp_result_s, layer_key) + SP_LAYER_KEY_SIZE,
              "clear_result clears every field after the layer key");

}  // namespace sl_machine

[[gnu::always_inline]] inline bool sl_bound::lean_call_open(script& object, uint32_t call_depth, int working_size) {
  return call_depth < static_cast<uint32_t>(sl_eval::MAX_CALL_DEPTH) && working_size > 0 &&
         !held_call_watched(object);
}

// (Inline, for the machine's user calls and its joins over calls, which
// make one for each call; the result block cleared as clear_result clears
// it.)
inline void sl_bound::ready_direct_call(sl_function_s* callee, const vp_entry_s& function, int calling_statement,
                                 const sl_op_control_s& words) {
  callee->depth = static_cast<uint32_t>(words.call_depth);
  callee->first_statement = function.value.function.first_statement;
  callee->calling_statement = calling_statement;
  // (The whole name's bytes in a few moves of a known size, fewer steps
  // than finding its NUL; the entry's name always holds one.)
  static_assert(sizeof callee->name == sizeof function.name && sizeof callee->name == 64);
  std::memcpy(callee->name, function.name, sizeof callee->name);
  callee->name[sizeof callee->name - 1] = 0;
  // (The debug bytes and the literal wish after them, in one store.)
  static_assert(offsetof(sl_function_s, debug_flags) == offsetof(sl_function_s, debug_mode) + 2 &&
                offsetof(sl_function_s, literal_wanted) == offsetof(sl_function_s, debug_mode) + 3 &&
                offsetof(sl_function_s, call) >= offsetof(sl_function_s, debug_mode) + 4);
  std::memset(callee->debug_mode, 0, 4);
  callee->call.parameter[0].type = SP_TYPE_END;
  sl_machine::ready_result(&callee->call.result, words.statement, words.call_depth, words.function_name,
                           words.local_pool);
}

namespace sl_machine {

// A call record's literal wish when the lean way made it for a quiet
// callee (sl_register_function_s::quiet): the wish is set, and the name,
// the result block and the call stack entry are not made yet. The callee's
// code makes them at a hand-over, the lean way after an error or before
// it reads the block; a literal returned to it needs none of them.
constexpr uint8_t DEFERRED_RECORD = 2;

// The record of a quiet callee as ready_direct_call makes it, but for the
// name and the result block past the caller's context: the literal wished
// for, the call stack entry not pushed. (Whether the text is dropped is
// the caller's to write.)
[[gnu::always_inline]] inline void ready_deferred_call(sl_function_s* callee, const vp_entry_s& function,
                                                       int calling_statement, const sl_op_control_s& words) {
  callee->depth = static_cast<uint32_t>(words.call_depth);
  callee->first_statement = function.value.function.first_statement;
  callee->calling_statement = calling_statement;
  callee->name[0] = 0;
  std::memset(callee->debug_mode, 0, 4);
  callee->literal_wanted = DEFERRED_RECORD;
  callee->literal_returned = nullptr;
  callee->held_returned = nullptr;
  callee->held_in_place = 0;
  callee->call.parameter[0].type = SP_TYPE_END;
  script_evaluate::set_caller_context(&callee->call.result, words.statement, words.call_depth, words.function_name,
                                      words.local_pool);
}

// A record's literal wish when the lean way made it for a callee whose
// value the call takes from its code's return (an int, or none): its call
// stack entry is pushed (its return pops it), and its name and result
// block are not made yet; the same steps make them when something reads
// them (make_deferred_record).
constexpr uint8_t DEFERRED_VALUE_RECORD = 3;

// What the lean way left out of a record (ready_deferred_call's,
// DEFERRED_RECORD, or a value call's, DEFERRED_VALUE_RECORD), made: the
// record is then as ready_direct_call makes it, its literal wish plain for
// the first, none for the second; a record made already is left as it is.
// True when its call stack entry is still the caller's to push (the
// first's). (function: the callee's entry.)
inline bool make_deferred_record(sl_function_s* callee, const vp_entry_s& function) {
  const uint8_t wish = callee->literal_wanted;
  if (wish != DEFERRED_RECORD && wish != DEFERRED_VALUE_RECORD) return false;
  std::memcpy(callee->name, function.name, sizeof callee->name);
  callee->name[sizeof callee->name - 1] = 0;
  clear_result(&callee->call.result);
  callee->literal_wanted = wish == DEFERRED_RECORD ? 1 : 0;
  return wish == DEFERRED_RECORD;
}

constexpr int MOST_REGISTERS = 64;
// The built-in whose length of a text the code measures itself
// (SL_REGISTER_TEXT_LENGTH).
constexpr uint32_t GET_STRING_LENGTH = 0x400135;
// And the one whose byte of a text at a position it reads itself (by the
// same instruction).
constexpr uint32_t GET_8_WORD = 0x1000C1;
// And the one whose place of a text in another it finds itself
// (SL_REGISTER_TEXT_FIND).
constexpr uint32_t FIND_IN_STRING = 0x400125;
// And the one whose segment of a text it cuts and stores itself
// (sl_register_call_site_s::LEAN_SEGMENT).
constexpr uint32_t GET_STRING_SEGMENT = 0x400137;
// And the two whose case change of a text it makes itself
// (sl_register_call_site_s::LEAN_CASE).
constexpr uint32_t MAKE_LOWER_CASE = 0x400146, MAKE_UPPER_CASE = 0x400147;
// And the key name it reads and stores itself
// (sl_register_call_site_s::LEAN_KEY_NAME).
constexpr uint32_t ARRAY_GET_KEY_NAME = 0x100071;
// One more whose value is always an int (a switch on it is made).
constexpr uint32_t TEXT_TO_INTEGER = 0x400241;
// A string function's text could not be copied: the executor is to make the
// call. HANDED: the call's result block holds its value already.
constexpr int NOT_TAKEN = 1, HANDED = sl_bound::REGISTER_CALL_HANDED;

// Two ints as the comparison rule compares them (an operator of the six).
inline bool compares(uint32_t op, int64_t l, int64_t r) {
  switch (op) {
    case sl_op::EQ: return l == r;
    case sl_op::NE: return l != r;
    case sl_op::LT: return l < r;
    case sl_op::GT: return l > r;
    case sl_op::LE: return l <= r;
    default: return l >= r;
  }
}

// A call site's int value against its comparand, the comparand on the left
// when it came first in the statement (swapped).
inline bool site_compares(uint32_t op, bool swapped, int64_t value, int64_t comparand) {
  return swapped ? compares(op, comparand, value) : compares(op, value, comparand);
}

// A statement of numbers' built-in float value in its register, as the
// rule reading it wants it (real: by its bits; else cut into an int of 64,
// as the bound forms read a call's result).
inline int64_t number_word(bool real, const sp_result_s& made) {
  if (!real) return script_evaluate::truncate_64(made.float_result);
  int64_t bits = 0;
  std::memcpy(&bits, &made.float_result, sizeof bits);
  return bits;
}

// An int argument as the variable store fits it into an int parameter; the
// common one, in range (int_fits), is as it is.
inline bool int_fits(int64_t value) {
  return static_cast<uint64_t>(value) - static_cast<uint64_t>(INT32_MIN) < 4294967296ULL - static_cast<uint64_t>(INT32_MIN);
}
inline int64_t fit_int(int64_t value) { return int_fits(value) ? value : variable_pool::fit_to_type(VP_TYPE_INT, value); }

// The integer types a local held in a register may have: the pool holds
// each as a 64-bit value, fitted to the type by every store.
inline bool integer_local(uint32_t native) {
  return native == static_cast<uint32_t>(VP_TYPE_INT) || native == static_cast<uint32_t>(VP_TYPE_DWORD) ||
         native == static_cast<uint32_t>(VP_TYPE_QWORD);
}

// An int, dword or qword local of code held in its register, of the type
// the code holds it as (not a text, a float or a local the frame holds).
inline bool held_local(const sl_register_function_s& code, const sl_bound_value_s& value) {
  return value.source == SL_BOUND_LOCAL && value.kind == SL_BOUND_INTEGER && value.index >= 0 &&
         value.index < code.variables && integer_local(value.native) && value.native == code.natives[size_t(value.index)] &&
         (((code.text_slots | code.frame_slots | code.real_slots) >> value.index) & 1) == 0;
}

// A value stored into a dword or qword local, as the pool's store fits it:
// a dword's wrapped into 32 bits (a value of -2^32 to -1 wrapped without
// note, any other outside the dword's range noted in *cut), a qword's as
// it is.
inline int64_t fit_wide(uint32_t native, int64_t value, bool* cut) {
  if (native != static_cast<uint32_t>(VP_TYPE_DWORD) || (value >= 0 && value <= 4294967295LL)) return value;
  if (value < -4294967296LL || value > -1) *cut = true;
  return value & 0xFFFFFFFFLL;
}

// Whether a user function's prototype has dword or qword parameters: its
// calls' arguments are fitted to them (wide on a call's instruction).
inline uint8_t wide_prototype(variable_pool* globals, const vp_entry_s* function) {
  if (function == nullptr || (function->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION) return 0;
  const vp_function_value_s& shape = function->value.function;
  const vp_term_s* prototype = shape.term_count > 0 ? globals->get_term_list(shape.term_offset) : nullptr;
  for (int p = 0; prototype != nullptr && p < shape.term_count; ++p)
    if (prototype[p].type == static_cast<uint32_t>(VP_TYPE_DWORD) ||
        prototype[p].type == static_cast<uint32_t>(VP_TYPE_QWORD))
      return 1;
  return 0;
}

// The arguments bound into code's dword and qword parameters again, each
// fitted to its type as binding stores an argument (a cut noted nowhere):
// argument(p) gives parameter p's value as the call made it.
template <typename Argument>
inline void fit_wide_parameters(const sl_register_function_s& code, int64_t* bound, Argument&& argument) {
  for (uint32_t wide = code.wide_parameters; wide != 0; wide &= wide - 1) {
    const int p = __builtin_ctz(wide);
    bool cut = false;
    bound[p] = fit_wide(code.natives[size_t(p)], argument(p), &cut);
  }
}

// A key's text (up to its first NUL) that the subscript fetch takes as it
// is: 1 to 79 characters, none a control character, no space at either end.
// Any other goes through the fetch's own steps, which refuse it. (Its
// bytes read a word at a time, as the pool's look-up reads them: a word
// holds a byte below 32 when (word - 32 in each byte) & ~word has a high
// bit set.)
[[gnu::always_inline]] inline bool plain_key(std::string_view key) {
  const size_t length = key.size();
  if (length - 1 >= size_t(VP_KEY_SIZE - 1) || key.front() == ' ' || key.back() == ' ') return false;
  const char* const bytes = key.data();
  auto controls = [](uint64_t word) { return ((word - 0x2020202020202020ULL) & ~word & 0x8080808080808080ULL) != 0; };
  if (length >= 8) {
    for (size_t n = 0; n + 8 < length; n += 8)
      if (controls(vp_keys::load_word(bytes + n))) return false;
    return !controls(vp_keys::load_word(bytes + length - 8));
  }
  if (length >= 4) return !controls(vp_keys::load_half(bytes) << 32 | vp_keys::load_half(bytes + length - 4));
  return static_cast<unsigned char>(bytes[0]) >= 32 && static_cast<unsigned char>(bytes[length >> 1]) >= 32 &&
         static_cast<unsigned char>(bytes[length - 1]) >= 32;
}

// The result block as a return fills it for an int or a text.
inline void returned(sp_result_s& r, uint32_t type, int64_t integer, int32_t index, int32_t length) {
  r.result_type_fixed = static_cast<int32_t>(type);
  r.result_type = type;
  r.integer_result = integer;
  r.date_result = 0;
  r.float_result = 0;
  r.string_result_index = index;
  r.string_result_length = length;
  r.handle_result = nullptr;
}

// The locals stored, a bit by register; WRITTEN, shifted by a parameter's
// register: the frame holds that parameter. With FULL, the last value is
// whole in the statement value; VALUED: there is a last value; CUT: a
// store of the statement running was cut; CLOSED: the last value was not
// a test's (whose block has just opened).
constexpr uint64_t WRITTEN = uint64_t(1) << 32;
// In an ELEMENTS_UPDATE's locals, beside the change's operator: a MOVE of
// the change's value lies between the change and the store.
constexpr uint64_t ELEMENTS_MOVED = uint64_t(1) << 8;
constexpr uint64_t FULL = uint64_t(1) << 60;
constexpr uint64_t VALUED = uint64_t(1) << 61, CUT = uint64_t(1) << 62, CLOSED = uint64_t(1) << 63;

// The instruction that computes an int operator (an assignment's too) as
// integer_operation does: true when it never fails; false with *made a
// division or remainder checked for a divisor of 0 (which goes on at the
// statement's hand-over), or with *made 0 for an operator left to others.
inline bool integer_op(uint32_t op, const sl_register_operand_s& right, uint8_t* made) {
  *made = 0;
  switch (op) {
    case sl_op::ADD: case sl_op::ADD_ASSIGN: *made = SL_REGISTER_ADD; return true;
    case sl_op::SUB: case sl_op::SUB_ASSIGN: *made = SL_REGISTER_SUB; return true;
    case sl_op::MUL: case sl_op::MUL_ASSIGN: *made = SL_REGISTER_MUL; return true;
    case sl_op::EQ: *made = SL_REGISTER_EQ; return true;
    case sl_op::NE: *made = SL_REGISTER_NE; return true;
    case sl_op::LT: *made = SL_REGISTER_LT; return true;
    case sl_op::GT: *made = SL_REGISTER_GT; return true;
    case sl_op::LE: *made = SL_REGISTER_LE; return true;
    case sl_op::GE: *made = SL_REGISTER_GE; return true;
    case sl_op::AND: case sl_op::OR: case sl_op::BIT_AND: case sl_op::AND_ASSIGN: case sl_op::BIT_OR:
    case sl_op::OR_ASSIGN: case sl_op::BIT_XOR: case sl_op::XOR_ASSIGN: case sl_op::SHL: case sl_op::SHL_ASSIGN:
    case sl_op::SHR: case sl_op::SHR_ASSIGN:
      *made = SL_REGISTER_COMPUTE;
      return true;
    case sl_op::DIV: case sl_op::DIV_ASSIGN:
      if (right.immediate && right.value != 0) return *made = SL_REGISTER_DIV, true;
      *made = right.immediate ? 0 : SL_REGISTER_DIV_CHECKED;
      return false;
    case sl_op::MOD: case sl_op::MOD_ASSIGN:
      if (right.immediate && right.value != 0) return *made = SL_REGISTER_MOD, true;
      *made = right.immediate ? 0 : SL_REGISTER_MOD_CHECKED;
      return false;
    default: return false;
  }
}

// The bytes of an element of an array of the native type, width bytes
// each, by the subscripts (registers or literals), when they lie inside the
// array as it is, each axis' depth raised as any access raises it: null,
// nothing changed, when the pool's own path is to take the access.
[[gnu::always_inline]] inline uint8_t* element_in_place(variable_pool* pool, vp_entry_s* entry, uint32_t native,
                                                        int64_t width, const sl_register_operand_s* subscripts,
                                                        int axes, const int64_t* registers) {
  if (entry == nullptr || entry->native_type != native || entry->class_word != VP_CLASS_ARRAY) return nullptr;
  vp_array_s& array = entry->value.array;
  if ((array.axis_byte & VP_AXIS_COUNT_MASK) != axes) return nullptr;
  if (axes == 1) {
    // (The common shape, a keyed or counted list, without the loops.)
    const int64_t index = subscripts[0].immediate ? subscripts[0].value : registers[subscripts[0].slot];
    return sl_bound_elements::one_axis_element(pool, array, index, width);
  }
  int64_t index[3];
  int64_t position = 0;
  bool deeper = false;
  for (int n = 0; n < axes; ++n) {
    index[n] = subscripts[n].immediate ? subscripts[n].value : registers[subscripts[n].slot];
    // (A negative subscript is refused here too.)
    if (static_cast<uint64_t>(index[n]) >= static_cast<uint64_t>(array.axis[n].size)) return nullptr;
    position = position * array.axis[n].size + index[n];
    deeper = deeper || index[n] > array.axis[n].depth;
  }
  if ((position + 1) * width > array.storage_bytes) return nullptr;
  void* base = array.block != nullptr ? array.block->get_pointer() : pool->shared.pointer;
  if (base == nullptr) return nullptr;
  if (deeper) [[unlikely]]
    for (int n = 0; n < axes; ++n)
      if (index[n] > array.axis[n].depth) array.axis[n].depth = static_cast<int32_t>(index[n]);
  return static_cast<uint8_t*>(base) + array.storage_offset + position * width;
}

// The evaluation request of a statement run from register code through
// its form: its rules, the depth of the calls it makes, the running call's
// name and frame.
inline sl_evaluate_s form_request(int statement, const sl_bound_form_s& form, uint32_t depth, const char* name,
                                  variable_pool* locals) {
  sl_evaluate_s request{};
  request.statement = statement;
  request.first_rule = form.first_rule;
  request.end_rule = form.end_rule;
  request.call_depth = depth + 1;
  request.function_name = name;
  request.local_pool = locals;
  return request;
}

// The entry's name of code called straight (out of line: rare).
[[gnu::noinline]] inline const char* straight_name(script& object, const sl_register_function_s& code) {
  const vp_entry_s* const function = code.entry >= 0 ? object.global_pool()->get_record(code.entry) : nullptr;
  return function != nullptr ? function->name : "";
}

// Whether the code running at depth has a call stack entry counted but not
// written (script::stack_count): code called straight on its caller's
// record with a frame of its own (a held call's), whose entry is written
// only for the executor, which may read it (a hand-over, a return the
// executor makes); its return pops it as any. A CALL's callee, which keeps
// no frame, has its entry pushed whole.
[[gnu::always_inline]] inline bool entry_unwritten(const sl_function_s* call, uint32_t depth, const variable_local* frame) {
  return frame != nullptr && call->depth != depth;
}

// The wish of a string function's code running straight at depth (its
// caller's record is not its own), or null: such code hands its text back
// here, never into the record's wish, which is its caller's.
[[gnu::always_inline]] inline sl_straight_text_s* straight_wish(script& object, uint32_t depth) {
  sl_straight_text_s* const wish = object.execute.straight_text;
  return wish != nullptr && wish->depth == depth ? wish : nullptr;
}

// The same found by the record alone, for code that knows no depth: the
// innermost wish is the one of the code running on call when it is that
// call's, for while it lasts nothing else runs string code on that record
// (its caller waits for the callee; the callee's own callees run on
// records of their own or, straight, are int functions or set a wish of
// their own).
[[gnu::always_inline]] inline sl_straight_text_s* straight_wish_on(script& object, const sl_function_s* call) {
  sl_straight_text_s* const wish = object.execute.straight_text;
  return wish != nullptr && wish->record == call ? wish : nullptr;
}

// The call stack entry of code returning its value, popped as
// script::stack_pop pops it. (Its table's own tests left out: an entry
// pushed or counted (stack_push, stack_count) leaves the table allocated
// with room past the depth, which only grows, and a clear of the table
// clears the depth with it, which the test of the depth meets.)
[[gnu::always_inline]] inline int pop_returning(script& object) {
  sl_program_s& program = object.program;
  const int depth = program.stack_depth - 1;
  if (depth < 0) [[unlikely]]
    return ERROR_CONTEXT;
  program.stack_depth = depth;
  program.psm.set_count(depth);
  return 0;
}

// A straight callee's return that hands its text to its wish: its call
// stack entry popped when it was counted. 0 or the error.
[[gnu::always_inline]] inline int straight_return(script& object, const sl_straight_text_s* wish) {
  return wish->counted ? object.stack_pop() : 0;
}

// A text handed back where it lies (held_returned: a global's, a
// parameter's, read up to read bytes) to the wish of code called straight,
// or else to the call's record, its call stack entry popped (but a record
// not made yet, which pushed none): 0 or the error.
[[gnu::always_inline]] inline int hand_held_back(script& object, sl_function_s* call, sl_straight_text_s* wish,
                                                 const char* text, int32_t read) {
  if (wish != nullptr) {
    wish->held_returned = text;
    wish->literal_read = read;
    return straight_return(object, wish);
  }
  call->held_returned = text;
  call->literal_read = read;
  return call->literal_wanted == DEFERRED_RECORD ? 0 : object.stack_pop();
}

// The call stack entry of a quiet callee run straight at depth, counted
// before what reads it (a hand-over, a built-in's call, a return the
// executor makes): 0 or the error. (Code of any other depth, or whose entry
// is counted, has nothing to count.)
[[gnu::cold, gnu::noinline]] inline int count_straight_entry(script& object, uint32_t depth) {
  sl_straight_text_s* const wish = straight_wish(object, depth);
  if (wish == nullptr || wish->counted) return 0;
  const int counted = object.stack_count();
  if (counted < 0) return counted;
  wish->counted = true;
  return 0;
}

// The name of the function whose code runs at depth: its record's, or its
// own entry's for code called straight on its caller's record (a CALL, a
// held call), whose depth is the caller's. What the code gives its
// built-ins, forms and calls as the calling function's name asks here.
[[gnu::always_inline]] inline const char* running_name(script& object, const sl_register_function_s& code,
                                                       const sl_function_s* call, uint32_t depth) {
  if (call->depth == depth) [[likely]]
    return call->name;
  return straight_name(object, code);
}

// As the executor's execute_fail: logged once at the statement, unless severe.
// (Cold: every call of it is a failure's way, which the callers' code then
// keeps apart from their common ways.)
[[gnu::cold, gnu::noinline]] inline int failed_at(script& object, int statement, int code) {
  if (code >= 0 || static_cast<uint32_t>(code) >= 0xC0000000u || (code & ERROR_REPORTED)) return code;
  object.log_error(statement, code);
  return code | ERROR_REPORTED;
}

// A store that failed (a text the variable's storage could not grow for)
// and is left to the executor, which makes it again: the variable's name
// the pool gave the failure is not left over for the next error logged,
// which may be another's.
inline void forget_refused_store(script& object) { object.extended_error_text[0] = 0; }

// The int locals named (a bit by register) into the frame: those stored,
// and a parameter the frame does not hold yet (once written there, a
// parameter is written again only when stored since). 0 or the pool's error.
inline int write_locals(variable_pool* pool, const int64_t* registers, uint64_t* marks, uint64_t named,
                        int parameters) {
  for (; named != 0; named &= named - 1) {
    const int p = __builtin_ctzll(named);
    if ((*marks & (uint64_t(1) << p)) == 0 && (p >= parameters || (*marks & (WRITTEN << p)) != 0)) continue;
    const int stored = pool->store_integer(p, registers[p]);
    if (stored < 0) return stored;
    if (p < parameters) *marks |= WRITTEN << p;
  }
  return 0;
}

// The same read back after what read them: a local the call cleared reads
// as never stored, which the frame now holds.
inline void read_locals(variable_pool* pool, int64_t* registers, uint64_t* marks, uint64_t named, int parameters) {
  for (; named != 0; named &= named - 1) {
    const int p = __builtin_ctzll(named);
    const vp_entry_s* local = pool->get_record(p);
    if (local == nullptr) continue;
    const uint32_t storage = local->class_word & VP_CLASS_MASK;
    if (storage == VP_CLASS_INTEGER) {
      registers[p] = local->value.integer;
      *marks |= uint64_t(1) << p;
    } else if (storage == 0) {
      registers[p] = 0;
      *marks &= ~(uint64_t(1) << p);
      if (p < parameters) *marks |= WRITTEN << p;
    }
  }
}

// The float locals held in registers that are named (a bit by register)
// into the frame, as write_locals writes the ints: stored ones, and a
// parameter the frame does not hold yet, each as a float store stores it.
// 0 or the pool's error.
inline int write_real_locals(variable_pool* pool, const int64_t* registers, uint64_t* marks, uint64_t named,
                             int parameters) {
  for (; named != 0; named &= named - 1) {
    const int p = __builtin_ctzll(named);
    if ((*marks & (uint64_t(1) << p)) == 0 && (p >= parameters || (*marks & (WRITTEN << p)) != 0)) continue;
    double real = 0.0;
    std::memcpy(&real, &registers[p], sizeof real);
    const int stored = pool->set_value(p, nullptr, real);
    if (stored < 0) return stored;
    if (p < parameters) *marks |= WRITTEN << p;
  }
  return 0;
}

// The same read back into their registers by their bits, as read_locals
// reads the ints.
inline void read_real_locals(variable_pool* pool, int64_t* registers, uint64_t* marks, uint64_t named,
                             int parameters) {
  for (; named != 0; named &= named - 1) {
    const int p = __builtin_ctzll(named);
    const vp_entry_s* local = pool->get_record(p);
    if (local == nullptr) continue;
    const uint32_t storage = local->class_word & VP_CLASS_MASK;
    if (storage == VP_CLASS_FLOAT) {
      std::memcpy(&registers[p], &local->value.real, sizeof registers[p]);
      *marks |= uint64_t(1) << p;
    } else if (storage == 0) {
      registers[p] = 0;
      *marks &= ~(uint64_t(1) << p);
      if (p < parameters) *marks |= WRITTEN << p;
    }
  }
}

// The image the frame of code that keeps one is made from, as the
// executor's entry makes it: the function's locals as its first call made
// them (the body's, when it declares locals past its parameters).
inline const std::vector<vp_entry_s>& frame_image(const sl_register_function_s& code) {
  const sl_statement_plan_s& plan = code.owner->plans[size_t(code.first_statement)];
  return code.variables > code.parameters ? plan.images().body_entries : plan.images().local_entries;
}

// The local arrays of a frame just made from code's image (make_frame):
// made afresh, or, once a frame has been made so, their entries taken from
// that frame's (sl_frame_images_s::arrays_made) when the pool's shared block
// is empty and long enough for them. 0 or the error.
int make_frame_arrays(script& object, variable_pool* pool, const sl_register_function_s& code,
                      const sl_frame_images_s& images);

// A frame made from that image: the image's entries, then its local arrays
// made afresh as the declarations make them. 0 or the error.
template <class frame_type>
int make_frame(script& object, frame_type& frame, const sl_register_function_s& code) {
  const std::vector<vp_entry_s>& image = frame_image(code);
  int result = frame.initialize(object.frame_list(), object.frame_first_free(), image.data(),
                                static_cast<int>(image.size()));
  if (result < 0) return result;
  frame.pool->owner = &object;
  if (code.array_slots != 0)
    result = make_frame_arrays(object, frame.pool, code, code.owner->plans[size_t(code.first_statement)].images());
  return result;
}

// The frame of a call the executor's call rule makes on register code: its
// pool is taken from the frame list only when something needs it (a form,
// a built-in's call site, a join stored, a hand-over), and the text
// parameters are written into it then, in their order, as the entry writes
// them, then the text literals stored into string locals since, which it
// holds until then too. Until then the code reads each text parameter where the caller's
// argument lies: nothing it runs before (compares, characters read, joins
// returned, int and float work, calls of functions that never hand over;
// a character of a local not held, or past its held text, takes the frame)
// can change or move that text, or take another frame from the list. What
// may move or change a text (a built-in that only reads its texts, which
// puts copies and its value into the working pool; a join stored into a
// global; a late call, whose callee may store into globals and leave its
// body to the executor, which takes and gives back a frame of its own; a
// join over user calls returned, whose callees may do all of these)
// runs without the frame unless a text lies where it would (texts_may_move).
class deferred_frame : public variable_local {
 public:
  static constexpr int MOST_TEXTS = 8;
  deferred_frame() : variable_local(untaken_s{}) {}
  // Its pool taken at once, or when the frame is first needed (take).
  int initialize(mem_object* frame_list, int32_t* first_free_note, const vp_entry_s* image, int count) {
    slot = -1;
    name[0] = 0;
    return variable_local::initialize(frame_list, first_free_note, image, count);
  }
  // (code: the code whose frame it is, taken from the owner's frame list
  // and made from the code's image (frame_image) only when it is taken;
  // slots: the call rule's, whose texts lie where each slot says, in place
  // or in the working pool; null for texts that all lie in place.)
  void defer(script* owner, const sl_register_function_s* code, const sp_parameter_s* slots) {
    owner_ = owner;
    code_ = code;
    texts_ = 0;
    // (Where the texts lie is looked at when first asked, through the call
    // rule's slots; texts given by register code say it as they are held.)
    moves_ = slots != nullptr ? MOVES_UNKNOWN : 0;
    stored_ = 0;
    slots_ = slots;
  }
  // Text parameter p (below MOST_TEXTS).
  // (Its length as the pool reads it, up to its first NUL, found once: the
  // text does not change while it is held.)
  // (Copied field by field: the text was most often written so just
  // before, and one wide read of the whole would wait for those narrower
  // writes to land.)
  // (A built-in's text lies in the working pool, which a callee's built-ins
  // may grow and move: MOVES_WITH_WORKING.)
  void hold_text(int p, const sl_text_argument_s& text) {
    texts_ |= uint64_t(1) << p;
    const uint8_t moves = place_given(p, text);
    if (slots_ == nullptr) moves_ |= moves;
  }
  // Text parameter p given by register code, put where the frame holds it
  // before the frame is deferred (defer_given): where it lies, as
  // hold_text marks it (MOVES_WITH_WORKING, MOVES_WITH_GLOBALS).
  [[gnu::always_inline]] uint8_t place_given(int p, const sl_text_argument_s& text) {
    sl_text_argument_s& held = text_[p];
    held.at = text.at;
    held.length = text.length;
    held.global = text.global;
    held.cut = text.cut;
    held.working = text.working;
    read_[p] = text.cut || text.length <= 0 ? std::max(text.length, 0)
                                            : static_cast<int32_t>(sl_bound_elements::held_length(text.at, size_t(text.length)));
    return static_cast<uint8_t>((text.global ? MOVES_WITH_GLOBALS : 0) | (text.working ? MOVES_WITH_WORKING : 0));
  }
  // Deferred as defer(owner, code, nullptr) then hold_text of each text
  // placed (texts, a bit by parameter), whose marks are moves.
  void defer_given(script* owner, const sl_register_function_s* code, uint64_t texts, uint8_t moves) {
    owner_ = owner;
    code_ = code;
    texts_ = texts;
    moves_ = moves;
    stored_ = 0;
    slots_ = nullptr;
  }
  // A text of the code (which outlives the call) stored into string local
  // or parameter p (below MOST_TEXTS): held until the frame is taken, which
  // stores it then as the store would have.
  void hold_stored(int p, const std::string& text) {
    texts_ |= uint64_t(1) << p;
    stored_ |= uint64_t(1) << p;
    text_[p] = sl_text_argument_s{text.c_str(), static_cast<int32_t>(text.size()), false, false, false};
    read_[p] = static_cast<int32_t>(strnlen(text.c_str(), text.size()));
  }
  // Whether string local p holds a text stored since the entry, which
  // appends can build on here (append_held) until the frame is taken.
  bool builds(int p) const { return p >= 0 && p < MOST_TEXTS && ((stored_ >> p) & 1) != 0; }
  // "s += t" onto such a local: its text (up to its first NUL, as the
  // append reads it) followed by t built in the frame's own storage and
  // held there as a store of the whole; t never lies in that storage (it is
  // no text of p). False, nothing changed, when the whole does not fit
  // there or another local's text lies there.
  [[gnu::noinline]] bool append_held(int p, std::string_view appended);
  // A join or a copy ("s = t", "s = a[i] + x") stored into string local or
  // parameter p (below MOST_TEXTS), given as the join's builder holds it:
  // copied into the frame's own storage and held there as a store of it.
  // False, nothing changed, when it does not fit there, lies there already
  // or another local's text lies there.
  [[gnu::noinline]] bool hold_copy(int p, std::string_view text);
  // "s = t" of a text local or parameter t the frame holds into string
  // local or parameter p (both below MOST_TEXTS): p held as the same bytes
  // where they lie, up to t's first NUL, as a store of them. False, nothing
  // changed, when t holds no text or its text may move (a store held never
  // moves), or may start a number (the statement's value is the copy's).
  bool hold_same(int p, int t);
  // Text parameter p as its caller gave it (nothing stored into it since),
  // where it lies outside the working pool with a NUL after the length
  // read: what a return of it can hand back as it is. False for any other.
  // (Inline: a string function handing its parameter back asks it at
  // every return; a text the call rule's slots hold asks them out of line.)
  bool given_text(int p, const char** at, int32_t* read) const {
    if (static_cast<unsigned>(p) >= unsigned(MOST_TEXTS) || (((texts_ & ~stored_) >> p) & 1) == 0) return false;
    const sl_text_argument_s& held = text_[p];
    if (held.at == nullptr || (slots_ != nullptr ? !given_by_slot(p) : held.working) || held.at[read_[p]] != 0)
      return false;
    *at = held.at;
    *read = read_[p];
    return true;
  }
  // Text p as held, whole: a text built by append_held ends in a NUL.
  const char* held_at(int p) const { return text_[p].at; }
  // The pool taken and the texts written: 0 or the error.
  [[gnu::noinline]] int take();
  // A frame register code was given that has not taken its pool: one of these.
  static deferred_frame* of(variable_local* frame) { return static_cast<deferred_frame*>(frame); }
  // A text parameter not yet written, or a local held, read as the pool
  // reads it (up to its first NUL); a local nothing was stored into since
  // the entry, which the image holds empty, as the empty text; false for
  // any other local.
  bool text_of(int p, std::string_view* out) const {
    if (p < 0 || p >= MOST_TEXTS || ((texts_ >> p) & 1) == 0) [[unlikely]]
      return empty_text(p, out);
    // (Never a view without data: its readers hand it to memcmp and memcpy.)
    *out = std::string_view(text_[p].at != nullptr ? text_[p].at : "", size_t(read_[p]));
    return true;
  }
  // Text parameter or local p as held (text_of), with where it lies (among
  // the globals' texts, in the working pool), for a call it is handed on
  // to while the frame is not taken; false for any other local.
  bool held_text(int p, sl_text_argument_s* out) const;
  // Whether a text not yet written may move or change before the frame is
  // taken by what runs next: a text put into the working pool (a built-in's
  // copies, its value), when one lies there; with globals, a store into a
  // global too (a join stored, a function run by the executor), when one
  // lies among the globals' texts. (Where they lie is found once: nothing
  // moves a held text before the frame is taken.)
  bool texts_may_move(const variable_pool* globals) const {
    if (moves_ & MOVES_UNKNOWN)
      find_moves();
    return (moves_ & (globals != nullptr ? MOVES_WITH_WORKING | MOVES_WITH_GLOBALS : MOVES_WITH_WORKING)) != 0;
  }
  // Whether no text held lies where a store into a global may move or
  // change it, known already (false while where they lie is not found).
  bool texts_stay_for_globals() const {
    return (moves_ & (MOVES_UNKNOWN | MOVES_WITH_WORKING | MOVES_WITH_GLOBALS)) == 0;
  }

 private:
  // (Set by defer: a frame taken at once never reads them.)
  script* owner_;
  const sl_register_function_s* code_;
  uint64_t texts_;
  // Where the texts held lie (texts_may_move), once found; none once the
  // frame is taken.
  static constexpr uint8_t MOVES_WITH_WORKING = 1, MOVES_WITH_GLOBALS = 2, MOVES_UNKNOWN = 4;
  mutable uint8_t moves_;
  // The held texts, each in the working pool or among the globals' texts
  // (as the slots say, or as register code gave them), into moves_.
  [[gnu::noinline]] void find_moves() const;
  void where_held(int p, bool* global, bool* working) const;
  // Whether text p, given through the call rule's slots, lies outside the
  // working pool.
  [[gnu::noinline]] bool given_by_slot(int p) const;
  uint64_t stored_;  // those of texts_ held for a store (hold_stored)
  // A local text_of reads as empty: one of the code's empty_texts on the
  // frame not taken yet.
  bool empty_text(int p, std::string_view* out) const {
    if (p < 0 || p >= MOST_TEXTS || pool != nullptr || ((code_->empty_texts >> p) & 1) == 0) return false;
    *out = std::string_view("", 0);
    return true;
  }
  const sp_parameter_s* slots_;
  sl_text_argument_s text_[MOST_TEXTS];
  int32_t read_[MOST_TEXTS];  // each held text's length up to its first NUL
  // The storage of the text appends build (append_held), for one local at
  // a time (the one whose held text lies there): a longer text takes the
  // frame. (Nothing to set up or give back, so that a frame that builds
  // nothing pays nothing for it.)
  static constexpr size_t ROOM = 96;
  char room_[ROOM];
};

// A COPY_TEXT into a string global on a frame not taken yet, its text (a
// text of the code, or a text parameter where the caller's argument lies)
// copied into the storage the global holds when it fits there and no text
// the frame holds can lie among the globals' texts, as the pool's store
// stores it, with the statement's value (the text read as a number). Not
// copied, nothing done, for copy_text_straight, which takes every other
// case. (It runs for every such copy: its way makes no call but for a long
// text or one that may start a number, and its two words come back in
// registers, so that the value is not written to be read back.)
struct held_copy_s {
  bool copied;
  int64_t value;
};
held_copy_s copy_held_text(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                           deferred_frame* frame);

// Marks the built-in call sites of code with text parameters that can run
// on its frame not yet taken (sl_register_call_site_s::frame_free), and
// makes its late calls CALL_LATE_HELD.
void mark_frame_free_steps(sl_register_function_s& code);

// A JOIN_STORE into a string global (not a case label's text alone), which
// runs on a frame not taken yet while the store cannot move its texts.
inline bool frame_free_store(script& object, const sl_register_instruction_s& at, variable_local* frame) {
  return at.left.value != 0 && at.left.slot >= 0 &&
         !static_cast<const deferred_frame*>(frame)->texts_may_move(object.global_pool());
}

// The frame's pool, taken now when it was deferred: null with *error set
// when it cannot be.
inline variable_pool* frame_pool(variable_local* frame, int* error) {
  if (frame->pool != nullptr) [[likely]]
    return frame->pool;
  *error = deferred_frame::of(frame)->take();
  return *error < 0 ? nullptr : frame->pool;
}

// A key just found by its bytes as they lie, kept for the KEY's next run.
inline void remember_key(const sl_register_function_s& code, const sl_register_instruction_s& at,
                         const variable_pool* pool, int position, size_t length) {
  sl_key_memo_s& memo = code.key_memos[size_t(at.site)];
  memo.epoch = pool->key_epoch();
  memo.record = pool->last_key_record();
  memo.position = position;
  memo.length = static_cast<uint32_t>(length);
}

// Before a late call from code whose frame is not taken yet: the frame
// taken when its texts may move or change in the call. 0 or the error.
[[gnu::noinline]] inline int take_frame_before_call(script& object, variable_local* frame) {
  deferred_frame* const deferred = deferred_frame::of(frame);
  return deferred->texts_may_move(object.global_pool()) ? deferred->take() : 0;
}

// At most 16 bytes copied from `from` to `to` instead of a call (a text
// functions return is mostly a word); the two may overlap.
using support::copy_short;

// The first n bytes of a and b the same: up to 16 of them (the words
// scripts compare) in a few loads that may overlap, more by memcmp. (No
// byte is read past n; for n of 0, none at all.)
[[gnu::always_inline]] inline bool same_first(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    if (n > 16) return std::memcmp(a, b, n) == 0;
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 8), std::memcpy(&a1, a + n - 8, 8);
    std::memcpy(&b0, b, 8), std::memcpy(&b1, b + n - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  if (n >= 4) {
    uint32_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 4), std::memcpy(&a1, a + n - 4, 4);
    std::memcpy(&b0, b, 4), std::memcpy(&b1, b + n - 4, 4);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

// Two texts of the same bytes. (An empty view may hold no data, which is
// never read.)
[[gnu::always_inline]] inline bool same_bytes(std::string_view a, std::string_view b) {
  return a.size() == b.size() && same_first(a.data(), b.data(), a.size());
}

// A string variable's text (a local of the pool or a global) against a
// text without a NUL, as the texts' comparison finds them equal (the
// variable's text read up to its first NUL): 1 or 0, or -1 when the
// variable is not a string the comparison reads where it lies.
[[gnu::always_inline]] inline int text_equals(variable_pool* pool, int32_t variable, const std::string& literal) {
  const vp_entry_s* entry = pool->get_record(variable);
  if (entry == nullptr) return -1;
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  if (entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING) || (storage != VP_CLASS_STRING && storage != 0))
    return -1;
  const vp_string_s& string = entry->value.string;
  const size_t size = literal.size();
  if (string.offset <= 0 || string.length <= 0) return size == 0;
  // (A text shorter than the literal is never equal to it: its bytes are
  // not looked at.)
  const size_t length = size_t(string.length);
  if (length < size) return 0;
  const char* text = pool->text_in_place(string.offset);
  if (text == nullptr) return size == 0;
  if (length > size && text[size] != 0) return 0;
  return same_first(text, literal.data(), size);
}

// A string variable's text where it lies, for several comparisons with
// literals in a row (text_equals' reading of it, once): false when the
// variable is not a string the comparison reads where it lies. An empty
// text or one without storage is the empty view.
[[gnu::always_inline]] inline bool text_where(variable_pool* pool, int32_t variable, std::string_view* out) {
  const vp_entry_s* entry = pool->get_record(variable);
  if (entry == nullptr) return false;
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  if (entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING) || (storage != VP_CLASS_STRING && storage != 0))
    return false;
  const vp_string_s& string = entry->value.string;
  *out = std::string_view("", 0);
  if (string.offset <= 0 || string.length <= 0) return true;
  const char* text = pool->text_in_place(string.offset);
  if (text != nullptr) *out = std::string_view(text, size_t(string.length));
  return true;
}

// A text text_where found against a literal without a NUL, as text_equals
// finds them equal (the text read up to its first NUL).
[[gnu::always_inline]] inline bool where_equals(std::string_view text, const std::string& literal) {
  const size_t size = literal.size();
  if (text.size() < size || (text.size() > size && text[size] != 0)) return false;
  return same_first(text.data(), literal.data(), size);
}

// An int or float array of two axes as a run of code finds it once, as element_record_s: its elements' bytes (null until
// found), its axes (their sizes, and their depths raised as any access
// raises them), how many elements its storage holds, and on each axis how
// far the subscripts reach that need no check but that bound: every
// element below both lies in the array, at or below both depths (0 until
// found, and while it is not so for any).
struct axes_record_s {
  uint8_t* data;
  vp_axis_s* axis;
  int64_t limit;
  int64_t columns;  // the second axis' size
  uint64_t reached[2];
};

// The record of the array (variable in the pool) when it is an array of the
// native type with that many axes and its storage in place: false when not.
[[gnu::noinline]] bool find_axes_record(variable_pool* pool, int32_t variable, uint32_t native, int axes,
                                        int64_t width, axes_record_s* record);

// An element of a record's array beyond its reach (or of a record not
// found yet): found, checked against the array's sizes and storage and
// the depths raised as element_in_place does, the reach widened after;
// null when it does not lie in the array.
template <int64_t Width>
[[gnu::noinline]] uint8_t* reach_axes_element(const sl_register_instruction_s& at, int64_t first, int64_t second,
                                              axes_record_s* record, variable_pool* pool);

// The bytes of an element by two subscripts read or stored by LOAD_ELEMENTS
// or STORE_ELEMENTS through the run's records: null when the instruction
// has no record or the element does not lie in the array. (pool_of gives
// the instruction's pool, which only finding the record reads.)
template <int64_t Width, typename PoolOf>
[[gnu::always_inline]] inline uint8_t* recorded_element(const sl_register_instruction_s& at,
                                                        const sl_register_operand_s* subscripts,
                                                        const int64_t* registers, axes_record_s* records,
                                                        PoolOf pool_of) {
  if (at.record < 0) return nullptr;
  axes_record_s& record = records[at.record];
  const int64_t first_held = registers[subscripts[0].slot], second_held = registers[subscripts[1].slot];
  const int64_t first = subscripts[0].immediate ? subscripts[0].value : first_held;
  const int64_t second = subscripts[1].immediate ? subscripts[1].value : second_held;
  // (A negative subscript is past either reach too.)
  if (static_cast<uint64_t>(first) < record.reached[0] && static_cast<uint64_t>(second) < record.reached[1])
      [[likely]]
    return record.data + (first * record.columns + second) * Width;
  return reach_axes_element<Width>(at, first, second, &record, pool_of(at));
}

// The code's common sequences made into the fused instructions that do
// the same in fewer steps (script_bound_registers_fused.cpp).
void fuse_code(sl_register_function_s& code);
// A call (of a user function, a built-in, a form, a join over calls, a
// text append or handle rule), whose handler forgets the run's records
// after it, since the callee may change or move any array; every handler
// that reads the call's own record or makes another call is one of these
// or a return.
bool forgets_records(uint8_t op);
// An access the pool's own path takes, or a hand-over, which may move an
// array (sl_execute_s::array_moves).
[[gnu::cold, gnu::noinline]] void count_array_move(script& object);
// Whether the made code keeps arrays (sl_register_function_s::keeps_arrays):
// each instruction of it works on registers, int or float globals, int
// elements and jumps alone, hands over, or is a straight call of code that
// keeps them (self: the code's own index among the program's functions,
// which its calls of itself name).
bool keeps_arrays(const sl_register_function_s& code, int32_t self,
                  const std::deque<sl_register_function_s>& functions);
// The KEYs of a for loop (its test at first, its last jump back at last,
// the code not fused yet) whose key no turn can change and whose array no
// turn can drop a key of: every instruction of the loop calls nothing and
// writes no text (a character among them), and nothing outside it but
// hand-overs goes on inside it. Such a KEY may keep the position it found
// for the rest of the loop's run (see sl_register_instruction_s::record).
// (The loop's own entry at its test, of opener, is moved before it.)
std::vector<size_t> unchanged_keys(const sl_register_function_s& code, int32_t opener, size_t first, size_t last);
// Each instruction's target given as the bytes to it (the instruction's
// jump), which fuse_code does last; code that aims a jump again aims it so.
void aim_jumps(sl_register_function_s& code);

// The instruction a test or a jump (made) goes on at, by its bytes.
[[gnu::always_inline]] inline const sl_register_instruction_s* jumped(const sl_register_instruction_s& made) {
  return reinterpret_cast<const sl_register_instruction_s*>(reinterpret_cast<const char*>(&made) + made.jump);
}

// An int array (or a string array, below) of one axis as a run of code finds it once between calls: its elements' bytes (null until found), how many of them lie in
// the array (its size, as far as its storage holds them), its axis'
// depth, raised as any access raises it, and how many elements from the
// first lie in the array at or below that depth (0 until found), which
// need no other check. Nothing such code runs moves or changes the array
// but an access the pool's own path takes, after which the run finds it
// again (forget_records), and a call after which it does so.
struct element_record_s {
  uint8_t* data;
  uint64_t reached;
  uint64_t limit;
  int32_t* depth;
};
constexpr int MOST_ELEMENT_RECORDS = 4;

// The code's records for a run, every one as not found yet: at the run's
// start, after an access the pool's own path takes, and after a call.
// (Code without records, most of it, asks one question.)
[[gnu::always_inline]] inline void forget_records(const sl_register_function_s& code, element_record_s* records,
                                                  axes_record_s* axes_records) {
  if (code.element_records == 0) return;
  for (int n = 0; n < code.element_records - code.axes_records; ++n) {
    records[n].data = nullptr;
    records[n].reached = 0;
  }
  for (int n = 0; n < code.axes_records; ++n) {
    axes_records[n].data = nullptr;
    axes_records[n].reached[0] = axes_records[n].reached[1] = 0;
  }
}

// The record of the array (variable in the pool) when it is an int array
// of one axis with its storage in place: false when it is not.
[[gnu::noinline]] bool find_element_record(variable_pool* pool, int32_t variable, element_record_s* record);

// The int element at index beyond its record's reach (or of a record not
// found yet): found, checked against the array, the depth raised, the
// reach widened; null when it does not lie in the array.
[[gnu::noinline]] uint8_t* reach_int_element(const sl_register_instruction_s& at, int64_t index,
                                             element_record_s* record, variable_pool* pool);

// The bytes of the int element at index through the run's records: null
// when the instruction has no record or the element does not lie in the
// array. (pool_of as recorded_element takes it.)
template <typename PoolOf>
[[gnu::always_inline]] inline uint8_t* recorded_int_element(const sl_register_instruction_s& at, int64_t index,
                                                            element_record_s* records, PoolOf pool_of) {
  if (at.record < 0) return nullptr;
  element_record_s& record = records[at.record];
  if (static_cast<uint64_t>(index) < record.reached) [[likely]]
    return record.data + index * 4;
  return reach_int_element(at, index, &record, pool_of(at));
}

// A string array of one axis as a run finds it once, in the same record
// as an int array's: its descriptors (vp_string_s, in place in the array's
// storage), how many of them lie in the array, its axis' depth and how far
// the subscripts reach that need no other check. Only the descriptors are
// found once: a text is read from the pool's string storage as it is then,
// which a store of a text that does not fit its storage may move.
// The text steps that read or store such elements (a JOIN_STORE's target
// and its element part, a TEXT_COMPARE's left and right elements) keep
// their records' numbers in their record, a byte each from the lowest,
// NO_TEXT_RECORD for none; a step without any keeps -1. A string array of
// two axes has a record among the two-axis records (axes_record_s), its
// number marked with TWO_AXES_RECORD.
constexpr int32_t NO_TEXT_RECORD = 0xFF, TWO_AXES_RECORD = 0x40;
[[gnu::always_inline]] inline int32_t text_record_of(int32_t packed, int which) {
  const int32_t number = (packed >> (8 * which)) & 0xFF;
  return packed < 0 || number == NO_TEXT_RECORD ? -1 : number;
}

// A TEXT_COMPARE's plan, made with its records and kept above their two
// bytes (TEXT_PLANNED set, its records' bytes NO_TEXT_RECORD when it has
// none): its value for each order of the texts (TEXT_VALUE_*: a bit each,
// TEXT_VALUE_BY_SAMENESS for == and !=), and each side's kind
// (TEXT_SIDE_*, left's then right's), read by the comparison without
// looking at the operator again (it reads an element side by its kind, a
// literal or a variable by its operand, which says as much).
constexpr int32_t TEXT_PLANNED = 1 << 30;
constexpr int32_t TEXT_VALUE_SHIFT = 16, TEXT_VALUE_LESS = 1, TEXT_VALUE_SAME = 2, TEXT_VALUE_MORE = 4;
constexpr int32_t TEXT_VALUE_BY_SAMENESS = 8;
constexpr int32_t TEXT_SIDE_SHIFT = 20, TEXT_SIDE_BITS = 4;
enum text_side_e : int32_t {
  TEXT_SIDE_OTHER = 0,     // anything else: the comparison's general way
  TEXT_SIDE_LITERAL = 1,   // a text of the code
  TEXT_SIDE_VARIABLE = 2,  // a string local (maybe a text parameter where it lies) or global
  TEXT_SIDE_ELEMENT = 3,   // an element by one subscript through its array's one-axis record
  TEXT_SIDE_ELEMENT_FOUND = 4,  // an element of an array without a record, found where the pool's steps find it
  TEXT_SIDE_CELL = 5,      // a move's target only: a cell by two subscripts through its table's record
  TEXT_SIDE_KEYED = 6,     // a move's only: an element of a one-axis array by a key's position, found where
                           // the pool's steps find it (the array's operand, then the position's)
};
// A one-text move (a JOIN_STORE that sl_bound::moved_elements takes) has a
// plan too, of the same bits but its value's: its source's kind first,
// then its target's (a literal holding no NUL, a string variable, an
// element through its one-axis record or without a record, a cell through
// its table's record).
[[gnu::always_inline]] inline int32_t text_side_of(int32_t plan, int which) {
  return (plan >> (TEXT_SIDE_SHIFT + TEXT_SIDE_BITS * which)) & ((1 << TEXT_SIDE_BITS) - 1);
}

// The record of the string array (variable in the pool) when it is a string
// array of one axis with its storage in place: false when it is not.
[[gnu::noinline]] bool find_text_record(variable_pool* pool, int32_t variable, element_record_s* record);

// The string element at index beyond its record's reach (or of a record
// not found yet): found, checked against the array, the depth raised, the
// reach widened; null when it does not lie in the array.
[[gnu::noinline]] vp_string_s* reach_text_element(variable_pool* pool, int32_t variable, int64_t index,
                                                  element_record_s* record);

// The descriptor of the string element at index through record number
// `number` of the run's records: null when it does not lie in the array,
// which the step's own way then takes.
[[gnu::always_inline]] inline vp_string_s* recorded_text_element(int32_t number, element_record_s* records,
                                                                 variable_pool* pool, int32_t variable,
                                                                 int64_t index) {
  element_record_s& record = records[number];
  if (static_cast<uint64_t>(index) < record.reached) [[likely]]
    return reinterpret_cast<vp_string_s*>(record.data + index * int64_t(sizeof(vp_string_s)));
  return reach_text_element(pool, variable, index, &record);
}

// The string element by two subscripts beyond its two-axis record's reach
// (or of a record not found yet): found, checked against the array's sizes
// and storage and each axis' depth raised, the reach widened; null when it
// does not lie in the array.
[[gnu::noinline]] vp_string_s* reach_text_cell(variable_pool* pool, int32_t variable, int64_t first, int64_t second,
                                               axes_record_s* record);

// The descriptor of the string element by two subscripts through a
// two-axis record: null when it does not lie in the array.
[[gnu::always_inline]] inline vp_string_s* recorded_text_cell(axes_record_s& record, variable_pool* pool,
                                                              int32_t variable, int64_t first, int64_t second) {
  if (static_cast<uint64_t>(first) < record.reached[0] && static_cast<uint64_t>(second) < record.reached[1])
      [[likely]]
    return reinterpret_cast<vp_string_s*>(record.data + (first * record.columns + second) * int64_t(sizeof(vp_string_s)));
  return reach_text_cell(pool, variable, first, second, &record);
}

// The run's records, as the text steps read them too: the one-axis records
// and the two-axis ones.
struct text_records_s {
  element_record_s one[MOST_ELEMENT_RECORDS];
  axes_record_s two[MOST_ELEMENT_RECORDS];
};

// The descriptor of a string element through record number kept (a
// one-axis record, or with TWO_AXES_RECORD a two-axis one) by its
// subscripts (an int literal or register each): null when it does not lie
// in the array.
[[gnu::always_inline]] inline vp_string_s* recorded_text(text_records_s& records, int32_t kept,
                                                         variable_pool* pool, int32_t variable,
                                                         const sl_register_operand_s* subscripts,
                                                         const int64_t* registers) {
  const int64_t first_held = registers[subscripts[0].slot];
  const int64_t first = subscripts[0].immediate ? subscripts[0].value : first_held;
  if ((kept & TWO_AXES_RECORD) == 0) return recorded_text_element(kept, records.one, pool, variable, first);
  const int64_t second_held = registers[subscripts[1].slot];
  const int64_t second = subscripts[1].immediate ? subscripts[1].value : second_held;
  return recorded_text_cell(records.two[kept & ~TWO_AXES_RECORD], pool, variable, first, second);
}

// A fused element instruction's own way when the element does not lie in
// its array, as the read (LOAD_ELEMENT) and the store (STORE_ELEMENT) it
// stands for take it: false, or a negative store, when the statement goes
// to its hand-over; a store cut to its element's type answers 1.
[[gnu::noinline]] bool read_int_element(variable_pool* globals, const sl_register_instruction_s& at,
                                        int64_t* registers, variable_local* frame);
[[gnu::noinline]] int store_int_element(variable_pool* globals, const sl_register_instruction_s& at,
                                        int64_t* registers, variable_local* frame);

// The call rule's words after a call made from register code, as the bound
// runner keeps them (before: the register of the rules' value before the
// call, or -1), for what the result's type leaves to the general steps.
void call_words(script& object, const sl_register_instruction_s& at, const sp_result_s& made,
                const int64_t* registers, int32_t before, variable_pool* pool, uint32_t depth, const char* name,
                sl_op_rule_s* taken, sl_op_control_s* words);

// What the executor's entry looks at before each call, and the depth limit.
[[gnu::always_inline]] inline bool direct_entry_open(script& object, uint32_t call_depth, int working_size) {
  return call_depth < static_cast<uint32_t>(sl_eval::MAX_CALL_DEPTH) && object.trace_file == INVALID_HANDLE_VALUE &&
         working_size > 0;
}
[[gnu::always_inline]] inline bool direct_entry_open(script& object, uint32_t call_depth) {
  return direct_entry_open(object, call_depth, object.working_pool()->get_pool_size());
}

// The working pool cut back to `before`, as the executor leaves it after a
// statement, only when a call put something into it.
[[gnu::always_inline]] inline void cut_working_back(xStringPool* working, int before) {
  if (const int now = working->get_pool_size(); now != before && before <= now)
    working->set_last_position_and_truncate(before);
}

// A callee's code kept in a call's instruction (callee_code) is still the
// code its call would find: the code of the program running, not made
// again since, and the function's (its entry a function whose body starts
// where the code's does).
[[gnu::always_inline]] inline bool kept_code_holds(const sl_register_function_s* code,
                                                   const sl_bound_program_s* program, const vp_entry_s* function) {
  return code != nullptr && code->owner == program && !code->replaced && function != nullptr &&
         (function->class_word & VP_CLASS_MASK) >= VP_CLASS_FUNCTION &&
         function->value.function.first_statement == code->first_statement;
}

// A handle or float parameter of code that keeps a frame, bound from its
// argument as the executor's entry binds it (a float parameter given an
// int stores it as the variable store converts one).
int store_frame_argument(variable_pool* pool, int p, uint32_t native, const sp_parameter_s& slot);

// The float parameters of in_frame (a bit by parameter) of code that keeps
// them in its frame, each bound from its argument's bits in bound as the
// executor's entry binds a float. 0 or the error.
int bind_frame_floats(variable_pool* pool, uint64_t in_frame, const int64_t* bound);

// A variable's text at offset as get_string_pointer finds it: a pool that
// neither borrows its block nor fixes its text holds it in its own block, so
// that the block's one test stands for both of the pool's own (any other
// pool, or a fault, goes the pool's way, which reports it).
[[gnu::always_inline]] inline char* own_block_text(variable_pool* pool, int offset) {
  xStringPool& strings = pool->strings;
  const mem_acd_s& block = strings.string_memory;
  if ((strings.pool_flags & (xStringPool::POOL_BORROWED | xStringPool::POOL_FIXED_TEXT)) != 0 ||
      !mem::is_allocated(&block) || offset < 0 || offset > block.allocated) [[unlikely]]
    return pool->get_string_pointer(offset);
  strings.data = static_cast<char*>(block.pointer);
  return strings.data + offset;
}

// A text argument of a string variable (a global's or the frame's pool,
// plain or a one-axis element) where it lies, up to its first NUL: false
// when its guard fails.
template <bool Element>
[[gnu::always_inline]] inline bool read_planned_text(variable_pool* globals, variable_pool* holder, int32_t index,
                                                     uint32_t native, const sl_register_operand_s& operand,
                                                     const int64_t* registers, sl_text_argument_s* text) {
  std::string_view found_text;
  vp_entry_s* const found = holder->get_record(index);
  if (found == nullptr || found->native_type != native) return false;
  if constexpr (!Element) {
    // (As read_string reads it, its text found as own_block_text finds it.)
    const uint32_t storage = found->class_word & VP_CLASS_MASK;
    if ((storage != VP_CLASS_STRING && storage != 0) || found->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
      return false;
    const vp_string_s& string = found->value.string;
    const char* const at = string.offset > 0 ? own_block_text(holder, string.offset) : nullptr;
    if (at != nullptr && string.length > 0)
      found_text = std::string_view(at, sl_bound_elements::held_length(string, at));
  } else {
    // (A subscript outside the array, negative or past 32 bits too, is
    // refused by the read: the pool's own path reports it.)
    const int64_t position = operand.immediate ? operand.value : registers[operand.slot];
    if (!sl_bound_elements::read_text(holder, found, position, &found_text)) return false;
  }
  text->at = found_text.data() != nullptr ? found_text.data() : "";
  text->length = static_cast<int32_t>(found_text.size());
  text->global = holder == globals;
  text->cut = true;
  text->working = false;
  return true;
}
template <bool Element>
[[gnu::always_inline]] inline bool read_planned_text(variable_pool* globals, variable_pool* holder,
                                                     const sl_bound_operand_s& argument,
                                                     const sl_register_operand_s& operand, const int64_t* registers,
                                                     sl_text_argument_s* text) {
  return read_planned_text<Element>(globals, holder, argument.index, argument.native, operand, registers, text);
}

// A built-in's text a USER_CALL is given, where the working pool holds it
// (read up to its first NUL, as the parameter's binding reads it).
inline sl_text_argument_s builtin_text(xStringPool* working, int64_t held) {
  const char* in_pool = working->get_string_pointer(sl_text_place_index(held));
  if (in_pool == nullptr) in_pool = "";
  return sl_text_argument_s{in_pool, static_cast<int32_t>(std::strlen(in_pool)), false, true, true};
}

// The arguments of a USER_CALL marked LEAN_HELD, each by its step of its
// held entry: an int into the callee's register as the variable store fits
// it, a text held by the callee's frame not taken yet where it lies (a
// frame of the calling code not taken yet hands on the text it holds; a
// built-in's text where the working pool holds it), the frame deferred.
// False when a guard fails, which leaves the call to the lean way (nothing
// read matters then).
// (The one or two arguments each in line: no loop's count and pointers
// kept across the reads. Each text put where the frame holds it as it is
// read, its marks set once after: no copy of it kept.)
template <typename Script>
[[gnu::always_inline]] inline bool read_held_arguments(variable_pool* globals, Script& object,
                                                       variable_local* frame, const sl_held_call_s& held,
                                                       const int64_t* registers, int64_t* callee_registers,
                                                       deferred_frame& callee_frame) {
  using instruction_e = sl_register_instruction_s;
  variable_pool* const pool = frame->pool;
  uint64_t texts = 0;
  uint8_t moves = 0;
  auto put = [&](int a, const sl_text_argument_s& text) __attribute__((always_inline)) {
    texts |= uint64_t(1) << a;
    moves |= callee_frame.place_given(a, text);
    return true;
  };
  // (A variable given as a text is a string variable, as binding found it
  // and held_call_of holds it to: its native type is tested against that
  // constant, which the read's own test of it then repeats at no cost.)
  constexpr uint32_t STRING = static_cast<uint32_t>(VP_TYPE_STRING);
  auto planned = [&](int a) __attribute__((always_inline)) {
    const sl_held_call_s::argument_s& argument = held.arguments[a];
    const sl_register_operand_s& operand = argument.operand;
    sl_text_argument_s text;
    // (The steps most calls are given asked first, each by a compare,
    // rather than through a table's jump; a local of a frame of the calling
    // code not taken yet is asked of that frame, below.)
    const uint8_t step = argument.step;
    if (step == instruction_e::PLAN_NUMBER) {
      const int64_t number = operand.immediate ? operand.value : registers[operand.slot];
      callee_registers[a] = ((held.real_arguments >> a) & 1) != 0 ? number : fit_int(number);
      return true;
    }
    if (step == instruction_e::PLAN_LOCAL && pool != nullptr) [[likely]]
      return read_planned_text<false>(globals, pool, argument.index, STRING, operand, registers, &text) &&
             put(a, text);
    if (step == instruction_e::PLAN_LOCAL_ELEMENT && pool != nullptr) [[likely]]
      return read_planned_text<true>(globals, pool, argument.index, STRING, operand, registers, &text) &&
             put(a, text);
    switch (step) {
      case instruction_e::PLAN_LITERAL:
        return put(a, sl_text_argument_s{argument.literal->c_str(), static_cast<int32_t>(argument.literal->size()),
                                         false, false, false});
      case instruction_e::PLAN_GLOBAL:
        return read_planned_text<false>(globals, globals, argument.index, STRING, operand, registers, &text) &&
               put(a, text);
      case instruction_e::PLAN_GLOBAL_ELEMENT:
        return read_planned_text<true>(globals, globals, argument.index, STRING, operand, registers, &text) &&
               put(a, text);
      case instruction_e::PLAN_BUILTIN:
        // (Where the working pool holds it, up to its first NUL as binding
        // reads it; the frame held notes that it lies there.)
        return put(a, builtin_text(object.working_pool(), registers[operand.slot]));
      default:  // PLAN_LOCAL or PLAN_LOCAL_ELEMENT of a frame not taken yet (no other is marked)
        break;
    }
    // (A local of a frame of the calling code not taken yet: as it holds it.)
    sl_text_argument_s given;
    return deferred_frame::of(frame)->held_text(argument.index, &given) && put(a, given);
  };
  static_assert(instruction_e::LEAN_PLANNED == 2);
  const int count = held.count;
  if (count != 0 && (!planned(0) || (count != 1 && !planned(1)))) return false;
  callee_frame.defer_given(&object, held.callee, texts, moves);
  return true;
}

}  // namespace sl_machine

[[gnu::always_inline]] inline bool sl_bound::straight_user_call(script& object, const sl_register_function_s& code,
                                                                const sl_register_instruction_s& at, uint32_t depth) {
  if (!at.int_arguments || at.number_call != sl_register_instruction_s::NOT_NUMBER || at.code != 0) return false;
  const sl_register_function_s* const callee = at.callee_code;
  const sl_bound_program_s* const program = object.execute.bound.get();
  const vp_entry_s* const function = object.globals->get_record(at.function);
  if (callee == &code || code.owner != program || !sl_machine::kept_code_holds(callee, program, function))
    return false;
  if (callee->frame || callee->numbers || callee->in_place || callee->text_result ||
      callee->parameters != at.argument_count || callee->real_slots != 0)
    return false;
  const bool typed = at.void_call ? callee->void_result && function->native_type == static_cast<uint32_t>(VP_TYPE_VOID)
                                  : !callee->void_result && function->native_type == static_cast<uint32_t>(VP_TYPE_INT) &&
                                        callee->return_type == static_cast<int32_t>(VP_TYPE_INT);
  return typed && lean_call_open(object, depth + 1, object.working_pool()->get_pool_size());
}

inline int32_t sl_bound::plain_text_stored(script& object, const sl_register_function_s& code,
                                           const sl_register_instruction_s& at, int stored, int64_t number,
                                           uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                           sl_function_s* call) {
  constexpr uint64_t FULL = uint64_t(1) << 60, VALUED = uint64_t(1) << 61, CLOSED = uint64_t(1) << 63;
  *previous = at.statement;
  value->type = VP_BASE_INTEGER;
  value->integer = number;
  value->truth = value->integer != 0;
  value->truncated = stored > 0 ? 1 : 0;
  *test = value->integer;
  *marks |= CLOSED | VALUED | FULL;
  if (value->truncated) {
    object.execute_warn_truncated(at.statement);
    // After the warning the executor goes on when what watches each
    // statement was turned on.
    if (object.execute.bound.get() != code.owner || !machine_open(object, *call)) return at.callee;
  }
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

template <bool from_slots, bool deferred>
inline bool sl_bound::enter_code_in_line(script& object, const sl_register_function_s& code, sl_function_s* call,
                                         int entry, int64_t* bound, const sl_text_argument_s* texts,
                                         const sp_parameter_s* slots, int* result) {
  using sl_machine::MOST_REGISTERS;
  // The locals past the parameters start at 0, four at a time in stores of
  // a known size rather than a call of memset (the registers after them
  // are the code's own temporaries, which nothing reads before writing).
  for (int p = code.parameters; p < code.variables; p += 4) {
    if (p + 4 > MOST_REGISTERS) [[unlikely]] {
      for (; p < code.variables; ++p) bound[p] = 0;
      break;
    }
    std::memset(&bound[p], 0, 4 * sizeof *bound);
  }
  // The frame of code that keeps one, made as the executor's entry makes it
  // from the image, each text bound as an argument stored: at once, or for
  // code that defers it when it first needs the frame.
  sl_machine::deferred_frame frame;
  if (code.frame) {
    const uint64_t parameters = (uint64_t(1) << code.parameters) - 1;
    // A handle as the executor's entry stores one (not owned by the
    // frame), a float or an int into a float parameter likewise.
    const auto store_others = [&] {
      if constexpr (from_slots) {
        for (uint64_t others = code.frame_slots & parameters; others != 0; others &= others - 1) {
          const int p = __builtin_ctzll(others);
          if (slots == nullptr ||
              sl_machine::store_frame_argument(frame.pool, p, code.natives[size_t(p)], slots[p]) < 0)
            return false;
        }
      }
      return true;
    };
    const uint64_t held_texts = code.text_slots & parameters;
    if (code.defers_frame) [[likely]] {
      frame.defer(&object, &code, slots);
      if (!store_others()) return false;
      for (uint64_t each = held_texts; each != 0; each &= each - 1)
        frame.hold_text(__builtin_ctzll(each), texts[__builtin_ctzll(each)]);
    } else {
      if (sl_machine::make_frame(object, frame, code) < 0 || !store_others()) return false;
      // (Given no slots, its float parameters kept there are floats by
      // their bits: see direct_code_of's frame_floats.)
      if constexpr (!from_slots) {
        if (const uint64_t floats = code.frame_slots & parameters; floats != 0) [[unlikely]]
          if (sl_machine::bind_frame_floats(frame.pool, floats, bound) < 0) return false;
      }
      for (uint64_t each = held_texts; each != 0; each &= each - 1) {
        const int p = __builtin_ctzll(each);
        if (frame.pool->bind_text(p, texts[p].at, texts[p].length) < 0) return false;
      }
    }
  }
  // (A quiet callee's deferred record, sl_machine::DEFERRED_RECORD, is
  // given its entry only when its code makes the record.)
  *result = deferred && call->literal_wanted == sl_machine::DEFERRED_RECORD ? 0 : object.stack_push(call, call->name);
  if (*result < 0) [[unlikely]]
    return true;
  int64_t value = 0;
  *result = run_registers(object, code, bound, call->depth, entry, call->calling_statement, call, true, &value,
                          code.frame ? &frame : nullptr);
  if (*result == sl_machine::NOT_TAKEN) [[unlikely]] {
    // The executor makes the call afresh and meets what stopped it.
    if (!deferred || call->literal_wanted != sl_machine::DEFERRED_RECORD) object.stack_pop();
    *result = 0;
    return false;
  }
  const bool in_block = *result == sl_machine::HANDED;
  if (in_block) *result = 0;
  if (*result < 0 || in_block) return true;
  // (A float's return filled the block itself.)
  if (code.return_type != VP_TYPE_FLOAT) sl_machine::returned(call->call.result, VP_BASE_INTEGER, value, 0, 0);
  return true;
}
