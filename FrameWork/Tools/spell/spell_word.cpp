// The conditioning of a raw word and the rules that keep a word from being
// judged, and the process-wide ignore-all list.
#include <cstring>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Tools/spell/spell_check.h"

// The ignored words lie one after another, each with its ending zero. Both functions that use the
// pool hold its mutex while they do.
xStringPool spell_check::i_pool;
// get_next_mistake reads this for each word, so a change takes effect from the next word of a run
// already under way.
std::atomic<uint32_t> spell_check::opt_flags{SPELL_DEFAULT_OPTIONS};

namespace {

// Compared with "less than" against the conditioned word, whose final period counts: "Dr." has
// three characters and is small, "etc." has four and is not.
constexpr int SMALL_WORD = 4;

// An index outside the text gives 0, which lets the scans look at k - 1 and k + 1 without checks
// of their own. The unsigned result matters for comparisons with values such as 0x92, which would
// be negative in a signed char.
unsigned char at(const std::string& text, int index) {
  return index >= 0 && index < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[index]) : 0;
}
bool is_apostrophe(unsigned char c) { return c == 0x27 || c == 0x92 || c == 0xB4; }
bool is_letter(unsigned char c) { return xString::is_alpha(static_cast<char>(c)) != 0; }
bool is_word_character(unsigned char c) { return xString::is_alpha_numeric(static_cast<char>(c)) != 0; }
bool is_joiner(unsigned char c) { return is_apostrophe(c) || c == '&' || c == ')' || c == '-'; }
// An apostrophe with 's' after it and then the end or a non-letter.
bool possessive_at(const std::string& w, int k) {
  // In "cat's" the apostrophe at 3 qualifies because the text ends after the s; in "o's" followed
  // by a letter, as in "o'sullivan", it does not. A capital S does not count.
  if (!is_apostrophe(at(w, k)) || at(w, k + 1) != 's') return false;
  return k + 2 >= static_cast<int>(w.size()) || !is_letter(at(w, k + 2));
}

// Case-insensitive equality by the Windows-1252 table.
bool same_ignoring_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = xString::ansi_lower(static_cast<unsigned char>(*a));
    unsigned char y = xString::ansi_lower(static_cast<unsigned char>(*b));
    if (x != y) return false;
    // Reached only when both characters are equal, so a zero here means that both strings ended
    // together; a shorter string has already differed at its zero.
    if (x == 0) return true;
  }
}

}  // namespace

// Gives the number of source columns a character of the word takes: the recorded length if it was
// written as an entity, otherwise 1. Both character and index must match. Entries are filled from
// the front, so the first zero ends the search.
int spell_check::size_of_ent(unsigned char character, int index) const {
  for (uint32_t entry : entities) {
    if (entry == 0) break;
    if (((entry >> 8) & 0xFF) == character && static_cast<int>(entry >> 16) == index) return static_cast<int>(entry & 0xFF);
  }
  return 1;
}

bool spell_check::add_entity(int source_length, unsigned char character, int index) {
  for (uint32_t& entry : entities) {
    if (entry != 0) continue;
    // The source length is in the low byte, the character in the next and the index from bit 16
    // up. An ampersand (0x26) at index 2 written in 5 columns gives 0x22605. A length is cut to 8
    // bits.
    entry = (static_cast<uint32_t>(source_length) & 0xFF) | (static_cast<uint32_t>(character) << 8) |
            (static_cast<uint32_t>(index) << 16);
    return true;
  }
  // With the table full the character is not recorded, and size_of_ent answers 1 for it.
  return false;
}

void spell_check::clear_entities() { std::memset(entities, 0, sizeof entities); }

