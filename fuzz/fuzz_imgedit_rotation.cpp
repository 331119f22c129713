// The rotation's sampling on pictures of random sizes, angles and flips:
// the first bytes choose the width, height, angle, flip and canvas rule;
// the rest is pixel data. Source and target are blocks of exactly their
// rows, so that ASan sees any pixel read or written outside them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FrameWork/Images/transforms/image_rotation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10 || size > (1u << 16)) return 0;
  const int width = 1 + (data[0] | data[1] << 8) % 300;
  const int height = 1 + (data[2] | data[3] << 8) % 200;
  int32_t raw_angle;
  std::memcpy(&raw_angle, data + 4, 4);
  // Whole and fractional degrees, past a full turn both ways.
  const double angle = (raw_angle % 144000) / 100.0;
  const int flip = data[8] % 3;
  const int expand = data[9] & 1;
  const rotation_geometry_s geometry = rotation_geometry(width, height, angle, expand);
  if (geometry.width <= 0 || geometry.height <= 0 || geometry.width > 2 * (width + height) ||
      geometry.height > 2 * (width + height))
    __builtin_trap();
  const uint8_t* pixels = data + 10;
  const size_t count = size - 10;
  std::vector<uint8_t> source(static_cast<size_t>(rotation_stride(width)) * height);
  for (size_t i = 0; i < source.size(); ++i) source[i] = count > 0 ? pixels[i % count] : 0;
  std::vector<uint8_t> target(static_cast<size_t>(rotation_stride(geometry.width)) * geometry.height);
  const uint8_t background[3] = {7, 8, 9};
  rotate_rows(rotation_rows_s{source.data(), width, height, rotation_stride(width)},
              rotation_rows_s{target.data(), geometry.width, geometry.height, rotation_stride(geometry.width)},
              geometry, flip, background);
  return 0;
}
