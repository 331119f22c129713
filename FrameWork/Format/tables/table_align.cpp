// The table commands that only rewrite tags: cell and row alignment, and
// cell padding.
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace table_tokens;

namespace {

// Parses the first element of an area: 0 when it is a tag starting at the
// area's start, else the step of the internal error (1 a parse failure, 2
// another start, 3 not a tag), or a severe result (negative).
int parse_record_tag(sgml_access& access, const table_area_s& area) {
  sgml_parse& parse = access.parse;
  parse.set_data_range(area.start_x, area.start_y, area.end_x, area.end_y);
  const int result = parse.next_element();
  if (severe(result)) return result;
  if (result < 0) return 1;
  if (parse.item_start_x != area.start_x || parse.item_start_y != area.start_y) return 2;
  if (parse.item_type != SPI_TYPE_TAG) return 3;
  return 0;
}

}  // namespace

// ---- Alignment of one element ----

int table::remove_alignment() {
  const uint32_t token = access.element.data.element;
  if (token == T_TABLE) return 0;
  if (!sgml_code::is_block_element(token) && !sgml_code::is_table_element(token)) return 0;
  sgml_data_s& data = access.element.data;
  sgml_data::init_pointers(&data);
  int marked = 0;
  for (int i = 0; i < data.parameter_count; ++i) {
    sgml_parameter_s& slot = data.parameters[i];
    if (slot.flags & SGML_PARAM_DELETED) continue;
    if (slot.token == A_ALIGN || slot.token == A_VALIGN || slot.token == P_TEXT_ALIGN ||
        slot.token == P_VERTICAL_ALIGN) {
      slot.flags |= SGML_PARAM_DELETED;
      marked = 1;
    }
  }
  return marked;
}

int table::apply_alignment(int code) {
  const int horizontal = code & 0xF;
  const int vertical = (code >> 16) & 0xF;
  if (horizontal >= 1 && horizontal <= 4)
    if (const int r = access.element.set_parameter(P_TEXT_ALIGN, PV_KEYWORD | static_cast<uint32_t>(horizontal));
        r < 0)
      return r;
  if (vertical >= 1 && vertical <= 3)
    if (const int r = access.element.set_parameter(P_VERTICAL_ALIGN, PV_KEYWORD | static_cast<uint32_t>(vertical));
        r < 0)
      return r;
  return 1;
}

// ---- Cells ----

int table::align_cell_record(const table_area_s& area, int code, bool* opened) {
  sgml_parse& parse = access.parse;
  // The tag areas of the cell's own tag and of every block element in it.
  std::vector<table_area_s> blocks;
  parse.set_data_range(area.start_x, area.start_y, area.end_x, area.end_y);
  for (;;) {
    const int result = parse.next_element();
    if (result == ERROR_EOD) break;
    if (severe(result)) return result;
    if (result < 0) break;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    const bool cell = token == T_TD || token == T_TH;
    if ((blocks.empty() && cell) || (!blocks.empty() && sgml_code::is_block_element(token) == 1))
      blocks.push_back({parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y});
  }
  for (int i = static_cast<int>(blocks.size()) - 1; i >= 0; --i) {
    const table_area_s& at = blocks[static_cast<size_t>(i)];
    const int read = parse.get_tag_at_position(at.start_x, at.start_y);
    if (severe(read)) return read;
    if (read < 0) {
      mb::internal("table::set_cell_align", 1, read);
      return ERROR_CONDITION;
    }
    int changed = remove_alignment();
    if (i == 0) {
      const int applied = apply_alignment(code);
      if (applied < 0) return applied;
      changed |= applied;
    }
    if (!changed) continue;
    edit_area_s rest{at.start_x, at.start_y, at.end_x, at.end_y};
    if (const int wrote = write_tag(&rest); wrote < 0) return wrote;
    *opened = true;
  }
  return 0;
}

