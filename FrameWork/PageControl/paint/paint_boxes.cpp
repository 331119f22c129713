// The box painters: border boxes with their backgrounds, CSS border styles,
// the grid lines of the Tables, Divisions and Lists options, page-break
// marks and the hit regions of table cells; horizontal rules; and the
// selection frame with its grips that objects selected as objects show.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/paint/paint_detail.h"
#include "FrameWork/PageControl/paint/paint_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"

using namespace win;

namespace pc_paint {

// Passes the kind letter and the rectangle to the drawn_shape callback when one is set. It draws
// nothing itself, so the painters call it next to their GDI calls, with rectangles in logical
// units and y upward.
void record_shape(page_control* view, char kind, const RECT& r) {
  pc_paint_state& ps = state(view);
  if (ps.drawn_shape) ps.drawn_shape(kind, r);
}

void fill_shape(page_control* view, RECT r, uint32_t color) {
  view->paint_gdi->fill_rect(&r, static_cast<COLORREF>(color));
  record_shape(view, 'r', r);
}

// The null pen leaves the outline out, so neighbouring bands meet without a border line between
// them. At least one point is needed, because points[0] seeds the bounds.
void fill_polygon(page_control* view, POINT* points, int count, uint32_t color) {
  HDC dc = view->paint_gdi->hdc;
  HPEN pen = static_cast<HPEN>(GetStockObject(NULL_PEN));
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, brush);
  Polygon(dc, points, count);
  // The old pen and brush go back before the brush is deleted, since GDI does not free an object
  // that is still selected. The pen is a stock object and is not deleted.
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(brush);
  // With y upward, the top of the bounds is the largest y and the bottom the smallest.
  RECT bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; i++) {
    bounds.left = std::min(bounds.left, points[i].x);
    bounds.right = std::max(bounds.right, points[i].x);
    bounds.top = std::max(bounds.top, points[i].y);
    bounds.bottom = std::min(bounds.bottom, points[i].y);
  }
  record_shape(view, 'p', bounds);
}

}  // namespace pc_paint

namespace {

// Border flags of the box flow.
constexpr int32_t BOX_KIND_MASK = 0x0F00, BOX_KIND_CELL = 0x100, BOX_KIND_DIVISION = 0x200, BOX_KIND_LIST = 0x300;
// A box with a bit of BOX_BREAK_MASK set gets a page-break mark. BOX_BREAK_BEFORE_MARK puts it
// above the box, and the other bits of the mask put it below.
constexpr int32_t BOX_FIELD = 0x800, BOX_BREAK_MASK = 0x7000, BOX_BREAK_BEFORE_MARK = 0x1000;

bool box_bnw(const page_control* view) { return (view->options.display_flags & PC_DISPLAY_BNW) != 0; }

uint32_t box_text_gray(const page_control* view, uint32_t color) {
  if (box_bnw(view)) page_control::paint_color_to_gray(color, &color, PC_GRAY_TEXT);
  return color;
}

// Each channel times num / den.
uint32_t box_shade(uint32_t color, int num, int den) {
  // Integer division rounds down: a channel of 200 at 3 / 4 gives 150, at 1 / 4 gives 50. num must
  // not exceed den, or a channel could spill into the next one when they are packed again.
  const uint32_t r = (color & 0xFF) * num / den, g = ((color >> 8) & 0xFF) * num / den,
                 b = ((color >> 16) & 0xFF) * num / den;
  return r | (g << 8) | (b << 16);
}


void box_dot(page_control* view, RECT r, uint32_t color) {
  HDC dc = view->paint_gdi->hdc;
  // The pen has the colour of the fill and is one pixel wide, but at least one unit, as a width of
  // 0 or less has no meaning in logical units here.
  HPEN pen = CreatePen(PS_SOLID, std::max(view->pixel_lu, 1), color);
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, brush);
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
  pc_paint::record_shape(view, 'e', r);
}

// A side as its outer edge (o1, o2) and its mitred inner edge (i1, i2), in
// logical units with y upward.
struct box_side_shape {
  // o1 and i1 lie at the left or top end of the side, o2 and i2 at the right or bottom end.
  // box_band relies on this pairing when it moves from the outer edge to the inner one.
  POINT o1, o2, i1, i2;
  int32_t thickness;
};

