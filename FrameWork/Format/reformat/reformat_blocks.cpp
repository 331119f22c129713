// Block recognition: candidate list items, then the passes that assign lines
// to paragraphs, headings, table blocks, rules and page breaks (a line
// belongs to the first element that claims it), and the adjustment of
// paragraphs and headings to the reflow options.
#include <algorithm>
#include <new>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_classify.h"

namespace {

constexpr int PASS_MODE_UNKNOWN = static_cast<int>(0xC6000001u);
// The mask drops the 0x100 bit that separates upper from lower case, so 0x400 and 0x500 both come
// out as 0x400 and one comparison covers both cases of a family.
constexpr uint32_t MARKER_FAMILY_MASK = 0xE00;  // letters 0x200/0x300, Roman 0x400/0x500

bool is_roman_marker(uint32_t code) { return (code & MARKER_FAMILY_MASK) == LT_TYPE_UPPER_ROMAN; }

}  // namespace

// ---- Line helpers ----

int reformat::first_word_width(int line) const {
  const rt_line_s& record = lines[static_cast<size_t>(line)];
  if (record.word_count == 0) return 0;
  const rt_word_s& word = words[static_cast<size_t>(record.first_word)];
  return word.end - word.start;
}

// Flags of a paragraph whose first line lies left of its body and starts
// with a marker.
int reformat::paragraph_flags_for(int line, int body_indent) const {
  const rt_line_s& record = lines[static_cast<size_t>(line)];
  // Both conditions are needed: a marker level with its body gives no hanging indent, and neither
  // does an unmarked line that merely starts further left. Roman is reported only together with
  // hanging.
  if (record.l_m >= body_indent || !(record.flags & RT_LINE_LIST_FIRST)) return 0;
  return static_cast<int>(RT_ELEMENT_HANGING | (is_roman_marker(record.flags) ? RT_ELEMENT_ROMAN : 0));
}

// The case of the letters matters later: collect_rules_top still accepts a line marked 't', but
// not one marked 'T'.
int reformat::translate_element_type(int type) {
  switch (type) {
    case RT_PARAGRAPH: return 'P';
    case RT_HEADING: return 'H';
    case RT_TABLE: return 't';
    case RT_TABLE_LAID: return 'T';
    case RT_RULE: return 'R';
    case RT_PAGE_BREAK: return 'B';
    case RT_SKIPPED: return 'S';
    default: return 'u';
  }
}

