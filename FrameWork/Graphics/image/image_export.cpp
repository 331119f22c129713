// Exporting an image (DIBs, BMP files and images, raw RGB bytes), resizing
// it and flattening its transparency. Every export reads the picture from
// its bitmaps again (a DIB section's own pixels, else a rendering): the
// image keeps no pixels of its own.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/cloud.h"
#include "Platform/file_save.h"
#include "Platform/win/gdi.h"
#include "Platform/win_error.h"

using namespace image_detail;

namespace {

int windows_error_code() {
  const int code = static_cast<int>(win_error::get_last() & 0xFFFF);
  return code ? code : int(win_error::not_enough_memory);
}

// Room for the picture's rendered pixels.
int sized_pixels(const image* picture, std::vector<uint32_t>* pixels) {
  try {
    pixels->resize(size_t(picture->width) * size_t(picture->height));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY | win_error::not_enough_memory;
  }
  return 0;
}

}  // namespace

int image::render_failed(int code, const char* operation, int step) {
  if (code == win_error::not_enough_memory) mb::memory(operation, code);
  else mb::internal(operation, step, code);
  return ERROR_WINDOWS_API | code;
}

// The bitmap's own pixels where it keeps them and nothing is drawn over a
// background; else the picture rendered into `scratch`. Writers read the
// rows from there: a 12-megapixel picture is not copied once more on its way
// out. The fourth byte of the bitmap's own pixels may be anything.
int image::export_pixels(std::vector<uint32_t>* scratch, bool transparency, const char* operation, int step,
                         const uint32_t** pixels) {
  if (!transparency && bitmap->bits) {
    win::BITMAP own{};
    if (win::GetObjectA(bitmap->hbitmap, sizeof own, &own) && own.bmWidth == width && own.bmHeight == height) {
      *pixels = static_cast<const uint32_t*>(bitmap->bits);
      return 0;
    }
  }
  int result = sized_pixels(this, scratch);
  if (result < 0) return result;
  if (render_32(scratch->data(), transparency) < 0) return render_failed(windows_error_code(), operation, step);
  *pixels = scratch->data();
  return 0;
}

int image::render_24(mem_acd_s* block, bool file_header, int extra, const char* id_name, const char* operation,
                     bool transparency) {
  if (!bitmap || !bitmap->hbitmap || width <= 0 || height <= 0) return ERROR_SOFT;
  std::vector<uint32_t> scratch;
  const uint32_t* pixels = nullptr;
  int result = export_pixels(&scratch, transparency, operation, 1, &pixels);
  if (result < 0) return result;
  const int64_t stride = dib_stride(width, 24);
  const int header = file_header ? DIB_HEADERS_SIZE : INFO_HEADER_SIZE;
  const int64_t total = stride * height + header + extra;
  result = allocate_block(block, id_name, "Images", total);
  if (result < 0) return result;
  uint8_t* p = block_bytes(block);
  uint8_t headers[DIB_HEADERS_SIZE];
  write_dib_headers(headers, width, height, 24, 0, static_cast<uint32_t>(total), DIB_HEADERS_SIZE);
  std::memcpy(p, file_header ? headers : headers + FILE_HEADER_SIZE, size_t(header));
  for (int y = 0; y < height; ++y) {
    const uint32_t* source = pixels + size_t(y) * width;
    uint8_t* row = p + header + stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = uint8_t(source[x]);
      row[3 * x + 1] = uint8_t(source[x] >> 8);
      row[3 * x + 2] = uint8_t(source[x] >> 16);
    }
  }
  return 0;
}

// ---- DIBs and BMP ----

namespace {

// The screen format's DIB (32 bits, no colour table) of the pixels,
// bottom-up and opaque, at `at`. The block puts its header before the
// pixels, so `at` need not be aligned for whole pixels: each is copied.
void write_screen_rows(uint8_t* at, const uint32_t* pixels, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const uint32_t* source = pixels + size_t(y) * width;
    uint8_t* row = at + size_t(height - 1 - y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const uint32_t opaque = source[x] | 0xFF000000u;
      std::memcpy(row + size_t(x) * 4, &opaque, 4);
    }
  }
}

}  // namespace

int image::export_dib(mem_acd_s* block) {
  if (!block) return ERROR_PARAMETER;
  if (!bitmap || !bitmap->hbitmap) return ERROR_SOFT;
  std::vector<uint32_t> scratch;
  const uint32_t* pixels = nullptr;
  int result = export_pixels(&scratch, false, "image::export_dib", 1, &pixels);
  if (result < 0) return result;
  const int64_t total = INFO_HEADER_SIZE + int64_t(width) * height * 4;
  result = allocate_block(block, "Export DIB", "Images", total);
  if (result < 0) return result;
  uint8_t headers[DIB_HEADERS_SIZE];
  write_dib_headers(headers, width, height, 32, 0, 0, 0);
  std::memcpy(block_bytes(block), headers + FILE_HEADER_SIZE, INFO_HEADER_SIZE);
  write_screen_rows(block_bytes(block) + INFO_HEADER_SIZE, pixels, width, height);
  block->used = static_cast<int>(total);
  return height;
}

