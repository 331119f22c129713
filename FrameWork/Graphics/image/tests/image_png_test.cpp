/*
 * Loads PNG files and compares the picture, its header fields and its alpha DIB with a peer
 * decoder or with values worked out by hand. Fixtures cover the ordinary formats, while png_spec,
 * make_png and load_bytes build a file in memory, put it through a scratch file and load it, which
 * lets a test set a single header field wrong. Other tests watch the largest allocation during a
 * load, cut or damage a file byte by byte, and write pictures out to load them again. Pixels are
 * compared as byte rows from the top, through rgb_of and alpha_rgba.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/tests/image_test_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/crc.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"

namespace {

using namespace image_test;

const std::string PNG_FIXTURES = std::string(IMAGE_FIXTURES) + "png/";

// The peer's straight RGBA pixels of a fixture.
bytes peer_rgba(const std::string& name, bool sixteen, int* width, int* height) {
  return peer_pixels("/usr/bin/python3 " + PNG_FIXTURES + "peer_rgba.py " + PNG_FIXTURES + name +
                         (sixteen ? " 16" : ""),
                     4, width, height);
}

// The alpha DIB's pixels as premultiplied RGBA, rows from the top.
bytes alpha_rgba(const image& picture) {
  // An empty result stands for a picture without an alpha DIB, so two such pictures compare equal
  // and one with alpha differs from one without.
  if (!mem::is_allocated(&picture.alpha_dib)) return {};
  const auto* p = static_cast<const uint8_t*>(picture.alpha_dib.pointer) + 122;
  bytes out;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // DIB rows run from the bottom up: in a picture 2 rows high, y = 0 reads stored row 1. Four
      // bytes a pixel need no row padding, so the width alone gives the stride.
      const uint8_t* px = p + (size_t(picture.height - 1 - y) * picture.width + x) * 4;
      out.insert(out.end(), {px[2], px[1], px[0], px[3]});
    }
  return out;
}

// Fixtures of every colour type and depth: the picture over white equals the
// peer's, and the alpha DIB its premultiplied RGBA. 16-bit samples and
// alpha composites may differ by one level of rounding.
TEST(ImagePng, FixturesDecodeEqualToThePeer) {
  if (!have_peer()) GTEST_SKIP() << "Pillow is missing";
  struct row {
    const char* name;
    const char* description;
    // Palette and grey pictures up to 8 bits give the number of levels or entries. Others give a
    // negative number, -24 for 8-bit and -48 for 16-bit samples, the latter for grey too. -1 in
    // this table means that the field is not compared.
    int colors;
    bool alpha;  // an alpha DIB
    bool key;    // a colour key (the peer's alpha is ignored)
    int tolerance;
    int level_step = 0;  // 2 and 4-bit grey show sample x 64 and x 16, not the full range
  } rows[] = {
      {"g1.png", "Grayscale", 2, false, false, 0},
      {"g2.png", "Grayscale", 4, false, false, 0, 64},
      {"g4.png", "Grayscale", 16, false, false, 0, 16},
      {"g8.png", "Grayscale", 256, false, false, 0},
      {"g16.png", "Grayscale", -48, false, false, 1},
      {"g1-i.png", "Interlaced Grayscale", 2, false, false, 0},
      {"g2-i.png", "Interlaced Grayscale", 4, false, false, 0, 64},
      {"g4-i.png", "Interlaced Grayscale", 16, false, false, 0, 16},
      {"g8-i.png", "Interlaced Grayscale", 256, false, false, 0},
      {"g16-i.png", "Interlaced Grayscale", -48, false, false, 1},
      {"ga8.png", "Grayscale and Alpha", 256, true, false, 1},
      {"ga16.png", "Grayscale and Alpha", -48, true, false, 1},
      {"rgb8.png", "RGB", -24, false, false, 0},
      {"rgb8-i.png", "Interlaced RGB", -24, false, false, 0},
      {"rgb16.png", "RGB", -48, false, false, 1},
      {"rgb16-i.png", "Interlaced RGB", -48, false, false, 1},
      {"rgba8.png", "RGB and Alpha", -24, true, false, 1},
      {"rgba8-i.png", "Interlaced RGB and Alpha", -24, true, false, 1},
      {"rgba16.png", "RGB and Alpha", -48, true, false, 1},
      {"rgba16-i.png", "Interlaced RGB and Alpha", -48, true, false, 1},
      {"p1.png", "Indexed Color", 2, false, false, 0},
      {"p2.png", "Indexed Color", 4, false, false, 0},
      {"p4.png", "Indexed Color", 16, false, false, 0},
      {"p8.png", "Indexed Color", 256, false, false, 0},
      {"pc4-i.png", "Interlaced Indexed Color", -1, false, false, 0},
      {"pc16-i.png", "Interlaced Indexed Color", -1, false, false, 0},
      {"pc256-i.png", "Interlaced Indexed Color", -1, false, false, 0},
      {"trns-grey.png", "Grayscale", 256, false, true, 0},
      {"trns-rgb.png", "RGB", -24, false, true, 0},
      {"trns-pal-0.png", "Indexed Color", 16, false, true, 1},
      {"trns-pal-3.png", "Indexed Color and Alpha", 16, true, false, 1},
      {"text-phys.png", "RGB", -24, false, false, 0},
      {"bkgd-rgb.png", "RGB", -24, false, false, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    int w = 0, h = 0;
    // The depth is taken from the fixture's name; the test on 'p' keeps pc16-i.png, an indexed
    // picture, from being read as 16-bit.
    const bool sixteen = std::string(r.name).find("16") != std::string::npos && r.name[0] != 'p';
    const bytes peer = peer_rgba(r.name, sixteen, &w, &h);
    ASSERT_EQ(peer.size(), size_t(w) * h * 4);
    image picture;
    ASSERT_EQ(picture.load((PNG_FIXTURES + r.name).c_str(), 0), 0);
    EXPECT_EQ(picture.type, int16_t(FT_PNG));
    EXPECT_EQ(picture.width, w);
    EXPECT_EQ(picture.height, h);
    EXPECT_STREQ(picture.description, r.description);
    if (r.colors != -1) {
      EXPECT_EQ(picture.colors, r.colors);
    }
    EXPECT_STREQ(picture.note, "PNG Image File");
    bytes over_white, premultiplied;
    for (size_t i = 0; i < peer.size(); i += 4) {
      // A colour key leaves the keyed pixels' own colours in the picture, so the peer's alpha is
      // replaced by 255 and nothing is blended with white.
      const unsigned a = r.key ? 255 : peer[i + 3];
      for (int c = 0; c < 3; ++c) {
        if (r.level_step) {
          // The peer spreads low depths over the full range, in steps of 85 for 2 bits and 17 for
          // 4 bits. Dividing gives the sample back: 170 / 85 = 2, which is shown as 2 x 64 = 128.
          // The continue leaves premultiplied without colour bytes, which does no harm because the
          // rows with a level_step expect no alpha DIB and skip that comparison.
          over_white.push_back(uint8_t(peer[i + c] / (r.level_step == 64 ? 85 : 17) * r.level_step));
          continue;
        }
        // Blending over white, rounded down: sample 200 at alpha 128 gives (25600 + 32385) / 255 =
        // 227, and its premultiplied form below is 25600 / 255 = 100.
        over_white.push_back(uint8_t((peer[i + c] * a + 255 * (255 - a)) / 255));
        premultiplied.push_back(uint8_t(peer[i + c] * a / 255));
      }
      premultiplied.push_back(uint8_t(a));
    }
    EXPECT_LE(worst_difference(rgb_of(picture), over_white), r.tolerance);
    EXPECT_EQ((picture.flags & IMAGE_ALPHA) != 0, r.alpha);
    if (r.alpha) {
      EXPECT_LE(worst_difference(alpha_rgba(picture), premultiplied), r.tolerance);
      EXPECT_NE(picture.flags & IMAGE_TRANSPARENT, 0u);
    }
    if (r.key) {
      EXPECT_NE(picture.flags & IMAGE_TRANSPARENT, 0u);
    }
  }
}

TEST(ImagePng, AncillaryChunksFillTheHeader) {
  image text;
  ASSERT_EQ(text.load((PNG_FIXTURES + "text-phys.png").c_str(), 0), 0);
  EXPECT_EQ(std::string(text.software), std::string(127, 'S'));
  // pHYs stores whole pixels per metre, so a resolution in inches comes back slightly off: 150 dpi
  // is 5905.5 per metre, and 5906 reads as 150.01.
  EXPECT_NEAR(text.x_dpi, 300.0f, 0.5f);
  EXPECT_NEAR(text.y_dpi, 150.0f, 0.5f);
  image background;
  ASSERT_EQ(background.load((PNG_FIXTURES + "bkgd-rgb.png").c_str(), 0), 0);
  EXPECT_NE(background.flags & IMAGE_BACKGROUND, 0u);
  EXPECT_EQ(background.background_color[0], 30);  // blue, green, red
  EXPECT_EQ(background.background_color[2], 10);
  EXPECT_FLOAT_EQ(background.x_dpi, 72.0f);  // a pHYs without a unit
  image grey;
  ASSERT_EQ(grey.load((PNG_FIXTURES + "trns-grey.png").c_str(), 0), 0);
  EXPECT_EQ(grey.transparent_color[0], grey.transparent_color[2]);
  image info;
  // These flags ask for the header alone: size and colour count are filled in, but neither a
  // bitmap nor an alpha DIB is made. The cast is needed because the constant does not fit a
  // positive int.
  ASSERT_EQ(info.load((PNG_FIXTURES + "rgba16.png").c_str(), int(0xF0000000u)), 0);
  EXPECT_EQ(info.width, 13);
  EXPECT_EQ(info.colors, -48);
  EXPECT_EQ(info.bitmap, nullptr);
  EXPECT_FALSE(mem::is_allocated(&info.alpha_dib));
}

TEST(ImagePng, InterlacedAndPlainFilesGiveTheSamePicture) {
  const char* pairs[][2] = {{"g1.png", "g1-i.png"}, {"g4.png", "g4-i.png"}, {"rgb16.png", "rgb16-i.png"},
                            {"rgba8.png", "rgba8-i.png"}};
  for (const auto& pair : pairs) {
    image plain, interlaced;
    ASSERT_EQ(plain.load((PNG_FIXTURES + pair[0]).c_str(), 0), 0);
    ASSERT_EQ(interlaced.load((PNG_FIXTURES + pair[1]).c_str(), 0), 0);
    EXPECT_EQ(rgb_of(plain), rgb_of(interlaced)) << pair[0];
    // For the pairs without alpha both sides are empty, so this line compares pixels for the rgba8
    // pair and for the others checks that interlacing adds no alpha DIB.
    EXPECT_EQ(alpha_rgba(plain), alpha_rgba(interlaced)) << pair[0];
  }
}

// ---- Crafted files ----

void chunk(bytes* out, const char* kind, const bytes& data) {
  // A chunk is a big-endian data length, a four-letter kind, the data and a checksum. The length
  // counts the data alone, without kind or checksum.
  uint8_t head[8];
  image_test::put32be(head, uint32_t(data.size()));
  std::memcpy(head + 4, kind, 4);
  out->insert(out->end(), head, head + 8);
  out->insert(out->end(), data.begin(), data.end());
  const crc checksum;
  // The checksum covers the kind and the data but not the length. The value for the kind is passed
  // on as the start value for the data, which equals one run over both.
  const uint32_t value = checksum.calculate(data.data(), data.size(), checksum.calculate(kind, 4));
  uint8_t tail[4];
  image_test::put32be(tail, value);
  out->insert(out->end(), tail, tail + 4);
}

bytes zlib_of(const bytes& raw) {
  bytes packed(size_t(zlib::compress_bound(int(raw.size()))));
  // size goes in as the room in the buffer and comes back as the packed length, to which the
  // buffer is then cut.
  int size = int(packed.size());
  zlib::compress(packed.data(), &size, raw.data(), int(raw.size()), 6);
  packed.resize(size_t(size));
  return packed;
}

struct png_spec {
  // The defaults describe a picture of 4 x 2 palette indices at 8 bits. It still needs plte from
  // the test, since colour type 3 requires a palette.
  uint32_t width = 4, height = 2;
  uint8_t depth = 8, color_type = 3, compression = 0, filter = 0, interlace = 0;
  bytes plte, trns;
  bytes raw;  // filtered rows; zero rows of the right size when empty
};

// Writes the fields as given, without checking them, so a test can make a file that breaks one
// rule while its chunks and checksums stay well formed.
bytes make_png(const png_spec& s) {
  bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  bytes ihdr(13, 0);
  image_test::put32be(&ihdr[0], s.width);
  image_test::put32be(&ihdr[4], s.height);
  ihdr[8] = s.depth, ihdr[9] = s.color_type, ihdr[10] = s.compression, ihdr[11] = s.filter, ihdr[12] = s.interlace;
  chunk(&out, "IHDR", ihdr);
  // PLTE has to come before tRNS, and both before IDAT. An empty list leaves its chunk out.
  if (!s.plte.empty()) chunk(&out, "PLTE", s.plte);
  if (!s.trns.empty()) chunk(&out, "tRNS", s.trns);
  bytes raw = s.raw;
  // Each row is a filter byte plus its samples rounded up to whole bytes: 4 pixels at 2 bits give
  // 1 + 1 = 2. The formula counts one sample a pixel, as grey and palette pictures have, so an RGB
  // picture meant to decode must bring its own raw.
  if (raw.empty()) raw.assign(size_t(s.height) * (1 + (size_t(s.width) * s.depth + 7) / 8), 0);
  chunk(&out, "IDAT", zlib_of(raw));
  chunk(&out, "IEND", {});
  return out;
}

bytes palette_of(int entries) {
  bytes plte;
  // The three channels change at different rates so that an entry can be told from its neighbours.
  // Red wraps at entry 7, where 280 becomes 24.
  for (int i = 0; i < entries; ++i) plte.insert(plte.end(), {uint8_t(i * 40), uint8_t(i * 3), uint8_t(255 - i)});
  return plte;
}

// load takes a path, so the bytes pass through a scratch file that is removed before the result is
// returned.
int load_bytes(image* picture, const bytes& file, const char* name = "crafted.png", int flags = 0) {
  const std::string path = scratch(name);
  jpeg_test::write_file(path, file);
  const int result = picture->load(path.c_str(), flags);
  std::remove(path.c_str());
  return result;
}

TEST(ImagePng, EdgeCases) {
  // Entry 0 alone transparent, its colour shared by entry 5: entry 0's red
  // is raised by one and is the colour key.
  {
    png_spec s;
    s.plte = palette_of(8);
    // Bytes 15 to 17 are entry 5, which now repeats entry 0's colour of red 0, green 0, blue 255.
    // Without a changed red, a key on that colour would take entry 5's pixels too.
    s.plte[15] = s.plte[0], s.plte[16] = s.plte[1], s.plte[17] = s.plte[2];
    s.trns = {0};
    image picture;
    ASSERT_EQ(load_bytes(&picture, make_png(s)), 0);
    EXPECT_EQ(picture.transparent_color[2], 1);  // red
    EXPECT_NE(picture.flags & IMAGE_KEY_MADE_UNIQUE, 0u);
    EXPECT_NE(picture.flags & IMAGE_TRANSPARENT, 0u);
    EXPECT_EQ(picture.flags & IMAGE_ALPHA, 0u);
  }
  // Three alpha values: entries 3 and up are opaque.
  {
    png_spec s;
    s.plte = palette_of(8);
    // Several transparent entries cannot be told by one colour key, so this picture gets an alpha
    // DIB.
    s.trns = {0, 0, 0};
    // Each row begins with filter byte 0, so the top row's indices are 0, 3, 4, 7. tRNS is shorter
    // than the palette, and index 3 is the first without a value of its own.
    s.raw = {0, 0, 3, 4, 7, 0, 1, 2, 5, 6};
    image picture;
    ASSERT_EQ(load_bytes(&picture, make_png(s)), 0);
    const bytes alpha = alpha_rgba(picture);
    ASSERT_EQ(alpha.size(), 4u * 2 * 4);
    EXPECT_EQ(alpha[3], 0);       // index 0
    EXPECT_EQ(alpha[4 + 3], 255);  // index 3
    EXPECT_EQ(alpha[8 + 3], 255);
  }
  // A 2-bit palette picture is an 8-bit DIB of 256 entries, `colors` of them filled.
  {
    png_spec s;
    s.depth = 2;
    s.plte = palette_of(3);
    s.raw = {0, 0x1B, 0, 0xE4};  // indices 0 1 2 3 / 3 2 1 0
    image picture;
    ASSERT_EQ(load_bytes(&picture, make_png(s)), 0);
    EXPECT_EQ(picture.colors, 3);
    const bytes rgb = rgb_of(picture);
    EXPECT_EQ(rgb[3], 40);  // top row pixel 1: entry 1's red
    EXPECT_EQ(rgb[9], 0);   // entry 3 is unfilled: black
  }
  struct refusal {
    const char* what;
    png_spec spec;
    int expected;
  };
  png_spec long_palette;
  // A palette holds at most 256 entries of 3 bytes, 768 in all.
  long_palette.plte = bytes(800, 1);
  png_spec filter_method;
  filter_method.plte = palette_of(4);
  filter_method.filter = 1;
  // Copied for its valid palette; the filter is set back to 0 so that a single field is wrong,
  // here and in the compression case.
  png_spec interlace_method = filter_method;
  interlace_method.filter = 0, interlace_method.interlace = 2;
  png_spec compression_method = filter_method;
  compression_method.filter = 0, compression_method.compression = 1;
  png_spec bad_depth;
  bad_depth.color_type = 2, bad_depth.depth = 4;
  png_spec huge;
  // One byte of raw keeps make_png from filling in zero rows, which at this size would be 60000 x
  // 60001 bytes, about 3.6 GB.
  huge.color_type = 2, huge.width = 60000, huge.height = 60000, huge.raw = {0};
  const refusal refusals[] = {
      {"PLTE of 800 bytes", long_palette, ERROR_EOD},
      {"filter method 1", filter_method, int(0x86000301u)},
      {"interlace method 2", interlace_method, int(0x86000301u)},
      {"compression method 1", compression_method, ERROR_SOFT},
      {"RGB at 4 bits", bad_depth, ERROR_EOD},
      {"60000 x 60000", huge, IMAGE_TOO_LARGE},
  };
  for (const refusal& r : refusals) {
    image picture;
    EXPECT_EQ(load_bytes(&picture, make_png(r.spec)), r.expected) << r.what;
    EXPECT_EQ(picture.bitmap, nullptr) << r.what;
  }
  png_spec filtered;
  filtered.plte = palette_of(4);
  filtered.filter = 1;
  image picture;
  load_bytes(&picture, make_png(filtered));
  // A refused load leaves the type at 0 rather than FT_PNG.
  EXPECT_EQ(picture.type, 0);
}

// A picture whose data cannot fill it is refused before its memory is
// taken (a 629-byte interlaced file of 13 x 4,194,315 once took 870 MB);
// data that merely stops early still decodes.
TEST(ImagePng, ClaimsBeyondTheDataCostNoMemory) {
  struct row {
    const char* what;
    uint32_t width, height;
    uint8_t depth, interlace;
    size_t zero_bytes;  // zero bytes deflated into the IDAT; 0 for noisy rows
    uint32_t noisy_rows;
    size_t keep;  // bytes of the IDAT kept; 0 for all of it
    int expected;
  };
  // The sizes of the refused rows are within the pixel limit, so it is the lack of data that must
  // stop them. 13 pixels at 1 bit take 2 bytes plus a filter byte, and 4194315 such rows need
  // 12,582,945 bytes where the IDAT unpacks to 1000.
  const row rows[] = {
      {"interlaced 13 x 4194315 from 1000 bytes", 13, 4194315, 1, 1, 1000, 0, 0, ERROR_EOD},
      {"plain 13 x 4194315 from 1000 bytes", 13, 4194315, 1, 0, 1000, 0, 0, ERROR_EOD},
      {"10000 x 10000 from one byte", 10000, 10000, 1, 0, 1000, 0, 1, ERROR_EOD},
      {"data for half the rows", 300, 200, 8, 0, 0, 100, 0, 0},
  };
  for (const row& r : rows) {
    png_spec s;
    s.color_type = 0, s.depth = r.depth, s.width = r.width, s.height = r.height, s.interlace = r.interlace;
    if (r.zero_bytes) {
      s.raw.assign(r.zero_bytes, 0);
    } else {
      s.raw.resize(size_t(r.noisy_rows) * (r.width + 1));
      uint32_t seed = 1;
      // Noise hardly shrinks when deflated, so the IDAT stays in proportion to the rows it holds:
      // 100 rows of 301 bytes out of 200. Every 301st byte is left 0 because it is the row's
      // filter type.
      for (size_t i = 0; i < s.raw.size(); ++i) s.raw[i] = i % (r.width + 1) ? uint8_t((seed = seed * 1103515245u + 12345u) >> 24) : 0;
    }
    bytes file = make_png(s);
    if (r.keep) {
      // The IDAT chunk follows the signature and the 25 bytes of IHDR.
      const size_t idat = 8 + 25;
      const uint32_t length = uint32_t(file[idat]) << 24 | file[idat + 1] << 16 | file[idat + 2] << 8 | file[idat + 3];
      // Keeps the erase below from getting an end that lies before its start.
      ASSERT_LT(r.keep, length) << r.what;
      // The length must shrink together with the data, or the reader would look for the next chunk
      // in the wrong place.
      image_test::put32be(&file[idat], uint32_t(r.keep));
      file.erase(file.begin() + long(idat + 8 + r.keep), file.begin() + long(idat + 8 + length));
    }
    // Made after the file is built, so that the test's own large buffers are not counted, and
    // before the load it measures.
    largest_allocation watched;
    image picture;
    EXPECT_EQ(load_bytes(&picture, file), r.expected) << r.what;
    if (r.expected < 0) {
      EXPECT_LT(watched.bytes(), 1 << 20) << r.what;
      EXPECT_EQ(picture.bitmap, nullptr) << r.what;
    } else {
      EXPECT_EQ(picture.width, int(r.width)) << r.what;
    }
  }
}

// The pixel limit holds for any two sizes a header can give, without the
// product overflowing (a PNG of 3415541760 x 3227516928 once passed it).
TEST(ImagePng, ThePixelLimitHoldsForAnyTwoSizes) {
  struct row {
    int64_t width, height;
    bool over;
  };
  // The first product is about 1.1e19, past the signed 64-bit maximum of 9.2e18; wrapped, it would
  // be negative and seem small. 11585 x 11585 is 134,212,225 and still allowed. A side exactly at
  // the limit passes and one more does not, while a zero or negative side counts as over.
  const row rows[] = {
      {3415541760, 3227516928, true}, {4294967295, 4294967295, true}, {11585, 11585, false},
      {IMAGE_PIXEL_LIMIT, 1, false},  {IMAGE_PIXEL_LIMIT + 1, 1, true}, {1, IMAGE_PIXEL_LIMIT + 1, true},
      {0, 5, true},                   {5, -1, true},
  };
  for (const row& r : rows) EXPECT_EQ(image_detail::over_pixel_limit(r.width, r.height), r.over) << r.width << " x " << r.height;
  png_spec s;
  s.color_type = 0, s.depth = 8, s.width = 3415541760u, s.height = 3227516928u, s.raw = {0};
  image picture;
  // The same sizes taken through a real header, to show that load applies the limit to them.
  EXPECT_EQ(load_bytes(&picture, make_png(s)), IMAGE_TOO_LARGE);
}

// Every prefix and damaged bytes of a file give a result and never fault.
TEST(ImagePng, TruncatedAndDamagedFilesNeverFault) {
  const bytes file = jpeg_test::read_file(PNG_FIXTURES + "rgba8-i.png");
  for (size_t cut = 0; cut < file.size(); cut += 5) {
    image picture;
    const int result = load_bytes(&picture, bytes(file.begin(), file.begin() + long(cut)));
    // A prefix shorter than the 8-byte signature must fail. Longer ones may load or be refused,
    // and the test asks just that load returns.
    if (cut < 8) {
      EXPECT_LT(result, 0);
    }
  }
  // Damage starts behind the signature so that it reaches the chunk reader. XOR with a nonzero
  // value changes the byte whatever it was.
  for (size_t at = 8; at < file.size(); at += 3) {
    bytes damaged = file;
    damaged[at] ^= 0x5A;
    image picture;
    load_bytes(&picture, damaged);
  }
}

// ---- Writing ----

TEST(ImagePng, WrittenFilesPassPngcheckAndReloadEqual) {
  image source;
  ASSERT_EQ(source.load((PNG_FIXTURES + "rgb8.png").c_str(), 0), 0);
  const std::string path = scratch("written.png");
  struct row {
    int flags;
    unsigned long color;
    int expected;
  } rows[] = {{6, 0, 0}, {9, 0, 0}, {1, 0, 0}, {15, 0, 0}, {0x10006, 0x123456, 0}, {0, 0, ERROR_CANCEL}};
  const image_test::pages_cancelled cancelled;  // level 0 opens the options page
  for (const row& r : rows) {
    // Removing the last round's file makes the check after a cancelled export meaningful.
    std::remove(path.c_str());
    EXPECT_EQ(source.export_png(path.c_str(), r.flags, r.color), r.expected) << r.flags;
    if (r.expected != 0) {
      EXPECT_FALSE(jpeg_test::file_exists(path));
      continue;
    }
    if (jpeg_test::have_tool("pngcheck")) {
      EXPECT_EQ(jpeg_test::run("pngcheck -q " + path), 0) << r.flags;
    }
    image again;
    ASSERT_EQ(again.load(path.c_str(), 0), 0);
    EXPECT_EQ(rgb_of(again), rgb_of(source));
    EXPECT_EQ((again.flags & IMAGE_TRANSPARENT) != 0, (r.flags & 0x10000) != 0);
    if (r.flags & 0x10000) {
      EXPECT_EQ(again.transparent_color[2], 0x56);  // red of the GDI colour
      EXPECT_EQ(again.transparent_color[0], 0x12);
    }
  }
  // Levels 10 to 15 write as 6.
  const std::string six = scratch("six.png");
  ASSERT_EQ(source.export_png(six.c_str(), 6, 0), 0);
  ASSERT_EQ(source.export_png(path.c_str(), 15, 0), 0);
  // Comparing whole files also requires that the writer gives the same bytes for the same picture
  // each time.
  EXPECT_EQ(jpeg_test::read_file(six), jpeg_test::read_file(path));
  // The tEXt chunk: "Software", a zero byte and the application title.
  const bytes file = jpeg_test::read_file(path);
  const std::string text(file.begin(), file.end());
  const size_t at = text.find("tEXtSoftware");
  ASSERT_NE(at, std::string::npos);
  // The search finds the chunk's kind, and the big-endian length stands in the four bytes before
  // it. It counts 8 letters of the keyword, one zero byte and the title, which has no zero at its
  // end.
  const uint32_t length = uint32_t(file[at - 4]) << 24 | file[at - 3] << 16 | file[at - 2] << 8 | file[at - 1];
  EXPECT_EQ(length, 9 + std::strlen(support::app()->app_title));
  std::remove(six.c_str());
  std::remove(path.c_str());
}

}  // namespace
