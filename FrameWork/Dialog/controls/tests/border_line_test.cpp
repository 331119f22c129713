// Border lines checked by the pixels they leave on a white memory bitmap:
// raised extents, the rows a solid line fills, dot and dash runs, double
// strips, shaded halves, mitres, and the styles that draw nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/bc_border.h"
#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"

using namespace win;

namespace {

// Calls control_support::draw_border_line for one line at a time on a white memory bitmap and
// judges the result by the pixels that are no longer white. line fills the request for a canvas, a
// test may change it before drawing, and the canvas then lists the inked rows or columns. The
// request is also an output, because extents below the minimum come back raised. Each case of a
// table gets a fresh canvas, so that ink from one never counts for the next.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Three different channels let shades be told apart: half of (200, 100, 40) is (100, 50, 20) and a
// quarter is (50, 25, 10).
constexpr COLORREF kInk = RGB(200, 100, 40);

// A memory DC over a white bitmap.
// Border checks read which pixels are no longer white.
struct canvas : win::testing::memory_canvas {
  canvas(int w, int h) : memory_canvas(w, h, kWhite) {}
  // The rows holding any non-white pixel.
  std::vector<int> inked_rows() const {
    std::vector<int> rows;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at(x, y) != kWhite) {
          rows.push_back(y);
          // One inked pixel is enough, so each row is listed once, in rising order.
          break;
        }
    return rows;
  }
  std::vector<int> inked_columns_on_row(int y) const {
    std::vector<int> columns;
    for (int x = 0; x < width; ++x)
      if (at(x, y) != kWhite) columns.push_back(x);
    return columns;
  }
  int inked() const { return width * height - count(kWhite); }
};

// Fields not set here stay zero, so gdi is empty and the drawing goes to the canvas's own DC. With
// a minimum of 1, an extent of 0 is drawn as one pixel.
draw_border_line_s line(const canvas& c, int style, uint32_t flags, int x, int y, int w, int h) {
  draw_border_line_s r{};
  r.hdc = c.dc;
  r.minimum = 1;
  r.color = kInk;
  r.style = static_cast<int16_t>(style);
  r.x = x;
  r.y = y;
  r.rect_width = w;
  r.rect_height = h;
  r.flags = flags;
  return r;
}

TEST(BorderLine, ExtentsBelowTheMinimumAreRaisedAndWrittenBack) {
  canvas c(20, 20);
  draw_border_line_s r = line(c, PK_BORDER_STYLE_SOLID, DBL_SIDE_TOP, 2, 5, 10, 0);
  EXPECT_EQ(control_support::draw_border_line(&r), 0);
  EXPECT_EQ(r.rect_height, 1);
  EXPECT_EQ(c.inked_rows(), std::vector<int>{5});
  EXPECT_EQ(c.at(2, 5), kInk);
  // Ten columns from x 2 are 2 to 11, so 12 stays white.
  EXPECT_EQ(c.at(11, 5), kInk);
  EXPECT_EQ(c.at(12, 5), kWhite);
}

TEST(BorderLine, SolidBottomLineFillsTheRowsAboveItsY) {
  struct {
    // The first row fits y - (thickness + 1) / 2 in whole numbers: 10 - 1 = 9 for 1 and 2, and 10
    // - 2 = 8 for 3. Thicknesses 2 and 3 therefore reach row 10 itself.
    int thickness;
    std::vector<int> rows;
  } cases[] = {{1, {9}}, {2, {9, 10}}, {3, {8, 9, 10}}};
  for (const auto& k : cases) {
    canvas c(20, 20);
    draw_border_line_s r = line(c, PK_BORDER_STYLE_SOLID, DBL_SIDE_BOTTOM, 0, 10, 10, k.thickness);
    control_support::draw_border_line(&r);
    EXPECT_EQ(c.inked_rows(), k.rows) << "thickness " << k.thickness;
  }
}

