// The bound form of compiled statements: a cache, made as a statement runs,
// of its operation list with each operand resolved to a variable index or a
// literal value and the integer or float routine of each rule chosen. It is never a
// second meaning: whatever it cannot do exactly as the operation list does
// (another type, an error, the debugger) it hands to the list, which after a
// user function's call takes the statement over from the rule it stopped at.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool.h"

struct sl_op_control_s;
namespace sl_machine {
struct text_records_s;
class deferred_frame;
}

// A part of a record that few records have, kept apart from it: made when
// first asked for, an absent one costing the record a pointer. Copied whole
// with its record; what it holds stays in place as the record moves.
template <typename T>
class sl_side_box {
 public:
  sl_side_box() = default;
  sl_side_box(const sl_side_box& other) : held_(other.held_ != nullptr ? std::make_unique<T>(*other.held_) : nullptr) {}
  sl_side_box(sl_side_box&&) noexcept = default;
  sl_side_box& operator=(const sl_side_box& other) {
    if (this != &other) held_ = other.held_ != nullptr ? std::make_unique<T>(*other.held_) : nullptr;
    return *this;
  }
  sl_side_box& operator=(sl_side_box&&) noexcept = default;
  // Null while none is made.
  const T* get() const { return held_.get(); }
  T& made() {
    if (held_ == nullptr) held_ = std::make_unique<T>();
    return *held_;
  }

 private:
  std::unique_ptr<T> held_;
};

// Where a bound operand's value comes from.
enum sl_bound_source : uint8_t {
  SL_BOUND_LITERAL,
  SL_BOUND_GLOBAL,
  SL_BOUND_LOCAL,
  SL_BOUND_RESULT,  // the value of an earlier rule of the statement
  SL_BOUND_CALL_RESULT,  // a call's result: a built-in's, which the store after
                         // it converts, or a user function's
};

// The type a bound operand or rule result has of its own, before the
// rule converts it.
enum sl_bound_kind : uint8_t {
  SL_BOUND_INTEGER,
  SL_BOUND_FLOAT,
  SL_BOUND_TEXT,  // an ANSI text: compared or stored, never converted
  SL_BOUND_ARRAY,  // a whole array: a built-in's argument (the variable), or a built-in's cluster stored into it
  SL_BOUND_HANDLE,  // a handle variable: a built-in's argument, or a call's result stored into it
};

struct sl_bound_value_s {
  sl_bound_source source;
  sl_bound_kind kind;
  int32_t index;     // variable index, the earlier rule's place in the form, or a text literal's
  uint32_t native;   // the variable's native type when bound: the guard
  int64_t literal;
  double real;
};

// An operand: a value, or an array element by one integer subscript.
// An element of a two- or three-axis array has its further axes' values
// kept apart, in its form's further_axes from further on (its form's
// axis_of reads any axis): few operands have them, and a rule holds two
// operands.
struct sl_bound_operand_s : sl_bound_value_s {
  bool subscripted;
  uint8_t more_subscripts;  // 0, or the axes past the first
  int32_t further;
  sl_bound_value_s subscript;
};

// What a rule of a plain integer form does, its operator included, so that
// the integer path picks it with one choice.
enum sl_bound_step : uint8_t {
  SL_STEP_FULL,  // not on the integer path
  SL_STEP_SINGLE,
  SL_STEP_INCREMENT,
  SL_STEP_NOT,
  SL_STEP_COMPLEMENT,
  SL_STEP_EQ,
  SL_STEP_NE,
  SL_STEP_GT,
  SL_STEP_LT,
  SL_STEP_GE,
  SL_STEP_LE,
  SL_STEP_ADD,
  SL_STEP_SUB,
  SL_STEP_MUL,
  SL_STEP_DIV,
  SL_STEP_MOD,
  SL_STEP_OTHER,  // through integer_operation
  SL_STEP_TEXT_COMPARE,  // two texts compared: an integer result
  // The stores: the value computed as above, then stored into the left side.
  SL_STEP_ASSIGN,
  SL_STEP_STORE_ADD,
  SL_STEP_STORE_SUB,
  SL_STEP_STORE_MUL,
  SL_STEP_STORE_OTHER,
};

// What a bound rule does with its operands.
enum sl_bound_action : uint8_t {
  SL_BOUND_COMPUTE,    // left op right, or op right
  SL_BOUND_SINGLE,     // a lone operand: its value
  SL_BOUND_STORE,      // an assignment: compute, then store into left
  SL_BOUND_INCREMENT,  // "++" or "--" on a variable
  SL_BOUND_CALL,       // a built-in function with plain arguments: the last
                       // rule, or the last but a store of its result
  SL_BOUND_USER_CALL,  // a user function with plain arguments, anywhere; or a
                       // built-in (builtin set) elsewhere than at the end
};

struct sl_bound_rule_s {
  uint32_t op;
  sl_bound_action action;
  sl_bound_kind kind;  // the rule's type: its operands are read as this
  bool text;           // a comparison or store of texts: an integer result
  uint32_t code;           // a call's function code
  int32_t first_argument;  // a call's arguments in the form's list
  int32_t argument_count;
  bool has_left;
  bool prefix;         // an increment's value is the new one
  bool logical_shift;  // ">>" of an unsigned 64-bit variable
  bool call_store;     // a store of the call just before, converted as its result's type asks
  int32_t call_slot;   // a user call's place among the form's user calls
  bool builtin = false;  // that call is a built-in's, kept as a user call's is
  uint8_t step;        // on the integer path: what the rule does, operator included
  sl_bound_operand_s left, right;
};

// The bound form of one evaluation request (a statement, or one part of a
// for statement, named by its first and end rule).
struct sl_bound_form_s {
  enum state_e : uint8_t { UNSEEN, SEEN, BOUND, UNBOUND };
  int32_t first_rule = 0;
  int32_t end_rule = 0;
  state_e state = UNSEEN;
  // Every rule is integer arithmetic, a comparison, a store or an increment
  // over integer literals, plain variables and earlier rules' values, or a
  // comparison of two text literals or string variables: the form runs on
  // the short integer path.
  bool plain_integer = false;
  // As plain_integer, but that a comparison of texts reads an element of a
  // string array (of one to three axes, by int subscripts or keys): the form
  // runs on the general path, register code compares the element where it
  // lies.
  bool element_texts = false;
  // The statement is one text literal, its value.
  bool lone_text = false;
  // A return of one string variable's text: the form stays unbound (the
  // operation list runs it everywhere else) and keeps its one rule, the
  // variable alone, which the register machine returns as a join of one part
  // (or, for a switch on the variable, finds its case by). A return of an
  // element of a string array keeps its subscripts' int rules before it.
  bool returns_variable = false;
  // A built-in's text stored into a string variable after user calls whose
  // values it is given ("s = FormatString(\"%d\", pick(8));"): the form
  // stays unbound (the operation list runs it everywhere else) and keeps
  // its rules, the built-in's call kept as a user call's, which the
  // register machine runs as a join over calls.
  bool stores_call_text = false;
  // The same for a built-in's text returned after such calls ("return
  // GetStringSegment(spaces, 0, next_random(3));"), which a string
  // function's register code returns as a join over calls.
  bool returns_call_text = false;
  // A key that is a string function's text ("counts[lower_of(i)] += 1;"):
  // the form stays unbound (the operation list runs it everywhere else) and
  // keeps its rules, the key bound as that call's result, which the
  // register machine reads as a join over calls reads the call's text.
  bool keys_by_calls = false;
  // A key that is a join of texts ("counts[a + \":\" + b] += 1;") or a
  // case change's or segment's text ("n = counts[MakeLowerCase(w)];"): the
  // form stays unbound (the operation list runs it everywhere else) and
  // keeps its rules, the key bound as the join's rule or the call's result,
  // which the register machine makes into a text of its code for the key's
  // KEY (JOIN_KEY). key_joins: the joins and calls (a bit by rule) whose
  // texts only keys take; user_calls and builtin_calls count the others.
  bool keys_by_joins = false;
  // (Such a form's other built-ins only read their texts and set no text
  // last, "loaded[GetStringSegment(k, 5, GetStringLength(k) - 5)] = v;",
  // "loaded[GetStringSegment(k, 5, 2)] = i + FindInString(k, "z");": made
  // again unseen when a key hands the statement over at its start. The int
  // path takes only the int readers among them.)
  bool key_readers = false;
  // The form calls user functions: it keeps the statement's value words as
  // the operation list's control block would, and hands over part way.
  int32_t user_calls = 0;
  // (The most a form makes, one bit each in the masks of call slots.)
  static constexpr int MAX_USER_CALLS = 32;
  // The form calls a built-in function.
  bool builtin_calls = false;
  // An operand is an element of an array of more than one axis.
  bool many_axes = false;
  // Whether the form is integer arithmetic over user calls with integer
  // and plain text arguments, which register code makes itself
  // (integer_calls_form): -1 until first asked, then 0 or 1.
  mutable int8_t integer_calls = -1;
  // The shape the integer path found for the form on its first run there
  // (sl_bound_integer::shape_of): -1 until then.
  mutable int8_t integer_shape = -1;
  // The rules (a bit each, the first 64) whose texts only keys take
  // (keys_by_joins, above).
  uint64_t key_joins = 0;
  bool key_join(size_t rule) const { return rule < 64 && ((key_joins >> rule) & 1) != 0; }
  // (The tables after the flags, which then fill one word.)
  std::vector<sl_bound_rule_s> rules;
  std::vector<std::string> texts;             // the text literals, copied out of the literal pool
  std::vector<sl_bound_operand_s> arguments;  // the calls' arguments
  // The subscripts past the first of its operands' elements of many axes.
  sl_side_box<std::vector<sl_bound_value_s>> further_axes;
  // An operand's subscript on an axis (0 its first) of those it has.
  const sl_bound_value_s& axis_of(const sl_bound_operand_s& operand, int axis) const {
    return axis == 0 ? operand.subscript : (*further_axes.get())[size_t(operand.further) + size_t(axis - 1)];
  }
};

// What the executor looks up about a statement each time it runs it, found
// once: its keyword, the statement its block closes at, for a closing brace
// the keyword and statement that opened it, and for a for statement the
// rules of each part.
// A local array of a function's body image: the entry it declares (left
// empty in the image), the declaration's statement and the shape its
// brackets give, made afresh for each call's frame as the declaration makes it.
struct sl_local_array_s {
  int32_t index = -1;
  int32_t statement = -1;
  vp_subscript_s shape{};
};

// What a function's first statement's plan keeps of its body and frame
// (see sl_statement_plan_s: body_ready, locals_ready, body_image).
struct sl_frame_images_s {
  // The body's declaration statements in order.
  std::vector<int32_t> body_declarations;
  // The frame image: the entries its local names make, the parameters typed.
  std::vector<vp_entry_s> local_entries;
  // The same with the body's local declarations made.
  std::vector<vp_entry_s> body_entries;
  // The body's local arrays, with sizes given by literals or none: their
  // entries in body_entries hold nothing, and each frame made from that
  // image makes them (make_local_arrays).
  std::vector<sl_local_array_s> body_arrays;
  // When every one of them is fixed, and they are few: their entries as a
  // frame made from body_entries has them once they are made in an empty
  // shared block (what create_array writes of each), and the bytes of the
  // block they take (0 until a frame has been made so, -1 for arrays that
  // grow or are many). Their places are offsets in that block, the same in
  // every pool, so a frame whose shared block is empty and as long takes
  // them from here (sl_machine::make_frame_arrays).
  struct array_made_s {
    uint32_t class_word;
    uint8_t value[48];
  };
  static constexpr int MOST_ARRAYS_MADE = 4;
  mutable array_made_s arrays_made[MOST_ARRAYS_MADE];
  mutable int32_t arrays_made_bytes = 0;
};
// A plan's while it has none.
inline const sl_frame_images_s sl_no_frame_images{};

struct sl_statement_plan_s {
  bool ready = false;
  uint32_t keyword = 0;     // as execute_keyword_of
  int32_t closing = -1;     // as execute_closing_of
  uint32_t owner = 0;       // the top end term's kind and position
  int32_t opener = -1;
  // A for statement's parts: rules first to end, or none (end <= first).
  int32_t part_first[3] = {0, 0, 0};
  int32_t part_end[3] = {0, 0, 0};
  // The kind of statement it is (plan_statement_kind): 0 not yet known, 1
  // none of them, else sl_bound's KIND_STATEMENT, KIND_TEST, KIND_FOR_END...
  // What it evaluates: the rules evaluated_first to evaluated_end of
  // evaluated_statement's form (a for loop's closing brace evaluates its
  // opener's increment).
  uint8_t kind = 0;
  // The bound forms the executor evaluated for the statement once bound,
  // one by a for statement's part (0 its initialiser, 1 its test or any
  // other statement's whole form, 2 its increment: an inner loop's
  // initialiser, run again each outer turn, leaves its test in place),
  // with the form table they lie in: a slot stays the statement's while
  // its table stands, so the slots are searched once.
  sl_bound_form_s* known_form[3] = {nullptr, nullptr, nullptr};
  const sl_bound_form_s* known_table = nullptr;
  int32_t evaluated_statement = -1;
  int32_t evaluated_first = 0;
  int32_t evaluated_end = 0;
  // For a function's first statement, found on its first call: the
  // declaration statements of its body in order (in its images), and 0 or
  // the error that the body's end gives (no closing brace).
  bool body_ready = false;
  int32_t body_end = 0;
  // The entries its local names make in a new frame, with the parameters
  // typed, taken on its first call (the executor's frame image, in its
  // images). For top-level code's first statement (which may be a loop's
  // own) the three are set by compile_top_level instead: no locals, no
  // parameters, its variables being globals.
  bool locals_ready = false;
  // With the image: the prototype's parameter count, so that a call whose
  // arguments are all integers binds them without reading the prototype.
  int32_t parameter_count = 0;
  // The same image with the body's local declarations made, for a body whose
  // declarations are plain (names of scalar types, no array, no error): a
  // later call copies it and declares nothing. BODY_IMAGE_UNKNOWN until a
  // call has declared the body from the first image, then ready or none.
  static constexpr int8_t BODY_IMAGE_UNKNOWN = 0, BODY_IMAGE_READY = 1, BODY_IMAGE_NONE = -1;
  int8_t body_image = BODY_IMAGE_UNKNOWN;
  // The declarations and the images (sl_frame_images_s), a function's
  // first statement's alone: kept apart, as most statements are none.
  const sl_frame_images_s& images() const {
    return frame_images.get() != nullptr ? *frame_images.get() : sl_no_frame_images;
  }
  sl_frame_images_s& images_made() { return frame_images.made(); }
  sl_side_box<sl_frame_images_s> frame_images;
  // For an if or elseif test: where a false test goes on, as
  // execute_false_condition finds it (found once): the statement after its
  // block (FALSE_PAST), an elseif (FALSE_ELSEIF) or the first statement of
  // an else block (FALSE_ELSE, the else's closing brace in
  // false_else_closing), all at if_false_next; or FALSE_GENERAL, the
  // executor's steps for a false test are taken.
  static constexpr int8_t FALSE_UNKNOWN = 0, FALSE_PAST = 1, FALSE_ELSEIF = 2, FALSE_ELSE = 3, FALSE_GENERAL = 4;
  int8_t false_way = FALSE_UNKNOWN;
  int32_t if_false_next = -1;
  int32_t false_else_closing = -1;
  // For a function's first statement: its body's steps in the program's
  // functions (script_bound_functions.cpp), or FUNCTION_UNKNOWN until its
  // first call after the frame image is kept, or FUNCTION_NONE.
  static constexpr int32_t FUNCTION_UNKNOWN = -1, FUNCTION_NONE = -2;
  int32_t function_unit = FUNCTION_UNKNOWN;
  // With steps: the function's register code in the program's register
  // functions, or FUNCTION_UNKNOWN (tried again while its statements' forms
  // are still being found, at the calls counted in register_calls that are
  // powers of two) or FUNCTION_NONE.
  int32_t register_function = FUNCTION_UNKNOWN;
  uint32_t register_calls = 0;
  // For a while or for test: the register code of the loop alone, entered
  // at its test in a running call (in_place), FUNCTION_UNKNOWN or
  // FUNCTION_NONE; how often the executor reached it where that code could
  // be entered (it is made at the fourth, and again at the 64th and at each
  // power of 4 from the 1024th when the loop was not one it can be entered
  // at); and how often that code was made again after a hand-over of a
  // statement not yet run when it was made.
  int32_t machine_code = FUNCTION_UNKNOWN;
  uint32_t machine_arrivals = 0;
  uint8_t machine_remakes = 0;
  // When that code was refused: what it was made from then (its forms found,
  // the functions with code), so that it is tried again only once that has
  // changed; 0 for none.
  uint32_t machine_refused = 0;
  static constexpr uint8_t MOST_MACHINE_REMAKES = 16;
  // For a switch statement: its table in the program's switches
  // (script_bound_switch.cpp), SWITCH_UNKNOWN until its first run that may
  // use one, or SWITCH_NONE (a case is not a constant).
  static constexpr int32_t SWITCH_UNKNOWN = -1, SWITCH_NONE = -2;
  int32_t switch_table = SWITCH_UNKNOWN;
};

// The constant cases of a switch by value: each the first case of its
// value in chain order, with its place in the chain; and for each type of
// switch value, the first case of another type, whose comparison fails.
struct sl_switch_table_s {
  struct case_s {
    int32_t ordinal;
    int32_t statement;
  };
  struct mismatch_s {
    int32_t ordinal = -1;  // none
    uint32_t type = 0;
  };
  std::unordered_map<int64_t, case_s> integers;
  std::unordered_map<std::string, case_s> texts;
  std::unordered_map<std::u16string, case_s> wides;
  mismatch_s first_other[3];  // for an integer, a text, a wide text value
};

// The body of a called function as the register compiler reads it, made
// once at its first call: one step per statement, its if, elseif and else
// chains resolved to the statements each way goes on at. Expression
// statements, tests and returns are compiled from their bound forms; a
// statement of another kind (a loop, a switch, a break) is compiled from
// the executor's own plan of it.
enum sl_function_step_kind : uint8_t {
  SL_FUNCTION_SKIP,       // a statement the executor passes by
  SL_FUNCTION_IF,         // an if test with no else or elseif after its block; next: where a false test goes on
  SL_FUNCTION_IF_END,     // that block's closing brace; next: the statement after it
  SL_FUNCTION_STATEMENT,  // an expression statement
  SL_FUNCTION_RETURN,     // a return with a value
  // The kinds below are not on register code.
  SL_FUNCTION_DECLARATION,  // a local declaration, made when the call began
  // An if or elseif test followed by an else or elseif: next is that
  // statement, else_closing the else block's closing brace (-1 for an elseif).
  SL_FUNCTION_CHAIN_IF,
  SL_FUNCTION_ELSEIF,     // an elseif test; next as for an if test
  SL_FUNCTION_CHAIN_END,  // the closing brace of an if or elseif block: next is past the chain
  SL_FUNCTION_BLOCK_END,  // the closing brace of another block (an else's): next is the statement after it
  SL_FUNCTION_EXECUTOR,   // a statement the executor runs: the call goes on there
};

struct sl_function_step_s {
  uint8_t kind = SL_FUNCTION_SKIP;
  int32_t closing = -1;
  int32_t next = -1;
  int32_t else_closing = -1;
  bool next_elseif = false;  // a false test goes on at an elseif
};

// A form a function's register code waits for before it is made: a
// statement's (the form of what it evaluates), a for loop's initialiser or test, or the body's image with its
// declarations; or one that will not come (a built-in's statement the code
// cannot run), which the code does without from the 64th call.
struct sl_form_wait_s {
  static constexpr uint8_t FORM = 0, EVALUATED_FORM = 1, INITIALISER = 2, TEST = 3, IMAGE = 4, NEVER = 5;
  int32_t statement = 0;
  uint8_t kind = FORM;
};

// A block that may be open in a function's body: a loop or switch, an if
// or elseif test, or an else block, open at the statements after `after`
// up to `last`.
struct sl_block_span_s {
  int32_t after = 0, last = 0;
  sl_brace_s brace{};
};

struct sl_function_unit_s {
  int32_t body_first = 0;  // the statement after the declaration
  int32_t body_end = 0;    // the brace that closes the body
  // Top-level code's (compile_top_level): from the first statement to the
  // first function, its variables all globals.
  bool top_level = false;
  std::vector<sl_function_step_s> steps;  // by statement, from body_first
  // Every step is one of the first five kinds: register code may be made.
  bool plain_steps = true;
  // While its register code is not made: the forms the last try lacked, and
  // how many of them (in order) have been found since.
  std::vector<sl_form_wait_s> waits;
  size_t waits_found = 0;
  // Its body's blocks in the order they open (by opener, then loops, tests
  // and elses), found at its first compile.
  std::vector<sl_block_span_s> spans;
  bool spans_found = false;
  // While its code is made at an early try (sl_bound::count_call): a
  // hand-over of a statement not yet run twice marks the code to be made
  // again once that statement's form is found.
  bool early_try = false;
  // The early try was due while a recursion on the first calls still ran
  // the body further out: tried at a later call, once it has returned.
  bool early_try_waits = false;
};

