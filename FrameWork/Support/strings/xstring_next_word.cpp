// The token scanner behind xString::next_word, written once over the
// character type for the 8-bit (Windows-1252) and UTF-16 cursors. It keeps
// no state of its own, allocates nothing and copies runs straight into the
// caller's buffers; character classes come from one 256-entry table.
#include "FrameWork/Support/strings/xstring_next_word.h"

#include <cstring>
#include <type_traits>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_leader.h"

namespace xString {

namespace {

// Class bits of the characters below 256; characters above are ordinary.
enum : uint8_t {
  SKIP_SPACE = 0x01,   // white space skipped before a token
  WORD_END = 0x02,     // ends every kind of word
  EXPRESSION = 0x04,   // program break character
  NOTATION = 0x08,     // object-notation punctuation
  SGML_STOP = 0x10,    // may end a markup-mode word: < & ]
  LEADER_STOP = 0x20,  // may end a general word: . and the ellipsis
};

struct class_table {
  uint8_t bits[256];
  constexpr class_table() : bits{} {
    for (int c = 0; c < 256; ++c) {
      uint8_t b = 0;
      if (c == 0x08 || c == '\t' || c == '\n' || c == '\r' || c == ' ') b |= SKIP_SPACE | WORD_END;
      if (c == 0) b |= WORD_END;
      if (is_expression(static_cast<char16_t>(c))) b |= EXPRESSION;
      if (is_object_notation(static_cast<char16_t>(c))) b |= NOTATION;
      if (c == '<' || c == '&' || c == ']') b |= SGML_STOP;
      if (c == '.' || c == 0x85) b |= LEADER_STOP;
      bits[c] = b;
    }
  }
};

constexpr class_table classes;

inline uint8_t class_of(char c) { return classes.bits[static_cast<unsigned char>(c)]; }
inline uint8_t class_of(char16_t c) { return c < 256 ? classes.bits[c] : 0; }
inline unsigned code_of(char c) { return static_cast<unsigned char>(c); }
inline unsigned code_of(char16_t c) { return c; }

// The caller's word buffer under the storing rule: characters are stored
// while the stored count plus one is below the size; the rest raise the
// overflow and are dropped.
template <typename T>
struct token_store {
  T* word;
  int limit;  // word_size - 1, at least 0
  int stored = 0;
  bool overflow = false;

  void put_run(const T* from, int n) {
    int room = limit - stored;
    if (n > room) {
      overflow = true;
      n = room;
    }
    if (n > 0) {
      std::memcpy(word + stored, from, static_cast<size_t>(n) * sizeof(T));
      stored += n;
    }
  }
  void finish() { word[stored] = 0; }
};

// One call of the scanner over cursor C of characters T. It works on local
// copies of `data` and `position` and writes them back before a refill and
// when it returns.
template <typename C, typename T>
class scanner {
 public:
  static constexpr bool wide = sizeof(T) == 2;

  explicit scanner(C* cursor)
      : cur(cursor), data(cursor->data), pos(cursor->position), options(cursor->flags & NW_OPTION_MASK) {}

  int run(int peek);

 private:
  C* cur;
  const T* data;
  int pos;
  uint32_t options;
  token_store<T> out{};
  uint32_t raised = 0;  // result flags of this call
  uint32_t code = 0;    // result code of the token
  int token_start = 0;  // where the token began in the current data
  int consumed = 0;     // token characters in data that a refill replaced

  T at(int offset = 0) const { return data[pos + offset]; }
  bool option(uint32_t bit) const { return (options & bit) != 0; }
  int line_adjust() const { return cur->line_mode != 0 && data[0] == '\r' ? 1 : 0; }
  void save() { cur->position = pos; }
  void take(int n) {
    out.put_run(data + pos, n);
    pos += n;
  }

  int refill();
  int skip_white_space();
  int empty_result(uint32_t flag);
  int scan_token();
  int finish_token();

