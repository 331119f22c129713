// The LIVE warning dialog and the warning of a scheduled LIVE filing.
#include "Modules/EDGAR/access/subwarn_dialog.h"

#include <cstdio>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Modules/EDGAR/access/qss_dialogs.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr int WARN_FORM_TYPE = 101, WARN_CIK = 102, WARN_TEXT = 103, WARN_EXTRA = 104, WARN_YES = win::IDOK;
constexpr win::UINT_PTR COUNTDOWN_TIMER = 1;
unsigned tick_ms = 1000;

std::string text_or_empty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

subwarn_dialog::subwarn_dialog(const char* name, const char* form, const char* filer_cik, const char* extra_text,
                               const char* warning_text)
    : form_type(text_or_empty(form)), cik(text_or_empty(filer_cik)), extra(text_or_empty(extra_text)),
      warning(text_or_empty(warning_text)) {
  std::snprintf(template_name, sizeof template_name, "%s", name != nullptr ? name : "");
  module = sec_man::qss_dialog_module();
}

int subwarn_dialog::load() {
  tc_set(WARN_FORM_TYPE, form_type.c_str());
  tc_set(WARN_CIK, cik.empty() ? "Not available" : cik.c_str());
  tc_set(WARN_EXTRA, extra.empty() ? "" : ("(" + extra + ")").c_str());
  tc_set(WARN_TEXT, warning.c_str());
  ctrl_disable(WARN_YES);
  show_countdown();
  win::SetTimer(hw_page, COUNTDOWN_TIMER, tick_ms, nullptr);
  return 1;
}

void subwarn_dialog::show_countdown() {
  char caption[32];
  std::snprintf(caption, sizeof caption, "&Yes (%d)", seconds_left);
  win::SetDlgItemTextA(hw_page, WARN_YES, caption);
}

void subwarn_dialog::enable_yes() {
  win::KillTimer(hw_page, COUNTDOWN_TIMER);
  seconds_left = 0;
  win::SetDlgItemTextA(hw_page, WARN_YES, "&Yes");
  ctrl_enable(WARN_YES);
}

int subwarn_dialog::timer() {
  if (seconds_left <= 0) return 0;
  if (--seconds_left > 0) show_countdown();
  else enable_yes();
  return 0;
}

// A click on the still disabled Yes button reaches the dialog: it ends the
// countdown at once.
int64_t subwarn_dialog::pre_message() {
  if (message != win::WM_LBUTTONDOWN || seconds_left <= 0) return 0;
  HWND yes = win::GetDlgItem(hw_page, WARN_YES);
  win::POINT point{static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
  if (yes != nullptr && win::ChildWindowFromPoint(hw_page, point) == yes) enable_yes();
  return 0;
}

namespace sec_man {

void subwarn_set_tick(unsigned milliseconds) { tick_ms = milliseconds ? milliseconds : 1000; }

int run_live_warning_qss(const char* form_type, const char* cik, const char* filer, const char* warning) {
  subwarn_dialog page("SubmitWarn2Dlg", form_type, cik, filer, warning);
  ::dialog box;
  box.hinstance = qss_dialog_module();
  box.mode = ::dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", "Schedule LIVE Filing");
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  return result < 0 ? result : 0;
}

}  // namespace sec_man
