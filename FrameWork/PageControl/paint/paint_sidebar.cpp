// The aids painted over and beside the document after its content: the
// user guides and the strip new guides are dragged from, the guide shown
// while a table column is dragged, the sidebar with the source line number
// of each painted line and the change bars of its document line, and the
// partition strips of the sidebar's area and edge. Each registers the
// mouse region the drag tools start from.
#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "FrameWork/PageControl/paint/paint_detail.h"
#include "FrameWork/PageControl/paint/paint_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/gdi_object.h"

using namespace win;

namespace {

// Cursor types of the regions (entries of the view's cursor table).
constexpr uint8_t CURSOR_GUIDE = 8, CURSOR_ADD_GUIDE = 17, CURSOR_SIDEBAR = 0, CURSOR_PARTITION = 19;
constexpr int32_t NO_GUIDE = -1;
// Display colours of the sidebar.
constexpr int COLOR_LINE_NUMBER = 71, COLOR_SAVED_CHANGE = 74, COLOR_CHANGE = 75;
constexpr COLORREF SIDEBAR_EDGE_COLOR = 0xC0C0C0;
// The change bars stand from 16 to 9 pixels left of the sidebar's edge,
// the numbers left of them.
constexpr int32_t BAR_LEFT = 16, BAR_RIGHT = 9;
// The legend font, in device pixels.
constexpr const char* LEGEND_FACE = "Arial Narrow";
constexpr int LEGEND_HEIGHT = 15;
// Rows the sidebar grows by beyond a row outside it.
constexpr int64_t SIDEBAR_GROWTH_ROWS = 250;

int32_t sidebar_pixel(const page_control* view) { return std::max(view->pixel_lu, 1); }

// A region over the window's height from x `left` to `right` (page units).
mouse_region_s sidebar_strip(const page_control* view, int32_t left, int32_t right, uint8_t cursor, int32_t ox,
                             uint8_t type) {
  mouse_region_s region{};
  region.a_sy = view->scroll_y;
  const int32_t height = pc_paint::window_height_lu(view);
  region.a_ey = pc_paint::logical(int64_t{view->scroll_y} + height);
  region.rc = RECT{left, 0, right, -height};
  region.c_type = cursor;
  region.z_index = MR_Z_GUIDE;
  region.ox = ox;
  region.p_ox = -1;
  region.r_type = type;
  region.s_x = region.s_y = region.e_x = region.e_y = -1;
  region.table_row = region.table_col = -1;
  return region;
}

// A vertical line one pixel size wide over the window's height at x.
void sidebar_vertical_line(page_control* view, int32_t x, COLORREF color) {
  RECT line{x, 0, pc_paint::logical(int64_t{x} + sidebar_pixel(view)), -pc_paint::window_height_lu(view)};
  view->paint_gdi->fill_rect(&line, color);
}

// Step 3: the digits the document's line count needs, 3 to 7.
int sidebar_digits(int32_t lines) {
  int digits = 3;
  for (int32_t limit : {1000, 10000, 100000, 1000000})
    if (lines > limit) ++digits;
  return digits;
}

// Step 4's numbers: right-aligned and clipped in their box, reported to the
// tests' record at the box's right edge.
void sidebar_draw_number(page_control* view, const RECT& box, int32_t line) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%d", line + 1);
  RECT clip = box;
  view->paint_gdi->text_draw(box.right, box.top, text, length, &clip, ETO_CLIPPED, nullptr);
  pc_paint_state& ps = pc_paint::state(view);
  if (!ps.drawn_char) return;
  for (int i = 0; i < length; i++)
    ps.drawn_char(pc_drawn_char_s{box.right, box.top, static_cast<char16_t>(text[i]), ps.legend_font,
                                  GetTextColor(view->paint_gdi->hdc), GetBkColor(view->paint_gdi->hdc), TRANSPARENT});
}

}  // namespace

int32_t pc_paint::window_height_lu(const page_control* view) {
  const int64_t from_rows = int64_t{view->view_height_px} * view->hundred_px_lu / 100;
  return logical(std::max<int64_t>(from_rows, view->view_height_lu));
}

