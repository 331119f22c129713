// control_support::draw_border_line: one side of a CSS-style border (dotted,
// dashed, solid, double, groove, ridge, inset, outset) painted as filled
// polygons, ellipses and rectangles, with mitred ends where sides meet.
#include "FrameWork/Dialog/controls/control_support.h"

#include <memory>

#include "FrameWork/Dialog/controls/bc_border.h"
#include "FrameWork/Support/ui/gdi_object.h"

using win::POINT;
using win::RECT;

namespace {

// No device is 16M pixels wide: extents are cut there, so that the sums stay
// in range and a run of dots stays finite. Positions are cut four times as
// far out, so that a cut position less the largest thickness or mitre still
// lies beyond any device.
constexpr int32_t extent_limit = 1 << 24;
constexpr int32_t position_limit = 1 << 26;

// The line's rectangle, thickness and side in the terms the shapes use.
struct line_box {
  gdi_object* gdi;
  int x, y, right, bottom;  // right = x + rect_width, bottom = y + rect_height
  int thickness;
  uint32_t side;
  uint32_t flags;
  int minimum;
  bool horizontal() const { return side == DBL_SIDE_TOP || side == DBL_SIDE_BOTTOM; }
  bool mitre(uint32_t bit) const { return (flags & bit) != 0; }
};

// Four corners clockwise from the top left, filled without an outline.
void fill_quad(const line_box& box, POINT tl, POINT tr, POINT br, POINT bl, COLORREF color) {
  POINT points[4] = {tl, tr, br, bl};
  box.gdi->fill_poly(points, 4, color, win::PS_NULL, box.minimum);
}

// A horizontal strip from row top to row bottom; the corners on each row
// move inward by that row's amount at a mitred end.
void fill_row_strip(const line_box& box, int top, int bottom, int top_move, int bottom_move, COLORREF color) {
  const bool left = box.mitre(DBL_MITRE_LEFT), right = box.mitre(DBL_MITRE_RIGHT);
  fill_quad(box, POINT{box.x + (left ? top_move : 0), top}, POINT{box.right - (right ? top_move : 0), top},
            POINT{box.right - (right ? bottom_move : 0), bottom}, POINT{box.x + (left ? bottom_move : 0), bottom},
            color);
}

// A vertical strip from column left to column right over the full height;
// the corners on each column move outward by that column's amount.
void fill_column_strip(const line_box& box, int left, int right, int left_move, int right_move, COLORREF color) {
  const bool top = box.mitre(DBL_MITRE_TOP), bottom = box.mitre(DBL_MITRE_BOTTOM);
  fill_quad(box, POINT{left, box.y - (top ? left_move : 0)}, POINT{right, box.y - (top ? right_move : 0)},
            POINT{right, box.bottom + (bottom ? right_move : 0)}, POINT{left, box.bottom + (bottom ? left_move : 0)},
            color);
}

// ---- Dotted and dashed: a run of boxes spread evenly over the length ----

struct run_spacing {
  int gap, spare;
};

run_spacing spread(int length, int unit, int count) {
  const int k = count ? count : 1;
  const int gap = (length - unit * (count + 1)) / k;
  return run_spacing{gap, length - gap * k - unit * (count + 1)};
}

// One pen and brush in the line's colour for a whole run of dots or dashes,
// selected while the run is drawn.
class run_ink {
 public:
  run_ink(gdi_object* gdi, COLORREF color)
      : gdi_(gdi), pen_(win::CreatePen(win::PS_SOLID, 1, color)), brush_(win::CreateSolidBrush(color)) {
    old_pen_ = win::SelectObject(gdi_->hdc, pen_);
    old_brush_ = win::SelectObject(gdi_->hdc, brush_);
  }
  ~run_ink() {
    win::SelectObject(gdi_->hdc, old_pen_);
    win::SelectObject(gdi_->hdc, old_brush_);
    win::DeleteObject(pen_);
    win::DeleteObject(brush_);
  }
  run_ink(const run_ink&) = delete;
  run_ink& operator=(const run_ink&) = delete;
  void draw(RECT r, bool dots) {
    // The selected pen and brush fill the ellipse.
    if (dots)
      gdi_->fill_ellipse(&r, gdi_object::NO_COLOR);
    else
      gdi_->fill_rect(&r, brush_);
  }

