// Joins over user calls of string functions ("<tr>" + tag("td", a) +
// "</tr>"), made by the register machine itself (run_join_over_calls):
// each call made in the form's order as the machine's user calls make it,
// int arithmetic among them worked out in rule order, each join appended to
// one builder per level of joins, the value returned or stored; what it
// cannot finish after a call goes to the operation list from the rule
// reached, with the text joined so far (join_calls_taken_over).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_bound_integer.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
#include "FrameWork/Support/script/script_execute.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr size_t JOIN_MOST_RULES = 64;

}  // namespace

namespace sl_machine {

// A short text's bytes copied in a few moves of known sizes, without a
// call (the parts most joins are made of); a longer one by memcpy.
[[gnu::always_inline]] inline void copy_join_part(char* to, const char* from, size_t n) {
  if (n > 16) [[unlikely]] {
    std::memcpy(to, from, n);
  } else {
    sl_machine::copy_short(to, from, n);
  }
}

// The text a join over calls builds, in storage kept from join to join:
// its bytes up to size(), a NUL after them. The string that holds them
// keeps its own length at its capacity, so that an append is a copy and a
// new length alone, without the string's checks; a text handed back whole
// to a caller is read where it lies, until the level's next join starts.
class join_text {
 public:
  // A join starts: the text empty.
  void start() {
    used = 0;
    storage[0] = 0;
  }
  const char* data() const { return storage.data(); }
  const char* c_str() const { return storage.data(); }
  size_t size() const { return used; }
  bool empty() const { return used == 0; }
  std::string_view view() const { return std::string_view(storage.data(), used); }
  operator std::string_view() const { return view(); }
  // False, nothing appended, when the whole would be longer than a
  // variable holds (VP_TEXT_MAX_LENGTH); throws std::bad_alloc when the
  // memory cannot hold it, as the string's append does.
  [[gnu::always_inline, nodiscard]] bool append(std::string_view part) {
    const size_t n = part.size();
    // (room is never past the longest text and its NUL.)
    if (used + n < room) [[likely]] {
      char* const at = storage.data() + used;
      copy_join_part(at, part.data(), n);
      used += n;
      at[n] = 0;
      return true;
    }
    return append_growing(part);
  }
  [[nodiscard]] bool assign(std::string_view text) {
    used = 0;
    storage[0] = 0;
    return append(text);
  }
  void clear() {
    used = 0;
    storage[0] = 0;
  }
  // Cut to its first n bytes (n no more than its size).
  void resize(size_t n) {
    used = n;
    storage[n] = 0;
  }
  // A text put before it (an append's target read after the calls).
  void insert_front(std::string_view held) {
    const size_t n = held.size();
    if (used + n >= storage.size()) make_room(used + n);
    char* const bytes = storage.data();
    std::memmove(bytes + n, bytes, used + 1);
    if (n != 0) std::memcpy(bytes, held.data(), n);
    used += n;
  }
  // Its first n bytes taken away again.
  void erase_front(size_t n) {
    char* const bytes = storage.data();
    std::memmove(bytes, bytes + n, used - n + 1);
    used -= n;
  }
  // Storage past what a kept text should hold given back when the join
  // ends, as sl_trim_kept_text gives it back (the builder's string then
  // set at its capacity again).
  void trim() {
    sl_trim_kept_text(storage);
    if (storage.size() != storage.capacity()) [[unlikely]]
      make_room(0);
  }

 private:
  [[gnu::noinline]] bool append_growing(std::string_view part) {
    if (used + part.size() > size_t(VP_TEXT_MAX_LENGTH)) return false;
    make_room(used + part.size());
    char* const at = storage.data() + used;
    if (!part.empty()) std::memcpy(at, part.data(), part.size());
    used += part.size();
    at[part.size()] = 0;
    return true;
  }
  // Room for a text of size bytes and its NUL: the string's length at its
  // capacity again, grown first when that is too short. (Reserving keeps
  // the bytes up to the string's length, which hold the text.)
  void make_room(size_t size) {
    if (size + 1 > storage.capacity()) storage.reserve(std::max(size + 1, storage.capacity() * 2));
    storage.resize(storage.capacity());
    set_room();
  }
  // (The string's own terminator takes the text's NUL when the text fills it.)
  void set_room() { room = std::min(storage.size() + 1, size_t(VP_TEXT_MAX_LENGTH) + 1); }
  std::string storage;
  size_t used = 0;
  size_t room = 0;  // the bytes an append may fill, its NUL among them
};

}  // namespace sl_machine

namespace {

using sl_machine::join_text;

// The builder of each level of joins under way on the thread (a call made
// by a join may run joins of its own), kept with its storage for the next
// join of that level; beside it the texts its user calls handed back as
// they were (a callee's join or lone literal), by call slot.
class builder_level {
  struct level_s;
  static constexpr size_t KNOWN = 128;
  // The depth and the levels' first ones (or null) in one block, which a
  // join finds once.
  struct on_thread_s {
    size_t depth = 0;
    level_s* known[KNOWN] = {};
  };

 public:
  builder_level() : thread(&on_thread) {
    // (The levels made so far found by a plain thread-local array, which
    // needs no check that the thread's storage is set up; the vector that
    // owns them is reached only to make a level, or past the array.)
    const size_t depth = thread->depth;
    level_s* const found = depth < KNOWN ? thread->known[depth] : nullptr;
    level_s& level = found != nullptr ? *found : made_level(*thread);
    thread->depth = depth + 1;
    text = &level.text;
    handed = level.handed;
    parked = level.parked;
    text->start();
  }
  ~builder_level() {
    if (!handed_back) text->trim();
    for (uint32_t used = handed_to; used != 0; used &= used - 1)
      sl_trim_kept_text(handed[__builtin_ctz(used)]);
    --thread->depth;
  }
  builder_level(const builder_level&) = delete;
  builder_level& operator=(const builder_level&) = delete;
  on_thread_s* const thread;
  join_text* text;
  std::string* handed;
  std::string* parked;  // the joins set aside while another is built (join_run's)
  // The text is handed back to a caller, which reads it before any other
  // join of this level runs: its storage is kept until then.
  bool handed_back = false;
  uint32_t handed_to = 0;  // the call slots whose texts were handed

 private:
  struct level_s {
    join_text text;
    std::string handed[sl_bound_form_s::MAX_USER_CALLS];
    std::string parked[SL_JOIN_MOST_PARKED];
  };
  // The level at depth, made the first time the thread reaches it.
  [[gnu::noinline]] static level_s& made_level(on_thread_s& thread) {
    const size_t depth = thread.depth;
    while (levels.size() <= depth) levels.push_back(std::make_unique<level_s>());
    level_s* const level = levels[depth].get();
    if (depth < KNOWN) thread.known[depth] = level;
    return *level;
  }
  // (Each level apart, so that references to it stay valid as they grow.)
  static thread_local std::vector<std::unique_ptr<level_s>> levels;
  static thread_local on_thread_s on_thread;
};
thread_local std::vector<std::unique_ptr<builder_level::level_s>> builder_level::levels;
thread_local builder_level::on_thread_s builder_level::on_thread;


// The handler of a built-in a join's step calls, as a call site finds it
// once (the last few codes' kept on the thread, each slot by its code):
// null for a code the dispatch alone reaches (an extension's).
script::builtin_handler join_step_handler(script& object, uint32_t code) {
  struct memo_s {
    uint32_t code;
    script::builtin_handler handler;
  };
  static thread_local memo_s memo[16];
  memo_s& slot = memo[(code ^ (code >> 8)) & 15];
  if (slot.handler == nullptr || slot.code != code) slot = memo_s{code, object.find_builtin_handler(code)};
  return slot.handler;
}

// Whether an element's subscripts name one inside its array as it is
// (a store outside it, which may grow a list or be an error, is the
// list's).
inline bool inside_array(const vp_entry_s* entry, const vp_subscript_s& subscript) {
  if (entry == nullptr || entry->class_word != VP_CLASS_ARRAY) return false;
  const vp_array_s& array = entry->value.array;
  if ((array.axis_byte & VP_AXIS_COUNT_MASK) != subscript.count || subscript.count < 1 || subscript.count > VP_MAX_AXES)
    return false;
  for (int n = 0; n < subscript.count; ++n)
    if (subscript.index[n] < 0 || subscript.index[n] >= array.axis[n].size) return false;
  return true;
}

// An int operand of a join over calls' step or call: a literal, a
// register, an int global read now (after the calls before it), or an int
// step's value; false when the global's guard fails.
inline bool read_given_integer(const sl_register_operand_s& given, const int64_t* registers, variable_pool* globals,
                               const int64_t* integers, int64_t* out) {
  if (given.immediate) {
    *out = given.value;
    return true;
  }
  switch (given.value) {
    case 0: *out = registers[given.slot]; return true;
    case 1: *out = integers[given.slot]; return true;
    default: {
      // (Value 3: a dword or qword global's, as the general runner reads it.)
      const vp_entry_s* const entry = globals->get_record(given.slot);
      if (entry == nullptr ||
          (entry->native_type != static_cast<uint32_t>(VP_TYPE_INT) &&
           (given.value != 3 || (entry->native_type != static_cast<uint32_t>(VP_TYPE_DWORD) &&
                                 entry->native_type != static_cast<uint32_t>(VP_TYPE_QWORD)))))
        return false;
      const uint32_t storage = entry->class_word & VP_CLASS_MASK;
      if (storage != VP_CLASS_INTEGER && storage != 0) return false;
      *out = entry->value.integer;
      return true;
    }
  }
}

// An int step of such a join: the arithmetic of its rule (worked, at rule)
// over its right and left operands (given), as the general runner works it
// out, into integers[rule]; false for what the list is to take (a divisor
// of 0, a guard that fails).
[[gnu::noinline]] bool work_out_integer(const sl_bound_rule_s& worked, int32_t rule, const sl_register_operand_s* given,
                                        const int64_t* registers, variable_pool* globals, int64_t* integers) {
  int64_t left = 0, right = 0, made = 0;
  int error = 0;
  if (!read_given_integer(given[0], registers, globals, integers, &right) ||
      (worked.has_left && !read_given_integer(given[1], registers, globals, integers, &left)))
    return false;
  if (worked.op == sl_op::NOT)
    made = right == 0;
  else if (worked.op == sl_op::COMPLEMENT)
    made = ~right;
  else if (!script_evaluate::integer_operation(worked.op, left, right, worked.logical_shift, &made, &error) ||
           error < 0)
    return false;
  integers[rule] = made;
  return true;
}

// An append's join written after the variable's text (held, read where it
// lies up to its first NUL) when the whole fits the storage the variable
// holds, as the pool's store of the whole writes it there, its value the
// whole read as a number; false, nothing done, for the store's own way.
[[gnu::noinline]] bool append_where_it_lies(variable_pool* into, vp_entry_s* target, std::string_view held,
                                            std::string_view made, bool nul_held, int64_t* integer) {
  const uint32_t storage = target->class_word & VP_CLASS_MASK;
  vp_string_s& string = target->value.string;
  const size_t whole = held.size() + made.size();
  if (target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (storage != VP_CLASS_STRING && storage != 0) || string.offset <= 0 || whole >= size_t(string.allocated) ||
      (nul_held && std::memchr(made.data(), 0, made.size()) != nullptr))
    return false;
  char* const in_place = into->get_string_pointer(string.offset);
  if (in_place == nullptr || in_place != held.data()) return false;
  target->class_word = VP_CLASS_STRING;
  if (static_cast<int32_t>(whole) > string.length) vp_count_growth(&string, 1);
  // (What the held text's number reading is known to be, as an append's
  // store keeps it.)
  const uint32_t before = string.nul_free && held.size() == size_t(string.length) ? string.number_read : 0;
  // (The held text is read up to its first NUL.)
  const bool nul_free = vp_nul_free(made.data(), made.size());
  if (!made.empty()) std::memcpy(in_place + held.size(), made.data(), made.size());
  in_place[whole] = 0;
  string.length = static_cast<int32_t>(whole);
  string.nul_free = nul_free;
  if (nul_free) {
    *integer = sl_appended_number(in_place, static_cast<int>(held.size()), before, &string);
  } else {
    string.number_read = 0;
    *integer = sl_text_as_integer(in_place);
  }
  return true;
}

}  // namespace

