// BMP files and packed DIBs on crafted bytes: the image's BMP and DIB
// loaders in memory, and the same bytes as a .bmp and a .dib file.
#include "fuzz/fuzz_image_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  {
    image picture;
    picture.load_bmp(data, static_cast<int>(size));
  }
  {
    image picture;
    picture.load_dib(data, static_cast<int>(size));
  }
  static const std::string bmp = fuzz_scratch_file(".bmp");
  static const std::string dib = fuzz_scratch_file(".dib");
  fuzz_write(bmp, data, size);
  fuzz_load_file(bmp);
  fuzz_write(dib, data, size);
  fuzz_load_file(dib);
  return 0;
}
