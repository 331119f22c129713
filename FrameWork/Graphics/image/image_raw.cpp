// Raw pixel rows into an image (load_raw over the converters) and the JPEG
// path out of it (export_jpeg over the JPEG codec) with the process-wide
// JPEG export settings.
#include <algorithm>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_codecs.h"
#include "FrameWork/Graphics/image/image_convert.h"
#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Graphics/options/export_options.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"

using namespace image_detail;

int image::load_raw(int w, int h, int bits, int raw_flags, const char* data, const char*,
                    const image_rgb_s* palette, int palette_count) {
  if (!(raw_flags & (IMAGE_RAW_GRAY | IMAGE_RAW_RGB | IMAGE_RAW_CMYK | IMAGE_RAW_PALETTE)))
    return ERROR_FUNCTION_NOT_SUPPORTED;
  if (w <= 0 || h <= 0 || bits <= 0 || !data) return ERROR_PARAMETER;
  if (over_pixel_limit(w, h)) return IMAGE_TOO_LARGE;
  const bool alpha = (raw_flags & IMAGE_RAW_ALPHA) != 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  auto length = [&](int samples) { return (int64_t(w) * h * bits * samples + 7) / 8; };
  int result = 0;
  release_block(&alpha_dib);
  if (raw_flags & IMAGE_RAW_GRAY)
    result = image_convert::gray_to_bmp(this, bytes, length(1 + alpha), w, h, bits, alpha, false);
  else if (raw_flags & IMAGE_RAW_RGB)
    result = image_convert::rgb_to_bmp(this, bytes, length(3 + alpha), w, h, bits, alpha, false);
  else if (raw_flags & IMAGE_RAW_CMYK)
    result = image_convert::cmyk_to_bmp(this, bytes, length(4 + alpha), w, h, bits, alpha);
  else
    result = image_convert::pal_to_bmp(this, bytes, length(1), w, h, bits, palette, palette_count);
  if (result < 0 || (raw_flags & IMAGE_RAW_CONVERT_ONLY)) return result;
  // The picture replaces the old one: the header starts empty.
  free_holder();
  static_cast<image_header_s&>(*this) = image_header_s{};
  width = w;
  height = h;
  result = realise_dib(&dib);
  if (result == 0 && mem::is_allocated(&alpha_dib)) {
    result = realise_alpha();
    if (result == 0) flags |= IMAGE_TRANSPARENT;
  }
  release_block(&dib);
  return result;
}

int image::export_png(const char* name, int export_flags, unsigned long color) {
  return image_codecs::export_png(this, name, export_flags, color);
}

int image::export_gif(const char* name, int export_flags, unsigned long color) {
  return image_codecs::export_gif(this, name, export_flags, color);
}

int image::export_jpeg(const char* name, int export_flags, unsigned short dpi) {
  if (!name || !*name) return ERROR_PARAMETER;
  // 1. The remembered quality, unless Shift is held.
  const image_jpeg_settings_s* remembered = image_jpeg_settings();
  if (remembered->each_time && !keyboard::is_key_pressed(keyboard::VK_SHIFT))
    export_flags = (export_flags & ~0xFF) | (remembered->quality & 0xFF);
  // 2. Without a quality the options page asks for one and the DPI.
  if ((export_flags & 0xFF) == 0) {
    int result = export_options::ask_jpeg(&export_flags, &dpi);
    if (result != 0) return result;
  }
  // 3. The picture's pixels, drawn over the background where transparent.
  if (!bitmap || !bitmap->hbitmap || width <= 0 || height <= 0) return ERROR_SOFT;
  const bool transparency = (flags & IMAGE_TRANSPARENT) && !(export_flags & IMAGE_EXPORT_NO_TRANSPARENCY);
  std::vector<uint32_t> scratch;
  const uint32_t* pixels = nullptr;
  int result = export_pixels(&scratch, transparency, "image::export_jpeg", 1, &pixels);
  if (result < 0) return result;
  // 4. The codec writes the file, reading the 32-bit rows where they lie
  // (the 24-bit rendering the codec also takes would be one more copy).
  return pixels_to_jpeg(pixels, width, height, name, export_flags, dpi);
}