TEST(BorderLine, SolidRightLineMovesBackByAllButOneColumn) {
  canvas c(20, 20);
  draw_border_line_s r = line(c, PK_BORDER_STYLE_SOLID, DBL_SIDE_RIGHT, 10, 0, 3, 5);
  control_support::draw_border_line(&r);
  // The left column is x - (width - 1) = 10 - 2 = 8, which makes x the last column filled.
  EXPECT_EQ(c.inked_columns_on_row(2), (std::vector<int>{8, 9, 10}));
}

TEST(BorderLine, MitredEndsNarrowTheInnerEdgeOfASolidTopLine) {
  canvas c(30, 20);
  draw_border_line_s r = line(c, PK_BORDER_STYLE_SOLID, DBL_SIDE_TOP | DBL_MITRE_LEFT | DBL_MITRE_RIGHT, 0, 0, 20, 4);
  control_support::draw_border_line(&r);
  const auto top = c.inked_columns_on_row(0), inner = c.inked_columns_on_row(3);
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(inner.empty());
  // The outer row keeps nearly the full width, 0 to 19, while row 3 loses about 3 pixels at each
  // end and lies within 3 to 16. The checks leave one pixel of play at the outer ends for the
  // slanted edge.
  EXPECT_LE(top.front(), 1);
  EXPECT_GE(top.back(), 18);
  EXPECT_GE(inner.front(), 3);
  EXPECT_LE(inner.back(), 16);
}

TEST(BorderLine, DottedTopLineSpreadsSixDotsOverTenPixels) {
  canvas c(20, 10);
  draw_border_line_s r = line(c, PK_BORDER_STYLE_DOTTED, DBL_SIDE_TOP, 0, 2, 10, 1);
  control_support::draw_border_line(&r);
  // Six dots of one pixel leave 4 pixels for the 5 gaps between them. The first four gaps get one
  // each and the last gets none, so dots 8 and 9 touch and the line ends on its last pixel.
  EXPECT_EQ(c.inked_columns_on_row(2), (std::vector<int>{0, 2, 4, 6, 8, 9}));
  EXPECT_EQ(c.inked(), 6);
}

