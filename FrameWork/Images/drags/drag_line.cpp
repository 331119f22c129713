// The Draw Line tool's drag: the line follows the pointer on a copy of the
// picture and is drawn on the picture and in the undo recording when the
// button is released. Antialiased lines blend a one-pixel fringe of the
// colour plane around a solid core.
#include <cstdlib>

#include "FrameWork/Images/drags/image_drags.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Keeps the line as two end points and redraws it whole on every move, after copying the untouched
// picture back into the preview. The same drawing routine serves the preview, the picture and the
// undo recording, so all three get the same line, clip and pen settings. The start builds the clip
// region and a plane filled with the line's colour, which the antialiased drawing blends from, so
// the plane must outlive the last draw. At release the line is drawn for good only if it meets the
// clip.
int line_pen_width(uint32_t flags) {
  // The half size is used without a shift, so its bits must be the lowest of the flags. A half of
  // 3 with the odd bit set gives a width of 7.
  return 2 * static_cast<int>(flags & TF_HALF_SIZE) + ((flags & TF_ODD_SIZE) != 0 ? 1 : 0);
}

DWORD line_pen_style(uint32_t flags) {
  switch (flags & TF_STYLE) {
    case TF_STYLE_DOTS:
      return PS_DOT;
    case TF_STYLE_DASHES:
      return PS_DASH;
    case TF_STYLE_DASH_DOT:
      return PS_DASHDOT;
    default:
      return PS_SOLID;
  }
}

// A geometric pen is needed both for dashed styles wider than one pixel and for `WidenPath`. The
// caller deletes it.
HPEN line_make_pen(DWORD style, int width, COLORREF colour) {
  LOGBRUSH fill{BS_SOLID, colour, 0};
  return ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | style, static_cast<DWORD>(width), &fill, 0, nullptr);
}

}  // namespace

drag_line::~drag_line() {
  // A view destroyed during the drag took its preview copy with it.
  if (!gone()) release_preview();
  // The clip region belongs to the drag, not the view, so it is freed even when the view is gone.
  // The end of the drag sets it to null, which prevents a second delete.
  if (clip != nullptr) DeleteObject(clip);
}

void drag_line::release_preview() {
  if (view->preview_dc != nullptr) {
    // GDI will not delete a bitmap that is still selected into a DC, so another is selected in its
    // place first. Clearing both handles afterwards lets the release and the destructor each call
    // this.
    SelectObject(view->preview_dc, theme::getstockbmp());
    DeleteDC(view->preview_dc);
  }
  if (view->preview_bitmap != nullptr) DeleteObject(view->preview_bitmap);
  view->preview_dc = nullptr;
  view->preview_bitmap = nullptr;
}

int drag_line::start_drag() {
  // 1.
  view->tool_flags |= TF_DRAG_RUNNING;
  // Equal end points count as no line, so a press released without moving draws nothing.
  start = end = image_point(start_point, false);
  const int w = view->image_info.width, h = view->image_info.height;
  // Drawing is confined to the selection when there is an area, otherwise to the whole picture.
  clip = view->selection.kind == SEL_AREA ? CreateRectRgn(view->selection.left, view->selection.top,
                                                          view->selection.right, view->selection.bottom)
                                          : CreateRectRgn(0, 0, w, h);
  view->stroke_dc = CreateCompatibleDC(view->image_dc);
  // Made from the picture's DC, because a new memory DC holds a one-pixel monochrome bitmap and
  // would yield a monochrome plane.
  view->stroke_bitmap = view->stroke_dc != nullptr ? CreateCompatibleBitmap(view->image_dc, w, h) : nullptr;
  if (view->stroke_dc == nullptr || view->stroke_bitmap == nullptr) {
    // The error code is read before the cleanup, whose own calls could replace it.
    const int code = static_cast<int>(GetLastError());
    if (view->stroke_dc != nullptr) DeleteDC(view->stroke_dc);
    view->stroke_dc = nullptr;
    view->stroke_bitmap = nullptr;
    // The drag never runs, so the running bit goes again at once.
    view->tool_flags &= ~TF_DRAG_RUNNING;
    mb::memory_user("drag_line::start_drag", code);
    return ERROR_WINDOWS_API | code;
  }
  SelectObject(view->stroke_dc, view->stroke_bitmap);
  const RECT all{0, 0, w, h};
  HBRUSH plane = CreateSolidBrush(colour);
  FillRect(view->stroke_dc, &all, plane);
  DeleteObject(plane);
  view->preview_dc = CreateCompatibleDC(view->image_dc);
  view->preview_bitmap = view->preview_dc != nullptr ? CreateCompatibleBitmap(view->image_dc, w, h) : nullptr;
  if (view->preview_bitmap != nullptr) {
    SelectObject(view->preview_dc, view->preview_bitmap);
    BitBlt(view->preview_dc, 0, 0, w, h, view->image_dc, 0, 0, SRCCOPY);
  } else {
    // Without a preview copy the view paints the picture; the line still
    // draws at the release.
    release_preview();
  }
  snap_flag = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
  return 0;
}

