// The dialogs and popups of the preformatted text tools: the text
// properties with the reflow style editor, the fill settings, the rule type
// and the remove options, the reflow and alignment popups.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/preformat_pages.h"
#include "FrameWork/Format/preformat/preformat_strings.h"
#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Field reader flags: required, kept blanks, the decimal type.
constexpr int PF_FIELD_REQUIRED = static_cast<int>(0x80000000u);
constexpr int PF_FIELD_KEEP_BLANKS = 0x40000000;
constexpr int PF_FIELD_DECIMAL = 0x01000000;

// Ids start at 201 again on each page, as they need to be unique only within one dialog. They must
// match the controls of the page's template.
enum : int {
  TP_INDENT_UNIT = 201,
  TP_RIGHT_MARGIN = 202,
  TP_FULL_JUSTIFY = 203,
  TP_FIRST_AS_SPECIFIED = 204,
  TP_LEFT_AS_SPECIFIED = 205,
  TP_STYLE_LIST = 206,
  TP_STYLE_KEY = 207,
  TP_STYLE_NAME = 208,
  TP_STYLE_FIRST = 209,
  TP_STYLE_LEFT = 210,
  TP_STYLE_MARGIN = 211,
  TP_STYLE_JUSTIFY = 212,
  TP_DEFAULTS = 213
};
enum : int { FP_FILL = 201, FP_FILL_ALL = 202, FP_TIGHT = 203 };
// A rule type is its button's id less 200, so 201 to 209 stand for types 1 to 9, and types 5 to 9
// are the ones disabled for a blank template.
enum : int { IL_FIRST_TYPE = 201, IL_LAST_TYPE = 209, IL_SAMPLE = 210, IL_FIRST_TEMPLATE_TYPE = 205 };
enum : int { RL_REMOVE_ALL = 201, RL_REMOVE_BLANK_LINES = 202, RL_MAKE_DEFAULT = 203 };

const char* const style_margin_items[] = {"80", "132", "Auto", nullptr};
// The order is fixed by show_style and read_style, which turn a list position into a justify value
// by subtracting 1: Ragged at 1 is 0, Justify at 2 is 1. The null pointer ends the list.
const char* const style_justify_items[] = {"Auto", "Ragged", "Justify", nullptr};

// Reads into 64 bits, so that 3000000000 is reported as out of range instead of turning negative
// in the 32-bit field. The output is written only on success.
int read_page_number(HWND page, int control, const char* name, int32_t* out) {
  char text[64] = "";
  uint64_t value = 0;
  if (const int r = tc::get_field(page, control, name, text, sizeof text, PF_FIELD_REQUIRED | PF_FIELD_DECIMAL, &value);
      r != 0)
    return r;
  if (value > 0x7FFFFFFF) return tc::range_check(page, control, name, text, 0, 0x7FFFFFFF, nullptr);
  *out = static_cast<int32_t>(value);
  return 0;
}

// A modal dialog of one page; 0 after OK.
int run_preformat_page(dialog_page* page, const char* caption) {
  dialog sheet;
  sheet.hinstance = pf::instance();
  sheet.mode = dialog::MODAL;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  sheet.pages[0] = page;
  const int result = sheet.open();
  // The page belongs to the caller, so it is taken out of the sheet before the sheet is destroyed.
  sheet.pages[0] = nullptr;
  return result < 0 ? result : 0;
}

}  // namespace

// ---- The text properties ----

text_props_page::text_props_page(const p_format_prop_s& given) : record(given) {
  // The page edits its own copy of the properties; the caller's record changes only when the
  // dialog function copies it back after OK.
  std::snprintf(template_name, sizeof template_name, "%s", "PreformatProps01Dlg");
  module = pf::instance();
}

