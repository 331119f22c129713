// Images in the page library's shared image cache: the background image a
// box's or BODY's style names and the picture of an IMG, qualified against
// the document's location and kept with the compose's window among the
// owners; an image that cannot be shown leaves the style without one and
// an IMG laid out as its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/tests/test_bitmap.h"
#include "FrameWork/PageControl/layout/tests/section_fixture.h"

namespace {

using compose_test::SectionFixture;

const HWND VIEW_WINDOW = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5A10));

class BackgroundImages : public SectionFixture {
 protected:
  void TearDown() override {
    // The entries this test left in the process's cache.
    image_cache& cache = compose::shared_images();
    for (int i = 0; i < cache.entry_count; ++i)
      if (cache.entries[i].file[0] && std::strstr(cache.entries[i].file, folder.string().c_str()))
        cache.destroy_image(i);
    SectionFixture::TearDown();
  }
  void compose_with_tile(const std::string& html) {
    compose_test::write_bmp(folder / "tile.bmp");
    ASSERT_EQ(open(html), 0);
    object->window = VIEW_WINDOW;
    ASSERT_EQ(compose_document(), 0);
    expect_consistent();
  }
  const style_cache_s& style_of(const char* element, size_t nth = 0) {
    static const style_cache_s none{};
    const std::vector<box_state_s> boxes = boxes_of(element);
    if (boxes.size() <= nth) return ADD_FAILURE() << "no " << element << " box", none;
    return object->style_entry(boxes[nth].style);
  }
  std::string cached_file(int32_t index) {
    image_cache& cache = compose::shared_images();
    if (index < 0 || index >= cache.entry_count) return "";
    return cache.entries[index].file;
  }
};

TEST_F(BackgroundImages, TheNamedImageOfABox) {
  struct {
    const char* value;
    bool shown;
  } cases[] = {
      {"url(tile.bmp)", true},
      {"url('tile.bmp')", true},
      {"url( tile.bmp )", true},
      {"url(TILE_ABSOLUTE)", true},
      {"url(missing.bmp)", false},  // the file does not open: no image
      {"none", false},
  };
  for (const auto& c : cases) {
    std::string value = c.value;
    const size_t at = value.find("TILE_ABSOLUTE");
    if (at != std::string::npos) value.replace(at, 13, (folder / "tile.bmp").string());
    SCOPED_TRACE(value);
    compose_with_tile("<HTML><BODY><DIV STYLE=\"background-image: " + value + "\">x</DIV></BODY></HTML>");
    const style_cache_s& style = style_of("DIV");
    if (c.shown) {
      EXPECT_TRUE(style.background_flags & BG_IMAGE);
      EXPECT_EQ(cached_file(style.image), (folder / "tile.bmp").string());
      EXPECT_TRUE(compose::shared_images().is_entry_owner(style.image, VIEW_WINDOW));
    } else {
      EXPECT_FALSE(style.background_flags & BG_IMAGE);
      EXPECT_EQ(style.image, -1);
    }
  }
}

TEST_F(BackgroundImages, BoxesNamingOneImageShareItsEntry) {
  compose_with_tile(
      "<HTML><BODY><DIV STYLE=\"background-image: url(tile.bmp)\">a</DIV>"
      "<P STYLE=\"background-image: url(tile.bmp); background-repeat: repeat-y\">b</P></BODY></HTML>");
  const style_cache_s &div = style_of("DIV"), &p = style_of("P");
  ASSERT_TRUE(div.background_flags & BG_IMAGE);
  EXPECT_EQ(p.image, div.image);
  EXPECT_EQ(p.background_flags, BG_IMAGE | BG_REPEAT_Y);
  int entries = 0;
  image_cache& cache = compose::shared_images();
  for (int i = 0; i < cache.entry_count; ++i)
    entries += cache.entries[i].file[0] && cached_file(i) == (folder / "tile.bmp").string();
  EXPECT_EQ(entries, 1);
}

