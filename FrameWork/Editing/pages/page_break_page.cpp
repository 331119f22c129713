// The page of the page-break properties and set-up forms: what it shows of
// the edited break, the rules that enable its controls, its events and the
// reading back of its values on OK.
#include "FrameWork/Editing/pages/page_break_page.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/result_list.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/custom_control_messages.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace c = page_break_controls;
namespace cmd = page_break_commands;

namespace {

// The string-table lists of the page.
constexpr int LIST_PAGE_NUMBER = 5200, LIST_SECTION_NAME = 5210, LIST_BREAK_TYPE = 5220, LIST_SPACE = 5320;
// The CSS properties the two spaces are: the footer's top margin and the
// header's bottom margin.
constexpr uint32_t MARGIN_TOP = 0x700000B0u, MARGIN_BOTTOM = 0x700000ADu;
constexpr uint32_t VALUE_MIXED = 0xFFFFFFFEu, VALUE_DEFAULT = 0xFFFFFFFFu;
// Notifications the page reads.
constexpr int BUTTON_CLICKED = 0, BUTTON_FOCUSED = 6, COMBO_CHOSEN = 1, COMBO_FOCUSED = 3, EDITOR_SET_FOCUS = 0x100,
              EDITOR_KILL_FOCUS = 0x200;
// The tool control's buttons; 0x6000F is a separator.
constexpr int SEPARATOR = 0x6000F;
const int tool_buttons[] = {cmd::PAGE_NUMBER, cmd::TOC_LINK, cmd::INDEX_LINK, cmd::INSERT_FIELD, SEPARATOR, cmd::FONT,
                            SEPARATOR, cmd::TABLE, cmd::COLUMN_WIDTHS, SEPARATOR, cmd::BACKGROUND, cmd::PICTURE,
                            SEPARATOR, cmd::INSERT_PAGE, 0};
const int popup_button[] = {cmd::TOOLS_POPUP, 0};

constexpr char EDITOR_OPTIONS[] = "EnableDisplayOption: tables fields divisions";

bool is_mixed_text(const char* text) { return text != nullptr && std::strcmp(text, "(mixed)") == 0; }

bool is_set(uint32_t value) { return value != VALUE_DEFAULT && value != 0xFFFFFFFCu && value != 0; }

// One part of a summary: "added" when any value is set, "mixed" when any
// is mixed (mixed wins).
void add_part(std::vector<std::string>* parts, const char* name, const std::vector<bool>& set,
              const std::vector<bool>& mixed) {
  bool any_set = false, any_mixed = false;
  for (bool b : set) any_set = any_set || b;
  for (bool b : mixed) any_mixed = any_mixed || b;
  if (any_mixed) parts->push_back(std::string(name) + "mixed");
  else if (any_set) parts->push_back(std::string(name) + "added");
}

}  // namespace

page_break_page::page_break_page(editing* owner, hpb_entry_s* edited, int properties, int breaks, const char* path)
    : tool(owner),
      properties_form(properties),
      break_count(breaks),
      parser(&owner->parser),
      record(edited),
      document_path(path != nullptr ? path : "") {
  std::snprintf(template_name, sizeof template_name, "%s",
                properties ? "HTMLPageProps01bDlg" : "HTMLPageProps01aDlg");
  module = editing::instance();
}

page_break_page::~page_break_page() = default;

std::string page_break_page::style_summary(const hpb_style_s& style) {
  std::vector<std::string> parts;
  const uint32_t paddings[] = {style.padding_top, style.padding_right, style.padding_bottom, style.padding_left};
  std::vector<bool> set, mixed;
  for (uint32_t p : paddings) {
    set.push_back(is_set(p) && p != VALUE_MIXED);
    mixed.push_back(p == VALUE_MIXED);
  }
  add_part(&parts, "padding ", set, mixed);
  set.clear();
  mixed.clear();
  for (const hpb_border_s& b : style.borders) {
    set.push_back((is_set(b.width) && b.width != VALUE_MIXED) || (is_set(b.style) && b.style != VALUE_MIXED) ||
                  (b.color[0] != 0 && !is_mixed_text(b.color)));
    mixed.push_back(b.width == VALUE_MIXED || b.style == VALUE_MIXED || is_mixed_text(b.color));
  }
  add_part(&parts, "border ", set, mixed);
  if (is_mixed_text(style.background_color)) parts.push_back("fill mixed");
  else if (style.background_color[0] != 0) parts.push_back("fill added");
  if (parts.empty()) return "";
  std::string out = "[ ";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
  return out + " ]";
}

