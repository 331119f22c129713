// Inserting tables, rows, columns and cells. A new table is written here tag
// by tag; rows, columns and cells go in through the table map's own editing,
// driven with request records and the module's remembered choices.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/win/input.h"

using namespace table_tokens;

namespace {


table_insert_s default_insert_record() {
  table_insert_s r{};
  r.type = 0;
  r.columns = 3;
  r.heading_rows = 0;
  r.body_rows = 5;
  r.total_width = 0x18002710u;
  r.heading_valign = 0x38000003u;
  r.heading_align = 0x38000003u;
  r.fill_cells = 1;
  r.font_size = PV_NOT_SET;
  r.add_widths = 1;
  r.body_valign = 0x38000001u;
  r.body_align = 0x38000001u;
  return r;
}

// The module's remembered row, column and cell choices.
struct insert_row_choice_s {
  int position = 2;
  uint8_t flags = 4;
  bool set = false;
};
insert_row_choice_s& row_choice() {
  static insert_row_choice_s choice;
  return choice;
}

struct insert_column_choice_s {
  int before = 0;
  int count = 1;
  uint32_t width = 0x180003E8u;
  int space_from = 1;
};
insert_column_choice_s& column_choice() {
  static insert_column_choice_s choice;
  return choice;
}

insert_cell_s& cell_choice() {
  static insert_cell_s choice;
  return choice;
}

// A whole number parameter within bounds: 0 (value kept when absent), or
// ERROR_SYNTAX after naming the field.
int read_count(parameter& reader, const char* key, const char* field, int low, int high, int* value, bool quiet) {
  char text[64] = {};
  if (reader.get_parameter(key, text, sizeof text, "") < 0 || text[0] == 0) return 0;
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || number < low || number > high) {
    if (!quiet) mb::ok(format::instance(), format::MESSAGE_INVALID_VALUE, field);
    return ERROR_SYNTAX;
  }
  *value = static_cast<int>(number);
  return 0;
}

}  // namespace

table_insert_s& table::insert_defaults() {
  static table_insert_s record = default_insert_record();
  return record;
}

int& table::insert_type_index() {
  static int index = 0;
  return index;
}

void table::insert_reset_choices() {
  row_choice() = insert_row_choice_s{};
  column_choice() = insert_column_choice_s{};
  cell_choice() = insert_cell_s{};
}

int table::insert_table_reset_last_mode() {
  insert_defaults() = default_insert_record();
  insert_type_index() = 0;
  return 0;
}

// ---- The table text ----

int table::insert_table_widths(const table_insert_s* record, uint32_t* widths) {
  const int columns = record->columns;
  if (record->add_widths != 1 || columns <= 0) return 0;
  const int each = 100 / columns;
  const int remainder = 100 - columns * each;
  for (int i = 0; i < columns; ++i) widths[i] = static_cast<uint32_t>(each);
  widths[columns == 3 ? 1 : 0] += static_cast<uint32_t>(remainder);
  for (int i = 0; i < columns; ++i) widths[i] = widths[i] == 0 ? 0 : PV_PERCENT | (widths[i] * 100);
  return 0;
}

int table::insert_table_code_table_tag(table_insert_s* record, char* buffer, int size) {
  sgml_element& element = access.element;
  element.reset(T_TABLE);
  element.set_parameter(A_CELLPADDING, 0);
  element.set_parameter(A_CELLSPACING, 0);
  element.set_parameter(P_BORDER_COLLAPSE, "collapse");
  if (record->font_family[0]) element.set_parameter(P_FONT_FAMILY, record->font_family);
  if (record->font_size != PV_NOT_SET && record->font_size != PV_MIXED_WORD)
    element.set_parameter(P_FONT_SIZE, record->font_size);
  if (record->total_width != PV_NOT_SET) element.set_parameter(P_WIDTH, record->total_width);
  if (record->table_class[0]) element.set_parameter(A_CLASS, record->table_class);
  const int written = element.element_to_string(buffer, size - 2);
  if (written < 0) return written;
  std::strcat(buffer, "\r");
  return 0;
}