// The register code of a function of ints alone (script_bound_registers.cpp):
// int parameters and no other locals, an int result (or a string result
// that is always a text literal), and a body of steps whose if tests and
// returns are integer arithmetic and comparisons over the parameters,
// literals and calls of such functions, none of which can fail. A call of
// it runs on registers from its arguments, with the call stack kept as the
// executor keeps it; no frame, statement state or control block is made,
// since nothing in it could look at them.
enum sl_register_op : uint8_t {
  SL_REGISTER_COMPUTE,   // result = left op right (op right when unary)
  // The common operators each by itself: result = left op right, wrapping
  // as integer_operation does (a division and remainder by a literal not 0).
  SL_REGISTER_ADD, SL_REGISTER_SUB, SL_REGISTER_MUL, SL_REGISTER_DIV, SL_REGISTER_MOD,
  SL_REGISTER_EQ, SL_REGISTER_NE, SL_REGISTER_LT, SL_REGISTER_GT, SL_REGISTER_LE, SL_REGISTER_GE,
  // An if test ending in a comparison (in the order above): on at target
  // when left op right does not hold.
  SL_REGISTER_IF_EQ, SL_REGISTER_IF_NE, SL_REGISTER_IF_LT, SL_REGISTER_IF_GT, SL_REGISTER_IF_LE, SL_REGISTER_IF_GE,
  SL_REGISTER_MOVE,      // result = right
  SL_REGISTER_CALL,      // result = the function's value for the arguments
  SL_REGISTER_IF_FALSE,  // on at target when right is 0
  SL_REGISTER_JUMP,      // on at target
  SL_REGISTER_RETURN,    // the call's value is right
  SL_REGISTER_RETURN_TEXT,  // the call's value is text target, copied into the working pool
  // A statement whose form was not yet found when the code was made: the
  // call goes on in the executor from it, with the frame and state the
  // executor would have there (the if blocks open there: first_argument and
  // argument_count in the code's blocks). With code 1 it is made after the
  // statement before, which has run: an elseif there is gone past.
  SL_REGISTER_HAND_OVER,
  // With the register machine switched on (sl_bound::register_machine):
  // a store of the value in right into an int variable's register (left),
  // fitted as an int store fits it and the cut noted for the statement's
  // end; an increment of one (code: the operator; prefix: its value is the
  // new one) into result; a division or remainder whose divisor may be 0,
  // on at the statement's hand-over (target) when it is; and the end of an
  // expression statement, its value in right, warning once for a cut.
  SL_REGISTER_STORE, SL_REGISTER_INCREMENT, SL_REGISTER_DIV_CHECKED, SL_REGISTER_MOD_CHECKED,
  SL_REGISTER_END_STATEMENT,
  SL_REGISTER_CLEAR_CUT,  // a for loop's initialiser ran: its cut store is not warned of
  // On the machine, globals (function: the variable, code: its native
  // type, the guard): an int global read into result, right stored into one
  // (fitted by the pool), one stepped as an increment is; an element of a
  // global array by the subscript in right read into result, right stored
  // into the element at the subscript in left. Each goes on at its
  // statement's hand-over (target) when the guard or the pool refuses.
  SL_REGISTER_LOAD_GLOBAL, SL_REGISTER_STORE_GLOBAL, SL_REGISTER_INCREMENT_GLOBAL, SL_REGISTER_LOAD_ELEMENT,
  SL_REGISTER_STORE_ELEMENT,
  // After a statement whose call may have handed over: on at the hand-over
  // after it (target) when the script's forms are no longer the ones the
  // code was made from (the script was loaded again during the call).
  SL_REGISTER_CHECK_PROGRAM,
  // A switch of the int value in right on its cases, all int constants:
  // on at the instruction its table (target, in the code's switches) gives.
  SL_REGISTER_SWITCH,
  // Two texts compared (code: the operator) into result: each a string
  // local of the call's frame or, with the operand's value 1, a string
  // global (a register operand's slot), or a text of the code (an
  // immediate's value), or with the operand's value SL_TEXT_OPERAND_ELEMENT
  // an element of a string array of one to three axes (the operand's slot
  // its place in the code's arguments: an immediate of the array's slot,
  // its value the axis count, with 4 added for an array of the frame, then
  // the subscripts' operands); on at the statement's hand-over (target)
  // when a variable does not hold a text or an element does not lie in its
  // array.
  SL_REGISTER_TEXT_COMPARE,
  // A statement the bound forms run whole (a built-in's call, a joined text,
  // a call with text arguments): its form run in the call's frame as the
  // executor runs it, the int locals it names (locals) written there
  // first and read back after. An expression statement, or (FORM_IF) an if,
  // elseif or while test, on at target when false. When the form hands the
  // statement over, on at the hand-over at its start (function); after a
  // call that loaded the script again or turned on what watches each
  // statement, on at the hand-over after it (callee; for a false test,
  // first_argument).
  SL_REGISTER_FORM, SL_REGISTER_FORM_IF,
  // A return whose value its form makes: the executor's return with that
  // value (in code called from the executor, which keeps a frame). With
  // code FORM_FRAME_FREE, a join over user calls whose locals are all text
  // locals a frame not taken yet holds, run without taking it.
  // A FORM or FORM_RETURN of code FORM_JOIN_CALLS is instead a join over
  // user calls ("<tr>" + tag("td", a) + "</tr>") the machine makes itself
  // (run_join_over_calls), each join's left side the one before, stored as
  // JOIN_STORE stores (left) or returned as JOIN_RETURN returns: its steps
  // (first_argument, argument_count in the code's arguments, two operands
  // each: the step, then its rule in the form's slot and in its value one
  // past the join it ends, or 0) are parts as JOIN_STORE's are, a call's
  // text (a register operand of value 5, by its call slot), or a call (a
  // register operand of value 4, in the code's join_calls, its arguments'
  // operands after the step: an int by its register, a literal, with value
  // 1 the value of the int step of its rule by slot, with value 2 an int
  // global's; an element argument's is its subscript's), each made in the
  // form's order as USER_CALL makes it, or int arithmetic of a rule worked
  // out in that order (value 6, by its rule in slot, its right and left
  // operands after the two, read as a call's int arguments are), or a
  // built-in's call whose text a call is given (value 8, by its rule in
  // slot, its arguments' operands after the two: an int as a call's, a
  // string variable by its slot, with value 1 a global's; value 9 when the
  // built-in only reads its texts, which it is given where they lie; a
  // call's argument of value 8 is its text, by its call slot; value 17 a
  // built-in that only reads its texts and gives an int, which the int
  // steps after it take by its rule). A string
  // function's return may be one call's text alone, without a join. (In a
  // test: value 12 two texts compared; value 13, or 14 a global's, an
  // element of one to three axes by ints or keys, its pointer after the
  // rule; value 15 the join made set aside, by its slot, while later
  // joins of the test are made, for a comparison of two joins, which
  // compares it as value 16 of that slot.)
  // Nothing done, on at the hand-over at its start (function);
  // after a call, what it cannot finish goes to the operation list at the
  // rule reached; after a call that loaded the script again, a store goes
  // on at the hand-over after it (callee). With FORM_JOIN_NUL a literal
  // part holds a NUL.
  SL_REGISTER_FORM_RETURN,
  // A character of a string local of the frame, or with prefix of a string
  // global (function: the variable, code: its native type), at the
  // subscript in right, read into result where the string lies; on at the
  // statement's hand-over (target) when the variable or the subscript is
  // refused.
  SL_REGISTER_LOAD_CHAR,
  // A statement that calls a built-in, made through its call site (site,
  // in the code's sites): the rules before the call are instructions of
  // their own before it. An expression statement, or (BUILTIN_IF) an if,
  // elseif or while test, with the hand-overs of FORM and FORM_IF.
  SL_REGISTER_BUILTIN, SL_REGISTER_BUILTIN_IF,
  // Floats, held in registers as their bits: result = left op right for
  // "+", "-" and "*"; any other operator (code) through the float routine,
  // on at the statement's hand-over (target) when it fails (a divisor of
  // 0); an int value (right) as a float, a float as an int as the fetch
  // cuts it (unary: an int variable's value as a float by its 32 bits, a
  // float variable's as an int cut into 32 bits).
  SL_REGISTER_FADD, SL_REGISTER_FSUB, SL_REGISTER_FMUL, SL_REGISTER_FCOMPUTE, SL_REGISTER_TO_FLOAT,
  SL_REGISTER_TO_INTEGER,
  // An element of an int or float array of one to three axes (or a
  // character of a string array's element, its last subscript past the
  // axes, read through the pool) (function:
  // the variable, code: its native type, the guard; prefix: the frame's,
  // else a global; its subscripts in the code's arguments, argument_count
  // of them from first_argument; unary: as a float) read into result, or
  // right stored into it (a cut noted for the statement's end); on at the
  // statement's hand-over (target) when the guard or the pool refuses.
  SL_REGISTER_LOAD_ELEMENTS, SL_REGISTER_STORE_ELEMENTS,
  // The end of an expression statement of numbers: its whole value made of
  // the last int value (left), the last float value (right) and the last
  // rule's kind (code 1: a float), a cut store warned of at it. With prefix,
  // an if, elseif or while test's: on at target when its value is false.
  SL_REGISTER_END_NUMBERS,
  // A float variable (function; code: its native type, the guard; prefix: a
  // local of the frame, else a global) read into result as a float, or the
  // float in right stored into it through the pool (a cut noted); on at the
  // statement's hand-over (target) when the guard, the variable's class or
  // the pool refuses.
  SL_REGISTER_LOAD_FLOAT, SL_REGISTER_STORE_FLOAT,
  // A text joined from parts (first_argument and argument_count in the
  // code's arguments: texts of the code, or string locals of the frame and,
  // with an operand's value 1, string globals; with value 2 or 3 an element
  // of a one-axis string array of the frame or a global, its subscript the
  // operand after it; with value SL_JOIN_ELEMENT_AXES an element by many
  // subscripts or keys, the array and its subscripts after it) as the
  // bound forms join it,
  // in a builder kept from one join to the next (one part alone is copied
  // there): stored into a string local of the frame or, with left's value
  // 1, a string global (left's slot), or returned from a string function
  // with the executor's return. As a form's statement, on at the hand-over at its
  // start (function) when a part or the target holds no text or the text
  // cannot be stored or put into the working pool, and after a cut store
  // that turned on what watches each statement, at the hand-over after it
  // (callee).
  SL_REGISTER_JOIN_STORE, SL_REGISTER_JOIN_RETURN,
  // A key of an element of an array (function: the variable, code: its
  // native type, the guard; prefix: the frame's, else a global), its text
  // in left (a text of the code, or a string local of the frame or, with
  // the operand's value 1, a string global), on the axis in right's value:
  // its position found (or with unary, a store's target, made) into result;
  // on at the statement's hand-over (target) when the fetch refuses the key
  // or a read does not find it, or (a store's, argument_count not 0) when
  // a subscript before it in the code's arguments from first_argument
  // lies outside 0 to 0x7FFFFFFF, which the fetch refuses before it makes
  // the key. With record not -1, the position a key query
  // of the same key, array and axis left in that register, when it is not
  // -1: the query goes on at it at once or through int instructions that
  // change no text and no array (see KEY_QUERY). A read's KEY whose element
  // is then changed and stored back by the same key
  // (key_made_for_update): a key not there is made, its element emptied.
  SL_REGISTER_KEY,
  // A call of a function of ints alone that had no register code yet when
  // this code was made (function: its global entry; callee: its first
  // statement), as SL_REGISTER_CALL once that code is found (kept in
  // callee_code); on at the statement's hand-over (target) while there is
  // none. Its function may hand over.
  SL_REGISTER_CALL_LATE,
  // A division or remainder by 0 after a call of its statement (statement),
  // whose effects are done: the operation's error there, as the executor
  // meets it (run as a hand-over, which raises it).
  SL_REGISTER_DIVISION_FAILED,
  // The same work as the instructions they stand for, in fewer steps, put
  // in place of the first of them once the code is made
  // (sl_machine::fuse_code; the others stay for the jumps that come to
  // them): an operator over two registers (_RR) or a register and a literal
  // (_RI), a division and remainder by a literal other than 0 and -1
  // included, an if test's branch likewise, a move of a register or a
  // literal (or, of the value a return returns, that return from where the
  // value lies); a store into an int local's register and the end of its
  // statement; an increment, its statement's end and the jump after it (a
  // for loop's closing brace); an expression statement's end and the jump
  // after it, or when the jump goes to a loop's test that cannot fail
  // (which leaves the statement's marks as it finds them), just the
  // increment and the jump; an element of an int array by one subscript read
  // straight when it lies in the array (else as the read it stands for), or
  // a value stored into one and the statement's end; an element of an int array by one subscript read, added to,
  // subtracted from or multiplied and stored back, and the statement's end
  // (when the element lies in the array; else the four one by one).
  SL_REGISTER_ADD_RR, SL_REGISTER_ADD_RI, SL_REGISTER_SUB_RR, SL_REGISTER_SUB_RI, SL_REGISTER_MUL_RR,
  SL_REGISTER_MUL_RI, SL_REGISTER_DIV_RI, SL_REGISTER_MOD_RI,
  SL_REGISTER_IF_EQ_RR, SL_REGISTER_IF_NE_RR, SL_REGISTER_IF_LT_RR, SL_REGISTER_IF_GT_RR, SL_REGISTER_IF_LE_RR,
  SL_REGISTER_IF_GE_RR, SL_REGISTER_IF_EQ_RI, SL_REGISTER_IF_NE_RI, SL_REGISTER_IF_LT_RI, SL_REGISTER_IF_GT_RI,
  SL_REGISTER_IF_LE_RI, SL_REGISTER_IF_GE_RI,
  SL_REGISTER_MOVE_R, SL_REGISTER_MOVE_I,
  SL_REGISTER_STORE_END, SL_REGISTER_INCREMENT_JUMP, SL_REGISTER_END_JUMP,
  // A call of any other user function (one keeping a frame, taking texts,
  // returning a text, or with no code yet: function, its global entry) made
  // as the call rule makes it, from the code (run_user_call): its arguments
  // those of the form's rule (site) of the statement's form, an int read
  // from the code's arguments (first_argument, argument_count), a text
  // where it lies (an element's subscript from the code's arguments); its
  // int result into result or, with code 1, its text stored into a string
  // local of the frame or, with left's value 1, a string global (left's
  // slot), or an element of a string array (SL_CALL_INTO_GLOBAL_ELEMENT),
  // result then holding the text read as a number. On at the
  // statement's hand-over (target) when a text argument's guard fails, or
  // with unary (after a call of the statement) to the operation list at its
  // rule. Its function may hand over. locals: the int locals its form names.
  SL_REGISTER_USER_CALL,
  // (The fused instructions again: see above.)
  SL_REGISTER_ELEMENT_UPDATE, SL_REGISTER_INCREMENT_BACK, SL_REGISTER_LOAD_ELEMENT_INT, SL_REGISTER_STORE_ELEMENT_END,
  // A switch of the text in right (a string local of the frame or, with
  // its value 1, a string global) on its cases, all text constants: on at
  // the instruction its table (function, in the code's text switches)
  // gives for the text cut as the executor cuts it; on at the statement's
  // hand-over (target) when the variable holds no text.
  SL_REGISTER_SWITCH_TEXT,
  // (A literal stored into an int local and its statement's end: STORE_END
  // of a literal. A text comparison for equality or inequality of a string
  // variable (left) with a text of the code without a NUL (right) and the
  // if test's branch on it after it; a variable that holds no text the
  // comparison reads where it lies goes the comparison's own way.)
  SL_REGISTER_STORE_END_I, SL_REGISTER_IF_TEXT,
  // A text joined onto a string local of the frame or, with left's value
  // 1, a string global (left's slot) as the string rule's store joins it
  // ("s += t", "s = s + t"): right a text of the code, or a string local
  // or (value 1) global, each read up to its first NUL. As a form's
  // statement, on at the hand-over at its start (function) when a variable
  // holds no text or the text cannot be stored, and after a cut store that
  // turned on what watches each statement, at the hand-over after it
  // (callee).
  SL_REGISTER_TEXT_APPEND,
  // A CALL_LATE of code whose frame may not be taken yet
  // (sl_machine::deferred_frame): the frame taken first when a text it
  // holds may move or change in the call, then as CALL_LATE.
  SL_REGISTER_CALL_LATE_HELD,
  // A statement of one handle rule (code: its operator), two handles
  // compared ("h == 0", "h != other") or one copied into a handle variable
  // ("copy = h"): left and right int literals or handle variables (a local
  // of the frame or, with its value 1, a global), fetched as handles and
  // compared or stored as the handle routine does it, the statement's value
  // the rule's handle. With unary, an if, elseif or while test: on at
  // target when false. As a form's statement, on at the hand-over at its
  // start (function) when a variable is no longer a plain handle variable.
  SL_REGISTER_HANDLE_RULE,
  // (A JOIN_STORE of one text, none of its literals holding a NUL, into a
  // string variable: the text copied straight from where it lies when it
  // cannot lie among the target pool's own texts, else as JOIN_STORE.)
  SL_REGISTER_COPY_TEXT,
  // (A store into an int global, or a step of one, and the end of its
  // expression statement with the value it leaves, in one step.)
  SL_REGISTER_STORE_GLOBAL_END, SL_REGISTER_INCREMENT_GLOBAL_END,
  // A BUILTIN (or with prefix a BUILTIN_IF) site of GetStringLength over a
  // text literal or a string local of the frame (a text parameter of a frame
  // not taken yet where the caller's argument lies), its int value stored
  // into a local, compared or used by the instructions after it: the
  // length measured by the code, with the built-in's own start (the last
  // error cleared); a text the code does not read where it lies goes the
  // site's way.
  SL_REGISTER_TEXT_LENGTH,
  // (The fused instructions again: a TEXT_COMPARE for equality or
  // inequality of a string variable (left) with a text of the code without
  // a NUL (right), its value into result, as IF_TEXT compares them; and an
  // && or || of two values (code: the operator) into result, each side
  // true when not 0.)
  SL_REGISTER_TEXT_EQUALS, SL_REGISTER_LOGICAL,
  // A BUILTIN (with prefix a BUILTIN_IF) site of a key query (key_query)
  // whose int value is stored into a local, compared or used by the
  // instructions after it, as TEXT_LENGTH: the key looked up by the code
  // (measured_key_query), the site's way taken when it refuses. With record
  // not -1 (an ArrayFindKeyName or ArrayIsKeyName that goes on at a KEY of
  // the same key, array and axis, as that KEY says), the position it found
  // for a key the fetch takes as it is into that register, else -1.
  SL_REGISTER_KEY_QUERY,
  // (Fused again: a LOAD_ELEMENTS of an int element, its value changed by
  // an ADD, SUB or MUL (at[1], locals: its operator, with ELEMENTS_MOVED
  // when a MOVE of the change's value follows it), and the STORE_ELEMENTS
  // of the result at the same subscripts (at[2], or at[3] after the MOVE):
  // the element found once. What it cannot do goes one by one, from the
  // read or, for a value an int does not hold, from the store.)
  SL_REGISTER_ELEMENTS_UPDATE,
  // A LOAD_GLOBAL of an int global whose value the code holds in a register
  // already (right: stored there since by a store inside a larger
  // expression, on every way that comes to it, with nothing between that
  // could change the global; a store that ends its statement leaves the
  // value fitted in its register, read by a MOVE_R): result = that value as
  // the global holds it (fitted as its store fitted it). Run by the MOVE
  // handler, which no MOVE reaches (each is fused): a handler of its own
  // made the loops around it slower. (A read there since is a MOVE_R.)
  SL_REGISTER_GLOBAL_HELD,
  // (Fused again: an INCREMENT and its statement's end (at[1]), as
  // INCREMENT_JUMP does them without a jump after; a STORE_END or
  // STORE_END_I whose statement's end is followed by a jump (at[2], the
  // close of an if's block or a case's break), the jump taken too.)
  SL_REGISTER_INCREMENT_END, SL_REGISTER_STORE_END_JUMP, SL_REGISTER_STORE_END_I_JUMP,
  // (And an operator of the fused ones above, from ADD_RR to MOD_RI, whose
  // value a STORE_END or STORE_END_JUMP (at[1]) stores into an int local:
  // the operator, the store and its statement's end (at[2]) in one step,
  // on at the instruction locals' bytes away (past the jump after the end
  // when there is one), callee the statement left as the last one run.)
  SL_REGISTER_ADD_RR_STORE, SL_REGISTER_ADD_RI_STORE, SL_REGISTER_SUB_RR_STORE, SL_REGISTER_SUB_RI_STORE,
  SL_REGISTER_MUL_RR_STORE, SL_REGISTER_MUL_RI_STORE, SL_REGISTER_DIV_RI_STORE, SL_REGISTER_MOD_RI_STORE,
  // (Last, a LOAD_GLOBAL followed by one of the fused operators and tests
  // above (at[1]), one for each of them in their order, from ADD_RR to
  // IF_GE_RI and from ADD_RR_STORE to MOD_RI_STORE: the global read as
  // LOAD_GLOBAL reads it, then on at that instruction's own step, gone to
  // straight instead of through the table of steps.)
  SL_REGISTER_LOAD_GLOBAL_ADD_RR, SL_REGISTER_LOAD_GLOBAL_ADD_RI, SL_REGISTER_LOAD_GLOBAL_SUB_RR,
  SL_REGISTER_LOAD_GLOBAL_SUB_RI, SL_REGISTER_LOAD_GLOBAL_MUL_RR, SL_REGISTER_LOAD_GLOBAL_MUL_RI,
  SL_REGISTER_LOAD_GLOBAL_DIV_RI, SL_REGISTER_LOAD_GLOBAL_MOD_RI,
  SL_REGISTER_LOAD_GLOBAL_IF_EQ_RR, SL_REGISTER_LOAD_GLOBAL_IF_NE_RR, SL_REGISTER_LOAD_GLOBAL_IF_LT_RR,
  SL_REGISTER_LOAD_GLOBAL_IF_GT_RR, SL_REGISTER_LOAD_GLOBAL_IF_LE_RR, SL_REGISTER_LOAD_GLOBAL_IF_GE_RR,
  SL_REGISTER_LOAD_GLOBAL_IF_EQ_RI, SL_REGISTER_LOAD_GLOBAL_IF_NE_RI, SL_REGISTER_LOAD_GLOBAL_IF_LT_RI,
  SL_REGISTER_LOAD_GLOBAL_IF_GT_RI, SL_REGISTER_LOAD_GLOBAL_IF_LE_RI, SL_REGISTER_LOAD_GLOBAL_IF_GE_RI,
  SL_REGISTER_LOAD_GLOBAL_ADD_RR_STORE, SL_REGISTER_LOAD_GLOBAL_ADD_RI_STORE, SL_REGISTER_LOAD_GLOBAL_SUB_RR_STORE,
  SL_REGISTER_LOAD_GLOBAL_SUB_RI_STORE, SL_REGISTER_LOAD_GLOBAL_MUL_RR_STORE, SL_REGISTER_LOAD_GLOBAL_MUL_RI_STORE,
  SL_REGISTER_LOAD_GLOBAL_DIV_RI_STORE, SL_REGISTER_LOAD_GLOBAL_MOD_RI_STORE,
  // A float function's return of the float in right, the last int value of
  // its expression in left, as the executor's return leaves the result
  // block for such a value (a return's value made of numbers).
  SL_REGISTER_RETURN_FLOAT,
  // The float in right stored into a float local's register (left), the
  // local marked stored, as STORE marks an int's.
  SL_REGISTER_STORE_REAL,
  // Two floats compared (code: the comparison) into result as the float
  // routine compares them: 1.0 when it holds, else 0.0.
  SL_REGISTER_FCOMPARE,
  // (Fused: a float operator of FADD, FSUB and FMUL whose value a
  // STORE_REAL (at[1]) stores, on into that store's own step; a STORE_REAL
  // or an FCOMPARE followed by its statement's END_NUMBERS (at[1]), on into
  // that end's step, without looking either up.)
  SL_REGISTER_FADD_STORE, SL_REGISTER_FSUB_STORE, SL_REGISTER_FMUL_STORE, SL_REGISTER_STORE_REAL_END,
  SL_REGISTER_FCOMPARE_END,
  // (Fused as the int operators are: FADD, FSUB and FMUL over two
  // registers (_RR) or a register and a literal (_RI); the same, its value
  // moved or not, stored by a STORE_REAL (at[argument_count]) and its
  // statement ended by the END_NUMBERS just after that store (_END); a
  // MOVE_R or MOVE_I stored likewise and ended (FMOVE_STORE_END); and an
  // FCOMPARE over registers or a register and a literal with the branch of
  // its test's END_NUMBERS (at[1]) on it, one for each comparison in the
  // order of IF_EQ to IF_GE.)
  SL_REGISTER_FADD_RR, SL_REGISTER_FADD_RI, SL_REGISTER_FSUB_RR, SL_REGISTER_FSUB_RI, SL_REGISTER_FMUL_RR,
  SL_REGISTER_FMUL_RI,
  SL_REGISTER_FADD_RR_END, SL_REGISTER_FADD_RI_END, SL_REGISTER_FSUB_RR_END, SL_REGISTER_FSUB_RI_END,
  SL_REGISTER_FMUL_RR_END, SL_REGISTER_FMUL_RI_END,
  SL_REGISTER_FMOVE_STORE_END,
  SL_REGISTER_FIF_EQ_RR, SL_REGISTER_FIF_NE_RR, SL_REGISTER_FIF_LT_RR, SL_REGISTER_FIF_GT_RR, SL_REGISTER_FIF_LE_RR,
  SL_REGISTER_FIF_GE_RR, SL_REGISTER_FIF_EQ_RI, SL_REGISTER_FIF_NE_RI, SL_REGISTER_FIF_LT_RI, SL_REGISTER_FIF_GT_RI,
  SL_REGISTER_FIF_LE_RI, SL_REGISTER_FIF_GE_RI,
  // An element read or stored after a call of its statement (a built-in's,
  // whose effects are done) that the read or store cannot make where the
  // element lies (a key, an axis to grow, a subscript's error) goes on here:
  // the operation list takes the statement over at the element's rule
  // (site: a call site of the code whose rule that is), with the values of
  // the rules before it, then the statement's end after the element's
  // instruction (record), as a built-in's site taken over after its call
  // ends. Its hand-overs are a form's (function, callee, first_argument).
  SL_REGISTER_RULES_TAKEN_OVER,
  // A site's Get8Word of a text literal or a string local at an int
  // position, its byte read by the code where the text lies, ended as a
  // TEXT_LENGTH ends.
  SL_REGISTER_TEXT_BYTE,
  // (Fused: a bitwise operator or shift of COMPUTE over two registers (_RR)
  // or a register and a literal (_RI), as the int operators are; USHR the
  // logical right shift of an unsigned 64-bit left side. A STORE or
  // INCREMENT of a dword or qword local, fitted as its own step fits it,
  // and the END_STATEMENT just after it that ends its statement with its
  // value (at[1]), in one step.)
  SL_REGISTER_AND_RR, SL_REGISTER_AND_RI, SL_REGISTER_OR_RR, SL_REGISTER_OR_RI, SL_REGISTER_XOR_RR,
  SL_REGISTER_XOR_RI, SL_REGISTER_SHL_RR, SL_REGISTER_SHL_RI, SL_REGISTER_SHR_RR, SL_REGISTER_SHR_RI,
  SL_REGISTER_USHR_RR, SL_REGISTER_USHR_RI,
  SL_REGISTER_STORE_WIDE_END, SL_REGISTER_INCREMENT_WIDE_END,
  // (Fused: a float division of FCOMPUTE, its divisor tested for 0 in the
  // step, which goes on at the statement's start then as FCOMPUTE does.)
  SL_REGISTER_FDIVIDE,
  // (Fused: a float && or || of FCOMPUTE, each side true when not 0, a NaN
  // among them, its value 1.0 or 0.0.)
  SL_REGISTER_FLOGICAL,
  // (Fused: FDIVIDE over two registers (_RR, its divisor tested for 0), a
  // register by a literal not 0 (_RI, no test) and a literal by a register
  // (_IR, tested); the first two with the float local's store and the
  // statement's end after them too, as FADD_RR_END is. And FADD, FSUB and
  // FMUL of a literal by a register (_IR), in that order.)
  SL_REGISTER_FDIV_RR, SL_REGISTER_FDIV_RI, SL_REGISTER_FDIV_IR, SL_REGISTER_FDIV_RR_END, SL_REGISTER_FDIV_RI_END,
  SL_REGISTER_FADD_IR, SL_REGISTER_FSUB_IR, SL_REGISTER_FMUL_IR,
  // A TEXT_LENGTH whose site's value an int function returns: the length
  // into the instruction's result, which the RETURN after it reads.
  SL_REGISTER_LENGTH_RETURNED,
  // A site's FindInString of texts the code reads where they lie (literals,
  // string locals, string elements or globals) from an int start, its place
  // found by the code with the built-in's start and last error, ended as a
  // TEXT_LENGTH ends; any other call goes the site's way.
  SL_REGISTER_TEXT_FIND,
  // A key that is a join of texts (parts from first_argument, argument_count,
  // in the code's key_parts, as a JOIN_STORE's: texts of the code, string locals of the frame or, with
  // an operand's value 1, string globals) joined as the join rule joins them
  // into the text of the code left's value names, which the KEY just after
  // it reads as its literal (its left's slot SL_KEY_JOINED); on at the KEY's
  // hand-over (target) when a part holds no text or the memory refuses it.
  SL_REGISTER_JOIN_KEY,
  SL_REGISTER_OPERATION_COUNT
};

