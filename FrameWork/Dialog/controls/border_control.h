// "border_control" previews a box with up to four CSS border sides round a
// sample text; "border_style" picks one of the border styles from a grid of
// samples, with a tooltip for each and keyboard selection.
#pragma once
#include <cstdint>

#include "FrameWork/Dialog/controls/bc_border.h"
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

// wParam of BC_SET_BORDER: 0 clear all, 1 set all, 2 top, 3 right, 4 bottom, 5 left.
constexpr UINT BC_SET_BORDER = 3072;
// "border_style": the selected style, the sample colour, select a style.
constexpr UINT BS_GET_STYLE = 3072, BS_SET_COLOR = 3074, BS_SET_STYLE = 3076;

class border_control {
 public:
  static constexpr uint32_t DISABLED = 0x100, FOCUSED = 0x200, PUSHED = 0x1000;
  static constexpr int MARGIN = 6, INSET = 12;
  enum side : int { TOP = 0, RIGHT = 1, BOTTOM = 2, LEFT = 3 };

  static LRESULT BorderControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static border_control* from_window(HWND window);

  uint32_t size_stamp = sizeof(border_control);
  HWND parent = nullptr, window = nullptr;
  uint32_t style = 0, state = 0;
  win::RECT client{};
  win::HFONT font = nullptr, rotated = nullptr;
  char text[512] = "Text";
  bc_border_s sides[4] = {};

  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  int create_rotate_font();
  void repaint();
  int paint();
  void notify(int code);
};

class border_style {
 public:
  static LRESULT BorderStyleProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static border_style* from_window(HWND window);
  // The cell under a client point (0 to 9).
  int mouse_translate_position(int x, int y) const;

  uint32_t size_stamp = sizeof(border_style);
  HWND parent = nullptr, window = nullptr;
  uint32_t style = 0;
  int width = 0, height = 0;
  win::HFONT font = nullptr;
  int focus = 0;
  int tool_tip = -1;
  int hover_cell = -1;
  bool tracking = false;
  int selected = 1;  // "Hidden"
  COLORREF sample_color = 0;

  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  int paint_client(win::HDC dc);
  void mouse_move_region_change(int cell);
  void tool_tip_close();
  void parent_notify(int code);
  void repaint();
};
