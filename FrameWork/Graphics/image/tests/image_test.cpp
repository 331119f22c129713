#include "FrameWork/Graphics/image/image.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "FrameWork/Graphics/image/tests/image_test_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"

namespace {

using namespace image_test;
using jpeg_test::put32;
using jpeg_test::u32;
using win::RGB;

TEST(ImageState, CreateMakesABlankPictureThatIsNotLoaded) {
  image picture;
  ASSERT_EQ(picture.create(400, 100, RGB(10, 20, 30)), 0);
  EXPECT_EQ(picture.width, 400);
  EXPECT_EQ(picture.height, 100);
  EXPECT_EQ(picture.colors, -32);
  EXPECT_EQ(picture.type, int16_t(FT_BITMAP));
  EXPECT_EQ(picture.data_size, 400u * 100 * 4 + 40);
  EXPECT_FLOAT_EQ(picture.x_dpi, 96.0f);
  EXPECT_EQ(picture.loaded(), ERROR_SOFT);
  const bytes rgb = rgb_of(picture);
  ASSERT_EQ(rgb.size(), 400u * 100 * 3);
  EXPECT_EQ(rgb[0], 10);
  EXPECT_EQ(rgb[1], 20);
  EXPECT_EQ(rgb[2], 30);
  picture.release();
  EXPECT_EQ(picture.width, 0);
  EXPECT_EQ(picture.bitmap, nullptr);
}

TEST(ImageState, SizesAboveThePixelLimitAreRefusedBeforeAnyMemoryIsTaken) {
  image picture;
  EXPECT_EQ(picture.create(0, 10, 0), ERROR_RANGE);
  EXPECT_EQ(picture.create(1 << 14, (1 << 13) + 1, 0), IMAGE_TOO_LARGE);
  // A 54-byte BMP claiming 60000 x 60000 pixels.
  bytes bmp = jpeg_test::make_bmp(1, 1, solid(0, 0, 0));
  put32(&bmp[18], 60000);
  put32(&bmp[22], 60000);
  EXPECT_EQ(picture.load_bmp(bmp.data(), int(bmp.size())), IMAGE_TOO_LARGE);
  EXPECT_EQ(picture.bitmap, nullptr);
}

// A packed 8-bit DIB whose colours-used count is 0 takes all 256 entries.
TEST(ImageLoad, EightBitDibWithoutAColourCountHas256Entries) {
  const int width = 4, height = 2;
  bytes dib(40 + 256 * 4 + 4 * height, 0);
  put32(&dib[0], 40);
  put32(&dib[4], width);
  put32(&dib[8], height);
  dib[12] = 1;
  dib[14] = 8;
  for (int i = 0; i < 256; ++i) dib[40 + 4 * i] = uint8_t(i), dib[40 + 4 * i + 2] = uint8_t(255 - i);
  const size_t pixels = 40 + 256 * 4;
  const uint8_t indexes[] = {0, 100, 200, 255, 7, 7, 7, 7};  // bottom row first
  std::memcpy(&dib[pixels], indexes, sizeof indexes);
  image picture;
  ASSERT_EQ(picture.load_dib(dib.data(), int(dib.size())), 0);
  EXPECT_EQ(picture.type, int16_t(FT_DIB));
  EXPECT_EQ(picture.loaded(), 0);
  const bytes rgb = rgb_of(picture);
  // Top row is the DIB's last row: index 7 (red 248, blue 7).
  EXPECT_EQ(rgb[0], 248);
  EXPECT_EQ(rgb[2], 7);
  // Bottom row, pixel 2: index 200.
  const uint8_t* p = &rgb[(1 * width + 2) * 3];
  EXPECT_EQ(p[0], 55);
  EXPECT_EQ(p[2], 200);
}

TEST(ImageLoad, ModesAndInformationOnly) {
  const std::string path = bmp_file("modes.bmp", 300, 240, solid(0, 128, 255));
  struct row {
    int flags;
    int width, height;
    uint32_t mode;
  } rows[] = {
      {0, 300, 240, 1},    // 0 behaves as 1
      {1, 300, 240, 1},
      {2, 250, 200, 2},    // the shorter side becomes 200
      {4, 62, 50, 4},      // ... or 50
      {3, 300, 240, 3},    // other modes: full size, re-rendered
  };
  for (const row& r : rows) {
    image picture;
    ASSERT_EQ(picture.load(path.c_str(), r.flags), 0) << r.flags;
    EXPECT_EQ(picture.width, r.width) << r.flags;
    EXPECT_EQ(picture.height, r.height) << r.flags;
    EXPECT_EQ(picture.flags & IMAGE_MODE_MASK, r.mode) << r.flags;
    EXPECT_EQ(picture.loaded(), 0);
    const bytes rgb = rgb_of(picture);
    EXPECT_EQ(rgb[1], 128) << r.flags;
  }
  image info;
  ASSERT_EQ(info.load(path.c_str(), static_cast<int>(0xF0000000u)), 0);
  EXPECT_EQ(info.type, int16_t(FT_BITMAP));
  EXPECT_EQ(info.width, 300);
  EXPECT_EQ(info.height, 240);
  EXPECT_EQ(info.colors, -24);
  EXPECT_EQ(info.bitmap, nullptr);
  EXPECT_EQ(info.loaded(), ERROR_SOFT);
  std::remove(path.c_str());
}

TEST(ImageLoad, MissingDamagedAndTruncatedFilesGiveCodes) {
  image picture;
  EXPECT_LT(picture.load(scratch("no-such.bmp").c_str(), 0), 0);
  const bytes bmp = jpeg_test::make_bmp(37, 23, solid(1, 2, 3));
  for (size_t cut = 0; cut < bmp.size(); cut += 97) {
    const std::string path = scratch("cut.bmp");
    jpeg_test::write_file(path, bytes(bmp.begin(), bmp.begin() + long(cut)));
    image damaged;
    const int result = damaged.load(path.c_str(), 0);
    if (cut < 54) {
      EXPECT_LT(result, 0) << cut;
    }
    if (result < 0) {
      EXPECT_EQ(damaged.bitmap, nullptr);
    }
    std::remove(path.c_str());
  }
}

TEST(ImageLoad, JpegFilesAreDescribedAndDecoded) {
  const std::string path = scratch("photo.jpg");
  const bytes bmp = jpeg_test::make_bmp(40, 30, solid(200, 50, 10));
  jpeg_test::block block(bmp);
  ASSERT_EQ(bmp_to_jpeg(&block.acd, path.c_str(), 95, 96), 0);
  image picture;
  ASSERT_EQ(picture.load(path.c_str(), 0), 0);
  EXPECT_EQ(picture.type, int16_t(FT_JPEG));
  EXPECT_EQ(picture.width, 40);
  EXPECT_EQ(picture.height, 30);
  EXPECT_EQ(picture.colors, -24);
  const bytes rgb = rgb_of(picture);
  EXPECT_NEAR(rgb[0], 200, 3);
  EXPECT_NEAR(rgb[1], 50, 3);
  // A frame header claiming 30000 x 30000 pixels is refused by the limit.
  bytes jpeg = jpeg_test::read_file(path);
  for (size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = 0x75, jpeg[i + 6] = 0x30, jpeg[i + 7] = 0x75, jpeg[i + 8] = 0x30;
      break;
    }
  jpeg_test::write_file(path, jpeg);
  image huge;
  EXPECT_EQ(huge.load(path.c_str(), 0), IMAGE_TOO_LARGE);
  EXPECT_EQ(huge.bitmap, nullptr);
  std::remove(path.c_str());
}

// drawto places the picture by its flags; the surface is blue, the picture red.
TEST(ImageDraw, NaturalSizeCentringAndAspect) {
  struct row {
    int picture_width, picture_height, draw_flags;
    win::RECT expected;
  } rows[] = {
      {10, 10, 0, {0, 0, 10, 10}},
      {10, 10, 0x08, {45, 45, 55, 55}},
      {10, 10, 0x02, {0, 0, 100, 100}},
      {200, 100, 0x04, {0, 0, 100, 50}},
      {200, 100, 0x0C, {0, 25, 100, 75}},
      {200, 100, 0, {0, 0, 100, 100}},
  };
  for (const row& r : rows) {
    image picture;
    ASSERT_EQ(picture.create(r.picture_width, r.picture_height, RGB(255, 0, 0)), 0);
    surface target(100, 100, RGB(0, 0, 255));
    EXPECT_EQ(picture.drawto(target.dc, win::RECT{0, 0, 100, 100}, win::RECT{}, r.draw_flags), 0);
    const win::RECT box = target.box_of(RGB(255, 0, 0));
    EXPECT_EQ(box.left, r.expected.left) << r.draw_flags;
    EXPECT_EQ(box.top, r.expected.top) << r.draw_flags;
    EXPECT_EQ(box.right, r.expected.right) << r.draw_flags;
    EXPECT_EQ(box.bottom, r.expected.bottom) << r.draw_flags;
    EXPECT_EQ(win::GetStretchBltMode(target.dc), win::HALFTONE);
  }
}

TEST(ImageDraw, ClippingKeepsTheDrawingInsideAndIsUndone) {
  image picture;
  ASSERT_EQ(picture.create(100, 100, RGB(255, 0, 0)), 0);
  surface target(100, 100, RGB(0, 0, 255));
  picture.drawto(target.dc, win::RECT{0, 0, 100, 100}, win::RECT{10, 20, 30, 40}, 0x10);
  const win::RECT box = target.box_of(RGB(255, 0, 0));
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 40);
  win::RECT clip{};
  win::GetClipBox(target.dc, &clip);
  EXPECT_EQ(clip.right, 100);
}

