// The image painters: images of the page (display kind 2) drawn by the
// page library's shared image cache, and background images tiled over a
// box or the page, small tiles first enlarged in the view's tile DC.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/line_records.h"
#include "FrameWork/PageControl/layout/style_records.h"
#include "FrameWork/PageControl/paint/paint_detail.h"
#include "FrameWork/PageControl/paint/paint_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"

using namespace win;

namespace {

// Entry flags the painter sets: failed while drawing, and a refused display.
constexpr int IMAGE_DRAW_FAILED = 0x30;
constexpr int IMAGE_DISPLAY_REFUSED = static_cast<int>(0x80000000u);
constexpr uint8_t BG_ATTACHMENT_MASK = 0x18, BG_SCROLLS = 0x08;

// Logical to device, in the paint DC's mapping.
RECT image_to_device(gdi_object* gdi, RECT r) {
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  gdi->logical_to_device_units(corners, 2);
  return RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
              std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
}

}  // namespace

image_cache& pc_paint::images() { return compose::shared_images(); }

int page_control::paint_image_box(ro_display_s* record) {
  if (!record || !paint_gdi) return 0;
  image_cache& cache = pc_paint::images();
  int32_t index = -1;
  std::memcpy(&index, record->object_data, sizeof index);
  // An image the layout found no picture for (index -1: no file, or no
  // lookup) is its box alone, as a failed entry is; a missing entry for a
  // cache index is the error that stops the paint.
  ic_entry_s* entry = nullptr;
  if (index >= 0) {
    if (index >= cache.entry_count || !cache.entries || !cache.entries[index].file[0])
      return static_cast<int>(ERROR_CONDITION);
    entry = cache.get_ic_pointer(index);
    if (!entry) return static_cast<int>(ERROR_CONDITION);
  }
  // The layout's record holds the image with its spacing: HSPACE and VSPACE
  // (in its payload) and the style's margins on each side.
  image_payload_s payload{};
  std::memcpy(&payload, record->payload, sizeof payload);
  style_cache_s style{};
  if (compose_object && record->style >= 0 && record->style < compose_object->style_count())
    style = compose_object->style_entry(record->style);
  const int64_t hspace = std::max<int16_t>(payload.hspace, 0), vspace = std::max<int16_t>(payload.vspace, 0);
  const int64_t inset_left = hspace + style.margin_left, inset_right = hspace + style.margin_right;
  const int64_t inset_top = vspace + style.margin_top, inset_bottom = vspace + style.margin_bottom;
  const int32_t left = pc_paint::logical(int64_t{content_origin()} - scroll_x + record->a_x + inset_left);
  const int32_t top = pc_paint::logical(int64_t{scroll_y} - inset_top - page_top - record->a_y);
  const int64_t picture_width = std::max<int64_t>(record->width - inset_left - inset_right, 0);
  const int64_t picture_height = std::max<int64_t>(record->height - inset_top - inset_bottom, 0);
  const RECT picture{left, top, pc_paint::logical(left + picture_width), pc_paint::logical(top - picture_height)};
  if (entry && entry->flags >= 0) {
    const RECT device = image_to_device(paint_gdi, picture);
    {
      pc_paint::device_pixels plain(paint_gdi->hdc);
      if (cache.draw_image(index, paint_gdi->hdc, device, nullptr, 0) != 0) entry->flags |= IMAGE_DRAW_FAILED;
    }
    if (IsSevere(cache.add_display(index, hwnd))) entry->flags |= IMAGE_DISPLAY_REFUSED;
  }
  mouse_region_s region{};
  region.a_sy = record->a_y;
  region.a_ey = record->a_y + record->height;
  region.rc = picture;
  region.c_type = 12;
  region.z_index = 3;
  region.ox = record->ox;
  region.p_ox = record->p_ox;
  region.r_type = MR_IMAGE;
  region.s_x = record->s_pos;
  region.s_y = record->s_line;
  region.e_x = record->e_pos;
  region.e_y = record->e_line;
  mrt_add_region(&region);
  return pc_paint::apply_object_selection(this, region, picture);
}

namespace {

// Step 5: a repeated origin stepped by whole tiles until the first tile
// reaches the painted edge.
int32_t image_align(int32_t origin, int32_t tile, int32_t edge) {
  if (tile <= 0) return origin;
  if (origin > edge) origin -= ((origin - edge + tile - 1) / tile) * tile;
  if (origin + tile <= edge) origin += ((edge - origin) / tile) * tile;
  return origin;
}

}  // namespace

