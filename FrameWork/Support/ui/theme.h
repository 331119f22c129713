// The process's one theme: system and family colours (indexes 0 to 30 and
// 101 to 112) with cached brushes and pens, the numbered theme fonts, and
// themed drawing of control parts. There is no visual-style or window-manager
// library on this platform, so the theme takes the classic path: system
// colours and DrawFrameControl.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/font_obj.h"
#include "Platform/win/gdi.h"

class theme {
 public:
  static constexpr int CACHE_SLOTS = 20;
  static constexpr int CUSTOM_COLORS = 12;
  static constexpr int FONTS = 20;
  static constexpr int THEME_CLASSES = 7;
  static constexpr COLORREF DEFAULT_COLOR = 0xFF000000u;

  theme();
  ~theme();
  theme(const theme&) = delete;
  theme& operator=(const theme&) = delete;

  int initialize(HWND window);
  int reinitialize(HWND window);
  int settings_change();
  int close(int keep_fonts);
  int set_custom_colors();

  int isthemed() const { return themed == 1 ? 1 : 0; }
  int isvista() const { return dwm == 1 ? 1 : 0; }
  int iscleartype() const { return high_color == 1 ? 1 : 0; }
  int islightondark() const { return light_on_dark == 1 ? 1 : 0; }

  COLORREF getsyscolor(int index);
  win::HBRUSH getsyscolorbrush(int index);
  win::HPEN getsyscolorpen(int index);
  win::HFONT getfont(int number);

  int drawthemewindow(HWND window, win::HDC hdc, int part, int state, win::RECT* rect, win::RECT* clip);
  int drawthemecontrol(win::HDC hdc, win::RECT* rect, unsigned type, unsigned state);
  int drawprogresscontrol(win::HDC hdc, win::RECT* rect, int part, int state);
  int drawcontrolbg(win::HDC hdc, int control_class, int flags, win::RECT* rect, win::RECT* clip);
  int blurwindow(HWND window, win::HRGN region);
  int draw_hotlight(win::HDC hdc, win::RECT rect, int mode, COLORREF color, COLORREF border);
  int draw_pushed(win::HDC hdc, win::RECT rect, int mode, COLORREF top, COLORREF bottom, COLORREF border);
  int draw_rbselect(win::HDC hdc, win::RECT rect, int mode, COLORREF color, COLORREF border);
  int draw_rbborder(win::HDC hdc, win::RECT rect, COLORREF outer, COLORREF inner);
  int draw_bg_lightordark(win::HDC hdc, win::RECT* rect);
  win::HBITMAP getcheckboximage();

  static win::HBITMAP getstockbmp();
  static int screen_to_client(HWND window, win::RECT* rect);
  static int client_to_screen(HWND window, win::RECT* rect);

  HWND window = nullptr;
  void* uxtheme_module = nullptr;
  void* dwm_module = nullptr;
  void* theme_data[THEME_CLASSES] = {};
  win::HBRUSH brush_cache[CACHE_SLOTS] = {};
  COLORREF brush_colors[CACHE_SLOTS];
  win::HPEN pen_cache[CACHE_SLOTS] = {};
  COLORREF pen_colors[CACHE_SLOTS];
  COLORREF custom_colors[CUSTOM_COLORS] = {};
  win::HBITMAP checkbox_image = nullptr;
  int32_t themed = 0;
  int32_t dwm = 0;
  int32_t high_color = 0;
  int32_t light_on_dark = 0;
  font_obj fonts[FONTS];

 private:
  static bool is_default(COLORREF color) { return (color & 0xFF000000u) != 0; }
  void empty_caches();
  void gradient(win::HDC hdc, int left, int top, int right, int bottom, COLORREF from, COLORREF to);
};

// The process's theme from the application record, or null.
theme* shared_theme();
// Start-up and unload hooks of the base library: create and publish the
// theme, and release it.
int theme_create_for_process();
int theme_destroy_for_process();
