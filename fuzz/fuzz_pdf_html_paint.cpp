// Page painting over page records made from the fuzz bytes. A small fixed
// document gives the painter its store: four shadings (axial, radial,
// function-based and a mesh of Gouraud triangles, which is not painted), a stencil, pictures under a soft mask (one of them
// smaller than its mask), a clip path and an even-odd clip. Its page record is then grown by records of the
// bytes: paths of every painted kind under any matrix, opacity, width, cap,
// join and dash; rectangular clips and any clip index; pictures that could
// not be shown, stencils and pictures with any mask reference and flags;
// shading records of the page's own with their type, background and box
// changed; text at any angle in known and unknown fonts. The page is painted
// at one of a few resolutions: the painting ends, with a page bitmap or
// ERROR_MEMORY, and a radial run stays within about 100,000 circles.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "fuzz_require.h"

namespace {

std::string stream_object(const std::string& dictionary, const std::string& data) {
  return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// The fixed document, with its cross-reference table.
std::string paint_document() {
  const std::string red_to_blue = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";
  const std::string content =
      "q 100 0 0 100 20 20 cm /A sh Q "
      "q 80 80 m 120 80 l 120 120 l 80 120 l h W n 100 0 0 100 50 50 cm /R sh Q "
      "q 20 20 16 16 re 24 24 8 8 re W* n 16 0 0 16 20 20 cm /F sh Q "
      "q 60 0 0 60 120 20 cm /St Do Q q 60 0 0 60 120 120 cm /Ms Do Q q 30 0 0 30 160 160 cm /Sm Do Q "
      "q 40 40 60 60 re W n /M sh Q";
  // Two triangles of a free-form mesh (flag, x, y, red, green, blue).
  const unsigned char triangles[] = {0, 10,  10,  255, 0, 0,   0, 120, 20, 0, 255, 0, 0, 30,  110, 0, 0, 255,
                                     1, 130, 130, 255, 255, 0};
  const std::string mesh(reinterpret_cast<const char*>(triangles), sizeof triangles);
  std::string checker;
  for (int row = 0; row < 8; ++row) checker.push_back(char(row % 2 ? 0x55 : 0xAA));
  std::string pixels;
  for (int n = 0; n < 16; ++n) pixels += std::string(n % 3 == 0 ? "\xFF\x00\x00" : "\x00\x80\xFF", 3);
  std::string mask;
  for (int n = 0; n < 16; ++n) mask.push_back(char(n % 4 < 2 ? 0 : 0xFF));
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Shading << /A 5 0 R /R 6 0 R /F 7 0 R /M 12 0 R >>"
      " /XObject << /St 8 0 R /Ms 9 0 R /Sm 11 0 R >> >> /Contents 4 0 R >>",
      stream_object("", content),
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0.25 0 0.75 0] /Extend [true false] /Function " +
          red_to_blue + " >>",
      "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0.5 0.5 0 0.5 0.5 0.5] /Extend [true false] /Background"
      " [0 1 0] /Function " + red_to_blue + " >>",
      "<< /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 1 0 1] /Function << /FunctionType 2 /Domain [0 1 0 1]"
      " /C0 [0] /C1 [1] /N 1 >> >>",
      stream_object("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1", checker),
      stream_object("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8"
                    " /SMask 10 0 R",
                    pixels),
      stream_object("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
                    mask),
      // A picture smaller than its soft mask.
      stream_object("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8"
                    " /SMask 10 0 R",
                    pixels.substr(0, 12)),
      stream_object("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8"
                    " /Decode [0 200 0 200 0 1 0 1 0 1]",
                    mesh),
  };
  std::string out = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t n = 0; n < bodies.size(); ++n) {
    offsets.push_back(out.size());
    out += std::to_string(n + 1) + " 0 obj\n" + bodies[n] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

struct byte_reader {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  int16_t word() {
    const int16_t v = int16_t(uint16_t(byte()) | uint16_t(byte()) << 8);
    return v;
  }
  // A coordinate on or near the page, now and then a huge one.
  double coordinate() {
    const int16_t v = word();
    if ((v & 0x7C00) == 0x7C00) return (v & 1) ? 1e30 : -1e12;
    return double(v % 320) - 60 + double(uint16_t(v) >> 14) / 4.0;
  }
  // A matrix element: small, zero, or huge.
  double element() {
    const uint8_t b = byte();
    if (b == 0xFF) return 1e20;
    if (b == 0xFE) return 0;
    return (double(b) - 128) / 32.0;
  }
};

class paint_fuzzer : public pdf_to_html {
 public:
  const uint8_t* data = nullptr;
  size_t size = 0;
  int painted = 1;

  int pdf_page_image_to_image(int page_index) override {
    pdf_html_page page(&page_image);
    page.converter = this;
    page.exporting = 1;
    grow(&page);
    painted = paint_page_contents(page_index, &page);
    require(painted == 0 || painted == ERROR_MEMORY);
    require(painted != 0 || page.page_bitmap != nullptr);
    require(radial_circles <= 100001);
    return 0;
  }

 private:
  void grow(pdf_html_page* page) {
    byte_reader in{data, size};
    // The reader's own entries, as templates for pictures and shadings.
    std::vector<int> shades, pictures, stencils;
    for (int n = 0; n < page->entry_count(); ++n) {
      const uint8_t kind = page->entry(n)->kind;
      if (kind == PDF_PI_SHADE) shades.push_back(n);
      if (kind == PDF_PI_IMAGE) pictures.push_back(n);
      if (kind == PDF_PI_STENCIL) stencils.push_back(n);
    }
    static const int percents[] = {100, 100, 75, 150, 312};
    paint_percent = percents[in.byte() % 5];
    pdf_pi_state_s state{};
    state.gs.ctm = {1, 0, 0, 1, 0, 0};
    state.gs.fill_alpha = state.gs.stroke_alpha = 1;
    state.gs.line_width = 1;
    state.gs.dash_array = -1;
    state.clip_index = -1;
    int clip_id = 1000;
    for (int records = 0; records < 192 && in.at < in.size; ++records) {
      const uint8_t op = in.byte() % 8;
      const int clip_pick = int(in.byte() % 8) - 2;  // -2 and -1 keep the state's clip
      const int before = page->entry_count();
      switch (op) {
        case 0:
        case 1: {
          // A path of any painted kind.
          const int kind = PDF_PI_STROKE + in.byte() % 5;
          const int count = 1 + in.byte() % (op == 1 ? 64 : 8);
          std::vector<pdf_line_s> points(static_cast<size_t>(count));
          for (int n = 0; n < count; ++n) {
            pdf_line_s& p = points[size_t(n)];
            const uint8_t type = in.byte();
            p.type = n == 0 ? PDF_LINE_MOVE : type % 4 == 0 ? PDF_LINE_CURVE : type % 9 == 0 ? PDF_LINE_MOVE
                                                                                         : PDF_LINE_LINE;
            p.subpath = type % 9 == 0 ? n : 0;
            p.x = in.coordinate();
            p.y = in.coordinate();
            p.x1 = p.x + in.element() * 10;
            p.y1 = p.y + in.element() * 10;
            p.x2 = p.x - in.element() * 10;
            p.y2 = p.y - in.element() * 10;
          }
          state.gs.fill_rgb = uint32_t(in.byte()) * 0x010203u;
          state.gs.stroke_rgb = uint32_t(in.byte()) * 0x030201u;
          page->add_path_object(kind, count, points.data(), &state);
          break;
        }
        case 2: {
          // A rectangular clip of the bytes' own.
          const double l = in.coordinate(), b = in.coordinate(), r = in.coordinate(), t = in.coordinate();
          auto thousandths = [](double v) { return int(std::fmax(-2e9, std::fmin(2e9, v * 1000))); };
          page->set_clipping_source(nullptr, win::RECT{thousandths(l), thousandths(t), thousandths(r), thousandths(b)},
                                    in.byte() % 3 == 0 ? PDF_REGION_NONE : PDF_REGION_SIMPLE);
          pdf_pi_state_s clip_state = state;
          clip_state.gs.clip_length = 1;
          clip_state.gs.clip_id = clip_id++;
          int index = -1;
          if (page->add_clipping_data(&clip_state, &index) == 0) state.clip_index = index;
          break;
        }
        case 3: {
          // A picture that could not be shown, a stencil or a picture, with
          // any mask reference and flags.
          const uint8_t pick = in.byte();
          const double x = in.coordinate(), y = in.coordinate(), w = in.coordinate(), h = in.coordinate();
          const int flags = in.byte();
          const int mask = int(in.byte()) - 8;
          state.gs.fill_rgb = uint32_t(in.byte()) * 0x010101u;
          if (pick % 4 == 0) {
            page->add_image_object(pick % 8 == 0 ? PDF_PI_IMAGE_NOT_DECODED : PDF_PI_IMAGE_FAILED, x, y, 8, 8, w, h,
                                   nullptr, 0, &state, 0, -1);
          } else {
            const std::vector<int>& from = pick % 4 == 1 && !stencils.empty() ? stencils : pictures;
            if (from.empty()) break;
            const pdf_pi_entry_s model = *page->entry(from[size_t(pick / 4) % from.size()]);
            const std::vector<char> bytes(page->data() + model.data_offset,
                                          page->data() + model.data_offset + model.data_length);
            page->add_image_object(model.kind, x, y, int(model.value_6), int(model.value_7), w, h, bytes.data(),
                                   int(bytes.size()), &state, flags, mask);
          }
          break;
        }
        case 4: {
          // A shading record of the page's own, changed.
          if (shades.empty()) break;
          const pdf_pi_entry_s model = *page->entry(shades[in.byte() % shades.size()]);
          pdf_shade_s record;
          std::memcpy(&record, page->data() + model.data_offset, sizeof record);
          const uint8_t change = in.byte();
          if (change & 1) record.shading_type = 1 + in.byte() % 7;
          if (change & 2) {
            record.has_background = 1;
            for (double& c : record.background) c = in.element();
          }
          if (change & 4) {
            record.has_bbox = 1;
            record.bbox = {in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()};
          }
          page->add_shade_object(in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate(), &record,
                                 int(sizeof record), &state);
          break;
        }
        case 5: {
          // Text at any angle in a known or an unknown font.
          static const char* faces[] = {"Helvetica", "Courier", "Times-Roman", "NoSuchFont"};
          pdf_pi_state_s text_state = state;
          std::snprintf(text_state.font_name, sizeof text_state.font_name, "%s", faces[in.byte() % 4]);
          text_state.gs.font_size = in.byte() / 4.0;
          text_state.gs.render_mode = in.byte() % 8;
          text_state.angle = in.element();
          text_state.state_flags = (in.byte() & 1) ? PDF_PI_TWO_BYTE_TEXT : 0;
          const int length = 1 + in.byte() % 12;
          char text[12];
          double advances[12], heights[12];
          for (int n = 0; n < length; ++n) {
            text[n] = char(in.byte());
            advances[n] = in.element() * 4;
            heights[n] = in.element();
          }
          page->add_text_object(in.coordinate(), in.coordinate(), 40, 0, 40, 12, text, length, length, nullptr,
                                advances, advances, heights, heights, nullptr, 0, &text_state);
          break;
        }
        default: {
          // The state: a matrix, opacities, the pen.
          state.gs.ctm = {in.element(), in.element(), in.element(), in.element(), in.coordinate(), in.coordinate()};
          state.gs.fill_alpha = in.byte() / 255.0;
          state.gs.stroke_alpha = in.byte() / 255.0;
          const uint8_t pen = in.byte();
          state.gs.line_width = pen == 0xFF ? 1e9 : pen / 8.0;
          state.gs.line_cap = pen % 3;
          state.gs.line_join = (pen / 3) % 3;
          state.gs.dash_array = (pen & 0x40) ? 3 : -1;
          break;
        }
      }
      // Any clip index, the page's own among them, for the entry just made.
      if (page->entry_count() > before && clip_pick >= 0)
        page->entry(page->entry_count() - 1)->state.clip_index = clip_pick < page->clip_count() ? clip_pick : 99;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  static const std::string document = paint_document();
  iStream input;
  input.set_silent();
  if (input.give_pointer(const_cast<char*>(document.data()), int(document.size())) < 0) return 0;
  paint_fuzzer converter;
  converter.data = data;
  converter.size = size;
  converter.input = &input;
  converter.set_default_options();
  converter.stream_to_image("fuzz");
  require(converter.painted != 1);
  return 0;
}
