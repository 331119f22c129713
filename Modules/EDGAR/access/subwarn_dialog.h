// The LIVE warning before a filing: the form type, the CIK, an optional
// extra text and warning; its Yes button waits three seconds ("&Yes (3)")
// unless it is clicked, which enables it at once.
#pragma once
#include <string>

#include "FrameWork/Support/ui/dialog_page.h"

class subwarn_dialog : public dialog_page {
 public:
  static constexpr int COUNTDOWN_SECONDS = 3;

  // The caller names the template ("SubmitWarn2Dlg" for a scheduled LIVE
  // filing); null texts show nothing.
  subwarn_dialog(const char* template_name, const char* form_type, const char* cik, const char* extra,
                 const char* warning);

  int load() override;
  int timer() override;
  int64_t pre_message() override;

  std::string form_type, cik, extra, warning;
  int seconds_left = COUNTDOWN_SECONDS;

 private:
  void show_countdown();
  void enable_yes();
};

namespace sec_man {
// For tests: the countdown's tick (1000 ms).
void subwarn_set_tick(unsigned milliseconds);
}  // namespace sec_man
