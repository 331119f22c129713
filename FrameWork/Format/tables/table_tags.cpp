// The table commands that edit existing tags in place: the TABLE tag's
// advanced attributes, spacing, width, height and alignment; the TR tags of
// the selected rows; the TD/TH tags of the selected cells.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

using namespace table_tokens;

namespace {

constexpr uint32_t P_WHITE_SPACE = 0x7000012Bu;
constexpr uint32_t KEYWORD_NOWRAP = 0x38000004u;

// Lasts as long as the program runs, so Row Properties starts with the mode used last.
int& remembered_mode() {
  static int mode = 0;
  return mode;
}
// Stays unset until Row Height has first been carried through; row_height falls back on it when a
// command is repeated.
uint32_t& remembered_height() {
  static uint32_t height = PV_NOT_SET;
  return height;
}

// 0 when the area starts with a start tag, else the internal error's step
// (1 parse failure, 2 another start, 3 not a start tag) or a severe result.
int parse_start_tag(sgml_access& access, const table_area_s& area) {
  sgml_parse& parse = access.parse;
  // The range is open at its end, so the tag is found whatever its length; only the start of the
  // area matters.
  parse.set_data_range(area.start_x, area.start_y, -1, -1);
  const int result = parse.next_element();
  // Severe results are passed on before the rest are folded into step 1. They are negative and the
  // steps positive, so callers test for severe first and then for a step above 0.
  if (severe(result)) return result;
  if (result < 0) return 1;
  // The parser may find its first item further on. Without this test, a stale area would lead to
  // some other tag being rewritten.
  if (parse.item_start_x != area.start_x || parse.item_start_y != area.start_y) return 2;
  if (parse.item_type != SPI_TYPE_TAG || (access.element.data.element & 0xF0000000u) != 0x10000000u) return 3;
  return 0;
}

// Every slot of the token marked deleted (an attribute and its CSS form can
// both be present); true when there was one.
bool remove(sgml_element& element, uint32_t token) {
  sgml_data_s& data = element.data;
  sgml_data::init_pointers(&data);
  bool present = false;
  for (int i = 0; i < data.parameter_count; ++i) {
    sgml_parameter_s& slot = data.parameters[i];
    // Slots already deleted are passed over, so true means that this call removed something.
    if (slot.token != token || (slot.flags & SGML_PARAM_DELETED)) continue;
    // The slot is flagged rather than taken out, so the count and the indexes hold during the
    // loop, which goes on to mark further slots with the same token.
    slot.flags |= SGML_PARAM_DELETED;
    present = true;
  }
  return present;
}

}  // namespace

// ---- The TABLE tag ----

int table::open_table_tag() {
  // On success the TABLE tag is left parsed in access, and the commands below change that element
  // and write it with write_adjusted_tag. Nothing may parse another tag in between.
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::DESELECT);
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (const int r = table_context_at(exchange->edit_column, exchange->edit_line, context, table_messages::NOT_LOCATED,
                                     "", ERROR_CANCEL);
      r != 0)
    return r;
  const int read = access.parse.get_tag_at_position(context[0].t_sx, context[0].t_sy);
  // A readable tag that is not TABLE is refused just like a failed read, since writing it back
  // would damage another element. Severe results are returned without the internal message.
  if (read < 0 || access.element.data.element != T_TABLE) {
    if (severe(read)) return read;
    mb::internal(current_command, 1, read);
    return ERROR_CONDITION;
  }
  return 0;
}


int table::table_advanced_properties(edit_data_exchange* given) {
  current_command = "table::table_advanced_properties";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  if (const int r = open_table_tag(); r < 0) return r;
  std::string fields[4];
  // The order must match fields and the arguments of show_table_advanced, as the loops pair them
  // by index.
  const uint32_t tokens[4] = {A_TITLE, A_SUMMARY, A_ID, A_CLASS};
  for (int i = 0; i < 4; ++i) {
    // One byte more than the size passed on, and zero-filled, so the text ends even if all 4096
    // are used.
    std::vector<char> text(4097, 0);
    if (access.element.get_parameter(tokens[i], text.data(), 4096) >= 0) fields[i] = text.data();
  }
  if (dialog_wanted()) {
    const int answer = show_table_advanced(&fields[0], &fields[1], &fields[2], &fields[3]);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  }
  for (int i = 0; i < 4; ++i) {
    // The old attribute goes first in every case, so clearing a field in the dialog removes it
    // from the tag.
    sgml_data::delete_parameter(&access.element.data, tokens[i], 0);
    if (!fields[i].empty()) access.element.put_parameter(tokens[i], fields[i].c_str());
  }
  // No transaction of its own and no window update.
  return written(write_adjusted_tag());
}