void page_break_page::show_editor_code(int control, const char* code) {
  pv_ctrl::set_text(hw_page, control, is_mixed_text(code) ? EDITING_MIXED_CODE : (code != nullptr ? code : ""));
}

// ---- Load ----

void page_break_page::load_templates() {
  // Once per dialog; each template's code conformed to the document's DTD.
  if (templates_loaded) return;
  templates_loaded = editing::load_header_footer_templates(&templates) >= 0;
  const int dtd_kind = parser->get_dtd_type(nullptr);
  if (dtd_kind <= 0) return;
  for (hf_template_s& entry : templates) {
    sgml_tools conformer;
    xStringPool conformed;
    if (conformer.conform_code_to_dtd(&conformed, dtd_kind, 0, entry.code.c_str()) >= 0 &&
        conformed.get_string_pointer(0) != nullptr && *conformed.get_string_pointer(0) != 0)
      entry.code = conformed.get_string_pointer(0);
  }
}

int page_break_page::load() {
  load_templates();
  if (properties_form && break_count < 2) {
    bc_set(c::APPLY_SECTION, section_options.apply_section);
    bc_set(c::ALL_PAGES, section_options.pages == 0);
    bc_set(c::LEFT_PAGES, section_options.pages == 1);
    bc_set(c::RIGHT_PAGES, section_options.pages == 2);
    bc_set(c::IGNORE_FIRST, section_options.ignore_first);
  }
  bc_set(c::NEW_SECTION, record->sns_flag > 0 ? 1 : 0);
  cb_load_list(module, c::PAGE_NO, LIST_PAGE_NUMBER);
  if (record->page_no == 0) cb_select_lb_string_exact(c::PAGE_NO, -1, "(continue)");
  else if (record->page_no == -2) cb_set_edit_text(c::PAGE_NO, "(mixed)");
  else cb_set_edit_text(c::PAGE_NO, record->page_no);
  cb_load_list(module, c::SECTION_NAME, LIST_SECTION_NAME);
  if (record->section[0] == 0) cb_select_lb_string_exact(c::SECTION_NAME, -1, "(current)");
  else cb_set_edit_text(c::SECTION_NAME, record->section);
  bc_set(c::AUTO_UPDATE, auto_update ? 1 : 0);
  if (properties_form) {
    cb_load_list(module, c::BREAK_TYPE, LIST_BREAK_TYPE);
    const char* type = record->first_flag > 0 ? "Header Only" : record->last_flag > 0 ? "Footer Only" : "Header/Footer";
    cb_select_lb_string_exact(c::BREAK_TYPE, -1, type);
  } else {
    ctrl_hide(c::BREAK_TYPE_LABEL);
    ctrl_hide(c::BREAK_TYPE);
  }
  // The tool controls: the function buttons and the tools popup.
  auto* menus = static_cast<menu_support*>(editing::app()->menu);
  if (menus == nullptr) {
    mb::internal("page_break_page::load", 1, -1);
  } else {
    menus->tool_control_load(win::GetDlgItem(hw_page, c::TOOLS), tool_buttons);
    menus->tool_control_load(win::GetDlgItem(hw_page, c::TOOLS_POPUP), popup_button);
  }
  // The two editors.
  const uint32_t dtd_type = static_cast<uint32_t>(parser->get_dtd_type(nullptr));
  for (int editor : {c::FOOTER_EDITOR, c::HEADER_EDITOR}) {
    pv_ctrl::set_dtd_type(hw_page, editor, dtd_type);
    pv_ctrl::set_render_width(hw_page, editor, 0);
    pv_ctrl::set_options(hw_page, editor, EDITOR_OPTIONS);
    pv_ctrl::set_base_path(hw_page, editor, document_path.c_str());
    pv_ctrl::set_status_position_window(hw_page, editor, win::GetDlgItem(hw_page, c::STATUS_LINE));
  }
  sgml_dialog fields;
  fields.set_defaults(module, hw_page);
  fields.value_token = MARGIN_TOP;
  fields.cb_set_control_l(c::SPACE_BEFORE, LIST_SPACE, record->footer.space, 0);
  fields.value_token = MARGIN_BOTTOM;
  fields.cb_set_control_l(c::SPACE_AFTER, LIST_SPACE, record->header.space, 0);
  show_editor_code(c::FOOTER_EDITOR, record->footer.text_free);
  show_editor_code(c::HEADER_EDITOR, record->header.text_free);
  apply_rules();
  return 1;
}

