// The window procedures of the page view and its ruler. Until the view's
// messages are built every message takes the default procedure, so a page
// view can already be created, sized and destroyed by hosts.
#include "FrameWork/PageControl/view/page_control.h"

#include "Platform/win/window.h"

LRESULT page_control::message_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT horizontal_ruler::message_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}
