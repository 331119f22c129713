// The drawing object with a back end: the fake "qvxd2d" beside this program
// records every call by its position, so each translation (set-up, device
// pixels, pens, fonts, brushes, transforms, text, masks through PNG files,
// font resources) is checked by what the back end was handed.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Graphics/draw/gdid2d_object.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/script/graphics.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"
#include "Platform/win/window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace win;
using canvas = win::testing::memory_canvas;

namespace {

// The fake's own controls, reached through the library the object loaded.
struct fake_controls {
  // The pointers stay null when the library can't be loaded, so module must be checked before log,
  // clear or the others are called.
  HMODULE module = nullptr;
  const char* (*log)() = nullptr;
  void (*clear)() = nullptr;
  void (*fail)(int) = nullptr;
  void (*fail_initialize)() = nullptr;
  const unsigned char* (*last_png)(int*) = nullptr;

  fake_controls() {
    module = platform::load_library((platform::program_folder() + "/qvxd2d").c_str());
    if (!module) return;
    log = reinterpret_cast<const char* (*)()>(platform::library_symbol(module, "fake_d2d_log"));
    clear = reinterpret_cast<void (*)()>(platform::library_symbol(module, "fake_d2d_clear"));
    fail = reinterpret_cast<void (*)(int)>(platform::library_symbol(module, "fake_d2d_fail"));
    fail_initialize = reinterpret_cast<void (*)()>(platform::library_symbol(module, "fake_d2d_fail_initialize"));
    last_png = reinterpret_cast<const unsigned char* (*)(int*)>(platform::library_symbol(module, "fake_d2d_last_png"));
  }
  // Until this runs the fixture holds its own handle to the library, so the log can still be read
  // after clean_up_d2d has dropped the object's.
  ~fake_controls() {
    if (module) platform::free_library(module);
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(log());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The lines of one position ("20 line_to ...").
  std::vector<std::string> at(int position) const {
    std::vector<std::string> out;
    // The trailing space ends the number, so position 2 doesn't also match "20 line_to".
    std::string prefix = std::to_string(position) + " ";
    for (const std::string& line : lines())
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
  }
};

// Runs each test against a freshly started back end with an empty log. The loaded back end is
// static state of gdid2d_object, shared by its instances, so each test must leave it shut down for
// the next.
class GdiD2dBackEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, which would otherwise call through null pointers.
    ASSERT_NE(fake.module, nullptr);
    ASSERT_EQ(gdid2d_object::set_up_d2d(), 0);
    // set_up_d2d also answers 0 when the back end is absent or can't start, so its result alone
    // doesn't show that one was loaded.
    ASSERT_TRUE(gdid2d_object::d2d_loaded());
    fake.clear();
  }
  // Runs before the fake member is destroyed, so the back end is shut down while its library is
  // still held. It also runs after tests that have already cleaned up, and a second call must do
  // no harm.
  void TearDown() override { gdid2d_object::clean_up_d2d(); }
  fake_controls fake;
};

// A canvas of 1000 by 500 pixels that is 2000 by 1000 logical units.
struct scaled_canvas : canvas {
  // Two logical units make one pixel on both axes, so expected device values are half of what is
  // passed in. The mapping mode comes first because Windows ignores extents set under MM_TEXT.
  scaled_canvas() : canvas(1000, 500) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2000, 1000, nullptr);
    SetViewportExtEx(dc, 1000, 500, nullptr);
  }
};

