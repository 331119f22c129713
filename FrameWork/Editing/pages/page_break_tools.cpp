// The header and footer tools of the page-break page: the commands of its
// tool controls, the templates and tools popups, the page-number and link
// dialogs, and saving the dialog's values as the default style.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Editing/pages/page_break_page.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/custom_control_messages.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace cmd = page_break_commands;

namespace {

// The lists of the number and link dialogs.
constexpr int LIST_PREFIX = 5250, LIST_SUFFIX = 5260, LIST_NUMBER_TYPE = 5270, LIST_TOC_BOOKMARK = 5280,
              LIST_INDEX_BOOKMARK = 5290, LIST_TOC_TEXT = 5300, LIST_INDEX_TEXT = 5310;
// Both dialogs number their controls from 201, so 201 is PREFIX in the page-number dialog and
// BOOKMARK in the link dialogs. Each set holds only in the methods of its own dialog.
constexpr int PREFIX = 201, SUFFIX = 202, NUMBER_TYPE = 203, EXAMPLE = 204;
constexpr int BOOKMARK = 201, LINK_TEXT = 202, TITLE = 203, BOLD = 204, ITALIC = 205;
constexpr int COMBO_SELECTION_CHANGED = 1, COMBO_EDIT_CHANGED = 5;
// The second keyword of font-weight and of font-style: bold and italic.
constexpr uint32_t KEYWORD_SECOND = 0x38000002u;
// The mark of a keyword word.
constexpr uint32_t KEYWORD_WORD = 0x38000000u;

// Remembered for the process: the page number's parts and each link kind's
// values.
struct number_memory_s {
  // The type keeps one character at most, since validate() stores only the first one. Three empty
  // strings mean that no page number has been accepted yet, and load() then shows the first type
  // of the list.
  char prefix[256] = "", type[16] = "", suffix[256] = "";
};
number_memory_s& number_memory() {
  static number_memory_s kept;
  return kept;
}
struct link_memory_s {
  char bookmark[256] = "", text[256] = "", title[256] = "";
  int bold = 0, italic = 0;
};
// Slot 0 is the table-of-contents link and slot 1 the index link; any nonzero index_kind selects
// slot 1. The reference is to the stored values themselves, so validate() changes them by writing
// through it.
link_memory_s& link_memory(int index_kind) {
  static link_memory_s kept[2];
  return kept[index_kind ? 1 : 0];
}

// The application's last mouse point, where popups open.
win::POINT last_mouse_point() {
  const dll_control_s* app = editing::app();
  return win::POINT{app->cf_def_popup[0], app->cf_def_popup[1]};
}

// A dialog of one page, the page the caller's; the answer of dialog::open.
int run_dialog(dialog_page* page, const char* caption) {
  dialog box;
  box.hinstance = editing::instance();
  box.mode = dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", caption);
  box.pages[0] = page;
  const int result = box.open();
  // The page is the caller's local object and is read again after the return, for its inserted
  // text. The box therefore lets go of it before the box itself is destroyed.
  box.pages[0] = nullptr;
  return result;
}

// An element's texts: "" for none, "(mixed)" for texts that differ.
std::string element_text(const html_element& values, const char* text) {
  // The markers are told by address and not by their characters, so this must be given the
  // element's own pointers; a copy of a marker would pass for ordinary text. The result is a copy
  // that does not depend on the element.
  if (text == nullptr || text == values.default_marker || text == values.error_marker) return "";
  if (text == values.mixed_marker) return "(mixed)";
  return text;
}

// A style's word as an element's: none (0 or -1) is not set.
uint32_t element_word(uint32_t word) { return word == 0 || word == 0xFFFFFFFFu ? HE_NOT_SET : word; }

// The block style of a header or footer and the element the border,
// format and background pages edit: the four borders, paddings and fill.
he_css_border_s html_element::* const element_sides[4] = {&html_element::border_top, &html_element::border_right,
                                                          &html_element::border_bottom, &html_element::border_left};

// The way into the border, format and background pages. A border or padding word of 0 or
// 0xFFFFFFFF arrives there as HE_NOT_SET, so a side that element_to_style() cleared with -1 comes
// back as unset the next time.
void style_to_element(const hpb_style_s& style, html_element* values) {
  for (int i = 0; i < 4; ++i) {
    const hpb_border_s& from = style.borders[i];
    he_css_border_s& side = values->*element_sides[i];
    side.style = element_word(from.style);
    side.width = element_word(from.width);
    values->set_string(from.color, &side.color, 1);
    unsigned long rgb = 0;
    // Each colour is kept twice, as text and as a number. A colour the palette can read gives its
    // number, "(mixed)" gives HE_MIXED, and an empty or unreadable text gives HE_NOT_SET. The
    // mixed text is tested first, so that it is not looked up as a colour.
    side.color_rgb = from.color[0] != 0 && std::strcmp(from.color, "(mixed)") != 0 &&
                             color_palette::string_to_rgb(from.color, &rgb, 0) >= 0
                         ? static_cast<uint32_t>(rgb)
                         : (std::strcmp(from.color, "(mixed)") == 0 ? HE_MIXED : HE_NOT_SET);
  }
  const uint32_t paddings[4] = {style.padding_top, style.padding_right, style.padding_bottom, style.padding_left};
  values->css_padding_top = element_word(paddings[0]);
  values->css_padding_right = element_word(paddings[1]);
  values->css_padding_bottom = element_word(paddings[2]);
  values->css_padding_left = element_word(paddings[3]);
  values->set_string(style.background_color, &values->css_background_color, 1);
}

// After OK: a side with a border gets its colour as a name, its style as a
// keyword word and its width; a side without one an empty colour and -1.
void element_to_style(const html_element& values, const bc_border_s* shown, hpb_style_s* style) {
  // Whether a side has a border is decided by its style alone: with no style, its colour and width
  // are dropped as well, whatever the pages left in them.
  for (int i = 0; i < 4; ++i) {
    const he_css_border_s& side = values.*element_sides[i];
    hpb_border_s& to = style->borders[i];
    if (side.style == HE_NOT_SET) {
      to.color[0] = 0;
      to.style = to.width = 0xFFFFFFFFu;
      continue;
    }
    std::string color = element_text(values, side.color);
    // A border may be on show in a colour the element has no text for. The number the border page
    // displays is then turned into a name, but only when it fits in 24 bits; a greater value is no
    // RGB colour and leaves the name empty.
    if (color.empty() && shown[i].color <= 0xFFFFFFu) {
      char name[64] = "";
      color_palette::rgb_to_name(shown[i].color, name, 0);
      color = name;
    }
    std::snprintf(to.color, sizeof to.color, "%s", color.c_str());
    // A plain style number gets the keyword mark, so 2 becomes 0x38000002, and a word already
    // carrying the mark is not altered by the OR. HE_MIXED has to be passed by, because adding
    // bits could turn it into another value.
    to.style = side.style == HE_MIXED ? HE_MIXED : (side.style | KEYWORD_WORD);
    to.width = side.width;
  }
  style->padding_top = values.css_padding_top;
  style->padding_right = values.css_padding_right;
  style->padding_bottom = values.css_padding_bottom;
  style->padding_left = values.css_padding_left;
  std::snprintf(style->background_color, sizeof style->background_color, "%s",
                element_text(values, values.css_background_color).c_str());
}

}  // namespace

