// The searches of the find commands on a text view: one search with its
// wrap-around question, the repeat (F3), Replace, Replace All in one
// transaction with Escape polled between replacements, and Mark All; the
// shared find state and the two histories.
#include "FrameWork/TextEdit/commands/tv_find.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/TextEdit/commands/tv_view_strings.h"
#include "FrameWork/TextEdit/input/tv_edit.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/input.h"

find_state& tv_shared_find_state() {
  static find_state shared;
  return shared;
}

int find_history::use(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock);
  auto found = std::find(entries.begin(), entries.end(), text);
  if (found == entries.end()) {
    entries.push_back(text);
  } else {
    std::iter_swap(found, entries.end() - 1);
  }
  return static_cast<int>(entries.size()) - 1;
}

std::vector<std::string> find_history::most_recent_first() const {
  std::lock_guard<std::mutex> hold(lock);
  return {entries.rbegin(), entries.rend()};
}

size_t find_history::size() const {
  std::lock_guard<std::mutex> hold(lock);
  return entries.size();
}

void find_history::clear() {
  std::lock_guard<std::mutex> hold(lock);
  entries.clear();
}

find_history& tv_search_history() {
  static find_history history;
  return history;
}

find_history& tv_replace_history() {
  static find_history history;
  return history;
}

namespace {

bool keyboard_escape() { return win::GetAsyncKeyState(win::VK_ESCAPE) < 0; }
escape_probe escape_pressed = keyboard_escape;

// The search text as the messages show it: no control codes, 32 at most.
std::string message_text(const find_state& state) {
  std::vector<char> text(state.search.size() + 8, 0);
  xString::copy_no_codes(state.search.c_str(), text.data(), static_cast<int>(text.size()));
  xString::trail_off(text.data(), 32);
  return text.data();
}

int message_not_found(const find_state& state) {
  mb::ok(tv_strings::view_strings_module(), tv_strings::FIND_NOT_FOUND, message_text(state).c_str());
  return static_cast<int>(ERROR_SOFT);
}

bool origin_is_start(const find_state& state) { return state.origin_line == 0 && state.origin_column == 0; }

void select_match(text_view* view, find_state* state, const int found[4]) {
  view->move_caret(found[3], found[2], 2);
  state->position_line = found[2];
  state->position_column = found[3];
  state->window = view->edit_window;
  edx_select_s match{found[0], found[1], found[2], found[3], 0};
  view->select_linear_area(&match, 0);
  view->repaint();
  state->match_caret_line = view->caret_line;
  state->match_caret_column = view->caret_column;
}

// The search's end: the document end, or the remembered area's for scope 2.
void search_end(text_view* view, const find_state& state, int* line, int* column) {
  if (state.scope == FIND_SELECTED_AREA && state.area[0] >= 0) {
    *line = state.area[2];
    *column = state.area[3];
  } else {
    *line = view->line_total();
    *column = 0;
  }
}

bool linear_selection(text_view* view, edx_select_s* out) {
  if (view->select_mode != EDO_LINEAR_SELECT || view->select_area == nullptr) return false;
  *out = view->areas()[0];
  view->normalize_select_area(out);
  return !(out->start_line == out->end_line && out->start_column == out->end_column);
}

}  // namespace

void tv_set_escape_probe(escape_probe probe) { escape_pressed = probe != nullptr ? probe : keyboard_escape; }

void find_state_initialize(text_view* view, find_state* state) {
  if (state->state_flags & FIND_STATE_INITIALISED) return;
  edx_select_s selection{};
  const bool selected = linear_selection(view, &selection);
  if (selected) {
    state->origin_line = selection.start_line;
    state->origin_column = selection.start_column;
    state->area[0] = selection.start_line;
    state->area[1] = selection.start_column;
    state->area[2] = selection.end_line;
    state->area[3] = selection.end_column;
  } else {
    state->origin_line = view->caret_line;
    state->origin_column = view->caret_column;
    std::fill(state->area, state->area + 4, -1);
  }
  state->position_line = state->origin_line;
  state->position_column = state->origin_column;
  state->progress_total = state->scope == FIND_SELECTED_AREA && selected
                              ? selection.end_line - selection.start_line + 1
                              : view->line_total();
  state->state_flags |= FIND_STATE_INITIALISED;
}

