// The password dialog: template choice, the default domain, the domain
// shown as the user name is typed, and the checks of OK (the old password,
// the confirmation, the required fields). Every copy of an entry is wiped
// once it is no longer needed.
#include "FrameWork/Dialog/controls/password_query.h"

#include <cstdio>
#include <cstring>
#include <string.h>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

constexpr int EDIT_PASSWORD = 201, EDIT_CONFIRM = 202, EDIT_OLD = 203, EDIT_USER = 204, CHECK_REMEMBER = 401;
constexpr int TEXT_DESCRIPTION = 505, TEXT_DOMAIN = 506, TEXT_HEADING = 507;
constexpr int REQUIRED = static_cast<int>(0x80000000u);
constexpr int MISMATCH = 5141, EDIT_CHANGE = 768;
constexpr int OLD_WRONG = static_cast<int>(0x810000CBu), CONFIRM_WRONG = static_cast<int>(0x810000CAu);
constexpr int FIELD_SIZE = 256;

void wipe(void* data, size_t size) { explicit_bzero(data, size); }

void copy_text(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// The domain of a typed user name, or the default one the record holds.
void derive_domain(const char* user, const char* fallback, char* out) {
  char found[FIELD_SIZE] = {};
  if (password_query::get_domain(user, found) >= 0) copy_text(out, FIELD_SIZE, found);
  else if (out != fallback) copy_text(out, FIELD_SIZE, fallback);
}

}  // namespace

password_query::~password_query() { wipe(&record, sizeof record); }

const char* password_query::template_for(const dlg_pass_s* r, bool change) {
  const bool described = r->description[0] != 0;
  if (change) return described ? "Password03DDlg" : "Password03Dlg";
  if (r->flags & ASK_USER) return described ? "Password02DDlg" : "Password02Dlg";
  if (r->flags & OFFER_REMEMBER) return described ? "Password01RDDlg" : "Password01RDlg";
  if (r->flags & PASSCODE) return described ? "Password01DTDlg" : "Password01TDlg";
  return described ? "Password01DDlg" : "Password01Dlg";
}

int password_query::get_domain(const char* user, char* domain) {
  if (!user || !domain) return ERROR_PARAMETER;
  if (const char* slash = std::strchr(user, '\\')) {
    const size_t n = std::min<size_t>(static_cast<size_t>(slash - user), FIELD_SIZE - 1);
    std::memcpy(domain, user, n);
    domain[n] = 0;
    return 0;
  }
  if (const char* at = std::strchr(user, '@')) {
    copy_text(domain, FIELD_SIZE, at + 1);
    return 0;
  }
  return ERROR_EOD;
}

void password_query::show_domain(const char* domain) {
  char line[FIELD_SIZE + 16];
  std::snprintf(line, sizeof line, "Domain: %s", domain);
  tc_set(TEXT_DOMAIN, line);
}

int password_query::load() {
  if (record.caption[0]) set_caption(record.caption);
  if (record.heading[0]) tc_set(TEXT_HEADING, record.heading);
  if (record.description[0]) tc_set(TEXT_DESCRIPTION, record.description);
  tc_set(TEXT_DOMAIN, "");
  tc_set(EDIT_USER, record.user_name);
  if ((record.flags & ASK_DOMAIN) == ASK_DOMAIN) {
    char name[FIELD_SIZE] = {}, domain[FIELD_SIZE] = {}, display[sysman::SYSMAN_FULL_NAME_SIZE] = {};
    if (sysman::get_user_name(name, domain, display) < 0 || !domain[0]) {
      char dns_domain[FIELD_SIZE] = {}, dns_name[FIELD_SIZE] = {};
      if (sysman::get_computer_name(domain, dns_domain, dns_name) < 0 || !domain[0]) copy_text(domain, FIELD_SIZE, "LocalHost");
    }
    copy_text(record.domain, sizeof record.domain, domain);
    show_domain(record.domain);
  }
  wipe(record.password, sizeof record.password);
  return 1;
}

