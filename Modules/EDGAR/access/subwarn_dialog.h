// The LIVE warning before a filing: the form type, the CIK, the filer and
// the dissemination warning; its Yes button waits three seconds
// ("&Yes (3)") unless it is clicked, which enables it at once. Also the
// Submit button's pop-up menu of filing commands.
#pragma once
#include <string>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/win_defs.h"

class subwarn_dialog : public dialog_page {
 public:
  static constexpr int COUNTDOWN_SECONDS = 3;

  // The caller may name the other template ("SubmitWarn2Dlg" for a
  // scheduled LIVE filing); null texts show nothing, and a null warning
  // keeps the template's.
  subwarn_dialog(const char* form_type, const char* cik, const char* filer_name, const char* warning_text,
                 const char* template_name = "SubmitWarnDlg");

  int load() override;
  int timer() override;
  int64_t pre_message() override;

  int countdown = COUNTDOWN_SECONDS;
  std::string form_type, cik, filer_name, warning_text;
  bool has_warning_text = false;

 private:
  void show_countdown();
  void enable_yes();
};

namespace sec_man {
// For tests: the countdown's tick (1000 ms).
void subwarn_set_tick(unsigned milliseconds);

// The LIVE warning of a direct filing: 0 after Yes, else the dialog's
// result (ERROR_CANCEL for Cancel). The form index names the form type
// from the forms library ("Unknown Form" out of range).
int run_live_warning(const char* form_type, const char* cik, const char* filer_name, const char* warning_text);
int run_live_warning(int form_index, const char* cik, const char* filer_name);

// The Submit pop-up at a screen point: the filing commands that the QSS
// settings and the caller allow (`elo` 0 without "Send to EDGARLink
// Online...", 2 keeping it under the exclusive QSS mode; `agent` 0
// without the agent's test filings); 0, or ERROR_WINDOWS_API with the
// system's error when the menu cannot be loaded.
int submit_popup(const win::POINT* point, int elo, int agent);
// The menu that submit_popup shows (the caller destroys the returned
// top menu); null with the failure in `result`.
win::HMENU submit_popup_menu(int elo, int agent, win::HMENU* popup, int* result);
}  // namespace sec_man
