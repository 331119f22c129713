// Meta Search Keywords: the comma-separated keywords of a META CONTENT shown
// as a list of items, edited one at a time and tidied with the Tools popup.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/head/meta_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/controls.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

namespace {

enum : int {
  KW_LIST = 201, KW_ADD = 202, KW_APPLY = 203, KW_REMOVE = 204, KW_UP = 205, KW_DOWN = 206, KW_TOOLS = 207,
  KW_EDIT = 208, KW_COUNT = 209, KW_SIZE = 210
};

int keyword_soft_error(int control) { return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(control)); }

}  // namespace

doc_props_page_b3::doc_props_page_b3(meta_item_s* record) : item(record), tools(&process_meta_keyword_tools()) {
  std::snprintf(template_name, sizeof template_name, "%s", "Meta03Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

doc_props_page_b3::~doc_props_page_b3() = default;

int doc_props_page_b3::load() {
  const int cut = keywords.load(item->content);
  keywords.selected = selected = -1;
  show_list();
  if (cut) mb::ok(module, MSG_META_KEYWORDS_TRUNCATED);
  refresh();
  return 1;
}

// The list box filled again from the items, the selection shown.
void doc_props_page_b3::show_list() {
  lb_reset(KW_LIST);
  for (const std::string& keyword : keywords.items) lb_add_string(KW_LIST, keyword.c_str());
  selected = keywords.selected;
  if (selected >= 0) lb_select(KW_LIST, selected);
}

void doc_props_page_b3::show_selected() {
  tc_set(KW_EDIT, keywords.selected_text().c_str());
}

void doc_props_page_b3::refresh() {
  char number[32];
  std::snprintf(number, sizeof number, "%d", static_cast<int>(keywords.items.size()));
  tc_set(KW_COUNT, number);
  std::snprintf(number, sizeof number, "%zu", keywords.size_bytes());
  tc_set(KW_SIZE, number);
  char text[300] = "";
  tc_get(KW_EDIT, text, sizeof text);
  auto set = [this](int control, bool on) { on ? ctrl_enable(control) : ctrl_disable(control); };
  if (selected < 0) {
    set(KW_ADD, text[0] != 0);
    for (int control : {KW_APPLY, KW_REMOVE, KW_UP, KW_DOWN}) set(control, false);
    return;
  }
  set(KW_REMOVE, true);
  const bool same = keywords.items[static_cast<size_t>(selected)] == text;
  set(KW_ADD, !same);
  set(KW_APPLY, !same);
  set(KW_UP, selected > 0);
  set(KW_DOWN, selected < static_cast<int>(keywords.items.size()) - 1);
}

// The edit's text when Add or Apply may use it; else the message was shown.
int doc_props_page_b3::checked_edit_text(char* text, int size) {
  tc_get(KW_EDIT, text, size);
  const int verdict = keywords.check(text);
  if (verdict == 0) return 0;
  if (verdict == MSG_META_KEYWORD_DUPLICATE) mb::ok(module, MSG_META_KEYWORD_DUPLICATE, text);
  else mb::ok(module, MSG_META_KEYWORD_SYNTAX);
  ctrl_focus(KW_EDIT);
  return keyword_soft_error(KW_EDIT);
}

int doc_props_page_b3::action() {
  char text[300] = "";
  int result = 0;
  switch (c_id) {
    case KW_LIST:
      if (c_ac != static_cast<int>(win::LBN_SELCHANGE)) return 0;
      keywords.select(lb_get_current_selection(KW_LIST));
      selected = keywords.selected;
      show_selected();
      refresh();
      return 0;
    case KW_EDIT:
      if (c_ac == static_cast<int>(win::EN_CHANGE)) refresh();
      return 0;
    case KW_ADD:
      if ((result = checked_edit_text(text, sizeof text)) != 0) return result;
      keywords.add(text);
      break;
    case KW_APPLY:
      if (keywords.selected < 0) return 0;
      if ((result = checked_edit_text(text, sizeof text)) != 0) return result;
      keywords.apply(text);
      break;
    case KW_REMOVE:
      if ((result = keywords.remove()) != 0) return result;
      show_list();
      show_selected();
      refresh();
      return 0;
    case KW_UP:
      if ((result = keywords.move_up()) != 0) return result;
      break;
    case KW_DOWN:
      if ((result = keywords.move_down()) != 0) return result;
      break;
    case KW_TOOLS:
      return tools_popup();
    default:
      return 0;
  }
  show_list();
  refresh();
  return 0;
}

int doc_props_page_b3::apply_tool(int function) {
  switch (function) {
    case DOCUMENT_META_TOOLS_CASE:
      keywords.change_case(*tools);
      break;
    case DOCUMENT_META_TOOLS_DUPLICATES: {
      int removed = 0;
      const int message = keywords.remove_duplicates(&removed);
      if (message == MSG_META_DUPLICATES) mb::ok(module, message, removed);
      else mb::ok(module, message);
      break;
    }
    case DOCUMENT_META_TOOLS_SORT:
      keywords.sort(*tools);
      break;
    case DOCUMENT_META_TOOLS_CLEAR:
      keywords.clear();
      break;
    default:
      break;
  }
  keywords.selected = -1;
  show_list();
  tc_set(KW_EDIT, "");
  refresh();
  return 0;
}

int doc_props_page_b3::tools_popup() {
  win::HMENU menu = win::LoadMenuA(module, META_KEYWORD_TOOLS_MENU);
  if (!menu) {
    const uint32_t error = win::GetLastError();
    mb::internal("doc_props_page_b3::tools", 1, static_cast<int>(error));
    return static_cast<int>(ERROR_WINDOWS_API | error);
  }
  win::HMENU popup = win::GetSubMenu(menu, 0);
  if (!popup) {
    const uint32_t error = win::GetLastError();
    win::DestroyMenu(menu);
    mb::internal("doc_props_page_b3::tools", 2, static_cast<int>(error));
    return static_cast<int>(ERROR_WINDOWS_API | error);
  }
  win::RECT button{};
  win::GetWindowRect(win::GetDlgItem(hw_page, KW_TOOLS), &button);
  const win::POINT corner{button.left, button.bottom};
  int chosen = 0;
  if (auto* menus = static_cast<menu_support*>(format::app()->menu)) {
    menus->set_menu_state(popup);
    chosen = menus->track_popup_return_code(popup, &corner);
  }
  win::DestroyMenu(menu);
  return apply_tool(chosen);
}

int doc_props_page_b3::validate() {
  char text[300] = "";
  tc_get(KW_EDIT, text, sizeof text);
  if (keywords.selected_text() != text) {
    if (mb::ok_cancel(module, MSG_META_KEYWORD_UNAPPLIED) != win::IDOK) {
      ctrl_focus(KW_EDIT);
      return keyword_soft_error(KW_EDIT);
    }
  }
  const std::string joined = keywords.join();
  item->clear();
  item->store(&item->content, joined.c_str());
  item->store(&item->name, "Keywords");
  return 0;
}