int find_next(text_view* view, find_state* state) {
  if (state == nullptr) state = &tv_shared_find_state();
  // 1.
  int area[4] = {state->position_line, state->position_column, 0, 0};
  search_end(view, *state, &area[2], &area[3]);
  bool wrapped = false;
  for (;;) {
    int found[4];
    const int r = find_text_in_area(view, area, found, state);
    // 2.
    if (r == 0) {
      select_match(view, state, found);
      return 0;
    }
    if (r != static_cast<int>(ERROR_EOD)) return r;
    // 3.
    if (state->scope == FIND_SELECTED_AREA) {
      if (state->area[0] >= 0) {
        edx_select_s remembered{state->area[0], state->area[1], state->area[2], state->area[3], 0};
        view->select_linear_area(&remembered, 1);
      }
      mb::ok(tv_strings::view_strings_module(), tv_strings::FIND_NOT_IN_AREA, message_text(*state).c_str());
      return static_cast<int>(ERROR_SOFT);
    }
    if (state->scope == FIND_FROM_CARET && !origin_is_start(*state) && !wrapped) {
      if (mb::query_yes_no(tv_strings::view_strings_module(), tv_strings::FIND_CONTINUE, message_text(*state).c_str()) !=
          mb::IDYES)
        return static_cast<int>(ERROR_SOFT);
      wrapped = true;
      area[0] = area[1] = 0;
      area[2] = state->origin_line;
      area[3] = state->origin_column;
      continue;
    }
    return message_not_found(*state);
  }
}

int find_again(text_view* view, find_state* state) {
  if (state == nullptr) state = &tv_shared_find_state();
  if (state->search.empty()) return view->edit_find(nullptr, nullptr);
  if (state->scope != FIND_SELECTED_AREA) {
    const bool moved = state->window != view->edit_window || view->caret_line != state->match_caret_line ||
                       view->caret_column != state->match_caret_column;
    if (moved) {
      state->scope = FIND_FROM_CARET;
      state->origin_line = view->caret_line;
      state->origin_column = view->caret_column;
    }
    state->position_line = view->caret_line;
    state->position_column = view->caret_column;
    return find_next(view, state);
  }
  const int y = view->caret_line, x = view->caret_column;
  const bool inside = state->area[0] >= 0 && y >= state->area[0] && y <= state->area[2] &&
                      !(y == state->area[0] && x < state->area[1]) && !(y == state->area[2] && x >= state->area[3]);
  if (!inside) {
    mb::ok(tv_strings::view_strings_module(), tv_strings::FIND_CARET_OUTSIDE);
    return tv_open_find_dialog(view, false, "");
  }
  state->position_line = y;
  state->position_column = x;
  return find_next(view, state);
}

namespace {

// The replacement decoded; 0 or the bad escape's code.
int decoded_replacement(const find_state& state, std::string* out) {
  out->clear();
  if (!state.has_replace) return 0;
  return decode_search_escapes(state.replace.c_str(), out);
}

size_t first_line_length(const std::string& text) {
  const size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text.size() : end;
}

}  // namespace

int replace_once(text_view* view, find_state* state) {
  if (state == nullptr) state = &tv_shared_find_state();
  std::string replacement;
  if (const int r = decoded_replacement(*state, &replacement); r < 0) return r;
  edx_select_s match{};
  if (linear_selection(view, &match)) {
    tv_edit::action edit(view);
    int r = edit.write(match.start_column, match.start_line, match.end_column, match.end_line, replacement);
    if (r >= 0) r = edit.close();
    if (r == static_cast<int>(ERROR_OVERFLOW)) {
      mb::ok(tv_strings::view_strings_module(), tv_strings::FIND_LINE_TOO_WIDE);
      return r;
    }
    if (r < 0) return r;
    state->position_line = view->caret_line;
    state->position_column = view->caret_column;
    ++state->replaced_count;
  }
  return find_next(view, state);
}