int pc_paint::sidebar_set_up(page_control* view) {
  pc_paint_state& ps = state(view);
  ps.sidebar_in_use = false;
  view->sidebar_lu = 0;
  const int32_t width = view->options.sidebar_width;
  if (!(view->options.display_flags & PC_DISPLAY_SIDEBAR) || width <= 0) return 0;
  view->sidebar_lu = logical(int64_t{width} * view->hundred_px_lu / 100);
  const size_t rows = static_cast<size_t>(std::max(view->view_height_px, 0)) + SIDEBAR_SPARE_ROWS;
  try {
    if (ps.sidebar.size() < rows) ps.sidebar.resize(rows);
  } catch (const std::bad_alloc&) {
    view->sidebar_lu = 0;
    return ERROR_MEMORY;
  }
  std::fill(ps.sidebar.begin(), ps.sidebar.end(), pc_sidebar_entry_s{});
  ps.sidebar_in_use = true;
  return 0;
}

int page_control::paint_user_guides() {
  if (!paint_gdi) return 0;
  const int32_t p = sidebar_pixel(this);
  for (size_t i = 0; i < guides.size(); i++) {
    const int32_t x = pc_paint::logical(int64_t{guides[i].x} + content_origin() - scroll_x);
    sidebar_vertical_line(this, x, guides[i].color);
    const mouse_region_s region = sidebar_strip(this, pc_paint::logical(int64_t{x} - 2 * p),
                                                pc_paint::logical(int64_t{x} + 2 * p), CURSOR_GUIDE,
                                                static_cast<int32_t>(i + 1), MR_GUIDE);
    mrt_add_region(&region);
  }
  return 0;
}

int page_control::paint_user_guide_add_edge() {
  const int32_t p = sidebar_pixel(this);
  const mouse_region_s region = sidebar_strip(this, sidebar_lu + 4 * p, sidebar_lu + 8 * p, CURSOR_ADD_GUIDE,
                                              NO_GUIDE, MR_GUIDE);
  mrt_add_region(&region);
  return 0;
}

int page_control::paint_column_drag_guide() {
  if (!paint_gdi) return 0;
  const int32_t x = pc_paint::logical(int64_t{grid_drag_x} + content_origin() - scroll_x);
  sidebar_vertical_line(this, x, options.colors[PC_COLOR_OUTLINE]);
  return 0;
}

int page_control::paint_legend_create_font() {
  pc_paint_state& ps = pc_paint::state(this);
  if (ps.legend_font) return 0;
  if (ps.legend_font_failed) return ERROR_WINDOWS_API;
  ps.legend_font = CreateFontA(LEGEND_HEIGHT, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, LEGEND_FACE);
  if (!ps.legend_font) {
    ps.legend_font_failed = true;
    mb::internal("create_fonts", 9, ERROR_WINDOWS_API);
    return ERROR_WINDOWS_API;
  }
  // Measured as the window shows it.
  HDC dc = GetDC(hwnd);
  TEXTMETRICA metrics{};
  if (dc) {
    HGDIOBJ previous = SelectObject(dc, ps.legend_font);
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
  }
  ps.legend_char_width = 2 * metrics.tmAveCharWidth;
  ps.legend_line_height = metrics.tmHeight + metrics.tmExternalLeading;
  if (ps.legend_line_height <= 0) ps.legend_line_height = LEGEND_HEIGHT;
  return 0;
}

int page_control::paint_sidebar_add_line(int32_t y, int32_t height, int32_t line) {
  pc_paint_state& ps = pc_paint::state(this);
  if (!ps.sidebar_in_use) return 0;
  const int32_t p = sidebar_pixel(this);
  const int32_t row = y / p;
  if (row < -SIDEBAR_ROWS_ABOVE) return 0;
  const int64_t index = int64_t{row} + SIDEBAR_ROWS_ABOVE;
  if (index >= static_cast<int64_t>(ps.sidebar.size())) {
    try {
      ps.sidebar.resize(static_cast<size_t>(int64_t{row} + SIDEBAR_GROWTH_ROWS));
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    } catch (const std::length_error&) {
      return ERROR_MEMORY;
    }
  }
  uint16_t line_flags = 0;
  if (document && document->get_line_flags(line, &line_flags) < 0) line_flags = 0;
  pc_sidebar_entry_s& entry = ps.sidebar[static_cast<size_t>(index)];
  // The first run on a row decides its number.
  if (!(entry.flags & SIDEBAR_LINE_START)) entry.line = line;
  entry.flags = static_cast<uint16_t>(entry.flags | (line_flags & SIDEBAR_CHANGE_FLAGS) | SIDEBAR_LINE_START);
  entry.height = static_cast<uint8_t>(height / p);
  return 0;
}

