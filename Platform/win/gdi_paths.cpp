// Paths and the shapes built from point lists: Bezier curves, rounded
// rectangles, arcs, focus rectangles, and the path calls that fill, stroke,
// widen or clip with what was recorded between BeginPath and EndPath.
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/gdi_detail.h"
#include "Platform/win/metafile_recorder.h"
#include "Platform/win/window.h"

namespace win {

using namespace detail;

namespace {

// Turns shapes into lists of device pixels, then strokes and fills them at once or, while a path
// is open on the DC, appends them to it. Curves are flattened to short segments here, so a path
// holds nothing but straight-edged figures. The path lives in the DC: BeginPath opens it, EndPath
// marks it ready, and the calls that use it refuse one that is not ready. Filling, stroking and
// clipping consume the path, while WidenPath replaces its figures and leaves it ready. Clipping
// turns figures into one-row rectangles by scanning pixel rows.
constexpr DWORD ERROR_CAN_NOT_COMPLETE = 1003;
constexpr double kPi = 3.14159265358979323846;

// Points along the ellipse of a device rectangle from angle a to angle b
// (radians, counter-clockwise on the screen), ends included.
std::vector<POINT> ellipse_points(const RECT& r, double a, double b) {
  // Right and bottom are exclusive, hence the -1: a rectangle from 0 to 10 has centre 4.5 and
  // radius 4.5, so its points run from pixel 0 to pixel 9.
  double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
  double rx = (r.right - r.left - 1) / 2.0, ry = (r.bottom - r.top - 1) / 2.0;
  // Mean radius times angle is the arc length, and this is half of it, so about one point every
  // two pixels. Both radii 50 over a full turn give 100 * 6.283 / 4 = 157 steps. The lower bound
  // keeps tiny arcs from dividing by zero steps.
  int steps = std::clamp(static_cast<int>((rx + ry) * (b - a) / 4.0), 4, 720);
  std::vector<POINT> points;
  for (int i = 0; i <= steps; ++i) {
    double t = a + (b - a) * i / steps;
    POINT p{static_cast<LONG>(std::lround(cx + rx * std::cos(t))), static_cast<LONG>(std::lround(cy - ry * std::sin(t)))};
    // Neighbouring steps often round to the same pixel; dropping repeats can leave a single point
    // for a tiny ellipse.
    if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(p);
  }
  return points;
}

// A cubic Bezier from p0 through the control points p1, p2 to p3, flattened.
void flatten_bezier(POINT p0, POINT p1, POINT p2, POINT p3, std::vector<POINT>& out) {
  // The control polygon is never shorter than the curve, so its length serves as a cheap upper
  // estimate: 300 pixels give 100 steps.
  double length = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                  std::hypot(p3.x - p2.x, p3.y - p2.y);
  int steps = std::clamp(static_cast<int>(length / 3.0), 2, 512);
  for (int i = 1; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps, u = 1 - t;
    double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
    double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
    POINT p{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
    if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
  }
}

// The outline of a rounded rectangle inside the device rectangle (right and
// bottom edges excluded, as Rectangle draws them).
std::vector<POINT> round_rect_points(const RECT& r, int corner_width, int corner_height) {
  // The corner sizes are full ellipse diameters, not radii, and are capped at the rectangle's size
  // so that opposite corners cannot overlap.
  int w = std::min<int>(std::abs(corner_width), r.right - r.left), h = std::min<int>(std::abs(corner_height), r.bottom - r.top);
  RECT inner{r.left, r.top, r.right - 1, r.bottom - 1};
  // An ellipse under two pixels across has no curve to draw, so the outline becomes four square
  // corners.
  if (w < 2 || h < 2)
    return {{inner.left, inner.top}, {inner.right, inner.top}, {inner.right, inner.bottom}, {inner.left, inner.bottom}};
  std::vector<POINT> points;
  auto corner = [&](int left, int top, double from) {
    auto arc = ellipse_points(RECT{left, top, left + w, top + h}, from, from + kPi / 2);
    points.insert(points.end(), arc.begin(), arc.end());
  };
  // The corners must follow in counter-clockwise order, each starting a quarter turn after the
  // last. No straight sides are added: they arise from joining the last point of one arc to the
  // first of the next.
  corner(r.right - w, r.top, 0);             // top right
  corner(r.left, r.top, kPi / 2);            // top left
  corner(r.left, r.bottom - h, kPi);         // bottom left
  corner(r.right - w, r.bottom - h, 1.5 * kPi);  // bottom right
  return points;
}

// Gives null for an unknown DC and for a metafile DC. Functions that can record into a metafile
// therefore have to test recorder_of before calling this.
std::shared_ptr<dc_record> drawing_dc(HDC hdc) {
  auto dc = find_dc(hdc);
  if (dc && dc->kind == dc_kind::metafile) {
    SetLastError(50);
    return nullptr;
  }
  return dc;
}

// Records a closed or open figure, or draws it with the DC's pen and brush.
void draw_figure(HDC hdc, dc_record& dc, std::vector<POINT> points, bool closed, bool fill) {
  if (path_record* path = recording_path(dc)) {
    if (points.empty()) return;
    path_add(*path, points[0], true);
    for (size_t i = 1; i < points.size(); ++i) path_add(*path, points[i], false);
    // Setting closed also ends the figure, since path_add starts a new one after a closed figure.
    // An open figure stays extendable by later points.
    path->figures.back().closed = closed;
    return;
  }
  // The fill goes first so that the outline ends up on top of it.
  if (fill) fill_device_figures(hdc, {points}, ALTERNATE);
  stroke_device_points(hdc, points, closed);
}

// The figures of a path that have at least one segment.
std::vector<std::vector<POINT>> figures_of(const path_record& path) {
  std::vector<std::vector<POINT>> out;
  for (const path_figure& f : path.figures)
    if (f.points.size() >= 2) out.push_back(f.points);
  return out;
}

bool ended_path(dc_record& dc) {
  if (dc.path.ready) return true;
  SetLastError(ERROR_CAN_NOT_COMPLETE);
  return false;
}

// The pixels a pen of `width` covers along the segments, as disjoint
// one-row rectangles: the same pixels the stroke draws.
std::vector<RECT> stroke_spans(const path_record& path, int width) {
  // Starts inverted, so a path without points leaves left above right and is caught below.
  RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const path_figure& f : path.figures)
    for (const POINT& p : f.points) {
      box.left = std::min<LONG>(box.left, p.x), box.top = std::min<LONG>(box.top, p.y);
      box.right = std::max<LONG>(box.right, p.x), box.bottom = std::max<LONG>(box.bottom, p.y);
    }
  if (box.left > box.right) return {};
  // An even width leans to the left and top: width 3 covers offsets -1 to 1, width 4 covers -2 to
  // 1. Adding width - half makes right and bottom exclusive, so with width 3 a largest x of 10
  // gives right 12 and last column 11.
  int half = width / 2;
  box.left -= half, box.top -= half, box.right += width - half, box.bottom += width - half;
  int64_t w = int64_t{box.right} - box.left, h = int64_t{box.bottom} - box.top;
  // One byte is allocated per pixel of the box, so anything above 2^26 pixels yields no spans. The
  // product is computed in 64 bits to keep it from overflowing.
  if (w <= 0 || h <= 0 || w * h > (int64_t{1} << 26)) return {};
  std::vector<uint8_t> covered(static_cast<size_t>(w * h), 0);
  auto mark = [&](int x, int y) {
    for (int dy = -half; dy < width - half; ++dy)
      for (int dx = -half; dx < width - half; ++dx)
        covered[static_cast<size_t>(y + dy - box.top) * w + (x + dx - box.left)] = 1;
  };
  // Bresenham's line with dy held negative. The end pixel b is not marked; the next segment marks
  // it as its own start, and the last point of an open figure gets no mark of its own.
  auto segment = [&](POINT a, POINT b) {
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y), sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy, x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
      mark(x, y);
      int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
  };
  for (const path_figure& f : path.figures) {
    for (size_t i = 1; i < f.points.size(); ++i) segment(f.points[i - 1], f.points[i]);
    // With two points the closing segment would only retrace the first one.
    if (f.closed && f.points.size() > 2) segment(f.points.back(), f.points.front());
  }
  // Each covered run in a row becomes one rectangle with an exclusive right edge: columns 0 1 1 0
  // 1 give 1 to 3 and 4 to 5. Runs never overlap, which matters under ALTERNATE, where doubly
  // covered pixels would cancel out.
  std::vector<RECT> spans;
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w;) {
      if (!covered[static_cast<size_t>(y * w + x)]) {
        ++x;
        continue;
      }
      int64_t end = x;
      while (end < w && covered[static_cast<size_t>(y * w + end)]) ++end;
      spans.push_back(RECT{static_cast<LONG>(box.left + x), static_cast<LONG>(box.top + y),
                           static_cast<LONG>(box.left + end), static_cast<LONG>(box.top + y + 1)});
      x = end;
    }
  return spans;
}

}  // namespace

