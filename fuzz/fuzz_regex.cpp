// Hostile regular expressions: any pattern and text must be refused or
// matched within the guard, never exhaust the stack or run away.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Support/strings/xstring_regex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is split at its first NUL into a pattern and a text.
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string pattern = input.substr(0, split);
  std::string text = split == std::string::npos ? "aaaaaaaaaaaaaaaaaaaa" : input.substr(split + 1);
  text = text.substr(0, text.find('\0'));
  xString::regex_match(pattern.c_str(), text.c_str(), 1);
  xString::regex_match(pattern.c_str(), text.c_str(), 0);
  char output[64];
  xString::regex_replace(pattern.c_str(), text.c_str(), "[$1$2]", output, sizeof output, 1);
  return 0;
}
