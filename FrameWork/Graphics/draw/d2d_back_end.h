// The contract between the drawing object and the optional back-end library
// "qvxd2d" in the program folder: the seven entry points bound by name and
// the back-end object, whose operations are called by their position in the
// table below. Everything is in device pixels; colours are GDI values.
#pragma once
#include <cstdint>

#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

class gdid2d_object;

// A rectangle of the back end: left, top, right, bottom.
struct d2d_rect_s {
  float left, top, right, bottom;
};

// The back-end object. The order of the operations is the contract: a back
// end is called by position, so nothing may be inserted or moved. Positions
// 1, 4, 7 and 37 are never called. Results are negative on failure.
class d2d_back_end {
 public:
  virtual int set_up_dc(win::HDC dc, int width, int height) = 0;                             // 0
  virtual int unused_1() = 0;                                                                // 1
  virtual int set_window(HWND window) = 0;                                                   // 2
  virtual int finish_paint() = 0;                                                            // 3
  virtual int unused_4() = 0;                                                                // 4
  virtual int set_transform(const win::XFORM* transform) = 0;                                // 5
  virtual int set_clip_rect(const d2d_rect_s* rect) = 0;                                     // 6
  virtual int unused_7() = 0;                                                                // 7
  virtual int set_pen_width(float width) = 0;                                                // 8
  virtual int set_cosmetic_pen(COLORREF color, int dash) = 0;                                // 9
  virtual int set_geometric_pen(COLORREF color, int dash, int end_cap, int join) = 0;        // 10
  virtual int set_pen_alpha(float alpha) = 0;                                                // 11
  virtual int set_font(const win::LOGFONTW* font, float size, const char16_t* face) = 0;     // 12
  virtual int set_brush(COLORREF color) = 0;                                                 // 13
  virtual int set_brush_alpha(float alpha) = 0;                                              // 14
  virtual int fill_ellipse(const d2d_rect_s* rect, COLORREF color) = 0;                      // 15
  virtual int fill_rect(const d2d_rect_s* rect, COLORREF color) = 0;                         // 16
  virtual int shape_ellipse(const d2d_rect_s* rect) = 0;                                     // 17
  virtual int shape_rect(float left, float top, float right, float bottom) = 0;              // 18
  virtual int move_to(float x, float y) = 0;                                                 // 19
  virtual int line_to(float x, float y) = 0;                                                 // 20
  virtual int poly_bezier_to(const float* points, int count) = 0;                            // 21
  virtual int path_begin() = 0;                                                              // 22
  virtual int path_close_figure() = 0;                                                       // 23
  virtual int path_widen() = 0;                                                              // 24
  virtual int path_set_fill_mode(int mode) = 0;                                              // 25
  virtual int path_fill(int mode) = 0;                                                       // 26
  virtual int path_stroke() = 0;                                                             // 27
  virtual int path_stroke_and_fill(int mode) = 0;                                            // 28
  virtual int path_end() = 0;                                                                // 29
  virtual int path_abort() = 0;                                                              // 30
  virtual int path_to_clip(int mode) = 0;                                                    // 31
  virtual int text_set_background(COLORREF color) = 0;                                       // 32
  virtual int text_set_color(COLORREF color) = 0;                                            // 33
  virtual int text_set_align(int align) = 0;                                                 // 34
  virtual int set_rotated_baseline(int angle) = 0;                                           // 35
  virtual int text_draw(float x, float y, const char16_t* text, int length, const d2d_rect_s* rect, int options,
                        const float* advances) = 0;                                          // 36
  virtual int unused_37() = 0;                                                               // 37
  virtual int draw_dibits(const BYTE* bmp, int bmp_size, int x, int y, int width, int height, int src_x, int src_y,
                          int src_width, int src_height) = 0;                                // 38
  virtual int draw_dibits_masked(const BYTE* bmp, int bmp_size, int x, int y, int width, int height,
                                 const BYTE* mask_png, int mask_size) = 0;                   // 39
  virtual int draw_stencil_mask(const BYTE* stencil_png, int stencil_size, int x, int y, int width, int height,
                                COLORREF color) = 0;                                         // 40

 protected:
  ~d2d_back_end() = default;  // freed through free_d2d_object
};

// The entry points of "qvxd2d", in the order they are bound.
extern "C" {
typedef d2d_back_end* (*create_d2d_object_fn)(gdid2d_object* owner, win::HDC dc, int width, int height);
typedef void (*free_d2d_object_fn)(d2d_back_end* object);
typedef void (*cleanup_direct2d_fn)();
typedef int (*initialize_direct2d_fn)();
typedef void (*add_local_font_fn)(const void* data, int size, HWND owner);
typedef void (*realize_local_font_fn)(HWND owner);
typedef void (*free_local_font_fn)(HWND owner);
}
