// get_item_type: a token's character counts decide its kind (ruler, nil,
// date, number, word or unknown); numbers and words are then read for
// their details.
#include <bitset>
#include <cstdint>
#include <cstring>

#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_classify.h"
#include "FrameWork/Support/strings/xstring_classify_data.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/strings/xstring_list.h"
#include "FrameWork/Support/strings/xstring_number.h"

namespace xString {

namespace {

using byte = unsigned char;

// Turns one token into a 32-bit code holding its type, flags and small details. A single counting
// pass fills item_counts, and the later steps decide mostly from those totals, going back to the
// bytes for positions and signs. The order matters: leader fill, then rulers and nil dashes, then
// texts with digits, then words, and the first answer wins. The ruler step may also change the
// counts, clearing the rule count of a hyphenated word so that it can still reach the word step.
// What fits nowhere gets its counts packed into the code.
constexpr bool is_digit_byte(byte c) { return c >= '0' && c <= '9'; }
using char_class_detail::is_letter;
constexpr bool is_currency_byte(byte c) { return c == '$' || c == 0x80 || c == 0xA2 || c == 0xA3 || c == 0xA5; }
constexpr bool is_dash(byte c) { return c == 0x96 || c == 0x97; }
constexpr bool is_rule(byte c) { return c == '-' || c == '=' || c == '_' || is_dash(c); }
constexpr bool is_quote(byte c) { return c == '"' || c == '\'' || (c >= 0x91 && c <= 0x94); }

// Step 2: one pass of character counts.
struct item_counts {
  int length = 0, digits = 0, lower = 0, upper = 0, currency = 0, comma_period = 0;
  int comma_before_digit = 0, period_before_digit = 0, ellipses = 0, punctuation = 0, quotes = 0;
  int rules = 0, hyphens = 0, footnotes = 0, parens = 0, brackets = 0, slashes = 0, other = 0;
  int letters() const { return lower + upper; }
};

// The kind of each byte for the count, from the predicates above tried in
// this order (a hyphen is a rule character counted also on its own).
enum item_char_kind : byte {
  ITEM_KIND_DIGIT, ITEM_KIND_LOWER, ITEM_KIND_UPPER, ITEM_KIND_CURRENCY, ITEM_KIND_COMMA, ITEM_KIND_PERIOD,
  ITEM_KIND_ELLIPSIS, ITEM_KIND_PUNCTUATION, ITEM_KIND_QUOTE, ITEM_KIND_HYPHEN, ITEM_KIND_RULE, ITEM_KIND_FOOTNOTE,
  ITEM_KIND_PAREN, ITEM_KIND_BRACKET, ITEM_KIND_SLASH, ITEM_KIND_PERCENT, ITEM_KIND_OTHER
};

constexpr item_char_kind item_kind_of(byte c) {
  if (is_digit_byte(c)) return ITEM_KIND_DIGIT;
  if (is_letter(c)) return (c >= 'a' && c <= 'z') ? ITEM_KIND_LOWER : ITEM_KIND_UPPER;
  if (is_currency_byte(c)) return ITEM_KIND_CURRENCY;
  if (c == ',') return ITEM_KIND_COMMA;
  if (c == '.') return ITEM_KIND_PERIOD;
  if (c == 0x85) return ITEM_KIND_ELLIPSIS;
  if (c == '!' || c == ':' || c == ';' || c == '?') return ITEM_KIND_PUNCTUATION;
  if (is_quote(c)) return ITEM_KIND_QUOTE;
  // Has to come before the is_rule test, which accepts the hyphen too and would leave the hyphen
  // count at zero.
  if (c == '-') return ITEM_KIND_HYPHEN;
  if (is_rule(c)) return ITEM_KIND_RULE;
  if (c == '*' || c == 0x86 || c == 0x87) return ITEM_KIND_FOOTNOTE;
  if (c == '(' || c == ')') return ITEM_KIND_PAREN;
  if (c == '[' || c == ']') return ITEM_KIND_BRACKET;
  if (c == '/') return ITEM_KIND_SLASH;
  if (c == '%') return ITEM_KIND_PERCENT;
  return ITEM_KIND_OTHER;
}

struct item_char_kinds {
  item_char_kind of[256];
  constexpr item_char_kinds() : of() {
    for (int c = 0; c < 256; ++c) of[c] = item_kind_of(static_cast<byte>(c));
  }
};
constexpr item_char_kinds ITEM_CHAR_KINDS;

// Counted by kind without a branch for each character (a word's letters
// would otherwise send the count down a different path at every change of
// kind) and without a counter in memory that each character must wait for:
// each kind but the percent sign has an 8-bit lane in one of two words,
// added to in registers and emptied into the totals every 255 characters.
struct item_kind_lanes {
  // A byte adds a single 1 at the bottom of its kind's lane: "," is kind 4 and adds 1 << 32 to the
  // low word, "[" is kind 13 and adds 1 << 40 to the high word.
  uint64_t low[256] = {}, high[256] = {};  // what each byte adds to the two words
  constexpr item_kind_lanes() {
    for (int c = 0; c < 256; ++c) {
      const int lane = lane_of(ITEM_CHAR_KINDS.of[c]);
      if (lane < 0) continue;
      (lane < 8 ? low[c] : high[c]) = uint64_t{1} << (8 * (lane % 8));
    }
  }
  // Leaving out the percent sign moves ITEM_KIND_OTHER from 16 down to lane 15, so sixteen lanes
  // fill the two words exactly. A percent sign therefore shows up only in the length. A new kind
  // would need a third word.
  static constexpr int lane_of(item_char_kind kind) {
    return kind == ITEM_KIND_PERCENT ? -1 : kind < ITEM_KIND_PERCENT ? kind : kind - 1;
  }
};
constexpr item_kind_lanes ITEM_KIND_LANES;

item_counts count_characters(const byte* t) {
  int kinds[ITEM_KIND_OTHER + 1] = {};
  int comma_before_digit = 0, period_before_digit = 0;
  int length = 0;
  while (t[length]) {
    uint64_t low = 0, high = 0;
    // A run stops at 255 because that is the most a lane can hold; one more of the same kind would
    // carry into the neighbouring lane and spoil both counts.
    for (int run = 0; run < 255 && t[length]; ++run, ++length) {
      const byte c = t[length];
      low += ITEM_KIND_LANES.low[c];
      high += ITEM_KIND_LANES.high[c];
      // Looking one byte ahead stays inside the text, as the current byte is not the terminator.
      // "1,234.50" gives one comma and one period before a digit, "Smith," gives none.
      const int digit_next = is_digit_byte(t[length + 1]) ? 1 : 0;
      comma_before_digit += (c == ',') & digit_next;
      period_before_digit += (c == '.') & digit_next;
    }
    for (int kind = 0; kind <= ITEM_KIND_OTHER; ++kind) {
      const int lane = item_kind_lanes::lane_of(static_cast<item_char_kind>(kind));
      if (lane >= 0) kinds[kind] += static_cast<int>(((lane < 8 ? low : high) >> (8 * (lane % 8))) & 0xFF);
    }
  }
  item_counts n;
  n.length = length;
  n.digits = kinds[ITEM_KIND_DIGIT];
  n.lower = kinds[ITEM_KIND_LOWER];
  n.upper = kinds[ITEM_KIND_UPPER];
  n.currency = kinds[ITEM_KIND_CURRENCY];
  n.comma_period = kinds[ITEM_KIND_COMMA] + kinds[ITEM_KIND_PERIOD];
  n.comma_before_digit = comma_before_digit;
  n.period_before_digit = period_before_digit;
  n.ellipses = kinds[ITEM_KIND_ELLIPSIS];
  n.punctuation = kinds[ITEM_KIND_PUNCTUATION];
  n.quotes = kinds[ITEM_KIND_QUOTE];
  // Hyphens are in both totals: "a-b" has rules 1 and hyphens 1, while an en dash in the same
  // place gives rules 1 and hyphens 0.
  n.rules = kinds[ITEM_KIND_HYPHEN] + kinds[ITEM_KIND_RULE];
  n.hyphens = kinds[ITEM_KIND_HYPHEN];
  n.footnotes = kinds[ITEM_KIND_FOOTNOTE];
  n.parens = kinds[ITEM_KIND_PAREN];
  n.brackets = kinds[ITEM_KIND_BRACKET];
  n.slashes = kinds[ITEM_KIND_SLASH];
  n.other = kinds[ITEM_KIND_OTHER];
  return n;
}

int run_length(const byte* t, byte c) {
  int n = 0;
  while (t[n] == c) ++n;
  return n;
}

const char* as_text(const byte* t) { return reinterpret_cast<const char*>(t); }

// Step 3: rulers and nil dashes. 0 when the text is neither.
uint32_t rule_type(const byte* t, item_counts& n) {
  const byte c = t[0];
  const int run = run_length(t, c);
  // The caller comes here only when some rule character was counted, so a text made of one
  // repeated byte must consist of that rule character. The byte itself goes into the code: "===="
  // is a total ruler carrying "=", "---" a subtotal ruler carrying "-" with the dash flag.
  if (run == n.length && run > 2) {
    uint32_t code = WT_TYPE_RULER | c | (c == '=' ? WT_RULER_TOTAL : WT_RULER_SUBTOTAL);
    if (run == 3 && c != '=' && c != '_') code |= WT_RULER_DASH;
    return code;
  }
  if (c == '-' || is_dash(c)) {
    if (is_footnote_reference(as_text(t + run))) return WT_TYPE_NIL;
    // One or two hyphens, or a single en or em dash, stand for nil; longer runs were taken as
    // rulers above.
    if ((c == '-' && run == n.length && run <= 2) || (is_dash(c) && n.length == 1)) return WT_TYPE_NIL;
  }
  // The same nil forms behind a currency sign, so the run is measured from the second byte: "$--"
  // has after 2 and length 3, and is a nil with the currency flag.
  if (is_currency_byte(c) && (t[1] == '-' || is_dash(t[1]))) {
    const int after = run_length(t + 1, t[1]);
    if (is_footnote_reference(as_text(t + 1 + after))) return WT_TYPE_NIL | WT_NUMBER_CURRENCY;
    if (t[1] == '-' && after <= 2 && 1 + after == n.length) return WT_TYPE_NIL | WT_NUMBER_CURRENCY;
    if (is_dash(t[1]) && n.length == 2) return WT_TYPE_NIL | WT_NUMBER_CURRENCY;
  }
  // What is left for this line is "=", "==", "_", "__" or a doubled en or em dash; the ruler code
  // then carries no character and no flag.
  if (run == n.length && run <= 2 && is_rule(c)) return WT_TYPE_RULER;
  // A hyphenated word has no rule characters.
  if (n.letters() + n.hyphens == n.length && n.rules == n.hyphens) n.rules = 0;
  return 0;
}

enum class digit_verdict { number, unknown, date };

// Step 4: dates and times among texts with digits.
digit_verdict digits_verdict(const byte* t, const item_counts& n, uint32_t* code) {
  // Plain digits never reach the date parser, so "20240115" is a number.
  if (n.digits == n.length) return digit_verdict::number;
  const char* text = as_text(t);
  if (n.digits > 2) {
    bool valid = date::is_valid_date_format(text, 0) != 0;
    // The parser's approval is not enough; the counts must also fit a known shape. Here it is a
    // three-letter month between two rules, as in "12-Jan-2024".
    if (valid && n.letters() == 3 && n.rules == 2) {
      *code = WT_TYPE_DATE;
      return digit_verdict::date;
    }
    // All-numeric dates: "1/15/2024" by its two slashes, "15.01.2024" by two periods that each
    // stand before a digit.
    if (valid && n.letters() == 0 &&
        (n.slashes == 2 || n.rules == 2 || (n.period_before_digit == 2 && n.rules == 0))) {
      *code = WT_TYPE_DATE;
      return digit_verdict::date;
    }
    // The single letter is the one between date and time: "2024-01-15T10:30" has 12 digits, 1
    // letter and 2 rules.
    if (valid && n.digits > 7 && n.letters() == 1 && n.rules == 2) {
      *code = WT_TYPE_DATE | WT_DATE_ISO_8601;
      return digit_verdict::date;
    }
    if (n.punctuation == 1 && (n.digits == 3 || n.digits == 4) &&
        (t[1] == ':' || date::is_valid_time_format(text))) {
      *code = WT_TYPE_DATE | WT_DATE_TIME_ONLY;
      return digit_verdict::date;
    }
  }
  const byte last = t[n.length - 1];
  // One closing ":", ";" or "?" still leaves a number, as in "12:", but "3:4" ends in a digit and
  // becomes unknown.
  if (n.punctuation == 0 || (n.punctuation == 1 && (last == ':' || last == ';' || last == '?')))
    return digit_verdict::number;
  return digit_verdict::unknown;
}

// Step 5: the details of a number.
uint32_t number_type(const byte* t, const item_counts& n) {
  const byte last = t[n.length - 1];
  uint32_t code = (last == ',' || last == '.' || last == ':' || last == ';') ? WT_TYPE_NUMBER_SERIAL : WT_TYPE_NUMBER;
  if (n.punctuation || n.quotes || n.other) code |= WT_NUMBER_BAD_FORMAT;
  int i = 0;
  bool signed_already = false;
  // Walks the prefix up to the first digit or letter. Only the first sign sets its flags; a second
  // one, as in "(-5)", marks the format as bad instead.
  for (; t[i] && !is_digit_byte(t[i]) && !is_letter(t[i]); ++i) {
    uint32_t sign = t[i] == '(' ? (WT_NUMBER_NEGATIVE | WT_NUMBER_IN_HOLE)
                    : (t[i] == '-' || is_dash(t[i])) ? WT_NUMBER_NEGATIVE : 0;
    if (!sign) continue;
    code |= signed_already ? WT_NUMBER_BAD_FORMAT : sign;
    signed_already = true;
  }
  if (!is_digit_byte(t[i])) return code | WT_NUMBER_BAD_FORMAT;
  // No sign in the prefix, yet a rule character was counted: it stands after the first digit, as
  // in "10-20", or is no sign, as in "=5".
  if (!(code & WT_NUMBER_NEGATIVE) && n.rules) code |= WT_NUMBER_BAD_FORMAT;
  int whole = 0;
  // Years and days return early, so the currency, percent and footnote checks below are not made
  // for them.
  if (decimal_to_int(as_text(t), &whole) >= 0 && whole >= 1900 && whole <= 2099) return code | WT_NUMBER_YEAR | 4;
  if (n.length <= 3 && last == ',') {
    int day = 0;
    // With at most three bytes, the last a comma, there are no more than two digits and the sum
    // cannot overflow: "15," is a day, "45," goes on as a number.
    for (int k = i; is_digit_byte(t[k]); ++k) day = day * 10 + (t[k] - '0');
    if (day >= 1 && day <= 31) return code | WT_NUMBER_DAY | 2;
  }
  if (n.currency == 1) code |= WT_NUMBER_CURRENCY;
  else if (n.currency > 1) code |= WT_NUMBER_BAD_FORMAT;
  int j = i;
  while (is_digit_byte(t[j]) || t[j] == ',' || t[j] == '.') ++j;
  // The low bits hold the offset just past the digits, commas and periods, prefix included: for
  // "$1,234.50%" that is 9.
  code |= static_cast<uint32_t>(j) & WT_NUMBER_ALIGN_MASK;
  if (t[j] == '%') {
    code |= WT_NUMBER_PERCENT;
    ++j;
  }
  if (code & WT_NUMBER_IN_HOLE) {
    if (t[j] == ')') ++j;
    else code |= WT_NUMBER_IN_HOLE_ERROR | WT_NUMBER_BAD_FORMAT;
  }
  // The percent sign is looked for on both sides of the closing parenthesis, so that "(12%)" and
  // "(12)%" both get the flag.
  if (t[j] == '%') {
    code |= WT_NUMBER_PERCENT;
    ++j;
  }
  const byte next = t[j];
  if (next == '#' || next == '(' || next == '*' || next == '@' || next == 0x86 || next == 0x87 || next == 0xB6)
    code |= WT_NUMBER_FOOTNOTE;
  // Serial numbers are left out: "1,234" is formatted, but "1,234," ends in a comma and has the
  // serial type.
  if ((code & WT_TYPE_ITEM_MASK) == WT_TYPE_NUMBER && n.comma_before_digit) code |= WT_NUMBER_FORMATTED;
  return code;
}

// Which first letters and lengths a word list holds: a word of another
// first letter or length cannot be one of its items, and most capitalised
// words are passed over without a look at the list.
class word_list_keys {
 public:
  explicit word_list_keys(const char* const* list) {
    for (int i = 0; list[i] != nullptr && list[i][0] != 0; ++i) {
      const size_t length = std::strlen(list[i]);
      // An item of 32 or more characters has no key of its own, so it turns the filter off and
      // every word is then searched for.
      if (length >= LENGTHS) any_length = true;
      else keys.set(key(static_cast<byte>(list[i][0]), length));
    }
  }
  // A yes means only that the list is worth searching: "Mob" shares its key with "May". A no is
  // final, so the keys must cover every item.
  bool may_hold(const byte* t, int length) const {
    return any_length || (length < static_cast<int>(LENGTHS) && keys.test(key(t[0], static_cast<size_t>(length))));
  }

