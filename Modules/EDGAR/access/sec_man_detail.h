// What the session manager's sources share: the instance, its two sessions
// and threads, and the log-off of one session.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/files/http.h"
#include "Modules/EDGAR/access/sec_man.h"

namespace sec_man {

// One background thread: `run` is cleared by the stopper, `exited` set by
// the thread as its last act (1 before it starts).
struct secman_thread_s {
  std::thread handle;
  std::atomic<int32_t> run{0};
  std::atomic<int32_t> exited{1};
};

// One of the two sessions. The lock is re-entrant for its holder (the
// log-off inside a login takes it again).
struct session_s {
  std::recursive_mutex lock;
  char number[64] = {};
  uint64_t last_used = 0;
  http conn;
  char user[256] = {};
  char cik[32] = {};
  char task[64] = {};
};

struct manager_s {
  // Threads are shared with their bodies: one left detached after the stop
  // limit keeps its record alive until it ends.
  std::shared_ptr<secman_thread_s> logout_worker = std::make_shared<secman_thread_s>();
  std::shared_ptr<secman_thread_s> lookup_worker = std::make_shared<secman_thread_s>();
  std::atomic<int32_t> en_beta_mode{0};
  session_s forms;
  session_s edgar;
  std::atomic<uint64_t> lockout_tick{0};
  std::atomic<int32_t> lockout_active{0};
  // Whether this manager's logout thread started the status bar's
  // connection indicator.
  std::atomic<bool> indicator_started{false};
  std::mutex lookup_mutex;
  std::vector<sec_lk_ent_s> lookup_queue;
};

extern std::atomic<manager_s*> cs;

// The session serving a connection kind; null for kinds that name none.
session_s* session_for_kind(manager_s* m, int kind);
// Logs one session off: the request's reply is not examined.
void log_off(session_s& session);
// One pass of the logout thread: idle sessions logged off; the tip text.
std::string logout_pass(manager_s* m);
// One look-up served (newest first): its result, 0 when none was queued.
int lookup_pass(manager_s* m);
// The wait between two polls (a seam for tests).
void poll_wait(uint32_t ms);

// What the site tasks share: the boxes that name a task, a host and a reason.
inline constexpr char TEXT_6144[] = "Task \"%s\" could not connect to site %s. %s";
inline constexpr char TEXT_6145[] = "Task \"%s\" could not access site %s. %s.";
inline constexpr char TEXT_6146[] =
    "|X||The EDGAR System is currently unavailable.|EDGAR is available from 6:00AM to 10:00PM Eastern Time Monday "
    "through Friday (except for federal holidays).";

// "host[:port]" into the connection, secure, with the task's window.
void point_site_connection(http& conn, const char* host, ::progress* window);
// Steps of the sign-in login on the record's connection, the lock held:
// the filing site's sign-in button, the sign-in service's exchange and the
// active EDGAR account; 0 with the session number read.
int sign_in(secman_con_s* r, const char* host);
// The sign-in pages' readers: the anti-forgery token (false when missing
// or longer than 511 characters), the account choice as list lines (false
// without the choice's list), the active account's CIK and name (false
// without the CIK), and the list lines of the choice's options.
bool read_token(const std::string& page, std::string* token);
bool account_choice_of_page(const std::string& page, std::string* lines);
bool active_account_of_page(const std::string& page, std::string* cik, std::string* name);
std::string account_lines(const std::string& list);
// Ends the sign-in service's session on the connection of `kind` (2, 3).
int logout_login_gov(int kind);
// A name made safe as a file name: delimiters, drive colons and ".."
// become "_".
std::string page_file_stem(const char* name);
// The "EDGAR Next" folder of the application data (made when missing).
bool edgar_next_folder(std::string* folder);
// While one lives, the connection's replies are bounded to the size of a
// site page (16 MB): a hostile or broken reply fails instead of filling
// memory. The connection's own bounds come back after.
class site_page_bounds {
 public:
  explicit site_page_bounds(http& conn) : conn_(conn) { conn_.set_transfer_limits(16 << 20, 0, 0, 0); }
  ~site_page_bounds() { conn_.set_transfer_limits(0, 0, 0, 0); }
  site_page_bounds(const site_page_bounds&) = delete;
  site_page_bounds& operator=(const site_page_bounds&) = delete;

 private:
  http& conn_;
};

// The host a connection kind talks to.
const char* host_of_kind(int kind);
// The system's text for a request's failure code.
std::string request_error_text(int code);
// A box naming the record's task, the host and the reason, shown only when
// the record has a progress window and is not quiet.
void show_site_failure(secman_con_s* r, const char* format, const char* host, const char* reason);
// A request that failed: the system's text into ErrorStatus and the box
// (6144 unless another is given); a cancel passes silently. The code.
int fail_site_connect(secman_con_s* r, const char* host, int code, const char* format = nullptr);
// A refusal: the status into ErrorStatus and box 6145. The code.
int fail_site_access(secman_con_s* r, const char* host, const char* status, int code);
// A request's outcome on the record's connection: 0 with the reply's body
// in `pool`, or the failure reported as the login reports it (a status
// outside 200 to 300 saves the error page when asked).
int read_site_reply(secman_con_s* r, const char* host, int sent, xStringPool* pool,
                    const char* failure_format = nullptr, bool save_error_page = true);

}  // namespace sec_man
