// The status texts of EDGAR's pages turned into messages and codes, and
// the fee rate table downloaded through a borrowed session (see sec_man.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"
#include "Platform/file_save.h"

namespace sec_man {

namespace {

struct status_row_s {
  const char* found;
  const char* given;
  uint32_t code;
};

// Tested in this order: the first text found decides.
const status_row_s STATUS_ROWS[] = {
    {"EDGAR Unavailable", "EDGAR Unavailable", 0x82000000u},
    {"EDGAR OnlineForms Unavailable", "EDGAR OnlineForms Unavailable", 0x82000000u},
    {"Invalid Login", "Login information is invalid", 0x82000000u},
    {"Invalid Request", "Request is invalid", 0x82000000u},
    {"Login Disabled", "Login is disabled.  Try again in 15 minutes", 0x82000000u},
    {"Login Password Has Expired", "Password has expired", 0x82000000u},
    {"Account Disabled", "Account is disabled", 0x82000000u},
    {"Login Session Discon", "Session discontinued.  Try again in a few minutes", 0x82000000u},
    {"Invalid CIK/CCC", "CIK/CCC combination is invalid", 0x81000000u},
    {"Invalid permissions</FONT>", "User does not have permissions to access this CIK", 0x81000000u},
    {"Notification Access Failure", "System Failure. Could not access notifications", 0x85000000u},
    {"No Submissions Are Available", "Accession number not found or too old for retrieval", 0x82000000u},
    {"Invalid Accession Number", "Invalid accession number.  Format is NNNNNNNNNN-YY-NNNNNN.", 0x82000000u},
    {"File Transmission Problem", "File transmission problem.  Check file size", 0x82000000u},
};

const char FRT_FILE_NAME[] = "VerivAravorAreVideDarav.htm";
const char TEXT_6155[] = "|X||Could not %s fee rate table. %s";

int status_of_page(const char* page, secman_con_s* r, int quiet, bool read_number) {
  char status[256];
  const int result = get_status_result(page, status);
  if (!status[0]) {
    if (read_number) read_session(r, page);
    return 0;
  }
  if (!r) return result;
  std::snprintf(r->ErrorStatus, sizeof r->ErrorStatus, "%s", status);
  if (quiet == 1 || r->quiet) return result;
  r->reported = 1;
  if (std::strstr(status, "Unavailable")) {
    mb::ok(TEXT_6146);
  } else {
    manager_s* m = cs.load();
    const bool forms = m && r->SessionID == m->forms.number;
    char text[1024];
    std::snprintf(text, sizeof text, TEXT_6145, r->TaskName, forms ? sec_site_of : sec_site, status);
    mb::ok(text, "X");
  }
  return result;
}

void default_frt_path(std::string* out) {
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    *out = edgar_prefs::preferences().frt_file;
  }
  if (!out->empty()) return;
  char base[1024] = {};
  if (file::get_application_data_path(base, 0) < 0) base[0] = 0;
  *out = base;
  if (!out->empty() && out->back() != '/' && out->back() != '\\') *out += '/';
  *out += FRT_FILE_NAME;
}

void show_frt_failure(const secman_con_s& r, const char* reason) {
  char text[1024];
  std::snprintf(text, sizeof text, TEXT_6145, r.TaskName, r.conn ? r.conn->server_name : "", reason);
  mb::ok(text, "X");
}

// Steps shared by both downloads from the login on: the record is filled.
int download_frt_with(secman_con_s* r, const std::string& path, bool save_error_page) {
  progress window;
  window.set_flags(window.get_flags() | progress::PF_LOG_TEXTS);
  window.create("Downloading Fee Rate Table...", 0, nullptr, nullptr);
  r->progress = &window;
  std::snprintf(r->TaskName, sizeof r->TaskName, "Download FRT");

  int result = login(r);
  if (result < 0) {
    // A failure login has shown already is not shown twice; a cancel
    // (nothing to say) is not shown at all.
    if (!r->reported && r->ErrorStatus[0]) show_frt_failure(*r, r->ErrorStatus);
    release(r);
    window.destroy();
    return result;
  }
  window.set_message("Requesting File...");
  http& conn = *r->conn;
  const site_page_bounds bounded(conn);
  result = conn.get("feerate.html");
  if (result < 0) {
    show_frt_failure(*r, request_error_text(result).c_str());
    release(r);
    window.destroy();
    return result;
  }
  if (conn.status < 200 || conn.status > 300) {
    char reason[256] = {};
    http::translate_status_code(conn.status, reason);
    show_frt_failure(*r, reason);
    if (save_error_page) record_en_error_page(r);
    release(r);
    window.destroy();
    return ERROR_FILE_EXTERNAL;
  }
  // The body is read whole and saved in one step, so that a download that
  // breaks off leaves the earlier table as it was.
  xStringPool body;
  result = conn.read(&body);
  if (result < 0) {
    show_frt_failure(*r, request_error_text(result).c_str());
    release(r);
    window.destroy();
    return result;
  }
  release(r);
  const char* text = body.get_string_pointer(0);
  const size_t size = text ? std::strlen(text) : 0;
  if (!platform::save_whole_file(path.c_str(), text ? text : "", size)) {
    char message[1200];
    std::snprintf(message, sizeof message, TEXT_6155, "create", std::strerror(errno));
    mb::ok(message);
    window.destroy();
    return ERROR_FILE_EXTERNAL;
  }
  window.destroy();
  return 0;
}

void wipe_record(secman_con_s* r) {
  volatile char* bytes = reinterpret_cast<volatile char*>(r);
  for (size_t i = 0; i < sizeof *r; ++i) bytes[i] = 0;
}

}  // namespace

