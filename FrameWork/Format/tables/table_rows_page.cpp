// The Rows page of "Table Properties": one row at a time with its minimum
// height, alignment and background, the row highlighted in the document.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"

using namespace table_tokens;

namespace {

// The numbers from ROW_DEFAULT to ROW_LAST_ALIGN must stay consecutive: loops run from 203 to 215
// over the default button and the twelve alignment buttons, and action() tests the range 204 to
// 215.
constexpr int ROW_HEIGHT = 201, ROW_DEFAULT = 203, ROW_FIRST_ALIGN = 204, ROW_LAST_ALIGN = 215, ROW_LABEL = 216,
              ROW_MORE = 217, ROW_ADVANCED = 218, ROW_FILL = 220, ROW_COUNT = 221, ROW_PREVIOUS = 222,
              ROW_NEXT = 223;

// The result lies in one static buffer that the next call overwrites, so it has to be used or
// copied at once. Clearing it first keeps a keyword of an earlier call from showing through.
const char* row_keyword_text(uint32_t word, const char* property) {
  static char text[64];
  text[0] = 0;
  sgml_dialog::get_keyword_string(text, word, table_pages::property_token(property), 0);
  return text;
}

}  // namespace

tp_page_01b::tp_page_01b(table* tool, html_table_map* table_map, table_properties_s* values)
    : table_page("TableProperties01bDlg"), owner(tool), map(table_map), model(values) {}

// The thirteen buttons act as one group: every button is set, and just the matching one is
// pressed. The default button stands for both directions unset; if either one is set,
// align_button() chooses.
void tp_page_01b::show_alignment() {
  const bool none = horizontal == PV_NOT_SET && vertical == PV_NOT_SET;
  const int pressed = none ? ROW_DEFAULT : table_pages::align_button(ROW_FIRST_ALIGN, horizontal, vertical);
  for (int id = ROW_DEFAULT; id <= ROW_LAST_ALIGN; ++id) bc_set(id, id == pressed ? 1 : 0);
  tc_set(ROW_LABEL, table_properties::alignment_label(horizontal, vertical));
}

void tp_page_01b::show_row() {
  const int count = static_cast<int>(model->rows.size());
  char text[128];
  // current counts from zero, so the first of 5 rows reads "1 of 5 rows", and an empty table reads
  // "0 of 0 rows".
  std::snprintf(text, sizeof text, "%d of %d rows", count ? current + 1 : 0, count);
  tc_set(ROW_COUNT, text);
  // This return must come before the indexing below, since an empty list has no row for current to
  // name.
  if (count == 0) {
    ctrl_disable(ROW_HEIGHT);
    for (int id = ROW_DEFAULT; id <= ROW_LAST_ALIGN; ++id) ctrl_disable(id);
    ctrl_disable(ROW_FILL);
    ctrl_disable(ROW_PREVIOUS);
    ctrl_disable(ROW_NEXT);
    tc_set(ROW_MORE, "(no extended info)");
    return;
  }
  const tp_row_item_s& item = model->rows[static_cast<size_t>(current)];
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  values.settings |= SD_SETTING_NO_UNITS;
  cb_reset(ROW_HEIGHT);
  values.cb_set_control_l(ROW_HEIGHT, table_messages::LIST_ROW_HEIGHT, item.height, 0);
  // These are working copies. The alignment buttons change only them, and leave_row() puts them
  // into the model.
  horizontal = item.horizontal;
  vertical = item.vertical;
  show_alignment();
  std::string more;
  // Empty values add nothing, label included, so a row without any background falls through to
  // "(no extended info)". Each part starts with its own line break.
  auto part = [&more](const char* label, const std::string& value) {
    if (!value.empty()) more += std::string(label) + value;
  };
  part("\r    Color: ", item.background_color);
  part("\r    Image: ", item.background_image);
  if (item.background_repeat != PV_NOT_SET) part("\r    Repeat Mode: ", row_keyword_text(item.background_repeat, "background-repeat"));
  if (item.background_attachment != PV_NOT_SET)
    part("\r    Attachment Mode: ", row_keyword_text(item.background_attachment, "background-attachment"));
  part("\r    Position: ", item.background_position);
  tc_set(ROW_MORE, more.empty() ? "(no extended info)" : ("Fill/Background:" + more).c_str());
  table_pages::send_caret(edit_window, item.start_x, item.start_y);
  table_pages::send_caret(edit_window, item.end_x, item.end_y);
  table_pages::send_select(edit_window, {{item.start_y, item.start_x, item.end_y, item.end_x, 0}});
  if (current > 0)
    ctrl_enable(ROW_PREVIOUS);
  else
    ctrl_disable(ROW_PREVIOUS);
  // With 3 rows, current 2 gives 3 < 3, so Next is disabled on the last row.
  if (current + 1 < count)
    ctrl_enable(ROW_NEXT);
  else
    ctrl_disable(ROW_NEXT);
}

