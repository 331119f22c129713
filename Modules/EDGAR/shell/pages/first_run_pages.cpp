// The first-run wizard's EDGAR pages and the settings object's offer of
// them.
#include "Modules/EDGAR/shell/pages/first_run_pages.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/libraries/library_control_file.h"
#include "Modules/EDGAR/shell/pages/edgar_options_page.h"
#include "Modules/EDGAR/submission/fee_calculator.h"

namespace {

// Shows and stores the two first-run wizard pages that collect EDGAR credentials and storage
// folders. get_first_run_page makes a page on request; enterpage copies the live settings into the
// fields, action serves the buttons, and validate checks the fields before writing them to the
// shared preferences block. Both pages leave the credentials to the base class, which borrows the
// field checks of the option pages. Checking comes before writing because these pages hold no
// private copy that could be dropped after a refusal.
template <size_t N>
void frw_copy_text(char (&to)[N], const char* from) {
  std::snprintf(to, N, "%s", from);
}

// The wizard's CIK and CCC: the texts its shared fields point at.
char frw_wizard_cik[32], frw_wizard_ccc[32];

// Stores the address of the text, not a copy, so the text has to outlive the page. A null shared
// field is skipped.
void frw_share(void* shared, char* text) {
  if (shared != nullptr) *static_cast<char**>(shared) = text;
}

std::string frw_app_data() {
  char base[EDGAR_PATH_SIZE] = {};
  file::get_application_data_path(base, 0);
  return base;
}

// When add_paths fails, the parts are joined by hand, with a slash unless the base is empty or
// already ends in a separator: "D:\Data" and "Library" give "D:\Data/Library", an empty base gives
// "Library".
std::string frw_joined(const std::string& base, const char* name) {
  char out[EDGAR_PATH_SIZE] = {};
  if (file::add_paths(base.c_str(), name, out, sizeof out) < 0) {
    std::string joined = base;
    if (!joined.empty() && joined.back() != '/' && joined.back() != '\\') joined += '/';
    return joined + name;
  }
  return out;
}

}  // namespace

int qvxedgar_frw_base::fee_table_downloads = 0;

// Pages exist for indexes 0 and 1 in mode 0. Any other request, or a null entry, gets ERROR_EOD
// with nothing allocated and the entry untouched.
int qvxedgar_options::get_first_run_page(int index, frw_ent_s* entry) {
  if (entry == nullptr || get_mode() != 0 || index < 0 || index > 1) return ERROR_EOD;
  fr_wizard_p* page = index == 0 ? static_cast<fr_wizard_p*>(new qvxedgar_frw_p1(this))
                                 : static_cast<fr_wizard_p*>(new qvxedgar_frw_p2(this));
  entry->page = page;
  frw_copy_text(entry->name, "EDGAR Settings");
  entry->index = index;
  entry->mode = -1;
  return 0;
}

qvxedgar_frw_base::qvxedgar_frw_base(qvxedgar_options* live_options, int template_number) : live(live_options) {
  template_id = static_cast<uint16_t>(template_number);
  module = edgar_option_pages::module();
  frw_copy_text(page_text, "EDGAR Information");
  // The pages are made with new, so whoever holds one has to free it through this callback.
  release = [](dialog_page* made) { edgar_option_pages::destroy(made); };
}

// The typed password lives only in the page's field (gone with the window)
// and in short-lived buffers that are wiped after use.
qvxedgar_frw_base::~qvxedgar_frw_base() = default;

void qvxedgar_frw_base::fill_credentials() {
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  tc_set(CIK, p.cik);
  tc_set(CCC, p.ccc);
  tc_set(PASSWORD, p.password);
}

// Stops at the first negative result, in the order CCC, CIK, password, so a single field gets the
// focus.
int qvxedgar_frw_base::check_credentials() {
  int result = edgar_option_pages::check_identifier(this, CCC, false);
  if (result >= 0) result = edgar_option_pages::check_identifier(this, CIK, true);
  if (result >= 0) result = edgar_option_pages::check_password_length(this, PASSWORD);
  return result < 0 ? result : 0;
}

// Expects check_credentials to have passed, since the fields go straight into the live block.
void qvxedgar_frw_base::store_credentials() {
  char cik[32] = {}, ccc[32] = {}, password[32] = {}, frt[8] = {};
  {
    // The lock covers just the copying. The local copies taken here let the download below run
    // without holding up other users of the preferences.
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    tc_get(CIK, p.cik, sizeof p.cik);
    tc_get(CCC, p.ccc, sizeof p.ccc);
    tc_get(PASSWORD, p.password, sizeof p.password);
    frw_copy_text(cik, p.cik);
    frw_copy_text(ccc, p.ccc);
    frw_copy_text(password, p.password);
    frw_copy_text(frt, p.frt_file);
  }
  // The wizard keeps pointers, so it gets the static buffers; the local copies are gone when this
  // method returns.
  frw_copy_text(frw_wizard_cik, cik);
  frw_copy_text(frw_wizard_ccc, ccc);
  frw_share(shared_a, frw_wizard_cik);
  frw_share(shared_b, frw_wizard_ccc);
  // 4. The table goes to its default place; the setting stays empty.
  if (frt[0] == 0 && cik[0] != 0 && password[0] != 0) {
    // Counted before the call, so a download that fails counts too.
    ++fee_table_downloads;
    sec_man::download_frt(cik, password, frw_joined(frw_app_data(), "VerivAravorAreVideDarav.htm").c_str());
    // The file on disk may just have been replaced, so a table read earlier must not pass as
    // current.
    fee_calculator::bLoaded = 0;
  }
  library_control::wipe(password, sizeof password);
}

