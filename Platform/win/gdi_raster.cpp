// Pixels: raster operations (binary for pens, ternary for blits), lines and
// shapes, fills, blits with masks, transparency and alpha, and gradients.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "Platform/win/backend.h"
#include "Platform/win/gdi.h"
#include "Platform/win/gdi_detail.h"
#include "Platform/win/metafile_recorder.h"
#include "Platform/win/window.h"

namespace win {

using namespace detail;

namespace {

// The result of a ternary raster operation over 32-bit words: bit i of the
// operation's index byte is the result for pattern, source and destination
// bits (P << 2 | S << 1 | D).
inline uint32_t rop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
  // These cases are shortcuts that give the same words as the loop below. For example 0x88 has
  // bits 3 and 7 set, the two entries where source and destination are both 1 whatever the pattern
  // is, which is s & d.
  switch (index) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x55: return ~d;
    case 0x5A: return p ^ d;
    default: break;
  }
  uint32_t result = 0;
  // A set index bit adds the term for its combination of inputs, worked on 32 pixels' bits in
  // parallel. For 0x5A, bits 1, 3, 4 and 6 are set: the entries where exactly one of P and D is 1,
  // so the sum is p ^ d. Alpha bits go through the same logic, which is why callers put 0xFF back
  // in the top byte.
  for (int i = 0; i < 8; ++i)
    if ((index >> i) & 1) result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return result;
}

// A binary raster operation (R2_ codes 1 to 16) over pen and destination.
inline uint32_t rop2(int mode, uint32_t p, uint32_t d) {
  if (mode == R2_COPYPEN) return p;
  // The mode less one is a four-entry truth table. R2_XORPEN is 7, so the table is 6, and the
  // terms p & ~d and ~p & d make up p ^ d.
  unsigned table = static_cast<unsigned>(mode - 1);
  uint32_t result = 0;
  if (table & 8) result |= p & d;
  if (table & 4) result |= p & ~d;
  if (table & 2) result |= ~p & d;
  if (table & 1) result |= ~p & ~d;
  return result;
}

// Bits 2, 3, 6 and 7 of the index byte are the results with a source bit of 1; the shift lays them
// over bits 0, 1, 4 and 5, the results with 0. A difference means the source matters. 0xF0 gives
// (0x3C ^ 0xF0) & 0x33 = 0, so no source is needed; 0xCC gives 0x33. The top byte of a four-way
// code is masked out.
bool rop_uses_source(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }

// What gets written: alpha stays opaque except where a copy carries it.
inline uint32_t finish(uint32_t value, bool mono) {
  // One-bit bitmaps are held as 32-bit words too, either opaque white or opaque black. An
  // operation that leaves even one colour bit set counts as white; the top byte has no say.
  if (mono) return (value & 0xFFFFFF) ? 0xFFFFFFFFu : 0xFF000000u;
  return value;
}

// Reduces a colour to black or white by weighted brightness, before it enters a raster operation.
// The weights add up to 100, hence the threshold of 128 * 100: full green gives 59 * 255 = 15045
// and turns white, full red gives 7650 and turns black. finish() is cruder, as it makes anything
// but black white.
inline uint32_t mono_of(COLORREF c) {
  int light = GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
  return light >= 128 * 100 ? 0xFFFFFFFFu : 0xFF000000u;
}

// The pattern source of a DC's brush at a device pixel.
struct pattern_source {
  bool none = false;
  uint32_t solid = 0;
  std::shared_ptr<bitmap_record> bitmap;
  uint32_t fore = 0, back = 0;  // for one-bit patterns: text and background colours
  // Tiles are anchored at device pixel (0, 0) and not at the shape being filled, so neighbouring
  // fills with one brush join up. The second modulo brings negative coordinates into range: with
  // width 8, x = -3 gives -3, then 5. The bitmap's width and height must not be zero.
  uint32_t at(int x, int y) const {
    if (!bitmap) return solid;
    int px = ((x % bitmap->width) + bitmap->width) % bitmap->width;
    int py = ((y % bitmap->height) + bitmap->height) % bitmap->height;
    uint32_t value = bitmap->data()[static_cast<size_t>(py) * bitmap->width + px];
    if (bitmap->bits_per_pixel == 1) return (value & 0xFFFFFF) ? back : fore;
    return value;
  }
};

// Resolves a brush handle once per drawing call, so that at() needs no handle lookup for a pixel.
// An unknown handle or a null brush comes back with none set, no bitmap and solid 0; callers
// decide whether that means drawing nothing or a pattern of zeros.
pattern_source brush_source(dc_record& dc, HGDIOBJ handle, bool mono) {
  pattern_source source;
  auto brush = handles::find_as<brush_record>(reinterpret_cast<uintptr_t>(handle), handle_kind::brush);
  if (!brush || brush->style == BS_NULL) {
    source.none = true;
    return source;
  }
  // The stock DC_BRUSH has no fixed colour of its own: it takes the one set in the DC being drawn
  // to.
  COLORREF color = handle == GetStockObject(DC_BRUSH) ? dc.state.dc_brush_color : brush->color;
  source.solid = mono ? mono_of(color) : to_pixel(color);
  if (brush->style == BS_PATTERN && brush->pattern) {
    // The shared pointer keeps the pattern's pixels alive for the length of the drawing call. at()
    // looks at the bitmap first, so the solid colour set above is not used for such a brush.
    source.bitmap = brush->pattern;
    source.fore = mono ? 0xFF000000u : to_pixel(dc.state.text_color);
    source.back = mono ? 0xFFFFFFFFu : to_pixel(dc.state.bk_color);
  }
  return source;
}

// A pen reduced to what the line code needs, with its width already in device pixels. The default
// is no pen, which is also the answer for an unknown handle and for PS_NULL.
struct pen_info {
  bool none = true;
  int width = 1;
  uint32_t pixel = 0;
};

pen_info pen_of(dc_record& dc, bool mono) {
  pen_info info;
  auto pen = handles::find_as<pen_record>(reinterpret_cast<uintptr_t>(dc.state.pen), handle_kind::pen);
  if (!pen || pen->style == PS_NULL) return info;
  info.none = false;
  COLORREF color = dc.state.pen == GetStockObject(DC_PEN) ? dc.state.dc_pen_color : pen->color;
  info.pixel = mono ? mono_of(color) : to_pixel(color);
  // The width is scaled by the horizontal mapping alone and held at one pixel or more, so a pen of
  // width 0, or one scaled down to nothing, still draws.
  info.width = std::max(1, device_length_x(dc.state, pen->width));
  return info;
}

// A DC ready for drawing: its target pixels and the area it may touch.
struct target {
  std::shared_ptr<dc_record> dc;
  std::shared_ptr<bitmap_record> bitmap;
  // Rectangles in the bitmap's own pixel coordinates. The list can be empty while ok() is true, so
  // code that takes its box must test for that first. Mixing operations count on the rectangles
  // not overlapping, since a pixel in two of them would be mixed twice.
  std::vector<RECT> area;
  bool mono = false;
  bool ok() const { return dc && bitmap; }
  bool inside(int x, int y) const {
    for (const RECT& r : area)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  }
  // Makes no range check: the position must have passed inside() or come from a rectangle cut to
  // the area.
  uint32_t& at(int x, int y) { return bitmap->data()[static_cast<size_t>(y) * bitmap->width + x]; }
};

