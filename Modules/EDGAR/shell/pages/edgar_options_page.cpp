// The general "EDGAR" option page, the choice of the library's pages, and
// what the pages share (the private copy, the identifier and password
// checks).
#include "Modules/EDGAR/shell/pages/edgar_options_page.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/files/file_path.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/libraries/library_control_file.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/fee_calculator.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

int register_edgar_option_pages(HINSTANCE module);

namespace {

constexpr uint32_t EOP_CIK_TOKEN = 0x100000B5u, EOP_CCC_TOKEN = 0x100000B3u;
constexpr int EOP_PASSWORD_MAX = 12;
constexpr int EOP_SHIFT_KEY = 16;
// The Flags bits the general page owns.
constexpr uint32_t EOP_PAGE_FLAGS = EDGAR_FLAG_CHECK_MAIL | EDGAR_FLAG_GLOBAL_MAILBOX | EDGAR_FLAG_SAVE_IN_FOLDER |
                                    EDGAR_FLAG_DELETE_REMOVED | EDGAR_FLAG_ENHANCED_HTML | EDGAR_FLAG_AUTO_FILL;

const char EOP_TEXT_6132[] = "Password is too long (12 characters max).  Truncate password and continue?";
const char EOP_HINT_6132[] = "The SEC allows longer passwords to be entered but only the first 12 characters are used.";
const char EOP_BETA_WARNING[] =
    "WARNING: EDGAR Next is in Beta until March 24, 2025. Enabling the beta will prevent the application from "
    "doing LIVE filings!\r\rTo enable the Beta, hold shift and press OK.\rThis will close and reopen the "
    "preferences.";
const char EOP_BETA_HINT[] =
    "The EDGAR Next Beta is a completely separate system from EDGAR that requires registration. All currently "
    "used CIKs will NOT work.";

struct eop_flag_box_s {
  int id;
  uint32_t bit;
};
const eop_flag_box_s eop_flag_boxes[] = {
    {qvxedgar_options_page::CHECK_MAIL, EDGAR_FLAG_CHECK_MAIL},
    {qvxedgar_options_page::GLOBAL_MAILBOX, EDGAR_FLAG_GLOBAL_MAILBOX},
    {qvxedgar_options_page::SAVE_IN_FOLDER, EDGAR_FLAG_SAVE_IN_FOLDER},
    {qvxedgar_options_page::DELETE_REMOVED, EDGAR_FLAG_DELETE_REMOVED},
    {qvxedgar_options_page::ENHANCED_HTML, EDGAR_FLAG_ENHANCED_HTML},
    {qvxedgar_options_page::AUTO_FILL, EDGAR_FLAG_AUTO_FILL},
};

template <size_t N>
void eop_copy_text(char (&to)[N], const char* from) {
  std::snprintf(to, N, "%s", from);
}

edgar_option_pages::page_maker eop_next_maker = nullptr;
edgar_option_pages::page_maker eop_transitional_maker = nullptr;

}  // namespace