// Copies the record into the table, then stamps its index and letter on its lines, which is how
// the writers get from a line back to its element. The stamp overwrites what the lines held, so
// the caller decides beforehand whether it may claim them. Returns the new index, or ERROR_MEMORY.
int reformat::add_eam_record(const rt_element_s* element) {
  try {
    elements.push_back(*element);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // The index is right only while element_count equals the table's size before the append, so the
  // two must change together. A failed append has already returned, leaving the count and the
  // lines as they were.
  const int index = element_count++;
  rt_element_s& added = elements.back();
  const int letter = translate_element_type(added.type);
  for (int line = std::max(added.first_line, 0); line <= added.last_line && line < line_count; ++line) {
    rt_line_s& record = lines[static_cast<size_t>(line)];
    record.element = index;
    record.type_letter = letter;
    if (record.flags & RT_LINE_REVISED) added.flags |= RT_ELEMENT_REVISED;
  }
  return index;
}

// Counts the blank, unclaimed lines from the given line on and marks them 'S' without giving them
// an element, which write_html takes as a unit to skip. Callers store the count and step over that
// many lines. A start at line_count gives 0.
int reformat::collect_blank_lines(int line) {
  int count = 0;
  for (; line < line_count; ++line) {
    rt_line_s& record = lines[static_cast<size_t>(line)];
    if (!record.blk || record.element != -1) break;
    record.type_letter = 'S';
    ++count;
  }
  return count;
}

// ---- List items ----

int reformat::collect_list_build_block(rt_list_entry_s* entry) {
  // The entry comes out in one of two forms: a list paragraph with its number of lines in lc and
  // its score in lp_p, or a single line that carries the line's own par and hed scores. The caller
  // has to set s_y and l_type first.
  const int line = entry->s_y;
  const rt_line_s& first = lines[static_cast<size_t>(line)];
  const int two_thirds = average_right_margin / 3 * 2;
  entry->f_i = first.l_m;
  entry->i_width = first_word_width(line);
  // A value of -1 records that no text line follows directly, so the body indent is unknown. The
  // check box pass and collect_paragraphs_mid both test for it.
  entry->l_i = line + 1 < line_count && !is_blank_or_break(line + 1) ? lines[static_cast<size_t>(line + 1)].l_m : -1;
  const uint32_t kind = static_cast<uint32_t>(entry->l_type) & LT_TYPE_MASK;
  if (kind >= LT_TYPE_ARABIC && kind <= LT_TYPE_LOWER_ROMAN) entry->b_type |= RT_BLOCK_ORDERED;
  else if (kind == LT_TYPE_BULLET) entry->b_type |= RT_BLOCK_FAMILY_6;
  else if (kind == LT_TYPE_COMPOSITE) entry->b_type |= RT_BLOCK_FAMILY_7;
  else if (kind == LT_TYPE_CHECKBOX) entry->b_type |= RT_BLOCK_CHECK_BOX;
  entry->lc = 1;

  if (first.par >= 60 && first.r_m > two_thirds && (first.flags & RT_LINE_LIST_FIRST)) {
    int sum = first.par;
    for (int next = line + 1; next < line_count; ++next) {
      const rt_line_s& record = lines[static_cast<size_t>(next)];
      if (record.blk || record.brk || record.l_m != entry->l_i || (record.flags & RT_LINE_LIST_FIRST)) break;
      ++entry->lc;
      sum += record.par;
      if (record.r_m < two_thirds) break;
    }
    // Dividing by one less than the count favours continued items, and four or more lines gain a
    // bonus on top. Two lines at 70 give 140 / 1, capped to 100 below; four lines at 60, 30, 30
    // and 30 give (150 + 40 - 30) / 3 = 53, which is not enough.
    if (entry->lc > 3) sum = (sum + 10 * entry->lc - 30) / (entry->lc - 1);
    else if (entry->lc > 1) sum = sum / (entry->lc - 1);
    if (entry->lc > 1 && sum > 60) {
      entry->lp_p = std::min(sum, 100);
      // Only the kind bits are replaced. The ordered bit set above has to survive, because
      // collect_list_build_numbered_para looks for both.
      entry->b_type = (entry->b_type & ~RT_BLOCK_KIND_MASK) | RT_BLOCK_LIST_PARAGRAPH;
      return 0;
    }
  }
  // The loop may have counted lines for an item whose score then failed. Going back to 1 makes
  // collect_lists look at those lines again for markers of their own.
  entry->lc = 1;
  entry->par = first.par;
  entry->hed = first.hed;
  return 0;
}

// Letter items run on from "h." to "i.", which reads as Roman one. The
// nearest letter entry before each entry is kept while scanning, so the
// search back is one look.
static void letter_i_after_h(std::vector<rt_list_entry_s>& list, std::vector<rt_line_s>& lines) {
  long nearest_letter = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    rt_list_entry_s& entry = list[i];
    if (entry.no == 1 && (entry.l_type & MARKER_FAMILY_MASK) == LT_TYPE_UPPER_ROMAN && nearest_letter >= 0) {
      const rt_list_entry_s& letter = list[static_cast<size_t>(nearest_letter)];
      // Roman codes lie 0x200 above the letter codes of the same case: lower-case letters at 0x300
      // pair with lower-case Roman at 0x500, so "h." followed by "I." is left alone.
      const bool same_case = (letter.l_type & LT_TYPE_MASK) + 0x200 == (entry.l_type & LT_TYPE_MASK);
      if ((letter.l_type & LT_FORMAT_MASK) == (entry.l_type & LT_FORMAT_MASK) && letter.no == 8 && same_case) {
        // An "i." after "h." (number 8) becomes a letter with number 9, both in the entry and in
        // the flags of its line. The line has to change too, because paragraph_flags_for reads its
        // flags and would otherwise still report a Roman marker.
        const uint32_t marker = (static_cast<uint32_t>(letter.l_type) & LT_MASK) | 9;
        entry.l_type = static_cast<int32_t>((static_cast<uint32_t>(entry.l_type) & ~0xFFFFu) | marker);
        entry.no = 9;
        rt_line_s& line = lines[static_cast<size_t>(entry.s_y)];
        line.flags = (line.flags & ~0xFFFFu) | marker;
      }
    }
    if ((entry.l_type & MARKER_FAMILY_MASK) == LT_TYPE_UPPER_ALPHA) nearest_letter = static_cast<long>(i);
  }
}