TEST(ImageResize, SizesFollowTheFlags) {
  struct row {
    int width, height, new_width, new_height, flags;
    int expected_width, expected_height;
  } rows[] = {
      {600, 400, 300, 300, 0x10000000, 300, 200},
      {400, 600, 300, 300, 0x10000000, 200, 300},
      {400, 100, 200, 200, 0x10000000, 200, 50},
      {100, 60, 50, 50, 1, 50, 30},          // percent, both sides
      {10, 5, 3, 3, 0x10000000, 3, 2},       // 1.5 rounds up
      {7, 3, 4, 4, 0x10000000, 4, 2},        // 1.71 rounds to 2
      {30, 1, 2, 2, 0x10000000, 2, 1},       // at least 1
      {40, 20, 7, 9, 0, 7, 9},
  };
  for (const row& r : rows) {
    image picture;
    ASSERT_EQ(picture.create(r.width, r.height, RGB(0, 200, 0)), 0);
    ASSERT_EQ(picture.resize(r.new_width, r.new_height, r.flags), 0);
    EXPECT_EQ(picture.width, r.expected_width) << r.width << "x" << r.height;
    EXPECT_EQ(picture.height, r.expected_height) << r.width << "x" << r.height;
    EXPECT_EQ(picture.type, int16_t(FT_BITMAP));
    EXPECT_EQ(picture.colors, 0);
    EXPECT_EQ(rgb_of(picture)[1], 200);
  }
  image picture;
  ASSERT_EQ(picture.create(600, 400, 0), 0);
  ASSERT_EQ(picture.resize(300, 0x10000000), 0);
  EXPECT_EQ(picture.width, 300);
  EXPECT_EQ(picture.height, 200);
}

