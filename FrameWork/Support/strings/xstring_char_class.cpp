// The character class tests that search a list or a table; the rest are
// inline in the header.
#include "FrameWork/Support/strings/xstring_char_class.h"

#include <cstdlib>

#include "FrameWork/Support/strings/xstring_char_class_data.h"

namespace xString {

// Answers the character tests that need a switch, a search or a scan of the caller's set. The
// UTF-16 tests split at 0x100: below it they use the Windows-1252 meanings, so 0x96 and 0x97 are
// dashes, and above it they use listed code points. The punctuation search relies on its table
// ascending in the order the comparison function gives.
int is_negative(char16_t c) {
  if (c < 0x100) return c == '-' || c == 0x96 || c == 0x97;
  switch (c) {
    case 0x058A: case 0x05BE: case 0x1400: case 0x1806: case 0x2E17: case 0x2E1A: case 0x2E3A:
    case 0x2E3B: case 0x2E40: case 0x301C: case 0x3030: case 0x30A0: case 0xFE31: case 0xFE32:
    case 0xFE58: case 0xFE63: case 0xFF0D:
      return 1;
    default:
      return c >= 0x2010 && c <= 0x2015;
  }
}

int is_punctuation_compare(const void* first, const void* second) {
  const char16_t a = *static_cast<const char16_t*>(first);
  const char16_t b = *static_cast<const char16_t*>(second);
  return a < b ? -1 : a > b ? 1 : 0;
}

int is_punctuation(char16_t c) {
  if (c < 0x100) return is_punctuation(static_cast<char>(c));
  return std::bsearch(&c, char_class_detail::unicode_punctuation,
                      static_cast<size_t>(char_class_detail::unicode_punctuation_count), sizeof(char16_t),
                      is_punctuation_compare) != nullptr;
}

namespace {
constexpr char default_word_delimiters[] = " .,:;!?()[]{}'\"";

bool is_json_white_space(char c) {
  return c == 0x08 || c == '\t' || c == '\n' || c == 0x0C || c == '\r' || c == ' ';
}
}  // namespace

int is_word_delimiter(char c, const char* set) {
  if (set == nullptr) set = default_word_delimiters;
  // A space in the set is only remembered, since a later character may still match: with " ," a
  // TAB equals neither entry yet gives 1, with "," alone 0.
  bool has_space = false;
  for (; *set; ++set) {
    if (*set == c && c != 0) return 1;
    if (*set == ' ') has_space = true;
  }
  return has_space && is_json_white_space(c);
}

}  // namespace xString
