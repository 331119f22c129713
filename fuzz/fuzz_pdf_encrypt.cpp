// Loads a file with a fuzzed encryption dictionary (V, R, Length, CF, StmF,
// StrF, O, U, P): the text up to the first zero byte is the dictionary's
// inside, the rest a stream's bytes; strings and streams are read after.
#include "fuzz/pdf_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string dictionary, contents;
  pdf_fuzz::split(data, size, &dictionary, &contents);
  const std::string bodies[] = {
      "<< /Type /Catalog /Pages 3 0 R /Names (a string) /Hex <0011223344556677> >>",
      "<< /Filter /Standard " + dictionary + " >>",
      "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 3 0 R /Contents 5 0 R >>",
      "<< /Length " + std::to_string(contents.size()) + " >>\nstream\n" + contents + "\nendstream",
  };
  pdf_fuzz::load_bytes(
      pdf_fuzz::build_file(bodies, 5, "/Root 1 0 R /Encrypt 2 0 R /ID [<00112233445566778899aabbccddeeff> <00>]"));
  return 0;
}
