/*
 * Checks the codec's public functions on small generated pictures, mostly against independent
 * results: the djpeg, cjpeg and exiftool programs where they are installed, or libjpeg called
 * directly. The usual path is a bitmap built in memory, encoded to a scratch file, perhaps given
 * an APP1 marker or altered bytes, then decoded into a block and compared pixel by pixel. Tests
 * that cannot do without a tool skip themselves, while others leave out just the part that needs
 * it. Scratch files are rewritten from one table row to the next, so the order of steps inside a
 * loop matters.
 */
#include "FrameWork/JPEG/codec/jpeg_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <jpeglib.h>
#include <string>
#include <vector>

#include "FrameWork/JPEG/codec/tests/jpeg_test_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using namespace jpeg_test;

// The pixel rows of two 24-bit BMP images agree exactly.
void expect_same_pixels(const uint8_t* ours, const bytes& peer) {
  // The width, height and depth fields at 18, 22 and 28 lie in the 54 header bytes, so the size is
  // checked before they are read. Our image comes as a bare pointer, so it must be the result of a
  // decoding that succeeded.
  ASSERT_GE(peer.size(), 54u);
  ASSERT_EQ(u32(ours + 18), u32(&peer[18]));
  ASSERT_EQ(u32(ours + 22), u32(&peer[22]));
  ASSERT_EQ(peer[28], 24);
  const int width = int(u32(ours + 18)), height = int(u32(ours + 22));
  // Only width * 3 bytes of a row are compared; the padding up to the next multiple of four is
  // left out.
  for (int y = 0; y < height; ++y)
    ASSERT_EQ(std::memcmp(bmp_pixel(ours, 0, y), bmp_pixel(peer.data(), 0, y), size_t(width) * 3), 0) << "row " << y;
}

std::string encode(const std::string& name, const bytes& bmp, int quality = 90, unsigned short density = 96) {
  const std::string path = scratch(name);
  // A failed encoding keeps an existing file, so an old one must go first or a later read could
  // take it for the new result.
  std::remove(path.c_str());
  block source(bmp);
  EXPECT_EQ(bmp_to_jpeg(&source.acd, path.c_str(), quality, density), 0);
  return path;
}

// The header starts zeroed, so a field that get_jpeg_info does not write reads as 0 or as an empty
// text.
image_header_s info_of(const std::string& path, int* result) {
  image_header_s header{};
  *result = get_jpeg_info(path.c_str(), &header);
  return header;
}

// The quantisation tables of a JPEG file, in file order.
std::vector<bytes> quant_tables(const bytes& jpeg) {
  std::vector<bytes> tables;
  // Starts behind the two-byte start marker. Each segment is 0xFF, a marker code and a big-endian
  // length that counts its own two bytes but not the marker.
  for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF;) {
    const uint8_t marker = jpeg[at + 1];
    const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
    // One segment may hold several tables, each an id byte and 64 one-byte values. A length of 132
    // gives 2 + 2 * 65, so two tables; the id byte is dropped. Tables with 16-bit values would not
    // fit this step of 65.
    if (marker == 0xDB)
      for (size_t t = at + 4; t + 65 <= at + 2 + length; t += 65) tables.emplace_back(jpeg.begin() + t + 1, jpeg.begin() + t + 65);
    // Compressed data follows the scan header and has no segment lengths to step by.
    if (marker == 0xDA) break;
    at += 2 + length;
  }
  return tables;
}

TEST(JpegCodec, StartUpChecksTheRecordStamp) {
  dll_control_s* record = support::default_app_record();
  EXPECT_EQ(pji_dll::set_app_data(record), 0);
  EXPECT_EQ(pji_dll::app(), record);
  // A zeroed record carries no stamp, so the start-up must refuse it.
  dll_control_s wrong{};
  EXPECT_EQ(pji_dll::set_app_data(&wrong), ERROR_PARAMETER);
}