// ---- The page's tools ----

int page_break_page::tools(int command) {
  // One switch serves the tool controls and the tools popup, which hands its chosen item number
  // straight to this method. The menu's item numbers must therefore be the command numbers tested
  // here.
  switch (command) {
    case cmd::BACKGROUND:
    case cmd::FONT:
    case cmd::PICTURE:
    case cmd::TABLE:
    case cmd::COLUMN_WIDTHS:
      // These commands work on the header or footer editor that has the focus. With none, the
      // command does nothing and counts as done, so no message appears.
      if (focused_editor < 0) return 0;
      return pv_ctrl::execute_menu_function(hw_page, focused_editor, command);
    case cmd::INSERT_FIELD:
      if (focused_editor < 0) return 0;
      return pv_ctrl::execute_menu_function(hw_page, focused_editor, cmd::FIELD_INSERT_INSERT);
    case cmd::PAGE_NUMBER: return insert_page_number();
    case cmd::TOC_LINK: return insert_link(0);
    case cmd::INDEX_LINK: return insert_link(1);
    case cmd::INSERT_PAGE: return templates_popup();
    case cmd::BORDERS: return block_style_dialog();
    case cmd::SAVE_DEFAULT: {
      // Nothing is saved unless validate() answers 0; any other verdict, negative or positive,
      // goes back to the caller as it is.
      const int verdict = validate();
      if (verdict != 0) return verdict;
      return editing::save_page_break_default(record, nullptr);
    }
    default: return ERROR_EOD;
  }
}

