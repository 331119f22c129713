// Line analysis: every line of the range measured, its words classified and
// counted, six scores given (paragraph, list, heading, table, rule, page
// number); then the document statistics every later stage decides from.
#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_classify.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// Turns the raw lines of a range into scored records, with their words in one shared table, and
// then derives statistics over the whole range. collect_line_data drives the work: get_line_data
// fills the counts, margins and words of a line, and the tests that follow score it from those.
// The order of the tests matters, because the list test sets a flag the paragraph test reads, the
// paragraph test sets flags the table and heading tests read, and the heading test skips a line
// already scored as a rule. collect_vertical_data and collect_rough_margin_data read the finished
// records, so they must run after collect_line_data has set line_count.
constexpr uint32_t REVISION_BITS = 0x600000;
// Compared with a strict "greater than": a word ending at column 10 and the next starting at 16
// make a wide gap, a start at 15 does not.
constexpr int WIDE_GAP = 5;

bool is_space(char c) { return c == ' ' || c == '\t'; }
// A letter is upper case when lower-casing changes it, so a character that has no lower-case form
// is not a capital.
bool is_upper_letter(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return xString::ansi_lower(b) != b;
}
uint32_t item_class(uint32_t type) { return type & WT_TYPE_ITEM_MASK; }
// Shifted down so that callers can compare the subtype with small numbers such as 1 and 2.
uint32_t number_subtype(uint32_t type) { return (type & WT_NUMBER_MASK) >> 20; }
bool is_number_or_serial(uint32_t type) {
  return item_class(type) == WT_TYPE_NUMBER || item_class(type) == WT_TYPE_NUMBER_SERIAL;
}
int clamp_score(int score) { return std::clamp(score, 0, 100); }

// The text of a word with blanks squeezed out: the joined markers "[ ]" and
// "- 12 -" read as "[_]" and "-12-".
std::string marker_text(const char* line, const rt_word_s& word) {
  std::string text;
  for (int i = word.start; i < word.end; ++i)
    if (!is_space(line[i])) text += line[i];
  if (text == "[]") return "[_]";
  if (text == "()") return "(_)";
  return text;
}

// Only the text is lowered, so the prefix must be given in lower case or it will not match.
bool starts_with_no_case(const char* text, int length, const char* prefix) {
  const int n = static_cast<int>(std::strlen(prefix));
  if (length < n) return false;
  for (int i = 0; i < n; ++i)
    if (xString::ansi_lower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i])) return false;
  return true;
}

// Markers the word scanner cuts into pieces are joined at the start of a
// line: a blank check box "[ ]" or "( )", and a page number between
// dashes written with blanks ("- 12 -"). Returns the end column of the
// joined marker, or 0.
int joined_marker_end(const char* line, int start, int length) {
  const char open = line[start];
  // The closing sign must end the line or be followed by a blank, so "[ ]x" is not joined.
  if ((open == '[' || open == '(') && start + 2 < length && line[start + 1] == ' ' &&
      line[start + 2] == (open == '[' ? ']' : ')') && (start + 3 == length || is_space(line[start + 3])))
    return start + 3;
  if (open == '-' && start + 1 < length && is_space(line[start + 1])) {
    int i = start + 1;
    while (i < length && is_space(line[i])) ++i;
    const int digits = i;
    while (i < length && xString::is_digit(line[i])) ++i;
    // One to four digits are accepted. In "- 12 -" the digits start at column 2 and stop at 4, the
    // closing dash is at 5, and 6 is returned.
    if (i == digits || i - digits > 4) return 0;
    while (i < length && is_space(line[i])) ++i;
    if (i < length && line[i] == '-' && (i + 1 == length || is_space(line[i + 1]))) return i + 1;
  }
  return 0;
}

}  // namespace

// Growing may move the table, so a pointer or reference into words must not be kept across this
// call. When memory runs out, word_count is unchanged and nothing is added.
int reformat::add_word(int start, int end, uint32_t type) {
  try {
    // The table grows by its step when only two free records remain.
    if (words.size() < static_cast<size_t>(word_count) + 3) words.resize(words.size() + WORD_GROWTH_STEP);
  } catch (const std::bad_alloc&) {
    return ERROR_OVERFLOW;
  }
  words[static_cast<size_t>(word_count++)] = rt_word_s{start, end, type};
  return 0;
}