TEST(JpegCodec, RoundTripDecodesAsDjpegDoes) {
  if (!have_tool("djpeg")) GTEST_SKIP() << "no djpeg";
  // Odd sizes: partial MCUs and padded rows on both sides.
  for (auto [w, h] : {std::pair{37, 23}, std::pair{1, 1}, std::pair{16, 9}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::string path = encode("round.jpg", gradient_bmp(w, h));
    block decoded;
    ASSERT_EQ(jpeg_to_bmp(path.c_str(), &decoded.acd, 0), 0);
    const std::string peer = scratch("round-djpeg.bmp");
    ASSERT_EQ(run("djpeg -bmp -outfile " + peer + " " + path), 0);
    expect_same_pixels(decoded.data(), read_file(peer));
    // Rows are padded to a multiple of four bytes: 37 pixels take 111 bytes, stored as 112, so the
    // 37 x 23 image has 54 + 23 * 112 = 2630 bytes.
    EXPECT_EQ(decoded.acd.used, int(54 + h * ((w * 3 + 3) & ~3)));
    // The file size field at offset 2 must agree with the bytes used in the block.
    EXPECT_EQ(u32(decoded.data() + 2), uint32_t(decoded.acd.used));
  }
}

TEST(JpegCodec, EncodedColoursReadBackByDjpeg) {
  if (!have_tool("djpeg")) GTEST_SKIP() << "no djpeg";
  // Flat colours in four quadrants: each channel must come back where it was.
  const bytes bmp = make_bmp(32, 32, [](int x, int y, uint8_t* rgb) {
    static const uint8_t colours[4][3] = {{200, 30, 60}, {20, 180, 90}, {40, 70, 220}, {250, 250, 250}};
    // The quadrant number picks the colour: (27, 4) gives 0 * 2 + 1, the second one, and (4, 27)
    // gives 1 * 2 + 0, the third.
    std::memcpy(rgb, colours[(y / 16) * 2 + x / 16], 3);
  });
  const std::string path = encode("colours.jpg", bmp, 95);
  const std::string peer = scratch("colours-djpeg.bmp");
  ASSERT_EQ(run("djpeg -bmp -outfile " + peer + " " + path), 0);
  const bytes decoded = read_file(peer);
  ASSERT_GE(decoded.size(), bmp.size());
  // The sampled points lie at least 11 pixels from the inner borders, where chroma smoothing could
  // mix neighbouring colours. The tolerance of 4 leaves room for the loss of quality 95.
  for (auto [x, y] : {std::pair{4, 4}, std::pair{27, 4}, std::pair{4, 27}, std::pair{27, 27}})
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(bmp_pixel(decoded.data(), x, y)[c], bmp_pixel(bmp.data(), x, y)[c], 4) << x << "," << y << " " << c;
}

TEST(JpegCodec, DecodesCjpegFilesAsDjpegDoes) {
  if (!have_tool("cjpeg") || !have_tool("djpeg")) GTEST_SKIP() << "no cjpeg/djpeg";
  const std::string source = scratch("cjpeg-source.bmp");
  write_file(source, gradient_bmp(41, 17));
  // The options choose the colour space stored in the file. colors is the negated number of bits
  // per pixel: three components of 8 bits give -24, one gives -8.
  struct row {
    const char* options;
    int colors;
    const char* mode;
  } rows[] = {
      {"-quality 85", -24, "YCbCr Color"},
      {"-progressive -sample 1x1", -24, "YCbCr Color"},
      {"-grayscale", -8, "Grayscale"},
      {"-rgb", -24, "RGB Color"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.options);
    const std::string path = scratch("cjpeg.jpg");
    ASSERT_EQ(run(std::string("cjpeg ") + r.options + " -outfile " + path + " " + source), 0);
    block decoded;
    ASSERT_EQ(jpeg_to_bmp(path.c_str(), &decoded.acd, 0), 0);
    const std::string peer = scratch("cjpeg-djpeg.bmp");
    ASSERT_EQ(run("djpeg -bmp -outfile " + peer + " " + path), 0);
    bytes expected = read_file(peer);
    // Byte 28 is the low byte of the depth field, and the size test keeps an empty or cut peer
    // file from being read there.
    if (expected.size() > 28 && expected[28] == 8) {
      // djpeg writes grey as an 8-bit palette picture: compare the grey levels.
      const int width = int(u32(&expected[18])), height = int(u32(&expected[22]));
      const int stride = (width + 3) & ~3;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          // The field at offset 10 tells where the pixels begin, behind the palette. Rows are
          // stored from the bottom: row 0 of 17 is stored row 16, 16 * 44 = 704 bytes in. The
          // index serves as the grey level because the palette is a plain grey ramp.
          const uint8_t grey = expected[u32(&expected[10]) + size_t(height - 1 - y) * stride + x];
          const uint8_t* p = bmp_pixel(decoded.data(), x, y);
          ASSERT_TRUE(p[0] == grey && p[1] == grey && p[2] == grey) << x << "," << y;
        }
    } else {
      expect_same_pixels(decoded.data(), expected);
    }
    int result = 0;
    const image_header_s header = info_of(path, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(header.colors, r.colors);
    EXPECT_STREQ(header.description, r.mode);
    EXPECT_EQ(header.width, 41);
    EXPECT_EQ(header.height, 17);
  }
}

TEST(JpegCodec, QualityByteMapsToTheTables) {
  if (!have_tool("cjpeg")) GTEST_SKIP() << "no cjpeg";
  const bytes bmp = gradient_bmp(20, 12);
  const std::string source = scratch("quality.bmp");
  write_file(source, bmp);
  auto peer_tables = [&](int quality) {
    const std::string path = scratch("quality-cjpeg.jpg");
    // The -baseline option caps table entries at 255, which keeps them one byte wide as
    // quant_tables expects. At quality 1 the standard tables are scaled by 50, so an entry of 16
    // would otherwise become 800.
    EXPECT_EQ(run("cjpeg -baseline -quality " + std::to_string(quality) + " -outfile " + path + " " + source), 0);
    return quant_tables(read_file(path));
  };
  // Only the low byte of the argument counts: 0x20000050 ends in 0x50, which is 80. A low byte of
  // 0 stands for 75.
  struct row {
    int argument;
    int peer_quality;
  } rows[] = {{0, 75}, {0x20000050, 80}, {1, 1}, {49, 49}, {50, 50}, {100, 100}, {75, 75}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.argument);
    const auto ours = quant_tables(read_file(encode("quality.jpg", bmp, r.argument)));
    // One table serves luminance and one serves chrominance.
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours, peer_tables(r.peer_quality));
  }
  // 150 lies above 100 and still fits in the low byte, so the finest tables are due, with 1 in
  // each of the 64 places.
  for (const bytes& table : quant_tables(read_file(encode("quality.jpg", bmp, 150))))
    EXPECT_EQ(table, bytes(64, 1));
}

