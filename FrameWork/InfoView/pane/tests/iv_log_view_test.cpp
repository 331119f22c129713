// The log view's fonts, painting (pixels of the memory bitmap), scrolling and
// wheel, and a very long line painted in bounded memory at the right x.
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/tests/pane_jig.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"

using namespace win;

namespace {

constexpr int WIDTH = 640, HEIGHT = 240;

class LogViewTest : public pane_jig::PaneTest {
 protected:
  // A tab of `count` messages ("message n", errors every third), sized.
  iv_log_proc* make_view(int count) {
    info_view_log model;
    model.no_summary_box = 1;
    for (int i = 0; i < count; i++) model.add_printf(i % 3 == 2 ? IV_TYPE_ERROR : IV_TYPE_INFO, "message %d", i);
    HWND view = nullptr;
    EXPECT_EQ(model.display_tab("View", &view), 0);
    iv_log_proc* v = info_view::log_get_class_pointer(view);
    if (v) v->size(WIDTH, HEIGHT);
    return v;
  }
  // Paints the view into a bitmap of the test's own.
  HDC paint(iv_log_proc* v) {
    if (!dc) {
      HDC screen = GetDC(nullptr);
      dc = CreateCompatibleDC(screen);
      bitmap = CreateCompatibleBitmap(screen, WIDTH, HEIGHT);
      old = SelectObject(dc, bitmap);
      ReleaseDC(nullptr, screen);
    }
    v->paint_into(dc, true);
    return dc;
  }
  void TearDown() override {
    if (dc) {
      SelectObject(dc, old);
      DeleteDC(dc);
      DeleteObject(bitmap);
    }
    pane_jig::PaneTest::TearDown();
  }
  // Any pixel of the colour in the rectangle.
  bool has_color(int left, int top, int right, int bottom, COLORREF color) {
    for (int y = top; y < bottom; y++)
      for (int x = left; x < right; x++)
        if (GetPixel(dc, x, y) == color) return true;
    return false;
  }

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

TEST_F(LogViewTest, FontSizesBelow40BecomeTheDefault) {
  iv_log_proc* v = make_view(3);
  ASSERT_NE(v, nullptr);
  EXPECT_STREQ(v->face, "Tahoma");
  EXPECT_EQ(v->requested_height, -11);
  struct {
    WPARAM size;
    int kept, height;
  } cases[] = {{0, 80, -11}, {39, 80, -11}, {100, 100, -15}, {80, 80, -11}};
  for (const auto& c : cases) {
    v->font_size = 0;  // so that a size of 0 shows the default taking over
    EXPECT_EQ(SendMessageA(v->view, WM_SET_FONT_REQUEST, c.size, reinterpret_cast<LPARAM>("DejaVu Sans")), 0x20000000);
    EXPECT_EQ(v->font_size, c.kept) << c.size;
    EXPECT_EQ(v->requested_height, c.height) << c.size;
    EXPECT_GT(v->line_height, 0);
    EXPECT_GT(v->widths[0]['m'], 0);
    EXPECT_GE(v->widths[1]['m'], v->widths[0]['m']);  // bold is not narrower
  }
  EXPECT_STREQ(v->face, "DejaVu Sans");
  EXPECT_EQ(SendMessageA(v->view, WM_SET_FONT_REQUEST, 0x100000000ull, 0), static_cast<int>(0xC6000001));
}

TEST_F(LogViewTest, GutterMarksAndHighlightsInTheirColours) {
  iv_log_proc* v = make_view(6);
  ASSERT_NE(v, nullptr);
  v->partition = 24;
  v->recompute_layout();
  ASSERT_EQ(v->document->or_line_user_flags(1, 1), 0);  // message 1 is marked
  paint(v);
  EXPECT_EQ(GetPixel(dc, 5, 100), IV_GUTTER_COLOR);
  EXPECT_EQ(GetPixel(dc, 23, 100), 0x000000u);  // the gutter's last column
  EXPECT_EQ(GetPixel(dc, 21, 100), 0xC0C0C0u);  // and the two before it
  EXPECT_EQ(GetPixel(dc, 22, 100), 0xC0C0C0u);
  EXPECT_EQ(GetPixel(dc, WIDTH - 2, HEIGHT - 2), 0xFFFFFFu);
  const int row_top = 2 + v->line_height;  // message 1's row
  EXPECT_TRUE(has_color(24 + 3, row_top - 2, 24 + 12, row_top - 2 + v->line_height, IV_MARK_COLOR));
  EXPECT_FALSE(has_color(24 + 3, 0, 24 + 12, v->line_height, IV_MARK_COLOR));  // message 0 is not marked
  // Error messages are maroon.
  const int error_row = 2 + 2 * v->line_height;
  EXPECT_TRUE(has_color(36, error_row, 200, error_row + v->line_height, 0x000080));
  // The selected message is highlighted whole, by focus.
  v->select_mode = IV_SELECT_MESSAGE;
  v->caret_line = 3;
  const int row3 = 2 + 3 * v->line_height + v->line_height / 2;
  struct {
    bool focused;
    COLORREF color;
  } cases[] = {{true, IV_HIGHLIGHT_FOCUSED}, {false, IV_HIGHLIGHT_UNFOCUSED}};
  for (const auto& c : cases) {
    v->state = c.focused ? (v->state | IV_STATE_FOCUS) : (v->state & ~IV_STATE_FOCUS);
    paint(v);
    EXPECT_EQ(GetPixel(dc, WIDTH / 2, row3), c.color) << c.focused;
    EXPECT_EQ(GetPixel(dc, WIDTH / 2, row3 + v->line_height), 0xFFFFFFu);
    EXPECT_TRUE(has_color(36, row3 - v->line_height / 2, 150, row3 + v->line_height / 2, IV_HIGHLIGHT_TEXT));
  }
  // A text selection highlights its characters only.
  v->select_mode = IV_SELECT_TEXT;
  v->select_start_line = v->select_end_line = 4;
  v->select_start_column = 0, v->select_end_column = 3;
  paint(v);
  const int row4 = 2 + 4 * v->line_height;
  const int32_t* xs = v->x_positions.data() + 4 * static_cast<size_t>(v->x_row_length);
  EXPECT_TRUE(has_color(xs[0], row4, xs[3], row4 + v->line_height, IV_HIGHLIGHT_UNFOCUSED));
  EXPECT_FALSE(has_color(xs[3] + 1, row4, WIDTH, row4 + 1, IV_HIGHLIGHT_UNFOCUSED));  // above the glyphs
  std::string picture = platform::program_folder() + "/info_view_log_snapshot.png";
  EXPECT_TRUE(save_bitmap_png(bitmap, picture.c_str()));
}

TEST_F(LogViewTest, ScrollingStopsFiveLinesPastTheEnd) {
  iv_log_proc* v = make_view(100);
  ASSERT_NE(v, nullptr);
  const int page = v->page_lines;
  ASSERT_GT(page, 3);
  v->vscroll(SB_BOTTOM, 0);
  EXPECT_EQ(v->top_line, 100 - page + 5);
  v->vscroll(SB_LINEDOWN, 0);
  EXPECT_EQ(v->top_line, 100 - page + 5);
  v->vscroll(SB_TOP, 0);
  EXPECT_EQ(v->top_line, 0);
  v->vscroll(SB_LINEUP, 0);
  EXPECT_EQ(v->top_line, 0);
  v->vscroll(SB_PAGEDOWN, 0);
  EXPECT_EQ(v->top_line, page);
  v->vscroll(SB_THUMBTRACK, 40);
  EXPECT_EQ(v->top_line, 40);
  // Lines past the end are drawn empty.
  v->vscroll(SB_BOTTOM, 0);
  paint(v);
  const int last_row = page - 1;
  EXPECT_FALSE(has_color(36, 2 + last_row * v->line_height, WIDTH, 2 + (last_row + 1) * v->line_height, 0x000000));
}

TEST_F(LogViewTest, TheWheelMovesTwoUpFourDownAndHalfPagesWithAlt) {
  iv_log_proc* v = make_view(200);
  ASSERT_NE(v, nullptr);
  const int half = v->page_lines / 2;
  struct {
    int delta;
    bool ctrl, shift, alt;
    int moved;
  } cases[] = {{120, false, false, false, -2},  {-120, false, false, false, 4}, {240, false, false, false, -2},
               {60, false, false, false, 0},    {120, true, false, false, 0},   {-120, false, true, false, 0},
               {120, false, false, true, -half}, {-120, false, false, true, 2 * half}};
  for (const auto& c : cases) {
    v->top_line = 50;
    v->mouse_wheel(c.delta, c.ctrl, c.shift, c.alt);
    EXPECT_EQ(v->top_line, 50 + c.moved) << c.delta << c.ctrl << c.shift << c.alt;
  }
  v->top_line = 1;
  v->mouse_wheel(120, false, false, false);
  EXPECT_EQ(v->top_line, 0);
}

TEST_F(LogViewTest, AOneMegabyteLinePaintsInBoundedMemoryAtTheRightX) {
  iv_log_proc* v = make_view(1);
  ASSERT_NE(v, nullptr);
  auto* document = new mapped_data();
  ASSERT_EQ(document->map_new(0, 0, 0), 0);
  const std::string line(1000000, 'a');
  ASSERT_EQ(document->insert_line(0, line.c_str()), 0);
  ASSERT_EQ(document->insert_line(1, "short"), 0);
  auto* index = new xStringPool("ivl:sp");
  index->put_string("--");
  index->index_initialize(static_cast<int>(sizeof(iv_index_entry_s)), 4);
  ASSERT_EQ(info_view::log_give_data(v->view, document, index), 1);
  ASSERT_EQ(v->longest_line(), 1000000);
  const int w = v->widths[0]['a'];
  ASSERT_GT(w, 0);
  // Scrolled so that column 5000 is in view.
  v->hscroll(SB_THUMBTRACK, 5000 * w);
  paint(v);
  const size_t at = 5000;
  ASSERT_LT(at, static_cast<size_t>(v->x_row_length));
  EXPECT_EQ(v->x_positions[at], v->partition - v->horizontal_offset + IV_TEXT_MARGIN + 5000 * w);
  EXPECT_GT(v->x_positions[at + 1], v->x_positions[at]);
  // The table holds a screenful of rows, not the line's length.
  EXPECT_LT(v->x_positions.size(), static_cast<size_t>(40 * 1024 * (v->page_lines + 1)));
  // The text shows: dark glyph pixels in the first row.
  bool dark = false;
  for (int x = IV_TEXT_MARGIN; x < WIDTH && !dark; x++)
    for (int y = 2; y < 2 + v->line_height && !dark; y++) dark = (GetPixel(dc, x, y) & 0xFF) < 0x80;
  EXPECT_TRUE(dark);
}

}  // namespace
