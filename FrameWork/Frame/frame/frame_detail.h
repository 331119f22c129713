// What the frame's own files share: the record and description, result
// helpers, the process-wide state of the window procedure.
#pragma once
#include <cstddef>
#include <cstdint>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/window.h"

class ribbonmanager;
class toolbarmanager;

namespace frame_detail {

inline dll_control_s* app() { return frame_module::app(); }
inline frame_window_s* description() { return static_cast<frame_window_s*>(app()->frame); }
inline int mode_of(const frame_window_s* frame) { return static_cast<int>(frame->flags & FW_MODE_MASK); }
inline bool is_mdi(const frame_window_s* frame) { return mode_of(frame) == 1 || mode_of(frame) == 2; }
inline bool is_tabbed(const frame_window_s* frame) { return mode_of(frame) == 2; }
inline int system_error() { return static_cast<int>(win::GetLastError() & 0xFFFF); }
inline int windows_api_error(int code) { return ERROR_WINDOWS_API | (code & 0xFFFF); }
inline bool on_ui_thread() { return win::GetCurrentThreadId() == app()->dwMainThreadID; }
// The application's frame window; null before the application record.
inline HWND app_frame_window() { return support::app() ? support::app()->hwFrame : nullptr; }
// Clears a secret in a way the compiler keeps.
inline void wipe(void* data, size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  while (size--) *p++ = 0;
}

// How the command line's result files write their date.
constexpr int RESULT_DATE_FLAGS = 0x02000020;
// The flag of dialog_page::tc_get_field for a field that may not be empty.
constexpr int REQUIRED_FIELD = static_cast<int>(0x80000000u);

// The key-state record: insert mode, reserved, scroll, caps, num lock.
struct fw_key_state_s {
  int32_t insert_mode;
  int32_t reserved;
  int32_t scroll_lock;
  int32_t caps_lock;
  int32_t num_lock;
};
fw_key_state_s& key_state();
// The key flags of the key-state record for the status bar.
unsigned long key_flags();

// The status bar and the frame services it answers; installed at creation.
void install_services();
void show_key_states();

// The command bars the frame's creation made (null before, and without
// them).
ribbonmanager* ribbon_manager();
toolbarmanager* toolbar_manager();
// Ends both with the frame whose windows they held.
void release_command_bars();

// The frame's view of the loop description (set by the main loop).
frame_window_s* loop_description();

// Parses count comma-separated decimal numbers; how many were read before
// the first that is not one (at most count).
int parse_numbers(const char* text, int* out, int count);

// The busy count of the window procedure.
int& busy_count();
// Forgets the refused closes the process counts, as at its start.
void forget_refused_closes();

}  // namespace frame_detail
