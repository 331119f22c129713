// Runs bytes as the content stream of a one-page document whose resources
// name an ExtGState, a font and colour spaces, through the page
// interpreter and the recorder converter; then consolidates the page and
// reads every text run back as a converter does.
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

// References count the bodies from one, so 5 0 R is the fifth string, the font. Inserting a body
// anywhere but at the end means renumbering the references. The stream's length is taken from the
// content itself, so zero bytes in it are carried along.
std::string document(const std::string& content) {
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
      "/ExtGState << /G1 << /Type /ExtGState /LW 2 /D [[3 1] 0] /Font [5 0 R 9] /BM [/Foo /Multiply] /CA 0.5 "
      "/SMask /None /Zap 1 >> >> /Font << /F1 5 0 R >> "
      "/ColorSpace << /C1 [/ICCBased 6 0 R] /C2 [/Separation /Spot /DeviceCMYK 7 0 R] /C3 [/DeviceN [/A /B] "
      "/DeviceRGB 7 0 R] >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /N 3 /Length 0 >>\nstream\n\nendstream",
      "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>"};
  return build_pdf(bodies, "/Root 1 0 R");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 18)) return 0;
  // The first byte holds the settings and only the rest becomes page content, which may be empty.
  const std::string bytes = document(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  iStream input;
  input.set_silent();
  if (input.give_pointer(bytes.data(), int(bytes.size())) < 0) return 0;
  pdf_page_recorder recorder;
  recorder.input = &input;
  recorder.ignore_clipping = data[0] & 1;
  const int result = recorder.stream_to_image("fuzz");
  // The test is on the unsigned value: -1 is 0xFFFFFFFF and traps, while a negative code such as
  // 0x80000005 does not. Running out of memory is accepted.
  if (uint32_t(result) >= 0xC0000000u && result != ERROR_MEMORY) __builtin_trap();
  // Pages recorded before a failure are walked as well, since the result is not a condition here.
  for (int n = 0; n < recorder.recorded_count(); n++) {
    pdf_page_image& page = *recorder.recorded(n)->record;
    // Bit 0 already chose the clipping, so the level comes from the bits above it: a first byte of
    // 21 ignores clipping and gives 10 % 9 = 1.
    page.consolidate_page((data[0] >> 1) % 9);
    // One buffer serves every reader and entry of the page, so each call has to cope with what the
    // one before left in it.
    big_buffer buffer;
    text_unicode text;
    for (int e = 0; e < page.entry_count(); e++) {
      if (page.entry(e)->kind != PDF_PI_TEXT) continue;
      // The values read back are dropped; these calls are made only to exercise the readers on
      // each text entry left after consolidation.
      page.get_text_data(e, buffer);
      page.get_clip_data(e, buffer);
      page.get_width_data(e, buffer);
      page.get_cheight_data(e, buffer);
      page.get_text_actual(e, text);
      int spaces = 0, digits = 0, brackets = 0, periods = 0, leading = 0;
      double average = 0, width = 0, height = 0;
      page.get_text_length(e, &spaces, &digits, &brackets, &periods, &average, &leading);
      page.get_text_size(e, &width, &height);
    }
  }
  return 0;
}
