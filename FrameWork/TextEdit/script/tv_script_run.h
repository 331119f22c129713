// Running and debugging the script of a text view: the run record handed
// to the engine with its breakpoint map, the library's run state (the view
// whose script runs, the paused line), the debugger keys of the run
// commands and the execution trace dump.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/script_run.h"
#include "FrameWork/Support/script/script_crunch.h"
#include "FrameWork/Support/script/script_execute.h"
#include "FrameWork/TextEdit/script/debug_lines.h"
#include "Platform/win/win_defs.h"

class mapped_data;
class mem_object;
class script;

// The run commands.
constexpr int SCRIPT_BREAK_TOGGLE = 13802;
constexpr int SCRIPT_RUN = 13851;
constexpr int SCRIPT_RUN_DEBUG = 13852;
constexpr int SCRIPT_RUN_FILE = 13853;
constexpr int SCRIPT_RUN_OPTIONS = 13854;
constexpr int SCRIPT_RUN_PAUSE = 13855;
constexpr int SCRIPT_RUN_STEP = 13856;
constexpr int SCRIPT_RUN_STEP_INTO = 13857;
constexpr int SCRIPT_RUN_STEP_OUT_BLOCK = 13858;
constexpr int SCRIPT_RUN_STEP_OUT_FUNCTION = 13859;
constexpr int SCRIPT_RUN_STOP = 13860;
constexpr int SCRIPT_VIEW_DEBUG = 13879;

// Posted to the running view's window: wParam 0, the key in lParam.
constexpr UINT WM_SCRIPT_DEBUG_KEY = 2384;
// The debugger's keys.
constexpr int TV_KEY_BREAK = 3, TV_KEY_F5 = 116, TV_KEY_F8 = 119, TV_KEY_F10 = 121, TV_KEY_F11 = 122,
              TV_KEY_F12 = 123;

// The file type of a Cadrel script source.
constexpr uint32_t TV_SCRIPT_FILE_TYPE = 26640;

// Line user flags of a script document.
constexpr uint16_t TV_LINE_PAUSED = 0x10;
constexpr uint16_t TV_LINE_BREAKPOINT = 0x20;

// At most this many debugged scripts at a time in the application.
constexpr int TV_DEBUG_SESSION_LIMIT = 15;
// A run command that finds no run, or a run refused.
constexpr int TV_SCRIPT_NOT_RUNNING = result_code(0x82100000u);

struct tv_breakpoint_s {
  int32_t first_line;
  int32_t spare;
  int32_t last_line;
};
static_assert(sizeof(tv_breakpoint_s) == 12, "a breakpoint entry is 12 bytes");

// One run of a view's script: the request, the debugger record the
// request points at, and the breakpoint map the debugger reads.
struct tv_script_run_s {
  tv_script_run_s();
  ~tv_script_run_s();
  tv_script_run_s(const tv_script_run_s&) = delete;
  tv_script_run_s& operator=(const tv_script_run_s&) = delete;

  sl_run_s request{};
  sl_debugger_s debugger{};
  mem_object* breakpoint_memory = nullptr;  // "bpm", "script_run"
  int32_t breakpoint_count = 0;
};

// Every line of the document carrying the breakpoint flag, one entry each,
// into the run's breakpoint memory (emptied first); the count goes into the
// run and its debugger record. ERROR_CONTEXT without breakpoint memory.
int tv_build_breakpoint_map(mapped_data* document, tv_script_run_s* run);
// Toggles the breakpoint flag of a line: 0 or the document's error.
int tv_toggle_line_breakpoint(mapped_data* document, int line);

// The key a run command posts while a script runs (0 for SCRIPT_RUN and
// the commands that are not run commands).
int tv_debug_key_of(int id);
// The key a debugged run starts with (0: none, the run goes on to the
// first breakpoint).
int tv_debug_start_key_of(int id);

