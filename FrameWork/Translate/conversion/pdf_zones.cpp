// The zones of a page: adding and deleting them, the overlap test in tenths
// of a point, the turn of a page whose text runs vertically, the content of
// a zone, the drawing test of a path, the sort orders, and the zoning of the
// page's pictures and drawings into image zones.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"

namespace {

// Whole numbers in whatever unit the caller picks: the overlap test uses tenths, the content
// loader whole points. Left must be below right and bottom below top, or the rectangle is empty.
struct pth_zone_rect_s {
  int64_t left, bottom, right, top;
};

// Strict comparisons make rectangles that merely touch stay apart: 0 to 10 and 10 to 20 do not
// meet. An empty rectangle meets nothing.
bool pth_zone_rects_meet(const pth_zone_rect_s& a, const pth_zone_rect_s& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.bottom, b.bottom) < std::min(a.top, b.top);
}

// Whether the exclusions cover all of `r`.
bool pth_rect_covered(const pth_zone_rect_s& r, const std::vector<pth_zone_rect_s>& cover) {
  // The edges of the covering rectangles cut `r` into a grid. No edge runs through a cell, so a
  // cell is wholly inside or outside each rectangle and its centre decides for all of it. This
  // finds cover made up of several pieces, such as 0 to 6 and 5 to 10 over 0 to 10.
  std::vector<int64_t> xs{r.left, r.right}, ys{r.bottom, r.top};
  for (const pth_zone_rect_s& c : cover) {
    if (c.left > r.left && c.left < r.right) xs.push_back(c.left);
    if (c.right > r.left && c.right < r.right) xs.push_back(c.right);
    if (c.bottom > r.bottom && c.bottom < r.top) ys.push_back(c.bottom);
    if (c.top > r.bottom && c.top < r.top) ys.push_back(c.top);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    // Shared edges appear twice in the sorted list and would form cells without width.
    if (xs[i] == xs[i + 1]) continue;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      if (ys[j] == ys[j + 1]) continue;
      // The cell's centre, doubled to stay in integers.
      const int64_t cx = xs[i] + xs[i + 1], cy = ys[j] + ys[j + 1];
      bool inside = false;
      for (const pth_zone_rect_s& c : cover)
        if (cx > 2 * c.left && cx < 2 * c.right && cy > 2 * c.bottom && cy < 2 * c.top) inside = true;
      if (!inside) return false;
    }
  }
  // An empty `r` has no cells and also ends here; the caller passes only parts that are known to
  // have an area.
  return true;
}

// Makes room for `count` more elements without changing the used count, which the caller raises
// after writing. The list is allocated on first use.
int pth_zone_list_room(mem_object& list, int element_size, const char* id, int first, int count) {
  if (!list.is_allocated()) {
    list.acd.flags |= MEM_SILENT;
    if (const int result = list.alloc(element_size, id, "PDFPageHTML", std::max(first, count)); result < 0)
      return result;
  }
  mem_acd_s& acd = list.acd;
  if (int64_t(acd.used) + count > acd.allocated) {
    // The limit keeps the int arithmetic of the growth below from overflowing.
    if (int64_t(acd.used) + count > INT32_MAX / 2) return ERROR_MEMORY;
    // Growing by at least `first` elements avoids a reallocation for every element: a full list of
    // 20 zones grows by 20 more, not by 1.
    const int grow = std::max(first, acd.used + count - acd.allocated);
    if (const int result = list.realloc(grow); result < 0) return result;
  }
  return 0;
}

int pth_sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

}  // namespace

// Appends a normalised copy, so stored zones have left below right and bottom below top, which the
// later comparisons rely on. The list may be reallocated here, so pointers from zone() must be
// fetched again afterwards.
int pdf_html_page::add_zone(const pdfth_zone_s* source) {
  if (!source) return ERROR_PARAMETER;
  // A zone without width or height is dropped and reported as success, so 0 does not prove that
  // the count went up.
  if (std::fabs(source->left - source->right) <= 1e-6 || std::fabs(source->top - source->bottom) <= 1e-6) return 0;
  if (zone_count() >= PTH_MAX_ZONES) return ERROR_OVERFLOW;
  if (const int result = pth_zone_list_room(zones, sizeof(pdfth_zone_s), "Zones", 20, 1); result < 0) return result;
  pdfth_zone_s* z = zone(zones.acd.used);
  *z = *source;
  if (z->bottom > z->top) std::swap(z->bottom, z->top);
  if (z->left > z->right) std::swap(z->left, z->right);
  ++zones.acd.used;
  return 0;
}

void pdf_html_page::delete_zone(int index) {
  const int count = zone_count();
  if (index < 0 || index >= count) return;
  // The ranges overlap, hence memmove; deleting the last zone moves zero bytes. Indexes above the
  // deleted one drop by one.
  std::memmove(zone(index), zone(index + 1), sizeof(pdfth_zone_s) * size_t(count - index - 1));
  --zones.acd.used;
}

// Closes the gaps left by zones marked as removed, in one pass and without changing the order of
// the rest. Zones before `first` are not looked at, so a caller can keep their indexes.
void pdf_html_page::delete_removed_zones(int first) {
  const int count = zone_count();
  int kept = std::max(first, 0);
  for (int n = kept; n < count; ++n) {
    if (zone(n)->kind == PTH_ZONE_REMOVED) continue;
    if (n != kept) *zone(kept) = *zone(n);
    ++kept;
  }
  // The smaller value keeps the list from growing when `first` lies beyond its end.
  if (zones.is_allocated()) zones.acd.used = std::min(kept, count);
}

// Both boxes grow by the margin, so a margin of 1 lets boxes up to about two points apart meet.
// Coordinates are cut to whole points before they are scaled, so fractions of a point do not
// decide.
int pdf_html_page::do_zones_overlap(const pdfth_zone_s* a, const pdfth_zone_s* b, int margin) {
  if (!a || !b) return 0;
  auto tenths = [margin](const pdfth_zone_s* z) {
    return pth_zone_rect_s{int64_t(std::trunc(z->left - margin)) * 10, int64_t(std::trunc(z->bottom - margin)) * 10,
                           int64_t(std::trunc(z->right + margin)) * 10, int64_t(std::trunc(z->top + margin)) * 10};
  };
  return pth_zone_rects_meet(tenths(a), tenths(b)) ? 1 : 0;
}

