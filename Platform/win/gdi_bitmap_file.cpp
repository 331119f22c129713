// Reading bitmap files and packed DIBs into 32-bit bitmaps: core and info
// headers (up to version 5), 1 to 32 bits per pixel, bit-field masks and
// RLE4/RLE8. Every read is checked against the input's size.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/win/backend.h"
#include "Platform/win/gdi.h"
#include "Platform/win/gdi_detail.h"
#include "Platform/win/metafile_recorder.h"
#include "Platform/win/window.h"

namespace win {

using namespace detail;

namespace {

// Last error that save_bitmap_png sets when the loaded writer reports failure.
constexpr DWORD ERROR_CANNOT_MAKE = 82;
constexpr DWORD BI_RLE8 = 1, BI_RLE4 = 2;

// A view of the input that owns nothing. u32 and u16 do no checking, so has must have passed for
// their bytes first.
struct reader {
  const uint8_t* data;
  size_t size;
  // Testing offset first keeps size - offset from wrapping. With size 10, offset 8 and count 4, 4
  // <= 2 is false.
  bool has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
  // Built byte by byte, little-endian, so the address needs no alignment. The top byte is widened
  // first, so that its shift cannot reach the sign bit of an int.
  uint32_t u32(size_t at) const { return data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (uint32_t{data[at + 3]} << 24); }
  uint16_t u16(size_t at) const { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); }
};

// The header in one form for all sizes. After read_header succeeds, height is positive and
// top_down holds the sign it had.
struct header {
  int width = 0;
  int height = 0;
  bool top_down = false;
  int bpp = 0;
  DWORD compression = BI_RGB;
  uint32_t colors_used = 0;
  size_t header_size = 0;
  size_t palette_entry = 4;  // RGBQUAD; the core header uses RGBTRIPLE
  uint32_t masks[3] = {0, 0, 0};
};

// Returns null so that decoding steps can set the error and leave in one statement.
HBITMAP fail() {
  SetLastError(ERROR_INVALID_DATA);
  return nullptr;
}

// Zero bits below the lowest set bit: 0x03E0 gives 5. The test for a zero mask keeps the loop from
// running for ever.
int mask_shift(uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++shift;
  return shift;
}
// Length of the run of ones that starts at the lowest set bit: 0x7C00 gives 5.
int mask_bits(uint32_t mask) {
  mask >>= mask_shift(mask);
  int bits = 0;
  while (mask & 1) mask >>= 1, ++bits;
  return bits;
}
// Brings one colour channel to 8 bits. Narrow channels are scaled so that full stays full: 5 bits
// of 31 give 31 * 255 / 31 = 255, and 16 gives 131. Wider ones lose their low bits, so 10 bits of
// 1023 give 255.
uint32_t channel(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  uint32_t v = (value & mask) >> mask_shift(mask);
  int bits = mask_bits(mask);
  if (bits >= 8) return v >> (bits - 8);
  return bits ? (v * 255) / ((1u << bits) - 1) : 0;
}

// Fills h and refuses what decode cannot handle. On false, h may be partly filled and must not be
// used.
bool read_header(const reader& r, header* h) {
  if (!r.has(0, 4)) return false;
  // The first field is the header's own size, and it alone decides which layout follows.
  h->header_size = r.u32(0);
  if (h->header_size == 12) {
    if (!r.has(0, 12)) return false;
    h->width = r.u16(4);
    h->height = static_cast<int16_t>(r.u16(6));
    h->bpp = r.u16(10);
    h->palette_entry = 3;
  } else if (h->header_size >= 40 && h->header_size <= 124) {
    if (!r.has(0, h->header_size)) return false;
    h->width = static_cast<int32_t>(r.u32(4));
    h->height = static_cast<int32_t>(r.u32(8));
    h->bpp = r.u16(14);
    h->compression = r.u32(16);
    h->colors_used = r.u32(32);
    // From 52 bytes on the header itself holds the masks. A 40-byte header has them after it,
    // where decode reads them.
    if (h->header_size >= 52) h->masks[0] = r.u32(40), h->masks[1] = r.u32(44), h->masks[2] = r.u32(48);
  } else {
    return false;
  }
  // INT32_MIN is refused here because negating it below would overflow.
  if (h->height == INT32_MIN || h->width <= 0 || h->height == 0) return false;
  h->top_down = h->height < 0;
  if (h->top_down) h->height = -h->height;
  // At most 16 million pixels: a few bytes of run-length data may otherwise
  // ask for gigabytes.
  if (static_cast<uint64_t>(h->width) * static_cast<uint64_t>(h->height) > (uint64_t{1} << 24)) return false;
  // decode's palette size, stride and pixel switch rely on one of these six depths.
  switch (h->bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  // With these two tests, run-length data implies a palette, which decode indexes without asking
  // again.
  if (h->compression == BI_RLE8 && h->bpp != 8) return false;
  if (h->compression == BI_RLE4 && h->bpp != 4) return false;
  if (h->compression == BI_BITFIELDS && h->bpp != 16 && h->bpp != 32) return false;
  if (h->compression != BI_RGB && h->compression != BI_BITFIELDS && h->compression != BI_RLE8 &&
      h->compression != BI_RLE4)
    return false;
  if (h->top_down && (h->compression == BI_RLE8 || h->compression == BI_RLE4)) return false;
  return true;
}

// Decodes RLE8 or RLE4 into one palette index per pixel (bottom-up rows).
bool decode_rle(const reader& r, size_t at, const header& h, std::vector<uint8_t>& indexes) {
  // Pixels that the data skips keep index 0.
  indexes.assign(static_cast<size_t>(h.width) * h.height, 0);
  int x = 0, y = 0;
  bool four = h.compression == BI_RLE4;
  // Pixels outside the image are dropped, but x still advances, so a run that is too long does not
  // spill into the next row.
  auto put = [&](uint8_t index) {
    if (x < h.width && y < h.height) indexes[static_cast<size_t>(y) * h.width + x] = index;
    ++x;
  };
  while (r.has(at, 2)) {
    uint8_t count = r.data[at], value = r.data[at + 1];
    at += 2;
    if (count > 0) {
      // In RLE4 the two nibbles alternate, high one first: count 5 with value 0x12 gives 1, 2, 1,
      // 2, 1.
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 0xF : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      if (++y >= h.height) return true;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta
      // The two bytes move the position right and on to later rows; what is passed over stays at
      // index 0.
      if (!r.has(at, 2)) return false;
      x += r.data[at];
      y += r.data[at + 1];
      at += 2;
      if (y >= h.height) return true;
    } else {  // absolute run, padded to 16 bits
      // value is at least 3 here. In RLE4, 5 pixels take 3 bytes and at moves on by 4. The check
      // leaves out the padding, so a missing last pad byte just ends the loop.
      size_t bytes = four ? (value + 1) / 2 : value;
      if (!r.has(at, bytes)) return false;
      for (int i = 0; i < value; ++i) {
        uint8_t byte = r.data[at + (four ? i / 2 : i)];
        put(four ? ((i & 1) ? byte & 0xF : byte >> 4) : byte);
      }
      at += (bytes + 1) & ~size_t{1};
    }
    // Ends data that keeps adding runs without an end of line. One command adds at most 255, so x
    // is caught long before an int overflows.
    if (x > 0x10000) return false;
  }
  return true;  // data that ends early leaves the rest at index 0, as Windows does
}

// r starts at the DIB header, and pixel_offset counts from there, not from the start of a file.
// Without an offset the pixels follow the masks and palette directly.
HBITMAP decode(const reader& r, size_t pixel_offset, bool offset_given) {
  header h;
  if (!read_header(r, &h)) return fail();
  size_t at = h.header_size;
  if (h.compression == BI_BITFIELDS && h.header_size == 40) {
    if (!r.has(at, 12)) return fail();
    h.masks[0] = r.u32(at), h.masks[1] = r.u32(at + 4), h.masks[2] = r.u32(at + 8);
    at += 12;
  }
  // Without bit fields the layout is fixed, 5-5-5 or 8-8-8, and replaces masks that a longer
  // header may have supplied.
  if (h.compression != BI_BITFIELDS) {
    if (h.bpp == 16) h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    if (h.bpp == 32) h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
  }
  std::vector<uint32_t> palette;
  if (h.bpp <= 8) {
    // Zero means a full table: 16 entries at 4 bits per pixel.
    size_t entries = h.colors_used ? h.colors_used : (size_t{1} << h.bpp);
    if (entries > 256) return fail();
    if (!r.has(at, entries * h.palette_entry)) return fail();
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* e = r.data + at + i * h.palette_entry;
      // Entries are stored blue, green, red; the result is 0xAARRGGBB with full alpha.
      palette.push_back(0xFF000000u | (e[2] << 16) | (e[1] << 8) | e[0]);
    }
    at += entries * h.palette_entry;
    // Filled up to 256 with opaque black, so that a byte from the pixel data is a valid index even
    // when the table is short.
    palette.resize(256, 0xFF000000u);
  }
  if (offset_given) {
    if (pixel_offset > r.size) return fail();
    at = pixel_offset;
  }
  auto bitmap = std::make_shared<bitmap_record>();
  bitmap->width = h.width;
  bitmap->height = h.height;
  bitmap->pixels.assign(static_cast<size_t>(h.width) * h.height, 0xFF000000u);
  // Output rows run from the top. In a bottom-up image of height 10, source row 0 goes to row 9.
  auto row_of = [&](int source_row) { return h.top_down ? source_row : h.height - 1 - source_row; };
  if (h.compression == BI_RLE8 || h.compression == BI_RLE4) {
    std::vector<uint8_t> indexes;
    if (!decode_rle(r, at, h, indexes)) return fail();
    for (int y = 0; y < h.height; ++y)
      for (int x = 0; x < h.width; ++x)
        bitmap->pixels[static_cast<size_t>(row_of(y)) * h.width + x] = palette[indexes[static_cast<size_t>(y) * h.width + x]];
  } else {
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which round up to 3 words, or
    // 12 bytes.
    size_t stride = ((static_cast<size_t>(h.width) * h.bpp + 31) / 32) * 4;
    // This one check covers the reads of the loops below.
    if (!r.has(at, stride * h.height)) return fail();
    for (int y = 0; y < h.height; ++y) {
      const uint8_t* row = r.data + at + stride * y;
      uint32_t* out = bitmap->pixels.data() + static_cast<size_t>(row_of(y)) * h.width;
      for (int x = 0; x < h.width; ++x) {
        switch (h.bpp) {
          case 1: out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
          case 4: out[x] = palette[(row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
          case 8: out[x] = palette[row[x]]; break;
          case 24: out[x] = 0xFF000000u | (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
          case 16:
          case 32: {
            uint32_t v = h.bpp == 16 ? static_cast<uint32_t>(row[x * 2] | (row[x * 2 + 1] << 8))
                                     : (row[x * 4] | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16) |
                                        (uint32_t{row[x * 4 + 3]} << 24));
            out[x] = 0xFF000000u | (channel(v, h.masks[0]) << 16) | (channel(v, h.masks[1]) << 8) |
                     channel(v, h.masks[2]);
            break;
          }
        }
      }
    }
  }
  return reinterpret_cast<HBITMAP>(handles::add(handle_kind::bitmap, bitmap));
}

}  // namespace

HBITMAP read_packed_dib(const void* data, size_t size) {
  if (!data) return fail();
  return decode(reader{static_cast<const uint8_t*>(data), size}, 0, false);
}

// The offset at byte 10 counts from the start of the file, while decode sees the data after the
// 14-byte file header. An offset of 54 thus becomes 40, just past a 40-byte info header.
HBITMAP read_bitmap_file(const void* data, size_t size) {
  if (!data || size < 14) return fail();
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (bytes[0] != 'B' || bytes[1] != 'M') return fail();
  reader file{bytes, size};
  uint32_t offset = file.u32(10);
  if (offset < 14 || offset > size) return fail();
  return decode(reader{bytes + 14, size - 14}, offset - 14, true);
}

BOOL save_bitmap_png(HBITMAP handle, const char* path) {
  auto bitmap = find_bitmap(handle);
  if (!bitmap || !path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  save_png_function save = load_png_writer();
  if (!save) return FALSE;
  if (!save(bitmap->data(), bitmap->width, bitmap->height, path)) {
    SetLastError(ERROR_CANNOT_MAKE);
    return FALSE;
  }
  return TRUE;
}

// Decodes the DIB into a temporary bitmap and lets StretchBlt do the drawing. A recording DC takes
// the call before the arguments are checked here. Returns the number of source rows, or 0 on
// failure.
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!find_dc(hdc)) return 0;
  if (detail::recorder_of(hdc))
    return detail::emf_dib(hdc, x, y, width, height, sx, sy, swidth, sheight, bits, info, usage, rop) ? std::abs(sheight) : 0;
  if (!bits || !info || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto refuse = [] {
    fail();
    return 0;
  };
  // Gather header, colour table and bits into one packed DIB of known size.
  const auto* head = reinterpret_cast<const uint8_t*>(info);
  DWORD header_size = 0;  // read, not referenced: the header may not be aligned
  std::memcpy(&header_size, info, sizeof header_size);
  header h;
  // The caller gives no length, so the header's own size bounds the reads and is checked before it
  // is used as the reader's size.
  if (header_size != 12 && (header_size < 40 || header_size > 124)) return refuse();
  if (!read_header(reader{head, header_size}, &h)) return refuse();
  size_t table = 0;
  if (h.compression == BI_BITFIELDS && h.header_size == 40) table = 12;
  // More than 256 colours are counted as a full table here; decode then refuses the header.
  if (h.bpp <= 8) table = (h.colors_used && h.colors_used <= 256 ? h.colors_used : (size_t{1} << h.bpp)) * h.palette_entry;
  size_t pixels = (h.compression == BI_RLE8 || h.compression == BI_RLE4)
                      ? detail::dib_header(info).biSizeImage
                      : ((static_cast<size_t>(h.width) * h.bpp + 31) / 32) * 4 * h.height;
  // With at most 2^24 pixels, uncompressed rows reach 64 MiB at most, so this limit acts on the
  // biSizeImage of run-length data.
  if (pixels > (size_t{1} << 28)) return refuse();
  std::vector<uint8_t> packed(header_size + table + pixels);
  std::memcpy(packed.data(), head, header_size + table);
  std::memcpy(packed.data() + header_size + table, bits, pixels);
  HBITMAP image = decode(reader{packed.data(), packed.size()}, header_size + table, true);
  if (!image) return 0;
  // A bottom-up image counts its source rows from the bottom.
  if (!h.top_down) sy = h.height - sy - sheight;
  // sy now counts from the top: in a bottom-up image of 100 rows, sy 10 with sheight 20 has become
  // 70.
  HDC source = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(source, image);
  BOOL ok = StretchBlt(hdc, x, y, width, height, source, sx, sy, swidth, sheight, rop);
  // The old object goes back first, because GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(image);
  return ok ? std::abs(sheight) : 0;
}

}  // namespace win
