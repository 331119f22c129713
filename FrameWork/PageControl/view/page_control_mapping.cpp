// The page view's mapping between device pixels and page units (one pixel
// is 1500 / zoom page units, y upward), the zoom, the compose width and the
// operations that invalidate what the view shows.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/win/gdi.h"
#include "Platform/win_error.h"
#include "Platform/win/window.h"

using namespace win;
using namespace pc_detail;

namespace {

constexpr int PAGE_UNITS_AT_100 = 1500;
constexpr int ZOOM_LEAST = 50, ZOOM_MOST = 800;
constexpr uint32_t PIXEL_VALUE_LIMIT = 0x8000000;
constexpr int OBJECT_MARGIN_PX = 10;

}  // namespace

// ---- Mapping ----

int page_control::set_map_mode(int mode) {
  if (mode == -1) mode = map_mode;
  if (mode == MM_TEXT) return 0;
  const int zoom = options.zoom > 0 ? options.zoom : 100;
  if (mode == MM_TWIPS && paint_gdi != nullptr)
    hundred_px_lu = static_cast<int32_t>(100 * paint_gdi->get_map_scale_factor());
  else
    hundred_px_lu = 100 * PAGE_UNITS_AT_100 / zoom;
  pixel_lu = hundred_px_lu / 100;
  status.hundred_px_lu = hundred_px_lu;
  status.pixel_lu = pixel_lu;
  return 0;
}

int page_control::set_map_mode(HDC hdc, int mode) {
  if (hdc == nullptr) return ERROR_PARAMETER;
  if (mode == -1) mode = map_mode;
  SetMapMode(hdc, mode);
  const int zoom = options.zoom > 0 ? options.zoom : 100;
  if (mode != MM_TWIPS && mode != MM_TEXT) {
    const int dpi_x = GetDeviceCaps(hdc, LOGPIXELSX), dpi_y = GetDeviceCaps(hdc, LOGPIXELSY);
    SetWindowExtEx(hdc, dpi_x * PAGE_UNITS_AT_100 / zoom, dpi_y * -PAGE_UNITS_AT_100 / zoom, nullptr);
    SetViewportExtEx(hdc, dpi_x, dpi_y, nullptr);
  }
  if (mode == MM_TEXT) return 0;
  POINT hundred{100, 100};
  DPtoLP(hdc, &hundred, 1);
  hundred_px_lu = hundred.x;
  pixel_lu = hundred.x / 100;
  status.hundred_px_lu = hundred_px_lu;
  status.pixel_lu = pixel_lu;
  return 0;
}

int page_control::lp_rect_to_dp(RECT* rect) {
  if (rect == nullptr) return ERROR_PARAMETER;
  const int64_t zoom = options.zoom > 0 ? options.zoom : 100;
  auto to_x = [&](LONG v) { return static_cast<LONG>(v * zoom / PAGE_UNITS_AT_100); };
  auto to_y = [&](LONG v) { return static_cast<LONG>(-static_cast<int64_t>(v) * zoom / PAGE_UNITS_AT_100); };
  *rect = RECT{to_x(rect->left), to_y(rect->top), to_x(rect->right), to_y(rect->bottom)};
  return 0;
}

int page_control::zoom_window(int zoom) {
  if (zoom == -1) return options.zoom;
  options.zoom = std::clamp(zoom, ZOOM_LEAST, ZOOM_MOST);
  set_map_mode(-1);
  if (hwnd != nullptr) size_set(-1, -1);
  invalidate_all(0);
  set_caret_position(status.caret_x, status.caret_y, 0);
  char text[64];
  std::snprintf(text, sizeof text, "Zoomed to %d%%", options.zoom);
  status_bar_write(text, options.colors[COLOR_STATUS]);
  return 0;
}

// ---- The compose width ----

int page_control::set_compose_width(uint32_t width, int skip_recompose) {
  // 1. and 2.
  HDC dc = GetDC(hwnd);
  if (dc == nullptr) {
    const int error = static_cast<int>(win_error::get_last());
    mb::internal("page_vmii::view_pv_width", 1, error);
    return error | static_cast<int>(0xC5000000u);
  }
  set_map_mode(dc, map_mode);
  // 3. Pixels are kept as a measure (held to what its number field takes).
  int pixels = 0;
  if (width < PIXEL_VALUE_LIMIT) {
    const uint32_t kept = std::min<uint32_t>(width, MEASURE_NUMBER_MASK / 100);
    options.compose_width = kept * 100 | PIXEL_MEASURE;
    pixels = static_cast<int>(kept);
  } else {
    options.compose_width = width;
    if (sgml_element::pv_to_pixels(width, &pixels) < 0 || pixels < 0) pixels = 0;
    // A measure wider than a pixel width can be stays within page units.
    pixels = std::min<int>(pixels, static_cast<int>(MEASURE_NUMBER_MASK / 100));
  }
  // 4. A pixel width, or tracking the window's width.
  if (pixels != 0) {
    options.compose_width_px = pixels;
    options.display_flags &= ~PC_DISPLAY_TRACK_WIDTH;
    options.compose_width_lu = static_cast<int32_t>(static_cast<int64_t>(pixels) * hundred_px_lu / 100);
    page_left = 150;
  } else {
    view_flags |= PC_VIEW_TRACK_PENDING;
    options.display_flags |= PC_DISPLAY_TRACK_WIDTH;
    page_left = is_dialog_control() ? 60 : 75;
    options.compose_width_px = client_width + 10;
    size_setup_width();
  }
  // 5.
  ReleaseDC(hwnd, dc);
  if (skip_recompose) return 0;
  return invalidate_all(INVALIDATE_RECOMPOSE | INVALIDATE_RESTORE_CARET);
}

// ---- Invalidation ----

int page_control::invalidate_object(int32_t ox, int erase) {
  if (compose_object == nullptr) return ERROR_EOD;
  alignas(8) uint8_t buffer[256] = {};
  reinterpret_cast<ro_header_s*>(buffer)->size = sizeof buffer;
  int result = compose_object->get_object(ox, buffer);
  if (result < 0) return result;
  ro_box_s object;
  std::memcpy(&object, buffer, sizeof object);
  RECT rect;
  rect.left = content_origin() + object.a_x - scroll_x;
  rect.right = rect.left + object.width;
  rect.top = scroll_y - object.a_y;
  rect.bottom = rect.top - object.height;
  lp_rect_to_dp(&rect);
  rect.left -= OBJECT_MARGIN_PX;
  rect.top -= OBJECT_MARGIN_PX;
  rect.right += OBJECT_MARGIN_PX;
  rect.bottom += OBJECT_MARGIN_PX;
  if (hwnd != nullptr) InvalidateRect(hwnd, &rect, erase ? TRUE : FALSE);
  return 0;
}

int page_control::invalidate_lines(int first, int last) {
  if (painted_first_line < 0 || last < painted_first_line || first > painted_last_line) return ERROR_EOD;
  return invalidate_window();
}

int page_control::invalidate_window() {
  if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

int page_control::update_window(int type, const RECT* rect) {
  mrt_reset();
  if (hwnd == nullptr) return 0;
  if (type == 1 || type == 2) InvalidateRect(hwnd, rect, type == 2 ? TRUE : FALSE);
  UpdateWindow(hwnd);
  if (region_painter != nullptr) region_painter(this);
  return 0;
}

int page_control::update_window(int now) {
  (void)now;
  return update_window(1, nullptr);
}

int page_control::update_status() {
  notify_parent(PCN_STATUS_CHANGED, -1, 0);
  return 0;
}
