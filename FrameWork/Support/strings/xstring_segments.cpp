// Positional editing of NUL-terminated strings of three character widths,
// written once as templates over the character type.
#include "FrameWork/Support/strings/xstring_segments.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

namespace {

template <typename C>
int length_of(const C* text) {
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// Closes the section by moving the tail left, its NUL included. For "abcdef", position 1 and count
// 2, four characters ("def" and the NUL) move and leave "adef".
template <typename C>
int delete_segment_of(C* text, int position, int count) {
  if (text == nullptr) return ERROR_PARAMETER;
  int length = length_of(text);
  // Comparing with length - count instead of adding position and count keeps a huge count from
  // overflowing int.
  if (position < 0 || count < 1 || position > length - count) return ERROR_RANGE;
  std::memmove(text + position, text + position + count, sizeof(C) * (length - position - count + 1));
  return 0;
}

// The buffer needs room for length + count + 1 characters, which is not checked here. For "abcd",
// position 1 and count 2, the text becomes "abcbcd" until the caller fills the gap.
template <typename C>
int insert_gap_of(C* text, int position, int count) {
  if (text == nullptr || count < 0) return ERROR_PARAMETER;
  int length = length_of(text);
  if (position < 0 || position > length) return ERROR_SOFT;
  if (position == length) {
    // There is no tail to move, so count + 1 zeros supply the terminator for whatever is later
    // written into the gap.
    std::memset(text + position, 0, sizeof(C) * (count + 1));
    return 0;
  }
  std::memmove(text + position + count, text + position, sizeof(C) * (length - position + 1));
  return 0;
}

// An overlay longer than the text makes length - count negative, so every valid position is
// refused. The overlay must not overlap the text, since memcpy does the writing.
template <typename C>
int layer_string_of(C* text, int position, const C* overlay) {
  if (text == nullptr || overlay == nullptr) return ERROR_PARAMETER;
  int length = length_of(text);
  int count = length_of(overlay);
  // A write past the terminator would lengthen the text with no NUL behind it.
  if (position < 0 || position > length - count) return ERROR_RANGE;
  std::memcpy(text + position, overlay, sizeof(C) * count);
  return 0;
}

// A count of 0 is accepted, and a refused request also returns 0, so the result does not tell
// whether anything was removed.
template <typename C>
int delete_section_of(C* text, int position, int count) {
  if (text == nullptr || position < 0 || count < 0) return 0;
  int length = length_of(text);
  if (position + count > length) return 0;
  std::memmove(text + position, text + position + count, sizeof(C) * (length - position - count + 1));
  return 0;
}

}  // namespace

namespace xString {

int delete_segment(char* text, int position, int count) { return delete_segment_of(text, position, count); }
int delete_segment(char16_t* text, int position, int count) { return delete_segment_of(text, position, count); }

// Opens the gap first, then fills it without a terminator, which the gap step has already put in
// place: "ad" with "bc" at 1 becomes "abcd". The inserted text must lie outside the buffer, as
// moving the tail could change it before it is copied.
int insert_string(char16_t* text, const char16_t* insert, int position) {
  if (text == nullptr) return ERROR_PARAMETER;
  if (insert == nullptr) return 0;
  int count = length_of(insert);
  int result = insert_gap_of(text, position, count);
  if (result == 0) std::memcpy(text + position, insert, sizeof(char16_t) * count);
  return result;
}

int insert_string(char* text, int position, int count) { return insert_gap_of(text, position, count); }
int insert_string(char16_t* text, int position, int count) { return insert_gap_of(text, position, count); }
int insert_string(uint32_t* text, int position, int count) { return insert_gap_of(text, position, count); }

int layer_string(char* text, int position, const char* overlay) { return layer_string_of(text, position, overlay); }
int layer_string(char16_t* text, int position, const char16_t* overlay) {
  return layer_string_of(text, position, overlay);
}

int delete_string_section(char* text, int position, int count) { return delete_section_of(text, position, count); }
int delete_string_section(char16_t* text, int position, int count) {
  return delete_section_of(text, position, count);
}

}  // namespace xString
