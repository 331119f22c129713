/*
 * Feeds small hand-written sample buffers to load_raw and checks the bytes that come out, then
 * takes one picture through export_jpeg and back through load. Shown colours are read with rgb_of
 * as red, green, blue from the top row. The checks on alpha_dib and dib read the raw DIB bytes
 * instead, where colours run blue, green, red. The JPEG test works on a scratch file that it
 * removes at its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/tests/image_test_support.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using namespace image_test;

// One raw picture and the colours its pixels show, as red, green, blue.
struct raw_case {
  const char* what;
  int width, height, bits, flags;
  bytes source;
  bytes expected;                 // rows from the top
  std::vector<image_rgb_s> palette = {};
};

TEST(ImageConvert, RawPixelsShowTheirColours) {
  // The flags choose the kind: 0x10 grey, 0x20 RGB, 0x40 CMYK, 0x80 palette, and 0x200 adds an
  // alpha sample. The 2-bit byte 0x1B holds samples 0, 1, 2, 3, shown times 64. 16-bit samples
  // scale by 255 / 65535 rounded down, so 0x8000 gives 127, not its high byte 128. Half alpha over
  // white gives red (200 x 128 + 255 x 127) / 255 = 227. In the palette fill, index 15 lies past
  // the three entries and shows the last one.
  const raw_case cases[] = {
      {"2-bit grey levels", 4, 1, 2, 0x10, {0x1B}, {0, 0, 0, 64, 64, 64, 128, 128, 128, 192, 192, 192}},
      {"4-bit grey levels", 2, 1, 4, 0x10, {0x0F}, {0, 0, 0, 240, 240, 240}},
      {"1-bit grey", 3, 1, 1, 0x10, {0xA0}, {255, 255, 255, 0, 0, 0, 255, 255, 255}},
      {"8-bit grey", 1, 2, 8, 0x10, {7, 200}, {7, 7, 7, 200, 200, 200}},
      {"16-bit grey", 1, 1, 16, 0x10, {0x80, 0x00}, {127, 127, 127}},
      {"16-bit RGB", 2, 1, 16, 0x20, {0xFF, 0xFF, 0x80, 0x00, 0, 0, 0, 0, 0, 1, 0xFF, 0xFE}, {255, 127, 0, 0, 0, 254}},
      {"8-bit RGB", 1, 1, 8, 0x20, {10, 20, 30}, {10, 20, 30}},
      {"RGBA over white", 1, 1, 8, 0x220, {200, 100, 0, 0}, {255, 255, 255}},
      {"RGBA half", 1, 1, 8, 0x220, {200, 100, 0, 128}, {227, 177, 127}},
      {"CMYK white, black, cyan", 3, 1, 8, 0x40, {0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0},
       {255, 255, 255, 0, 0, 0, 0, 255, 255}},
      {"16-bit CMYK", 1, 1, 16, 0x40, {0, 0, 0xFF, 0xFF, 0, 0, 0, 0}, {255, 0, 255}},
      {"palette fill", 4, 1, 4, 0x80, {0x01, 0x2F}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9},
       {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}},
      {"2-bit palette", 2, 1, 2, 0x80, {0x40}, {4, 5, 6, 1, 2, 3}, {{3, 2, 1}, {6, 5, 4}}},
      {"16-bit palette is grey", 1, 1, 16, 0x80, {0xFF, 0xFF}, {255, 255, 255}},
  };
  for (const raw_case& c : cases) {
    image picture;
    ASSERT_EQ(picture.load_raw(c.width, c.height, c.bits, c.flags, reinterpret_cast<const char*>(c.source.data()),
                               nullptr, c.palette.empty() ? nullptr : c.palette.data(), int(c.palette.size())),
              0)
        << c.what;
    EXPECT_EQ(picture.width, c.width) << c.what;
    EXPECT_EQ(picture.type, 0) << c.what;
    EXPECT_EQ(rgb_of(picture), c.expected) << c.what;
  }
}

TEST(ImageConvert, AlphaSamplesGiveAPremultipliedAlphaDib) {
  // One transparent, one opaque and one pixel of alpha 51, a fifth of 255: its 100, 50, 20 are
  // stored as 20, 10, 4.
  const bytes rgba = {200, 100, 0, 0, 200, 100, 50, 255, 100, 50, 20, 51};
  image picture;
  ASSERT_EQ(picture.load_raw(3, 1, 8, 0x220, reinterpret_cast<const char*>(rgba.data()), nullptr, nullptr, 0), 0);
  EXPECT_NE(picture.flags & IMAGE_TRANSPARENT, 0u);
  EXPECT_NE(picture.flags & IMAGE_ALPHA, 0u);
  ASSERT_TRUE(mem::is_allocated(&picture.alpha_dib));
  const auto* p = static_cast<const uint8_t*>(picture.alpha_dib.pointer);
  // Offset 10 of a BMP file header is where the pixels start: 14 bytes of file header plus the
  // 108-byte info header whose size stands at offset 14.
  EXPECT_EQ(jpeg_test::u32(p + 10), 122u);
  EXPECT_EQ(jpeg_test::u32(p + 14), 108u);
  const uint8_t* px = p + 122;
  const bytes expected = {0, 0, 0, 0, 50, 100, 200, 255, 4, 10, 20, 51};  // blue, green, red, alpha
  EXPECT_EQ(bytes(px, px + 12), expected);
}

TEST(ImageConvert, KindsAndConvertOnly) {
  const bytes grey = {1, 2, 3, 4};
  image picture;
  // An alpha flag with no colour kind beside it is refused with a code.
  EXPECT_EQ(picture.load_raw(2, 2, 8, 0x200, reinterpret_cast<const char*>(grey.data()), nullptr, nullptr, 0),
            ERROR_FUNCTION_NOT_SUPPORTED);
  // 0x400 added to the grey kind stops after the DIB is built, so bitmap stays null.
  ASSERT_EQ(picture.load_raw(2, 2, 8, 0x410, reinterpret_cast<const char*>(grey.data()), nullptr, nullptr, 0), 0);
  EXPECT_EQ(picture.bitmap, nullptr);
  ASSERT_TRUE(mem::is_allocated(&picture.dib));
  const auto* dib = static_cast<const uint8_t*>(picture.dib.pointer);
  EXPECT_EQ(dib[28], 8);                          // an 8-bit DIB
  EXPECT_EQ(jpeg_test::u32(dib + 10), 54u + 1024);  // behind 256 table entries
  EXPECT_EQ(dib[54 + 1024], 3);                    // the first DIB row is the last source row
}

}  // namespace

namespace {

// The JPEG path: quality from the flags, transparent parts over the
// background colour (or white) unless the flags ask for the plain render.
TEST(ImageJpegExport, QualityTransparencyAndTheRefusedPage) {
  const std::string path = image_test::scratch("export.jpg");
  image_test::bytes rgba;
  // 128 pixels are the top 8 rows: transparent there, opaque blue below.
  for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {0, 0, 200, uint8_t(i < 128 ? 0 : 255)});
  image picture;
  ASSERT_EQ(picture.load_raw(16, 16, 8, 0x220, reinterpret_cast<const char*>(rgba.data()), nullptr, nullptr, 0), 0);
  // A file left by an earlier run would hide whether the cancelled export wrote one.
  std::remove(path.c_str());
  {
    const image_test::pages_cancelled cancelled;  // quality 0 opens the options page
    EXPECT_EQ(picture.export_jpeg(path.c_str(), 0, 96), ERROR_CANCEL);
  }
  EXPECT_FALSE(jpeg_test::file_exists(path));
  picture.background_color[0] = 0, picture.background_color[1] = 0, picture.background_color[2] = 255;  // red
  picture.flags |= IMAGE_BACKGROUND;
  struct row {
    int flags;
    uint8_t top_green;  // the transparent top half: red background, or the white the DIB holds
  } rows[] = {{95, 0}, {95 | 0x20000000, 255}};
  for (const row& r : rows) {
    ASSERT_EQ(picture.export_jpeg(path.c_str(), r.flags, 96), 0);
    image again;
    ASSERT_EQ(again.load(path.c_str(), 0), 0);
    const image_test::bytes rgb = image_test::rgb_of(again);
    // Red is 255 in the red background and in white alike, so green tells the two renders apart.
    // The margins allow for JPEG loss.
    EXPECT_NEAR(rgb[0], 255, 4) << r.flags;
    EXPECT_NEAR(rgb[1], r.top_green, 4) << r.flags;
    EXPECT_NEAR(rgb[(15 * 16) * 3 + 2], 200, 6) << r.flags;  // the opaque bottom stays blue
    EXPECT_FLOAT_EQ(again.x_dpi, 96.0f);
  }
  std::remove(path.c_str());
}

}  // namespace