// Gathers what a drawing call needs, and the caller must test ok() before using it. A metafile DC
// has no pixels, so it is turned into a failed target here; functions that can record have to
// branch off to the recorder before they call this.
target open_target(HDC hdc) {
  target t;
  t.dc = find_dc(hdc);
  if (!t.dc) return t;
  if (t.dc->kind == dc_kind::metafile) {
    SetLastError(50);
    t.dc = nullptr;
    return t;
  }
  t.bitmap = dc_bitmap(*t.dc);
  if (!t.bitmap) return t;
  t.area = drawable_area(*t.dc, *t.bitmap);
  t.mono = t.bitmap->bits_per_pixel == 1;
  return t;
}

void plot(target& t, int x, int y, uint32_t pixel, int mode) {
  if (!t.inside(x, y)) return;
  // The reference reads the old pixel and takes the new one. An operation may clear the top byte,
  // as R2_NOT does to an opaque pixel, so alpha is set again afterwards.
  uint32_t& d = t.at(x, y);
  d = finish(rop2(mode, pixel, d) | 0xFF000000u, t.mono);
}

void plot_pen(target& t, int x, int y, const pen_info& pen) {
  if (pen.width <= 1) {
    plot(t, x, y, pen.pixel, t.dc->state.rop2);
    return;
  }
  // The square reaches from -half to width - half - 1: -1 to 1 for width 3, and -2 to 1 for width
  // 4. draw_wide_line places its square by the same rule.
  int half = pen.width / 2;
  for (int dy = -half; dy < pen.width - half; ++dy)
    for (int dx = -half; dx < pen.width - half; ++dx) plot(t, x + dx, y + dy, pen.pixel, t.dc->state.rop2);
}

// The box around every part of the target's area.
RECT area_box(const target& t) {
  // The list must hold at least one rectangle, as front() has no meaning on an empty one. The box
  // may include pixels between the rectangles that are outside the area, so it serves for
  // rejecting and cutting but not for clipping.
  RECT box = t.area.front();
  for (const RECT& r : t.area) UnionRect(&box, &box, &r);
  return box;
}

// Cuts the segment from a to b to the box grown by `margin` on each side
// (Liang and Barsky); false when no part of it lies there.
bool cut_to_box(const RECT& box, int margin, POINT& a, POINT& b) {
  // The differences are taken in double because those of two far-off points can pass the 32-bit
  // range.
  const double x0 = a.x, y0 = a.y, ddx = double(b.x) - a.x, ddy = double(b.y) - a.y;
  // The part of the segment still kept, as fractions of the way from a to b. An edge can only
  // narrow it.
  double t0 = 0, t1 = 1;
  auto edge = [&](double p, double q) {
    // p is how fast the segment moves towards the outside of this edge and q the room left before
    // it. With p at 0 the segment runs parallel, and the sign of q alone decides. A negative p
    // means it is coming in, which raises t0; a positive one means it is leaving, which lowers t1.
    // Once t0 passes t1 nothing is left.
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    return t0 <= t1;
  };
  if (!edge(-ddx, x0 - (double(box.left) - margin)) || !edge(ddx, (double(box.right) + margin) - x0) ||
      !edge(-ddy, y0 - (double(box.top) - margin)) || !edge(ddy, (double(box.bottom) + margin) - y0))
    return false;
  // For a box from 0 to 100 both ways and margin 2, the segment from (-1000, 50) to (1000, 50)
  // keeps t from 0.499 to 0.551 and becomes (-2, 50) to (102, 50). An end that is not cut keeps
  // its exact position, and a and b are left alone when the answer is false.
  const POINT from{static_cast<LONG>(std::lround(x0 + t0 * ddx)), static_cast<LONG>(std::lround(y0 + t0 * ddy))};
  const POINT to{static_cast<LONG>(std::lround(x0 + t1 * ddx)), static_cast<LONG>(std::lround(y0 + t1 * ddy))};
  a = from, b = to;
  return true;
}

// A wide pen's line: the pixels its square covers moving from a to b, the
// convex hull of the squares at both ends, filled once (so that a mixing
// raster operation meets each pixel once) and only where it meets the
// target, whatever the length and the width.
// Answers true when the square covered the whole target: the rest of that
// stroke then has nothing left to paint.
bool draw_wide_line(target& t, POINT a, POINT b, const pen_info& pen) {
  // Only the part of the line whose square can reach the target is filled:
  // a segment far off it costs nothing, one crossing it only its rows there.
  if (t.area.empty()) return false;
  const RECT box = area_box(t);
  const int half = pen.width / 2;
  const int mode = t.dc->state.rop2;
  // A pen so wide that its square at the line's point nearest the target's
  // centre covers the whole target fills the target once: a huge pen along
  // many segments would fill it again for each.
  {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, length = dx * dx + dy * dy;
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    // The point of the segment nearest the centre, by projecting the centre on the line and
    // holding the result between the ends. A segment of no length uses its first point and avoids
    // the division by zero.
    const double u = length > 0 ? std::clamp(((cx - a.x) * dx + (cy - a.y) * dy) / length, 0.0, 1.0) : 0;
    const double px = std::round(a.x + u * dx), py = std::round(a.y + u * dy);
    // The square is half-open: it starts at px - half and ends just before px - half + width. It
    // has to contain the whole box, so it also contains the rectangles of the area within it.
    if (px - half <= box.left && px - half + pen.width >= box.right && py - half <= box.top &&
        py - half + pen.width >= box.bottom) {
      for (const RECT& clip : t.area)
        for (int y = clip.top; y < clip.bottom; ++y) {
          uint32_t* row = t.bitmap->data() + static_cast<size_t>(y) * t.bitmap->width;
          for (int x = clip.left; x < clip.right; ++x)
            row[x] = finish(rop2(mode, pen.pixel, row[x]) | 0xFF000000u, t.mono);
        }
      return true;
    }
  }
  // A pen's square reaches at most its own width from the centre, so a cut end this far outside
  // the box leaves no visible end cap within it. Cutting also bounds the hull's size.
  if (!cut_to_box(box, pen.width + 2, a, b)) return false;
  std::vector<POINT> corners;
  for (POINT p : {a, b}) {
    // The corners are worked out in 64 bits because a position plus a very large pen width can
    // pass the int range; they are then clamped before going back into a POINT.
    const long long left = (long long)p.x - half, top = (long long)p.y - half;
    const long long right = left + pen.width, bottom = top + pen.width;
    for (long long x : {left, right})
      for (long long y : {top, bottom})
        corners.push_back(POINT{static_cast<LONG>(std::clamp(x, -(1LL << 30), 1LL << 30)),
                                static_cast<LONG>(std::clamp(y, -(1LL << 30), 1LL << 30))});
  }
  // Andrew's monotone chain.
  std::sort(corners.begin(), corners.end(),
            [](POINT p, POINT q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
  // The cross product tells which way the path o, p, q turns. It is formed in double, since a
  // product of two coordinate differences can pass 32 bits.
  auto cross = [](POINT o, POINT p, POINT q) {
    return double(p.x - o.x) * double(q.y - o.y) - double(p.y - o.y) * double(q.x - o.x);
  };
  std::vector<POINT> hull(2 * corners.size());
  size_t k = 0;
  // One side of the hull, from left to right. A point that makes no proper turn is dropped, which
  // also removes duplicates: when a equals b, the eight corners are four points held twice.
  for (size_t i = 0; i < corners.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0) --k;
    hull[k++] = corners[i];
  }
  // The other side, from right to left. The limit stops the inner loop from removing points of the
  // finished first side, and the walk starts one before the last corner because that one is
  // already on the hull.
  for (size_t i = corners.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0) --k;
    hull[k++] = corners[i];
  }
  // The second side ends on the point the first began with, so that repeat is dropped.
  hull.resize(k > 1 ? k - 1 : k);
  for (const RECT& span : figure_spans({hull}, WINDING, 0, t.bitmap->height))
    for (const RECT& clip : t.area) {
      RECT cut;
      if (!IntersectRect(&cut, &span, &clip)) continue;
      // The row is taken from cut.top alone, so this relies on spans that are one pixel high.
      uint32_t* row = t.bitmap->data() + static_cast<size_t>(cut.top) * t.bitmap->width;
      for (int x = cut.left; x < cut.right; ++x) row[x] = finish(rop2(mode, pen.pixel, row[x]) | 0xFF000000u, t.mono);
    }
  return false;
}