// Calling this a second time undoes the first. The flag is flipped before anything is moved,
// because the choice of far sides and the turn of text sizes depend on the new direction. Zones,
// entries and path points must all turn together or they no longer match.
int pdf_html_page::apply_rotate() {
  if (text_rotation != 1 && text_rotation != 3) return 0;
  rotated = rotated ? 0 : 1;
  // Text turned a quarter to the left (rotation 1) reads along the page's
  // y and down its x: x and y swap. Text turned the other way (rotation 3)
  // runs down the page, so it is turned the other way round: its x and y
  // swap and each is counted back from the far side of the page, and its
  // lines run left to right and follow each other down as in rotation 1.
  // Turned back, the far sides trade places.
  const bool back = text_rotation == 3;
  const double s = scale > 0 ? scale : 20;
  // Near and far side are added, so that subtracting a coordinate mirrors it within the page box.
  // On a page of 600 by 800 points with rotation 3, (100, 700) becomes (100, 500), and the second
  // call gives (100, 700) again.
  const double page_x = double(int64_t(page_box.left) + page_box.right) / s;
  const double page_y = double(int64_t(page_box.bottom) + page_box.top) / s;
  const double kx = back ? (rotated ? page_y : page_x) : 0, ky = back ? (rotated ? page_x : page_y) : 0;
  for (int n = 0; n < zone_count(); ++n) {
    pdfth_zone_s* z = zone(n);
    double left = std::min(z->bottom, z->top), right = std::max(z->bottom, z->top);
    double top = std::max(z->left, z->right), bottom = std::min(z->left, z->right);
    if (back) {
      // Counting back reverses the order of the two sides, so the larger coordinate yields the new
      // left.
      left = kx - std::max(z->bottom, z->top);
      right = kx - std::min(z->bottom, z->top);
      top = ky - std::min(z->left, z->right);
      bottom = ky - std::max(z->left, z->right);
    }
    z->left = left;
    z->right = right;
    z->top = top;
    z->bottom = bottom;
  }
  // Text sizes carry a sign that tells which way the box runs from its baseline. With rotation 1 a
  // line of width -12 and height 80 becomes 80 by 12, and the turn back restores -12 by 80.
  auto turn = [this, back](double* w, double* h) {
    const double ow = *w, oh = *h;
    if (back) {
      // A line running down the page with its letters' tops to the right:
      // it runs along the turned x, its tops up the turned page as in
      // rotation 1.
      *w = -oh;
      *h = -ow;
    } else if (rotated) {
      *w = oh;
      *h = -ow;
    } else {
      *w = -oh;
      *h = ow;
    }
  };
  for (int n = 0; n < entry_count(); ++n) {
    pdf_pi_entry_s* e = entry(n);
    // Both coordinates are saved first, since each new one is made from the other.
    const double x = e->x, y = e->y;
    e->x = back ? kx - y : y;
    e->y = back ? ky - x : x;
    if (e->kind <= PDF_PI_TEXT_RUN) {
      // A sideways line's box reaches from its baseline toward the tops
      // of its letters: turned, it keeps them over the line's ink.
      turn(&e->width, &e->height);
      turn(&e->value_6, &e->value_7);
    } else {
      // Drawings and pictures have their boxes on the page from a corner:
      // the corner's x and y swapped, the box's sides swap with them (a
      // turn of the sides would put the box a side's length off the ink).
      // Counted back from the far side, the corner is the box's other one.
      std::swap(e->width, e->height);
      if (back) {
        // The mirrored corner is the far one, so the box is moved back by its new size. On a page
        // 800 high, a picture from y 700 to 750 first lands at x 100 and then covers 50 to 100.
        e->x -= e->width;
        e->y -= e->height;
      }
      if (e->kind < PDF_PI_IMAGE) std::swap(e->value_6, e->value_7);
    }
  }
  // The drawn paths' points turn with their boxes, so that the rules under
  // a turned line, the borders of a turned zone and the drawing test see
  // them where the turned page has them.
  if (path_points.acd.pointer) {
    auto turn_point = [&](double* x, double* y) {
      const double ox = *x, oy = *y;
      *x = back ? kx - oy : oy;
      *y = back ? ky - ox : ox;
    };
    // Control points turn for every record, whatever its type, so a curve keeps its shape.
    for (int n = 0; n < path_points.acd.used; ++n) {
      pdf_line_s* p = point(n);
      turn_point(&p->x, &p->y);
      turn_point(&p->x1, &p->y1);
      turn_point(&p->x2, &p->y2);
    }
  }
  return 0;
}

int pdf_html_page::add_zone_content(int index) {
  // The first allocation is sized for all entries, so one pass over the page normally fits without
  // growing.
  if (const int result = pth_zone_list_room(zone_content, sizeof(int32_t), "zonec", std::max(entry_count(), 16), 1);
      result < 0)
    return result;
  *content_index(zone_content.acd.used++) = index;
  return 0;
}

