// The top of the page view's painting: the paint message, the error and
// refusal modes, the double-buffered normal paint with its paint list, the
// dispatch to the painters and the services they share (grey conversion,
// pixel rounding, region registration, the paint-list dump).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/paint/paint_detail.h"
#include "FrameWork/PageControl/paint/paint_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr uint32_t PAINT_SUSPENDED = 0x81000000u;
constexpr uint32_t PAINT_SEVERE = 0xC0000000u;
// Below the invalid rectangle's bottom, so that descenders of the next
// line are painted too.
constexpr int32_t PAINT_RANGE_MARGIN = 240;
// How far left and right of the window objects are still loaded.
constexpr int32_t PAINT_CULL_MARGIN = 200;
// The sorted scan starts one window height and one inch above the window.
constexpr int32_t PAINT_SCAN_LEAD = 1440;
constexpr uint32_t PAINT_BASE_FLAG_DISABLED = 0x1;
constexpr uint8_t BG_ATTACHMENT_BITS = 0x18, BG_ATTACHMENT_SCROLL = 0x08;

bool paint_is_severe(int result) { return static_cast<uint32_t>(result) >= PAINT_SEVERE; }

// The list entry made from a render-area entry.
pc_paint_list_s paint_list_entry(const ra_entry_s& entry) {
  const uint32_t kind = entry.flags & RO_KIND_MASK;
  return pc_paint_list_s{entry.flags, entry.ox, entry.z * 2 + (kind == RO_BORDER ? 0 : 1), entry.r_y, entry.a_x};
}

bool paint_list_before(const pc_paint_list_s& a, const pc_paint_list_s& b) {
  if (a.z_d != b.z_d) return a.z_d < b.z_d;
  if (a.y != b.y) return a.y < b.y;
  return a.s < b.s;
}

}  // namespace

// The comparison of two paint-list entries for the sort: z_d, then y, then s.
int paint_list_compare(const void* a, const void* b) {
  const auto* left = static_cast<const pc_paint_list_s*>(a);
  const auto* right = static_cast<const pc_paint_list_s*>(b);
  if (paint_list_before(*left, *right)) return -1;
  if (paint_list_before(*right, *left)) return 1;
  return 0;
}

pc_paint_state::~pc_paint_state() {
  if (tag_font) DeleteObject(tag_font);
  if (legend_font) DeleteObject(legend_font);
  for (HFONT font : {form_font, form_mono_font, form_symbol_font})
    if (font) DeleteObject(font);
  if (tile_dc) DeleteDC(tile_dc);
  if (tile_bitmap) DeleteObject(tile_bitmap);
  for (auto* fonts : {&symbol_fonts, &enlarged_fonts})
    for (auto& [index, font] : *fonts)
      if (font) DeleteObject(font);
}

pc_paint_state& pc_paint::state(page_control* view) {
  if (!view->paint_state) view->paint_state = std::make_shared<pc_paint_state>();
  return *view->paint_state;
}

// ---- The paint message ----------------------------------------------------

LRESULT page_control::paint_message(wm_packet_s*) {
  pc_paint::state(this);
  // A paint nested in another (a message box shown while painting) gives
  // the outer paint its paint object back.
  gdi_object* outer = paint_gdi;
  {
    // 1. The paint object of this message.
    gdi_object gdi;
    if (gdi.set_up_for_paint(hwnd) < 0) return 0;
    gdi.set_background_mode(TRANSPARENT);
    paint_gdi = &gdi;
    if (view_flags & PC_VIEW_PAINTING) {
      // 2. A nested paint draws nothing but the error text.
      if (error_mode) paint_in_error_mode();
    } else {
      // 3. The paint, or the error text.
      view_flags |= PC_VIEW_PAINTING;
      if (error_mode || (document && document->is_in_error_state())) {
        paint_in_error_mode();
      } else if (paint_is_severe(paint_normal())) {
        error_mode = 1;
      }
      view_flags &= ~PC_VIEW_PAINTING;
    }
    // 4. Ending the paint copies the buffer to the window.
    paint_gdi = outer;
  }
  return 0;
}

int page_control::paint_vscroll(int) {
  mrt_reset();
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  return 0;
}

