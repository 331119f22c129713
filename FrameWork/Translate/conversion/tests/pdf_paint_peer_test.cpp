// Pages of drawings painted into the page bitmap against pdftoppm's
// rendering of the same hand-written pages at 96 dpi: at most 2% of pixels
// differ by more than a tenth of the range in a channel. Text is compared
// by the ink's box on each line, never by glyph pixels, as the fonts of the
// two renderers differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "FrameWork/Translate/conversion/tests/pdf_paint_pixels.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

// A 200 × 200 point page with the content given. Its resources: the
// graphics states /Half (fill and stroke opacity 0.5) and /FillHalf (fill
// opacity 0.5), the stencil /St (8 × 8, one bit a pixel, in quarters), the RGB picture /Im (4 × 4, red, green, blue and yellow
// quarters) and the same picture /Ms under a soft mask that hides its left
// half, and the font /F1 (Helvetica).
std::string drawing_pdf(const std::string& content) {
  // The stencil's quarters: ink at the upper left and the lower right.
  std::string checker;
  for (int row = 0; row < 8; ++row) checker.push_back(char(row < 4 ? 0x0F : 0xF0));
  std::string quarters;
  const char* colours[4][4] = {{"\xFF\x00\x00", "\xFF\x00\x00", "\x00\xFF\x00", "\x00\xFF\x00"},
                               {"\xFF\x00\x00", "\xFF\x00\x00", "\x00\xFF\x00", "\x00\xFF\x00"},
                               {"\x00\x00\xFF", "\x00\x00\xFF", "\xFF\xFF\x00", "\xFF\xFF\x00"},
                               {"\x00\x00\xFF", "\x00\x00\xFF", "\xFF\xFF\x00", "\xFF\xFF\x00"}};
  for (const auto& row : colours)
    for (const char* pixel : row) quarters.append(pixel, 3);
  std::string half;
  for (int row = 0; row < 4; ++row) half += std::string("\x00\x00\xFF\xFF", 4);
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /ExtGState << /Half << /Type /ExtGState /ca 0.5 /CA"
      " 0.5 >> /FillHalf << /Type /ExtGState /ca 0.5 >> >> /XObject << /St 5 0 R /Im 6 0 R /Ms 7 0 R >> /Font << /F1 9 0 R >> >>"
      " /Contents 4 0 R >>",
      pth_stream_object("", content),
      pth_stream_object("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1",
                    checker),
      pth_stream_object("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                    quarters),
      pth_stream_object("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8"
                    " /SMask 8 0 R",
                    quarters),
      pth_stream_object("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
                    half),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
  };
  return build_pdf(bodies, "/Root 1 0 R");
}

// Paints the page with the converter and with pdftoppm -r 96 (P6 bytes).
struct painted_pair {
  pth_page_painter ours;
  std::string theirs;
  int status = -1;
};

void paint_both(const std::string& bytes, painted_pair* pair) {
  peer::scratch_folder folder;
  const std::string pdf = folder.path() + "/page.pdf";
  peer::write_file(pdf, bytes);
  peer::output("pdftoppm -r 96 -singlefile " + pdf + " " + folder.path() + "/page", &pair->status);
  pair->theirs = peer::read_file(folder.path() + "/page.ppm");
  iStream input;
  input.set_silent();
  input.give_pointer(const_cast<char*>(bytes.data()), int(bytes.size()));
  pair->ours.input = &input;
  pair->ours.set_default_options();
  pair->ours.stream_to_image("page");
  pair->ours.input = nullptr;
}

// A rough picture of a page for a failing case: '#' where ink is.
void dump(const std::vector<uint32_t>& pixels, int width, int height) {
  for (int y = 0; y < height; y += 12) {
    std::string line;
    for (int x = 0; x < width; x += 6) line += pixels[size_t(y) * size_t(width) + size_t(x)] == 0xFFFFFF ? '.' : '#';
    std::printf("%s\n", line.c_str());
  }
}