// Collects the entries that meet the zone and are not hidden by its exclusions. Their indexes are
// appended to the shared content list and the zone keeps only the range from content_first up to,
// but not including, content_end. Emptying or reordering that list therefore affects every zone
// that holds a range in it.
int pdf_html_page::load_zone_content(pdfth_zone_s* z, int page_clip) {
  if (!z) return ERROR_PARAMETER;
  pth_zone_rect_s region{int64_t(std::trunc(z->left)), int64_t(std::trunc(z->bottom)), int64_t(std::trunc(z->right)),
                         int64_t(std::trunc(z->top))};
  if (page_clip && !options->export_off_page) {
    region.left = std::max<int64_t>(region.left, page_box.left / 20);
    region.bottom = std::max<int64_t>(region.bottom, page_box.bottom / 20);
    region.right = std::min<int64_t>(region.right, page_box.right / 20);
    region.top = std::min<int64_t>(region.top, page_box.top / 20);
  }
  // At most four exclusions count. Each is put the right way round and cut to the region, and
  // those left without area are dropped.
  std::vector<pth_zone_rect_s> cut;
  for (int x = 0; x < std::min<int>(z->exclusion_count, 4); ++x) {
    const pdfth_rect_s& e = z->exclusions[x];
    pth_zone_rect_s r{int64_t(std::trunc(std::min(e.left, e.right))), int64_t(std::trunc(std::min(e.bottom, e.top))),
                      int64_t(std::trunc(std::max(e.left, e.right))), int64_t(std::trunc(std::max(e.bottom, e.top)))};
    r.left = std::max(r.left, region.left);
    r.bottom = std::max(r.bottom, region.bottom);
    r.right = std::min(r.right, region.right);
    r.top = std::min(r.top, region.top);
    if (r.left < r.right && r.bottom < r.top) cut.push_back(r);
  }
  z->content_first = content_count();
  for (int n = 0; n < entry_count(); ++n) {
    const pdf_pi_entry_s* e = entry(n);
    // A box may run either way from its corner: on a page turned upright
    // a sideways line's height is negative.
    const double x0 = std::min(e->x, e->x + e->width), y0 = std::min(e->y, e->y + e->height);
    const double x1 = std::max(e->x, e->x + e->width), y1 = std::max(e->y, e->y + e->height);
    // The extra point gives flat entries some height: a horizontal line at y 50.4 tests as 50 to
    // 51. Without it a rule of zero height would meet no region.
    const pth_zone_rect_s test{int64_t(std::trunc(x0)), int64_t(std::trunc(y0)), int64_t(std::trunc(x1 + 1)),
                               int64_t(std::trunc(y1 + 1))};
    if (!pth_zone_rects_meet(test, region)) continue;
    if (!cut.empty()) {
      // Only the part inside the region has to be covered. An entry that shows even a strip beside
      // the exclusions is kept whole.
      const pth_zone_rect_s part{std::max(test.left, region.left), std::max(test.bottom, region.bottom),
                                 std::min(test.right, region.right), std::min(test.top, region.top)};
      if (pth_rect_covered(part, cut)) continue;
    }
    if (const int result = add_zone_content(n); result < 0) {
      // The end is set on failure too, so the range describes just what was added.
      z->content_end = content_count();
      return result;
    }
  }
  z->content_end = content_count();
  return 0;
}

// Tells a drawing from rules, boxes and backgrounds by the shape of its segments. A plain
// rectangle has neither diagonals nor curves and gives 0, which leaves it available as a border or
// fill.
int pdf_html_page::az_is_path_drawn_image(const pdf_pi_entry_s* e) {
  if (!e || e->data_length <= 0 || !path_points.acd.pointer) return 0;
  const double content_width = content_right - content_left, content_height = content_top - content_bottom;
  const double bw = std::fabs(e->width), bh = std::fabs(e->height);
  // Anything thinner than 3 points is taken as a line, and anything over 80 percent of the content
  // in both directions as a page background or frame.
  if (bw < 3 || bh < 3) return 0;
  if (bw > 0.8 * content_width && bh > 0.8 * content_height) return 0;
  // There is no previous point yet; the first record of a path normally just sets it.
  double px = -999999, py = 999999;
  int horizontal = 0, vertical = 0, diagonal = 0, curves = 0, curve_runs = 0;
  int previous_type = -1;
  const int points = path_points.acd.used;
  for (int p = 0; p < e->data_length; ++p) {
    const int at = e->data_offset + p;
    // Offsets outside the point list end the scan, and the segments counted so far decide.
    if (at < 0 || at >= points) break;
    const pdf_line_s* s = point(at);
    // The segment runs from the previous point to this one. One without length counts as nothing,
    // and a closing record counts as a straight segment whatever its type.
    if (s->type == PDF_LINE_LINE || s->type == PDF_LINE_SPACER || s->closed) {
      const double dx = px - s->x, dy = py - s->y;
      if (std::fabs(dy) <= 1e-6) {
        if (std::fabs(dx) > 1e-6) ++horizontal;
      } else if (std::fabs(dx) <= 1e-6) {
        ++vertical;
      } else {
        ++diagonal;
      }
    } else if (s->type == PDF_LINE_CURVE) {
      ++curves;
      if (previous_type == PDF_LINE_CURVE) ++curve_runs;
    }
    previous_type = s->type;
    px = s->x;
    py = s->y;
  }
  if (diagonal > 0) return 1;
  // Four curves with two horizontal and two vertical sides make a rounded box. It is a drawing
  // only while its longer side stays below 66 percent of the content: in a width of 500 points,
  // 300 passes and 400 does not.
  if (curves == 4 && horizontal == 2 && vertical == 2) {
    if (bh < bw) return bw < 0.66 * content_width ? 1 : 0;
    return bh < 0.66 * content_height ? 1 : 0;
  }
  // One or two separate curves beside straight sides are not enough; curves in a row, more than
  // two, or curves alone are.
  return curve_runs > 0 || curves > 2 || (curves > 0 && horizontal == 0 && vertical == 0) ? 1 : 0;
}

// Zoning works on upright text, so the page is turned before and turned back after. The second
// turn runs even when zoning fails, or the page would stay turned. For text that is not sideways
// both calls do nothing.
int pdf_html_page::auto_zone() {
  apply_rotate();
  const int result = auto_zone_page();
  apply_rotate();
  return result;
}

int pdf_html_page::auto_zone_page() {
  if (entry_count() == 0) return 0;
  // Has to run after the turn and before the region is filled, since the region is taken from the
  // content box.
  calculate_margins(nullptr);
  pdfth_zone_s region{};
  region.left = content_left;
  region.right = content_right;
  region.top = content_top;
  region.bottom = content_bottom;
  return auto_zone_region(&region, true, false);
}

