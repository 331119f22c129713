// Painting the attribute words, the sidebar's bars and markers, the marks
// of spaces and tabs and the error state, read back from the view's bitmap
// by rows and rectangles of a cell (decorations are drawn on spaces, so no
// glyph pixel is ever compared).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_attributes.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

constexpr COLORREF WHITE = 0xFFFFFF;

class TextViewPaintAttributes : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
    size_to_client(window);
    view->window_flags |= TVW_FOCUSED;
    view->edit_flags &= ~(TVE_CARET_HIGHLIGHT | TVE_SHOW_GUIDES);
    ASSERT_GT(view->char_width, 3);
  }
  void TearDown() override {
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    platform::ui_set_quiet(false);
  }
  void paint() {
    InvalidateRect(window, nullptr, TRUE);
    SendMessageA(window, WM_PAINT, 0, 0);
    ASSERT_NE(view->paint_dc, nullptr);
  }
  int cell_x(int column) const { return view->sidebar_width + 4 + column * view->char_width; }
  int cell_y(int row) const { return 2 + row * view->line_height; }
  COLORREF at(int x, int y) const { return GetPixel(view->paint_dc, x, y) & 0xFFFFFF; }
  // Pixels of a rectangle other than `background`.
  int ink(int left, int top, int right, int bottom, COLORREF background) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += at(x, y) != background;
    return n;
  }
  int cell_ink(int row, int column) const {
    return ink(cell_x(column), cell_y(row), cell_x(column + 1), cell_y(row + 1), WHITE);
  }
  HWND window = nullptr;
  text_view* view = nullptr;
};

// One decoration: the attribute of a space, the row it draws on at pixel
// column x (relative to the cell's top), and its colour.
struct decoration_row {
  const char* name;
  uint32_t attribute;
  uint32_t edit_flags_on;
  std::function<int(const text_view&, int x)> row;
  COLORREF colour;
};

TEST_F(TextViewPaintAttributes, DecorationsAreDrawnOnTheirRowsInTheirColours) {
  const text_view& v = *view;
  const COLORREF red = v.palette[11], navy = v.palette[8];
  auto r = [](const text_view& t) { return t.text_height; };
  const decoration_row rows[] = {
      // Underlines in the text colour (the palette entry of the colour index).
      {"single", TA_UL_SINGLE | 11, 0, [&](const text_view& t, int) { return r(t) - 2; }, red},
      {"double upper", TA_UL_DOUBLE | 8, 0, [&](const text_view& t, int) { return r(t) - 2; }, navy},
      {"double lower", TA_UL_DOUBLE | 8, 0, [&](const text_view& t, int) { return r(t); }, navy},
      {"thick", TA_UL_THICK | 11, 0, [&](const text_view& t, int) { return r(t) - 1; }, red},
      {"wave", TA_UL_WAVE | 11, 0, [&](const text_view& t, int x) { return r(t) - 1 + ((x & 3) == 3 ? 1 : x & 3); },
       red},
      {"overline", TA_UL_OVERLINE | 11, 0, [](const text_view&, int) { return 1; }, red},
      // Line-through.
      {"through", TA_LT_SINGLE | 11, 0, [](const text_view& t, int) { return t.line_height / 2 + 1; }, red},
      {"through double", TA_LT_DOUBLE | 11, 0, [](const text_view& t, int) { return t.line_height / 2 - 1; }, red},
      {"line over", TA_LT_LINE_OVER | 8, 0, [](const text_view&, int) { return 1; }, navy},
      // Revision marks in their own colours.
      {"added", TA_RT_ADDED, 0, [&](const text_view& t, int x) { return r(t) - 2 + 1 + (x & 2); }, 0xFF0000},
      {"deleted", TA_RT_DELETED, 0,
       [&](const text_view& t, int x) { return r(t) - 2 - t.line_height / 3 + (x & 1); }, 0x0000C0},
      {"altered", TA_RT_ALTERED, 0, [&](const text_view& t, int x) { return r(t) - 2 + 1 + (x & 2); }, 0xC00020},
      // A class recolours the text with colour coding: the error class is red.
      {"error class", TA_DC_ERROR | TA_UL_SINGLE, TVE_COLOR_CODE, [&](const text_view& t, int) { return r(t) - 2; },
       red},
      // The revised-area class underlines in 0xC00020 (its index is past the palette).
      {"class underline", 0x01000000, TVE_COLOR_CODE,
       [&](const text_view& t, int x) { return r(t) - 1 + (x & 2); }, 0xC00020},
      // Spelling errors with on-screen spell checking.
      {"spelling", TA_DC_SPELL_ERROR, TVE_SPELL_CHECK,
       [&](const text_view& t, int x) { return r(t) - 1 + ((x & 3) == 3 ? 1 : x & 3); }, 0x0000E0},
  };
  for (const decoration_row& d : rows) {
    SCOPED_TRACE(d.name);
    view->document->delete_lines(0, view->document->line_count);
    const uint32_t attributes[] = {TA_NULL, d.attribute, TA_NULL, 0};
    ASSERT_GE(view->document->insert_line(0, "   ", attributes), 0);
    view->edit_flags = (view->edit_flags & ~(TVE_COLOR_CODE | TVE_SPELL_CHECK)) | d.edit_flags_on;
    paint();
    for (int x = cell_x(1); x < cell_x(2); ++x)
      EXPECT_EQ(at(x, cell_y(0) + d.row(*view, x)), d.colour) << "x " << x;
    // The plain cells beside it stay blank.
    EXPECT_EQ(cell_ink(0, 0), 0);
    EXPECT_EQ(cell_ink(0, 2), 0);
  }
}