void text_props_page::fill_list() {
  // Emptying the list also drops its selection, so callers select a row again after this.
  win::SendDlgItemMessageA(hw_page, TP_STYLE_LIST, win::LB_RESETCONTENT, 0, 0);
  for (const p_format_reflow_s& style : record.reflow) {
    char key[16], margin[16], row[160];
    preformat::get_key_description(style.function_id, key, sizeof key);
    if (style.right_margin == P_FORMAT_AUTO)
      std::snprintf(margin, sizeof margin, "Auto");
    else
      std::snprintf(margin, sizeof margin, "%d", style.right_margin);
    const char* justify = style.justify == 0 ? "Ragged" : style.justify == 1 ? "Justify" : "Auto";
    // The tabs line up with the stops set in load. The precision limits the name to 15 characters.
    std::snprintf(row, sizeof row, "%s\t%.15s\t%d\t%d\t%s\t%s", key, style.description, style.first_indent,
                  style.left_indent, margin, justify);
    lb::add_string(hw_page, TP_STYLE_LIST, row);
  }
}

void text_props_page::show_style(int index) {
  if (index < 0 || index >= P_FORMAT_REFLOW_COUNT) return;
  const p_format_reflow_s& style = record.reflow[index];
  char text[32];
  preformat::get_key_description(style.function_id, text, sizeof text);
  tc::set(hw_page, TP_STYLE_KEY, text);
  std::snprintf(text, sizeof text, "%.15s", style.description);
  tc::set(hw_page, TP_STYLE_NAME, text);
  tc::set(hw_page, TP_STYLE_FIRST, style.first_indent);
  tc::set(hw_page, TP_STYLE_LEFT, style.left_indent);
  if (style.right_margin == P_FORMAT_AUTO)
    cb::set_edit_text(hw_page, TP_STYLE_MARGIN, "Auto");
  else
    cb::set_edit_text(hw_page, TP_STYLE_MARGIN, style.right_margin);
  // Values -1, 0 and 1 become list positions 0, 1 and 2; any other value shows as Auto.
  const int justify = style.justify >= -1 && style.justify <= 1 ? style.justify + 1 : 0;
  win::SendDlgItemMessageA(hw_page, TP_STYLE_JUSTIFY, win::CB_SETCURSEL, static_cast<WPARAM>(justify), 0);
}

int text_props_page::load() {
  tc::set(hw_page, TP_INDENT_UNIT, record.auto_indent);
  tc::set(hw_page, TP_RIGHT_MARGIN, record.reflow_width);
  bc::set(hw_page, TP_FULL_JUSTIFY, record.full_justify ? 1 : 0);
  tc::set(hw_page, TP_FIRST_AS_SPECIFIED, record.first_indent);
  tc::set(hw_page, TP_LEFT_AS_SPECIFIED, record.left_indent);
  // Both lists must be filled before show_style runs, because a position cannot be selected in an
  // empty combo box.
  cb::load_list(hw_page, TP_STYLE_MARGIN, style_margin_items);
  cb::load_list(hw_page, TP_STYLE_JUSTIFY, style_justify_items);
  int stops[] = {25, 90, 107, 125, 150, 170, 220, 300};
  win::SendDlgItemMessageA(hw_page, TP_STYLE_LIST, win::LB_SETTABSTOPS, 8, reinterpret_cast<LPARAM>(stops));
  fill_list();
  lb::select(hw_page, TP_STYLE_LIST, 0);
  show_style(0);
  style_index = 0;
  return 1;
}

int text_props_page::read_general() {
  // Fields are read into a copy, so a failure halfway leaves the record as it was.
  p_format_prop_s read = record;
  // The indent unit is read under the name the system has always given it.
  if (const int r = read_page_number(hw_page, TP_INDENT_UNIT, "First Indent", &read.auto_indent); r != 0) return r;
  char text[64] = "";
  tc::get(hw_page, TP_RIGHT_MARGIN, text, sizeof text);
  if (const int r = read_page_number(hw_page, TP_RIGHT_MARGIN, "Right Margin", &read.reflow_width); r != 0) return r;
  if (tc::range_check(hw_page, TP_RIGHT_MARGIN, "Right Margin", text, 10, 2048, nullptr) < 0)
    return ERROR_SOFT | TP_RIGHT_MARGIN;
  if (const int r = read_page_number(hw_page, TP_FIRST_AS_SPECIFIED, "As Specified First Indent", &read.first_indent);
      r != 0)
    return r;
  if (const int r = read_page_number(hw_page, TP_LEFT_AS_SPECIFIED, "As Specified Left Indent", &read.left_indent); r != 0)
    return r;
  read.full_justify = bc::get(hw_page, TP_FULL_JUSTIFY) ? 1 : 0;
  // Five indent units must fit in the margin less 20 columns: at margin 80 a unit of 12 passes (60
  // against 60) and 13 is refused (65). The product is taken in 64 bits because the unit can be as
  // large as 0x7FFFFFFF.
  if (static_cast<int64_t>(read.auto_indent) * 5 > read.reflow_width - 20) {
    pf::message(pf::MESSAGE_ROLL_INDENT_TOO_LARGE);
    return pf::RESULT_ROLL_INDENT;
  }
  // Copies only what lies before the styles, which read_style stores one at a time. A general
  // field declared after reflow would not be carried over.
  std::memcpy(&record, &read, offsetof(p_format_prop_s, reflow));
  return 0;
}

