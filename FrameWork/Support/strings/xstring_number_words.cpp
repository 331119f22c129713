// English number words both ways. The reader splits run-together words
// ("twothousandfive") before reading them one by one; the writers build
// their text group by group.
#include "FrameWork/Support/strings/xstring_number_words.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Support/strings/xstring_number_text.h"
#include "FrameWork/Support/strings/xstring_number_words_data.h"
#include "FrameWork/Support/strings/xstring_replace.h"

namespace xString {

namespace {

using namespace number_words;

constexpr int PARSE_LIMIT = 1023;
constexpr int SPLIT_SIZE = 8192;  // room for a blank after every word of a 1022-character text
constexpr unsigned long long CARDINAL_MAX = 999999999999999ull;

bool is_lead_space(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }
bool is_trail_space(char c) { return c == 8 || c == 9 || c == 10 || c == 13 || c == ' '; }

bool equals_ascii_nc(const char* a, const char* b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  return *a == *b;
}

// Step 1: lower-cased, trimmed, hyphens as blanks, written into `out`
// (room for the text); its length.
size_t normalise(const char* text, size_t length, char* out) {
  // ASCII letters only: every word the reader knows is ASCII, so a letter
  // past it fails the same, lowered or not.
  size_t start = 0;
  while (start < length && is_lead_space(text[start])) ++start;
  size_t end = length;
  while (end > start && is_trail_space(text[end - 1])) --end;
  size_t n = 0;
  for (size_t i = start; i < end; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out[n++] = c == '-' ? ' ' : c;
  }
  out[n] = 0;
  return n;
}

// The plural steps ("thousands" to "thousand ") come first.
bool is_plural_step(const split_step& step) {
  const size_t length = std::strlen(step.search);
  return step.search[length - 1] == 's' && std::strncmp(step.search, step.replacement, length - 1) == 0 &&
         step.replacement[length - 1] == ' ';
}

// A plural step, except where its "s" begins "six" or "seven": in
// "twothousandsix" the word is "thousand" and the "s" belongs to "six".
void split_plural(char* text, const split_step& step) {
  const size_t length = std::strlen(step.search);
  for (char* found = std::strstr(text, step.search); found; found = std::strstr(found + length, step.search)) {
    const char* after = found + length;
    if (std::strncmp(after, "ix", 2) == 0 || std::strncmp(after, "even", 4) == 0) continue;
    found[length - 1] = ' ';
  }
}

// Step 2: blanks between run-together words, in place in `text` (room for
// SPLIT_SIZE bytes). False when the text outgrows the work buffers.
bool split_run_together(char* text, size_t length) {
  if (length <= 9 || std::memchr(text, ' ', length) != nullptr) return true;
  char* source = text;
  char output[SPLIT_SIZE];
  for (const split_step* s = splits; s->search; ++s) {
    if (is_plural_step(*s)) {
      split_plural(source, *s);
      continue;
    }
    int result = replace_in_string(source, s->search, s->replacement, REPLACE_WITH_CASE, output, SPLIT_SIZE);
    if (result == ERROR_OVERFLOW) return false;
    if (result > 0) std::memcpy(source, output, std::strlen(output) + 1);
  }
  return true;
}

struct cardinal_reader {
  unsigned long long total = 0;
  unsigned long long group = 0;
  bool thousandths = false;  // a numeral such as 2.5 is held times 1000

  int take(const char* word, size_t length);
  unsigned long long value() const { return total + (thousandths ? group / 1000 : group); }
};

bool is_numeral(const char* word) {
  for (const char* p = word; *p; ++p)
    if (!((*p >= '0' && *p <= '9') || *p == '.')) return false;
  return *word != 0;
}

// What a word of the number is, with its place in its table.
struct word_meaning {
  enum kind_e { SCALE, HUNDRED, TENS, UNITS } kind;
  int index;
};

// An open-addressed table of the words, made once: a word is found by its
// length and three of its letters and one comparison.
class meaning_table {
 public:
  meaning_table() {
    for (int i = 0; i < static_cast<int>(sizeof scales / sizeof *scales); ++i)
      add(scales[i].word, word_meaning{word_meaning::SCALE, i});
    add("hundred", word_meaning{word_meaning::HUNDRED, 0});
    add("hundreds", word_meaning{word_meaning::HUNDRED, 0});
    for (int i = 0; i < 8; ++i) add(tens[i], word_meaning{word_meaning::TENS, i});
    for (int i = 0; i < 20; ++i) add(units[i], word_meaning{word_meaning::UNITS, i});
  }