 private:
  static constexpr size_t LENGTHS = 32;
  static size_t key(byte first, size_t length) {
    // First byte times 32 plus length, for instance 109 * 32 + 3 = 3491 for "May"; the largest,
    // 255 * 32 + 31 = 8191, just fits the bitset.
    return static_cast<byte>(detail::ascii_lower(static_cast<char>(first))) * LENGTHS + length;
  }
  std::bitset<256 * LENGTHS> keys;
  bool any_length = false;
};

int scan_word_list(const char* const* list, const word_list_keys& keys, const byte* t, int length) {
  return keys.may_hold(t, length) ? scan_list_nc(list, as_text(t)) : -1;
}

// Step 6: case, lexicon, enclosure and trailing punctuation of a word.
uint32_t word_type(const byte* t, const item_counts& n) {
  uint32_t code = WT_TYPE_WORD;
  // The order settles single letters: "A" is upper, not initial. A word with several capitals
  // among small letters, such as "McDonald", gets none of the three flags.
  if (n.lower == n.letters()) code |= WT_WORD_LOWER;
  else if (n.upper == n.letters()) code |= WT_WORD_UPPER;
  else if (n.upper == 1) code |= WT_WORD_INITIAL;
  // Words wholly in small letters skip the lists, so "may" and "march" are not flagged as months.
  if (n.lower != n.letters()) {
    static const word_list_keys months(classify_data::month_names), days(classify_data::day_names),
        titles(classify_data::honorifics);
    if (scan_word_list(classify_data::month_names, months, t, n.length) >= 0) code |= WT_WORD_DATE_MONTH;
    else if (scan_word_list(classify_data::day_names, days, t, n.length) >= 0) code |= WT_WORD_DATE_DAY;
    else if (scan_word_list(classify_data::honorifics, titles, t, n.length) >= 0) code |= WT_WORD_HONORIFIC;
  }
  if (n.parens || n.brackets) code |= WT_WORD_IN_HOLE;
  if (n.quotes) code |= WT_WORD_QUOTED;
  int k = n.length - 1;
  // Steps back over one closing bracket and then one quote, in that order, to find the mark
  // inside: in Stop!") the index goes from 6 to 4 and finds "!". The k > 0 tests keep it within
  // the text.
  if (k > 0 && (t[k] == ')' || t[k] == ']')) --k;
  if (k > 0 && (t[k] == '"' || t[k] == '\'' || t[k] == 0x92 || t[k] == 0x94)) --k;
  const byte c = t[k];
  if (c == '!' || c == '.' || c == ':' || c == '?') code |= c | WT_WORD_TRAIL_PUNCTUATION;
  else if (c == ';' || c == ',') code |= c;
  if ((n.comma_period || n.ellipses) && is_leader_back_fill(as_text(t), nullptr) >= 0) code |= WT_WORD_LEADER_TRAIL;
  return code;
}

// The limit is the largest value the field's bits can hold, so a high count stops there instead of
// running into the next field: 20 letters are stored as 15.
uint32_t capped(int count, int limit, int shift) {
  return static_cast<uint32_t>(count < limit ? count : limit) << shift;
}

// Step 7: a lone currency sign, or the packed counts.
uint32_t unknown_type(const item_counts& n) {
  if (n.currency == 1 && n.length == 1) return WT_TYPE_CURRENCY_LEADER;
  // "A1:B2" has 2 letters, 2 digits and 1 punctuation mark: 2 + (2 << 4) + (1 << 10) = 0x422.
  // Brackets and slashes are not packed, and bits 16 to 19 stay clear.
  return capped(n.letters(), 15, 0) | capped(n.digits, 15, 4) | capped(n.currency, 3, 8) |
         capped(n.punctuation, 3, 10) | capped(n.comma_period, 3, 12) | capped(n.parens, 3, 14) |
         capped(n.quotes, 3, 20) | capped(n.footnotes, 3, 22) | capped(n.rules, 3, 24) |
         capped(n.ellipses, 3, 26) | capped(n.other, 3, 28);
}

}  // namespace

uint32_t get_item_type(const char* token) {
  if (!token || !*token) return 0;
  const byte* t = reinterpret_cast<const byte*>(token);
  // The count's pass gives the length too.
  item_counts n = count_characters(t);
  const int length = n.length;
  // The fill must cover the whole token; a word with a leader behind it goes on and is flagged in
  // word_type.
  if (is_leader_fill(token) == length) return WT_TYPE_LEADER | (static_cast<uint32_t>(length) & WT_LEADER_SIZE_MASK);
  if (n.rules) {
    uint32_t code = rule_type(t, n);
    if (code) return code;
  }
  if (n.digits) {
    uint32_t code = 0;
    switch (digits_verdict(t, n, &code)) {
      case digit_verdict::date: return code;
      case digit_verdict::number: return number_type(t, n);
      case digit_verdict::unknown: return unknown_type(n);
    }
  }
  // Any digits have been dealt with by now, as each verdict above returns. The rule count tested
  // here is the one rule_type may have cleared.
  if (n.letters() && !n.rules && !n.other) return word_type(t, n);
  return unknown_type(n);
}

}  // namespace xString
