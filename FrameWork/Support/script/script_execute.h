// The statement executor's records: one call of a script function, the value
// of one evaluated statement, the debugger's record and the run-wide state
// that the executor keeps on its script.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_model.h"
#include "Platform/win_types.h"

class script;
struct sl_bound_program_s;
class variable_local;
class variable_pool;

constexpr int SL_FUNCTION_NAME_SIZE = 64;
constexpr int SL_BLOCK_LEVELS = 32;
constexpr char SL_IMPLIED_ENTRY_NAME[] = "--implied entry--";

// One call of a script function; the caller builds it and owns it.
struct sl_function_s {
  uint32_t depth;             // 0 implied entry, 1 named entry, caller's + 1
  int32_t first_statement;    // the declaration that opens the body
  int32_t calling_statement;
  char name[SL_FUNCTION_NAME_SIZE];
  uint8_t debug_mode[2];
  uint8_t debug_flags;        // 8 stopped here, 2 resumed by a key
  // Set by a caller on register code that stores the call's text at once:
  // a lone text literal the callee's code returns (or a join's builder) is
  // handed back as it is, in literal_returned, instead of a copy in the
  // working pool. (Cleared with the debug bytes: every record is made with
  // it clear.)
  uint8_t literal_wanted;
  // What that return handed back where it lies, a NUL after it (read only
  // when literal_wanted is set, which clears it first), and how far it is
  // read: its length up to its first NUL as the returning code knows it,
  // or -1 when the caller is to measure it (a join's builder).
  const char* literal_returned;
  int32_t literal_read;
  // Set with the wish by a caller that drops the text ("note(full);"): a
  // join the callee's code returns reads its parts, as their checks ask,
  // and builds nothing; the text handed back is empty. (Read only with the
  // wish: whoever makes the wish writes it.)
  uint8_t text_dropped;
  // Set with held_returned when it is a global's text where it lies (a
  // string global's or a global array element's), which no join's builder
  // or working pool holds: only code run later can change or move it, so a
  // join over calls may read it where it lies until then. (Cleared with
  // the wish.)
  uint8_t held_in_place;
  // Or, for literal_returned, a text parameter handed back where its
  // caller's argument lies (its code never took its frame): literal_read
  // bytes with a NUL after them, which the caller copies before anything
  // may move them.
  const char* held_returned;
  sp_call_s call;             // arguments in, result out
};

// The room of a record whose call fills no slot and whose callee reads none
// past the end mark: a user function's call whose arguments go straight
// into the callee's registers (the register machine's lean way). It holds
// the header, the result block and the end mark, not the other 31 slots,
// so each level of such calls keeps 2.7 KB less of the stack; every reader
// of the record (the call stack, error reports, dumps, the result's
// readers) reads those parts alone.
constexpr size_t SL_LEAN_RECORD_SIZE =
    offsetof(sl_function_s, call) + offsetof(sp_call_s, parameter) + sizeof(sp_parameter_s);
// (The room ends inside call, so nothing of the record may lie after it.)
static_assert(offsetof(sl_function_s, call) + sizeof(sp_call_s) == sizeof(sl_function_s),
              "a lean record's room holds the record up to its first slot: call stays the last member");
struct sl_lean_record_s {
  alignas(sl_function_s) unsigned char room[SL_LEAN_RECORD_SIZE];
  sl_function_s* get() { return reinterpret_cast<sl_function_s*>(room); }
};

// How far a text handed back in literal_returned is read (up to its first
// NUL, as its store reads it).
inline int sl_literal_length(const char* text, int32_t read) {
  return read >= 0 ? read : static_cast<int>(std::strlen(text));
}

// The wish above set on a call's record, nothing handed back yet.
inline void sl_want_literal(sl_function_s* call) {
  call->literal_wanted = 1;
  call->text_dropped = 0;
  call->literal_returned = nullptr;
  call->held_returned = nullptr;
  call->held_in_place = 0;
}

