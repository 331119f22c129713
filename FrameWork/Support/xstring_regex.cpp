// Regular expressions over std::regex (ECMAScript), with a guard that runs
// before the library sees a pattern: std::regex compiles and matches by
// recursion, so unbounded patterns or texts could exhaust the stack.
#include "FrameWork/Support/xstring_regex.h"

#include <cstring>
#include <regex>
#include <string>

#include "FrameWork/Support/result_codes.h"
#include "Platform/win_error.h"

namespace xString {

namespace {

// Reads the digits of a counted repeat "{m}", "{m,}" or "{m,n}" at
// pattern[i] == '{'; answers the larger bound, or -1 when it is no repeat.
long repeat_bound(const char* pattern, size_t i) {
  long largest = -1, current = 0;
  bool digits = false;
  for (++i; pattern[i]; ++i) {
    char c = pattern[i];
    if (c >= '0' && c <= '9') {
      current = current * 10 + (c - '0');
      if (current > 1000000) current = 1000000;
      digits = true;
    } else if (c == ',' && digits) {
      largest = current;
      current = 0;
      digits = false;
    } else if (c == '}') {
      if (digits && current > largest) largest = current;
      return largest < 0 ? -1 : (largest == 0 ? 1 : largest);
    } else {
      return -1;
    }
  }
  return -1;
}

// True when the pattern holds a run of more digits than a count or a
// group number can use: the library reads such runs into a long unchecked.
bool has_long_digit_run(const char* pattern) {
  int run = 0;
  for (const char* p = pattern; *p; ++p) {
    run = (*p >= '0' && *p <= '9') ? run + 1 : 0;
    if (run > 9) return true;
  }
  return false;
}

// 0 when the pattern is within the limits, else ERROR_OVERFLOW. The
// expansion estimate is the pattern length times every counted repeat's
// bound: a loose upper bound on the states the compiler builds. Groups and
// braces inside character classes count too, which only errs on the safe
// side.
int check_pattern(const char* pattern) {
  size_t length = strlen(pattern);
  if (length > static_cast<size_t>(REGEX_MAX_PATTERN) || has_long_digit_run(pattern)) return ERROR_OVERFLOW;
  int depth = 0;
  long expansion = static_cast<long>(length) + 1;
  for (size_t i = 0; i < length; ++i) {
    char c = pattern[i];
    if (c == '\\') {
      ++i;
    } else if (c == '(') {
      if (++depth > REGEX_MAX_NESTING) return ERROR_OVERFLOW;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (c == '{') {
      long bound = repeat_bound(pattern, i);
      if (bound > 0) {
        expansion *= bound;
        if (expansion > REGEX_MAX_EXPANSION) return ERROR_OVERFLOW;
      }
    }
  }
  return 0;
}

int check_inputs(const char* pattern, const char* text) {
  if (pattern == nullptr || text == nullptr) return ERROR_SYNTAX;
  if (strlen(text) > static_cast<size_t>(REGEX_MAX_TEXT)) return ERROR_OVERFLOW;
  return check_pattern(pattern);
}

// Compiles the pattern; the polynomial mode of libstdc++ matches breadth
// first, so the depth of recursion no longer follows the text's length.
int compile(const char* pattern, bool with_case, std::regex* out) {
  auto options = std::regex::ECMAScript;
  if (!with_case) options |= std::regex::icase;
#ifdef __GLIBCXX__
  options |= std::regex_constants::__polynomial;
#endif
  try {
    *out = std::regex(pattern, options);
  } catch (const std::exception&) {
    return ERROR_SYNTAX;
  }
  return 0;
}

// Expands "$1" to "$9" of the replacement for one match.
void expand_replacement(const std::cmatch& match, const char* replacement, std::string* out) {
  for (const char* p = replacement; *p; ++p) {
    if (p[0] == '$' && p[1] >= '1' && p[1] <= '9') {
      size_t group = static_cast<size_t>(p[1] - '0');
      if (group < match.size() && match[group].matched) out->append(match[group].first, match[group].second);
      ++p;
    } else {
      out->push_back(*p);
    }
  }
}

int replace_all(const std::regex& expression, const char* text, const char* replacement,
                std::string* result) {
  try {
    const char* end = text + strlen(text);
    const char* last = text;
    for (std::cregex_iterator it(text, end, expression), stop; it != stop; ++it) {
      const std::cmatch& match = *it;
      result->append(last, match[0].first);
      expand_replacement(match, replacement, result);
      last = match[0].second;
    }
    result->append(last, end);
  } catch (const std::exception&) {
    return ERROR_OVERFLOW;  // the library's own complexity or stack limits
  }
  return 0;
}

}  // namespace

int regex_match(const char* pattern, const char* text, int with_case) {
  int result = check_inputs(pattern, text);
  std::regex expression;
  if (result == 0) result = compile(pattern, with_case != 0, &expression);
  if (result == 0) {
    try {
      return std::regex_match(text, expression) ? 1 : 0;
    } catch (const std::exception&) {
      result = ERROR_OVERFLOW;
    }
  }
  win_error::set_last(static_cast<uint32_t>(result));
  return 0;
}

int regex_replace(const char* pattern, const char* text, const char* replacement, char* output,
                  int size, int flags) {
  if (output == nullptr || size < 1 || replacement == nullptr) return ERROR_PARAMETER;
  output[0] = 0;
  int result = check_inputs(pattern, text);
  std::regex expression;
  if (result == 0) result = compile(pattern, (flags & REGEX_WITH_CASE) != 0, &expression);
  std::string replaced;
  if (result == 0) result = replace_all(expression, text, replacement, &replaced);
  if (result != 0) return result;
  size_t room = static_cast<size_t>(size) - 1;
  size_t length = replaced.size() < room ? replaced.size() : room;
  memcpy(output, replaced.data(), length);
  output[length] = 0;
  return replaced.size() > room ? ERROR_OVERFLOW : static_cast<int>(length);
}

}  // namespace xString
