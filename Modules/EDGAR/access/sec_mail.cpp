// The session manager's mailbox entry points: the Get Mail command and its
// stop, the delete commands and the summary, over the library's mailbox.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/submission/edgar_strings.h"

namespace sec_man {

namespace {

bool mail_filled(const char* text) { return text && text[0]; }

// The route's credentials are all set (the login route).
bool mail_login_credentials() {
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  switch (get_en_beta_mode()) {
    case 2:
      return mail_filled(p.en_username) && mail_filled(p.en_password) && mail_filled(p.agent_cik) &&
             mail_filled(p.agent_ccc);
    case 1:
      return mail_filled(p.agent_cik) && mail_filled(p.agent_transitional_password) && mail_filled(p.agent_ccc);
    default:
      return mail_filled(p.cik) && mail_filled(p.password) && mail_filled(p.ccc);
  }
}

// The API route: EDGAR Next with a filer token still valid and the old
// method not asked for.
bool mail_api_route() {
  if (get_en_beta_mode() == 0 || !has_api_tokens(0)) return false;
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    if (edgar_prefs::preferences().old_mail_method == 1) return false;
  }
  char why[256];
  return is_api_expired(0, why, 1) == 0;
}

void mail_set_filer(mail_box& box) {
  std::lock_guard<std::recursive_mutex> hold(box.lock);
  get_filer_cik(box.cik);
  get_filer_ccc(box.ccc);
}

}  // namespace

int check_mail(const char* unused_a, const char* unused_b) {
  if (unused_a && unused_b) return 0;
  mail_box& box = the_mail_box();
  if (box.running.load()) {
    box.running = 0;
    box.signal_wake();
    return 0;
  }
  int result = is_cik_setup(0);
  if (result < 0) return result;
  result = is_sec_setup(1, 0, 1);
  if (result < 0) return result;
  if (!mail_api_route() && !mail_login_credentials()) return ERROR_CANCEL;
  mail_set_filer(box);
  if (box.running.load() && box.thread_handle.joinable()) return 0;
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    if (edgar_prefs::preferences().untimely_mode == 1 &&
        mb::query_yes_no(edgar_strings::instance(), 6142) != mb::IDYES) {
      return 0;
    }
  }
  if (box.is_open) box.save();
  mail_box_detail::set_mail_api_route([] { return mail_api_route() ? 1 : 0; });
  return box.start_thread();
}

int mail_stop() {
  the_mail_box().running = 0;
  the_mail_box().signal_wake();
  return 0;
}

int mail_shutdown() { return the_mail_box().stop_thread(30, 1000); }

int is_mail_running() { return the_mail_box().running.load(); }

int mail_can_delete() { return the_mail_box().can_delete_selected(); }

int delete_mail(int all) {
  mail_box& box = the_mail_box();
  if (!box.cik[0]) mail_set_filer(box);
  if (all != 1) return box.delete_selected();
  int result = box.open(1, 1, 0);
  if (result == MAIL_BUSY) {
    mb::ok(edgar_strings::instance(), 6141);
    return result;
  }
  if (result < 0) {
    // open has said what failed; a declined new mailbox needs no box.
    return result;
  }
  std::vector<int> every(box.entries.size());
  for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int>(i);
  result = box.delete_entries(every);
  if (result < 0) return result;
  return box.display();
}

int get_mail_summary(xStringPool* pool, const char* parameters) {
  return the_mail_box().get_list_as_html(pool, parameters);
}

}  // namespace sec_man
