// Hostile patterns and subjects for the regular-expression, find, replace
// and skip members: every call must end within the guards, never overrun a
// buffer, exhaust the stack or run away.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/xstring_regex.h"
#include "FrameWork/Support/strings/xstring_replace.h"
#include "FrameWork/Support/strings/xstring_search.h"
#include "FrameWork/Support/strings/xstring_skip.h"

namespace {

// Widens bytes pairwise into UTF-16 units, so odd surrogates appear too.
std::u16string widened(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                        (static_cast<unsigned char>(text[i + 1]) << 8)));
  for (char16_t& c : out)
    if (c == 0) c = u'a';
  return out;
}

void regular_expressions(const std::string& pattern, const std::string& text, int size) {
  xString::regex_match(pattern.c_str(), text.c_str(), 1);
  xString::regex_match(pattern.c_str(), text.c_str(), 0);
  xString::regex_search(pattern.c_str(), text.c_str());
  char output[64];
  xString::regex_replace(pattern.c_str(), text.c_str(), "[$&$1$`$'$$$99]", output, size, size & 1);
  const std::u16string wide_pattern = widened(pattern), wide_text = widened(text);
  xString::regex_match(wide_pattern.c_str(), wide_text.c_str(), 0);
  char16_t wide_output[64];
  xString::regex_replace(wide_pattern.c_str(), wide_text.c_str(), u"<$2>", wide_output, size, 1);
}

void literal_search(const std::string& pattern, const std::string& text, int start) {
  xString::find_in_string(text.c_str(), pattern.c_str(), start, start & 1);
  xString::find_in_string_look_back(text.c_str(), pattern.c_str(), start, start & 2);
  const std::u16string wide_pattern = widened(pattern), wide_text = widened(text);
  xString::find_in_string(wide_text.c_str(), wide_pattern.c_str(), start / 2, 0);
  // In place the buffer must hold the whole result: give it the worst case.
  if (!pattern.empty()) {
    std::string buffer = text;
    buffer.resize(text.size() * 4 + 8);
    xString::replace_in_string(buffer.data(), pattern.c_str(), "xyzw", 1, nullptr, 0);
  }
  if (!pattern.empty()) {
    char output[32];
    std::string source = text;
    // A size of 0 is no limit: give the output room for the worst case then.
    std::string unlimited(text.size() * 2 + 8, '\0');
    const int limit = start & 31;
    xString::replace_in_string(source.data(), pattern.c_str(), "<>", 0, limit ? output : unlimited.data(), limit);
  }
}

void skips(const std::string& text, int start) {
  int position = start;
  xString::skip_all_spaces(text.c_str(), &position);
  position = 0;
  xString::skip_to_word_space(text.c_str(), &position);
  position = 0;
  xString::skip_to_non_text(text.c_str(), &position);
  position = static_cast<int>(text.size());
  xString::skip_back_word_spaces(text.c_str(), &position);
  xString::skip_to_line_ending(text.c_str());
  const std::u16string wide = widened(text);
  xString::skip_all_spaces(wide.c_str());
  position = 0;
  xString::skip_to_non_text(wide.c_str(), &position);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // First byte: a size and start; then a pattern up to the first NUL and a text.
  const int number = data[0];
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t split = input.find('\0');
  std::string pattern = input.substr(0, split);
  std::string text = split == std::string::npos ? "aaaaaaaaaaaaaaaaaaaab" : input.substr(split + 1);
  text = text.substr(0, text.find('\0'));
  // Sizes 1 to 63, or -1; 0 would ask for the default megabyte.
  regular_expressions(pattern, text, (number & 63) != 0 ? (number & 63) : -1);
  literal_search(pattern, text, number % 40 - 2);
  skips(text, number & 7);
  return 0;
}
