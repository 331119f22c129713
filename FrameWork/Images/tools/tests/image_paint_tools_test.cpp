// The painting tools on small pictures, offscreen: the brush dab's pixels
// for each size, shape and antialiasing as a table of pixel maps, the area
// selection limiting a dab, a stroke of two dabs undone as one step, the
// flood fill bounded by the selection (also when the history is replayed),
// and the click handler reaching both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Images/view/tests/image_view_jig.h"

using namespace image_jig;
using namespace win;

namespace {

class ImagePaintTools : public ImageViewTest {
 protected:
  // The colours are the process's: each test leaves them as it found them.
  void SetUp() override {
    ImageViewTest::SetUp();
    saved_fore = image_view::cForeColor, saved_back = image_view::cBackColor;
  }
  void TearDown() override {
    image_view::cForeColor = saved_fore, image_view::cBackColor = saved_back;
    ImageViewTest::TearDown();
  }
  image_view* picture(int width = 24, int height = 24) {
    image_view* view = make_picture_view(300, 300, width, height, WHITE);
    if (view != nullptr) image_view::cForeColor = BLACK, image_view::cBackColor = WHITE;
    return view;
  }
  // The tool bits of a brush of the given size.
  static uint32_t brush_flags(int size, uint32_t shape, bool antialias) {
    return static_cast<uint32_t>(size / 2) | ((size & 1) ? TF_ODD_SIZE : 0) | shape |
           (antialias ? TF_ANTI_ALIAS : 0);
  }
  // '.' untouched white, '#' solid black, '+' half strength.
  static char classify(COLORREF c) {
    if ((c & 0xFFFFFF) == WHITE) return '.';
    if ((c & 0xFFFFFF) == BLACK) return '#';
    const int r = GetRValue(c);
    return (r >= 126 && r <= 129 && GetGValue(c) == r && GetBValue(c) == r) ? '+' : '?';
  }
  // Rows y0 .. y1 of columns x0 .. x1, one string per row.
  static std::vector<std::string> map(image_view* view, int x0, int y0, int x1, int y1) {
    std::vector<std::string> rows;
    for (int y = y0; y <= y1; ++y) {
      std::string row;
      for (int x = x0; x <= x1; ++x) row += classify(GetPixel(view->image_dc, x, y));
      rows.push_back(row);
    }
    return rows;
  }
  COLORREF saved_fore = 0, saved_back = 0;
  static std::vector<COLORREF> pixels(image_view* view) {
    std::vector<COLORREF> out;
    for (int y = 0; y < view->image_info.height; ++y)
      for (int x = 0; x < view->image_info.width; ++x) out.push_back(GetPixel(view->image_dc, x, y));
    return out;
  }
};

struct dab_case {
  const char* name;
  int size;
  uint32_t shape;
  bool antialias;
  RECT dirty;
  std::vector<std::string> rows;  // x and y 7 .. 13
};

TEST_F(ImagePaintTools, ADabPaintsItsSizeShapeAndAntialiasedRim) {
  const std::vector<dab_case> cases = {
      {"pencil size 1", 1, TF_SHAPE_RECT, false, {10, 10, 11, 11},
       {".......", ".......", ".......", "...#...", ".......", ".......", "......."}},
      {"square 4", 4, TF_SHAPE_RECT, false, {8, 8, 12, 12},
       {".......", ".####..", ".####..", ".####..", ".####..", ".......", "......."}},
      {"square 4 antialiased", 4, TF_SHAPE_RECT, true, {8, 8, 12, 12},
       {".......", ".++++..", ".+##+..", ".+##+..", ".++++..", ".......", "......."}},
      {"circle 4", 4, TF_SHAPE_ELLIPSE, false, {8, 8, 13, 13},
       {".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}},
      {"circle 4 antialiased", 4, TF_SHAPE_ELLIPSE, true, {8, 8, 13, 13},
       {".......", "..+++..", ".+##++.", ".+##++.", ".+++++.", "..+++..", "......."}},
      {"circle 2", 2, TF_SHAPE_ELLIPSE, false, {9, 9, 11, 11},
       {".......", ".......", "..##...", "..##...", ".......", ".......", "......."}},
      {"square 2 antialiased", 2, TF_SHAPE_RECT, true, {9, 9, 11, 11},
       {".......", ".......", "..++...", "..++...", ".......", ".......", "......."}},
      {"circle 2 antialiased", 2, TF_SHAPE_ELLIPSE, true, {9, 9, 11, 11},
       {".......", ".......", "..++...", "..++...", ".......", ".......", "......."}},
  };
  for (const dab_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture();
    ASSERT_NE(view, nullptr);
    view->tool_flags = brush_flags(c.size, c.shape, c.antialias);
    EXPECT_EQ(view->tool_paint_brush_paint(POINT{10, 10}, BLACK), 0);
    EXPECT_EQ(map(view, 7, 7, 13, 13), c.rows);
    EXPECT_EQ(view->transaction_open, 1);
    EXPECT_EQ(view->dirty_valid, 1);
    EXPECT_TRUE(EqualRect(&view->dirty_rect, &c.dirty))
        << view->dirty_rect.left << "," << view->dirty_rect.top << "," << view->dirty_rect.right << ","
        << view->dirty_rect.bottom;
    EXPECT_EQ(view->stroke_dc != nullptr, c.antialias);
    view->undo_finish_transaction(1);
    EXPECT_EQ(view->stroke_dc, nullptr);
    DestroyWindow(view->window);
  }
}

TEST_F(ImagePaintTools, TheAreaSelectionLimitsADabButNotItsDirtyRectangle) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  view->selection = ie_select_s{SEL_AREA, 10, 10, 20, 20};
  view->tool_flags = brush_flags(4, TF_SHAPE_RECT, false);
  const int steps = view->undo_count;
  // Wholly outside: nothing, and no transaction.
  EXPECT_EQ(view->tool_paint_brush_paint(POINT{3, 3}, BLACK), 0);
  EXPECT_EQ(view->transaction_open, 0);
  EXPECT_EQ(view->undo_count, steps);
  EXPECT_EQ(map(view, 0, 0, 23, 23), map(picture(), 0, 0, 23, 23));
  // Partly outside: only the quarter inside.
  view->tool_paint_brush_paint(POINT{10, 10}, BLACK);
  EXPECT_EQ(map(view, 7, 7, 13, 13),
            (std::vector<std::string>{".......", ".......", ".......", "...##..", "...##..", ".......", "......."}));
  const RECT whole_box{8, 8, 12, 12};
  EXPECT_TRUE(EqualRect(&view->dirty_rect, &whole_box));
  view->undo_finish_transaction(1);
  EXPECT_EQ(view->undo_count, steps + 1);
}

TEST_F(ImagePaintTools, TwoDabsOfAStrokeAreOneUndoStep) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  const std::vector<COLORREF> before = pixels(view);
  const int steps = view->undo_count;
  view->tool_flags = brush_flags(3, TF_SHAPE_ELLIPSE, true);
  view->tool_paint_brush_paint(POINT{5, 5}, BLACK);
  HDC first_stroke_dc = view->stroke_dc;
  view->tool_paint_brush_paint(POINT{15, 12}, BLACK);
  EXPECT_EQ(view->stroke_dc, first_stroke_dc);
  const RECT both{4, 4, 18, 15};
  EXPECT_TRUE(EqualRect(&view->dirty_rect, &both));
  view->undo_finish_transaction(1);
  EXPECT_EQ(view->undo_count, steps + 1);
  EXPECT_NE(classify(GetPixel(view->image_dc, 5, 5)), '.');
  EXPECT_NE(classify(GetPixel(view->image_dc, 15, 12)), '.');
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(pixels(view), before);
  EXPECT_EQ(view->undo_count, steps);
}

TEST_F(ImagePaintTools, AFloodFillStopsAtTheSelectionAlsoWhenReplayed) {
  image_view* view = picture(30, 20);
  ASSERT_NE(view, nullptr);
  // A wall at x = 20, drawn as a step of its own, bounds the white area on
  // the left.
  HBRUSH black = CreateSolidBrush(BLACK);
  RECT wall{20, 0, 21, 20};
  view->undo_start_transaction();
  FillRect(view->image_dc, &wall, black);
  FillRect(view->undo_meta, &wall, black);
  view->undo_finish_transaction(0);
  DeleteObject(black);
  const std::vector<COLORREF> walled = pixels(view);
  // Without a selection the fill runs to the wall.
  EXPECT_EQ(view->tool_flood_fill(POINT{2, 2}, RED), 0);
  EXPECT_EQ(GetPixel(view->image_dc, 19, 19), RED);
  EXPECT_EQ(GetPixel(view->image_dc, 25, 5), WHITE);
  EXPECT_EQ(view->transaction_open, 0);
  EXPECT_EQ(view->edit_undo(), 0);
  ASSERT_EQ(pixels(view), walled);
  // With an area selection it stops at the selection's edge.
  view->selection = ie_select_s{SEL_AREA, 0, 0, 10, 20};
  view->tool_flood_fill(POINT{2, 2}, BLUE);
  for (int x = 0; x < 30; ++x) {
    const COLORREF expected = x < 10 ? BLUE : x == 20 ? BLACK : WHITE;
    EXPECT_EQ(GetPixel(view->image_dc, x, 7), expected) << x;
  }
  EXPECT_EQ(view->undo_log[view->undo_count - 1].selection.right, 10);
  const std::vector<COLORREF> filled = pixels(view);
  // A later step undone replays the fill from the recording: still clipped.
  view->selection = ie_select_s{};
  view->tool_flags = brush_flags(1, TF_SHAPE_RECT, false);
  view->tool_paint_brush_paint(POINT{25, 15}, BLACK);
  view->undo_finish_transaction(1);
  ASSERT_NE(pixels(view), filled);
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(pixels(view), filled);
  // And the fill itself undone.
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(pixels(view), walled);
}

TEST_F(ImagePaintTools, ClicksOfThePaintingToolsPaintWithTheirColours) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  image_view::cForeColor = RED;
  image_view::cBackColor = BLUE;
  struct click_case {
    int tool;
    int right;
    int x, y;
    COLORREF expected;
  };
  const std::vector<click_case> cases = {
      {TOOL_PENCIL, 0, 2, 2, RED},  {TOOL_PENCIL, 1, 4, 2, BLUE},     {TOOL_PAINTBRUSH, 0, 6, 2, RED},
      {TOOL_ERASER, 0, 8, 2, BLUE}, {TOOL_ERASER, 1, 10, 2, BLUE},    {TOOL_COLOR_FILL, 1, 20, 20, BLUE},
  };
  view->tool_flags = brush_flags(1, TF_SHAPE_RECT, false);
  for (const click_case& c : cases) {
    view->current_tool = c.tool;
    const int steps = view->undo_count;
    POINT at{c.x, c.y};
    view->image_to_client(&at);
    // The centre of the image pixel in the window.
    at.x += view->zoom / 200, at.y += view->zoom / 200;
    EXPECT_EQ(view->click_single(&at, c.right), 0);
    if (view->transaction_open) view->undo_finish_transaction(1);
    EXPECT_EQ(GetPixel(view->image_dc, c.x, c.y), c.expected) << c.tool << " " << c.right;
    EXPECT_EQ(view->undo_count, steps + 1) << c.tool;
  }
  // The fill took the whole white background, not the dabs.
  EXPECT_EQ(GetPixel(view->image_dc, 0, 0), BLUE);
  EXPECT_EQ(GetPixel(view->image_dc, 2, 2), RED);
}

}  // namespace
