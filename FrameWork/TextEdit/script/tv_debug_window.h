// The script debug information window: one "status_window" view named
// "Debug" in the application's tool pane, opened and closed by
// SCRIPT_VIEW_DEBUG, filled when a debugged script pauses; and the variable
// value views its lines open.
#pragma once
#include <cstdint>

#include "FrameWork/TextEdit/script/debug_lines.h"
#include "Platform/win/win_defs.h"

class text_view;
class variable_pool;
struct sw_click_s;

constexpr const char* TV_DEBUG_TAB_NAME = "Debug";
constexpr const char* TV_DEBUG_WINDOW_CLASS = "status_window";

// The open window, or null (a handle that is no longer a window is
// forgotten on the way).
HWND tv_debug_window();
// Opens the window in the tool pane, or shows it and its tab when it is
// open: 0; ERROR_OVERFLOW with the pane full; ERROR_CONDITION when the pane
// gives no view count or no window; the pane's own errors.
int tv_debug_window_open();
// Destroys the window and waits (a bounded while) until it has reported
// its end; 0.
int tv_debug_window_close();
// Shows the pause in the window, bound to the paused document's window:
// 0, or ERROR_EOD when the window or its status array is missing.
int tv_debug_window_fill(const debug_pause_s& pause, const debug_script_state_s& state);

// SCRIPT_VIEW_DEBUG: closes the window with Shift held or when it is open;
// else opens it and fills it with the view's pause when this view is the
// one whose script runs. 0, or the opening's error.
int tv_script_view_debug(text_view* view);

// Message 3585 from a line of the window: the record must be the window's
// 88-byte click record with a variable's index and a live pool; then the
// value view of the variable's class runs modally. Anything else is ignored.
// Answers the dialog's result, or 0 when nothing opened.
int tv_script_view_value(const sw_click_s* record);
// The value view of one variable (the template by class; other classes open
// nothing and answer 0).
int tv_view_variable_value(variable_pool* pool, int index);
// The templates' names by variable class (null: none).
const char* tv_value_view_template(uint32_t variable_class);
