// A memory DC over a bitmap filled with one colour, for tests that check
// drawing by the pixels it leaves.
#pragma once
#include <vector>

#include "Platform/win/gdi.h"

namespace win::testing {

struct memory_canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  int width, height;

  // bits_per_pixel is 32, or 1 for a monochrome bitmap.
  memory_canvas(int w, int h, COLORREF colour = RGB(255, 255, 255), int bits_per_pixel = 32)
      : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(w, h, 1, bits_per_pixel == 1 ? 1 : 32, nullptr);
    old = SelectObject(dc, bitmap);
    fill(colour);
  }
  ~memory_canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  memory_canvas(const memory_canvas&) = delete;
  memory_canvas& operator=(const memory_canvas&) = delete;

  void fill(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
  int count(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += at(x, y) == colour;
    return n;
  }
  bool any(COLORREF colour, RECT box) const {
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        if (at(x, y) == colour) return true;
    return false;
  }
  // Row by row, top to bottom.
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.push_back(at(x, y));
    return out;
  }
};

}  // namespace win::testing
