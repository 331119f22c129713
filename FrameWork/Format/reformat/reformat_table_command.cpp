// AutoFormat Text Table and its DaruZovu variant: the selected lines are
// analysed and cut into a table, the options dialog runs on a copy of the
// remembered table options, and the laid-out table replaces the selected
// lines in one edit transaction. Also the table options and their pages.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_strings.h"
#include "FrameWork/Format/reformat/reformat_table.h"
#include "FrameWork/Format/reformat/reformat_table_pages.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

// Turns the selected lines into a laid-out table. Both commands enter run_table, which checks the
// selection, has the lines cut into a cell map, lets a dialog edit the options, lays out the map's
// columns and puts the finished text in place of the lines. The options travel by copy from the
// remembered set to run_table, to the query and to the page, and each copy goes back only on
// success, so a cancel or an error leaves the remembered set as it was. Once cutting has been
// tried, the way out must release the map.
constexpr int LINEAR_SELECTION = 1;

constexpr int LIST_TABLE_TYPES = 9200;
constexpr int LIST_TABLE_CONDITIONS = 9210;
constexpr int LIST_TABLE_ALIGNMENTS = 9220;
constexpr int LIST_TABLE_INDENTS = 9230;
constexpr int LIST_TABLE_WIDTHS = 9240;
constexpr int LIST_TABLE_SPACINGS = 9250;

// The page lives in the caller's frame; the dialog must not delete it.
void keep_table_page(dialog_page*) {}

void prepare_table_page(dialog_page* page, const char* template_name, const char* caption) {
  std::snprintf(page->template_name, sizeof page->template_name, "%s", template_name);
  std::snprintf(page->page_text, sizeof page->page_text, "%s", caption);
  // instance() registers the engine's templates on its first call, so the template named above can
  // be found under this handle.
  page->module = reformat_strings::instance();
  page->release = &keep_table_page;
}

// The length of the last line of a text of lines that each end with "\r".
int last_line_length(const char* text, int size) {
  // Only one closing "\r" is dropped, so a blank last line counts as length 0. For "ab\rcde\r"
  // (size 7) end becomes 6, start walks back to 3 and the result is 3. A size of 0 gives 0.
  int end = size;
  if (end > 0 && text[end - 1] == '\r') --end;
  int start = end;
  while (start > 0 && text[start - 1] != '\r') --start;
  return end - start;
}

}  // namespace

// ---- Options ----

rt_table_ops_s* reformat::remembered_table_options() {
  // Static storage starts zeroed, so initialised stays 0 until run_table sees it and fills in the
  // defaults.
  static rt_table_ops_s remembered{};
  return &remembered;
}

int reformat::table_options_set_default(rt_table_ops_s* o) {
  if (o == nullptr) return ERROR_PARAMETER;
  *o = rt_table_ops_s{};
  // Set after the whole record is cleared; run_table tests this field to decide whether defaults
  // are still needed.
  o->initialised = 1;
  o->type_of_table = RT_TABLE_FINANCIAL;
  o->table_condition = 0;
  o->alignment = RT_TABLE_ALIGN_FULL;
  o->indent = 0;
  // With an indent of 0 this leaves 80 columns for the table, well above the minimum of 40 that
  // validate() asks for.
  o->width = 80;
  o->minimum_column_spacing = 2;
  o->equalize_financial_columns = 1;
  o->align_dollars = 1;
  o->leader_fill_stub = 1;
  o->preserve_stub_indenting = 1;
  o->dashes_to_em_dashes = 1;
  o->indent_em_dashes = 1;
  o->align_table_headings = 0;
  o->keep_row_spacing = 1;
  o->html_cell_padding = 4;
  std::snprintf(o->html_font_size, sizeof o->html_font_size, "%s", "9pt");
  std::snprintf(o->html_heading_font_size, sizeof o->html_heading_font_size, "%s", "10pt");
  std::snprintf(o->html_table_width, sizeof o->html_table_width, "%s", "100%");
  o->html_flags[0] = o->html_flags[1] = o->html_flags[2] = 1;
  return 0;
}