// A text argument of a user call where it lies: length bytes at at (no
// initialiser: a call's arrays of them are filled as far as it needs).
// (No member has a default: a call's arrays of them, one for each register,
// are made at every call and only the texts' entries are ever filled, each
// whole.)
struct sl_text_argument_s {
  const char* at;
  int32_t length;
  bool global;   // it lies among the globals' texts (given by register code)
  bool cut;      // no NUL lies before its length (read from a variable, say)
  bool working;  // it lies in the working pool (a built-in's text, given by register code)
};

// A text operand of a TEXT_COMPARE that is an element of a string array
// (its value; 0 and 1 are a local's and a global's).
constexpr int64_t SL_TEXT_OPERAND_ELEMENT = 2;
// On such an element's array operand: its first subscript is a KEY's that
// leaves a key not there to it, read as the empty text; shifted left by
// k, its subscript on axis k is (SL_TEXT_ELEMENT_MISSING_AXES, all three).
constexpr int64_t SL_TEXT_ELEMENT_MISSING_EMPTY = 8;
constexpr int64_t SL_TEXT_ELEMENT_MISSING_AXES = 8 | 16 | 32;
// The joins a join over calls' test may hold set aside at once.
constexpr int SL_JOIN_MOST_PARKED = 4;
// A part of a JOIN_STORE or JOIN_RETURN that is an element of a string
// array by many subscripts or keys (its value; the operands after it as a
// TEXT_COMPARE's element operand names them, its slot the first's place).
constexpr int64_t SL_JOIN_ELEMENT_AXES = 6;
// The target of a USER_CALL's text result (code 1) that is an element of a
// string array of one to three axes, a global's or the frame's (left's
// value; 0 and 1 are a string local's and global's): the element stored by
// the store's own steps, its subscripts (the store rule's) read after the
// call.
constexpr int64_t SL_CALL_INTO_GLOBAL_ELEMENT = 2;
constexpr int64_t SL_CALL_INTO_FRAME_ELEMENT = 3;
// Or nothing: a string function's call alone in its expression statement,
// its text taken by nothing (the store steps of an element's target see it
// first and store nothing).
constexpr int64_t SL_CALL_INTO_NOTHING = 4;

// The slot of a KEY's literal operand that a JOIN_KEY just before it
// writes at each run (0 for a literal of the script).
constexpr int32_t SL_KEY_JOINED = 1;
// The slot of a JOIN_KEY's literal part that stands for a built-in's call
// (its value the built-in's code) made on the parts after it: the text of
// the next, then for GetStringSegment its position and count (ints of
// literals or registers).
constexpr int32_t SL_KEY_PART_CALL = 1;

struct sl_register_operand_s {
  bool immediate = true;
  int32_t slot = 0;
  int64_t value = 0;
};

// What a USER_CALL is given besides its operands, which few calls have:
// the built-ins' texts made before it in its statement (see
// sl_register_instruction_s::given).
struct sl_register_call_given_s {
  uint32_t builtin_texts = 0;
  uint32_t text_rules = 0;
  int32_t text_start = -1;
  // (A FORM or call site of a for loop's increment, at its closing brace or
  // a continue: the loop's statement, whose operation list holds the form's
  // rules, as the executor evaluates them; else -1.)
  int32_t rules_of = -1;
};

// Two cache lines: the first holds what the run's steps read on their
// common ways (each step, its operands and result, the jump, the
// statement's end and a global's or array's variable), so that code walked
// in order costs a line an instruction; the second what calls, sites and
// element records read, and the rare calls' data apart (given).
struct alignas(64) sl_register_instruction_s {
  // The run's step for op, set at the code's first run (run_registers),
  // which each instruction jumps to from the end of the one before.
  mutable const void* step = nullptr;
  sl_register_operand_s left, right;
  int32_t result = 0;     // the register written
  // The target as the bytes from this instruction to it, which a test or a
  // jump adds to its place at once (sl_machine::aim_jumps, once the code is
  // made, aims every instruction).
  int32_t jump = 0;
  uint32_t code = 0;      // the operator
  int32_t statement = 0;  // the statement it is part of
  uint8_t op = SL_REGISTER_MOVE;
  // (The two flags the common steps read a byte each, the rarer ones a
  // bit each, so that the first line holds function too.)
  bool unary = false;
  bool prefix = false;  // an increment's value is the new one; a hand-over's for loop has started
  bool logical_shift : 1 = false;
  bool void_call : 1 = false;  // a USER_CALL of a void function that is its expression statement's whole form
  // A USER_CALL that code whose frame is not taken yet makes without it:
  // its arguments ints, text literals, string globals or a built-in's text,
  // its value an int or a text stored into a string global (see
  // mark_frame_free_steps; the frame is taken first when a text it holds
  // may move in the call).
  bool frame_free : 1 = false;
  // A call: the function's global entry. A global's or an array's step:
  // the variable, which its step reads with nothing of the second line.
  int32_t function = -1;
  int32_t target = 0;     // a jump's instruction
  // A USER_CALL's float arguments given by their bits (a bit each; see
  // number_call, below).
  uint32_t real_arguments = 0;
  // A call: its register code and its arguments in the function's
  // argument list. A KEY: the register it leaves the position it finds in
  // (-1 when it finds none), or -1.
  int32_t callee = -1;
  // A call's arguments, as above. A TEXT_EQUALS that another of its run
  // follows: in argument_count, how many LOGICALs just after the run's last
  // comparison the run's step runs too.
  int32_t first_argument = 0;
  int32_t argument_count = 0;
  // A built-in's call: its site in the code's sites. A KEY: its memo in
  // the code's key_memos.
  int32_t site = -1;
  // A fused element instruction of code that calls nothing, of one axis or
  // two (LOAD_ELEMENTS, STORE_ELEMENTS, ELEMENTS_UPDATE): its array's record
  // among those a run finds once (sl_machine::element_record_s,
  // axes_record_s), or -1.
  // An IF_TEXT: the later IF_TEXT of the same variable its false way goes
  // on at, or -1. A TEXT_EQUALS: the TEXT_EQUALS of the same variable just
  // after it, or -1. A LOGICAL: the IF_FALSE on its value just after it, or
  // -1. A KEY_QUERY: the register it leaves the position found in, or -1; a
  // KEY: the register it takes the position from when not -1 (a key query's,
  // its loop's, a KEY's of its key before it, or a swap store's own), or -1.
  // A USER_CALL: its entry in the code's held_calls.
  int32_t record = -1;
  // A USER_CALL of a statement of numbers: its value into result as the
  // callee's type has it (NUMBER_INT, or NUMBER_FLOAT by its bits), and its
  // float arguments (real_arguments). (It and the next two a few bits each,
  // so that the second line holds them all.)
  enum number_call_e : uint8_t { NOT_NUMBER, NUMBER_INT, NUMBER_FLOAT };
  uint8_t number_call : 2 = NOT_NUMBER;
  // A USER_CALL whose arguments are all ints: one that straight_user_call
  // may call straight.
  bool int_arguments : 1 = false;
  // A USER_CALL of a statement of numbers given texts: its arguments of
  // kind text (a literal, a plain string local, parameter or global) read
  // where they lie, as a call's texts are; the others are numbers.
  bool number_texts : 1 = false;
  // A STORE or INCREMENT of a local wider than an int (a dword or a
  // qword): that native type, which the store fits the value to; 0 for an
  // int's, fitted as an int.
  uint8_t wide = 0;
  // Whether it is such a store or step, which runs a step of its own.
  bool wide_store() const { return wide != 0 && (op == SL_REGISTER_STORE || op == SL_REGISTER_INCREMENT); }
  // A USER_CALL's lean way into the callee's code kept in callee_code, as
  // that code and the call are made, found with the code (what each call
  // would otherwise ask of the callee's code afresh; 0 while none is kept).
  enum lean_shape_e : uint8_t {
    LEAN_OPEN = 1,            // the lean way may enter the code (it hands over only to its own program's code)
    LEAN_DEFERRED = 2,        // a quiet callee whose text is stored at once: its record deferred
    LEAN_FEW = 4,             // its variables fit the first registers' one clearing step
    LEAN_DEFERS = 8,          // its frame is deferred
    LEAN_FRAME_AT_ONCE = 16,  // it keeps a frame taken at its entry
    LEAN_WIDE = 32,           // it has dword or qword parameters
    LEAN_INTS = 64,           // the arguments are read as numbers alone
    LEAN_DEFERRED_VALUE = 128,  // a callee quiet but for its returns, its value taken: its record deferred
  };
  // (A join's call, in the code's join_calls, keeps its own way here
  // instead: the join's JOIN_CALL_STRAIGHT and JOIN_CALL_DEFERRED, the same
  // bits with other meanings, never read as these.)
  mutable uint8_t lean_shape = 0;
  // The lean way's reading of a USER_CALL's first two arguments when it
  // reads texts, found once with lean_shape (three bits an argument, the
  // first lowest; 0 past the last read so: the rest go the way that asks
  // each argument's kind): see sl_bound::lean_plan_of.
  enum lean_plan_e : uint8_t {
    PLAN_END,             // no more arguments by the plan
    PLAN_NUMBER,          // an int (a float by its bits) from its operand
    PLAN_BUILTIN,         // a built-in's text, where the working pool holds it
    PLAN_LITERAL,         // a text literal of the form
    PLAN_GLOBAL,          // a plain string global
    PLAN_LOCAL,           // a plain string local or parameter
    PLAN_GLOBAL_ELEMENT,  // an element of a one-axis string global array
    PLAN_LOCAL_ELEMENT,   // an element of a one-axis string array of the frame
  };
  static constexpr int LEAN_PLAN_BITS = 3, LEAN_PLANNED = 2;
  // Above the plan's steps: every argument is read by the plan (no
  // built-in's text, no float) and the callee's code, an int or void
  // function's whose frame is deferred, is called straight with its value
  // into the register (sl_bound::run_held_call).
  static constexpr uint8_t LEAN_HELD = 0x80;
  mutable uint8_t lean_plan = 0;
  // A statement run through its bound form: the form, and its int locals.
  const struct sl_bound_form_s* form = nullptr;
  uint64_t locals = 0;
  // A call's register code, in the program's deque (for a late call,
  // found on its first run).
  mutable const struct sl_register_function_s* callee_code = nullptr;
  // A USER_CALL given a built-in's text made before it in its statement
  // (builtin_texts, a bit by argument; the built-in's rule, text_rules, a
  // bit by rule), read where the working pool holds it through the
  // built-in's register (its place and length), and the register holding
  // where the working pool stood before that built-in's call (text_start,
  // -1: none), which the call cuts it back to. Null for a call given none
  // (read through the functions below).
  sl_side_box<sl_register_call_given_s> given;
  uint32_t builtin_texts() const { return given.get() != nullptr ? given.get()->builtin_texts : 0; }
  uint32_t text_rules() const { return given.get() != nullptr ? given.get()->text_rules : 0; }
  int32_t text_start() const { return given.get() != nullptr ? given.get()->text_start : -1; }
  // A KEY of a read that its statement changes and stores back by the same
  // key at once (sl_machine::fuse_code): a key not there is made, as the
  // store would make it, and its element emptied, as the read would read
  // it. (A KEY has no shift: the flag is its own.)
  bool key_made_for_update() const { return op == SL_REGISTER_KEY && logical_shift; }
  // A KEY of a read of a list's element whose position nothing but that
  // element's read takes: a key not there leaves KEY_MISSING, and the
  // LOAD_ELEMENTS just after it, if it is the read, reads the empty value
  // as the fetch of a key not there reads it. (A KEY takes no texts: the
  // flag is its own.)
  bool key_missing_reads_empty() const { return op == SL_REGISTER_KEY && number_texts; }
  // Such a KEY of a string list's element that a comparison reads
  // (SL_TEXT_ELEMENT_MISSING_EMPTY on its array): KEY_MISSING goes on to
  // it, which reads the empty text; its other ways hand over there, with
  // nothing of the statement done. (A KEY makes no call: the flag is its
  // own.)
  bool key_missing_reads_empty_text() const { return key_missing_reads_empty() && int_arguments; }
  // A LOAD_ELEMENTS of an element by such a KEY's position, on any axis,
  // that a read before it in its statement took too ("a[k] + a[k]",
  // "c[j][k] + c[i % 2][k]"): KEY_MISSING there reads the empty value as
  // the first read did.
  bool reads_missing_key_again() const { return op == SL_REGISTER_LOAD_ELEMENTS && number_texts; }
};
static_assert(sizeof(sl_register_instruction_s) == 128, "an instruction is two cache lines");

// A keyed subscript's key as its KEY found it last: the pool's key epoch
// then (0: none yet), the record that held it, the position it named and
// the key's length. While the pool's epoch stays, a key of the same bytes
// is that record's (variable_pool::key_epoch).
struct sl_key_memo_s {
  uint64_t epoch = 0;
  int32_t record = -1;
  int32_t position = -1;
  uint32_t length = 0;
  // (A KEY's: whether its ways are tried, sl_key_ways_s; 0 when its keys
  // seldom come again.)
  uint32_t ways_score = 8;
  // The hash seed of its array and axis (variable_pool::key_seed).
  uint64_t seed = 0;
};

// A key query's key as it found it while its pool's key epoch was epoch: a
// key found by its record and position (a record that held it then holds
// it while the epoch stays); a key not there (record -1) by its bytes, while
// the pool has made no key since (made, its keys_made then). Each key of
// a query has one way, chosen by its length and two of its bytes, so
// that a query meeting a few words in turn (a command's verb) finds each
// again without a scan or a look-up, and the one word a way held last is
// all a way costs to keep. (Two ways a set, tried in turn, lost more on
// the second way's test than the look-ups they saved.)
struct sl_key_query_way_s {
  static constexpr uint32_t WAYS = 16;
  // A key not there is kept by its bytes when it has at most these many.
  static constexpr uint32_t MOST_KEPT = 16;
  uint64_t epoch = 0;
  uint64_t made = 0;
  int32_t record = -1;
  int32_t position = -1;
  uint32_t length = 0;
  char bytes[MOST_KEPT + 4] = {};
  // The way of a key of 1 or more bytes: its first and last bytes and its
  // length (words that differ past both ends seldom meet at one query).
  static uint32_t way_of(const char* key, size_t length) {
    const uint32_t first = static_cast<unsigned char>(key[0]), last = static_cast<unsigned char>(key[length - 1]);
    return (first + last * 3 + static_cast<uint32_t>(length) * 5) % WAYS;
  }
};

// A keyed subscript's last few keys besides the one its memo holds, for a
// KEY that meets a few keys in turn (a loop over names): each by the record
// that held it while its pool's key epoch was epoch, in one of the two ways
// of the set its bytes choose, the one kept last first (an empty way's
// length 0, which no key has), so that a key met again is tried against
// two records, not all of them. A KEY whose keys seldom come again stops
// keeping them (its memo's ways_score 0), so that one meeting new keys
// pays no more.
struct sl_key_ways_s {
  static constexpr uint32_t SETS = 8;
  static constexpr uint32_t MOST_SCORE = 16;
  struct way_s {
    int32_t record;
    int32_t position;
    uint32_t length;
  };
  uint64_t epoch = 0;
  way_s ways[SETS][2] = {};
  // The set of a key of 1 or more bytes: its first, middle and last bytes
  // and its length, mixed by one multiply so that names alike at their ends
  // spread too.
  static uint32_t set_of(const char* key, size_t length) {
    const uint32_t bytes = static_cast<uint32_t>(static_cast<unsigned char>(key[0])) |
                           static_cast<uint32_t>(static_cast<unsigned char>(key[length / 2])) << 8 |
                           static_cast<uint32_t>(static_cast<unsigned char>(key[length - 1])) << 16;
    return ((bytes + (static_cast<uint32_t>(length) << 24)) * 0x9E3779B1u) >> 29;
  }
};
static_assert(sl_key_ways_s::SETS == 8, "set_of keeps three bits");

