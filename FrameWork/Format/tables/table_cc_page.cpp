// The "Clean Cells/Column" dialog: the space modes, the four paddings and the
// currency and gutter spacings of column clean-up.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_cleanup.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// The padding combos in the options' order (left, right, top, bottom).
struct cc_padding_field {
  int control;
  const char* name;
};
constexpr cc_padding_field cc_paddings[4] = {
    {202, "Left Padding"}, {203, "Right Padding"}, {204, "Top Padding"}, {205, "Bottom Padding"}};
constexpr int cc_currency_control = 207, cc_gutter_control = 206;

}  // namespace

class table_cc_page : public table_page {
 public:
  explicit table_cc_page(table_cc_options_s* values) : table_page("CleanCells01Dlg"), options(values) {}

  int load() override {
    cb_load_list(module, 201, table_messages::LIST_CC_FINANCIAL_SPACES);
    cb_select_lb_item(201, options->financial_mode >= 0 && options->financial_mode <= 2 ? options->financial_mode : 0);
    for (int i = 0; i < 4; ++i) {
      cb_load_list(module, cc_paddings[i].control, table_messages::LIST_CC_PADDING);
      show_padding(cc_paddings[i].control, options->padding[i]);
    }
    for (const int control : {cc_currency_control, cc_gutter_control}) {
      cb_load_list(module, control, table_messages::LIST_CC_SPACING);
      show_spacing(control, control == cc_currency_control ? options->currency_spacing : options->gutter_spacing);
    }
    cb_load_list(module, 208, table_messages::LIST_CC_TEXT_SPACES);
    cb_select_lb_item(208, options->text_mode == 1 ? 1 : 0);
    bc_set(215, options->repeat ? 1 : 0);
    return 1;
  }

  int validate() override {
    if (hw_page == nullptr) return 0;
    table_cc_options_s read = *options;
    const int financial = cb_get_lb_current_selection(201);
    if (financial >= 0 && financial <= 2) read.financial_mode = financial;
    char text[256];
    for (int i = 0; i < 4; ++i) {
      cb_get_edit_text(cc_paddings[i].control, text, sizeof text);
      if (cc_read_padding(text, &read.padding[i]) != 0)
        return refuse(table_messages::CC_INVALID_VALUE, cc_paddings[i].control, cc_paddings[i].name);
    }
    struct {
      int control;
      const char* name;
      int32_t* value;
    } spacings[2] = {{cc_currency_control, "Left Spacing", &read.currency_spacing},
                     {cc_gutter_control, "Right Spacing", &read.gutter_spacing}};
    for (const auto& s : spacings) {
      cb_get_edit_text(s.control, text, sizeof text);
      if (const int message = cc_read_spacing(text, s.value); message != 0) return refuse(message, s.control, s.name);
    }
    const int text_mode = cb_get_lb_current_selection(208);
    if (text_mode >= 0 && text_mode <= 1) read.text_mode = text_mode;
    read.repeat = bc_get(215) ? 1 : 0;
    *options = read;
    return 0;
  }

 private:
  void show_padding(int control, uint32_t value) {
    if (value == static_cast<uint32_t>(CC_KEEP)) {
      cb_select_lb_item(control, 0);
    } else if (value == static_cast<uint32_t>(CC_DEFAULT)) {
      cb_select_lb_item(control, 1);
    } else {
      char text[64] = "";
      xString::pvalue_to_string(value, text);
      cb_set_edit_text(control, text);
    }
  }
  void show_spacing(int control, int32_t value) {
    if (value == CC_KEEP)
      cb_select_lb_item(control, 0);
    else if (value == CC_DEFAULT)
      cb_select_lb_item(control, 1);
    else
      cb_set_edit_text(control, value);
  }
  int refuse(int message, int control, const char* name) {
    mb::ok(format::instance(), message, name);
    ctrl_focus(control);
    return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(control));
  }

  table_cc_options_s* options;
};

int table::show_cleanup_page(table_cc_options_s* options) {
  if (!window_possible()) return 1;
  table_cc_page page(options);
  return open_table_page(&page);
}
