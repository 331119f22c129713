// The Polish Table dialog's pages: each loads its part of the run's write
// options (and, on the first page, the analysis options) into its controls
// and reads them back when the dialog is confirmed.
#include "FrameWork/Format/tables/polish_pages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Font/tables/font_table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/backend.h"
#include "Platform/win/message.h"

namespace {

// Moves values between one run's records and the dialog's controls, with a shared set of helpers
// turning measures, colours and font faces into combo text and back. polish_show_dialog builds the
// pages on its stack and gives the four option pages the same options pointer. Their load methods
// fill lists before selecting in them and finish by enabling or disabling dependent controls,
// which action repeats when the controlling combo changes. Their validate methods edit a fresh
// copy of the record and store it as the last step, so a rejected field leaves the record as it
// was, and one page's stored values are the next page's starting point.
constexpr uint32_t polish_not_set = 0xFFFFFFFFu;
// A nonzero top byte marks a value that is no plain RGB colour, which is why the tests below mask
// with this constant as well as compare with it.
constexpr uint32_t polish_no_color = 0xFF000000u;
const char* const polish_default_text = "(default)";
const char* const polish_select_style = "(select style)";
// 0x142 is 322, the first of the three size combos, so the id returned on failure matches the
// control that validate puts the focus on.
constexpr int polish_sizes_control = 0x142;  // the failure id of the three sizes
// Combos, labels, list ids and size values are paired by position, so entry i of one array must
// stay with entry i of the others.
constexpr int polish_size_controls[3] = {322, 324, 326};
constexpr int polish_size_labels[3] = {321, 323, 325};

// A list's item, the index clamped to the list.
void polish_select(dialog_page& page, int control, int index) {
  // An index outside the list falls back to the first item, not the nearest one: with five items,
  // 7 and -1 both select item 0.
  const int count = page.cb_get_lb_item_count(control);
  page.cb_select_lb_item(control, index >= 0 && index < count ? index : 0);
}

// A combo without a selection reports a negative index; the fallback, usually the value already in
// the record, then survives the read.
int polish_chosen(dialog_page& page, int control, int fallback) {
  const int chosen = page.cb_get_lb_current_selection(control);
  return chosen >= 0 ? chosen : fallback;
}

// A measure combo: "(default)" (the first item when the list has it) for
// no value, the list item of the same text, or the text typed.
void polish_show_measure(dialog_page& page, int control, uint32_t value, const char* none = polish_default_text) {
  // The comparison is between pointers, not texts: it asks whether the caller left `none` at its
  // default. With the default wording 0 is a real measure and is shown as one; with a wording of
  // the caller's own, 0 also counts as no value.
  if (value == polish_not_set || (value == 0 && none != polish_default_text)) {
    const int at = page.cb_find_string(control, none);
    if (at >= 0)
      page.cb_select_lb_item(control, at);
    else
      page.cb_set_edit_text(control, none);
    return;
  }
  char text[64] = "";
  // A value that cannot be written as text leaves the combo blank instead of showing a partly
  // filled buffer.
  if (xString::pvalue_to_string(value, text) < 0) text[0] = 0;
  const int at = page.cb_find_string(control, text);
  // The lengths must agree too, so an entry that merely begins with the text is not selected in
  // its place. Without an exact entry the value goes into the edit part, as a typed one would.
  if (at >= 0 && page.cb_get_lb_text_size(control, at) == static_cast<int>(std::strlen(text)))
    page.cb_select_lb_item(control, at);
  else
    page.cb_set_edit_text(control, text);
}

// The combo's text as a measure: `none` reads as `none_value`. 0, or the
// field's name shown in 7185 and ERROR_SOFT | the control.
int polish_read_measure(dialog_page& page, int control, const char* name, uint32_t* out,
                        const char* none = polish_default_text, uint32_t none_value = polish_not_set) {
  char text[128] = "";
  page.cb_get_edit_text(control, text, sizeof text);
  // A combo with its own wording accepts "(default)" as well, and both give `none_value`.
  if (std::strcmp(text, none) == 0 || (none != polish_default_text && std::strcmp(text, polish_default_text) == 0)) {
    *out = none_value;
    return 0;
  }
  uint32_t value = 0;
  // Blank text is an error, not another way to say "no value". `*out` is written only on success,
  // so a caller's field keeps its value when the text is refused.
  if (text[0] != 0 && xString::string_to_pvalue(text, &value) >= 0) {
    *out = value;
    return 0;
  }
  mb::ok(format::instance(), table_messages::CC_INVALID_VALUE, name);
  page.ctrl_focus(control);
  // The result is nonzero, which is what makes the calling validate return at once, before it
  // stores its copy.
  return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(control));
}

