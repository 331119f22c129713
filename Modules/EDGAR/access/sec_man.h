// The EDGAR session manager: the one instance of the process with its two
// borrowed sessions (filing site and online-forms site), the connection
// record a task borrows them through, the logout and look-up threads, the
// EDGAR Next mode, the site hosts and addresses, and the error pages saved
// for support.
#pragma once
#include <cstdint>
#include <string>

class http;
class progress;
class xStringPool;

// A task's connection record: zero it (or let setup_connection do it), fill
// the credentials, TaskName, progress and kind, then sec_man::login. While a
// session is held, conn and SessionID point into the manager.
struct secman_con_s {
  char username[256];
  char password[256];
  char totp[48];
  char transitional_password[256];
  char LoginCIK[11];
  char edgar_password[32];
  char TaskName[64];
  ::progress* progress;
  int32_t quiet;
  int32_t kind;
  int32_t ignore_lockout;
  // 1: the login is made anew with the record's credentials; a session
  // open for the same CIK (and user) is logged off, never reused, so that
  // a check of credentials checks them.
  int32_t fresh_login;
  // Set by login when it has shown a box for its failure (its caller then
  // shows none of its own).
  int32_t reported;
  http* conn;
  char* SessionID;
  char ErrorStatus[256];
  char WarningStatus[256];
};

class sec_bglk_res;

// A queued CIK look-up (served by the look-up thread).
struct sec_lk_ent_s {
  char caller_data[36];
  char result[2048];
  uint32_t flags;
  char cik[11];
  char ccc[9];
  sec_bglk_res* response;
};

// What a caller of add_lookup supplies: told once per request.
class sec_bglk_res {
 public:
  sec_bglk_res() = default;
  virtual ~sec_bglk_res() = default;
  virtual void succeeded(sec_lk_ent_s* request) = 0;
  virtual void failed(sec_lk_ent_s* request) = 0;
};

