// Double-quote encapsulation with backslash escapes.
#include "FrameWork/Support/strings/xstring_quote.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

namespace xString {

namespace {
constexpr int DEFAULT_SIZE = 4096;
}  // namespace

int is_quote_encapsulation_required(const char* text) {
  return text != nullptr && std::strchr(text, '"') != nullptr ? 1 : 0;
}

int quotes_remove_encapsulation(char* text) {
  if (text == nullptr) return ERROR_EOD;
  const size_t length = std::strlen(text);
  if (length < 2 || text[0] != '"' || text[length - 1] != '"') return ERROR_EOD;
  std::memmove(text, text + 1, length - 2);
  text[length - 2] = 0;
  return 0;
}

int string_to_quoted_string(char* source, char* destination, int size) {
  if (source == nullptr) return ERROR_PARAMETER;
  int64_t limit = size > 0 ? size : DEFAULT_SIZE;
  if (destination == nullptr && limit > DEFAULT_SIZE) limit = DEFAULT_SIZE;  // the work copy's size
  char* target = destination != nullptr ? destination : source;
  if (limit < 3) {  // not even the two quotes fit
    if (destination != nullptr && limit > 0) destination[0] = 0;
    return ERROR_OVERFLOW;
  }
  std::string output = "\"";
  for (const char* at = source; *at != 0; ++at) {
    const bool escaped = *at == '"' || *at == '\\';
    // The piece, the closing quote and the terminator must all still fit.
    if (static_cast<int64_t>(output.size()) + (escaped ? 2 : 1) + 2 > limit) {
      if (destination != nullptr) std::memcpy(destination, output.c_str(), output.size() + 1);
      return ERROR_OVERFLOW;
    }
    if (escaped) output += '\\';
    output += *at;
  }
  output += '"';
  std::memcpy(target, output.c_str(), output.size() + 1);
  return static_cast<int>(output.size());
}

namespace {

// Unescapes a source that begins with a double quote into output (at most
// limit characters).
int unquote(const char* source, std::string& output, int64_t limit) {
  bool last_is_plain_quote = false;
  for (const char* at = source + 1; *at != 0; ++at) {
    if (static_cast<int64_t>(output.size()) >= limit) return ERROR_OVERFLOW;
    const bool escape = *at == '\\' && (at[1] == '"' || at[1] == '\\');
    if (escape) ++at;
    output += *at;
    // A quote that came from an escape never closes the string.
    last_is_plain_quote = *at == '"' && !escape;
  }
  if (!last_is_plain_quote) return ERROR_SYNTAX | static_cast<int>(output.size());
  output.pop_back();
  return static_cast<int>(output.size());
}

}  // namespace

int quoted_string_to_string(char* source, char* destination, int size) {
  if (source == nullptr) return ERROR_PARAMETER;
  int64_t limit = (size > 0 ? size : DEFAULT_SIZE) - 1;
  if (destination == nullptr && limit > DEFAULT_SIZE - 1) limit = DEFAULT_SIZE - 1;
  char* target = destination != nullptr ? destination : source;
  if (source[0] == 0) {
    if (destination != nullptr) destination[0] = 0;
    return 0;
  }
  if (source[0] != '"') {
    const int64_t length = static_cast<int64_t>(std::strlen(source));
    if (destination == nullptr) return static_cast<int>(length);
    if (length >= limit) {
      // A copy that reaches the limit is cut to one character less.
      const int64_t kept = limit > 0 ? limit - 1 : 0;
      std::memmove(destination, source, static_cast<size_t>(kept));
      destination[kept] = 0;
      return ERROR_OVERFLOW;
    }
    std::memmove(destination, source, static_cast<size_t>(length) + 1);
    return static_cast<int>(length);
  }
  std::string output;
  const int result = unquote(source, output, limit);
  std::memcpy(target, output.c_str(), output.size() + 1);
  return result;
}

}  // namespace xString
