// The pieces the library's simple controls share (control_common.h).
#include "FrameWork/Dialog/controls/control_common.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace control_common {

LRESULT set_text(char* text, LPARAM lparam, int limit) {
  const char* given = reinterpret_cast<const char*>(lparam);
  if (!given) {
    mb::internal("WM_SETTEXT", 1, 0);
    return ERROR_PARAMETER | 2;
  }
  // The scan stops one past the limit, so a text of any length costs at most limit + 1 reads. With
  // the default 510, a result of 511 means "too long", and 511 is also what gets reported, however
  // long the text is.
  size_t length = strnlen(given, static_cast<size_t>(limit) + 1);
  if (length > static_cast<size_t>(limit)) {
    mb::internal("WM_SETTEXT", 2, static_cast<int>(length));
    return ERROR_PARAMETER | 2;
  }
  // Copying waits until both checks have passed, so a refused text leaves the old one whole. The
  // terminator goes at `length` at most, so `text` needs limit + 1 bytes.
  std::memcpy(text, given, length);
  text[length] = 0;
  return HANDLED;
}

LRESULT get_text(const char* text, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out) return ERROR_PARAMETER | 2;
  // Must come before the subtraction below, which would wrap round for a size of 0.
  if (size == 0) return 0;
  // One byte is kept for the terminator: "hello" into a size of 4 copies "hel" and answers 3.
  size_t length = std::min(std::strlen(text), static_cast<size_t>(size) - 1);
  std::memcpy(out, text, length);
  out[length] = 0;
  return static_cast<LRESULT>(length);
}

LRESULT send_item(HWND hwnd, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND item = GetDlgItem(hwnd, id);
  return item ? SendMessageA(item, message, wparam, lparam) : 0;
}

void notify_parent(HWND parent, HWND window, int code) {
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), reinterpret_cast<LPARAM>(window));
}

HFONT default_font() {
  if (theme* look = shared_theme()) return look->getfont(0);
  return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

bool same_no_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // Only A to Z are folded; bytes outside ASCII have to match exactly.
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
    // Both characters are equal here, so a zero means that both strings end together.
    if (!x) return true;
  }
}

bool parent_is_dialog(HWND window) {
  char name[64] = {};
  HWND parent = GetParent(window);
  if (!parent || !GetClassNameA(parent, name, sizeof name)) return false;
  return same_no_case(name, "dialog") || same_no_case(name, "#32770");
}

void outline(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, left, top, nullptr);
  LineTo(dc, right, top);
  LineTo(dc, right, bottom);
  LineTo(dc, left, bottom);
  LineTo(dc, left, top);
  // The pen has to leave the device context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

paint_buffer::paint_buffer(HDC like, int w, int h) : width(w > 0 ? w : 1), height(h > 0 ? h : 1) {
  dc = CreateCompatibleDC(like);
  if (!dc) return;
  // A new memory context holds a monochrome bitmap, so the colour format is taken from `like` when
  // there is one.
  bitmap = CreateCompatibleBitmap(like ? like : dc, width, height);
  if (bitmap) old = SelectObject(dc, bitmap);
}

paint_buffer::~paint_buffer() {
  // The first bitmap goes back in before ours is deleted, since a selected bitmap cannot be.
  if (dc && old) SelectObject(dc, old);
  if (bitmap) DeleteObject(bitmap);
  if (dc) DeleteDC(dc);
}

void paint_buffer::copy_to(HDC target, int x, int y) const {
  if (ok()) BitBlt(target, x, y, width, height, dc, 0, 0, SRCCOPY);
}

}  // namespace control_common
