// E-mail addresses out of their display forms, for mail sending.
#include "FrameWork/Support/strings/xstring_email.h"

#include <cstring>

namespace xString {

// Copies the part between angle brackets out of a display form, or the whole text when no such
// pair stands in order.
int email_from_named_email(const char* text, char* out) {
  if (out == nullptr) return 0;
  if (text == nullptr) {
    out[0] = 0;
    return 0;
  }
  const char* open = std::strchr(text, '<');
  const char* close = std::strchr(text, '>');
  if (open != nullptr && close != nullptr && close > open) {
    const size_t length = static_cast<size_t>(close - open - 1);
    // memmove allows out to be the same buffer as text.
    std::memmove(out, open + 1, length);
    out[length] = 0;
  } else {
    std::memmove(out, text, std::strlen(text) + 1);
  }
  return 0;
}

}  // namespace xString
