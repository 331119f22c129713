// In-place editing of NUL-terminated 8-bit strings.
#include "FrameWork/Support/xstring_edit.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/result_codes.h"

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

bool is_edit_space(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }

}  // namespace

int copy_to_single_spaces(const char* text, char* output, int size) {
  if (text == nullptr || output == nullptr || size < 1) return ERROR_PARAMETER;
  int used = 0;
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if (is_edit_space(c)) {
      while (is_edit_space(p[1])) ++p;
      c = ' ';
    }
    if (used + 1 >= size) {
      output[used] = 0;
      return ERROR_OVERFLOW;
    }
    output[used++] = c;
  }
  output[used] = 0;
  return 0;
}

}  // namespace xString
