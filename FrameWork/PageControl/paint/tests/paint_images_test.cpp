// The image painters over pictures written by the tests: an image in its
// box, a missing and a broken one, the grips and the inversion of a
// selected image, and background tiles enlarged before they are repeated.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/line_records.h"
#include "FrameWork/PageControl/paint/tests/paint_fixture.h"

namespace {

using paint_test::PaintFixture;

// Writes small BMP files into the test folder, loads them into the painter's image cache and
// places image records, tiled boxes or a page background that refer to them by cache index. Each
// test then paints the view and compares window pixels with the picture's colours, and some also
// check mouse regions or the size of the enlarged tile. Objects must be inserted and
// finish_objects run before paint, because the painter works from the sorted index and range list
// built there. Loops that place objects empty the store after each case, while cached pictures
// stay until TearDown. Colours are 0x00BBGGRR, so 0x0000FF is red.
constexpr COLORREF IMAGE_RED = 0x0000FF, IMAGE_BLUE = 0xFF0000;

// A 24-bit BMP of w x h pixels: its left half `left`, its right half
// `right` (or its top half and its bottom half).
void write_bmp(const std::filesystem::path& path, int w, int h, COLORREF left, COLORREF right, bool by_rows = false) {
  // BMP rows are padded to a multiple of four bytes: 10 pixels take 30 bytes and are stored in 32,
  // while 16 pixels fill exactly 48.
  const int row = (w * 3 + 3) / 4 * 4;
  // The pixels start after 54 bytes, a 14-byte file header and a 40-byte info header. Header
  // fields not set below stay zero from the vector's fill, which for the compression field means
  // uncompressed.
  const uint32_t data = static_cast<uint32_t>(row * h), file_size = 54 + data;
  std::vector<uint8_t> bytes(file_size, 0);
  auto put16 = [&bytes](size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
  auto put32 = [&bytes](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, file_size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  // A positive height declares the rows as bottom-up, which the pixel loop has to match.
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, data);
  // Here y counts stored rows, so y = 0 is the bottom of the picture. With by_rows and h = 16,
  // stored row 0 gives 15 < 8, which is false, and takes `right`; stored row 15 gives 0 < 8 and
  // takes `left`, the top colour.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // Rows are stored bottom first.
      const COLORREF c = (by_rows ? h - 1 - y < h / 2 : x < w / 2) ? left : right;
      uint8_t* at = &bytes[54 + static_cast<size_t>(y * row + x * 3)];
      at[0] = static_cast<uint8_t>(c >> 16);  // blue, green, red
      at[1] = static_cast<uint8_t>(c >> 8);
      at[2] = static_cast<uint8_t>(c);
    }
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a caller hands the path to the cache.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), file_size);
}

