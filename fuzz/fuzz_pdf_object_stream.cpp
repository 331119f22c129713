// Loads a file with an object stream whose dictionary (N, First, Filter,
// DecodeParms) and data are fuzzed: the text up to the first zero byte is
// the dictionary's inside, the rest the stream's bytes.
#include "fuzz/pdf_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string dictionary, contents;
  pdf_fuzz::split(data, size, &dictionary, &contents);
  const std::string bodies[] = {
      "<< /Type /Catalog /Pages 3 0 R >>",
      "<< /Type /ObjStm " + dictionary + " /Length " + std::to_string(contents.size()) + " >>\nstream\n" + contents +
          "\nendstream",
      "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
  };
  pdf_fuzz::load_bytes(pdf_fuzz::build_file(bodies, 3, "/Root 1 0 R"));
  return 0;
}
