// Loads a font dictionary whose inside, ToUnicode CMap and shown strings
// come from the input (three parts cut at NUL bytes) into the fonts table,
// and shows the strings through it: Encodings, Differences and glyph names,
// Widths and W arrays, ToUnicode CMaps with codes up to 0xFFFF, CIDToGIDMap
// streams.
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

std::string stream_of(const std::string& inside, const std::string& data) {
  return "<< " + inside + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 17)) return 0;
  std::string parts[3];
  int part = 0;
  for (size_t n = 0; n < size; n++) {
    if (data[n] == 0 && part < 2) {
      part++;
      continue;
    }
    parts[part] += char(data[n]);
  }
  const std::string content = "BT /F1 10 Tf (" + parts[2] + ") Tj <" + parts[2] + "> Tj [(" + parts[2] +
                              ") -120 (x)] TJ ET BT /F2 10 Tf (" + parts[2] + ") Tj ET";
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
      "/F2 9 0 R >> /XObject << /X 10 0 R >> >> >>",
      stream_of("", content),
      "<< /Type /Font /ToUnicode 6 0 R /DescendantFonts [7 0 R] /FontDescriptor 8 0 R " + parts[0] + " >>",
      stream_of("", parts[1]),
      "<< /Type /Font /Subtype /CIDFontType2 /CIDToGIDMap 6 0 R " + parts[0] + " >>",
      "<< /Type /FontDescriptor /FontFile3 6 0 R " + parts[0] + " >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding " + parts[0] + " >> >>",
      stream_of("/Subtype /Form /BBox [0 0 1 1] /Resources << /Font << /F 5 0 R >> /XObject << /X 10 0 R >> >>",
                "")};
  const std::string bytes = build_pdf(bodies, "/Root 1 0 R");
  iStream input;
  input.set_silent();
  if (input.give_pointer(bytes.data(), int(bytes.size())) < 0) return 0;
  pdf_page_recorder recorder;
  recorder.input = &input;
  mem_object table;
  recorder.fonts_table = &table;
  const int result = recorder.stream_to_image("fuzz");
  if (uint32_t(result) >= 0xC0000000u && result != ERROR_MEMORY) __builtin_trap();
  for (int n = 0; n < recorder.page_count(); n++) recorder.load_fonts_on_page(n);
  for (int n = 0; n < recorder.font_record_count(); n++) recorder.load_embedded_font(n, nullptr);
  recorder.fonts_table = nullptr;
  if (table.is_allocated()) table.release();
  return 0;
}
