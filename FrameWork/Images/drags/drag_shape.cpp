// The Draw Shape tool's drag: the shape follows the pointer on the window's
// back buffer and is drawn on the picture and in the undo recording when
// the button is released. Antialiased curves blend a half-strength ring of
// the colour plane (outline colour in its left half, fill colour in its
// right) around their solid parts.
#include <algorithm>
#include <cstdlib>

#include "FrameWork/Images/drags/image_drags.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/region_shapes.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The flag bits hold half the size and a separate odd bit: a half of 1 with TF_ODD_SIZE set gives
// 2 * 1 + 1 = 3.
int shape_pen_width(uint32_t flags) {
  return 2 * static_cast<int>(flags & TF_HALF_SIZE) + ((flags & TF_ODD_SIZE) != 0 ? 1 : 0);
}

// CombineRgn needs an existing destination, hence the empty region first. The caller owns the copy
// and must delete it.
HRGN shape_copy_region(HRGN from) {
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, from, nullptr, RGN_COPY);
  return copy;
}

// The DC's clip region, or null when it has none.
HRGN shape_saved_clip(HDC dc) {
  if (dc == nullptr) return nullptr;
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  // Only 1 means that a clip was copied. No clip (0) and failure (-1) both become null, which
  // SelectClipRgn later takes as "remove the clip".
  if (GetClipRgn(dc, saved) == 1) return saved;
  DeleteObject(saved);
  return nullptr;
}

}  // namespace

drag_shape::~drag_shape() { release(); }

// Deletes only what the tracker owns and nulls each handle, so it can run at a failed start, at
// the end of the drag and again in the destructor. It doesn't touch the view, which may be gone by
// then.
void drag_shape::release() {
  for (HRGN* region : {&clip, &client_clip, &saved_image_clip, &saved_meta_clip}) {
    if (*region != nullptr) DeleteObject(*region);
    *region = nullptr;
  }
  for (HBRUSH* brush : {&outline_brush, &fill_brush}) {
    if (*brush != nullptr) DeleteObject(*brush);
    *brush = nullptr;
  }
}

int drag_shape::start_drag() {
  // 1.
  view->tool_flags |= TF_DRAG_RUNNING;
  square = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
  const int w = view->image_info.width, h = view->image_info.height;
  clip_rect = view->selection.kind == SEL_AREA ? RECT{view->selection.left, view->selection.top,
                                                      view->selection.right, view->selection.bottom}
                                               : RECT{0, 0, w, h};
  clip = CreateRectRgnIndirect(&clip_rect);
  // Both clips are remembered before any drawing, so that end_drag can put them back after draw
  // has replaced them.
  saved_meta_clip = shape_saved_clip(view->undo_meta);
  saved_image_clip = shape_saved_clip(view->image_dc);
  RECT on_client = clip_rect;
  view->image_to_client(&on_client);
  client_clip = CreateRectRgnIndirect(&on_client);
  corner1 = corner2 = image_point(start_point, false);
  outline_brush = CreateSolidBrush(outline_colour);
  fill_brush = CreateSolidBrush(fill_colour);
  view->stroke_dc = CreateCompatibleDC(view->image_dc);
  // The bitmap is made from the picture's DC: a new memory DC holds a monochrome bitmap, and one
  // compatible with it would lose the colours.
  view->stroke_bitmap = view->stroke_dc != nullptr ? CreateCompatibleBitmap(view->image_dc, w, h) : nullptr;
  if (view->stroke_dc == nullptr || view->stroke_bitmap == nullptr) {
    // Read before the cleanup, whose own calls could change the last error.
    const int code = static_cast<int>(GetLastError());
    if (view->stroke_dc != nullptr) DeleteDC(view->stroke_dc);
    view->stroke_dc = nullptr;
    view->stroke_bitmap = nullptr;
    release();
    // The drag never runs, so the running bit goes again at once.
    view->tool_flags &= ~TF_DRAG_RUNNING;
    mb::memory_user("drag_shape::start_drag", code);
    return ERROR_WINDOWS_API | code;
  }
  SelectObject(view->stroke_dc, view->stroke_bitmap);
  // An odd width gives the extra column to the right half: 31 splits into 0 to 15 and 15 to 31.
  // draw reads the halves with the same w / 2.
  const RECT left_half{0, 0, w / 2, h}, right_half{w / 2, 0, w, h};
  FillRect(view->stroke_dc, &left_half, outline_brush);
  FillRect(view->stroke_dc, &right_half, fill_brush);
  return 0;
}