// A halftone reduction averages what each new pixel covers; the other
// stretch modes pick pixels.
TEST(ImageResize, HalftoneReductionsAverageTheCoveredPixels) {
  bytes stripes;  // 6 x 2: black and white columns
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) stripes.insert(stripes.end(), 3, uint8_t(x % 2 ? 255 : 0));
  struct row {
    int width, height, flags;
    bytes expected;
  } rows[] = {
      {3, 1, 0x00, {128, 128, 128, 128, 128, 128, 128, 128, 128}},
      {2, 1, 0x00, {85, 85, 85, 170, 170, 170}},  // thirds: black, white, black / white, black, white
      {3, 1, 0x10, {}},
  };
  for (const row& r : rows) {
    image picture;
    ASSERT_EQ(picture.load_raw(6, 2, 8, IMAGE_RAW_RGB, reinterpret_cast<const char*>(stripes.data()), nullptr,
                               nullptr, 0),
              0);
    ASSERT_EQ(picture.resize(r.width, r.height, r.flags), 0);
    EXPECT_EQ(picture.width, r.width);
    const bytes rgb = rgb_of(picture);
    if (!r.expected.empty()) {
      ASSERT_EQ(rgb.size(), r.expected.size());
      for (size_t i = 0; i < rgb.size(); ++i) EXPECT_NEAR(rgb[i], r.expected[i], 1) << r.width << " at " << i;
    } else {
      for (uint8_t v : rgb) EXPECT_TRUE(v == 0 || v == 255) << int(v);
    }
  }
}

