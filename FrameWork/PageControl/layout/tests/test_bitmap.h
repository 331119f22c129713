// A small picture file for the tests that load images through the cache.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace compose_test {

// A 24-bit BMP of 2 x 2 grey pixels.
inline void write_bmp(const std::filesystem::path& path, int w = 2, int h = 2) {
  const int row = (w * 3 + 3) / 4 * 4;
  const uint32_t file_size = static_cast<uint32_t>(54 + row * h);
  std::vector<uint8_t> bytes(file_size, 0x80);
  std::memset(bytes.data(), 0, 54);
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
  put32(34, static_cast<uint32_t>(row * h));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), file_size);
}

}  // namespace compose_test
