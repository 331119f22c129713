// The wide form of the extended error text: a UTF-16 format in the wide
// printf's manner (%s a wide string, %S an 8-bit one, %c a wide character),
// stored with every character above 255 shown as '?'.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FrameWork/Support/script/script.h"

namespace {

constexpr size_t LIMIT = script::ERROR_TEXT_SIZE - 1;

void put_wide(std::string* out, const wchar16* text) {
  if (text == nullptr) text = u"(null)";
  for (; *text && out->size() < LIMIT; ++text) *out += *text < 256 ? static_cast<char>(*text) : '?';
}

// One conversion from '%' to its type letter; numbers go through the C
// formatter with the same flags, width and precision.
const wchar16* format_one(std::string* out, const wchar16* at, va_list* args) {
  std::string conversion = "%";
  int longs = 0;
  for (++at; *at; ++at) {
    wchar16 c = *at;
    if (c == 'l') { ++longs; continue; }
    if (c == 'h') continue;
    if (c == 'I' && at[1] == '6' && at[2] == '4') { longs = 2; at += 2; continue; }
    if (c < 128 && std::string("-+ #0123456789.").find(static_cast<char>(c)) != std::string::npos) {
      conversion += static_cast<char>(c);
      continue;
    }
    break;
  }
  char number[128] = "";
  switch (*at) {
    case 's': put_wide(out, va_arg(*args, const wchar16*)); break;
    case 'S': {
      const char* text = va_arg(*args, const char*);
      *out += text ? text : "(null)";
      break;
    }
    case 'c': {
      wchar16 c = static_cast<wchar16>(va_arg(*args, int));
      *out += c < 256 ? static_cast<char>(c) : '?';
      break;
    }
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
      // long is 32 bits in this system's data model: only ll and I64 widen.
      if (longs >= 2) {
        conversion += std::string("ll") + static_cast<char>(*at);
        std::snprintf(number, sizeof number, conversion.c_str(), va_arg(*args, long long));
      } else {
        conversion += static_cast<char>(*at);
        std::snprintf(number, sizeof number, conversion.c_str(), va_arg(*args, int));
      }
      break;
    case 'f': case 'e': case 'E': case 'g': case 'G':
      conversion += static_cast<char>(*at);
      std::snprintf(number, sizeof number, conversion.c_str(), va_arg(*args, double));
      break;
    case 'p': std::snprintf(number, sizeof number, "%p", va_arg(*args, void*)); break;
    case '%': *out += '%'; break;
    case 0: return at;
    default: *out += '?'; break;
  }
  *out += number;
  return at + 1;
}

}  // namespace

int script::set_extended_error_data(const wchar16* format, ...) {
  std::string text;
  va_list args;
  va_start(args, format);
  for (const wchar16* at = format ? format : u""; *at && text.size() < LIMIT;) {
    if (*at != '%') {
      text += *at < 256 ? static_cast<char>(*at) : '?';
      ++at;
      continue;
    }
    at = format_one(&text, at, &args);
  }
  va_end(args);
  std::snprintf(extended_error_text, sizeof extended_error_text, "%s", text.substr(0, LIMIT).c_str());
  return 0;
}