TEST(ImageExport, RawRowOrdersAndChannelOrders) {
  // 2 x 2: red, green on the top row; blue, white below.
  const std::string path = bmp_file("raw.bmp", 2, 2, [](int x, int y, uint8_t* rgb) {
    static const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    std::memcpy(rgb, colours[y * 2 + x], 3);
  });
  image picture;
  ASSERT_EQ(picture.load(path.c_str(), 0), 0);
  struct row {
    int flags;
    bytes expected;
  } rows[] = {
      {0, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}},
      {0x01, {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}},
      {0x10, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255}},
      {0x02, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}},
  };
  for (const row& r : rows) {
    mem_acd_s raw{};
    ASSERT_EQ(picture.export_raw(&raw, r.flags), 0);
    EXPECT_EQ(bytes(static_cast<uint8_t*>(raw.pointer), static_cast<uint8_t*>(raw.pointer) + raw.used), r.expected)
        << r.flags;
    mem::release(&raw);
  }
  std::remove(path.c_str());
}

TEST(ImageExport, BmpFilesAndDibsReloadEqual) {
  const std::string source = bmp_file("export-src.bmp", 37, 23, [](int x, int y, uint8_t* rgb) {
    rgb[0] = uint8_t(x * 7), rgb[1] = uint8_t(y * 11), rgb[2] = uint8_t(x ^ y);
  });
  image picture;
  ASSERT_EQ(picture.load(source.c_str(), 0), 0);
  const std::string written = scratch("export.bmp");
  std::remove(written.c_str());
  ASSERT_EQ(picture.export_bmp(written.c_str()), 0);
  const bytes file = jpeg_test::read_file(written);
  ASSERT_EQ(file.size(), 37u * 23 * 4 + 58);
  EXPECT_EQ(u32(&file[2]), file.size());
  EXPECT_EQ(file[28], 32);
  image again;
  ASSERT_EQ(again.load(written.c_str(), 0), 0);
  EXPECT_EQ(again.colors, -32);
  EXPECT_EQ(rgb_of(again), rgb_of(picture));

  mem_acd_s dib{};
  ASSERT_EQ(picture.export_dib(&dib), 23);
  image from_dib;
  ASSERT_EQ(from_dib.load_dib(&dib), 0);
  EXPECT_EQ(rgb_of(from_dib), rgb_of(picture));
  mem::release(&dib);
  std::remove(source.c_str());
  std::remove(written.c_str());
}

