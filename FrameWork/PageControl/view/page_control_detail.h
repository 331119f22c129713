// What the page view's sources share: the measure words of the compose
// width (a unit class in the top bits, the number times 100 below).
#pragma once
#include <cstdint>

namespace pc_detail {

constexpr uint32_t PIXEL_MEASURE = 0x40000000;
constexpr uint32_t MEASURE_CLASS_MASK = 0xF8000000u;
constexpr uint32_t MEASURE_NUMBER_MASK = 0x03FFFFFF;

// A measure in pixels, or -1 for a measure of another unit (those wait for
// the SGML layer's conversions).
inline int measure_to_pixels(uint32_t measure) {
  if ((measure & MEASURE_CLASS_MASK) != PIXEL_MEASURE) return -1;
  return static_cast<int>((measure & MEASURE_NUMBER_MASK) / 100);
}

}  // namespace pc_detail
