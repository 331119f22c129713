// Durations written in English words turned into ISO 8601: one converter
// reads word by word with the token scanner and knows many unit words, the
// other searches the text for the unit words it knows.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/date_duration.h"
#include "FrameWork/Support/strings/date_duration_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/strings/xstring_number_text.h"

namespace date {

namespace {

constexpr size_t PENDING_MAX = 1023;
constexpr size_t SEARCH_MAX = 255;
// Amounts above this many hundredths are refused, so that no carry or
// output can overflow.
constexpr int64_t HUNDREDTHS_MAX = 10000000000000LL;

std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

duration_amount unit_of_word(const std::string& word) {
  std::string key;
  for (char c : word)
    if (c != '.') key.push_back(c);
  key = lowered(key);
  for (const detail::duration_unit_word* u = detail::duration_unit_words; u->word; ++u)
    if (key == u->word) return u->amount;
  return DURATION_AMOUNTS;
}

bool is_decimal_text(const std::string& text) {
  int points = 0, digits = 0;
  for (char c : text) {
    if (c == '.') ++points;
    else if (c >= '0' && c <= '9') ++digits;
    else return false;
  }
  return digits > 0 && points <= 1;
}

// Hundredths of a decimal text, the fraction truncated after two digits.
bool decimal_hundredths(const std::string& text, int64_t* amount) {
  int64_t whole = 0, fraction = 0;
  size_t point = text.find('.');
  std::string head = text.substr(0, point);
  for (char c : head) {
    whole = whole * 10 + (c - '0');
    if (whole > HUNDREDTHS_MAX / 100) return false;
  }
  if (point != std::string::npos) {
    std::string tail = text.substr(point + 1) + "00";
    fraction = (tail[0] - '0') * 10 + (tail[1] - '0');
  }
  *amount = whole * 100 + fraction;
  return true;
}

// Step 2: the pending text as hundredths, from digits or from words.
bool pending_hundredths(const std::string& pending, int64_t* amount) {
  if (pending.empty()) return false;
  if (is_decimal_text(pending)) return decimal_hundredths(pending, amount);
  unsigned long long value = 0;
  if (xString::cardinal_string_to_int(pending.c_str(), &value) < 0 || value > HUNDREDTHS_MAX / 100) return false;
  *amount = static_cast<int64_t>(value) * 100;
  return true;
}

// Step 1 and 2: reads the words into hundredths of each amount.
int read_unit_words(const char* words, int64_t (&hundredths)[DURATION_AMOUNTS]) {
  std::string data(words);
  char word[256];
  next_word_s cursor{};
  cursor.data = data.data();
  cursor.word = word;
  cursor.word_size = sizeof word;
  std::string pending;
  while (xString::next_word(&cursor, 0) > 0) {
    if (cursor.flags & WP_OVERFLOW) return ERROR_SYNTAX;
    std::string text;
    for (const char* p = word; *p; ++p)
      if (*p != ',') text.push_back(*p);
    if (text.empty() || lowered(text) == "and") continue;
    duration_amount unit = unit_of_word(text);
    if (unit == DURATION_AMOUNTS) {
      if (pending.size() + text.size() + 1 > PENDING_MAX) return ERROR_SYNTAX;
      if (!pending.empty()) pending.push_back(' ');
      pending += text;
      continue;
    }
    if (!pending_hundredths(pending, &hundredths[unit])) return ERROR_SYNTAX;
    pending.clear();
  }
  return pending.empty() ? 0 : ERROR_SYNTAX;  // a number without its unit
}

// Step 6: each fraction passed down to the next unit; step 7: with whole
// days, a fraction of a day rounds the days and ends the time part.
void pass_fractions_down(int64_t (&h)[DURATION_AMOUNTS], int whole_days) {
  for (int u = DURATION_YEARS; u < DURATION_SECONDS; ++u) {
    int64_t fraction = h[u] % 100;
    if (fraction == 0) continue;
    h[u] -= fraction;
    switch (u) {
      case DURATION_YEARS:
        if (fraction * 12 % 100 == 0) h[DURATION_MONTHS] += fraction * 12;
        else h[DURATION_DAYS] += fraction * 365;
        break;
      case DURATION_MONTHS: h[DURATION_DAYS] += fraction * 30; break;
      case DURATION_WEEKS: h[DURATION_DAYS] += fraction * 7; break;
      case DURATION_DAYS:
        if (whole_days == 1) {
          if (h[DURATION_HOURS] + fraction * 24 >= 1200) h[DURATION_DAYS] += 100;
          h[DURATION_HOURS] = h[DURATION_MINUTES] = h[DURATION_SECONDS] = 0;
          return;
        }
        h[DURATION_HOURS] += fraction * 24;
        break;
      case DURATION_HOURS: h[DURATION_MINUTES] += fraction * 60; break;
      case DURATION_MINUTES: h[DURATION_SECONDS] += fraction * 60; break;
    }
  }
}

// Steps 4 and 5: a whole amount as an integer, a fractional one with two
// decimals less one "0" before the letter.
std::string amount_text(int64_t hundredths, char letter) {
  char text[48];
  if (hundredths % 100 == 0) {
    snprintf(text, sizeof text, "%lld", static_cast<long long>(hundredths / 100));
  } else {
    snprintf(text, sizeof text, "%0.2f", static_cast<double>(hundredths) / 100.0);
    size_t length = strlen(text);
    if (length > 0 && text[length - 1] == '0') text[length - 1] = 0;
  }
  return std::string(text) + letter;
}

// Step 3 to the end: "P", the date amounts, "T" and the time amounts.
std::string iso_text(const int64_t (&h)[DURATION_AMOUNTS]) {
  static const char letters[DURATION_AMOUNTS] = {'Y', 'M', 'W', 'D', 'H', 'M', 'S'};
  std::string text = "P";
  for (int u = DURATION_YEARS; u <= DURATION_DAYS; ++u)
    if (h[u] != 0) text += amount_text(h[u], letters[u]);
  if (h[DURATION_HOURS] != 0 || h[DURATION_MINUTES] != 0 || h[DURATION_SECONDS] != 0) {
    text += "T";
    for (int u = DURATION_HOURS; u <= DURATION_SECONDS; ++u)
      if (h[u] != 0) text += amount_text(h[u], letters[u]);
  }
  return text == "P" ? "P0D" : text;  // whole days may round everything away
}

// The number text of one searched unit, trimmed; 0 or ERROR_SYNTAX.
int searched_amount(std::string number, float* amount) {
  size_t first = number.find_first_not_of(' ');
  size_t last = number.find_last_not_of(' ');
  number = first == std::string::npos ? "" : number.substr(first, last - first + 1);
  if (number == "no") {
    *amount = 0;
    return 0;
  }
  bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
  // A decimal number with one point ("3.5 hours") keeps its fraction.
  size_t point = number.find('.');
  if (!digits && point != std::string::npos && number.find('.', point + 1) == std::string::npos &&
      number.find_first_not_of("0123456789.") == std::string::npos && number.size() > 1 && number.size() <= 31) {
    double fraction = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fraction);
    if (error != std::errc() || end != number.data() + number.size() || fraction > 4294967295.0) return ERROR_SYNTAX;
    *amount = static_cast<float>(fraction);
    return 0;
  }
  unsigned long long value = 0;
  if (digits) {
    if (number.size() > 10) return ERROR_SYNTAX;
    value = strtoull(number.c_str(), nullptr, 10);
  } else if (xString::cardinal_string_to_int(number.c_str(), &value) < 0) {
    return ERROR_SYNTAX;
  }
  if (value > 0xFFFFFFFFull) return ERROR_SYNTAX;
  *amount = static_cast<float>(value);
  return 0;
}

duration_amount amount_of_letter(char letter) {
  switch (letter) {
    case 'Y': return DURATION_YEARS;
    case 'M': return DURATION_MONTHS;
    case 'W': return DURATION_WEEKS;
    case 'D': return DURATION_DAYS;
    case 'h': return DURATION_HOURS;
    case 'm': return DURATION_MINUTES;
    default: return DURATION_SECONDS;
  }
}

// Step 1 of the search: commas, hyphens and " and " become spaces, white
// space runs become one space, and the text is lowered.
std::string search_text(const char* words) {
  std::string text(words, strnlen(words, SEARCH_MAX));
  for (char& c : text)
    if (c == ',' || c == '-') c = ' ';
  std::string joined;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 5, " and ") == 0) {
      joined.push_back(' ');
      i += 4;  // the closing space may open the next " and "
    } else {
      joined.push_back(text[i++]);
    }
  }
  text = joined;
  // Every run of white space, not only of blanks, becomes one space.
  char single[SEARCH_MAX + 1];
  xString::copy_word_spaces(text.c_str(), single, SEARCH_MAX);
  return lowered(single);
}

}  // namespace

