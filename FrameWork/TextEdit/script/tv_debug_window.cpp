// The script debug information window in the tool pane: opened as a
// "status_window" view with a "Debug" tab, shown again when it is open,
// closed with a bounded wait for its end, and filled from a pause.
#include "FrameWork/TextEdit/script/tv_debug_window.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/Tools/view/tool_view.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr const char* OPEN_NAME = "text_view::debug_window_open";
// The end of a closed window is waited for this many times this long.
constexpr int CLOSE_TRIES = 10;
constexpr unsigned CLOSE_WAIT_MS = 50;

bool debug_live(HWND window) { return window != nullptr && win::IsWindow(window); }

HWND debug_tab_strip(HWND pane) {
  if (!debug_live(pane)) return nullptr;
  auto strip = reinterpret_cast<HWND>(win::SendMessageA(pane, WM_GET_CONTAINER_WINDOW, tool_view::TAB_STRIP_CODE, 0));
  return debug_live(strip) ? strip : nullptr;
}

// Step 1: the pane shown and its "Debug" tab the one shown.
int debug_show_existing(HWND window) {
  tool_view::show_view(1);
  HWND strip = debug_tab_strip(support::app()->hwMgmtView);
  if (strip == nullptr) return 0;
  const LRESULT found = win::SendMessageA(strip, TM_FIND_ENTRY, 0, reinterpret_cast<LPARAM>(window));
  if (found < 0 || !(found & 0x20000000)) return 0;
  const int index = static_cast<int>(found & 0xFFFFF);
  if (win::SendMessageA(strip, TM_GET_ACTIVE, 0, 0) != index)
    win::SendMessageA(strip, TM_SWITCH_TO_TAB, static_cast<WPARAM>(index), 0);
  return 0;
}

int debug_insert_tab(HWND strip, HWND window) {
  auto record = std::make_unique<tab_entry_s>();
  std::memset(record.get(), 0, sizeof(tab_entry_s));
  std::snprintf(record->name, sizeof record->name, "%s", TV_DEBUG_TAB_NAME);
  record->name_length = static_cast<int32_t>(std::strlen(record->name));
  record->window = window;
  const LRESULT answer = win::SendMessageA(strip, TM_TAB_INSERT, 0, reinterpret_cast<LPARAM>(record.get()));
  return answer < 0 ? static_cast<int>(answer) : 0;
}

}  // namespace

HWND tv_debug_window() {
  HWND& window = tv_script_state().debug_window;
  if (window != nullptr && !win::IsWindow(window)) window = nullptr;
  return window;
}

int tv_debug_window_open() {
  // 1.
  if (HWND window = tv_debug_window()) return debug_show_existing(window);
  // 2.
  dll_control_s* record = support::app();
  if (!debug_live(record->hwMgmtView)) {
    if (const int result = tool_view::open_view(); result < 0) return result;
  }
  tool_view::show_view(1);
  HWND pane = record->hwMgmtView;
  if (!debug_live(pane)) {
    mb::internal(OPEN_NAME, 1, -1);
    return ERROR_CONDITION;
  }
  HWND strip = debug_tab_strip(pane);
  const LRESULT capacity = win::SendMessageA(pane, WM_MDI_GET_MAX_VIEW_COUNT, 0, 0);
  if (capacity <= 0) {
    mb::internal(OPEN_NAME, 1, -1);
    return ERROR_CONDITION;
  }
  if (win::SendMessageA(pane, WM_MDI_GET_VIEW_COUNT, 0, 0) >= capacity) return ERROR_OVERFLOW;
  // 3.
  mdi_add_view_s add{sizeof(mdi_add_view_s), TV_DEBUG_WINDOW_CLASS, win::WS_CHILD, 0, 0};
  auto window = reinterpret_cast<HWND>(win::SendMessageA(pane, WM_MDI_ADD_VIEW, 0, reinterpret_cast<LPARAM>(&add)));
  if (!debug_live(window)) {
    mb::internal(OPEN_NAME, 2, static_cast<int>(win::GetLastError()));
    return ERROR_CONDITION;
  }
  win::SendMessageA(window, status_window::SW_IN_PANE, 0, 0);
  tv_script_state().debug_window = window;
  return strip != nullptr ? debug_insert_tab(strip, window) : 0;
}

int tv_debug_window_close() {
  HWND window = tv_debug_window();
  if (window == nullptr) return 0;
  // The tab goes with its view; a window the pane does not hold is
  // destroyed directly.
  if (HWND strip = debug_tab_strip(support::app()->hwMgmtView))
    win::SendMessageA(strip, TM_TAB_CLOSE, 4, reinterpret_cast<LPARAM>(window));
  if (win::IsWindow(window)) win::DestroyWindow(window);
  HWND frame = support::app()->hwFrame;
  for (int tries = 0; tries < CLOSE_TRIES && win::IsWindow(window); ++tries) {
    if (debug_live(frame)) win::SendMessageA(frame, WM_YIELD_FOR_MESSAGES, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(CLOSE_WAIT_MS));
  }
  tv_script_state().debug_window = nullptr;
  return 0;
}

int tv_debug_window_fill(const debug_pause_s& pause, const debug_script_state_s& state) {
  HWND window = tv_debug_window();
  if (window == nullptr) return ERROR_EOD;
  // 1. Lines activated in the window go to the paused document's view.
  win::SendMessageA(window, status_window::SW_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(pause.window));
  auto* array = reinterpret_cast<status_array*>(win::SendMessageA(window, status_window::SW_GET_ARRAY, 0, 0));
  if (array == nullptr || !status_array::is_good_class_pointer(array)) return ERROR_EOD;
  // 2. to 4.
  const int result = debug_fill_array(array, pause, state);
  if (result < 0) return result;
  // 5.
  win::SendMessageA(window, status_window::SW_REPAINT, 1, 0);
  return 0;
}

int tv_script_view_debug(text_view* view) {
  // 1.
  if (keyboard::is_key_pressed(win::VK_SHIFT)) return tv_debug_window_close();
  // 2.
  if (tv_debug_window() != nullptr) return tv_debug_window_close();
  // 3.
  const int result = tv_debug_window_open();
  if (result < 0) return result;
  tv_script_state_s& state = tv_script_state();
  if (view == nullptr) return 0;
  HWND window = view->own_window ? view->own_window : view->edit_window;
  if (view->debug_session == &state.pause && state.pause.window == window && window == state.script_run_window)
    tv_debug_window_fill(state.pause, state.paused_script);
  return 0;
}