// One row of cells: the TR with its alignments and class, then each cell on
// a line of its own at the preferred indent.
static int code_row(sgml_element& element, const table_insert_s* record, bool heading, int step, const char* nbsp,
                    const uint32_t* widths, xStringPool* pool) {
  std::vector<char> tag(0x10000);
  element.reset(T_TR);
  const uint32_t valign = heading ? record->heading_valign : record->body_valign;
  const uint32_t align = heading ? record->heading_align : record->body_align;
  if (valign != PV_NOT_SET) element.set_parameter(P_VERTICAL_ALIGN, valign);
  if (align != PV_NOT_SET) element.set_parameter(P_TEXT_ALIGN, align);
  if (record->row_class[0]) element.set_parameter(A_CLASS, record->row_class);
  if (const int r = element.element_to_string(tag.data(), static_cast<int>(tag.size())); r < 0) return r;
  pool->append_string(tag.data());
  const std::string indent(static_cast<size_t>(std::max(0, sgml_code::get_preferred_code_indent())), ' ');
  const uint32_t cell = heading ? T_TH : T_TD;
  const char* cell_class = heading ? record->heading_cell_class : record->body_cell_class;
  for (int c = 0; c < record->columns; ++c) {
    pool->append_string("\r");
    pool->append_string(indent.c_str());
    element.reset(cell);
    if (step != 1) element.set_parameter(A_COLSPAN, step);
    if (widths != nullptr && widths[c] != 0) element.set_parameter(P_WIDTH, widths[c]);
    if (cell_class[0]) element.set_parameter(A_CLASS, cell_class);
    if (const int r = element.element_to_string(tag.data(), static_cast<int>(tag.size())); r < 0) return r;
    pool->append_string(tag.data());
    if (record->fill_cells) pool->append_string(nbsp);
    element.reset(closing(cell));
    if (const int r = element.element_to_string(tag.data(), static_cast<int>(tag.size())); r < 0) return r;
    pool->append_string(tag.data());
  }
  element.reset(T_END_TR);
  if (const int r = element.element_to_string(tag.data(), static_cast<int>(tag.size())); r < 0) return r;
  pool->append_string(tag.data());
  pool->append_string("\r");
  return 0;
}

int table::insert_table_code_header_row(table_insert_s* record, int step, xStringPool* pool) {
  return code_row(access.element, record, true, step, access.get_nbsp(), nullptr, pool);
}

int table::insert_table_code_basic_row(table_insert_s* record, int row, xStringPool* pool, xStringPool*,
                                       const uint32_t* widths) {
  return code_row(access.element, record, false, 1, access.get_nbsp(), row == 0 ? widths : nullptr, pool);
}

int table::insert_table_basic_code(table_insert_s* record, xStringPool* pool, xStringPool* second) {
  std::vector<uint32_t> widths(static_cast<size_t>(std::max(1, record->columns)), 0);
  insert_table_widths(record, widths.data());
  std::vector<char> tag(0x10000);
  if (const int r = insert_table_code_table_tag(record, tag.data(), static_cast<int>(tag.size())); r < 0) return r;
  pool->append_string(tag.data());
  for (int i = 0; i < record->heading_rows; ++i)
    if (const int r = insert_table_code_header_row(record, 1, pool); r < 0) return r;
  for (int i = 0; i < record->body_rows; ++i)
    if (const int r = insert_table_code_basic_row(record, i, pool, second, widths.data()); r < 0) return r;
  access.element.reset(T_END_TABLE);
  if (const int r = access.element.element_to_string(tag.data(), static_cast<int>(tag.size())); r < 0) return r;
  pool->append_string(tag.data());
  pool->append_string("\r");
  return 0;
}

// ---- Insert table ----

int table::read_insert_table_parameters(table_insert_s* record) {
  const bool quiet = is_silent() != 0;
  int type = record->type;
  if (const int r = read_count(parameters, "TableType", "Table Type", 0, 5, &type, quiet); r < 0) return r;
  record->type = type;
  if (const int r = read_count(parameters, "HeadingRows", "Heading Rows", 0, 100, &record->heading_rows, quiet);
      r < 0)
    return r;
  if (const int r = read_count(parameters, "BodyRows", "Body Rows", 1, 1000, &record->body_rows, quiet); r < 0)
    return r;
  if (const int r = read_count(parameters, "Columns", "Columns", 1, 256, &record->columns, quiet); r < 0) return r;
  if (const int r = read_count(parameters, "AddWidths", "Add Widths", 0, 1, &record->add_widths, quiet); r < 0)
    return r;
  if (const int r = read_count(parameters, "FillCells", "Fill Cells", 0, 1, &record->fill_cells, quiet); r < 0)
    return r;
  char text[128] = {};
  if (parameters.get_parameter("TotalWidth", text, sizeof text, "") >= 0 && text[0]) {
    uint32_t word = PV_NOT_SET;
    if (std::strcmp(text, "(default)") != 0) {
      sgml_element probe;
      probe.set_dtd(access.element.sgml_dtd);
      probe.reset(T_TABLE);
      // Only a measure or a keyword: a text the validator could not read
      // is kept as a string of the probe's own.
      const std::string declaration = std::string("width: ") + text;
      uint32_t answer = 0;
      if (probe.css_string_to_declaration(declaration.c_str(), &answer, nullptr, 1) < 0 ||
          probe.get_parameter(P_WIDTH, &word) < 0 || word >= 0xD8000000u) {
        if (!quiet) mb::ok(format::instance(), format::MESSAGE_INVALID_VALUE, "Total Width");
        return ERROR_SYNTAX;
      }
    }
    record->total_width = word;
  }
  const char* classes[4][2] = {{"TableClass", record->table_class},
                               {"RowClass", record->row_class},
                               {"HeadingCellClass", record->heading_cell_class},
                               {"BodyCellClass", record->body_cell_class}};
  for (auto& item : classes) {
    char kept[128];
    std::snprintf(kept, sizeof kept, "%s", item[1]);
    parameters.get_parameter(item[0], const_cast<char*>(item[1]), 128, kept);
  }
  return 0;
}

