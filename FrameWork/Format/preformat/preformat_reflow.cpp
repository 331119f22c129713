// Paragraph reflow: the settings of a custom style, the as-specified indents
// or a rolling indent pattern; the paragraphs found around the caret or in a
// line selection, rewrapped and written back as one edit transaction.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/preformat_detail.h"
#include "FrameWork/Format/preformat/preformat_strings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_align.h"
#include "FrameWork/Support/strings/xstring_segment.h"

namespace {

// Copies a style as it stands; a right margin or justify of P_FORMAT_AUTO passes through here and
// is resolved afterwards by reflow_custom.
reflow_set_s style_settings(const p_format_reflow_s& style) {
  reflow_set_s set{};
  set.key = style.function_id;
  std::memcpy(set.description, style.description, sizeof set.description);
  set.first_indent = style.first_indent;
  set.left_indent = style.left_indent;
  set.right_margin = style.right_margin;
  set.justify = style.justify;
  return set;
}

// One output line under construction: blanks up to `start`, then text; the
// justification spreads blanks between `start` and the margin.
void emit_reflowed_line(std::string* line, int start, std::string_view text, int margin, bool justify, xStringPool* pool) {
  line->append(text.data(), text.size());
  if (justify && static_cast<int>(line->size()) < margin && text.find(' ') != std::string_view::npos) {
    // The buffer is zero-filled and longer than the margin, so the copied line, which is shorter
    // than the margin, stays terminated for the call that aligns it in place. If that call fails,
    // the line keeps its unjustified text.
    std::vector<char> room(static_cast<size_t>(margin) + 2, 0);
    std::memcpy(room.data(), line->data(), line->size());
    if (xString::align_string(start, margin, QUAD_JUSTIFY, room.data(), nullptr, static_cast<int>(room.size())) >= 0)
      line->assign(room.data(), std::strlen(room.data()));
  }
  while (!line->empty() && line->back() == ' ') line->pop_back();
  // Each output line, even one left empty by the trim, ends in a carriage return; the callers rely
  // on that when they drop the last one at the document's end.
  line->push_back('\r');
  pool->append_string(line->data(), static_cast<int>(line->size()));
  line->clear();
}

}  // namespace

// ---- Choosing the settings ----

int preformat::reflow_custom(edit_data_exchange* given, int code) {
  // The low 24 bits of the code count. Relay codes are then moved down in two blocks:
  // PF_RELAY_FIRST + 9 becomes PF_RELAY_FIRST - 472, but PF_RELAY_FIRST + 10 becomes
  // PF_RELAY_FIRST - 461, so ten codes between the blocks are left out.
  code &= 0xFFFFFF;
  if (code >= PF_RELAY_FIRST && code <= PF_RELAY_FIRST + 9)
    code -= 481;
  else if (code >= PF_RELAY_FIRST + 10 && code <= PF_RELAY_LAST)
    code -= 471;
  reflow_set_s set{};
  if (code == PF_CMD_AS_SPECIFIED) {
    set.key = code;
    set.first_indent = props.first_indent;
    set.left_indent = props.left_indent;
    set.right_margin = props.reflow_width;
    set.justify = props.full_justify;
  } else {
    const p_format_reflow_s* found = nullptr;
    for (const p_format_reflow_s& style : props.reflow)
      if (style.function_id != 0 && style.function_id == code) {
        found = &style;
        break;
      }
    if (found == nullptr) {
      pf::message(pf::MESSAGE_NO_QUICK_KEY);
      return ERROR_CANCEL;
    }
    set = style_settings(*found);
    // The style's automatic values are filled in before run_reflow, because its margin checks need
    // real column numbers and reflow_buffer takes a justify other than 1 as off.
    if (set.right_margin == P_FORMAT_AUTO) set.right_margin = props.reflow_width;
    if (set.justify == P_FORMAT_AUTO) set.justify = props.full_justify;
  }
  return run_reflow(given, &set, false);
}