int32_t sl_bound::join_calls_taken_over(script& object, const sl_register_function_s& code,
                                        const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                        int64_t* test, int* previous, sl_statement_value_s* value,
                                        variable_local* frame, uint32_t depth, int entry, sl_function_s* call,
                                        size_t done, int32_t last_join, std::string_view made,
                                        sp_result_s* results, uint32_t handed_slots, const std::string* handed,
                                        int term, const int64_t* integers, const sl_op_control_s& calls_words,
                                        int before, int* result, const int32_t* parked_joins, const std::string* parked) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  const sl_bound_form_s& form = *at.form;
  int outcome = 0;
  auto failed = [&](int code_) {
    *result = sl_machine::failed_at(object, at.statement, code_);
    return -1;
  };
  if (frame->pool == nullptr && (outcome = sl_machine::deferred_frame::of(frame)->take()) < 0) return failed(outcome);
  variable_pool* const pool = frame->pool;
  if ((outcome = sl_machine::write_locals(pool, registers, marks, at.locals, code.parameters)) < 0)
    return failed(outcome);
  const sl_evaluate_s request = sl_machine::form_request(at.statement, form, depth, sl_machine::running_name(object, code, call, depth), pool);
  sl_op_rule_s word_rule{};
  sl_op_control_s words;
  sl_control_for_request(request, &word_rule, &words);
  words.debug_mode[0] = calls_words.debug_mode[0];
  words.debug_mode[1] = calls_words.debug_mode[1];
  words.debug_changed = calls_words.debug_changed;
  xStringPool* const working = object.working_pool();
  for (; handed_slots != 0; handed_slots &= handed_slots - 1) {
    const int slot = __builtin_ctz(handed_slots);
    const int length = static_cast<int>(handed[slot].size());
    int offset = 0;
    if (working->put_string(handed[slot].c_str(), length == 0 ? 1 : length, &offset) < 0)
      return failed(sl_eval::WORKING_POOL_MEMORY);
    sl_machine::returned(results[slot], VP_BASE_ASTRING, 0, offset, length > 0 ? length : 1);
    // (Later temporaries of the statement must not overwrite it.)
    const int end = offset + results[slot].string_result_length + 1;
    if (end > working->get_pool_size()) working->set_last_position(end);
  }
  if (term >= 0) script_evaluate::take_call_result(object, &words, 0, results[term]);
  std::vector<std::string> joined;
  try {
    joined.resize(done);
    if (last_join >= 0 && size_t(last_join) < done) joined[size_t(last_join)].assign(made);
    for (int p = 0; parked != nullptr && p < SL_JOIN_MOST_PARKED; ++p)
      if (parked_joins[p] >= 0 && size_t(parked_joins[p]) < done) joined[size_t(parked_joins[p])] = parked[p];
  } catch (const std::bad_alloc&) {
    return failed(sl_eval::WORKING_POOL_MEMORY);
  }
  sl_statement_value_s& v = *value;
  v = sl_statement_value_s{};
  outcome = resume_joins(object, request, form, done, integers, results, words, joined, &v);
  *previous = at.statement;
  if (outcome < 0) return failed(outcome);
  if (at.prefix) {
    const int returned = return_form_value(object, code, call, depth, frame, entry, at.statement, v, before);
    *result = returned < 0 ? returned : sl_machine::HANDED;
    return -1;
  }
  sl_cut_working_pool(working, v.variables_changed != 0, frame, before);
  if (v.truncated) object.execute_warn_truncated(at.statement);
  sl_machine::read_locals(pool, registers, marks, at.locals, code.parameters);
  *test = v.integer;
  // (A switch's value, for its jump.)
  if ((at.code & FORM_JOIN_INTO_REGISTER) != 0) registers[at.result] = v.integer;
  if ((at.code & (FORM_JOIN_TEST | FORM_JOIN_INTO_REGISTER)) == FORM_JOIN_TEST) {
    // A test goes on either way, as a test run through its form goes on.
    const bool truth = v.truth != 0;
    *marks = (*marks & ~CLOSED) | VALUED | FULL;
    if (object.execute.bound.get() != code.owner || !machine_open(object, *call)) return truth ? at.callee : at.record;
    return truth ? static_cast<int32_t>(&at - code.code.data()) + 1 : at.target;
  }
  *marks |= CLOSED | VALUED | FULL;
  if (object.execute.bound.get() != code.owner || !machine_open(object, *call)) return at.callee;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

// The state of one join over calls while its steps run: the loop over the
// steps (run_join_over_calls) keeps its own place and the parts' appends,
// and each other kind of step is a function of its own, so that the loop
// stays small enough for the compiler to hold its state in registers.
// A step gives the place of its last operand, or -1 to stop: refused at
// rule stop_rule (for the list, or the executor before any call), or failed
// with failure.
struct sl_bound::join_run {
  join_run(script& object_, const sl_register_function_s& code_, const sl_register_instruction_s& at_,
           int64_t* registers_, variable_local* frame_, uint32_t depth_, join_text& made_, std::string* handed_,
           uint32_t* handed_to_, int before_)
      : object(object_),
        code(code_),
        at(at_),
        form(*at_.form),
        steps(code_.arguments.data() + at_.first_argument),
        registers(registers_),
        globals(object_.globals.get()),
        frame(frame_),
        working(object_.working_pool()),
        depth(depth_),
        made(made_),
        handed(handed_),
        handed_to(handed_to_),
        before(before_) {}

  script& object;
  const sl_register_function_s& code;
  const sl_register_instruction_s& at;
  const sl_bound_form_s& form;
  const sl_register_operand_s* const steps;
  int64_t* const registers;
  variable_pool* const globals;
  variable_local* const frame;
  xStringPool* const working;
  const uint32_t depth;
  // The join's own builder and the calls' texts handed back beside it (a
  // call may run joins of its own meanwhile).
  join_text& made;
  std::string* const handed;
  uint32_t* const handed_to;  // the builder level's record of them
  const int before;           // the working pool's size at the start
  uint32_t handed_slots = 0;
  // The last call's text as its code handed it back (or null) and its
  // slot, read where it lies until another call might overwrite it: it is
  // copied beside the builder only then (keep_handed), most often never.
  // (A global's text handed back where it lies, held_in_place, is copied
  // before a built-in's call or a straight call too, which may change it.)
  // (Beside handed_slots, so that all three start in one store.)
  int handed_slot = 0;
  const char* handed_text = nullptr;
  // (How far it is read, as its code knew it, or -1 to its first NUL.)
  int32_t handed_read = -1;
  bool handed_global = false;
  int calls_made = 0, term = -1;
  int n = 0;  // the parts joined into the builder's text
  int32_t last_join = -1;
  // The joins set aside while another is built (their rules, or -1), in
  // the builder level's storage.
  std::string* parked = nullptr;
  int32_t parked_joins[SL_JOIN_MOST_PARKED] = {-1, -1, -1, -1};
  int taken = 0;  // a failure to take the frame
  int failure = 0;
  // The running call's record, which a straight call's stack entry takes
  // (straight_call_step), and the call slots of such calls, whose values
  // alone their results hold until the list is given them (stopped).
  sl_function_s* running = nullptr;
  uint32_t straight_slots = 0;
  size_t stop_rule = 0;
  // The words a call reads and hands back, as run_user_call gives them.
  sl_op_control_s words;
  // The calls' results by call slot, room for as many as a form makes
  // here (room elsewhere would cost each step a load, and the run a test;
  // the part a join does not use is never touched).
  sp_result_s results[sl_bound_form_s::MAX_USER_CALLS];
  int64_t integers[JOIN_MOST_RULES];  // the int steps' values, by rule