// e, f, g and d are the left, top, right and bottom of the strip. The inner edge is drawn in by
// the side's own thickness at each end where a neighbour is present. A top side from 0 to 100, 10
// thick, with only PV_HAS_LEFT, has its inner edge from 10 to 100.
box_side_shape box_side_of(const pv_border_line_s& line, int32_t e, int32_t f, int32_t g, int32_t d) {
  const uint32_t side = line.flags & 0xF;
  box_side_shape s{};
  if (side == PV_SIDE_TOP || side == PV_SIDE_BOTTOM) {
    const int32_t t = f - d;
    const int32_t in_left = (line.flags & PV_HAS_LEFT) ? t : 0, in_right = (line.flags & PV_HAS_RIGHT) ? t : 0;
    const int32_t outer = side == PV_SIDE_TOP ? f : d, inner = side == PV_SIDE_TOP ? d : f;
    s = {{e, outer}, {g, outer}, {e + in_left, inner}, {g - in_right, inner}, t};
  } else {
    const int32_t t = g - e;
    const int32_t in_top = (line.flags & PV_HAS_TOP) ? t : 0, in_bottom = (line.flags & PV_HAS_BOTTOM) ? t : 0;
    const int32_t outer = side == PV_SIDE_LEFT ? e : g, inner = side == PV_SIDE_LEFT ? g : e;
    s = {{outer, f}, {outer, d}, {inner, f - in_top}, {inner, d + in_bottom}, t};
  }
  return s;
}

// The point at / of of the way from a to b. The product is formed in 64 bits, as a long side times
// a thickness can exceed 32 bits, and a thickness of 0 or less returns a instead of dividing by
// it.
POINT box_between(POINT a, POINT b, int32_t at, int32_t of) {
  if (of <= 0) return a;
  return POINT{a.x + static_cast<int32_t>(static_cast<int64_t>(b.x - a.x) * at / of),
               a.y + static_cast<int32_t>(static_cast<int64_t>(b.y - a.y) * at / of)};
}

// The band of a side from distance `from` to `to` of its thickness, from
// the outer edge inwards.
void box_band(page_control* view, const box_side_shape& s, int32_t from, int32_t to, uint32_t color) {
  if (to <= from) return;
  // The corners run along the near edge and back along the far one, so the quadrilateral does not
  // cross itself. As each end is interpolated separately, a band inside a mitred side keeps the
  // slant.
  POINT quad[4] = {box_between(s.o1, s.i1, from, s.thickness), box_between(s.o2, s.i2, from, s.thickness),
                   box_between(s.o2, s.i2, to, s.thickness), box_between(s.o1, s.i1, to, s.thickness)};
  pc_paint::fill_polygon(view, quad, 4, color);
}

// Dots or dashes along a side: n marks of `mark` units with the gaps between
// them spread, the remainder one unit at a time to the first gaps. Only the
// marks that reach into the window are drawn, so that a side millions of
// units long costs no more than one the window's size.
void box_marks(page_control* view, const pv_border_line_s& line, int32_t e, int32_t f, int32_t g, int32_t d,
               bool dashes) {
  const uint32_t side = line.flags & 0xF;
  const bool horizontal = side == PV_SIDE_TOP || side == PV_SIDE_BOTTOM;
  const int64_t thickness = std::max<int64_t>(horizontal ? int64_t{f} - d : int64_t{g} - e, 1);
  const int64_t extent = horizontal ? int64_t{g} - e : int64_t{f} - d;
  const int64_t mark = dashes ? 2 * thickness : thickness;
  // For a vertical dotted side 100 long and 10 thick, n is (90 / 10) / 2 + 1 = 5, the room 50, the
  // gap 12 and the remainder 2. The marks then start at 0, 23, 46, 68 and 90, and the last ends
  // exactly at 100.
  const int64_t n = (horizontal ? extent / mark : (extent - mark) / mark) / 2 + 1;
  // A single mark has no gap, and the minimum of 1 keeps the division below from dividing by zero.
  const int64_t gaps = std::max<int64_t>(n - 1, 1);
  const int64_t room = extent - n * mark;
  const int64_t gap = room / gaps;
  const int64_t remainder = room - gap * gaps;
  const int64_t step = mark + gap;
  // The part of the side inside the window, as offsets along it.
  const int64_t window_from = horizontal ? -int64_t{e} : int64_t{f};
  // The window begins at coordinate 0 on both axes, so a side that starts at e = -500 enters the
  // window at offset 500. Vertical offsets run downward from f.
  const int64_t window_to = window_from + (horizontal ? view->view_width_lu : view->view_height_lu);
  // Mark i starts no later than i * (step + 1), since the remainder adds at most one unit per gap.
  // Dividing by step + 1 therefore gives an index at or before the first mark in view, and the
  // loop skips the few that still lie outside.
  int64_t i = step > 0 ? std::max<int64_t>((window_from - mark) / (step + 1), 0) : 0;
  for (; i < n; i++) {
    // Each of the first remainder gaps is one unit wider, so the shift grows by one per mark and
    // then stays at remainder.
    const int64_t at = i * step + std::min(i, remainder);
    // A mark that would pass the end of the side is left out rather than cut, so a side shorter
    // than one mark shows none.
    if (at + mark > extent || at > window_to) break;
    if (at + mark < window_from) continue;
    const int32_t a = static_cast<int32_t>(at), m = static_cast<int32_t>(mark);
    RECT r = horizontal ? RECT{e + a, f, e + a + m, d} : RECT{e, f - a, g, f - a - m};
    if (dashes)
      pc_paint::fill_shape(view, r, line.color);
    else
      box_dot(view, r, line.color);
  }
}

