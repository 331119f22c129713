// Paths as the page record receives them: segments, subpaths, spacers and
// closing by painting kind, device points; clipping: the clip box and type
// the record keeps, intersection of clip operations, union of subpaths,
// the even-odd rule, Q, ignore_clipping, curved clips and huge
// coordinates; images, masks, stencils and shadings placed by the CTM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"

namespace {

struct point_view {
  int type, subpath, closed;
  double x, y;
};

std::vector<point_view> points_of(pdf_page_image& page, int entry) {
  std::vector<point_view> out;
  const pdf_pi_entry_s* e = page.entry(entry);
  for (int n = 0; n < e->data_length; n++) {
    const pdf_line_s* p = page.point(e->data_offset + n);
    out.push_back({p->type, p->subpath, p->closed, p->x, p->y});
  }
  return out;
}

}  // namespace

TEST(PdfPaths, SegmentsAsStored) {
  struct {
    const char* name;
    const char* content;
    int kind;
    std::vector<point_view> points;
  } cases[] = {
      {"a second m replaces the first", "10 10 m 20 20 m 30 30 l S", PDF_PI_STROKE,
       {{0, 1, 0, 20, 20}, {1, 1, 0, 30, 30}}},
      {"an open stroke has no closing segment", "0 0 m 10 0 l 10 10 l S", PDF_PI_STROKE,
       {{0, 1, 0, 0, 0}, {1, 1, 0, 10, 0}, {1, 1, 0, 10, 10}}},
      {"a fill closes the path", "0 0 m 10 0 l 10 10 l f", PDF_PI_FILL,
       {{0, 1, 0, 0, 0}, {1, 1, 0, 10, 0}, {1, 1, 0, 10, 10}, {1, 1, 1, 0, 0}}},
      {"a stroke keeps the spacer of an open subpath", "0 0 m 10 0 l 20 20 m 30 20 l S", PDF_PI_STROKE,
       {{0, 1, 0, 0, 0}, {1, 1, 0, 10, 0}, {3, 1, 1, 0, 0}, {0, 2, 0, 20, 20}, {1, 2, 0, 30, 20}}},
      {"a fill draws the spacers", "0 0 m 10 0 l 20 20 m 30 20 l f*", PDF_PI_FILL_EO,
       {{0, 1, 0, 0, 0}, {1, 1, 0, 10, 0}, {1, 1, 1, 0, 0}, {0, 2, 0, 20, 20}, {1, 2, 0, 30, 20}, {1, 2, 1, 20, 20}}},
      {"h closes with a line", "0 0 m 10 0 l h S", PDF_PI_STROKE, {{0, 1, 0, 0, 0}, {1, 1, 0, 10, 0}, {1, 1, 1, 0, 0}}},
      {"a line after h starts a subpath at the current point", "5 5 m 10 0 l h 20 0 l S", PDF_PI_STROKE,
       {{0, 1, 0, 5, 5}, {1, 1, 0, 10, 0}, {1, 1, 1, 5, 5}, {0, 2, 0, 5, 5}, {1, 2, 0, 20, 0}}},
      {"re", "1 2 10 20 re B", PDF_PI_FILL_STROKE,
       {{0, 1, 0, 1, 2}, {1, 1, 0, 11, 2}, {1, 1, 0, 11, 22}, {1, 1, 0, 1, 22}, {1, 1, 1, 1, 2}}},
      {"re after an open subpath", "0 0 m 5 5 l 1 2 3 4 re B*", PDF_PI_FILL_STROKE_EO,
       {{0, 1, 0, 0, 0},
        {1, 1, 0, 5, 5},
        {1, 1, 1, 0, 0},
        {0, 2, 0, 1, 2},
        {1, 2, 0, 4, 2},
        {1, 2, 0, 4, 6},
        {1, 2, 0, 1, 6},
        {1, 2, 1, 1, 2}}},
      {"s closes and strokes", "0 0 m 10 0 l s", PDF_PI_STROKE, {{0, 1, 0, 0, 0}, {1, 1, 0, 10, 0}, {1, 1, 1, 0, 0}}},
      {"b closes, fills and strokes", "0 0 m 10 0 l 0 10 l b", PDF_PI_FILL_STROKE,
       {{0, 1, 0, 0, 0}, {1, 1, 0, 10, 0}, {1, 1, 0, 0, 10}, {1, 1, 1, 0, 0}}},
      {"points in device space", "2 0 0 3 10 20 cm 0 0 m 1 1 l S", PDF_PI_STROKE,
       {{0, 1, 0, 10, 20}, {1, 1, 0, 12, 23}}},
      {"F is f", "0 0 m 1 0 l 0 1 l F", PDF_PI_FILL,
       {{0, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, 1, 0, 0, 1}, {1, 1, 1, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_run run(page_pdf(c.content));
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(run.count(6036), 0);
    ASSERT_EQ(run.page().entry_count(), 1);
    EXPECT_EQ(run.page().entry(0)->kind, c.kind);
    const auto got = points_of(run.page(), 0);
    ASSERT_EQ(got.size(), c.points.size());
    for (size_t n = 0; n < got.size(); n++) {
      SCOPED_TRACE(n);
      EXPECT_EQ(got[n].type, c.points[n].type);
      EXPECT_EQ(got[n].subpath, c.points[n].subpath);
      EXPECT_EQ(got[n].closed, c.points[n].closed);
      EXPECT_DOUBLE_EQ(got[n].x, c.points[n].x);
      EXPECT_DOUBLE_EQ(got[n].y, c.points[n].y);
    }
  }
}

TEST(PdfPaths, Curves) {
  // c, v and y: control points as given, the current point, or the end.
  struct {
    const char* content;
    double x1, y1, x2, y2, x, y;
  } cases[] = {
      {"0 0 m 1 2 3 4 5 6 c S", 1, 2, 3, 4, 5, 6},
      {"7 8 m 3 4 5 6 v S", 7, 8, 3, 4, 5, 6},
      {"7 8 m 1 2 5 6 y S", 1, 2, 5, 6, 5, 6},
      {"2 0 0 2 0 0 cm 0 0 m 1 2 3 4 5 6 c S", 2, 4, 6, 8, 10, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    recorder_run run(page_pdf(c.content));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(run.page().entry_count(), 1);
    const pdf_line_s* p = run.page().point(run.page().entry(0)->data_offset + 1);
    EXPECT_EQ(p->type, PDF_LINE_CURVE);
    EXPECT_DOUBLE_EQ(p->x1, c.x1);
    EXPECT_DOUBLE_EQ(p->y1, c.y1);
    EXPECT_DOUBLE_EQ(p->x2, c.x2);
    EXPECT_DOUBLE_EQ(p->y2, c.y2);
    EXPECT_DOUBLE_EQ(p->x, c.x);
    EXPECT_DOUBLE_EQ(p->y, c.y);
  }
}

TEST(PdfPaths, FaultsLeaveTheNextOperatorsWorking) {
  // A refused l keeps its implicit move; painting nothing stores nothing;
  // the path ends with every painting operator.
  recorder_run run(page_pdf("10 0 l S 0 0 m 5 l 10 10 l S S n 0 0 m 1 1 l f"));
  ASSERT_EQ(run.run(), 0);
  EXPECT_TRUE(run.logged(refusal("l", 0x84000001)));
  EXPECT_TRUE(run.logged(refusal("l", 0x81000003)));
  ASSERT_EQ(run.page().entry_count(), 2);
  EXPECT_EQ(run.page().entry(0)->data_length, 2);
  EXPECT_EQ(run.page().entry(1)->kind, PDF_PI_FILL);
  // The state stored with a path.
  const pdf_pi_state_s& state = run.page().entry(1)->state;
  EXPECT_DOUBLE_EQ(state.gs.line_width, 1);
  EXPECT_EQ(state.clip_index, -1);
  EXPECT_EQ(state.size10, 0);
}

namespace {

struct clip_case {
  const char* name;
  const char* content;
  int region_type;  // of the last entry's clip record: 1 none
  win::RECT box;
};

}  // namespace

TEST(PdfPaths, ClipRegions) {
  const clip_case cases[] = {
      {"a rectangle", "0 0 100 100 re W n 200 200 10 10 re f", PDF_REGION_SIMPLE, {0, 0, 100000, 100000}},
      {"two clips intersect", "0 0 100 100 re W n 50 60 100 100 re W n 0 0 1 1 re f", PDF_REGION_SIMPLE,
       {50000, 60000, 100000, 100000}},
      {"two subpaths of one W unite", "0 0 10 10 re 20 0 10 10 re W n 0 0 1 1 re f", PDF_REGION_COMPLEX,
       {0, 0, 30000, 10000}},
      {"Q restores", "q 0 0 10 10 re W n Q 0 0 1 1 re f", PDF_REGION_NONE,
       {-PDF_NO_CLIP_EXTENT, PDF_NO_CLIP_EXTENT, PDF_NO_CLIP_EXTENT, -PDF_NO_CLIP_EXTENT}},
      {"a clip inside q lasts to its Q", "q 0 0 10 10 re W n 0 0 1 1 re f", PDF_REGION_SIMPLE, {0, 0, 10000, 10000}},
      {"coordinates cut to whole units", "0.9 1.5 10.7 10.2 re W n 0 0 1 1 re f", PDF_REGION_SIMPLE,
       {0, 1000, 11000, 11000}},
      {"device space", "2 0 0 2 10 10 cm 0 0 10 10 re W n 0 0 1 1 re f", PDF_REGION_SIMPLE,
       {10000, 10000, 30000, 30000}},
      {"a triangle", "0 0 m 100 0 l 0 100 l W n 0 0 1 1 re f", PDF_REGION_COMPLEX, {0, 0, 100000, 100000}},
      {"disjoint clips leave nothing", "0 0 10 10 re W n 20 20 10 10 re W n 0 0 1 1 re f", PDF_REGION_NONE,
       {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_run run(page_pdf(c.content));
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(run.count(6036), 0);
    pdf_page_image& page = run.page();
    ASSERT_GE(page.entry_count(), 1);
    const pdf_pi_entry_s* e = page.entry(page.entry_count() - 1);
    if (c.region_type == PDF_REGION_NONE) {
      EXPECT_EQ(e->state.clip_index, -1);
    } else {
      ASSERT_GE(e->state.clip_index, 0);
      const pdf_pi_clip_s* clip = page.clip(e->state.clip_index);
      EXPECT_EQ(clip->region_type, c.region_type);
      EXPECT_EQ(clip->box.left, c.box.left);
      EXPECT_EQ(clip->box.top, c.box.top);
      EXPECT_EQ(clip->box.right, c.box.right);
      EXPECT_EQ(clip->box.bottom, c.box.bottom);
      EXPECT_GT(clip->point_count, 0);
    }
  }
}

TEST(PdfPaths, ClipTests) {
  struct {
    const char* name;
    const char* content;
    double x, y;
    int inside;
  } cases[] = {
      {"no clip", "", 5, 5, 0},
      {"inside a rectangle", "0 0 10 10 re W n", 5, 5, 1},
      {"outside a rectangle", "0 0 10 10 re W n", 15, 5, 0},
      {"the hole of an even-odd outline", "0 0 m 30 0 l 30 30 l 0 30 l 0 0 l 10 10 l 20 10 l 20 20 l 10 20 l h W* n",
       15, 15, 0},
      {"the outline itself", "0 0 m 30 0 l 30 30 l 0 30 l 0 0 l 10 10 l 20 10 l 20 20 l 10 20 l h W* n", 5, 15, 1},
      {"nonzero fills the same outline",
       "0 0 m 30 0 l 30 30 l 0 30 l 0 0 l 10 10 l 20 10 l 20 20 l 10 20 l h W n", 15, 15, 1},
      {"subpaths unite whatever the rule", "0 0 30 30 re 10 10 10 10 re W* n", 15, 15, 1},
      {"union of subpaths", "0 0 10 10 re 20 0 10 10 re W n", 25, 5, 1},
      {"intersection of operations", "0 0 10 10 re W n 5 0 10 10 re W n", 2, 5, 0},
      {"mapped by the CTM at the test", "0 0 10 10 re W n 1 0 0 1 100 100 cm", 5, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_run run(page_pdf(c.content));
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(run.recorder->is_clipped(c.x, c.y), c.inside);
  }
  // With ignore_clipping, W and n change nothing.
  recorder_run ignored(page_pdf("0 0 10 10 re W n 0 0 1 1 re f"));
  ignored.recorder->ignore_clipping = 1;
  ASSERT_EQ(ignored.run(), 0);
  EXPECT_EQ(ignored.recorder->clip_stack_length(), 0);
  EXPECT_EQ(ignored.page().entry(0)->state.clip_index, -1);
  EXPECT_EQ(ignored.recorder->is_clipped(5, 5), 0);
}

TEST(PdfPaths, PaintedThenClipped) {
  // W before f: the fill is stored unclipped, later items are clipped by
  // the points as painted.
  recorder_run run(page_pdf("0 0 10 10 re W f 0 0 1 1 re f"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(run.page().entry_count(), 2);
  EXPECT_EQ(run.page().entry(0)->state.clip_index, -1);
  EXPECT_GE(run.page().entry(1)->state.clip_index, 0);
}

TEST(PdfPaths, CurvedAndHugeClipsStayBounded) {
  // A circle of radius 300 drawn with four curves, as a clip on a letter
  // page, and clips far beyond any page.
  const double k = 0.5523 * 300;
  char circle[512];
  std::snprintf(circle, sizeof(circle),
                "606 396 m 606 %.2f %.2f 696 306 696 c %.2f 696 6 %.2f 6 396 c 6 %.2f %.2f 96 306 96 c %.2f 96 "
                "606 %.2f 606 396 c W n 0 0 1 1 re f",
                396 + k, 306 + k, 306 - k, 396 + k, 396 - k, 306 - k, 306 + k, 396 - k);
  struct {
    const char* name;
    std::string content;
    double inside_x, inside_y, outside_x, outside_y;
  } cases[] = {
      {"a circle", circle, 306, 396, 20, 20},
      {"huge coordinates", "-99999999999 -99999999999 m 99999999999 -99999999999 l 0 99999999999 l W n", 0, 0,
       -1e10, 1e10},
      {"a curve with a huge chord", "0 0 m 0 3000000000 3000000000 3000000000 3000000000 0 c W n", 1000, 1000,
       -5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_run run(page_pdf(c.content));
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(run.recorder->is_clipped(c.inside_x, c.inside_y), 1);
    EXPECT_EQ(run.recorder->is_clipped(c.outside_x, c.outside_y), 0);
    // Curves give at most PDF_MAX_CURVE_POINTS points each.
    EXPECT_LE(run.recorder->clip_points.acd.used, 4 * PDF_MAX_CURVE_POINTS + 16);
  }
}

TEST(PdfPaths, ImagesMasksStencilsAndShadings) {
  recorder_run run(page_pdf(""));
  ASSERT_EQ(run.run(), 0);
  pdf_page_recorder& r = *run.recorder;
  r.page_image.start_page(win::RECT{0, 15840, 12240, 0}, 20);
  r.gss_intialize();
  r.gs.ctm = pdf_matrix_s{100, 0, 0, 50, 10, 20};
  const char pixels[4] = {1, 2, 3, 4};
  EXPECT_EQ(r.output_mask(2, 2, pixels, 4, 0x01), 0);
  EXPECT_EQ(r.output_mask(2, 2, pixels, 4, 0x01), 1);
  EXPECT_EQ(r.output_image(2, 2, pixels, 4, 0x02, 1), 0);
  EXPECT_EQ(r.output_image(2, 2, nullptr, PDF_PI_IMAGE_NOT_DECODED, 0x02, 1), 0);
  EXPECT_EQ(r.output_stencil(2, 2, pixels, 4, 0), 0);
  std::vector<char> shade(936, 7);
  EXPECT_EQ(r.output_shade(shade.data()), 0);
  pdf_page_image& page = r.page_image;
  ASSERT_EQ(page.entry_count(), 6);
  struct {
    int kind, flags, mask, length;
  } expected[] = {{PDF_PI_MASK, 0x01, -1, 4},
                  {PDF_PI_MASK, 0x01, -1, 4},
                  {PDF_PI_IMAGE, 0x02 | PDF_PI_HAS_MASK, 1, 4},
                  {PDF_PI_IMAGE_NOT_DECODED, 0, -1, 0},
                  {PDF_PI_STENCIL, 0, -1, 4},
                  {PDF_PI_SHADE, 0, 0, 936}};
  for (int n = 0; n < 6; n++) {
    SCOPED_TRACE(n);
    const pdf_pi_entry_s* e = page.entry(n);
    EXPECT_EQ(e->kind, expected[n].kind);
    EXPECT_EQ(e->data_length, expected[n].length);
    EXPECT_DOUBLE_EQ(e->x, 10);
    EXPECT_DOUBLE_EQ(e->y, 20);
    EXPECT_DOUBLE_EQ(e->width, 100);
    EXPECT_DOUBLE_EQ(e->height, 50);
    if (e->kind != PDF_PI_SHADE) {
      EXPECT_EQ(e->flags, expected[n].flags);
      EXPECT_EQ(e->glyph_count, expected[n].mask);
    }
  }
}

TEST(PdfPaths, ARunNeedsNoToolkit) {
  // Clips, fills and strokes of a page: the run maps no toolkit library.
  // An earlier test of this program that opened a dialog or measured text
  // (the unity build runs the exchange and metafile tests first) maps it for
  // good, and then there is nothing left to show.
  const std::string before = read_file("/proc/self/maps");
  if (before.find("libqvxwin_qt") != std::string::npos || before.find("libQt6") != std::string::npos)
    GTEST_SKIP() << "an earlier test of this program has mapped the toolkit";
  recorder_run run(page_pdf("q 0 0 m 100 0 50 80 0 0 c W n 0 0 300 300 re f Q 0 0 m 5 5 l S"));
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.page().entry_count(), 2);
  const std::string maps = read_file("/proc/self/maps");
  EXPECT_EQ(maps.find("libqvxwin_qt"), std::string::npos);
  EXPECT_EQ(maps.find("libQt6"), std::string::npos);
}

TEST(PdfPaths, ClipsAddedOnTopNarrowTheRegionAsARebuildWould) {
  struct {
    const char* name;
    const char* content;
    win::RECT box;  // of the last entry's clip record
  } cases[] = {
      {"narrowed step by step, with items between",
       "0 0 100 100 re W n 0 0 1 1 re f 50 0 100 100 re W n 0 0 1 1 re f 0 40 100 100 re W n 0 0 1 1 re f",
       {50000, 40000, 100000, 100000}},
      {"all at once", "0 0 100 100 re W n 50 0 100 100 re W n 0 40 100 100 re W n 0 0 1 1 re f",
       {50000, 40000, 100000, 100000}},
      {"Q between drops the inner clip", "0 0 100 100 re W n q 50 0 10 10 re W n 0 0 1 1 re f Q 0 0 1 1 re f",
       {0, 0, 100000, 100000}},
      {"a clip after Q narrows the outer one",
       "0 0 100 100 re W n q 50 0 10 10 re W n 0 0 1 1 re f Q 0 0 1 1 re f 20 20 10 10 re W n 0 0 1 1 re f",
       {20000, 20000, 30000, 30000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_run run(page_pdf(c.content));
    ASSERT_EQ(run.run(), 0);
    pdf_page_image& page = run.page();
    const pdf_pi_entry_s* e = page.entry(page.entry_count() - 1);
    ASSERT_GE(e->state.clip_index, 0);
    const pdf_pi_clip_s* clip = page.clip(e->state.clip_index);
    EXPECT_EQ(clip->box.left, c.box.left);
    EXPECT_EQ(clip->box.top, c.box.top);
    EXPECT_EQ(clip->box.right, c.box.right);
    EXPECT_EQ(clip->box.bottom, c.box.bottom);
  }
}

TEST(PdfPaths, ManyClipsShareTheirRecords) {
  // An outer clip and a new inner one for each item: the outer clip's
  // record is found again for every item drawn under it alone.
  std::string content = "q 0 0 500 500 re W n ";
  const int rounds = 3000;
  for (int n = 0; n < rounds; n++) content += "q 10 10 5 5 re W n 0 0 1 1 re f Q 0 0 1 1 re f ";
  content += "Q";
  recorder_run run(page_pdf(content));
  ASSERT_EQ(run.run(), 0);
  pdf_page_image& page = run.page();
  ASSERT_EQ(page.entry_count(), 2 * rounds);
  EXPECT_EQ(page.clip_count(), rounds + 1);
  const int outer = page.entry(1)->state.clip_index;
  for (int n = 0; n < rounds; n++) {
    EXPECT_EQ(page.entry(2 * n + 1)->state.clip_index, outer);
    EXPECT_NE(page.entry(2 * n)->state.clip_index, outer);
  }
}