TEST_F(TextViewPaintAttributes, ClassesAndSpellingNeedTheirViewOptions) {
  struct row {
    const char* name;
    uint32_t attribute, edit_flags_on;
    int ink;  // whether anything is drawn in the cell
  } rows[] = {
      {"error class, colour coding off", TA_DC_ERROR | TA_UL_SINGLE, 0, 1},  // still underlined, in black
      {"revised area, colour coding off", 0x01000000, 0, 0},
      {"spelling, spell checking off", TA_DC_SPELL_ERROR, 0, 0},
      {"every bit set, normalised to its class", 0xFFFFFFFF, 0, 0},
      {"top bit with no class", 0x80000700, TVE_COLOR_CODE | TVE_SPELL_CHECK, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    view->document->delete_lines(0, view->document->line_count);
    const uint32_t attributes[] = {r.attribute, 0};
    ASSERT_GE(view->document->insert_line(0, " ", attributes), 0);
    view->edit_flags = (view->edit_flags & ~(TVE_COLOR_CODE | TVE_SPELL_CHECK)) | r.edit_flags_on;
    paint();
    EXPECT_EQ(cell_ink(0, 0) > 0, r.ink != 0);
  }
  // Colour coding off, the error class underlines in the colour index's black.
  view->document->delete_lines(0, view->document->line_count);
  const uint32_t attributes[] = {TA_DC_ERROR | TA_UL_SINGLE, 0};
  ASSERT_GE(view->document->insert_line(0, " ", attributes), 0);
  view->edit_flags &= ~TVE_COLOR_CODE;
  paint();
  EXPECT_EQ(at(cell_x(0), cell_y(0) + view->text_height - 2), view->palette[0]);
}

TEST_F(TextViewPaintAttributes, ASelectedCellDrawsItsDecorationsInTheSelectionText) {
  const uint32_t attributes[] = {TA_UL_SINGLE | 11, TA_UL_SINGLE | 11, 0};
  ASSERT_GE(view->document->insert_line(0, "  ", attributes), 0);
  view->select_mode = EDO_LINEAR_SELECT;
  *static_cast<edx_select_s*>(view->select_area) = {0, 0, 0, 1, 0};
  paint();
  const int underline = cell_y(0) + view->text_height - 2;
  EXPECT_EQ(at(cell_x(0) + 1, underline), view->colours[4]);
  EXPECT_EQ(at(cell_x(0) + 1, cell_y(0)), view->colours[0]);
  EXPECT_EQ(at(cell_x(1) + 1, underline), view->palette[11]);
}

TEST_F(TextViewPaintAttributes, TabsAndSpacesShowMarksInsideTheLineOnly) {
  view->document->state |= MD_MAP_KEEP_TABS;
  view->document->tab_size = 4;
  ASSERT_GE(view->document->insert_line(0, "a\tb c "), 0);
  // Realized: a, tab at 1, fill 2 and 3, b at 4, space 5, c 6, space 7, end 8.
  view->edit_flags |= TVE_SHOW_SPACES;
  paint();
  struct row {
    int column;
    bool ink;
  } marked[] = {{1, true}, {2, false}, {3, false}, {5, true}, {7, true}, {8, false}, {9, false}};
  for (const auto& m : marked) EXPECT_EQ(cell_ink(0, m.column) > 0, m.ink) << "column " << m.column;
  // The marks are drawn in their own colour: some of the tab's pixels are it
  // or blend towards it from white (never the text's black).
  int green = 0;
  for (int y = cell_y(0); y < cell_y(1); ++y)
    for (int x = cell_x(1); x < cell_x(2); ++x) {
      const COLORREF c = at(x, y);
      green += c != WHITE && ((c >> 8) & 0xFF) > (c & 0xFF);
    }
  EXPECT_GT(green, 0);
  // Without the option spaces and tabs are blank.
  view->edit_flags &= ~TVE_SHOW_SPACES;
  paint();
  for (int column : {1, 2, 3, 5, 7, 8}) EXPECT_EQ(cell_ink(0, column), 0) << "column " << column;
}

// Glyphs of one colour are drawn together; each must still land in its own
// cell: inside every cell (its edge columns left out, where a neighbour's
// anti-aliasing may reach) the line drawn whole inks the pixels that the
// same character inks when it stands alone on its line.
TEST_F(TextViewPaintAttributes, GlyphsDrawnTogetherKeepTheirCells) {
  const std::string text = "int x = f(\"mmm\", iii); // W.W";
  const int n = static_cast<int>(text.size());
  ASSERT_GE(view->document->insert_line(0, text.c_str()), 0);
  for (int i = 0; i < n; ++i) {
    std::string alone(text.size(), ' ');
    alone[static_cast<size_t>(i)] = text[static_cast<size_t>(i)];
    ASSERT_GE(view->document->insert_line(i + 1, alone.c_str()), 0);
  }
  ASSERT_GT(view->visible_lines, 2);
  int inked = 0;
  std::vector<std::vector<bool>> first_row(static_cast<size_t>(n));
  for (int top = 0; top <= n; top += view->visible_lines - 1) {
    // The whole line stays on row 0; the single characters follow it.
    const tv_position_s top_left{0, top};
    SendMessageA(window, TVM_SET_TOP_LEFT, 1, reinterpret_cast<LPARAM>(&top_left));
    paint();
    if (top == 0)
      for (int i = 0; i < n; ++i)
        for (int y = cell_y(0); y < cell_y(1); ++y)
          for (int x = cell_x(i) + 1; x < cell_x(i + 1) - 1; ++x)
            first_row[static_cast<size_t>(i)].push_back(at(x, y) != WHITE);
    for (int row = top == 0 ? 1 : 0; row < view->visible_lines && top + row <= n; ++row) {
      const int i = top + row - 1;
      std::vector<bool> alone;
      for (int y = cell_y(row); y < cell_y(row + 1); ++y)
        for (int x = cell_x(i) + 1; x < cell_x(i + 1) - 1; ++x) alone.push_back(at(x, y) != WHITE);
      inked += static_cast<int>(std::count(alone.begin(), alone.end(), true));
      EXPECT_EQ(first_row[static_cast<size_t>(i)], alone) << "column " << i << " '" << text[static_cast<size_t>(i)] << "'";
    }
  }
  EXPECT_GT(inked, 0);
}

TEST_F(TextViewPaintAttributes, LinesWithUserFlagsGetTheirBackground) {
  ASSERT_GE(view->document->insert_line(0, "x"), 0);
  ASSERT_GE(view->document->insert_line(1, "y"), 0);
  ASSERT_GE(view->document->set_line_user_flags(1, 0x2), 0);
  view->edit_flags |= TVE_CARET_HIGHLIGHT;
  view->caret_line = 0;
  paint();
  EXPECT_EQ(at(cell_x(10), cell_y(0) + 1), 0xFFE8E8u);  // the caret line
  EXPECT_EQ(at(cell_x(10), cell_y(1) + 1), 0xF8F0F0u);
  EXPECT_EQ(at(cell_x(10), cell_y(2) + 1), WHITE);
}

TEST_F(TextViewPaintAttributes, TheSidebarShowsChangesMarkersAndBreakpoints) {
  ASSERT_GE(view->document->insert_line(0, "changed"), 0);  // inserted lines are changed lines
  ASSERT_GE(view->document->insert_line(1, "marked"), 0);
  ASSERT_GE(view->document->set_line_user_flags(1, 0x10 | 0x20), 0);
  paint();
  const int w = view->sidebar_width;
  // The change bar in yellow while unsaved (revision markings are on by default).
  EXPECT_EQ(at(w - 8, cell_y(0) + 2), 0x40FFFFu);
  EXPECT_EQ(at(w - 6, cell_y(0) + 2), 0x40FFFFu);
  EXPECT_EQ(at(w - 8, cell_y(3) + 2), view->sidebar_colour);  // past the document
  // The marker (white) between e and e + 8, the breakpoint squares from e - 16.
  const int e = w - 9 - 8;
  EXPECT_GT(ink(e, cell_y(1), e + 8, cell_y(2), view->sidebar_colour), 0);
  EXPECT_EQ(ink(e, cell_y(0), e + 8, cell_y(1), view->sidebar_colour), 0);
  int yellow = 0;
  for (int y = cell_y(1); y < cell_y(2); ++y)
    for (int x = e - 16; x < e; ++x) {
      const COLORREF c = at(x, y);
      yellow += c != view->sidebar_colour && (c & 0xFF) > 0x80 && ((c >> 8) & 0xFF) > 0x80;
    }
  EXPECT_GT(yellow, 0);
}

TEST_F(TextViewPaintAttributes, AFileMappedFromDiskPaintsItsLinesAndTheirOverflow) {
  const fs::path file = fs::temp_directory_path() / ("tv_paint_" + std::to_string(getpid()) + ".txt");
  {
    std::ofstream out(file, std::ios::binary);
    out << "first line\n" << std::string(3000, 'w') << "\nlast\n";
  }
  auto document = std::make_unique<mapped_data>();
  md_map_control request;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", file.string().c_str());
  request->max_line_length = 1000;
  ASSERT_GE(document->map_file(request.get()), 0);
  ASSERT_GE(document->line_count, 3);
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get())), 0);
  view->window_flags |= TVW_FOCUSED;
  paint();
  const auto* map = static_cast<const uint8_t*>(view->screen_map_memory.pointer);
  for (int column = 0; column <= 12; ++column) EXPECT_EQ(map[column], column <= 10 ? 1 : 0) << column;
  // Selection and caret code read the same line (still in the file) whole.
  EXPECT_EQ(view->realized_length(0), 10);
  // The over-long line was split; its pieces carry the overflow bar.
  uint16_t flags = 0;
  ASSERT_GE(document->get_line_flags(1, &flags), 0);
  ASSERT_TRUE(flags & MD_LINE_FLAG_OVERFLOW);
  const int e = view->sidebar_width - 9;
  EXPECT_EQ(at(e - 2, cell_y(1) + 2), 0x8080FFu);
  EXPECT_EQ(at(e - 2, cell_y(0) + 2), view->sidebar_colour);
  SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
  fs::remove(file);
}

