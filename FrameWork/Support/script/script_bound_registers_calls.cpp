// Built-in calls on the register machine: a statement that calls one
// built-in function with ints and texts of the call (registers, literals,
// string locals of the frame, elements of string and int arrays by int
// subscripts, whole arrays passed as the variable) as its arguments, and
// takes its value, stores it into a local or an element or compares it, is
// made through a call site of its own.
// The site keeps a call record from call to call, clearing only the slots
// the call fills, fills them straight from the registers and the frame, and
// finds the function's handler once; the call is made as the call rule
// makes it, and everything around it (the value words, the working pool,
// the warnings, the hand-overs) is left as the bound forms leave it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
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
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/script_operand_store.h"
#include "FrameWork/Support/script/script_text_sink.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/ansi_case_table.h"
#include "FrameWork/Support/strings/xstring_search.h"

namespace {

// The working pool cut back to before, where it stood before a call, now
// that it ends at end: nothing to cut when the call put nothing into it.
inline void cut_working_back(xStringPool* working, int before, int end) {
  if (before < end || (before == end && end == 0)) working->set_last_position_and_truncate(before);
}

using site_s = sl_register_call_site_s;

// A built-in's text a string function returns (RETURN_VALUE), handed as it
// is to a caller that takes it at once (sl_want_literal): its own code's
// call, the text no variable's change. The caller reads it before another
// such return runs. (Code called straight on its caller's record hands it
// to its own wish, sl_machine::straight_wish.)
thread_local std::string site_returned;
[[gnu::always_inline]] inline bool text_wished(script& object, const sl_function_s* call, uint32_t depth) {
  return call->depth == depth ? call->literal_wanted != 0 : sl_machine::straight_wish(object, depth) != nullptr;
}
[[gnu::always_inline]] inline bool hands_text_back(script& object, const sl_register_function_s& code,
                                                   const site_s& site, const sl_function_s* call, uint32_t depth,
                                                   const sp_result_s& made) {
  return site.use == site_s::RETURN_VALUE && code.text_result && made.result_type == VP_BASE_ASTRING &&
         !made.variables_changed && !made.handle_not_owned && text_wished(object, call, depth);
}
// The text handed to the wish text_wished found, its call stack entry
// popped (but a record not made yet, which pushed none): 0 or the error.
// (read: its length up to its first NUL, or -1 for the caller to measure.)
inline int hand_to_wish(script& object, sl_function_s* call, uint32_t depth, const char* text, int32_t read) {
  if (call->depth != depth) {
    sl_straight_text_s* const wish = sl_machine::straight_wish(object, depth);
    wish->literal_returned = text;
    wish->literal_read = read;
    return sl_machine::straight_return(object, wish);
  }
  call->literal_returned = text;
  call->literal_read = read;
  return call->literal_wanted == sl_machine::DEFERRED_RECORD ? 0 : object.stack_pop();
}

inline const char* stored_result(xStringPool* working, const sp_result_s& made, const std::string* taken,
                                 int* length);

// A string function's text handed back as it is (hands_text_back), as a
// join's return hands its builder: the working pool left as before the
// call (before), *result HANDED or the error; -1, the function's end.
inline int32_t hand_text_back(script& object, const site_s& site, const sp_result_s& made, xStringPool* working,
                              bool text_taken, int before, sl_function_s* call, uint32_t depth, int statement,
                              int* result) {
  // A text taken into the site's own buffer is handed as it lies there
  // (the caller reads it before another such return runs, and the site
  // takes no other text before its next call), cut at its first NUL as a
  // store reads it; one in the working pool is copied out of it first.
  if (text_taken) {
    if (const size_t read = std::strlen(site.kept_text.c_str()); read != site.kept_text.size()) [[unlikely]]
      site.kept_text.resize(read);
  } else {
    int length = 0;
    const char* const text = stored_result(working, made, nullptr, &length);
    // (A text the process's memory cannot hold is the statement's
    // error, the call not made again.)
    try {
      site_returned.assign(text, size_t(length));
    } catch (const std::bad_alloc&) {
      *result = sl_machine::failed_at(object, statement, sl_eval::WORKING_POOL_MEMORY);
      return -1;
    }
  }
  cut_working_back(working, before, working->get_pool_size());
  const std::string& handed = text_taken ? site.kept_text : site_returned;
  const int popped = hand_to_wish(object, call, depth, handed.c_str(), static_cast<int32_t>(handed.size()));
  *result = popped < 0 ? popped : sl_machine::HANDED;
  return -1;
}

// A text result as a site's store reads it (up to its first NUL): the
// site's own buffer when the text was taken there (taken), else where it
// lies in the working pool.
inline const char* stored_result(xStringPool* working, const sp_result_s& made, const std::string* taken,
                                 int* length) {
  if (taken != nullptr) {
    *length = static_cast<int>(taken->size());
    return taken->c_str();
  }
  const char* text = working->get_string_pointer(made.string_result_index);
  if (text == nullptr) text = "";
  *length = static_cast<int>(std::strlen(text));
  return text;
}

// A text taken into the site's own buffer (*taken) put into the working
// pool, as the built-in would have put it, for the ways that read it from
// there: 0 or the setter's error.
[[gnu::noinline]] int result_into_pool(script& object, sp_call_s* record, const site_s& site, bool* taken) {
  if (!*taken) return 0;
  *taken = false;
  return object.set_return_value(record, site.kept_text.data(), static_cast<int>(site.kept_text.size()));
}

bool comparison(uint32_t op) {
  return op == sl_op::EQ || op == sl_op::NE || op == sl_op::LT || op == sl_op::GT || op == sl_op::LE ||
         op == sl_op::GE;
}

// The instruction that ends the statement of the instruction at from (its
// value kept, its test or its return), or -1.
int32_t statement_end(const sl_register_function_s& code, int32_t from) {
  const int32_t statement = code.code[size_t(from)].statement;
  for (size_t i = size_t(from) + 1; i < code.code.size(); ++i) {
    const sl_register_instruction_s& made = code.code[i];
    if (made.statement != statement) continue;
    // (A fused end or test among them.)
    if (made.op == SL_REGISTER_END_STATEMENT || made.op == SL_REGISTER_END_JUMP || made.op == SL_REGISTER_RETURN ||
        made.op == SL_REGISTER_SWITCH ||
        made.op == SL_REGISTER_IF_FALSE || (made.op >= SL_REGISTER_IF_EQ && made.op <= SL_REGISTER_IF_GE) ||
        (made.op >= SL_REGISTER_IF_EQ_RR && made.op <= SL_REGISTER_IF_GE_RI))
      return static_cast<int32_t>(i);
  }
  return -1;
}

// A string local of the frame as a bound form reads it: false when it
// holds no text. *placed: the text was read where it lies in the pool.
bool local_text(variable_pool* pool, int32_t slot, std::string_view* out, bool* placed) {
  const vp_entry_s* local = pool->get_record(slot);
  if (local == nullptr) return false;
  if (sl_bound_elements::read_string(pool, local, out)) return *placed = true;
  *placed = false;
  const uint32_t storage = local->class_word & VP_CLASS_MASK;
  if (storage != VP_CLASS_STRING && storage != 0) return false;
  static thread_local vp_subscript_s none{};  // no subscript: never written
  const char* text = nullptr;
  int length = 0;
  if (pool->get_value(slot, &none, &text, &length) < 0) return false;
  *out = text != nullptr && length > 0 ? std::string_view(text, strnlen(text, size_t(length))) : std::string_view();
  return true;
}

// A built-in's handler called as the dispatch calls it (started, and
// guarded against a C++ exception it lets out), in line: a site calls one
// at every call.
[[gnu::always_inline]] inline int call_handler(script& object, uint32_t code, script::builtin_handler handler,
                                               sp_call_s* record) {
  script_evaluate::start_builtin(object, code);
  if (object.run_flags & script::RF_UNGUARDED_CALLS) return (object.*handler)(record);
  try {
    return (object.*handler)(record);
  } catch (...) {
    return script_evaluate::call_exception(object);
  }
}


// The site's record held for one call: its own, or while a call of it is
// under way (a built-in running script code that comes back to it) a
// fresh one for this call alone. Either is made clear, and its slots are
// never cleared again: the site's arguments come from the same sources
// call after call, each writing the same fields of its slot (a text both
// of the ways it may be given), the built-ins only read their slots, and
// the end mark after the arguments is never written.
class site_record {
 public:
  explicit site_record(const site_s& site) : site_(site) {
    if (!site.busy) {
      if (site.record == nullptr) site.record = std::make_unique<sl_function_s>();
      site.busy = true;
      call_ = &site.record->call;
    } else {
      inner_ = std::make_unique<sl_function_s>();
      call_ = &inner_->call;
    }
  }
  ~site_record() {
    if (inner_ == nullptr) site_.busy = false;
  }
  site_record(const site_record&) = delete;
  site_record& operator=(const site_record&) = delete;
  sp_call_s* get() const { return call_; }
  // The site's own record (not a fresh one for a call under way).
  bool own() const { return inner_ == nullptr; }

 private:
  const site_s& site_;
  sp_call_s* call_ = nullptr;
  std::unique_ptr<sl_function_s> inner_;
};

}  // namespace

// The call rule's words after a built-in's call, as the bound runner keeps
// them (with before's value, the rules' before the call, when there are
// some), for what the result's type leaves to the general steps.
[[gnu::noinline]] void sl_machine::call_words(script& object, const sl_register_instruction_s& at,
                                              const sp_result_s& made, const int64_t* registers, int32_t before,
                                              variable_pool* pool, uint32_t depth, const char* name,
                                              sl_op_rule_s* taken, sl_op_control_s* words) {
  sl_clear_control(words);
  words->statement = at.statement;
  words->local_pool = pool;
  words->call_depth = static_cast<int32_t>(depth + 1);
  words->function_name = name;
  if (before >= 0) {
    words->integer_result = registers[before];
    words->truth = registers[before] != 0;
  }
  words->variables_changed = made.variables_changed;
  words->handle_not_owned = made.handle_not_owned;
  words->rules = taken;
  script_evaluate::take_call_result(object, words, 0, made);
}

using sl_machine::call_words;

namespace {

// A STORE_ELEMENT's key registers before its call, where its guard reads
// them: its keys are made only after the call.
[[gnu::always_inline]] inline void clear_target_keys(const site_s& site, int64_t* registers) {
  for (const sl_register_instruction_s& key : site.target_keys) registers[key.result] = 0;
}

}  // namespace


// The pool of a call site's element (null when its guard or a subscript
// refuses) and its subscript record as the fetch makes it (read: an
// argument's, else a store's target).
variable_pool* sl_bound::site_element(script& object, const sl_register_function_s& code,
                                      const sl_register_call_site_s::element_s& element, const int64_t* registers,
                                      variable_local* frame, bool read, vp_subscript_s* subscript) {
  variable_pool* const pool = element.frame ? frame->pool : object.globals.get();
  const vp_entry_s* entry = pool->get_record(element.variable);
  if (entry == nullptr || entry->native_type != element.native) return nullptr;
  *subscript = vp_subscript_s{};
  subscript->count = element.axes;
  subscript->reserved = read ? SL_ACCESS_READ : 0;
  for (int k = 0; k < element.axes; ++k) {
    const sl_register_operand_s& operand = code.arguments[size_t(element.first + k)];
    const int64_t position = operand.immediate ? operand.value : registers[operand.slot];
    if (position < 0 || position > 0x7FFFFFFF) return nullptr;
    subscript->index[k] = static_cast<int32_t>(position);
  }
  return pool;
}

// A COMPARE_TEXT's value, 0 or 1, each side read as a comparison reads
// it where it lies: the call's text up to its first NUL (in the site's own
// buffer, or the working pool), the other side a text of the code whole, a
// string variable's or an element's text up to its first NUL; -1 for a
// side the operation list is to read (a variable that holds no text, an
// element outside its array as it is).
int64_t sl_bound::compared_call_text(script& object, const sl_register_function_s& code, const site_s& site,
                                     const sp_result_s& made, xStringPool* working, bool text_taken,
                                     variable_local* frame, const int64_t* registers) {
  if (made.result_type != VP_BASE_ASTRING || made.variables_changed || made.handle_not_owned) return -1;
  std::string_view called;
  if (text_taken) {
    const std::string& kept = site.kept_text;
    called = std::string_view(kept.data(), sl_bound_elements::held_length(kept.data(), kept.size()));
  } else {
    const char* const text = working->get_string_pointer(made.string_result_index);
    called = text != nullptr ? std::string_view(text) : std::string_view();
  }
  return compared_site_text(object, code, site, called, working, frame, registers);
}

int64_t sl_bound::compared_site_text(script& object, const sl_register_function_s& code, const site_s& site,
                                     std::string_view called, xStringPool* working, variable_local* frame,
                                     const int64_t* registers) {
  std::string_view other;
  const sl_register_operand_s& comparand = site.comparand;
  if (comparand.immediate) {
    other = code.texts[size_t(comparand.value)];
  } else if (comparand.value == 3) {
    // (Up to its first NUL, as a call's text is read.)
    const int64_t held = registers[comparand.slot];
    const char* const text = working->get_string_pointer(sl_text_place_index(held));
    other = text != nullptr ? std::string_view(text) : std::string_view();
  } else if (comparand.value == 2) {
    vp_subscript_s subscript;
    if (site.stored.frame && frame->pool == nullptr) return -1;
    variable_pool* const from = site_element(object, code, site.stored, registers, frame, true, &subscript);
    if (from == nullptr ||
        !sl_bound_elements::placed_text(from, from->get_record(site.stored.variable), subscript, &other))
      return -1;
  } else if (comparand.value == 0 && frame->pool == nullptr) {
    // (A text local of a frame not taken yet, as the frame holds it.)
    if (!sl_machine::deferred_frame::of(frame)->text_of(comparand.slot, &other)) return -1;
  } else {
    variable_pool* const from = comparand.value != 0 ? object.globals.get() : frame->pool;
    const vp_entry_s* const entry = from != nullptr ? from->get_record(comparand.slot) : nullptr;
    if (entry == nullptr || !sl_bound_elements::read_string<true>(from, entry, &other)) return -1;
  }
  // (By sameness alone for == and !=: most texts compared so differ in
  // length or in their first bytes.)
  if (site.compare == sl_op::EQ || site.compare == sl_op::NE)
    return sl_machine::same_bytes(called, other) == (site.compare == sl_op::EQ);
  return site.swapped ? sl_bound_integer::text_comparison(site.compare, other, called)
                      : sl_bound_integer::text_comparison(site.compare, called, other);
}