// Works on a copy and stores word, range and flags together at the end, so ERROR_SYNTAX leaves all
// three as they were. For "(cat)" the word becomes "cat", but the range still covers five columns;
// get_next_mistake takes the parentheses off later, by the flags.
int spell_check::condition_word() {
  std::string w = word;
  const int n = static_cast<int>(w.size());
  auto size = [&](int i) { return size_of_ent(at(w, i), i); };
  sc_word_flags_s f;
  f.markup = flags.markup;  // the walker's, not conditioning's
  f.all_capitals = true;
  // 2. The lead.
  int p = 0, lead_size = 0;
  // The lead is counted in characters by p and in source columns by lead_size, which differ when a
  // skipped character was an entity.
  while (p < n && !is_word_character(at(w, p))) {
    lead_size += size(p);
    ++p;
  }
  if (p >= n) return ERROR_SYNTAX;
  f.lead_count = p;
  // 3. An opening parenthesis is noted; an ampersand belongs to the word.
  if (p > 0 && at(w, p - 1) == '(') {
    f.open_parenthesis = true;
    f.lead_count--;
    lead_size -= size(p - 1);
  } else if (p > 0 && at(w, p - 1) == '&') {
    --p;
    f.lead_count--;
    lead_size -= size(p);
  }
  // 4.
  if (at(w, p) >= 'A' && at(w, p) <= 'Z') f.initial_capital = true;
  // 5. The scan.
  int k = p, j = p;
  while (k < n) {
    unsigned char c = at(w, k);
    if (xString::is_digit(static_cast<char>(c))) {
      f.has_digit = true;
      if (k == p) f.numeric = true;
      // Digits with one s at the end stay numeric, as in "1990s", but a digit after an s does not:
      // "42s7" is judged as a word.
      if (at(w, k - 1) == 's' && k > 0) f.numeric = false;
    } else if (!(c == 's' && at(w, k + 1) != 's')) {
      f.numeric = false;
    }
    if (c >= 'a' && c <= 'z') f.all_capitals = false;
    // The scan stops in front of the apostrophe: "cat's" leaves j at 3 and the word is "cat".
    if (possessive_at(w, k)) {
      f.possessive = true;
      break;
    }
    if (c == '(') break;
    if (c == 0x92 || c == 0xB4) w[k] = 0x27;
    // The joiner is taken, but the scan goes on only if a word character follows. "and--or"
    // therefore stops at the second hyphen, while "U.S.A" passes its single periods and is taken
    // whole.
    if (is_joiner(at(w, k))) j = ++k;
    if (at(w, k) == '.' && k < n && at(w, k - 1) != '.') j = ++k;
    if (k < n && is_word_character(at(w, k))) {
      j = ++k;
      continue;
    }
    break;
  }
  // 6.
  f.has_capital = f.all_capitals || f.initial_capital;
  if (j < n && at(w, j) == '.' && at(w, j - 1) != '.') {
    f.trailing_period = true;
    ++j;
  }
  // 7. A trailing joiner (before a final period) leaves the word.
  int range_end_growth = 0;
  if (j > 1) {
    int look = j - 1;
    if (at(w, look) == '.') {
      f.trailing_period = true;
      --look;
    }
    unsigned char c = at(w, look);
    if (look >= 0 && is_joiner(c)) {
      if (c == ')') f.close_parenthesis = true;
      --j;
      // Cancels the column the loop below takes off for this joiner, so "well-" is looked up as
      // "well" while its range keeps the hyphen.
      range_end_growth += size(j);
    }
  }
  // 8.
  if (j <= p) return ERROR_SYNTAX;
  sc_range_s r = range;
  r.start_column += lead_size;
  r.end_column += range_end_growth;
  // Characters after the word are taken off by their source size. For a quoted "cat" one column
  // goes at each end; with both quotes written as six-column entities, six would.
  for (int i = n - 1; i >= j; --i) r.end_column -= size(i);
  // This index counts from the start of the raw word, as the entity table does; get_next_mistake
  // uses word_end - 1 to find the size of a final period.
  f.word_end = j;
  // 9. The "'s" of a possessive stays in the range.
  if (possessive_at(w, j)) r.end_column += size(j) + 1;
  // 10.
  word = w.substr(static_cast<size_t>(p), static_cast<size_t>(j - p));
  f.currency = xString::is_currency(word.c_str()) != 0;
  range = r;
  flags = f;
  return 0;
}

// Expects the flags and word that condition_word has just set. Numeric words and currency amounts
// are skipped whatever the options say.
bool spell_check::skipped_by_options(uint32_t options) const {
  const int length = static_cast<int>(word.size());
  if ((options & SPELL_IGNORE_SMALL_PARENTHESES) && flags.open_parenthesis && flags.close_parenthesis && length < SMALL_WORD)
    return true;
  if ((options & SPELL_IGNORE_SMALL_PERIOD) && flags.trailing_period && length < SMALL_WORD) return true;
  if ((options & SPELL_IGNORE_NUMBERS) && flags.has_digit) return true;
  if ((options & SPELL_IGNORE_CAPITALS) && flags.all_capitals) return true;
  return flags.numeric || flags.currency;
}

int spell_check::is_on_ignore_list(const char* word) {
  if (word == nullptr || *word == 0) return 0;
  i_pool.mutex_lock();
  int found = 0;
  const int size = i_pool.get_pool_size();
  const char* text = size > 0 ? i_pool.get_string_pointer(0) : nullptr;
  for (int offset = 0; text != nullptr && offset < size && !found;) {
    const char* entry = text + offset;
    if (same_ignoring_case(entry, word)) found = 1;
    // Steps over the word and its ending zero to the next entry.
    offset += static_cast<int>(std::strlen(entry)) + 1;
  }
  i_pool.mutex_unlock();
  return found;
}

