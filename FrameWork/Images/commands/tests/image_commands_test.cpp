// The image view's zoom commands and its quick-key strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Support/core/string_table.h"

using namespace image_jig;

namespace {

using ImageCommandsTest = ImageViewTest;

// Every case repeats one command as many times as it lists steps, and a step that repeats the
// current zoom marks an end of the ladder: 5 going out, 1600 going in.
TEST_F(ImageCommandsTest, ZoomCommandsWalkTheLadder) {
  const struct {
    int from;
    bool out;
    std::vector<int> steps;
  } cases[] = {
      {100, false, {200, 300}},
      {100, true, {75}},
      {25, true, {20}},
      {5, true, {5}},
      {1200, false, {1600, 1600}},
  };
  image_view* view = make_picture_view(200, 200, 100, 100);
  ASSERT_NE(view, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    // Set directly, so one view can serve all cases whatever zoom the last one ended at.
    view->zoom = c.from;
    std::vector<int> seen;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(c.out ? view->view_zoom_down() : view->view_zoom_up(), 0);
      seen.push_back(view->zoom);
    }
    EXPECT_EQ(seen, c.steps);
  }
  // At 1600 % the extents follow the picture and the origins stay inside.
  EXPECT_EQ(view->extent_x - view->origin_x, 1600);
  // A picture of 100 pixels is 1600 wide at this zoom; the window shows 200 of them, so the origin
  // can be at most 1400.
  EXPECT_LE(view->origin_x, 1600 - 200);
}

TEST_F(ImageCommandsTest, QuickKeyStringsAreTenFieldRecords) {
  HINSTANCE module = images::instance();
  const char* chord = support::load_module_string(module, 1302);
  ASSERT_NE(chord, nullptr);
  // Fields are split at commas, so no text inside a record may contain one. The fourth field is
  // the chord letter, empty when the key acts alone, as in the next record.
  EXPECT_STREQ(chord,
               "D_KEY_CONTROL,,Press next Ctrl+key for draw function,B,,,IMAGE_PAINTBRUSH,,Draw,"
               "Enables Drawing with the Paintbrush Tool");
  const char* copy = support::load_module_string(module, 1321);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "C_KEY_CONTROL,,,,,,EDIT_COPY,(reserved),Editing,Copy Selected Area");
  for (int id = 1300; id <= 1330; ++id) {
    SCOPED_TRACE(id);
    const char* record = support::load_module_string(module, id);
    ASSERT_NE(record, nullptr);
    // Nine commas make ten fields, empty ones included.
    EXPECT_EQ(std::count(record, record + std::string(record).size(), ','), 9);
  }
  EXPECT_EQ(support::load_module_string(module, 1331), nullptr);
  // The module's messages are still there beside them.
  EXPECT_NE(support::load_module_string(module, 1011), nullptr);
}

TEST_F(ImageCommandsTest, SizeBoxSetsHalfTheSizeAndTheOddBit) {
  HWND size = make_control("rc_editupdown");
  // Registered before the view is made, because the view already holds the control when
  // `make_picture_view` returns.
  image_jig::ribbon_controls()[12229] = size;
  image_view* view = make_picture_view(200, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->size_ctrl, size);
  // `prev_brush` is static and outlives the view, so it is put back at the end.
  const int kept = image_view::prev_brush;
  view->current_tool = TOOL_PAINTBRUSH;
  // Starts with the odd bit set and a half of 7, which is size 15, so bits left over from the old
  // size would show in the results.
  view->tool_flags = TF_ANTI_ALIAS | TF_SHAPE_RECT | TF_ODD_SIZE | 7;
  const struct {
    int size;
    uint32_t low_byte, odd;
  } cases[] = {{5, 2, TF_ODD_SIZE}, {4, 2, 0}, {1, 0, TF_ODD_SIZE}, {500, 250, 0}};
  // The row for size 1 checks that a half of 0 is told apart by the odd bit alone; 500 gives 250
  // with that bit clear.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    rc_updown_value_s value{c.size, 500, 1, 1};
    win::SendMessageA(size, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(&value), 0);
    EXPECT_EQ(view->tool_size(), 0);
    EXPECT_EQ(view->tool_flags & TF_HALF_SIZE, c.low_byte);
    EXPECT_EQ(view->tool_flags & TF_ODD_SIZE, c.odd);
    // The other options stay, and the brush remembers the new size.
    EXPECT_EQ(view->tool_flags & (TF_ANTI_ALIAS | TF_SHAPE), TF_ANTI_ALIAS | TF_SHAPE_RECT);
    EXPECT_EQ(static_cast<uint32_t>(image_view::prev_brush), view->tool_flags);
  }
  image_view::prev_brush = kept;
}

}  // namespace
