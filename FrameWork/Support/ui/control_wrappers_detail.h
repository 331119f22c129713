// Inside the control wrappers: one message to a dialog's control, and the
// reports the wrappers share.
#pragma once
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

namespace control_wrappers {

inline LRESULT send(HWND dialog, int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return win::SendDlgItemMessageA(dialog, id, message, wparam, lparam);
}
inline LRESULT send_text(HWND dialog, int id, UINT message, WPARAM wparam, const char* text) {
  return win::SendDlgItemMessageA(dialog, id, message, wparam, reinterpret_cast<LPARAM>(text));
}

// The internal-error box with the Windows last error (unless quiet).
void report_internal(const char* name, int step, int quiet);
void report_internal(const char* name, int step, int code, int quiet);
// The memory box 7057 with the operation's name and a code (unless quiet).
void report_memory(const char* name, int code, int quiet);

}  // namespace control_wrappers
