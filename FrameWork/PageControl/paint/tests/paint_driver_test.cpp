// The paint driver: the error and nested paints, which display objects the
// paint list takes (range list, the cull edges left and right of the
// window) and in which order, the BnW greys and the pixel rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "FrameWork/PageControl/paint/tests/paint_fixture.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/ui/gdi_object.h"

namespace {

using paint_test::PaintFixture;
using paint_test::VIEW_HEIGHT;
using paint_test::VIEW_WIDTH;

constexpr COLORREF PAINT_RED = 0x0000FF, PAINT_BLUE = 0xFF0000;

class PaintDriver : public PaintFixture {
 protected:
  int32_t filled_style(uint32_t color) {
    return style_with([color](style_cache_s& s) { s.background_color = color; });
  }
  // The window row of a document y, and the window column of a document x.
  int row_of(int32_t y) const { return (y + view->page_top - view->scroll_y) / view->pixel_lu; }
  int column_of(int32_t x) const { return (x + view->page_left - view->scroll_x) / view->pixel_lu; }
};

// The rendering-error text: bounds of the pixels that are not white.
struct ink_bounds {
  int left = VIEW_WIDTH, right = -1, top = VIEW_HEIGHT, bottom = -1;
};

ink_bounds ink_of(const std::vector<COLORREF>& pixels) {
  ink_bounds b;
  for (int y = 0; y < VIEW_HEIGHT; y++)
    for (int x = 0; x < VIEW_WIDTH; x++) {
      if (pixels[static_cast<size_t>(y * VIEW_WIDTH + x)] == 0xFFFFFF) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  return b;
}

TEST_F(PaintDriver, ErrorsShowTheRenderingMessageCentredOnWhite) {
  struct error_case {
    const char* name;
    bool document_error, error_mode;
  };
  const error_case cases[] = {{"document in error", true, false}, {"view in error mode", false, true}};
  for (const error_case& c : cases) {
    open_blank();
    add_border(0, 0, 3000, 3000, filled_style(PAINT_RED));
    finish_objects();
    if (c.document_error) document.file.c_flags |= file_object::FOC_ERROR_STATE;
    view->error_mode = c.error_mode ? 1 : 0;
    paint();
    const ink_bounds ink = ink_of(pixels());
    ASSERT_GE(ink.right, 0) << c.name;
    // Centred on the middle column, on the row half a window less 15 down.
    EXPECT_NEAR((ink.left + ink.right) / 2, VIEW_WIDTH / 2, 3) << c.name;
    EXPECT_GE(ink.top, VIEW_HEIGHT / 2 - 15 - 2) << c.name;
    EXPECT_LT(ink.bottom, VIEW_HEIGHT / 2 + 15) << c.name;
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFu) << c.name;
    EXPECT_STREQ(pc_paint::text(PC_MSG_RENDERING_ERROR),
                 "A serious error occurred during the rendering of the document");
    document.file.c_flags &= ~file_object::FOC_ERROR_STATE;
  }
}

TEST_F(PaintDriver, ARecordThatFailsToLoadPutsTheViewIntoErrorMode) {
  // The render-area entry names an object the store does not have.
  open_blank();
  add_border(0, 0, 3000, 3000, filled_style(PAINT_RED));
  add_area(RO_BORDER, object->object_count() + 50, 0, 100, 3000, 300, 2);
  finish_objects();
  paint();
  EXPECT_EQ(view->error_mode, 1);
  // Every later paint shows the message on white.
  paint();
  EXPECT_EQ(pixel(5, 5), 0xFFFFFFu);
  EXPECT_GE(ink_of(pixels()).right, 0);
}

TEST_F(PaintDriver, ANestedPaintDrawsNothingOrOnlyTheErrorText) {
  struct nested_case {
    bool error_mode;
    COLORREF expected;  // at the box, after the nested paint
  };
  const nested_case cases[] = {{false, PAINT_RED}, {true, 0xFFFFFF}};
  for (const nested_case& c : cases) {
    open_blank();
    const int32_t style = filled_style(PAINT_RED);
    add_border(0, 0, 3000, 3000, style);
    finish_objects();
    paint();
    ASSERT_EQ(pixel(column_of(100), row_of(100)), PAINT_RED);
    // The box turns blue, but the paint arrives while one is in progress.
    const int32_t blue = filled_style(PAINT_BLUE);
    add_border(0, 0, 3000, 3000, blue, 0, 2);
    finish_objects();
    // The outer paint keeps its paint object.
    gdi_object outer;
    view->paint_gdi = &outer;
    view->view_flags |= PC_VIEW_PAINTING;
    view->error_mode = c.error_mode ? 1 : 0;
    paint();
    EXPECT_EQ(view->paint_gdi, &outer);
    view->paint_gdi = nullptr;
    EXPECT_EQ(pixel(column_of(100), row_of(100)), c.expected) << c.error_mode;
    EXPECT_NE(view->view_flags & PC_VIEW_PAINTING, 0u);
    view->view_flags &= ~PC_VIEW_PAINTING;
    view->error_mode = 0;
  }
}

TEST_F(PaintDriver, SuspendedPaintingKeepsThePicture) {
  open_blank();
  add_border(0, 0, 3000, 3000, filled_style(PAINT_RED));
  finish_objects();
  paint();
  add_border(0, 0, 3000, 3000, filled_style(PAINT_BLUE), 0, 2);
  finish_objects();
  view->is_destroyed = 1;
  paint();
  EXPECT_EQ(pixel(column_of(100), row_of(100)), PAINT_RED);
  view->is_destroyed = 0;
  paint();
  EXPECT_EQ(pixel(column_of(100), row_of(100)), PAINT_BLUE);
}

TEST_F(PaintDriver, ATallObjectFromFarAboveComesFromTheRangeList) {
  // The box starts three windows and more than an inch above the window's
  // top and reaches into it; the sorted scan starts below its top.
  struct range_case {
    bool in_range_list;
    bool painted;
  };
  const range_case cases[] = {{true, true}, {false, false}};
  for (const range_case& c : cases) {
    open_blank();
    view->scroll_y = 20000;
    const int32_t tall = add_border(0, 20000 - 3 * view->view_height_lu - 2000, 3000,
                                    3 * view->view_height_lu + 2000 + 600, filled_style(PAINT_RED));
    // Small objects above the scan's start and below the window.
    add_border(0, 10000, 3000, 200, filled_style(PAINT_BLUE));
    add_border(0, 30000, 3000, 200, filled_style(PAINT_BLUE));
    ASSERT_EQ(object->build_active_index(), 0);
    if (c.in_range_list) object->collect_ranges_from(view->view_height_lu);
    paint();
    const auto listed = listed_objects();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), tall), c.painted ? 1 : 0) << c.in_range_list;
    EXPECT_EQ(pixel(column_of(100), 2) == PAINT_RED, c.painted) << c.in_range_list;
    view->scroll_y = 0;
  }
}

