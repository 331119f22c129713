// A small icon drawn in code, as the bytes of an icon file (one 32-bit
// image and its mask) for win::add_icon_resource: the log tabs' icons.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The icon's pixels as blue, green and red for (x, y) with y = 0 at the top;
// every pixel is opaque.
struct icon_pixel_s {
  uint8_t blue, green, red;
};

inline std::vector<unsigned char> icon_file(int size, const std::function<icon_pixel_s(int x, int y)>& pixel) {
  std::vector<unsigned char> out;
  auto put16 = [&out](uint32_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const uint32_t side = static_cast<uint32_t>(size);
  const uint32_t pixels = side * side * 4, mask = side * 4;
  put16(0), put16(1), put16(1);  // ICONDIR
  out.push_back(static_cast<unsigned char>(size)), out.push_back(static_cast<unsigned char>(size));
  out.push_back(0), out.push_back(0);
  put16(1), put16(32), put32(40 + pixels + mask), put32(22);       // ICONDIRENTRY
  put32(40), put32(side), put32(side * 2), put16(1), put16(32);    // BITMAPINFOHEADER
  put32(0), put32(pixels + mask), put32(0), put32(0), put32(0), put32(0);
  for (int row = 0; row < size; ++row) {
    const int y = size - 1 - row;  // the rows are stored bottom up
    for (int x = 0; x < size; ++x) {
      const icon_pixel_s p = pixel(x, y);
      out.push_back(p.blue), out.push_back(p.green), out.push_back(p.red), out.push_back(255);
    }
  }
  out.insert(out.end(), mask, 0);
  return out;
}