void polish_enable(dialog_page& page, int control, bool on) {
  if (on)
    page.ctrl_enable(control);
  else
    page.ctrl_disable(control);
}

// A colour combo's colour: its palette name when it has one.
void polish_read_color_name(HWND page, int control, char* out, size_t size) {
  csc_color_s chosen{};
  cc_ctrl::get_select_color(page, control, &chosen);
  // Only a plain RGB colour without a name is looked up in the palette; values with a nonzero top
  // byte are kept away from the lookup. In the result, an empty string stands for no colour.
  if (chosen.name[0] == 0 && chosen.color != polish_no_color && !(chosen.color & 0xFF000000u))
    color_palette::rgb_to_name(chosen.color, chosen.name, 3);
  std::snprintf(out, size, "%s", chosen.color == polish_no_color ? "" : chosen.name);
}

// A font face combo: "(default)" and the font table's groups.
void polish_load_faces(dialog_page& page, int control, const char* name) {
  page.cb_reset(control);
  // The buffer receives names laid end to end, each closed by a null, with an empty name closing
  // the list: "A", "B", "" yields two entries.
  std::vector<char> list(0x10000);
  if (font_table::get_serial_font_list(list.data(), font_table::LIST_DEFAULT, static_cast<int>(list.size())) < 0)
    list[0] = 0;
  // When the font table fails or returns nothing, the combo still gets one entry to select.
  if (list[0] == 0) page.cb_add_string(control, polish_default_text);
  for (const char* p = list.data(); *p != 0 && p < list.data() + list.size(); p += std::strlen(p) + 1)
    page.cb_add_string(control, p);
  const char* shown = name != nullptr && name[0] != 0 ? name : polish_default_text;
  const int at = page.cb_find_string(control, shown);
  // As with measures, only an entry of the same length is selected; a face that is not in the list
  // is kept by showing it as typed text.
  if (at >= 0 && page.cb_get_lb_text_size(control, at) == static_cast<int>(std::strlen(shown)))
    page.cb_select_lb_item(control, at);
  else
    page.cb_set_edit_text(control, shown);
}

// The reverse of polish_load_faces: "(default)" is stored as an empty name, which that function
// shows as "(default)" again. A name longer than the destination is cut to fit and still
// terminated.
void polish_read_face(dialog_page& page, int control, char* out, size_t size) {
  char text[256] = "";
  page.cb_get_edit_text(control, text, sizeof text);
  // Faces are kept in 64 bytes.
  std::snprintf(out, size, "%s", std::strcmp(text, polish_default_text) == 0 ? "" : text);
}

}  // namespace

// ---- The first page ----

polish_recode_page::polish_recode_page(polish_page_data_s* values, bool html_area)
    : table_page(html_area ? "PolishTable02Dlg" : "PolishTable01Dlg"), data(values), html(html_area) {}

