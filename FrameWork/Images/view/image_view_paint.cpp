// Painting of the image view into its back buffer (the picture at its zoom,
// centred with a gradient margin, frame and canvas grips; the selection with
// marching ants, grips, floating pixels and the hole they leave; the brush
// outline), the transforms between client and image pixels, and the
// viewport operations.
#include <algorithm>
#include <cstdlib>

#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/input.h"
#include "Platform/win/region_shapes.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// This is the Win32 index of the application workspace colour, which fill_no_picture uses as its
// background.
constexpr int COLOR_APPWORKSPACE_INDEX = 12;
// Above this span the three grips along an edge stay apart. At 19 pixels they cover offsets -3..3,
// 6..12 and 16..22 from the near corner.
constexpr int GRIP_MIN_SPAN = 18;

int width_of(const RECT& r) { return r.right - r.left; }
int height_of(const RECT& r) { return r.bottom - r.top; }

// The high bit of GetKeyState means the key is down, as of the last input message this thread has
// taken from its queue.
bool alt_held() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

HBRUSH stock_brush(int index) { return static_cast<HBRUSH>(GetStockObject(index)); }

}  // namespace

// ---- Coordinates ----

int image_view::client_to_image(int* x, int* y, int clamp) {
  // Margin and origin are in zoomed pixels, so they are taken out before dividing by the zoom.
  // With zoom 200, origin_x 200, no margin and x = 30, the result is 230 * 100 / 200 = 115. zoom
  // must not be 0. The division truncates toward zero, so at zoom 200 a point one pixel left of
  // the picture still gives 0.
  int ix = (*x + origin_x - margin_x) * 100 / zoom;
  int iy = (*y + origin_y - margin_y) * 100 / zoom;
  // Only the value 1 clamps. The upper bound is the width or height itself, one past the last
  // pixel index, so a clamped result is an edge position and not necessarily a pixel that can be
  // read.
  if (clamp == 1) {
    iy = std::clamp(iy, 0, image_info.height);
    ix = std::clamp(ix, 0, image_info.width);
  }
  *x = ix;
  *y = iy;
  return 0;
}

int image_view::client_to_image(POINT* point, int clamp) {
  int x = point->x, y = point->y;
  client_to_image(&x, &y, clamp);
  point->x = x;
  point->y = y;
  return 0;
}

// This gives the client position of the top left corner of an image pixel: at zoom 200 with
// origin_x 200 and no margin, 115 becomes 30. Below 100 % several image pixels share one client
// pixel, so going there and back can lose a remainder: at zoom 50, 61 gives 30, which converts
// back to 60.
int image_view::image_to_client(int* x, int* y) {
  *x = zoom * *x / 100 + margin_x - origin_x;
  *y = zoom * *y / 100 + margin_y - origin_y;
  return 0;
}

int image_view::image_to_client(POINT* point) {
  int x = point->x, y = point->y;
  image_to_client(&x, &y);
  point->x = x;
  point->y = y;
  return 0;
}

// The two corners are converted independently and not reordered, so a rectangle with left and
// right exchanged stays that way. Callers that need a size take the absolute value.
int image_view::image_to_client(RECT* rect) {
  int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  image_to_client(&l, &t);
  image_to_client(&r, &b);
  *rect = RECT{l, t, r, b};
  return 0;
}

// Both rectangles are held to the picture's edges. One that lies wholly outside collapses to zero
// width or height, but its kind is not changed.
int image_view::select_to_image() {
  for (ie_select_s* s : {&source, &selection}) {
    s->top = std::clamp(s->top, 0, image_info.height);
    s->bottom = std::clamp(s->bottom, 0, image_info.height);
    s->left = std::clamp(s->left, 0, image_info.width);
    s->right = std::clamp(s->right, 0, image_info.width);
  }
  if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
  return 0;
}

// ---- Viewport ----

int image_view::center_on_point(POINT point) {
  const int zoomed_h = zoom * image_info.height / 100, zoomed_w = zoom * image_info.width / 100;
  // This is the origin that would put the point in the middle of the window. At zoom 100 with a
  // client height of 200, point.y = 500 gives 400.
  int wanted = zoom * point.y / 100 - client_height / 2;
  int d = wanted - origin_y;
  // Near the far end the origin stops where the picture's last row meets the window's bottom. For
  // a zoomed height of 1000 and a client height of 200, point.y = 950 would want 850 but gets 800.
  // A negative origin needs no test here, because scroll_by raises it to 0.
  if (wanted + client_height > zoomed_h) d = zoomed_h - origin_y - client_height;
  scroll_by(true, d);
  wanted = zoom * point.x / 100 - client_width / 2;
  d = wanted - origin_x;
  if (wanted + client_width > zoomed_w) d = zoomed_w - origin_x - client_width;
  scroll_by(false, d);
  viewport_update_display();
  update_bar_positions();
  return 0;
}