// Loads the popup, tracks it at the last mouse point and runs the chosen command through tools().
// Both ways of failing report an internal error, numbered 1 for the menu and 2 for its submenu,
// and return ERROR_CONDITION.
int page_break_page::tools_popup() {
  auto* menus = static_cast<menu_support*>(editing::app()->menu);
  win::HMENU menu = menus != nullptr ? menus->load_menu_object(module, "PageBreakSetup01aPopup") : nullptr;
  if (menu == nullptr) {
    mb::internal("page_break_page::tools", 1, static_cast<int>(win::GetLastError()));
    return ERROR_CONDITION;
  }
  // What is shown is the first submenu of the loaded menu. It belongs to that menu and goes with
  // it, so only `menu` is destroyed.
  win::HMENU functions = win::GetSubMenu(menu, 0);
  if (functions == nullptr) {
    win::DestroyMenu(menu);
    mb::internal("page_break_page::tools", 2, static_cast<int>(win::GetLastError()));
    return ERROR_CONDITION;
  }
  const win::POINT at = last_mouse_point();
  const int chosen = menus->track_popup_return_code(functions, &at);
  // The choice is a plain number by now, so the menu can go before the command runs, which may
  // open a dialog of its own. A choice of 0 or less runs no command and gives 0.
  win::DestroyMenu(menu);
  const int result = chosen > 0 ? tools(chosen) : 0;
  // The rules are applied again after every popup that was shown, even when nothing was chosen or
  // the command failed.
  apply_rules();
  return result;
}

int page_break_page::templates_popup() {
  if (focused_editor < 0) return 0;
  load_templates();
  auto* menus = static_cast<menu_support*>(editing::app()->menu);
  win::HMENU menu = menus != nullptr ? win::CreatePopupMenu() : nullptr;
  if (menu == nullptr) {
    mb::internal("page_break_page::templates_popup", 1, -1);
    return ERROR_CONDITION;
  }
  // An item's number is FIRST_TEMPLATE plus its index, so the third template is FIRST_TEMPLATE +
  // 2. Taking the base off again gives the index, and for that the list must stay unchanged while
  // the menu is open.
  for (size_t i = 0; i < templates.size(); ++i)
    menu_support::append_item(menu, cmd::FIRST_TEMPLATE + static_cast<int>(i), templates[i].name.c_str(), 0);
  const win::POINT at = last_mouse_point();
  const int chosen = menus->track_popup_return_code(menu, &at);
  win::DestroyMenu(menu);
  const int index = chosen - cmd::FIRST_TEMPLATE;
  // A popup closed without a choice gives 0, which falls below the first index and returns 0. A
  // negative code from the tracking is passed on, and a number past the last template is ignored.
  if (index < 0 || index >= static_cast<int>(templates.size())) return chosen < 0 ? chosen : 0;
  pv_ctrl::set_text(hw_page, focused_editor, templates[static_cast<size_t>(index)].code.c_str());
  return 0;
}