int table::insert_table(edit_data_exchange* given) {
  // 1.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  table_insert_s record = insert_defaults();
  if (exchange->select_mode != 0)
    return say(ERROR_CANCEL, table_messages::INSERT_SELECT_MODE, "table");
  // 2.
  html_file_scan scan;
  if (const int r = scan.find_insert_point(document, exchange->edit_column, exchange->edit_line, 1); r < 0) return r;
  int at_table = -1;
  if (format::is_edgar_mode() && scan.stack_find_table(&at_table) >= 0)
    return say(ERROR_CANCEL, table_messages::TABLE_IN_TABLE);
  // 3.
  edit_area_s area{};
  std::vector<char> before(HFS_SPLICE_TEXT_SIZE), after(HFS_SPLICE_TEXT_SIZE);
  if (const int r = scan.get_splice_strings(&area, before.data(), after.data(), 0); r < 0) return r;
  scan.stack_find_style(record.font_family, static_cast<int>(sizeof record.font_family));
  uint32_t size = PV_NOT_SET;
  if (scan.stack_find_style(&size) >= 0) record.font_size = size;
  // 4. The parameters, then the dialog.
  if (parameters.has_parameters())
    if (const int r = read_insert_table_parameters(&record); r < 0) return ERROR_CANCEL;
  if (dialog_wanted()) {
    const int answer = show_insert_table_page(&record);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  }
  // 5.
  if (record.type < 0 || record.type > 5) {
    mb::internal("table::insert_table", 1, record.type);
    return ERROR_CONDITION;
  }
  if (record.type != 0) {
    if (!is_silent()) mb::ok("Insert Financial Table Not Complete", "I");
    return ERROR_CANCEL;
  }
  // 6.
  xStringPool pool;
  if (const int r = insert_table_basic_code(&record, &pool, nullptr); r < 0) return r;
  // 7.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  md_segment_s segment{};
  segment.region = area;
  segment.text = before.data();
  int result = written(exchange->write_segment(&segment));
  edit_area_s table_start{area.start_x, area.start_y, -1, -1};
  if (result >= 0) {
    md_segment_s body{};
    body.region = {segment.end_column_after, segment.end_line_after, segment.end_column_after,
                   segment.end_line_after};
    table_start = {segment.end_column_after, segment.end_line_after, -1, -1};
    body.text = pool.get_string_pointer(0);
    result = written(exchange->write_segment(&body));
    if (result >= 0 && after[0]) {
      md_segment_s tail{};
      tail.region = {body.end_column_after, body.end_line_after, body.end_column_after, body.end_line_after};
      tail.text = after.data();
      result = written(exchange->write_segment(&tail));
    }
  }
  exchange->transaction_close();
  if (result < 0) return result;
  // 8. The caret into the first cell.
  int x = table_start.start_x, y = table_start.start_y;
  access.parse.set_data_range(0, 0, -1, -1);
  if (access.parse.next_pcdata(&x, &y, 0) >= 0) exchange->set_caret_position(x, y);
  exchange->update_window(0);
  return 0;
}

// ---- Insert row ----

int table::insert_row(edit_data_exchange* given, int position) {
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  insert_row_s request;
  request.insert_x = exchange->edit_column;
  request.insert_y = exchange->edit_line;
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::INSERT_SELECT_MODE, "row");
  const int found = map.ir_find_row_start(&request);
  if (severe(found)) return found;
  if (found < 0) return say(ERROR_CANCEL, table_messages::INSERT_SELECT_MODE, "row");
  insert_row_choice_s& choice = row_choice();
  int where = choice.position, count = 1, columns = request.cell_count > 0 ? request.cell_count : 3;
  uint8_t flags = choice.flags;
  const bool shift = (win::GetKeyState(win::VK_SHIFT) & 0x8000) != 0;
  if ((position == 1 || position == 2) && !shift) {
    where = position;
  } else {
    if (position == 1 || position == 2) where = position;
    if (dialog_wanted()) {
      const int answer = show_insert_row_page(&where, &count, &columns, &flags);
      if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
    }
  }
  request.where = where;
  request.count = count;
  request.options = flags;
  if (flags & 0x1) request.cell_count = columns;
  md_change_s change{};
  document->transaction_open_with_edx(exchange, &change);
  const int result = map.insert_row(&request);
  map.ir_cleanup(&request);
  document->transaction_close();
  if (result < 0) return result;
  int cx = exchange->edit_column, cy = exchange->edit_line, caret_flags = 0;
  if (map.next_caret_position(exchange->edit_column, exchange->edit_line, &cx, &cy, &caret_flags) >= 0)
    exchange->set_caret_position(cx, cy);
  choice.position = where;
  choice.flags = flags;
  choice.set = true;
  return 0;
}

