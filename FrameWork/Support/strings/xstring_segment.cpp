// Words and segments: small cutters over NUL-terminated texts and
// zero-separated lists, beside the token scanner that two of them drive.
#include "FrameWork/Support/strings/xstring_segment.h"

#include <memory>
#include <new>
#include <type_traits>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace xString {

namespace {

template <typename T>
bool is_word_space(T c) {
  return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

// Skips leading white space, copies up to the next white space or NUL and leaves the position on
// that character. With size 5, "abc" at the end of the text returns 3, but "abc d" returns
// ERROR_OVERFLOW | 3, because the limit is tested once more before the space is looked at.
template <typename T>
int white_space_word(const T* text, T* output, int* position, int size) {
  if (text == nullptr || output == nullptr || size < 0) return ERROR_PARAMETER;
  int local = 0;
  // One reference serves both cases: the caller's position moves with the scan, or a local 0 does
  // when none was given.
  int& pos = position ? *position : local;
  if (pos < 0) return ERROR_PARAMETER;
  while (is_word_space(text[pos])) ++pos;
  int copied = 0;
  while (text[pos] != 0) {
    // Checked before every character, the white space that ends the word too.
    if (size != 0 && copied + 2 >= size) {
      output[copied] = 0;
      return ERROR_OVERFLOW | copied;
    }
    if (is_word_space(text[pos])) break;
    output[copied++] = text[pos++];
  }
  output[copied] = 0;
  return copied != 0 ? copied : ERROR_EOD;
}

template <typename T>
using cursor_of = std::conditional_t<sizeof(T) == 1, next_word_s, next_word_w>;

// Calls the scanner n + 1 times with the same output, each token replacing the one before, so n =
// 2 reads three tokens and leaves the third.
template <typename T>
int nth_word(const T* text, int n, T* output, int size, uint32_t options) {
  if (output == nullptr || size < 0) return ERROR_PARAMETER;
  output[0] = 0;
  if (text == nullptr || n < 0) return ERROR_EOD;
  cursor_of<T> cursor{};
  cursor.data = const_cast<T*>(text);  // the scanner only reads its data
  cursor.word = output;
  cursor.word_size = size != 0 ? size : 256;
  // Bits outside NW_OPTION_MASK are dropped, so a caller can pass in nothing but options.
  cursor.flags = options & NW_OPTION_MASK;
  for (int i = 0; i <= n; ++i)
    if (next_word(&cursor, 0) < 0) return ERROR_EOD;
  return cursor.start_x;
}

// Counts the scanner calls that succeed, up to the first negative result. The scanner needs a
// place to write each word, so a scratch buffer is allocated here and released on every return.
template <typename T>
int word_count(const T* text, uint32_t options) {
  if (text == nullptr) return 0;
  constexpr int word_size = 4096;
  // With nothrow a failed allocation gives a null pointer, reported as ERROR_MEMORY instead of an
  // exception.
  std::unique_ptr<T[]> word(new (std::nothrow) T[word_size]);
  if (!word) return ERROR_MEMORY;
  cursor_of<T> cursor{};
  cursor.data = const_cast<T*>(text);
  cursor.word = word.get();
  cursor.word_size = word_size;
  cursor.flags = options & NW_OPTION_MASK;
  int count = 0;
  bool overflow = false;
  while (next_word(&cursor, 0) >= 0) {
    ++count;
    if (cursor.flags & WP_OVERFLOW) overflow = true;
  }
  return overflow ? ERROR_OVERFLOW | count : count;
}

// Called repeatedly with the same position, it walks the list "ab\0c\0\0" as follows: 2 with the
// position at 3, 1 with the position at 5, then ERROR_EOD, where the position stays on the closing
// NUL.
template <typename T>
int list_segment(const T* list, T* output, int* position, int size) {
  if (list == nullptr || size < 0) return ERROR_PARAMETER;
  int local = 0;
  int& pos = position ? *position : local;
  if (pos < 0) return ERROR_PARAMETER;
  if (list[pos] == 0) {
    if (output) output[0] = 0;
    return ERROR_EOD;
  }
  if (output == nullptr) {
    // Skipped only: no size applies.
    int length = 0;
    while (list[pos] != 0) ++pos, ++length;
    ++pos;
    return length;
  }
  if (size < 1) return ERROR_PARAMETER;
  int copied = 0;
  for (;;) {
    const T c = list[pos];
    output[copied++] = c;
    if (c == 0) break;
    // The NUL test comes first, so a string that fits exactly is not an overflow: size 3 takes
    // "ab" whole. For "abcd" it yields "ab" with the position on 'c', and the next call goes on
    // from there.
    if (copied == size) {
      // The last character that fits gives way to the terminator.
      output[copied - 1] = 0;
      return ERROR_OVERFLOW;
    }
    ++pos;
  }
  ++pos;
  return copied - 1;
}

// The position is required here, unlike in list_segment. A null output still walks and measures
// the field under the same size limit. After "a|" the next call returns ERROR_EOD, so an empty
// field behind a last delimiter is not reported.
template <typename T>
int delimited_segment(T delimiter, const T* text, T* output, int* position, int size, int* end_char) {
  if (text == nullptr || position == nullptr || *position < 0 || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = 1024;
  int& pos = *position;
  if (text[pos] == 0) {
    if (output) output[0] = 0;
    if (end_char) *end_char = 0;
    return ERROR_EOD;
  }
  int copied = 0;
  for (;;) {
    const T c = text[pos];
    if (c == delimiter || c == 10 || c == 13 || c == 0) {
      if (output) output[copied] = 0;
      // Going through the unsigned type keeps the result non-negative: byte 0xE9 is reported as
      // 233 even where char is signed.
      if (end_char) *end_char = static_cast<int>(static_cast<std::make_unsigned_t<T>>(c));
      // Only the delimiter is stepped over. On LF or CR the position stays, so a caller must move
      // past the line end itself or get the same empty field again. The test for 0 keeps a NUL
      // delimiter from moving the position beyond the text.
      if (c == delimiter && c != 0) ++pos;
      return copied;
    }
    // One place is kept for the terminator: size 4 takes "abc|" whole but cuts "abcd|" after
    // "abc", with end_char set to 'd'.
    if (copied == size - 1) {
      if (output) output[copied] = 0;
      if (end_char) *end_char = static_cast<int>(static_cast<std::make_unsigned_t<T>>(c));
      return ERROR_OVERFLOW;
    }
    if (output) output[copied] = c;
    ++copied;
    ++pos;
  }
}

}  // namespace

int next_word(const char* text, char* output, int* position, int size) {
  return white_space_word(text, output, position, size);
}
int next_word(const wchar16* text, wchar16* output, int* position, int size) {
  return white_space_word(text, output, position, size);
}

int get_nth_word(const char* text, int n, char* output, int size, uint32_t options) {
  return nth_word(text, n, output, size, options);
}
int get_nth_word(const wchar16* text, int n, wchar16* output, int size, uint32_t options) {
  return nth_word(text, n, output, size, options);
}
int get_word_count(const char* text, uint32_t options) { return word_count(text, options); }
int get_word_count(const wchar16* text, uint32_t options) { return word_count(text, options); }

int next_segment(const char* list, char* output, int* position, int size) {
  return list_segment(list, output, position, size != 0 ? size : 1024);
}
int next_segment(const wchar16* list, wchar16* output, int* position, int size) {
  // The wide form is given its size in bytes.
  return list_segment(list, output, position, size != 0 ? size / 2 : 1024);
}

int next_segment(char delimiter, const char* text, char* output, int* position, int size, int* end_char) {
  return delimited_segment(delimiter, text, output, position, size, end_char);
}
int next_segment(wchar16 delimiter, const wchar16* text, wchar16* output, int* position, int size,
                 int* end_char) {
  return delimited_segment(delimiter, text, output, position, size, end_char);
}
int next_tab_segment(const char* text, char* output, int* position, int size, int* end_char) {
  return delimited_segment('\t', text, output, position, size, end_char);
}
int next_tab_segment(const wchar16* text, wchar16* output, int* position, int size, int* end_char) {
  return delimited_segment(u'\t', text, output, position, size, end_char);
}
int next_vertical_bar_segment(const char* text, char* output, int* position, int size, int* end_char) {
  return delimited_segment('|', text, output, position, size, end_char);
}
int next_vertical_bar_segment(const wchar16* text, wchar16* output, int* position, int size, int* end_char) {
  return delimited_segment(u'|', text, output, position, size, end_char);
}

}  // namespace xString
