// Hostile dotted IPv4 texts: the parser must end, give 0 on every failure,
// point a faulty part's code inside the text, and give back on success a
// value whose dotted form parses to itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/internet.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Scripts hand over at most 255 characters, up to the first NUL.
  std::string text(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
  text = text.c_str();
  uint32_t address = 77;
  int result = internet::string_to_ip(text.c_str(), &address);
  if (result < 0) {
    require((result & ERROR_CLASS_MASK) == ERROR_SYNTAX);
    require(static_cast<size_t>(result & 0xFFFF) <= text.size());
    return 0;
  }
  require(result == 0);
  char dotted[16];
  require(internet::ip_to_string(address, dotted) == 0);
  uint32_t again = 0;
  require(internet::string_to_ip(dotted, &again) == 0 && again == address);
  return 0;
}
