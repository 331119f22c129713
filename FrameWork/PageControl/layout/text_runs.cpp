// Text runs: the parser's text measured with the width tables and filled
// into the line of the receiving box, runs of one style at a time, the line
// broken at the last space when a word no longer fits, and preformatted
// text, which never breaks and stops at TABs every eight spaces.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/line_measure.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

constexpr uint32_t TEXT_RUNS_BALLOT_CHECKED = 0x2612, TEXT_RUNS_BALLOT_EMPTY = 0x2610;
constexpr int32_t TEXT_RUNS_TAB_SPACES = 8;
constexpr int32_t TEXT_RUNS_DEFAULT_LINE_HEIGHT = 10;

// Windows-1252 letters: ASCII and 0xC0-0xFE but for the multiplication
// and division signs; the two cases lie 0x20 apart.
bool text_runs_is_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != 0xFF);
}
bool text_runs_is_lower(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7); }
bool text_runs_is_upper(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
char text_runs_upper(unsigned char c) { return static_cast<char>(text_runs_is_lower(c) && c != 0xDF ? c - 0x20 : c); }
char text_runs_lower(unsigned char c) { return static_cast<char>(text_runs_is_upper(c) ? c + 0x20 : c); }

void text_runs_transform(char* text, int length, uint32_t at) {
  const uint32_t transform = at & AT_TRANSFORM_MASK;
  bool after_letter = false;
  for (int i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (transform == AT_UPPERCASE) text[i] = text_runs_upper(c);
    else if (transform == AT_LOWERCASE) text[i] = text_runs_lower(c);
    else if (transform == AT_CAPITALIZE) text[i] = after_letter ? text_runs_lower(c) : text_runs_upper(c);
    after_letter = text_runs_is_letter(c);
  }
}

bool text_runs_has_content(const ro_box_s& run) { return run.s_line >= 0 || run.link >= 1; }

// Widths saturate rather than wrap on a line of megabytes.
void text_runs_grow(int32_t* value, int32_t by) {
  *value = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(*value) + by, INT32_MIN, INT32_MAX));
}

// The inline marks of the box-stack top taken into a run: its link, and
// its anchor, which the first run to take it uses up.
void text_runs_take_marks(box_state_s& top, ro_box_s& run) {
  run.flags &= ~(RUN_LINK | RUN_ANCHOR);
  if (top.attribute_flags & BOXA_LINK) run.flags |= RUN_LINK;
  if (top.attribute_flags & BOXA_ANCHOR) {
    run.flags |= RUN_ANCHOR;
    top.attribute_flags &= static_cast<uint8_t>(~BOXA_ANCHOR);
  }
}

}  // namespace

// ---- Run bookkeeping ----

