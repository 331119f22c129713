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

}  // namespace xString
