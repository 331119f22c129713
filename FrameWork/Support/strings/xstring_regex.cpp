// Regular expressions over std::regex (ECMAScript), with a guard that runs
// before the library sees a pattern: std::regex compiles and matches by
// recursion, so unbounded patterns or texts could exhaust the stack. UTF-16
// text goes through the engine's wide form as whole code points, the only
// character type besides char that the standard regex traits support.
#include "FrameWork/Support/strings/xstring_regex.h"

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_regex_automaton.h"
#include "FrameWork/Support/strings/xstring_regex_buckets.h"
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
int compile(const E& pattern, bool with_case, std::basic_regex<typename E::value_type>* out,
            bool breadth_first = true) {
  auto options = std::regex::ECMAScript;
  if (!with_case) options |= std::regex::icase;
#ifdef __GLIBCXX__
  if (breadth_first) options |= std::regex_constants::__polynomial;
#else
  (void)breadth_first;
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
  // Where the iterator stands, read without spending a step.
  const Ch* base() const { return at_; }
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

// Where a match of a pattern can begin, read plainly from the pattern's
// start (after any word-boundary assertions, which take no text): a
// literal every match begins with (`whole` when the pattern is that literal
// and nothing else), or else, for 8-bit text, the set of characters a match
// can begin with. Neither when the start is not plain: an alternative
// anywhere in the pattern, a look-ahead, or an element that a quantifier
// may drop.
template <typename Ch>
struct match_start {
  std::basic_string<Ch> literal;
  bool whole = false;
  bool by_first = false;
  bool first[256] = {};
};

template <typename Ch>
bool is_special(Ch c) {
  return c < 0x80 && std::string_view("^$\\.*+?()[]{}|/").find(static_cast<char>(c)) != std::string_view::npos;
}
template <typename Ch>
bool is_quantifier(Ch c) {
  return c == '*' || c == '+' || c == '?' || c == '{';
}

// The leading literal, through groups: a group's characters count only when
// no quantifier follows the group, and a literal cut inside a group that is
// still open keeps only what came before that group.
template <typename Ch>
size_t leading_literal(const std::basic_string<Ch>& pattern, size_t i, match_start<Ch>* found) {
  std::basic_string<Ch>& literal = found->literal;
  std::vector<size_t> open;  // the literal's length where each open group began
  bool groups = false;
  while (i < pattern.size()) {
    Ch c = pattern[i];
    size_t next = i + 1;
    if (c == '(') {
      if (next < pattern.size() && pattern[next] == '?') {
        if (next + 1 == pattern.size() || pattern[next + 1] != ':') break;  // a look-ahead
        next += 2;
      }
      open.push_back(literal.size());
      groups = true;
      i = next;
      continue;
    }
    if (c == ')') {
      if (open.empty()) break;
      const size_t at = open.back();
      open.pop_back();
      i = next;
      if (i < pattern.size() && is_quantifier(pattern[i])) {
        literal.resize(at);
        break;
      }
      continue;
    }
    if (c == '\\') {
      // Only an escaped special character stands for itself; letters and
      // digits after a backslash are classes, codes or references.
      if (next == pattern.size() || !is_special(pattern[next])) break;
      c = pattern[next++];
    } else if (is_special(c)) {
      break;
    }
    if (next < pattern.size() && is_quantifier(pattern[next])) break;
    literal.push_back(c);
    i = next;
  }
  if (!open.empty()) literal.resize(open.front());
  return groups ? std::basic_string<Ch>::npos : i;
}

// The characters the element at pattern[i] matches, when it is a plain
// character, "\d" or a class of printable ASCII characters and ranges, and
// no quantifier may drop it.
template <typename Ch>
bool first_characters(const std::basic_string<Ch>& pattern, size_t i, match_start<Ch>* found) {
  if (i >= pattern.size()) return false;
  bool set[256] = {};
  size_t next = i + 1;
  Ch c = pattern[i];
  if (c == '\\') {
    if (next == pattern.size()) return false;
    Ch e = pattern[next++];
    if (e == 'd') {
      for (int d = '0'; d <= '9'; ++d) set[d] = true;
    } else if (is_special(e)) {
      set[static_cast<unsigned char>(e)] = true;
    } else {
      return false;
    }
  } else if (c == '[') {
    if (next < pattern.size() && (pattern[next] == '^' || pattern[next] == ']')) return false;
    for (;; ++next) {
      if (next == pattern.size()) return false;
      Ch m = pattern[next];
      if (m == ']') break;
      if (m < 0x20 || m > 0x7E || m == '\\' || m == '[') return false;
      Ch last = m;
      if (next + 2 < pattern.size() && pattern[next + 1] == '-' && pattern[next + 2] != ']') {
        last = pattern[next + 2];
        if (last < m || last > 0x7E || last == '\\' || last == '[') return false;
        next += 2;
      }
      for (int k = m; k <= last; ++k) set[k] = true;
    }
    ++next;
  } else if (is_special(c) || static_cast<unsigned char>(c) >= 0x80) {
    return false;
  } else {
    set[static_cast<unsigned char>(c)] = true;
  }
  // Only "+" keeps the element; the engine also takes a quantifier after a
  // quantifier, so the whole run is read.
  for (; next < pattern.size() && is_quantifier(pattern[next]); ++next)
    if (pattern[next] != '+') return false;
  std::copy(std::begin(set), std::end(set), found->first);
  found->by_first = true;
  return true;
}

template <typename Ch>
match_start<Ch> start_of(const std::basic_string<Ch>& pattern) {
  match_start<Ch> found;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\')
      ++i;
    else if (pattern[i] == '|')
      return found;
  }
  size_t i = 0;
  while (i + 1 < pattern.size() && pattern[i] == '\\' && (pattern[i + 1] == 'b' || pattern[i + 1] == 'B')) i += 2;
  const size_t end = leading_literal(pattern, i, &found);
  found.whole = i == 0 && end == pattern.size() && !found.literal.empty();
  if (found.literal.empty() && sizeof(Ch) == 1) first_characters(pattern, i, &found);
  return found;
}