int page_control::paint_in_error_mode() {
  gdi_object* gdi = paint_gdi;
  if (!gdi) return 0;
  gdi->set_map_mode(MM_TEXT);
  RECT all{0, 0, gdi->width, gdi->height};
  gdi->fill_rect(&all, static_cast<COLORREF>(0xFFFFFF));
  const char* text = pc_paint::text(PC_MSG_RENDERING_ERROR);
  SetTextAlign(gdi->hdc, TA_CENTER | TA_TOP);
  SetTextColor(gdi->hdc, 0);
  SetBkMode(gdi->hdc, TRANSPARENT);
  gdi->text_draw(gdi->width / 2, gdi->height / 2 - 15, const_cast<char*>(text), -1);
  return 0;
}

// ---- The normal paint -----------------------------------------------------

namespace {

// The mapping of step 3: 15 logical units a pixel at 100%, y upward.
void paint_set_mapping(page_control* view, gdi_object* gdi) {
  gdi->units_per_pixel = 15.0f;
  gdi->y_up = 1;
  if (view->map_mode == MM_TEXT) return;
  gdi->set_map_mode(view->map_mode);
  gdi->set_scale_factor(view->options.zoom);
  // 100 device units in logical units, truncated: from the extents, since
  // a point's conversion rounds.
  SIZE window_extent{}, viewport_extent{};
  GetWindowExtEx(gdi->hdc, &window_extent);
  GetViewportExtEx(gdi->hdc, &viewport_extent);
  const int32_t hundred =
      viewport_extent.cx != 0
          ? static_cast<int32_t>(int64_t{100} * std::abs(window_extent.cx) / std::abs(viewport_extent.cx))
          : 100;
  view->hundred_px_lu = hundred;
  view->pixel_lu = std::max(hundred / 100, 1);
  view->status.hundred_px_lu = view->hundred_px_lu;
  view->status.pixel_lu = view->pixel_lu;
}

// Step 7: the invalid rectangle filled with the page background. The
// shared buffer holds the previous window's picture, so it is always
// filled; an unset page colour gives the page's default white.
void paint_background(page_control* view, gdi_object* gdi) {
  RECT invalid = gdi->paint.rcPaint;
  if (invalid.right <= invalid.left || invalid.bottom <= invalid.top) invalid = RECT{0, 0, gdi->width, gdi->height};
  POINT corners[2] = {{invalid.left, invalid.top}, {invalid.right, invalid.bottom}};
  gdi->device_to_logical_units(corners, 2);
  RECT logical{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  uint32_t color = view->background_color;
  if (view->state_flags & PAINT_BASE_FLAG_DISABLED) {
    color = view->options.colors[PC_COLOR_DISABLED];
  } else if (color == PC_NO_COLOR) {
    color = view->options.colors[1];
  } else if (view->options.display_flags & PC_DISPLAY_BNW) {
    page_control::paint_color_to_gray(color, &color, PC_GRAY_BACKGROUND);
  }
  gdi->fill_rect(&logical, static_cast<COLORREF>(color));
  // The page's own image; without an attachment it scrolls with the document.
  page_control::page_background_s& page = view->page_background;
  if (!(page.flags & BG_IMAGE)) return;
  if (!(page.flags & BG_ATTACHMENT_BITS)) page.flags |= BG_ATTACHMENT_SCROLL;
  const int32_t origin = view->content_origin();
  RECT place{origin - (view->options.zoom / 100) * view->pixel_lu * 10 - view->scroll_x, 0,
             view->compose_object ? view->compose_object->composed_width : 0,
             view->compose_object ? -view->compose_object->composed_height : 0};
  view->paint_background_image(&logical, &place, page.image, page.x, page.y, page.flags);
}

}  // namespace

int page_control::paint_normal() {
  gdi_object* gdi = paint_gdi;
  if (!gdi) return static_cast<int>(ERROR_CONDITION);  // only inside a paint message
  pc_paint_state& ps = pc_paint::state(this);
  // 1. Fresh scratch and the off-screen buffer.
  ps.text_scratch = ro_box_s{};
  ps.display_scratch = ro_display_s{};
  ps.area_scratch = ra_entry_s{};
  // The document may have changed since the last paint: its lines are read again.
  ps.line_number = -1;
  ps.line_document = nullptr;
  gdi->set_up_paint_buffer(nullptr);
  // 2. Suspended painting keeps the window's picture.
  if (is_destroyed || !compose_object) {
    gdi->reject_paint();
    return static_cast<int>(PAINT_SUSPENDED);
  }
  // 3. The mapping and the pixel sizes.
  paint_set_mapping(this, gdi);
  // 4. The paint range.
  const int32_t top = scroll_y, height = view_height_lu;
  int32_t range_start = top + pixel_lu * gdi->paint.rcPaint.top;
  int32_t range_end = top + pixel_lu * gdi->paint.rcPaint.bottom + PAINT_RANGE_MARGIN;
  if (mrt_last == 0 || gdi->paint.rcPaint.bottom <= gdi->paint.rcPaint.top) {
    range_start = top;
    range_end = top + height;
  }
  // 5. The sidebar's width and rows, and the content origin beside it.
  const int32_t origin_before = content_origin();
  const int sidebar = pc_paint::sidebar_set_up(this);
  if (sidebar < 0) return sidebar;
  status.page_left = content_origin();
  // The caret's map holds window x: a moved origin maps it again.
  if (content_origin() != origin_before && caret_ox != -1) caret_map_remap();
  // 6. The painted lines and the regions start again.
  ps.painted_low = 0x7FFFFFFF;
  ps.painted_high = 0;
  mrt_reset();
  // 7. The background.
  paint_background(this, gdi);
  // 8. The paint list.
  int result = pc_paint::collect_paint_list(this, range_start, range_end);
  if (result < 0) {
    error_mode = 1;
    return 0;
  }
  // 9. Sorted by z, then y, then x.
  std::stable_sort(ps.paint_list.begin(), ps.paint_list.end(), paint_list_before);
  // 10. The dispatch.
  result = 0;
  for (size_t i = 0; i < ps.paint_list.size(); i++) {
    const pc_paint_list_s& entry = ps.paint_list[i];
    if (entry.ox == marked_ox) continue;
    const int painted = paint_dispatch_object(entry.type, entry.ox);
    if (painted >= 0) continue;
    if (i == 0) mrt_reset();
    if (paint_is_severe(painted)) {
      error_mode = 1;
      result = static_cast<int>(PAINT_SEVERE);
    }
    break;
  }
  if (ps.paint_list.empty()) mrt_reset();
  painted_first_line = ps.painted_low <= ps.painted_high ? ps.painted_low : -1;
  painted_last_line = ps.painted_low <= ps.painted_high ? ps.painted_high : -1;
  // 11. The overlays.
  pc_paint::paint_overlays(this);
  return result;
}

// Step 8: the range list, the sorted part and the appended part of the
// active index. 0, or a severe copy error.
int pc_paint::collect_paint_list(page_control* view, int32_t range_start, int32_t range_end) {
  pc_paint_state& ps = state(view);
  compose* object = view->compose_object;
  ps.paint_list.clear();
  const int32_t top = view->scroll_y, bottom = view->scroll_y + view->view_height_lu;
  // a. Objects at least a window high.
  for (const ra_range_s& range : object->range_list()) {
    if (range.kind != 1) continue;
    const bool overlaps = (range.start_y >= top && range.start_y <= bottom) ||
                          (range.end_y >= top && range.end_y <= bottom) ||
                          (range.start_y <= top && range.end_y >= bottom);
    if (!overlaps) continue;
    if (range.ra_index < 0) break;
    ra_entry_s entry{};
    if (object->ra_get_entry(range.ra_index, &entry) < 0) continue;
    ps.paint_list.push_back(paint_list_entry(entry));
  }
  // b. and c. The sorted part, from one window and an inch above, and the
  // entries appended since it was sorted.
  const int32_t right_limit = view->scroll_x + view->view_width_lu + PAINT_CULL_MARGIN;
  const int32_t left_limit = view->scroll_x - PAINT_CULL_MARGIN;
  const int32_t sorted = object->sorted_count(), active = object->active_count();
  const int32_t first = object->find_display_index(std::max(0, top - view->view_height_lu) - PAINT_SCAN_LEAD);
  for (int32_t position = std::max(first, 0); position < active; position++) {
    ra_entry_s entry{};
    const int copied = object->ra_get_active(position, &entry);
    if (paint_is_severe(copied)) return copied;
    if (copied < 0) continue;
    if (entry.a_x > right_limit || entry.a_x + entry.a_w < left_limit) continue;
    if (entry.r_y > range_end) {
      if (position < sorted) {
        position = sorted - 1;  // the sorted part ends here; the appended part follows
        continue;
      }
      continue;
    }
    if (entry.r_y + entry.height >= range_start && !(entry.flags & RA_IN_RANGE_LIST))
      ps.paint_list.push_back(paint_list_entry(entry));
  }
  return 0;
}

int page_control::paint_dispatch_object(uint32_t type, int32_t index) {
  if (!paint_gdi || !compose_object) return static_cast<int>(ERROR_CONDITION);
  pc_paint_state& ps = pc_paint::state(this);
  const uint32_t kind = type & RO_KIND_MASK;
  switch (kind) {
    case RO_TEXT_RUN:
    case RO_LIST_MARKER: {
      ps.text_scratch = ro_box_s{};
      ps.text_scratch.size = RO_BOX_SIZE;
      const int loaded = compose_object->get_object(index, &ps.text_scratch);
      if (kind == RO_TEXT_RUN ? loaded < 0 : loaded != 0) return loaded;
      if (kind == RO_LIST_MARKER) return paint_list_item_box(&ps.text_scratch);
      const int result = paint_text_box(&ps.text_scratch);
      if (result >= 0) {
        ps.painted_low = std::min(ps.painted_low, ps.text_scratch.s_line);
        ps.painted_high = std::max(ps.painted_high, ps.text_scratch.e_line);
      }
      return result;
    }
    case RO_IMAGE:
    case RO_RULE:
    case RO_FORM_CONTROL:
    case RO_IFRAME:
    case RO_EMBED: {
      ps.display_scratch = ro_display_s{};
      ps.display_scratch.size = RO_BOX_SIZE;
      int loaded = compose_object->get_object(index, &ps.display_scratch);
      if (loaded != 0) return loaded;
      if (kind == RO_IMAGE && ps.display_scratch.link > 0) {
        const int32_t link = ps.display_scratch.link;
        ps.display_scratch.size = RO_BOX_SIZE;
        if ((loaded = compose_object->get_object(link, &ps.display_scratch)) != 0) return loaded;
      }
      if (kind == RO_RULE) return paint_hr_line(&ps.display_scratch);
      if (kind == RO_IMAGE) return paint_image_box(&ps.display_scratch);
      if (kind == RO_FORM_CONTROL) return paint_form_control_box(&ps.display_scratch);
      if (kind == RO_IFRAME) return paint_iframe_control_box(&ps.display_scratch);
      return paint_object_control_box(&ps.display_scratch);
    }
    case RO_BORDER: return paint_border_box(index);
    default: return 0;
  }
}

// ---- Shared services ------------------------------------------------------

int page_control::paint_color_to_gray(uint32_t color, uint32_t* out, int type) {
  const int sum = static_cast<int>((color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF));
  const int average = sum / 3, half = average / 2;
  int d;
  switch (type) {
    case PC_GRAY_PLAIN: d = average; break;
    case PC_GRAY_BACKGROUND: d = half + 160; break;
    case PC_GRAY_TEXT: d = half - 48; break;
    default: d = half; break;
  }
  const int level = (sum == 765 || d < 255) ? std::clamp(d, 0, 255) : 240;
  if (out) *out = static_cast<uint32_t>(level) * 0x010101u;
  return 0;
}

namespace {

int32_t paint_round(int32_t value, int32_t pixel) {
  if (pixel <= 0) return value;
  const int32_t remainder = value % pixel;
  return remainder > pixel / 2 ? value - remainder + pixel : value - remainder;
}

}  // namespace

int page_control::round_to_pixel_boundary(int32_t* first, int32_t* second) {
  if (first) *first = paint_round(*first, pixel_lu);
  if (second) *second = paint_round(*second, pixel_lu);
  return 0;
}

int page_control::round_to_pixel_boundary(POINT* points, int count) {
  for (int i = 0; points && i < count; i++) {
    points[i].x = paint_round(points[i].x, pixel_lu);
    points[i].y = paint_round(points[i].y, pixel_lu);
  }
  return 0;
}

int page_control::paint_dump_paint_array(const pc_paint_list_s* list, int count) {
  support::adm_printf("page_control::paint_dump_paint_array");
  support::adm_printf("\tPos  --type--  --ox--   z_d  --y_s--");
  for (int i = 0; list && i < count; i++)
    support::adm_printf("\t%3d  %08X  %5d  %2d   %5d %5d", i, list[i].type, list[i].ox, list[i].z_d, list[i].y,
                        list[i].s);
  return 0;
}

int page_control::paint_border_box_debug(int32_t index) {
  if (!compose_object) return static_cast<int>(ERROR_CONDITION);
  ro_border_s border{};
  border.size = RO_BORDER_SIZE;
  const int loaded = compose_object->get_object(index, &border);
  if (loaded != 0) return loaded;
  // The line as the system writes it (the object number in octal).
  support::adm_printf("\tBorder Box %ox=3d y=%4d, d=%4d", static_cast<unsigned>(border.ox), border.y, border.height);
  return 0;
}

int page_control::paint_debug(HDC dc, int32_t x, int32_t y, const char* text) {
  static HFONT debug_font = nullptr;
  if (!dc) {
    if (debug_font) DeleteObject(debug_font);
    debug_font = nullptr;
    return 0;
  }
  if (!debug_font) debug_font = CreateFontA(200, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  if (!text) return 0;
  HGDIOBJ previous = SelectObject(dc, debug_font);
  const COLORREF color = SetTextColor(dc, 0x0000FF);
  TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
  SetTextColor(dc, color);
  SelectObject(dc, previous);
  return 0;
}

int page_control::paint_debug_block(int32_t index, int32_t* previous) {
  // Three bars left of the content for the block's margin, border and
  // content extents, stepping sideways block by block.
  static int32_t step = 0;
  if (!compose_object || !paint_gdi) return 0;
  if (previous && *previous < 1) step = 0;
  if (previous) *previous = index;
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  if (index < 1 || compose_object->get_object(index, &box) != 0) return 0;
  const int32_t p = std::max(pixel_lu, 1);
  const int32_t x = content_origin() - scroll_x - (3 * (step % 8) + 3) * 2 * p;
  const box_rect_s* extents[3] = {&box.margin, &box.border, &box.content};
  const COLORREF colors[3] = {0x8080FF, 0x80FF80, 0xFF8080};
  for (int i = 0; i < 3; i++) {
    const int32_t top = pc_paint::logical(int64_t{scroll_y} - page_top - extents[i]->y);
    RECT bar{x + i * 2 * p, top, x + i * 2 * p + p, pc_paint::logical(int64_t{top} - extents[i]->height)};
    paint_gdi->fill_rect(&bar, colors[i]);
  }
  ++step;
  return 0;
}

namespace {

// Step 11d: the outline of an image's resize drag, one pixel size wide.
void paint_outline(page_control* view) {
  const int32_t p = std::max(view->pixel_lu, 1);
  const page_control::pc_outline_s& o = view->outline;
  const int32_t L = pc_paint::logical(int64_t{view->content_origin()} - view->scroll_x + o.x);
  const int32_t T = pc_paint::logical(int64_t{view->scroll_y} - view->page_top - o.y);
  const int32_t R = pc_paint::logical(int64_t{L} + o.width), B = pc_paint::logical(int64_t{T} - o.height);
  const COLORREF color = view->options.colors[PC_COLOR_OUTLINE];
  for (RECT side : {RECT{L, T, R, T - p}, RECT{L, B + p, R, B}, RECT{L, T, L + p, B}, RECT{R - p, T, R, B}})
    view->paint_gdi->fill_rect(&side, color);
}

}  // namespace

// Step 11: the page edges and guides of the Pages option, the strip new
// guides are dragged from, the column drag guide, the resize outline and
// the sidebar with its partition strips (or the partition guide alone).
void pc_paint::paint_overlays(page_control* view) {
  gdi_object* gdi = view->paint_gdi;
  if (view->options.display_flags & PC_DISPLAY_PAGES) {
    const int32_t p = view->pixel_lu;
    const int32_t x = view->content_origin() - view->scroll_x - p;
    const int32_t bottom = -(window_height_lu(view) + p);
    const COLORREF color = view->options.colors[PC_COLOR_PAGE_EDGE];
    for (int32_t at : {x, x + view->options.compose_width_lu + 2 * p}) {
      RECT line{at, 0, at + p, bottom};
      gdi->fill_rect(&line, color);
    }
    view->paint_user_guides();
  }
  view->paint_user_guide_add_edge();
  if (view->grid_drag_x > 0) view->paint_column_drag_guide();
  if (view->outline.visible) paint_outline(view);
  if (state(view).sidebar_in_use)
    view->paint_sidebar();
  else
    view->paint_partition_guide();
}
