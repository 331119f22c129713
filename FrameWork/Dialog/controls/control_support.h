// `control_support`: drawing shared by the controls of the dialog library and
// by the renderers of other libraries. `draw_border_line` paints one side
// of a CSS-style border as filled shapes; `draw_frame` the sunken or raised
// frame of a custom control.
#pragma once
#include <cstdint>

#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

class gdi_object;

// Side and mitre bits of draw_border_line_s::flags.
constexpr uint32_t DBL_SIDE_TOP = 0x1, DBL_SIDE_RIGHT = 0x2, DBL_SIDE_BOTTOM = 0x4, DBL_SIDE_LEFT = 0x8;
constexpr uint32_t DBL_SIDE_MASK = 0xF;
constexpr uint32_t DBL_MITRE_TOP = 0x10, DBL_MITRE_RIGHT = 0x20, DBL_MITRE_BOTTOM = 0x40, DBL_MITRE_LEFT = 0x80;

// One border line. Coordinates are device pixels, y growing downward.
struct draw_border_line_s {
  gdi_object* gdi;  // may be null: hdc is drawn into through a temporary object
  win::HDC hdc;
  int32_t minimum;  // smallest thickness and length, raised to in place
  uint32_t color;   // COLORREF
  int16_t style;    // PK_BORDER_STYLE_ value
  int16_t width;    // the caller's width in pixels; not read here
  int32_t x, y;
  int32_t rect_width, rect_height;
  uint32_t flags;   // one side bit and mitre bits
};

// draw_frame flags.
constexpr int DF_SINGLE = 0x1, DF_RAISED = 0x2, DF_BUTTON_LOOK = 0x4, DF_DISABLED = 0x8, DF_HOT = 0x10,
              DF_FOCUSED = 0x20;

class control_support {
 public:
  // The classic look draws from the origin: the rectangle's right and
  // bottom give the size. ERROR_SOFT without a theme; with visual styles the
  // theme's answer.
  static int draw_frame(win::HDC hdc, win::RECT* rect, int flags);
  static int draw_frame(gdi_object* gdi, win::RECT* rect, int flags);
  // Always 0; rect_width and rect_height may be raised to minimum.
  static int draw_border_line(draw_border_line_s* request);
};
