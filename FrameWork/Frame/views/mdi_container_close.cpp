// The container's close protocol: its views may refuse, unsaved documents
// are asked about (unless the running function says "ForceClose"), the IDE
// saves through the frame, and a dock window leaves its dock.
#include <cstring>

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

int mdi_remove_from_dock_layout(mdi_container* container);

namespace {

// Whether the running menu function's parameters give ForceClose a true value.
bool force_close_asked() {
  const char* parameters = frame_module::app()->c_function_params;
  if (!parameters) return false;
  char value[4097] = {};
  if (xString::get_parameter_value(parameters, "ForceClose", value, sizeof value, ";") < 0) return false;
  return xString::is_true(value) != 0;
}

}  // namespace

// Asks message 1101 about the window's text; Yes has the frame save `saved`.
// 0 goes on, ERROR_CANCEL ends the close.
int mdi_container::ask_to_save(HWND asked, HWND saved, const char* text) {
  (void)asked;
  int answer = mb::query_yes_no_cancel(frame_module::instance(), MDI_SAVE_QUESTION, text);
  if (answer == mb::IDCANCEL) return ERROR_CANCEL;
  if (answer == mb::IDYES &&
      static_cast<int32_t>(SendMessageA(frame_module::app()->hwFrame, WM_MDI_CONTAINER_SAVE_REQUEST, 0,
                                        reinterpret_cast<LPARAM>(saved))) != 0)
    return ERROR_CANCEL;
  return 0;
}

int mdi_container::wm_close(wm_packet_s*) {
  dll_control_s* app = frame_module::app();
  int used = used_slots();
  // 1. Pre-close: any view may refuse.
  for (int i = 0; i < used; i++)
    if (SendMessageA(views[i].view, WM_VIEW_PRE_CLOSE, 0, reinterpret_cast<LPARAM>(hwnd)) != 0) return ERROR_CANCEL;
  // 2. Unsaved changes.
  for (int i = 0; i < used; i++) {
    HWND view = views[i].view;
    if (SendMessageA(view, WM_VIEW_QUERY_CLOSE, 0, reinterpret_cast<LPARAM>(hwnd)) == 0) continue;
    if (force_close_asked()) continue;
    char text[4097] = {};
    GetWindowTextA(app->hwMgmtView == hwnd ? view : hwnd, text, sizeof text);
    if (ask_to_save(view, view, text) < 0) return ERROR_CANCEL;
  }
  // 3. The project.
  if (!(app->flags & mdi_support::APP_FLAG_NO_PROJECT_QUERY) && app->hwProjectTab && app->hwProjectTab == hwnd &&
      static_cast<int32_t>(SendMessageA(hwnd, WM_VIEW_QUERY_CLOSE, 0, reinterpret_cast<LPARAM>(hwnd))) != 0) {
    char text[4097] = {};
    GetWindowTextA(app->hwProjectTab, text, sizeof text);
    if (!text[0]) GetWindowTextA(hwnd, text, sizeof text);
    if (ask_to_save(hwnd, app->hwProjectTab, text) < 0) return ERROR_CANCEL;
  }
  // 4. The close goes ahead.
  for (int i = 0; i < used; i++) SendMessageA(views[i].view, WM_VIEW_CLOSING, 0, 0);
  // 5. A dock window leaves its dock.
  if (is_dock()) mdi_remove_from_dock_layout(this);
  return 0;
}

int mdi_container::wm_force_close(wm_packet_s*) {
  for (mdi_view_s& slot : views)
    if (slot.view) SendMessageA(slot.view, WM_VIEW_QUERY_CLOSE, 1, 0);
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  return 0;
}

int mdi_container::close() {
  if (!hwnd) return 0;
  for (HWND band : {top_band, bottom_band})
    if (band) SendMessageA(band, WM_CLOSE, 0, 0);
  for (mdi_view_s& slot : views) {
    if (!slot.view) continue;
    SendMessageA(slot.view, WM_CLOSE, 0, 0);
    for (HWND part : {slot.hscroll, slot.vscroll, slot.corner})
      if (part) SendMessageA(part, WM_CLOSE, 0, 0);
  }
  for (HWND part : {grip_a, grip_b, fake_caption})
    if (part) SendMessageA(part, WM_CLOSE, 0, 0);
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  return 0;
}