int image::export_bmp(mem_acd_s* block) {
  if (!block) return ERROR_PARAMETER;
  if (!bitmap || !bitmap->hbitmap) return ERROR_SOFT;
  std::vector<uint32_t> scratch;
  const uint32_t* pixels = nullptr;
  int result = export_pixels(&scratch, false, "image::export_bmp", block == &dib ? 1 : 2, &pixels);
  if (result < 0) return result;
  const int64_t bytes = int64_t(width) * height * 4;
  const int64_t total = bytes + 58;
  result = allocate_block(block, "Export BMP", "Images", total);
  if (result < 0) return result;
  write_dib_headers(block_bytes(block), width, height, 32, 0, static_cast<uint32_t>(total), DIB_HEADERS_SIZE);
  write_screen_rows(block_bytes(block) + DIB_HEADERS_SIZE, pixels, width, height);
  block->used = static_cast<int>(total);
  return height;
}

// A local file gets the same bytes as export_bmp(block) would hold, but the
// rows go out in slices through one save, so that a big picture is not
// copied whole into a block on its way to the disk; a cloud name goes
// through the block.
int image::export_bmp(const char* name) {
  if (!name || !*name) return ERROR_PARAMETER;
  if (file_cloud::is_cloud_file(name)) {
    int result = export_bmp(&dib);
    if (result < 0) return result;
    result = write_whole_file(name, block_bytes(&dib), size_t(dib.used));
    release_block(&dib);
    return result;
  }
  release_block(&dib);
  if (!bitmap || !bitmap->hbitmap) return ERROR_SOFT;
  std::vector<uint32_t> scratch;
  const uint32_t* pixels = nullptr;
  int result = export_pixels(&scratch, false, "image::export_bmp", 1, &pixels);
  if (result < 0) return result;
  const int64_t total = int64_t(width) * height * 4 + 58;
  if (width <= 0 || height <= 0 || total > INT32_MAX) return IMAGE_TOO_LARGE;
  uint8_t headers[DIB_HEADERS_SIZE];
  write_dib_headers(headers, width, height, 32, 0, static_cast<uint32_t>(total), DIB_HEADERS_SIZE);
  // Rows bottom-up, a slice of about a megabyte at a time, then the four
  // zero bytes the block version ends with.
  const int slice_rows = std::max(1, (1 << 18) / width);
  std::vector<uint32_t> slice;
  try {
    slice.resize(size_t(std::min(slice_rows, height)) * size_t(width));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY | win_error::not_enough_memory;
  }
  platform::file_save save;
  bool written = save.begin(name) && save.write(headers, sizeof headers);
  for (int done = 0; written && done < height;) {
    const int rows = std::min(slice_rows, height - done);
    write_screen_rows(reinterpret_cast<uint8_t*>(slice.data()), pixels + size_t(height - done - rows) * width, width,
                      rows);
    written = save.write(slice.data(), size_t(rows) * width * 4);
    done += rows;
  }
  const uint8_t end[4] = {0, 0, 0, 0};
  if (written && save.write(end, sizeof end) && save.commit()) return 0;
  return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF);
}

int image::export_raw(mem_acd_s* block, int raw_flags) {
  if (!block) return ERROR_PARAMETER;
  int result = render_24(&dib, false, 0, "Export RAW", "image::export_raw", false);
  if (result < 0) return result;
  const int64_t stride = dib_stride(width, 24);
  const bool padded = (raw_flags & IMAGE_RAW_DIB_ROWS) != 0;
  const int64_t row_bytes = padded ? stride : int64_t(width) * 3;
  result = allocate_block(block, "Export RAW", "Images", row_bytes * height);
  if (result < 0) return result;
  const uint8_t* source = block_bytes(&dib) + INFO_HEADER_SIZE;
  uint8_t* target = block_bytes(block);
  const bool bottom_up = (raw_flags & IMAGE_RAW_BOTTOM_UP) != 0;
  const bool bgr = (raw_flags & IMAGE_RAW_BGR) != 0;
  for (int y = 0; y < height; ++y) {
    // DIB row r holds picture row height - 1 - r.
    const uint8_t* row = source + stride * (bottom_up ? y : height - 1 - y);
    uint8_t* out = target + row_bytes * y;
    if (bgr) {
      std::memcpy(out, row, size_t(width) * 3);
    } else {
      for (int x = 0; x < width; ++x) {
        out[3 * x] = row[3 * x + 2];
        out[3 * x + 1] = row[3 * x + 1];
        out[3 * x + 2] = row[3 * x];
      }
    }
  }
  block->used = static_cast<int>(row_bytes * height);
  return 0;
}