TEST(BorderLine, DashesAreTwiceAsLongAsTheLineIsThick) {
  canvas c(40, 10);
  draw_border_line_s r = line(c, PK_BORDER_STYLE_DASHED, DBL_SIDE_TOP, 0, 2, 30, 2);
  control_support::draw_border_line(&r);
  const auto row = c.inked_columns_on_row(2);
  // This must stop the test when the row is short, because begin() + 4 below would run past the
  // end.
  ASSERT_GE(row.size(), 4u);
  // The first dash covers columns 0 to 3, then a gap.
  EXPECT_EQ(std::vector<int>(row.begin(), row.begin() + 4), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(c.at(4, 2), kWhite);
  EXPECT_EQ(c.inked_rows(), (std::vector<int>{2, 3}));
}

TEST(BorderLine, DottedLeftLineRunsUpFromItsLowerEnd) {
  canvas c(10, 20);
  draw_border_line_s r = line(c, PK_BORDER_STYLE_DOTTED, DBL_SIDE_LEFT, 3, 0, 1, 10);
  control_support::draw_border_line(&r);
  // The first dot sits at the bottom row of the rectangle.
  EXPECT_EQ(c.at(3, 9), kInk);
  std::vector<int> rows = c.inked_rows();
  EXPECT_EQ(rows.back(), 9);
  // Only the lowest dot has a fixed place; where the upper ones fall is left open as long as they
  // stay in the rectangle.
  EXPECT_GE(rows.front(), 0);
  EXPECT_GT(rows.size(), 3u);
}

TEST(BorderLine, DoubleLineDrawsTwoStripsWithAThirdBetween) {
  struct {
    // The strips end at row 9, just above y. Thickness 3 gives rows 7 and 9 around one free row; 4
    // gives its spare row to the outer strip, 6 and 7; 6 splits evenly into two, two and two.
    int thickness;
    std::vector<int> rows;
  } cases[] = {{3, {7, 9}}, {4, {6, 7, 9}}, {6, {4, 5, 8, 9}}};
  for (const auto& k : cases) {
    canvas c(20, 20);
    draw_border_line_s r = line(c, PK_BORDER_STYLE_DOUBLE, DBL_SIDE_TOP, 0, 10, 10, k.thickness);
    control_support::draw_border_line(&r);
    EXPECT_EQ(c.inked_rows(), k.rows) << "thickness " << k.thickness;
  }
}

TEST(BorderLine, DoubleVerticalStripsSpanTheWholeHeight) {
  canvas c(20, 20);
  draw_border_line_s r = line(c, PK_BORDER_STYLE_DOUBLE, DBL_SIDE_LEFT, 5, 2, 3, 10);
  control_support::draw_border_line(&r);
  // Width 3 from x 5 leaves column 6 free between the strips; height 10 from y 2 ends at row 11.
  EXPECT_EQ(c.inked_columns_on_row(6), (std::vector<int>{5, 7}));
  EXPECT_EQ(c.inked_rows().front(), 2);
  EXPECT_EQ(c.inked_rows().back(), 11);
}

TEST(BorderLine, MitresNarrowHorizontalStripsAndStretchVerticalOnesUpward) {
  {
    // Double top, both ends mitred: the outer strip (rows 4-5) moves in by
    // up to the whole thickness, the inner one (rows 8-9) by a third.
    canvas c(30, 20);
    draw_border_line_s r =
        line(c, PK_BORDER_STYLE_DOUBLE, DBL_SIDE_TOP | DBL_MITRE_LEFT | DBL_MITRE_RIGHT, 0, 10, 20, 6);
    control_support::draw_border_line(&r);
    EXPECT_EQ(c.inked_rows(), (std::vector<int>{4, 5, 8, 9}));
    // With a width of 20 and a thickness of 6, the outermost row loses at least 4 columns at each
    // end and so lies within 4 to 15.
    EXPECT_GE(c.inked_columns_on_row(4).front(), 4);
    EXPECT_LE(c.inked_columns_on_row(4).back(), 15);
    EXPECT_LE(c.inked_columns_on_row(9).front(), 1);
  }
  {
    // Groove left with a mitred top: the halves reach above y, the bottom
    // end stays at the rectangle.
    canvas c(30, 30);
    draw_border_line_s r = line(c, PK_BORDER_STYLE_GROOVE, DBL_SIDE_LEFT | DBL_MITRE_TOP, 5, 10, 6, 10);
    control_support::draw_border_line(&r);
    const auto rows = c.inked_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.front(), 10);
    EXPECT_EQ(rows.back(), 19);
  }
}

TEST(BorderLine, ShadedStylesOfThicknessOneDrawOnlyTheSecondHalf) {
  // The shift halves all three channels at once but can carry the low bit of one into the top of
  // its neighbour. The mask clears that top bit; the quarter shade needs two bits cleared, hence
  // 0x3F.
  const COLORREF half = (kInk >> 1) & 0x7E7E7E;
  struct {
    // Inset and outset swap their shades between top and bottom, which gives the look of light
    // from one side; groove and ridge differ on the same side.
    int style;
    uint32_t side;
    COLORREF second;
  } cases[] = {
      {PK_BORDER_STYLE_GROOVE, DBL_SIDE_TOP, kInk},  {PK_BORDER_STYLE_RIDGE, DBL_SIDE_TOP, half},
      {PK_BORDER_STYLE_INSET, DBL_SIDE_TOP, half},   {PK_BORDER_STYLE_INSET, DBL_SIDE_BOTTOM, kInk},
      {PK_BORDER_STYLE_OUTSET, DBL_SIDE_TOP, kInk},  {PK_BORDER_STYLE_OUTSET, DBL_SIDE_BOTTOM, half},
  };
  for (const auto& k : cases) {
    canvas c(20, 20);
    draw_border_line_s r = line(c, k.style, k.side, 0, 10, 10, 1);
    control_support::draw_border_line(&r);
    // Half of 1 in whole numbers is 0, so the first half has no rows and the second gets the
    // single row above y.
    EXPECT_EQ(c.inked_rows(), std::vector<int>{9}) << "style " << k.style << " side " << k.side;
    EXPECT_EQ(c.at(4, 9), k.second) << "style " << k.style << " side " << k.side;
  }
}

