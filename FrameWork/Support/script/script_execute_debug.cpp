// Debugger stops of the executor: which statements stop, the stop record
// handed to the debugger's callback and the keys that resume the run. A
// console program has no message queue: the keys come from the key source
// the debugger sets, and without one a stop resumes as F5 would.
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_frames.h"
#include "Platform/message_bus.h"

namespace {

constexpr int KEY_BREAK = 3;
constexpr int KEY_F5 = 116;
constexpr int KEY_F8 = 119;
constexpr int KEY_F9 = 120;
constexpr int KEY_F10 = 121;
constexpr int KEY_F11 = 122;
constexpr int KEY_F12 = 123;
constexpr UINT MESSAGE_FRAME_STOPPED = 0x922;
constexpr UINT MESSAGE_BREAKPOINT_REQUEST = 0xAF0;
// at_breakpoint steps through the table by this size and reads the leading four bytes of each
// entry.
constexpr int BREAKPOINT_ENTRY_SIZE = 12;

// The record sent with a breakpoint request.
struct breakpoint_request_s {
  // On a 64-bit build the fields take 28 bytes and pad to 32, the size that execute_debug_stop
  // writes here, so a field added to the record must change that number too.
  uint32_t size;
  uint32_t kind;
  sl_debugger_s* debugger;
  int32_t line;
  int32_t file;
  uint32_t zero;
};

bool at_breakpoint(const sl_debugger_s* debugger, int line) {
  if (debugger->breakpoints == nullptr) return false;
  for (int n = 0; n < debugger->breakpoint_count; ++n) {
    int32_t word;
    // Copied out rather than read through a cast, since a byte pointer promises no alignment for
    // an int32_t.
    std::memcpy(&word, debugger->breakpoints + size_t(n) * BREAKPOINT_ENTRY_SIZE, sizeof word);
    if (word == line) return true;
  }
  return false;
}

}  // namespace

int script::run_debug_get_key() {
  if (execute.get_key != nullptr) return execute.get_key(this);
  return KEY_F5;
}

// Whether the statement stops under the call's mode.
bool script::execute_debug_stops_here(sl_call_state_s& state) {
  const sl_function_s* call = state.call;
  switch (call->debug_mode[1]) {
    case 't': {
      const sl_statement_s* entry = program.epm.at(state.statement);
      return entry != nullptr && at_breakpoint(execute.debugger, entry->line);
    }
    case 'y':
    case 'z':
      return true;
    case 'w':
      return false;
    case '{':
      // F12 stores the level it was pressed at. Pressed at level 3, it lets statements at levels 3
      // and 4 run on, and the first one at level 2 stops.
      return state.level < state.block_mark;
    default:
      // No key has set a mode for this call yet, so the first byte decides: nonzero stops at the
      // statement.
      return call->debug_mode[0] != 0;
  }
}

// Returns 0 to let the statement run, whether or not it stopped, and a negative or severe code to
// end the run. The callback sees the stop first; then keys are read until one of them sets a mode.
int script::execute_debug_stop(sl_call_state_s& state) {
  sl_debugger_s* debugger = execute.debugger;
  if (!(run_flags & RF_DEBUGGING) || debugger == nullptr || debugger->stop == nullptr) return 0;
  if (!execute_debug_stops_here(state)) return 0;
  sl_function_s* call = state.call;
  const sl_statement_s* entry = program.epm.at(state.statement);
  // Assigned, not or-ed, so the resumed bit of an earlier stop in this call is cleared.
  call->debug_flags = SL_DEBUG_STOPPED;
  sl_debug_stop_s record{};
  const sl_file_s* file = program.efm.at(entry->file);
  record.file_name = file ? file->path : "";
  record.line = entry->line;
  record.object = this;
  record.statement = state.statement;
  record.depth = call->depth;
  record.global_pool = globals.get();
  record.local_pool = state.frame ? state.frame->pool : nullptr;
  int result = debugger->stop(&record);
  if (IsSevere(result)) return result;
  // Zero means no decision yet. F9 and unknown keys leave it zero, so the loop notifies the frame
  // again and asks for another key.
  call->debug_mode[1] = 0;
  while (call->debug_mode[1] == 0) {
    dll_control_s* app = support::app();
    if (app != nullptr && app->hwFrame != nullptr) platform::send_message(app->hwFrame, MESSAGE_FRAME_STOPPED, 0, 0);
    int key = run_debug_get_key();
    if (key < 0) return key;
    switch (key) {
      case KEY_BREAK:
        log_error(state.statement, sl_execute::USER_BREAK);
        // The error is logged just above, and the added bit tells the callers so.
        return sl_execute::USER_BREAK | ERROR_REPORTED;
      case KEY_F5:
        call->debug_mode[1] = 't';
        break;
      case KEY_F8:
        call->debug_mode[1] = 'w';
        break;
      case KEY_F9: {
        breakpoint_request_s request{32, 1, debugger, entry->line, entry->file, 0};
        if (debugger->window != nullptr)
          platform::send_message(debugger->window, MESSAGE_BREAKPOINT_REQUEST, 1,
                                 reinterpret_cast<LPARAM>(&request));
        break;
      }
      case KEY_F10:
        // F10 writes both bytes, while F11 leaves the first as it was; either way this call stops
        // at its next statement.
        call->debug_mode[0] = call->debug_mode[1] = 'y';
        break;
      case KEY_F11:
        call->debug_mode[1] = 'z';
        break;
      case KEY_F12:
        state.block_mark = state.level;
        call->debug_mode[1] = '{';
        break;
      default:
        break;
    }
  }
  call->debug_flags |= SL_DEBUG_RESUMED;
  // The callback asks for this notice during the first stop. It gets the same record with kind 1,
  // and a severe answer still ends the run although a key has resumed it.
  if (record.want_resume) {
    record.kind = 1;
    result = debugger->stop(&record);
    if (IsSevere(result)) return result;
  }
  return 0;
}
