// The edit up-down ("rc_editupdown"): a label and a number field with spin
// arrows; 3124 sets the value and, when asked, the limits.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int EDIT_WIDTH = 50;
// Measured from the client's right edge: in a client 150 wide the field runs from 99 to 149,
// leaving one pixel free.
constexpr int EDIT_RIGHT = 51;
constexpr int SPIN_ID = 301;
constexpr int LABEL_MARGIN = 53;

void write_value(rc_updown_control_s* r) {
  // Enough for the longest int, "-2147483648", which takes 12 bytes with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", r->value.value);
  // Changing the text makes the edit field send EN_CHANGE, so a value set by message also reaches
  // the WM_COMMAND case and notifies the parent.
  SetWindowTextA(r->edit, text);
}

LRESULT create_updown(HWND window, const CREATESTRUCTA* create) {
  auto* r = ribbon_control::attach<rc_updown_control_s>(window, create, "EditUpDownControlProc",
                                                        "edit_updown_control::wm_create");
  if (!r) return -1;
  const RECT& client = r->common.client;
  const HINSTANCE instance = create ? create->hInstance : nullptr;
  r->edit = CreateWindowExA(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, WC_EDIT, "",
                            WS_CHILD | WS_VISIBLE | WS_BORDER | DWORD{ES_NUMBER}, client.right - EDIT_RIGHT, 2,
                            EDIT_WIDTH, client.bottom - client.top - 4, window,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(ribbon_control::CHILD_ID)), instance,
                            nullptr);
  // Each failure undoes what exists so far: here only the record, further down the edit field and
  // then the record.
  if (!r->edit) {
    mb::internal("edit_updown_control::wm_create", 2, static_cast<int>(GetLastError()));
    ribbon_control::release(window, r);
    return -1;
  }
  // Created without a size, because UDS_ALIGNRIGHT places it at its buddy's right edge once the
  // buddy is set.
  r->spin = CreateWindowExA(0, UPDOWN_CLASS, "",
                            WS_CHILD | WS_VISIBLE | DWORD{UDS_SETBUDDYINT} | DWORD{UDS_ALIGNRIGHT} |
                                DWORD{UDS_ARROWKEYS} | DWORD{UDS_NOTHOUSANDS},
                            0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<intptr_t>(SPIN_ID)), instance,
                            nullptr);
  if (!r->spin) {
    mb::internal("edit_updown_control::wm_create", 3, static_cast<int>(GetLastError()));
    DestroyWindow(r->edit);
    ribbon_control::release(window, r);
    return -1;
  }
  // The buddy comes before the position: with UDS_SETBUDDYINT the spin control writes its position
  // into the buddy, so the field starts out showing 0.
  SendMessageA(r->spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(r->edit), 0);
  SendMessageA(r->spin, UDM_SETRANGE32, 0, 1000);
  SendMessageA(r->spin, UDM_SETPOS32, 0, 0);
  // Mirrors the spin control's range, so that `set_value` can tell whether new limits differ.
  r->value.upper = 1000;
  return 0;
}

LRESULT set_value(rc_updown_control_s* r, const rc_updown_value_s* given) {
  if (!ribbon_control::readable(given, sizeof *given)) return 0;
  // Limits count only when use_limits is exactly 1; otherwise the range stays and just the value
  // is looked at.
  if (given->use_limits == 1 && (given->lower != r->value.lower || given->upper != r->value.upper)) {
    SendMessageA(r->spin, UDM_SETRANGE32, static_cast<WPARAM>(given->lower), given->upper);
    r->value.lower = given->lower;
    r->value.upper = given->upper;
  }
  if (given->value != r->value.value) {
    r->value.value = given->value;
    write_value(r);
  }
  return 0;
}

LRESULT get_value(rc_updown_control_s* r) {
  char text[32] = {};
  GetWindowTextA(r->edit, text, sizeof text);
  // The field's text is the source, since the user may have typed in it. An empty field reads as
  // 0.
  r->value.value = static_cast<int32_t>(std::strtol(text, nullptr, 10));
  // Cleared so that a caller who sends this same structure back sets the value without setting
  // limits.
  r->value.use_limits = 0;
  // Points into the record: the next call overwrites it, and it ends with the window.
  return reinterpret_cast<LRESULT>(&r->value);
}

}  // namespace

rc_updown_control_s* ribbon_controls::updown_record(HWND window) {
  return static_cast<rc_updown_control_s*>(wfc::get_window_user_pointer(window));
}

LRESULT edit_updown_control::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) return create_updown(window, reinterpret_cast<const CREATESTRUCTA*>(lparam));
  rc_updown_control_s* r = ribbon_controls::updown_record(window);
  if (!r) return DefWindowProcA(window, message, wparam, lparam);
  LRESULT answer = 0;
  // The shared handling of labelled controls goes first; a message it answers never reaches the
  // switch.
  if (ribbon_control::labelled_message(&r->common, {r->edit, r->spin, 4, LABEL_MARGIN}, message, wparam, lparam,
                                       &answer))
    return answer;
  switch (message) {
    case WM_NCDESTROY:
      // The child handles are read from the record, so the release has to come after both.
      if (r->spin) DestroyWindow(r->spin);
      if (r->edit) DestroyWindow(r->edit);
      ribbon_control::release(window, r);
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_COMMAND:
      // Only a text change in the edit field is passed on; the low word holds the child's id, the
      // high word its code.
      if (LOWORD(wparam) == ribbon_control::CHILD_ID && HIWORD(wparam) == EN_CHANGE)
        ribbon_control::notify(&r->common, 0);
      return 0;
    case ribbon_control::SET_VALUE: return set_value(r, reinterpret_cast<const rc_updown_value_s*>(wparam));
    case ribbon_control::GET_VALUE: return get_value(r);
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}