int page_control::paint_background_image(RECT* painted, RECT* positioning, int32_t index, int32_t x_position,
                                         int32_t y_position, uint8_t flags) {
  // 1. The image's size.
  if (!(flags & BG_IMAGE) || !painted || !positioning || !paint_gdi) return 0;
  image_cache& cache = pc_paint::images();
  if (index < 0 || index >= cache.entry_count || !cache.entries || !cache.entries[index].file[0]) return 0;
  image_stats_s props{};
  const int got = cache.get_props(index, &props, 0);
  if (got < 0) return got;
  pc_paint_state& ps = pc_paint::state(this);
  // 2. The tile DC, made once.
  if (!ps.tile_dc) {
    HDC screen = GetDC(nullptr);
    ps.tile_dc = CreateCompatibleDC(screen);
    ps.tile_width = std::max<int32_t>(client_width, 1);
    ps.tile_height = std::max<int32_t>(client_height, 1);
    ps.tile_bitmap = ps.tile_dc ? CreateCompatibleBitmap(screen, ps.tile_width, ps.tile_height) : nullptr;
    ReleaseDC(nullptr, screen);
    if (!ps.tile_bitmap) {
      if (ps.tile_dc) DeleteDC(ps.tile_dc);
      ps.tile_dc = nullptr;
      error_mode = 1;
      mb::internal("page_control::paint_background_image", 1, static_cast<int>(ERROR_WINDOWS_API));
      return static_cast<int>(ERROR_WINDOWS_API);
    }
    SelectObject(ps.tile_dc, ps.tile_bitmap);
  }
  // 3. Both rectangles in device pixels; the tile at the zoom.
  RECT paint_lu = *painted, place_lu = *positioning;
  round_to_pixel_boundary(&paint_lu.left, &paint_lu.top);
  round_to_pixel_boundary(&place_lu.left, &place_lu.top);
  const RECT area = image_to_device(paint_gdi, paint_lu), place = image_to_device(paint_gdi, place_lu);
  int32_t h = props.height * options.zoom / 100, w = props.width * options.zoom / 100;
  if (h <= 0 || w <= 0) return 0;
  // 4. The tile's origin.
  const int32_t p = std::max(pixel_lu, 1);
  int32_t y0 = (flags & BG_V_PERCENT) ? place.top + (std::abs(place.bottom - place.top) - h) * y_position / 10000
                                      : place.top + y_position / p;
  int32_t x0 = (flags & BG_H_PERCENT) ? place.left + (std::abs(place.right - place.left) - w) * x_position / 10000
                                      : place.left + x_position / p;
  if ((flags & BG_ATTACHMENT_MASK) == BG_SCROLLS) y0 -= scroll_y / p;
  // 5. Repeated tiles start at the painted edges.
  const int repeat = flags & BG_REPEAT_MASK;
  const bool repeat_x = repeat != BG_REPEAT_Y && repeat < BG_NO_REPEAT;
  const bool repeat_y = repeat != BG_REPEAT_X && repeat < BG_NO_REPEAT;
  if (repeat_y) y0 = image_align(y0, h, area.top);
  if (repeat_x) x0 = image_align(x0, w, area.left);
  // 6. Small tiles are first enlarged in the tile DC.
  const int32_t f = std::min(area.right - area.left, area.bottom - area.top) * 5 / 100;
  int32_t copies_x = 1, copies_y = 1;
  if (repeat_x && repeat_y) {
    if (h < f || w < f) copies_x = copies_y = f / std::min(w, h);
  } else if (repeat_y && h < f) {
    copies_y = f / h;
  } else if (repeat_x && w < f) {
    copies_x = f / w;
  }
  // The enlarged tile never outgrows the tile DC.
  copies_x = std::clamp<int32_t>(copies_x, 1, std::max(ps.tile_width / w, 1));
  copies_y = std::clamp<int32_t>(copies_y, 1, std::max(ps.tile_height / h, 1));
  const bool from_tile = copies_x > 1 || copies_y > 1;
  if (from_tile) {
    // One tile drawn, then doubled by block transfers in each direction.
    cache.draw_image(index, ps.tile_dc, RECT{0, 0, w, h}, nullptr, 0);
    const int32_t wide = w * copies_x, high = h * copies_y;
    for (int32_t filled = w; filled < wide; filled *= 2)
      BitBlt(ps.tile_dc, filled, 0, std::min(filled, wide - filled), h, ps.tile_dc, 0, 0, SRCCOPY);
    for (int32_t filled = h; filled < high; filled *= 2)
      BitBlt(ps.tile_dc, 0, filled, wide, std::min(filled, high - filled), ps.tile_dc, 0, 0, SRCCOPY);
    w = wide;
    h = high;
  }
  ps.tile_built_width = from_tile ? w : 0;
  ps.tile_built_height = from_tile ? h : 0;
  // 7. The tiles over the part of the painted rectangle in the window;
  // repeated tiles are skipped whole up to it.
  const RECT visible{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                     std::min<LONG>(area.right, client_width), std::min<LONG>(area.bottom, client_height)};
  if (visible.right <= visible.left || visible.bottom <= visible.top) return 0;
  if (repeat_x && x0 < visible.left) x0 += ((visible.left - x0) / w) * w;
  if (repeat_y && y0 < visible.top) y0 += ((visible.top - y0) / h) * h;
  {
    pc_paint::device_pixels plain(paint_gdi->hdc);
    RECT clip = visible;
    for (int32_t x = x0; x < visible.right; x += w) {
      for (int32_t y = y0; y < visible.bottom; y += h) {
        if (from_tile) {
          const int32_t left = std::max<int32_t>(x, visible.left), top = std::max<int32_t>(y, visible.top);
          const int32_t right = std::min<int32_t>(x + w, visible.right), bottom = std::min<int32_t>(y + h, visible.bottom);
          if (right > left && bottom > top)
            BitBlt(paint_gdi->hdc, left, top, right - left, bottom - top, ps.tile_dc, left - x, top - y, SRCCOPY);
        } else {
          cache.draw_image(index, paint_gdi->hdc, RECT{x, y, x + w, y + h}, &clip, 0);
        }
        if (!repeat_y) break;
      }
      if (!repeat_x) break;
    }
  }
  return 0;
}