// ---- Rules and events ----

void page_break_page::apply_rules() {
  const bool apply_section = properties_form && bc_get(c::APPLY_SECTION) == 1;
  if (properties_form)
    for (int id : {c::ALL_PAGES, c::LEFT_PAGES, c::RIGHT_PAGES, c::IGNORE_FIRST})
      apply_section ? ctrl_enable(id) : ctrl_disable(id);
  if (break_count >= 2) {
    for (int id : {c::APPLY_SECTION, c::NEW_SECTION, c::SECTION_NAME, c::PAGE_NO_LABEL, c::PAGE_NO}) ctrl_disable(id);
  } else if (apply_section) {
    for (int id : {c::NEW_SECTION, c::SECTION_NAME, c::PAGE_NO_LABEL, c::PAGE_NO}) ctrl_disable(id);
  } else {
    ctrl_enable(c::NEW_SECTION);
    ctrl_enable(c::SECTION_NAME);
    const bool numbered = bc_get(c::NEW_SECTION) == 1;
    for (int id : {c::PAGE_NO_LABEL, c::PAGE_NO}) numbered ? ctrl_enable(id) : ctrl_disable(id);
  }
  if (properties_form) {
    char type[64] = "";
    cb_get_lb_current_selection(c::BREAK_TYPE, type);
    std::strcmp(type, "Header Only") == 0 ? ctrl_disable(c::FOOTER_EDITOR) : ctrl_enable(c::FOOTER_EDITOR);
    std::strcmp(type, "Footer Only") == 0 ? ctrl_disable(c::HEADER_EDITOR) : ctrl_enable(c::HEADER_EDITOR);
  }
  focused_editor == c::FOOTER_EDITOR ? ctrl_show(c::FOOTER_MARKER) : ctrl_hide(c::FOOTER_MARKER);
  focused_editor == c::HEADER_EDITOR ? ctrl_show(c::HEADER_MARKER) : ctrl_hide(c::HEADER_MARKER);
  focused_editor >= 0 ? ctrl_enable(c::TOOLS) : ctrl_disable(c::TOOLS);
  tc::set(hw_page, c::FOOTER_SUMMARY, style_summary(record->footer.style_default).c_str());
  tc::set(hw_page, c::HEADER_SUMMARY, style_summary(record->header.style_default).c_str());
}

int page_break_page::action() {
  if (c_id == c::APPLY_SECTION && c_ac == BUTTON_CLICKED && bc_get(c::APPLY_SECTION) == 1) {
    bc_set(c::NEW_SECTION, 0);
    cb_set_edit_text(c::PAGE_NO, "");
    cb_set_edit_text(c::SECTION_NAME, "");
  } else if ((c_id == c::NEW_SECTION && c_ac == BUTTON_FOCUSED) || (c_id == c::SECTION_NAME && c_ac == COMBO_FOCUSED)) {
    focused_editor = -1;
  } else if (c_id == c::BREAK_TYPE && c_ac == COMBO_CHOSEN && properties_form) {
    char type[64] = "";
    cb_get_lb_current_selection(c::BREAK_TYPE, type);
    if (std::strcmp(type, "Header/Footer") != 0) bc_set(c::APPLY_SECTION, 0);
  } else if (c_id == c::FOOTER_EDITOR || c_id == c::HEADER_EDITOR) {
    if (c_ac == EDITOR_SET_FOCUS) focused_editor = c_id;
    else if (c_ac == EDITOR_KILL_FOCUS) tc::set(hw_page, c::STATUS_LINE, "");
  } else if (c_id == cmd::TOOLS_POPUP) {
    tools_popup();
  } else if (c_id >= cmd::BACKGROUND && c_id <= cmd::COLUMN_WIDTHS) {
    tools(c_id);
  }
  // The rules again after every change (a check box, a list, an editor).
  apply_rules();
  return 0;
}

// ---- OK ----

