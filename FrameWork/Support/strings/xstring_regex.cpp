// Regular expressions over std::regex (ECMAScript), with a guard that runs
// before the library sees a pattern: std::regex compiles and matches by
// recursion, so unbounded patterns or texts could exhaust the stack. UTF-16
// text goes through the engine's wide form as whole code points, the only
// character type besides char that the standard regex traits support.
#include "FrameWork/Support/strings/xstring_regex.h"

#include <cstddef>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_search.h"
#include "Platform/win_error.h"

namespace xString {

namespace {

// Reads the digits of a counted repeat "{m}", "{m,}" or "{m,n}" at
// pattern[i] == '{'; answers the larger bound, or -1 when it is no repeat.
template <typename C>
long repeat_bound(std::basic_string_view<C> pattern, size_t i) {
  long largest = -1, current = 0;
  bool digits = false;
  for (++i; i < pattern.size(); ++i) {
    C c = pattern[i];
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
template <typename C>
bool has_long_digit_run(std::basic_string_view<C> pattern) {
  int run = 0;
  for (C c : pattern) {
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    if (run > 9) return true;
  }
  return false;
}

// 0 when the pattern is within the limits, else ERROR_OVERFLOW. The
// expansion estimate is the pattern length times every counted repeat's
// bound: a loose upper bound on the states the compiler builds. Groups and
// braces inside character classes count too, which only errs on the safe
// side.
template <typename C>
int check_pattern(std::basic_string_view<C> pattern) {
  if (pattern.size() > static_cast<size_t>(REGEX_MAX_PATTERN) || has_long_digit_run(pattern)) return ERROR_OVERFLOW;
  int depth = 0;
  long expansion = static_cast<long>(pattern.size()) + 1;
  for (size_t i = 0; i < pattern.size(); ++i) {
    C c = pattern[i];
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

template <typename C>
int check_inputs(const C* pattern, const C* text) {
  if (pattern == nullptr || text == nullptr) return ERROR_SYNTAX;
  if (std::basic_string_view<C>(text).size() > static_cast<size_t>(REGEX_MAX_TEXT)) return ERROR_OVERFLOW;
  return check_pattern(std::basic_string_view<C>(pattern));
}

// The engine's character type and text for each of ours.
std::string engine_text(const char* text) { return text; }
// Pattern text of our own, in the engine's character type.
template <typename E>
E ascii(std::string_view text) {
  return E(text.begin(), text.end());
}
std::wstring engine_text(const char16_t* text) {
  std::wstring out;
  for (const char16_t* p = text; *p; ++p) {
    char32_t c = *p;
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    }
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}
std::u16string our_text(const std::wstring& text) {
  std::u16string out;
  for (wchar_t w : text) {
    char32_t c = static_cast<char32_t>(w);
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}
std::string our_text(const std::string& text) { return text; }

// Compiles the pattern; the polynomial mode of libstdc++ matches breadth
// first, so the depth of recursion no longer follows the text's length.
template <typename E>
int compile(const E& pattern, bool with_case, std::basic_regex<typename E::value_type>* out) {
  auto options = std::regex::ECMAScript;
  if (!with_case) options |= std::regex::icase;
#ifdef __GLIBCXX__
  options |= std::regex_constants::__polynomial;
#endif
  try {
    out->assign(pattern, options);
  } catch (const std::exception&) {
    return ERROR_SYNTAX;
  }
  return 0;
}

// Guards, converts and compiles; 0 or the error for the last-error value.
// Thrown by budget_iterator when a match has used up its steps.
struct budget_spent : std::exception {};

// A text iterator that counts the engine's reads and comparisons: the
// engine's work per text position follows the pattern's size, and a
// search retries from every position, so counting bounds the time of any
// pattern on any text.
template <typename Ch>
class budget_iterator {
 public:
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = Ch;
  using difference_type = std::ptrdiff_t;
  using pointer = const Ch*;
  using reference = const Ch&;

  budget_iterator() = default;
  budget_iterator(const Ch* at, long* budget) : at_(at), budget_(budget) {}
  reference operator*() const {
    spend();
    return *at_;
  }
  budget_iterator& operator++() {
    ++at_;
    return *this;
  }
  budget_iterator operator++(int) {
    budget_iterator old = *this;
    ++at_;
    return old;
  }
  budget_iterator& operator--() {
    --at_;
    return *this;
  }
  budget_iterator operator--(int) {
    budget_iterator old = *this;
    --at_;
    return old;
  }
  bool operator==(const budget_iterator& other) const {
    spend();
    return at_ == other.at_;
  }
  bool operator!=(const budget_iterator& other) const { return !(*this == other); }

 private:
  void spend() const {
    if (budget_ != nullptr && --*budget_ < 0) throw budget_spent();
  }
  const Ch* at_ = nullptr;
  long* budget_ = nullptr;
};

// Guards, converts and compiles; 0 or the error for the last-error value.
// A search compiles as a whole-text match with any text around the
// pattern, which the engine runs in one pass instead of one per start.
template <typename C, typename R>
int prepare(const C* pattern, const C* text, bool with_case, bool around, R* expression,
            decltype(engine_text(text))* subject) {
  win_error::set_last(0);
  int result = check_inputs(pattern, text);
  if (result != 0) return result;
  try {
    *subject = engine_text(text);
    auto engine_pattern = engine_text(pattern);
    result = compile(engine_pattern, with_case, expression);
    if (result != 0 || !around) return result;
    using E = decltype(engine_pattern);
    const E any = ascii<E>("[\\s\\S]*");
    return compile(any + ascii<E>("(?:") + engine_pattern + ascii<E>(")") + any, with_case, expression);
  } catch (const std::exception&) {
    return ERROR_MEMORY;
  }
}

int fail(int error) {
  win_error::set_last(static_cast<uint32_t>(error));
  return 0;
}

template <typename E>
budget_iterator<typename E::value_type> begin_of(const E& subject, long* budget) {
  return {subject.data(), budget};
}
template <typename E>
budget_iterator<typename E::value_type> end_of(const E& subject, long* budget) {
  return {subject.data() + subject.size(), budget};
}

template <typename C>
int match(const C* pattern, const C* text, int with_case, bool whole) {
  using E = decltype(engine_text(text));
  std::basic_regex<typename E::value_type> expression;
  E subject;
  int result = prepare(pattern, text, with_case != 0, !whole, &expression, &subject);
  if (result != 0) return fail(result);
  long budget = REGEX_MAX_STEPS + REGEX_STEPS_PER_CHARACTER * static_cast<long>(subject.size());
  try {
    return std::regex_match(begin_of(subject, &budget), end_of(subject, &budget), expression) ? 1 : 0;
  } catch (const std::exception&) {
    return fail(ERROR_OVERFLOW);  // the step budget, or the engine's own limits
  }
}

// The literal every match of a pattern begins with, read plainly from the
// pattern's start (after any word-boundary assertions, which take no text);
// `whole` when the pattern is that literal and nothing else. Empty when the
// start is not plain: a class, a group, an alternative anywhere in the
// pattern, or a character that a quantifier may repeat or drop.
template <typename Ch>
struct leading_literal {
  std::basic_string<Ch> text;
  bool whole = false;
};

template <typename Ch>
bool is_special(Ch c) {
  return c < 0x80 && std::string_view("^$\\.*+?()[]{}|/").find(static_cast<char>(c)) != std::string_view::npos;
}
template <typename Ch>
bool is_quantifier(Ch c) {
  return c == '*' || c == '+' || c == '?' || c == '{';
}

template <typename Ch>
leading_literal<Ch> literal_start(const std::basic_string<Ch>& pattern) {
  leading_literal<Ch> found;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\')
      ++i;
    else if (pattern[i] == '|')
      return found;
  }
  size_t i = 0;
  while (i + 1 < pattern.size() && pattern[i] == '\\' && (pattern[i + 1] == 'b' || pattern[i + 1] == 'B')) i += 2;
  const bool assertions = i > 0;
  while (i < pattern.size()) {
    Ch c = pattern[i];
    size_t next = i + 1;
    if (c == '\\') {
      // Only an escaped special character stands for itself; letters and
      // digits after a backslash are classes, codes or references.
      if (next == pattern.size() || !is_special(pattern[next])) break;
      c = pattern[next++];
    } else if (is_special(c)) {
      break;
    }
    if (next < pattern.size() && is_quantifier(pattern[next])) break;
    found.text.push_back(c);
    i = next;
  }
  found.whole = !assertions && i == pattern.size() && !found.text.empty();
  return found;
}

// Replaces every match the way std::regex_replace does, but looks for
// matches only where the leading literal occurs, found with the library's
// search; an anchored match is tried there (with the character before it in
// view, for "\b"). A pattern that is only a literal is not run per match at
// all: its replacement is the same text each time, formatted once. False
// (output untouched) when this way does not apply: no leading literal, a
// format with "$`" (the text since the previous match, which an anchored
// match does not know) or with case ignored.
template <typename E, typename R>
bool replace_from_literal(const E& subject, const E& pattern, const R& expression, const E& format, bool with_case,
                          long* budget, E* out) {
  using Ch = typename E::value_type;
  using view = std::basic_string_view<Ch>;
  if (!with_case) return false;
  const leading_literal<Ch> literal = literal_start(pattern);
  if (literal.text.empty()) return false;
  const Ch before[] = {'$', '`', 0}, after[] = {'$', '\'', 0};
  if (format.find(before) != E::npos) return false;
  E fixed;
  const bool once = literal.whole && format.find(after) == E::npos;
  if (once) {
    std::match_results<typename E::const_iterator> m;
    if (!std::regex_match(literal.text.cbegin(), literal.text.cend(), m, expression)) return false;
    m.format(std::back_inserter(fixed), format);
  }
  const view text(subject), lead(literal.text);
  std::match_results<budget_iterator<Ch>> m;
  size_t copied = 0, from = 0, at;
  while ((at = find_units(text, lead, from)) != view::npos) {
    size_t length = lead.size();
    if (!once) {
      auto flags = std::regex_constants::match_continuous;
      if (at > 0) flags |= std::regex_constants::match_prev_avail;
      if (!std::regex_search(budget_iterator<Ch>(subject.data() + at, budget), end_of(subject, budget), m, expression,
                             flags)) {
        from = at + 1;
        continue;
      }
      length = static_cast<size_t>(m.length(0));
      if (length < lead.size()) {  // cannot happen: the literal is no optional part
        out->clear();
        return false;
      }
    }
    out->append(subject, copied, at - copied);
    if (once)
      out->append(fixed);
    else
      m.format(std::back_inserter(*out), format);
    copied = from = at + length;
  }
  out->append(subject, copied, E::npos);
  return true;
}

template <typename C>
int replace(const C* pattern, const C* text, const C* format, C* output, int size, int with_case) {
  if (output == nullptr || format == nullptr) return fail(ERROR_PARAMETER);
  if (size >= 0) output[0] = 0;
  using E = decltype(engine_text(text));
  std::basic_regex<typename E::value_type> expression;
  E subject;
  int result = prepare(pattern, text, with_case != 0, false, &expression, &subject);
  if (result != 0) return fail(result);
  std::basic_string<C> replaced;
  long budget = REGEX_MAX_STEPS + REGEX_STEPS_PER_CHARACTER * static_cast<long>(subject.size());
  try {
    E engine_result;
    const E engine_format = engine_text(format);
    if (!replace_from_literal(subject, engine_text(pattern), expression, engine_format, with_case != 0, &budget,
                              &engine_result))
      std::regex_replace(std::back_inserter(engine_result), begin_of(subject, &budget), end_of(subject, &budget),
                         expression, engine_format);
    replaced = our_text(engine_result);
  } catch (const std::exception&) {
    return fail(ERROR_OVERFLOW);
  }
  if (size < 0) return 1;
  const size_t room = static_cast<size_t>(size == 0 ? REGEX_DEFAULT_OUTPUT : size) - 1;
  const size_t length = replaced.size() < room ? replaced.size() : room;
  replaced.copy(output, length);
  output[length] = 0;
  return 1;
}

}  // namespace

int regex_match(const char* pattern, const char* text, int with_case) { return match(pattern, text, with_case, true); }
int regex_match(const char16_t* pattern, const char16_t* text, int with_case) {
  return match(pattern, text, with_case, true);
}
int regex_search(const char* pattern, const char* text) { return match(pattern, text, 1, false); }

int regex_replace(const char* pattern, const char* text, const char* format, char* output, int size,
                  int with_case) {
  return replace(pattern, text, format, output, size, with_case);
}
int regex_replace(const char16_t* pattern, const char16_t* text, const char16_t* format, char16_t* output,
                  int size, int with_case) {
  return replace(pattern, text, format, output, size, with_case);
}

}  // namespace xString