TEST_F(TextViewPaintAttributes, WideLinesAreReadWhole) {
  ASSERT_GE(view->document->insert_line(0, u"gr\u00FC\u00DFe \u2192 \u4E16"), 0);
  EXPECT_EQ(view->realized_length(0), 9);
  paint();
  const auto* map = static_cast<const uint8_t*>(view->screen_map_memory.pointer);
  EXPECT_EQ(map[9], 1);
  EXPECT_EQ(map[10], 0);
  EXPECT_GT(cell_ink(0, 8), 0);  // the character past 255 is drawn
}

TEST_F(TextViewPaintAttributes, TheErrorStateShowsItsTextOnWhite) {
  HDC screen = GetDC(window);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, view->client_width, view->client_height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  view->paint_error_state(dc);
  auto pixels = [&](int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += (GetPixel(dc, x, y) & 0xFFFFFF) != WHITE;
    return n;
  };
  const int w = view->client_width, h = view->client_height;
  EXPECT_GT(pixels(w / 2 - 40, h / 2 - 30, w / 2 + 40, h / 2), 0);  // text around the middle
  EXPECT_EQ(pixels(0, 0, w, 20), 0);
  EXPECT_EQ(pixels(0, h - 20, w, h), 0);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(window, screen);
  // Painted through the window, the document in its error state marks no
  // paint error: the view paints again once the state is reset.
  view->document->file.c_flags |= file_object::FOC_ERROR_STATE;
  InvalidateRect(window, nullptr, TRUE);
  SendMessageA(window, WM_PAINT, 0, 0);
  EXPECT_EQ(view->window_flags & 0x1u, 0u);
  view->document->file.c_flags &= ~static_cast<uint32_t>(file_object::FOC_ERROR_STATE);
}

}  // namespace

