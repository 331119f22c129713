// The view's selection: the area rules, the hit test, the selections by
// word, sentence, block, line and all, the caret move that clears it,
// WM_EDIT_SELECT, the linked page view's selection, the conversion of the
// areas to realized columns and the status texts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_strings.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int TV_SELECT_REFUSED = static_cast<int>(0x80000000u);
// Word delimiters of the skip modes 1 to 3: a space (white space) and 17 marks.
constexpr const char* SKIP_MODE_DELIMITERS = " .,:;!?()[]{}'\"<>&";

bool is_blank_char(char c) { return c == ' ' || c == '\t' || c == 8 || c == '\n' || c == '\f' || c == '\r'; }

bool ends_sentence(char c) { return c == '.' || c == '!' || c == '?'; }

int trimmed_length(const std::string& text) {
  int n = static_cast<int>(text.size());
  while (n > 0 && is_blank_char(text[static_cast<size_t>(n - 1)])) --n;
  return n;
}

bool before(int line_a, int column_a, int line_b, int column_b) {
  return line_a < line_b || (line_a == line_b && column_a < column_b);
}

bool linear_hit(const edx_select_s& s, int column, int line) {
  if (line < s.start_line || line > s.end_line) return false;
  if (s.start_line == s.end_line) return column >= s.start_column && column < s.end_column;
  if (line == s.start_line) return column >= s.start_column;
  if (line == s.end_line) return column < s.end_column;
  return true;
}

}  // namespace

edx_select_s* text_view::areas() { return static_cast<edx_select_s*>(select_area); }

int text_view::read_realized(int line, std::string* text) {
  text->clear();
  if (document == nullptr || line < 0 || line >= document->line_count) return ERROR_EOD;
  const char* native = nullptr;
  int length = 0;
  const int in_place = document->read_line_in_place(line, &native, &length);
  if (in_place < 0) return in_place;
  std::string copied;
  if (in_place == 0) {
    // Wide lines and lines still in the source file: read them, one byte a
    // unit (units past 255 count as one cell each).
    std::u16string wide;
    if (const int r = read_native_line(line, &wide, nullptr); r < 0) return r;
    copied.reserve(wide.size());
    for (char16_t unit : wide) copied.push_back(unit < 256 ? static_cast<char>(unit) : '?');
    native = copied.data();
    length = static_cast<int>(copied.size());
  }
  if (!document->is_tabbed()) {
    text->assign(native, static_cast<size_t>(length));
    return 0;
  }
  // Tabs expanded: the tab in its first cell, 0x08 in the rest up to the stop.
  const int tab = document->tab_size >= 1 && document->tab_size <= 32 ? static_cast<int>(document->tab_size) : 8;
  for (int i = 0; i < length; ++i) {
    if (text->size() >= static_cast<size_t>(TV_LAST_COLUMN)) {
      // Wider than the editor once expanded: the warning, and the caller
      // takes the line as the widest there is.
      mb::ok(textview::instance(), textview::MESSAGE_TABS_TOO_WIDE);
      return ERROR_OVERFLOW;
    }
    if (native[i] != '\t') {
      text->push_back(native[i]);
      continue;
    }
    text->push_back('\t');
    while (text->size() % static_cast<size_t>(tab) != 0) text->push_back(8);
  }
  return 0;
}

int text_view::realized_length(int line) {
  std::string text;
  if (const int r = read_realized(line, &text); r < 0) return r == ERROR_OVERFLOW ? TV_LAST_COLUMN : 0;
  return static_cast<int>(text.size());
}

int text_view::ensure_areas(int count) {
  const int wanted = count + 2;
  if (!mem::is_allocated(&select_areas_memory)) {
    if (const int r = mem::alloc(&select_areas_memory, sizeof(edx_select_s), "SM", "text_view", wanted, 0); r < 0)
      return r;
  } else if (select_areas_memory.allocated < wanted) {
    if (const int r = mem::realloc(&select_areas_memory, wanted - select_areas_memory.allocated); r < 0) return r;
  }
  select_area = select_areas_memory.pointer;
  return 0;
}

