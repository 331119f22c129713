// The arithmetic of the drag tools, apart from their windows: guide
// measures in a unit with their rounding, the auto-scroll's pace, the two
// column widths beside a dragged boundary, and an image grip's new size.
#pragma once
#include <cstdint>
#include <string>

// Measure classes (top five bits of a packed measure).
constexpr uint32_t MEASURE_PIXELS = 0x40000000u, MEASURE_PERCENT = 0x18000000u, MEASURE_MM = 0x10000000u;
constexpr uint32_t MEASURE_INCH_TENTHS = 0x30000000u, MEASURE_INCH_FRACTION = 0x68000000u;
constexpr uint32_t MEASURE_PICAS = 0x70000000u, MEASURE_POINTS = 0x80000000u;
constexpr uint32_t MEASURE_CLASS_MASK = 0xF8000000u, MEASURE_VALUE_MASK = 0x03FFFFFFu;

// The empty measure of a "Units:" option (0 Pixels ... 5 Millimeters, 6 Characters).
uint32_t pc_unit_measure_class(uint32_t unit);

// A guide at page x (page units) in the unit of `measure`: the new measure,
// the x it stands for and its text; rounded unless `round` is false.
struct pc_guide_measure {
  uint32_t measure;
  int32_t x;
  std::string text;
};
pc_guide_measure pc_guide_measure_at(int32_t x, uint32_t measure, int zoom, bool round);

// The auto-scroll timer's interval by how far (pixels) the pointer is out,
// and the part of the view height each tick scrolls after `held` ms far out.
unsigned pc_auto_scroll_interval(int far, int scroll_bar_height);
int pc_auto_scroll_divisor(uint64_t held);

// The widths of the columns left and right of a boundary moved so that the
// left one is `new_left_px` wide; false (and the widths unchanged) unless
// both are percentages.
struct pc_column_pair {
  bool ok;
  uint32_t left, right;
};
pc_column_pair pc_column_pair_resize(uint32_t left, uint32_t right, int left_px, int right_px, int new_left_px);

// An image grip (10 top-left ... 17 left) moved by (dx, dy) pixels: the new
// width and height measures and whether the outline follows each way; ok is
// false for an unknown grip.
struct pc_image_size {
  bool ok;
  uint32_t width, height;
  bool follow_x, follow_y;
  int dx, dy;  // the outline's accepted change, pixels, signs as the grip moves it
};
pc_image_size pc_image_resize(int grip, uint32_t width, uint32_t height, int dx, int dy);

// A measure as text ("70px", "12.5pt").
std::string pc_measure_text(uint32_t measure);
