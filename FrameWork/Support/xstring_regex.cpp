// Regular expressions over 8-bit text on the standard library's ECMAScript
// engine; its exceptions stay inside this file.
#include "FrameWork/Support/xstring_regex.h"

#include <regex>

#include "FrameWork/Support/result_codes.h"
#include "Platform/win_error.h"

namespace xString {

int regex_match(const char* pattern, const char* text, int with_case) {
  if (pattern == nullptr || text == nullptr) return 0;
  try {
    auto options = std::regex::ECMAScript;
    if (with_case == 0) options |= std::regex::icase;
    const std::regex expression(pattern, options);
    return std::regex_match(text, expression) ? 1 : 0;
  } catch (const std::regex_error&) {
    win_error::set_last(static_cast<uint32_t>(ERROR_SYNTAX));
    return 0;
  } catch (...) {
    return 0;  // out of memory inside the engine: no match
  }
}

}  // namespace xString