int drag_line::accent_event() {
  // 2.
  snap_flag = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
  return 0;
}

POINT drag_line::snap(POINT from, POINT pointer) {
  // A level line needs no snapping, and leaving here keeps the division below from dividing by
  // zero.
  if (pointer.y == from.y) return pointer;
  const int h = std::abs(from.x - pointer.x), v = std::abs(from.y - pointer.y);
  // The ratio of width to height in percent picks the direction: above 150 level, below 50
  // upright, between them the diagonal, with the longer side kept. From (0,0), a pointer at
  // (120,100) gives 120 and snaps to (120,120); one at (60,100) gives 60 and snaps to (100,100).
  const int m = h * 100 / v;
  POINT out = pointer;
  if (m > 150)
    out.y = from.y;
  else if (m < 50)
    out.x = from.x;
  else if (m > 100)
    out.y = pointer.y > from.y ? from.y + h : from.y - h;
  else if (m < 100)
    out.x = pointer.x > from.x ? from.x + v : from.x - v;
  return out;
}

int drag_line::mouse_event() {
  // 3.
  end = image_point(current_point, false);
  if (snap_flag) end = snap(start, end);
  if (view->preview_dc != nullptr) {
    // Wipes the line of the previous move, which would otherwise stay in the preview.
    BitBlt(view->preview_dc, 0, 0, view->image_info.width, view->image_info.height, view->image_dc, 0, 0, SRCCOPY);
    draw_on(view->preview_dc);
  }
  if (view->window != nullptr) {
    InvalidateRect(view->window, nullptr, TRUE);
    UpdateWindow(view->window);
  }
  return 0;
}

void drag_line::draw_on(HDC dc) const {
  // 4.
  if (start.x == end.x && start.y == end.y) return;
  const int pw = line_pen_width(view->tool_flags);
  const DWORD style = line_pen_style(view->tool_flags);
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  // `GetClipRgn` fills an existing region and returns 1 only if the DC had a clip. Without one,
  // null is selected at the end, which removes the line's clip again.
  const bool had_clip = GetClipRgn(dc, saved) == 1;
  SelectClipRgn(dc, clip);
  if ((view->tool_flags & TF_ANTI_ALIAS) == 0) {
    HPEN pen = line_make_pen(style, pw, colour);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    MoveToEx(dc, start.x, start.y, nullptr);
    LineTo(dc, end.x, end.y);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
  } else {
    const bool straight = start.x == end.x || start.y == end.y;
    // Slanted lines get a pen one pixel wider, and the extra pixel is the fringe. Level and
    // upright lines have no steps to soften, so they keep the plain width.
    HPEN wide = line_make_pen(style, straight ? pw : pw + 1, colour);
    // The core can be solid even for a dashed line, because its clip is intersected with that of
    // the styled wide pen and so only the dashes remain.
    HPEN core = line_make_pen(PS_SOLID, pw, colour);
    HGDIOBJ old_pen = SelectObject(dc, wide);
    BeginPath(dc);
    MoveToEx(dc, start.x, start.y, nullptr);
    LineTo(dc, end.x, end.y);
    EndPath(dc);
    WidenPath(dc);
    SelectClipPath(dc, RGN_AND);
    const int w = view->image_info.width, h = view->image_info.height;
    if (view->stroke_dc != nullptr) {
      // A constant alpha of 127 out of 255 lays the colour on at about half strength.
      BLENDFUNCTION blend{AC_SRC_OVER, 0, 127, 0};
      AlphaBlend(dc, 0, 0, w, h, view->stroke_dc, 0, 0, w, h, blend);
    }
    SelectObject(dc, core);
    BeginPath(dc);
    MoveToEx(dc, start.x, start.y, nullptr);
    LineTo(dc, end.x, end.y);
    EndPath(dc);
    WidenPath(dc);
    SelectClipPath(dc, RGN_AND);
    AbortPath(dc);
    const RECT all{0, 0, w, h};
    HBRUSH solid = CreateSolidBrush(colour);
    // The whole picture area is filled, but the clip lets through only the core of the line.
    FillRect(dc, &all, solid);
    DeleteObject(solid);
    // The pens are deleted only after the old one is back, since a selected pen must not be
    // deleted.
    SelectObject(dc, old_pen);
    DeleteObject(core);
    DeleteObject(wide);
  }
  SelectClipRgn(dc, had_clip ? saved : nullptr);
  DeleteObject(saved);
}