int polish_recode_page::load() {
  const tec_html_wo_s& o = *data->options;
  tc_set(301, data->rows);
  tc_set(302, data->columns);
  // The record counts rows from 0 and the dialog from 1, so a body_row of 2 is shown as 3;
  // validate subtracts the 1 again.
  tc_set(303, data->body_row + 1);
  tc_set(312, data->column_map != nullptr ? data->column_map : "");
  cb_load_list(module, 310, table_messages::LIST_POLISH_QUALITY);
  // The record holds the item's position in the list, here and for the other selected modes, so
  // the order of a list's entries defines what the stored numbers mean.
  polish_select(*this, 310, o.table_quality);
  cb_load_list(module, 304, table_messages::LIST_POLISH_WIDTH);
  polish_show_measure(*this, 304, o.table_width);
  cb_load_list(module, 305, table_messages::LIST_POLISH_ALIGN);
  polish_select(*this, 305, o.table_align);
  cb_load_list(module, 306, table_messages::LIST_POLISH_SPACING);
  polish_select(*this, 306, o.design_mode);
  const int lists[3] = {table_messages::LIST_POLISH_NUMERIC, table_messages::LIST_POLISH_BETWEEN,
                        table_messages::LIST_POLISH_GUTTER};
  const uint32_t sizes[3] = {o.design_numeric_size, o.design_space_size, o.design_gutter_size};
  for (int i = 0; i < 3; ++i) {
    cb_load_list(module, polish_size_controls[i], lists[i]);
    polish_show_measure(*this, polish_size_controls[i], sizes[i]);
  }
  bc_set(307, o.row_remove_blanks ? 1 : 0);
  std::string caution;
  if (data->row_spans) caution = "Source table contains row spans that may result in improper formatting.";
  if (data->white_text) caution += " Contains white text.";
  // The white text sentence starts with a space to follow the row span sentence; when it stands
  // alone that space is removed. With neither condition the string is empty and controls 311 and
  // 317 are not shown.
  if (const size_t first = caution.find_first_not_of(' '); first != std::string::npos) {
    caution.erase(0, first);
    tc_set(311, caution.c_str());
    ctrl_set_text_color(311, 0x0000FFu, 0xFFFFFFFFu);
    ctrl_show(317);
    ctrl_show(311);
  }
  if (html) {
    // Without area statistics a default-constructed record decides the choice. The list used is
    // remembered in tab_list because validate needs it to interpret the selected item.
    const polish_tab_choice_s choice = polish_tab_choice(data->stats != nullptr ? *data->stats : polish_stats_s{});
    tab_list = choice.list;
    cb_load_list(module, 201, tab_list);
    cb_select_lb_item(201, choice.selected);
  }
  // This has to follow the selection in 306, since arm_sizes reads the mode from the combo and not
  // from the record.
  arm_sizes();
  return 1;
}

void polish_recode_page::arm_sizes() {
  // Item 3 is the mode in which the three sizes are entered by hand; validate reads them under the
  // same condition, so the two tests must change together.
  const bool specify = cb_get_lb_current_selection(306) == 3;
  for (int i = 0; i < 3; ++i) {
    polish_enable(*this, polish_size_labels[i], specify);
    polish_enable(*this, polish_size_controls[i], specify);
  }
}

int polish_recode_page::action() {
  if (c_id == 306) arm_sizes();
  return 0;
}