// A built-in's call from register code (SL_REGISTER_BUILTIN, BUILTIN_IF): where
// each argument comes from, what the statement does with the result, the
// handler found once, and a call record of its own kept from call to call,
// of which each call clears only the slots it fills.
struct sl_register_call_site_s {
  enum source_e : uint8_t {
    INTEGER,       // value: a register or a literal; local: an int local passed as the variable, or -1
    TEXT_LITERAL,  // value's value: the text in the code's texts
    TEXT_LOCAL,    // value's slot: a string local of the frame, passed as the variable
    TEXT_ELEMENT,  // element: an element of a string array, passed with its subscripts
    INTEGER_ELEMENT,  // element: an element of an int array, likewise
    REAL,          // value's value: a float literal's bits; local: a float local of the frame, passed as the variable
    REAL_ELEMENT,  // element: an element of a float array, likewise, its value as the float fetch reads it
    // (The last three, the rare ones, are found by one test.)
    WHOLE_ARRAY,   // element (no subscripts): an array passed as the variable
    HANDLE,        // element (no subscripts): a handle variable, passed as the variable with its handle
    TEXT_GIVEN,    // value's slot: an earlier built-in's text, its place in the working pool in that register
  };
  // An element of a global array or of the frame's: the variable, its
  // native type (the guard), and its int subscripts in the code's arguments.
  struct element_s {
    int32_t variable = -1;
    uint32_t native = 0;
    bool frame = false;
    int32_t first = 0;
    int32_t axes = 0;
  };
  struct argument_s {
    uint8_t source = INTEGER;
    sl_register_operand_s value;
    int32_t local = -1;
    element_s element;
  };
  enum use_e : uint8_t {
    VALUE,          // the call is the statement's last rule: its value is the statement's
    STORE_INTEGER,  // stored into an int local's register (target)
    STORE_TEXT,     // stored into a string local of the frame (target)
    APPEND_TEXT,    // an ANSI text joined onto a string local of the frame or a string global and stored
                    // there (target), or appended ("+=")
    RETURN_VALUE,   // the call's value returned, as the executor's return returns it
    COMPARE,        // compared (compare: the operator) with comparand, the result on the left unless swapped
    STORE_ELEMENT,  // stored into an element (stored)
    RESULT,         // an int value into the instruction's result, the rules after the call instructions of their own
    STORE_HANDLE,   // stored into a handle variable (stored: its variable, no subscripts)
    STORE_ARRAY,    // a cluster stored into a whole array (stored: its variable, no subscripts)
    // The call's text compared (compare: the operator) with a text, the call's on the left unless
    // swapped: comparand a text of the code (immediate, its index in the code's texts), a string local
    // of the frame (value 0, its slot), a string global (value 1), an element (value 2: stored) or an
    // earlier built-in's text (value 3, its place in the working pool in that register, as a TEXT_GIVEN's).
    COMPARE_TEXT,
    // Stored into a float variable (a float local of the frame, target; or
    // a float global, global_target), converted or refused by the store's
    // own steps: an int's value made a float, a float's as it is.
    STORE_FLOAT,
    // Stored into an int global (target its slot, global_target): an int
    // into one of type int that holds an int or nothing in place, any other
    // by the store's own steps.
    STORE_GLOBAL_INTEGER,
  };
  uint32_t code = 0;  // the function's code
  std::vector<argument_s> arguments;
  uint8_t use = VALUE;
  bool swapped = false;
  int32_t target = -1;
  element_s stored;
  // A STORE_ELEMENT's keys (KEY instructions, each making its key into the
  // register its subscript names), run after the call as the store's fetch
  // makes them: a key refused there has the operation list take over.
  std::vector<sl_register_instruction_s> target_keys;
  uint32_t compare = 0;
  sl_register_operand_s comparand;
  // The register of the value of the rules before the call, or -1.
  int32_t before = -1;
  // The built-in only reads its texts: each is given where it lies.
  bool texts_in_place = false;
  // A STORE_TEXT's target is a string global (target its slot among the
  // globals), stored by the store's own steps.
  bool global_target = false;
  // A RETURN_VALUE of an int function followed by a RETURN of the
  // instruction's result: an int value goes into that register and on to
  // the RETURN, any other the executor's return's way.
  bool return_int = false;
  // Such a built-in given only literals, ints that are no variable and text
  // parameters, its int value kept in the registers: it runs on a frame not
  // yet taken (sl_machine::deferred_frame), which its other ways take.
  bool frame_free = false;
  // Built-ins of the statement are called before it (a RESULT's): what it
  // refuses before its call goes on in the operation list at its call.
  bool after_call = false;
  // The int locals held in registers that the statement names (a bit by
  // register): written into the frame for the list's take-over, and read
  // back after it.
  uint64_t named = 0;
  // The form and the call's rule in it, for the store's or the list's
  // take-over when the result has another type.
  const struct sl_bound_form_s* form = nullptr;
  int32_t rule = 0;
  // A look-up of a key of a whole array by a text and an int literal axis
  // (ArrayFindKeyName, ArrayIsKeyName) whose int value the statement takes:
  // found as the built-in finds it, without a call (run_key_query); and
  // ArrayGetAxisDepth of a whole array on an int literal axis, read so too.
  enum key_query_e : uint8_t { NO_KEY_QUERY, FIND_KEY, IS_KEY, AXIS_DEPTH };
  uint8_t key_query = NO_KEY_QUERY;
  // A FIND_KEY or IS_KEY compared with an int literal whose truth is the
  // same for every position found (`>= 0`, `< 0`, `== 1`): KEY_ANSWERED
  // with the truth for a key not there (bit 0) and for one found (bit 1),
  // found meaning a value above key_below (-1 for a position, 0 for
  // ArrayIsKeyName's 0 or 1), so that the query makes no comparison; else 0.
  static constexpr uint8_t KEY_ANSWERED = 4;
  uint8_t key_answers = 0;
  int8_t key_below = -1;
  // A FIND_KEY's or IS_KEY's hash seed of its array and axis
  // (variable_pool::key_seed).
  uint64_t key_seed = 0;
  // Its arguments ints, text literals, string locals and earlier built-ins'
  // texts (a built-in that only reads its texts), its use one of VALUE,
  // STORE_INTEGER, STORE_TEXT, COMPARE, RESULT and RETURN_VALUE, no global
  // target and no key query: its calls go the lean way once its handler is
  // found, run_lean_site when all its arguments are ints, literals and locals
  // and the frame is taken, else run_lean_site_wide (LEAN_WIDE: an earlier
  // built-in's text among its arguments; or a frame not taken yet).
  // LEAN_ELEMENT: a STORE_ELEMENT of a text into a string array's element,
  // its arguments ints, text literals and string locals, of a built-in that
  // only reads its texts: run_lean_site_element, the frame taken.
  // LEAN_ELEMENTS: such a built-in given elements of string or int arrays
  // by subscripts too, its use one of the lean ones or such a store:
  // run_lean_site_elements, the frame taken.
  // LEAN_COMPARE: a COMPARE_TEXT's of the lean or the wide kind, its text
  // compared after the call: run_lean_site_compare.
  // LEAN_SEGMENT: a lean GetStringSegment of a text literal or string local
  // stored into a string local, or given to a later built-in (a RESULT's
  // text_given): run_segment_site, which cuts the segment and stores or
  // gives it without a call, else goes the lean way. And
  // LEAN_SEGMENT_ELEMENT, the element way's such a segment:
  // run_segment_element_site, else the element way. And
  // LEAN_SEGMENT_RETURNED, such a segment a string function returns:
  // run_segment_returned_site, which hands it back, else the lean way. And
  // LEAN_SEGMENT_OF_ELEMENT, such a segment of an element of a string array
  // by subscripts stored into a string local: run_segment_of_element_site,
  // else the elements way. And LEAN_SEGMENT_GLOBAL, such a segment of a
  // literal or a string local or global stored into a string global (a
  // site of no other lean way), or a string global's stored into a local or
  // given to a later built-in: run_segment_global_site, the frame taken,
  // else the general way. And LEAN_SEGMENT_APPEND, such a segment appended
  // onto a string local or global (APPEND_TEXT, "out += GetStringSegment(s,
  // i, 1);"): run_segment_append_site, written after the variable's text
  // held whole where it lies, else the general way. And LEAN_SEGMENT_COMPARED, such a
  // segment compared (a COMPARE_TEXT), or a string global's:
  // run_segment_compared_site, else the comparing way (a global's, the
  // general way). And LEAN_CASE, a MakeLowerCase or MakeUpperCase of a
  // literal, a string local or an element of a string array by subscripts,
  // given to a later call of its statement (a RESULT's text_given) or
  // stored into a string local: run_case_site, which changes the text's
  // case by the table where the working pool or the store takes it, else
  // the way the site's arguments would take (the lean way, or the elements
  // way). And LEAN_KEY_NAME, an ArrayGetKeyName of a whole array at an int
  // position on at most an int literal axis stored into a string local:
  // run_key_name_site, the name read from the pool and stored as the
  // call's text is, else the general way. And LEAN_NUMBER, a built-in of
  // numbers (script::number_builtin: number) given an int or a float
  // where it lies, or nothing, whose float goes on in a statement of
  // numbers' registers (a RESULT): run_number_site, its value worked out
  // without the call's record, else the lean way.
  enum lean_e : uint8_t {
    NOT_LEAN, LEAN, LEAN_WIDE, LEAN_ELEMENT, LEAN_ELEMENTS, LEAN_COMPARE, LEAN_SEGMENT, LEAN_SEGMENT_ELEMENT,
    LEAN_SEGMENT_RETURNED, LEAN_SEGMENT_OF_ELEMENT, LEAN_SEGMENT_GLOBAL, LEAN_SEGMENT_APPEND,
    LEAN_SEGMENT_COMPARED, LEAN_CASE, LEAN_KEY_NAME, LEAN_NUMBER
  };
  uint8_t lean = NOT_LEAN;
  // Found on the first call; the record while one is under way.
  mutable bool found = false;
  mutable bool busy = false;
  mutable int (script::*handler)(sp_call_s*) = nullptr;
  mutable std::unique_ptr<sl_function_s> record;
  // The site stores the built-in's text (into a string local, or an element
  // of a string array) and the built-in sets its text last: an ANSI text is
  // taken into kept_text instead of the working pool (script_text_sink.h).
  bool text_sink = false;
  mutable std::string kept_text;
  // A RESULT whose text a user call of the statement is given: the text
  // left in the working pool, its place and length in the result's
  // register (text_place), and where the pool stood before the call in
  // register text_start, for the user call to cut it back to.
  bool text_given = false;
  // Its call changes and moves no array, whichever way it goes: a
  // built-in that only reads its texts, given no array's element (one read
  // past its array's end grows the array), whose value is compared with an
  // int or a text (not an element) or stored into an int or a plain string
  // local. The run's records of arrays hold across it.
  bool keeps_records = false;
  // A RESULT of a statement of numbers (compile_number_statement): an int
  // or a float value goes on in the registers as the rule reading it
  // wants it, as the bound forms read a call's result (real_result: a
  // TO_FLOAT after the site makes an int's a float by its 64 bits, and a
  // float goes in by its bits past it; else a float is cut into an int of
  // 64); any other is taken over by the operation list with the
  // statement's floats.
  bool numbers = false;
  bool real_result = false;
  int32_t text_start = -1;
  // A site given such a text (a TEXT_GIVEN argument): the register where
  // the pool stood before the earlier built-in's call (its text_start),
  // which this call cuts the pool back to, and the rules whose registers
  // hold a text's place (a bit by rule), for the operation list's
  // take-over.
  int32_t given_start = -1;
  uint32_t given_rules = 0;
  // A key query's keys as it found them, each in the way its bytes choose
  // (sl_key_query_way_s::way_of), found keys and keys not there alike: a
  // query of the same bytes again answers without a look-up. The key it
  // found last is in its way too, so no memo of it is kept apart. (Made
  // for a FIND_KEY's or IS_KEY's site alone.)
  std::unique_ptr<sl_key_query_way_s[]> key_ways;
  // A LEAN_NUMBER's value (script::number_builtin).
  script::number_value_f number = nullptr;
  // Room for later fields: a site is 320 bytes, found by a shift and an
  // add. (At 256, found by a shift alone, a loop of key queries and user
  // calls ran about 4% slower at fewer instructions; at 272, found by a
  // multiply, every built-in's site took more.)
  uint8_t spare[56] = {};
};
static_assert(sizeof(sl_register_call_site_s) == 320, "a call site of five cache lines: see spare");

// A text_given RESULT's register: the text's place in the working pool in
// the low 32 bits, its length in the high ones.
inline int64_t sl_text_place(int32_t index, int32_t length) {
  return static_cast<int64_t>((uint64_t(uint32_t(length)) << 32) | uint32_t(index));
}
inline int32_t sl_text_place_index(int64_t held) { return static_cast<int32_t>(uint32_t(uint64_t(held))); }
inline int32_t sl_text_place_length(int64_t held) { return static_cast<int32_t>(uint64_t(held) >> 32); }

// A LEAN_HELD user call's answers that hold while its callee's code is
// kept, found with that code (sl_bound::keep_lean_callee) so that each
// call reads them in one place: the code entered (null: none kept), the
// instruction after the call, and each argument's step of the plan with
// what it reads (the bound operand's variable and native type, or the
// literal, and the register operand).
struct sl_held_call_s {
  struct argument_s {
    uint8_t step = 0;
    uint32_t native = 0;
    int32_t index = -1;
    const std::string* literal = nullptr;
    sl_register_operand_s operand;
  };
  const struct sl_register_function_s* callee = nullptr;
  int32_t next = 0;
  int32_t count = 0;
  uint32_t real_arguments = 0;  // a bit by float argument, passed by its bits
  argument_s arguments[sl_register_instruction_s::LEAN_PLANNED];
};

struct sl_register_function_s {
  int32_t first_statement = -1;
  // The function's entry among the globals (-1 for top-level code), whose
  // name the code's calls and built-ins are given when it runs straight on
  // its caller's record (sl_machine::running_name).
  int32_t entry = -1;
  int32_t parameters = 0;
  // The parameters and the body's int locals, held in the first registers
  // (the locals from 0); the rules' values follow them.
  int32_t variables = 0;
  int32_t registers = 0;
  std::vector<sl_register_instruction_s> code;
  std::vector<sl_register_operand_s> arguments;
  // Its string parameters and locals (a bit per variable) live in a frame
  // made at the call's entry, as the executor's entry makes it, and are read
  // there; their registers are unused. Such code is called from the
  // executor's call rules alone.
  uint64_t text_slots = 0;
  // Those of its string locals past the parameters that the image holds
  // empty: a frame not taken yet reads each as the empty text until a
  // store into it (sl_machine::deferred_frame::text_of).
  uint64_t empty_texts = 0;
  bool frame = false;
  // Called with a frame, it takes the frame's pool only when a form (but
  // a FORM_FRAME_FREE return), a built-in's call site that writes or whose
  // value is no int, a join stored into a local (but a JOIN_HELD literal)
  // or a hand-over needs it (sl_machine::deferred_frame):
  // it reads no local array or float, and makes no user call through the
  // forms but a FORM_FRAME_FREE return's, nor a call of code that may hand
  // over (a USER_CALL takes the frame first unless it is frame_free).
  bool defers_frame = false;
  // Called afresh, its local arrays (a bit per variable), kept in its frame
  // as the body's image makes them: such code never defers its frame.
  uint64_t array_slots = 0;
  // Entered in a running call: its locals of other kinds (arrays, floats),
  // which only the forms it runs read and store, with each local's native
  // type as the code was made for it.
  uint64_t frame_slots = 0;
  // Called afresh, its float parameters and locals (a bit per variable) are
  // held in their registers as their bits, written into the frame at a
  // hand-over; no form or call site of it names one. With numbers (float
  // parameters, or a float result), it is no code of ints alone.
  uint64_t real_slots = 0;
  bool numbers = false;
  bool real_register(int p) const { return ((real_slots >> p) & 1) != 0; }
  std::vector<uint32_t> natives;
  // A local that the code leaves in the frame (one of frame_slots).
  bool in_frame(const sl_bound_value_s& value) const {
    return value.source == SL_BOUND_LOCAL && value.index >= 0 && value.index < variables &&
           ((frame_slots >> value.index) & 1) != 0;
  }
  // It calls itself from a statement that reads or stores a global after
  // the call: it must not hand over (a call that may is followed by
  // nothing that trusts a global's guard).
  bool self_calls = false;
  // A void function: its returns (a return of no value, or the body's
  // closing brace) leave the call with no value, as the executor's do.
  bool void_result = false;
  // A string function's texts; it calls nothing.
  bool text_result = false;
  std::vector<std::string> texts;
  // Each text's length as the pool reads it (up to its first NUL), found
  // once the code is made.
  std::vector<int32_t> text_reads;
  // The blocks open at each hand-over (their if, elseif or else and its
  // closing brace), and the function's declared type.
  std::vector<sl_brace_s> blocks;
  int32_t return_type = 0;
  // Called afresh, its dword and qword parameters (a bit each): an argument
  // is fitted to the parameter's type as binding stores it, not as an int.
  uint32_t wide_parameters = 0;
  // It, or a function it calls, may hand a call to the executor, which may
  // load the script again: a call holds the program while it runs.
  bool may_hand_over = false;
  // A function it calls may hand over.
  bool callee_hands_over = false;
  // It calls nothing and reads nothing of its call's record but the
  // literal wish (no call of any kind, form, join, text append or return
  // of a value or a float): a lean call that stores its text at once makes
  // the record's name, result block and call stack entry only when a
  // hand-over or an error needs them (see sl_machine::DEFERRED_RECORD).
  bool quiet = false;
  // As quiet, but leaving the call by a return of an int or of no value
  // too, which hands its value back in the registers (never code of a
  // text function): a lean call that takes that value makes the record's
  // name and result block only when something reads them
  // (sl_machine::DEFERRED_VALUE_RECORD).
  bool quiet_values = false;
  // It moves and grows no array but by an int element's access the pool's
  // own path takes or a hand-over, which its run counts
  // (sl_execute_s::array_moves), and calls only code that keeps arrays too
  // (itself among it): after a straight call of it that counted none, the
  // caller's records of arrays hold (see sl_machine::keeps_arrays).
  bool keeps_arrays = false;
  // The switches' tables, made once: the case values in order with the
  // instruction each goes on at, and where any other value goes on (the
  // default's first statement, or the switch's closing brace).
  // Cases whose values lie close together are also kept by value, less
  // the first's (dense, each value's instruction or otherwise's), so that
  // a switch finds its case without a search.
  struct switch_s {
    std::vector<std::pair<int64_t, int32_t>> cases;
    int32_t otherwise = 0;
    int64_t first = 0;
    std::vector<int32_t> dense;
  };
  std::vector<switch_s> switches;
  // The same for switches on texts: the case texts in order.
  struct text_switch_s {
    std::vector<std::pair<std::string, int32_t>> cases;
    int32_t otherwise = 0;
  };
  std::vector<text_switch_s> text_switches;
  // The forms it was made from, whose plans hold its frame's image.
  const struct sl_bound_program_s* owner = nullptr;
  // Code entered in a running call at one of its loops (its first
  // instruction a jump set at each entry): a return, and any statement not
  // compiled, hand the call back to the executor in the call's own frame
  // and state. The loops it may be entered at, each a test's statement with
  // the instruction it starts at; none of them holds a hand-over but of a
  // statement not yet run when the code was made (unary on the hand-over):
  // stale is set when one is taken, and the code is made again, with that
  // statement's form, a few turns later.
  bool in_place = false;
  // Entered in top-level code (a script without a main), whose variables
  // are globals: the executor's blocks there start at level 0, not at the
  // body's 1.
  int32_t base_level = 1;
  mutable bool stale = false;
  // Its instructions' steps set (sl_register_instruction_s::step).
  mutable bool stepped = false;
  // Its function's plan no longer names it (the function is to be made
  // again): a user call that kept it as its callee's code looks it up again.
  mutable bool replaced = false;
  // Nothing could reach it any more, and its tables were given back
  // (sl_bound::empty_unreached_codes): it is never run again.
  bool emptied = false;
  // Its place in its program's register functions.
  int32_t stored_at = -1;
  std::vector<std::pair<int32_t, int32_t>> entries;
  // The executor's block level at each entry's loop.
  std::vector<int32_t> entry_levels;
  // Where a for loop of entries is entered before its initialiser has run
  // (at its initialiser), when the code runs it; at the same level.
  std::vector<std::pair<int32_t, int32_t>> initialiser_entries;
  // Its built-in calls' sites.
  std::vector<sl_register_call_site_s> sites;
  // Its user calls' held entries, by each USER_CALL's record (one each,
  // made with the code; filled while a call is held).
  mutable std::vector<sl_held_call_s> held_calls;
  // Its KEYs' last keys, by each KEY's site.
  mutable std::vector<sl_key_memo_s> key_memos;
  // And the few before, by the same site.
  mutable std::vector<sl_key_ways_s> key_ways;
  // The parts of its keys' joins, by each JOIN_KEY's first_argument (apart
  // from the arguments, among which a join's own parts lie in a row).
  std::vector<sl_register_operand_s> key_parts;
  // While it is made: a call of a function with no code yet may be a late
  // call (SL_REGISTER_CALL_LATE); made, whether one is.
  bool late_calls = false;
  bool calls_late = false;
  // How many arrays its fused element instructions find once per run
  // between calls, and how many of them have two axes
  // (sl_machine::axes_record_s; the others sl_machine::element_record_s).
  int32_t element_records = 0;
  int32_t axes_records = 0;
  // The calls of its joins over calls (FORM_JOIN_CALLS), each as a
  // USER_CALL of its form's rule (site) reads its arguments
  // (first_argument, argument_count).
  std::vector<sl_register_instruction_s> join_calls;
};

// The bound forms of a script's statements, by statement number; a for
// statement has one per part.
struct sl_bound_program_s {
  static constexpr int FORMS_PER_STATEMENT = 3;
  // A statement's first form, by statement. A statement with more (a for
  // statement's parts) has its other slots apart, in extra_forms at
  // extra_of[statement] (-1 while it has none), made when it is given its
  // second: most statements have one form, and a slot is a form's size.
  std::vector<sl_bound_form_s> forms;
  std::vector<int32_t> extra_of;
  std::deque<std::array<sl_bound_form_s, FORMS_PER_STATEMENT - 1>> extra_forms;
  // A statement's form in slot k (the slots taken in order), or null where
  // the table ends or the slot is not made (as an unseen one).
  const sl_bound_form_s* form_slot(int32_t statement, int k) const {
    if (statement < 0 || size_t(statement) >= forms.size()) return nullptr;
    if (k == 0) return &forms[size_t(statement)];
    const int32_t extra = extra_of[size_t(statement)];
    return extra < 0 ? nullptr : &extra_forms[size_t(extra)][size_t(k - 1)];
  }
  sl_bound_form_s* form_slot(int32_t statement, int k) {
    return const_cast<sl_bound_form_s*>(static_cast<const sl_bound_program_s*>(this)->form_slot(statement, k));
  }
  // The same, the statement's other slots made when k asks for them.
  sl_bound_form_s* made_form_slot(int32_t statement, int k) {
    if (k > 0 && statement >= 0 && size_t(statement) < forms.size() && extra_of[size_t(statement)] < 0) {
      extra_forms.emplace_back();
      extra_of[size_t(statement)] = static_cast<int32_t>(extra_forms.size() - 1);
    }
    return form_slot(statement, k);
  }
  std::vector<sl_statement_plan_s> plans;  // by statement
  // Calls run from these while others are made: a deque keeps each in place.
  std::deque<sl_function_unit_s> functions;  // by a function's first statement's plan
  std::deque<sl_register_function_s> register_functions;  // likewise
  // The bytes of code stored since the last sweep for code reached no more
  // (sl_bound::empty_unreached_codes), which runs once they pass
  // sweep_after, a quarter of what the last sweep kept (at least
  // LEAST_SWEEP): each new version may leave an older one behind, and a
  // sweep's work, which follows what it keeps, stays a small share of the
  // making of the code stored between sweeps.
  static constexpr size_t LEAST_SWEEP = 4096;
  size_t code_made_since_sweep = 0;
  size_t sweep_after = LEAST_SWEEP;
  // The room a code's instructions and arguments are made in, kept from
  // one making to the next; the code kept takes a copy of its own size.
  // Made afresh each time, the room grew by doubling and was given back
  // once the code was kept, and the blocks it had outgrown lay cut up by
  // later small blocks between the codes kept, so that each making took
  // its room from the top of the heap again (a tree walker made again as
  // its branches are first taken grew the heap by 600 KB of rooms for
  // 250 KB of code). A room grown past MAKING_KEPT_BYTES is not kept.
  static constexpr size_t MAKING_KEPT_BYTES = 256 * 1024;
  std::vector<sl_register_instruction_s> making_code;
  std::vector<sl_register_operand_s> making_arguments;
  bool making_lent = false;  // to a making under way
  std::vector<sl_switch_table_s> switches;  // by a switch's plan
};

