// The filer-management sign-in and its token flow (see sec_filer_mgr.h):
// the authorisation request of the API host, the sign-in service's form and
// one-time code (the session manager's login_login_gov), the code taken from
// the redirect, the token exchange and the user API token, and the sign-out.
// Only HTTPS addresses on the configured sign-in and filer-management hosts
// are followed, so the password never goes to a host a reply names.
#include "Modules/EDGAR/access/sec_filer_mgr.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/sec_man_detail.h"
#include "Modules/EDGAR/submission/edgar_strings.h"

namespace {

constexpr char FILER_MGR_TASK[] = "Get API Token";
constexpr char FILER_MGR_PAGE_TITLE[] = "<title>Filer Management</title>";
constexpr char FILER_MGR_REDIRECT_TITLE[] = "<title>Redirecting | Login.gov</title>";
constexpr char FILER_MGR_HOSTS_SECTION[] = "EDGAR Hosts";
constexpr char FILER_MGR_PRODUCTION[] = "filermanagement.edgarfiling.sec.gov";
constexpr char FILER_MGR_BETA[] = "filermanagement.edgarfiling-beta.sec.gov";
constexpr char FILER_MGR_OFF_HOST[] = "Sign-in address is not on a configured host.";
constexpr size_t FILER_MGR_TOKEN_LIMIT = 4095;

// Clears memory that held a secret so that the compiler keeps the writes.
void filer_mgr_wipe(void* data, size_t size) {
  volatile char* p = static_cast<volatile char*>(data);
  while (size--) *p++ = 0;
}

void filer_mgr_wipe(std::string* text) {
  filer_mgr_wipe(text->data(), text->size());
  text->clear();
}

// Wipes a text that held a page, a code or a token when the scope ends,
// whichever way it is left.
class filer_mgr_wipe_on_exit {
 public:
  explicit filer_mgr_wipe_on_exit(std::string* text) : text_(text) {}
  ~filer_mgr_wipe_on_exit() { filer_mgr_wipe(text_); }
  filer_mgr_wipe_on_exit(const filer_mgr_wipe_on_exit&) = delete;
  filer_mgr_wipe_on_exit& operator=(const filer_mgr_wipe_on_exit&) = delete;

 private:
  std::string* text_;
};

void filer_mgr_copy(char* out, size_t size, const char* text) {
  std::snprintf(out, size, "%.*s", static_cast<int>(size - 1), text ? text : "");
}

// A pool for replies that carry codes or tokens: emptied when it ends.
class filer_mgr_reply_pool : public xStringPool {
 public:
  ~filer_mgr_reply_pool() {
    const int size = get_pool_size();
    if (size <= 0) return;
    char* text = get_string_pointer(0);
    if (text) filer_mgr_wipe(text, static_cast<size_t>(size));
  }
};

std::string filer_mgr_pool_text(xStringPool& pool) {
  if (pool.get_pool_size() <= 0) return "";
  const char* text = pool.get_string_pointer(0);
  return text ? text : "";
}

std::string filer_mgr_encoded(const char* text) {
  std::vector<char> out(std::strlen(text) * 3 + 8);
  file::encode_uri_component(text, out.data(), 0);
  std::string value = out.data();
  filer_mgr_wipe(out.data(), out.size());
  return value;
}

// A host setting as "host[:port]": a scheme and a closing "/" are dropped;
// anything else than host characters leaves the default.
void filer_mgr_host_setting(const char* key, const char* fallback, char* out) {
  char value[128] = {};
  ini::get_single_entry(nullptr, FILER_MGR_HOSTS_SECTION, key, value, sizeof value);
  std::string text = value;
  if (text.compare(0, 8, "https://") == 0) text.erase(0, 8);
  while (!text.empty() && text.back() == '/') text.pop_back();
  bool plain = !text.empty();
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
          c == ':'))
      plain = false;
  filer_mgr_copy(out, 128, plain ? text.c_str() : fallback);
}

