// gdid2d_object: the support layer's drawing object with a second way to
// draw. When the optional back end "qvxd2d" is loaded, each operation is
// turned into device pixels and handed to the back end's object; otherwise,
// and whenever the back end refuses a device context, it draws with GDI
// exactly as gdi_object does. Also the process's font resources: fonts
// added from memory for one owner window.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/gdi_object.h"

class d2d_back_end;
struct mem_acd_s;

class gdid2d_object : public gdi_object {
 public:
  static constexpr int FONT_RESOURCES = 128;

  gdid2d_object();
  ~gdid2d_object() override;

  // The back end of the process (library start-up and shutdown).
  static int set_up_d2d();
  static int clean_up_d2d();
  // True while the back end is loaded.
  static bool d2d_loaded();

  // Fonts from memory: the entry number + 1 (1 to 128), ERROR_MEMORY when
  // the table is full, ERROR_PARAMETER for a null owner or block.
  static int font_add_resource(const mem_acd_s* font, HWND owner);
  static int font_remove_resources(HWND owner);
  static int font_realize_resources();

  int have_d2d();
  int lp_to_d2d(float x, float y, float* out_x, float* out_y);
  int lp_to_d2d(int x, int y, float* out_x, float* out_y);
  int lp_to_d2d(win::POINT* point, float* out_x, float* out_y);

  // Overrides of gdi_object, in its slot order.
  using gdi_object::fill_rect;
  using gdi_object::line_to;
  using gdi_object::poly_bezier_to;
  using gdi_object::set_brush;
  using gdi_object::set_pen;
  using gdi_object::set_transform;
  using gdi_object::shape_rect;
  using gdi_object::set_up_dc;
  int using_d2d() override;
  int set_up_dc(win::HDC dc, int width, int height) override;
  int finish_paint() override;
  int set_advanced_mode(int on) override;
  int set_transform() override;
  int set_transform(win::XFORM* transform) override;
  int set_rotated_baseline(int angle) override;
  int set_clip_rect(win::RECT* rect) override;
  int set_pen(win::HPEN pen) override;
  int set_font(win::HFONT font) override;
  int get_realized_fontname(win::HFONT font, char16_t* name) override;
  int get_realized_fontname(win::HFONT font, char* name) override;
  int set_brush(win::HBRUSH brush) override;
  int set_pen_alpha(float alpha) override;
  int set_brush_alpha(float alpha) override;
  int fill_ellipse(win::RECT* rect, COLORREF color) override;
  int fill_rect(win::RECT* rect, COLORREF color) override;
  int shape_ellipse(win::RECT* rect) override;
  int shape_rect(int left, int top, int right, int bottom) override;
  int move_to(int x, int y) override;
  int line_to(int x, int y) override;
  int poly_bezier_to(win::POINT* points, int count) override;
  int path_begin() override;
  int path_close_figure() override;
  int path_widen() override;
  int path_set_fill_mode(int mode) override;
  int path_fill(int mode) override;
  int path_stroke() override;
  int path_stroke_and_fill(int mode) override;
  int path_end() override;
  int path_abort() override;
  int path_to_clip(int mode) override;
  int text_set_background(COLORREF color) override;
  int text_set_color(COLORREF color) override;
  int text_set_align(int align) override;
  int text_draw(int x, int y, char16_t* text, int length, win::RECT* clip, int options, int* spacing) override;
  int text_draw(int x, int y, char* text, int length, win::RECT* clip, int options, int* spacing) override;
  int text_draw(int x, int y, char16_t* text, int length) override;
  int text_draw(int x, int y, char* text, int length) override;
  int draw_dibits(BYTE* dib, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                  int src_height) override;
  int draw_dibits_masked(BYTE* dib, int x, int y, int width, int height, BYTE* mask, bool mask_flag) override;
  int draw_stencil_mask(BYTE* mask, int x, int y, int width, int height, COLORREF color, bool flag) override;

  // Members added to gdi_object's, in this order.
  d2d_back_end* d2d;
  int32_t d2d_active;
  win::POINT logical_extent;
  win::SIZE saved_window_extent;
  win::SIZE saved_viewport_extent;
  int32_t saved_map_mode;

 private:
  static int unlink_d2d();
  bool on_d2d();
  float scale_x(float length) const;
  float scale_y(float length) const;
  void restore_mapping();
  int draw_through_png(BYTE* source, bool from_bmp, bool white_key, int x, int y, int width, int height,
                       bool masked, BYTE* dib, COLORREF color);
};
