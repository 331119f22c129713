// Polygon regions: membership on point grids against an independent
// winding-number check for both fill rules, boxes and region types, the
// boolean operations over polygons and rectangles, and a polygon region as
// the clip of a device context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"

using namespace win;

namespace {

// The winding number of a polygon around a point, and whether the point
// lies within one unit of an edge (where the region's corners, rounded to
// whole units, may decide either way).
int winding(const std::vector<POINT>& polygon, long x, long y, bool* on_edge) {
  int wn = 0;
  *on_edge = false;
  for (size_t n = 0; n < polygon.size(); n++) {
    const POINT a = polygon[n], b = polygon[(n + 1) % polygon.size()];
    const long long cross = (long long)(b.x - a.x) * (y - a.y) - (long long)(b.y - a.y) * (x - a.x);
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0;
    const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
    if (ex * ex + ey * ey < 1.0) *on_edge = true;
    if (a.y <= y) {
      if (b.y > y && cross > 0) wn++;
    } else if (b.y <= y && cross < 0) {
      wn--;
    }
  }
  return wn;
}

bool inside(const std::vector<POINT>& polygon, int mode, long x, long y, bool* on_edge) {
  const int wn = winding(polygon, x, y, on_edge);
  return mode == WINDING ? wn != 0 : (wn & 1) != 0;
}

struct region_holder {
  explicit region_holder(HRGN r) : handle(r) {}
  ~region_holder() {
    if (handle) DeleteObject(handle);
  }
  HRGN handle;
};

// Every grid point off the polygon's edges answers as the independent check.
void expect_grid_matches(HRGN region, const std::vector<std::vector<POINT>>& polygons,
                         const std::vector<int>& modes, bool intersected, int from, int to, int step) {
  int compared = 0;
  for (int y = from; y <= to; y += step)
    for (int x = from; x <= to; x += step) {
      bool expected = intersected;
      bool skip = false;
      for (size_t n = 0; n < polygons.size(); n++) {
        bool on_edge = false;
        const bool in = inside(polygons[n], modes[n], x, y, &on_edge);
        skip = skip || on_edge;
        expected = intersected ? expected && in : expected || in;
      }
      if (skip) continue;
      compared++;
      EXPECT_EQ(PtInRegion(region, x, y) != FALSE, expected) << "at " << x << ", " << y;
    }
  EXPECT_GT(compared, 100);
}

const std::vector<POINT> star = {{500, 0}, {794, 905}, {24, 345}, {976, 345}, {206, 905}};
const std::vector<POINT> triangle = {{0, 0}, {1000, 0}, {0, 1000}};
// A ring drawn as one outline: outer square, then the inner square the
// other way round (a hole under both rules).
const std::vector<POINT> ring = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0},
                                 {300, 300}, {300, 700}, {700, 700}, {700, 300}, {300, 300}};

}  // namespace

TEST(GdiPolygonRegion, MembershipFollowsTheFillRule) {
  struct {
    const char* name;
    const std::vector<POINT>* polygon;
    int mode;
    bool centre_inside;
  } cases[] = {
      {"star, nonzero: the centre is inside", &star, WINDING, true},
      {"star, even-odd: the centre is a hole", &star, ALTERNATE, false},
      {"triangle, nonzero", &triangle, WINDING, false},
      {"triangle, even-odd", &triangle, ALTERNATE, false},
      {"ring, nonzero", &ring, WINDING, false},
      {"ring, even-odd", &ring, ALTERNATE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    region_holder region(CreatePolygonRgn(c.polygon->data(), int(c.polygon->size()), c.mode));
    ASSERT_NE(region.handle, nullptr);
    expect_grid_matches(region.handle, {*c.polygon}, {c.mode}, false, -50, 1050, 13);
    EXPECT_EQ(PtInRegion(region.handle, 501, 501) != FALSE, c.centre_inside);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region.handle, &box), COMPLEXREGION);
  }
}

TEST(GdiPolygonRegion, BoxesAndTypes) {
  struct {
    const char* name;
    std::vector<POINT> points;
    int type;
    RECT box;
  } cases[] = {
      {"a rectangle as a polygon is simple", {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}}, SIMPLEREGION,
       {0, 0, 100000, 100000}},
      {"a rectangle given backwards", {{0, 100}, {50, 100}, {50, 0}, {0, 0}}, SIMPLEREGION, {0, 0, 50, 100}},
      {"a triangle is complex", {{0, 0}, {10, 0}, {0, 20}}, COMPLEXREGION, {0, 0, 10, 20}},
      {"a line has no area", {{0, 0}, {10, 10}, {20, 20}}, NULLREGION, {0, 0, 0, 0}},
      {"two points", {{0, 0}, {10, 10}}, NULLREGION, {0, 0, 0, 0}},
      {"negative coordinates", {{-3000, -2000}, {-1000, -2000}, {-1000, -500}}, COMPLEXREGION,
       {-3000, -2000, -1000, -500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    region_holder region(CreatePolygonRgn(c.points.data(), int(c.points.size()), WINDING));
    ASSERT_NE(region.handle, nullptr);
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(region.handle, &box), c.type);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
  }
  EXPECT_EQ(CreatePolygonRgn(triangle.data(), 3, 7), nullptr);
  EXPECT_EQ(CreatePolygonRgn(nullptr, 3, WINDING), nullptr);
}