namespace {

// What a call site is made of, read from the form: the call's int and text
// operands, its elements and whole arrays, as the site passes them.
class site_maker {
 public:
  // The rules before the call that are built-ins which only read their
  // texts and give an int (int_value), by rule.
  uint64_t int_builtins = 0;
  // The joins given to the call, by the rule that ends each: the text of
  // the code its JOIN_KEY writes (compile_given_join), read as a literal.
  const int64_t* joined_texts = nullptr;
  uint64_t joined_rules = 0;
  // What the rules before the call give it: the joins' texts (rules, made
  // by compile_given_join into texts) and the built-ins' ints
  // (reading_builtins_before).
  void take_earlier(const int64_t* texts, uint64_t rules, uint64_t builtins) {
    joined_texts = texts;
    joined_rules = rules;
    int_builtins = builtins;
  }
  // Keys among an argument's subscripts are found by KEY instructions
  // before the call (each a check going on at the statement's hand-over,
  // noted in checked), their positions in scratch registers from *scratch.
  // (Or, after earlier built-ins' calls, each taken over by the operation
  // list at the call's rule, noted in taken_over.)
  // (reads_only: the statement's calls up to the site's are of built-ins
  // that only read their texts.)
  site_maker(const sl_bound_form_s& form, int call_at, sl_register_function_s& code, int statement,
             int32_t* scratch, std::vector<size_t>* checked,
             std::vector<std::pair<size_t, int>>* taken_over = nullptr, bool reads_only = false)
      : reads_only_(reads_only),
        form_(form),
        call_at_(call_at),
        code_(code),
        base_(code.variables),
        statement_(statement),
        scratch_(scratch),
        checked_(checked),
        taken_over_(taken_over) {}
  // An int local held in a register (not a string or another local the
  // frame holds).
  bool int_local(const sl_bound_value_s& value) const {
    return value.source == SL_BOUND_LOCAL && value.kind == SL_BOUND_INTEGER && value.index >= 0 &&
           value.index < base_ && value.native == static_cast<uint32_t>(VP_TYPE_INT) &&
           (((code_.text_slots | code_.frame_slots) >> value.index) & 1) == 0;
  }
  // An int, dword or qword local held in a register, of the type the code
  // holds it as.
  bool held_local(const sl_bound_value_s& value) const { return sl_machine::held_local(code_, value); }
  // An int value of the statement: a literal, an int local, an earlier
  // rule's int value.
  bool int_value(const sl_bound_value_s& value, sl_register_operand_s* out) const {
    if (value.kind != SL_BOUND_INTEGER) return false;
    if (value.source == SL_BOUND_LITERAL) {
      *out = {true, 0, value.literal};
      return true;
    }
    if (int_local(value)) {
      *out = {false, value.index, 0};
      return true;
    }
    if (value.source == SL_BOUND_RESULT && value.index >= 0 && value.index < call_at_ &&
        form_.rules[size_t(value.index)].kind == SL_BOUND_INTEGER && !form_.rules[size_t(value.index)].text) {
      *out = {false, base_ + value.index, 0};
      return true;
    }
    // (An earlier built-in's int value given alone, "FormatString(\"%d\",
    // GetStringLength(s))", from its register, as int arithmetic over it
    // reads it: one that only reads its texts, which leaves the script's
    // last error and the working pool as they were.)
    if (value.source == SL_BOUND_CALL_RESULT && value.index >= 0 && value.index < call_at_ &&
        value.index < 64 && ((int_builtins >> value.index) & 1) != 0) {
      *out = {false, base_ + value.index, 0};
      return true;
    }
    return false;
  }
  // An int global as a subscript ("fields[count] = GetStringSegment(line,
  // start, at - start);"), read into a scratch register before the call,
  // its guard a check going on at the statement's hand-over: only for a
  // statement calling built-ins alone that change no variable (reads_only),
  // so that the value read is the one the subscript's fetch after the call
  // would read, and a hand-over after earlier ones' calls makes them again
  // unseen.
  bool global_subscript(const sl_bound_value_s& value, sl_register_operand_s* out) const {
    if (value.source != SL_BOUND_GLOBAL || value.kind != SL_BOUND_INTEGER || value.index < 0 ||
        value.native != static_cast<uint32_t>(VP_TYPE_INT) || checked_ == nullptr || scratch_ == nullptr ||
        *scratch_ >= sl_machine::MOST_REGISTERS || call_at_ < 0 || size_t(call_at_) >= form_.rules.size() ||
        !reads_only_)
      return false;
    checked_->push_back(code_.code.size());
    sl_register_instruction_s load;
    load.op = SL_REGISTER_LOAD_GLOBAL;
    load.statement = statement_;
    load.function = value.index;
    load.code = value.native;
    load.result = (*scratch_)++;
    code_.code.push_back(load);
    *out = {false, load.result, 0};
    return true;
  }
  bool text_local(const sl_bound_value_s& value) const {
    return value.source == SL_BOUND_LOCAL && value.kind == SL_BOUND_TEXT && value.index >= 0 && value.index < base_ &&
           ((code_.text_slots >> value.index) & 1) != 0 && value.native == static_cast<uint32_t>(VP_TYPE_STRING);
  }
  // A global array or one of the frame's (in a running call).
  bool frame_array(const sl_bound_operand_s& bound) const { return code_.in_frame(bound); }
  // An element of a global array or of one of the frame's by int
  // subscripts, of a string or int array; an argument's (keys set) by keys
  // too; a store's target (stored set) of a dword, qword or float array
  // too, which the store's own steps convert the value for, and by keys
  // into *target_keys (made after the call, as the store's fetch makes
  // them).
  bool element_of(const sl_bound_operand_s& bound, site_s::element_s* out, bool keys = false,
                  bool stored = false, std::vector<sl_register_instruction_s>* target_keys = nullptr) const {
    const bool frame = frame_array(bound);
    if (!bound.subscripted || (!frame && bound.source != SL_BOUND_GLOBAL) || bound.index < 0 ||
        bound.more_subscripts > 2)
      return false;
    const bool number = bound.kind == SL_BOUND_INTEGER
                            ? bound.native == static_cast<uint32_t>(VP_TYPE_INT) ||
                                  (stored && (bound.native == static_cast<uint32_t>(VP_TYPE_DWORD) ||
                                              bound.native == static_cast<uint32_t>(VP_TYPE_QWORD)))
                            : stored && bound.kind == SL_BOUND_FLOAT &&
                                  bound.native == static_cast<uint32_t>(VP_TYPE_FLOAT);
    if (bound.kind == SL_BOUND_TEXT ? bound.native != static_cast<uint32_t>(VP_TYPE_STRING) : !number)
      return false;
    sl_register_operand_s subscripts[3];
    for (int k = 0; k <= bound.more_subscripts; ++k) {
      const sl_bound_value_s& subscript = form_.axis_of(bound, k);
      if (subscript.kind != SL_BOUND_TEXT) {
        if (!int_value(subscript, &subscripts[k]) && !global_subscript(subscript, &subscripts[k])) return false;
        continue;
      }
      sl_register_instruction_s key;
      if (target_keys != nullptr) {
        // (Made after the call, axis by axis with the int subscripts
        // before it, as the fetch goes: made_target_keys. A key that is a
        // segment's or a case change's text, `flag[GetStringSegment(k, 5,
        // n)] = TextToInteger(v);`, is joined before the call, which only
        // reads texts: a refusal of the join goes on at the statement's
        // start.)
        if (scratch_ == nullptr) return false;
        if (subscript.source == SL_BOUND_RESULT || subscript.source == SL_BOUND_CALL_RESULT) {
          if (checked_ == nullptr || !reads_only_) return false;
          checked_->push_back(code_.code.size());
          if (!sl_bound::compile_joined_key(form_, bound, k, false, statement_, code_, scratch_, &key)) return false;
        } else if (!sl_bound::key_instruction(form_, bound, k, false, statement_, code_, scratch_, &key)) {
          return false;
        }
        key.unary = true;
        target_keys->push_back(key);
        subscripts[k] = {false, key.result, 0};
        continue;
      }
      if (keys && (subscript.source == SL_BOUND_RESULT || subscript.source == SL_BOUND_CALL_RESULT)) {
        // A key that is a join, `GetStringLength(map[a + "/" + b])`: its
        // text joined by a JOIN_KEY before the KEY, before the call, both
        // going on at the statement's start, whose operation list joins
        // it again (the calls up to the site's only read their texts).
        if (checked_ == nullptr || !reads_only_ || scratch_ == nullptr) return false;
        checked_->push_back(code_.code.size());
        if (!sl_bound::compile_joined_key(form_, bound, k, false, statement_, code_, scratch_, &key)) return false;
        checked_->push_back(code_.code.size());
        code_.code.push_back(key);
        subscripts[k] = {false, key.result, 0};
        continue;
      }
      if (!keys || (checked_ == nullptr && taken_over_ == nullptr) ||
          !sl_bound::key_instruction(form_, bound, k, false, statement_, code_, scratch_, &key))
        return false;
      if (checked_ != nullptr)
        checked_->push_back(code_.code.size());
      else
        taken_over_->emplace_back(code_.code.size(), call_at_);
      code_.code.push_back(key);
      subscripts[k] = {false, key.result, 0};
    }
    out->variable = bound.index;
    out->native = bound.native;
    out->frame = frame;
    out->first = static_cast<int32_t>(code_.arguments.size());
    out->axes = bound.more_subscripts + 1;
    code_.arguments.insert(code_.arguments.end(), subscripts, subscripts + out->axes);
    return true;
  }
  // The int locals held in registers that the form names, a bit by
  // register (dword and qword locals among them).
  uint64_t named() const {
    uint64_t named = 0;
    auto note = [&](const sl_bound_value_s& value) {
      if (held_local(value)) named |= uint64_t(1) << value.index;
    };
    auto note_operand = [&](const sl_bound_operand_s& operand) {
      note(operand);
      if (!operand.subscripted) return;
      note(operand.subscript);
      for (int k = 0; k < operand.more_subscripts && k < 2; ++k) note(form_.axis_of(operand, k + 1));
    };
    for (const sl_bound_rule_s& rule : form_.rules) {
      note_operand(rule.left);
      note_operand(rule.right);
    }
    for (const sl_bound_operand_s& argument : form_.arguments) note_operand(argument);
    return named;
  }
  // The call's arguments into the site; *locals: the int locals it is
  // given as variables, a bit by register. With reals, a float that float
  // arithmetic of the statement made before the call (`0.05 + cents /
  // 100.0`) is given by its bits in the rule's register, and *reals set.
  bool arguments(const sl_bound_rule_s& call, site_s* site, uint64_t* locals, bool* reals = nullptr) const {
    if (call.argument_count < 0 || call.argument_count >= SP_PARAMETER_SLOTS) return false;
    for (int a = 0; a < call.argument_count; ++a) {
      const sl_bound_operand_s& bound = form_.arguments[size_t(call.first_argument + a)];
      site_s::argument_s argument;
      if (bound.kind == SL_BOUND_ARRAY || bound.kind == SL_BOUND_HANDLE) {
        // A global array or handle, or one of the frame's (in a running call).
        const bool frame = frame_array(bound);
        if (bound.subscripted || bound.index < 0 || (!frame && bound.source != SL_BOUND_GLOBAL)) return false;
        argument.source = bound.kind == SL_BOUND_ARRAY ? site_s::WHOLE_ARRAY : site_s::HANDLE;
        argument.element.variable = bound.index;
        argument.element.native = bound.native;
        argument.element.frame = frame;
      } else if (bound.subscripted) {
        // (A float array's element is taken as a store's target of one is.)
        const bool real = bound.kind == SL_BOUND_FLOAT;
        if (!element_of(bound, &argument.element, true, real)) return false;
        argument.source = bound.kind == SL_BOUND_TEXT ? site_s::TEXT_ELEMENT
                          : real                      ? site_s::REAL_ELEMENT
                                                      : site_s::INTEGER_ELEMENT;
      } else if (bound.kind == SL_BOUND_TEXT && bound.source == SL_BOUND_RESULT && bound.index >= 0 &&
                 bound.index < 64 && ((joined_rules >> bound.index) & 1) != 0) {
        argument.source = site_s::TEXT_LITERAL;
        argument.value = {true, 0, joined_texts[bound.index]};
      } else if (bound.kind == SL_BOUND_TEXT && bound.source == SL_BOUND_LITERAL && bound.index >= 0 &&
                 size_t(bound.index) < form_.texts.size()) {
        argument.source = site_s::TEXT_LITERAL;
        argument.value = {true, 0, static_cast<int64_t>(code_.texts.size())};
        code_.texts.push_back(form_.texts[size_t(bound.index)]);
      } else if (text_local(bound)) {
        argument.source = site_s::TEXT_LOCAL;
        argument.value = {false, bound.index, 0};
      } else if (bound.source == SL_BOUND_GLOBAL && bound.index >= 0 &&
                 ((bound.kind == SL_BOUND_TEXT && bound.native == static_cast<uint32_t>(VP_TYPE_STRING)) ||
                  (bound.kind == SL_BOUND_INTEGER && bound.native == static_cast<uint32_t>(VP_TYPE_INT)))) {
        // A string global, passed as the variable as an element of no
        // subscripts is (its fetch is the plain variable's); an int global
        // likewise (`FormatString("Score %d.", score)`), read as the call is
        // made, as the call rule passes the variable.
        argument.source = bound.kind == SL_BOUND_TEXT ? site_s::TEXT_ELEMENT : site_s::INTEGER_ELEMENT;
        argument.element.variable = bound.index;
        argument.element.native = bound.native;
        argument.element.first = static_cast<int32_t>(code_.arguments.size());
        argument.element.axes = 0;
      } else if (bound.kind == SL_BOUND_FLOAT && bound.source == SL_BOUND_LITERAL) {
        argument.source = site_s::REAL;
        int64_t bits = 0;
        std::memcpy(&bits, &bound.real, sizeof bits);
        argument.value = {true, 0, bits};
      } else if (bound.kind == SL_BOUND_FLOAT && bound.source == SL_BOUND_LOCAL && bound.index >= 0 &&
                 bound.index < base_ && bound.native == static_cast<uint32_t>(VP_TYPE_FLOAT) &&
                 ((code_.real_slots >> bound.index) & 1) == 0) {
        // (A float held in a register is not: the code is made again with
        // its floats in the frame, where the site reads them.)
        argument.source = site_s::REAL;
        argument.local = bound.index;
        argument.element.native = bound.native;
      } else if (reals != nullptr && real_value(bound)) {
        argument.source = site_s::REAL;
        argument.value = {false, base_ + bound.index, 0};
        *reals = true;
      } else if (given_text(bound, site, &argument)) {
        // (Where the working pool holds it, as the call rule passes a
        // call's text.)
      } else if (int_value(bound, &argument.value)) {
        if (int_local(bound)) {
          argument.local = bound.index;
          *locals |= uint64_t(1) << bound.index;
        }
      } else if (held_local(bound)) {
        // A dword or qword local, passed as the variable as an int local
        // is: the frame holds it, of its type, for the call.
        argument.value = {false, bound.index, 0};
        argument.local = bound.index;
        *locals |= uint64_t(1) << bound.index;
      } else {
        return false;
      }
      site->arguments.push_back(argument);
    }
    return true;
  }
  // A float value an earlier rule's arithmetic made, held as its bits in
  // the rule's register.
  bool real_value(const sl_bound_operand_s& bound) const {
    if (bound.kind != SL_BOUND_FLOAT || bound.subscripted || bound.source != SL_BOUND_RESULT || bound.index < 0 ||
        bound.index >= call_at_)
      return false;
    const sl_bound_rule_s& made_by = form_.rules[size_t(bound.index)];
    return made_by.action == SL_BOUND_COMPUTE && made_by.kind == SL_BOUND_FLOAT && !made_by.text;
  }
  // The text of a built-in of the statement made before this call that
  // sets its text last (`HTMLAddCell(h, FormatString("r%d", i))`), with
  // other built-ins and int arithmetic alone between: its site keeps the
  // text in the working pool, its place in the built-in's register, with
  // where the pool stood before its call, which this call cuts it back to.
  // (One such text a call.)
  bool given_text(const sl_bound_operand_s& bound, site_s* site, site_s::argument_s* out) const {
    if (bound.source != SL_BOUND_CALL_RESULT || bound.subscripted ||
        bound.index < 0 || bound.index >= call_at_ || bound.index >= 32 || site->given_start >= 0 ||
        scratch_ == nullptr || *scratch_ >= sl_machine::MOST_REGISTERS)
      return false;
    const sl_bound_rule_s& made_by = form_.rules[size_t(bound.index)];
    if (!made_by.builtin || !sl_bound::sets_text_last(made_by.code)) return false;
    for (int k = bound.index + 1; k < call_at_; ++k)
      if (form_.rules[size_t(k)].action == SL_BOUND_USER_CALL && !form_.rules[size_t(k)].builtin) return false;
    site_s* given = nullptr;
    for (size_t at = code_.code.size(); at-- > 0 && code_.code[at].statement == statement_;) {
      const sl_register_instruction_s& made = code_.code[at];
      if (made.op == SL_REGISTER_BUILTIN && made.result == base_ + bound.index && made.site >= 0 &&
          code_.sites[size_t(made.site)].use == site_s::RESULT && !code_.sites[size_t(made.site)].text_given) {
        given = &code_.sites[size_t(made.site)];
        break;
      }
    }
    if (given == nullptr) return false;
    given->text_given = true;
    given->text_start = (*scratch_)++;
    site->given_start = given->text_start;
    site->given_rules |= uint32_t(1) << bound.index;
    out->source = site_s::TEXT_GIVEN;
    out->value = {false, base_ + bound.index, 0};
    return true;
  }

 private:
  bool reads_only_;
  const sl_bound_form_s& form_;
  int call_at_;
  sl_register_function_s& code_;
  int base_;
  int statement_;
  int32_t* scratch_;
  std::vector<size_t>* checked_;
  std::vector<std::pair<size_t, int>>* taken_over_;
};

// Whether a site is a built-in of numbers whose float goes on in a
// statement of numbers' registers, given nothing or one int or float that
// its site reads where it lies (a literal, a register, a float local):
// the number way (run_number_site).
bool number_site(const site_s& site) {
  if (site.use != site_s::RESULT || !site.numbers || site.key_query != site_s::NO_KEY_QUERY || site.global_target ||
      site.given_start >= 0 || site.text_given)
    return false;
  const script::number_builtin_s way = script::number_builtin(site.code);
  if (way.value == nullptr || site.arguments.size() != size_t(way.arguments)) return false;
  for (const site_s::argument_s& argument : site.arguments)
    if (argument.source != site_s::INTEGER && argument.source != site_s::REAL) return false;
  return true;
}

// Whether a site's calls may go the lean way (site_s::lean), and which.
uint8_t lean_site(const site_s& site) {
  if (number_site(site)) return site_s::LEAN_NUMBER;
  // (A text stored into an element of a string array: the element way.)
  const bool element = site.use == site_s::STORE_ELEMENT && site.form != nullptr &&
                       site.form->rules[size_t(site.rule + 1)].text;
  // (And an int into an int array's element: the element way too, which
  // stores a plain int there and leaves any other value to the general
  // store.)
  const bool int_element = site.use == site_s::STORE_ELEMENT && site.form != nullptr &&
                           site.form->rules[size_t(site.rule + 1)].kind == SL_BOUND_INTEGER &&
                           !site.form->rules[size_t(site.rule + 1)].text &&
                           site.stored.native == static_cast<uint32_t>(VP_TYPE_INT);
  // (GetStringSegment of a literal or a string local from int positions
  // stored into a string global: the segment way of its own, whose other
  // way is the general one.)
  // (And appended onto a string local or global: the segment way that
  // appends.)
  // (Of a string global too, given as an element of no subscripts.)
  const bool plain_segment =
      site.key_query == site_s::NO_KEY_QUERY && site.texts_in_place && site.code == sl_machine::GET_STRING_SEGMENT &&
      (site.arguments.size() == 2 || site.arguments.size() == 3) &&
      (site.arguments[0].source == site_s::TEXT_LITERAL || site.arguments[0].source == site_s::TEXT_LOCAL ||
       (site.arguments[0].source == site_s::TEXT_ELEMENT && site.arguments[0].element.axes == 0 &&
        !site.arguments[0].element.frame &&
        site.arguments[0].element.native == static_cast<uint32_t>(VP_TYPE_STRING))) &&
      site.arguments[1].source == site_s::INTEGER && site.arguments.back().source == site_s::INTEGER;
  // (A string global's segment stored into a local or given to a later
  // built-in is that way's too: the other segment ways' own other ways
  // read no global.)
  const bool global_source = plain_segment && site.arguments[0].source == site_s::TEXT_ELEMENT;
  if (plain_segment && (site.global_target || global_source) &&
      (site.use == site_s::STORE_TEXT || (global_source && site.use == site_s::RESULT)))
    return site_s::LEAN_SEGMENT_GLOBAL;
  // (And compared: the comparing segment way, whose other way for it is the
  // general one.)
  if (global_source && site.use == site_s::COMPARE_TEXT) return site_s::LEAN_SEGMENT_COMPARED;
  // (MakeLowerCase or MakeUpperCase of one text, its case changed by the
  // site itself: the case way, whose other way is the one its argument
  // takes below.)
  if (site.key_query == site_s::NO_KEY_QUERY && site.texts_in_place && !site.global_target &&
      (site.code == sl_machine::MAKE_LOWER_CASE || site.code == sl_machine::MAKE_UPPER_CASE) &&
      site.arguments.size() == 1 && (site.use == site_s::RESULT || site.use == site_s::STORE_TEXT) &&
      (site.arguments[0].source == site_s::TEXT_LITERAL || site.arguments[0].source == site_s::TEXT_LOCAL ||
       (site.arguments[0].source == site_s::TEXT_ELEMENT && site.arguments[0].element.axes >= 1)))
    return site_s::LEAN_CASE;
  if (plain_segment && site.use == site_s::APPEND_TEXT) return site_s::LEAN_SEGMENT_APPEND;
  // (ArrayGetKeyName stored into a string local: the key name way, whose
  // other way is the general one.)
  if (site.key_query == site_s::NO_KEY_QUERY && site.code == sl_machine::ARRAY_GET_KEY_NAME &&
      site.use == site_s::STORE_TEXT && !site.global_target &&
      (site.arguments.size() == 2 || site.arguments.size() == 3) &&
      site.arguments[0].source == site_s::WHOLE_ARRAY && site.arguments[1].source == site_s::INTEGER &&
      (site.arguments.size() == 2 ||
       (site.arguments[2].source == site_s::INTEGER && site.arguments[2].value.immediate &&
        site.arguments[2].local < 0 && site.arguments[2].value.value >= 0 &&
        site.arguments[2].value.value <= 0x7FFFFFFF)))
    return site_s::LEAN_KEY_NAME;
  if (site.key_query != site_s::NO_KEY_QUERY || site.global_target ||
      (site.use != site_s::VALUE && site.use != site_s::STORE_INTEGER && site.use != site_s::STORE_TEXT &&
       site.use != site_s::COMPARE && site.use != site_s::RESULT && site.use != site_s::RETURN_VALUE &&
       site.use != site_s::COMPARE_TEXT && !element && !int_element))
    return site_s::NOT_LEAN;
  uint8_t way = site_s::LEAN;
  bool elements = false;
  for (const site_s::argument_s& argument : site.arguments) {
    if (argument.source == site_s::INTEGER) continue;
    // (Elements among the arguments, by subscripts: the elements way. A
    // string global given as an element of none is the general way's.)
    if ((argument.source == site_s::TEXT_ELEMENT || argument.source == site_s::INTEGER_ELEMENT) &&
        argument.element.axes >= 1) {
      elements = true;
      continue;
    }
    if ((argument.source != site_s::TEXT_LITERAL && argument.source != site_s::TEXT_LOCAL &&
         argument.source != site_s::TEXT_GIVEN) ||
        !site.texts_in_place)
      return site_s::NOT_LEAN;
    if (argument.source == site_s::TEXT_GIVEN) way = site_s::LEAN_WIDE;
  }
  // (The element ways, for a built-in that only reads its texts: they make
  // none of the frame's int locals the built-in's, and take no earlier
  // built-in's text.)
  // (GetStringSegment of a literal, a local or an element from int
  // positions, stored into a string local or an element: the segment ways.)
  const bool segment = way == site_s::LEAN && site.texts_in_place && site.code == sl_machine::GET_STRING_SEGMENT &&
                       (site.arguments.size() == 2 || site.arguments.size() == 3) &&
                       site.arguments[0].source != site_s::INTEGER &&
                       site.arguments[1].source == site_s::INTEGER && site.arguments.back().source == site_s::INTEGER;
  if (elements) {
    if (!site.texts_in_place || way != site_s::LEAN) return site_s::NOT_LEAN;
    return segment && site.use == site_s::STORE_TEXT ? site_s::LEAN_SEGMENT_OF_ELEMENT : site_s::LEAN_ELEMENTS;
  }
  if (element)
    return site.texts_in_place && way == site_s::LEAN ? segment ? site_s::LEAN_SEGMENT_ELEMENT : site_s::LEAN_ELEMENT
                                                      : site_s::NOT_LEAN;
  if (int_element)
    return site.texts_in_place && way == site_s::LEAN && !segment ? site_s::LEAN_ELEMENT : site_s::NOT_LEAN;
  // (A RESULT's text is found to be given to a later built-in only once
  // that built-in's site is made: the segment way asks at its call.)
  if (segment && (site.use == site_s::STORE_TEXT || site.use == site_s::RESULT)) return site_s::LEAN_SEGMENT;
  if (segment && site.use == site_s::RETURN_VALUE) return site_s::LEAN_SEGMENT_RETURNED;
  if (segment && site.use == site_s::COMPARE_TEXT) return site_s::LEAN_SEGMENT_COMPARED;
  return site.use == site_s::COMPARE_TEXT ? uint8_t(site_s::LEAN_COMPARE) : way;
}

// The other side of a built-in's text compared (COMPARE_TEXT), into the
// site: false for any side but a text literal, a string local of the
// frame, a string global or an element of a string array by int
// subscripts.
bool compared_text_of(const site_maker& maker, const sl_bound_form_s& form, int call_at, const sl_bound_rule_s& after,
                      sl_register_function_s& code, site_s* site) {
  const auto names_call = [call_at](const sl_bound_operand_s& side) {
    return !side.subscripted && side.source == SL_BOUND_CALL_RESULT && side.index == call_at;
  };
  const bool left_call = names_call(after.left), right_call = names_call(after.right);
  if (left_call == right_call) return false;
  const sl_bound_operand_s& other = left_call ? after.right : after.left;
  if (site_s::argument_s given; other.source == SL_BOUND_CALL_RESULT && maker.given_text(other, site, &given)) {
    // An earlier built-in's text ("GetStringSegment(a, i, 1) ==
    // GetStringSegment(b, j, 1)"), left in the working pool by its site.
    site->comparand = {false, given.value.slot, 3};
  } else if (other.kind != SL_BOUND_TEXT) {
    return false;
  } else if (other.subscripted) {
    if (!maker.element_of(other, &site->stored)) return false;
    site->comparand = {false, 0, 2};
  } else if (other.source == SL_BOUND_LITERAL && other.index >= 0 && size_t(other.index) < form.texts.size()) {
    site->comparand = {true, 0, static_cast<int64_t>(code.texts.size())};
    code.texts.push_back(form.texts[size_t(other.index)]);
  } else if (other.source == SL_BOUND_GLOBAL && other.index >= 0 &&
             other.native == static_cast<uint32_t>(VP_TYPE_STRING)) {
    site->comparand = {false, other.index, 1};
  } else if (maker.text_local(other)) {
    site->comparand = {false, other.index, 0};
  } else {
    return false;
  }
  site->use = site_s::COMPARE_TEXT;
  site->swapped = right_call;
  site->compare = after.op;
  return true;
}

// The joins of texts given to the call at rule call_at, a built-in that
// only reads its texts (reads_only): each a chain of joins of texts of the code and
// string variables (each join's left side the one before), whose rules'
// values nothing else reads. Their rules, a bit each; *ends: the rules
// that end them, whose texts the call is given.
uint64_t given_joins(const sl_bound_form_s& form, int call_at, bool reads_only, uint64_t* ends) {
  const sl_bound_rule_s& call = form.rules[size_t(call_at)];
  *ends = 0;
  if (!(call.action == SL_BOUND_CALL || (call.action == SL_BOUND_USER_CALL && call.builtin)) || !reads_only) return 0;
  const auto join = [](const sl_bound_rule_s& rule) {
    return rule.text && rule.kind == SL_BOUND_TEXT && rule.action == SL_BOUND_COMPUTE && rule.op == sl_op::ADD &&
           rule.has_left && !rule.right.subscripted && rule.right.source != SL_BOUND_RESULT &&
           rule.right.source != SL_BOUND_CALL_RESULT && !rule.left.subscripted &&
           rule.left.source != SL_BOUND_CALL_RESULT;
  };
  uint64_t rules = 0;
  for (int a = 0; a < call.argument_count; ++a) {
    const sl_bound_operand_s& given = form.arguments[size_t(call.first_argument + a)];
    if (given.subscripted || given.source != SL_BOUND_RESULT || given.kind != SL_BOUND_TEXT || given.index < 0 ||
        given.index >= call_at || ((*ends >> given.index) & 1) != 0)
      continue;
    uint64_t chain = 0;
    for (int32_t r = given.index;;) {
      const sl_bound_rule_s& rule = form.rules[size_t(r)];
      if (!join(rule)) return *ends = 0;
      chain |= uint64_t(1) << r;
      if (rule.left.source != SL_BOUND_RESULT) break;
      if (rule.left.index < 0 || rule.left.index >= r) return *ends = 0;
      r = rule.left.index;
    }
    rules |= chain;
    *ends |= uint64_t(1) << given.index;
  }
  if (rules == 0) return 0;
  // Each of their values read once, by the next join or by the call.
  int reads[64] = {};
  const auto note = [&](const sl_bound_value_s& value) {
    if (value.source == SL_BOUND_RESULT && value.index >= 0 && value.index < 64) ++reads[value.index];
  };
  const auto note_operand = [&](const sl_bound_operand_s& operand) {
    note(operand);
    for (int k = 0; operand.subscripted && k <= operand.more_subscripts && k < 3; ++k) note(form.axis_of(operand, k));
  };
  for (const sl_bound_rule_s& rule : form.rules) {
    if (rule.has_left) note_operand(rule.left);
    note_operand(rule.right);
  }
  for (const sl_bound_operand_s& argument : form.arguments) note_operand(argument);
  for (int r = 0; r < 64; ++r)
    if (((rules >> r) & 1) != 0 && reads[r] != 1) return *ends = 0;
  return rules;
}

}  // namespace