// ---- Resizing and flattening ----

namespace {

int rounded_side(int64_t numerator, int64_t denominator) {
  const int64_t value = (2 * numerator + denominator) / (2 * denominator);
  return static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(value, INT32_MAX)));
}

// The halftone stretch of a reduction: each new pixel is the average of the
// old pixels its box covers, edge pixels weighted by how much of them it
// covers, in fixed point.
struct box_weights {
  std::vector<int> first;      // the first source pixel of each target pixel
  std::vector<int> count;      // how many source pixels
  std::vector<uint32_t> weight;  // per target pixel, `count` weights summing to 1 << 16
  int stride = 0;
};

box_weights weights_for(int from, int to) {
  box_weights w;
  const double scale = double(from) / to;
  w.stride = static_cast<int>(scale) + 3;
  w.first.resize(size_t(to));
  w.count.resize(size_t(to));
  w.weight.assign(size_t(to) * w.stride, 0);
  for (int i = 0; i < to; ++i) {
    const double start = i * scale, end = (i + 1) * scale;
    const int first = static_cast<int>(start);
    const int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
    w.first[i] = first;
    w.count[i] = last - first + 1;
    uint32_t total = 0;
    for (int k = 0; k < w.count[i]; ++k) {
      const double covered = std::min(end, double(first + k + 1)) - std::max(start, double(first + k));
      const uint32_t value = static_cast<uint32_t>(covered / scale * 65536.0 + 0.5);
      w.weight[size_t(i) * w.stride + k] = value;
      total += value;
    }
    // The rounding left over goes to the widest share, so that a flat
    // colour stays exactly that colour.
    if (total != 65536 && w.count[i] > 0) w.weight[size_t(i) * w.stride] += 65536 - total;
  }
  return w;
}

std::vector<uint32_t> box_reduce(const uint32_t* pixels, int width, int height, int to_width, int to_height) {
  const box_weights across = weights_for(width, to_width), down = weights_for(height, to_height);
  std::vector<uint32_t> result(size_t(to_width) * to_height);
  // One new row at a time: the old rows it covers summed into one row of
  // four channels (16 weight bits, so at most 255 << 16), then that row
  // reduced across. The channels are the pixel's bytes, in their order.
  const size_t lanes = size_t(width) * 4;
  std::vector<uint32_t> column(lanes);
  for (int y = 0; y < to_height; ++y) {
    std::fill(column.begin(), column.end(), 0u);
    const uint32_t* weight = &down.weight[size_t(y) * down.stride];
    for (int k = 0; k < down.count[y]; ++k) {
      const uint32_t w = weight[k];
      const uint8_t* row = reinterpret_cast<const uint8_t*>(pixels + size_t(down.first[y] + k) * width);
      for (size_t i = 0; i < lanes; ++i) column[i] += row[i] * w;
    }
    // Eight fraction bits kept, so that the sums across (24 fraction bits)
    // stay in 32 bits.
    for (size_t i = 0; i < lanes; ++i) column[i] = (column[i] + 128) >> 8;
    uint32_t* out = result.data() + size_t(y) * to_width;
    for (int x = 0; x < to_width; ++x) {
      const uint32_t* w = &across.weight[size_t(x) * across.stride];
      const uint32_t* source = column.data() + size_t(across.first[x]) * 4;
      uint32_t b = 0, g = 0, r = 0;
      for (int k = 0; k < across.count[x]; ++k) {
        b += source[4 * k] * w[k];
        g += source[4 * k + 1] * w[k];
        r += source[4 * k + 2] * w[k];
      }
      auto channel = [](uint32_t sum) { return std::min<uint32_t>(255, (sum + (1u << 23)) >> 24); };
      out[x] = 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
  }
  return result;
}

}  // namespace

int image::resize(int size, int resize_flags) { return resize(size, size, resize_flags); }

int image::reduce_halftone(int w, int h) {
  // The pixels where the bitmap keeps them, else a rendering.
  std::vector<uint32_t> pixels;
  const uint32_t* source = static_cast<const uint32_t*>(bitmap->bits);
  if (!source) {
    int result = sized_pixels(this, &pixels);
    if (result < 0) return result;
    if (render_32(pixels.data(), false) < 0) return render_failed(windows_error_code(), "image::resize", 2);
    source = pixels.data();
  }
  const std::vector<uint32_t> reduced = box_reduce(source, width, height, w, h);
  std::vector<uint32_t>().swap(pixels);
  int result = 0;
  // The new picture's packed DIB, taken as a device context load takes one.
  const int64_t total = DIB_HEADERS_SIZE + int64_t(w) * h * 4;
  result = allocate_block(&dib, "Load(DC)", "Images", total);
  if (result < 0) return result;
  uint8_t* p = block_bytes(&dib);
  write_dib_headers(p, w, h, 32, 0, static_cast<uint32_t>(total), DIB_HEADERS_SIZE);
  write_screen_rows(p + DIB_HEADERS_SIZE, reduced.data(), w, h);
  mem_acd_s made{};
  std::swap(made, dib);
  release();
  result = realise_dib(&made);
  release_block(&made);
  if (result < 0) {
    free_holder();
    return result;
  }
  flags |= IMAGE_LOADED;
  return 0;
}