int image_view::viewport_update_display() {
  if (window != nullptr) {
    InvalidateRect(window, nullptr, TRUE);
    // UpdateWindow has the invalid area painted before the call returns, instead of when the
    // message queue runs empty.
    UpdateWindow(window);
  }
  return 0;
}

int image_view::viewport_reposition() {
  // The caret is compared in the same zoomed pixels as origin and extent. Vertically the extent is
  // exclusive, horizontally it is inclusive, and viewport_status uses the same bounds.
  if (origin_y <= caret_y && caret_y < extent_y && origin_x <= caret_x && caret_x <= extent_x) return 0;
  // Because extent_y is exclusive, the caret needs one extra pixel: with both caret_y and extent_y
  // at 200, dy is 1. Horizontally no extra pixel is added, so caret_x 205 against extent_x 200
  // gives 5.
  const int dy = caret_y >= extent_y ? caret_y - extent_y + 1 : caret_y < origin_y ? caret_y - origin_y : 0;
  const int dx = caret_x > extent_x ? caret_x - extent_x : caret_x < origin_x ? caret_x - origin_x : 0;
  // Origin and extent move by the same amount, which keeps the span between them.
  origin_y += dy, extent_y += dy;
  origin_x += dx, extent_x += dx;
  update_bar_positions();
  viewport_update_display();
  return 0;
}

int image_view::viewport_reposition(int above) {
  if (origin_y <= caret_y && caret_y < extent_y && origin_x <= caret_x && caret_x <= extent_x) return 0;
  // Unlike the overload without an argument, which moves as little as possible, this one puts the
  // caret `above` pixels below the top edge, or less when the origin would fall under 0. The
  // extent is then set anew from the client height.
  origin_y = std::max(0, caret_y - above);
  extent_y = origin_y + client_height;
  const int dx = caret_x > extent_x ? caret_x - extent_x : caret_x < origin_x ? caret_x - origin_x : 0;
  origin_x += dx, extent_x += dx;
  update_bar_positions();
  viewport_update_display();
  return 0;
}

int image_view::viewport_status(int* out, int x, int y) {
  // -1 stands for the caret's own coordinate, so -1 cannot be asked for as a position.
  if (x == -1) x = caret_x;
  if (y == -1) y = caret_y;
  // The bits combine, one pair for each direction: a point above and to the right of the view
  // gives 0x21, and 0 means that it is in view.
  int status = 0;
  if (y < origin_y) status |= 0x1;
  if (y >= extent_y) status |= 0x2;
  if (x < origin_x) status |= 0x10;
  if (x > extent_x) status |= 0x20;
  if (out != nullptr) *out = status;
  return 0;
}

// ---- Painting ----

void image_view::fill_no_picture(HDC dc) {
  RECT client{0, 0, client_width, client_height};
  auto* shared = static_cast<theme*>(images::app()->theme);
  // Neither brush is deleted here. The one from GetSysColorBrush belongs to the system.
  HBRUSH brush = shared != nullptr ? shared->getsyscolorbrush(COLOR_APPWORKSPACE_INDEX)
                                   : GetSysColorBrush(COLOR_APPWORKSPACE_INDEX);
  FillRect(dc, &client, brush);
}

