// gdid2d_object's drawing: set-up on a device context for the back end,
// coordinates turned into device pixels, GDI objects translated for the back
// end, and every operation falling back to gdi_object when there is none.
#include "FrameWork/Graphics/draw/gdid2d_object.h"

#include <cstring>
#include <vector>

#include "FrameWork/Graphics/draw/d2d_back_end.h"
#include "FrameWork/Graphics/draw/gdid2d_detail.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Graphics/image/image_detail.h"

using namespace win;

namespace {

// Texts shorter than this are widened and spaced on the stack.
constexpr int STACK_TEXT = 250;
// Counts pairs of advances, not floats: the stack array in text_draw holds 2 * 32 = 64 floats, so
// 31 characters with spacing stay on the stack and 32 already go to a vector.
constexpr int STACK_ADVANCES = 32;

d2d_rect_s rect_of(float left, float top, float right, float bottom) { return d2d_rect_s{left, top, right, bottom}; }

// ANSI text widened byte by byte, each byte becoming the character of the
// same number; short texts stay on the stack.
struct widened_text {
  // The longest text kept here has 249 characters, with its terminating zero at index 249; a text
  // of 250 goes to the vector, which is sized with the same two spare units.
  char16_t on_stack[STACK_TEXT + 2];
  std::vector<char16_t> spilled;
  // While the text is short, units points into this object itself, so a copied widened_text would
  // still refer to the first one's buffer. Both text_draw callers keep it as a local that outlives
  // the call using units.
  char16_t* units = on_stack;
  widened_text(const char* text, int length) {
    if (length >= STACK_TEXT) {
      spilled.resize(static_cast<size_t>(length) + 2);
      units = spilled.data();
    }
    // Going through unsigned char stops bytes from 0x80 up being sign-extended where char is
    // signed: 0xE9 becomes 0x00E9, not 0xFFE9.
    for (int i = 0; i < length; ++i) units[i] = static_cast<unsigned char>(text[i]);
    units[length] = 0;
  }
};

// Counts up to the zero unit, so a text passed with length -1 must be terminated.
int text_length(const char16_t* text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

gdid2d_object::gdid2d_object()
    : d2d(nullptr),
      d2d_active(0),
      logical_extent{0, 0},
      saved_window_extent{0, 0},
      saved_viewport_extent{0, 0},
      saved_map_mode(0) {}

// The object came from the library and goes back through its free_object. After clean_up_d2d that
// entry is null and no call is made, because the code behind the pointer may no longer be loaded.
gdid2d_object::~gdid2d_object() {
  if (d2d && d2d_entry().free_object) d2d_entry().free_object(d2d);
  d2d = nullptr;
}

// Both halves matter. d2d is null until set_up_dc has created an object, and it stays set when
// clean_up_d2d later clears the entry points; testing create_object as well sends such an object
// back to GDI instead of into an unloaded library.
bool gdid2d_object::on_d2d() { return d2d != nullptr && d2d_entry().create_object != nullptr; }

int gdid2d_object::have_d2d() { return on_d2d() ? 1 : 0; }

// Turns a length in the logical units measured by set_up_dc into device pixels: with
// logical_extent.x 1600 and width 800, 200 becomes 200 / 1600 * 800 = 100. A zero extent cannot be
// divided by, so the length then comes back unchanged.
float gdid2d_object::scale_x(float length) const {
  return logical_extent.x ? length / static_cast<float>(logical_extent.x) * static_cast<float>(width) : length;
}
// Uses the vertical extent and the height, so a mapping with different factors per axis is
// followed on each axis separately.
float gdid2d_object::scale_y(float length) const {
  return logical_extent.y ? length / static_cast<float>(logical_extent.y) * static_cast<float>(height) : length;
}

// Only scales. The bias is not added here, so a caller that needs it runs bias_position first, as
// device_rect does. Either output may be null and is then skipped.
int gdid2d_object::lp_to_d2d(float x, float y, float* out_x, float* out_y) {
  if (out_x) *out_x = scale_x(x);
  if (out_y) *out_y = scale_y(y);
  return 0;
}
int gdid2d_object::lp_to_d2d(int x, int y, float* out_x, float* out_y) {
  return lp_to_d2d(static_cast<float>(x), static_cast<float>(y), out_x, out_y);
}
int gdid2d_object::lp_to_d2d(POINT* point, float* out_x, float* out_y) {
  if (!point) return ERROR_PARAMETER;
  return lp_to_d2d(point->x, point->y, out_x, out_y);
}

// ---- set-up ---------------------------------------------------------------

int gdid2d_object::using_d2d() { return d2d_active; }

// The map mode comes first because GDI ignores new extents while a fixed mode such as MM_TEXT is
// selected. The window extent goes before the viewport extent, the order MM_ISOTROPIC needs, since
// GDI fits the viewport to the window.
void gdid2d_object::restore_mapping() {
  SetMapMode(hdc, saved_map_mode);
  SetWindowExtEx(hdc, saved_window_extent.cx, saved_window_extent.cy, nullptr);
  SetViewportExtEx(hdc, saved_viewport_extent.cx, saved_viewport_extent.cy, nullptr);
}

// Gives d2d its object, so until this has run the operations below go to gdi_object. A later call
// keeps the existing object and hands it the new device context and size; a refusal frees it, and
// the next call creates a fresh one.
int gdid2d_object::set_up_dc(HDC dc, int w, int h) {
  const d2d_entry_points& entry = d2d_entry();
  // 1. GDI alone.
  if (!entry.create_object) return gdi_object::set_up_dc(dc, w, h);
  // 2. The back-end object, kept for the object's life.
  if (!d2d) d2d = entry.create_object(this, dc, w, h);
  if (d2d) {
    // 3. The device context's own size in its logical units, and its mapping.
    POINT extent{w, h};
    // Must run before MM_TEXT is selected, because in that mode a logical unit is one pixel and
    // the extent would simply be w by h. A context 800 pixels wide that maps 1600 units onto them
    // gives 1600 here, the divisor scale_x uses.
    DPtoLP(dc, &extent, 1);
    logical_extent = extent;
    // The mapping is kept in members because finish_paint needs it again, through restore_mapping,
    // long after this call has returned.
    GetWindowExtEx(dc, &saved_window_extent);
    GetViewportExtEx(dc, &saved_viewport_extent);
    saved_map_mode = GetMapMode(dc);
    // From here on scale_x and scale_y compute pixels; the old mapping would scale anything drawn
    // through the device context a second time.
    SetMapMode(dc, MM_TEXT);
    // 4 and 5. The back end takes the device context and the window.
    if (d2d->set_up_dc(dc, w, h) >= 0 && d2d->set_window(hwnd) >= 0) {
      d2d_active = 1;
      hdc = dc;
      width = w;
      height = h;
      return 0;
    }
    // 6. Refused: the device context as it was, and GDI.
    SetMapMode(dc, saved_map_mode);
    SetWindowExtEx(dc, saved_window_extent.cx, saved_window_extent.cy, nullptr);
    SetViewportExtEx(dc, saved_viewport_extent.cx, saved_viewport_extent.cy, nullptr);
    if (entry.free_object) entry.free_object(d2d);
    // A null pointer makes on_d2d false for the operations that follow and keeps the destructor
    // from freeing the object twice.
    d2d = nullptr;
  }
  return gdi_object::set_up_dc(dc, w, h);
}

int gdid2d_object::finish_paint() {
  if (!on_d2d()) return gdi_object::finish_paint();
  SetMapMode(hdc, MM_TEXT);
  int result = d2d->finish_paint();
  if (result < 0) return result;
  // Gives the device context back its own logical units for whoever uses it after painting.
  restore_mapping();
  return 0;
}

// The mode itself is not passed to the back end. Any value but 1 resets the transform, so one set
// in advanced mode does not carry over into later drawing.
int gdid2d_object::set_advanced_mode(int on) {
  if (!on_d2d()) return gdi_object::set_advanced_mode(on);
  if (on != 1) set_transform();
  return 0;
}

int gdid2d_object::set_transform() {
  if (!on_d2d()) return gdi_object::set_transform();
  return d2d->set_transform(nullptr);
}

// Overwrites eDx and eDy in the caller's structure, so they must be filled in again before it is
// passed a second time: at a scale of one half 200 becomes 100, and another call would make it 50.
// The four matrix factors are ratios and stay unscaled.
int gdid2d_object::set_transform(XFORM* transform) {
  if (!on_d2d()) return gdi_object::set_transform(transform);
  if (!transform) return d2d->set_transform(nullptr);
  // The caller's transform carries the offsets in pixels from now on.
  transform->eDx = scale_x(transform->eDx);
  transform->eDy = scale_y(transform->eDy);
  return d2d->set_transform(transform);
}

int gdid2d_object::set_rotated_baseline(int angle) {
  if (!on_d2d()) return gdi_object::set_rotated_baseline(angle);
  return d2d->set_rotated_baseline(angle);
}

// Works on a copy, because bias_position changes the rectangle it is given. Null goes on as null
// and is not replaced by the whole area, as device_rect would do.
int gdid2d_object::set_clip_rect(RECT* rect) {
  if (!on_d2d()) return gdi_object::set_clip_rect(rect);
  if (!rect) return d2d->set_clip_rect(nullptr);
  RECT r = *rect;
  bias_position(&r);
  d2d_rect_s device = rect_of(scale_x(r.left), scale_y(r.top), scale_x(r.right), scale_y(r.bottom));
  return d2d->set_clip_rect(&device);
}

// ---- GDI objects for the back end ------------------------------------------

int gdid2d_object::set_pen(HPEN pen) {
  if (!on_d2d()) return gdi_object::set_pen(pen);
  // A plain pen, else an extended one, else a grey hairline.
  int pen_width = 1, style = PS_SOLID;
  COLORREF color = 0x808080;
  LOGPEN plain{};
  EXTLOGPEN extended{};
  // The returned size tells the kinds of pen apart: only a plain pen fills exactly one LOGPEN.
  // Another pen is asked for again as EXTLOGPEN, and a null or unreadable one keeps the defaults
  // above.
  if (pen && GetObjectA(pen, sizeof plain, &plain) == static_cast<int>(sizeof plain)) {
    pen_width = plain.lopnWidth.x, style = static_cast<int>(plain.lopnStyle), color = plain.lopnColor;
  } else if (pen && GetObjectA(pen, sizeof extended, &extended) > 0) {
    pen_width = static_cast<int>(extended.elpWidth), style = static_cast<int>(extended.elpPenStyle);
    color = extended.elpColor;
  }
  // Width 0 is GDI's one-pixel line under any mapping and stays 0; other widths follow the
  // horizontal scale. The result is not looked at, so colour and style are still set when this
  // call fails.
  d2d->set_pen_width(pen_width == 0 ? 0.0f : scale_x(static_cast<float>(pen_width)));
  // The style packs the dash in 0xF, the end cap in 0xF00, the join in 0xF000 and the pen type in
  // 0xF0000. 0x12201 is geometric with dash 1, cap 0x200 and join 0x2000; a plain pen has no type
  // bits and is cosmetic.
  if ((style & 0xF0000) == 0) return d2d->set_cosmetic_pen(color, style & 0xF);
  return d2d->set_geometric_pen(color, style & 0xF, style & 0xF00, style & 0xF000);
}

int gdid2d_object::set_font(HFONT font) {
  if (!on_d2d()) return gdi_object::set_font(font);
  LOGFONTW logical{};
  // Only a completely filled LOGFONTW is accepted. Otherwise the structure is cleared again, so
  // nothing from a partial answer mixes with the default font, and the face name copied in stays
  // terminated.
  if (!font || GetObjectW(font, sizeof logical, &logical) != static_cast<int>(sizeof logical)) {
    logical = LOGFONTW{};
    logical.lfHeight = 12;
    const char* face = "MS Shell Dlg";
    for (int i = 0; face[i]; ++i) logical.lfFaceName[i] = static_cast<char16_t>(face[i]);
  }
  // Height 0 asks GDI for its default height but would give a text size of zero here, so a fixed
  // height in logical units takes its place.
  if (logical.lfHeight == 0) logical.lfHeight = 120;
  // One unit longer than LF_FACESIZE and zeroed, so the back end gets a terminated, empty name if
  // nothing is written to it.
  char16_t realised[LF_FACESIZE + 1] = {};
  get_realized_fontname(font, realised);
  float size = scale_x(static_cast<float>(logical.lfHeight));
  // GDI uses the sign of lfHeight to choose between character and cell height. The size is passed
  // as a magnitude, so -24 at a scale of one half gives 12, while logical still carries the sign.
  return d2d->set_font(&logical, size < 0 ? -size : size, realised);
}

// Answered by GDI even while the back end draws; set_font depends on that to pass the realised
// name beside the requested one.
int gdid2d_object::get_realized_fontname(HFONT font, char16_t* name) {
  return gdi_object::get_realized_fontname(font, name);
}

int gdid2d_object::get_realized_fontname(HFONT font, char* name) {
  return gdi_object::get_realized_fontname(font, name);
}

int gdid2d_object::set_brush(HBRUSH brush) {
  if (!on_d2d()) return gdi_object::set_brush(brush);
  LOGBRUSH logical{};
  if (!brush || GetObjectA(brush, sizeof logical, &logical) != static_cast<int>(sizeof logical))
    return d2d->set_brush(0x808080);
  if (logical.lbStyle == BS_SOLID) return d2d->set_brush(logical.lbColor);
  // Hatched, patterned and other styles match neither test: they return 0 without a call, and the
  // back end keeps the brush it had.
  if (logical.lbStyle == BS_HOLLOW) return d2d->set_brush(NO_COLOR);
  return 0;
}

// The back end's answer is dropped here and in the shape, line, path, text and picture calls
// below, so a caller cannot learn of its failure from a result of 0. set_pen, set_font and
// set_brush pass theirs on.
int gdid2d_object::set_pen_alpha(float alpha) {
  if (!on_d2d()) return gdi_object::set_pen_alpha(alpha);
  d2d->set_pen_alpha(alpha);
  return 0;
}

int gdid2d_object::set_brush_alpha(float alpha) {
  if (!on_d2d()) return gdi_object::set_brush_alpha(alpha);
  d2d->set_brush_alpha(alpha);
  return 0;
}

// ---- shapes and lines ------------------------------------------------------

namespace {

// The back end's rectangle of a caller's rectangle (null: the whole area).
template <typename Object>
d2d_rect_s device_rect(Object* object, const RECT* rect, float whole_width, float whole_height) {
  // The whole size is already in pixels, so it is neither biased nor scaled. Callers that give 0,
  // 0 for it have made sure that rect is not null.
  if (!rect) return d2d_rect_s{0, 0, whole_width, whole_height};
  RECT r = *rect;
  object->bias_position(&r);
  float left, top, right, bottom;
  object->lp_to_d2d(r.left, r.top, &left, &top);
  object->lp_to_d2d(r.right, r.bottom, &right, &bottom);
  return d2d_rect_s{left, top, right, bottom};
}

}  // namespace

int gdid2d_object::fill_ellipse(RECT* rect, COLORREF color) {
  if (!on_d2d()) return gdi_object::fill_ellipse(rect, color);
  d2d_rect_s r = device_rect(this, rect, static_cast<float>(width), static_cast<float>(height));
  d2d->fill_ellipse(&r, color);
  return 0;
}

int gdid2d_object::fill_rect(RECT* rect, COLORREF color) {
  if (!on_d2d()) return gdi_object::fill_rect(rect, color);
  d2d_rect_s r = device_rect(this, rect, static_cast<float>(width), static_cast<float>(height));
  d2d->fill_rect(&r, color);
  return 0;
}

int gdid2d_object::shape_ellipse(RECT* rect) {
  if (!on_d2d()) return gdi_object::shape_ellipse(rect);
  d2d_rect_s r = device_rect(this, rect, static_cast<float>(width), static_cast<float>(height));
  d2d->shape_ellipse(&r);
  return 0;
}

int gdid2d_object::shape_rect(int left, int top, int right, int bottom) {
  if (!on_d2d()) return gdi_object::shape_rect(left, top, right, bottom);
  RECT r{left, top, right, bottom};
  d2d_rect_s device = device_rect(this, &r, 0, 0);
  d2d->shape_rect(device.left, device.top, device.right, device.bottom);
  return 0;
}

int gdid2d_object::move_to(int x, int y) {
  if (!on_d2d()) return gdi_object::move_to(x, y);
  // The bias goes on before the scaling, so it counts in logical units. x and y are copies, and
  // the caller's values stay as they were.
  bias_position(&x, &y);
  d2d->move_to(scale_x(static_cast<float>(x)), scale_y(static_cast<float>(y)));
  return 0;
}

int gdid2d_object::line_to(int x, int y) {
  if (!on_d2d()) return gdi_object::line_to(x, y);
  bias_position(&x, &y);
  d2d->line_to(scale_x(static_cast<float>(x)), scale_y(static_cast<float>(y)));
  return 0;
}

int gdid2d_object::poly_bezier_to(POINT* points, int count) {
  if (!on_d2d()) return gdi_object::poly_bezier_to(points, count);
  if (!points || count <= 0) return ERROR_PARAMETER;
  // Each point takes two floats, x at 2 * i and y at 2 * i + 1, while the count handed on is in
  // points: three points make six floats and a count of 3.
  std::vector<float> pairs(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    POINT p = points[i];
    bias_position(&p);
    pairs[2 * i] = scale_x(static_cast<float>(p.x));
    pairs[2 * i + 1] = scale_y(static_cast<float>(p.y));
  }
  d2d->poly_bezier_to(pairs.data(), count);
  return 0;
}

// ---- paths and text attributes (passed on unchanged) -----------------------

#define GDID2D_PASS(call, base_call, back_call) \
  int gdid2d_object::call {                     \
    if (!on_d2d()) return gdi_object::base_call; \
    d2d->back_call;                             \
    return 0;                                   \
  }

// The first argument is the signature with its parameter, the other two are calls that use the
// parameter by name, so the name must be the same in all three.
GDID2D_PASS(path_begin(), path_begin(), path_begin())
GDID2D_PASS(path_close_figure(), path_close_figure(), path_close_figure())
GDID2D_PASS(path_widen(), path_widen(), path_widen())
GDID2D_PASS(path_set_fill_mode(int mode), path_set_fill_mode(mode), path_set_fill_mode(mode))
GDID2D_PASS(path_fill(int mode), path_fill(mode), path_fill(mode))
GDID2D_PASS(path_stroke(), path_stroke(), path_stroke())
GDID2D_PASS(path_stroke_and_fill(int mode), path_stroke_and_fill(mode), path_stroke_and_fill(mode))
GDID2D_PASS(path_end(), path_end(), path_end())
GDID2D_PASS(path_abort(), path_abort(), path_abort())
GDID2D_PASS(path_to_clip(int mode), path_to_clip(mode), path_to_clip(mode))
GDID2D_PASS(text_set_background(COLORREF color), text_set_background(color), text_set_background(color))
GDID2D_PASS(text_set_color(COLORREF color), text_set_color(color), text_set_color(color))
GDID2D_PASS(text_set_align(int align), text_set_align(align), text_set_align(align))

#undef GDID2D_PASS

// ---- text ------------------------------------------------------------------

int gdid2d_object::text_draw(int x, int y, char16_t* text, int length, RECT* clip, int options, int* spacing) {
  if (!on_d2d()) return gdi_object::text_draw(x, y, text, length, clip, options, spacing);
  if (!text) return ERROR_PARAMETER;
  if (length == -1) length = text_length(text);
  // Checked before any buffer is sized: a negative length turned into size_t would ask for an
  // enormous vector.
  if (length < 0) return ERROR_PARAMETER;
  bias_position(&x, &y);
  d2d_rect_s device{};
  if (clip) {
    device = device_rect(this, clip, 0, 0);
    // -1 leaves the choice to this method: 4 with a rectangle, 0 without. Any other value is kept,
    // even 0 together with a rectangle.
    if (options == -1) options = 4;  // clipped
  } else if (options == -1) {
    options = 0;
  }
  float on_stack[2 * STACK_ADVANCES];
  std::vector<float> spilled;
  float* advances = nullptr;
  if (spacing) {
    advances = on_stack;
    if (length >= STACK_ADVANCES) {
      spilled.resize(static_cast<size_t>(length) * 2);
      advances = spilled.data();
    }
    // spacing holds two values per character, horizontal then vertical, so the caller must supply
    // 2 * length of them. At a scale of one half 10, 0, 12, 4 becomes 5, 0, 6, 2.
    for (int i = 0; i < length; ++i) {
      advances[2 * i] = scale_x(static_cast<float>(spacing[2 * i]));
      advances[2 * i + 1] = scale_y(static_cast<float>(spacing[2 * i + 1]));
    }
  }
  d2d->text_draw(scale_x(static_cast<float>(x)), scale_y(static_cast<float>(y)), text, length,
                 clip ? &device : nullptr, options, advances);
  return 0;
}

int gdid2d_object::text_draw(int x, int y, char* text, int length, RECT* clip, int options, int* spacing) {
  if (!on_d2d()) return gdi_object::text_draw(x, y, text, length, clip, options, spacing);
  if (!text) return ERROR_PARAMETER;
  if (length == -1) length = static_cast<int>(std::strlen(text));
  if (length < 0) return ERROR_PARAMETER;
  widened_text wide(text, length);
  // Position, clip and spacing go on untouched, because the wide overload biases and scales them;
  // doing it here too would shift the text twice.
  return text_draw(x, y, wide.units, length, clip, options, spacing);
}

int gdid2d_object::text_draw(int x, int y, char16_t* text, int length) {
  if (!on_d2d()) return gdi_object::text_draw(x, y, text, length);
  if (!text) return ERROR_PARAMETER;
  if (length == -1) length = text_length(text);
  if (length < 0) return ERROR_PARAMETER;
  bias_position(&x, &y);
  // Here -1 reaches the back end as it is, unlike in the longer form, which replaces it by 0 or 4.
  d2d->text_draw(scale_x(static_cast<float>(x)), scale_y(static_cast<float>(y)), text, length, nullptr, -1, nullptr);
  return 0;
}

int gdid2d_object::text_draw(int x, int y, char* text, int length) {
  if (!on_d2d()) return gdi_object::text_draw(x, y, text, length);
  if (!text) return ERROR_PARAMETER;
  if (length == -1) length = static_cast<int>(std::strlen(text));
  if (length < 0) return ERROR_PARAMETER;
  widened_text wide(text, length);
  return text_draw(x, y, wide.units, length);
}

// ---- pictures --------------------------------------------------------------

int gdid2d_object::draw_dibits(BYTE* dib, int x, int y, int w, int h, int src_x, int src_y, int src_width,
                               int src_height) {
  if (!on_d2d()) return gdi_object::draw_dibits(dib, x, y, w, h, src_x, src_y, src_width, src_height);
  if (!dib) return ERROR_PARAMETER;
  // A BMP file header keeps the file size at offset 2, so dib must begin with that header and not
  // with the bitmap info.
  const int size = static_cast<int>(image_detail::get32(dib + 2));
  bias_position(&x, &y);
  // Positions and sizes are cut toward zero: 25 at a scale of one half is 12.5 and becomes 12. The
  // source rectangle is passed unscaled.
  d2d->draw_dibits(dib, size, static_cast<int>(scale_x(static_cast<float>(x))),
                   static_cast<int>(scale_y(static_cast<float>(y))), static_cast<int>(scale_x(static_cast<float>(w))),
                   static_cast<int>(scale_y(static_cast<float>(h))), src_x, src_y, src_width, src_height);
  return 0;
}

// A mask or stencil goes to the back end as PNG bytes: loaded into a
// temporary image, written under a new temporary name with a transparent
// colour, read back and deleted.
int gdid2d_object::draw_through_png(BYTE* source, bool from_bmp, bool white_key, int x, int y, int w, int h,
                                    bool masked, BYTE* dib, COLORREF color) {
  image picture;
  const int file_size = static_cast<int>(image_detail::get32(source + 2));
  // 14 bytes is the BMP file header alone; without this test load_dib could be given a zero or
  // negative size.
  if (file_size <= 14) return ERROR_PARAMETER;
  int result = from_bmp ? picture.load_bmp(source, file_size) : picture.load_dib(source + 14, file_size - 14);
  if (result < 0) return result;
  char name[4096];
  result = file::get_temp_filename(name, "png", "gdid2d_object");
  if (result < 0) return result;
  result = picture.export_png(name, 0x10006, white_key ? 0xFFFFFF : 0);
  std::vector<uint8_t> png;
  if (result >= 0) result = image_detail::read_whole_file(name, &png);
  // Runs whether or not export and reading worked, so a failure leaves no temporary file behind;
  // that is why result is tested only afterwards.
  file::delete_file(name);
  if (result < 0) return result;
  bias_position(&x, &y);
  const int dx = static_cast<int>(scale_x(static_cast<float>(x))), dy = static_cast<int>(scale_y(static_cast<float>(y)));
  const int dw = static_cast<int>(scale_x(static_cast<float>(w))), dh = static_cast<int>(scale_y(static_cast<float>(h)));
  // dib is read only on the masked path, so the stencil caller may pass null for it; color is used
  // only on the other path.
  if (masked)
    d2d->draw_dibits_masked(dib, static_cast<int>(image_detail::get32(dib + 2)), dx, dy, dw, dh, png.data(),
                            static_cast<int>(png.size()));
  else
    d2d->draw_stencil_mask(png.data(), static_cast<int>(png.size()), dx, dy, dw, dh, color);
  return 0;
}

int gdid2d_object::draw_dibits_masked(BYTE* dib, int x, int y, int w, int h, BYTE* mask, bool mask_flag) {
  if (!on_d2d()) return gdi_object::draw_dibits_masked(dib, x, y, w, h, mask, mask_flag);
  if (!dib || !mask) return ERROR_PARAMETER;
  // The mask is loaded as a whole BMP, and a true mask_flag makes white its transparent colour, a
  // false one black. The final 0 only fills the colour parameter.
  return draw_through_png(mask, true, mask_flag, x, y, w, h, true, dib, 0);
}

int gdid2d_object::draw_stencil_mask(BYTE* mask, int x, int y, int w, int h, COLORREF color, bool flag) {
  if (!on_d2d()) return gdi_object::draw_stencil_mask(mask, x, y, w, h, color, flag);
  if (!mask) return ERROR_PARAMETER;
  // The stencil's transparent colour is the other way round from the mask's.
  return draw_through_png(mask, false, !flag, x, y, w, h, false, nullptr, color);
}
