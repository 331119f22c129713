// The first characters of a regular expression's alternatives (library
// internal): a trusted pattern that is one long alternation is matched
// through the few alternatives that can begin with the text's first
// character, instead of trying every one of them in turn.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace xString::detail {

using char_ranges = std::vector<std::pair<uint32_t, uint32_t>>;

// The characters a sequence of the pattern between `begin` and `end` can
// begin with. False when they cannot be read plainly (a class escape such as
// \s or \w, '.', an assertion, a look-ahead) or the sequence can match
// nothing at all: such an alternative is tried for every text.
template <typename Ch>
bool first_of_alternation(const std::basic_string<Ch>& p, size_t begin, size_t end, char_ranges* out, bool* empty);

// The ']' of the class whose '[' is at `open`, or npos.
template <typename Ch>
size_t class_end(const std::basic_string<Ch>& p, size_t open) {
  size_t i = open + 1;
  if (i < p.size() && p[i] == '^') ++i;
  if (i < p.size() && p[i] == ']') ++i;  // a literal ']' first
  for (; i < p.size(); ++i) {
    if (p[i] == '\\')
      ++i;
    else if (p[i] == ']')
      return i;
  }
  return std::basic_string<Ch>::npos;
}

// The ')' of the group whose '(' is at `open`, or npos.
template <typename Ch>
size_t group_end(const std::basic_string<Ch>& p, size_t open) {
  int depth = 0;
  for (size_t i = open; i < p.size(); ++i) {
    if (p[i] == '\\') {
      ++i;
    } else if (p[i] == '[') {
      i = class_end(p, i);
      if (i == std::basic_string<Ch>::npos) return i;
    } else if (p[i] == '(') {
      ++depth;
    } else if (p[i] == ')' && --depth == 0) {
      return i;
    }
  }
  return std::basic_string<Ch>::npos;
}