bool sl_bound::compile_call_site(script& object, const sl_bound_form_s& form, int statement, int first_statement,
                                 bool test, sl_register_function_s& code, sl_register_instruction_s* made,
                                 std::vector<size_t>* checked, bool returns, int32_t into) {
  const int base = code.variables;
  const int count = static_cast<int>(form.rules.size());
  // The site's call: the last rule, the last but its store, or a built-in
  // whose int result one comparison after it takes. Built-ins before it
  // among its rules (`r = HTMLAddCell(h, FormatString("r%d", i))`) are made
  // with the rules before it, each a site of its own, this one made after
  // their calls.
  int call_at = -1, earlier_builtins = 0;
  for (int i = 0; i < count; ++i) {
    const sl_bound_rule_s& rule = form.rules[size_t(i)];
    const bool builtin = rule.action == SL_BOUND_CALL || (rule.action == SL_BOUND_USER_CALL && rule.builtin);
    if (rule.action == SL_BOUND_USER_CALL && !rule.builtin) return false;
    if (!builtin) continue;
    if (call_at >= 0) {
      if (form.rules[size_t(call_at)].action != SL_BOUND_USER_CALL) return false;
      ++earlier_builtins;
    }
    call_at = i;
  }
  // (Three rules from the call only for a text joined onto a string local,
  // "s = s + GetStringSegment(t, i, 1)".)
  if (call_at < 0 || count - call_at > 3 || (count - call_at == 3 && test) || base + count > 64) return false;
  // The rules before the call, integer arithmetic that stores nothing,
  // first: the keys' registers come after theirs.
  // (Float arithmetic among them, with no call before this one, made as a
  // statement of numbers is, its value's end left out: the float values
  // go to the call by their bits in the rules' registers.)
  int32_t before = -1;
  bool numbers = false;
  for (int k = 0; k < call_at && earlier_builtins == 0; ++k)
    numbers = numbers || (form.rules[size_t(k)].kind == SL_BOUND_FLOAT && !form.rules[size_t(k)].text);
  // Joins of texts given to the call (`FindInString(list, "|" + name +
  // "|", 0)`), each made by a JOIN_KEY into a text of the code just before
  // the call, which the site reads as a literal: the rules ending them,
  // and all their rules, left out of the rules made before.
  uint64_t joined_rules = 0, joins = 0;
  int64_t joined_texts[64];
  if (call_at > 0 && call_at < 64 && earlier_builtins == 0 && !numbers && checked != nullptr &&
      form.key_joins == 0 && !form.keys_by_joins)
    joins = given_joins(form, call_at, reads_texts_only(form.rules[size_t(call_at)].code), &joined_rules);
  if (call_at > 0) {
    sl_bound_form_s rules = form;
    rules.rules.resize(size_t(call_at));
    // (Joins given to the call are made as a key's joins are, where their
    // JOIN_KEY is; a form of a key's joins keeps its own.)
    if (joins != 0) rules.key_joins = joins;
    int32_t last = 0;
    const size_t first = code.code.size(), first_site = code.sites.size();
    if (numbers) {
      rules.builtin_calls = false;
      rules.lone_text = false;
      rules.user_calls = 0;
      if (!compile_number_statement(object, rules, statement, code, checked, false, false, nullptr, nullptr) ||
          code.code.empty() || code.code.back().op != SL_REGISTER_END_NUMBERS)
        return false;
      code.code.pop_back();
      last = -1;
      for (size_t i = first; i < code.code.size(); ++i) {
        const uint8_t op = code.code[i].op;
        // (The int stores are refused below, as after any form.)
        if (op == SL_REGISTER_STORE_REAL || op == SL_REGISTER_STORE_FLOAT || op == SL_REGISTER_STORE_ELEMENTS)
          return false;
      }
    } else if ((joins & ~uint64_t(0) >> (64 - call_at)) != (~uint64_t(0) >> (64 - call_at)) &&
               !compile_register_form(object, rules, statement, first_statement, code, &last, checked)) {
      return false;
    }
    // (What the texts' joins refuse goes on at the statement's start,
    // nothing of it done: the rules before make no call and store nothing.)
    for (int k = 0; k < call_at; ++k) {
      if (((joined_rules >> k) & 1) == 0) continue;
      checked->push_back(code.code.size());
      if (!compile_given_join(rules, k, statement, code, &joined_texts[k])) return false;
    }
    // (The words' int after a join is no rule's register.)
    if (((joins >> (call_at - 1)) & 1) != 0) last = -1;
    // (The earlier built-ins' sites and instructions name the statement's
    // form, which outlives this copy of its first rules.)
    for (size_t i = first_site; i < code.sites.size(); ++i)
      if (code.sites[i].form == &rules) code.sites[i].form = &form;
    for (size_t i = first; i < code.code.size(); ++i) {
      if (code.code[i].form == &rules) code.code[i].form = &form;
      const uint8_t op = code.code[i].op;
      if (op == SL_REGISTER_STORE || op == SL_REGISTER_INCREMENT || op == SL_REGISTER_STORE_GLOBAL ||
          op == SL_REGISTER_INCREMENT_GLOBAL || op == SL_REGISTER_STORE_ELEMENT || op == SL_REGISTER_CALL)
        return false;
    }
    before = last;
  }
  const sl_bound_rule_s& call_rule = form.rules[size_t(call_at)];
  site_s site;
  site.code = call_rule.code;
  site.form = &form;
  site.rule = call_at;
  site.before = before;
  // (After the earlier built-ins' calls, what this site refuses before its
  // call goes on in the operation list at its call.)
  // (Beside a joined key the earlier built-ins only read their texts: the
  // statement's start makes them again unseen, and the key's join, which
  // the list does not take at the call, with them.)
  site.after_call = earlier_builtins > 0 && !form.key_readers;
  int32_t scratch = std::max(code.registers, base + count);
  bool reads_only = true;
  for (int k = 0; k <= call_at; ++k)
    if (form.rules[size_t(k)].action == SL_BOUND_USER_CALL || form.rules[size_t(k)].action == SL_BOUND_CALL)
      reads_only = reads_only && reads_texts_only(form.rules[size_t(k)].code);
  site_maker maker(form, call_at, code, statement, &scratch, checked, nullptr, reads_only);
  maker.take_earlier(joined_texts, joined_rules, reading_builtins_before(form, call_at));
  uint64_t locals = 0;
  bool reals = false;
  if (!maker.arguments(call_rule, &site, &locals, &reals)) return false;
  // (A built-in's text given to the call, made last before it, leaves the
  // words' int as it was: no value of the rules before is set.)
  if (call_at > 0 && call_at <= 32 && ((site.given_rules >> (call_at - 1)) & 1) != 0) site.before = -1;
  // What the statement does with the result.
  if (returns && call_at + 2 == count && !test) {
    // The call's text compared and the comparison's 0 or 1 returned from
    // an int, dword or qword function ("return GetStringSegment(s, n - k,
    // k) == suffix;"): COMPARE_TEXT, its value into the RETURN's register.
    const sl_bound_rule_s& compare = form.rules[size_t(call_at + 1)];
    if (call_rule.action != SL_BOUND_USER_CALL || !call_rule.builtin || !compare.text ||
        compare.action != SL_BOUND_COMPUTE || compare.kind != SL_BOUND_INTEGER || !compare.has_left ||
        !comparison(compare.op) || !sl_machine::integer_local(static_cast<uint32_t>(code.return_type)) ||
        !compared_text_of(maker, form, call_at, compare, code, &site))
      return false;
    site.return_int = true;
  } else if (returns) {
    if (call_at + 1 != count || call_rule.action != SL_BOUND_CALL || test) return false;
    site.use = site_s::RETURN_VALUE;
  } else if (call_at + 1 == count) {
    if (call_rule.action != SL_BOUND_CALL || (into >= 0 && (test || into >= sl_machine::MOST_REGISTERS))) return false;
    site.use = into >= 0 ? site_s::RESULT : site_s::VALUE;
  } else if (call_at + 3 == count && form.rules[size_t(call_at + 1)].text &&
             form.rules[size_t(call_at + 1)].kind == SL_BOUND_INTEGER) {
    // The call's text compared with a text, the comparison's value stored
    // into an int local's register ("same = (ca == GetStringSegment(b, j,
    // 1));"): COMPARE_TEXT, target the local.
    const sl_bound_rule_s& compare = form.rules[size_t(call_at + 1)];
    const sl_bound_rule_s& store = form.rules[size_t(call_at + 2)];
    if (call_rule.action != SL_BOUND_USER_CALL || !call_rule.builtin || compare.action != SL_BOUND_COMPUTE ||
        !compare.has_left || !comparison(compare.op) || store.action != SL_BOUND_STORE || store.text ||
        store.op != sl_op::ASSIGN || !store.has_left || store.kind != SL_BOUND_INTEGER ||
        !maker.int_local(store.left) || store.left.subscripted || store.right.subscripted ||
        store.right.source != SL_BOUND_RESULT || store.right.index != call_at + 1 ||
        !compared_text_of(maker, form, call_at, compare, code, &site))
      return false;
    site.target = store.left.index;
  } else if (call_at + 3 == count) {
    // The text joined onto a plain string local of the frame and stored
    // back into it.
    const sl_bound_rule_s& join = form.rules[size_t(call_at + 1)];
    const sl_bound_rule_s& store = form.rules[size_t(call_at + 2)];
    // (A built-in inside the statement, as a comparison's is.)
    if (call_rule.action != SL_BOUND_USER_CALL || !call_rule.builtin || join.action != SL_BOUND_COMPUTE ||
        join.kind != SL_BOUND_TEXT ||
        !join.text || join.op != sl_op::ADD || !join.has_left || join.left.subscripted || join.right.subscripted ||
        join.right.source != SL_BOUND_CALL_RESULT || join.right.index != call_at || !maker.text_local(join.left) ||
        store.action != SL_BOUND_STORE || !store.text || store.op != sl_op::ASSIGN || !store.has_left ||
        store.kind != SL_BOUND_INTEGER || store.left.subscripted || store.left.source != join.left.source ||
        store.left.index != join.left.index || store.right.subscripted || store.right.source != SL_BOUND_RESULT ||
        store.right.index != call_at + 1)
      return false;
    site.use = site_s::APPEND_TEXT;
    site.target = join.left.index;
  } else {
    const sl_bound_rule_s& after = form.rules[size_t(call_at + 1)];
    if (call_rule.action == SL_BOUND_CALL) {
      if (!after.call_store || after.right.source != SL_BOUND_CALL_RESULT || after.right.index != call_at)
        return false;
      if (after.left.subscripted) {
        // An element: stored through the store's own steps.
        if (!maker.element_of(after.left, &site.stored, false, true, &site.target_keys) ||
            after.text != (after.left.kind == SL_BOUND_TEXT))
          return false;
        site.use = site_s::STORE_ELEMENT;
      } else if (after.kind == SL_BOUND_HANDLE || after.kind == SL_BOUND_ARRAY) {
        // A handle variable or a whole array, global or of the frame,
        // through the handle or the cluster assignment's steps.
        const bool frame = maker.frame_array(after.left);
        if (after.left.index < 0 || (!frame && after.left.source != SL_BOUND_GLOBAL)) return false;
        site.stored.variable = after.left.index;
        site.stored.native = after.left.native;
        site.stored.frame = frame;
        site.use = after.kind == SL_BOUND_HANDLE ? site_s::STORE_HANDLE : site_s::STORE_ARRAY;
      } else if (after.text && maker.text_local(after.left)) {
        site.use = site_s::STORE_TEXT;
      } else if (after.text && after.left.source == SL_BOUND_GLOBAL && after.left.index >= 0 &&
                 after.left.kind == SL_BOUND_TEXT && after.left.native == static_cast<uint32_t>(VP_TYPE_STRING)) {
        site.use = site_s::STORE_TEXT;
        site.global_target = true;
      } else if (!after.text && after.kind == SL_BOUND_INTEGER && maker.int_local(after.left)) {
        site.use = site_s::STORE_INTEGER;
      } else if (!after.text && after.kind == SL_BOUND_INTEGER && after.left.kind == SL_BOUND_INTEGER &&
                 after.left.source == SL_BOUND_GLOBAL && after.left.index >= 0) {
        site.use = site_s::STORE_GLOBAL_INTEGER;
        site.global_target = true;
      } else if (!after.text && after.kind == SL_BOUND_FLOAT && after.left.kind == SL_BOUND_FLOAT &&
                 after.left.native == static_cast<uint32_t>(VP_TYPE_FLOAT) && after.left.index >= 0 &&
                 (after.left.source == SL_BOUND_GLOBAL ||
                  (after.left.source == SL_BOUND_LOCAL && after.left.index < base &&
                   ((code.frame_slots >> after.left.index) & 1) != 0))) {
        // (A float local held in its register is named by no site: the
        // code is made with its floats in the frame then.)
        site.use = site_s::STORE_FLOAT;
        site.global_target = after.left.source == SL_BOUND_GLOBAL;
      } else {
        return false;
      }
      site.target = after.left.index;
      if (after.left.subscripted || site.use == site_s::STORE_HANDLE || site.use == site_s::STORE_ARRAY)
        site.target = -1;
    } else if (after.text && after.action == SL_BOUND_STORE && after.op == sl_op::ADD_ASSIGN &&
               call_at + 2 == count && call_rule.builtin && after.has_left && after.kind == SL_BOUND_INTEGER &&
               !after.left.subscripted &&
               (maker.text_local(after.left) ||
                (after.left.source == SL_BOUND_GLOBAL && after.left.index >= 0 &&
                 after.left.kind == SL_BOUND_TEXT && after.left.native == static_cast<uint32_t>(VP_TYPE_STRING))) &&
               !after.right.subscripted && after.right.source == SL_BOUND_CALL_RESULT &&
               after.right.index == call_at) {
      // The call's text appended onto a plain string local or a string
      // global ("out += GetStringSegment(s, i, 1);"), as "out = out + ..."
      // joins it.
      site.use = site_s::APPEND_TEXT;
      site.target = after.left.index;
      site.global_target = after.left.source == SL_BOUND_GLOBAL;
    } else if (after.text) {
      // The call's text compared with a text ("ca == GetStringSegment(b,
      // j - 1, 1)"): a literal, a string local or global, or an element of
      // a string array.
      if (after.action != SL_BOUND_COMPUTE || after.kind != SL_BOUND_INTEGER || !after.has_left ||
          !comparison(after.op) || !compared_text_of(maker, form, call_at, after, code, &site))
        return false;
    } else {
      if (after.action != SL_BOUND_COMPUTE || after.kind != SL_BOUND_INTEGER || after.text || !after.has_left ||
          !comparison(after.op) || after.left.subscripted || after.right.subscripted)
        return false;
      const bool left_call = after.left.source == SL_BOUND_CALL_RESULT && after.left.index == call_at;
      const bool right_call = after.right.source == SL_BOUND_CALL_RESULT && after.right.index == call_at;
      if (left_call == right_call || !maker.int_value(left_call ? after.right : after.left, &site.comparand))
        return false;
      site.use = site_s::COMPARE;
      site.swapped = right_call;
      site.compare = after.op;
    }
  }
  // Floats of the rules before the call go only to a call whose value is
  // stored or returned, which sets the statement's value itself: the
  // take-overs at and after any other call read the rules' registers as
  // ints.
  if ((reals || numbers) &&
      (site.after_call ||
       (site.use != site_s::STORE_TEXT && site.use != site_s::STORE_INTEGER && site.use != site_s::STORE_ELEMENT &&
        site.use != site_s::RETURN_VALUE)))
    return false;
  if (code.registers < scratch) code.registers = scratch;
  *made = sl_register_instruction_s{};
  site.named = maker.named();
  // (A comparison's value stored into an int local by the operation list,
  // which takes the statement over after the call, is read back from the
  // frame.)
  if (site.use == site_s::COMPARE_TEXT && site.target >= 0) site.named |= uint64_t(1) << site.target;
  site.texts_in_place = reads_texts_only(site.code);
  site.text_sink = sets_text_last(site.code) &&
                   (site.use == site_s::STORE_TEXT || site.use == site_s::COMPARE_TEXT ||
                    (site.use == site_s::STORE_ELEMENT && form.rules[size_t(call_at + 1)].text) ||
                    (site.use == site_s::RETURN_VALUE && code.text_result));
  // (A joined text is a literal whose bytes change from call to call: no
  // lean way, which keeps a literal's slot filled, and no key query, which
  // keeps a literal key's answers.)
  if (joined_rules == 0) mark_key_query(&site);
  site.lean = joined_rules == 0 ? lean_site(site) : uint8_t(site_s::NOT_LEAN);
  if (site.lean == site_s::LEAN_NUMBER) site.number = script::number_builtin(site.code).value;
  // (What follows such a call in its statement, on any way, is a
  // comparison, an int local's store or a plain string local's, and a
  // string store moves no array; an element compared may be read past its
  // array's end by the operation list, which may grow it, and so may an
  // element given as an argument, read by the site, the built-in or the
  // operation list taking over.)
  bool elements_given = false;
  for (const site_s::argument_s& argument : site.arguments)
    elements_given = elements_given || ((argument.source == site_s::TEXT_ELEMENT ||
                                         argument.source == site_s::INTEGER_ELEMENT ||
                                         argument.source == site_s::REAL_ELEMENT) &&
                                        argument.element.axes >= 1);
  site.keeps_records = site.texts_in_place && site.key_query == site_s::NO_KEY_QUERY && !elements_given &&
                       (site.use == site_s::VALUE || site.use == site_s::STORE_INTEGER ||
                        (site.use == site_s::STORE_TEXT && !site.global_target) || site.use == site_s::COMPARE ||
                        (site.use == site_s::COMPARE_TEXT && site.comparand.value != 2));
  made->op = test ? SL_REGISTER_BUILTIN_IF : SL_REGISTER_BUILTIN;
  made->statement = statement;
  made->form = &form;
  made->locals = locals;
  made->site = static_cast<int32_t>(code.sites.size());
  if (site.use == site_s::RESULT && into >= 0) {
    made->result = into;
    if (code.registers < into + 1) code.registers = into + 1;
  }
  code.sites.push_back(std::move(site));
  return true;
}

bool sl_bound::builtin_arithmetic_form(const sl_bound_form_s& form) {
  int builtins = 0;
  for (const sl_bound_rule_s& rule : form.rules) {
    if (rule.action == SL_BOUND_CALL) return false;
    if (rule.action != SL_BOUND_USER_CALL) continue;
    if (!rule.builtin) return builtins > 0;
    ++builtins;
  }
  return builtins > 0;
}

bool sl_bound::compared_call_form(const sl_bound_form_s& form) {
  const size_t count = form.rules.size();
  if (count < 2) return false;
  const sl_bound_rule_s& compare = form.rules.back();
  const sl_bound_rule_s& call = form.rules[count - 2];
  if (!compare.text || compare.kind != SL_BOUND_INTEGER || compare.action != SL_BOUND_COMPUTE || !compare.has_left ||
      !comparison(compare.op) || call.action != SL_BOUND_USER_CALL || !call.builtin)
    return false;
  // (Earlier built-ins too: one whose text is compared, or given to the
  // call.)
  for (size_t i = 0; i + 2 < count; ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    if (rule.action == SL_BOUND_USER_CALL && rule.builtin) continue;
    if ((rule.action != SL_BOUND_COMPUTE && rule.action != SL_BOUND_SINGLE) || rule.text ||
        rule.kind != SL_BOUND_INTEGER)
      return false;
  }
  return true;
}

bool sl_bound::user_calls_elements_form(const sl_bound_form_s& form) {
  if (form.lone_text || form.builtin_calls || form.rules.empty()) return false;
  bool elements = false;
  for (const sl_bound_rule_s& rule : form.rules) {
    // (A string function's text stored by the form's last rule, "s =
    // mark(rolls[p][b])": the call's own store.)
    if (rule.call_store && rule.text && &rule == &form.rules.back() && form.rules.size() > 1) continue;
    if (rule.action == SL_BOUND_CALL || rule.text) return false;
    if (rule.action == SL_BOUND_USER_CALL) {
      if (rule.builtin) return false;
      // (An int element given as an argument, "depth(lower[node])", is
      // read as the call's operand is.)
      for (int a = 0; a < rule.argument_count; ++a) {
        const sl_bound_operand_s& argument = form.arguments[size_t(rule.first_argument + a)];
        elements = elements || (argument.subscripted && argument.kind == SL_BOUND_INTEGER);
      }
      continue;
    }
    if (rule.kind != SL_BOUND_INTEGER) return false;
    elements = elements || (rule.has_left && rule.left.subscripted) || rule.right.subscripted;
  }
  return elements;
}

bool sl_bound::axes_arithmetic_form(const sl_bound_form_s& form) {
  if (!int_elements_form(form)) return false;
  for (const sl_bound_rule_s& rule : form.rules) {
    if (rule.has_left && rule.left.subscripted && rule.left.more_subscripts > 0) return true;
    if (rule.right.subscripted && rule.right.more_subscripts > 0) return true;
  }
  return false;
}

bool sl_bound::int_elements_form(const sl_bound_form_s& form) {
  if (form.user_calls > 0 || form.lone_text || form.builtin_calls || form.rules.empty()) return false;
  for (const sl_bound_rule_s& rule : form.rules) {
    if ((rule.action != SL_BOUND_COMPUTE && rule.action != SL_BOUND_SINGLE) || rule.text ||
        rule.kind != SL_BOUND_INTEGER)
      return false;
    for (const sl_bound_operand_s* operand : {&rule.left, &rule.right}) {
      if (operand == &rule.left && !rule.has_left) continue;
      if (operand->kind != SL_BOUND_INTEGER || operand->source == SL_BOUND_CALL_RESULT) return false;
    }
  }
  return true;
}

uint64_t sl_bound::reading_builtins_before(const sl_bound_form_s& form, int rule) {
  uint64_t builtins = 0;
  for (int k = 0; k < rule && k < 64; ++k)
    if (const sl_bound_rule_s& earlier = form.rules[size_t(k)];
        earlier.builtin && reads_texts_only(earlier.code) && !sets_text_last(earlier.code))
      builtins |= uint64_t(1) << k;
  return builtins;
}

uint64_t sl_bound::given_join_rules(const sl_bound_form_s& form) {
  if (form.key_joins != 0 || form.keys_by_joins) return 0;
  for (size_t i = 0; i < form.rules.size() && i < 64; ++i) {
    const sl_bound_rule_s& rule = form.rules[i];
    if (rule.action == SL_BOUND_COMPUTE || rule.action == SL_BOUND_SINGLE) continue;
    if (rule.action != SL_BOUND_USER_CALL || !rule.builtin) return 0;
    uint64_t ends = 0;
    return given_joins(form, static_cast<int>(i), reads_texts_only(rule.code), &ends);
  }
  return 0;
}

