// Address lines, mailing addresses, state/postal pairs, serial names and
// person names.
#include "FrameWork/Support/strings/xstring_names.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_list.h"
#include "FrameWork/Support/strings/xstring_names_data.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/strings/xstring_number.h"

namespace xString {

namespace {

constexpr int LINE_LIMIT = 255;
constexpr int NAME_LIMIT = 1023;
constexpr int SERIAL_LIMIT = 256;
constexpr int SERIAL_DIGITS = 10;

bool is_word_space(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string lowered(std::string text) {
  for (char& c : text) c = ascii_lower(c);
  return text;
}

bool in_list(const char* const* list, const std::string& word) {
  for (; **list; ++list)
    if (word == *list) return true;
  return false;
}

void capitalise(std::string& word) {
  for (size_t i = 0; i < word.size(); ++i) word[i] = i == 0 ? ascii_upper(word[i]) : ascii_lower(word[i]);
}

// Digits, then an ordinal suffix, with a letter: "2ND", "41st".
bool is_ordinal_token(const std::string& word) {
  size_t i = 0;
  while (i < word.size() && is_digit(word[i])) ++i;
  return i > 0 && i + 2 <= word.size() && is_numeric_suffix(word.substr(i, 2).c_str(), nullptr);
}

bool in_dictionary(int (*look_up)(const char*, char*), const std::string& word) {
  return look_up(word.c_str(), nullptr) > 0;
}

// Step 5: the capitalisation of one token beginning with a letter under
// flag 0.
void conform_word(std::string& word) {
  const std::string lower = lowered(word);
  if (in_list(names_data::capitalised_words, lower)) {
    capitalise(word);
    return;
  }
  if (in_dictionary(dictionary::is_string_in_abbr, word)) return;
  std::string initial = word;
  capitalise(initial);
  if (in_dictionary(dictionary::is_string_in_abbr, initial) || in_dictionary(dictionary::is_string_in_main, lower)) {
    word = initial;
  } else if (in_list(names_data::lower_case_words, lower)) {
    word = lower;
  }
}

// The trailing word spaces of text[0, end) cut; the new end.
size_t trim_end(char* text, size_t end) {
  while (end > 0 && is_word_space(text[end - 1])) text[--end] = 0;
  return end;
}

}  // namespace

int conform_address_string(char* line, int flag) {
  if (!line) return 0;
  const size_t length = strnlen(line, LINE_LIMIT + 1);
  if (length > static_cast<size_t>(LINE_LIMIT)) return 0;
  char token[256];
  next_word_s cursor{};
  cursor.flags = 0x1;
  cursor.data = line;
  cursor.word = token;
  cursor.word_size = sizeof token;
  while (next_word(&cursor, 0) > 0 && *token) {
    std::string word(token);
    const size_t start = static_cast<size_t>(cursor.start_x);
    // Only a token that stands in the line as read is changed there.
    if (start + word.size() > length || std::strncmp(line + start, token, word.size()) != 0) continue;
    if (is_ordinal_token(word)) {
      capitalise(word);
    } else if (!is_ascii_letter(word[0])) {
      continue;
    } else if (flag) {
      capitalise(word);
    } else {
      conform_word(word);
    }
    std::memcpy(line + start, word.data(), word.size());
  }
  // Step 6: a first word such as "c/o".
  size_t first_end = 0;
  while (line[first_end] && !is_word_space(line[first_end])) ++first_end;
  if (in_list(names_data::lower_case_words, lowered(std::string(line, first_end))))
    for (size_t i = 0; i < first_end; ++i) line[i] = ascii_lower(line[i]);
  return 0;
}

namespace {

// Step 2 of the address: the parts, cut in place; their count, or 7 for a
// seventh part (too many).
int split_address_parts(char* buf, char* parts[6]) {
  const char separator = std::strchr(buf, '\r') ? '\r' : ',';
  int count = 0;
  char* p = buf;
  for (;;) {
    if (count == 6) return 7;
    parts[count++] = p;
    char* end = std::strchr(p, separator);
    if (!end) {
      trim_end(p, std::strlen(p));
      return count;
    }
    *end = 0;
    trim_end(p, static_cast<size_t>(end - p));
    p = end + 1;
    while (*p == ' ' || *p == '\t') ++p;
  }
}

// The position of the last word space of text, or -1.
int last_word_space(const char* text) {
  int found = -1;
  for (int i = 0; text[i]; ++i)
    if (is_word_space(text[i])) found = i;
  return found;
}

}  // namespace

int crack_mailing_address(const char* address, mailing_address_s* record) {
  if (!record) return ERROR_PARAMETER;
  std::memset(record->buf, 0, sizeof record->buf);
  char* empty = record->buf + LINE_LIMIT;  // stays 0 whatever the copy holds
  record->line_1 = record->line_2 = record->city = record->state = record->postal = record->country = empty;
  if (!address) return ERROR_PARAMETER;
  size_t kept = 0;
  for (const char* p = address; *p; ++p)
    if (*p != '\n' && ++kept > static_cast<size_t>(LINE_LIMIT)) return ERROR_OVERFLOW;
  size_t n = 0;
  for (const char* p = address; *p; ++p)
    if (*p != '\n') record->buf[n++] = *p;
  trim_end(record->buf, n);
  char* parts[6] = {};
  const int count = split_address_parts(record->buf, parts);
  if (count == 7) return ERROR_OVERFLOW;
  if (count == 1) return ERROR_SYNTAX;
  if (count != 3 && count != 4) return 0;
  record->line_1 = parts[0];
  if (count == 4) record->line_2 = parts[1];
  record->city = parts[count - 2];
  char* last = parts[count - 1];
  const int space = last_word_space(last);
  if (space < 0) return ERROR_SYNTAX;
  last[space] = 0;
  record->postal = last + space + 1;
  trim_end(last, static_cast<size_t>(space));
  record->state = last;
  return 0;
}

int crack_state_zip(const char* text, char* state, char* postal) {
  if (state) *state = 0;
  if (!postal) return ERROR_PARAMETER;
  *postal = 0;
  if (!text) return ERROR_SYNTAX;
  const int space = last_word_space(text);
  if (space < 0) return ERROR_SYNTAX;
  std::strcpy(postal, text + space + 1);
  if (state) {
    std::memcpy(state, text, static_cast<size_t>(space));
    state[space] = 0;
    trim_end(state, static_cast<size_t>(space));
  }
  return space;
}

namespace {

// The position where the trailing digits of name begin, or ERROR_SOFT.
int serial_digits_start(const char* name) {
  if (!name) return ERROR_SOFT;
  const size_t length = strnlen(name, SERIAL_LIMIT);
  if (length >= static_cast<size_t>(SERIAL_LIMIT)) return ERROR_SOFT;
  size_t start = length;
  while (start > 0 && is_digit(name[start - 1])) --start;
  const size_t digits = length - start;
  if (digits == 0 || digits > static_cast<size_t>(SERIAL_DIGITS)) return ERROR_SOFT;
  return static_cast<int>(start);
}

}  // namespace

int serial_name_get_components(const char* name, char* prefix, char* digits) {
  const int start = serial_digits_start(name);
  if (start < 0) return start;
  if (prefix) {
    std::memcpy(prefix, name, static_cast<size_t>(start));
    prefix[start] = 0;
  }
  if (digits) std::strcpy(digits, name + start);
  return start;
}

int serial_name_adjust(char* name, char* destination, int amount) {
  const int start = serial_digits_start(name);
  if (start < 0) return start;
  const char* digits = name + start;
  const int width = static_cast<int>(std::strlen(digits));
  unsigned long long value = 0;
  for (const char* p = digits; *p; ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
  // The sum is taken as a 32-bit signed value, wrapping as the int does.
  const int sum = static_cast<int>(static_cast<uint32_t>(value + static_cast<unsigned long long>(static_cast<long long>(amount))));
  char number[24];
  std::snprintf(number, sizeof number, "%0*d", width, sum);
  char* target = destination ? destination : name;
  if (destination) std::memcpy(destination, name, static_cast<size_t>(start));
  std::strcpy(target + start, number);
  return 0;
}

namespace {

bool is_company_word(const std::string& word) {
  const std::string lower = lowered(word);
  if (in_list(names_data::company_words, lower)) return true;
  return word.size() == 3 && word[0] == '/' && is_ascii_letter(word[1]) && is_ascii_letter(word[2]);
}

bool is_name_suffix(const std::string& word) {
  return in_list(names_data::name_suffixes, lowered(word)) || is_roman(word.c_str()) == 1;
}

}  // namespace

int split_person_name(const char* name, char* first, char* last) {
  if (first) *first = 0;
  if (last) *last = 0;
  if (!name || !first || !last) return ERROR_PARAMETER;
  if (strnlen(name, NAME_LIMIT + 1) > static_cast<size_t>(NAME_LIMIT)) return ERROR_EOD;
  const std::string text(name);
  const std::string lower = lowered(text);
  // Step 1: "Last, First" unless the comma begins a company ending.
  const size_t comma = lower.find(", ");
  if (comma != std::string::npos) {
    bool company = false;
    for (const char* const* e = names_data::company_endings; **e; ++e)
      if (lower.find(*e) != std::string::npos) company = true;
    if (!company) {
      std::strcpy(last, text.substr(0, comma).c_str());
      std::strcpy(first, text.substr(comma + 2).c_str());
      return 0;
    }
  }
  // Step 2: words from the end.
  size_t end = text.size();
  for (;;) {
    while (end > 0 && is_word_space(text[end - 1])) --end;
    if (end == 0) break;
    size_t start = end;
    while (start > 0 && !is_word_space(text[start - 1])) --start;
    const std::string word = text.substr(start, end - start);
    if (is_company_word(word)) break;
    if (!is_name_suffix(word)) {
      std::strcpy(last, text.c_str() + start);
      if (start > 0) {
        std::memcpy(first, text.data(), start - 1);
        first[start - 1] = 0;
      }
      return 0;
    }
    end = start;
  }
  // A company name, or nothing but suffixes: the whole name is the last name.
  std::strcpy(last, text.c_str());
  return 0;
}

}  // namespace xString