// ---- Insert column ----

uint32_t table::new_column_width(uint32_t unit, int count) {
  // The width the new columns share, in hundredths of the unit (the inch in
  // ten-thousandths), and the least one column gets: 1.00 as hundredths.
  uint32_t total = 0;
  const uint32_t least = 100;
  switch (unit & PV_KIND_MASK) {
    case 0x50000000u: total = 500; break;                   // em
    case 0x68000000u: total = 5000; break;                  // in
    case 0x70000000u: total = 600; break;                   // pc
    case 0x80000000u: total = 5000; break;                  // pt
    case 0x40000000u:
    case 0x00000000u: total = 10000; break;                 // px, no unit
    case 0x10000000u:
    case 0x18000000u: total = 1000; break;                  // mm, percent
    case 0x20000000u: total = 100; break;                   // cm
    default: return PV_NOT_SET;
  }
  if (count < 1) count = 1;
  const uint32_t each = std::max(least, total / static_cast<uint32_t>(count));
  return (unit & PV_KIND_MASK) | each;
}

namespace {

// Where the caret goes in the caret row's first new cell, worked out before
// the write: the point where the writer puts the row's new cells (followed
// through the write, it comes back after them) and the new cells' code, so
// that the table need not be mapped again to find the cell.
struct new_cell_caret_s {
  bool known = false;
  int x = -1, y = -1;        // the point to follow, in the places before the write
  std::string block;         // the code put in at the point: the row's fillers and new cells
  size_t data = 0;           // where the first new cell's content starts in it
};

bool is_break(char c) { return c == '\r' || c == '\n'; }

// A new cell's code that replaces the code the map made for it.
struct new_cell_code_s {
  int index;
  std::string code;
};

new_cell_caret_s plan_new_cell_caret(html_table_map& map, insert_column_s& request, int row,
                                     const std::vector<new_cell_code_s>& own_codes) {
  new_cell_caret_s plan;
  mapped_data* document = map.get_mapped_data();
  if (!document) return plan;
  const int count = map.entry_count();
  int first = -1, last = -1;
  // The columns the row's cells before the new ones take.
  int taken = 0;
  bool in_row = false;
  for (int i = 0; i < count; ++i) {
    const map_entry_s* e = map.entry(i);
    // Where a cell spans rows, its new neighbours' places in the grid are
    // left to a new map.
    if (e->flags & ME_HAS_ROWSPAN) return plan;
    const uint32_t kind = e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG);
    if (kind == ME_TYPE_ROW) {
      if (first >= 0) break;
      in_row = e->y == row;
      taken = 0;
    } else if ((e->flags & ME_NEW) && (e->flags & ME_TYPE_MASK) == ME_TYPE_CELL && e->y == row) {
      if (first < 0) first = i;
      else if (last != i) return plan;  // not one run: left to a new map
      last = i + 1;
    } else if (first >= 0) {
      break;
    } else if (in_row && kind == ME_TYPE_CELL) {
      taken += std::max(1, static_cast<int>(e->cell.c_s));
    }
  }
  if (first < 0 || last >= count) return plan;
  const int fillers = last - first - request.count;
  // The first new cell stands at the column asked for.
  if (fillers < 0 || taken + fillers != request.position) return plan;
  // The writer puts new cells where the entry after them starts, or at the
  // end of the line before when only blanks stand before that.
  const map_entry_s* next = map.entry(last);
  if (next->flags & (ME_NEW | ME_REPLACE | ME_DELETED)) return plan;
  int x = next->tag_sx, y = next->tag_sy;
  if (x < 0 || y < 0) return plan;
  if (x > 0 && y > 0) {
    std::vector<char> before(static_cast<size_t>(x) * 4 + 16, 0);
    int length = static_cast<int>(before.size());
    if (document->read_segment(0, y, x, y, before.data(), &length, 0) < 0) return plan;
    bool only_blanks = true;
    for (const char* c = before.data(); *c; ++c)
      if (*c != ' ' && *c != '\t') only_blanks = false;
    if (only_blanks) {
      int previous = 0;
      --y;
      x = document->get_native_data_size(y, &previous, nullptr) >= 0 ? previous : 0;
    }
  } else if (x == 0 && y > 0) {
    int previous = 0;
    --y;
    x = document->get_native_data_size(y, &previous, nullptr) >= 0 ? previous : 0;
  }
  char made[0x1000];
  for (int i = first; i < last; ++i) {
    const bool filler = i - first < fillers;
    const char* code = made;
    const auto own =
        std::find_if(own_codes.begin(), own_codes.end(), [i](const new_cell_code_s& c) { return c.index == i; });
    if (own != own_codes.end())
      code = own->code.c_str();
    else if (map.ic_create_code(&request, map.entry(i)->token, filler ? 1 : 0, made, sizeof made) < 0)
      return plan;
    if (i - first == fillers) {
      const char* close = std::strchr(code, '>');
      if (!close) return plan;
      plan.data = plan.block.size() + static_cast<size_t>(close - code) + 1;
    }
    plan.block += code;
  }
  // The cell's column is known from the code only when a break stands
  // before its content in it.
  bool broken = false;
  for (size_t i = 0; i < plan.data; ++i) broken = broken || is_break(plan.block[i]);
  if (!broken) return plan;
  plan.x = x;
  plan.y = y;
  plan.known = true;
  return plan;
}