class PaintImages : public PaintFixture {
 protected:
  void SetUp() override {
    PaintFixture::SetUp();
    // The blank document supplies the source lines that the image records point into, and the root
    // box they are placed under.
    open_blank();
  }
  void TearDown() override {
    image_cache& cache = pc_paint::images();
    // The cache is not a member of this fixture, so the entries added by the test are given back
    // here, while the view and its windows still exist.
    for (int index : added) cache.destroy_image(index);
    PaintFixture::TearDown();
  }
  // A picture file in the cache: its index.
  int cached(const std::string& name, int w, int h, COLORREF left, COLORREF right, bool by_rows = false) {
    const std::filesystem::path path = folder / name;
    write_bmp(path, w, h, left, right, by_rows);
    return cached_file(path);
  }
  int cached_file(const std::filesystem::path& path) {
    int index = -1;
    EXPECT_EQ(pc_paint::images().add_file(path.string().c_str(), &index), 0);
    // Remembered for TearDown; a test that loads pictures through this helper has nothing to
    // release itself.
    added.push_back(index);
    return index;
  }
  // An image record of w x h pixels at (x, y), from source position 0 of
  // line 1, with HSPACE and VSPACE in pixels around the picture.
  int32_t add_image(int index, int32_t x, int32_t y, int w_px, int h_px, int hspace_px = 0, int vspace_px = 0) {
    // Sizes arrive in pixels but records hold logical units, so they are multiplied by the view's
    // units per pixel; x and y are already logical.
    const int32_t p = view->pixel_lu;
    ro_display_s record{};
    record.size = RO_BOX_SIZE;
    record.type = RO_IMAGE;
    record.p_ox = -1;
    record.ra_index = -1;
    record.link = -1;
    record.a_y = y;
    record.a_x = x;
    // The box includes the spacing on both sides: a 10-pixel picture with hspace 3 and vspace 2
    // gives a box of 16 by 14 pixels.
    record.width = (w_px + 2 * hspace_px) * p;
    record.height = (h_px + 2 * vspace_px) * p;
    // Margins are cleared so that the spacing in the payload is the only distance between box and
    // picture that the tests have to reckon with.
    record.style = style_with([](style_cache_s& s) {
      s.margin_left = s.margin_right = s.margin_top = s.margin_bottom = 0;
    });
    // The first bytes of object_data carry the cache index; the tests also pass -1 and an index
    // that has no entry.
    std::memcpy(record.object_data, &index, sizeof index);
    // The payload holds the spacing in logical units as 16-bit values, so pixels times pixel_lu
    // must stay within int16_t.
    image_payload_s payload{0, static_cast<int16_t>(hspace_px * p), static_cast<int16_t>(vspace_px * p), 0};
    std::memcpy(record.payload, &payload, sizeof payload);
    record.s_line = record.e_line = 1;
    record.e_pos = 1;
    EXPECT_GE(object->insert_object(&record), 0);
    // The area entry needs the object's ox, which is known only once insert_object has filled it
    // in.
    add_area(RO_IMAGE, record.ox, x, y, record.width, record.height, 1, 1);
    return record.ox;
  }
  // col and row turn page coordinates into window pixels, adding the page origin and scroll offset
  // before the single division so that rounding happens once.
  int col(int32_t x) const { return (view->page_left - view->scroll_x + x) / view->pixel_lu; }
  int row(int32_t y) const { return (y + view->page_top - view->scroll_y) / view->pixel_lu; }
  std::vector<int> added;
};

TEST_F(PaintImages, AnImageIsDrawnInItsBox) {
  struct image_case {
    const char* name;
    COLORREF centre;  // the pixel in the middle of the box
    bool error_mode;
  };
  const image_case cases[] = {
      {"picture", IMAGE_RED, false},
      {"broken file", 0xFFFFFF, false},
      {"no picture found by the layout", 0xFFFFFF, false},
      {"no cache entry", 0xFFFFFF, true}};
  for (const image_case& c : cases) {
    // An index outside the entries made here, kept by the "no cache entry" case to provoke the
    // error mode.
    int index = 9999;
    if (std::string(c.name) == "picture") index = cached("red.bmp", 20, 20, IMAGE_RED, IMAGE_RED);
    if (std::string(c.name) == "broken file") {
      // The file has the BMP signature but no usable header; add_file is still expected to accept
      // it and return an index.
      write_file(folder / "broken.bmp", "BM not a picture");
      index = cached_file(folder / "broken.bmp");
      pc_paint::images().entries[index].flags |= static_cast<int>(0x80000000u);  // failed earlier
    }
    if (std::string(c.name) == "no picture found by the layout") index = -1;
    const int32_t ox = add_image(index, 300, 300, 20, 20);
    finish_objects();
    // Cleared before each paint so that the check below sees only what this case caused.
    view->error_mode = 0;
    paint();
    EXPECT_EQ(view->error_mode != 0, c.error_mode) << c.name;
    // After an error only the mode is checked; pixels and regions are compared for the cases that
    // paint normally.
    if (!c.error_mode) {
      EXPECT_EQ(pixel(col(300) + 10, row(300) + 10), c.centre) << c.name;
      // Clicks still find the image.
      bool found = false;
      for (const mouse_region_s& region : regions()) found = found || (region.ox == ox && region.r_type == MR_IMAGE);
      EXPECT_TRUE(found) << c.name;
    }
    // The next case places its image at the same point, so this one has to go first.
    object->clear_store();
  }
  view->error_mode = 0;
}

