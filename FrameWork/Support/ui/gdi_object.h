// The drawing object of every window and renderer of the family: one device
// context for one drawing job, with an origin offset subtracted from client
// coordinates, owned pens and brushes in numbered slots, temporary objects
// that are always cleaned up, text in three forms with word wrapping, DIBs
// with masks and stencils, double buffering through one process-wide paint
// buffer, and an optional web page recording the drawing as canvas calls.
// The image library derives from it: the order of the virtual operations
// and of the members is shared with that library.
#pragma once
#include <cstdint>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

class xStringPool;
class theme;

class gdi_object {
 public:
  static constexpr COLORREF NO_COLOR = 0xFF000000u;
  static constexpr int SLOTS = 32;
  static constexpr int UNMANAGED_SLOTS = 48;
  static constexpr int POINT_BUFFER = 32;
  // flags bits.
  static constexpr uint32_t FROM_GET_DC = 0x1, TO_PAINT_BUFFER = 0x8, BEGUN_PAINT = 0x10, PAINT_REJECTED = 0x20,
                            ADVANCED_MODE = 0x10000, WORLD_TRANSFORM = 0x20000;

  gdi_object();
  virtual ~gdi_object();
  gdi_object(const gdi_object&) = delete;
  gdi_object& operator=(const gdi_object&) = delete;

  // Virtual operations, in the order the image library relies on.
  virtual int using_d2d();
  virtual int set_up_dc(HWND window, win::HDC dc);
  virtual int set_up_dc(win::HDC dc, int width, int height);
  virtual int set_up_for_paint(HWND window);
  virtual int finish_paint();
  virtual int set_advanced_mode(int on);
  virtual int set_transform();
  virtual int set_transform(win::XFORM* transform);
  virtual int set_rotated_baseline(int angle);
  virtual int set_clip_rect(win::RECT* rect);
  virtual int set_pen(win::HPEN pen);
  virtual int set_font(win::HFONT font);
  virtual int get_realized_fontname(win::HFONT font, char16_t* name);
  virtual int get_realized_fontname(win::HFONT font, char* name);
  virtual int set_brush(win::HBRUSH brush);
  virtual int set_pen_alpha(float alpha);
  virtual int set_brush_alpha(float alpha);
  virtual int fill_ellipse(win::RECT* rect, COLORREF color);
  virtual int fill_rect(win::RECT* rect, COLORREF color);
  virtual int shape_ellipse(win::RECT* rect);
  virtual int shape_rect(int left, int top, int right, int bottom);
  virtual int move_to(int x, int y);
  virtual int line_to(int x, int y);
  virtual int poly_bezier_to(win::POINT* points, int count);
  virtual int path_begin();
  virtual int path_close_figure();
  virtual int path_widen();
  virtual int path_set_fill_mode(int mode);
  virtual int path_fill(int mode);
  virtual int path_stroke();
  virtual int path_stroke_and_fill(int mode);
  virtual int path_end();
  virtual int path_abort();
  virtual int path_to_clip(int mode);
  virtual int text_set_background(COLORREF color);
  virtual int text_set_color(COLORREF color);
  virtual int text_set_align(int align);
  virtual int text_draw(int x, int y, char16_t* text, int length, win::RECT* clip, int options, int* spacing);
  virtual int text_draw(int x, int y, char* text, int length, win::RECT* clip, int options, int* spacing);
  virtual int text_draw(int x, int y, char16_t* text, int length);
  virtual int text_draw(int x, int y, char* text, int length);
  virtual int text_draw_utf(int x, int y, char* text, int length, win::RECT* clip, int options, int* spacing);
  virtual int text_draw_utf(int x, int y, char* text, int length);
  virtual int draw_dibits(BYTE* dib, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                          int src_height);
  virtual int draw_dibits_masked(BYTE* dib, int x, int y, int width, int height, BYTE* mask, bool mask_flag);
  virtual int draw_stencil_mask(BYTE* mask, int x, int y, int width, int height, COLORREF color, bool flag);

  // Set-up and buffering.
  int set_up_for_web();
  int set_up_paint_buffer(win::HDC dc);
  int create_paint_buffer(win::HDC* dc, win::HBITMAP* bitmap);
  int reject_paint();
  int set_up_paint_bounding_region(win::RECT* rect);
  int set_comment(char* text);
  int set_comment(BYTE* data, int size);
  static int set_up_default_paint_buffer(int height, int width);
  static int release_default_paint_buffer();
  // The shared buffer's DC and size, for inspection (null while none).
  static win::HDC default_paint_buffer_dc(int* height, int* width);

  // Units and modes.
  int get_dpi(int* x, int* y);
  int set_map_mode(int mode);
  int get_map_mode();
  int device_to_logical_units(win::POINT* points, int count);
  int logical_to_device_units(win::POINT* points, int count);
  int device_x_pos_to_logical(int x);
  int device_y_pos_to_logical(int y);
  int logical_x_pos_to_device(int x);
  int logical_y_pos_to_device(int y);
  float set_scale_factor(int percent);
  float get_map_scale_factor();
  int set_transform(double m11, double m12, double m21, double m22, double dx, double dy);
  int set_transform(float m11, float m12, float m21, float m22, float dx, float dy);
  int set_viewport_origin(int x, int y, win::POINT* previous);
  int get_background_mode();
  int set_background_mode(int mode);
  int set_stretch_mode(int mode);

  // Pens and brushes.
  win::HPEN set_pen(int style, int width, COLORREF color);
  int set_pen(COLORREF color, int style, int width, int slot);
  int set_pen(int slot);
  int set_theme_pen(int index);
  int restore_pen(win::HPEN pen);
  // The pattern-brush form of set_brush: bitmap and brush handles share one
  // type in the window layer, so this overload carries its own name.
  win::HBRUSH set_brush_bitmap(win::HBITMAP bitmap);
  win::HBRUSH set_brush(COLORREF color);
  int set_brush(COLORREF color, int slot);
  int set_theme_brush(int index);
  int restore_brush(win::HBRUSH brush);