int table::table_spacing(edit_data_exchange* given) {
  current_command = "table::table_spacing";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  if (const int r = open_table_tag(); r < 0) return r;
  // Absence is -1 because 0 is a real value: a padding of 0 is written back, and -1 writes no
  // attribute.
  int padding = -1, spacing = -1;
  if (access.element.get_parameter(A_CELLPADDING, &padding) < 0) padding = -1;
  if (access.element.get_parameter(A_CELLSPACING, &spacing) < 0) spacing = -1;
  if (dialog_wanted()) {
    const int answer = show_table_spacing(&spacing, &padding);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  }
  sgml_data::delete_parameter(&access.element.data, A_CELLPADDING, 0);
  sgml_data::delete_parameter(&access.element.data, A_CELLSPACING, 0);
  if (padding >= 0) access.element.set_parameter(A_CELLPADDING, padding);
  if (spacing >= 0) access.element.set_parameter(A_CELLSPACING, spacing);
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  // The result is held until the transaction is closed and the window updated, so a failed write
  // does not leave the transaction open.
  const int result = written(write_adjusted_tag());
  exchange->transaction_close();
  exchange->update_window(0);
  return result;
}

int table::table_size(edit_data_exchange* given, bool height) {
  current_command = height ? "table::table_height" : "table::table_width";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  if (const int r = open_table_tag(); r < 0) return r;
  // Brings the tag to its CSS form first, so the size can be looked up under the property token.
  access.element.normalize_to_css(0);
  const uint32_t property = height ? P_HEIGHT : P_WIDTH;
  uint32_t value = PV_NOT_SET;
  if (access.element.get_parameter(property, &value) < 0) value = PV_NOT_SET;
  // A bare number is pixels.
  if (value != PV_NOT_SET && value != PV_MIXED_WORD && value < 0x08000000u) value = PV_PX | value;
  // Records the size as it stood before the dialog could change it.
  shown_size = value;
  if (dialog_wanted()) {
    const int answer = show_table_size(height, &value);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  }
  // Both the property and the attribute go, so no old size remains beside the new one. If the
  // value is unset, the tag ends up with neither.
  remove(access.element, property);
  remove(access.element, height ? A_HEIGHT : A_WIDTH);
  if (value != PV_NOT_SET) access.element.set_parameter(property, value);
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  const int result = written(write_adjusted_tag());
  exchange->transaction_close();
  exchange->update_window(0);
  return result;
}

int table::table_width(edit_data_exchange* given) { return table_size(given, false); }
int table::table_height(edit_data_exchange* given) { return table_size(given, true); }

int table::table_align(edit_data_exchange* given, int mode) {
  current_command = "table::table_align";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  if (const int r = open_table_tag(); r < 0) return r;
  access.element.normalize_to_css(0);
  // Each mode starts by clearing both forms. Mode 1 stops there and leaves the table without an
  // alignment, while 2 and 3 set the attribute to the keyword of that number.
  remove(access.element, P_TEXT_ALIGN);
  remove(access.element, A_ALIGN);
  if (mode == 2 || mode == 3) {
    access.element.set_parameter(A_ALIGN, PV_KEYWORD | static_cast<uint32_t>(mode));
  } else if (mode != 1) {
    // Up to here only the parsed element has been changed, so an unknown mode returns with the
    // document untouched.
    mb::internal("table::table_align", 2, mode);
    return ERROR_CONDITION;
  }
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  const int result = written(write_adjusted_tag());
  exchange->transaction_close();
  exchange->update_window(0);
  return result;
}

int table::table_properties_column(edit_data_exchange*) {
  if (!is_silent()) mb::ok("20TBD Function not complete", "I");
  return 0;
}

int table::table_spacing_popup(const win::POINT* point) {
  return track_built_popup({{14223, "Table Paddi&ng and Spacing..."},
                            {14224, "&Cell Padding..."},
                            {0, nullptr},
                            {12821, "Decrease First Line Indent"},
                            {12822, "Increase First Line Indent"},
                            {12824, "Decrease Indent"},
                            {12825, "Increase Indent"}},
                           point, "table::table_spacing_popup");
}