// The next place at or after `from` where a match can begin, or npos.
template <typename Ch>
size_t next_start(std::basic_string_view<Ch> text, const match_start<Ch>& start, size_t from) {
  if (!start.by_first) return find_units(text, std::basic_string_view<Ch>(start.literal), from);
  for (size_t at = from; at < text.size(); ++at)
    if (start.first[static_cast<unsigned char>(text[at])]) return at;
  return std::basic_string_view<Ch>::npos;
}

// A replacement format read once into its pieces, with the ECMAScript
// rules of the library's match_results::format: "$$", "$&", "$`", "$'" and
// "$n" or "$nn" (nothing for a group the pattern lacks); any other "$"
// stands for itself. Applying the pieces to each match gives the same text
// as formatting it, without the library reading the digits anew each time.
template <typename Ch>
struct format_piece {
  enum kind_e { TEXT, GROUP, SUFFIX } kind;
  std::basic_string<Ch> text;
  size_t group;
};

// The pieces of the format, or false when it reads "$`".
template <typename Ch>
bool format_pieces(const std::basic_string<Ch>& format, size_t groups, std::vector<format_piece<Ch>>* pieces) {
  std::basic_string<Ch> text;
  auto flush = [&] {
    if (!text.empty()) pieces->push_back({format_piece<Ch>::TEXT, text, 0});
    text.clear();
  };
  auto digit = [](Ch c) { return c >= '0' && c <= '9'; };
  for (size_t i = 0; i < format.size();) {
    if (format[i] != '$') {
      text.push_back(format[i++]);
      continue;
    }
    if (++i == format.size()) {
      text.push_back('$');
    } else if (format[i] == '$') {
      text.push_back('$');
      ++i;
    } else if (format[i] == '&') {
      flush();
      pieces->push_back({format_piece<Ch>::GROUP, {}, 0});
      ++i;
    } else if (format[i] == '`') {
      return false;
    } else if (format[i] == '\'') {
      flush();
      pieces->push_back({format_piece<Ch>::SUFFIX, {}, 0});
      ++i;
    } else if (digit(format[i])) {
      size_t number = static_cast<size_t>(format[i++] - '0');
      if (i < format.size() && digit(format[i])) number = number * 10 + static_cast<size_t>(format[i++] - '0');
      if (number < groups) {
        flush();
        pieces->push_back({format_piece<Ch>::GROUP, {}, number});
      }
    } else {
      text.push_back('$');
    }
  }
  flush();
  return true;
}