  int refuse(size_t rule) {
    stop_rule = rule;
    return -1;
  }
  int fail(int code_) {
    failure = code_;
    return -1;
  }
  // The frame taken now, for a call that reads or is given its pool.
  bool take_frame() {
    if (frame->pool != nullptr) return true;
    if ((taken = sl_machine::deferred_frame::of(frame)->take()) < 0) return false;
    words.local_pool = frame->pool;
    return true;
  }
  // A string variable's text (a frame's local, held or in its pool, or a
  // global) as the join reads it, up to its first NUL: false when it holds
  // no text. A local a frame not taken yet does not hold takes it.
  [[gnu::always_inline]] bool read_variable(bool global, int32_t index, std::string_view* out) {
    if (!global && frame->pool == nullptr) {
      if (sl_machine::deferred_frame::of(frame)->text_of(index, out)) return true;
      if (!take_frame()) return false;
    }
    variable_pool* const from = global ? globals : frame->pool;
    const vp_entry_s* const entry = from->get_record(index);
    if (entry == nullptr || entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING)) return false;
    return sl_bound_elements::read_string(from, entry, out);
  }
  // An element of a one-axis string array by its int subscript, where it
  // lies, up to its first NUL (as read_text reads it): false for anything
  // the pool's own path is to take (an element past the end, another
  // type). A local's takes the frame.
  bool read_element(bool global, int32_t index, const sl_register_operand_s& subscript, std::string_view* out) {
    if (!global && !take_frame()) return false;
    variable_pool* const from = global ? globals : frame->pool;
    vp_entry_s* const array = from->get_record(index);
    int64_t position = 0;
    if (array == nullptr || array->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
        !read_given_integer(subscript, registers, globals, integers, &position) || position < 0 ||
        position > 0x7FFFFFFF || !sl_bound_elements::read_text(from, array, position, out))
      return false;
    return true;
  }
  // An element of a string array of one to three axes (value 13, or 14 a
  // global's) where it lies, its subscripts read now and its keys looked up
  // as the subscript fetch looks them up, up to its first NUL: false for
  // what the pool's own path is to take (a key not there, an element
  // outside the array as it is, another type). (placed_text reads it up
  // to its first NUL.)
  bool read_placed(bool global, int32_t index, const sl_register_operand_s& pointer, std::string_view* out,
                   vp_subscript_s* where = nullptr) {
    vp_subscript_s own{};
    vp_subscript_s& subscript = where != nullptr ? *where : own;
    variable_pool* from = nullptr;
    return placed_array(global, index, static_cast<uint32_t>(VP_TYPE_STRING), &from) &&
           placed_subscript(from, index, pointer, true, &subscript) &&
           sl_bound_elements::placed_text(from, from->get_record(index), subscript, out);
  }
  // An element of an int, dword or qword array by its pointer to its axes,
  // its value as the pool reads it.
  bool read_placed_integer(bool global, int32_t index, uint32_t native, const sl_register_operand_s& pointer,
                           int64_t* out) {
    vp_subscript_s subscript{};
    variable_pool* from = nullptr;
    if (!placed_array(global, index, native, &from) || !placed_subscript(from, index, pointer, true, &subscript))
      return false;
    // (An int array's element of one axis where it lies, as a site reads it.)
    if (subscript.count == 1 && sl_bound_elements::read_int(from, from->get_record(index), subscript.index[0], out))
      return true;
    return from->get_value(index, &subscript, out) >= 0;
  }
  // An element of a float array by its pointer to its axes, inside the
  // array as it is (else the list's, whose read may grow it), its value as
  // the pool reads it.
  bool read_placed_real(bool global, int32_t index, const sl_register_operand_s& pointer, double* out) {
    vp_subscript_s subscript{};
    variable_pool* from = nullptr;
    if (!placed_array(global, index, static_cast<uint32_t>(VP_TYPE_FLOAT), &from) ||
        !placed_subscript(from, index, pointer, true, &subscript) ||
        !inside_array(from->get_record(index), subscript))
      return false;
    return from->get_value(index, &subscript, out) >= 0;
  }
  // The pool that holds such an element's array: false when the array is
  // not of its type.
  bool placed_array(bool global, int32_t index, uint32_t native, variable_pool** pool) {
    if (!global && !take_frame()) return false;
    variable_pool* const from = global ? globals : frame->pool;
    const vp_entry_s* const array = from->get_record(index);
    if (array == nullptr || array->native_type != native) return false;
    *pool = from;
    return true;
  }
  // The subscript of such an element (of from's variable index): its ints
  // read now, its keys found as the subscript fetch finds them, for a read,
  // or made, for a store's target. False when one is refused or, for a
  // read, missing.
  bool placed_subscript(variable_pool* from, int32_t index, const sl_register_operand_s& pointer, bool read,
                        vp_subscript_s* out) {
    const sl_register_operand_s* const axes = steps + at.argument_count + pointer.slot;
    vp_subscript_s& subscript = *out;
    subscript = vp_subscript_s{};
    subscript.count = static_cast<int32_t>(pointer.value & 3);
    subscript.reserved = read ? SL_ACCESS_READ : 0;
    for (int k = 0; k < subscript.count; ++k) {
      if (((pointer.value >> (2 + k)) & 1) == 0) {
        int64_t position = 0;
        if (!read_given_integer(axes[k], registers, globals, integers, &position) || position < 0 ||
            position > 0x7FFFFFFF)
          return false;
        subscript.index[k] = static_cast<int32_t>(position);
        continue;
      }
      // (A key a query found on the way here: its position, as the
      // look-up below would find it, the array and the key unchanged since.)
      if (const int64_t held = pointer.value >> PLACED_FOUND;
          held != 0 && ((pointer.value >> PLACED_FOUND_AXIS) & 3) == k && registers[held - 1] >= 0) {
        subscript.index[k] = static_cast<int32_t>(registers[held - 1]);
        continue;
      }
      std::string_view key;
      if (axes[k].immediate) {
        const std::string& literal = code.texts[size_t(axes[k].value)];
        key = std::string_view(literal.data(), strnlen(literal.data(), literal.size()));
      } else if (axes[k].value == 5) {
        // (A string function's text, up to its first NUL, as the fetch
        // reads the call's result.)
        key = call_text(axes[k].slot);
      } else if (!read_variable(axes[k].value != 0, axes[k].slot, &key)) {
        return false;
      }
      // A plain key a read finds is found where its text lies, as a KEY
      // finds it: the look-up tries the record found last first, so a key
      // a query just found costs no search again.
      if (read && sl_machine::plain_key(key)) {
        if (const int position = from->array_key_text_position(index, k, key.data(), key.size()); position >= 0) {
          subscript.index[k] = position;
          continue;
        }
      }
      char copied[VP_KEY_SIZE + 1];
      const int length = script_operand::copy_key(key.empty() ? "" : key.data(), static_cast<int>(key.size()), copied);
      if (script_operand::key_subscript(object, from, index, k, copied, length, read, &subscript) < 0) return false;
    }
    return (subscript.reserved & SL_ACCESS_KEY_MISSING) == 0;
  }
  // An element given to a built-in, as the call rule fetches an element
  // argument: the array variable with its subscripts, its value read where
  // it lies (a string's up to its first NUL, given there when a NUL ends
  // it and the built-in only reads its texts, else copied into the working
  // pool; an int array's int). False for what the list is to take
  // (an element outside the array as it is, a key not there, another type)
  // or, with failure set, a text the memory cannot hold.
  [[gnu::noinline]] bool element_argument(const sl_bound_operand_s& argument, const sl_register_operand_s& given,
                                          bool in_place, sp_parameter_s* slot) {
    const bool global = argument.source == SL_BOUND_GLOBAL;
    variable_pool* const from = global ? globals : frame->pool;
    vp_entry_s* const array = from != nullptr ? from->get_record(argument.index) : nullptr;
    if (array == nullptr || array->native_type != argument.native) return false;
    slot->pool = from;
    slot->variable_index = argument.index;
    slot->kind = SP_KIND_VARIABLE | ((array->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY ? SP_KIND_ARRAY : 0);
    if ((argument.kind == SL_BOUND_FLOAT || argument.kind == SL_BOUND_INTEGER) &&
        (argument.more_subscripts != 0 || argument.subscript.kind != SL_BOUND_INTEGER)) {
      // A float, int, dword or qword array's element of more axes or by
      // keys, by its pointer to its axes, inside the array as it is (else
      // the list's, whose read may grow it), its value as the pool reads it.
      variable_pool* placed = nullptr;
      if (!placed_array(global, argument.index, argument.native, &placed) ||
          !placed_subscript(placed, argument.index, given, true, &slot->subscript) ||
          !inside_array(placed->get_record(argument.index), slot->subscript))
        return false;
      vp_subscript_s read = slot->subscript;
      const bool real = argument.kind == SL_BOUND_FLOAT;
      if ((real ? placed->get_value(argument.index, &read, &slot->float_value)
                : placed->get_value(argument.index, &read, &slot->integer_value)) < 0)
        return false;
      slot->type = real ? VP_BASE_FLOAT : VP_BASE_INTEGER;
      return true;
    }
    if (argument.kind == SL_BOUND_INTEGER || argument.kind == SL_BOUND_FLOAT) {
      // (A one-axis float array's element by an int likewise, its float.)
      const bool real = argument.kind == SL_BOUND_FLOAT;
      int64_t position = 0;
      if (!read_given_integer(given, registers, globals, integers, &position) || position < 0 ||
          position > 0x7FFFFFFF ||
          !(real ? sl_bound_elements::read_float(from, array, position, &slot->float_value)
                 : sl_bound_elements::read_int(from, array, position, &slot->integer_value)))
        return false;
      slot->subscript = vp_subscript_s{};
      slot->subscript.count = 1;
      slot->subscript.index[0] = static_cast<int32_t>(position);
      slot->subscript.reserved = SL_ACCESS_READ;
      slot->type = real ? VP_BASE_FLOAT : VP_BASE_INTEGER;
      return true;
    }
    std::string_view text;
    if (!read_placed(global, argument.index, given, &text, &slot->subscript)) return false;
    slot->type = VP_BASE_ASTRING;
    slot->string_length = static_cast<int>(text.size());
    if (in_place) {
      if (const char* const lying = sl_nul_ended_text(text)) {
        slot->direct_text = lying;
        return true;
      }
    }
    const int length = static_cast<int>(text.size());
    int offset = 0;
    if (working->put_string(length == 0 ? "" : text.data(), length == 0 ? 1 : length, &offset) < 0) {
      fail(sl_eval::WORKING_POOL_MEMORY);
      return false;
    }
    slot->direct_text = nullptr;
    slot->string_index = offset;
    return true;
  }
  // The text a call handed back and the join has not read yet, copied
  // beside the builder before anything else runs that could overwrite it
  // (a user call, or the list given the join): false when memory cannot
  // hold it.
  bool keep_handed() {
    if (handed_text == nullptr) [[likely]]
      return true;
    try {
      handed[handed_slot].assign(handed_text, size_t(sl_literal_length(handed_text, handed_read)));
    } catch (const std::bad_alloc&) {
      return false;
    }
    *handed_to |= uint32_t(1) << handed_slot;
    handed_text = nullptr;
    return true;
  }
  // keep_handed for a global's text, before code that may change it.
  [[gnu::always_inline]] bool keep_handed_global() { return !handed_global || keep_handed(); }
  // A call's text, up to its first NUL: as its code handed it back, or
  // where the working pool holds it.
  std::string_view call_text(int slot) {
    if (((handed_slots >> slot) & 1) != 0) {
      if (handed_text != nullptr && slot == handed_slot)
        return handed_read >= 0 ? std::string_view(handed_text, size_t(handed_read)) : std::string_view(handed_text);
      return std::string_view(handed[slot].c_str());
    }
    const char* const in_pool = working->get_string_pointer(results[slot].string_result_index);
    return in_pool != nullptr ? std::string_view(in_pool) : std::string_view();
  }
  // A call's text given to a user call (up to its first NUL, as the
  // parameter's binding reads it): a built-in's (value 8) where the working
  // pool holds it, a string function's (value 5) where its call left it.
  [[gnu::noinline]] std::string_view given_text(const sl_register_operand_s& given) {
    if (given.value == 5 && ((handed_slots >> given.slot) & 1) != 0) return std::string_view(handed[given.slot].c_str());
    const char* const in_pool = working->get_string_pointer(results[given.slot].string_result_index);
    return in_pool != nullptr ? std::string_view(in_pool) : std::string_view("");
  }

  [[gnu::noinline]] int builtin_step(int k, bool in_place);
  // A GetStringSegment cut by the join itself: the next step, or NOT_CUT.
  static constexpr int NOT_CUT = -2;
  // A void function's call, the statement's last rule, returned with no
  // value: the statement's value is 0 and nothing is left for the list.
  static constexpr int VOID_DONE = -3;
  [[gnu::noinline]] int segment_step(int k);
  // (With a call's text among its arguments, step value 7, its own value
  // on its rule's step: such a text is bound of the int kind.)
  [[gnu::noinline]] int builtin_step_given(int k, bool in_place);
  template <bool given_texts>
  [[gnu::always_inline]] inline int builtin_step_of(int k, bool in_place);
  [[gnu::noinline]] bool read_given_real(const sl_bound_operand_s& argument, const sl_register_operand_s& given,
                                         double* out);
  [[gnu::noinline]] int integer_step(int k);
  [[gnu::noinline]] int compare_step(int k);
  [[gnu::noinline]] bool compared_side(const sl_register_operand_s* side, std::string_view* out);
  [[gnu::noinline, gnu::hot]] int user_call_step(int k);
  [[gnu::noinline]] int straight_call_step(int k, const sl_register_instruction_s& made_call,
                                           const sl_register_function_s& direct, const vp_entry_s& function,
                                           const int64_t* ints);
  void straight_results();
  [[gnu::noinline, gnu::cold]] int call_by_record(int k, sl_function_s* callee, const int64_t* ints,
                                                  const sl_text_argument_s* texts, const int32_t* positions,
                                                  const vp_subscript_s* placed_at, uint64_t placed_arguments);
  [[gnu::noinline]] int32_t finish_into_register(uint64_t* marks, int64_t* test, int* previous,
                                              sl_statement_value_s* value, int entry, sl_function_s* call,
                                              int* result);
  [[gnu::noinline]] int32_t stopped(uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                    int entry, sl_function_s* call, int* result);
  // A text the process's memory cannot hold: before any call the executor
  // runs the statement from its start (and reports the working pool's
  // memory error if it cannot make the text either); after one, the calls
  // made are not made again and the error is the statement's.
  [[gnu::noinline]] int32_t out_of_memory(uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                          int entry, sl_function_s* call, int* result) {
    if (calls_made > 0) fail(sl_eval::WORKING_POOL_MEMORY);
    return stopped(marks, test, previous, value, entry, call, result);
  }
  [[gnu::noinline]] int32_t finish_value(uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                         int entry, sl_function_s* call, int* result);
  [[gnu::noinline]] int32_t void_call_end(uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                          int entry, sl_function_s* call, int* result);
  [[gnu::noinline]] int32_t finish(uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                   int entry, sl_function_s* call, bool* handed_back, int* result);
  [[gnu::noinline]] int32_t finish_into_element(uint64_t* marks, int64_t* test, int* previous,
                                                sl_statement_value_s* value, int entry, sl_function_s* call,
                                                int* result);
  // (In line: most joins over calls end in it.)
  [[gnu::always_inline]] inline int32_t stored_join_end(uint64_t* marks, int64_t* test, sl_statement_value_s* value,
                                                        sl_function_s* call, int stored);
  // The joined text put into the working pool as the statement's value, as
  // a join's value is put there; false, *result set, when memory refuses.
  bool joined_text_value(sl_statement_value_s* value, int* result) {
    int offset = 0;
    if (working->put_string(made.c_str(), made.empty() ? 1 : static_cast<int>(made.size()), &offset) < 0) {
      *result = sl_machine::failed_at(object, at.statement, sl_eval::WORKING_POOL_MEMORY);
      return false;
    }
    value->type = VP_BASE_ASTRING;
    value->string_position = offset;
    value->string_length = static_cast<int32_t>(made.size());
    value->truth = offset != 0;
    return true;
  }
};

// A built-in's call whose text a call is given or a join reads (value 8,
// or 9 when it only reads its texts), made as the call rule makes it: its
// arguments read, texts it only reads given each where it lies when a NUL
// ends it there, as a call site gives it, any other copied into the working
// pool; its result kept by its call slot.
// A built-in's float argument as the call rule reads it: a literal's bits,
// the arithmetic's value worked out before the join in its rule's
// register, or a float variable (a local of the frame, or value 1 a
// global) holding a float or nothing yet; false for any other, the list's.
bool sl_bound::join_run::read_given_real(const sl_bound_operand_s& argument, const sl_register_operand_s& given,
                                         double* out) {
  if (given.immediate || argument.source == SL_BOUND_RESULT) {
    const int64_t bits = given.immediate ? given.value : registers[given.slot];
    std::memcpy(out, &bits, sizeof *out);
    return true;
  }
  variable_pool* const pool = given.value == 1 ? globals : frame->pool;
  const vp_entry_s* const found = pool != nullptr ? pool->get_record(given.slot) : nullptr;
  const uint32_t storage = found != nullptr ? found->class_word & VP_CLASS_MASK : 0;
  if (found == nullptr || found->native_type != static_cast<uint32_t>(VP_TYPE_FLOAT) ||
      (storage != VP_CLASS_FLOAT && storage != 0))
    return false;
  *out = storage == 0 ? 0.0 : found->value.real;
  return true;
}

