// Elliptic and rounded-rectangle regions as rows of rectangles, and FillRgn,
// which paints a region through the DC's clip (on a metafile DC: EMR_FILLRGN).
#include "Platform/win/region_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/win/gdi_detail.h"
#include "Platform/win/metafile_recorder.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// The span [x0, x1) of a row of a box whose corners are ellipses of radii
// (rx, ry): the pixels whose centres lie inside. `y` is the pixel row.
bool row_span(const RECT& box, double rx, double ry, int y, int* x0, int* x1) {
  const double cy = y + 0.5;
  const double top_centre = box.top + ry, bottom_centre = box.bottom - ry;
  double inset = 0;
  if (cy < top_centre || cy > bottom_centre) {
    const double dy = (cy < top_centre ? top_centre - cy : cy - bottom_centre) / ry;
    if (dy > 1) return false;
    inset = rx * (1 - std::sqrt(1 - dy * dy));
  }
  const double left = box.left + inset, right = box.right - inset;
  *x0 = static_cast<int>(std::ceil(left - 0.5));
  *x1 = static_cast<int>(std::floor(right - 0.5)) + 1;
  return *x1 > *x0;
}

HRGN rounded_region(int left, int top, int right, int bottom, double rx, double ry) {
  RECT box{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  std::vector<RECT> rows;
  if (box.right > box.left && box.bottom > box.top) {
    rx = std::clamp(rx, 0.5, (box.right - box.left) / 2.0);
    ry = std::clamp(ry, 0.5, (box.bottom - box.top) / 2.0);
    for (int y = box.top; y < box.bottom; ++y) {
      int x0 = 0, x1 = 0;
      if (row_span(box, rx, ry, y, &x0, &x1)) rows.push_back(RECT{x0, y, x1, y + 1});
    }
  }
  return detail::make_region(std::move(rows));
}

}  // namespace

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return rounded_region(left, top, right, bottom, std::abs(right - left) / 2.0, std::abs(bottom - top) / 2.0);
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  return rounded_region(left, top, right, bottom, std::abs(width) / 2.0, std::abs(height) / 2.0);
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  RECT box{};
  if (!hdc || !brush || GetRgnBox(region, &box) == ERROR_REGION) return FALSE;
  if (detail::recorder_of(hdc)) return detail::emf_fill_region(hdc, region, brush);
  if (IsRectEmpty(&box)) return TRUE;
  const int saved = SaveDC(hdc);
  if (!saved) return FALSE;
  // The region as a clip in device units, inside the clip the DC has.
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(clip, region, nullptr, RGN_COPY);
  POINT origin[1] = {{0, 0}};
  LPtoDP(hdc, origin, 1);
  OffsetRgn(clip, origin[0].x, origin[0].y);
  ExtSelectClipRgn(hdc, clip, RGN_AND);
  DeleteObject(clip);
  const BOOL ok = FillRect(hdc, &box, brush) != 0;
  RestoreDC(hdc, saved);
  return ok;
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
  RECT box{};
  if (!hdc || !brush || width < 0 || height < 0 || GetRgnBox(region, &box) == ERROR_REGION) return FALSE;
  // What stays when the region is moved by the frame's width and height
  // each way is its inside; the rest is the border.
  HRGN inside = CreateRectRgn(0, 0, 0, 0), moved = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(inside, region, nullptr, RGN_COPY);
  const POINT shifts[4] = {{width, 0}, {-width, 0}, {0, height}, {0, -height}};
  for (const POINT& shift : shifts) {
    CombineRgn(moved, region, nullptr, RGN_COPY);
    OffsetRgn(moved, shift.x, shift.y);
    CombineRgn(inside, inside, moved, RGN_AND);
  }
  HRGN border = moved;
  CombineRgn(border, region, inside, RGN_DIFF);
  const BOOL ok = FillRgn(hdc, border, brush);
  DeleteObject(inside);
  DeleteObject(border);
  return ok;
}

}  // namespace win
