// Literal search in NUL-terminated strings. Without case only ASCII letters
// fold, in both widths: a UTF-16 unit above 0x7F compares as it stands, so
// no two different letters can meet through one of their bytes.
#include "FrameWork/Support/strings/xstring_search.h"

#include <string_view>
#include <type_traits>

#include "FrameWork/Support/core/result_codes.h"

namespace xString {

namespace search_detail {

template <typename C>
unsigned fold(C c) {
  unsigned u = static_cast<std::make_unsigned_t<C>>(c);
  return u >= 'A' && u <= 'Z' ? u + 32 : u;
}

template <typename C>
bool equal_units(const C* a, const C* b, int n, bool with_case) {
  if (with_case) return std::basic_string_view<C>(a, n) == std::basic_string_view<C>(b, n);
  for (int i = 0; i < n; ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool equal_at(const char* a, const char* b, int n, bool with_case) { return equal_units(a, b, n, with_case); }
bool equal_at(const char16_t* a, const char16_t* b, int n, bool with_case) { return equal_units(a, b, n, with_case); }

}  // namespace search_detail

namespace {

template <typename C>
int find_forward(const C* text, const C* pattern, int start, int with_case) {
  if (text == nullptr || pattern == nullptr) return ERROR_PARAMETER;
  const int length = static_cast<int>(std::basic_string_view<C>(text).size());
  const int n = static_cast<int>(std::basic_string_view<C>(pattern).size());
  if (start < 0 || start > length) return ERROR_RANGE;
  for (int i = start; i < length && i + n <= length; ++i)
    if (search_detail::equal_at(text + i, pattern, n, with_case != 0)) return i;
  return ERROR_EOD;
}

template <typename C>
int find_backward(const C* text, const C* pattern, int start, int with_case) {
  if (text == nullptr || pattern == nullptr) return ERROR_PARAMETER;
  const int length = static_cast<int>(std::basic_string_view<C>(text).size());
  const int n = static_cast<int>(std::basic_string_view<C>(pattern).size());
  if (start < 0 || start > length) return ERROR_RANGE;
  for (int i = start; i >= 0; --i)
    if (i + n <= length && search_detail::equal_at(text + i, pattern, n, with_case != 0)) return i;
  return ERROR_EOD;
}

}  // namespace

int find_in_string(const char* text, const char* pattern, int start, int with_case) {
  return find_forward(text, pattern, start, with_case);
}
int find_in_string(const char16_t* text, const char16_t* pattern, int start, int with_case) {
  return find_forward(text, pattern, start, with_case);
}
int find_in_string_look_back(const char* text, const char* pattern, int start, int with_case) {
  return find_backward(text, pattern, start, with_case);
}
int find_in_string_look_back(const char16_t* text, const char16_t* pattern, int start, int with_case) {
  return find_backward(text, pattern, start, with_case);
}

}  // namespace xString