bool sl_bound::compile_call_result(const sl_bound_form_s& form, int rule, int statement, sl_register_function_s& code,
                                   sl_register_instruction_s* made, int32_t* scratch, std::vector<size_t>* checked,
                                   bool after_call, std::vector<std::pair<size_t, int>>* taken_over,
                                   bool* compared, bool numbers, uint64_t joins) {
  const sl_bound_rule_s& call = form.rules[size_t(rule)];
  if (call.action != SL_BOUND_USER_CALL || !call.builtin) return false;
  // The joins given to it, made just before it (given_join_rules): what
  // they refuse goes on at the statement's start, nothing done before.
  uint64_t joined_rules = 0;
  int64_t joined_texts[64];
  if (joins != 0 && !after_call && !numbers && checked != nullptr && rule < 64) {
    if (given_joins(form, rule, reads_texts_only(call.code), &joined_rules) != joins) return false;
    sl_bound_form_s marked = form;
    marked.key_joins = joins;
    for (int k = 0; k < rule; ++k) {
      if (((joined_rules >> k) & 1) == 0) continue;
      checked->push_back(code.code.size());
      if (!compile_given_join(marked, k, statement, code, &joined_texts[k])) return false;
    }
  } else if (joins != 0) {
    return false;
  }
  // What the statement did before: built-ins' calls and int arithmetic
  // (in a statement of numbers, whose take-over reads its floats too,
  // anything it makes).
  for (int k = 0; after_call && !numbers && k < rule; ++k) {
    const sl_bound_rule_s& earlier = form.rules[size_t(k)];
    if ((earlier.action == SL_BOUND_USER_CALL && !earlier.builtin) ||
        (earlier.action != SL_BOUND_USER_CALL &&
         (earlier.action != SL_BOUND_COMPUTE || earlier.text || earlier.kind != SL_BOUND_INTEGER)))
      return false;
  }
  site_s site;
  site.code = call.code;
  site.form = &form;
  site.rule = rule;
  site.use = site_s::RESULT;
  // (An int global given as an element's subscript, "DecimalToFloat(
  // fields[at])", is read before anything is done when nothing before the
  // call can change it: no call made yet, no store or step before it, and
  // a call that only reads its texts.)
  bool reads_only = !after_call && reads_texts_only(call.code);
  for (int k = 0; reads_only && k < rule; ++k) {
    const sl_bound_rule_s& earlier = form.rules[size_t(k)];
    reads_only = earlier.action == SL_BOUND_COMPUTE || earlier.action == SL_BOUND_SINGLE;
  }
  site_maker maker(form, rule, code, statement, scratch, after_call ? nullptr : checked,
                   after_call ? taken_over : nullptr, reads_only);
  // (An earlier built-in's int given to this one, "DecimalToFloat(
  // GetStringSegment(s, 0, FindInString(s, \" \")))", from the register its
  // site put it in, as a call site takes it.)
  maker.take_earlier(joined_texts, joined_rules, reading_builtins_before(form, rule));
  uint64_t locals = 0;
  // (A statement of numbers gives a float its arithmetic made before the
  // call by its bits, `SquareRoot(x * x + 1.0)`.)
  bool reals = false;
  if (!maker.arguments(call, &site, &locals, numbers ? &reals : nullptr)) return false;
  // Its text compared with a text by the next rule, which alone reads it
  // ("n = n + (GetStringSegment(s, 1, 2) == \"bc\");"): COMPARE_TEXT, the
  // comparison's 0 or 1 into that rule's register for the instructions
  // after it (*compared set).
  int32_t result = code.variables + rule;
  if (compared != nullptr) {
    *compared = false;
    const size_t next = size_t(rule) + 1;
    bool alone = next < form.rules.size();
    const auto names_call = [rule](const sl_bound_operand_s& side) {
      return side.source == SL_BOUND_CALL_RESULT && side.index == rule;
    };
    for (size_t k = next + 1; alone && k < form.rules.size(); ++k)
      alone = !names_call(form.rules[k].left) && !names_call(form.rules[k].right);
    for (const sl_bound_operand_s& argument : form.arguments) alone = alone && !names_call(argument);
    if (alone) {
      const sl_bound_rule_s& compare = form.rules[next];
      if (compare.text && compare.action == SL_BOUND_COMPUTE && compare.kind == SL_BOUND_INTEGER &&
          compare.has_left && comparison(compare.op) &&
          compared_text_of(maker, form, rule, compare, code, &site)) {
        site.return_int = true;
        result = code.variables + rule + 1;
        *compared = true;
      }
    }
  }
  site.named = maker.named();
  site.texts_in_place = reads_texts_only(site.code);
  site.after_call = after_call;
  site.numbers = numbers;
  // (A joined text is a literal whose bytes change: as compile_call_site
  // makes such a site.)
  if (joined_rules == 0) mark_key_query(&site);
  site.lean = joined_rules == 0 ? lean_site(site) : uint8_t(site_s::NOT_LEAN);
  if (site.lean == site_s::LEAN_NUMBER) site.number = script::number_builtin(site.code).value;
  *made = sl_register_instruction_s{};
  made->op = SL_REGISTER_BUILTIN;
  made->statement = statement;
  made->form = &form;
  made->locals = locals;
  made->result = result;
  made->site = static_cast<int32_t>(code.sites.size());
  code.sites.push_back(std::move(site));
  return true;
}

// The operation list takes a call site's statement over after the call
// (a result of another type, or the script loaded again or what watches
// each statement turned on after a call whose value goes on in the
// instructions), with what the rules before it made and the int locals the
// statement names in the frame: false with *result set when it fails.
// (numbers: a statement of numbers taken over at a RULES_TAKEN_OVER, its
// rules' floats by their bits in their registers, a user call's float by
// the rule's bit in at.real_arguments, and the float locals held in
// registers that the form names written into the frame and read back too.)
bool sl_bound::take_over_after_call(script& object, const sl_register_function_s& code,
                                    const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                    const sp_result_s* made, uint32_t depth, sl_function_s* call, variable_pool* pool,
                                    sl_op_control_s* words, sl_statement_value_s* value, int* result, bool numbers) {
  const site_s& site = code.sites[size_t(at.site)];
  const uint64_t reals = numbers && code.real_slots != 0 ? form_real_locals(*site.form, code.real_slots) : 0;
  if (const int stored = sl_machine::write_locals(pool, registers, marks, site.named, code.parameters); stored < 0) {
    *result = sl_machine::failed_at(object, at.statement, stored);
    return false;
  }
  if (const int stored = sl_machine::write_real_locals(pool, registers, marks, reals, code.parameters); stored < 0) {
    *result = sl_machine::failed_at(object, at.statement, stored);
    return false;
  }
  // (An increment's rules are its loop statement's; its errors the brace's.)
  const int32_t rules_of = at.given.get() != nullptr && at.given.get()->rules_of >= 0 ? at.given.get()->rules_of
                                                                                      : at.statement;
  sl_evaluate_s request = sl_machine::form_request(rules_of, *site.form, depth, sl_machine::running_name(object, code, call, depth), pool);
  sl_op_rule_s word_rule{};
  sl_control_for_request(request, &word_rule, words);
  int64_t integers[sl_machine::MOST_REGISTERS] = {};
  sp_result_s* const calls = static_cast<sp_result_s*>(
      __builtin_alloca(sizeof(sp_result_s) * size_t(std::max(site.form->user_calls, 1))));
  for (int k = 0; k < site.rule; ++k) {
    integers[k] = registers[code.variables + k];
    const sl_bound_rule_s& earlier = site.form->rules[size_t(k)];
    double real = 0.0;
    std::memcpy(&real, &integers[k], sizeof real);
    if (earlier.action != SL_BOUND_USER_CALL) {
      if (numbers && earlier.kind == SL_BOUND_FLOAT)
        script_evaluate::float_result(words, 0, real);
      else
        script_evaluate::integer_result(words, 0, integers[k]);
      continue;
    }
    if (numbers && k < 32 && ((at.real_arguments >> k) & 1) != 0) {
      sp_result_s& kept = calls[earlier.call_slot];
      kept = sp_result_s{};
      kept.result_type = VP_BASE_FLOAT;
      kept.float_result = real;
      script_evaluate::take_call_result(object, words, 0, kept);
      continue;
    }
    // An earlier built-in's int value, which went on in the registers, or
    // the text it left in the working pool for this call.
    sp_result_s& kept = calls[earlier.call_slot];
    kept = sp_result_s{};
    if (k < 32 && ((site.given_rules >> k) & 1) != 0) {
      kept.result_type = VP_BASE_ASTRING;
      kept.string_result_index = sl_text_place_index(integers[k]);
      kept.string_result_length = sl_text_place_length(integers[k]);
      script_evaluate::take_call_result(object, words, 0, kept);
      continue;
    }
    kept.result_type = VP_BASE_INTEGER;
    kept.integer_result = integers[k];
    script_evaluate::take_call_result(object, words, 0, kept);
  }
  // (Without a result, the call is not made yet: the list makes it.)
  size_t done = size_t(site.rule);
  if (made != nullptr) {
    words->variables_changed = made->variables_changed;
    words->handle_not_owned = made->handle_not_owned;
    const int slot = site.form->rules[size_t(site.rule)].call_slot;
    calls[slot] = *made;
    script_evaluate::take_call_result(object, words, 0, calls[slot]);
    ++done;
  }
  const int resumed = numbers ? resume_numbers(object, request, *site.form, done, integers, calls, *words, value)
                              : resume_integers(object, request, *site.form, done, integers, calls, *words, value);
  if (resumed < 0) {
    *result = sl_machine::failed_at(object, at.statement, resumed);
    return false;
  }
  sl_machine::read_locals(pool, registers, marks, site.named, code.parameters);
  sl_machine::read_real_locals(pool, registers, marks, reals, code.parameters);
  value->debug_changed = 0;
  return true;
}