namespace {

// The replacements of a run of lines gathered and written as one segment:
// the document is written once a run rather than once a hit. Only a
// document without tab expansion, matches within a line and replacements
// without a line end are gathered, so that no line is added or taken away;
// positions stay those of the lines as they were until the run is written.
// The hits of a run come from one scan, and the lines it holds where they
// lie are copied from there.
constexpr int BATCH_LINES = 4096;
constexpr size_t BATCH_BYTES = 4u << 20;

struct line_batch {
  int line = -1, start = 0;         // where the run starts
  int end_line = -1, end = 0;       // where its last match ended
  std::string original, written;    // the end line as it was; the new text
  size_t last_break = std::string::npos;  // the last line end in `written`
  bool active() const { return line >= 0; }
};

// A line's stored text as bytes: 1, or 0 when it holds characters past
// 255 or a 0 (such a line is not rewritten from a copy: the write takes its
// text up to a 0), or a read error. A line the scan holds is copied from
// there; any other read makes the scan let go of its lines.
int read_narrow_line(text_view* view, find_hit_scan* scan, int line, std::string* out) {
  std::string_view held;
  if (scan != nullptr && scan->held_text(line, &held)) {
    if (std::memchr(held.data(), 0, held.size()) != nullptr) return 0;
    out->assign(held.data(), held.size());
    return 1;
  }
  if (scan != nullptr) scan->forget();
  std::u16string wide;
  if (const int r = view->read_native_line(line, &wide, nullptr); r < 0) return r;
  out->clear();
  out->reserve(wide.size());
  for (char16_t unit : wide) {
    if (unit > 0xFF || unit == 0) return 0;
    out->push_back(static_cast<char>(unit));
  }
  return 1;
}

// The gap from the run's end to (line, column), taken from the lines as
// they are, appended to the new text: 1, 0 (nothing appended) when a line
// of the gap cannot be copied, or a read error.
int append_gap(text_view* view, find_hit_scan* scan, line_batch* batch, int line, int column) {
  if (line == batch->end_line) {
    batch->written.append(batch->original, static_cast<size_t>(batch->end),
                          static_cast<size_t>(column - batch->end));
    batch->end = column;
    return 1;
  }
  // The lines between are read first, so that nothing is appended unless
  // every one of them can be copied.
  const size_t kept = batch->written.size();
  batch->written.append(batch->original, std::min<size_t>(static_cast<size_t>(batch->end), batch->original.size()));
  std::string text;
  for (int y = batch->end_line + 1; y <= line; ++y) {
    if (const int r = read_narrow_line(view, scan, y, &text); r <= 0) {
      batch->written.resize(kept);
      return r;
    }
    batch->written.push_back('\r');
    batch->last_break = batch->written.size() - 1;
    if (y < line) batch->written += text;
  }
  batch->written.append(text, 0, static_cast<size_t>(column));
  batch->original = std::move(text);
  batch->end_line = line;
  batch->end = column;
  return 1;
}

// The column the next text of the run would start at in the new line.
int64_t batch_column(const line_batch& batch) {
  if (batch.last_break == std::string::npos)
    return static_cast<int64_t>(batch.start) + static_cast<int64_t>(batch.written.size());
  return static_cast<int64_t>(batch.written.size() - batch.last_break - 1);
}

int write_batch(text_view* view, tv_edit::action* edit, find_state* state, line_batch* batch) {
  if (!batch->active()) return 0;
  const int r = edit->write(batch->start, batch->line, batch->end, batch->end_line, batch->written);
  if (r >= 0) {
    state->position_line = view->caret_line;
    state->position_column = view->caret_column;
  }
  batch->line = batch->end_line = -1;
  batch->original.clear();
  batch->written.clear();
  batch->last_break = std::string::npos;
  return r;
}

}  // namespace