TEST(GdiPolygonRegion, BooleanOperations) {
  region_holder a(CreatePolygonRgn(star.data(), int(star.size()), WINDING));
  region_holder b(CreatePolygonRgn(triangle.data(), int(triangle.size()), ALTERNATE));
  region_holder out(CreateRectRgn(0, 0, 0, 0));
  ASSERT_EQ(CombineRgn(out.handle, a.handle, b.handle, RGN_AND), COMPLEXREGION);
  expect_grid_matches(out.handle, {star, triangle}, {WINDING, ALTERNATE}, true, -50, 1050, 11);
  ASSERT_EQ(CombineRgn(out.handle, a.handle, b.handle, RGN_OR), COMPLEXREGION);
  expect_grid_matches(out.handle, {star, triangle}, {WINDING, ALTERNATE}, false, -50, 1050, 11);

  // Polygons meeting rectangles; rectangles that end as one rectangle go
  // back to the simple form.
  region_holder square(CreateRectRgn(200, 200, 600, 600));
  ASSERT_EQ(CombineRgn(out.handle, b.handle, square.handle, RGN_AND), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(out.handle, 250, 250));
  EXPECT_FALSE(PtInRegion(out.handle, 550, 550));  // beyond the triangle's edge
  EXPECT_FALSE(PtInRegion(out.handle, 100, 100));  // outside the square
  const std::vector<POINT> big = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  region_holder whole(CreatePolygonRgn(big.data(), 4, WINDING));
  ASSERT_EQ(CombineRgn(out.handle, whole.handle, square.handle, RGN_AND), SIMPLEREGION);
  RECT box{};
  GetRgnBox(out.handle, &box);
  EXPECT_EQ(box.left, 200);
  EXPECT_EQ(box.bottom, 600);
  // Disjoint polygons intersect to nothing.
  const std::vector<POINT> far_away = {{5000, 5000}, {6000, 5000}, {5000, 6000}};
  region_holder away(CreatePolygonRgn(far_away.data(), 3, WINDING));
  EXPECT_EQ(CombineRgn(out.handle, away.handle, b.handle, RGN_AND), NULLREGION);
  EXPECT_FALSE(PtInRegion(out.handle, 5100, 5100));
  // A copy is independent of its source; an offset moves the polygons.
  ASSERT_EQ(CombineRgn(out.handle, b.handle, nullptr, RGN_COPY), COMPLEXREGION);
  OffsetRgn(out.handle, 1000, 0);
  EXPECT_TRUE(PtInRegion(out.handle, 1100, 100));
  EXPECT_TRUE(PtInRegion(b.handle, 100, 100));
  EXPECT_FALSE(PtInRegion(b.handle, 1100, 100));
}

TEST(GdiPolygonRegion, ClipsDrawingToThePixelsItHolds) {
  win::testing::memory_canvas c(20, 20);
  const std::vector<POINT> corner = {{0, 0}, {20, 0}, {0, 20}};
  region_holder region(CreatePolygonRgn(corner.data(), 3, WINDING));
  ASSERT_EQ(SelectClipRgn(c.dc, region.handle), COMPLEXREGION);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 20, 20};
  FillRect(c.dc, &all, red);
  DeleteObject(red);
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 20; x++) {
      // A pixel is painted when its centre lies below the diagonal.
      const bool painted = (x + 0.5) + (y + 0.5) < 20;
      EXPECT_EQ(c.at(x, y) == RGB(255, 0, 0), painted) << x << ", " << y;
    }
}

TEST(GdiClipRegion, ReadBackAndRestored) {
  win::testing::memory_canvas c(20, 20);
  region_holder copy(CreateRectRgn(0, 0, 1, 1));
  // No clip: 0, and the region keeps what it held.
  EXPECT_EQ(GetClipRgn(c.dc, copy.handle), 0);
  EXPECT_TRUE(PtInRegion(copy.handle, 0, 0));
  region_holder clip(CreateRectRgn(2, 3, 8, 9));
  SelectClipRgn(c.dc, clip.handle);
  ASSERT_EQ(GetClipRgn(c.dc, copy.handle), 1);
  RECT box{};
  EXPECT_EQ(GetRgnBox(copy.handle, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 9);
  // Another clip, then the remembered one put back.
  region_holder other(CreateRectRgn(10, 10, 12, 12));
  SelectClipRgn(c.dc, other.handle);
  SelectClipRgn(c.dc, copy.handle);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 20, 20};
  FillRect(c.dc, &all, red);
  DeleteObject(red);
  EXPECT_EQ(c.at(2, 3), RGB(255, 0, 0));
  EXPECT_EQ(c.at(10, 10) & 0xFFFFFF, RGB(255, 255, 255));
  EXPECT_EQ(GetClipRgn(nullptr, copy.handle), -1);
  EXPECT_EQ(GetClipRgn(c.dc, nullptr), -1);
}
