// Fonts for measuring text: create a font by face, pixel height, weight and
// slant, read its ascent and height, and measure a run of text. The built-in
// back end is headless and deterministic (advance and ascent follow from the
// pixel height); the window layer may install a back end with real metrics.
#pragma once
#include <cstdint>

namespace platform {

typedef struct font_object_s* HFONT_M;

struct font_request_s {
  char face[32];
  int32_t height;  // pixels; negative: character height, as Windows takes it
  int32_t weight;  // 400 normal, 700 bold
  int32_t italic;
};

struct font_info_s {
  int32_t height;   // line height in pixels
  int32_t ascent;   // pixels above the base line
  int32_t average;  // average advance of a character
};

struct font_backend_s {
  HFONT_M (*create)(const font_request_s* request);
  void (*destroy)(HFONT_M font);
  int (*describe)(HFONT_M font, font_request_s* request, font_info_s* info);
  // Width in pixels of `count` UTF-16 units.
  int (*measure)(HFONT_M font, const char16_t* text, int count);
};

// Null to return to the headless back end.
void set_font_backend(const font_backend_s* backend);

// The process's default font (face "Sans", 16 pixels high); never deleted.
HFONT_M default_font();
HFONT_M create_font(const font_request_s* request);
void delete_font(HFONT_M font);
// 0, or -1 for a null or unknown font.
int get_font_info(HFONT_M font, font_request_s* request, font_info_s* info);
int measure_text(HFONT_M font, const char16_t* text, int count);

}  // namespace platform