  // Fonts.
  win::HFONT swap_font(win::HFONT font);
  int restore_font();

  // Fills.
  int fill_poly(win::POINT* points, int count, COLORREF color, int pen_style, int pen_width);
  int fill_rect(win::RECT* rect, win::HBRUSH brush);
  int fill_rect(win::RECT* rect, int slot);
  int fill_rect_grad(win::RECT* rect, COLORREF from, COLORREF to, int mode);
  int fill_rect_trans(win::RECT* rect, COLORREF color, BYTE alpha, win::HDC* cache);
  int fill_rect_trans(int left, int top, int right, int bottom, COLORREF color, BYTE alpha, win::HDC* cache);

  // Shapes, lines and curves.
  int shape_rect(win::RECT* rect);
  int shape_rect(int left, int top, int right, int bottom, int width, COLORREF color);
  int shape_rect(int left, int top, int right, int bottom, win::HPEN pen);
  int shape_rect_round_corner(win::RECT* rect, int corner_width, int corner_height);
  int shape_rect_round_corner(int left, int top, int right, int bottom, int corner_width, int corner_height);
  int line_to(int x, int y, win::HPEN pen);
  int line(int x1, int y1, int x2, int y2, int width, COLORREF color);
  int line(int x1, int y1, int x2, int y2, win::HPEN pen);
  int line(int x1, int y1, int x2, int y2);
  int poly_bezier_to(int x1, int y1, int x2, int y2, int x3, int y3);
  int arc(win::RECT* rect, int x3, int y3, int x4, int y4);

  // Controls.
  int draw_focus_rectangle(win::RECT* rect);
  int draw_windows_control(DWORD type, DWORD state, win::RECT* rect);
  int draw_progress_control(int part, int state, win::RECT* rect);

  // Text.
  int text_refresh_metrics();
  int text_measure_height();
  int text_measure_width(const char* text, int length);
  int text_measure_width(const char16_t* text, int length);
  int text_measure_and_wrap(char* text, int width, int* lines);
  int text_get_align();
  int text_draw_multi_line(int x, int y, int line_height, char* text, int skip, int count);
  int text_draw_multi_line(int x, int y, int line_height, char16_t* text, int skip, int count);
  int text_draw_multi_line_utf(int x, int y, int line_height, char* text, int skip, int count);
  int text_print(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));

  // Regions and bitmaps.
  int copy_region(int sx, int sy, int width, int height, int dx, int dy, DWORD rop);
  int copy_region(win::HDC source, int sx, int sy, int width, int height, int dx, int dy, DWORD rop);
  int copy_region(win::HDC source, int sx, int sy, int width, int height, win::HDC target, int dx, int dy, DWORD rop);
  int modify_region(int x, int y, int width, int height, DWORD rop);
  int draw_transparent_bitmap(win::HBITMAP bitmap, int x, int y, COLORREF color);
  int draw_bitmap(win::HBITMAP bitmap, int x, int y);
  static int get_bitmap_size(win::HBITMAP bitmap, int* height, int* width);
  static win::HBITMAP create_grayed_bitmap(win::HBITMAP bitmap, COLORREF keep);
  int bias_position(int* x, int* y);
  int bias_position(win::POINT* point);
  int bias_position(win::RECT* rect);

  // Handle bookkeeping.
  int add_unmanaged_handle(void* handle);
  int remove_unmanaged_handle(void* handle);

  // Web output.
  int web_fill_rect(win::RECT* rect, win::HBRUSH brush);
  int web_fill_rect(win::RECT* rect, COLORREF color);
  int web_fill_poly(win::POINT* points, int count);
  int web_set_font(win::HFONT font);
  int web_set_brush(win::HBRUSH brush);
  int web_set_pen(win::HPEN pen);
  int web_write_command(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Where destroyed objects write their web page (a developer setting; by
  // default "gdi_web.html" in the private temporary folder).
  static void set_web_output_file(const char* path);

  static int is_window_visible(HWND window);

  // Members in a fixed order: the derived class adds its own after them.
  win::HDC hdc;
  win::HDC target_hdc;
  HWND hwnd;
  uint32_t flags;
  win::PAINTSTRUCT paint;
  int32_t height, width;
  int32_t bounding_region[4];  // x, y, width, height
  xStringPool* web_page;
  int32_t origin_y, origin_x;
  win::HPEN pens[SLOTS];
  win::HBRUSH brushes[SLOTS];
  win::HGDIOBJ objects[SLOTS];
  win::HGDIOBJ unmanaged[UNMANAGED_SLOTS];
  win::HGDIOBJ saved_pen, saved_brush, saved_font;
  int32_t saved_background_mode;
  int32_t saved_map_mode;
  COLORREF default_color;
  COLORREF default_text_color;
  float scale_percent;
  float units_per_pixel;
  uint32_t y_up;
  win::TEXTMETRICA metrics;
  theme* theme_pointer;
  win::POINT point_buffer[POINT_BUFFER];
  COLORREF web_color;

 private:
  win::HGDIOBJ select(win::HGDIOBJ object, win::HGDIOBJ* saved);
  win::POINT* offset_points(win::POINT* points, int count, std::vector<win::POINT>& spill);
  win::RECT whole_or_offset(const win::RECT* rect) const;
  void web_text(int x, int y, const char* text, int length);
  void write_web_page();
  int device_size(int width, int height, win::SIZE* out);
  void copy_mapping(win::HDC to);
};