int reformat::table_text_options_query(rt_table_ops_s* options) {
  if (options == nullptr) return ERROR_PARAMETER;
  // The page works on this copy; the caller's record is overwritten only after the sheet closes
  // with 0.
  rt_table_ops_s copy = *options;
  rt_tab_page page(&copy);
  prepare_table_page(&page, "AutoFormatTable01Dlg", "AutoFormat Text Table");
  ::dialog box;
  box.mode = ::dialog::PROPERTY_SHEET;
  box.hinstance = page.module;
  std::snprintf(box.caption, sizeof box.caption, "%s", "AutoFormat Text Table");
  box.pages[0] = &page;
  const int result = box.open();
  // A negative result is an error and passes through unchanged; a positive one means the sheet was
  // left without confirming and becomes ERROR_CANCEL.
  if (result != 0) return result < 0 ? result : ERROR_CANCEL;
  *options = copy;
  return 0;
}

int reformat::table_html_options_query(rt_table_ops_s* options) {
  if (options == nullptr) return ERROR_PARAMETER;
  // Both pages must outlive open(), since the sheet holds plain pointers to them. They carry no
  // pointer to the options, so a confirmed sheet leaves the caller's record as it was passed.
  rt_tab_html_page code, style;
  prepare_table_page(&code, "DaruZovuHTML02aDlg", "Auto Code");
  prepare_table_page(&style, "DaruZovuHTML02bDlg", "Style");
  ::dialog sheet;
  sheet.mode = ::dialog::PROPERTY_SHEET;
  sheet.hinstance = code.module;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Auto Code Text Table to HTML");
  sheet.pages[0] = &code;
  sheet.pages[1] = &style;
  const int result = sheet.open();
  if (result != 0) return result < 0 ? result : ERROR_CANCEL;
  return 0;
}

// ---- The page ----

int rt_tab_page::load() {
  HINSTANCE strings = reformat_strings::instance();
  cb_load_list(strings, ID_TYPE, LIST_TABLE_TYPES);
  // The type is shown but locked; validate() still reads the selection back, so it must be set
  // here to survive the round trip.
  cb_select_lb_item(ID_TYPE, options->type_of_table);
  ctrl_disable(ID_TYPE);
  cb_load_list(strings, ID_CONDITION, LIST_TABLE_CONDITIONS);
  cb_select_lb_item(ID_CONDITION, options->table_condition);
  ctrl_disable(ID_CONDITION);
  cb_load_list(strings, ID_ALIGNMENT, LIST_TABLE_ALIGNMENTS);
  // Alignments count from 1 and list entries from 0: full width (4) selects entry 3, and
  // validate() adds the 1 again. The clamp keeps a stored value outside 1..4 from selecting an
  // entry the list lacks.
  cb_select_lb_item(ID_ALIGNMENT, std::clamp(options->alignment, 1, 4) - 1);
  cb_load_list(strings, ID_INDENT, LIST_TABLE_INDENTS);
  cb_set_edit_text(ID_INDENT, options->indent);
  cb_load_list(strings, ID_WIDTH, LIST_TABLE_WIDTHS);
  cb_set_edit_text(ID_WIDTH, options->width);
  cb_load_list(strings, ID_SPACING, LIST_TABLE_SPACINGS);
  cb_set_edit_text(ID_SPACING, options->minimum_column_spacing);
  const struct {
    int id;
    int32_t value;
  } checks[] = {{ID_EQUALIZE, options->equalize_financial_columns}, {ID_ALIGN_DOLLARS, options->align_dollars},
                {ID_LEADER_FILL, options->leader_fill_stub},         {ID_STUB_INDENTING, options->preserve_stub_indenting},
                {ID_EM_DASHES, options->dashes_to_em_dashes},        {ID_INDENT_EM_DASHES, options->indent_em_dashes},
                {ID_ALIGN_HEADINGS, options->align_table_headings},  {ID_ROW_SPACING, options->keep_row_spacing}};
  for (const auto& check : checks) bc_set(check.id, check.value ? 1 : 0);
  return 1;
}