int preformat::reflow_roll(edit_data_exchange* given, int pattern) {
  if (pattern < PF_ROLL_INDENTED || pattern > PF_ROLL_LEGAL) return pf::internal("preformat::reflow_roll", 1, ERROR_PARAMETER);
  if (given == nullptr || given->document == nullptr) return pf::internal("preformat::reflow_roll", 2, ERROR_CONDITION);
  int32_t place[4] = {given->caret_column, given->caret_line, given->caret_column, given->caret_line};
  if (given->select_mode != pf::SELECT_NONE && given->select_count > 0 && given->selection != nullptr) {
    const edx_select_s& s = given->selection[0];
    place[0] = s.start_column;
    place[1] = s.start_line;
    place[2] = s.end_column;
    place[3] = s.end_line;
  }
  // A repeat of the same pattern in the same window at the same place steps the level through 0 to
  // 4 and then back to 0.
  if (pattern == roll_pattern && given->window == roll_window && std::equal(place, place + 4, roll_place))
    roll_level = roll_level >= 4 ? 0 : roll_level + 1;
  roll_pattern = pattern;
  roll_window = given->window;
  std::copy(place, place + 4, roll_place);

  // With u = 5 and g = 1 the first and left indents are 10 and 5 for indented, 5 and 5 for flush,
  // 5 and 10 for hanging, and 10 and 0 for the default case.
  const int u = props.auto_indent, g = roll_level;
  reflow_set_s set{};
  set.key = PF_CMD_AS_INDENTED + pattern;
  switch (pattern) {
    case PF_ROLL_INDENTED: set.first_indent = (g + 1) * u, set.left_indent = g * u; break;
    case PF_ROLL_FLUSH: set.first_indent = g * u, set.left_indent = g * u; break;
    case PF_ROLL_HANGING: set.first_indent = g * u, set.left_indent = (g + 1) * u; break;
    default: set.first_indent = (g + 1) * u, set.left_indent = 0; break;
  }
  set.right_margin = props.reflow_width;
  set.justify = props.full_justify;
  return run_reflow(given, &set, true);
}

// ---- Finding paragraphs ----

int preformat::find_paragragh_end_points(int caret_line, int* first, int* end) {
  const int total = document->get_total_lines();
  if (caret_line < 0 || caret_line >= total || is_blank(caret_line)) return ERROR_EOD;
  int e = caret_line;
  while (e < total && !is_blank(e)) ++e;
  int s = caret_line;
  while (s > 0 && !is_blank(s - 1)) --s;
  *first = s;
  *end = e;
  return 0;
}

// The result is the number of paragraphs or a negative code. It is 0 for a selection of nothing
// but blank lines and for a select mode other than none and linear; run_reflow then stops without
// writing.
int preformat::find_paragraghs() {
  paragraphs.clear();
  paragraph_count = 0;
  const int total = document->get_total_lines();
  if (exchange->select_mode == pf::SELECT_NONE) {
    int first = 0, end = 0;
    const int result = find_paragragh_end_points(exchange->caret_line, &first, &end);
    if (result < 0) return result;
    paragraphs.push_back({first, end, {0, 0}});
  } else if (exchange->select_mode == pf::SELECT_LINEAR && exchange->select_count > 0 && exchange->selection != nullptr) {
    const edx_select_s& selected = exchange->selection[0];
    int end = std::clamp(selected.end_line, 0, total);
    if (selected.end_column == 0 && end > 0 && is_blank(end - 1)) --end;
    while (end < total && !is_blank(end)) ++end;
    int start = std::clamp(selected.start_line, 0, std::max(total - 1, 0));
    while (start > 0 && !is_blank(start)) --start;
    while (start < end && is_blank(start)) ++start;
    for (int line = start; line < end;) {
      if (is_blank(line)) {
        ++line;
        continue;
      }
      const int run = line;
      while (line < end && !is_blank(line)) ++line;
      paragraphs.push_back({run, line, {0, 0}});
    }
  }
  paragraph_count = static_cast<int>(paragraphs.size());
  return paragraph_count;
}

// Loads the lines into word_pool as words with one blank between them and none at either end.
// reflow_buffer counts on this when it cuts at a blank and skips that one character. The result is
// the pool's size, 0 when there are no words.
int preformat::load_paragragh_text(int first, int end) {
  word_pool.reset();
  std::string text, word;
  for (int line = first; line < end; ++line) {
    if (const int result = read_line(line, &text); result < 0) return result;
    std::replace(text.begin(), text.end(), '\0', ' ');
    int position = 0;
    word.resize(text.size() + 2);
    while (xString::next_word(text.c_str(), word.data(), &position, 0) > 0) {
      if (word_pool.get_pool_size() > 0) word_pool.append_string(" ", 1);
      word_pool.append_string(word.c_str());
    }
  }
  return word_pool.get_pool_size();
}

// ---- Writing the lines ----

