// Zone paths: the drawn paths of a zone as integer regions in tenths of a
// point (every coordinate truncated to whole points first), and the border
// finder that turns the ones along a rectangle's edges into CSS borders and
// the large fills behind it into a background colour.
//
// The regions are our own: outline rings with their box. A stroke is
// widened into one flat-ended quadrilateral per segment (the pen width at
// least one point); a fill keeps its figures, curves flattened. The border
// finder asks only for the box of a region's part inside a rectangle, which
// clipping each ring against the rectangle gives exactly.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/pdf_html_detail.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"

using namespace pth_detail;

namespace {

using pzp_point = std::pair<int64_t, int64_t>;
using pzp_ring = std::vector<pzp_point>;

// The low bits make each of these styles nonzero, so get_border_for_rect can test border->style to
// see whether one has been set.
constexpr uint32_t PZP_DASHED = xString::PT_KEYWORD | 4, PZP_SOLID = xString::PT_KEYWORD | 5,
                   PZP_DOUBLE = xString::PT_KEYWORD | 6;
// Most segments one path is replayed from; the rest of a huge path is left
// out of its region.
constexpr int PZP_MAX_SEGMENTS = 100000;

// Truncation is toward zero, so 72.9 gives 720 and -0.5 gives 0. Infinity and NaN become 0, and
// the clamp keeps the cast and the product by ten within 64 bits.
int64_t pzp_tenths(double points) {
  if (!std::isfinite(points)) return 0;
  return int64_t(std::clamp(std::trunc(points), -1e9, 1e9)) * 10;
}

// Clips a ring against one side of a rectangle (Sutherland and Hodgman).
pzp_ring pzp_clip_side(const pzp_ring& ring, int side, int64_t limit) {
  // Sides 0 and 1 are the lower and upper x limits, 2 and 3 the lower and upper y limits. A point
  // exactly on the limit counts as inside.
  pzp_ring out;
  if (ring.empty()) return out;
  auto inside = [&](const pzp_point& p) {
    switch (side) {
      case 0: return p.first >= limit;
      case 1: return p.first <= limit;
      case 2: return p.second >= limit;
      default: return p.second <= limit;
    }
  };
  // Called only for two points on opposite sides of the limit, so the divisor is never zero. The
  // clipped coordinate is set to the limit itself, free of rounding: from (0,0) to (100,50) with x
  // limit 40, t is 0.4 and the result is (40,20).
  auto cross = [&](const pzp_point& a, const pzp_point& b) {
    const double ax = double(a.first), ay = double(a.second), bx = double(b.first), by = double(b.second);
    if (side < 2) {
      const double t = (double(limit) - ax) / (bx - ax);
      return pzp_point{limit, int64_t(std::llround(ay + t * (by - ay)))};
    }
    const double t = (double(limit) - ay) / (by - ay);
    return pzp_point{int64_t(std::llround(ax + t * (bx - ax))), limit};
  };
  // Rings don't repeat their first point. Starting from the last one makes the closing edge get
  // clipped like the others.
  pzp_point previous = ring.back();
  bool previous_in = inside(previous);
  for (const pzp_point& p : ring) {
    const bool in = inside(p);
    // The crossing goes in before the point itself, which keeps the outline in order when the ring
    // re-enters the rectangle.
    if (in != previous_in) out.push_back(cross(previous, p));
    if (in) out.push_back(p);
    previous = p;
    previous_in = in;
  }
  return out;
}

// Fill-and-stroke kinds count as fills here. This relies on load_zone_paths having recorded only
// stroke and fill kinds.
bool pzp_is_fill(uint8_t kind) { return kind != PDF_PI_STROKE; }

// The lowest byte is printed first, as red: 0x0080FF becomes #FF8000.
void pzp_color(char* out, size_t size, uint32_t rgb) {
  std::snprintf(out, size, "#%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

// Expects x0 <= x1 and y0 <= y1. The result is one box around the clipped parts of all rings, in
// the order left, bottom, right, top. The array may have been written even when the return is
// false, so callers must test the return first.
bool pdfth_region_s::clip_box(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t out[4]) const {
  if (rings.empty() || right < x0 || left > x1 || top < y0 || bottom > y1) return false;
  bool any = false;
  for (const pzp_ring& ring : rings) {
    pzp_ring part = ring;
    part = pzp_clip_side(part, 0, x0);
    part = pzp_clip_side(part, 1, x1);
    part = pzp_clip_side(part, 2, y0);
    part = pzp_clip_side(part, 3, y1);
    if (part.size() < 2) continue;
    for (const pzp_point& p : part) {
      if (!any) {
        out[0] = out[2] = p.first;
        out[1] = out[3] = p.second;
        any = true;
      }
      out[0] = std::min(out[0], p.first);
      out[2] = std::max(out[2], p.first);
      out[1] = std::min(out[1], p.second);
      out[3] = std::max(out[3], p.second);
    }
  }
  // A part of no area (a touching edge) is no intersection.
  return any && out[2] > out[0] && out[3] > out[1];
}

// Both tables are emptied together because each path record holds an index into path_regions. The
// record table keeps its storage for the next load.
int pdf_html_page::cleanup_zone_paths() {
  path_regions.clear();
  if (zone_paths.is_allocated()) zone_paths.acd.used = 0;
  return 0;
}

int pdf_html_page::load_zone_paths(int index) {
  if (index < 0 || index >= zone_count()) return ERROR_PARAMETER;
  return load_zone_paths(zone(index), index);
}

int pdf_html_page::load_zone_paths(const pdfth_zone_s* z, int index) {
  if (!z) return ERROR_PARAMETER;
  // Paths already loaded are kept whichever zone they came from, so cleanup_zone_paths has to run
  // before another zone is loaded.
  if (zone_path_count() > 0) return 0;
  const int points = path_points.acd.pointer ? path_points.acd.used : 0;
  for (int c = z->content_first; c < z->content_end && c < content_count(); ++c) {
    const int entry_index = *content_index(c);
    const pdf_pi_entry_s* e = entry(entry_index);
    // The range test depends on the stroke and fill kinds being consecutive values in the
    // enumeration.
    if (e->kind < PDF_PI_STROKE || e->kind > PDF_PI_FILL_STROKE_EO) continue;
    pdfth_region_s region;
    // The figures replayed in tenths: moves start one, lines and curves
    // extend it; closing segments are passed over.
    std::vector<pzp_ring> figures;
    // The sum is taken in 64 bits so that a huge offset can't wrap past the check. An entry that
    // fails it still gets a record, but with no rings, and clip_box rejects that.
    if (e->data_length > 0 && e->data_offset >= 0 && int64_t(e->data_offset) + e->data_length <= points) {
      const int count = std::min(e->data_length, PZP_MAX_SEGMENTS);
      // A path that draws before any move starts its first figure here, at the origin.
      pzp_point at{0, 0};
      for (int p = 0; p < count; ++p) {
        const pdf_line_s* s = point(e->data_offset + p);
        const pzp_point end{pzp_tenths(s->x), pzp_tenths(s->y)};
        if (s->type == PDF_LINE_MOVE) {
          figures.push_back({end});
        } else if (s->type == PDF_LINE_LINE || s->type == PDF_LINE_RULE_FIRST || s->type == PDF_LINE_RULE_SECOND) {
          if (figures.empty()) figures.push_back({at});
          figures.back().push_back(end);
        } else if (s->type == PDF_LINE_CURVE) {
          if (figures.empty()) figures.push_back({at});
          const double x0 = double(at.first), y0 = double(at.second);
          const double x1 = double(pzp_tenths(s->x1)), y1 = double(pzp_tenths(s->y1));
          const double x2 = double(pzp_tenths(s->x2)), y2 = double(pzp_tenths(s->y2));
          // Eight chords stand in for the curve, sampled at t = 1/8 to 1. The last sample is the
          // end point itself, so the next segment joins without a gap.
          for (int k = 1; k <= 8; ++k) {
            const double t = k / 8.0, u = 1 - t;
            const double x = u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * double(end.first);
            const double y = u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * double(end.second);
            figures.back().push_back({int64_t(std::llround(x)), int64_t(std::llround(y))});
          }
        } else {
          // Skipped segments leave the current point where it was.
          continue;
        }
        at = end;
      }
    }
    const bool widened = e->kind == PDF_PI_STROKE || e->kind == PDF_PI_FILL_STROKE || e->kind == PDF_PI_FILL_STROKE_EO;
    if (widened) {
      // Points to tenths, then held between 10 and 1e7: a 0.5 point pen gives 5, is raised to 10,
      // and reaches 5 to each side. NaN has to be replaced before the comparisons.
      double lw = e->state.gs.line_width * 10;
      if (!std::isfinite(lw)) lw = 10;
      const double half = std::max(10.0, std::min(lw, 1e7)) / 2;
      for (const pzp_ring& f : figures) {
        // A figure of one point has no direction to widen across, so it becomes a square as wide
        // as the pen.
        if (f.size() == 1) {
          const double x = double(f[0].first), y = double(f[0].second);
          region.rings.push_back({{int64_t(x - half), int64_t(y - half)}, {int64_t(x + half), int64_t(y - half)},
                                  {int64_t(x + half), int64_t(y + half)}, {int64_t(x - half), int64_t(y + half)}});
          continue;
        }
        for (size_t k = 1; k < f.size(); ++k) {
          const double ax = double(f[k - 1].first), ay = double(f[k - 1].second);
          const double bx = double(f[k].first), by = double(f[k].second);
          const double length = std::hypot(bx - ax, by - ay);
          // Flat ends: the pen reaches half its width across the segment.
          double nx = 0, ny = half;
          // The offset is the segment's direction turned a quarter and scaled to half the pen.
          // From (0,0) to (1000,0) with half 5 it is (0,5), giving a box from y -5 to 5. A zero
          // length is kept away from the division.
          if (length > 0) nx = -(by - ay) / length * half, ny = (bx - ax) / length * half;
          else nx = half, ny = 0;
          region.rings.push_back({{int64_t(std::llround(ax + nx)), int64_t(std::llround(ay + ny))},
                                  {int64_t(std::llround(bx + nx)), int64_t(std::llround(by + ny))},
                                  {int64_t(std::llround(bx - nx)), int64_t(std::llround(by - ny))},
                                  {int64_t(std::llround(ax - nx)), int64_t(std::llround(ay - ny))}});
        }
      }
    }
    // This has to follow the widening, since the figures are moved out here. Fewer than three
    // points enclose nothing.
    if (e->kind != PDF_PI_STROKE)
      for (pzp_ring& f : figures)
        if (f.size() >= 3) region.rings.push_back(std::move(f));
    // The box covers every ring, pen width included. With no rings it isn't set, which is why
    // clip_box tests for empty rings before reading it.
    bool first = true;
    for (const pzp_ring& ring : region.rings)
      for (const pzp_point& p : ring) {
        if (first) {
          region.left = region.right = p.first;
          region.bottom = region.top = p.second;
          first = false;
        }
        region.left = std::min(region.left, p.first);
        region.right = std::max(region.right, p.first);
        region.bottom = std::min(region.bottom, p.second);
        region.top = std::max(region.top, p.second);
      }
    if (!zone_paths.is_allocated()) {
      zone_paths.acd.flags |= MEM_SILENT;
      if (const int r = zone_paths.alloc(sizeof(pdfth_path_s), "Paths", "PDFPageHTML", 50); r < 0) return r;
    }
    // The table grows before the region is stored, so a failed allocation leaves records and
    // regions in step. Paths recorded earlier stay in place.
    if (zone_paths.acd.used >= zone_paths.acd.allocated)
      if (const int r = zone_paths.realloc(50); r < 0) return r;
    path_regions.push_back(std::move(region));
    *zone_path(zone_paths.acd.used++) = pdfth_path_s{index, int32_t(path_regions.size() - 1), entry_index};
  }
  return 0;
}

int pdf_html_page::get_border_for_rect(hc_border_s* border, const pdf_pi_entry_s* path, int64_t position,
                                       int64_t* last_position, int* state, int64_t thickness,
                                       const pdfth_rect10_s& rect) {
  // State 0 means no line found on this side yet, 2 one solid line that a second may turn into a
  // double, and 1 a settled border that later paths can't change.
  if (*state == 1) return 0;
  // Rounds the thickness to the nearest half point: 13 tenths gives 15 / 5 = 3, so 1.5 points.
  const double w = double((thickness + 2) / 5) * 0.5;
  const int s = scale > 0 ? scale : 20;
  bool as_stroke = path->kind == PDF_PI_FILL_STROKE || path->kind == PDF_PI_FILL_STROKE_EO;
  if (path->kind == PDF_PI_STROKE) {
    const int points = path_points.acd.pointer ? path_points.acd.used : 0;
    int counted = 0;
    // Looks for a double line drawn by a single stroke path, counting level segments inside the
    // rectangle's height that lie within 20 of the previous different level. Levels 100, 103 and
    // 106 count two and give a double; 100 and 103 count one and go on as an ordinary stroke.
    bool have_previous = false;
    double previous_y = 0, move_y = 0;
    if (path->data_offset >= 0 && int64_t(path->data_offset) + path->data_length <= points) {
      const int64_t low = std::min(rect.top, rect.bottom), high = std::max(rect.top, rect.bottom);
      for (int p = 0; p < std::min(path->data_length, PZP_MAX_SEGMENTS); ++p) {
        const pdf_line_s* seg = point(path->data_offset + p);
        if (seg->type == PDF_LINE_CURVE) break;
        if (seg->type == PDF_LINE_SPACER) continue;
        if (seg->type == PDF_LINE_MOVE) {
          move_y = seg->y;
          continue;
        }
        const double y = seg->y;
        // Level means the segment ends at exactly the y where the one before it ended, compared
        // untruncated.
        const bool level = y == move_y;
        move_y = y;
        const double y10 = y * 10;
        if (!level || !(y10 > double(low) && y10 < double(high))) continue;
        if (have_previous && y == previous_y) continue;
        if (have_previous && std::fabs(y - previous_y) <= 20) ++counted;
        previous_y = y;
        have_previous = true;
      }
    }
    if (counted > 1) {
      border->style = PZP_DOUBLE;
      border->width = pth_point_value(int64_t(w * s));
      *state = 1;
    } else {
      as_stroke = true;
    }
  }
  // A thin fill is a drawn rule, so its width comes from the measured thickness. A second one must
  // lie more than 9 tenths away: after 1000, 1015 makes the border double and 1005 doesn't.
  if (path->kind == PDF_PI_FILL || path->kind == PDF_PI_FILL_EO) {
    if (*state == 0) {
      border->style = PZP_SOLID;
      border->width = pth_point_value(int64_t(w * s));
      *state = 2;
      *last_position = position;
    } else if (*state == 2 && std::llabs(position - *last_position) > 9) {
      border->style = PZP_DOUBLE;
      *state = 1;
    }
  } else if (as_stroke) {
    // Bounded so that the scaled width below can be cast to an integer.
    double lw = path->state.gs.line_width;
    if (!std::isfinite(lw) || lw < 0) lw = 0;
    lw = std::min(lw, 1e6);
    if (*state == 0) {
      // A dash array of -1 is taken as solid. A dashed line settles the side at once, so it never
      // becomes double.
      const bool dashed = path->state.gs.dash_array != -1;
      border->style = dashed ? PZP_DASHED : PZP_SOLID;
      border->width = pth_point_value(int64_t(s * lw));
      *state = dashed ? 1 : 2;
      *last_position = position;
    } else if (*state == 2 && path->state.gs.dash_array == -1 && std::llabs(position - *last_position) > 9) {
      // A double is given room for two lines and the gap: a 0.5 point pen at scale 20 gives 30,
      // against 10 for a single line.
      border->style = PZP_DOUBLE;
      border->width = pth_point_value(int64_t(3 * s * lw));
      *state = 1;
    }
  }
  // The colour is rewritten by each path that gets this far, until the side is settled.
  if (border->style) {
    if (options->preserve_text_colors == 1)
      pzp_color(border->color, sizeof border->color, path->state.gs.stroke_rgb);
    else
      std::snprintf(border->color, sizeof border->color, "black");
  }
  return 0;
}

int pdf_html_page::get_borders_for_rect(hc_style_s* style, const pdfth_rect10_s& rect, int64_t minimum_area,
                                        int page_fill, pdfth_rect10_s* found) {
  if (zone_path_count() == 0 || !style) return 0;
  // The rectangle may be given with its edges in either order.
  const int64_t x0 = std::min(rect.left, rect.right), x1 = std::max(rect.left, rect.right);
  const int64_t y0 = std::min(rect.top, rect.bottom), y1 = std::max(rect.top, rect.bottom);
  // A quarter of each side is the measure for what is thin and what is long enough to be a border.
  const int64_t qh = (y1 - y0) / 4, qw = (x1 - x0) / 4;
  int64_t sum = 0;
  uint32_t sum_color = 0;
  int candidate = -1, chosen = -1;
  int states[4] = {0, 0, 0, 0};
  int64_t last_positions[4] = {0, 0, 0, 0};
  for (int n = 0; n < zone_path_count(); ++n) {
    const pdfth_path_s* item = zone_path(n);
    if (item->region < 0 || item->region >= int(path_regions.size())) continue;
    if (item->entry < 0 || item->entry >= entry_count()) continue;
    const pdfth_region_s& region = path_regions[size_t(item->region)];
    int64_t r[4];
    if (!region.clip_box(x0, y0, x1, y1, r)) continue;
    const int64_t iw = r[2] - r[0], ih = r[3] - r[1];
    const pdf_pi_entry_s* e = entry(item->entry);
    if (pzp_is_fill(e->kind)) {
      const uint32_t color = e->state.gs.fill_rgb & 0xFFFFFF;
      // With page_fill set, white fills are passed over entirely, as background and as border.
      if (!(page_fill && color == 0xFFFFFF)) {
        // Successive fills of one colour add up, so a background painted in strips is recognised.
        // With a minimum of 10000, strips of 6000 and 6000 pass at the second; another colour in
        // between restarts the sum.
        if (sum == 0 || color != sum_color) {
          sum = 0;
          sum_color = color;
          candidate = -1;
        }
        sum += iw * ih;
        candidate = std::max(candidate, item->entry);
        // Only a higher entry index replaces the chosen background. The found box is the clipped
        // part of the fill that reached the minimum, not of the whole run.
        if (sum >= minimum_area && candidate > chosen) {
          chosen = candidate;
          if (found) *found = pdfth_rect10_s{r[0], r[1], r[2], r[3]};
          if (options->preserve_background_colors == 1)
            pzp_color(style->background_color, sizeof style->background_color, color);
        }
        // A fill that reaches the minimum is background and can't be a border as well; a smaller
        // one goes on to the border tests.
        if (sum >= minimum_area) continue;
      } else {
        continue;
      }
    }
    // A border candidate: thin across, and the whole path narrow or low.
    if (std::min(iw, ih) > std::min(qh, qw)) continue;
    // Measured on the unclipped path, so a large shape that merely grazes the rectangle is not
    // taken for a rule.
    if (!(region.right - region.left <= qw || region.top - region.bottom <= qh)) continue;
    int side = -1;
    int64_t position = 0, thickness = 0;
    if (iw < ih) {
      if (ih < qh) continue;
      // Sides are numbered in CSS order: 0 top, 1 right, 2 bottom, 3 left. The nearer edge wins,
      // and a tie goes to the right. For x from 0 to 1000, a part from 0 to 10 has gaps of 990 and
      // 0, so it is left.
      const bool left_side = (x1 - r[2]) > (r[0] - x0);
      side = left_side ? 3 : 1;
      position = left_side ? r[0] : r[2];
      thickness = iw;
    } else if (iw > ih) {
      if (iw < qw) continue;
      // The upper edge is the larger y.
      const bool bottom_side = (y1 - r[3]) > (r[1] - y0);
      // Positions are compared only within one side, so what matters is that a side keeps using
      // the same edge of its lines.
      side = bottom_side ? 2 : 0;
      position = bottom_side ? r[3] : r[1];
      thickness = ih;
    } else {
      continue;
    }
    // State and last position are kept per side across the loop, because a double border may come
    // from two separate paths.
    get_border_for_rect(&style->borders[side], e, position, &last_positions[side], &states[side], thickness, rect);
  }
  return 0;
}
