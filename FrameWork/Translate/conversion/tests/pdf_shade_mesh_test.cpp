// Mesh shadings (Gouraud triangles free-form and in a lattice, Coons and
// tensor-product patches) painted into the page bitmap against pdftoppm's
// rendering of the same hand-written pages, and meshes whose streams or
// dictionaries are broken.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "FrameWork/Translate/conversion/tests/pdf_paint_pixels.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

// The bytes of a mesh stream: flags and components of 8 bits, coordinates
// of 16 bits over the Decode range 0..200 (a point of the page per unit
// under the identity matrix).
struct mesh_bytes {
  std::string bytes;
  void byte(int v) { bytes.push_back(char(uint8_t(v))); }
  void point(double x, double y) {
    for (double v : {x, y}) {
      const int raw = int(v / 200.0 * 65535.0 + 0.5);
      byte(raw >> 8);
      byte(raw & 0xFF);
    }
  }
  void colour(std::initializer_list<double> c) {
    for (double v : c) byte(int(v * 255 + 0.5));
  }
  // A vertex of a free-form mesh: flag, point, colour.
  void vertex(int flag, double x, double y, std::initializer_list<double> c) {
    byte(flag);
    point(x, y);
    colour(c);
  }
};

// A 200 × 200 point page painting the mesh stream (object 5) with `sh`
// under the content's matrix and clip.
std::string mesh_pdf(const std::string& dictionary, const std::string& data,
                     const std::string& content = "/Sh sh") {
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Shading << /Sh 5 0 R >> >>"
      " /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream"};
  return build_pdf(bodies, "/Root 1 0 R");
}

void paint(pth_page_painter* painter, const std::string& bytes, iStream* input) {
  input->set_silent();
  input->give_pointer(const_cast<char*>(bytes.data()), int(bytes.size()));
  painter->input = input;
  painter->set_default_options();
  painter->stream_to_image("mesh");
}

const char* const rgb16 = "/ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8";
const char* const decode_rgb = "/Decode [0 200 0 200 0 1 0 1 0 1]";

// Two triangles sharing an edge (flag 1 continues the strip), one more
// standing apart (a new triangle, flag 0), RGB at every vertex.
std::string free_form_triangles() {
  mesh_bytes m;
  m.vertex(0, 20, 20, {1, 0, 0});
  m.vertex(0, 120, 20, {0, 1, 0});
  m.vertex(0, 20, 120, {0, 0, 1});
  m.vertex(1, 120, 120, {1, 1, 0});
  m.vertex(0, 130, 130, {0, 0, 0});
  m.vertex(0, 190, 150, {1, 1, 1});
  m.vertex(0, 150, 190, {1, 0, 1});
  return m.bytes;
}

// A lattice of 3 × 3 grey vertices over a slanted square.
std::string lattice_grey() {
  mesh_bytes m;
  const double grey[3][3] = {{0, 0.5, 1}, {0.25, 0.75, 0.5}, {1, 0.2, 0}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      m.point(30 + column * 60 + row * 10, 30 + row * 60);
      m.colour({grey[row][column]});
    }
  return m.bytes;
}

// A Coons patch with curved sides, and a second patch sharing its right
// side (flag 1).
std::string coons_patches() {
  mesh_bytes m;
  m.byte(0);
  const double boundary[12][2] = {{20, 20},  {10, 60},  {30, 100}, {20, 140}, {50, 150}, {80, 130},
                                  {110, 140}, {100, 100}, {120, 60}, {110, 20}, {80, 30},  {50, 10}};
  for (const auto& p : boundary) m.point(p[0], p[1]);
  m.colour({1, 0, 0});
  m.colour({0, 1, 0});
  m.colour({0, 0, 1});
  m.colour({1, 1, 0});
  m.byte(1);
  // The rest of the second patch: p13 p23 p33 p32 p31 p30 p20 p10.
  const double rest[8][2] = {{140, 150}, {160, 130}, {190, 140}, {180, 100},
                             {190, 60},  {180, 20},  {150, 30},  {130, 10}};
  for (const auto& p : rest) m.point(p[0], p[1]);
  m.colour({0, 1, 1});
  m.colour({1, 0, 1});
  return m.bytes;
}

// One tensor-product patch whose inner points pull the colours aside.
std::string tensor_patch() {
  mesh_bytes m;
  m.byte(0);
  const double points[16][2] = {{30, 30},   {30, 80},   {30, 120},  {30, 170}, {80, 170},  {120, 170},
                                {170, 170}, {170, 120}, {170, 80},  {170, 30}, {120, 30},  {80, 30},
                                {120, 120}, {120, 150}, {150, 150}, {150, 120}};
  for (const auto& p : points) m.point(p[0], p[1]);
  m.colour({1, 0, 0});
  m.colour({0, 0, 1});
  m.colour({0, 1, 0});
  m.colour({1, 1, 1});
  return m.bytes;
}

// One component per vertex, coloured through the shading's function.
std::string free_form_parameter() {
  mesh_bytes m;
  m.vertex(0, 20, 20, {0});
  m.vertex(0, 180, 40, {0.5});
  m.vertex(0, 60, 180, {1});
  return m.bytes;
}