template <bool given_texts>
int sl_bound::join_run::builtin_step_of(int k, bool in_place) {
  if (!keep_handed_global()) [[unlikely]]
    return fail(sl_eval::WORKING_POOL_MEMORY);
  const sl_register_operand_s& operand = steps[k];
  const int64_t kind = given_texts ? steps[k + 1].value : operand.value;
  const sl_bound_rule_s& call_rule = form.rules[size_t(operand.slot)];
  const sl_bound_operand_s* const bound = form.arguments.data() + call_rule.first_argument;
  const sl_register_operand_s* const given = steps + k + 2;
  const int count = call_rule.argument_count;
  if (!given_texts && in_place && kind != 17 && call_rule.code == sl_machine::GET_STRING_SEGMENT)
    if (const int next = segment_step(k); next != NOT_CUT) return next;
  // (A call's text handed back stays where it lies: such a built-in runs
  // no script code.)
  if (!take_frame()) [[unlikely]]
    return refuse(size_t(operand.slot));
  // (The record is made ready before the arguments are read: making it
  // ready reads nothing they could change.)
  sl_function_s record;
  ready_user_call(&record, count, words);
  // A text given to the built-in: where it lies to one that only reads it
  // (it runs no script code), else copied into the working pool; false when
  // the pool cannot take it.
  const auto give_text = [&](sp_parameter_s& slot, const char* text, int length) {
    slot.type = VP_BASE_ASTRING;
    slot.string_length = length;
    if (in_place) {
      slot.direct_text = text;
      return true;
    }
    int offset = 0;
    if (working->put_string(length == 0 ? "" : text, length == 0 ? 1 : length, &offset) < 0) return false;
    slot.direct_text = nullptr;
    slot.string_index = offset;
    return true;
  };
  bool joined_argument = false;
  for (int a = 0; a < count; ++a) {
    const sl_bound_operand_s& argument = bound[a];
    sp_parameter_s& slot = record.call.parameter[a];
    if (argument.subscripted) [[unlikely]] {
      if (!element_argument(argument, given[a], in_place, &slot)) return refuse(size_t(operand.slot));
      continue;
    }
    if (argument.source == SL_BOUND_GLOBAL || argument.source == SL_BOUND_LOCAL) {
      slot.pool = argument.source == SL_BOUND_GLOBAL ? globals : frame->pool;
      slot.variable_index = argument.index;
      slot.kind = SP_KIND_VARIABLE;
      if (argument.kind == SL_BOUND_ARRAY) [[unlikely]] {
        // (A whole array: its guard alone, the built-in reads it itself.)
        if (!whole_array_holds(slot.pool->get_record(argument.index), argument.native))
          return refuse(size_t(operand.slot));
        slot.type = VP_BASE_CLUSTER;
        slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
        continue;
      }
    }
    if (argument.kind == SL_BOUND_FLOAT && argument.source != SL_BOUND_CALL_RESULT) [[unlikely]] {
      if (!read_given_real(argument, given[a], &slot.float_value)) return refuse(size_t(operand.slot));
      slot.type = VP_BASE_FLOAT;
      continue;
    }
    // (A call's text given, value 8 or 5, is bound of the int kind too.)
    if (argument.kind == SL_BOUND_INTEGER &&
        (!given_texts || argument.source != SL_BOUND_CALL_RESULT || given[a].value == 1)) {
      if (!read_given_integer(given[a], registers, globals, integers, &slot.integer_value))
        return refuse(size_t(operand.slot));
      slot.type = VP_BASE_INTEGER;
      continue;
    }
    if (given_texts && argument.source == SL_BOUND_RESULT) [[unlikely]] {
      // (The join just made, from the builder, up to its first NUL as the
      // parameter's binding reads it: where it lies to a built-in that
      // only reads it, which runs no script code, else copied into the
      // working pool.)
      joined_argument = true;
      if (!give_text(slot, made.c_str(), static_cast<int>(strnlen(made.data(), made.size()))))
        return fail(sl_eval::WORKING_POOL_MEMORY);
      continue;
    }
    if (given_texts && argument.source == SL_BOUND_CALL_RESULT) [[unlikely]] {
      // (A float function's value, value 18, as its call left it.)
      if (given[a].value == 18) {
        slot.type = VP_BASE_FLOAT;
        slot.float_value = results[given[a].slot].float_result;
        continue;
      }
      // (Another built-in's text, where the working pool holds it; a
      // string function's, value 5, handed back beside the builder, given
      // where it lies to a built-in that only reads it, else copied into
      // the working pool.)
      if (given[a].value == 5 && ((handed_slots >> given[a].slot) & 1) != 0) {
        // (Where it lies, beside the builder or in the code that handed it
        // back: such a built-in runs no script code.)
        const std::string_view kept = call_text(given[a].slot);
        if (!give_text(slot, kept.data(), static_cast<int>(kept.size()))) return fail(sl_eval::WORKING_POOL_MEMORY);
        continue;
      }
      const sp_result_s& made_text = results[given[a].slot];
      slot.type = VP_BASE_ASTRING;
      slot.direct_text = nullptr;
      slot.string_index = made_text.string_result_index;
      slot.string_length = made_text.string_result_length;
      continue;
    }
    std::string_view text;
    if (argument.source == SL_BOUND_LITERAL) {
      // (A literal, up to its first NUL, as its fetch reads it.)
      const std::string& literal = form.texts[size_t(argument.index)];
      text = std::string_view(literal.data(), strnlen(literal.data(), literal.size()));
    } else if (!read_variable(argument.source == SL_BOUND_GLOBAL, argument.index, &text)) {
      return refuse(size_t(operand.slot));
    }
    slot.type = VP_BASE_ASTRING;
    slot.string_length = static_cast<int>(text.size());
    if (in_place) {
      if (const char* const lying = sl_nul_ended_text(text)) {
        slot.direct_text = lying;
        continue;
      }
    }
    const int length = static_cast<int>(text.size());
    int offset = 0;
    if (working->put_string(length == 0 ? "" : text.data(), length == 0 ? 1 : length, &offset) < 0)
      return fail(sl_eval::WORKING_POOL_MEMORY);
    slot.direct_text = nullptr;
    slot.string_index = offset;
  }
  ++calls_made;
  const script::builtin_handler handler = join_step_handler(object, call_rule.code);
  const int called = handler != nullptr
                         ? script_evaluate::guarded_dispatch(object, call_rule.code, handler, &record.call)
                         : script_evaluate::guarded_dispatch(object, call_rule.code, &record.call);
  if (called < 0) [[unlikely]]
    return fail(called);
  // (The join it was given is spent: the next join starts afresh.)
  if (given_texts && joined_argument) [[unlikely]]
    made.clear(), n = 0, last_join = -1;
  const int slot = call_rule.call_slot;
  results[slot] = record.call.result;
  term = slot;
  // Another type, or a variable it changed, is the list's from the rule
  // after the call. (Value 17: an int, kept by its rule for the int steps.)
  if (record.call.result.result_type != VP_BASE_ASTRING || record.call.result.variables_changed ||
      record.call.result.handle_not_owned) [[unlikely]] {
    if (kind != 17 || record.call.result.result_type != VP_BASE_INTEGER ||
        record.call.result.variables_changed || record.call.result.handle_not_owned)
      return refuse(size_t(operand.slot) + 1);
    integers[operand.slot] = record.call.result.integer_result;
  } else if (kind == 17) [[unlikely]] {
    return refuse(size_t(operand.slot) + 1);
  }
  return k + count;
}

// GetStringSegment of a text literal or string variable from int positions
// (the join's commonest built-in: "out += GetStringSegment(s, i, 1);"), cut
// as the built-in's usual call cuts it and put into the working pool as it
// puts its text there, the call's result as it leaves it, with its start
// and no call; NOT_CUT, nothing done, for any other call, which the step
// makes.
int sl_bound::join_run::segment_step(int k) {
  const sl_register_operand_s& operand = steps[k];
  const sl_bound_rule_s& call_rule = form.rules[size_t(operand.slot)];
  const sl_bound_operand_s* const bound = form.arguments.data() + call_rule.first_argument;
  const sl_register_operand_s* const given = steps + k + 2;
  const int count = call_rule.argument_count;
  if (count < 2 || count > 3 || bound[0].kind != SL_BOUND_TEXT || bound[0].subscripted ||
      (bound[0].source != SL_BOUND_LITERAL && bound[0].source != SL_BOUND_LOCAL && bound[0].source != SL_BOUND_GLOBAL))
    return NOT_CUT;
  // (A frame not taken yet stays so unless a text it holds lies in the
  // working pool, which the cut is put into: the cut reads no local the
  // frame does not hold, and a take-over takes it.)
  if (frame->pool == nullptr && sl_machine::deferred_frame::of(frame)->texts_may_move(nullptr) && !take_frame())
      [[unlikely]]
    return NOT_CUT;
  // The position and count as the usual call takes them: ints that fit 32
  // bits (their low word).
  // (An int element given is read as the step reads it: its operand is
  // the element's subscript.)
  int numbers[2] = {0, -1};
  for (int a = 1; a < count; ++a) {
    int64_t value = 0;
    if (bound[a].kind != SL_BOUND_INTEGER) return NOT_CUT;
    if (bound[a].subscripted) {
      sp_parameter_s element{};
      if (!element_argument(bound[a], given[a], false, &element)) return NOT_CUT;
      value = element.integer_value;
    } else if (!read_given_integer(given[a], registers, globals, integers, &value)) {
      return NOT_CUT;
    }
    if (static_cast<uint64_t>((value >> 32) + 1) > 1) return NOT_CUT;
    numbers[a - 1] = static_cast<int>(static_cast<uint32_t>(value));
  }
  // (Each read up to its first NUL, as the step reads it; a variable's
  // text where it lies.)
  std::string_view text;
  if (bound[0].source == SL_BOUND_LITERAL) {
    const std::string& literal = form.texts[size_t(bound[0].index)];
    text = std::string_view(literal.data(), strnlen(literal.data(), literal.size()));
  } else if (!read_variable(bound[0].source == SL_BOUND_GLOBAL, bound[0].index, &text) ||
             sl_nul_ended_text(text) == nullptr) {
    return NOT_CUT;
  }
  size_t start = 0, length = 0;
  int cut_error = 0;
  if (!sl_segment_of(text, true, numbers[0], numbers[1], &start, &length) &&
      (cut_error = sl_segment_past_end(text, true, numbers[0], &start, &length)) == 0)
    return NOT_CUT;
  int offset = 0;
  if (working->put_string(text.empty() ? "" : text.data() + start, static_cast<int>(length), &offset) < 0)
    return NOT_CUT;
  ++calls_made;
  script_evaluate::start_builtin(object, call_rule.code);
  if (cut_error != 0) [[unlikely]]
    object.set_last_error(cut_error);
  // (Made ready in its slot as the step's record makes its result, for the
  // result's context: no record is needed for a call not made.)
  const int slot = call_rule.call_slot;
  sp_result_s& made = results[slot];
  script_evaluate::prepare_result_block(&words, &made);
  made.result_type = VP_BASE_ASTRING;
  made.string_result_index = offset;
  made.string_result_length = static_cast<int>(length);
  term = slot;
  return k + count;
}

int sl_bound::join_run::builtin_step(int k, bool in_place) { return builtin_step_of<false>(k, in_place); }
int sl_bound::join_run::builtin_step_given(int k, bool in_place) { return builtin_step_of<true>(k, in_place); }