int table::set_cell_align(edit_data_exchange* given, int code) {
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  mem_object cells;
  if (const int result = create_cell_array(&cells, nullptr); result < 0) return result;
  const std::vector<table_area_s> list = table_areas(cells);
  bool opened = false;
  int result = 0;
  for (int i = static_cast<int>(list.size()) - 1; i >= 0 && result >= 0; --i)
    result = align_cell_record(list[static_cast<size_t>(i)], code, &opened);
  if (exchange->is_transaction_open()) exchange->transaction_close();
  exchange->update_window(0);
  return result < 0 ? result : 0;
}

// ---- Rows ----

int table::align_row_record(table_area_s area, int code) {
  sgml_parse& parse = access.parse;
  const int first = parse_record_tag(access, area);
  if (severe(first)) return first;
  if (first == 1 || first == 3) {
    mb::internal("table::set_row_align", 2, -1);
    return ERROR_CONDITION;
  }
  if (first == 2) {
    mb::internal("table::set_row_align", 3, -1);
    return ERROR_CONDITION;
  }
  remove_alignment();
  if (const int applied = apply_alignment(code); applied < 0) return applied;
  edit_area_s rest{area.start_x, area.start_y, area.end_x, area.end_y};
  if (const int written = write_tag(&rest); written < 0) return written;
  // The rest of the row, up to a nested table or the next row.
  parse.set_data_range(rest.start_x, rest.start_y, rest.end_x, rest.end_y);
  for (;;) {
    const int result = parse.next_element();
    if (result == ERROR_EOD) return 0;
    if (severe(result)) return result;
    if (result < 0) return 0;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (opening(token) == T_TABLE || opening(token) == T_TR) return 0;
    if (!remove_alignment()) continue;
    if (const int wrote = write_tag(&rest); wrote < 0) return wrote;
    parse.set_data_range(rest.start_x, rest.start_y, rest.end_x, rest.end_y);
  }
}

int table::set_row_align(edit_data_exchange* given, int code) {
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  mem_object rows;
  if (const int result = create_row_array(&rows, nullptr); result < 0) return result;
  const std::vector<table_area_s> list = table_areas(rows);
  int result = 0;
  for (int i = static_cast<int>(list.size()) - 1; i >= 0 && result >= 0; --i)
    result = align_row_record(list[static_cast<size_t>(i)], code);
  if (exchange->is_transaction_open()) exchange->transaction_close();
  exchange->update_window(0);
  return result < 0 ? result : 0;
}

// ---- Cell padding ----


int table::cell_padding(edit_data_exchange* given) {
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  html_td merged;
  mem_object cells;
  if (const int result = create_cell_array(&cells, &merged); result < 0) return result;
  const std::vector<table_area_s> list = table_areas(cells);
  padding_values[0] = merged.css_text_indent;
  padding_values[1] = merged.css_padding_left;
  padding_values[2] = merged.css_padding_right;
  padding_values[3] = merged.css_padding_top;
  padding_values[4] = merged.css_padding_bottom;
  if (dialog_wanted()) {
    const int answer = show_cell_padding_page(static_cast<int>(list.size()));
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  }
  merged.css_text_indent = padding_values[0];
  merged.css_padding_left = padding_values[1];
  merged.css_padding_right = padding_values[2];
  merged.css_padding_top = padding_values[3];
  merged.css_padding_bottom = padding_values[4];
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  int result = 0;
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    const int step = parse_record_tag(access, list[static_cast<size_t>(i)]);
    if (severe(step)) {
      result = step;
      break;
    }
    if (step > 0) {
      mb::internal("table::cell_padding", step, -1);
      result = ERROR_CONDITION;
      break;
    }
    access.element.normalize_to_css(0);
    if (const int merged_in = merged.merge_to_sgml_element(&access.element); merged_in < 0) {
      result = merged_in;
      break;
    }
    if (const int wrote = written(write_adjusted_tag()); wrote < 0) {
      result = wrote;
      break;
    }
  }
  exchange->transaction_close();
  exchange->update_window(0);
  return result;
}
