// The drag tools' arithmetic: measures by unit and their rounding, the
// auto-scroll pace, column pairs in percent and image grips.
#include "FrameWork/PageControl/view/pc_drag_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Converts between page units, pixels and packed measures, which carry the unit in their top five
// bits and a scaled number in the low 26. One table of unit rows drives packing, unpacking,
// rounding and text, so these agree on each unit's scale. The column and image functions hand back
// the given measures with ok false when they cannot apply. No state is kept between calls.
constexpr double TWIPS_PER_INCH = 1440.0;

// Fractional inches store 10000 per unit because a 0.0625 step needs four decimals; 100 would lose
// two.
struct unit_scale {
  uint32_t measure_class;
  double per_twip;      // units per page unit
  double step, fine;    // rounding steps (fine from 200 percent zoom)
  double stored;        // stored number per unit
  const char* suffix;
};

const unit_scale scales[] = {
    {MEASURE_POINTS, 1.0 / 20, 1, 0.1, 100, "pt"},
    {MEASURE_PICAS, 1.0 / 240, 0.1, 0.05, 100, "pc"},
    {MEASURE_INCH_FRACTION, 1.0 / TWIPS_PER_INCH, 0.125, 0.0625, 10000, "in"},
    {MEASURE_INCH_TENTHS, 1.0 / TWIPS_PER_INCH, 0.1, 0.05, 100, "in"},
    {MEASURE_PIXELS, 1.0 / 15, 1, 0.1, 100, "px"},
    {MEASURE_MM, 25.4 / TWIPS_PER_INCH, 1, 0.1, 100, "mm"},
    {MEASURE_PERCENT, 0, 1, 1, 100, "%"},
};

const unit_scale& scale_of(uint32_t measure) {
  for (const unit_scale& s : scales)
    if ((measure & MEASURE_CLASS_MASK) == s.measure_class) return s;
  // The fallback goes by position, so the pixel row must stay at index 4.
  return scales[4];  // pixels
}

// Negative numbers become 0 before the unsigned cast; 12.5 points is stored as 1250.
uint32_t pack(const unit_scale& s, double number) {
  const auto stored = static_cast<uint32_t>(std::llround(std::max(0.0, number) * s.stored));
  return s.measure_class | (stored & MEASURE_VALUE_MASK);
}

double number_of(uint32_t measure) { return (measure & MEASURE_VALUE_MASK) / scale_of(measure).stored; }

// A half goes down: 2.5 is 2.
int round_half_down(double value) { return static_cast<int>(std::ceil(value - 0.5)); }

}  // namespace

uint32_t pc_unit_measure_class(uint32_t unit) {
  static const uint32_t classes[] = {MEASURE_PIXELS,      MEASURE_POINTS, MEASURE_PICAS, MEASURE_INCH_FRACTION,
                                     MEASURE_INCH_TENTHS, MEASURE_MM,     MEASURE_PIXELS};
  return unit < 7 ? classes[unit] : MEASURE_PIXELS;
}

std::string pc_measure_text(uint32_t measure) {
  // Tested first, since these class bits match no row and would be printed as pixels.
  if (measure == 0xFFFFFFFFu) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%g%s", number_of(measure), scale_of(measure).suffix);
  return text;
}

pc_guide_measure pc_guide_measure_at(int32_t x, uint32_t measure, int zoom, bool round) {
  const unit_scale& s = scale_of(measure);
  double number = x * s.per_twip;
  int32_t at = x;
  if (round) {
    const double step = zoom >= 200 ? s.fine : s.step;
    // The position is recomputed from the rounded number so both agree: x 250 in points is 12.5,
    // which gives 13pt at x 260, but stays 12.5pt from 200 percent zoom.
    number = std::round(number / step) * step;
    at = static_cast<int32_t>(std::lround(number / s.per_twip));
  }
  const uint32_t packed = pack(s, number);
  return {packed, at, pc_measure_text(packed)};
}

unsigned pc_auto_scroll_interval(int far, int scroll_bar_height) {
  // With a bar height of 17, 18 pixels out gives 16, 9 to 17 give 48, and less gives 80.
  if (far > scroll_bar_height) return 16;
  if (far > scroll_bar_height / 2) return 48;
  return 80;
}