// A builder's text storage, kept from one text to the next, given back
// when a very long text made it grow past what is worth keeping.
inline constexpr size_t SL_KEPT_TEXT_CAPACITY = 65536;
inline void sl_trim_kept_text(std::string& text) {
  if (text.capacity() > SL_KEPT_TEXT_CAPACITY) std::string().swap(text);
}

// The working pool after a statement, as the executor's after-steps leave
// it: cut back to before, where it stood before the statement, what lay
// past that cleared first when the statement changed variables (and the
// frame, if any, told to clear its own); nothing when before lies outside
// the pool. The executor's step (script_execute.cpp), which run_form and
// join_calls_taken_over take too (a built-in site's end, call_site_end,
// keeps a cut of its own in line).
void sl_cut_working_pool(xStringPool* working, bool variables_changed, variable_local* frame, int before);
// A debug change a statement's calls made (the debugger stopped in one),
// taken into the call's debug mode while it debugs, as the executor's
// after-steps take it.
void sl_take_debug_change(const sl_statement_value_s& value, sl_function_s* call);

struct sl_bound {
  // Called where code is entered from outside any register code (a call's
  // or a loop's entry from the executor), before entering: while no code
  // of the machine runs, the stored versions nothing can run any more are
  // emptied (their place kept, the deque being indexed). What is reached:
  // the plans' codes, the code about to be entered, and every code their
  // calls keep, followed on. (A version runs only inside such an entry, so
  // with none open no version is on the stack.)
  // Inside an open entry (the entry being made named first among the open
  // ones, sl_execute_s::open_entry), the runs on the stack are kept too:
  // those of depths up to the entry's, and the open entries' codes, so that
  // versions left behind while a long run stays open, a main loop on the
  // machine calling functions the executor runs, are emptied too.
  [[gnu::cold, gnu::noinline]] static void empty_unreached_codes(script& object, const sl_register_function_s* entering);
  // A user call's record made ready as the call rule makes it: the record
  // cleared but for its call, the slots of the arguments and the end mark
  // past them cleared (the function reads no further), the result block
  // cleared from its fixed type on, and the statement's words it reports
  // errors with.
  static void ready_user_call(sl_function_s* callee, int argument_count, const sl_op_control_s& words);
  // A user call's slot filled from a call made inside its brackets, as the
  // call rule passes a rule's value: an int, a float, a date or an ANSI text
  // (where it lies in the working pool) by its own type; false for another
  // type, which the operation list passes.
  static bool pass_call_result(const sp_result_s& made, sp_parameter_s* slot);
  // A COMPARE_TEXT site's value after its call, 0 or 1, or -1 for a side
  // the operation list is to read; and the statement's end by it, on at
  // the instruction its test or end gives, or NOT_COMPARED for the rest of
  // the site's ways.
  static int64_t compared_call_text(script& object, const sl_register_function_s& code,
                                    const sl_register_call_site_s& site, const sp_result_s& made, xStringPool* working,
                                    bool text_taken, variable_local* frame, const int64_t* registers);
  // The call's text (called, up to its first NUL) compared with the site's
  // other side, as compared_call_text compares it.
  static int64_t compared_site_text(script& object, const sl_register_function_s& code,
                                    const sl_register_call_site_s& site, std::string_view called,
                                    xStringPool* working, variable_local* frame, const int64_t* registers);
  static constexpr int32_t NOT_COMPARED = INT32_MIN;
  [[gnu::noinline]] static int32_t compared_site_end(script& object, const sl_register_function_s& code,
                                                     const sl_register_instruction_s& at, const sp_result_s& made,
                                                     bool text_taken, int before, int64_t* registers,
                                                     uint64_t* marks, int64_t* test, variable_local* frame,
                                                     sl_function_s* call);
  // A comparison's value (holds) made at a site, on to where the site's
  // statement takes it: the RETURN or the rule after it, an int local, or
  // the statement's end; NOT_COMPARED when a returned value cannot go on in
  // the registers (before: the working pool's size before the call).
  static int32_t compared_value_end(script& object, const sl_register_function_s& code,
                                    const sl_register_instruction_s& at, int64_t holds, int before,
                                    int64_t* registers, uint64_t* marks, int64_t* test, variable_local* frame,
                                    sl_function_s* call);
  // Answers one evaluation request through its bound form: true with the
  // result in *result and the statement's value in *value, or false when
  // the request is to go through the operation list (nothing has been
  // changed then).
  static bool evaluate(script& object, const sl_evaluate_s& request, sl_statement_value_s* value, int* result);
  // The executor's evaluation of a statement (or a for part, rules first to
  // end) whose bound form it evaluated before, with nothing watching: an
  // integer form calling no user function runs without a request, any other
  // form as evaluate runs it, without its checks and slot search, and what
  // the form hands over on the operation list; true with the outcome in
  // *result. False leaves the statement to execute_evaluate's request.
  static bool evaluate_known(script& object, sl_call_state_s& state, int statement, int first_rule, int end_rule,
                             int* result);
  // The request the executor makes for rules first_rule to end_rule of the
  // statement a call runs, with no debug mode handed on: execute_evaluate
  // adds the call's when there is one, evaluate_known runs only without.
  static sl_evaluate_s execute_request(const sl_call_state_s& state, int statement, int first_rule, int end_rule) {
    sl_evaluate_s request{};
    request.statement = statement;
    request.first_rule = first_rule;
    request.end_rule = end_rule;
    request.call_depth = state.call->depth + 1;
    request.function_name = state.call->name;
    request.local_pool = state.frame != nullptr ? state.frame->pool : nullptr;
    return request;
  }
  // A recursive run of a statement's operation list (on copies) has ended
  // while its first run still waits on a call: the copy's rules carry the
  // types a completed run leaves, so the statement's form is bound from them
  // now instead of when the first run ends (which, for a recursive
  // function, is when the whole recursion ends).
  static void bind_from_copy(script& object, const sl_evaluate_s& request, const sl_op_rule_s* typed_rules);
  // The test switch: with CADREL_OPERATION_LISTS_ONLY set (not "0") in the
  // environment, every statement runs through its operation list alone.
  static bool switched_off();
  // The register machine's switch, on unless CADREL_REGISTER_MACHINE is
  // "0": function bodies with int locals, expression statements and if,
  // elseif and else chains are compiled into register code too, and any
  // statement it does not compile hands the call over there. Switched off,
  // no register code is made. The environment is read once, at the first
  // compile.
  static bool register_machine();
  static void set_machine_switch(int on);  // 1 on, 0 off, -1 the environment
  // The case a switch goes on at, from its table when all of its cases are
  // constants: what evaluating them in chain order against the value
  // (copied and cut as the executor does) would give. False when the
  // executor is to evaluate them (no table, or something watches them).
  struct switch_answer_s {
    int32_t matched = -1;  // the equal case's statement
    int32_t error = 0;     // else the type error of a case before any equal one
  };
  static bool switch_case(script& object, const sl_call_state_s& state, int statement, int first_case,
                          uint32_t type, int64_t integer, const std::string& text, const std::u16string& wide,
                          switch_answer_s* answer);
  // A switch whose chain is built and whose cases are all int constants:
  // each case's value with its statement, in chain order, the default's
  // statement (or -1) and the closing brace. False for any other.
  static bool switch_integer_cases(script& object, int statement, std::vector<std::pair<int64_t, int32_t>>* cases,
                                   int32_t* default_at, int32_t* closing);
  // The same for a switch whose cases are all text constants, each cut as
  // the executor cuts a switch's texts.
  static bool switch_text_cases(script& object, int statement, std::vector<std::pair<std::string, int32_t>>* cases,
                                int32_t* default_at, int32_t* closing);

  // With the register machine on, what the executor asks before a test
  // that opens its block in a call: a while or for loop's test (a for
  // loop's once started) is run on the machine when run_machine_loop takes
  // it. As run_machine_loop's answer.
  static int enter_machine_loop(script& object, sl_call_state_s& state);
  // A call the executor is to run from its body's first statement (after
  // execute_enter or execute_enter_imaged): the body's steps made at its
  // first call, and the function's register code made, for the calls after
  // this one, once it is due. Nothing of the call is run here.
  static void count_call(script& object, const sl_call_state_s& state);
  // That count for a call of the function whose body starts after
  // first_statement (its steps unit; entry: its global entry), made by the
  // executor or, while its code is being made again, by register code that
  // called its code before: the code made when due.
  static void count_function_call(script& object, int first_statement, int32_t unit, int entry);
  // A call rule's call of a function of ints alone on its register code,
  // taken whole or not at all: true with the call's outcome in *result (its
  // value in the call's result block), or false with nothing done. entry is
  // the function's global entry, which the rule has found to be a function
  // with a body starting at call->first_statement.
  static bool call_registers(script& object, sl_function_s* call, int entry, int* result);
  // call_registers once the arguments are known: the code entered with its
  // int parameters in bound (its locals past them cleared here), each text
  // parameter's bytes in texts (by parameter) and its handles, when it has
  // any, from the call's slots. As call_registers' answer.
  // held: the caller's own code, of the same program, holds the program
  // while it runs (a user call from register code).
  static bool enter_code(script& object, const sl_register_function_s& code, sl_function_s* call, int entry,
                         int64_t* bound, const sl_text_argument_s* texts, const sp_parameter_s* slots, int* result,
                         bool held = false);
  // enter_code's way but for holding the program, kept in line where a
  // join's call step enters its callees: from_slots false for code given
  // no slots, whose frame stores no parameter that only the slots give (a
  // handle or a float: see direct_code_of).
  // deferred: the record may be a quiet callee's deferred one
  // (DEFERRED_RECORD), whose call stack entry its code pushes when it makes
  // the record.
  template <bool from_slots, bool deferred = false>
  [[gnu::always_inline]] static inline bool enter_code_in_line(script& object, const sl_register_function_s& code,
                                                               sl_function_s* call, int entry, int64_t* bound,
                                                               const sl_text_argument_s* texts,
                                                               const sp_parameter_s* slots, int* result);
  // run_registers' outcome when the executor finished the outer call.
  static constexpr int REGISTER_CALL_HANDED = 2;
  // What run_registers answers for a call made without a record of its own
  // (outer false) whose function of a type ran into its closing brace on
  // the executor: no value (its value 0, as the result block's).
  static constexpr int REGISTER_CALL_NO_VALUE = 3;
  // The kinds of statement plan_statement_kind tells apart (a plan's kind):
  // not yet known, none of them, then those below.
  static constexpr uint8_t KIND_UNKNOWN = 0, KIND_NEVER = 1;
  static constexpr uint8_t KIND_STATEMENT = 2;  // an expression statement
  static constexpr uint8_t KIND_TEST = 3;       // a for, while or if test opening its block
  static constexpr uint8_t KIND_FOR_END = 4;    // a for loop's closing brace
  static constexpr uint8_t KIND_WHILE_END = 5;  // a while or do loop's closing brace
  static constexpr uint8_t KIND_IF_END = 6;     // an if or elseif block's closing brace
  static constexpr uint8_t KIND_BLOCK_END = 7;  // any other block's closing brace
  static constexpr uint8_t KIND_RETURN = 8;     // a return with a value: ends the call
  // A break, continue, switch, elseif, case or default.
  static constexpr uint8_t KIND_KEYWORD = 9;

  // Test hooks for in-process comparisons (the fuzz target): force the
  // switch (1 operation lists alone, 0 bound forms, -1 the environment), and
  // end every run after this many evaluations with the user-break error
  // (-1 no limit), counted the same way on both paths.
  static void set_test_switch(int lists_only);
  static void set_test_budget(int64_t evaluations);

  // The statement's plan, found on its first use (null for a statement
  // number outside the program). The plans live with the bound forms and
  // go with them when a script is loaded again.
  // The body plan of the function whose first statement this is.
  static const sl_statement_plan_s* body_of(script& object, int first_statement);
  // Where a false if or elseif test of this plan goes on (its false_ words),
  // and the statement past an if chain from the closing brace of one of its
  // blocks (its chain_ words): found on first use.
  static void find_false_way(script& object, int statement);
  static int32_t chain_end(script& object, int statement);
  static const sl_statement_plan_s* plan_of(script& object, int statement) {
    sl_bound_program_s* program = object.execute.bound.get();
    if (program != nullptr && statement >= 0 && size_t(statement) < program->plans.size() &&
        program->plans[size_t(statement)].ready)
      return &program->plans[size_t(statement)];
    return make_plan(object, statement);
  }

  // A key that is a join (keys_by_joins) into its JOIN_KEY, put into the
  // code, and the KEY that reads its text (*key), left to the caller: the
  // KEY comes just after it, or (a call site's target key) after a call
  // of built-ins that only read their texts, which cannot run this code
  // between. False when the machine does not join it.
  static bool compile_joined_key(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis,
                                 bool target, int statement, sl_register_function_s& code, int32_t* scratch,
                                 sl_register_instruction_s* key, const sl_register_operand_s* before = nullptr);
  // A key subscript of a register-code element (axis of element) made
  // into a KEY instruction (*out, not placed in the code), its position in
  // a scratch register; target: a store's, which makes a key not found.
  // joined: the text of the code a JOIN_KEY writes the key into, or -1.
  // before: the operands of the subscripts before it, when the code has
  // them, so that a key made after an int subscript checks that int
  // first, as the fetch does. False when it is not one the machine finds.
  static bool key_instruction(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis, bool target,
                              int statement, sl_register_function_s& code, int32_t* scratch,
                              sl_register_instruction_s* out, const sl_register_operand_s* before = nullptr,
                              int64_t joined = -1);

  // Whether the built-in of code sets its text result as the last thing it
  // does and runs no script code, so that a call site that stores the text
  // may take it straight (script_text_sink.h), or another site of its
  // statement be given it where the working pool holds it.
  static bool sets_text_last(uint32_t code);

  // Whether a form names a local held in a float register (real_slots).
  static bool form_names_real(const sl_bound_form_s& form, uint64_t real_slots) {
    return form_real_locals(form, real_slots) != 0;
  }
  // The locals of real_slots a form names (its rules' operands, their
  // subscripts and the calls' arguments), a bit by register.
  static uint64_t form_real_locals(const sl_bound_form_s& form, uint64_t real_slots);

  // Of the built-ins that only read their texts (reads_texts_only), the
  // ones that read a string variable's bytes where its pool holds them (the
  // word and float readers, Get8Word to Get64Float): a text local is given
  // to them as the variable, never as a text a frame not taken yet holds.
  static bool reads_variable_bytes(uint32_t code) { return code - 0x1000C1u <= 0x1000C6u - 0x1000C1u; }

  // A JOIN_STORE that may move one text straight (move_one_text): 1 when
  // into an element, 2 when from an element, 3 both, 0 when it moves none.
  static int moved_elements(const sl_register_function_s& code, const sl_register_instruction_s& made);
  // A join whose run keeps the records of arrays (JOIN_KEEPS_RECORDS).
  static bool join_keeps_records(const sl_register_instruction_s& made);
  // The string local of the frame a JOIN_STORE stores its text into, or -1
  // (an element, a global, a value alone).
  static int32_t join_local_target(const sl_register_instruction_s& made) {
    return made.op == SL_REGISTER_JOIN_STORE && (made.code & (JOIN_INTO_ELEMENT | JOIN_VALUE_ONLY)) == 0 &&
                   made.left.value == 0 && made.left.slot >= 0
               ? made.left.slot
               : -1;
  }
  // That move's plan (sl_machine::TEXT_PLANNED, its kinds by
  // sl_machine::text_side_of) over its record's bytes, or the record as it
  // is when move_one_text is not to take it by a plan.
  static int32_t move_plan(const sl_register_function_s& code, const sl_register_instruction_s& made);
  // Marks the middle move of each swap of two string elements through a
  // string variable (JOIN_SWAP): "t = a[i]; a[i] = b[j]; b[j] = t;", the
  // arrays of one axis in one pool, the same int steps that cannot fail
  // (each subscript worked out) before the second move and the third, and
  // no jump into the swap but to its first move.
  static void mark_text_swaps(sl_register_function_s& code);
  // A FORM, FORM_IF or FORM_RETURN that is a join over calls the machine
  // makes itself (run_join_over_calls).
  static bool join_over_calls(const sl_register_instruction_s& made) {
    return (made.op == SL_REGISTER_FORM || made.op == SL_REGISTER_FORM_IF || made.op == SL_REGISTER_FORM_RETURN) &&
           (made.code & FORM_JOIN_CALLS) != 0;
  }
  // A join over calls' pointer to an element's axes holds the axis count
  // (bits 0-1) and which axes are keys (bits 2-4); a read before any call
  // of the join whose key a key query just found (hold_found_keys) holds
  // that axis from PLACED_FOUND_AXIS and, from PLACED_FOUND, one past the
  // register the query left the key's position in (-1 for a key it did not
  // find as a read finds it).
  static constexpr int PLACED_FOUND_AXIS = 5, PLACED_FOUND = 8;

