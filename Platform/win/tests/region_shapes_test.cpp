// Elliptic and rounded regions row by row against the shape's equation, and
// FillRgn painting exactly the region's pixels through a DC's own clip.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/win/region_shapes.h"
#include "Platform/win/tests/memory_canvas.h"

namespace win {
namespace {

using testing::memory_canvas;

// Pixels are compared with the ink exactly, so an edge blended to grey would count as unpainted.
constexpr COLORREF REGION_INK = RGB(0, 0, 0), REGION_PAPER = RGB(255, 255, 255);

// Whether a pixel's centre lies in the ellipse inscribed in the box.
bool in_ellipse(const RECT& box, int x, int y) {
  // The box's right and bottom lie outside it, as in any RECT. For {0, 0, 10, 10} the centre is 5
  // and the radius 5: pixel (0, 3) gives 0.81 + 0.09 = 0.90 and is in, pixel (0, 2) gives 0.81 +
  // 0.25 = 1.06 and is out. The box must not be empty, since the radii are divisors.
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
  const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
  // The small slack keeps a centre lying right on the curve inside when rounding lifts the sum
  // just above 1.
  return dx * dx + dy * dy <= 1.0 + 1e-9;
}

TEST(RegionShapes, AnEllipseHoldsThePixelsWhoseCentresLieInside) {
  // The boxes cover even and odd sizes, negative coordinates and a single pixel, whose centre is
  // the ellipse's own.
  for (const RECT& box : {RECT{0, 0, 10, 10}, RECT{3, 5, 20, 12}, RECT{-4, -4, 5, 9}, RECT{0, 0, 1, 1}}) {
    HRGN region = CreateEllipticRgnIndirect(&box);
    ASSERT_NE(region, nullptr);
    // The scan goes one pixel beyond the box on all sides, so a region that spills over its bounds
    // fails as well.
    for (int y = box.top - 1; y <= box.bottom; ++y)
      for (int x = box.left - 1; x <= box.right; ++x)
        EXPECT_EQ(PtInRegion(region, x, y) != FALSE, in_ellipse(box, x, y))
            << box.left << "," << box.top << "," << box.right << "," << box.bottom << " at " << x << "," << y;
    DeleteObject(region);
  }
}

TEST(RegionShapes, EmptyBoxesGiveEmptyRegionsAndReversedOnesAreOrdered) {
  RECT box{};
  // Left equals right, so the box has no width; a region is still made, and it is an empty one.
  HRGN empty = CreateEllipticRgn(5, 5, 5, 9);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  // The corners come in the wrong order and must give the same bounds as (0, 0, 10, 10).
  HRGN reversed = CreateEllipticRgn(10, 10, 0, 0);
  GetRgnBox(reversed, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 10);
  DeleteObject(empty);
  DeleteObject(reversed);
}

TEST(RegionShapes, ARoundedRectangleCutsOnlyItsCorners) {
  // The last two arguments are the full width and height of the corner ellipse, so each corner
  // curves with a radius of 5. Pixel (0, 0) lies 4.5 from the curve's centre both ways and is cut
  // off, while (4, 4) lies 0.5 away and stays.
  HRGN region = CreateRoundRectRgn(0, 0, 40, 20, 10, 10);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_FALSE(PtInRegion(region, 39, 19));
  EXPECT_TRUE(PtInRegion(region, 0, 10));
  EXPECT_TRUE(PtInRegion(region, 20, 0));
  EXPECT_TRUE(PtInRegion(region, 4, 4));
  EXPECT_TRUE(PtInRegion(region, 39, 10));
  DeleteObject(region);
}

TEST(RegionShapes, FillRgnPaintsTheRegionInsideTheClip) {
  memory_canvas canvas(30, 30, REGION_PAPER);
  // Both circles are centred on (12, 12), with radii 10 and 6. The hole lies wholly within the
  // ring, so XOR amounts to taking it out.
  HRGN ring = CreateEllipticRgn(2, 2, 22, 22), hole = CreateEllipticRgn(6, 6, 18, 18);
  CombineRgn(ring, ring, hole, RGN_XOR);
  // The clip cuts through the ring at row 12, so the loop below can tell a fill that ignores the
  // clip from one that obeys it.
  IntersectClipRect(canvas.dc, 0, 0, 30, 12);
  ASSERT_TRUE(FillRgn(canvas.dc, ring, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      EXPECT_EQ(canvas.at(x, y) == REGION_INK, y < 12 && PtInRegion(ring, x, y) != FALSE) << x << "," << y;
  // The clip the DC had is kept.
  RECT clip{};
  GetClipBox(canvas.dc, &clip);
  // A bottom of 30 would mean that FillRgn had dropped the caller's clip.
  EXPECT_EQ(clip.bottom, 12);
  EXPECT_FALSE(FillRgn(canvas.dc, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  DeleteObject(ring);
  DeleteObject(hole);
}

// A frame two columns wide and one row high: the rectangle's edge pixels,
// and for an ellipse the pixels one step from its outside.
TEST(RegionShapes, FrameRgnPaintsTheBorderOnly) {
  memory_canvas canvas(30, 30, REGION_PAPER);
  HRGN box = CreateRectRgn(5, 5, 15, 12);
  ASSERT_TRUE(FrameRgn(canvas.dc, box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 2, 1));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool inside = x >= 5 && x < 15 && y >= 5 && y < 12;
      // Columns 5, 6, 13 and 14 and rows 5 and 11 are frame; columns 7 to 12 of rows 6 to 10 stay
      // paper.
      const bool border = inside && (x < 7 || x >= 13 || y == 5 || y == 11);
      EXPECT_EQ(canvas.at(x, y) == REGION_INK, border) << x << "," << y;
    }
  // Without this the ink of the first frame would be taken for the ellipse's.
  canvas.fill(REGION_PAPER);
  HRGN round = CreateEllipticRgn(2, 2, 26, 20);
  ASSERT_TRUE(FrameRgn(canvas.dc, round, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool in = PtInRegion(round, x, y) != FALSE;
      // A pixel is edge when one of its four direct neighbours is outside; a diagonal neighbour
      // outside does not make it one.
      const bool edge = in && (!PtInRegion(round, x - 1, y) || !PtInRegion(round, x + 1, y) ||
                               !PtInRegion(round, x, y - 1) || !PtInRegion(round, x, y + 1));
      EXPECT_EQ(canvas.at(x, y) == REGION_INK, edge) << x << "," << y;
    }
  EXPECT_FALSE(FrameRgn(canvas.dc, round, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), -1, 1));
  DeleteObject(box);
  DeleteObject(round);
}

}  // namespace
}  // namespace win