  int leader();
  int encapsulated_tag();
  bool entity();
  int markup();
  int plain_tag_rest();
  int program();
  int group(T opener, T closer);
  void quoted(T quote, bool raw);
  void operator_token();
  void program_word();
  void notation();
  void general_word();
};

// The refill rule: at the end of data, with a refill routine, ask it for
// more. Its negative result ends the call.
template <typename C, typename T>
int scanner<C, T>::refill() {
  if (data[pos] != 0 || cur->refill == nullptr) return 0;
  save();
  const int result = cur->refill(cur);
  if (result < 0) return result;
  if (cur->data == nullptr || cur->position < 0) return ERROR_PARAMETER;
  consumed += pos - token_start;
  data = cur->data;
  pos = cur->position;
  token_start = pos;
  return 0;
}

// White space before the token, kept in `space` from `space_carry` on under
// the storing rule; `space_count` counts it all.
template <typename C, typename T>
int scanner<C, T>::skip_white_space() {
  const int carry = cur->space_carry;
  T* space = cur->space;
  const int space_limit = space != nullptr ? cur->space_size - 1 : -1;
  int skipped = 0;
  // A call that starts at the end of data asks for more before it gives up.
  if (const int r = refill(); r < 0) return r;
  while (class_of(at()) & SKIP_SPACE) {
    const int64_t index = int64_t{carry} + skipped;
    if (index < space_limit) space[index] = at();
    ++skipped;
    ++pos;
    if (const int r = refill(); r < 0) return r;
  }
  // A carry near the top of the range must not wrap the count round.
  const int64_t count = int64_t{carry} + skipped;
  cur->space_count = count < INT32_MAX ? static_cast<int32_t>(count) : INT32_MAX;
  if (space_limit >= 0) space[cur->space_count < space_limit ? cur->space_count : space_limit] = 0;
  return 0;
}

template <typename C, typename T>
int scanner<C, T>::empty_result(uint32_t flag) {
  cur->word[0] = 0;
  cur->flags |= flag;
  save();
  return ERROR_EOD;
}

template <typename C, typename T>
int scanner<C, T>::run(int peek) {
  // Step 1: clear the results of the last call.
  cur->space_count = 0;
  cur->length = 0;
  if (cur->word_size == 0) cur->word_size = NW_DEFAULT_WORD_SIZE;
  cur->flags &= NW_OPTION_MASK;
  cur->result = 0;
  // Steps 2 to 6: white space, end of data, stop position, peek.
  if (const int r = skip_white_space(); r < 0) {
    save();
    return r;
  }
  if (at() == 0) return empty_result(WP_EOB);
  cur->space_carry = 0;
  if (cur->stop_position != 0 && pos >= cur->stop_position) return empty_result(WP_STOP_POSITION);
  if (peek != 0) {
    save();
    return 0;
  }
  // Steps 7 and 8: the token.
  cur->start_x = pos - line_adjust();
  out.word = cur->word;
  out.limit = cur->word_size - 1;
  token_start = pos;
  if (const int r = scan_token(); r < 0) {
    out.finish();
    save();
    return r;
  }
  return finish_token();
}

template <typename C, typename T>
int scanner<C, T>::finish_token() {
  out.finish();
  if (out.overflow) raised |= WP_OVERFLOW;
  const int length = consumed + pos - token_start;
  cur->flags |= raised;
  cur->result = code;
  cur->end_x = pos - line_adjust();
  cur->length = length;
  save();
  return length > 0 ? length : 1;
}

// The first token kind that applies to the character at the position.
template <typename C, typename T>
int scanner<C, T>::scan_token() {
  const unsigned c = code_of(at());
  // A leader may start after a form feed, which is no skipped white space.
  const bool may_lead = c == '.' || c == 0x85 || c == 0x0C || (wide && c == 0x2026);
  if (may_lead && !option(NW_OPTION_SGML) && is_leader_fill(data + pos) != 0) return leader();
  if (c == '<' && option(NW_OPTION_TAG_ENCAPSULATE)) return encapsulated_tag();
  if (c == '&' && option(NW_OPTION_SGML) && entity()) return 0;
  if (c == '<' && option(NW_OPTION_SGML)) return markup();
  if (option(NW_OPTION_PROGRAM)) return program();
  if (option(NW_OPTION_OBJECT_NOTATION)) {
    notation();
  } else {
    general_word();
  }
  return 0;
}

// Leader: the first character, then dots, ellipses and single spaces that
// lead to another dot.
template <typename C, typename T>
int scanner<C, T>::leader() {
  for (;;) {
    take(1);
    if constexpr (!wide) {
      if (const int r = refill(); r < 0) return r;
    }
    const unsigned c = code_of(at());
    if (c == '.' || c == 0x85) continue;
    if (c == ' ' && (code_of(at(1)) == '.' || code_of(at(1)) == 0x85)) continue;
    return 0;
  }
}

// Encapsulated tag: to the '>' that balances the first '<'. A backslash
// takes the next character literally; a backquote hides '<' and '>' up to
// the next apostrophe.
template <typename C, typename T>
int scanner<C, T>::encapsulated_tag() {
  int depth = 0;
  bool literal = false;
  for (;;) {
    const T c = at();
    if (c == 0) return 0;
    take(1);
    if (c == '\\') {
      if constexpr (!wide) {
        if (const int r = refill(); r < 0) return r;
      }
      if (at() == 0) return 0;
      take(1);
    } else if (literal) {
      literal = c != '\'';
    } else if (c == '`') {
      literal = true;
    } else if (c == '<') {
      ++depth;
    } else if (c == '>' && --depth <= 0) {
      return 0;
    }
    if constexpr (!wide) {
      if (const int r = refill(); r < 0) return r;
    }
  }
}

// Character entity: '&', at most seven characters and ';'. A failed probe
// leaves the position on the '&'.
template <typename C, typename T>
bool scanner<C, T>::entity() {
  int n = 0;
  bool closed = false;
  while (n < 11) {
    const T c = at(n);
    if (c == 0) break;
    ++n;
    if (c == ';') {
      closed = true;
      break;
    }
  }
  if (!closed || n < 2 || n > 9) return false;
  take(n);
  return true;
}

// Markup: to the first '>'; a comment to the first "-->"; a CDATA opener
// alone. The first nine characters are kept, as a refill may replace them.
template <typename C, typename T>
int scanner<C, T>::markup() {
  static constexpr char comment_open[] = "<!--";
  static constexpr char cdata_open[] = "<![CDATA[";
  T head[9];
  T prev1 = 0, prev2 = 0;
  int index = 0;
  bool comment = false;
  for (;;) {
    const T c = at();
    if (c == 0) return 0;
    if (index >= 9 && !comment) return plain_tag_rest();
    take(1);
    if (index < 9) {
      head[index] = c;
      if (index == 3) {
        comment = true;
        for (int k = 0; k < 4; ++k) comment = comment && head[k] == static_cast<T>(comment_open[k]);
      }
      if (index == 8 && !comment) {
        bool cdata = true;
        for (int k = 0; k < 9; ++k) cdata = cdata && head[k] == static_cast<T>(cdata_open[k]);
        if (cdata) return 0;
      }
    }
    if (c == '>' && (!comment || (prev1 == '-' && prev2 == '-'))) return 0;
    prev2 = prev1;
    prev1 = c;
    ++index;
    if (const int r = refill(); r < 0) return r;
  }
}

// The rest of an ordinary tag, taken in runs up to the '>'.
template <typename C, typename T>
int scanner<C, T>::plain_tag_rest() {
  for (;;) {
    const T* p = data + pos;
    while (*p != '>' && *p != 0) ++p;
    const int run = static_cast<int>(p - (data + pos));
    if (*p == '>') {
      take(run + 1);
      return 0;
    }
    take(run);
    if (const int r = refill(); r < 0) return r;
    if (at() == 0) return 0;
  }
}

// Program text: strings and groups, operators, then program words.
template <typename C, typename T>
int scanner<C, T>::program() {
  const T c = at();
  if (option(NW_OPTION_PROGRAM_GROUP)) {
    if (c == '"' || c == '\'') {
      raised |= WP_PROGRAM_STRING;
      code = NW_RESULT_STRING;
      quoted(c, false);
      return 0;
    }
    if (!wide && option(WP_PROGRAM_AUGMENTED_QUOTES) && (c == 'L' || c == 'R') && at(1) == '"') {
      raised |= WP_PROGRAM_STRING;
      code = c == 'L' ? NW_RESULT_STRING_L : NW_RESULT_STRING_R;
      take(1);
      quoted('"', c == 'R');
      return 0;
    }
    if (c == '(') {
      raised |= WP_PROGRAM_PARAMETER;
      return group('(', ')');
    }
    if (c == '[') {
      raised |= WP_PROGRAM_ARRAY;
      return group('[', ']');
    }
    if (c == ')' || c == ']') {
      raised |= WP_PROGRAM_SYNTAX_ERROR;
      take(1);
      return 0;
    }
  }
  if (class_of(c) & EXPRESSION) {
    operator_token();
  } else {
    program_word();
  }
  return 0;
}

// Quoted segment: to the next copy of the quote that no backslash escapes;
// escapes stay as written. A raw segment knows no escapes. No refill.
template <typename C, typename T>
void scanner<C, T>::quoted(T quote, bool raw) {
  take(1);
  for (;;) {
    const T* p = data + pos;
    while (*p != quote && *p != '\\' && *p != 0) ++p;
    take(static_cast<int>(p - (data + pos)));
    const T c = at();
    if (c == 0) {
      raised |= WP_PROGRAM_FAIL_CLOSE;
      return;
    }
    if (c == '\\') {
      take(!raw && (at(1) == '\\' || at(1) == quote) ? 2 : 1);
      continue;
    }
    take(1);
    return;
  }
}

// Group: to the closer that balances the opener; strings inside are taken
// whole, and only the opener's own kind nests.
template <typename C, typename T>
int scanner<C, T>::group(T opener, T closer) {
  take(1);
  if (const int r = refill(); r < 0) return r;
  int depth = 1;
  for (;;) {
    const T c = at();
    if (c == 0) {
      raised |= WP_PROGRAM_FAIL_CLOSE;
      return 0;
    }
    if (c == '"' || c == '\'') {
      quoted(c, false);
    } else {
      take(1);
      if (c == opener) {
        ++depth;
      } else if (c == closer && --depth == 0) {
        return 0;
      }
    }
    if (const int r = refill(); r < 0) return r;
  }
}

// Operator: the longest operator text that starts here; else one character,
// or a backslash with the character it escapes, with code 0.
template <typename C, typename T>
void scanner<C, T>::operator_token() {
  char text[4] = {0, 0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    const unsigned c = code_of(at(k));
    if (c == 0) break;
    text[k] = static_cast<char>(c < 0x80 ? c : 0x7F);  // no operator holds 0x7F
  }
  int n = 3;
  int op = is_program_operator_3(text);
  if (op == 0) {
    n = 2;
    op = is_program_operator_2(text);
  }
  if (op == 0) {
    n = 1;
    op = is_program_operator_1(text);
  }
  if (op == 0 && text[0] == '\\') {
    const char next = text[1];
    if (next == '\\' || next == '"' || next == '\'' || next == 't' || next == 'r' || next == 'n') n = 2;
  }
  raised |= WP_PROGRAM_BREAK_SET;
  code = static_cast<uint32_t>(op);
  take(n);
}

// Program word: ends at white space or before a break character; numbers
// take a point and an exponent sign, names may take dashes.
template <typename C, typename T>
void scanner<C, T>::program_word() {
  const int start = pos;
  const bool number = is_digit(at());
  const bool dashes = option(WP_PROGRAM_DASHES_IN_NAMES);
  bool point = false, exponent = false;
  unsigned taken = code_of(at());
  ++pos;
  for (;;) {
    const T c = at();
    const uint8_t k = class_of(c);
    if (k & WORD_END) {
      raised |= WP_PROGRAM_SPACE;
      break;
    }
    if (c == '.' && number) {
      point = true;
    } else if (point && (taken == 'E' || taken == 'e')) {
      exponent = true;
    } else if (exponent && (taken == '+' || taken == '-')) {
      // the exponent's digits follow its sign
    } else if (c == '-' && !number && dashes) {
      // a dash inside a name
    } else if (k & EXPRESSION) {
      raised |= WP_PROGRAM_BREAK;
      break;
    }
    taken = code_of(c);
    ++pos;
  }
  out.put_run(data + start, pos - start);
}

// Object notation: a punctuation character alone, or a word up to white
// space or punctuation.
template <typename C, typename T>
void scanner<C, T>::notation() {
  const T c = at();
  if (class_of(c) & NOTATION) {
    raised |= WP_PROGRAM_BREAK_SET;
    switch (c) {
      case ',': code = NW_RESULT_NEXT; break;
      case ';': code = NW_RESULT_END; break;
      case ':': code = NW_RESULT_LABEL; break;
      case '=': code = NW_RESULT_MATH_ASSIGN; break;
      case '%': code = NW_RESULT_MATH_MODULUS; break;
      default: code = 0; break;
    }
    take(1);
    return;
  }
  const int start = pos;
  ++pos;
  for (;;) {
    const uint8_t k = class_of(at());
    if (k & WORD_END) {
      raised |= WP_PROGRAM_SPACE;
      break;
    }
    if (k & NOTATION) {
      raised |= WP_PROGRAM_BREAK;
      break;
    }
    ++pos;
  }
  out.put_run(data + start, pos - start);
}

// General word: to white space; in markup mode also before '<', '&' and
// "]]>"; otherwise also before a leader.
template <typename C, typename T>
void scanner<C, T>::general_word() {
  const int start = pos;
  const bool sgml = option(NW_OPTION_SGML);
  if (sgml && at() == ']' && at(1) == ']' && at(2) == '>') {
    raised |= WP_TAG_BREAK;
    take(3);
    return;
  }
  const uint8_t stop = WORD_END | (sgml ? SGML_STOP : LEADER_STOP);
  ++pos;
  for (;;) {
    while (!(class_of(at()) & stop)) ++pos;
    const T c = at();
    if (class_of(c) & WORD_END) break;
    if (sgml) {
      if (c == '<' || c == '&' || (c == ']' && at(1) == ']' && at(2) == '>')) {
        raised |= WP_TAG_BREAK;
        break;
      }
    } else if (code_of(c) == 0x85 || (c == '.' && at(1) == '.' && data[start] != '.')) {
      raised |= WP_LEADER_BREAK;
      break;
    }
    ++pos;
  }
  out.put_run(data + start, pos - start);
}

template <typename C>
int next_word_checked(C* cursor, int peek) {
  if (cursor == nullptr || cursor->data == nullptr || cursor->word == nullptr || cursor->word_size < 0 ||
      cursor->position < 0 || cursor->space_carry < 0) {
    return ERROR_PARAMETER;
  }
  using T = std::remove_pointer_t<decltype(cursor->data)>;
  return scanner<C, T>(cursor).run(peek);
}

}  // namespace

int next_word(next_word_s* cursor, int peek) { return next_word_checked(cursor, peek); }

const char* next_plain_word(const char* text, size_t* length) {
  const char* p = text;
  while (class_of(*p) & SKIP_SPACE) ++p;
  if (*p == 0) return nullptr;
  const char* start = p;
  const unsigned char first = static_cast<unsigned char>(*p);
  ++p;
  if ((first == '.' || first == 0x85 || first == 0x0C) && is_leader_fill(start) != 0) {
    // Dots, ellipses and single spaces that lead to another dot.
    for (;;) {
      const unsigned char c = static_cast<unsigned char>(*p);
      const unsigned char next = c != 0 ? static_cast<unsigned char>(p[1]) : 0;
      if (c == '.' || c == 0x85 || (c == ' ' && (next == '.' || next == 0x85))) {
        ++p;
        continue;
      }
      break;
    }
  } else {
    // To white space, or before an ellipsis or a second dot.
    for (;;) {
      while (!(class_of(*p) & (WORD_END | LEADER_STOP))) ++p;
      const unsigned char c = static_cast<unsigned char>(*p);
      if (class_of(*p) & WORD_END) break;
      if (c == 0x85 || (c == '.' && p[1] == '.' && *start != '.')) break;
      ++p;
    }
  }
  if (length) *length = static_cast<size_t>(p - start);
  return start;
}
int next_word(next_word_w* cursor, int peek) { return next_word_checked(cursor, peek); }

}  // namespace xString