// Zones one region in a fixed order: content and lines, then pictures and drawings, their merging,
// and last the text that remains. With `reset` the earlier zones are dropped; without it new zones
// are added behind them, and only those from `first` on are touched.
int pdf_html_page::auto_zone_region(pdfth_zone_s* region, bool reset, bool clip) {
  if (!region) return ERROR_PARAMETER;
  if (entry_count() == 0) return 0;
  if (reset && zones.is_allocated()) zones.acd.used = 0;
  const int first = zone_count();
  // The content list is emptied in either case, so ranges held by earlier zones must be loaded
  // again before use.
  if (zone_content.is_allocated()) zone_content.acd.used = 0;
  int result = load_zone_content(region, 0);
  if (result < 0) return result;
  const int from = region->content_first, to = region->content_end;
  if (to > from) {
    int32_t* start = content_index(from);
    // Sorting has to come before the lines are built, because a line refers to its entries by
    // their position in this list. The stable sort keeps equal entries in page order.
    std::stable_sort(start, start + (to - from), [this](int32_t a, int32_t b) { return sort_zone_data(this, &a, &b) < 0; });
  }

  // The text lines of the region.
  std::vector<pdfth_tl_s> lines;
  int line_count = 0;
  double pitch = 0, glyph = 0;
  if ((result = build_lines(region, &lines, &line_count, &pitch, &glyph, 0)) < 0) return result;
  const double spacing = get_text_lines_spacing_avg(lines.data(), line_count, 0);
  // The drawn paths of the region: they stay loaded for the export's first
  // zone, whose clean-up releases them.
  if ((result = load_zone_paths(region, -1)) < 0) return result;

  // Pictures and shadings: raster image zones (working parent 1).
  auto entry_zone = [](const pdf_pi_entry_s* e, double grow) {
    pdfth_zone_s z{};
    z.left = std::min(e->x, e->x + e->width) - grow;
    z.right = std::max(e->x, e->x + e->width) + grow;
    z.bottom = std::min(e->y, e->y + e->height) - grow;
    z.top = std::max(e->y, e->y + e->height) + grow;
    z.kind = PTH_ZONE_IMAGE;
    return z;
  };
  // Strokes reach beyond their path, so the margin adds the pen's width at the current scale: a
  // pen of 2 at scale 1 gives 5 points. Fills get 3.
  auto path_margin = [](const pdf_pi_entry_s* e) {
    if (e->kind == PDF_PI_STROKE || e->kind == PDF_PI_FILL_STROKE || e->kind == PDF_PI_FILL_STROKE_EO)
      return 3 + e->state.gs.line_width * std::fabs(e->state.gs.ctm.a);
    return 3.0;
  };
  for (int c = from; c < to; ++c) {
    const pdf_pi_entry_s* e = entry(*content_index(c));
    if (e->kind != PDF_PI_IMAGE && e->kind != PDF_PI_STENCIL && e->kind != PDF_PI_SHADE) continue;
    pdfth_zone_s z = entry_zone(e, 0);
    // While pictures are gathered, parent 1 means raster content only. Joining with a path or a
    // drawing resets it to 0.
    z.parent = 1;
    if ((result = add_zone(&z)) < 0) return result;
  }
  // Drawings: image zones grown by the pen's margin.
  for (int c = from; c < to; ++c) {
    const pdf_pi_entry_s* e = entry(*content_index(c));
    if (e->kind < PDF_PI_STROKE || e->kind > PDF_PI_FILL_STROKE_EO || !az_is_path_drawn_image(e)) continue;
    pdfth_zone_s z = entry_zone(e, path_margin(e));
    if ((result = add_zone(&z)) < 0) return result;
  }
  // Every path touching a picture joins it.
  for (int n = first; n < zone_count(); ++n) {
    // The zone grows as paths join, so later paths are tested against the larger box. The box is
    // read again for each path for that reason.
    for (int c = from; c < to; ++c) {
      const pdf_pi_entry_s* e = entry(*content_index(c));
      if (e->kind < PDF_PI_STROKE || e->kind > PDF_PI_FILL_STROKE_EO) continue;
      const pdfth_zone_s box = entry_zone(e, path_margin(e));
      pdfth_zone_s* z = zone(n);
      if (!do_zones_overlap(&box, z, 1)) continue;
      z->parent = 0;
      z->left = std::min(z->left, box.left);
      z->right = std::max(z->right, box.right);
      z->bottom = std::min(z->bottom, box.bottom);
      z->top = std::max(z->top, box.top);
    }
  }
  // Pictures that meet merge, until none do; drawings take their labels.
  for (bool changed = true; changed;) {
    // Merging can bring a picture within reach of a new label, and a label can make it touch
    // another picture, so both steps repeat until a full pass changes nothing.
    changed = false;
    for (int k = first; k < zone_count(); ++k)
      if (zone(k)->kind != PTH_ZONE_REMOVED && az_expand_image_to_text(zone(k), lines.data(), line_count) > 0)
        changed = true;
    for (int k = first; k < zone_count(); ++k) {
      pdfth_zone_s* big = zone(k);
      if (big->kind == PTH_ZONE_REMOVED) continue;
      for (int w = first; w < zone_count(); ++w) {
        pdfth_zone_s* other = zone(w);
        // The search starts at `first` and not behind `k`, because the grown box may now reach a
        // zone that came earlier.
        if (w == k || other->kind == PTH_ZONE_REMOVED || !do_zones_overlap(other, big, 2)) continue;
        if (big->parent != other->parent) big->parent = 0;
        big->left = std::min(big->left, other->left);
        big->right = std::max(big->right, other->right);
        big->bottom = std::min(big->bottom, other->bottom);
        big->top = std::max(big->top, other->top);
        // Only marked here, so the indexes of both loops stay valid; the list is closed up once
        // the merging is over.
        other->kind = PTH_ZONE_REMOVED;
        changed = true;
      }
    }
  }
  delete_removed_zones(first);
  if ((result = zone_text_lines(region, lines.data(), line_count, pitch, glyph, spacing, first)) < 0) return result;
  for (int n = first; n < zone_count(); ++n) {
    pdfth_zone_s* z = zone(n);
    // Parent served as a mark and as a line count during zoning, and none of that may be left in
    // the finished zones.
    z->parent = 0;
    if (clip) {
      z->left = std::max(z->left, region->left);
      z->right = std::min(z->right, region->right);
      z->bottom = std::max(z->bottom, region->bottom);
      z->top = std::min(z->top, region->top);
    }
  }
  return 0;
}