template <typename E, typename M>
void apply_pieces(const std::vector<format_piece<typename E::value_type>>& pieces, const M& m, const E& subject,
                  E* out) {
  using piece = format_piece<typename E::value_type>;
  for (const piece& p : pieces) {
    if (p.kind == piece::TEXT) {
      out->append(p.text);
    } else if (p.kind == piece::GROUP) {
      if (m[p.group].matched) out->append(m[p.group].first.base(), m[p.group].second.base());
    } else {
      out->append(m[0].second.base(), subject.data() + subject.size());
    }
  }
}

// Replaces every match the way std::regex_replace does, but tries the
// engine only where a match can begin (found with the library's search, or
// a table of first characters), with a match anchored there and the
// character before it in view, for "\b". A pattern that is only a literal
// is not run per match at all: its replacement is the same text each time,
// formatted once. False (output untouched) when this way does not apply:
// no plain start, a format with "$`" (the text since the previous match,
// which an anchored match does not know), or case ignored. Each match is
// formatted from the format's pieces.
template <typename E, typename R>
bool replace_from_start(const E& subject, const E& pattern, const R& expression, const E& format, bool with_case,
                        long* budget, E* out) {
  using Ch = typename E::value_type;
  using view = std::basic_string_view<Ch>;
  if (!with_case) return false;
  const match_start<Ch> start = start_of(pattern);
  if (start.literal.empty() && !start.by_first) return false;
  std::vector<format_piece<Ch>> pieces;
  if (!format_pieces(format, expression.mark_count() + 1, &pieces)) return false;
  E fixed;
  bool once = start.whole;
  for (const format_piece<Ch>& p : pieces) once = once && p.kind != format_piece<Ch>::SUFFIX;
  if (once) {
    std::match_results<typename E::const_iterator> m;
    if (!std::regex_match(start.literal.cbegin(), start.literal.cend(), m, expression)) return false;
    m.format(std::back_inserter(fixed), format);
  }
  const view text(subject);
  const size_t shortest = start.by_first ? 1 : start.literal.size();
  std::match_results<budget_iterator<Ch>> m;
  size_t copied = 0, from = 0, at;
  while ((at = next_start(text, start, from)) != view::npos) {
    size_t length = shortest;
    if (!once) {
      auto flags = std::regex_constants::match_continuous;
      if (at > 0) flags |= std::regex_constants::match_prev_avail;
      if (!std::regex_search(budget_iterator<Ch>(subject.data() + at, budget), end_of(subject, budget), m, expression,
                             flags)) {
        from = at + 1;
        continue;
      }
      length = static_cast<size_t>(m.length(0));
      if (length < shortest) {  // cannot happen: the start is no optional part
        out->clear();
        return false;
      }
    }
    out->append(subject, copied, at - copied);
    if (once)
      out->append(fixed);
    else
      apply_pieces(pieces, m, subject, out);
    copied = from = at + length;
  }
  out->append(subject, copied, E::npos);
  return true;
}

// The replaced text into the caller's buffer, cut to its size (0: the
// default size); a negative size wants only the answer.
template <typename C>
int copy_replaced(const std::basic_string<C>& replaced, C* output, int size) {
  if (size < 0) return 1;
  const size_t room = static_cast<size_t>(size == 0 ? REGEX_DEFAULT_OUTPUT : size) - 1;
  const size_t length = replaced.size() < room ? replaced.size() : room;
  replaced.copy(output, length);
  output[length] = 0;
  return 1;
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
    if (!replace_from_start(subject, engine_text(pattern), expression, engine_format, with_case != 0, &budget,
                              &engine_result))
      std::regex_replace(std::back_inserter(engine_result), begin_of(subject, &budget), end_of(subject, &budget),
                         expression, engine_format);
    replaced = our_text(engine_result);
  } catch (const std::exception&) {
    return fail(ERROR_OVERFLOW);
  }
  return copy_replaced(replaced, output, size);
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