TEST(BorderLine, ShadedHalvesOfAThickLineTakeTheirOwnShades) {
  // Inset top: the outer (second) half in the half shade, the inner (first)
  // half in the quarter shade.
  canvas c(20, 20);
  draw_border_line_s r = line(c, PK_BORDER_STYLE_INSET, DBL_SIDE_TOP, 0, 10, 10, 4);
  control_support::draw_border_line(&r);
  EXPECT_EQ(c.inked_rows(), (std::vector<int>{6, 7, 8, 9}));
  EXPECT_EQ(c.at(3, 6), (kInk >> 1) & 0x7E7E7E);
  EXPECT_EQ(c.at(3, 9), (kInk >> 2) & 0x3F3F3F);
}

TEST(BorderLine, StylesWithoutDrawingLeaveTheTargetUntouched) {
  // 11 and -1 lie outside the styles that draw. They answer 0 like the others, and the extents are
  // raised even though nothing is painted.
  for (int style : {PK_BORDER_STYLE_DEFAULT, PK_BORDER_STYLE_NONE, PK_BORDER_STYLE_HIDDEN, 11, -1}) {
    canvas c(20, 20);
    draw_border_line_s r = line(c, style, DBL_SIDE_TOP, 0, 5, 0, 0);
    EXPECT_EQ(control_support::draw_border_line(&r), 0);
    EXPECT_EQ(c.inked(), 0) << "style " << style;
    EXPECT_EQ(r.rect_width, 1);
    EXPECT_EQ(r.rect_height, 1);
  }
}

TEST(BorderLine, ALineFarOffTheTargetStaysOffItWhateverItsThickness) {
  // Positions and extents past what any device holds are cut: a line far
  // away with a thickness as large stays far away instead of being drawn
  // back over the target.
  struct {
    int style;
    uint32_t side;
    // The cases lie below, right, left and above the canvas, with mitres on some, so that each
    // direction of the cut is tried.
    int x, y, w, h;
  } cases[] = {
      {PK_BORDER_STYLE_GROOVE, DBL_SIDE_TOP, -1, 541130751, 1179648, 50332416},
      {PK_BORDER_STYLE_SOLID, DBL_SIDE_BOTTOM, 0, 600000000, 10, 50000000},
      {PK_BORDER_STYLE_DOUBLE, DBL_SIDE_LEFT | DBL_MITRE_TOP, 600000000, 0, 50000000, 10},
      {PK_BORDER_STYLE_DOUBLE, DBL_SIDE_RIGHT, -600000000, 0, 50000000, 10},
      {PK_BORDER_STYLE_OUTSET, DBL_SIDE_BOTTOM | DBL_MITRE_LEFT, 0, -600000000, 10, 50000000},
  };
  for (const auto& k : cases) {
    canvas c(20, 20);
    draw_border_line_s r = line(c, k.style, k.side, k.x, k.y, k.w, k.h);
    EXPECT_EQ(control_support::draw_border_line(&r), 0);
    EXPECT_EQ(c.inked(), 0) << "style " << k.style << " side " << k.side << " at " << k.x << "," << k.y;
  }
}

TEST(BorderLine, AGivenDrawingObjectIsUsedWithItsOrigin) {
  canvas c(20, 20);
  {
    // The drawing object works on the canvas's DC, so it lives in an inner block and ends before
    // the canvas does.
    gdi_object gdi;
    ASSERT_EQ(gdi.set_up_dc(c.dc, 20, 20), 0);
    gdi.origin_x = 2;
    draw_border_line_s r = line(c, PK_BORDER_STYLE_SOLID, DBL_SIDE_TOP, 4, 3, 5, 1);
    r.gdi = &gdi;
    // With no DC in the request, the ink can only arrive through the drawing object.
    r.hdc = nullptr;
    control_support::draw_border_line(&r);
  }
  // The origin is taken off the position: x 4 less 2 is column 2, and five pixels reach column 6.
  EXPECT_EQ(c.inked_columns_on_row(3), (std::vector<int>{2, 3, 4, 5, 6}));
}

}  // namespace