// The scores of one line: its words, then its gaps. `big` counts the wide
// gaps inside the line.
int pdf_html_page::score_line(const pdfth_zone_s& z, pdfth_tl_s* lines, int n, int* p, int* t, int* h, int* big,
                              int* wide) {
  double m = 0.5;
  // New gaps are appended to the shared list, so scoring starts behind those of earlier lines.
  const int first_gap = gap_count();
  const int result = load_space_map(&z, lines + n, &m);
  if (result < 0) return result;
  // The floor keeps the divisor below from reaching zero and stops tiny gaps from counting as
  // wide.
  m = std::max(m, 0.5);
  const double third = (z.right - z.left) / 3;
  int left_gaps = 0, right_gaps = 0, middle_gaps = 0;
  *big = 0;
  for (int g = first_gap; g < gap_count(); ++g) {
    const double x0 = gap(g)->x0, x1 = gap(g)->x1, width = x1 - x0;
    // A gap at either side of the zone is margin and does not count. A very wide gap counts more
    // than once: with `m` at 2, a gap of 13 gives 13 / 6 rounded up, which is 3.
    if (width > 3 * m && std::fabs(x0 - z.left) > 1e-6 && std::fabs(x1 - z.right) > 1e-6)
      *big += int(std::ceil(width / (3 * m)));
    // A gap is placed by the third of the zone it starts or ends in. One in the middle counts only
    // if it is narrower than a third.
    if (width >= 1.5 * m) {
      if (x0 < z.left + third)
        ++left_gaps;
      else if (x1 > z.right - third)
        ++right_gaps;
      else if (width < third)
        ++middle_gaps;
    }
  }
  std::u16string text;
  az_get_raw_text(lines, n, n, &text, m);
  az_get_text_probabilities(text.c_str(), p, t, h);
  if (middle_gaps >= 2) *t += 20;
  // These corrections follow the text scores, which the call above sets. Five wide gaps add 25 to
  // the table score and take 40 from prose, exactly one changes nothing, and none takes 30 from
  // the table score and adds 10 to prose.
  if (*big >= 5) {
    *t += 5 * *big;
    *p -= 40;
  } else if (*big >= 2) {
    *t += 10;
  } else if (*big == 0) {
    *t -= 30;
    *p += 10;
  }
  if (middle_gaps >= 1) *t += 10;
  if (left_gaps >= 1 && left_gaps > right_gaps) *h += 20;
  if (wide) *wide = left_gaps + right_gaps + middle_gaps;
  return 0;
}

