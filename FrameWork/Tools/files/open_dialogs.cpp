// The dialogs of File New and Open URL. "FileNew01Dlg" lists the document
// types with their icons and remembers a default; "OpenURL01Dlg" ("Open URL
// from Internet") lists the history's addresses, and "Open" checks the
// address and keeps the dialog open with 7120 when it cannot be read.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/open.h"
#include "Platform/win/controls.h"

namespace {

constexpr int OU_ID_ADDRESS = 201;
constexpr int OU_ID_STATE = 202;

void ou_status(const char* text) {
  if (support::app()->sb_set_status != nullptr) support::app()->sb_set_status(const_cast<char*>(text));
}

class ou_dialog_page : public dialog_page {
 public:
  ou_dialog_page(const std::vector<std::string>& urls, open_url_state_s* kept) : history(urls), state(kept) {
    std::snprintf(template_name, sizeof template_name, "%s", "OpenURL01Dlg");
    module = file_tools::instance();
  }
  int load() override {
    const int width = cb_get_lb_width(OU_ID_ADDRESS);
    if (width > 0) cb_set_lb_width(OU_ID_ADDRESS, width * 2);
    for (const std::string& url : history) cb_add_string(OU_ID_ADDRESS, url.c_str());
    ctrl_focus(OU_ID_ADDRESS);
    return 1;
  }
  int validate() override {
    char typed[4097] = "";
    cb_get_edit_text(OU_ID_ADDRESS, typed, sizeof typed);
    if (typed[0] == 0) {
      ctrl_focus(OU_ID_ADDRESS);
      return ERROR_SOFT | OU_ID_ADDRESS;
    }
    ou_status("Opening URL...");
    tc_set(OU_ID_STATE, "Loading ...");
    const int checked = open_url_check(typed, state);
    if (checked < 0) {
      tc_set(OU_ID_STATE, "");
      ou_status("");
      ctrl_focus(OU_ID_ADDRESS);
      return ERROR_SOFT | OU_ID_ADDRESS;
    }
    tc_set(OU_ID_STATE, "Open ...");
    ou_status("");
    return 0;
  }

 private:
  const std::vector<std::string>& history;
  open_url_state_s* state;
};

void ou_keep(dialog_page*) {}

int ou_run(const char* template_name, const std::vector<std::string>& history, open_url_state_s* state) {
  ou_dialog_page page(history, state);
  if (template_name != nullptr && *template_name) {
    std::snprintf(page.template_name, sizeof page.template_name, "%s", template_name);
    page.module = support::app()->hAppInst;
  }
  page.release = ou_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = page.module;
  std::snprintf(box.caption, sizeof box.caption, "%s", "Open URL from Internet");
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  return result < 0 ? result : 0;
}

}  // namespace

open_url_runner open_url_default_dialog_runner() { return ou_run; }

// ---- File New: "FileNew01Dlg" ----

namespace {

constexpr int FN_ID_GRID = 201;
constexpr int FN_ID_DESCRIPTION = 202;
constexpr int FN_ID_DEFAULT = 203;
constexpr UINT FN_GRID_ICONS = 3342;
constexpr UINT FN_GRID_ROW_HEIGHT = 3361;
constexpr int FN_ROW_HEIGHT = 18;

class fn_dialog_page : public dialog_page {
 public:
  fn_dialog_page(new_file_list_s* rows_given, int count, new_file_choice_s* result)
      : list(rows_given), rows(count), choice(result) {
    std::snprintf(template_name, sizeof template_name, "%s", "FileNew01Dlg");
    module = file_tools::instance();
  }
  int load() override {
    icons.assign(static_cast<size_t>(rows) + 1, nullptr);
    for (int n = 0; n < rows; ++n) icons[static_cast<size_t>(n) + 1] = list[n].small_icon;
    win::SendDlgItemMessageA(hw_page, FN_ID_GRID, FN_GRID_ICONS, static_cast<WPARAM>(rows + 1),
                             reinterpret_cast<LPARAM>(icons.data()));
    win::SendDlgItemMessageA(hw_page, FN_ID_GRID, FN_GRID_ROW_HEIGHT, 0, FN_ROW_HEIGHT);
    for (int n = 0; n < rows; ++n) dc_ctrl::add_string(hw_page, FN_ID_GRID, new_file_row_text(list[n], n).c_str());
    tc_set(FN_ID_DESCRIPTION, "(Select a File Type)");
    return 1;
  }
  int action() override {
    if (c_id != FN_ID_GRID) return 0;
    const int row = dc_ctrl::get_row_selection(hw_page, FN_ID_GRID);
    if (c_ac == DCN_SELECT_CHANGE && row >= 0 && row < rows)
      tc_set(FN_ID_DESCRIPTION, list[row].description ? list[row].description : "");
    if (c_ac == DCN_DOUBLE_CLICK_SELECT) post_ok();
    return 0;
  }
  int validate() override {
    const int row = dc_ctrl::get_row_selection(hw_page, FN_ID_GRID);
    if (row < 0 || row >= rows) {
      mb::ok(file_tools::instance(), open_messages::NO_SELECTION);
      ctrl_focus(FN_ID_GRID);
      return ERROR_SOFT | FN_ID_GRID;
    }
    choice->row = row;
    choice->set_default = bc_get(FN_ID_DEFAULT) ? 1 : 0;
    return 0;
  }

 private:
  new_file_list_s* list;
  int rows;
  new_file_choice_s* choice;
  std::vector<HICON> icons;
};

void fn_keep(dialog_page*) {}

int fn_run(new_file_list_s* list, int rows, new_file_choice_s* choice) {
  dialog_module::register_window_classes();
  fn_dialog_page page(list, rows, choice);
  page.release = fn_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = file_tools::instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "File New");
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  return result < 0 ? result : 0;
}

}  // namespace

new_file_runner new_file_default_dialog_runner() { return fn_run; }
