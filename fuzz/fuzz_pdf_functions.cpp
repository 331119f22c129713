// Loads a function whose dictionary inside and stream data come from the
// input (cut at the first NUL byte) and evaluates it at a few points, alone,
// inside a stitching function and as the tint transform of Separation and
// DeviceN spaces; then loads colour-space arrays of the same inside.
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

// The length is that of the real data, but the fuzzed inside comes before it and may hold a
// /Length of its own.
std::string stream_of(const std::string& inside, const std::string& data) {
  return "<< " + inside + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string input_text(reinterpret_cast<const char*>(data), size);
  const size_t cut = input_text.find('\0');
  const std::string inside = input_text.substr(0, cut);
  const std::string program = cut == std::string::npos ? "" : input_text.substr(cut + 1);
  // Order matters, as the references count from 1: object 4 is the fuzzed function, 5 the
  // stitching one, 6 to 9 the colour spaces. Object 5 lists itself as its third function, so
  // loading meets a cycle, and its equal bounds leave the middle interval empty.
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
      stream_of(inside, program),
      "<< /FunctionType 3 /Domain [0 1] /Functions [4 0 R 4 0 R 5 0 R] /Bounds [0.25 0.25] /Encode [0 1 1 0 0 1] >>",
      "[/Separation /S /DeviceCMYK 4 0 R]",
      "[/DeviceN [/A /B /C /D /E /F] /DeviceRGB 4 0 R]",
      "[" + inside + "]",
      "[/Indexed [" + inside + "] 3 6 0 R]"};
  const std::string bytes = build_pdf(bodies, "/Root 1 0 R");
  iStream stream;
  stream.set_silent();
  if (stream.give_pointer(bytes.data(), int(bytes.size())) < 0) return 0;
  pdf_page_recorder recorder;
  recorder.input = &stream;
  recorder.run_mode = 1;
  recorder.stream_to_image("fuzz");
  // Needs the store, so it is used only after stream_to_image. The index stays 0 if the lookup
  // does not set it, which the colour-space loop skips.
  auto index_of = [&](int number) {
    int index = 0;
    recorder.store->find_reference(number, 0, &index);
    return index;
  };
  // Unlisted values are zero. The last row lies far outside the usual 0 to 1 range, to reach
  // clamping and number conversion.
  const double points[][16] = {{0}, {0.5, 0.25, 0.75, 1}, {1, 1, 1, 1, 1}, {-3, 7, 1e300, -1e300}};
  for (int object : {4, 5}) {
    pdf_func_s func;
    if (recorder.load_function(index_of(object), &func) < 0) continue;
    for (const auto& p : points) {
      // A negative input count is taken as 0, so the 16 copied values always fit; a function of 20
      // inputs gets 36 slots, the last 20 zero.
      std::vector<double> in(size_t(std::max(func.inputs, 0)) + 16, 0.0);
      for (size_t k = 0; k < 16 && k < in.size(); k++) in[k] = p[k];
      pdf_func_res_s result{};
      recorder.run_function_array(&func, &result, in.data());
      // The array is released here for each point; the zeroed result makes this harmless when none
      // was set.
      delete[] result.more;
    }
  }
  const double more[32] = {0.5, 0.5};
  for (int object : {6, 7, 8, 9}) {
    const int array = index_of(object);
    if (array <= 0) continue;
    // A new record for each space keeps one load from leaving data for the next; the kind and
    // record filled by load_cs_array go together into each conversion.
    auto ext = std::make_unique<pdf_colext_s>();
    int kind = -1;
    uint32_t initial = 0, rgb = 0;
    if (recorder.load_cs_array(array, &kind, &initial, ext.get()) < 0) continue;
    for (const auto& p : points) recorder.cs_color_to_rgb(kind, &rgb, ext.get(), p[0], p[1], p[2], p[3], more);
  }
  return 0;
}