 private:
  static const sl_statement_plan_s* make_plan(script& object, int statement);
  static sl_bound_form_s* form_of(script& object, const sl_evaluate_s& request);
  // A bound form run as evaluate runs it, with evaluate's answer.
  static bool run_bound(script& object, const sl_evaluate_s& request, sl_bound_form_s& form,
                        sl_statement_value_s* value, int* result);
  // Keeps a statement's bound form in its plan for evaluate_known.
  static void remember_form(sl_bound_program_s& program, int statement, sl_bound_form_s* form);
  static bool bind(script& object, const sl_evaluate_s& request, sl_bound_form_s* form,
                   const sl_op_rule_s* typed_rules = nullptr);
  static bool bind_operand(script& object, sl_op_control_s* control, int data, int first_rule,
                           sl_bound_form_s& built, sl_bound_operand_s* operand);
  static bool bind_variable(script& object, sl_op_control_s* control, const sl_term_s& term, int subscripts,
                            sl_bound_value_s* value);
  static variable_pool* source_pool(script& object, sl_op_control_s* control, const sl_term_s& term,
                                    sl_bound_value_s* value);
  static bool bind_subscripts(script& object, sl_op_control_s* control, int variable, int count, int first_rule,
                              sl_bound_form_s& built, sl_bound_operand_s* operand);
  static bool bind_text_element(script& object, sl_op_control_s* control, int data, int first_rule,
                                sl_bound_form_s& built, sl_bound_operand_s* operand);
  static bool bind_whole_array(script& object, sl_op_control_s* control, int data, sl_bound_operand_s* operand);
  // The guard of a whole array bound so: the variable is still an array of
  // the native type it was bound with (passed as the call rule passes it).
  static bool whole_array_holds(const vp_entry_s* entry, uint32_t native) {
    return entry != nullptr && entry->native_type == native && entry->class_word == VP_CLASS_ARRAY;
  }
  // A handle variable's value as the handle fetch reads it, or false when
  // it is no longer a plain handle variable (its guard).
  [[gnu::noinline]] static bool variable_argument(script& object, variable_pool* frame_pool,
                                                  const sl_register_call_site_s::argument_s& argument, void** handle);
  [[gnu::noinline]] static void pass_variable(script& object, variable_pool* frame_pool,
                                              const sl_register_call_site_s::argument_s& argument, void* handle,
                                              sp_parameter_s* slot);
  static bool handle_of(const vp_entry_s* entry, void** out) {
    if (entry == nullptr || entry->native_type != static_cast<uint32_t>(VP_TYPE_HANDLE)) return false;
    const uint32_t storage = entry->class_word & VP_CLASS_MASK;
    if (storage != VP_CLASS_HANDLE && storage != VP_CLASS_SYMBOL) return false;
    *out = entry->value.handle.object;
    return true;
  }
  // A handle variable as a built-in's argument or a call's target
  // (script_bound_handles.cpp), and the store of a call's result into it.
  static bool bind_handle(script& object, sl_op_control_s* control, int data, sl_bound_operand_s* operand);
  static int store_handle_result(script& object, variable_pool* pool, const sl_bound_rule_s& rule,
                                 const sp_result_s& made, sl_op_control_s* control);
  // A statement of one handle rule: two handles compared or one copied
  // into a handle variable (the general runner runs it).
  static bool bind_handle_rule(script& object, sl_op_control_s* control, const sl_op_rule_s& rule,
                               sl_bound_rule_s* bound);
  static int run_handle_rule(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                             sl_statement_value_s* value);
  // A built-in's cluster result stored into a whole array ("row =
  // CSVReadRow(h)", script_bound_clusters.cpp): the call made as the call
  // rule makes it before such a store (a text table it returns kept for a
  // two-axis string array, words the store's control block), and the
  // cluster assignment's steps after it.
  [[gnu::noinline]] static int dispatch_into_array(script& object, variable_pool* pool, int variable, uint32_t code,
                                                   sp_call_s* call, sl_op_control_s* words);
  static int store_cluster_result(script& object, variable_pool* pool, const sl_bound_rule_s& rule,
                                  const sp_result_s& made, sl_op_control_s* control);
  static bool bind_subscript(script& object, sl_op_control_s* control, int term, int first_rule,
                             sl_bound_form_s& built, sl_bound_value_s* value);
  static bool bind_rule(script& object, sl_op_control_s* control, const sl_op_rule_s& rule, int first_rule,
                        sl_bound_form_s& built, sl_bound_rule_s* bound);
  static bool bind_call(script& object, sl_op_control_s* control, const sl_op_rule_s& rule, int first_rule,
                        sl_bound_form_s& built, sl_bound_rule_s* bound);
  static bool bind_user_call(script& object, sl_op_control_s* control, const sl_op_rule_s& rule, int first_rule,
                             sl_bound_form_s& built, sl_bound_rule_s* bound);
  static bool as_kept_call(const sl_bound_form_s& built, sl_bound_rule_s* call);
  static void keep_stored_call_text(sl_bound_form_s& built, sl_bound_form_s* form);
  static void keep_returned_call_text(sl_bound_form_s& built, sl_bound_form_s* form);
  static bool bind_call_store(script& object, sl_op_control_s* control, const sl_op_rule_s& rule, int first_rule,
                              sl_bound_form_s& built, sl_bound_rule_s* bound);
  static bool bind_text_rule(script& object, sl_op_control_s* control, const sl_op_rule_s& rule, int first_rule,
                             sl_bound_form_s& built, sl_bound_rule_s* bound);
  // Runs a bound form: 0 or the statement's error code, or HAND_OVER when
  // the operation list is to run it (nothing has been changed then).
  static constexpr int HAND_OVER = 1;
  static int run(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                 sl_statement_value_s* value);
  // run's general runner: every form, rule by rule.
  static int run_general(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                         sl_statement_value_s* value);
  // Whether a form is integer arithmetic over user calls with integer
  // arguments and texts passed where they lie (literals, string variables,
  // elements of one-axis string arrays), possibly stored into a plain
  // variable as its last rule: the forms over user calls register code
  // makes into instructions of its own.
  static bool integer_calls_form(const sl_bound_form_s& form);
  // The operation list takes over at rule done of a form whose rules before
  // it are user calls (their results' blocks), int arithmetic (integers, by
  // rule) and joins (their texts, by rule), as run takes over.
  static int resume_joins(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form, size_t done,
                          const int64_t* integers, const sp_result_s* calls, const sl_op_control_s& words,
                          const std::vector<std::string>& joined, sl_statement_value_s* value);
  // The operation list takes over at rule done of a form whose rules before
  // it made integers (calls: their results' blocks), as run takes over.
  static int resume_integers(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                             size_t done, const int64_t* integers, const sp_result_s* calls,
                             const sl_op_control_s& words, sl_statement_value_s* value);
  // The same for a statement of numbers: each rule's register as the
  // machine holds it (a float rule's by its bits).
  static int resume_numbers(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                            size_t done, const int64_t* registers, const sp_result_s* calls,
                            const sl_op_control_s& words, sl_statement_value_s* value);
  // The short integer path of run: its outcome, or RUN_IN_FULL when an
  // operand needs a conversion (nothing has been changed then).
  static constexpr int RUN_IN_FULL = 2;
  static bool run_lone_text(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                            sl_statement_value_s* value, int* result);
  static int run_plain_integer(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                               sl_statement_value_s* value);
  static int run_integer_rules(variable_pool* globals, variable_pool* locals, const sl_bound_form_s& form,
                               sl_statement_value_s* value);
  // The bound form of what a statement evaluates (its plan's evaluated_
  // fields), any but a lone text that is not returned, or null while it has
  // none.
  static const sl_bound_form_s* evaluated_form(sl_bound_program_s& program, const sl_statement_plan_s& plan);
  // The unbound form of a return or switch statement of one string
  // variable's text (returns_variable), or null.
  static const sl_bound_form_s* returned_variable_form(const sl_bound_program_s& program,
                                                       const sl_statement_plan_s& plan);
  // The unbound form of a built-in's text stored after user calls
  // (stores_call_text) that a statement evaluates, or null.
  static const sl_bound_form_s* stored_call_text_form(const sl_bound_program_s& program,
                                                      const sl_statement_plan_s& plan);
  // The form kept for a built-in's text returned after user calls
  // (returns_call_text) that a statement evaluates, or null.
  static const sl_bound_form_s* returned_call_text_form(const sl_bound_program_s& program,
                                                        const sl_statement_plan_s& plan);
  // The unbound form of a statement whose keys are calls' texts
  // (keys_by_calls) that a statement evaluates, or null.
  static const sl_bound_form_s* keyed_by_calls_form(const sl_bound_program_s& program,
                                                    const sl_statement_plan_s& plan);
  // Marks the joins of a form bound with keys_by_joins whose texts keys
  // alone take (key_joins): false when another rule reads one, or a key's
  // join is not a chain of texts.
  static bool keep_joined_keys(sl_bound_form_s* form);
  // The same as keyed_by_calls_form for keys that are joins of texts
  // (keys_by_joins).
  static const sl_bound_form_s* keyed_by_joins_form(const sl_bound_program_s& program,
                                                    const sl_statement_plan_s& plan);
  // A switch on texts (SL_REGISTER_SWITCH_TEXT): the instruction it goes on
  // at, or its hand-over's when the variable holds no text.
  static int32_t switch_register_text(variable_pool* globals, const sl_register_function_s& code,
                                      variable_local* frame, const sl_register_instruction_s& at);
  // Finds the kind of a statement and what it evaluates (its plan's kind and
  // evaluated_ fields).
  static void plan_statement_kind(script& object, int statement);
  // Whether the register machine may run a call's code: nothing watches
  // each statement, the call hands no debug mode on and the bound forms are
  // in use.
  // Kept inline: every loop and call the register machine enters asks it.
  static bool machine_open(script& object, const sl_call_state_s& state) {
    return machine_open(object, *state.call);
  }
  static bool machine_open(script& object, const sl_function_s& call) {
    const bool quiet = machine_open_unwatched(object) && object.trace_file == INVALID_HANDLE_VALUE;
    object.execute.held_watched = !quiet;
    return quiet && call.debug_mode[1] == 0 && !script::get_debug_dump();
  }
  // direct_entry_open and machine_open together for a call whose record
  // would have its debug bytes clear (a user call's from register code),
  // what watches the run asked as a held call asks it: what a straight
  // user call asks first.
  static bool lean_call_open(script& object, uint32_t call_depth, int working_size);
  // (What the object alone says of it.)
  static bool machine_open_unwatched(const script& object) {
    return (object.run_flags & (script::RF_ALLOW_BREAK | script::RF_DEBUGGING)) == 0 &&
           object.execute.trace_ring == nullptr && object.execute.bound_mode == 1 &&
           object.execute.evaluator == nullptr && test_budget < 0;
  }
  // Whether something watches each evaluation itself (the debugger, by the
  // debug modes handed to it, the operation dump, the trace log), which
  // then sees the operation lists: every way round them asks it, the
  // machine's with what it watches besides.
  static bool evaluation_watched(const script& object, uint8_t debug0, uint8_t debug1) {
    return debug0 != 0 || debug1 != 0 || object.trace_file != INVALID_HANDLE_VALUE || script::get_debug_dump();
  }
  // The evaluations left before the test hook's user break, or -1.
  static inline int64_t test_budget = -1;
  // What a held call asks at its entry besides its depth and the working
  // pool, in one test: the script's switches as held_watched keeps them,
  // the test budget and the operation dump as script::watched_anywhere
  // keeps them.
  static bool held_call_watched(const script& object) {
    return object.execute.held_watched || script::watched_anywhere.load(std::memory_order_relaxed) != 0;
  }
  // What run_machine_loop answers: nothing done, or stopped with the state
  // the executor is to go on from.
  static constexpr int LOOP_NOT_RUN = 0, LOOP_STOPPED = 1;
  static int32_t compile_function(script& object, int first_statement);
  // The steps of top-level code from its first statement (the implied
  // entry) to the first function, read as a body whose variables are all
  // globals, or FUNCTION_NONE.
  static int32_t compile_top_level(script& object, int first_statement);
  // A body's steps, from its first statement to its end, made into a unit.
  static int32_t compile_steps(script& object, sl_function_unit_s unit);
  // running: for code entered in a running call, that call's frame (its
  // entries stand for the image).
  // (late_calls: a call of a function with no register code yet may be a
  // late call; code that cannot be made with them is made again without.)
  static int32_t compile_registers(script& object, int first_statement, int32_t unit, int entry, bool hand_overs,
                                   int32_t loop = -1, variable_pool* running = nullptr, bool late_calls = true);
  // (floats_in_frame: float locals in the frame, as when a form names one;
  // floats_refused, when given, is set when that is why no code was made.)
  static int32_t compile_registers_with(script& object, int first_statement, int32_t unit, int entry, bool hand_overs,
                                        int32_t loop, variable_pool* running, bool late_calls, bool* used_late,
                                        bool floats_in_frame = false, bool* floats_refused = nullptr);
  // Whether the forms a function's register code waited for at its last try
  // are all found now (true before any try).
  static bool waited_forms_found(sl_bound_program_s& program, sl_function_unit_s& unit, int first_statement);
  // Whether a statement from first to last has run once and not yet twice,
  // so that its form is not found yet.
  // Whether a for loop's part (0 its initialiser) has a bound form.
  static bool part_form_found(const sl_bound_program_s& program, int opener, int part);
  static bool forms_pending(const sl_bound_program_s& program, int first, int last);
  // checked gets the instructions that go on at the statement's hand-over
  // (a divisor that may be 0), none of them after a rule with an effect.
  // (taken_over: where an element's read or store after a built-in's call
  // of the statement may go on at the operation list instead of refusing
  // the form, as (instruction, rule) pairs; null: refused.)
  // (drops_text: an expression statement's, whose string function's call
  // alone may have its text taken by nothing.)
  static bool compile_register_form(script& object, const sl_bound_form_s& form, int statement, int first_statement,
                                    sl_register_function_s& code, int32_t* last, std::vector<size_t>* checked,
                                    std::vector<std::pair<size_t, int>>* taken_over = nullptr,
                                    bool drops_text = false);
  // The call site a RULES_TAKEN_OVER instruction takes its statement over
  // from: the form's rule, with the int locals the form names. Its place
  // among the code's sites.
  static int32_t rules_take_over_site(const sl_bound_form_s& form, int rule, int statement,
                                      sl_register_function_s& code);
  // A call on register code, its arguments bound into the first of its
  // registers (room for all of them): 0 with its value (HANDED when the
  // executor finished the outer call, its result block filled), or the
  // call's error. call is the outer call's record, entry this function's
  // global entry, calling the statement that made the call.
  // frame: the call's frame, for code that keeps one (null for any other).
  static int run_registers(script& object, const sl_register_function_s& code, int64_t* registers,
                           uint32_t depth, int entry, int calling, sl_function_s* call, bool outer, int64_t* value,
                           variable_local* frame = nullptr);
  // A while or for loop at the body's top level of a running call (or inside
  // loops alone, with their blocks open as the code has them), as the
  // executor reaches its test: run on the machine from there in the call's
  // frame when the function's code can be entered at it. LOOP_NOT_RUN
  // (nothing done) or LOOP_STOPPED (the state is the executor's before
  // state.statement, which it is to run), or the call's error.
  static int run_machine_loop(script& object, sl_call_state_s& state, int statement);
  // A statement run_registers runs through its form (FORM, FORM_IF,
  // FORM_RETURN; a USER_CALL is passed on to run_user_call): the
  // instruction it goes on at, or -1 with the call's outcome in *result.
  // Kept out of run_registers' loop.
  [[gnu::noinline]] static int32_t run_form(script& object, const sl_register_function_s& code,
                                            const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                            int64_t* test, int* previous, sl_statement_value_s* value,
                                            variable_local* frame, uint32_t depth, int entry, sl_function_s* call,
                                            int* result);
  // The code of the function a user call from register code or a join's
  // runner calls, when the call can enter it straight (as call_registers
  // would take the call rule's record): a function keeping a frame, or a
  // string function of ints alone (its literal returns then taken as they
  // are), with code, taking as many parameters as it is given, each a
  // string for a text argument (a bit by argument in text_arguments) and
  // an int for any other (none a handle), the call below the depth limit
  // (call_depth, the callee's); else null.
  static const sl_register_function_s* direct_code(script& object, int argument_count, uint64_t text_arguments,
                                                   const vp_entry_s* function, uint32_t call_depth);
  // direct_code's look-up of the code alone, which a call site may keep
  // for its next calls while the code is its program's and not replaced
  // (the checks of each call left to the site). With int_code it takes an
  // int function's code that keeps no frame too, which run_user_call's
  // lean way enters as call_registers would; the joins keep the rule above.
  // With frame_floats, code that keeps float parameters in the frame it
  // takes at its entry too, each given a float by its bits (a bit of
  // real_arguments), which the lean way binds there (make_lean_frame).
  static const sl_register_function_s* direct_code_of(script& object, int argument_count, uint64_t text_arguments,
                                                      const vp_entry_s* function,
                                                      bool int_code = false, uint64_t real_arguments = 0,
                                                      bool frame_floats = false);
  // The record as call_user_function makes it for such a callee: the
  // caller's words, the function's name, no argument slots (the code's
  // entry takes the arguments as they are read).
  static void ready_direct_call(sl_function_s* callee, const vp_entry_s& function, int calling_statement,
                                const sl_op_control_s& words);
  // Whether a USER_CALL that is not a statement of numbers (an int value
  // into its register, or a void function's call alone in its statement)
  // may be called straight as CALL calls: its callee's code, kept by the
  // lean way, is the code the compiler makes a CALL for when it finds it
  // first (no frame, no numbers, ints for its int parameters, its type the
  // function's), of the program running, and the lean way's entry would
  // be open. (A callee that hands over is called so too: the executor then
  // finishes it with a record of its own, hand_registers_over's.)
  static bool straight_user_call(script& object, const sl_register_function_s& code,
                                 const sl_register_instruction_s& at, uint32_t depth);
  // A straight USER_CALL's missing value (REGISTER_CALL_NO_VALUE), taken
  // as the lean way of run_user_call takes its result block's: as run_form.
  [[gnu::cold, gnu::noinline]] static int32_t straight_call_no_value(script& object, const sl_register_function_s& code,
                                                                     const sl_register_instruction_s& at,
                                                                     int64_t* registers, uint64_t* marks,
                                                                     variable_local* frame, uint32_t depth,
                                                                     sl_function_s* call, int* result);
  // What a USER_CALL's lean way asks of the callee's code it keeps
  // (direct), found once with it: its lean_shape.
  [[gnu::cold, gnu::noinline]] static uint8_t lean_shape_of(const sl_bound_program_s* program, const sl_register_function_s& code,
                                             const sl_register_instruction_s& at, const sl_register_function_s* direct);
  // And how it reads the call's first arguments when they are not ints
  // alone: its lean_plan.
  [[gnu::cold, gnu::noinline]] static uint8_t lean_plan_of(const sl_register_instruction_s& at);
  // A USER_CALL's held entry for its callee's code (callee, or null for an
  // entry that holds none but the next instruction), made with that code.
  [[gnu::cold, gnu::noinline]] static sl_held_call_s held_call_of(const sl_register_function_s& code,
                                                                  const sl_register_instruction_s& at,
                                                                  const sl_register_function_s* callee);
  // The lean way's steps out of its line: the callee's code found again, a
  // callee that failed (rare), a result handed back in the record (a text
  // not stored at once, a call of another type than its statement's).
  [[gnu::cold, gnu::noinline]] static const sl_register_function_s* keep_lean_callee(
      script& object, const sl_bound_program_s* program, const sl_register_function_s& code,
      const sl_register_instruction_s& at, const vp_entry_s* function);
  [[gnu::cold, gnu::noinline]] static int32_t lean_call_failed(script& object, const sl_register_instruction_s& at,
                                                               sl_function_s& callee, const vp_entry_s& function,
                                                               int called, int* result);
  [[gnu::cold, gnu::noinline]] static int32_t lean_call_result(
      script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
      uint64_t* marks, variable_local* frame, uint32_t depth, sl_function_s* call, sl_op_control_s& words,
      const sl_function_s& callee, int before, int* result);
  // A USER_CALL marked LEAN_HELD of an int or void function: its callee's
  // code called straight on this call's record, as CALL calls it, its
  // texts held by the callee's frame where they lie, its value into the
  // register; what it cannot make before the callee runs goes to
  // run_user_call, nothing of it done. As run_form.
  [[gnu::noinline]] static int32_t run_held_call(script& object, const sl_register_function_s& code,
                                                 const sl_register_instruction_s& at, int64_t* registers,
                                                 uint64_t* marks, variable_local* frame, uint32_t depth,
                                                 sl_function_s* call, int* result);
  // The held ways' entry: false when the call is the lean way's (code found
  // again, an entry that is not open, a run watched, a guard that fails),
  // nothing done; else the callee's registers (its int parameters as the
  // variable store fits them, the rest cleared) and its frame deferred
  // holding its texts where they lie: all as the call's held entry
  // (sl_held_call_s) says.
  [[gnu::always_inline]] static inline bool held_entry_ready(script& object, const sl_register_function_s& code,
                                                             const sl_register_instruction_s& at,
                                                             const int64_t* registers, variable_local* frame,
                                                             uint32_t depth, int before, int64_t* callee_registers,
                                                             sl_machine::deferred_frame& callee_frame);
  // A held call whose callee ended otherwise than by its code's return of
  // its value (called: what its run gave; value: that return's): taken as
  // a CALL takes it, a return the executor made from the value it left in
  // this call's record. As run_form.
  [[gnu::cold, gnu::noinline]] static int32_t held_call_end(
      script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
      uint64_t* marks, variable_local* frame, uint32_t depth, sl_function_s* call, int called, int64_t value,
      int before, int* result);
  // A LEAN_HELD call of a string function whose text is stored into a
  // string local or global, an element or nothing: as run_held_call, its
  // code called straight on this call's record, the text stored straight
  // from where the callee hands it back into a wish of the call's own
  // (sl_straight_text_s). As run_form.
  [[gnu::noinline]] static int32_t run_held_text_call(script& object, const sl_register_function_s& code,
                                                      const sl_register_instruction_s& at, int64_t* registers,
                                                      uint64_t* marks, variable_local* frame, uint32_t depth,
                                                      sl_function_s* call, int* result);
  // A held text call whose text was not stored by it (called: what its run
  // gave; value: its code's int return): taken as the lean way takes it.
  [[gnu::cold, gnu::noinline]] static int32_t held_text_end(
      script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
      uint64_t* marks, variable_local* frame, uint32_t depth, sl_function_s* call, const vp_entry_s& function,
      sl_function_s& callee, sl_op_control_s& words, int called, int64_t value, int before, int* result);
  // The same for a callee run straight (wish: what it handed back): the
  // record the lean way would have given it made now, with the text the
  // executor's return left in this call's record (a return through a form,
  // the callee's rest run by the executor), which is then cleared past its
  // context as the call found it.
  [[gnu::cold, gnu::noinline]] static int32_t straight_text_end(
      script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
      uint64_t* marks, variable_local* frame, uint32_t depth, sl_function_s* call, const sl_straight_text_s& wish,
      int called, int64_t value, int before, int* result);
  // A USER_CALL: as run_form.
  [[gnu::noinline]] static int32_t run_user_call(script& object, const sl_register_function_s& code,
                                                 const sl_register_instruction_s& at, int64_t* registers,
                                                 uint64_t* marks, variable_local* frame, uint32_t depth,
                                                 sl_function_s* call, int* result);
  // A USER_CALL through the call record, and its result taken.
  [[gnu::cold, gnu::noinline]] static int take_frame_for_user_call(script& object, const sl_register_instruction_s& at,
                                                                   variable_local* frame);
  [[gnu::noinline]] static int32_t run_user_call_record(script& object, const sl_register_function_s& code,
                                                        const sl_register_instruction_s& at, int64_t* registers,
                                                        uint64_t* marks, variable_local* frame, uint32_t depth,
                                                        sl_function_s* call, int* result);
  [[gnu::cold, gnu::noinline]] static bool numbers_call_resumes(script& object, const sl_register_instruction_s& at);
  static int32_t take_user_call_result(script& object, const sl_register_function_s& code,
                                       const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                       variable_local* frame, uint32_t depth, sl_function_s* call,
                                       const sl_op_control_s& words, const sp_result_s& made, int before,
                                       int* result);
  // The rest of a USER_CALL's statement when the code does not take the
  // call's result (made), or after a call of the statement when a text
  // argument's guard fails (made null): the instruction it goes on at, or
  // -1 with the error in *result.
  [[gnu::cold, gnu::noinline]] static int32_t call_result_taken_over(
      script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
      uint64_t* marks, variable_local* frame, uint32_t depth, sl_function_s* call, const sl_op_control_s& calls_words,
      const sp_result_s* made, int before, int* result);
  // After such a take-over in a statement of numbers, the statement's end
  // given the list's value: the instruction it goes on at, or -1 with the
  // error in *result.
  [[gnu::cold, gnu::noinline]] static int32_t numbers_taken_over_end(script& object,
                                                                     const sl_register_function_s& code,
                                                                     const sl_register_instruction_s& at,
                                                                     int64_t* registers,
                                                                     const sl_statement_value_s& v, int* result);
  // The operation list takes over at rule done of a form after a call
  // (the last rule before done) whose result (odd) is of another type than
  // the form's integers, or (odd null) at a call not made yet, the rules
  // before made results.
  // (text_rules: the rules, a bit each, whose results are built-ins'
  // texts in the working pool, each as sl_text_place holds it.)
  static int resume_after_call(script& object, const sl_evaluate_s& request, const sl_bound_form_s& form,
                               size_t done, const int64_t* results, const sp_result_s* odd,
                               const sl_op_control_s& words, sl_statement_value_s* value, uint32_t text_rules = 0);
  // A statement calling a built-in, made into its call site and the
  // instruction (BUILTIN, BUILTIN_IF) that makes it: false when it is not one
  // (its rules before the call, any, compiled into instructions before it).
  // (returns: the statement is a return of the call's value alone.)
  // (into: a call that is its statement's last rule puts its int value
  // into that register for the instruction after it, a switch's, as a
  // RESULT; -1 for the statement's value.)
  static bool compile_call_site(script& object, const sl_bound_form_s& form, int statement, int first_statement,
                                bool test, sl_register_function_s& code, sl_register_instruction_s* made,
                                std::vector<size_t>* checked, bool returns = false, int32_t into = -1);
  static variable_pool* site_element(script& object, const sl_register_function_s& code,
                                     const sl_register_call_site_s::element_s& element, const int64_t* registers,
                                     variable_local* frame, bool read, vp_subscript_s* subscript);
  // A site's element argument's text where it lies, read as the elements
  // way reads it (site_element, placed_text) and ended by a NUL: false when
  // it cannot be read so.
  static bool site_element_text(script& object, const sl_register_function_s& code,
                                const sl_register_call_site_s::argument_s& source, const int64_t* registers,
                                variable_local* frame, std::string_view* text);
  // A STORE_ELEMENT's keys made after its call, as the store's fetch makes
  // them: 0, or the fetch's error for a key it refuses.
  static int made_target_keys(script& object, const sl_register_function_s& code,
                               const sl_register_call_site_s& site, int64_t* registers, variable_local* frame);
  // A form whose one built-in call's int value the rules after it take,
  // with no user call before it: compiled as instructions around a call
  // site whose value goes into the call's rule's register.
  static bool builtin_arithmetic_form(const sl_bound_form_s& form);
  // A form of one built-in's text compared with a text ("ca ==
  // GetStringSegment(b, j - 1, 1)"), int arithmetic alone before the call:
  // its call site compares the text where it lies (COMPARE_TEXT).
  static bool compared_call_form(const sl_bound_form_s& form);
  // Int arithmetic over user calls (no built-in's) that reads or stores an
  // element ("cells[twice(i) + 1] += i"): an element after a call, whose
  // check cannot come first, is taken over by the operation list at its
  // rule when it fails. (Or a string function's call so given an element,
  // its text stored: "s = mark(rolls[p][b])".)
  static bool user_calls_elements_form(const sl_bound_form_s& form);
  // Int arithmetic alone, calling nothing, that reads an element of an int
  // array of two or three axes (`return plane[i][j] * 2;`), which the
  // integer form does not take: its elements are read as the machine reads
  // them, a refused one going on at the statement's hand-over.
  static bool axes_arithmetic_form(const sl_bound_form_s& form);
  // Int arithmetic alone, calling nothing, over any int values: variables,
  // elements by int subscripts or keys of any axis count.
  static bool int_elements_form(const sl_bound_form_s& form);
  // Whether the built-in of code only reads its text arguments, so that a
  // call site may give them where they lie (script_bound_registers_readers.cpp).
  static bool reads_texts_only(uint32_t code);
  // The rules before rule that are built-ins which only read their texts
  // and set no text last, a bit each: their ints a call site takes from the
  // registers their sites put them in (script_bound_registers_calls.cpp).
  static uint64_t reading_builtins_before(const sl_bound_form_s& form, int rule);
  // Of those, the ones whose value is always an int: GetStringLength,
  // FindInString and TextToInteger.
  static bool int_reader(uint32_t code);
  // That call (rule of form, made before anything of the statement is
  // done, or after_call, after built-ins' calls alone) into its site and its
  // BUILTIN instruction: false when it is not one the site makes. Keys among
  // its arguments' subscripts (but after a call) are found before it into
  // scratch registers from *scratch, each a check noted in checked.
  // (numbers: a statement of numbers', after any of its rules: see the
  // site's numbers.)
  static bool compile_call_result(const sl_bound_form_s& form, int rule, int statement, sl_register_function_s& code,
                                  sl_register_instruction_s* made, int32_t* scratch, std::vector<size_t>* checked,
                                  bool after_call, std::vector<std::pair<size_t, int>>* taken_over = nullptr,
                                  bool* compared = nullptr, bool numbers = false, uint64_t joins = 0);
  // The rules of the joins of texts given to a statement's first call, a
  // built-in that only reads its texts with nothing but arithmetic before
  // it (`t = t + GetStringLength(s + "|");`), which compile_call_result
  // makes by JOIN_KEYs just before the call when given them as joins (a
  // bit by rule); 0 for none.
  static uint64_t given_join_rules(const sl_bound_form_s& form);
  // The operation list's take-over of a call site's statement after its call
  // (made null: at its call, not made yet, after earlier built-ins' calls).
  [[gnu::noinline, gnu::cold]] static bool take_over_after_call(script& object, const sl_register_function_s& code,
                                                                const sl_register_instruction_s& at, int64_t* registers,
                                                                uint64_t* marks, const sp_result_s* made,
                                                                uint32_t depth, sl_function_s* call,
                                                                variable_pool* pool, sl_op_control_s* words,
                                                                sl_statement_value_s* value, int* result,
                                                                bool numbers = false);
  // The end of a call site's statement with its value v, or (v null) the
  // plain int value plain kept as the last value alone (unwatched: the
  // call ran no script code and turned nothing on that watches statements,
  // so the code goes on without asking); and a RESULT's
  // statement taken over by the operation list after its call (made) or at
  // it (made null), then its end.
  static int32_t call_site_end(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                               const sl_statement_value_s* v, int64_t plain, int before, bool tested, int32_t on_true,
                               int32_t on_false, uint64_t* marks, int64_t* test, variable_local* frame,
                               sl_function_s* call, bool unwatched);
  // A RULES_TAKEN_OVER's statement taken over by the operation list at its
  // rule, then its end: on at the instruction given, or -1 with *result.
  [[gnu::cold, gnu::noinline]] static int32_t rules_taken_over(
      script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
      uint64_t* marks, int64_t* test, sl_statement_value_s* value, variable_local* frame, uint32_t depth,
      int function_entry, sl_function_s* call, int* result);
  [[gnu::cold, gnu::noinline]] static int32_t call_site_taken_over(
      script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
      uint64_t* marks, int64_t* test, sl_statement_value_s* value, variable_local* frame, uint32_t depth,
      int function_entry, sl_function_s* call, const sp_result_s* made, int before, int* result);
  // The end of a statement of numbers the operation list took over at a
  // site or a RULES_TAKEN_OVER (at), whose instructions go on after from
  // (null: at itself).
  [[gnu::cold, gnu::noinline]] static int32_t numbers_site_end(
      script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
      uint64_t* marks, int64_t* test, sl_statement_value_s& v, variable_local* frame, sl_function_s* call, int before,
      int* result, const sl_register_instruction_s* from = nullptr);
  // The length a TEXT_LENGTH measures, as its built-in measures it (the
  // text up to its first NUL), or for a site that compares it the
  // comparison's truth, with the built-in's start done; NOT_MEASURED,
  // nothing done, when the site's own way is to read the text.
  [[gnu::noinline]] static int64_t measured_text_length(script& object, const sl_register_function_s& code,
                                                        const sl_register_instruction_s& at,
                                                        const int64_t* registers, variable_local* frame);
  // The same for every text but a text parameter of a frame not taken yet
  // (its way too when a RunScript child left logs). (Its first parameters
  // in measured_text_length's registers, which passes them on as they lie.)
  [[gnu::noinline]] static int64_t measured_text_length_placed(script& object, const sl_register_function_s& code,
                                                               const sl_register_call_site_s& site,
                                                               const int64_t* registers, variable_local* frame,
                                                               const sl_register_call_site_s::argument_s& argument);
  // A measured length's end: the built-in's start done, the length or the
  // comparison's truth for a site that compares it.
  [[gnu::always_inline]] static inline int64_t measured_length_end(script& object,
                                                                   const sl_register_call_site_s& site,
                                                                   const int64_t* registers, int64_t length);
  // Its string element's (or string global's) length, apart from the
  // literals' and locals' way: NOT_MEASURED when the call is to read it.
  [[gnu::noinline]] static int64_t measured_element_length(script& object, const sl_register_function_s& code,
                                                           const sl_register_call_site_s::element_s& element,
                                                           const int64_t* registers, variable_local* frame);
  // The segment ways (LEAN_SEGMENT, LEAN_SEGMENT_ELEMENT,
  // LEAN_SEGMENT_RETURNED, LEAN_SEGMENT_COMPARED, LEAN_SEGMENT_OF_ELEMENT,
  // LEAN_SEGMENT_GLOBAL, LEAN_SEGMENT_APPEND), each a site's way.
  using segment_site_f = int32_t(script& object, const sl_register_function_s& code,
                                 const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                 int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                                 uint32_t depth, int function_entry, sl_function_s* call, int* result);
  [[gnu::noinline]] static segment_site_f run_segment_site, run_segment_element_site, run_segment_returned_site,
      run_segment_compared_site, run_segment_of_element_site, run_segment_global_site, run_segment_append_site;
  // The case way (LEAN_CASE) and the key name's (LEAN_KEY_NAME), of the same shape.
  [[gnu::noinline]] static segment_site_f run_case_site, run_key_name_site, run_number_site;
  // Their text stored into the site's string local, and the statement's end.
  static int32_t site_text_stored(script& object, const sl_register_function_s& code,
                                  const sl_register_instruction_s& at, variable_pool* pool, vp_entry_s* local,
                                  const char* text, size_t length, int* previous, sl_statement_value_s* value,
                                  uint64_t* marks, int64_t* test, variable_local* frame, sl_function_s* call,
                                  int* result);
  template <bool Element, bool Returned = false, bool OfElement = false, bool Global = false, bool Append = false,
            bool PastEnd = false>
  static int32_t segment_way(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                             int64_t* registers, uint64_t* marks, int64_t* test, int* previous,
                             sl_statement_value_s* value, variable_local* frame, uint32_t depth, int function_entry,
                             sl_function_s* call, int* result);
  // The same way again for a segment past its text's end (out of line, so
  // that the usual cut's steps stay as they are).
  template <bool Element, bool Returned, bool OfElement, bool Global, bool Append>
  [[gnu::noinline, gnu::cold]] static int32_t segment_past_end(script& object, const sl_register_function_s& code,
                                                              const sl_register_instruction_s& at,
                                                              int64_t* registers, uint64_t* marks, int64_t* test,
                                                              int* previous, sl_statement_value_s* value,
                                                              variable_local* frame, uint32_t depth,
                                                              int function_entry, sl_function_s* call, int* result);
  // The same for a TEXT_FIND, FindInString's: the place it finds, -1 with
  // the built-in's last error when the text is not there.
  [[gnu::noinline]] static int64_t measured_find(script& object, const sl_register_function_s& code,
                                                 const sl_register_instruction_s& at, const int64_t* registers,
                                                 variable_local* frame);
  // The same for a TEXT_BYTE, Get8Word's: the byte it reads.
  [[gnu::noinline]] static int64_t measured_byte(script& object, const sl_register_function_s& code,
                                                 const sl_register_instruction_s& at, const int64_t* registers,
                                                 variable_local* frame);
  // A BUILTIN or BUILTIN_IF: as run_form. FrameFree: a frame_free site's
  // on a frame not taken yet, which it takes on its ways that need it.
  template <bool FrameFree = false>
  [[gnu::noinline]] static int32_t run_call_site(script& object, const sl_register_function_s& code,
                                                 const sl_register_instruction_s& at, int64_t* registers,
                                                 uint64_t* marks, int64_t* test, int* previous,
                                                 sl_statement_value_s* value, variable_local* frame, uint32_t depth,
                                                 int entry, sl_function_s* call, int* result);
  // A lean site's BUILTIN or BUILTIN_IF (sl_register_call_site_s::lean):
  // as run_call_site, in fewer steps, which it hands what it does not do
  // the same way to, nothing done. The wide way: a frame not taken yet, or
  // an earlier built-in's text among the arguments (given_start); the rest
  // run on the narrow way, run_lean_site.
  [[gnu::noinline]] static int32_t run_lean_site(script& object, const sl_register_function_s& code,
                                                 const sl_register_instruction_s& at, int64_t* registers,
                                                 uint64_t* marks, int64_t* test, int* previous,
                                                 sl_statement_value_s* value, variable_local* frame, uint32_t depth,
                                                 int entry, sl_function_s* call, int* result);
  [[gnu::noinline]] static int32_t run_lean_site_wide(script& object, const sl_register_function_s& code,
                                                      const sl_register_instruction_s& at, int64_t* registers,
                                                      uint64_t* marks, int64_t* test, int* previous,
                                                      sl_statement_value_s* value, variable_local* frame,
                                                      uint32_t depth, int entry, sl_function_s* call, int* result);
  // The element way (LEAN_ELEMENT): its element's store made after the call
  // without the general way's rest of the statement.
  [[gnu::noinline]] static int32_t run_lean_site_element(script& object, const sl_register_function_s& code,
                                                         const sl_register_instruction_s& at, int64_t* registers,
                                                         uint64_t* marks, int64_t* test, int* previous,
                                                         sl_statement_value_s* value, variable_local* frame,
                                                         uint32_t depth, int entry, sl_function_s* call, int* result);
  // The elements way (LEAN_ELEMENTS): its element arguments read where
  // they lie.
  [[gnu::noinline]] static int32_t run_lean_site_elements(script& object, const sl_register_function_s& code,
                                                          const sl_register_instruction_s& at, int64_t* registers,
                                                          uint64_t* marks, int64_t* test, int* previous,
                                                          sl_statement_value_s* value, variable_local* frame,
                                                          uint32_t depth, int entry, sl_function_s* call, int* result);
  // The comparing way (LEAN_COMPARE): a built-in's text compared where it
  // lies (a frame not taken yet or an earlier built-in's text among its
  // arguments as the wide way takes them).
  [[gnu::noinline]] static int32_t run_lean_site_compare(script& object, const sl_register_function_s& code,
                                                         const sl_register_instruction_s& at, int64_t* registers,
                                                         uint64_t* marks, int64_t* test, int* previous,
                                                         sl_statement_value_s* value, variable_local* frame,
                                                         uint32_t depth, int entry, sl_function_s* call, int* result);
  // (The five ways, made in line in each.)
  template <bool Wide, bool Element, bool Elements, bool Compare = false>
  static int32_t lean_site_way(script& object, const sl_register_function_s& code,
                               const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                               int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
                               uint32_t depth, int entry, sl_function_s* call, int* result);
  // Both ways' rest of the statement after the call (made: what the call
  // left, site_call_s): in line in run_call_site, apart for run_lean_site.
  struct site_call_s;
  static int32_t finish_site_call(script& object, const sl_register_function_s& code,
                                  const sl_register_instruction_s& at, int64_t* registers, uint64_t* marks,
                                  int64_t* test, sl_statement_value_s* value, variable_local* frame, uint32_t depth,
                                  int entry, sl_function_s* call, int* result, const site_call_s& made);
  [[gnu::noinline]] static int32_t finish_site_call_apart(script& object, const sl_register_function_s& code,
                                                          const sl_register_instruction_s& at, int64_t* registers,
                                                          uint64_t* marks, int64_t* test, sl_statement_value_s* value,
                                                          variable_local* frame, uint32_t depth, int entry,
                                                          sl_function_s* call, int* result, const site_call_s& made);
  // An expression statement of int and float arithmetic over literals, int
  // locals and globals and elements of int and float arrays by int
  // subscripts, into instructions (checked: those that go on at the
  // statement's hand-over): false, with the code to be cut back, when it is
  // not one. A test stores nothing; its END_NUMBERS goes on at its target
  // when false. User functions of int or float results are called
  // (USER_CALL) from expression statements and returns; a float function's
  // return (returns, stored nothing either) ends in RETURN_FLOAT.
  // (taken_over: where what may fail after something of the statement is
  // done, a call above all, has the operation list take the statement over
  // at its rule, as (instruction, rule) pairs; null: refused. *real_rules:
  // the rules whose registers hold floats, a bit by rule.)
  static bool compile_number_statement(script& object, const sl_bound_form_s& form, int statement,
                                       sl_register_function_s& code, std::vector<size_t>* checked, bool test = false,
                                       bool returns = false,
                                       std::vector<std::pair<size_t, int>>* taken_over = nullptr,
                                       uint32_t* real_rules = nullptr);
  // A join of texts given to a built-in that only reads its texts
  // (`FindInString(list, "|" + name + "|", 0)`): the chain of joins ending
  // at rule last (each a bit of form.key_joins) made by a JOIN_KEY into a
  // text of the code (*text, its place among the code's texts), which the
  // call's site reads as a literal. False for a part a JOIN_KEY does not
  // read, or a literal holding a NUL.
  static bool compile_given_join(const sl_bound_form_s& form, int32_t last, int statement,
                                 sl_register_function_s& code, int64_t* text);
  // A key subscript (axis of element, whose subscript there is a text)
  // into a KEY instruction, its position in a scratch register (*out);
  // target: a store's, which makes a key not found. False when it is not
  // one the machine finds.
  static bool compile_key_subscript(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis,
                                    bool target, int statement, sl_register_function_s& code, int32_t* scratch,
                                    sl_register_operand_s* out, const sl_register_operand_s* before = nullptr);
  // The register of a KEY the statement's instructions so far hold for the
  // same key (array, axis and text) of element, or -1: what finds that key
  // again finds the same position and changes nothing. read_again: the
  // register is taken by a read of the element (on any axis), which keeps
  // the KEY's key_missing_reads_empty (the caller marks that read
  // reads_missing_key_again, or its text's axis as read empty).
  static int32_t same_key(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis, int statement,
                          sl_register_function_s& code, bool read_again = false);
  static int32_t found_same_key(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis,
                                int statement, const sl_register_function_s& code);
  // A KEY: false when it goes on at the statement's hand-over. KEY_MISSING
  // in its result's register: the register loop looked its key's bytes up
  // just before and did not find them; so it leaves it for a read's key
  // not there that key_missing_reads_empty, for the LOAD_ELEMENTS after it
  // to read as the empty value.
  static constexpr int64_t KEY_MISSING = -2;
  [[gnu::noinline]] static bool run_key(script& object, const sl_register_function_s& code,
                                        const sl_register_instruction_s& at, int64_t* registers, variable_local* frame);
  // A JOIN_KEY: false when it goes on at its KEY's hand-over.
  [[gnu::noinline]] static bool join_key_text(script& object, const sl_register_function_s& code,
                                              const sl_register_instruction_s& at, const int64_t* registers,
                                              variable_local* frame);
  // A call site's key look-up (key_query) made in place of its call: where
  // the statement goes on, or KEY_QUERY_REFUSED (nothing done) when the
  // call is to be made. pool: the frame's, null when not taken yet.
  static constexpr int32_t KEY_QUERY_REFUSED = -2;
  static void mark_key_query(sl_register_call_site_s* site);
  // What a measured built-in (TEXT_LENGTH, KEY_QUERY) gives when the code
  // cannot work it out: the site's way then makes the call.
  static constexpr int64_t NOT_MEASURED = INT64_MIN;
  // A measured int stored into its site's int global (STORE_GLOBAL_INTEGER)
  // as the integer path stores it: the value, or NOT_MEASURED when the
  // global is not an int's holding an int or nothing (the site's call then
  // stores it).
  static int64_t measured_into_global(script& object, const sl_register_call_site_s& site, int64_t made);
  // The key query's value as its built-in gives it (the last error as it
  // leaves it), or NOT_MEASURED, nothing done.
  // (found: the position found for a key the subscript fetch takes as it
  // is, else -1.)
  static int64_t query_key(script& object, const sl_register_function_s& code, const sl_register_call_site_s& site,
                           variable_local* frame, variable_pool* pool, int64_t* found = nullptr);
  [[gnu::noinline]] static int query_looked_up(variable_pool* owner, const sl_register_call_site_s& site,
                                               std::string_view text, bool whole, int64_t* found);
  // An AXIS_DEPTH query's value as ArrayGetAxisDepth gives it, or
  // NOT_MEASURED, nothing done.
  [[gnu::noinline]] static int64_t query_depth(script& object, const sl_register_call_site_s& site,
                                               variable_pool* pool);
  // A KEY_QUERY's value, or for a site that compares it the comparison's
  // truth: NOT_MEASURED, nothing done, when the site is to make the call.
  // (Its common run alone, a key its site's way holds: key_query_missed
  // takes a key it does not hold, measured_key_query_generally the rest.)
  [[gnu::noinline]] static int64_t measured_key_query(script& object, const sl_register_function_s& code,
                                                      const sl_register_instruction_s& at,
                                                      int64_t* registers, variable_local* frame);
  [[gnu::noinline]] static int64_t measured_key_query_generally(script& object, const sl_register_function_s& code,
                                                                const sl_register_instruction_s& at,
                                                                int64_t* registers, variable_local* frame);
  // The common run's key that its way does not hold, its guards passed.
  struct key_query_miss_s;
  [[gnu::noinline]] static int64_t key_query_missed(const key_query_miss_s& miss);
  [[gnu::noinline]] static int32_t run_key_query(script& object, const sl_register_function_s& code,
                                                 const sl_register_instruction_s& at, int64_t* registers,
                                                 uint64_t* marks, int64_t* test, int* previous,
                                                 sl_statement_value_s* value, variable_local* frame,
                                                 variable_pool* pool);
  // A LOAD_ELEMENTS (false: refused) and a STORE_ELEMENTS (-1 refused, 1
  // cut, else 0).
  static bool load_elements(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                            int64_t* registers, variable_local* frame);
  static int store_elements(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                            const int64_t* registers, variable_local* frame);
  // The store of a call's result after the call (run_general's, and the
  // call sites' for a result of another type): its target fetched and the
  // result converted to its type as the assignment's fetches do it, then
  // stored, the value words the assignment's. element: the target's
  // subscript record, null for a plain variable.
  static int store_call_result(script& object, variable_pool* pool, const sl_bound_rule_s& rule,
                               const sp_result_s& made, sl_op_control_s* control, vp_subscript_s* element);
  // A join run_registers runs (JOIN_STORE, JOIN_RETURN), as run_form runs
  // a form: the instruction it goes on at, or -1 with the call's outcome in
  // *result.
  // A join's instruction code: one of its literal parts holds a NUL; an
  // element is among its parts; its value is not stored (a text case label
  // fallen into, whose text is the statement's value); (JOIN_HELD) a text
  // of the code stored into a string local or parameter of code whose frame
  // may not be taken yet, which holds it until it is
  // (sl_machine::deferred_frame::hold_stored); (JOIN_INTO_ELEMENT) the
  // text is stored into an element of a one-axis string array (left: the
  // array, a frame's or with value 1 a global; right: the subscript).
  static constexpr uint32_t FORM_FRAME_FREE = 1;  // (a FORM_RETURN's code)
  static constexpr uint32_t FORM_JOIN_CALLS = 2, FORM_JOIN_NUL = 4;  // (a FORM's or FORM_RETURN's)
  // (A FORM's: a for loop's initialiser, whose cut is not warned of, as the
  // executor clears the value after it.)
  static constexpr uint32_t FORM_INITIALISER = 8;
  // (A FORM_JOIN_CALLS FORM's: the join appended onto its target, "s += f(x) + t".)
  static constexpr uint32_t FORM_JOIN_APPEND = 16;
  // (A FORM_JOIN_CALLS FORM_IF's: its texts compared, its last rule's int
  // the test's value; its way on when false in its record.)
  static constexpr uint32_t FORM_JOIN_TEST = 32;
  // (A FORM_JOIN_CALLS FORM's: its last rule a call of a void or int
  // function alone in its statement, "take(i, s + t)", whose value, 0 for
  // a void's, is the statement's.)
  static constexpr uint32_t FORM_JOIN_VALUE = 64;
  // (A FORM_JOIN_CALLS FORM's: a string function's call alone in its
  // statement, "note(i);", whose text, taken by nothing, is its value.)
  static constexpr uint32_t FORM_JOIN_DROPPED = 128;
  // (A FORM_JOIN_CALLS FORM's: the join stored into an element of a string
  // array, left the array, record its subscript's pointer after the steps.)
  static constexpr uint32_t FORM_JOIN_INTO_ELEMENT = 256;
  // (A FORM_JOIN_VALUE's: its int stored into an element of an int, dword
  // or qword array, left the array and the rule whose value it stores,
  // record its subscript's pointer after the steps.)
  static constexpr uint32_t FORM_JOIN_VALUE_ELEMENT = 512;
  // (With FORM_JOIN_VALUE_ELEMENT: its int stored into an int, dword or
  // qword global instead, left the global and the rule.)
  static constexpr uint32_t FORM_JOIN_VALUE_GLOBAL = 1024;
  // (With FORM_JOIN_VALUE_ELEMENT: the int stored is a literal or an int
  // local's register, not a rule's, "counts[key_of(i)] += 1", its operand
  // after the steps at left's value.)
  static constexpr uint32_t FORM_JOIN_VALUE_GIVEN = 2048;
  // (A FORM_JOIN_VALUE's: its int an element keyed by calls' texts, "x =
  // weights[key_of(i)]", read by its pointer after the steps at left's
  // value, stored into an int local of the registers, left's slot.)
  static constexpr uint32_t FORM_JOIN_VALUE_PLACED = 4096;
  // (A FORM_JOIN_CALLS FORM_RETURN's, with FORM_JOIN_TEST: an int
  // function's return, its value the last rule's int (or with
  // FORM_JOIN_VALUE_PLACED an element keyed by calls' texts, "return
  // weights[key_of(i)];") put into the register in result for the RETURN
  // after it. A FORM's: a switch's value so put for the SWITCH after it,
  // "switch (counts[name_of(i)])", a take-over's int too.)
  static constexpr uint32_t FORM_JOIN_INTO_REGISTER = 8192;
  // (A FORM_JOIN_CALLS FORM_RETURN's: it calls nothing, "return a + b ==
  // c;", so that no store into a global can move a text a frame not taken
  // yet holds while it runs.)
  static constexpr uint32_t FORM_JOIN_CALLS_NOTHING = 16384;
  static constexpr uint32_t JOIN_LITERAL_NUL = 1, JOIN_ELEMENT_PARTS = 2, JOIN_VALUE_ONLY = 4, JOIN_HELD = 8,
                            JOIN_INTO_ELEMENT = 16;
  // (JOIN_ONE_MOVE) a JOIN_STORE of one text into or out of an element,
  // which move_one_text may move straight (moved_elements).
  static constexpr uint32_t JOIN_ONE_MOVE = 32;
  // (JOIN_GIVEN_BACK) a JOIN_RETURN of one text parameter of code that
  // defers its frame, handed back where its caller's argument lies to a
  // caller that stores it at once while the frame is not taken; else the
  // join's return. With JOIN_HELD, a JOIN_RETURN of one string local of such
  // code, copied for such a caller (return_local_copy).
  static constexpr uint32_t JOIN_GIVEN_BACK = 64;
  // (JOIN_APPEND_ONE) a JOIN_STORE of one element's text appended onto a
  // plain string variable ("s += words[j]"), which append_one_part may
  // write after the stored text straight; else the join's way.
  static constexpr uint32_t JOIN_APPEND_ONE = 128;
  // (JOIN_TAKES_FRAME) a JOIN_STORE or TEXT_APPEND into a string local, in a
  // loop building two or more of them, that takes a frame not taken yet
  // rather than holding its text there (a bit above those a TEXT_APPEND's
  // code holds).
  static constexpr uint32_t JOIN_TAKES_FRAME = uint32_t(1) << 20;
  // (JOIN_KEEPS_RECORDS) a JOIN_STORE into a plain string variable of parts
  // that are texts of the code and string variables, no call before it: a
  // string store moves no array, so the run's records hold across it.
  static constexpr uint32_t JOIN_KEEPS_RECORDS = uint32_t(1) << 21;
  // (JOIN_SWAP) the middle JOIN_STORE of a swap of two elements through a
  // variable (see mark_text_swaps), which swap_texts may finish at once.
  static constexpr uint32_t JOIN_SWAP = uint32_t(1) << 22;
  // (JOIN_HELD_MOVE, with JOIN_HELD) a JOIN_ONE_MOVE of one element's text
  // into a string local of code that defers its frame ("w = words[0];"),
  // which a frame not taken yet holds straight from where the element
  // lies, without the builder (held_element_move); else the join's way.
  static constexpr uint32_t JOIN_HELD_MOVE = uint32_t(1) << 23;
  // (JOIN_PLAIN_FEW) a JOIN_STORE of two or three texts of the code and
  // string variables into a plain string variable that is none of them,
  // no call before it ("wc = w + ch"), which plain_join_in_place writes
  // straight into the storage the target holds when they fit there; else
  // the join's way.
  static constexpr uint32_t JOIN_PLAIN_FEW = uint32_t(1) << 24;
  // (JOIN_KEY_QUIET) a JOIN_KEY of a built-in's text that another built-in
  // of the statement follows in rule order (a reader, or another key's
  // call): that one's start clears the last error the key's call leaves,
  // so the key's call leaves it alone (its readers may be made before it,
  // and a target's keys are made by axis, the later axes' called first).
  static constexpr uint32_t JOIN_KEY_QUIET = uint32_t(1) << 25;
  // Marks, in code that defers its frame, the text literals stored into
  // text locals it can hold (JOIN_HELD) and the returns of joins over
  // calls that can run on the frame not taken (FORM_FRAME_FREE).
  static void mark_held_steps(sl_register_function_s& code);
  // A JOIN_HELD store on a frame not taken yet: the text held, the
  // statement's value and marks as run_join leaves them.
  static int32_t hold_join_store(const sl_register_function_s& code, const sl_register_instruction_s& at,
                                 uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                                 variable_local* frame);
  [[gnu::noinline]] static int32_t run_join(script& object, const sl_register_function_s& code,
                                            const sl_register_instruction_s& at, uint64_t* marks, int64_t* test,
                                            int* previous, sl_statement_value_s* value, variable_local* frame,
                                            int entry, sl_function_s* call, int* result);
  // A JOIN_PLAIN_FEW on a frame taken: true with *value the joined text
  // read as a number (the statement's value) when it was written into the
  // target's storage; false with nothing changed for the join's way.
  [[gnu::noinline]] static bool plain_join_in_place(variable_pool* globals, const sl_register_function_s& code,
                                                    const sl_register_instruction_s& at, variable_local* frame,
                                                    int64_t* value);
  // A JOIN_GIVEN_BACK | JOIN_HELD return of one string local to a caller
  // that takes the text at once: the local's text (held by a frame not taken
  // yet, or in the frame's pool) copied into the join's builder and handed
  // over as the join's way hands it, without that way's tests. 0 or the
  // error once handed; 1 with nothing done for the join's way.
  [[gnu::noinline]] static int return_local_copy(script& object, const sl_register_function_s& code,
                                                 const sl_register_instruction_s& at, variable_local* frame,
                                                 sl_function_s* call, sl_straight_text_s* wish,
                                                 sl_statement_value_s* value);
  // A text stored into a plain string variable as a join's store ends:
  // the statement's value the number given (the text read as one), a cut
  // text warned; the next instruction's index, or the callee's when the
  // warning leaves the run to the executor.
  static int32_t plain_text_stored(script& object, const sl_register_function_s& code,
                                   const sl_register_instruction_s& at, int stored, int64_t number, uint64_t* marks,
                                   int64_t* test, int* previous, sl_statement_value_s* value, sl_function_s* call);
  // A JOIN_TAKES_FRAME | JOIN_ONE_MOVE on the frame it has just taken: the
  // element's text stored into the local straight from where it lies (the
  // local holds no storage yet, so no move way takes it); else
  // run_join_elements.
  [[gnu::noinline]] static int32_t taken_element_move(script& object, const sl_register_function_s& code,
                                                      const sl_register_instruction_s& at, const int64_t* registers,
                                                      uint64_t* marks, int64_t* test, int* previous,
                                                      sl_statement_value_s* value, variable_local* frame, int entry,
                                                      sl_function_s* call, int* result);
  // A JOIN_HELD_MOVE on a frame not taken yet (else the join's way, as
  // run_join_elements takes it).
  [[gnu::noinline]] static int32_t held_element_move(script& object, const sl_register_function_s& code,
                                                     const sl_register_instruction_s& at, const int64_t* registers,
                                                     uint64_t* marks, int64_t* test, int* previous,
                                                     sl_statement_value_s* value, variable_local* frame, int entry,
                                                     sl_function_s* call, int* result);
  // The store of a join's text into an element (JOIN_INTO_ELEMENT), as
  // run_join_elements ends.
  static int32_t store_joined_element(script& object, const sl_register_function_s& code,
                                      const sl_register_instruction_s& at, const int64_t* registers,
                                      const std::string& made, uint64_t* marks, int64_t* test, int* previous,
                                      sl_statement_value_s* value, variable_local* frame);
  // A JOIN_APPEND_ONE on a frame taken: the element's text read where it
  // lies and appended onto the variable's text held whole where it lies,
  // true with *value the whole read as a number (the statement's value);
  // false with nothing changed for what the join's way is to take (a text
  // not held whole, an element the pool's own path is to read).
  [[gnu::noinline]] static bool append_one_part(variable_pool* globals, const sl_register_function_s& code,
                                                const sl_register_instruction_s& at, const int64_t* registers,
                                                variable_local* frame, int64_t* value);
  // One text (a literal, a string variable's or an element's) stored into
  // a string element or plain string variable whose storage it fits,
  // copied straight there on a frame taken: true with *value the text read
  // as a number (the statement's value), false with nothing stored for
  // what the join's way is to take.
  [[gnu::noinline]] static bool move_one_text(variable_pool* globals, const sl_register_function_s& code,
                                              const sl_register_instruction_s& at, const int64_t* registers,
                                              variable_local* frame, int64_t* value,
                                              sl_machine::text_records_s& records);
  // Its short way, a leaf: a planned move of a text of up to 64 bytes from
  // and into what its plan reads without a call. The stored text when
  // moved (the statement's value that text read as a number); null with
  // nothing written for move_one_text to take.
  [[gnu::noinline]] static char* move_text_short(variable_pool* globals, const sl_register_function_s& code,
                                                 const sl_register_instruction_s& at, const int64_t* registers,
                                                 variable_pool* frame_pool, sl_machine::text_records_s& records);
  // The rest of a swap of two elements (JOIN_SWAP at `at`, the variable
  // holding the first element's text): the two elements' descriptors
  // exchanged, as the two moves leave their texts (elements by one
  // subscript, through their arrays' records or without). The instruction after
  // the move back (the int steps before it would write what their
  // registers hold); null, with nothing written, when the two moves are to
  // run as they are (an element outside its record's reach, a text that
  // may hold a NUL or has no storage yet).
  [[gnu::noinline]] static const sl_register_instruction_s* swap_texts(const sl_register_function_s& code,
                                                                       const sl_register_instruction_s& at,
                                                                       int64_t* registers, variable_pool* globals,
                                                                       variable_pool* frame_pool,
                                                                       sl_machine::text_records_s& records);
  // Its way for a source or target its short one does not take (a literal
  // holding a NUL, an element by many subscripts or through a two-axis
  // record): out of line.
  [[gnu::noinline]] static bool move_text_generally(variable_pool* globals,
                                                               const sl_register_function_s& code,
                                                               const sl_register_instruction_s& at,
                                                               const int64_t* registers, variable_local* frame,
                                                               int64_t* value, sl_machine::text_records_s& records);
  // Its way for a move without a plan (sl_machine::TEXT_PLANNED): the
  // source and target found by their operands' shapes.
  [[gnu::noinline]] static bool move_text_unplanned(variable_pool* globals, const sl_register_function_s& code,
                                                    const sl_register_instruction_s& at, const int64_t* registers,
                                                    variable_local* frame, int64_t* value,
                                                    sl_machine::text_records_s& records);
  // run_join for a join with elements among its parts (JOIN_ELEMENT_PARTS)
  // or stored into an element (JOIN_INTO_ELEMENT), their subscripts read
  // from the registers, or whose value is not stored (JOIN_VALUE_ONLY).
  [[gnu::noinline]] static int32_t run_join_elements(script& object, const sl_register_function_s& code,
                                                     const sl_register_instruction_s& at, const int64_t* registers,
                                                     uint64_t* marks, int64_t* test, int* previous,
                                                     sl_statement_value_s* value, variable_local* frame, int entry,
                                                     sl_function_s* call, int* result);
  // A join over calls the machine makes itself (FORM_JOIN_CALLS,
  // script_bound_registers_texts_calls.cpp): as run_form.
  [[gnu::noinline]] static int32_t run_join_over_calls(script& object, const sl_register_function_s& code,
                                                       const sl_register_instruction_s& at, int64_t* registers,
                                                       uint64_t* marks, int64_t* test, int* previous,
                                                       sl_statement_value_s* value, variable_local* frame,
                                                       uint32_t depth, int entry, sl_function_s* call, int* result);
  // What such a join cannot finish after a call, handed to the operation
  // list at rule done (script_bound_registers_texts_calls.cpp).
  [[gnu::cold, gnu::noinline]] static int32_t join_calls_taken_over(
      script& object, const sl_register_function_s& code, const sl_register_instruction_s& at, int64_t* registers,
      uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value, variable_local* frame,
      uint32_t depth, int entry, sl_function_s* call, size_t done, int32_t last_join, std::string_view made,
      sp_result_s* results, uint32_t handed_slots, const std::string* handed, int term,
      const int64_t* integers, const sl_op_control_s& calls_words, int before, int* result,
      const int32_t* parked_joins = nullptr, const std::string* parked = nullptr);
  // A TEXT_APPEND for an expression statement's form ("s += t" or
  // "s = s + t" onto a plain string variable, t a literal without a NUL or
  // a string variable): false for any other. The instruction run_registers runs,
  // as run_join runs a join.
  static bool compile_text_append(const sl_bound_form_s& form, int statement, sl_register_function_s& code,
                                  sl_register_instruction_s* made);
  [[gnu::noinline]] static int32_t run_text_append(script& object, const sl_register_function_s& code,
                                                   const sl_register_instruction_s& at, uint64_t* marks,
                                                   int64_t* test, int* previous, sl_statement_value_s* value,
                                                   variable_local* frame, sl_function_s* call);
  // A TEXT_APPEND onto a text local a frame not taken yet holds as stored
  // (sl_machine::deferred_frame::builds): built and held in the frame, as
  // run_text_append leaves it; the frame taken and run_text_append's way
  // for anything else. A frame that cannot be taken ends the run with its
  // error in `outcome` (and a negative result).
  [[gnu::noinline]] static int32_t hold_text_append(script& object, const sl_register_function_s& code,
                                                    const sl_register_instruction_s& at, uint64_t* marks,
                                                    int64_t* test, int* previous, sl_statement_value_s* value,
                                                    variable_local* frame, sl_function_s* call, int* outcome);
  // A join stored into the string variable it starts from (at.left, its
  // first part): the variable's record when its text is held whole where it
  // lies (a plain text of a taken frame or a global, no NUL in it), else
  // null (the join made whole). append_joined appends the join's other
  // parts, as made, onto it (or onto an element's text), as the join's
  // store leaves the statement.
  // (The shortest text a join appends onto rather than copies again.)
  static constexpr int SELF_APPEND_LEAST = 256;
  [[gnu::noinline]] static vp_entry_s* self_append_target(script& object, const sl_register_function_s& code,
                                                          const sl_register_instruction_s& at,
                                                          variable_local* frame);
  // A join stored into the string variable it starts from, its other
  // parts (literals holding no NUL, string variables) written straight
  // after the variable's text when its storage has room for them all, as
  // append_joined leaves the statement: -1, nothing changed, for anything
  // else (no room, a text that may hold a NUL, a frame not taken yet),
  // which the join's way takes.
  static constexpr int MOST_APPENDED_IN_PLACE = 16;
  [[gnu::noinline]] static int32_t append_parts_in_place(script& object, const sl_register_function_s& code,
                                                         const sl_register_instruction_s& at, uint64_t* marks,
                                                         int64_t* test, int* previous, sl_statement_value_s* value,
                                                         variable_local* frame);
  // (Their common steps, from the join's part `from` on, onto string.)
  static int32_t append_rest_in_place(script& object, const sl_register_function_s& code,
                                      const sl_register_instruction_s& at, int from, variable_pool* into,
                                      vp_string_s& string, uint64_t* marks, int64_t* test, int* previous,
                                      sl_statement_value_s* value, variable_local* frame);
  // And a join stored into an element of one axis that starts from that
  // element's own text (`notes[k] = notes[k] + "x";`, the same array by the
  // same position), its other parts such: written after the element's text.
  [[gnu::noinline]] static int32_t append_element_in_place(script& object, const sl_register_function_s& code,
                                                           const sl_register_instruction_s& at,
                                                           const int64_t* registers, uint64_t* marks, int64_t* test,
                                                           int* previous, sl_statement_value_s* value,
                                                           variable_local* frame);
  [[gnu::noinline]] static int32_t append_joined(script& object, const sl_register_function_s& code,
                                                 const sl_register_instruction_s& at, variable_pool* into,
                                                 vp_string_s* string, const std::string& made, uint64_t* marks,
                                                 int64_t* test, int* previous, sl_statement_value_s* value);
  // A HANDLE_RULE for a statement's form of one handle rule (a copy in an
  // expression statement alone), and the instruction run_registers runs:
  // run_register_handle_rule gives the instruction it goes on at (the
  // hand-over at the statement's start when a variable is no longer a plain
  // handle), or -1 with the statement's error in *result.
  static bool compile_handle_rule(const sl_bound_form_s& form, int statement, bool test,
                                  sl_register_function_s& code, sl_register_instruction_s* made);
  [[gnu::noinline]] static int32_t run_register_handle_rule(script& object, const sl_register_function_s& code,
                                                            const sl_register_instruction_s& at, uint64_t* marks,
                                                            int64_t* test, int* previous,
                                                            sl_statement_value_s* value, variable_local* frame,
                                                            int* result);
  // A COPY_TEXT's text copied straight into its string variable from where
  // it lies, as join_parts stores it, the statement's value (the text read
  // as a number) into *value: COPY_STORED; COPY_NOT_STRAIGHT when the text
  // may lie among the target pool's own texts, which the store may move (a
  // variable of that pool), or a frame not taken yet holds a text parameter
  // the store may change or move, or the text is another local of such a
  // frame: JOIN_STORE's way takes those;
  // COPY_REFUSED when a variable holds no text or the store fails, which
  // goes on at the statement's hand-over.
  static constexpr int COPY_STORED = 1, COPY_NOT_STRAIGHT = 0, COPY_REFUSED = -1;
  [[gnu::noinline]] static int copy_text_straight(script& object, const sl_register_function_s& code,
                                                  const sl_register_instruction_s& at, variable_local* frame,
                                                  int64_t* value);
  // A JOIN_RETURN whose caller drops the text (sl_function_s::text_dropped,
  // or the wish's of code called straight): each part read as join_parts
  // reads it, elements among them (a read refused is the executor's still),
  // an empty text handed back to the record or to wish. As run_join.
  [[gnu::noinline, gnu::cold]] static int32_t dropped_return(script& object, const sl_register_function_s& code,
                                                             const sl_register_instruction_s& at,
                                                             const int64_t* registers, sl_statement_value_s* value,
                                                             variable_local* frame, sl_function_s* call,
                                                             sl_straight_text_s* wish, int* result);
  // A JOIN_RETURN of one string global, or one element of a global string
  // array, to a caller that takes the text at once: handed back where it
  // lies, as a text parameter is (held_returned), for the caller to copy
  // once. -1 with *result set when handed, 0 when the join is to build it.
  template <bool ELEMENTS>
  [[gnu::noinline]] static int32_t hand_global_back(script& object, const sl_register_function_s& code,
                                  const sl_register_instruction_s& at, const int64_t* registers,
                                  sl_statement_value_s* value, variable_local* frame, sl_function_s* call,
                                  int* result);
  template <bool ELEMENTS>
  static int32_t join_parts(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                            const int64_t* registers, uint64_t* marks, int64_t* test, int* previous,
                            sl_statement_value_s* value, variable_local* frame, int entry, sl_function_s* call,
                            int* result);
  // As the executor returns from a return's evaluation: the value stays in
  // the working pool until the caller takes it. Kept out of run_registers'
  // loop, whose calls would otherwise each make room for the call state.
  [[gnu::noinline]] static int return_form_value(script& object, const sl_register_function_s& code,
                                                 sl_function_s* call, uint32_t depth, variable_local* frame,
                                                 int entry, int statement, const sl_statement_value_s& value,
                                                 int before);
  // A text operand of register code (a text of the code, a string local of
  // the frame or, with the operand's value 1, a string global) as a bound
  // form reads it: false when the variable holds no text.
  [[gnu::noinline]] static bool read_register_text(variable_pool* globals, const sl_register_function_s& code,
                                                   variable_local* frame, const sl_register_operand_s& operand,
                                                   std::string_view* out);
  // A TEXT_COMPARE of register code: its value (0 or 1), compared where the
  // texts lie as the bound forms compare them, or -1 when a variable holds
  // no text.
  [[gnu::noinline]] static int64_t compare_register_texts(variable_pool* globals, const sl_register_function_s& code,
                                                          variable_local* frame, const sl_register_instruction_s& at,
                                                          const int64_t* registers,
                                                          sl_machine::text_records_s& records);
  // Its way for what its short one does not take (an element without a
  // one-axis record, a text parameter of a frame not taken read from the
  // pool, a variable of another type): out of line.
  [[gnu::noinline]] static int64_t compare_texts_generally(variable_pool* globals,
                                                                      const sl_register_function_s& code,
                                                                      variable_local* frame,
                                                                      const sl_register_instruction_s& at,
                                                                      const int64_t* registers,
                                                                      sl_machine::text_records_s& records);
  static int hand_registers_over(script& object, const sl_register_function_s& code, const int64_t* registers,
                                 uint64_t stored, uint32_t depth, int entry, int calling, sl_function_s* call, bool outer,
                                 const sl_register_instruction_s& at, int previous, const int64_t* tested,
                                 bool opened, int64_t* value, variable_local* frame,
                                 const sl_statement_value_s* full = nullptr);
  // The state and steps of a join over calls (run_join_over_calls).
  struct join_run;
};

