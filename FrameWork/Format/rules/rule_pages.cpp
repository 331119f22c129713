// The pages of the rule dialogs: the HR page of the insert and properties
// dialogs, the page that asks which kind of rule to edit, and the
// composite rule page.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Format/rules/rule.h"
#include "FrameWork/Format/rules/rule_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/window.h"

namespace rt = rule_tokens;

namespace {

void prepare_rule_fields(sgml_dialog& fields, const dialog_page& page, int rules, uint32_t element) {
  fields.set_defaults(page.module, page.hw_page);
  fields.element_token = element;
  if (rules > 1) fields.settings |= SD_SETTING_MIXED_VALID;
}

// The colour combo set to a colour name ("(mixed)" shown as its mixed state).
void show_rule_color(HWND page, int control, const char* color, char* loaded) {
  if (std::strcmp(color, "(mixed)") == 0) cc_ctrl::enable_mixed_state(page, control);
  char copy[64];
  std::snprintf(copy, sizeof copy, "%s", color);
  cc_ctrl::set_select_color(page, control, copy);
  csc_color_s shown{CSC_AUTOMATIC, "", ""};
  cc_ctrl::get_select_color(page, control, &shown);
  std::snprintf(loaded, 64, "%s|%08X|%s", color, shown.color, shown.name);
}

// The colour the combo holds now: the loaded name when nothing was chosen,
// "(mixed)" for the mixed entry, a name for a colour, "" for none.
void read_rule_color(HWND page, int control, const char* loaded, int name_form, char* out) {
  csc_color_s now{CSC_AUTOMATIC, "", ""};
  cc_ctrl::get_select_color(page, control, &now);
  const char* bar = std::strchr(loaded, '|');
  char unchanged[64];
  std::snprintf(unchanged, sizeof unchanged, "%s|%08X|%s",
                bar != nullptr ? std::string(loaded, static_cast<size_t>(bar - loaded)).c_str() : loaded, now.color,
                now.name);
  if (std::strcmp(unchanged, loaded) == 0) {
    std::snprintf(out, 64, "%s", bar != nullptr ? std::string(loaded, static_cast<size_t>(bar - loaded)).c_str() : "");
    return;
  }
  if ((now.color >> 24) == 0xFD) {
    std::snprintf(out, 64, "%s", "(mixed)");
    return;
  }
  char name[64] = "";
  cc_ctrl::get_select_color(page, control, name);
  if (name[0] == 0 && now.color != CSC_TRANSPARENT && (now.color >> 24) == 0)
    color_palette::rgb_to_name(now.color, name, name_form);
  std::snprintf(out, 64, "%s", name);
  cc_ctrl::add_color_to_history(page, control, now.color, name);
}

}  // namespace

// ---- hr_props_page ----

namespace {
enum : int {
  HR_PRESET = 201, HR_WIDTH = 202, HR_THICKNESS = 203, HR_ALIGN = 204, HR_COLOR = 205, HR_SHADE = 206,
  HR_BEFORE = 207, HR_AFTER = 208, HR_COMPOSITE = 214, HR_SHADE_LABEL = 215
};
}  // namespace

