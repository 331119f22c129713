// The debugger's messages to a text view: the breakpoint request of a
// paused run (2800) and a variable line of the debug information window
// activated (3585).
#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/TextEdit/script/tv_debug_window.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"

bool text_view::script_message(UINT message, WPARAM, LPARAM lparam, LRESULT* answer) {
  switch (message) {
    case WM_SCRIPT_BREAKPOINT_REQUEST: {
      const int result = tv_script_breakpoint_request(this);
      *answer = result < 0 ? result : TV_HANDLED;
      return true;
    }
    case status_window::SW_CLICK:
      tv_script_view_value(reinterpret_cast<const sw_click_s*>(lparam));
      *answer = TV_HANDLED;
      return true;
    default: return false;
  }
}