// Edits the style of the focused header or footer on three property pages that share one element.
// The record is written only at the very end, so a sheet that ends with a negative code leaves the
// style as it was.
int page_break_page::block_style_dialog() {
  if (focused_editor < 0) {
    tool->say(editing_messages::SELECT_HEADER_OR_FOOTER);
    return ERROR_CANCEL;
  }
  const bool footer = focused_editor == page_break_controls::FOOTER_EDITOR;
  // A reference into the record, so the final element_to_style() changes the record directly. Any
  // focused editor other than the footer's is taken as the header's.
  hpb_style_s& style = footer ? record->footer.style_default : record->header.style_default;
  // The block's style as an element the format library's pages edit.
  html_element values;
  style_to_element(style, &values);
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", footer ? "Properties for Footer" : "Properties for Header");
  css_border_page* borders = css_border_page::create_page(&values);
  css_format_page* paddings = css_format_page::create_page(&values, 1);
  css_backgnd_page* fill = css_backgnd_page::create_page(&values, document_path.c_str());
  fill->color_only = true;
  sheet.pages[0] = borders;
  sheet.pages[1] = paddings;
  sheet.pages[2] = fill;
  const int opened = sheet.open();
  if (opened < 0) return opened;
  // The pages are still read after open() has returned, so the sheet must live until the shown
  // borders have been copied. Each page adds its own part to the same element, and only the
  // finished element goes to the style.
  borders->page_to_element_data(&values);
  paddings->page_to_element_data(&values);
  fill->page_to_element_data(&values);
  bc_border_s shown[4];
  for (int i = 0; i < 4; ++i) shown[i] = borders->sides[i].border;
  element_to_style(values, shown, &style);
  return 0;
}

// The dialog leaves the finished field in number.inserted when its validate() succeeds. A negative
// result returns before the editor is touched.
int page_break_page::insert_page_number() {
  if (focused_editor < 0) return 0;
  page_break_number number(tool);
  const int result = run_dialog(&number, "Insert Auto Page Number");
  if (result < 0) return result;
  pv_ctrl::insert_string(hw_page, focused_editor, number.inserted.c_str());
  // The focus returns to the editor, so that typing can go on there once the dialog has closed.
  win::SetFocus(win::GetDlgItem(hw_page, focused_editor));
  return 0;
}

int page_break_page::insert_link(int index_kind) {
  if (focused_editor < 0) return 0;
  page_break_link link(tool, index_kind);
  const int result = run_dialog(&link, index_kind ? "Index Link" : "Table of Contents Link");
  if (result < 0) return result;
  pv_ctrl::insert_string(hw_page, focused_editor, link.inserted.c_str());
  win::SetFocus(win::GetDlgItem(hw_page, focused_editor));
  return 0;
}

// ---- The page-number dialog ----

page_break_number::page_break_number(editing* owner) : tool(owner) {
  std::snprintf(template_name, sizeof template_name, "%s", "HTMLPageProps03Dlg");
  module = editing::instance();
}

int page_break_number::load() {
  const number_memory_s& kept = number_memory();
  cb_load_list(module, PREFIX, LIST_PREFIX);
  cb_set_edit_text(PREFIX, kept.prefix);
  cb_load_list(module, NUMBER_TYPE, LIST_NUMBER_TYPE);
  int shown = 0;
  char item[256];
  // Prefix and suffix are free text, but the type has to be one of the list's items, so the
  // remembered character is looked up there. It must stand alone or before a blank: "1" finds "1"
  // or "1 x" but not "10". With nothing remembered or no match, item 0 stays chosen.
  for (int i = 0; kept.type[0] && cb_get_lb_item(NUMBER_TYPE, i, item) >= 0; ++i)
    if (item[0] == kept.type[0] && (item[1] == 0 || item[1] == ' ')) {
      shown = i;
      break;
    }
  cb_select_lb_item(NUMBER_TYPE, shown);
  cb_load_list(module, SUFFIX, LIST_SUFFIX);
  cb_set_edit_text(SUFFIX, kept.suffix);
  // The example is read back from the controls, so it comes after all three have been filled.
  show_example();
  return 1;
}