// A plain BMP file is read a slice of rows at a time; whatever the layout,
// or however the file is cut or padded, it loads as the same bytes do
// through the block road of load_bmp.
TEST(ImageLoad, BmpFilesLoadAsTheirBytesDo) {
  struct file_case {
    const char* name;
    int width, height, bits;  // a negative height: rows top-down
    int entries;              // colour table entries written (and named)
    int64_t offset_shift;     // added to the first row's offset
    int64_t declared_shift;   // added to the declared file size
    int64_t tail;             // bytes past the rows; negative: cut there
  };
  const file_case cases[] = {
      {"24-bit", 5, 3, 24, 0, 0, 0, 0},
      {"24-bit top-down", 7, -4, 24, 0, 0, 0, 0},
      {"24-bit of many slices", 1500, 700, 24, 0, 0, 0, 0},
      {"32-bit", 6, 5, 32, 0, 0, 0, 0},
      {"8-bit, three colours", 9, 4, 8, 3, 0, 0, 0},
      {"8-bit, rows start in the table", 9, 4, 8, 16, -32, 0, 0},
      {"4-bit", 11, 3, 4, 16, 0, 0, 0},
      {"1-bit", 17, 2, 1, 2, 0, 0, 0},
      {"a declared size that ends before junk", 8, 8, 24, 0, 0, 0, 100},
      {"a declared size that ends inside the rows", 8, 8, 24, 0, 0, -40, 0},
      {"cut inside the rows", 8, 8, 24, 0, 0, 0, -30},
      {"rows past the end", 8, 8, 24, 0, 4000, 0, 0},
  };
  uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return uint8_t(seed >> 24);
  };
  for (const file_case& c : cases) {
    SCOPED_TRACE(c.name);
    const int rows = c.height < 0 ? -c.height : c.height;
    const int64_t stride = ((int64_t(c.width) * c.bits + 31) / 32) * 4;
    const int64_t first_row = 54 + 4 * int64_t(c.entries);
    bytes file(size_t(first_row + stride * rows + std::max<int64_t>(0, c.tail)));
    for (uint8_t& b : file) b = next();
    file[0] = 'B', file[1] = 'M';
    put32(&file[2], uint32_t(first_row + stride * rows + c.declared_shift));
    put32(&file[6], 0);
    put32(&file[10], uint32_t(first_row + c.offset_shift));
    put32(&file[14], 40);
    put32(&file[18], uint32_t(c.width));
    put32(&file[22], uint32_t(c.height));
    file[26] = 1, file[27] = 0;
    file[28] = uint8_t(c.bits), file[29] = 0;
    for (int i = 30; i < 54; ++i) file[i] = 0;
    put32(&file[46], uint32_t(c.entries));
    if (c.tail < 0) file.resize(size_t(int64_t(file.size()) + c.tail));
    const std::string path = scratch("plain-load.bmp");
    jpeg_test::write_file(path, file);
    image from_file, from_bytes;
    const int file_result = from_file.load(path.c_str(), 0);
    const int bytes_result = from_bytes.load_bmp(file.data(), static_cast<int>(file.size()));
    ASSERT_EQ(file_result < 0, bytes_result < 0) << file_result << " " << bytes_result;
    if (bytes_result < 0) {
      EXPECT_EQ(file_result, bytes_result);
    } else {
      EXPECT_EQ(from_file.width, from_bytes.width);
      EXPECT_EQ(from_file.height, from_bytes.height);
      EXPECT_TRUE(rgb_of(from_file) == rgb_of(from_bytes));
    }
    std::remove(path.c_str());
  }
}