// One marked character is enough to flag the whole line. Without attributes the line simply stays
// unflagged.
int reformat::get_line_revisions(rt_line_s* record, const uint32_t* attributes, int count) {
  if (record == nullptr || attributes == nullptr) return 0;
  for (int i = 0; i < count; ++i)
    if (attributes[i] & REVISION_BITS) {
      record->flags |= RT_LINE_REVISED;
      break;
    }
  return 0;
}

// Clearing the record first sets all its counts, flags and scores to zero, which is how blank and
// break lines keep zero scores. The words of the line lie together from first_word on, and each
// successful return goes through finish.
int reformat::get_line_data(rt_line_s* record, const char* line, int length) {
  std::memset(record, 0, sizeof *record);
  record->first_word = word_count;
  record->element = -1;
  record->type_letter = '-';
  // The word count is set and the terminator record written; the next
  // line's words start after it.
  auto finish = [&](int result) {
    if (result < 0) return result;
    // Counted before the terminator is added, so the terminator is not one of the line's words.
    record->word_count = word_count - record->first_word;
    return add_word(0, 0, 0xFFFFFFFFu);
  };
  if (length > 0 && line[0] == 0x0C) {
    record->brk = 1;
    return finish(0);
  }
  int first = 0;
  while (first < length && is_space(line[first])) ++first;
  if (first == length) {
    record->blk = 1;
    return finish(0);
  }
  int end = length;
  while (end > first && is_space(line[end - 1])) --end;
  record->l_m = first;
  // The right margin is the column after the last non-blank character, so loops over the line run
  // while the index is below it.
  record->r_m = end;
  if (end - first == 6 && starts_with_no_case(line + first, 6, "<page>")) {
    record->brk = 1;
    return finish(0);
  }

  // The words, classified and counted, in a copy of the line whose NULs
  // read as blanks; each word is classified in place, ended for the moment
  // by a NUL of its own.
  std::string& text = scan_text;
  text.assign(line, static_cast<size_t>(end));
  // Without this a NUL inside the line would look like the end of the string to code that reads up
  // to a NUL.
  std::replace(text.begin(), text.end(), '\0', ' ');
  char* base = text.data();
  const char* cursor = base + first;
  int previous_end = -1;
  size_t word_length = 0;
  bool first_word = true;
  std::string marker;
  while (cursor < base + end) {
    int start = 0, stop = 0;
    // Only the start of the line is tried; a "[ ]" further along is left to the word scanner.
    int joined = first_word ? joined_marker_end(base, first, end) : 0;
    const char* word = nullptr;
    if (joined > 0) {
      start = first;
      stop = joined;
      // The squeezed text is used just for classifying. The table keeps the original columns, and
      // line_list_test squeezes the word again when it needs it.
      marker = marker_text(base, rt_word_s{start, stop, 0});
      word = marker.c_str();
      cursor = base + stop;
    } else {
      const char* found = xString::next_plain_word(cursor, &word_length);
      if (found == nullptr || word_length == 0) break;
      start = static_cast<int>(found - base);
      stop = start + static_cast<int>(word_length);
      word = found;
      cursor = found + word_length;
    }
    first_word = false;
    // The first word has no predecessor, so indentation never counts as a wide gap.
    if (previous_end >= 0 && start - previous_end > WIDE_GAP) ++record->ws;
    previous_end = stop;
    uint32_t type = 0;
    if (joined > 0) {
      type = xString::get_item_type(word);
    } else {
      // The character must be put back before scanning goes on. For the last word, stop is the
      // string's own terminator, and a NUL is written over a NUL.
      const char after = base[stop];
      base[stop] = 0;
      type = xString::get_item_type(word);
      base[stop] = after;
    }
    switch (item_class(type)) {
      case WT_TYPE_WORD:
        switch (type & WT_WORD_MASK) {
          case WT_WORD_LOWER: ++record->lc; break;
          case WT_WORD_UPPER: ++record->uc; break;
          case WT_WORD_INITIAL: ++record->tw; break;
          default: ++record->uw; break;
        }
        if (type & WT_WORD_TRAIL_PUNCTUATION) ++record->sc;
        break;
      case WT_TYPE_NUMBER:
        // A badly formed number counts as an unclassified word and is stored as type 0, so it adds
        // nothing to the number count.
        if (type & WT_NUMBER_BAD_FORMAT) {
          ++record->uw;
          type = 0;
        } else {
          ++record->tn;
        }
        break;
      case WT_TYPE_NUMBER_SERIAL: ++record->sn; break;
      case WT_TYPE_LEADER: ++record->fc; break;
      case WT_TYPE_RULER: ++record->rc; break;
      case WT_TYPE_CURRENCY_LEADER: break;
      default: type = 0; break;
    }
    int result = add_word(start, stop, type);
    if (result < 0) return result;
  }

  // The end of the line.
  if (end - first >= 2) {
    // A line of a single character gets none of the end flags.
    const char last = base[end - 1];
    if (xString::is_sentence_delimiter(last)) record->flags |= RT_LINE_ENDS_DELIMITER;
    if (last == '.') record->flags |= RT_LINE_ENDS_PERIOD;
    if (last == ':') record->flags |= RT_LINE_ENDS_COLON;
  }

  // Words that belong together: a number followed by a word, and dates and
  // titles followed by their numbers.
  rt_word_s* w = words.data() + record->first_word;
  const int count = word_count - record->first_word;
  // The number count is lowered only for a plain number; a serial number keeps its place in sn.
  // The word counts are not raised, so a converted number does not add to later word totals.
  auto make_plain = [&](int i) {
    if (item_class(w[i].type) == WT_TYPE_NUMBER) --record->tn;
    w[i].type = WT_TYPE_WORD;
  };
  for (int i = 0; i < count; ++i) {
    const uint32_t type = w[i].type;
    // In "12 apples" the 12 stops counting as a number, since it reads as running text and not as
    // a table cell, but it keeps its type in the table.
    if (item_class(type) == WT_TYPE_NUMBER && i + 1 < count && item_class(w[i + 1].type) == WT_TYPE_WORD) {
      --record->tn;
      continue;
    }
    const uint32_t lexicon = type & WT_WORD_LEXICON_MASK;
    if (item_class(type) != WT_TYPE_WORD || (lexicon != WT_WORD_DATE_MONTH && lexicon != WT_WORD_HONORIFIC)) continue;
    if (i + 1 >= count || !is_number_or_serial(w[i + 1].type)) continue;
    const uint32_t subtype = number_subtype(w[i + 1].type);
    if (subtype == 1) {
      make_plain(i + 1);
      i += 1;
    } else if (subtype == 2) {
      // A subtype 2 number may take a following subtype 1 number with it. With the month at index
      // 0, both 1 and 2 become plain words and the loop goes on at 3.
      make_plain(i + 1);
      if (i + 2 < count && is_number_or_serial(w[i + 2].type) && number_subtype(w[i + 2].type) == 1) {
        make_plain(i + 2);
        i += 1;
      }
      i += 1;
    }
  }
  return finish(0);
}

