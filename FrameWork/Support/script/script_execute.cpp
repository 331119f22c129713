// The statement executor: one call of a script function through the
// statement loop to its end. Its entry (call stack, local frame, arguments,
// local declarations) is in script_call_enter.cpp, the keyword statements in
// script_execute_flow.cpp.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_engine_stats.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/clock.h"
#include "Platform/key_state.h"
#include "Platform/message_bus.h"

namespace {

constexpr int VK_CANCEL_KEY = 3;
constexpr UINT MESSAGE_FRAME_ALIVE = 0xA0A;
constexpr uint64_t NOTIFY_INTERVAL_MS = 500;

uint32_t kind_of(uint32_t word) { return word & SEP_KIND_MASK; }

}  // namespace

// ---- Entering ----

void sl_call_state_start(sl_call_state_s* state, sl_function_s* call) {
  static_assert(std::is_trivially_copyable_v<sl_call_state_s>);
  std::memset(static_cast<void*>(state->blocks), 0, 2 * sizeof(sl_brace_s));
  auto* after_blocks = reinterpret_cast<unsigned char*>(&state->statement);
  std::memset(after_blocks, 0, offsetof(sl_call_state_s, for_started) - offsetof(sl_call_state_s, statement));
  state->for_count = 0;
  state->call = call;
}

int script::function(sl_function_s* call, int entry) {
  if (call == nullptr) return ERROR_PARAMETER;
  call->name[SL_FUNCTION_NAME_SIZE - 1] = 0;
  // A call rule names the entry it found; other callers give the name.
  // Such a caller (an event function's, a hook's) runs the function at a
  // depth of its own, which may lie above register code still running on
  // the stack: while it runs, a sweep made inside an open entry could no
  // longer find every run by its depth, so to a sweep it is a call handed
  // over.
  const sl_handed_over_s outside(execute, entry < 0 && execute.machine_entries != 0);
  if (entry < 0) entry = globals->find(call->name);
  int result = 0;
  sl_call_state_s state;
  sl_call_state_start(&state, call);
  variable_local frame;  // released on every way out
  // Most calls after a function's first take the short way in.
  if (execute_enter_imaged(state, frame, entry, &result) == nullptr) result = execute_enter(state, frame, entry);
  if (result < 0) return result;
  sl_bound::count_call(*this, state);
  return execute_loop(state);
}

// ---- The statement loop ----

int script::execute_loop(sl_call_state_s& state) {
  // Every statement of a call (top-level code's too) is run here; with the
  // register machine on, its while and for loops are entered on the machine
  // at their tests.
  const bool machine = sl_bound::register_machine();
  while (state.statement < program.epm.count()) {
    bool finished = false;
    if (machine) {
      // (Only a test that opens its block can be a loop's.)
      const uint32_t word = program.epm.at(state.statement)->word;
      if (kind_of(word) == SEP_CONDITION && (word & SEP_OPEN_BLOCK)) {
        const int entered = state.statement;
        int result = sl_bound::enter_machine_loop(*this, state);
        if (result < 0) return result;
        if (state.statement >= program.epm.count()) break;
        // (A loop's code that stopped elsewhere, at the next loop say, has
        // the statement it stopped at tried on the machine too; stopped at
        // the loop itself, the executor runs it.)
        if (result > 0 && state.statement != entered) continue;
      }
    }
    int result = execute_statement(state, &finished);
    if (result < 0 || finished) return result;
  }
  return execute_end(state);
}

void script::execute_trace_statement(sl_call_state_s& state, const char* marker) {
  if (trace_file == INVALID_HANDLE_VALUE) return;
  const sl_statement_s* entry = program.epm.at(state.statement);
  if (entry == nullptr) return;
  char text[256];
  get_source_line(state.statement, text, sizeof text);
  uint64_t now = platform::tick_count_ms();
  trace_message("    %08X %6d  | %2d %5d  [%2d]  :: %s %s", static_cast<uint32_t>(now),
                static_cast<int>(now - tick_run_start), entry->file, entry->line + 1,
                static_cast<int>(state.call->depth), marker, text);
}

