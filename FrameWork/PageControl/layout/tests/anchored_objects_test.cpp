// The objects anchored at a document position, found through the line's
// attribute words and the same-position links.
#include <gtest/gtest.h>

#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

TEST(AnchoredObjects, FollowTheSamePositionChain) {
  compose store;
  ro_display_s image{};
  image.size = RO_BOX_SIZE;
  image.type = RO_IMAGE;
  ro_border_s border{};
  border.size = RO_BORDER_SIZE;
  border.type = RO_BORDER;
  ro_box_s run{};
  run.size = RO_BOX_SIZE;
  run.type = RO_TEXT_RUN;
  // The run comes last in the chain, the border before it, the image first.
  ASSERT_EQ(store.add_object(&run, 0), 0);
  ASSERT_EQ(store.add_object(&border, static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(run.ox))), 0);
  ASSERT_EQ(store.add_object(&image, static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(border.ox))), 0);

  mapped_data document;
  ASSERT_EQ(document.map_new(MD_MAP_SILENT, 0, 0), 0);
  const uint32_t attributes[] = {0, 0, 0x80000000u | static_cast<uint32_t>(image.ox), 0x80000000u | static_cast<uint32_t>(run.ox), 0};
  ASSERT_EQ(document.insert_line(0, "abcd"), 0);
  ASSERT_EQ(document.write_attribute(0, attributes, 5), 0);
  ASSERT_EQ(document.insert_line(1, "plain"), 0);
  store.document = &document;

  struct anchor_case {
    int32_t position, line, room;
    int result;
    std::vector<int32_t> found;
  };
  const anchor_case cases[] = {
      {2, 0, 8, 0, {image.ox, border.ox, run.ox}},
      {2, 0, 2, 0, {image.ox, border.ox}},     // no more than the room given
      {3, 0, 8, 0, {run.ox}},
      {1, 0, 8, 0, {}},
      {2, 1, 8, 0, {}},                        // another line, read again
      {9, 0, 8, static_cast<int>(0x81000000u), {}},
      {0, 2, 8, static_cast<int>(0xC8000000u), {}},
      {0xFFFFF, 0, 8, static_cast<int>(0xC8000000u), {}},
  };
  for (const anchor_case& c : cases) {
    std::vector<ro_header_s> headers(8);
    int32_t count = c.room;
    EXPECT_EQ(store.get_objects_at_position(headers.data(), &count, c.position, c.line), c.result)
        << c.position << "/" << c.line;
    std::vector<int32_t> found;
    for (int32_t i = 0; i < count; i++) found.push_back(headers[static_cast<size_t>(i)].ox);
    EXPECT_EQ(found, c.found) << c.position << "/" << c.line;
  }
}

}  // namespace
