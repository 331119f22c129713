// The image object: one decoded picture held as device bitmaps (a main
// bitmap and, for pictures with an alpha channel, a premultiplied alpha
// bitmap) with its header of properties. Every loader builds a packed DIB in
// a work block, the bitmap is made from it and the block is freed again.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Graphics/options/export_settings.h"
#include "FrameWork/JPEG/codec/jpeg_codec.h"
#include "FrameWork/Support/core/mem.h"
#include "Platform/win/win_defs.h"

class progress;

// `flags` bits of an image.
constexpr uint32_t IMAGE_MODE_MASK = 0x0000000F;
constexpr uint32_t IMAGE_DRAW_TRANSPARENT_MASK = 0x00000060;
constexpr uint32_t IMAGE_LOADED = 0x00010000;
constexpr uint32_t IMAGE_TRANSPARENT = 0x00020000;
constexpr uint32_t IMAGE_BACKGROUND = 0x00040000;
constexpr uint32_t IMAGE_PLAYBACK_FAILED = 0x00080000;
constexpr uint32_t IMAGE_ALPHA = 0x00100000;
constexpr uint32_t IMAGE_KEY_MADE_UNIQUE = 0x00200000;

// Load flags.
constexpr int IMAGE_LOAD_MODE_MASK = 0x0000000F;
constexpr int IMAGE_LOAD_IGNORE_ORIENTATION = 0x00001000;
constexpr int IMAGE_LOAD_RESOLUTION_MASK = 0x000F0000;
constexpr int IMAGE_LOAD_RESOLUTION_SHIFT = 16;
constexpr int IMAGE_LOAD_INFO_ONLY = static_cast<int>(0xF0000000u);

// Draw flags of drawto.
constexpr int IMAGE_DRAW_STRETCH = 0x02;
constexpr int IMAGE_DRAW_KEEP_ASPECT = 0x04;
constexpr int IMAGE_DRAW_CENTRE = 0x08;
constexpr int IMAGE_DRAW_CLIP = 0x10;
constexpr int IMAGE_DRAW_TRANSPARENCY = 0x20;
constexpr int IMAGE_DRAW_KEEP_STRETCH_MODE = 0x80;
constexpr int IMAGE_DRAW_NO_BACKGROUND = 0x100;

// Resize flags.
constexpr int IMAGE_RESIZE_PERCENT_MASK = 0x0000000F;
constexpr int IMAGE_RESIZE_STRETCH_MASK = 0x000000F0;
constexpr int IMAGE_RESIZE_KEEP_ASPECT = 0x10000000;

// Raw export flags of export_raw.
constexpr int IMAGE_RAW_BOTTOM_UP = 0x01;
constexpr int IMAGE_RAW_DIB_ROWS = 0x02;
constexpr int IMAGE_RAW_BGR = 0x10;

// Raw kinds of load_raw.
constexpr int IMAGE_RAW_GRAY = 0x10;
constexpr int IMAGE_RAW_RGB = 0x20;
constexpr int IMAGE_RAW_CMYK = 0x40;
constexpr int IMAGE_RAW_PALETTE = 0x80;
constexpr int IMAGE_RAW_ALPHA = 0x200;
constexpr int IMAGE_RAW_CONVERT_ONLY = 0x400;

// Export flags shared by the writers.
constexpr int IMAGE_EXPORT_TRANSPARENT = 0x00010000;
constexpr int IMAGE_EXPORT_NO_PROGRESS = 0x10000000;
constexpr int IMAGE_EXPORT_NO_TRANSPARENCY = 0x20000000;

// The largest picture any loader or `create` makes, in pixels: 2^27 (for
// example 16384 x 8192). A few bytes of a crafted header could otherwise ask
// for gigabytes; a larger picture is refused with IMAGE_TOO_LARGE and no
// memory is taken for it.
constexpr int64_t IMAGE_PIXEL_LIMIT = JPEG_PIXEL_LIMIT;
constexpr int IMAGE_TOO_LARGE = JPEG_TOO_LARGE;

