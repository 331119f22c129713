// Shading dictionaries of the fuzz bytes through the three shading painters
// (function-based, axial, radial). The input is the dictionary (object 5),
// then a zero byte and a second object (6, a function or anything else the
// dictionary may refer to). The page shows /Sh under one of a few matrices
// and clips chosen by the dictionary's length; each shading record the
// reader makes is painted once as each of the three types. Every painting
// ends with a page bitmap, and a radial run stays within about 100,000
// circles.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "fuzz_require.h"

namespace {

std::string shading_document(const std::string& shading, const std::string& object_6, size_t pick) {
  static const char* contents[] = {
      "q 50 50 100 100 re W n 100 0 0 100 50 50 cm /Sh sh Q",
      "q 0.7 0.7 -0.7 0.7 100 0 cm 100 0 0 100 0 0 cm /Sh sh Q",
      "/Sh sh",
      "q -200 0 0 0.001 180 100 cm /Sh sh Q",
      "q 20 20 m 180 20 l 100 180 l h W* n 1e6 0 0 1e6 0 0 cm /Sh sh Q",
  };
  const std::string content = contents[pick % 5];
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Shading << /Sh 5 0 R >> >>"
      " /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      shading,
      object_6,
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

class shading_fuzzer : public pdf_to_html {
 public:
  int pdf_page_image_to_image(int page_index) override {
    pdf_html_page page(&page_image);
    page.converter = this;
    page.exporting = 1;
    for (int type = 1; type <= 3; ++type) {
      for (int n = 0; n < page.entry_count(); ++n) {
        pdf_pi_entry_s* e = page.entry(n);
        if (e->kind != PDF_PI_SHADE || e->data_length < int(sizeof(pdf_shade_s))) continue;
        pdf_shade_s record;
        std::memcpy(&record, page.data() + e->data_offset, sizeof record);
        record.shading_type = type;
        std::memcpy(const_cast<char*>(page.data()) + e->data_offset, &record, sizeof record);
      }
      page.release_page_bitmap();
      radial_circles = 0;
      const int result = paint_page_contents(page_index, &page);
      require(result == 0 && page.page_bitmap != nullptr);
      require(radial_circles <= 100001);
      ++paintings;
    }
    return 0;
  }
  int paintings = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t zero = bytes.find('\0');
  const std::string shading = bytes.substr(0, zero);
  const std::string object_6 = zero == std::string::npos ? "<< >>" : bytes.substr(zero + 1);
  const std::string document = shading_document(shading, object_6, shading.size());
  iStream input;
  input.set_silent();
  if (input.give_pointer(const_cast<char*>(document.data()), int(document.size())) < 0) return 0;
  shading_fuzzer converter;
  converter.input = &input;
  converter.set_default_options();
  converter.stream_to_image("fuzz");
  return 0;
}