int polish_recode_page::validate() {
  // A page without a window has no controls to read, so it succeeds and leaves the records
  // unchanged.
  if (hw_page == nullptr) return 0;
  // Both records are edited as copies and stored together at the end, so an early return for any
  // bad field changes neither.
  tec_html_wo_s o = *data->options;
  polish_option_s analysis = *data->analysis;
  // The body's first row, from 1.
  char text[POLISH_COLUMN_MAP_SIZE + 8] = "";
  tc_get(303, text, sizeof text);
  char* end = nullptr;
  const long body = std::strtol(text, &end, 10);
  if (data->rows > 0) {
    // The whole field must be a number within the table. With 12 rows, "3" is accepted and stored
    // as 2, while "", "0", "13" and "3x" are refused. With no rows the field is not examined and
    // body_index keeps its value.
    if (end == text || *end != 0 || body < 1 || body > data->rows) {
      mb::ok(format::instance(), table_messages::CC_INVALID_VALUE, "Body Start At");
      ctrl_focus(303);
      return static_cast<int>(ERROR_SOFT | 303u);
    }
    analysis.body_index = static_cast<int32_t>(body - 1);
  }
  // The column map.
  char map[POLISH_COLUMN_MAP_SIZE + 1] = "";
  tc_get(312, map, sizeof map);
  // A blank map is allowed: it skips the check and is stored as an empty string.
  if (map[0] != 0) {
    char bad = 0;
    int position = 0;
    if (const int message = polish_check_column_map(map, data->columns, &bad, &position); message != 0) {
      // Only this message has places for the offending letter and its position; the others are
      // shown without inserts.
      if (message == table_messages::POLISH_MAP_LETTER)
        mb::ok(format::instance(), message, bad, position);
      else
        mb::ok(format::instance(), message);
      ctrl_focus(312);
      return static_cast<int>(ERROR_SOFT | 312u);
    }
  }
  std::snprintf(analysis.column_map, sizeof analysis.column_map, "%s", map);
  o.table_quality = polish_chosen(*this, 310, o.table_quality);
  if (const int r = polish_read_measure(*this, 304, "Table Width", &o.table_width); r != 0) return r;
  o.table_align = polish_chosen(*this, 305, o.table_align);
  o.design_mode = polish_chosen(*this, 306, o.design_mode);
  // In the other modes the combos are disabled and their text is ignored, so the record's sizes
  // stay and a bad entry cannot block the confirmation.
  if (o.design_mode == 3) {
    // "(default)" stands for the size the record has.
    const uint32_t kept[3] = {o.design_numeric_size, o.design_space_size, o.design_gutter_size};
    std::string typed[3];
    for (int i = 0; i < 3; ++i) {
      char size[64] = "";
      cb_get_edit_text(polish_size_controls[i], size, sizeof size);
      typed[i] = size;
      if (typed[i] == polish_default_text) {
        char shown[64] = "";
        // If the kept size has no text form, the word "(default)" itself goes on to the size
        // check.
        if (xString::pvalue_to_string(kept[i], shown) >= 0) typed[i] = shown;
      }
    }
    // The pointers are taken only after the three strings have their final contents, because
    // assigning to a std::string may move its characters.
    const char* const texts[3] = {typed[0].c_str(), typed[1].c_str(), typed[2].c_str()};
    uint32_t sizes[3] = {};
    // The sizes are judged as a set and the message names no single field, hence one shared
    // failure id and the focus on the first combo.
    if (const int message = polish_check_design_sizes(texts, sizes); message != 0) {
      mb::ok(format::instance(), message);
      ctrl_focus(polish_size_controls[0]);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(polish_sizes_control));
    }
    o.design_numeric_size = sizes[0];
    o.design_space_size = sizes[1];
    o.design_gutter_size = sizes[2];
  }
  o.row_remove_blanks = bc_get(307) ? 1 : 0;
  if (html) {
    const int chosen = polish_chosen(*this, 201, 0);
    // The item's position counts as a mode only for a list that offers tab choices; with
    // POLISH_TABS_NONE_LIST the mode is 0 whatever is selected.
    analysis.tab_mode = tab_list == POLISH_TABS_NONE_LIST ? 0 : chosen;
  }
  *data->options = o;
  *data->analysis = analysis;
  return 0;
}

// ---- The text notice ----

int polish_text_page::load() {
  tc_set(201,
         "*************************************\rPolish is presently under construction. Text Auto Code is not "
         "operable, Recode Tabbed Table and Cell Polish is partially operational.\r\r"
         "************************************* ");
  return 1;
}

// ---- Row Style ----

int polish_row_page::load() {
  const tec_html_wo_s& o = *options;
  cb_load_list(module, 201, table_messages::LIST_POLISH_VALIGN);
  polish_select(*this, 201, o.row_vertical_align);
  cb_load_list(module, 203, table_messages::LIST_POLISH_EMPTY_SIZE);
  // Here 0 in the record means no size, but polish_show_measure would print 0 as a measure under
  // the default wording, so it is turned into polish_not_set first. validate makes the opposite
  // change.
  polish_show_measure(*this, 203, o.row_empty_size == 0 ? polish_not_set : o.row_empty_size);
  cb_load_list(module, 202, table_messages::LIST_POLISH_RULE_MODE);
  polish_select(*this, 202, o.rule_mode);
  bc_set(221, o.rule_conform ? 1 : 0);
  bc_set(222, o.rule_underline_dollars ? 1 : 0);
  bc_set(223, o.rule_heading_right_gutter ? 1 : 0);
  bc_set(224, o.rule_underline_gutter ? 1 : 0);
  cb_load_list(module, 205, table_messages::LIST_POLISH_RULE_PADDING);
  // Its own wording makes both 0 and polish_not_set appear as "(default, none)"; reading that back
  // gives 0, so an unset padding is normalised to 0 on confirmation.
  polish_show_measure(*this, 205, o.rule_padding, "(default, none)");
  char color[64];
  // An empty colour name is displayed as "Black"; the record is not touched until validate stores
  // what the combo then reports.
  std::snprintf(color, sizeof color, "%s", o.rule_color[0] ? o.rule_color : "Black");
  cc_ctrl::set_select_color(hw_page, 206, color);
  const int thickness[2] = {207, 209}, styles[2] = {208, 210};
  const uint32_t widths[2] = {o.single_thickness, o.double_thickness};
  const int32_t kinds[2] = {o.single_style, o.double_style};
  for (int i = 0; i < 2; ++i) {
    cb_load_list(module, thickness[i], table_messages::LIST_POLISH_THICKNESS);
    polish_show_measure(*this, thickness[i], widths[i]);
    cb_load_list(module, styles[i], table_messages::LIST_POLISH_RULE_STYLE);
    polish_select(*this, styles[i], kinds[i]);
  }
  arm_rules();
  return 1;
}

