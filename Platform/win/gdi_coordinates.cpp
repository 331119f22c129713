// Map modes, origins, extents, the world transform, regions and clipping.
#include <algorithm>
#include <cmath>
#include <utility>

#include "Platform/win/gdi.h"
#include "Platform/win/gdi_detail.h"
#include "Platform/win/metafile_recorder.h"
#include "Platform/win/polygon_clipper.h"
#include "Platform/win/window.h"

namespace win {

using namespace detail;

namespace {

// Device units per logical unit on each axis; a negative value flips the axis.
struct scale {
  double x;
  double y;
};

// Viewport extent over window extent: MM_LOENGLISH gives 96 / 100 = 0.96 for x and -0.96 for y. A
// zero window extent falls back to 1 instead of dividing by zero.
scale map_scale(const dc_state& s) {
  if (s.map_mode == MM_TEXT || s.window_ext.cx == 0 || s.window_ext.cy == 0) return {1.0, 1.0};
  return {static_cast<double>(s.viewport_ext.cx) / s.window_ext.cx,
          static_cast<double>(s.viewport_ext.cy) / s.window_ext.cy};
}

// Both results need the old x and y, so neither is overwritten until both are computed.
void world_apply(const XFORM& w, double& x, double& y) {
  double nx = x * w.eM11 + y * w.eM21 + w.eDx;
  double ny = x * w.eM12 + y * w.eM22 + w.eDy;
  x = nx;
  y = ny;
}

// Callers test the result for null before they use it.
std::shared_ptr<region_record> find_region(HRGN region) {
  return handles::find_as<region_record>(reinterpret_cast<uintptr_t>(region), handle_kind::region);
}

// a less b as disjoint rectangles.
void subtract(const RECT& a, const RECT& b, std::vector<RECT>& out) {
  RECT cut;
  // Without an overlap the whole of a survives.
  if (!IntersectRect(&cut, &a, &b)) {
    out.push_back(a);
    return;
  }
  // The strips above and below take the full width, and the side pieces just the height of the
  // cut, so no two overlap. {0,0,10,10} less {4,4,6,6} leaves {0,0,10,4}, {0,6,10,10}, {0,4,4,6}
  // and {6,4,10,6}.
  if (a.top < cut.top) out.push_back(RECT{a.left, a.top, a.right, cut.top});
  if (cut.bottom < a.bottom) out.push_back(RECT{a.left, cut.bottom, a.right, a.bottom});
  if (a.left < cut.left) out.push_back(RECT{a.left, cut.top, cut.left, cut.bottom});
  if (cut.right < a.right) out.push_back(RECT{cut.right, cut.top, a.right, cut.bottom});
}

// Cuts the rectangles of b one after another from what is left of a, so those of b may overlap
// each other. The pieces are disjoint if a's rectangles were.
std::vector<RECT> minus(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  std::vector<RECT> current = a;
  for (const RECT& r : b) {
    std::vector<RECT> next;
    for (const RECT& piece : current) subtract(piece, r, next);
    current.swap(next);
  }
  return current;
}

// Tests each pair. Disjoint inputs give disjoint output, and since the result is a new list,
// callers may assign it to one of the operands.
std::vector<RECT> intersect(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  std::vector<RECT> out;
  for (const RECT& x : a)
    for (const RECT& y : b) {
      RECT cut;
      if (IntersectRect(&cut, &x, &y)) out.push_back(cut);
    }
  return out;
}

// Adds just the part of b that a does not cover, which keeps the list disjoint. Touching
// rectangles are not merged.
std::vector<RECT> unite(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  std::vector<RECT> out = a;
  auto rest = minus(b, a);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// Goes by the number of rectangles, so two that touch and together form one box still count as
// COMPLEXREGION.
int region_kind(const std::vector<RECT>& rects) {
  return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Polygon regions are combined by the polygon back end on the region's own
// integer coordinates.
polygon_set to_polygons(const region_record& region) {
  if (region.polygonal) return region.polygons;
  polygon_set out;
  for (const RECT& r : region.rects) {
    polygon corners{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    // Gives each rectangle an outline of positive area, the direction that store_polygons also
    // expects of a lone rectangle.
    if (polygon_double_area(corners) < 0) std::reverse(corners.begin(), corners.end());
    out.push_back(std::move(corners));
  }
  return out;
}

// A polygon of four corners whose edges run along the axes: its box.
bool is_axis_rectangle(const polygon& shape, RECT* box) {
  // Each edge must keep its x or its y. Outlines without area could pass too; store_polygons has
  // removed them before it asks.
  if (shape.size() != 4) return false;
  for (size_t n = 0; n < 4; n++) {
    const POINT& a = shape[n];
    const POINT& b = shape[(n + 1) % 4];
    if (a.x != b.x && a.y != b.y) return false;
  }
  LONG left = shape[0].x, right = left, top = shape[0].y, bottom = top;
  for (const POINT& p : shape) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  *box = RECT{left, top, right, bottom};
  return true;
}

// Non-overlapping polygons (as the back end gives them) become the region; a
// lone rectangle keeps the rectangle form.
void store_polygons(region_record& region, polygon_set shapes) {
  // Both forms are emptied first, so a result with nothing in it leaves an empty rectangle region,
  // which reports NULLREGION.
  region.rects.clear();
  region.polygons.clear();
  region.polygonal = false;
  polygon_set kept;
  // Outlines with fewer than three points or no area cover nothing and are dropped.
  for (polygon& shape : shapes)
    if (shape.size() >= 3 && polygon_double_area(shape) != 0) kept.push_back(std::move(shape));
  if (kept.empty()) return;
  RECT box;
  // Returning to the rectangle form lets later calls use the plain rectangle code and report
  // SIMPLEREGION.
  if (kept.size() == 1 && polygon_double_area(kept[0]) > 0 && is_axis_rectangle(kept[0], &box)) {
    region.rects.push_back(box);
    return;
  }
  region.polygonal = true;
  region.polygons = std::move(kept);
}

// Inside, or on an edge, of a polygon region: the crossings of a ray over
// every edge (the polygons do not overlap, so their parity decides).
bool polygons_contain(const region_record& region, int x, int y) {
  bool inside = false;
  for (const auto& polygon : region.polygons) {
    const size_t count = polygon.size();
    // m trails n and starts at the last point, so the closing edge is included.
    for (size_t n = 0, m = count - 1; n < count; m = n++) {
      const double ax = polygon[m].x, ay = polygon[m].y, bx = polygon[n].x, by = polygon[n].y;
      // Zero means the point is on the line through the edge; the range tests then limit that to
      // the edge itself.
      const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
      if (cross == 0 && x >= std::min(ax, bx) && x <= std::max(ax, bx) && y >= std::min(ay, by) &&
          y <= std::max(ay, by))
        return true;
      // An edge counts when exactly one end has y above the point's. A corner shared by two edges
      // is therefore not counted twice, and a horizontal edge is skipped before the division by by
      // - ay.
      if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) inside = !inside;
    }
  }
  return inside;
}

// The first point seeds the box; starting from zeros would stretch it to the origin. Without
// polygons the box is all zeros.
RECT polygons_box(const region_record& region) {
  RECT box{};
  bool first = true;
  for (const auto& polygon : region.polygons)
    for (const POINT& p : polygon) {
      if (first) {
        box = RECT{p.x, p.y, p.x, p.y};
        first = false;
      }
      box.left = std::min(box.left, p.x);
      box.right = std::max(box.right, p.x);
      box.top = std::min(box.top, p.y);
      box.bottom = std::max(box.bottom, p.y);
    }
  return box;
}

// The rows of pixels whose centres lie inside, as rectangles; rows beyond
// 32768 pixels from the origin are never drawn on and are left out.
std::vector<RECT> polygon_bands(const region_record& region) {
  std::vector<RECT> out;
  const RECT box = polygons_box(region);
  constexpr LONG limit = 32768;
  const LONG first = std::max(box.top, -limit), last = std::min(box.bottom, limit);
  std::vector<double> crossings;
  std::vector<std::pair<LONG, LONG>> spans, previous;
  // First row of the band being built. Rows with equal spans share a band, so an upright part of a
  // shape becomes one rectangle instead of one per row.
  LONG band_top = first;
  auto flush = [&](LONG row) {
    for (const auto& span : previous) out.push_back(RECT{span.first, band_top, span.second, row});
  };
  // Runs one step past the final row: at row == last the spans are empty, which differs from an
  // open band and so flushes it.
  for (LONG row = first; row <= last; row++) {
    spans.clear();
    if (row < last) {
      // Corners have integer coordinates, so a line at a half never meets one, and horizontal
      // edges drop out in the test below.
      const double centre = row + 0.5;
      crossings.clear();
      for (const auto& polygon : region.polygons) {
        const size_t count = polygon.size();
        for (size_t n = 0, m = count - 1; n < count; m = n++) {
          const double ay = polygon[m].y, by = polygon[n].y;
          if ((ay > centre) == (by > centre)) continue;
          crossings.push_back(polygon[m].x + (centre - ay) * (polygon[n].x - polygon[m].x) / (by - ay));
        }
      }
      std::sort(crossings.begin(), crossings.end());
      // Sorted crossings alternate between entering and leaving, so each pair bounds one span and
      // holes stay open.
      for (size_t n = 0; n + 1 < crossings.size(); n += 2) {
        // A pixel belongs to the span if its centre is at or after the first crossing and before
        // the second. Crossings 2.3 and 5.5 give 2 and 5: pixels 2 to 4, while pixel 5, with its
        // centre exactly at 5.5, is left out.
        const LONG from = LONG(std::ceil(crossings[n] - 0.5)), to = LONG(std::ceil(crossings[n + 1] - 0.5));
        if (from < to) spans.emplace_back(from, to);
      }
    }
    if (spans != previous) {
      flush(row);
      previous = spans;
      band_top = row;
    }
  }
  return out;
}

// What a device context clips to for a region.
std::vector<RECT> clip_rects(const region_record& region) {
  // Device contexts keep their clip as rectangles, so a polygon is turned into bands here, and its
  // exact edges are not kept in the clip.
  return region.polygonal ? polygon_bands(region) : region.rects;
}

// The polygon form has to be tested first, since its rects list is empty and would read as
// NULLREGION.
int kind_of_region(const region_record& region) {
  return region.polygonal ? COMPLEXREGION : region_kind(region.rects);
}

}  // namespace

namespace detail {

// Logical units to pixels of the target: world transform, window origin, scale, viewport origin,
// then the DC's offset. The order matters, and DPtoLP undoes it in reverse. In MM_LOENGLISH with
// origins and offset at zero, (100, 50) becomes (96, -48).
POINT to_device(const dc_record& dc, int x, int y) {
  const dc_state& s = dc.state;
  double fx = x, fy = y;
  if (s.graphics_mode == GM_ADVANCED) world_apply(s.world, fx, fy);
  scale k = map_scale(s);
  fx = (fx - s.window_org.x) * k.x + s.viewport_org.x + dc.window_offset.x;
  fy = (fy - s.window_org.y) * k.y + s.viewport_org.y + dc.window_offset.y;
  // Keeps the rounded value within a 32-bit LONG, which a large scale could otherwise exceed.
  fx = std::clamp(fx, -1e9, 1e9);
  fy = std::clamp(fy, -1e9, 1e9);
  return POINT{static_cast<LONG>(std::lround(fx)), static_cast<LONG>(std::lround(fy))};
}

// Sorts the corners, since a negative scale swaps them: in MM_LOENGLISH with zero origins,
// {0,0,100,100} becomes {0,-96,96,0}.
RECT to_device_rect(const dc_record& dc, int left, int top, int right, int bottom) {
  POINT a = to_device(dc, left, top), b = to_device(dc, right, bottom);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Narrows the bitmap's area step by step: the window's clip, the parts siblings leave visible,
// then the DC's own clip. The result is disjoint if those lists are, in the coordinates to_device
// produces.
std::vector<RECT> drawable_area(dc_record& dc, const bitmap_record& target) {
  RECT bounds{0, 0, target.width, target.height};
  if (dc.kind == dc_kind::window) IntersectRect(&bounds, &bounds, &dc.window_clip);
  std::vector<RECT> area{bounds};
  if (IsRectEmpty(&bounds)) return {};
  if (dc.kind == dc_kind::window && dc.sibling_covered) area = intersect(area, dc.window_visible);
  if (!dc.state.has_clip) return area;
  std::vector<RECT> clip = dc.state.clip;
  // The stored clip is relative to the DC's origin; a copy is shifted, so the state stays as it
  // was.
  for (RECT& r : clip) OffsetRect(&r, dc.window_offset.x, dc.window_offset.y);
  return intersect(area, clip);
}

std::vector<RECT> rects_minus(const std::vector<RECT>& a, const std::vector<RECT>& b) { return minus(a, b); }

// Takes the rectangles as they come. They should not overlap, because region_kind counts them; an
// empty list makes an empty region.
HRGN make_region(std::vector<RECT> rects) {
  auto region = std::make_shared<region_record>();
  region->rects = std::move(rects);
  return reinterpret_cast<HRGN>(handles::add(handle_kind::region, region));
}

// Gives polygon regions as bands of pixel rows. False means a bad handle or no place for the
// result.
bool region_rects(HRGN handle, std::vector<RECT>* out) {
  auto region = find_region(handle);
  if (!region || !out) return false;
  *out = clip_rects(*region);
  return true;
}

}  // namespace detail

int SetMapMode(HDC hdc, int mode) {
  auto dc = find_dc(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  emf_word(hdc, 17, uint32_t(mode));
  int old = dc->state.map_mode;
  dc->state.map_mode = mode;
  // Fixed modes at 96 pixels per inch; y grows upwards.
  switch (mode) {
    // Each fixed pair describes one inch, 96 pixels against the logical units in it: 254 tenths of
    // a millimetre here. The negative height turns the y axis.
    case MM_LOMETRIC: dc->state.viewport_ext = {96, -96}; dc->state.window_ext = {254, 254}; break;
    case MM_HIMETRIC: dc->state.viewport_ext = {96, -96}; dc->state.window_ext = {2540, 2540}; break;
    case MM_LOENGLISH: dc->state.viewport_ext = {96, -96}; dc->state.window_ext = {100, 100}; break;
    case MM_HIENGLISH: dc->state.viewport_ext = {96, -96}; dc->state.window_ext = {1000, 1000}; break;
    case MM_TWIPS: dc->state.viewport_ext = {96, -96}; dc->state.window_ext = {1440, 1440}; break;
    case MM_TEXT: dc->state.viewport_ext = {1, 1}; dc->state.window_ext = {1, 1}; break;
    default: break;  // the two free modes keep their extents
  }
  return old;
}

int GetMapMode(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->state.map_mode : 0;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.viewport_org;
  dc->state.viewport_org = POINT{x, y};
  emf_pair(hdc, 12, x, y);  // EMR_SETVIEWPORTORGEX
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.viewport_org;
  dc->state.viewport_org.x += dx;
  dc->state.viewport_org.y += dy;
  // Metafiles have no offset record: the new origin is written.
  emf_pair(hdc, 12, dc->state.viewport_org.x, dc->state.viewport_org.y);
  return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.window_org;
  dc->state.window_org = POINT{x, y};
  emf_pair(hdc, 10, x, y);  // EMR_SETWINDOWORGEX
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* out) {
  auto dc = find_dc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->state.viewport_org;
  return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, POINT* out) {
  auto dc = find_dc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->state.window_org;
  return TRUE;
}

// Zero is refused because DPtoLP divides by the scale made from this extent. In the fixed modes
// the call succeeds and reports the old extent, but leaves it unchanged.
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old) {
  auto dc = find_dc(hdc);
  if (!dc || x == 0 || y == 0) return FALSE;
  if (old) *old = dc->state.viewport_ext;
  if (dc->state.map_mode == MM_ISOTROPIC || dc->state.map_mode == MM_ANISOTROPIC) dc->state.viewport_ext = SIZE{x, y};
  emf_pair(hdc, 11, x, y);  // EMR_SETVIEWPORTEXTEX
  return TRUE;
}

// As with the viewport extent, just the two free modes take the new value. Zero is refused because
// this extent is the divisor of the scale.
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old) {
  auto dc = find_dc(hdc);
  if (!dc || x == 0 || y == 0) return FALSE;
  if (old) *old = dc->state.window_ext;
  if (dc->state.map_mode == MM_ISOTROPIC || dc->state.map_mode == MM_ANISOTROPIC) dc->state.window_ext = SIZE{x, y};
  emf_pair(hdc, 9, x, y);  // EMR_SETWINDOWEXTEX
  return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, SIZE* out) {
  auto dc = find_dc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->state.window_ext;
  return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, SIZE* out) {
  auto dc = find_dc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->state.viewport_ext;
  return TRUE;
}

int GetGraphicsMode(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->state.graphics_mode : 0;
}

// Returns the previous mode, or 0 on failure.
int SetGraphicsMode(HDC hdc, int mode) {
  auto dc = find_dc(hdc);
  if (!dc || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
  int old = dc->state.graphics_mode;
  // Leaving the advanced mode needs the identity transform, as on Windows.
  if (mode == GM_COMPATIBLE) {
    const XFORM& w = dc->state.world;
    // The caller has to reset the transform first, for instance by ModifyWorldTransform with
    // MWT_IDENTITY.
    if (w.eM11 != 1 || w.eM12 != 0 || w.eM21 != 0 || w.eM22 != 1 || w.eDx != 0 || w.eDy != 0) return 0;
  }
  dc->state.graphics_mode = mode;
  return old;
}

// Replaces the transform instead of combining with it, and needs GM_ADVANCED to be set first.
BOOL SetWorldTransform(HDC hdc, const XFORM* xform) {
  auto dc = find_dc(hdc);
  if (!dc || !xform || dc->state.graphics_mode != GM_ADVANCED) return FALSE;
  // A zero determinant squeezes the plane into a line or point, which DPtoLP could not undo.
  if (xform->eM11 * xform->eM22 - xform->eM12 * xform->eM21 == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->state.world = *xform;
  emf_transform(hdc, 35, *xform, 0);  // EMR_SETWORLDTRANSFORM
  return TRUE;
}

BOOL GetWorldTransform(HDC hdc, XFORM* xform) {
  auto dc = find_dc(hdc);
  if (!dc || !xform) return FALSE;
  *xform = dc->state.world;
  return TRUE;
}

BOOL ModifyWorldTransform(HDC hdc, const XFORM* x, DWORD mode) {
  auto dc = find_dc(hdc);
  if (!dc || dc->state.graphics_mode != GM_ADVANCED) return FALSE;
  // Resetting ignores x, which may be null here.
  if (mode == MWT_IDENTITY) {
    dc->state.world = XFORM{1, 0, 0, 1, 0, 0};
    emf_transform(hdc, 36, dc->state.world, MWT_IDENTITY);  // EMR_MODIFYWORLDTRANSFORM
    return TRUE;
  }
  if (!x) return FALSE;
  auto multiply = [](const XFORM& a, const XFORM& b) {  // a then b
    return XFORM{a.eM11 * b.eM11 + a.eM12 * b.eM21, a.eM11 * b.eM12 + a.eM12 * b.eM22,
                 a.eM21 * b.eM11 + a.eM22 * b.eM21, a.eM21 * b.eM12 + a.eM22 * b.eM22,
                 a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx, a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy};
  };
  // Left applies x before the present transform, any other mode after it. With a present shift of
  // 10 and x doubling, the coordinate 1 becomes 12 on the left and 22 on the right.
  XFORM result = mode == MWT_LEFTMULTIPLY ? multiply(*x, dc->state.world) : multiply(dc->state.world, *x);
  // Tested before the result is stored, so a refused call leaves the transform as it was.
  if (result.eM11 * result.eM22 - result.eM12 * result.eM21 == 0) return FALSE;
  dc->state.world = result;
  // The record holds the factor and the mode, not the product.
  emf_transform(hdc, 36, *x, mode);
  return TRUE;
}

// Converts in place. to_device adds the DC's offset within its bitmap, which is taken off again
// because callers count from the DC's origin.
BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  auto dc = find_dc(hdc);
  if (!dc || (!points && count)) return FALSE;
  for (int i = 0; i < count; ++i) {
    POINT p = to_device(*dc, points[i].x, points[i].y);
    points[i] = POINT{p.x - dc->window_offset.x, p.y - dc->window_offset.y};
  }
  return TRUE;
}

// Runs the steps of to_device backwards, in place, on points that do not contain the DC's offset.
// In MM_LOENGLISH with zero origins, (96, -48) returns to (100, 50).
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
  auto dc = find_dc(hdc);
  if (!dc || (!points && count)) return FALSE;
  const dc_state& s = dc->state;
  double k_x = s.map_mode == MM_TEXT ? 1.0 : static_cast<double>(s.viewport_ext.cx) / s.window_ext.cx;
  double k_y = s.map_mode == MM_TEXT ? 1.0 : static_cast<double>(s.viewport_ext.cy) / s.window_ext.cy;
  const XFORM& w = s.world;
  double det = w.eM11 * w.eM22 - w.eM12 * w.eM21;
  for (int i = 0; i < count; ++i) {
    double x = (points[i].x - s.viewport_org.x) / k_x + s.window_org.x;
    double y = (points[i].y - s.viewport_org.y) / k_y + s.window_org.y;
    if (s.graphics_mode == GM_ADVANCED && det != 0) {
      // The shift was added last, so it comes off first; then the inverse matrix is applied, with
      // both results taken from the same x and y.
      x -= w.eDx;
      y -= w.eDy;
      double nx = (x * w.eM22 - y * w.eM21) / det;
      double ny = (y * w.eM11 - x * w.eM12) / det;
      x = nx;
      y = ny;
    }
    points[i] = POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
  }
  return TRUE;
}

// Accepts the corners in either order. A rectangle without area still gives a valid handle, to an
// empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto region = std::make_shared<region_record>();
  RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  if (!IsRectEmpty(&r)) region->rects.push_back(r);
  return reinterpret_cast<HRGN>(handles::add(handle_kind::region, region));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// Fewer than three points give a valid, empty region. The fill mode is used up here: the
// simplified outlines do not overlap, so the region need not remember it.
HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode) {
  if ((!points && count > 0) || count < 0 || (fill_mode != ALTERNATE && fill_mode != WINDING)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto region = std::make_shared<region_record>();
  if (count >= 3) {
    polygon shape(points, points + count);
    polygon_set simple;
    if (!simplify_polygon(shape, fill_mode, &simple)) return nullptr;
    store_polygons(*region, std::move(simple));
  }
  return reinterpret_cast<HRGN>(handles::add(handle_kind::region, region));
}

// out may be the same region as a or b, since results are built in locals before the target is
// written. b may be null for RGN_COPY.
int CombineRgn(HRGN out, HRGN a, HRGN b, int mode) {
  auto target = find_region(out), first = find_region(a), second = find_region(b);
  if (!target || !first || (mode != RGN_COPY && !second)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR_REGION;
  }
  if (mode < RGN_AND || mode > RGN_COPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR_REGION;
  }
  if (mode == RGN_COPY) {
    if (target != first) {
      target->rects = first->rects;
      target->polygonal = first->polygonal;
      target->polygons = first->polygons;
    }
    return kind_of_region(*target);
  }
  // One polygon operand is enough to send both through the polygon back end; store_polygons may
  // still bring the result back to a rectangle.
  if (first->polygonal || second->polygonal) {
    polygon_set result;
    // On failure the target keeps its old content.
    if (!combine_polygons(to_polygons(*first), to_polygons(*second), mode, &result)) return ERROR_REGION;
    store_polygons(*target, std::move(result));
    return kind_of_region(*target);
  }
  std::vector<RECT> result;
  switch (mode) {
    case RGN_AND: result = intersect(first->rects, second->rects); break;
    case RGN_OR: result = unite(first->rects, second->rects); break;
    case RGN_DIFF: result = minus(first->rects, second->rects); break;
    // RGN_XOR: what lies in just one of the two.
    default: result = unite(minus(first->rects, second->rects), minus(second->rects, first->rects)); break;
  }
  target->rects = std::move(result);
  // A target that held polygons would otherwise go on being read as polygonal.
  target->polygonal = false;
  target->polygons.clear();
  return region_kind(target->rects);
}

// The two forms treat edges differently: a point on an edge of a polygon is inside, while PtInRect
// leaves out the right and bottom edges.
BOOL PtInRegion(HRGN handle, int x, int y) {
  auto region = find_region(handle);
  if (!region) return FALSE;
  if (region->polygonal) return polygons_contain(*region, x, y) ? TRUE : FALSE;
  for (const RECT& r : region->rects)
    if (PtInRect(&r, POINT{x, y})) return TRUE;
  return FALSE;
}

int GetRgnBox(HRGN handle, RECT* box) {
  auto region = find_region(handle);
  if (!region || !box) return ERROR_REGION;
  if (region->polygonal) {
    *box = polygons_box(*region);
    return COMPLEXREGION;
  }
  RECT all{};
  // UnionRect ignores empty rectangles, so the zero start does not pull the box to the origin.
  for (const RECT& r : region->rects) UnionRect(&all, &all, &r);
  *box = all;
  return region_kind(region->rects);
}

// Moves both forms, of which one is empty. The result is the region's kind, not a plain TRUE.
BOOL OffsetRgn(HRGN handle, int dx, int dy) {
  auto region = find_region(handle);
  if (!region) return ERROR_REGION;
  for (RECT& r : region->rects) OffsetRect(&r, dx, dy);
  for (auto& polygon : region->polygons)
    for (POINT& p : polygon) {
      p.x += dx;
      p.y += dy;
    }
  return kind_of_region(*region);
}

int SelectClipRgn(HDC hdc, HRGN handle) {
  auto dc = find_dc(hdc);
  if (!dc) return ERROR_REGION;
  emf_clip_region(hdc, handle, RGN_COPY);
  // No handle removes clipping altogether. An empty region does the opposite: has_clip is set with
  // an empty list, and drawable_area then returns nothing.
  if (!handle) {
    dc->state.has_clip = false;
    dc->state.clip.clear();
    return SIMPLEREGION;
  }
  auto region = find_region(handle);
  if (!region) return ERROR_REGION;
  // Region coordinates are device units, relative to the DC's origin.
  dc->state.has_clip = true;
  // The DC gets its own copy, so moving or changing the region later does not affect the clip.
  dc->state.clip = clip_rects(*region);
  return region_kind(dc->state.clip);
}

// Returns -1 for a bad handle, 0 when there is no clip, with the region left alone, and 1 when the
// region has received a copy.
int GetClipRgn(HDC hdc, HRGN handle) {
  auto dc = find_dc(hdc);
  auto region = find_region(handle);
  if (!dc || !region) return -1;
  if (!dc->state.has_clip) return 0;
  region->polygonal = false;
  region->polygons.clear();
  region->rects = dc->state.clip;
  return 1;
}

int ExtSelectClipRgn(HDC hdc, HRGN handle, int mode) {
  auto dc = find_dc(hdc);
  if (!dc || mode < RGN_AND || mode > RGN_COPY) return ERROR_REGION;
  // SelectClipRgn does its own recording and accepts a null handle. The other modes need a region
  // to combine with.
  if (mode == RGN_COPY) return SelectClipRgn(hdc, handle);
  auto region = find_region(handle);
  if (!region) return ERROR_REGION;
  emf_clip_region(hdc, handle, mode);
  const std::vector<RECT> rects = clip_rects(*region);
  // No clip region means the whole plane.
  constexpr LONG far = 1 << 30;
  // The bound of 2^30 leaves room in a LONG for the offset that drawable_area adds. Taking a small
  // rectangle from this plane leaves four pieces around it.
  std::vector<RECT> current = dc->state.has_clip ? dc->state.clip : std::vector<RECT>{RECT{-far, -far, far, far}};
  switch (mode) {
    case RGN_AND: current = intersect(current, rects); break;
    case RGN_OR: current = unite(current, rects); break;
    case RGN_DIFF: current = minus(current, rects); break;
    case RGN_XOR: current = unite(minus(current, rects), minus(rects, current)); break;
  }
  dc->state.has_clip = true;
  dc->state.clip = std::move(current);
  return region_kind(dc->state.clip);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = find_dc(hdc);
  if (!dc) return ERROR_REGION;
  emf_clip_rect(hdc, 30, left, top, right, bottom);
  // The arguments are logical units and the clip is kept relative to the DC's origin, so the
  // offset that to_device_rect includes comes off again.
  RECT r = to_device_rect(*dc, left, top, right, bottom);
  OffsetRect(&r, -dc->window_offset.x, -dc->window_offset.y);
  if (dc->state.has_clip) {
    dc->state.clip = intersect(dc->state.clip, {r});
  } else {
    dc->state.has_clip = true;
    // An empty rectangle becomes an empty list, so that the result is NULLREGION and not
    // SIMPLEREGION.
    dc->state.clip = IsRectEmpty(&r) ? std::vector<RECT>{} : std::vector<RECT>{r};
  }
  return region_kind(dc->state.clip);
}

// Reports what can really be drawn on, the bitmap's bounds and window limits included, not just
// the selected clip.
int GetClipBox(HDC hdc, RECT* box) {
  auto dc = find_dc(hdc);
  if (!dc || !box) return ERROR_REGION;
  auto bitmap = dc_bitmap(*dc);
  if (!bitmap) {
    *box = RECT{};
    return NULLREGION;
  }
  auto area = drawable_area(*dc, *bitmap);
  RECT all{};
  for (const RECT& r : area) UnionRect(&all, &all, &r);
  // DPtoLP expects points relative to the DC's origin.
  OffsetRect(&all, -dc->window_offset.x, -dc->window_offset.y);
  // Back to logical units (origins only; scaled modes are rare for clip boxes).
  POINT corners[2] = {{all.left, all.top}, {all.right, all.bottom}};
  // This undoes scaling as well as origins. A negative scale swaps the corners, so they are sorted
  // afterwards.
  DPtoLP(hdc, corners, 2);
  *box = RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
              std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
  return area.empty() ? NULLREGION : region_kind(area);
}

}  // namespace win
