// The function selection page: reads the list text into function ids, offers
// the functions of a category that are not chosen yet, moves them between
// the two owner-drawn lists and writes the chosen codes back.
#include "FrameWork/Collaboration/editors/func_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/ui/gdi_device.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr char TEMPLATE[] = "FunctionSelect01Dlg";
constexpr char COMMON[] = "Common Functions";
constexpr char ALL[] = "All Functions";
constexpr int GROUP_LIMIT = 1023;
constexpr int LIST_LIMIT = TEXT_BUFFER_SIZE - 1;
constexpr int COMMON_FLAGS = 0x300C, OTHER_FLAGS = 0x3008;
constexpr uint32_t POPUP_FUNCTION = 0x800000;
constexpr int MIN_ITEM_HEIGHT = 24;
constexpr int SEPARATOR = -1;
// System colours of the lists.
constexpr int WINDOW = 5, WINDOW_TEXT = 8, HIGHLIGHT = 13, HIGHLIGHT_TEXT = 14, GREY_TEXT = 17;

COLORREF colour(int index) {
  theme* look = shared_theme();
  return look ? look->getsyscolor(index) : GetSysColor(index);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The menu text as shown: no underline markers, no "...".
std::string shown_menu_text(const char* text) {
  char plain[sizeof(menu_function_s::MenuEntryText) + 1] = {};
  xString::copy_from_underlines(text, plain);
  std::string shown = plain;
  for (size_t at; (at = shown.find("...")) != std::string::npos;) shown.erase(at, 3);
  return shown;
}

}  // namespace

cm_func_page::cm_func_page() { text[0] = 0; }

int cm_func_page::run(cm_func_page* page, const char* title) {
  return collab_editors::run_page(page, TEMPLATE, title);
}

int cm_func_page::item_id(int list, int index) {
  char item[32] = {};
  if (index < 0 || lb_get_item_text(list, index, item) < 0) return 0;
  return std::atoi(item);
}

// Words are codes, or "{Group}" for every function of a group; unknown codes
// are dropped.
void cm_func_page::read_list() {
  const char* at = text;
  while (*at != 0) {
    while (is_blank(*at)) ++at;
    const char* start = at;
    while (*at != 0 && !is_blank(*at)) ++at;
    const std::string word(start, at);
    if (word.empty()) break;
    if (word[0] == '{' && word.size() > 2) {
      std::string group = word.substr(1);
      if (!group.empty() && group.back() == '}') group.pop_back();
      std::vector<int> ids(GROUP_LIMIT);
      const int found = menu_static::get_functions_in_group(group.c_str(), ids.data(), GROUP_LIMIT);
      const int count = found < 0 ? (found & 0xFFFF) : found;
      for (int i = 0; i < count && i < GROUP_LIMIT; ++i) selected_functions.push_back(ids[i]);
      continue;
    }
    int id = 0;
    if (menu_static::find_function(word.c_str(), &id, nullptr) >= 0 && id != 0) selected_functions.push_back(id);
  }
}

int cm_func_page::load() {
  selected_functions.clear();
  selected_functions.reserve(100);
  // The window layer's lists ask no item size, so the page gives it.
  for (int list : {AVAILABLE, SELECTED})
    SendDlgItemMessageA(hw_page, list, LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(item_height(list)));
  read_list();
  cb_reset(CATEGORY);
  cb_add_string(CATEGORY, COMMON);
  cb_add_string(CATEGORY, ALL);
  if (menu_static::cb_add_classes(hw_page, CATEGORY, 3) >= 0) cb_select_lb_item(CATEGORY, 0);
  fill_available();
  lb_reset(SELECTED);
  for (int32_t id : selected_functions) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", id);
    lb_add_string(SELECTED, number);
  }
  update_buttons();
  return 1;
}

void cm_func_page::fill_available() {
  std::vector<int> exclude(selected_functions.begin(), selected_functions.end());
  exclude.push_back(0);
  lb_reset(AVAILABLE);
  char category[256] = {};
  cb_get_lb_current_selection(CATEGORY, category);
  const bool common = category[0] == 0 || std::strcmp(category, COMMON) == 0;
  const bool any_class = common || std::strcmp(category, ALL) == 0;
  menu_static::lb_add_functions(hw_page, AVAILABLE, common ? COMMON_FLAGS : OTHER_FLAGS,
                                any_class ? nullptr : category, exclude.data());
}

void cm_func_page::update_buttons() {
  char item[32] = {};
  const int available = lb_get_current_selection(AVAILABLE);
  if (available >= 0) lb_get_item_text(AVAILABLE, available, item);
  if (available >= 0 && std::strcmp(item, "-1") != 0)
    ctrl_enable(ADD);
  else
    ctrl_disable(ADD);
  if (lb_get_current_selection(SELECTED) >= 0)
    ctrl_enable(REMOVE);
  else
    ctrl_disable(REMOVE);
}

// Selects the item now at index, or the one before when index was the last.
static void select_after_delete(dialog_page* page, int list, int index) {
  const int count = page->lb_get_item_count(list);
  if (count <= 0) return;
  page->lb_select(list, index < count ? index : count - 1);
}