TEST_F(GdiD2dBackEnd, SetUpHandsTheDeviceToTheBackEndAndFinishRestoresItsMapping) {
  scaled_canvas c;
  gdid2d_object gdi;
  ASSERT_EQ(gdi.set_up_dc(c.dc, 1000, 500), 0);
  EXPECT_EQ(gdi.using_d2d(), 1);
  EXPECT_EQ(gdi.have_d2d(), 1);
  // The extent is taken from the mapping the canvas had on entry, not from the pixel size passed
  // in.
  EXPECT_EQ(gdi.logical_extent.x, 2000);
  EXPECT_EQ(gdi.logical_extent.y, 1000);
  EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);  // while the back end draws
  // The whole log is compared, so an extra call or another order during set-up fails as well.
  std::vector<std::string> expected{"create 1000 500", "0 set_up_dc 1000 500", "2 set_window null"};
  EXPECT_EQ(fake.lines(), expected);
  gdi.move_to(0, 0);
  gdi.line_to(200, 100);
  // 200 * 1000 / 2000 = 100 and 100 * 500 / 1000 = 50. The object does this scaling itself, as the
  // device is in MM_TEXT by now.
  EXPECT_EQ(fake.at(20), std::vector<std::string>{"20 line_to 100 50"});
  EXPECT_EQ(gdi.finish_paint(), 0);
  EXPECT_EQ(GetMapMode(c.dc), MM_ANISOTROPIC);
  SIZE window{}, viewport{};
  GetWindowExtEx(c.dc, &window);
  GetViewportExtEx(c.dc, &viewport);
  EXPECT_EQ(window.cx, 2000);
  EXPECT_EQ(viewport.cy, 500);
  // Nothing reached the pixels: the back end draws.
  EXPECT_EQ(c.count(RGB(255, 255, 255)), 1000 * 500);
}