// Bresenham from a to b, the last pixel left out as LineTo does; true when
// a wide pen covered the whole target (see draw_wide_line).
bool draw_line(target& t, POINT a, POINT b, const pen_info& pen) {
  if (pen.none) return false;
  // Counts the pixels along the longer axis, in 64 bits because two int coordinates can differ by
  // more than an int holds. Equal ends give 0 and paint nothing, in keeping with the last pixel
  // being left out.
  const long long steps = std::max(std::llabs((long long)b.x - a.x), std::llabs((long long)b.y - a.y));
  if (steps == 0) return false;
  if (pen.width > 1) {
    // A wide pen is filled once, from the first pixel to the one before b.
    const double f = double(steps - 1) / double(steps);
    // One step back from b along the line. From (0, 0) to (10, 4) there are 10 steps, so the
    // fraction is 0.9 and the last centre is (9, 4). A line of one step gives a itself, which
    // draws a single square.
    const POINT last{static_cast<LONG>(std::lround(a.x + (double(b.x) - a.x) * f)),
                     static_cast<LONG>(std::lround(a.y + (double(b.y) - a.y) * f))};
    return draw_wide_line(t, a, last, pen);
  }
  // A line much longer than the target is cut to the target's neighbourhood
  // first (the pixels it draws there may move by one).
  if (t.area.empty()) return false;
  const RECT box = area_box(t);
  // In a target of 800 by 600 this concerns lines of more than 2816 steps; shorter ones keep their
  // exact pixels. After the cut the differences below fit an int, and the loop no longer walks
  // along the far-off part.
  if (steps > 2 * (int64_t(box.right - box.left) + (box.bottom - box.top)) + 16 && !cut_to_box(box, 2, a, b)) return false;
  // dy is kept negative so that one error term serves both axes and slopes of either kind.
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    plot_pen(t, x, y, pen);
    // Both tests use the error from before this step, so a step may move along x, y or both. From
    // (0, 0) to (4, 2) the pixels are (0, 0), (1, 1), (2, 1) and (3, 2); the loop ends on reaching
    // (4, 2) without painting it, and a following segment starts there.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return false;
}

// Fills a device rectangle with a pattern through a ternary operation.
void pattern_rect(target& t, RECT r, const pattern_source& pattern, uint8_t index) {
  // The rectangle may reach outside the bitmap: cutting it to the area is what keeps the row
  // writes within bounds. A rectangle that misses the area paints nothing.
  for (const RECT& clip : t.area) {
    RECT cut;
    if (!IntersectRect(&cut, &r, &clip)) continue;
    for (int y = cut.top; y < cut.bottom; ++y) {
      uint32_t* row = t.bitmap->data() + static_cast<size_t>(y) * t.bitmap->width;
      // A plain copy of one colour needs neither the old pixels nor a pattern lookup, so a row can
      // be filled in one go.
      if (index == 0xF0 && !pattern.bitmap) {
        uint32_t value = finish(pattern.solid, t.mono);
        // White and black, the usual backgrounds, repeat one byte.
        if ((value & 0xFF) * 0x01010101u == value)
          std::memset(row + cut.left, static_cast<int>(value & 0xFF), sizeof(uint32_t) * (cut.right - cut.left));
        else
          std::fill(row + cut.left, row + cut.right, value);
        continue;
      }
      // The source word is passed as 0, so the index must be one whose result does not depend on
      // the source. PatBlt turns away other codes with rop_uses_source before coming here.
      for (int x = cut.left; x < cut.right; ++x)
        row[x] = finish(rop3(index, pattern.at(x, y), 0, row[x]) | 0xFF000000u, t.mono);
    }
  }
}

// Fills closed figures (device points) by the fill mode.
void fill_figures(target& t, const std::vector<std::vector<POINT>>& figures, int fill_mode,
                  const pattern_source& pattern) {
  if (pattern.none) return;
  // Spans are asked for between rows 0 and the bitmap's height only, so a figure reaching far
  // above or below yields no rows there. pattern_rect then does the exact clipping.
  for (const RECT& span : figure_spans(figures, fill_mode, 0, t.bitmap->height)) pattern_rect(t, span, pattern, 0xF0);
}

