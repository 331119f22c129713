// Fuzzes the EDGAR checks: any text as a file name or a reference gives a
// known result and level, and a terminated message that fits its buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

bool terminated(const char* message) { return std::memchr(message, 0, file::EDGAR_MESSAGE_SIZE) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const char* input = text.c_str();  // cut at the first NUL, as callers pass it
  char message[file::EDGAR_MESSAGE_SIZE];
  for (int strict : {0, 1}) {
    int result = file::check_edgar_file_name(input, message, strict);
    require(result == 0 || result == ERROR_SYNTAX);
    require(terminated(message) && (result == 0) == (message[0] == 0));
  }
  int level = -1;
  int result = file::check_edgar_url(input, message, &level);
  require(terminated(message));
  require(level == 0 || level == 3 || level == 4 || level == 5);
  require(result == (level >= 4 ? ERROR_SYNTAX : 0));
  require(file::is_edgar_archive(input) == 0 || file::is_edgar_archive(input) == 1);
  return 0;
}
