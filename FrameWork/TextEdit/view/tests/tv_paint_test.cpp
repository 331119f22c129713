// Painting offscreen, read back from the view's bitmap by cell rectangles
// (colours at cell corners, never glyph pixels) and from the screen map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

class TextViewPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
    size_to_client(window);
    ASSERT_GT(view->visible_columns, 20);
    ASSERT_GT(view->visible_lines, 5);
    view->window_flags |= TVW_FOCUSED;
    view->edit_flags &= ~(TVE_CARET_HIGHLIGHT | TVE_SHOW_GUIDES);
  }
  void TearDown() override {
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    platform::ui_set_quiet(false);
  }
  void load(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
      ASSERT_GE(view->document->insert_line(static_cast<int>(i), lines[i].c_str()), 0);
  }
  void paint() {
    InvalidateRect(window, nullptr, TRUE);
    SendMessageA(window, WM_PAINT, 0, 0);
  }
  // The top-left pixel of a cell (row on screen, column on screen).
  COLORREF cell(int row, int column) {
    return GetPixel(view->paint_dc, view->sidebar_width + 4 + column * view->char_width,
                    2 + row * view->line_height) & 0xFFFFFF;
  }
  uint8_t map_at(int row, int column) {
    return static_cast<const uint8_t*>(view->screen_map_memory.pointer)[row * (view->visible_columns + 1) + column];
  }
  HWND window = nullptr;
  text_view* view = nullptr;
};

TEST_F(TextViewPaint, SelectionsPaintTheirCells) {
  load({"short", "a much longer line here", "mid line"});
  struct row {
    int mode;
    edx_select_s area;
    int line, column;
    COLORREF expected;
    uint8_t map;
  } rows[] = {
      // Block: the background runs past the short lines' ends.
      {EDO_BLOCK_SELECT, {0, 2, 2, 12, 0}, 0, 10, 0xC08040, 0},
      {EDO_BLOCK_SELECT, {0, 2, 2, 12, 0}, 1, 10, 0xC08040, 2},
      {EDO_BLOCK_SELECT, {0, 2, 2, 12, 0}, 0, 12, 0xFFFFFF, 0},
      // Linear: stops at the end cell; beyond it nothing is painted.
      {EDO_LINEAR_SELECT, {0, 2, 2, 3, 0}, 0, 4, 0xC04040, 2},
      {EDO_LINEAR_SELECT, {0, 2, 2, 3, 0}, 0, 5, 0xC04040, 2},
      {EDO_LINEAR_SELECT, {0, 2, 2, 3, 0}, 0, 6, 0xFFFFFF, 0},
      {EDO_LINEAR_SELECT, {0, 2, 2, 3, 0}, 1, 15, 0xC04040, 2},
      {EDO_LINEAR_SELECT, {0, 2, 2, 3, 0}, 2, 3, 0xFFFFFF, 1},
      {EDO_NOT_SELECTED, {0, 0, 0, 0, 0}, 1, 3, 0xFFFFFF, 1},
  };
  for (const row& r : rows) {
    view->select_mode = r.mode;
    *static_cast<edx_select_s*>(view->select_area) = r.area;
    paint();
    ASSERT_NE(view->paint_dc, nullptr);
    EXPECT_EQ(cell(r.line, r.column), r.expected) << r.mode << " at " << r.line << "," << r.column;
    EXPECT_EQ(map_at(r.line, r.column), r.map) << r.mode << " at " << r.line << "," << r.column;
  }
}

TEST_F(TextViewPaint, TheScreenMapMatchesTheLines) {
  load({"abc", "", "hello world", "\tx"});
  paint();
  const std::vector<int> ends = {3, 0, 11, 2};  // the end cell of each line (tabs kept as one)
  for (int line = 0; line < 4; ++line)
    for (int column = 0; column <= 15; ++column)
      EXPECT_EQ(map_at(line, column), column <= ends[static_cast<size_t>(line)] ? 1 : 0) << line << "," << column;
  // Past the document: nothing drawn.
  EXPECT_EQ(map_at(6, 0), 0);
}

// Painting reads a line only as far as the right edge: what it reads is the
// start of the whole line, and its length tells whether the line ends on
// screen; the screen map is the whole line's, scrolled or not, tabs kept or
// expanded.
TEST_F(TextViewPaint, LongLinesAreReadAsFarAsTheRightEdge) {
  for (bool tabs : {false, true}) {
    SCOPED_TRACE(tabs ? "tabs expanded" : "plain");
    while (view->document->line_count > 0) ASSERT_GE(view->document->delete_line(0), 0);
    if (tabs) {
      view->document->state |= MD_MAP_KEEP_TABS;
      view->document->tab_size = 4;
    }
    const int v = view->visible_columns;
    std::vector<std::string> lines;
    for (int length : {0, v - 1, v, v + 1, v + 2, v + 3, 5 * v, 20000}) {
      std::string text;
      for (int i = 0; i < length; ++i) text += tabs && i % 7 == 3 ? '\t' : static_cast<char>('a' + i % 26);
      lines.push_back(text);
    }
    load(lines);
    for (int left : {0, 3, v, 19990}) {
      const tv_position_s top_left{left, 0};
      SendMessageA(window, TVM_SET_TOP_LEFT, 1, reinterpret_cast<LPARAM>(&top_left));
      ASSERT_EQ(view->view_area.left_column, left);
      const int columns = view->view_area.right_column + 2;
      paint();
      ASSERT_NE(view->paint_dc, nullptr);
      for (int line = 0; line < static_cast<int>(lines.size()); ++line) {
        std::u16string whole, part;
        std::vector<uint32_t> whole_words, part_words;
        int length = -1;
        ASSERT_EQ(view->read_paint_line(line, &whole, &whole_words), 0);
        ASSERT_EQ(view->read_paint_line(line, columns, &part, &part_words, &length), 0);
        const int realized = static_cast<int>(whole.size());
        EXPECT_EQ(whole.substr(0, part.size()), part) << line;
        EXPECT_EQ(part_words.size(), part.size()) << line;
        EXPECT_GE(static_cast<int>(part.size()), std::min(columns, realized)) << line;
        if (realized <= columns) EXPECT_EQ(length, realized) << line;
        else EXPECT_GT(length, columns) << line;
        for (int cell = 0; cell <= view->visible_columns; ++cell)
          EXPECT_EQ(map_at(line, cell), left + cell <= realized ? 1 : 0) << line << " at " << left + cell;
      }
    }
    view->document->state &= ~MD_MAP_KEEP_TABS;
  }
}