// Int arithmetic as the general runner works it out (a divisor of 0 is the
// list's error, or the executor's before any call).
int sl_bound::join_run::integer_step(int k) {
  const sl_register_operand_s& rule = steps[k + 1];
  const sl_bound_rule_s& worked = form.rules[size_t(rule.slot)];
  // (The common step in line: the arithmetic or a comparison of two ints
  // of the registers, literals or the steps before, which cannot fail.)
  const sl_register_operand_s* const given = steps + k + 2;
  // (An element among its operands, read now where it lies by its pointer
  // to its axes: one not there, a key not found among them, is the list's
  // from the rule.)
  if (worked.right.subscripted || (worked.has_left && worked.left.subscripted)) [[unlikely]] {
    int64_t sides[2] = {0, 0};
    const sl_bound_operand_s* const bound[2] = {&worked.right, &worked.left};
    for (int side = 0; side < (worked.has_left ? 2 : 1); ++side) {
      const sl_bound_operand_s& operand = *bound[side];
      if (!(operand.subscripted
                ? read_placed_integer(operand.source == SL_BOUND_GLOBAL, operand.index, operand.native, given[side],
                                      &sides[side])
                : read_given_integer(given[side], registers, globals, integers, &sides[side])))
        return refuse(size_t(rule.slot));
    }
    int64_t made = 0;
    int error = 0;
    if (worked.op == sl_op::NOT)
      made = sides[0] == 0;
    else if (worked.op == sl_op::COMPLEMENT)
      made = ~sides[0];
    else if (!script_evaluate::integer_operation(worked.op, sides[1], sides[0], worked.logical_shift, &made, &error) ||
             error < 0)
      return refuse(size_t(rule.slot));
    integers[rule.slot] = made;
    term = -1;
    return k + 2;
  }
  auto plain = [this](const sl_register_operand_s& operand, int64_t* out) {
    if (operand.immediate) {
      *out = operand.value;
      return true;
    }
    if (operand.value == 0 || operand.value == 1) {
      *out = operand.value == 0 ? registers[operand.slot] : integers[operand.slot];
      return true;
    }
    return false;
  };
  int64_t left = 0, right = 0;
  if (worked.has_left && plain(given[0], &right) && plain(given[1], &left)) {
    const uint64_t ul = static_cast<uint64_t>(left), ur = static_cast<uint64_t>(right);
    int64_t made = 0;
    bool done = true;
    switch (worked.op) {
      case sl_op::ADD: made = static_cast<int64_t>(ul + ur); break;
      case sl_op::SUB: made = static_cast<int64_t>(ul - ur); break;
      case sl_op::MUL: made = static_cast<int64_t>(ul * ur); break;
      case sl_op::GT: made = left > right; break;
      case sl_op::LT: made = left < right; break;
      case sl_op::GE: made = left >= right; break;
      case sl_op::LE: made = left <= right; break;
      case sl_op::EQ: made = left == right; break;
      case sl_op::NE: made = left != right; break;
      case sl_op::AND: made = left != 0 && right != 0; break;
      case sl_op::OR: made = left != 0 || right != 0; break;
      default: done = false; break;
    }
    if (done) {
      integers[rule.slot] = made;
      term = -1;
      return k + 2;
    }
  }
  if (!work_out_integer(worked, rule.slot, given, registers, globals, integers))
    return refuse(size_t(rule.slot));
  term = -1;
  return k + 2;
}

// A side of a comparison that compare_step does not read in line, as the
// bound forms' runner reads it: a string variable or an element up to its
// first NUL, or the join just made up to its first NUL (which is spent:
// the next join starts afresh); false for what the list is to take.
bool sl_bound::join_run::compared_side(const sl_register_operand_s* side, std::string_view* out) {
  const sl_register_operand_s& operand = side[0];
  switch (operand.value) {
    case 0:
    case 1: return read_variable(operand.value != 0, operand.slot, out);
    case 7: *out = std::string_view(made.data(), strnlen(made.data(), made.size())); return true;
    case 16: {
      const std::string& set_aside = parked[operand.slot];
      *out = std::string_view(set_aside.data(), strnlen(set_aside.data(), set_aside.size()));
      return true;
    }
    case 13:
    case 14: return read_placed(operand.value == 14, operand.slot, side[1], out);
    default: return read_element(operand.value == 11, operand.slot, side[1], out);
  }
}

// Two texts compared (value 12) as the bound forms' runner compares them,
// its value kept by its rule for the int steps after it.
int sl_bound::join_run::compare_step(int k) {
  const int32_t rule = steps[k + 1].slot;
  // (The sides most compares have, a literal and a call's text, read in
  // line; the others by compared_side.)
  const auto side = [this](const sl_register_operand_s* given, std::string_view* out) {
    if (given->immediate) {
      *out = code.texts[size_t(given->value)];
      return true;
    }
    if (given->value == 5) {
      *out = call_text(given->slot);
      return true;
    }
    return compared_side(given, out);
  };
  std::string_view left, right;
  if (!side(steps + k + 2, &left) || !side(steps + k + 4, &right)) [[unlikely]]
    return refuse(size_t(rule));
  integers[rule] = sl_bound_integer::text_comparison(form.rules[size_t(rule)].op, left, right);
  // (A join compared is spent. A literal's value is its index in the
  // texts, whatever it is: only a side that is not a literal names a join.)
  const auto names = [](const sl_register_operand_s& side, int64_t kind) {
    return !side.immediate && side.value == kind;
  };
  if (names(steps[k + 2], 7) || names(steps[k + 4], 7)) made.clear(), n = 0, last_join = -1;
  if (names(steps[k + 2], 16) || names(steps[k + 4], 16)) [[unlikely]] {
    for (const sl_register_operand_s* side : {steps + k + 2, steps + k + 4})
      if (!side->immediate && side->value == 16) parked_joins[side->slot] = -1, sl_trim_kept_text(parked[side->slot]);
  }
  term = -1;
  return k + 4;
}

// A call whose callee's code is not entered (it has none, or what its entry
// asks is not open): its record made as the call rule makes it from the
// arguments user_call_step read, and the executor's call. (Apart, out of
// the step's way: nearly every call enters its callee's code.)
int sl_bound::join_run::call_by_record(int k, sl_function_s* callee, const int64_t* ints,
                                       const sl_text_argument_s* texts, const int32_t* positions,
                                       const vp_subscript_s* placed_at, uint64_t placed_arguments) {
  const sl_register_instruction_s& made_call = code.join_calls[size_t(steps[k].slot)];
  const sl_bound_rule_s& call_rule = form.rules[size_t(made_call.site)];
  const sl_bound_operand_s* const bound = form.arguments.data() + call_rule.first_argument;
  const sl_register_operand_s* const given = steps + k + 2;
  const int count = made_call.argument_count;
  ready_user_call(callee, count, words);
  sl_want_literal(callee);
  for (int a = 0; a < count; ++a) {
    const sl_bound_operand_s& argument = bound[a];
    sp_parameter_s& slot = callee->call.parameter[a];
    const bool real = a < 32 && ((made_call.real_arguments >> a) & 1) != 0;
    if (real ||
        (argument.kind == SL_BOUND_INTEGER && (argument.source != SL_BOUND_CALL_RESULT || given[a].value == 1))) {
      if (real) {
        slot.type = VP_BASE_FLOAT;
        std::memcpy(&slot.float_value, &ints[a], sizeof slot.float_value);
      } else {
        slot.type = VP_BASE_INTEGER;
        slot.integer_value = ints[a];
      }
      // (An element's value read before the join names no variable.)
      if (!argument.subscripted &&
          ((argument.source == SL_BOUND_LOCAL && frame->pool != nullptr) || argument.source == SL_BOUND_GLOBAL)) {
        slot.pool = argument.source == SL_BOUND_GLOBAL ? globals : frame->pool;
        slot.variable_index = argument.index;
        slot.kind = SP_KIND_VARIABLE;
      }
      continue;
    }
    slot.type = VP_BASE_ASTRING;
    slot.direct_text = texts[a].at;
    slot.string_length = texts[a].length;
    if (argument.source == SL_BOUND_CALL_RESULT &&
        (given[a].value != 5 || ((handed_slots >> given[a].slot) & 1) == 0)) {
      // (A built-in's text, by its place in the working pool, which
      // the callee may move; a string function's handed back beside the
      // builder is given where it lies: no join of this level touches it
      // until the call returns.)
      slot.direct_text = nullptr;
      slot.string_index = results[given[a].slot].string_result_index;
      slot.string_length = results[given[a].slot].string_result_length;
    }
    if (argument.source == SL_BOUND_GLOBAL || (argument.source == SL_BOUND_LOCAL && frame->pool != nullptr)) {
      slot.pool = argument.source == SL_BOUND_GLOBAL ? globals : frame->pool;
      slot.variable_index = argument.index;
      slot.kind = SP_KIND_VARIABLE;
      if (argument.subscripted) {
        // (As the call rule passes an element: the array by its subscript.)
        slot.kind |= SP_KIND_ARRAY;
        if (((placed_arguments >> a) & 1) != 0) {
          slot.subscript = placed_at[a];
        } else {
          slot.subscript.count = 1;
          slot.subscript.reserved = SL_ACCESS_READ;
          slot.subscript.index[0] = positions[a];
        }
      }
    }
  }
  return script_evaluate::call_user_function(object, &words, made_call.function, callee);
}

namespace {

// How a join's call enters the code its instruction keeps (direct), found
// with that code and kept in the instruction's lean_shape, which a join's
// call has no other use for: JOIN_CALL_STRAIGHT, an int function of ints
// whose code keeps no frame, called straight (straight_call_step);
// JOIN_CALL_DEFERRED, a quiet callee whose text the join takes, its
// record's name, result block and call stack entry made only when a
// hand-over or an error needs them (sl_machine::DEFERRED_RECORD), most
// often never.
constexpr uint8_t JOIN_CALL_STRAIGHT = 1, JOIN_CALL_DEFERRED = 2;

// The record and call stack entry a quiet callee's deferred record left
// unmade, made as its entry would have made them: the entry pushed only
// for a call that failed, as it stays for any call that fails.
[[gnu::cold, gnu::noinline]] void make_deferred_record_of(script& object, sl_function_s* callee,
                                                          const vp_entry_s& function, bool failed) {
  if (sl_machine::make_deferred_record(callee, function) && failed) object.stack_push(callee, callee->name);
}

[[gnu::cold, gnu::noinline]] uint8_t join_call_shape(const sl_register_function_s& code, const sl_register_instruction_s& made_call,
                        const sl_register_function_s* direct, const vp_entry_s* function, uint64_t text_arguments) {
  if (direct == nullptr || function == nullptr) return 0;
  uint8_t shape = 0;
  if (text_arguments == 0 && made_call.number_call == sl_register_instruction_s::NUMBER_INT && !direct->frame &&
      !direct->numbers && !direct->in_place && !direct->text_result && !direct->void_result &&
      direct->real_slots == 0 && direct->wide_parameters == 0 &&
      direct->return_type == static_cast<int32_t>(VP_TYPE_INT) && &code != direct &&
      function->native_type == static_cast<uint32_t>(VP_TYPE_INT))
    shape |= JOIN_CALL_STRAIGHT;
  if (direct->quiet && made_call.number_call == sl_register_instruction_s::NOT_NUMBER &&
      function->native_type != static_cast<uint32_t>(VP_TYPE_VOID))
    shape |= JOIN_CALL_DEFERRED;
  return shape;
}

}  // namespace

