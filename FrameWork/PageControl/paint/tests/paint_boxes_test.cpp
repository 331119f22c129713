// The box painters: thin and dotted borders, the 3D border shades, table
// cells cut at the window's top, the grid lines of the Divisions option,
// the grips of an object selected as an object and the inversion of one in
// a text selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <vector>

#include "FrameWork/PageControl/paint/tests/paint_fixture.h"

namespace {

using paint_test::PaintFixture;

// Lays out one or two records at a time in a blank document, paints them and compares the result
// with a table of expected values. Each test walks its table in the same order: add a box or rule,
// call finish_objects, set the view's options or selection, paint, check, then clear the store for
// the next case. Checks draw on three results of a paint: the list of drawn shapes, the window's
// pixels and the mouse regions. Shape and region rectangles are in page units with y growing
// upward, while col and row turn document positions, whose y grows downward, into window pixels.
constexpr int32_t BOX_CELL_KIND = 0x100, BOX_DIVISION_KIND = 0x200;

class PaintBoxes : public PaintFixture {
 protected:
  // The base set-up has to come first, since open_blank works on what it prepares; the tests then
  // add their records to that blank document.
  void SetUp() override {
    PaintFixture::SetUp();
    open_blank();
  }
  // A style whose sides are given as (style, width) pairs: top, right, bottom, left.
  int32_t bordered(uint32_t color, const uint8_t styles[4], const int16_t widths[4]) {
    // The background is set to PC_NO_COLOR so that the shapes counted by the tests come from the
    // borders and not from a fill. The pointer array fixes the order top, right, bottom, left,
    // which the callers' index i relies on.
    return style_with([&](style_cache_s& s) {
      s.background_color = PC_NO_COLOR;
      style_border_s* sides[4] = {&s.border_top, &s.border_right, &s.border_bottom, &s.border_left};
      for (int i = 0; i < 4; i++) *sides[i] = style_border_s{color, styles[i], 0, widths[i]};
    });
  }
  std::vector<paint_test::drawn_shape> shapes_of(char kind) const {
    std::vector<paint_test::drawn_shape> out;
    for (const auto& s : shapes)
      if (s.kind == kind) out.push_back(s);
    return out;
  }
  // Window pixels of document positions.
  int col(int32_t x) const { return (view->page_left - view->scroll_x + x) / view->pixel_lu; }
  // The dividend is the negated y of a drawn shape: an unscrolled box at y 300 has its shape top
  // at -(300 + page_top), and its pixel row is (300 + page_top) / pixel_lu.
  int row(int32_t y) const { return (y + view->page_top - view->scroll_y) / view->pixel_lu; }
};

TEST_F(PaintBoxes, OnePixelBordersFillPlainlyExceptDotted) {
  struct thin_case {
    uint8_t style;
    char kind;  // of every shape drawn
  };
  // At one pixel there is no room for two lines or two shades, so double, groove and outset are
  // expected as the same plain rectangle as solid; dotted alone still draws its own kind of shape.
  const thin_case cases[] = {{PV_BORDER_SOLID, 'r'},  {PV_BORDER_DOUBLE, 'r'}, {PV_BORDER_GROOVE, 'r'},
                             {PV_BORDER_OUTSET, 'r'}, {PV_BORDER_DOTTED, 'e'}};
  // pixel_lu is the number of page units in one pixel, so a border width of p is exactly one
  // pixel.
  const int32_t p = view->pixel_lu;
  for (const thin_case& c : cases) {
    const uint8_t styles[4] = {c.style, 0, 0, 0};
    const int16_t widths[4] = {static_cast<int16_t>(p), 0, 0, 0};
    add_border(300, 300, 1500, 600, bordered(0x0000FF, styles, widths));
    finish_objects();
    paint();
    ASSERT_FALSE(shapes.empty()) << int(c.style);
    for (const auto& s : shapes) EXPECT_EQ(s.kind, c.kind) << int(c.style);
    // A single rectangle in the unshaded colour shows that the double border was not split and the
    // groove was not halved. x 1000 lies well inside the box, which runs from 300 to 1800.
    if (c.kind == 'r') {
      ASSERT_EQ(shapes.size(), 1u) << int(c.style);
      EXPECT_EQ(pixel(col(1000), row(300)), 0x0000FFu) << int(c.style);
    }
    // Without this the next case would paint the earlier box as well, and the count of one shape
    // would no longer hold.
    object->clear_store();
  }
}

TEST_F(PaintBoxes, DottedSidesOfTenPixels) {
  struct dot_case {
    int side;  // 0 top, 3 left
    size_t dots;
  };
  const dot_case cases[] = {{0, 6}, {3, 5}};
  const int32_t p = view->pixel_lu;
  for (const dot_case& c : cases) {
    uint8_t styles[4] = {0, 0, 0, 0};
    int16_t widths[4] = {0, 0, 0, 0};
    styles[c.side] = PV_BORDER_DOTTED;
    widths[c.side] = static_cast<int16_t>(p);
    // Ten pixels square, with only the side under test styled, so every ellipse counted belongs to
    // that side.
    add_border(300, 300, 10 * p, 10 * p, bordered(0x0000FF, styles, widths));
    finish_objects();
    paint();
    const auto dots = shapes_of('e');
    EXPECT_EQ(dots.size(), c.dots) << c.side;
    // Every dot lies inside the side.
    const int32_t left = view->page_left + 300, top = -(300 + view->page_top);
    for (const auto& d : dots) {
      EXPECT_GE(d.rect.left, left);
      EXPECT_LE(d.rect.right, left + 10 * p);
      // Going down the page lowers y, so the box's lower edge is top - 10 * p and a dot's top must
      // not exceed the box's.
      EXPECT_LE(d.rect.top, top);
      EXPECT_GE(d.rect.bottom, top - 10 * p);
    }
    object->clear_store();
  }
}

TEST_F(PaintBoxes, ThreeDimensionalBorderShades) {
  // Colour 0xC08040; halves of three pixels; the first half is the top
  // half of a side.
  struct shade_case {
    uint8_t style;
    COLORREF top_first, top_second, bottom_first, bottom_second;
  };
  // Fractions of the colour taken byte by byte: a quarter of C0, 80, 40 is 30, 20, 10, a half is
  // 60, 40, 20 and three quarters is 90, 60, 30.
  const COLORREF quarter = 0x302010, half = 0x604020, three = 0x906030, whole = 0xC08040;
  // Groove and ridge repeat their pair of shades on the bottom side, while inset and outset swap
  // theirs: the top pair of one is the bottom pair of the other.
  const shade_case cases[] = {
      {PV_BORDER_GROOVE, quarter, whole, quarter, whole},
      {PV_BORDER_RIDGE, three, half, three, half},
      {PV_BORDER_INSET, quarter, half, three, whole},
      {PV_BORDER_OUTSET, three, whole, quarter, half},
  };
  const int32_t p = view->pixel_lu;
  for (const shade_case& c : cases) {
    const uint8_t styles[4] = {c.style, 0, c.style, 0};
    const int16_t widths[4] = {static_cast<int16_t>(6 * p), 0, static_cast<int16_t>(6 * p), 0};
    add_border(300, 300, 1500, 1500, bordered(whole, styles, widths));
    finish_objects();
    paint();
    // bottom is the first row below the box, as 300 + 1500 = 1800. The offsets hit the middle row
    // of each three-pixel half: 1 of 0 to 2, 4 of 3 to 5, -5 of -6 to -4 and -2 of -3 to -1, so a
    // rounding of one pixel does not change the shade read.
    const int x = col(1000), top = row(300), bottom = row(1800);
    EXPECT_EQ(pixel(x, top + 1), c.top_first) << int(c.style);
    EXPECT_EQ(pixel(x, top + 4), c.top_second) << int(c.style);
    EXPECT_EQ(pixel(x, bottom - 5), c.bottom_first) << int(c.style);
    EXPECT_EQ(pixel(x, bottom - 2), c.bottom_second) << int(c.style);
    object->clear_store();
  }
}

TEST_F(PaintBoxes, ACellCutAtTheWindowTopLosesItsTopMarks) {
  struct cut_case {
    const char* name;
    int32_t scroll;  // the box starts at y 1000
    bool top_border;
    bool top_shape;       // the top border or the top grid line is drawn
    bool column_selector;
  };
  // The box covers y 1000 to 7000, so a scroll of 3000 leaves its top above the window and its
  // lower part in view.
  const cut_case cases[] = {
      {"whole, border", 0, true, true, true},     {"whole, grid line", 0, false, true, true},
      {"cut, border", 3000, true, false, false},  {"cut, grid line", 3000, false, false, false},
  };
  const int32_t p = view->pixel_lu;
  for (const cut_case& c : cases) {
    view->scroll_y = c.scroll;
    // With the tables option on, a cell without a top border gets a grid line there instead, which
    // the two grid line cases depend on.
    view->options.display_flags = PC_DISPLAY_TABLES;
    const uint8_t styles[4] = {static_cast<uint8_t>(c.top_border ? PV_BORDER_SOLID : 0), 0, 0, 0};
    const int16_t widths[4] = {static_cast<int16_t>(c.top_border ? 2 * p : 0), 0, 0, 0};
    const int32_t ox = add_border(300, 1000, 1500, 6000, bordered(0x0000FF, styles, widths), BOX_CELL_KIND);
    set_cell(ox, 1, 0);
    finish_objects();
    paint();
    // At the box's top (borders are placed on whole pixels) or at the cut.
    const int32_t top = std::min(c.scroll - view->page_top - 1000, 0);
    bool top_shape = false;
    for (const auto& s : shapes) {
      const bool horizontal = s.rect.right - s.rect.left == 1500;
      // top is held at 0, the window's edge, for a cut box, so a line wrongly drawn along the cut
      // would be found too. The width of exactly 1500 picks out lines across the whole box, and
      // the slack of under a pixel allows for snapping.
      if (horizontal && std::abs(s.rect.top - top) < p) top_shape = true;
    }
    EXPECT_EQ(top_shape, c.top_shape) << c.name;
    const auto all = regions();
    const bool selector = std::any_of(all.begin(), all.end(), [](const mouse_region_s& r) {
      return r.r_type == MR_COLUMN_SELECTOR;
    });
    EXPECT_EQ(selector, c.column_selector) << c.name;
    // The cell's own region is there in either case, with its row and column.
    const bool cell = std::any_of(all.begin(), all.end(), [](const mouse_region_s& r) {
      return r.r_type == MR_CELL_BORDER && r.table_row == 1 && r.table_col == 0 && r.z_index == 4;
    });
    EXPECT_TRUE(cell) << c.name;
    object->clear_store();
    view->scroll_y = 0;
  }
}

TEST_F(PaintBoxes, CellsOfAMultipleSelectionShowTheSelectionColour) {
  struct cell_case {
    const char* name;
    int mode;
    bool focus, bnw;
    COLORREF shown;
  };
  // The selection colour wins over BnW, which otherwise turns the 0x808080 background into
  // 0xE0E0E0. Without the focus a selected cell is grey.
  const cell_case cases[] = {
      {"selected, focus", 3, true, false, 0xFCBA92},     {"selected, no focus", 3, false, false, 0xD9D9D9},
      {"selected in BnW", 3, true, true, 0xFCBA92},      {"not selected", 0, true, false, 0x808080},
      {"not selected in BnW", 0, true, true, 0xE0E0E0},
  };
  for (const cell_case& c : cases) {
    const int32_t style = style_with([](style_cache_s& s) { s.background_color = 0x808080; });
    const int32_t ox = add_border(300, 300, 1500, 600, style, BOX_CELL_KIND);
    set_cell(ox, 1, 0);
    ro_border_s border{};
    border.size = RO_BORDER_SIZE;
    ASSERT_EQ(object->get_object(ox, &border), 0);
    border.s_pos = 4;
    border.s_line = 1;
    ASSERT_EQ(object->put_object(&border), 0);
    finish_objects();
    view->status.sel_mode = c.mode;
    view->sm.assign(2, edx_select_s{0, 0, 0, 3, 0});
    view->sm[1] = edx_select_s{1, 2, 1, 9, 0};
    view->sm_last = 2;
    view->view_flags = c.focus ? (view->view_flags | PC_VIEW_FOCUS) : (view->view_flags & ~PC_VIEW_FOCUS);
    view->options.display_flags = c.bnw ? PC_DISPLAY_BNW : 0;
    paint();
    EXPECT_EQ(pixel(col(1000), row(600)), c.shown) << c.name;
    object->clear_store();
  }
}

TEST_F(PaintBoxes, TheDivisionsOptionShowsDottedGreenLines) {
  struct division_case {
    uint32_t options;
    size_t lines;
  };
  const division_case cases[] = {{PC_DISPLAY_DIVISIONS, 4}, {0, 0}};
  for (const division_case& c : cases) {
    const uint8_t styles[4] = {0, 0, 0, 0};
    const int16_t widths[4] = {0, 0, 0, 0};
    // No side has a border, so all four lines come from the option.
    add_border(300, 300, 1500, 900, bordered(0, styles, widths), BOX_DIVISION_KIND);
    finish_objects();
    view->options.display_flags = c.options;
    paint();
    EXPECT_EQ(shapes_of('g').size(), c.lines) << c.options;
    // Along the top edge the pixels alternate between green and white.
    const int y = row(300);
    int green = 0, white = 0;
    // The span from 450 to 1500 keeps clear of the box's corners at 300 and 1800. An odd number of
    // pixels gives one colour an extra pixel, hence the tolerance of 1 below.
    for (int x = col(450); x < col(1500); x++) {
      const COLORREF at = pixel(x, y);
      green += at == 0x80E080 ? 1 : 0;
      white += at == 0xFFFFFF ? 1 : 0;
    }
    if (c.lines) {
      EXPECT_GT(green, 0);
      EXPECT_NEAR(green, white, 1);
    } else {
      EXPECT_EQ(green, 0);
    }
    object->clear_store();
  }
}

TEST_F(PaintBoxes, AnObjectSelectedAsAnObjectShowsEightGrips) {
  struct grip_case {
    int width_px;
    int grip_px;
  };
  // The height is ten pixels in both cases, so the width alone brings the change from 2 to 5 pixel
  // grips.
  const grip_case cases[] = {{10, 2}, {300, 5}};
  const int32_t p = view->pixel_lu;
  for (const grip_case& c : cases) {
    const int32_t ox = add_rule(300, 300, c.width_px * p, 10 * p, PC_NO_COLOR, 1, 1);
    finish_objects();
    // There is no text selection here: the caret's place together with caret_mode 2 selects the
    // object, and setting caret_mode back to 0 is enough to remove the grips.
    view->status.sel_mode = 0;
    view->status.caret_x = 0;
    view->status.caret_y = 1;
    view->caret_mode = 2;
    paint();
    std::vector<uint8_t> ids;
    for (const mouse_region_s& r : regions()) {
      if (r.r_type != MR_GRIP || r.ox != ox) continue;
      ids.push_back(r.id);
      EXPECT_EQ(r.rc.right - r.rc.left, c.grip_px * p) << c.width_px;
      EXPECT_EQ(r.rc.top - r.rc.bottom, c.grip_px * p) << c.width_px;
      EXPECT_EQ(r.z_index, 1);
    }
    // Compared as a sequence, so a missing, repeated or reordered grip fails.
    const std::vector<uint8_t> expected = {10, 11, 12, 13, 14, 15, 16, 17};
    EXPECT_EQ(ids, expected) << c.width_px;
    // Without the selection the grips are gone.
    view->caret_mode = 0;
    paint();
    for (const mouse_region_s& r : regions()) EXPECT_NE(r.r_type, MR_GRIP);
    object->clear_store();
  }
}

TEST_F(PaintBoxes, AnObjectInATextSelectionIsInverted) {
  struct inverted_case {
    bool selected;
    COLORREF inside;
  };
  const inverted_case cases[] = {{true, 0x000000}, {false, 0xFFFFFF}};
  const int32_t p = view->pixel_lu;
  for (const inverted_case& c : cases) {
    add_rule(300, 300, 60 * p, 10 * p, PC_NO_COLOR, 1, 1);
    finish_objects();
    view->status.sel_mode = c.selected ? 1 : 0;
    // The range is the same in both cases, and sel_mode decides whether it counts. The pixel read
    // is the centre of the 60 by 10 pixel rule, away from the outline, where white inverts to
    // black.
    view->sm.assign(1, edx_select_s{0, 0, 3, 0, 0});
    view->sm_last = 1;
    view->caret_mode = 0;
    paint();
    // The engraved rule is white inside its outline.
    EXPECT_EQ(pixel(col(300) + 30, row(300) + 5), c.inside) << c.selected;
    object->clear_store();
  }
}

TEST_F(PaintBoxes, APageBreakIsMarkedAboveOrBelowTheBox) {
  struct break_case {
    int32_t flags;
    int32_t offset;  // of the line from the box's top (y upward)
  };
  const int32_t height = 600;
  // The line lies 30 units outside the box: above the top for 0x1000, and below the bottom for
  // 0x2000, where -600 - 30 gives -630 from the top.
  const break_case cases[] = {{0x1000, 30}, {0x2000, -height - 30}};
  for (const break_case& c : cases) {
    const uint8_t styles[4] = {0, 0, 0, 0};
    const int16_t widths[4] = {0, 0, 0, 0};
    add_border(300, 900, 1500, height, bordered(0, styles, widths), c.flags);
    finish_objects();
    paint();
    const int32_t top = view->scroll_y - view->page_top - 900;
    const auto lines = shapes_of('g');
    ASSERT_EQ(lines.size(), 1u) << c.flags;
    EXPECT_EQ(lines[0].rect.top, top + c.offset) << c.flags;
    EXPECT_EQ(lines[0].rect.right - lines[0].rect.left, 1500);
    object->clear_store();
  }
}

TEST_F(PaintBoxes, ASolidRuleIsFilledInItsColourOrItsTextGrey) {
  struct rule_case {
    uint32_t options;
    COLORREF shown;
  };
  // BnW darkens a rule to 0x101010, unlike a cell background of the same grey, which it lightens.
  const rule_case cases[] = {{0, 0x808080}, {PC_DISPLAY_BNW, 0x101010}};
  for (const rule_case& c : cases) {
    const int32_t ox = add_rule(300, 300, 1500, 90, 0x808080);
    finish_objects();
    view->options.display_flags = c.options;
    paint();
    EXPECT_EQ(pixel(col(1000), row(300) + 3), c.shown) << c.options;
    const auto all = regions();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [ox](const mouse_region_s& r) {
      return r.ox == ox && r.r_type == MR_RULE && r.c_type == 13 && r.z_index == 3;
    }));
    object->clear_store();
  }
}

