// The sign-in login of a borrowed session: the filing site's sign-in
// button, the government sign-in service's form and one-time code, the
// choice of the active EDGAR account and the account list it leaves, and
// the sign-out when the user changes (see sec_man.h).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/password_query.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/totp.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/encoding.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"
#include "Platform/file_save.h"

namespace sec_man {

namespace {

constexpr int SIGN_IN_REFUSED = ERROR_CANCEL;  // 0x82000000
constexpr size_t TOKEN_LIMIT = 511;
constexpr size_t ACCOUNT_NAME_LIMIT = 4095;
constexpr size_t ACCOUNT_LIST_LIMIT = 1048575;

const char SIGN_IN_NAME[] = "Login.gov";
const char PUBLIC_HOME_TITLE[] = "<title>SEC.gov | HOME</title>";
const char WELCOME_TITLE[] = "<title>Welcome | Login.gov</title>";
const char TOKEN_MARKER[] = "name=\"authenticity_token\" value=\"";
const char WRONG_PASSWORD[] =
    "<p class=\"usa-alert__text\">The email or password you\xE2\x80\x99ve entered is wrong.";
const char ONE_TIME_TITLE[] = "<title>Enter the secure one-time";
const char SESSION_EXPIRED[] =
    "<p class=\"usa-alert__text\">Your session has expired. Please sign in again to continue.";
const char ACCOUNT_FRAME[] = "<IFRAME ID=\"left_iframe\"";
const char ACCOUNT_CHOICE[] = "<option  value='0'>Select EDGAR CIK account</option>";

bool severe_or_cancel(int code) {
  const uint32_t value = static_cast<uint32_t>(code);
  return (value >> 24) == 0x82 || value >= 0xC0000000u || code == 2;
}

std::string uri_encoded(const char* text) {
  std::vector<char> out(std::strlen(text) * 3 + 1);
  file::encode_uri_component(text, out.data(), static_cast<int>(out.size()));
  std::string value = out.data();
  std::fill(out.begin(), out.end(), '\0');
  return value;
}

// Clears a text that held a secret.
void wipe_text(std::string* text) {
  std::fill(text->begin(), text->end(), '\0');
  text->clear();
}

std::string sign_in_pool_text(xStringPool& pool) {
  const char* text = pool.get_string_pointer(0);
  return text ? text : "";
}

}  // namespace

bool read_token(const std::string& page, std::string* token) {
  const size_t at = page.find(TOKEN_MARKER);
  if (at == std::string::npos) return false;
  const size_t start = at + sizeof TOKEN_MARKER - 1;
  const size_t end = page.find('"', start);
  if (end == std::string::npos || end - start > TOKEN_LIMIT) return false;
  *token = page.substr(start, end - start);
  return true;
}

namespace {

// The text between `first`, then `open` and `close` after it; false when
// one is missing.
bool text_between(const std::string& page, const char* first, const char* open, const char* close, size_t limit,
                  std::string* out) {
  size_t at = page.find(first);
  if (at == std::string::npos) return false;
  at = page.find(open, at + std::strlen(first));
  if (at == std::string::npos) return false;
  at += std::strlen(open);
  const size_t end = page.find(close, at);
  if (end == std::string::npos) return false;
  *out = page.substr(at, std::min(end - at, limit));
  return true;
}

void write_account_list(const secman_con_s* r, const std::string& text) {
  std::string folder;
  if (!edgar_next_folder(&folder)) return;
  const std::string path = folder + "/" + page_file_stem(r->username) + ".csv";
  platform::save_whole_file(path.c_str(), text.data(), text.size());
}

}  // namespace

std::string account_lines(const std::string& list) {
  std::string out;
  size_t at = 0;
  while (at < list.size()) {
    const size_t open = list.find("<option", at);
    if (open == std::string::npos) break;
    size_t p = open + 7;
    bool matched = false;
    std::string value, name;
    if (p < list.size() && list[p] == ' ') {
      while (p < list.size() && list[p] == ' ') ++p;
      if (list.compare(p, 7, "value='") == 0) {
        p += 7;
        const size_t quote = list.find('\'', p);
        if (quote != std::string::npos && quote > p) {
          value = list.substr(p, quote - p);
          p = quote + 1;
          while (p < list.size() && list[p] == ' ') ++p;
          if (p < list.size() && list[p] == '>') {
            ++p;
            const size_t lt = list.find('<', p);
            if (lt != std::string::npos && lt > p && list.compare(lt, 9, "</option>") == 0) {
              name = list.substr(p, lt - p);
              p = lt + 9;
              matched = true;
            }
          }
        }
      }
    }
    if (matched) {
      out.append(list, at, open - at);
      out += "\"" + value + "\",\"" + name + "\"\r\n";
      at = p;
    } else {
      out.append(list, at, open + 7 - at);
      at = open + 7;
    }
  }
  out.append(list, at, std::string::npos);
  std::string lines;
  for (char c : out)
    if (c != '\t') lines += c;
  return lines;
}

bool active_account_of_page(const std::string& page, std::string* cik, std::string* name) {
  if (!text_between(page, ", CIK", "<B>", "</B>.", 63, cik)) return false;
  name->clear();
  text_between(page, "You are logged in to EDGAR for", "<B>", "</B>.", ACCOUNT_NAME_LIMIT, name);
  return true;
}

bool account_choice_of_page(const std::string& page, std::string* lines) {
  const size_t at = page.find(ACCOUNT_CHOICE);
  const size_t end = at == std::string::npos ? at : page.find("</select>", at);
  if (end == std::string::npos) return false;
  const size_t start = at + sizeof ACCOUNT_CHOICE - 1;
  *lines = account_lines(page.substr(start, std::min(end - start, ACCOUNT_LIST_LIMIT)));
  return true;
}

namespace {

// The status of a sign-in page: with a window as check_status_result
// shows it, else only its text; 0 when the page carries none.
int sign_in_page_status(secman_con_s* r, const std::string& page) {
  if (r->progress) return check_status_result(page.c_str(), r, 0);
  char status[256];
  const int result = get_status_result(page.c_str(), status);
  if (status[0]) {
    std::snprintf(r->ErrorStatus, sizeof r->ErrorStatus, "%s", status);
    return result;
  }
  read_session(r, page.c_str());
  return 0;
}

// The one-time code: from the record's secret when it can be used, else
// asked; the record's secret is emptied either way.
int one_time_code(secman_con_s* r, std::string* code) {
  if (r->totp[0]) {
    uint8_t key[64] = {};
    const int length = encoding::base32_decode(r->totp, key, sizeof key);
    std::memset(r->totp, 0, sizeof r->totp);
    if (length > 0) {
      SYSTEMTIME utc{};
      qss_now_utc(&utc);
      const int value = totp::generate(key, length, &utc, 30, 6, u"SHA1");
      std::memset(key, 0, sizeof key);
      if (value >= 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%06d", value);
        *code = digits;
        std::memset(digits, 0, sizeof digits);
        return 0;
      }
    }
  }
  dlg_pass_s ask{};
  std::snprintf(ask.caption, sizeof ask.caption, "Enter the secure one-time code");
  std::snprintf(ask.description, sizeof ask.description, "%s needs the secure code for account: %s", SIGN_IN_NAME,
                r->username);
  ask.flags = password_query::PASSCODE;
  const int answered = password_query::get_password(&ask);
  if (answered < 0 || !ask.password[0]) {
    std::memset(&ask, 0, sizeof ask);
    return SIGN_IN_REFUSED;
  }
  *code = ask.password;
  std::memset(&ask, 0, sizeof ask);
  return 0;
}

}  // namespace

int has_login_gov_marker(const char* text) { return text && std::strstr(text, WELCOME_TITLE) ? 1 : 0; }

int login_login_gov(secman_con_s* r, xStringPool* text) {
  if (!r || !r->conn) return ERROR_PARAMETER;
  xStringPool own;
  xStringPool* page = text ? text : &own;
  http& conn = *r->conn;
  const char* host = login_gov_site;
  point_site_connection(conn, host, r->progress);
  int result = conn.connect();
  if (result < 0) return fail_site_connect(r, host, result);

  std::string reply = sign_in_pool_text(*page);
  if (reply.find(TOKEN_MARKER) == std::string::npos) {
    result = read_site_reply(r, host, conn.get("/"), page);
    if (result < 0) return result;
    reply = sign_in_pool_text(*page);
  }
  std::string token;
  if (!read_token(reply, &token))
    return fail_site_access(r, host, "Failed to read anti-forgery token.", SIGN_IN_REFUSED);

  std::string secret = uri_encoded(r->password);
  std::string body = "authenticity_token=" + uri_encoded(token.c_str()) + "&user[email]=" + uri_encoded(r->username) +
                     "&user[password]=" + secret + "&user[request_id]=";
  wipe_text(&secret);
  result = read_site_reply(r, host, conn.post("/", body.c_str()), page);
  wipe_text(&body);
  if (result < 0) return result;
  reply = sign_in_pool_text(*page);
  if (reply.find(WRONG_PASSWORD) != std::string::npos)
    return fail_site_access(r, host, "The username or password is incorrect", SIGN_IN_REFUSED);

  while (reply.find(ONE_TIME_TITLE) != std::string::npos) {
    if (!read_token(reply, &token)) {
      std::memset(r->totp, 0, sizeof r->totp);
      return fail_site_access(r, host, "Failed to read anti-forgery token.", SIGN_IN_REFUSED);
    }
    std::string code;
    result = one_time_code(r, &code);
    if (result < 0) return result;
    std::string sent = "authenticity_token=" + uri_encoded(token.c_str()) + "&remember_device=1&code=" +
                       uri_encoded(code.c_str());
    wipe_text(&code);
    result = read_site_reply(r, host, conn.post("login/two_factor/authenticator", sent.c_str()), page);
    wipe_text(&sent);
    if (result < 0) return result;
    reply = sign_in_pool_text(*page);
  }
  return 0;
}

int login_select_cik(secman_con_s* r, xStringPool* text) {
  std::string page = sign_in_pool_text(*text);
  int result = sign_in_page_status(r, page);
  if (result < 0) return result;
  const char* host = host_of_kind(r->kind);
  std::string lines;
  if (!account_choice_of_page(page, &lines))
    return fail_site_access(r, host, "Login successful but could not read CIK list", SIGN_IN_REFUSED);
  write_account_list(r, lines);
  if (!r->LoginCIK[0])
    return fail_site_access(r, host, "Login successful but no Filer CIK was set", SIGN_IN_REFUSED);
  if (lines.find(std::string("\"") + r->LoginCIK + "\"") == std::string::npos)
    return fail_site_access(r, host, "Login successful but Filer CIK not in list", SIGN_IN_REFUSED);
  char body[256];
  std::snprintf(body, sizeof body,
                "loginCik=%s&loginCIKButton=Select+Login+CIK&handler=loginCIK&action=selectLoginCIK&pageName="
                "EDGARHome.htm",
                r->LoginCIK);
  result = read_site_reply(r, host, r->conn->post("servlet/MultiHandlerServlet", body), text, TEXT_6145);
  if (result < 0) return result;
  return read_site_reply(r, host,
                         r->conn->get("servlet/MultiHandlerServlet",
                                      "handler=writepage&pageName=/Welcome/EDGARWelcome.htm"),
                         text, TEXT_6145);
}

int login_check_cik(secman_con_s* r, xStringPool* text) {
  std::string page = sign_in_pool_text(*text);
  int result = sign_in_page_status(r, page);
  if (result < 0) return result;
  const char* host = host_of_kind(r->kind);
  if (page.find(ACCOUNT_FRAME) != std::string::npos) {
    result = read_site_reply(
        r, host, r->conn->get("servlet/MultiHandlerServlet", "handler=loginCIK&action=changeLoginCIKPage"), text,
        TEXT_6145);
    if (result < 0) return result;
    page = sign_in_pool_text(*text);
    result = check_status_result(page.c_str(), r, r->progress ? 0 : 1);
    if (result < 0) return result;
  }
  bool chosen = false;
  if (page.find(ACCOUNT_CHOICE) != std::string::npos) {
    result = login_select_cik(r, text);
    if (result < 0) return result;
    page = sign_in_pool_text(*text);
    chosen = true;
  }
  std::string active, name;
  if (!active_account_of_page(page, &active, &name))
    return fail_site_access(r, host, "Login successful but could not verify the active CIK.", SIGN_IN_REFUSED);
  if (!chosen) write_account_list(r, "\"" + active + "\",\"CIK " + active + ", " + name + "\"");
  if (!r->LoginCIK[0]) {
    char status[128];
    std::snprintf(status, sizeof status, "Login successful as CIK %s", active.c_str());
    return fail_site_access(r, host, status, SIGN_IN_REFUSED);
  }
  if (active.find(r->LoginCIK) != std::string::npos) return 0;
  return fail_site_access(r, host, "Login successful but active CIK is wrong!", SIGN_IN_REFUSED);
}

int sign_in(secman_con_s* r, const char* host) {
  http& conn = *r->conn;
  xStringPool page;
  const std::string button = std::string("loginEdgarfiling=Login+with+") + SIGN_IN_NAME + "&handler=writepage";
  int result = read_site_reply(r, host, conn.post("servlet/auth", button.c_str()), &page);
  if (result < 0) return result;
  std::string reply = sign_in_pool_text(page);
  if (reply.find(PUBLIC_HOME_TITLE) != std::string::npos)
    return fail_site_access(r, host, "Site is no longer accessible", SIGN_IN_REFUSED);
  if (has_login_gov_marker(reply.c_str())) {
    result = login_login_gov(r, &page);
    point_site_connection(conn, host, r->progress);
    if (result < 0 && severe_or_cancel(result)) return result;
    if (result == 2) return result;
    result = conn.connect();
    if (result < 0) return fail_site_connect(r, host, result);
  }
  result = login_check_cik(r, &page);
  if (result < 0) return result;
  read_session(r, sign_in_pool_text(page).c_str());
  return 0;
}

int logout_login_gov(int kind) {
  if (kind != 2 && kind != 3) return 0;
  manager_s* m = cs.load();
  if (!m) return 0;
  session_s* s = session_for_kind(m, kind);
  if (!s) return 0;
  std::lock_guard<std::recursive_mutex> hold(s->lock);
  http& conn = s->conn;
  const site_page_bounds bounded(conn);
  point_site_connection(conn, login_gov_site, conn.progress);
  int result = conn.connect();
  if (result < 0) return result;
  result = conn.get("/account");
  if (result < 0) return result;
  if (conn.status < 200 || conn.status > 300) return 0;
  xStringPool pool;
  result = conn.read(&pool);
  if (result < 0) return result;
  const std::string page = sign_in_pool_text(pool);
  if (page.find(SESSION_EXPIRED) != std::string::npos) return 0;
  std::string token;
  if (!read_token(page, &token)) return SIGN_IN_REFUSED;
  const std::string body = "_method=delete&authenticity_token=" + uri_encoded(token.c_str());
  conn.post("/logout", body.c_str());
  return 0;
}

}  // namespace sec_man
