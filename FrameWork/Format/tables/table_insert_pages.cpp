// The insert dialogs: a new table, rows, columns, cells, and the unfinished
// table-rule dialog.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace table_tokens;

namespace {

int insert_soft(int control) { return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(control)); }

// A whole number from minimum to maximum, under its field name.
int insert_read_count(dialog_page& page, int control, const char* name, int minimum, int maximum, int* out) {
  char text[64] = "";
  page.tc_get(control, text, sizeof text);
  int number = 0;
  if (page.tc_range_check(control, name, text, minimum, maximum, &number) < 0) return insert_soft(control);
  *out = number;
  return 0;
}

// A list filled and the number shown.
void insert_show_count(dialog_page& page, int control, int list, int number) {
  page.cb_reset(control);
  page.cb_load_list(page.module, control, list);
  page.cb_set_edit_text(control, number);
}

int insert_read_value(dialog_page& page, int control, uint32_t token, const char* name, uint32_t* out) {
  sgml_dialog values;
  values.set_defaults(page.module, page.hw_page);
  values.settings |= SD_SETTING_NO_UNITS;
  uint32_t word = PV_NOT_SET;
  if (values.cb_get_control(control, token, &word, nullptr, 0, name) != 0) {
    page.ctrl_focus(control);
    return insert_soft(control);
  }
  *out = word;
  return 0;
}

void insert_show_value(dialog_page& page, int control, int list, uint32_t word) {
  sgml_dialog values;
  values.set_defaults(page.module, page.hw_page);
  values.settings |= SD_SETTING_NO_UNITS;
  page.cb_reset(control);
  values.cb_set_control_l(control, list, word, 0);
}

const char* const TYPE_PREVIEWS[7] = {"INSERT_TABLE_BASIC",       "INSERT_TABLE_FINANCIAL_A", "INSERT_TABLE_FINANCIAL_B",
                                      "INSERT_TABLE_FINANCIAL_C", "INSERT_TABLE_LIST",        "INSERT_TABLE_SIGNATURE",
                                      "INSERT_TABLE_NO_SELECT"};

}  // namespace

// ---- it_page ----

it_page::it_page(table_insert_s* values, int type) : table_page("InsertTable01Dlg"), record(values), type_index(type) {}

void it_page::show_type() {
  // Each type has its group of options (1001, 1101 ... 1501); the template
  // holds the basic one.
  for (int group = 0; group < 6; ++group) {
    const int id = 1001 + group * 100;
    if (win::GetDlgItem(hw_page, id) == nullptr) continue;
    if (group == type_index)
      ctrl_show(id);
    else
      ctrl_hide(id);
  }
  set_button_bitmap(202, TYPE_PREVIEWS[type_index >= 0 && type_index < 6 ? type_index : 6]);
}

int it_page::load() {
  cb_reset(201);
  cb_load_list(module, 201, table_messages::LIST_TABLE_TYPES);
  if (type_index < 0) {
    cb_add_string(201, "(select table type)");
    cb_select_lb_item(201, cb_get_lb_item_count(201) - 1);
  } else {
    cb_select_lb_item(201, type_index);
  }
  insert_show_count(*this, 1004, table_messages::LIST_HEADING_ROWS, record->heading_rows);
  insert_show_count(*this, 1006, table_messages::LIST_BODY_ROWS, record->body_rows);
  insert_show_count(*this, 1008, table_messages::LIST_BODY_ROWS, record->columns);
  cb_reset(1010);
  cb_load_list(module, 1010, table_messages::LIST_ADD_WIDTHS);
  cb_select_lb_item(1010, record->add_widths ? 1 : 0);
  insert_show_value(*this, 1012, table_messages::LIST_TOTAL_WIDTH, record->total_width);
  show_type();
  return 1;
}

int it_page::action() {
  if (c_id == 201 && c_ac == win::CBN_SELCHANGE) {
    const int chosen = cb_get_lb_current_selection(201);
    type_index = chosen >= 0 && chosen < 6 ? chosen : -1;
    show_type();
  }
  return 0;
}