int reformat::collect_list_build_checkbox_para() {
  size_t i = 0;
  while (i < list.size()) {
    if (!(list[i].b_type & RT_BLOCK_CHECK_BOX)) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    int indent = list[i].l_i;
    // An l_i of -1 fits whatever indent the run has, and the first known value binds the entries
    // after it. Indents of -1, 6, -1 and 6 make one run with indent 6; an 8 after them starts a
    // new run.
    while (end < list.size() && (list[end].b_type & RT_BLOCK_CHECK_BOX) && list[end].f_i == list[i].f_i &&
           (list[end].l_i == -1 || indent == -1 || list[end].l_i == indent)) {
      if (indent == -1) indent = list[end].l_i;
      ++end;
    }
    if (end - i >= 2) {
      for (size_t k = i; k < end; ++k) {
        list[k].b_type = (list[k].b_type & ~RT_BLOCK_KIND_MASK) | RT_BLOCK_LIST_PARAGRAPH | RT_BLOCK_CONFIRMED;
        list[k].lp_p = 100;
        list[k].l_i = indent;
      }
    }
    i = end;
  }
  return 0;
}

int reformat::collect_list_build_numbered_para() {
  int group = 0x2000001;
  for (size_t i = 0; i < list.size(); ++i) {
    rt_list_entry_s& head = list[i];
    if ((head.b_type & RT_BLOCK_CONFIRMED) || !(head.b_type & RT_BLOCK_ORDERED) ||
        (head.b_type & RT_BLOCK_KIND_MASK) != RT_BLOCK_LIST_PARAGRAPH)
      continue;
    head.id = group;
    head.b_type |= RT_BLOCK_CONFIRMED;
    std::vector<size_t> members{i};
    for (size_t k = i + 1; k < list.size(); ++k) {
      rt_list_entry_s& entry = list[k];
      if (entry.b_type & RT_BLOCK_CONFIRMED) continue;
      // An entry of the head's type joins at whatever indent it stands. Of the others, one left of
      // the head ends the group, one to its right is passed over and stays open for a later group,
      // and one level with it joins.
      if (collect_list_is_type_match(&head, &entry) != 1) {
        if (entry.f_i < head.f_i) break;
        if (entry.f_i > head.f_i) continue;
      }
      entry.id = group;
      // A member becomes a list paragraph even if its own score did not make it one, and the
      // confirmed bit keeps collect_list_build_numbered_head from turning it into a heading.
      entry.b_type = (entry.b_type & ~RT_BLOCK_KIND_MASK) | RT_BLOCK_LIST_PARAGRAPH | RT_BLOCK_CONFIRMED;
      entry.lp_p = 100;
      members.push_back(k);
    }
    int width = 0;
    // The group shares its widest marker. If "9." is two wide and "10." three, both get 3, so
    // finalize_paragraphs reserves the same room for them.
    for (size_t k : members) width = std::max(width, list[k].i_width);
    for (size_t k : members) list[k].i_width = width;
    ++group;
  }
  return 0;
}

int reformat::collect_list_build_numbered_head() {
  for (rt_list_entry_s& entry : list) {
    // Takes the ordered entries that have no kind and that no group claimed, which is why this
    // pass has to run after the two paragraph passes.
    if ((entry.b_type & RT_BLOCK_CONFIRMED) || (entry.b_type & RT_BLOCK_KIND_MASK) != 0 ||
        !(entry.b_type & RT_BLOCK_ORDERED) || (entry.l_type & LT_FORMAT_MASK) == LT_FORMAT_WINGS)
      continue;
    entry.b_type |= RT_BLOCK_NUMBERED_HEADING | RT_BLOCK_CONFIRMED;
    entry.lh_p = 100;
  }
  return 0;
}