// A plain string local's text as a lean site gives it to a built-in that
// only reads its texts: its stored bytes, which the built-in reads up to
// their first NUL, when a NUL ends them (as the store leaves them), else
// false (the local read as the pool reads it, and copied: the way for
// every site). Not measured: of a text given where it lies the readers
// read no length, and the built-in sees the same text either way.
[[gnu::always_inline]] inline bool stored_text_in_place(variable_pool* pool, int32_t slot, std::string_view* out) {
  const vp_entry_s* local = pool->get_record(slot);
  if (local == nullptr) return false;
  const uint32_t storage = local->class_word & VP_CLASS_MASK;
  if ((storage != VP_CLASS_STRING && storage != 0) || local->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
    return false;
  const vp_string_s& string = local->value.string;
  const char* text = string.offset > 0 ? pool->get_string_pointer(string.offset) : nullptr;
  if (text == nullptr || string.length <= 0) {
    *out = std::string_view();
    return true;
  }
  if (text[string.length] != 0) return false;
  *out = std::string_view(text, size_t(string.length));
  return true;
}

[[gnu::always_inline]] inline bool sl_bound::site_element_text(script& object, const sl_register_function_s& code,
                                                               const sl_register_call_site_s::argument_s& source,
                                                               const int64_t* registers, variable_local* frame,
                                                               std::string_view* text) {
  vp_subscript_s subscript;
  variable_pool* const array_pool = site_element(object, code, source.element, registers, frame, true, &subscript);
  return array_pool != nullptr &&
         sl_bound_elements::placed_text(array_pool, array_pool->get_record(source.element.variable), subscript,
                                        text) &&
         sl_nul_ended_text(*text) != nullptr;
}

// A segment's text where it lies, as the segment ways cut it: a text
// literal; a text the frame not taken yet holds (held), up to its first NUL
// already; or a string local's stored text (stored_text_in_place), known to
// hold no NUL when so marked. False when the local cannot be read so.
[[gnu::always_inline]] inline bool segment_source_text(const sl_register_function_s& code,
                                                       const sl_register_call_site_s::argument_s& source,
                                                       variable_pool* pool, variable_local* frame, bool held,
                                                       std::string_view* text, bool* known) {
  if (source.source == sl_register_call_site_s::TEXT_LITERAL) {
    *text = code.texts[size_t(source.value.value)];
    return true;
  }
  if (held) {
    if (!sl_machine::deferred_frame::of(frame)->text_of(source.value.slot, text)) return false;
    *known = true;
    return true;
  }
  if (!stored_text_in_place(pool, source.value.slot, text)) return false;
  *known = pool->get_record(source.value.slot)->value.string.nul_free;
  return true;
}

// A string local as the general site reads it (local_text): for a
// built-in that only reads its texts (in_place), its stored bytes where
// they lie when a NUL ends them, as the lean way gives them, not measured.
// (Apart, so that the site's own steps stay as few.)
[[gnu::noinline]] static bool site_local_text(variable_pool* pool, int32_t slot, bool in_place, std::string_view* out,
                                       bool* placed) {
  if (in_place && stored_text_in_place(pool, slot, out)) return *placed = true;
  return local_text(pool, slot, out, placed);
}

// A local's text and a call's joined into *joined: 0, or (after the call:
// a join the process's memory cannot hold is the statement's error, the
// call not made again) the working pool's memory error. (Apart: the
// string's growth made in line made every site's steps wider.)
[[gnu::noinline]] static int join_texts(std::string* joined, std::string_view held, const char* text, int length) {
  try {
    joined->assign(held);
    joined->append(text, size_t(length));
  } catch (const std::bad_alloc&) {
    return sl_eval::WORKING_POOL_MEMORY;
  }
  return 0;
}


// What common_end answers for a RESULT's int value, which goes on in the
// registers when the script was not loaded again; and for a plain int
// value, the statement's value being the int alone (its truth the int's,
// no variable changed, nothing cut), which the code keeps as the last value
// without the whole statement value, as an int statement of its own keeps
// it.
constexpr int COMMON_RESULT = 2, COMMON_PLAIN = 3;

// Whether a site's statement is a test with two ways on: a built-in's if,
// or a measure or key query whose value an if tests.
[[gnu::always_inline]] inline bool site_tested(const sl_register_instruction_s& at) {
  return at.op == SL_REGISTER_BUILTIN_IF ||
         (at.prefix && (at.op == SL_REGISTER_TEXT_LENGTH || at.op == SL_REGISTER_TEXT_BYTE ||
                        at.op == SL_REGISTER_TEXT_FIND ||
                        at.op == SL_REGISTER_KEY_QUERY));
}

// The value of a statement that stored a site's text of length bytes (a
// NUL after them): the text read as a number only for the test that reads
// it, as a stored call's text is.
[[gnu::always_inline]] inline void set_stored_text_value(sl_statement_value_s* value,
                                                         const sl_register_instruction_s& at, const char* text,
                                                         size_t length, bool truncated) {
  sl_statement_value_s& v = *value;
  v = sl_statement_value_s{};
  v.type = VP_BASE_INTEGER;
  v.integer = site_tested(at) ? sl_text_as_integer(text) : 0;
  v.truth = v.integer != 0;
  v.string_length = static_cast<int>(length);
  v.truncated = truncated;
}

// A site's int value, as the store or comparison leaves the words.
// (Each field written, not the whole record cleared first: the compiler
// clears its 64 bytes with a string store, slow to start for so few.)
[[gnu::always_inline]] inline void set_site_int_value(sl_statement_value_s& v, const sp_result_s& made,
                                                      int64_t integer, double real) {
  v.type = VP_BASE_INTEGER;
  v.integer = integer;
  v.date = 0;
  v.real = real;
  v.string_position = 0;
  v.string_length = 0;
  v.handle = nullptr;
  v.truth = integer != 0;
  v.truncated = 0;
  v.variables_changed = made.variables_changed;
  v.debug_changed = 0;
  v.debug_mode[0] = v.debug_mode[1] = 0;
}
static_assert(sizeof(sl_statement_value_s) == 64, "set_site_int_value writes every field");

// The common ends of a site's statement after its call, made in line by
// both ways: an int as the statement's value, an int or float stored into
// an int local's register or compared, an ANSI text stored into a plain
// string local from where it lies (the pool's store of a text into a
// string variable, the type and class checked), and (COMMON_RESULT) a
// RESULT's int, which the caller puts into its register. 1 when made (v
// the statement's value), COMMON_PLAIN when the value is the int *plain
// alone (v not written), 0 when the use or the value's type is another,
// or the store's error.
// (tested: the statement's value is read as a number, by its test; any
// other statement of a text stored reads none, and its number, the text
// read as one, is not worked out.)
[[gnu::always_inline]] inline int common_end(const site_s& site, const sp_result_s& made, xStringPool* working,
                                             bool text_taken, variable_pool* pool, variable_pool* globals,
                                             int64_t* registers, uint64_t* marks, sl_statement_value_s* value,
                                             int64_t* plain, bool tested) {
  sl_statement_value_s& v = *value;
  const uint32_t type = made.result_type;
  switch (site.use) {
    case site_s::VALUE:
      if (type != VP_BASE_INTEGER) return 0;
      // The call rule's words for an int: its value, the truth of its low
      // 32 bits (the int's own but for an int of upper bits alone).
      if (!made.variables_changed &&
          (static_cast<int32_t>(made.integer_result) != 0 || made.integer_result == 0)) [[likely]] {
        *plain = made.integer_result;
        return COMMON_PLAIN;
      }
      set_site_int_value(v, made, made.integer_result, 0.0);
      v.truth = static_cast<int32_t>(made.integer_result);
      return 1;
    case site_s::STORE_INTEGER: {
      if (type != VP_BASE_INTEGER && type != VP_BASE_FLOAT) return 0;
      const int64_t stored =
          type == VP_BASE_INTEGER ? made.integer_result : script_evaluate::truncate_64(made.float_result);
      int64_t kept = stored;
      bool cut = false;
      if (kept < INT32_MIN || kept >= 4294967296LL) {
        kept = variable_pool::fit_to_type(VP_TYPE_INT, kept);
        cut = true;
      }
      registers[site.target] = kept;
      *marks |= uint64_t(1) << site.target;
      if (type == VP_BASE_INTEGER && !cut && !made.variables_changed) [[likely]] {
        *plain = stored;
        return COMMON_PLAIN;
      }
      set_site_int_value(v, made, stored, type == VP_BASE_FLOAT ? made.float_result : 0.0);
      v.truncated = cut;
      return 1;
    }
    case site_s::COMPARE: {
      if (type != VP_BASE_INTEGER && type != VP_BASE_FLOAT) return 0;
      const int64_t got = type == VP_BASE_INTEGER ? made.integer_result : script_evaluate::truncate_64(made.float_result);
      const int64_t other = site.comparand.immediate ? site.comparand.value : registers[site.comparand.slot];
      const bool holds = sl_machine::site_compares(site.compare, site.swapped, got, other);
      if (type == VP_BASE_INTEGER && !made.variables_changed) [[likely]] {
        *plain = holds ? 1 : 0;
        return COMMON_PLAIN;
      }
      set_site_int_value(v, made, holds ? 1 : 0, type == VP_BASE_FLOAT ? made.float_result : 0.0);
      return 1;
    }
    case site_s::STORE_TEXT: {
      if (type != VP_BASE_ASTRING || site.global_target) return 0;
      vp_entry_s* local = pool->get_record(site.target);
      const uint32_t storage = local != nullptr ? local->class_word & VP_CLASS_MASK : 1;
      if (local == nullptr || local->native_type != uint32_t(VP_TYPE_STRING) ||
          (storage != VP_CLASS_STRING && storage != 0))
        return 0;
      // From where it lies in the working pool (or the site's own buffer).
      int length = 0;
      const char* text = stored_result(working, made, text_taken ? &site.kept_text : nullptr, &length);
      // (A text in the working pool is measured to its first NUL; one in
      // the site's buffer is measured by the store.)
      const int stored = text_taken ? pool->store_string(site.target, local, text, length)
                                    : pool->store_string(site.target, local, text, length, 1);
      if (stored < 0) return stored;
      if (!tested && stored == 0 && !made.variables_changed) [[likely]] {
        *plain = 0;
        return COMMON_PLAIN;
      }
      set_site_int_value(v, made, tested ? sl_text_as_integer(text) : 0, 0.0);
      v.string_position = made.string_result_index;
      v.string_length = made.string_result_length;
      v.truncated = stored > 0;
      return 1;
    }
    case site_s::APPEND_TEXT: {
      // The variable's text and the call's, each up to its first NUL as a
      // join reads them, joined and stored as the join's store stores it.
      // (The site takes no text into its own buffer: it joins there.)
      if (type != VP_BASE_ASTRING || text_taken) return 0;
      if (site.global_target) pool = globals;
      vp_entry_s* local = pool->get_record(site.target);
      std::string_view held;
      if (local == nullptr || !sl_bound_elements::read_string(pool, local, &held)) return 0;
      int length = 0;
      const char* text = stored_result(working, made, nullptr, &length);
      // (Onto the local's text held whole where it lies: the call's bytes
      // written after it, never the whole copied again.)
      if (vp_string_s& string = local->value.string;
          (local->class_word & VP_CLASS_MASK) == VP_CLASS_STRING && string.offset > 0 &&
          held.size() == size_t(string.length) && held.data() == pool->get_string_pointer(string.offset)) {
        int64_t number = 0;
        if (!sl_append_reading(pool, &string, text, length, &number)) return sl_eval::WORKING_POOL_MEMORY;
        set_site_int_value(v, made, number, 0.0);
        return 1;
      }
      std::string& joined = site.kept_text;
      if (const int made_join = join_texts(&joined, held, text, length); made_join < 0) return made_join;
      // (Both parts read up to their first NUL: the join holds none.)
      const int stored = pool->store_string(site.target, local, joined.data(), static_cast<int>(joined.size()), 1);
      if (stored < 0) return stored;
      set_site_int_value(v, made, sl_text_as_integer(joined.c_str()), 0.0);
      v.truncated = stored > 0;
      return 1;
    }
    case site_s::STORE_GLOBAL_INTEGER: {
      // (As the integer path stores an int global in place.)
      const int64_t stored = made.integer_result;
      vp_entry_s* const found = type == VP_BASE_INTEGER ? globals->get_record(site.target) : nullptr;
      if (found == nullptr || made.variables_changed || found->native_type != uint32_t(VP_TYPE_INT) ||
          (found->class_word & VP_CLASS_MASK) > VP_CLASS_INTEGER || stored < INT32_MIN || stored >= 4294967296LL)
        return 0;
      found->class_word = VP_CLASS_INTEGER;
      found->value.integer = stored;
      *plain = stored;
      return COMMON_PLAIN;
    }
    case site_s::RESULT:
      return type == VP_BASE_INTEGER && !site.text_given && !made.variables_changed && !made.handle_not_owned
                 ? COMMON_RESULT
                 : 0;
    default:
      return 0;
  }
}

// A built-in's plain int stored into an int element of one axis, by the
// subscripts the store fetched (in pool; pool is null when the fetch
// refused), as the store's own steps store an int the element holds
// without fitting it. The element lies inside its array as it is, its
// depth raised as the store's fetch raises it.
// It refuses, changing nothing, whatever those steps are to take: another
// value or type, more than one axis, a value the store would fit, a
// subscript outside the array.
// When it stores, *plain holds the statement's value.
[[gnu::always_inline]] inline bool stored_int_element(const site_s& site, const sp_result_s& made,
                                                      variable_pool* pool, const vp_subscript_s& at, int64_t* plain) {
  if (pool == nullptr || made.result_type != VP_BASE_INTEGER || made.variables_changed || site.stored.axes != 1)
    return false;
  vp_entry_s* const entry = pool->get_record(site.stored.variable);
  if (entry == nullptr || !sl_bound_elements::store_int(pool, entry, at.index[0], made.integer_result)) return false;
  *plain = made.integer_result;
  return true;
}

// What a site's call left for the rest of its statement: the frame's
// pool, the record, the words and the store's target (fetched before the
// call), where the working pool stood before it, and whether its text was
// taken into the site's own buffer.
struct sl_bound::site_call_s {
  variable_pool* pool;
  sp_call_s* record;
  sl_op_control_s* words;
  variable_pool* stored_pool;
  vp_subscript_s* stored_at;
  int before;
  bool text_taken;
};

[[gnu::always_inline]] inline int32_t sl_bound::finish_site_call(script& object, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                   int64_t* test, sl_statement_value_s* value, variable_local* frame, uint32_t depth,
                                   int function_entry, sl_function_s* call, int* result, const site_call_s& made_call) {
  const site_s& site = code.sites[size_t(at.site)];
  variable_pool* const pool = made_call.pool;
  sp_call_s* const record = made_call.record;
  xStringPool* const working = object.working_pool();
  sl_op_control_s& words = *made_call.words;
  variable_pool* const stored_pool = made_call.stored_pool;
  vp_subscript_s& stored_at = *made_call.stored_at;
  const int before = made_call.before;
  bool text_taken = made_call.text_taken;
  const sp_result_s& made = record->result;
  sl_machine::read_locals(pool, registers, marks, at.locals, code.parameters);
  sl_statement_value_s& v = *value;
  // The call rule's words after the call (call_words), for what the
  // result's type leaves to the general steps.
  sl_op_rule_s taken{};

  auto whole_value = [&]() {
    sl_value_from_control(words, &v);
    v.debug_changed = 0;
    v.debug_mode[0] = v.debug_mode[1] = 0;
  };
  // An int value, as the store or comparison leaves the words.
  auto int_value = [&](int64_t integer, double real) { set_site_int_value(v, made, integer, real); };
  // A result of another type (or the script loaded again, or what watches
  // each statement turned on, after a call whose value goes on in the
  // instructions): the operation list takes the statement over after the
  // call, with what the rules before it made.

  // (The instruction's place, worked out only where it is needed.)
  auto place = [&code, &at]() { return static_cast<int32_t>(&at - code.code.data()); };
  // Where the statement goes on: its test's two ways.
  bool tested = site_tested(at);
  int32_t on_true = -1, on_false = at.target;
  // (The common ends first, as the lean way makes them.)
  int64_t plain = 0;
  if (const int done = common_end(site, made, working, text_taken, pool, object.globals.get(), registers, marks, &v, &plain,
                                    tested);
      done == COMMON_RESULT) {
    if (site.texts_in_place || (object.execute.bound.get() == code.owner && machine_open(object, *call))) [[likely]] {
      registers[at.result] = made.integer_result;
      cut_working_back(working, before, working->get_pool_size());
      return place() + 1;
    }
  } else if (done == COMMON_PLAIN) [[likely]] {
    return call_site_end(object, code, at, nullptr, plain, before, tested, on_true, on_false, marks, test, frame, call,
                         site.texts_in_place);
  } else if (done != 0) [[likely]] {
    if (done < 0) {
      *result = sl_machine::failed_at(object, at.statement, done);
      return -1;
    }
    return call_site_end(object, code, at, &v, 0, before, tested, on_true, on_false, marks, test, frame, call,
                         site.texts_in_place);
  }
  const uint32_t type = made.result_type;
  switch (site.use) {
    case site_s::VALUE:
      call_words(object, at, made, registers, site.before, pool, depth, sl_machine::running_name(object, code, call, depth), &taken, &words);
      whole_value();
      break;
    case site_s::STORE_INTEGER: {
      // Another type is converted (or refused) by the store's own steps,
      // on the local in the frame, and read back from there.
      const uint64_t target = uint64_t(1) << site.target;
      call_words(object, at, made, registers, site.before, pool, depth, sl_machine::running_name(object, code, call, depth), &taken, &words);
      const int stored =
          store_call_result(object, pool, site.form->rules[size_t(site.rule + 1)], made, &words, nullptr);
      if (stored < 0) {
        *result = sl_machine::failed_at(object, at.statement, stored);
        return -1;
      }
      sl_machine::read_locals(pool, registers, marks, target, code.parameters);
      whole_value();
      break;
    }
    case site_s::STORE_FLOAT:
    case site_s::STORE_GLOBAL_INTEGER: {
      // As the bound form's store after the call: its value words the
      // assignment's.
      call_words(object, at, made, registers, site.before, pool, depth, sl_machine::running_name(object, code, call, depth), &taken, &words);
      const int stored = store_call_result(object, site.global_target ? object.globals.get() : pool,
                                           site.form->rules[size_t(site.rule + 1)], made, &words, nullptr);
      if (stored < 0) {
        *result = sl_machine::failed_at(object, at.statement, stored);
        return -1;
      }
      whole_value();
      break;
    }
    case site_s::STORE_TEXT: {
      int stored = 0;
      if ((stored = result_into_pool(object, record, site, &text_taken)) >= 0) {
        call_words(object, at, made, registers, site.before, pool, depth, sl_machine::running_name(object, code, call, depth), &taken, &words);
        stored = store_call_result(object, site.global_target ? object.globals.get() : pool,
                                   site.form->rules[size_t(site.rule + 1)], made, &words, nullptr);
        if (stored >= 0) whole_value();
      }
      if (stored < 0) {
        *result = sl_machine::failed_at(object, at.statement, stored);
        return -1;
      }
      break;
    }
    case site_s::STORE_ELEMENT:
      // (Its keys made now, after the call, as the store's fetch makes
      // them: one refused is the fetch's error.)
      if (!site.target_keys.empty()) {
        if (const int keyed = made_target_keys(object, code, site, registers, frame); keyed < 0) {
          *result = sl_machine::failed_at(object, at.statement, keyed);
          return -1;
        }
      }
      // A plain int into an int element inside its array, by the
      // subscripts fetched again.
      if (type == VP_BASE_INTEGER && !made.variables_changed) {
        vp_subscript_s again;
        variable_pool* const target = site_element(object, code, site.stored, registers, frame, false, &again);
        if (int64_t plain = 0; stored_int_element(site, made, target, again, &plain))
          return call_site_end(object, code, at, nullptr, plain, before, tested, on_true, on_false, marks, test,
                               frame, call, site.texts_in_place);
      }
      if (type == VP_BASE_ASTRING && site.form->rules[size_t(site.rule + 1)].text) {
        // A text into an element of a string array inside the array as it
        // is: the subscripts fetched again (but after a built-in that only
        // reads its texts, which changed no variable: they are the ones
        // fetched before the call), and the text stored from where it lies
        // in the working pool into the element, as the store's own steps
        // store it there, with the value they leave.
        variable_pool* const target = site.texts_in_place && stored_pool != nullptr && site.target_keys.empty()
                                          ? stored_pool
                                          : site_element(object, code, site.stored, registers, frame, false, &stored_at);
        const int64_t item =
            target != nullptr ? sl_bound_elements::text_item(target->get_record(site.stored.variable), stored_at) : -1;
        if (item >= 0) {
          int length = 0;
          const char* text = stored_result(working, made, text_taken ? &site.kept_text : nullptr, &length);
          const int stored =
              target->set_value_in_array(site.stored.variable, static_cast<uint32_t>(item), text, length);
          if (stored < 0) {
            *result = sl_machine::failed_at(object, at.statement, stored);
            return -1;
          }
          int_value(tested ? sl_text_as_integer(text) : 0, 0.0);
          v.string_position = made.string_result_index;
          v.string_length = made.string_result_length;
          v.truncated = stored > 0;
          break;
        }
      }
      [[fallthrough]];
    case site_s::STORE_HANDLE:
    case site_s::STORE_ARRAY: {
      // An element's subscripts fetched again after the call (which may
      // have stored into their variables), then the store's own steps; a
      // handle variable's, the handle assignment's; a whole array's, the
      // cluster assignment's.
      if (const int put = result_into_pool(object, record, site, &text_taken); put < 0) {
        *result = sl_machine::failed_at(object, at.statement, put);
        return -1;
      }
      call_words(object, at, made, registers, site.before, pool, depth, sl_machine::running_name(object, code, call, depth), &taken, &words);
      const bool element = site.use == site_s::STORE_ELEMENT;
      int stored = sl_eval::SUBSCRIPT_OVERFLOW;
      if (!element || site_element(object, code, site.stored, registers, frame, false, &stored_at) != nullptr)
        stored = store_call_result(object, stored_pool, site.form->rules[size_t(site.rule + 1)], made, &words,
                                   element ? &stored_at : nullptr);
      if (stored < 0) {
        *result = sl_machine::failed_at(object, at.statement, stored);
        return -1;
      }
      whole_value();
      break;
    }
    case site_s::RETURN_VALUE: {
      // An int function's int value goes on to the RETURN after the site,
      // as a RESULT's goes on to the instructions after it.
      if (site.return_int && type == VP_BASE_INTEGER && !made.variables_changed &&
          (site.texts_in_place || (object.execute.bound.get() == code.owner && machine_open(object, *call))))
          [[likely]] {
        registers[at.result] = made.integer_result;
        cut_working_back(working, before, working->get_pool_size());
        return static_cast<int32_t>(&at - code.code.data()) + 1;
      }
      // A string function's text handed back as it is, as a join's return
      // hands its builder: the working pool left as before the call.
      if (hands_text_back(object, code, site, call, depth, made) &&
          (site.texts_in_place || (object.execute.bound.get() == code.owner && machine_open(object, *call))))
        return hand_text_back(object, site, made, working, text_taken, before, call, depth, at.statement, result);
      // The call's value returned as the return's form returns it: by the
      // executor's return, with the frame it would have (taken now when it
      // was not: its text returned reads no local).
      int returned_from = frame->pool == nullptr ? sl_machine::deferred_frame::of(frame)->take() : 0;
      if (returned_from < 0) {
        *result = returned_from;
        return -1;
      }
      // (A text taken into the site's buffer goes into the working pool,
      // where the return reads it.)
      if (const int put = result_into_pool(object, record, site, &text_taken); put < 0) {
        *result = sl_machine::failed_at(object, at.statement, put);
        return -1;
      }
      call_words(object, at, made, registers, site.before, frame->pool, depth, sl_machine::running_name(object, code, call, depth), &taken, &words);
      whole_value();
      if (returned_from >= 0)
        returned_from = return_form_value(object, code, call, depth, frame, function_entry, at.statement, v, before);
      *result = returned_from < 0 ? returned_from : sl_machine::HANDED;
      return -1;
    }
    case site_s::COMPARE_TEXT:
      if (const int32_t next =
              compared_site_end(object, code, at, made, text_taken, before, registers, marks, test, frame, call);
          next != NOT_COMPARED)
        return next;
      // (A text taken into the site's own buffer goes into the working
      // pool, where the operation list reads it.)
      if (const int put = result_into_pool(object, record, site, &text_taken); put < 0) {
        *result = sl_machine::failed_at(object, at.statement, put);
        return -1;
      }
      // (A returned comparison: the operation list's value returned as the
      // executor's return returns it.)
      if (site.return_int)
        return call_site_taken_over(object, code, at, registers, marks, test, value, frame, depth, function_entry, call,
                                    &made, before, result);
      [[fallthrough]];
    case site_s::COMPARE:
    case site_s::APPEND_TEXT:
      if (!take_over_after_call(object, code, at, registers, marks, &made, depth, call, pool, &words, &v, result))
        return -1;
      break;
    case site_s::RESULT: {
      // A text a user call of the statement is given stays in the working
      // pool until that call is made (its place and length in the
      // register, where the pool stood before in text_start); any other
      // value of such a site (an int, say) is the operation list's, as a
      // text is for an int value that goes on in the instructions after the
      // call, which make the rest of the statement.
      if (site.text_given && type == VP_BASE_ASTRING && !made.variables_changed && !made.handle_not_owned &&
          (site.texts_in_place || (object.execute.bound.get() == code.owner && machine_open(object, *call)))) {
        if (const int put = result_into_pool(object, record, site, &text_taken); put < 0) {
          *result = sl_machine::failed_at(object, at.statement, put);
          return -1;
        }
        registers[at.result] = sl_text_place(made.string_result_index, made.string_result_length);
        registers[site.text_start] = before;
        return place() + 1;
      }
      // A statement of numbers' float value goes on in the registers as the
      // rule reading it wants it: by its bits past the TO_FLOAT that makes
      // an int's a float (real_result), or cut into an int.
      if (site.numbers && type == VP_BASE_FLOAT && !made.variables_changed && !made.handle_not_owned &&
          (site.texts_in_place || (object.execute.bound.get() == code.owner && machine_open(object, *call)))) {
        registers[at.result] = sl_machine::number_word(site.real_result, made);
        cut_working_back(working, before, working->get_pool_size());
        return place() + (site.real_result ? 2 : 1);
      }
      return call_site_taken_over(object, code, at, registers, marks, test, value, frame, depth, function_entry, call,
                                  &made, before, result);
    }
  }
  return call_site_end(object, code, at, &v, 0, before, tested, on_true, on_false, marks, test, frame, call,
                       site.texts_in_place);
}

int32_t sl_bound::finish_site_call_apart(script& object, const sl_register_function_s& code,
                                         const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                         int64_t* test, sl_statement_value_s* value, variable_local* frame,
                                         uint32_t depth, int function_entry, sl_function_s* call, int* result,
                                         const site_call_s& made) {
  return finish_site_call(object, code, at, registers, marks, test, value, frame, depth, function_entry, call, result,
                          made);
}

template <bool FrameFree>
int32_t sl_bound::run_call_site(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                                int64_t* registers, uint64_t* marks, int64_t* test, int* previous,
                                sl_statement_value_s* value, variable_local* frame, uint32_t depth, int function_entry,
                                sl_function_s* call, int* result) {
  const site_s& site = code.sites[size_t(at.site)];
  // (Null for a frame not taken yet, which a frame_free site reads its text
  // parameters from; its ways other than an int value take it.)
  variable_pool* pool = frame->pool;
  xStringPool* const working = object.working_pool();
  // (A text not yet written in the working pool may move with the call's
  // copies or its value: the frame is taken first.)
  if constexpr (FrameFree) {
    // (So is one for the int locals given as variables, written there.)
    if ((at.locals != 0 || sl_machine::deferred_frame::of(frame)->texts_may_move(nullptr)) &&
        (pool = sl_machine::frame_pool(frame, result)) == nullptr) [[unlikely]] {
      *result = sl_machine::failed_at(object, at.statement, *result);
      return -1;
    }
  }
  if (site.key_query != site_s::NO_KEY_QUERY) {
    const int32_t next = run_key_query(object, code, at, registers, marks, test, previous, value, frame, pool);
    if (next != KEY_QUERY_REFUSED) return next;
  }
  auto read = [&](const sl_register_operand_s& operand) {
    return operand.immediate ? operand.value : registers[operand.slot];
  };
  // The texts first: a local that holds none leaves the statement to the
  // executor, nothing done; after other built-ins' calls of the statement,
  // to the operation list at this call.
  // (Given an earlier built-in's text, from where the pool stood before
  // that call: the text goes with this call's.)
  const int before =
      site.given_start >= 0 ? static_cast<int>(registers[site.given_start]) : working->get_pool_size();
  auto refused = [&]() -> int32_t {
    if (!site.after_call) return at.function;
    *previous = at.statement;
    return call_site_taken_over(object, code, at, registers, marks, test, value, frame, depth, function_entry, call,
                                nullptr, before, result);
  };
  const int count = static_cast<int>(site.arguments.size());
  // Each slot filled as the call rule fills it, in one pass over the
  // arguments; a text that is not given where it lies is noted, and copied
  // into the working pool only once every argument has been read, so that a
  // refusal leaves nothing done.
  site_record held(site);
  sp_call_s* const record = held.get();
  // The slots are rewritten below for this pool: until the call is made,
  // the record is filled for none (a refusal on the way leaves it so, and a
  // lean call then fills it whole).
  record->result.local_pool = nullptr;
  struct copy_s {
    int slot;
    const char* at;
    int size;
  } copies[SP_PARAMETER_SLOTS];
  int copy_count = 0;
  for (int a = 0; a < count; ++a) {
    const site_s::argument_s& argument = site.arguments[size_t(a)];
    sp_parameter_s& slot = record->parameter[a];
    if (argument.source == site_s::INTEGER) {
      slot.type = VP_BASE_INTEGER;
      slot.integer_value = read(argument.value);
      if (argument.local >= 0) {
        slot.pool = pool;
        slot.variable_index = argument.local;
        slot.kind = SP_KIND_VARIABLE;
      }
      continue;
    }
    if (argument.source == site_s::REAL) {
      // A float literal, or a float local of the frame as its fetch reads
      // it (a value of another class is the operation list's).
      slot.type = VP_BASE_FLOAT;
      if (argument.local < 0) {
        const int64_t bits = read(argument.value);
        std::memcpy(&slot.float_value, &bits, sizeof slot.float_value);
        continue;
      }
      const vp_entry_s* const local = pool != nullptr ? pool->get_record(argument.local) : nullptr;
      const uint32_t storage = local != nullptr ? local->class_word & VP_CLASS_MASK : 0;
      if (local == nullptr || local->native_type != argument.element.native ||
          (storage != VP_CLASS_FLOAT && storage != 0))
        return refused();
      slot.float_value = storage == 0 ? 0.0 : local->value.real;
      slot.pool = pool;
      slot.variable_index = argument.local;
      slot.kind = SP_KIND_VARIABLE;
      continue;
    }
    if (argument.source >= site_s::WHOLE_ARRAY) [[unlikely]] {
      if (argument.source == site_s::TEXT_GIVEN) {
        const int64_t held = registers[argument.value.slot];
        slot.type = VP_BASE_ASTRING;
        slot.direct_text = nullptr;
        slot.string_index = sl_text_place_index(held);
        slot.string_length = sl_text_place_length(held);
        continue;
      }
      void* handle = nullptr;
      if (!variable_argument(object, pool, argument, &handle)) return refused();
      pass_variable(object, pool, argument, handle, &slot);
      continue;
    }
    std::string_view text;
    bool placed = true;
    if (argument.source == site_s::TEXT_LITERAL) {
      text = code.texts[size_t(argument.value.value)];
    } else if (argument.source == site_s::TEXT_LOCAL) {
      if (FrameFree && pool == nullptr ? !sl_machine::deferred_frame::of(frame)->text_of(argument.value.slot, &text)
                                       : !site_local_text(pool, argument.value.slot, site.texts_in_place, &text,
                                                          &placed))
        return refused();
      slot.pool = pool;
      slot.variable_index = argument.value.slot;
      slot.kind = SP_KIND_VARIABLE;
    } else {
      // An element, as the call rule fetches an element argument: the
      // variable with its subscripts, as an array variable.
      // (The slot keeps the subscripts as they were fetched; the read may
      // change its own copy.)
      vp_subscript_s subscript;
      variable_pool* const array_pool = site_element(object, code, argument.element, registers, frame, true, &subscript);
      if (array_pool == nullptr) return refused();
      slot.subscript = subscript;
      vp_entry_s* const entry = array_pool->get_record(argument.element.variable);
      if (argument.source == site_s::INTEGER_ELEMENT) {
        if (!(argument.element.axes == 1 &&
              sl_bound_elements::read_int(array_pool, entry, subscript.index[0], &slot.integer_value)) &&
            array_pool->get_value(argument.element.variable, &subscript, &slot.integer_value) < 0)
          return refused();
        slot.type = VP_BASE_INTEGER;
      } else if (argument.source == site_s::REAL_ELEMENT) {
        if (array_pool->get_value(argument.element.variable, &subscript, &slot.float_value) < 0) return refused();
        slot.type = VP_BASE_FLOAT;
      } else if (!sl_bound_elements::placed_text(array_pool, entry, subscript, &text)) {
        const char* read = nullptr;
        int length = 0;
        if (script_operand_store::read(array_pool, argument.element.variable, &subscript, &read, &length) < 0)
          return refused();
        text = read != nullptr && length > 0 ? std::string_view(read, strnlen(read, size_t(length))) : std::string_view();
        placed = false;
      }
      slot.pool = array_pool;
      slot.variable_index = argument.element.variable;
      slot.kind = SP_KIND_VARIABLE;
      if (entry != nullptr && (entry->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY) slot.kind |= SP_KIND_ARRAY;
      if (argument.source != site_s::TEXT_ELEMENT) continue;
    }
    slot.type = VP_BASE_ASTRING;
    slot.string_length = static_cast<int>(text.size());
    if (const char* const lying = site.texts_in_place && placed ? sl_nul_ended_text(text) : nullptr) {
      // Read by the built-in where it lies: the same text up to its NUL.
      slot.direct_text = lying;
      continue;
    }
    slot.direct_text = nullptr;
    copies[copy_count++] = copy_s{a, text.data(), static_cast<int>(text.size())};
  }
  // An element stored into: its subscripts fetched now, as the store's
  // guard, and again after the call.
  // A handle variable stored into: still one. A whole array: still of its
  // native type (the assignment checks the rest after the call).
  vp_subscript_s stored_at{};
  variable_pool* stored_pool = nullptr;
  // (The uses from STORE_ELEMENT on, but RESULT, COMPARE_TEXT and
  // STORE_FLOAT and STORE_GLOBAL_INTEGER, store into a variable found here.)
  if (site.use >= site_s::STORE_ELEMENT && site.use != site_s::RESULT && site.use != site_s::COMPARE_TEXT &&
      site.use != site_s::STORE_FLOAT && site.use != site_s::STORE_GLOBAL_INTEGER) [[unlikely]] {
    if (site.use == site_s::STORE_ELEMENT) {
      clear_target_keys(site, registers);
      stored_pool = site_element(object, code, site.stored, registers, frame, false, &stored_at);
    } else {
      variable_pool* const variables = site.stored.frame ? pool : object.globals.get();
      const vp_entry_s* const entry = variables->get_record(site.stored.variable);
      void* unused = nullptr;
      if (site.use == site_s::STORE_HANDLE ? handle_of(entry, &unused)
                                           : entry != nullptr && entry->native_type == site.stored.native)
        stored_pool = variables;
    }
    if (stored_pool == nullptr) return at.function;
  }
  // The int locals it is given as variables, where the built-in may read
  // and store them.
  if (const int stored = sl_machine::write_locals(pool, registers, marks, at.locals, code.parameters); stored < 0) {
    *result = sl_machine::failed_at(object, at.statement, stored);
    return -1;
  }
  // The result block emptied, with the caller's context.
  sl_machine::ready_result(&record->result, at.statement, static_cast<int32_t>(depth + 1), sl_machine::running_name(object, code, call, depth), pool);
  // The texts not given where they lie, copied into the working pool.
  for (int k = 0; k < copy_count; ++k) [[unlikely]] {
    const copy_s& text = copies[k];
    int offset = 0;
    if (working->put_string(text.size == 0 ? "" : text.at, text.size == 0 ? 1 : text.size, &offset) < 0) {
      object.log_error(at.statement, sl_eval::WORKING_POOL_MEMORY);
      *result = sl_eval::WORKING_POOL_MEMORY | ERROR_REPORTED;
      return -1;
    }
    record->parameter[text.slot].string_index = offset;
  }
  // An earlier built-in's text given to one that only reads its texts,
  // where the working pool holds it now that nothing more goes into the
  // pool before the call (the built-in puts its own text there only after
  // reading its arguments): read there as the slot's pool text would be.
  if (site.texts_in_place && site.given_start >= 0) {
    for (int a = 0; a < count; ++a) {
      if (site.arguments[size_t(a)].source != site_s::TEXT_GIVEN) continue;
      sp_parameter_s& slot = record->parameter[a];
      if (working->is_pool_allocated() && slot.string_index >= 0 && slot.string_index < working->get_pool_size())
        slot.direct_text = working->get_string_pointer(slot.string_index);
    }
  }
  // A whole array's site keeps no handler: its call is made apart, where a
  // text table it returns may go straight into the array.
  if (!site.found) {
    site.handler = site.use == site_s::STORE_ARRAY ? nullptr : object.find_builtin_handler(site.code);
    site.found = true;
  }
  // (The words after the call; such a text table names them.)
  sl_op_control_s words;
  // A text the site stores is taken into its own buffer (script_text_sink.h).
  // (Disarmed however the call ends.)
  struct armed_sink {
    bool on;
    ~armed_sink() {
      if (on) sl_text_sink.call = nullptr;
    }
  } const sink{site.text_sink && held.own()};
  if (sink.on) sl_text_sink = sl_text_sink_s{record, &site.kept_text, false};
  int outcome =
      site.handler != nullptr         ? call_handler(object, site.code, site.handler, record)
      : site.use != site_s::STORE_ARRAY ? script_evaluate::guarded_dispatch(object, site.code, record)
                                        : dispatch_into_array(object, stored_pool, site.stored.variable, site.code,
                                                              record, &words);
  bool text_taken = false;
  if (sink.on) {
    // (Still this call's: a site armed inside its call, were one ever, would
    // have disarmed it, and the text gone into the working pool.)
    text_taken = sl_text_sink.call == record && sl_text_sink.taken && record->result.result_type == VP_BASE_ASTRING;
    sl_text_sink.call = nullptr;
  }
  *previous = at.statement;
  const sp_result_s& made = record->result;
  // A frame not taken yet is taken for every way but an int value that
  // goes on in the registers: an error, another type, a variable changed.
  if constexpr (FrameFree) {
    if (pool == nullptr && (outcome < 0 || made.result_type != VP_BASE_INTEGER || made.variables_changed ||
                            made.handle_not_owned) &&
        (outcome < 0 || !hands_text_back(object, code, site, call, depth, made))) [[unlikely]] {
      int taken = 0;
      if ((pool = sl_machine::frame_pool(frame, &taken)) == nullptr && outcome >= 0) outcome = taken;
    }
  }
  if (outcome < 0) {
    *result = sl_machine::failed_at(object, at.statement, outcome);
    return -1;
  }
  // (The record held until the statement's end.)
  return finish_site_call(object, code, at, registers, marks, test, value, frame, depth, function_entry, call, result,
                          site_call_s{pool, record, &words, stored_pool, &stored_at, before, text_taken});
}

// A lean site's call (site_s::lean), in fewer steps than run_call_site's
// way for every site, with a smaller frame: each slot written from its
// source, the result block emptied, the handler called, and the common
// ends made here; the rest of the statement after the call goes
// finish_site_call's way, and anything else (the handler not found yet, a
// call of the site under way, a text that is not to be given where it
// lies) run_call_site's, nothing done. Element: the site stores its text
// into an element (always, but for the Elements way, which may); Elements:
// elements among its arguments. (Each a way of its own: either made the
// narrow way's frame larger, and cost the other sites more than it saved.)
template <bool Wide, bool Element, bool Elements, bool Compare>
[[gnu::always_inline]] inline int32_t sl_bound::lean_site_way(script& object, const sl_register_function_s& code,
                                                              const sl_register_instruction_s& at, int64_t* registers,
                                                              uint64_t* marks, int64_t* test, int* previous,
                                                              sl_statement_value_s* value, variable_local* frame,
                                                              uint32_t depth, int function_entry, sl_function_s* call,
                                                              int* result) {
  const site_s& site = code.sites[size_t(at.site)];
  // (Null for a frame not taken yet: a frame_free site's call reads its
  // text parameters from the frame as it holds them, and takes the frame
  // after the call for the ways that need it, as run_call_site does.)
  variable_pool* pool = frame->pool;
  if (!Wide && pool == nullptr) __builtin_unreachable();
  // The general way, called, not jumped to (the empty asm keeps the call
  // from being made a jump): a jump, which hands the caller's arguments on
  // in place, had this call keep copies of those on the caller's stack in
  // its own frame, written at every call.
  const auto general = [&]() {
    const int32_t next =
        !Wide || pool != nullptr ? run_call_site<false>(object, code, at, registers, marks, test, previous, value, frame, depth,
                                               function_entry, call, result)
                        : run_call_site<true>(object, code, at, registers, marks, test, previous, value, frame, depth,
                                              function_entry, call, result);
    asm volatile("" ::: "memory");
    return next;
  };
  if (site.busy || site.handler == nullptr) [[unlikely]]
    return general();
  // The element way's element stored into: its subscripts fetched now, as
  // the store's guard, as run_call_site fetches them (the general way
  // refuses when they do).
  [[maybe_unused]] vp_subscript_s stored_at;
  [[maybe_unused]] variable_pool* stored_pool = nullptr;
  // (The element way's site always stores into an element; the elements
  // way's may.)
  const bool stores = Element && (!Elements || site.use == site_s::STORE_ELEMENT);
  if constexpr (Element) {
    if (stores) clear_target_keys(site, registers);
    if (stores &&
        (stored_pool = site_element(object, code, site.stored, registers, frame, false, &stored_at)) == nullptr)
        [[unlikely]]
      return general();
  }
  // (A frame not taken yet whose texts may move with the call's value is
  // taken by the general way first.)
  if (Wide && pool == nullptr &&
      (!site.frame_free || sl_machine::deferred_frame::of(frame)->texts_may_move(nullptr))) [[unlikely]]
    return general();
  sp_call_s* const record = &site.record->call;
  // A record a call of the site filled for this frame's pool last (either
  // way) holds every field that stays the same from call to call already:
  // each slot's type, a literal's text, and the pool and entry of a
  // variable passed; only the values that change are written then.
  // (The record's local pool is written by the sites alone: null before
  // run_call_site fills the slots, the pool once a call has them all; a
  // fresh record's is null, never a lean site's pool. A literal's text is
  // kept where it lies in code.texts, which does not change once the code
  // runs. A call for a frame not taken yet leaves its record filled for no
  // pool, and rewrites every field.)
  const bool filled = (!Wide || pool != nullptr) && record->result.local_pool == pool;
  const size_t count = site.arguments.size();
  for (size_t a = 0; a < count; ++a) {
    const site_s::argument_s& argument = site.arguments[a];
    sp_parameter_s& slot = record->parameter[a];
    if (argument.source == site_s::INTEGER) {
      slot.integer_value = argument.value.immediate ? argument.value.value : registers[argument.value.slot];
      if (filled) continue;
      slot.type = VP_BASE_INTEGER;
      if (argument.local >= 0) {
        slot.pool = pool;
        slot.variable_index = argument.local;
        slot.kind = SP_KIND_VARIABLE;
      }
      continue;
    }
    std::string_view text;
    if (Elements && (argument.source == site_s::TEXT_ELEMENT || argument.source == site_s::INTEGER_ELEMENT)) {
      // An element (the elements way), read as run_call_site reads it, its
      // text given where it lies: every field written at every call, its
      // pool and subscripts being the element's. (Anything the pool must
      // read, or a text not ended by a NUL where it lies, the general way's.)
      vp_subscript_s subscript;
      variable_pool* const array_pool =
          site_element(object, code, argument.element, registers, frame, true, &subscript);
      if (array_pool == nullptr) [[unlikely]]
        return general();
      vp_entry_s* const entry = array_pool->get_record(argument.element.variable);
      if (argument.source == site_s::INTEGER_ELEMENT) {
        if (!(argument.element.axes == 1 &&
              sl_bound_elements::read_int(array_pool, entry, subscript.index[0], &slot.integer_value)) &&
            array_pool->get_value(argument.element.variable, &subscript, &slot.integer_value) < 0) [[unlikely]]
          return general();
        slot.type = VP_BASE_INTEGER;
      } else {
        const char* lying = nullptr;
        if (!sl_bound_elements::placed_text(array_pool, entry, subscript, &text) ||
            (lying = sl_nul_ended_text(text)) == nullptr) [[unlikely]]
          return general();
        slot.type = VP_BASE_ASTRING;
        slot.string_length = static_cast<int>(text.size());
        slot.direct_text = lying;
      }
      slot.subscript = subscript;
      slot.pool = array_pool;
      slot.variable_index = argument.element.variable;
      slot.kind = SP_KIND_VARIABLE;
      if (entry != nullptr && (entry->class_word & VP_CLASS_MASK) == VP_CLASS_ARRAY) slot.kind |= SP_KIND_ARRAY;
      continue;
    }
    if (argument.source == site_s::TEXT_LITERAL) {
      if (filled) continue;
      text = code.texts[size_t(argument.value.value)];
      slot.string_length = static_cast<int>(text.size());
      slot.direct_text = text.empty() ? "" : text.data();
    } else if (Wide && argument.source == site_s::TEXT_GIVEN) {
      // An earlier built-in's text of the statement, where the working
      // pool holds it (nothing goes into the pool before this call), as
      // run_call_site gives it.
      const int64_t held = registers[argument.value.slot];
      xStringPool* const working = object.working_pool();
      slot.type = VP_BASE_ASTRING;
      slot.string_index = sl_text_place_index(held);
      slot.string_length = sl_text_place_length(held);
      slot.direct_text = working->is_pool_allocated() && slot.string_index >= 0 &&
                                 slot.string_index < working->get_pool_size()
                             ? working->get_string_pointer(slot.string_index)
                             : nullptr;
      continue;
    } else {
      // (Not measured: the built-in reads it up to its first NUL, and the
      // length of a text it is given where it lies is read by no reader.)
      if (!Wide || pool != nullptr ? !stored_text_in_place(pool, argument.value.slot, &text)
                          : !sl_machine::deferred_frame::of(frame)->text_of(argument.value.slot, &text) ||
                                sl_nul_ended_text(text) == nullptr) [[unlikely]]
        return general();
      slot.string_length = static_cast<int>(text.size());
      slot.direct_text = text.empty() ? "" : text.data();
      if (filled) continue;
      slot.pool = pool;
      slot.variable_index = argument.value.slot;
      slot.kind = SP_KIND_VARIABLE;
    }
    slot.type = VP_BASE_ASTRING;
  }
  // The int locals it is given as variables written into the frame, where
  // the built-in may read and store them: not for a built-in that only
  // reads its texts, which takes its ints as values and changes no
  // variable (script_bound_registers_readers.cpp).
  const uint64_t locals = site.texts_in_place ? 0 : at.locals;
  if (const int stored = sl_machine::write_locals(pool, registers, marks, locals, code.parameters); stored < 0) {
    // (The slots may be rewritten for this pool while the record still
    // names the last call's: filled for none, as run_call_site leaves a
    // record it gives up on, so that no pool trusts them.)
    record->result.local_pool = nullptr;
    *result = sl_machine::failed_at(object, at.statement, stored);
    return -1;
  }
  sl_machine::ready_result(&record->result, at.statement, static_cast<int32_t>(depth + 1), sl_machine::running_name(object, code, call, depth), pool);
  xStringPool* const working = object.working_pool();
  // (Given an earlier built-in's text, from where the pool stood before
  // that call: the text goes with this call's.)
  const int before = Wide && site.given_start >= 0 ? static_cast<int>(registers[site.given_start])
                                                   : working->get_pool_size();
  // (The record held, and the sink armed, as run_call_site holds and arms
  // them.)
  struct held_s {
    const site_s& site;
    bool sink;
    ~held_s() {
      if (sink) sl_text_sink.call = nullptr;
      site.busy = false;
    }
  } held{site, site.text_sink};
  site.busy = true;
  if (held.sink) sl_text_sink = sl_text_sink_s{record, &site.kept_text, false};
  const int outcome = call_handler(object, site.code, site.handler, record);
  bool text_taken = false;
  if (held.sink) {
    text_taken = sl_text_sink.call == record && sl_text_sink.taken && record->result.result_type == VP_BASE_ASTRING;
    sl_text_sink.call = nullptr;
    held.sink = false;
  }
  *previous = at.statement;
  // A frame not taken yet is taken for every way but an int value that
  // goes on in the registers, a text handed back or a text compared, as
  // run_call_site takes it (the comparing way takes it when its compare
  // is not made here).
  int checked = outcome;
  if (Wide && pool == nullptr) {
    const sp_result_s& made = record->result;
    // (A text compared with a literal, a global or a text the frame holds
    // needs no frame: it is taken only when the comparison cannot be made
    // here.)
    if constexpr (Compare) {
      if (outcome >= 0 && locals == 0 && site.use == site_s::COMPARE_TEXT)
        if (const int32_t next = compared_site_end(object, code, at, made, text_taken, before, registers, marks, test,
                                                   frame, call);
            next != NOT_COMPARED)
          return next;
    }
    if ((outcome < 0 || made.result_type != VP_BASE_INTEGER || made.variables_changed || made.handle_not_owned) &&
        (outcome < 0 || !hands_text_back(object, code, site, call, depth, made))) {
      int taken = 0;
      if ((pool = sl_machine::frame_pool(frame, &taken)) == nullptr && outcome >= 0) checked = taken;
    }
  }
  if (checked < 0) {
    *result = sl_machine::failed_at(object, at.statement, checked);
    return -1;
  }
  // (The int locals given as variables read back, as finish_site_call
  // reads them again: nothing changed in between.)
  sl_machine::read_locals(pool, registers, marks, locals, code.parameters);
  if (stores) {
    // The text stored into the element inside the array as it is, from
    // where it lies (the site's own buffer, or the working pool), as
    // finish_site_call stores it, with the value the store leaves: the
    // subscripts are the ones fetched before the call (the built-in only
    // reads its texts, and changed no variable).
    // (Keys are made now, and the subscripts fetched again with them; a
    // key refused is finish_site_call's.)
    if (const sp_result_s& made = record->result;
        made.result_type == VP_BASE_ASTRING &&
        (site.target_keys.empty() ||
         (made_target_keys(object, code, site, registers, frame) >= 0 &&
          (stored_pool = site_element(object, code, site.stored, registers, frame, false, &stored_at)) != nullptr)))
        [[likely]] {
      int length = 0;
      const char* const text = stored_result(working, made, text_taken ? &site.kept_text : nullptr, &length);
      const int stored = sl_bound_elements::store_placed_text(
          stored_pool, stored_pool->get_record(site.stored.variable), site.stored.variable, stored_at, text, length);
      if (stored != sl_bound_elements::NOT_PLACED) [[likely]] {
        if (stored < 0) [[unlikely]] {
          *result = sl_machine::failed_at(object, at.statement, stored);
          return -1;
        }
        set_site_int_value(*value, made, site_tested(at) ? sl_text_as_integer(text) : 0, 0.0);
        value->string_position = made.string_result_index;
        value->string_length = made.string_result_length;
        value->truncated = stored > 0;
        return call_site_end(object, code, at, value, 0, before, site_tested(at), -1, at.target, marks, test, frame,
                             call, site.texts_in_place);
      }
    } else if (int64_t plain = 0;
               made.result_type == VP_BASE_INTEGER &&
               (site.target_keys.empty() ||
                (made_target_keys(object, code, site, registers, frame) >= 0 &&
                 (stored_pool = site_element(object, code, site.stored, registers, frame, false, &stored_at)) !=
                     nullptr)) &&
               stored_int_element(site, made, stored_pool, stored_at, &plain)) [[likely]] {
      return call_site_end(object, code, at, nullptr, plain, before, site_tested(at), -1, at.target, marks, test,
                           frame, call, site.texts_in_place);
    }
  } else {
    const bool tested = site_tested(at);
    int64_t plain = 0;
    if (const int done =
            common_end(site, record->result, working, text_taken, pool, object.globals.get(), registers, marks,
                       value, &plain, tested);
        done == COMMON_RESULT) {
      if (site.texts_in_place || (object.execute.bound.get() == code.owner && machine_open(object, *call)))
          [[likely]] {
        registers[at.result] = record->result.integer_result;
        cut_working_back(working, before, working->get_pool_size());
        return static_cast<int32_t>(&at - code.code.data()) + 1;
      }
    } else if (done == COMMON_PLAIN) [[likely]] {
      return call_site_end(object, code, at, nullptr, plain, before, tested, -1, at.target, marks, test, frame, call,
                           site.texts_in_place);
    } else if (done == 1) [[likely]] {
      return call_site_end(object, code, at, value, 0, before, tested, -1, at.target, marks, test, frame, call,
                           site.texts_in_place);
    } else if (done < 0) {
      *result = sl_machine::failed_at(object, at.statement, done);
      return -1;
    }
  }
  // The comparing way's text compared.
  if constexpr (Compare) {
    if (const int32_t next = compared_site_end(object, code, at, record->result, text_taken, before, registers, marks,
                                               test, frame, call);
        next != NOT_COMPARED)
      return next;
    // (Its other ways read the frame: one not taken yet is taken now.)
    if (int taken = 0; Wide && pool == nullptr && (pool = sl_machine::frame_pool(frame, &taken)) == nullptr) {
      *result = sl_machine::failed_at(object, at.statement, taken);
      return -1;
    }
  }
  // The ends of a text given to a later call of the statement and of a
  // value returned, made here as finish_site_call makes them (the int
  // locals are the registers' still: the built-in changed no variable).
  if (const sp_result_s& made = record->result; !made.variables_changed && !made.handle_not_owned &&
      (site.texts_in_place || (object.execute.bound.get() == code.owner && machine_open(object, *call)))) {
    if (site.use == site_s::RESULT && site.text_given && made.result_type == VP_BASE_ASTRING) {
      if (const int put = result_into_pool(object, record, site, &text_taken); put < 0) [[unlikely]] {
        *result = sl_machine::failed_at(object, at.statement, put);
        return -1;
      }
      registers[at.result] = sl_text_place(made.string_result_index, made.string_result_length);
      registers[site.text_start] = before;
      return static_cast<int32_t>(&at - code.code.data()) + 1;
    }
    if (site.use == site_s::RETURN_VALUE) {
      if (site.return_int && made.result_type == VP_BASE_INTEGER) {
        registers[at.result] = made.integer_result;
        cut_working_back(working, before, working->get_pool_size());
        return static_cast<int32_t>(&at - code.code.data()) + 1;
      }
      if (hands_text_back(object, code, site, call, depth, made)) return hand_text_back(object, site, made, working, text_taken, before, call, depth, at.statement, result);
    }
  }
  // (finish_site_call reads the int locals back from the frame: those not
  // written before the call, which the built-in neither read nor changed,
  // are written now.)
  if (locals != at.locals) [[unlikely]] {
    // (On a frame not taken yet, taken for them.)
    int taken = 0;
    if (pool == nullptr && (pool = sl_machine::frame_pool(frame, &taken)) == nullptr) {
      *result = sl_machine::failed_at(object, at.statement, taken);
      return -1;
    }
    if (const int stored = sl_machine::write_locals(pool, registers, marks, at.locals, code.parameters); stored < 0) {
      *result = sl_machine::failed_at(object, at.statement, stored);
      return -1;
    }
  }
  sl_op_control_s words;
  return finish_site_call_apart(object, code, at, registers, marks, test, value, frame, depth, function_entry, call,
                                result, site_call_s{pool, record, &words, stored_pool, &stored_at, before, text_taken});
}

int32_t sl_bound::run_lean_site(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                                int64_t* registers, uint64_t* marks, int64_t* test, int* previous,
                                sl_statement_value_s* value, variable_local* frame, uint32_t depth, int function_entry,
                                sl_function_s* call, int* result) {
  return lean_site_way<false, false, false>(object, code, at, registers, marks, test, previous, value, frame, depth,
                                     function_entry, call, result);
}

int32_t sl_bound::run_lean_site_wide(script& object, const sl_register_function_s& code,
                                     const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                     int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                                     uint32_t depth, int function_entry, sl_function_s* call, int* result) {
  return lean_site_way<true, false, false>(object, code, at, registers, marks, test, previous, value, frame, depth,
                                    function_entry, call, result);
}

int32_t sl_bound::run_lean_site_element(script& object, const sl_register_function_s& code,
                                        const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                        int64_t* test, int* previous, sl_statement_value_s* value,
                                        variable_local* frame, uint32_t depth, int function_entry, sl_function_s* call,
                                        int* result) {
  return lean_site_way<false, true, false>(object, code, at, registers, marks, test, previous, value, frame, depth,
                                           function_entry, call, result);
}

int32_t sl_bound::run_lean_site_compare(script& object, const sl_register_function_s& code,
                                        const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                        int64_t* test, int* previous, sl_statement_value_s* value,
                                        variable_local* frame, uint32_t depth, int function_entry, sl_function_s* call,
                                        int* result) {
  return lean_site_way<true, false, false, true>(object, code, at, registers, marks, test, previous, value, frame,
                                                 depth, function_entry, call, result);
}

int32_t sl_bound::run_lean_site_elements(script& object, const sl_register_function_s& code,
                                         const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                         int64_t* test, int* previous, sl_statement_value_s* value,
                                         variable_local* frame, uint32_t depth, int function_entry, sl_function_s* call,
                                         int* result) {
  return lean_site_way<false, true, true>(object, code, at, registers, marks, test, previous, value, frame, depth,
                                          function_entry, call, result);
}

namespace {
// A site's int arguments from the from-th on as a built-in's usual call
// takes them: ints that fit 32 bits, their low words into numbers; false
// when one does not fit.
[[gnu::always_inline]] inline bool low_words(const site_s& site, size_t from, const int64_t* registers,
                                             int* numbers) {
  for (size_t a = from; a < site.arguments.size(); ++a) {
    const sl_register_operand_s& operand = site.arguments[a].value;
    const int64_t value = operand.immediate ? operand.value : registers[operand.slot];
    if (static_cast<uint64_t>((value >> 32) + 1) > 1) [[unlikely]]
      return false;
    numbers[a - from] = static_cast<int>(static_cast<uint32_t>(value));
  }
  return true;
}
}  // namespace

// A GetStringSegment stored into a string local or given to a later
// built-in of its statement (LEAN_SEGMENT), or stored into an element of a
// string array inside the array (LEAN_SEGMENT_ELEMENT), or returned by a
// string function to a caller that takes it at once (LEAN_SEGMENT_RETURNED,
// handed back as hand_text_back hands it), or of an element of a string
// array by subscripts stored into a string local (LEAN_SEGMENT_OF_ELEMENT),
// as the built-in's usual call cuts it and the site's store stores it: the
// segment of a text literal, a string local or that element where it lies
// (up to its first NUL) from an int position, of an int count or to the
// text's end, with the built-in's start, copied aside first (a local's
// storage may move with the store) and stored, the value the store leaves;
// a text given put into the working pool, as the built-in puts it there,
// for the later built-in; a start or count past the text's end cut as the
// built-in cuts it, with its last error. Any other call (a negative
// position, a position or count outside 32 bits, a longer segment stored,
// a target that is no plain string local or global, an element outside
// its array or by keys, a frame not taken yet but for a return, a working
// pool that cannot take the text) goes the lean way, nothing done but the
// start.
template <bool Element, bool Returned, bool OfElement, bool Global, bool Append, bool PastEnd>
[[gnu::always_inline]] inline int32_t sl_bound::segment_way(script& object, const sl_register_function_s& code,
                                                            const sl_register_instruction_s& at, int64_t* registers,
                                                            uint64_t* marks, int64_t* test, int* previous,
                                                            sl_statement_value_s* value, variable_local* frame,
                                                            uint32_t depth, int function_entry, sl_function_s* call,
                                                            int* result) {
  const site_s& site = code.sites[size_t(at.site)];
  variable_pool* const pool = frame->pool;
  // (In line, as the site's other ways are: a closure of its own would be
  // built at every call.)
  const auto lean = [&]() __attribute__((always_inline)) {
    const int32_t next =
        Global || Append ? pool != nullptr ? run_call_site<false>(object, code, at, registers, marks, test, previous, value,
                                                        frame, depth, function_entry, call, result)
                                 : run_call_site<true>(object, code, at, registers, marks, test, previous, value,
                                                       frame, depth, function_entry, call, result)
        : OfElement ? run_lean_site_elements(object, code, at, registers, marks, test, previous, value, frame, depth,
                                           function_entry, call, result)
        : Element ? run_lean_site_element(object, code, at, registers, marks, test, previous, value, frame, depth,
                                        function_entry, call, result)
        : pool != nullptr ? run_lean_site(object, code, at, registers, marks, test, previous, value, frame, depth,
                                          function_entry, call, result)
                          : run_lean_site_wide(object, code, at, registers, marks, test, previous, value, frame,
                                               depth, function_entry, call, result);
    asm volatile("" ::: "memory");
    return next;
  };
  // (A string function's segment returned is handed back as it is, as
  // hand_text_back hands it, on a frame not taken yet too: it reads no
  // working pool a held text may lie in.)
  constexpr bool returned = Returned;
  if ((pool == nullptr && !returned) || site.busy) [[unlikely]]
    return lean();
  // The target: a plain string local (or global), or the element the
  // subscripts name (fetched now, as the element way fetches them).
  variable_pool* const target_pool = (Global || Append) && site.global_target ? object.globals.get() : pool;
  vp_entry_s* local = nullptr;
  vp_subscript_s stored_at;
  variable_pool* stored_pool = nullptr;
  const bool given = !Element && !Returned && site.use == site_s::RESULT;
  if constexpr (returned) {
    if (!code.text_result || !text_wished(object, call, depth)) [[unlikely]]
      return lean();
  } else if (given) {
    if (!site.text_given) [[unlikely]]
      return lean();
  } else if constexpr (Element) {
    // (An element by keys is the lean way's: its keys are made after the
    // call.)
    if (!site.target_keys.empty() ||
        (stored_pool = site_element(object, code, site.stored, registers, frame, false, &stored_at)) == nullptr)
        [[unlikely]]
      return lean();
  } else {
    local = target_pool->get_record(site.target);
    if (local == nullptr || local->native_type != uint32_t(VP_TYPE_STRING) ||
        ((local->class_word & VP_CLASS_MASK) != VP_CLASS_STRING && (local->class_word & VP_CLASS_MASK) != 0))
        [[unlikely]]
      return lean();
  }
  // The position and count as the built-in's usual call takes them.
  int numbers[2] = {0, -1};
  if (!low_words(site, 1, registers, numbers)) [[unlikely]]
    return lean();
  const int position = numbers[0], count = numbers[1];
  const site_s::argument_s& source = site.arguments.front();
  std::string_view text;
  // (A local's text marked to hold no NUL is as long as it is stored, as
  // the built-in knows it; any other is measured up to its first NUL, no
  // further than the segment, as the built-in measures it.)
  bool known = false;
  if constexpr (OfElement) {
    if (!site_element_text(object, code, source, registers, frame, &text)) [[unlikely]]
      return lean();
  } else if ((Global || Append) && source.source == site_s::TEXT_ELEMENT) {
    // (A string global, where it lies: the segment is copied aside before
    // any store.)
    variable_pool* const globals = object.globals.get();
    if (!stored_text_in_place(globals, source.element.variable, &text)) [[unlikely]]
      return lean();
    known = globals->get_record(source.element.variable)->value.string.nul_free;
  } else if (!segment_source_text(code, source, pool, frame, returned && pool == nullptr, &text, &known))
      [[unlikely]] {
    return lean();
  }
  const char* const from = text.empty() ? "" : text.data();
  size_t start = 0, length = 0;
  // (A segment past the text's end is the built-in's answer too, with the
  // last error it sets: this way taken again from the start for it.)
  [[maybe_unused]] int cut_error = 0;
  if constexpr (PastEnd) {
    if ((cut_error = sl_segment_past_end(text, known, position, &start, &length)) == 0) return lean();
  } else if (!sl_segment_of(text, known, position, count, &start, &length)) [[unlikely]] {
    // (Called as the lean way is, so that the usual steps stay as they are.)
    const int32_t next = segment_past_end<Element, Returned, OfElement, Global, Append>(
        object, code, at, registers, marks, test, previous, value, frame, depth, function_entry, call, result);
    asm volatile("" ::: "memory");
    return next;
  }
  if constexpr (returned) {
    try {
      site.kept_text.assign(from + start, length);
    } catch (const std::bad_alloc&) {
      return lean();
    }
    script_evaluate::start_builtin(object, site.code);
    if constexpr (PastEnd) object.set_last_error(cut_error);
    *previous = at.statement;
    const int popped = hand_to_wish(object, call, depth, site.kept_text.c_str(), -1);
    *result = popped < 0 ? popped : sl_machine::HANDED;
    return -1;
  }
  if (given) {
    // (The working pool holds no variable's text: the segment goes there
    // from where it lies.)
    xStringPool* const working = object.working_pool();
    const int before = working->get_pool_size();
    int offset = 0;
    if (working->put_string(from + start, static_cast<int>(length), &offset) < 0) [[unlikely]]
      return lean();
    script_evaluate::start_builtin(object, site.code);
    if constexpr (PastEnd) object.set_last_error(cut_error);
    *previous = at.statement;
    registers[at.result] = sl_text_place(offset, static_cast<int32_t>(length));
    registers[site.text_start] = before;
    return static_cast<int32_t>(&at - code.code.data()) + 1;
  }
  // (Written straight into a local's or global's storage that has room for
  // it, of any length: moved as memmove moves it, the target's own text
  // among the sources.)
  if constexpr (!Element && !Append) {
    if (char* const placed = target_pool->store_string_in_room(local, from + start, static_cast<int>(length), 1)) {
      script_evaluate::start_builtin(object, site.code);
      if constexpr (PastEnd) object.set_last_error(cut_error);
      *previous = at.statement;
      set_stored_text_value(value, at, placed, length, false);
      return call_site_end(object, code, at, value, 0, object.working_pool()->get_pool_size(), site_tested(at), -1,
                           at.target, marks, test, frame, call, site.texts_in_place);
    }
  }
  constexpr size_t ROOM = 256;
  if (length > ROOM) [[unlikely]]
    return lean();
  // (Appended onto the local's text held whole where it lies, else the
  // general way joins them.)
  if constexpr (Append) {
    const vp_string_s& held = local->value.string;
    if ((local->class_word & VP_CLASS_MASK) != VP_CLASS_STRING || held.offset <= 0) [[unlikely]]
      return lean();
    if (!held.nul_free) {
      const char* const bytes = target_pool->get_string_pointer(held.offset);
      if (bytes == nullptr || std::memchr(bytes, 0, size_t(held.length)) != nullptr) return lean();
    }
  }
  char cut[ROOM + 1];
  std::memcpy(cut, from + start, length);
  cut[length] = 0;
  script_evaluate::start_builtin(object, site.code);
  if constexpr (PastEnd) object.set_last_error(cut_error);
  const int before = object.working_pool()->get_pool_size();
  int stored = 0;
  int64_t appended_number = 0;
  if constexpr (Append) {
    // (The segment lies in cut: the append may move the local's storage,
    // which the segment may have been cut from.)
    vp_string_s& string = local->value.string;
    const uint32_t mark = string.nul_free ? string.number_read : 0;
    const int held = string.length;
    stored = target_pool->append_text(&string, cut, static_cast<int>(length), 1);
    if (stored >= 0) {
      string.nul_free = 1;
      appended_number = sl_appended_number(target_pool->get_string_pointer(string.offset), held, mark, &string);
    }
  } else if constexpr (Element) {
    stored = sl_bound_elements::store_placed_text(stored_pool, stored_pool->get_record(site.stored.variable),
                                                  site.stored.variable, stored_at, cut, static_cast<int>(length));
    if (stored == sl_bound_elements::NOT_PLACED) [[unlikely]]
      return lean();
  } else {
    stored = target_pool->store_string(site.target, local, cut, static_cast<int>(length), 1);
  }
  *previous = at.statement;
  if (stored < 0) [[unlikely]] {
    *result = sl_machine::failed_at(object, at.statement, stored);
    return -1;
  }
  sl_statement_value_s& v = *value;
  v = sl_statement_value_s{};
  v.type = VP_BASE_INTEGER;
  // (Read as a number only for the test that reads it, as a stored call's
  // text is; an append's whole from its mark, as a join's store leaves it.)
  v.integer = Append ? appended_number : site_tested(at) ? sl_text_as_integer(cut) : 0;
  v.truth = v.integer != 0;
  v.string_length = static_cast<int>(length);
  v.truncated = stored > 0;
  return call_site_end(object, code, at, value, 0, before, site_tested(at), -1, at.target, marks, test, frame, call,
                       site.texts_in_place);
}

template <bool Element, bool Returned, bool OfElement, bool Global, bool Append>
int32_t sl_bound::segment_past_end(script& object, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                   int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                                   uint32_t depth, int function_entry, sl_function_s* call, int* result) {
  return segment_way<Element, Returned, OfElement, Global, Append, true>(
      object, code, at, registers, marks, test, previous, value, frame, depth, function_entry, call, result);
}

int32_t sl_bound::run_segment_site(script& object, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                   int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                                   uint32_t depth, int function_entry, sl_function_s* call, int* result) {
  return segment_way<false>(object, code, at, registers, marks, test, previous, value, frame, depth, function_entry,
                            call, result);
}

int32_t sl_bound::run_segment_element_site(script& object, const sl_register_function_s& code,
                                           const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                           int64_t* test, int* previous, sl_statement_value_s* value,
                                           variable_local* frame, uint32_t depth, int function_entry,
                                           sl_function_s* call, int* result) {
  return segment_way<true>(object, code, at, registers, marks, test, previous, value, frame, depth, function_entry,
                           call, result);
}

int32_t sl_bound::run_segment_of_element_site(script& object, const sl_register_function_s& code,
                                              const sl_register_instruction_s& at, int64_t* registers,
                                              uint64_t* marks, int64_t* test, int* previous,
                                              sl_statement_value_s* value, variable_local* frame, uint32_t depth,
                                              int function_entry, sl_function_s* call, int* result) {
  return segment_way<false, false, true>(object, code, at, registers, marks, test, previous, value, frame, depth,
                                         function_entry, call, result);
}

int32_t sl_bound::run_segment_returned_site(script& object, const sl_register_function_s& code,
                                            const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                            int64_t* test, int* previous, sl_statement_value_s* value,
                                            variable_local* frame, uint32_t depth, int function_entry,
                                            sl_function_s* call, int* result) {
  return segment_way<false, true>(object, code, at, registers, marks, test, previous, value, frame, depth,
                                  function_entry, call, result);
}

int32_t sl_bound::run_segment_global_site(script& object, const sl_register_function_s& code,
                                          const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                          int64_t* test, int* previous, sl_statement_value_s* value,
                                          variable_local* frame, uint32_t depth, int function_entry,
                                          sl_function_s* call, int* result) {
  return segment_way<false, false, false, true>(object, code, at, registers, marks, test, previous, value, frame,
                                                depth, function_entry, call, result);
}

int32_t sl_bound::run_segment_append_site(script& object, const sl_register_function_s& code,
                                          const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                          int64_t* test, int* previous, sl_statement_value_s* value,
                                          variable_local* frame, uint32_t depth, int function_entry,
                                          sl_function_s* call, int* result) {
  return segment_way<false, false, false, false, true>(object, code, at, registers, marks, test, previous, value,
                                                       frame, depth, function_entry, call, result);
}

// A GetStringSegment compared with a text (LEAN_SEGMENT_COMPARED): the
// segment of a text literal or a string local where it lies (a text the
// frame not taken yet holds, as it holds it), cut as segment_way cuts it,
// compared with the other side as the comparing way compares the call's
// text, without a call or the working pool; the value and the end as
// compared_site_end makes them. Anything else the comparing way takes,
// nothing done.
int32_t sl_bound::run_segment_compared_site(script& object, const sl_register_function_s& code,
                                            const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                            int64_t* test, int* previous, sl_statement_value_s* value,
                                            variable_local* frame, uint32_t depth, int function_entry,
                                            sl_function_s* call, int* result) {
  const site_s& site = code.sites[size_t(at.site)];
  variable_pool* const pool = frame->pool;
  const auto lean = [&]() {
    const int32_t next = run_lean_site_compare(object, code, at, registers, marks, test, previous, value, frame,
                                               depth, function_entry, call, result);
    asm volatile("" ::: "memory");
    return next;
  };
  if (site.arguments.front().source == site_s::TEXT_ELEMENT) [[unlikely]] {
    // A string global's segment (LEAN_SEGMENT_COMPARED too), read where it
    // lies and compared as below, else the general way's. (Apart, so that
    // the steps for a local's stay as few.)
    const auto global_way = [&]() __attribute__((noinline)) {
      // (Through its address, as the statement's step calls it: a call
      // made here would have the compiler weigh the general way anew for
      // the segment ways that call it.)
      const auto general = [&]() {
        auto way = pool != nullptr ? &run_call_site<false> : &run_call_site<true>;
        asm("" : "+r"(way));
        return way(object, code, at, registers, marks, test, previous, value, frame, depth, function_entry, call,
                   result);
      };
      if (site.busy || pool == nullptr) return general();
      int numbers[2] = {0, -1};
      if (!low_words(site, 1, registers, numbers)) return general();
      variable_pool* const globals = object.globals.get();
      const int variable = site.arguments.front().element.variable;
      std::string_view text;
      if (!stored_text_in_place(globals, variable, &text)) return general();
      size_t start = 0, length = 0;
      const bool known = globals->get_record(variable)->value.string.nul_free;
      int cut_error = 0;
      if (!sl_segment_of(text, known, numbers[0], numbers[1], &start, &length) &&
          (cut_error = sl_segment_past_end(text, known, numbers[0], &start, &length)) == 0)
        return general();
      xStringPool* const working = object.working_pool();
      const std::string_view called(text.empty() ? "" : text.data() + start, length);
      const int64_t holds = compared_site_text(object, code, site, called, working, frame, registers);
      if (holds < 0) return general();
      if (site.return_int && !site.texts_in_place &&
          (object.execute.bound.get() != code.owner || !machine_open(object, *call)))
        return general();
      script_evaluate::start_builtin(object, site.code);
      if (cut_error != 0) object.set_last_error(cut_error);
      *previous = at.statement;
      return compared_value_end(object, code, at, holds, working->get_pool_size(), registers, marks, test, frame,
                                call);
    };
    return global_way();
  }
  if (site.busy || (pool == nullptr && !site.frame_free)) [[unlikely]]
    return lean();
  int numbers[2] = {0, -1};
  if (!low_words(site, 1, registers, numbers)) [[unlikely]]
    return lean();
  const site_s::argument_s& source = site.arguments.front();
  std::string_view text;
  bool known = false;
  if (!segment_source_text(code, source, pool, frame, pool == nullptr, &text, &known)) [[unlikely]]
    return lean();
  size_t start = 0, length = 0;
  // (A segment past the text's end is the built-in's answer too, with the
  // last error it sets.)
  int cut_error = 0;
  if (!sl_segment_of(text, known, numbers[0], numbers[1], &start, &length)) [[unlikely]] {
    if ((cut_error = sl_segment_past_end(text, known, numbers[0], &start, &length)) == 0) return lean();
  }
  // (The segment holds no NUL: the text is measured up to its first.)
  xStringPool* const working = object.working_pool();
  const std::string_view called(text.empty() ? "" : text.data() + start, length);
  const int64_t holds = compared_site_text(object, code, site, called, working, frame, registers);
  if (holds < 0) [[unlikely]]
    return lean();
  // (A returned comparison that cannot go on in the registers is the
  // comparing way's, nothing done yet.)
  if (site.return_int && !site.texts_in_place &&
      (object.execute.bound.get() != code.owner || !machine_open(object, *call))) [[unlikely]]
    return lean();
  script_evaluate::start_builtin(object, site.code);
  if (cut_error != 0) [[unlikely]]
    object.set_last_error(cut_error);
  *previous = at.statement;
  return compared_value_end(object, code, at, holds, working->get_pool_size(), registers, marks, test, frame, call);
}

// A case or key-name site's text (NUL-ended) stored into its string local
// as the site's store stores it, and the statement's end with the store as
// its value.
[[gnu::always_inline]] inline int32_t sl_bound::site_text_stored(
    script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, variable_pool* pool,
    vp_entry_s* local, const char* text, size_t length, int* previous, sl_statement_value_s* value, uint64_t* marks,
    int64_t* test, variable_local* frame, sl_function_s* call, int* result) {
  const site_s& site = code.sites[size_t(at.site)];
  const int before = object.working_pool()->get_pool_size();
  const int stored = pool->store_string(site.target, local, text, static_cast<int>(length), 1);
  *previous = at.statement;
  if (stored < 0) [[unlikely]] {
    *result = sl_machine::failed_at(object, at.statement, stored);
    return -1;
  }
  set_stored_text_value(value, at, text, length, stored > 0);
  return call_site_end(object, code, at, value, 0, before, site_tested(at), -1, at.target, marks, test, frame, call,
                       site.texts_in_place);
}

// MakeLowerCase or MakeUpperCase (LEAN_CASE) of a text literal, a string
// local (a text the frame not taken yet holds, as it holds it) or an
// element of a string array where it lies, up to its first NUL as the
// built-in reads it, its Windows-1252 case changed by the table as the
// built-in changes it, with the built-in's start and no call: put into the
// working pool for the later call of its statement it is given to (a
// frame not taken yet, only while no text it holds lies there), or
// changed aside (up to 256 bytes) and stored into the string local as the
// site's store stores it. Anything else (a longer text stored, an element
// the elements way would not read, a working pool that cannot take the
// text) goes the way the site's argument takes, nothing done.
int32_t sl_bound::run_case_site(script& object, const sl_register_function_s& code,
                                const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                                uint32_t depth, int function_entry, sl_function_s* call, int* result) {
  const site_s& site = code.sites[size_t(at.site)];
  variable_pool* const pool = frame->pool;
  const site_s::argument_s& source = site.arguments.front();
  const bool element = source.source == site_s::TEXT_ELEMENT;
  const auto other = [&]() __attribute__((always_inline)) {
    const int32_t next =
        element           ? run_lean_site_elements(object, code, at, registers, marks, test, previous, value, frame,
                                                   depth, function_entry, call, result)
        : pool != nullptr ? run_lean_site(object, code, at, registers, marks, test, previous, value, frame, depth,
                                          function_entry, call, result)
                          : run_lean_site_wide(object, code, at, registers, marks, test, previous, value, frame,
                                               depth, function_entry, call, result);
    asm volatile("" ::: "memory");
    return next;
  };
  const bool given = site.use == site_s::RESULT;
  if (site.busy || (given ? !site.text_given : pool == nullptr)) [[unlikely]]
    return other();
  // (A frame not taken yet whose texts the working pool may move: the
  // lean way takes it first.)
  if (pool == nullptr && (!site.frame_free || sl_machine::deferred_frame::of(frame)->texts_may_move(nullptr)))
      [[unlikely]]
    return other();
  std::string_view text;
  if (element) {
    if (!site_element_text(object, code, source, registers, frame, &text)) [[unlikely]]
      return other();
  } else {
    bool known = false;
    if (!segment_source_text(code, source, pool, frame, pool == nullptr, &text, &known)) [[unlikely]]
      return other();
  }
  const char* const from = text.empty() ? "" : text.data();
  const size_t length = strnlen(from, text.size());
  const unsigned char* const map = site.code == sl_machine::MAKE_LOWER_CASE ? xString::ansi_case_table().lower
                                                                             : xString::ansi_case_table().upper;
  const auto change = [map](char* into, const char* bytes, size_t count) {
    xString::map_case(into, bytes, count, map);
  };
  xStringPool* const working = object.working_pool();
  if (given) {
    const int before = working->get_pool_size();
    int offset = 0;
    if (working->put_string(from, static_cast<int>(length), &offset) < 0) [[unlikely]]
      return other();
    if (char* const placed = working->get_string_pointer(offset); placed != nullptr) change(placed, placed, length);
    script_evaluate::start_builtin(object, site.code);
    *previous = at.statement;
    registers[at.result] = sl_text_place(offset, static_cast<int32_t>(length));
    registers[site.text_start] = before;
    return static_cast<int32_t>(&at - code.code.data()) + 1;
  }
  vp_entry_s* const local = pool->get_record(site.target);
  constexpr size_t ROOM = 256;
  if (local == nullptr || local->native_type != uint32_t(VP_TYPE_STRING) ||
      ((local->class_word & VP_CLASS_MASK) != VP_CLASS_STRING && (local->class_word & VP_CLASS_MASK) != 0) ||
      length > ROOM) [[unlikely]]
    return other();
  // (Changed aside: the local's storage, which the text may lie in, may
  // move with the store.)
  char changed[ROOM + 1];
  change(changed, from, length);
  changed[length] = 0;
  script_evaluate::start_builtin(object, site.code);
  return site_text_stored(object, code, at, pool, local, changed, length, previous, value, marks, test, frame, call,
                          result);
}

// A built-in of numbers' call (LEAN_NUMBER): its argument read where it
// lies and converted as the handler's parameter is (an int exactly), its
// value worked out by the site's number with the last error it sets, and
// the float put in the result's register as finish_site_call puts a
// statement of numbers' float. The built-in reads no variable and changes
// none, so the int locals stay in the registers. Else (a call of the site
// under way, a frame not taken yet, a float local of another class, or
// what watches each statement turned on) the general way.
int32_t sl_bound::run_number_site(script& object, const sl_register_function_s& code,
                                  const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                  int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                                  uint32_t depth, int function_entry, sl_function_s* call, int* result) {
  const site_s& site = code.sites[size_t(at.site)];
  variable_pool* const pool = frame->pool;
  const auto other = [&]() __attribute__((always_inline)) {
    const int32_t next = pool != nullptr ? run_call_site<false>(object, code, at, registers, marks, test, previous,
                                                                value, frame, depth, function_entry, call, result)
                                         : run_call_site<true>(object, code, at, registers, marks, test, previous,
                                                               value, frame, depth, function_entry, call, result);
    asm volatile("" ::: "memory");
    return next;
  };
  if (site.busy || pool == nullptr || object.execute.bound.get() != code.owner || !machine_open(object, *call))
      [[unlikely]]
    return other();
  double x = 0;
  if (!site.arguments.empty()) {
    const site_s::argument_s& argument = site.arguments[0];
    if (argument.source == site_s::INTEGER) {
      x = static_cast<double>(argument.value.immediate ? argument.value.value : registers[argument.value.slot]);
    } else if (argument.local < 0) {
      const int64_t bits = argument.value.immediate ? argument.value.value : registers[argument.value.slot];
      std::memcpy(&x, &bits, sizeof x);
    } else {
      // A float local as its fetch reads it (as run_call_site reads it).
      const vp_entry_s* const local = pool->get_record(argument.local);
      const uint32_t storage = local != nullptr ? local->class_word & VP_CLASS_MASK : 0;
      if (local == nullptr || local->native_type != argument.element.native ||
          (storage != VP_CLASS_FLOAT && storage != 0)) [[unlikely]]
        return other();
      x = storage == 0 ? 0.0 : local->value.real;
    }
  }
  script_evaluate::start_builtin(object, site.code);
  const double made = site.number(object, x);
  *previous = at.statement;
  int64_t word = 0;
  if (site.real_result)
    std::memcpy(&word, &made, sizeof word);
  else
    word = script_evaluate::truncate_64(made);
  registers[at.result] = word;
  return static_cast<int32_t>(&at - code.code.data()) + (site.real_result ? 2 : 1);
}

// ArrayGetKeyName (LEAN_KEY_NAME) as its call reads it: the last error
// cleared, the name at the position on its axis, or where there is none the
// look-up's code as last error and the position written as a number, stored
// into the string local as the site's store stores it. An array its guard
// refuses, a position an int parameter would not hold or a local that is no
// plain string goes the general way, nothing done.
int32_t sl_bound::run_key_name_site(script& object, const sl_register_function_s& code,
                                    const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                    int64_t* test, int* previous, sl_statement_value_s* value,
                                    variable_local* frame, uint32_t depth, int function_entry, sl_function_s* call,
                                    int* result) {
  const site_s& site = code.sites[size_t(at.site)];
  variable_pool* const pool = frame->pool;
  const auto other = [&]() __attribute__((always_inline)) {
    const int32_t next = pool != nullptr ? run_call_site<false>(object, code, at, registers, marks, test, previous,
                                                                value, frame, depth, function_entry, call, result)
                                         : run_call_site<true>(object, code, at, registers, marks, test, previous,
                                                               value, frame, depth, function_entry, call, result);
    asm volatile("" ::: "memory");
    return next;
  };
  if (site.busy || pool == nullptr) [[unlikely]]
    return other();
  const site_s::argument_s& array = site.arguments[0];
  variable_pool* const owner = array.element.frame ? pool : object.globals.get();
  const sl_register_operand_s& given = site.arguments[1].value;
  const int64_t position = given.immediate ? given.value : registers[given.slot];
  vp_entry_s* const local = pool->get_record(site.target);
  if (!whole_array_holds(owner->get_record(array.element.variable), array.element.native) ||
      position < INT32_MIN || position > INT32_MAX || local == nullptr ||
      local->native_type != uint32_t(VP_TYPE_STRING) ||
      ((local->class_word & VP_CLASS_MASK) != VP_CLASS_STRING && (local->class_word & VP_CLASS_MASK) != 0))
      [[unlikely]]
    return other();
  const int axis = site.arguments.size() > 2 ? static_cast<int>(site.arguments[2].value.value) : 0;
  script_evaluate::start_builtin(object, site.code);
  char name[VP_KEY_SIZE + 1] = "";
  if (const int found = owner->array_key_get_name(array.element.variable, axis, static_cast<int>(position), name);
      found < 0) {
    object.set_last_error(found);
    std::snprintf(name, VP_KEY_SIZE, "%d", static_cast<int>(position));
  }
  name[VP_KEY_SIZE] = 0;
  const size_t length = std::strlen(name);
  return site_text_stored(object, code, at, pool, local, name, length, previous, value, marks, test, frame, call,
                          result);
}

// Get8Word's byte of a text literal or a string local at an int position,
// as the word reader reads it (a literal's bytes up to and with its NUL, a
// string variable's storage as its pool holds it), with the built-in's
// start; a position outside, a local that holds no text, a frame not taken
// yet or a position the reader would refuse are its call's to report.
int64_t sl_bound::measured_into_global(script& object, const site_s& site, int64_t made) {
  vp_entry_s* const found = object.globals->get_record(site.target);
  if (found == nullptr || found->native_type != static_cast<uint32_t>(VP_TYPE_INT) ||
      (found->class_word & VP_CLASS_MASK) > VP_CLASS_INTEGER || made < INT32_MIN || made >= 4294967296LL)
    return NOT_MEASURED;
  found->class_word = VP_CLASS_INTEGER;
  found->value.integer = made;
  return made;
}

int64_t sl_bound::measured_byte(script& object, const sl_register_function_s& code,
                                const sl_register_instruction_s& made, const int64_t* registers,
                                variable_local* frame) {
  const site_s& site = code.sites[size_t(made.site)];
  const site_s::argument_s& source = site.arguments[0];
  const sl_register_operand_s& at = site.arguments[1].value;
  const int64_t position = at.immediate ? at.value : registers[at.slot];
  const unsigned char* bytes = nullptr;
  int64_t length = 0;
  if (source.source == site_s::TEXT_LITERAL) {
    const std::string& text = code.texts[size_t(source.value.value)];
    bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    length = static_cast<int64_t>(std::strlen(text.c_str())) + 1;
  } else {
    variable_pool* const pool = frame != nullptr ? frame->pool : nullptr;
    const vp_entry_s* const local = pool != nullptr ? pool->get_record(source.value.slot) : nullptr;
    if (local == nullptr || (local->class_word & VP_CLASS_MASK) != VP_CLASS_STRING ||
        local->native_type != static_cast<uint32_t>(VP_TYPE_STRING) || local->value.string.offset <= 0)
      return NOT_MEASURED;
    bytes = reinterpret_cast<const unsigned char*>(pool->get_string_pointer(local->value.string.offset));
    length = local->value.string.allocated;
  }
  if (bytes == nullptr || position < 0 || position >= length) return NOT_MEASURED;
  script_evaluate::start_builtin(object, site.code);
  const int64_t byte = bytes[position];
  if (site.use != site_s::COMPARE) return byte;
  const int64_t other = site.comparand.immediate ? site.comparand.value : registers[site.comparand.slot];
  return sl_machine::site_compares(site.compare, site.swapped, byte, other);
}

// The length of a string element (or a string global, of no subscripts)
// as the call fetches it, read where it lies (one axis by its index alone,
// without the subscript record); NOT_MEASURED when the call is to read it
// (an array of a frame not taken yet, which the call takes, or an element
// the pool is to read).
int64_t sl_bound::measured_element_length(script& object, const sl_register_function_s& code,
                                          const site_s::element_s& element, const int64_t* registers,
                                          variable_local* frame) {
  if (element.frame && frame->pool == nullptr) return NOT_MEASURED;
  std::string_view text;
  if (element.axes == 1) {
    variable_pool* const pool = element.frame ? frame->pool : object.globals.get();
    vp_entry_s* const entry = pool->get_record(element.variable);
    const sl_register_operand_s& operand = code.arguments[size_t(element.first)];
    const int64_t position = operand.immediate ? operand.value : registers[operand.slot];
    if (entry == nullptr || entry->native_type != element.native || position < 0 || position > 0x7FFFFFFF ||
        !sl_bound_elements::read_text(pool, entry, position, &text))
      return NOT_MEASURED;
  } else {
    vp_subscript_s subscript;
    variable_pool* const pool = site_element(object, code, element, registers, frame, true, &subscript);
    if (pool == nullptr) return NOT_MEASURED;
    vp_entry_s* const entry = pool->get_record(element.variable);
    if (element.axes == 0 ? !sl_bound_elements::read_string(pool, entry, &text)
                          : !sl_bound_elements::placed_text(pool, entry, subscript, &text))
      return NOT_MEASURED;
  }
  return static_cast<int64_t>(text.size());
}

inline int64_t sl_bound::measured_length_end(script& object, const site_s& site, const int64_t* registers,
                                             int64_t length) {
  script_evaluate::start_builtin(object, site.code);
  if (site.use == site_s::STORE_GLOBAL_INTEGER) [[unlikely]]
    return measured_into_global(object, site, length);
  if (site.use != site_s::COMPARE) return length;
  const int64_t other = site.comparand.immediate ? site.comparand.value : registers[site.comparand.slot];
  return sl_machine::site_compares(site.compare, site.swapped, length, other);
}

int64_t sl_bound::measured_text_length(script& object, const sl_register_function_s& code,
                                       const sl_register_instruction_s& at, const int64_t* registers,
                                       variable_local* frame) {
  const site_s& site = code.sites[size_t(at.site)];
  const site_s::argument_s& argument = site.arguments.front();
  // (A text parameter of a frame not taken yet first, the most measured:
  // its length held, read up to its first NUL already. This way makes no
  // call, so that it saves no registers; logs a RunScript child left,
  // whose reset the built-in's start calls, go the other way.)
  if (frame->pool == nullptr && argument.source == site_s::TEXT_LOCAL && !object.functions.last_error_log &&
      !object.functions.last_default_log) [[likely]] {
    std::string_view text;
    if (!sl_machine::deferred_frame::of(frame)->text_of(argument.value.slot, &text)) return NOT_MEASURED;
    return measured_length_end(object, site, registers, static_cast<int64_t>(text.size()));
  }
  return measured_text_length_placed(object, code, site, registers, frame, argument);
}

int64_t sl_bound::measured_text_length_placed(script& object, const sl_register_function_s& code, const site_s& site,
                                              const int64_t* registers, variable_local* frame,
                                              const site_s::argument_s& argument) {
  int64_t length = 0;
  if (argument.source == site_s::TEXT_LOCAL) {
    std::string_view text;
    if (frame->pool != nullptr) [[likely]] {
      const vp_entry_s* const local = frame->pool->get_record(argument.value.slot);
      if (local == nullptr || !sl_bound_elements::read_string(frame->pool, local, &text)) return NOT_MEASURED;
    } else if (!sl_machine::deferred_frame::of(frame)->text_of(argument.value.slot, &text)) {
      return NOT_MEASURED;
    }
    length = static_cast<int64_t>(text.size());
  } else if (argument.source == site_s::TEXT_LITERAL) {
    length = static_cast<int64_t>(std::strlen(code.texts[size_t(argument.value.value)].c_str()));
  } else if ((length = measured_element_length(object, code, argument.element, registers, frame)) == NOT_MEASURED) {
    return NOT_MEASURED;
  }
  return measured_length_end(object, site, registers, length);
}

int64_t sl_bound::measured_find(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                                const int64_t* registers, variable_local* frame) {
  const site_s& site = code.sites[size_t(at.site)];
  // The start and flags as the built-in's usual call takes them, a search
  // forward.
  int numbers[2] = {0, 0};
  if (!low_words(site, 2, registers, numbers)) return NOT_MEASURED;
  // (FindInString's flags: the search back, and case.)
  constexpr int LOOK_BACK = 0x10000, WITH_CASE = 0x1;
  if (numbers[1] & LOOK_BACK) return NOT_MEASURED;
  // Each text NUL-ended where it lies, as the lean way gives it to a
  // built-in that only reads its texts; null when the site's own way is to
  // read it (an element the pool is to read, an array of a frame not taken
  // yet, a text not ended by a NUL where it lies).
  const auto placed = [&](const site_s::argument_s& argument) -> const char* {
    std::string_view text;
    if (argument.source == site_s::TEXT_LITERAL) return code.texts[size_t(argument.value.value)].c_str();
    if (argument.source == site_s::TEXT_LOCAL) {
      if (frame->pool == nullptr)
        return sl_machine::deferred_frame::of(frame)->text_of(argument.value.slot, &text) ? sl_nul_ended_text(text)
                                                                                          : nullptr;
      if (!stored_text_in_place(frame->pool, argument.value.slot, &text)) return nullptr;
      return text.empty() ? "" : text.data();
    }
    const site_s::element_s& element = argument.element;
    if (element.frame && frame->pool == nullptr) return nullptr;
    vp_subscript_s subscript;
    variable_pool* const pool = site_element(object, code, element, registers, frame, true, &subscript);
    if (pool == nullptr) return nullptr;
    vp_entry_s* const entry = pool->get_record(element.variable);
    if (entry == nullptr || (element.axes == 0 ? !sl_bound_elements::read_string(pool, entry, &text)
                                               : !sl_bound_elements::placed_text(pool, entry, subscript, &text)))
      return nullptr;
    return sl_nul_ended_text(text);
  };
  const char* const text = placed(site.arguments[0]);
  const char* const pattern = text != nullptr ? placed(site.arguments[1]) : nullptr;
  if (pattern == nullptr) return NOT_MEASURED;
  script_evaluate::start_builtin(object, site.code);
  int64_t place = xString::find_in_string(text, pattern, numbers[0], numbers[1] & WITH_CASE);
  if (place < 0) {
    object.set_last_error(place == ERROR_RANGE ? ERROR_RANGE : ERROR_EOD);
    place = -1;
  }
  if (site.use == site_s::STORE_GLOBAL_INTEGER) return measured_into_global(object, site, place);
  if (site.use != site_s::COMPARE) return place;
  const int64_t other = site.comparand.immediate ? site.comparand.value : registers[site.comparand.slot];
  return sl_machine::site_compares(site.compare, site.swapped, place, other);
}

template int32_t sl_bound::run_call_site<false>(script&, const sl_register_function_s&, const sl_register_instruction_s&,
                                                int64_t*, uint64_t*, int64_t*, int*, sl_statement_value_s*,
                                                variable_local*, uint32_t, int, sl_function_s*, int*);
template int32_t sl_bound::run_call_site<true>(script&, const sl_register_function_s&, const sl_register_instruction_s&,
                                               int64_t*, uint64_t*, int64_t*, int*, sl_statement_value_s*,
                                               variable_local*, uint32_t, int, sl_function_s*, int*);

// The end of a call site's statement, as the executor leaves the
// working pool and the warning after a statement: where it goes on (its
// test's two ways, on_true -1 for the next instruction). Inlined: it ends
// every built-in call a site makes.
[[gnu::always_inline]] inline int32_t sl_bound::call_site_end(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                                const sl_statement_value_s* v, int64_t plain, int before, bool tested, int32_t on_true,
                                int32_t on_false, uint64_t* marks, int64_t* test, variable_local* frame,
                                sl_function_s* call, bool unwatched) {
  using sl_machine::CLOSED, sl_machine::FULL, sl_machine::VALUED;
  xStringPool* const working = object.working_pool();
  if (const int end = working->get_pool_size(); before <= end) {
    if (v != nullptr && v->variables_changed) {
      char* const text = working->get_string_pointer(0);
      if (text != nullptr && end > before) std::memset(text + before, 0, static_cast<size_t>(end - before));
      frame->clear_flag = 1;
    }
    cut_working_back(working, before, end);
  }
  if (v != nullptr && v->truncated) object.execute_warn_truncated(at.statement);
  // (A plain int kept as the last value alone: what reads it makes the
  // statement value from it.)
  const uint64_t full = v != nullptr ? FULL : 0;
  *test = v != nullptr ? v->integer : plain;
  *marks = tested ? (*marks & ~(CLOSED | FULL)) | VALUED | full : (*marks & ~FULL) | CLOSED | VALUED | full;
  const bool truth = v != nullptr ? v->truth != 0 : plain != 0;
  // After the call the executor goes on when the script was loaded again or
  // what watches each statement was turned on (neither of which a built-in
  // that only reads its texts does: unwatched).
  if (!unwatched && (object.execute.bound.get() != code.owner || !machine_open(object, *call))) [[unlikely]]
    return !tested || truth ? at.callee : at.first_argument;
  const int32_t next = static_cast<int32_t>(&at - code.code.data()) + 1;
  return !tested || truth ? (on_true >= 0 ? on_true : next) : on_false;
}

int32_t sl_bound::compared_site_end(script& object, const sl_register_function_s& code,
                                    const sl_register_instruction_s& at, const sp_result_s& made, bool text_taken,
                                    int before, int64_t* registers, uint64_t* marks, int64_t* test,
                                    variable_local* frame, sl_function_s* call) {
  const site_s& site = code.sites[size_t(at.site)];
  const int64_t holds =
      compared_call_text(object, code, site, made, object.working_pool(), text_taken, frame, registers);
  if (holds < 0) return NOT_COMPARED;
  return compared_value_end(object, code, at, holds, before, registers, marks, test, frame, call);
}

int32_t sl_bound::compared_value_end(script& object, const sl_register_function_s& code,
                                     const sl_register_instruction_s& at, int64_t holds, int before,
                                     int64_t* registers, uint64_t* marks, int64_t* test, variable_local* frame,
                                     sl_function_s* call) {
  const site_s& site = code.sites[size_t(at.site)];
  // (A returned comparison's value goes on to the RETURN after the site.)
  if (site.return_int) {
    if (!site.texts_in_place && (object.execute.bound.get() != code.owner || !machine_open(object, *call)))
      return NOT_COMPARED;
    registers[at.result] = holds;
    cut_working_back(object.working_pool(), before, object.working_pool()->get_pool_size());
    return static_cast<int32_t>(&at - code.code.data()) + 1;
  }
  // (An int local given its value.)
  if (site.target >= 0) {
    registers[site.target] = holds;
    *marks |= uint64_t(1) << site.target;
  }
  return call_site_end(object, code, at, nullptr, holds, before, site_tested(at), -1, at.target, marks, test, frame,
                       call, site.texts_in_place);
}

// A RESULT site's statement taken over by the operation list after its call
// (made), or at it (made null: a refusal after earlier built-ins' calls),
// then its end: its value kept, its test taken or its value returned.
int32_t sl_bound::call_site_taken_over(script& object, const sl_register_function_s& code,
                                       const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                       int64_t* test, sl_statement_value_s* value, variable_local* frame,
                                       uint32_t depth, int function_entry, sl_function_s* call,
                                       const sp_result_s* made, int before, int* result) {
  sl_op_control_s words;
  sl_statement_value_s& v = *value;
  // (A frame not taken yet, taken now.)
  variable_pool* const pool = sl_machine::frame_pool(frame, result);
  if (pool == nullptr) {
    *result = sl_machine::failed_at(object, at.statement, *result);
    return -1;
  }
  const site_s& site = code.sites[size_t(at.site)];
  if (!take_over_after_call(object, code, at, registers, marks, made, depth, call, pool, &words, &v, result,
                            site.numbers))
    return -1;
  if (site.numbers) return numbers_site_end(object, code, at, registers, marks, test, v, frame, call, before, result);
  const int32_t end = statement_end(code, static_cast<int32_t>(&at - code.code.data()));
  const uint8_t op = end >= 0 ? code.code[size_t(end)].op : static_cast<uint8_t>(SL_REGISTER_RETURN);
  if (op == SL_REGISTER_RETURN) {
    const int returned_from = return_form_value(object, code, call, depth, frame, function_entry, at.statement, v, before);
    *result = returned_from < 0 ? returned_from : sl_machine::HANDED;
    return -1;
  }
  // (A switch's value: on at its jump with the list's int, or at the
  // same jump on its hand-overs, the site's callee, when the executor is
  // to go on.)
  const bool switched = op == SL_REGISTER_SWITCH;
  if (switched) registers[code.code[size_t(end)].right.slot] = v.integer;
  const bool tested = !switched && op != SL_REGISTER_END_STATEMENT && op != SL_REGISTER_END_JUMP;
  return call_site_end(object, code, at, &v, 0, before, tested, switched ? end : end + 1,
                       tested ? code.code[size_t(end)].target : -1, marks, test, frame, call, false);
}

int32_t sl_bound::numbers_site_end(script& object, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                   int64_t* test, sl_statement_value_s& v, variable_local* frame, sl_function_s* call,
                                   int before, int* result, const sl_register_instruction_s* from) {
  // A statement of numbers: on at its END_NUMBERS (or a float function's
  // RETURN_FLOAT) with the list's value, as after a call the list took
  // over; but at the hand-over after it when the script was loaded
  // again or what watches each statement was turned on.
  if (from == nullptr) from = &at;
  xStringPool* const working = object.working_pool();
  if (before <= working->get_pool_size()) working->set_last_position_and_truncate(before);
  if (v.truncated) *marks |= sl_machine::CUT;
  if (object.execute.bound.get() != code.owner || !machine_open(object, *call)) [[unlikely]] {
    int32_t end = static_cast<int32_t>(from - code.code.data()) + 1;
    while (size_t(end) < code.code.size() && code.code[size_t(end)].statement == at.statement &&
           code.code[size_t(end)].op != SL_REGISTER_END_NUMBERS)
      ++end;
    if (size_t(end) < code.code.size() && code.code[size_t(end)].op == SL_REGISTER_END_NUMBERS &&
        code.code[size_t(end)].statement == at.statement)
      return call_site_end(object, code, at, &v, 0, before, code.code[size_t(end)].prefix, -1, -1, marks, test,
                           frame, call, false);
  }
  return numbers_taken_over_end(object, code, *from, registers, v, result);
}

int32_t sl_bound::rules_take_over_site(const sl_bound_form_s& form, int rule, int statement,
                                       sl_register_function_s& code) {
  int32_t scratch = code.registers;
  const site_maker maker(form, rule, code, statement, &scratch, nullptr);
  site_s site;
  // (A test taken over past its last rule, after its calls, has none.)
  site.code = size_t(rule) < form.rules.size() ? form.rules[size_t(rule)].code : 0;
  site.form = &form;
  site.rule = rule;
  site.use = site_s::RESULT;
  site.named = maker.named();
  code.sites.push_back(std::move(site));
  return static_cast<int32_t>(code.sites.size() - 1);
}

int32_t sl_bound::rules_taken_over(script& object, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                   int64_t* test, sl_statement_value_s* value, variable_local* frame, uint32_t depth,
                                   int function_entry, sl_function_s* call, int* result) {
  // (Nothing of the statement is in the working pool: its built-ins gave
  // ints, and the statement's start is where the pool stands.)
  const int before = object.working_pool()->get_pool_size();
  sl_op_control_s words;
  sl_statement_value_s& v = *value;
  variable_pool* const pool = sl_machine::frame_pool(frame, result);
  if (pool == nullptr) {
    *result = sl_machine::failed_at(object, at.statement, *result);
    return -1;
  }
  const bool numbers = at.number_call != sl_register_instruction_s::NOT_NUMBER;
  if (!take_over_after_call(object, code, at, registers, marks, nullptr, depth, call, pool, &words, &v, result,
                            numbers))
    return -1;
  if (numbers)
    return numbers_site_end(object, code, at, registers, marks, test, v, frame, call, before, result,
                            &code.code[size_t(at.record)]);
  // The statement's end after the element's instruction (record).
  // (A join's store, which its calls went before, ends its statement
  // itself: on after it.)
  if (code.code[size_t(at.record)].op == SL_REGISTER_JOIN_STORE)
    return call_site_end(object, code, at, &v, 0, before, false, at.record + 1, -1, marks, test, frame, call, false);
  // (A join returned after its calls returns the list's value.)
  const bool join_return = code.code[size_t(at.record)].op == SL_REGISTER_JOIN_RETURN;
  const int32_t end = join_return ? -1 : statement_end(code, at.record);
  const uint8_t op = end >= 0 ? code.code[size_t(end)].op : static_cast<uint8_t>(SL_REGISTER_RETURN);
  if (op == SL_REGISTER_RETURN) {
    const int returned_from = return_form_value(object, code, call, depth, frame, function_entry, at.statement, v, before);
    *result = returned_from < 0 ? returned_from : sl_machine::HANDED;
    return -1;
  }
  // (A switch's value: on at its jump with the list's int, as a site's.)
  const bool switched = op == SL_REGISTER_SWITCH;
  if (switched) registers[code.code[size_t(end)].right.slot] = v.integer;
  const bool tested = !switched && op != SL_REGISTER_END_STATEMENT && op != SL_REGISTER_END_JUMP;
  return call_site_end(object, code, at, &v, 0, before, tested, switched ? end : end + 1,
                       tested ? code.code[size_t(end)].target : -1, marks, test, frame, call, false);
}