// The shades of the two halves of a 3D side: the first (top or left) half,
// then the second, each as num / 4 of the colour.
void box_3d_shades(uint16_t style, uint32_t side, int* first, int* second) {
  // Groove and ridge use the same pair on all four sides, while inset and outset swap pairs
  // between top or left and bottom or right. With inset, a channel of 200 becomes 50 and 100 on
  // the top side but 150 and 200 on the bottom one.
  const bool top_left = side == PV_SIDE_TOP || side == PV_SIDE_LEFT;
  switch (style) {
    case PV_BORDER_GROOVE: *first = 1, *second = 4; break;
    case PV_BORDER_RIDGE: *first = 3, *second = 2; break;
    case PV_BORDER_INSET: top_left ? (*first = 1, *second = 2) : (*first = 3, *second = 4); break;
    default: top_left ? (*first = 3, *second = 4) : (*first = 1, *second = 2); break;  // outset
  }
}

}  // namespace

// Draws one side of a box. The caller gives y downward and the function turns it upward. The
// minimum height and length are written back into the caller's record.
int page_control::paint_border_line(pv_border_line_s* line) {
  if (!line || !paint_gdi) return 0;
  const int32_t p = std::max(pixel_lu, 1);
  // 1. At least one pixel, on pixel boundaries.
  line->height = std::max(line->height, p);
  line->length = std::max(line->length, p);
  int32_t e = line->x, y = line->y;
  round_to_pixel_boundary(&e, &y);
  const int32_t f = -y, g = e + line->length, d = f - line->height;
  const uint16_t style = line->style;
  // 2. One pixel thin: a plain fill, but for dots and dashes.
  if ((line->height == p || line->length == p) && style != PV_BORDER_DOTTED && style != PV_BORDER_DASHED) {
    // One pixel leaves no room for mitres, double lines or two shades, so these styles all become
    // a plain fill. A style outside the range from dotted to outset draws nothing.
    if (style >= PV_BORDER_DOTTED && style <= PV_BORDER_OUTSET) pc_paint::fill_shape(this, RECT{e, f, g, d}, line->color);
    return 0;
  }
  // 3. By style.
  const box_side_shape shape = box_side_of(*line, e, f, g, d);
  const int32_t t = shape.thickness;
  switch (style) {
    case PV_BORDER_DOTTED: box_marks(this, *line, e, f, g, d, false); break;
    case PV_BORDER_DASHED: box_marks(this, *line, e, f, g, d, true); break;
    case PV_BORDER_SOLID: box_band(this, shape, 0, t, line->color); break;
    case PV_BORDER_DOUBLE:
      // The outer and inner thirds are filled and the middle stays open. A thickness of 10 gives
      // bands from 0 to 3 and from 7 to 10, so the rounding goes to the gap.
      box_band(this, shape, 0, t / 3, line->color);
      box_band(this, shape, t - t / 3, t, line->color);
      break;
    case PV_BORDER_GROOVE:
    case PV_BORDER_RIDGE:
    case PV_BORDER_INSET:
    case PV_BORDER_OUTSET: {
      const uint32_t side = line->flags & 0xF;
      int first = 4, second = 4;
      box_3d_shades(style, side, &first, &second);
      // For an odd thickness the second shade gets the extra unit on every side: with t = 5 the
      // bands are 0 to 2 and 2 to 5 for top and left, 0 to 3 and 3 to 5 for bottom and right.
      const int32_t half = t / 2;
      // The first half lies outside for the top and left sides, inside for
      // the bottom and right sides.
      const bool first_outside = side == PV_SIDE_TOP || side == PV_SIDE_LEFT;
      const uint32_t first_color = box_shade(line->color, first, 4), second_color = box_shade(line->color, second, 4);
      if (first_outside) {
        box_band(this, shape, half, t, second_color);
        box_band(this, shape, 0, half, first_color);
      } else {
        box_band(this, shape, 0, t - half, second_color);
        box_band(this, shape, t - half, t, first_color);
      }
      break;
    }
    default: break;
  }
  return 0;
}