// The text a string function's code hands back when it runs straight on
// its caller's record (a held text call's callee), kept apart from that
// record's own wish: read by the code running at depth alone, as the
// record's fields are by the code of the record's own depth.
struct sl_straight_text_s {
  uint32_t depth;
  int32_t literal_read;
  const char* literal_returned;
  const char* held_returned;
  sl_straight_text_s* outer;  // the wish of the straight call this one runs in
  const sl_function_s* record;  // the record the callee runs on, its caller's
  // Whether the callee's call stack entry is counted (its returns pop it):
  // a quiet callee's is counted only when something reads it (a hand-over,
  // a built-in's call), as a quiet callee's record is made only then.
  bool counted;
  // Whether the caller drops the text (sl_function_s::text_dropped).
  bool dropped;
};

// The records of the calls that expressions make, one per level of calls
// under way and reused from call to call, so a call neither allocates its
// record nor clears all of its slots: a record is cleared whole when made,
// and a later call clears the slots the last call at its level filled (and
// its own with their end mark). Nothing past the end mark is ever written,
// so every slot past it stays clear as a fresh record's would.
// A built-in's handler may read any of the 32 slots; a user function's
// entry reads none past the call's end mark (each of its bindings stops at
// the first slot that is not an argument, and looks at the slot after its
// last parameter only when the call filled every one before it). So a
// level of user calls alone holds a record of the slots its calls fill
// (the header, the result block and a few slots: one page, not 3 KB, at
// each level of a recursion), and grows it to all 32 when a call at its
// level needs more.
class sl_call_records {
 public:
  // A record for a call filling count slots, its header and those slots
  // clear; held until the lease ends. whole: its callee may read every
  // slot (a built-in); a user function's call gives false.
  class lease {
   public:
    lease(sl_call_records& records, int count, bool whole = true)
        : records_(records), record_(records.take(count, whole)) {}
    ~lease() { records_.depth_--; }
    lease(const lease&) = delete;
    lease& operator=(const lease&) = delete;
    sl_function_s* get() const { return record_; }

   private:
    sl_call_records& records_;
    sl_function_s* record_;
  };

  // The bytes of a record holding slots slots.
  static constexpr size_t room_bytes(int slots) {
    return offsetof(sl_function_s, call) + offsetof(sp_call_s, parameter) + sizeof(sp_parameter_s) * size_t(slots);
  }
  // The fewest slots a level's record is made with.
  static constexpr int FEWEST_SLOTS = 4;

 private:
  struct room_free {
    void operator()(sl_function_s* record) const { std::free(record); }
  };
  struct held_s {
    std::unique_ptr<sl_function_s, room_free> function;
    int room = 0;    // slots it holds
    int filled = 0;  // slots the last call filled, its end mark included
  };
  sl_function_s* take(int count, bool whole);
  // A level's record made anew with room for slots slots (a few more for a
  // short one). (Kept within its callers: a function of its own would lie
  // apart from the code every run keeps, and cost a page window of its own.)
  [[gnu::always_inline]] static void make(held_s& held, int slots) {
    const int room = slots >= SP_PARAMETER_SLOTS - FEWEST_SLOTS
                         ? SP_PARAMETER_SLOTS
                         : (slots + FEWEST_SLOTS - 1) / FEWEST_SLOTS * FEWEST_SLOTS;
    // Made clear (calloc: a fresh block is not written whole).
    void* made = std::calloc(1, room_bytes(room));
    if (made == nullptr) throw std::bad_alloc();
    held.function.reset(static_cast<sl_function_s*>(made));
    held.room = room;
    held.filled = 0;
  }
  std::vector<held_s> records_;
  size_t depth_ = 0;
};

