// Table exchange: the type of a cell from its words (empty, nil, text,
// header, financial, leader), the tests for the pieces of amounts that a
// word processor splits across cells, and the rejoining of those pieces.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_classify.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Translate/exchange/table_exchange.h"

namespace {

using tec_detail::is_tec_space;
using tec_detail::tec_space_at;

// Sorts the text of a table cell into a type and puts split amounts back together. Typing cleans
// the text, cuts it into words, adds each word to a set of counters and hint bits, and then picks
// one type from the counters in a fixed order. The rejoining pass reads the type bits in the cell
// flags, so they must be set before it runs. It takes the cells typed financial or nil, tests the
// neighbours in the same row with the gutter tests below, and moves accepted text into the
// amount's cell. Neighbours are emptied in place, so cell positions stay the same.
const char* const kPeriodWords[] = {"month", "months", "period", "ended", "ending", "three", "six.", "nine", "as", "of"};
const char* const kNeutralWords[] = {"average", "weight", "weighted", "price", "exercise", "share", "shares",
                                     "per",     "par",    "value",    "actual", "forma",    "fund"};
const char* const kHeadingWords[] = {"unaudited", "audited", "thousands", "millions", "shares", "page"};

// Compares whole words without regard to case by setting bit 0x20 on both sides; a byte of 0x80 or
// above ends the match. Both strings must end together: "Month" matches "month" but "mont" does
// not.
bool in_word_list(const char* word, const char* const* list, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const char* a = word;
    const char* b = list[i];
    while (*a && *b && (*a | 0x20) == (*b | 0x20) && !((*a & 0x80))) ++a, ++b;
    if (!*a && !*b) return true;
  }
  return false;
}

bool is_currency_char(unsigned char c) { return xString::is_currency(static_cast<char>(c)); }
bool is_dash_char(unsigned char c) { return c == '-' || c == 0x96 || c == 0x97; }
bool is_digit_char(unsigned char c) { return c >= '0' && c <= '9'; }

// The class sits in bits 16 to 19 of the item type, so 0x40020000 gives class 2. The bits above
// and below it carry details that the cases of classify_word test on their own.
uint32_t item_class(uint32_t type) { return (type >> 16) & 0xF; }

// The white-space separated words of a text, each at most 255 characters.
template <typename F>
void for_each_word(const char* text, F&& visit) {
  const char* p = text;
  char word[256];
  while (*p) {
    while (*p && tec_space_at(text, p)) p += tec_space_at(text, p);
    if (!*p) break;
    size_t n = 0;
    while (*p && !tec_space_at(text, p)) {
      // Characters past 255 are dropped but still consumed, so a run of 300 characters is visited
      // once, with length 255, and not as two words.
      if (n < sizeof word - 1) word[n++] = *p;
      ++p;
    }
    word[n] = 0;
    // The buffer is reused for the next word, so the visitor must copy what it wants to keep.
    visit(word, n);
  }
}

// Running totals for one cell. "read" counts each word whatever its class, while "numbers" is a
// weight: some numbers add 2, so a value of exactly 1 means one plain number. "dash_sum" adds up
// the lengths of the rules.
struct word_counts {
  int words = 0, period = 0, neutral = 0, numbers = 0, leaders = 0, rules = 0, currency = 0, dash_sum = 0,
      read = 0;
};