// JSON text of a string member's value (the tokens are Base64url, but a
// reply is outside input).
std::string filer_mgr_json_string(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

sec_filer_mgr::sec_filer_mgr() {
  std::memset(&record, 0, sizeof record);
  record.conn = &conn;
  filer_mgr_host_setting(sec_man::is_edgar_next_system_beta() == 1 ? "Filer Management Beta" : "Filer Management",
                         sec_man::is_edgar_next_system_beta() == 1 ? FILER_MGR_BETA : FILER_MGR_PRODUCTION,
                         filer_mgr_host);
  sec_api::get_api_endpoint(api_host);
  auto_mutex hold(&edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  set_credentials(prefs.en_username, prefs.en_password, prefs.en_totp);
}

sec_filer_mgr::~sec_filer_mgr() {
  logout();
  wipe_sign_in();
  filer_mgr_wipe(user_name, sizeof user_name);
  filer_mgr_wipe(password, sizeof password);
  filer_mgr_wipe(secret, sizeof secret);
  filer_mgr_wipe(&record, sizeof record);
}

void sec_filer_mgr::set_credentials(const char* user, const char* pass, const char* code_secret) {
  if (user) filer_mgr_copy(user_name, sizeof user_name, user);
  if (pass) filer_mgr_copy(password, sizeof password, pass);
  if (code_secret) filer_mgr_copy(secret, sizeof secret, code_secret);
}

void sec_filer_mgr::wipe_sign_in() {
  filer_mgr_wipe(code, sizeof code);
  filer_mgr_wipe(nonce, sizeof nonce);
  filer_mgr_wipe(state, sizeof state);
  filer_mgr_wipe(filer_mgr_token, sizeof filer_mgr_token);
  filer_mgr_wipe(sign_in_token, sizeof sign_in_token);
  filer_mgr_wipe(record.password, sizeof record.password);
  filer_mgr_wipe(record.totp, sizeof record.totp);
}

int sec_filer_mgr::fail(int code_value, const char* text) {
  filer_mgr_copy(error_text, sizeof error_text, text);
  return code_value;
}

int sec_filer_mgr::fail_request(int code_value) {
  if (code_value == ERROR_CANCEL) return code_value;
  return fail(code_value, sec_man::request_error_text(code_value).c_str());
}

// A request's outcome: 0 with the body in `pool`, or the failure with its
// text (a status outside 200 to 300 gives the status text).
int sec_filer_mgr::read_reply(int sent, xStringPool* pool) {
  if (sent < 0) return fail_request(sent);
  if (conn.status < 200 || conn.status > 300) {
    char reason[256] = {};
    http::translate_status_code(conn.status, reason);
    return fail(http::status_to_windows_error(conn.status), reason);
  }
  pool->reset();
  const int read = conn.read(pool);
  if (read < 0) return fail_request(read);
  return 0;
}

// The string at `path` of a JSON reply (cut to `size`); a reply without it
// is the site's refusal.
int sec_filer_mgr::read_json_reply(int sent, const char* path, char* out, int size) {
  out[0] = 0;
  filer_mgr_reply_pool pool;
  int result = read_reply(sent, &pool);
  if (result < 0) return result;
  std::string text = filer_mgr_pool_text(pool);
  json reply;
  result = reply.load_string(text.c_str());
  filer_mgr_wipe(&text);
  if (result < 0) return fail(result, "The site's reply is not valid JSON.");
  char message[JSON_MESSAGE_SIZE];
  const int index = reply.get_element_using_object_notation(path, message, sizeof message);
  if (index < 0 || reply.get_string_value(index, out, size) < 0 || !out[0]) {
    out[0] = 0;
    char why[256];
    std::snprintf(why, sizeof why, "The site's reply has no %s.", path + (std::strncmp(path, "obj.", 4) ? 0 : 4));
    return fail(ERROR_REMOTE, why);
  }
  return 0;
}

int sec_filer_mgr::point_at(const std::string& host) {
  sec_man::point_site_connection(conn, host.c_str(), progress_window);
  const int result = conn.connect();
  return result < 0 ? fail_request(result) : 0;
}

// GETs an address the sites named, when it is HTTPS on a configured host.
int sec_filer_mgr::follow(const std::string& address, const char* referrer, xStringPool* pool) {
  const char* hosts[2] = {sec_man::sign_in_site(), filer_mgr_host};
  std::string host, rest;
  if (!filer_mgr_pages::split_allowed_address(address, hosts, 2, &host, &rest)) return fail(ERROR_REMOTE, FILER_MGR_OFF_HOST);
  int result = point_at(host);
  if (result < 0) return result;
  return read_reply(conn.get(rest.c_str(), nullptr, referrer), pool);
}

int sec_filer_mgr::login() {
  signed_in = 0;
  wipe_sign_in();
  const sec_man::site_page_bounds bounded(conn);
  // 1.
  conn.keep_redirect_url = 1;
  conn.no_cookies = 0;
  delete[] conn.redirect_url;
  conn.redirect_url = nullptr;
  filer_mgr_copy(record.username, sizeof record.username, user_name);
  filer_mgr_copy(record.password, sizeof record.password, password);
  filer_mgr_copy(record.totp, sizeof record.totp, secret);
  record.progress = progress_window;
  record.quiet = 1;
  int result = point_at(api_host);
  if (result < 0) return result;
  // 2.
  const std::string redirect = filer_mgr_encoded(("https://" + std::string(filer_mgr_host) + "/login").c_str());
  char auth_address[512] = {};
  result = read_json_reply(conn.get("login/getAuthRequest", ("redirectURI=" + redirect).c_str()), "obj.authURI",
                           auth_address, sizeof auth_address);
  if (result < 0) return result;
  // 3.
  if (!filer_mgr_pages::extract_value(auth_address, "nonce", nonce)) return fail(ERROR_REMOTE, "Failed to extract nonce.");
  if (!filer_mgr_pages::extract_value(auth_address, "state", state)) return fail(ERROR_REMOTE, "Failed to extract state.");
  // 4.
  filer_mgr_reply_pool page;
  result = follow(auth_address, nullptr, &page);
  if (result < 0) return result;
  std::string text = filer_mgr_pool_text(page);
  const filer_mgr_wipe_on_exit wipe_text(&text);
  // 5.
  if (text.find(FILER_MGR_PAGE_TITLE) == std::string::npos && sec_man::has_login_gov_marker(text.c_str())) {
    result = sec_man::login_login_gov(&record, &page);
    filer_mgr_wipe(record.password, sizeof record.password);
    filer_mgr_wipe(record.totp, sizeof record.totp);
    if (result < 0) return fail(result, record.ErrorStatus);
    text = filer_mgr_pool_text(page);
  }
  // 6.
  if (text.find(FILER_MGR_PAGE_TITLE) == std::string::npos) {
    std::string link;
    const filer_mgr_wipe_on_exit wipe_link(&link);
    const std::string marker = std::string(sec_man::sign_in_site()) + "/endpoint?code=";
    if (!filer_mgr_pages::first_link(text, &link) || link.find(marker) == std::string::npos)
      return fail(ERROR_REMOTE, "Could not find login redirect link.");
    for (size_t at = link.find("&amp;"); at != std::string::npos; at = link.find("&amp;", at + 1))
      link.replace(at, 5, "&");
    filer_mgr_pages::extract_value(link.c_str(), "code", code);
    result = follow(link, nullptr, &page);
    if (result < 0) return result;
  }
  // 7. Redirects are followed by the transport; where they ended must
  // still be a configured host.
  if (conn.redirect_url && conn.redirect_url[0]) {
    const char* hosts[2] = {sec_man::sign_in_site(), filer_mgr_host};
    std::string host, rest;
    if (!filer_mgr_pages::split_allowed_address(conn.redirect_url, hosts, 2, &host, &rest))
      return fail(ERROR_REMOTE, FILER_MGR_OFF_HOST);
    filer_mgr_pages::extract_value(conn.redirect_url, "code", code);
  }
  // 8.
  if (!code[0]) return fail(ERROR_REMOTE, "Failed to extract Login.gov code.");
  // 9.
  result = point_at(api_host);
  if (result < 0) return result;
  std::string query = "code=" + filer_mgr_encoded(code) + "&state=" + filer_mgr_encoded(state) +
                      "&nonce=" + filer_mgr_encoded(nonce) + "&redirectURI=https://" + filer_mgr_host + "/login";
  result = read_json_reply(conn.get("login/getToken", query.c_str()), "obj.id_token", sign_in_token,
                           static_cast<int>(FILER_MGR_TOKEN_LIMIT + 1));
  filer_mgr_wipe(&query);
  if (result < 0) return result;
  // 10.
  result = authenticate();
  if (result < 0) return result;
  signed_in = 1;
  return 0;
}

// Step 10 of the sign-in: the ID token traded for the filer-management token.
int sec_filer_mgr::authenticate() {
  std::string body = "{\"id_token\":" + filer_mgr_json_string(sign_in_token) +
                     ",\"nonce\":" + filer_mgr_json_string(nonce) + "}";
  char name[4096] = {};
  int error = 0;
  HANDLE file = file::create(name, 0x10001, &error);
  if (file == INVALID_HANDLE_VALUE) {
    filer_mgr_wipe(&body);
    return fail_request(error < 0 ? error : ERROR_FILE);
  }
  int result = file::write(file, body.data(), static_cast<int>(body.size()));
  filer_mgr_wipe(&body);
  if (result >= 0) result = file::set_position(file, 0);
  if (result >= 0)
    result = conn.request_raw("filermanagement/api/authenticate", "POST", file, "Content-Type: application/json",
                              "application/json");
  // The body file is emptied before it goes: it held the ID token.
  file::set_position(file, 0);
  file::delete_file(name, file, 0x10001);
  if (result < 0) return fail_request(result);
  return read_json_reply(0, "obj.id_token", filer_mgr_token, static_cast<int>(FILER_MGR_TOKEN_LIMIT + 1));
}

int sec_filer_mgr::logout() {
  if (!signed_in) return 0;
  signed_in = 0;
  const sec_man::site_page_bounds bounded(conn);
  // 1.
  int result = point_at(api_host);
  if (result < 0) return result;
  std::string query = "id_token_hint=" + filer_mgr_encoded(sign_in_token) + "&post_logout_redirect_uri=https://" +
                      filer_mgr_host;
  filer_mgr_reply_pool pool;
  result = read_reply(conn.get("login/getLogoutRequest", query.c_str()), &pool);
  filer_mgr_wipe(&query);
  if (result < 0) return result;
  std::string address = filer_mgr_pool_text(pool);
  while (!address.empty() && (address.back() == '\n' || address.back() == '\r' || address.back() == ' '))
    address.pop_back();
  // 2.
  if (!file::is_path_web_root(address.c_str())) return fail(ERROR_REMOTE, "Logout did not give redirect.");
  const std::string referrer = "https://" + std::string(filer_mgr_host) + "/";
  result = follow(address, referrer.c_str(), &pool);
  filer_mgr_wipe(&address);
  if (result < 0) return result;
  std::string page = filer_mgr_pool_text(pool);
  const filer_mgr_wipe_on_exit wipe_page(&page);
  // 3.
  if (page.find(FILER_MGR_REDIRECT_TITLE) == std::string::npos) {
    result = logout_form(page, &pool);
    if (result < 0) return result;
    page = filer_mgr_pool_text(pool);
  }
  // 4.
  if (page.find(FILER_MGR_REDIRECT_TITLE) == std::string::npos) return 0;
  std::string link;
  const std::string marker = std::string(sec_man::sign_in_site()) + "/endpoint";
  if (!filer_mgr_pages::first_link(page, &link) || link.find(marker) == std::string::npos)
    return fail(ERROR_REMOTE, "Could not find logout redirect link.");
  const char* hosts[2] = {sec_man::sign_in_site(), filer_mgr_host};
  std::string host, rest;
  if (!filer_mgr_pages::split_allowed_address(link, hosts, 2, &host, &rest)) return fail(ERROR_REMOTE, FILER_MGR_OFF_HOST);
  char reason[1024] = {};
  filer_mgr_reply_pool last;
  return conn.quick_get_pool(link.c_str(), &last, reason, 1);
}

// Step 3 of the sign-out: the sign-out form posted to the sign-in service.
int sec_filer_mgr::logout_form(const std::string& page, xStringPool* pool) {
  char token[512], client[512], redirect[512], form_state[512];
  if (filer_mgr_pages::logout_get_params(page.c_str(), token, client, redirect, form_state) < 0)
    return fail(ERROR_REMOTE, "Could not find logout form.");
  int result = point_at(sec_man::sign_in_site());
  if (result < 0) return result;
  std::string body = "_method=delete&authenticity_token=" + filer_mgr_encoded(token) +
                     "&client_id=" + filer_mgr_encoded(client) +
                     "&post_logout_redirect_uri=" + filer_mgr_encoded(redirect) + "&state=" + filer_mgr_encoded(form_state);
  filer_mgr_wipe(token, sizeof token);
  result = read_reply(conn.post("/openid_connect/logout", body.c_str()), pool);
  filer_mgr_wipe(&body);
  return result;
}

int sec_filer_mgr::ask_new_token() const {
  return mb::query_yes_no(edgar_strings::instance(), 6270) == mb::IDYES;
}

int sec_filer_mgr::get_user_api_token_int(char* token, char* expiry, int mode) {
  if (token) token[0] = 0;
  if (expiry) expiry[0] = 0;
  if (!token) return ERROR_PARAMETER;
  // 1.
  filer_mgr_copy(record.TaskName, sizeof record.TaskName, FILER_MGR_TASK);
  if (progress_window) {
    conn.progress = progress_window;
    progress_window->create("Retrieving API Token...", 0, nullptr, nullptr);
    progress_window->set_message("Logging in...");
    progress_window->update(0);
  }
  // 2.
  int result = login();
  if (result < 0) return result;
  // 3.
  sec_api api;
  api.set_filer_token(filer_mgr_token);
  api.set_progress(progress_window);
  result = api.run_raw(mode == FILER_MGR_REGENERATE ? "/filermanagement/api/userApiToken?regenerate=true"
                                                     : "/filermanagement/api/userApiToken",
                       "GET", 0, nullptr, nullptr);
  if (result < 0) {
    api.get_error_message(error_text, sizeof error_text);
    return result;
  }
  // 4.
  char response[256] = {};
  api.get_reply_string("obj.response", response, sizeof response);
  bool expired = false;
  if (json* reply = api.get_json()) {
    char message[JSON_MESSAGE_SIZE];
    const int index = reply->get_element_using_object_notation("obj.responseObject.expired", message, sizeof message);
    expired = index >= 0 && reply->get_object_type(index) == JSON_DATA_TYPE_BOOL && reply->get_boolean(index);
  }
  // 5.
  if (api.get_state() != SEC_API_DONE) {
    const int status = api.get_response_code();
    const bool none = status == 404;
    if (none && (mode == FILER_MGR_MAKE_IF_NONE || mode == FILER_MGR_ASK)) {
      if (mode == FILER_MGR_ASK && !ask_new_token()) return 0;
      return get_user_api_token_int(token, expiry, FILER_MGR_REGENERATE);
    }
    if (response[0]) filer_mgr_copy(error_text, sizeof error_text, response);
    else http::translate_status_code(status, error_text);
    return http::status_to_windows_error(status);
  }
  // 6.
  api.get_reply_string("obj.responseObject.jwt", token, static_cast<int>(FILER_MGR_TOKEN_LIMIT + 1));
  if (expiry) api.get_reply_string("obj.responseObject.expiresAt", expiry, 256);
  if (expired && (mode == FILER_MGR_MAKE_IF_NONE || (mode == FILER_MGR_ASK && ask_new_token())))
    return get_user_api_token_int(token, expiry, FILER_MGR_REGENERATE);
  return 0;
}

int sec_filer_mgr::get_user_api_token(char* token, char* expiry, int mode) {
  error_text[0] = 0;
  const int result = get_user_api_token_int(token, expiry, mode);
  if (result < 0 && quiet != 1 && error_text[0]) {
    const size_t n = std::strlen(error_text);
    if (error_text[n - 1] == '.') error_text[n - 1] = 0;
    mb::ok(edgar_strings::instance(), 6145, record.TaskName, conn.server_name, error_text);
  }
  return result;
}