inline sl_function_s* sl_call_records::take(int count, bool whole) {
  if (depth_ == records_.size()) records_.emplace_back();
  held_s& held = records_[depth_];
  const int slots = count + 1 < SP_PARAMETER_SLOTS ? count + 1 : SP_PARAMETER_SLOTS;
  const int needed = whole ? SP_PARAMETER_SLOTS : slots;
  if (held.room < needed) [[unlikely]]
    make(held, needed);
  depth_++;
  const int dirty = held.filled > slots ? held.filled : slots;
  sl_function_s* const function = held.function.get();
  std::memset(static_cast<void*>(function->call.parameter), 0, sizeof(sp_parameter_s) * size_t(dirty));
  sp_clear_fixed<offsetof(sl_function_s, call)>(function);
  held.filled = slots;
  return function;
}

constexpr uint8_t SL_DEBUG_STOPPED = 8;
constexpr uint8_t SL_DEBUG_RESUMED = 2;

// What the evaluation of one statement (or one part of a for) hands back.
struct sl_statement_value_s {
  uint32_t type;
  int64_t integer;
  uint64_t date;
  double real;
  int32_t string_position;  // in the working pool
  int32_t string_length;    // 0 or less: up to the terminator
  void* handle;
  int32_t truth;
  int32_t truncated;
  int32_t variables_changed;
  uint8_t debug_changed;    // a called function stopped in the debugger
  uint8_t debug_mode[2];    // that callee's bytes
};

// One evaluation request of the executor.
struct sl_evaluate_s {
  int32_t statement;
  int32_t first_rule;       // statement-local
  int32_t end_rule;         // statement-local; 0 up to the zero rule
  uint32_t call_depth;      // for the calls the statement makes
  const char* function_name;
  variable_pool* local_pool;  // null in the implied entry
  uint8_t debug_mode[2];    // handed to the calls
};

// Evaluates one request into value: 0 or an error code.
typedef int (*sl_evaluator_fn)(script* object, const sl_evaluate_s& request, sl_statement_value_s* value);

// The record a debugger stop hands to the debugger's callback.
struct sl_debug_stop_s {
  int32_t kind;           // 0 at the stop, 1 the resume notice
  int32_t want_resume;    // set by the callback
  const char* file_name;
  int32_t line;
  script* object;
  int32_t statement;
  uint32_t depth;
  variable_pool* global_pool;
  variable_pool* local_pool;
};

// The part of the debugger's record that the executor reads.
struct sl_debugger_s {
  int (*stop)(sl_debug_stop_s* record);
  const uint8_t* breakpoints;  // 12-byte entries; the first word is a line
  int32_t breakpoint_count;
  HWND window;
};

// An entry into register code from outside it while it is open: the code
// entered, the call depth it runs at, and the entry it was made inside, if
// any.
struct sl_machine_entry_s {
  const struct sl_register_function_s* code;
  const sl_machine_entry_s* outer;
  uint32_t depth;
};