void classify_word(const char* word, size_t length, word_counts& n, uint32_t& hints) {
  ++n.read;
  const uint32_t type = xString::get_item_type(word);
  switch (item_class(type)) {
    case 0:  // mixed
      // A currency sign joined to a rule counts as both: "$--" adds one rule, one currency sign
      // and a dash sum of 2, which get_cell_type then takes as nil.
      if (length > 1 && xString::is_currency(word) && item_class(xString::get_item_type(word + 1)) == 5) {
        ++n.rules;
        ++n.currency;
        n.dash_sum += static_cast<int>(length) - 1;
      } else {
        if (length) ++n.words;
      }
      break;
    case 1: {  // word
      // A short word with this flag is left out when one plain number came before it, so the cell
      // can still be financial. The order matters: the same word ahead of the number is counted.
      if ((type & 0x2000000u) && length < 5 && n.numbers == 1) break;
      ++n.words;
      if (type & 0x4000000u) {
        int weight = 0;
        const int at = xString::is_leader_back_fill(word, &weight);
        // More than three characters must follow from the found position: position 5 in a word of
        // 9 leaves 4 and sets the hint. The word stays counted as a word either way.
        if (at >= 0 && static_cast<int>(length) - at > 3) hints |= TEC_HINT_LEADER;
      }
      char scrubbed[256];
      // Scrubbing works in place, so it gets a copy. The length is at most 255, which leaves room
      // for the closing zero.
      std::memcpy(scrubbed, word, length + 1);
      table_exchange::scrub_word(scrubbed);
      // Two values of this three-bit field count as period words without a look at the lists. The
      // chain below credits a word to one group at most.
      const uint32_t lexicon = type & 0x70000000u;
      if (lexicon == 0x10000000u || lexicon == 0x20000000u ||
          in_word_list(scrubbed, kPeriodWords, std::size(kPeriodWords)))
        ++n.period;
      else if (in_word_list(scrubbed, kNeutralWords, std::size(kNeutralWords)))
        ++n.neutral;
      else if (in_word_list(scrubbed, kHeadingWords, std::size(kHeadingWords)))
        hints |= ME_CF_HINT_HEADER;
      break;
    }
    case 2:  // number
      if ((type & 0xFF000000u) == 0x40000000u) {
        // Adding 2 keeps the cell out of the financial branch, which wants a total of exactly 1.
        n.numbers += 2;
        SYSTEMTIME st{};
        if (date::string_to_date(word, &st, 0, nullptr) >= 0) hints |= ME_CF_HINT_DATE;
      } else {
        ++n.numbers;
        if ((type & 0x700000u) == 0x200000u) hints |= ME_CF_HINT_DATE;
        if ((type & 0x700000u) == 0x100000u) hints |= ME_CF_HINT_YEAR;
      }
      break;
    case 3:  // number ending in punctuation
      // Counted as a word, so its cell cannot become financial. The two subtypes below are neutral
      // as well, which keeps them from tipping a heading towards text.
      ++n.words;
      if ((type & 0x700000u) == 0x100000u || (type & 0x700000u) == 0x200000u) ++n.neutral;
      if ((type & 0x700000u) == 0x100000u) hints |= ME_CF_HINT_YEAR;
      break;
    case 4:  // leader
      ++n.leaders;
      if ((type & 0xFFFu) >= 4) hints |= TEC_HINT_LEADER;
      break;
    case 5:  // rule
      ++n.rules;
      n.dash_sum += static_cast<int>(length);
      break;
    case 6:
      ++n.currency;
      break;
    case 7:  // nil dash
      ++n.rules;
      // A nil dash stands for at least one currency sign but adds none to a sign already read. A
      // sign followed by a nil dash thus ends with currency 1, read 2 and dash sum 1, which is
      // nil. The count also keeps a row of separate nil dashes out of the leader branch.
      n.currency = std::max(n.currency, 1);
      n.dash_sum += 1;
      break;
    default:  // dates and times are not counted
      break;
  }
}

}  // namespace

// The flags are both input and output: TEC_CF_NOT_PLAIN is read, the type bits are replaced, and
// hints are added to those already there, so a second call does not clear old hints. Null text is
// typed as empty text.
int table_exchange::get_cell_type(const char* text, uint32_t* cell_flags) {
  if (!cell_flags) return ERROR_PARAMETER;
  char work[512];
  // The result is not checked: a text too long for the buffer is typed by the part that fits, at
  // most 511 characters.
  scrub_leading_spaces(text ? text : "", work, sizeof work);
  word_counts n;
  uint32_t hints = 0;
  for_each_word(work, [&](const char* word, size_t length) { classify_word(word, length, n, hints); });
  uint32_t type;
  // Tested first, so such a cell is text even when it has no words. The hints found are still
  // stored.
  if (*cell_flags & TEC_CF_NOT_PLAIN) {
    type = ME_CF_TYPE_TEXT;
  } else if (n.read == 0) {
    type = ME_CF_TYPE_EMPTY;
  } else if (n.words) {
    if (n.period) hints |= ME_CF_HINT_DATE;
    // Fewer than half the words: a single ordinary word is text.
    if ((n.period + n.neutral) * 2 < n.words) {
      type = ME_CF_TYPE_TEXT;
    } else {
      type = ME_CF_TYPE_HEADER;
      hints |= ME_CF_HINT_HEADER;
    }
  } else if (n.numbers == 1) {
    // Reached only without counted words. Currency signs and leaders beside the single number do
    // not prevent this type.
    type = ME_CF_TYPE_FINANCIAL;
  } else if (n.dash_sum >= 1 && n.dash_sum <= 3 && (n.read == 1 || (n.read == 2 && n.currency == 1))) {
    // A lone rule of three dashes is nil; one of four fails the limit and goes on to the leader
    // test.
    type = ME_CF_TYPE_NIL;
  } else if (n.rules >= 1 && !n.numbers && !n.currency && !n.leaders) {
    type = ME_CF_TYPE_LEADER;
    if (std::strchr(work, '=')) hints |= TEC_HINT_DOUBLE_RULE;
  } else {
    type = ME_CF_TYPE_UNKNOWN;
  }
  *cell_flags = (*cell_flags & ~ME_CF_TYPE_MASK) | type | hints;
  return 0;
}