// Turns the lines into zones and reduces them in steps that depend on their order: one zone per
// line, blocks of like lines, tables, overlapping blocks, ruled neighbours, hanging paragraphs.
// Zones run from the top of the page down, so the next index is the next line below. Steps up to
// the tables leave the picture zones before line_zones alone.
int pdf_html_page::zone_text_lines(pdfth_zone_s* region, pdfth_tl_s* lines, int count, double pitch, double glyph,
                                   double spacing, int first) {
  (void)region;
  // 10. Line boxes over their entries.
  for (int n = 0; n < count; ++n) {
    pdfth_tl_s& l = lines[n];
    for (int i = l.first; i >= 0 && i <= l.last; ++i) {
      const pdf_pi_entry_s* e = entry(*content_index(i));
      if (i == l.last) {
        if (e->y + e->height > l.bottom + l.height) l.height = e->y + e->height - l.bottom;
        break;
      }
      l.left = std::min(l.left, e->x);
      l.right = std::max(l.right, e->x + e->width);
      if (e->y < l.bottom) {
        // Height grows by what the bottom drops, so the top stays put: bottom 100 and height 12
        // with an entry at 97 become 97 and 15, with the top still at 112.
        l.height += l.bottom - e->y;
        l.bottom = e->y;
      }
      // A line whose baseline drifts upward keeps its higher entries inside
      // its box, so that no text falls outside every zone.
      if (e->y + e->height > l.bottom + l.height) l.height = e->y + e->height - l.bottom;
    }
  }
  // 11. One zone per line, from the top down.
  const int line_zones = zone_count();
  std::vector<int> wide_gaps;
  for (int n = count - 1; n >= 0; --n) {
    pdfth_tl_s& l = lines[n];
    // A line already taken elsewhere gets no zone of its own, or its text would appear twice.
    if (l.consumed) continue;
    pdfth_zone_s z{};
    z.left = l.left;
    z.right = l.right;
    z.top = l.bottom + l.height;
    z.bottom = l.bottom;
    int p = 0, t = 0, h = 0, big = 0, wide = 0;
    if (score_line(z, lines, n, &p, &t, &h, &big, &wide) < 0) break;
    // A score above 100 settles the kind at once, asked in the order prose, table, hanging. Below
    // that the highest wins; hanging must beat both others, and a tie between prose and table goes
    // to the table.
    uint8_t kind = p > 100                 ? PTH_ZONE_PARA
                   : t > 100               ? PTH_ZONE_TABLE_ROW
                   : h > 100               ? PTH_ZONE_HANG
                   : (h > t && h > p)      ? PTH_ZONE_HANG
                   : p > t                 ? PTH_ZONE_PARA
                                           : PTH_ZONE_TABLE_ROW;
    // Prose with some signs of a table gets a provisional kind, which step 14 settles by what
    // follows it.
    if (kind == PTH_ZONE_PARA && t >= 50 && big >= 2) kind = PTH_ZONE_ROW;
    z.kind = kind;
    // Until step 12 the parent is the index of the zone's line, which the joining needs to look up
    // fonts, text and edges.
    z.parent = n;
    if (kind == PTH_ZONE_TABLE_ROW) az_expand_zone_to_path(&z, l.height);
    if (const int result = add_zone(&z); result < 0) return result;
    wide_gaps.push_back(wide);
  }
  // A table's heading row of plain words (a sheet's column names) reads
  // as prose, its gaps narrow beside the columns' figures: a line right
  // above a table line, parted into as many groups by gaps of one and a
  // half characters as that line, is a table line too.
  for (int k = line_zones; k + 1 < zone_count() && size_t(k + 1 - line_zones) < wide_gaps.size(); ++k) {
    pdfth_zone_s* heading = zone(k);
    const pdfth_zone_s* below = zone(k + 1);
    const int groups = wide_gaps[size_t(k - line_zones)];
    if (heading->kind != PTH_ZONE_PARA || below->kind != PTH_ZONE_TABLE_ROW || groups < 2 ||
        groups != wide_gaps[size_t(k + 1 - line_zones)])
      continue;
    // The space between the two lines may not exceed the heading's own height. Since the scan runs
    // downward, only the line next to the table changes; a second heading above it was tested
    // earlier.
    if (heading->bottom - below->top > heading->top - heading->bottom) continue;
    heading->kind = PTH_ZONE_TABLE_ROW;
    az_expand_zone_to_path(heading, heading->top - heading->bottom);
  }
  // 12. Lines join into blocks.
  auto font_size = [this](const pdfth_tl_s& l) { return entry(*content_index(l.first))->state.size10; };
  auto first_last_char = [this](const pdfth_tl_s& l, bool last) -> unsigned {
    const pdfth_chars_s chars = entry_chars(*content_index(l.first));
    // A line whose first entry has no characters gives 0, which is scored as neither letter nor
    // digit.
    if (chars.count == 0) return 0;
    return chars.code(last ? chars.count - 1 : 0);
  };
  for (int m = line_zones; m < zone_count();) {
    int end = m;
    while (end + 1 < zone_count()) {
      pdfth_zone_s* a_zone = zone(end);
      pdfth_zone_s* b_zone = zone(end + 1);
      if (a_zone->kind == PTH_ZONE_IMAGE || a_zone->kind != b_zone->kind) break;
      const pdfth_tl_s& a = lines[a_zone->parent];
      const pdfth_tl_s& b = lines[b_zone->parent];
      const double g = a_zone->bottom - b_zone->top;
      const double h = std::fabs(a_zone->top - a_zone->bottom);
      int score = g > 3 * spacing ? 25 : 100;
      if (g > 1.5 * spacing) score -= 75;
      if (g > h / 2) score -= 25;
      // Overlapping lines have a negative gap and earn the same bonus as touching ones.
      if (std::fabs(g) <= 1e-6 || g < 1)
        score += 20;
      else if (g <= h / 5)
        score += 5;
      // Measured from bottom to bottom, so a much taller second line counts against joining even
      // when the gap is small.
      const double p = a_zone->bottom - b_zone->bottom;
      if (p > 4 * h)
        score -= 100;
      else if (p > 3 * h)
        score -= 25;
      if (font_size(a) != font_size(b)) score -= 25;
      if (a_zone->kind == PTH_ZONE_PARA) {
        const unsigned c = first_last_char(a, true), t = first_last_char(b, false);
        const bool letter = t < 128 && std::isalpha(int(t));
        if (letter) {
          // A small letter at the start most likely continues the sentence above, which is why it
          // weighs more than any other bonus.
          if (std::islower(int(t)))
            score += 50;
          else if (c != '.')
            score += 10;
        } else if (t >= '0' && t <= '9') {
          score += c == '.' ? -10 : 10;
        } else {
          score += c == '.' ? -20 : 5;
        }
      }
      const double ld = a.left - b.left, rd = a.right - b.right;
      int aligned = 0;
      if (std::fabs(ld) <= glyph) score += 5, ++aligned;
      if (std::fabs(ld) > 5 * glyph) score -= 10;
      if (std::fabs(rd) <= glyph) score += 5, ++aligned;
      if (std::fabs(rd) > 5 * glyph) score -= 10;
      score += aligned == 0 ? -20 : aligned == 2 ? 20 : 0;
      if (score < 90) break;
      ++end;
    }
    pdfth_zone_s* head = zone(m);
    if (end == m) {
      head->parent = 1;
    } else {
      for (int k = m + 1; k <= end; ++k) {
        pdfth_zone_s* other = zone(k);
        head->left = std::min(head->left, other->left);
        head->right = std::max(head->right, other->right);
        other->kind = PTH_ZONE_REMOVED;
      }
      // Lines follow each other downward, so the last one has the lowest edge, while the head
      // keeps its own top.
      head->bottom = zone(end)->bottom;
      // From here on the parent holds the number of lines in the block and no longer a line index.
      // Step 15 relies on it to spot single lines.
      head->parent = end - m + 1;
    }
    m = end + 1;
  }
  // 13.
  delete_removed_zones(line_zones);
  // 14. Paragraph lines that may open a table.
  for (int n = line_zones; n < zone_count(); ++n) {
    pdfth_zone_s* z = zone(n);
    if (z->kind != PTH_ZONE_ROW) continue;
    // The zone below must already be a table row and lie closer than one and a half line spacings.
    // A provisional zone below does not count, so of two in a row above a table only the lower one
    // joins it.
    const bool opens = n + 1 < zone_count() && zone(n + 1)->kind == PTH_ZONE_TABLE_ROW &&
                       z->bottom - zone(n + 1)->top < 1.5 * spacing;
    z->kind = opens ? PTH_ZONE_TABLE_ROW : PTH_ZONE_PARA;
  }
  // 15. Tables.
  for (int n = line_zones; n < zone_count(); ++n) {
    pdfth_zone_s* z = zone(n);
    if (z->kind != PTH_ZONE_TABLE_ROW) continue;
    z->kind = PTH_ZONE_TABLE;
    int k = n + 1;
    // A removed row keeps its box until the list is closed up, so the gap is measured from the
    // last row taken and not from the top of the table.
    while (k < zone_count() && zone(k)->kind == PTH_ZONE_TABLE_ROW && zone(k - 1)->bottom - zone(k)->top <= 2 * pitch) {
      z->left = std::min(z->left, zone(k)->left);
      z->right = std::max(z->right, zone(k)->right);
      z->bottom = zone(k)->bottom;
      zone(k)->kind = PTH_ZONE_REMOVED;
      ++k;
    }
    // One line alone makes no table and goes back to prose. A block that joined several lines in
    // step 12 stays a table even without further rows.
    if (k == n + 1 && z->parent <= 1) z->kind = PTH_ZONE_PARA;
    n = k - 1;
  }
  // 16.
  delete_removed_zones(line_zones);
  // 17. Blocks that overlap join.
  for (int n = first; n < zone_count(); ++n) {
    pdfth_zone_s* z = zone(n);
    if (z->kind == PTH_ZONE_RULE || z->kind == PTH_ZONE_IMAGE) continue;
    // Fractions are cut off before the comparison, so blocks that share only part of a point do
    // not count as overlapping.
    auto hundredths = [](const pdfth_zone_s& r) {
      return std::array<int64_t, 4>{int64_t(std::trunc(r.left)) * 100, int64_t(std::trunc(r.bottom)) * 100,
                                    int64_t(std::trunc(r.right)) * 100, int64_t(std::trunc(r.top)) * 100};
    };
    auto grown = hundredths(*z);
    bool took = false, table = false;
    for (int k = n + 1; k < zone_count() && zone(k)->kind <= PTH_ZONE_TABLE; ++k) {
      const auto other = hundredths(*zone(k));
      // Only an unbroken run of following zones is taken; the first that does not overlap ends it.
      if (!(std::max(grown[0], other[0]) < std::min(grown[2], other[2]) &&
            std::max(grown[1], other[1]) < std::min(grown[3], other[3])))
        break;
      grown = {std::min(grown[0], other[0]), std::min(grown[1], other[1]), std::max(grown[2], other[2]),
               std::max(grown[3], other[3])};
      table = table || zone(k)->kind == PTH_ZONE_TABLE;
      z->left = std::min(z->left, zone(k)->left);
      z->right = std::max(z->right, zone(k)->right);
      z->bottom = std::min(z->bottom, zone(k)->bottom);
      z->top = std::max(z->top, zone(k)->top);
      zone(k)->kind = PTH_ZONE_REMOVED;
      took = true;
    }
    if (!took) continue;
    if (table) z->kind = PTH_ZONE_TABLE;
    delete_removed_zones(n + 1);
    // The grown block may now reach others, so it is tested again. Each repeat has removed at
    // least one zone, which brings the loop to an end.
    --n;
  }
  // 18. Tables grow over ruled neighbours.
  for (int n = first; n < zone_count(); ++n) {
    if (zone(n)->kind != PTH_ZONE_TABLE) continue;
    const double w = std::fabs(glyph);
    // A neighbour belongs to the table when its edge meets exactly, or when it is within 2 points
    // and no more than a character's width outside the table's sides.
    auto accepts = [&](const pdfth_zone_s* neighbour, double d) {
      const pdfth_zone_s* t = zone(n);
      return std::fabs(d) <= 1e-6 ||
             (std::fabs(d) <= 2 && t->left <= neighbour->left + w && t->right >= neighbour->right - w);
    };
    int top_taken = n, bottom_taken = n;
    double current = zone(n)->top;
    for (int k = n - 1; k >= first && zone(k)->kind <= PTH_ZONE_TABLE; --k) {
      pdfth_zone_s* above = zone(k);
      if (std::fabs(above->bottom - current) > spacing) break;
      const double kept = above->bottom;
      // The zone's bottom is moved to a drawn line on trial and restored if the neighbour is
      // refused, so a failed attempt leaves no trace.
      az_expand_zone_to_path(above, above->bottom - current);
      if (!accepts(above, above->bottom - zone(k + 1)->top)) {
        above->bottom = kept;
        break;
      }
      top_taken = k;
      current = above->top;
    }
    current = zone(n)->bottom;
    for (int k = n + 1; k < zone_count() && zone(k)->kind <= PTH_ZONE_TABLE; ++k) {
      pdfth_zone_s* below = zone(k);
      if (std::fabs(below->top - current) > spacing) break;
      pdfth_zone_s* over = zone(k - 1);
      const double kept = over->bottom;
      // Going down, it is the zone above the candidate that grows, at first the table itself,
      // because the helper moves only a bottom edge.
      az_expand_zone_to_path(over, current - below->top);
      if (!accepts(below, below->top - over->bottom)) {
        over->bottom = kept;
        break;
      }
      bottom_taken = k;
      current = below->bottom;
    }
    if (top_taken == n && bottom_taken == n) continue;
    // The topmost zone taken becomes the table, so its top is right already and only the sides and
    // the bottom need setting.
    pdfth_zone_s* table = zone(top_taken);
    for (int k = top_taken; k <= bottom_taken; ++k) {
      table->left = std::min(table->left, zone(k)->left);
      table->right = std::max(table->right, zone(k)->right);
    }
    table->bottom = zone(bottom_taken)->bottom;
    table->kind = PTH_ZONE_TABLE;
    for (int k = top_taken + 1; k <= bottom_taken; ++k) zone(k)->kind = PTH_ZONE_REMOVED;
    delete_removed_zones(top_taken + 1);
    // The zones moved up when the list was closed, so the scan goes on from the table's new place.
    n = top_taken;
  }
  // 19. Hanging paragraphs take their followers.
  for (int n = first; n < zone_count(); ++n) {
    pdfth_zone_s* z = zone(n);
    if (z->kind != PTH_ZONE_HANG) continue;
    double bottom = z->bottom;
    int k = n + 1;
    for (; k < zone_count(); ++k) {
      const pdfth_zone_s* q = zone(k);
      // A follower must sit within 2.5 points, start no more than three characters left of the
      // block and end within one character of its right side. Each one taken moves the bottom, so
      // the next is measured from there.
      if (q->kind != PTH_ZONE_PARA || std::fabs(q->top - bottom) > 2.5 || z->left > q->left + 3 * std::fabs(glyph) ||
          std::fabs(z->right - q->right) > glyph)
        break;
      z->left = std::min(z->left, q->left);
      z->right = std::max(z->right, q->right);
      bottom = z->bottom = q->bottom;
      zone(k)->kind = PTH_ZONE_REMOVED;
    }
    delete_removed_zones(n + 1);
  }
  return 0;
}