int page_break_page::read_editor(int control, int header, std::string* out) {
  const int length = pv_ctrl::get_text_size(hw_page, control);
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 16, '\0');
  pv_ctrl::get_text(hw_page, control, text.data(), static_cast<int>(text.size()));
  text.resize(std::strlen(text.c_str()));
  // The view ends its text with a line end of its own.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const int rc = tool->read_editor_code(text.c_str(), header, out, &coding_errors);
  if (rc >= 0) return 0;
  if (!coding_errors.empty() && !tool->silent) {
    std::string lines;
    for (size_t i = 1; i < coding_errors.size(); ++i) lines += coding_errors[i] + "\r\n";
    result_list::display_list(lines.c_str(), coding_errors[0].c_str());
  }
  ctrl_focus(control);
  return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(control));
}

int page_break_page::validate() {
  // The text pool starts again with its single text "--".
  footer_code = header_code = "--";
  coding_errors.clear();
  page_section_options options = section_options;
  if (properties_form && break_count < 2) {
    options.apply_section = bc_get(c::APPLY_SECTION) == 1;
    options.pages = bc_get(c::LEFT_PAGES) == 1 ? 1 : bc_get(c::RIGHT_PAGES) == 1 ? 2 : 0;
    options.ignore_first = bc_get(c::IGNORE_FIRST) == 1;
  }
  hpb_entry_s read = *record;
  if (break_count < 2) read.sns_flag = bc_get(c::NEW_SECTION) == 1;
  if (break_count < 2 && read.sns_flag) {
    char text[64] = "";
    cb_get_edit_text(c::PAGE_NO, text, sizeof text);
    if (std::strcmp(text, "(mixed)") == 0) {
      read.page_no = -2;
    } else if (std::strcmp(text, "(continue)") == 0) {
      read.page_no = 0;
    } else {
      int number = 0;
      if (tc_range_check(c::PAGE_NO, "Page Number", text, 1, 1000, &number) != 0) {
        ctrl_focus(c::PAGE_NO);
        return static_cast<int>(ERROR_SOFT | c::PAGE_NO);
      }
      read.page_no = number;
    }
  }
  if (break_count < 2) {
    char section[64] = "";
    cb_get_edit_text(c::SECTION_NAME, section, sizeof section);
    if (std::strcmp(section, "(current)") == 0) section[0] = 0;
    std::snprintf(read.section, sizeof read.section, "%s", section);
  }
  if (properties_form) {
    char type[64] = "";
    cb_get_lb_current_selection(c::BREAK_TYPE, type);
    read.first_flag = std::strcmp(type, "Header Only") == 0;
    read.last_flag = std::strcmp(type, "Footer Only") == 0;
    if ((read.first_flag || read.last_flag) && options.apply_section) {
      tool->say(editing_messages::SECTION_NEEDS_BOTH);
      ctrl_focus(c::BREAK_TYPE);
      return static_cast<int>(ERROR_SOFT | c::BREAK_TYPE);
    }
  }
  const int update = bc_get(c::AUTO_UPDATE) == 1;
  sgml_dialog fields;
  fields.set_defaults(module, hw_page);
  if (break_count > 1) fields.settings |= SD_SETTING_MIXED_VALID;
  if (fields.cb_get_control(c::SPACE_BEFORE, MARGIN_TOP, &read.footer.space, nullptr, 0, "Space Before") != 0) {
    ctrl_focus(c::SPACE_BEFORE);
    return static_cast<int>(ERROR_SOFT | c::SPACE_BEFORE);
  }
  std::string footer, header;
  if (const int rc = read_editor(c::FOOTER_EDITOR, 0, &footer); rc != 0) return rc;
  if (fields.cb_get_control(c::SPACE_AFTER, MARGIN_BOTTOM, &read.header.space, nullptr, 0, "Space After") != 0) {
    ctrl_focus(c::SPACE_AFTER);
    return static_cast<int>(ERROR_SOFT | c::SPACE_AFTER);
  }
  if (const int rc = read_editor(c::HEADER_EDITOR, 1, &header); rc != 0) return rc;
  // Everything read: the record takes the values.
  read.footer.format = read.header.format = HPB_FORMAT_FREE;
  footer_code = footer;
  header_code = header;
  read.footer.text_free = footer_code.data();
  read.header.text_free = header_code.data();
  *record = read;
  section_options = options;
  auto_update = update;
  return 0;
}
