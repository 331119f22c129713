// The highlight array: ranges a host marks on the page, kept in text order
// with the range they span, and the query the painters make for successive
// positions with a cursor that resumes where the last query stopped.
#include <algorithm>
#include <new>

#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr size_t HIGHLIGHT_GROWTH_STEP = 32;
constexpr size_t HIGHLIGHT_SPARE = 10;

bool highlight_before(int column, int line, int at_column, int at_line) {
  return line < at_line || (line == at_line && column < at_column);
}

}  // namespace

int page_control::ham_create(int initial_count) {
  if (!highlights.empty()) return 0;
  try {
    highlights.resize(static_cast<size_t>(std::max(initial_count, 1)));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int page_control::ham_reset() {
  if (highlight_count > 0 && hwnd != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
  highlight_count = 0;
  highlight_range = {-1, -1, -1, -1};
  highlights_unsorted = false;
  return 0;
}

int page_control::ham_add_entry(const edit_highlight_s* entry) {
  if (static_cast<size_t>(highlight_count) + 2 >= highlights.size()) {
    try {
      highlights.resize(highlights.size() + HIGHLIGHT_GROWTH_STEP);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
  highlights[static_cast<size_t>(highlight_count++)] = *entry;
  if (highlight_count == 1) {
    highlight_range = {entry->start_column, entry->start_line, entry->end_column, entry->end_line};
  } else if (highlight_before(entry->start_column, entry->start_line, highlight_range.start_column, highlight_range.start_line)) {
    highlight_range.start_column = entry->start_column;
    highlight_range.start_line = entry->start_line;
    highlights_unsorted = true;
  } else {
    highlight_range.end_column = entry->end_column;
    highlight_range.end_line = entry->end_line;
  }
  return 0;
}

int page_control::ham_add_array(const edit_highlight_s* entries, int count) {
  if (count < 0 || (count > 0 && entries == nullptr)) return ERROR_PARAMETER;
  highlight_count = 0;
  highlight_range = {-1, -1, -1, -1};
  highlights_unsorted = false;
  const size_t wanted = static_cast<size_t>(count) + HIGHLIGHT_SPARE;
  if (static_cast<size_t>(count) + 2 >= highlights.size()) {
    try {
      highlights.resize(wanted);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
  int result = 0;
  for (int i = 0; i < count && result >= 0; ++i) result = ham_add_entry(&entries[i]);
  if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
  return result;
}

int page_control::ham_is_x_y_highlight(int column, int line, int* cursor) {
  if (highlight_count == 0) return 0;
  const pc_highlight_range_s& r = highlight_range;
  if (highlight_before(column, line, r.start_column, r.start_line) || !highlight_before(column, line, r.end_column, r.end_line)) return 0;
  int i = cursor != nullptr ? std::max(*cursor, 0) : 0;
  for (; i < highlight_count; ++i) {
    const edit_highlight_s& e = highlights[static_cast<size_t>(i)];
    if (highlight_before(column, line, e.start_column, e.start_line)) {
      if (cursor) *cursor = i;
      return 0;
    }
    if (highlight_before(column, line, e.end_column, e.end_line)) {
      if (cursor) *cursor = i;
      return 1;
    }
  }
  if (cursor) *cursor = highlight_count;
  return 0;
}

int page_control::set_highlight_array_messages(wm_packet_s* packet) {
  if (packet->wparam > 0x7FFFFFFFu) return ERROR_PARAMETER;
  const int count = static_cast<int>(packet->wparam);
  const auto* entries = reinterpret_cast<const edit_highlight_s*>(packet->lparam);
  if (count > 0 && xString::is_bad_read_pointer(entries, static_cast<uint64_t>(count) * sizeof(edit_highlight_s)))
    return ERROR_PARAMETER;
  return ham_add_array(entries, count);
}

int page_control::debug_function() {
  for (int32_t x : {1440, 2880, 3400, 4080}) {
    try {
      guides.push_back({guide_default_measure, x, guide_default_color});
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
  return 0;
}