int replace_all(text_view* view, find_state* state, bool at_match, bool from_top) {
  if (state == nullptr) state = &tv_shared_find_state();
  std::string replacement;
  if (const int r = decoded_replacement(*state, &replacement); r < 0) return r;
  edx_select_s match{};
  if (at_match && linear_selection(view, &match)) {
    state->position_line = match.start_line;
    state->position_column = match.start_column;
  } else {
    find_state_initialize(view, state);
    if (from_top) state->position_line = state->position_column = 0;
  }
  state->line_counter = 0;
  // After the wrap the search stops at the origin, or where this one began
  // when that comes first, so that no hit is replaced twice.
  const bool stop_at_origin =
      state->position_line > state->origin_line ||
      (state->position_line == state->origin_line && state->position_column >= state->origin_column);
  int stop_line = stop_at_origin ? state->origin_line : state->position_line;
  int stop_column = stop_at_origin ? state->origin_column : state->position_column;
  // A write that ended at or before the stop (the caret now at the end of
  // its new text) moves it with the text after it.
  auto follow_write = [&](int end_line, int end_column) {
    if (end_line > stop_line || (end_line == stop_line && end_column > stop_column)) return;
    const int line = view->caret_line + (stop_line - end_line);
    const int column = end_line == stop_line ? view->caret_column + (stop_column - end_column) : stop_column;
    stop_line = line;
    stop_column = column;
    if (stop_at_origin) {
      state->origin_line = line;
      state->origin_column = column;
    }
  };
  const size_t head = first_line_length(replacement);
  const bool gather = !view->document->is_tabbed() && head == replacement.size();
  int count = 0, result = 0;
  bool wrapped = false, overflow = false;
  {
    tv_edit::action edit(view);
    if (const int r = edit.open(); r < 0) return r;
    line_batch batch;
    // While gathering, one scan serves every search until the document is
    // next written.
    std::unique_ptr<find_hit_scan> scan;
    // The gathered replacements are written before anything else happens.
    auto flush = [&] {
      scan.reset();
      const int end_line = batch.end_line, end_column = batch.end;
      const bool written = batch.active();
      const int r = write_batch(view, &edit, state, &batch);
      if (r >= 0 && written && wrapped) follow_write(end_line, end_column);
      if (r == static_cast<int>(ERROR_OVERFLOW)) overflow = true;
      else if (r < 0) result = r;
      return r >= 0;
    };
    // One hit written on its own; false ends the replacing.
    auto write_alone = [&](const int* hit) {
      scan.reset();
      const int written = edit.write(hit[1], hit[0], hit[3], hit[2], replacement);
      if (written < 0) {
        if (written == static_cast<int>(ERROR_OVERFLOW)) overflow = true;
        else result = written;
        return false;
      }
      if (wrapped) follow_write(hit[2], hit[3]);
      state->position_line = view->caret_line;
      state->position_column = view->caret_column;
      return true;
    };
    while (!escape_pressed()) {
      // 1.
      int area[4] = {state->position_line, state->position_column, 0, 0};
      search_end(view, *state, &area[2], &area[3]);
      if (wrapped) {
        area[2] = stop_line;
        area[3] = stop_column;
      }
      int found[4];
      int r = 0;
      if (gather) {
        if (scan == nullptr) scan = std::make_unique<find_hit_scan>(view, *state, area[2], area[3]);
        r = scan->next(area[0], area[1], found, state);
      } else {
        r = find_text_in_area(view, area, found, state);
      }
      // 2.
      if (r < 0 && r != static_cast<int>(ERROR_EOD)) {
        result = r;
        break;
      }
      // 3.
      if (r == static_cast<int>(ERROR_EOD)) {
        if (!flush()) break;
        if (state->scope != FIND_FROM_CARET || (stop_line == 0 && stop_column == 0) || wrapped) break;
        view->repaint();
        if (mb::query_yes_no(tv_strings::view_strings_module(), tv_strings::FIND_END_CONTINUE) != mb::IDYES) break;
        wrapped = true;
        state->position_line = state->position_column = 0;
        continue;
      }
      const bool gathered = gather && found[0] == found[2];
      // A run that is long enough, or a hit it cannot take, is written first.
      if (batch.active() &&
          (!gathered || found[0] - batch.line >= BATCH_LINES || batch.written.size() >= BATCH_BYTES)) {
        const int flushed = batch.end_line;
        if (!flush()) break;
        // The written line moved what was found on it: search again.
        if (found[0] == flushed) continue;
      }
      if (gathered) {
        // 4. The column the hit would start at once the run is written.
        int64_t column = found[1];
        if (batch.active() && found[0] == batch.end_line) column = batch_column(batch) + (found[1] - batch.end);
        if (column + static_cast<int64_t>(head) + 10 > 0xFFFFF) {
          flush();
          overflow = true;
          break;
        }
        // 5.
        int read = 0;
        if (!batch.active()) {
          read = read_narrow_line(view, scan.get(), found[0], &batch.original);
          if (read == 1) {
            batch.line = batch.end_line = found[0];
            batch.start = batch.end = found[1];
          }
        } else {
          read = append_gap(view, scan.get(), &batch, found[0], found[1]);
        }
        if (read < 0) {
          result = read;
          break;
        }
        if (read == 0) {
          // A line that cannot be copied: what was gathered is written and
          // this hit is replaced on its own.
          batch.original.clear();
          if (batch.active()) {
            const int flushed = batch.end_line;
            if (!flush()) break;
            if (found[0] == flushed) continue;
          }
          if (!write_alone(found)) break;
          ++count;
          ++state->replaced_count;
          continue;
        }
        batch.written += replacement;
        batch.end = found[3];
        state->position_line = found[2];
        state->position_column = found[3];
      } else {
        // 4.
        if (static_cast<int64_t>(found[1]) + static_cast<int64_t>(head) + 10 > 0xFFFFF) {
          overflow = true;
          break;
        }
        // 5.
        if (!write_alone(found)) break;
      }
      ++count;
      ++state->replaced_count;
    }
    if (batch.active()) flush();
  }
  view->repaint();
  if (overflow) {
    mb::ok(tv_strings::view_strings_module(), tv_strings::FIND_LINE_TOO_WIDE);
    return static_cast<int>(ERROR_OVERFLOW);
  }
  if (result < 0) return result;
  if (count == 1) mb::ok(tv_strings::view_strings_module(), tv_strings::FIND_REPLACED_ONE, count);
  else if (count > 1) mb::ok(tv_strings::view_strings_module(), tv_strings::FIND_REPLACED_MANY, count);
  else message_not_found(*state);
  return count;
}