// Whether the grid after insert_columns follows plainly: no structure
// errors, no column definitions, no cell spanning rows, and every row given
// the new cells alone or one cell widened over them (insert_columns tells
// the same as `plain_grid` while it walks the map).
bool grid_follows_plainly(html_table_map& map, int at, int count) {
  if (map.err_flags != 0 || count < 1) return false;
  const int entries = map.entry_count();
  std::vector<char> named(static_cast<size_t>(map.column_count()), 0);
  int new_in_row = -1;
  bool widened_row = false;
  for (int i = 0; i < entries; ++i) {
    const map_entry_s* e = map.entry(i);
    const uint32_t type = e->flags & ME_TYPE_MASK;
    if (type == ME_TYPE_COL || type == ME_TYPE_COL_GROUP) return false;
    if (e->flags & (ME_HAS_ROWSPAN | ME_REPLACE | ME_DELETED)) return false;
    if (type == ME_TYPE_ROW) {
      if (e->flags & ME_NEW) return false;
      if (e->flags & ME_TYPE_CLOSE_FLAG) continue;
      if (new_in_row >= 0 && new_in_row != count && !(widened_row && new_in_row == 0)) return false;
      new_in_row = 0;
      widened_row = false;
      continue;
    }
    if (type != ME_TYPE_CELL || (e->flags & ME_TYPE_CLOSE_FLAG)) continue;
    if (e->flags & ME_NEW) {
      if (new_in_row < 0) return false;
      ++new_in_row;
      continue;
    }
    // A cell across the new columns was widened over them.
    const bool widened = (e->flags & ME_UPDATED_COLSPAN) != 0;
    const table_cell_s* record = map.column(e->dcx);
    if (!record || record->c_p != e->cell.c_p || record->c_s < 1 ||
        record->c_s + (widened ? count : 0) != e->cell.c_s ||
        widened != (record->c_p < at && at < record->c_p + record->c_s))
      return false;
    widened_row = widened_row || widened;
    named[static_cast<size_t>(e->dcx)] = 1;
  }
  if (new_in_row >= 0 && new_in_row != count && !(widened_row && new_in_row == 0)) return false;
  return std::find(named.begin(), named.end(), 0) == named.end();
}