int image::resize(int new_width, int new_height, int resize_flags) {
  if (!bitmap || !bitmap->hbitmap || width <= 0 || height <= 0) return ERROR_SOFT;
  // 1-2. The header kept, and the new size.
  const image_header_s kept = header();
  const bool percent = (resize_flags & IMAGE_RESIZE_PERCENT_MASK) != 0;
  int w = 0, h = 0;
  if (resize_flags & IMAGE_RESIZE_KEEP_ASPECT) {
    if (width > height) {
      w = percent ? static_cast<int>(int64_t(new_width) * width / 100) : new_width;
      h = rounded_side(int64_t(w) * height, width);
    } else {
      h = percent ? static_cast<int>(int64_t(new_height) * height / 100) : new_height;
      w = rounded_side(int64_t(h) * width, height);
    }
  } else {
    w = percent ? static_cast<int>(int64_t(new_width) * width / 100) : new_width;
    h = percent ? static_cast<int>(int64_t(new_height) * height / 100) : new_height;
  }
  if (w <= 0 || h <= 0) return ERROR_RANGE;
  if (over_pixel_limit(w, h)) return IMAGE_TOO_LARGE;
  // A halftone reduction averages the pixels each new one covers.
  if ((resize_flags & IMAGE_RESIZE_STRETCH_MASK) == 0 && w <= width && h <= height) {
    const int result = reduce_halftone(w, h);
    if (result < 0) return result;
    restore_after_resize(kept);
    return 0;
  }
  // 3. The work DC and bitmap.
  win::HDC screen = win::GetDC(nullptr);
  win::HDC memory = win::CreateCompatibleDC(screen);
  win::HBITMAP target = memory ? win::CreateCompatibleBitmap(screen, w, h) : nullptr;
  win::ReleaseDC(nullptr, screen);
  if (!memory || !target) {
    const int code = windows_error_code();
    if (memory) win::DeleteDC(memory);
    if (!silent) mb::memory("image::resize", code);
    return ERROR_WINDOWS_API | code;
  }
  win::HGDIOBJ old = win::SelectObject(memory, target);
  // 4. The stretch mode.
  switch (resize_flags & IMAGE_RESIZE_STRETCH_MASK) {
    case 0x00: win::SetStretchBltMode(memory, win::HALFTONE); break;
    case 0x10: win::SetStretchBltMode(memory, win::COLORONCOLOR); break;
    case 0x20: win::SetStretchBltMode(memory, win::BLACKONWHITE); break;
    default: break;
  }
  // 5. Drawn into the whole bitmap, then taken back from the DC.
  drawto(memory, win::RECT{0, 0, w, h}, win::RECT{}, IMAGE_DRAW_STRETCH | IMAGE_DRAW_KEEP_STRETCH_MODE);
  const int result = load(memory, nullptr);
  win::SelectObject(memory, old);
  win::DeleteDC(memory);
  win::DeleteObject(target);
  if (result < 0) return result;
  restore_after_resize(kept);
  return 0;
}

// 6. The kept properties; the size is the new one.
void image::restore_after_resize(const image_header_s& kept) {
  type = kept.type;
  std::memcpy(note, kept.note, sizeof note);
  std::memcpy(software, kept.software, sizeof software);
  std::memcpy(description, kept.description, sizeof description);
  std::memcpy(transparent_color, kept.transparent_color, sizeof transparent_color);
  std::memcpy(background_color, kept.background_color, sizeof background_color);
  // The new picture was drawn over its background: no alpha bitmap claims
  // it any more.
  flags = (kept.flags & ~IMAGE_ALPHA) | IMAGE_LOADED;
  if (kept.flags & IMAGE_ALPHA) flags &= ~IMAGE_TRANSPARENT;
}

int image::filter_remove_transparency() {
  if (!bitmap || !bitmap->hbitmap) return ERROR_SOFT;
  mem_acd_s work{};
  int result = render_24(&work, false, 0, "Export PNG", "image::filter_remove_transparency", true);
  if (result < 0) return result;
  // Loaded as a DIB: the alpha bitmap and the transparent bit are gone.
  result = load_dib(block_bytes(&work), work.used);
  release_block(&work);
  return result;
}