void polish_row_page::arm_rules() {
  // Item 2 of the rule mode list is the one these three boxes apply to. Box 223 is left out and
  // stays usable in every mode.
  const bool columns = cb_get_lb_current_selection(202) == 2;
  for (const int id : {221, 222, 224}) polish_enable(*this, id, columns);
}

int polish_row_page::action() {
  if (c_id == 202) arm_rules();
  return 0;
}

int polish_row_page::validate() {
  if (hw_page == nullptr) return 0;
  tec_html_wo_s o = *options;
  o.row_vertical_align = polish_chosen(*this, 201, o.row_vertical_align);
  // The measure is read into a local so that polish_not_set does not reach the record, where no
  // size is written as 0.
  uint32_t empty = polish_not_set;
  if (const int r = polish_read_measure(*this, 203, "Empty Size", &empty); r != 0) return r;
  o.row_empty_size = empty == polish_not_set ? 0 : empty;
  o.rule_mode = polish_chosen(*this, 202, o.rule_mode);
  // The boxes are read even while disabled, so their settings are kept when another rule mode is
  // chosen.
  o.rule_conform = bc_get(221) ? 1 : 0;
  o.rule_underline_dollars = bc_get(222) ? 1 : 0;
  o.rule_heading_right_gutter = bc_get(223) ? 1 : 0;
  o.rule_underline_gutter = bc_get(224) ? 1 : 0;
  if (const int r = polish_read_measure(*this, 205, "Text Padding", &o.rule_padding, "(default, none)", 0); r != 0)
    return r;
  polish_read_color_name(hw_page, 206, o.rule_color, sizeof o.rule_color);
  if (const int r = polish_read_measure(*this, 207, "Subtotal Thickness", &o.single_thickness); r != 0) return r;
  o.single_style = polish_chosen(*this, 208, o.single_style);
  if (const int r = polish_read_measure(*this, 209, "Total Thickness", &o.double_thickness); r != 0) return r;
  o.double_style = polish_chosen(*this, 210, o.double_style);
  *options = o;
  return 0;
}

// ---- Column/Cell Style ----

int polish_col_page::load() {
  const tec_html_wo_s& o = *options;
  cb_load_list(module, 201, table_messages::LIST_POLISH_COLUMN_MODE);
  polish_select(*this, 201, o.column_mode);
  bc_set(202, o.column_equalize ? 1 : 0);
  bc_set(203, o.percent_in_gutter ? 1 : 0);
  bc_set(204, o.add_gutter_flag ? 1 : 0);
  cb_load_list(module, 205, table_messages::LIST_POLISH_NIL_DASH);
  polish_select(*this, 205, o.nil_dash_mode);
  cb_load_list(module, 206, table_messages::LIST_POLISH_NIL_ALIGN);
  polish_select(*this, 206, o.nil_align_mode);
  cb_load_list(module, 211, table_messages::LIST_POLISH_TEXT_MODE);
  polish_select(*this, 211, o.head_text_mode);
  cb_load_list(module, 212, table_messages::LIST_POLISH_TEXT_MODE);
  polish_select(*this, 212, o.body_text_mode);
  bc_set(213, o.heading_no_wrap ? 1 : 0);
  bc_set(214, o.gutter_no_wrap ? 1 : 0);
  cb_load_list(module, 208, table_messages::LIST_POLISH_STUB_INDENT);
  polish_show_measure(*this, 208, o.stub_indent_value);
  bc_set(207, o.stub_css_flag ? 1 : 0);
  bc_set(209, o.stub_hang_flag ? 1 : 0);
  arm_percent();
  return 1;
}

