// The bookmark pages: `anchor_insert_page` (name with the offered names and
// the name check, title, insert mode, numbering) and `anchor_props_page`
// (every bookmark of the map by name, its position and tag, rename, delete
// and undelete, first/previous/next/last, and the show mode), which points
// the edit window at the current bookmark.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/links/links_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace lt = links_tokens;

namespace {

constexpr UINT WM_EDIT_SET_CARET_POS = 2436, WM_EDIT_SELECT = 2482;

std::string text_of(HWND page, int id, int size) {
  std::vector<char> text(static_cast<size_t>(size) + 1, 0);
  cb::get_edit_text(page, id, text.data(), size);
  return text.data();
}

bool less_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const int ca = (*a >= 'A' && *a <= 'Z') ? *a + 32 : *a;
    const int cb_ = (*b >= 'A' && *b <= 'Z') ? *b + 32 : *b;
    if (ca != cb_) return ca < cb_;
  }
  return *a == 0 && *b != 0;
}

class anchor_insert_page : public dialog_page {
 public:
  anchor_insert_page(bookmark_settings_s* settings, const cfs_name_s* names, int count)
      : settings(settings), names(names), name_count(count) {
    std::snprintf(template_name, sizeof template_name, "BookmarkInsert01Dlg");
    module = format::instance();
  }
  int load() override {
    cb::load_list(module, hw_page, 201, lt::LIST_BOOKMARK_NAMES);
    cb::set_edit_text(hw_page, 201, settings->name);
    cb::set_edit_text(hw_page, 202, settings->title);
    cb::load_list(module, hw_page, 204, lt::LIST_INSERT_MODES);
    cb::select_lb_item(hw_page, 204, settings->insert_mode);
    bc::set(hw_page, 205, settings->numbering ? 1 : 0);
    return 1;
  }
  int action() override {
    if (c_id != 203) return 0;
    const std::string name = text_of(hw_page, 201, 2048);
    if (bookmark_name_check(name.c_str(), names, name_count) == 0)
      mb::ok(module, lt::MESSAGE_NAME_OK);
    else
      ctrl_focus(201);
    return 0;
  }
  int validate() override {
    const std::string name = text_of(hw_page, 201, 2048);
    if (bookmark_name_check(name.c_str(), names, name_count) != 0) {
      ctrl_focus(201);
      return static_cast<int>(0x80000000u | 201u);
    }
    std::snprintf(settings->name, sizeof settings->name, "%s", name.c_str());
    std::snprintf(settings->title, sizeof settings->title, "%s", text_of(hw_page, 202, 1024).c_str());
    const int mode = cb::get_lb_current_selection(hw_page, 204);
    settings->insert_mode = mode == 1 ? 1 : 0;
    settings->numbering = bc::get(hw_page, 205) == 1 ? 1 : 0;
    return 0;
  }
  bookmark_settings_s* settings;
  const cfs_name_s* names;
  int name_count;
};

class anchor_props_page : public dialog_page {
 public:
  anchor_props_page(linking* tool, int mode, int caret_x, int caret_y, HWND window)
      : tool(tool), mode(mode), caret_x(caret_x), caret_y(caret_y), window(window) {
    std::snprintf(template_name, sizeof template_name, "BookmarkProps01Dlg");
    module = format::instance();
  }
  int load() override {
    fill_names();
    current = 0;
    for (size_t i = 0; i < tool->anchors.size(); ++i)
      if (tool->anchors[i].start_y <= caret_y) current = static_cast<int>(i);
    cb::load_list(module, hw_page, 211, lt::LIST_SHOW_MODES);
    cb::select_lb_item(hw_page, 211, mode);
    show_current();
    return 1;
  }
  int action() override {
    if (c_id == 201 && c_ac == win::CBN_SELCHANGE) {
      take_typed_name();
      const int at = cb::get_lb_current_selection(hw_page, 201);
      if (at >= 0 && at < static_cast<int>(order.size())) current = order[static_cast<size_t>(at)];
      show_current();
    } else if (c_id == 206 && !tool->anchors.empty()) {
      tool->anchors[static_cast<size_t>(current)].flags ^= ANCHOR_DELETE;
      show_current();
    } else if (c_id >= 207 && c_id <= 210 && !tool->anchors.empty()) {
      take_typed_name();
      const int last = static_cast<int>(tool->anchors.size()) - 1;
      if (c_id == 207) current = 0;
      if (c_id == 208 && current > 0) --current;
      if (c_id == 209 && current < last) ++current;
      if (c_id == 210) current = last;
      show_current();
      ctrl_focus(201);
    } else if (c_id == 211 && c_ac == win::CBN_SELCHANGE) {
      change_mode(cb::get_lb_current_selection(hw_page, 211));
    }
    return 0;
  }
  int validate() override { return take_typed_name(); }

