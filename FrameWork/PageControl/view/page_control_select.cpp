// The page view's selection: its modes, the selection array `sm` and its
// operations, the tests of a position or an object against it, and the
// status text that describes it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/window.h"

using namespace win;

using pc_detail::COLOR_READY;
using pc_detail::COLOR_STATUS;

namespace {

// Used in two ways: select_room adds it to the present size of `sm`, and select_realloc asks for
// that many entries beyond sm_last.
constexpr int SELECT_GROWTH_STEP = 16;
constexpr int STATUS_TEXT_SIZE = 128;

// Positions compare by line, then column.
bool before(int column_1, int line_1, int column_2, int line_2) {
  // The comparison is strict, so two equal positions are not before each other in either
  // direction. in_range relies on this for its excluded end.
  return line_1 < line_2 || (line_1 == line_2 && column_1 < column_2);
}

// [start, end): the start included, the end excluded.
bool in_range(const edx_select_s& e, int column, int line) {
  return !before(column, line, e.start_column, e.start_line) && before(column, line, e.end_column, e.end_line);
}

}  // namespace

// ---- Tests against the selection ----

int page_control::get_object_select_state(int start_column, int start_line, int end_column, int end_line) {
  // The end column is excluded, so the object's last position is one column before it. The
  // selection modes below test only the object's first and last positions. The result is 0 for
  // none, 1 for inside the selection and 2 for the caret on the object.
  const int last_column = end_column - 1;
  switch (status.sel_mode) {
    case 0:
    case 4: {
      // Here the roles are turned round: the object becomes the range and the caret is the
      // position tested against it.
      const edx_select_s object{start_line, start_column, end_line, end_column, 0};
      return caret_mode == 2 && in_range(object, status.caret_x, status.caret_y) ? 2 : 0;
    }
    case 1:
      if (sm_last < 1) return 0;
      return in_range(sm[0], start_column, start_line) || in_range(sm[0], last_column, end_line) ? 1 : 0;
    case 3:
      for (int i = 0; i < sm_last; ++i)
        if (in_range(sm[static_cast<size_t>(i)], start_column, start_line) ||
            in_range(sm[static_cast<size_t>(i)], last_column, end_line))
          return 1;
      return 0;
    default: return 0;
  }
}

// The result is the selection mode that matched, 1 or 3, or 0 for no match. `index` is optional
// and is written only on a match, so a caller must not read it after a 0.
int page_control::is_x_y_in_select_region(int column, int line, int* index) {
  if (status.sel_mode == 1 && sm_last >= 1 && in_range(sm[0], column, line)) {
    if (index) *index = 0;
    return 1;
  }
  if (status.sel_mode == 3) {
    for (int i = 0; i < sm_last; ++i)
      if (in_range(sm[static_cast<size_t>(i)], column, line)) {
        if (index) *index = i;
        return 3;
      }
  }
  return 0;
}

int page_control::is_x_y_in_linear_region(int start_column, int start_line, int end_column, int end_line, int column,
                                          int line) {
  // The arguments come column first, but edx_select_s is filled line first. Swapping the two here
  // would still compile.
  return in_range(edx_select_s{start_line, start_column, end_line, end_column, 0}, column, line) ? 1 : 0;
}

int page_control::is_x_y_in_linear_region(const edx_select_s* entry, int column, int line) {
  return entry != nullptr && in_range(*entry, column, line) ? 1 : 0;
}

int page_control::is_x_y_in_linear_region(const edit_area_s* area, int column, int line) {
  if (area == nullptr) return 0;
  return is_x_y_in_linear_region(area->start_x, area->start_y, area->end_x, area->end_y, column, line);
}

// ---- The selection array ----

int page_control::select_find_entry(int column, int line, edx_select_s* array, int count) {
  // A null array stands for `sm` and a count of 0 for sm_last. A caller with an array of its own
  // therefore has to pass its real count. Only an exact match of the start position counts, not a
  // position inside the entry.
  if (array == nullptr) array = sm.data();
  if (count == 0) count = sm_last;
  for (int i = 0; i < count; ++i)
    if (array[i].start_column == column && array[i].start_line == line) return i;
  return ERROR_EOD;
}

