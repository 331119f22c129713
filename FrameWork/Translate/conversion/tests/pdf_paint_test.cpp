// Page painting: a page record built by hand is painted into its page
// bitmap, and the pixels, the object caches and the clips are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Graphics/draw/gdid2d_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "FrameWork/Translate/conversion/tests/pdf_paint_pixels.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"
#include "Platform/win/gdi.h"

namespace {

// A 100 × 100 point page at 20 twips a point: 133 pixels a side at 96 dpi.
template <class Converter>
struct basic_paint_fixture {
  Converter converter;
  pdf_html_page page;
  pdf_pi_state_s state{};
  std::vector<uint32_t> pixels;  // top-down, 0x00RRGGBB
  int width = 0, height = 0;

  basic_paint_fixture() {
    page.start_page(win::RECT{0, 2000, 2000, 0}, 20);
    state.gs.ctm = {1, 0, 0, 1, 0, 0};
    state.gs.fill_alpha = state.gs.stroke_alpha = 1;
    state.gs.line_width = 1;
    state.gs.dash_array = -1;
    state.clip_index = -1;
  }
  int square(uint8_t kind, double l, double b, double r, double t, uint32_t bgr, double alpha = 1) {
    std::vector<pdf_line_s> points(5);
    const double xs[5] = {l, r, r, l, l}, ys[5] = {b, b, t, t, b};
    for (int n = 0; n < 5; ++n) {
      points[n].type = n == 0 ? PDF_LINE_MOVE : PDF_LINE_LINE;
      points[n].x = xs[n];
      points[n].y = ys[n];
    }
    return add(kind, points, bgr, alpha);
  }
  int add(uint8_t kind, const std::vector<pdf_line_s>& points, uint32_t bgr, double alpha = 1) {
    state.gs.fill_rgb = state.gs.stroke_rgb = bgr;
    state.gs.fill_alpha = alpha;
    const int result = page.add_path_object(kind, int(points.size()), points.data(), &state);
    if (result >= 0) page.entry(page.entry_count() - 1)->state.clip_index = state.clip_index;
    return result;
  }
  int paint() {
    const int result = converter.paint_page_contents(0, &page);
    if (result < 0 || !page.page_bitmap) return result;
    width = page.page_bitmap_width;
    height = page.page_bitmap_height;
    pixels = pth_bitmap_pixels(page.page_bitmap, width, height);
    return result;
  }
  // The pixel at a page point.
  uint32_t at(double x, double y) const {
    const int px = int(x * 20 / 15), py = int((100 - y) * 20 / 15);
    if (px < 0 || py < 0 || px >= width || py >= height) return 0xFFFFFFFF;
    return pixels[size_t(py) * size_t(width) + size_t(px)];
  }
};

using paint_fixture = basic_paint_fixture<pdf_to_html>;

TEST(PdfPaint, APageIsPaintedWhiteAtTheScreensResolution) {
  paint_fixture f;
  ASSERT_EQ(f.paint(), 0);
  EXPECT_EQ(f.width, 133);
  EXPECT_EQ(f.height, 133);
  EXPECT_EQ(f.converter.twips_per_pixel, 15);
  EXPECT_EQ(f.at(50, 50), 0xFFFFFFu);
  // A page painted already is left as it is.
  win::HBITMAP first = f.page.page_bitmap;
  EXPECT_EQ(f.converter.paint_page_contents(0, &f.page), 0);
  EXPECT_EQ(f.page.page_bitmap, first);
}

TEST(PdfPaint, FillRulesAndColours) {
  // Two squares one inside the other, drawn the same way round.
  auto nested = [](paint_fixture& f, uint8_t kind) {
    std::vector<pdf_line_s> points;
    const double boxes[2][4] = {{10, 10, 90, 90}, {30, 30, 70, 70}};
    for (const auto& box : boxes) {
      const double xs[5] = {box[0], box[2], box[2], box[0], box[0]}, ys[5] = {box[1], box[1], box[3], box[3], box[1]};
      for (int n = 0; n < 5; ++n) {
        pdf_line_s p{};
        p.type = n == 0 ? PDF_LINE_MOVE : PDF_LINE_LINE;
        p.x = xs[n];
        p.y = ys[n];
        points.push_back(p);
      }
    }
    return f.add(kind, points, 0x0000FF);  // red
  };
  struct row {
    const char* name;
    uint8_t kind;
    uint32_t centre;
  } rows[] = {
      {"non-zero winding fills the inner square", PDF_PI_FILL, 0xFF0000},
      {"even-odd leaves it empty", PDF_PI_FILL_EO, 0xFFFFFF},
      {"filled and stroked, non-zero", PDF_PI_FILL_STROKE, 0xFF0000},
      {"filled and stroked, even-odd", PDF_PI_FILL_STROKE_EO, 0xFFFFFF},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    paint_fixture f;
    ASSERT_GE(nested(f, r.kind), 0);
    ASSERT_EQ(f.paint(), 0);
    EXPECT_EQ(f.at(20, 20), 0xFF0000u);
    EXPECT_EQ(f.at(50, 50), r.centre);
    EXPECT_EQ(f.at(95, 95), 0xFFFFFFu);
  }
}

TEST(PdfPaint, AnEleventhBrushIsMadeUsedAndDeleted) {
  pdf_html_page page;
  for (uint32_t n = 0; n < 10; ++n) EXPECT_EQ(page.get_brush(n * 0x10), int(n));
  EXPECT_EQ(page.get_brush(0x123456), ERROR_OVERFLOW);
  EXPECT_NE(page.spare_handle, nullptr);
  EXPECT_EQ(page.brush_count, 10);
  EXPECT_EQ(page.get_brush(0x30), 3);  // the first ten stay cached
  page.release_paint_objects();

  // Painted: the eleventh colour still fills its square.
  paint_fixture f;
  for (int n = 0; n < 11; ++n)
    ASSERT_GE(f.square(PDF_PI_FILL, n * 9, 10, n * 9 + 8, 20, uint32_t(0x000010 * (n + 1))), 0);
  ASSERT_EQ(f.paint(), 0);
  for (int n = 0; n < 11; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(f.at(n * 9 + 4, 15), uint32_t(0x10 * (n + 1)) << 16);
  }
  EXPECT_EQ(f.page.brush_count, 0);  // released with the painting
  EXPECT_EQ(f.page.spare_handle, nullptr);
}

TEST(PdfPaint, PensOfEntriesAreNeverCached) {
  pdf_html_page page;
  EXPECT_EQ(page.get_pen(int(win::PS_GEOMETRIC), 20, 0, 0, nullptr), ERROR_OVERFLOW);
  EXPECT_NE(page.spare_handle, nullptr);
  page.release_paint_objects();
  EXPECT_EQ(page.get_pen(int(win::PS_GEOMETRIC), 20, 0, -1, nullptr), 0);
  EXPECT_EQ(page.get_pen(int(win::PS_GEOMETRIC), 20, 0, -1, nullptr), 0);
  EXPECT_EQ(page.get_pen_simple(20, 0), 1);
  page.release_paint_objects();
}

TEST(PdfPaint, HalfAFillIsBlendedAt127) {
  paint_fixture f;
  ASSERT_GE(f.square(PDF_PI_FILL, 20, 20, 80, 80, 0x0000FF, 0.5), 0);
  ASSERT_EQ(f.paint(), 0);
  EXPECT_EQ(f.converter.last_blend_level, 127);
  // Red at 127 over white: green and blue keep 128 of 255.
  EXPECT_EQ(f.at(50, 50), 0xFF8080u);
  EXPECT_EQ(f.at(10, 10), 0xFFFFFFu);
}

TEST(PdfPaint, PathsUnderATurnedMatrixStandWhereTheirPointsAre) {
  // The points of a page record are in page space, the turn already in
  // them: a square at 40 to 60 under a matrix turned by 30 degrees.
  for (uint8_t kind : {PDF_PI_FILL, PDF_PI_FILL_STROKE_EO}) {
    SCOPED_TRACE(int(kind));
    paint_fixture f;
    f.state.gs.ctm = {0.866, 0.5, -0.5, 0.866, 0, 0};
    ASSERT_GE(f.square(kind, 40, 40, 60, 60, 0x0000FF), 0);
    ASSERT_EQ(f.paint(), 0);
    EXPECT_EQ(f.at(50, 50), 0xFF0000u);
    EXPECT_EQ(f.at(20, 80), 0xFFFFFFu);
  }
  // A stroke likewise, as wide as its matrix makes it.
  paint_fixture f;
  f.state.gs.ctm = {0, 1, -1, 0, 0, 0};
  f.state.gs.line_width = 4;
  std::vector<pdf_line_s> line(2);
  line[0].type = PDF_LINE_MOVE;
  line[1].type = PDF_LINE_LINE;
  line[0].x = 20, line[0].y = 50, line[1].x = 80, line[1].y = 50;
  ASSERT_GE(f.add(PDF_PI_STROKE, line, 0), 0);
  ASSERT_EQ(f.paint(), 0);
  EXPECT_EQ(f.at(50, 50), 0u);
  EXPECT_EQ(f.at(50, 51), 0u);
  EXPECT_EQ(f.at(50, 49), 0u);
  EXPECT_EQ(f.at(50, 20), 0xFFFFFFu);
}

TEST(PdfPaint, HalfAStrokeIsBlendedAt127) {
  // A red line 6 points wide at stroke opacity 0.5 over a blue square.
  paint_fixture f;
  ASSERT_GE(f.square(PDF_PI_FILL, 40, 20, 60, 80, 0xFF0000), 0);
  f.state.gs.stroke_alpha = 0.5;
  f.state.gs.line_width = 6;
  std::vector<pdf_line_s> line(2);
  line[0].type = PDF_LINE_MOVE;
  line[1].type = PDF_LINE_LINE;
  line[0].x = 10, line[0].y = 50, line[1].x = 90, line[1].y = 50;
  ASSERT_GE(f.add(PDF_PI_STROKE, line, 0x0000FF), 0);
  ASSERT_EQ(f.paint(), 0);
  EXPECT_EQ(f.converter.last_blend_level, 127);
  auto near = [](uint32_t got, uint32_t want) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2) return false;
    return true;
  };
  EXPECT_TRUE(near(f.at(20, 50), 0xFF8080u)) << std::hex << f.at(20, 50);  // over white
  EXPECT_TRUE(near(f.at(50, 50), 0x7F0080u)) << std::hex << f.at(50, 50);  // over blue
  EXPECT_EQ(f.at(50, 30), 0x0000FFu);                                        // the square untouched
  EXPECT_EQ(f.at(20, 30), 0xFFFFFFu);                                        // the page untouched
}