int password_query::action() {
  if ((record.flags & ASK_DOMAIN) != ASK_DOMAIN || c_id != EDIT_USER || c_ac != EDIT_CHANGE) return 0;
  char user[FIELD_SIZE] = {}, domain[FIELD_SIZE] = {};
  tc_get(EDIT_USER, user, FIELD_SIZE);
  derive_domain(user, record.domain, domain);
  show_domain(domain);
  return 0;
}

int password_query::validate() {
  dlg_pass_s copy = record;
  auto refuse = [&](int code) {
    wipe(&copy, sizeof copy);
    return code;
  };
  if (mode == 1) {
    char old_entry[FIELD_SIZE] = {};
    int result = tc_get_field(EDIT_OLD, "Old Password", old_entry, FIELD_SIZE, 0, nullptr);
    if (result < 0) return refuse(result);
    const bool same = std::strcmp(old_entry, copy.current_password) == 0;
    wipe(old_entry, sizeof old_entry);
    if (!same) {
      tc_set(EDIT_OLD, "");
      mb::ok(dialog_module::instance(), MISMATCH, "Old Password", "");
      return refuse(OLD_WRONG);
    }
  }
  int result = tc_get_field(EDIT_PASSWORD, "Password", copy.password, FIELD_SIZE, REQUIRED, nullptr);
  if (result < 0) return refuse(result);
  if (mode == 1) {
    char confirm[FIELD_SIZE] = {};
    result = tc_get_field(EDIT_CONFIRM, "Confirming Password", confirm, FIELD_SIZE, REQUIRED, nullptr);
    const bool same = result >= 0 && std::strcmp(confirm, copy.password) == 0;
    wipe(confirm, sizeof confirm);
    if (result < 0) return refuse(result);
    if (!same) {
      tc_set(EDIT_PASSWORD, "");
      tc_set(EDIT_CONFIRM, "");
      mb::ok(dialog_module::instance(), MISMATCH, "New Password", " Confirming Password");
      return refuse(CONFIRM_WRONG);
    }
  }
  if (copy.flags & ASK_USER) {
    result = tc_get_field(EDIT_USER, "Username", copy.user_name, FIELD_SIZE, REQUIRED, nullptr);
    if (result < 0) return refuse(result);
  }
  if ((copy.flags & ASK_DOMAIN) == ASK_DOMAIN) derive_domain(copy.user_name, copy.domain, copy.domain);
  if (copy.flags & OFFER_REMEMBER) copy.remember = bc_get(CHECK_REMEMBER) ? 1 : 0;
  if (copy.validate) {
    result = copy.validate(&copy);
    if (result < 0) return refuse(result);
  }
  record = copy;
  wipe(&copy, sizeof copy);
  return 0;
}

int password_query::run(dlg_pass_s* request, bool change) {
  if (!request) return ERROR_PARAMETER;
  auto* page = new password_query;
  page->record = *request;
  page->mode = change ? 1 : 0;
  std::snprintf(page->template_name, sizeof page->template_name, "%s", template_for(request, change));
  page->module = dialog_templates::module();
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.pages[0] = page;
  const int result = d.open();
  if (result >= 0) {
    *request = page->record;
    wipe(&page->record, sizeof page->record);
    return 0;
  }
  return result;
}

int password_query::get_password(dlg_pass_s* request) { return run(request, false); }
int password_query::change_password(dlg_pass_s* request) { return run(request, true); }

int password_query::get_password(char* answer, const char* caption) {
  if (!answer) return ERROR_PARAMETER;
  dlg_pass_s request{};
  copy_text(request.caption, sizeof request.caption, caption);
  int result = get_password(&request);
  if (result >= 0) copy_text(answer, FIELD_SIZE, request.password);
  wipe(&request, sizeof request);
  return result;
}

int password_query::change_password(const char*, char* answer, const char* caption) {
  if (!answer) return ERROR_PARAMETER;
  dlg_pass_s request{};
  copy_text(request.caption, sizeof request.caption, caption);
  int result = change_password(&request);
  if (result >= 0) copy_text(answer, FIELD_SIZE, request.password);
  wipe(&request, sizeof request);
  return result;
}