// A palette entry of load_raw, in its blue, green, red order.
struct image_rgb_s {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
};


class image;

// The device bitmaps of a loaded picture.
struct image_bitmap_s {
  win::HBITMAP hbitmap = nullptr;        // the main bitmap
  void* bits = nullptr;                  // the main bitmap's pixels when it is a 32-bit top-down DIB section
  image* owner = nullptr;
  win::HBITMAP alpha_hbitmap = nullptr;  // premultiplied, from alpha_dib
};

// The header (image_header_s, whose layout the JPEG codec fills) comes
// first; `release` clears it in one piece.
class image : public image_header_s {
 public:
  image_bitmap_s* bitmap = nullptr;
  mem_acd_s dib{};
  mem_acd_s alpha_dib{};
  progress* progress_window = nullptr;
  int32_t progress_as_text = 0;
  int32_t silent = 0;

  image();
  ~image();
  image(const image&) = delete;
  image& operator=(const image&) = delete;

  int release();
  // 0 when a bitmap was loaded, else ERROR_SOFT.
  int loaded() const;
  int create(int width, int height, unsigned long color);

  // Loading; each releases the previous picture first.
  int load(const char* name, int flags);
  int load(win::HDC dc, const char* name);
  int load_dib(mem_acd_s* block);
  int load_dib(const unsigned char* data, int size);
  int load_bmp(const unsigned char* data);
  int load_bmp(const unsigned char* data, int size);
  int load_raw(int width, int height, int bits, int flags, const char* data, const char* second_data,
               const image_rgb_s* palette, int palette_count);

  // Drawing.
  int drawto(win::HDC dc, win::RECT dest, win::RECT clip, int draw_flags);
  int drawtodevice(win::HDC dc, int x, int y, int width, int height);
  int copyto(win::HDC dc);

  // Export.
  int export_dib(mem_acd_s* block);
  int export_bmp(const char* name);
  int export_bmp(mem_acd_s* block);
  int export_raw(mem_acd_s* block, int raw_flags);
  int export_jpeg(const char* name, int flags, unsigned short dpi);
  int export_png(const char* name, int flags, unsigned long color);
  int export_gif(const char* name, int flags, unsigned long color);

  // Changing the picture.
  int resize(int width, int height, int resize_flags);
  int resize(int size, int resize_flags);
  int filter_remove_transparency();

  // The holder's realise steps, open to the codecs of this library: a
  // bitmap made from the packed DIB (file header first) in `block`.
  int realise_dib(const mem_acd_s* block);
  int realise_alpha();
  // A new holder owning a 32-bit top-down DIB section and its pixels.
  void realise_section(win::HBITMAP section, void* bits);
  // The render for export of the writers: a 24-bit bottom-up DIB in
  // `block`, with the 14-byte file header first when `file_header` (else the
  // info header first) and `extra` bytes more at the end. With
  // `transparency` the picture is drawn with its transparency over its
  // background colour (or white). Failures are reported under `operation`.
  int render_24(mem_acd_s* block, bool file_header, int extra, const char* id_name, const char* operation,
                bool transparency);

 private:
  image_header_s& header() { return *this; }
  int new_holder();
  void free_holder();
  int load_file_by_type(const char* name, uint32_t type, int flags);
  int load_bmp_info(const char* name);
  int load_jpeg(const char* name, int flags, bool info_only);
  int load_whole_dib_file(const char* name);
  int load_bmp_file(const char* name);
  int load_plain_bmp_file(const char* name);
  void take_bitmap(win::HBITMAP made, uint32_t* bits, int width, int height);
  int realise_work_block();
  int rerender(int flags);
  int render_32(uint32_t* pixels, bool transparency);
  int export_pixels(std::vector<uint32_t>* scratch, bool transparency, const char* operation, int step,
                    const uint32_t** pixels);
  int render_failed(int code, const char* operation, int step);
  int reduce_halftone(int width, int height);
  void restore_after_resize(const image_header_s& kept);
  int draw_holder(win::HDC dc, const win::RECT& dest, bool transparency, bool fill_background);
};
