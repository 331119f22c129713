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

// Step 3 and 4: the scan; `limit` 0 is no limit. Sets *cut when the limit
// stopped it.
template <typename C>
int scan(std::basic_string_view<C> text, std::basic_string_view<C> search, std::basic_string_view<C> replacement,
         bool with_case, size_t limit, std::basic_string<C>* out, bool* cut) {
  int count = 0;
  size_t i = 0;
  while (i < text.size()) {
    bool match = text.size() - i >= search.size() &&
                 search_detail::equal_at(text.data() + i, search.data(), static_cast<int>(search.size()), with_case);
    // The limit keeps two characters back; a plain character is not counted.
    size_t grows = match ? replacement.size() : 0;
    if (limit != 0 && grows + out->size() + 2 >= limit) {
      *cut = true;
      return count;
    }
    if (match) {
      out->append(replacement);
      ++count;
      i += search.size();
    } else {
      out->push_back(text[i++]);
    }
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
