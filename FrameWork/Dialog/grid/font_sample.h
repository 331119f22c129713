// "font_sample": a line of text in a chosen face, size, weight, slant,
// colour and decoration, as font dialogs preview a choice; fed with
// FSC_DISPLAY_SAMPLE.
#pragma once
#include <cstdint>

#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

constexpr UINT FSC_DISPLAY_SAMPLE = 3072;

struct fsc_sample_s {
  char face[256];
  int32_t size;  // twips
  int32_t italic;
  int32_t bold;
  int32_t strike;
  int32_t underline;           // 0 none, 1 single, 2 double
  int32_t underline_position;  // 0 draws the underline 2 pixels higher
  uint32_t color;
};

class font_sample {
 public:
  static LRESULT FontSampleProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static font_sample* from_window(HWND window);

  uint32_t size_stamp = sizeof(font_sample);
  HWND window = nullptr, parent = nullptr;
  uint32_t style = 0;
  bool dialog_parent = false;
  win::RECT client{};
  win::HFONT default_font = nullptr, font = nullptr;
  bool own_font = false;  // made from a sample, not lent by WM_SETFONT
  char text[512] = "(font sample)";
  fsc_sample_s sample{};
  bool have_metrics = false;
  win::TEXTMETRICA metrics{};
  COLORREF background = 0xFFFFFF;

  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  int display_sample(const fsc_sample_s* record);
  int wm_paint();
};
