// The pixels of a painted page's bitmap, 0x00BBGGRR top row first, for the
// painting and shading tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/win/gdi.h"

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