// Lines with leaders are never list items. The second word is tried only when the first is not
// accepted as a marker.
int reformat::line_list_test(rt_line_s* record, const char* line) {
  if (record->fc > 0 || record->word_count == 0) return 0;
  const rt_word_s* w = words.data() + record->first_word;
  auto accepted = [&](const rt_word_s& word, uint32_t* code) {
    if (word.end - word.start > 10) return false;
    *code = xString::get_list_type(marker_text(line, word).c_str());
    if (*code == 0) return false;
    // A bare letter without any list format is refused, as it could be an ordinary one-letter
    // word. Markers wider than 10 columns or counting past 200 are refused too.
    const bool style = (*code & LT_FORMAT_MASK) != 0;
    const uint32_t kind = *code & LT_TYPE_MASK;
    return (style || (kind != LT_TYPE_UPPER_ALPHA && kind != LT_TYPE_LOWER_ALPHA)) && (*code & LT_COUNT_MASK) <= 200;
  };
  uint32_t code = 0;
  if (accepted(w[0], &code)) {
    code |= RT_LINE_LIST_FIRST;
  } else if (record->word_count > 1 && accepted(w[1], &code)) {
    code |= RT_LINE_LIST_SECOND;
  } else {
    return 0;
  }
  const int words_on_line = record->lc + record->tw + record->uc;
  int lst = words_on_line > 4 ? 100 : 60;
  const uint32_t style = code & LT_FORMAT_MASK;
  // With no words beside it, a marker in this format scores as a page number, and the zero list
  // score keeps the list flags from being set below.
  if (style == LT_FORMAT_WINGS && words_on_line == 0) {
    lst = 0;
    record->pag = 90;
  } else if (style == 0 &&
             (words_on_line == 0 || (record->l_m == 0 && starts_with_no_case(line, record->r_m, "page")))) {
    // Both readings stay open here: the list score of 40 is still above 30, so the list flags are
    // set as well.
    record->pag = 60;
    lst = 40;
  }
  // The list code and the line flags share one word, so their bits must not overlap.
  if (lst > 30) record->flags |= code;
  record->lst = clamp_score(lst);
  return 0;
}