int rt_tab_page::validate() {
  // A combo box without a selection reports a negative index, which is taken as the first entry.
  auto selected = [this](int id) { return std::max(cb_get_lb_current_selection(id), 0); };
  auto checked = [this](int id) { return bc_get(id) == 1 ? 1 : 0; };
  // All fields are gathered here and stored together at the end, so a refused field leaves the
  // page's options untouched.
  rt_table_ops_s values = *options;
  values.type_of_table = selected(ID_TYPE);
  values.table_condition = selected(ID_CONDITION);
  values.alignment = selected(ID_ALIGNMENT) + 1;
  char text[64];
  int result = 0;
  cb_get_edit_text(ID_INDENT, text, sizeof text);
  // The range checks come before the width rules below, so the subtractions there work on small
  // bounded numbers.
  if ((result = tc_range_check(ID_INDENT, "Indent", text, 0, RT_TABLE_MAX_WIDTH, &values.indent)) < 0) return result;
  cb_get_edit_text(ID_WIDTH, text, sizeof text);
  if ((result = tc_range_check(ID_WIDTH, "Width", text, RT_TABLE_MIN_WIDTH, RT_TABLE_MAX_WIDTH, &values.width)) < 0)
    return result;
  cb_get_edit_text(ID_SPACING, text, sizeof text);
  if ((result = tc_range_check(ID_SPACING, "Min Col Spacing", text, 0, 5, &values.minimum_column_spacing)) < 0)
    return result;
  // At least 40 columns must remain beside the indent, and full width counts the indent on both
  // sides. Width 80 with indent 25 leaves 55 and passes for left alignment, but leaves 30 and is
  // refused for full width; indent 20 leaves exactly 40 and passes.
  if (values.width - values.indent < RT_TABLE_MIN_WIDTH ||
      (values.alignment == RT_TABLE_ALIGN_FULL && values.width - 2 * values.indent < RT_TABLE_MIN_WIDTH)) {
    reformat_strings::message(MESSAGE_TABLE_WIDTH);
    return REFUSED_WIDTH;
  }
  // A centred table takes no indent. This is tested after the width rule, so a combination that
  // breaks both shows the width message.
  if (values.alignment == RT_TABLE_ALIGN_CENTER && values.indent != 0) {
    reformat_strings::message(MESSAGE_TABLE_CENTRE_INDENT);
    return REFUSED_CENTER_INDENT;
  }
  values.equalize_financial_columns = checked(ID_EQUALIZE);
  values.align_dollars = checked(ID_ALIGN_DOLLARS);
  values.leader_fill_stub = checked(ID_LEADER_FILL);
  values.preserve_stub_indenting = checked(ID_STUB_INDENTING);
  values.dashes_to_em_dashes = checked(ID_EM_DASHES);
  values.indent_em_dashes = checked(ID_INDENT_EM_DASHES);
  values.align_table_headings = checked(ID_ALIGN_HEADINGS);
  values.keep_row_spacing = checked(ID_ROW_SPACING);
  *options = values;
  return 0;
}

// ---- The command ----