  void change_mode(int chosen) {
    if (chosen < 0 || chosen == mode) return;
    // A name typed for the entry counts as a change before the list goes.
    if (take_typed_name() != 0) {
      cb::select_lb_item(hw_page, 211, mode);
      return;
    }
    bool changed = false;
    for (const anchor_entry_s& e : tool->anchors) changed = changed || (e.flags & (ANCHOR_ALTERED | ANCHOR_DELETE));
    if (changed && mb::ok_cancel(module, lt::MESSAGE_ABANDON_CHANGES) != 1) {
      cb::select_lb_item(hw_page, 211, mode);
      show_current();
      return;
    }
    mode = chosen;
    const int built = tool->anchor_build_map(mode);
    fill_names();
    current = 0;
    if (built == ERROR_EOD || tool->anchors.empty()) {
      for (int id : {201, 202, 203}) cb::set_edit_text(hw_page, id, "");
      set_buttons();
      mb::ok(module, lt::MESSAGE_NO_ANCHORS_IN_MODE);
      return;
    }
    show_current();
  }

  linking* tool;
  int mode;
  int caret_x, caret_y;
  HWND window;
  int current = 0;
  std::vector<int> order;

 private:
  void fill_names() {
    order.clear();
    for (size_t i = 0; i < tool->anchors.size(); ++i) order.push_back(static_cast<int>(i));
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
      return less_no_case(tool->anchors[static_cast<size_t>(a)].name, tool->anchors[static_cast<size_t>(b)].name);
    });
    cb::reset(hw_page, 201);
    for (int i : order) cb::add_string(hw_page, 201, tool->anchors[static_cast<size_t>(i)].name);
  }
  int list_position() const {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == current) return static_cast<int>(i);
    return -1;
  }
  void set_buttons() {
    const bool any = !tool->anchors.empty();
    const int last = static_cast<int>(tool->anchors.size()) - 1;
    for (int id : {201, 206, 207, 208, 209, 210}) any ? ctrl_enable(id) : ctrl_disable(id);
    if (dialog != nullptr) win::EnableWindow(win::GetDlgItem(win::GetParent(hw_page), win::IDOK), any ? TRUE : FALSE);
    if (!any) return;
    for (int id : {207, 208}) current > 0 ? ctrl_enable(id) : ctrl_disable(id);
    for (int id : {209, 210}) current < last ? ctrl_enable(id) : ctrl_disable(id);
    const bool deleting = (tool->anchors[static_cast<size_t>(current)].flags & ANCHOR_DELETE) != 0;
    bc::set_text(hw_page, 206, deleting ? "&Undelete" : "&Delete");
  }
  void show_current() {
    if (tool->anchors.empty()) return set_buttons();
    const anchor_entry_s& e = tool->anchors[static_cast<size_t>(current)];
    cb::select_lb_item(hw_page, 201, list_position());
    cb::set_edit_text(hw_page, 201, e.name);
    char position[64];
    std::snprintf(position, sizeof position, "%d of %d%s", current + 1, static_cast<int>(tool->anchors.size()),
                  (e.flags & ANCHOR_DELETE) ? " - Deleted" : (e.flags & ANCHOR_ALTERED) ? " - Altered" : "");
    cb::set_edit_text(hw_page, 202, position);
    cb::set_edit_text(hw_page, 203, e.tag);
    if (window != nullptr) {
      int32_t at[2] = {e.start_x, e.start_y};
      win::SendMessageA(window, WM_EDIT_SET_CARET_POS, 2, reinterpret_cast<LPARAM>(at));
      int32_t range[5] = {e.start_y, e.start_x, e.end_y, e.end_x, 0};
      win::SendMessageA(window, WM_EDIT_SELECT, 0x20000000, reinterpret_cast<LPARAM>(range));
    }
    set_buttons();
  }
  int take_typed_name() {
    if (tool->anchors.empty()) return 0;
    anchor_entry_s& e = tool->anchors[static_cast<size_t>(current)];
    const std::string typed = text_of(hw_page, 201, 1024);
    if (typed.empty()) {
      mb::ok(module, lt::MESSAGE_NAME_REQUIRED);
      cb::set_edit_text(hw_page, 201, e.name);
      ctrl_focus(201);
      return static_cast<int>(0x80000000u | 201u);
    }
    if (typed == e.name) return 0;
    tool->anchor_rename(current, typed.c_str());
    const int at = list_position();
    if (at >= 0) {
      cb::delete_string(hw_page, 201, at, 1);
      cb::insert_string(hw_page, 201, at, typed.c_str());
    }
    return 0;
  }
};

}  // namespace

int linking::open_insert_bookmark_dialog(bookmark_settings_s* settings, const cfs_name_s* names, int count) {
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  std::snprintf(sheet.caption, sizeof sheet.caption, "Insert Bookmark/Anchor");
  sheet.pages[0] = new anchor_insert_page(settings, names, count);
  const int opened = sheet.open();
  return opened < 0 ? opened : 0;
}

int linking::open_bookmark_dialog(int* mode) {
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  std::snprintf(sheet.caption, sizeof sheet.caption, "Bookmark/Anchor Properties");
  auto* page = new anchor_props_page(this, *mode, exchange->caret_column, exchange->caret_line, exchange->window);
  sheet.pages[0] = page;
  const int opened = sheet.open();
  if (opened < 0) return opened;
  *mode = page->mode;
  return 0;
}