// ---- Rows ----


int table::row_reset_cells(int line, int column, int mode, html_element* merged) {
  sgml_parse& parse = access.parse;
  // From behind the row tag.
  if (parse.get_tag_at_position(column, line) < 0) return 0;
  // Starts at the end of the row tag so that the tag itself is not met, since a TR ends the walk.
  edit_area_s rest{parse.item_end_x, parse.item_end_y, -1, -1};
  parse.set_data_range(rest.start_x, rest.start_y, -1, -1);
  for (;;) {
    const int result = parse.next_element();
    if (result < 0) return severe(result) ? result : 0;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    // Both tokens are compared through opening, so end tags stop the walk as start tags do. A
    // table nested in a cell stops it too, and its cells are not changed.
    if (opening(token) == T_TABLE || opening(token) == T_TR) return 0;
    if (token != T_TD && token != T_TH) continue;
    sgml_element& element = access.element;
    element.normalize_to_css(0);
    bool changed = false;
    if (mode == 2) {
      // The call to remove stands before the || on purpose: the other way round, the first success
      // would skip the remaining tokens.
      for (uint32_t t : {A_HEIGHT, P_HEIGHT, A_ALIGN, A_VALIGN, P_TEXT_ALIGN, P_VERTICAL_ALIGN})
        changed = remove(element, t) || changed;
    } else if (mode == 1) {
      auto apply = [&](uint32_t attribute, uint32_t property, uint32_t word) {
        // A mixed word means the rows differed and no choice was made, so the cell keeps its own
        // value. An unset word removes both forms, and any other replaces them with the property.
        if (word == PV_MIXED_WORD) return;
        remove(element, attribute);
        remove(element, property);
        if (word != PV_NOT_SET) element.set_parameter(property, word);
        changed = true;
      };
      apply(A_HEIGHT, P_HEIGHT, merged->css_height);
      apply(A_ALIGN, P_TEXT_ALIGN, merged->css_text_align);
      apply(A_VALIGN, P_VERTICAL_ALIGN, merged->css_vertical_align);
    }
    // Normalizing changed only the parsed element, so a cell with nothing to reset is not written
    // at all.
    if (!changed) continue;
    rest = {parse.item_start_x, parse.item_start_y, -1, -1};
    if (const int w = write_tag(&rest); w < 0) return w;
    // The new tag may differ in length from the old one, so the parser's earlier range no longer
    // fits; the walk resumes from the position in the area handed to write_tag.
    parse.set_data_range(rest.start_x, rest.start_y, -1, -1);
  }
}

int table::row_write_rows(const table_area_s* areas, int count, int mode, html_element* merged) {
  // From the last row to the first: rewriting a tag moves the text behind it, and this way the
  // areas still to be visited keep their positions.
  for (int i = count - 1; i >= 0; --i) {
    const int step = parse_start_tag(access, areas[i]);
    if (severe(step)) return step;
    if (step > 0) {
      mb::internal("table::row_write_rows", step, -1);
      return ERROR_CONDITION;
    }
    access.element.normalize_to_css(0);
    if (const int r = merged->merge_to_sgml_element(&access.element); r < 0) return r;
    if (const int r = written(write_adjusted_tag()); r < 0) return r;
    // The row tag's start has not moved, so the area still locates it after the write. Mode 1
    // gives the row's height and alignment to the cells, 2 strips them, and other modes leave the
    // cells alone.
    if (mode == 1 || mode == 2)
      if (const int r = row_reset_cells(areas[i].start_y, areas[i].start_x, mode, merged); r < 0) return r;
  }
  return 0;
}

int table::table_properties_row(edit_data_exchange* given) {
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  html_element merged;
  mem_object rows;
  if (const int r = create_row_array(&rows, &merged); r < 0) return r;
  const std::vector<table_area_s> list = table_areas(rows);
  int mode = remembered_mode();
  if (dialog_wanted()) {
    const int answer = show_row_properties(&merged, static_cast<int>(list.size()), &mode);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  }
  // Stored only once the dialog has been accepted, so cancelling does not change the next default.
  remembered_mode() = mode;
  return row_write_rows(list.data(), static_cast<int>(list.size()), mode, &merged);
}

