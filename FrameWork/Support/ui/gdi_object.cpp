// gdi_object: set-up on a window, a paint or a given DC, the process-wide
// paint buffer, destruction (restoring, deleting, copying the buffer),
// owned and temporary pens and brushes, modes and units, fills and shapes.
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/gdi_object_detail.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The shared default paint buffer: one memory DC holding one bitmap.
struct paint_buffer {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ replaced = nullptr;
  int height = 0;
  int width = 0;
};
paint_buffer shared_buffer;

// A COLORREF made by RGB has a zero top byte, so any other top byte means that no colour was
// given: 0x00FF0000 is blue, 0xFFFFFFFF is none.
bool no_color(COLORREF color) { return (color & 0xFF000000u) != 0; }

}  // namespace

gdi_object::gdi_object()
    : hdc(nullptr),
      target_hdc(nullptr),
      hwnd(nullptr),
      flags(0),
      paint{},
      height(0),
      width(0),
      bounding_region{0, 0, 0, 0},
      web_page(nullptr),
      origin_y(0),
      origin_x(0),
      pens{},
      brushes{},
      objects{},
      unmanaged{},
      saved_pen(nullptr),
      saved_brush(nullptr),
      saved_font(nullptr),
      saved_background_mode(-1),
      saved_map_mode(-1),
      default_color(0),
      default_text_color(0),
      scale_percent(100.0f),
      units_per_pixel(15.0f),
      y_up(1),
      metrics{},
      theme_pointer(shared_theme()),
      point_buffer{},
      web_color(NO_COLOR) {}