namespace {

// The class words a markup line gets, one per character (0: plain text).
std::vector<uint32_t> classes_of(text_view* view, int line) {
  std::u16string text;
  std::vector<uint32_t> attributes;
  EXPECT_EQ(view->read_paint_line(line, &text, &attributes), 0);
  for (uint32_t& word : attributes) word &= TA_COLOUR_MAP_BITS | TA_DC_ERROR;
  return attributes;
}

TEST_F(TextViewPaintAttributes, MarkupIsColourCodedByTheColourMap) {
  auto document = std::make_unique<mapped_data>();
  ASSERT_GE(document->map_new(0x3000, 6401, 0), 0);
  document->file_type = 6401;
  const char* lines[] = {
      "<p>a &amp; b</p>",
      "x &nosuchentity; y",
      "<!-- note --><!-- Field: Name -->",
      "<svg:rect/> <a",
      "href=\"x\">",
  };
  for (int i = 0; i < 5; ++i) ASSERT_GE(document->insert_line(i, lines[i]), 0);
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get())), 0);
  view->edit_flags |= TVE_COLOR_CODE;
  ASSERT_EQ(view->build_colour_map(0, 10), 0);
  ASSERT_NE(view->sgml_paint_mode, 0);
  struct row {
    int line, from, to;
    uint32_t word;
  } rows[] = {
      {0, 0, 3, TA_DC_ELEMENT},           // <p>
      {0, 3, 5, 0},                       // "a "
      {0, 5, 10, TA_DC_CHARACTER},        // &amp;
      {0, 12, 16, TA_DC_ELEMENT},         // </p>
      {1, 2, 16, TA_DC_ERROR},            // an unknown reference
      {1, 0, 2, 0},
      {2, 0, 13, TA_DC_SGML_COMMENT},
      {2, 13, 33, TA_DC_SGML_DIRECTIVE},  // "Field:" after the opening
      {3, 0, 11, TA_DC_ERROR},            // not in the HTML vocabulary
      {3, 12, 14, TA_DC_ELEMENT},         // a tag over a line break
      {4, 0, 9, TA_DC_ELEMENT},
  };
  for (const row& r : rows) {
    const std::vector<uint32_t> words = classes_of(view, r.line);
    for (int x = r.from; x < r.to; ++x) {
      ASSERT_LT(static_cast<size_t>(x), words.size());
      EXPECT_EQ(words[static_cast<size_t>(x)], r.word) << "line " << r.line << " column " << x;
    }
  }
  // Without colour coding the document's own words stay.
  view->edit_flags &= ~TVE_COLOR_CODE;
  for (uint32_t word : classes_of(view, 0)) EXPECT_EQ(word, 0u);
  SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
}

TEST_F(TextViewPaintAttributes, PlainTextGetsNoColourMap) {
  ASSERT_GE(view->document->insert_line(0, "<p>not markup</p>"), 0);
  view->document->file_type = 6145;
  view->edit_flags |= TVE_COLOR_CODE;
  EXPECT_EQ(view->build_colour_map(0, 5), 0);
  EXPECT_EQ(view->sgml_paint_mode, 0);
  for (uint32_t word : classes_of(view, 0)) EXPECT_EQ(word, 0u);
}

}  // namespace
