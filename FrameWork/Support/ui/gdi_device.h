// A long-lived measuring context (a window's DC with one selected font) that
// measures text and counts and wraps lines, and the static bitmap helpers of
// `drawing`: DIBs, bitmaps drawn with one transparent colour, brightness.
#pragma once
#include <cstdint>

#include "Platform/win/gdi.h"

struct gdi_wrap_s {
  int32_t total_height;
  int32_t max_width;
  int32_t line_count;
};

class gdi_device {
 public:
  static constexpr uint32_t TEXT_MAY_BE_UTF8 = 0x1;

  gdi_device() = default;
  ~gdi_device();
  gdi_device(const gdi_device&) = delete;
  gdi_device& operator=(const gdi_device&) = delete;

  win::HDC get_context(HWND window);
  void release();
  int select_font(win::HFONT font);
  int text_refresh_metrics();
  int measure_text_height();
  int measure_text_width(const char* text, int length);
  int measure_text_width(const char16_t* text, int length);
  int measure_text_width_utf(const char* text, int length);
  // Counts lines (every CR and every LF ends one) and the widest line.
  int measure_text_lines(const char* text, gdi_wrap_s* wrap);
  // Wraps in place at spaces (chosen spaces become line feeds).
  int measure_text_and_wrap(char* text, int width, gdi_wrap_s* wrap);

  uint32_t device_flags = 0;
  win::HDC hdc = nullptr;
  HWND hwnd = nullptr;
  win::HGDIOBJ saved_font = nullptr;
  win::HFONT font = nullptr;
  win::TEXTMETRICA metrics{};

 private:
  bool window_known_ = false;
  int measure_line(const char* text, int length, bool utf8);
};

namespace drawing {

int create_dib_sys(win::HDC hdc, int width, int height, win::HBITMAP* bitmap);
// A 24-bit DIB section; a positive height gives bottom-up rows. Its pixel
// memory through `bits` (rows padded to four bytes, blue, green, red).
int create_dib_user(win::HDC hdc, int width, int height, win::HBITMAP* bitmap, void** bits);
// Sizes are height first, for destination and source alike.
int draw_transparent_bmp(win::HDC hdc, win::HBITMAP bitmap, int x, int y, int height, int width, COLORREF transparent);
int draw_transparent_bmp(win::HDC hdc, win::HBITMAP bitmap, int x, int y, int height, int width, int src_x, int src_y,
                         int src_height, int src_width, COLORREF transparent);
int draw_transparent_dc(win::HDC target, win::HDC source, int x, int y, int height, int width, COLORREF transparent);
int colorref_to_brightness(COLORREF color);

}  // namespace drawing