 private:
  gdi_object* gdi_;
  win::HPEN pen_;
  win::HBRUSH brush_;
  win::HGDIOBJ old_pen_ = nullptr, old_brush_ = nullptr;
};

void draw_run(const line_box& box, int unit_factor, bool dots, COLORREF color) {
  run_ink ink(box.gdi, color);
  if (box.horizontal()) {
    const int length = box.right - box.x;
    int d = box.thickness * unit_factor;
    if (d == 0) d = 1;
    // A negative extent (a caller's minimum below 1) has no run to lay.
    if (length <= 0 || d < 0) return;
    run_spacing s = spread(length, d, (length / d) / 2);
    for (RECT r{box.x, box.y, box.x + d, box.bottom}; r.right <= box.right;) {
      ink.draw(r, dots);
      int step = d + s.gap;
      if (s.spare > 0) {
        ++step;
        --s.spare;
      }
      r.left += step;
      r.right += step;
    }
    return;
  }
  const int length = box.bottom - box.y;
  int d = (box.right - box.x) * unit_factor;
  if (d == 0) d = 1;
  if (length <= 0 || d < 0) return;
  run_spacing s = spread(length, d, ((length - d) / d) / 2);
  for (RECT r{box.x, box.bottom - d, box.right, box.bottom}; r.top >= box.y;) {
    ink.draw(r, dots);
    int step = d + s.gap;
    if (s.spare > 0) {
      ++step;
      --s.spare;
    }
    r.top -= step;
    r.bottom -= step;
  }
}

// ---- Solid: one quadrilateral ----

void draw_solid(const line_box& box, COLORREF color) {
  POINT tl{box.x, box.y}, tr{box.right, box.y}, br{box.right, box.bottom}, bl{box.x, box.bottom};
  const int t = box.thickness;
  // Bottom and right lines are given one past the edge: move them back.
  const int s = t > 1 ? t - 1 : t;
  switch (box.side) {
    case DBL_SIDE_TOP:
      if (box.mitre(DBL_MITRE_RIGHT)) br.x -= t;
      if (box.mitre(DBL_MITRE_LEFT)) bl.x += t;
      break;
    case DBL_SIDE_BOTTOM:
      tl.y -= s, tr.y -= s, br.y -= s, bl.y -= s;
      if (box.mitre(DBL_MITRE_RIGHT)) tr.x -= t;
      if (box.mitre(DBL_MITRE_LEFT)) tl.x += t;
      break;
    case DBL_SIDE_LEFT:
      if (box.mitre(DBL_MITRE_TOP)) tr.y -= t;
      if (box.mitre(DBL_MITRE_BOTTOM)) br.y += t;
      break;
    case DBL_SIDE_RIGHT:
      tl.x -= s, tr.x -= s, br.x -= s, bl.x -= s;
      if (box.mitre(DBL_MITRE_TOP)) tl.y -= t;
      if (box.mitre(DBL_MITRE_BOTTOM)) bl.y += t;
      break;
    default:
      break;
  }
  fill_quad(box, tl, tr, br, bl, color);
}

// ---- Double: two strips of a third each, a third apart ----

void draw_double(const line_box& box, COLORREF color) {
  const int t = box.thickness, third = t / 3;
  switch (box.side) {
    case DBL_SIDE_TOP:
      fill_row_strip(box, box.y - third, box.y, third, 0, color);
      fill_row_strip(box, box.y - t, box.y - 2 * third, t, 2 * third, color);
      break;
    case DBL_SIDE_BOTTOM:
      fill_row_strip(box, box.y - t, box.y - 2 * third, 0, third, color);
      fill_row_strip(box, box.y - third, box.y, 2 * third, t, color);
      break;
    case DBL_SIDE_LEFT:
      fill_column_strip(box, box.x, box.x + third, 0, third, color);
      fill_column_strip(box, box.x + 2 * third, box.right, 2 * third, t, color);
      break;
    case DBL_SIDE_RIGHT:
      fill_column_strip(box, box.x, box.x + third, t, 2 * third, color);
      fill_column_strip(box, box.x + 2 * third, box.right, third, 0, color);
      break;
    default:
      break;
  }
}

// ---- Groove, ridge, inset, outset: two shaded halves ----

COLORREF shade_half(COLORREF c) { return (c >> 1) & 0x7E7E7Eu; }
COLORREF shade_quarter(COLORREF c) { return (c >> 2) & 0x3F3F3Fu; }
COLORREF shade_three_quarter(COLORREF c) {
  const COLORREF r = (win::GetRValue(c) * 3) >> 2, g = (win::GetGValue(c) * 3) >> 2, b = (win::GetBValue(c) * 3) >> 2;
  return r | (g << 8) | (b << 16);
}

// The colours of the second and the first half.
void half_shades(int style, bool top_or_left, COLORREF c, COLORREF* second, COLORREF* first) {
  switch (style) {
    case PK_BORDER_STYLE_GROOVE:
      *second = c, *first = shade_quarter(c);
      break;
    case PK_BORDER_STYLE_RIDGE:
      *second = shade_half(c), *first = shade_three_quarter(c);
      break;
    case PK_BORDER_STYLE_INSET:
      if (top_or_left)
        *second = shade_half(c), *first = shade_quarter(c);
      else
        *second = c, *first = shade_three_quarter(c);
      break;
    default:  // outset
      if (top_or_left)
        *second = c, *first = shade_three_quarter(c);
      else
        *second = shade_half(c), *first = shade_quarter(c);
      break;
  }
}

void draw_halves(const line_box& box, int style, COLORREF color) {
  const int t = box.thickness, half = t / 2;
  COLORREF second = 0, first = 0;
  half_shades(style, box.side == DBL_SIDE_TOP || box.side == DBL_SIDE_LEFT, color, &second, &first);
  switch (box.side) {
    case DBL_SIDE_TOP:
      fill_row_strip(box, box.y - t, box.y - half, t, half, second);
      fill_row_strip(box, box.y - half, box.y, half, 0, first);
      break;
    case DBL_SIDE_BOTTOM:
      fill_row_strip(box, box.y - t, box.y - half, 0, half, second);
      fill_row_strip(box, box.y - half, box.y, half, t, first);
      break;
    case DBL_SIDE_LEFT:
      fill_column_strip(box, box.x + half, box.right, half, t, second);
      fill_column_strip(box, box.x, box.x + half, 0, half, first);
      break;
    case DBL_SIDE_RIGHT:
      fill_column_strip(box, box.x + half, box.right, half, 0, second);
      fill_column_strip(box, box.x, box.x + half, t, half, first);
      break;
    default:
      break;
  }
}

}  // namespace