int page_control::paint_table_grid_line(pv_border_line_s* line) {
  if (!line || !paint_gdi) return 0;
  const int32_t p = std::max(pixel_lu, 1);
  // The pixels are set one by one below, so the size is held to twice the view, or a very tall box
  // would cost a call for each of its pixels. The inner max keeps the upper bound from falling
  // under the lower one, which std::clamp requires.
  line->height = std::clamp(line->height, p, std::max(2 * view_height_lu, p));
  line->length = std::clamp(line->length, p, std::max(2 * view_width_lu, p));
  // The line's pixels alternate between its colour and white along it.
  POINT corners[2] = {{line->x, -line->y}, {line->x + line->length, -line->y - line->height}};
  // The corners are converted while the logical mapping is still in force. The DC is then switched
  // to plain device pixels until RestoreDC.
  paint_gdi->logical_to_device_units(corners, 2);
  // The mapping may turn an axis round, so the corners are sorted before they are used as loop
  // bounds.
  const int left = std::min(corners[0].x, corners[1].x), right = std::max(corners[0].x, corners[1].x);
  const int top = std::min(corners[0].y, corners[1].y), bottom = std::max(corners[0].y, corners[1].y);
  // Flags without a side count as a horizontal line.
  const bool along_x = (line->flags & 0xF) == PV_SIDE_TOP || (line->flags & 0xF) == PV_SIDE_BOTTOM ||
                       (line->flags & 0xF) == 0;
  const COLORREF white = options.colors[PC_COLOR_WHITE];
  HDC dc = paint_gdi->hdc;
  const int saved = SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  // A line that rounds to nothing in device units still covers one pixel.
  RECT whole{left, top, std::max(right, left + 1), std::max(bottom, top + 1)};
  HBRUSH brush = CreateSolidBrush(line->color);
  FillRect(dc, &whole, brush);
  DeleteObject(brush);
  // The strip is already filled with the line's colour, and pixels with an odd coordinate along it
  // turn white. The parity comes from the device coordinate and not from the line's start, so
  // lines that meet or overlap keep the same pattern.
  for (int yy = whole.top; yy < whole.bottom; yy++)
    for (int xx = whole.left; xx < whole.right; xx++)
      if (((along_x ? xx : yy) & 1) != 0) SetPixel(dc, xx, yy, white);
  RestoreDC(dc, saved);
  pc_paint::record_shape(this, 'g', RECT{line->x, -line->y, line->x + line->length, -line->y - line->height});
  return 0;
}

