// The pixel converters behind load_raw and the PNG reader: one pass over
// the source rows, written bottom-up into a packed DIB.
#include "FrameWork/Graphics/image/image_convert.h"

#include <algorithm>
#include <vector>

#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace image_detail;

namespace image_convert {

namespace {

// The source rows, each `row_bytes` long after an optional filter byte; a
// source shorter than its rows is copied once into a zero-filled buffer.
struct source_rows {
  // Borrowed from the caller, whose bytes must outlive this object, or pointing into `padded` when
  // the source was short. The object is used where it was built, since a copy would still point
  // into the first one's buffer.
  const uint8_t* data;
  int64_t row_bytes;
  int skip;
  std::vector<uint8_t> padded;
  source_rows(const uint8_t* bytes, int64_t length, int64_t row, int height, bool png_rows)
      : data(bytes), row_bytes(row), skip(png_rows ? 1 : 0) {
    // With PNG rows the filter byte counts for each row: 10 one-bit samples over 4 rows need (2 +
    // 1) * 4 = 12 bytes.
    const int64_t needed = (row + skip) * height;
    if (length < needed) {
      padded.assign(size_t(needed), 0);
      // A null or empty source skips the copy, leaving rows that are all zeros.
      if (bytes && length > 0) std::memcpy(padded.data(), bytes, size_t(length));
      data = padded.data();
    }
  }
  // The filter byte is stepped over without being looked at, so PNG rows must arrive already
  // unfiltered.
  const uint8_t* row(int y) const { return data + (row_bytes + skip) * y + skip; }
};

// Rounds up to whole bytes: 3 samples of 4 bits give (12 + 7) / 8 = 2. The width is widened first
// so that the product is formed in 64 bits.
int64_t packed_row(int width, int bits, int samples) { return (int64_t(width) * bits * samples + 7) / 8; }

// The DIB headers and colour table size of a new `dib` block; its pixel rows
// start at the answer's `pixels`, bottom-up.
struct dib_layout {
  uint8_t* table = nullptr;
  uint8_t* pixels = nullptr;
  int64_t stride = 0;
  int height = 0;
  // Mirrors the row number: with 4 rows, y = 0 lies 3 strides into the pixels and y = 3 at their
  // start.
  uint8_t* row(int y) const { return pixels + stride * (height - 1 - y); }  // y from the top
};

// Sizes, allocates and heads the `dib` block, then describes it in `out`, which stays untouched on
// failure. `entries` is the number of colour table slots, 0 for 24-bit pictures.
int begin_dib(image* target, const char* id_name, int width, int height, int bits, int entries, dib_layout* out) {
  // Tested before any size is used. At 2^27 pixels a 24-bit picture takes about 403 million bytes,
  // so the casts to 32 bits below lose nothing.
  if (over_pixel_limit(width, height)) return IMAGE_TOO_LARGE;
  const int64_t stride = dib_stride(width, bits);
  // Each table entry takes 4 bytes, so 256 entries push the pixels 1024 bytes further back.
  const int64_t offset = DIB_HEADERS_SIZE + 4 * int64_t(entries);
  const int64_t total = offset + stride * height;
  int result = allocate_block(&target->dib, id_name, "Images", total);
  if (result < 0) return result;
  uint8_t* p = block_bytes(&target->dib);
  write_dib_headers(p, width, height, bits, entries, static_cast<uint32_t>(total), static_cast<uint32_t>(offset));
  out->table = p + DIB_HEADERS_SIZE;
  out->pixels = p + offset;
  out->stride = stride;
  out->height = height;
  return 0;
}

// Has no size test of its own: callers run begin_dib with the same width and height first, and go
// on only when it succeeded.
int begin_alpha(image* target, const char* id_name, int width, int height, dib_layout* out) {
  const int64_t total = ALPHA_PIXEL_OFFSET + int64_t(width) * height * 4;
  int result = allocate_block(&target->alpha_dib, id_name, "Images", total);
  if (result < 0) return result;
  uint8_t* p = block_bytes(&target->alpha_dib);
  write_alpha_headers(p, width, height, static_cast<uint32_t>(total));
  out->pixels = p + ALPHA_PIXEL_OFFSET;
  // Pixels of 4 bytes keep rows on the 4-byte boundary a DIB needs, so there is no padding.
  out->stride = int64_t(width) * 4;
  out->height = height;
  return 0;
}

// The 24-bit DIB and, with alpha, the alpha DIB of one conversion.
int begin_true_colour(image* target, const char* id_name, const char* alpha_id_name, int width, int height,
                      bool alpha, dib_layout* dib, dib_layout* alpha_layout) {
  // The order matters, as begin_dib holds the size test for both blocks. If the second allocation
  // fails, the error is returned with the `dib` block still held by the target.
  int result = begin_dib(target, id_name, width, height, 24, 0, dib);
  if (result == 0 && alpha) result = begin_alpha(target, alpha_id_name, width, height, alpha_layout);
  return result;
}

// Stores blue first and a zero fourth byte, the layout of a DIB colour table entry, though the
// arguments come as red, green, blue.
void set_entry(uint8_t* table, int index, uint8_t r, uint8_t g, uint8_t b) {
  table[4 * index] = b;
  table[4 * index + 1] = g;
  table[4 * index + 2] = r;
  table[4 * index + 3] = 0;
}

// The high byte comes first, as PNG stores it: bytes 0x12 0x34 read as 0x1234.
inline unsigned sample16(const uint8_t* at) { return unsigned(at[0]) << 8 | at[1]; }
// Maps 65535 to 255 and cuts off the fraction: 32768 gives 127. A byte v widened as v * 257 comes
// back as exactly v.
inline uint8_t reduce16(unsigned value) { return uint8_t(value * 255u / 65535u); }

// Sample i of a row of 1, 2 or 4-bit samples, most significant bits first.
inline unsigned small_sample(const uint8_t* row, int64_t i, int bits) {
  // For 2-bit samples, i = 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4 and masked
  // with 3.
  const int64_t bit = i * bits;
  return (row[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}

}  // namespace

// 16-bit grey becomes a 24-bit DIB; smaller depths become an indexed DIB with a ramp of greys as
// its table. With alpha, the main DIB shows the picture over white and the second block receives
// the premultiplied pixels.
int gray_to_bmp(image* target, const uint8_t* data, int64_t length, int width, int height, int bits, bool alpha,
                bool png_rows) {
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) return ERROR_FUNCTION_NOT_SUPPORTED;
  // The alpha path reads grey and alpha as whole bytes, which smaller samples do not fill.
  if (alpha && bits < 8) return ERROR_FUNCTION_NOT_SUPPORTED;
  const source_rows rows(data, length, packed_row(width, bits, alpha ? 2 : 1), height, png_rows);
  dib_layout dib, alpha_layout;
  int result = 0;
  if (bits == 16) {
    result = begin_true_colour(target, "Gray to BMP", "Gray to BMPA", width, height, alpha, &dib, &alpha_layout);
    if (result < 0) return result;
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = rows.row(y);
      uint8_t* out = dib.row(y);
      uint8_t* a_out = alpha ? alpha_layout.row(y) : nullptr;
      for (int x = 0; x < width; ++x) {
        // A pixel is 4 bytes with alpha, grey then alpha, and 2 without.
        const uint8_t grey = reduce16(sample16(in + (alpha ? 4 : 2) * x));
        uint8_t shown = grey;
        if (alpha) {
          const unsigned a16 = sample16(in + 4 * x + 2);
          // The blend weighs with the full 16-bit alpha: grey 100 at alpha 32768 shows as 177 over
          // white and is 50 premultiplied.
          shown = uint8_t((uint64_t(grey) * a16 + 255ull * (65535 - a16)) / 65535);
          const uint8_t pre = uint8_t(uint64_t(grey) * a16 / 65535);
          a_out[4 * x] = a_out[4 * x + 1] = a_out[4 * x + 2] = pre;
          a_out[4 * x + 3] = reduce16(a16);
        }
        out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = shown;
      }
    }
    return 0;
  }
  // 1, 4 and 8 bits keep their depth; 2 bits become one byte a sample.
  const int dib_bits = bits == 2 ? 8 : bits;
  // Counted from the source depth, so 2-bit pictures get 4 entries in an 8-bit DIB; their pixels
  // only hold 0 to 3.
  const int entries = 1 << bits;
  result = begin_dib(target, "Gray to BMP", width, height, dib_bits, entries, &dib);
  if (result == 0 && alpha) result = begin_alpha(target, "Gray to BMPA", width, height, &alpha_layout);
  if (result < 0) return result;
  const int step = bits == 1 ? 255 : bits == 2 ? 64 : bits == 4 ? 16 : 1;
  for (int i = 0; i < entries; ++i) {
    const uint8_t level = uint8_t(i * step);
    set_entry(dib.table, i, level, level, level);
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = rows.row(y);
    uint8_t* out = dib.row(y);
    if (bits == 2) {
      for (int x = 0; x < width; ++x) out[x] = uint8_t(small_sample(in, x, 2));
    } else if (!alpha) {
      // DIB rows of 1, 4 and 8 bits pack samples in the same order as the source, so the row is
      // copied whole. Only the source's bytes are copied: 10 one-bit pixels fill 2 bytes of a
      // 4-byte stride.
      std::memcpy(out, in, size_t(rows.row_bytes));
    } else {
      uint8_t* a_out = alpha_layout.row(y);
      for (int x = 0; x < width; ++x) {
        const uint8_t grey = in[2 * x], a = in[2 * x + 1];
        // The 8-bit table maps each index to the same grey level, so the blended level can be
        // stored directly as the pixel's index. Grey 100 at alpha 128 stores 177 here and 50 in
        // the alpha block.
        out[x] = over_white(grey, a);
        a_out[4 * x] = a_out[4 * x + 1] = a_out[4 * x + 2] = premultiplied(grey, a);
        a_out[4 * x + 3] = a;
      }
    }
  }
  return 0;
}

// Always produces a 24-bit DIB, turning red, green, blue into the DIB's blue, green, red. Missing
// source rows come out black without alpha, and white and fully transparent with it.
int rgb_to_bmp(image* target, const uint8_t* data, int64_t length, int width, int height, int bits, bool alpha,
               bool png_rows) {
  if (bits != 8 && bits != 16) return ERROR_FUNCTION_NOT_SUPPORTED;
  const int samples = alpha ? 4 : 3;
  const source_rows rows(data, length, packed_row(width, bits, samples), height, png_rows);
  dib_layout dib, alpha_layout;
  int result = begin_true_colour(target, "RGB to BMP", "RGB to BMPA", width, height, alpha, &dib, &alpha_layout);
  if (result < 0) return result;
  const int pixel_bytes = samples * bits / 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = rows.row(y);
    uint8_t* out = dib.row(y);
    uint8_t* a_out = alpha ? alpha_layout.row(y) : nullptr;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = in + int64_t(pixel_bytes) * x;
      uint8_t c[4];
      unsigned a16 = 65535;
      if (bits == 8) {
        c[0] = p[0], c[1] = p[1], c[2] = p[2], c[3] = alpha ? p[3] : 255;
        a16 = c[3] * 257u;
      } else {
        // Colours drop to 8 bits before blending, while alpha stays at 16 bits in `a16` as the
        // weight and is reduced separately for storing.
        for (int i = 0; i < 3; ++i) c[i] = reduce16(sample16(p + 2 * i));
        if (alpha) a16 = sample16(p + 6);
        c[3] = reduce16(a16);
      }
      if (!alpha) {
        out[3 * x] = c[2], out[3 * x + 1] = c[1], out[3 * x + 2] = c[0];
        continue;
      }
      for (int i = 0; i < 3; ++i) {
        const uint8_t shown = bits == 8 ? over_white(c[i], c[3])
                                        : uint8_t((uint64_t(c[i]) * a16 + 255ull * (65535 - a16)) / 65535);
        const uint8_t pre = bits == 8 ? premultiplied(c[i], c[3]) : uint8_t(uint64_t(c[i]) * a16 / 65535);
        // Index 2 - i reverses the channels: red, i = 0, lands in the third byte and blue in the
        // first.
        out[3 * x + 2 - i] = shown;
        a_out[4 * x + 2 - i] = pre;
      }
      a_out[4 * x + 3] = c[3];
    }
  }
  return 0;
}