// A source of pixels for blits: the DC's bitmap with the monochrome rules.
struct source_pixels {
  std::shared_ptr<bitmap_record> bitmap;
  bool mono = false;
  uint32_t fore = 0, back = 0;  // one-bit source into colour: text and background of the destination
  COLORREF source_bk = 0;       // colour source into one-bit: the source's background is white
  bool to_mono = false;
  // False means the position is outside the source bitmap; blit then leaves the destination pixel
  // as it was.
  bool get(int x, int y, uint32_t* out) const {
    if (x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return false;
    uint32_t value = bitmap->data()[static_cast<size_t>(y) * bitmap->width + x];
    // Colours are translated only when the depths differ. Between two one-bit bitmaps, or two
    // colour ones, the word passes unchanged, with its alpha.
    if (mono && !to_mono) value = (value & 0xFFFFFF) ? back : fore;
    else if (!mono && to_mono) value = (to_colorref(value) == source_bk) ? 0xFFFFFFFFu : 0xFF000000u;
    *out = value;
    return true;
  }
};

// The destination must have been opened and found ok, since its DC supplies the colours for a
// one-bit source. The source's own DC supplies the background colour that turns white on the way
// to one bit. The outputs are to be used only when the answer is true.
bool open_source(HDC hdc, const target& dest, source_pixels* out, dc_record** dc_out) {
  auto dc = find_dc(hdc);
  if (!dc) return false;
  out->bitmap = dc_bitmap(*dc);
  if (!out->bitmap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  out->mono = out->bitmap->bits_per_pixel == 1;
  out->to_mono = dest.mono;
  out->fore = to_pixel(dest.dc->state.text_color);
  out->back = to_pixel(dest.dc->state.bk_color);
  out->source_bk = dc->state.bk_color;
  *dc_out = dc.get();
  return true;
}

// The general blit: destination and source rectangles in device pixels,
// nearest-pixel stretching, an optional one-bit mask choosing between two
// operations, or a per-pixel function.
template <typename Combine>
void blit(target& t, RECT dest, const source_pixels* source, RECT src, Combine combine, bool flip_x = false,
          bool flip_y = false) {
  int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
  int sw = src.right - src.left, sh = src.bottom - src.top;
  // Leaving here for an empty destination also keeps dw and dh from being zero divisors in the
  // stretching below.
  if (dw <= 0 || dh <= 0) return;
  bool same_size = sw == dw && sh == dh;
  // A source that is also the destination is read from a copy.
  pixel_words copy;
  source_pixels from;
  if (source) {
    from = *source;
    if (source->bitmap == t.bitmap) {
      // Without the copy, a scroll within one bitmap would read pixels that this same loop had
      // already overwritten.
      copy.assign(t.bitmap->data(), t.bitmap->data() + static_cast<size_t>(t.bitmap->width) * t.bitmap->height);
      // A temporary record takes the place of the real source, so get() works unchanged. Swapping
      // hands over the words without copying them a second time, and the colour rules came along
      // with the assignment above.
      from.bitmap = std::make_shared<bitmap_record>();
      from.bitmap->width = t.bitmap->width;
      from.bitmap->height = t.bitmap->height;
      from.bitmap->bits_per_pixel = t.bitmap->bits_per_pixel;
      from.bitmap->pixels.swap(copy);
    }
  }
  for (const RECT& clip : t.area) {
    RECT cut;
    if (!IntersectRect(&cut, &dest, &clip)) continue;
    for (int y = cut.top; y < cut.bottom; ++y) {
      // Distances are measured from the uncut rectangle's edge, so clipping hides part of the
      // image without shifting it. Stretching 10 source rows to 5, the row at offset 3 reads
      // source offset 3 * 10 / 5 = 6. The product is taken in 64 bits so that large extents do not
      // overflow.
      int sy = same_size ? src.top + (y - dest.top) : src.top + static_cast<int>((int64_t{y - dest.top} * sh) / dh);
      // Mirrors within the source rectangle, whose bottom is exclusive: with rows 0 to 10, row 0
      // becomes 9 and row 9 becomes 0.
      if (flip_y) sy = src.top + src.bottom - 1 - sy;
      uint32_t* row = t.bitmap->data() + static_cast<size_t>(y) * t.bitmap->width;
      for (int x = cut.left; x < cut.right; ++x) {
        int sx = same_size ? src.left + (x - dest.left) : src.left + static_cast<int>((int64_t{x - dest.left} * sw) / dw);
        if (flip_x) sx = src.left + src.right - 1 - sx;
        uint32_t s = 0;
        // With no source, s stays 0 and combine still runs. With one, a position outside its
        // bitmap skips the pixel altogether.
        if (source && !from.get(sx, sy, &s)) continue;
        combine(x, y, sx, sy, s, row[x]);
      }
    }
  }
}

// SRCCOPY between equal sizes: whole rows at once.
bool fast_copy(target& t, RECT dest, const source_pixels& source, POINT src) {
  // Differing depths need colour translation, and one shared bitmap could overlap itself, which
  // memcpy does not allow. False tells the caller that nothing was drawn and the general blit must
  // do the work; true is also the answer when clipping leaves nothing to copy.
  if (source.mono != t.mono || source.bitmap == t.bitmap) return false;
  for (const RECT& clip : t.area) {
    RECT cut;
    if (!IntersectRect(&cut, &dest, &clip)) continue;
    // Clip against the source bitmap too.
    int sx0 = src.x + (cut.left - dest.left);
    // The copied columns shrink to those the source has. With a source start of -5, the left edge
    // moves 5 pixels right and reading begins at column 0; the destination pixels passed over stay
    // as they are, just as in blit.
    int left = cut.left, right = cut.right;
    if (sx0 < 0) left -= sx0, sx0 = 0;
    right = std::min<int>(right, left + (source.bitmap->width - sx0));
    if (right <= left) continue;
    for (int y = cut.top; y < cut.bottom; ++y) {
      int sy = src.y + (y - dest.top);
      if (sy < 0 || sy >= source.bitmap->height) continue;
      std::memcpy(t.bitmap->data() + static_cast<size_t>(y) * t.bitmap->width + left,
                  source.bitmap->data() + static_cast<size_t>(sy) * source.bitmap->width + sx0,
                  static_cast<size_t>(right - left) * 4);
    }
  }
  return true;
}

// Extents come unchecked from metafile records and scripts: an end past the
// int range is held at the limit instead of wrapping round.
int end_of(int start, int length) {
  // The sum is formed in 64 bits first: 2000000000 + 2000000000 comes out as 2147483647 and not as
  // a negative number.
  return static_cast<int>(std::clamp<int64_t>(int64_t{start} + length, INT_MIN, INT_MAX));
}

// The source rectangle goes through the source DC's own mapping, which may differ from the
// destination's. Callers compare the device sizes afterwards to see whether to stretch.
RECT device_source_rect(dc_record& dc, int x, int y, int width, int height) {
  return to_device_rect(dc, x, y, end_of(x, width), end_of(y, height));
}

// Called after pixels have been written. For a window DC the backend is told that the surface of
// the top-level window has changed; drawing on other kinds of DC needs no such notice.
void changed(target& t) {
  if (t.dc && t.dc->kind == dc_kind::window)
    if (window_backend* backend = current_window_backend()) backend->surface_changed(GetAncestor(t.dc->hwnd, GA_ROOT));
}

}  // namespace

namespace detail {

// Scales a length and not a position, so origins play no part and a mirrored axis does not make
// the result negative: with extents of 1000 to -500, a length of 10 gives 5. Under MM_TEXT, or
// with a zero window extent that could not be divided by, the length is returned as given, sign
// included.
int device_length_x(const dc_state& s, int length) {
  if (s.map_mode == MM_TEXT || s.window_ext.cx == 0) return length;
  return static_cast<int>(std::lround(std::abs(static_cast<double>(length) * s.viewport_ext.cx / s.window_ext.cx)));
}

// The vertical counterpart of device_length_x, with the same rules on the y extents.
int device_length_y(const dc_state& s, int length) {
  if (s.map_mode == MM_TEXT || s.window_ext.cy == 0) return length;
  return static_cast<int>(std::lround(std::abs(static_cast<double>(length) * s.viewport_ext.cy / s.window_ext.cy)));
}

// The points are already in device pixels and are not mapped again. The fill mode is the caller's,
// not the one in the DC's state.
void fill_device_figures(HDC hdc, const std::vector<std::vector<POINT>>& figures, int fill_mode) {
  target t = open_target(hdc);
  if (!t.ok()) return;
  fill_figures(t, figures, fill_mode, brush_source(*t.dc, t.dc->state.brush, t.mono));
  changed(t);
}

void stroke_device_points(HDC hdc, const std::vector<POINT>& points, bool closed) {
  target t = open_target(hdc);
  if (!t.ok() || points.size() < 2) return;
  pen_info pen = pen_of(*t.dc, t.mono);
  // One stroke: once a segment's pen has covered the whole target, every
  // pixel is painted and the segments after it add nothing.
  bool covered = false;
  // A segment leaves out its last pixel and the next one starts on it, so a thin pen with a mixing
  // operation paints a joint once and not twice.
  for (size_t i = 1; i < points.size() && !covered; ++i) covered = draw_line(t, points[i - 1], points[i], pen);
  // Two points have no third side to close: going back would retrace the same line, and with an
  // exclusive-or pen largely undo it.
  if (!covered && closed && points.size() > 2) draw_line(t, points.back(), points.front(), pen);
  changed(t);
}

}  // namespace detail

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  // A recording keeps the pixel for its playback; the colour is answered as asked.
  if (recorder_of(hdc)) return emf_set_pixel(hdc, x, y, color) ? (color & 0xFFFFFF) : CLR_INVALID;
  target t = open_target(hdc);
  if (!t.ok()) return CLR_INVALID;
  POINT p = to_device(*t.dc, x, y);
  // A pixel outside the drawable area is reported as a failure, even if it exists in the bitmap.
  if (!t.inside(p.x, p.y)) return CLR_INVALID;
  // The colour is stored directly, without the DC's raster operation. Reading it back gives the
  // caller the colour really kept, so a one-bit target answers black or white.
  t.at(p.x, p.y) = t.mono ? mono_of(color) : to_pixel(color);
  return to_colorref(t.at(p.x, p.y));
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  target t = open_target(hdc);
  if (!t.ok()) return CLR_INVALID;
  POINT p = to_device(*t.dc, x, y);
  // Reading is held to the same area as drawing, so a clipped pixel answers CLR_INVALID whatever
  // colour it has.
  if (!t.inside(p.x, p.y)) return CLR_INVALID;
  return to_colorref(t.at(p.x, p.y));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  // The old position has to be handed out before it is overwritten. Positions are kept in logical
  // units and mapped at the time they are used, so a later change of mapping moves the start of
  // the next line.
  if (old) *old = dc->state.position;
  dc->state.position = POINT{x, y};
  // The last argument starts a new figure in the path, so lines that follow do not connect to the
  // earlier one.
  if (path_record* path = recording_path(*dc)) path_add(*path, to_device(*dc, x, y), true);
  detail::emf_move_to(hdc, x, y);
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  // A call takes one of three routes, tried in this order: the recorder, an open path, then
  // pixels. On each successful one the current position ends up at the new point, as the next
  // LineTo starts there.
  if (recorder_of(hdc)) {
    const BOOL ok = emf_line_to(hdc, x, y);
    if (auto dc = find_dc(hdc)) dc->state.position = POINT{x, y};
    return ok;
  }
  if (auto dc = find_dc(hdc))
    if (path_record* path = recording_path(*dc)) {
      // With no open figure to extend, the line's start must be added first, or the path would
      // lack its first point. Otherwise the open figure's last point already serves as the start.
      if (path->figures.empty() || path->figures.back().closed)
        path_add(*path, to_device(*dc, dc->state.position.x, dc->state.position.y), true);
      path_add(*path, to_device(*dc, x, y), false);
      dc->state.position = POINT{x, y};
      return TRUE;
    }
  target t = open_target(hdc);
  if (!t.ok()) return FALSE;
  // The start comes from the stored position, so that is updated only after the line is drawn.
  draw_line(t, to_device(*t.dc, t.dc->state.position.x, t.dc->state.position.y), to_device(*t.dc, x, y),
            pen_of(*t.dc, t.mono));
  t.dc->state.position = POINT{x, y};
  changed(t);
  return TRUE;
}