TEST(JpegCodec, DensityGoesIntoTheJfifHeaderAndBack) {
  const std::string path = encode("density.jpg", gradient_bmp(8, 8), 75, 96);
  bytes jpeg = read_file(path);
  ASSERT_GT(jpeg.size(), 20u);
  // Two bytes of start marker, two of APP0 marker and two of length put the identifier at 6. After
  // its closing zero and two version bytes come the unit at 13 and the two big-endian densities at
  // 14 and 16.
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(&jpeg[6]), 4), "JFIF");
  EXPECT_EQ(jpeg[13], 1);
  EXPECT_EQ(jpeg[14] << 8 | jpeg[15], 96);
  EXPECT_EQ(jpeg[16] << 8 | jpeg[17], 96);
  // Unit 1 gives the densities, 0 gives 72 by 72, 2 leaves the fields alone.
  struct row {
    uint8_t unit;
    float dpi;
  } rows[] = {{1, 96.0f}, {0, 72.0f}, {2, -1.0f}};
  for (const row& r : rows) {
    SCOPED_TRACE(int(r.unit));
    jpeg[13] = r.unit;
    write_file(path, jpeg);
    image_header_s header{};
    // No row expects -1 from a field that was written, so a field still holding it was left
    // untouched.
    header.x_dpi = header.y_dpi = -1.0f;
    ASSERT_EQ(get_jpeg_info(path.c_str(), &header), 0);
    EXPECT_EQ(header.x_dpi, r.dpi);
    EXPECT_EQ(header.y_dpi, r.dpi);
  }
}

TEST(JpegCodec, BitmapsTheEncoderRefuseLeaveNoFile) {
  const std::string path = scratch("refused.jpg");
  // The full image takes 54 + 64 * 192 = 12342 bytes. Cut to 1000, its header still promises 64
  // rows, so the refusal must come from the length of the block.
  const bytes whole = gradient_bmp(64, 64);
  struct row {
    const char* name;
    bytes bmp;
    int result;
  } rows[] = {
      {"32 bits", make_bmp(4, 4, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 9; }, 32), ERROR_CONDITION},
      {"rows past the block", bytes(whole.begin(), whole.begin() + 1000), ERROR_PARAMETER},
      {"no header", bytes(20, 0), ERROR_CONDITION},
      {"width 0", gradient_bmp(0, 4), ERROR_FATAL},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // With the path cleared, a file found after the call can only come from this row.
    std::remove(path.c_str());
    block source(r.bmp);
    EXPECT_EQ(bmp_to_jpeg(&source.acd, path.c_str(), 75, 96), r.result);
    EXPECT_FALSE(file_exists(path));
  }
  block source(gradient_bmp(4, 4));
  // 3 is the system's code for a path that does not exist.
  EXPECT_EQ(bmp_to_jpeg(&source.acd, scratch("no-such-folder/x.jpg").c_str(), 75, 96), ERROR_WINDOWS_API | 3);
}

