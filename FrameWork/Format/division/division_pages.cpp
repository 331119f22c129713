// The division tool's dialogs: the choice among nested divisions (with the
// removal form), the division page, and the division property sheet with
// the CSS format, position, border, background and event pages.
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Format/css/css_page.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/division/division.h"
#include "FrameWork/Format/division/division_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Forms/events/events_page.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace dv = division_tokens;

namespace {

// The edit window's messages: select an area, and set the caret.
constexpr uint32_t EDIT_SELECT_MESSAGE = 2482, EDIT_CARET_MESSAGE = 2436;

void send_area(HWND window, uint32_t message, WPARAM wparam, const edit_area_s* area) {
  if (window != nullptr) win::SendMessageA(window, message, wparam, reinterpret_cast<LPARAM>(area));
}

}  // namespace

// ---- The choice among nested divisions ----

div_stack_page::div_stack_page(edit_data_exchange* given, const std::vector<div_stack_entry_s>& given_records,
                               division* owner, bool removal)
    : exchange(given), records(given_records), tool(owner) {
  std::snprintf(template_name, sizeof template_name, "%s", removal ? "DivisionSelect02Dlg" : "DivisionSelect01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

int div_stack_page::load() {
  int stops[5] = {29, 63, 90, 115, 185};
  win::SendDlgItemMessageA(hw_page, 201, win::LB_SETTABSTOPS, 5, reinterpret_cast<LPARAM>(stops));
  for (size_t i = 0; i < records.size(); ++i) {
    const div_stack_entry_s& r = records[i];
    char line[256];
    std::snprintf(line, sizeof line, "%d\tDIV\t%d\t%d\t%s\t%s", static_cast<int>(i) + 1, r.start_y + 1, r.start_x + 1,
                  r.id, r.color);
    win::SendDlgItemMessageA(hw_page, 201, win::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  return 1;
}

int div_stack_page::action() {
  if (c_id != 201) return 0;
  const int line = static_cast<int>(win::SendDlgItemMessageA(hw_page, 201, win::LB_GETCURSEL, 0, 0));
  if (line < 0 || line >= static_cast<int>(records.size())) return 0;
  if (c_ac == win::LBN_SELCHANGE) {
    const div_stack_entry_s& r = records[static_cast<size_t>(line)];
    cb::set_edit_text(hw_page, 202, r.tag);
    // The division marked in the edit window.
    HWND window = exchange != nullptr ? exchange->window : nullptr;
    edit_area_s whole{r.start_x, r.start_y, r.end_x, r.end_y};
    if (tool != nullptr && tool->find_closing_div(&whole) == 0) {
      const edit_area_s marked{r.start_x, r.start_y, whole.end_x, whole.end_y};
      send_area(window, EDIT_SELECT_MESSAGE, 0x20000000, &marked);
    } else {
      send_area(window, EDIT_SELECT_MESSAGE, 0, nullptr);
    }
    const edit_area_s caret{r.start_x, r.start_y, r.start_x, r.start_y};
    send_area(window, EDIT_CARET_MESSAGE, 2, &caret);
  } else if (c_ac == win::LBN_DBLCLK) {
    win::PostMessageA(win::GetParent(hw_page), win::WM_COMMAND, win::IDOK, 0);
  }
  return 0;
}

int div_stack_page::validate() {
  const int line = static_cast<int>(win::SendDlgItemMessageA(hw_page, 201, win::LB_GETCURSEL, 0, 0));
  if (line < 0 || line >= static_cast<int>(records.size())) {
    mb::ok(format::instance(), dv::MESSAGE_SELECT_DIVISION);
    ctrl_focus(201);
    return static_cast<int>(0x800000C9u);
  }
  chosen = line;
  delete_content = win::SendDlgItemMessageA(hw_page, 203, win::BM_GETCHECK, 0, 0) == win::BST_CHECKED ? 1 : 0;
  return 0;
}

// ---- The division page ----

div_props_page::div_props_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "DivisionProps01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

int div_props_page::load() {
  sgml_dialog fields;
  fields.set_defaults(module, hw_page);
  fields.element_token = dv::DIV;
  if (divisions > 1) fields.settings |= SD_SETTING_MIXED_VALID;
  cb::set_edit_text(hw_page, 201, id);
  cb::set_edit_text(hw_page, 202, title);
  if (format::is_edgar_mode() && (css_class[0] == 0 || std::strcmp(css_class, "(default)") == 0)) {
    ctrl_hide(203);
    ctrl_hide(204);
  } else {
    fields.cb_set_control_p(204, dv::A_CLASS, css_class, 0);
  }
  fields.cb_set_control_l(205, dv::LIST_DIVISION_WIDTHS, width, 0);
  fields.cb_set_control_l(206, dv::LIST_DIVISION_HEIGHTS, height, 0);
  fields.cb_set_control_p(207, dv::P_OVERFLOW, overflow, 0);
  fields.cb_set_control_p(208, dv::A_ALIGN, align, 0);
  return 1;
}

int div_props_page::validate() {
  sgml_dialog fields;
  fields.set_defaults(module, hw_page);
  fields.element_token = dv::DIV;
  if (divisions > 1) fields.settings |= SD_SETTING_MIXED_VALID;
  std::vector<char> text(4096, 0);
  struct text_field_s {
    int control;
    uint32_t token;
    const char* label;
    char* out;
    size_t size;
  } texts[] = {{201, dv::A_ID, "ID", id, sizeof id},
               {202, dv::A_TITLE, "Title", title, sizeof title},
               {204, dv::A_CLASS, "CLASS", css_class, sizeof css_class}};
  char read[3][2048] = {};
  for (size_t i = 0; i < 3; ++i) {
    const text_field_s& f = texts[i];
    if (f.control == 204 && !win::IsWindowVisible(win::GetDlgItem(hw_page, 204))) continue;
    text[0] = 0;
    uint32_t word = dv::NOT_SET;
    if (fields.cb_get_control(f.control, f.token, &word, text.data(), 0, f.label) != 0) {
      ctrl_focus(f.control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(f.control));
    }
    std::snprintf(read[i], f.size < sizeof read[i] ? f.size : sizeof read[i], "%s", text.data());
  }
  struct value_field_s {
    int control;
    uint32_t token;
    const char* label;
    uint32_t* out;
  } values[] = {{205, dv::P_WIDTH, "Division Width", &width},
                {206, dv::P_HEIGHT, "Minimum Height", &height},
                {207, dv::P_OVERFLOW, "Overflow", &overflow},
                {208, dv::A_ALIGN, "ALIGN", &align}};
  uint32_t words[4];
  for (size_t i = 0; i < 4; ++i) {
    const value_field_s& f = values[i];
    text[0] = 0;
    words[i] = dv::NOT_SET;
    if (fields.cb_get_control(f.control, f.token, &words[i], text.data(), 0, f.label) != 0) {
      ctrl_focus(f.control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(f.control));
    }
  }
  for (size_t i = 0; i < 3; ++i) {
    if (texts[i].control == 204 && !win::IsWindowVisible(win::GetDlgItem(hw_page, 204))) continue;
    std::snprintf(texts[i].out, texts[i].size, "%s", read[i]);
  }
  for (size_t i = 0; i < 4; ++i) *values[i].out = words[i];
  return 0;
}

// ---- The division property sheet ----

int division::parameters_to_div(html_div* element) {
  char text[2048];
  const struct {
    const char* name;
    char* html_element::*field;
  } texts[] = {{"Class", &html_element::attr_class}, {"ID", &html_element::attr_id}, {"Title", &html_element::attr_title}};
  for (const auto& t : texts)
    if (parameters.get_parameter(t.name, text, sizeof text, nullptr) >= 0)
      css_text_to_element(element, text, &(element->*t.field));
  const struct {
    const char* name;
    uint32_t token;
    uint32_t* out;
  } words[] = {{"Width", dv::P_WIDTH, &element->css_width},
               {"Height", dv::P_HEIGHT, &element->css_height},
               {"Overflow", dv::P_OVERFLOW, &element->css_overflow},
               {"Align", dv::A_ALIGN, &element->attr_align}};
  for (const auto& w : words) {
    if (parameters.get_parameter(w.name, text, sizeof text, nullptr) < 0 || text[0] == 0) continue;
    // A number with its unit, or a keyword of the property as a DIV's tag
    // reads it.
    uint32_t word = dv::NOT_SET;
    const bool css = (w.token & 0xF0000000u) == 0x70000000u;
    const char* const* keywords =
        css ? sgml_element::get_css_keyword_list(w.token) : sgml_element::get_attribute_keyword_list(w.token);
    const int ordinal = sgml_element::keyword_to_ordinal(keywords, text, css ? 1u : 0u);
    if (ordinal >= 0)
      word = dv::keyword(static_cast<uint32_t>(ordinal));
    else if (xString::string_to_pvalue(text, &word) < 0 || sgml_element::is_keyword(word))
      return ERROR_SYNTAX;
    *w.out = word;
  }
  return 0;
}

int division::div_dialog(html_div* element, int divisions, const char* caption) {
  // Parameter text without "Query": no dialog.
  if (parameters.is_no_query() || (parameters.has_parameters() != 0 && !parameters.is_query()))
    return parameters_to_div(element);
  // The folder background images are picked in and written relative to: the
  // document's BASE element, its path or its file's folder.
  char base[4096] = "";
  int flags = 0;
  if (document == nullptr || file::qualify_url(document, "", base, &flags) < 0) base[0] = 0;
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  // 1.
  auto* page = new div_props_page;
  css_text_from_element(element, element->attr_class, page->css_class, sizeof page->css_class);
  css_text_from_element(element, element->attr_id, page->id, sizeof page->id);
  css_text_from_element(element, element->attr_title, page->title, sizeof page->title);
  page->width = element->css_width;
  page->height = element->css_height;
  page->overflow = element->css_overflow;
  page->align = element->attr_align;
  page->divisions = divisions;
  int next = 0;
  sheet.pages[next++] = page;
  // 2. to 5.
  css_format_page* format_page = css_format_page::create_page(element, 0);
  css_position_page* position = css_position_page::create_page(element);
  if (position == nullptr) {
    delete page;
    delete format_page;
    return ERROR_CONDITION;
  }
  css_border_page* border = css_border_page::create_page(element);
  border->flags |= css_border_page::ALL_PRESETS;
  css_backgnd_page* background = css_backgnd_page::create_page(element, base);
  for (css_page* p : std::initializer_list<css_page*>{format_page, position, border, background}) {
    p->element_count = divisions;
    sheet.pages[next++] = p;
  }
  // 6.
  events_page* events = nullptr;
  if (!format::is_edgar_mode() || element->has_events() != 0) {
    events = static_cast<events_page*>(events_page::create_page(element, 0));
    if (events != nullptr) {
      events->release = [](dialog_page* made) { events_page::delete_page(made); };
      sheet.pages[next++] = events;
    }
  }
  const int opened = sheet.open();
  if (opened < 0) return opened;
  // The values back into the property object.
  css_text_to_element(element, page->css_class, &element->attr_class);
  css_text_to_element(element, page->id, &element->attr_id);
  css_text_to_element(element, page->title, &element->attr_title);
  element->css_width = page->width;
  element->css_height = page->height;
  element->css_overflow = page->overflow;
  element->attr_align = page->align;
  for (css_page* p : std::initializer_list<css_page*>{format_page, position, border, background})
    p->page_to_element_data(element);
  if (events != nullptr) events->page_to_element_data(element);
  return 0;
}
