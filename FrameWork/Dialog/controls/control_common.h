// What the library's simple controls share: their 512-byte window texts
// with the same checks, the parent notification, the default font, the
// test for a dialog parent, case-blind ASCII comparison, and the memory
// bitmap they paint into before copying it to the window.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mb.h"
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"
#include "Platform/win/window.h"

namespace control_common {

// A control's record from the window's user data: null unless it carries
// the record's size stamp and belongs to this window.
template <typename Record>
Record* record_of(HWND window) {
  if (!window) return nullptr;
  auto* found = reinterpret_cast<Record*>(win::GetWindowLongPtrA(window, win::GWLP_USERDATA));
  return found && found->size_stamp == sizeof(Record) && found->window == window ? found : nullptr;
}

// Makes a control's record at WM_CREATE and keeps it in the user data, with
// its window, parent and creation style. A window that has one already is
// the internal error `proc_label`; a record that cannot be kept is
// `create_label`. Null when creation is to fail.
template <typename Record>
Record* create_record(HWND window, LPARAM lparam, const char* proc_label, const char* create_label) {
  if (record_of<Record>(window)) {
    mb::internal(proc_label, 1, 0);
    return nullptr;
  }
  auto* made = new Record();
  made->window = window;
  const auto* create = reinterpret_cast<const win::CREATESTRUCTA*>(lparam);
  made->parent = create && create->hwndParent ? create->hwndParent : win::GetParent(window);
  if constexpr (requires { made->style; })
    made->style = create ? static_cast<uint32_t>(create->style)
                         : static_cast<uint32_t>(win::GetWindowLongA(window, win::GWL_STYLE));
  win::SetWindowLongPtrA(window, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(made));
  if (record_of<Record>(window) != made) {
    mb::internal(create_label, 1, static_cast<int>(win::GetLastError()));
    delete made;
    return nullptr;
  }
  return made;
}

// WM_NCDESTROY: the user data cleared and the record freed.
template <typename Record>
LRESULT destroy_record(HWND window, Record* held, UINT message, WPARAM wparam, LPARAM lparam) {
  win::SetWindowLongPtrA(window, win::GWLP_USERDATA, 0);
  held->size_stamp = 0;
  delete held;
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// WM_PAINT through the control's painter, which draws on the paint DC; a
// painter's error is the answer.
template <typename Paint>
LRESULT paint_message(HWND window, Paint paint) {
  win::PAINTSTRUCT ps{};
  win::HDC dc = win::BeginPaint(window, &ps);
  int r = paint(dc);
  win::EndPaint(window, &ps);
  return r < 0 ? r : 0;
}

// A message to the dialog item `id` of `hwnd`; 0 when there is none.
LRESULT send_item(HWND hwnd, int id, UINT message, WPARAM wparam, LPARAM lparam);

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
