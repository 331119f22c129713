// The Get Mail thread's indicator in the frame's status bar: animation 0
// with the "MAILANIM" pictures, running while a pass works and paused while
// the thread idles, and its tip saying the mode and what the thread does.
// The bar takes these from any thread; without a frame nothing is shown.
#include <cstdio>

#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Support/core/app_record.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/qss_dialogs.h"
#include "Modules/EDGAR/access/qss_monitor.h"

namespace {

constexpr int MAIL_TICKLER = 0;
constexpr int MAIL_ANIMATION_STRING = 6264;  // "MAILANIM": MAILANIM_01 to MAILANIM_04

void (*mail_indicator_observer)(const char* event) = nullptr;

status_bar* mail_indicator_bar() {
  return support::app()->status_bar ? &status_bar::bar() : nullptr;
}

void mail_show_tip(const char* tip) {
  if (mail_indicator_observer) mail_indicator_observer(tip);
  if (status_bar* bar = mail_indicator_bar()) bar->set_tickler_tip(MAIL_TICKLER, tip);
}

}  // namespace

namespace mail_box_detail {

void set_mail_indicator_observer(void (*observer)(const char* event)) { mail_indicator_observer = observer; }

void mail_animation(mail_animation_step step) {
  static const char* const names[] = {"start", "resume", "pause", "stop"};
  if (mail_indicator_observer) mail_indicator_observer(names[static_cast<int>(step)]);
  status_bar* bar = mail_indicator_bar();
  if (!bar) return;
  switch (step) {
    case mail_animation_step::start:
      bar->start_tickler(MAIL_TICKLER, sec_man::qss_dialog_module(), MAIL_ANIMATION_STRING, 1);
      break;
    case mail_animation_step::resume:
      bar->resume_tickler(MAIL_TICKLER);
      break;
    case mail_animation_step::pause:
      bar->pause_tickler(MAIL_TICKLER, -1);
      break;
    case mail_animation_step::stop:
      bar->stop_tickler(MAIL_TICKLER);
      break;
  }
}

void mail_active_tip(const char* login_cik, const char* status) {
  char tip[256];
  std::snprintf(tip, sizeof tip, "<B>Get Mail (Active Mode)</B>\r\rCIK: %s\rStatus: %s", login_cik ? login_cik : "",
                status);
  mail_show_tip(tip);
}

void mail_passive_tip(const char* cik, const char* status) {
  // "QMS" while the mail monitoring service answers for this mailbox.
  const char* label = sec_man::qms_running() ? "QMS" : "Passive Mode";
  char tip[256];
  std::snprintf(tip, sizeof tip, "<B>Get Mail (%s)</B>\r\rCIK: %s\rStatus: %s", label, cik ? cik : "", status);
  mail_show_tip(tip);
}

}  // namespace mail_box_detail
