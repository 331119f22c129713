// `color_mixer`, the "Color Mixer" dialog page: a hue strip, a saturation
// and brightness square, a preview of the colour before and after, fields
// for H, S, V, R, G, B and hex that follow each other, and a dropper that
// takes a colour from one of the program's windows. Hue, saturation and
// value are single-precision numbers on a 0 to 255 scale (hue 255 is 360
// degrees).
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

// A window message as the mixer's control handlers receive it.
struct cm_message_s {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

struct cm_hsv_s {
  float hue, saturation, value;
};

class color_mixer : public dialog_page {
 public:
  // Degrees per step of the hue scale and back (360 / 255 and 255 / 360).
  static float to_degrees();
  static float to_scale();
  static COLORREF hsv_to_rgb(float hue, float saturation, float value);
  // Equal red, green and blue keep the hue given in `hsv` and set
  // saturation 0 and value to the component.
  static void rgb_to_hsv(COLORREF color, cm_hsv_s* hsv);

  // Control ids of the template.
  static constexpr int ID_SQUARE = 501, ID_STRIP = 502, ID_PREVIEW = 503, ID_DROPPER = 107, ID_NAME = 201,
                       ID_RED = 202, ID_BLUE = 203, ID_GREEN = 204, ID_HEX = 205, ID_HUE = 206,
                       ID_SATURATION = 207, ID_VALUE = 208;

  color_mixer();
  ~color_mixer() override;
  // Runs the mixer modally with the caller's template: the chosen colour,
  // or the dialog's error (ERROR_CANCEL when cancelled).
  static int dialog(HINSTANCE instance, const char* template_name, unsigned long color);
  static color_mixer* make();
  static void destroy(void* mixer);
  // The three private classes, registered once for the process and kept.
  static int register_classes();

  int load() override;
  int destroy() override;
  int ok() override;
  int action() override;
  int validate() override;

  int hc_paint(cm_message_s* m);
  int hc_lbuttondown(cm_message_s* m);
  int hc_mousemove(cm_message_s*) { return 0; }
  int sbc_paint(cm_message_s* m);
  int sbc_lbuttondown(cm_message_s* m);
  int sbc_mousemove(cm_message_s*) { return 0; }
  int pc_paint(cm_message_s* m);
  int pc_lbuttondown(cm_message_s* m);

  int setcontrols(int flags);
  int hsv_update();
  int rgb_update();
  int hex_update();
  int color_dropper();

  uint32_t color = 0xFF000000u;
  char name[64] = {};
  int32_t keep_original = 0;
  int32_t name_enabled = 0;
  int32_t updating = 0;
  cm_hsv_s current{255, 255, 255};
  cm_hsv_s previous{255, 255, 255};
  HWND hue_window = nullptr, square_window = nullptr, preview_window = nullptr;
  std::vector<uint8_t> strip_pixels;   // 20 by 256, 24 bits, bottom-up
  std::vector<uint8_t> square_pixels;  // 255 by 255, 24 bits, rows of 768 bytes
  win::HBITMAP dropper_bitmap = nullptr;
  win::HCURSOR dropper_cursor = nullptr;

 private:
  void repaint_controls(bool all);
  int read_clamped(int id, int maximum, int* value);
  void write_rgb_for_derivation(COLORREF rgb);
  int press_loop(HWND window, int (color_mixer::*apply)(int x, int y), bool all);
  int apply_hue(int x, int y);
  int apply_square(int x, int y);
  void fill_strip();
  void fill_square();
};

// Pixels of one of the program's own windows under a screen point: false
// when the point lies over no window of the program.
bool color_mixer_read_screen_pixel(win::POINT at, COLORREF* color);
