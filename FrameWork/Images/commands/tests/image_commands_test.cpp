// The image view's zoom commands and its quick-key strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "FrameWork/Support/core/string_table.h"

using namespace image_jig;

namespace {

using ImageCommandsTest = ImageViewTest;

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
  EXPECT_LE(view->origin_x, 1600 - 200);
}

TEST_F(ImageCommandsTest, QuickKeyStringsAreTenFieldRecords) {
  HINSTANCE module = images::instance();
  const char* chord = support::load_module_string(module, 1302);
  ASSERT_NE(chord, nullptr);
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
    EXPECT_EQ(std::count(record, record + std::string(record).size(), ','), 9);
  }
  EXPECT_EQ(support::load_module_string(module, 1331), nullptr);
  // The module's messages are still there beside them.
  EXPECT_NE(support::load_module_string(module, 1011), nullptr);
}

}  // namespace
