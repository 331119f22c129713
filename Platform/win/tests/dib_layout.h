// The header of a top-down 32-bit DIB, for tests that read and write a
// bitmap's pixels row by row.
#pragma once
#include "Platform/win/gdi.h"

namespace win_testing {

inline win::BITMAPINFO top_down_layout(int width, int height) {
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = win::BI_RGB;
  return info;
}

}  // namespace win_testing
