// Shadings painted into the page bitmap against pdftoppm's rendering of
// the same hand-written pages: at most 2% of pixels differ by more than a
// tenth of the range in a channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "FrameWork/Translate/conversion/tests/pdf_paint_pixels.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"
#include "Platform/win/gdi.h"

namespace {

// A 200 × 200 point page showing /Sh (object 5), by default in the box
// 50 50 100 × 100, clipped to it.
const char* const in_the_box = "q 50 50 100 100 re W n 100 0 0 100 50 50 cm /Sh sh Q";

// Objects refer to each other by position: the page's resources name 5 0 R, which is `shading`,
// and a shading may name 6 0 R, which is `object_6`. The default empty dictionary fills that place
// when nothing refers to it.
std::string shade_pdf(const std::string& shading, const std::string& object_6 = "<< >>",
                      const std::string& content = in_the_box) {
  // Keep the order of this list: adding or moving an entry shifts the numbers that the "n 0 R"
  // references inside the strings rely on. The content's /Length is taken from the string itself,
  // so any content can be passed in.
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Shading << /Sh 5 0 R >> >>"
      " /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      shading,
      object_6};
  return build_pdf(bodies, "/Root 1 0 R");
}

// The share of pixels (in percent) differing by more than 10% in a channel.
double differing_percent(const pth_page_painter& ours, const std::string& ppm) {
  return pth_differing_percent(ours.pixels, ours.width, ours.height, ppm);
}