TEST_F(GdiD2dBackEnd, ARefusedDeviceContextKeepsItsMappingAndDrawsThroughGdi) {
  // At -1 no back-end object is created at all; 0 refuses set_up_dc and 2 refuses set_window, both
  // on an object that already exists.
  for (int position : {-1, 0, 2}) {
    SCOPED_TRACE(position);
    fake.clear();
    // Armed before set_up_dc, since that is the call in which creation and both set-up steps
    // happen.
    fake.fail(position);
    scaled_canvas c;
    {
      gdid2d_object gdi;
      ASSERT_EQ(gdi.set_up_dc(c.dc, 1000, 500), 0);
      EXPECT_EQ(gdi.using_d2d(), 0);
      EXPECT_EQ(gdi.have_d2d(), 0);
      EXPECT_EQ(GetMapMode(c.dc), MM_ANISOTROPIC);
      SIZE window{};
      GetWindowExtEx(c.dc, &window);
      EXPECT_EQ(window.cx, 2000);
      gdi.set_pen(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
      gdi.move_to(0, 0);
      gdi.line_to(200, 100);
    }
    // Pixels are read at device coordinates, so the halving mapping has to go first.
    SetMapMode(c.dc, MM_TEXT);
    // The line runs to pixel (100, 50), so (98, 49) lies on it. (150, 75) would be black if the
    // 200 by 100 units had been drawn as pixels.
    EXPECT_EQ(c.at(98, 49), RGB(0, 0, 0));
    EXPECT_EQ(c.at(150, 75), RGB(255, 255, 255));
    EXPECT_TRUE(fake.at(20).empty());
    // A created object that failed is freed, so the next set-up tries again.
    std::string log = fake.log();
    // With -1 there was nothing to free, so "free" must be missing from the log; for 0 and 2 it
    // must be there.
    EXPECT_EQ(log.find("free") != std::string::npos, position != -1) << log;
  }
}

TEST_F(GdiD2dBackEnd, FailingResultsOfTheBackEndAreReturnedOthersAnswerZero) {
  canvas c(100, 100);
  gdid2d_object gdi;
  ASSERT_EQ(gdi.set_up_dc(c.dc, 100, 100), 0);
  // Both failures stand together: one is met by set_rotated_baseline, the other by finish_paint at
  // the end.
  fake.fail(35);
  fake.fail(3);
  EXPECT_LT(gdi.set_rotated_baseline(900), 0);
  EXPECT_EQ(gdi.line_to(5, 5), 0);          // the back end answered -1, unused
  EXPECT_EQ(gdi.path_begin(), 0);
  EXPECT_EQ(gdi.text_set_align(TA_CENTER), 0);
  EXPECT_LT(gdi.finish_paint(), 0);
}

TEST_F(GdiD2dBackEnd, PensBrushesAndTransformsAreTranslated) {
  scaled_canvas c;
  gdid2d_object gdi;
  ASSERT_EQ(gdi.set_up_dc(c.dc, 1000, 500), 0);
  struct pen_case {
    HPEN pen;
    const char* width;
    const char* call;
  };
  // Width 4 becomes 2 pixels. Colours are logged as COLORREF values with blue in the high byte, so
  // pure red reads 0000FF.
  HPEN dashed = CreatePen(PS_DASH, 4, RGB(255, 0, 0));
  // Width 0 is passed on as 0 and not raised to one pixel.
  HPEN hairline = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
  LOGBRUSH green{BS_SOLID, RGB(0, 255, 0), 0};
  // The style is split for the back end: 2 is PS_DOT, 200 and 2000 are the hexadecimal values of
  // the flat end cap and the mitre join.
  HPEN geometric = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER | PS_DOT, 6, &green, 0, nullptr);
  // A handle that can't be read is replaced by a grey pen one logical unit wide, which is 0.5
  // pixel here. The width travels in a call of its own ahead of the pen.
  const pen_case pens[] = {
      {dashed, "8 pen_width 2", "9 cosmetic_pen 0000FF 1"},
      {hairline, "8 pen_width 0", "9 cosmetic_pen FF0000 0"},
      {geometric, "8 pen_width 3", "10 geometric_pen 00FF00 2 200 2000"},
      {reinterpret_cast<HPEN>(0x12345), "8 pen_width 0.5", "9 cosmetic_pen 808080 0"},
  };
  for (const pen_case& p : pens) {
    fake.clear();
    EXPECT_EQ(gdi.set_pen(p.pen), 0);
    std::vector<std::string> expected{p.width, p.call};
    EXPECT_EQ(fake.lines(), expected);
  }
  HBRUSH solid = CreateSolidBrush(RGB(1, 2, 3));
  LOGBRUSH hollow_style{BS_HOLLOW, 0, 0};
  HBRUSH hollow = CreateBrushIndirect(&hollow_style);
  HBITMAP pattern_bits = CreateBitmap(8, 8, 1, 32, nullptr);
  HBRUSH pattern = CreatePatternBrush(pattern_bits);
  // A solid colour goes out as its COLORREF and a hollow brush with FF in the top byte. A pattern
  // brush produces no call yet set_brush still answers 0, and an unreadable handle becomes grey.
  struct brush_case {
    HBRUSH brush;
    std::vector<std::string> calls;
  } brushes[] = {
      {solid, {"13 set_brush 00030201"}},
      {hollow, {"13 set_brush FF000000"}},
      {pattern, {}},
      {reinterpret_cast<HBRUSH>(0x12345), {"13 set_brush 00808080"}},
  };
  for (const brush_case& b : brushes) {
    fake.clear();
    EXPECT_EQ(gdi.set_brush(b.brush), 0);
    EXPECT_EQ(fake.lines(), b.calls);
  }
  // The caller's transform carries the offsets in pixels afterwards.
  fake.clear();
  // The structure is changed in place: the offsets 200 and 100 come back as 100 and 50, while the
  // matrix part reaches the back end unscaled. A caller that passes the same structure again would
  // have its offsets halved twice.
  XFORM transform{1, 0, 0, 1, 200, 100};
  EXPECT_EQ(gdi.set_transform(&transform), 0);
  EXPECT_FLOAT_EQ(transform.eDx, 100);
  EXPECT_FLOAT_EQ(transform.eDy, 50);
  EXPECT_EQ(gdi.set_transform(), 0);
  EXPECT_EQ(gdi.set_advanced_mode(1), 0);
  EXPECT_EQ(gdi.set_advanced_mode(0), 0);
  // Four calls give three lines: just one of the two set_advanced_mode calls reaches the back end,
  // as a reset of the transform.
  std::vector<std::string> expected{"5 set_transform 1 0 0 1 100 50", "5 set_transform null",
                                    "5 set_transform null"};
  EXPECT_EQ(fake.lines(), expected);
  for (HGDIOBJ o : std::initializer_list<HGDIOBJ>{dashed, hairline, geometric, solid, hollow, pattern, pattern_bits})
    DeleteObject(o);
}

