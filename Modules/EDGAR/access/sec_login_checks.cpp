// The login checks of the option pages: a login that ignores the
// lock-out rule, the company area entered with the CCC, and the verdict
// shown (see sec_man.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"

namespace sec_man {

namespace {

const char TEXT_6151[] = "|X||Login verification failure. %s.";
const char TEXT_6220[] = "|I||Login verified. %s.";
const char TEXT_6220_PLAIN[] = "|I||Login verified.";

void show_check(const char* format, const char* text) {
  char message[1024];
  std::snprintf(message, sizeof message, format, text);
  mb::ok(message);
}

void wipe_check_record(secman_con_s* r) {
  volatile char* bytes = reinterpret_cast<volatile char*>(r);
  for (size_t i = 0; i < sizeof *r; ++i) bytes[i] = 0;
}

// Steps after the login: the company area with the CCC and its status.
// 0, or the code with the session released and the failure shown.
int enter_company_area(secman_con_s* r, progress& window, const char* ccc) {
  window.set_message("Entering Company Area...");
  std::string encoded_ccc(std::strlen(ccc) * 3 + 1, '\0');
  file::encode_uri_component(ccc, encoded_ccc.data(), static_cast<int>(encoded_ccc.size()));
  char body[512];
  std::snprintf(body, sizeof body, "handler=cikccc&CIK=%s&CCC=%s", r->LoginCIK, encoded_ccc.c_str());
  http& conn = *r->conn;
  const char* host = conn.server_name;
  int result = conn.post("servlet/MultiHandlerServlet", body);
  std::memset(body, 0, sizeof body);
  xStringPool page;
  if (result >= 0 && (conn.status < 200 || conn.status > 300)) {
    char reason[256] = {};
    http::translate_status_code(conn.status, reason);
    fail_site_access(r, host, reason, ERROR_FILE_EXTERNAL);
    record_en_error_page(r);
    release(r);
    return ERROR_FILE_EXTERNAL;
  }
  if (result >= 0) result = conn.read(&page);
  if (result < 0) {
    fail_site_access(r, host, request_error_text(result).c_str(), result);
    release(r);
    return result;
  }
  const char* text = page.get_string_pointer(0);
  char status[256];
  if (get_status_result(text ? text : "", status) < 0 && status[0]) {
    release(r);
    show_check(TEXT_6151, status);
    return ERROR_CANCEL;
  }
  read_session(r, text ? text : "");
  return 0;
}

int check_with(secman_con_s* r, progress& window, const char* ccc, bool sign_in) {
  r->progress = &window;
  r->ignore_lockout = 1;
  // The credentials given are checked: an open session is not reused.
  r->fresh_login = 1;
  std::snprintf(r->TaskName, sizeof r->TaskName, "Check Login");
  int result = login(r);
  if (result < 0) {
    release(r);
    return result;
  }
  result = enter_company_area(r, window, ccc ? ccc : "");
  if (result < 0) return result;
  char note[256] = {};
  if (!sign_in && check_expire(r, note) < 0) note[0] = 0;
  release(r);
  // Without a password note the verdict stands alone ("Login verified.").
  const char* said = sign_in ? "Filer permissions cached" : note;
  if (said[0]) show_check(TEXT_6220, said);
  else mb::ok(TEXT_6220_PLAIN);
  return 0;
}

}  // namespace

int check_login(const char* cik, const char* password, const char* ccc, int transitional) {
  if (!cik || !cik[0] || !password || !password[0]) {
    show_check(TEXT_6151, "Password and CIK are required");
    return ERROR_CANCEL;
  }
  progress window;
  window.set_flags(window.get_flags() | progress::PF_LOG_TEXTS);
  window.create("Checking Login...", 0, nullptr, nullptr);
  secman_con_s record{};
  if (transitional == 1) {
    record.kind = 5;
    std::snprintf(record.transitional_password, sizeof record.transitional_password, "%s", password);
  } else {
    record.kind = 0;
    std::snprintf(record.edgar_password, sizeof record.edgar_password, "%s", password);
  }
  std::snprintf(record.LoginCIK, sizeof record.LoginCIK, "%s", cik);
  const int result = check_with(&record, window, ccc, false);
  wipe_check_record(&record);
  window.destroy();
  return result;
}

int check_login(const char* username, const char* password, const char* totp_secret, const char* cik,
                const char* ccc) {
  if (!username || !username[0] || !password || !password[0]) {
    show_check(TEXT_6151, "Username and Password are required");
    return ERROR_CANCEL;
  }
  progress window;
  window.set_flags(window.get_flags() | progress::PF_LOG_TEXTS);
  window.create("Checking Login...", 0, nullptr, nullptr);
  window.set_message("Logging in...");
  secman_con_s record{};
  record.kind = 2;
  std::snprintf(record.username, sizeof record.username, "%s", username);
  std::snprintf(record.password, sizeof record.password, "%s", password);
  std::snprintf(record.totp, sizeof record.totp, "%s", totp_secret ? totp_secret : "");
  std::snprintf(record.LoginCIK, sizeof record.LoginCIK, "%s", cik ? cik : "");
  const int result = check_with(&record, window, ccc, true);
  wipe_check_record(&record);
  window.destroy();
  return result;
}

}  // namespace sec_man