// Each row is rendered twice from the same bytes, by pdftoppm through a file on disk and by the
// painter from memory, and the two bitmaps are then compared. A failed EXPECT lets the remaining
// rows run, while a failed ASSERT leaves the whole test.
TEST(PdfShade, ShadingsMatchPdftoppm) {
  if (!peer::have("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  // With /N 1 the colour is a straight mix of C0 and C1, so halfway along the axis it is (0.5, 0,
  // 0.5).
  const std::string red_to_blue = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";
  struct row {
    const char* name;
    // Under the default content the coordinates are fractions of the box: the matrix maps x to 50
    // + 100x, so an axis from 0.25 to 0.75 runs from 75 to 125 points and leaves 25 points on
    // either side for /Extend to fill or not.
    std::string shading;
    // The function programs find x and y on the stack and leave red, green and blue. "{ 0 }" gives
    // (x, y, 0), while the one in page units gives ((y - 40) / 120, (x - 40) / 120, 0.5), so at x
    // = 100, y = 40 the colour is (0, 0.5, 0.5). Their /Length is written by hand and has to
    // follow any edit of the program: "{ exch 0.5 }" is 12 bytes.
    std::string object_6 = "<< >>";
    // Members are filled in order, so a row with its own content must also write out object 6,
    // even if only as "<< >>".
    std::string content = in_the_box;
  } rows[] = {
      {"axial across the box", "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function " +
                                   red_to_blue + " >>"},
      {"axial up the box", "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 0 1] /Function " +
                               red_to_blue + " >>"},
      {"axial toward smaller x", "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [1 0 0 0] /Function " +
                                     red_to_blue + " >>"},
      {"axial over the middle, extended both ways",
       "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0.25 0 0.75 0] /Extend [true true] /Function " +
           red_to_blue + " >>"},
      {"axial over the middle, extended at the start",
       "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0.25 0 0.75 0] /Extend [true false] /Function " +
           red_to_blue + " >>"},
      {"axial over the middle, extended at the end",
       "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0.25 0 0.75 0] /Extend [false true] /Function " +
           red_to_blue + " >>"},
      {"axial over the middle, not extended",
       "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0.25 0 0.75 0] /Function " + red_to_blue + " >>"},
      {"function-based over the default domain", "<< /ShadingType 1 /ColorSpace /DeviceRGB /Function 6 0 R >>",
       "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Length 5 >>\nstream\n{ 0 }\nendstream"},
      {"radial from a point, extended at the start",
       "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0.5 0.5 0.1 0.5 0.5 0.5] /Extend [true false] "
       "/Function " + red_to_blue + " >>"},
      // Shadings whose coordinates lie outside their matrix's unit square:
      // `sh` fills the clip, or the whole page.
      {"axial in page units, clipped to a box",
       "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [60 0 140 0] /Function " + red_to_blue + " >>", "<< >>",
       "q 50 50 100 100 re W n /Sh sh Q"},
      {"axial in page units over the whole page, extended both ways",
       "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 40 0 160] /Extend [true true] /Function " +
           red_to_blue + " >>", "<< >>", "/Sh sh"},
      {"axial under a turning matrix, clipped",
       "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 80 0] /Extend [true true] /Function " + red_to_blue +
           " >>", "<< >>", "q 20 20 160 160 re W n 0.7071 0.7071 -0.7071 0.7071 100 40 cm /Sh sh Q"},
      {"axial within its BBox",
       "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [40 0 160 0] /Extend [true true] /BBox [30 60 170 140] "
       "/Function " + red_to_blue + " >>", "<< >>", "/Sh sh"},
      {"function-based over a domain of page units",
       "<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [40 160 40 160] /Function 6 0 R >>",
       "<< /FunctionType 4 /Domain [40 160 40 160] /Range [0 1 0 1 0 1] /Length 42 >>\nstream\n"
       "{ 40 sub 120 div exch 40 sub 120 div 0.5 }\nendstream", "/Sh sh"},
      {"function-based placed by its Matrix",
       "<< /ShadingType 1 /ColorSpace /DeviceRGB /Matrix [120 0 0 80 40 60] /Function 6 0 R >>",
       "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Length 12 >>\nstream\n"
       "{ exch 0.5 }\nendstream", "/Sh sh"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Declared before the painter and the input, so the buffer handed to them by pointer outlives
    // both. It is not const because give_pointer takes a pointer to writable characters.
    std::string bytes = shade_pdf(r.shading, r.object_6, r.content);
    peer::scratch_folder folder;
    const std::string pdf = folder.path() + "/shade.pdf";
    peer::write_file(pdf, bytes);
    // Starts as a failure, so a call that never sets it cannot pass for success.
    int status = -1;
    // At 96 dots per inch the 200 point page is 200 * 96 / 72, about 267 pixels a side. With
    // -singlefile no page number is added to the name, which is why the result is read back as
    // shade.ppm.
    peer::output("pdftoppm -r 96 -singlefile " + pdf + " " + folder.path() + "/shade", &status);
    ASSERT_EQ(status, 0);
    const std::string ppm = peer::read_file(folder.path() + "/shade.ppm");
    pth_page_painter painter;
    iStream input;
    input.set_silent();
    input.give_pointer(bytes.data(), int(bytes.size()));
    painter.input = &input;
    painter.set_default_options();
    painter.stream_to_image("shade");
    // Checked before the pixels, since comparing a bitmap from a failed run would say nothing
    // about the shading.
    ASSERT_EQ(painter.painted, 0);
    EXPECT_EQ(painter.last_shade_result, 0);
    const double percent = differing_percent(painter, ppm);
    // On a bitmap of 267 × 267 pixels this allows about 1425 differing ones, room for edges that
    // two renderers round differently.
    EXPECT_LE(percent, 2.0);
    if (std::getenv("PTH_SHADE_DUMP")) std::printf("%s: %.2f%%\n", r.name, percent);
    // A rough picture of our own bitmap, printed only for a row over the limit: one character for
    // every 8th column of every 16th row, '.' where the pixel is pure white and '#' for any other
    // colour. A page 267 pixels wide gives lines of 34 characters.
    if (percent > 2.0 && std::getenv("PTH_SHADE_DUMP")) {
      for (int y = 0; y < painter.height; y += 16) {
        std::string line;
        for (int x = 0; x < painter.width; x += 8)
          line += painter.pixels[size_t(y) * size_t(painter.width) + size_t(x)] == 0xFFFFFF ? '.' : '#';
        printf("%s\n", line.c_str());
      }
    }
  }
}

// Paints one shading page: the painter (its result codes and pixels).
void paint_shading(pth_page_painter* painter, const std::string& bytes, iStream* input) {
  // The painter keeps only a pointer to the input, and the input is given the address of the
  // caller's bytes, so the caller must hold all three until it has finished with the results.
  // Input and options are set before stream_to_image, which does the painting.
  input->set_silent();
  input->give_pointer(const_cast<char*>(bytes.data()), int(bytes.size()));
  painter->input = input;
  painter->set_default_options();
  painter->stream_to_image("shade");
}

// Checks the amount of work through the painter's count of circles and not the picture, so it runs
// without pdftoppm.
TEST(PdfShade, RadialShadingsStayWithinAHundredThousandCircles) {
  struct row {
    const char* name;
    std::string shading;
    // The upper limit for radial_circles, one more than the number of steps because both ends
    // count: 1000 steps have 1001 circles. In the second row the radius shrinks from 0.5 to 0.001,
    // so extending before the start lets the circles grow without end, and only a cap can bound
    // their number.
    int most;
  } rows[] = {
      {"a radial shading of 1000 samples", "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [0.5 0.5 0 0.5 0.5 0.5] "
       "/Function << /FunctionType 2 /Domain [0 1] /N 1 >> >>", 1001},
      {"extended far past its end", "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [0.5 0.5 0 0.5 0.5 0.001] "
       "/Extend [true true] /Function << /FunctionType 2 /Domain [0 1] /N 1 >> >>", 100001},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    pth_page_painter painter;
    iStream input;
    const std::string bytes = shade_pdf(r.shading);
    paint_shading(&painter, bytes, &input);
    ASSERT_EQ(painter.painted, 0);
    EXPECT_EQ(painter.last_shade_result, 0);
    // Without this lower bound a painter that drew no circle at all would meet the limit too.
    EXPECT_GT(painter.radial_circles, 0);
    EXPECT_LE(painter.radial_circles, r.most);
  }
}

TEST(PdfShade, BadShadingsAreLeftOutAndThePageStillPaints) {
  // One output running from 0 to 1, to match the single component of DeviceGray. The string
  // includes its /Function key, so a row can splice it straight into its dictionary.
  const std::string f = "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";
  struct row {
    const char* name;
    std::string shading;
    // True where the painter must report a negative result. The false rows hold degenerate input
    // that still has to end with 0, such as a Domain whose two ends are both 0.5.
    bool refused;
  } rows[] = {
      {"an axial shading without Coords", "<< /ShadingType 2 /ColorSpace /DeviceGray " + f + " >>", true},
      {"Coords too short", "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1] " + f + " >>", true},
      {"a name among the Coords", "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 /One 0] " + f + " >>", true},
      {"a radial shading without Coords", "<< /ShadingType 3 /ColorSpace /DeviceGray " + f + " >>", true},
      {"an axis of no length", "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0.5 0.5 0.5 0.5] " + f + " >>",
       true},
      {"no function", "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] >>", true},
      {"a function of an unknown type",
       "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] /Function << /FunctionType 9 /Domain [0 1] >> >>",
       true},
      {"a zero-width Domain", "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] /Domain [0.5 0.5] " + f +
       " >>", false},
      {"a function-based shading over an empty domain",
       "<< /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 0 0 0] /Function << /FunctionType 2 /Domain [0 1 0 1] "
       "/N 1 >> >>", false},
      // Mesh shadings are not painted, whatever their dictionary holds.
      {"a mesh shading without its stream", "<< /ShadingType 4 /ColorSpace /DeviceGray >>", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new painter for each row, so a result left by the row before cannot be mistaken for this
    // one's.
    pth_page_painter painter;
    iStream input;
    const std::string bytes = shade_pdf(r.shading);
    paint_shading(&painter, bytes, &input);
    // Holds for refused rows as well: a bad shading shows up in last_shade_result alone and must
    // not make the page fail.
    ASSERT_EQ(painter.painted, 0);
    // Only the sign of a refusal is compared, so the test does not depend on which negative code
    // is returned.
    if (r.refused)
      EXPECT_LT(painter.last_shade_result, 0);
    else
      EXPECT_EQ(painter.last_shade_result, 0);
  }
}

}  // namespace
