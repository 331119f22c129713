// PNG files in an image: the library's own decoder (chunks, inflate through
// the zlib wrapper, the five row filters, Adam7) and its encoder of 8-bit
// RGB files with an optional transparent colour and a "Software" text.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_codecs.h"
#include "FrameWork/Graphics/image/image_convert.h"
#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Graphics/options/export_options.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/crc.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"

using namespace image_detail;

namespace {

// Loads PNG files into an image and writes an image's picture back out as PNG. Loading checks the
// signature, then one pass over the chunks fills target with sizes, colours, resolution and text,
// and a png_reader with the header, palette, alpha and joined IDAT bytes. Decoding inflates those
// bytes, undoes interlacing and row filters, and hands rows that still begin with a filter byte to
// the converters; load_png then realises the DIBs they leave in target. Writing renders a 24-bit
// DIB, turns it into top-down RGB rows, compresses them and builds the whole file in memory before
// saving it.
constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int CHUNK_BUFFER = 4096;

// The IHDR values.
struct png_hdr_s {
  uint32_t width = 0;
  uint32_t height = 0;
  // Bits per sample, not per pixel: an RGB pixel of depth 8 takes 24 bits.
  uint8_t depth = 0;
  uint8_t color_type = 0;
  uint8_t compression = 0;
  uint8_t filter = 0;
  uint8_t interlace = 0;
};

// Samples per pixel for a colour type; palette pixels count as one because they store an index. An
// unknown type gives 0, so sizes built on it mean nothing until valid_header has accepted the
// header.
int samples_of(int color_type) {
  switch (color_type) {
    case 0: case 3: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

// Depths the colour type allows.
bool valid_header(const png_hdr_s& h) {
  const int d = h.depth;
  switch (h.color_type) {
    case 0: return d == 1 || d == 2 || d == 4 || d == 8 || d == 16;
    case 3: return d == 1 || d == 2 || d == 4 || d == 8;
    case 2: case 4: case 6: return d == 8 || d == 16;
    default: return false;
  }
}

int bits_per_pixel(const png_hdr_s& h) { return samples_of(h.color_type) * h.depth; }
// Bytes between a sample byte and its left neighbour in the filters. Pixels smaller than a byte
// use 1, as the filters work on whole bytes; 16-bit RGB gives 48 / 8 = 6.
int filter_distance(const png_hdr_s& h) { return std::max(1, bits_per_pixel(h) / 8); }
// Rounds up to whole bytes and leaves out the filter byte: 5 pixels of 4 bits are 20 bits, so 3
// bytes. The 64-bit width keeps the product from overflowing an int.
int64_t row_bytes(int64_t width, int bpp) { return (width * bpp + 7) / 8; }

// The reader's state of one load.
struct png_reader {
  png_hdr_s header;
  bool have_header = false;
  uint8_t palette[256][3] = {};
  int palette_count = 0;
  // Alpha per palette index. The constructor fills it with 255, so entries a short tRNS chunk does
  // not reach stay opaque.
  uint8_t alpha[256];
  bool alpha_table = false;
  // The IDAT chunks' data joined in file order. They are slices of one zlib stream and cannot be
  // inflated one by one.
  std::vector<uint8_t> idat;
  png_reader() { std::fill(alpha, alpha + 256, 255); }
};

// ---- Filters and interlacing ----

uint8_t paeth(int left, int up, int upper_left) {
  const int p = left + up - upper_left;
  const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upper_left);
  if (pa <= pb && pa <= pc) return uint8_t(left);
  if (pb <= pc) return uint8_t(up);
  return uint8_t(upper_left);
}

// Reverses the filters of `rows` rows of `length` bytes (after each filter
// byte) in place.
void unfilter(uint8_t* data, int64_t rows, int64_t length, int distance) {
  // Null on the first row, where the row above counts as zeros. Each interlace pass gets its own
  // call and so starts afresh here.
  const uint8_t* previous = nullptr;
  for (int64_t r = 0; r < rows; ++r) {
    uint8_t* row = data + r * (length + 1);
    const uint8_t kind = row[0];
    uint8_t* p = row + 1;
    switch (kind) {
      case 1:
        // Runs left to right because p[i - distance] must already be restored. The first pixel has
        // no left neighbour and stays as stored.
        for (int64_t i = distance; i < length; ++i) p[i] = uint8_t(p[i] + p[i - distance]);
        break;
      case 2:
        if (previous)
          for (int64_t i = 0; i < length; ++i) p[i] = uint8_t(p[i] + previous[i]);
        break;
      case 3:
        for (int64_t i = 0; i < length; ++i) {
          const int left = i >= distance ? p[i - distance] : 0, up = previous ? previous[i] : 0;
          // The sum is taken as an int, so it keeps its ninth bit: 200 and 100 average to 150.
          // Only the final addition wraps to a byte.
          p[i] = uint8_t(p[i] + ((left + up) >> 1));
        }
        break;
      case 4:
        for (int64_t i = 0; i < length; ++i) {
          const int left = i >= distance ? p[i - distance] : 0, up = previous ? previous[i] : 0;
          const int upper_left = previous && i >= distance ? previous[i - distance] : 0;
          p[i] = uint8_t(p[i] + paeth(left, up, upper_left));
        }
        break;
      default:
        break;  // None, and unknown kinds, stay as they are.
    }
    // The row is restored by now; the next row's filters refer to restored bytes, not to the
    // filtered ones.
    previous = p;
  }
}

// Adam7 geometry: pass p holds the pixels at columns PASS_X + n * STEP_X and rows PASS_Y + n *
// STEP_Y.
constexpr int PASS_X[7] = {0, 4, 0, 2, 0, 1, 0}, PASS_Y[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr int STEP_X[7] = {8, 8, 4, 4, 2, 2, 1}, STEP_Y[7] = {8, 8, 8, 4, 4, 2, 2};

// Number of columns or rows a pass covers, rounded up. A width of 10 in the second pass (start 4,
// step 8) gives 13 / 8 = 1, while a width of 4 gives 0.
int64_t pass_extent(int64_t size, int start, int step) { return size > start ? (size - start + step - 1) / step : 0; }

// Inflated size of the seven passes together. Every pass row carries its own filter byte, and a
// pass without columns or rows takes no bytes at all, not even filter bytes. deinterlace must skip
// the same passes, or its offsets drift.
int64_t interlaced_size(const png_hdr_s& h) {
  const int bpp = bits_per_pixel(h);
  int64_t total = 0;
  for (int p = 0; p < 7; ++p) {
    const int64_t w = pass_extent(h.width, PASS_X[p], STEP_X[p]), r = pass_extent(h.height, PASS_Y[p], STEP_Y[p]);
    if (w && r) total += r * (row_bytes(w, bpp) + 1);
  }
  return total;
}

// The seven passes unfiltered and placed into rows of the plain layout, each
// beginning with a zero filter byte.
int deinterlace(std::vector<uint8_t>* data, const png_hdr_s& h) {
  const int bpp = bits_per_pixel(h);
  const int64_t plain_row = row_bytes(h.width, bpp);
  std::vector<uint8_t> out;
  note_allocation((plain_row + 1) * int64_t(h.height));
  try {
    // The zeros matter twice: they are the filter bytes of the plain rows, and pixels below 8 bits
    // are OR-ed into them.
    out.assign(size_t((plain_row + 1) * h.height), 0);
  } catch (const std::bad_alloc&) {
    return IMAGE_TOO_LARGE;
  }
  int64_t at = 0;
  for (int p = 0; p < 7; ++p) {
    const int64_t w = pass_extent(h.width, PASS_X[p], STEP_X[p]), rows = pass_extent(h.height, PASS_Y[p], STEP_Y[p]);
    if (!w || !rows) continue;
    const int64_t length = row_bytes(w, bpp);
    if (at + rows * (length + 1) > int64_t(data->size())) break;
    uint8_t* pass = data->data() + at;
    // Filters run within the pass's own smaller rows, so they have to be undone before the pixels
    // are spread over the picture.
    unfilter(pass, rows, length, filter_distance(h));
    for (int64_t r = 0; r < rows; ++r) {
      const uint8_t* in = pass + r * (length + 1) + 1;
      uint8_t* target = out.data() + (PASS_Y[p] + r * STEP_Y[p]) * (plain_row + 1) + 1;
      for (int64_t x = 0; x < w; ++x) {
        const int64_t column = PASS_X[p] + x * STEP_X[p];
        if (bpp >= 8) {
          const int bytes = bpp / 8;
          std::memcpy(target + column * bytes, in + x * bytes, size_t(bytes));
        } else {
          const int64_t bit = x * bpp;
          // Pixels are packed from the high bit down. With 2 bits per pixel, x = 5 starts at bit
          // 10, so byte 1 is shifted right by 4; in the fourth pass it belongs to column 22, bit
          // 44, and goes into byte 5 shifted left by 2.
          const unsigned value = (in[bit >> 3] >> (8 - bpp - (bit & 7))) & ((1u << bpp) - 1);
          const int64_t out_bit = column * bpp;
          target[out_bit >> 3] = uint8_t(target[out_bit >> 3] | (value << (8 - bpp - (out_bit & 7))));
        }
      }
    }
    at += rows * (length + 1);
  }
  data->swap(out);
  return 0;
}

// ---- Chunks ----

void read_ihdr(png_reader* reader, image* target, const uint8_t* data) {
  png_hdr_s& h = reader->header;
  h.width = get32be(data);
  h.height = get32be(data + 4);
  h.depth = data[8];
  h.color_type = data[9];
  h.compression = data[10];
  h.filter = data[11];
  h.interlace = data[12];
  reader->have_header = true;
  // The file's sizes are unsigned, target's are signed: larger values are capped here, while the
  // reader's header keeps them as read.
  target->width = static_cast<int32_t>(std::min<uint32_t>(h.width, INT32_MAX));
  target->height = static_cast<int32_t>(std::min<uint32_t>(h.height, INT32_MAX));
  // Direct-colour pictures get a negative bit count, others a number of colours: depth 4 gives 16.
  // The test against 31 keeps the shift defined, because depth is still an unchecked byte. For
  // palette pictures a later PLTE replaces the value with its entry count.
  if ((h.color_type == 2 || h.color_type == 6) && h.depth == 8) target->colors = -24;
  else if (h.depth == 16) target->colors = -48;
  else target->colors = h.depth < 31 ? 1 << h.depth : 0;
}

// Stores the colour in blue, green, red order, although the arguments come as red, green, blue.
void set_triple(uint8_t* target, uint8_t r, uint8_t g, uint8_t b) {
  target[0] = b;
  target[1] = g;
  target[2] = r;
}

void read_bkgd(png_reader* reader, image* target, const uint8_t* data, uint32_t length) {
  const int type = reader->header.color_type;
  if ((type == 0 || type == 4) && length >= 2) {
    set_triple(target->background_color, data[1], data[1], data[1]);
  } else if ((type == 2 || type == 6) && length >= 6) {
    set_triple(target->background_color, data[1], data[3], data[5]);
  } else if (type == 3 && length >= 1) {
    if (data[0] != 0) return;
    set_triple(target->background_color, reader->palette[0][0], reader->palette[0][1], reader->palette[0][2]);
  } else {
    return;
  }
  target->flags |= IMAGE_BACKGROUND;
}

// Brings a two-byte big-endian tRNS sample to one byte. At depth 16 the full range is scaled down,
// so 0x8000 becomes 127; at other depths the low byte is taken.
uint8_t trns_level(const uint8_t* at, int depth) {
  const unsigned value = unsigned(at[0]) << 8 | at[1];
  return depth == 16 ? uint8_t(value * 255u / 65535u) : at[1];
}

void read_trns(png_reader* reader, image* target, const uint8_t* data, uint32_t length) {
  const png_hdr_s& h = reader->header;
  if (h.color_type == 0 && length >= 2) {
    const uint8_t grey = trns_level(data, h.depth);
    set_triple(target->transparent_color, grey, grey, grey);
    target->flags |= IMAGE_TRANSPARENT;
  } else if (h.color_type == 2 && length >= 6) {
    set_triple(target->transparent_color, trns_level(data, h.depth), trns_level(data + 2, h.depth),
               trns_level(data + 4, h.depth));
    target->flags |= IMAGE_TRANSPARENT;
  } else if (h.color_type == 3 && length == 1 && data[0] == 0) {
    // Only entry 0 is transparent: it becomes a colour key, made unique.
    auto value = [&](int i) {
      return uint32_t(reader->palette[i][0]) | uint32_t(reader->palette[i][1]) << 8 |
             uint32_t(reader->palette[i][2]) << 16;
    };
    // A colour key would also hide other entries of the same colour, so entry 0 is moved to a free
    // one. Red is the low byte: (10, 20, 30) becomes (11, 20, 30). At most 255 other entries can
    // clash, so the loop finds a free colour before the guard runs out. The changed palette is the
    // one decode later hands to the converter.
    for (int guard = 0; guard < 257; ++guard) {
      bool clash = false;
      for (int i = 1; i < reader->palette_count && !clash; ++i) clash = value(i) == value(0);
      if (!clash) break;
      const uint32_t next = (value(0) + 1) % 0xFFFFFF;
      reader->palette[0][0] = uint8_t(next), reader->palette[0][1] = uint8_t(next >> 8),
      reader->palette[0][2] = uint8_t(next >> 16);
      target->flags |= IMAGE_KEY_MADE_UNIQUE;
    }
    set_triple(target->transparent_color, reader->palette[0][0], reader->palette[0][1], reader->palette[0][2]);
    target->flags |= IMAGE_TRANSPARENT;
  } else if (h.color_type == 3) {
    const uint32_t count = std::min<uint32_t>(length, 255);
    std::memcpy(reader->alpha, data, count);
    reader->alpha_table = true;
  }
}

void read_text(image* target, const uint8_t* data, uint32_t length) {
  char buffer[CHUNK_BUFFER + 1];
  const uint32_t kept = std::min<uint32_t>(length, CHUNK_BUFFER);
  std::memcpy(buffer, data, kept);
  buffer[kept] = 0;
  const char* keyword = "software";
  // Nine characters are compared so that the keyword's terminating zero must match too;
  // "Software2" fails. A shorter chunk stops at the zero placed after the kept bytes, before any
  // unset byte of the buffer is read.
  for (int i = 0; i < 9; ++i) {
    char c = buffer[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != keyword[i]) return;
  }
  // A chunk of exactly the eight keyword letters passes the loop with no text behind it; the test
  // then yields an empty string instead of reading past the kept bytes.
  copy_text(target->software, 128, buffer + 9 > buffer + kept ? "" : buffer + 9);
}

// Steps 3 and 4: the chunk loop. ERROR_EOD for a header the file does not
// match.
int read_chunks(png_reader* reader, image* target, const std::vector<uint8_t>& file, bool decoding) {
  size_t at = 8;
  // Eight bytes are a chunk's length and type. The test also guarantees that the subtraction below
  // cannot go under zero.
  while (at + 8 <= file.size()) {
    const uint32_t length = get32be(&file[at]);
    const uint8_t* kind = &file[at + 4];
    at += 8;
    if (length > file.size() - at) break;  // truncated: decode what came
    const uint8_t* data = &file[at];
    auto is = [&](const char* name) { return std::memcmp(kind, name, 4) == 0; };
    if (is("IEND")) break;
    if (is("IHDR")) {
      if (length < 13) return ERROR_EOD;
      read_ihdr(reader, target, data);
    } else if (is("PLTE")) {
      // Palette pictures refuse more than 256 entries. For other colour types the palette is not
      // needed to decode, so an overlong one is just cut to 768 bytes.
      if (reader->header.color_type == 3) {
        if (length > 768) return ERROR_EOD;
        target->colors = static_cast<int32_t>(length / 3);
      }
      reader->palette_count = static_cast<int>(std::min<uint32_t>(length, 768) / 3);
      std::memcpy(reader->palette, data, size_t(reader->palette_count) * 3);
    } else if (is("bKGD")) {
      read_bkgd(reader, target, data, std::min<uint32_t>(length, CHUNK_BUFFER));
    } else if (is("tRNS")) {
      read_trns(reader, target, data, std::min<uint32_t>(length, CHUNK_BUFFER));
    } else if (is("IDAT")) {
      // An info-only load skips the pixel data but still walks on, since text or resolution chunks
      // may follow it.
      if (decoding) reader->idat.insert(reader->idat.end(), data, data + length);
    } else if (is("pHYs")) {
      // Unit 1 means pixels per metre, and there are 39.37008 inches in a metre: 2835 becomes
      // about 72 dpi. Other units leave the default from load_png.
      if (length >= 9 && data[8] == 1) {
        target->x_dpi = static_cast<float>(get32be(data) / 39.37008);
        target->y_dpi = static_cast<float>(get32be(data + 4) / 39.37008);
      }
    } else if (is("tEXt")) {
      read_text(target, data, length);
    }
    // Steps over the data and the four CRC bytes that follow it. The length is widened before the
    // addition so that a 64-bit size_t cannot wrap.
    at += size_t(length) + 4;
  }
  return 0;
}

// Deflate spends at least two bits (a length code and a distance code) on
// at most 258 bytes, so no stream inflates to more than 1032 times its size.
int64_t most_inflated(size_t compressed) { return (int64_t(compressed) + 1) * 1032; }

// Steps 6 and 7: the IDAT data inflated into a block of the size the header
// gives. More data than that is ignored; less leaves zeros.
int inflate_data(png_reader* reader, std::vector<uint8_t>* out) {
  const png_hdr_s& h = reader->header;
  // Filter bytes are part of the size: a plain 100 by 50 picture in 8-bit RGB needs (300 + 1) * 50
  // = 15050 bytes.
  const int64_t size = h.interlace == 1 ? interlaced_size(h) : (row_bytes(h.width, bits_per_pixel(h)) + 1) * h.height;
  if (size <= 0 || size > INT32_MAX) return IMAGE_TOO_LARGE;
  // Data that cannot fill the picture is refused before the picture's
  // memory is taken: a few hundred bytes must not claim hundreds of
  // megabytes. (Data that merely stops early still decodes.)
  if (size > most_inflated(reader->idat.size())) return ERROR_EOD;
  note_allocation(size);
  try {
    // Rows a short stream never reaches keep filter byte 0, so unfilter leaves their zero samples
    // alone unless an interlace pass moves them.
    out->assign(size_t(size), 0);
  } catch (const std::bad_alloc&) {
    return IMAGE_TOO_LARGE;
  }
  if (zlib::load() < 0) return static_cast<int>(0x80000101u);
  int produced = static_cast<int>(size);
  const int result = zlib::uncompress(out->data(), &produced, reader->idat.data(), static_cast<int>(reader->idat.size()));
  zlib::free();
  // Gives the compressed bytes back before the conversion needs memory for its own output.
  std::vector<uint8_t>().swap(reader->idat);
  // A full block (more data than the header needs) or a stream cut short
  // keeps what came.
  if (result < 0 && (result & 0xFFFFF) != 5 && (result & 0xFFFFF) != 4) return static_cast<int>(0x80000201u);
  return 0;
}

int decode(png_reader* reader, image* target) {
  const png_hdr_s& h = reader->header;
  // 5. The compression method.
  if (h.compression != 0) {
    mb::ok("PNG Compression not supported.", "X");
    return ERROR_SOFT;
  }
  // Checked before any size is computed or memory taken from the header's dimensions.
  if (over_pixel_limit(h.width, h.height)) return IMAGE_TOO_LARGE;
  // 8. The filter method (and, below, the interlace method).
  if (h.filter != 0 || h.interlace > 1) {
    target->type = 0;
    mb::ok("PNG Filter not supported.", "X");
    return static_cast<int>(0x86000301u);
  }
  std::vector<uint8_t> data;
  int result = inflate_data(reader, &data);
  if (result < 0) return result;
  // 9. Interlacing and filters.
  if (h.interlace == 1) {
    result = deinterlace(&data, h);
    // The error is negative, and OR-ing bits into it keeps it negative, so the callers' tests
    // still hold. The conversions below tag their errors the same way.
    if (result < 0) return result | 0x401;
    copy_text(target->description, sizeof target->description, "Interlaced ");
  } else {
    unfilter(data.data(), h.height, row_bytes(h.width, bits_per_pixel(h)), filter_distance(h));
  }
  // 10. Conversion by colour type.
  const int w = static_cast<int>(h.width), ht = static_cast<int>(h.height);
  const char* model = nullptr;
  const int64_t length = static_cast<int64_t>(data.size());
  switch (h.color_type) {
    case 3:
      result = image_convert::png_to_pal(target, data.data(), length, w, ht, h.depth, reader->palette,
                                         std::max(reader->palette_count, 0), reader->alpha_table ? reader->alpha : nullptr);
      if (result < 0) return result | 0x501;
      model = reader->alpha_table ? "Indexed Color and Alpha" : "Indexed Color";
      break;
    case 0:
    case 4:
      result = image_convert::gray_to_bmp(target, data.data(), length, w, ht, h.depth, h.color_type == 4, true);
      if (result < 0) return result | 0x701;
      if (h.depth == 16) target->colors = -48;
      model = h.color_type == 4 ? "Grayscale and Alpha" : "Grayscale";
      break;
    default:
      result = image_convert::rgb_to_bmp(target, data.data(), length, w, ht, h.depth, h.color_type == 6, true);
      if (result < 0) return result | 0x601;
      model = h.color_type == 6 ? "RGB and Alpha" : "RGB";
      break;
  }
  // Appends the colour model to what is already there, giving for example "Interlaced RGB". The
  // remaining room is passed on, so a long text is cut rather than overrun.
  const size_t used = std::strlen(target->description);
  copy_text(target->description + used, sizeof target->description - used, model);
  return 0;
}

}  // namespace

int image_codecs::load_png(image* target, const char* name, int load_flags) {
  std::vector<uint8_t> file;
  int result = read_whole_file(name, &file);
  if (result < 0) return result;
  // 1-2. The signature and the fixed fields.
  if (file.size() < 8 || std::memcmp(file.data(), SIGNATURE, 8) != 0) return ERROR_EOD;
  target->type = static_cast<int16_t>(FT_PNG);
  target->data_size = static_cast<uint32_t>(file.size());
  copy_text(target->note, sizeof target->note, "PNG Image File");
  target->x_dpi = target->y_dpi = 72.0f;
  const bool decoding = !(load_flags & IMAGE_LOAD_INFO_ONLY);
  png_reader reader;
  result = read_chunks(&reader, target, file, decoding);
  // The pixel data has been copied into the reader, so the file's bytes can go before decoding
  // raises the memory use.
  std::vector<uint8_t>().swap(file);
  if (result < 0) return result;
  if (!decoding) return 0;
  if (!reader.have_header || !valid_header(reader.header)) return ERROR_EOD;
  result = decode(&reader, target);
  // decode leaves work blocks in target; these calls turn them into the held picture. The alpha
  // block exists only for some pictures, and the transparency flag is set once it has been
  // realised.
  if (result == 0) result = target->realise_dib(&target->dib);
  if (result == 0 && mem::is_allocated(&target->alpha_dib)) {
    result = target->realise_alpha();
    if (result == 0) target->flags |= IMAGE_TRANSPARENT;
  }
  release_block(&target->dib);
  if (result < 0) release_block(&target->alpha_dib);
  return result;
}

// ---- Writing ----

namespace {

// Appends length, type, data and CRC, the numbers big-endian. The CRC starts over the type and
// continues over the data; the length is not part of it. An empty chunk such as IEND passes no
// data and a length of 0.
void append_chunk(std::vector<uint8_t>* out, const char* kind, const uint8_t* data, size_t length) {
  uint8_t head[8];
  put32be(head, static_cast<uint32_t>(length));
  std::memcpy(head + 4, kind, 4);
  out->insert(out->end(), head, head + 8);
  if (length) out->insert(out->end(), data, data + length);
  const crc checksum;
  const uint32_t value = checksum.calculate(data, length, checksum.calculate(kind, 4));
  uint8_t tail[4];
  put32be(tail, value);
  out->insert(out->end(), tail, tail + 4);
}

}  // namespace

int image_codecs::export_png(image* source, const char* name, int flags, unsigned long color) {
  if (!name || !*name) return ERROR_PARAMETER;
  // 1. Without a level the options page asks for it and the transparency.
  if ((flags & 0xF) == 0) {
    int result = export_options::ask_png(&flags, &color);
    // Any non-zero answer from the page ends the export and is returned, not just negative ones.
    if (result != 0) return result;
  }
  int level = flags & 0xF;
  // The low four bits can hold up to 15, but zlib levels end at 9; 10 to 15 fall back to 6.
  if (level > 9) level = 6;
  // 2. The picture as a 24-bit DIB, info header first; it stays in `dib`.
  int result = source->render_24(&source->dib, false, 0, "Export PNG", "image::export_png", false);
  if (result < 0) return result;
  const int w = source->width, h = source->height;
  const uint8_t* dib = block_bytes(&source->dib);
  const int64_t stride = dib_stride(w, 24);
  // 5. The raw rows from the top, filter None.
  const int64_t raw_row = int64_t(w) * 3 + 1;
  std::vector<uint8_t> raw(size_t(raw_row * h));
  for (int y = 0; y < h; ++y) {
    // DIB rows lie bottom-up and PNG rows top-down: in a picture 3 rows high, y = 0 reads DIB row
    // 2. The stride includes the DIB's padding, which the raw rows do not have.
    const uint8_t* in = dib + INFO_HEADER_SIZE + stride * (h - 1 - y);
    uint8_t* out = raw.data() + raw_row * y;
    out[0] = 0;
    for (int x = 0; x < w; ++x) {
      // Swaps the DIB's blue, green, red to PNG's red, green, blue; the 1 skips the filter byte.
      out[1 + 3 * x] = in[3 * x + 2];
      out[2 + 3 * x] = in[3 * x + 1];
      out[3 + 3 * x] = in[3 * x];
    }
  }
  // 6. One zlib stream, in a block of the library's bound for the rows.
  const int64_t bound = zlib::compress_bound(static_cast<int>(raw.size()));
  if (bound > INT32_MAX) return IMAGE_TOO_LARGE;
  std::vector<uint8_t> packed(static_cast<size_t>(bound), 0);
  // Goes in as the room in the block and comes back as the compressed length, which the IDAT loop
  // relies on.
  int packed_size = static_cast<int>(bound);
  if (zlib::load() < 0) return ERROR_SOFT;
  result = zlib::compress(packed.data(), &packed_size, raw.data(), static_cast<int>(raw.size()), level);
  zlib::free();
  if (result < 0) return result;
  std::vector<uint8_t>().swap(raw);
  // 3-10. The file.
  std::vector<uint8_t> file(SIGNATURE, SIGNATURE + 8);
  uint8_t ihdr[13] = {};
  put32be(ihdr, static_cast<uint32_t>(w));
  put32be(ihdr + 4, static_cast<uint32_t>(h));
  // Depth 8 and colour type 2, plain RGB. The three bytes after them stay 0: deflate, standard
  // filters, no interlacing.
  ihdr[8] = 8;
  ihdr[9] = 2;
  append_chunk(&file, "IHDR", ihdr, sizeof ihdr);
  if (flags & IMAGE_EXPORT_TRANSPARENT) {
    // Red is the low byte of color. Samples take two bytes even at depth 8, so 0x0000FF becomes 0,
    // 255, 0, 0, 0, 0. The chunk has to stand before the first IDAT.
    const uint8_t trns[6] = {0, uint8_t(color), 0, uint8_t(color >> 8), 0, uint8_t(color >> 16)};
    append_chunk(&file, "tRNS", trns, sizeof trns);
  }
  // Cuts the stream into pieces of at most 8192 bytes: 20000 bytes become 8192, 8192 and 3616.
  for (int at = 0; at < packed_size; at += 8192)
    append_chunk(&file, "IDAT", packed.data() + at, size_t(std::min(8192, packed_size - at)));
  dll_control_s* record = support::app();
  std::string text = "Software";
  // The zero separates keyword and text. It is pushed on its own because appending a literal would
  // stop at it; text.size() then counts it, and read_text expects it as the ninth character.
  text.push_back('\0');
  text += record ? record->app_title : "QVX Application";
  append_chunk(&file, "tEXt", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  append_chunk(&file, "IEND", nullptr, 0);
  return write_whole_file(name, file.data(), file.size());
}