int text_view::normalize_select_area(edx_select_s* area) {
  if (area == nullptr) return 0;
  if (select_mode == EDO_BLOCK_SELECT) {
    if (area->end_line < area->start_line) std::swap(area->start_line, area->end_line);
    if (area->end_column < area->start_column) std::swap(area->start_column, area->end_column);
  } else if (select_mode == EDO_LINEAR_SELECT || select_mode == EDO_ARRAY_SELECT) {
    if (before(area->end_line, area->end_column, area->start_line, area->start_column)) {
      std::swap(area->start_line, area->end_line);
      std::swap(area->start_column, area->end_column);
    }
  }
  return 0;
}

int text_view::select_hit_test(int column, int line, int* edge) {
  if (edge != nullptr) *edge = 0;
  const edx_select_s* s = areas();
  if (s == nullptr) return 0;
  switch (select_mode) {
    case EDO_LINEAR_SELECT: return linear_hit(s[0], column, line) ? 1 : 0;
    case EDO_BLOCK_SELECT:
      if (line < s[0].start_line || line > s[0].end_line) return 0;
      if (s[0].start_column == s[0].end_column) {
        if (column != s[0].start_column || edge == nullptr) return 0;
        *edge = 1;
        return 2;
      }
      return column >= s[0].start_column && column < s[0].end_column ? 2 : 0;
    case EDO_ARRAY_SELECT:
      for (int i = 0; i < select_area_count; ++i)
        if (linear_hit(s[i], column, line)) return 3;
      return 0;
    default: return 0;
  }
}

void text_view::set_linear(int start_line, int start_column, int end_line, int end_column) {
  ensure_areas(1);
  edx_select_s* s = areas();
  s[0].start_line = start_line;
  s[0].start_column = start_column;
  s[0].end_line = end_line;
  s[0].end_column = end_column;
  s[0].word = 0;
  select_mode = EDO_LINEAR_SELECT;
  anchor_line = start_line;
  anchor_column = start_column;
}

int text_view::clear_selection(int repaint_flag) {
  set_linear(caret_line, caret_column, caret_line, caret_column);
  select_mode = EDO_NOT_SELECTED;
  if (repaint_flag) invalidate();
  return 0;
}

int text_view::select_word(int column, int line) {
  if (column == -1 || line == -1) {
    column = caret_column;
    line = caret_line;
  }
  // 1.
  std::string text;
  if (const int r = read_realized(line, &text); r < 0) return r;
  const int length = static_cast<int>(text.size());
  if (column < 0 || column >= length || is_blank_char(text[static_cast<size_t>(column)])) {
    clear_selection(1);
    return ERROR_EOD;
  }
  // 2.
  const int set_index = tv_options::find_option_set(document != nullptr ? static_cast<int>(document->file_type) : 0,
                                                    nullptr);
  const int skip = set_index >= 0 && set_index < TV_OPTION_SET_COUNT
                       ? tv_option_sets::settings().sets[set_index].move_word_skip_mode
                       : 0;
  const char* delimiters = skip >= 1 && skip <= 3 ? SKIP_MODE_DELIMITERS : nullptr;
  auto delimiter = [&](int at) { return xString::is_word_delimiter(text[static_cast<size_t>(at)], delimiters) != 0; };
  auto letter = [&](int at) { return at >= 0 && at < length && xString::is_alpha(text[static_cast<size_t>(at)]); };
  int start = column, end_line = line, end = column + 1;
  const bool html = document != nullptr && (document->file_type & 0xFF00u) == 0x1900u;
  if (delimiter(column)) {
    // 3.
  } else if (html || letter(column) || letter(column + 1) || (column > 0 && letter(column - 1))) {
    // 4.
    while (start > 0 && !delimiter(start - 1)) --start;
    const int trimmed = trimmed_length(text);
    end = start;
    while (end < trimmed && !delimiter(end)) ++end;
    if (end == trimmed && end > 0 && text[static_cast<size_t>(end - 1)] == '-' && line + 1 < line_total()) {
      std::string next;
      if (const int r = read_realized(line + 1, &next); r < 0) return r;
      size_t at = 0;
      while (at < next.size() && is_blank_char(next[at])) ++at;
      if (at < next.size() && xString::is_alpha(next[at])) {
        size_t stop = at;
        while (stop < next.size() && !xString::is_word_delimiter(next[stop], nullptr)) ++stop;
        end_line = line + 1;
        end = static_cast<int>(stop);
      }
    }
  } else {
    // 5. A number: a dollar sign and a space before it are taken, a comma after it left.
    while (start > 0 && !is_blank_char(text[static_cast<size_t>(start - 1)])) --start;
    int back = start - 1;
    while (back >= 0 && is_blank_char(text[static_cast<size_t>(back)])) --back;
    if (back >= 0 && back < start - 1 && text[static_cast<size_t>(back)] == '$') start = back;
    end = column;
    while (end < length && !is_blank_char(text[static_cast<size_t>(end)])) ++end;
    if (end - 1 > column && text[static_cast<size_t>(end - 1)] == ',') --end;
  }
  // 6.
  set_linear(line, start, end_line, end);
  invalidate();
  show_select_status("word");
  return 0;
}