namespace {

// Steps 7 and 8b: grid lines on the sides of a box without a border style.
void box_grid_lines(page_control* view, int32_t L, int32_t R, int32_t T, int32_t B, int32_t visible,
                    uint32_t color, const bool sides[4]) {
  // sides is ordered top, right, bottom, left. Each line lies just inside its edge, and T and B
  // are negated because the line record holds y downward.
  const int32_t p = std::max(view->pixel_lu, 1);
  if (sides[0]) {
    pv_border_line_s top{color, 0, 0, L, -T, R - L, p, PV_SIDE_TOP};
    view->paint_table_grid_line(&top);
  }
  if (sides[1]) {
    // visible - p may reach 0 or less for a very low box. paint_table_grid_line raises it to one
    // pixel.
    pv_border_line_s right{color, 0, 0, R - p, -T, p, visible - p, PV_SIDE_RIGHT};
    view->paint_table_grid_line(&right);
  }
  if (sides[2]) {
    pv_border_line_s bottom{color, 0, 0, L, -(B + p), R - L, p, PV_SIDE_BOTTOM};
    view->paint_table_grid_line(&bottom);
  }
  if (sides[3]) {
    pv_border_line_s left{color, 0, 0, L, -T, p, visible - p, PV_SIDE_LEFT};
    view->paint_table_grid_line(&left);
  }
}

// Step 8: the regions of a table cell.
void box_cell_regions(page_control* view, const ro_border_s& border, int32_t L, int32_t R, int32_t T, int32_t B,
                      int32_t visible, bool cut_top, int32_t top_width, int16_t row, int16_t column) {
  const int32_t p = std::max(view->pixel_lu, 1);
  mouse_region_s region{};
  // The region's vertical range is in document coordinates, unlike rc. For a cell cut at the top
  // it starts near the scroll position instead of at the cell's own y, so that it matches the
  // visible height.
  region.a_sy = cut_top ? view->scroll_y - top_width : border.y;
  region.a_ey = region.a_sy + visible;
  region.rc = RECT{L, T, R, B};
  region.z_index = 4;
  region.ox = border.p_ox;
  region.p_ox = border.p_ox;
  region.r_type = MR_CELL_BORDER;
  region.s_x = border.s_pos;
  region.s_y = border.s_line;
  region.e_x = border.e_pos;
  region.e_y = border.e_line;
  region.table_row = row;
  region.table_col = column;
  view->mrt_add_region(&region);
  // Each edge region is a copy of the cell's region, so it carries the same object, text range,
  // row and column. Only the cursor, id, type, z_index and rectangle change.
  auto edge = [&](uint8_t cursor, uint8_t id, uint8_t type, RECT rc) {
    mouse_region_s r = region;
    r.c_type = cursor;
    r.id = id;
    r.r_type = type;
    r.z_index = 0;
    r.rc = rc;
    view->mrt_add_region(&r);
  };
  // A cell whose top edge is scrolled out gets no column selector. Rows count from 1 here and
  // columns from 0. In row 1 the selector spans the whole width and reaches above the cell, while
  // in other rows it takes the middle third: 100 to 200 for a cell from 0 to 300.
  if (!cut_top) {
    const int32_t width = R - L;
    if (row == 1)
      edge(9, 11, MR_COLUMN_SELECTOR, RECT{L, T + 3 * p, R, T - 2 * p});
    else
      edge(9, 11, MR_COLUMN_SELECTOR, RECT{L + width / 3, T, R - width / 3, T - 2 * p});
  }
  bool edge_region = false;
  if (view->options.display_flags & PC_DISPLAY_TABLES) {
    // The strip reaches two pixels into the cell and one beyond its right edge. It is registered
    // only while the table grid is displayed.
    edge(8, 13, MR_GRID_LINE, RECT{R - 2 * p, T + p, R + p, B - p});
    edge_region = true;
  }
  if (column == 0) {
    edge(10, 17, MR_ROW_SELECTOR, RECT{L - 3 * p, T + p, L + 3 * p, B - p});
    edge_region = true;
  }
  // The strip ends five pixels from the left edge, or sooner in a narrow cell to leave four pixels
  // free at the right. With p = 15 and L = 0 it ends at 75 for R = 300 but at 30 for R = 90.
  const int32_t strip_right = std::min(L + 5 * p, R - 4 * p);
  edge(11, 17, MR_CELL_SELECTOR, RECT{L + p, T, strip_right, edge_region ? B + p : B});
}

// Step 9: the page-break mark above or below a box.
void box_page_break(page_control* view, const ro_border_s& border, int32_t L, int32_t R, int32_t T, int32_t B) {
  const int32_t p = std::max(view->pixel_lu, 1);
  const bool before = (border.border_flags & BOX_BREAK_BEFORE_MARK) != 0;
  // With y upward, T + 30 lies above the box and B - 30 below it.
  const int32_t y = before ? T + 30 : B - 30;
  const uint32_t green = view->options.colors[PC_COLOR_GREEN_MARK];
  pv_border_line_s line{green, 0, 0, L, -y, R - L, p, PV_SIDE_TOP};
  view->paint_table_grid_line(&line);
  // Without the tag font the line drawn above stays and only the label is left out.
  if (view->paint_tag_create_font() < 0) return;
  HDC dc = view->paint_gdi->hdc;
  HGDIOBJ previous = SelectObject(dc, pc_paint::state(view).tag_font);
  const UINT align = SetTextAlign(dc, TA_CENTER | TA_TOP);
  SetTextColor(dc, green);
  // The text is drawn opaque in the page's background colour, so it blanks the part of the line
  // behind it.
  SetBkColor(dc, view->background_color == PC_NO_COLOR ? view->options.colors[1] : view->background_color);
  SetBkMode(dc, OPAQUE);
  char text[] = " PAGE ";
  view->paint_gdi->text_draw((L + R) / 2, y + 70, text, -1);
  // The alignment and font return to what they were, but the background mode ends as TRANSPARENT
  // and the text and background colours stay changed. The font belongs to the paint state and is
  // not deleted here.
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, align);
  SelectObject(dc, previous);
}

}  // namespace