// Box 203 is unavailable only while the first column mode is selected; its check mark is still
// read and stored then.
void polish_col_page::arm_percent() { polish_enable(*this, 203, cb_get_lb_current_selection(201) != 0); }

int polish_col_page::action() {
  if (c_id == 201) arm_percent();
  return 0;
}

int polish_col_page::validate() {
  if (hw_page == nullptr) return 0;
  tec_html_wo_s o = *options;
  o.column_mode = polish_chosen(*this, 201, o.column_mode);
  o.column_equalize = bc_get(202) ? 1 : 0;
  o.percent_in_gutter = bc_get(203) ? 1 : 0;
  o.add_gutter_flag = bc_get(204) ? 1 : 0;
  o.nil_dash_mode = polish_chosen(*this, 205, o.nil_dash_mode);
  o.nil_align_mode = polish_chosen(*this, 206, o.nil_align_mode);
  o.head_text_mode = polish_chosen(*this, 211, o.head_text_mode);
  o.body_text_mode = polish_chosen(*this, 212, o.body_text_mode);
  o.heading_no_wrap = bc_get(213) ? 1 : 0;
  o.gutter_no_wrap = bc_get(214) ? 1 : 0;
  if (const int r = polish_read_measure(*this, 208, "Stub Indent", &o.stub_indent_value); r != 0) return r;
  o.stub_css_flag = bc_get(207) ? 1 : 0;
  o.stub_hang_flag = bc_get(209) ? 1 : 0;
  *options = o;
  return 0;
}

// ---- Background ----

int polish_stripe_page::load() {
  const tec_html_wo_s& o = *options;
  cb_load_list(module, 201, table_messages::LIST_POLISH_BACKGROUND);
  polish_select(*this, 201, o.background_fill_mode);
  bc_set(202, o.skip_table_head ? 1 : 0);
  // The automatic entry of both combos carries polish_no_color, the value read_color returns for
  // "no colour", so an unset stripe survives loading and reading.
  for (const int id : {203, 204}) cc_ctrl::set_auto_state(hw_page, id, 1, polish_no_color);
  show_colors(o.stripe_color_1, o.stripe_color_2);
  ctrl_webding_font(207);
  cb_reset(205);
  cb_add_string(205, polish_select_style);
  const striping_state_s& state = striping_state();
  // Styles without a name are skipped, so an item's position need not match its index in the list;
  // action therefore finds the chosen style by name.
  for (const striping_style_s& style : state.list)
    if (style.name[0] != 0) cb_add_string(205, style.name);
  cb_select_lb_item(205, 0);
  arm_stripes();
  return 1;
}

void polish_stripe_page::show_colors(uint32_t odd, uint32_t even) {
  cc_ctrl::set_select_color(hw_page, 203, odd);
  cc_ctrl::set_select_color(hw_page, 204, even);
}

// A failed read and a colour with a nonzero top byte both become polish_no_color: 0x00C0C0C0 is
// returned unchanged, 0xFFFFFFFF becomes 0xFF000000.
uint32_t polish_stripe_page::read_color(int id) {
  unsigned long color = polish_no_color;
  if (cc_ctrl::get_select_color(hw_page, id, &color) < 0) return polish_no_color;
  return (color & 0xFF000000u) ? polish_no_color : static_cast<uint32_t>(color);
}

void polish_stripe_page::arm_stripes() {
  // Only item 1, striping, uses the colours, the style list, the swap button and the heading
  // option.
  const bool stripe = cb_get_lb_current_selection(201) == 1;
  for (const int id : {202, 203, 204, 205, 207}) polish_enable(*this, id, stripe);
}

int polish_stripe_page::action() {
  if (c_id == 201) {
    arm_stripes();
  } else if (c_id == 207) {
    // Both colours are read before either combo is written; otherwise the swap would copy one
    // colour over the other.
    const uint32_t odd = read_color(203), even = read_color(204);
    show_colors(even, odd);
  } else if (c_id == 205 && c_ac == win::CBN_SELCHANGE) {
    char name[256] = "";
    const int item = cb_get_lb_current_selection(205);
    // Item 0 is the "(select style)" prompt. It leaves the name empty, so no style matches and the
    // colours stay as they are.
    if (item > 0) cb_get_lb_item(205, item, name);
    // The style is only a shortcut for filling the two colour combos; its name is not stored. If
    // two styles share a name, the later one's colours remain.
    for (const striping_style_s& style : striping_state().list)
      if (name[0] != 0 && std::strcmp(style.name, name) == 0) show_colors(style.odd_color, style.even_color);
  }
  return 0;
}