TEST_F(PaintImages, AnImageStandsInsideItsSpacing) {
  struct spacing_case {
    int hspace, vspace;  // pixels
  };
  const spacing_case cases[] = {{0, 0}, {3, 2}};
  const int index = cached("spaced.bmp", 10, 10, IMAGE_RED, IMAGE_RED);
  for (const spacing_case& c : cases) {
    add_image(index, 300, 300, 10, 10, c.hspace, c.vspace);
    finish_objects();
    paint();
    // With spacing 3 and 2 the picture covers columns x0 + 3 to x0 + 12 and rows y0 + 2 to y0 +
    // 11. The first and last pixels must be red, and column x0 + 13 must not be.
    const int x0 = col(300), y0 = row(300);
    EXPECT_EQ(pixel(x0 + c.hspace, y0 + c.vspace), IMAGE_RED) << c.hspace;
    EXPECT_EQ(pixel(x0 + c.hspace + 9, y0 + c.vspace + 9), IMAGE_RED) << c.hspace;
    EXPECT_NE(pixel(x0 + c.hspace + 10, y0 + c.vspace + 5), IMAGE_RED) << c.hspace;
    if (c.hspace > 0) {
      EXPECT_NE(pixel(x0 + c.hspace - 1, y0 + c.vspace + 5), IMAGE_RED) << c.hspace;
      EXPECT_NE(pixel(x0 + 5, y0 + c.vspace - 1), IMAGE_RED) << c.hspace;
    }
    object->clear_store();
  }
}

TEST_F(PaintImages, ASelectedImageShowsGripsOfItsSize) {
  struct grip_case {
    int size_px, grip_px;
  };
  const grip_case cases[] = {{10, 2}, {300, 5}};
  const int index = cached("grips.bmp", 10, 10, IMAGE_RED, IMAGE_RED);
  const int32_t p = view->pixel_lu;
  for (const grip_case& c : cases) {
    const int32_t ox = add_image(index, 300, 300, c.size_px, c.size_px);
    finish_objects();
    view->status.sel_mode = 0;
    view->status.caret_x = 0;
    view->status.caret_y = 1;
    view->caret_mode = 2;
    paint();
    int grips = 0;
    for (const mouse_region_s& r : regions()) {
      if (r.r_type != MR_GRIP || r.ox != ox) continue;
      ++grips;
      // Region rectangles are in logical units, hence the factor p.
      EXPECT_EQ(r.rc.right - r.rc.left, c.grip_px * p) << c.size_px;
    }
    EXPECT_EQ(grips, 8) << c.size_px;
    // The top-left grip is inverted red, one pixel in from the corner.
    EXPECT_EQ(pixel(col(300) + 1, row(300) + 1), 0xFFFF00u) << c.size_px;
    view->caret_mode = 0;
    object->clear_store();
  }
}

TEST_F(PaintImages, AnImageInATextSelectionIsInverted) {
  const int index = cached("inverted.bmp", 20, 20, IMAGE_RED, IMAGE_RED);
  struct select_case {
    int mode;
    COLORREF centre;
  };
  // Both cases carry the same range list, so sel_mode alone decides. Inverting red 0x0000FF gives
  // 0xFFFF00.
  const select_case cases[] = {{1, 0xFFFF00}, {0, IMAGE_RED}};
  for (const select_case& c : cases) {
    add_image(index, 300, 300, 20, 20);
    finish_objects();
    view->status.sel_mode = c.mode;
    view->sm.assign(1, edx_select_s{1, 0, 1, 5, 0});
    view->sm_last = 1;
    view->caret_mode = 0;
    paint();
    EXPECT_EQ(pixel(col(300) + 10, row(300) + 10), c.centre) << c.mode;
    object->clear_store();
  }
}

