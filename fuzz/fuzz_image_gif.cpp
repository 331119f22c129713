// The image library's GIF decoder on crafted files: blocks and extensions,
// colour tables, the LZW data and the frame's place on the screen.
#include "fuzz/fuzz_image_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz_scratch_file(".gif");
  fuzz_write(path, data, size);
  fuzz_load_file(path);
  return 0;
}
