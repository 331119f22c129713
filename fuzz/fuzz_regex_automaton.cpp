// Builds patterns from arbitrary bytes (characters, escapes, classes with
// ranges and class escapes, groups, alternatives, counted and lazy repeats,
// anchors, one-character look-aheads, case ignored or not) and checks that
// the table of states of a trusted pattern answers as the plain engine
// does, for whole-text matches and searches in 8-bit text and whole-text
// matches in wide and UTF-16 text: on the input's own text and on texts
// walked through the pattern's table. The 8-bit and the wide form of a
// pattern get a table alike or neither does.
// Byte 0: flags (bit 0 ignores case); then pattern bytes up to a 0xFF byte;
// then the text.
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/xstring_regex_automaton.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

const char* const pieces[] = {
    "a", "b", "A", "B", "z", "0", "7", " ", "-", ".", "\\.", "\\-", "\\d", "\\D", "\\s", "\\S", "\\w", "\\W",
    "\\x41", "\\u00e9", "\\t", "[ab]", "[a-c]", "[^a]", "[^\\s]", "[\\d,.]", "[A-Za-z]", "[-a]", "[a-]", "[\\w-]",
    "[\\xC0-\\xFF]", "[\\x80-\\xBF]", "\xC3", "\xA9", "(", "(?:", ")", "|", "*", "+", "?", "{2}", "{0,2}", "{1,}",
    "*?", "+?", "^", "$", "(?![b])", "(?=[a-c])", "x", "Q", "_", "\\(", "\\|", "[.]", "[\\]]", "[^-]", "{1,3}?",
};

std::u16string utf16_of(const std::string& bytes) {
  // Each byte a character of its own: the pattern and the text read alike.
  std::u16string out;
  for (char c : bytes) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

std::wstring wide_of(const std::string& bytes) {
  std::wstring out;
  for (char c : bytes) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return out;
}

// The engine's answer, or -1 when it gives up (its own limits).
int engine_match(const std::regex& plain, const std::string& text, bool whole) {
  try {
    return (whole ? std::regex_match(text, plain) : std::regex_search(text, plain)) ? 1 : 0;
  } catch (const std::exception&) {
    return -1;
  }
}

int engine_match(const std::wregex& plain, const std::wstring& text) {
  try {
    return std::regex_match(text, plain) ? 1 : 0;
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 2) return 0;
  const bool with_case = (data[0] & 1) == 0;
  std::string pattern, text;
  size_t i = 1;
  for (int count = 0; i < size && data[i] != 0xFF && count < 24; ++i, ++count)
    pattern += pieces[data[i] % (sizeof pieces / sizeof *pieces)];
  for (++i; i < size && text.size() < 20; ++i) text.push_back(static_cast<char>(data[i] == 0 ? 'a' : data[i]));

  auto options = std::regex::ECMAScript;
  if (!with_case) options |= std::regex::icase;
  std::regex plain;
  std::wregex wide_plain;
  try {
    plain.assign(pattern, options);
    wide_plain.assign(wide_of(pattern), options);
  } catch (const std::exception&) {
    return 0;
  }
  // The automata themselves: the trusted cache would keep every pattern.
  auto narrow = xString::detail::regex_automaton<char>::make(pattern, with_case);
  auto wide = xString::detail::regex_automaton<wchar_t>::make(wide_of(pattern), with_case);
  require((narrow == nullptr) == (wide == nullptr));
  if (!narrow) return 0;
  std::vector<std::string> texts{text};
  for (const std::string& sample : narrow->samples(8, static_cast<uint32_t>(size)))
    if (sample.size() <= 24) texts.push_back(sample);
  for (const std::string& t : texts) {
    for (bool whole : {true, false}) {
      const int expected = engine_match(plain, t, whole);
      const int answer = whole ? (narrow->match(t) ? 1 : 0) : narrow->search(t);
      if (expected >= 0 && answer >= 0) require(expected == answer);
    }
    const int expected = engine_match(wide_plain, wide_of(t));
    if (expected >= 0) require(expected == (wide->match(wide_of(t)) ? 1 : 0));
    if (expected >= 0) require(expected == (wide->match_utf16(utf16_of(t)) ? 1 : 0));
  }
  return 0;
}