// After insert_columns, the map made to stand as the table will be mapped
// after the write, so that the new widths are worked out before it and each
// tag is written once: the cells after the new columns move over, the new
// cells take their places and the new columns their records, in the order a
// map meets them. Only for tables whose grid follows plainly (`known_plain`
// when the insert found it so, else looked at here). False (and the map
// untouched) otherwise. The new cells' entries, in the map's order, go to
// `new_cells`.
bool stand_as_after_insert(html_table_map& map, bool known_plain, int at, int count, std::vector<int>* new_cells) {
  if (!known_plain && !grid_follows_plainly(map, at, count)) return false;
  const int entries = map.entry_count();

  // The records of the columns as a map meets them, old and new.
  std::vector<table_cell_s> after;
  std::vector<int> moved(static_cast<size_t>(map.column_count()), -1);
  std::vector<int> added(static_cast<size_t>(count), -1);
  sgml_element& element = map.get_access()->element;
  int row_entry = -1, new_n = 0, last_record = -1;
  new_cells->clear();
  for (int i = 0; i < entries; ++i) {
    map_entry_s* e = map.entry(i);
    const uint32_t kind = e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG);
    if (kind == ME_TYPE_ROW) {
      row_entry = i;
      new_n = 0;
      continue;
    }
    if (kind == (ME_TYPE_CELL | ME_TYPE_CLOSE_FLAG)) {
      if (last_record >= 0) {
        e->dcx = last_record;
        e->cell.c_p = after[static_cast<size_t>(last_record)].c_p;
        e->cell.c_s = after[static_cast<size_t>(last_record)].c_s;
        e->x = e->cell.c_p + e->cell.c_s - 1;
      }
      continue;
    }
    if (kind != ME_TYPE_CELL) continue;
    if (e->flags & ME_NEW) {
      int& index = added[static_cast<size_t>(new_n)];
      if (index < 0) {
        table_cell_s fresh{};
        fresh.text_align = fresh.vertical_align = fresh.width = PV_DEFAULT;
        fresh.colspan = fresh.rowspan = fresh.scope = PV_DEFAULT;
        element.clear_element(e->token);
        if (map.table_cell_to_props(&element, &fresh) < 0) return false;
        fresh.flags |= e->token == T_TH ? CELL_HEAD : CELL_DATA;
        fresh.c_p = at + new_n;
        fresh.c_s = 1;
        fresh.r_s = 1;
        index = static_cast<int>(after.size());
        after.push_back(fresh);
      }
      e->cell = after[static_cast<size_t>(index)];
      e->dcx = index;
      e->x = at + new_n;
      ++new_n;
      new_cells->push_back(i);
      if (map_entry_s* row = map.entry(row_entry)) {
        ++row->row_cells;
        row->row_columns = static_cast<int16_t>(std::min(32767, row->row_columns + 1));
      }
      last_record = index;
      continue;
    }
    int& index = moved[static_cast<size_t>(e->dcx)];
    if (index < 0) {
      table_cell_s record = *map.column(e->dcx);
      if (record.c_p >= at) {
        record.c_p += count;
      } else if (at < record.c_p + record.c_s) {
        record.c_s += count;
        record.colspan = e->cell.colspan;
      }
      index = static_cast<int>(after.size());
      after.push_back(record);
    }
    e->dcx = index;
    e->cell.c_p = after[static_cast<size_t>(index)].c_p;
    e->cell.c_s = after[static_cast<size_t>(index)].c_s;
    e->x = e->cell.c_p;
    last_record = index;
  }
  map.columns.swap(after);
  map.cols += count;
  return map.create_column_key() >= 0;
}

// Whether the map's width row stays the width row once the new cells are
// in: a row without spans whose cells fill the table's columns.
bool width_row_stays(html_table_map& map) {
  if (map.tl_rx < 0) return false;
  int row = -1;
  for (int i = 0; i < map.entry_count() && row < 0; ++i) {
    const map_entry_s* e = map.entry(i);
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_ROW && e->y == map.tl_rx) row = i;
  }
  if (row < 0) return false;
  int cells = 0;
  for (int i = row + 1; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    if ((e->flags & ME_TYPE_MASK) == ME_TYPE_ROW) break;
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL || (e->flags & ME_NEW)) continue;
    if (e->flags & (ME_HAS_COLSPAN | ME_UPDATED_COLSPAN)) return false;
    ++cells;
  }
  return cells == map.cols;
}

// The new cells' code after stand_as_after_insert and the new widths: their
// tags as their columns' records give them, the width only in the width row,
// made once for each kind of cell. The caret row's codes are kept for the
// caret. Only the entries of `new_cells` are looked at. False when a code
// cannot be made.
bool code_new_cells(html_table_map& map, insert_column_s& request, int caret_row, const std::vector<int>& new_cells,
                    std::vector<new_cell_code_s>* caret_codes) {
  struct made_s {
    uint32_t token;
    int record;
    bool width_row;
    int offset;
    std::string text;
  };
  std::vector<made_s> made;
  char tag[0x1000], code[0x1000];
  for (const int i : new_cells) {
    map_entry_s* e = map.entry(i);
    if (!e || !(e->flags & ME_NEW) || (e->flags & ME_TYPE_MASK) != ME_TYPE_CELL) continue;
    const bool width_row = e->y >= 0 && e->y == map.tl_rx;
    auto kind = std::find_if(made.begin(), made.end(), [&](const made_s& m) {
      return m.token == e->token && m.record == e->dcx && m.width_row == width_row;
    });
    if (kind == made.end()) {
      const table_cell_s* record = map.column(e->dcx);
      if (!record) return false;
      table_cell_s use = *record;
      if (!width_row && record->width != PV_MIXED) use.width = PV_DEFAULT;
      map.get_access()->element.clear_element(e->token);
      if (map.map_entry_to_string(&use, width_row ? MAP_ETS_WRITE_COLUMN_WIDTH : 0, tag, sizeof tag) < 0 ||
          map.ic_create_code(&request, e->token, 0, code, sizeof code) < 0)
        return false;
      std::string text = code;
      const size_t open = text.find('<'), close = text.find('>');
      if (tag[0]) {
        if (open == std::string::npos || close == std::string::npos || close < open) return false;
        text.replace(open, close + 1 - open, tag);
      }
      int offset = 0;
      if (map.map_set_text(text.c_str(), &offset) < 0) return false;
      made.push_back({e->token, e->dcx, width_row, offset, std::move(text)});
      kind = made.end() - 1;
    }
    e->d_offset = kind->offset;
    if (e->y == caret_row) caret_codes->push_back({i, kind->text});
  }
  return true;
}