TEST(PdfPaintPeer, DrawingsMatchPdftoppm) {
  if (!peer::have("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  // Two squares one inside the other, drawn the same way round, and a
  // five-pointed star whose middle is wound twice.
  const std::string nested = "20 20 m 180 20 l 180 180 l 20 180 l h 60 60 m 140 60 l 140 140 l 60 140 l h ";
  const std::string star = "100 190 m 153 18 l 10 125 l 190 125 l 47 18 l h ";
  const std::string circle = "100 170 m 138.66 170 170 138.66 170 100 c 170 61.34 138.66 30 100 30 c "
                             "61.34 30 30 61.34 30 100 c 30 138.66 61.34 170 100 170 c h ";
  struct row {
    const char* name;
    std::string content;
  } rows[] = {
      {"nested squares, non-zero", "1 0 0 rg " + nested + "f"},
      {"nested squares, even-odd", "1 0 0 rg " + nested + "f*"},
      {"a star, non-zero", "0 0 1 rg " + star + "f"},
      {"a star, even-odd", "0 0 1 rg " + star + "f*"},
      {"a circle of curves, filled and stroked", "1 1 0 rg 0 0 0 RG 3 w " + circle + "B"},
      {"nested squares filled and stroked, even-odd", "0 1 0 rg 0 0 1 RG 6 w " + nested + "B*"},
      {"butt, round and square caps",
       "0 0 0 RG 16 w 0 J 40 40 m 160 40 l S 1 J 40 100 m 160 100 l S 2 J 40 160 m 160 160 l S"},
      {"miter, round and bevel joins",
       "0 0 0.5 RG 3 w 0 j 20 30 m 40 80 l 60 30 l S 1 j 80 30 m 100 80 l 120 30 l S 2 j 140 30 m 160 80 l 180 30 l S"
       " 0 J 0 j 20 120 m 100 180 l 180 120 l S"},
      {"dashes", "0 0 0 RG 3 w [12 6] 0 d 20 50 m 180 50 l S [4 4] 2 d 20 100 m 180 100 l S [] 0 d 20 150 m 180 150 l S"},
      {"a thin stroke of one point", "1 0 0 RG 1 w 20 20 m 180 180 l S 20 180 m 180 20 l S"},
      {"a stroke under a turned matrix", "q 0.7071 0.7071 -0.7071 0.7071 100 0 cm 0 0 0 RG 4 w 20 20 m 120 20 l S Q"},
      {"a fill under a turned matrix", "q 0.866 0.5 -0.5 0.866 100 10 cm 1 0 0 rg 0 0 80 60 re f Q"},
      {"a rectangle clip", "q 50 50 100 100 re W n 0 0 1 rg 0 0 200 200 re f Q 1 0 0 rg 160 160 30 30 re f"},
      {"a round clip", "q " + circle + "W n 0 0.5 0 rg 0 0 200 100 re f 1 0 0 rg 0 100 200 100 re f Q"},
      {"an even-odd clip of a star", "q " + star + "W* n 0 0 0 rg 0 0 200 200 re f Q"},
      {"two clips intersected", "q 0 0 120 200 re W n 80 0 120 200 re W n 0 0 1 rg 0 0 200 200 re f Q"},
      {"clips saved and restored", "q 0 0 100 100 re W n 1 0 0 rg 0 0 200 200 re f Q 0 0 1 rg 120 120 60 60 re f"},
      {"a half-opaque fill over another", "0 0 1 rg 20 20 100 100 re f /FillHalf gs 1 0 0 rg 80 80 100 100 re f"},
      {"a half-opaque stroke", "0 0 1 rg 50 50 100 100 re f /Half gs 1 0 0 RG 20 w 20 100 m 180 100 l S"},
      {"a half-opaque even-odd fill", "/FillHalf gs 0 0.5 0 rg " + nested + "f*"},
      {"a stencil in the fill colour", "1 0 0 rg q 160 0 0 160 20 20 cm /St Do Q"},
      {"a picture", "q 160 0 0 160 20 20 cm /Im Do Q"},
      {"a picture turned by 30 degrees", "q 103.9 60 -60 103.9 80 20 cm /Im Do Q"},
      {"a picture turned a quarter", "q 0 120 -120 0 160 40 cm /Im Do Q"},
      {"a stencil turned by 30 degrees", "1 0 0 rg q 103.9 60 -60 103.9 80 20 cm /St Do Q"},
      {"a picture under a soft mask, turned by 30 degrees",
       "0 0 1 rg 0 0 200 100 re f q 103.9 60 -60 103.9 80 20 cm /Ms Do Q"},
      {"a picture slanted", "q 120 0 40 120 20 40 cm /Im Do Q"},
      {"a picture under a soft mask", "0 0 1 rg 0 0 200 100 re f q 160 0 0 160 20 20 cm /Ms Do Q"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    painted_pair pair;
    paint_both(drawing_pdf(r.content), &pair);
    ASSERT_EQ(pair.status, 0);
    ASSERT_EQ(pair.ours.painted, 0);
    const double percent = pth_differing_percent(pair.ours.pixels, pair.ours.width, pair.ours.height, pair.theirs);
    EXPECT_LE(percent, 2.0);
    if (std::getenv("PTH_PAINT_DUMP")) {
      std::printf("%s: %.2f%%\n", r.name, percent);
      if (percent > 2.0) dump(pair.ours.pixels, pair.ours.width, pair.ours.height);
    }
  }
}

// The ink's box (left, top, right, bottom) on each band of rows with ink,
// the bands cut by rows without any.
std::vector<std::vector<int>> line_boxes(int width, int height, const std::function<bool(int, int)>& inked) {
  std::vector<std::vector<int>> boxes;
  bool open = false;
  for (int y = 0; y < height; ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < width; ++x)
      if (inked(x, y)) {
        if (left < 0) left = x;
        right = x;
      }
    if (left < 0) {
      open = false;
      continue;
    }
    if (!open) boxes.push_back({left, y, right, y});
    open = true;
    std::vector<int>& box = boxes.back();
    box[0] = std::min(box[0], left);
    box[2] = std::max(box[2], right);
    box[3] = y;
  }
  return boxes;
}

TEST(PdfPaintPeer, TextLinesInkWhereStandsPdftoppmInks) {
  if (!peer::have("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  // Three lines of different sizes, a word spaced out by its positions,
  // and a line in colour.
  const std::string content =
      "BT /F1 24 Tf 20 160 Td (Painted text) Tj ET "
      "BT /F1 14 Tf 20 120 Td [(Spaced) -2000 (apart)] TJ ET "
      "BT /F1 18 Tf 0 0 1 rg 40 70 Td (Blue, indented) Tj ET "
      "BT /F1 10 Tf 20 30 Td (The smallest line of all.) Tj ET";
  painted_pair pair;
  paint_both(drawing_pdf(content), &pair);
  ASSERT_EQ(pair.status, 0);
  ASSERT_EQ(pair.ours.painted, 0);
  const pth_page_painter& ours = pair.ours;
  const pth_ppm theirs = pth_read_ppm(pair.theirs);
  ASSERT_NE(theirs.rgb, nullptr);
  auto dark = [](int r, int g, int b) { return std::min({r, g, b}) < 128; };
  const auto mine = line_boxes(ours.width, ours.height, [&](int x, int y) {
    const uint32_t p = ours.pixels[size_t(y) * size_t(ours.width) + size_t(x)];
    return dark(int(p >> 16) & 0xFF, int(p >> 8) & 0xFF, int(p) & 0xFF);
  });
  const auto poppler = line_boxes(theirs.width, theirs.height, [&](int x, int y) {
    const uint8_t* p = theirs.rgb + (size_t(y) * size_t(theirs.width) + size_t(x)) * 3;
    return dark(p[0], p[1], p[2]);
  });
  ASSERT_EQ(mine.size(), 4u);
  ASSERT_EQ(poppler.size(), 4u);
  for (size_t n = 0; n < mine.size(); ++n) {
    SCOPED_TRACE(n);
    // The edges of a line's ink agree within 3 pixels (a point is 1.33):
    // the faces differ, the positions are the page's own.
    for (int edge = 0; edge < 4; ++edge) EXPECT_NEAR(mine[n][size_t(edge)], poppler[n][size_t(edge)], 3) << edge;
  }
}

}  // namespace