namespace detail {

// The full turn ends where it began, so the repeated last point is removed and the caller has to
// close the outline. Rectangles under two pixels either way give an empty list.
std::vector<POINT> ellipse_outline(const RECT& device) {
  if (device.right - device.left < 2 || device.bottom - device.top < 2) return {};
  auto points = ellipse_points(device, 0, 2 * kPi);
  if (points.size() > 1 && points.back().x == points.front().x && points.back().y == points.front().y) points.pop_back();
  return points;
}

// The pointer refers into the DC record, so it must not outlive it. Null means no path is open and
// the caller should draw directly.
path_record* recording_path(dc_record& dc) { return dc.path.open ? &dc.path : nullptr; }

// Even with start false, a point begins a new figure when there is none yet or the last one is
// closed.
void path_add(path_record& path, POINT device, bool start) {
  if (start || path.figures.empty() || path.figures.back().closed) {
    // A figure of one point (a move followed by another move) is replaced.
    if (!path.figures.empty() && path.figures.back().points.size() == 1 && !path.figures.back().closed)
      path.figures.back().points.clear();
    else
      path.figures.emplace_back();
  }
  path.figures.back().points.push_back(device);
}

// Scan converts the figures into one-row rectangles, limited to rows from top_limit up to but
// excluding bottom_limit. Each figure is treated as closed, whatever its flag said. Coordinates
// act as edges between pixels here: corners (0,0), (4,0), (4,2), (0,2) give rows 0 and 1, each
// from 0 to 4.
std::vector<RECT> figure_spans(const std::vector<std::vector<POINT>>& figures, int fill_mode, int top_limit,
                               int bottom_limit) {
  struct edge {
    POINT a, b;
    int direction;
  };
  std::vector<edge> edges;
  int top = INT_MAX, bottom = INT_MIN;
  for (const auto& figure : figures) {
    if (figure.size() < 3) continue;
    for (size_t i = 0; i < figure.size(); ++i) {
      POINT a = figure[i], b = figure[(i + 1) % figure.size()];
      top = std::min<int>(top, a.y), bottom = std::max<int>(bottom, a.y);
      // Horizontal edges cross no row centre and would divide by zero below. The direction, 1 for
      // down and -1 for up, feeds the winding count.
      if (a.y != b.y) edges.push_back(edge{a, b, a.y < b.y ? 1 : -1});
    }
  }
  std::vector<RECT> spans;
  top = std::max(top, top_limit);
  bottom = std::min(bottom, bottom_limit);
  std::vector<std::pair<int, int>> crossings;
  for (int y = top; y < bottom; ++y) {
    crossings.clear();
    // Rows are sampled at their centre. As vertices have whole coordinates, none lies on a sample
    // line, so a vertex is never counted twice.
    double cy = y + 0.5;
    for (const edge& e : edges)
      if ((e.a.y <= cy && e.b.y > cy) || (e.b.y <= cy && e.a.y > cy)) {
        // For the edge from (4,0) to (0,4), row 0 gives 4 + 0.5 * -4 / 4 = 3.5, rounded to 4.
        double x = e.a.x + (cy - e.a.y) * (e.b.x - e.a.x) / static_cast<double>(e.b.y - e.a.y);
        crossings.emplace_back(static_cast<int>(std::lround(x)), e.direction);
      }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      // Nested squares drawn the same way may cross a row at 0, 2, 4, 6 with directions 1, 1, -1,
      // -1. WINDING counts 1, 2, 1 and fills all from 0 to 6 in three pieces; ALTERNATE toggles 1,
      // 0, 1 and leaves 2 to 4 empty.
      winding = fill_mode == WINDING ? winding + crossings[i].second : (winding ^ 1);
      if (winding != 0 && crossings[i].first < crossings[i + 1].first)
        spans.push_back(RECT{crossings[i].first, y, crossings[i + 1].first, y + 1});
    }
  }
  return spans;
}

}  // namespace detail