// The library's run state, one for all text views.
struct tv_script_state_s {
  HWND script_run_window = nullptr;  // the view whose script runs
  int32_t debug_paused_line = -1;
  sl_options_s debug_options{};      // read once, on the first run
  int32_t start_key = 0;             // the key a debugged run resumes with first
  debug_pause_s pause;               // the last pause, the view's debug_session
  debug_script_state_s paused_script;
  HWND debug_window = nullptr;       // the debug information window, when open
  HWND paused_window = nullptr;      // the view whose document has the marker
  tv_script_run_s* run = nullptr;    // the run under way
};
tv_script_state_s& tv_script_state();

// The debugged scripts of the application, in the low four bits of the
// application record's isd_mode.
int tv_debug_session_count();
void tv_debug_session_add(int delta);

// SCRIPT_RUN_PAUSE and SCRIPT_RUN_STOP: TV_SCRIPT_NOT_RUNNING with no run;
// else 0, the stop posting the break key to the running view.
int tv_script_run_stop(int id);

// The key source of a paused debugged run: the thread's messages are
// dispatched (menu commands still reach every view) until a debugger key
// arrives, posted as WM_SCRIPT_DEBUG_KEY with wParam 0 or pressed (F5, F8
// to F12, Ctrl+Break); a WM_QUIT is posted again and stops the run (3).
int tv_debug_get_key(script* object);

class text_view;
class log;

// Where a run's logs go: the information pane's tabs, unless a test puts
// its own display here (null restores the pane).
struct tv_script_log_display_s {
  int (*close_tab)(const char* name);
  int (*show_log)(class log* source, const char* tab_name, const char* file_name, HWND owner);
};
void tv_set_script_log_display(const tv_script_log_display_s* display);
// The look of a run's tab in the pane: its icon (drawn into the library's
// resources on first use) and its font (null: the pane's own).
struct tv_script_tab_style_s {
  const char* tab_name;
  const char* icon_name;
  const char* font_face;
};
const tv_script_tab_style_s* tv_script_tab_style(const char* tab_name);
HICON tv_script_tab_icon(const char* icon_name);
// The pane's own display.
int tv_script_pane_close_tab(const char* name);
int tv_script_pane_show_log(class log* source, const char* tab_name, const char* file_name, HWND owner);

// The run commands of a script source (SCRIPT_RUN and the five debugger
// ids): a plain or debugged run of the view's document, or, while a script
// runs, the command's key posted to it. 0 in any other document.
int tv_script_run(text_view* view, int id);
// SCRIPT_RUN_FILE: a script chosen in a file dialog ("Run Script File...")
// run on its own, its logs shown without a file name; the dialog's result
// when nothing was chosen, else 0 whatever the script's result.
int tv_script_run_file(text_view* view);
// The same for the file at path, without the dialog.
int tv_script_run_path(text_view* view, const char* path);
// SCRIPT_RUN_OPTIONS: the debug options loaded when they are not, then
// the engine's options dialog on them; 0.
int tv_script_run_options(text_view* view);
// SCRIPT_BREAK_TOGGLE: the caret line's breakpoint; refused with a
// selection.
int tv_script_break_toggle(text_view* view);
// Message 2800, the debugger's breakpoint request (F9 while paused): the
// caret line's breakpoint toggled and the running script's breakpoint map
// rebuilt. ERROR_CONTEXT when no run has breakpoint memory.
constexpr UINT WM_SCRIPT_BREAKPOINT_REQUEST = 2800;
int tv_script_breakpoint_request(text_view* view);
// The debugger's callback: the paused-line marker, the caret, the debug
// information window and the status bar follow a pause and a resume.
int tv_script_debug_stop(sl_debug_stop_s* record);

// The execution trace dump: the heading line, then the ring from the entry
// after the last written one round to it again, unused entries skipped.
// source gives an entry's line and its source text (false: unknown).
typedef std::function<bool(int statement, int* line, std::string* text)> tv_trace_source;
std::vector<std::string> tv_trace_dump(const char* file_name, const sl_trace_ring_s& ring, int position,
                                       const tv_trace_source& source);