int spell_check::add_to_ignore_list(const char* word) {
  if (word == nullptr || *word == 0) return ERROR_PARAMETER;
  i_pool.mutex_lock();
  // The length includes the ending zero, since the search in is_on_ignore_list finds the next
  // entry by it.
  int result = i_pool.append_string(word, static_cast<int>(std::strlen(word)) + 1);
  i_pool.mutex_unlock();
  return result < 0 ? result : 0;
}

namespace {

bool is_segment_apostrophe(unsigned char c) { return c == 0x27 || c == 0x92; }
// Unlike is_joiner, this leaves out the ampersand and 0xB4, so either of them ends a segment's
// word.
bool is_segment_joiner(unsigned char c) { return is_segment_apostrophe(c) || c == ')' || c == '-'; }
bool segment_possessive_at(const std::string& w, int k) {
  if (!is_segment_apostrophe(at(w, k)) || at(w, k + 1) != 's') return false;
  return k + 2 >= static_cast<int>(w.size()) || !is_letter(at(w, k + 2));
}

}  // namespace

// Conditions one segment of a word. With a segment given, the range is computed from it and handed
// back through it; word and flags are replaced as in the other overload, and ERROR_SYNTAX changes
// nothing.
int spell_check::condition_word(sc_range_s* segment) {
  const std::string w = word;
  const int n = static_cast<int>(w.size());
  auto size = [&](int i) { return size_of_ent(at(w, i), i); };
  sc_word_flags_s f;
  f.markup = flags.markup;
  f.all_capitals = true;
  // The lead: only an opening parenthesis is looked at.
  int p = 0, lead_size = 0;
  while (p < n && !is_word_character(at(w, p))) lead_size += size(p++);
  if (p >= n) return ERROR_SYNTAX;
  f.lead_count = p;
  if (p > 0 && at(w, p - 1) == '(') {
    f.open_parenthesis = true;
    f.lead_count--;
    lead_size -= size(p - 1);
  }
  if (at(w, p) >= 'A' && at(w, p) <= 'Z') f.initial_capital = true;
  // The scan: after a joiner or a single period only letters go on.
  int k = p, j = p;
  bool letters_only = false;
  while (k < n) {
    const unsigned char c = at(w, k);
    if (xString::is_digit(static_cast<char>(c))) {
      f.has_digit = true;
      if (k == p) f.numeric = true;
      if (k > 0 && at(w, k - 1) == 's') f.numeric = false;
    } else if (!(c == 's' && at(w, k + 1) != 's')) {
      f.numeric = false;
    }
    if (c >= 'a' && c <= 'z') f.all_capitals = false;
    if (segment_possessive_at(w, k)) {
      f.possessive = true;
      break;
    }
    if (c == '(') break;
    // Several joiners in a row are accepted as long as a letter follows: "and--or" stays one word
    // here. After a joiner a digit ends the scan, so "well-4" gives "well".
    if (is_segment_joiner(c) || (c == '.' && at(w, k - 1) != '.' && k > p)) {
      j = ++k;
      letters_only = true;
      continue;
    }
    const bool takes = letters_only ? is_letter(c) : is_word_character(c);
    if (!takes) break;
    letters_only = false;
    j = ++k;
  }
  // A final period stays with the word; trailing joiners before it go.
  bool period = j > p && at(w, j - 1) == '.';
  int end = period ? j - 1 : j;
  // A joiner dropped from the end takes a final period with it: "cat-." becomes "cat", whereas
  // "U.S." keeps its period.
  while (end > p && is_segment_joiner(at(w, end - 1))) {
    if (at(w, end - 1) == ')') f.close_parenthesis = true;
    --end;
    period = false;
  }
  if (end <= p) return ERROR_SYNTAX;
  j = period ? end + 1 : end;
  f.trailing_period = period;
  f.has_capital = f.all_capitals || f.initial_capital;
  f.word_end = j;
  sc_range_s r = segment != nullptr ? *segment : range;
  r.start_column += lead_size;
  int covered = 0;
  for (int i = p; i < j; ++i) covered += size(i);
  // The end is rebuilt from the start instead of being trimmed. For "(cat)" it is the start plus 1
  // for the opening parenthesis plus 3 for the letters, and the next line adds 1 for the closing
  // one.
  r.end_column = r.start_column + (f.open_parenthesis ? size(p - 1) : 0) + covered;
  if (f.open_parenthesis && f.close_parenthesis) r.end_column += 1;
  r.end_line = r.start_line;
  word = w.substr(static_cast<size_t>(p), static_cast<size_t>(j - p));
  flags = f;
  if (segment != nullptr) *segment = r;
  return 0;
}