  const word_meaning* find(std::string_view word) const {
    if (word.empty()) return nullptr;
    for (size_t slot = hash(word);; slot = (slot + 1) & (SLOTS - 1)) {
      if (slots_[slot].word.empty()) return nullptr;
      if (slots_[slot].word == word) return &slots_[slot].meaning;
    }
  }

 private:
  static constexpr size_t SLOTS = 256;  // a power of two, well above the words
  struct entry {
    std::string_view word;
    word_meaning meaning;
  };
  entry slots_[SLOTS] = {};

  static size_t hash(std::string_view w) {
    const auto c = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(w[i])); };
    return (w.size() * 131 + c(0) * 31 + c(w.size() / 2) * 7 + c(w.size() - 1)) & (SLOTS - 1);
  }
  // The first of equal words stays.
  void add(std::string_view word, word_meaning meaning) {
    size_t slot = hash(word);
    for (; !slots_[slot].word.empty(); slot = (slot + 1) & (SLOTS - 1))
      if (slots_[slot].word == word) return;
    slots_[slot] = entry{word, meaning};
  }
};

// The words of the tables by their text, read in the order the reader
// tries them (a word in two tables keeps the first).
const meaning_table& meanings() {
  static const meaning_table table;
  return table;
}

// Step 3: one word of the number.
int cardinal_reader::take(const char* word, size_t length) {
  const word_meaning* found = meanings().find(std::string_view(word, length));
  if (found == nullptr) {
    if (!is_numeral(word)) return ERROR_SYNTAX;
    double number = 0;
    if (decimal_to_float(word, &number, 0) < 0 || number * 1000.0 >= 1.8e19) return ERROR_SYNTAX;
    group = static_cast<unsigned long long>(number * 1000.0);
    thousandths = true;
    return 0;
  }
  const int i = found->index;
  switch (found->kind) {
    case word_meaning::SCALE: {
      const scale_word& s = scales[i];
      if (group == 0) return ERROR_SYNTAX;
      group *= s.scale;
      if (thousandths) group /= 1000;
      total += group;
      group = 0;
      thousandths = false;
      return 0;
    }
    case word_meaning::HUNDRED:
      group *= 100;
      if (thousandths) group /= 1000;
      thousandths = false;
      return 0;
    case word_meaning::TENS:
      if (group % 100 != 0) return ERROR_SYNTAX;
      group += 20 + 10 * static_cast<unsigned long long>(i);
      return 0;
    case word_meaning::UNITS:
      group += static_cast<unsigned long long>(i);
      return 0;
  }
  return ERROR_SYNTAX;
}

// Step 2 of the writer: a group below 1000 (not 0) appended to out.
void append_group(unsigned long long n, std::string& out) {
  if (n >= 100) {
    out += units[n / 100];
    out += " hundred";
  }
  unsigned long long r = n % 100;
  if (r >= 20) {
    if (!out.empty()) out += ' ';
    out += tens[r / 10 - 2];
    r %= 10;
    if (r) {
      out += '-';
      out += units[r];
    }
  } else if (r > 0) {
    if (!out.empty()) out += ' ';
    out += units[r];
  }
}

void copy_out(const std::string& text, char* out) { std::memcpy(out, text.c_str(), text.size() + 1); }

}  // namespace

int cardinal_to_int(const char* word, int* value) {
  if (!word) return ERROR_SYNTAX;
  for (int i = 0; i < 20; ++i) {
    if (equals_ascii_nc(word, units[i])) {
      if (value) *value = i;
      return 0;
    }
  }
  return ERROR_SYNTAX;
}

int cardinal_string_to_int(const char* text, unsigned long long* value) {
  if (!text) return ERROR_SYNTAX;
  const size_t length = strnlen(text, PARSE_LIMIT);
  if (length >= PARSE_LIMIT) return ERROR_SYNTAX;
  char words[SPLIT_SIZE];
  if (!split_run_together(words, normalise(text, length, words))) return ERROR_SYNTAX;
  // Each word is read where it stands, ended for the moment by a NUL.
  cardinal_reader reader;
  size_t word_length = 0;
  for (char* p = words; (p = const_cast<char*>(next_plain_word(p, &word_length))) != nullptr; p += word_length) {
    const size_t kept = std::min<size_t>(word_length, PARSE_LIMIT);
    const char after = p[kept];
    p[kept] = 0;
    const int result = reader.take(p, kept);
    p[kept] = after;
    if (result < 0) return result;
  }
  if (value) *value = reader.value();
  return 0;
}

