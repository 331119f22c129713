// Currency amounts in text: the character-set tests, currency leaders such
// as 'US$', currency entities, and is_financial, which normalises an amount
// from a financial table cell into an is_financial_s record.
#include <cstring>
#include <type_traits>

#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Support/strings/xstring_number_data.h"
#include "FrameWork/Support/strings/xstring_syntax.h"

namespace xString {

namespace {

template <typename C>
bool digit(C c) {
  return c >= '0' && c <= '9';
}

// White space of the formatted test: BS, TAB, LF, FF, CR, space.
template <typename C>
bool white(C c) {
  return c == 0x08 || c == '\t' || c == '\n' || c == 0x0C || c == '\r' || c == ' ';
}

// The currency signs of the character-set test: the 8-bit ones in both
// forms, without the UTF-16 currency block.
template <typename C>
bool plain_currency_sign(C c) {
  return is_currency(static_cast<char>(c)) && static_cast<uint32_t>(static_cast<std::make_unsigned_t<C>>(c)) < 256;
}

template <typename C>
int currency_chars_test(const C* text) {
  if (!text || !*text) return 0;
  for (; *text; ++text) {
    C c = *text;
    if (!(digit(c) || c == '(' || c == ')' || c == ',' || c == '-' || c == '.' || plain_currency_sign(c))) return 0;
  }
  return 1;
}

template <typename C>
int currency_proper_test(const C* text) {
  if (!text) return 0;
  bool digits = false;
  bool closed = false;
  for (; *text; ++text) {
    C c = *text;
    if (closed) return 0;  // nothing may follow the ')'
    if (digit(c)) {
      digits = true;
    } else if (c == '.') {
    } else if (c == ',') {
      if (!digits) return 0;
    } else if (c == '$' || c == '(' || c == '-' || is_currency(c)) {
      if (digits) return 0;
    } else if (c == ')') {
      if (!digits) return 0;
      closed = true;
    } else {
      return 0;
    }
  }
  return digits ? 1 : 0;
}

template <typename C>
int currency_formatted_test(const C* text) {
  if (!text) return 0;
  while (white(*text)) ++text;
  if (is_currency(*text)) ++text;
  while (white(*text)) ++text;
  if (!*text) return 0;
  for (; *text; ++text) {
    C c = *text;
    if (!(digit(c) || c == '(' || c == ')' || c == ',' || c == '-' || c == '.')) return 0;
  }
  return 1;
}

template <typename C>
int currency_leader_test(const C* text, int* length, int longest_run) {
  if (!text) return 0;
  if (is_currency(*text)) {
    if (length) *length = 1;
    return 1;
  }
  if (!is_alpha(*text)) return 0;
  char run[8];
  int n = 0;
  for (; is_alpha(text[n]) && (longest_run == 0 || n < longest_run); ++n)
    if (n < 7) run[n] = static_cast<char>(text[n] >= 'a' && text[n] <= 'z' ? text[n] - 32 : text[n]);
  if (n > 7 || !is_currency(text[n])) return 0;
  run[n] = 0;
  for (int i = 0; i < number_data::currency_code_count; ++i) {
    if (std::strcmp(run, number_data::currency_code(i)) == 0) {
      if (length) *length = n + 1;
      return 1;
    }
  }
  return 0;
}

bool currency_code_point(uint32_t code) {
  return code == '$' || code == 0x80 || code == 0xA2 || code == 0xA3 || code == 0xA5 ||
         (code >= 0x20A0 && code <= 0x20CF);
}

}  // namespace

int is_currency(const char* text) { return currency_chars_test(text); }
int is_currency(const char16_t* text) { return currency_chars_test(text); }
int is_currency_proper(const char* text) { return currency_proper_test(text); }
int is_currency_proper(const char16_t* text) { return currency_proper_test(text); }
int is_currency_formatted(const char* text) { return currency_formatted_test(text); }
int is_currency_formatted(const char16_t* text) { return currency_formatted_test(text); }
int is_currency_leader(const char* text, int* length) { return currency_leader_test(text, length, 4); }
int is_currency_leader(const char16_t* text, int* length) { return currency_leader_test(text, length, 0); }

int is_currency_entity(const char* text) {
  if (!text || *text != '&') return 0;
  int length = 0;
  int code = character_entities::entity_to_dchar(text, nullptr, 0, &length);
  return code >= 0 && text[length] == 0 && currency_code_point(static_cast<uint32_t>(code)) ? 1 : 0;
}

int is_currency_entity(const char16_t* text) {
  if (!text) return 0;
  char narrow[64];
  int n = 0;
  for (; text[n]; ++n) {
    if (n == 63) return 0;  // entities are short; longer texts are none
    narrow[n] = text[n] > 0xFF ? '?' : static_cast<char>(text[n]);
  }
  narrow[n] = 0;
  return is_currency_entity(narrow);
}

// ---------------------------------------------------------------------------
// is_financial

namespace {

constexpr int financial_units = 64;  // at most 63 characters and the zero

bool financial_space(char16_t c) {
  return c == 0x08 || c == '\t' || c == '\n' || c == 0x0C || c == '\r' || is_unicode_space(c);
}

// Step 2: the text's encoding when the caller leaves it to be detected.
uint32_t detect_encoding(const char* text) {
  if (has_sgml_entities(text)) return FINANCIAL_ANSI_ENTITIES;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p < 0x20 || *p > 0x7F) return unicode::check_as_utf_8_compliant(text) >= 0 ? FINANCIAL_UTF_8 : FINANCIAL_ANSI;
  return FINANCIAL_ANSI;
}

// Step 3: the text as at most 63 UTF-16 characters; longer texts are cut.
void widen(const char* text, uint32_t encoding, char16_t* wide) {
  if (encoding == FINANCIAL_ANSI_ENTITIES) {
    char utf8[128];
    unicode::entities_to_utf_8(text, utf8, sizeof utf8, nullptr);
    unicode::utf_8_to_unicode(utf8, wide, financial_units);
  } else if (encoding == FINANCIAL_UTF_8) {
    unicode::utf_8_to_unicode(text, wide, financial_units);
  } else {
    unicode::map_ansi_to_unicode(text, wide, financial_units);
  }
}

// Walks the widened amount and fills the record (steps 4 to 14).
class amount_reader {
 public:
  amount_reader(char16_t* text, is_financial_s& record, uint32_t options)
      : p(text), r(record), options(options) {}