int pc_auto_scroll_divisor(uint64_t held) {
  // A smaller divisor scrolls further: a 720 pixel view moves 30, then 40, then 60 per tick.
  if (held >= 3000) return 12;
  if (held >= 1500) return 18;
  return 24;
}

pc_column_pair pc_column_pair_resize(uint32_t left, uint32_t right, int left_px, int right_px, int new_left_px) {
  if ((left & MEASURE_CLASS_MASK) != MEASURE_PERCENT || (right & MEASURE_CLASS_MASK) != MEASURE_PERCENT ||
      left_px <= 0 || right_px <= 0)
    return {false, left, right};
  // The boundary stays strictly inside the two columns.
  new_left_px = std::clamp(new_left_px, 1, left_px + right_px - 1);
  const int new_right_px = left_px + right_px - new_left_px;
  // Fractions of a percent are dropped here, so the sum kept below is of whole percents.
  const int old_l = round_half_down(number_of(left)), old_r = round_half_down(number_of(right));
  int l = std::clamp(round_half_down(old_l * static_cast<double>(new_left_px) / left_px), 1, 99);
  int r = std::clamp(round_half_down(old_r * static_cast<double>(new_right_px) / right_px), 1, 99);
  // The pair keeps its sum: the larger half of the difference goes left.
  const int sum = old_l + old_r, d = sum - (l + r);
  // Widths of 25 and 25 percent at 100 pixels each, with the left moved to 110, round to 27 and
  // 22; the missing 1 goes left, giving 28 and 22.
  const int to_left = d >= 0 ? (d + 1) / 2 : -((-d + 1) / 2);
  l += to_left;
  r += d - to_left;
  // Correcting the sum can push a column to 0: 1 and 1 percent may scale to 1 and 2, then 0 and 2,
  // and end here as 1 and 1.
  if (l < 1) l = 1, r = sum - 1;
  if (r < 1) r = 1, l = sum - 1;
  return {true, MEASURE_PERCENT | static_cast<uint32_t>(l * 100), MEASURE_PERCENT | static_cast<uint32_t>(r * 100)};
}

pc_image_size pc_image_resize(int grip, uint32_t width, uint32_t height, int dx, int dy) {
  // Per grip: how a pointer move changes the width and the height.
  int wx = 0, hy = 0;
  switch (grip) {
    case 10: wx = -1, hy = -1; break;
    case 11: hy = -1; break;
    case 12: wx = 1, hy = -1; break;
    case 13: wx = 1; break;
    case 14: wx = 1, hy = 1; break;
    case 15: hy = 1; break;
    case 16: wx = -1, hy = 1; break;
    case 17: wx = -1; break;
    default: return {false, width, height, false, false, 0, 0};
  }
  // The deltas are signed as growth, so dragging a left grip by -5 widens by 5.
  pc_image_size out{true, width, height, true, true, wx * dx, hy * dy};
  auto change = [](uint32_t* value, int delta, bool* follow, int* accepted) {
    if (delta == 0) return;
    const uint32_t unit = *value & MEASURE_CLASS_MASK;
    if (*value != 0xFFFFFFFFu && unit == MEASURE_PIXELS) {
      const int pixels = round_half_down((*value & MEASURE_VALUE_MASK) / 100.0);
      // A side never drops below 1 pixel, and the accepted change shrinks to match: 10 pixels with
      // -30 gives 1 and -9.
      const int changed = std::max(1, pixels + delta);
      *accepted = changed - pixels;
      *value = MEASURE_PIXELS | static_cast<uint32_t>(changed * 100);
    } else if (unit == MEASURE_PERCENT || unit == MEASURE_MM || unit == MEASURE_INCH_FRACTION ||
               unit == MEASURE_PICAS || unit == MEASURE_POINTS || unit == 0x08000000u) {
      // Kept as written while the outline still follows.
    } else {
      *follow = false;
      *accepted = 0;
    }
  };
  change(&out.width, wx * dx, &out.follow_x, &out.dx);
  change(&out.height, hy * dy, &out.follow_y, &out.dy);
  return out;
}