int image_view::wm_paint(ie_paint_control_s* paint) {
  HDC dc = paint->dc;
  // 1.
  if (image_dc == nullptr) {
    // The client area is still filled, but margin_x, margin_y and image_rect keep their earlier
    // values.
    fill_no_picture(dc);
    return IMAGE_NO_PICTURE;
  }
  // 2.
  if (zoom > 100) {
    // COLORONCOLOR repeats pixels without blending, so enlarged pixels keep hard edges. HALFTONE
    // averages them, which suits a reduced picture.
    SetStretchBltMode(dc, COLORONCOLOR);
  } else {
    // The layer's brushes have no origin to reset.
    SetStretchBltMode(dc, HALFTONE);
  }
  // 3. Margins centre a small picture; an odd pixel goes to the far side.
  const int ch = client_height, cw = client_width;
  // With a client height of 101 and an extent_y of 60, the 41 spare pixels give margin_y 20 and
  // odd_y 1. image_rect then runs from 20 to 80, exactly 60 high.
  int odd_y = 0, odd_x = 0;
  if (extent_y < ch) {
    const int d = ch - extent_y;
    margin_y = d / 2;
    odd_y = d % 2;
  } else {
    // The margin must go back to 0, since the coordinate transforms add it at all times.
    margin_y = 0;
  }
  if (extent_x < cw) {
    const int d = cw - extent_x;
    margin_x = d / 2;
    odd_x = d % 2;
  } else {
    margin_x = 0;
  }
  // image_rect is kept in the object because paint_floating and paint_brush_cursor clip to it.
  image_rect = RECT{margin_x, margin_y, cw - margin_x - odd_x, ch - margin_y - odd_y};
  const bool margin_h = extent_x < cw, margin_v = extent_y < ch;
  // 4. The source in image pixels.
  const int sx = origin_x * 100 / zoom, sy = origin_y * 100 / zoom;
  // The visible width is turned back into image pixels and added to the first one. At zoom 200
  // with origin_x 100 and a 300-pixel window, sx is 50 and sr is 200.
  int sr = width_of(image_rect) * 100 / zoom + sx;
  int sb = height_of(image_rect) * 100 / zoom + sy;
  // With a margin the whole width is shown, so the true size replaces the rounded one. At zoom 30
  // a 55-pixel picture is 16 wide on screen, and 16 * 100 / 30 would give only 53.
  if (margin_h) sr = image_info.width;
  if (margin_v) sb = image_info.height;
  // 5. Above 100 % the destination covers whole image pixels.
  RECT dest = image_rect;
  if (zoom > 100) {
    const int f = zoom / 100;
    int m = width_of(image_rect) % f;
    // At zoom 200 a 101-pixel window shows half of its last image pixel. If the picture goes on,
    // one more source pixel is taken and the destination grows to 102, running past the window. At
    // the picture's end the destination shrinks to 100 instead. Without this, StretchBlt would
    // spread 50 pixels over 101 and the blocks would be uneven.
    if (m != 0 && !margin_h) {
      if (sr == image_info.width) dest.right -= m;
      else ++sr, dest.right += f - m;
    }
    m = height_of(image_rect) % f;
    if (m != 0 && !margin_v) {
      if (sb == image_info.height) dest.bottom -= m;
      else ++sb, dest.bottom += f - m;
    }
  }
  // 6. Gradient, frame and canvas grips around a picture with a margin.
  if (margin_h || margin_v) {
    // The gradient covers the whole client area, from light grey at the top to darker grey at the
    // bottom, so it must come before the picture. Colour channels in TRIVERTEX are 16 bits wide.
    TRIVERTEX v[2]{};
    v[0].x = 0, v[0].y = 0, v[0].Red = 0xE000, v[0].Green = 0xE000, v[0].Blue = 0xE000;
    v[1].x = cw, v[1].y = ch, v[1].Red = 0x8000, v[1].Green = 0x8000, v[1].Blue = 0x8000;
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    RECT frame = image_rect;
    // The frame lies one pixel outside image_rect, so the picture drawn afterwards does not cover
    // it.
    InflateRect(&frame, 1, 1);
    FrameRect(dc, &frame, stock_brush(BLACK_BRUSH));
    // These grips belong to the canvas and are left out once there is a selection, which has grips
    // of its own.
    if (current_tool == TOOL_SELECT && selection.kind == SEL_NONE) {
      // A grip appears only if its edge of the picture is in view. With a margin on one axis
      // alone, the other axis may be scrolled away from either end.
      const bool left = sx == 0, right = sr == image_info.width, top = sy == 0, bottom = sb == image_info.height;
      const int c = (frame.left + frame.right) / 2, m = (frame.top + frame.bottom) / 2;
      struct grip {
        bool shown;
        RECT r;
      };
      const grip grips[] = {
          {left, {frame.left - 5, m - 3, frame.left, m + 3}},
          {right, {frame.right, m - 3, frame.right + 5, m + 3}},
          {top, {c - 3, frame.top - 5, c + 3, frame.top}},
          {bottom, {c - 3, frame.bottom, c + 3, frame.bottom + 5}},
          {left && top, {frame.left - 5, frame.top - 5, frame.left + 1, frame.top + 1}},
          {right && top, {frame.right - 1, frame.top - 5, frame.right + 5, frame.top + 1}},
          {left && bottom, {frame.left - 5, frame.bottom - 1, frame.left + 1, frame.bottom + 5}},
          {right && bottom, {frame.right - 1, frame.bottom - 1, frame.right + 5, frame.bottom + 5}},
      };
      for (const grip& g : grips)
        if (g.shown) FillRect(dc, &g.r, stock_brush(BLACK_BRUSH));
    }
  }
  // 7. The picture, or the preview of a tool.
  StretchBlt(dc, dest.left, dest.top, width_of(dest), height_of(dest), preview_dc != nullptr ? preview_dc : image_dc,
             sx, sy, sr - sx, sb - sy, SRCCOPY);
  // 8. The selection.
  if (selection.kind != SEL_NONE) {
    RECT s{selection.left, selection.top, selection.right, selection.bottom};
    image_to_client(&s);
    // The order matters: the hole first, then the floating pixels, which may overlap it, and the
    // marching ants on top of both.
    paint_old_selected(paint);
    paint_floating(dc, s);
    paint_frame_and_grips(dc, s);
  }
  // 9.
  paint_brush_cursor(paint);
  return 0;
}

