// The grid as a list box: the standard list-box messages, where each item is
// a row made from a tab-separated (or CSV) string, tab stops are column
// edges and the list-box selection is the grid's row selection; and the row
// texts in their tab, space and comma forms.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

constexpr uint32_t FORM_MASK = 0xF0000000u, FORM_SPACES = 0x10000000u, FORM_COMMA = 0x20000000u;
constexpr int DEFERRED_TIMER = 4096, DEFERRED_MS = 250, FIND_LIMIT = 0x1FFFFD, TAB_STOP_LIMIT = 32767;
constexpr UINT LB_SETLOCALE_ = 419, LB_GETLOCALE_ = 420;

bool equal_no_case(const std::string& a, const char* b) {
  return std::strlen(b) == a.size() && grid_text::compare_no_case(a.c_str(), b) == 0;
}

}  // namespace

// ---- Row texts ----

std::string data_control::row_text(int row, uint32_t mode) const {
  std::string out;
  if (row < 0 || row >= sheet->row_count) return out;
  const uint32_t form = mode & FORM_MASK;
  for (int c = 0; c < sheet->column_count; ++c) {
    uint32_t data = 0, flags = 0;
    if (sheet->get_cell_flags(row, c, &data, &flags) >= 0 && (flags & DS_CF_NON_CELL)) continue;
    const char* text = sheet->get_cell_text(row, c);
    std::string cell = text ? text : "";
    if (form == FORM_COMMA) {
      std::string quoted = "\"";
      for (char ch : cell) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
      cell = quoted + "\"";
    }
    if (!out.empty()) {
      if (form == 0) out += '\t';
      else if (form == FORM_SPACES) out += ' ';
      else if (form == FORM_COMMA) out += ',';
    }
    out += cell;
  }
  return out;
}

