// Builds long alternations from arbitrary bytes (letters, classes, groups,
// escapes and quantifiers as alternatives) and checks that a trusted
// pattern, matched through the alternatives of the text's first character,
// answers as the plain engine does on the same texts.
#include <cstdint>
#include <regex>
#include <string>

#include "FrameWork/Support/strings/xstring_regex.h"
#include "Platform/user_interface.h"
#include "Platform/win_error.h"
#include "fuzz_require.h"

namespace {

const char* const pieces[] = {"a", "b", "A", "[ab]", "[a-c]", "[Xx]", "\\d", "\\.", "-", "(a|b)", "(?:c)", "x?",
                              "y*", "z+", "q{0,2}", "r{1,2}", "\\x41", ".", "\\s", "^", "(d)?", "[^a]", " ", "7"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 12) return 0;
  const size_t half = size / 2;
  std::string pattern = "(";
  int alternatives = 0;
  // The reference engine backtracks without a budget: an alternative of
  // many quantified pieces would take it exponential time, so each keeps
  // at most three (the rest stand as plain letters).
  int quantified = 0;
  for (size_t i = 0; i < half; ++i) {
    if (data[i] % 5 == 0 && i > 0) {
      pattern += "|";
      ++alternatives;
      quantified = 0;
    } else {
      const std::string piece = pieces[data[i] % (sizeof pieces / sizeof *pieces)];
      const bool repeats = piece.find_first_of("?*+{") != std::string::npos && piece != "(?:c)";
      if (repeats && ++quantified > 3) {
        pattern += "a";
      } else {
        pattern += piece;
      }
    }
  }
  pattern += ")";
  if (alternatives < 7) return 0;
  std::regex plain;
  try {
    plain.assign(pattern, std::regex::ECMAScript);
  } catch (const std::exception&) {
    return 0;
  }
  const xString::trusted_regex* trusted = xString::regex_trusted(pattern.c_str(), 1);
  if (trusted == nullptr) return 0;
  std::string text;
  for (size_t i = half; i < size && text.size() < 24; ++i) text.push_back("abcxyzqrAXd7 .-\t"[data[i] % 16]);
  const int ours = xString::regex_match(trusted, text.c_str());
  if (ours == 0 && static_cast<int32_t>(win_error::get_last()) < 0) return 0;  // the step budget
  bool theirs = false;
  try {
    theirs = std::regex_match(text, plain);
  } catch (const std::exception&) {
    return 0;
  }
  require(ours == (theirs ? 1 : 0));
  return 0;
}