// The caret in the new cell from the line the followed point came back on
// (just after the code put in); false when that is not known.
bool new_cell_caret_after(const new_cell_caret_s& plan, int point_y, int* x, int* y) {
  if (!plan.known || point_y < 0) return false;
  int breaks_after = 0;
  for (size_t i = plan.data; i < plan.block.size(); ++i) {
    if (is_break(plan.block[i])) {
      if (i + 1 < plan.block.size() && plan.block[i + 1] == (plan.block[i] == '\r' ? '\n' : '\r')) ++i;
      ++breaks_after;
    }
  }
  size_t line_start = plan.data;
  while (line_start > 0 && !is_break(plan.block[line_start - 1])) --line_start;
  *x = static_cast<int>(plan.data - line_start);
  *y = point_y - breaks_after;
  return *y >= 0;
}

// The cell of a mapped row that starts at grid column `column`, where the
// caret goes after a column insert.
const map_entry_s* cell_at(html_table_map& map, int column, int row) {
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_CELL && e->x == column && e->y == row) return e;
  }
  return nullptr;
}

// The caret's place in that cell of row `row` when the writes left it where
// their texts cannot tell: the table (its start at x, y) mapped again.
void new_cell_remapped(html_table_map& map, int x, int y, int column, int row, int* caret_x, int* caret_y) {
  *caret_x = *caret_y = -1;
  map.map_table(x, y, 0);
  if (const map_entry_s* e = cell_at(map, column, row)) {
    *caret_x = e->data_sx;
    *caret_y = e->data_sy;
  }
}

}  // namespace

