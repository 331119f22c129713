// In-place editing of NUL-terminated 8-bit strings.
#include "FrameWork/Support/strings/xstring_edit.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace xString {

int insert_string(char* target, const char* text, int position) {
  if (!target) return ERROR_PARAMETER;
  size_t target_length = std::strlen(target);
  if (position < 0 || static_cast<size_t>(position) > target_length) return ERROR_SOFT;
  if (!text || !*text) return 0;
  // A text taken from target itself would be overwritten by the move below.
  std::string copy;
  if (text >= target && text <= target + target_length) {
    copy = text;
    text = copy.c_str();
  }
  size_t length = std::strlen(text);
  std::memmove(target + position + length, target + position, target_length - position + 1);
  std::memcpy(target + position, text, length);
  return 0;
}

namespace {
// Both widths: the item goes at the position (the buffer's length when none
// is given); nothing is written when item, position and terminator exceed
// the limit.
template <typename unit_t>
int append_at(const unit_t* text, unit_t* buffer, int* position, int limit) {
  if (buffer == nullptr) return ERROR_PARAMETER;
  const std::basic_string_view<unit_t> item = text != nullptr ? std::basic_string_view<unit_t>(text)
                                                               : std::basic_string_view<unit_t>();
  const int64_t at = position != nullptr ? *position
                                         : static_cast<int64_t>(std::basic_string_view<unit_t>(buffer).size());
  if (at < 0) return ERROR_PARAMETER;
  const int64_t length = static_cast<int64_t>(item.size());
  if (limit > 0 && length + at + 1 > limit) return ERROR_OVERFLOW;
  if (length > 0) std::memmove(buffer + at, item.data(), static_cast<size_t>(length) * sizeof(unit_t));
  buffer[at + length] = 0;
  if (position != nullptr) *position = static_cast<int>(at + length);
  return 0;
}
}  // namespace

int append_string(const char* text, char* buffer, int* position, int limit) {
  if (buffer != nullptr && text == buffer) {
    mb::internal("xString::append_string", 1, -1);
    return ERROR_CONDITION;
  }
  return append_at(text, buffer, position, limit);
}

int append_string(const char* text, char* buffer, int limit) { return append_string(text, buffer, nullptr, limit); }

int append_string(const char16_t* text, char16_t* buffer, int* position, int limit) {
  return append_at(text, buffer, position, limit);
}

int append_string(const char16_t* text, char16_t* buffer, int limit) {
  return append_at(text, buffer, nullptr, limit);
}

namespace {
bool is_trailing_pad(char c) { return c == 8 || c == 9 || c == 10 || c == 13 || c == ' '; }
bool is_white_space(char c) { return is_trailing_pad(c) || c == 12; }
}  // namespace

int trim_padding(char* text, int length) {
  if (text == nullptr) return ERROR_SOFT;
  size_t end = 0;
  if (length > 0) {
    const void* zero = std::memchr(text, 0, static_cast<size_t>(length));
    end = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text) : static_cast<size_t>(length);
  } else {
    end = std::strlen(text);
  }
  while (end > 0 && is_trailing_pad(text[end - 1])) --end;
  size_t start = 0;
  while (start < end && is_white_space(text[start])) ++start;
  if (start > 0) std::memmove(text, text + start, end - start);
  text[end - start] = 0;
  if (end == start) return ERROR_SOFT;
  return static_cast<int>(end - start);
}

namespace {

// The copy behind copy_to_single_spaces and copy_word_spaces: leading word
// spaces skipped, each run of collapsing characters written as one space,
// trailing word spaces dropped. size counts characters (below 1: the
// text's length). Output never runs ahead of the text, so in place writes
// behind.
int copy_collapsing(const char* text, char* output, int size, bool (*collapses)(char)) {
  if (text == nullptr) {
    if (output != nullptr) *output = 0;
    return 0;
  }
  char* out = output != nullptr ? output : const_cast<char*>(text);
  const size_t limit = size > 0 ? static_cast<size_t>(size) : std::strlen(text);
  const char* p = text;
  while (is_white_space(*p)) ++p;
  size_t n = 0;
  for (; *p; ++p) {
    if (collapses(*p)) {
      while (collapses(p[1])) ++p;
      // Written without a test: it lands at most on the terminator's byte.
      if (n <= limit) out[n++] = ' ';
      continue;
    }
    if (n >= limit) {
      out[limit] = 0;
      return ERROR_OVERFLOW;
    }
    out[n++] = *p;
  }
  while (n > 0 && is_white_space(out[n - 1])) --n;
  out[n] = 0;
  return 0;
}

bool is_space(char c) { return c == ' '; }

}  // namespace

int copy_to_single_spaces(const char* text, char* output, int size) {
  return copy_collapsing(text, output, size, is_space);
}

int copy_word_spaces(const char* text, char* output, int size) {
  return copy_collapsing(text, output, size, is_white_space);
}

}  // namespace xString