int text_view::select_sentence() {
  const int lines = line_total();
  if (caret_line < 0 || caret_line >= lines) return ERROR_EOD;
  std::string text;
  if (const int r = read_realized(caret_line, &text); r < 0) return r;
  if (trimmed_length(text) == 0) return ERROR_EOD;
  // 1.
  int search = std::min<int>(caret_column, static_cast<int>(text.size()));
  if (search > 0 && search < static_cast<int>(text.size()) && ends_sentence(text[static_cast<size_t>(search)]))
    --search;
  // 2.
  int start_line = 0, start_column = 0;
  bool found = false;
  for (int line = caret_line; line >= 0 && !found; --line) {
    std::string row;
    if (const int r = read_realized(line, &row); r < 0) return r;
    const int trimmed = trimmed_length(row);
    if (trimmed == 0) {
      start_line = line + 1;
      start_column = 0;
      found = true;
      break;
    }
    int from = line == caret_line ? std::min(search, trimmed) - 1 : trimmed - 1;
    if (line == caret_line && search < trimmed && !ends_sentence(row[static_cast<size_t>(search)])) from = search - 1;
    for (int at = from; at >= 0; --at) {
      if (ends_sentence(row[static_cast<size_t>(at)])) {
        start_line = line;
        start_column = at + 1;
        found = true;
        break;
      }
    }
  }
  // 3.
  {
    std::string row;
    read_realized(start_line, &row);
    while (start_column < static_cast<int>(row.size()) && is_blank_char(row[static_cast<size_t>(start_column)]))
      ++start_column;
    if (start_column >= trimmed_length(row) && start_line + 1 < lines) {
      std::string next;
      read_realized(start_line + 1, &next);
      int at = 0;
      while (at < static_cast<int>(next.size()) && is_blank_char(next[static_cast<size_t>(at)])) ++at;
      ++start_line;
      start_column = at;
    }
  }
  // 4.
  int end_line = caret_line, end_column = 0;
  int column = search;
  int previous_trimmed = 0;
  for (int line = caret_line;; ++line) {
    if (line >= lines) {
      end_line = lines - 1;
      end_column = previous_trimmed;
      break;
    }
    std::string row;
    if (const int r = read_realized(line, &row); r < 0) return r;
    const int trimmed = trimmed_length(row);
    if (trimmed == 0) {
      end_line = line - 1;
      end_column = previous_trimmed;
      break;
    }
    int at = line == caret_line ? std::max(column, 0) : 0;
    while (at < trimmed && !ends_sentence(row[static_cast<size_t>(at)])) ++at;
    if (at < trimmed) {
      end_line = line;
      end_column = at + 1;
      break;
    }
    previous_trimmed = trimmed;
  }
  // 5.
  set_linear(start_line, start_column, end_line, end_column);
  invalidate();
  show_select_status("sentence");
  return 0;
}