template <typename Ch>
uint32_t hex_value(const std::basic_string<Ch>& p, size_t at, size_t digits, bool* ok) {
  uint32_t value = 0;
  for (size_t k = 0; k < digits; ++k) {
    if (at + k >= p.size()) return *ok = false, 0;
    const Ch c = p[at + k];
    const int d = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
    if (d < 0) return *ok = false, 0;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return value;
}

template <typename Ch>
uint32_t unit_of(Ch c) {
  return static_cast<uint32_t>(static_cast<typename std::make_unsigned<Ch>::type>(c));
}

// One character of a class or an escape at p[i] ('\\' at p[i]); sets
// *next past it. False for a class escape.
template <typename Ch>
bool escaped_character(const std::basic_string<Ch>& p, size_t i, size_t* next, uint32_t* c) {
  if (i + 1 >= p.size()) return false;
  const Ch e = p[i + 1];
  bool ok = true;
  *next = i + 2;
  if (e == 'x') {
    *c = hex_value(p, i + 2, 2, &ok);
    *next = i + 4;
    return ok;
  }
  if (e == 'u') {
    *c = hex_value(p, i + 2, 4, &ok);
    *next = i + 6;
    return ok;
  }
  if (e == 't' || e == 'n' || e == 'r' || e == 'f' || e == 'v') {
    *c = e == 't' ? 9 : e == 'n' ? 10 : e == 'r' ? 13 : e == 'f' ? 12 : 11;
    return true;
  }
  if ((e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z') || (e >= '0' && e <= '9')) return false;
  *c = unit_of(e);
  return true;
}

// The members of the class whose '[' is at `open` and ']' at `close`.
template <typename Ch>
bool class_members(const std::basic_string<Ch>& p, size_t open, size_t close, char_ranges* out) {
  size_t i = open + 1;
  if (i < close && p[i] == '^') return false;
  while (i < close) {
    uint32_t low;
    size_t next = i + 1;
    if (p[i] == '\\') {
      if (i + 1 < close && p[i + 1] == 'd') {
        out->push_back({'0', '9'});
        i += 2;
        continue;
      }
      if (!escaped_character(p, i, &next, &low)) return false;
    } else if (p[i] == '[') {
      return false;  // a nested class of the engine's own syntax
    } else {
      low = unit_of(p[i]);
    }
    uint32_t high = low;
    if (next + 1 < close && p[next] == '-') {
      size_t after = next + 2;
      if (p[next + 1] == '\\') {
        if (!escaped_character(p, next + 1, &after, &high)) return false;
      } else {
        high = unit_of(p[next + 1]);
      }
      next = after;
      if (high < low) return false;
    }
    out->push_back({low, high});
    i = next;
  }
  return true;
}

template <typename Ch>
bool first_of_sequence(const std::basic_string<Ch>& p, size_t i, size_t end, char_ranges* out, bool* empty) {
  *empty = true;
  while (i < end && *empty) {
    char_ranges element;
    bool element_empty = false;
    size_t next = i + 1;
    const Ch c = p[i];
    if (c == '^') {
      ++i;
      continue;
    }
    if (c == '(') {
      const size_t close = group_end(p, i);
      if (close == std::basic_string<Ch>::npos || close >= end) return false;
      size_t inner = i + 1;
      if (inner + 1 < close && p[inner] == '?') {
        if (p[inner + 1] != ':') return false;  // a look-ahead
        inner += 2;
      }
      if (!first_of_alternation(p, inner, close, &element, &element_empty)) return false;
      next = close + 1;
    } else if (c == '[') {
      const size_t close = class_end(p, i);
      if (close == std::basic_string<Ch>::npos || close >= end) return false;
      if (!class_members(p, i, close, &element)) return false;
      next = close + 1;
    } else if (c == '\\') {
      uint32_t value;
      if (i + 1 < end && p[i + 1] == 'd') {
        element.push_back({'0', '9'});
        next = i + 2;
      } else {
        if (!escaped_character(p, i, &next, &value)) return false;
        element.push_back({value, value});
      }
    } else if (c == '.' || c == '$' || c == '|' || c == ')' || c == '*' || c == '+' || c == '?' || c == '{') {
      return false;
    } else {
      element.push_back({unit_of(c), unit_of(c)});
    }
    // A quantifier that allows none makes the element optional.
    if (next < end && (p[next] == '?' || p[next] == '*')) {
      element_empty = true;
      ++next;
    } else if (next < end && p[next] == '+') {
      ++next;
    } else if (next < end && p[next] == '{') {
      const size_t close = p.find(Ch('}'), next);
      if (close == std::basic_string<Ch>::npos || close >= end) return false;
      if (p[next + 1] == '0') element_empty = true;
      next = close + 1;
    }
    if (next < end && p[next] == '?') ++next;  // a lazy quantifier
    out->insert(out->end(), element.begin(), element.end());
    *empty = element_empty;
    i = next;
  }
  return true;
}

template <typename Ch>
bool first_of_alternation(const std::basic_string<Ch>& p, size_t begin, size_t end, char_ranges* out, bool* empty) {
  *empty = false;
  size_t start = begin;
  for (size_t i = begin; i <= end; ++i) {
    if (i < end && p[i] == '\\') {
      ++i;
      continue;
    }
    if (i < end && p[i] == '[') {
      i = class_end(p, i);
      if (i == std::basic_string<Ch>::npos || i >= end) return false;
      continue;
    }
    if (i < end && p[i] == '(') {
      i = group_end(p, i);
      if (i == std::basic_string<Ch>::npos || i >= end) return false;
      continue;
    }
    if (i == end || p[i] == '|') {
      bool sequence_empty = false;
      if (!first_of_sequence(p, start, i, out, &sequence_empty)) return false;
      *empty = *empty || sequence_empty;
      start = i + 1;
    }
  }
  return true;
}

// The top-level alternatives of a pattern that is one alternation, bare or
// in one group around the whole of it; empty when it is not.
template <typename Ch>
std::vector<std::basic_string<Ch>> top_alternatives(const std::basic_string<Ch>& p) {
  using text = std::basic_string<Ch>;
  size_t begin = 0, end = p.size();
  if (!p.empty() && p[0] == '(' && group_end(p, 0) == p.size() - 1) {
    begin = 1;
    end = p.size() - 1;
    if (end - begin >= 2 && p[begin] == '?' && p[begin + 1] == ':') begin += 2;
    else if (end > begin && p[begin] == '?') return {};
  }
  std::vector<text> out;
  size_t start = begin;
  for (size_t i = begin; i <= end; ++i) {
    if (i < end && p[i] == '\\') {
      ++i;
      continue;
    }
    if (i < end && (p[i] == '[' || p[i] == '(')) {
      i = p[i] == '[' ? class_end(p, i) : group_end(p, i);
      if (i == text::npos || i >= end) return {};
      continue;
    }
    if (i == end || p[i] == '|') {
      out.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

}  // namespace xString::detail