namespace {

// ---- Trusted patterns ----------------------------------------------------
//
// Each pattern is compiled twice at most: depth first, which is the faster
// engine and serves texts up to TRUSTED_DEPTH_FIRST_TEXT characters (its
// recursion follows the text), and breadth first for longer texts, made on
// the first such text. The step budget bounds both.

constexpr size_t TRUSTED_DEPTH_FIRST_TEXT = 1024;
constexpr int TRUSTED_MAX_NESTING = 64;

// 0 when a trusted pattern is within its limits: its length, its nesting
// (the compiler recurses on groups) and no digit run the library misreads.
template <typename C>
int check_trusted(std::basic_string_view<C> pattern) {
  if (pattern.size() > static_cast<size_t>(REGEX_TRUSTED_MAX_PATTERN) || has_long_digit_run(pattern))
    return ERROR_OVERFLOW;
  int depth = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\')
      ++i;
    else if (pattern[i] == '(' && ++depth > TRUSTED_MAX_NESTING)
      return ERROR_OVERFLOW;
    else if (pattern[i] == ')' && depth > 0)
      --depth;
  }
  return 0;
}

}  // namespace

template <typename E>
struct trusted_form;

// The public handle: the cache entry of one of the two character types.
struct trusted_regex {
  trusted_form<std::string>* narrow = nullptr;
  trusted_form<std::wstring>* wide = nullptr;
};

// One cached pattern of either character type. It has a name outside the
// file's anonymous namespace, as the public handle holds pointers to it.
template <typename E>
struct trusted_form {
  trusted_regex handle;  // points back at this entry
  using regex_type = std::basic_regex<typename E::value_type>;
  E pattern;  // in the engine's characters
  bool with_case = true;
  int error = 0;  // why it did not compile, else 0
  regex_type depth_first;
  std::once_flag breadth_once;
  regex_type breadth_first;
  int breadth_error = 0;
  // The table of states the pattern compiles to when all its parts are
  // regular; null leaves the pattern to the engine.
  std::unique_ptr<detail::regex_automaton<typename E::value_type>> automaton;

  // A long alternation's alternatives by the first character they can
  // match: each bucket an expression of just those alternatives.
  std::vector<regex_type> buckets;
  std::unordered_map<uint32_t, int> bucket_of;
  int other_bucket = -1;  // the alternatives that may begin with anything; -1 none
  bool bucketed = false;

  const regex_type* for_text(size_t length) {
    if (length <= TRUSTED_DEPTH_FIRST_TEXT) return &depth_first;
    std::call_once(breadth_once, [this] { breadth_error = compile(pattern, with_case, &breadth_first, true); });
    return breadth_error == 0 ? &breadth_first : nullptr;
  }
};