void page_break_number::show_example() {
  char prefix[256] = "", type[64] = "", suffix[256] = "";
  cb_get_edit_text(PREFIX, prefix, sizeof prefix);
  cb_get_edit_text(NUMBER_TYPE, type, sizeof type);
  cb_get_edit_text(SUFFIX, suffix, sizeof suffix);
  // Only the first character of the type is shown; the rest of the item's text is left out. Prefix
  // "- ", type "1" and suffix " -" give "- 1 -". An empty type adds nothing.
  const std::string example = std::string(prefix) + (type[0] ? std::string(1, type[0]) : "") + suffix;
  tc::set(hw_page, EXAMPLE, example.c_str());
}

// Keeps the edit fields and the example in step with the user. Changes of the three combo boxes
// end in show_example(); any other control or notification returns at once.
int page_break_number::action() {
  if (c_id == PREFIX && (c_ac == COMBO_SELECTION_CHANGED || c_ac == COMBO_EDIT_CHANGED)) {
    char prefix[256] = "", suffix[256] = "";
    // A chosen item is not in the edit field yet.
    if (c_ac == COMBO_SELECTION_CHANGED) {
      cb_get_lb_current_selection(PREFIX, prefix);
      cb_set_edit_text(PREFIX, prefix);
    } else {
      cb_get_edit_text(PREFIX, prefix, sizeof prefix);
    }
    cb_get_edit_text(SUFFIX, suffix, sizeof suffix);
    // The suffix follows the prefix: suffix_for_prefix() gets the new prefix with the present
    // suffix, and its answer replaces the field. A change of the suffix itself does not work back
    // on the prefix.
    cb_set_edit_text(SUFFIX, editing::suffix_for_prefix(prefix, suffix).c_str());
  } else if ((c_id == NUMBER_TYPE || c_id == SUFFIX) && c_ac == COMBO_SELECTION_CHANGED) {
    char item[256] = "";
    cb_get_lb_current_selection(c_id, item);
    // The chosen text is put in the edit field by hand, because show_example() reads the edit
    // fields and would otherwise still show the old value.
    cb_set_edit_text(c_id, item);
  } else if (!((c_id == NUMBER_TYPE || c_id == SUFFIX) && c_ac == COMBO_EDIT_CHANGED)) {
    return 0;
  }
  show_example();
  return 0;
}

int page_break_number::validate() {
  char prefix[256] = "", type[64] = "", suffix[256] = "";
  cb_get_edit_text(PREFIX, prefix, sizeof prefix);
  cb_get_edit_text(NUMBER_TYPE, type, sizeof type);
  cb_get_edit_text(SUFFIX, suffix, sizeof suffix);
  // The type is the field given the focus on failure, and its control number is carried in the
  // soft error. The remembered values are untouched until this call has succeeded.
  if (tool->page_number_field(prefix, type, suffix, &inserted) < 0) {
    ctrl_focus(NUMBER_TYPE);
    return static_cast<int>(ERROR_SOFT | NUMBER_TYPE);
  }
  number_memory_s& kept = number_memory();
  std::snprintf(kept.prefix, sizeof kept.prefix, "%s", prefix);
  // One character is enough, as load() compares just the first one. An empty type stores an empty
  // string.
  std::snprintf(kept.type, sizeof kept.type, "%c", type[0]);
  std::snprintf(kept.suffix, sizeof kept.suffix, "%s", suffix);
  return 0;
}

// ---- The link dialogs ----

page_break_link::page_break_link(editing* owner, int index) : tool(owner), index_kind(index) {
  std::snprintf(template_name, sizeof template_name, "%s", index ? "HTMLPageProps05Dlg" : "HTMLPageProps04Dlg");
  module = editing::instance();
}