int reformat::collect_list_is_type_match(const rt_list_entry_s* a, const rt_list_entry_s* b) {
  // Type is compared before position, so a result of 1 says nothing about the indents. Otherwise 2
  // means that a starts left of b, 3 that it starts right of b, and 0 that different types share a
  // column.
  if ((a->l_type & LT_MASK) == (b->l_type & LT_MASK)) return 1;
  return a->f_i < b->f_i ? 2 : a->f_i > b->f_i ? 3 : 0;
}

int reformat::list_find_item(int line, rt_list_entry_s* out) {
  // Entries are made in line order.
  auto found = std::lower_bound(list.begin(), list.end(), line,
                                [](const rt_list_entry_s& entry, int y) { return entry.s_y < y; });
  // The search stops at the first entry at or after the line, so a line without an entry, such as
  // the second line of a list paragraph, is told apart here. In that case out is left untouched.
  if (found == list.end() || found->s_y != line) return ERROR_EOD;
  if (out != nullptr) *out = *found;
  return static_cast<int>(found - list.begin());
}

int reformat::collect_lists() {
  for (int line = 0; line < line_count;) {
    const rt_line_s& record = lines[static_cast<size_t>(line)];
    if (record.lst <= 0) {
      ++line;
      continue;
    }
    rt_list_entry_s entry{};
    entry.id = -1;
    entry.no = static_cast<int32_t>(record.flags & LT_COUNT_MASK);
    entry.l_type = static_cast<int32_t>(record.flags & RT_LINE_LIST_MASK);
    entry.s_y = line;
    collect_list_build_block(&entry);
    try {
      list.push_back(entry);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    line += std::max(entry.lc, 1);
  }
  // The order matters: letters are corrected before types are compared, and the later passes leave
  // alone what the earlier ones confirmed, so headings get only what both paragraph passes left
  // over.
  letter_i_after_h(list, lines);
  collect_list_build_checkbox_para();
  collect_list_build_numbered_para();
  collect_list_build_numbered_head();
  list_count = static_cast<int>(list.size());
  return 0;
}

// ---- Paragraphs ----

int reformat::collect_paragraphs(int mode) {
  switch (mode & 3) {
    case 0: return collect_paragraphs_top(mode);
    case 1: return collect_paragraphs_mid();
    case 2: return collect_paragraphs_any();
    default: return internal_error("reformat::collect_paragraphs", 1, PASS_MODE_UNKNOWN);
  }
}

// The run of a paragraph that starts at a line: the lines after the first
// that the pass accepts, then the line that stopped them when only its score
// did. Every later start inside the run meets the same stopping line, so a
// pass works out a run once and reuses its end for the starts within it.
namespace {
// The initial values describe an empty range, so the first call cannot mistake them for a usable
// run and has to build one.
struct paragraph_run {
  int body = -1;      // the body indent the run was made for
  int from = -1;      // its first accepted line after the start
  int end = -1;       // exclusive, the stopping line included when taken
  int summed = -1;    // exclusive end of the lines whose scores count
};
}  // namespace

int reformat::paragraph_run_end(int second, int body, int density, int minimum, void* cache) {
  paragraph_run* run = static_cast<paragraph_run*>(cache);
  // A cached run serves a start whose next line lies among its scored lines and whose body indent
  // is the same. Density and minimum are not compared, so one cache must stay within a pass that
  // keeps both fixed. The return value is 0 either way; the result is in the cache.
  if (run->body == body && second >= run->from && second < run->summed) return 0;
  const int two_thirds = average_right_margin / 3 * 2;
  int end = second;
  bool closed = false;
  for (; end < line_count; ++end) {
    const rt_line_s& record = lines[static_cast<size_t>(end)];
    if (record.brk || record.blk || !is_free(end) || record.l_m != body || record.par < minimum) break;
    if (density == 32 && record.r_m < two_thirds && (record.flags & RT_LINE_ENDS_DELIMITER)) {
      ++end;
      closed = true;
      break;
    }
  }
  run->body = body;
  run->from = second;
  run->summed = end;
  // A line that failed only on its score is taken into end but left out of summed, so it lowers
  // the average without adding to it. A start at 80 followed by 75, 60 and a stopping 20 gives 215
  // / 4 = 53.
  if (!closed && end < line_count) {
    const rt_line_s& stop = lines[static_cast<size_t>(end)];
    if (!stop.brk && !stop.blk && is_free(end) && stop.l_m == body) ++end;
  }
  run->end = end;
  return 0;
}

// Adds the paragraph [first, end) with the body indent and the score sum.
int reformat::add_paragraph(int first, int end, int body, int64_t sum) {
  // The caller must pass an end greater than first, since the sum is divided by their difference.
  // The blank lines are collected before the record is added because it stores their count. That
  // count is also returned, or a negative error.
  const int blanks = collect_blank_lines(end);
  rt_element_s element{};
  element.first_line = first;
  element.last_line = end - 1;
  element.type = RT_PARAGRAPH;
  element.probability = static_cast<int>(sum / (end - first));
  element.flags = static_cast<uint32_t>(paragraph_flags_for(first, body));
  element.first_indent = lines[static_cast<size_t>(first)].l_m;
  element.body_indent = body;
  element.value_5 = blanks;
  int result = add_eam_record(&element);
  return result < 0 ? result : blanks;
}

int reformat::collect_paragraphs_top(int mode) {
  const int density = mode & 0x30;
  // Entry k holds the sum of the scores before line k, so the sum for a start that is tried costs
  // one subtraction, however long its run.
  std::vector<int64_t> prefix(static_cast<size_t>(line_count) + 1, 0);
  for (int i = 0; i < line_count; ++i) prefix[static_cast<size_t>(i) + 1] = prefix[static_cast<size_t>(i)] + lines[static_cast<size_t>(i)].par;
  paragraph_run run;
  for (int i = 0; i < line_count;) {
    const rt_line_s& first = lines[static_cast<size_t>(i)];
    // A start needs 80 on its own line and 70 on the next, so the last line of the text cannot be
    // one. With density 0 it must also stand at the top or follow a blank line or break; the other
    // densities drop that demand.
    const bool start = is_free(i) && first.par >= 80 && (first.flags & RT_LINE_CAPITAL) && i + 1 < line_count &&
                       lines[static_cast<size_t>(i + 1)].par >= 70 &&
                       (density != 0 || i == 0 || is_blank_or_break(i - 1));
    if (!start) {
      ++i;
      continue;
    }
    const int body = lines[static_cast<size_t>(i + 1)].l_m;
    paragraph_run_end(i + 1, body, density, density == 32 ? INT32_MIN : 40, &run);
    const int end = run.end;
    const int count = end - i;
    const int64_t sum = prefix[static_cast<size_t>(run.summed)] - prefix[static_cast<size_t>(i)];
    const rt_line_s& last = lines[static_cast<size_t>(end - 1)];
    // When the stopping line was taken into the run, it is that line which must end a sentence.
    // After a refusal the scan moves on by one line only, and the next start can reuse the cached
    // run.
    if (count < 4 || !(last.flags & RT_LINE_ENDS_SENTENCE) || sum / count < 50) {
      ++i;
      continue;
    }
    const int blanks = add_paragraph(i, end, body, sum);
    if (blanks < 0) return blanks;
    i = end + blanks;
  }
  return 0;
}

int reformat::collect_paragraphs_mid() {
  for (int i = 0; i < line_count;) {
    const rt_line_s& first = lines[static_cast<size_t>(i)];
    rt_list_entry_s entry{};
    if (!is_free(i) || first.par < 60 || !(first.flags & RT_LINE_LIST_FIRST) || list_find_item(i, &entry) < 0 ||
        !(entry.b_type & RT_BLOCK_CONFIRMED) || (entry.b_type & RT_BLOCK_KIND_MASK) != RT_BLOCK_LIST_PARAGRAPH) {
      ++i;
      continue;
    }
    // The entry's lines, as far as no other element holds them.
    int end = i + 1;
    while (end < std::min(entry.s_y + entry.lc, line_count) && is_free(end)) ++end;
    const int blanks = collect_blank_lines(end);
    // Without a known l_i the body falls back to the marker's own indent, and the test for a
    // hanging indent below then fails.
    const int body = entry.l_i >= 0 ? entry.l_i : entry.f_i;
    rt_element_s element{};
    element.first_line = i;
    element.last_line = end - 1;
    element.type = RT_PARAGRAPH;
    element.probability = entry.par;
    if (entry.f_i < body)
      element.flags = RT_ELEMENT_HANGING | (is_roman_marker(static_cast<uint32_t>(entry.l_type)) ? RT_ELEMENT_ROMAN : 0);
    element.first_indent = entry.f_i;
    element.body_indent = body;
    element.value_5 = blanks;
    int result = add_eam_record(&element);
    if (result < 0) return result;
    i = end + blanks;
  }
  return 0;
}

int reformat::collect_paragraphs_any() {
  std::vector<int64_t> prefix(static_cast<size_t>(line_count) + 1, 0);
  for (int i = 0; i < line_count; ++i) prefix[static_cast<size_t>(i) + 1] = prefix[static_cast<size_t>(i)] + lines[static_cast<size_t>(i)].par;
  paragraph_run run;
  for (int i = 0; i < line_count;) {
    const rt_line_s& first = lines[static_cast<size_t>(i)];
    if (!is_free(i) || first.par < 60 || !(first.flags & RT_LINE_CAPITAL)) {
      ++i;
      continue;
    }
    // When no free text line follows, the line's own margin serves as the body. The run then ends
    // before taking a line, which leaves a paragraph of one line.
    const bool has_second = i + 1 < line_count && !is_blank_or_break(i + 1) && is_free(i + 1);
    const int body = has_second ? lines[static_cast<size_t>(i + 1)].l_m : first.l_m;
    paragraph_run_end(i + 1, body, 0, 30, &run);
    const int end = std::max(run.end, i + 1);
    const int64_t sum = prefix[static_cast<size_t>(std::max(run.summed, i + 1))] - prefix[static_cast<size_t>(i)];
    // The stopping line counts here as well: a start at 60 before a line at 20 gives 60 / 2 = 30
    // and is refused, while a start at 100 gives 50 and takes both lines.
    if (sum / (end - i) < 50) {
      ++i;
      continue;
    }
    const int blanks = add_paragraph(i, end, body, sum);
    if (blanks < 0) return blanks;
    i = end + blanks;
  }
  return 0;
}

// ---- Loose tables ----

int reformat::collect_loose_tables() {
  auto extends = [this](int line) {
    const rt_line_s& record = lines[static_cast<size_t>(line)];
    return !record.brk && is_free(line) && !(record.tab < 30 && record.par > 80);
  };
  for (int i = 0; i < line_count;) {
    if (!is_free(i) || lines[static_cast<size_t>(i)].tab < 60) {
      ++i;
      continue;
    }
    int first = i, last = i;
    while (last + 1 < line_count && extends(last + 1)) ++last;
    while (first - 1 >= 0 && extends(first - 1)) --first;
    // Blank lines inside the block stay in it; those at its ends do not.
    while (first < i && lines[static_cast<size_t>(first)].blk) ++first;
    while (last > i && lines[static_cast<size_t>(last)].blk) --last;
    int count = 0, sum = 0, smallest = lines[static_cast<size_t>(i)].l_m, largest = lines[static_cast<size_t>(i)].r_m;
    for (int line = first; line <= last; ++line) {
      const rt_line_s& record = lines[static_cast<size_t>(line)];
      // Lines with a tab score of 10 or less stay in the block without lowering its average: 70, 5
      // and 30 give 100 / 2 = 50, a table, but 70, 12 and 12 give 94 / 3 = 31, none. Line i is
      // counted in any case, so the division below cannot be by zero.
      if (record.tab > 10 || line == i) {
        ++count;
        sum += record.tab;
      }
      if (record.tab > 60 || line == i) {
        smallest = std::min(smallest, record.l_m);
        largest = std::max(largest, record.r_m);
      }
    }
    // Any start inside the block gives the same block: on to the next.
    if (sum / count < 40) {
      i = last + 1;
      continue;
    }
    rt_element_s element{};
    element.first_line = first;
    element.last_line = last;
    element.type = RT_TABLE;
    element.probability = sum / count;
    // For a table these two fields are the left and right edges of the block, not a pair of
    // indents as in a paragraph.
    element.first_indent = smallest;
    element.body_indent = largest;
    int result = add_eam_record(&element);
    if (result < 0) return result;
    i = last + 1;
  }
  return 0;
}

// ---- Headings ----

int reformat::collect_headings(int mode) {
  switch (mode & 3) {
    case 0: return collect_headings_top(mode);
    case 1: return collect_headings_mid();
    default: return internal_error("reformat::collect_headings", 1, PASS_MODE_UNKNOWN);
  }
}

int reformat::collect_headings_top(int mode) {
  const int M = average_right_margin;
  const bool needs_blanks = (mode & 0x30) != 0x20;
  // The first pass, for left-aligned headings, covers the whole text before the centred pass
  // begins, so a line that fits both descriptions becomes left-aligned.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < line_count;) {
      const rt_line_s& record = lines[static_cast<size_t>(i)];
      bool candidate = is_free(i) && !record.blk && !record.brk && record.tab <= 20 && record.hed >= 40;
      if (candidate && needs_blanks)
        candidate = (i == 0 || is_blank_or_break(i - 1)) && (i + 1 == line_count || is_blank_or_break(i + 1));
      rt_element_s element{};
      element.first_line = element.last_line = i;
      element.type = RT_HEADING;
      if (candidate && pass == 0) {
        candidate = record.r_m <= M / 2;
        element.first_indent = element.body_indent = record.l_m;
        element.value_3 = record.r_m;
        element.value_5 = RT_ALIGN_LEFT;
      } else if (candidate) {
        const int width = record.r_m - record.l_m;
        // The offset is the distance from the column where a centred line would start. With M at
        // 80 and a width of 30 that column is 40 - 15 = 25, so an l_m from 20 to 30 passes.
        const int offset = M / 2 - width / 2 - record.l_m;
        candidate = offset >= -5 && offset <= 5 && width <= M / 2;
        element.value_3 = M;
        element.value_5 = RT_ALIGN_CENTRE;
      }
      if (!candidate) {
        ++i;
        continue;
      }
      element.value_4 = collect_blank_lines(i + 1);
      int result = add_eam_record(&element);
      if (result < 0) return result;
      i += 1 + element.value_4;
    }
  }
  return 0;
}