// The order matters. The DC gets its first pen, brush and font back, then the object's own are
// deleted, since GDI refuses to delete a pen that is still selected. The buffer is copied next,
// while the window's DC is alive, and only then is that DC released or the paint ended.
gdi_object::~gdi_object() {
  if (hdc) {
    if (saved_pen) SelectObject(hdc, saved_pen);
    if (saved_brush) SelectObject(hdc, saved_brush);
    if (saved_font) SelectObject(hdc, saved_font);
    if (saved_background_mode != -1) SetBkMode(hdc, saved_background_mode);
    for (int i = 0; i < SLOTS; ++i) {
      if (pens[i]) DeleteObject(pens[i]);
      if (brushes[i]) DeleteObject(brushes[i]);
      if (objects[i]) DeleteObject(objects[i]);
    }
    bool developer = support::app() && support::app()->dev_flag;
    for (HGDIOBJ& handle : unmanaged) {
      if (!handle) continue;
      if (developer)
        support::adm_printf("GDI Unmanaged Handle %08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle)));
      DeleteObject(handle);
      handle = nullptr;
    }
    // After reject_paint nothing drawn in the buffer reaches the window.
    if ((flags & TO_PAINT_BUFFER) && !(flags & PAINT_REJECTED) && target_hdc) {
      SetMapMode(hdc, MM_TEXT);
      if (bounding_region[0] != bounding_region[2])
        BitBlt(target_hdc, bounding_region[0], bounding_region[1], bounding_region[2], bounding_region[3], hdc, 0, 0,
               SRCCOPY);
      else
        BitBlt(target_hdc, 0, 0, width, height, hdc, 0, 0, SRCCOPY);
    }
    // set_up_paint_buffer replaces hdc with the buffer, and the DC that came from GetDC is then in
    // target_hdc.
    if (flags & FROM_GET_DC) ReleaseDC(hwnd, (flags & TO_PAINT_BUFFER) ? target_hdc : hdc);
    if (flags & BEGUN_PAINT) EndPaint(hwnd, &paint);
  }
  // The object owns the page. The closing tags must go in before it is written, and this happens
  // even if no DC was ever set.
  if (web_page) {
    web_page->append_string("</script>\r\n\r\n</body>\r\n</html>\r\n");
    write_web_page();
    delete web_page;
    web_page = nullptr;
  }
}

// ---- set-up ---------------------------------------------------------------

int gdi_object::using_d2d() { return 0; }

// A DC passed in stays the caller's; one obtained here is flagged FROM_GET_DC so that the
// destructor releases it. A second set-up of the same object returns ERROR_CONDITION.
int gdi_object::set_up_dc(HWND window, HDC dc) {
  if (hwnd || hdc) return ERROR_CONDITION;
  if (!dc) {
    dc = GetDC(window);
    if (!dc) return gdi_windows_error();
    flags |= FROM_GET_DC;
  }
  hwnd = window;
  hdc = dc;
  RECT client{};
  GetClientRect(window, &client);
  width = client.right;
  height = client.bottom;
  SetBkMode(hdc, TRANSPARENT);
  return 0;
}

int gdi_object::set_up_dc(HDC dc, int w, int h) {
  if (hdc) return ERROR_CONDITION;
  hdc = dc;
  width = w;
  height = h;
  SetBkMode(hdc, TRANSPARENT);
  return 0;
}

// Pairs BeginPaint with the EndPaint in the destructor, so the object should live exactly as long
// as the paint. The size is that of the client area, not of the part to repaint.
int gdi_object::set_up_for_paint(HWND window) {
  if (hwnd || hdc) return ERROR_CONDITION;
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return gdi_windows_error();
  hwnd = window;
  hdc = dc;
  flags |= BEGUN_PAINT;
  RECT client{};
  GetClientRect(window, &client);
  width = client.right;
  height = client.bottom;
  SetBkMode(hdc, TRANSPARENT);
  return 0;
}

int gdi_object::finish_paint() { return 0; }

namespace {

// The shared buffer serves every window's paint in turn: a paint that left
// a clip region, a mapping, origins, a transform or a drawing mode behind
// must not move or cut the next window's drawing.
void reset_shared_state(HDC dc) {
  SelectClipRgn(dc, nullptr);
  // The transform has to be identity before the DC can leave advanced mode; Windows refuses the
  // change otherwise.
  if (GetGraphicsMode(dc) == GM_ADVANCED) {
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SetGraphicsMode(dc, GM_COMPATIBLE);
  }
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetROP2(dc, R2_COPYPEN);
  SetBkMode(dc, OPAQUE);
  SetTextAlign(dc, 0);
}

}  // namespace

// Sends later drawing to a memory DC: target_hdc remembers the window's DC and hdc becomes the
// buffer. Call it after a set-up method, whose size and DC it uses, and before selecting pens or
// fonts, which go into the DC current at that time. If the shared buffer can't be made, drawing
// goes straight to the window.
int gdi_object::set_up_paint_buffer(HDC dc) {
  if (!dc && set_up_default_paint_buffer(height, width) == 0) {
    dc = shared_buffer.dc;
    reset_shared_state(dc);
  }
  if (dc) {
    flags |= TO_PAINT_BUFFER;
    target_hdc = hdc;
    hdc = dc;
  }
  text_set_color(NO_COLOR);
  text_set_background(NO_COLOR);
  return 0;
}

// Makes a memory DC and bitmap as large as the drawing area and hands both to the caller, who has
// to delete them. The outputs stay untouched on failure.
int gdi_object::create_paint_buffer(HDC* dc, HBITMAP* bitmap) {
  if (!dc || !bitmap) return ERROR_PARAMETER;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP made = memory ? CreateCompatibleBitmap(screen, width, height) : nullptr;
  int result = made ? 0 : gdi_windows_error();
  ReleaseDC(nullptr, screen);
  if (!made) {
    if (memory) DeleteDC(memory);
    return result;
  }
  SelectObject(memory, made);
  *dc = memory;
  *bitmap = made;
  return 0;
}

int gdi_object::reject_paint() {
  flags |= PAINT_REJECTED;
  return 0;
}

int gdi_object::set_up_paint_bounding_region(RECT* rect) {
  if (!rect) return ERROR_PARAMETER;
  bounding_region[0] = rect->left;
  bounding_region[1] = rect->top;
  bounding_region[2] = rect->right;
  bounding_region[3] = rect->bottom;
  return 0;
}

int gdi_object::set_comment(char* text) {
  if (!text) return 0;
  GdiComment(hdc, static_cast<UINT>(std::strlen(text) + 1), reinterpret_cast<const BYTE*>(text));
  return 0;
}

int gdi_object::set_comment(BYTE* data, int size) {
  if (data && size > 0) GdiComment(hdc, static_cast<UINT>(size), data);
  return 0;
}

// One buffer is kept and reused while it is large enough both ways. Otherwise it is replaced by
// one of exactly the size asked: a request for 700 high by 400 wide turns a 600 by 800 buffer into
// 700 by 400. DCs fetched earlier are dead after that.
int gdi_object::set_up_default_paint_buffer(int h, int w) {
  if (shared_buffer.dc && shared_buffer.height >= h && shared_buffer.width >= w) return 0;
  release_default_paint_buffer();
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a one-bit bitmap, and a bitmap
  // compatible with that would be monochrome.
  HBITMAP bitmap = dc ? CreateCompatibleBitmap(screen, w, h) : nullptr;
  int result = bitmap ? 0 : gdi_windows_error();
  ReleaseDC(nullptr, screen);
  if (!bitmap) {
    if (dc) DeleteDC(dc);
    return result;
  }
  shared_buffer.dc = dc;
  shared_buffer.bitmap = bitmap;
  shared_buffer.replaced = SelectObject(dc, bitmap);
  shared_buffer.height = h;
  shared_buffer.width = w;
  return 0;
}

int gdi_object::release_default_paint_buffer() {
  if (!shared_buffer.dc) return 0;
  SelectObject(shared_buffer.dc, shared_buffer.replaced);
  DeleteObject(shared_buffer.bitmap);
  DeleteDC(shared_buffer.dc);
  shared_buffer = paint_buffer{};
  return 0;
}

HDC gdi_object::default_paint_buffer_dc(int* h, int* w) {
  if (h) *h = shared_buffer.height;
  if (w) *w = shared_buffer.width;
  return shared_buffer.dc;
}

// ---- modes and units ------------------------------------------------------

int gdi_object::set_advanced_mode(int on) {
  // 1 turns the mode on and 0 turns it off. Another value switches it, because only 1 keeps an
  // active mode and any non-zero value starts an inactive one.
  if (flags & ADVANCED_MODE) {
    if (on != 1) {
      if (flags & WORLD_TRANSFORM) set_transform();
      SetGraphicsMode(hdc, GM_COMPATIBLE);
      flags &= ~ADVANCED_MODE;
    }
  } else if (on != 0) {
    SetGraphicsMode(hdc, GM_ADVANCED);
    flags |= ADVANCED_MODE;
    ModifyWorldTransform(hdc, nullptr, MWT_IDENTITY);
  }
  return 0;
}

// Returns what Windows returns, so non-zero is success here.
int gdi_object::set_transform() {
  if (!(flags & ADVANCED_MODE)) set_advanced_mode(1);
  flags &= ~WORLD_TRANSFORM;
  return ModifyWorldTransform(hdc, nullptr, MWT_IDENTITY);
}

// World transforms work only in GM_ADVANCED, so the mode is switched on if needed. The flag tells
// set_advanced_mode to undo the transform before it leaves the mode.
int gdi_object::set_transform(XFORM* transform) {
  if (!(flags & ADVANCED_MODE)) set_advanced_mode(1);
  flags |= WORLD_TRANSFORM;
  return SetWorldTransform(hdc, transform);
}

int gdi_object::set_transform(double m11, double m12, double m21, double m22, double dx, double dy) {
  XFORM x{static_cast<float>(m11), static_cast<float>(m12), static_cast<float>(m21),
          static_cast<float>(m22), static_cast<float>(dx),  static_cast<float>(dy)};
  return set_transform(&x);
}

int gdi_object::set_transform(float m11, float m12, float m21, float m22, float dx, float dy) {
  XFORM x{m11, m12, m21, m22, dx, dy};
  return set_transform(&x);
}

int gdi_object::set_rotated_baseline(int) { return 0; }

// Clip regions are in device units, so the corners are moved by the origin and then converted.
// Windows keeps its own copy of the region, which is why it can be deleted at once. A null rect
// removes the clip.
int gdi_object::set_clip_rect(RECT* rect) {
  if (!rect) {
    SelectClipRgn(hdc, nullptr);
    return 0;
  }
  POINT corners[2] = {{rect->left - origin_x, rect->top - origin_y}, {rect->right - origin_x, rect->bottom - origin_y}};
  LPtoDP(hdc, corners, 2);
  HRGN region = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  if (!region) return gdi_windows_error();
  SelectClipRgn(hdc, region);
  DeleteObject(region);
  return 0;
}

int gdi_object::get_dpi(int* x, int* y) {
  if (x) *x = GetDeviceCaps(hdc, LOGPIXELSX);
  if (y) *y = GetDeviceCaps(hdc, LOGPIXELSY);
  return 0;
}

// Only the first mode replaced is remembered. get_map_mode returns that one, not the current mode,
// and gives -1 until this method has been called.
int gdi_object::set_map_mode(int mode) {
  int previous = SetMapMode(hdc, mode);
  if (saved_map_mode == -1) saved_map_mode = previous;
  return previous;
}

int gdi_object::get_map_mode() { return saved_map_mode; }

int gdi_object::device_to_logical_units(POINT* points, int count) {
  DPtoLP(hdc, points, count);
  return 0;
}

int gdi_object::logical_to_device_units(POINT* points, int count) {
  LPtoDP(hdc, points, count);
  return 0;
}

// The same number fills both coordinates and only x is read back. This works while the axes are
// independent; under a rotation x would depend on y too.
int gdi_object::device_x_pos_to_logical(int x) {
  POINT p{x, x};
  DPtoLP(hdc, &p, 1);
  return p.x;
}

int gdi_object::device_y_pos_to_logical(int y) {
  POINT p{y, y};
  DPtoLP(hdc, &p, 1);
  return p.y;
}

int gdi_object::logical_x_pos_to_device(int x) {
  POINT p{x, x};
  LPtoDP(hdc, &p, 1);
  return p.x;
}

int gdi_object::logical_y_pos_to_device(int y) {
  POINT p{y, y};
  LPtoDP(hdc, &p, 1);
  return p.y;
}

// Sets the extents so that a pixel covers units_per_pixel logical units at 100 percent. At 96 dpi
// and 15 units, `e` is 1440: a scale of 100 maps 1440 units to 96 pixels, a scale of 200 maps 720,
// or 7.5 units a pixel. Zero or less keeps the last scale. Windows heeds extents only in the
// isotropic and anisotropic modes, so the map mode has to be set first.
float gdi_object::set_scale_factor(int percent) {
  if (percent > 0) scale_percent = static_cast<float>(percent);
  int dx = GetDeviceCaps(hdc, LOGPIXELSX), dy = GetDeviceCaps(hdc, LOGPIXELSY);
  int e = static_cast<int>(dx * units_per_pixel);
  int extent = static_cast<int>(e * 100 / scale_percent);
  SetWindowExtEx(hdc, extent, y_up ? -extent : extent, nullptr);
  SetViewportExtEx(hdc, dx, dy, nullptr);
  return get_map_scale_factor();
}

// Logical units per pixel. Converting 1000 pixels keeps three decimals that a single pixel would
// lose: 7500 gives 7.5. Origins take part in the conversion, so the figure holds while they are 0.
float gdi_object::get_map_scale_factor() { return device_x_pos_to_logical(1000) / 1000.0f; }

int gdi_object::set_viewport_origin(int x, int y, POINT* previous) { return SetViewportOrgEx(hdc, x, y, previous); }

int gdi_object::get_background_mode() { return GetBkMode(hdc); }

// Any mode but TRANSPARENT becomes OPAQUE. -1 marks that nothing is saved yet; later calls keep
// the first mode for the destructor.
int gdi_object::set_background_mode(int mode) {
  int previous = SetBkMode(hdc, mode == TRANSPARENT ? TRANSPARENT : OPAQUE);
  if (saved_background_mode == -1) saved_background_mode = previous;
  return 0;
}

int gdi_object::set_stretch_mode(int mode) {
  SetStretchBltMode(hdc, mode);
  return 0;
}

// ---- pens, brushes and fonts ----------------------------------------------

HGDIOBJ gdi_object::select(HGDIOBJ object, HGDIOBJ* saved) {
  // The first object replaced is the DC's own and is saved once. Later selections may replace pens
  // or brushes made here, and saving those would put a deleted handle back at the end.
  HGDIOBJ previous = SelectObject(hdc, object);
  if (!*saved) *saved = previous;
  return previous;
}

int gdi_object::set_pen(HPEN pen) {
  select(pen, &saved_pen);
  return 0;
}

int gdi_object::set_brush(HBRUSH brush) {
  select(brush, &saved_brush);
  return 0;
}

int gdi_object::set_font(HFONT font) {
  select(font, &saved_font);
  if (web_page) web_set_font(font);
  return 0;
}

// Selects the font only to ask Windows which face it really uses, then puts the old one back.
// `name` needs room for 32 units and is empty on failure.
int gdi_object::get_realized_fontname(HFONT font, char16_t* name) {
  if (!name) return 0;
  HGDIOBJ previous = SelectObject(hdc, font);
  if (GetTextFaceW(hdc, 32, name) == 0) name[0] = 0;
  if (previous) SelectObject(hdc, previous);
  return 0;
}

int gdi_object::get_realized_fontname(HFONT font, char* name) {
  if (!name) return 0;
  HGDIOBJ previous = SelectObject(hdc, font);
  if (GetTextFaceA(hdc, 32, name) == 0) name[0] = 0;
  if (previous) SelectObject(hdc, previous);
  return 0;
}

int gdi_object::set_pen_alpha(float) { return 0; }
int gdi_object::set_brush_alpha(float) { return 0; }

// The pen goes on the unmanaged list, so the destructor deletes it unless restore_pen does so
// earlier. A colour of none means default_color; a null result means the pen could not be made.
HPEN gdi_object::set_pen(int style, int w, COLORREF color) {
  if (no_color(color)) color = default_color;
  HPEN pen = CreatePen(style, w, color);
  if (!pen) return nullptr;
  select(pen, &saved_pen);
  add_unmanaged_handle(pen);
  return pen;
}

// Fills a slot whose pen lives until it is replaced or the object ends. Returns the slot, where
// the matching brush form returns 0.
int gdi_object::set_pen(COLORREF color, int style, int w, int slot) {
  if (slot < 0 || slot >= SLOTS) return ERROR_PARAMETER | 4;
  if (no_color(color)) color = default_color;
  if (pens[slot]) {
    // The old pen may be the selected one, so the DC's first pen goes in before the delete.
    if (saved_pen) SelectObject(hdc, saved_pen);
    DeleteObject(pens[slot]);
  }
  pens[slot] = CreatePen(style, w, color);
  select(pens[slot], &saved_pen);
  return slot;
}

int gdi_object::set_pen(int slot) {
  // Slots beyond the table are refused instead of reading past it.
  if (slot < 0 || slot >= SLOTS) return ERROR_PARAMETER | 4;
  if (pens[slot]) select(pens[slot], &saved_pen);
  return 0;
}

int gdi_object::set_theme_pen(int index) {
  if (theme_pointer) select(theme_pointer->getsyscolorpen(index), &saved_pen);
  return 0;
}

// Clearing saved_pen lets the next selection save afresh. A pen passed in is deleted and taken off
// the unmanaged list, so that the destructor does not delete it twice; never pass a slot's pen or
// one that is still needed. Null only restores.
int gdi_object::restore_pen(HPEN pen) {
  if (saved_pen) SelectObject(hdc, saved_pen);
  saved_pen = nullptr;
  if (pen) {
    DeleteObject(pen);
    remove_unmanaged_handle(pen);
  }
  return 0;
}

HBRUSH gdi_object::set_brush_bitmap(HBITMAP bitmap) {
  HBRUSH brush = CreatePatternBrush(bitmap);
  if (!brush) return nullptr;
  select(brush, &saved_brush);
  add_unmanaged_handle(brush);
  return brush;
}

HBRUSH gdi_object::set_brush(COLORREF color) {
  if (no_color(color)) color = default_color;
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return nullptr;
  select(brush, &saved_brush);
  add_unmanaged_handle(brush);
  return brush;
}

int gdi_object::set_brush(COLORREF color, int slot) {
  if (slot < 0 || slot >= SLOTS) return ERROR_PARAMETER | 4;
  if (no_color(color)) color = default_color;
  if (brushes[slot]) {
    if (saved_brush) SelectObject(hdc, saved_brush);
    DeleteObject(brushes[slot]);
  }
  brushes[slot] = CreateSolidBrush(color);
  select(brushes[slot], &saved_brush);
  return 0;
}

int gdi_object::set_theme_brush(int index) {
  if (theme_pointer) select(theme_pointer->getsyscolorbrush(index), &saved_brush);
  return 0;
}

int gdi_object::restore_brush(HBRUSH brush) {
  if (saved_brush) SelectObject(hdc, saved_brush);
  saved_brush = nullptr;
  if (brush) {
    DeleteObject(brush);
    remove_unmanaged_handle(brush);
  }
  return 0;
}

// Leaves saved_font alone, so the caller must select the returned font again.
HFONT gdi_object::swap_font(HFONT font) { return SelectObject(hdc, font); }

int gdi_object::restore_font() {
  if (saved_font) SelectObject(hdc, saved_font);
  saved_font = nullptr;
  return 0;
}

// A handle already listed is not added again, since it would be deleted twice. A full list gives
// ERROR_OVERFLOW, and the handle is then not recorded.
int gdi_object::add_unmanaged_handle(void* handle) {
  auto object = static_cast<HGDIOBJ>(handle);
  for (HGDIOBJ h : unmanaged)
    if (h == object) return 0;
  for (HGDIOBJ& h : unmanaged)
    if (!h) {
      h = object;
      return 0;
    }
  return ERROR_OVERFLOW;
}

int gdi_object::remove_unmanaged_handle(void* handle) {
  for (HGDIOBJ& h : unmanaged)
    if (h == static_cast<HGDIOBJ>(handle)) {
      h = nullptr;
      return 0;
    }
  return ERROR_EOD;
}

// ---- coordinates ----------------------------------------------------------

RECT gdi_object::whole_or_offset(const RECT* rect) const {
  // Callers draw in coordinates whose point (origin_x, origin_y) lies at 0, 0 of the DC: with an
  // origin of 100, 50 a left of 110 becomes 10. Null means the entire area, which is already in DC
  // coordinates and so is not moved.
  if (!rect) return RECT{0, 0, width, height};
  return RECT{rect->left - origin_x, rect->top - origin_y, rect->right - origin_x, rect->bottom - origin_y};
}

POINT* gdi_object::offset_points(POINT* points, int count, std::vector<POINT>& spill) {
  // The result can be the caller's own array, point_buffer or `spill`. Use it before the next call
  // overwrites point_buffer or `spill` goes out of scope, and do not write to it.
  if ((origin_x == 0 && origin_y == 0) || !points || count <= 0) return points;
  // Lists that do not fit the object's own buffer are moved too, in memory
  // of their own, so that long lists land where short ones do.
  POINT* out = point_buffer;
  if (count > POINT_BUFFER) {
    spill.resize(static_cast<size_t>(count));
    out = spill.data();
  }
  for (int i = 0; i < count; ++i) out[i] = POINT{points[i].x - origin_x, points[i].y - origin_y};
  return out;
}

int gdi_object::bias_position(int* x, int* y) {
  if (x) *x -= origin_x;
  if (y) *y -= origin_y;
  return 0;
}

int gdi_object::bias_position(POINT* point) {
  if (point) point->x -= origin_x, point->y -= origin_y;
  return 0;
}

int gdi_object::bias_position(RECT* rect) {
  if (rect) OffsetRect(rect, -origin_x, -origin_y);
  return 0;
}

// ---- fills and shapes -----------------------------------------------------

int gdi_object::fill_ellipse(RECT* rect, COLORREF color) {
  RECT r = whole_or_offset(rect);
  // Without a colour the shape uses the pen and brush already selected; otherwise a one-pixel pen
  // in the fill colour keeps the outline from showing.
  if (no_color(color)) {
    Ellipse(hdc, r.left, r.top, r.right, r.bottom);
    return 0;
  }
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ old_pen = SelectObject(hdc, pen), old_brush = SelectObject(hdc, brush);
  Ellipse(hdc, r.left, r.top, r.right, r.bottom);
  SelectObject(hdc, old_pen);
  SelectObject(hdc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
  return 0;
}

int gdi_object::fill_rect(RECT* rect, COLORREF color) {
  RECT r = whole_or_offset(rect);
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
  if (web_page) web_fill_rect(&r, color);
  return 0;
}

int gdi_object::fill_rect(RECT* rect, HBRUSH brush) {
  RECT r = whole_or_offset(rect);
  FillRect(hdc, &r, brush);
  if (web_page) web_fill_rect(&r, brush);
  return 0;
}

// An int argument picks this form, while RGB yields a COLORREF and picks the colour form, so a
// plain number such as 0 is a slot. An empty slot draws nothing and returns 0.
int gdi_object::fill_rect(RECT* rect, int slot) {
  // Slots beyond the table are refused instead of reading past it.
  if (slot < 0 || slot >= SLOTS) return ERROR_PARAMETER | 4;
  if (!brushes[slot]) return 0;
  return fill_rect(rect, brushes[slot]);
}

// A style or width of -1 means solid or 1. The temporary pen and brush end with the DC's first
// objects selected, so a slot pen chosen before a coloured fill has to be selected again.
int gdi_object::fill_poly(POINT* points, int count, COLORREF color, int pen_style, int pen_width) {
  std::vector<POINT> spill;
  POINT* moved = offset_points(points, count, spill);
  if (no_color(color)) {
    Polygon(hdc, moved, count);
  } else {
    HPEN pen = set_pen(pen_style == -1 ? static_cast<int>(PS_SOLID) : pen_style, pen_width == -1 ? 1 : pen_width, color);
    HBRUSH brush = set_brush(color);
    Polygon(hdc, moved, count);
    restore_pen(pen);
    restore_brush(brush);
  }
  if (web_page) web_fill_poly(moved, count);
  return 0;
}

int gdi_object::fill_rect_grad(RECT* rect, COLORREF from, COLORREF to, int mode) {
  RECT r = whole_or_offset(rect);
  // GradientFill takes 16-bit channels, so each byte moves up by 8: 0xFF becomes 0xFF00. The two
  // vertices are opposite corners.
  TRIVERTEX v[2] = {
      {r.left, r.top, static_cast<uint16_t>(GetRValue(from) << 8), static_cast<uint16_t>(GetGValue(from) << 8),
       static_cast<uint16_t>(GetBValue(from) << 8), 0},
      {r.right, r.bottom, static_cast<uint16_t>(GetRValue(to) << 8), static_cast<uint16_t>(GetGValue(to) << 8),
       static_cast<uint16_t>(GetBValue(to) << 8), 0}};
  GRADIENT_RECT mesh{0, 1};
  GradientFill(hdc, v, 2, &mesh, 1, static_cast<ULONG>(mode));
  return 0;
}

int gdi_object::fill_rect_trans(RECT* rect, COLORREF color, BYTE alpha, HDC* cache) {
  RECT r = rect ? *rect : RECT{0, 0, width, height};
  if (!rect) {
    // The whole area is already in drawing coordinates: undo the offset
    // the other form applies.
    OffsetRect(&r, origin_x, origin_y);
  }
  return fill_rect_trans(r.left, r.top, r.right, r.bottom, color, alpha, cache);
}

// Stretches a 10 by 10 tile of one colour over the area, blended by `alpha`. With `cache`, the
// first call stores the tile's DC there and later calls reuse it, so the colour stays that of the
// first call while `alpha` still counts. The cached DC is the caller's to free.
int gdi_object::fill_rect_trans(int left, int top, int right, int bottom, COLORREF color, BYTE alpha, HDC* cache) {
  HDC memory = cache ? *cache : nullptr;
  HBITMAP bitmap = nullptr;
  if (!memory) {
    memory = CreateCompatibleDC(hdc);
    if (!memory) return gdi_windows_error();
    bitmap = CreateCompatibleBitmap(hdc, 10, 10);
    if (!bitmap) {
      int result = gdi_windows_error();
      DeleteDC(memory);
      return result;
    }
    SelectObject(memory, bitmap);
    RECT all{0, 0, 10, 10};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    if (cache) *cache = memory;
  }
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
  // Either vertical order works: with no origin, top 100 and bottom 40 give a start of 40 and a
  // height of 60.
  AlphaBlend(hdc, left - origin_x, std::min(top, bottom) - origin_y, right - left, std::abs(bottom - top), memory, 0, 0,
             10, 10, blend);
  if (!cache) {
    SelectObject(memory, theme::getstockbmp());
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  return 0;
}

int gdi_object::shape_ellipse(RECT* rect) {
  RECT r = whole_or_offset(rect);
  Ellipse(hdc, r.left, r.top, r.right, r.bottom);
  return 0;
}

int gdi_object::shape_rect(int left, int top, int right, int bottom) {
  Rectangle(hdc, left - origin_x, top - origin_y, right - origin_x, bottom - origin_y);
  return 0;
}

int gdi_object::shape_rect(RECT* rect) {
  // The origin is added because the call subtracts it again: with an origin of 100 and a width of
  // 300, 100 to 400 comes out as 0 to 300.
  if (!rect) return shape_rect(origin_x, origin_y, width + origin_x, height + origin_y);
  return shape_rect(rect->left, rect->top, rect->right, rect->bottom);
}

// Only the outline takes `color`; the inside is filled with the brush currently selected.
int gdi_object::shape_rect(int left, int top, int right, int bottom, int w, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, w, no_color(color) ? default_color : color);
  HGDIOBJ previous = SelectObject(hdc, pen);
  shape_rect(left, top, right, bottom);
  SelectObject(hdc, previous);
  DeleteObject(pen);
  return 0;
}

int gdi_object::shape_rect(int left, int top, int right, int bottom, HPEN pen) {
  HGDIOBJ previous = SelectObject(hdc, pen);
  shape_rect(left, top, right, bottom);
  if (previous) SelectObject(hdc, previous);
  return 0;
}

int gdi_object::shape_rect_round_corner(RECT* rect, int corner_width, int corner_height) {
  RECT r = whole_or_offset(rect);
  RoundRect(hdc, r.left, r.top, r.right, r.bottom, corner_width, corner_height);
  return 0;
}

int gdi_object::shape_rect_round_corner(int left, int top, int right, int bottom, int corner_width,
                                        int corner_height) {
  RoundRect(hdc, left - origin_x, top - origin_y, right - origin_x, bottom - origin_y, corner_width, corner_height);
  return 0;
}

int gdi_object::move_to(int x, int y) {
  MoveToEx(hdc, x - origin_x, y - origin_y, nullptr);
  if (web_page) web_write_command("moveTo(%d,%d);", x - origin_x, y - origin_y);
  return 0;
}

// Starts from the current position, left by move_to or the line before. Windows does not paint the
// end point itself.
int gdi_object::line_to(int x, int y) {
  LineTo(hdc, x - origin_x, y - origin_y);
  if (web_page) web_write_command("lineTo(%d,%d);", x - origin_x, y - origin_y);
  return 0;
}

int gdi_object::line_to(int x, int y, HPEN pen) {
  HGDIOBJ previous = SelectObject(hdc, pen);
  line_to(x, y);
  if (previous) SelectObject(hdc, previous);
  return 0;
}

int gdi_object::line(int x1, int y1, int x2, int y2) {
  move_to(x1, y1);
  return line_to(x2, y2);
}

int gdi_object::line(int x1, int y1, int x2, int y2, HPEN pen) {
  HGDIOBJ previous = SelectObject(hdc, pen);
  line(x1, y1, x2, y2);
  if (previous) SelectObject(hdc, previous);
  return 0;
}

int gdi_object::line(int x1, int y1, int x2, int y2, int w, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, w, no_color(color) ? default_color : color);
  line(x1, y1, x2, y2, pen);
  DeleteObject(pen);
  return 0;
}

// Starts at the current position and takes three points per curve, two controls and an end, so
// `count` should be a multiple of 3.
int gdi_object::poly_bezier_to(POINT* points, int count) {
  if (!points || count <= 0) return 0;
  std::vector<POINT> spill;
  PolyBezierTo(hdc, offset_points(points, count, spill), static_cast<DWORD>(count));
  return 0;
}

int gdi_object::poly_bezier_to(int x1, int y1, int x2, int y2, int x3, int y3) {
  POINT points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  return poly_bezier_to(points, 3);
}

int gdi_object::arc(RECT* rect, int x3, int y3, int x4, int y4) {
  RECT r = rect ? *rect : RECT{0, 0, width, height};
  Arc(hdc, r.left, r.top, r.right, r.bottom, x3, y3, x4, y4);
  return 0;
}

// Drawing between path_begin and path_end is collected instead of shown. After path_end, one call
// to fill, stroke, stroke and fill, or clip uses the path up, so path_widen has to come before
// that.
int gdi_object::path_begin() { BeginPath(hdc); return 0; }
int gdi_object::path_close_figure() { CloseFigure(hdc); return 0; }
int gdi_object::path_widen() { WidenPath(hdc); return 0; }
int gdi_object::path_set_fill_mode(int mode) { SetPolyFillMode(hdc, mode); return 0; }
int gdi_object::path_fill(int mode) {
  SetPolyFillMode(hdc, mode);
  FillPath(hdc);
  return 0;
}
int gdi_object::path_stroke() { StrokePath(hdc); return 0; }
int gdi_object::path_stroke_and_fill(int mode) {
  SetPolyFillMode(hdc, mode);
  StrokeAndFillPath(hdc);
  return 0;
}
int gdi_object::path_end() { EndPath(hdc); return 0; }
int gdi_object::path_abort() { AbortPath(hdc); return 0; }
int gdi_object::path_to_clip(int mode) { SelectClipPath(hdc, mode); return 0; }

// ---- controls -------------------------------------------------------------

int gdi_object::draw_focus_rectangle(RECT* rect) {
  RECT r = whole_or_offset(rect);
  // The focus rectangle is combined with the pixels by XOR, so drawing it twice removes it. Fixed
  // black and white keep the pattern the same each time, and the former colours and mode come back
  // afterwards.
  COLORREF text = SetTextColor(hdc, RGB(0, 0, 0));
  int mode = SetBkMode(hdc, OPAQUE);
  COLORREF background = SetBkColor(hdc, RGB(255, 255, 255));
  DrawFocusRect(hdc, &r);
  SetTextColor(hdc, text);
  SetBkMode(hdc, mode);
  SetBkColor(hdc, background);
  return 0;
}

int gdi_object::draw_windows_control(DWORD type, DWORD state, RECT* rect) {
  RECT r = whole_or_offset(rect);
  // Without a theme nothing is drawn and the result is still 0.
  if (theme_pointer) theme_pointer->drawthemecontrol(hdc, &r, type, state);
  return 0;
}

int gdi_object::draw_progress_control(int part, int state, RECT* rect) {
  RECT r = whole_or_offset(rect);
  if (theme_pointer) theme_pointer->drawprogresscontrol(hdc, &r, part, state);
  return 0;
}

// ---- other ----------------------------------------------------------------

int gdi_object::is_window_visible(HWND window) { return window ? IsWindowVisible(window) : 0; }
