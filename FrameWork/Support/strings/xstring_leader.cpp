// Leaders, nil dashes, no-break spaces and drawn rules in text. The 8-bit
// forms read Windows-1252 (0x85 ellipsis, 0x96/0x97 dashes, 0xA0 no-break
// space); the UTF-16 forms compare the same codes and add a few characters.
#include "FrameWork/Support/strings/xstring_leader.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_leader_data.h"
#include "FrameWork/Support/strings/xstring_number.h"

namespace xString {

namespace {

// Recognizes leaders, nil dashes, no-break spaces and drawn rules by scanning NUL-terminated text
// that it never changes. Tests needed in both widths are templates over char and char16_t, and the
// public functions forward to them. Every code unit passes through code() first: a signed char
// holding 0x85 would otherwise be negative and match none of the constants. The nil tests build on
// each other: nil_currency steps over a currency leader and hands the rest to is_nil_rest, while
// is_nil_pcdata tries is_nil before the entity table.
constexpr unsigned code(char c) { return static_cast<unsigned char>(c); }
constexpr unsigned code(char16_t c) { return c; }

// Backspace (0x08) counts as white space here; vertical tab and the no-break space 0xA0 do not.
constexpr bool is_white_space(unsigned c) {
  return c == 0x08 || c == '\t' || c == '\n' || c == 0x0C || c == '\r' || c == ' ';
}

// The ellipsis: 0x85 in both forms, and U+2026 in UTF-16.
template <typename T>
constexpr bool is_ellipsis(unsigned c) {
  return c == 0x85 || (sizeof(T) == 2 && c == 0x2026);
}

template <typename T>
constexpr bool is_leader_char(unsigned c) {
  return c == '.' || is_ellipsis<T>(c);
}

// An opening ellipsis is enough by itself, but a leader that opens with a dot needs three marks,
// spaced or not. "  . . ." skips 2 blanks, counts 3 dots and returns 7; ".. 5" has only 2 and
// returns 0.
template <typename T>
int leader_fill(const T* text) {
  if (text == nullptr) return 0;
  int i = 0;
  while (is_white_space(code(text[i]))) ++i;
  const unsigned first = code(text[i]);
  if (is_ellipsis<T>(first)) {
    while (is_leader_char<T>(code(text[i]))) ++i;
    return i;
  }
  if (first != '.') return 0;
  int dots = 0;
  for (;;) {
    const unsigned c = code(text[i]);
    if (is_leader_char<T>(c)) {
      // An ellipsis inside a dotted run counts as one mark here, not three as in leader_back_fill.
      ++dots;
      ++i;
    } else if (c == ' ') {
      int gap = 0;
      while (is_white_space(code(text[i + gap]))) ++gap;
      // A gap of three or more ends the leader in front of the gap, a shorter one is taken in:
      // "... 5" returns 4, "...   5" returns 3.
      if (gap > 2) break;
      i += gap;
    } else {
      break;
    }
  }
  return dots >= 3 ? i : 0;
}

// Walks back from the end over dots, ellipses and plain spaces, so blanks before the leader belong
// to it: "Cash .." returns 4 with weight 2. Two dots suffice here, but one does not, which keeps
// the full stop of "Inc." from being a leader. A text that is all leader returns 0, a valid
// position.
template <typename T>
int leader_back_fill(const T* text, int* weight) {
  int dots = 0, ellipses = 0, start = 0;
  if (text != nullptr) {
    int end = 0;
    while (text[end]) ++end;
    start = end;
    while (start > 0) {
      const unsigned c = code(text[start - 1]);
      if (c == '.') {
        ++dots;
      } else if (is_ellipsis<T>(c)) {
        ++ellipses;
      } else if (c != ' ') {
        break;
      }
      --start;
    }
  }
  if (weight != nullptr) *weight = dots + 3 * ellipses;
  return dots >= 2 || ellipses >= 1 ? start : ERROR_EOD;
}

// The nil dashes after leading white space: "-", "--", "---" or one dash
// character; `rest` is what follows the white space.
bool is_hyphen_run(const char* rest) {
  return std::strcmp(rest, "-") == 0 || std::strcmp(rest, "--") == 0 || std::strcmp(rest, "---") == 0;
}

// Nothing may follow the dash, not even a blank: "- " and "--5" are not nil.
bool is_nil_rest(const char* rest) {
  if (is_hyphen_run(rest)) return true;
  const unsigned c = code(rest[0]);
  if ((c == 0x96 || c == 0x97) && rest[1] == 0) return true;
  // The UTF-8 en and em dashes E2 80 93 and E2 80 94.
  return std::strcmp(rest, "\xE2\x80\x93") == 0 || std::strcmp(rest, "\xE2\x80\x94") == 0;
}

bool is_nil_rest(const char16_t* rest) {
  const unsigned c = rest[0];
  // Counts hyphens up to the same limit of three as is_hyphen_run; "----" stops with n at 4 and
  // fails.
  if (c == '-') {
    int n = 1;
    while (rest[n] == '-') ++n;
    return n <= 3 && rest[n] == 0;
  }
  return (c == 0x96 || c == 0x97 || c == 0x2013 || c == 0x2014) && rest[1] == 0;
}

// Empty or all-blank text is not nil, because is_nil_rest needs a dash.
template <typename T>
int nil(const T* text) {
  if (text == nullptr) return 0;
  while (is_white_space(code(*text))) ++text;
  return is_nil_rest(text);
}

template <typename T>
int skip_white_space(const T* text, int i) {
  while (is_white_space(code(text[i]))) ++i;
  return i;
}

// No-break spaces are skipped around the leader in 8-bit text only.
int skip_no_break_spaces(const char* text, int i) {
  while (code(text[i]) == 0xA0) ++i;
  return i;
}
// Does nothing, so that nil_currency can make the same calls for both widths.
int skip_no_break_spaces(const char16_t*, int i) { return i; }

template <typename T>
int nil_currency(const T* text) {
  if (text == nullptr) return 0;
  int i = skip_no_break_spaces(text, skip_white_space(text, 0));
  int leader = 0;
  // The currency leader is tried only when nothing was skipped before it, so " $ -" leaves i at 1
  // and fails on the "$".
  if (i == 0 && is_currency_leader(text, &leader) == 1 && leader > 0) {
    i = skip_white_space(text, skip_no_break_spaces(text, leader));
  }
  return is_nil_rest(text + i);
}

template <typename T>
int non_breaking_space(const T* text) {
  if (text == nullptr || *text == 0) return 0;
  for (; *text; ++text) {
    if (code(*text) != 0xA0) return 0;
  }
  return 1;
}

}  // namespace

int is_leader_fill(const char* text) { return leader_fill(text); }
int is_leader_fill(const char16_t* text) { return leader_fill(text); }
int is_leader_back_fill(const char* text, int* weight) { return leader_back_fill(text, weight); }
int is_leader_back_fill(const char16_t* text, int* weight) { return leader_back_fill(text, weight); }
int is_nil(const char* text) { return nil(text); }
int is_nil(const char16_t* text) { return nil(text); }

int is_nil_currency(const char* text) { return nil_currency(text); }
int is_nil_currency(const char16_t* text) { return nil_currency(text); }

// Entities must match from the first character: is_nil accepts " -", but " &mdash;" returns 0.
int is_nil_pcdata(const char* text) {
  if (text == nullptr) return 0;
  if (is_nil(text)) return 1;
  for (int i = 0; i < leader_detail::nil_entity_count; ++i) {
    if (std::strcmp(text, leader_detail::nil_entities[i]) == 0) return 1;
  }
  return 0;
}

int is_non_breaking_space(const char* text) { return non_breaking_space(text); }
int is_non_breaking_space(const char16_t* text) { return non_breaking_space(text); }

int is_non_breaking_space_pcdata(const char* text) {
  if (text == nullptr) return 0;
  // Remembers that an entity was seen; empty text or white space alone must return 0.
  bool entity = false;
  while (*text) {
    if (is_white_space(code(*text))) {
      ++text;
    } else if (std::strncmp(text, "&nbsp;", 6) == 0 || std::strncmp(text, "&#160;", 6) == 0) {
      entity = true;
      text += 6;
    } else {
      return 0;
    }
  }
  return entity;
}

int is_non_breaking_space_entity(const char* text) {
  constexpr int longest_name = 23;
  if (text == nullptr || text[0] != '&') return 0;
  char name[longest_name + 1];
  int length = 0;
  for (const char* p = text + 1; *p != ';'; ++p) {
    // Stops at an unterminated entity, and at a 24th name character, which would take the place of
    // the final NUL.
    if (*p == 0 || length == longest_name) return 0;
    name[length++] = *p;
  }
  name[length] = 0;
  // Numeric names compare without case ("&#X202F;"), named ones exactly.
  if (name[0] == '#') {
    for (int i = 0; i < length; ++i) {
      if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] + 32);
    }
  }
  for (int i = 0; i < leader_detail::space_entity_count; ++i) {
    // The 2 counts the '&' and the ';' left out of the name: "&nbsp;" gives 4 + 2 = 6, the
    // distance to step over.
    if (std::strcmp(name, leader_detail::space_entity_names[i]) == 0) return length + 2;
  }
  return 0;
}

int is_non_breaking_space_utf(const char* text) {
  return text != nullptr && code(text[0]) == 0xC2 && code(text[1]) == 0xA0 ? 2 : 0;
}

// One character is already a rule, so "-" passes both this test and is_nil, and the order in which
// a caller asks decides. Mixed characters such as "-=" fail.
int is_draw(const char* text) {
  if (text == nullptr) return 0;
  const unsigned first = code(text[0]);
  if (first != '*' && first != '-' && first != '=' && first != '_' && first != 0x96 && first != 0x97) return 0;
  for (const char* p = text + 1; *p; ++p) {
    if (code(*p) != first) return 0;
  }
  return 1;
}

}  // namespace xString