namespace {

constexpr size_t BUCKET_MIN_ALTERNATIVES = 8;
constexpr int WHOLE_PATTERN = -3;  // a bucket entry: the pattern itself
constexpr uint32_t BUCKET_MAX_FIRST = 512;

// Splits a long alternation into buckets by first character. Left as it is
// when the pattern is no alternation, ignores case, or a bucket does not
// compile.
template <typename E>
void make_buckets(trusted_form<E>* form) {
  using Ch = typename E::value_type;
  if (!form->with_case) return;
  const std::vector<E> alternatives = detail::top_alternatives(form->pattern);
  if (alternatives.size() < BUCKET_MIN_ALTERNATIVES) {
    // A shorter pattern still turns away, unrun, a text that begins with a
    // character no match can begin with.
    detail::char_ranges ranges;
    bool empty = false;
    if (!detail::first_of_alternation(form->pattern, 0, form->pattern.size(), &ranges, &empty) || empty) return;
    uint32_t total = 0;
    for (const auto& [low, high] : ranges) total += high - low + 1;
    if (total > BUCKET_MAX_FIRST) return;
    for (const auto& [low, high] : ranges)
      for (uint32_t c = low; c <= high; ++c) form->bucket_of[c] = WHOLE_PATTERN;
    form->bucketed = true;
    return;
  }
  std::map<uint32_t, std::vector<int>> starts;
  std::vector<int> anything;
  for (size_t a = 0; a < alternatives.size(); ++a) {
    detail::char_ranges ranges;
    bool empty = false;
    uint32_t total = 0;
    bool known = detail::first_of_alternation(alternatives[a], 0, alternatives[a].size(), &ranges, &empty) && !empty;
    for (const auto& [low, high] : ranges) total += high - low + 1;
    if (!known || total > BUCKET_MAX_FIRST) {
      anything.push_back(static_cast<int>(a));
      continue;
    }
    for (const auto& [low, high] : ranges)
      for (uint32_t c = low; c <= high; ++c) {
        std::vector<int>& list = starts[c];
        if (list.empty() || list.back() != static_cast<int>(a)) list.push_back(static_cast<int>(a));
      }
  }
  std::map<std::vector<int>, int> made;
  auto bucket_for = [&](std::vector<int> list) {
    list.insert(list.end(), anything.begin(), anything.end());
    std::sort(list.begin(), list.end());
    auto found = made.find(list);
    if (found != made.end()) return found->second;
    E joined = ascii<E>("(?:");
    for (size_t k = 0; k < list.size(); ++k) {
      if (k) joined.push_back(Ch('|'));
      joined += alternatives[static_cast<size_t>(list[k])];
    }
    joined.push_back(Ch(')'));
    form->buckets.emplace_back();
    if (compile(joined, true, &form->buckets.back(), false) != 0) return -2;
    const int index = static_cast<int>(form->buckets.size()) - 1;
    made.emplace(list, index);
    return index;
  };
  for (const auto& [c, list] : starts) {
    const int index = bucket_for(list);
    if (index < 0) return;
    form->bucket_of[c] = index;
  }
  if (!anything.empty()) {
    form->other_bucket = bucket_for({});
    if (form->other_bucket < 0) return;
  }
  form->bucketed = true;
}

// The cache: one entry per pattern text and case, never removed, so the
// handles it gives out stay valid for the whole run.
template <typename E>
class trusted_cache {
 public:
  trusted_form<E>* find_or_compile(const E& pattern, bool with_case) {
    auto& entries = entries_[with_case ? 1 : 0];
    std::lock_guard<std::mutex> hold(lock_);
    auto found = entries.find(pattern);
    if (found != entries.end()) return found->second.get();
    auto entry = std::make_unique<trusted_form<E>>();
    entry->pattern = pattern;
    entry->with_case = with_case;
    entry->error = compile(pattern, with_case, &entry->depth_first, false);
    if (entry->error == 0) {
      entry->automaton = detail::regex_automaton<typename E::value_type>::make(pattern, with_case);
      if (!entry->automaton) make_buckets(entry.get());
    }
    if constexpr (std::is_same_v<E, std::string>)
      entry->handle.narrow = entry.get();
    else
      entry->handle.wide = entry.get();
    return entries.emplace(pattern, std::move(entry)).first->second.get();
  }

  void list(std::vector<detail::trusted_listing<typename E::value_type>>* out) {
    std::lock_guard<std::mutex> hold(lock_);
    for (const auto& entries : entries_)
      for (const auto& [pattern, entry] : entries)
        if (entry->error == 0) out->push_back({pattern, entry->with_case, entry->automaton.get()});
  }