namespace edgar_option_pages {

HINSTANCE module() {
  static std::once_flag registered;
  HINSTANCE instance = edgar_strings::instance();
  std::call_once(registered, [instance] { register_edgar_option_pages(instance); });
  return instance;
}

int destroy(dialog_page* page) {
  delete page;
  return 0;
}

dialog_page* make_submissions_page(qvxedgar_options* live, uint32_t query_flags) {
  if (query_flags & EDGAR_QUERY_OVERRIDE) return nullptr;
  return new qss_options_page(live, query_flags);
}

void set_next_page_makers(page_maker next_page, page_maker transitional_page) {
  eop_next_maker = next_page;
  eop_transitional_maker = transitional_page;
}

dialog_page* query_page(qvxedgar_options* live, int index, uint32_t query_flags, int project_active) {
  if (live == nullptr || live->get_mode() != 0) return nullptr;
  const int mode = sec_man::get_en_beta_mode();
  const bool next_page = mode == 2 || sec_man::is_edgar_next_system_transitional() == 0;
  switch (index) {
    case 0:
      return new qvxedgar_options_page(live, query_flags, project_active);
    case 1:
      if (next_page) return eop_next_maker ? eop_next_maker(live, query_flags, project_active) : nullptr;
      if (mode == 1)
        return eop_transitional_maker ? eop_transitional_maker(live, query_flags, project_active) : nullptr;
      return make_submissions_page(live, query_flags);
    case 2:
      if (next_page || mode == 1) return make_submissions_page(live, query_flags);
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace edgar_option_pages

void* qvxedgar_options::get_query_page(int index, uint32_t type, int option) {
  return edgar_option_pages::query_page(this, index, type, option);
}

// ---- What the pages share ----

qvxedgar_page_base::qvxedgar_page_base(qvxedgar_options* live_options, uint32_t flags, int project)
    : live(live_options), block(std::make_unique<qvxedgar_pref_s>()), query_flags(flags), project_active(project) {
  copy = *live_options;
  copy.flags = live_options->flags;
  copy.clear_mode = live_options->clear_mode;
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    *block = edgar_prefs::preferences();
  }
  module = edgar_option_pages::module();
  release = [](dialog_page* made) { edgar_option_pages::destroy(made); };
}

qvxedgar_page_base::~qvxedgar_page_base() {
  // The copy holds the credentials and tokens in clear.
  library_control::wipe(block.get(), sizeof *block);
}

int qvxedgar_page_base::check_identifier(int id, bool cik) { return edgar_option_pages::check_identifier(this, id, cik); }

int qvxedgar_page_base::check_password_length(int id) { return edgar_option_pages::check_password_length(this, id); }

int edgar_option_pages::check_identifier(dialog_page* page, int id, bool cik) {
  auto record = std::make_unique<qvxedgar_validate_s>();
  std::memset(record.get(), 0, sizeof *record);
  record->token = cik ? EOP_CIK_TOKEN : EOP_CCC_TOKEN;
  eop_copy_text(record->label, cik ? "CIK" : "CCC");
  page->tc_get(id, record->value, qvxedgar_validate_s::VALUE_LIMIT);
  record->owner_window = page->hw_page;
  const int result = qvxedgar::validate_by_token(record.get());
  if (result < 0) {
    page->ctrl_focus(id);
    return result;
  }
  page->tc_set(id, record->value);
  return 0;
}

int edgar_option_pages::check_password_length(dialog_page* page, int id) {
  char typed[256] = {};
  page->tc_get(id, typed, sizeof typed);
  int result = 0;
  if (std::strlen(typed) > EOP_PASSWORD_MAX) {
    if (mb::query_yes_no(EOP_TEXT_6132, "Q", nullptr, EOP_HINT_6132) == mb::IDYES) {
      typed[EOP_PASSWORD_MAX] = 0;
      page->tc_set(id, typed);
    } else {
      page->ctrl_focus(id);
      result = ERROR_CANCEL;
    }
  }
  library_control::wipe(typed, sizeof typed);
  return result;
}

// ---- The general page ----

qvxedgar_options_page::qvxedgar_options_page(qvxedgar_options* live_options, uint32_t flags, int project)
    : qvxedgar_page_base(live_options, flags, project) {
  eop_copy_text(template_name, "qvxedgarOptions01aDlg");
  eop_copy_text(page_text, "EDGAR");
}

int qvxedgar_options_page::load() {
  const qvxedgar_pref_s& p = *block;
  // 1.
  for (const eop_flag_box_s& box : eop_flag_boxes) bc_set(box.id, (copy.flags & box.bit) ? 1 : 0);
  bc_set(LIBRARY_LOOKUP, p.use_bg_library_lookups ? 1 : 0);
  bc_set(SC_FILE_NUMBERS, p.lookup_sc_file_numbers ? 1 : 0);
  bc_set(SLOW_SERVER, p.untimely_mode ? 1 : 0);
  if (bc_get(GLOBAL_MAILBOX)) ctrl_enable(DELETE_REMOVED);
  else ctrl_disable(DELETE_REMOVED);
  // 2.
  tc_set_utf(MAILBOX, p.mailbox_path);
  tc_set_utf(FEE_TABLE, p.frt_file);
  tc_set_utf(LIBRARY, p.library_path);
  tc_set(CIK, p.cik);
  tc_set(CCC, p.ccc);
  tc_set(PASSWORD, p.password);
  // 3.
  if (query_flags & EDGAR_QUERY_OVERRIDE)
    for (int id : {CHECK_MAIL, GLOBAL_MAILBOX, SAVE_IN_FOLDER, DELETE_REMOVED, AUTO_FILL, LIBRARY_LOOKUP,
                   ENHANCED_HTML, SC_FILE_NUMBERS, MAILBOX, FEE_TABLE, LIBRARY, LIBRARY_BROWSE, MAILBOX_BROWSE,
                   DOWNLOAD})
      ctrl_disable(id);
  // 4.
  if (p.lock_cik)
    for (int id : {CIK, CCC, PASSWORD}) ctrl_disable(id);
  auto hide_credentials = [this] {
    for (int id : {CIK, CCC, PASSWORD, CIK_LABEL, CCC_LABEL, PASSWORD_LABEL, VERIFY}) ctrl_hide(id);
    ctrl_show(NOTICE);
  };
  // 5.
  if (sec_man::is_edgar_next_system_transitional() == 0) {
    hide_credentials();
    tc_set(NOTICE, "See EDGAR Next Tab.");
    ctrl_hide(MODE_SWITCH);
    return 1;
  }
  // 6.
  const bool beta = sec_man::is_edgar_next_system_beta() == 1;
  if (sec_man::get_en_beta_mode() != 0) {
    hide_credentials();
    tc_set(NOTICE, beta ? "EDGAR Next Beta has been enabled. See EDGAR Next Tab."
                        : "EDGAR Next has been enabled. See EDGAR Next Tab.");
    bc_set_text(MODE_SWITCH, beta ? "Disable EDGAR Next Beta" : "Disable Transitional");
    return 1;
  }
  // 7.
  if (!beta) bc_set_text(MODE_SWITCH, "Transitional EDGAR Next");
  return 1;
}

int qvxedgar_options_page::action() {
  switch (c_id) {
    case LIBRARY_BROWSE:
    case MAILBOX_BROWSE: {
      const int field = c_id == LIBRARY_BROWSE ? LIBRARY : MAILBOX;
      std::string path(4096, '\0');
      tc_get_utf(field, path.data(), static_cast<int>(path.size()));
      if (browse::open_folder(path.data(), c_id == LIBRARY_BROWSE ? "Library Location..." : "Mailbox Location...",
                              3) == 0)
        tc_set_utf(field, path.c_str());
      return 0;
    }
    case DOWNLOAD:
      return download_fee_table();
    case VERIFY:
      return verify_login();
    case MODE_SWITCH:
      return switch_mode();
    case GLOBAL_MAILBOX:
      if (bc_get(GLOBAL_MAILBOX)) ctrl_enable(DELETE_REMOVED);
      else ctrl_disable(DELETE_REMOVED);
      return 0;
    default:
      return 0;
  }
}

int qvxedgar_options_page::download_fee_table() {
  std::string target(EDGAR_PATH_SIZE, '\0');
  tc_get_utf(FEE_TABLE, target.data(), EDGAR_PATH_SIZE);
  target.resize(std::strlen(target.c_str()));
  if (target.empty()) {
    char base[EDGAR_PATH_SIZE] = {};
    file::get_application_data_path(base, 0);
    target = base;
    if (!target.empty() && target.back() != '/' && target.back() != '\\') target += '/';
    target += FEE_TABLE_NAME;
  }
  const int mode = sec_man::get_en_beta_mode();
  if (mode == 1) {
    sec_man::download_frt(nullptr, nullptr, target.c_str());
  } else if (mode == 2) {
    sec_man::en_download_frt(nullptr, nullptr, nullptr, nullptr, target.c_str());
  } else {
    if (check_identifier(CIK, true) < 0) return 0;
    if (check_password_length(PASSWORD) < 0) return 0;
    char cik[32] = {}, password[32] = {};
    tc_get(CIK, cik, sizeof cik);
    tc_get(PASSWORD, password, sizeof password);
    sec_man::download_frt(cik, password, target.c_str());
    library_control::wipe(password, sizeof password);
  }
  fee_calculator::bLoaded = 0;
  tc_set_utf(FEE_TABLE, target.c_str());
  return 0;
}

int qvxedgar_options_page::verify_login() {
  if (check_identifier(CCC, false) < 0 || check_identifier(CIK, true) < 0) return 0;
  if (check_password_length(PASSWORD) < 0) return 0;
  char cik[32] = {}, ccc[32] = {}, password[32] = {};
  tc_get(CIK, cik, sizeof cik);
  tc_get(CCC, ccc, sizeof ccc);
  tc_get(PASSWORD, password, sizeof password);
  sec_man::check_login(cik, password, ccc, 0);
  library_control::wipe(password, sizeof password);
  return 0;
}

int qvxedgar_options_page::switch_mode() {
  const int mode = sec_man::get_en_beta_mode();
  const bool beta = sec_man::is_edgar_next_system_beta() == 1;
  int new_mode;
  if (mode == 1 || mode == 2) {
    const char* question = beta
                               ? "Disabling the EDGAR Next Beta will close and reopen the preferences. Continue?"
                               : "Disabling the EDGAR Next Transition will close and reopen the preferences. "
                                 "Continue?";
    if (mb::query_yes_no(question, "Q") != mb::IDYES) return 0;
    new_mode = 0;
  } else {
    if (beta) {
      const int answer = mb::ok_cancel(EOP_BETA_WARNING, "S", nullptr, EOP_BETA_HINT);
      if (answer != mb::IDOK || keyboard::is_key_pressed(EOP_SHIFT_KEY) == 0) return 0;
    }
    new_mode = sec_man::is_edgar_next_system_transitional() == 1 ? 1 : 2;
  }
  if (new_mode != mode) sec_man::force_logout();
  sec_man::set_en_beta_mode(new_mode);
  if (sec_man::is_mail_running()) sec_man::mail_stop();
  post_ok();
  if (HWND frame = support::app()->hwFrame) win::PostMessageA(frame, win::WM_COMMAND, EDGAR_PREFERENCES_COMMAND, 0);
  return 0;
}

int qvxedgar_options_page::validate() {
  qvxedgar_pref_s& p = *block;
  const bool legacy = sec_man::get_en_beta_mode() == 0;
  // 1.
  if (legacy) {
    int result = check_identifier(CCC, false);
    if (result >= 0) result = check_identifier(CIK, true);
    if (result >= 0) result = check_password_length(PASSWORD);
    if (result < 0) return result;
  }
  // 2.
  if (!bc_get(GLOBAL_MAILBOX)) bc_set(DELETE_REMOVED, 0);
  for (const eop_flag_box_s& box : eop_flag_boxes) {
    if (bc_get(box.id)) copy.flags |= box.bit;
    else copy.flags &= ~box.bit;
  }
  p.use_bg_library_lookups = bc_get(LIBRARY_LOOKUP) ? 1 : 0;
  p.lookup_sc_file_numbers = bc_get(SC_FILE_NUMBERS) ? 1 : 0;
  p.untimely_mode = bc_get(SLOW_SERVER) ? 1 : 0;
  // 3.
  tc_get_utf(MAILBOX, p.mailbox_path, 256);
  tc_get_utf(FEE_TABLE, p.frt_file, 256);
  tc_get_utf(LIBRARY, p.library_path, 256);
  // 4.
  if (legacy) {
    tc_get(CIK, p.cik, sizeof p.cik);
    tc_get(CCC, p.ccc, sizeof p.ccc);
    tc_get(PASSWORD, p.password, sizeof p.password);
  }
  return 0;
}

int qvxedgar_options_page::wrapup() {
  const qvxedgar_pref_s& p = *block;
  bool mailbox_changed = false, restart_mail = false;
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    qvxedgar_pref_s& to = edgar_prefs::preferences();
    // 1.
    live->flags = (live->flags & ~EOP_PAGE_FLAGS) | (copy.flags & EOP_PAGE_FLAGS);
    to.use_bg_library_lookups = p.use_bg_library_lookups;
    to.lookup_sc_file_numbers = p.lookup_sc_file_numbers;
    to.untimely_mode = p.untimely_mode;
    live->clear_mode = copy.clear_mode;
    // 2.
    if (std::strcmp(to.mailbox_path, p.mailbox_path) != 0) mailbox_changed = true;
    eop_copy_text(to.mailbox_path, p.mailbox_path);
    eop_copy_text(to.frt_file, p.frt_file);
    eop_copy_text(to.library_path, p.library_path);
  }
  if (mailbox_changed && sec_man::is_mail_running()) {
    sec_man::mail_stop();
    restart_mail = true;
  }
  // What was stopped starts again, whichever path the credentials take.
  auto restart = [&restart_mail, mailbox_changed] {
    if (restart_mail) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sec_man::check_mail(nullptr, nullptr);
    }
    if (mailbox_changed) sec_man::restart_qms();
    return 0;
  };
  // 3.
  if (sec_man::get_en_beta_mode() != 0) return restart();
  std::unique_lock<mutex> hold(edgar_prefs::preferences_lock());
  qvxedgar_pref_s& to = edgar_prefs::preferences();
  // 4.
  if (project_active) {
    if (query_flags & EDGAR_QUERY_OVERRIDE) {
      eop_copy_text(to.cik, p.cik);
      eop_copy_text(to.ccc, p.ccc);
      eop_copy_text(to.password, p.password);
    }
    eop_copy_text(to.project_values.cik, to.cik);
    eop_copy_text(to.project_values.ccc, to.ccc);
    eop_copy_text(to.project_values.password, to.password);
    eop_copy_text(to.cik, to.application_values.cik);
    eop_copy_text(to.ccc, to.application_values.ccc);
    eop_copy_text(to.password, to.application_values.password);
    hold.unlock();
    return restart();
  }
  // 5.
  if (std::strcmp(to.cik, p.cik) != 0 && sec_man::is_mail_running()) {
    sec_man::mail_stop();
    restart_mail = true;
  }
  eop_copy_text(to.cik, p.cik);
  eop_copy_text(to.ccc, p.ccc);
  eop_copy_text(to.password, p.password);
  hold.unlock();
  return restart();
}
