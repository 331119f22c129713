// The image object's state: construction and release, blank pictures, the
// bitmap holder and the realising of packed DIBs as device bitmaps.
#include "FrameWork/Graphics/image/image.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/win/gdi.h"
#include "Platform/win_error.h"

using namespace image_detail;

namespace {

// The screen's device context for making compatible bitmaps.
struct screen_dc {
  win::HDC dc = win::GetDC(nullptr);
  ~screen_dc() {
    if (dc) win::ReleaseDC(nullptr, dc);
  }
};

int windows_error() { return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF); }

// A 32-bit bitmap holding top-down 0xAARRGGBB pixels.
win::HBITMAP bitmap_from_pixels(int width, int height, const uint32_t* pixels) {
  screen_dc screen;
  win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen.dc, width, height);
  if (!bitmap) return nullptr;
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = INFO_HEADER_SIZE;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  if (win::SetDIBits(screen.dc, bitmap, 0, static_cast<UINT>(height), pixels, &info, win::DIB_RGB_COLORS) != height) {
    win::DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

// The layout of an uncompressed DIB file of 1, 4, 8, 24 or 32 bits.
struct plain_dib_layout {
  int32_t width = 0;
  int32_t height = 0;  // rows, whatever their order
  int bits = 0;
  bool top_down = false;
  int64_t offset = 0;  // of the first row in the file
  int64_t stride = 0;
  uint32_t palette[256];
};

// The most of a DIB file the layout is read from: the largest info header
// and a full colour table after the file header.
constexpr int64_t PLAIN_DIB_PREFIX = FILE_HEADER_SIZE + 124 + 256 * 4;

// The layout of a DIB file of `size` bytes from its first `have` bytes (all
// of them, or at least PLAIN_DIB_PREFIX), every read checked against the
// file; false for any other layout, for a picture above the pixel limit or
// for rows the file cannot hold.
bool read_plain_layout(const uint8_t* p, int64_t have, int64_t size, plain_dib_layout* layout) {
  if (size < DIB_HEADERS_SIZE || have < DIB_HEADERS_SIZE) return false;
  const uint32_t header_size = get32(p + 14);
  if (header_size < INFO_HEADER_SIZE || header_size > 124 || FILE_HEADER_SIZE + int64_t(header_size) > size)
    return false;
  const int32_t w = static_cast<int32_t>(get32(p + 18));
  int32_t h = static_cast<int32_t>(get32(p + 22));
  const int bits = get16(p + 28);
  const uint32_t compression = get32(p + 30);
  if (compression != 0 || w <= 0 || h == 0 || h == INT32_MIN) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  layout->top_down = h < 0;
  if (layout->top_down) h = -h;
  if (over_pixel_limit(w, h)) return false;
  std::fill(layout->palette, layout->palette + 256, 0xFF000000u);
  if (bits <= 8) {
    uint32_t entries = get32(p + 46);
    if (entries == 0 || entries > (1u << bits)) entries = 1u << bits;
    const int64_t table = FILE_HEADER_SIZE + int64_t(header_size);
    const int64_t available = std::max<int64_t>(0, (std::min(size, have) - table) / 4);
    entries = static_cast<uint32_t>(std::min<int64_t>(entries, available));
    for (uint32_t i = 0; i < entries; ++i) layout->palette[i] = 0xFF000000u | (get32(p + table + 4 * i) & 0xFFFFFF);
  }
  const int64_t offset = get32(p + 10);
  const int64_t stride = dib_stride(w, bits);
  if (offset < DIB_HEADERS_SIZE || offset > size || (size - offset) / stride < h) return false;
  layout->width = w;
  layout->height = h;
  layout->bits = bits;
  layout->offset = offset;
  layout->stride = stride;
  return true;
}

// One row of a plain DIB as 32-bit pixels.
void convert_plain_row(const plain_dib_layout& layout, const uint8_t* row, bool keep_alpha, uint32_t* target) {
  const int w = layout.width;
  const uint32_t* palette = layout.palette;
  switch (layout.bits) {
    case 1:
      for (int x = 0; x < w; ++x) target[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    case 4:
      for (int x = 0; x < w; ++x) target[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
      break;
    case 8:
      for (int x = 0; x < w; ++x) target[x] = palette[row[x]];
      break;
    case 24: {
      // Four bytes read at once, the fourth made opaque; the last pixel of
      // a row is read byte by byte, as its fourth byte may lie past the
      // data.
      const int whole = w - 1;
      int x = 0;
      // Four pixels from three words.
      for (; x + 4 <= whole; x += 4) {
        const uint32_t a = get32(row + 3 * x), b = get32(row + 3 * x + 4), c = get32(row + 3 * x + 8);
        target[x] = 0xFF000000u | a;
        target[x + 1] = 0xFF000000u | a >> 24 | b << 8;
        target[x + 2] = 0xFF000000u | b >> 16 | c << 16;
        target[x + 3] = 0xFF000000u | c >> 8;
      }
      for (; x < whole; ++x) target[x] = 0xFF000000u | get32(row + 3 * x);
      target[whole] =
          0xFF000000u | uint32_t(row[3 * whole + 2]) << 16 | uint32_t(row[3 * whole + 1]) << 8 | row[3 * whole];
      break;
    }
    default:
      for (int x = 0; x < w; ++x) {
        const uint32_t value = get32(row + 4 * x);
        target[x] = keep_alpha ? value : (value | 0xFF000000u);
      }
      break;
  }
}

// An uncompressed DIB of 1, 4, 8, 24 or 32 bits, every read checked
// against the block: its bitmap, made straight from the rows. Null with
// `plain` false for any other layout.
win::HBITMAP plain_dib_bitmap(const uint8_t* p, int64_t size, bool keep_alpha, int* width, int* height,
                              bool* plain, uint32_t** section_bits) {
  plain_dib_layout layout;
  *plain = read_plain_layout(p, size, size, &layout);
  if (!*plain) return nullptr;
  const int w = layout.width, h = layout.height;
  uint32_t* out = nullptr;
  note_allocation(int64_t(w) * h * 4);
  win::HBITMAP bitmap = new_pixel_section(w, h, &out);
  if (!bitmap) return nullptr;
  for (int y = 0; y < h; ++y)
    convert_plain_row(layout, p + layout.offset + layout.stride * (layout.top_down ? y : h - 1 - y), keep_alpha,
                      out + size_t(y) * w);
  *width = w;
  *height = h;
  *section_bits = out;
  return bitmap;
}

// The bitmap of a packed DIB (file header first): plain layouts directly,
// compressed and bit-field ones through the layer's DIB reader.
win::HBITMAP bitmap_from_dib(const mem_acd_s* block, bool keep_alpha, int* width, int* height,
                             uint32_t** section_bits) {
  *section_bits = nullptr;
  const uint8_t* p = block_bytes(block);
  const int64_t size = std::min<int64_t>(block_size(block), block->used > 0 ? block->used : block_size(block));
  bool plain = false;
  if (p) {
    win::HBITMAP bitmap = plain_dib_bitmap(p, size, keep_alpha, width, height, &plain, section_bits);
    if (plain) return bitmap;
  }
  if (!p || size <= FILE_HEADER_SIZE) {
    win_error::set_last(13);
    return nullptr;
  }
  win::HBITMAP bitmap = win::read_packed_dib(p + FILE_HEADER_SIZE, size_t(size - FILE_HEADER_SIZE));
  if (!bitmap) return nullptr;
  win::BITMAP description{};
  win::GetObjectA(bitmap, sizeof description, &description);
  *width = description.bmWidth;
  *height = description.bmHeight;
  return bitmap;
}

// True when the DIB's info header names a picture above the pixel limit.
bool dib_over_limit(const mem_acd_s* block) {
  if (block_size(block) < DIB_HEADERS_SIZE) return false;
  const uint8_t* p = block_bytes(block);
  if (get32(p + 14) < INFO_HEADER_SIZE) return false;
  const int64_t w = static_cast<int32_t>(get32(p + 18)), h = static_cast<int32_t>(get32(p + 22));
  return w > 0 && h != 0 && over_pixel_limit(w, h < 0 ? -h : h);
}

}  // namespace

image::image() : image_header_s{} {}

image::~image() { release(); }

int image::release() {
  release_block(&dib);
  release_block(&alpha_dib);
  if (bitmap) {
    header() = image_header_s{};
    dib = mem_acd_s{};
    free_holder();
  }
  return 0;
}

int image::loaded() const { return (flags & IMAGE_LOADED) ? 0 : ERROR_SOFT; }

int image::new_holder() {
  free_holder();
  bitmap = new image_bitmap_s;
  bitmap->owner = this;
  return 0;
}

void image::free_holder() {
  if (!bitmap) return;
  if (bitmap->hbitmap) win::DeleteObject(bitmap->hbitmap);
  if (bitmap->alpha_hbitmap) {
    win::DeleteObject(bitmap->alpha_hbitmap);
    flags &= ~IMAGE_ALPHA;
  }
  delete bitmap;
  bitmap = nullptr;
}

int image::create(int w, int h, unsigned long color) {
  if (w <= 0 || h <= 0) return ERROR_RANGE;
  if (over_pixel_limit(w, h)) return IMAGE_TOO_LARGE;
  release();
  std::vector<uint32_t> pixels;
  try {
    pixels.assign(size_t(w) * size_t(h),
                  0xFF000000u | (color & 0xFF) << 16 | (color & 0xFF00) | ((color >> 16) & 0xFF));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY | win_error::not_enough_memory;
  }
  win::HBITMAP made = bitmap_from_pixels(w, h, pixels.data());
  if (!made) return windows_error();
  new_holder();
  bitmap->hbitmap = made;
  header() = image_header_s{};
  type = static_cast<int16_t>(FT_BITMAP);
  height = h;
  width = w;
  colors = -32;
  x_dpi = y_dpi = 96.0f;
  data_size = static_cast<uint32_t>(int64_t(w) * h * 4 + 40);
  if (dll_control_s* record = support::app()) copy_text(software, sizeof software, record->app_title);
  return 0;
}

void image::realise_section(win::HBITMAP section, void* bits) {
  new_holder();
  bitmap->hbitmap = section;
  bitmap->bits = bits;
}

int image::realise_dib(const mem_acd_s* block) {
  if (!block || !mem::is_allocated(block)) return ERROR_PARAMETER;
  if (dib_over_limit(block)) return IMAGE_TOO_LARGE;
  int w = 0, h = 0;
  uint32_t* bits = nullptr;
  win::HBITMAP made = bitmap_from_dib(block, false, &w, &h, &bits);
  if (!made) return ERROR_EOD;
  take_bitmap(made, bits, w, h);
  return 0;
}

void image::take_bitmap(win::HBITMAP made, uint32_t* bits, int w, int h) {
  if (!bitmap) new_holder();
  if (bitmap->hbitmap) win::DeleteObject(bitmap->hbitmap);
  if (bitmap->alpha_hbitmap) {
    win::DeleteObject(bitmap->alpha_hbitmap);
    bitmap->alpha_hbitmap = nullptr;
    flags &= ~IMAGE_ALPHA;
  }
  bitmap->hbitmap = made;
  bitmap->bits = bits;
  height = h;
  width = w;
}

// A plain BMP file is read a slice of rows at a time straight into the
// bitmap's own pixels, the file never held whole. 1 when the file is not
// one this road takes (a cloud name, a pipe, another layout, a picture
// above the limit, rows the file cannot hold) or it changed while it was
// read: the whole-file road then gives the answer, as it always did.
int image::load_plain_bmp_file(const char* name) {
  if (!name || file_cloud::is_cloud_file(name)) return 1;
  FILE* file = file::fopen(name, "rb");
  if (!file) return 1;
  struct file_closer {
    FILE* file;
    ~file_closer() { file::fclose(file); }
  } closing{file};
  const int64_t length = image_file_size(file);
  if (length < DIB_HEADERS_SIZE || length > INT32_MAX) return 1;
  uint8_t prefix[PLAIN_DIB_PREFIX];
  const int64_t have = std::min(length, PLAIN_DIB_PREFIX);
  if (file::fread(prefix, 1, static_cast<int>(have), file) != have || prefix[0] != 'B' || prefix[1] != 'M') return 1;
  // A smaller declared size is where the picture's data ends.
  int64_t size = length;
  const uint32_t declared = get32(prefix + 2);
  if (declared >= DIB_HEADERS_SIZE && declared < uint64_t(length)) size = declared;
  plain_dib_layout layout;
  if (!read_plain_layout(prefix, have, size, &layout)) return 1;
  const int w = layout.width, h = layout.height;
  const int slice_rows = static_cast<int>(std::clamp<int64_t>((int64_t{1} << 20) / layout.stride, 1, h));
  std::vector<uint8_t> slice;
  try {
    slice.resize(size_t(slice_rows) * size_t(layout.stride));
  } catch (const std::bad_alloc&) {
    return 1;
  }
  if (std::fseek(file, static_cast<long>(layout.offset), SEEK_SET) != 0) return 1;
  uint32_t* out = nullptr;
  note_allocation(int64_t(w) * h * 4);
  win::HBITMAP made = new_pixel_section(w, h, &out);
  if (!made) return 1;
  for (int done = 0; done < h;) {
    const int rows = std::min(slice_rows, h - done);
    const int64_t bytes = int64_t(rows) * layout.stride;
    if (file::fread(slice.data(), 1, static_cast<int>(bytes), file) != bytes) {
      win::DeleteObject(made);
      return 1;
    }
    for (int i = 0; i < rows; ++i) {
      const int y = layout.top_down ? done + i : h - 1 - (done + i);
      convert_plain_row(layout, slice.data() + layout.stride * i, false, out + size_t(y) * w);
    }
    done += rows;
  }
  take_bitmap(made, out, w, h);
  flags |= IMAGE_LOADED;
  return 0;
}

int image::realise_alpha() {
  if (!bitmap || !mem::is_allocated(&alpha_dib)) return ERROR_PARAMETER;
  int w = 0, h = 0;
  uint32_t* bits = nullptr;
  win::HBITMAP made = bitmap_from_dib(&alpha_dib, true, &w, &h, &bits);
  if (!made) return ERROR_EOD;
  if (bitmap->alpha_hbitmap) win::DeleteObject(bitmap->alpha_hbitmap);
  bitmap->alpha_hbitmap = made;
  flags |= IMAGE_ALPHA;
  return 0;
}
