// control_support::draw_frame: the sunken or raised frame of a custom
// control, through the theme's control background when visual styles are
// on, else as two rings of one-pixel lines in the system colours.
#include "FrameWork/Dialog/controls/control_support.h"

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/theme.h"

using win::RECT;

namespace {

// Theme class indexes of the control backgrounds.
constexpr int THEME_BUTTON = 0, THEME_EDIT = 4;

// The system colours (COLOR_ indexes) of the outer top-left, outer
// bottom-right, inner top-left and inner bottom-right lines.
struct ring_colors {
  int outer_top_left, outer_bottom_right, inner_top_left, inner_bottom_right;
};
constexpr ring_colors sunken{16, 14, 18, 22}, raised{14, 16, 22, 18};

// Where the lines go; `pen` switches colour, `line` draws from a to b.
template <typename Pen, typename Line>
void draw_rings(const RECT& rect, int flags, theme* look, Pen pen, Line line) {
  const ring_colors& c = (flags & DF_RAISED) ? raised : sunken;
  const int r = rect.right - 1, b = rect.bottom - 1;
  pen(look->getsyscolorpen(c.outer_top_left));
  line(0, b, 0, 0, r + 1, 0);
  pen(look->getsyscolorpen(c.outer_bottom_right));
  line(0, b, r, b, r, 0);
  if (flags & DF_SINGLE) return;
  pen(look->getsyscolorpen(c.inner_top_left));
  line(1, b - 1, 1, 1, r, 1);
  pen(look->getsyscolorpen(c.inner_bottom_right));
  line(1, b - 1, r - 1, b - 1, r - 1, 1);
}

int draw_themed(theme* look, win::HDC hdc, RECT* rect, int flags) {
  const int kind = (look->isvista() && (flags & DF_BUTTON_LOOK)) ? THEME_BUTTON : THEME_EDIT;
  return look->drawcontrolbg(hdc, kind, flags, rect, nullptr);
}

}  // namespace

int control_support::draw_frame(win::HDC hdc, RECT* rect, int flags) {
  theme* look = shared_theme();
  if (!look) return ERROR_SOFT;
  if (!rect) return ERROR_PARAMETER | 2;
  if (look->isthemed()) return draw_themed(look, hdc, rect, flags);
  win::HGDIOBJ before = nullptr;
  bool first = true;
  draw_rings(
      *rect, flags, look,
      [&](win::HPEN pen) {
        win::HGDIOBJ old = win::SelectObject(hdc, pen);
        if (first) before = old, first = false;
      },
      [&](int x0, int y0, int x1, int y1, int x2, int y2) {
        win::MoveToEx(hdc, x0, y0, nullptr);
        win::LineTo(hdc, x1, y1);
        win::LineTo(hdc, x2, y2);
      });
  if (before) win::SelectObject(hdc, before);
  return 0;
}

int control_support::draw_frame(gdi_object* gdi, RECT* rect, int flags) {
  theme* look = shared_theme();
  if (!look) return ERROR_SOFT;
  if (!gdi || !rect) return ERROR_PARAMETER | (gdi ? 2 : 1);
  if (look->isthemed()) return draw_themed(look, gdi->hdc, rect, flags);
  draw_rings(
      *rect, flags, look, [&](win::HPEN pen) { gdi->set_pen(pen); },
      [&](int x0, int y0, int x1, int y1, int x2, int y2) {
        gdi->move_to(x0, y0);
        gdi->line_to(x1, y1);
        gdi->line_to(x2, y2);
      });
  return 0;
}
