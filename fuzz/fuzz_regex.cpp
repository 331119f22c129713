// Hostile regular expressions: any pattern and text must be refused or
// matched within the guard, never exhaust the stack or run away; and a
// replace that succeeds gives exactly the library's own regex_replace
// text (the replace looks for where matches can begin before it runs the
// engine, and formats from the format's pieces).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/xstring_regex.h"
#include "fuzz_require.h"

namespace {

// The library's replace on the same terms, or false when it refuses.
bool library_replace(const std::string& pattern, const std::string& text, const std::string& format,
                     std::string* out) {
  try {
    auto options = std::regex::ECMAScript;
#ifdef __GLIBCXX__
    options |= std::regex_constants::__polynomial;
#endif
    *out = std::regex_replace(text, std::regex(pattern, options), format);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is split at NULs into a pattern, a text and a format.
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string pattern = input.substr(0, split);
  std::string text = split == std::string::npos ? "aaaaaaaaaaaaaaaaaaaa" : input.substr(split + 1);
  std::string format = "[$1$2]";
  if (size_t second = text.find('\0'); second != std::string::npos) {
    format = text.substr(second + 1);
    format = format.substr(0, format.find('\0'));
    text.resize(second);
  }
  xString::regex_match(pattern.c_str(), text.c_str(), 1);
  xString::regex_match(pattern.c_str(), text.c_str(), 0);
  char output[64];
  xString::regex_replace(pattern.c_str(), text.c_str(), "[$1$2]", output, sizeof output, 1);

  std::vector<char> whole(1 << 16);
  if (xString::regex_replace(pattern.c_str(), text.c_str(), format.c_str(), whole.data(),
                             static_cast<int>(whole.size()), 1) == 1) {
    std::string expected;
    if (library_replace(pattern, text, format, &expected)) {
      expected.resize(std::min(expected.size(), whole.size() - 1));
      require(expected == whole.data());
    }
  }
  return 0;
}
