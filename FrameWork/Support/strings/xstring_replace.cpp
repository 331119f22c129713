// Literal replace. The result is built in owned memory first, so that an
// output buffer may be the text itself and an in-place text is touched only
// once the whole result is known.
#include "FrameWork/Support/strings/xstring_replace.h"

#include <new>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_search.h"

namespace xString {

namespace {

// The scan; `limit` 0 is no limit. Sets *cut when the limit stopped it: the
// limit keeps two characters back, and a plain character is not counted
// against it until it is copied. Plain runs between matches are copied
// whole.
template <typename C>
int scan(std::basic_string_view<C> text, std::basic_string_view<C> search, std::basic_string_view<C> replacement,
         bool with_case, size_t limit, std::basic_string<C>* out, bool* cut) {
  const long length = static_cast<long>(text.size());
  const long n = static_cast<long>(search.size());
  int count = 0;
  long i = 0;
  while (i < length) {
    long match = search_detail::next_match(text.data(), length, search.data(), n, i, with_case);
    long plain = (match < 0 ? length : match) - i;
    if (limit != 0) {
      size_t room = out->size() + 2 < limit ? limit - 2 - out->size() : 0;
      if (static_cast<size_t>(plain) > room) {
        out->append(text.substr(static_cast<size_t>(i), room));
        *cut = true;
        return count;
      }
    }
    out->append(text.substr(static_cast<size_t>(i), static_cast<size_t>(plain)));
    if (match < 0) break;
    if (limit != 0 && replacement.size() + out->size() + 2 >= limit) {
      *cut = true;
      return count;
    }
    out->append(replacement);
    ++count;
    i = match + n;
  }
  return count;
}

template <typename C>
int replace(C* text, const C* search, const C* replacement, int mode, C* output, int size) {
  if (text == nullptr || search == nullptr || replacement == nullptr) return ERROR_PARAMETER;
  if (search[0] == 0) {
    mb::internal("xString::replace_in_string", 1, ERROR_PARAMETER + 2);
    return ERROR_PARAMETER + 2;
  }
  if (output != nullptr && size < 0) return ERROR_PARAMETER;
  std::basic_string<C> result;
  bool cut = false;
  int count;
  try {
    count = scan<C>(text, search, replacement, mode == REPLACE_WITH_CASE,
                    output != nullptr ? static_cast<size_t>(size) : 0, &result, &cut);
  } catch (const std::bad_alloc&) {
    mb::ok(nullptr, 7057, "xString::replace_in_string", 0);
    return ERROR_MEMORY;
  }
  if (output != nullptr) {
    result.copy(output, result.size());
    output[result.size()] = 0;
    if (cut) return ERROR_OVERFLOW;
  } else if (count > 0) {
    result.copy(text, result.size());
    text[result.size()] = 0;
  }
  return count > 0 ? count : ERROR_EOD;
}

}  // namespace

int replace_in_string(char* text, const char* search, const char* replacement, int mode, char* output, int size) {
  return replace(text, search, replacement, mode, output, size);
}
int replace_in_string(char16_t* text, const char16_t* search, const char16_t* replacement, int mode,
                      char16_t* output, int size) {
  return replace(text, search, replacement, mode, output, size);
}

}  // namespace xString