  int read() {
    if (!open_sign()) return 0;  // steps 5 to 7
    if (copy_number()) {         // step 8: the number was too long
      r.flags |= FINANCIAL_TOO_LONG;
      return 1;
    }
    take_percent();  // step 9
    close_sign();    // steps 10 to 12
    if (*p) r.flags |= FINANCIAL_BADLY_FORMED;  // step 13
    bool leading_point = (options & FINANCIAL_LEADING_POINT) && r.number[0] == '.';
    return digit(r.number[0]) || leading_point ? 1 : 0;  // step 14
  }

 private:
  char16_t* p;
  is_financial_s& r;
  uint32_t options;
  bool opened = false;  // an opening parenthesis was seen

  void skip_spaces() {
    while (financial_space(*p)) ++p;
  }
  bool dash(char16_t c) const { return is_negative(c) != 0; }

  // Steps 5 to 7; false when the amount is nil (only a sign).
  bool open_sign() {
    skip_spaces();
    if (*p == '(' || dash(*p)) {
      if (!step_over_opening()) return false;
    }
    skip_spaces();
    if (is_currency(*p)) r.currency = *p++;
    skip_spaces();
    if (*p == '(' || dash(*p)) {  // after a sign, as in '$(1,234)'
      if (r.negative) {
        r.flags |= FINANCIAL_BADLY_FORMED;
        if (*p == '(') opened = true;
        ++p;
        if (dash(*p)) ++p;
      } else if (!step_over_opening()) {
        return false;
      }
    }
    return true;
  }

  // A '(' or a dash and a dash right after it; nothing after is nil.
  bool step_over_opening() {
    if (*p == '(') opened = true;
    ++p;
    if (dash(*p)) ++p;
    const char16_t* rest = p;
    while (financial_space(*rest)) ++rest;
    if (!*rest) {
      r.nil = 1;
      return false;
    }
    r.negative = 1;
    return true;
  }

  // Step 8; true when a 32nd character would have been copied.
  bool copy_number() {
    skip_spaces();
    int n = 0;
    for (;; ++p) {
      char c;
      if (digit(*p) || *p == ',' || *p == '.') {
        c = static_cast<char>(*p);
      } else if (is_unicode_space(*p)) {
        c = ' ';
        r.flags |= FINANCIAL_GROUPING_SPACE;
      } else {
        break;
      }
      if (n == 31) {
        r.number[31] = 0;
        return true;
      }
      r.number[n++] = c;
    }
    r.number[n] = 0;
    return false;
  }

  void take_percent() {
    for (char16_t* q = p; *q; ++q) {
      if (*q == '%') {
        for (; *q; ++q) q[0] = q[1];
        r.percent = 1;
        return;
      }
    }
  }

  void close_sign() {
    if (*p == ')' && opened) {  // step 10
      r.negative = 1;
      ++p;
    } else if (*p == ')' || dash(*p)) {
      if (r.negative) r.flags |= FINANCIAL_BADLY_FORMED;
      r.negative = 1;
      ++p;
    }
    if (is_currency(*p)) {  // step 11
      if (r.currency) r.flags |= FINANCIAL_BADLY_FORMED;
      r.currency = *p++;
    }
    if (*p == '(' || dash(*p)) {  // step 12
      if (r.negative) r.flags |= FINANCIAL_BADLY_FORMED;
      r.negative = 1;
      ++p;
    }
  }
};

}  // namespace

int is_financial(const char* text, is_financial_s* record) {
  is_financial_s local{};
  is_financial_s& r = record ? *record : local;
  uint32_t options = r.flags;  // step 1
  r = is_financial_s{};
  if (!text) return 0;
  uint32_t encoding = options & FINANCIAL_ENCODING_MASK;
  if (encoding == FINANCIAL_DETECT) encoding = detect_encoding(text);
  char16_t wide[financial_units];
  widen(text, encoding, wide);
  return amount_reader(wide, r, options).read();
}

}  // namespace xString