// ---- Scrubbing ----

int table_exchange::scrub_cell_spaces(const char* source, char* destination, int size) {
  // Removes all white space and returns how much was removed: "1 234" becomes "1234" with result
  // 1. A size of 0 or less sets no limit.
  if (!source || !destination) return ERROR_PARAMETER;
  int removed = 0, n = 0;
  for (const char* p = source; *p; ++p) {
    if (const int space = tec_space_at(source, p)) {
      removed += space;
      p += space - 1;
      continue;
    }
    // Keeps at most size - 2 characters, so a size of 256 holds 254. On overflow the destination
    // still holds the part that fitted, closed with a zero.
    if (size > 0 && n >= size - 2) {
      destination[n] = 0;
      return ERROR_OVERFLOW;
    }
    destination[n++] = *p;
  }
  destination[n] = 0;
  return removed;
}

// Drops leading white space and turns each inner run into one blank: "  a   b " becomes "a b". The
// result counts the leading part only, here 2.
int table_exchange::scrub_leading_spaces(const char* source, char* destination, int size) {
  if (!source || !destination) return ERROR_PARAMETER;
  const char* p = source;
  int dropped = 0;
  while (*p && tec_space_at(source, p)) {
    const int space = tec_space_at(source, p);
    p += space;
    dropped += space;
  }
  int n = 0;
  bool blank = false;
  for (; *p; ++p) {
    if (const int space = tec_space_at(source, p)) {
      blank = true;
      p += space - 1;
      continue;
    }
    // A pending blank and the character after it are written together or not at all, so neither a
    // cut nor trailing white space leaves a blank at the end.
    const int need = blank ? 2 : 1;
    if (size > 0 && n + need > size - 1) {
      destination[n] = 0;
      return dropped | ERROR_OVERFLOW;
    }
    if (blank) destination[n++] = ' ';
    blank = false;
    destination[n++] = *p;
  }
  destination[n] = 0;
  return dropped;
}

// Keeps letters and digits only, in place, so "Ended:" can match a list entry. The write position
// never passes the read position.
int table_exchange::scrub_word(char* word) {
  if (!word) return ERROR_PARAMETER;
  char* out = word;
  for (char* p = word; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (is_digit_char(c) || xString::is_alpha(static_cast<char>(c))) *out++ = *p;
  }
  *out = 0;
  return 0;
}

// ---- Tests of pieces ----

int table_exchange::is_currency_gutter(const char* text) {
  if (!text || !text[0]) return 0;
  const unsigned char a = static_cast<unsigned char>(text[0]), b = static_cast<unsigned char>(text[1]);
  // Accepts a sign alone or a sign with an opening parenthesis in either order, and nothing more.
  // Testing b for zero first avoids reading past the end of a one-character text.
  if (is_currency_char(a) && (b == 0 || (b == '(' && text[2] == 0))) return 1;
  if (a == '(' && is_currency_char(b) && text[2] == 0) return 1;
  return 0;
}

