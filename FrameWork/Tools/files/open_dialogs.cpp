// The Open URL dialog "OpenURL01Dlg" ("Open URL from Internet"): the
// history's addresses in a combo; "Open" checks the address and keeps the
// dialog open with 7120 when it cannot be read.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/open.h"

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