// With two or more numbers, or no words, the test leaves before setting any flag. The table test
// then sees no capital and takes its 20 points off.
int reformat::line_paragraph_test(rt_line_s* record, const char* line) {
  const int words_on_line = record->lc + record->uc + record->tw;
  if (record->tn > 1 || words_on_line == 0) return 0;
  int par = 8 * words_on_line;
  // Six lower-case words give 30 + 48 - 20 = 58 instead of 48; ten give 110, later clamped to 100.
  if (record->uc == 0 && record->tw == 0 && record->lc > 5) par = 5 * record->lc + 8 * words_on_line - 20;

  const rt_word_s* w = words.data() + record->first_word;
  // After a list marker the capital is looked for at the second word, where the item's own text
  // begins. This needs line_list_test to have run.
  int i = (record->flags & RT_LINE_LIST_FIRST) && record->word_count > 1 ? w[1].start : 0;
  while (i < record->r_m && is_space(line[i])) ++i;
  if (i < record->r_m && is_upper_letter(line[i])) {
    record->flags |= RT_LINE_CAPITAL;
    if (record->r_m > 50) par += 10;
  }
  if (record->l_m > 40) par -= 20;

  // Each period followed by blanks and a capital adds 20: in "Done. Next" the period at column 4
  // leads to the "N".
  for (int k = 0; k < record->r_m; ++k) {
    if (line[k] != '.' || k + 1 >= record->r_m || !is_space(line[k + 1])) continue;
    int next = k + 1;
    while (next < record->r_m && is_space(line[next])) ++next;
    if (next < record->r_m && is_upper_letter(line[next])) {
      par += 20;
      record->flags |= RT_LINE_SENTENCE_BREAK;
    }
  }

  // Closing quotes and parentheses are stepped over, so a line ending in a period and then a quote
  // still ends a sentence.
  int last = record->r_m - 1;
  while (last >= record->l_m) {
    const unsigned char c = static_cast<unsigned char>(line[last]);
    if (c != '"' && c != '\'' && c != ')' && c != 0x94 && c != 0x92) break;
    --last;
  }
  if (last >= record->l_m) {
    const char c = line[last];
    if (c == '.' || c == '!' || c == '?' || c == ':') {
      record->flags |= RT_LINE_ENDS_SENTENCE;
      if (record->r_m < 60) par += 10;
    }
  }
  par -= 20 * record->ws + 20 * record->fc;
  record->par = clamp_score(par);
  return 0;
}

// Serial numbers and leaders are not looked at, so they do not keep a line with a ruler from being
// a rule.
int reformat::line_rule_test(rt_line_s* record, const char*) {
  if (record->uc + record->lc + record->tw + record->tn + record->uw == 0 && record->rc > 0) record->rul = 100;
  return 0;
}

int reformat::line_table_test(rt_line_s* record, const char*) {
  if (record->tn + record->ws == 0) return 0;
  const rt_word_s* w = words.data() + record->first_word;
  // At least 1, because the gap and leader shares are divided by it.
  const int width = std::max(record->r_m, 1);
  int tab = 15 * record->ws;
  for (int i = 1; i < record->word_count; ++i) {
    const int gap = w[i].start - w[i - 1].end;
    if (gap > 4) tab += (gap - 4) * 100 / width;
  }
  tab += 15 * record->tn;
  if (record->tn == 0) tab -= 10;
  if (record->ws == 0) tab -= 20;
  if (record->fc > 0) {
    tab += 20;
    for (int i = 0; i < record->word_count; ++i)
      if (item_class(w[i].type) == WT_TYPE_LEADER) tab += (w[i].end - w[i].start) * 100 / width;
  }
  // This flag and the next come from line_paragraph_test, which must run first.
  if (!(record->flags & RT_LINE_CAPITAL)) tab -= 20;
  if (record->flags & RT_LINE_SENTENCE_BREAK) tab -= 20;
  record->tab = clamp_score(tab);
  return 0;
}