TEST_F(BackgroundImages, TheBodyImageReachesTheViews) {
  struct {
    const char* body;
    bool shown;
    uint32_t bits;
  } cases[] = {
      {"<BODY BACKGROUND=\"tile.bmp\">", true, BG_IMAGE | BG_REPEAT},
      {"<BODY STYLE=\"background: url(tile.bmp) no-repeat fixed\">", true, BG_IMAGE | BG_NO_REPEAT | BG_FIXED},
      // The declared property wins over the attribute.
      {"<BODY BACKGROUND=\"missing.bmp\" STYLE=\"background-image: url(tile.bmp)\">", true, BG_IMAGE | BG_REPEAT},
      {"<BODY BACKGROUND=\"missing.bmp\">", false, 0},
      {"<BODY>", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    view.background_image = -7;
    compose_with_tile(std::string("<HTML>") + c.body + "text</BODY></HTML>");
    const style_cache_s& root = object->style_entry(0);
    EXPECT_EQ(view.background_image, object->doc.background_image);
    if (c.shown) {
      EXPECT_EQ(object->doc.background_image, root.image);
      EXPECT_EQ(cached_file(view.background_image), (folder / "tile.bmp").string());
      EXPECT_EQ(view.background_bits & 0xFF, c.bits);
    } else {
      EXPECT_EQ(view.background_image, -1);
      EXPECT_FALSE(view.background_bits & BG_IMAGE);
    }
  }
}

TEST_F(BackgroundImages, AnImgTakesItsPictureAndSizeFromTheCache) {
  // A picture 8 x 4 pixels; a pixel is 15 twips, or 14.814 when only the
  // width scales the height.
  struct {
    const char* img;
    bool shown;
    int32_t width, height;
  } cases[] = {
      {"<IMG SRC=\"wide.bmp\">", true, 120, 60},
      {"<IMG SRC=\"wide.bmp\" WIDTH=16>", true, 240, 120},
      {"<IMG SRC=\"wide.bmp\" HEIGHT=8>", true, 120, 120},
      {"<IMG SRC=\"absent.bmp\" ALT=\"gone\">", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.img);
    compose_test::write_bmp(folder / "wide.bmp", 8, 4);
    compose_with_tile(std::string("<HTML><BODY><DIV>") + c.img + "</DIV></BODY></HTML>");
    std::vector<ro_display_s> records;
    for (int32_t ox = 1; ox <= object->object_count(); ++ox) {
      ro_header_s header{};
      if (object->get_object_header(ox, &header) < 0 || (header.type & RO_KIND_MASK) != RO_IMAGE) continue;
      ro_display_s record{};
      record.size = RO_BOX_SIZE;
      if (object->get_object(ox, &record) == 0) records.push_back(record);
    }
    ASSERT_EQ(records.size(), 1u);
    const ro_display_s& image = records[0];
    int32_t index = -1;
    std::memcpy(&index, image.object_data, sizeof index);
    if (c.shown) {
      EXPECT_EQ(cached_file(index), (folder / "wide.bmp").string());
      EXPECT_TRUE(compose::shared_images().is_entry_owner(index, VIEW_WINDOW));
      EXPECT_EQ(image.width, c.width);
      EXPECT_EQ(image.height, c.height);
    } else {
      EXPECT_EQ(index, -1);
      EXPECT_GT(image.width, 0);  // as wide as its text
    }
  }
}

}  // namespace

namespace {

// The compose lets go of its images when it goes: those of its window, and
// those it added without one, so the shared cache does not grow with every
// document composed.
TEST_F(BackgroundImages, AComposeLetsGoOfItsImagesWhenItGoes) {
  image_cache& cache = compose::shared_images();
  const std::string file = (folder / "wide.bmp").string();
  for (const bool with_window : {true, false}) {
    SCOPED_TRACE(with_window ? "with a window" : "without a window");
    compose_test::write_bmp(folder / "wide.bmp", 8, 4);
    ASSERT_EQ(open("<HTML><BODY><IMG SRC=\"wide.bmp\"><P STYLE=\"background-image: url(wide.bmp)\">x</P></BODY></HTML>"),
              0);
    object->window = with_window ? VIEW_WINDOW : nullptr;
    ASSERT_EQ(compose_document(), 0);
    int index = -1;
    ASSERT_GE(cache.find_file(file.c_str(), &index), 0);
    compose::release(object, &view);
    object = nullptr;
    EXPECT_LT(cache.find_file(file.c_str(), &index), 0);
  }
}

}  // namespace