int preformat::reflow_buffer(const reflow_set_s* set, xStringPool* pool) {
  const int margin = set->right_margin;
  if (margin <= 4) return pf::internal("preformat::reflow_buffer", 1, ERROR_CONDITION);
  const int size = word_pool.get_pool_size();
  std::string_view rest = size > 0 ? std::string_view(word_pool.get_string_pointer(0), static_cast<size_t>(size))
                                   : std::string_view();
  const bool justify = set->justify == 1;
  const int first = std::max(set->first_indent, 0), left = std::max(set->left_indent, 0);
  std::string line;
  int start = first;
  line.assign(static_cast<size_t>(first), ' ');
  const size_t first_space = rest.find(' ');
  const size_t first_word = first_space == std::string_view::npos ? rest.size() : first_space;
  // A hanging start: the first word, then blanks up to the left indent (a
  // first word past the margin starts the lines as any other word would).
  if (first < left && !rest.empty() && first + static_cast<int>(first_word) <= margin) {
    const size_t space = first_space;
    const std::string_view word = rest.substr(0, space);
    line.append(word.data(), word.size());
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    if (rest.empty()) {
      emit_reflowed_line(&line, start, {}, margin, false, pool);
      return 0;
    }
    // Pads to the left indent, with at least one blank. With first 0 and left 5, "1." gets three
    // blanks and the text starts at column 5; a six-letter word gets one blank and the text starts
    // at column 7.
    line.append(static_cast<size_t>(std::max(left - static_cast<int>(line.size()), 1)), ' ');
    start = static_cast<int>(line.size());
  }
  while (!rest.empty()) {
    const int room = margin - start;
    if (static_cast<int>(rest.size()) <= room) {
      emit_reflowed_line(&line, start, rest, margin, false, pool);
      break;
    }
    // The search starts at index room itself, since a blank there means the words before it fill
    // the room exactly: with room 10, "alpha beta gamma" is cut at index 10. The test for room > 0
    // keeps a negative number from being cast to a huge position.
    const size_t cut = room > 0 ? rest.rfind(' ', static_cast<size_t>(room)) : std::string_view::npos;
    if (cut != std::string_view::npos && cut > 0) {
      emit_reflowed_line(&line, start, rest.substr(0, cut), margin, justify, pool);
      rest = rest.substr(cut + 1);
    } else {
      // A word longer than the room stands alone; one longer than the whole
      // margin is cut at the margin.
      size_t word = rest.find(' ');
      if (word == std::string_view::npos) word = rest.size();
      // With margin 20 and start 5, a word of 18 letters stays whole and runs past the margin,
      // while one of 25 is cut after 15. At least one character is taken on each pass, so the loop
      // ends.
      const size_t take = static_cast<int>(word) > margin ? static_cast<size_t>(room > 0 ? room : margin) : word;
      emit_reflowed_line(&line, start, rest.substr(0, take), margin, false, pool);
      rest = rest.substr(take);
      if (!rest.empty() && rest.front() == ' ') rest = rest.substr(1);
    }
    start = left;
    line.assign(static_cast<size_t>(left), ' ');
  }
  return 0;
}

// Rewraps the lines from first_line up to, but not including, end_line as one paragraph, even
// across blank lines, with the caller's pool as scratch space. Inside an open transaction the
// write joins it, and closing is left to the caller.
int preformat::reflow_linear(edit_data_exchange* given, xStringPool* pool, const reflow_set_s* set, int first_line,
                             int end_line) {
  if (given == nullptr || given->document == nullptr || pool == nullptr || set == nullptr)
    return pf::internal("preformat::reflow_linear", 1, ERROR_PARAMETER);
  exchange = given;
  document = given->document;
  const int total = document->get_total_lines();
  first_line = std::clamp(first_line, 0, total);
  end_line = std::clamp(end_line, first_line, total);
  if (first_line == end_line) return 0;
  int result = load_paragragh_text(first_line, end_line);
  if (result < 0) return result;
  pool->reset();
  if ((result = reflow_buffer(set, pool)) < 0) return result;
  std::string text;
  if (pool->get_pool_size() > 0) text.assign(pool->get_string_pointer(0), static_cast<size_t>(pool->get_pool_size()));
  // At the document's end the last line keeps no line end of its own.
  if (end_line == total && !text.empty()) text.pop_back();
  // Called alone, the write is a transaction of its own.
  const bool own = !exchange->is_transaction_open();
  if (own && (result = exchange->transaction_open(1)) < 0) return result;
  exchange->set_segment(first_line, end_line, 0, 0);
  exchange->segment.text = text.data();
  exchange->segment.size = static_cast<int>(text.size());
  result = exchange->write_segment();
  // The segment only borrowed the local string, so the pointer is cleared before the string goes
  // away.
  exchange->segment.text = nullptr;
  exchange->segment.size = 0;
  const int closed = own ? exchange->transaction_close() : 0;
  if (result < 0) return result;
  return closed < 0 ? closed : 0;
}

