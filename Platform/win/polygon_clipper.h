// Polygon simplification and boolean operations for polygon regions, served
// by the polygon back end (libqvxpolyclip.so), which is opened beside the program
// (or beside the library holding this layer) on the first polygon region:
// programs that never make one never map it.
#pragma once
#include <vector>

#include "Platform/win/gdi.h"

namespace win::detail {

using polygon = std::vector<POINT>;
using polygon_set = std::vector<polygon>;

// One polygon made simple under ALTERNATE (even-odd) or WINDING. False with
// the last error set: 126 when the back end cannot be opened, 87 when it
// cannot handle the input.
bool simplify_polygon(const polygon& input, int fill_mode, polygon_set* out);
// a and b (each under the nonzero rule) combined by RGN_AND, RGN_OR,
// RGN_DIFF or RGN_XOR; false with the last error set as above.
bool combine_polygons(const polygon_set& a, const polygon_set& b, int mode, polygon_set* out);

// Twice the signed area (positive when the points run counter-clockwise with
// y upwards); computed here, not in the back end.
double polygon_double_area(const polygon& points);

}  // namespace win::detail