// Paints the border record at index, back to front: background, image, borders, grid lines, cell
// regions, page-break mark. The order matters, because the later steps draw over the earlier ones.
// A failed load returns its code, while a bad style index or a box out of view returns 0.
int page_control::paint_border_box(int32_t index) {
  if (!compose_object || !paint_gdi) return 0;
  // 1. The record and its style.
  ro_border_s border{};
  border.size = RO_BORDER_SIZE;
  const int loaded = compose_object->get_object(index, &border);
  if (loaded != 0) return loaded;
  if (border.style < 0 || border.style >= compose_object->style_count()) return 0;
  // This is a copy, so the side pointers taken from it below stay valid through the painting
  // calls.
  const style_cache_s style = compose_object->style_entry(border.style);
  const int32_t kind = border.border_flags & BOX_KIND_MASK;
  const uint32_t display = options.display_flags;
  const int32_t p = std::max(pixel_lu, 1);
  // 2. The rectangle (y upward).
  // Summed in 64 bits and held in the logical range, so that records
  // near the ends of 32 bits do not overflow.
  int32_t T = pc_paint::logical(int64_t{scroll_y} - page_top - border.y);
  const int32_t L = pc_paint::logical(int64_t{content_origin()} - scroll_x + border.x);
  const int32_t R = pc_paint::logical(int64_t{L} + border.width), B = pc_paint::logical(int64_t{T} - border.height);
  // 3. Cut at the window's top and far below it.
  const int32_t top_width = style.border_top.width;
  bool cut_top = false, cut_bottom = false;
  int32_t visible = border.height;
  if (T - top_width >= 1) {
    cut_top = true;
    // visible needs the old T, so it is computed before T moves to the window's top. A box 1000
    // high with T = 300 has 300 units above the window, which leaves 700 from T = 0.
    visible = pc_paint::logical(int64_t{border.height} - T);
    T = 0;
  }
  const int32_t cut = -(view_height_lu + scroll_y);
  if (B < cut) {
    cut_bottom = true;
    // T may already have been moved, so a box that passes both limits is measured from the
    // window's top: with T = 0 and cut = -1500 it keeps 1500.
    visible = pc_paint::logical(int64_t{T} - cut);
  }
  // A box wholly above the window comes out at 0 or less here, and neither shapes nor regions are
  // made for it.
  if (visible <= 0) return 0;
  // bottom is the end of the visible part, while B stays the true lower edge. Fills and cell
  // regions use bottom, and the bottom border, its grid line and the page-break mark use B.
  const int32_t bottom = T - visible;
  // 4. The background.
  uint32_t color = style.background_color;
  bool selected = false;
  if (kind == BOX_KIND_CELL && status.sel_mode == 3 &&
      is_x_y_in_select_region(border.s_pos, border.s_line, nullptr) == 3) {
    // The selection colour replaces the cell's own background, and differs with the view's focus.
    // It is kept out of the gray conversion below.
    color = options.colors[(view_flags & PC_VIEW_FOCUS) ? PC_COLOR_CELL_SELECTED : PC_COLOR_DISABLED];
    selected = true;
  }
  if (color != PC_NO_COLOR && (!(border.border_flags & BOX_FIELD) || (display & PC_DISPLAY_FIELDS))) {
    if (box_bnw(this) && !selected) paint_color_to_gray(color, &color, PC_GRAY_BACKGROUND);
    pc_paint::fill_shape(this, RECT{L, T, R, bottom}, color);
  }
  // 5. The background image over the whole box, placed inside its borders.
  if (style.background_flags & BG_IMAGE) {
    RECT whole{L, T, R, bottom};
    // A border counts only if it has a style, since a width without a style is not drawn. With y
    // upward, the top width is subtracted and the bottom width added.
    RECT inside{L + (style.border_left.style ? style.border_left.width : 0),
                T - (style.border_top.style ? style.border_top.width : 0),
                R - (style.border_right.style ? style.border_right.width : 0),
                bottom + (style.border_bottom.style ? style.border_bottom.width : 0)};
    const int drawn = paint_background_image(&whole, &inside, style.image, style.h_pos, style.v_pos,
                                             style.background_flags);
    // Results from 0xC0000000 up end the painting and go to the caller. Lesser ones still let the
    // borders follow.
    if (static_cast<uint32_t>(drawn) >= 0xC0000000u) return drawn;
  }
  // 6. The borders.
  const style_border_s* sides[4] = {&style.border_top, &style.border_right, &style.border_bottom, &style.border_left};
  // A side that is cut off counts as absent, so its neighbours end square there instead of being
  // mitred towards a border that is not shown.
  const bool present[4] = {sides[0]->style != 0 && !cut_top, sides[1]->style != 0,
                           sides[2]->style != 0 && !cut_bottom, sides[3]->style != 0};
  uint32_t presence = 0;
  for (int i = 0; i < 4; i++)
    if (present[i]) presence |= PV_HAS_TOP << i;
  const int32_t widths[4] = {sides[0]->width, sides[1]->width, sides[2]->width, sides[3]->width};
  // Each row holds x, y, length and height with y downward, in the order top, right, bottom, left.
  // The PV_HAS_TOP and PV_SIDE_TOP shifts by i depend on that order.
  const int32_t strips[4][4] = {{L, -T, R - L, widths[0]},
                                {R - widths[1], -T, widths[1], visible},
                                {L, -(B + widths[2]), R - L, widths[2]},
                                {L, -T, widths[3], visible}};
  for (int i = 0; i < 4; i++) {
    // A zero width has to be skipped here, because paint_border_line would raise it to one pixel.
    if (!present[i] || widths[i] == 0) continue;
    pv_border_line_s line{box_text_gray(this, sides[i]->color), sides[i]->style,  static_cast<uint16_t>(widths[i]),
                          strips[i][0],                         strips[i][1],     strips[i][2],
                          strips[i][3],                         (PV_SIDE_TOP << i) | presence};
    paint_border_line(&line);
  }
  // 7. The grid lines of divisions and lists.
  if ((kind == BOX_KIND_DIVISION && (display & PC_DISPLAY_DIVISIONS)) ||
      (kind == BOX_KIND_LIST && (display & PC_DISPLAY_LISTS))) {
    const bool unstyled[4] = {sides[0]->style == 0, sides[1]->style == 0, sides[2]->style == 0, sides[3]->style == 0};
    box_grid_lines(this, L, R, T, B, visible, options.colors[PC_COLOR_DIVISION_GRID], unstyled);
  }
  // 8. Table cells.
  if (kind == BOX_KIND_CELL) {
    const int16_t row = static_cast<int16_t>(border.border_g[0]), column = static_cast<int16_t>(border.border_g[1]);
    box_cell_regions(this, border, L, R, T, bottom, visible, cut_top, top_width, row, column);
    if (display & PC_DISPLAY_TABLES) {
      // Every cell draws its right and bottom lines, but only row 1 draws a top and only column 0
      // a left. Cells that share an edge thus do not both draw it.
      const bool grid[4] = {row == 1 && sides[0]->style == 0 && !cut_top, sides[1]->style == 0,
                            sides[2]->style == 0 && !cut_bottom, column == 0 && sides[3]->style == 0};
      box_grid_lines(this, L, R, T, B, visible, options.colors[PC_COLOR_TABLE_GRID], grid);
    }
  }
  // 9. Page breaks.
  if (border.border_flags & BOX_BREAK_MASK) box_page_break(this, border, L, R, T, B);
  (void)p;
  return 0;
}