int compose::line_new_run() {
  const int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  if (line_box != r && !line_runs.empty() && line_box >= 0 && line_box <= box_depth) {
    const int result = line_finish(LINE_END_OTHER);
    if (IsSevere(result)) return result;
  }
  line_box = r;
  box_state_s& box = box_stack[static_cast<size_t>(r)];
  const box_state_s& top = top_box();
  const line_measure_s m = line_measure_of(*this, top.style);
  ro_box_s run{};
  run.size = RO_BOX_SIZE;
  run.type = RO_TEXT_RUN;
  run.ox = run.l_ox = run.n_ox = run.link = run.ra_index = -1;
  run.p_ox = box.ox;
  run.a_x = box.line_x;
  text_runs_grow(&run.a_x, box.line_used);
  run.a_y = box.content.y + box.line_y;
  run.height = m.height;
  run.style = top.style;
  run.flow_key = box.flow_key;
  run.s_pos = run.s_line = run.e_pos = run.e_line = run.e_line2 = -1;
  // The cell the run lies in: the table words the box stack hands down
  // (table, row, column) and the nesting level.
  run.table_id = box.table_words[0];
  run.table_depth = box.table_level;
  run.table_row = static_cast<int16_t>(box.table_words[1]);
  run.table_column = static_cast<int16_t>(box.table_words[2]);
  if (top.type == BOX_TYPE_INLINE && m.style.background_color != CSS_PROPS_NO_COLOR) run.flags |= RUN_HIDDEN_BACKGROUND;
  if (box.flags & BOX_PREFORMATTED) run.flags |= RUN_PREFORMATTED;
  if (box.flags & BOX_PLAIN_TEXT_BOX) run.flags |= RUN_PLAIN_TEXT;
  text_runs_take_marks(top_box(), run);
  try {
    line_runs.push_back(run);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  line_run = static_cast<int32_t>(line_runs.size()) - 1;
  box.line_state &= ~LINE_RUN_OPEN;
  return 0;
}

// The current run, made or restyled for the style of the box-stack top.
static int text_runs_current_run(compose& c) {
  const int r = c.compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  if (c.line_run < 0 || c.line_box != r || c.line_run >= static_cast<int32_t>(c.line_runs.size()))
    return c.line_new_run();
  ro_box_s& run = c.line_runs[static_cast<size_t>(c.line_run)];
  const int32_t style = c.top_box().style;
  if (text_runs_has_content(run) && c.line_run_owner != c.top_box().ox) return c.line_new_run();
  if (run.style == style || run.link >= 1) {
    if (run.link < 1 && (run.type & RO_KIND_MASK) == RO_TEXT_RUN) return 0;
    return c.line_new_run();
  }
  if (text_runs_has_content(run)) return c.line_new_run();
  const line_measure_s m = line_measure_of(c, style);
  run.style = style;
  run.height = m.height;
  // An empty run restyled for another box takes that box's marks, and
  // keeps an anchor it held: the anchor's place is still where it starts.
  const uint32_t anchor = run.flags & RUN_ANCHOR;
  text_runs_take_marks(c.top_box(), run);
  run.flags |= anchor;
  return 0;
}

int compose::line_start(int32_t line, int32_t position, bool keep_height) {
  int result = text_runs_current_run(*this);
  if (result < 0) return result;
  box_state_s& box = box_stack[static_cast<size_t>(line_box)];
  if (text_runs_has_content(line_runs[static_cast<size_t>(line_run)]) && (result = line_new_run()) < 0) return result;
  ro_box_s& run = line_runs[static_cast<size_t>(line_run)];
  run.s_line = run.e_line = line;
  run.s_pos = run.e_pos = position;
  run.seq = box.line_sequence;
  if (!measuring_pass) ++box.line_sequence;
  run.line = static_cast<uint16_t>(box.line_count);
  line_run_owner = top_box().ox;
  box.line_state |= LINE_STARTED | LINE_RUN_OPEN;
  if (!keep_height) {
    const line_measure_s m = line_measure_of(*this, run.style);
    box.line_height = m.style.line_height >= 0 ? m.style.line_height : TEXT_RUNS_DEFAULT_LINE_HEIGHT;
  }
  return 0;
}

int compose::line_add_marker(int32_t line, int32_t position, uint32_t flags) {
  int result = line_start(line, position, true);
  if (result < 0) return result;
  line_runs[static_cast<size_t>(line_run)].flags |= flags | RUN_MARKER;
  return line_new_run();
}

int compose::line_settle_space(int32_t space_width) {
  const int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  box_state_s& box = box_stack[static_cast<size_t>(r)];
  if ((box.line_state & LINE_SPACE_PENDING) == 0) return 0;
  box.line_state &= ~LINE_SPACE_PENDING;
  box.line_word = 0;
  box.line_state |= LINE_STARTED;
  if (line_box != r || line_runs.empty()) return 0;  // nothing on the line: the space goes
  ro_box_s& current = line_runs[static_cast<size_t>(line_run)];
  if (text_runs_has_content(current) && (current.type & RO_KIND_MASK) == RO_TEXT_RUN && current.link < 1) {
    // Inside the open run.
    text_runs_grow(&current.width, space_width);
    ++current.space_count;
    text_runs_grow(&box.line_used, space_width);
    return 0;
  }
  // At the end of the last run with content, the current run after it.
  for (int32_t at = line_run - 1; at >= 0; --at) {
    ro_box_s& last = line_runs[static_cast<size_t>(at)];
    if (!text_runs_has_content(last)) continue;
    if (last.flags & RUN_NO_SPACE) return 0;
    text_runs_grow(&last.width, space_width);
    last.flags |= RUN_SPACE_AFTER | RUN_SPACE_MARK;
    text_runs_grow(&box.line_used, space_width);
    for (int32_t next = at + 1; next < static_cast<int32_t>(line_runs.size()); ++next)
      text_runs_grow(&line_runs[static_cast<size_t>(next)].a_x, space_width);
    if (!line_breaks.empty()) line_breaks.back().flags |= BREAK_AFTER_SPACE;
    return 0;
  }
  return 0;
}

int compose::line_add_space() {
  const int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  if (line_box != r || line_run < 0) return 0;
  box_state_s& box = box_stack[static_cast<size_t>(r)];
  ro_box_s& run = line_runs[static_cast<size_t>(line_run)];
  const line_measure_s m = line_measure_of(*this, run.style);
  text_runs_grow(&run.width, m.space);
  run.flags |= RUN_ADDED_SPACE;
  text_runs_grow(&box.line_used, m.space);
  box.line_state &= ~LINE_SPACE_PENDING;
  if (!line_breaks.empty()) line_breaks.back().flags |= BREAK_AFTER_SPACE;
  return 0;
}

int compose::line_end_special() {
  const int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  const line_measure_s m = line_measure_of(*this, top_box().style);
  int result = line_settle_space(m.space);
  if (result < 0) return result;
  if (line_box == r && line_run >= 0 && text_runs_has_content(line_runs[static_cast<size_t>(line_run)]))
    return line_new_run();
  return 0;
}

// Places the runs from `from` on at the start of the box's new line, each
// after the previous.
int compose::line_carry_runs(size_t from) {
  if (line_box < 0 || line_box > box_depth) return ERROR_CONDITION;
  box_state_s& box = box_stack[static_cast<size_t>(line_box)];
  for (size_t at = from; at < line_runs.size(); ++at) {
    ro_box_s& run = line_runs[at];
    run.a_x = box.line_x;
    text_runs_grow(&run.a_x, box.line_used);
    run.a_y = box.content.y + box.line_y;
    run.line = static_cast<uint16_t>(box.line_count);
    text_runs_grow(&box.line_used, run.width);
    box.line_height = std::max(box.line_height, run.height);
  }
  if (!line_runs.empty()) {
    line_run = static_cast<int32_t>(line_runs.size()) - 1;
    box.line_state |= LINE_STARTED | LINE_RUN_OPEN;
  }
  return 0;
}

// ---- Making room ----

// 0 when the word fits, 1 when the line was broken for it.
int compose::line_fit_word(int32_t width, bool space_before) {
  const int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  box_state_s& box = box_stack[static_cast<size_t>(r)];
  if (box.flags & BOX_PREFORMATTED) return 0;
  const bool has_content =
      line_box == r && std::any_of(line_runs.begin(), line_runs.end(), [](const ro_box_s& run) { return text_runs_has_content(run); });
  if (!has_content || static_cast<int64_t>(box.line_used) + width <= box.line_available) return 0;
  int found = -1;
  for (int at = static_cast<int>(line_breaks.size()) - 1; at >= 0 && found < 0; --at)
    if (line_breaks[static_cast<size_t>(at)].flags & BREAK_AFTER_SPACE) found = at;
  std::vector<ro_box_s> moved;
  if (found >= 0 && !space_before) {
    // The runs from the break on go to the next line; a run the word
    // starts inside is split there.
    const line_break_s br = line_breaks[static_cast<size_t>(found)];
    if (br.run < 0 || static_cast<size_t>(br.run) >= line_runs.size()) return ERROR_CONDITION;
    size_t keep = static_cast<size_t>(br.run);
    try {
      if (br.run_before > 0) {
        ro_box_s& first = line_runs[keep];
        ro_box_s tail = first;
        tail.seq = box.line_sequence;
        if (!measuring_pass) ++box.line_sequence;
        tail.s_pos = br.s_pos;
        tail.s_line = br.s_line;
        tail.width = first.width - br.run_before;
        tail.flags &= ~RUN_ANCHOR;  // the anchor stays with the run's start
        tail.space_count = static_cast<uint16_t>(first.space_count - br.run_spaces);
        first.width = br.run_before;
        first.space_count = static_cast<uint16_t>(std::max(br.run_spaces - 1, 0));
        first.e_pos = br.s_pos;
        first.e_line = br.s_line;
        first.flags = (first.flags & ~RUN_ADDED_SPACE) | RUN_SPACE_AFTER | RUN_SPACE_MARK;
        moved.push_back(tail);
        ++keep;
      }
      moved.insert(moved.end(), line_runs.begin() + static_cast<std::ptrdiff_t>(keep), line_runs.end());
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    line_runs.resize(keep);
    line_run = static_cast<int32_t>(line_runs.size()) - 1;
    box.line_used = br.line_before;
  }
  // The line ends; a space before the word is not placed.
  box.line_state &= ~LINE_SPACE_PENDING;
  int result = line_finish(LINE_END_FULL);
  if (IsSevere(result)) return result;
  box_state_s& next = box_stack[static_cast<size_t>(r)];
  if ((result = line_start(true, &next)) < 0) return result;
  line_box = r;
  if (moved.empty()) {
    if ((result = line_new_run()) < 0) return result;
  } else {
    try {
      line_runs.insert(line_runs.end(), moved.begin(), moved.end());
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    if ((result = line_carry_runs(line_runs.size() - moved.size())) < 0) return result;
  }
  return 1;
}

// ---- Words ----

// Notes where the word about to be placed may go to the next line.
static int text_runs_note_break(compose& c, bool space_before, int32_t line, int32_t position) {
  const box_state_s& box = c.box_stack[static_cast<size_t>(c.line_box)];
  const ro_box_s& run = c.line_runs[static_cast<size_t>(c.line_run)];
  line_break_s entry{};
  entry.run = c.line_run;
  entry.flags = space_before ? BREAK_AFTER_SPACE : 0;
  entry.s_line = line;
  entry.s_pos = position;
  entry.line_before = box.line_used;
  entry.line_width = box.line_used;
  entry.run_before = text_runs_has_content(run) ? run.width : 0;
  entry.run_spaces = text_runs_has_content(run) ? run.space_count : 0;
  if (entry.run_before == 0 && c.line_run > 0) {
    // The word starts its own run; the space, if any, ended the run before.
    const ro_box_s& before = c.line_runs[static_cast<size_t>(c.line_run) - 1];
    if (before.flags & RUN_SPACE_MARK) entry.flags |= BREAK_AFTER_SPACE;
  }
  try {
    c.line_breaks.push_back(entry);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int compose::compose_word(char* text, int length, int32_t code, int32_t line, int32_t start_x, int32_t end_x) {
  const int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  // 1. to 4. The word's width in the style of the box-stack top.
  const int32_t style_index = top_box().style;
  const line_measure_s m = line_measure_of(*this, style_index);
  const int32_t letter = m.letter;
  int32_t width = 0;
  uint32_t run_flags = 0;
  int result = 0;
  if (code != 0) {
    const auto c = static_cast<uint32_t>(code);
    if ((c == TEXT_RUNS_BALLOT_CHECKED || c == TEXT_RUNS_BALLOT_EMPTY) && glyph_setting < 10) {
      const bool checked = c == TEXT_RUNS_BALLOT_CHECKED;
      width = line_char_width(*this, m.table, checked ? 'x' : 'o') + (checked ? 20 : 10);
      run_flags |= RUN_BALLOT_LETTER;
    } else if (c > 0xFF) {
      int32_t page_table = -1;
      result = font_load_widths(m.style.font, static_cast<int32_t>(c & ~0xFFu), &page_table);
      if (IsSevere(result)) return result;
      width = (result < 0 ? line_char_width(*this, m.table, '?') : line_char_width(*this, page_table, c & 0xFF)) + letter;
    } else {
      width = line_char_width(*this, m.table, static_cast<unsigned char>(c)) + letter;
    }
  } else {
    if (!text || length <= 0) return 0;
    text_runs_transform(text, length, m.style.at);
    // With small caps, lower-case letters are capitals of the reduced font
    // and the rest keep the full size.
    int32_t small_table = -1, full_table = m.table;
    if (m.style.at & AT_SMALL_CAPS) {
      font_spec_s spec = m.style.font;
      spec.style |= FONT_STYLE_SMALL_CAPS;
      if (IsSevere(result = font_load_widths(spec, 0, &small_table))) return result;
      if (result < 0) small_table = -1;
      spec.style &= static_cast<int16_t>(~FONT_STYLE_SMALL_CAPS);
      if (IsSevere(result = font_load_widths(spec, 0, &full_table))) return result;
      if (result < 0) full_table = m.table;
    }
    for (int i = 0; i < length; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (small_table >= 0 && text_runs_is_lower(c))
        text_runs_grow(&width, line_char_width(*this, small_table, static_cast<unsigned char>(text_runs_upper(c))));
      else
        text_runs_grow(&width, line_char_width(*this, full_table, c));
      text_runs_grow(&width, letter);
    }
  }
  // 5. A special character has a run of its own.
  if (code != 0 && (result = line_end_special()) < 0) return result;
  // 6. Room on the line.
  const bool pending = (box_stack[static_cast<size_t>(r)].line_state & LINE_SPACE_PENDING) != 0;
  if ((result = line_fit_word(width + (pending ? m.space : 0), pending)) < 0) return result;
  // 7. and 8. The run the word goes into, the space before it.
  if ((result = text_runs_current_run(*this)) < 0) return result;
  const bool space_before = (box_stack[static_cast<size_t>(r)].line_state & LINE_SPACE_PENDING) != 0;
  if ((result = line_settle_space(m.space)) < 0) return result;
  if ((result = text_runs_current_run(*this)) < 0) return result;
  box_state_s& box = box_stack[static_cast<size_t>(r)];
  if (box.line_used > 0 && (result = text_runs_note_break(*this, space_before, line, start_x)) < 0) return result;
  if (!text_runs_has_content(line_runs[static_cast<size_t>(line_run)])) {
    if ((result = line_start(line, start_x, true)) < 0) return result;
  }
  // 9. The word joins the run.
  ro_box_s& run = line_runs[static_cast<size_t>(line_run)];
  text_runs_grow(&run.width, width);
  run.e_pos = end_x;
  run.e_line = line;
  run.flags |= run_flags;
  text_runs_grow(&box.line_used, width);
  text_runs_grow(&box.line_word, width);
  // 10. The widest word and line, the line's height.
  box.widest = std::max(box.widest, box.line_word);
  box.max_width = std::max(box.max_width, box.line_used);
  box.line_height = std::max(box.line_height, m.height);
  box.flags |= BOX_LINE_OPEN;
  // 11. A special character keeps its code and ends its run.
  if (code != 0) {
    run.char_code = code;
    run.flags |= RUN_SPECIAL;
    if ((result = line_new_run()) < 0) return result;
  }
  // 12.
  box_stack[static_cast<size_t>(r)].line_state &= ~LINE_SPACE_PENDING;
  return 0;
}

// ---- Preformatted text ----

int compose::compose_preformatted_text(char* text, int length, bool white_space, int32_t line, int32_t start_x,
                                       int32_t end_x) {
  const int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  if (!text || length <= 0) return 0;
  int result = text_runs_current_run(*this);
  if (result < 0) return result;
  const line_measure_s m = line_measure_of(*this, top_box().style);
  const int32_t tab = TEXT_RUNS_TAB_SPACES * std::max(m.space, 1);
  int32_t at_line = line, at_x = start_x;
  for (int i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') continue;
    if (c == '\r') {
      // A line end: the run closes here and the next starts the next line.
      if (!line_runs.empty() && text_runs_has_content(line_runs[static_cast<size_t>(line_run)])) {
        line_runs[static_cast<size_t>(line_run)].e_pos = at_x;
        line_runs[static_cast<size_t>(line_run)].e_line = at_line;
      } else if ((result = line_start(at_line, at_x, true)) < 0) {
        return result;
      }
      result = line_finish(LINE_END_FULL);
      if (IsSevere(result)) return result;
      if ((result = line_start(true, &box_stack[static_cast<size_t>(r)])) < 0) return result;
      line_box = r;
      ++at_line;
      at_x = 0;
      if ((result = line_new_run()) < 0 || (result = line_start(at_line, 0, true)) < 0) return result;
      box_state_s& box = box_stack[static_cast<size_t>(r)];
      box.line_height = std::max(box.line_height, m.height);
      continue;
    }
    if (!text_runs_has_content(line_runs[static_cast<size_t>(line_run)]) &&
        (result = line_start(at_line, at_x, true)) < 0)
      return result;
    box_state_s& box = box_stack[static_cast<size_t>(r)];
    ro_box_s& run = line_runs[static_cast<size_t>(line_run)];
    int32_t width = 0;
    if (c == '\t') {
      width = (run.width / tab + 1) * tab - run.width;
    } else if (white_space) {
      width = m.space;
    } else {
      width = line_char_width(*this, m.table, c) + m.letter;
    }
    text_runs_grow(&run.width, width);
    text_runs_grow(&box.line_used, width);
    ++at_x;
    run.e_pos = at_x;
    run.e_line = at_line;
    box.widest = std::max(box.widest, box.line_used);
    box.max_width = std::max(box.max_width, box.line_used);
    box.line_height = std::max(box.line_height, m.height);
    box.flags |= BOX_LINE_OPEN;
  }
  if (at_line == line && line_run >= 0) line_runs[static_cast<size_t>(line_run)].e_pos = std::max(at_x, end_x);
  return 0;
}

// ---- The parser's item ----

int compose::compose_text() {
  if (!access) return ERROR_CONDITION;
  int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  // The root is no part of the box thread: its text goes into an
  // anonymous block.
  if (r == 0 && access->parse.item_type == SPI_TYPE_TEXT) {
    const int opened = block_open(BOX_ANONYMOUS_BLOCK);
    if (opened < 0) return opened;
    if ((r = compose_find_parent_box()) < 0) return ERROR_CONDITION;
  }
  if (r == 0) return 0;
  sgml_parse& parse = access->parse;
  char* text = access->get_item_buffer();
  const int length = std::min(parse.item_length, access->get_item_buffer_size());
  if (!text || length <= 0) return 0;
  box_state_s& box = box_stack[static_cast<size_t>(r)];
  const bool pre = (box.flags & BOX_PREFORMATTED) != 0;
  box.flags |= BOX_HAS_TEXT | BOX_LINE_OPEN;
  top_box().flags |= BOX_HAS_TEXT;
  const int32_t line = parse.item_start_y, start_x = parse.item_start_x, end_x = parse.item_end_x;
  if (parse.item_type == SPI_TYPE_SPACE) {
    if (pre) return compose_preformatted_text(text, length, true, line, start_x, end_x);
    // White space between words: one pending space, none at a line's start.
    if (line_box == r && box.line_used > 0) box.line_state |= LINE_SPACE_PENDING;
    return 0;
  }
  if (parse.item_type != SPI_TYPE_TEXT) return 0;
  if (doc.charset != DOC_CHARSET_UTF8) {
    return pre ? compose_preformatted_text(text, length, false, line, start_x, end_x)
               : compose_word(text, length, 0, line, start_x, end_x);
  }
  // UTF-8: runs of single bytes as text, each sequence a special character.
  int result = 0;
  for (int at = 0; at < length;) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      int end = at;
      while (end < length && static_cast<unsigned char>(text[end]) < 0x80) ++end;
      result = pre ? compose_preformatted_text(text + at, end - at, false, line, start_x + at, start_x + end)
                   : compose_word(text + at, end - at, 0, line, start_x + at, start_x + end);
      if (result < 0) return result;
      at = end;
      continue;
    }
    char sequence[8] = {};
    const int available = std::min(length - at, 4);
    std::memcpy(sequence, text + at, static_cast<size_t>(available));
    int position = 0;
    uint32_t value = 0;
    if (unicode::decode_utf_8_sequence(sequence, &position, &value) < 0 || position <= 0 || position > available) {
      value = static_cast<unsigned char>(text[at]);
      position = 1;
    }
    if ((result = compose_word(nullptr, 0, static_cast<int32_t>(value), line, start_x + at, start_x + at + position)) < 0)
      return result;
    at += position;
  }
  return 0;
}
