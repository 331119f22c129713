// The "Rule Style Setup" dialog of the table rules: the scope, the text
// padding, the colour, and the thickness and style of the subtotal, total
// and heading rules.
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_rules.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

// The top byte is set, which keeps this word apart from every plain 24-bit RGB value. load() gives
// it to the automatic choice and validate() recognises it again.
constexpr uint32_t RULE_NO_COLOR = 0xFF000000u;

// One thickness and style pair of the dialog.
struct rule_line_s {
  // The member pointers let load() and validate() treat all three pairs in one loop. A further
  // rule needs just another entry in rule_lines; the name is the one handed to the value reader.
  int thickness_control, style_control;
  const char* name;
  uint32_t table_rule_options_s::*thickness;
  int32_t table_rule_options_s::*style;
};
constexpr rule_line_s rule_lines[3] = {
    {205, 206, "Subtotal Thickness", &table_rule_options_s::subtotal_thickness, &table_rule_options_s::subtotal_style},
    {207, 208, "Total Thickness", &table_rule_options_s::total_thickness, &table_rule_options_s::total_style},
    {209, 210, "Header Thickness", &table_rule_options_s::heading_thickness, &table_rule_options_s::heading_style},
};

// Both showing and reading a value go through here, so a text is read back under the same settings
// that produced it.
void rule_prepare(sgml_dialog& values, const dialog_page& page) {
  values.set_defaults(page.module, page.hw_page);
  values.settings |= SD_SETTING_NO_UNITS;
}

}  // namespace

class rule_setup_page : public table_page {
 public:
  explicit rule_setup_page(table_rule_options_s* copy) : table_page("TableRuleProps01Dlg"), options(copy) {}

  int load() override {
    cb_reset(201);
    cb_load_list(module, 201, table_messages::LIST_RULE_SCOPES);
    // A scope outside 0 to 2 opens as 2, the value table_rule_option_setup() also starts with.
    cb_select_lb_item(201, options->scope >= 0 && options->scope <= 2 ? options->scope : 2);
    // Zero padding is shown as "not set", and validate() turns "not set" back into 0, so the value
    // survives an unchanged round trip.
    show_value(203, table_messages::LIST_RULE_PADDING, options->text_padding == 0 ? table_tokens::PV_NOT_SET : options->text_padding);
    cc_ctrl::set_auto_state(hw_page, 204, 1, RULE_NO_COLOR);
    char color[64];
    std::snprintf(color, sizeof color, "%s", options->color[0] ? options->color : "Black");
    cc_ctrl::set_select_color(hw_page, 204, color);
    for (const rule_line_s& line : rule_lines) {
      show_value(line.thickness_control, table_messages::LIST_RULE_THICKNESS, options->*line.thickness);
      cb_reset(line.style_control);
      cb_load_list(module, line.style_control, table_messages::LIST_RULE_STYLES);
      const int style = options->*line.style;
      // The list position is stored as the style and later indexes rule_style_keywords, so the
      // list must keep that order: position 1 is written as "double".
      cb_select_lb_item(line.style_control, style >= 0 && style <= 3 ? style : 0);
    }
    return 1;
  }

  int validate() override {
    if (hw_page == nullptr) return 0;
    // All answers gather in this copy, which replaces the options only at the end. A field that
    // fails halfway therefore leaves every option as it was.
    table_rule_options_s read = *options;
    const int scope = cb_get_lb_current_selection(201);
    // No selection gives a value outside the range, and the former scope stays.
    if (scope >= 0 && scope <= 2) read.scope = scope;
    uint32_t padding = table_tokens::PV_NOT_SET;
    if (const int r = read_value(203, "padding-bottom", "Text Padding", &padding); r != 0) return r;
    read.text_padding = padding == table_tokens::PV_NOT_SET ? 0 : padding;
    csc_color_s chosen{};
    cc_ctrl::get_select_color(hw_page, 204, &chosen);
    // The options keep a colour by name only, so a plain RGB choice without a name gets one here.
    // Words with a bit set in the top byte are not plain RGB and are not converted.
    if (chosen.name[0] == 0 && chosen.color != RULE_NO_COLOR && !(chosen.color & 0xFF000000u))
      color_palette::rgb_to_name(chosen.color, chosen.name, 3);
    std::snprintf(read.color, sizeof read.color, "%s", chosen.color == RULE_NO_COLOR ? "" : chosen.name);
    for (const rule_line_s& line : rule_lines) {
      uint32_t thickness = table_tokens::PV_NOT_SET;
      if (const int r = read_value(line.thickness_control, "border-bottom-width", line.name, &thickness); r != 0)
        return r;
      read.*line.thickness = thickness;
      const int style = cb_get_lb_current_selection(line.style_control);
      if (style >= 0) read.*line.style = style;
    }
    *options = read;
    return 0;
  }

 private:
  void show_value(int control, int list, uint32_t value) {
    sgml_dialog values;
    rule_prepare(values, *this);
    cb_reset(control);
    values.cb_set_control_l(control, list, value, 0);
  }
  // A property value typed or chosen: 0, or ERROR_SOFT with the control
  // after the reader's message.
  int read_value(int control, const char* property, const char* name, uint32_t* out) {
    // Callers preset *out to PV_NOT_SET before the call, and test for or store that word
    // afterwards.
    sgml_dialog values;
    rule_prepare(values, *this);
    if (values.cb_get_control(control, table_pages::property_token(property), out, nullptr, 0, name) != 0) {
      ctrl_focus(control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(control));
    }
    return 0;
  }

  table_rule_options_s* options;
};

int table::show_rule_setup(table_rule_options_s* options) {
  if (!window_possible()) return 1;
  rule_setup_page page(options);
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  sheet.pages[0] = &page;
  const int result = sheet.open();
  // The page is a local object, so the sheet must let go of it before it is destroyed itself.
  sheet.pages[0] = nullptr;
  // Negative results pass through; everything else becomes 1, which table_rule_setup() takes as
  // leave to store the options.
  return result < 0 ? result : 1;
}