int page_control::paint_hr_line(ro_display_s* rule) {
  if (!rule || !paint_gdi) return 0;
  const int32_t p = std::max(pixel_lu, 1);
  // The minimum is written into the caller's record, so the rectangle and the mouse region below
  // both use the raised height.
  rule->height = std::max(rule->height, p);
  const int32_t L = pc_paint::logical(int64_t{content_origin()} - scroll_x + rule->a_x);
  const int32_t R = pc_paint::logical(int64_t{L} + rule->width);
  const int32_t top = pc_paint::logical(int64_t{scroll_y} - page_top - rule->a_y);
  const int32_t bottom = pc_paint::logical(int64_t{top} - rule->height);
  if (rule->flags & RULE_SOLID) {
    uint32_t color = 0;
    // The colour is the first four bytes of object_data. memcpy reads them without needing them
    // aligned.
    std::memcpy(&color, rule->object_data, sizeof color);
    pc_paint::fill_shape(this, RECT{L, top, R, bottom}, box_text_gray(this, color));
  } else {
    const uint32_t light = options.colors[PC_COLOR_RULE_LIGHT], dark = options.colors[PC_COLOR_RULE_DARK];
    // The light bottom and right edges go first and the dark top and left over them, so the two
    // corners where they meet end up dark. Together they make the rule look sunken.
    pc_paint::fill_shape(this, RECT{L, bottom + p, R, bottom}, light);
    pc_paint::fill_shape(this, RECT{R - p, top, R, bottom}, light);
    pc_paint::fill_shape(this, RECT{L, top, R, top - p}, dark);
    pc_paint::fill_shape(this, RECT{L, top, L + p, bottom}, dark);
  }
  mouse_region_s region{};
  region.a_sy = rule->a_y;
  region.a_ey = rule->a_y + rule->height;
  // With y upward this enlarges the rectangle by one pixel above and below, which makes a thin
  // rule easier to hit.
  region.rc = RECT{L, top + p, R, bottom - p};
  region.c_type = 13;
  region.z_index = 3;
  region.ox = rule->ox;
  region.p_ox = rule->p_ox;
  region.r_type = MR_RULE;
  region.s_x = rule->s_pos;
  region.s_y = rule->s_line;
  region.e_x = rule->e_pos;
  region.e_y = rule->e_line;
  mrt_add_region(&region);
  return pc_paint::apply_object_selection(this, region, RECT{L, top, R, bottom});
}