TEST(PdfPaint, AClipIsSetOnlyWhenItsIndexChanges) {
  struct row {
    const char* name;
    std::vector<int> clips;
    int changes;
  } rows[] = {
      {"three entries under one clip", {0, 0, 0}, 1},
      {"no clip at all", {-1, -1}, 0},
      {"a clip, another, the first again", {0, 1, 0}, 3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    paint_fixture f;
    for (int clip : {0, 1}) {
      // Rectangular clips in thousandths of a point: the left and the
      // right half of the page.
      f.page.set_clipping_source(nullptr, win::RECT{clip * 50000, 100000, clip * 50000 + 50000, 0},
                                 PDF_REGION_SIMPLE);
      f.state.gs.clip_length = 1;
      f.state.gs.clip_id = 7 + clip;
      int index = -1;
      ASSERT_EQ(f.page.add_clipping_data(&f.state, &index), 0);
      ASSERT_EQ(index, clip);
    }
    for (int clip : r.clips) {
      f.state.clip_index = clip;
      ASSERT_GE(f.square(PDF_PI_FILL, 10, 10, 90, 90, 0), 0);
    }
    ASSERT_EQ(f.paint(), 0);
    EXPECT_EQ(f.converter.clip_changes, r.changes);
    f.converter.clip_changes = 0;
  }
  // The clip holds: a fill under the left half's clip stops at the middle.
  paint_fixture f;
  f.page.set_clipping_source(nullptr, win::RECT{0, 100000, 50000, 0}, PDF_REGION_SIMPLE);
  f.state.gs.clip_length = 1;
  f.state.gs.clip_id = 3;
  ASSERT_EQ(f.page.add_clipping_data(&f.state, &f.state.clip_index), 0);
  ASSERT_GE(f.square(PDF_PI_FILL, 10, 10, 90, 90, 0), 0);
  ASSERT_EQ(f.paint(), 0);
  EXPECT_EQ(f.at(30, 50), 0u);
  EXPECT_EQ(f.at(70, 50), 0xFFFFFFu);
}

TEST(PdfPaint, PicturesThatCannotBeShownAreLabelled) {
  for (uint8_t kind : {PDF_PI_IMAGE_NOT_DECODED, PDF_PI_IMAGE_FAILED}) {
    SCOPED_TRACE(int(kind));
    paint_fixture f;
    ASSERT_GE(f.page.add_image_object(kind, 10, 30, 8, 8, 80, 40, nullptr, 0, &f.state, 0, -1), 0);
    ASSERT_EQ(f.paint(), 0);
    EXPECT_EQ(f.at(12, 32), 0x404040u);  // dark grey
    EXPECT_EQ(f.at(5, 50), 0xFFFFFFu);
    // The white label's ink is centred in the rectangle.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    const int x0 = int(10 * 20 / 15.0) + 1, x1 = int(90 * 20 / 15.0) - 1;
    const int y0 = int((100 - 70) * 20 / 15.0) + 1, y1 = int((100 - 30) * 20 / 15.0) - 1;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (f.pixels[size_t(y) * size_t(f.width) + size_t(x)] > 0xC0C0C0) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << "no label";
    EXPECT_NEAR((left + right) / 2.0, (x0 + x1) / 2.0, 3);
    EXPECT_NEAR((top + bottom) / 2.0, (y0 + y1) / 2.0, 4);
    // "Unsupported Picture" is the longer label.
    if (kind == PDF_PI_IMAGE_FAILED) {
      EXPECT_GT(right - left, 40);
    }
  }
}

// The ink's bounding box in pixels (left, top, right, bottom) inside the
// page's outline.
std::vector<int> ink_box(const paint_fixture& f) {
  std::vector<int> box = {1 << 30, 1 << 30, -1, -1};
  for (int y = 3; y < f.height - 3; ++y)
    for (int x = 3; x < f.width - 3; ++x)
      if (f.pixels[size_t(y) * size_t(f.width) + size_t(x)] < 0x808080) {
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
      }
  return box;
}

TEST(PdfPaint, TextUnturnedInOneCallTurnedGlyphByGlyph) {
  struct row {
    const char* name;
    const char* font;
    double angle;
    int render_mode;
    int calls;
    bool wide;  // the ink wider than tall
  } rows[] = {
      {"unturned, in one call", "Helvetica", 0, 0, 1, true},
      {"a quarter turn, glyph by glyph up the page", "Helvetica", 1.5707963267948966, 0, 6, false},
      {"Courier, painted as Courier New", "Courier", 0, 0, 1, true},
      // The stock font's height is a few logical units: drawn, hardly seen.
      {"a font not in the store: the stock fixed-pitch font", "NoSuchFont", 0, 0, 1, true},
      {"invisible text is not painted", "Helvetica", 0, 3, 0, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    paint_fixture f;
    mem_object store;
    ASSERT_GE(store.alloc(int(sizeof(pdfrc_font_s)), "FNT", "PPDF", 2), 0);
    for (const char* name : {"Helvetica", "Courier"}) {
      pdfrc_font_s* record = static_cast<pdfrc_font_s*>(store.acd.pointer) + store.acd.used++;
      std::memset(record, 0, sizeof *record);
      std::strcpy(record->font_name, name);
      std::strcpy(record->font_face, name);
    }
    f.converter.fonts_table = &store;
    pdf_pi_state_s state = f.state;
    std::strcpy(state.font_name, r.font);
    state.gs.font_size = 12;
    state.gs.render_mode = r.render_mode;
    state.angle = r.angle;
    state.gs.fill_rgb = 0;
    const double advance[6] = {8, 8, 8, 8, 8, 8};
    const double none[6] = {0, 0, 0, 0, 0, 0};
    const double* widths = r.angle == 0 ? advance : none;
    const double* heights = r.angle == 0 ? none : advance;
    ASSERT_GE(f.page.add_text_object(30, 30, 48, 0, 48, 12, "HHHHHH", 6, 6, nullptr, widths, widths, heights,
                                     heights, nullptr, 0, &state),
              0);
    ASSERT_EQ(f.paint(), 0);
    f.converter.fonts_table = nullptr;
    if (store.is_allocated()) store.release();
    EXPECT_EQ(f.converter.text_draw_calls, r.calls);
    const std::vector<int> box = ink_box(f);
    if (r.calls == 0) EXPECT_EQ(box[2], -1);
    if (r.calls == 0 || std::strcmp(r.font, "NoSuchFont") == 0) continue;
    ASSERT_GE(box[2], 0) << "no ink";
    const int w = box[2] - box[0], h = box[3] - box[1];
    if (r.wide)
      EXPECT_GT(w, h);
    else
      EXPECT_GT(h, w);
  }
}

TEST(PdfPaint, FaceNamesAskedFor) {
  struct row {
    const char* base;
    const char* face;
  } rows[] = {
      {"Courier", "Courier New"},
      {"Courier-Bold", "Courier-Bold"},
      {"Helvetica", "Helvetica"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"},
  };
  for (const row& r : rows) EXPECT_EQ(pdf_to_html::paint_face_name(r.base), r.face) << r.base;
}

TEST(PdfPaint, PagesTooLargeForABitmapAreRefused) {
  paint_fixture f;
  f.page.start_page(win::RECT{0, 2000000, 2000000, 0}, 20);
  EXPECT_EQ(f.converter.paint_page_contents(0, &f.page), ERROR_MEMORY);
  EXPECT_EQ(f.page.page_bitmap, nullptr);
}

// An image zone cut out of a painted page, as process_image leaves it in the
// converter's image list.
struct cut_zone {
  int index = -1;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // top-down, 0x00RRGGBB
  uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    return pixels[size_t(y) * size_t(width) + size_t(x)];
  }
};

cut_zone cut_image_zone(paint_fixture& f, double left, double right, double top, double bottom, int dpi = 0) {
  // The image files are reserved beside an output file of a scratch folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pth_paint_test_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  f.converter.output_file_name = (folder / "out.htm").string();
  f.page.converter = &f.converter;
  pdfth_zone_s z{};
  z.left = left;
  z.right = right;
  z.top = top;
  z.bottom = bottom;
  z.kind = PTH_ZONE_IMAGE;
  if (dpi > 0) {
    z.resolution_flags = 1;
    z.resolution = dpi;
  }
  cut_zone cut;
  const int zone = f.page.add_zone(&z);
  if (zone < 0) return cut;
  cut.index = f.page.process_image(f.page.zone_count() - 1);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (cut.index < 0) return cut;
  const pdfth_image_s* record = f.converter.image_record(cut.index);
  const auto* bytes = static_cast<const uint8_t*>(f.converter.image_pool.acd.pointer) + record->pool_offset;
  // A packed bitmap: its header, then 32-bit rows from the bottom up.
  int32_t header_size = 0, width = 0, height = 0;
  std::memcpy(&header_size, bytes, 4);
  std::memcpy(&width, bytes + 4, 4);
  std::memcpy(&height, bytes + 8, 4);
  cut.width = width;
  cut.height = std::abs(height);
  cut.pixels.resize(size_t(cut.width) * size_t(cut.height));
  for (int y = 0; y < cut.height; ++y)
    for (int x = 0; x < cut.width; ++x) {
      const int row = height > 0 ? cut.height - 1 - y : y;
      uint32_t bgra = 0;
      std::memcpy(&bgra, bytes + header_size + (size_t(row) * size_t(cut.width) + size_t(x)) * 4, 4);
      cut.pixels[size_t(y) * size_t(cut.width) + size_t(x)] = bgra & 0xFFFFFF;
    }
  return cut;
}

TEST(PdfPaint, ZonesReachingPastThePageKeepWhatTheyShowInPlace) {
  // Black bands along the page's left (0 to 20) and right (80 to 100) edges.
  struct probe {
    double x;  // page point on the zone's middle row
    uint32_t colour;
  };
  struct row {
    const char* name;
    double left, right;
    std::vector<probe> probes;
  } rows[] = {
      {"inside the page", 10, 90, {{15, 0}, {50, 0xFFFFFF}, {85, 0}}},
      {"past the right edge: the left part stays where it stands", 70, 130,
       {{75, 0xFFFFFF}, {82, 0}, {98, 0}, {105, 0xFFFFFF}, {125, 0xFFFFFF}}},
      {"left of the page: the copy starts as far to the right", -30, 30,
       {{-25, 0xFFFFFF}, {-2, 0xFFFFFF}, {2, 0}, {18, 0}, {25, 0xFFFFFF}}},
      {"past both edges", -10, 110, {{-5, 0xFFFFFF}, {2, 0}, {18, 0}, {50, 0xFFFFFF}, {82, 0}, {98, 0},
                                      {105, 0xFFFFFF}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    paint_fixture f;
    ASSERT_GE(f.square(PDF_PI_FILL, 0, 0, 20, 100, 0), 0);
    ASSERT_GE(f.square(PDF_PI_FILL, 80, 0, 100, 100, 0), 0);
    const cut_zone cut = cut_image_zone(f, r.left, r.right, 90, 10);
    ASSERT_GE(cut.index, 0);
    EXPECT_EQ(cut.width, int((r.right - r.left) * 20 / 15));
    for (const probe& p : r.probes) {
      SCOPED_TRACE(p.x);
      EXPECT_EQ(cut.at(int((p.x - r.left) * 20 / 15), cut.height / 2), p.colour);
    }
  }
}

TEST(PdfPaint, PicturesOfSidewaysPagesAreTurnedWithTheirText) {
  // A black strip along the left of the page's upper-left quarter (x 0 to
  // 20 of 0 to 50, y 50 to 100), cut as an image zone while the page is
  // turned upright for its sideways text. Text turned a quarter to the left
  // (rotation 1) reads with the page turned a quarter to the right, so the
  // page's left side comes to the picture's top; rotation 3 brings it to
  // the bottom.
  // Turned for rotation 1 the page's x and y swap; for rotation 3 each is
  // also counted back from the far side of the page (100 points a side).
  struct row {
    const char* name;
    int rotation;
    double left, right, top, bottom;  // the quarter in the turned coordinates
    double corner_x;                  // the strip's corner, turned
    bool black_on_top, black_at_bottom;
  } rows[] = {
      {"an upright page", 0, 0, 50, 100, 50, 0, true, true},
      {"text turned a quarter to the left", 1, 50, 100, 50, 0, 50, true, false},
      {"text turned a quarter to the right", 3, 0, 50, 100, 50, 0, false, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    paint_fixture f;
    ASSERT_GE(f.square(PDF_PI_FILL, 0, 50, 20, 100, 0), 0);
    f.page.text_rotation = r.rotation;
    f.page.apply_rotate();
    ASSERT_EQ(f.page.rotated, r.rotation == 0 ? 0 : 1);
    // The zone in the page's turned coordinates: x runs up the page.
    const cut_zone cut = cut_image_zone(f, r.left, r.right, r.top, r.bottom);
    ASSERT_GE(cut.index, 0);
    ASSERT_EQ(cut.width, 66);
    ASSERT_EQ(cut.height, 66);
    if (r.rotation == 0) {
      EXPECT_EQ(cut.at(5, 33), 0u);
      EXPECT_EQ(cut.at(60, 33), 0xFFFFFFu);
      continue;
    }
    // The strip is 20 of the 50 points: 26 of the 66 pixels.
    EXPECT_EQ(cut.at(33, 5), r.black_on_top ? 0u : 0xFFFFFFu);
    EXPECT_EQ(cut.at(33, 60), r.black_at_bottom ? 0u : 0xFFFFFFu);
    EXPECT_EQ(cut.at(33, 33), 0xFFFFFFu);
    // The page is left as it was handed over: turned upright.
    EXPECT_EQ(f.page.rotated, 1);
    EXPECT_EQ(f.page.entry(0)->x, r.corner_x);
  }
}

TEST(PdfPaint, BitmapsPastTheCapAreLeftOutAndLogged) {
  struct row {
    const char* name;
    win::RECT media;  // twips
    double right;     // the zone's right edge, points
    int dpi;
  } rows[] = {
      {"a page too large for a bitmap at the screen's resolution", {0, 2000000, 2000000, 0}, 100, 0},
      {"a letter page at 1600 dpi", {0, 15840, 12240, 0}, 600, 1600},
      {"a zone far wider than its page", {0, 2000, 2000, 0}, 20000, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    paint_fixture f;
    f.page.start_page(r.media, 20);
    ASSERT_GE(f.square(PDF_PI_FILL, 10, 10, 50, 50, 0), 0);
    const cut_zone cut = cut_image_zone(f, 0, r.right, 90, 10, r.dpi);
    EXPECT_EQ(cut.index, ERROR_MEMORY);
    EXPECT_EQ(f.converter.image_count, 0);
    EXPECT_EQ(f.page.page_bitmap, nullptr);
    EXPECT_EQ(count_log_messages(f.converter.messages, 6500), 1);
  }
  // Within the cap the same zone is an image, and nothing is logged.
  paint_fixture f;
  ASSERT_GE(f.square(PDF_PI_FILL, 10, 10, 50, 50, 0), 0);
  EXPECT_GE(cut_image_zone(f, 0, 100, 90, 10).index, 0);
  EXPECT_EQ(count_log_messages(f.converter.messages, 6500), 0);
}

// A packed bitmap of w × h 32-bit pixels of one colour (0x00RRGGBB).
std::string packed_bitmap(int w, int h, uint32_t rgb) {
  std::string dib(54 + size_t(w) * size_t(h) * 4, '\0');
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int n = 0; n < bytes; ++n) dib[at + size_t(n)] = char((v >> (8 * n)) & 0xFF);
  };
  dib[0] = 'B';
  dib[1] = 'M';
  put(2, uint32_t(dib.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, uint32_t(w), 4);
  put(22, uint32_t(h), 4);
  put(26, 1, 2);
  put(28, 32, 2);
  for (int n = 0; n < w * h; ++n) put(54 + size_t(n) * 4, rgb, 4);
  return dib;
}

TEST(PdfPaint, MasksWithoutTheirPictureAndPicturesCutShort) {
  // A red picture at 20 20, 60 × 60 points, after a blue square at 85 85.
  const std::string red = packed_bitmap(2, 2, 0xFF0000), grey = packed_bitmap(2, 2, 0x808080);
  struct row {
    const char* name;
    int mask;         // the mask reference: -2 none, -1 the flag alone, else an entry index (1: the square)
    std::string mask_data;  // a mask entry (index 2) with these bytes, when not empty
    std::string picture;
    uint32_t at_50_50;
  } rows[] = {
      {"a mask flag without a reference", -1, "", red, 0xFF0000},
      {"a reference past the entries", 999, "", red, 0xFF0000},
      {"a reference to a drawing, not a mask", 0, "", red, 0xFF0000},
      {"a mask of no bytes", 2, std::string(), red, 0xFF0000},
      {"a mask cut short", 2, std::string("BM\x10\0\0\0", 6), red, 0xFF0000},
      {"a mask whose rows run past its bytes", 2, grey.substr(0, 60), red, 0xFF0000},
      {"a picture cut short is left out", -2, "", red.substr(0, 40), 0xFFFFFF},
      {"a picture whose rows run past its bytes", -2, "", red.substr(0, 58), 0xFFFFFF},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    paint_fixture f;
    ASSERT_GE(f.square(PDF_PI_FILL, 85, 85, 95, 95, 0xFF0000), 0);  // blue (0x00BBGGRR)
    const int mask_entry = f.page.entry_count() + 1;
    const int reference = r.mask == -2 ? -1 : r.mask == 2 ? mask_entry : r.mask;
    ASSERT_GE(f.page.add_image_object(PDF_PI_IMAGE, 20, 20, 2, 2, 60, 60, r.picture.data(), int(r.picture.size()),
                                      &f.state, r.mask == -1 ? PDF_PI_HAS_MASK : 0, reference),
              0);
    if (r.mask == 2)
      ASSERT_GE(f.page.add_image_object(PDF_PI_MASK, 20, 20, 2, 2, 60, 60, r.mask_data.data(),
                                        int(r.mask_data.size()), &f.state, 0, -1),
                0);
    ASSERT_EQ(f.paint(), 0);
    EXPECT_EQ(f.at(50, 50), r.at_50_50) << std::hex << f.at(50, 50);
    EXPECT_EQ(f.at(90, 90), 0x0000FFu);
  }
  // A mask entry standing alone paints nothing.
  paint_fixture f;
  ASSERT_GE(f.page.add_image_object(PDF_PI_MASK, 20, 20, 2, 2, 60, 60, grey.data(), int(grey.size()), &f.state, 0, -1),
            0);
  ASSERT_EQ(f.paint(), 0);
  EXPECT_EQ(f.at(50, 50), 0xFFFFFFu);
}

// A drawing object that says whether Direct2D is in use as it is told,
// drawing with GDI either way, and notes what the painter hands it.
class switched_painter : public gdid2d_object {
 public:
  explicit switched_painter(bool d2d, std::vector<win::XFORM>* transforms, std::vector<int>* pen_widths,
                            std::vector<float>* brush_alphas)
      : d2d(d2d), transforms(transforms), pen_widths(pen_widths), brush_alphas(brush_alphas) {}
  int using_d2d() override { return d2d ? 1 : 0; }
  int set_transform(win::XFORM* transform) override {
    if (transform) transforms->push_back(*transform);
    return gdid2d_object::set_transform(transform);
  }
  int set_pen(win::HPEN pen) override {
    win::EXTLOGPEN extended{};
    if (pen && win::GetObjectA(pen, sizeof extended, &extended) > 0 && (extended.elpPenStyle & win::PS_GEOMETRIC))
      pen_widths->push_back(int(extended.elpWidth));
    return gdid2d_object::set_pen(pen);
  }
  int set_brush_alpha(float alpha) override {
    brush_alphas->push_back(alpha);
    return gdid2d_object::set_brush_alpha(alpha);
  }

 private:
  bool d2d;
  std::vector<win::XFORM>* transforms;
  std::vector<int>* pen_widths;
  std::vector<float>* brush_alphas;
};

class switched_converter : public pdf_to_html {
 public:
  std::unique_ptr<gdid2d_object> paint_make_target() override {
    return std::make_unique<switched_painter>(d2d, &transforms, &pen_widths, &brush_alphas);
  }
  bool d2d = false;
  std::vector<win::XFORM> transforms;
  std::vector<int> pen_widths;
  std::vector<float> brush_alphas;
};

TEST(PdfPaint, BothDrawingBranchesKeepTheirWidthAndYRules) {
  for (const bool d2d : {false, true}) {
    SCOPED_TRACE(d2d ? "Direct2D in use" : "GDI");
    // A hairline of a tenth of a point (2 twips): with Direct2D at least a
    // pixel (15 twips at 100 percent) wide.
    {
      basic_paint_fixture<switched_converter> f;
      f.converter.d2d = d2d;
      f.state.gs.line_width = 0.1;
      std::vector<pdf_line_s> line(2);
      line[0].type = PDF_LINE_MOVE;
      line[1].type = PDF_LINE_LINE;
      line[0].x = 10, line[0].y = 50, line[1].x = 90, line[1].y = 50;
      ASSERT_GE(f.add(PDF_PI_STROKE, line, 0), 0);
      ASSERT_EQ(f.paint(), 0);
      ASSERT_FALSE(f.converter.pen_widths.empty());
      EXPECT_EQ(f.converter.pen_widths.front(), d2d ? 15 : 2);
    }
    // A half-opaque fill: blended through a buffer at 127 with GDI, drawn
    // straight at brush opacity 0.5 with Direct2D.
    {
      basic_paint_fixture<switched_converter> f;
      f.converter.d2d = d2d;
      ASSERT_GE(f.square(PDF_PI_FILL, 20, 20, 80, 80, 0x0000FF, 0.5), 0);
      ASSERT_EQ(f.paint(), 0);
      EXPECT_EQ(f.converter.last_blend_level, d2d ? -1 : 127);
      const auto& alphas = f.converter.brush_alphas;
      EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 0.5f) > 0, d2d);
    }
    // Turned text, glyph by glyph in a y-down space: each glyph's origin y
    // is the baseline's negated with GDI and as it is with Direct2D.
    {
      basic_paint_fixture<switched_converter> f;
      f.converter.d2d = d2d;
      mem_object store;
      ASSERT_GE(store.alloc(int(sizeof(pdfrc_font_s)), "FNT", "PPDF", 1), 0);
      pdfrc_font_s* record = static_cast<pdfrc_font_s*>(store.acd.pointer) + store.acd.used++;
      std::memset(record, 0, sizeof *record);
      std::strcpy(record->font_name, "Helvetica");
      std::strcpy(record->font_face, "Helvetica");
      f.converter.fonts_table = &store;
      pdf_pi_state_s state = f.state;
      std::strcpy(state.font_name, "Helvetica");
      state.gs.font_size = 12;
      state.angle = 1.5707963267948966;
      const double none[3] = {0, 0, 0}, up[3] = {8, 8, 8};
      ASSERT_GE(f.page.add_text_object(30, 30, 0, 24, 12, 24, "HHH", 3, 3, nullptr, none, none, up, up, nullptr, 0,
                                       &state),
                0);
      ASSERT_EQ(f.paint(), 0);
      f.converter.fonts_table = nullptr;
      store.release();
      EXPECT_EQ(f.converter.text_draw_calls, 3);
      std::vector<win::XFORM> glyphs;
      for (const win::XFORM& t : f.converter.transforms)
        if (t.eDx != 0 || t.eDy != 0) glyphs.push_back(t);
      ASSERT_EQ(glyphs.size(), 3u);
      // The baseline starts at (600, -2000 + 600) twips and rises 160 a glyph.
      const float sign = d2d ? 1.0f : -1.0f;
      for (size_t n = 0; n < glyphs.size(); ++n) {
        EXPECT_FLOAT_EQ(glyphs[n].eDx, 600.0f);
        EXPECT_FLOAT_EQ(glyphs[n].eDy, sign * (-1400.0f + 160.0f * float(n)));
      }
    }
  }
}

}  // namespace