int it_page::validate() {
  if (hw_page == nullptr) return 0;
  if (type_index > 0 && type_index <= 5) {
    record->type = type_index;
    return 0;
  }
  if (type_index != 0) {
    mb::ok(format::instance(), table_messages::TABLE_TYPE);
    ctrl_focus(201);
    return insert_soft(201);
  }
  int heading = 0, body = 0, columns = 0;
  if (const int r = insert_read_count(*this, 1004, "Heading Rows", 0, 100, &heading); r != 0) return r;
  if (const int r = insert_read_count(*this, 1006, "Body Rows", 1, 1000, &body); r != 0) return r;
  if (const int r = insert_read_count(*this, 1008, "Columns", 1, 256, &columns); r != 0) return r;
  uint32_t width = PV_NOT_SET;
  if (const int r = insert_read_value(*this, 1012, P_WIDTH, "Total Width", &width); r != 0) return r;
  record->type = 0;
  record->heading_rows = heading;
  record->body_rows = body;
  record->columns = columns;
  record->add_widths = cb_get_lb_current_selection(1010) == 1 ? 1 : 0;
  record->total_width = width;
  return 0;
}

// ---- ins_row_page ----

ins_row_page::ins_row_page(int* position, int* rows, int* cells, uint8_t* options)
    : table_page("InsertRow01Dlg"), where(position), count(rows), columns(cells), flags(options) {}

void ins_row_page::arm_columns() {
  const bool specified = bc_get(206) == 1;
  for (int id = 207; id <= 210; ++id) {
    if (specified)
      ctrl_enable(id);
    else
      ctrl_disable(id);
  }
}

int ins_row_page::load() {
  set_button_bitmap(201, "INSERT_ABOVE");
  set_button_bitmap(202, "INSERT_BELOW");
  bc_set(201, *where == 1 ? 1 : 0);
  bc_set(202, *where == 1 ? 0 : 1);
  cb_reset(203);
  cb_load_list(module, 203, table_messages::LIST_ROW_COUNT);
  cb_select_lb_item(203, 0);
  bc_set(204, (*flags & 0x4) ? 1 : 0);
  bc_set(205, (*flags & 0x1) ? 0 : 1);
  bc_set(206, (*flags & 0x1) ? 1 : 0);
  if (*flags & 0x1) tc_set(208, *columns > 0 ? std::to_string(*columns).c_str() : "5");
  bc_set(209, (*flags & 0x10) ? 1 : 0);
  bc_set(210, (*flags & 0x2) ? 1 : 0);
  arm_columns();
  return 1;
}

int ins_row_page::action() {
  if (c_id == 201 || c_id == 202) {
    bc_set(201, c_id == 201 ? 1 : 0);
    bc_set(202, c_id == 202 ? 1 : 0);
  } else if (c_id == 205 || c_id == 206) {
    bc_set(205, c_id == 205 ? 1 : 0);
    bc_set(206, c_id == 206 ? 1 : 0);
    char text[32] = "";
    tc_get(208, text, sizeof text);
    if (c_id == 206 && text[0] == 0) tc_set(208, "3");
    arm_columns();
  }
  return 0;
}

int ins_row_page::validate() {
  if (hw_page == nullptr) return 0;
  int rows = 0, cells = *columns;
  if (const int r = insert_read_count(*this, 203, "Number of Rows", 1, 256, &rows); r != 0) return r;
  uint8_t options = bc_get(204) ? 0x4 : 0;
  if (bc_get(206)) {
    options |= 0x1;
    if (const int r = insert_read_count(*this, 208, "Number of Columns", 1, 256, &cells); r != 0) return r;
    if (bc_get(209)) options |= 0x10;
    if (bc_get(210)) options |= 0x2;
  }
  *where = bc_get(201) ? 1 : 2;
  *count = rows;
  *columns = cells;
  *flags = options;
  return 0;
}

// ---- ins_col_page ----

ins_col_page::ins_col_page(html_table_map* table_map, int* first, int* columns)
    : table_page("InsertColumn01Dlg"), map(table_map), before(first), count(columns) {}

int ins_col_page::load() {
  set_button_bitmap(201, "INSERT_LEFT");
  set_button_bitmap(202, "INSERT_RIGHT");
  bc_set(201, *before ? 1 : 0);
  bc_set(202, *before ? 0 : 1);
  insert_show_count(*this, 203, table_messages::LIST_COLUMN_COUNT, *count);
  // The hidden width choices follow the table's widths: none, in
  // conflict, percentages or pixels.
  char text[256] = "";
  uint32_t total = 0;
  int status = 0;
  int mode = 0;
  if (map != nullptr && map->get_layout_status(text, &total, &status) >= 0) {
    const uint32_t unit = static_cast<uint32_t>(status) & MAP_GLS_TABLE_UNITS;
    if (static_cast<uint32_t>(status) & MAP_GLS_WIDTH_CONFLICT_UNITS)
      mode = 1;
    else if (unit == PV_PERCENT)
      mode = 2;
    else if (unit != 0)
      mode = 3;
  }
  static const int lists[4] = {7610, 7620, 7630, 7640};
  cb_reset(205);
  cb_load_list(module, 205, lists[mode]);
  cb_select_lb_item(205, 0);
  cb_reset(207);
  cb_load_list(module, 207, 7650);
  cb_select_lb_item(207, 0);
  return 1;
}