// Steps 2 and 3: the break key, the frame window's notice and the trace ring.
int script::execute_poll(sl_call_state_s& state) {
  if (run_flags & RF_ALLOW_BREAK) {
    if (platform::key_is_down(VK_CANCEL_KEY)) {
      log_error(state.statement, sl_execute::USER_BREAK);
      return sl_execute::USER_BREAK | ERROR_REPORTED;
    }
    uint64_t now = platform::tick_count_ms();
    if (now - state.last_notify > NOTIFY_INTERVAL_MS) {
      dll_control_s* app = support::app();
      if (app != nullptr && app->hwFrame != nullptr) platform::send_message(app->hwFrame, MESSAGE_FRAME_ALIVE, 0, 0);
      state.last_notify = now;
    }
  }
  sl_trace_ring_s* ring = execute.trace_ring;
  if (ring != nullptr && ring->key != nullptr && ring->entries != nullptr && ring->count > 0) {
    if (trace_ring_position < 0 || trace_ring_position >= ring->count) trace_ring_position = 0;
    ring->entries[trace_ring_position] = {state.statement, static_cast<uint16_t>(state.call->depth), 1};
    if (++trace_ring_position >= ring->count) trace_ring_position = 0;
  }
  return 0;
}

int script::execute_statement(sl_call_state_s& state, bool* finished) {
  const sl_statement_s* entry = program.epm.at(state.statement);
  uint32_t word = entry->word;
  // 1.
  if (kind_of(word) == 0 || (word & SEP_SKIP_MASK)) {
    ++state.statement;
    return 0;
  }
  if (kind_of(word) == SEP_DECLARATION) {
    if (state.call->depth == 0 && (word & SEP_SUBKIND_MASK) == (SEP_DECLARATION_FUNCTION & SEP_SUBKIND_MASK)) {
      *finished = true;
      return execute_end(state);
    }
    ++state.statement;
    return 0;
  }
  if (sl_engine_stats::on()) [[unlikely]]
    sl_engine_stats::count_executor(*this, state.statement);
  // 2 to 5. The break key, the trace ring, the trace file and the debugger
  // are all off in most runs: one test passes them by.
  if ((run_flags & (RF_ALLOW_BREAK | RF_DEBUGGING)) != 0 || execute.trace_ring != nullptr ||
      trace_file != INVALID_HANDLE_VALUE) {
    int result = execute_poll(state);
    if (result < 0) return result;
    execute_trace_statement(state, state.statement < state.previous ? "^" : " ");
    state.previous = state.statement;
    result = execute_debug_stop(state);
    if (result < 0) return result;
  } else {
    state.previous = state.statement;
  }
  // 6.
  uint8_t mode = state.call->debug_mode[1];
  uint8_t handed = mode == 'z' ? 'z' : mode != 0 ? 't' : 0;
  state.call_debug[0] = state.call_debug[1] = handed;
  // 7.
  if (word & SEP_CLOSE_BLOCK) return execute_close_brace(state, finished);
  // 8.
  return execute_run_statement(state, word, finished);
}

// Step 8 of the loop: open the block, evaluate, tidy the pool, then act on
// the keyword.
int script::execute_run_statement(sl_call_state_s& state, uint32_t word, bool* finished) {
  int statement = state.statement;
  const sl_statement_s* entry = program.epm.at(statement);
  const sl_statement_plan_s* plan = sl_bound::plan_of(*this, statement);
  uint32_t keyword = plan != nullptr ? plan->keyword : 0;
  state.block_opened = false;
  if (word & SEP_OPEN_BLOCK) {
    if (state.level + 1 >= SL_BLOCK_LEVELS) return ERROR_OVERFLOW;
    ++state.level;
    const int closing = plan != nullptr ? plan->closing : -1;
    state.blocks[state.level] = sl_brace_s{0, 0, statement, {static_cast<uint32_t>(closing), 0}};
    state.block_opened = true;
  }
  std::memset(&state.value, 0, sizeof state.value);
  int before = working->get_pool_size();
  int result = 0;
  if (keyword == SL_KEYWORD_FOR) {
    if (!sl_for_started(state, statement)) {
      result = execute_evaluate_part(state, 0);
      sl_for_mark(state, statement);
      if (result >= 0) {
        working->set_last_position_and_truncate(before);
        std::memset(&state.value, 0, sizeof state.value);
      }
    }
    if (result >= 0) result = execute_evaluate_part(state, 1);
  } else if (entry->first_rule >= 0) {
    result = execute_evaluate(state, statement, 0, 0);
  }
  if (result < 0) return execute_fail(state, statement, result);
  // A returned value and a switch value stay until they are taken.
  state.pool_mark = before;
  bool keep = keyword == SL_KEYWORD_RETURN || keyword == SL_KEYWORD_SWITCH;
  execute_after_evaluation(state, keep ? -1 : before);
  if (kind_of(word) == SEP_CONDITION && keyword != 0) return execute_keyword(state, keyword, finished);
  ++state.statement;
  return 0;
}