TEST_F(GdiD2dBackEnd, FontsGoWithTheirPixelSizeAndTheFaceTheDeviceRealises) {
  scaled_canvas c;
  gdid2d_object gdi;
  ASSERT_EQ(gdi.set_up_dc(c.dc, 1000, 500), 0);
  HFONT unsized = CreateFontA(0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HFONT sized = CreateFontA(-24, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
  // The logical height keeps its sign, while the size is positive and in pixels: -24 gives 12. The
  // font created with height 0 is handed over with height 120, hence size 60.
  struct font_case {
    HFONT font;
    const char* call;
  } fonts[] = {
      // Arial is realised as its metric twin.
      {unsized, "12 set_font height=120 size=60 face=Arial realised=Liberation Sans"},
      {sized, "12 set_font height=-24 size=12 face=Courier New realised=Liberation Mono"},
  };
  for (const font_case& f : fonts) {
    fake.clear();
    EXPECT_EQ(gdi.set_font(f.font), 0);
    EXPECT_EQ(fake.lines(), std::vector<std::string>{f.call});
  }
  // An unreadable font is the dialog font of height 12.
  fake.clear();
  EXPECT_EQ(gdi.set_font(reinterpret_cast<HFONT>(0x12345)), 0);
  // Fatal on purpose, as the next check indexes the first line.
  ASSERT_EQ(fake.lines().size(), 1u);
  // Only the start is compared, because the realised face depends on the fonts the device finds.
  EXPECT_EQ(fake.lines()[0].rfind("12 set_font height=12 size=6 face=MS Shell Dlg realised=", 0), 0u)
      << fake.lines()[0];
  DeleteObject(unsized);
  DeleteObject(sized);
}

TEST_F(GdiD2dBackEnd, PositionsAndRectanglesAreBiasedThenScaled) {
  scaled_canvas c;
  gdid2d_object gdi;
  ASSERT_EQ(gdi.set_up_dc(c.dc, 1000, 500), 0);
  // The origin is in logical units and is subtracted before scaling: left 300 gives (300 - 100) /
  // 2 = 100. Scaling first would give 300 / 2 - 100 = 50.
  gdi.origin_x = 100;
  gdi.origin_y = 50;
  RECT box{300, 150, 500, 250};
  fake.clear();
  gdi.fill_rect(&box, RGB(9, 9, 9));
  // A null rectangle means the whole device, 1000 by 500 pixels, and the origin doesn't shift it.
  gdi.fill_rect(static_cast<RECT*>(nullptr), RGB(9, 9, 9));
  gdi.shape_ellipse(&box);
  gdi.shape_rect(300, 150, 500, 250);
  gdi.set_clip_rect(&box);
  // Null is passed through as null here, unlike in fill_rect, where it becomes the full area.
  gdi.set_clip_rect(nullptr);
  POINT curve[3] = {{100, 50}, {300, 250}, {500, 50}};
  gdi.poly_bezier_to(curve, 3);
  std::vector<std::string> expected{
      "16 fill_rect 100,50,200,100 090909", "16 fill_rect 0,0,1000,500 090909",
      "17 shape_ellipse 100,50,200,100",    "18 shape_rect 100,50,200,100",
      "6 set_clip_rect 100,50,200,100",     "6 set_clip_rect null",
      "21 poly_bezier_to 3 0,0 100,100 200,0"};
  EXPECT_EQ(fake.lines(), expected);
}

TEST_F(GdiD2dBackEnd, TextIsWidenedWholeAndItsOptionsAndAdvancesTranslated) {
  scaled_canvas c;
  gdid2d_object gdi;
  ASSERT_EQ(gdi.set_up_dc(c.dc, 1000, 500), 0);
  // 300 characters, longer than the stack buffer, with bytes above 0x7F.
  std::string long_text(300, 'a');
  // Distinct first and last letters show a text cut short or shifted at either end.
  long_text[0] = 'X';
  long_text[299] = 'Z';
  // One byte must become one wide character, so the length stays 300 and the log shows a single
  // '?'.
  long_text[150] = static_cast<char>(0xE9);
  // A length of -1 means up to the terminating zero; the back end is handed the counted 300. In
  // this short form the options arrive as -1.
  gdi.text_draw(200, 100, long_text.data(), -1);
  std::vector<std::string> drawn = fake.at(36);
  ASSERT_EQ(drawn.size(), 1u);
  std::string shown = long_text;
  shown[150] = '?';  // the fake writes non-ASCII as '?'
  EXPECT_EQ(drawn[0], "36 text_draw 100 50 length=300 rect=null options=-1 advances=null text=" + shown);

  fake.clear();
  RECT clip{0, 0, 400, 200};
  // Two numbers per character, x then y, each scaled on its own axis: 20,0 and 40,10 become 10,0
  // and 20,5. The array must hold twice the text length.
  int spacing[] = {20, 0, 40, 10};
  char two[] = "ab";
  gdi.text_draw(0, 0, two, 2, &clip, -1, spacing);
  gdi.text_draw(0, 0, two, 2, nullptr, -1, nullptr);
  gdi.text_draw(0, 0, two, 2, &clip, 2, nullptr);
  // With the longer form, options of -1 are chosen from the rectangle: 4 (ETO_CLIPPED) when there
  // is one, 0 when it is null. An explicit 2 is passed on unchanged.
  std::vector<std::string> expected{
      "36 text_draw 0 0 length=2 rect=0,0,200,100 options=4 advances=10,0 20,5  text=ab",
      "36 text_draw 0 0 length=2 rect=null options=0 advances=null text=ab",
      "36 text_draw 0 0 length=2 rect=0,0,200,100 options=2 advances=null text=ab"};
  EXPECT_EQ(fake.lines(), expected);
}

// A 4 by 2 BMP file of 24 bits: left half white, right half black.
std::vector<unsigned char> small_bmp() {
  // Rows of a DIB are padded to four bytes; 4 pixels of 3 bytes make 12, so no padding is needed.
  // The size is 54 + 12 * 2 = 78, the number the fake logs.
  const int width = 4, height = 2, stride = 12, size = 54 + stride * height;
  std::vector<unsigned char> bmp(size, 0);
  // BMP fields are little-endian, so the lowest byte is written first whatever the machine's own
  // order.
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  bmp[26] = 1, bmp[28] = 24;
  // Only the left two pixels are set; the right half is black from the zero fill. Both rows are
  // equal, so the bottom-up row order doesn't matter.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 2; ++x)
      for (int k = 0; k < 3; ++k) bmp[54 + y * stride + x * 3 + k] = 0xFF;
  return bmp;
}

// A folder that can't be opened gives an empty set, the same as one with no files.
std::set<std::string> files_in(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// The transparent colour of an RGB PNG: the tRNS chunk's three 16-bit values.
std::string transparent_colour(const unsigned char* png, int size) {
  // Starts after the 8-byte signature and goes from chunk to chunk.
  for (int i = 8; i + 8 <= size;) {
    uint32_t length = (png[i] << 24) | (png[i + 1] << 16) | (png[i + 2] << 8) | png[i + 3];
    if (std::memcmp(png + i + 4, "tRNS", 4) == 0 && length == 6) {
      char text[16];
      // The data starts at i + 8 and each sample is two bytes, high byte first, so the low bytes
      // are at 9, 11 and 13.
      std::snprintf(text, sizeof text, "%02X%02X%02X", png[i + 9], png[i + 11], png[i + 13]);
      return text;
    }
    // Beside its data a chunk has 12 bytes: length, type and checksum, 4 each.
    i += 12 + static_cast<int>(length);
  }
  return "none";
}

TEST_F(GdiD2dBackEnd, MasksAndStencilsReachTheBackEndAsPngBytesWhoseFilesAreGone) {
  scaled_canvas c;
  gdid2d_object gdi;
  ASSERT_EQ(gdi.set_up_dc(c.dc, 1000, 500), 0);
  std::vector<unsigned char> picture = small_bmp(), mask = small_bmp();
  const char* tmpdir = getenv("TMPDIR");
  std::string scratch = tmpdir ? tmpdir : "/tmp";
  // The same flag selects opposite transparent colours on the two roads: white for a mask and
  // black for a stencil when set, the reverse when clear.
  struct mask_case {
    bool masked;
    bool flag;
    const char* key;
  } cases[] = {{true, true, "FFFFFF"}, {true, false, "000000"}, {false, true, "000000"}, {false, false, "FFFFFF"}};
  for (const mask_case& m : cases) {
    SCOPED_TRACE(std::string(m.masked ? "mask " : "stencil ") + (m.flag ? "flag" : "no flag"));
    fake.clear();
    std::set<std::string> before = files_in(scratch);
    // Position 200,100 and size 8 by 4 are logical and reach the back end as 100,50 and 4x2.
    int result = m.masked ? gdi.draw_dibits_masked(picture.data(), 200, 100, 8, 4, mask.data(), m.flag)
                          : gdi.draw_stencil_mask(mask.data(), 200, 100, 8, 4, RGB(0, 0, 255), m.flag);
    ASSERT_EQ(result, 0);
    int size = 0;
    const unsigned char* png = fake.last_png(&size);
    // The signature check below reads 8 bytes, so a shorter result must stop the test here.
    ASSERT_GT(size, 8);
    EXPECT_EQ(std::memcmp(png, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(transparent_colour(png, size), m.key);
    // at() throws on an empty log, where indexing would be undefined.
    std::string line = fake.lines().at(0);
    std::string expected_start = m.masked ? "39 draw_dibits_masked BM size=78 100,50 4x2 png=" : "40 draw_stencil_mask png=";
    EXPECT_EQ(line.rfind(expected_start, 0), 0u) << line;
    if (!m.masked) {
      EXPECT_NE(line.find(" 100,50 4x2 FF0000"), std::string::npos) << line;
    }
    // The temporary PNG files are deleted. The folder is shared with tests
    // running beside this one: only names the temporary-name maker gives
    // (its prefix, hex digits, ".png") are this drawing's.
    const std::string prefix = support::app()->tmp_base;
    // The length test leaves room for at least one digit between prefix and ending, and keeps the
    // substring offsets below from wrapping.
    auto made_here = [&](const std::string& name) {
      if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
          name.compare(name.size() - 4, 4, ".png") != 0)
        return false;
      for (size_t i = prefix.size(); i < name.size() - 4; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
      return true;
    };
    std::set<std::string> after = files_in(scratch);
    for (const std::string& name : after)
      if (!before.count(name)) {
        EXPECT_FALSE(made_here(name)) << name;
      }
  }
  fake.clear();
  // The destination is scaled to pixels, but the source part, 0,0 4x2, is in picture pixels and
  // stays as given.
  gdi.draw_dibits(picture.data(), 200, 100, 8, 4, 0, 0, 4, 2);
  EXPECT_EQ(fake.lines(), std::vector<std::string>{"38 draw_dibits BM size=78 100,50 4x2 from 0,0 4x2"});
  // A mask that is no picture draws nothing and says so.
  std::vector<unsigned char> broken(60, 0);
  // The "BM" mark and the declared size are right, but the info header is all zeros, so it is the
  // decoding that must refuse it.
  broken[0] = 'B', broken[1] = 'M', broken[2] = 60;
  fake.clear();
  // The mask is converted before anything is sent, so a failure leaves the log empty.
  EXPECT_LT(gdi.draw_dibits_masked(picture.data(), 0, 0, 4, 2, broken.data(), true), 0);
  EXPECT_TRUE(fake.lines().empty());
}

TEST_F(GdiD2dBackEnd, FontResourcesAreToldToTheBackEnd) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  mem_acd_s block{};
  // The block borrows the vector's memory, so bytes must outlive it and not be resized.
  block.pointer = bytes.data();
  block.used = static_cast<int32_t>(bytes.size());
  HWND owner = reinterpret_cast<HWND>(0x10001);
  ASSERT_EQ(gdid2d_object::font_add_resource(&block, owner), 1);
  // The same data for the same owner is not merged: it takes a second entry, and the result is
  // that entry's number, counted from 1.
  ASSERT_EQ(gdid2d_object::font_add_resource(&block, owner), 2);
  gdid2d_object::font_realize_resources();
  gdid2d_object::font_remove_resources(owner);
  std::string size = std::to_string(bytes.size());
  // The fake writes the first bytes of the data it was handed.
  std::string start(bytes.data(), strnlen(bytes.data(), 4));
  // Adding and realising are told once per entry, freeing once per owner: two entries, one
  // free_local_font.
  std::vector<std::string> expected{"add_local_font " + size + " owner " + start,
                                    "add_local_font " + size + " owner " + start,
                                    "realize_local_font 0x10001", "realize_local_font 0x10001",
                                    "free_local_font 0x10001"};
  EXPECT_EQ(fake.lines(), expected);
}

TEST_F(GdiD2dBackEnd, UnloadingLeavesObjectsDrawingThroughGdiWithoutFreeingTheirBackEnd) {
  canvas c(100, 100);
  gdid2d_object gdi;
  {
    // The back end the object makes here is never freed, by design: the
    // unload below takes its code away. The leak checker is told so.
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler kept_by_design;
#endif
    ASSERT_EQ(gdi.set_up_dc(c.dc, 100, 100), 0);
  }
  ASSERT_EQ(gdi.using_d2d(), 1);
  // The object is still alive here. From now on neither its drawing nor its destructor may call
  // the back end.
  EXPECT_EQ(gdid2d_object::clean_up_d2d(), 0);
  EXPECT_NE(std::string(fake.log()).find("cleanup"), std::string::npos);
  EXPECT_FALSE(gdid2d_object::d2d_loaded());
  // The object set up earlier notices the unload by itself; no new set_up_dc is needed before
  // fill_rect falls back to GDI.
  EXPECT_EQ(gdi.have_d2d(), 0);
  RECT box{0, 0, 10, 10};
  gdi.fill_rect(&box, RGB(255, 0, 0));
  EXPECT_EQ(c.at(5, 5), RGB(255, 0, 0));
}

TEST_F(GdiD2dBackEnd, TheLibrarysProcessDetachShutsTheBackEndDown) {
  ASSERT_EQ(graphics::set_app_data(support::default_app_record()), 0);
  ASSERT_TRUE(gdid2d_object::d2d_loaded());
  ASSERT_TRUE(graphics::preview_class_registered());
  fake.clear();
  graphics::process_detach();
  EXPECT_FALSE(gdid2d_object::d2d_loaded());
  // Exactly one line: the detach shuts the back end down once and sends nothing else.
  EXPECT_EQ(fake.lines(), std::vector<std::string>{"cleanup"});
  EXPECT_FALSE(graphics::preview_class_registered());
  // A second detach, as at the program's end after this one, does nothing.
  fake.clear();
  graphics::process_detach();
  EXPECT_TRUE(fake.lines().empty());
}

TEST_F(GdiD2dBackEnd, ABackEndThatCannotStartIsUnloaded) {
  // SetUp has already started the back end, so it is shut down first to make set_up_d2d start it
  // afresh. The clear then drops the "cleanup" line this leaves.
  gdid2d_object::clean_up_d2d();
  fake.clear();
  fake.fail_initialize();
  // A failed start is not reported as an error; callers see it through d2d_loaded and draw with
  // GDI.
  EXPECT_EQ(gdid2d_object::set_up_d2d(), 0);
  EXPECT_FALSE(gdid2d_object::d2d_loaded());
  // cleanup is called even though initialize failed, before the library is let go.
  std::vector<std::string> expected{"initialize", "cleanup"};
  EXPECT_EQ(fake.lines(), expected);
}

}  // namespace
