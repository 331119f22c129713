// The small dialog of the transitional EDGAR Next page that asks for the
// sign-in credentials of one user token download, with the live one-time
// code. What is typed stays in the dialog's own copy and goes with it.
#include <cstdio>

#include "Modules/EDGAR/shell/libraries/library_control_file.h"
#include "Modules/EDGAR/shell/pages/edgar_next_pages.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace edgar_next_ids;

qvxedgar_enttmp_page::qvxedgar_enttmp_page(const qvxedgar_pref_s& from)
    : block(std::make_unique<qvxedgar_pref_s>(from)) {
  std::snprintf(template_name, sizeof template_name, "%s", "qvxedgarENOptionsTmpDlg");
  module = edgar_option_pages::module();
}

qvxedgar_enttmp_page::~qvxedgar_enttmp_page() { library_control::wipe(block.get(), sizeof *block); }

int qvxedgar_enttmp_page::load() {
  tc_set(USERNAME, block->en_username);
  tc_set(EN_PASSWORD, block->en_password);
  tc_set(SECRET, block->en_totp);
  edgar_next_pages::start_code(this);
  return 1;
}

int qvxedgar_enttmp_page::destroy() {
  win::KillTimer(hw_page, CODE_TIMER);
  for (int id : {EN_PASSWORD, SECRET, CODE}) tc_set(id, "");
  return 0;
}

int qvxedgar_enttmp_page::timer() {
  if (wparam != static_cast<uint64_t>(CODE_TIMER)) return 0;
  return edgar_next_pages::show_code(this);
}

int qvxedgar_enttmp_page::notify() { return edgar_next_pages::open_help_link(this); }

int qvxedgar_enttmp_page::action() {
  if (c_id == COPY) return edgar_next_pages::copy_code(this);
  return 0;
}

int qvxedgar_enttmp_page::validate() {
  qvxedgar_pref_s& p = *block;
  int result = tc_get_field(USERNAME, "Username", p.en_username, sizeof p.en_username, 0, nullptr);
  if (result >= 0) result = tc_get_field(EN_PASSWORD, "Password", p.en_password, sizeof p.en_password, 0, nullptr);
  if (result >= 0) result = tc_get_field(SECRET, "TOTP Secret", p.en_totp, sizeof p.en_totp, 0, nullptr);
  return result < 0 ? result : 0;
}