namespace sec_man {

// Host buffers (128 characters): the filing site, the online-forms site and
// the two sites EDGAR Next logins talk to. Filled when the manager is made.
extern char sec_site[128];
extern char sec_site_of[128];
extern char en_sec_site[128];
extern char en_sec_site_of[128];
// The government sign-in service's host ("host[:port]").
extern char login_gov_site[128];
// login_gov_site, filled with the default host first when no manager has
// set it.
const char* sign_in_site();

// Makes the manager and starts its threads (logout, look-up, QSS, QMS); 0,
// also when it exists already. ERROR_WINDOWS_API with the error when a
// thread cannot be started (what was started stays).
int create();
// Stops the threads (look-up, logout, QSS, QMS; each gets 60 × 500 ms, one
// still running then is left detached), logs both sessions off and ends the
// manager; 0.
int shutdown();
// True while a manager exists (mode 0 start-up only).
bool exists();
// Logs both sessions off when the manager exists; 0.
int disconnect();

// The EDGAR Next mode: 0 legacy, 1 transitional, 2 EDGAR Next; 0 without
// a manager. Setting another mode logs both sessions off first; no-op
// without a manager.
int get_en_beta_mode();
void set_en_beta_mode(int mode);

// Zeroes the record and prepares it for kind 0 (filing site) or 1 (online
// forms) from the settings, the kind moved to the mode's own (5/6 in mode 1,
// 2/3 in mode 2); ERROR_CONDITION without a manager.
int setup_connection(int kind, secman_con_s* record);
// Borrows the session of the record's kind: reuses it when it is open for
// the same user and CIK, else logs in (the legacy form of the EDGAR sites
// for kinds 0, 1, 5 and 6). The lock stays held whenever SessionID was set,
// whatever the answer; release() gives it back. 0x82000000 for refusals
// (empty or malformed credentials, a busy session after 60 × 500 ms, no
// session number), 0x82100000 while the anti-lock-out rule holds,
// ERROR_CONDITION without a manager or for an invalid kind.
int login(secman_con_s* record);
// The sign-in service's exchange on the record's connection (its form,
// then the one-time code from the record's secret or asked for); the last
// reply is left in `text` (none: an own text). The secret and the code are
// gone from the record once a code was sent.
int login_login_gov(secman_con_s* record, xStringPool* text);
// The active EDGAR account of a page after the sign-in: the account frame
// followed, the choice answered with LoginCIK; 0 when it is LoginCIK.
int login_check_cik(secman_con_s* record, xStringPool* text);
int login_select_cik(secman_con_s* record, xStringPool* text);
// 1 when the text holds the sign-in service's welcome title.
int has_login_gov_marker(const char* text);
// The login checks of the option pages: a legacy login (the transitional
// password when `transitional` is 1) or a sign-in login, then the company
// area with the CCC; 0 with "Login verified." shown, else the code.
int check_login(const char* cik, const char* password, const char* ccc, int transitional);
int check_login(const char* username, const char* password, const char* totp_secret, const char* cik,
                const char* ccc);
// The session number from the site's cookies ("edgar_cookie", then
// "JSESSIONID") or the page's "?session="; 0.
int read_session(secman_con_s* record, const char* page);
// The EDGAR status text a page carries (the first of the fixed list found)
// into `out` (256 bytes; empty when none) and its code: 0x82000000 for
// refusals, 0x81000000 for a CIK/CCC refusal, 0x85000000 when notifications
// cannot be reached, 0 without a status.
int get_status_result(const char* page, char* out);
// The status of a borrowed session's reply: the text into ErrorStatus and
// a box unless quiet (6146 for an unavailable site, else 6145); a page
// without a status gives the session number (read_session). The code.
int check_status_result(const char* page, secman_con_s* record, int quiet);
// The same without reading a session number.
int check_status_result_nosess(const char* page, secman_con_s* record, int quiet);
// Downloads the fee rate table ("feerate.html") through a borrowed
// session into `path` (none: the settings' fee table file). Missing
// arguments come from the settings of the mode; 0x82000000 when the CIK or
// password is empty. A failed download keeps the earlier table.
int download_frt(const char* cik, const char* password, const char* path);
// The same through a sign-in login (user name, password, one-time secret).
int en_download_frt(const char* username, const char* password, const char* totp_secret, const char* cik,
                    const char* path);

// Gives a borrowed session back: a "discontinued" ErrorStatus logs it off
// first. 0; ERROR_CONDITION without a manager.
int release(secman_con_s* record);

// Queues a copy of a CIK look-up for the look-up thread, which serves the
// newest first and pauses ten minutes after a severe failure; 0, or
// ERROR_CONDITION without a manager.
int add_lookup(const sec_lk_ent_s* request);
// The check a look-up runs: fills the result text, answers its code.
using lookup_check_function = int (*)(sec_lk_ent_s* request);

// Logs both sessions off (filing, then online forms); 0.
int force_logout();
// How often force_logout ran in this process (for the settings' tests).
int logout_count();

// 1 during the EDGAR Next beta or transitional period (Eastern time against
// 2025-03-21 22:00 and 2025-09-12 22:00, the limit itself inside), else 0.
// Section "EDGAR Next" entry "EDGAR Next Transition Override": "login.gov"
// ends both at once, "transitional" ends the beta.
int is_edgar_next_system_beta();
int is_edgar_next_system_transitional();

// The host override for test systems: with dev_flag, or "Beta Version" of
// "Beta Control" equal to the application's title, "Regular Forms" and
// "Online Forms" of "EDGAR URL Authority" replace the two legacy hosts
// and "Sign-In Service" the sign-in service's (6028 is shown when the
// EDGAR hosts differ from the defaults); 0.
int sec_site_ini_override();
// "https://" + host + path ("/" put between when the path lacks one); 0.
int build_sec_site_url(char* out, const char* path);
int build_sec_site_of_url(char* out, const char* path);

// Saves the rest of the borrowed session's reply (or a text) as
// "<name><Y-m-d Gis>.htm" in the "EDGAR Next" application-data folder;
// nothing in mode 0. The name's delimiters and ".." become "_".
void record_en_error_page(secman_con_s* record);
void record_en_error_page(const char* text, const char* name);

// What the settings hold for the current mode: 1 when its login
// credentials are set (with the CCC when asked), else 0; 1 when the EDGAR
// Next API tokens are set (modes 1 and 2 only).
int has_credentials(int ccc_needed);
int has_api_tokens(int user_needed);
// 1 when a token has expired, 0 when valid, `if_unknown` when it cannot
// be told; `out` (256 bytes) says why.
int is_api_expired(int user_needed, char* out, int if_unknown);
// Whether a task may go on with the settings of the mode: 0 when so (or
// when the user declines to adjust an expired token); after the offer to
// set the preferences is declined 0x82000000, else 0x82000001 to
// 0x82000006 naming the setting still missing (with a note unless quiet).
// `api` 1 judges the EDGAR Next API tokens first.
int is_sec_setup(int ccc_needed, int quiet, int api);
// 0 when the mode's filer CIK is set, else 0x82000003 (with a note unless
// quiet).
int is_cik_setup(int quiet);
// Whether the API says the user may file for `cik`: 0 when so, when not
// checked (no manager, mode 0, "EDGAR Next Check Delegations" off) or when
// the user goes on anyway; 0x82000000 when the user stops.
int check_delegation(const char* cik);
// The mode's filer CIK and CCC (32 bytes each); 0.
int get_filer_cik(char* out);
int get_filer_ccc(char* out);

// The EDGAR password's days left from the held session's welcome page,
// while the transitional period lasts: 0 beyond 30 days or without a
// status, else the days plus 1 (4095 once passed); `out` (256 bytes) gets
// the status sentence. The request's failures answer as the login's.
int check_expire(secman_con_s* record, char* out);
// The same read from a welcome page's text.
int password_days_of_page(const char* page, char* out);

// The transmit page's anti-forgery value for an upload through the held
// session (`token` 512 bytes): the value of the page's first INPUT named
// "TransmitXMLToken_Form", empty when there is none; 0, or the failure of
// the requests or of the page's status.
int generate_antiforgery(secman_con_s* record, const char* form_type, const char* form_name, char* token);
// The same value read from a page's text; 0, or the parser's failure.
int transmit_token_of_page(const char* page, char* token);

// A token's expiry text against now: 4095 once it has passed, the remaining
// days plus 1 while fewer than `limit_days` remain, else 0; `out` (256
// bytes) gets the text that says so.
int check_expire_api(const char* expiry, const char* name, char* out, int limit_days);

// The mailbox entry points (the library's one mailbox).
// The Get Mail command: stops the Get Mail thread when it runs, else checks
// the settings of the mode and starts it. Callers pass none for both.
// Until the thread is there a start answers ERROR_FUNCTION_NOT_SUPPORTED
// with the mailbox's last_error saying so.
int check_mail(const char* unused_a, const char* unused_b);
// Clears the thread's run flag; 0.
int mail_stop();
// The module's shutdown: stops the Get Mail thread, waiting 30 times
// 1000 ms for it to end (then it is left to end at its next check).
int mail_shutdown();
// 1 while the Get Mail thread is to run.
int is_mail_running();
// 1 when the mailbox tab has a selected row (no tab yet: 0).
int mail_can_delete();
// `all` 1: marks every entry deleted and saves (0x85000020 with 6141 when
// the list is held elsewhere, 0x82000000 while the mail thread holds it).
// Other values delete the tab's selected rows.
int delete_mail(int all);
// The mailbox's HTML summary into `pool` (parameters "Format: HTML; Size:
// 5;" by default).
int get_mail_summary(xStringPool* pool, const char* parameters);

// Seams for tests.
namespace testing {
// Marks the session serving `kind` open and idle with these values.
void open_session(int kind, const char* session, const char* user, const char* cik);
// Takes the session serving `kind` as a login does (locked, task set,
// record pointed at it).
void borrow_session(int kind, secman_con_s* record);
// True when another thread could take the session's lock now, that is,
// when no task holds it (the logout thread's status pass waits meanwhile).
bool session_is_free(int kind);
// Called by the status pass while it holds a session's lock (null: none).
void set_status_pass_pause(void (*pause)());
// The session number and task of the session serving `kind`.
std::string session_of(int kind);
std::string task_of(int kind);
// How often a log-off request was sent (a session was open).
int logoff_requests();
// The connection indicator's picture (0 none open, 1 open, 2 in use; -1
// before the first pass) and right-hand text of the last logout pass.
int indicator_picture();
std::string indicator_text();
// One pass of the logout thread (the tip text) and of the look-up thread.
std::string logout_pass();
int lookup_pass();
// Keeps the look-up thread from serving the queue while 1.
void hold_lookup_thread(int hold);
// The CIK check of the look-ups (null: the built-in refusal).
void set_lookup_check(lookup_check_function check);
// Stamps the session serving `kind` as released at `tick`.
void release_session_at(int kind, uint64_t tick);
// Replaces the wait between the stop polls of shutdown (null: sleep).
void set_stop_wait(void (*wait)(uint32_t milliseconds));
// Makes the logout thread ignore its run flag until released (0).
void hold_logout_thread(int hold);
// Starts the anti-lock-out rule as if a login had been refused at `tick`.
void set_lockout(uint64_t tick);
// The default hosts: 0 filing, 1 online forms, 2 and 3 the beta sites.
const char* default_site(int which);
// Sets the hosts and mode as a new manager would (into `mode`).
void choose_sites(int* mode);
}  // namespace testing

}  // namespace sec_man