int reformat::collect_headings_mid() {
  for (int i = 0; i < line_count;) {
    rt_list_entry_s entry{};
    if (!is_free(i) || !(lines[static_cast<size_t>(i)].flags & RT_LINE_LIST_FIRST) || list_find_item(i, &entry) < 0 ||
        !(entry.b_type & RT_BLOCK_CONFIRMED) || (entry.b_type & RT_BLOCK_KIND_MASK) != RT_BLOCK_NUMBERED_HEADING) {
      ++i;
      continue;
    }
    rt_element_s element{};
    element.first_line = element.last_line = i;
    element.type = RT_HEADING;
    element.value_3 = average_right_margin;
    element.value_4 = collect_blank_lines(i + 1);
    element.value_5 = RT_ALIGN_LEFT;
    int result = add_eam_record(&element);
    if (result < 0) return result;
    i += 1 + element.value_4;
  }
  return 0;
}

// ---- Page breaks and rules ----

int reformat::collect_page_breaks() {
  for (int i = 0; i < line_count; ++i) {
    if (!lines[static_cast<size_t>(i)].brk || !is_free(i)) continue;
    rt_element_s element{};
    element.first_line = element.last_line = i;
    element.type = RT_PAGE_BREAK;
    int result = add_eam_record(&element);
    if (result < 0) return result;
  }
  return 0;
}