 private:
  std::mutex lock_;
  std::unordered_map<E, std::unique_ptr<trusted_form<E>>> entries_[2];  // without and with case
};

template <typename E>
trusted_cache<E>& cache_of() {
  static trusted_cache<E> cache;
  return cache;
}

template <typename C>
const trusted_regex* trusted(const C* pattern, int with_case) {
  win_error::set_last(0);
  if (pattern == nullptr) {
    fail(ERROR_SYNTAX);
    return nullptr;
  }
  const std::basic_string_view<C> view(pattern);
  int error = check_trusted(view);
  if (error != 0) {
    fail(error);
    return nullptr;
  }
  try {
    auto* form = cache_of<decltype(engine_text(pattern))>().find_or_compile(engine_text(pattern), with_case != 0);
    if (form->error != 0) {
      fail(form->error);
      return nullptr;
    }
    return &form->handle;
  } catch (const std::exception&) {
    fail(ERROR_MEMORY);
    return nullptr;
  }
}

template <typename E, typename C>
int match_trusted(trusted_form<E>* form, const C* text, bool whole) {
  if (form == nullptr || text == nullptr) return fail(ERROR_SYNTAX);
  using Ch = typename E::value_type;
  if (form->automaton) {
    const std::basic_string_view<C> view(text);
    if (view.size() > static_cast<size_t>(REGEX_MAX_TEXT)) {
      // UTF-16 texts count by code point.
      size_t points = 0;
      for (size_t i = 0; i < view.size(); ++i)
        if (sizeof(C) == 1 || !(view[i] >= 0xDC00 && view[i] <= 0xDFFF && i > 0 && view[i - 1] >= 0xD800 && view[i - 1] <= 0xDBFF))
          ++points;
      if (points > static_cast<size_t>(REGEX_MAX_TEXT)) return fail(ERROR_OVERFLOW);
    }
    if constexpr (std::is_same_v<C, char>) {
      if (whole) return form->automaton->match(view) ? 1 : 0;
      const int found = form->automaton->search(view);
      if (found >= 0) return found;
    } else {
      if (whole) return form->automaton->match_utf16(view) ? 1 : 0;
    }
  }
  try {
    // 8-bit text is matched where it stands; UTF-16 text is widened first.
    E widened;
    std::basic_string_view<Ch> subject;
    if constexpr (std::is_same_v<C, char>) {
      subject = text;
    } else {
      widened = engine_text(text);
      subject = widened;
    }
    if (subject.size() > static_cast<size_t>(REGEX_MAX_TEXT)) return fail(ERROR_OVERFLOW);
    const auto* expression = form->for_text(subject.size());
    if (whole && form->bucketed && !subject.empty() && subject.size() <= TRUSTED_DEPTH_FIRST_TEXT) {
      const auto found = form->bucket_of.find(detail::unit_of(subject[0]));
      const int bucket = found != form->bucket_of.end() ? found->second : form->other_bucket;
      if (bucket == -1) return 0;
      if (bucket >= 0) expression = &form->buckets[static_cast<size_t>(bucket)];
    }
    if (expression == nullptr) return fail(form->breadth_error);
    long budget = REGEX_MAX_STEPS + REGEX_STEPS_PER_CHARACTER * static_cast<long>(subject.size());
    const budget_iterator<Ch> first(subject.data(), &budget), last(subject.data() + subject.size(), &budget);
    if (whole) return std::regex_match(first, last, *expression) ? 1 : 0;
    return std::regex_search(first, last, *expression) ? 1 : 0;
  } catch (const std::exception&) {
    return fail(ERROR_OVERFLOW);
  }
}

}  // namespace

void detail::list_trusted(std::vector<trusted_listing<char>>* narrow, std::vector<trusted_listing<wchar_t>>* wide) {
  if (narrow) cache_of<std::string>().list(narrow);
  if (wide) cache_of<std::wstring>().list(wide);
}

const trusted_regex* regex_trusted(const char* pattern, int with_case) { return trusted(pattern, with_case); }
const trusted_regex* regex_trusted(const char16_t* pattern, int with_case) { return trusted(pattern, with_case); }

int regex_match(const trusted_regex* pattern, const char* text) {
  win_error::set_last(0);
  return match_trusted(pattern == nullptr ? nullptr : pattern->narrow, text, true);
}
int regex_match(const trusted_regex* pattern, const char16_t* text) {
  win_error::set_last(0);
  return match_trusted(pattern == nullptr ? nullptr : pattern->wide, text, true);
}
int regex_search(const trusted_regex* pattern, const char* text) {
  win_error::set_last(0);
  return match_trusted(pattern == nullptr ? nullptr : pattern->narrow, text, false);
}

