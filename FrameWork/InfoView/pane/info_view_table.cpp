// The table window operations of info_view: the checks of a table view, the
// popup and availability callback, the selection, the header, rows inserted
// one at a time or loaded from CSV lines, and the sort.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/iv_table_proc.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"

using namespace win;

namespace {

constexpr int NOT_TABLE = static_cast<int>(0xC6000001u);
constexpr uint32_t CSV_ROW = 0x90000000u;
constexpr UINT GRID_RESERVE = 3174, GRID_COLUMNS = 3236, GRID_LEGEND = 3298, GRID_SORT_GET = 3380,
               GRID_SORT_SECONDARY = 3381, GRID_SORT_SET = 3382;

// A table view by size stamp and type word, or the named internal error.
iv_table_proc* checked(HWND window, const char* name) {
  iv_table_proc* t = iv_table_proc::by_type(window);
  if (!t) mb::internal(name, 1, -1);
  return t;
}

// The CSV fields of a line: caller value, target, column, line, then the
// cells; false when one of the first four cannot be read.
bool read_row_line(const std::string& line, uint32_t* value, std::string* target, int* column, int* row,
                   std::string* cells) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (int i = 0; i < 4; i++) {
    std::string field;
    if (at < line.size() && line[at] == '"') {
      size_t k = at + 1;
      for (; k < line.size(); k++) {
        if (line[k] == '"' && k + 1 < line.size() && line[k + 1] == '"') field += '"', k++;
        else if (line[k] == '"') break;
        else field += line[k];
      }
      if (k >= line.size()) return false;
      at = k + 1;
    } else {
      const size_t comma = line.find(',', at);
      field = line.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      at = comma == std::string::npos ? line.size() : comma;
    }
    fields.push_back(field);
    if (i < 3) {
      if (at >= line.size() || line[at] != ',') return false;
      at++;
    }
  }
  auto number = [](const std::string& text, long long* out, bool is_unsigned) {
    if (text.empty()) return false;
    char* end = nullptr;
    *out = is_unsigned ? static_cast<long long>(std::strtoull(text.c_str(), &end, 0)) : std::strtoll(text.c_str(), &end, 0);
    return end && *end == 0 && (!is_unsigned || text[0] != '-');
  };
  long long v = 0, c = 0, r = 0;
  if (!number(fields[0], &v, true) || !number(fields[2], &c, false) || !number(fields[3], &r, false)) return false;
  if (fields[1].size() > 4096) return false;
  *value = static_cast<uint32_t>(v);
  *target = fields[1];
  *column = static_cast<int>(c);
  *row = static_cast<int>(r);
  *cells = at < line.size() && line[at] == ',' ? line.substr(at + 1) : std::string();
  return true;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

int info_view::table_check_handle(HWND window) { return iv_table_proc::by_type(window) ? 1 : 0; }

iv_table_proc* info_view::table_get_class_pointer(HWND window) { return iv_table_proc::by_type(window); }

int info_view::table_set_popup(HWND window, win::HMENU menu) {
  iv_table_proc* t = checked(window, "info_view::table_set_header");
  if (!t) return NOT_TABLE;
  t->popup = menu;
  return 0;
}

int info_view::table_set_is_function_available(HWND window, int (*callback)(HWND view, int function_id)) {
  iv_table_proc* t = checked(window, "info_view::table_set_header");
  if (!t) return NOT_TABLE;
  t->available = callback;
  return 0;
}

int info_view::table_get_select_count(HWND window) {
  iv_table_proc* t = checked(window, "info_view::table_get_select_count");
  if (!t) return NOT_TABLE;
  t->refresh_state();
  return static_cast<int>(t->selected.size());
}

int info_view::table_get_select_actual_index(HWND window) {
  iv_table_proc* t = checked(window, "info_view::table_get_select_actual_index");
  if (!t) return NOT_TABLE;
  t->refresh_state();
  return t->selected.size() == 1 ? t->selected[0] : static_cast<int>(0x80000000u);
}

uint32_t info_view::table_get_select_table_dword(HWND window) {
  iv_table_proc* t = checked(window, "info_view::table_get_select_table_dword");
  if (!t) return static_cast<uint32_t>(NOT_TABLE);
  t->refresh_state();
  if (t->selected.size() != 1) return 0x80000000u;
  const iv_table_row_s* row = t->row_record(t->selected[0]);
  if (!row) {
    mb::internal("info_view::table_get_select_table_dword", 2, -1);
    return static_cast<uint32_t>(ERROR_CONDITION);
  }
  return row->value;
}

int info_view::table_get_select_table_dwords(HWND window, uint32_t* values) {
  iv_table_proc* t = checked(window, "info_view::table_get_select_table_dwords");
  if (!t) return NOT_TABLE;
  t->refresh_state();
  if (values) {
    for (size_t i = 0; i < t->selected.size(); i++) {
      const iv_table_row_s* row = t->row_record(t->selected[i]);
      if (!row) {
        mb::internal("info_view::table_get_select_table_dwords", 2, -1);
        return ERROR_CONDITION;
      }
      values[i] = row->value;
    }
  }
  return static_cast<int>(t->selected.size());
}

const int* info_view::table_get_select_state_pointer(HWND window) {
  iv_table_proc* t = checked(window, "info_view::table_get_select_state_pointer");
  if (!t) return nullptr;
  t->refresh_state();
  t->selected_count = static_cast<int>(t->selected.size());
  return &t->selected_count;
}

int info_view::table_select_row(HWND window, int row) {
  iv_table_proc* t = iv_table_proc::by_name(window);
  if (!t) return NOT_TABLE;
  SendMessageA(t->grid, 3268, 0, row);
  t->select_rows(&row, 1);
  return 0;
}

int info_view::table_select_rows(HWND window, const int* rows, int count) {
  iv_table_proc* t = iv_table_proc::by_name(window);
  if (!t) return NOT_TABLE;
  t->select_rows(rows, count);
  return 0;
}

int info_view::table_set_header(HWND window, const char* const* names, const int* widths, const uint32_t* flags) {
  iv_table_proc* t = checked(window, "info_view::table_set_header");
  if (!t) return NOT_TABLE;
  int count = 0;
  while (names && names[count] && names[count][0]) count++;
  // The sheet holds exactly that many columns.
  if (t->sheet->column_count < count)
    dc_ctrl::insert_column(t->view, IV_GRID_ID, t->sheet->column_count, count - t->sheet->column_count);
  else if (t->sheet->column_count > count && count > 0)
    dc_ctrl::delete_columns(t->view, IV_GRID_ID, count, t->sheet->column_count - count);
  auto* columns = reinterpret_cast<ds_column_s*>(SendMessageA(t->grid, GRID_COLUMNS, 0, 0));
  if (!columns) {
    mb::internal("info_view::table_set_header", 3, -1);
    return ERROR_CONDITION;
  }
  for (int i = 0; i < count; i++) {
    std::snprintf(columns[i].name, sizeof columns[i].name, "%s", names[i]);
    columns[i].flags = flags ? flags[i] : 0x400;
    columns[i].width = widths ? widths[i] : 80;
    columns[i].number = i;
  }
  SendMessageA(t->grid, GRID_LEGEND, 0, 1);
  return 0;
}

int info_view::table_insert_row(HWND window, uint32_t value, const char* target, int column, int line,
                                const char* cells) {
  iv_table_proc* t = checked(window, "info_view::table_insert_row");
  if (!t) return NOT_TABLE;
  const LRESULT made = SendMessageA(t->grid, LB_INSERTSTRING, CSV_ROW, reinterpret_cast<LPARAM>(cells ? cells : ""));
  if (made < 0) return static_cast<int>(made);
  const int number = t->store_add(value, target, column, line);
  if (number < 0) return number;
  SendMessageA(t->grid, 3360, 0, number);
  return 0;
}

int info_view::table_reset(HWND window) {
  iv_table_proc* t = checked(window, "info_view::table_reset");
  if (!t) return NOT_TABLE;
  SendMessageA(t->grid, LB_RESETCONTENT, 0, 0);
  return 0;
}

int info_view::table_load(HWND window, const char* text) {
  iv_table_proc* t = iv_table_proc::by_name(window);
  if (!t) return ERROR_EOD;
  dc_paint_lock lock;
  lock.lock(t->grid);
  SendMessageA(t->grid, LB_RESETCONTENT, 0, 0);
  const std::string all = text ? text : "";
  SendMessageA(t->grid, GRID_RESERVE, static_cast<WPARAM>(all.size()), 0);
  if (int rc = t->store_reset(); rc < 0) return rc;
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find('\n', at);
    const std::string line = trimmed(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? all.size() : end + 1;
    if (line.empty()) continue;
    uint32_t value = 0;
    std::string target, cells;
    int column = 0, row = 0;
    if (!read_row_line(line, &value, &target, &column, &row, &cells)) continue;
    const int number = t->store_add(value, target.c_str(), column, row);
    if (number < 0) return number;
    const LRESULT made = SendMessageA(t->grid, LB_ADDSTRING, CSV_ROW, reinterpret_cast<LPARAM>(cells.c_str()));
    if (made < 0 && static_cast<uint32_t>(made) >= 0xC0000000u) return static_cast<int>(made);
    if (made >= 0) SendMessageA(t->grid, 3360, static_cast<WPARAM>(made), number);
  }
  return 0;
}

int info_view::table_set_sort(HWND window, int column, int direction) {
  iv_table_proc* t = iv_table_proc::by_name(window);
  if (!t) return ERROR_EOD;
  SendMessageA(t->grid, GRID_SORT_SET, static_cast<WPARAM>(column), direction);
  return 0;
}

int info_view::table_set_sort_secondary(HWND window, int column) {
  iv_table_proc* t = iv_table_proc::by_name(window);
  if (!t) return ERROR_EOD;
  SendMessageA(t->grid, GRID_SORT_SECONDARY, 0, column);
  return 0;
}

int info_view::table_get_sort(HWND window, int* column, int* direction) {
  iv_table_proc* t = iv_table_proc::by_name(window);
  if (!t) return ERROR_EOD;
  const uint32_t state = static_cast<uint32_t>(SendMessageA(t->grid, GRID_SORT_GET, 0, 0));
  if (column) *column = static_cast<int16_t>(state & 0xFFFF);
  if (direction) *direction = static_cast<int16_t>(state >> 16);
  return 0;
}