// The selected lines: the selection's first line through its end line, the
// end line only when the selection reaches into it (a selection of whole
// lines ends at column 0 of the line after them).
int reformat::run_table(edit_data_exchange* exchange, int flags, bool html) {
  const char* where = html ? "reformat::auto_code_table" : "reformat::auto_format_table";
  if (exchange == nullptr || exchange->document == nullptr) return internal_error(where, 1, ERROR_CONDITION);
  // 1. A linear selection only.
  if (exchange->select_mode != LINEAR_SELECTION || exchange->selection == nullptr) {
    reformat_strings::message(MESSAGE_SELECT_TABLE);
    return ERROR_SOFT;
  }
  document = exchange->document;
  const int total = document->get_total_lines();
  const edx_select_s& s = exchange->selection[0];
  // A selection may run upwards, so the smaller line comes first; a negative line becomes 0.
  const int first = std::max(std::min(s.start_line, s.end_line), 0);
  int last = std::max(s.start_line, s.end_line);
  if (last > first && s.end_column == 0) --last;
  // A selection after the document's last line holds no table.
  if (first >= total) {
    reformat_strings::message(MESSAGE_NO_TABLE_RESULT);
    return 0;
  }
  // Cannot fall below first, because first was just found to be inside the document.
  last = std::min(last, total - 1);

  // 2. The lines analysed; 3. cut into cells.
  whole_document = false;
  // The analysed range includes its last line, while the replaced range ends one line past it;
  // both must be set before create_tables() and the steps after it.
  first_line = first;
  last_line = last;
  replace_first_line = first;
  replace_end_line = last + 1;
  int result = create_tables();
  if (result < 0) return result;
  if ((result = collect_line_data()) < 0) return result;
  rt_table_map_s map;
  if ((result = table_map_financial(&map, -1, -1)) < 0) {
    table_release_map_objects(&map);
    return result;
  }

  // 4. The dialog on a copy of the remembered options.
  rt_table_ops_s* remembered = remembered_table_options();
  // Done before the copy is taken, so the first run in the process starts from the defaults and
  // not from zeros.
  if (!remembered->initialised) table_options_set_default(remembered);
  rt_table_ops_s values = *remembered;
  if (!(flags & RT_NO_DIALOG)) {
    result = html ? table_html_options_query(&values) : table_text_options_query(&values);
    if (result < 0) {
      table_release_map_objects(&map);
      return result;
    }
  }
  // The layout reads its options from the map, so they must be in place before the columns are
  // formatted.
  map.options = values;

  // 5. The layout, and for AutoFormat the text.
  if (values.type_of_table == RT_TABLE_FINANCIAL) {
    // The order matters: the column map supplies the widths that the formatting turns into
    // positions, and the text is written from those positions. The first negative result stops the
    // chain.
    if ((result = table_create_column_map(&map)) >= 0 && (result = table_format_financial_columns(&map)) >= 0 && !html)
      result = table_write_text(&map);
    if (result < 0) {
      table_release_map_objects(&map);
      return result;
    }
  }
  // From here on only output_pool is used, so the map can go before the text is checked.
  table_release_map_objects(&map);

  // 6. Nothing but blank lines is no result.
  const int size = output_pool.get_pool_size();
  // The pool is read as one run of characters from offset 0. The pointer is used again after
  // write_back(), so the pool has to stay unchanged until then.
  const char* text = size > 0 ? output_pool.get_string_pointer(0) : "";
  bool any = false;
  for (int i = 0; i < size && !any; ++i) any = text[i] != ' ' && text[i] != '\r';
  if (!any) {
    reformat_strings::message(MESSAGE_NO_TABLE_RESULT);
    return 0;
  }

  // 7. One transaction; the written lines selected.
  if (!(flags & RT_NO_WRITE_BACK)) {
    if ((result = write_back(exchange)) < 0) return result;
    const int end_line = replace_first_line + std::max(output_line, 1) - 1;
    const int end_column = last_line_length(text, size);
    exchange->set_select(0, replace_first_line, end_column, end_line, LINEAR_SELECTION, 0);
    exchange->set_caret_position(end_column, end_line);
    exchange->update_window_as_required(1);
  }
  // 8. The values of a run that wrote its table are remembered.
  *remembered = values;
  return 0;
}

int reformat::auto_format_table(edit_data_exchange* exchange, int flags) { return run_table(exchange, flags, false); }

// Follows the same path; the html argument changes the dialog, the name given in an internal error
// and whether table_write_text() runs.
int reformat::auto_code_table(edit_data_exchange* exchange, int flags) { return run_table(exchange, flags, true); }