// Accepts what may close an amount: ")", "%", ")%", a short reference in parentheses, or a run of
// marks. The alignment matters only for numbers in parentheses.
int table_exchange::is_right_hand_gutter(const char* text, int alignment) {
  if (!text || !text[0]) return 0;
  const char* p = text;
  if (*p == ')') ++p;
  if (*p == 0 || *p == '%') return 1;
  if (*p == '(') {
    const size_t length = std::strlen(p);
    // Three or four characters leave one or two inside, so the conversion to a number below cannot
    // overflow.
    if (length < 3 || length > 4 || p[length - 1] != ')') return 0;
    const std::string inside(p + 1, length - 2);
    const bool decimal = std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (alignment == 1 && decimal) {
      const int value = std::stoi(inside);
      // With alignment 1, "(12)" is taken as a reference and "(21)" is not.
      return value >= 1 && value <= 20 ? 1 : 0;
    }
    return inside.size() == 1 && xString::is_alpha(inside[0]) ? 1 : 0;
  }
  static const unsigned char marks[] = {'!', '#', '*', '^', 0x86, 0x87, 0x95, 0xA4, 0xA7, 0xAA,
                                        0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB9, 0xBA};
  for (; *p; ++p)
    if (std::find(std::begin(marks), std::end(marks), static_cast<unsigned char>(*p)) == std::end(marks)) return 0;
  return 1;
}

// At least one dash is needed, so empty or blank text is not nil. The number of dashes has no
// limit here, unlike in get_cell_type.
int table_exchange::is_nil(const char* text) {
  if (!text) return 0;
  bool dash = false;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (is_dash_char(c))
      dash = true;
    else if (c != '\t' && c != '\r' && c != ' ' && c != 0xA0)
      return 0;
  }
  return dash ? 1 : 0;
}

int table_exchange::is_currency_nil_exception(const char* text) {
  if (!text || !text[0] || !text[1]) return 0;
  return xString::is_currency(text) && item_class(xString::get_item_type(text + 1)) == 5 ? 1 : 0;
}

// The three parts in sequence give back the text without its white space: "$(1,234)%" splits into
// "$(", "1,234" and ")%". The caller's number and suffix buffers need up to 255 bytes each. Null
// options keep "%" with the number.
int table_exchange::break_cell_components(const char* text, char* prefix, char* number, char* suffix,
                                          const tec_html_wo_s* options) {
  if (!text || !prefix || !number || !suffix) return ERROR_PARAMETER;
  // 1: the text without white space, at most 254 characters.
  char work[256];
  int n = 0;
  for (const char* p = text; *p && n < 254; ++p) {
    if (const int space = tec_space_at(text, p)) {
      p += space - 1;
      continue;
    }
    work[n++] = *p;
  }
  work[n] = 0;
  // 2: the prefix.
  int at = 0;
  // The two-character forms come first; otherwise "$(" would give a prefix of "$" alone.
  if ((work[0] == '(' && is_currency_char(static_cast<unsigned char>(work[1]))) ||
      (is_currency_char(static_cast<unsigned char>(work[0])) && work[1] == '('))
    at = 2;
  else if (is_currency_char(static_cast<unsigned char>(work[0])))
    at = 1;
  std::memcpy(prefix, work, static_cast<size_t>(at));
  prefix[at] = 0;
  // 3: the number.
  const bool percent_in_gutter = options && options->percent_in_gutter;
  int k = at;
  for (; work[k]; ++k) {
    const unsigned char c = static_cast<unsigned char>(work[k]);
    // A parenthesis straight after a digit or dash ends the number, so "12(1)" gives "12" and
    // "(1)". One at the very start belongs to the number.
    if (c == '(' && k > at) {
      const unsigned char before = static_cast<unsigned char>(work[k - 1]);
      if (is_dash_char(before) || is_digit_char(before)) break;
    }
    const bool part = is_digit_char(c) || c == '(' || c == '+' || c == ',' || c == '-' || c == '.' || c == 0x96 ||
                      c == 0x97 || (c == '%' && !percent_in_gutter);
    if (!part) break;
  }
  std::memcpy(number, work + at, static_cast<size_t>(k - at));
  number[k - at] = 0;
  // 4: the rest.
  std::strcpy(suffix, work + k);
  return 0;
}

// ---- Rejoining split amounts ----

int table_exchange::first_cell_of_body() {
  // Without a heading the body starts at cell 0. When no cell reaches the body row, the result is
  // the cell count, one past the last cell.
  if (body_row <= 0) return 0;
  for (int i = 0; i < cell_count(); ++i)
    if (cells[static_cast<size_t>(i)].r_x >= body_row) return i;
  return cell_count();
}

