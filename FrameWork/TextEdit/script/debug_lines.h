// The script debug information window's text: the lines a paused script
// shows (the call stack, the last error, each variable and its value) put
// into the window's status array, and the type names of the value views.
#pragma once
#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "Platform/win/win_defs.h"

class script;
class status_array;
class variable_pool;

// What the debugger hands over when a script pauses; the view keeps the
// last one.
struct debug_pause_s {
  HWND window = nullptr;          // the paused document's window
  script* object = nullptr;
  int32_t depth = 0;              // call depth, 0 at the top level
  variable_pool* globals = nullptr;
  variable_pool* locals = nullptr;  // null at the top level
};

// The call stack and the last error of the paused script, read from it
// (or made by hand in a test).
struct debug_script_state_s {
  std::vector<std::string> functions;  // outermost first
  int32_t error_code = 0;
  std::string error_message;
};
debug_script_state_s debug_read_script_state(script* object);

// Wide text of a known length as UTF-8: surrogate pairs as one form, a
// lone surrogate as U+FFFD (the debug window's and value views' values).
std::string debug_utf8_text(const char16_t* text, int length);

// The value views' name and size in bits of a type code ("-error-", 0 for
// codes the engine does not have).
const char* debug_type_name(int type);
int debug_type_bits(int type);

// The value text of a variable's line; false when the variable shows no
// line (unused or hidden, or no such entry).
bool debug_variable_text(variable_pool* pool, int index, std::string* text);

// Puts the window's lines for the pause into the array (reset first).
// The variable lines carry the pool (pointer 0) and the index (signed 0).
int debug_fill_array(status_array* array, const debug_pause_s& pause, const debug_script_state_s& state);

// The string value view's display modes (one for the process).
constexpr int DEBUG_STRING_NATIVE = 1001;
constexpr int DEBUG_STRING_ADJUSTED = 1002;  // the default
constexpr int DEBUG_STRING_HEX = 1003;
constexpr size_t DEBUG_STRING_SHOWN = 65520;  // characters shown whole

// A string as the value view shows it in a mode: as it is; with a line feed
// after each carriage return of a text that has returns but no line feed;
// or the hex dump of its first 800 bytes.
std::string debug_string_display(const std::string& text, int mode);
// The value view's note for a string of that many characters ("" for one
// shown whole).
const char* debug_string_note(size_t characters);

// The array value view's progress while it loads rows: the text for a row
// ("Row %d of %d" every 512 rows, "" between), and whether a report is due
// (every 256 rows).
bool debug_rows_report_due(int row);
std::string debug_rows_progress_text(int row, int rows);
// The row the table ends with when its load was cancelled with code
// ("**STOPPED**" for a cancel code or 2, else "").
const char* debug_rows_stopped_text(int code);