void image_view::paint_floating(HDC dc, const RECT& s) {
  if (float_dc == nullptr) return;
  // The target's clip (or none) comes back with its saved state.
  const int saved = SaveDC(dc);
  HRGN clip = CreateRectRgnIndirect(&image_rect);
  // SelectClipRgn works with a copy of the region, so the handle can be deleted straight away.
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  // The size comes from source and the destination from selection, so a selection that was
  // resized, or shown at another zoom, is stretched here. The stretch mode is the one that
  // wm_paint or paint_select set before the call.
  const int sw = std::abs(source.right - source.left), sh = std::abs(source.bottom - source.top);
  if (transparent)
    TransparentBlt(dc, s.left, s.top, width_of(s), height_of(s), float_dc, float_origin_x, float_origin_y, sw, sh,
                   cBackColor);
  else
    StretchBlt(dc, s.left, s.top, width_of(s), height_of(s), float_dc, float_origin_x, float_origin_y, sw, sh,
               SRCCOPY);
  RestoreDC(dc, saved);
}

void image_view::paint_frame_and_grips(HDC dc, const RECT& s) {
  // The four edges are drawn as one path: down the left, along the bottom, up the right and back
  // along the top. Each starts p pixels after its corner, so a growing phase moves the dashes
  // round the selection.
  const int p = ants_phase;
  const int L = s.left, T = s.top, R = s.right, B = s.bottom;
  HGDIOBJ old_pen = SelectObject(dc, ants_pen);
  MoveToEx(dc, L, T + p, nullptr), LineTo(dc, L, B);
  MoveToEx(dc, L + p, B, nullptr), LineTo(dc, R, B);
  MoveToEx(dc, R, B - p, nullptr), LineTo(dc, R, T);
  MoveToEx(dc, R - p, T, nullptr), LineTo(dc, L, T);
  // The stretch skipped at the start of each edge is filled in solid white. With p = 2 the left
  // edge is white from T to T + 2 and dashed from there to B.
  if (p > 0) {
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveToEx(dc, L, T, nullptr), LineTo(dc, L, T + p);
    MoveToEx(dc, L, B, nullptr), LineTo(dc, L + p, B);
    MoveToEx(dc, R, B, nullptr), LineTo(dc, R, B - p);
    MoveToEx(dc, R, T, nullptr), LineTo(dc, R - p, T);
  }
  SelectObject(dc, old_pen);
  if (std::abs(L - R) > GRIP_MIN_SPAN && std::abs(T - B) > GRIP_MIN_SPAN &&
      (current_tool == TOOL_SELECT || current_tool == TOOL_MOVE_PIXELS) && !alt_held()) {
    HGDIOBJ pen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const int xs[3] = {L, L + (R - L) / 2, R}, ys[3] = {T, T + (B - T) / 2, B};
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        // The middle of the 3 by 3 grid is no grip, which leaves eight.
        if (row == 1 && column == 1) continue;
        // Rectangle leaves out its right and bottom edges, so -3 and +4 give a 7-pixel square
        // centred on the point.
        Rectangle(dc, xs[column] - 3, ys[row] - 3, xs[column] + 4, ys[row] + 4);
      }
    SelectObject(dc, pen);
    SelectObject(dc, brush);
  }
}

// This redraws the selection alone, over a picture that is already there. It uses the margins and
// image_rect that wm_paint worked out, so wm_paint has to run first after a change of size or
// zoom.
int image_view::paint_select(ie_paint_control_s* paint) {
  HDC dc = paint->dc;
  if (image_dc == nullptr) {
    fill_no_picture(dc);
    return IMAGE_NO_PICTURE;
  }
  if (selection.kind == SEL_NONE) return 0;
  if (zoom > 100) {
    SetStretchBltMode(dc, COLORONCOLOR);
  } else {
    // The layer's brushes have no origin to reset.
    SetStretchBltMode(dc, HALFTONE);
  }
  RECT s{selection.left, selection.top, selection.right, selection.bottom};
  image_to_client(&s);
  if (float_dc != nullptr) paint_old_selected(paint);
  paint_floating(dc, s);
  paint_frame_and_grips(dc, s);
  // The phase runs from 0 to 4 and wraps. It moves on only here, not in wm_paint, and stands still
  // while a drag is running.
  if (!(tool_flags & TF_DRAG_RUNNING)) ants_phase = (ants_phase + 1) % 5;
  return 0;
}