// Whether a built-in's call of that many arguments is one whose text
// register code makes itself for a key (MakeLowerCase or MakeUpperCase of
// a text, GetStringSegment of a text from an int position and count).
bool sl_keyed_text_call(uint32_t code, int argument_count);

// Where a text a built-in only reads can be given to it as it lies (it
// reads up to a NUL): at its own bytes when a NUL ends them there, "" when
// it is empty; null when it is to be copied.
inline const char* sl_nul_ended_text(std::string_view text) {
  if (text.empty()) return "";
  return text.data()[text.size()] == 0 ? text.data() : nullptr;
}

// The segment GetStringSegment's usual call cuts from text (read up to its
// first NUL; known: no NUL lies within it, else measured no further than
// the segment) at position, of count bytes or (count < 0) to its end:
// false for a call the built-in is to make (a negative position, a segment
// outside the text), else *start and *length.
inline bool sl_segment_of(std::string_view text, bool known, int position, int count, size_t* start,
                          size_t* length) {
  if (position < 0) return false;
  const char* const from = text.empty() ? "" : text.data();
  const size_t at = static_cast<size_t>(position);
  size_t measured = text.size();
  if (count >= 0) {
    if (!known) measured = strnlen(from, std::min(text.size(), at + (count > 0 ? size_t(count) : 1)));
    if (at >= measured || size_t(count) > measured - at) return false;
    *length = size_t(count);
  } else {
    if (!known) measured = strnlen(from, text.size());
    if (at >= measured) return false;
    *length = measured - at;
  }
  *start = at;
  return true;
}