// Stores the shown row in the model. If the height can't be read, the focus returns to its
// control, the result is the soft error combined with the control number, and the model row is
// left untouched.
int tp_page_01b::leave_row() {
  if (model->rows.empty()) return 0;
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  values.settings |= SD_SETTING_NO_UNITS;
  uint32_t height = PV_NOT_SET;
  if (values.cb_get_control(ROW_HEIGHT, P_HEIGHT, &height, nullptr, 0, "Row Height") != 0) {
    ctrl_focus(ROW_HEIGHT);
    return static_cast<int>(ERROR_SOFT | ROW_HEIGHT);
  }
  // This is the function of table_properties with the same name, not a recursive call.
  table_properties::leave_row(&model->rows[static_cast<size_t>(current)], height, horizontal, vertical);
  return 0;
}

int tp_page_01b::load() {
  set_button_bitmap(ROW_DEFAULT, "ALIGN_DEFAULT");
  // Button 204 + i carries bitmap i, so the bitmap order has to agree with the order in which
  // align_button() and align_words() number the buttons.
  for (int i = 0; i < 12; ++i) set_button_bitmap(ROW_FIRST_ALIGN + i, table_pages::align_bitmap(i));
  ctrl_hide(ROW_ADVANCED);
  ctrl_disable(ROW_ADVANCED);
  current = 0;
  show_row();
  return 1;
}

int tp_page_01b::action() {
  if (c_id == ROW_DEFAULT) {
    horizontal = vertical = PV_NOT_SET;
    show_alignment();
    return 0;
  }
  if (c_id >= ROW_FIRST_ALIGN && c_id <= ROW_LAST_ALIGN) {
    // The reverse of align_button(): the button number becomes the pair of alignment words, from
    // which show_alignment() then finds the button to press.
    table_pages::align_words(ROW_FIRST_ALIGN, c_id, &horizontal, &vertical);
    show_alignment();
    return 0;
  }
  if (c_id == ROW_PREVIOUS || c_id == ROW_NEXT) {
    // A height that can't be read keeps the user on this row. show_row() is skipped, so the typed
    // text remains for correction.
    if (leave_row() != 0) return 0;
    const int count = static_cast<int>(model->rows.size());
    const int next = current + (c_id == ROW_NEXT ? 1 : -1);
    if (next >= 0 && next < count) current = next;
    show_row();
    return 0;
  }
  if (c_id == ROW_FILL) return open_background();
  if (c_id == ROW_ADVANCED) mb::ok("To be completed", "I");
  return 0;
}

// Only the row on display still needs storing here, because Previous and Next store each row
// before moving on.
int tp_page_01b::validate() { return hw_page != nullptr ? leave_row() : 0; }

int tp_page_01b::open_background() {
  if (model->rows.empty()) return 0;
  tp_row_item_s& item = model->rows[static_cast<size_t>(current)];
  // The background page works on a temporary element filled from the row's texts and words. The
  // row itself changes only after the sheet has closed with a result that is not negative.
  html_element values;
  css_text_to_element(&values, item.background_color.c_str(), &values.css_background_color);
  css_text_to_element(&values, item.background_image.c_str(), &values.css_background_image);
  css_text_to_element(&values, item.background_position.c_str(), &values.css_background_position);
  values.css_background_repeat = item.background_repeat;
  values.css_background_attachment = item.background_attachment;
  css_backgnd_page* page = css_backgnd_page::create_page(&values, base.c_str());
  if (page == nullptr) return ERROR_CONDITION;
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  sheet.pages[0] = page;
  std::snprintf(sheet.caption, sizeof sheet.caption, "Background for Row %d", current + 1);
  const int opened = sheet.open();
  if (opened >= 0) {
    page->page_to_element_data(&values);
    // Null, default, mixed and implied values all become an empty string, which show_row() reads
    // as "no such part" when it builds the description.
    auto text = [&values](const char* value) -> std::string {
      if (value == nullptr || value == values.default_marker || value == values.mixed_marker) return "";
      return sgml_dialog::is_implied(value) ? "" : value;
    };
    item.background_color = text(values.css_background_color);
    item.background_image = text(values.css_background_image);
    item.background_position = text(values.css_background_position);
    item.background_repeat = values.css_background_repeat;
    item.background_attachment = values.css_background_attachment;
    // Set after every accepted sheet, whether or not a value differs from before.
    item.changed = true;
    show_row();
  }
  return 0;
}