// Stores the style only after every check has passed. Needs read_general first, since an automatic
// margin is checked against the record's reflow width.
int text_props_page::read_style(int index) {
  if (index < 0 || index >= P_FORMAT_REFLOW_COUNT) return 0;
  p_format_reflow_s read = record.reflow[index];
  char text[64] = "";
  tc::get(hw_page, TP_STYLE_NAME, text, sizeof text);
  std::memset(read.description, 0, sizeof read.description);
  std::snprintf(read.description, sizeof read.description, "%.15s", text);
  if (const int r = read_page_number(hw_page, TP_STYLE_FIRST, "First Indent", &read.first_indent); r != 0) return r;
  if (const int r = read_page_number(hw_page, TP_STYLE_LEFT, "Left Indent", &read.left_indent); r != 0) return r;
  tc::get(hw_page, TP_STYLE_MARGIN, text, sizeof text);
  std::string margin = text;
  // Lower case for the comparison, so "AUTO" typed by hand is accepted too.
  for (char& c : margin) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (margin == "auto") {
    read.right_margin = P_FORMAT_AUTO;
  } else {
    int value = 0;
    if (tc::range_check(hw_page, TP_STYLE_MARGIN, "Right Margin", text, 40, 2048, &value) < 0)
      return ERROR_SOFT | TP_STYLE_MARGIN;
    read.right_margin = value;
  }
  const int justify = static_cast<int>(win::SendDlgItemMessageA(hw_page, TP_STYLE_JUSTIFY, win::CB_GETCURSEL, 0, 0));
  // The reverse of show_style: position 0, or the negative answer for no selection, gives
  // automatic; 1 gives 0 and 2 gives 1.
  read.justify = justify <= 0 ? P_FORMAT_AUTO : justify - 1;
  const int w = read.right_margin == P_FORMAT_AUTO ? record.reflow_width : read.right_margin;
  // An indent may take up to three quarters of the width: at 80 columns 60 is accepted and 61
  // refused. The quarter is rounded down, so 50 columns allow 38.
  if (w - w / 4 < read.left_indent) {
    pf::message(pf::MESSAGE_INDENT_TOO_LARGE, "Left Indent");
    return pf::RESULT_LEFT_INDENT;
  }
  if (w - w / 4 < read.first_indent) {
    pf::message(pf::MESSAGE_INDENT_TOO_LARGE, "First Indent");
    return pf::RESULT_FIRST_INDENT;
  }
  record.reflow[index] = read;
  return 0;
}

int text_props_page::action() {
  if (c_id == TP_DEFAULTS) {
    // A bad general field stops the reset. The style fields are not read, so unsaved entries there
    // are overwritten when style 0 is shown.
    if (const int r = read_general(); r != 0) return r;
    preformat::initialize_text_props(&record);
    fill_list();
    lb::select(hw_page, TP_STYLE_LIST, 0);
    show_style(0);
    style_index = 0;
    return 0;
  }
  if (c_id == TP_STYLE_LIST && c_ac == win::LBN_SELCHANGE) {
    // The list has already moved to the new row when this arrives, while the fields still show the
    // style at style_index. The new row is noted first, because fill_list clears the selection.
    const int chosen = lb::get_current_selection(hw_page, TP_STYLE_LIST);
    int r = read_general();
    if (r == 0) r = read_style(style_index);
    if (r != 0) {
      // The fields still hold the rejected entries, so the selection goes back to the style they
      // belong to.
      lb::select(hw_page, TP_STYLE_LIST, style_index);
      return r;
    }
    fill_list();
    if (chosen >= 0 && chosen < P_FORMAT_REFLOW_COUNT) {
      show_style(chosen);
      style_index = chosen;
    }
    lb::select(hw_page, TP_STYLE_LIST, style_index);
  }
  return 0;
}