int page_control::select_delete_entry(int index, edx_select_s* array, int32_t* count) {
  if (array == nullptr) array = sm.data();
  // sm_last is the number of entries in use, while sm.size() is only the room allocated. Deleting
  // lowers the count and leaves the vector's size as it is.
  int32_t* last = count != nullptr ? count : &sm_last;
  if (index < 0 || index >= *last) return ERROR_PARAMETER;
  // The entries behind the deleted one move down by one place. With 5 entries and index 1, 5 - 1 -
  // 1 = 3 entries move; deleting the last one moves none.
  std::memmove(array + index, array + index + 1, sizeof(edx_select_s) * static_cast<size_t>(*last - index - 1));
  --*last;
  return 0;
}

// The qsort comparison, by start line and then start column. The ends are not compared, so entries
// with the same start count as equal and qsort may leave them in either order.
int page_control::select_sort_array(const void* a, const void* b) {
  const auto* x = static_cast<const edx_select_s*>(a);
  const auto* y = static_cast<const edx_select_s*>(b);
  if (x->start_line != y->start_line) return x->start_line < y->start_line ? -1 : 1;
  if (x->start_column != y->start_column) return x->start_column < y->start_column ? -1 : 1;
  return 0;
}

int page_control::select_sort_array(edx_select_s* array, int count) {
  if (array == nullptr) array = sm.data();
  if (count == 0) count = sm_last;
  // The cast below picks the two-pointer overload of the name, which is the form qsort calls.
  if (count > 1)
    std::qsort(array, static_cast<size_t>(count), sizeof(edx_select_s),
               static_cast<int (*)(const void*, const void*)>(&page_control::select_sort_array));
  return 0;
}

