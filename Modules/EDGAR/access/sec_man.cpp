// The session manager: its instance, threads, sessions and borrowing (see
// sec_man.h). The hosts, modes and error pages are in sec_sites.cpp.
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Modules/EDGAR/access/qss_dialogs.h"
#include "Platform/clock_seam.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

namespace sec_man {

void choose_sites_and_mode(int* mode);  // sec_sites.cpp

namespace {

std::mutex manager_lock;  // create and shutdown
std::atomic<int> logouts{0};
std::atomic<int> logoff_sent{0};
std::atomic<int> hold_logout{0};
std::atomic<void (*)(uint32_t)> secman_stop_waiter{nullptr};
std::atomic<bool> lookup_pass_severe{false};
std::atomic<int> lookups_held{0};
constexpr uint64_t IDLE_LOGOFF_MS = 300000;
constexpr uint64_t LOOKUP_PAUSE_MS = 600000;

int default_lookup_check(sec_lk_ent_s* request) {
  std::snprintf(request->result, sizeof request->result, "The CIK look-up is not available.");
  return ERROR_CONDITION;
}
std::atomic<lookup_check_function> lookup_checker{default_lookup_check};

void stop_wait_local(uint32_t ms) {
  void (*wait)(uint32_t) = secman_stop_waiter.load();
  if (wait) wait(ms);
  else platform::sleep_milliseconds(ms);
}

// Held by the status pass while it looks into the sessions, so that the
// tests' probe of a session's lock is never answered by the pass's own
// brief hold of it.
std::mutex session_pass_probe_lock;
std::atomic<void (*)()> session_pass_pause{nullptr};

// Waits in slices of at most 100 ms while the thread is to run.
void idle_while_running(const secman_thread_s& self, uint32_t ms) {
  for (uint32_t waited = 0; waited < ms && self.run.load(); waited += 100) platform::sleep_milliseconds(100);
}

// The state text of one session for the tip; logs it off when it has been
// idle for more than five minutes. `in_use` tells that a task held it.
std::string session_pass(session_s& session, bool* open, bool* in_use) {
  char text[160];
  std::lock_guard<std::mutex> probing(session_pass_probe_lock);
  if (session.lock.try_lock()) {
    if (void (*pause)() = session_pass_pause.load()) pause();
    std::snprintf(text, sizeof text, "Disconnected");
    if (session.number[0]) {
      *open = true;
      std::snprintf(text, sizeof text, "Connected as %s.", session.cik);
      if (platform::seam_tick_count_ms() - session.last_used > IDLE_LOGOFF_MS) log_off(session);
    }
    session.lock.unlock();
  } else {
    *in_use = true;
    if (session.cik[0]) std::snprintf(text, sizeof text, "Connected as %s. In Use (%s)", session.cik, session.task);
    else std::snprintf(text, sizeof text, "Logging in...");
  }
  return text;
}

void logout_body(std::shared_ptr<secman_thread_s> self, manager_s* m) {
  while (self->run.load() || hold_logout.load()) {
    if (self->run.load()) {
      logout_pass(m);
      idle_while_running(*self, 250);
    } else {
      platform::sleep_milliseconds(10);
    }
  }
  self->exited = 1;
}

void lookup_body(std::shared_ptr<secman_thread_s> self, manager_s* m) {
  uint64_t pause_from = 0;
  bool paused = false;
  while (self->run.load()) {
    if (paused && platform::seam_tick_count_ms() - pause_from <= LOOKUP_PAUSE_MS) {
      idle_while_running(*self, 1000);
      continue;
    }
    paused = false;
    if (!lookups_held.load()) lookup_pass(m);
    if (lookup_pass_severe.exchange(false)) {
      paused = true;
      pause_from = platform::seam_tick_count_ms();
    }
    idle_while_running(*self, 250);
  }
  self->exited = 1;
}

int start_worker(const std::shared_ptr<secman_thread_s>& worker,
                 void (*body)(std::shared_ptr<secman_thread_s>, manager_s*), manager_s* m, int step) {
  worker->run = 1;
  worker->exited = 0;
  try {
    worker->handle = std::thread(body, worker, m);
  } catch (const std::system_error& failure) {
    worker->run = 0;
    worker->exited = 1;
    errno = failure.code().value();
    mb::internal("sec_man::create", step, -1);
    return ERROR_WINDOWS_API | static_cast<int>(win_error::set_last_from_errno() & 0xFFFF);
  }
  return 0;
}

// Clears the run flag, polls `exited` every 500 ms at most 60 times, then
// joins; a thread still running is detached (it keeps its record).
bool stop_worker(secman_thread_s& worker) {
  worker.run = 0;
  for (int i = 0; i < 60 && worker.exited.load() != 1; ++i) stop_wait_local(500);
  if (!worker.handle.joinable()) return false;
  if (worker.exited.load() == 1) {
    worker.handle.join();
    return false;
  }
  worker.handle.detach();
  return true;
}

void copy_text(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

}  // namespace

std::atomic<manager_s*> cs{nullptr};

session_s* session_for_kind(manager_s* m, int kind) {
  switch (kind) {
    case 0: case 2: case 5: return &m->edgar;
    case 1: case 3: case 6: return &m->forms;
    default: return nullptr;
  }
}

// The log-off of one session: the request's reply is not examined.
void log_off(session_s& session) {
  std::lock_guard<std::recursive_mutex> hold(session.lock);
  if (session.number[0] == 0) return;
  ++logoff_sent;
  session.conn.progress = nullptr;
  session.conn.get("servlet/MultiHandlerServlet", "LogoffBtn=Logoff&handler=logout");
  session.conn.disconnect();
  session.number[0] = 0;
}

void poll_wait(uint32_t ms) { stop_wait_local(ms); }

namespace {

constexpr int INDICATOR_SLOT = 2;
constexpr int CONNECT_BASE_STRING = 6265;  // "CONNECT": CONNECT_01 to CONNECT_03
std::atomic<int> last_picture{-1};
std::mutex indicator_text_lock;
std::string last_right_text;

// The right-hand text: who the sessions log in as under the mode.
std::string indicator_right_text(int mode) {
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  const char* value = mode == 1 ? p.agent_cik : mode == 2 ? (p.token_user[0] ? p.token_user : p.en_username) : p.cik;
  if (!value[0]) return "";
  return std::string(mode == 2 ? "User: " : "CIK: ") + value;
}

// The connection indicator of the frame's status bar, when there is one.
void show_indicator(manager_s* m, int picture, const char* tip, const std::string& right) {
  last_picture = picture;
  {
    std::lock_guard<std::mutex> hold(indicator_text_lock);
    last_right_text = right;
  }
  if (!support::app()->status_bar) return;
  status_bar& bar = status_bar::bar();
  if (!m->indicator_started.exchange(true)) {
    bar.start_tickler(INDICATOR_SLOT, qss_dialog_module(), CONNECT_BASE_STRING, 0);
  }
  bar.pause_tickler(INDICATOR_SLOT, picture);
  bar.set_tickler_tip(INDICATOR_SLOT, tip);
  bar.set_tickler_right_text(right.c_str());
}

}  // namespace

std::string logout_pass(manager_s* m) {
  bool open = false, in_use = false;
  const std::string forms = session_pass(m->forms, &open, &in_use);
  const std::string edgar = session_pass(m->edgar, &open, &in_use);
  char tip[512];
  if (m->lockout_active.load()) {
    const int64_t left =
        (static_cast<int64_t>(m->lockout_tick.load()) + 900000 - static_cast<int64_t>(platform::seam_tick_count_ms())) /
        60000;
    std::snprintf(tip, sizeof tip, "<B>SEC Web Manager</B>\r\rAnti-lockout prevention active. (%d minute%s left)",
                  left <= 1 ? 1 : static_cast<int>(left), left <= 1 ? "" : "s");
  } else {
    std::snprintf(tip, sizeof tip, "<B>SEC Web Manager</B>\r\rOnline Forms: %s\rEDGAR: %s", forms.c_str(),
                  edgar.c_str());
  }
  show_indicator(m, in_use ? 2 : open ? 1 : 0, tip, indicator_right_text(m->en_beta_mode.load()));
  return tip;
}

int lookup_pass(manager_s* m) {
  sec_lk_ent_s request;
  {
    std::lock_guard<std::mutex> hold(m->lookup_mutex);
    if (m->lookup_queue.empty()) return 0;
    request = m->lookup_queue.back();  // the newest first
    m->lookup_queue.pop_back();
  }
  const int result = lookup_checker.load()(&request);
  if (result >= static_cast<int>(0xC0000000u) && result < 0) lookup_pass_severe = true;
  if (request.response) {
    if (result < 0) request.response->failed(&request);
    else request.response->succeeded(&request);
  }
  return result;
}

int add_lookup(const sec_lk_ent_s* request) {
  manager_s* m = cs.load();
  if (!m) {
    mb::internal("sec_man::login", 1, -1);
    return ERROR_CONDITION;
  }
  if (!request) return ERROR_PARAMETER;
  std::lock_guard<std::mutex> hold(m->lookup_mutex);
  if (m->lookup_queue.capacity() == 0) m->lookup_queue.reserve(200);
  else if (m->lookup_queue.size() + 1 >= m->lookup_queue.capacity())
    m->lookup_queue.reserve(m->lookup_queue.capacity() + 20);
  m->lookup_queue.push_back(*request);
  return 0;
}

int create() {
  std::lock_guard<std::mutex> hold(manager_lock);
  if (cs.load()) return 0;
  auto* m = new manager_s;
  int mode = 0;
  choose_sites_and_mode(&mode);
  m->en_beta_mode = mode;
  cs = m;
  qss_get_username();
  char value[256] = {};
  ini::get_single_entry(nullptr, "QVXEDGAR", "EDGAR Next Beta", value, sizeof value);
  m->en_beta_mode = std::atoi(value);
  int result = start_worker(m->logout_worker, logout_body, m, 1);
  if (result == 0) result = start_worker(m->lookup_worker, lookup_body, m, 2);
  if (result == 0) {
    result = start_monitors();
    if (result < 0) mb::internal("sec_man::create", 3, -1);
  }
  return result;
}

int shutdown() {
  std::lock_guard<std::mutex> hold(manager_lock);
  manager_s* m = cs.load();
  if (!m) return 0;
  m->lookup_worker->run = 0;  // both told at once, so that their last waits overlap
  m->logout_worker->run = 0;
  bool left_running = stop_worker(*m->lookup_worker);
  left_running = stop_worker(*m->logout_worker) || left_running;
  stop_monitors();
  force_logout();
  cs = nullptr;
  // A thread left running still reads the instance: it is kept.
  if (!left_running) delete m;
  return 0;
}

bool exists() { return cs.load() != nullptr; }

int disconnect() {
  if (cs.load()) force_logout();
  return 0;
}

int get_en_beta_mode() {
  manager_s* m = cs.load();
  return m ? m->en_beta_mode.load() : 0;
}

void set_en_beta_mode(int mode) {
  manager_s* m = cs.load();
  if (!m) return;
  if (mode != m->en_beta_mode.load()) force_logout();
  m->en_beta_mode = mode;
}

int setup_connection(int kind, secman_con_s* record) {
  manager_s* m = cs.load();
  if (!m || !record) return ERROR_CONDITION;
  std::memset(record, 0, sizeof *record);
  const int mode = m->en_beta_mode.load();
  if (mode == 2 && (kind == 0 || kind == 1)) kind += 2;
  else if (mode == 1 && (kind == 0 || kind == 1)) kind += 5;
  record->kind = kind;
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  if (kind == 0 || kind == 1) {
    copy_text(record->LoginCIK, sizeof record->LoginCIK, prefs.cik);
    copy_text(record->edgar_password, sizeof record->edgar_password, prefs.password);
    return 0;
  }
  copy_text(record->username, sizeof record->username, prefs.en_username);
  copy_text(record->password, sizeof record->password, prefs.en_password);
  copy_text(record->totp, sizeof record->totp, prefs.en_totp);
  copy_text(record->LoginCIK, sizeof record->LoginCIK, prefs.agent_cik);
  copy_text(record->transitional_password, sizeof record->transitional_password, prefs.agent_transitional_password);
  return 0;
}

int release(secman_con_s* record) {
  manager_s* m = cs.load();
  if (!m) {
    mb::internal("sec_man::login", 1, -1);
    return ERROR_CONDITION;
  }
  if (!record) return 0;
  // The secrets leave the record with the session.
  std::memset(record->password, 0, sizeof record->password);
  std::memset(record->totp, 0, sizeof record->totp);
  std::memset(record->transitional_password, 0, sizeof record->transitional_password);
  std::memset(record->edgar_password, 0, sizeof record->edgar_password);
  if (!record->SessionID) return 0;
  session_s* session = nullptr;
  if (record->SessionID == m->edgar.number) session = &m->edgar;
  else if (record->SessionID == m->forms.number) session = &m->forms;
  else return 0;
  if (std::strcmp(record->ErrorStatus, "Session discontinued.  Try again in a few minutes") == 0 ||
      std::strcmp(record->ErrorStatus, "Login Session Discontinued") == 0) {
    if (session_s* held = session_for_kind(m, record->kind)) log_off(*held);
  }
  record->SessionID = nullptr;
  record->conn = nullptr;
  session->last_used = platform::seam_tick_count_ms();
  session->task[0] = 0;
  session->lock.unlock();
  return 0;
}

int force_logout() {
  ++logouts;
  manager_s* m = cs.load();
  if (!m) return 0;
  log_off(m->edgar);
  log_off(m->forms);
  return 0;
}

int logout_count() { return logouts; }

namespace testing {

int indicator_picture() { return last_picture.load(); }
std::string indicator_text() {
  std::lock_guard<std::mutex> hold(indicator_text_lock);
  return last_right_text;
}

void open_session(int kind, const char* session, const char* user, const char* cik) {
  manager_s* m = cs.load();
  session_s* s = m ? session_for_kind(m, kind) : nullptr;
  if (!s) return;
  std::lock_guard<std::recursive_mutex> hold(s->lock);
  copy_text(s->number, sizeof s->number, session);
  copy_text(s->user, sizeof s->user, user);
  copy_text(s->cik, sizeof s->cik, cik);
  s->last_used = platform::seam_tick_count_ms();
}

// Takes the session as a login would: locked, task set, record pointed in.
void borrow_session(int kind, secman_con_s* record) {
  manager_s* m = cs.load();
  session_s* s = m ? session_for_kind(m, kind) : nullptr;
  if (!s) return;
  s->lock.lock();
  copy_text(s->task, sizeof s->task, record->TaskName);
  record->kind = kind;
  record->conn = &s->conn;
  record->SessionID = s->number;
}

std::string session_of(int kind) {
  manager_s* m = cs.load();
  session_s* s = m ? session_for_kind(m, kind) : nullptr;
  return s ? s->number : "";
}

std::string task_of(int kind) {
  manager_s* m = cs.load();
  session_s* s = m ? session_for_kind(m, kind) : nullptr;
  return s ? s->task : "";
}

bool session_is_free(int kind) {
  manager_s* m = cs.load();
  session_s* s = m ? session_for_kind(m, kind) : nullptr;
  if (!s) return false;
  // Asked from another thread: a recursive lock held here would succeed.
  // The status pass looks in on the session every 250 ms; while it holds
  // the lock for that look the session is not taken by a task.
  bool free = false;
  std::lock_guard<std::mutex> no_status_pass(session_pass_probe_lock);
  std::thread probe([&] {
    free = s->lock.try_lock();
    if (free) s->lock.unlock();
  });
  probe.join();
  return free;
}

void set_status_pass_pause(void (*pause)()) { session_pass_pause = pause; }

int logoff_requests() { return logoff_sent; }
std::string logout_pass() {
  manager_s* m = cs.load();
  return m ? sec_man::logout_pass(m) : "";
}
int lookup_pass() {
  manager_s* m = cs.load();
  return m ? sec_man::lookup_pass(m) : 0;
}
void hold_lookup_thread(int hold) { lookups_held = hold; }
void set_lookup_check(lookup_check_function check) { lookup_checker = check ? check : default_lookup_check; }
void release_session_at(int kind, uint64_t tick) {
  manager_s* m = cs.load();
  session_s* s = m ? session_for_kind(m, kind) : nullptr;
  if (s) s->last_used = tick;
}
void set_stop_wait(void (*wait)(uint32_t milliseconds)) { secman_stop_waiter = wait; }
void hold_logout_thread(int hold) { hold_logout = hold; }

}  // namespace testing

namespace {

int64_t expiry_now_ticks() {
  FILETIME ft;
  date::wapi_get_system_time_as_file_time(&ft);
  return (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

bool expiry_iso_ticks(const char* text, int64_t* ticks) {
  SYSTEMTIME st{};
  WORD zone = 0;
  if (date::iso_string_to_date_time(text, &st, &zone) < 0) return false;
  date::adjust_time_by_iso_zone(&st, zone);
  FILETIME ft;
  if (date::systemtime_to_filetime(&st, &ft) < 0) return false;
  *ticks = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return true;
}

}  // namespace

int check_expire_api(const char* expiry, const char* name, char* out, int limit_days) {
  char scratch[256];
  if (!out) out = scratch;
  if (!expiry || !expiry[0]) {
    std::snprintf(out, 256, "%s Token expiration not checked.", name);
    return 0;
  }
  int64_t at = 0;
  if (!expiry_iso_ticks(expiry, &at)) {
    std::snprintf(out, 256, "%s Token expiration date is invalid.", name);
    return 0;
  }
  // The date as the user reads it: "F j, Y h:i:s A" in local time.
  FILETIME ft;
  date::qword_to_file_time(static_cast<uint64_t>(at), &ft);
  SYSTEMTIME utc{}, local{};
  date::filetime_to_systemtime(&ft, &utc);
  if (date::utc_to_local_time(&utc, &local) < 0) local = utc;
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  const int hour12 = local.wHour % 12 == 0 ? 12 : local.wHour % 12;
  std::snprintf(out, 256, "Your %s Token will expire on %s %d, %04d %02d:%02d:%02d %s", name,
                months[(local.wMonth >= 1 && local.wMonth <= 12) ? local.wMonth - 1 : 0], local.wDay, local.wYear,
                hour12, local.wMinute, local.wSecond, local.wHour < 12 ? "AM" : "PM");
  const int64_t remaining = at - expiry_now_ticks();
  if (remaining <= 0) return 4095;
  const int64_t day = 864000000000LL;
  const int64_t days = remaining / day;
  if (days < limit_days) return static_cast<int>(days) + 1;
  return 0;
}

}  // namespace sec_man
