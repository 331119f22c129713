// The aids painted after the content: the line-number sidebar (its number
// column, which number a row shows, the change bars from the line flags),
// the user guides, the column drag guide and the resize outline, and the
// strips the drag tools start from. Numbers are checked by where they are
// drawn and by the ink beside them, never by glyph pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/PageControl/paint/tests/paint_fixture.h"

namespace {

using paint_test::PaintFixture;
using paint_test::VIEW_HEIGHT;

constexpr COLORREF SIDEBAR_COLOR = 0xF8F8F8, SIDEBAR_EDGE = 0xC0C0C0, PAGE_WHITE = 0xFFFFFF;
constexpr COLORREF BAR_SAVED = 0x00C000, BAR_CHANGED = 0x55E3F8, DRAG_GUIDE = 0xE0A0A0;

class PaintSidebar : public PaintFixture {
 protected:
  void sidebar(int32_t width) {
    view->options.display_flags |= PC_DISPLAY_SIDEBAR;
    view->options.sidebar_width = width;
  }
  // Paragraphs of one word each, one source line apiece.
  void compose_lines(int count) {
    std::string body;
    for (int i = 0; i < count; i++) body += "<p>word" + std::to_string(i) + "</p>\n";
    compose_body(body);
  }
  // The sidebar's numbers as drawn: text, right edge and top row.
  struct number {
    std::string text;
    int32_t right, top;
  };
  std::vector<number> numbers() const {
    std::vector<number> out;
    const win::HFONT legend = pc_paint::state(view).legend_font;
    for (const pc_drawn_char_s& c : chars) {
      if (c.font != legend || legend == nullptr) continue;
      if (out.empty() || out.back().right != c.x || out.back().top != c.y)
        out.push_back(number{"", c.x, c.y});
      out.back().text += static_cast<char>(c.code);
    }
    return out;
  }
  // The window row a run's top lies on.
  int row_of(const ro_box_s& run) const { return (run.a_y + view->page_top - view->scroll_y) / view->pixel_lu; }
  const mouse_region_s* region_of(uint8_t type, int32_t ox) const {
    for (int i = 0; i < view->mrt_count(); i++)
      if (view->mrt_entry(i).r_type == type && view->mrt_entry(i).ox == ox) return &view->mrt_entry(i);
    return nullptr;
  }
};

TEST_F(PaintSidebar, TheSidebarFillsItsStripAndMovesTheContentRight) {
  compose_lines(2);
  paint();
  ASSERT_FALSE(chars.empty());
  const int32_t plain_x = chars.front().x;
  EXPECT_EQ(pixel(3, 100), PAGE_WHITE);

  sidebar(40);
  paint();
  EXPECT_EQ(pixel(3, 100), SIDEBAR_COLOR);
  EXPECT_EQ(pixel(37, VIEW_HEIGHT - 1), SIDEBAR_COLOR);
  EXPECT_EQ(pixel(38, 100), SIDEBAR_EDGE);
  EXPECT_EQ(pixel(39, 5), SIDEBAR_EDGE);
  EXPECT_EQ(pixel(40, 5), PAGE_WHITE);
  // Every painter places the content after the sidebar, and the ruler
  // learns the new left edge.
  const auto first_text = std::find_if(chars.begin(), chars.end(), [&](const pc_drawn_char_s& c) {
    return c.font != pc_paint::state(view).legend_font;
  });
  ASSERT_NE(first_text, chars.end());
  EXPECT_EQ(first_text->x - plain_x, 40 * view->pixel_lu);
  EXPECT_EQ(view->status.page_left, view->page_left + 40 * view->pixel_lu);

  // The option without a width shows no sidebar.
  view->options.sidebar_width = 0;
  paint();
  EXPECT_EQ(pixel(3, 100), PAGE_WHITE);
  EXPECT_FALSE(pc_paint::state(view).sidebar_in_use);

  // At 400 % a pixel is 3.75 page units: the strip still reaches the
  // window's bottom row, and it is as wide in pixels.
  view->zoom_window(400);
  show();
  sidebar(40);
  paint();
  ASSERT_EQ(view->hundred_px_lu, 375);
  EXPECT_EQ(pixel(3, VIEW_HEIGHT - 1), SIDEBAR_COLOR);
  EXPECT_EQ(pixel(39, VIEW_HEIGHT - 1), SIDEBAR_EDGE);
  EXPECT_EQ(pixel(41, 5), PAGE_WHITE);
}

TEST_F(PaintSidebar, TheNumberColumnWidensWithTheLineCount) {
  struct column_case {
    int32_t lines;
    int32_t sidebar_width;
    int digits;       // the column's width in legend characters
    bool at_the_bars; // the column does not fit left of the bars
  };
  const column_case cases[] = {
      {999, 120, 3, false},   {1000, 120, 3, false}, {1001, 120, 4, false},
      {100001, 120, 6, false}, {999, 30, 3, true},
  };
  for (const column_case& c : cases) {
    // One paragraph, then blank lines up to the count.
    compose_body("<p>one</p>" + std::string(static_cast<size_t>(c.lines - 1), '\n'));
    ASSERT_EQ(document.get_total_lines(), c.lines);
    sidebar(c.sidebar_width);
    paint();
    const std::vector<number> drawn = numbers();
    ASSERT_EQ(drawn.size(), 1u) << c.lines;
    EXPECT_EQ(drawn[0].text, "1");
    const int32_t w = pc_paint::state(view).legend_char_width;
    ASSERT_GT(w, 0);
    const int32_t column = c.digits * w - w / 2;
    const int32_t right = c.at_the_bars ? c.sidebar_width - 9 : column;
    EXPECT_EQ(drawn[0].right, right) << c.lines << " lines";
    // The digit's ink ends at the column's right edge.
    int ink_right = -1;
    for (int y = drawn[0].top; y < drawn[0].top + pc_paint::state(view).legend_line_height; y++)
      for (int x = 0; x < c.sidebar_width - 2; x++)
        if (pixel(x, y) != SIDEBAR_COLOR) ink_right = std::max(ink_right, x);
    EXPECT_LE(ink_right, right) << c.lines << " lines";
    EXPECT_GT(ink_right, right - w) << c.lines << " lines";
  }
}

TEST_F(PaintSidebar, TheLegendIsTheNarrowFace) {
  compose_lines(1);
  sidebar(40);
  paint();
  pc_paint_state& ps = pc_paint::state(view);
  ASSERT_NE(ps.legend_font, nullptr);
  win::HDC dc = win::GetDC(window);
  win::HGDIOBJ previous = win::SelectObject(dc, ps.legend_font);
  char face[64] = "";
  win::GetTextFaceA(dc, sizeof face, face);
  win::TEXTMETRICA metrics{};
  win::GetTextMetricsA(dc, &metrics);
  win::SelectObject(dc, previous);
  win::ReleaseDC(window, dc);
  if (std::string(face) != "Liberation Sans Narrow") GTEST_SKIP() << "fonts-liberation is not installed: " << face;
  EXPECT_EQ(ps.legend_char_width, 2 * metrics.tmAveCharWidth);
  EXPECT_EQ(ps.legend_line_height, metrics.tmHeight + metrics.tmExternalLeading);
  EXPECT_GE(ps.legend_line_height, 15);
}

TEST_F(PaintSidebar, EachRowShowsOneNumberAndNumbersNeverOverlap) {
  enum placement { SAME_ROW, LESS_THAN_A_LEGEND_LINE_BELOW, A_LEGEND_LINE_BELOW };
  struct row_case {
    const char* name;
    placement third;  // where the third line's run is moved, from the first's row
    std::vector<std::string> shown;
  };
  const row_case cases[] = {
      {"same row: the first run's number", SAME_ROW, {"1"}},
      {"closer than a legend line: the upper one", LESS_THAN_A_LEGEND_LINE_BELOW, {"1"}},
      {"a legend line apart: both", A_LEGEND_LINE_BELOW, {"1", "3"}},
  };
  for (const row_case& c : cases) {
    compose_lines(3);
    sidebar(60);
    paint();  // makes the legend font
    const int32_t line_height = pc_paint::state(view).legend_line_height;
    std::vector<ro_box_s> runs = text_runs();
    ASSERT_EQ(runs.size(), 3u);
    const int apart = c.third == SAME_ROW ? 0 : c.third == A_LEGEND_LINE_BELOW ? line_height : line_height - 1;
    // The third paragraph's run moved onto the first one's row, or just
    // below it; it is still painted after the first.
    ro_box_s& third = runs[2];
    third.a_y = runs[0].a_y + apart * view->pixel_lu;
    if (apart == 0) third.a_x = runs[0].a_x + runs[0].width + 300;
    put_run(third);
    paint();
    std::vector<std::string> shown;
    for (const number& n : numbers())
      if (n.top < row_of(runs[1])) shown.push_back(n.text);
    EXPECT_EQ(shown, c.shown) << c.name;
  }
}

TEST_F(PaintSidebar, AScrolledViewNumbersTheRowsItShows) {
  compose_lines(3);
  sidebar(60);
  std::vector<ro_box_s> runs = text_runs();
  ASSERT_EQ(runs.size(), 3u);
  // The first line begins 5 rows above the window's top: its number is
  // drawn there, cut by the window's edge.
  view->scroll_y = runs[0].a_y + view->page_top + 5 * view->pixel_lu;
  paint();
  ASSERT_EQ(row_of(runs[0]), -5);
  std::vector<std::string> texts;
  std::vector<int32_t> tops;
  for (const number& n : numbers()) {
    texts.push_back(n.text);
    tops.push_back(n.top);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(tops, (std::vector<int32_t>{-5, row_of(runs[1]), row_of(runs[2])}));
}

TEST_F(PaintSidebar, ChangeBarsFollowTheLineFlags) {
  compose_lines(3);
  // Line 1 changed and saved, line 2 changed since.
  ASSERT_GE(document.insert_line(1, "<!-- saved -->"), 0);
  ASSERT_GE(document.save((folder / "saved.htm").string().c_str(), 0, nullptr), 0);
  ASSERT_GE(document.insert_line(2, "<!-- new -->"), 0);
  uint16_t flags = 0;
  ASSERT_EQ(document.get_line_flags(1, &flags), 0);
  ASSERT_EQ(flags & SIDEBAR_CHANGE_FLAGS, SIDEBAR_SAVED_CHANGE);
  ASSERT_EQ(document.get_line_flags(2, &flags), 0);
  ASSERT_TRUE(flags & SIDEBAR_CHANGED);
  ASSERT_EQ(document.get_line_flags(0, &flags), 0);
  ASSERT_EQ(flags & SIDEBAR_CHANGE_FLAGS, 0);

  const int32_t g = 60;
  sidebar(g);
  paint();
  const std::vector<ro_box_s> runs = text_runs();
  ASSERT_EQ(runs.size(), 3u);
  const COLORREF expected[] = {SIDEBAR_COLOR, BAR_SAVED, BAR_CHANGED};
  for (size_t i = 0; i < runs.size(); i++) {
    const int row = row_of(runs[i]) + 1;
    EXPECT_EQ(pixel(g - 16, row), expected[i]) << "line " << i;
    EXPECT_EQ(pixel(g - 10, row), expected[i]) << "line " << i;
    // The bar is 7 pixels wide and as tall as the run.
    EXPECT_EQ(pixel(g - 17, row), SIDEBAR_COLOR) << "line " << i;
    EXPECT_EQ(pixel(g - 9, row), SIDEBAR_COLOR) << "line " << i;
    EXPECT_EQ(pixel(g - 12, row_of(runs[i]) + runs[i].height / view->pixel_lu), SIDEBAR_COLOR) << "line " << i;
  }
}

TEST_F(PaintSidebar, GuidesStandAtTheContentOrigin) {
  struct guide_case {
    const char* name;
    int32_t sidebar_width, scroll_x, guide_x;
  };
  const guide_case cases[] = {
      {"at x 0", 0, 0, 0},
      {"at x 0 beside the sidebar", 40, 0, 0},
      {"scrolled", 0, 60, 300},
  };
  for (const guide_case& c : cases) {
    compose_lines(1);
    view->options.display_flags &= ~PC_DISPLAY_SIDEBAR;
    if (c.sidebar_width) sidebar(c.sidebar_width);
    view->options.display_flags |= PC_DISPLAY_PAGES;
    view->scroll_x = c.scroll_x;
    view->guides = {guide_s{0, c.guide_x, 0x0000FF}, guide_s{0, c.guide_x + 600, 0xFF0000}};
    paint();
    const int32_t p = view->pixel_lu;
    const int32_t x = view->page_left + c.sidebar_width * p - c.scroll_x + c.guide_x;
    EXPECT_EQ(pixel(x / p, 200), 0x0000FFu) << c.name;
    EXPECT_EQ(pixel(x / p + 1, 200), PAGE_WHITE) << c.name;
    EXPECT_EQ(pixel(x / p + 40, 200), 0xFF0000u) << c.name;
    // Each guide's region is 4 pixels wide around it, numbered from 1.
    const mouse_region_s* first = region_of(MR_GUIDE, 1);
    const mouse_region_s* second = region_of(MR_GUIDE, 2);
    ASSERT_TRUE(first && second) << c.name;
    EXPECT_EQ(first->rc.left, x - 2 * p) << c.name;
    EXPECT_EQ(first->rc.right, x + 2 * p) << c.name;
    EXPECT_EQ(first->rc.bottom, -view->view_height_lu) << c.name;
    EXPECT_EQ(first->c_type, 8) << c.name;
    EXPECT_EQ(second->rc.left, x + 600 - 2 * p) << c.name;
  }
  // Without the Pages option no guide is drawn or grabbed.
  view->options.display_flags &= ~PC_DISPLAY_PAGES;
  paint();
  EXPECT_EQ(region_of(MR_GUIDE, 1), nullptr);
}

TEST_F(PaintSidebar, TheColumnDragGuideFollowsTheDraggedBoundary) {
  compose_lines(1);
  view->grid_drag_x = 600;
  paint();
  const int column = (view->page_left + 600) / view->pixel_lu;
  EXPECT_EQ(pixel(column, 10), DRAG_GUIDE);
  EXPECT_EQ(pixel(column, VIEW_HEIGHT - 1), DRAG_GUIDE);
  EXPECT_EQ(pixel(column + 1, 10), PAGE_WHITE);
  view->grid_drag_x = 0;
  paint();
  EXPECT_EQ(pixel(column, 10), PAGE_WHITE);
}

TEST_F(PaintSidebar, TheResizeOutlineIsFramedWhileVisible) {
  compose_lines(1);
  sidebar(20);
  // 60 x 30 pixels at document (300, 1500).
  view->outline = page_control::pc_outline_s{300, 1500, 900, 450, true};
  paint();
  const int32_t p = view->pixel_lu;
  const int left = (view->content_origin() + 300) / p, top = (1500 + view->page_top) / p;
  const int right = left + 59, bottom = top + 29;
  for (win::POINT corner : {win::POINT{left, top}, win::POINT{right, top}, win::POINT{left, bottom}, win::POINT{right, bottom}})
    EXPECT_EQ(pixel(corner.x, corner.y), DRAG_GUIDE) << corner.x << "," << corner.y;
  EXPECT_EQ(pixel(left + 30, top + 15), PAGE_WHITE);
  EXPECT_EQ(pixel(left + 30, top - 1), PAGE_WHITE);
  view->outline.visible = false;
  paint();
  EXPECT_EQ(pixel(left, top), PAGE_WHITE);
}

TEST_F(PaintSidebar, TheDragStripsBesideTheSidebar) {
  struct strip_case {
    int32_t sidebar_width;
    int32_t partition_left, partition_right;  // pixels, region type 28
    bool sidebar_area;                        // region type 27 from 0 to the partition
  };
  const strip_case cases[] = {{0, 0, 4, false}, {40, 36, 40, true}};
  for (const strip_case& c : cases) {
    compose_lines(1);
    view->options.display_flags &= ~PC_DISPLAY_SIDEBAR;
    if (c.sidebar_width) sidebar(c.sidebar_width);
    paint();
    const int32_t p = view->pixel_lu;
    const mouse_region_s* partition = region_of(MR_PARTITION_GUIDE, -1);
    ASSERT_NE(partition, nullptr) << c.sidebar_width;
    EXPECT_EQ(partition->rc.left, c.partition_left * p) << c.sidebar_width;
    EXPECT_EQ(partition->rc.right, c.partition_right * p) << c.sidebar_width;
    EXPECT_EQ(partition->rc.top, 0);
    EXPECT_EQ(partition->rc.bottom, -view->view_height_lu);
    EXPECT_EQ(partition->c_type, 19);
    const mouse_region_s* area = region_of(MR_PARTITION, -1);
    EXPECT_EQ(area != nullptr, c.sidebar_area) << c.sidebar_width;
    if (area) {
      EXPECT_EQ(area->rc.left, 0);
      EXPECT_EQ(area->rc.right, c.partition_left * p);
    }
    // New guides are dragged from 4 to 8 pixels right of the sidebar.
    const mouse_region_s* adding = region_of(MR_GUIDE, -1);
    ASSERT_NE(adding, nullptr) << c.sidebar_width;
    EXPECT_EQ(adding->rc.left, (c.sidebar_width + 4) * p);
    EXPECT_EQ(adding->rc.right, (c.sidebar_width + 8) * p);
    EXPECT_EQ(adding->c_type, 17);
    // The mouse finds them where they are painted.
    const int found = view->mrt_find_region(c.partition_left + 1, 100, 0);
    ASSERT_GE(found, 0) << c.sidebar_width;
    EXPECT_EQ(view->mrt_entry(found).r_type, MR_PARTITION_GUIDE) << c.sidebar_width;
  }
}

}  // namespace