// A BMP file is written in slices of rows: it holds the bytes of the block
// export whatever the number of slices, with every pixel of the 24-bit
// source (read four bytes at a time) in place, and a failed save leaves the
// old file or none.
TEST(ImageExport, BmpFilesHoldTheBlockExportsBytes) {
  struct size_case {
    int width, height;
  };
  const size_case cases[] = {{1, 1}, {1, 3}, {2, 5}, {3, 2}, {37, 23}, {3001, 200}, {65535, 9}};
  const auto pattern = [](int x, int y, uint8_t* rgb) {
    rgb[0] = uint8_t(x * 7 + y), rgb[1] = uint8_t(y * 11 + (x >> 8)), rgb[2] = uint8_t(x ^ y);
  };
  const std::string written = scratch("slices.bmp");
  for (const size_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const std::string source = bmp_file("slices-src.bmp", c.width, c.height, pattern);
    image picture;
    ASSERT_EQ(picture.load(source.c_str(), 0), 0);
    const bytes rgb = rgb_of(picture);
    ASSERT_EQ(rgb.size(), size_t(c.width) * c.height * 3);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        uint8_t expected[3];
        pattern(x, y, expected);
        const uint8_t* got = &rgb[(size_t(y) * c.width + x) * 3];
        ASSERT_TRUE(got[0] == expected[0] && got[1] == expected[1] && got[2] == expected[2]) << x << "," << y;
      }
    jpeg_test::write_file(written, bytes(10, 'x'));
    ASSERT_EQ(picture.export_bmp(written.c_str()), 0);
    mem_acd_s block{};
    ASSERT_EQ(picture.export_bmp(&block), c.height);
    const bytes expected(static_cast<uint8_t*>(block.pointer), static_cast<uint8_t*>(block.pointer) + block.used);
    mem::release(&block);
    EXPECT_TRUE(jpeg_test::read_file(written) == expected);
    std::remove(source.c_str());
  }
  image picture;
  ASSERT_EQ(picture.create(4, 4, 0), 0);
  const std::string nowhere = scratch("no-such-folder/slices.bmp");
  EXPECT_EQ(picture.export_bmp(nowhere.c_str()) & static_cast<int>(0xFFFF0000u), ERROR_WINDOWS_API);
  EXPECT_FALSE(jpeg_test::file_exists(nowhere));
  std::remove(written.c_str());
}

// The JPEG road reads and writes the bitmap's own pixels: a loaded BMP
// exports the file the codec writes from that BMP, and a turned JPEG loads
// and exports as BMP the pixels the codec's bitmap form gives.
TEST(ImageExport, JpegRoadKeepsTheCodecsPixels) {
  const int w = 37, h = 23;
  const bytes bmp = jpeg_test::make_bmp(w, h, [](int x, int y, uint8_t* rgb) {
    rgb[0] = uint8_t(x * 7), rgb[1] = uint8_t(y * 11), rgb[2] = uint8_t(x ^ y);
  });
  const std::string source = scratch("road.bmp");
  jpeg_test::write_file(source, bmp);
  image picture;
  ASSERT_EQ(picture.load(source.c_str(), 0), 0);
  // The quality asked for, not one an options page remembered.
  image_jpeg_settings_s* remembered = image_jpeg_settings();
  const bool each_time = remembered->each_time;
  remembered->each_time = false;
  const std::string ours = scratch("road-ours.jpg"), codec = scratch("road-codec.jpg");
  ASSERT_EQ(picture.export_jpeg(ours.c_str(), 90, 150), 0);
  jpeg_test::block block(bmp);
  ASSERT_EQ(bmp_to_jpeg(&block.acd, codec.c_str(), 90, 150), 0);
  remembered->each_time = each_time;
  EXPECT_EQ(jpeg_test::read_file(ours), jpeg_test::read_file(codec));

  const bytes turned = jpeg_test::with_app1(jpeg_test::read_file(codec), jpeg_test::exif_data({{274, 3, 1, 6}}, false));
  const std::string rotated = scratch("road-rotated.jpg");
  jpeg_test::write_file(rotated, turned);
  jpeg_test::block decoded;
  ASSERT_EQ(jpeg_to_bmp(rotated.c_str(), &decoded.acd, 0), 0);
  image photo;
  ASSERT_EQ(photo.load(rotated.c_str(), 0), 0);
  ASSERT_EQ(photo.width, h);
  ASSERT_EQ(photo.height, w);
  const std::string written = scratch("road.bmp");
  ASSERT_EQ(photo.export_bmp(written.c_str()), 0);
  const bytes file = jpeg_test::read_file(written);
  ASSERT_EQ(file.size(), size_t(w) * h * 4 + 58);
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < h; ++x) {
      const uint8_t* expected = jpeg_test::bmp_pixel(decoded.data(), x, y);
      const uint8_t* got = &file[u32(&file[10]) + (size_t(w - 1 - y) * h + x) * 4];
      ASSERT_TRUE(got[0] == expected[0] && got[1] == expected[1] && got[2] == expected[2] && got[3] == 0xFF)
          << x << "," << y;
    }
  for (const std::string& path : {source, ours, codec, rotated, written}) std::remove(path.c_str());
}

