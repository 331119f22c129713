// New Meta Item and General Meta Entry: the two dialogs that name one META
// keyword and its value, and the record they fill.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/head/head_tokens.h"
#include "FrameWork/Format/head/meta_item_choice.h"
#include "FrameWork/Format/head/meta_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/clock_seam.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/window.h"

namespace ht = head_tokens;

void meta_item_s::clear() {
  http_equiv = name = property = content = scheme = "";
  text[0] = 0;
  used = 1;  // text[0] stays the shared empty text
}

bool meta_item_s::store(const char** field, const char* value) {
  *field = "";
  if (!value || !*value) return true;
  const size_t length = std::strlen(value);
  if (used + length + 1 > sizeof text) return false;
  char* at = text + used;
  std::memcpy(at, value, length + 1);
  used += static_cast<int>(length + 1);
  *field = at;
  return true;
}

namespace {

// New Meta Item's controls.
enum : int { NM_NAME = 201, NM_HTTP_EQUIV = 202, NM_PURPOSE = 203, NM_CONTENT = 204, NM_SCHEME = 205 };
// General Meta Entry's controls.
enum : int {
  GM_KEYWORD_LABEL = 201, GM_KEYWORD_COMBO = 202, GM_KEYWORD_EDIT = 203, GM_HELP = 204, GM_VALUE_LABEL = 205,
  GM_VALUE_COMBO = 206, GM_VALUE_EDIT = 207
};
constexpr int LIST_META_NAMES = 3731, LIST_META_HTTP_EQUIVS = 3751;
constexpr char MAKE_A_SELECTION[] = "(make a selection)";

int soft_error(int control) { return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(control)); }

void prepare_meta_fields(sgml_dialog& fields, HWND page) {
  fields.set_defaults(format::instance(), page);
  fields.element_token = ht::META;
}

// A combo's edit text; "(make a selection)" reads as empty.
std::string keyword_text(dialog_page& page, int control) {
  char text[260] = "";
  page.cb_get_edit_text(control, text, sizeof text);
  std::string keyword = text;
  return keyword == MAKE_A_SELECTION ? std::string() : keyword;
}

void refill_combo(dialog_page& page, int control, const std::vector<std::string>& items, const std::string& current) {
  char typed[4096] = "";
  page.cb_get_edit_text(control, typed, sizeof typed);
  page.cb_reset(control);
  for (const std::string& item : items) page.cb_add_string(control, item.c_str());
  page.cb_set_edit_text(control, current.empty() ? typed : current.c_str());
}

int run_modal(dialog_page* page, const char* caption) {
  dialog shown;
  shown.hinstance = format::instance();
  shown.mode = dialog::MODAL;
  if (caption && *caption) std::snprintf(shown.caption, sizeof shown.caption, "%s", caption);
  shown.pages[0] = page;
  return shown.open();
}

}  // namespace

// ---- New Meta Item ----