int page_control::paint_sidebar() {
  gdi_object* gdi = paint_gdi;
  if (!gdi) return 0;
  pc_paint_state& ps = pc_paint::state(this);
  const int32_t p = sidebar_pixel(this);
  // 1. The sidebar's colour and its grey edge.
  const int32_t height = pc_paint::window_height_lu(this);
  RECT area{0, 0, sidebar_lu, -height};
  gdi->fill_rect(&area, frame_color);
  RECT edge{sidebar_lu - 2 * p, 0, sidebar_lu, -height};
  gdi->fill_rect(&edge, SIDEBAR_EDGE_COLOR);
  {
    // 2. Device pixels, right-aligned numbers in the legend font.
    pc_paint::device_pixels plain(gdi->hdc);
    const bool legend = paint_legend_create_font() == 0;
    HGDIOBJ previous_font = legend ? SelectObject(gdi->hdc, ps.legend_font) : nullptr;
    const UINT previous_align = SetTextAlign(gdi->hdc, TA_RIGHT | TA_TOP);
    const int previous_mode = SetBkMode(gdi->hdc, TRANSPARENT);
    const COLORREF previous_color = SetTextColor(gdi->hdc, options.colors[COLOR_LINE_NUMBER]);
    // 3. The number column.
    const int32_t g = options.sidebar_width;
    const int32_t w = ps.legend_char_width;
    const int32_t column = sidebar_digits(document ? document->get_total_lines() : 0) * w - w / 2;
    const int32_t number_right = column < g - BAR_RIGHT ? column : g - BAR_RIGHT;
    // 4. Each row where a painted line starts.
    const int64_t last = std::min<int64_t>(int64_t{view_height_px} + SIDEBAR_ROWS_ABOVE,
                                           static_cast<int64_t>(ps.sidebar.size()));
    int32_t limit = -SIDEBAR_ROWS_ABOVE;
    for (int64_t index = 0; index < last; index++) {
      const pc_sidebar_entry_s& entry = ps.sidebar[static_cast<size_t>(index)];
      if (!(entry.flags & SIDEBAR_LINE_START)) continue;
      const int32_t row = static_cast<int32_t>(index - SIDEBAR_ROWS_ABOVE);
      if (entry.flags & SIDEBAR_CHANGE_FLAGS) {
        RECT bar{g - BAR_LEFT, row, g - BAR_RIGHT, row + entry.height};
        gdi->fill_rect(&bar, options.colors[(entry.flags & SIDEBAR_CHANGED) ? COLOR_CHANGE : COLOR_SAVED_CHANGE]);
      }
      if (legend && row >= limit) {
        const RECT box{number_right - column, row, number_right, row + ps.legend_line_height};
        sidebar_draw_number(this, box, entry.line);
        limit = box.bottom;
      }
    }
    SetTextColor(gdi->hdc, previous_color);
    SetBkMode(gdi->hdc, previous_mode);
    SetTextAlign(gdi->hdc, previous_align);
    if (previous_font) SelectObject(gdi->hdc, previous_font);
  }
  // 5. The partition strips.
  paint_partition_add();
  paint_partition_guide();
  return 0;
}

int page_control::paint_partition_add() {
  if (!pc_paint::state(this).sidebar_in_use) return 0;
  const mouse_region_s region =
      sidebar_strip(this, 0, sidebar_lu - 4 * sidebar_pixel(this), CURSOR_SIDEBAR, NO_GUIDE, MR_PARTITION);
  mrt_add_region(&region);
  return 0;
}

int page_control::paint_partition_guide() {
  const int32_t p = sidebar_pixel(this);
  const bool shown = pc_paint::state(this).sidebar_in_use;
  const int32_t left = shown ? sidebar_lu - 4 * p : 0, right = shown ? sidebar_lu : 4 * p;
  const mouse_region_s region = sidebar_strip(this, left, right, CURSOR_PARTITION, NO_GUIDE, MR_PARTITION_GUIDE);
  mrt_add_region(&region);
  return 0;
}