hr_props_page::hr_props_page(const char* name) {
  std::snprintf(template_name, sizeof template_name, "%s", name);
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

hr_props_page::~hr_props_page() = default;

int hr_props_page::load() {
  cb::load_list(module, hw_page, HR_PRESET, rt::LIST_HR_PRESETS);
  if (std::strcmp(style.color, "(mixed)") == 0) cc_ctrl::enable_mixed_state(hw_page, HR_COLOR);
  cc_ctrl::set_auto_state(hw_page, HR_COLOR, 3, 0x808080);
  cb::load_list(module, hw_page, HR_SHADE, rt::LIST_SHADE);
  if (hide_composite) ctrl_hide(HR_COMPOSITE);
  show_style(style);
  return 0;
}

void hr_props_page::show_style(const hr_style_s& shown) {
  cb::select_lb_item(hw_page, HR_PRESET, shown.preset, 1);
  show_rule_color(hw_page, HR_COLOR, shown.color, loaded_color);
  sgml_dialog fields;
  prepare_rule_fields(fields, *this, rule_count, rt::HR);
  fields.cb_set_control_l(HR_WIDTH, rt::LIST_WIDTHS, shown.width, 0);
  fields.cb_set_control_l(HR_THICKNESS, rt::LIST_HR_THICKNESS, shown.thickness, 0);
  fields.cb_set_control_p(HR_ALIGN, rt::A_ALIGN, shown.alignment, 0);
  while (cb::get_lb_item_count(hw_page, HR_SHADE) > 2) cb::delete_string(hw_page, HR_SHADE, 2, 1);
  if (tool_flags & RULE_FLAG_XHTML) {
    cb::add_string(hw_page, HR_SHADE, "(n/a xhtml)");
    cb::select_lb_item(hw_page, HR_SHADE, 2, 1);
    ctrl_disable(HR_SHADE);
    ctrl_disable(HR_SHADE_LABEL);
  } else if (shown.no_shade == rt::MIXED) {
    cb::add_string(hw_page, HR_SHADE, "(mixed)");
    cb::select_lb_item(hw_page, HR_SHADE, 2, 1);
  } else {
    cb::select_lb_item(hw_page, HR_SHADE, shown.no_shade == rt::NOT_SET ? 1 : 0, 1);
  }
  fields.cb_set_control_l(HR_BEFORE, rt::LIST_SPACING, shown.space_before, 0);
  fields.cb_set_control_l(HR_AFTER, rt::LIST_SPACING, shown.space_after, 0);
}

int hr_props_page::action() {
  if (c_id == HR_PRESET && c_ac == win::CBN_SELCHANGE) {
    const int index = cb::get_lb_current_selection(hw_page, HR_PRESET);
    if (index > 0) show_style(rule::preset_hr_style(index));
    return 0;
  }
  const bool edited_box = (c_id == HR_WIDTH || c_id == HR_THICKNESS || c_id == HR_ALIGN || c_id == HR_SHADE ||
                           c_id == HR_BEFORE || c_id == HR_AFTER) &&
                          (c_ac == win::CBN_SELCHANGE || c_ac == win::CBN_EDITCHANGE);
  if (edited_box || c_id == HR_COLOR) cb::select_lb_item(hw_page, HR_PRESET, 0, 1);
  if (c_id == HR_COMPOSITE && c_ac == win::BN_CLICKED) win::EndDialog(hw_page, HR_COMPOSITE);
  return 0;
}

int hr_props_page::validate() {
  hr_style_s read = style;
  read.preset = cb::get_lb_current_selection(hw_page, HR_PRESET);
  read_rule_color(hw_page, HR_COLOR, loaded_color, 0, read.color);
  sgml_dialog fields;
  prepare_rule_fields(fields, *this, rule_count, rt::HR);
  const struct {
    int control;
    uint32_t token;
    const char* label;
    uint32_t hr_style_s::*field;
  } values[] = {{HR_ALIGN, rt::A_ALIGN, "Align", &hr_style_s::alignment},
                {HR_WIDTH, rt::P_WIDTH, "Width", &hr_style_s::width},
                {HR_THICKNESS, rt::P_HEIGHT, "Thickness (size)", &hr_style_s::thickness},
                {HR_BEFORE, rt::P_MARGIN_TOP, "Space Above (top margin)", &hr_style_s::space_before},
                {HR_AFTER, rt::P_MARGIN_BOTTOM, "Space After (bottom margin)", &hr_style_s::space_after}};
  for (const auto& v : values) {
    uint32_t word = rt::NOT_SET;
    if (fields.cb_get_control(v.control, v.token, &word, nullptr, 0, v.label) != 0) {
      ctrl_focus(v.control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(v.control));
    }
    read.*v.field = word;
  }
  if (tool_flags & RULE_FLAG_XHTML) {
    read.no_shade = rt::NOT_SET;
  } else {
    const int shade = cb::get_lb_current_selection(hw_page, HR_SHADE);
    read.no_shade = shade == 0 ? rt::NO_SHADE : shade == 1 ? rt::NOT_SET : rt::MIXED;
  }
  style = read;
  return 0;
}

// ---- rule_select_page ----

rule_select_page::rule_select_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "RuleSelect01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

rule_select_page::~rule_select_page() = default;

int rule_select_page::validate() {
  if (bc::get(hw_page, 201)) {
    value = 2;
  } else if (bc::get(hw_page, 202)) {
    value = 1;
  } else {
    mb::ok(format::instance(), rt::MSG_CHOOSE_KIND);
    return static_cast<int>(0x800000C9u);
  }
  return 0;
}

// ---- block_rules_page ----

namespace {
enum : int {
  BR_TYPE = 201, BR_COLOR = 202, BR_WIDTH = 203, BR_ALIGN = 204, BR_STYLE = 205, BR_GAP_LABEL = 206, BR_GAP = 207,
  BR_TOP_LABEL = 208, BR_TOP = 209, BR_BOTTOM_LABEL = 210, BR_BOTTOM = 211, BR_LEFT = 212, BR_RIGHT = 213,
  BR_BEFORE = 214, BR_AFTER = 215
};
constexpr uint32_t NO_DEFAULT_ENTRY = 0x20000;
constexpr uint32_t P_FONT_SIZE = 0x70000076u;
}  // namespace

block_rules_page::block_rules_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "RuleProps02Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

block_rules_page::~block_rules_page() = default;

int block_rules_page::load() {
  cb::load_list(module, hw_page, BR_TYPE, rt::LIST_COMPOSITE_TYPES);
  cb::load_list(module, hw_page, BR_STYLE, rt::LIST_LINE_STYLES);
  cb::load_list(module, hw_page, BR_ALIGN, rt::LIST_ALIGNMENTS);
  if (style.width == 0) style.width = 0x18002710u;
  show_style(style);
  // What the three lists showed: a list left without a selection (the
  // rules differ) reads back as mixed unless the user chose.
  loaded_lists[0] = cb::get_lb_current_selection(hw_page, BR_TYPE);
  loaded_lists[1] = cb::get_lb_current_selection(hw_page, BR_ALIGN);
  loaded_lists[2] = cb::get_lb_current_selection(hw_page, BR_STYLE);
  update_line_controls();
  return 0;
}

void block_rules_page::show_style(const rule_style_s& shown) {
  if (std::strcmp(shown.color, "(mixed)") == 0) cc_ctrl::enable_mixed_state(hw_page, BR_COLOR);
  cc_ctrl::set_auto_state(hw_page, BR_COLOR, 0, 0);
  show_rule_color(hw_page, BR_COLOR, shown.color, loaded_color);
  cb::select_lb_item(hw_page, BR_TYPE, shown.style_number, 1);
  cb::select_lb_item(hw_page, BR_STYLE, shown.line_style, 1);
  cb::select_lb_item(hw_page, BR_ALIGN, shown.alignment, 1);
  sgml_dialog fields;
  prepare_rule_fields(fields, *this, rule_count, 0x10000023u);
  fields.cb_set_control_l(BR_WIDTH, rt::LIST_WIDTHS, shown.width, NO_DEFAULT_ENTRY);
  fields.cb_set_control_l(BR_GAP, rt::LIST_GAPS, shown.line_gap, NO_DEFAULT_ENTRY);
  fields.cb_set_control_l(BR_TOP, rt::LIST_THICKNESS, shown.top_width, NO_DEFAULT_ENTRY);
  fields.cb_set_control_l(BR_BOTTOM, rt::LIST_THICKNESS, shown.bottom_width, NO_DEFAULT_ENTRY);
  fields.cb_set_control_l(BR_LEFT, rt::LIST_SPACING, shown.margin_left, 0);
  fields.cb_set_control_l(BR_RIGHT, rt::LIST_SPACING, shown.margin_right, 0);
  fields.cb_set_control_l(BR_BEFORE, rt::LIST_SPACING, shown.margin_top, 0);
  fields.cb_set_control_l(BR_AFTER, rt::LIST_SPACING, shown.margin_bottom, 0);
}

void block_rules_page::update_line_controls() {
  const bool two_lines = cb::get_lb_current_selection(hw_page, BR_STYLE) > 2;
  tc::set(hw_page, BR_TOP_LABEL, two_lines ? "&Upper Line:" : "&Thickness:");
  for (int id : {BR_GAP_LABEL, BR_GAP, BR_BOTTOM_LABEL, BR_BOTTOM}) {
    if (two_lines)
      ctrl_show(id);
    else
      ctrl_hide(id);
  }
}

int block_rules_page::action() {
  if (c_id == BR_TYPE && c_ac == win::CBN_SELCHANGE) {
    rule_style_s chosen{};
    page_rule::load_standard_style(cb::get_lb_current_selection(hw_page, BR_TYPE), &chosen);
    show_style(chosen);
    update_line_controls();
  } else if (c_id == BR_STYLE && c_ac == win::CBN_SELCHANGE) {
    update_line_controls();
  }
  return 0;
}

int block_rules_page::validate() {
  rule_style_s read = style;
  // A list the rules left without a selection stays mixed.
  const int type = cb::get_lb_current_selection(hw_page, BR_TYPE);
  const int alignment = cb::get_lb_current_selection(hw_page, BR_ALIGN);
  const int line_style = cb::get_lb_current_selection(hw_page, BR_STYLE);
  read.style_number = type;
  read.alignment = alignment < 0 && rule_count > 1 ? -2 : alignment;
  read.line_style = line_style < 0 && rule_count > 1 ? -2 : line_style;
  read_rule_color(hw_page, BR_COLOR, loaded_color, 3, read.color);
  sgml_dialog fields;
  prepare_rule_fields(fields, *this, rule_count, 0x10000023u);
  const bool two_lines = read.line_style > 2;
  const struct {
    int control;
    uint32_t token;
    const char* label;
    uint32_t rule_style_s::*field;
    bool wanted;
  } values[] = {
      {BR_WIDTH, rt::P_WIDTH, "Rule Width", &rule_style_s::width, true},
      {BR_GAP, P_FONT_SIZE, "Space Between Lines", &rule_style_s::line_gap, true},
      {BR_TOP, P_FONT_SIZE, "Top/Line Thickness", &rule_style_s::top_width, true},
      {BR_BOTTOM, P_FONT_SIZE, "Bottom Thickness", &rule_style_s::bottom_width, two_lines},
      {BR_LEFT, rt::P_MARGIN_LEFT, "Left Indent (left margin)", &rule_style_s::margin_left, true},
      {BR_RIGHT, rt::P_MARGIN_RIGHT, "Right Indent (right margin)", &rule_style_s::margin_right, true},
      {BR_BEFORE, rt::P_MARGIN_TOP, "Space Above (top margin)", &rule_style_s::margin_top, true},
      {BR_AFTER, rt::P_MARGIN_BOTTOM, "Space After (bottom margin)", &rule_style_s::margin_bottom, true},
  };
  for (const auto& v : values) {
    if (!v.wanted) continue;
    uint32_t word = rt::NOT_SET;
    if (fields.cb_get_control(v.control, v.token, &word, nullptr, 0, v.label) != 0) {
      ctrl_focus(v.control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(v.control));
    }
    read.*v.field = word;
  }
  style = read;
  return 0;
}
