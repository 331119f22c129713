// Hostile upload answers through the error report's answer reader: it must
// accept exactly the answers that hold "File Submitted" in any case (checked
// against a plain lower-case search), whatever the bytes around it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Tools/report/error_report.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  std::string lower(text, size);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const bool expected = lower.find("file submitted") != std::string::npos;
  require(error_report::answer_accepted(text, size) == (expected ? 1 : 0));
  // Any prefix answers the same as its own search.
  const size_t half = size / 2;
  std::string head = lower.substr(0, half);
  require(error_report::answer_accepted(text, half) == (head.find("file submitted") != std::string::npos ? 1 : 0));
  return 0;
}
