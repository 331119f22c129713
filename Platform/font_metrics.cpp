// The headless font back end: fonts are records of their request; a line is
// as high as the font, ascent four fifths of it, and each character advances
// by half the height (wide characters by the full height, bold adds a tenth).
#include "Platform/font_metrics.h"

#include <atomic>
#include <cstring>

namespace platform {

// The headless back end keeps nothing but the request, so each metric is worked out again from it
// on every call.
struct font_object_s {
  font_request_s request;
};

namespace {

// The sign is dropped, so heights of -20 and 20 both give 20 pixels; 0 gives 16.
int pixel_height(const font_request_s& r) { return r.height < 0 ? -r.height : (r.height == 0 ? 16 : r.height); }

HFONT_M headless_create(const font_request_s* request) {
  font_object_s* font = new font_object_s;
  font->request = *request;
  // The caller's face may fill its whole array without a closing zero, so the copy is always
  // ended.
  font->request.face[sizeof(font->request.face) - 1] = 0;
  return font;
}

void headless_destroy(HFONT_M font) { delete font; }

int headless_describe(HFONT_M font, font_request_s* request, font_info_s* info) {
  if (request != nullptr) *request = font->request;
  if (info != nullptr) {
    int h = pixel_height(font->request);
    info->height = h;
    info->ascent = h * 4 / 5;
    info->average = h / 2;
  }
  return 0;
}

int headless_measure(HFONT_M font, const char16_t* text, int count) {
  int h = pixel_height(font->request);
  // At height 20 and weight 700 a narrow unit takes 10 + 2 = 12 pixels and a unit from 0x1100 on
  // takes 20, so two narrow and one wide measure 44. Units are counted singly: a surrogate pair is
  // two wide ones.
  int narrow = h / 2 + (font->request.weight >= 700 ? h / 10 : 0);
  int width = 0;
  for (int i = 0; i < count; ++i) width += text[i] >= 0x1100 ? h : narrow;
  return width;
}

const font_backend_s headless = {headless_create, headless_destroy, headless_describe, headless_measure};
// Read anew on every call, so a font goes to the back end installed at that moment, not to the one
// that made it. Change back ends only while no created font is in use.
std::atomic<const font_backend_s*> backend{&headless};

}  // namespace

void set_font_backend(const font_backend_s* b) { backend.store(b != nullptr ? b : &headless); }

HFONT_M default_font() {
  // Made by the headless functions whatever back end is installed, which is why the functions
  // below compare with it first and never pass it to another back end.
  static HFONT_M font = [] {
    font_request_s r{};
    std::strcpy(r.face, "Sans");
    r.height = -16;
    r.weight = 400;
    return headless_create(&r);
  }();
  return font;
}

HFONT_M create_font(const font_request_s* request) {
  return request != nullptr ? backend.load()->create(request) : nullptr;
}

void delete_font(HFONT_M font) {
  if (font != nullptr && font != default_font()) backend.load()->destroy(font);
}

int get_font_info(HFONT_M font, font_request_s* request, font_info_s* info) {
  if (font == nullptr) return -1;
  if (font == default_font()) return headless_describe(font, request, info);
  return backend.load()->describe(font, request, info);
}

int measure_text(HFONT_M font, const char16_t* text, int count) {
  if (font == nullptr || text == nullptr || count <= 0) return 0;
  if (font == default_font()) return headless_measure(font, text, count);
  return backend.load()->measure(font, text, count);
}

}  // namespace platform
