// Fuzzes the EDGAR checks: any text as a file name or a reference gives a
// known result and level, and a terminated message that fits its buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

void require(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken at line %d\n", line);
  std::abort();
}

bool terminated(const char* message) { return std::memchr(message, 0, file::EDGAR_MESSAGE_SIZE) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const char* input = text.c_str();  // cut at the first NUL, as callers pass it
  char message[file::EDGAR_MESSAGE_SIZE];
  for (int strict : {0, 1}) {
    int result = file::check_edgar_file_name(input, message, strict);
    require(result == 0 || result == ERROR_SYNTAX, __LINE__);
    require(terminated(message) && (result == 0) == (message[0] == 0), __LINE__);
  }
  int level = -1;
  int result = file::check_edgar_url(input, message, &level);
  require(terminated(message), __LINE__);
  require(level == 0 || level == 3 || level == 4 || level == 5, __LINE__);
  require(result == (level >= 4 ? ERROR_SYNTAX : 0), __LINE__);
  require(file::is_edgar_archive(input) == 0 || file::is_edgar_archive(input) == 1, __LINE__);
  return 0;
}