int data_control::get_row_text(int row, char* buffer, int mode) {
  if (!buffer) return ERROR_PARAMETER;
  if (row < 0 || row >= sheet->row_count) return ERROR_EOD | 1;
  const std::string text = row_text(row, static_cast<uint32_t>(mode));
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

int data_control::get_text_length(int row, int mode) {
  if (row < 0 || row >= sheet->row_count) return ERROR_EOD | 1;
  return static_cast<int>(row_text(row, static_cast<uint32_t>(mode)).size());
}

// ---- Adding, inserting and removing rows ----

void data_control::lb_repaint_after_add(int row) {
  if (in_dialog() && row > viewport.top_row + 300 && (row % 512) != 0) {
    grid_flags |= DC_DIRTY_UPDATE_OUTSTANDING;
    SetTimer(hwnd, DEFERRED_TIMER, DEFERRED_MS, nullptr);
    return;
  }
  KillTimer(hwnd, DEFERRED_TIMER);
  grid_flags &= ~DC_DIRTY_UPDATE_OUTSTANDING;
  update_window(0, 0);
}

int data_control::lb_addstring(uint64_t wparam, const char* text) {
  const int row = insert_string_row(sheet->row_count, text, static_cast<int>(wparam & 0xFFFFFFFFu));
  if (row < 0) return row;
  lb_repaint_after_add(row);
  return row;
}

int data_control::lb_insertstring(uint64_t wparam, const char* text) {
  const int asked = static_cast<int>(wparam & 0x0FFFFFFFu);
  const int row = (static_cast<int32_t>(wparam) == -1 || asked > sheet->row_count) ? sheet->row_count : asked;
  const int made = insert_string_row(row, text, static_cast<int>(wparam & 0xFFFFFFFFu));
  if (made < 0) return made;
  for (ds_select_s& s : selection)
    if (s.row >= made) ++s.row;
  lb_repaint_after_add(made);
  return made;
}

int data_control::lb_deletestring(int row) {
  if (row < 0 || row >= sheet->row_count) return ERROR_PARAMETER;
  // The sheet's deletion resets the selection; the list's entries follow
  // their rows instead.
  std::vector<ds_select_s> kept = selection;
  const int32_t kind = select_kind;
  int result = delete_rows(row, row + 1);
  if (result < 0) return result;
  caret_follows_deleted_rows(row, row + 1);
  selection.swap(kept);
  select_kind = kind;
  selection.erase(std::remove_if(selection.begin(), selection.end(), [row](const ds_select_s& s) { return s.row == row; }),
                  selection.end());
  for (ds_select_s& s : selection)
    if (s.row > row) --s.row;
  update_window(0, 0);
  return sheet->row_count;
}

// A row's cells replaced by those of a row string: the row keeps its
// columns (cells beyond the string's are emptied, surplus cells are
// dropped) and the records it held go back to the sheet for reuse.
int data_control::lb_replace_string(int row, int mode, const char* text) {
  if (row < 0 || row >= sheet->row_count) return ERROR_PARAMETER;
  std::vector<std::string> texts;
  int count = split_row_string(mode, text, &texts);
  if (count < 0) return count;
  std::vector<ds_cell_s> records(static_cast<size_t>(sheet->column_count));
  for (size_t c = 0; c < records.size(); ++c) {
    if (c < texts.size()) {
      records[c].text = texts[c].data();
      records[c].text_length = static_cast<uint32_t>(texts[c].size());
    } else {
      records[c].flags = DS_CF_EMPTY_REQUEST;
    }
  }
  int result = sheet->replace_cells(row, 0, records.data(), static_cast<int>(records.size()), 0);
  update_window(0, 0);
  return result;
}

// ---- Selection ----

int data_control::lb_set_sel(bool select, int row) {
  if ((select_mode & 0xF) != DCC_SELECT_MODE_ROW || !(select_mode & DCC_SELECT_MODE_MULTIPLE)) return ERROR_SOFT;
  if (row == -1) {
    selection.clear();
    if (select)
      for (int r = 0; r < sheet->row_count; ++r) selection.push_back({r, -1});
    update_window(0, 0);
    return 0;
  }
  if (row < 0 || row >= sheet->row_count) return ERROR_PARAMETER;
  const int at = find_select_entry(row, -1);
  if (select && at < 0) {
    selection.push_back({row, -1});
    update_window(0, 0);
    update_position(row, -1, 0);
  } else if (!select && at >= 0) {
    delete_select_entry(at);
    update_window(0, 0);
  }
  return 0;
}

int data_control::lb_set_single_select(int row) {
  if ((select_mode & 0xF) != DCC_SELECT_MODE_ROW) return ERROR_SOFT;
  if (row == -1) {
    const bool had = !selection.empty();
    selection.clear();
    if (had) update_window(0, 0);
    return ERROR_SOFT;
  }
  if ((select_mode & DCC_SELECT_MODE_MULTIPLE) || row < 0 || row >= sheet->row_count) return ERROR_SOFT;
  caret_row = row;
  selection.assign(1, ds_select_s{row, 0});
  if (update_position(row, -1, 0) <= 0) update_window(0, 0);
  return row;
}

int data_control::lb_get_multiple_select_list(int capacity, int* buffer) {
  if (!(select_mode & DCC_SELECT_MODE_MULTIPLE)) return ERROR_SOFT;
  if (capacity < 0) return ERROR_PARAMETER;
  if (capacity > 0) {
    int result = xString::is_bad_pointer(buffer, "Select List", capacity * static_cast<int>(sizeof(int)));
    if (result < 0) return result;
  }
  if ((select_mode & 0xF) != DCC_SELECT_MODE_ROW || selection.empty()) return 0;
  const int n = std::min(capacity, static_cast<int>(selection.size()));
  for (int i = 0; i < n; ++i) buffer[i] = selection[static_cast<size_t>(i)].row;
  std::sort(buffer, buffer + n);
  return n;
}

// ---- Finding ----

int data_control::lb_find(int start, const char* text, bool exact) {
  const size_t length = std::strlen(text);
  if (length >= static_cast<size_t>(FIND_LIMIT)) return ERROR_OVERFLOW;
  const int rows = sheet->row_count;
  if (start < 0 || start >= rows) start = 0;
  for (int k = 0; k < rows; ++k) {
    const int row = (start + k) % rows;
    std::string candidate = row_text(row, 0);
    if (!exact && candidate.size() > length) candidate.resize(length);
    if (equal_no_case(candidate, text)) return row;
  }
  return ERROR_EOD;
}

// ---- Tab stops ----

int data_control::lb_set_tab_stops(int count, const int32_t* stops) {
  if (count > 0x8000) {
    mb::internal("data_control::lb_set_tab_stops", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (count > 0 && xString::is_bad_pointer(stops, count * static_cast<int>(sizeof(int32_t))) < 0) {
    mb::internal("data_control::lb_set_tab_stops", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  if (count > DC_MAX_COLUMNS || int64_t(count) * sheet->row_count > DC_MAX_CELLS) return ERROR_MEMORY;
  if (count > sheet->column_count) {
    int result = insert_columns(sheet->column_count, count - sheet->column_count);
    if (result < 0) return result;
  }
  if (!sheet->has_column_array()) {
    int result = sheet->column_array_alloc(0);
    if (result < 0) return result;
  }
  HWND owner = GetParent(hwnd);
  int previous = 0;
  std::vector<ds_column_s>& columns = sheet->column_store();
  for (int i = 0; i < count && i < static_cast<int>(columns.size()); ++i) {
    // Stops lie within 0 to 32,767 dialog units and never go back, so the
    // columns' edges (their widths' sums) stay inside the sheet's range.
    RECT r{0, 0, std::clamp(stops[i], 0, TAB_STOP_LIMIT), 0};
    if (owner) MapDialogRect(owner, &r);
    const int edge = std::max(static_cast<int>(r.right), previous);
    columns[static_cast<size_t>(i)].width = edge - previous;
    columns[static_cast<size_t>(i)].width_spec = 0;
    previous = edge;
  }
  sheet->calculate_col_positions();
  const int last = sheet->column_count - 1;
  if (last >= 0 && last < static_cast<int>(columns.size())) {
    ds_column_s& c = columns[static_cast<size_t>(last)];
    if (c.x_position + c.width < client_width) c.width = std::max(client_width - 8 - c.x_position, c.width);
    sheet->calculate_col_positions();
  }
  column_heading_refresh_array();
  measure_sheet_width(1);
  update_window(0, 0);
  return 1;
}

// ---- The messages ----

LRESULT data_control::list_box_message(wm_packet_s* p) {
  auto answer = [](int result) -> LRESULT {
    if (result >= 0) return result;
    win_error::set_last(static_cast<uint32_t>(result));
    return LB_ERR;
  };
  const auto* text = reinterpret_cast<const char*>(p->lparam);
  const int row = static_cast<int32_t>(p->wparam32);
  switch (p->message) {
    case LB_ADDSTRING: return answer(text ? lb_addstring(p->wparam, text) : ERROR_PARAMETER);
    case LB_INSERTSTRING: return answer(text ? lb_insertstring(p->wparam, text) : ERROR_PARAMETER);
    case LB_DELETESTRING: return answer(lb_deletestring(row));
    case LB_RESETCONTENT: return answer(reset_content(p->wparam != 0 ? 1 : 0));
    case LB_SETSEL: return answer(lb_set_sel(p->wparam != 0, static_cast<int32_t>(p->lparam)));
    case LB_SETCURSEL: return answer(lb_set_single_select(row));
    case LB_GETSEL:
      for (const ds_select_s& entry : selection)
        if (row == -1 ? entry.column == -1 : entry.row == row) return 1;
      return 0;
    case LB_GETCURSEL:
      if ((select_mode & 0xF) != DCC_SELECT_MODE_ROW || (select_mode & DCC_SELECT_MODE_MULTIPLE) || selection.empty())
        return LB_ERR;
      return selection.front().row;
    case LB_GETTEXT: {
      int checked = xString::is_bad_pointer(text, "lParam", 1);
      if (checked < 0) return answer(checked);
      const int length = get_row_text(row, reinterpret_cast<char*>(p->lparam), 0);
      return length < 0 ? answer(length) : (length & 0xFFFF);
    }
    case LB_GETTEXTLEN: {
      const int length = get_text_length(row, 0);
      return length < 0 ? answer(length) : (length & 0xFFFF);
    }
    case LB_GETCOUNT: return sheet->row_count;
    case LB_DIR: return answer(lb_dir(p->wparam, p->lparam));
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      const bool exact = p->message == LB_FINDSTRINGEXACT;
      if (!text) {
        mb::internal(exact ? "LB_FINDSTRINGEXACT" : "LB_FINDSTRING", 1, -1);
        return answer(ERROR_PARAMETER | 2);
      }
      return answer(lb_find(row, text, exact));
    }
    case LB_GETSELCOUNT: return static_cast<LRESULT>(selection.size());
    case LB_GETSELITEMS:
      return answer(lb_get_multiple_select_list(row, reinterpret_cast<int*>(p->lparam)));
    case LB_SETTABSTOPS:
      return answer(lb_set_tab_stops(static_cast<int>(p->wparam & 0xFFFF), reinterpret_cast<const int32_t*>(p->lparam)));
    case LB_SETTOPINDEX:
      update_position(row, -1, 0);
      return 0;
    default: return LB_ERR;
  }
}
