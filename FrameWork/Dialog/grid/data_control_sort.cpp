// Sorting the grid's rows by one column (and a secondary column for ties)
// by the column's sort type, with icon and rank prefixes honoured; the rows
// move in the sheet's position map and row array, and in row selection mode
// the selection and caret follow them. In a sorted list, typed characters
// jump to the first row whose sort-column text begins with them.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "FrameWork/Support/strings/xstring_sort_image.h"
#include "Platform/clock.h"
#include "Platform/sound.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr uint32_t SORT_TYPE_MASK = 0x000F0000, SORT_TEXT_NO_CASE = 0x20000, SORT_TEXT_NUMERIC = 0x30000,
                   SORT_NUMERIC = 0x40000, SORT_DATE_AUTO = 0x50000, SORT_ACTIVE = 0x400000, SORT_DESCEND = 0x800000;
constexpr uint32_t LOCAL_EDIT = 0x2000;
constexpr int TYPE_AHEAD_LIMIT = 63, TYPE_AHEAD_PAUSE_MS = 1000;
constexpr UINT COLUMN_HEADING_SORT = 3091;

using grid_text::compare_no_case;

int sign(long long v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// What a cell's text compares by, made once per row before the sort: the
// text (lowered, or as its sort image), its number or its date.
struct sort_part {
  std::string text;
  long long number = 0;
  bool readable = false;
  uint64_t when = 0;
};

sort_part make_part(const char* text, uint32_t type) {
  sort_part part;
  switch (type & SORT_TYPE_MASK) {
    case SORT_TEXT_NO_CASE: part.text = grid_text::lower_1252(std::string(text)); break;
    case SORT_TEXT_NUMERIC: {
      char image[128];
      std::string copy(text);
      xString::create_sort_image(copy.data(), image, sizeof image, 18);
      part.text = grid_text::lower_1252(std::string(image));
      break;
    }
    case SORT_NUMERIC: xString::text_to_int(text, &part.number); break;
    case SORT_DATE_AUTO: {
      SYSTEMTIME st{};
      part.readable = *text && date::string_to_date(text, &st, 0, nullptr) >= 0;
      if (part.readable)
        part.when = (uint64_t{st.wYear} << 40) | (uint64_t{st.wMonth} << 36) | (uint64_t{st.wDay} << 31) |
                    (uint64_t{st.wHour} << 26) | (uint64_t{st.wMinute} << 20) | (uint64_t{st.wSecond} << 14) |
                    uint64_t{st.wMilliseconds};
      part.text = text;
      break;
    }
    default: part.text = text; break;
  }
  return part;
}

int compare_parts(const sort_part& a, const sort_part& b, uint32_t type) {
  switch (type & SORT_TYPE_MASK) {
    case SORT_NUMERIC: return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    case SORT_DATE_AUTO:
      if (a.readable && b.readable) return a.when < b.when ? -1 : a.when > b.when ? 1 : 0;
      if (a.readable != b.readable) return a.readable ? 1 : -1;
      return sign(std::strcmp(a.text.c_str(), b.text.c_str()));
    default: return sign(std::strcmp(a.text.c_str(), b.text.c_str()));
  }
}

// A cell's sort key: its text after the icons, and, when it begins with a
// rank byte, the rank and the text after it (used when both sides rank).
struct sort_key {
  sort_part whole;
  bool ranked = false;
  unsigned char rank = 0;
  sort_part after_rank;
};

sort_key make_key(const char* text, uint32_t type) {
  sort_key key;
  text = data_control::column_sort_skip_icons(text);
  key.whole = make_part(text, type);
  if (text[0] == 0x02) {
    key.ranked = true;
    key.rank = static_cast<unsigned char>(text[1]);
    key.after_rank = make_part(text + (key.rank ? 2 : 1), type);
  }
  return key;
}

int compare_keys(const sort_key& a, const sort_key& b, uint32_t type) {
  if (a.ranked && b.ranked) {
    if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
    return compare_parts(a.after_rank, b.after_rank, type);
  }
  return compare_parts(a.whole, b.whole, type);
}

struct sort_context {
  int column, secondary;
  uint32_t type, secondary_type;
  bool descending;
  std::vector<sort_key> keys, secondary_keys;
};

const char* cell_text(data_sheet* sheet, int row, int column) {
  const char* text = sheet->get_cell_text(row, column);
  return text ? text : "";
}

int compare_rows(const sort_context& k, int a, int b) {
  int result = compare_keys(k.keys[static_cast<size_t>(a)], k.keys[static_cast<size_t>(b)], k.type);
  if (result == 0 && k.secondary != k.column)
    result = compare_keys(k.secondary_keys[static_cast<size_t>(a)], k.secondary_keys[static_cast<size_t>(b)],
                          k.secondary_type);
  return k.descending ? -result : result;
}

}  // namespace

