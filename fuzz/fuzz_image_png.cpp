// The image library's PNG decoder on crafted files: chunks, inflate, the row
// filters, Adam7 and every colour conversion, bounded by the pixel limit.
#include "fuzz/fuzz_image_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz_scratch_file(".png");
  fuzz_write(path, data, size);
  fuzz_load_file(path);
  return 0;
}