int text_view::select_block() {
  const int lines = line_total();
  if (caret_line < 0 || caret_line >= lines) return ERROR_EOD;
  std::string text;
  if (const int r = read_realized(caret_line, &text); r < 0) return r;
  if (trimmed_length(text) == 0) return ERROR_EOD;
  int start = caret_line;
  while (start > 0) {
    if (const int r = read_realized(start - 1, &text); r < 0) return r;
    if (trimmed_length(text) == 0) break;
    --start;
  }
  int end = caret_line + 1;
  while (end < lines) {
    if (const int r = read_realized(end, &text); r < 0) return r;
    if (trimmed_length(text) == 0) {
      ++end;  // the blank line is included
      break;
    }
    ++end;
  }
  set_linear(start, 0, std::min(end, lines), 0);
  invalidate();
  show_select_status("block");
  return 0;
}

int text_view::select_line(int line, int repaint_flag) {
  if (line == -1) line = caret_line;
  if (line < 0 || line >= line_total()) return TV_SELECT_REFUSED;
  caret_line = line;
  caret_column = 0;
  scroll_to_caret(visible_lines / 2);
  set_linear(line, 0, line, realized_length(line));
  if (repaint_flag) invalidate();
  return 0;
}

int text_view::select_all() {
  const int lines = line_total();
  const int last = lines > 0 ? lines - 1 : 0;
  set_linear(0, 0, last, lines > 0 ? realized_length(last) : 0);
  invalidate();
  return 0;
}

int text_view::select_linear_area(const edx_select_s* area, int repaint_flag) {
  if (area == nullptr) return ERROR_PARAMETER;
  if (const int r = ensure_areas(1); r < 0) return r;
  areas()[0] = *area;
  select_mode = EDO_LINEAR_SELECT;
  normalize_select_area(&areas()[0]);
  anchor_line = areas()[0].start_line;
  anchor_column = areas()[0].start_column;
  if (repaint_flag) invalidate();
  return 0;
}

int text_view::move_caret(int column, int line, int scroll_mode) {
  const int lines = line_total();
  if (line < 0 || line > lines || column < 0 || (line == lines && column != 0 && lines > 0)) return TV_SELECT_REFUSED;
  if (lines == 0 && line != 0) return TV_SELECT_REFUSED;
  if (line < lines) column = std::min(column, realized_length(line));
  else column = 0;
  const bool had_selection = select_mode != EDO_NOT_SELECTED;
  caret_column = column;
  caret_line = line;
  clear_selection(0);
  bool moved = false;
  if (scroll_mode == 1) {
    moved = scroll_into_view(nullptr) != 0;
  } else if (scroll_mode == 2) {
    const int top = view_area.top_line;
    scroll_to_caret(visible_lines / 2);
    moved = top != view_area.top_line;
  }
  if (had_selection || moved || (edit_flags & TVE_CARET_HIGHLIGHT)) invalidate();
  update_caret_if_focused();
  return 0;
}

LRESULT text_view::edit_select(WPARAM wparam, LPARAM lparam) {
  const uint32_t code = static_cast<uint32_t>(wparam);
  const uint32_t operation = code >> 28;
  const int clue = static_cast<int>((code >> 24) & 0xF);
  const int count = static_cast<int>(code & 0xFFFFFF);
  const auto* given = reinterpret_cast<const edx_select_s*>(lparam);
  switch (operation) {
    case 0x0: clear_selection(0); break;
    case 0x1:
      if (lparam < 0 || (lparam != 0 && lparam >= line_total())) return ERROR_PARAMETER;
      if (line_total() == 0) {
        clear_selection(0);
      } else {
        set_linear(static_cast<int>(lparam), 0, static_cast<int>(lparam), realized_length(static_cast<int>(lparam)));
      }
      break;
    case 0x2:
    case 0x3:
      if (given == nullptr || xString::is_bad_read_pointer(given, static_cast<int>(sizeof *given)))
        return TV_SELECT_REFUSED;
      if (const int r = ensure_areas(1); r < 0) return r;
      areas()[0] = *given;
      select_mode = operation == 0x2 ? EDO_LINEAR_SELECT : EDO_BLOCK_SELECT;
      normalize_select_area(&areas()[0]);
      break;
    case 0x4: select_all(); break;
    case 0x5:
      if (count == 0) {
        clear_selection(0);
        break;
      }
      if (given == nullptr ||
          xString::is_bad_read_pointer(given, static_cast<int>(sizeof(edx_select_s) * static_cast<size_t>(count))))
        return TV_SELECT_REFUSED;
      if (ensure_areas(count) < 0) break;  // the array stays; the clue is stored
      std::memcpy(select_area, given, sizeof(edx_select_s) * static_cast<size_t>(count));
      select_area_count = count;
      select_mode = EDO_ARRAY_SELECT;
      break;
    default: return ERROR_PARAMETER + 1;
  }
  select_sub_mode = clue;
  InvalidateRect(own_window, nullptr, TRUE);
  return 0;
}