TEST_F(PaintDriver, ObjectsAreLoadedUpTo200UnitsBesideTheWindow) {
  struct cull_case {
    const char* name;
    int32_t x_from_right;  // a_x past the window's right edge (or, negative, a_x + a_w before the left)
    bool listed;
  };
  const cull_case cases[] = {{"200 right", 200, true},  {"201 right", 201, false},
                             {"200 left", -200, true}, {"201 left", -201, false}};
  for (const cull_case& c : cases) {
    open_blank();
    view->scroll_x = 1000;
    const int32_t width = 300;
    const int32_t x = c.x_from_right > 0 ? view->scroll_x + view->view_width_lu + c.x_from_right
                                         : view->scroll_x + c.x_from_right - width;
    const int32_t ox = add_border(x, 100, width, 300, filled_style(PAINT_RED));
    finish_objects();
    paint();
    const auto listed = listed_objects();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), ox) == 1, c.listed) << c.name;
    view->scroll_x = 0;
  }
}

TEST_F(PaintDriver, BordersComeBeforeContentAtEqualZThenTopThenLeft) {
  // A composed text run, and a border box added after it at its z and y.
  compose_body("<p>ab</p>");
  ra_entry_s text{};
  int32_t slot = 0;
  for (; slot < object->ra_count(); slot++) {
    ASSERT_EQ(object->ra_get_entry(slot, &text), 0);
    if ((text.flags & RO_KIND_MASK) == RO_TEXT_RUN) break;
  }
  ASSERT_LT(slot, object->ra_count());
  ASSERT_GE(text.z, 1);
  const int32_t border = add_border(0, text.r_y, 3000, 600, filled_style(0xFFFFFF), 0, text.z);
  // Content at the same z and y is painted from left to right; content
  // higher up comes first, at a lower z before everything.
  const int32_t rule_right = add_rule(4000, text.r_y, 500, 30, PAINT_RED, text.z);
  const int32_t rule_left = add_rule(3500, text.r_y, 400, 30, PAINT_RED, text.z);
  const int32_t rule_lower_z = add_rule(200, text.r_y + 300, 500, 30, PAINT_RED, static_cast<uint16_t>(text.z - 1));
  finish_objects();
  paint();
  const std::vector<int32_t> expected = {rule_lower_z, border, text.ox, rule_left, rule_right};
  std::vector<int32_t> listed = listed_objects();
  listed.erase(std::remove_if(listed.begin(), listed.end(),
                              [&](int32_t ox) { return std::find(expected.begin(), expected.end(), ox) == expected.end(); }),
               listed.end());
  EXPECT_EQ(listed, expected);
  // The text was drawn over the border box's white.
  EXPECT_FALSE(chars.empty());
}