TEST_F(PaintImages, SmallBackgroundTilesAreEnlargedBeforeTheyRepeat) {
  struct tile_case {
    int box_px;
    int built_px;  // the enlarged tile's side, 0 when the tile is used as it is
  };
  // 5% of 1000 pixels is 50: three tiles of 16 each way. The window is
  // large enough to show the whole box.
  const tile_case cases[] = {{1000, 48}, {200, 0}};
  // The parent is enlarged as well because a child window is clipped to it.
  win::MoveWindow(parent, 0, 0, 1200, 1200, 0);
  win::MoveWindow(window, 0, 0, 1100, 1100, 0);
  const int index = cached("tile.bmp", 16, 16, IMAGE_RED, IMAGE_BLUE);
  const int32_t p = view->pixel_lu;
  const int32_t style = style_with([index](style_cache_s& s) {
    s.background_color = PC_NO_COLOR;
    s.image = index;
    s.background_flags = BG_IMAGE | BG_REPEAT;
  });
  for (const tile_case& c : cases) {
    add_border(300, 300, c.box_px * p, c.box_px * p, style);
    finish_objects();
    paint();
    const pc_paint_state& ps = pc_paint::state(view);
    // In the second case 5% of 200 is 10, less than one 16-pixel tile, so nothing is built and the
    // sizes must be back at 0 after the 48 of the first case.
    EXPECT_EQ(ps.tile_built_width, c.built_px) << c.box_px;
    EXPECT_EQ(ps.tile_built_height, c.built_px) << c.box_px;
    // The pattern repeats every 16 pixels from the box's corner.
    const int x0 = col(300), y0 = row(300);
    // Tiles 3 and 4 lie beyond the 48-pixel enlarged tile, so they also check the seam to its next
    // copy. Column 4 is in the red half and column 12 in the blue; row 20 is in the second row of
    // tiles.
    for (int tile = 0; tile < 5; tile++) {
      EXPECT_EQ(pixel(x0 + 16 * tile + 4, y0 + 3), IMAGE_RED) << c.box_px << " tile " << tile;
      EXPECT_EQ(pixel(x0 + 16 * tile + 12, y0 + 20), IMAGE_BLUE) << c.box_px << " tile " << tile;
    }
    object->clear_store();
  }
}

TEST_F(PaintImages, ATinyTileOverAnEnormousBoxPaintsOnlyTheWindow) {
  const int index = cached("dot.bmp", 2, 2, IMAGE_RED, IMAGE_RED);
  const int32_t style = style_with([index](style_cache_s& s) {
    s.background_color = PC_NO_COLOR;
    s.image = index;
    s.background_flags = BG_IMAGE | BG_REPEAT;
  });
  // The box runs from -1000000000 to 1000000000 each way, within 32 bits. Stepping through 2-pixel
  // tiles from its corner would take an enormous number of draws, so the painter has to limit
  // itself to the visible part.
  add_border(-1000000000, -1000000000, 2000000000, 2000000000, style);
  finish_objects();
  paint();
  EXPECT_EQ(view->error_mode, 0);
  EXPECT_EQ(pixel(5, 5), IMAGE_RED);
  EXPECT_EQ(pixel(paint_test::VIEW_WIDTH - 5, paint_test::VIEW_HEIGHT - 5), IMAGE_RED);
}

TEST_F(PaintImages, ThePageImageScrollsWithTheDocumentUnlessFixed) {
  struct page_case {
    const char* name;
    uint8_t attachment;
    int scroll_px;
    COLORREF row_3;  // of the window; the tile is red above and blue below its middle
  };
  const page_case cases[] = {{"scrolls, at the top", 0, 0, IMAGE_RED},
                             {"scrolls, 8 pixels down", 0, 8, IMAGE_BLUE},
                             {"fixed, 8 pixels down", 0x10, 8, IMAGE_RED}};
  const int index = cached("page.bmp", 16, 16, IMAGE_RED, IMAGE_BLUE, true);
  finish_objects();
  for (const page_case& c : cases) {
    page_control::page_background_s& page = view->page_background;
    page.image = index;
    // The flags are set anew for each case because paint writes the attachment back into them.
    page.flags = static_cast<uint8_t>(BG_IMAGE | BG_REPEAT | c.attachment);
    view->scroll_y = c.scroll_px * view->pixel_lu;
    paint();
    // Unscrolled, window row 3 shows tile row 3, which is red. Scrolled by 8 it shows row 11,
    // which is blue, unless the image is fixed. Row 19 is the same spot one tile lower.
    EXPECT_EQ(pixel(200, 3), c.row_3) << c.name;
    EXPECT_EQ(pixel(200, 3 + 16), c.row_3) << c.name;
    // A page image without an attachment is kept as scrolling.
    EXPECT_EQ(page.flags & 0x18, c.attachment ? c.attachment : 0x08) << c.name;
  }
  // The view stops using the page image before TearDown destroys its cache entry.
  view->page_background.flags = 0;
  view->scroll_y = 0;
}

}  // namespace