// Converts each pixel to 8-bit RGB first and then blends it as 8-bit data. Zero means no ink, so
// missing source rows come out white here.
int cmyk_to_bmp(image* target, const uint8_t* data, int64_t length, int width, int height, int bits, bool alpha) {
  if (bits != 8 && bits != 16) return ERROR_FUNCTION_NOT_SUPPORTED;
  const int samples = alpha ? 5 : 4;
  const source_rows rows(data, length, packed_row(width, bits, samples), height, false);
  dib_layout dib, alpha_layout;
  int result = begin_true_colour(target, "RGB to BMP", "RGB to BMPA", width, height, alpha, &dib, &alpha_layout);
  if (result < 0) return result;
  const int pixel_bytes = samples * bits / 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = rows.row(y);
    uint8_t* out = dib.row(y);
    uint8_t* a_out = alpha ? alpha_layout.row(y) : nullptr;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = in + int64_t(pixel_bytes) * x;
      uint8_t rgb[3];
      uint8_t a = 255;
      if (bits == 8) {
        // Each channel is the light left by its ink times that left by black: ink 55 with black 51
        // gives 200 * 204 / 255 = 160.
        for (int i = 0; i < 3; ++i) rgb[i] = uint8_t((255u - p[i]) * (255u - p[3]) / 255u);
        if (alpha) a = p[4];
      } else {
        const unsigned k = sample16(p + 6);
        for (int i = 0; i < 3; ++i)
          rgb[i] = reduce16(unsigned((uint64_t(65535 - sample16(p + 2 * i)) * (65535 - k)) / 65535));
        // Alpha is cut to 8 bits before blending, unlike in rgb_to_bmp, so one pair of helpers
        // serves both depths.
        if (alpha) a = reduce16(sample16(p + 8));
      }
      for (int i = 0; i < 3; ++i) {
        out[3 * x + 2 - i] = alpha ? over_white(rgb[i], a) : rgb[i];
        if (alpha) a_out[4 * x + 2 - i] = premultiplied(rgb[i], a);
      }
      if (alpha) a_out[4 * x + 3] = a;
    }
  }
  return 0;
}

