// Fixtures of the image tests: pictures read back as pixels, solid and
// patterned bitmaps in memory and scratch files.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/JPEG/codec/tests/jpeg_test_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "Platform/process.h"
#include "Platform/win/gdi.h"

namespace image_test {

using jpeg_test::bytes;

inline void put32be(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (24 - 8 * i));
}

// For one scope the record's silent-cancel flag is set, so that an export
// option page answers as cancelled without being shown.
class pages_cancelled {
 public:
  pages_cancelled() : saved_(support::app()->flags) { support::app()->flags |= mb::FLAG_SILENT_CANCEL; }
  ~pages_cancelled() { support::app()->flags = saved_; }
  pages_cancelled(const pages_cancelled&) = delete;
  pages_cancelled& operator=(const pages_cancelled&) = delete;

 private:
  uint64_t saved_;
};

// The largest working buffer the decoders ask for while one lives.
class largest_allocation {
 public:
  largest_allocation() {
    most_ = 0;
    image_detail::set_allocation_observer(&note);
  }
  ~largest_allocation() { image_detail::set_allocation_observer(nullptr); }
  largest_allocation(const largest_allocation&) = delete;
  largest_allocation& operator=(const largest_allocation&) = delete;
  int64_t bytes() const { return most_; }

 private:
  static void note(int64_t bytes) { most_ = std::max(most_, bytes); }
  static inline int64_t most_ = 0;
};

// A scratch file of this test process: CTest runs tests of one suite in
// processes of their own at the same time, and a shared name let one read
// the file another had just written.
inline std::string scratch(const std::string& name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp") + "/qvximage-" + std::to_string(platform::current_process_id()) + "-" + name;
}

// The picture's pixels as red, green, blue bytes, rows from the top.
inline bytes rgb_of(image& picture) {
  mem_acd_s raw{};
  if (picture.export_raw(&raw, 0) < 0) return {};
  bytes out(static_cast<uint8_t*>(raw.pointer), static_cast<uint8_t*>(raw.pointer) + raw.used);
  mem::release(&raw);
  return out;
}

// A peer's decoding: a command that prints "width height" on a line, then
// `channels` bytes a pixel, rows from the top.
inline bytes peer_pixels(const std::string& command, int channels, int* width, int* height) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  if (std::fscanf(pipe, "%d %d", width, height) != 2) {
    pclose(pipe);
    return {};
  }
  std::fgetc(pipe);
  bytes out(size_t(*width) * size_t(*height) * size_t(channels));
  out.resize(std::fread(out.data(), 1, out.size(), pipe));
  pclose(pipe);
  return out;
}

inline bool have_peer() { return std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0; }

// The largest difference of two byte runs; 1000 when their sizes differ.
inline int worst_difference(const bytes& a, const bytes& b) {
  if (a.size() != b.size()) return 1000;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

// A device-independent drawing surface: a memory DC with a 32-bit bitmap
// filled with one colour.
struct surface {
  win::HDC dc;
  win::HBITMAP bitmap;
  win::HGDIOBJ old;
  int width, height;
  surface(int w, int h, COLORREF fill) : width(w), height(h) {
    win::HDC screen = win::GetDC(nullptr);
    dc = win::CreateCompatibleDC(screen);
    bitmap = win::CreateCompatibleBitmap(screen, w, h);
    win::ReleaseDC(nullptr, screen);
    old = win::SelectObject(dc, bitmap);
    win::RECT all{0, 0, w, h};
    win::HBRUSH brush = win::CreateSolidBrush(fill);
    win::FillRect(dc, &all, brush);
    win::DeleteObject(brush);
  }
  ~surface() {
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    win::DeleteObject(bitmap);
  }
  COLORREF at(int x, int y) const { return win::GetPixel(dc, x, y); }
  // The bounding box of the pixels of one colour.
  win::RECT box_of(COLORREF color) const {
    win::RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at(x, y) == color) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
};

// A BMP file of the pattern (24 bits) written to a scratch file.
template <typename Colour>
std::string bmp_file(const std::string& name, int width, int height, Colour colour) {
  const std::string path = scratch(name);
  jpeg_test::write_file(path, jpeg_test::make_bmp(width, height, colour));
  return path;
}

inline auto solid(uint8_t r, uint8_t g, uint8_t b) {
  return [=](int, int, uint8_t* rgb) { rgb[0] = r, rgb[1] = g, rgb[2] = b; };
}

}  // namespace image_test
