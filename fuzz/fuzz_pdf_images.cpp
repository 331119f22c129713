// Paints an image whose dictionary inside and data come from the input (cut
// at the first NUL byte), as an image, through a form, as a soft mask and
// with a Separation tint: sizes, depths and colour spaces against the data
// the dictionary comes with.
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
  if (size < 1 || size > (1u << 18)) return 0;
  const std::string input_text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t cut = input_text.find('\0');
  const std::string inside = input_text.substr(0, cut);
  const std::string samples = cut == std::string::npos ? "" : input_text.substr(cut + 1);
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /XObject << /I 5 0 R "
      "/F 6 0 R /M 7 0 R /S 8 0 R >> >> >>",
      stream_of("", "q 10 0 0 10 0 0 cm /I Do /F Do /M Do /S Do Q"),
      stream_of("/Type /XObject /Subtype /Image " + inside, samples),
      stream_of("/Subtype /Form /BBox [0 0 1 1] /Matrix [1 0 0 1 0 0]", "/I Do /F Do"),
      stream_of("/Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 5 0 R",
                std::string(12, '\x7f')),
      stream_of("/Subtype /Image /ColorSpace [/Separation /S /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C1 "
                "[1 0 0 1] /N 1 >>] " + inside,
                samples)};
  const std::string bytes = build_pdf(bodies, "/Root 1 0 R");
  iStream stream;
  stream.set_silent();
  if (stream.give_pointer(bytes.data(), int(bytes.size())) < 0) return 0;
  pdf_page_recorder recorder;
  recorder.input = &stream;
  recorder.skip_image_data = data[0] & 1;
  recorder.keep_records = 0;
  const int result = recorder.stream_to_image("fuzz");
  if (uint32_t(result) >= 0xC0000000u && result != ERROR_MEMORY) __builtin_trap();
  return 0;
}
