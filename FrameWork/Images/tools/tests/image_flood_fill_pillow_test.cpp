// The flood fill against Pillow's ImageDraw.floodfill on real pictures (icons
// and a documentation logo of Debian packages, in tests/data/images): the same
// seeds, the same target colour, no tolerance; every pixel must agree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Images/view/tests/image_view_jig.h"

using namespace image_jig;
using namespace win;

namespace {

// Checks tool_flood_fill pixel by pixel against an independent implementation. For each case a
// Python script writes a flat BMP, the test loads its rows into an offscreen view, fills from the
// seed and writes the result as a second BMP; another script then fills the first BMP with Pillow
// and compares the two. The steps hand over through files in the temporary directory whose names
// are the same for each case, so the cases must run one after another.
class ImageFloodFillPillow : public ImageViewTest {
 protected:
  // Writes the script anew and closes it before the run, so Python sees the whole text. The result
  // is that of std::system, 0 when the script exits with 0; -1 for a script that could not be
  // written fails the callers' checks too.
  static int run_python(const std::string& path, const std::string& script) {
    FILE* py = std::fopen(path.c_str(), "w");
    if (py == nullptr) return -1;
    std::fputs(script.c_str(), py);
    std::fclose(py);
    return std::system(("/usr/bin/python3 " + path).c_str());
  }
  static std::vector<uint8_t> read_file(const std::string& path) {
    std::vector<uint8_t> bytes;
    // A file that does not open gives an empty vector, which the size check in the test catches.
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
      // An int, so that the byte 0xFF stays distinct from EOF.
      int c;
      while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
      std::fclose(in);
    }
    return bytes;
  }
};

TEST_F(ImageFloodFillPillow, FillsMatchPillowPixelForPixel) {
  if (std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs Pillow";
  const std::string dir = testing::TempDir();
  const std::string data = std::string(CADREL_TEST_DATA) + "/images/";
  struct fill_case {
    const char* file;
    int x, y;
  };
  const std::vector<fill_case> cases = {{"node_logo.png", 0, 0},   {"node_logo.png", 35, 285},
                                        {"node_logo.png", 110, 285}, {"gvim.png", 0, 0},
                                        {"gvim.png", 8, 8},         {"py.png", 5, 4}};
  for (const fill_case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    const std::string flat = dir + "/flood_flat.bmp", ours = dir + "/flood_ours.bmp",
                      script = dir + "/flood_fill.py";
    // The picture flattened onto white as 24-bit rows.
    ASSERT_EQ(run_python(script, "from PIL import Image\n"
                                 "i = Image.open('" + data + c.file + "').convert('RGBA')\n"
                                 "w = Image.new('RGBA', i.size, 'white')\n"
                                 "Image.alpha_composite(w, i).convert('RGB').save('" + flat + "')\n"),
              0);
    const std::vector<uint8_t> bmp = read_file(flat);
    // The file header takes 14 bytes and the info header 40. The reads below need all 54, and
    // anything past them is pixel data.
    ASSERT_GT(bmp.size(), 54u);
    BITMAPINFOHEADER head;
    // Copied rather than cast, because byte 14 of the buffer is not aligned for the 32-bit fields.
    std::memcpy(&head, bmp.data() + 14, sizeof head);
    // The offset of the pixel rows is stored low byte first: 54, 0, 0, 0 gives 54. The top byte is
    // widened to unsigned before the shift, as 24 places could reach the sign bit of an int.
    const uint32_t offset = bmp[10] | bmp[11] << 8 | bmp[12] << 16 | uint32_t{bmp[13]} << 24;
    image_view* view = make_picture_view(400, 400, head.biWidth, head.biHeight, WHITE);
    ASSERT_NE(view, nullptr);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, head.biWidth, head.biHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // SetDIBits returns the number of rows it set, so a partly loaded picture ends the test here.
    ASSERT_EQ(SetDIBits(view->image_dc, view->image_bitmap, 0, head.biHeight, bmp.data() + offset, &info,
                        DIB_RGB_COLORS),
              head.biHeight);
    // A fill colour the picture is unlikely to hold.
    const COLORREF fill = RGB(1, 254, 3);
    // A failure here does not end the test, so the pixel comparison still runs and shows what
    // differs.
    EXPECT_EQ(view->tool_flood_fill(POINT{c.x, c.y}, fill), 0);
    // The second script opens this file, so the test stops when it could not be written.
    ASSERT_NO_FATAL_FAILURE(write_picture_bmp(view, head.biWidth, head.biHeight, ours));
    // Pillow fills the same flattened picture; the script fails on any
    // differing pixel and when the fill painted nothing.
    EXPECT_EQ(run_python(script, "import sys\n"
                                 "from PIL import Image, ImageDraw\n"
                                 "i = Image.open('" + flat + "').convert('RGB')\n"
                                 "ImageDraw.floodfill(i, (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                                     "), (1, 254, 3), thresh=0)\n"
                                 "o = Image.open('" + ours + "').convert('RGB')\n"
                                 "a, b = list(i.getdata()), list(o.getdata())\n"
                                 "bad = sum(1 for p, q in zip(a, b) if p != q)\n"
                                 "filled = sum(1 for p in a if p == (1, 254, 3))\n"
                                 "print('pixels filled', filled, 'differing', bad)\n"
                                 "sys.exit(0 if bad == 0 and filled > 0 else 1)\n"),
              0);
    DestroyWindow(view->window);
    std::remove(flat.c_str());
    std::remove(ours.c_str());
    std::remove(script.c_str());
  }
}

}  // namespace