// The compressed bytes reach the file a block at a time: a picture whose
// file spans many blocks comes out as cjpeg writes it (past the JFIF
// header, whose density differs), a device that fills up answers the
// disk-full code, and a failed encoding leaves the old file as it was.
TEST(JpegCodec, FilesWrittenInBlocksAsCjpegWritesThem) {
  // The fixed seed makes the same noise on each run. It is captured by reference so that it moves
  // on from pixel to pixel, and seed >> 25 keeps its top seven bits, 0 to 127.
  uint32_t seed = 7;
  const bytes noisy = make_bmp(700, 500, [&seed](int x, int y, uint8_t* rgb) {
    for (int c = 0; c < 3; ++c) {
      seed = seed * 1103515245u + 12345u;
      rgb[c] = uint8_t((x + 2 * y + c * 40 + (seed >> 25)) & 255);
    }
  });
  const std::string ours = encode("blocks.jpg", noisy, 95);
  const bytes file = read_file(ours);
  // 2 << 17 is 262144 bytes; the noise compresses badly enough for 700 x 500 pixels to exceed it.
  ASSERT_GT(file.size(), size_t{2} << 17) << "the picture should fill several blocks";
  if (have_tool("cjpeg")) {
    const std::string source = scratch("blocks.bmp"), peer = scratch("blocks-cjpeg.jpg");
    write_file(source, noisy);
    ASSERT_EQ(run("cjpeg -quality 95 -outfile " + peer + " " + source), 0);
    const bytes expected = read_file(peer);
    // std::equal below takes no end for the second file, so the sizes must agree first. The 20
    // bytes it passes over are the start marker and the 18-byte APP0 segment.
    ASSERT_EQ(file.size(), expected.size());
    EXPECT_TRUE(std::equal(file.begin() + 20, file.end(), expected.begin() + 20));
  }
  // Writes to this device fail as if the disk were full; the check is left out on systems without
  // it.
  if (file_exists("/dev/full")) {
    block source(noisy);
    EXPECT_EQ(bmp_to_jpeg(&source.acd, "/dev/full", 95, 96), ERROR_WINDOWS_API | 112);
  }
  const std::string kept = scratch("kept.jpg");
  write_file(kept, bytes{'o', 'l', 'd'});
  // A width of 0 gets past the bitmap checks and fails inside libjpeg, so this covers a failure
  // after encoding has been set up.
  block refused(gradient_bmp(0, 4));
  EXPECT_EQ(bmp_to_jpeg(&refused.acd, kept.c_str(), 75, 96), ERROR_FATAL);
  EXPECT_EQ(read_file(kept), (bytes{'o', 'l', 'd'}));
}

// Source pixel (x, y) of a W x H picture lands at these output coordinates.
struct orientation_case {
  int code;
  // True for the codes that exchange width and height.
  bool swaps;
  int (*column)(int x, int y, int w, int h);
  int (*row)(int x, int y, int w, int h);
  const char* text;
};

// Sorted by code without gaps, because a case is also looked up as orientation_cases[code - 1].
// For code 6 and a 13 x 7 picture, source pixel (0, 0) lands in column 6, row 0, and (12, 6) lands
// in column 0, row 12. The texts are what get_jpeg_info appends to the colour mode.
const orientation_case orientation_cases[] = {
    {1, false, [](int x, int, int, int) { return x; }, [](int, int y, int, int) { return y; }, ""},
    {2, false, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int) { return y; }, " Mirrored Horizontally"},
    {3, false, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int h) { return h - 1 - y; }, " Rotated 180"},
    {4, false, [](int x, int, int, int) { return x; }, [](int, int y, int, int h) { return h - 1 - y; }, " Mirrored Vertically"},
    {5, true, [](int, int y, int, int) { return y; }, [](int x, int, int, int) { return x; }, " Mirrored Horizontally and Rotated 270 CW"},
    {6, true, [](int, int y, int, int h) { return h - 1 - y; }, [](int x, int, int, int) { return x; }, " Rotated 90 CW"},
    {7, true, [](int, int y, int, int h) { return h - 1 - y; }, [](int x, int, int w, int) { return w - 1 - x; }, " Mirrored Horizontally and Rotated 90 CW"},
    {8, true, [](int, int y, int, int) { return y; }, [](int x, int, int w, int) { return w - 1 - x; }, " Rotated 270 CW"},
};