// Only the flag changes here. The box is worked out again at the next move or at the release, so a
// late Shift still counts.
int drag_shape::accent_event() {
  // 2.
  square = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
  return 0;
}

RECT drag_shape::shape_rect() const {
  // 3.
  RECT r{std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y), std::max(corner1.x, corner2.x),
         std::max(corner1.y, corner2.y)};
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Shift lengthens the shorter side to match the longer one and keeps the press corner in place.
  // From (10, 10) to (0, 30) the box is 10 by 20 and the press is on its right edge, so left
  // becomes 10 - 20 = -10. A box without height stays as it is, which also avoids dividing by
  // zero.
  if (square && h != 0) {
    if (w * 100 / h < 100) {
      if (corner1.x == r.left)
        r.right = r.left + h;
      else
        r.left = r.right - h;
    } else if (corner2.y == r.bottom) {
      r.bottom = r.top + w;
    } else {
      r.top = r.bottom - w;
    }
  }
  return r;
}

// `box`, `unit` and `pen` share one scale: client pixels for the preview, image pixels with unit 1
// for the picture. The caller frees the result with free_regions. A rectangle leaves `inner` and
// `inset` null, which sends draw down its plain path.
drag_shape::shape_regions drag_shape::make_regions(RECT box, int unit, int pen, bool preview) const {
  shape_regions out;
  switch (view->tool_flags & TF_SHAPE) {
    case TF_SHAPE_RECT:
      out.shape = CreateRectRgnIndirect(&box);
      break;
    case TF_SHAPE_ELLIPSE: {
      out.shape = CreateEllipticRgnIndirect(&box);
      // A pen of 3 at unit 1 puts the inner edge 5 pixels in from the box.
      const int k = (shape_pen_width(view->tool_flags) + 2) * unit;
      out.inner = CreateEllipticRgn(box.left + k, box.top + k, box.right - k, box.bottom - k);
      out.inset = CreateEllipticRgn(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
      break;
    }
    case TF_SHAPE_ROUND_RECT:
      out.shape = CreateRoundRectRgn(box.left, box.top, box.right, box.bottom, 4 * unit, 4 * unit);
      out.inner = CreateRoundRectRgn(box.left + pen, box.top + pen, box.right - pen, box.bottom - pen, 4 * unit,
                                     4 * unit);
      out.inset = CreateRoundRectRgn(box.left, box.top, box.right, box.bottom, 3 * unit, 3 * unit);
      break;
    default:
      // A copy, because free_regions deletes it after each move while client_clip must last the
      // whole drag.
      out.shape = preview ? shape_copy_region(client_clip) : CreateRectRgnIndirect(&box);
      break;
  }
  return out;
}

void drag_shape::free_regions(shape_regions& regions) const {
  for (HRGN* region : {&regions.shape, &regions.inner, &regions.inset}) {
    if (*region != nullptr) DeleteObject(*region);
    *region = nullptr;
  }
}

// `allowed` must be in the coordinates of `box`. The DC is left with a changed clip, so every
// caller restores its own afterwards.
void drag_shape::draw(HDC dc, RECT box, const shape_regions& regions, HRGN allowed, int width, bool picture) const {
  // 6.
  const bool outline = (view->tool_flags & TF_DRAW_OUTLINE) != 0, fill = (view->tool_flags & TF_DRAW_FILL) != 0;
  const bool curved = regions.inner != nullptr && regions.inset != nullptr;
  if ((view->tool_flags & TF_ANTI_ALIAS) != 0 && curved) {
    HRGN ring = CreateRectRgn(0, 0, 0, 0), inside = CreateRectRgn(0, 0, 0, 0);
    // With the inner region inside the shape, XOR leaves just the band between their edges.
    CombineRgn(ring, regions.inner, regions.shape, RGN_XOR);
    CombineRgn(inside, allowed, regions.shape, RGN_AND);
    CombineRgn(ring, inside, ring, RGN_AND);
    SelectClipRgn(dc, inside);
    const int w = view->image_info.width, h = view->image_info.height;
    const int half = std::max(1, w / 2);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 127, 0};
    const int bw = box.right - box.left, bh = box.bottom - box.top;
    if (fill) {
      // On the picture, the fill's soft edge is left out when an outline follows, since the
      // outline blends its own ring there.
      if ((!picture || !outline) && view->stroke_dc != nullptr && w - w / 2 > 0)
        AlphaBlend(dc, box.left, box.top, bw, bh, view->stroke_dc, w / 2, 0, w - w / 2, h, blend);
      FillRgn(dc, regions.inset, fill_brush);
    }
    if (outline) {
      // The blend is held to the ring so that it doesn't tint the fill. The clip then widens again
      // for the solid frame.
      SelectClipRgn(dc, ring);
      if (view->stroke_dc != nullptr) AlphaBlend(dc, box.left, box.top, bw, bh, view->stroke_dc, 0, 0, half, h, blend);
      SelectClipRgn(dc, inside);
      FrameRgn(dc, regions.inset, outline_brush, width, width);
    }
    // SelectClipRgn works on a copy, so these can go while the DC is still clipped.
    DeleteObject(ring);
    DeleteObject(inside);
  } else {
    SelectClipRgn(dc, allowed);
    if (fill) FillRgn(dc, regions.shape, fill_brush);
    if (outline) FrameRgn(dc, regions.shape, outline_brush, width, width);
  }
}