int text_props_page::validate() {
  if (const int r = read_general(); r != 0) return r;
  // Only the style on show can have unsaved entries; the others were stored when the selection
  // left them.
  return read_style(style_index);
}

// ---- The fill settings ----

fill_props_page::fill_props_page(const p_format_prop_s& given) : record(given) {
  std::snprintf(template_name, sizeof template_name, "%s", "FillProps01Dlg");
  module = pf::instance();
}

int fill_props_page::load() {
  char text[P_FORMAT_FILL_STRING_LENGTH + 1];
  // The precision stops at the length limit, so a fill string that uses its whole length without a
  // terminator is not read past its end.
  std::snprintf(text, sizeof text, "%.*s", P_FORMAT_FILL_STRING_LENGTH, record.fill_string);
  tc::set(hw_page, FP_FILL, text);
  bc::set(hw_page, FP_FILL_ALL, record.fill_blank_lines ? 1 : 0);
  bc::set(hw_page, FP_TIGHT, record.fill_tight_in ? 1 : 0);
  return 1;
}

// Blanks are kept because they are part of the pattern: a dot and a blank must not shrink to a
// dot. Text over the length limit is cut.
int fill_props_page::validate() {
  char text[256] = "";
  if (const int r =
          tc::get_field(hw_page, FP_FILL, "Fill", text, sizeof text, PF_FIELD_REQUIRED | PF_FIELD_KEEP_BLANKS, nullptr);
      r != 0)
    return r;
  std::memset(record.fill_string, 0, sizeof record.fill_string);
  std::snprintf(record.fill_string, sizeof record.fill_string, "%.*s", P_FORMAT_FILL_STRING_LENGTH, text);
  record.fill_blank_lines = bc::get(hw_page, FP_FILL_ALL) ? 1 : 0;
  record.fill_tight_in = bc::get(hw_page, FP_TIGHT) ? 1 : 0;
  return 0;
}

// ---- The rule type ----

insert_line_page::insert_line_page(bool blank) : blank_template(blank) {
  std::snprintf(template_name, sizeof template_name, "%s", "InsertLine01Dlg");
  module = pf::instance();
}

int insert_line_page::load() {
  chosen = preformat::remembered_rule_type();
  // A remembered type from 5 up is dropped here, since its button is disabled below and must not
  // start out checked.
  if (blank_template && chosen >= IL_FIRST_TEMPLATE_TYPE - 200) chosen = 0;
  for (int id = IL_FIRST_TEMPLATE_TYPE; blank_template && id <= IL_LAST_TYPE; ++id)
    win::EnableWindow(win::GetDlgItem(hw_page, id), 0);
  if (chosen > 0) bc::set(hw_page, 200 + chosen, 1);
  show_sample();
  return 1;
}

int insert_line_page::action() {
  if (c_id >= IL_FIRST_TYPE && c_id <= IL_LAST_TYPE) {
    chosen = c_id - 200;
    show_sample();
  }
  return 0;
}

int insert_line_page::validate() {
  // The buttons have the last word; with none checked, the type from load or action stands, and 0
  // is refused.
  for (int id = IL_FIRST_TYPE; id <= IL_LAST_TYPE; ++id)
    if (bc::get(hw_page, id)) chosen = id - 200;
  if (chosen <= 0) {
    pf::message(pf::MESSAGE_SELECT_LINE_TYPE);
    return ERROR_SOFT | IL_FIRST_TYPE;
  }
  return 0;
}

void insert_line_page::show_sample() {
  char text[256];
  // Samples are looked up by adding the type to the first string's number, so the strings must
  // stay consecutive and in type order. With no type chosen the first one is shown.
  pf::load_string(pf::STRING_RULE_SAMPLE + (chosen > 0 ? chosen : 0), text, sizeof text);
  tc::set(hw_page, IL_SAMPLE, text);
}

// ---- The remove options ----

remove_lines_page::remove_lines_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "RemoveLines01Dlg");
  module = pf::instance();
}