int reformat::collect_rules(int mode) {
  switch (mode & 3) {
    case 0: return collect_rules_top();
    case 1: return 0;
    default: return internal_error("reformat::collect_rules", 1, PASS_MODE_UNKNOWN);
  }
}

int reformat::rule_line_text(int line, std::vector<char>* text) {
  int length = 0;
  return read_range_line(first_line + line, text, &read_attributes, &length);
}

int reformat::collect_rules_top() {
  std::vector<char> text;
  for (int i = 0; i < line_count;) {
    const rt_line_s& record = lines[static_cast<size_t>(i)];
    // This pass does not ask is_free: a line marked 't' may already belong to a table, and the new
    // record then takes the line over from it.
    if ((record.type_letter != '-' && record.type_letter != 't') || record.rul < 70) {
      ++i;
      continue;
    }
    int result = rule_line_text(i, &text);
    if (result < 0) return result;
    rt_element_s element{};
    element.first_line = element.last_line = i;
    element.type = RT_RULE;
    element.flags = static_cast<uint32_t>(get_rule_type(text.data()));
    element.first_indent = record.l_m;
    element.body_indent = record.r_m;
    element.value_3 = collect_blank_lines(i + 1);
    if ((result = add_eam_record(&element)) < 0) return result;
    i += 1 + element.value_3;
  }
  return 0;
}

