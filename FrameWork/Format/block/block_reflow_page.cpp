// The reflow settings page: the general fields of `html_format_s`, the list
// of the twenty layouts and the editor of the selected one, and the
// settings dialog that shows the page on a copy of a record.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace bt = block_tokens;

namespace {

enum : int {
  RP_AUTO_INDENT = 201, RP_RIGHT_MARGIN = 202, RP_FULL_JUSTIFY = 203, RP_SPACE_BEFORE = 204, RP_SPACE_AFTER = 205,
  RP_FIRST_AS_SPECIFIED = 206, RP_LEFT_AS_SPECIFIED = 207, RP_LAYOUT_LIST = 208, RP_LAYOUT_KEY = 209, RP_LAYOUT_NAME = 210,
  RP_LAYOUT_FIRST = 211, RP_LAYOUT_LEFT = 212, RP_LAYOUT_WIDTH = 213, RP_LAYOUT_JUSTIFY = 214, RP_LAYOUT_BEFORE = 215,
  RP_LAYOUT_AFTER = 216, RP_DEFAULTS = 217, RP_LAYOUT_GUTTER = 218, RP_GUTTER = 219
};

const char* const justify_items[] = {"Auto", "Ragged", "Justify", nullptr};

bool has_reflow_magnitude(uint32_t word) { return (word & bt::MAGNITUDE_MASK) != 0; }

std::string reflow_page_lower(const char* text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void reflow_value_text(sgml_dialog& values, uint32_t word, uint32_t token, char* out, int size) {
  out[0] = 0;
  values.pv_to_string(word, out, size, token);
}

// A gutter text up to any "(", read as a measure.
int read_gutter(sgml_dialog& values, HWND page, int control, const char* label, uint32_t* word) {
  char text[128] = "";
  tc::get(page, control, text, sizeof text);
  if (char* paren = std::strchr(text, '(')) *paren = 0;
  // The reading goes through a scratch edit control's text: the helper
  // reads controls, so the cut text is put back for the moment of reading.
  char whole[128] = "";
  tc::get(page, control, whole, sizeof whole);
  cb::set_edit_text(page, control, text);
  const int result = values.tc_get(control, label, word, SD_REQUIRED, bt::P_MARGIN_LEFT);
  cb::set_edit_text(page, control, whole);
  return result;
}

}  // namespace

block_reflow_page::block_reflow_page(const html_format_s& given, bool is_standalone)
    : record(given), standalone(is_standalone) {
  std::snprintf(template_name, sizeof template_name, "%s", "BlockReflowOptions01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete_page(page); };
}

int block_reflow_page::delete_page(dialog_page* page) {
  delete page;
  return 0;
}

void block_reflow_page::fill_list() {
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  win::SendDlgItemMessageA(hw_page, RP_LAYOUT_LIST, win::LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < HTML_FORMAT_LAYOUTS; ++i) {
    const html_set_s& layout = record.layouts[i];
    char key[16], first[64], left[64], gutter[64];
    format::layout_key_text(layout.key, key, sizeof key);
    reflow_value_text(values, layout.first_indent, bt::P_TEXT_INDENT, first, sizeof first);
    reflow_value_text(values, layout.left_indent, bt::P_MARGIN_LEFT, left, sizeof left);
    if (layout.gutter == bt::NOT_SET)
      std::snprintf(gutter, sizeof gutter, "Auto");
    else if (!has_reflow_magnitude(layout.gutter))
      std::snprintf(gutter, sizeof gutter, "Left");
    else
      reflow_value_text(values, layout.gutter, bt::P_MARGIN_LEFT, gutter, sizeof gutter);
    const char* justify = layout.justify == 0 ? "Ragged" : layout.justify == 1 ? "Justify" : "Auto";
    char row[256];
    std::snprintf(row, sizeof row, "%s\t%.15s\t%s\t%s\t%s\t%s", key, layout.description, first, left, gutter, justify);
    lb::add_string(hw_page, RP_LAYOUT_LIST, row);
  }
}

void block_reflow_page::show_layout(int index) {
  if (index < 0 || index >= HTML_FORMAT_LAYOUTS) return;
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  const html_set_s& layout = record.layouts[index];
  char text[64];
  format::layout_key_text(layout.key, text, sizeof text);
  tc::set(hw_page, RP_LAYOUT_KEY, text);
  std::snprintf(text, sizeof text, "%.15s", layout.description);
  tc::set(hw_page, RP_LAYOUT_NAME, text);
  values.tc_set(RP_LAYOUT_FIRST, layout.first_indent, bt::P_TEXT_INDENT);
  values.tc_set(RP_LAYOUT_LEFT, layout.left_indent, bt::P_MARGIN_LEFT);
  if (layout.gutter == bt::NOT_SET) {
    win::SendDlgItemMessageA(hw_page, RP_LAYOUT_GUTTER, win::CB_SETCURSEL, 0, 0);
  } else if (has_reflow_magnitude(layout.gutter)) {
    reflow_value_text(values, layout.gutter, bt::P_MARGIN_LEFT, text, sizeof text);
    std::strncat(text, " (right)", sizeof text - std::strlen(text) - 1);
    cb::set_edit_text(hw_page, RP_LAYOUT_GUTTER, text);
  } else {
    win::SendDlgItemMessageA(hw_page, RP_LAYOUT_GUTTER, win::CB_SETCURSEL, 1, 0);
  }
  if (layout.width == bt::NOT_SET)
    cb::set_edit_text(hw_page, RP_LAYOUT_WIDTH, "Auto");
  else
    values.tc_set(RP_LAYOUT_WIDTH, layout.width, bt::P_WIDTH);
  const int justify = layout.justify >= -1 && layout.justify <= 1 ? layout.justify + 1 : 0;
  win::SendDlgItemMessageA(hw_page, RP_LAYOUT_JUSTIFY, win::CB_SETCURSEL, static_cast<WPARAM>(justify), 0);
  const struct {
    int control;
    uint32_t word;
    uint32_t token;
  } spaces[] = {{RP_LAYOUT_BEFORE, layout.space_before, bt::P_MARGIN_TOP}, {RP_LAYOUT_AFTER, layout.space_after, bt::P_MARGIN_BOTTOM}};
  for (const auto& space : spaces) {
    if (space.word == bt::NOT_SET)
      cb::set_edit_text(hw_page, space.control, "Auto");
    else
      values.tc_set(space.control, space.word, space.token);
  }
}

int block_reflow_page::load() {
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  // 1.
  values.tc_set(RP_AUTO_INDENT, record.auto_indent, bt::P_TEXT_INDENT);
  values.tc_set(RP_RIGHT_MARGIN, record.width, bt::P_WIDTH);
  values.tc_set(RP_SPACE_BEFORE, record.space_before, bt::P_MARGIN_TOP);
  values.tc_set(RP_SPACE_AFTER, record.space_after, bt::P_MARGIN_BOTTOM);
  values.tc_set(RP_FIRST_AS_SPECIFIED, record.specified_first, bt::P_TEXT_INDENT);
  values.tc_set(RP_LEFT_AS_SPECIFIED, record.specified_left, bt::P_MARGIN_LEFT);
  bc::set(hw_page, RP_FULL_JUSTIFY, record.full_justify ? 1 : 0);
  // 2.
  cb::load_list(module, hw_page, RP_GUTTER, bt::LIST_GUTTER);
  if (has_reflow_magnitude(record.gutter_space)) {
    char text[64];
    reflow_value_text(values, record.gutter_space, bt::P_MARGIN_LEFT, text, sizeof text);
    std::strncat(text, " (right)", sizeof text - std::strlen(text) - 1);
    cb::set_edit_text(hw_page, RP_GUTTER, text);
  } else {
    win::SendDlgItemMessageA(hw_page, RP_GUTTER, win::CB_SETCURSEL, 0, 0);
  }
  // 3.
  cb::add_string(hw_page, RP_LAYOUT_WIDTH, "Auto");
  cb::load_list(hw_page, RP_LAYOUT_JUSTIFY, justify_items);
  cb::load_list(module, hw_page, RP_LAYOUT_BEFORE, bt::LIST_SPACE_AUTO);
  cb::load_list(module, hw_page, RP_LAYOUT_AFTER, bt::LIST_SPACE_AUTO);
  cb::load_list(module, hw_page, RP_LAYOUT_GUTTER, bt::LIST_LAYOUT_GUTTER);
  // 4.
  int stops[] = {25, 80, 103, 126, 150, 170, 220, 300};
  win::SendDlgItemMessageA(hw_page, RP_LAYOUT_LIST, win::LB_SETTABSTOPS, 8, reinterpret_cast<LPARAM>(stops));
  fill_list();
  // 5.
  lb::select(hw_page, RP_LAYOUT_LIST, 0);
  show_layout(0);
  layout_index = 0;
  return 1;
}

int block_reflow_page::read_general() {
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  html_format_s read = record;
  // 1.
  if (int r = values.tc_get(RP_AUTO_INDENT, "Auto/Roll Indent", &read.auto_indent, SD_REQUIRED, bt::P_TEXT_INDENT); r != 0)
    return r;
  if (int r = values.tc_get(RP_RIGHT_MARGIN, "Right Margin", &read.width, SD_REQUIRED, bt::P_WIDTH); r != 0) return r;
  if (int r = values.tc_get(RP_FIRST_AS_SPECIFIED, "First Indent", &read.specified_first, SD_REQUIRED, bt::P_TEXT_INDENT);
      r != 0)
    return r;
  if (int r = values.tc_get(RP_LEFT_AS_SPECIFIED, "Left Indent", &read.specified_left, SD_REQUIRED, bt::P_MARGIN_LEFT);
      r != 0)
    return r;
  // 2.
  char text[128] = "";
  tc::get(hw_page, RP_GUTTER, text, sizeof text);
  if (reflow_page_lower(text).find("left") != std::string::npos) {
    read.gutter_space = 0;
  } else if (int r = read_gutter(values, hw_page, RP_GUTTER, "Hang Mode Gutter", &read.gutter_space); r != 0) {
    return r;
  }
  // 3.
  if (int r = values.tc_get(RP_SPACE_BEFORE, "Space Before", &read.space_before, SD_REQUIRED, bt::P_MARGIN_TOP); r != 0)
    return r;
  if (int r = values.tc_get(RP_SPACE_AFTER, "Space After", &read.space_after, SD_REQUIRED, bt::P_MARGIN_BOTTOM); r != 0)
    return r;
  read.full_justify = bc::get(hw_page, RP_FULL_JUSTIFY) ? 1 : 0;
  // 4. Nothing is kept from a failed reading.
  std::memcpy(&record, &read, offsetof(html_format_s, layouts));
  return 0;
}

int block_reflow_page::read_editor(int index) {
  if (index < 0 || index >= HTML_FORMAT_LAYOUTS) return 0;
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  html_set_s read = record.layouts[index];
  // 1.
  char text[128] = "";
  tc::get(hw_page, RP_LAYOUT_NAME, text, sizeof text);
  std::memset(read.description, 0, sizeof read.description);
  std::snprintf(read.description, sizeof read.description, "%.15s", text);
  if (int r = values.tc_get(RP_LAYOUT_FIRST, "First Indent", &read.first_indent, SD_REQUIRED, bt::P_TEXT_INDENT); r != 0)
    return r;
  if (int r = values.tc_get(RP_LAYOUT_LEFT, "Left Indent", &read.left_indent, SD_REQUIRED, bt::P_MARGIN_LEFT); r != 0)
    return r;
  // 2.
  tc::get(hw_page, RP_LAYOUT_GUTTER, text, sizeof text);
  const std::string gutter = reflow_page_lower(text);
  if (gutter.find("default") != std::string::npos)
    read.gutter = bt::NOT_SET;
  else if (gutter.find("left") != std::string::npos)
    read.gutter = 0;
  else if (int r = read_gutter(values, hw_page, RP_LAYOUT_GUTTER, "Hang Mode/Gutter", &read.gutter); r != 0)
    return r;
  // 3.
  const int justify = static_cast<int>(win::SendDlgItemMessageA(hw_page, RP_LAYOUT_JUSTIFY, win::CB_GETCURSEL, 0, 0));
  read.justify = justify < 0 ? -1 : justify - 1;
  const struct {
    int control;
    const char* label;
    uint32_t token;
    uint32_t* field;
  } spaces[] = {{RP_LAYOUT_BEFORE, "Space Before", bt::P_MARGIN_TOP, &read.space_before},
                {RP_LAYOUT_AFTER, "Space After", bt::P_MARGIN_BOTTOM, &read.space_after}};
  for (const auto& space : spaces) {
    tc::get(hw_page, space.control, text, sizeof text);
    if (reflow_page_lower(text) == "auto")
      *space.field = bt::NOT_SET;
    else if (int r = values.tc_get(space.control, space.label, space.field, SD_REQUIRED, space.token); r != 0)
      return r;
  }
  // 4.
  read.width = bt::NOT_SET;
  record.layouts[index] = read;
  return 0;
}

int block_reflow_page::action() {
  if (c_id == RP_DEFAULTS) {
    if (const int r = read_general(); r != 0) return r;
    block::initialize_format_props(&record);
    fill_list();
    lb::select(hw_page, RP_LAYOUT_LIST, 0);
    show_layout(0);
    layout_index = 0;
    return 0;
  }
  if (c_id == RP_LAYOUT_LIST && c_ac == win::LBN_SELCHANGE) {
    const int chosen = lb::get_current_selection(hw_page, RP_LAYOUT_LIST);
    int r = read_general();
    if (r == 0) r = read_editor(layout_index);
    if (r != 0) {
      lb::select(hw_page, RP_LAYOUT_LIST, layout_index);
      return r;
    }
    fill_list();
    if (chosen >= 0 && chosen < HTML_FORMAT_LAYOUTS) {
      show_layout(chosen);
      layout_index = chosen;
    }
    lb::select(hw_page, RP_LAYOUT_LIST, layout_index);
    return 0;
  }
  return 0;
}

int block_reflow_page::validate() {
  if (const int r = read_general(); r != 0) return r;
  return read_editor(layout_index);
}

int block_reflow_page::wrapup() {
  if (!standalone) format::block_format() = record;
  return 0;
}

int block::html_block_options_dialog(html_format_s* given) {
  html_format_s& target = given != nullptr ? *given : format::block_format();
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "HTML Block Reflow Settings");
  auto* page = new block_reflow_page(target, true);
  sheet.pages[0] = page;
  // The page lives until the dialog goes: its copy is taken after OK.
  const int result = sheet.open();
  if (result < 0) return result;
  target = page->record;
  return 0;
}