doc_props_page_b1::doc_props_page_b1(meta_item_s* record) : item(record) {
  std::snprintf(template_name, sizeof template_name, "%s", format::is_edgar_mode() ? "Meta01bDlg" : "Meta01aDlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

doc_props_page_b1::~doc_props_page_b1() = default;

int doc_props_page_b1::load() {
  cb_load_list(module, NM_NAME, LIST_META_NAMES);
  cb_select_lb_item(NM_NAME, 0);
  if (!format::is_edgar_mode()) {
    cb_load_list(module, NM_HTTP_EQUIV, LIST_META_HTTP_EQUIVS);
    cb_select_lb_item(NM_HTTP_EQUIV, 0);
  }
  refresh();
  return 1;
}

void doc_props_page_b1::refresh() {
  SYSTEMTIME today{};
  if (!platform::seam_local_time(&today)) date::wapi_get_local_time(&today, 0);
  const std::string equiv = format::is_edgar_mode() ? std::string() : keyword_text(*this, NM_HTTP_EQUIV);
  const meta_item_choice_s choice = choose_meta_item(keyword_text(*this, NM_NAME), equiv, today, format::app()->app_name);
  if (choice.purpose) tc_set(NM_PURPOSE, choice.purpose);
  else tc_set(NM_PURPOSE, support::load_module_string(module, choice.help_id));
  for (int control : {NM_CONTENT, NM_SCHEME}) choice.enabled ? ctrl_enable(control) : ctrl_disable(control);
  // OK is the dialog's own button here, the sheet's when shown in one.
  if (win::GetDlgItem(hw_page, win::IDOK)) choice.enabled ? ctrl_enable(win::IDOK) : ctrl_disable(win::IDOK);
  else choice.enabled ? button_ok_enable() : button_ok_disable();
  if (!choice.enabled) return;
  refill_combo(*this, NM_CONTENT, choice.contents, choice.content);
  refill_combo(*this, NM_SCHEME, choice.schemes, choice.scheme);
}

int doc_props_page_b1::action() {
  if (c_id != NM_NAME && c_id != NM_HTTP_EQUIV) return 0;
  if (c_ac == win::CBN_EDITCHANGE) {
    refresh();
  } else if (c_ac == win::CBN_SELCHANGE) {
    char chosen[260] = "";
    const int index = cb_get_lb_current_selection(c_id);
    if (index >= 0 && cb_get_lb_item(c_id, index, chosen) >= 0) cb_set_edit_text(c_id, chosen);
    refresh();
  }
  return 0;
}

int doc_props_page_b1::validate() {
  item->clear();
  const bool edgar = format::is_edgar_mode();
  const std::string name = keyword_text(*this, NM_NAME);
  const std::string equiv = edgar ? std::string() : keyword_text(*this, NM_HTTP_EQUIV);
  if (name.empty() == equiv.empty()) {
    mb::ok(module, edgar ? MSG_META_ONE_KEYWORD_EDGAR : MSG_META_ONE_KEYWORD);
    ctrl_focus(NM_NAME);
    return soft_error(NM_NAME);
  }
  if (!name.empty()) item->store(&item->name, name.c_str());
  else item->store(&item->http_equiv, equiv.c_str());
  sgml_dialog fields;
  prepare_meta_fields(fields, hw_page);
  char content[260] = "", scheme[260] = "";
  if (fields.tc_get(NM_CONTENT, "Content", content, 256, 0, ht::A_CONTENT) != 0) {
    ctrl_focus(NM_CONTENT);
    return soft_error(NM_CONTENT);
  }
  if (!edgar && fields.tc_get(NM_SCHEME, "Scheme", scheme, 256, 0, ht::A_SCHEME) != 0) {
    ctrl_focus(NM_SCHEME);
    return soft_error(NM_SCHEME);
  }
  if (!content[0] && !scheme[0]) {
    mb::ok(module, edgar ? MSG_META_NO_VALUE_EDGAR : MSG_META_NO_VALUE);
    ctrl_focus(NM_CONTENT);
    return soft_error(NM_CONTENT);
  }
  item->store(&item->content, content);
  item->store(&item->scheme, scheme);
  return 0;
}

// ---- General Meta Entry ----

doc_props_page_b2::doc_props_page_b2(meta_item_s* record, int help_text, int keyword_list, int content_list,
                                     int keyword_kind)
    : item(record), help_id(help_text), keyword_list_id(keyword_list), content_list_id(content_list),
      kind(keyword_kind) {
  std::snprintf(template_name, sizeof template_name, "%s", "Meta02Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

doc_props_page_b2::~doc_props_page_b2() = default;

int doc_props_page_b2::load() {
  if (kind & 1) tc_set(GM_KEYWORD_LABEL, "&HTTP-Equiv:");
  else if (kind & 4) tc_set(GM_KEYWORD_LABEL, "&Property:");
  const char* keyword = item->http_equiv[0] ? item->http_equiv : item->name[0] ? item->name : item->property;
  if (keyword_list_id) {
    ctrl_hide(GM_KEYWORD_EDIT);
    cb_load_list(module, GM_KEYWORD_COMBO, keyword_list_id);
    cb_set_edit_text(GM_KEYWORD_COMBO, keyword);
  } else {
    ctrl_hide(GM_KEYWORD_COMBO);
    tc_set(GM_KEYWORD_EDIT, keyword);
  }
  if (const char* help = support::load_module_string(module, help_id)) tc_set(GM_HELP, help);
  if (kind & 2) tc_set(GM_VALUE_LABEL, "&Scheme:");
  const char* value = (kind & 2) ? item->scheme : item->content;
  if (content_list_id) {
    ctrl_hide(GM_VALUE_EDIT);
    cb_load_list(module, GM_VALUE_COMBO, content_list_id);
    cb_set_edit_text(GM_VALUE_COMBO, value);
  } else {
    ctrl_hide(GM_VALUE_COMBO);
    tc_set(GM_VALUE_EDIT, value);
  }
  return 1;
}

int doc_props_page_b2::validate() {
  item->clear();
  sgml_dialog fields;
  prepare_meta_fields(fields, hw_page);
  const int keyword_control = keyword_list_id ? GM_KEYWORD_COMBO : GM_KEYWORD_EDIT;
  char keyword[260] = "";
  if (fields.tc_get(keyword_control, "Keyword", keyword, 256, 0, (kind & 1) ? ht::A_HTTP_EQUIV : ht::A_NAME) != 0) {
    ctrl_focus(keyword_control);
    return soft_error(keyword_control);
  }
  if (kind & 1) item->store(&item->http_equiv, keyword);
  else if (kind & 4) item->store(&item->property, keyword);
  else item->store(&item->name, keyword);

  const int value_control = content_list_id ? GM_VALUE_COMBO : GM_VALUE_EDIT;
  std::vector<char> value(META_CONTENT_SIZE, 0);
  const char* label = format::is_edgar_mode() ? "Content" : "Content/Scheme";
  // Required, and shorter than the record's area.
  if (tc_get_field(value_control, label, value.data(), static_cast<int>(value.size()), static_cast<int>(0x80000000u), nullptr) != 0) {
    ctrl_focus(value_control);
    return soft_error(value_control);
  }
  std::vector<char> checked(META_CONTENT_SIZE, 0);
  if (fields.tc_get(value_control, "Data", checked.data(), static_cast<int>(checked.size()) - 1, 0,
                    (kind & 2) ? ht::A_SCHEME : ht::A_CONTENT) != 0) {
    ctrl_focus(value_control);
    return soft_error(value_control);
  }
  if (kind & 2) item->store(&item->scheme, checked.data());
  else item->store(&item->content, checked.data());
  return 0;
}

// ---- Shown modally ----

int show_new_meta_item(meta_item_s* item) {
  doc_props_page_b1 page(item);
  page.release = [](dialog_page*) {};
  return run_modal(&page, "New Meta Item");
}

int show_general_meta_entry(meta_item_s* item, const char* caption, int help_text, int kind) {
  doc_props_page_b2 page(item, help_text, 0, 0, kind);
  page.release = [](dialog_page*) {};
  return run_modal(&page, caption);
}

int show_meta_keywords(meta_item_s* item) {
  doc_props_page_b3 page(item);
  page.release = [](dialog_page*) {};
  return run_modal(&page, "Search/Indexing Keywords");
}