int reformat::get_rule_type(const char* line) {
  if (line == nullptr) return 0;
  int i = 0;
  while (line[i] == ' ' || line[i] == '\t') ++i;
  const int start = i;
  int dashes = 0, doubles = 0, stars = 0, hashes = 0, gaps = 0, end = i;
  for (; line[i] != 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == ' ' || c == '\t') {
      // A gap counts only if something follows it, so trailing blanks do not matter. Setting i to
      // one before the next mark allows for the loop's own increment.
      int next = i;
      while (line[next] == ' ' || line[next] == '\t') ++next;
      if (line[next] != 0) ++gaps;
      i = next - 1;
      continue;
    }
    // The codes 0x96 and 0x97 are the dashes of Windows-1252; they match only because c is
    // unsigned. One character outside the accepted marks makes the result 0 for the whole line.
    if (c == '-' || c == '_' || c == 0x96 || c == 0x97) ++dashes;
    else if (c == '=') ++doubles;
    else if (c == '*') ++stars;
    else if (c == '#') ++hashes;
    else return 0;
    end = i + 1;
  }
  const int M = average_right_margin;
  const int W = M - M / 5;
  const bool lines_drawn = dashes > 0 || doubles > 0;
  const bool marks = stars > 0 || hashes > 0;
  if (gaps > 0 && lines_drawn) return marks ? 0 : doubles > 0 ? 0x90006 : 0x80006;
  if (gaps == 0 && lines_drawn && !marks && (dashes == 0 || doubles == 0)) {
    const int doubled = doubles > 0 ? static_cast<int>(RT_RULE_DOUBLE) : 0;
    // With M at 80, W is 64: a line from column 0 that reaches 64 is a full rule and one that ends
    // before 32 is a short one. What lies between, and a long line that is indented, gives 0.
    if (start == 0 && end >= W) return doubled | static_cast<int>(RT_RULE_FULL);
    if (end < W / 2) return doubled | static_cast<int>(start > 0 ? RT_RULE_SHORT_INDENTED : RT_RULE_SHORT);
    return 0;
  }
  if (!lines_drawn && (stars > 0) != (hashes > 0) && end >= W / 2) {
    const int indented = start > 0 ? 2 : 0;
    return (stars > 0 ? 0x20000 : 0x40000) | indented;
  }
  return 0;
}