TEST_F(TextViewPaint, BackgroundSidebarAndTheUnfocusedBitmap) {
  load({"x"});
  paint();
  EXPECT_EQ(GetPixel(view->paint_dc, 5, 100) & 0xFFFFFF, view->sidebar_colour);
  EXPECT_EQ(GetPixel(view->paint_dc, view->sidebar_width - 1, 100) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(GetPixel(view->paint_dc, view->sidebar_width - 2, 100) & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_EQ(GetPixel(view->paint_dc, view->sidebar_width + 200, 150) & 0xFFFFFF, view->background_colour);
  // A focused view keeps its bitmap; an unfocused one drops it after painting.
  EXPECT_NE(view->paint_dc, nullptr);
  view->window_flags &= ~TVW_FOCUSED;
  paint();
  EXPECT_EQ(view->paint_dc, nullptr);
  EXPECT_EQ(view->paint_bitmap, nullptr);
}

TEST_F(TextViewPaint, APageLineDrawsOnlyThePageLine) {
  load({"before", "\fthis text is not drawn", "after"});
  paint();
  // The form-feed line puts no cells in the screen map.
  for (int column = 0; column < 10; ++column) EXPECT_EQ(map_at(1, column), 0) << column;
  EXPECT_EQ(map_at(0, 0), 1);
  EXPECT_EQ(map_at(2, 0), 1);
  // Selected, its band takes the selection colour across.
  view->select_mode = EDO_LINEAR_SELECT;
  *static_cast<edx_select_s*>(view->select_area) = {0, 0, 2, 0, 0};
  paint();
  EXPECT_EQ(cell(1, 1), 0xC04040u);
}

TEST_F(TextViewPaint, TheLineNumberFieldWidth) {
  struct row {
    int lines, digits;
  } rows[] = {{1, 3}, {1000, 3}, {1001, 4}, {10000, 4}, {10001, 5}, {100001, 6}};
  for (const row& r : rows) {
    while (view->document->line_count < r.lines) ASSERT_GE(view->document->insert_line(0, "n"), 0);
    EXPECT_EQ(view->line_number_field_width(), r.digits * view->char_width) << r.lines;
  }
}

// Numbers stand right-aligned in their field, "end" on the line after the
// last; nothing of them reaches past the field.
TEST_F(TextViewPaint, LineNumbersStandAtTheFieldsRightEdge) {
  load({"a", "b", "c"});
  view->edit_flags |= TVE_SHOW_LINE_NUMBERS;
  paint();
  ASSERT_NE(view->paint_dc, nullptr);
  const int width = view->line_number_field_width(), cw = view->char_width;
  ASSERT_LE(width, view->sidebar_width - 5);
  auto ink = [&](int row, int left, int right) {
    int n = 0;
    for (int y = 2 + row * view->line_height; y < 2 + (row + 1) * view->line_height; ++y)
      for (int x = left; x < right; ++x) n += (GetPixel(view->paint_dc, x, y) & 0xFFFFFF) != view->sidebar_colour;
    return n;
  };
  EXPECT_EQ(ink(0, 0, 2 * cw - 1), 0);  // "1" in the last of three cells
  EXPECT_GT(ink(0, 2 * cw, width), 0);
  EXPECT_GT(ink(3, 0, cw), 0);          // "end" fills the field
  for (int row : {0, 3}) EXPECT_EQ(ink(row, width + 1, view->sidebar_width - 9), 0) << row;
  EXPECT_EQ(ink(4, 0, width), 0);       // nothing past "end"
}

TEST_F(TextViewPaint, TheMarkerIsAnIBeam) {
  load({"0123456789", "0123456789"});
  view->marker_shown = 1;
  view->marker_line = 1;
  view->marker_column = 4;
  paint();
  const int x = view->sidebar_width + 4 + 4 * view->char_width;
  const int g = view->line_height;
  EXPECT_EQ(GetPixel(view->paint_dc, x, g + 2 + view->line_height / 2) & 0xFFFFFF, 0x0000E0u);
  EXPECT_EQ(GetPixel(view->paint_dc, x - 1, g + 1) & 0xFFFFFF, 0x0000E0u);
}

}  // namespace
