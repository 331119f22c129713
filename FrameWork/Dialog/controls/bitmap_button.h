// "bitmap_button" and "drag_button": owner-painted buttons that show a
// bitmap or an icon. The bitmap button is a push button, check box or radio
// button by its style; the drag button follows the mouse while it is held
// and remembers the screen point where it was let go (the colour mixer's
// dropper).
#pragma once
#include <cstdint>

#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

// The drag button's private messages: the last release point (POINT* in
// lParam, screen coordinates) and the cursor worn while dragging.
constexpr UINT DB_GET_RELEASE_POINT = 3073, DB_SET_DRAG_CURSOR = 3074;
// Notifications of BS_NOTIFY buttons besides the layer's BN_ codes.
constexpr UINT BN_HILITE = 2, BN_UNHILITE = 3;

// One record per window, in the window's user data from WM_CREATE to
// WM_NCDESTROY.
struct bitmap_button {
  // State bits.
  static constexpr uint32_t CHECKED = 1, INDETERMINATE = 2, DISABLED = 0x100, FOCUSED = 0x200, ICON = 0x800,
                            PUSHED = 0x1000;
  static constexpr uint32_t FLAT = 0x8000;  // BS_FLAT

  static LRESULT BitmapButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT DragButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // The record of a window of either class, or null.
  static bitmap_button* from_window(HWND window);

  uint32_t size_stamp = sizeof(bitmap_button);
  bool drag;
  HWND parent, window;
  HANDLE image;
  uint32_t state, style;
  win::RECT client;
  // The drag button's own fields.
  win::HCURSOR drag_cursor;
  win::POINT release;
  int dragging;

  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  int type() const { return static_cast<int>(style & 0xF); }
  bool flat_push() const { return (style & 0x800F) == 0x8000; }
  void notify(UINT code);
  void repaint(bool erase);
  void press();
  void release_click(LPARAM at);
  void clear_radio_group();
  void paint();
  void draw_image(win::HDC dc);
};
