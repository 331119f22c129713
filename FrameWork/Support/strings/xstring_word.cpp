// Whole-text tests over words, case, truth values, check boxes and
// wildcards. The 8-bit and UTF-16 forms share templates where both exist.
#include "FrameWork/Support/strings/xstring_word.h"

#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_word_data.h"

namespace xString {

namespace {

using detail::ascii_lower;
using detail::equal_no_case;

template <typename Char, typename Test>
int all_of(const Char* text, Test test) {
  if (text == nullptr || *text == 0) return 0;
  for (; *text; ++text)
    if (!test(*text)) return 0;
  return 1;
}

template <typename Char, typename Test>
int any_of(const Char* text, Test test) {
  if (text == nullptr) return 0;
  for (; *text; ++text)
    if (test(*text)) return 1;
  return 0;
}

bool is_lower_ascii(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper_ascii(char c) { return c >= 'A' && c <= 'Z'; }

// Every letter of the one case and at least one of them.
int loose_case(const char* text, bool lower) {
  if (text == nullptr) return 0;
  bool seen = false;
  for (; *text; ++text) {
    if (is_lower_ascii(*text)) {
      if (!lower) return 0;
      seen = true;
    } else if (is_upper_ascii(*text)) {
      if (lower) return 0;
      seen = true;
    }
  }
  return seen ? 1 : 0;
}

bool is_text_char(char c) {
  if (xString::is_alpha(c)) return true;
  const unsigned b = static_cast<unsigned char>(c);
  if (b >= 0x91 && b <= 0x94) return true;  // curly quotes
  return b != 0 && std::strchr("!\"'(),-./:;?[]`{}", static_cast<int>(b)) != nullptr;
}

template <typename Char>
bool is_white(Char c) {
  return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' ';
}

template <typename Char>
int empty_text(const Char* text) {
  for (; *text; ++text)
    if (*text != ' ') return 0;
  return 1;
}

template <typename Char>
int padded(const Char* text) {
  if (text == nullptr || *text == 0) return 0;
  if (is_white(text[0])) return 1;
  const Char* last = text;
  while (last[1]) ++last;
  // A form feed at the end is not padding, unlike one at the start.
  return (is_white(*last) && *last != 12) ? 1 : 0;
}

template <typename Char>
bool in_list(const Char* text, const char* const* words) {
  for (; *words; ++words)
    if (equal_no_case(text, *words)) return true;
  return false;
}

bool is_single_char_of(const wchar16* text, const wchar16* chars) {
  if (text[0] == 0 || text[1] != 0) return false;
  for (; *chars; ++chars)
    if (text[0] == *chars) return true;
  return false;
}

template <typename Char>
int truth_true(const Char* text) {
  if (text == nullptr) return 0;
  if (in_list(text, detail::true_words)) return 1;
  int value = 0;
  return (decimal_to_int(text, &value) == 0 && value != 0) ? 1 : 0;
}

template <typename Char>
int truth_false(const Char* text) {
  if (text == nullptr) return 0;
  if (in_list(text, detail::false_words)) return 1;
  if (*text == 0 || is_white(*text)) return 0;
  // "-0" is a zero too, though the strict reader refuses it as a number.
  const Char* digits = *text == '-' ? text + 1 : text;
  int value = 1;
  return (decimal_to_int(digits, &value) == 0 && value == 0) ? 1 : 0;
}

// Whole-text wildcard match. Backtracking to the last '*' only is enough:
// an earlier '*' could absorb nothing the later one cannot. This keeps the
// match linear in stack and quadratic at worst in time for any pattern.
bool wild_match(const char* text, const char* pattern, bool fold) {
  auto same = [fold](char a, char b) { return fold ? ascii_lower(a) == ascii_lower(b) : a == b; };
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*text) {
    if (*pattern == '*') {
      star = ++pattern;
      resume = text;
    } else if (*pattern && (*pattern == '?' || same(*pattern, *text))) {
      ++pattern;
      ++text;
    } else if (star) {
      pattern = star;
      text = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

constexpr size_t longest_list_pattern = 255;

}  // namespace

int is_alpha(const char* text) { return all_of(text, [](char c) { return is_alpha(c); }); }
int is_alpha(const wchar16* text) { return all_of(text, [](wchar16 c) { return is_alpha(c); }); }
int is_alpha_strict(const char* text) { return all_of(text, [](char c) { return is_alpha_strict(c); }); }
int is_alpha_numeric(const char* text) { return all_of(text, [](char c) { return is_alpha_numeric(c); }); }
int is_alpha_numeric_strict(const char* text) {
  return all_of(text, [](char c) { return is_alpha_numeric_strict(c); });
}

int is_lower(const char* text) { return all_of(text, is_lower_ascii); }
int is_upper(const char* text) { return all_of(text, is_upper_ascii); }
int is_lower_loose(const char* text) { return loose_case(text, true); }
int is_upper_loose(const char* text) { return loose_case(text, false); }

int is_text(const char* text) { return all_of(text, is_text_char); }

int is_empty(const char* text) { return text ? empty_text(text) : 0; }
int is_empty(const wchar16* text) { return text ? empty_text(text) : 0; }
int is_empty_or_null(const char* text) { return text ? empty_text(text) : 1; }
int is_empty_or_null(const wchar16* text) { return text ? empty_text(text) : 1; }

int is_string_padded(const char* text) { return padded(text); }
int is_string_padded(const wchar16* text) { return padded(text); }

int is_tabbed_string(const char* text) { return any_of(text, [](char c) { return c == '\t'; }); }
int has_text(const char* text) { return any_of(text, [](char c) { return is_alpha(c); }); }
int has_numeric(const char* text) { return any_of(text, [](char c) { return is_digit(c); }); }

int is_true(const char* text) { return truth_true(text); }
int is_true(const wchar16* text) { return truth_true(text); }
int is_false(const char* text) { return truth_false(text); }
int is_false(const wchar16* text) { return truth_false(text); }

int is_check_box(const char* text) {
  if (text == nullptr) return 0;
  return (in_list(text, detail::unchecked_box_words) || in_list(text, detail::checked_box_words)) ? 1 : 0;
}

int is_check_box(const wchar16* text) {
  if (text == nullptr) return 0;
  if (is_single_char_of(text, detail::unchecked_box_chars)) return 1;
  return (in_list(text, detail::unchecked_box_words) || is_check_box_checked(text)) ? 1 : 0;
}

int is_check_box_checked(const char* text) {
  return (text && in_list(text, detail::checked_box_words)) ? 1 : 0;
}

int is_check_box_checked(const wchar16* text) {
  if (text == nullptr) return 0;
  return (in_list(text, detail::checked_box_words) || is_single_char_of(text, detail::checked_box_chars)) ? 1 : 0;
}

int is_wild_match(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr) return ERROR_SOFT;
  return wild_match(text, pattern, false) ? 0 : ERROR_SOFT;
}

int is_wild_match_nc(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr) return ERROR_SOFT;
  return wild_match(text, pattern, true) ? 0 : ERROR_SOFT;
}

int is_wild_string(const char* text) { return any_of(text, [](char c) { return c == '*' || c == '?'; }); }

int is_wild_list_match(const char* text, const char* patterns) {
  if (text == nullptr || patterns == nullptr) return 0;
  // A pattern too long for the matcher's area spoils the whole list.
  for (const char* p = patterns; *p;) {
    size_t length = std::strcspn(p, ";\r\n");
    if (length > longest_list_pattern) return 0;
    p += length;
    if (*p) ++p;
  }
  std::string_view rest(patterns);
  bool after_separator = false;
  while (!rest.empty()) {
    size_t length = rest.find_first_of(";\r\n");
    if (length == std::string_view::npos) length = rest.size();
    std::string piece(rest.substr(0, length));
    bool before_separator = length < rest.size();
    // An empty pattern exists only between two separators.
    if (!piece.empty() || (after_separator && before_separator)) {
      if (wild_match(text, piece.c_str(), false)) return 1;
    }
    if (!before_separator) break;
    rest.remove_prefix(length + 1);
    after_separator = true;
  }
  return 0;
}

}  // namespace xString
