// Carets: one per thread, as the system keeps it. A window creates it with
// a size, moves it, shows and hides it (hides nest) and destroys it; the
// state is the layer's own and is read back with GetCaretPos and
// caret_state. The caret is not drawn by the layer: a window that wants a
// visible mark draws it from that state.
#pragma once
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

namespace win {

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
UINT GetCaretBlinkTime();

// The calling thread's caret: its owner (null when there is none), place,
// size and whether it is shown (created and not hidden).
struct caret_state_s {
  HWND owner;
  POINT position;
  int width, height;
  bool shown;
};
caret_state_s caret_state();

}  // namespace win