int cardinal_string_to_int(const char* text, int* value) {
  unsigned long long wide = 0;
  int result = cardinal_string_to_int(text, &wide);
  if (result < 0) return result;
  if (wide > 0xFFFFFFFFull) return ERROR_OVERFLOW;
  if (value) *value = static_cast<int>(static_cast<uint32_t>(wide));
  return 0;
}

int int_to_cardinal_string(unsigned long long value, char* out) {
  if (value > CARDINAL_MAX) return ERROR_OVERFLOW;
  if (!out) return ERROR_PARAMETER;
  if (value == 0) {
    copy_out("zero", out);
    return 0;
  }
  static const unsigned long long group_scales[] = {1000000000000ull, 1000000000ull, 1000000ull, 1000ull};
  static const char* const group_words[] = {"trillion", "billion", "million", "thousand"};
  std::string text;
  for (int i = 0; i < 4; ++i) {
    unsigned long long group = value / group_scales[i] % 1000;
    if (!group) continue;
    if (!text.empty()) text += ' ';
    std::string words;
    append_group(group, words);
    text += words + ' ' + group_words[i];
  }
  if (value % 1000) {
    if (!text.empty()) text += ' ';
    std::string words;
    append_group(value % 1000, words);
    text += words;
  }
  copy_out(text, out);
  return 0;
}

int int_to_cardinal_string(int value, char* out) {
  return int_to_cardinal_string(static_cast<unsigned long long>(static_cast<long long>(value)), out);
}

int int_to_ordinal_string(unsigned long long value, char* out) {
  if (value > 999) return ERROR_OVERFLOW;
  if (!out) return ERROR_PARAMETER;
  std::string text;
  unsigned long long r = value % 100;
  if (value >= 100) {
    text = std::string(units[value / 100]) + " hundred";
    if (r == 0) {
      copy_out(text + "th", out);
      return 0;
    }
  }
  if (r >= 20) {
    if (!text.empty()) text += ' ';
    if (r % 10 == 0) {
      copy_out(text + ordinal_tens[r / 10 - 2], out);
      return 0;
    }
    text += std::string(tens[r / 10 - 2]) + '-';
    r %= 10;
  } else if (!text.empty()) {
    text += ' ';
  }
  copy_out(text + ordinal_units[r], out);
  return 0;
}

int int_to_ordinal_string(int value, char* out) {
  return int_to_ordinal_string(static_cast<unsigned long long>(static_cast<long long>(value)), out);
}

const char* ordinal_suffix(unsigned long long magnitude) {
  unsigned long long last_two = magnitude % 100;
  if (last_two >= 11 && last_two <= 13) return "th";
  switch (last_two % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

int int_to_ordinal_number(unsigned long long value, char* out) {
  if (!out) return ERROR_PARAMETER;
  long long number = static_cast<long long>(value);
  std::snprintf(out, 24, "%" PRId64 "%s", static_cast<int64_t>(number), ordinal_suffix(number < 0 ? 0 - value : value));
  return 0;
}

int int_to_ordinal_number(int value, char* out) {
  return int_to_ordinal_number(static_cast<unsigned long long>(static_cast<long long>(value)), out);
}

namespace {

// The length of a text whose last two characters are an ordinal suffix
// after a digit, or -1.
int ordinal_suffix_length(const char* text) {
  if (!text) return -1;
  size_t length = strnlen(text, 26);
  if (length < 3 || length > 25) return -1;
  if (!is_numeric_suffix(text + length - 2, nullptr)) return -1;
  char before = text[length - 3];
  return before >= '0' && before <= '9' ? static_cast<int>(length) : -1;
}

}  // namespace

int has_ordinal_suffix(const char* text, char* suffix) {
  if (suffix) *suffix = 0;
  int length = ordinal_suffix_length(text);
  if (length < 0) return 0;
  if (suffix) {
    suffix[0] = text[length - 2];
    suffix[1] = text[length - 1];
    suffix[2] = 0;
  }
  return 1;
}

int remove_ordinal_suffix(char* text, char* out) {
  if (out) *out = 0;
  int length = ordinal_suffix_length(text);
  if (length < 0) return ERROR_EOD;
  char* target = out ? out : text;
  if (out) std::memcpy(out, text, static_cast<size_t>(length - 2));
  target[length - 2] = 0;
  return length - 2;
}

}  // namespace xString
