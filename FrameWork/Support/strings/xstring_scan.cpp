// Plain scans: a character or substring in a string, a token in a
// separated list, a pattern in a byte block, string lengths, and the error
// list of the style-sheet reader.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_list.h"

namespace {

constexpr size_t ERROR_LIST_SIZE = 256;

bool is_token_space(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }
bool is_token_separator(char c) { return c == '\t' || c == ' ' || c == ',' || c == ';' || c == '|'; }

template <typename Char>
Char upper(Char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<Char>(c - ('a' - 'A')) : c;
}

template <typename Char>
int find_char(const Char* text, Char c, bool with_case) {
  if (text == nullptr || c == 0) return ERROR_EOD;
  const Char wanted = with_case ? c : upper(c);
  for (int i = 0; text[i] != 0; ++i) {
    if ((with_case ? text[i] : upper(text[i])) == wanted) return i;
  }
  return ERROR_EOD;
}

template <typename Char>
int length_or_zero(const Char* text) {
  if (text == nullptr) return 0;
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

template <typename Char>
int find_sub(const Char* text, const Char* sub, int* end, bool with_case) {
  const int text_length = length_or_zero(text);
  const int sub_length = length_or_zero(sub);
  if (text_length == 0 || sub_length == 0) return ERROR_EOD;
  for (int p = 0; text_length - p >= sub_length; ++p) {
    int i = 0;
    if (with_case) {
      while (i < sub_length && text[p + i] == sub[i]) ++i;
    } else {
      while (i < sub_length && upper(text[p + i]) == upper(sub[i])) ++i;
    }
    if (i == sub_length) {
      if (end != nullptr) *end = p + sub_length;
      return p;
    }
  }
  return ERROR_EOD;
}

int find_token_in(const char* list, const char* text) {
  if (list == nullptr || text == nullptr) return ERROR_EOD;
  int position = 0;
  for (;;) {
    while (is_token_space(list[position])) ++position;
    if (list[position] == 0) return ERROR_EOD;
    // The first character belongs to the token whatever it is.
    const int start = position++;
    while (list[position] != 0 && !is_token_separator(list[position])) ++position;
    if (std::strncmp(text, list + start, static_cast<size_t>(position - start)) == 0) return start;
    if (list[position] != 0) ++position;
  }
}

}  // namespace

namespace xString {

int scan(const char* text, char c) { return find_char(text, c, true); }
int scan(const char16_t* text, char16_t c) { return find_char(text, c, true); }
int scan_nc(const char* text, char c) { return find_char(text, c, false); }
int scan_nc(const char16_t* text, char16_t c) { return find_char(text, c, false); }

int scan(const char* text, const char* sub, int* end) { return find_sub(text, sub, end, true); }
int scan(const char16_t* text, const char16_t* sub, int* end) { return find_sub(text, sub, end, true); }
int scan_nc(const char* text, const char* sub, int* end) { return find_sub(text, sub, end, false); }
int scan_nc(const char16_t* text, const char16_t* sub, int* end) { return find_sub(text, sub, end, false); }

int is_in_string(const char* text, const char* sub, int with_case) { return in_string(text, sub, with_case) >= 0; }
int is_in_string(const char* text, char c) { return scan(text, c) >= 0 ? 1 : 0; }

int in_string(const char* text, const char* sub, int with_case) {
  const int position = with_case != 0 ? scan(text, sub) : scan_nc(text, sub);
  return position >= 0 ? position : -1;
}

int in_string(const char* text, char c) {
  const int position = scan(text, c);
  return position >= 0 ? position : -1;
}

int in_memory(const void* block, int length, const void* pattern, int pattern_length) {
  if (block == nullptr || pattern == nullptr || pattern_length <= 0) return -1;
  const auto* bytes = static_cast<const unsigned char*>(block);
  const auto* wanted = static_cast<const unsigned char*>(pattern);
  for (int p = 0; p < length - pattern_length; ++p) {
    if (bytes[p] == wanted[0] && std::memcmp(bytes + p, wanted, static_cast<size_t>(pattern_length)) == 0) {
      return p;
    }
  }
  return -1;
}

int find_token(const char* list, const char* text) { return find_token_in(list, text); }
int find_token_nc(const char* list, const char* text) { return find_token_in(list, text); }

int get_length(const char* text) { return length_or_zero(text); }
int get_length(const char16_t* text) { return length_or_zero(text); }
int get_length(const char32_t* text) { return length_or_zero(text); }

// The item is formed in 128 bytes: a longer name and text are cut there
// instead of running past it.
int css_property_error(char* list, const char* name, const char* text) {
  if (list == nullptr) return 0;
  if (name == nullptr) name = "";
  char item[128];
  if (text != nullptr) {
    std::snprintf(item, sizeof item, "'%s' %s", name, text);
  } else {
    std::snprintf(item, sizeof item, "'%s'", name);
  }
  const void* zero = std::memchr(list, 0, ERROR_LIST_SIZE);
  if (zero == nullptr) return 0;  // not a text of the list's size: left alone
  const size_t used = static_cast<size_t>(static_cast<const char*>(zero) - list);
  const size_t length = std::strlen(item);
  if (used + length + 3 >= ERROR_LIST_SIZE) return 0;
  if (used != 0) std::memcpy(list + used, ", ", 2);
  std::memcpy(list + used + (used != 0 ? 2 : 0), item, length + 1);
  return 0;
}

}  // namespace xString
