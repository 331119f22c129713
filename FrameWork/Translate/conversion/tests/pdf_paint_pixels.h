// The pixels of a painted page's bitmap, 0x00BBGGRR top row first, for the
// painting and shading tests.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "Platform/win/gdi.h"

// A stream object of a test PDF: its dictionary's entries and its bytes.
inline std::string pth_stream_object(const std::string& dictionary, const std::string& data) {
  return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

inline std::vector<uint32_t> pth_bitmap_pixels(win::HBITMAP bitmap, int width, int height) {
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = win::BI_RGB;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
  win::HDC screen = win::GetDC(nullptr);
  win::GetDIBits(screen, bitmap, 0, UINT(height), pixels.data(), &info, win::DIB_RGB_COLORS);
  win::ReleaseDC(nullptr, screen);
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// A converter that paints each page and keeps its pixels (0x00RRGGBB).
class pth_page_painter : public pdf_to_html {
 public:
  int pdf_page_image_to_image(int page) override {
    pdf_html_page record(&page_image);
    record.converter = this;
    record.exporting = 1;
    painted = paint_page_contents(page, &record);
    if (painted < 0 || !record.page_bitmap) return 0;
    width = record.page_bitmap_width;
    height = record.page_bitmap_height;
    pixels = pth_bitmap_pixels(record.page_bitmap, width, height);
    return 0;
  }
  int painted = -1;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// A P6 picture (pdftoppm's output): its size and its RGB bytes.
struct pth_ppm {
  int width = 0, height = 0;
  const uint8_t* rgb = nullptr;
};

inline pth_ppm pth_read_ppm(const std::string& bytes) {
  // Header: magic, width, height, maximum, one white-space byte.
  size_t at = 0;
  auto word = [&]() {
    while (at < bytes.size() && std::isspace(uint8_t(bytes[at]))) ++at;
    const size_t start = at;
    while (at < bytes.size() && !std::isspace(uint8_t(bytes[at]))) ++at;
    return bytes.substr(start, at - start);
  };
  pth_ppm ppm;
  if (word() != "P6") return ppm;
  const int w = std::atoi(word().c_str()), h = std::atoi(word().c_str());
  word();
  ++at;
  if (w <= 0 || h <= 0 || bytes.size() < at + size_t(w) * size_t(h) * 3) return ppm;
  ppm.width = w;
  ppm.height = h;
  ppm.rgb = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
  return ppm;
}

// The share of pixels (in percent) of a painted page (0x00RRGGBB, top row
// first) differing from a P6 picture by more than 25 of 255 in a channel,
// over the area both cover.
inline double pth_differing_percent(const std::vector<uint32_t>& pixels, int width, int height,
                                    const std::string& ppm_bytes) {
  const pth_ppm ppm = pth_read_ppm(ppm_bytes);
  if (!ppm.rgb) return 100;
  const int cw = std::min(ppm.width, width), ch = std::min(ppm.height, height);
  if (cw <= 0 || ch <= 0) return 100;
  int64_t differing = 0;
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      const uint8_t* theirs = ppm.rgb + (size_t(y) * size_t(ppm.width) + size_t(x)) * 3;
      const uint32_t mine = pixels[size_t(y) * size_t(width) + size_t(x)];
      const int r = int(mine >> 16) & 0xFF, g = int(mine >> 8) & 0xFF, b = int(mine) & 0xFF;
      if (std::abs(r - theirs[0]) > 25 || std::abs(g - theirs[1]) > 25 || std::abs(b - theirs[2]) > 25) ++differing;
    }
  return 100.0 * double(differing) / double(int64_t(cw) * ch);
}