int polish_stripe_page::validate() {
  if (hw_page == nullptr) return 0;
  tec_html_wo_s o = *options;
  o.background_fill_mode = polish_chosen(*this, 201, o.background_fill_mode);
  o.skip_table_head = bc_get(202) ? 1 : 0;
  o.stripe_color_1 = read_color(203);
  o.stripe_color_2 = read_color(204);
  *options = o;
  return 0;
}

// ---- Font ----

int polish_font_page::load() {
  const tec_html_wo_s& o = *options;
  cb_load_list(module, 201, table_messages::LIST_POLISH_FONT_MODE);
  polish_select(*this, 201, o.font_mode);
  polish_load_faces(*this, 202, o.head_font_name);
  cb_load_list(module, 203, table_messages::LIST_POLISH_FONT_SIZE);
  polish_show_measure(*this, 203, o.head_font_size);
  bc_set(204, o.reserved ? 1 : 0);
  bc_set(205, o.head_bold ? 1 : 0);
  polish_load_faces(*this, 206, o.body_font_name);
  cb_load_list(module, 207, table_messages::LIST_POLISH_FONT_SIZE);
  polish_show_measure(*this, 207, o.body_font_size);
  arm_fonts();
  return 1;
}

void polish_font_page::arm_fonts() {
  const bool override_fonts = cb_get_lb_current_selection(201) == 1;
  // The loop relies on ids 202 to 207 being consecutive and belonging only to the override
  // settings; a control added inside that range would be switched with them.
  for (int id = 202; id <= 207; ++id) polish_enable(*this, id, override_fonts);
}

int polish_font_page::action() {
  if (c_id == 201) arm_fonts();
  return 0;
}

int polish_font_page::validate() {
  if (hw_page == nullptr) return 0;
  tec_html_wo_s o = *options;
  o.font_mode = polish_chosen(*this, 201, o.font_mode);
  // Faces, sizes and boxes are read only when overriding, so in the other modes the record keeps
  // its earlier fonts and an invalid size in a disabled combo is not reported.
  if (o.font_mode == 1) {
    polish_read_face(*this, 202, o.head_font_name, sizeof o.head_font_name);
    if (const int r = polish_read_measure(*this, 203, "Head Font Size", &o.head_font_size); r != 0) return r;
    o.reserved = bc_get(204) ? 1 : 0;
    o.head_bold = bc_get(205) ? 1 : 0;
    polish_read_face(*this, 206, o.body_font_name, sizeof o.body_font_name);
    if (const int r = polish_read_measure(*this, 207, "Body Font Size", &o.body_font_size); r != 0) return r;
  }
  *options = o;
  return 0;
}

// ---- The dialog ----

int polish_show_dialog(int kind, polish_page_data_s* data) {
  if (data == nullptr || data->options == nullptr || data->analysis == nullptr) return ERROR_PARAMETER;
  // Without a window system the call succeeds with the records as the caller prepared them; no
  // page is loaded or validated.
  if (!win::display_named()) return 1;
  polish_recode_page recode(data, kind == 1);
  polish_text_page text;
  polish_row_page rows(data->options);
  polish_col_page columns(data->options);
  polish_stripe_page stripes(data->options);
  polish_font_page fonts(data->options);
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s",
                kind == 2 ? "Polish (Code Text to HTML Table)" : "Polish (Recode HTML Table)");
  // The cast gives both branches of the conditional a common pointer type. For kind 2 the recode
  // page is built but not placed in the sheet, so the analysis record is not edited.
  dialog_page* pages[] = {kind == 2 ? static_cast<dialog_page*>(&text) : &recode, &rows, &columns, &stripes, &fonts};
  for (size_t i = 0; i < sizeof pages / sizeof pages[0]; ++i) sheet.pages[i] = pages[i];
  const int result = sheet.open();
  // The pages are locals of this function, so their pointers are taken out before the sheet's
  // destructor runs.
  for (size_t i = 0; i < sizeof pages / sizeof pages[0]; ++i) sheet.pages[i] = nullptr;
  if (result < 0) return result;
  return 1;
}
