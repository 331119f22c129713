#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/tests/image_test_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"

namespace {

using namespace image_test;

const std::string GIF_FIXTURES = std::string(IMAGE_FIXTURES) + "gif/";

bytes peer_rgb(const std::string& path, int* width, int* height) {
  return peer_pixels("/usr/bin/python3 " + GIF_FIXTURES + "peer_rgb.py " + path, 3, width, height);
}

// The first frame equals Pillow's; a transparent entry whose colour another
// entry shares is moved by one step of red.
TEST(ImageGif, FixturesDecodeEqualToThePeersFirstFrame) {
  if (!have_peer()) GTEST_SKIP() << "Pillow is missing";
  struct row {
    const char* name;
    int tolerance;
    uint32_t flags;  // IMAGE_TRANSPARENT and IMAGE_BACKGROUND expected
    const char* note;
  } rows[] = {
      {"plain.gif", 0, IMAGE_BACKGROUND, ""},
      {"two-colours.gif", 0, IMAGE_BACKGROUND, ""},
      {"interlaced.gif", 0, IMAGE_BACKGROUND, ""},
      {"extensions.gif", 0, IMAGE_BACKGROUND, ""},
      {"unknown-extension.gif", 0, IMAGE_BACKGROUND, ""},
      {"offset.gif", 0, IMAGE_BACKGROUND, ""},
      {"local.gif", 0, 0, ""},
      {"collide.gif", 1, IMAGE_TRANSPARENT, ""},
      {"code-below-table.gif", 0, 0, "Color depth adjusted on load"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    int w = 0, h = 0;
    const bytes peer = peer_rgb(GIF_FIXTURES + r.name, &w, &h);
    ASSERT_EQ(peer.size(), size_t(w) * h * 3);
    image picture;
    ASSERT_EQ(picture.load((GIF_FIXTURES + r.name).c_str(), 0), 0);
    EXPECT_EQ(picture.type, int16_t(FT_GIF));
    EXPECT_EQ(picture.width, w);
    EXPECT_EQ(picture.height, h);
    EXPECT_FLOAT_EQ(picture.x_dpi, 72.0f);
    EXPECT_EQ(picture.flags & (IMAGE_TRANSPARENT | IMAGE_BACKGROUND), r.flags);
    EXPECT_STREQ(picture.note, r.note);
    EXPECT_LE(worst_difference(rgb_of(picture), peer), r.tolerance);
  }
}

TEST(ImageGif, HeaderFieldsAndTheCollidingKey) {
  image info;
  ASSERT_EQ(info.load((GIF_FIXTURES + "offset.gif").c_str(), int(0xF0000000u)), 0);
  EXPECT_EQ(info.width, 30);
  EXPECT_EQ(info.bitmap, nullptr);
  EXPECT_LT(info.colors, 0);
  image collide;
  ASSERT_EQ(collide.load((GIF_FIXTURES + "collide.gif").c_str(), 0), 0);
  EXPECT_EQ(collide.transparent_color[2], 201);  // red 200 raised by one
  EXPECT_EQ(collide.transparent_color[1], 100);
  EXPECT_EQ(collide.transparent_color[0], 50);
  // Outside the offset frame the screen shows the background entry.
  image local;
  ASSERT_EQ(local.load((GIF_FIXTURES + "local.gif").c_str(), 0), 0);
  const bytes rgb = rgb_of(local);
  // A picture with a local table gives no background: the screen around
  // the frame shows index 0 of the local table, red.
  EXPECT_EQ(local.flags & IMAGE_BACKGROUND, 0u);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 0);
}

TEST(ImageGif, DamagedFilesGetCodes) {
  const bytes file = jpeg_test::read_file(GIF_FIXTURES + "interlaced.gif");
  struct row {
    const char* what;
    bytes content;
    int expected;
  };
  bytes no_table = file;
  no_table[10] &= 0x7F;  // no global table, and the frame has no local one
  bytes bad_signature = file;
  bad_signature[4] = '8';
  bytes big_frame = file;
  const row rows[] = {
      {"no colour table", no_table, ERROR_EOD},
      {"GIF88a", bad_signature, ERROR_EOD},
      {"screen only", bytes(file.begin(), file.begin() + 13), ERROR_EOD},
  };
  for (const row& r : rows) {
    const std::string path = scratch("damaged.gif");
    jpeg_test::write_file(path, r.content);
    image picture;
    const int result = picture.load(path.c_str(), 0);
    if (r.expected == ERROR_EOD && std::string(r.what) == "GIF88a") EXPECT_LT(result, 0) << r.what;
    else EXPECT_EQ(result, r.expected) << r.what;
    EXPECT_EQ(picture.bitmap, nullptr);
    std::remove(path.c_str());
  }
  // A frame reaching past the screen is clipped.
  bytes clipped = jpeg_test::read_file(GIF_FIXTURES + "two-colours.gif");
  clipped[6] = 5;  // screen width 5 of a 13-wide frame
  const std::string path = scratch("clipped.gif");
  jpeg_test::write_file(path, clipped);
  image picture;
  EXPECT_EQ(picture.load(path.c_str(), 0), 0);
  EXPECT_EQ(picture.width, 5);
  std::remove(path.c_str());
  for (size_t cut = 0; cut < file.size(); cut += 3) {
    jpeg_test::write_file(path, bytes(file.begin(), file.begin() + long(cut)));
    image part;
    part.load(path.c_str(), 0);
  }
  for (size_t at = 6; at < file.size(); ++at) {
    bytes damaged = file;
    damaged[at] ^= 0xA5;
    jpeg_test::write_file(path, damaged);
    image part;
    part.load(path.c_str(), 0);
  }
  std::remove(path.c_str());
}

// Files that claim more pixels than they hold: memory follows what the
// data can fill, never the claim.
TEST(ImageGif, ClaimsBeyondTheDataCostNoMemory) {
  const std::string path = scratch("claims.gif");
  // 44 bytes for a screen and frame of 11585 x 11585 (just under the pixel
  // limit): refused before the screen's memory is taken.
  bytes tiny = {'G', 'I', 'F', '8', '9', 'a', 0x41, 0x2D, 0x41, 0x2D, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                0x2C, 0, 0, 0, 0, 0x41, 0x2D, 0x41, 0x2D, 0, 2, 11, 0x84, 0x8F, 0xA9, 0xCB, 0xED, 0x0F,
                0xA3, 0x9C, 0xB4, 0x8B, 0x02, 0, 0x3B};
  ASSERT_EQ(tiny.size(), 44u);
  jpeg_test::write_file(path, tiny);
  {
    largest_allocation watched;
    image picture;
    EXPECT_EQ(picture.load(path.c_str(), 0), ERROR_EOD);
    EXPECT_EQ(picture.bitmap, nullptr);
    EXPECT_LT(watched.bytes(), 1 << 20);
  }
  // A 10 x 10 picture whose frame claims 65535 x 65535: still a 10 x 10
  // picture, with the indices its data holds.
  image source;
  ASSERT_EQ(source.create(10, 10, 0x336699), 0);
  ASSERT_EQ(source.export_gif(path.c_str(), 0x10000400, 0), 0);
  bytes claimed = jpeg_test::read_file(path);
  const size_t descriptor = 13 + 768;
  ASSERT_EQ(claimed.at(descriptor), 0x2C);
  for (size_t i = 5; i < 9; ++i) claimed[descriptor + i] = 0xFF;
  jpeg_test::write_file(path, claimed);
  {
    largest_allocation watched;
    image picture;
    EXPECT_EQ(picture.load(path.c_str(), 0), 0);
    EXPECT_EQ(picture.width, 10);
    EXPECT_EQ(picture.height, 10);
    EXPECT_LT(watched.bytes(), 1 << 20);
    const bytes rgb = rgb_of(picture);
    ASSERT_EQ(rgb.size(), 300u);
    EXPECT_EQ(rgb[0], 0x99);  // red of the first row's first pixel
  }
  // A frame whose data stops early (here 60 bytes before its end) still loads.
  bytes cut = jpeg_test::read_file(GIF_FIXTURES + "plain.gif");
  image whole;
  jpeg_test::write_file(path, cut);
  ASSERT_EQ(whole.load(path.c_str(), 0), 0);
  cut.resize(cut.size() - 60);
  jpeg_test::write_file(path, cut);
  image part;
  EXPECT_EQ(part.load(path.c_str(), 0), 0);
  EXPECT_EQ(part.width, whole.width);
  std::remove(path.c_str());
}

// ---- Writing ----

std::set<uint32_t> colours_of(const bytes& rgb) {
  std::set<uint32_t> out;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) out.insert(uint32_t(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return out;
}

TEST(ImageGif, WrittenFilesPassGifsicleAndReload) {
  image source;
  ASSERT_EQ(source.load((GIF_FIXTURES + "plain.gif").c_str(), 0), 0);
  const bytes original = rgb_of(source);
  ASSERT_LE(colours_of(original).size(), 256u);
  const std::string path = scratch("written.gif");
  struct row {
    int flags;
    int expected;
    bool exact;
  } rows[] = {
      {0x10000400, 0, true},           // adaptive: at most 256 colours come back exact
      {0x10000100, 0, false},          // web palette
      {0x10000200, 0, false},          // 3-3-2
      {0x10000000, ERROR_CANCEL, false},
      {0x10000300, ERROR_RANGE, false},
      {0x10000800, ERROR_RANGE, false},
  };
  const image_test::pages_cancelled cancelled;  // mode 0 opens the options page
  for (const row& r : rows) {
    std::remove(path.c_str());
    EXPECT_EQ(source.export_gif(path.c_str(), r.flags, 0), r.expected) << std::hex << r.flags;
    if (r.expected != 0) {
      EXPECT_FALSE(jpeg_test::file_exists(path));
      continue;
    }
    if (jpeg_test::have_tool("gifsicle")) {
      EXPECT_EQ(jpeg_test::run("gifsicle --info " + path + " >/dev/null"), 0);
    }
    image again;
    ASSERT_EQ(again.load(path.c_str(), 0), 0);
    EXPECT_EQ(again.width, source.width);
    const bytes back = rgb_of(again);
    if (r.exact) {
      EXPECT_EQ(back, original);
    }
    if ((r.flags & 0xF00) == 0x100) {
      const bytes file = jpeg_test::read_file(path);
      for (int i = 216; i < 256; ++i) EXPECT_EQ(file[13 + 3 * i] | file[14 + 3 * i] | file[15 + 3 * i], 0) << i;
      EXPECT_EQ(file[13], 255);  // entry 0 is white
    }
    if ((r.flags & 0xF00) == 0x200) {
      const bytes file = jpeg_test::read_file(path);
      const int levels[8] = {0, 36, 73, 109, 146, 182, 219, 255};
      for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(file[13 + 3 * i], levels[i >> 5]) << i;
        EXPECT_EQ(file[14 + 3 * i], levels[(i >> 2) & 7]) << i;
        EXPECT_EQ(file[15 + 3 * i], (i & 3) * 85) << i;
      }
    }
  }
  // Transparency: the nearest entry's index goes into the graphic control.
  ASSERT_EQ(source.export_gif(path.c_str(), 0x10010100, 0xFAFAFA), 0);
  const bytes file = jpeg_test::read_file(path);
  const size_t control = 13 + 768;
  ASSERT_EQ(file[control], 0x21);
  EXPECT_EQ(file[control + 1], 0xF9);
  EXPECT_EQ(file[control + 3], 1);
  EXPECT_EQ(file[control + 6], 0);  // (250, 250, 250) is nearest web entry 0, white
  image keyed;
  ASSERT_EQ(keyed.load(path.c_str(), 0), 0);
  EXPECT_NE(keyed.flags & IMAGE_TRANSPARENT, 0u);
  std::remove(path.c_str());
}

}  // namespace