// Works through the cells in list order and rewrites amounts in place. An error from set_cell_text
// ends the pass at once, and cells joined before it stay joined.
int table_exchange::consolidate_financial_cells() {
  // 1: the start cell and the per-column cache (-1 not yet tested).
  const int start = first_cell_of_body();
  int gutter_cache[TEC_COLUMNS];
  std::fill(std::begin(gutter_cache), std::end(gutter_cache), -1);
  char work[512], other[512];
  for (int i = 0; i < cell_count(); ++i) {
    tec_cell_s* c = &cells[static_cast<size_t>(i)];
    const uint32_t type = c->cell_flags & ME_CF_TYPE_MASK;
    if (c->cell_flags & TEC_CF_DELETED) continue;
    if (type != ME_CF_TYPE_FINANCIAL && type != ME_CF_TYPE_NIL) continue;
    // 2: the work text.
    const char* own = cell_text(c);
    if (std::strlen(own) > 1024) continue;
    const int removed = scrub_cell_spaces(own, work, 256);
    // An amount that does not fit is left exactly as it was.
    if (removed < 0 || std::strlen(work) > 254) continue;
    bool changed = removed > 0;
    // 3: a currency gutter on the left.
    if (i > 0) {
      tec_cell_s* prev = &cells[static_cast<size_t>(i - 1)];
      const char* ptext = cell_text(prev);
      // List neighbours can belong to different rows, so the row is compared before the text. The
      // length limit keeps the joined text within the 254 characters a scrubbed amount may have.
      if (prev->r_x == c->r_x && ptext[0] && std::strlen(ptext) < 256 && scrub_cell_spaces(ptext, other, 256) >= 0 &&
          is_currency_gutter(other) && std::strlen(other) + std::strlen(work) <= 254) {
        std::string joined = std::string(other) + work;
        std::strcpy(work, joined.c_str());
        // The neighbour's text now belongs to the amount; leaving it here would show the sign
        // twice.
        prev->o_data = 0;
        prev->cell_flags = (prev->cell_flags & ~(ME_CF_TYPE_MASK | 0xFF00u)) | ME_CF_TYPE_EMPTY;
        // The joined text is no longer the cell's source: it is written as text.
        c->style.mix = 0;
        changed = true;
      }
    }
    // 4: a closing mark on the right.
    if (i + 1 < cell_count() && c->c_x >= 0 && c->c_x < 255) {
      tec_cell_s* next = &cells[static_cast<size_t>(i + 1)];
      const char* ntext = cell_text(next);
      if (next->r_x == c->r_x && ntext[0] && std::strlen(ntext) < 1024 && scrub_cell_spaces(ntext, other, 256) >= 0 &&
          std::strlen(other) <= 254) {
        // The slot is the amount's own column, while the question is about the column to its
        // right. The first answer that is not negative serves the later rows too.
        int& cached = gutter_cache[c->c_x];
        if (cached < 0) cached = is_column_gutter(next->c_x, start);
        const bool footnote = (next->cell_flags & TEC_CF_FOOTNOTE_MARK) != 0;
        int alignment = 1;
        // The alignment is taken only when the property is set and its top five bits match;
        // otherwise it stays 1. Value 4 is treated as 1 as well.
        if (!footnote && next->k_text_align != 0xFFFFFFFFu && (next->k_text_align & 0xF8000000u) == 0x38000000u) {
          alignment = static_cast<int>(next->k_text_align & 0xFFFF);
          if (alignment == 4) alignment = 1;
        }
        // The column as a whole must be a gutter and this cell must fit too. A cell flagged as a
        // footnote mark skips the text test.
        if (cached == 1 && (footnote || is_right_hand_gutter(other, alignment))) {
          std::string joined = work;
          // The byte separates the mark from the digits: without it, footnote 1 after "1,234"
          // would read as "1,2341".
          if (footnote) joined += '\x13';
          joined += other;
          if (joined.size() > 255) joined.resize(255);
          next->o_data = 0;
          next->cell_flags = (next->cell_flags & ~(ME_CF_TYPE_MASK | 0xFF00u)) | ME_CF_TYPE_EMPTY;
          cells[static_cast<size_t>(i)].style.mix = 0;
          if (const int rc = set_cell_text(&cells[static_cast<size_t>(i)], joined.c_str()); rc < 0) return rc;
          // The joined text already contains a sign taken from the left in step 3, as in "($", "5"
          // and ")" giving "($5)". Going on to step 5 would overwrite it with the text lacking the
          // closing mark.
          continue;
        }
      }
    }
    // 5: the scrubbed or joined text.
    if (changed)
      if (const int rc = set_cell_text(&cells[static_cast<size_t>(i)], work); rc < 0) return rc;
  }
  return 0;
}
