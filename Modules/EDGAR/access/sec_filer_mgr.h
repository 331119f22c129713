// sec_filer_mgr: an EDGAR Next user API token without a browser. The object
// signs in at the filer-management site through the government sign-in
// service (user name, password, one-time code), trades the sign-in's ID
// token for a filer-management token, asks the filer-management API for the
// user's API token (or a new one) and signs out again when it ends.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/files/http.h"
#include "Modules/EDGAR/access/sec_man.h"

class progress;

// Token request modes of get_user_api_token.
constexpr int FILER_MGR_ASK = 0;         // fetch; ask 6270 before making a new one
constexpr int FILER_MGR_FETCH = 1;       // fetch only
constexpr int FILER_MGR_MAKE_IF_NONE = 2;  // fetch; make a new one without asking
constexpr int FILER_MGR_REGENERATE = 3;  // always make a new one

class sec_filer_mgr {
 public:
  // Takes the hosts and the three credentials from the settings.
  sec_filer_mgr();
  // Signs out once when signed in, then wipes every secret it held.
  ~sec_filer_mgr();
  sec_filer_mgr(const sec_filer_mgr&) = delete;
  sec_filer_mgr& operator=(const sec_filer_mgr&) = delete;

  // `token` 4096 bytes, `expiry` 256 bytes or null; both emptied first.
  // 0 (also when the user declines a new token: the outputs stay empty) or
  // a negative code with get_error_text saying why. With quiet 0 a failure
  // is shown as 6145, one trailing full stop dropped from the reason.
  int get_user_api_token(char* token, char* expiry, int mode);
  // The same without the message.
  int get_user_api_token_int(char* token, char* expiry, int mode);

  // Credentials typed in a dialog or passed by a script replace those of
  // the settings; a null leaves one as it is.
  void set_credentials(const char* user_name, const char* password, const char* secret);
  void set_progress(::progress* window) { progress_window = window; }
  void set_quiet(int value) { quiet = value; }
  const char* get_error_text() const { return error_text; }
  // The host of the filer-management site in use ("host[:port]").
  const char* get_filer_mgr_host() const { return filer_mgr_host; }
  // The task's title and the host its connection talks to now, as its
  // failure message names them.
  const char* get_task_name() const { return record.TaskName; }
  const char* get_current_host() const { return conn.server_name; }

 private:
  int login();
  int logout();
  int fail(int code, const char* text);
  int fail_request(int code);
  int read_reply(int sent, xStringPool* pool);
  int read_json_reply(int sent, const char* path, char* out, int size);
  int point_at(const std::string& host);
  int follow(const std::string& address, const char* referrer, xStringPool* pool);
  int authenticate();
  int logout_form(const std::string& page, xStringPool* pool);
  int ask_new_token() const;
  void wipe_sign_in();

  secman_con_s record;
  http conn;
  char filer_mgr_host[128] = {};
  char api_host[128] = {};
  char code[256] = {};
  char nonce[256] = {};
  char state[256] = {};
  char filer_mgr_token[4096] = {};
  char sign_in_token[4096] = {};
  int32_t signed_in = 0;
  char user_name[256] = {};
  char password[256] = {};
  char secret[48] = {};
  ::progress* progress_window = nullptr;
  int32_t quiet = 1;
  char error_text[256] = {};
};

// The readers of the sign-in's addresses and pages (shared with the fuzz
// target). Texts they give are cut to the sizes named.
namespace filer_mgr_pages {

// The value of `key` ("nonce", "state", "code") in an address: the text after
// the last "key=" up to the next "&", which must be non-empty and only
// lowercase letters, digits, "-", "_" and "."; into `out` (256 bytes). false
// when it is missing or has another character.
bool extract_value(const char* address, const char* key, char* out);
// The address of a page's first link: after the first "<a ", the text in
// the double quotes of the next href= (at most 511 characters); false when
// there is none.
bool first_link(const std::string& page, std::string* link);
// "https://" and a host on one of the listed hosts ("host[:port]", compared
// without case; ":443" may be left out): the host and the rest of the
// address from its "/" (a bare host gives "/"). false for another scheme,
// another host, credentials in the address or a malformed host.
bool split_allowed_address(const std::string& address, const char* const* hosts, int count, std::string* host,
                           std::string* rest);
// The sign-out form of a page: the first form whose action is exactly
// "/openid_connect/logout", its inputs with both a name and a value read up
// to the form's end; the four values (512 bytes each). 0 when all four are
// there, else ERROR_SYNTAX.
int logout_get_params(const char* page, char* authenticity_token, char* client_id, char* redirect_uri, char* state);

}  // namespace filer_mgr_pages
