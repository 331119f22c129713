// A small picture file for the tests that load images through the cache.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace compose_test {

// A 24-bit BMP of w x h pixels: its left half `left`, its right half
// `right` (or its top half and its bottom half), colours as 0x00BBGGRR;
// grey all over by default.
inline void write_bmp(const std::filesystem::path& path, int w = 2, int h = 2, uint32_t left = 0x808080,
                      uint32_t right = 0x808080, bool by_rows = false) {
  const int row = (w * 3 + 3) / 4 * 4;
  const uint32_t data = static_cast<uint32_t>(row * h), file_size = 54 + data;
  std::vector<uint8_t> bytes(file_size, 0);
  auto put16 = [&bytes](size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
  auto put32 = [&bytes](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, file_size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, data);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // Rows are stored bottom first.
      const uint32_t c = (by_rows ? h - 1 - y < h / 2 : x < w / 2) ? left : right;
      uint8_t* at = &bytes[54 + static_cast<size_t>(y * row + x * 3)];
      at[0] = static_cast<uint8_t>(c >> 16);  // blue, green, red
      at[1] = static_cast<uint8_t>(c >> 8);
      at[2] = static_cast<uint8_t>(c);
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), file_size);
}

}  // namespace compose_test