int get_status_result(const char* page, char* out) {
  if (out) out[0] = 0;
  if (!page) return 0;
  for (const status_row_s& row : STATUS_ROWS) {
    if (!std::strstr(page, row.found)) continue;
    if (out) std::snprintf(out, 256, "%s", row.given);
    return result_code(row.code);
  }
  return 0;
}

int check_status_result(const char* page, secman_con_s* record, int quiet) {
  return status_of_page(page, record, quiet, true);
}

int check_status_result_nosess(const char* page, secman_con_s* record, int quiet) {
  return status_of_page(page, record, quiet, false);
}

int download_frt(const char* cik, const char* password, const char* path) {
  const int mode = get_en_beta_mode();
  std::string the_cik = cik ? cik : "", the_password = password ? password : "";
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    const qvxedgar_pref_s& p = edgar_prefs::preferences();
    if (!cik) the_cik = mode == 1 ? p.agent_cik : p.cik;
    if (!password) the_password = mode == 1 ? p.agent_transitional_password : p.password;
  }
  std::string target = path ? path : "";
  if (target.empty()) default_frt_path(&target);
  if (the_cik.empty() || the_password.empty()) return ERROR_CANCEL;
  secman_con_s record{};
  if (mode == 1) {
    record.kind = 5;
    std::snprintf(record.transitional_password, sizeof record.transitional_password, "%s", the_password.c_str());
  } else {
    record.kind = 0;
    std::snprintf(record.edgar_password, sizeof record.edgar_password, "%s", the_password.c_str());
  }
  std::snprintf(record.LoginCIK, sizeof record.LoginCIK, "%s", the_cik.c_str());
  std::fill(the_password.begin(), the_password.end(), '\0');
  const int result = download_frt_with(&record, target, true);
  wipe_record(&record);
  return result;
}

int en_download_frt(const char* username, const char* password, const char* totp_secret, const char* cik,
                    const char* path) {
  std::string user = username ? username : "", secret = password ? password : "";
  std::string code = totp_secret ? totp_secret : "", the_cik = cik ? cik : "";
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    const qvxedgar_pref_s& p = edgar_prefs::preferences();
    if (!username) user = p.en_username;
    if (!password) secret = p.en_password;
    if (!totp_secret) code = p.en_totp;
    if (!cik) the_cik = p.cik;
  }
  std::string target = path ? path : "";
  if (target.empty()) default_frt_path(&target);
  if (user.empty() || secret.empty()) return ERROR_CANCEL;
  secman_con_s record{};
  record.kind = 2;
  std::snprintf(record.username, sizeof record.username, "%s", user.c_str());
  std::snprintf(record.password, sizeof record.password, "%s", secret.c_str());
  std::snprintf(record.totp, sizeof record.totp, "%s", code.c_str());
  std::snprintf(record.LoginCIK, sizeof record.LoginCIK, "%s", the_cik.c_str());
  std::fill(secret.begin(), secret.end(), '\0');
  std::fill(code.begin(), code.end(), '\0');
  const int result = download_frt_with(&record, target, false);
  wipe_record(&record);
  return result;
}

}  // namespace sec_man