int table::row_height(edit_data_exchange* given) {
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  html_element merged;
  mem_object rows;
  if (const int r = create_row_array(&rows, &merged); r < 0) return r;
  const std::vector<table_area_s> list = table_areas(rows);
  // Later sources override earlier ones: the height found on the rows, then the remembered one
  // when repeating, then the RowHeight parameter, and last what the dialog returns.
  uint32_t height = merged.css_height;
  if (parameters.is_repeat() && remembered_height() != PV_NOT_SET) height = remembered_height();
  uint32_t given_height = PV_NOT_SET;
  if (parameters.get_parameter_as_pvalue("RowHeight", &given_height) >= 0 && given_height != PV_NOT_SET)
    height = given_height;
  // Parameters that are not a query already say what to do, so the dialog is left out.
  const bool skip = parameters.has_parameters() && !parameters.is_query();
  if (!skip && dialog_wanted()) {
    const int answer = show_row_height(&height, static_cast<int>(list.size()));
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  }
  remembered_height() = height;
  // Only the height goes on the rows.
  html_element only;
  only.css_height = height;
  // Mode 3 is neither 1 nor 2, so the cells in the rows are not visited.
  return row_write_rows(list.data(), static_cast<int>(list.size()), 3, &only);
}

// ---- Cells ----


int table::cell_write_cells(const table_area_s* areas, int count, html_td* merged, uint32_t element_choice) {
  // All cells go into one transaction. After this line errors leave the loop through result rather
  // than returning, so the close below is always reached.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  int missing = 0, result = 0;
  // Last cell first, so that changes to a cell do not shift the areas of those before it.
  for (int i = count - 1; i >= 0 && result >= 0; --i) {
    const int step = parse_start_tag(access, areas[i]);
    if (severe(step)) {
      result = step;
      break;
    }
    if (step > 0) {
      mb::internal("table::cell_write_cells", step, -1);
      result = ERROR_CONDITION;
      break;
    }
    sgml_element& element = access.element;
    const uint32_t old_token = element.data.element;
    // With TH chosen, a TD cell is changed and a cell that is already TH is not, which also spares
    // it the search for its end tag. Mixed and unset both mean that each cell keeps its element.
    const bool change = element_choice != PV_MIXED_WORD && element_choice != PV_NOT_SET && element_choice != old_token;
    if (change) element.data.element = element_choice;
    element.normalize_errors();
    element.normalize_to_css(0);
    if (const int r = merged->merge_to_sgml_element(&element); r < 0) {
      result = r;
      break;
    }
    edit_area_s rest{access.parse.item_start_x, access.parse.item_start_y, -1, -1};
    if (const int r = write_tag(&rest); r < 0) {
      result = r;
      break;
    }
    if (!change) continue;
    // The end tag follows the new element.
    access.parse.set_data_range(rest.start_x, rest.start_y, -1, -1);
    // The search starts behind the start tag just written and, when it succeeds, leaves the end
    // tag as the current element.
    const int end = find_cell_end_point();
    if (severe(end)) {
      result = end;
      break;
    }
    if (end < 0) {
      // A cell without an end tag is not an error. Its start tag has been changed already, so it
      // is counted for the message and the other cells go on.
      ++missing;
      continue;
    }
    // An end tag that already fits the new element is left unwritten.
    if (element.data.element != closing(element_choice)) {
      element.reset(closing(element_choice));
      if (const int r = written(write_adjusted_tag()); r < 0) result = r;
    }
  }
  exchange->transaction_close();
  exchange->update_window(0);
  if (result < 0) return result;
  if (missing) say(0, table_messages::CELL_ENDINGS);
  return 0;
}

int table::table_properties_cell(edit_data_exchange* given) {
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  html_td merged;
  mem_object cells;
  if (const int r = create_cell_array(&cells, &merged); r < 0) return r;
  const std::vector<table_area_s> list = table_areas(cells);
  // Mixed stands for no choice: without a dialog, or with the element left alone in it, TD and TH
  // cells stay what they are.
  uint32_t element_choice = PV_MIXED_WORD;
  if (dialog_wanted()) {
    const int answer = show_cell_properties(&merged, static_cast<int>(list.size()), &element_choice);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  }
  return cell_write_cells(list.data(), static_cast<int>(list.size()), &merged, element_choice);
}