int pal_to_bmp(image* target, const uint8_t* data, int64_t length, int width, int height, int bits,
               const image_rgb_s* palette, int palette_count) {
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) return ERROR_FUNCTION_NOT_SUPPORTED;
  const source_rows rows(data, length, packed_row(width, bits, 1), height, false);
  dib_layout dib;
  // A DIB colour table ends at 8 bits, so 16-bit samples are written as greys and the palette is
  // not consulted.
  if (bits == 16) {
    int result = begin_dib(target, "Pal to BMP", width, height, 24, 0, &dib);
    if (result < 0) return result;
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = rows.row(y);
      uint8_t* out = dib.row(y);
      for (int x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = reduce16(sample16(in + 2 * x));
    }
    return 0;
  }
  const int entries = 1 << bits;
  int result = begin_dib(target, "Pal to BMP", width, height, bits == 2 ? 8 : bits, entries, &dib);
  if (result < 0) return result;
  image_rgb_s last{0, 0, 0};
  for (int i = 0; i < entries; ++i) {
    // Three colours for a 2-bit picture fill entries 0 to 2, and entry 3 repeats entry 2. Without
    // a palette, `last` stays black for the whole table.
    if (palette && i < palette_count) last = palette[i];
    set_entry(dib.table, i, last.red, last.green, last.blue);
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = rows.row(y);
    uint8_t* out = dib.row(y);
    if (bits == 2) {
      for (int x = 0; x < width; ++x) out[x] = uint8_t(small_sample(in, x, 2));
    } else {
      std::memcpy(out, in, size_t(rows.row_bytes));
    }
  }
  return 0;
}

