// Literal translation: numeric words into integers and reals, string, wide,
// raw and character literals into their values. The script members at the
// end hand translated texts to the atom table, keyed by statement and column.
#include "FrameWork/Support/script/script_literals.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace script_literal {

namespace {

bool is_hex(char c) { return xString::hex_char_to_nybble(c) >= 0; }

void describe(char* detail, const char* format, const char* part) {
  if (detail) std::snprintf(detail, DETAIL_SIZE, format, part);
}

// ---- Numbers ----

int translate_real(const char* word, size_t length, double* real) {
  if (!xString::is_digit(word[0])) return number_error(MESSAGE_NUMBER_SYNTAX);
  double value = 0;
  auto [end, error] = std::from_chars(word, word + length, value, std::chars_format::general);
  // Trailing characters ("1.2.3", "1.5e") make the word malformed, as does a
  // value no double can hold.
  if (error != std::errc() || end != word + length) return number_error(MESSAGE_NUMBER_SYNTAX);
  if (real) *real = value;
  return SL_LITERAL_REAL;
}

int translate_integer(const char* word, uint64_t* integer) {
  if (!xString::is_digit(word[0])) return number_error(MESSAGE_NUMBER_SYNTAX);
  unsigned long long value = 0;
  int result;
  if (word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    // The hexadecimal reader takes a bare "0x" as zero; as a literal it says nothing.
    if (word[2] == 0) return number_error(MESSAGE_NUMBER_SYNTAX);
    result = xString::hex_to_int(word, &value);
  } else if (word[0] == '0') {
    result = xString::octal_to_int(word, &value);
  } else {
    result = xString::decimal_to_int(word, &value);
  }
  if (result == ERROR_OVERFLOW) return number_error(MESSAGE_INTEGER_OVERFLOW);
  if (result < 0) return number_error(MESSAGE_NUMBER_SYNTAX);
  if (integer) *integer = value;
  return SL_LITERAL_INTEGER;
}

// ---- Escapes ----

// The escape whose letter is at text[0] (the backslash already passed), with
// `length` characters left in the literal. Sets the value and the characters
// used (the letter included); 0 or a text error with the detail.
struct escape_reader {
  const char* text;
  int length;
  bool wide;
  char* detail;
  uint32_t value = 0;
  int used = 0;

  int read() {
    if (length <= 0) return bad('\\');
    char letter = text[0];
    used = 1;
    switch (letter) {
      case '"': case '\'': case '?': case '\\': value = static_cast<unsigned char>(letter); return 0;
      case 'a': value = 7; return 0;
      case 'b': value = 8; return 0;
      case 'f': value = 12; return 0;
      case 'n': value = 10; return 0;
      case 'r': value = 13; return 0;
      case 't': value = 9; return 0;
      case 'v': value = 11; return 0;
      case 'x': return wide ? wide_hex() : narrow_hex();
      case 'u': if (wide) return unicode(); break;
      default: if (xString::is_digit(letter)) return octal(); break;
    }
    return bad(letter);
  }

  int bad(char letter) {
    if (detail) std::snprintf(detail, DETAIL_SIZE, "Bad Code '%c'", letter);
    return text_error(MESSAGE_BAD_ESCAPE);
  }

  // Up to three digits, all of them octal.
  int octal() {
    char digits[4] = {};
    int count = 0;
    while (count < 3 && count < length && xString::is_digit(text[count])) digits[count] = text[count], ++count;
    used = count;
    value = 0;
    for (int i = 0; i < count; ++i) {
      if (digits[i] > '7') {
        describe(detail, "Octal Code '%s'", digits);
        return text_error(MESSAGE_OCTAL_ESCAPE);
      }
      value = value * 8 + static_cast<uint32_t>(digits[i] - '0');
    }
    uint32_t limit = wide ? 65535 : 255;
    if (value > limit) {
      describe(detail, wide ? "Octal Code '%s' > 65535" : "Octal Code '%s' > 255", digits);
      return text_error(MESSAGE_OCTAL_ESCAPE);
    }
    return 0;
  }

  // Exactly the next two characters.
  int narrow_hex() {
    char digits[3] = {};
    int count = length - 1 < 2 ? length - 1 : 2;
    std::memcpy(digits, text + 1, static_cast<size_t>(count));
    if (count < 2 || !is_hex(digits[0]) || !is_hex(digits[1])) {
      describe(detail, "Hex Code '%s'", digits);
      return text_error(MESSAGE_HEX_ESCAPE);
    }
    value = static_cast<uint32_t>(xString::hex_char_to_nybble(digits[0]) * 16 + xString::hex_char_to_nybble(digits[1]));
    used = 3;
    return 0;
  }

  // Up to four digits; at least one is needed.
  int wide_hex() {
    int count = 0;
    value = 0;
    while (count < 4 && 1 + count < length && is_hex(text[1 + count])) {
      value = value * 16 + static_cast<uint32_t>(xString::hex_char_to_nybble(text[1 + count]));
      ++count;
    }
    if (count == 0) {
      char next[2] = {length > 1 ? text[1] : '\0', '\0'};
      describe(detail, "Hex Code '%s'", next);
      return text_error(MESSAGE_HEX_ESCAPE);
    }
    used = 1 + count;
    return 0;
  }

