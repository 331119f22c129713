// Loads whole PDF files and reads their streams and pages.
#include "fuzz/pdf_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (4u << 20)) return 0;
  pdf_fuzz::load_bytes(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