// A call, as the call rule makes it: its arguments read first (a guard
// that fails leaves it to the list), the callee's code entered straight
// when it can be (an int function's of a test that keeps no frame too, as
// run_user_call's lean way enters it), else through its record.
int sl_bound::join_run::user_call_step(int k) {
  const sl_register_operand_s& operand = steps[k];
  const sl_register_instruction_s& made_call = code.join_calls[size_t(operand.slot)];
  const sl_bound_rule_s& call_rule = form.rules[size_t(made_call.site)];
  const sl_bound_operand_s* const bound = form.arguments.data() + call_rule.first_argument;
  const sl_register_operand_s* const given = steps + k + 2;
  const int count = made_call.argument_count;
  int64_t ints[sl_machine::MOST_REGISTERS];
  sl_text_argument_s texts[sl_machine::MOST_REGISTERS];
  int32_t positions[sl_machine::MOST_REGISTERS];  // an element argument's subscript
  // (An element of two or three axes, or by a key: its whole subscript.)
  vp_subscript_s placed_at[sl_machine::MOST_REGISTERS];
  uint64_t placed_arguments = 0;
  uint64_t text_arguments = 0;
  bool joined_argument = false;
  if (!keep_handed()) [[unlikely]]
    return fail(sl_eval::WORKING_POOL_MEMORY);
  for (int a = 0; a < count; ++a) {
    const sl_bound_operand_s& argument = bound[a];
    // (A built-in's value given is its text; an int call's, value 1, the
    // int its rule keeps.)
    if (argument.kind == SL_BOUND_INTEGER && (argument.source != SL_BOUND_CALL_RESULT || given[a].value == 1)) {
      // (An element read now, by its pointer to its axes.)
      if (argument.subscripted && given[a].immediate) [[unlikely]] {
        if (!read_placed_integer(argument.source == SL_BOUND_GLOBAL, argument.index, argument.native, given[a],
                                 &ints[a]))
          return refuse(size_t(made_call.site));
        continue;
      }
      if (!read_given_integer(given[a], registers, globals, integers, &ints[a])) [[unlikely]]
        return refuse(size_t(made_call.site));
      continue;
    }
    // (A float by its bits, as the call rule reads it: the instruction's
    // real_arguments name each such argument.)
    if (argument.kind == SL_BOUND_FLOAT && argument.source != SL_BOUND_CALL_RESULT) [[unlikely]] {
      double real = 0.0;
      if (argument.subscripted ? !read_placed_real(argument.source == SL_BOUND_GLOBAL, argument.index, given[a], &real)
                               : (argument.source == SL_BOUND_LOCAL && !take_frame()) ||
                                     !read_given_real(argument, given[a], &real))
        return refuse(size_t(made_call.site));
      std::memcpy(&ints[a], &real, sizeof real);
      continue;
    }
    ints[a] = 0;
    text_arguments |= uint64_t(1) << a;
    std::string_view passed;
    const bool global = argument.source == SL_BOUND_GLOBAL;
    if (argument.subscripted && (argument.more_subscripts != 0 || argument.subscript.kind != SL_BOUND_INTEGER))
        [[unlikely]] {
      if (!read_placed(global, argument.index, given[a], &passed, &placed_at[a])) [[unlikely]]
        return refuse(size_t(made_call.site));
      placed_arguments |= uint64_t(1) << a;
    } else if (argument.subscripted) {
      // An element of a one-axis string array where it lies, by its int
      // subscript: anything the pool's own path is to take (an element
      // past the end, another type) is the list's.
      variable_pool* const from = global ? globals : frame->pool;
      vp_entry_s* const array = from != nullptr ? from->get_record(argument.index) : nullptr;
      int64_t position = 0;
      if (array == nullptr || array->native_type != argument.native ||
          !read_given_integer(given[a], registers, globals, integers, &position) || position < 0 ||
          position > 0x7FFFFFFF || !sl_bound_elements::read_text(from, array, position, &passed)) [[unlikely]]
        return refuse(size_t(made_call.site));
      positions[a] = static_cast<int32_t>(position);
    } else if (argument.source == SL_BOUND_LITERAL) {
      passed = form.texts[size_t(argument.index)];
    } else if (argument.source == SL_BOUND_CALL_RESULT) {
      // A built-in's text, where the working pool holds it (up to its
      // first NUL, as the parameter's binding reads it); a string
      // function's (value 5) where its call left it, beside the builder
      // when its code handed it back.
      passed = given_text(given[a]);
    } else if (argument.source == SL_BOUND_RESULT) {
      // The join made just before, from its builder (which no other
      // join of this level touches until the call returns).
      passed = made;
      joined_argument = true;
    } else if (!read_variable(global, argument.index, &passed)) [[unlikely]] {
      return refuse(size_t(made_call.site));
    }
    texts[a] = sl_text_argument_s{passed.data() != nullptr ? passed.data() : "",
                                  static_cast<int32_t>(passed.size()), global,
                                  argument.source != SL_BOUND_LITERAL || given[a].value == 0,
                                  argument.source == SL_BOUND_CALL_RESULT};
  }
  // (A frame taken by a read above: the texts read before it lie where
  // the caller holds them, which taking the frame does not move.)
  words.local_pool = frame->pool;
  sl_function_s callee;
  const vp_entry_s* const function = globals->get_record(made_call.function);
  // (Read before the call, whose code may move the globals' records.)
  const bool void_callee = function != nullptr && function->native_type == static_cast<uint32_t>(VP_TYPE_VOID);
  bool entered = false;
  int called = 0;
  // (The callee's code kept in the call's instruction, found again when
  // the program, the function or its code changes, as a USER_CALL keeps
  // its own.)
  const sl_register_function_s* direct = made_call.callee_code;
  if (!sl_machine::kept_code_holds(direct, object.execute.bound.get(), function)) [[unlikely]] {
    made_call.callee_code = direct =
        direct_code_of(object, count, text_arguments, function,
                       made_call.number_call == sl_register_instruction_s::NUMBER_INT, made_call.real_arguments,
                       true);
    made_call.lean_shape = join_call_shape(code, made_call, direct, function, text_arguments | placed_arguments);
  }
  const uint8_t shape = made_call.lean_shape;
  // (What the entry asks and what the machine asks of a record with its
  // debug bytes clear, as ready_direct_call leaves them, in one test.)
  if (direct != nullptr && lean_call_open(object, depth + 1, working->get_pool_size())) [[likely]] {
    // ("firsts[next_rand(8)]": without a record of its own, a hand-over in
    // it going on in the executor as such a call's does.)
    if ((shape & JOIN_CALL_STRAIGHT) != 0 && running != nullptr) [[likely]]
      return straight_call_step(k, made_call, *direct, *function, ints);
    if ((shape & JOIN_CALL_DEFERRED) != 0) {
      sl_machine::ready_deferred_call(&callee, *function, at.statement, words);
      // (Its block's type cleared, which a returned text leaves as it is.)
      callee.text_dropped = 0;
      callee.call.result.result_type = 0;
    } else {
      ready_direct_call(&callee, *function, at.statement, words);
      sl_want_literal(&callee);
    }
    // (Each int fitted into its int parameter as the entry fits it; the
    // record's way, should the code not be entered, fits it the same.)
    const uint64_t all = count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    // (A dword or qword parameter's fitted to its own type.)
    // (A float's bits are passed as they are.)
    for (uint64_t fitted =
             all & ~text_arguments & ~uint64_t(direct->wide_parameters) & ~uint64_t(made_call.real_arguments);
         fitted != 0; fitted &= fitted - 1)
      ints[__builtin_ctzll(fitted)] = sl_machine::fit_int(ints[__builtin_ctzll(fitted)]);
    if (direct->wide_parameters != 0) [[unlikely]]
      sl_machine::fit_wide_parameters(*direct, ints, [&](int p) { return ints[p]; });
    // (The running code, of the same program, holds the program.)
    entered = enter_code_in_line<false, true>(object, *direct, &callee, made_call.function, ints, texts, nullptr,
                                              &called);
    if (entered && called >= 0) script_evaluate::user_call_returned(object, &words, callee);
  }
  if (!entered) [[unlikely]]
    called = call_by_record(k, &callee, ints, texts, positions, placed_at, placed_arguments);
  const char* const literal = callee.literal_returned;
  // (Or a text parameter handed back where its argument lies.)
  const char* const given_back = callee.held_returned;
  ++calls_made;
  // (A deferred record the callee left unmade: made when it failed, as it
  // stays for any call that fails, with its call stack entry, or when it
  // handed no text back.)
  if ((callee.literal_wanted & sl_machine::DEFERRED_RECORD) != 0 &&
      (called < 0 || (literal == nullptr && given_back == nullptr))) [[unlikely]]
    make_deferred_record_of(object, &callee, *function, called < 0);
  if (called < 0) [[unlikely]]
    return fail(called);
  // A text parameter handed back where this call's argument lies (the
  // join's builder among the places), which the steps after it may
  // change: copied beside the builder at once.
  if (given_back != nullptr && callee.held_in_place == 0) {
    const int slot = call_rule.call_slot;
    try {
      handed[slot].assign(given_back, size_t(callee.literal_read));
    } catch (const std::bad_alloc&) {
      return fail(sl_eval::WORKING_POOL_MEMORY);
    }
    *handed_to |= uint32_t(1) << slot;
  }
  // The join it was given is spent, whatever the call's kind: the next join
  // starts afresh.
  if (joined_argument) made.clear(), n = 0, last_join = -1;
  // A void call alone in its statement ends the join here, its value 0
  // (as stopped would give it): its block is not copied for a list that
  // nothing hands it to. (A call the executor finished may hand debug
  // bytes back: the list's way then.)
  if (void_callee && callee.call.result.result_type == 0 && callee.debug_mode[0] == 0 &&
      callee.debug_mode[1] == 0 && callee.debug_flags == 0 &&
      (at.code & (FORM_JOIN_VALUE | FORM_JOIN_VALUE_ELEMENT | FORM_JOIN_VALUE_PLACED)) == FORM_JOIN_VALUE &&
      size_t(made_call.site) + 1 == form.rules.size() && straight_slots == 0 && handed_text == nullptr)
    return VOID_DONE;
  if (made_call.number_call != sl_register_instruction_s::NOT_NUMBER) {
    // An int function's value (a test's), kept by its rule for the int
    // steps after it, or a float function's, kept by its call slot for the
    // built-in given it; another type is the list's from the rule after it.
    results[call_rule.call_slot] = callee.call.result;
    term = call_rule.call_slot;
    if (made_call.number_call == sl_register_instruction_s::NUMBER_FLOAT) [[unlikely]] {
      if (callee.call.result.result_type != VP_BASE_FLOAT) [[unlikely]]
        return refuse(size_t(made_call.site) + 1);
      return k + count;
    }
    if (callee.call.result.result_type != VP_BASE_INTEGER) [[unlikely]]
      return refuse(size_t(made_call.site) + 1);
    integers[made_call.site] = callee.call.result.integer_result;
    return k + count;
  }
  // Its text kept for the join that reads it: as its code handed it
  // back (a join's builder, or a literal) copied beside the builder,
  // else where the working pool holds it; another type is the list's
  // from the rule after the call.
  const int slot = call_rule.call_slot;
  term = slot;
  if (literal != nullptr) {
    handed_slot = slot;
    handed_text = literal;
    handed_read = callee.literal_read;
    handed_slots |= uint32_t(1) << slot;
  } else if (given_back != nullptr && callee.held_in_place != 0) {
    handed_slot = slot;
    handed_text = given_back;
    handed_read = callee.literal_read;
    handed_global = true;
    handed_slots |= uint32_t(1) << slot;
  } else if (given_back != nullptr) {
    handed_slots |= uint32_t(1) << slot;
  } else {
    results[slot] = callee.call.result;
    if (callee.call.result.result_type != VP_BASE_ASTRING) [[unlikely]]
      return refuse(size_t(made_call.site) + 1);
  }
  return k + count;
}

// A call of an int function straight (user_call_step), as run_registers'
// call of such code makes it: the arguments fitted into the callee's
// registers, a stack entry of the running record's, and the value kept by
// its rule for the int steps after it; a callee that gave no value leaves
// the rest to the list after it, as its record's way would.
int sl_bound::join_run::straight_call_step(int k, const sl_register_instruction_s& made_call,
                                           const sl_register_function_s& direct, const vp_entry_s& function,
                                           const int64_t* ints) {
  const int count = made_call.argument_count;
  int64_t bound[sl_machine::MOST_REGISTERS];
  for (int a = 0; a < count; ++a) bound[a] = sl_machine::fit_int(ints[a]);
  for (int p = count; p < direct.variables; ++p) bound[p] = 0;
  ++calls_made;
  const int pushed = object.stack_push(running, function.name);
  if (pushed < 0) [[unlikely]]
    return fail(pushed);
  int64_t value = 0;
  const int outcome =
      run_registers(object, direct, bound, depth + 1, made_call.function, at.statement, running, false, &value);
  if (outcome < 0) [[unlikely]]
    return fail(outcome);
  const int slot = form.rules[size_t(made_call.site)].call_slot;
  term = slot;
  if (outcome == REGISTER_CALL_NO_VALUE) [[unlikely]] {
    sl_machine::ready_result(&results[slot], at.statement, words.call_depth, words.function_name, frame->pool);
    return refuse(size_t(made_call.site) + 1);
  }
  results[slot].integer_result = value;
  straight_slots |= uint32_t(1) << slot;
  integers[made_call.site] = value;
  return k + count;
}

// The results of the straight calls made, as their records' blocks would
// hold them, for the list.
void sl_bound::join_run::straight_results() {
  for (uint32_t each = straight_slots; each != 0; each &= each - 1) {
    sp_result_s& made = results[__builtin_ctz(each)];
    const int64_t value = made.integer_result;
    sl_machine::ready_result(&made, at.statement, words.call_depth, words.function_name, frame->pool);
    sl_machine::returned(made, VP_BASE_INTEGER, value, 0, 0);
  }
  straight_slots = 0;
}