int image_view::paint_old_selected(ie_paint_control_s* paint) {
  if (image_dc == nullptr) return IMAGE_NO_PICTURE;
  if (selection.kind == SEL_NONE) return 0;
  // While the selection still covers its source exactly there is no hole to show.
  if (source.top == selection.top && source.left == selection.left && source.right == selection.right &&
      source.bottom == selection.bottom)
    return 0;
  // The hole is only painted on the target and the picture itself is not changed. It needs an area
  // as source and pixels that have been lifted into float_dc.
  if (source.kind == SEL_AREA && float_dc != nullptr) {
    RECT hole{source.left, source.top, source.right, source.bottom};
    image_to_client(&hole);
    HBRUSH brush = CreateSolidBrush(cBackColor);
    FillRect(paint->dc, &hole, brush);
    DeleteObject(brush);
  }
  return 0;
}

int image_view::paint_brush_cursor(ie_paint_control_s* paint) {
  if (current_tool != TOOL_ERASER && current_tool != TOOL_PAINTBRUSH && current_tool != TOOL_PENCIL) return 0;
  if (tool_flags & TF_TEMP_DROPPER) return 0;
  // 1.
  POINT at{};
  // The position is read from the system at paint time and not from a message, so a repaint shows
  // the outline where the pointer is now.
  GetCursorPos(&at);
  ScreenToClient(paint->window != nullptr ? paint->window : window, &at);
  // The flag bits hold half the brush size in image pixels. A half size of 3 at zoom 200 gives r =
  // 6, and u = 2 is the width of one image pixel on screen. Below 100 % u is 0.
  const int r = static_cast<int>(static_cast<unsigned>(tool_flags & TF_HALF_SIZE) * static_cast<unsigned>(zoom) / 100);
  const int u = zoom / 100;
  // 2.
  RECT q{at.x - r, at.y - r, at.x + r, at.y + r};
  // An odd size has one image pixel more to the right and below: 2 * 6 + 2 = 14 client pixels,
  // which is 7 image pixels at zoom 200.
  if (tool_flags & TF_ODD_SIZE) q.right = at.x + r + u, q.bottom = at.y + r + u;
  // 3.
  const bool round = (tool_flags & TF_SHAPE) == TF_SHAPE_ELLIPSE;
  if (round) q.right += u, q.bottom += u;
  // Each call creates a new region that this method has to delete.
  auto region_of = [round](RECT box) {
    return round ? CreateEllipticRgnIndirect(&box) : CreateRectRgnIndirect(&box);
  };
  // 4.
  HRGN outline = region_of(q);
  HRGN inside = CreateRectRgnIndirect(&image_rect);
  // CombineRgn needs an existing region as its destination, so empty ones are created to receive
  // the results.
  HRGN test = CreateRectRgn(0, 0, 0, 0);
  // Nothing is drawn if the outline does not touch the visible picture.
  if (CombineRgn(test, outline, inside, RGN_AND) != NULLREGION) {
    RECT q1 = q, q2 = q, q3 = q;
    InflateRect(&q1, -1, -1);
    InflateRect(&q2, -2, -2);
    InflateRect(&q3, 1, 1);
    HRGN r1 = region_of(q1), r2 = region_of(q2), r3 = region_of(q3);
    HRGN black = CreateRectRgn(0, 0, 0, 0), white = CreateRectRgn(0, 0, 0, 0);
    // XOR of a shape with a smaller copy leaves a ring. Black is one pixel wide, while white
    // reaches from one pixel outside the outline to two inside it.
    CombineRgn(black, outline, r1, RGN_XOR);
    CombineRgn(black, black, inside, RGN_AND);
    CombineRgn(white, r3, r2, RGN_XOR);
    CombineRgn(white, white, inside, RGN_AND);
    // White goes first and black over its middle, so a white line remains on either side and the
    // outline shows on dark and light pixels alike.
    FillRgn(paint->dc, white, stock_brush(WHITE_BRUSH));
    FillRgn(paint->dc, black, stock_brush(BLACK_BRUSH));
    for (HRGN region : {r1, r2, r3, black, white}) DeleteObject(region);
  }
  for (HRGN region : {outline, inside, test}) DeleteObject(region);
  return 0;
}