// Tries the typed values without storing them. A failed check also answers 0, as the focus is
// already on the failing field.
int qvxedgar_frw_base::verify() {
  if (check_credentials() < 0) return 0;
  char cik[32] = {}, ccc[32] = {}, password[32] = {};
  tc_get(CIK, cik, sizeof cik);
  tc_get(CCC, ccc, sizeof ccc);
  tc_get(PASSWORD, password, sizeof password);
  sec_man::check_login(cik, password, ccc, 0);
  library_control::wipe(password, sizeof password);
  return 0;
}

// The path is passed in and out through one buffer, and the field changes only when the folder
// dialog answers 0.
void qvxedgar_frw_base::browse(int field, const char* title) {
  std::string path(4096, '\0');
  tc_get_utf(field, path.data(), static_cast<int>(path.size()));
  if (browse::open_folder(path.data(), title, 3) == 0) tc_set_utf(field, path.c_str());
}

// ---- Page 1: one location for the mailbox and the libraries ----

int qvxedgar_frw_p1::enterpage() {
  tc_set_utf(LOCATION, edgar_prefs::preferences().library_path);
  fill_credentials();
  return 0;
}

int qvxedgar_frw_p1::action() {
  if (c_id == LIBRARY_BROWSE) browse(LOCATION, "Library Location...");
  else if (c_id == VERIFY) verify();
  return 0;
}

int qvxedgar_frw_p1::validate() {
  // 1.
  if (int failed = check_credentials(); failed < 0) return failed;
  // 2.
  char typed[256] = {};
  tc_get_utf(LOCATION, typed, sizeof typed);
  std::string location = typed[0] ? std::string(typed) : frw_app_data();
  // Only a rooted location replaces the folders: "D:\Edgar" gives Mailbox and Library below it. A
  // relative one leaves both settings alone, and the credentials are stored either way.
  if (file::is_path_root(location.c_str())) {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    frw_copy_text(p.mailbox_path, frw_joined(location, "Mailbox").c_str());
    frw_copy_text(p.library_path, frw_joined(location, "Library").c_str());
  }
  // 3, 4.
  store_credentials();
  return 0;
}

// ---- Page 2: the two folders and the mailbox switches ----

int qvxedgar_frw_p2::enterpage() {
  const uint32_t flags = live->flags;
  bc_set(CHECK_MAIL, (flags & EDGAR_FLAG_CHECK_MAIL) ? 1 : 0);
  bc_set(GLOBAL_MAILBOX, (flags & EDGAR_FLAG_GLOBAL_MAILBOX) ? 1 : 0);
  bc_set(SAVE_IN_FOLDER, (flags & EDGAR_FLAG_SAVE_IN_FOLDER) ? 1 : 0);
  bc_set(DELETE_REMOVED, (flags & EDGAR_FLAG_DELETE_REMOVED) ? 1 : 0);
  // DELETE_REMOVED can be changed only while GLOBAL_MAILBOX is ticked; action and validate keep
  // the same rule.
  if (flags & EDGAR_FLAG_GLOBAL_MAILBOX) ctrl_enable(DELETE_REMOVED);
  else ctrl_disable(DELETE_REMOVED);
  tc_set_utf(MAILBOX, edgar_prefs::preferences().mailbox_path);
  tc_set_utf(LOCATION, edgar_prefs::preferences().library_path);
  fill_credentials();
  return 0;
}

int qvxedgar_frw_p2::action() {
  switch (c_id) {
    case LIBRARY_BROWSE: browse(LOCATION, "Library Location..."); break;
    case MAILBOX_BROWSE: browse(MAILBOX, "Mailbox Location..."); break;
    case VERIFY: verify(); break;
    case GLOBAL_MAILBOX:
      if (bc_get(GLOBAL_MAILBOX)) ctrl_enable(DELETE_REMOVED);
      else ctrl_disable(DELETE_REMOVED);
      break;
    default: break;
  }
  return 0;
}

int qvxedgar_frw_p2::validate() {
  if (int failed = check_credentials(); failed < 0) return failed;
  // A disabled box can still be ticked. Clearing it before the flags are read keeps DELETE_REMOVED
  // from being stored without GLOBAL_MAILBOX.
  if (!bc_get(GLOBAL_MAILBOX)) bc_set(DELETE_REMOVED, 0);
  auto put = [this](int id, uint32_t bit) {
    if (bc_get(id)) live->flags |= bit;
    else live->flags &= ~bit;
  };
  put(CHECK_MAIL, EDGAR_FLAG_CHECK_MAIL);
  put(GLOBAL_MAILBOX, EDGAR_FLAG_GLOBAL_MAILBOX);
  put(SAVE_IN_FOLDER, EDGAR_FLAG_SAVE_IN_FOLDER);
  put(DELETE_REMOVED, EDGAR_FLAG_DELETE_REMOVED);
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    tc_get_utf(MAILBOX, p.mailbox_path, 256);
    tc_get_utf(LOCATION, p.library_path, 256);
  }
  // Called after the block above has released the preferences lock, because store_credentials
  // takes that lock itself.
  store_credentials();
  return 0;
}