int remove_lines_page::load() {
  const pf_remove_options_s& options = preformat::remembered_remove_options();
  bc::set(hw_page, RL_REMOVE_ALL, options.remove_all ? 1 : 0);
  bc::set(hw_page, RL_REMOVE_BLANK_LINES, options.remove_blank_lines ? 1 : 0);
  bc::set(hw_page, RL_MAKE_DEFAULT, options.make_default ? 1 : 0);
  return 1;
}

int remove_lines_page::validate() {
  chosen.remove_all = bc::get(hw_page, RL_REMOVE_ALL) ? 1 : 0;
  chosen.remove_blank_lines = bc::get(hw_page, RL_REMOVE_BLANK_LINES) ? 1 : 0;
  chosen.make_default = bc::get(hw_page, RL_MAKE_DEFAULT) ? 1 : 0;
  return 0;
}

int preformat::preformatted_props_dialog(p_format_prop_s* given) {
  p_format_prop_s& target = given != nullptr ? *given : props;
  text_props_page page(target);
  char caption[128] = "Format Text";
  if (given == nullptr) pf::load_string(pf::STRING_TEXT_PROPS_CAPTION, caption, sizeof caption);
  const int result = run_preformat_page(&page, caption);
  // A negative result returns before the copy, so the target keeps its old values.
  if (result < 0) return result;
  // A page over the application defaults writes them back as well.
  target = page.record;
  return 0;
}

int preformat::fill_props_dialog(p_format_prop_s* given) {
  p_format_prop_s& target = given != nullptr ? *given : props;
  fill_props_page page(target);
  const int result = run_preformat_page(&page, "Fill Properties");
  if (result < 0) return result;
  // Only the fill fields go back; the target's margins, indents and styles are not touched.
  std::memcpy(target.fill_string, page.record.fill_string, sizeof target.fill_string);
  target.fill_blank_lines = page.record.fill_blank_lines;
  target.fill_tight_in = page.record.fill_tight_in;
  return 0;
}

int preformat::ask_rule_type(bool blank_template) {
  insert_line_page page(blank_template);
  const int result = run_preformat_page(&page, "Text Lines");
  if (result < 0) return result;
  // Remembered only after OK, and offered by load the next time. The page's validate has ensured a
  // type above 0, so callers can tell it from an error.
  remembered_rule_type() = page.chosen;
  return page.chosen;
}

int preformat::ask_remove_options() {
  remove_lines_page page;
  const int result = run_preformat_page(&page, "Remove Lines/Rules");
  if (result < 0) return result;
  remembered_remove_options() = page.chosen;
  return 0;
}

// ---- Popups ----

int preformat::reflow_popup(const win::POINT* point) {
  pf::instance();
  return element_tool::present_popup("FormatPreformatReflowPopup", point);
}

int preformat::reflow_custom_popup(const win::POINT* point) {
  // Built in two passes, because the items point into these strings: adding to the vector may move
  // them and leave earlier pointers dangling. All the texts must exist before the first pointer is
  // taken.
  std::vector<std::string> texts;
  std::vector<element_tool::popup_item_s> items;
  char untitled[32];
  pf::load_string(pf::STRING_UNTITLED, untitled, sizeof untitled);
  for (const p_format_reflow_s& style : props.reflow) {
    if (style.function_id == 0) continue;
    char key[16], line[96];
    get_key_description(style.function_id, key, sizeof key);
    std::snprintf(line, sizeof line, "%-20.15s\t%s", style.description[0] ? style.description : untitled, key);
    texts.emplace_back(line);
  }
  size_t index = 0;
  // The test must match the one in the first loop, as the index advances only for styles with a
  // function id; otherwise texts and commands would drift apart.
  for (const p_format_reflow_s& style : props.reflow)
    if (style.function_id != 0) items.push_back({style.function_id, texts[index++].c_str()});
  const int chosen = element_tool::track_built_popup(items, point, "preformat::reflow_popup");
  if (chosen < 0) return chosen;
  // Zero means that nothing was picked and becomes a cancel code. A chosen id gets one extra bit
  // below the sign bit, which does not make it negative.
  return chosen == 0 ? ERROR_CANCEL : (chosen | 0x20000000);
}