// Picks a kind for a zone whose box is already given, by averaging the scores of its lines. A page
// without entries leaves it an image zone. The content list is emptied and refilled here, so
// ranges held by other zones are lost.
int pdf_html_page::auto_zone_guess_zone(pdfth_zone_s* z) {
  if (!z) return ERROR_PARAMETER;
  z->kind = PTH_ZONE_IMAGE;
  if (entry_count() == 0) return 0;
  if (zone_content.is_allocated()) zone_content.acd.used = 0;
  int result = load_zone_content(z, 0);
  if (result < 0) return result;
  if (z->content_end > z->content_first) {
    int32_t* start = content_index(z->content_first);
    std::stable_sort(start, start + (z->content_end - z->content_first),
                     [this](int32_t a, int32_t b) { return sort_zone_data(this, &a, &b) < 0; });
  }
  std::vector<pdfth_tl_s> lines;
  int count = 0;
  double pitch = 0, glyph = 0;
  if ((result = build_lines(z, &lines, &count, &pitch, &glyph, 0)) < 0) return result;
  int p = 0, t = 0, h = 0, big = 0;
  for (int n = count - 1; n >= 0; --n) {
    if (lines[n].consumed) continue;
    pdfth_zone_s span{};
    span.left = z->left;
    span.right = z->right;
    int lp = 0, lt = 0, lh = 0, lb = 0;
    if (score_line(span, lines.data(), n, &lp, &lt, &lh, &lb) < 0) break;
    p += lp, t += lt, h += lh, big += lb;
  }
  // The sums are shared out over all lines, including those skipped above, in integer division.
  if (count > 0) p /= count, t /= count, h /= count, big /= count;
  // The two bonuses add up: an average of six wide gaps gives 120 and so passes the table limit
  // even with a text score of 0, while four or five give 50.
  int t2 = t + (big >= 6 ? 70 : 0) + (big >= 4 ? 50 : 0);
  z->kind = p > 100 ? PTH_ZONE_PARA
            : t2 > 100 ? PTH_ZONE_TABLE
            : h > 100 ? PTH_ZONE_HANG
            : (h > t2 && h > p) ? PTH_ZONE_HANG
            : p > t2 ? PTH_ZONE_PARA
            : PTH_ZONE_TABLE;
  return 0;
}


