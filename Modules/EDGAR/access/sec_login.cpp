// The legacy login of a borrowed session: the lock taken (or waited for),
// an open session reused, the anti-lock-out refusal, the login form of the
// EDGAR sites and the session number from its cookies (see sec_man.h).
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"
#include "Platform/clock_seam.h"

namespace sec_man {

namespace {

// The same code as a user's cancel, so the two differ only by ErrorStatus: a refusal made here
// fills it, a cancel leaves it empty.
constexpr int LOGIN_REFUSED = ERROR_CANCEL;  // 0x82000000
constexpr int LOCKOUT_REFUSED = result_code(0x82100000u);
// Fifteen minutes, the same wait that the site's "Login is disabled" text names.
constexpr uint64_t LOCKOUT_MS = 900000;

const char TEXT_6150[] =
    "|X||Cannot run \"%s\" task when \"%s\" task is using the SEC login.|If this problem persists please restart "
    "the application.";
const char TEXT_6152[] =
    "A log in error occurred %d minute%s ago. The application canceled this operation to prevent EDGAR lockout";
const char GRACE_MARKER[] = ">EDGAR Expired Login/Grace Period<";

// These kinds log in with a CIK and password through the servlet form; the others sign in with a
// user name through sign_in.
bool legacy_kind(int kind) { return kind == 0 || kind == 1 || kind == 5 || kind == 6; }

// 1 to 10 digits: a CIK goes into the form body as it is.
bool plain_cik(const char* cik) {
  const size_t n = std::strlen(cik);
  return n >= 1 && n <= 10 && std::strspn(cik, "0123456789") == n;
}

// Takes the session's lock: with a progress window 60 tries of 500 ms,
// else a plain wait. 0, or the refusal with its texts.
int take_session(secman_con_s* r, session_s& s) {
  // Without a window nobody could cancel or watch the wait, so this blocks until the lock is free,
  // with no time limit.
  if (!r->progress) {
    s.lock.lock();
    return 0;
  }
  if (s.task[0]) r->progress->set_submessage("Waiting for %s to complete...", s.task);
  for (int i = 0; i < 60; ++i) {
    // The cancel is looked at before the lock is tried, so a user who cancels never ends up
    // holding the session.
    if (r->progress->update(2 * (i + 1)) == ERROR_CANCEL) return LOGIN_REFUSED;
    if (s.lock.try_lock()) return 0;
    poll_wait(500);
  }
  if (!r->quiet) {
    char text[512];
    std::snprintf(text, sizeof text, TEXT_6150, r->TaskName, s.task);
    mb::ok(text);
    r->reported = 1;
  }
  // Set even when the message box was suppressed, so that a quiet caller still learns the reason.
  // The lock is not held on this path.
  std::snprintf(r->ErrorStatus, sizeof r->ErrorStatus, "Timeout waiting for existing connection.");
  return LOGIN_REFUSED;
}

}  // namespace

// Kinds 2 and 5 share one host, and so do 3, 4 and 6, although their ways of logging in differ.
const char* host_of_kind(int kind) {
  switch (kind) {
    case 0: return sec_site;
    case 1: return sec_site_of;
    case 2: case 5: return en_sec_site;
    default: return en_sec_site_of;
  }
}

// Tries the internet error texts first, then the system's, and last the bare number, so the result
// is never empty.
std::string request_error_text(int code) {
  char translated[1024] = {};
  if (internet::translate_internet_error(code, translated) >= 0 && translated[0]) return translated;
  // The system text is looked up by the low 16 bits: 0x80070005 is looked up as 5.
  const char* text = support::result_text::system_error_text(code & 0xFFFF);
  if (text && text[0]) return text;
  char fallback[32];
  std::snprintf(fallback, sizeof fallback, "Error 0x%08X", static_cast<unsigned>(code));
  return fallback;
}

// `format` must take exactly three strings, in the order task name, host and reason. `reported` is
// set only when a message is really shown, which tells the caller whether the user has seen the
// failure.
void show_site_failure(secman_con_s* r, const char* format, const char* host, const char* reason) {
  if (!r->progress || r->quiet) return;
  r->reported = 1;
  char text[1024];
  std::snprintf(text, sizeof text, format, r->TaskName, host, reason);
  mb::ok(text, "X");
}

// A cancel passes through without a text or message, since the user already knows about it. A null
// `format` selects the default text.
int fail_site_connect(secman_con_s* r, const char* host, int code, const char* format) {
  if (code == ERROR_CANCEL) return code;
  std::snprintf(r->ErrorStatus, sizeof r->ErrorStatus, "%s", request_error_text(code).c_str());
  show_site_failure(r, format ? format : TEXT_6144, host, r->ErrorStatus);
  return code;
}

int fail_site_access(secman_con_s* r, const char* host, const char* status, int code) {
  std::snprintf(r->ErrorStatus, sizeof r->ErrorStatus, "%s", status);
  show_site_failure(r, TEXT_6145, host, r->ErrorStatus);
  return code;
}

// Takes the result of a request already sent, so callers pass the get or post call itself as
// `sent`. The tests run from transport to status to body, and the first that fails decides the
// code and the text.
int read_site_reply(secman_con_s* r, const char* host, int sent, xStringPool* pool, const char* failure_format,
                    bool save_error_page) {
  http& conn = *r->conn;
  if (sent == ERROR_CANCEL) return sent;
  if (sent < 0) return fail_site_connect(r, host, sent, failure_format);
  if (conn.status < 200 || conn.status > 300) {
    char reason[256] = {};
    http::translate_status_code(conn.status, reason);
    const int code = conn.status_to_windows_error();
    fail_site_access(r, host, reason, code);
    if (save_error_page) record_en_error_page(r);
    return code;
  }
  // Emptied only once the status is good; after a transport or status failure the pool still holds
  // what it held before.
  pool->reset();
  const int read = conn.read(pool);
  if (read < 0) return fail_site_access(r, host, request_error_text(read).c_str(), read);
  return 0;
}


// Always returns 0, so callers must look at the session number to learn whether one was found. The
// sources are tried in order: edgar_cookie, JSESSIONID, then the page text. SessionID must point
// to 64 bytes.
int read_session(secman_con_s* r, const char* page) {
  if (!r || !r->SessionID) return 0;
  r->SessionID[0] = 0;
  const std::string url = std::string("https://") + host_of_kind(r->kind) + "/";
  char cookie[1024] = {};
  // Takes what stands between an equals sign and ".filer", and needs at least one character after
  // that: "id=7Qx.filer.n" gives "7Qx".
  static const std::regex filer_form("^.+=(.+)\\.filer.+$");
  for (const char* name : {"edgar_cookie", "JSESSIONID"}) {
    cookie[0] = 0;
    if (http::get_cookie(url.c_str(), name, cookie, sizeof cookie) < 0 || !cookie[0]) continue;
    std::cmatch found;
    const std::string value = cookie;
    if (std::string(name) == "edgar_cookie") {
      if (std::regex_match(cookie, found, filer_form))
        std::snprintf(r->SessionID, 64, "%.63s", found[1].str().c_str());
    } else {
      std::snprintf(r->SessionID, 64, "%.63s", cookie);
    }
    if (r->SessionID[0]) return 0;
  }
  // Last resort: a link in the page may carry the number. "?session=12ab&x=1" gives "12ab";
  // without an "&" the text is cut at 63 characters.
  if (page) {
    if (const char* at = std::strstr(page, "?session=")) {
      at += 9;
      const size_t n = std::strcspn(at, "&");
      std::snprintf(r->SessionID, 64, "%.*s", static_cast<int>(n < 63 ? n : 63), at);
    }
  }
  return 0;
}

// Checks the credentials, takes the session's lock, drops a login of another user, then reuses the
// open session or logs in anew. Once the lock is taken login itself unlocks it on no path,
// failures included, so the caller must release the session after an error too.
int login(secman_con_s* r) {
  manager_s* m = cs.load();
  if (!m) {
    mb::internal("sec_man::login", 1, -1);
    return ERROR_CONDITION;
  }
  if (!r) return ERROR_PARAMETER;
  // Kinds 0 and 1 become 2 and 3, which changes the host and also the credentials needed. This
  // therefore has to come before the credential checks, and the caller's record keeps the new
  // kind.
  if (m->en_beta_mode.load() != 0 && (r->kind == 0 || r->kind == 1)) {
    if (!r->quiet) mb::internal("sec_man::login", "Action using Old EDGAR", r->kind + 1, -1);
    r->kind += 2;
  }
  // Checked before the lock is taken, so a record without usable credentials neither waits for nor
  // disturbs the running session.
  if (legacy_kind(r->kind)) {
    const char* secret = r->kind < 2 ? r->edgar_password : r->transitional_password;
    if (!r->LoginCIK[0] || !secret[0] || !plain_cik(r->LoginCIK)) {
      std::snprintf(r->ErrorStatus, sizeof r->ErrorStatus,
                    "The password or CIK is empty. Check the application preferences");
      r->conn = &m->edgar.conn;
      return LOGIN_REFUSED;
    }
  } else if (!r->username[0] || !r->password[0]) {
    std::snprintf(r->ErrorStatus, sizeof r->ErrorStatus,
                  "The username or password is empty. Check the application preferences");
    r->conn = &m->forms.conn;
    return LOGIN_REFUSED;
  } else if (r->LoginCIK[0] && !plain_cik(r->LoginCIK)) {
    // The CIK goes into the account choice's form as it is.
    std::snprintf(r->ErrorStatus, sizeof r->ErrorStatus,
                  "The password or CIK is empty. Check the application preferences");
    r->conn = &m->forms.conn;
    return LOGIN_REFUSED;
  }
  // Clears what an earlier use of the record left, so that an empty ErrorStatus after a cancel can
  // be relied on.
  r->ErrorStatus[0] = 0;
  r->WarningStatus[0] = 0;
  r->reported = 0;
  session_s* s = session_for_kind(m, r->kind);
  if (!s || r->kind == 4) return ERROR_CONDITION;
  const int taken = take_session(r, *s);
  if (taken < 0) return taken;

  // From here on the lock is held, and released by release().
  const bool same_user = std::strcmp(s->user, r->username) == 0 && !r->fresh_login;
  const bool same_cik = std::strcmp(s->cik, r->LoginCIK) == 0 && !r->fresh_login;
  if (legacy_kind(r->kind)) {
    if (!same_cik) log_off(*s);
    // A check starts from no cookies: one left by the earlier login would
    // otherwise give a refused login a session number.
    if (r->fresh_login) http::end_session();
  } else if (!same_user) {
    // Another user, or the same one to be checked anew: the sign-in
    // service's session ends with the browser's, so that it asks for the
    // password again.
    log_off(*s);
    logout_login_gov(r->kind);
    http::end_session();
  } else if (!same_cik) {
    log_off(*s);
    http::end_session();
  }
  r->conn = &s->conn;
  // The record points into the session and holds no copy: whatever read_session writes through
  // SessionID lands in s->number, which is why the later tests look there.
  r->SessionID = s->number;
  s->conn.progress = r->progress;
  std::snprintf(s->task, sizeof s->task, "%s", r->TaskName);
  // Reuse is decided before the lock-out test because it sends no login: an open session stays
  // usable while new logins are held back. Legacy logins compare the CIK alone, the others the
  // user name too.
  if (s->number[0] && same_cik && (legacy_kind(r->kind) || same_user)) return 0;

  const char* host = host_of_kind(r->kind);
  if (!r->ignore_lockout && m->lockout_active.load()) {
    const uint64_t since = platform::seam_tick_count_ms() - m->lockout_tick.load();
    // The flag expires here, at the next login attempt, and not by a timer. Exactly 900000 ms
    // still counts as locked.
    if (since > LOCKOUT_MS) m->lockout_active = 0;
    if (m->lockout_active.load()) {
      // Whole minutes, but at least one: 30 seconds reads "1 minute", 150 seconds reads "2
      // minutes".
      const int minutes = static_cast<int>(since / 60000);
      std::snprintf(r->ErrorStatus, sizeof r->ErrorStatus, TEXT_6152, minutes <= 1 ? 1 : minutes,
                    minutes <= 1 ? "" : "s");
      show_site_failure(r, TEXT_6144, host, r->ErrorStatus);
      return LOCKOUT_REFUSED;
    }
  }

  point_site_connection(s->conn, host, r->progress);
  const site_page_bounds bounded(s->conn);
  int result = s->conn.connect();
  if (result < 0) return fail_site_connect(r, host, result);
  uint32_t wait_ms = 90000;
  {
    // The braces hold the preferences lock just for this read, so it is not kept during the
    // network requests that follow.
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    if (edgar_prefs::preferences().untimely_mode == 1) wait_ms = 180000;
  }
  s->conn.set_timeout(wait_ms, wait_ms);

  if (!legacy_kind(r->kind)) {
    result = sign_in(r, host);
    if (result < 0) return result;
    if (!s->number[0])
      return fail_site_access(r, host, "Failed to obtain sesssion number.", LOGIN_REFUSED);
    // Stored only after success, as the next login compares against these names to decide on
    // reuse.
    std::snprintf(s->user, sizeof s->user, "%s", r->username);
    std::snprintf(s->cik, sizeof s->cik, "%s", r->LoginCIK);
    m->en_beta_mode = 2;
    return 0;
  }
  const char* secret = r->kind < 2 ? r->edgar_password : r->transitional_password;
  char encoded[1024] = {};
  // A password may contain "&", "=" or "%", which would break the form body. The CIK needs no
  // encoding, having passed plain_cik.
  file::encode_uri_component(secret, encoded, sizeof encoded);
  char body[2048];
  std::snprintf(body, sizeof body,
                "CIK=%s&Password=%s&handler=login&clientURL=https%%3A%%2F%%2F%s%%2F&Logon=Login+to+EDGAR",
                r->LoginCIK, encoded, host);
  // The password's encoded copy is cleared as soon as the body holds it, and the body right after
  // the post, before any return on failure.
  std::memset(encoded, 0, sizeof encoded);
  xStringPool page;
  result = read_site_reply(r, host, s->conn.post("servlet/MultiHandlerServlet", body), &page);
  std::memset(body, 0, sizeof body);
  if (result < 0) return result;
  const char* text = page.get_string_pointer(0);
  if (!text) text = "";
  const int status = check_status_result(text, r, r->progress ? 0 : 1);
  // The login page can report a refusal with a good HTTP status, so the text decides. The
  // comparisons below are exact, down to the two spaces after "disabled.", and must match what
  // check_status_result writes.
  if (status < 0) {
    // A disabled login or account: no further login is tried for a while,
    // so that repeated attempts do not get the filer's account locked.
    if (!std::strcmp(r->ErrorStatus, "Login is disabled.  Try again in 15 minutes") ||
        !std::strcmp(r->ErrorStatus, "Account is disabled")) {
      // The time is stored before the flag is raised, so another thread that sees the flag does
      // not pair it with an older time.
      m->lockout_tick = platform::seam_tick_count_ms();
      m->lockout_active = 1;
    }
    return status;
  }
  // Reached only when the site accepted the login, which proves that the account is not locked.
  m->lockout_active = 0;
  if (std::strstr(text, GRACE_MARKER))
    std::snprintf(r->WarningStatus, sizeof r->WarningStatus,
                  "Your EDGAR password has expired.  Passwords will continue to work for a 10-day grace period.  "
                  "Please update your password on the EDGAR website.");
  // The legacy reply sets the number through its cookies or its text; the empty test below is the
  // only sign that neither had one.
  read_session(r, text);
  if (!s->number[0])
    return fail_site_access(r, host, "Failed to obtain sesssion number.", LOGIN_REFUSED);
  std::snprintf(s->cik, sizeof s->cik, "%s", r->LoginCIK);
  // Kinds 5 and 6 switch the mode to 1, after which later calls with kinds 0 and 1 are moved to 2
  // and 3 above.
  m->en_beta_mode = r->kind >= 5 ? 1 : m->en_beta_mode.load();
  return 0;
}

// Needs a record that login has filled. Returns 0 when there is nothing to report, a negative code
// when the request fails, and otherwise the days as password_days_of_page counts them.
int check_expire(secman_con_s* r, char* out) {
  if (out) out[0] = 0;
  manager_s* m = cs.load();
  if (!m || !r || !r->SessionID || !r->conn || !is_edgar_next_system_transitional()) return 0;
  // Compares addresses, not texts: login set SessionID to point at the number of the session it
  // borrowed.
  const bool filing = r->SessionID == m->edgar.number;
  const char* host = filing ? sec_site : sec_site_of;
  const char* query = filing ? "handler=writepage&pageName=/Welcome/EDGARWelcome.htm"
                             : "handler=writepage&pageName=/Shared/Online-main.html";
  xStringPool pool;
  const site_page_bounds bounded(*r->conn);
  const int result = read_site_reply(r, host, r->conn->get("servlet/MultiHandlerServlet", query), &pool);
  if (result < 0) return result;
  return password_days_of_page(pool.get_string_pointer(0), out);
}

// Finds the status sentence, copies its first part to `out` (256 bytes or null) and counts the
// days to the date in it. The text may be filled even when the result is 0, since the date is read
// separately.
int password_days_of_page(const char* raw, char* out) {
  if (out) out[0] = 0;
  std::string page;
  // Runs of blanks become one space, so the marker is found across line breaks and the expressions
  // below, whose "." does not match a line end, can span the text.
  for (const char* c = raw ? raw : ""; *c; ++c) {
    const bool blank = *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n' || *c == '\f' || *c == '\v';
    if (!blank) page += *c;
    else if (page.empty() || page.back() != ' ') page += ' ';
  }
  const char marker[] = ">Login Password Status: ";
  const size_t at = page.find(marker);
  if (at == std::string::npos) return 0;
  // Only 64 characters are searched, which keeps the expressions' work small and dates further
  // down the page out of it.
  const std::string status = page.substr(at + sizeof marker - 1, 64);
  // Needs at least one character on each side of the date, and accepts short or full month names
  // with years 2000 to 2099.
  static const std::regex date_form(
      ".+((?:Jan(?:uary)?|Feb(?:ruary)?|Mar(?:ch)?|Apr(?:il)?|May|Jun(?:e)?|Jul(?:y)?|Aug(?:ust)?|Sep(?:tember)?|"
      "Oct(?:ober)?|(Nov|Dec)(?:ember)?) \\d{1,2},? 20\\d{2}).+");
  // The text before the first full stop, provided that something follows it.
  static const std::regex sentence("([^\\.]+)\\..+");
  std::smatch found;
  if (out && std::regex_match(status, found, sentence)) {
    std::string text = found[1].str().substr(0, 255);
    for (size_t tag = text.find("</b1>"); tag != std::string::npos; tag = text.find("</b1>")) text.erase(tag, 5);
    std::snprintf(out, 256, "%s", text.c_str());
  }
  if (!std::regex_match(status, found, date_form)) return 0;
  const std::string date_text = found[1].str();
  // Each name takes three letters, so the offset gives the month: "Dec" is at 33, and 33 / 3 + 1
  // is 12.
  static const char* const months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* month_at = std::strstr(months, date_text.substr(0, 3).c_str());
  int day = 0, year = 0;
  // The day starts after the first blank: "March 5, 2031" leaves "5, 2031", from which day 5 and
  // year 2031 are read.
  const size_t blank = date_text.find(' ');
  if (!month_at || blank == std::string::npos ||
      std::sscanf(date_text.c_str() + blank + 1, "%d%*[, ]%d", &day, &year) != 2)
    return 0;
  SYSTEMTIME expiry{};
  expiry.wYear = static_cast<WORD>(year);
  expiry.wMonth = static_cast<WORD>((month_at - months) / 3 + 1);
  expiry.wDay = static_cast<WORD>(day);
  SYSTEMTIME utc{}, local{};
  qss_now_utc(&utc);
  // The expiry date is taken as local midnight, so the present time must be local too; UTC serves
  // if the conversion fails.
  if (date::utc_to_local_time(&utc, &local) < 0) local = utc;
  FILETIME a, b;
  if (date::systemtime_to_filetime(&expiry, &a) < 0 || date::systemtime_to_filetime(&local, &b) < 0) return 0;
  const int64_t difference =
      static_cast<int64_t>(date::file_time_to_qword(a)) - static_cast<int64_t>(date::file_time_to_qword(b));
  // File times count 100 ns steps, 864000000000 to a day. At noon on the expiry day the difference
  // is -0.5 days, which truncates to 0 and so is not yet expired.
  const int64_t days = difference / 864000000000LL;  // truncated toward zero
  if (days > 30) return 0;
  // 4095 marks an expired password. Otherwise one is added, so that 0 stays free for "nothing to
  // report": at noon, an expiry today or tomorrow gives 1, and one dated yesterday gives 4095.
  return days < 0 ? 4095 : static_cast<int>(days) + 1;
}

namespace testing {
// `tick` is on the clock that login reads, in milliseconds, so a tick more than 900000 in the past
// tests the expiry of the lock-out.
void set_lockout(uint64_t tick) {
  manager_s* m = cs.load();
  if (!m) return;
  m->lockout_tick = tick;
  m->lockout_active = 1;
}
}  // namespace testing

}  // namespace sec_man