// Records a point list as one figure when the DC records a path.
static bool recorded(HDC hdc, const POINT* points, int count, bool closed) {
  auto dc = find_dc(hdc);
  path_record* path = dc ? recording_path(*dc) : nullptr;
  if (!path) return false;
  // The first point opens a new figure and the others extend it.
  for (int i = 0; i < count; ++i) path_add(*path, to_device(*dc, points[i].x, points[i].y), i == 0);
  // Relies on a count of at least one, which gives a last figure to mark. Polyline and Polygon
  // refuse fewer than two points beforehand, and Rectangle passes four.
  path->figures.back().closed = closed;
  return true;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  // The recorder is asked before the path and the pixels, since open_target refuses a metafile DC.
  if (recorder_of(hdc)) return emf_points(hdc, 4, points, count);
  if (recorded(hdc, points, count, false)) return TRUE;
  target t = open_target(hdc);
  if (!t.ok()) return FALSE;
  pen_info pen = pen_of(*t.dc, t.mono);
  // Segments share their joints without painting them twice, and the very last point stays
  // unpainted, as with LineTo. The current position is neither used nor moved.
  for (int i = 1; i < count; ++i)
    draw_line(t, to_device(*t.dc, points[i - 1].x, points[i - 1].y), to_device(*t.dc, points[i].x, points[i].y), pen);
  changed(t);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  if (recorder_of(hdc)) return emf_points(hdc, 3, points, count);
  if (recorded(hdc, points, count, true)) return TRUE;
  target t = open_target(hdc);
  if (!t.ok()) return FALSE;
  std::vector<POINT> device;
  for (int i = 0; i < count; ++i) device.push_back(to_device(*t.dc, points[i].x, points[i].y));
  // The interior goes first so that the outline drawn afterwards lies on top of it.
  fill_figures(t, {device}, t.dc->state.poly_fill_mode, brush_source(*t.dc, t.dc->state.brush, t.mono));
  pen_info pen = pen_of(*t.dc, t.mono);
  // The modulo joins the last point to the first, so callers need not repeat the first point.
  for (int i = 0; i < count; ++i) draw_line(t, device[i], device[(i + 1) % count], pen);
  changed(t);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  if (recorder_of(hdc)) return emf_box(hdc, 43, left, top, right, bottom);
  POINT corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  if (recorded(hdc, corners, 4, true)) return TRUE;
  target t = open_target(hdc);
  if (!t.ok()) return FALSE;
  RECT r = to_device_rect(*t.dc, left, top, right, bottom);
  pen_info pen = pen_of(*t.dc, t.mono);
  pattern_source brush = brush_source(*t.dc, t.dc->state.brush, t.mono);
  // With no pen the filled area is one pixel smaller on the right and bottom.
  RECT inside = pen.none ? RECT{r.left, r.top, r.right - 1, r.bottom - 1} : r;
  if (!brush.none) pattern_rect(t, inside, brush, 0xF0);
  // Right and bottom are exclusive, so the border runs along right - 1 and bottom - 1. For a
  // rectangle from (0, 0) to (10, 5) the far corner is (9, 4).
  if (!pen.none && r.right > r.left && r.bottom > r.top) {
    POINT corners[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                        {r.left, r.top}};
    // Four lines that leave out their last pixel meet in a closed ring, with a thin pen painting
    // each corner once.
    for (int i = 0; i < 4; ++i) draw_line(t, corners[i], corners[i + 1], pen);
  }
  changed(t);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  if (recorder_of(hdc)) return emf_box(hdc, 42, left, top, right, bottom);
  if (auto dc = find_dc(hdc))
    if (path_record* path = recording_path(*dc)) {
      auto outline = ellipse_outline(to_device_rect(*dc, left, top, right, bottom));
      for (size_t i = 0; i < outline.size(); ++i) path_add(*path, outline[i], i == 0);
      // Marking is skipped for an empty outline, which has added no figure: back() would then
      // touch an earlier figure or none.
      if (!outline.empty()) path->figures.back().closed = true;
      return TRUE;
    }
  target t = open_target(hdc);
  if (!t.ok()) return FALSE;
  RECT r = to_device_rect(*t.dc, left, top, right, bottom);
  // The centre is that of the pixels covered, and the radii are half the full extent. For left 0
  // and right 10, cx is 4.5 and rx is 5, so columns 0 and 9 lie evenly at 0.9 of the radius on
  // either side.
  double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
  double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
  if (rx <= 0 || ry <= 0) return TRUE;
  pen_info pen = pen_of(*t.dc, t.mono);
  pattern_source brush = brush_source(*t.dc, t.dc->state.brush, t.mono);
  // The pen's band lies inside the outline, between this inner ellipse and the outer one. A pen
  // wider than the radius leaves an inner radius of 0, and the whole shape then takes the pen's
  // colour.
  double inner_rx = std::max(rx - pen.width, 0.0), inner_ry = std::max(ry - pen.width, 0.0);
  // The loops are held to the bitmap to bound the work for a huge ellipse; the area itself is
  // tested pixel by pixel through plot() and inside().
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, t.bitmap->height); ++y)
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, t.bitmap->width); ++x) {
      double nx = (x - cx) / rx, ny = (y - cy) / ry;
      if (nx * nx + ny * ny > 1.0) continue;
      // The tests for zero come first so that the divisions by the inner radii are not reached
      // with a zero. Without a pen, edge is false and the brush fills right to the rim.
      bool edge = !pen.none && (inner_rx == 0 || inner_ry == 0 ||
                                ((x - cx) / inner_rx) * ((x - cx) / inner_rx) + ((y - cy) / inner_ry) * ((y - cy) / inner_ry) > 1.0);
      if (edge) plot(t, x, y, pen.pixel, t.dc->state.rop2);
      else if (!brush.none && t.inside(x, y)) t.at(x, y) = finish(brush.at(x, y), t.mono);
    }
  changed(t);
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  // A brush value from 1 to 31 is a system colour index plus one.
  uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // This has to happen before the handle is checked, since such a small number is no handle. For
  // instance 6 stands for system colour 5.
  if (value > 0 && value <= 31) brush = GetSysColorBrush(static_cast<int>(value) - 1);
  if (handles::kind_of(reinterpret_cast<uintptr_t>(brush)) != handle_kind::brush) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (recorder_of(hdc)) return emf_fill_rect(hdc, rect, brush);
  target t = open_target(hdc);
  if (!t.ok()) return 0;
  pattern_source pattern = brush_source(*t.dc, brush, t.mono);
  // A null brush paints nothing and the call still succeeds.
  if (!pattern.none) pattern_rect(t, to_device_rect(*t.dc, rect->left, rect->top, rect->right, rect->bottom), pattern, 0xF0);
  changed(t);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  target t = open_target(hdc);
  if (!t.ok()) return 0;
  pattern_source pattern = brush_source(*t.dc, brush, t.mono);
  // Here a null brush counts as failure, unlike in FillRect.
  if (pattern.none) return 0;
  RECT r = to_device_rect(*t.dc, rect->left, rect->top, rect->right, rect->bottom);
  if (IsRectEmpty(&r)) return 1;
  // The frame is one device pixel thick whatever the mapping. The strips overlap at the corners,
  // which does no harm because a plain pattern copy gives the same result twice.
  pattern_rect(t, RECT{r.left, r.top, r.right, r.top + 1}, pattern, 0xF0);
  pattern_rect(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, pattern, 0xF0);
  pattern_rect(t, RECT{r.left, r.top, r.left + 1, r.bottom}, pattern, 0xF0);
  pattern_rect(t, RECT{r.right - 1, r.top, r.right, r.bottom}, pattern, 0xF0);
  changed(t);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  if (!rect) return FALSE;
  // DSTINVERT has index 0x55 and reads the destination alone, so the DC's brush does not affect
  // the result. Inverting the same rectangle again brings the colours back.
  return PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  // There is no source DC to read from, so a code whose result depends on one is refused before
  // anything is drawn or recorded.
  if (rop_uses_source(rop)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (recorder_of(hdc)) return emf_blit(hdc, 76, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
  target t = open_target(hdc);
  if (!t.ok()) return FALSE;
  pattern_source pattern = brush_source(*t.dc, t.dc->state.brush, t.mono);
  // Operations such as DSTINVERT make no use of the pattern and must run under a null brush too,
  // so that brush becomes a pattern of zeros.
  if (pattern.none) pattern.solid = 0, pattern.none = false;
  // The index is the third byte of the code: DSTINVERT is 0x00550009, which gives 0x55.
  pattern_rect(t, to_device_rect(*t.dc, x, y, end_of(x, width), end_of(y, height)), pattern, static_cast<uint8_t>(rop >> 16));
  changed(t);
  return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth, int sheight,
                DWORD rop) {
  // Without need of a source, the source DC is not looked at and may be null.
  if (!rop_uses_source(rop)) return PatBlt(dest, x, y, width, height, rop);
  if (recorder_of(dest)) return emf_blit(dest, 77, x, y, width, height, src, sx, sy, swidth, sheight, rop);
  target t = open_target(dest);
  if (!t.ok()) return FALSE;
  source_pixels source;
  dc_record* source_dc = nullptr;
  if (!open_source(src, t, &source, &source_dc)) return FALSE;
  RECT d = to_device_rect(*t.dc, x, y, end_of(x, width), end_of(y, height));
  RECT s = device_source_rect(*source_dc, sx, sy, swidth, sheight);
  // Extents of opposite signs (in device pixels) mirror the image.
  POINT d0 = to_device(*t.dc, x, y), d1 = to_device(*t.dc, end_of(x, width), end_of(y, height));
  POINT s0 = to_device(*source_dc, sx, sy), s1 = to_device(*source_dc, end_of(sx, swidth), end_of(sy, sheight));
  // Mirroring shows when exactly one side runs backwards; if both do, the two cancel out. A width
  // of -10 against a source width of 10 flips the image, while -10 against -10 does not.
  bool flip_x = (d1.x < d0.x) != (s1.x < s0.x), flip_y = (d1.y < d0.y) != (s1.y < s0.y);
  uint8_t index = static_cast<uint8_t>(rop >> 16);
  // The row copy serves only a plain copy at equal device size with no mirroring. If fast_copy
  // declines, the general route below produces the image.
  if (index == 0xCC && !flip_x && !flip_y && d.right - d.left == s.right - s.left && d.bottom - d.top == s.bottom - s.top &&
      fast_copy(t, d, source, POINT{s.left, s.top})) {
    changed(t);
    return TRUE;
  }
  pattern_source pattern = brush_source(*t.dc, t.dc->state.brush, t.mono);
  bool mono = t.mono;
  blit(t, d, &source, s, [&](int px, int py, int, int, uint32_t sp, uint32_t& dp) {
    // A plain copy passes on the source's alpha, the same as the row copy does. For other
    // operations the top byte is a product of the bit logic and is set to opaque.
    uint32_t value = index == 0xCC ? sp : rop3(index, pattern.at(px, py), sp, dp) | 0xFF000000u;
    dp = finish(value, mono);
  }, flip_x, flip_y);
  changed(t);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
  // A blit that reads a source gets its own kind of record here. One that does not goes on through
  // StretchBlt to PatBlt, which records it.
  if (recorder_of(dest) && rop_uses_source(rop))
    return emf_blit(dest, 76, x, y, width, height, src, sx, sy, width, height, rop);
  return StretchBlt(dest, x, y, width, height, src, sx, sy, width, height, rop);
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, HBITMAP mask, int mx, int my,
             DWORD rop4) {
  // With no mask the foreground operation applies everywhere, so the background code in the top
  // byte is stripped off.
  if (!mask) return BitBlt(dest, x, y, width, height, src, sx, sy, rop4 & 0xFFFFFF);
  auto mask_bitmap = find_bitmap(mask);
  if (!mask_bitmap || mask_bitmap->bits_per_pixel != 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  target t = open_target(dest);
  if (!t.ok()) return FALSE;
  // Bits 16 to 23 hold the operation where the mask is 1, and bits 24 to 31 the one where it is 0.
  // In 0xF0CC0020 the source is copied under the mask's ones and the pattern elsewhere.
  uint8_t fore = static_cast<uint8_t>(rop4 >> 16), back = static_cast<uint8_t>(rop4 >> 24);
  source_pixels source;
  dc_record* source_dc = nullptr;
  bool has_source = src && open_source(src, t, &source, &source_dc);
  // A missing source is accepted as long as neither operation reads it; one operation that does is
  // enough to fail.
  if (!has_source && (rop_uses_source(static_cast<DWORD>(fore) << 16) || rop_uses_source(static_cast<DWORD>(back) << 16)))
    return FALSE;
  RECT d = to_device_rect(*t.dc, x, y, end_of(x, width), end_of(y, height));
  RECT s = has_source ? device_source_rect(*source_dc, sx, sy, width, height) : d;
  pattern_source pattern = brush_source(*t.dc, t.dc->state.brush, t.mono);
  bool mono = t.mono;
  auto combine = [&](int px, int py, int, int, uint32_t sp, uint32_t& dp) {
    // The mask is laid over the destination from its uncut corner, one mask pixel to a device
    // pixel, so clipping does not shift it. Positions beyond the mask's edge take the background
    // operation.
    int mxp = mx + (px - d.left), myp = my + (py - d.top);
    bool on = mxp >= 0 && myp >= 0 && mxp < mask_bitmap->width && myp < mask_bitmap->height &&
              (mask_bitmap->data()[static_cast<size_t>(myp) * mask_bitmap->width + mxp] & 0xFFFFFF);
    dp = finish(rop3(on ? fore : back, pattern.at(px, py), sp, dp) | 0xFF000000u, mono);
  };
  blit(t, d, has_source ? &source : nullptr, s, combine);
  changed(t);
  return TRUE;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth, int sheight,
                    UINT transparent) {
  if (width < 0 || height < 0 || swidth < 0 || sheight < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (recorder_of(dest)) return emf_blit(dest, 116, x, y, width, height, src, sx, sy, swidth, sheight, transparent);
  target t = open_target(dest);
  if (!t.ok()) return FALSE;
  source_pixels source;
  dc_record* source_dc = nullptr;
  if (!open_source(src, t, &source, &source_dc)) return FALSE;
  RECT d = to_device_rect(*t.dc, x, y, end_of(x, width), end_of(y, height));
  RECT s = device_source_rect(*source_dc, sx, sy, swidth, sheight);
  uint32_t key = transparent & 0xFFFFFF;
  blit(t, d, &source, s, [&](int, int, int, int, uint32_t sp, uint32_t& dp) {
    // The key is compared as a colour value without alpha, after the one-bit translation in get().
    // Stretching picks whole source pixels and blends none, so scaling creates no in-between
    // shades that would miss the key.
    if (to_colorref(sp) != key) dp = sp | 0xFF000000u;
  });
  changed(t);
  return TRUE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth, int sheight,
                BLENDFUNCTION blend) {
  if (width < 0 || height < 0 || swidth < 0 || sheight < 0 || blend.BlendOp != AC_SRC_OVER) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (recorder_of(dest)) {
    // EMR_ALPHABLEND keeps the blend function in the raster operation's field.
    const DWORD packed = DWORD(blend.BlendOp) | DWORD(blend.BlendFlags) << 8 | DWORD(blend.SourceConstantAlpha) << 16 |
                         DWORD(blend.AlphaFormat) << 24;
    return emf_blit(dest, 114, x, y, width, height, src, sx, sy, swidth, sheight, packed);
  }
  target t = open_target(dest);
  if (!t.ok()) return FALSE;
  source_pixels source;
  dc_record* source_dc = nullptr;
  if (!open_source(src, t, &source, &source_dc)) return FALSE;
  RECT s = device_source_rect(*source_dc, sx, sy, swidth, sheight);
  // The source rectangle must lie inside the source bitmap, as on Windows.
  if (s.left < 0 || s.top < 0 || s.right > source.bitmap->width || s.bottom > source.bitmap->height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT d = to_device_rect(*t.dc, x, y, end_of(x, width), end_of(y, height));
  unsigned constant = blend.SourceConstantAlpha;
  bool per_pixel = blend.AlphaFormat & AC_SRC_ALPHA;
  blit(t, d, &source, s, [&](int, int, int, int, uint32_t sp, uint32_t& dp) {
    // The opacity that hides the destination: the constant alone, or the pixel's own alpha scaled
    // by it. An alpha of 128 with a constant of 128 gives (16384 + 127) / 255 = 64.
    unsigned sa = per_pixel ? ((sp >> 24) * constant + 127) / 255 : constant;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
      unsigned sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
      // Per-pixel alpha sources are premultiplied, so either way the channel
      // is scaled by the constant alpha only.
      unsigned scaled = (sc * constant + 127) / 255;
      // With a constant of 128 and no pixel alpha, a source channel of 200 over 100 gives 100 + 50
      // = 150.
      unsigned value = scaled + (dc * (255 - sa) + 127) / 255;
      // A source whose colours exceed its alpha could push the sum over 255; without the limit the
      // excess would spill into the next channel.
      out |= std::min(value, 255u) << shift;
    }
    dp = out;
  });
  changed(t);
  return TRUE;
}

BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG count, void* mesh, ULONG mesh_count, ULONG mode) {
  if (!vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  target t = open_target(hdc);
  if (!t.ok()) return FALSE;
  // Vertex colours have 16 bits, of which the upper eight are used: 0xFF00 becomes 255. The
  // difference is taken as a signed int, so a channel may fall as well as rise.
  auto channel = [](uint16_t a, uint16_t b, double f) {
    return static_cast<uint32_t>(std::clamp((a >> 8) + ((b >> 8) - (a >> 8)) * f, 0.0, 255.0));
  };
  auto colour = [&](const TRIVERTEX& a, const TRIVERTEX& b, double f) {
    uint32_t value = 0xFF000000u | (channel(a.Red, b.Red, f) << 16) | (channel(a.Green, b.Green, f) << 8) |
                     channel(a.Blue, b.Blue, f);
    return finish(value, t.mono);
  };
  if (mode != GRADIENT_FILL_TRIANGLE) {
    auto* rects = static_cast<GRADIENT_RECT*>(mesh);
    for (ULONG m = 0; m < mesh_count; ++m) {
      // The mesh holds indices into the vertex array, so both must be below the count before a
      // vertex is read.
      if (rects[m].UpperLeft >= count || rects[m].LowerRight >= count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      TRIVERTEX a = vertices[rects[m].UpperLeft], b = vertices[rects[m].LowerRight];
      POINT pa = to_device(*t.dc, a.x, a.y), pb = to_device(*t.dc, b.x, b.y);
      // The colours run from the first vertex to the second, whichever way round they lie.
      bool flip_x = pb.x < pa.x, flip_y = pb.y < pa.y;
      RECT r{std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::max(pa.x, pb.x), std::max(pa.y, pb.y)};
      int span = mode == GRADIENT_FILL_RECT_H ? r.right - r.left : r.bottom - r.top;
      // A rectangle without extent along the gradient is skipped, which also keeps the division
      // below from meeting a zero.
      if (span <= 0) continue;
      for (const RECT& clip : t.area) {
        RECT cut;
        if (!IntersectRect(&cut, &r, &clip)) continue;
        for (int y = cut.top; y < cut.bottom; ++y)
          for (int x = cut.left; x < cut.right; ++x) {
            // Distance from the first vertex's side, counted on the uncut rectangle so that
            // clipping does not squeeze the gradient. Over 100 columns the last has step 99 and
            // fraction 0.99, so the second colour is approached but not quite reached.
            int step = mode == GRADIENT_FILL_RECT_H ? (flip_x ? r.right - 1 - x : x - r.left)
                                                    : (flip_y ? r.bottom - 1 - y : y - r.top);
            t.at(x, y) = colour(a, b, static_cast<double>(step) / span);
          }
      }
    }
  } else {
    auto* triangles = static_cast<GRADIENT_TRIANGLE*>(mesh);
    for (ULONG m = 0; m < mesh_count; ++m) {
      if (triangles[m].Vertex1 >= count || triangles[m].Vertex2 >= count || triangles[m].Vertex3 >= count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      const TRIVERTEX* v[3] = {&vertices[triangles[m].Vertex1], &vertices[triangles[m].Vertex2],
                               &vertices[triangles[m].Vertex3]};
      POINT p[3];
      for (int i = 0; i < 3; ++i) p[i] = to_device(*t.dc, v[i]->x, v[i]->y);
      // Twice the triangle's area, negative for one winding. The weights below are divided by it
      // and carry the same sign, so vertices may come in either order.
      double area = static_cast<double>(p[1].x - p[0].x) * (p[2].y - p[0].y) -
                    static_cast<double>(p[2].x - p[0].x) * (p[1].y - p[0].y);
      // Three points on one line enclose nothing, and would make the weights divide by zero.
      if (area == 0) continue;
      // One is added on the right and bottom because rectangles are exclusive there, while pixels
      // on the vertices themselves belong to the triangle.
      RECT box{std::min({p[0].x, p[1].x, p[2].x}), std::min({p[0].y, p[1].y, p[2].y}),
               std::max({p[0].x, p[1].x, p[2].x}) + 1, std::max({p[0].y, p[1].y, p[2].y}) + 1};
      for (const RECT& clip : t.area) {
        RECT cut;
        if (!IntersectRect(&cut, &box, &clip)) continue;
        for (int y = cut.top; y < cut.bottom; ++y)
          for (int x = cut.left; x < cut.right; ++x) {
            // The weight of a vertex is the share of the area taken by the triangle that the pixel
            // forms with the other two. At the first vertex w0 is 1 and the others are 0, which
            // gives exactly its colour.
            double w0 = (static_cast<double>(p[1].x - x) * (p[2].y - y) - static_cast<double>(p[2].x - x) * (p[1].y - y)) / area;
            double w1 = (static_cast<double>(p[2].x - x) * (p[0].y - y) - static_cast<double>(p[0].x - x) * (p[2].y - y)) / area;
            double w2 = 1 - w0 - w1;
            // A negative weight puts the pixel beyond one of the sides. Zero is kept, so pixels
            // exactly on a side are painted, and where two triangles share one the later in the
            // mesh wins.
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            // The pointer to member selects the channel, so one formula serves red, green and
            // blue.
            auto mix = [&](uint16_t TRIVERTEX::*c) {
              return static_cast<uint32_t>(std::clamp(w0 * (v[0]->*c >> 8) + w1 * (v[1]->*c >> 8) + w2 * (v[2]->*c >> 8), 0.0, 255.0));
            };
            t.at(x, y) = finish(0xFF000000u | (mix(&TRIVERTEX::Red) << 16) | (mix(&TRIVERTEX::Green) << 8) |
                                    mix(&TRIVERTEX::Blue), t.mono);
          }
      }
    }
  }
  changed(t);
  return TRUE;
}

}  // namespace win