int regex_replace(const trusted_regex* pattern, const char* text, const char* format, char* output, int size) {
  win_error::set_last(0);
  if (output == nullptr || format == nullptr) return fail(ERROR_PARAMETER);
  if (size >= 0) output[0] = 0;
  trusted_form<std::string>* form = pattern == nullptr ? nullptr : pattern->narrow;
  if (form == nullptr || text == nullptr) return fail(ERROR_SYNTAX);
  const std::string_view subject(text);
  if (subject.size() > static_cast<size_t>(REGEX_MAX_TEXT)) return fail(ERROR_OVERFLOW);
  std::string replaced;
  try {
    const auto* expression = form->for_text(subject.size());
    if (expression == nullptr) return fail(form->breadth_error);
    long budget = REGEX_MAX_STEPS + REGEX_STEPS_PER_CHARACTER * static_cast<long>(subject.size());
    const budget_iterator<char> first(subject.data(), &budget), last(subject.data() + subject.size(), &budget);
    std::regex_replace(std::back_inserter(replaced), first, last, *expression, std::string(format));
  } catch (const std::exception&) {
    return fail(ERROR_OVERFLOW);
  }
  return copy_replaced(replaced, output, size);
}

struct trusted_regex_set {
  std::vector<const trusted_regex*> members;  // null where one did not compile
  std::unique_ptr<detail::regex_automaton<char>> automaton;
};

const trusted_regex_set* regex_trusted_set(const char* const* patterns, int count, int with_case) {
  win_error::set_last(0);
  if (patterns == nullptr || count <= 0) {
    fail(ERROR_SYNTAX);
    return nullptr;
  }
  std::string key(1, with_case ? '1' : '0');
  for (int i = 0; i < count; ++i) {
    if (patterns[i] == nullptr) {
      fail(ERROR_SYNTAX);
      return nullptr;
    }
    key.append(patterns[i]).push_back('\0');
  }
  static std::mutex lock;
  static std::unordered_map<std::string, std::unique_ptr<trusted_regex_set>> sets;
  try {
    {
      std::lock_guard<std::mutex> hold(lock);
      auto found = sets.find(key);
      if (found != sets.end()) return found->second.get();
    }
    auto made = std::make_unique<trusted_regex_set>();
    std::vector<std::string_view> views;
    bool all = true;
    for (int i = 0; i < count; ++i) {
      made->members.push_back(regex_trusted(patterns[i], with_case));
      all = all && made->members.back() != nullptr && made->members.back()->narrow->automaton != nullptr;
      views.emplace_back(patterns[i]);
    }
    if (all) made->automaton = detail::regex_automaton<char>::make_first(views, with_case != 0);
    win_error::set_last(0);
    std::lock_guard<std::mutex> hold(lock);
    return sets.emplace(key, std::move(made)).first->second.get();  // a set made at once elsewhere wins
  } catch (const std::exception&) {
    fail(ERROR_MEMORY);
    return nullptr;
  }
}

int regex_match_first(const trusted_regex_set* set, const char* text) {
  win_error::set_last(0);
  if (set == nullptr || text == nullptr) {
    fail(ERROR_SYNTAX);
    return -1;
  }
  if (set->automaton && std::strlen(text) <= static_cast<size_t>(REGEX_MAX_TEXT))
    return set->automaton->first_match(text);
  for (size_t i = 0; i < set->members.size(); ++i)
    if (set->members[i] != nullptr && regex_match(set->members[i], text) == 1) return static_cast<int>(i);
  win_error::set_last(0);
  return -1;
}

int regex_match_trusted(const char* pattern, const char* text, int with_case) {
  const trusted_regex* compiled = regex_trusted(pattern, with_case);
  return compiled == nullptr ? 0 : regex_match(compiled, text);
}
int regex_match_trusted(const char16_t* pattern, const char16_t* text, int with_case) {
  const trusted_regex* compiled = regex_trusted(pattern, with_case);
  return compiled == nullptr ? 0 : regex_match(compiled, text);
}


}  // namespace xString
