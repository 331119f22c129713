// Carets as the layer's per-thread state (see caret.h).
#include "Platform/win/caret.h"

#include "Platform/win/window.h"

namespace win {

namespace {

struct caret_s {
  HWND owner = nullptr;
  POINT position{0, 0};
  int width = 0, height = 0;
  int hide_count = 0;  // a new caret starts hidden once
};

thread_local caret_s caret;

bool owned_by(HWND hwnd) { return caret.owner && (!hwnd || hwnd == caret.owner); }

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!hwnd || !IsWindow(hwnd)) return FALSE;
  caret = caret_s{};
  caret.owner = hwnd;
  caret.width = width > 0 ? width : 1;
  caret.height = height > 0 ? height : 1;
  caret.hide_count = 1;
  return TRUE;
}

BOOL DestroyCaret() {
  if (!caret.owner) return FALSE;
  caret = caret_s{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!owned_by(hwnd)) return FALSE;
  if (caret.hide_count > 0) caret.hide_count--;
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!owned_by(hwnd)) return FALSE;
  caret.hide_count++;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!caret.owner) return FALSE;
  caret.position = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point) return FALSE;
  *point = caret.position;
  return TRUE;
}

UINT GetCaretBlinkTime() { return 530; }

caret_state_s caret_state() {
  return caret_state_s{caret.owner, caret.position, caret.width, caret.height,
                       caret.owner != nullptr && caret.hide_count == 0};
}

}  // namespace win