TEST_F(PaintDriver, TheMarkedObjectIsNotPainted) {
  open_blank();
  const int32_t ox = add_border(0, 0, 3000, 3000, filled_style(PAINT_RED));
  finish_objects();
  view->marked_ox = ox;
  paint();
  EXPECT_NE(pixel(column_of(100), row_of(100)), PAINT_RED);
}

TEST_F(PaintDriver, BlackAndWhiteGreys) {
  struct gray_case {
    uint32_t color;
    int type;
    uint32_t gray;
  };
  const gray_case cases[] = {
      {0xFFFFFF, PC_GRAY_BACKGROUND, 0xFFFFFF},  // white stays white
      {0x808080, PC_GRAY_BACKGROUND, 0xE0E0E0},  // S/6 = 64: 160 + 64
      {0x808080, PC_GRAY_TEXT, 0x101010},        // 64 - 48
      {0xC8C8C8, PC_GRAY_BACKGROUND, 0xF0F0F0},  // S/6 = 100: light colours become 240
      {0x000000, PC_GRAY_BACKGROUND, 0xA0A0A0},
      {0x000000, PC_GRAY_TEXT, 0x000000},        // held at 0
      {0x0000FF, PC_GRAY_PLAIN, 0x555555},       // the average
      {0x0000FF, 7, 0x2A2A2A},                   // half the average
  };
  for (const gray_case& c : cases) {
    uint32_t out = 1;
    EXPECT_EQ(page_control::paint_color_to_gray(c.color, &out, c.type), 0);
    EXPECT_EQ(out, c.gray) << std::hex << c.color << " type " << c.type;
  }
  // A box's background in BnW mode is painted in its background grey.
  open_blank();
  add_border(0, 0, 3000, 3000, filled_style(0x808080));
  finish_objects();
  view->options.display_flags |= PC_DISPLAY_BNW;
  paint();
  EXPECT_EQ(pixel(column_of(100), row_of(100)), 0xE0E0E0u);
}

TEST_F(PaintDriver, PositionsRoundToWholePixels) {
  struct round_case {
    int32_t value, rounded;
  };
  // Pixel size 15: a remainder of more than 7 rounds up; negative values
  // keep their remainder's sign and are cut towards zero.
  const round_case cases[] = {{22, 15}, {23, 30}, {-22, -15}, {-23, -15}, {-38, -30}, {0, 0}, {15, 15}, {7, 0}, {8, 15}};
  open_blank();
  view->pixel_lu = 15;
  for (const round_case& c : cases) {
    int32_t value = c.value;
    EXPECT_EQ(view->round_to_pixel_boundary(&value, nullptr), 0);
    EXPECT_EQ(value, c.rounded) << c.value;
    win::POINT point{c.value, c.value};
    view->round_to_pixel_boundary(&point, 1);
    EXPECT_EQ(point.x, c.rounded) << c.value;
    EXPECT_EQ(point.y, c.rounded) << c.value;
  }
}

TEST_F(PaintDriver, AZoomSetsThePixelSizes) {
  struct zoom_case {
    int zoom;
    int32_t pixel, hundred;  // hundred -1: not checked
  };
  // Zooms out of range keep a pixel of at least one unit.
  const zoom_case cases[] = {{100, 15, 1500}, {200, 7, 750}, {50, 30, 3000}, {0, 15, 1500}, {-40, 15, 1500},
                             {1000000, 1, -1}};
  for (const zoom_case& c : cases) {
    open_blank();
    view->options.zoom = c.zoom;
    paint();
    EXPECT_EQ(view->pixel_lu, c.pixel) << c.zoom;
    if (c.hundred >= 0) {
      EXPECT_EQ(view->hundred_px_lu, c.hundred) << c.zoom;
    }
    EXPECT_EQ(view->status.pixel_lu, c.pixel) << c.zoom;
    view->options.zoom = 100;
  }
}

}  // namespace