int control_support::draw_border_line(draw_border_line_s* request) {
  if (!request) return 0;
  std::unique_ptr<gdi_object> own;
  gdi_object* gdi = request->gdi;
  if (!gdi) {
    own = std::make_unique<gdi_object>();
    own->set_up_dc(request->hdc, 0, 0);
    gdi = own.get();
  }
  if (request->rect_height < request->minimum) request->rect_height = request->minimum;
  if (request->rect_width < request->minimum) request->rect_width = request->minimum;

  const auto bounded = [](int32_t v, int32_t limit) { return v < -limit ? -limit : v > limit ? limit : v; };
  const int width = bounded(request->rect_width, extent_limit), height = bounded(request->rect_height, extent_limit);
  line_box box{};
  box.gdi = gdi;
  box.x = bounded(request->x, position_limit);
  box.y = bounded(request->y, position_limit);
  box.right = box.x + width;
  box.bottom = box.y + height;
  box.side = request->flags & DBL_SIDE_MASK;
  box.flags = request->flags;
  box.minimum = request->minimum;
  box.thickness = box.horizontal() ? height : width;

  const COLORREF color = request->color;
  switch (request->style) {
    case PK_BORDER_STYLE_DOTTED:
      draw_run(box, 1, true, color);
      break;
    case PK_BORDER_STYLE_DASHED:
      draw_run(box, 2, false, color);
      break;
    case PK_BORDER_STYLE_SOLID:
      draw_solid(box, color);
      break;
    case PK_BORDER_STYLE_DOUBLE:
      draw_double(box, color);
      break;
    case PK_BORDER_STYLE_GROOVE:
    case PK_BORDER_STYLE_RIDGE:
    case PK_BORDER_STYLE_INSET:
    case PK_BORDER_STYLE_OUTSET:
      draw_halves(box, request->style, color);
      break;
    default:  // default, none, hidden and unknown styles draw nothing
      break;
  }
  return 0;
}