TEST_F(PaintBoxes, RecordsNearTheEndsOfThirtyTwoBitsPaintSafely) {
  struct huge_case {
    int32_t x, y, width, height;
  };
  // Most of these far edges do not fit in 32 bits: INT32_MAX - 10 + 1500 is already too large. In
  // the third case the box starts at the negative end and its far corner comes back to 0.
  const huge_case cases[] = {{0, INT32_MAX - 10, 1500, INT32_MAX},
                             {INT32_MAX - 10, 0, INT32_MAX, 1500},
                             {-INT32_MAX, -INT32_MAX, INT32_MAX, INT32_MAX},
                             {0, 0, INT32_MAX, INT32_MAX}};
  for (const huge_case& c : cases) {
    // A different style on each side sends the extreme coordinates through several border painters
    // in one paint, and the rule below adds its own.
    const uint8_t styles[4] = {PV_BORDER_SOLID, PV_BORDER_DOTTED, PV_BORDER_GROOVE, PV_BORDER_DASHED};
    const int16_t widths[4] = {60, 60, 60, 60};
    add_border(c.x, c.y, c.width, c.height, bordered(0x0000FF, styles, widths), BOX_DIVISION_KIND);
    add_rule(c.x, c.y, c.width, c.height, 0x00FF00);
    finish_objects();
    view->options.display_flags = PC_DISPLAY_DIVISIONS;
    // Cleared just before painting, so a nonzero value afterwards comes from this case. No pixels
    // are compared; the test asks only that the paint returns without recording an error.
    view->error_mode = 0;
    paint();
    EXPECT_EQ(view->error_mode, 0) << c.x << "," << c.y;
    object->clear_store();
  }
}

}  // namespace
