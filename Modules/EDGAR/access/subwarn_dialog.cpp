// The LIVE warning dialog of a direct or a scheduled filing, and the
// Submit button's pop-up menu.
#include "Modules/EDGAR/access/subwarn_dialog.h"

#include <cstdio>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_dialogs.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr int WARN_FORM_TYPE = 101, WARN_CIK = 102, WARN_TEXT = 103, WARN_FILER = 104, WARN_YES = win::IDOK;
constexpr win::UINT_PTR COUNTDOWN_TIMER = 1;
unsigned tick_ms = 1000;

// The Submit pop-up's commands.
constexpr int SEND_TO_ELO = 10901, FILE_LIVE = 10922, FILE_TEST = 10923, FILE_TEST_AGENT = 10924;
constexpr int QUEUE_DELAY = 12751, QUEUE_LIVE = 12752, QUEUE_TEST = 12753, QUEUE_TEST_AGENT = 12754;

std::string text_or_empty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

subwarn_dialog::subwarn_dialog(const char* form, const char* filer_cik, const char* filer, const char* warning,
                               const char* name)
    : form_type(text_or_empty(form)), cik(text_or_empty(filer_cik)), filer_name(text_or_empty(filer)),
      warning_text(text_or_empty(warning)), has_warning_text(warning != nullptr) {
  std::snprintf(template_name, sizeof template_name, "%s", name != nullptr ? name : "SubmitWarnDlg");
  module = sec_man::qss_dialog_module();
}

int subwarn_dialog::load() {
  win::SetTimer(hw_page, COUNTDOWN_TIMER, tick_ms, nullptr);
  ctrl_disable(WARN_YES);
  show_countdown();
  tc_set(WARN_FORM_TYPE, form_type.c_str());
  if (has_warning_text) tc_set(WARN_TEXT, warning_text.c_str());
  tc_set(WARN_CIK, cik.empty() ? "Not available" : cik.c_str());
  tc_set(WARN_FILER, filer_name.empty() ? "" : ("(" + filer_name + ")").c_str());
  return 1;
}

void subwarn_dialog::show_countdown() {
  char caption[32];
  std::snprintf(caption, sizeof caption, "&Yes (%d)", countdown);
  win::SetDlgItemTextA(hw_page, WARN_YES, caption);
}

void subwarn_dialog::enable_yes() {
  win::KillTimer(hw_page, COUNTDOWN_TIMER);
  countdown = 0;
  win::SetDlgItemTextA(hw_page, WARN_YES, "&Yes");
  ctrl_enable(WARN_YES);
}

int subwarn_dialog::timer() {
  if (countdown <= 0) return 0;
  if (--countdown > 0) show_countdown();
  else enable_yes();
  return 0;
}

// A click on the still disabled Yes button reaches the dialog: it ends the
// countdown at once, without pressing Yes.
int64_t subwarn_dialog::pre_message() {
  if (message != win::WM_LBUTTONDOWN || countdown <= 0) return 0;
  HWND yes = win::GetDlgItem(hw_page, WARN_YES);
  win::POINT point{static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
  if (yes != nullptr && win::ChildWindowFromPoint(hw_page, point) == yes) enable_yes();
  return 0;
}

namespace sec_man {

void subwarn_set_tick(unsigned milliseconds) { tick_ms = milliseconds ? milliseconds : 1000; }

int run_live_warning(const char* form_type, const char* cik, const char* filer_name, const char* warning_text) {
  subwarn_dialog page(form_type, cik, filer_name, warning_text);
  ::dialog box;
  box.hinstance = qss_dialog_module();
  box.mode = ::dialog::MODAL;
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  return result < 0 ? result : 0;
}

int run_live_warning(int form_index, const char* cik, const char* filer_name) {
  qvxedgar_man& library = qvxedgar_man::instance();
  const edgar_form_s* form =
      form_index >= 0 && form_index < library.get_form_count() ? library.get_form(form_index) : nullptr;
  return run_live_warning(form ? form->name : "Unknown Form", cik, filer_name, nullptr);
}

int run_live_warning_qss(const char* form_type, const char* cik, const char* filer, const char* warning) {
  subwarn_dialog page(form_type, cik, filer, warning, "SubmitWarn2Dlg");
  ::dialog box;
  box.hinstance = qss_dialog_module();
  box.mode = ::dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", "Schedule LIVE Filing");
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  return result < 0 ? result : 0;
}

win::HMENU submit_popup_menu(int elo, int agent, win::HMENU* popup, int* result) {
  *popup = nullptr;
  *result = 0;
  win::HMENU loaded = nullptr;
  win::HMENU menu = nullptr;
  const int code =
      menu_support::load_first_popup(qss_dialog_module(), "SubmitMenu", "sec_man::submit_popup", &loaded, &menu);
  if (code < 0) {
    *result = code;
    return nullptr;
  }
  if (elo == 0) menu_support::delete_item(menu, SEND_TO_ELO);
  if (agent == 0) {
    menu_support::delete_item(menu, FILE_TEST_AGENT);
    menu_support::delete_item(menu, QUEUE_TEST_AGENT);
  }
  bool queue = false;
  int use_mode = 0;
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    queue = edgar_prefs::preferences().qss_input[0] != 0;
    use_mode = edgar_prefs::preferences().qss_use_mode;
  }
  if (queue) {
    if (use_mode == 0) {  // Exclusive: everything goes through the queue
      for (int id : {FILE_LIVE, FILE_TEST, FILE_TEST_AGENT}) menu_support::delete_item(menu, id);
      if (elo != 2) menu_support::delete_item(menu, SEND_TO_ELO);
    } else if (use_mode == 2) {  // Schedule: the queue only for later filings
      for (int id : {QUEUE_LIVE, QUEUE_TEST, QUEUE_TEST_AGENT}) menu_support::delete_item(menu, id);
    }
  } else {
    for (int id : {QUEUE_DELAY, QUEUE_LIVE, QUEUE_TEST, QUEUE_TEST_AGENT}) menu_support::delete_item(menu, id);
  }
  menu_support::delete_duplicate_separators(menu);
  *popup = menu;
  return loaded;
}

int submit_popup(const win::POINT* point, int elo, int agent) {
  win::HMENU menu = nullptr;
  int result = 0;
  win::HMENU loaded = submit_popup_menu(elo, agent, &menu, &result);
  if (!loaded) return result;
  auto* menus = static_cast<menu_support*>(support::app()->menu);
  if (menu_support::is_valid_class(menus)) {
    menus->track_popup(menu, point, nullptr, 0);
  } else {
    win::POINT at{};
    if (point) at = *point;
    win::TrackPopupMenu(menu, 0, at.x, at.y, 0, support::app()->hwFrame, nullptr);
  }
  win::DestroyMenu(loaded);
  return 0;
}

}  // namespace sec_man