// What cannot go on: a failure is the statement's error; before any call,
// nothing is done and the statement is the executor's; after one, the
// list's from the rule reached.
int32_t sl_bound::join_run::stopped(uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                    int entry, sl_function_s* call, int* result) {
  straight_results();
  if (failure == 0 && taken == 0 && !keep_handed()) failure = sl_eval::WORKING_POOL_MEMORY;
  if (failure < 0 || taken < 0) {
    *result = sl_machine::failed_at(object, at.statement, failure < 0 ? failure : taken);
    return -1;
  }
  if (calls_made == 0) return at.function;
  // (A void function's call alone in its statement, which gives no value:
  // its value 0, nothing taking it.)
  if ((at.code & FORM_JOIN_VALUE) != 0 && stop_rule == form.rules.size() && term >= 0 &&
      results[term].result_type == 0) {
    const vp_entry_s* const callee = globals->get_record(static_cast<int>(form.rules.back().code));
    if (callee != nullptr && callee->native_type == static_cast<uint32_t>(VP_TYPE_VOID)) {
      integers[form.rules.size() - 1] = 0;
      return finish_value(marks, test, previous, value, entry, call, result);
    }
  }
  // (The int rules the instructions before the join worked out, by rule in
  // right's value: those done, their values from their registers, and the
  // last value a rule's, not the call's before it, where one came after.)
  if (const uint64_t worked = uint64_t(at.right.value) & (stop_rule >= 64 ? ~uint64_t(0) : (uint64_t(1) << stop_rule) - 1);
      worked != 0) [[unlikely]] {
    for (uint64_t each = worked; each != 0; each &= each - 1)
      integers[__builtin_ctzll(each)] = registers[code.variables + __builtin_ctzll(each)];
    for (size_t r = 0; term >= 0 && r < form.rules.size(); ++r)
      if (form.rules[r].action == SL_BOUND_USER_CALL && form.rules[r].call_slot == term && r + 1 < 64 &&
          (worked >> (r + 1)) != 0)
        term = -1;
  }
  return join_calls_taken_over(object, code, at, registers, marks, test, previous, value, frame, depth, entry, call,
                               stop_rule, last_join, made.view(), results, handed_slots, handed, term, integers, words,
                               before, result, parked_joins, parked);
}

// Every step done: the join returned, or stored as a join's store. (The
// working pool cut back to where it stood only when a call left something
// in it.)
int32_t sl_bound::join_run::finish(uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                   int entry, sl_function_s* call, bool* handed_back, int* result) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  *previous = at.statement;
  *value = sl_statement_value_s{};
  value->debug_mode[0] = words.debug_mode[0];
  value->debug_mode[1] = words.debug_mode[1];
  value->debug_changed = words.debug_changed;
  if ((at.code & FORM_JOIN_INTO_REGISTER) != 0) [[unlikely]]
    return finish_into_register(marks, test, previous, value, entry, call, result);
  if (at.prefix) {
    // A caller that takes the text at once (it stores it) is handed the
    // builder's text as it is; it reads it before another join of this
    // level runs. (Code called straight on its caller's record, a held text
    // call's, hands it to its own wish: the record's is the caller's.)
    sl_straight_text_s* const wish = call->depth == depth ? nullptr : sl_machine::straight_wish(object, depth);
    if ((wish != nullptr || (call->literal_wanted != 0 && call->depth == depth)) && words.debug_changed == 0) {
      // (Handed where the level's storage holds it, which the level's next
      // join alone writes again.)
      if (wish != nullptr) {
        wish->literal_returned = made.c_str();
        wish->literal_read = -1;
      } else {
        call->literal_returned = made.c_str();
        call->literal_read = -1;
      }
      *handed_back = true;
      const int popped = wish != nullptr ? sl_machine::straight_return(object, wish) : object.stack_pop();
      *result = popped < 0 ? popped : REGISTER_CALL_HANDED;
      return -1;
    }
    // Else the text in the working pool as a join's value is put there, and
    // the executor's return with it.
    if (!joined_text_value(value, result)) return -1;
    int returned = frame->pool == nullptr ? sl_machine::deferred_frame::of(frame)->take() : 0;
    if (returned >= 0) returned = return_form_value(object, code, call, depth, frame, entry, at.statement, *value, before);
    *result = returned < 0 ? returned : REGISTER_CALL_HANDED;
    return -1;
  }
  if ((at.code & FORM_JOIN_DROPPED) != 0) [[unlikely]] {
    // A call's text nothing takes: the statement's value in the working
    // pool, where the call rule leaves it, the pool cut back after it as a
    // form's statement cuts it.
    if (!joined_text_value(value, result)) return -1;
    *test = value->truth;
    *marks |= CLOSED | VALUED | FULL;
    sl_machine::cut_working_back(working, before);
    if (object.execute.bound.get() != code.owner || !machine_open(object, *call)) [[unlikely]]
      return at.callee;
    return static_cast<int32_t>(&at - code.code.data()) + 1;
  }
  if ((at.code & (FORM_JOIN_TEST | FORM_JOIN_VALUE)) != 0) {
    if ((at.code & FORM_JOIN_VALUE) != 0) [[unlikely]]
      return finish_value(marks, test, previous, value, entry, call, result);
    // A test: its last rule's int, and the branch on it.
    const int64_t tested = integers[form.rules.size() - 1];
    value->type = VP_BASE_INTEGER;
    value->integer = tested;
    value->truth = tested != 0;
    *test = tested;
    *marks = (*marks & ~CLOSED) | VALUED | FULL;
    sl_machine::cut_working_back(working, before);
    if (object.execute.bound.get() != code.owner || !machine_open(object, *call)) [[unlikely]]
      return tested != 0 ? at.callee : at.record;
    return tested != 0 ? static_cast<int32_t>(&at - code.code.data()) + 1 : at.target;
  }
  // The store as a join's: a text with a NUL, or a target that is not a
  // string holding a text or nothing, is the list's (from the store's rule,
  // the last).
  if ((at.code & FORM_JOIN_INTO_ELEMENT) != 0) [[unlikely]]
    return finish_into_element(marks, test, previous, value, entry, call, result);
  variable_pool* const into = at.left.value != 0 ? globals : frame->pool;
  vp_entry_s* const target = into != nullptr ? into->get_record(at.left.slot) : nullptr;
  const uint32_t storage = target != nullptr ? target->class_word & VP_CLASS_MASK : 0;
  const bool nul_held = (at.code & FORM_JOIN_NUL) != 0;
  // An append's join after the variable's text as it is now (after the
  // calls), read up to its first NUL as the executor's append reads it.
  size_t held_size = 0;
  if ((at.code & FORM_JOIN_APPEND) != 0) {
    std::string_view held;
    if (target == nullptr || !read_variable(at.left.value != 0, at.left.slot, &held)) [[unlikely]] {
      refuse(form.rules.size() - 1);
      return stopped(marks, test, previous, value, entry, call, result);
    }
    // (Written after the text where it lies when the whole fits the storage
    // the variable holds.)
    int64_t integer = 0;
    if (append_where_it_lies(into, target, held, made, nul_held, &integer)) {
      value->type = VP_BASE_INTEGER;
      value->integer = integer;
      value->truth = integer != 0;
      *test = integer;
      *marks |= CLOSED | VALUED | FULL;
      sl_machine::cut_working_back(working, before);
      if (object.execute.bound.get() != code.owner || !machine_open(object, *call)) [[unlikely]]
        return at.callee;
      return static_cast<int32_t>(&at - code.code.data()) + 1;
    }
    try {
      made.insert_front(held);
    } catch (const std::bad_alloc&) {
      return out_of_memory(marks, test, previous, value, entry, call, result);
    }
    held_size = held.size();
  }
  const int stored = target == nullptr || target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
                             (storage != VP_CLASS_STRING && storage != 0) ||
                             (nul_held && std::memchr(made.data(), 0, made.size()) != nullptr)
                         ? -1
                         : into->store_string(at.left.slot, target, made.data(), static_cast<int>(made.size()), 1);
  if (stored < 0) [[unlikely]] {
    // (The list goes on from the join alone.)
    sl_machine::forget_refused_store(object);
    made.erase_front(held_size);
    refuse(form.rules.size() - 1);
    return stopped(marks, test, previous, value, entry, call, result);
  }
  return stored_join_end(marks, test, value, call, stored);
}

// After a join's text is stored (stored: the store's result, above 0 when
// it was cut short): the value the store leaves, the working pool cut back
// and the statement ended; the executor goes on when the script was loaded
// again or what watches each statement was turned on.
int32_t sl_bound::join_run::stored_join_end(uint64_t* marks, int64_t* test, sl_statement_value_s* value,
                                            sl_function_s* call, int stored) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  value->type = VP_BASE_INTEGER;
  value->integer = sl_text_as_integer(made.c_str());
  value->truth = value->integer != 0;
  value->truncated = stored > 0 ? 1 : 0;
  *test = value->integer;
  *marks |= CLOSED | VALUED | FULL;
  sl_machine::cut_working_back(working, before);
  if (value->truncated) [[unlikely]]
    object.execute_warn_truncated(at.statement);
  if (object.execute.bound.get() != code.owner || !machine_open(object, *call)) [[unlikely]]
    return at.callee;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

// The join stored into an element of a string array (FORM_JOIN_INTO_ELEMENT:
// left the array, record its subscript's pointer after the steps), its
// subscripts fetched now, after the calls, as the store's fetch fetches
// them (a key made): stored where the element lies inside the array, else
// (a list to grow, a subscript or key refused, a NUL in the text) the
// list's store from the join, nothing stored: keys made already are the
// ones its fetch makes again, in the same order.
int32_t sl_bound::join_run::finish_into_element(uint64_t* marks, int64_t* test, int* previous,
                                                sl_statement_value_s* value, int entry, sl_function_s* call,
                                                int* result) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  const size_t store_rule = form.rules.size() - 1;
  const bool global = at.left.value != 0;
  variable_pool* const into = global ? globals : take_frame() ? frame->pool : nullptr;
  vp_entry_s* const array = into != nullptr ? into->get_record(at.left.slot) : nullptr;
  vp_subscript_s where{};
  int stored = sl_bound_elements::NOT_PLACED;
  // An append's join after the element's text as it is now (after the
  // calls), up to its first NUL; a key not there yet is the list's.
  const bool append = (at.code & FORM_JOIN_APPEND) != 0;
  size_t held_size = 0;
  if (array != nullptr && array->native_type == static_cast<uint32_t>(VP_TYPE_STRING) &&
      ((at.code & FORM_JOIN_NUL) == 0 || std::memchr(made.data(), 0, made.size()) == nullptr) &&
      placed_subscript(into, at.left.slot, steps[at.argument_count + at.record], append, &where)) {
    std::string_view held;
    if (!append) {
      stored = sl_bound_elements::store_placed_text(into, into->get_record(at.left.slot), at.left.slot, where,
                                                    made.data(), static_cast<int>(made.size()));
    } else if (sl_bound_elements::placed_text(into, into->get_record(at.left.slot), where, &held)) {
      try {
        made.insert_front(held);
      } catch (const std::bad_alloc&) {
        return out_of_memory(marks, test, previous, value, entry, call, result);
      }
      held_size = held.size();
      stored = sl_bound_elements::store_placed_text(into, into->get_record(at.left.slot), at.left.slot, where,
                                                    made.data(), static_cast<int>(made.size()));
    }
  }
  if (stored == sl_bound_elements::NOT_PLACED || stored < 0) [[unlikely]] {
    if (stored != sl_bound_elements::NOT_PLACED) sl_machine::forget_refused_store(object);
    // (The list goes on from the join alone.)
    made.erase_front(held_size);
    refuse(store_rule);
    return stopped(marks, test, previous, value, entry, call, result);
  }
  return stored_join_end(marks, test, value, call, stored);
}

// A void function's call alone in its statement, which returned with no
// value (VOID_DONE), ended as finish_value ends it for a value 0: when it
// stores that value nowhere ("consider(head + tail);"), the statement's
// value 0 and its debug bytes the call's, the working pool cut back.
int32_t sl_bound::join_run::void_call_end(uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                          int entry, sl_function_s* call, int* result) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  if ((at.code & (FORM_JOIN_VALUE_GIVEN | FORM_JOIN_VALUE_PLACED)) != 0 || !at.left.immediate) [[unlikely]] {
    integers[form.rules.size() - 1] = 0;
    return finish_value(marks, test, previous, value, entry, call, result);
  }
  *previous = at.statement;
  *value = sl_statement_value_s{};
  value->debug_mode[0] = words.debug_mode[0];
  value->debug_mode[1] = words.debug_mode[1];
  value->debug_changed = words.debug_changed;
  value->type = VP_BASE_INTEGER;
  *test = 0;
  *marks |= CLOSED | VALUED | FULL;
  sl_machine::cut_working_back(working, before);
  if (object.execute.bound.get() != code.owner || !machine_open(object, *call)) [[unlikely]]
    return at.callee;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