const char* data_control::column_sort_skip_icons(const char* text) {
  if (!text) return "";
  while (*text == 0x01) {
    ++text;
    while (*text == 'I') {
      ++text;
      while (*text >= '0' && *text <= '9') ++text;
    }
  }
  return text;
}

int data_control::column_sort_compare(void* context, int a, int b) {
  return compare_rows(*static_cast<const sort_context*>(context), a, b);
}

int data_control::column_sort(int column, int descending) {
  if (column < 0 || column >= sheet->column_count) {
    mb::internal("data_control::column_sort", 2, -1);
    return ERROR_PARAMETER | 1;
  }
  const int rows = sheet->row_count, columns = sheet->column_count;
  int secondary = sort_option;
  if (secondary < 0 || secondary >= columns) secondary = 0;
  sort_context k{column, secondary, 0, 0, descending != 0, {}, {}};
  if (sheet->has_column_array()) {
    k.type = sheet->column_store()[static_cast<size_t>(column)].flags;
    k.secondary_type = sheet->column_store()[static_cast<size_t>(secondary)].flags;
  }
  // Each row's keys are made once; the sort compares only them.
  k.keys.reserve(static_cast<size_t>(std::max(rows, 0)));
  for (int r = 0; r < rows; ++r) k.keys.push_back(make_key(cell_text(sheet, r, column), k.type));
  if (secondary != column) {
    k.secondary_keys.reserve(static_cast<size_t>(std::max(rows, 0)));
    for (int r = 0; r < rows; ++r) k.secondary_keys.push_back(make_key(cell_text(sheet, r, secondary), k.secondary_type));
  }
  int result = sheet->index_setup_working_map(0);
  if (result < 0) return result;

  // Which rows are selected and where the caret is, to follow them.
  const bool row_mode = (select_mode & 0xF) == DCC_SELECT_MODE_ROW;
  std::vector<char> selected(static_cast<size_t>(std::max(rows, 0)), 0);
  int first_selected = -1;
  if (row_mode)
    for (const ds_select_s& s : selection)
      if (s.row >= 0 && s.row < rows) {
        selected[static_cast<size_t>(s.row)] = 1;
        if (first_selected < 0 || s.row < first_selected) first_selected = s.row;
      }
  const int top = viewport.top_row;
  const bool first_in_view = first_selected >= top && first_selected <= std::max(last_painted_row, top);
  const int first_offset = first_selected - top;

  std::vector<int> order(static_cast<size_t>(std::max(rows, 0)));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return compare_rows(k, a, b) < 0; });

  // Row i takes the map row and the record of old row order[i].
  std::vector<int32_t>& map = sheet->position_map();
  std::vector<int32_t>& working = sheet->working_position_map();
  if (working.size() < map.size()) working.resize(map.size(), -1);
  std::copy(map.begin(), map.end(), working.begin());
  for (int i = 0; i < rows; ++i)
    if ((result = sheet->index_copy_row(order[static_cast<size_t>(i)], i, map, working)) < 0) return result;
  if (sheet->has_row_array()) {
    std::vector<ds_row_s>& records = sheet->row_store();
    std::vector<ds_row_s> copy(records.begin(), records.begin() + std::min<size_t>(records.size(), size_t(rows)));
    for (int i = 0; i < rows && static_cast<size_t>(i) < copy.size(); ++i)
      records[static_cast<size_t>(i)] = copy[static_cast<size_t>(order[static_cast<size_t>(i)])];
  }
  sheet->index_swap_maps(1);

  if (sheet->has_column_array()) {
    for (int c = 0; c < columns; ++c) sheet->column_store()[static_cast<size_t>(c)].flags &= ~(SORT_ACTIVE | SORT_DESCEND);
    sheet->column_store()[static_cast<size_t>(column)].flags |= SORT_ACTIVE | (descending ? SORT_DESCEND : 0);
  }

  if (row_mode) {
    std::vector<int> moved_to(static_cast<size_t>(std::max(rows, 0)));
    for (int i = 0; i < rows; ++i) moved_to[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
    const size_t before = selection.size();
    selection.clear();
    int new_first = -1;
    for (int i = 0; i < rows; ++i)
      if (selected[static_cast<size_t>(order[static_cast<size_t>(i)])]) {
        selection.push_back({i, -1});
        if (new_first < 0) new_first = i;
      }
    if (selection.size() != before) mb::internal("data_control::column_sort", 3, -1);
    if (caret_row >= 0 && caret_row < rows) caret_row = moved_to[static_cast<size_t>(caret_row)];
    if (first_in_view && new_first >= 0 && (new_first < top || new_first > last_painted_row))
      set_viewport_top_row(std::max(new_first - first_offset, 0));
  }
  if (sheet->has_row_array()) sheet->row_update_positions();
  row_paint_list_made = false;
  sort_column = column;
  sort_mode = descending ? 1 : 0;
  update_window(0, 0);
  return 0;
}

