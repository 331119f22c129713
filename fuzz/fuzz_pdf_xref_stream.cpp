// Loads a file whose cross-reference data is a stream with a fuzzed
// dictionary (W, Index, Size, Prev, Filter, DecodeParms) and fuzzed data:
// the text up to the first zero byte is the dictionary's inside.
#include "fuzz/pdf_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string dictionary, entries;
  pdf_fuzz::split(data, size, &dictionary, &entries);
  std::string file = "%PDF-1.5\n1 0 obj\n<< /Type /Catalog /Pages 3 0 R >>\nendobj\n";
  const size_t at = file.size();
  file += "2 0 obj\n<< /Type /XRef /Root 1 0 R " + dictionary + " /Length " + std::to_string(entries.size()) +
          " >>\nstream\n" + entries + "\nendstream\nendobj\n3 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
  file += "startxref\n" + std::to_string(at) + "\n%%EOF\n";
  pdf_fuzz::load_bytes(file);
  return 0;
}
