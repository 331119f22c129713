// Appending to delimited text and to segment lists.
#include "FrameWork/Support/strings/xstring_append.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace xString {

namespace {

// The appending functions share one report for an item that is its own
// destination.
int refuse_own_destination() {
  mb::internal("xString::append_string", 1, -1);
  return ERROR_CONDITION;
}

// Offset just past the NUL of the last segment, where a new one would go.
int64_t segment_list_end(const char* list) {
  const char* at = list;
  while (*at != 0) at += std::strlen(at) + 1;
  return at - list;
}

// The common body of the two segment appends; past_last_nul says whether the
// position is kept past the new segment's NUL (cat_next_segment) or on it.
int add_segment(char* list, const char* item, int* position, int size, bool past_last_nul) {
  if (list == nullptr) return ERROR_PARAMETER;
  if (item == nullptr) return 0;
  if (item == list) return refuse_own_destination();
  int64_t at = 0;
  if (position != nullptr) {
    at = *position;
  } else {
    at = segment_list_end(list);
    if (!past_last_nul && at > 0) --at;
  }
  if (at < 0) return ERROR_PARAMETER;
  const std::string copy(item);  // the item may lie inside the list
  const int64_t length = static_cast<int64_t>(copy.size());
  if (size > 0 && at + length + 2 >= size) return ERROR_OVERFLOW;
  if (!past_last_nul && list[0] != 0) ++at;
  std::memcpy(list + at, copy.c_str(), static_cast<size_t>(length) + 1);
  at += length;
  if (past_last_nul) ++at;
  list[at + (past_last_nul ? 0 : 1)] = 0;
  if (position != nullptr) *position = static_cast<int>(at);
  return 0;
}

}  // namespace

int cat_with_delimiter(char* text, const char* item, const char* delimiter, int size) {
  if (item == nullptr) return 0;
  if (text == nullptr) return ERROR_PARAMETER;
  if (item == text) return refuse_own_destination();
  if (delimiter == nullptr) delimiter = ", ";
  const std::string copy(item);
  const size_t text_length = std::strlen(text);
  const size_t delimiter_length = std::strlen(delimiter);
  // The delimiter counts even when the text is empty and it is not written.
  if (size > 0 && static_cast<int64_t>(delimiter_length + copy.size() + text_length + 1) >= size)
    return ERROR_OVERFLOW;
  char* end = text + text_length;
  if (text_length > 0) {
    std::memmove(end, delimiter, delimiter_length);
    end += delimiter_length;
  }
  std::memcpy(end, copy.c_str(), copy.size() + 1);
  return 0;
}

int cat_segment(char* list, const char* item, int* position, int size) {
  return add_segment(list, item, position, size, false);
}

int cat_next_segment(char* list, const char* item, int* position, int size) {
  return add_segment(list, item, position, size, true);
}

}  // namespace xString