// Decodes the same file with and without the turning and uses the unturned picture as the
// reference. Both come from the same compressed data, so the pixels must match exactly in spite of
// the lossy format. w and h are the stored size, before any turning.
void check_orientation(const std::string& path, const orientation_case& c, int w, int h) {
  block plain, turned;
  ASSERT_EQ(jpeg_to_bmp(path.c_str(), &plain.acd, JPEG_IGNORE_ORIENTATION), 0);
  ASSERT_EQ(jpeg_to_bmp(path.c_str(), &turned.acd, 0), 0);
  ASSERT_EQ(int(u32(plain.data() + 18)), w);
  ASSERT_EQ(int(u32(plain.data() + 22)), h);
  ASSERT_EQ(int(u32(turned.data() + 18)), c.swaps ? h : w);
  ASSERT_EQ(int(u32(turned.data() + 22)), c.swaps ? w : h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(std::memcmp(bmp_pixel(plain.data(), x, y),
                            bmp_pixel(turned.data(), c.column(x, y, w, h), c.row(x, y, w, h)), 3), 0)
          << x << "," << y;
  int result = 0;
  const image_header_s header = info_of(path, &result);
  ASSERT_EQ(result, 0);
  // The header reports the size after the turning, so it must agree with the decoded picture and
  // not with the stored one.
  EXPECT_EQ(header.width, c.swaps ? h : w);
  EXPECT_EQ(header.height, c.swaps ? w : h);
  EXPECT_EQ(header.flags >> 24, uint32_t(c.code));
  EXPECT_EQ(std::string(header.description), std::string("YCbCr Color") + c.text);
}

TEST(JpegCodec, OrientationFromEitherByteOrderTurnsThePicture) {
  // Unequal sides show a missed exchange of width and height, and neither is a multiple of 8, so
  // the turning also meets partly filled blocks.
  const int w = 13, h = 7;
  const bytes plain = read_file(encode("orient-source.jpg", gradient_bmp(w, h), 100));
  const std::string path = scratch("orient.jpg");
  for (bool big : {false, true})
    for (const orientation_case& c : orientation_cases) {
      SCOPED_TRACE(std::string(big ? "MM " : "II ") + std::to_string(c.code));
      // Tag 274 with type 3, a 16-bit number, and one value, which therefore lies in the entry
      // itself.
      write_file(path, with_app1(plain, exif_data({{274, 3, 1, uint32_t(c.code)}}, big)));
      check_orientation(path, c, w, h);
    }
}

TEST(JpegCodec, OrientationWrittenByExiftool) {
  if (!have_tool("exiftool")) GTEST_SKIP() << "no exiftool";
  const int w = 400, h = 300;
  const std::string path = encode("exiftool.jpg", gradient_bmp(w, h), 95);
  for (const char* order : {"II", "MM"})
    for (int code : {6, 3, 8}) {
      SCOPED_TRACE(std::string(order) + " " + std::to_string(code));
      // With -n the orientation is given as its number instead of a descriptive name.
      ASSERT_EQ(run(std::string("exiftool -q -overwrite_original -n -ExifByteOrder=") + order +
                    " -Orientation=" + std::to_string(code) +
                    " -Make=Maker -Model=M2 -Software=Tool -ImageDescription=Night " + path),
                0);
      check_orientation(path, orientation_cases[code - 1], w, h);
      int result = 0;
      const image_header_s header = info_of(path, &result);
      // The image description goes into note, while make, model and software are joined with
      // spaces into the software field.
      EXPECT_STREQ(header.note, "Night");
      EXPECT_STREQ(header.software, "Maker M2 Tool");
    }
}

TEST(JpegCodec, FirstApp1HoldingXmpLeavesExifUnread) {
  const bytes plain = read_file(encode("xmp-source.jpg", gradient_bmp(10, 6)));
  const std::string xmp = "http://ns.adobe.com/xap/1.0/";
  bytes xmp_payload(xmp.begin(), xmp.end());
  xmp_payload.push_back(0);
  // The make entry has type 7 instead of text type 2; the reader takes any type from 1 to 12. Its
  // 7 bytes exceed the four that fit in an entry, so they lie in the tail behind the two entries.
  const bytes exif = exif_data({{274, 3, 1, 6}, {271, 2, 7, tail_offset(2)}}, false, {'C', 'a', 'm', 'e', 'r', 'a', 0});
  const std::string path = scratch("xmp.jpg");
  // The joining spaces stay even around empty parts: a make alone gives two trailing spaces, and
  // no EXIF data at all gives just the two spaces. Code 6 turns the 10 x 6 picture, so its width
  // becomes 6; where the EXIF data goes unread it remains 10.
  struct row {
    const char* name;
    bytes file;
    int width;
    uint32_t orientation;
    const char* software;
  } rows[] = {
      {"EXIF only", with_app1(plain, exif), 6, 6, "Camera  "},
      {"XMP, then EXIF", with_app1(with_app1(plain, exif), xmp_payload), 10, 0, "  "},
      {"no APP1", plain, 10, 0, "  "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    write_file(path, r.file);
    int result = 0;
    const image_header_s header = info_of(path, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(header.width, r.width);
    EXPECT_EQ(header.flags >> 24, r.orientation);
    EXPECT_STREQ(header.software, r.software);
    EXPECT_STREQ(header.note, "");
    block decoded;
    ASSERT_EQ(jpeg_to_bmp(path.c_str(), &decoded.acd, 0), 0);
    EXPECT_EQ(int(u32(decoded.data() + 18)), r.width);
  }
}

TEST(JpegCodec, HeaderTextsStopAt127Characters) {
  const bytes plain = read_file(encode("texts-source.jpg", gradient_bmp(4, 4)));
  bytes tail(200, 'd');
  tail.push_back(0);
  tail.insert(tail.end(), 100, 'm');
  tail.push_back(0);
  const uint32_t at = tail_offset(3);
  // The counts include the closing zeros: 200 + 1 and 100 + 1. Make and model point at the same
  // text, 201 bytes into the tail.
  const bytes exif = exif_data({{270, 2, 201, at}, {271, 2, 101, at + 201}, {272, 2, 101, at + 201}}, false, tail);
  const std::string path = scratch("texts.jpg");
  write_file(path, with_app1(plain, exif));
  int result = 0;
  const image_header_s header = info_of(path, &result);
  ASSERT_EQ(result, 0);
  // The EXIF reader keeps up to 255 characters, so all 200 arrive and the cut happens at the
  // 128-byte header field.
  EXPECT_EQ(std::string(header.note), std::string(127, 'd'));
  // 100 characters of make, one space and 26 of the model add up to 127.
  EXPECT_EQ(std::string(header.software), std::string(100, 'm') + " " + std::string(26, 'm'));
}

// A four-component file written by libjpeg itself from one CMYK colour.
bytes cmyk_jpeg(J_COLOR_SPACE stored, const uint8_t cmyk[4], int w, int h) {
  jpeg_compress_struct object;
  jpeg_error_mgr errors;
  // The error manager must be in place before jpeg_create_compress, which already reports through
  // it. This standard one ends the process on a fatal error, so the settings here must be valid.
  object.err = jpeg_std_error(&errors);
  jpeg_create_compress(&object);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null pointer and size 0 libjpeg allocates the buffer itself and enlarges it as needed.
  // out and size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&object, &out, &size);
  object.image_width = JDIMENSION(w);
  object.image_height = JDIMENSION(h);
  object.input_components = 4;
  object.in_color_space = JCS_CMYK;
  // The defaults depend on in_color_space, so that is set first. They also choose a stored colour
  // space, so jpeg_set_colorspace has to come after them.
  jpeg_set_defaults(&object);
  jpeg_set_colorspace(&object, stored);
  jpeg_set_quality(&object, 100, TRUE);
  jpeg_start_compress(&object, TRUE);
  bytes row(size_t(w) * 4);
  for (int x = 0; x < w; ++x) std::memcpy(&row[size_t(x) * 4], cmyk, 4);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (object.next_scanline < object.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&object, rows, 1);
  }
  jpeg_finish_compress(&object);
  jpeg_destroy_compress(&object);
  // The output buffer comes from malloc and not from libjpeg's own pools, so it outlives the
  // destroy call and must be freed here once copied.
  bytes file(out, out + size);
  std::free(out);
  return file;
}

TEST(JpegCodec, CmykAndYcckScaleEachInkByBlack) {
  const uint8_t cmyk[4] = {200, 100, 50, 128};
  const std::string path = scratch("cmyk.jpg");
  struct row {
    J_COLOR_SPACE stored;
    const char* mode;
  } rows[] = {{JCS_CMYK, "CMYK Color"}, {JCS_YCCK, "YCbCrK Color"}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.mode);
    const bytes file = cmyk_jpeg(r.stored, cmyk, 9, 5);
    write_file(path, file);
    block samples;
    ASSERT_EQ(decompress_jfif(reinterpret_cast<const char*>(file.data()), file.size(), &samples.acd), 0);
    // The samples are packed without row padding: 180 bytes.
    ASSERT_EQ(samples.acd.used, 9 * 5 * 4);
    block decoded;
    ASSERT_EQ(jpeg_to_bmp(path.c_str(), &decoded.acd, 0), 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x) {
        const uint8_t* s = samples.data() + (size_t(y) * 9 + x) * 4;
        const uint8_t* p = bmp_pixel(decoded.data(), x, y);
        // Red comes from the first ink sample, green from the second and blue from the third, each
        // times the black sample over 255, rounded down. For the source colour, red is 200 * 128 /
        // 255 = 100. The exact checks use the samples as decoded, so compression loss does not
        // disturb them.
        ASSERT_EQ(p[2], s[0] * s[3] / 255);
        ASSERT_EQ(p[1], s[1] * s[3] / 255);
        ASSERT_EQ(p[0], s[2] * s[3] / 255);
        // Ties the result to the colour that was put in, which the comparison of two decodings
        // alone would not do.
        ASSERT_NEAR(p[2], 200 * 128 / 255, 3);
      }
    int result = 0;
    const image_header_s header = info_of(path, &result);
    EXPECT_EQ(header.colors, -32);
    EXPECT_STREQ(header.description, r.mode);
  }
}

TEST(JpegCodec, StreamInMemoryDecodesToPackedSamples) {
  if (!have_tool("djpeg")) GTEST_SKIP() << "no djpeg";
  const std::string path = encode("stream.jpg", gradient_bmp(11, 7));
  const bytes file = read_file(path);
  mem_acd_s held{};
  ASSERT_EQ(mem::alloc(&held, 1, "test", "held", 10, 0), 0);  // a block from earlier use
  block samples;
  // Both records now describe one allocation. The decoder releases it before taking its own, so
  // held must not be used from here on.
  samples.acd = held;
  ASSERT_EQ(decompress_jfif(reinterpret_cast<const char*>(file.data()), file.size(), &samples.acd), 0);
  ASSERT_EQ(samples.acd.used, 11 * 7 * 3);
  const std::string peer = scratch("stream.ppm");
  ASSERT_EQ(run("djpeg -pnm -outfile " + peer + " " + path), 0);
  const bytes ppm = read_file(peer);
  ASSERT_GE(ppm.size(), size_t(11 * 7 * 3));
  // The text header of a PPM file varies in length, so the pixels are taken from the end: the last
  // 231 bytes, in red, green, blue order like the samples.
  EXPECT_EQ(std::memcmp(samples.data(), &ppm[ppm.size() - 11 * 7 * 3], 11 * 7 * 3), 0);
  const char garbage[] = "not a JPEG stream at all";
  // samples still holds the decoded picture, so these failures also run with a block in use.
  EXPECT_LT(decompress_jfif(garbage, sizeof garbage, &samples.acd), 0);
  EXPECT_LT(decompress_jfif(reinterpret_cast<const char*>(file.data()), 0, &samples.acd), 0);
}

TEST(JpegCodec, FilesThatAreNoJpegGetTheirCodes) {
  const std::string text = scratch("text.jpg");
  write_file(text, bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string missing = scratch("missing.jpg");
  std::remove(missing.c_str());
  image_header_s header{};
  // For a file that opens but is no JPEG the two functions answer differently: not supported here,
  // a syntax error from the decoder below.
  EXPECT_EQ(get_jpeg_info(text.c_str(), &header), ERROR_FUNCTION_NOT_SUPPORTED);
  // 2 is the system's code for a missing file, as against 3 for a missing folder.
  EXPECT_EQ(get_jpeg_info(missing.c_str(), &header), ERROR_WINDOWS_API | 2);
  block decoded;
  EXPECT_EQ(jpeg_to_bmp(text.c_str(), &decoded.acd, 0), ERROR_SYNTAX);
  EXPECT_EQ(jpeg_to_bmp(missing.c_str(), &decoded.acd, 0), ERROR_WINDOWS_API | 2);
}

// Every prefix of a file, and the file with bytes overwritten, gives a
// result code or a picture, never a fault.
TEST(JpegCodec, TruncatedAndDamagedFilesNeverFault) {
  const bytes whole = with_app1(read_file(encode("cut-source.jpg", gradient_bmp(24, 16), 80)),
                                exif_data({{274, 3, 1, 6}}, true));
  const std::string path = scratch("cut.jpg");
  int header_refusals = 0;
  // Starts with an empty file; the step of 7 puts cuts in the markers, the tables and the
  // compressed data.
  for (size_t length = 0; length < whole.size(); length += 7) {
    write_file(path, bytes(whole.begin(), whole.begin() + length));
    block decoded;
    const int decode = jpeg_to_bmp(path.c_str(), &decoded.acd, 0);
    // Success is a proper answer too: when compressed data ends early, libjpeg only warns and
    // fills in the rest of the picture.
    EXPECT_TRUE(decode == 0 || decode == ERROR_SYNTAX) << length;
    image_header_s header{};
    const int info = get_jpeg_info(path.c_str(), &header);
    EXPECT_TRUE(info == 0 || info == ERROR_FUNCTION_NOT_SUPPORTED) << length;
    header_refusals += info != 0;
    block samples;
    EXPECT_LE(decompress_jfif(reinterpret_cast<const char*>(whole.data()), length, &samples.acd), 0);
  }
  // Without this the loop could pass even if no prefix had been short enough to spoil the header.
  EXPECT_GT(header_refusals, 0);
  // The start marker stays whole, so the damage is met by the parsing behind it. Each round begins
  // from a fresh copy, with one byte changed.
  for (size_t at = 2; at < whole.size(); at += 5) {
    bytes damaged = whole;
    // Exclusive-or with a value other than 0 changes any byte: 0xFF becomes 0x5A and 0x00 becomes
    // 0xA5.
    damaged[at] ^= 0xA5;
    write_file(path, damaged);
    block decoded;
    const int decode = jpeg_to_bmp(path.c_str(), &decoded.acd, 0);
    // JPEG_TOO_LARGE is not expected: one damaged size byte makes 24 x 16 at most 24 x 42256,
    // about a million pixels and far below the limit.
    EXPECT_TRUE(decode == 0 || decode == ERROR_SYNTAX) << at;
  }
}

// A few header bytes may claim a huge picture: above the pixel limit the
// file and memory decoders refuse it before taking any memory.
TEST(JpegCodec, PicturesAboveThePixelLimitAreRefused) {
  const std::string path = encode("limit.jpg", gradient_bmp(16, 16));
  bytes jpeg = read_file(path);
  for (size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // After the 0xFFC0 marker come two length bytes and one for the sample precision, then
      // height and width, high byte first. 65280 * 8448 is 551485440 pixels, about four times the
      // limit, while each side stays within libjpeg's own maximum of 65500, so the refusal must
      // come from the codec.
      jpeg[i + 5] = 0x21, jpeg[i + 6] = 0x00, jpeg[i + 7] = 0xFF, jpeg[i + 8] = 0x00;  // 65280 x 8448
      break;
    }
  write_file(path, jpeg);
  block bitmap;
  EXPECT_EQ(jpeg_to_bmp(path.c_str(), &bitmap.acd, 0), JPEG_TOO_LARGE);
  // The block must still be empty, which shows that the refusal came before the allocation.
  EXPECT_FALSE(mem::is_allocated(&bitmap.acd));
  block samples;
  EXPECT_EQ(decompress_jfif(reinterpret_cast<const char*>(jpeg.data()), jpeg.size(), &samples.acd), JPEG_TOO_LARGE);
  std::remove(path.c_str());
}

// The 32-bit forms: a decoding into a caller's pixels gives the bitmap
// form's colours with a fourth byte of 0xFF (every orientation, CMYK, grey),
// and an encoding of 32-bit pixels writes the very file the bitmap form
// writes.
struct pixel_room {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  bool refuse = false;
  // The sink given to jpeg_to_pixels, with the room itself as context. The pixels stay owned by
  // the vector, so the pointer holds until the next assign. The filling has 0x12 as its top byte,
  // so a pixel the decoder missed cannot pass for one with 0xFF.
  static uint32_t* make(void* context, int w, int h) {
    auto* room = static_cast<pixel_room*>(context);
    if (room->refuse) return nullptr;
    room->pixels.assign(size_t(w) * h, 0x12345678u);
    room->width = w;
    room->height = h;
    return room->pixels.data();
  }
};

// Takes the bitmap form as the reference for the same file and flags, so both forms must also
// agree on the size after the turning.
void expect_pixels_match_bitmap(const std::string& path, int flags) {
  block bitmap;
  ASSERT_EQ(jpeg_to_bmp(path.c_str(), &bitmap.acd, flags), 0);
  pixel_room room;
  ASSERT_EQ(jpeg_to_pixels(path.c_str(), flags, &pixel_room::make, &room), 0);
  ASSERT_EQ(room.width, int(u32(bitmap.data() + 18)));
  ASSERT_EQ(room.height, int(u32(bitmap.data() + 22)));
  for (int y = 0; y < room.height; ++y)
    for (int x = 0; x < room.width; ++x) {
      const uint8_t* p = bmp_pixel(bitmap.data(), x, y);
      // Bitmap bytes run blue, green, red, so p[2] moves up to bits 16 to 23; blue 1, green 2, red
      // 3 give 0xFF030201.
      ASSERT_EQ(room.pixels[size_t(y) * room.width + x], 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
          << x << "," << y;
    }
}

TEST(JpegCodec, PixelFormsMatchTheBitmapForms) {
  const int w = 13, h = 7;
  const bytes bmp = gradient_bmp(w, h);
  const bytes plain = read_file(encode("pixels-source.jpg", bmp, 100));
  const std::string path = scratch("pixels.jpg");
  for (const orientation_case& c : orientation_cases) {
    SCOPED_TRACE(c.code);
    write_file(path, with_app1(plain, exif_data({{274, 3, 1, uint32_t(c.code)}}, false)));
    expect_pixels_match_bitmap(path, 0);
    // The sink must now be asked for the stored size, whatever the code in the file.
    expect_pixels_match_bitmap(path, JPEG_IGNORE_ORIENTATION);
  }
  const uint8_t cmyk[4] = {200, 100, 50, 128};
  write_file(path, cmyk_jpeg(JCS_CMYK, cmyk, 9, 5));
  expect_pixels_match_bitmap(path, 0);
  if (have_tool("cjpeg")) {
    write_file(scratch("pixels-source.bmp"), bmp);
    ASSERT_EQ(run("cjpeg -grayscale -outfile " + path + " " + scratch("pixels-source.bmp")), 0);
    expect_pixels_match_bitmap(path, 0);
  }

  std::vector<uint32_t> pixels(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = bmp_pixel(bmp.data(), x, y);
      // The fourth byte is not read.
      pixels[size_t(y) * w + x] = uint32_t(x * 17) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  const std::string out = scratch("pixels-out.jpg");
  ASSERT_EQ(pixels_to_jpeg(pixels.data(), w, h, out.c_str(), 90, 300), 0);
  // Equal quality and density are needed for this, since the density is part of the file. Whole
  // files are compared, so the headers count as well.
  EXPECT_EQ(read_file(out), read_file(encode("pixels-bitmap.jpg", bmp, 90, 300)));

  pixel_room refusing;
  refusing.refuse = true;
  // path still holds a picture that decoded above, so the sink's null is the one reason to fail.
  EXPECT_EQ(jpeg_to_pixels(path.c_str(), 0, &pixel_room::make, &refusing), ERROR_MEMORY | 8);
  EXPECT_EQ(jpeg_to_pixels(path.c_str(), 0, nullptr, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(pixels_to_jpeg(nullptr, w, h, out.c_str(), 90, 96), ERROR_PARAMETER);
  EXPECT_EQ(pixels_to_jpeg(pixels.data(), w, h, scratch("no-such-folder/x.jpg").c_str(), 75, 96), ERROR_WINDOWS_API | 3);
}

}  // namespace