int text_view::set_linked_selection(const tv_linked_selection_s* record) {
  if (record == nullptr) return TV_SELECT_REFUSED;
  bool changed = record->mode != select_mode || record->clue != select_sub_mode;
  select_mode = record->mode;
  select_sub_mode = record->clue;
  if (record->count < 0 || (record->count > 0 && record->entries == nullptr)) return ERROR_PARAMETER;
  if (select_mode == EDO_LINEAR_SELECT && record->entries != nullptr && areas() != nullptr &&
      std::memcmp(&areas()[0], record->entries, sizeof(edx_select_s)) != 0) {
    areas()[0] = record->entries[0];
    changed = true;
  }
  if (record->count != select_area_count) changed = true;
  if (const int r = ensure_areas(record->count); r < 0) return r;
  const size_t bytes = sizeof(edx_select_s) * static_cast<size_t>(record->count);
  if (record->count != 0 && !changed && std::memcmp(select_area, record->entries, bytes) == 0) return 0;
  if (record->count != 0) std::memmove(select_area, record->entries, bytes);
  select_area_count = record->count;
  if (record->native) select_areas_to_realized();
  if (changed && !record->no_repaint) invalidate();
  return 0;
}

int text_view::select_areas_to_realized() {
  if (document == nullptr || !document->is_tabbed()) return 0;
  const int count = select_mode == EDO_LINEAR_SELECT || select_mode == EDO_BLOCK_SELECT ? 1 : select_area_count;
  if (count <= 0 || areas() == nullptr) return 0;
  for (int i = 0; i < count; ++i) {
    edx_select_s& s = areas()[i];
    if (s.start_line < 0 || s.start_line >= line_total() || s.end_line < 0 || s.end_line >= line_total())
      return ERROR_EOD;
    int start = s.start_column, end = s.end_column;
    if (const int r = document->native_to_realized_position(s.start_line, s.start_column, &start); r < 0) return r;
    if (const int r = document->native_to_realized_position(s.end_line, s.end_column, &end); r < 0) return r;
    s.start_column = start;
    s.end_column = end;
  }
  return 0;
}

int text_view::select_status_text(const char* name, char* out, size_t size) const {
  const edx_select_s* s = static_cast<const edx_select_s*>(select_area);
  const edx_select_s none{};
  if (s == nullptr) s = &none;
  switch (select_mode) {
    case EDO_NOT_SELECTED: std::snprintf(out, size, "Ready"); return 0;
    case EDO_LINEAR_SELECT:
      std::snprintf(out, size, "Selecting %s from %d:%d to %d:%d", name != nullptr ? name : "linear",
                    s->start_line + 1, s->start_column + 1, s->end_line + 1, s->end_column + 1);
      return 0;
    case EDO_BLOCK_SELECT:
      std::snprintf(out, size, "Selecting block area from %d:%d to %d:%d (%d x %d)", s->start_line + 1,
                    s->start_column + 1, s->end_line + 1, s->end_column + 1, s->end_column - s->start_column,
                    s->end_line - s->start_line + 1);
      return 0;
    case EDO_ARRAY_SELECT: std::snprintf(out, size, "Selecting %d items", select_area_count); return 0;
    case EDO_OBJECT_SELECT:
      std::snprintf(out, size, "Selecting object at %d:%d", s->start_line + 1, s->start_column + 1);
      return 0;
    default: return TV_SELECT_REFUSED;
  }
}

int text_view::show_select_status(const char* name) {
  char text[256];
  if (const int r = select_status_text(name, text, sizeof text); r < 0) return r;
  dll_control_s* record = textview::app();
  if (record != nullptr && record->sb_set_status != nullptr) record->sb_set_status(text);
  return 0;
}