// The built-in's own answer for a segment sl_segment_of leaves to it that
// is no error: from a start at or past the text's end nothing, with last
// error 1, else the rest of the text for a count past it, with last error
// 2; that last error, or 0 (nothing set) for a negative position, which
// the call reports. (Out of line: what the cutting ways add for it stays
// off their usual steps.)
[[gnu::cold]] int sl_segment_past_end(std::string_view text, bool known, int position, size_t* start,
                                      size_t* length);

// The value an append onto a stored text leaves (the whole read as a
// number, as a store of it leaves) from the mark the text had before
// (`before`, its length `held`), the whole's mark set in *string.
int64_t sl_appended_number(const char* whole, int held, uint32_t before, vp_string_s* string);

// "s += t" onto string where it lies in pool, t's length bytes read up to
// their first NUL and the target's text whole (so the whole holds none):
// appended, and the whole's number reading into *number. False, nothing
// changed, when the pool refuses.
[[gnu::always_inline]] inline bool sl_append_reading(variable_pool* pool, vp_string_s* string, const char* text,
                                                     int length, int64_t* number) {
  const uint32_t before = string->nul_free ? string->number_read : 0;
  const int held = string->length;
  if (pool->append_text(string, text, length, 1) < 0) return false;
  string->nul_free = 1;
  *number = sl_appended_number(pool->get_string_pointer(string->offset), held, before, string);
  return true;
}