bool drag_line::touches_clip() const {
  const int dx = end.x - start.x, dy = end.y - start.y;
  if (dx == 0 && dy == 0) return false;
  const int half = static_cast<int>(view->tool_flags & TF_HALF_SIZE);
  const int odd = (view->tool_flags & TF_ODD_SIZE) != 0 ? 1 : 0;
  auto hits = [&](int x, int y) {
    // The square is as wide as the pen: a half of 2 with the odd bit around x = 10 spans 8 up to
    // but not including 13, five pixels.
    const RECT square{x - half, y - half, x + half + odd, y + half + odd};
    HRGN pen_square = CreateRectRgnIndirect(&square);
    HRGN met = CreateRectRgn(0, 0, 0, 0);
    const int kind = CombineRgn(met, pen_square, clip, RGN_AND);
    DeleteObject(met);
    DeleteObject(pen_square);
    return kind != NULLREGION && kind != ERROR_REGION;
  };
  // The stamp stepping of a brush stroke, the start excluded.
  const float slope = static_cast<float>(dy) / static_cast<float>(dx);
  // Steps along the longer direction so that no gap opens between squares, and stops at the first
  // one that meets the clip.
  if (std::abs(dx) >= std::abs(dy)) {
    const int first = dx > 0 ? start.x + 1 : end.x, last_x = dx > 0 ? end.x : start.x - 1;
    for (int x = first; x <= last_x; ++x)
      if (hits(x, start.y + static_cast<int>(static_cast<float>(x - start.x) * slope))) return true;
  } else {
    const int first = dy > 0 ? start.y + 1 : end.y, last_y = dy > 0 ? end.y : start.y - 1;
    for (int y = first; y <= last_y; ++y)
      if (hits(dx == 0 ? start.x : start.x + static_cast<int>(static_cast<float>(y - start.y) / slope), y))
        return true;
  }
  return false;
}

int drag_line::end_drag() {
  // 5.
  if (!touches_clip()) {
    view->tool_flags &= ~TF_DRAG_RUNNING;
    // The line missed the clip, so nothing is drawn or recorded and the colour plane is freed
    // here.
    image_view::free_plane(&view->stroke_dc, &view->stroke_bitmap);
  } else {
    draw_on(view->image_dc);
    view->undo_start_transaction();
    // Drawn a second time between the start and finish of the transaction, so that the recording
    // holds the line as well as the picture.
    draw_on(view->undo_meta);
    view->undo_finish_transaction(1);
    view->tool_flags &= ~TF_DRAG_RUNNING;
  }
  release_preview();
  if (clip != nullptr) DeleteObject(clip);
  clip = nullptr;
  if (view->window != nullptr) {
    InvalidateRect(view->window, nullptr, TRUE);
    UpdateWindow(view->window);
  }
  return 0;
}