int data_control::column_sort_message(int64_t direction, int64_t column) {
  if (column == -1) column = sort_column;
  if (direction == -2) {
    sort_column = -1;
    sort_mode = -1;
    if (sheet->has_column_array())
      for (int c = 0; c < sheet->column_count; ++c)
        sheet->column_store()[static_cast<size_t>(c)].flags &= ~(SORT_ACTIVE | SORT_DESCEND);
    if (column_header_window) SendMessageA(column_header_window, COLUMN_HEADING_SORT, static_cast<WPARAM>(-1), -1);
    update_window(0, 0);
    return 0;
  }
  if (column < 0 || column >= sheet->column_count) {
    mb::internal("data_control::column_sort", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (direction == -1) direction = sort_mode == 1 ? 1 : 0;
  int result = column_sort(static_cast<int>(column), direction ? 1 : 0);
  if (result < 0) return result;
  if (column_header_window)
    SendMessageA(column_header_window, COLUMN_HEADING_SORT, static_cast<WPARAM>(direction), static_cast<LPARAM>(column));
  return 0;
}

int data_control::check_sorted_column(char key) {
  if (!in_dialog() || (grid_flags & LOCAL_EDIT) || sort_column < 0 || sort_column >= sheet->column_count) return ERROR_EOD;
  const uint32_t type = sheet->has_column_array() ? sheet->column_store()[static_cast<size_t>(sort_column)].flags : 0;
  if ((type & SORT_TYPE_MASK) == SORT_DATE_AUTO) return ERROR_EOD;
  const int rows = sheet->row_count;
  const uint64_t now = platform::tick_count_ms();
  if (rows > 0) {
    if (caret_row != type_ahead_row || now - type_ahead_time > TYPE_AHEAD_PAUSE_MS) {
      type_ahead_text[0] = 0;
      type_ahead_count = 1;
    }
    type_ahead_time = now;
    type_ahead_row = caret_row;
  }
  size_t length = std::strlen(type_ahead_text);
  if (length == 1) type_ahead_count = type_ahead_text[0] == key ? type_ahead_count + 1 : 1;
  if (type_ahead_count == 1 && (length < TYPE_AHEAD_LIMIT || length == 1) && length < sizeof type_ahead_text - 1) {
    type_ahead_text[length++] = key;
    type_ahead_text[length] = 0;
  }
  const bool descending = sort_mode == 1;
  auto compare = [&](int row) {
    const char* text = cell_text(sheet, row, sort_column);
    const size_t n = std::min(std::strlen(text), length);
    int result = compare_no_case(text, type_ahead_text, n);
    if (result == 0 && std::strlen(text) < length) result = -1;
    return descending ? -result : result;
  };
  int found = -1;
  int low = 0, high = rows, middle = -1;
  while (rows > 0) {
    const int next = low + (high - low) / 2;
    if (next == middle || next >= rows) break;
    middle = next;
    const int result = compare(middle);
    if (result == 0) {
      found = middle;
      break;
    }
    if (result < 0) low = middle;
    else high = middle;
  }
  if (found >= 0) {
    while (found > 0 && compare(found - 1) == 0) --found;
    const int first = found;
    const int target = found + type_ahead_count - 1;
    if (target < rows && compare(target) == 0) {
      found = target;
    } else {
      found = first;
      type_ahead_count = 1;
    }
  }
  if (found < 0) {
    type_ahead_row = -1;
    type_ahead_count = 1;
    platform::message_beep(0);
    return 0;
  }
  caret_row = found;
  selection.assign(1, ds_select_s{found, 0});
  if (update_position(found, -1, 0) < 0) update_window(0, 0);
  notify_parent(DCN_SELECT_CHANGE, -1);
  type_ahead_row = found;
  return 0;
}
