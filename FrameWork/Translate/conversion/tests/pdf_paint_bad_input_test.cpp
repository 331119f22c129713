// Pages whose drawings the painter cannot take as they are: shadings and
// fills in colour spaces the reader refuses, a path of a million segments
// and pictures whose soft mask is missing or no picture. Each page paints to its end: what cannot be drawn is
// missing from the bitmap, and the square drawn after it is there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "FrameWork/Translate/conversion/tests/pdf_paint_pixels.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

// A 200 × 200 point page: the content given, then a blue square at 150 150
// 40 × 40. Objects: 5 the shading /Sh, 6 the picture /Im (4 × 4 RGB red)
// with the soft mask named by `mask`, 7 a grey 4 × 4 picture.
std::string bad_page(const std::string& content, const std::string& shading = "<< >>",
                     const std::string& mask = "", const std::string& picture_data = std::string(48, '\xC0')) {
  const std::string page_content = content + "\n0 0 1 rg 150 150 40 40 re f";
  std::string red;
  for (int n = 0; n < 16; ++n) red += std::string("\xFF\x00\x00", 3);
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Shading << /Sh 5 0 R >>"
      " /XObject << /Im 6 0 R /Grey 7 0 R >> >> /Contents 4 0 R >>",
      pth_stream_object("", page_content),
      shading,
      pth_stream_object("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8" +
                        (mask.empty() ? std::string() : " /SMask " + mask),
                    picture_data.size() == 48 ? red : picture_data),
      pth_stream_object("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
                    std::string(16, '\x40')),
  };
  return build_pdf(bodies, "/Root 1 0 R");
}

struct painted {
  pth_page_painter painter;
  iStream input;
  std::string bytes;
  explicit painted(std::string pdf) : bytes(std::move(pdf)) {
    input.set_silent();
    input.give_pointer(bytes.data(), int(bytes.size()));
    painter.input = &input;
    painter.set_default_options();
    painter.stream_to_image("bad");
  }
  // The pixel at a page point (96 dpi, 200-point page).
  uint32_t at(double x, double y) const {
    const int px = int(x * 96 / 72), py = int((200 - y) * 96 / 72);
    if (px < 0 || py < 0 || px >= painter.width || py >= painter.height) return 0xFFFFFFFFu;
    return painter.pixels[size_t(py) * size_t(painter.width) + size_t(px)];
  }
};

TEST(PdfPaintBadInput, WhatCannotBeDrawnIsMissingAndThePageGoesOn) {
  const std::string f = "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >>";
  std::string million = "0 0 0 rg 10 10 m\n";
  million.reserve(12 * 1000000);
  for (int n = 0; n < 1000000; ++n) million += n % 2 ? "10 90 l\n" : "90 90 l\n";
  million += "10 10 l f";
  struct row {
    const char* name;
    std::string content, shading, mask;
    uint32_t at_30_70;  // a pixel inside what was drawn first
  } rows[] = {
      {"a shading in the pattern space", "q 10 10 80 80 re W n /Sh sh Q",
       "<< /ShadingType 2 /ColorSpace /Pattern /Coords [10 0 90 0] " + f + " >>", "", 0xFFFFFF},
      {"a shading in a space of no known name", "q 10 10 80 80 re W n /Sh sh Q",
       "<< /ShadingType 2 /ColorSpace /NoSuchSpace /Coords [10 0 90 0] " + f + " >>", "", 0xFFFFFF},
      {"a shading in an indexed space without its table", "q 10 10 80 80 re W n /Sh sh Q",
       "<< /ShadingType 2 /ColorSpace [/Indexed /DeviceRGB 1] /Coords [10 0 90 0] " + f + " >>", "", 0xFFFFFF},
      {"a mesh shading in the pattern space", "/Sh sh",
       "<< /ShadingType 4 /ColorSpace /Pattern /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
       "/Decode [0 200 0 200 0 1] /Length 0 >>\nstream\n\nendstream", "", 0xFFFFFF},
      // As pdftoppm paints it: the one component taken as grey.
      {"a fill in a space of no known name", "/NoSuchSpace cs 0.5 sc 10 10 80 80 re f", "<< >>", "", 0x808080},
      {"a path of a million segments", million, "<< >>", "", 0x000000},
      {"a picture whose soft mask is missing", "q 80 0 0 80 10 10 cm /Im Do Q", "<< >>", "99 0 R", 0xFF0000},
      {"a picture whose soft mask is no picture", "q 80 0 0 80 10 10 cm /Im Do Q", "<< >>", "1 0 R", 0xFF0000},
      {"a picture masked by itself", "q 80 0 0 80 10 10 cm /Im Do Q", "<< >>", "6 0 R", 0xFF0000},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    painted page(bad_page(r.content, r.shading, r.mask));
    ASSERT_EQ(page.painter.painted, 0);
    ASSERT_GT(page.painter.width, 0);
    auto near = [](uint32_t got, uint32_t want) {
      for (int shift : {0, 8, 16})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2) return false;
      return true;
    };
    EXPECT_TRUE(near(page.at(30, 70), r.at_30_70)) << std::hex << page.at(30, 70);
    EXPECT_EQ(page.at(170, 170), 0x0000FFu);  // the square drawn after it
  }
}

}  // namespace