int table::insert_column(edit_data_exchange* given, int position) {
  // 1.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  insert_column_choice_s& choice = column_choice();
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::INSERT_SELECT_MODE, "coloumn");
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (const int r = table_context_at(exchange->edit_column, exchange->edit_line, context,
                                     table_messages::NOT_LOCATED, "", ERROR_CANCEL);
      r != 0)
    return r;
  map.set_caret(exchange->edit_column, exchange->edit_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  if (!is_silent())
    if (const int r = map.report_errors("Table Properties, Coding Errors",
                                        "\rUse Display HTML Errors to aid in correcting the errors\r");
        r < 0)
      return r;
  // 2.
  int before = position == 1 ? 1 : 0, count = 1;
  if (position == 0) {
    before = choice.before;
    count = choice.count;
    if (dialog_wanted()) {
      const int answer = show_insert_column_page(&before, &count);
      if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
    }
    choice.before = before;
    choice.count = count;
  }
  // The caret cell's column in the table's grid, where cells spanning rows
  // from above take their columns too (the scanner counts only the row's
  // own cells); its count when the map holds no cell starting there.
  int caret_column = context[0].c_pos >= 0 ? context[0].c_pos : 0;
  int caret_span = context[0].c_span > 0 ? context[0].c_span : 1;
  map.find_context_cell(context[0], &caret_column, &caret_span);
  const int at = before ? caret_column : caret_column + caret_span;
  // 3. The widths with a gap for the new columns.
  std::vector<uint32_t> widths(512 + static_cast<size_t>(count), 0);
  map.column_widths_to_pvalue(widths.data());
  int status = 0;
  map.get_layout_status(nullptr, nullptr, &status);
  const uint32_t unit = static_cast<uint32_t>(status) & MAP_GLS_TABLE_UNITS;
  const uint32_t width = new_column_width(unit, count);
  std::vector<uint32_t> widened;
  for (int i = 0; i < map.cols && i < 512; ++i) {
    if (i == at)
      for (int n = 0; n < count; ++n) widened.push_back(width);
    widened.push_back(widths[static_cast<size_t>(i)]);
  }
  if (at >= map.cols)
    for (int n = 0; n < count; ++n) widened.push_back(width);
  const bool layout_error = (static_cast<uint32_t>(status) & MAP_GLS_ERRORS) != 0 || width == PV_NOT_SET;
  // The new widths, on the map as the table stands after the insert.
  const auto apply_widths = [&] {
    std::vector<uint32_t> list;
    for (int p = 0; p < map.cols && p < static_cast<int>(widened.size()); ++p)
      if (map.find_discrete_column(p, 1) >= 0) list.push_back(widened[static_cast<size_t>(p)]);
    list.push_back(0);
    map.value_list_to_column_widths(list.data());
    map.column_fixed_to_percent();
    map.adjust_width_row();
  };
  // 4.
  insert_column_s request;
  request.position = at;
  request.count = count;
  request.options = 0x1;
  // The insert tells whether its grid follows plainly where the single
  // write below may take it (a table with a width row and no layout error).
  request.tell_plain_grid = !layout_error && map.tl_rx >= 0;
  if (const int r = map.insert_columns(&request); r < 0) return r;
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  // The widths worked out before the write where the map can stand as the
  // table will after it.
  std::vector<new_cell_code_s> own_codes;
  const int mapped_width_row = map.tl_rx;
  std::vector<int> new_cells;
  bool widths_first = !layout_error && width_row_stays(map) && stand_as_after_insert(map, request.plain_grid, at, count, &new_cells);
  if (widths_first) {
    apply_widths();
    // A width row that moves, or a code that cannot be made, leaves the
    // command to the two writes (from a fresh map): a tag whose width the
    // first write takes away and the second puts back keeps its properties
    // in another order than one write gives.
    if (map.tl_rx != mapped_width_row || !code_new_cells(map, request, context[0].r_no, new_cells, &own_codes)) {
      widths_first = false;
      own_codes.clear();
      if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) {
        exchange->transaction_close();
        return r;
      }
      if (const int r = map.insert_columns(&request); r < 0) {
        exchange->transaction_close();
        return r;
      }
    }
  }
  if (layout_error || widths_first) {
    // One write: the caret's cell is found from the write itself, without
    // mapping the table again.
    const new_cell_caret_s plan = plan_new_cell_caret(map, request, context[0].r_no, own_codes);
    int point_x = plan.x, point_y = plan.y;
    // Nothing is derived from this write: it keeps no log.
    map.keep_write_log(false);
    int result = plan.known ? map.map_write_table(0, static_cast<int>(0x80000000u), &point_x, &point_y)
                            : map.map_write_table(0, static_cast<int>(0x80000000u));
    map.keep_write_log(true);
    exchange->transaction_close();
    if (result < 0) return result;
    if (layout_error) say(0, table_messages::COLUMN_WIDTH_LAYOUT);
    int caret_x = -1, caret_y = -1;
    if (!new_cell_caret_after(plan, point_y, &caret_x, &caret_y))
      new_cell_remapped(map, context[0].t_sx, context[0].t_sy, at, context[0].r_no, &caret_x, &caret_y);
    if (caret_y >= 0) exchange->set_caret_position(caret_x, caret_y);
    exchange->update_window(0);
    return 0;
  }
  int result = map.map_write_table(0, static_cast<int>(0x80000000u));
  if (result >= 0) result = map.map_table_after_write(context[0].t_sx, context[0].t_sy, 0);
  // The caret goes to the new cell of its row: its place in the table as
  // now mapped, followed through the width writes below.
  const map_entry_s* caret_cell = result >= 0 ? cell_at(map, at, context[0].r_no) : nullptr;
  int caret_x = caret_cell ? caret_cell->data_sx : -1, caret_y = caret_cell ? caret_cell->data_sy : -1;
  if (result >= 0 && !layout_error) {
    apply_widths();
    if (caret_y >= 0)
      result = map.map_write_table(0, static_cast<int>(0x80000000u), &caret_x, &caret_y);
    else
      result = map.map_write_table(0, static_cast<int>(0x80000000u));
  }
  // 5.
  exchange->transaction_close();
  if (result < 0) return result;
  if (layout_error) say(0, table_messages::COLUMN_WIDTH_LAYOUT);
  // The writes moved the cell where its text cannot tell: mapped again.
  if (caret_cell && caret_y < 0)
    new_cell_remapped(map, context[0].t_sx, context[0].t_sy, at, context[0].r_no, &caret_x, &caret_y);
  if (caret_y >= 0) exchange->set_caret_position(caret_x, caret_y);
  exchange->update_window(0);
  return 0;
}

// ---- Insert cell ----

int table::insert_cell(edit_data_exchange* given, int position) {
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  insert_cell_s& choice = cell_choice();
  choice.x = exchange->edit_column;
  choice.y = exchange->edit_line;
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::INSERT_SELECT_MODE, "cell");
  edit_area_s cell{};
  const int found = map.find_cell_end_points(choice.x, choice.y, &cell);
  if (severe(found)) return found;
  if (found < 0) return say(ERROR_CANCEL, table_messages::INSERT_SELECT_MODE, "cell");
  insert_cell_s request = choice;
  if (position == 1 || position == 2) {
    request.where = position == 2 ? 1 : 0;
  } else if (dialog_wanted()) {
    const int answer = show_insert_cell_page(&request);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
    choice = request;
  }
  if (request.count < 1) request.count = 1;
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  const int result = map.insert_cell_non_map(&request, access.get_nbsp());
  exchange->transaction_close();
  if (result < 0) return result;
  if (request.x != -1) exchange->set_caret_position(request.x, request.y);
  exchange->update_window(0);
  return 0;
}

// ---- Insert table rule ----

int table::insert_table_rule(edit_data_exchange* given) {
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::INSERT_SELECT_MODE, "rule");
  if (!dialog_wanted()) return 0;
  const int answer = show_insert_rule_page();
  return answer < 0 ? answer : 0;
}