TEST(ImageLoad, FromADeviceContextAndWritingItsBitmap) {
  surface target(20, 10, RGB(1, 2, 3));
  const std::string path = scratch("dc.bmp");
  std::remove(path.c_str());
  image picture;
  ASSERT_EQ(picture.load(target.dc, path.c_str()), 0);
  EXPECT_EQ(picture.width, 20);
  EXPECT_EQ(picture.loaded(), 0);
  EXPECT_EQ(rgb_of(picture)[2], 3);
  image reread;
  ASSERT_EQ(reread.load(path.c_str(), 0), 0);
  EXPECT_EQ(rgb_of(reread), rgb_of(picture));
  std::remove(path.c_str());
}

}  // namespace

namespace {

// A small enhanced metafile: a frame of 50 × 25 mm on a reference device
// of 1024 × 768 pixels and 320 × 240 mm, a red left half drawn in its
// pixels, and, when asked, a record no player knows.
image_test::bytes small_emf(bool unknown_record) {
  image_test::bytes emf(88, 0);
  auto put = [&](std::initializer_list<uint32_t> values) {
    for (uint32_t v : values) {
      emf.resize(emf.size() + 4);
      jpeg_test::put32(&emf[emf.size() - 4], v);
    }
  };
  jpeg_test::put32(&emf[0], 1);
  jpeg_test::put32(&emf[4], 88);
  jpeg_test::put32(&emf[32], 5000);
  jpeg_test::put32(&emf[36], 2500);
  std::memcpy(&emf[40], " EMF", 4);
  jpeg_test::put32(&emf[44], 0x10000);
  jpeg_test::put32(&emf[56], 2);
  jpeg_test::put32(&emf[72], 1024);
  jpeg_test::put32(&emf[76], 768);
  jpeg_test::put32(&emf[80], 320);
  jpeg_test::put32(&emf[84], 240);
  put({39, 24, 1, 0, 0x0000FF, 0});         // a red brush
  put({37, 12, 1, 37, 12, 0x80000008u});    // selected, with the null pen
  put({43, 24, 0, 0, 80, 80});              // the left half: 80 of 160 device pixels
  if (unknown_record) put({250, 12, 0});
  put({14, 20, 0, 16, 20});
  jpeg_test::put32(&emf[48], uint32_t(emf.size()));
  return emf;
}

// Metafiles are typed by their content (a gzip file by its extension, in
// any case) and played into a picture whose size the resolution selector
// sets; information only reads nothing, selectors above 4 are refused.
TEST(ImageLoad, MetafilesPlayAtTheChosenResolution) {
  // A placeable metafile of one inch square (1000 units at 1000 an inch).
  image_test::bytes wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0xE8, 3, 0xE8, 3, 0xE8, 3, 0, 0, 0, 0, 0, 0,
                           1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
  const std::string gz = image_test::scratch("metafile.EMZ");
  const std::string emf_path = image_test::scratch("metafile.emf");
  jpeg_test::write_file(emf_path, small_emf(false));
  std::remove(gz.c_str());
  ASSERT_EQ(jpeg_test::run("gzip -c " + emf_path + " > " + gz), 0);
  const std::string wmf_path = image_test::scratch("metafile.wmf");
  jpeg_test::write_file(wmf_path, wmf);
  struct row {
    std::string path;
    uint32_t type;
    int flags;
    int width, height;
  } rows[] = {
      // 50 mm × 0.000393700787 × 96, truncated; the frame's own resolution
      // takes the device's whole pixels per millimetre (3).
      {emf_path, FT_ENHMETA, 0, 188, 94},       {emf_path, FT_ENHMETA, 0x10000, 188, 94},
      {emf_path, FT_ENHMETA, 0x20000, 377, 188}, {emf_path, FT_ENHMETA, 0x30000, 755, 377},
      {emf_path, FT_ENHMETA, 0x40000, 150, 75},  {gz, FT_EMZ, 0x10000, 188, 94},
      // One inch is 2540 hundredths of a millimetre: just under 96 pixels.
      {wmf_path, FT_META, 0x10000, 95, 95},
  };
  for (const row& r : rows) {
    image info;
    EXPECT_EQ(info.load(r.path.c_str(), int(0xF0000000u)), 0) << r.path;
    EXPECT_EQ(info.type, int16_t(r.type)) << r.path;
    EXPECT_EQ(info.bitmap, nullptr);
    image full;
    ASSERT_EQ(full.load(r.path.c_str(), r.flags), 0) << r.path << " " << r.flags;
    EXPECT_EQ(full.loaded(), 0);
    EXPECT_EQ(full.type, int16_t(r.type));
    EXPECT_EQ(full.width, r.width) << r.path << " " << r.flags;
    EXPECT_EQ(full.height, r.height) << r.path << " " << r.flags;
    // No playback failure; the selector stays out of the transparent and
    // background bits.
    EXPECT_EQ(full.flags & (IMAGE_PLAYBACK_FAILED | IMAGE_TRANSPARENT | IMAGE_BACKGROUND), 0u);
    if (r.type != FT_META) {
      // Red on the left half, white on the right.
      const bytes rgb = rgb_of(full);
      const size_t row_bytes = size_t(r.width) * 3, middle = size_t(r.height / 2) * row_bytes;
      EXPECT_EQ(rgb[middle + 3 * size_t(r.width / 4)], 255);
      EXPECT_EQ(rgb[middle + 3 * size_t(r.width / 4) + 1], 0);
      EXPECT_EQ(rgb[middle + 3 * size_t(3 * r.width / 4) + 1], 255);
    }
    EXPECT_EQ(full.load(r.path.c_str(), 0x50000), ERROR_RANGE) << r.path;
    EXPECT_EQ(full.bitmap, nullptr);
  }
  // A record the player does not know: the picture is made, the failure
  // flagged.
  jpeg_test::write_file(emf_path, small_emf(true));
  image flagged;
  ASSERT_EQ(flagged.load(emf_path.c_str(), 0x10000), 0);
  EXPECT_NE(flagged.flags & IMAGE_PLAYBACK_FAILED, 0u);
  EXPECT_EQ(flagged.loaded(), 0);
  // Damaged files: the file error with the layer's invalid-data code.
  image_test::bytes damaged = small_emf(false);
  jpeg_test::put32(&damaged[92], 6);  // a record of six bytes
  jpeg_test::write_file(emf_path, damaged);
  image refused;
  EXPECT_EQ(refused.load(emf_path.c_str(), 0), int(ERROR_FILE | 13));
  EXPECT_EQ(refused.bitmap, nullptr);
  std::remove(gz.c_str());
  jpeg_test::write_file(gz, {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 0xFF, 0xFF});
  EXPECT_LT(refused.load(gz.c_str(), 0), 0);
  EXPECT_EQ(refused.bitmap, nullptr);
  for (const std::string& path : {gz, emf_path, wmf_path}) std::remove(path.c_str());
}

}  // namespace