// Run-wide executor state kept on the script.
struct sl_execute_s {
  sl_evaluator_fn evaluator = nullptr;  // null: the expression evaluator
  sl_debugger_s* debugger = nullptr;
  int (*get_key)(script* object) = nullptr;  // the debugger's key source
  int32_t truncation_warnings = 0;
  int32_t implied_entry = -1;
  int32_t first_function = -1;
  int32_t executable_count = 0;
  int32_t declaration_count = 0;
  int32_t function_count = 0;
  int32_t debug_option = 0;
  sl_trace_ring_s* trace_ring = nullptr;
  // Statements whose evaluation is under way; a user function that reaches
  // one of them again evaluates it on copies of its rules and terms.
  std::vector<int32_t> evaluating;
  // The bound form of the statements (script_bound.h), made as each runs;
  // bound_mode is -1 until the first run decides it, then 0 (the operation
  // lists alone: operation dump, debugging, or the test switch) or 1.
  std::shared_ptr<sl_bound_program_s> bound;
  int32_t bound_mode = -1;
  // Whether this script's own switches (the break key, the debugger, the
  // trace ring and file, the bound mode, an evaluator of its own) keep
  // register code's held calls off, as the executor's last way into
  // register code found them (sl_bound::machine_open): none of them changes
  // while register code runs. Set until that way is first taken.
  bool held_watched = true;
  // Counted by register code at each access the pool's own path takes and
  // at each hand-over to the executor: a straight call of code that keeps
  // arrays after which it stands as before moved and grew none.
  uint64_t array_moves = 0;
  // The call whose frame the register machine runs in, entered at a loop.
  struct sl_call_state_s* machine_state = nullptr;
  // The wish of the string function's code running straight, if any.
  sl_straight_text_s* straight_text = nullptr;
  // How many entries into register code from outside it are open (a
  // call's or a loop's, machine_entry_s): with none, no register code is
  // on the stack.
  uint32_t machine_entries = 0;
  // The innermost open entry, each naming the code it entered and the one
  // it lies inside (sl_machine_entry_s, on the stack).
  const struct sl_machine_entry_s* open_entry = nullptr;
  // The code each run of register code runs, by the run's call depth,
  // written as the run starts. A run lies deeper than every run it is
  // inside but where a call handed over goes on between them (see
  // calls_handed_over), so while an entry at depth d is made with none
  // such open, the runs on the stack are those named at depths up to d
  // (those of depths the executor runs now name runs that have ended): a
  // sweep made then keeps them. Depths are held below
  // sl_eval::MAX_CALL_DEPTH; the depth's low byte keeps the write in the
  // table whatever the depth, in one step.
  static constexpr uint32_t RUNNING_DEPTHS = 256;
  const struct sl_register_function_s* running_codes[RUNNING_DEPTHS] = {};
  // How many calls handed over by register code go on in the executor
  // inside the run that handed them over (sl_bound::hand_registers_over),
  // and how many functions run from outside a call rule while register
  // code is open (script::function: an event function, a hook): the rest
  // of such a call, at its run's depth, or such a function, at the depth
  // its caller gave, may enter code at that depth or above it again, so
  // that the depths name no longer every run on the stack. While one is
  // open, a sweep waits for an entry made while no other is open.
  uint32_t calls_handed_over = 0;
  sl_call_records call_records;
};

// Holds sl_execute_s::calls_handed_over raised while it lives, when asked
// to (a script error thrown through it lowers it as a return does).
class sl_handed_over_s {
 public:
  sl_handed_over_s(sl_execute_s& execute, bool raise) : raised(raise ? &execute : nullptr) {
    if (raised != nullptr) ++raised->calls_handed_over;
  }
  ~sl_handed_over_s() {
    if (raised != nullptr) --raised->calls_handed_over;
  }
  sl_handed_over_s(const sl_handed_over_s&) = delete;
  sl_handed_over_s& operator=(const sl_handed_over_s&) = delete;

 private:
  sl_execute_s* raised;
};

// The state of one running call, held on the executor's stack.
struct sl_call_state_s {
  sl_function_s* call;
  sl_brace_s blocks[SL_BLOCK_LEVELS];  // spare[0] holds the closing statement
  int statement;
  int previous;
  int level;
  bool block_opened;
  bool elseif_allowed;
  int return_type;          // native type code; 0 unknown, 20 void
  int function_entry;       // the function's global entry, or negative
  variable_local* frame;
  uint64_t last_notify;
  int block_mark;
  int pool_mark;            // the working pool's length before the statement           // the level recorded for mode '{'
  uint8_t call_debug[2];    // handed to calls of this statement
  sl_statement_value_s value;
  // The for statements of this call whose initialiser has run. Kept per call,
  // not on the statement, so a recursive call through the same loop starts
  // its own loop and leaves the caller's running.
  int for_started[SL_BLOCK_LEVELS];
  int for_count;
};

// A call's state as the executor starts it: everything clear but the block
// entries above level 1 and the for marks past for_count, which are written
// before they are read (clearing them all is a large part of a short call).
void sl_call_state_start(sl_call_state_s* state, sl_function_s* call);

