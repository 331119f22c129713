// LoadBitmap, LoadIcon and EnumerateSystemFonts: image objects from files
// written by the test, their failures as null handles with the last error,
// and the installed font families once each.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script_handles.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "FrameWork/Support/fn_windows/tests/little_endian.h"

using little_endian::put16;
using little_endian::put32;

namespace {

// A 3 x 2 bitmap file of 24 bits, all grey.
std::string bitmap_file() {
  // Rows of a bitmap are padded to a multiple of four bytes: 3 pixels of 3 bytes are 9, plus 3 of
  // padding makes 12, so two rows are 24.
  std::string pixels;
  for (int row = 0; row < 2; ++row) pixels += std::string(9, '\x80') + std::string(3, '\0');
  std::string file = "BM";
  // 54 is the 14-byte file header plus the 40-byte info header, and so also where the pixels
  // start. The whole file is 78 bytes.
  put32(file, 54 + static_cast<uint32_t>(pixels.size())), put32(file, 0), put32(file, 54);
  put32(file, 40), put32(file, 3), put32(file, 2), put16(file, 1), put16(file, 24);
  // The last six fields of the info header, compression among them, may all be zero for plain
  // 24-bit pixels.
  for (int i = 0; i < 6; ++i) put32(file, 0);
  return file + pixels;
}

// An icon file with one opaque 24-bit image of each side given.
std::string icon_file(std::initializer_list<int> sides) {
  // The directory and the images are built apart, because all directory entries must stand before
  // the first image.
  std::string file, images;
  put16(file, 0), put16(file, 1), put16(file, static_cast<uint32_t>(sides.size()));
  // A 6-byte header and 16 bytes for each entry: with two sides the first image starts at 38.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(sides.size());
  for (int side : sides) {
    std::string dib;
    // The height in an icon's header counts the colour rows and the mask rows together, hence
    // twice the side.
    put32(dib, 40), put32(dib, static_cast<uint32_t>(side)), put32(dib, static_cast<uint32_t>(side * 2));
    put16(dib, 1), put16(dib, 24);
    for (int i = 0; i < 6; ++i) put32(dib, 0);
    // Both strides are rounded up to four bytes. For side 16 they are 48 and 4, so the image takes
    // 40 + 768 + 64 = 872 bytes and the next one starts at 38 + 872 = 910. A mask of zeros makes
    // every pixel opaque.
    size_t stride = (static_cast<size_t>(side) * 24 + 31) / 32 * 4, mask = (static_cast<size_t>(side) + 31) / 32 * 4;
    dib += std::string(stride * side, '\x40') + std::string(mask * side, '\0');
    // Width and height are one byte each, so a side has to stay below 256.
    file += static_cast<char>(side), file += static_cast<char>(side), file += '\0', file += '\0';
    put16(file, 1), put16(file, 24), put32(file, static_cast<uint32_t>(dib.size())), put32(file, offset);
    offset += static_cast<uint32_t>(dib.size());
    images += dib;
  }
  return file + images;
}

class ImageFunctions : public functions_test {
 public:
  std::string folder;
  void SetUp() override {
    // The last 0 keeps a platform that is already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // mkdtemp writes the folder's name over the X characters, so the pattern must be an array that
    // can be changed.
    char pattern[] = "/tmp/cadrel_images_XXXXXX";
    folder = mkdtemp(pattern);
    write(folder + "/grey.bmp", bitmap_file());
    write(folder + "/app.ico", icon_file({16, 32}));
    // The text is 54 bytes long, as many as the two headers of a real bitmap.
    write(folder + "/junk.bmp", "not a bitmap at all, but long enough to be read as one");
  }
  void TearDown() override { std::system(("rm -rf " + folder).c_str()); }
  static void write(const std::string& path, const std::string& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  // Turns the handle the script function returned into the script's own object, which holds the
  // bitmap or icon.
  sl_resource_object* image() { return s.find_resource_object(handle_result()); }
};

TEST_F(ImageFunctions, BitmapsFromFilesAndTheirFailures) {
  start().astring(folder + "/grey.bmp");
  ASSERT_EQ(run(&script::load_bitmap), 0);
  ASSERT_NE(image(), nullptr);
  win::BITMAP shape{};
  win::GetObjectA(static_cast<win::HGDIOBJ>(image()->bitmap), sizeof shape, &shape);
  EXPECT_EQ(shape.bmWidth, 3);
  EXPECT_EQ(shape.bmHeight, 2);

  struct Case {
    std::string name;
    uint32_t error;
    // A null text leaves the message unchecked. A name without a dot gives the same error as a
    // missing resource even though grey.bmp exists, while the two file failures share another
    // class and differ in their low part.
    const char* text;
  } cases[] = {
      {"LOGO", 0x85000002u, "'LOGO' - expected bitmap resource"},
      {folder + "/grey", 0x85000002u, nullptr},  // no ".": a resource name, never a file
      {folder + "/missing.bmp", 0xC5000002u, nullptr},
      {folder + "/junk.bmp", 0xC500000Du, nullptr},
  };
  for (const Case& c : cases) {
    // Without this the error of the case before could pass for this one's.
    s.last_error_code = 0;
    start().astring(c.name);
    ASSERT_EQ(run(&script::load_bitmap), 0);
    EXPECT_EQ(handle_result(), nullptr) << c.name;
    EXPECT_EQ(last_error(), c.error) << c.name;
    if (c.text) { EXPECT_STREQ(s.last_error_text, c.text); }
  }
  start().astring(folder + "/grey.bmp").integer(1);
  // One parameter too many makes the function itself fail, even with a good file name.
  EXPECT_EQ(run(&script::load_bitmap), static_cast<int>(SP_ERROR_EXTRA));
}

TEST_F(ImageFunctions, IconFilesLoadAtTheSystemSize) {
  for (int with_sizes = 0; with_sizes < 2; ++with_sizes) {
    start().astring(folder + "/app.ico");
    // The second pass asks for 16 by 16, which the file does contain, and must still get the 32.
    if (with_sizes) integer(16).integer(16);
    ASSERT_EQ(run(&script::load_icon), 0);
    ASSERT_NE(image(), nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(win::icon_size(static_cast<HICON>(image()->icon), &width, &height));
    EXPECT_EQ(width, 32) << with_sizes;  // a file ignores the sizes asked
    EXPECT_EQ(height, 32);
  }
  start().astring("IDI_APP");
  ASSERT_EQ(run(&script::load_icon), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_EQ(last_error(), 0x85000002u);
  // The name and two sizes are the most it takes; a fourth parameter is refused.
  start().astring(folder + "/app.ico").integer(16).integer(16).integer(1);
  EXPECT_EQ(run(&script::load_icon), static_cast<int>(SP_ERROR_EXTRA));
}

TEST_F(ImageFunctions, SystemFontsOnceEachWithoutVerticalFaces) {
  ASSERT_EQ(run(&script::enumerate_system_fonts), 0);
  std::string list = cluster();
  ASSERT_FALSE(list.empty());
  // Entries are n:"Face" separated by commas (with line breaks).
  std::set<std::string> faces;
  // In 0:"Face" the match is at the colon, the name starts two characters on and runs to the next
  // quote. The search goes on from that closing quote, so no entry is seen twice.
  for (size_t at = 0; (at = list.find(":\"", at)) != std::string::npos;) {
    size_t end = list.find('"', at + 2);
    std::string face = list.substr(at + 2, end - at - 2);
    // insert reports false for a face already in the set, which is how a repeated family shows.
    EXPECT_TRUE(faces.insert(face).second) << face;
    // Windows marks the vertical variant of a font with a leading @.
    EXPECT_NE(face[0], '@');
    at = end;
  }
  // The machine that runs the test must have this font installed.
  EXPECT_TRUE(faces.count("DejaVu Sans")) << list;
  start().integer(1);
  EXPECT_EQ(run(&script::enumerate_system_fonts), static_cast<int>(SP_ERROR_EXTRA));
}

}  // namespace
