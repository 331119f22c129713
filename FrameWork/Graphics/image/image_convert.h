// The pixel converters: raw rows of grey, RGB, CMYK and palette samples
// (1 to 16 bits, with or without an alpha sample, plain or as PNG rows with
// a filter byte in front) into the packed DIB of an image's `dib` block and,
// for pictures with alpha, the premultiplied DIB of its `alpha_dib` block.
// Each answers 0 or the memory error; a source shorter than its rows reads
// as zeros beyond its end.
#pragma once
#include <cstdint>

#include "FrameWork/Graphics/image/image.h"

namespace image_convert {

int gray_to_bmp(image* target, const uint8_t* data, int64_t length, int width, int height, int bits, bool alpha,
                bool png_rows);
int rgb_to_bmp(image* target, const uint8_t* data, int64_t length, int width, int height, int bits, bool alpha,
               bool png_rows);
int cmyk_to_bmp(image* target, const uint8_t* data, int64_t length, int width, int height, int bits, bool alpha);
// The palette's first entries fill the table; the rest repeat the last one.
int pal_to_bmp(image* target, const uint8_t* data, int64_t length, int width, int height, int bits,
               const image_rgb_s* palette, int palette_count);

// The PNG reader's palette form: depths 1, 4 and 8 keep their depth, 2 is
// unpacked to 8 bits with 256 entries; entries past `colors` are zero. With
// an alpha table the table shows each colour over white and `alpha_dib`
// gets the premultiplied pixels.
int png_to_pal(image* target, const uint8_t* data, int64_t length, int width, int height, int bits,
               const uint8_t (*palette)[3], int colors, const uint8_t* alpha_table);

// A colour over white and premultiplied, for alpha a of 0 to 255.
inline uint8_t over_white(unsigned c, unsigned a) { return uint8_t((c * a + 255 * (255 - a)) / 255); }
inline uint8_t premultiplied(unsigned c, unsigned a) { return uint8_t(c * a / 255); }

}  // namespace image_convert
