// What the library's simple controls share: their 512-byte window texts
// with the same checks, the parent notification, the default font, the
// test for a dialog parent, case-blind ASCII comparison, and the memory
// bitmap they paint into before copying it to the window.
#pragma once
#include <cstdint>

#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

namespace control_common {

// The handled answer of a private message.
constexpr LRESULT HANDLED = 0x20000000;

// WM_SETTEXT into a 512-byte text: at most `limit` characters, else the
// internal error "WM_SETTEXT" (step 1 unreadable, step 2 too long) and
// 0xC6000002 with the text kept.
LRESULT set_text(char* text, LPARAM lparam, int limit = 510);
// WM_GETTEXT: the text cut to the buffer of `size` bytes; its length, or
// 0xC6000002 for a buffer that cannot be written.
LRESULT get_text(const char* text, WPARAM size, LPARAM buffer);

// WM_COMMAND (id, code) with the control's window in lParam.
void notify_parent(HWND parent, HWND window, int code);
// The theme's first font, or the stock system font without a theme.
win::HFONT default_font();
// The parent's class is "dialog" or "#32770" (any case).
bool parent_is_dialog(HWND window);
bool same_no_case(const char* a, const char* b);
// A one-pixel outline through the four corners, both included.
void outline(win::HDC dc, int left, int top, int right, int bottom, COLORREF color);
void fill(win::HDC dc, int left, int top, int right, int bottom, COLORREF color);

// A memory device context with a bitmap of the given size; `copy_to`
// puts it on the target at the origin.
class paint_buffer {
 public:
  paint_buffer(win::HDC like, int width, int height);
  ~paint_buffer();
  paint_buffer(const paint_buffer&) = delete;
  paint_buffer& operator=(const paint_buffer&) = delete;
  bool ok() const { return dc != nullptr && bitmap != nullptr; }
  void copy_to(win::HDC target, int x = 0, int y = 0) const;
  win::HDC dc = nullptr;
  win::HBITMAP bitmap = nullptr;
  int width, height;

 private:
  win::HGDIOBJ old = nullptr;
};

}  // namespace control_common
