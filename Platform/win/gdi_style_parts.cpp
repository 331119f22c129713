// A DC's side of the toolkit-drawn standard parts: the logical rectangle
// mapped to the DC's pixels, cut to what the DC may touch, and handed to the
// back end's style painter with the current system colours.
#include "Platform/win/style_parts.h"

#include "Platform/win/gdi_detail.h"
#include "Platform/win/window.h"

namespace win {

bool style_parts_available() { return load_style_backend() != nullptr; }

bool draw_style_part(HDC hdc, int part, unsigned state, const RECT& rect, const style_values& values) {
  auto dc = detail::find_dc(hdc);
  if (!dc || (dc->kind != detail::dc_kind::memory && dc->kind != detail::dc_kind::window)) return false;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return true;
  style_backend* style = load_style_backend();
  if (!style) return false;
  auto bitmap = detail::dc_bitmap(*dc);
  if (!bitmap || bitmap->bits_per_pixel != 32) return false;
  COLORREF colors[31];
  for (int i = 0; i < 31; ++i) colors[i] = GetSysColor(i);
  style_request request;
  request.part = part;
  request.state = state;
  request.rect = detail::to_device_rect(*dc, rect.left, rect.top, rect.right, rect.bottom);
  request.colors = colors;
  request.minimum = values.minimum;
  request.maximum = values.maximum;
  request.value = values.value;
  bool drawn = false;
  for (const RECT& area : detail::drawable_area(*dc, *bitmap)) {
    RECT cut;
    if (!IntersectRect(&cut, &area, &request.rect)) continue;
    request.clip = cut;
    if (!style->draw(bitmap->data(), bitmap->width, bitmap->height, request)) return drawn;
    drawn = true;
  }
  if (dc->kind == detail::dc_kind::window)
    if (window_backend* windows = current_window_backend()) windows->surface_changed(GetAncestor(dc->hwnd, GA_ROOT));
  return true;
}

}  // namespace win