int drag_shape::mouse_event() {
  // 4.
  corner2 = image_point(current_point, false);
  // corner2 is already updated, so the release draws the right box even when no preview can be
  // shown.
  if (view->back_dc == nullptr || view->window == nullptr) return 0;
  RECT box = shape_rect();
  view->image_to_client(&box);
  // Whole zoom steps only: 250 % gives 2 and anything below 100 % gives 0, where the outline is
  // still held to at least one pixel.
  const int z = view->zoom / 100;
  const int c = std::max(1, shape_pen_width(view->tool_flags) * z);
  shape_regions regions = make_regions(box, z, c, true);
  ie_paint_control_s paint{view->back_dc, view->window};
  // Repainting the view first removes the previous move's shape from the back buffer.
  view->wm_paint(&paint);
  ValidateRect(view->window, nullptr);
  HRGN saved = shape_saved_clip(view->back_dc);
  draw(view->back_dc, box, regions, client_clip, c, false);
  SelectClipRgn(view->back_dc, saved);
  if (saved != nullptr) DeleteObject(saved);
  free_regions(regions);
  if (HDC screen = GetDC(view->window)) {
    BitBlt(screen, 0, 0, view->client_width, view->client_height, view->back_dc, 0, 0, SRCCOPY);
    ReleaseDC(view->window, screen);
  }
  // Drops any pending repaint, which could otherwise cover the preview.
  ValidateRect(view->window, nullptr);
  return 0;
}

int drag_shape::end_drag() {
  // 5.
  const RECT box = shape_rect();
  const int pw = shape_pen_width(view->tool_flags);
  shape_regions regions = make_regions(box, 1, pw, false);
  HRGN met = CreateRectRgn(0, 0, 0, 0);
  // Only the result kind matters. A box from (12, 5) to (20, 12) against a selection ending at x =
  // 10 gives NULLREGION: nothing is drawn and no undo step is made.
  const int kind = regions.shape != nullptr ? CombineRgn(met, regions.shape, clip, RGN_AND) : NULLREGION;
  DeleteObject(met);
  if (kind == NULLREGION || kind == ERROR_REGION) {
    view->tool_flags &= ~TF_DRAG_RUNNING;
    image_view::free_plane(&view->stroke_dc, &view->stroke_bitmap);
  } else {
    draw(view->image_dc, box, regions, clip, pw, true);
    SelectClipRgn(view->image_dc, saved_image_clip);
    view->undo_start_transaction();
    draw(view->undo_meta, box, regions, clip, pw, false);
    SelectClipRgn(view->undo_meta, saved_meta_clip);
    view->undo_finish_transaction(1);
    view->tool_flags &= ~TF_DRAG_RUNNING;
  }
  free_regions(regions);
  // Must follow both clip restores, because it deletes the saved regions.
  release();
  if (view->window != nullptr) {
    InvalidateRect(view->window, nullptr, TRUE);
    UpdateWindow(view->window);
  }
  return 0;
}