// Room for `count` + 2 entries; the selection is left as it was on failure.
static int select_room(std::vector<edx_select_s>* sm, int count) {
  // The vector never shrinks here. From an empty `sm`, a count of 1 wants 3 entries and gets 16;
  // from 16 entries, a count of 20 wants 22 and gets 32. A resize may move the entries, so
  // pointers into `sm` must not be kept across this call.
  const size_t wanted = static_cast<size_t>(count) + 2;
  if (sm->size() >= wanted) return 0;
  try {
    sm->resize(std::max(wanted, sm->size() + SELECT_GROWTH_STEP), edx_select_s{});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int page_control::select_realloc() {
  // Nothing happens while at least three entries are free. With 16 entries and sm_last at 14 the
  // test fails, and room for 14 + 16 + 2 = 32 is made.
  if (sm_last + 2 < static_cast<int>(sm.size())) return 0;
  return select_room(&sm, sm_last + SELECT_GROWTH_STEP);
}

int page_control::select_transpose(edx_select_s* entry) {
  if (entry == nullptr || (status.sel_mode != 1 && status.sel_mode != 3)) return 0;
  // A range from 4:10 back to 2:3 becomes 2:3 to 4:10, the order in_range needs. Line and column
  // are swapped together, so each position stays whole.
  if (before(entry->end_column, entry->end_line, entry->start_column, entry->start_line)) {
    std::swap(entry->start_column, entry->end_column);
    std::swap(entry->start_line, entry->end_line);
  }
  return 0;
}

int page_control::select_compare_last() {
  // An empty `sm` compares as an entry of zeros. Only mode, type, count and the first entry are
  // looked at; further entries do not take part.
  const edx_select_s first = !sm.empty() ? sm[0] : edx_select_s{};
  const pc_last_select_s& l = last_select;
  const bool same = l.sel_mode == status.sel_mode && l.sel_type == status.sel_type && l.count == sm_last &&
                    l.start_column == first.start_column && l.start_line == first.start_line &&
                    l.end_column == first.end_column && l.end_line == first.end_line;
  return same ? 0 : static_cast<int>(0x80000000u);
}

int page_control::select_update() {
  if (select_compare_last() == 0) return 0;
  const edx_select_s first = !sm.empty() ? sm[0] : edx_select_s{};
  // The snapshot is taken before the redraw, so a second call with the same selection returns
  // early and does not repaint.
  last_select = {status.sel_mode, status.sel_type, first.start_column, first.start_line,
                 first.end_column, first.end_line, sm_last};
  return update_window(1, nullptr);
}

// ---- Setting the selection ----

int page_control::select_reset(int redraw) {
  // With nothing selected there is no repaint either, even when `redraw` is set.
  if (status.sel_mode == 0 && status.sel_type == 0 && sm_last == 0) return 0;
  // No selection has a count of -1, so the next select_update finds a difference and repaints.
  last_select = {-1, -1, -1, -1, -1, -1, -1};
  if (status.sel_mode == 4) {
    // The caret stood one column after the object's start.
    if (status.caret_x > 0) --status.caret_x;
    // With caret_ox at -1, update_position_info takes its path for a caret without an object until
    // caret_ox is set again.
    if (caret_ox != -1) {
      caret_ox = -1;
      cm.last = 0;
    }
  }
  status.sel_mode = status.sel_type = 0;
  sm_last = 0;
  if (redraw) update_window(1, nullptr);
  return 0;
}

int page_control::select_all_linear(int redraw) {
  if (document == nullptr) return ERROR_EOD;
  html_header header;
  const int lines = document->get_total_lines();
  // An empty document has no head to map: its whole (empty) text is the body.
  int result = lines > 0 ? header.map_header(document) : 0;
  if (result < 0) return result;
  // Everything that can end the call with an error comes before the first write to `sm` and the
  // mode, so a failure keeps the old selection.
  if ((result = select_room(&sm, 1)) < 0) return result;
  // The body's source range: after the BODY start tag to its end tag.
  edx_select_s body{};
  // A negative line means that the position was not found; the start then stays at 0:0.
  if (header.body_next.line >= 0) {
    body.start_line = header.body_next.line;
    body.start_column = header.body_next.column;
  }
  if (header.footer_start.line >= 0) {
    body.end_line = header.footer_start.line;
    body.end_column = header.footer_start.column;
  } else if (lines > 0) {
    // Without a footer the range runs to the end of the last line. For 40 lines with a last line
    // of 12 characters the end is 39:12, just behind the last character.
    int size = 0, attributes = 0;
    body.end_line = lines - 1;
    if (document->get_native_data_size(body.end_line, &size, &attributes) >= 0) body.end_column = size;
  }
  sm[0] = body;
  status.sel_mode = 1;
  // Type 1 tells this selection from one made by select_linear_area, which sets type 0.
  status.sel_type = 1;
  sm_last = 1;
  if (redraw) update_window(1, nullptr);
  select_update_status_bar("All");
  return 0;
}

int page_control::select_array(const edx_select_s* array, int count, int redraw) {
  if (count > 0) {
    // `array` must not point into `sm`: making room may move the entries before they are copied.
    if (array == nullptr) return ERROR_PARAMETER;
    int result = select_room(&sm, count);
    if (result < 0) return result;
    std::copy(array, array + count, sm.begin());
    sm_last = count;
    status.sel_mode = 3;
  } else {
    int result = select_room(&sm, 1);
    if (result < 0) return result;
    // An entry whose start and end are both the caret's position holds nothing, as the end is
    // excluded.
    sm[0] = {status.caret_y, status.caret_x, status.caret_y, status.caret_x, 0};
    status.sel_mode = 0;
  }
  if (redraw) update_window(1, nullptr);
  return 0;
}

int page_control::select_linear_area(int start_column, int start_line, int end_column, int end_line, int redraw) {
  const edx_select_s entry{start_line, start_column, end_line, end_column, 0};
  return select_linear_area(&entry, redraw);
}

int page_control::select_linear_area(const edx_select_s* entry, int redraw) {
  if (entry == nullptr) return ERROR_PARAMETER;
  int result = select_room(&sm, 1);
  if (result < 0) return result;
  // One entry replaces whatever was selected. The coordinates are taken as they come, so the
  // caller has to supply them in document order.
  sm[0] = *entry;
  sm_last = 1;
  status.sel_mode = 1;
  status.sel_type = 0;
  if (redraw) update_window(1, nullptr);
  return 0;
}

int page_control::select_change(const edit_select_s* change) {
  if (change == nullptr || change->count < 0 || (change->count > 0 && change->entries == nullptr))
    return ERROR_PARAMETER;
  bool changed = false;
  if (change->mode != status.sel_mode || change->type != status.sel_type) {
    // A new mode or type counts as a change by itself, so equal entries then no longer lead to the
    // early return.
    status.sel_mode = change->mode;
    status.sel_type = change->type;
    changed = true;
  }
  // This has to precede the comparison and the copy, which both work through sm.begin().
  int result = select_room(&sm, change->count);
  if (result < 0) return result;
  if (change->count == sm_last && !changed &&
      std::equal(change->entries, change->entries + change->count, sm.begin(), [](const edx_select_s& a, const edx_select_s& b) {
        // The whole entry is compared byte by byte, so the field behind the four coordinates
        // counts as well.
        return std::memcmp(&a, &b, sizeof a) == 0;
      }))
    return 0;
  std::copy(change->entries, change->entries + change->count, sm.begin());
  sm_last = change->count;
  if (!change->no_redraw) update_window(1, nullptr);
  return 0;
}

// ---- Selecting a word ----

namespace {

bool is_word_space(unsigned char c) { return c == ' ' || c == '\t'; }
// strchr also finds the terminating zero of its list, so without the first test a zero byte would
// pass as a delimiter. With "<" and "&" in the list, a word ends where a tag or an entity starts.
bool is_word_delimiter(unsigned char c) { return c != 0 && std::strchr(".,:;!?()[]{}'\"<>&", c) != nullptr; }
// Letters of the ASCII range and of Windows-1252 above 0xC0.
bool is_letter(unsigned char c) {
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the letters in
  // Windows-1252.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
bool ends_word(unsigned char c) { return is_word_space(c) || is_word_delimiter(c); }

// One line of the document, read whole.
int read_document_line(mapped_data* document, int line, std::string* out) {
  // The buffer is kept for each thread and overwritten by the next read. The text is therefore
  // copied to `out`, which lets select_word hold two lines at once.
  thread_local std::vector<char> buffer(static_cast<size_t>(MD_MAX_LINE_LENGTH) * 3 + 8);
  int length = 0;
  int result = document->read_line(line, buffer.data(), &length);
  if (result < 0) return result;
  out->assign(buffer.data(), static_cast<size_t>(std::max(length, 0)));
  return 0;
}

}  // namespace

int page_control::select_word(int column, int line, int redraw) {
  if (document == nullptr) return ERROR_EOD;
  if (column == -1) column = status.caret_x;
  if (line == -1) line = status.caret_y;
  std::string text;
  int result = read_document_line(document, line, &text);
  if (result < 0) return result;
  const int size = static_cast<int>(text.size());
  if (column < 0 || column >= size) return ERROR_EOD;
  // Outside the line this gives 0, which is neither a space, a delimiter nor a letter. at(column +
  // 1) may thus be asked at the last column.
  auto at = [&](int i) { return i >= 0 && i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<size_t>(i)]) : 0; };
  const unsigned char here = at(column);
  // A word space selects nothing.
  if (is_word_space(here)) {
    select_reset(redraw);
    return ERROR_EOD;
  }
  // A delimiter is a word of its own.
  if (is_word_delimiter(here)) {
    select_linear_area(column, line, column + 1, line, 0);
    if (redraw) update_window(1, nullptr);
    select_update_status_bar("word");
    return 0;
  }
  int start = column, end = column, end_line = line;
  // The next character counts too, so a click on the "3" of "3D" or the hyphen of "-ab" is handled
  // as a word.
  if (is_letter(here) || is_letter(at(column + 1))) {
    while (start > 0 && !ends_word(at(start - 1))) --start;
    int trimmed = size;
    while (trimmed > 0 && is_word_space(at(trimmed - 1))) --trimmed;
    while (end < trimmed && !ends_word(at(end))) ++end;
    // A word broken by a hyphen at the line's end goes on on the next line.
    if (end == trimmed && at(trimmed - 1) == '-' && line + 1 < document->get_total_lines()) {
      std::string next;
      if (read_document_line(document, line + 1, &next) >= 0) {
        size_t i = 0;
        while (i < next.size() && is_word_space(static_cast<unsigned char>(next[i]))) ++i;
        if (i < next.size() && is_letter(static_cast<unsigned char>(next[i]))) {
          while (i < next.size() && !ends_word(static_cast<unsigned char>(next[i]))) ++i;
          end = static_cast<int>(i);
          end_line = line + 1;
        }
      }
    }
  } else {
    // Numbers and signs: from the word space before to the one after, with
    // a dollar sign before it and without a trailing comma.
    while (start > 0 && !is_word_space(at(start - 1))) --start;
    // In "$ 1,250, due" a click on the "2" gives start 2. The search passes the space, finds the
    // dollar sign and moves the start to 0.
    int before = start - 1;
    while (before >= 0 && is_word_space(at(before))) --before;
    if (before >= 0 && at(before) == '$') start = before;
    while (end < size && !is_word_space(at(end))) ++end;
    // The end goes from 8 to 7 in that example, while the comma inside the number stays. The first
    // test keeps the clicked character itself in the range.
    if (end > column + 1 && at(end - 1) == ',') --end;
  }
  select_linear_area(start, line, end, end_line, 0);
  // This repaints whenever the selection differs from the last one recorded, even with `redraw` at
  // 0.
  select_update();
  // upi_select_info reads level 3 as "word".
  click_level = 3;
  if (redraw) update_window(1, nullptr);
  return 0;
}

// ---- Status texts ----

int page_control::status_bar_write(const char* text, COLORREF color) {
  if (text == nullptr) text = "";
  if (position_window != nullptr) {
    // The position window shows the text without its markup.
    char plain[1024];
    size_t n = 0;
    // The limit keeps one byte for the terminating zero, so at most 1023 characters are shown.
    for (const char* c = text; *c && n + 1 < sizeof plain; ++c) {
      if (*c == '<') {
        const char* close = std::strchr(c, '>');
        if (close != nullptr) {
          // The loop's own step then moves past the ">". A "<" that is never closed is kept as
          // text.
          c = close;
          continue;
        }
      }
      plain[n++] = *c;
    }
    plain[n] = 0;
    SetWindowTextA(position_window, plain);
  }
  // The callback gets the text with its markup, unlike the position window.
  if (status_callback != nullptr && !is_dialog_control()) status_callback(text, color);
  return 0;
}

int page_control::select_update_status_bar(const char* name) {
  char text[STATUS_TEXT_SIZE];
  const edx_select_s first = !sm.empty() ? sm[0] : edx_select_s{};
  switch (status.sel_mode) {
    case 0:
      // Mode 0 returns at once, as it has its own colour and leaves `text` unfilled.
      return status_bar_write("Ready", options.colors[COLOR_READY]);
    case 1:
      // Positions are stored from 0 and shown from 1: 0:0 to 4:10 reads "from 1:1 to 5:11".
      std::snprintf(text, sizeof text, "Selecting %s from %d:%d to %d:%d", name ? name : "linear",
                    first.start_line + 1, first.start_column + 1, first.end_line + 1, first.end_column + 1);
      break;
    case 2:
      std::snprintf(text, sizeof text, "Selecting block from %d:%d to %d:%d", first.start_line + 1,
                    first.start_column + 1, first.end_line + 1, first.end_column + 1);
      break;
    case 3:
      if (name)
        std::snprintf(text, sizeof text, "Selecting %d items (%s)", sm_last, name);
      else
        std::snprintf(text, sizeof text, "Selecting %d items", sm_last);
      break;
    case 4:
      std::snprintf(text, sizeof text, "Selecting object at %d:%d", first.start_line + 1, first.start_column + 1);
      break;
    // An unknown mode writes nothing and gives a negative result.
    default: return static_cast<int>(0x80000000u);
  }
  return status_bar_write(text, options.colors[COLOR_STATUS]);
}

int page_control::select_dump() {
  support::adm_printf("Select - sel_mode %d sm.last = %d", status.sel_mode, sm_last);
  if ((status.sel_mode == 1 || status.sel_mode == 2) && !sm.empty()) {
    // The dump shows the stored values, from 0 and column before line, unlike the status texts.
    support::adm_printf("\tSelect %3d/%3d  %3d/%3d", sm[0].start_column, sm[0].start_line, sm[0].end_column,
                        sm[0].end_line);
  } else if (status.sel_mode == 3) {
    for (int i = 0; i < sm_last; ++i) {
      const edx_select_s& e = sm[static_cast<size_t>(i)];
      support::adm_printf("\tSelect %3d %3d/%3d  %3d/%3d", i, e.start_column, e.start_line, e.end_column, e.end_line);
    }
  }
  return 0;
}
