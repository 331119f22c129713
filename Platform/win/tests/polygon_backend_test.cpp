// The polygon back end is opened under its own file name beside the program.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/win/polygon_clipper.h"

TEST(PolygonBackEnd, OpensBesideTheProgramAndCombines) {
  using win::detail::polygon;
  using win::detail::polygon_set;
  const polygon_set a{polygon{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  const polygon_set b{polygon{{5, 5}, {15, 5}, {15, 15}, {5, 15}}};
  polygon_set out;
  ASSERT_TRUE(win::detail::combine_polygons(a, b, win::RGN_AND, &out)) << "libqvxpolyclip.so not opened";
  ASSERT_EQ(out.size(), 1u);
  EXPECT_DOUBLE_EQ(std::abs(win::detail::polygon_double_area(out[0])), 50.0);
}