// The object selection of images, rules and the other selectable objects.
int pc_paint::apply_object_selection(page_control* view, const mouse_region_s& region, RECT box) {
  // The state is found from the object's document range. 0 removes its grip regions, 2 draws the
  // frame with grips, and any other value inverts the whole box.
  const int selection = view->get_object_select_state(region.s_x, region.s_y, region.e_x, region.e_y);
  if (selection == 0) {
    view->mrt_remove_grip_regions(region.ox);
    return 0;
  }
  if (selection == 2) {
    pc_paint_state& ps = state(view);
    // While a resize drag runs, neither the frame nor drag_rect is touched, so the drag keeps the
    // rectangle it started from.
    if (ps.resize_drag) return 0;
    select_grip_s grips{};
    grips.x = box.left;
    // The grip record and drag_rect hold y downward: a box with top -300 and bottom -420 gives y =
    // 300 and height 120.
    grips.y = -box.top;
    grips.width = box.right - box.left;
    grips.height = box.top - box.bottom;
    grips.grips = SG_ALL;
    grips.region = region;
    grips.region.r_type = MR_GRIP;
    view->paint_object_select_box(&grips);
    ps.drag_rect = RECT{box.left, -box.top, box.right, -box.bottom};
    ps.drag_s_x = region.s_x;
    ps.drag_s_y = region.s_y;
    return 0;
  }
  invert_rect(view, box);
  return 0;
}

// Inverts a logical rectangle, in whole device pixels.
void pc_paint::invert_rect(page_control* view, RECT r) {
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  // The conversion must come before the switch to MM_TEXT, as it depends on the logical mapping.
  view->paint_gdi->logical_to_device_units(corners, 2);
  HDC dc = view->paint_gdi->hdc;
  const int saved = SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  const int left = std::min(corners[0].x, corners[1].x), top = std::min(corners[0].y, corners[1].y);
  const int width = std::abs(corners[1].x - corners[0].x), height = std::abs(corners[1].y - corners[0].y);
  // DSTINVERT flips the pixels already there and ignores the source, so a second call on the same
  // rectangle restores them.
  if (width > 0 && height > 0) BitBlt(dc, left, top, width, height, dc, left, top, DSTINVERT);
  RestoreDC(dc, saved);
  pc_paint::record_shape(view, 'i', r);
}

int page_control::paint_object_select_box(select_grip_s* grips) {
  if (!grips || !paint_gdi) return 0;
  const int32_t p = std::max(pixel_lu, 1);
  const int32_t x = grips->x, top = -grips->y, w = grips->width, h = grips->height;
  const int32_t right = x + w, bottom = top - h;
  // The frame along the inside of the edges.
  pc_paint::invert_rect(this, RECT{x, top, right, top - p});
  pc_paint::invert_rect(this, RECT{x, bottom + p, right, bottom});
  // The side strips stop one pixel short of the top and bottom ones. If they overlapped, the
  // corners would be inverted twice and vanish from the frame.
  pc_paint::invert_rect(this, RECT{x, top - p, x + p, bottom + p});
  pc_paint::invert_rect(this, RECT{right - p, top - p, right, bottom + p});
  // The grips, one pixel in from the edges.
  const int32_t s = std::clamp(std::max(w, h) / 6, 2 * p, 5 * p);
  struct grip_place {
    uint32_t bit;
    int32_t gx, gy;  // left and top (y upward)
    uint8_t cursor;
    uint8_t id;
  };
  const int32_t cx = x + (w - s) / 2, cy = top - (h - s) / 2;
  // gx and gy name the upper left corner of a grip, so the bottom ones add s to lie inside the
  // frame. Grips opposite each other share a cursor, and each has an id of its own.
  const grip_place places[8] = {
      {SG_TOP_LEFT, x + p, top - p, 7, 10},           {SG_TOP_MIDDLE, cx, top - p, 4, 11},
      {SG_TOP_RIGHT, right - p - s, top - p, 6, 12},  {SG_RIGHT_MIDDLE, right - p - s, cy, 3, 13},
      {SG_BOTTOM_RIGHT, right - p - s, bottom + p + s, 7, 14}, {SG_BOTTOM_MIDDLE, cx, bottom + p + s, 4, 15},
      {SG_BOTTOM_LEFT, x + p, bottom + p + s, 6, 16}, {SG_LEFT_MIDDLE, x + p, cy, 3, 17},
  };
  for (const grip_place& place : places) {
    if (!(grips->grips & place.bit)) continue;
    const RECT square{place.gx, place.gy, place.gx + s, place.gy - s};
    pc_paint::invert_rect(this, square);
    // The copy keeps the object and its document range, so a hit on a grip leads back to the
    // object. Grips whose bit is not set are neither drawn nor registered.
    mouse_region_s region = grips->region;
    region.rc = square;
    region.c_type = place.cursor;
    region.id = place.id;
    region.z_index = 1;
    region.r_type = MR_GRIP;
    mrt_add_region(&region);
  }
  return 0;
}
