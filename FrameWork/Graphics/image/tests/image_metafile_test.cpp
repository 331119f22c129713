#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/tests/image_test_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"

namespace {

using namespace image_test;

const std::string METAFILE_FIXTURES = std::string(IMAGE_FIXTURES) + "metafile/";

bool have_metafile_peers() {
  return have_peer() && std::system("command -v inkscape >/dev/null && command -v wmf2gd >/dev/null && "
                                    "command -v rsvg-convert >/dev/null") == 0;
}

// The share of our pixels (in per cent) that match no peer pixel at or next
// to their place within `limit` on every channel: edges are smoothed by the
// peers and may fall one pixel apart, a wrong colour or place is counted.
double share_unmatched(const bytes& ours, const bytes& theirs, int width, int height, int limit) {
  if (ours.size() != theirs.size() || ours.size() != size_t(width) * height * 3 || ours.empty()) return 100;
  size_t unmatched = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* a = &ours[(size_t(y) * width + x) * 3];
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy)
        for (int dx = -1; dx <= 1 && !matched; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const uint8_t* b = &theirs[(size_t(ny) * width + nx) * 3];
          matched = std::abs(a[0] - b[0]) <= limit && std::abs(a[1] - b[1]) <= limit && std::abs(a[2] - b[2]) <= limit;
        }
      if (!matched) ++unmatched;
    }
  return 100.0 * unmatched / (size_t(width) * height);
}

// Metafiles from independent writers play within a tolerance of
// independent renderers: libEMF's files and Inkscape's enhanced metafile
// against Inkscape's reader, Inkscape's placeable Windows metafile against
// libwmf, and both Inkscape files against the SVG they were written from.
TEST(ImageMetafile, PlaysLikeIndependentRenderers) {
  if (!have_metafile_peers()) GTEST_SKIP() << "inkscape, wmf2gd or rsvg-convert missing";
  struct row {
    const char* file;
    const char* peer_file;
    double tolerance;  // per cent of pixels
  } rows[] = {
      // Wide pens: their edges fall further apart.
      {"shapes.emf", "shapes.emf", 3},
      {"mapped.emf", "mapped.emf", 1},
      {"transform.emf", "transform.emf", 1},
      {"drawing.emf", "drawing.emf", 1},
      {"drawing.emf", "drawing.svg", 1.5},
      {"drawing.wmf", "drawing.wmf", 2},
      {"drawing.wmf", "drawing.svg", 1.5},
  };
  for (const row& r : rows) {
    image picture;
    // Resolution selector 1: 96 pixels per inch.
    ASSERT_EQ(picture.load((METAFILE_FIXTURES + r.file).c_str(), 0x10000), 0) << r.file;
    EXPECT_EQ(picture.flags & IMAGE_PLAYBACK_FAILED, 0u) << r.file;
    const bytes ours = rgb_of(picture);
    int w = 0, h = 0;
    const bytes theirs = peer_pixels("/usr/bin/python3 " + METAFILE_FIXTURES + "peer_rgb.py " + METAFILE_FIXTURES +
                                         r.peer_file + " " + std::to_string(picture.width) + " " +
                                         std::to_string(picture.height),
                                     3, &w, &h);
    ASSERT_EQ(w, picture.width) << r.file;
    ASSERT_EQ(h, picture.height) << r.file;
    const double share = share_unmatched(ours, theirs, w, h, 48);
    EXPECT_LT(share, r.tolerance) << r.file << " against " << r.peer_file;
    if (std::getenv("IMAGE_METAFILE_DUMP")) {
      picture.export_png(scratch(std::string(r.file) + ".ours.png").c_str(), 0x10000006, 0);
      std::printf("%s vs %s: %.2f%%\n", r.file, r.peer_file, share);
    }
  }
}

}  // namespace