int reformat::line_heading_test(rt_line_s* record, const char* line) {
  const int n = record->tw + record->uc + record->lc;
  if (n == 0 || record->rul != 0) return 0;
  // The score climbs to 72 at nine words and falls to 40 at ten, so long lines need other signs to
  // pass as headings.
  int hed = n <= 5 ? 10 * n : n <= 9 ? 8 * n : 4 * n;

  const rt_word_s& first = words[static_cast<size_t>(record->first_word)];
  if (first.end - first.start < 20) {
    static const char* const heading_words[] = {"item", "part", "exhibit", "section"};
    const int width = first.end - first.start;
    bool listed = false;
    // The lengths must be equal as well, so "Parts" is not taken for "part".
    for (const char* word : heading_words)
      if (static_cast<int>(std::strlen(word)) == width && starts_with_no_case(line + first.start, width, word))
        listed = true;
    // A listed first word cancels the penalty for a sentence break, and earns 30 only when there
    // is no break.
    if (record->flags & RT_LINE_SENTENCE_BREAK) {
      if (!listed) hed -= 30;
    } else if (listed) {
      hed += 30;
    }
  }
  if (record->tn > 1) hed -= 10 * record->tn;
  // These add up. Three words with initial capitals, the first being "Part", give 30 + 30 + 30 =
  // 90, while an all lower-case line loses 50 here and 30 more below.
  if (record->uc == n) hed += 30;
  if (record->lc == n) hed -= 50;
  if (record->tw == n) hed += 30;
  if (record->lc > 0 && record->lc < record->tw) hed += 30;
  if (record->lc > record->tw) hed -= 30;
  hed -= 30 * record->ws + 50 * record->fc;
  record->hed = clamp_score(hed);
  return 0;
}

// The range includes both its ends, and lines must already hold a record for each line, since it
// is indexed here without being grown. On a failure line_count is not updated.
int reformat::collect_line_data() {
  const int total = last_line - first_line + 1;
  if (first_line < 0 || total <= 0) return ERROR_EOD;
  std::vector<char> text;
  std::vector<uint32_t> attributes;
  int last_percent = -1;
  for (int i = 0; i < total; ++i) {
    progress_percent(i, total, &last_percent);
    int length = 0;
    int result = read_range_line(first_line + i, &text, &attributes, &length);
    if (result < 0) return result;
    rt_line_s* record = &lines[static_cast<size_t>(i)];
    if ((result = get_line_data(record, text.data(), length)) < 0) return result;
    get_line_revisions(record, attributes.data(), length);
    // Blank and break lines have no words to judge and keep the zero scores they were cleared to.
    if (record->blk || record->brk) continue;
    line_list_test(record, text.data());
    line_paragraph_test(record, text.data());
    line_rule_test(record, text.data());
    line_table_test(record, text.data());
    line_heading_test(record, text.data());
  }
  // Every record left get_line_data without an element and with the letter '-'.
  line_count = total;
  return 0;
}

int reformat::collect_vertical_data() {
  int runs = 0, breaks = 0;
  for (int i = 0; i < line_count; ++i) {
    const rt_line_s& line = lines[static_cast<size_t>(i)];
    // Only the first line of a blank run counts, and a page break between blank lines starts a new
    // run.
    if (line.blk && (i == 0 || !lines[static_cast<size_t>(i - 1)].blk)) ++runs;
    if (line.brk) ++breaks;
  }
  // Runs per ten thousand lines: 3 runs in 60 lines give 500. The 64-bit product keeps a long
  // document from overflowing.
  blank_density = line_count > 0 ? static_cast<int>(static_cast<int64_t>(runs) * 10000 / line_count) : 0;
  // One more page than breaks, which also avoids dividing by zero: 120 lines with 2 breaks give
  // 40.
  lines_per_page = line_count / (1 + breaks);
  return 0;
}

int reformat::collect_rough_margin_data() {
  int64_t sum = 0;
  int count = 0, largest = 0, smallest = -1;
  bool any = false;
  for (int i = 0; i < line_count; ++i) {
    const rt_line_s& line = lines[static_cast<size_t>(i)];
    // Strong paragraph lines that neither start with a capital nor end a sentence are likely from
    // the middle of a paragraph, so their right edge shows where text wraps.
    if (line.par >= 96 && !(line.flags & (RT_LINE_CAPITAL | RT_LINE_ENDS_SENTENCE))) {
      sum += line.r_m;
      ++count;
    }
    if (line.par > 85) {
      any = true;
      largest = std::max(largest, line.r_m);
      smallest = smallest < 0 ? line.l_m : std::min(smallest, line.l_m);
    }
  }
  // Without such lines the widest likely paragraph line is used, capped at 132, and 0 when there
  // is none.
  if (count > 0)
    average_right_margin = static_cast<int>(sum / count) + 1;
  else
    average_right_margin = any ? std::min(largest, 132) : 0;
  // When no line qualified, or the value is not left of the right margin, smallest_left_margin
  // keeps what it held before.
  if (smallest >= 0 && smallest < average_right_margin) smallest_left_margin = smallest;
  return 0;
}
