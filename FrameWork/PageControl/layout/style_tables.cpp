// The HTML font size steps and the font-weight keywords of the style cache.
#include "FrameWork/PageControl/layout/style_tables.h"

namespace style_tables {

const int16_t size_step_points[SIZE_STEPS + 1] = {0, 75, 100, 120, 140, 180, 240, 360};

const uint8_t decoration_lines_of_code[DECORATION_LINE_CODES] = {0, 1, 2, 4, 3, 5, 7, 6};

namespace {

// font-weight ordinals: Normal, Bold, Bolder, Light, Lighter, "100" to "900".
constexpr int16_t weight_by_ordinal[] = {0, 400, 700, 700, 100, 100, 100, 200, 300, 400, 500, 600, 700, 800, 900};

}  // namespace

int16_t weight_of_keyword(uint8_t ordinal) {
  if (ordinal == KEYWORD_INITIAL_VALUE) return 400;
  if (ordinal < sizeof weight_by_ordinal / sizeof weight_by_ordinal[0]) return weight_by_ordinal[ordinal];
  return 0;
}

}  // namespace style_tables