// Returns the previous mode, or 0 with nothing changed for an unknown DC or mode. FillPath,
// StrokeAndFillPath and SelectClipPath read the stored value when they run, not when the path was
// recorded.
int SetPolyFillMode(HDC hdc, int mode) {
  auto dc = find_dc(hdc);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  return std::exchange(dc->state.poly_fill_mode, mode);
}

int GetPolyFillMode(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->state.poly_fill_mode : 0;
}

// Uses find_dc rather than drawing_dc, so a metafile DC also keeps the mode in its state.
int SetStretchBltMode(HDC hdc, int mode) {
  auto dc = find_dc(hdc);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  emf_word(hdc, 21, uint32_t(mode));
  return std::exchange(dc->state.stretch_mode, mode);
}

int GetStretchBltMode(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->state.stretch_mode : 0;
}

BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count) {
  auto dc = drawing_dc(hdc);
  if (!dc) return FALSE;
  if (!points || count % 3 != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Must precede the read of points[count - 1] at the end.
  if (count == 0) return TRUE;
  POINT start = to_device(*dc, dc->state.position.x, dc->state.position.y);
  std::vector<POINT> device{start};
  // Each curve starts at device.back(), the end of the one before: at t = 1 the formula gives
  // exactly the third point. Six points thus make two joined curves.
  for (DWORD i = 0; i < count; i += 3)
    flatten_bezier(device.back(), to_device(*dc, points[i].x, points[i].y),
                   to_device(*dc, points[i + 1].x, points[i + 1].y), to_device(*dc, points[i + 2].x, points[i + 2].y),
                   device);
  if (path_record* path = recording_path(*dc)) {
    // The start point is added with start false, so it continues an open figure. If it repeats
    // that figure's last point, it adds neither an edge nor stroked pixels.
    for (size_t i = 0; i < device.size(); ++i) path_add(*path, device[i], false);
  } else {
    stroke_device_points(hdc, device, false);
  }
  // The position is kept in logical units and mapped again on next use.
  dc->state.position = points[count - 1];
  return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count) {
  auto dc = drawing_dc(hdc);
  if (!dc) return FALSE;
  // Valid counts are 1, 4, 7 and so on. Zero needs its own test: count - 1 would wrap to
  // 4294967295, which is divisible by 3. Unlike PolyBezierTo, this leaves the current position
  // alone.
  if (!points || count == 0 || (count - 1) % 3 != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<POINT> device{to_device(*dc, points[0].x, points[0].y)};
  for (DWORD i = 1; i < count; i += 3)
    flatten_bezier(device.back(), to_device(*dc, points[i].x, points[i].y),
                   to_device(*dc, points[i + 1].x, points[i + 1].y), to_device(*dc, points[i + 2].x, points[i + 2].y),
                   device);
  draw_figure(hdc, *dc, std::move(device), false, false);
  return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  auto dc = drawing_dc(hdc);
  if (!dc) return FALSE;
  RECT r = to_device_rect(*dc, left, top, right, bottom);
  // Too small to have an outline: succeeds without drawing or recording.
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return TRUE;
  draw_figure(hdc, *dc,
              round_rect_points(r, device_length_x(dc->state, width), device_length_y(dc->state, height)), true, true);
  return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  if (recorder_of(hdc)) return emf_arc(hdc, left, top, right, bottom, x3, y3, x4, y4);
  auto dc = drawing_dc(hdc);
  if (!dc) return FALSE;
  RECT r = to_device_rect(*dc, left, top, right, bottom);
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return TRUE;
  double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
  POINT s = to_device(*dc, x3, y3), e = to_device(*dc, x4, y4);
  // The two points only give directions from the centre; their distance does not matter. The y
  // difference is negated because device y grows downwards while angles run counter-clockwise.
  double from = std::atan2(-(s.y - cy), s.x - cx), to = std::atan2(-(e.y - cy), e.x - cx);
  // Keeps the sweep counter-clockwise. Starting straight up and ending straight right gives from =
  // pi/2 and to = 0, raised to 2 pi: three quarters of the ellipse.
  if (to <= from) to += 2 * kPi;  // the same ray twice draws the whole ellipse
  draw_figure(hdc, *dc, ellipse_points(r, from, to), false, false);
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  auto dc = drawing_dc(hdc);
  if (!dc || !rect) return FALSE;
  // A one-bit checkerboard inverted onto the edges through the DC's text and
  // background colours (black and white give every other pixel inverted).
  static const uint32_t checker[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
  HBITMAP pattern = CreateBitmap(2, 2, 1, 1, nullptr);
  if (auto bits = find_bitmap(pattern)) std::copy(checker, checker + 4, bits->pixels.begin());
  HBRUSH brush = CreatePatternBrush(pattern);
  HGDIOBJ old = SelectObject(hdc, brush);
  RECT r = *rect;
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w > 0 && h > 0) {
    // The four strips must not share pixels, because inverting a pixel twice restores it. The
    // sides therefore skip the first and last row, and the checks on h and w stop a one-pixel-thin
    // rectangle from being drawn over itself.
    PatBlt(hdc, r.left, r.top, w, 1, PATINVERT);
    if (h > 1) PatBlt(hdc, r.left, r.bottom - 1, w, 1, PATINVERT);
    if (h > 2) {
      PatBlt(hdc, r.left, r.top + 1, 1, h - 2, PATINVERT);
      if (w > 1) PatBlt(hdc, r.right - 1, r.top + 1, 1, h - 2, PATINVERT);
    }
  }
  // The brush has to leave the DC before it is deleted.
  SelectObject(hdc, old);
  DeleteObject(brush);
  DeleteObject(pattern);
  return TRUE;
}

BOOL BeginPath(HDC hdc) {
  if (recorder_of(hdc)) {
    emf_plain(hdc, 59);
    return TRUE;
  }
  auto dc = drawing_dc(hdc);
  if (!dc) return FALSE;
  // Starting again drops whatever path the DC held, whether open or ended.
  dc->path.clear();
  dc->path.open = true;
  return TRUE;
}

BOOL EndPath(HDC hdc) {
  if (recorder_of(hdc)) {
    emf_plain(hdc, 60);
    return TRUE;
  }
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  if (!dc->path.open) {
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return FALSE;
  }
  dc->path.open = false;
  dc->path.ready = true;
  return TRUE;
}

BOOL AbortPath(HDC hdc) {
  if (recorder_of(hdc)) {
    emf_plain(hdc, 68);
    return TRUE;
  }
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  dc->path.clear();
  return TRUE;
}

// Only sets the flag; the joining segment is added when the path is stroked or scanned, and the
// next recorded point begins a new figure.
BOOL CloseFigure(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  if (!dc->path.open || dc->path.figures.empty()) {
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return FALSE;
  }
  dc->path.figures.back().closed = true;
  return TRUE;
}

BOOL FillPath(HDC hdc) {
  auto dc = drawing_dc(hdc);
  if (!dc || !ended_path(*dc)) return FALSE;
  auto figures = figures_of(dc->path);
  // The figures were copied out above, so the path is already consumed when the fill runs.
  dc->path.clear();
  fill_device_figures(hdc, figures, dc->state.poly_fill_mode);
  return TRUE;
}

BOOL StrokePath(HDC hdc) {
  auto dc = drawing_dc(hdc);
  if (!dc || !ended_path(*dc)) return FALSE;
  // Taken out of the DC before stroking; clear then puts the moved-from record back into a known
  // state.
  path_record path = std::move(dc->path);
  dc->path.clear();
  for (const path_figure& f : path.figures)
    if (f.points.size() >= 2) stroke_device_points(hdc, f.points, f.closed);
  return TRUE;
}

BOOL StrokeAndFillPath(HDC hdc) {
  auto dc = drawing_dc(hdc);
  if (!dc || !ended_path(*dc)) return FALSE;
  path_record path = std::move(dc->path);
  dc->path.clear();
  fill_device_figures(hdc, figures_of(path), dc->state.poly_fill_mode);
  for (const path_figure& f : path.figures)
    if (f.points.size() >= 2) stroke_device_points(hdc, f.points, f.closed);
  return TRUE;
}

BOOL WidenPath(HDC hdc) {
  if (recorder_of(hdc)) {
    emf_plain(hdc, 66);
    return TRUE;
  }
  auto dc = drawing_dc(hdc);
  if (!dc || !ended_path(*dc)) return FALSE;
  // A pen from ExtCreatePen reads back only as an EXTLOGPEN; its width is
  // the widened path's as much as a plain pen's.
  LOGPEN pen{};
  EXTLOGPEN extended{};
  int width = 1;
  // GetObjectA returns the bytes it wrote, so the size comparison tells which structure the pen
  // filled. Width 0 is raised to 1, and a pen that matches neither keeps 1.
  if (GetObjectA(dc->state.pen, sizeof pen, &pen) == sizeof pen)
    width = std::max(1, device_length_x(dc->state, pen.lopnWidth.x));
  else if (GetObjectA(dc->state.pen, sizeof extended, &extended) == sizeof extended)
    width = std::max(1, device_length_x(dc->state, static_cast<int>(extended.elpWidth)));
  auto spans = stroke_spans(dc->path, width);
  // Only the figures are replaced, so the path stays ready for a following fill, stroke or clip.
  dc->path.figures.clear();
  for (const RECT& s : spans) {
    path_figure f;
    // The span's exclusive right and bottom become corner coordinates, which figure_spans turns
    // back into exactly the same span.
    f.points = {{s.left, s.top}, {s.right, s.top}, {s.right, s.bottom}, {s.left, s.bottom}};
    f.closed = true;
    dc->path.figures.push_back(std::move(f));
  }
  return TRUE;
}

BOOL SelectClipPath(HDC hdc, int mode) {
  if (recorder_of(hdc)) {
    emf_word(hdc, 67, uint32_t(mode));
    return TRUE;
  }
  auto dc = drawing_dc(hdc);
  if (!dc || !ended_path(*dc)) return FALSE;
  // A bad mode is rejected before the path is cleared, so the caller can try again with the same
  // path.
  if (mode < RGN_AND || mode > RGN_COPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Rows beyond the DC's pixels can never be drawn, so the clip stops there.
  auto bitmap = dc_bitmap(*dc);
  // Without a bitmap there are no rows, and the region comes out empty.
  int rows = bitmap ? bitmap->height : 0;
  auto spans = figure_spans(figures_of(dc->path), dc->state.poly_fill_mode, 0, rows);
  dc->path.clear();
  // Clip regions are relative to the DC's origin, not to the surface.
  for (RECT& s : spans) OffsetRect(&s, -dc->window_offset.x, -dc->window_offset.y);
  HRGN region = make_region(std::move(spans));
  int kind = ExtSelectClipRgn(hdc, region, mode);
  // The DC's clip does not depend on this handle afterwards, so it is released here whether or not
  // the selection worked.
  DeleteObject(region);
  return kind != ERROR_REGION ? TRUE : FALSE;
}

}  // namespace win