int mark_all(text_view* view, find_state* state, bool in_selection) {
  if (state == nullptr) state = &tv_shared_find_state();
  int area[4] = {0, 0, view->line_total(), 0};
  edx_select_s selection{};
  if (in_selection && linear_selection(view, &selection)) {
    area[0] = selection.start_line;
    area[1] = selection.start_column;
    area[2] = selection.end_line;
    area[3] = selection.end_column;
  }
  int count = 0;
  for (;;) {
    int found[4];
    const int r = find_text_in_area(view, area, found, state);
    if (r == static_cast<int>(ERROR_EOD)) break;
    if (r < 0) return r;
    for (int line = found[0]; line <= found[2] && line < view->line_total(); ++line)
      view->document->or_line_user_flags(line, LINE_MARKER_FLAG);
    ++count;
    area[0] = found[2];
    area[1] = found[3];
  }
  if (count == 0) {
    message_not_found(*state);
    return 0;
  }
  view->edit_flags |= TVE_SHOW_LINE_MARKERS;
  if (view->sidebar_width == 0) view->view_sidebar(0, -1);
  else view->repaint();
  mb::ok(tv_strings::view_strings_module(), tv_strings::FIND_MARKED, count);
  return count;
}

namespace {

constexpr size_t PROPOSAL_LIMIT = 255;

bool program_word_mode(text_view* view) {
  tv_option_set_s set{};
  return view->current_option_set(&set) >= 0 && set.move_word_skip_mode == 3;
}

}  // namespace

std::string get_word_at_caret(text_view* view) {
  std::string text;
  if (view->read_realized(view->caret_line, &text) < 0) return "";
  const bool program = program_word_mode(view);
  auto in_word = [program](char c) {
    return program ? xString::is_variable_char(c, 0) != 0 : !xString::is_word_space(static_cast<unsigned char>(c));
  };
  size_t start = std::min(static_cast<size_t>(std::max(view->caret_column, 0)), text.size()), end = start;
  while (start > 0 && in_word(text[start - 1])) --start;
  while (end < text.size() && in_word(text[end])) ++end;
  return text.substr(start, std::min(end - start, PROPOSAL_LIMIT));
}

std::string get_selected_search_text(text_view* view) {
  edx_select_s selection{};
  if (!linear_selection(view, &selection) || selection.start_line != selection.end_line) return "";
  std::string line;
  if (view->read_realized(selection.start_line, &line) < 0) return "";
  const size_t from = std::min(static_cast<size_t>(selection.start_column), line.size());
  const size_t to = std::min(static_cast<size_t>(selection.end_column), line.size());
  std::string out;
  for (size_t i = from; i < to; ++i) {
    const char c = line[i];
    if (c == 8) continue;
    // Tabs, backslashes and carets are written as escapes so that the
    // proposal finds the selected text itself.
    const char* escaped = c == '\t' ? "\\t" : c == '\\' ? "\\\\" : c == '^' ? "^^" : nullptr;
    const size_t need = escaped != nullptr ? 2 : 1;
    if (out.size() + need > PROPOSAL_LIMIT) break;
    if (escaped != nullptr) out += escaped;
    else out.push_back(c);
  }
  return out;
}