// ---- Adjusting to the reflow options ----

int reformat::finalize_paragraphs() {
  const int R = options.reflow_right_margin;
  const int M = average_right_margin;
  int scale = 100;
  // The scale is a percentage with a floor: a margin of 60 against an average of 80 gives 75,
  // while 20 against 80 gives 25 and is raised to 40.
  if (R != 0 && M != 0) scale = std::max(R * 100 / M, 40);
  for (rt_element_s& element : elements) {
    if (element.type != RT_PARAGRAPH) continue;
    if (R != 0) element.value_4 = R;
    if (options.full_justify && (element.flags & RT_ELEMENT_ALIGN_MASK) != 2)
      element.flags = (element.flags & ~RT_ELEMENT_ALIGN_MASK) | 1;
    if (options.indent_level_calculation == 1) {
      element.first_indent = element.first_indent * scale / 100;
      element.body_indent = element.body_indent * scale / 100;
      rt_list_entry_s entry{};
      // Scaling can pull the body into the marker. With a first indent of 3 and a marker 3 wide,
      // the body is kept at 7 or more, one column clear of the marker.
      if (element.first_indent < element.body_indent && list_find_item(element.first_line, &entry) >= 0)
        element.body_indent = std::max(element.body_indent, element.first_indent + entry.i_width + 1);
    }
  }
  return 0;
}

int reformat::finalize_headings() {
  const int R = options.reflow_right_margin;
  for (rt_element_s& element : elements) {
    if (element.type != RT_HEADING) continue;
    if (R != 0) element.value_3 = R;
    if (element.first_line == element.last_line && element.value_5 == RT_ALIGN_LEFT)
      element.body_indent = element.first_indent + 3;
  }
  return 0;
}