// The for-loop marks of one call.
// Kept inline: the executor asks it on every turn of a for loop.
inline bool sl_for_started(const sl_call_state_s& state, int statement) {
  for (int i = 0; i < state.for_count; ++i)
    if (state.for_started[i] == statement) return true;
  return false;
}
void sl_for_mark(sl_call_state_s& state, int statement);
void sl_for_clear(sl_call_state_s& state, int statement);

// Leaves the call without a result.
void sl_result_clear(sl_function_s* call);

// Script error codes of the executor (message id + 3000 in the low bits).
namespace sl_execute {
constexpr int EXIT_REQUESTED = static_cast<int>(0x80000FA0u);        // 4000
constexpr int EXIT_REQUESTED_LOGGED = static_cast<int>(0x80800FA0u);
constexpr int USER_BREAK = static_cast<int>(0x80000FA1u);            // 4001
constexpr int NO_CLOSING_BRACE = static_cast<int>(0x80000FCCu);
constexpr int BREAK_NO_PARENT = static_cast<int>(0x800010A5u);       // 4261
constexpr int CONTINUE_NO_PARENT = static_cast<int>(0x800010A6u);    // 4262
constexpr int SWITCH_NEEDS_BLOCK = static_cast<int>(0x800010AAu);    // 4266
constexpr int CASE_OUTSIDE_SWITCH = static_cast<int>(0x800010ABu);   // 4267
constexpr int ELSE_WITHOUT_IF = static_cast<int>(0x800010ACu);       // 4268
constexpr int SWITCH_NEEDS_CASE = static_cast<int>(0x800010AEu);     // 4270
constexpr int SWITCH_TWO_DEFAULTS = static_cast<int>(0x800010AFu);   // 4271
constexpr int SWITCH_TYPE = static_cast<int>(0x80001055u);           // 4181
constexpr int MUST_BE_INTEGER = static_cast<int>(0x8000104Bu);       // 4171
constexpr int MUST_BE_STRING = static_cast<int>(0x8000104Eu);        // 4174
constexpr int TRUNCATED = static_cast<int>(0x8000105Fu);             // 4191
constexpr int TRUNCATED_LIMIT = static_cast<int>(0x80001060u);       // 4192
constexpr int TOO_FEW_PARAMETERS = static_cast<int>(0x800010BCu);    // 4284
constexpr int TOO_MANY_PARAMETERS = static_cast<int>(0x800010BDu);   // 4285
constexpr int RETURN_INTEGER = static_cast<int>(0x800010C3u);        // 4291
constexpr int RETURN_FLOAT = static_cast<int>(0x800010C4u);          // 4292
constexpr int RETURN_STRING = static_cast<int>(0x800010C5u);         // 4293
constexpr int RETURN_HANDLE = static_cast<int>(0x800010C6u);         // 4294
constexpr int RETURN_CLUSTER = static_cast<int>(0x800010C7u);        // 4295
constexpr int RETURN_FROM_VOID = static_cast<int>(0x800010CAu);      // 4298
constexpr int RETURN_MISSING = static_cast<int>(0x800010CBu);        // 4299
constexpr int GLOBALS_NEVER_RUN = static_cast<int>(0x800010A8u);     // 4264
constexpr int NOTHING_TO_RUN = static_cast<int>(0x800010A9u);        // 4265
constexpr int NO_ENTRY = static_cast<int>(0x848010A7u);              // 4263
constexpr int ENTRY_NOT_FOUND = static_cast<int>(0x840010B1u);       // 4273
constexpr int NOT_A_FUNCTION = static_cast<int>(0x8400101Du);        // 4125
constexpr int WORKING_POOL_MEMORY = static_cast<int>(0x800016A9u);   // 5801
constexpr int NOT_SUPPORTED = static_cast<int>(0x8000170Eu);         // 5902
constexpr int SWITCH_INTERNAL = static_cast<int>(0x80001710u);       // 5904
constexpr int TRUNCATION_LIMIT = 100;
constexpr int SWITCH_TEXT_LIMIT = 256;
}  // namespace sl_execute