int ins_col_page::action() {
  if (c_id == 201 || c_id == 202) {
    bc_set(201, c_id == 201 ? 1 : 0);
    bc_set(202, c_id == 202 ? 1 : 0);
  }
  return 0;
}

int ins_col_page::validate() {
  if (hw_page == nullptr) return 0;
  char text[64] = "";
  tc_get(203, text, sizeof text);
  if (text[0] == 0) {
    report_required_error(ERROR_SOFT | 203, "Number of Columns");
    ctrl_focus(203);
    return insert_soft(203);
  }
  int columns = 0;
  if (const int r = insert_read_count(*this, 203, "Number of Columns", 1, 256, &columns); r != 0) return r;
  *before = bc_get(201) ? 1 : 0;
  *count = columns;
  return 0;
}

// ---- ins_cell_page ----

ins_cell_page::ins_cell_page(insert_cell_s* values) : table_page("InsertCell01Dlg"), record(values) {}

int ins_cell_page::load() {
  set_button_bitmap(201, "CELL_INSERT_LEFT");
  set_button_bitmap(202, "CELL_INSERT_RIGHT");
  const bool after = record->where == 1;
  bc_set(201, after ? 0 : 1);
  bc_set(202, after ? 1 : 0);
  insert_show_count(*this, 203, table_messages::LIST_CELL_COUNT, record->count > 0 ? record->count : 1);
  insert_show_value(*this, 204, table_messages::LIST_CELL_WIDTH, record->width);
  cb_reset(205);
  cb_load_list(module, 205, table_messages::LIST_CELL_SPAN);
  if (record->colspan == PV_NOT_SET)
    cb_select_lb_item(205, 0);
  else
    cb_set_edit_text(205, static_cast<int>(record->colspan / 100));
  bc_set(206, record->header ? 1 : 0);
  bc_set(207, record->header ? 0 : 1);
  return 1;
}

int ins_cell_page::action() {
  if (c_id == 201 || c_id == 202) {
    bc_set(201, c_id == 201 ? 1 : 0);
    bc_set(202, c_id == 202 ? 1 : 0);
  } else if (c_id == 206 || c_id == 207) {
    bc_set(206, c_id == 206 ? 1 : 0);
    bc_set(207, c_id == 207 ? 1 : 0);
  }
  return 0;
}

int ins_cell_page::validate() {
  if (hw_page == nullptr) return 0;
  int cells = 0;
  if (const int r = insert_read_count(*this, 203, "Number of Cells", 1, 256, &cells); r != 0) return r;
  uint32_t width = PV_NOT_SET, span = PV_NOT_SET;
  if (const int r = insert_read_value(*this, 204, P_WIDTH, "Cell Width", &width); r != 0) return r;
  if (const int r = insert_read_value(*this, 205, A_COLSPAN, "Column Span", &span); r != 0) return r;
  record->where = bc_get(201) ? 0 : 1;
  record->count = cells;
  record->width = width;
  record->colspan = span;
  record->header = bc_get(207) ? 0 : 1;
  return 0;
}

// ---- The commands' dialogs ----

int table::show_insert_table_page(table_insert_s* record) {
  if (!window_possible()) return 1;
  it_page page(record, insert_type_index());
  const int answer = open_table_page(&page);
  if (answer > 0) insert_type_index() = page.type_index;
  return answer;
}

int table::show_insert_row_page(int* where, int* count, int* columns, uint8_t* flags) {
  if (!window_possible()) return 1;
  ins_row_page page(where, count, columns, flags);
  return open_table_page(&page);
}

int table::show_insert_column_page(int* before, int* count) {
  if (!window_possible()) return 1;
  ins_col_page page(&map, before, count);
  return open_table_page(&page);
}

int table::show_insert_cell_page(insert_cell_s* record) {
  if (!window_possible()) return 1;
  ins_cell_page page(record);
  return open_table_page(&page);
}

int table::show_insert_rule_page() {
  if (!window_possible()) return 1;
  it_rule_page page;
  return open_table_page(&page);
}