int png_to_pal(image* target, const uint8_t* data, int64_t length, int width, int height, int bits,
               const uint8_t (*palette)[3], int colors, const uint8_t* alpha_table) {
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return ERROR_FUNCTION_NOT_SUPPORTED;
  const source_rows rows(data, length, packed_row(width, bits, 1), height, true);
  dib_layout dib, alpha_layout;
  const int entries = bits == 2 ? 256 : 1 << bits;
  int result = begin_dib(target, "PNG Palette", width, height, bits == 2 ? 8 : bits, entries, &dib);
  if (result == 0 && alpha_table) result = begin_alpha(target, "PNG Palette Alpha", width, height, &alpha_layout);
  if (result < 0) return result;
  // Bounded by both counts, so surplus colours cannot run past the table into the pixels.
  for (int i = 0; i < std::min(colors, entries); ++i) {
    // Alpha 255 makes over_white return the colour unchanged, so opaque pictures share this path.
    const unsigned a = alpha_table ? alpha_table[i] : 255;
    set_entry(dib.table, i, over_white(palette[i][0], a), over_white(palette[i][1], a), over_white(palette[i][2], a));
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = rows.row(y);
    uint8_t* out = dib.row(y);
    if (bits == 2) {
      for (int x = 0; x < width; ++x) out[x] = uint8_t(small_sample(in, x, 2));
    } else {
      std::memcpy(out, in, size_t(rows.row_bytes));
    }
    if (!alpha_table) continue;
    uint8_t* a_out = alpha_layout.row(y);
    for (int x = 0; x < width; ++x) {
      const unsigned index = bits == 8 ? in[x] : small_sample(in, x, bits);
      // `alpha_table` and `palette` are read at the pixel's own index, so with alpha both need an
      // entry for every value a sample can take, 1 << bits of them.
      const unsigned a = alpha_table[index];
      // Takes the colour from the source palette, because the DIB's table already has white
      // blended in.
      for (int i = 0; i < 3; ++i) a_out[4 * x + 2 - i] = premultiplied(palette[index][i], a);
      a_out[4 * x + 3] = uint8_t(a);
    }
  }
  return 0;
}

}  // namespace image_convert
