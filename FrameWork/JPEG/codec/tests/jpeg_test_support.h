// Fixtures of the codec tests: bitmap images built in memory, scratch
// files, the JPEG tools of libjpeg run as peers, markers spliced into files.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"

namespace jpeg_test {

using bytes = std::vector<uint8_t>;

// A memory block released when the test ends.
struct block {
  mem_acd_s acd{};
  block() = default;
  explicit block(const bytes& content) {
    mem::alloc(&acd, 1, "test", "block", static_cast<int>(content.size()), 0);
    std::memcpy(acd.pointer, content.data(), content.size());
    acd.used = static_cast<int>(content.size());
  }
  ~block() {
    if (mem::is_allocated(&acd)) mem::release(&acd);
  }
  const uint8_t* data() const { return static_cast<const uint8_t*>(acd.pointer); }
};

inline uint32_t u32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24; }
inline void put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

// A bottom-up 24-bit BMP whose pixel (x, y from the top) is colour(x, y)
// as red, green, blue.
template <typename Colour>
bytes make_bmp(int width, int height, Colour colour, int bits = 24) {
  const int stride = (width * 3 + 3) & ~3;
  bytes bmp(54 + size_t(height) * stride, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(&bmp[2], uint32_t(bmp.size()));
  put32(&bmp[10], 54);
  put32(&bmp[14], 40);
  put32(&bmp[18], uint32_t(width));
  put32(&bmp[22], uint32_t(height));
  bmp[26] = 1;
  bmp[28] = uint8_t(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t rgb[3];
      colour(x, y, rgb);
      uint8_t* p = &bmp[54 + size_t(height - 1 - y) * stride + x * 3];
      p[0] = rgb[2];
      p[1] = rgb[1];
      p[2] = rgb[0];
    }
  return bmp;
}

inline bytes gradient_bmp(int width, int height) {
  return make_bmp(width, height, [&](int x, int y, uint8_t* rgb) {
    rgb[0] = uint8_t(x * 255 / (width > 1 ? width - 1 : 1));
    rgb[1] = uint8_t(y * 255 / (height > 1 ? height - 1 : 1));
    rgb[2] = uint8_t((x * 7 + y * 13) & 0xFF);
  });
}

// The blue, green, red bytes of pixel (x, y from the top) of a 24-bit BMP image.
inline const uint8_t* bmp_pixel(const uint8_t* bmp, int x, int y) {
  const int width = int(u32(bmp + 18)), height = int(u32(bmp + 22));
  const int stride = (width * 3 + 3) & ~3;
  return bmp + u32(bmp + 10) + size_t(height - 1 - y) * stride + x * 3;
}

inline std::string scratch(const std::string& name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp") + "/qvxcodec-" + name;
}

inline bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const bytes& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
}

inline bool file_exists(const std::string& path) { return std::ifstream(path).good(); }

inline bool have_tool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline int run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

// The file with an APP1 marker holding `payload` put right after SOI.
inline bytes with_app1(const bytes& jpeg, const bytes& payload) {
  bytes out(jpeg.begin(), jpeg.begin() + 2);
  const size_t length = payload.size() + 2;
  out.insert(out.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)});
  out.insert(out.end(), payload.begin(), payload.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// EXIF data of one directory: entries of tag, type, count and value word,
// followed by `tail` (texts the entries point at, offsets from the TIFF
// header). Little-endian unless `big`.
struct exif_entry {
  uint16_t tag, type;
  uint32_t count, value;
};

inline bytes exif_data(const std::vector<exif_entry>& entries, bool big, const bytes& tail = {}) {
  bytes out = {'E', 'x', 'i', 'f', 0, 0};
  auto put16 = [&](uint16_t v) {
    if (big) out.insert(out.end(), {uint8_t(v >> 8), uint8_t(v)});
    else out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
  };
  auto put32v = [&](uint32_t v) {
    if (big) { put16(uint16_t(v >> 16)); put16(uint16_t(v)); }
    else { put16(uint16_t(v)); put16(uint16_t(v >> 16)); }
  };
  out.push_back(big ? 'M' : 'I');
  out.push_back(big ? 'M' : 'I');
  put16(42);
  put32v(8);
  put16(uint16_t(entries.size()));
  for (const exif_entry& e : entries) {
    put16(e.tag);
    put16(e.type);
    put32v(e.count);
    if (e.tag == 274) { put16(uint16_t(e.value)); put16(0); }
    else put32v(e.value);
  }
  put32v(0);
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

// Offset from the TIFF header of the first byte after a directory of n
// entries and its next-directory word.
inline uint32_t tail_offset(size_t entries) { return uint32_t(8 + 2 + 12 * entries + 4); }

}  // namespace jpeg_test