void sl_cut_working_pool(xStringPool* working, bool variables_changed, variable_local* frame, int before) {
  if (before < 0 || before > working->get_pool_size()) return;
  if (variables_changed) {
    char* base = working->get_string_pointer(0);
    int end = working->get_pool_size();
    if (base != nullptr && end > before) std::memset(base + before, 0, static_cast<size_t>(end - before));
    if (frame != nullptr) frame->clear_flag = 1;
  }
  working->set_last_position_and_truncate(before);
}

void sl_take_debug_change(const sl_statement_value_s& value, sl_function_s* call) {
  if (!value.debug_changed || !call->debug_mode[0]) return;
  uint8_t a = value.debug_mode[0], b = value.debug_mode[1];
  if (b == 'w' || b == '{') a = b = 'y';
  call->debug_mode[0] = a;
  call->debug_mode[1] = b;
}

// Steps 8.4 to 8.6.
void script::execute_after_evaluation(sl_call_state_s& state, int before) {
  sl_cut_working_pool(working.get(), state.value.variables_changed != 0, state.frame, before);
  sl_take_debug_change(state.value, state.call);
  if (state.value.truncated) execute_warn_truncated(state.statement);
}

void script::execute_warn_truncated(int statement) {
  if (execute.truncation_warnings >= sl_execute::TRUNCATION_LIMIT) return;
  log_error(statement, sl_execute::TRUNCATED);
  if (++execute.truncation_warnings == sl_execute::TRUNCATION_LIMIT) log_error(statement, sl_execute::TRUNCATED_LIMIT);
}

// An error surfacing at statement: logged once, unless severe.
int script::execute_fail(sl_call_state_s&, int statement, int code) {
  if (code >= 0 || IsSevere(code) || (code & ERROR_REPORTED)) return code;
  log_error(statement, code);
  return code | ERROR_REPORTED;
}

// The keyword of a statement's term 1, or 0.
uint32_t script::execute_keyword_of(int statement) {
  const sl_statement_plan_s* plan = sl_bound::plan_of(*this, statement);
  return plan != nullptr ? plan->keyword : 0;
}

// The top end term of a statement: "{" names its "}", "}" its opener.
sl_term_s* script::execute_top_end(int statement) {
  const sl_statement_s* entry = program.epm.at(statement);
  if (entry == nullptr || entry->first_term < 0) return nullptr;
  const sl_term_s* control = program.esm.at(entry->first_term);
  if (control == nullptr) return nullptr;
  int end_of_top = control->kind_bytes[SL_CONTROL_END_OF_TOP];
  return end_of_top > 0 ? program.esm.at(entry->first_term + end_of_top - 1) : nullptr;
}

int script::execute_closing_of(int statement) {
  const sl_statement_plan_s* plan = sl_bound::plan_of(*this, statement);
  return plan != nullptr ? plan->closing : -1;
}

// ---- Ending ----

int script::execute_end(sl_call_state_s& state) {
  sl_result_clear(state.call);
  int result = stack_pop();
  if (result < 0) return result;
  trace_message("  default end brace return path");
  if (state.return_type != 0 && state.return_type != VP_TYPE_VOID) {
    int at = state.statement < program.epm.count() ? state.statement : program.epm.count() - 1;
    log_error(at, sl_execute::RETURN_MISSING);
  }
  return 0;
}

void sl_result_clear(sl_function_s* call) {
  call->call.result.result_type_fixed = 0;
  call->call.result.result_type = 0;
}

// ---- Outside callers ----

int script::run_function(sl_function_s* call, const char* caller) {
  trace_message("Caller Engine Entry: %s", caller ? caller : "");
  int result = function(call);
  if (result >= 0) {
    trace_message("  Caller Engine Exit: OK (0x%08X)", static_cast<uint32_t>(result));
  } else {
    trace_message("  Caller Engine Exit: ERROR 0x%08X", static_cast<uint32_t>(result));
    int number = result & 0xFFFF;
    char text[ERROR_TEXT_SIZE];
    if (number > 1000 && get_script_error_message_text(number - 3000, text) == 0)
      trace_message("       Error Message: %s", text[0] && text[1] == '|' ? text + 2 : text);
  }
  return result;
}
