/*
 * Makes the management view the first time it is wanted and then shows or hides it through the
 * frame's MDI object. The record's hwMgmtView is the shared state: open_view returns at once while
 * it is set and fills it after frame::create_window has delivered a window. show_view turns its
 * mode into a call of hide or show, and show goes through open_view first, so only the showing
 * paths can make a view. Hiding works with what the record holds and leaves the rest alone.
 */
#include "FrameWork/Tools/view/tool_view.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr const char* OPEN_NAME = "tool_view::open_view";

int no_frame_or_strip() {
  mb::internal(OPEN_NAME, 1, -1);
  return ERROR_CONDITION;
}

// The high bit of GetKeyState tells that the key is down; the low bit is the toggle state and is
// masked out.
bool shift_down() { return (win::GetKeyState(win::VK_SHIFT) & 0x8000) != 0; }

void hide(dll_control_s* record) {
  mdi_mca* mdi = frame::get_mdi_class();
  if (mdi != nullptr && record->hwMgmtView != nullptr) mdi->hide_dock(record->hwMgmtView);
}

int show(dll_control_s* record) {
  int result = tool_view::open_view();
  // A failed opening goes back to the caller unchanged, before the dock is touched.
  if (result < 0) return result;
  mdi_mca* mdi = frame::get_mdi_class();
  if (mdi != nullptr && record->hwMgmtView != nullptr) mdi->show_dock(record->hwMgmtView);
  return 0;
}

}  // namespace

int tool_view::open_view() {
  dll_control_s* record = html_tools::app();
  if (record->hwMgmtView != nullptr) return 0;
  auto* frame_record = static_cast<frame_window_s*>(record->frame);
  if (frame_record == nullptr) return no_frame_or_strip();

  auto request = std::make_unique<fw_create_window_s>();
  // Clearing has to come before the init call, or it would wipe whatever that call set.
  std::memset(request.get(), 0, sizeof *request);
  frame::create_windows_cs_init(request.get());
  request->kind = FW_DOCKED_PANE;
  request->flags = REQUEST_FLAGS;
  request->frame = frame_record;
  // The rack is the container's bottom band, its tab strip; the panes come
  // later as the container's views.
  std::snprintf(request->bottom_band_class, sizeof request->bottom_band_class, "%s", RACK_CLASS);
  int result = frame::create_window(request.get());
  if (result < 0) return result;
  HWND view = request->window;
  if (view == nullptr) return no_frame_or_strip();

  win::SetWindowTextA(view, TITLE);
  record->hwMgmtView = view;
  if (frame_record->frame_window != nullptr) win::SetFocus(frame_record->frame_window);

  auto strip = reinterpret_cast<HWND>(win::SendMessageA(view, WM_GET_CONTAINER_WINDOW, TAB_STRIP_CODE, 0));
  if (strip == nullptr || !win::IsWindow(strip)) return no_frame_or_strip();
  win::SendMessageA(strip, TAB_SET_POPUP, TAB_OFF_PROCEDURE, reinterpret_cast<LPARAM>(&tab_off_tab_popup_proc));
  return 0;
}

int tool_view::show_view(int mode) {
  dll_control_s* record = html_tools::app();
  if (mode == 0) {
    // Shift counts for mode 0 only; mode 1 shows the view even while it is held.
    if (shift_down()) {
      hide(record);
      return 0;
    }
    HWND view = record->hwMgmtView;
    if (view != nullptr && win::IsWindow(view) && win::IsWindowVisible(view)) {
      hide(record);
      return 0;
    }
    return show(record);
  }
  if (mode == 1) return show(record);
  hide(record);
  return 0;
}

int tool_view::close_view() { return 0; }

int tool_view::tab_off_tab_popup_proc(win::POINT*) { return 0; }