int page_break_link::load() {
  const link_memory_s& kept = link_memory(index_kind);
  cb_load_list(module, BOOKMARK, index_kind ? LIST_INDEX_BOOKMARK : LIST_TOC_BOOKMARK);
  cb_set_edit_text(BOOKMARK, kept.bookmark);
  cb_load_list(module, LINK_TEXT, index_kind ? LIST_INDEX_TEXT : LIST_TOC_TEXT);
  cb_set_edit_text(LINK_TEXT, kept.text);
  tc_set(TITLE, kept.title);
  bc_set(BOLD, kept.bold);
  bc_set(ITALIC, kept.italic);
  return 1;
}

int page_break_link::validate() {
  sgml_access& parser = tool->parser;
  dtd* vocabulary = parser.element.sgml_dtd;
  uint32_t a = 0, href = 0, title_token = 0, weight = 0, style = 0;
  // All five tokens are looked up before any field is read. They come from the vocabulary and not
  // from the user, so a missing one is an internal error and not a message about the input.
  if (vocabulary == nullptr || vocabulary->element_to_token("A", &a) < 0 ||
      vocabulary->attribute_to_token("HREF", &href) < 0 || vocabulary->attribute_to_token("TITLE", &title_token) < 0 ||
      vocabulary->property_to_token("font-weight", &weight) < 0 ||
      vocabulary->property_to_token("font-style", &style) < 0) {
    mb::internal("page_break_link::validate", 1, -1);
    return ERROR_CONDITION;
  }
  sgml_dialog fields;
  fields.set_defaults(module, hw_page);
  char bookmark[256] = "", text[256] = "", title[256] = "";
  if (fields.tc_get(BOOKMARK, "Referenced Bookmark", bookmark, sizeof bookmark, SD_REQUIRED, href) != 0)
    return static_cast<int>(ERROR_SOFT | BOOKMARK);
  cb_get_edit_text(LINK_TEXT, text, sizeof text);
  // The link text is read straight from the combo box, so the check for an empty one is made here.
  // Like the other two fields, it answers with a soft error that names its control.
  if (text[0] == 0) {
    report_required_error(LINK_TEXT, "Link Text");
    ctrl_focus(LINK_TEXT);
    return static_cast<int>(ERROR_SOFT | LINK_TEXT);
  }
  if (fields.tc_get(TITLE, "Popup Title", title, sizeof title, 0, title_token) != 0)
    return static_cast<int>(ERROR_SOFT | TITLE);
  // The title is optional. A text that stands for the default is treated as none, so it is neither
  // remembered nor written as an attribute.
  if (sgml_dialog::is_default(title)) title[0] = 0;
  link_memory_s& kept = link_memory(index_kind);
  std::snprintf(kept.bookmark, sizeof kept.bookmark, "%s", bookmark);
  std::snprintf(kept.text, sizeof kept.text, "%s", text);
  std::snprintf(kept.title, sizeof kept.title, "%s", title);
  // Only a state of exactly 1 counts as checked.
  kept.bold = bc_get(BOLD) == 1;
  kept.italic = bc_get(ITALIC) == 1;
  // The element, through the parser's element record.
  sgml_element& e = parser.element;
  // This is the parser's own record and not a copy, so whatever element it held is replaced by the
  // new link.
  e.clear_element(a);
  // The bookmark is typed without its mark: "chapter1" becomes the target "#chapter1".
  const std::string target = std::string("#") + bookmark;
  e.set_parameter(href, target.c_str());
  if (title[0]) e.set_parameter(title_token, title);
  // Bold and italic are written only when checked. An unchecked box adds no property, so the link
  // then takes the weight and style of the text around it.
  if (kept.bold) e.set_parameter(weight, KEYWORD_SECOND);
  if (kept.italic) e.set_parameter(style, KEYWORD_SECOND);
  char tag[4096];
  if (const int rc = e.element_to_string(tag, sizeof tag); rc < 0) return rc;
  char close[64] = "";
  // The end tag's token is the start tag's with its top four bits replaced by 2, so 0x10000005
  // would become 0x20000005. The angle brackets are added in the next step.
  e.token_to_element((a & 0x0FFFFFFFu) | 0x20000000u, close);
  inserted = std::string(tag) + text + "<" + close + ">";
  return 0;
}