TEST(PdfShadeMesh, MeshShadingsMatchPdftoppm) {
  if (!peer::have("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  const std::string free_rgb = std::string("/ShadingType 4 ") + rgb16 + " /BitsPerFlag 8 " + decode_rgb;
  struct row {
    const char* name;
    std::string dictionary, data, content = "/Sh sh";
  } rows[] = {
      {"free-form triangles, a strip and one apart", free_rgb, free_form_triangles()},
      {"free-form triangles under a matrix and a clip", free_rgb, free_form_triangles(),
       "q 40 40 120 90 re W n 1.2 0 0 0.8 -10 30 cm /Sh sh Q"},
      {"free-form triangles coloured through a function",
       "/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
       "/Decode [0 200 0 200 0 1] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>",
       free_form_parameter()},
      {"a lattice of grey vertices",
       "/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 16 /BitsPerComponent 8 /VerticesPerRow 3 "
       "/Decode [0 200 0 200 0 1]",
       lattice_grey()},
      {"two Coons patches sharing a side", std::string("/ShadingType 6 ") + rgb16 + " /BitsPerFlag 8 " + decode_rgb,
       coons_patches()},
      {"a tensor-product patch", std::string("/ShadingType 7 ") + rgb16 + " /BitsPerFlag 8 " + decode_rgb,
       tensor_patch()},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string bytes = mesh_pdf(r.dictionary, r.data, r.content);
    peer::scratch_folder folder;
    const std::string pdf = folder.path() + "/mesh.pdf";
    peer::write_file(pdf, bytes);
    int status = -1;
    peer::output("pdftoppm -r 96 -singlefile " + pdf + " " + folder.path() + "/mesh", &status);
    ASSERT_EQ(status, 0);
    const std::string ppm = peer::read_file(folder.path() + "/mesh.ppm");
    pth_page_painter painter;
    iStream input;
    paint(&painter, bytes, &input);
    ASSERT_EQ(painter.painted, 0);
    EXPECT_EQ(painter.last_shade_result, 0);
    EXPECT_GT(painter.mesh_triangles, 0);
    const double percent = pth_differing_percent(painter.pixels, painter.width, painter.height, ppm);
    EXPECT_LE(percent, 2.0);
    if (std::getenv("PTH_SHADE_DUMP")) std::printf("%s: %.2f%%\n", r.name, percent);
    // Not a blank page: the mesh is there.
    int64_t inked = 0;
    for (uint32_t p : painter.pixels) inked += p != 0xFFFFFF;
    EXPECT_GT(inked, int64_t(painter.pixels.size()) / 20);
  }
}

TEST(PdfShadeMesh, BrokenMeshesAreLeftOutAndThePageStillPaints) {
  const std::string good = free_form_triangles();
  const std::string dictionary = std::string("/ShadingType 4 ") + rgb16 + " /BitsPerFlag 8 " + decode_rgb;
  mesh_bytes first_flag_one;
  first_flag_one.byte(1);
  first_flag_one.bytes += coons_patches().substr(1);
  mesh_bytes fan;  // a fan of triangles each as large as the page
  fan.vertex(0, 0, 0, {1, 0, 0});
  fan.vertex(0, 200, 0, {0, 1, 0});
  fan.vertex(0, 200, 200, {0, 0, 1});
  for (int n = 0; n < 4000; ++n) fan.vertex(2, n % 2 ? 200 : 0, 200, {0, 0, double(n % 2)});
  struct row {
    const char* name;
    std::string dictionary, data;
    int result;  // 0, or < 0 for any refusal
    bool some_triangles;
  } rows[] = {
      {"no BitsPerCoordinate", "/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /BitsPerFlag 8 " +
                                   std::string(decode_rgb), good, -1, false},
      {"BitsPerComponent of 3", "/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 3 "
                                "/BitsPerFlag 8 " + std::string(decode_rgb), good, -1, false},
      {"BitsPerFlag of 1", std::string("/ShadingType 4 ") + rgb16 + " /BitsPerFlag 1 " + decode_rgb, good, -1, false},
      {"no Decode", std::string("/ShadingType 4 ") + rgb16 + " /BitsPerFlag 8", good, -1, false},
      {"a Decode too short for the colours",
       std::string("/ShadingType 4 ") + rgb16 + " /BitsPerFlag 8 /Decode [0 200 0 200 0 1]", good, -1, false},
      {"a lattice of one vertex a row", std::string("/ShadingType 5 ") + rgb16 + " /VerticesPerRow 1 " + decode_rgb,
       good, -1, false},
      {"a lattice row of 100,000 vertices",
       std::string("/ShadingType 5 ") + rgb16 + " /VerticesPerRow 100000 " + decode_rgb, good, -1, false},
      {"a function that cannot be loaded", dictionary + " /Function << /FunctionType 9 >>", good, -1, false},
      {"an empty stream", dictionary, "", 0, false},
      {"a stream cut inside a vertex", dictionary, good.substr(0, good.size() - 3), 0, true},
      {"a first patch that continues none",
       std::string("/ShadingType 6 ") + rgb16 + " /BitsPerFlag 8 " + decode_rgb, first_flag_one.bytes, 0, false},
      {"a vertex flag past 2 is passed over", dictionary, good + std::string("\x07\0\0\0\0\0\0\0", 8), 0, true},
      {"thousands of triangles as large as the page", dictionary, fan.bytes, -1, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    pth_page_painter painter;
    iStream input;
    const std::string bytes = mesh_pdf(r.dictionary, r.data);
    paint(&painter, bytes, &input);
    ASSERT_EQ(painter.painted, 0);
    if (r.result < 0)
      EXPECT_LT(painter.last_shade_result, 0);
    else
      EXPECT_EQ(painter.last_shade_result, 0);
    EXPECT_EQ(painter.mesh_triangles > 0, r.some_triangles);
  }
}

}  // namespace