// A call alone in its statement (FORM_JOIN_VALUE): its value the
// statement's, as its end keeps it, or stored into an int local (left) as
// an int store fits it, the value before it was fitted the statement's.
int32_t sl_bound::join_run::finish_value(uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                         int entry, sl_function_s* call, int* result) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  *previous = at.statement;
  *value = sl_statement_value_s{};
  value->debug_mode[0] = words.debug_mode[0];
  value->debug_mode[1] = words.debug_mode[1];
  value->debug_changed = words.debug_changed;
  int64_t called = 0;
  if ((at.code & FORM_JOIN_VALUE_GIVEN) != 0) [[unlikely]] {
    const sl_register_operand_s& given = steps[at.argument_count + at.left.value];
    called = given.immediate ? given.value : registers[given.slot];
  } else if ((at.code & FORM_JOIN_VALUE_PLACED) != 0) [[unlikely]] {
    // (An element not there, or outside its array, is the list's store.)
    const sl_bound_operand_s& from = form.rules.back().right;
    if (!read_placed_integer(from.source == SL_BOUND_GLOBAL, from.index, from.native,
                             steps[at.argument_count + at.left.value], &called)) {
      refuse(form.rules.size() - 1);
      return stopped(marks, test, previous, value, entry, call, result);
    }
  } else {
    called = integers[at.left.immediate ? form.rules.size() - 1 : size_t(at.left.value)];
  }
  if ((at.code & FORM_JOIN_VALUE_ELEMENT) != 0) [[unlikely]] {
    // (Into an element: its subscripts fetched now, after the calls, a key
    // made; a subscript or key refused, or a store the pool refuses, is the
    // list's store from the value, nothing changed. A compound store's
    // element read first, found where it lies, or the list's.)
    const sl_bound_rule_s& store = form.rules.back();
    const sl_bound_operand_s& into = store.left;
    variable_pool* pool = nullptr;
    vp_subscript_s where{};
    int stored = -1;
    bool tried = false;
    const bool compound = store.op != sl_op::ASSIGN;
    int64_t held = 0;
    int error = 0;
    if ((at.code & FORM_JOIN_VALUE_GLOBAL) != 0) {
      // (A plain int global: its record's own store, no subscripts.)
      pool = globals;
      const vp_entry_s* const global = pool->get_record(at.left.slot);
      if (global != nullptr && global->native_type == into.native &&
          (global->class_word & VP_CLASS_MASK) != VP_CLASS_ARRAY &&
          (!compound || (pool->get_value(at.left.slot, &where, &held) >= 0 &&
                         script_evaluate::integer_operation(store.op, held, called, store.logical_shift, &called,
                                                            &error) &&
                         error >= 0))) {
        where = vp_subscript_s{};
        tried = true;
        stored = pool->set_value(at.left.slot, &where, called);
      }
    } else if (placed_array(into.source == SL_BOUND_GLOBAL, at.left.slot, into.native, &pool) &&
        placed_subscript(pool, at.left.slot, steps[at.argument_count + at.record], compound, &where) &&
        inside_array(pool->get_record(at.left.slot), where) &&
        (!compound || (pool->get_value(at.left.slot, &where, &held) >= 0 &&
                       script_evaluate::integer_operation(store.op, held, called, store.logical_shift, &called,
                                                          &error) &&
                       error >= 0))) {
      where.reserved = 0;
      tried = true;
      stored = pool->set_value(at.left.slot, &where, called);
    }
    if (stored < 0) [[unlikely]] {
      if (tried) sl_machine::forget_refused_store(object);
      refuse(form.rules.size() - 1);
      return stopped(marks, test, previous, value, entry, call, result);
    }
    value->truncated = stored > 0 ? 1 : 0;
  }
  // (A compound store's value worked out from the local as it is now.)
  if (const sl_bound_rule_s& store = form.rules.back();
      !at.left.immediate && store.op != sl_op::ASSIGN && (at.code & FORM_JOIN_VALUE_ELEMENT) == 0) {
    int error = 0;
    script_evaluate::integer_operation(store.op, registers[at.left.slot], called, store.logical_shift, &called, &error);
  }
  value->type = VP_BASE_INTEGER;
  value->integer = called;
  value->truth = called != 0;
  *test = called;
  if (!at.left.immediate && (at.code & FORM_JOIN_VALUE_ELEMENT) == 0) {
    *marks |= uint64_t(1) << at.left.slot;
    registers[at.left.slot] = called;
    if (const uint32_t native = code.natives[size_t(at.left.slot)]; native != static_cast<uint32_t>(VP_TYPE_INT))
        [[unlikely]] {
      // (A dword or qword local's, stored plainly.)
      bool cut = false;
      registers[at.left.slot] = sl_machine::fit_wide(native, called, &cut);
      value->truncated = cut ? 1 : 0;
    } else if (called < INT32_MIN || called >= 4294967296LL) [[unlikely]] {
      registers[at.left.slot] = variable_pool::fit_to_type(VP_TYPE_INT, called);
      value->truncated = 1;
    }
  }
  *marks |= CLOSED | VALUED | FULL;
  sl_machine::cut_working_back(working, before);
  if (value->truncated) object.execute_warn_truncated(at.statement);
  if (object.execute.bound.get() != code.owner || !machine_open(object, *call)) return at.callee;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

// An int function's return or a switch's value (FORM_JOIN_INTO_REGISTER):
// the last rule's int, or the element keyed by the calls' texts, put into
// the register the RETURN or SWITCH after it reads. (An element not there
// is the list's from the rule; a return's debug change made by a call, the
// executor's return's.)
int32_t sl_bound::join_run::finish_into_register(uint64_t* marks, int64_t* test, int* previous,
                                              sl_statement_value_s* value, int entry, sl_function_s* call,
                                              int* result) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  int64_t returned = integers[form.rules.size() - 1];
  if ((at.code & FORM_JOIN_VALUE_PLACED) != 0) {
    const sl_bound_operand_s& from = form.rules.back().right;
    if (!read_placed_integer(from.source == SL_BOUND_GLOBAL, from.index, from.native,
                             steps[at.argument_count + at.left.value], &returned)) {
      refuse(form.rules.size() - 1);
      return stopped(marks, test, previous, value, entry, call, result);
    }
  }
  value->type = VP_BASE_INTEGER;
  value->integer = returned;
  value->truth = returned != 0;
  if (at.prefix && value->debug_changed != 0) [[unlikely]] {
    int outcome = frame->pool == nullptr ? sl_machine::deferred_frame::of(frame)->take() : 0;
    if (outcome >= 0) outcome = return_form_value(object, code, call, depth, frame, entry, at.statement, *value, before);
    *result = outcome < 0 ? outcome : sl_machine::HANDED;
    return -1;
  }
  *test = returned;
  *marks |= CLOSED | VALUED | FULL;
  registers[at.result] = returned;
  sl_machine::cut_working_back(working, before);
  // (A switch's value after a call that loaded the script again goes on at
  // the case it chooses on the executor.)
  if (!at.prefix && (object.execute.bound.get() != code.owner || !machine_open(object, *call))) [[unlikely]]
    return at.callee;
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}

int32_t sl_bound::run_join_over_calls(script& object, const sl_register_function_s& code,
                                      const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                      int64_t* test, int* previous, sl_statement_value_s* value,
                                      variable_local* frame, uint32_t depth, int entry, sl_function_s* call,
                                      int* result) {
  // A frame not taken yet is read where it holds its texts while the calls
  // cannot move them (texts_may_move); else it is taken first.
  // (run_registers has taken it already but for a FORM_FRAME_FREE return.)
  if (frame->pool == nullptr &&
      ((at.code & FORM_FRAME_FREE) == 0 ||
       sl_machine::deferred_frame::of(frame)->texts_may_move(
           (at.code & FORM_JOIN_CALLS_NOTHING) != 0 ? nullptr : object.globals.get()))) {
    if (const int taken = sl_machine::deferred_frame::of(frame)->take(); taken < 0) {
      *result = sl_machine::failed_at(object, at.statement, taken);
      return -1;
    }
  }
  builder_level level;
  join_run run(object, code, at, registers, frame, depth, *level.text, level.handed, &level.handed_to,
               object.working_pool()->get_pool_size());
  run.parked = level.parked;
  run.running = call;
  sl_call_words(&run.words, at.statement, frame->pool, depth, sl_machine::running_name(object, code, call, depth));
  join_text& made = run.made;  // (cleared by the level)
  const sl_register_operand_s* const steps = run.steps;
  const int count = at.argument_count;
  const bool nul_held = (at.code & FORM_JOIN_NUL) != 0;
  bool element = false;
  for (int k = 0; k < count; k += 2) {
    const sl_register_operand_s& operand = steps[k];
    std::string_view text;
    if (operand.immediate) {
      text = code.texts[size_t(operand.value)];
    } else if (operand.value < 4) {
      if (!run.read_variable(operand.value != 0, operand.slot, &text)) [[unlikely]] {
        run.refuse(size_t(steps[k + 1].slot));
        return run.stopped(marks, test, previous, value, entry, call, result);
      }
    } else if (operand.value == 5) {
      text = run.call_text(operand.slot);
    } else if (operand.value == 10 || operand.value == 11 || operand.value == 13 || operand.value == 14) {
      if (!(operand.value >= 13 ? run.read_placed(operand.value == 14, operand.slot, steps[k + 2], &text)
                                : run.read_element(operand.value == 11, operand.slot, steps[k + 2], &text)))
          [[unlikely]] {
        run.refuse(size_t(steps[k + 1].slot));
        return run.stopped(marks, test, previous, value, entry, call, result);
      }
      element = true;
    } else {
      if (operand.value == 15) [[unlikely]] {
        // (A join set aside going on, its rule's value -1: back in the
        // builder, which the join it held was given from to a call.)
        if (steps[k + 1].value < 0) {
          try {
            if (!made.assign(run.parked[operand.slot])) [[unlikely]]
              return run.out_of_memory(marks, test, previous, value, entry, call, result);
          } catch (const std::bad_alloc&) {
            return run.out_of_memory(marks, test, previous, value, entry, call, result);
          }
          run.parked[operand.slot].clear();
          run.last_join = run.parked_joins[operand.slot];
          run.parked_joins[operand.slot] = -1;
          run.n = 2;
          continue;
        }
        // (The join made set aside: the next one starts afresh.)
        try {
          run.parked[operand.slot].assign(made.view());
        } catch (const std::bad_alloc&) {
          return run.out_of_memory(marks, test, previous, value, entry, call, result);
        }
        run.parked_joins[operand.slot] = run.last_join;
        made.clear(), run.n = 0, run.last_join = -1;
        continue;
      }
      k = operand.value == 6    ? run.integer_step(k)
          : operand.value == 12 ? run.compare_step(k)
          : operand.value >= 8  ? run.builtin_step(k, (operand.value & 1) != 0)
          // (Value 7: one given a call's text, its own value on its rule's.)
          : operand.value == 7 ? run.builtin_step_given(k, (steps[k + 1].value & 1) != 0)
                                : run.user_call_step(k);
      if (k < 0) [[unlikely]] {
        if (k == join_run::VOID_DONE) return run.void_call_end(marks, test, previous, value, entry, call, result);
        return run.stopped(marks, test, previous, value, entry, call, result);
      }
      continue;
    }
    // Each part after the first join's two, after the text so far read up
    // to its first NUL.
    // (The parts are counted for this alone.)
    if (nul_held) [[unlikely]] {
      if (run.n >= 2) {
        const void* nul = std::memchr(made.data(), 0, made.size());
        if (nul != nullptr) made.resize(size_t(static_cast<const char*>(nul) - made.data()));
      }
      ++run.n;
    }
    // (Longer than a variable holds: refused where it is made, as the
    // operation list refuses it.)
    try {
      if (!made.append(text)) [[unlikely]]
        return run.out_of_memory(marks, test, previous, value, entry, call, result);
    } catch (const std::bad_alloc&) {
      return run.out_of_memory(marks, test, previous, value, entry, call, result);
    }
    const sl_register_operand_s& rule = steps[k + 1];
    if (rule.value > 0) run.last_join = static_cast<int32_t>(rule.value - 1), run.term = -1;
    // (An element's subscript after its rule.)
    if (element) ++k, element = false;
  }
  return run.finish(marks, test, previous, value, entry, call, &level.handed_back, result);
}