  // Exactly four digits.
  int unicode() {
    char digits[5] = {};
    int count = length - 1 < 4 ? length - 1 : 4;
    std::memcpy(digits, text + 1, static_cast<size_t>(count));
    if (count < 4) {
      describe(detail, "Unicode Must be \\uXXXX '%s'", digits);
      return text_error(MESSAGE_HEX_ESCAPE);
    }
    value = 0;
    for (char digit : std::string(digits)) {
      if (!is_hex(digit)) {
        describe(detail, "Unicode Code '%s'", digits);
        return text_error(MESSAGE_HEX_ESCAPE);
      }
      value = value * 16 + static_cast<uint32_t>(xString::hex_char_to_nybble(digit));
    }
    used = 5;
    return 0;
  }
};

// Walks a literal's characters, resolving escapes, and hands each resulting
// value to `put` (escape values flagged as such).
template <typename Put>
int walk_text(const char* inside, int length, bool wide, char* detail, Put put) {
  if (detail) detail[0] = 0;
  if (!inside && length > 0) return text_error(MESSAGE_UNCLOSED_STRING);
  for (int at = 0; at < length;) {
    if (inside[at] != '\\') {
      put(static_cast<unsigned char>(inside[at]), false);
      ++at;
      continue;
    }
    escape_reader escape{inside + at + 1, length - at - 1, wide, detail};
    int result = escape.read();
    if (result < 0) return result;
    put(escape.value, true);
    at += 1 + escape.used;
  }
  return 0;
}

}  // namespace

int translate_number(const char* word, uint64_t* integer, double* real) {
  if (!word || word[0] == 0 || word[0] == '.') return number_error(MESSAGE_EXPECTED_LITERAL);
  size_t length = std::strlen(word);
  if (std::memchr(word, '.', length)) return translate_real(word, length, real);
  return translate_integer(word, integer);
}

int translate_text(const char* inside, int length, std::string* text, char* detail) {
  if (text) text->clear();
  return walk_text(inside, length, false, detail, [&](uint32_t value, bool) {
    if (text) text->push_back(static_cast<char>(value));
  });
}

int translate_wide_text(const char* inside, int length, std::u16string* text, char* detail) {
  if (text) text->clear();
  return walk_text(inside, length, true, detail, [&](uint32_t value, bool escaped) {
    char16_t unit = static_cast<char16_t>(value);
    // Source bytes are Windows-1252; an escape names its character directly.
    if (!escaped && value >= 0x80) unicode::ansi_char_to_unicode(static_cast<char>(value), &unit);
    if (text) text->push_back(unit);
  });
}

int translate_character(const char* word, int length, char* detail) {
  if (detail) detail[0] = 0;
  if (!word || length <= 0) return text_error(MESSAGE_CHARACTER_COUNT);
  int count = 0;
  uint32_t code = 0;
  for (int at = 0; at < length;) {
    if (word[at] == '\'') {
      ++at;
      continue;
    }
    if (word[at] == '\\') {
      escape_reader escape{word + at + 1, length - at - 1, false, detail};
      int result = escape.read();
      if (result < 0) return result;
      code = escape.value;
      at += 1 + escape.used;
    } else {
      code = static_cast<unsigned char>(word[at]);
      ++at;
    }
    ++count;
  }
  if (count != 1) return text_error(MESSAGE_CHARACTER_COUNT);
  return static_cast<int>(code);
}

}  // namespace script_literal

// ---- The loader's literal translators ----

namespace {

// The quoted part of a literal word: it must open and close with a double
// quote within its length and hold no NUL there.
bool is_quoted(const char* word, int length) {
  if (!word || length < 2) return false;
  if (std::memchr(word, 0, static_cast<size_t>(length))) return false;
  return word[0] == '"' && word[length - 1] == '"';
}

}  // namespace

int script::parse_translate_literal(const char* word, uint64_t* integer, double* real) {
  return script_literal::translate_number(word, integer, real);
}

int script::parse_translate_literal(const char* word, int length, int statement, int column) {
  using namespace script_literal;
  if (!is_quoted(word, length)) return text_error(MESSAGE_UNCLOSED_STRING);
  std::string text;
  char detail[DETAIL_SIZE];
  int result = translate_text(word + 1, length - 2, &text, detail);
  if (result < 0) {
    set_extended_error_data("%s", detail);
    return result;
  }
  // The atom table drops the surrounding quotes again.
  text.insert(text.begin(), '"');
  text.push_back('"');
  return literal_atom_add(text.data(), static_cast<int>(text.size()), statement, column);
}

int script::parse_translate_literal_w(const char* word, int length, int statement, int column) {
  using namespace script_literal;
  if (!word || length < 1 || word[0] != 'L' || !is_quoted(word + 1, length - 1))
    return text_error(MESSAGE_UNCLOSED_STRING);
  std::u16string text;
  char detail[DETAIL_SIZE];
  int result = translate_wide_text(word + 2, length - 3, &text, detail);
  if (result < 0) {
    set_extended_error_data("%s", detail);
    return result;
  }
  text.insert(text.begin(), u'"');
  text.push_back(u'"');
  return literal_atom_add(text.data(), static_cast<int>(text.size()), statement, column);
}

int script::parse_translate_literal_r(const char* word, int length, int statement, int column) {
  using namespace script_literal;
  if (!word || length < 1 || word[0] != 'R' || !is_quoted(word + 1, length - 1))
    return text_error(MESSAGE_UNCLOSED_STRING);
  return literal_atom_add(word + 1, length - 1, statement, column);
}

int script::parse_translate_literal(const char* word) {
  using namespace script_literal;
  char detail[DETAIL_SIZE];
  int length = word ? static_cast<int>(std::strlen(word)) : 0;
  int result = translate_character(word, length, detail);
  if (result < 0 && detail[0]) set_extended_error_data("%s", detail);
  return result;
}

// ---- The literal pool, reached through the atom table ----

int script::literal_atom_add(const char* text, int length, int statement, int column) {
  return atom_add(text, length, statement, column);
}

int script::literal_atom_add(const char16_t* text, int length, int statement, int column) {
  return atom_add(text, length, statement, column);
}