void cm_func_page::add_selected(bool close) {
  const int index = lb_get_current_selection(AVAILABLE);
  if (index < 0) return;
  const int id = item_id(AVAILABLE, index);
  if (id == SEPARATOR || id == 0) return;
  selected_functions.push_back(id);
  lb_delete_string(AVAILABLE, index);
  select_after_delete(this, AVAILABLE, index);
  char number[16];
  std::snprintf(number, sizeof number, "%d", id);
  const int added = lb_add_string(SELECTED, number);
  if (added >= 0) lb_select(SELECTED, added);
  if (close)
    post_ok();
  else
    update_buttons();
}

void cm_func_page::remove_selected() {
  const int index = lb_get_current_selection(SELECTED);
  if (index < 0) return;
  const int id = item_id(SELECTED, index);
  auto found = std::find(selected_functions.begin(), selected_functions.end(), id);
  if (found != selected_functions.end()) selected_functions.erase(found);
  lb_delete_string(SELECTED, index);
  select_after_delete(this, SELECTED, index);
  char remembered[32] = {};
  const int available = lb_get_current_selection(AVAILABLE);
  if (available >= 0) lb_get_item_text(AVAILABLE, available, remembered);
  fill_available();
  if (remembered[0] != 0) {
    const int again = lb_find_string(AVAILABLE, remembered);
    if (again >= 0) lb_select(AVAILABLE, again);
  }
  update_buttons();
}

int cm_func_page::action() {
  switch (c_id) {
    case ADD:
      add_selected(false);
      break;
    case REMOVE:
      remove_selected();
      break;
    case AVAILABLE:
      if (c_ac == static_cast<int>(LBN_DBLCLK))
        add_selected(true);
      else if (c_ac == static_cast<int>(LBN_SELCHANGE))
        update_buttons();
      break;
    case SELECTED:
      if (c_ac == static_cast<int>(LBN_SELCHANGE)) update_buttons();
      break;
    case CATEGORY:
      if (c_ac == static_cast<int>(CBN_SELCHANGE)) {
        fill_available();
        update_buttons();
      }
      break;
    default:
      break;
  }
  return 0;
}

int cm_func_page::validate() {
  std::string list;
  for (int32_t id : selected_functions) {
    char code[sizeof(menu_function_s::FunctionCode) + 1] = {};
    if (menu_static::find_function(id, code, nullptr) < 0 || code[0] == 0) {
      mb::internal("cm_func_page::validate", 1, -1);
      continue;
    }
    const size_t needed = list.size() + (list.empty() ? 0 : 1) + std::strlen(code);
    if (needed > static_cast<size_t>(LIST_LIMIT)) break;
    if (!list.empty()) list += ' ';
    list += code;
  }
  std::memcpy(text.text, list.c_str(), list.size() + 1);
  return 0;
}

// The height of "Mj" in the list's font, and at least 24 pixels.
int cm_func_page::item_height(int list) {
  int height = MIN_ITEM_HEIGHT;
  HWND control = GetDlgItem(hw_page, list);
  if (control == nullptr) return height;
  if (HDC dc = GetDC(control)) {
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    if (GetTextExtentPoint32A(dc, "Mj", 2, &size)) height = std::max<int>(height, size.cy);
    if (old) SelectObject(dc, old);
    ReleaseDC(control, dc);
  }
  return height;
}

int cm_func_page::measure_control() {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
  if (item == nullptr) return 0;
  item->itemHeight = static_cast<UINT>(item_height(static_cast<int>(item->CtlID)));
  return 1;
}

int cm_func_page::draw_control() {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
  if (item == nullptr || item->itemID == static_cast<UINT>(-1)) return 1;
  const int list = static_cast<int>(item->CtlID);
  const int index = static_cast<int>(item->itemID);
  const int id = item_id(list, index);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  std::string label;
  int x = 30;
  COLORREF foreground = colour(selected ? HIGHLIGHT_TEXT : WINDOW_TEXT);
  menu_function_s record{};
  if (id == SEPARATOR) {
    const int next = item_id(list, index + 1);
    label = next != 0 && menu_static::find_function(next, nullptr, &record) >= 0 ? record.FunctionClass : "Empty Group";
    foreground = colour(GREY_TEXT);
    x = 2;
  } else if (menu_static::find_function(id, nullptr, &record) >= 0) {
    label = shown_menu_text(record.MenuEntryText);
    if (record.ControlFlags & POPUP_FUNCTION) label += " (Pop-up)";
  } else {
    label = "Unknown Function";
  }
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  SetTextColor(dc, foreground);
  SetBkColor(dc, colour(selected ? HIGHLIGHT : WINDOW));
  SIZE size{};
  GetTextExtentPoint32A(dc, label.c_str(), static_cast<int>(label.size()), &size);
  const int y = r.top + ((r.bottom - r.top) - size.cy) / 2;
  ExtTextOutA(dc, r.left + x, y, ETO_OPAQUE | ETO_CLIPPED, &r, label.c_str(), static_cast<UINT>(label.size()),
              nullptr);
  if (id != SEPARATOR) {
    HBITMAP icon = nullptr;
    if (menu_static::get_icon(id, 1, &icon) >= 0 && icon)
      drawing::draw_transparent_bmp(dc, icon, r.left + 3, r.top + 2, 20, 20, 0xFFFFFFFFu);
  }
  if (selected && (item->itemState & ODS_FOCUS)) DrawFocusRect(dc, &r);
  return 1;
}