// Moves the zone's bottom to a drawn path found in the strip that reaches `depth` below it; a
// negative depth looks upward. The zone's paths must be loaded beforehand, otherwise nothing
// changes. The result is 0 whether or not a path was found.
int pdf_html_page::az_expand_zone_to_path(pdfth_zone_s* z, double depth) {
  if (!z || zone_path_count() == 0 || !std::isfinite(depth)) return 0;
  const int64_t x0 = int64_t(std::trunc(std::clamp(z->left, -1e9, 1e9))) * 10;
  const int64_t x1 = int64_t(std::trunc(std::clamp(z->right, -1e9, 1e9))) * 10;
  const int64_t y1 = int64_t(std::trunc(std::clamp(z->bottom, -1e9, 1e9))) * 10;
  // Clamping keeps the values within what the integer cast can hold. A bottom of 100.7 with a
  // depth of 12 gives a strip from 1000 down to 880 tenths.
  const int64_t y0 = y1 - int64_t(std::trunc(std::clamp(depth * 10, -1e10, 1e10)));
  for (int n = 0; n < zone_path_count(); ++n) {
    const pdfth_path_s* item = zone_path(n);
    if (item->region < 0 || item->region >= int(path_regions.size())) continue;
    int64_t box[4];
    if (path_regions[size_t(item->region)].clip_box(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
                                                    std::max(y0, y1), box)) {
      // The first path in list order that reaches into the strip decides, not the nearest one.
      z->bottom = double(box[1]) / 10;
      break;
    }
  }
  return 0;
}

// Orders by top edge, lowest first, or highest first on a turned page. Ties go to the zone further
// right, then the taller, then the wider, then the lower kind. Without a context the page counts
// as not turned.
int pdf_html_page::sort_zones(void* context, const void* first, const void* second) {
  const auto* page = static_cast<const pdf_html_page*>(context);
  const auto* a = static_cast<const pdfth_zone_s*>(first);
  const auto* b = static_cast<const pdfth_zone_s*>(second);
  const bool columns = a->kind == PTH_ZONE_PAGE_COLUMN && b->kind == PTH_ZONE_PAGE_COLUMN;
  // Columns whose tops differ by up to 10 points stand side by side, so the small difference is
  // ignored and their left edges decide.
  if (!(columns && std::fabs(a->top - b->top) <= 10)) {
    if (a->top != b->top) {
      const int order = a->top < b->top ? -1 : 1;
      return page && page->rotated ? -order : order;
    }
  }
  if (a->left != b->left) return a->left > b->left ? -1 : 1;
  const double ha = std::fabs(a->bottom - a->top), hb = std::fabs(b->bottom - b->top);
  if (ha != hb) return ha > hb ? -1 : 1;
  const double wa = std::fabs(a->right - a->left), wb = std::fabs(b->right - b->left);
  if (wa != wb) return wa > wb ? -1 : 1;
  return int(a->kind) - int(b->kind);
}

// Kinds are grouped first, then entries go by y and then x. On a turned page only the y order is
// reversed.
int pdf_html_page::sort_zone_data(void* context, const void* first, const void* second) {
  auto* page = static_cast<pdf_html_page*>(context);
  const pdf_pi_entry_s* a = page->entry(*static_cast<const int32_t*>(first));
  const pdf_pi_entry_s* b = page->entry(*static_cast<const int32_t*>(second));
  if (a->kind != b->kind) return int(a->kind) - int(b->kind);
  if (std::fabs(a->y - b->y) > 1e-6) return page->rotated ? pth_sign(b->y - a->y) : pth_sign(a->y - b->y);
  return pth_sign(a->x - b->x);
}

int pdf_html_page::sort_zone_data_az(void* context, const void* first, const void* second) {
  auto* page = static_cast<pdf_html_page*>(context);
  const pdf_pi_entry_s* a = page->entry(*static_cast<const int32_t*>(first));
  const pdf_pi_entry_s* b = page->entry(*static_cast<const int32_t*>(second));
  if (a->kind != b->kind) return int(a->kind) - int(b->kind);
  // Entries within 2 points in height count as level and go by x, so y 100 and 101.5 sort from
  // left to right. The direction does not depend on the turn of the page.
  if (std::fabs(a->y - b->y) > 2) return pth_sign(a->y - b->y);
  return pth_sign(a->x - b->x);
}

// Height is ignored, which suits entries already known to share a line.
int pdf_html_page::sort_zone_data_ln(void* context, const void* first, const void* second) {
  auto* page = static_cast<pdf_html_page*>(context);
  const pdf_pi_entry_s* a = page->entry(*static_cast<const int32_t*>(first));
  const pdf_pi_entry_s* b = page->entry(*static_cast<const int32_t*>(second));
  if (a->kind != b->kind) return int(a->kind) - int(b->kind);
  return pth_sign(a->x - b->x);
}

int pdf_html_page::compare_doubles(void*, const void* first, const void* second) {
  return pth_sign(*static_cast<const double*>(first) - *static_cast<const double*>(second));
}

int pdf_html_page::compare_doubles_delta(void* context, const void* first, const void* second) {
  // The context is an optional tolerance; without one, values up to 1e-6 apart count as equal.
  const double tolerance = context ? *static_cast<const double*>(context) : 1e-6;
  const double d = *static_cast<const double*>(first) - *static_cast<const double*>(second);
  return std::fabs(d) <= tolerance ? 0 : pth_sign(d);
}