int preformat::run_reflow(edit_data_exchange* given, const reflow_set_s* set, bool rolling) {
  if (given == nullptr || given->document == nullptr) return pf::internal("preformat::reflow_custom", 1, ERROR_CONDITION);
  exchange = given;
  document = given->document;
  // A margin past the widest the properties allow, and indents that leave
  // no room, are refused before anything is written.
  if (set->right_margin > PF_MARGIN_LIMIT) {
    pf::message(pf::MESSAGE_INDENT_TOO_LARGE, "Right Margin");
    return ERROR_SOFT;
  }
  if (set->right_margin > 4 && (set->first_indent >= set->right_margin || set->left_indent >= set->right_margin)) {
    pf::message(pf::MESSAGE_INDENT_TOO_LARGE, set->left_indent >= set->right_margin ? "Left Indent" : "First Indent");
    return ERROR_SOFT;
  }
  int result = find_paragraghs();
  if (pf::is_soft(result)) pf::message(pf::MESSAGE_NO_BLOCK);
  if (result <= 0) return result;
  const bool linear = exchange->select_mode == pf::SELECT_LINEAR;
  const int lines_before = document->get_total_lines();
  const int last_end = paragraphs.back().end_line;
  // One write for all the paragraphs: their new lines with the blank lines
  // between them as they were. (A write per paragraph would shift the
  // document's line table once for each.)
  xStringPool pool("Format");
  std::string text, line;
  const int first_start = paragraphs.front().start_line;
  int previous_end = first_start;
  for (const paragraph_s& paragraph : paragraphs) {
    for (int blank = previous_end; blank < paragraph.start_line; ++blank) {
      if ((result = read_line(blank, &line)) < 0) return result;
      text += line;
      text += '\r';
    }
    if ((result = load_paragragh_text(paragraph.start_line, paragraph.end_line)) < 0) return result;
    pool.reset();
    if ((result = reflow_buffer(set, &pool)) < 0) return result;
    if (pool.get_pool_size() > 0) text.append(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
    previous_end = paragraph.end_line;
  }
  // At the document's end the last line keeps no line end of its own.
  if (last_end == lines_before && !text.empty()) text.pop_back();
  // All reading and wrapping is done by now, so a failure up to here leaves the document unchanged
  // and no transaction open.
  if ((result = exchange->transaction_open(1)) < 0) return result;
  exchange->set_segment(first_start, last_end, 0, 0);
  exchange->segment.text = text.data();
  exchange->segment.size = static_cast<int>(text.size());
  result = exchange->write_segment();
  exchange->segment.text = nullptr;
  exchange->segment.size = 0;
  const int closed = exchange->transaction_close();
  if (result < 0) return result;
  if (closed < 0) return closed;
  const int total = document->get_total_lines();
  if (linear) {
    const int end = std::clamp(last_end + total - lines_before, 0, total);
    exchange->set_select(0, paragraphs.front().start_line, 0, end, pf::SELECT_LINEAR, 0);
    // The place is stored as it is selected now, since the reflow may have moved its ends; the
    // next reflow_roll on this selection then compares equal and steps the level.
    if (rolling) {
      roll_place[0] = 0;
      roll_place[1] = paragraphs.front().start_line;
      roll_place[2] = 0;
      roll_place[3] = end;
    }
  } else {
    // The rewrap can leave fewer lines or a shorter line, so the caret is pulled back into the
    // text, and set only if that moved it.
    int line = std::clamp(exchange->caret_line, 0, std::max(total - 1, 0));
    std::string text;
    read_line(line, &text);
    const int column = std::clamp(exchange->caret_column, 0, static_cast<int>(text.size()));
    if (line != exchange->caret_line || column != exchange->caret_column) exchange->set_caret_position(column, line);
  }
  exchange->update_window_as_required(0);
  return 0;
}