int duration_to_iso_string(const char* words, char* output, int fractions, int whole_days) {
  if (words == nullptr || output == nullptr) return ERROR_PARAMETER;
  output[0] = 0;
  int64_t h[DURATION_AMOUNTS] = {};
  int result = read_unit_words(words, h);
  if (result < 0) return result;
  bool any = false;
  for (int64_t amount : h) any = any || amount != 0;
  if (!any) return ERROR_SYNTAX;
  if (!fractions) pass_fractions_down(h, whole_days);
  std::string text = iso_text(h);
  memcpy(output, text.c_str(), text.size() + 1);
  return 0;
}

int words_to_iso_duration_sort_compare(const void* a, const void* b) {
  int pa = static_cast<const duration_word_unit_s*>(a)->position;
  int pb = static_cast<const duration_word_unit_s*>(b)->position;
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

int words_to_iso_duration(const char* words, char* output) {
  if (words == nullptr || output == nullptr) return ERROR_PARAMETER;
  output[0] = 0;
  std::string text = search_text(words);
  duration_word_unit_s found[8];
  int count = 0;
  for (int i = 0; i < detail::duration_search_word_count; ++i) {
    size_t at = text.find(detail::duration_search_words[i].text);
    if (at != std::string::npos) found[count++] = {detail::duration_search_words[i].letter, static_cast<int>(at)};
  }
  if (count == 0) return ERROR_SYNTAX;
  qsort(found, static_cast<size_t>(count), sizeof found[0], words_to_iso_duration_sort_compare);

  iso_duration_float_s duration = {};
  strcpy(duration.alternative, "P0D");
  size_t from = 0;
  for (int i = 0; i < count && i < 6; ++i) {
    size_t at = static_cast<size_t>(found[i].position);
    if ((i == 0 && at == 0) || at < from) return ERROR_SYNTAX;
    int result = searched_amount(text.substr(from, at - from), &duration.amount[amount_of_letter(found[i].letter)]);
    if (result < 0) return result;
    from = text.find(' ', at + 2);  // past this unit's word
    if (from == std::string::npos) from = text.size();
  }
  return duration_to_iso_string(&duration, output);
}

}  // namespace date
